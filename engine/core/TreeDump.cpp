// Tree dump as indented JSON.
#include "engine/core/TreeDump.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/core/Node.h"

namespace eng {
namespace {

// Walks a node tree depth first, appending each node to one string as an indented JSON object.
// dumpTree starts a Writer at depth 0; node writes the fields through field, then calls itself for
// the children inside the still open "children" array. Values reach field as finished JSON text:
// number, pair and array format the float values, and a NaN or infinity, which JSON cannot
// express, becomes 0.
std::string number(float v) {
    if (std::isnan(v) || std::isinf(v)) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// A JSON array of already formatted values. Built by appending: GCC 12's
// -Wrestrict reports a false positive on `"[" + std::string` at -O2 and up.
std::string array(std::initializer_list<std::string> items) {
    std::string out = "[";
    for (const std::string& item : items) {
        // Anything longer than the opening bracket means an item is already there.
        if (out.size() > 1) out += ", ";
        out += item;
    }
    out += ']';
    return out;
}

std::string pair(float a, float b) { return array({number(a), number(b)}); }

class Writer {
public:
    void node(const Node& n, int depth, bool last) {
        const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
        const std::string in = pad + "  ";
        out_ += pad + "{\n";
        field(in, "class", DumpFields::quote(n.className()));
        field(in, "tag", std::to_string(n.getTag()));
        field(in, "z", std::to_string(n.getZOrder()));
        field(in, "pos", pair(n.getPosition().x, n.getPosition().y));
        field(in, "anchor", pair(n.getAnchorPoint().x, n.getAnchorPoint().y));
        field(in, "scale", pair(n.getScaleX(), n.getScaleY()));
        field(in, "visible", n.isVisible() ? "true" : "false");
        field(in, "opacity", std::to_string(n.getOpacity()));
        const Color3 c = n.getColor();
        field(in, "color", array({std::to_string(c.r), std::to_string(c.g), std::to_string(c.b)}));
        field(in, "size", pair(n.getContentSize().width, n.getContentSize().height));
        const Rect box = n.worldBox();
        field(in, "box",
              array({number(box.origin.x), number(box.origin.y), number(box.size.width), number(box.size.height)}));
        DumpFields extra;
        n.describe(extra);
        // field adds no quotes to a value, so what describe records must already be JSON text.
        for (const auto& [key, value] : extra.entries()) field(in, key, value);
        field(in, "actions", std::to_string(n.numberOfRunningActions()));
        // Has to stay the last key: field ends its line with a comma, and only this array closes
        // without one.
        out_ += in + "\"children\": [";
        const auto& children = n.getChildren();
        if (children.empty()) {
            out_ += "]\n";
        } else {
            out_ += "\n";
            for (std::size_t i = 0; i < children.size(); ++i) {
                // Two levels deeper: with this node's braces at 2 spaces, its keys sit at 4 and
                // its children's braces at 6.
                node(*children[i], depth + 2, i + 1 == children.size());
            }
            out_ += in + "]\n";
        }
        out_ += pad;
        out_ += last ? "}\n" : "},\n";
    }

    // Moves the text out, so a Writer serves one dump.
    std::string take() { return std::move(out_); }

private:
    void field(const std::string& in, const std::string& key, const std::string& json) {
        out_ += in + "\"" + key + "\": " + json + ",\n";
    }
    std::string out_;
};

}  // namespace

std::string dumpTree(const Node& root) {
    Writer w;
    w.node(root, 0, true);
    return w.take();
}

}  // namespace eng
