#pragma once
// A level stand-in for rule tests: plain state in maps, every change logged as
// a line of text, timers kept per owner on a hand-driven scheduler.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/rules/host.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::rules::testing {

class FakeHost : public RuleHost {
 public:
  explicit FakeHost(time::Scheduler& scheduler, std::vector<std::string>& log)
      : scheduler_(scheduler), log_(log) {}

  std::set<std::string, std::less<>> flags;
  std::map<std::string, int, std::less<>> clips;  // clips on the shown scene
  std::map<int, int> slots;                       // icon -> slot
  std::set<std::string, std::less<>> touched;     // elements under the drag icon
  // The dragged icon and the units held of each: a drop that uses the last
  // one empties the icon's slot.
  int dragged = 0;
  std::map<int, int> units;
  std::string scene = "main1";

  // Drops every timer of a clip, as destroying the clip does.
  void destroyClip(const std::string& clip) { timers_.erase(clip); }
  void changeScene(const std::string& label) {
    scene = label;
    clips.clear();
  }

  bool flag(std::string_view name) const override { return flags.contains(name); }
  void setFlag(std::string_view name) override {
    flags.emplace(name);
    log_.push_back("set " + std::string(name));
  }
  std::optional<int> clipStep(std::string_view path) const override {
    const auto found = clips.find(path);
    if (found == clips.end()) return std::nullopt;
    return found->second;
  }
  std::string_view sceneLabel() const override { return scene; }
  std::optional<int> slotOf(int icon) const override {
    const auto found = slots.find(icon);
    if (found == slots.end()) return std::nullopt;
    return found->second;
  }
  void playClip(std::string_view path, const StepRef& from) override {
    log_.push_back("play " + std::string(path) + " " + step(from));
  }
  void stopClipAt(std::string_view path, const StepRef& at) override {
    log_.push_back("stop " + std::string(path) + " " + step(at));
  }
  void setShown(std::string_view element, bool shown) override {
    log_.push_back((shown ? "show " : "hide ") + std::string(element));
  }
  void giveItem(int icon) override { log_.push_back("give " + std::to_string(icon)); }
  void removeItem(int icon) override {
    slots.erase(icon);
    log_.push_back("remove " + std::to_string(icon));
  }
  void showScene(std::string_view label) override { log_.push_back("scene " + std::string(label)); }
  void setInputLocked(bool locked) override { log_.emplace_back(locked ? "lock" : "unlock"); }
  void playSound(std::string_view name) override { log_.push_back("sound " + std::string(name)); }
  void refreshProgress() override { log_.emplace_back("refresh"); }
  void openMissions() override { log_.emplace_back("missions"); }
  void removel() override { log_.emplace_back("removel"); }
  void schedule(std::int64_t delayMs, TimerOwner owner, std::function<void()> action) override {
    timers_[std::string(owner.clip)].push_back(scheduler_.after(delayMs, std::move(action)));
  }
  bool dragTouches(std::string_view element) const override { return touched.contains(element); }
  void acceptDrop(bool keepItem) override {
    log_.emplace_back(keepItem ? "drop kept" : "drop used");
    if (!keepItem && units.contains(dragged) && --units[dragged] == 0) slots.erase(dragged);
  }

 private:
  static std::string step(const StepRef& ref) {
    return ref.label.empty() ? std::to_string(ref.number) : ref.label;
  }

  time::Scheduler& scheduler_;
  std::vector<std::string>& log_;
  std::map<std::string, std::vector<time::TimerHandle>> timers_;  // by owner; "" is the level
};

}  // namespace pelverine::framework::rules::testing
