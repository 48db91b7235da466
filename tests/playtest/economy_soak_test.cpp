// A seeded random run over the real game on the headless host: random taps
// on the buttons of the economy's panels, play time, the clock set forward
// and back, trips to the background and restarts from the data folder. A
// model kept here follows every slice of time and checks the coin and key
// ledger: the balance never drops below 0, every coin that comes in is owed
// for one earning event and exactly its amount, every coin that goes out
// buys something the player then owns or is a second of play, and a restart
// finds the balances it left. A failing run prints its seed and its steps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_paths.h"
#include "economy/play_time_charge.h"
#include "economy/spin_wheel.h"
#include "economy/video_rewards.h"
#include "economy/walkthrough.h"
#include "host/record/level_lists.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "playtest/driver.h"
#include "playtest/temp_saves.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kSliceMs = 100;
constexpr std::int64_t kToTitleMs = 7100;
// A payout owed must have come this long after its earning event: the
// longest coin flight with its delays is well under it.
constexpr std::int64_t kPayoutDueMs = 6000;
constexpr std::int32_t kHintPrice = 100;
constexpr std::int32_t kGlitterPrice = 250;
constexpr std::int32_t kWalkthroughPrice = 25;
constexpr double kGateSeconds = 28'800;
constexpr const char* kSetUpLabel = "game";
constexpr const char* kVideoLink = "https://video.example.com/level-1";

// How one run's game starts.
struct Variant {
  std::uint64_t seed;
  std::int32_t coins;    // the balance the player starts the run with
  bool expert;           // answered the beginner question with expert
  bool walkthroughLink;  // level 1's walkthrough video link is set
  bool freeGlitter;      // level 1 is the first level ever loaded
  int steps;
};

// What the model reads of the game after every slice of time.
struct Look {
  std::int64_t coins = 0;
  double keys = 0;
  std::int32_t play = 0;  // seconds charged in level 1 since its completion
  std::int32_t help = 0;  // coins counted for its hints
  std::size_t hints = 0;  // hints owned
  bool glitterPaid = false;
  bool glitterOn = false;
  bool walkBought = false;
  std::size_t links = 0;
  bool playing = false;   // the charge may run: a level in play, nothing stopping it
  std::string stopped;    // what stops it otherwise
  bool card = false;      // the ad stand-in's card is up
  bool cardDone = false;  // its countdown ran out: a video earned its reward
  bool box = false;       // the level-end reward box
  bool daily = false;     // the daily panel
  bool gateOpen = false;  // the daily gate is known open
  double openedAt = 0;    // the daily's last opening, in server seconds
  std::int32_t spins = 0;
  bool spinning = false;
  double spinentry = 0;  // when the wait for the next free spin began
  bool rewardTaken = false;
  bool converter = false;
  bool conversion = false;
  std::int64_t calendarMs = 0;
};

// A payout the game owes for an earning event.
struct Owed {
  std::string what;
  std::int64_t coins = 0;
  double keys = 0;
  std::int64_t due = 0;
  bool wheel = false;  // the coins of the segment the wheel landed on
};

enum class Asker { none, storeCoins, storeKeys, hint, box };

// The buttons a player can reach somewhere in the economy, with how often
// the run picks each.
struct Pick {
  const char* name;
  int weight;
};
const std::vector<Pick> kButtons{
    {"play_mc", 12},
    {"L1", 12},
    {"play_btn", 12},
    {"hint_btn", 8},
    {"Glow_btn", 6},
    {"walk_btn", 5},
    {"btnConfirm", 6},
    {"btnConfirm1", 2},
    {"btnConfirm2", 2},
    {"btnConfirm3", 2},
    {"btnConfirm_ADS", 4},
    {"btnClose", 7},
    {"chk_box", 1},
    {"earnbtn1", 3},
    {"earncoin_mc", 2},
    {"earncoin_mc2", 2},
    {"earnbtn", 2},
    {"earnbtnkey", 2},
    {"p1", 2},
    {"p2", 2},
    {"mcWatchVideo", 5},
    {"closeBtn", 6},
    {"skipBtn", 2},
    {"clm1", 4},
    {"dailybtn", 3},
    {"c1", 3},
    {"k1", 3},
    {"c2", 1},
    {"btnclose", 2},
    {"spwheel", 3},
    {"spinner", 4},
    {"sbtnClose", 3},
    {"clm", 3},
    {"watchAD", 3},
    {"btnClose1", 2},
    {"convert_btn", 3},
    {"homebtn_face", 2},
    {"storebtn", 2},
    {"CongHome", 2},
    {"continu", 4},
    {"zoom1", 2},
    {"backbtn", 2},
    {"bonus", 1},
    {"exit_btn", 2},
    {"enter_inside", 1},
    {"hme", 1},
    {"pausebtn", 1},
    {"MC", 2},
};

