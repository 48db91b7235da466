#pragma once
// The base of the display tree: a named, transformable container of child nodes.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/event.h"
#include "platform/display/node_ref.h"
#include "platform/render/renderer.h"

namespace pelverine::display {

class Stage;

// Drawing state handed down the tree while rendering.
struct DrawContext {
  render::Renderer& renderer;
  Stage& stage;
  render::Affine transform;          // local units to stage units for the node being drawn
  float alpha = 1.0f;                // product of the alphas from the stage down
  std::optional<render::Glow> glow;  // nearest glow set on the node or an ancestor
};

// A node of the display tree. It owns its children; names are scoped to the
// parent, so paths like "room/door/lid" reach into the tree. Every change that
// affects drawing marks the stage for redraw.
class Node {
 public:
  Node();
  explicit Node(std::string name);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- identity and tree ----
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  Node* parent() const { return parent_; }
  // The stage this node is shown on, or null when it is not on one.
  Stage* stage() const;
  NodeRef ref() const { return NodeRef(const_cast<Node*>(this)); }

  // Adds on top of the existing children and returns the added node.
  Node& addChild(std::unique_ptr<Node> child);
  Node& addChildAt(std::unique_ptr<Node> child, std::size_t index);
  template <typename T, typename... Args>
  T& emplaceChild(Args&&... args) {
    auto node = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *node;
    addChild(std::move(node));
    return added;
  }
  // Detaches `child` and hands it back; null if it is not a child of this node.
  std::unique_ptr<Node> removeChild(Node& child);
  // Detaches and frees every child now, first to last.
  void removeChildren();
  // Detaches this node from its parent; null when it has no parent.
  [[nodiscard]] std::unique_ptr<Node> removeFromParent();
  // Detaches this node now and frees it once the running handler returns (the
  // stage keeps it until collectGarbage()). Off the stage it is freed at once.
  void destroy();

  std::size_t childCount() const { return children_.size(); }
  Node* childAt(std::size_t index) const;
  std::optional<std::size_t> indexOf(const Node& child) const;
  void setChildIndex(Node& child, std::size_t index);
  // The first child with this name, in drawing order.
  Node* child(std::string_view name) const;
  // Follows a '/'-separated path of child names from this node.
  Node* find(std::string_view path) const;
  bool contains(const Node& other) const;  // true for itself and every descendant

  // ---- placement ----
  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }  // degrees, clockwise on screen
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double value);
  void setY(double value);
  void setPosition(double x, double y);
  void setScaleX(double value);
  void setScaleY(double value);
  void setScale(double value);
  void setRotation(double degrees);
  void setAlpha(double value);
  void setVisible(bool value);

  // Local units to the parent's units: translate * rotate * scale.
  render::Affine localTransform() const;
  // Local units to stage units.
  render::Affine stageTransform() const;
  // Maps a stage point into this node's local units (nullopt if scaled to zero).
  std::optional<std::pair<double, double>> stageToLocal(double stageX, double stageY) const;
  // Box around this node's own content and its visible children, in stage units.
  render::Rect stageBounds() const;
  // Box around what this node and its visible children draw and where they
  // are hit, in stage units: a hit area may reach past the drawing.
  render::Rect stageHitBounds() const;

  // ---- input ----
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool value) { mouseEnabled_ = value; }
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool value) { mouseChildren_ = value; }
  // False takes this node and its whole subtree out of input; hits pass through.
  bool inputEnabled() const { return inputEnabled_; }
  void setInputEnabled(bool value) { inputEnabled_ = value; }
  bool handCursor() const { return handCursor_; }
  void setHandCursor(bool value) { handCursor_ = value; }
  // Replaces the node's own hit rectangle (local units).
  void setHitArea(std::optional<render::Rect> area) { hitArea_ = area; }
  const std::optional<render::Rect>& hitArea() const { return hitArea_; }
  // The rectangle, in local units, where this node itself (not its children) is hit.
  virtual std::optional<render::Rect> ownHitRect() const { return hitArea_; }
  // The rectangle, in local units, this node itself draws into.
  virtual std::optional<render::Rect> ownBounds() const { return std::nullopt; }

  // Attaches `handler` under `key`; a second attach with the same type and key
  // keeps the first handler and returns false.
  bool on(EventType type, std::string key, Handler handler);
  bool off(EventType type, std::string_view key);
  bool hasHandler(EventType type, std::string_view key) const;
  // Runs this node's handlers for the event (no bubbling; the stage bubbles).
  void dispatchHere(Event& event);

  // ---- looks ----
  void setGlow(std::optional<render::Glow> glow);
  const std::optional<render::Glow>& glow() const { return glow_; }
  // Clips this node's drawing and hit tests to `mask`'s stage bounding box; the
  // mask itself is then not drawn or hit. Null removes the mask.
  void setMask(Node* mask);
  Node* mask() const { return mask_.get(); }
  bool isMask() const { return maskUsers_ > 0; }

  // Draws the node's own content (not its children).
  virtual void drawSelf(DrawContext& context);
  // The picture drawSelf draws, if it draws one.
  virtual std::string_view pictureName() const { return {}; }

 protected:
  // Marks the stage (if any) for redraw.
  void markDirty() const;
  void setStageRoot() { isStageRoot_ = true; }

 private:
  friend class Stage;
  struct HandlerEntry {
    EventType type;
    std::string key;
    std::shared_ptr<Handler> handler;
  };

  Node& insertChild(std::unique_ptr<Node> child, std::size_t index);
  std::unique_ptr<Node> detachAt(std::size_t index);

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::shared_ptr<bool> alive_;

  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  bool mouseChildren_ = true;
  bool inputEnabled_ = true;
  bool handCursor_ = false;
  bool isStageRoot_ = false;
  std::optional<render::Rect> hitArea_;
  std::vector<HandlerEntry> handlers_;
  std::optional<render::Glow> glow_;
  NodeRef mask_;
  int maskUsers_ = 0;

  friend class NodeRef;
};

inline NodeRef::NodeRef(Node* node)
    : node_(node), alive_(node != nullptr ? node->alive_ : nullptr) {}

}  // namespace pelverine::display
