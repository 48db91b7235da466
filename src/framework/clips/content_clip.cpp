// Shared helpers of the content clip kinds.
#include "framework/clips/content_clip.h"

#include <deque>

#include <spdlog/spdlog.h>

#include "framework/clips/params.h"

namespace pelverine::framework::clips {

display::Node* findElement(const display::Node& root, std::string_view name) {
  std::deque<const display::Node*> queue{&root};
  while (!queue.empty()) {
    const display::Node* node = queue.front();
    queue.pop_front();
    for (std::size_t i = 0; i < node->childCount(); ++i) {
      display::Node* child = node->childAt(i);
      if (child->name() == name) return child;
      queue.push_back(child);
    }
  }
  return nullptr;
}

ContentClip::ContentClip(display::Clip& clip, ContentHost& host)
    : clip_(clip), host_(host), pressKey_("content:" + clip.def().name) {}

// The clip may be half torn down here: touch only what this object owns.
ContentClip::~ContentClip() = default;

bool ContentClip::flag(std::string_view name) const { return host_.data().flag(name); }

void ContentClip::setFlag(std::string_view name) {
  // The store writes the flag into the saved record under the same name.
  if (!host_.data().setFlag(name)) {
    spdlog::error("clip {}: no flag '{}' in the level's state store", clip_.def().name, name);
  }
}

std::function<void()> ContentClip::guarded(std::function<void()> action) const {
  return [owner = owner_, action = std::move(action)] {
    if (owner) action();
  };
}

void ContentClip::onStep(int step, std::function<void()> action) {
  auto& actions = actions_[step];
  actions.push_back(std::move(action));
  if (actions.size() > 1) return;  // the script below already runs the whole list
  clip_.setStepScript(step, [this, step, owner = owner_](display::Clip& shown) {
    // An action may change the scene and free this clip: check before every access.
    for (std::size_t i = 0; owner; ++i) {
      const auto& list = actions_[step];
      if (i >= list.size() || shown.currentStep() != step) return;
      const std::function<void()> run = list[i];  // a copy outlives a freed list
      run();
    }
  });
}

void ContentClip::onPress(display::Node& element, std::function<void()> action) {
  element.setHandCursor(true);
  element.on(display::EventType::Press, pressKey_,
             [run = guarded(std::move(action))](display::Event&) { run(); });
}

void ContentClip::offPress(display::Node& element) {
  element.off(display::EventType::Press, pressKey_);
  element.setHandCursor(false);
}

display::Node* ContentClip::element(std::string_view name) const {
  return findElement(clip_, name);
}

void ContentClip::setRoomButtonOpen(const std::optional<std::string>& name, bool open) const {
  if (!name) return;
  if (display::Node* button = element(*name)) button->setInputEnabled(open);
}

display::Clip* ContentClip::clipElement(std::string_view name) const {
  return dynamic_cast<display::Clip*>(element(name));
}

display::Clip* ContentClip::sceneClip(std::string_view name) const {
  for (const display::Node* scope = clip_.parent(); scope != nullptr; scope = scope->parent()) {
    if (auto* found = dynamic_cast<display::Clip*>(findElement(*scope, name))) return found;
  }
  return nullptr;
}

void ContentClip::lockInput() {
  if (!hold_) hold_ = host_.lockInput();
}

void ContentClip::unlockInput() { hold_.reset(); }

void ContentClip::finish(std::optional<int> collectable) {
  clip_.stop();
  unlockInput();
  if (collectable) hideWhen(objectName(*collectable), takenFlag(*collectable));
  hideTakenObjects();
}

// A clip may hold more collectables than the one its parameters name (a
// drawer with two items, a pumpkin with two seeds): at rest none that was
// taken shows, whatever its step drew.
void ContentClip::hideTakenObjects() {
  constexpr std::string_view kObjectPrefix = "object";
  std::deque<display::Node*> queue{&clip_};
  while (!queue.empty()) {
    display::Node* node = queue.front();
    queue.pop_front();
    for (std::size_t i = 0; i < node->childCount(); ++i) {
      display::Node* child = node->childAt(i);
      queue.push_back(child);
      const std::optional<int> number = numberAfter(child->name(), kObjectPrefix);
      if (number && flag(takenFlag(*number))) child->setVisible(false);
    }
  }
}

void ContentClip::reachable(std::optional<int> collectable, bool canTake) {
  if (!collectable) return;
  const std::string name = objectName(*collectable);
  // A collectable no clip animates is drawn beside the clip, in its scene.
  display::Node* object = element(name);
  if (object == nullptr && clip_.parent() != nullptr) object = findElement(*clip_.parent(), name);
  if (object != nullptr) object->setInputEnabled(canTake);
}

void ContentClip::hideWhen(std::string_view name, std::string_view flagName) {
  if (!flag(flagName)) return;
  if (display::Node* node = element(name)) node->setVisible(false);
}

bool ContentClip::restSockets(const std::vector<SocketFlag>& sockets, bool letDropsFinish) {
  bool all = true;
  for (const SocketFlag& socket : sockets) {
    display::Clip* shown = clipElement(socket.element);
    if (shown == nullptr) continue;
    if (!shown->hasStepScript(1)) {
      shown->setStepScript(1, [](display::Clip& each) { each.stop(); });
      shown->setStepScript(shown->totalSteps(), [](display::Clip& each) { each.stop(); });
      if (shown->currentStep() == 1) shown->stop();
    }
    if (flag(socket.flag)) {
      if (!letDropsFinish || !shown->isPlaying()) shown->gotoAndStop(shown->totalSteps());
    } else {
      all = false;
    }
  }
  return all;
}

}  // namespace pelverine::framework::clips