class EconomySoak {
 public:
  explicit EconomySoak(const Variant& variant) : variant_(variant), chance_(variant.seed) {}

  const std::map<std::string, int>& tally() const { return tally_; }

  // Runs the variant; false with the failure, the seed and the steps.
  bool run(std::string& report) {
    if (!begin()) return fail(report);
    for (int step = 0; step < variant_.steps && failure_.empty(); ++step) act();
    if (failure_.empty()) {
      // Every payout still owed comes within its time.
      pass(kPayoutDueMs);
    }
    return failure_.empty() || fail(report);
  }

 private:
  bool fail(std::string& report) {
    std::ostringstream out;
    out << "seed " << variant_.seed << ": " << failure_ << "\nsteps:\n";
    for (const std::string& step : steps_) out << "  " << step << '\n';
    report = out.str();
    return false;
  }
  void failWith(const std::string& why) {
    if (failure_.empty()) failure_ = why + " (at " + std::to_string(driver_->nowMs()) + " ms)";
  }

  app::Game& game() { return driver_->game(); }
  shell::ShellRoot& shell() { return game().shell(); }
  host::MainFields& fields() { return game().mainStorage().fields(); }
  bool shown(const char* name) const { return driver_->findShown(name) != nullptr; }
  std::uint64_t draw(std::uint64_t below) { return chance_() % below; }

  // --- Starting -----------------------------------------------------------

  bool begin() {
    if (saves_.path().empty()) {
      failure_ = "no scratch folder";
      return false;
    }
    app::GameOptions options;
    options.paths.saves = saves_.path();
    options.paths.packages = app::packagesBesideProgram("");
    options.seed = variant_.seed;
    if (variant_.walkthroughLink) options.settings.links.walkthroughVideos = {kVideoLink};
    driver_ = std::make_unique<Driver>(std::move(options));
    std::string error;
    if (!driver_->start(error)) {
      failure_ = error;
      return false;
    }
    driver_->advance(kToTitleMs);
    tapQuietly("Titlecontinue");
    driver_->advance(shell::BeginnerPopup::kCheckDelayMs);
    tapQuietly(variant_.expert ? "expert" : "beginer");
    driver_->advance(kSliceMs);
    if (shell().screen() != shell::kTitleLabel) {
      failure_ = "the title did not show";
      return false;
    }
    // The player this run starts from: the balance, the beginner's answer,
    // the walkthrough offered past the released levels (none released), and
    // whether level 1 got the first level's free glitter.
    host::MainStorage& main = game().mainStorage();
    fields().Expert_var = variant_.expert;
    main.put("Expert_var", storage::Value::boolean(variant_.expert));
    fields().onlineLevel_released = 0;
    main.put("onlineLevel_released", storage::Value::integer(0));
    if (!variant_.freeGlitter) {
      fields().initialGliter_show = true;
      fields().freeGlow = 0;
      main.put("initialGliter_show", storage::Value::boolean(true));
      main.put("freeGlow", storage::Value::integer(0));
    }
    game().balances().setCoins(variant_.coins);
    game().balances().updateCoins();
    steps_.push_back("start with " + std::to_string(variant_.coins) + " coins" +
                     (variant_.expert ? ", expert" : ", beginner") +
                     (variant_.walkthroughLink ? "" : ", no walkthrough link") +
                     (variant_.freeGlitter ? ", free glitter" : ""));
    resetModel();
    last_ = look();
    return true;
  }

