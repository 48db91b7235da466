// The level's side of its content clips.
#include "framework/content/level_content_host.h"

#include "framework/clips/params.h"
#include "platform/display/stage.h"

namespace pelverine::framework::content {

LevelContentHost::LevelContentHost(Data& data, Inventory& inventory, clips::InputLock& lock,
                                   time::Scheduler& scheduler, display::Tweener& tweener,
                                   LevelContentServices services)
    : data_(data),
      inventory_(inventory),
      lock_(lock),
      scheduler_(scheduler),
      tweener_(tweener),
      services_(std::move(services)) {}

bool LevelContentHost::glitterOn() const {
  return services_.glitterOn ? services_.glitterOn() : true;
}

void LevelContentHost::playSound(std::string_view name) {
  if (services_.playSound) services_.playSound(name);
}

void LevelContentHost::hideHintMarkers() {
  if (services_.hideHintMarkers) services_.hideHintMarkers();
}

void LevelContentHost::takeItem(int icon, std::string_view takenFlag) {
  // The inventory writes the flag, the slot and the saved mark at once; the
  // icon flies in from the middle of the stage, where close-ups show their items.
  (void)inventory_.pickUp(icon, takenFlag, display::Stage::kWidth / 2, display::Stage::kHeight / 2);
}

void LevelContentHost::removeItem(int icon) { (void)inventory_.removeAll(icon); }

void LevelContentHost::openMissionsPanel() {
  if (services_.openMissionsPanel) services_.openMissionsPanel();
}

void LevelContentHost::puzzleSolved(std::string_view solvedFlag) {
  // Hooks are by number: a lettered flag of the level's own (6a) has none.
  const std::optional<int> puzzle = clips::numberAfter(solvedFlag, "puzzlesolved");
  if (!services_.puzzleSolved || !puzzle) return;
  // Deferred, so that no hook runs inside a clip's step or its teardown.
  // The timers are the level's: they go with it.
  std::erase_if(solvedHooks_, [](const time::TimerHandle& timer) { return !timer.pending(); });
  solvedHooks_.push_back(
      scheduler_.after(0, [run = services_.puzzleSolved, number = *puzzle] { run(number); }));
}

void LevelContentHost::showScene(std::string_view label) {
  if (services_.showScene) services_.showScene(label);
}

void LevelContentHost::leaveLevel() {
  if (services_.leaveLevel) services_.leaveLevel();
}

}  // namespace pelverine::framework::content
