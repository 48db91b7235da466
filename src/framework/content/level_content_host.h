#pragma once
// The running level as its content clips see it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/clips/content_host.h"
#include "framework/clips/input_lock.h"
#include "framework/inventory/inventory.h"
#include "framework/state/data.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::content {

// What the level hands on to its clips besides the store, the inventory, the
// lock and the timers. Any member may be empty (then the request does nothing).
struct LevelContentServices {
  std::function<void(std::string_view sound)> playSound;
  std::function<void()> hideHintMarkers;
  std::function<void()> openMissionsPanel;
  // Runs the level's hooks of puzzle N's success.
  std::function<void(int puzzle)> puzzleSolved;
  std::function<void(std::string_view label)> showScene;
  std::function<void()> leaveLevel;
  std::function<bool()> glitterOn;
  // The level's texts in the player's language, by key.
  std::function<std::string(std::string_view key)> text;
  std::string language = "en";
};

// Implements the clips' view of the level over the level's own parts. The
// level owns it and outlives every clip it shows.
class LevelContentHost final : public clips::ContentHost {
 public:
  LevelContentHost(Data& data, Inventory& inventory, clips::InputLock& lock,
                   time::Scheduler& scheduler, display::Tweener& tweener,
                   LevelContentServices services);

  Data& data() override { return data_; }
  bool glitterOn() const override;
  std::string_view language() const override { return services_.language; }
  std::string text(std::string_view key) const override {
    return services_.text ? services_.text(key) : std::string();
  }
  void playSound(std::string_view name) override;
  void hideHintMarkers() override;
  void takeItem(int icon, std::string_view takenFlag) override;
  void removeItem(int icon) override;
  void openMissionsPanel() override;
  void puzzleSolved(std::string_view solvedFlag) override;
  void showScene(std::string_view label) override;
  void leaveLevel() override;
  [[nodiscard]] clips::InputLock::Hold lockInput() override { return lock_.hold(); }
  time::Scheduler& scheduler() override { return scheduler_; }
  display::Tweener& tweener() override { return tweener_; }

 private:
  Data& data_;
  Inventory& inventory_;
  clips::InputLock& lock_;
  time::Scheduler& scheduler_;
  display::Tweener& tweener_;
  LevelContentServices services_;
  std::vector<time::TimerHandle> solvedHooks_;  // puzzle hooks due to run
};

}  // namespace pelverine::framework::content