  void tapQuietly(const char* name) {
    std::string ignored;
    driver_->tap(Target{name, 0, 0}, ignored);
  }

  // --- Reading the game ---------------------------------------------------

  bool cardFinished() const {
    const display::Node* card = driver_->findShown(shell::kAdCardName);
    if (card == nullptr) return false;
    const display::Node* close = driver_->findShown("closeBtn");
    return close != nullptr && card->contains(*close);
  }

  Look look() {
    Look l;
    const host::MainFields& f = fields();
    l.coins = game().balances().coins();
    l.keys = game().balances().keys();
    l.play = game().balances().playSpent(1);
    l.help = game().balances().helpSpent(1);
    l.hints = f.SarrShownHint.size() + f.ZSarrShownHint.size();
    l.glitterPaid = host::holdsLevel(f.arrGlitercoindeducted, 1);
    l.glitterOn = host::holdsLevel(f.arrGliterEnabled, 1);
    l.walkBought =
        f.arrWalkthroughEnabled.size() > 1 && f.arrWalkthroughEnabled.at(1).intOr(0) == 1;
    l.links = driver_->openedLinks().size();
    framework::LevelRoot* level = game().level();
    const bool loaded = shell().levelLoaded() && level != nullptr;
    if (!loaded) {
      l.stopped = "no level";
    } else if (!economy::levelInPlay(level->gameMc().currentLabel()) &&
               level->gameMc().currentLabel() != kSetUpLabel) {
      // The set-up step leads into its scene a moment later, so the charge
      // may come within the same slice.
      l.stopped = "the level at " + level->gameMc().currentLabel();
    } else if (shell().store().shown()) {
      l.stopped = "the store";
    } else if (shell().levelPlay().pauseShown()) {
      l.stopped = "the pause popup";
    } else if (shell().inBackground() || shell().resumePopupShown()) {
      l.stopped = "away";
    } else if (shell().adCardShown()) {
      l.stopped = "an ad";
    }
    l.playing = l.stopped.empty();
    l.card = shell().adCardShown();
    l.cardDone = l.card && cardFinished();
    l.box = shell().levelPlay().rewardBoxShown();
    l.daily = shell().daily() != nullptr && shell().daily()->shown();
    l.gateOpen = f.gift_Timer_checked;
    l.openedAt = f.gift_opened_server_Time;
    l.spins = shell().spins().SpinWheelCount();
    l.spinning = shell().spins().spinning();
    l.spinentry = f.spinentry;
    l.rewardTaken = game().completedLevels().rewardTaken(1);
    l.converter = shell().keyConverter().shown();
    l.conversion = shell().conversionPopup().shown();
    l.calendarMs = driver_->calendar().epochMs();
    return l;
  }

  // --- The model ------------------------------------------------------------

  void resetModel() {
    const host::MainFields& f = fields();
    spins_ = f.SpinWheelCount;
    owed_.clear();
    popupClaims_.clear();
    asker_ = Asker::none;
    cardAsker_ = Asker::none;
    boxOpen_ = false;
    boxVideoEarned_ = false;
    dailyCoins_ = dailyKey_ = false;
  }

  void owe(std::string what, std::int64_t coins, double keys, bool wheel = false) {
    ++tally_[what];
    owed_.push_back(Owed{std::move(what), coins, keys, driver_->nowMs() + kPayoutDueMs, wheel});
  }

  bool owes(const std::string& what) const {
    for (const Owed& owed : owed_) {
      if (owed.what == what) return true;
    }
    return false;
  }

  std::int64_t wheelCoins() {
    const int segment = shell().spinWheel().segmentUnderPointer();
    if (segment < 1) return -1;
    return economy::SpinWheel::kSegmentCoins.at(static_cast<std::size_t>(segment - 1));
  }

