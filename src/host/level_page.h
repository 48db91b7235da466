#pragma once
// The page a level plays on: opens the level's packs, builds the level from
// its tables, puts its menu, HUD and hints on the stage, and stores its record
// through the level hosting whenever the level is left or the game sleeps.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/hints/level_hints.h"
#include "framework/level_root.h"
#include "framework/shared_ui/level_flow.h"
#include "host/level_hosting.h"
#include "platform/content/pack_shelf.h"
#include "platform/display/clip_library.h"
#include "platform/display/stage.h"
#include "platform/display/tweener.h"
#include "platform/sound/audio.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::host {

// What the page draws on and plays through, all owned by the game.
struct LevelPageParts {
  display::Stage& stage;
  display::ClipLibrary& library;
  content::PackShelf& packs;
  time::Scheduler& scheduler;
  display::Tweener& tweener;
  sound::Audio& audio;
  const time::Clock& clock;
  LevelHosting& hosting;
  std::filesystem::path packages;  // the folder of the shipped packs
  // Every way out of the level (the HUD's Home, the complete panel's Home
  // and Next) comes here, and the receiver stores the level on its way out
  // (see store()); `next` for Next.
  std::function<void(bool next)> left;
  // The level reached its end and shows its complete panel.
  std::function<void(int level)> completed;
  // The player's coin balance, for the HUD's counter.
  std::function<std::int32_t()> coins = {};
  // The level's pause button shows the shell's pause popup.
  std::function<void()> pause = {};
  // The HUD's language button: the shell's language list.
  std::function<void()> languages = {};
  // The HUD's coin button and the complete panel's coin tally: the shell's store.
  std::function<void()> openStore = {};
  std::function<void()> openStoreAtEnd = {};
  // The player's music and effects switches, read when the level starts and
  // before each of its shell-side sounds; empty counts as on.
  std::function<bool()> musicOn = {};
  std::function<bool()> effectsOn = {};
  // The complete panel's play again, after the level went back to its menu.
  std::function<void()> playedAgain = {};
  // The complete panel's art, before `completed`, for the shell to wire.
  std::function<void(display::Node& panel)> completePanel = {};
  // The level's progress report (0 to 100) to the statistics server, after
  // each recount and when both missions are done.
  std::function<void(int level, int percent)> databaseRequest = {};
  // The HUD's glitter and walkthrough buttons open the shell's panels, and
  // look as the shell says when the HUD is built.
  std::function<void()> glitter = {};
  std::function<void()> walkthrough = {};
  // The level's start menu's rate button: the shell's rating.
  std::function<void()> rate = {};
  std::function<framework::shared_ui::HelpButtons()> helpButtons = {};
  // The shell's paid hints: which the player owns and the charge for a new
  // one; with either member empty the hint button gives nothing.
  framework::hints::HintPayment hints = {};
  // What a hint costs now, for the HUD's price tag.
  std::function<int()> hintPrice = {};
};

class LevelPage {
 public:
  explicit LevelPage(LevelPageParts parts);
  ~LevelPage();
  LevelPage(const LevelPage&) = delete;
  LevelPage& operator=(const LevelPage&) = delete;

  // Opens level `number` in place of any open one and shows its menu. False
  // when its packs or tables are missing or bad; the faults are logged with
  // file and line, and nothing of the level stays on the stage.
  bool open(int number);
  // The steps of open(), for a page that shows how far it got between them:
  // the interface's pack, the level's pack, then the level built from its
  // tables in place of any open one, with its menu shown.
  bool openUiPack();
  bool openLevelPack(int number);
  // The level's pack from a download already checked, in place of the one
  // opened before under the same level.
  bool addLevelPack(int number, pack::PackReader reader);
  bool build(int number);
  // Takes the open level and its menu, HUD and panels off the stage.
  void close();

  // Stores the open level's working record (leaving it, going to the
  // background, quitting). Nothing when no level is open.
  void store();
  // Going to the background: the level parks its sound and buttons, then its
  // record is stored.
  void sleep();
  // Back in front: the level's sound and buttons come back.
  void wake();
  // The language key the level's texts are read in ("english" until the
  // shell hands one over). An open level takes it at once: every text it
  // shows from then on, its missions and item names among them, is in it.
  void setLanguage(const std::string& language);
  // Hides the open level's scene, HUD and all, under a shell panel, or shows it.
  void setShown(bool shown);
  // The glitter switch changed: the level's markers and its HUD button show
  // it; true when the level stood in a room, which it builds again.
  bool showGlitter(bool on);

  // How many levels this page has built: a new number is a new level
  // object, even where the old one's memory is reused.
  std::uint64_t builds() const { return builds_; }
  // The level being played, or null.
  framework::LevelRoot* level() { return level_.get(); }
  // The level's menu, HUD and panels, or null.
  framework::shared_ui::LevelFlow* flow() { return flow_.get(); }
  // The open level's hints, or null.
  framework::hints::LevelHints* hints() { return hints_.lock().get(); }

 private:
  // Every way out of the level: hands over to the shell, which stores it.
  void leave(bool next);
  bool openPack(const std::string& name, const std::string& file);
  void closeOtherLevelPack(const std::string& name);
  framework::shared_ui::UiTexts texts(const std::string& levelPack) const;
  void buildFlow(int number);

  LevelPageParts parts_;
  std::string language_ = "english";
  int number_ = 0;         // the open level's number
  std::string levelPack_;  // the level pack opened last, the only one kept open
  // The open level's texts and the interface's, in the player's language.
  std::unique_ptr<framework::shared_ui::UiTexts> texts_;
  std::unique_ptr<framework::LevelRoot> level_;
  // The level's menu, HUD and panels; it reaches into the level, so it goes first.
  std::unique_ptr<framework::shared_ui::LevelFlow> flow_;
  // Owned by the HUD's hint button inside the flow; read only while it lives.
  std::weak_ptr<framework::hints::LevelHints> hints_;
  std::uint64_t builds_ = 0;
};

}  // namespace pelverine::host
