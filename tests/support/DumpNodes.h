// Reads the nodes of a tree dump (the launcher's `dump` JSON) as a flat list
// in document order: each node's class, frame, text, position, world box,
// visibility and its parent's place in the list. Enough for tests to ask
// "which pictures are under this node, and where". Header-only.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

struct DumpNode {
    std::string cls, frame, text;
    float x = 0, y = 0;        // "pos", in the parent's space
    float boxX = 0, boxY = 0;  // "box" origin, in world space
    float boxW = 0, boxH = 0;
    bool visible = true;
    int tag = -1;
    int parent = -1;
    int depth = 0;
};

namespace dump_nodes {

inline std::string quoted(const std::string& line) {
    const std::size_t colon = line.find(':');
    const std::size_t open = line.find('"', colon);
    const std::size_t close = line.rfind('"');
    return open == std::string::npos || close <= open ? "" : line.substr(open + 1, close - open - 1);
}

inline std::vector<float> numbers(const std::string& line) {
    std::vector<float> out;
    std::size_t at = line.find('[');
    while (at != std::string::npos && at < line.size()) {
        char* end = nullptr;
        const float v = std::strtof(line.c_str() + at + 1, &end);
        if (end == line.c_str() + at + 1) break;
        out.push_back(v);
        at = static_cast<std::size_t>(end - line.c_str());
        if (line[at] != ',') break;
    }
    return out;
}

}  // namespace dump_nodes

inline std::vector<DumpNode> readDump(const std::string& json) {
    std::vector<DumpNode> nodes;
    std::vector<int> open;  // indices of the nodes whose "class" line had less indent
    std::istringstream in(json);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t key = line.find('"');
        if (key == std::string::npos) continue;
        const std::string name = line.substr(key + 1, line.find('"', key + 1) - key - 1);
        if (name == "class") {
            DumpNode n;
            n.depth = static_cast<int>(key);
            while (!open.empty() && nodes[open.back()].depth >= n.depth) open.pop_back();
            n.parent = open.empty() ? -1 : open.back();
            n.cls = dump_nodes::quoted(line);
            nodes.push_back(n);
            open.push_back(static_cast<int>(nodes.size()) - 1);
            continue;
        }
        if (nodes.empty()) continue;
        DumpNode& n = nodes.back();
        if (name == "frame") n.frame = dump_nodes::quoted(line);
        if (name == "text") n.text = dump_nodes::quoted(line);
        if (name == "tag") n.tag = std::atoi(line.c_str() + line.find(':') + 1);
        if (name == "visible") n.visible = line.find("true") != std::string::npos;
        if (name == "pos") {
            const std::vector<float> v = dump_nodes::numbers(line);
            if (v.size() == 2) n.x = v[0], n.y = v[1];
        }
        if (name == "box") {
            const std::vector<float> v = dump_nodes::numbers(line);
            if (v.size() == 4) n.boxX = v[0], n.boxY = v[1], n.boxW = v[2], n.boxH = v[3];
        }
    }
    return nodes;
}

// The nodes under `root` (children, their children, ...).
inline std::vector<int> dumpDescendants(const std::vector<DumpNode>& nodes, int root) {
    std::vector<int> out;
    for (int i = root + 1; i < static_cast<int>(nodes.size()); ++i) {
        int p = nodes[i].parent;
        while (p > root) p = nodes[p].parent;
        if (p == root) out.push_back(i);
    }
    return out;
}