  // The daily amount on the panel's plate, as the player reads it.
  std::int64_t dailyAmount() {
    const auto* text = dynamic_cast<const display::TextField*>(driver_->findShown("coinbox"));
    if (text == nullptr) return -1;
    try {
      return std::stoll(text->text());
    } catch (...) {
      return -1;
    }
  }

  int clipStep(const char* name) {
    const auto* clip = dynamic_cast<const display::Clip*>(driver_->findShown(name));
    return clip != nullptr ? clip->currentStep() : 0;
  }

  // What a tap that is about to land earns or asks for, read before it.
  void beforeTap(const std::string& name) {
    if (name == "clm1" && shell().store().rewardPopup().waiting()) {
      if (popupClaims_.empty()) {
        failWith("the reward popup offers a claim no video earned");
        return;
      }
      const bool keys = popupClaims_.front();
      popupClaims_.erase(popupClaims_.begin());
      if (keys != shell().store().rewardPopup().keys()) {
        failWith("the reward popup pays the other tab's reward");
      }
      if (keys) {
        owe("store video key", 0, economy::WATCH_VIDEO_KEYS);
      } else {
        owe("store video coins", economy::WATCH_VIDEO_COINS, 0);
      }
    } else if (name == "clm" && last_.box && boxOpen_) {
      owe("level-end box", boxOffer_, 0);
      boxOpen_ = false;
    } else if (name == "c1" && last_.daily && dailyCoins_ &&
               clipStep("c1") == static_cast<int>(economy::SlotStep::ready)) {
      owe("daily coins", dailyAmount(), 0);
      dailyCoins_ = false;
    } else if (name == "k1" && last_.daily && dailyKey_ &&
               clipStep("k1") == static_cast<int>(economy::SlotStep::ready)) {
      owe("daily key", 0, 1);
      dailyKey_ = false;
    } else if (name == "convert_btn" && last_.converter && last_.keys > 0 &&
               !owes("key converter")) {
      // A tap while the keys are on their way converts nothing more.
      owe("key converter", static_cast<std::int64_t>(last_.keys) * 5, -last_.keys);
    } else if (name == "spinner" && shell().spinWheel().shown() && !last_.spinning &&
               last_.spins >= 1) {
      if (spins_ < 1) failWith("a spin is offered that was not due");
      --spins_;
      owe("wheel spin", 0, 0, true);
    } else if (name == "mcWatchVideo" && shell().store().shown()) {
      asker_ =
          shell().store().tab() == economy::StoreTab::keys ? Asker::storeKeys : Asker::storeCoins;
    } else if (name == "btnConfirm_ADS" && shell().hintPanel().shown()) {
      asker_ = Asker::hint;
    } else if (name == "watchAD" && last_.box) {
      asker_ = Asker::box;
    }
  }

