// Tweens: property interpolation driven by update(nowMs).
#include "platform/display/tweener.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace pelverine::display {

namespace detail {

// One running animation. `from` is read once at the start and has values for the same fields as
// `to`; later changes to the node by others do not alter it.
struct Tween {
  NodeRef node;
  std::int64_t startMs = 0;
  std::int64_t durationMs = 0;
  Ease ease = Ease::Linear;
  TweenTargets from;
  TweenTargets to;
  std::function<void()> onComplete;
  std::uint64_t order = 0;
};

// Shared by the tweener, which owns it, and the handles, which hold weak pointers and so may
// outlive the tweener. Ids start at 1 because 0 marks a handle without a tween.
struct TweenList {
  std::unordered_map<std::uint64_t, Tween> tweens;
  std::uint64_t nextId = 1;
};

}  // namespace detail

namespace {

// Fast at first, then slowing: halfway through the time, 0.75 of the way is done.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double easeInOut(double t) {
  constexpr double kHalf = 0.5;
  return t < kHalf ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

// From 10 to 30 at t = 0.25 gives 15. With either end unset there is no value, which is how
// place() knows to leave a property alone.
std::optional<double> mix(const std::optional<double>& from, const std::optional<double>& to,
                          double t) {
  if (!from || !to) return std::nullopt;
  return *from + (*to - *from) * t;
}

// Only properties with a target are written, so tweens of different properties can run on one node
// together. Where two share a property, the one started later is placed later and wins.
void place(Node& node, const detail::Tween& tween, double t) {
  if (auto v = mix(tween.from.x, tween.to.x, t)) node.setX(*v);
  if (auto v = mix(tween.from.y, tween.to.y, t)) node.setY(*v);
  if (auto v = mix(tween.from.rotation, tween.to.rotation, t)) node.setRotation(*v);
  if (auto v = mix(tween.from.alpha, tween.to.alpha, t)) node.setAlpha(*v);
  if (auto v = mix(tween.from.scaleX, tween.to.scaleX, t)) node.setScaleX(*v);
  if (auto v = mix(tween.from.scaleY, tween.to.scaleY, t)) node.setScaleY(*v);
}

// The node's current values for the fields the targets set.
TweenTargets startingValues(const Node& node, const TweenTargets& targets) {
  TweenTargets from;
  if (targets.x) from.x = node.x();
  if (targets.y) from.y = node.y();
  if (targets.rotation) from.rotation = node.rotation();
  if (targets.alpha) from.alpha = node.alpha();
  if (targets.scaleX) from.scaleX = node.scaleX();
  if (targets.scaleY) from.scaleY = node.scaleY();
  return from;
}

}  // namespace

double ease(Ease kind, double t) {
  // A time before the tween's start gives a negative fraction, which is held at 0 here.
  t = std::clamp(t, 0.0, 1.0);
  switch (kind) {
    case Ease::Linear:
      return t;
    case Ease::EaseOut:
      return easeOut(t);
    case Ease::EaseInOut:
      return easeInOut(t);
  }
  return t;
}

TweenHandle::TweenHandle(TweenHandle&& other) noexcept
    : list_(std::move(other.list_)), id_(other.id_) {
  // The emptied handle must not name the tween any more, or its id would linger after the move.
  other.id_ = 0;
}

TweenHandle& TweenHandle::operator=(TweenHandle&& other) noexcept {
  if (this != &other) {
    // The tween held so far is cancelled before its id is overwritten. The self-check above keeps
    // a self-assignment from cancelling its own tween.
    cancel();
    list_ = std::move(other.list_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

TweenHandle::~TweenHandle() { cancel(); }

void TweenHandle::cancel() {
  // Nothing happens when the tweener is gone or the tween has finished; ids are not reused, so a
  // late cancel cannot hit another tween.
  if (auto list = list_.lock()) list->tweens.erase(id_);
  detach();
}

void TweenHandle::detach() {
  list_.reset();
  id_ = 0;
}

bool TweenHandle::running() const {
  auto list = list_.lock();
  // Also false after detach(), although the tween itself goes on.
  return list && list->tweens.contains(id_);
}

Tweener::Tweener(const time::Clock& clock)
    : clock_(clock), list_(std::make_shared<detail::TweenList>()) {}

Tweener::~Tweener() = default;

TweenHandle Tweener::to(Node& node, const TweenTargets& targets, std::int64_t durationMs, Ease kind,
                        std::function<void()> onComplete) {
  const std::uint64_t id = list_->nextId++;
  detail::Tween tween;
  tween.node = node.ref();
  tween.startMs = clock_.nowMs();
  // With a duration of 0, update() finds the tween done once its start time is reached and skips
  // the division by the duration.
  tween.durationMs = std::max<std::int64_t>(durationMs, 0);
  tween.ease = kind;
  tween.from = startingValues(node, targets);
  tween.to = targets;
  tween.onComplete = std::move(onComplete);
  tween.order = id;
  list_->tweens.emplace(id, std::move(tween));
  return TweenHandle(list_, id);
}

void Tweener::update(std::int64_t nowMs) {
  const auto list = list_;  // callbacks may destroy the owner of this tweener
  // Work on a snapshot in start order: callbacks may start or cancel tweens.
  std::vector<std::uint64_t> ids;
  ids.reserve(list->tweens.size());
  for (const auto& [id, tween] : list->tweens) ids.push_back(id);
  // The map has no order of its own; ids grow with each start, so sorting them restores it. Tweens
  // started by a callback are not in this list and first move on the next update.
  std::sort(ids.begin(), ids.end());

  for (const std::uint64_t id : ids) {
    // Looked up afresh each time, since an earlier callback may have cancelled this tween or made
    // the map rehash.
    const auto it = list->tweens.find(id);
    if (it == list->tweens.end()) continue;
    detail::Tween& tween = it->second;
    Node* node = tween.node.get();
    if (node == nullptr) {
      list->tweens.erase(it);  // the node is gone: stop without a word
      continue;
    }
    const std::int64_t elapsed = nowMs - tween.startMs;
    const bool done = elapsed >= tween.durationMs;
    // For 200 ms, an elapsed time of 50 gives a linear 0.25, while 230 gives exactly 1 and lands
    // on the target without overshooting.
    const double t = done ? 1.0
                          : ease(tween.ease, static_cast<double>(elapsed) /
                                                 static_cast<double>(tween.durationMs));
    place(*node, tween, t);
    if (!done) continue;
    // The callback is moved out and the tween erased before the call: the callback may change the
    // map, and `tween` is no longer valid after the erase. Inside the callback, running() on this
    // tween's handle is already false.
    std::function<void()> onComplete = std::move(tween.onComplete);
    list->tweens.erase(it);
    if (onComplete) onComplete();
  }
}

bool Tweener::active() const { return !list_->tweens.empty(); }

}  // namespace pelverine::display
