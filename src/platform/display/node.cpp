// Tree structure, placement, handlers and looks of display nodes.
#include "platform/display/node.h"

#include <algorithm>

#include "platform/display/stage.h"

namespace pelverine::display {

namespace {
constexpr char kPathSeparator = '/';
}  // namespace

// The flag is shared so that code holding a copy, as dispatchHere() does, can still ask after the
// node's memory is gone.
Node::Node() : alive_(std::make_shared<bool>(true)) {}

Node::Node(std::string name) : name_(std::move(name)), alive_(std::make_shared<bool>(true)) {}

// Clears the alive flag first, so whoever holds a copy of it sees the node as gone while the rest
// is torn down. The count on the mask is given back, or that node would go on being treated as a
// mask with no user left.
Node::~Node() {
  *alive_ = false;
  if (Node* mask = mask_.get()) --mask->maskUsers_;
  // Children go first, while their parent pointer is still meaningful.
  children_.clear();
}

// Climbs to the topmost ancestor on every call. Null means the tree is not attached to a stage;
// the cast is valid because isStageRoot_ is checked first.
Stage* Node::stage() const {
  const Node* node = this;
  while (node->parent_ != nullptr) node = node->parent_;
  return node->isStageRoot_ ? static_cast<Stage*>(const_cast<Node*>(node)) : nullptr;
}

// Does nothing for a detached tree, which has no stage to redraw.
void Node::markDirty() const {
  if (Stage* root = stage()) root->markRedraw();
}

Node& Node::addChild(std::unique_ptr<Node> child) {
  return insertChild(std::move(child), children_.size());
}

// An index past the end appends instead of failing.
Node& Node::addChildAt(std::unique_ptr<Node> child, std::size_t index) {
  return insertChild(std::move(child), std::min(index, children_.size()));
}

// child must not be null, and index must be at most children_.size(); both callers see to the
// index. The returned reference stays good when the list grows, as the vector moves pointers and
// not nodes.
Node& Node::insertChild(std::unique_ptr<Node> child, std::size_t index) {
  Node& added = *child;
  if (added.parent_ != nullptr) {
    // A node held by a unique_ptr cannot have a parent; guard anyway.
    added.parent_ = nullptr;
  }
  added.parent_ = this;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  markDirty();
  return added;
}

// Does not check index; callers pass one that exists. The caller receives ownership, so dropping
// the result frees the node and its subtree.
std::unique_ptr<Node> Node::detachAt(std::size_t index) {
  markDirty();
  std::unique_ptr<Node> node = std::move(children_[index]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  node->parent_ = nullptr;
  return node;
}

std::unique_ptr<Node> Node::removeChild(Node& child) {
  const auto index = indexOf(child);
  if (!index) return nullptr;
  return detachAt(*index);
}

// Drops each detached child, so they are freed at once, not deferred as in destroy().
void Node::removeChildren() {
  while (!children_.empty()) detachAt(0);
}

std::unique_ptr<Node> Node::removeFromParent() {
  if (parent_ == nullptr) return nullptr;
  return parent_->removeChild(*this);
}

// Hands the node to the stage instead of freeing it here, so a node can be destroyed from within
// one of its own handlers. The stage is looked up first, since it can't be reached once the node
// is detached. Off a stage the node is freed on return, and a node without a parent is left alone.
void Node::destroy() {
  Stage* root = stage();
  std::unique_ptr<Node> self = removeFromParent();
  if (self && root != nullptr) root->defer(std::move(self));
}

Node* Node::childAt(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::optional<std::size_t> Node::indexOf(const Node& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return i;
  }
  return std::nullopt;
}

// index is the position after the move: in a, b, c, d, moving a to 2 gives b, c, a, d. A node that
// is not a direct child is ignored.
void Node::setChildIndex(Node& child, std::size_t index) {
  const auto from = indexOf(child);
  if (!from) return;
  // The subtraction cannot wrap, because finding the child proved the list is not empty.
  const std::size_t to = std::min(index, children_.size() - 1);
  if (*from == to) return;
  std::unique_ptr<Node> moving = std::move(children_[*from]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*from));
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
  markDirty();
}

// Looks at direct children only and returns the first in child order when names repeat.
Node* Node::child(std::string_view name) const {
  for (const auto& node : children_) {
    if (node->name_ == name) return node.get();
  }
  return nullptr;
}

// Follows names separated by slashes, one level at a time: "door/knob" is the child knob of the
// child door. An empty path gives this node, and a missing part gives null.
Node* Node::find(std::string_view path) const {
  const Node* node = this;
  while (!path.empty()) {
    const auto cut = path.find(kPathSeparator);
    const std::string_view part = path.substr(0, cut);
    node = node->child(part);
    if (node == nullptr) return nullptr;
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  }
  return const_cast<Node*>(node);
}

// A node counts as containing itself.
bool Node::contains(const Node& other) const {
  for (const Node* node = &other; node != nullptr; node = node->parent_) {
    if (node == this) return true;
  }
  return false;
}

namespace {
// Each setter compares first so that idle frames stay idle.
template <typename T>
bool assign(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void Node::setX(double value) {
  if (assign(x_, value)) markDirty();
}
void Node::setY(double value) {
  if (assign(y_, value)) markDirty();
}
void Node::setScaleX(double value) {
  if (assign(scaleX_, value)) markDirty();
}
void Node::setScaleY(double value) {
  if (assign(scaleY_, value)) markDirty();
}
void Node::setRotation(double degrees) {
  if (assign(rotation_, degrees)) markDirty();
}
void Node::setAlpha(double value) {
  // Clamped before the comparison, so setting 1.5 on a node already at 1 changes nothing and asks
  // for no redraw.
  if (assign(alpha_, std::clamp(value, 0.0, 1.0))) markDirty();
}
void Node::setVisible(bool value) {
  if (assign(visible_, value)) markDirty();
}

void Node::setPosition(double x, double y) {
  setX(x);
  setY(y);
}

void Node::setScale(double value) {
  setScaleX(value);
  setScaleY(value);
}

// A point is scaled first, then rotated, then moved, so x and y are not affected by the node's own
// scale: at x 10 and scale 2, local 3 lands on 16 in the parent. Parts at their neutral value are
// skipped.
render::Affine Node::localTransform() const {
  render::Affine map = render::Affine::translation(x_, y_);
  if (rotation_ != 0) map = map * render::Affine::rotationDegrees(rotation_);
  if (scaleX_ != 1 || scaleY_ != 1) map = map * render::Affine::scaling(scaleX_, scaleY_);
  return map;
}

render::Affine Node::stageTransform() const {
  render::Affine map = localTransform();
  for (const Node* node = parent_; node != nullptr; node = node->parent_) {
    // Each ancestor is multiplied on the left, since its transform applies after those below it.
    map = node->localTransform() * map;
  }
  return map;
}

std::optional<std::pair<double, double>> Node::stageToLocal(double stageX, double stageY) const {
  const auto inverse = stageTransform().inverse();
  // There is no way back when a scale of 0 somewhere up the tree flattens the node.
  if (!inverse) return std::nullopt;
  std::pair<double, double> local;
  inverse->apply(stageX, stageY, local.first, local.second);
  return local;
}

namespace {
void uniteBounds(const Node& node, const render::Affine& map, render::Rect& box, bool& any) {
  // Leaves out the whole subtree, not just this node.
  if (!node.visible() || node.isMask()) return;
  if (const auto own = node.ownBounds()) {
    const render::Rect mapped = own->transformed(map);
    // The first rectangle replaces box rather than joining it; otherwise the empty starting box at
    // 0, 0 would stretch the result to the origin.
    box = any ? box.unite(mapped) : mapped;
    any = true;
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const Node& child = *node.childAt(i);
    uniteBounds(child, map * child.localTransform(), box, any);
  }
}
// As uniteBounds, but a node's hit rectangle counts as well as what it draws.
void uniteHitBounds(const Node& node, const render::Affine& map, render::Rect& box, bool& any) {
  if (!node.visible() || node.isMask()) return;
  for (const std::optional<render::Rect>& own : {node.ownBounds(), node.ownHitRect()}) {
    // Empty rectangles are skipped here, as they cannot be hit, whereas uniteBounds() takes
    // whatever ownBounds() returns.
    if (!own || own->width <= 0 || own->height <= 0) continue;
    const render::Rect mapped = own->transformed(map);
    box = any ? box.unite(mapped) : mapped;
    any = true;
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const Node& child = *node.childAt(i);
    uniteHitBounds(child, map * child.localTransform(), box, any);
  }
}
}  // namespace

render::Rect Node::stageHitBounds() const {
  render::Rect box;
  bool any = false;
  uniteHitBounds(*this, stageTransform(), box, any);
  // Reached when nothing can be hit, for instance because this node itself is hidden.
  // stageBounds() still counts the node's own bounds in that case.
  if (!any) return stageBounds();
  return box;
}

render::Rect Node::stageBounds() const {
  render::Rect box;
  bool any = false;
  const render::Affine map = stageTransform();
  // The node's own bounds count even if it is hidden or used as a mask; those tests apply to its
  // descendants.
  if (const auto own = ownBounds()) {
    box = own->transformed(map);
    any = true;
  }
  for (const auto& node : children_) uniteBounds(*node, map * node->localTransform(), box, any);
  if (!any) {
    double px = 0, py = 0;
    map.apply(0, 0, px, py);
    // With nothing drawn, the result is an empty rectangle at the node's origin on the stage, not
    // at 0, 0.
    box = {px, py, 0, 0};
  }
  return box;
}

// A key is unique per event type: a second handler under the same pair is refused and the first
// one stays. Call off() first to replace it.
bool Node::on(EventType type, std::string key, Handler handler) {
  if (hasHandler(type, key)) return false;
  handlers_.push_back({type, std::move(key), std::make_shared<Handler>(std::move(handler))});
  return true;
}

bool Node::off(EventType type, std::string_view key) {
  const auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const HandlerEntry& entry) {
    return entry.type == type && entry.key == key;
  });
  if (it == handlers_.end()) return false;
  handlers_.erase(it);
  return true;
}

bool Node::hasHandler(EventType type, std::string_view key) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const HandlerEntry& entry) {
    return entry.type == type && entry.key == key;
  });
}