  // What changed on screen in a slice, before its ledger is settled.
  void transitions(const Look& a, const Look& b) {
    if (!a.card && b.card) {
      cardAsker_ = asker_;
      asker_ = Asker::none;
    }
    if (!a.cardDone && b.cardDone) {
      switch (cardAsker_) {
        case Asker::storeCoins:
          popupClaims_.push_back(false);
          break;
        case Asker::storeKeys:
          popupClaims_.push_back(true);
          break;
        case Asker::hint:
          owe("hint panel video", economy::WATCH_VIDEO_COINS, 0);
          break;
        case Asker::box:
          if (boxOpen_ && b.box) boxVideoEarned_ = true;
          break;
        case Asker::none:
          break;
      }
    }
    if (a.card && !b.card) {
      if (boxVideoEarned_ && boxOpen_) {
        owe("level-end box after its video", boxOffer_ + economy::VIDEO_ADDON_COINS, 0);
        boxOpen_ = false;
      }
      boxVideoEarned_ = false;
      cardAsker_ = Asker::none;
    }
    if (a.box && !b.box) boxOpen_ = false;
    const double calendarSeconds = std::floor(static_cast<double>(b.calendarMs) / 1000);
    if (b.openedAt != a.openedAt && std::abs(b.openedAt - calendarSeconds) > 2) {
      failWith("the daily opening was recorded at " + std::to_string(b.openedAt) +
               " s, not at the server's time " + std::to_string(calendarSeconds));
    }
    if (!a.gateOpen && b.gateOpen && calendarSeconds - a.openedAt <= kGateSeconds) {
      failWith("the daily gate opened " + std::to_string(calendarSeconds - a.openedAt) +
               " s after the last opening");
    }
    if (!a.daily && b.daily) {
      if (!a.gateOpen && calendarSeconds - a.openedAt <= kGateSeconds) {
        failWith("the daily panel opened again within eight hours");
      }
      dailyCoins_ = dailyKey_ = true;
      ++tally_["daily opened"];
      const std::int64_t amount = dailyAmount();
      auto inRange = [amount](std::int64_t balance) {
        if (balance <= 300) return amount >= 2700 && amount <= 3000;
        if (balance <= 600) return amount >= 2200 && amount <= 2400;
        return amount >= 1700 && amount <= 1800;
      };
      if (!inRange(a.coins) && !inRange(b.coins)) {
        failWith("the daily panel offers " + std::to_string(amount) + " at a balance of " +
                 std::to_string(a.coins));
      }
    }
    // The wait for the next free spin is stamped on the calendar once the
    // last spin is used, and the spin comes back a day after the stamp.
    if (a.spins > 0 && b.spins == 0) stamped_ = false;
    const bool restamped =
        std::isnan(a.spinentry) ? !std::isnan(b.spinentry) : !(a.spinentry == b.spinentry);
    if (restamped) {
      if (std::abs(b.spinentry - static_cast<double>(b.calendarMs)) > 2000) {
        failWith("the spin wait was stamped at another time than the calendar's");
      }
      waitStart_ = b.calendarMs;
      stamped_ = true;
    }
    if (b.spins > a.spins) {
      if (a.spins == 0 && !stamped_) failWith("a free spin came back with no wait since the last");
      if (a.spins == 0 && b.calendarMs - waitStart_ < economy::SpinWheel::onedaytime - 5000) {
        failWith("a free spin came back " + std::to_string(b.calendarMs - waitStart_) +
                 " ms after its wait began");
      }
      spins_ = b.spins;
    }
    if (!a.card && b.card) ++tally_["video asked"];
    if (!a.cardDone && b.cardDone) ++tally_["video watched"];
    if (b.conversion) failWith("the earlier edition's conversion is offered to this game");
  }

  // The ledger of one slice from `a` to `b`: every coin and key accounted for.
  void settle(const Look& a, const Look& b, const std::string& what) {
    if (!failure_.empty()) return;
    if (b.coins < 0) return failWith("the balance is " + std::to_string(b.coins));
    if (b.keys < 0) return failWith("the key balance is negative");
    std::int64_t charged = 0;
    if (b.play >= a.play) {
      charged = b.play - a.play;
    } else if (b.play != 0) {
      return failWith("the play-time count fell to " + std::to_string(b.play));
    }
    if (charged > 0 && !a.playing && !b.playing) {
      return failWith("charged " + std::to_string(charged) + " under " + b.stopped + " (" + what +
                      ")");
    }
    if (charged > 1) return failWith("charged " + std::to_string(charged) + " in one slice");
    tally_["seconds charged"] += static_cast<int>(charged);
    std::int64_t spent = 0;
    if (b.hints > a.hints) {
      ++tally_["hint bought"];
      spent += static_cast<std::int64_t>(b.hints - a.hints) * kHintPrice;
      // Level 1 counts 5 for a hint, whatever it cost.
      if (b.help - a.help != 5 * static_cast<std::int32_t>(b.hints - a.hints)) {
        return failWith("a hint counted " + std::to_string(b.help - a.help) + " as spent");
      }
    } else if (b.help > a.help) {
      return failWith("help counted as spent with no hint bought");
    }
    if (!a.glitterPaid && b.glitterPaid) {
      ++tally_["glitter bought"];
      spent += kGlitterPrice;
      if (!b.glitterOn) return failWith("glitter was paid for and is off");
    }
    if (!a.walkBought && b.walkBought) {
      // A walkthrough costs its price only when its video opens, and a
      // beginner's first level costs nothing.
      const bool free = fields().Beginner_var && !fields().Expert_var;
      if (b.links > a.links && !free) spent += kWalkthroughPrice;
      ++tally_[b.links > a.links ? "walkthrough bought" : "walkthrough without a link"];
    }
    std::int64_t in = b.coins - a.coins + charged + spent;
    double keysIn = b.keys - a.keys;
    if (in != 0 || keysIn != 0) match(in, keysIn, what);
    const std::int64_t now = driver_->nowMs();
    for (const Owed& owed : owed_) {
      if (owed.due < now) return failWith(owed.what + " was never paid");
    }
  }

