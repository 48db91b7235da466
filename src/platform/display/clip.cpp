// Clips: showing steps, building and placing children, running step scripts.
#include "platform/display/clip.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/display/clip_library.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"

namespace pelverine::display {

// Steps count from 1, so one extra script slot lets a step index scripts_ directly: 10 steps give
// slots 0 to 10. The instance slots match def_->children by index.
Clip::Clip(std::shared_ptr<const detail::LibraryState> library, std::shared_ptr<const ClipDef> def)
    : library_(std::move(library)),
      def_(std::move(def)),
      instances_(def_->children.size()),
      scripts_(static_cast<std::size_t>(def_->steps) + 1) {}

Clip::~Clip() = default;

std::string Clip::currentLabel() const { return def_->labelAt(current_); }

void Clip::start() {
  if (const SegmentDef* segment = def_->autoplaySegment()) {
    gotoAndPlay(segment->from);
  } else if (def_->segments.empty()) {
    gotoAndPlay(1);
  } else {
    gotoAndStop(1);
  }
}

void Clip::play() { playing_ = totalSteps() > 1; }

void Clip::stop() { playing_ = false; }

bool Clip::gotoAndStop(int step) {
  // Cleared before showing, so a script on the target step may call play() and have it last.
  playing_ = false;
  show(std::clamp(step, 1, totalSteps()));
  return true;
}

bool Clip::gotoAndPlay(int step) {
  // Set before showing, so that the step's script can stop the clip.
  play();
  show(std::clamp(step, 1, totalSteps()));
  return true;
}

bool Clip::gotoAndStop(std::string_view label) {
  const auto step = resolve(label);
  return step && gotoAndStop(*step);
}

bool Clip::gotoAndPlay(std::string_view label) {
  const auto step = resolve(label);
  return step && gotoAndPlay(*step);
}

void Clip::advance() {
  if (!playing_) return;
  // Only the segment's last step is special. With a segment 5..8, a tick at 8 shows 5 again if it
  // loops; otherwise the clip stays on 8, stopped, and the script of 8 is not run again.
  if (const SegmentDef* segment = def_->segmentEndingAt(current_)) {
    if (segment->loop) {
      show(segment->from);
    } else {
      stop();
    }
    return;
  }
  // Outside a segment's end, a clip of 10 steps goes from 10 to 1.
  show(current_ >= totalSteps() ? 1 : current_ + 1);
}

void Clip::setStepScript(int step, StepScript script) {
  if (step < 1 || step > totalSteps()) {
    spdlog::warn("clip {}: no step {} for a script (it has {})", def_->name, step, totalSteps());
    return;
  }
  // Storing a script does not run it, even for the step now shown; it waits for the next show of
  // that step.
  scripts_[static_cast<std::size_t>(step)] = std::move(script);
}

bool Clip::setStepScript(std::string_view label, StepScript script) {
  const auto step = resolve(label);
  if (!step) return false;
  setStepScript(*step, std::move(script));
  return true;
}

bool Clip::hasStepScript(int step) const {
  return step >= 1 && step <= totalSteps() && scripts_[static_cast<std::size_t>(step)] != nullptr;
}

StepScript Clip::stepScript(int step) const {
  if (!hasStepScript(step)) return {};
  return scripts_[static_cast<std::size_t>(step)];
}

std::optional<int> Clip::resolve(std::string_view label) const {
  const auto step = def_->stepOf(label);
  if (!step) spdlog::warn("clip {}: no label '{}'", def_->name, label);
  return step;
}

// Every step change ends up here. Hooks and scripts called from it may send this clip elsewhere or
// destroy it, so the serial tells whether this show is still the latest and the ref whether the
// clip still exists. Both are tested before members are touched again.
void Clip::show(int step) {
  const int previous = current_;
  current_ = step;
  const std::uint64_t serial = ++showSerial_;
  const NodeRef self = ref();
  ++showDepth_;
  // Showing the current step again leaves the children as they are but still runs the script.
  if (previous != step) buildChildren(previous, step, serial);
  // A go-to made while the children were built has shown its own step; this one is over.
  if (self && showSerial_ == serial) {
    // Runs a copy, because the script may replace its own slot or destroy the clip while it is
    // executing.
    if (StepScript script = scripts_[static_cast<std::size_t>(step)]) script(*this);
  }
  // Nested shows raise the depth, so only the outermost one frees the retired children, whose code
  // may still be running further up the call stack.
  if (self && --showDepth_ == 0) retired_.clear();
}

void Clip::retire(Node& child) {
  if (stage() != nullptr) {
    child.destroy();
  } else if (auto node = removeChild(child)) {
    // Off the stage there is no deferred list; keep it until the outermost show ends.
    retired_.push_back(std::move(node));
  }
}

void Clip::buildChildren(int previous, int step, std::uint64_t serial) {
  const NodeRef self = ref();
  for (std::size_t i = 0; i < def_->children.size(); ++i) {
    const ChildDef& child = def_->children[i];
    Node* live = instances_[i].get();
    if (live != nullptr && live->parent() != this) {
      // Code moved it elsewhere; it is no longer this clip's to manage.
      instances_[i].reset();
      live = nullptr;
    }
    // A fresh clip comes from step 0, on which no child counts as alive.
    const bool wasAlive = previous > 0 && child.alive(previous);
    // The second condition catches a leftover of an interrupted show. Say a child spans 3..5 and a
    // jump from 4 to 10 is cut short by a go-to 5 before reaching it: the previous step is now 10,
    // so the old instance is retired and a new one made.
    if (!child.alive(step) || (live != nullptr && !wasAlive)) {
      instances_[i].reset();
      if (live != nullptr) retire(*live);
      if (!child.alive(step)) continue;
      live = nullptr;
    }
    if (live != nullptr) {
      applyKeys(*live, child, step);
      if (auto* clip = dynamic_cast<Clip*>(live)) {
        const auto target = child.valuesAt(step).show;
        // Skipped when the child clip is already on the target, so its step script does not run
        // again at each step of the parent.
        if (target && clip->currentStep() != *target) clip->gotoAndStop(*target);
      }
    } else if (!wasAlive) {
      createChild(i, step);
    }
    // Creating, retiring or sending a child can run outside code, so the check is repeated after
    // each child.
    if (!self || showSerial_ != serial) return;
  }
}

void Clip::createChild(std::size_t index, int step) {
  const ChildDef& child = def_->children[index];
  std::unique_ptr<Node> made = makeNode(child);
  made->setName(child.name);
  Node& added = addChildAt(std::move(made), insertIndexFor(index));
  // Recorded before the hook runs, so a go-to made by the hook finds this child and does not
  // create a second one.
  instances_[index] = added.ref();
  applyKeys(added, child, step);
  const NodeRef ref = added.ref();
  // The hook receives a child already named, placed and attached. It may destroy that child, hence
  // the lookup through the ref afterwards. Starting the clip comes later still, so scripts the
  // hook sets on the opening step do run.
  if (library_->hook) library_->hook(added, child);
  auto* clip = dynamic_cast<Clip*>(ref.get());
  if (clip == nullptr) return;
  if (const auto target = child.valuesAt(step).show) {
    clip->gotoAndStop(*target);
  } else {
    clip->start();
  }
}

std::unique_ptr<Node> Clip::makeNode(const ChildDef& child) const {
  switch (child.content) {
    case ChildDef::Content::Sprite: {
      const auto it = library_->sprites.find(child.sprite);
      // The library checked references on load; an empty picture is the safe fallback.
      SpriteInfo info = it != library_->sprites.end() ? it->second : SpriteInfo{};
      return std::make_unique<Sprite>(child.sprite, std::move(info));
    }
    case ChildDef::Content::Symbol: {
      const auto it = library_->symbols.find(child.symbol);
      // The new clip shares the library state and the definition, keeping both alive for as long
      // as it exists.
      if (it != library_->symbols.end()) return std::make_unique<Clip>(library_, it->second);
      return std::make_unique<Node>();
    }
    case ChildDef::Content::Text:
      return std::make_unique<TextField>(child.text.string, child.text.style, child.text.boxWidth,
                                         child.text.boxHeight);
    case ChildDef::Content::Rect:
      return std::make_unique<Shape>(child.rect.rect, child.rect.color);
    case ChildDef::Content::Empty:
      break;
  }
  return std::make_unique<Node>();
}

// Properties without a value are left untouched, so what code set on them survives; those with one
// are overwritten at each step change. The callers handle `show`, since it applies to clips only.
void Clip::applyKeys(Node& node, const ChildDef& child, int step) {
  const KeyValues values = child.valuesAt(step);
  if (values.x) node.setX(*values.x);
  if (values.y) node.setY(*values.y);
  if (values.scaleX) node.setScaleX(*values.scaleX);
  if (values.scaleY) node.setScaleY(*values.scaleY);
  if (values.rotation) node.setRotation(*values.rotation);
  if (values.alpha) node.setAlpha(*values.alpha);
  if (values.visible) node.setVisible(*values.visible);
}

std::size_t Clip::insertIndexFor(std::size_t defIndex) const {
  // Under the nearest later definition child that exists, else over the nearest earlier one.
  for (std::size_t j = defIndex + 1; j < instances_.size(); ++j) {
    // An instance moved to another parent has no index here, so it cannot serve as a neighbour.
    if (const Node* node = instances_[j].get(); node != nullptr && node->parent() == this) {
      // Taking the neighbour's own index pushes it up: if the later child sits at 4, the new one
      // gets 4 and the later one moves to 5.
      return *indexOf(*node);
    }
  }
  // The decrement happens in the test, so index 0 is visited and the unsigned counter is not used
  // after wrapping.
  for (std::size_t j = defIndex; j-- > 0;) {
    if (const Node* node = instances_[j].get(); node != nullptr && node->parent() == this) {
      return *indexOf(*node) + 1;
    }
  }
  // With no neighbour from the definition, the child goes beneath everything that code added.
  return 0;
}

}  // namespace pelverine::display
