// The stage: pointer routing, hit testing, dragging, clip ticks and drawing.
#include "platform/display/stage.h"

#include <algorithm>

#include "platform/display/clip.h"

namespace pelverine::display {

namespace {

struct HitQuery {
  bool inputOnly = true;  // respect mouseEnabled, mouseChildren and inputEnabled
};

// Compares coordinates exactly; two absent clips count as equal. The painter uses this to skip a
// setClip call when the clip has not changed.
bool sameClip(const std::optional<render::Rect>& a, const std::optional<render::Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

// The innermost node of `node`'s subtree under the stage point, or null.
// `map` takes node-local units to stage units.
Node* hitIn(const Node& node, const render::Affine& map, double x, double y,
            const HitQuery& query) {
  if (!node.visible() || node.alpha() <= 0 || node.isMask()) {
    return nullptr;
  }
  if (query.inputOnly && !node.inputEnabled()) return nullptr;
  // The mask's box and the point are both in stage units, so this test needs no mapping through
  // `map`.
  if (const Node* mask = node.mask(); mask != nullptr && !mask->stageBounds().contains(x, y)) {
    return nullptr;
  }
  // With mouseChildren off, a hit anywhere below makes this node the target.
  const bool childrenCountAsSelf = query.inputOnly && !node.mouseChildren();
  // The looser query lets even a child with mouseEnabled or inputEnabled off register a hit, which
  // is then credited to this node.
  const HitQuery childQuery = childrenCountAsSelf ? HitQuery{false} : query;
  // Later children are drawn over earlier ones, so the search runs from last to first and the
  // topmost child wins.
  for (std::size_t i = node.childCount(); i-- > 0;) {
    const Node& child = *node.childAt(i);
    if (Node* hit = hitIn(child, map * child.localTransform(), x, y, childQuery)) {
      if (!childrenCountAsSelf) return hit;
      return node.mouseEnabled() ? const_cast<Node*>(&node) : nullptr;
    }
  }
  // Checked only after the children, so a node with mouseEnabled off can still have a child that
  // is hit.
  if (query.inputOnly && !node.mouseEnabled()) return nullptr;
  const auto own = node.ownHitRect();
  if (!own) return nullptr;
  const auto inverse = map.inverse();
  // A transform that cannot be inverted, such as one scaled to zero, leaves no area to hit.
  if (!inverse) return nullptr;
  double localX = 0, localY = 0;
  inverse->apply(x, y, localX, localY);
  return own->contains(localX, localY) ? const_cast<Node*>(&node) : nullptr;
}

void collectPlaying(Node& node, std::vector<NodeRef>& out) {
  if (auto* clip = dynamic_cast<Clip*>(&node); clip != nullptr && clip->isPlaying()) {
    out.push_back(clip->ref());
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) collectPlaying(*node.childAt(i), out);
}

bool anyPlaying(const Node& node) {
  if (const auto* clip = dynamic_cast<const Clip*>(&node); clip != nullptr && clip->isPlaying()) {
    return true;
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    if (anyPlaying(*node.childAt(i))) return true;
  }
  return false;
}

// Whether `node` and its subtree are drawn; if so, `clip` (the parent's on
// entry) becomes the clip the subtree draws within.
bool drawnWithin(const Node& node, std::optional<render::Rect>& clip) {
  if (!node.visible() || node.isMask() || node.alpha() <= 0) return false;
  if (const Node* mask = node.mask()) {
    const render::Rect box = mask->stageBounds();
    // Nested masks narrow each other: a clip spanning x 0 to 100 and a mask box spanning 60 to 200
    // leave 60 to 100.
    clip = clip ? clip->intersect(box) : box;
    if (clip->empty()) return false;
  }
  return true;
}

// Lists the pictures a paint of the tree will ask for, in painting order.
void collectPictures(const Node& node, std::optional<render::Rect> clip,
                     std::vector<std::string_view>& names) {
  // `clip` is a by-value copy, so narrowing it here reaches this node's children but not its
  // siblings. Sharing drawnWithin() with paint() keeps the list in step with what is drawn.
  if (!drawnWithin(node, clip)) return;
  if (node.ownBounds()) {
    if (std::string_view name = node.pictureName(); !name.empty()) names.push_back(name);
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    collectPictures(*node.childAt(i), clip, names);
  }
}

// Walks the tree once per frame, carrying transform, alpha, glow and clip down.
class TreePainter {
 public:
  TreePainter(render::Renderer& renderer, Stage& stage) : renderer_(renderer), stage_(stage) {}
  ~TreePainter() {
    // Puts the renderer back to no clip, so a mask from this tree does not cut off whatever is
    // drawn next.
    if (active_) renderer_.setClip(std::nullopt);
  }
  TreePainter(const TreePainter&) = delete;
  TreePainter& operator=(const TreePainter&) = delete;

  void paint(Node& node, const render::Affine& parentMap, float parentAlpha,
             const std::optional<render::Glow>& parentGlow,
             const std::optional<render::Rect>& parentClip) {
    std::optional<render::Rect> clip = parentClip;
    if (!drawnWithin(node, clip)) return;
    const render::Affine map = parentMap * node.localTransform();
    // Alpha multiplies down the tree: a 0.5 child in a 0.5 parent draws at 0.25. Glow below does
    // not combine; a node's own replaces the inherited one.
    const float alpha = parentAlpha * static_cast<float>(node.alpha());
    const std::optional<render::Glow>& glow = node.glow() ? node.glow() : parentGlow;
    if (node.ownBounds()) {
      // The clip is sent only just before a node that draws something, so plain containers cause
      // no clip changes.
      if (!sameClip(active_, clip)) {
        renderer_.setClip(clip);
        active_ = clip;
      }
      DrawContext context{renderer_, stage_, map, alpha, glow};
      node.drawSelf(context);
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) {
      paint(*node.childAt(i), map, alpha, glow, clip);
    }
  }

 private:
  render::Renderer& renderer_;
  Stage& stage_;
  // The clip last given to the renderer; empty means none is in force, which is also assumed at
  // the start.
  std::optional<render::Rect> active_;
};

}  // namespace

Stage::Stage(double pixelsPerUnit) : pixelsPerUnit_(pixelsPerUnit) { setStageRoot(); }

Stage::~Stage() {
  // Children go while the stage is still whole: their destructors may look it up.
  children_.clear();
  // Comes second so that nodes deferred while the children were being destroyed are freed too.
  graveyard_.clear();
}

void Stage::setBackground(render::Color color) {
  background_ = color;
  dirty_ = true;
}

void Stage::defer(std::unique_ptr<Node> node) {
  if (node) graveyard_.push_back(std::move(node));
}

void Stage::collectGarbage() {
  // Freeing a node may destroy further nodes; keep going until none are left.
  while (!graveyard_.empty()) {
    // Moved to a local list so that a destructor calling defer() appends to graveyard_ and not to
    // the list being emptied. The loop then picks up those additions.
    std::vector<std::unique_ptr<Node>> doomed = std::move(graveyard_);
    graveyard_.clear();
    doomed.clear();
  }
}

void Stage::render(render::Renderer& renderer) {
  renderer.beginFrame(background_);
  drawTree(renderer);
  renderer.endFrame();
  dirty_ = false;
}

// Leaves the redraw flag alone; a caller that frames the drawing itself can use clearRedraw().
void Stage::drawTree(render::Renderer& renderer) {
  if (textures_ != nullptr) {
    std::vector<std::string_view> pictures;
    collectPictures(*this, std::nullopt, pictures);
    // Runs before any node draws, with names that may repeat when several nodes show one picture.
    // The views point into the nodes' own strings, so they last only while those nodes are
    // unchanged.
    textures_->prepare(pictures);
  }
  TreePainter painter(renderer, *this);
  painter.paint(*this, render::Affine{}, 1.0f, std::nullopt, std::nullopt);
}

Node* Stage::hitTest(double x, double y) const {
  return hitIn(*this, localTransform(), x, y, HitQuery{true});
}

Node* Stage::topmostAt(double x, double y) const {
  return hitIn(*this, localTransform(), x, y, HitQuery{false});
}

void Stage::dispatch(Event& event) {
  // The route is fixed before any handler runs, as weak references. Handlers may then move or free
  // nodes: a freed one is skipped, while a detached one that is still alive gets its turn.
  std::vector<NodeRef> path;
  for (Node* node = event.target(); node != nullptr; node = node->parent()) {
    path.push_back(node->ref());
  }
  for (const NodeRef& ref : path) {
    Node* node = ref.get();
    if (node == nullptr) continue;
    node->dispatchHere(event);
    if (event.propagationStopped()) break;
  }
}

void Stage::send(EventType type, Node* target) {
  if (target == nullptr) return;
  Event event(type, target, pointerX_, pointerY_);
  dispatch(event);
}

void Stage::updateOver() {
  Node* now = pointerInside_ ? hitTest(pointerX_, pointerY_) : nullptr;
  Node* before = over_.get();
  if (before == now) return;
  // Updated before the events go out, so a handler that causes another updateOver() compares
  // against the new node.
  over_ = NodeRef(now);
  const NodeRef nowRef(now);
  if (before != nullptr && before->stage() == this) send(EventType::Out, before);
  // An Out handler may have freed or removed the new node, in which case Over is not sent.
  if (Node* still = nowRef.get(); still != nullptr && still->stage() == this) {
    send(EventType::Over, still);
  }
}

void Stage::pointerDown(double x, double y, int pointerId) {
  if (primaryPointer_) return;  // a second finger while one is down is ignored
  primaryPointer_ = pointerId;
  pointerX_ = x;
  pointerY_ = y;
  pointerInside_ = true;
  updateOver();
  // Tested again after updateOver(), because its Out and Over handlers may have changed what lies
  // under the pointer.
  Node* target = hitTest(x, y);
  pressed_ = NodeRef(target);
  send(EventType::Press, target);
}

void Stage::pointerMove(double x, double y, int pointerId) {
  // While no pointer is down, moves from any id are accepted, which is what makes hovering work.
  if (primaryPointer_ && *primaryPointer_ != pointerId) return;
  pointerX_ = x;
  pointerY_ = y;
  pointerInside_ = true;
  // The dragged node moves first, so the hit test in updateOver() sees it in its new place.
  followDrag();
  updateOver();
}

void Stage::pointerUp(double x, double y, int pointerId) {
  if (!primaryPointer_ || *primaryPointer_ != pointerId) return;
  primaryPointer_.reset();
  pointerX_ = x;
  pointerY_ = y;
  followDrag();
  updateOver();
  const NodeRef pressed = pressed_;
  // Cleared before handlers run; the local weak copy tells afterwards whether the pressed node
  // survived them.
  pressed_.reset();
  Node* target = hitTest(x, y);
  const NodeRef targetRef(target);
  send(EventType::Release, target);
  Node* pressedNode = pressed.get();
  if (pressedNode == nullptr || pressedNode->stage() != this) return;
  // Press on A and release on B sends Release to B and ReleaseOutside to A. Click needs the same
  // innermost node both times.
  if (targetRef.refersTo(pressedNode)) {
    send(EventType::Click, pressedNode);
  } else {
    send(EventType::ReleaseOutside, pressedNode);
  }
}

void Stage::pointerLeave() {
  pointerInside_ = false;
  updateOver();
  Event event(EventType::Leave, this, pointerX_, pointerY_);
  dispatch(event);
}

bool Stage::wantsHandCursor() const {
  if (!pointerInside_) return false;
  for (const Node* node = hitTest(pointerX_, pointerY_); node != nullptr; node = node->parent()) {
    if (node->handCursor()) return true;
  }
  return false;
}

void Stage::startDrag(Node& node, bool lockCenter, std::optional<render::Rect> bounds) {
  drag_ = Drag{node.ref(), lockCenter, bounds, 0, 0};
  if (!lockCenter && node.parent() != nullptr) {
    if (const auto local = node.parent()->stageToLocal(pointerX_, pointerY_)) {
      // With the node at x 100 and the pointer at 130 in parent units, the offset is -30; moving
      // the pointer to 200 puts the node at 170.
      drag_.offsetX = node.x() - local->first;
      drag_.offsetY = node.y() - local->second;
    }
  }
  // Applies the centring and the bounds at once, without waiting for the next pointer move.
  followDrag();
}

void Stage::stopDrag() { drag_ = Drag{}; }

void Stage::followDrag() {
  Node* node = drag_.node.get();
  if (node == nullptr || node->parent() == nullptr) return;
  const auto local = node->parent()->stageToLocal(pointerX_, pointerY_);
  if (!local) return;
  double x = local->first + drag_.offsetX;
  double y = local->second + drag_.offsetY;
  if (drag_.bounds) {
    const render::Rect& box = *drag_.bounds;
    // std::clamp requires low <= high, so a negative width is treated as zero and pins x to box.x.
    x = std::clamp(x, box.x, box.x + std::max(box.width, 0.0));
    y = std::clamp(y, box.y, box.y + std::max(box.height, 0.0));
  }
  node->setPosition(x, y);
}

void Stage::tickClips() {
  // Playing clips are gathered before any advances, so the tree walk is over when advance() runs.
  // A clip that starts playing during this tick waits for the next one.
  std::vector<NodeRef> playing;
  collectPlaying(*this, playing);
  for (const NodeRef& ref : playing) {
    // The cast is sound because collectPlaying() adds only nodes it has confirmed to be clips.
    auto* clip = static_cast<Clip*>(ref.get());
    // Checked again because an earlier clip's advance may have freed, removed or stopped this one.
    if (clip != nullptr && clip->stage() == this && clip->isPlaying()) clip->advance();
  }
}

bool Stage::anyClipPlaying() const { return anyPlaying(*this); }

}  // namespace pelverine::display
