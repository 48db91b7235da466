#pragma once
// A level's controller: one clip whose labelled steps are the level's menu,
// set-up, rooms, close-ups, inspect views and end. It shows scenes, runs
// their entry scripts and routes every tap by the tapped element's name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/inventory/inventory.h"
#include "framework/level/profile.h"
#include "framework/rules/host.h"
#include "framework/rules/level_rules.h"
#include "framework/state/data.h"
#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/node_ref.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework {

// What the controller asks of the level around it.
struct ControllerServices {
  time::Scheduler* scheduler = nullptr;  // required: timers of rules and the level
  std::function<void(std::string_view sound)> playSound;
  std::function<void()> hideHintMarkers;
  std::function<void()> refreshProgress;
  std::function<void(bool locked)> setInputLocked;
  std::function<void()> openMissions;
  std::function<void()> removel;
};

class LevelController final : public rules::RuleHost {
 public:
  // Sounds of the dispatch.
  static constexpr std::string_view kPickUpSound = "itemcollect";
  // The ways out: a close-up's back button and an inspect view's close button.
  static constexpr std::string_view kBackButton = "backbtn";
  static constexpr std::string_view kCloseButton = "closeBtn1";

  // Builds the controller clip from the profile's step layout; each scene
  // step holds the library's symbol of the same name. Scenes the library
  // lacks are listed by missingScenes() and show nothing.
  LevelController(const LevelProfile& profile, const rules::LevelRules& rules,
                  display::ClipLibrary& library, Data& data, Inventory& inventory,
                  ControllerServices services);
  ~LevelController() override;
  LevelController(const LevelController&) = delete;
  LevelController& operator=(const LevelController&) = delete;

  // The controller clip; the caller puts it on the stage (it is owned here
  // until then).
  std::unique_ptr<display::Clip> takeClip();
  display::Clip& clip() { return *clip_; }
  const std::vector<std::string>& missingScenes() const { return missing_; }

  // Shows a labelled step and stops there; its entry script runs. False for
  // a label the level does not have.
  bool show(std::string_view label);
  std::string currentLabel() const { return clip_->currentLabel(); }
  // The scene shown, or null before the first scene.
  display::Node* sceneNode() const;

  // The tap handler: routes by the innermost tapped element's name.
  void zoomfun(display::Event& event);

  const std::string& backstr() const { return backstr_; }
  const std::string& lastFrame() const { return lastFrame_; }

  // The element a drag moves, while one is in progress (set by the
  // inventory's view); drop rules test their targets against it.
  void setDragIcon(display::Node* icon) { dragIcon_ = icon ? icon->ref() : display::NodeRef(); }

  // ---- the inventory's view ----
  // Told after every pick-up the controller starts, so the view can fly it.
  void setInventoryObserver(std::function<void()> observer) {
    inventoryObserver_ = std::move(observer);
  }
  // Shows an item's inspect view; its close button returns to `from`.
  void openInspect(std::string_view view, std::string_view from);

  // Who opens the missions panel; the level's interface is made after the
  // controller, so it is connected here.
  void setMissionsOpener(std::function<void()> open) { services_.openMissions = std::move(open); }
  // Who parks sound, HUD toggles and the inventory when a rule says
  // `removel` (the level's interface is made after the controller).
  void setRemovel(std::function<void()> removel) { services_.removel = std::move(removel); }
  // Who hides the hint markers before a handled tap; the hints are made
  // after the controller, so they are connected here.
  void setHintHider(std::function<void()> hide) { services_.hideHintMarkers = std::move(hide); }
  void hideHintMarkers() const {
    if (services_.hideHintMarkers) services_.hideHintMarkers();
  }
  // A pick-up refreshes progress after its flag is set, so the item counts
  // at the tap; otherwise before, and the item counts from its landing.
  void setRefreshAfterPickUpFlag(bool after) { refreshAfterPickUpFlag_ = after; }

  // ---- rules::RuleHost ----
  bool flag(std::string_view name) const override;
  void setFlag(std::string_view name) override;
  std::optional<int> clipStep(std::string_view path) const override;
  std::string_view sceneLabel() const override { return scene_; }
  std::optional<int> slotOf(int icon) const override;
  void playClip(std::string_view path, const rules::StepRef& from) override;
  void stopClipAt(std::string_view path, const rules::StepRef& step) override;
  void setShown(std::string_view element, bool shown) override;
  void giveItem(int icon) override;
  void removeItem(int icon) override;
  void showScene(std::string_view label) override { show(label); }
  void setInputLocked(bool locked) override;
  void playSound(std::string_view name) override;
  void refreshProgress() override;
  void openMissions() override;
  void removel() override;
  void schedule(std::int64_t delayMs, rules::TimerOwner owner,
                std::function<void()> action) override;
  bool dragTouches(std::string_view element) const override;
  void acceptDrop(bool keepItem) override;

 private:
  struct OwnedTimer {
    display::NodeRef clip;  // the owning clip; empty for the level
    bool ownedByClip = false;
    time::TimerHandle handle;
  };
  // The clip or element at a '/'-separated path inside the shown scene.
  display::Node* onScene(std::string_view path) const;

  std::string controllerSymbol() const;
  void attachEntryScripts();
  // A room or close-up shown while an inspect view is open (a hint's change
  // of scene) ends the view: its item shows in its slot again, unused.
  void endInspect();
  void enterRoom(const std::string& label);
  void enterCloseUp(const std::string& label);
  void enterInspect(const std::string& label);
  void afterNavigation();
  // Attaches the rule tables' hooks to the clips of the scene just built and
  // runs their creation hooks.
  void bindClipHooks();
  void pickUp(display::Node& element);

  const LevelProfile& profile_;
  const rules::LevelRules& rules_;
  display::ClipLibrary& library_;
  Data& data_;
  Inventory& inventory_;
  ControllerServices services_;
  std::unique_ptr<display::Clip> owned_;
  display::Clip* clip_ = nullptr;
  std::vector<std::string> missing_;
  std::string backstr_;    // parent room of the close-up shown
  std::string lastFrame_;  // scene an inspect view was opened from
  std::string scene_;      // label of the scene shown
  display::NodeRef dragIcon_;
  std::vector<OwnedTimer> timers_;
  std::function<void()> inventoryObserver_;
  bool refreshAfterPickUpFlag_ = false;
};

}  // namespace pelverine::framework
