/*
 * Takes a level from its menu through set-up and play to the complete panel. The constructor hangs
 * scripts on three steps of the controller's clip, so showing a step is what runs `menuFrame`,
 * `setupFrame` or `endFrame`. Menu, HUD and panels are children of that same clip, held here only
 * through node references and dropped before they are built again. Set-up builds the HUD and
 * schedules `startfun`, which starts play, and closing the missions panel can lead on to the end
 * step. The level's data is shared by all these stages, and the host is told of results through
 * callbacks that may be empty.
 */
#include "framework/shared_ui/level_flow.h"

#include <array>
#include <utility>

#include "framework/shared_ui/hud_view.h"
#include "framework/shared_ui/missions_rules.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"

namespace pelverine::framework::shared_ui {
namespace {

constexpr std::string_view kMenuLabel = "start";
constexpr std::string_view kSetupLabel = "game";
constexpr std::string_view kEndLabel = "end";
// The how-to-play step; like the menu and set-up it is not play.
constexpr std::string_view kRulesLabel = "inst";
constexpr std::string_view kRoomPrefix = "main";
// The level's own start-screen art, drawn under the menu's buttons.
constexpr const char* kTitleSymbol = "start";
constexpr const char* kMenuSymbol = "ui_menu";
constexpr const char* kMissionsSymbol = "ui_missions";
constexpr const char* kCompleteSymbol = "ui_complete";
constexpr std::string_view kButtonSound = "but1";
// The shell's click, played for the language button whatever the HUD's
// effects toggle shows.
constexpr std::string_view kShellClickSound = "ClickSnd1";
constexpr std::string_view kCloseSound = "close";
// The set-up step starts play a moment later and fills the coins after the
// HUD has settled, as the shell may change the balance in between.
constexpr std::int64_t kStartDelayMs = 1;
constexpr std::int64_t kCoinDelayMs = 50;
constexpr int kFullPercent = 100;
constexpr pelverine::render::Color kVeil{0.02f, 0.02f, 0.05f, 0.62f};

constexpr TextBox kTitleBox{560, 264, 800, 132};
constexpr TextBox kPlayBox{720, 712, 480, 116};
constexpr TextBox kContinueBox{750, 888, 420, 96};
constexpr TextBox kMissionsTitleBox{640, 230, 640, 96};
constexpr TextBox kMissionOneBox{700, 396, 640, 100};
constexpr TextBox kMissionTwoBox{700, 576, 640, 100};
constexpr TextBox kCompleteTitleBox{620, 306, 680, 112};
constexpr TextBox kCompleteLevelBox{620, 440, 680, 100};
constexpr TextBox kCompleteCoinBox{920, 628, 200, 68};
constexpr double kTitleSize = 52;
constexpr double kButtonSize = 40;
constexpr double kPanelTitleSize = 44;
constexpr double kMissionSize = 28;

// A null node is passed over, so art that lacks a button still gives a working panel. An empty
// action leaves a button that takes the tap and does nothing.
void wire(display::Node* node, display::EventType type, std::function<void()> action) {
  if (node == nullptr) return;
  node->setHandCursor(true);
  node->on(type, "ui", [action = std::move(action)](display::Event&) {
    if (action) action();
  });
}

// A dark veil over the whole stage that also takes every tap, so the scene
// under a panel cannot be played through it.
std::unique_ptr<display::Node> veil(const std::string& name) {
  auto shade = std::make_unique<display::Shape>(
      render::Rect{0, 0, display::Stage::kWidth, display::Stage::kHeight}, kVeil);
  shade->setName(name);
  return shade;
}

// Only the first mark is replaced, and a text without one comes back unchanged: "Level {n}" with 7
// gives "Level 7".
std::string withNumber(std::string text, int number) {
  const std::string mark = "{n}";
  if (auto at = text.find(mark); at != std::string::npos) {
    text.replace(at, mark.size(), std::to_string(number));
  }
  return text;
}

}  // namespace

// The step scripts and many callbacks capture `this`, so the flow must stay at one address for as
// long as they are set. The controller is used without a check and must not be null, while a null
// sound simply leaves `controls_` empty.
LevelFlow::LevelFlow(Parts parts, FlowSettings settings, UiTexts texts, LevelHostInterface host)
    : parts_(std::move(parts)),
      settings_(std::move(settings)),
      texts_(std::move(texts)),
      host_(std::move(host)) {
  display::Clip& clip = parts_.controller->clip();
  clip.setStepScript(kMenuLabel, [this](display::Clip&) { menuFrame(); });
  clip.setStepScript(kSetupLabel, [this](display::Clip&) { setupFrame(); });
  clip.setStepScript(kEndLabel, [this](display::Clip&) { endFrame(); });
  if (parts_.sound != nullptr) {
    level_sound::PlayControls::Parts controls;
    controls.sound = parts_.sound;
    // The controls get the host's own pause, while the HUD's pause button is routed to the
    // controls in `setupFrame`. A tap thus passes through them before the host's pause can be
    // shown.
    controls.showPause = host_.pause;
    controls.settings = {host_.musicOn, host_.effectsOn};
    controls.showMusic = [](display::Node& hud, bool on) { HudView::showMusic(hud, on); };
    controls.showEffects = [](display::Node& hud, bool on) { HudView::showEffects(hud, on); };
    controls_ = std::make_unique<level_sound::PlayControls>(std::move(controls));
  }
}

LevelFlow::~LevelFlow() {
  // The scripts capture this flow; the controller may outlive it.
  display::Clip& clip = parts_.controller->clip();
  clip.setStepScript(kMenuLabel, {});
  clip.setStepScript(kSetupLabel, {});
  clip.setStepScript(kEndLabel, {});
}

display::Node& LevelFlow::overlay() { return parts_.controller->clip(); }

// Works on an empty reference too, so callers can drop a panel without knowing whether it is up.
void LevelFlow::dropNode(display::NodeRef& node) {
  if (display::Node* shown = node.get()) shown->destroy();
  node = display::NodeRef();
}

// With controls present they alone take the effect. Otherwise `effectsOn_` decides, which follows
// the HUD's toggle and is read from the host when play starts.
void LevelFlow::sound(std::string_view name) const {
  if (controls_) {
    controls_->playEffect(name);
    return;
  }
  if (effectsOn_ && host_.playSound) host_.playSound(name);
}

void LevelFlow::openMenu(storage::Map hostRecord) {
  // The record must be in place before the step is shown, because the menu step's script reads it.
  hostRecord_ = std::move(hostRecord);
  parts_.controller->show(kMenuLabel);
}

// The menu can be reached from the complete panel as well as at the beginning, so every overlay is
// dropped first, including an earlier menu.
void LevelFlow::menuFrame() {
  dropNode(complete_);
  dropNode(missions_);
  dropNode(hud_);
  dropNode(menu_);
  if (controls_) controls_->menuShown();
  // This step settles the data for the menu and answers whether there is a game to continue; the
  // answer is kept for the Continue button below.
  continueOffered_ = enterMenu(*parts_.data, hostRecord_, settings_.menu);

  auto menu = std::make_unique<display::Node>("menu");
  if (auto title = parts_.library->create(kTitleSymbol)) {
    title->stop();
    addText(*title, texts_.text("level.title", "Level " + std::to_string(settings_.levelNumber)),
            kTitleBox, Ink::OnParchment, kTitleSize, texts_.language());
    menu->addChild(std::move(title));
  }
  if (auto buttons = parts_.library->create(kMenuSymbol)) {
    buttons->stop();
    display::Node* playButton = buttons->child("play_btn");
    display::Node* continueButton = buttons->child("continue_btn");
    addText(*buttons, texts_.text("menu.play", "Play"), kPlayBox, Ink::OnWood, kButtonSize,
            texts_.language());
    auto& continueText = addText(*buttons, texts_.text("menu.continue", "Continue"), kContinueBox,
                                 Ink::OnWood, kButtonSize, texts_.language());
    wire(playButton, display::EventType::Click, [this] { play(); });
    wire(continueButton, display::EventType::Click, [this] { continueGame(); });
    wire(buttons->child("ratebtn"), display::EventType::Click, [this] {
      if (host_.rate) host_.rate();
    });
    // The caption is a separate child of the art, not of the button, so both have to be hidden or
    // the word would stay without its button.
    if (continueButton != nullptr) continueButton->setVisible(continueOffered_);
    continueText.setVisible(continueOffered_);
    menu->addChild(std::move(buttons));
  }
  // Ownership goes to the overlay. The flow keeps only a reference, which is what lets `dropNode`
  // remove the menu later.
  menu_ = overlay().addChild(std::move(menu)).ref();
}

void LevelFlow::play() {
  sound(kButtonSound);
  // A record comes back only when there is something to store, and it is stored before set-up
  // begins.
  if (auto fresh = playNewGame(*parts_.data); fresh && host_.storeRecord) host_.storeRecord(*fresh);
  parts_.controller->show(kSetupLabel);
}

// Takes the same road as `play` but without starting a new game, so the data stays as `enterMenu`
// left it.
void LevelFlow::continueGame() {
  sound(kButtonSound);
  parts_.controller->show(kSetupLabel);
}

void LevelFlow::setupFrame() {
  // Set-up starts with no hint showing; a glitter switch in a room runs it again.
  parts_.controller->hideHintMarkers();
  dropNode(menu_);
  dropNode(missions_);
  dropNode(hud_);
  HudView::Actions actions;
  // The missions button opens the same panel that `startfun` may open by itself.
  actions.openMissions = [this] { finishAll(); };
  actions.musicToggled = [this](bool on) {
    if (controls_) {
      controls_->musicClicked(on);
      // The HUD has already flipped its toggle when this runs. The sound's real mute state then
      // replaces the requested value, so the field and the host both learn what is in force. The
      // effects toggle below works the same way.
      on = !parts_.sound->musicMuted();
    }
    musicOn_ = on;
    if (host_.musicToggled) host_.musicToggled(on);
  };
  actions.effectsToggled = [this](bool on) {
    if (controls_) {
      controls_->effectsClicked(on);
      on = !parts_.sound->effectsMuted();
    }
    effectsOn_ = on;
    if (host_.effectsToggled) host_.effectsToggled(on);
  };
  actions.languageClicked = [this] { openLanguages(); };
  // A copy, so that only the HUD's pause is rerouted and `host_` keeps the original. The copy may
  // end with this call, since the buttons hold their own copies of the callbacks.
  LevelHostInterface hudHost = host_;
  if (controls_) hudHost.pause = [this] { controls_->pauseClicked(); };
  if (auto hud = HudView::build(*parts_.library, texts_, settings_.levelNumber, hudHost, actions)) {
    hud_ = overlay().addChild(std::move(hud)).ref();
  }
  // Until this timer fires the counter shows the "0" that the HUD was built with.
  coinTimer_ = parts_.scheduler->after(kCoinDelayMs, [this] { updateCoins(); });
  startTimer_ = parts_.scheduler->after(kStartDelayMs, [this] { startfun(); });
  // The gauge is drawn from the data's `pcount`, so the refresh has to come first for its result
  // to show.
  if (parts_.refreshProgress) parts_.refreshProgress();
  showProgress();
}

// Runs after every set-up, also when `glitterSwitched` repeats it during a game, so each step here
// must bear repeating. `startPlay` is called without a check and must be set. Saving is switched
// on here and off again in `endFrame`.
void LevelFlow::startfun() {
  Data& data = *parts_.data;
  parts_.startPlay();
  if (parts_.parkInventory) parts_.parkInventory(false);
  data.setSaveCheck(true);
  // Without a host setting both kinds of sound count as on.
  musicOn_ = host_.musicOn ? host_.musicOn() : true;
  effectsOn_ = host_.effectsOn ? host_.effectsOn() : true;
  if (display::Node* hud = hud_.get()) {
    HudView::showMusic(*hud, musicOn_);
    HudView::showEffects(*hud, effectsOn_);
  }
  if (controls_) {
    // The controls may settle on other values than the host's settings, so the fields are read
    // back from the sound once they have started.
    controls_->startPlay(hud_.get());
    musicOn_ = !parts_.sound->musicMuted();
    effectsOn_ = !parts_.sound->effectsMuted();
  }
  // An empty flag name switches this check off. Otherwise a set flag completes the first mission
  // here, once: on the next set-up `task1` is already true and the block is skipped.
  const bool startCheck =
      !settings_.missionOneStartFlag.empty() && data.flag(settings_.missionOneStartFlag);
  bool opened = false;
  if (!data.mission("task1") && startCheck) {
    data.setMission("task1", true);
    finishAll();
    opened = true;
  }
  // `opened` keeps the panel from being dropped and built a second time in the same start.
  if (!opened && missionAwaitsAcknowledgement(data)) finishAll();
  showProgress();
  // With both missions done and the setting on, play goes straight to the end step, and `endFrame`
  // removes any missions panel opened just above.
  if (settings_.endCheckAtStart && data.mission("task1") && data.mission("task2")) {
    parts_.controller->show(kEndLabel);
  }
}

// Shows the missions panel with ticks and seal taken from the data at this moment. An earlier
// panel is dropped first, so there is never more than one; the panel does not follow later changes
// until it is opened again.
void LevelFlow::finishAll() {
  dropNode(missions_);
  const MissionsLook look = missionsLook(*parts_.data);
  auto panel = std::make_unique<display::Node>("taskcompl");
  panel->addChild(veil("veil"));
  if (auto art = parts_.library->create(kMissionsSymbol)) {
    art->stop();
    if (auto* tick = dynamic_cast<display::Clip*>(art->child("tick1"))) {
      tick->gotoAndStop(look.firstDone ? "done" : "open");
    }
    if (auto* tick = dynamic_cast<display::Clip*>(art->child("tick2"))) {
      tick->gotoAndStop(look.secondDone ? "done" : "open");
    }
    if (auto* seal = dynamic_cast<display::Clip*>(art->child("Tbtn"))) {
      static constexpr std::array<const char*, 3> kSeals{"none", "one", "two"};
      // The status serves as an index from 0 to 2, so 1 shows the "one" seal. A fourth status
      // would make `at` throw, and needs a label in the array and a step in the art.
      seal->gotoAndStop(kSeals.at(static_cast<std::size_t>(look.status)));
    }
    const std::string& language = texts_.language();
    addText(*art, texts_.text("missions.title", "Missions"), kMissionsTitleBox, Ink::OnParchment,
            kPanelTitleSize, language);
    addText(*art, texts_.text("mission.1", "Open the gate of bones beneath the crypt."),
            kMissionOneBox, Ink::OnParchment, kMissionSize, language)
        .setName("txt");
    addText(*art, texts_.text("mission.2", "Make the wand and set the waiting spirit free."),
            kMissionTwoBox, Ink::OnParchment, kMissionSize, language)
        .setName("txt1");
    wire(art->child("btclose"), display::EventType::Press, [this] { closeMissions(); });
    panel->addChild(std::move(art));
  }
  missions_ = overlay().addChild(std::move(panel)).ref();
  // The gauge is filled directly here, whatever `pcount` says; the next `showProgress` draws the
  // count again.
  if (look.barFull) {
    if (display::Node* hud = hud_.get()) HudView::showProgress(*hud, kFullPercent);
  }
}

void LevelFlow::closeMissions() {
  sound(kCloseSound);
  parts_.controller->hideHintMarkers();
  dropNode(missions_);
  // The qualifier is needed: inside this method the bare name would find the method itself and
  // hide the free function. That function updates the mission state and decides whether the level
  // is over; any other outcome returns to play.
  if (shared_ui::closeMissions(*parts_.data) != CloseOutcome::LevelEnds) return;
  // Both missions done is the whole level, whatever the milestones counted.
  if (host_.reportProgress) host_.reportProgress(kFullPercent);
  parts_.controller->show(kEndLabel);
}

void LevelFlow::openLanguages() {
  // The click is played after the host has been called, with the effects setting as it stands at
  // that moment.
  if (host_.languages) host_.languages();
  if (parts_.sound != nullptr) {
    parts_.sound->playShellSound(kShellClickSound, host_.effectsOn ? host_.effectsOn() : true);
  }
}

void LevelFlow::updateCoins() {
  const int coins = host_.coinBalance ? host_.coinBalance() : 0;
  // At the end the complete panel's counter shows the balance, else the HUD's.
  if (auto* counter = dynamic_cast<display::TextField*>(completeCoins_.get())) {
    counter->setText(std::to_string(coins));
    return;
  }
  if (display::Node* hud = hud_.get()) HudView::showCoins(*hud, coins);
}

void LevelFlow::flyHintCoin(std::int64_t ms) {
  // An earlier flight is ended first, so that the resting place below is read from a coin at home.
  // Read in mid-flight, it would leave the coin stranded there afterwards.
  landHintCoin();
  display::Node* hud = hud_.get();
  if (hud == nullptr || parts_.tweener == nullptr) return;
  display::Node* coin = hud->child(HudView::kHintCoin);
  display::Node* tag = hud->child(HudView::kHintTag);
  if (coin == nullptr || tag == nullptr) return;
  hintCoinRest_ = {coin->x(), coin->y()};
  // Centre onto centre: both boxes are in stage units, as the positions are.
  const render::Rect from = coin->stageBounds();
  const render::Rect to = tag->stageBounds();
  display::TweenTargets targets;
  // The coin moves by the distance between the two centres, so its own origin does not matter. A
  // coin at x 90 whose box spans 90 to 110 has its centre at 100; a tag centred on 430 gives a
  // target of 90 + 430 - 100 = 420, and the box then spans 420 to 440.
  targets.x = coin->x() + (to.x + to.width / 2) - (from.x + from.width / 2);
  targets.y = coin->y() + (to.y + to.height / 2) - (from.y + from.height / 2);
  coin->setVisible(true);
  hintCoinOut_ = true;
  hintCoinFlight_ = parts_.tweener->to(*coin, targets, ms);
}

// Ends the flight and puts the coin back, hidden, where it started. The tween has no end handler
// here, so the coin stays visible at the tag until this is called. Calling it with no coin out
// does nothing, and without a HUD only the flight and the flag are cleared.
void LevelFlow::landHintCoin() {
  if (!hintCoinOut_) return;
  hintCoinOut_ = false;
  hintCoinFlight_.cancel();
  if (display::Node* hud = hud_.get()) {
    if (display::Node* coin = hud->child(HudView::kHintCoin)) {
      coin->setPosition(hintCoinRest_.first, hintCoinRest_.second);
      coin->setVisible(false);
    }
  }
}

void LevelFlow::showProgress() {
  if (display::Node* hud = hud_.get()) HudView::showProgress(*hud, parts_.data->pcount());
}

// Saving and sound are stopped before anything is built. The HUD is left in place under the veil,
// which is why `updateCoins` has to choose between two counters.
void LevelFlow::endFrame() {
  Data& data = *parts_.data;
  data.setSaveCheck(false);
  if (controls_) controls_->stopAll();
  dropNode(missions_);
  dropNode(complete_);
  auto panel = std::make_unique<display::Node>("congUI1");
  panel->addChild(veil("veil"));
  display::Node* completeArt = nullptr;
  if (auto art = parts_.library->create(kCompleteSymbol)) {
    art->stop();
    const std::string& language = texts_.language();
    addText(*art, texts_.text("complete.title", "Level complete"), kCompleteTitleBox,
            Ink::OnParchment, kTitleSize, language);
    addText(*art, withNumber(texts_.text("complete.level", "Level {n}"), settings_.levelNumber),
            kCompleteLevelBox, Ink::OnParchment, kPanelTitleSize, language)
        .setName("leveltxt");
    auto& coins = addText(*art, std::to_string(host_.coinBalance ? host_.coinBalance() : 0),
                          kCompleteCoinBox, Ink::OnWood, kPanelTitleSize, language);
    coins.setName("txtCoins");
    completeCoins_ = coins.ref();
    wire(art->child("CongHome"), display::EventType::Press, [this] {
      if (host_.home) host_.home();
    });
    wire(art->child("mcNext1"), display::EventType::Press, [this] {
      if (host_.next) host_.next();
    });
    wire(art->child("playagnbtn2"), display::EventType::Press, [this] { playAgain(); });
    wire(art->child("earnbtn1"), display::EventType::Press, [this] {
      if (host_.openStoreAtEnd) host_.openStoreAtEnd();
    });
    // The bare pointer stays good after the move, as the art itself does not move, only its
    // ownership. It is used just below, once the panel is on the stage.
    completeArt = art.get();
    panel->addChild(std::move(art));
  }
  complete_ = overlay().addChild(std::move(panel)).ref();
  if (completeArt != nullptr && host_.completePanel) host_.completePanel(*completeArt);
  // The host hears of the completed level before the data is emptied and the blank record is
  // stored.
  if (host_.levelCompleted) host_.levelCompleted(settings_.levelNumber);
  // The finished game is gone: a new empty record replaces it and is stored.
  data.resets();
  data.useRecord(storage::Map{});
  if (host_.storeRecord) host_.storeRecord(data.record());
}

// The blank record goes to the data, to the host's store and to the menu, so no trace of the
// finished game can offer itself for continuing. The menu step drops the complete panel, and the
// host is told last.
void LevelFlow::playAgain() {
  parts_.data->useRecord(storage::Map{});
  if (host_.storeRecord) host_.storeRecord(parts_.data->record());
  openMenu(storage::Map{});
  if (host_.playedAgain) host_.playedAgain();
}

// Play is whatever is not one of the four named steps, so a room such as "main2" and any close-up
// count alike. A new step that is not play has to be added here.
bool LevelFlow::inPlay() const {
  const std::string label = parts_.controller->clip().currentLabel();
  return label != kMenuLabel && label != kSetupLabel && label != kEndLabel && label != kRulesLabel;
}

// The counterpart of `resume`: it parks the inventory and takes down the item name, which `resume`
// does not bring back. Outside play both do nothing, so the menu and the complete panel are not
// disturbed.
void LevelFlow::removel() {
  if (!inPlay()) return;
  if (controls_) controls_->removel();
  if (parts_.parkInventory) parts_.parkInventory(true);
  showItemName(std::nullopt);
}

void LevelFlow::resume() {
  if (!inPlay()) return;
  if (controls_) controls_->resume();
  if (parts_.parkInventory) parts_.parkInventory(false);
}

void LevelFlow::sounseting() {
  if (controls_) controls_->sounseting();
}

void LevelFlow::showItemName(const std::optional<std::string>& key) {
  display::Node* hud = hud_.get();
  if (hud == nullptr) return;
  std::optional<std::string> name;
  // The key doubles as the fallback text, so an item without a translation shows its key. Without
  // a key the name stays empty, which hides the tooltip.
  if (key) name = texts_.text(*key, *key);
  HudView::showItemName(*hud, name, texts_.language());
}

// Returns true when set-up was run again, which happens only in a room: "main2" qualifies, a label
// with another beginning does not. The HUD's buttons are updated in either case.
bool LevelFlow::glitterSwitched() {
  if (display::Node* hud = hud_.get(); hud != nullptr && host_.helpButtons) {
    HudView::showHelp(*hud, host_.helpButtons());
  }
  // A close-up stays as it is; its markers follow at the next room.
  if (!parts_.controller->clip().currentLabel().starts_with(kRoomPrefix)) return false;
  // Sound is stopped first because the repeated set-up leads to `startfun`, which starts the
  // controls afresh with the new HUD.
  if (controls_) controls_->stopAll();
  parts_.controller->show(kSetupLabel);
  return true;
}

}  // namespace pelverine::framework::shared_ui
