#pragma once
// A weak reference to a node, for code that must not keep a node alive and
// must notice when it is gone (tweens, drags, the pointer's current node).

#include <memory>

namespace pelverine::display {

class Node;

// Points at a node while it exists and reads as null once it is destroyed.
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(Node* node);

  Node* get() const { return alive_ && *alive_ ? node_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    node_ = nullptr;
    alive_.reset();
  }
  // True when both refer to the same node (dead references compare by identity too).
  bool refersTo(const Node* node) const { return node != nullptr && get() == node; }

 private:
  Node* node_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

}  // namespace pelverine::display
