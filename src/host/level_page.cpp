/*
 * Turns a level number into a playable level on the stage and takes it down again. Control runs
 * from the interface's pack to the level's pack to build, which reads the tables from the pack
 * shelf, creates the level and joins it to its menu and HUD through callbacks. Many of those
 * callbacks capture the page and reach level_, flow_ and texts_ through it, so flow_ is dropped
 * before level_. Leaving a level only calls the shell; the record reaches storage through the
 * hosting.
 */
#include "host/level_page.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "framework/hints/level_hints.h"
#include "framework/level/level_files.h"

namespace pelverine::host {
namespace {

// A level's tables inside its pack, under data/.
constexpr const char* kProfileFile = framework::level_files::kProfile;
constexpr auto kRuleFiles = framework::level_files::kRules;
constexpr const char* kPuzzleFile = framework::level_files::kPuzzles;
constexpr const char* kProgressFile = framework::level_files::kProgress;
// Level effects play a little below full volume, under the music.
constexpr float kEffectVolume = 0.4f;
// The shared in-level interface's pack.
constexpr const char* kUiPack = "ui";
constexpr const char* kUiPackFile = "ui.pvpack";

// Level 3 gives "level3", without padding; the same string is the shelf name, the music name and
// the prefix of table names in faults.
std::string packOf(int number) { return "level" + std::to_string(number); }

}  // namespace

LevelPage::LevelPage(LevelPageParts parts) : parts_(std::move(parts)) {
  // With no level open the hosting gets nullopt, not an empty record.
  parts_.hosting.setHeldRecord([this]() -> std::optional<storage::Map> {
    if (!level_) return std::nullopt;
    return level_->data().record();
  });
}

// The hosting is only referenced and may live on, so its callback into this page is cleared before
// the members go.
LevelPage::~LevelPage() {
  parts_.hosting.setHeldRecord(nullptr);
  flow_.reset();
}

// May run with nothing open, and runs twice when open leads to build. flow_ goes first because its
// callbacks dereference level_ unchecked. The packs stay on the shelf, so a rebuild need not open
// them again.
void LevelPage::close() {
  flow_.reset();
  // The level's clip lives on the stage and its scripts reach into the
  // level, so it leaves the stage with it; else every load would add one
  // more level to draw and keep in memory.
  if (level_) level_->gameMc().clip().destroy();
  level_.reset();
}

// A name already on the shelf counts as opened and `file` is not looked at, so a pack put there by
// addLevelPack is used in place of the shipped one.
bool LevelPage::openPack(const std::string& name, const std::string& file) {
  if (parts_.packs.has(name)) return true;
  if (auto added = parts_.packs.addFile(name, parts_.packages / file); !added) {
    spdlog::error("{}", added.error());
    return false;
  }
  return true;
}

bool LevelPage::openUiPack() { return openPack(kUiPack, kUiPackFile); }

void LevelPage::closeOtherLevelPack(const std::string& name) {
  // Levels name their scenes, sprites and sounds alike, so only one level's
  // pack stays open: else one level's pictures and symbols show in another.
  if (!levelPack_.empty() && levelPack_ != name) parts_.packs.remove(levelPack_);
  // Recorded before the new pack is opened, so the name stays set even when that opening fails.
  levelPack_ = name;
}

bool LevelPage::openLevelPack(int number) {
  const std::string name = packOf(number);
  closeOtherLevelPack(name);
  // The file name is padded to at least two digits, unlike the shelf name: level 3 is
  // "level03.pvpack", level 12 "level12.pvpack", level 100 "level100.pvpack".
  return openPack(name, fmt::format("level{:02}.pvpack", number));
}

bool LevelPage::addLevelPack(int number, pack::PackReader reader) {
  const std::string name = packOf(number);
  closeOtherLevelPack(name);
  // closeOtherLevelPack spares a pack of the same name, so the old one is removed here to make
  // room for the new reader. If the add then fails, the old pack does not come back.
  parts_.packs.remove(name);
  if (auto added = parts_.packs.add(name, std::move(reader)); !added) {
    spdlog::error("{}", added.error());
    return false;
  }
  return true;
}

bool LevelPage::open(int number) {
  close();
  return openUiPack() && openLevelPack(number) && build(number);
}

// Expects both packs on the shelf already. The faults are gathered and logged together at the end,
// and builds_, number_ and the stage change only once the level exists.
bool LevelPage::build(int number) {
  close();
  const std::string pack = packOf(number);
  framework::LevelSources sources;
  std::vector<std::string> errors;
  // Notes a missing table and lets the reading go on, so one failed build reports every required
  // table that is absent.
  auto readData = [&](const std::string& file) -> std::optional<std::string> {
    auto text = parts_.packs.readText(pack, "data/" + file);
    if (!text) {
      errors.push_back(text.error());
      return std::nullopt;
    }
    return text.value();
  };
  if (auto profile = readData(kProfileFile)) {
    sources.profile = {pack + "/" + kProfileFile, *profile};
  }
  for (const char* table : kRuleFiles) {
    if (auto text = readData(table)) sources.rules.push_back({pack + "/" + table, *text});
  }
  // Optional tables: a level without puzzles has no puzzle file. Faults name
  // the file as "level1/puzzles.yaml", without the pack's data/.
  auto optionalSource =
      [&](const std::string& entry,
          const std::string& file) -> std::optional<framework::rules::RuleSource> {
    auto text = parts_.packs.readText(pack, entry);
    // The read error is dropped on purpose: absence is normal for these tables and must not stop
    // the build.
    if (!text) return std::nullopt;
    return framework::rules::RuleSource{pack + "/" + file, text.value()};
  };
  sources.puzzles = optionalSource("data/" + std::string(kPuzzleFile), kPuzzleFile);
  sources.progress = optionalSource("data/" + std::string(kProgressFile), kProgressFile);
  sources.clipPack = pack;

  if (errors.empty()) {
    framework::LevelHostServices services;
    services.audio = &parts_.audio;
    services.clock = &parts_.clock;
    // A level's music is named after its pack.
    services.music = pack;
    services.playSound = [&audio = parts_.audio](std::string_view name) {
      audio.play(name, kEffectVolume, sound::kPlayOnce, 0);
    };
    services.databaseRequest = parts_.databaseRequest;
    // Made before the level, because the lookup below dereferences texts_ whenever the level asks
    // for a text.
    texts_ = std::make_unique<framework::shared_ui::UiTexts>(texts(pack));
    services.text = [this](std::string_view key) { return texts_->text(key, ""); };
    services.leaveLevel = [this] { leave(false); };
    level_ = framework::LevelRoot::create(sources, parts_.library, parts_.scheduler, parts_.tweener,
                                          parts_.hosting.enter(number), services, errors);
  }
  // Two failures meet here: a required table was missing, so create never ran and level_ is still
  // null from close(), or create itself gave null.
  if (!level_) {
    for (const auto& error : errors) spdlog::error("{}", error);
    return false;
  }
  ++builds_;
  number_ = number;
  parts_.stage.addChild(level_->takeControllerClip());
  buildFlow(number);
  flow_->openMenu(parts_.hosting.record());
  return true;
}

// Needs level_ and texts_ to be set. The parts hold plain pointers into the level, so the flow
// must not outlive it.
void LevelPage::buildFlow(int number) {
  framework::shared_ui::LevelFlow::Parts flowParts;
  flowParts.controller = &level_->gameMc();
  flowParts.data = &level_->data();
  flowParts.library = &parts_.library;
  flowParts.scheduler = &parts_.scheduler;
  flowParts.tweener = &parts_.tweener;
  flowParts.startPlay = [this] { level_->startPlay(); };
  flowParts.sound = level_->sound();
  flowParts.refreshProgress = [this] { level_->progress().refresh(); };
  flowParts.parkInventory = [this](bool parked) { level_->inventoryView().setParked(parked); };
  framework::shared_ui::FlowSettings settings;
  settings.levelNumber = number;
  const framework::LevelProfile& profile = level_->profile();
  settings.menu.continueNeedsSaveCheck = profile.switches.continueNeedsSaveCheck;
  settings.endCheckAtStart = profile.switches.endCheckAtStart;
  if (profile.missionOne.atStart) settings.missionOneStartFlag = profile.missionOne.flag;
  framework::shared_ui::LevelHostInterface ui;
  ui.coinBalance = parts_.coins;
  ui.musicOn = parts_.musicOn;
  ui.effectsOn = parts_.effectsOn;
  ui.pause = parts_.pause;
  ui.storeRecord = [this](const storage::Map& record) { parts_.hosting.storeData1(record); };
  ui.home = [this] { leave(false); };
  ui.next = [this] { leave(true); };
  ui.levelCompleted = [this](int level) {
    if (parts_.completed) parts_.completed(level);
  };
  ui.completePanel = parts_.completePanel;
  ui.languages = parts_.languages;
  ui.playedAgain = parts_.playedAgain;
  ui.glitter = parts_.glitter;
  ui.walkthrough = parts_.walkthrough;
  ui.rate = parts_.rate;
  ui.helpButtons = parts_.helpButtons;
  ui.hintPrice = parts_.hintPrice;
  ui.openStore = parts_.openStore;
  ui.openStoreAtEnd = parts_.openStoreAtEnd;
  // The report callback is copied with the number at build time, so it needs nothing from the
  // page; an empty one is skipped.
  ui.reportProgress = [report = parts_.databaseRequest, number](int percent) {
    if (report) report(number, percent);
  };
  ui.playSound = [&audio = parts_.audio](std::string_view name) {
    audio.play(name, kEffectVolume, sound::kPlayOnce, 0);
  };
  // The hints live as long as the HUD's button that presses them; the
  // controller only hides their markers while they exist.
  framework::hints::DisplayHintArt art{&parts_.library, &level_->puzzles(), &parts_.tweener};
  // The hints are made before flow_ is assigned, and flow_ is already null while the flow is being
  // destroyed, so both coin callbacks check it.
  art.flyCoin = [this] {
    if (flow_) flow_->flyHintCoin(framework::hints::HintButton::kCoinFlightMs);
  };
  art.landCoin = [this] {
    if (flow_) flow_->landHintCoin();
  };
  auto hints = std::make_shared<framework::hints::LevelHints>(
      level_->rules(), level_->gameMc(), level_->inventoryView(), parts_.scheduler,
      framework::hints::HintSettings{number, profile.switches.navHintFree}, parts_.hints,
      std::move(art));
  // Holds the hints weakly: a strong reference here would keep them alive after the flow is gone,
  // though they are built on references into the level.
  level_->gameMc().setHintHider([weak = std::weak_ptr(hints)] {
    if (auto shown = weak.lock()) shown->hideMarkers();
  });
  hints_ = hints;
  // This capture is the owning reference that keeps the hints alive once buildFlow returns; it
  // moves into the flow with ui, and hints_ merely observes.
  ui.hint = [hints] { hints->press(); };
  flow_ = std::make_unique<framework::shared_ui::LevelFlow>(flowParts, settings, *texts_,
                                                            std::move(ui));
  // Set only after flow_ is assigned, since these callbacks use it without a null check.
  level_->gameMc().setMissionsOpener([this] { flow_->finishAll(); });
  level_->gameMc().setRemovel([this] { flow_->removel(); });
  level_->inventoryView().setPointedItem([this](std::optional<int> icon) {
    flow_->showItemName(icon ? level_->tooltipKey(*icon) : std::nullopt);
  });
  level_->progress().setDisplay([this](int) { flow_->showProgress(); });
}

void LevelPage::store() {
  if (level_) parts_.hosting.storeData1(level_->data().record());
}

void LevelPage::sleep() {
  if (flow_) flow_->removel();
  store();
}

void LevelPage::wake() {
  if (flow_) flow_->resume();
}

void LevelPage::setLanguage(const std::string& language) {
  // Kept even with no level open, so the next build reads its texts in this language.
  language_ = language;
  if (!level_ || !texts_) return;
  // The level's clips read through texts_, which stays the same object.
  *texts_ = texts(packOf(number_));
  if (flow_) flow_->setTexts(*texts_);
}

void LevelPage::setShown(bool shown) {
  if (level_) level_->gameMc().clip().setVisible(shown);
}

bool LevelPage::showGlitter(bool on) {
  if (!level_ || !flow_) return false;
  // The level takes the new state before the flow is told, so whatever the flow shows or rebuilds
  // next finds the switch already changed.
  level_->setGlitter(on);
  return flow_->glitterSwitched();
}

void LevelPage::leave(bool next) {
  if (parts_.left) parts_.left(next);
}

// For "level3" in "english" this reads "data/english.po" from the level's pack and again from the
// interface's. Each read fails on its own, so one missing catalogue does not cost the other.
framework::shared_ui::UiTexts LevelPage::texts(const std::string& levelPack) const {
  // A catalogue that is missing or refused is logged and the English shown instead.
  auto read = [this](const std::string& packName) -> std::optional<i18n::Catalogue> {
    const std::string file = "data/" + language_ + ".po";
    auto text = parts_.packs.readText(packName, file);
    if (!text) {
      spdlog::warn("{}", text.error());
      return std::nullopt;
    }
    auto parsed = i18n::Catalogue::parse(text.value(), packName + "/" + file);
    if (auto* error = std::get_if<i18n::CatalogueError>(&parsed)) {
      spdlog::error("{}", error->text());
      return std::nullopt;
    }
    return std::get<i18n::Catalogue>(std::move(parsed));
  };
  return framework::shared_ui::UiTexts(language_, read(levelPack), read(kUiPack));
}

}  // namespace pelverine::host
