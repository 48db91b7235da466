#include "framework/level/level_controller.h"

#include <set>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/display/stage.h"

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"
#include "framework/rules/runner.h"

namespace pelverine::framework {
namespace {

constexpr std::string_view kBackButton = LevelController::kBackButton;
constexpr std::string_view kCloseButton = LevelController::kCloseButton;
constexpr std::string_view kZoomFamily = "zoom";
constexpr std::string_view kMainFamily = "main";
constexpr std::string_view kObjectFamily = "object";
constexpr const char* kTakenPrefix = "obj_taken";
using display::Stage;

// The number after "object" in a collectable's name; 0 when it is not one.
int objectNumber(std::string_view name) {
  return clips::numberAfter(name, kObjectFamily).value_or(0);
}

// Whether the dispatch routes taps on an element of this name.
bool isRoutedName(std::string_view name) {
  return name == kBackButton || name == kCloseButton ||
         name.find(kZoomFamily) != std::string_view::npos ||
         name.find(kMainFamily) != std::string_view::npos ||
         name.find(kObjectFamily) != std::string_view::npos;
}

}  // namespace

LevelController::LevelController(const LevelProfile& profile, const rules::LevelRules& rules,
                                 display::ClipLibrary& library, Data& data, Inventory& inventory,
                                 ControllerServices services)
    : profile_(profile),
      rules_(rules),
      library_(library),
      data_(data),
      inventory_(inventory),
      services_(std::move(services)) {
  const std::vector<std::string> labels = profile_.stepLabels();
  nlohmann::json children = nlohmann::json::array();
  nlohmann::json labelSteps = nlohmann::json::object();
  for (std::size_t index = 1; index < labels.size(); ++index) {
    const int step = static_cast<int>(index) + 1;
    const std::string& label = labels[index];
    labelSteps[label] = step;
    const bool isScene =
        label.starts_with("main") || label.starts_with("zoom") || label.starts_with("iner");
    if (!isScene) continue;
    if (library_.symbol(label) == nullptr) {
      missing_.push_back(label);
      continue;
    }
    children.push_back({{"name", label}, {"symbol", label}, {"from", step}, {"to", step}});
  }
  nlohmann::json pack = {{"symbols",
                          {{controllerSymbol(),
                            {{"steps", static_cast<int>(labels.size())},
                             {"labels", labelSteps},
                             {"children", children}}}}}};
  library_.load(pack, controllerSymbol());
  owned_ = library_.create(controllerSymbol(), [this](display::Clip& clip) {
    clip_ = &clip;
    // The controller rests on every step it shows.
    clip.stop();
  });
  clip_ = owned_.get();
  clip_->stop();
  attachEntryScripts();
  clip_->on(display::EventType::Click, "zoomfun",
            [this](display::Event& event) { zoomfun(event); });
  if (!missing_.empty()) {
    spdlog::warn("level {}: {} scenes are not in its pack yet (first: {})", profile_.number,
                 missing_.size(), missing_.front());
  }
}

LevelController::~LevelController() = default;

std::string LevelController::controllerSymbol() const {
  return "level" + std::to_string(profile_.number) + "/LevelController";
}

std::unique_ptr<display::Clip> LevelController::takeClip() { return std::move(owned_); }

display::Node* LevelController::sceneNode() const { return clip_->child(clip_->currentLabel()); }

void LevelController::attachEntryScripts() {
  for (const std::string& label : profile_.stepLabels()) {
    if (label.starts_with("main")) {
      clip_->setStepScript(label, [this, label](display::Clip&) { enterRoom(label); });
    } else if (label.starts_with("zoom")) {
      clip_->setStepScript(label, [this, label](display::Clip&) { enterCloseUp(label); });
    } else if (label.starts_with("iner")) {
      clip_->setStepScript(label, [this, label](display::Clip&) { enterInspect(label); });
    }
  }
}

bool LevelController::show(std::string_view label) {
  if (clip_->def().labels.find(label) == clip_->def().labels.end()) {
    spdlog::error("level {}: no scene '{}'", profile_.number, label);
    return false;
  }
  return clip_->gotoAndStop(label);
}

void LevelController::endInspect() {
  if (!inventory_.inspectView()) return;
  inventory_.leaveInspect();
  if (inventoryObserver_) inventoryObserver_();
}

void LevelController::enterRoom(const std::string& label) {
  endInspect();
  scene_ = label;
  data_.setCurrentlabel(label);
  display::Node* scene = sceneNode();
  auto rules = profile_.hiding.find(label);
  if (scene != nullptr && rules != profile_.hiding.end()) {
    const rules::RuleRunner runner(rules_, *this);
    for (const HidingRule& rule : rules->second) {
      if (!runner.holds(rule.condition)) continue;
      for (const std::string& element : rule.elements) {
        display::Node* node = clips::findElement(*scene, element);
        if (node == nullptr) continue;
        // A hotspot is the object itself, drawn in the room: a spent one
        // stays in the picture and stops taking taps. Markers and the like go.
        if (isRoutedName(element)) {
          node->setInputEnabled(false);
        } else {
          node->setVisible(false);
        }
      }
    }
  }
  bindClipHooks();
}

void LevelController::bindClipHooks() {
  for (const auto& [path, hooks] : rules_.clips) {
    auto* clip = dynamic_cast<display::Clip*>(onScene(path));
    if (clip == nullptr) continue;
    const std::string clipPath = path;
    auto runStep = [this, clipPath](display::Clip& shown) {
      rules::RuleRunner(rules_, *this)
          .clipStep(clipPath, shown.currentStep(), shown.currentLabel());
    };
    // A hook runs after the step's own script (a content clip's), unless
    // that script moved the clip on.
    auto hookStep = [clip, &runStep](int step) {
      display::StepScript own = clip->stepScript(step);
      if (!own) return clip->setStepScript(step, runStep);
      clip->setStepScript(step, [own = std::move(own), runStep, step](display::Clip& shown) {
        own(shown);
        if (shown.currentStep() == step) runStep(shown);
      });
    };
    std::set<int> hooked;
    for (const auto& [step, hook] : hooks.steps) hooked.insert(step);
    for (const auto& [label, hook] : hooks.labels) {
      if (const std::optional<int> step = clip->stepOfLabel(label)) hooked.insert(*step);
    }
    for (const int step : hooked) hookStep(step);
    rules::RuleRunner(rules_, *this).clipCreated(path);
  }
}

void LevelController::enterCloseUp(const std::string& label) {
  endInspect();
  auto info = profile_.closeUpInfo.find(label);
  if (info != profile_.closeUpInfo.end()) {
    backstr_ = info->second.room;
    if (!info->second.clue.empty()) data_.setFlag(info->second.clue);
  }
  scene_ = label;
  data_.setCurrentlabel(label);
  bindClipHooks();
}

void LevelController::enterInspect(const std::string& label) {
  scene_ = label;
  if (auto clue = profile_.inspectClues.find(label); clue != profile_.inspectClues.end()) {
    data_.setFlag(clue->second);
  }
  bindClipHooks();
}

void LevelController::afterNavigation() {
  if (services_.hideHintMarkers) services_.hideHintMarkers();
  if (services_.refreshProgress) services_.refreshProgress();
}

void LevelController::zoomfun(display::Event& event) {
  // The element is the innermost tapped node that the naming contract knows;
  // the baked parts of a picture (its state pictures, say) stand for it.
  // The search stops below the scene itself: a tap on an element that no
  // name routes does nothing, where reaching the scene's own node (named
  // after its label) would show the scene again.
  display::Node* const scene = sceneNode();
  display::Node* element = event.target();
  while (element != nullptr && element != clip_ && element != scene &&
         !isRoutedName(element->name())) {
    element = element->parent();
  }
  if (element == nullptr || element == clip_ || element == scene) return;
  display::Node& target = *element;
  const std::string name = target.name();
  if (name == kBackButton) {
    show(backstr_);
    afterNavigation();
  } else if (name == kCloseButton) {
    // Closing an inspect view returns to the scene it was opened from.
    inventory_.closeInspect();
    show(lastFrame_.empty() ? data_.currentlabel() : lastFrame_);
    afterNavigation();
  } else if (name.find(kZoomFamily) != std::string::npos ||
             name.find(kMainFamily) != std::string::npos) {
    // A hotspot or room button is named after the scene it leads to; a
    // name that is no scene's label is a data error the pack check reports.
    if (show(name)) afterNavigation();
  } else if (name.find(kObjectFamily) != std::string::npos) {
    pickUp(target);
  }
}

void LevelController::pickUp(display::Node& element) {
  const int object = objectNumber(element.name());
  if (object == 0) return;
  if (services_.playSound) services_.playSound(kPickUpSound);
  element.setVisible(false);
  // Unless the level says otherwise, the progress refresh runs before the
  // flag is set: the item's own milestone counts from its landing.
  if (!refreshAfterPickUpFlag_) afterNavigation();
  const auto stage = element.stageBounds();
  rules::RuleRunner(rules_, *this).pickup(object, "before");
  inventory_.pickUp(profile_.iconOfObject(object), kTakenPrefix + std::to_string(object),
                    stage.x + stage.width / 2, stage.y + stage.height / 2);
  rules::RuleRunner(rules_, *this).pickup(object, "after");
  if (refreshAfterPickUpFlag_) afterNavigation();
  if (inventoryObserver_) inventoryObserver_();
}

void LevelController::openInspect(std::string_view view, std::string_view from) {
  lastFrame_ = std::string(from);
  show(view);
}

// ---- rules::RuleHost ----

bool LevelController::flag(std::string_view name) const { return data_.flag(name); }

void LevelController::setFlag(std::string_view name) { data_.setFlag(name); }

display::Node* LevelController::onScene(std::string_view path) const {
  display::Node* scene = sceneNode();
  return scene != nullptr ? scene->find(path) : nullptr;
}

std::optional<int> LevelController::clipStep(std::string_view path) const {
  if (auto* clip = dynamic_cast<display::Clip*>(onScene(path))) return clip->currentStep();
  return std::nullopt;
}

std::optional<int> LevelController::slotOf(int icon) const {
  const int slot = inventory_.slotOf(icon);
  return slot != 0 ? std::optional<int>(slot) : std::nullopt;
}

void LevelController::playClip(std::string_view path, const rules::StepRef& from) {
  // A clip no longer shown (its scene was left) shows its end state from its
  // flags when its scene is next built, so there is nothing to play.
  auto* clip = dynamic_cast<display::Clip*>(onScene(path));
  if (clip == nullptr) return;
  if (from.label.empty()) {
    clip->gotoAndPlay(from.number);
  } else {
    clip->gotoAndPlay(from.label);
  }
}

void LevelController::stopClipAt(std::string_view path, const rules::StepRef& step) {
  auto* clip = dynamic_cast<display::Clip*>(onScene(path));
  if (clip == nullptr) return;
  if (step.label.empty()) {
    clip->gotoAndStop(step.number);
  } else {
    clip->gotoAndStop(step.label);
  }
}

void LevelController::setShown(std::string_view element, bool shown) {
  if (display::Node* node = onScene(element)) node->setVisible(shown);
}

void LevelController::giveItem(int icon) {
  inventory_.pickUp(icon, kTakenPrefix + std::to_string(icon), Stage::kWidth / 2,
                    Stage::kHeight / 2);
  if (inventoryObserver_) inventoryObserver_();
}

void LevelController::removeItem(int icon) { inventory_.removeAll(icon); }

void LevelController::setInputLocked(bool locked) {
  if (services_.setInputLocked) services_.setInputLocked(locked);
}

void LevelController::playSound(std::string_view name) {
  if (services_.playSound) services_.playSound(name);
}

void LevelController::refreshProgress() {
  if (services_.refreshProgress) services_.refreshProgress();
}

void LevelController::openMissions() {
  if (services_.openMissions) services_.openMissions();
}

void LevelController::removel() {
  if (services_.removel) services_.removel();
}

void LevelController::schedule(std::int64_t delayMs, rules::TimerOwner owner,
                               std::function<void()> action) {
  // Spent timers are dropped as new ones come, so the list stays short.
  std::erase_if(timers_, [](const OwnedTimer& timer) { return !timer.handle.pending(); });
  OwnedTimer timer;
  if (!owner.isLevel()) {
    timer.ownedByClip = true;
    if (display::Node* clip = onScene(owner.clip)) timer.clip = clip->ref();
  }
  display::NodeRef clipRef = timer.clip;
  const bool ownedByClip = timer.ownedByClip;
  timer.handle =
      services_.scheduler->after(delayMs, [clipRef, ownedByClip, action = std::move(action)]() {
        // A clip's timer dies with its clip; the level's outlives scenes.
        if (ownedByClip && !clipRef) return;
        action();
      });
  timers_.push_back(std::move(timer));
}

bool LevelController::dragTouches(std::string_view element) const {
  display::Node* icon = dragIcon_.get();
  display::Node* target = onScene(element);
  if (icon == nullptr || target == nullptr) return false;
  // The target counts what it draws and where it is hit: its art may mark
  // out a drop area wider than its pictures.
  const render::Rect overlap = icon->stageBounds().intersect(target->stageHitBounds());
  return !overlap.empty();
}

void LevelController::acceptDrop(bool keepItem) {
  if (display::Node* icon = dragIcon_.get()) icon->setVisible(false);
  if (auto dragged = inventory_.dragged(); dragged && !keepItem) inventory_.useOne(*dragged);
}

}  // namespace pelverine::framework
