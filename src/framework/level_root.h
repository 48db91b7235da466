#pragma once
// A loaded level: its profile, rule tables, state store, inventory and
// controller, made from the level pack's data and handed its saved record.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/clips/input_lock.h"
#include "framework/content/level_content.h"
#include "framework/inventory/inventory.h"
#include "framework/inventory_view/inventory_view.h"
#include "framework/level/level_controller.h"
#include "framework/level/profile.h"
#include "framework/progress/level_progress.h"
#include "framework/rules/level_rules.h"
#include "framework/rules/loader.h"
#include "framework/sound/level_sound.h"
#include "framework/state/data.h"
#include "platform/display/clip_library.h"
#include "platform/storage/value.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework {

// The level's tables as text, with the names faults are reported by.
struct LevelSources {
  rules::RuleSource profile;
  std::vector<rules::RuleSource> rules;
  // The puzzle table (clip symbol -> puzzle); it may be absent.
  std::optional<rules::RuleSource> puzzles;
  // The pack in the clip library whose clips' kinds and params are checked
  // at load; none when empty.
  std::string clipPack;
  // The progress milestones; a level without them always shows 0.
  std::optional<rules::RuleSource> progress;
};

// What the level asks of the shell that hosts it.
struct LevelHostServices {
  std::function<void(std::string_view sound)> playSound;
  // When given, the level's music and effects play here (effects then skip
  // playSound); `music` names the level's looped music.
  sound::Audio* audio = nullptr;
  const time::Clock* clock = nullptr;  // required with `audio`: where the music got to
  std::string music;
  // The level's texts in the player's language, by key (shown by its clips).
  std::function<std::string(std::string_view key)> text;
  // The progress report to the statistics server, after every refresh.
  std::function<void(int level, int percent)> databaseRequest;
  // A home button in the level's art or the HUD leaves the level; the host
  // stores it and shows the shell's menu.
  std::function<void()> leaveLevel;
};

class LevelRoot {
 public:
  // Reads the tables and builds the level around `record`, the level's saved
  // record (empty for a new game). Null with every fault in `errors` when
  // the tables are not sound.
  static std::unique_ptr<LevelRoot> create(const LevelSources& sources,
                                           display::ClipLibrary& library,
                                           time::Scheduler& scheduler, display::Tweener& tweener,
                                           storage::Map record, LevelHostServices host,
                                           std::vector<std::string>& errors);
  ~LevelRoot();

  // The controller's clip, for the host to put on its stage (once).
  std::unique_ptr<display::Clip> takeControllerClip() { return gameMc_->takeClip(); }
  LevelController& gameMc() { return *gameMc_; }
  const LevelProfile& profile() const { return profile_; }
  // Whether the level's pointer input is switched off by any hold.
  bool inputLocked() const { return inputLock_->locked(); }
  Data& data() { return *data_; }
  Inventory& inventory() { return *inventory_; }
  const rules::LevelRules& rules() const { return rules_; }
  InventoryView& inventoryView() { return *inventoryView_; }
  // The text key of the name the tooltip shows for item `icon`: none for an
  // icon past the profile's tooltip bound or without a name.
  std::optional<std::string> tooltipKey(int icon) const;
  // The level's music and effects; null when the host gave no audio.
  level_sound::LevelSound* sound() { return sound_.get(); }
  // Whether hotspot markers sparkle: on until the host hands over the
  // level's own glitter choice. Markers read it when made.
  bool glitterOn() const { return glitterOn_; }
  void setGlitter(bool on) { glitterOn_ = on; }
  progress::LevelProgress& progress() { return *progress_; }
  // The level's puzzles by clip symbol; their hint cards draw from them.
  const puzzles::PuzzlesBySymbol& puzzles() const { return content_->puzzles(); }

  // Starts play where the record left off (a new game: the first room).
  void startPlay();

 private:
  LevelRoot() = default;
  // Gives the scenes' clips their behaviour; before the controller builds them.
  void attachContent(const LevelSources& sources, display::ClipLibrary& library,
                     display::Tweener& tweener, time::Scheduler& scheduler,
                     const LevelHostServices& host);
  // Reads the milestones and refreshes progress where the level's table says.
  bool attachProgress(const LevelSources& sources, const LevelHostServices& host,
                      std::vector<std::string>& errors);

  LevelProfile profile_;
  rules::LevelRules rules_;
  // The sound outlives everything that plays through it.
  std::unique_ptr<level_sound::LevelSound> sound_;
  bool glitterOn_ = true;
  std::unique_ptr<Data> data_;
  std::unique_ptr<clips::InputLock> inputLock_;
  std::unique_ptr<clips::InputLock::Hold> ruleLock_;
  std::unique_ptr<Inventory> inventory_;
  std::unique_ptr<content::LevelContent> content_;  // before the scenes, after them gone
  std::unique_ptr<LevelController> gameMc_;
  std::unique_ptr<InventoryView> inventoryView_;
  std::unique_ptr<progress::LevelProgress> progress_;
  InventoryEvents::Subscription progressOnInventory_;
  InventoryEvents::Subscription missionOnLanding_;
  InventoryEvents::Subscription pickupLandings_;  // runs the level's landing hooks
  display::NodeRef leaveWatch_;                   // the stage whose pointer-leave hides the hints
};

}  // namespace pelverine::framework
