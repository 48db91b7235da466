/*
 * Turns the store's mission flags into the panel's look and, on closing, writes the matching
 * `_show` flags, which missionAwaitsAcknowledgement compares with the done flags.
 */
#include "framework/shared_ui/missions_rules.h"

namespace pelverine::framework::shared_ui {
namespace {
constexpr int kFullPercent = 100;
constexpr int kStatusFirst = 1;
constexpr int kStatusSecond = 2;
}  // namespace

MissionsLook missionsLook(const Data& data) {
  MissionsLook look;
  look.firstDone = data.mission("task1");
  look.secondDone = data.mission("task2");
  if (look.firstDone) look.status = kStatusFirst;
  // Comes after the first mission's check so that it wins: with both done the status ends at 2,
  // not 1.
  if (look.secondDone) look.status = kStatusSecond;
  look.barFull = look.firstDone && look.secondDone;
  return look;
}

CloseOutcome closeMissions(Data& data) {
  if (!data.mission("task_show")) data.setMission("task_show", true);
  if (data.mission("task2")) data.setMission("task2_show", true);
  if (data.mission("task1")) data.setMission("task1_show", true);
  // Tested after the flags are written, so both outcomes keep the acknowledgements: with only
  // task1 done, task1_show is set and play goes on.
  if (!(data.mission("task1") && data.mission("task2"))) return CloseOutcome::KeepPlaying;
  data.setSaveCheck(false);
  data.setPcount(kFullPercent);
  return CloseOutcome::LevelEnds;
}

bool missionAwaitsAcknowledgement(const Data& data) {
  return (data.mission("task1") && !data.mission("task1_show")) ||
         (data.mission("task2") && !data.mission("task2_show"));
}

}  // namespace pelverine::framework::shared_ui