// Runs this node's handlers in the order they were attached. It does not look at
// propagationStopped(), so a stop leaves the remaining handlers here running; climbing to the
// parent is up to the caller.
void Node::dispatchHere(Event& event) {
  // A snapshot: handlers may attach, detach or destroy while the event runs.
  std::vector<std::shared_ptr<Handler>> matching;
  for (const auto& entry : handlers_) {
    if (entry.type == event.type()) matching.push_back(entry.handler);
  }
  if (matching.empty()) return;
  // A copy held on the stack, so the flag can be read after a handler has freed this node. It has
  // to be tested before handlers_ is touched again.
  const std::shared_ptr<bool> alive = alive_;
  event.setCurrentTarget(this);
  for (const auto& handler : matching) {
    if (!*alive) return;  // this node was freed by an earlier handler
    // An earlier handler may have detached this one with off().
    const bool attached =
        std::any_of(handlers_.begin(), handlers_.end(),
                    [&](const HandlerEntry& entry) { return entry.handler == handler; });
    // The snapshot's pointer keeps the function alive even if it detaches itself while running.
    // Entries are compared by pointer, so a handler attached anew under the same key during the
    // event waits for the next one.
    if (attached) (*handler)(event);
  }
}

void Node::setGlow(std::optional<render::Glow> glow) {
  // Compared field by field so that setting an equal glow again asks for no redraw. The last part
  // is reached only when both sides hold a glow or both are empty.
  const bool same =
      glow_.has_value() == glow.has_value() &&
      (!glow_ || (glow_->radius == glow->radius && glow_->strength == glow->strength &&
                  glow_->color.r == glow->color.r && glow_->color.g == glow->color.g &&
                  glow_->color.b == glow->color.b && glow_->color.a == glow->color.a));
  if (same) return;
  glow_ = glow;
  markDirty();
}

void Node::setMask(Node* mask) {
  if (mask_.get() == mask) return;
  // maskUsers_ counts the nodes that use a node as their mask. The old mask gives up its count
  // before the reference is replaced, since it cannot be reached afterwards.
  if (Node* old = mask_.get()) --old->maskUsers_;
  mask_ = NodeRef(mask);
  if (mask != nullptr) ++mask->maskUsers_;
  markDirty();
}

void Node::drawSelf(DrawContext& /*context*/) {}

}  // namespace pelverine::display
