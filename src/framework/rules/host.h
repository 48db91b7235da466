#pragma once
// What the rule language needs from a running level. The level controller
// implements it; the rules only read and change the level through it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "framework/rules/action.h"

namespace pelverine::framework::rules {

// Who a delayed action belongs to. A timer of the level outlives scene
// changes (its writes still land, its display changes find nothing shown)
// and dies when the level unloads or resets; a timer of a clip dies with it.
struct TimerOwner {
  std::string_view clip;  // empty: the level

  bool isLevel() const { return clip.empty(); }
};

// The running level as rules see it.
class RuleHost {
 public:
  virtual ~RuleHost() = default;

  // ---- state ----
  virtual bool flag(std::string_view name) const = 0;
  // Sets a flag in the state store, which writes it through to the record.
  virtual void setFlag(std::string_view name) = 0;
  // The current step of a clip on the shown scene (paths nest: "zm8/s1");
  // none when the clip is not on the shown scene.
  virtual std::optional<int> clipStep(std::string_view path) const = 0;
  virtual std::string_view sceneLabel() const = 0;
  // The inventory slot (1-based) that shows this icon, if any.
  virtual std::optional<int> slotOf(int icon) const = 0;

  // ---- changes ----
  virtual void playClip(std::string_view path, const StepRef& from) = 0;
  virtual void stopClipAt(std::string_view path, const StepRef& step) = 0;
  virtual void setShown(std::string_view element, bool shown) = 0;
  virtual void giveItem(int icon) = 0;
  virtual void removeItem(int icon) = 0;
  virtual void showScene(std::string_view label) = 0;
  virtual void setInputLocked(bool locked) = 0;
  virtual void playSound(std::string_view name) = 0;
  virtual void refreshProgress() = 0;
  virtual void openMissions() = 0;
  virtual void removel() = 0;
  // Runs `action` once after `delayMs`. The host keeps the timer's handle
  // with the owner so that the action never runs after the owner is gone.
  virtual void schedule(std::int64_t delayMs, TimerOwner owner, std::function<void()> action) = 0;

  // ---- the release of a drag ----
  // Whether the element's box overlaps the dragged icon's box.
  virtual bool dragTouches(std::string_view element) const = 0;
  // An applied drop: hides the drag icon and, unless the item is kept, uses
  // up one unit of it.
  virtual void acceptDrop(bool keepItem) = 0;
};

}  // namespace pelverine::framework::rules