  // Finds the owed payouts that together make the change, and crosses
  // them off; a change no set of them makes is a fault.
  void match(std::int64_t coins, double keys, const std::string& what) {
    const std::size_t count = owed_.size();
    const std::int64_t wheel = wheelCoins();
    for (std::uint32_t set = 1; count < 16 && set < (1u << count); ++set) {
      std::int64_t c = 0;
      double k = 0;
      bool usable = true;
      for (std::size_t i = 0; i < count; ++i) {
        if ((set & (1u << i)) == 0) continue;
        if (owed_[i].wheel && wheel < 0) usable = false;
        c += owed_[i].wheel ? wheel : owed_[i].coins;
        k += owed_[i].keys;
      }
      if (!usable || c != coins || k != keys) continue;
      std::vector<Owed> left;
      for (std::size_t i = 0; i < count; ++i) {
        if ((set & (1u << i)) == 0) left.push_back(owed_[i]);
      }
      owed_ = std::move(left);
      return;
    }
    std::ostringstream why;
    why << "coins " << (coins >= 0 ? "+" : "") << coins << ", keys " << (keys >= 0 ? "+" : "")
        << keys << " that nothing explains (" << what << "; owed:";
    for (const Owed& owed : owed_) why << ' ' << owed.what;
    why << ')';
    failWith(why.str());
  }

  // One observed slice: the transitions, then the ledger.
  void observe(const std::string& what) {
    const Look now = look();
    transitions(last_, now);
    settle(last_, now, what);
    last_ = now;
  }

  // Lets `ms` of play pass, watched slice by slice.
  void pass(std::int64_t ms) {
    for (std::int64_t done = 0; done < ms && failure_.empty(); done += kSliceMs) {
      driver_->advance(std::min(kSliceMs, ms - done));
      observe("wait");
    }
  }

  // --- Acting -----------------------------------------------------------------

  bool tap(const std::string& name) {
    Driver::Point point;
    std::string error;
    if (!driver_->resolve(Target{name, 0, 0}, point, error)) return false;
    steps_.push_back("tap " + name);
    beforeTap(name);
    driver_->tapAt(point);
    observe("tap " + name);
    return true;
  }

  void act() {
    const std::uint64_t roll = draw(100);
    // While a video plays the player mostly waits for its end.
    if (roll < 22 || (last_.card && roll < 60)) {
      const bool longer = draw(3) == 0 || last_.card;
      const std::int64_t ms = 100 * static_cast<std::int64_t>(1 + draw(longer ? 60 : 15));
      steps_.push_back("wait " + std::to_string(ms));
      pass(ms);
    } else if (roll < 25) {
      moveClock();
    } else if (roll < 27) {
      steps_.push_back("back");
      driver_->host().back();
      driver_->advance(0);
      observe("back");
    } else if (roll < 29) {
      steps_.push_back("background and resume");
      driver_->host().deactivate();
      driver_->advance(0);
      observe("background");
      pass(kSliceMs * static_cast<std::int64_t>(1 + draw(20)));
      driver_->host().activate();
      driver_->advance(0);
      observe("resume");
    } else if (roll < 32 && last_.playing) {
      complete();
    } else if (roll < 33) {
      restart(draw(2) == 0);
    } else {
      tapSomething();
    }
    // The exit panel quits outside a level, saving as on the way to the
    // background: the player starts the game again.
    if (failure_.empty() && driver_->host().loop().quitting()) restart(true, true);
  }

