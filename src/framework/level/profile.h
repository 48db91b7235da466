#pragma once
// A level's profile: the per-level values through which the one framework
// serves every level: its scenes, its state store's flags, and the rules that
// shape its rooms. Read from the level's `level.yaml`.

#include <map>
#include <string>
#include <vector>

#include "framework/inventory/inventory_rules.h"
#include "framework/rules/condition.h"
#include "framework/rules/error.h"
#include "framework/state/data.h"

namespace pelverine::framework {

// A room entry rule: when the condition holds, these elements are hidden.
struct HidingRule {
  rules::Condition condition;
  std::vector<std::string> elements;
  int line = 0;
};

struct CloseUpInfo {
  std::string room;  // the parent room, where its back button leads
  std::string clue;  // the flag its first sight sets; empty for none
};

// Objects first..last share one item icon (and so one inventory slot).
struct SharedIconRange {
  int first = 0;
  int last = 0;
  int icon = 0;
};

// Where the framework's steps run one way or another, level by level. The
// defaults are the framework's own behaviour.
struct LevelSwitches {
  // Continue also needs the record's saveCheck.
  bool continueNeedsSaveCheck = true;
  // The start of play goes to the end when both missions are done.
  bool endCheckAtStart = true;
  // A marked hint rule makes the next navigation hint free.
  bool navHintFree = false;
  // The pointer leaving the play area hides the hint markers first, whether
  // or not a drag is going on; without it only a drag is cancelled.
  bool leaveHidesHints = false;
};

// Mission 1 as a flag of the level: once it is set, mission 1 is done when
// a pick-up lands and/or when play starts. Without a flag a clip of the
// level completes the mission.
struct MissionOne {
  std::string flag;
  bool atLanding = false;
  bool atStart = false;
};

struct LevelProfile {
  int number = 0;
  int rooms = 0;     // main1..mainR
  int closeUps = 0;  // zoom1..zoomC
  int inspects = 0;  // iner1..inerI
  int icons = 0;     // item icons 1..icons
  DataLayout data;
  std::map<std::string, CloseUpInfo, std::less<>> closeUpInfo;
  std::map<std::string, std::string, std::less<>> inspectClues;        // view -> clue flag
  std::map<std::string, std::vector<HidingRule>, std::less<>> hiding;  // room -> rules
  std::vector<SharedIconRange> sharedIcons;
  // Item icons whose count shows even for one, inspect views by icon, and the
  // flags on which closing a view uses its item up; iconCount is `icons`.
  InventoryRules inventory;
  int tooltipMaxIcon = 0;  // icons 1..this show their name when pointed at
  // The text key of each item icon's name ("item.clue"), read from the
  // level's texts in the player's language.
  std::map<int, std::string> itemNames;
  LevelSwitches switches;
  MissionOne missionOne;

  // Labels of every step of the level's controller, in step order:
  // step 1 (loading) has none, then "start", "game", the rooms, the
  // close-ups, the inspect views and "end".
  std::vector<std::string> stepLabels() const;
  // The item icon that collectable N gives.
  int iconOfObject(int object) const;
};

struct ProfileResult {
  LevelProfile profile;
  std::vector<rules::RuleError> errors;  // empty when the profile is sound
};

// Reads `level.yaml` text; `file` is quoted in errors.
ProfileResult readProfile(const std::string& text, const std::string& file);

}  // namespace pelverine::framework
