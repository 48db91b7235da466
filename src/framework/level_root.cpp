#include "framework/level_root.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <string>
#include <variant>

#include "platform/display/stage.h"

#include "framework/clips/params.h"
#include "framework/rules/runner.h"

namespace pelverine::framework {

namespace {
// The stage outlives a level and may meet the next one before this one is
// gone, so each level's handler has a key of its own.
std::string leaveHandlerKey(const void* level) {
  return "level-hints-" + std::to_string(reinterpret_cast<std::uintptr_t>(level));
}
}  // namespace

std::unique_ptr<LevelRoot> LevelRoot::create(const LevelSources& sources,
                                             display::ClipLibrary& library,
                                             time::Scheduler& scheduler, display::Tweener& tweener,
                                             storage::Map record, LevelHostServices host,
                                             std::vector<std::string>& errors) {
  std::unique_ptr<LevelRoot> level(new LevelRoot());
  auto profile = readProfile(sources.profile.text, sources.profile.file);
  auto loaded = rules::loadRules(sources.rules);
  for (const auto& error : profile.errors) errors.push_back(error.text());
  for (const auto& error : loaded.errors) errors.push_back(error.text());
  if (!errors.empty()) return nullptr;
  level->profile_ = std::move(profile.profile);
  level->rules_ = std::move(loaded.rules);
  if (host.audio != nullptr && host.clock != nullptr) {
    level->sound_ = std::make_unique<level_sound::LevelSound>(*host.audio, *host.clock, host.music);
    host.playSound = [sound = level->sound_.get()](std::string_view name) {
      sound->playEffect(name);
    };
  }

  level->data_ = std::make_unique<Data>(level->profile_.data);
  const bool holdsGame = level->data_->holdsGame(record);
  level->data_->useRecord(std::move(record));
  if (holdsGame) level->data_->restore();

  // The controller clip exists only after the inventory, which needs the
  // lock; the lock's listener reaches the clip through the root.
  LevelRoot* root = level.get();
  level->inputLock_ = std::make_unique<clips::InputLock>([root](bool locked) {
    if (root->gameMc_) root->gameMc_->clip().setInputEnabled(!locked);
  });
  level->inventory_ = std::make_unique<Inventory>(*level->data_, scheduler, *level->inputLock_,
                                                  level->profile_.inventory);

  level->attachContent(sources, library, tweener, scheduler, host);
  if (!level->attachProgress(sources, host, errors)) return nullptr;

  ControllerServices services;
  services.scheduler = &scheduler;
  services.playSound = host.playSound;
  services.refreshProgress = [root] { root->progress_->refresh(); };
  services.setInputLocked = [root](bool locked) {
    if (locked && !root->ruleLock_) {
      root->ruleLock_ = std::make_unique<clips::InputLock::Hold>(root->inputLock_->hold());
    } else if (!locked) {
      root->ruleLock_.reset();
    }
  };
  level->gameMc_ = std::make_unique<LevelController>(level->profile_, level->rules_, library,
                                                     *level->data_, *level->inventory_, services);
  level->inventoryView_ = std::make_unique<InventoryView>(*level->inventory_, *level->gameMc_,
                                                          level->rules_, library, tweener);
  level->gameMc_->setRefreshAfterPickUpFlag(level->progress_->switches().afterFlag);
  if (!level->rules_.pickups.empty()) {
    level->pickupLandings_ = level->inventory_->subscribe([root](const InventoryEvent& event) {
      const auto* landed = std::get_if<ItemLanded>(&event);
      if (landed == nullptr) return;
      if (const std::optional<int> object = clips::numberAfter(landed->flag, "obj_taken")) {
        rules::RuleRunner(root->rules_, *root->gameMc_).pickup(*object, "landing");
      }
    });
  }
  const MissionOne& missionOne = level->profile_.missionOne;
  if (missionOne.atLanding) {
    level->missionOnLanding_ = level->inventory_->subscribe([root](const InventoryEvent& event) {
      // Every landing, of any item, completes a mission 1 whose flag is set.
      Data& data = *root->data_;
      if (std::holds_alternative<ItemLanded>(event) && !data.mission("task1") &&
          data.flag(root->profile_.missionOne.flag)) {
        data.setMission("task1", true);
        root->gameMc_->openMissions();
      }
    });
  }
  return level;
}

void LevelRoot::attachContent(const LevelSources& sources, display::ClipLibrary& library,
                              display::Tweener& tweener, time::Scheduler& scheduler,
                              const LevelHostServices& host) {
  // A fault in clip data costs that clip its behaviour, never the level: it
  // is logged for the developer and play goes on.
  LevelRoot* root = this;
  content::LevelContentServices services;
  services.playSound = host.playSound;
  services.showScene = [root](std::string_view label) { root->gameMc_->show(label); };
  services.hideHintMarkers = [root] { root->gameMc_->hideHintMarkers(); };
  services.openMissionsPanel = [root] { root->gameMc_->openMissions(); };
  services.puzzleSolved = [root](int puzzle) {
    rules::RuleRunner(root->rules_, *root->gameMc_).puzzleSolved(puzzle);
  };
  services.glitterOn = [root] { return root->glitterOn_; };
  services.leaveLevel = host.leaveLevel;
  services.text = host.text;
  std::vector<std::string> faults;
  content_ = std::make_unique<content::LevelContent>(
      library,
      std::make_unique<content::LevelContentHost>(*data_, *inventory_, *inputLock_, scheduler,
                                                  tweener, std::move(services)),
      sources.puzzles, faults);
  if (!sources.clipPack.empty()) {
    for (std::string& fault : content_->checkPack(sources.clipPack)) {
      faults.push_back(std::move(fault));
    }
  }
  for (const std::string& fault : faults) spdlog::error("{}", fault);
}

bool LevelRoot::attachProgress(const LevelSources& sources, const LevelHostServices& host,
                               std::vector<std::string>& errors) {
  progress::MilestoneTable table;
  if (sources.progress) {
    rules::NameSet named;
    for (const auto& [name, condition] : rules_.conditions) named.insert(name);
    auto read = progress::readMilestoneTable(*sources.progress, named, *data_);
    for (const auto& error : read.errors) errors.push_back(error.text());
    if (!read.errors.empty()) return false;
    table = std::move(read.table);
  }
  LevelRoot* root = this;
  progress::ProgressServices services;
  services.holds = [root](const rules::Condition& condition) {
    return root->gameMc_ && rules::RuleRunner(root->rules_, *root->gameMc_).holds(condition);
  };
  services.databaseRequest = host.databaseRequest;
  progress_ = std::make_unique<progress::LevelProgress>(std::move(table), *data_, profile_.number,
                                                        std::move(services));
  if (progress_->switches().onLandAndUse) {
    progressOnInventory_ = inventory_->subscribe([root](const InventoryEvent& event) {
      // A landing counts its item at once; so does a unit a drop used up,
      // which is the dragged item leaving while its drag is being released.
      const auto* removed = std::get_if<ItemRemoved>(&event);
      if (std::holds_alternative<ItemLanded>(event) ||
          (removed != nullptr && removed->wasDragged)) {
        root->progress_->refresh();
      }
    });
  }
  return true;
}

LevelRoot::~LevelRoot() {
  progressOnInventory_.cancel();
  missionOnLanding_.cancel();
  if (display::Node* stage = leaveWatch_.get()) {
    stage->off(display::EventType::Leave, leaveHandlerKey(this));
  }
  // The strip's view reads the inventory and controller, so it goes first.
  inventoryView_.reset();
  // Holds release into the lock, so they go before it.
  ruleLock_.reset();
  inventory_.reset();
}

std::optional<std::string> LevelRoot::tooltipKey(int icon) const {
  if (icon < 1 || icon > profile_.tooltipMaxIcon) return std::nullopt;
  const auto found = profile_.itemNames.find(icon);
  if (found == profile_.itemNames.end()) return std::nullopt;
  return found->second;
}

void LevelRoot::startPlay() {
  // Attached before any drag's own handler, so the markers go first.
  if (display::Stage* stage = gameMc_->clip().stage();
      stage != nullptr && profile_.switches.leaveHidesHints) {
    leaveWatch_ = stage->ref();
    stage->on(display::EventType::Leave, leaveHandlerKey(this),
              [this](display::Event&) { gameMc_->hideHintMarkers(); });
  }
  inventory_->rebuild();
  inventoryView_->refresh();
  data_->setSaveCheck(true);
  // The level's own start actions, before its first scene is built.
  rules::RuleRunner(rules_, *gameMc_).gameStart();
  gameMc_->show(data_->currentlabel());
  // The bar shows the game's progress, marks rebuilt from its flags, from
  // the first scene on.
  progress_->refresh();
}

}  // namespace pelverine::framework