  // Taps one of the buttons a player can reach now, or waits when none is.
  void tapSomething() {
    std::vector<Pick> reachable;
    int total = 0;
    for (const Pick& pick : kButtons) {
      Driver::Point point;
      std::string error;
      if (!driver_->resolve(Target{pick.name, 0, 0}, point, error)) continue;
      reachable.push_back(pick);
      total += pick.weight;
    }
    if (total == 0) {
      steps_.push_back("wait 300");
      pass(300);
      return;
    }
    int at = static_cast<int>(draw(static_cast<std::uint64_t>(total)));
    for (const Pick& pick : reachable) {
      at -= pick.weight;
      if (at < 0) {
        tap(pick.name);
        return;
      }
    }
  }

  void moveClock() {
    // Hours forward or back on the device's calendar, which the server
    // clock follows when no server is set.
    static constexpr int kHours[] = {1, 3, 9, 23, 25, -2, -30};
    const int hours = kHours[draw(std::size(kHours))];
    steps_.push_back("clock " + std::string(hours > 0 ? "+" : "") + std::to_string(hours) + " h");
    driver_->calendar().setDate(driver_->calendar().epochMs() + hours * 3'600'000LL);
    driver_->advance(0);
    observe("clock");
  }

  // The level in play reaches its end step, as its last mission does.
  void complete() {
    framework::LevelRoot* level = game().level();
    if (level == nullptr || !last_.playing) return;
    steps_.push_back("complete the level from " + level->gameMc().currentLabel());
    const bool untaken = !last_.rewardTaken;
    const std::int32_t spend = last_.play + last_.help;
    const std::int32_t offer =
        std::max<std::int32_t>(180, static_cast<std::int32_t>(spend * 3 / 10));
    level->gameMc().show(shell::kLevelEndLabel);
    driver_->advance(0);
    const Look now = look();
    // A box whose claim is still closing may stand from the last completion.
    if (untaken ? !now.box : now.box && !last_.box) {
      return failWith(untaken ? "no reward box for an untaken reward" : "a second reward box");
    }
    if (untaken && shell().levelPlay().rewardOffer() != offer) {
      return failWith("the box offers " + std::to_string(shell().levelPlay().rewardOffer()) +
                      " for " + std::to_string(spend) + " coins spent");
    }
    boxOpen_ = untaken;
    boxOffer_ = offer;
    ++tally_["level completed"];
    observe("complete");
  }

