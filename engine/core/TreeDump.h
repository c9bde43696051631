// Tree dump: a node and its subtree as JSON, one object per node with the
// keys class, tag, z, pos, anchor, scale, visible, opacity, color, size,
// box (screen rectangle in design units), actions, children, and what the
// node adds itself (frame or image, text, enabled).
// Depends on core/Node.
#pragma once

#include <string>

namespace eng {

class Node;

std::string dumpTree(const Node& root);

}  // namespace eng