  // Ends the game and starts a fresh one on the same files: after a trip
  // to the background (which saves), or killed as it stands.
  void restart(bool saved, bool quit = false) {
    steps_.push_back(quit    ? "the game quit: start it again"
                     : saved ? "background and restart"
                             : "kill and restart");
    ++tally_[quit ? "quit" : saved ? "saved restart" : "killed restart"];
    if (saved && !quit) {
      driver_->host().deactivate();
      driver_->advance(0);
      observe("background");
    }
    if (!failure_.empty()) return;
    // What the new game must find: the game's own balances after a save,
    // the file's after a kill (seconds charged since the last save come
    // back).
    Look expected = last_;
    // A spin that was never paid is still there to take.
    for (const Owed& owed : owed_) {
      if (owed.wheel) ++spins_;
    }
    if (!saved) {
      const host::MainStorage stored(saves_.path());
      expected.coins = std::max<std::int32_t>(0, stored.fields().totalCoins);
      expected.keys = stored.fields().NewTotalKeyCount;
      expected.spins = stored.fields().SpinWheelCount;
      const storage::List& walk = stored.fields().arrWalkthroughEnabled;
      expected.walkBought = walk.size() > 1 && walk.at(1).intOr(0) == 1;
      expected.glitterPaid = host::holdsLevel(stored.fields().arrGlitercoindeducted, 1);
      expected.hints = stored.fields().SarrShownHint.size() + stored.fields().ZSarrShownHint.size();
      expected.rewardTaken = stored.fields().completed.rewardTaken(1);
      expected.gateOpen = stored.fields().gift_Timer_checked;
      expected.openedAt = stored.fields().gift_opened_server_Time;
      expected.spinentry = stored.fields().spinentry;
    }
    if (expected.spins > spins_) return failWith("the saved game holds a spin that was used");
    // Nothing of the old game's screen is carried into the new one.
    expected.card = expected.cardDone = expected.box = expected.daily = false;
    expected.converter = expected.conversion = expected.spinning = false;
    std::string error;
    if (!driver_->start(error)) return failWith("restart: " + error);
    driver_->advance(kToTitleMs);
    const Look after = look();
    std::ostringstream diff;
    if (after.coins != expected.coins) diff << " coins " << expected.coins << "->" << after.coins;
    if (after.keys != expected.keys) diff << " keys " << expected.keys << "->" << after.keys;
    // A wait that ran out while the game was away gives the spin back.
    const bool waitOver = expected.spins == 0 && after.spins == 1 &&
                          after.calendarMs - waitStart_ >= economy::SpinWheel::onedaytime;
    if (after.spins != expected.spins && !waitOver) {
      diff << " spins " << expected.spins << "->" << after.spins;
    }
    if (after.hints != expected.hints) diff << " hints " << expected.hints << "->" << after.hints;
    if (after.glitterPaid != expected.glitterPaid) diff << " glitter";
    if (after.walkBought != expected.walkBought) diff << " walkthrough";
    if (after.rewardTaken != expected.rewardTaken) diff << " level-end reward";
    if (!diff.str().empty()) return failWith("the restart changed" + diff.str());
    resetModel();
    // The title's wait check may end a wait that ran out meanwhile.
    transitions(expected, after);
    last_ = after;
    observe("restart");
  }

  Variant variant_;
  std::mt19937_64 chance_;
  std::map<std::string, int> tally_;  // what the run did, for its summary
  TempSaves saves_;
  std::unique_ptr<Driver> driver_;
  std::vector<std::string> steps_;
  std::string failure_;
  Look last_;
  std::vector<Owed> owed_;
  std::vector<bool> popupClaims_;  // store videos earned and not yet claimed: true for a key
  Asker asker_ = Asker::none;      // who asked for the video last
  Asker cardAsker_ = Asker::none;  // whose video the card shows
  bool boxOpen_ = false;           // the box's reward is still to pay
  std::int32_t boxOffer_ = 0;
  bool boxVideoEarned_ = false;
  bool dailyCoins_ = false;  // the daily opening's coins and key are still to claim
  bool dailyKey_ = false;
  std::int32_t spins_ = 1;      // spins the player is due
  std::int64_t waitStart_ = 0;  // when the wait for a free spin began, on the calendar
  bool stamped_ = true;         // the wait was stamped since the last spin was used
};

TEST(EconomySoak, ARandomRunKeepsTheLedgerWhole) {
  const Variant variants[] = {
      {13, 2000, true, true, false, 300},
      {6, 320, false, false, false, 300},
      {6011, 40, true, true, true, 300},
      {13, 700, false, true, false, 300},
  };
  std::map<std::string, int> done;
  for (const Variant& variant : variants) {
    EconomySoak soak(variant);
    std::string report;
    EXPECT_TRUE(soak.run(report)) << report;
    for (const auto& [what, count] : soak.tally()) done[what] += count;
  }
  for (const auto& [what, count] : done) std::cout << what << ": " << count << '\n';
  // The seeds are chosen so that the run reaches every kind of event; one
  // that no longer comes means the run lost its reach, not that all is well.
  for (const char* what :
       {"seconds charged", "hint bought", "glitter bought", "walkthrough bought",
        "store video coins", "store video key", "level-end box", "level-end box after its video",
        "hint panel video", "daily coins", "daily key", "wheel spin", "key converter",
        "saved restart", "killed restart", "quit"}) {
    EXPECT_GT(done[what], 0) << what;
  }
}

}  // namespace
}  // namespace pelverine::playtest
