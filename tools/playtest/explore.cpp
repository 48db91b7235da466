#include "playtest/explore.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"
#include "framework/content/puzzle_clip.h"
#include "framework/content/token_slide.h"
#include "framework/hints/hint_card.h"
#include "framework/hints/level_hints.h"
#include "framework/level_root.h"
#include "framework/puzzles/puzzle.h"
#include "framework/shared_ui/level_flow.h"
#include "platform/display/clip.h"
#include "platform/display/stage.h"
#include "shell/economy/daily_notice.h"
#include "shell/economy/daily_panel.h"
#include "shell/economy/reward_popup.h"
#include "shell/panels/ad_card.h"
#include "shell/panels/pause_popup.h"
#include "shell/shell_root.h"

namespace pelverine::playtest {
namespace {

using Point = Driver::Point;

// Each run's choices follow from the seed and the run's number alone.
std::mt19937_64 engine(std::uint64_t seed, int number) {
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(number)};
  return std::mt19937_64(sequence);
}

// How a run is bounded. Random play takes up to this many steps; the hint
// phase this many hint presses, and it gives up on a view it has been
// pointed into this often without getting anywhere.
constexpr int kMostRandomSteps = 150;
constexpr int kMostHintSteps = 400;
constexpr int kMostRepeats = 4;
// Input held locked this long (virtual time) without a break is stuck: the
// longest animation of a level lasts a few seconds.
constexpr std::int64_t kStuckLockMs = 20000;
// Waiting for the level to open, or for play to start, in slices of this.
constexpr std::int64_t kSliceMs = 100;
constexpr std::int64_t kOpenLimitMs = 20000;
// How long the hint button's answer takes to show: the coin's flight and a
// little more.
constexpr std::int64_t kHintShowsMs = framework::hints::HintButton::kCoinFlightMs + 100;
// A cover's opening before the puzzle under it takes input.
constexpr std::int64_t kCoverOpensMs = 700;
constexpr std::int64_t kTokenArrivesMs = framework::content::TokenSlide::kDurationMs + 100;
// A solving press waits at most this long for locked input to be let go.
constexpr std::int64_t kLockedSolveWaitMs = 3000;

// Element names of the level's interface that the runs press.
constexpr const char* kPlayButton = "play_btn";
constexpr const char* kTitlePlayButton = "play_mc";
constexpr const char* kShellResumeButton = "continu";
constexpr const char* kShellStayButton = "enter_inside";
// The close button of the shell's hint, glitter and walkthrough panels.
constexpr const char* kHintPanelClose = "btnClose";
// How many hints' price the explorer earns when its purse runs short.
constexpr std::int64_t kHintsEarned = 50;
constexpr const char* kContinueButton = "continue_btn";
constexpr const char* kHintButton = "hint_btn";
constexpr const char* kMissionsClose = "btclose";
// The HUD's coin button and the out-of-coins popup's store button.
constexpr std::array<std::string_view, 2> kStoreOpeners = {"earnbtn1", "storebtn"};
constexpr const char* kNextPage = "downbtn";
constexpr const char* kPreviousPage = "upbtn";
// The advertisement stand-in's close plaque, shown once its countdown is out;
// the daily reward's first coin chest, whose taking shows its close ring, and
// the close plaque of the store's daily notices.
constexpr const char* kAdCardClose = "closeBtn";
constexpr const char* kDailyFirstChest = "c1";
constexpr const char* kDailyNoticeClose = "btnclose";
// The claim plaque of the store's video reward, its one way out.
constexpr const char* kRewardClaim = "clm1";
// The close buttons of the shell's panels that random play may leave over
// the title or level select (the spin wheel, settings, store and the like).
// The key converter and the beginner's question have no close: the
// converter's convert and the question's "played before" put them away.
constexpr std::array<std::string_view, 11> kShellPanelCloses = {
    "btnClose",  "mcClose",  "closeBtn", "closebtn",    "close_btn", "btnClose1",
    "sbtnClose", "btnclose", "cls",      "convert_btn", "expert"};
// The longest a panel that comes up by itself may take to be put away: an
// advertisement's countdown and more.
constexpr std::int64_t kPopUpLimitMs = 120000;
// The ways out of a close-up and of an inspect view.
constexpr std::array<const char*, 2> kWaysOut = {"backbtn", "closeBtn1"};

constexpr int kVisibleSlots = framework::kSlotsPerPage;

// What broke; thrown from deep inside a run and caught at its top.
struct Broke {
  std::string reason;
};

// A crash ends the process with no chance to print the run that caused it,
// so the script so far is kept where a signal handler can write it out.
// A handler can reach nothing but a static.
struct CrashNote {
  std::string header;
  std::string script;
};
CrashNote* crashNote = nullptr;

void writeCrashNote(int signal) {
  if (crashNote != nullptr) {
    const std::string& header = crashNote->header;
    const std::string& script = crashNote->script;
    (void)!write(STDOUT_FILENO, header.data(), header.size());
    (void)!write(STDOUT_FILENO, script.data(), script.size());
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::string describe(const std::map<int, int>& counts) {
  std::string text;
  for (const auto& [icon, count] : counts) {
    if (count == 0) continue;
    text += fmt::format("{}{}x{}", text.empty() ? "" : " ", count, icon);
  }
  return text.empty() ? "nothing" : text;
}

std::string nodePath(const display::Node& node) {
  std::string path;
  for (const display::Node* at = &node; at != nullptr && at->parent() != nullptr;
       at = at->parent()) {
    const std::string name = at->name().empty() ? "(unnamed)" : at->name();
    if (!path.empty()) path.insert(0, "/");
    path.insert(0, name);
  }
  return path;
}

Point centreOf(const display::Node& node) {
  const render::Rect box = node.stageBounds();
  return {box.x + box.width / 2, box.y + box.height / 2};
}

// One tappable element: its name, for the script's notes, and where to tap.
struct Tappable {
  std::string name;
  Point at;
};

// The record of one moment in play: which flags were set and how many units
// of each item had been used up by then.
struct Moment {
  std::vector<std::string> flags;
  std::map<int, int> used;
  bool operator==(const Moment&) const = default;
};

class Run {
 public:
  Run(Driver& driver, int level, std::uint64_t seed, int number)
      : driver_(driver), level_(level), random_(engine(seed, number)) {}

  // Plays the run; the reason it failed, or none.
  std::optional<std::string> play(CrashNote& note) {
    note_ = &note;
    try {
      start();
      const int randomSteps = std::uniform_int_distribution<int>(0, kMostRandomSteps)(random_);
      for (int step = 0; step < randomSteps && !complete(); ++step) randomStep();
      followHints();
    } catch (const Broke& broke) {
      return broke.reason;
    }
    return std::nullopt;
  }

 private:
  // ---- commands: every one goes into the script and is played from it ----

  void exec(const std::string& text, const std::string& note = {}) {
    std::string lines = note.empty() ? "" : "# " + note + "\n";
    lines += text + "\n";
    note_->script += lines;
    auto parsed = parseScript(text);
    const auto* commands = std::get_if<std::vector<Command>>(&parsed);
    if (commands == nullptr || commands->size() != 1) {
      throw Broke{"the explorer wrote a bad command: " + text};
    }
    const Command& command = commands->front();
    std::ostringstream ignored;
    std::string error;
    bool ran = false;
    try {
      ran = driver_.run(command, ignored, error);
    } catch (const std::exception& thrown) {
      throw Broke{fmt::format("'{}' threw: {}", text, thrown.what())};
    }
    if (!ran) throw Broke{fmt::format("'{}' failed: {}", text, error)};
    if (std::holds_alternative<Restart>(command.action)) restarted();
    afterCommand();
  }

  void tap(Point at, const std::string& note) {
    dirty_ = true;
    exec(fmt::format("tap {} {}", at.x, at.y), note);
  }
  void drag(Point from, Point to, const std::string& note) {
    dirty_ = true;
    exec(fmt::format("drag {} {} {} {}", from.x, from.y, to.x, to.y), note);
  }
  void wait(std::int64_t ms) { exec(fmt::format("wait {}", ms)); }
  // Taps a shown element of the interface by name (a button of the HUD, a
  // panel, the strip or a way out), which leaves a puzzle as it is; false
  // when none can be tapped.
  bool tapNamed(std::string_view name) {
    const display::Node* node = driver_.findShown(name);
    if (node == nullptr) return false;
    const auto at = driver_.aim(*node);
    if (!at) return false;
    exec(fmt::format("tap {} {}", at->x, at->y), std::string(name));
    return true;
  }

  // Taps element `name` inside the shown shell panel `panel`, whose name
  // other panels' elements share; false when it cannot be tapped.
  bool tapIn(std::string_view panel, std::string_view name) {
    const display::Node* root = driver_.findShown(panel);
    if (root == nullptr) return false;
    const display::Node* node = framework::clips::findElement(*root, name);
    if (node == nullptr || !Driver::shown(*node)) return false;
    const auto at = driver_.aim(*node);
    if (!at) return false;
    exec(fmt::format("tap {} {}", at->x, at->y), fmt::format("{} {}", panel, name));
    return true;
  }

  // The shell's panels that come up by themselves over whatever is shown:
  // an advertisement's stand-in, which closes once its countdown is out, the
  // daily reward, whose close ring shows once its coins are taken, the
  // notices of the store's daily box, and the reward of a video watched in
  // the store, taken by its claim. They are put away as a player would, the
  // topmost first.
  void putAwayPopUps() {
    for (std::int64_t waited = 0;; waited += kSliceMs) {
      shell::ShellRoot& shell = driver_.game().shell();
      shell::DailyPanel* daily = shell.daily();
      const bool ad = shell.adCardShown();
      const bool gift = daily != nullptr && daily->shown();
      const bool notice =
          daily != nullptr && (daily->drpopup().shown() || daily->drpopup1().shown());
      const bool reward = shell.store().rewardPopup().shown();
      if (!ad && !gift && !notice && !reward) return;
      if (waited > kPopUpLimitMs) {
        throw Broke{ad       ? "the advertisement's stand-in cannot be closed"
                    : gift   ? "the daily reward cannot be closed"
                    : notice ? "the daily box's notice cannot be closed"
                             : "the store's video reward cannot be claimed"};
      }
      if (ad) {
        if (!tapIn(shell::kAdCardName, kAdCardClose)) wait(kSliceMs);
      } else if (shell.resumePopupShown() && tapNamed(kShellResumeButton)) {
        // Back from the background: the resume popup lies over the rest.
      } else if (shell.exitPanelShown() && tapNamed(kShellStayButton)) {
        // The back key's exit panel opens over every other panel.
      } else if (gift) {
        if (!tapIn(shell::kDailyName, kHintPanelClose) &&
            !tapIn(shell::kDailyName, kDailyFirstChest)) {
          wait(kSliceMs);
        }
      } else if (notice) {
        if (!tapIn(shell::kWaitNoticeName, kDailyNoticeClose) &&
            !tapIn(shell::kRichNoticeName, kDailyNoticeClose)) {
          wait(kSliceMs);
        }
      } else if (!shell.store().rewardPopup().waiting() ||
                 !tapIn(shell::kRewardPopupName, kRewardClaim)) {
        wait(kSliceMs);  // the claimed reward flies to the counter, then hides
      }
    }
  }

  // ---- the game's state ----

  framework::LevelRoot* level() { return driver_.game().level(); }
  framework::shared_ui::LevelFlow* flow() { return driver_.game().levelFlow(); }
  bool complete() {
    auto* shown = flow();
    return shown != nullptr && shown->completeShown();
  }
  bool inPlay() {
    auto* shown = flow();
    return shown != nullptr && shown->inPlay() && !shown->completeShown();
  }
  std::string scene() {
    framework::LevelRoot* open = level();
    return open != nullptr ? open->gameMc().currentLabel() : std::string();
  }

  // From launch to the first scene of a new game.
  void start() {
    exec("restart", "a fresh start");
    intoPlay();
  }

  // From wherever the game is (its logo, the level's menu) into play:
  // Continue when the menu offers it, else Play.
  void intoPlay() {
    for (std::int64_t waited = 0; !inPlay(); waited += kSliceMs) {
      if (waited > kOpenLimitMs) throw Broke{"the level's play did not start"};
      // The title's entry may open the daily reward over it, and the game
      // page's an advertisement.
      putAwayPopUps();
      if (inPlay()) break;
      auto* shown = flow();
      const std::string screen = driver_.game().shell().screen();
      if (level() == nullptr && screen == shell::kLangLabel) {
        // A first start asks for the language: English is kept.
        if (!tapNamed("Titlecontinue"))
          throw Broke{"the language screen's confirm cannot be tapped"};
      } else if (level() == nullptr && screen == shell::kTitleLabel) {
        // The shell's road into the level: the title's Play, then the level,
        // once any panel random play opened over the title is put away.
        if (!tapNamed(kTitlePlayButton) && !putAwayShellPanel()) {
          throw Broke{"the title's Play cannot be tapped"};
        }
      } else if (level() == nullptr && screen == shell::kSelectLabel) {
        if (!tapNamed("L" + std::to_string(level_)) && !putAwayShellPanel()) {
          throw Broke{fmt::format("level {} cannot be chosen on level select", level_)};
        }
      } else if (shown != nullptr && shown->menuShown()) {
        const bool resume = shown->continueOffered();
        if (!tapNamed(resume ? kContinueButton : kPlayButton)) {
          throw Broke{"the menu's button cannot be tapped"};
        }
        if (!resume) rebase_ = true;  // a new game: nothing held, nothing used
      } else {
        wait(kSliceMs);
      }
    }
    if (rebase_) rebase();
  }

  // Puts away the topmost panel of the shell's screens: the exit panel by
  // staying, any other by its close button; false when none can be.
  bool putAwayShellPanel() {
    if (driver_.game().shell().exitPanelShown() && tapNamed(kShellStayButton)) return true;
    return std::ranges::any_of(kShellPanelCloses,
                               [this](std::string_view name) { return tapNamed(name); });
  }

  void restarted() {
    watched_ = nullptr;
    subscription_.cancel();
    lockedSince_.reset();
    rebase_ = true;
  }

  // ---- checks after every command ----

  void afterCommand() {
    framework::LevelRoot* open = level();
    if (open == nullptr) return;
    // A level built anew may reuse the old one's memory, so it is told by
    // its build number, not its address.
    if (open != watched_ || driver_.game().levelBuilds() != watchedBuild_) {
      watched_ = open;
      watchedBuild_ = driver_.game().levelBuilds();
      subscription_ = open->inventory().subscribe([this](const framework::InventoryEvent& event) {
        if (const auto* removed = std::get_if<framework::ItemRemoved>(&event)) {
          used_[removed->icon] += removed->count;
        }
      });
    }
    const std::string label = open->gameMc().currentLabel();
    if (label != visit_) {
      visit_ = label;
      dirty_ = false;
    }
    if (!inPlay() || rebase_) return;
    checkLock(*open);
    checkItems(*open, used_);
    Moment now{open->data().setFlags(), used_};
    std::sort(now.flags.begin(), now.flags.end());
    if (moments_.empty() || !(moments_.back() == now)) moments_.push_back(std::move(now));
  }

  void checkLock(framework::LevelRoot& open) {
    if (!open.inputLocked()) {
      lockedSince_.reset();
      return;
    }
    const std::int64_t now = driver_.nowMs();
    if (!lockedSince_) lockedSince_ = now;
    if (now - *lockedSince_ > kStuckLockMs) {
      throw Broke{
          fmt::format("stuck lock: input locked for {} ms in {}", now - *lockedSince_, scene())};
    }
  }

  // Units of each item the taken flags account for.
  static std::map<int, int> takenUnits(framework::LevelRoot& open) {
    std::string prefix = framework::clips::takenFlag(0);
    prefix.pop_back();  // "obj_taken0" without its number
    std::map<int, int> taken;
    for (const std::string& flag : open.data().setFlags()) {
      if (!flag.starts_with(prefix)) continue;
      const int object = framework::puzzles::elementNumber(flag, prefix);
      if (object > 0) ++taken[open.profile().iconOfObject(object)];
    }
    return taken;
  }

  // The inventory's faults when `used` units have gone: an icon in two
  // slots, an item no taken flag accounts for, and a difference between what
  // is held and what was taken and not used (lost or duplicated units).
  std::optional<std::string> itemFault(framework::LevelRoot& open, const std::map<int, int>& used) {
    framework::Inventory& inventory = open.inventory();
    const std::vector<int> icons = inventory.icons();
    std::set<int> seen;
    for (const int icon : icons) {
      if (!seen.insert(icon).second)
        return fmt::format("duplicated item: icon {} in two slots", icon);
    }
    std::map<int, int> taken = takenUnits(open);
    std::map<int, int> held;
    for (const int icon : icons) held[icon] = inventory.count(icon);
    for (const int icon : icons) {
      if (!taken.contains(icon)) return fmt::format("item {} is held with no taken flag", icon);
    }
    std::map<int, int> expected;
    for (const auto& [icon, units] : taken) {
      const auto gone = used.find(icon);
      expected[icon] = units - (gone != used.end() ? gone->second : 0);
    }
    for (const auto& [icon, units] : expected) {
      const int has = held.contains(icon) ? held[icon] : 0;
      if (has != units) {
        return fmt::format("{} item: icon {} held {} times, taken and not used {} (holding {})",
                           has < units ? "lost" : "duplicated", icon, has, units, describe(held));
      }
    }
    return std::nullopt;
  }

  void checkItems(framework::LevelRoot& open, const std::map<int, int>& used) {
    if (auto fault = itemFault(open, used)) throw Broke{*fault + " in " + scene()};
  }

  // After a restart or a new game the level plays from a stored record:
  // it must hold what the game held at some moment with the same flags.
  void rebase() {
    rebase_ = false;
    framework::LevelRoot& open = *level();
    std::vector<std::string> flags = open.data().setFlags();
    std::sort(flags.begin(), flags.end());
    const Moment* latest = nullptr;
    for (auto at = moments_.rbegin(); at != moments_.rend(); ++at) {
      if (at->flags != flags) continue;
      if (latest == nullptr) latest = &*at;
      if (!itemFault(open, at->used)) {
        used_ = at->used;
        afterCommand();
        return;
      }
    }
    if (latest == nullptr) {
      throw Broke{"the game resumed with flags it never had: " + fmt::format("{}", flags.size()) +
                  " set in " + scene()};
    }
    throw Broke{"after resuming, " + itemFault(open, latest->used).value_or("")};
  }

  // ---- what can be touched ----

  // Every named element a tap reaches now, once per point.
  std::vector<Tappable> tappables() {
    std::vector<Tappable> found;
    std::set<std::pair<long, long>> points;
    collect(driver_.stage(), found, points);
    return found;
  }

  void collect(const display::Node& node, std::vector<Tappable>& found,
               std::set<std::pair<long, long>>& points) {
    for (std::size_t index = 0; index < node.childCount(); ++index) {
      const display::Node& child = *node.childAt(index);
      if (!child.visible() || child.alpha() <= 0.0 || !child.inputEnabled()) continue;
      // The coin buttons lead out of the level into the shell's store, which
      // its own tests play; the level is explored without them.
      if (std::ranges::find(kStoreOpeners, child.name()) != kStoreOpeners.end()) continue;
      if (!child.name().empty()) {
        if (const auto at = driver_.aim(child)) {
          if (points.insert({std::lround(at->x), std::lround(at->y)}).second) {
            found.push_back({child.name(), *at});
          }
        }
      }
      if (child.mouseChildren()) collect(child, found, points);
    }
  }

  // The held items whose slots show on the strip's page, with where to press.
  std::vector<std::pair<int, Point>> slotsShown() {
    std::vector<std::pair<int, Point>> shown;
    framework::LevelRoot& open = *level();
    for (const int icon : open.inventory().icons()) {
      const int slot = open.inventory().slotOf(icon);
      const int position = open.inventory().layoutPosition(slot);
      if (position < 1 || position > kVisibleSlots) continue;
      const auto [x, y] = open.inventoryView().windowCentre(position);
      shown.emplace_back(icon, Point{x, y});
    }
    return shown;
  }

  // Where the shown scene's drop rules take item `icon`.
  std::vector<Point> dropTargets(int icon) {
    std::vector<Point> targets;
    framework::LevelRoot& open = *level();
    const display::Node* shownScene = open.gameMc().sceneNode();
    if (shownScene == nullptr) return targets;
    for (const auto& rule : open.rules().drops) {
      if (rule.icon != icon || rule.scene != scene()) continue;
      for (const auto& way : rule.alternatives) {
        if (const display::Node* hit = framework::clips::findElement(*shownScene, way.hit)) {
          targets.push_back(centreOf(*hit));
        }
      }
    }
    return targets;
  }

  // The puzzle clips of the shown scene with their puzzles, found as the
  // level binds them: by the kind and parameters its scene gives the clip.
  std::vector<std::pair<const display::Node*, const framework::puzzles::PuzzleDefinition*>>
  puzzlesShown() {
    std::vector<std::pair<const display::Node*, const framework::puzzles::PuzzleDefinition*>> found;
    framework::LevelRoot& open = *level();
    if (const display::Node* shownScene = open.gameMc().sceneNode()) {
      findPuzzles(*shownScene, open.puzzles(), found);
    }
    return found;
  }

  static void findPuzzles(
      const display::Node& node, const framework::puzzles::PuzzlesBySymbol& puzzles,
      std::vector<std::pair<const display::Node*, const framework::puzzles::PuzzleDefinition*>>&
          found) {
    for (std::size_t index = 0; index < node.childCount(); ++index) {
      const display::Node& child = *node.childAt(index);
      const auto* clip = dynamic_cast<const display::Clip*>(&child);
      const auto* parent = dynamic_cast<const display::Clip*>(&node);
      if (clip != nullptr && parent != nullptr) {
        for (const display::ChildDef& placed : parent->def().children) {
          if (placed.name != child.name() || placed.kind != framework::content::kPuzzleClipKind) {
            continue;
          }
          std::optional<std::string> param;
          if (placed.params.is_object() && placed.params.contains("puzzle") &&
              placed.params["puzzle"].is_string()) {
            param = placed.params["puzzle"].get<std::string>();
          }
          const auto entry = puzzles.find(framework::content::puzzleName(clip->def().name, param));
          if (entry != puzzles.end()) found.emplace_back(&child, entry->second.get());
          break;
        }
      }
      findPuzzles(child, puzzles, found);
    }
  }

  // Plays the puzzle's solving inputs on its clip, as a player who knows the
  // answer would; the puzzle must have been laid out fresh by this visit.
  void solve(const display::Node& clip, const framework::puzzles::PuzzleDefinition& puzzle) {
    const auto inputs = puzzle.solvingInputs();
    // A tap may change the scene or leave the level, which frees the clip.
    const display::NodeRef shownClip = clip.ref();
    int presses = 0;
    for (const auto& input : inputs) {
      // A board that clears between its rounds locks input meanwhile.
      for (std::int64_t waited = 0;
           level() != nullptr && level()->inputLocked() && waited < kLockedSolveWaitMs;
           waited += kSliceMs) {
        wait(kSliceMs);
      }
      const display::Node* live = shownClip.get();
      if (live == nullptr) return;
      const display::Node* element = framework::clips::findElement(*live, input.element);
      const auto at =
          element != nullptr && Driver::shown(*element) ? driver_.aim(*element) : std::nullopt;
      if (input.element == framework::puzzles::kCoverElement) {
        if (!at) continue;  // a cover that stays open
        tap(*at, "solve: open the cover");
        wait(kCoverOpensMs);
        continue;
      }
      if (!at) return;  // the puzzle is not taking these inputs; play on
      tap(*at, "solve: " + input.element);
      if (input.phase == framework::puzzles::PointerPhase::kDown && ++presses % 2 == 0) {
        wait(kTokenArrivesMs);
      }
    }
  }

  // Leaves a close-up or inspect view; false when the scene has no way out.
  bool leave() {
    for (const char* way : kWaysOut) {
      if (tapNamed(way)) return true;
    }
    return false;
  }

  // ---- random play ----

  template <typename Choices>
  const auto& pick(const Choices& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_)];
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  void randomStep() {
    if (!inPlay()) {
      intoPlay();
      return;
    }
    enum Kind {
      kTap,
      kWrongTap,
      kDropOnTarget,
      kDropAnywhere,
      kSolve,
      kShortWait,
      kLongWait,
      kBack,
      kBackground,
      kRestart,
      kHint,
      kKinds
    };
    // A fresh visit to a puzzle is often solved at once, without its clue.
    const auto puzzles = dirty_ ? decltype(puzzlesShown()){} : puzzlesShown();
    std::vector<double> weights(kKinds, 0);
    weights[kTap] = 50;
    weights[kWrongTap] = 6;
    weights[kDropOnTarget] = 10;
    weights[kDropAnywhere] = 4;
    weights[kSolve] = puzzles.empty() ? 0 : 40;
    weights[kShortWait] = 8;
    weights[kLongWait] = 3;
    weights[kBack] = 1;
    weights[kBackground] = 2;
    weights[kRestart] = 1.5;
    weights[kHint] = 3;
    const int kind = std::discrete_distribution<int>(weights.begin(), weights.end())(random_);
    switch (kind) {
      case kTap: {
        const auto all = tappables();
        if (all.empty()) return wait(kSliceMs);
        const Tappable& chosen = pick(all);
        return tap(chosen.at, chosen.name);
      }
      case kWrongTap:
        return tap({std::uniform_real_distribution<double>(0, display::Stage::kWidth)(random_),
                    std::uniform_real_distribution<double>(0, display::Stage::kHeight)(random_)},
                   "a tap anywhere");
      case kDropOnTarget:
      case kDropAnywhere: {
        const auto slots = slotsShown();
        if (slots.empty()) return wait(kSliceMs);
        const auto& [icon, from] = pick(slots);
        const auto targets = kind == kDropOnTarget ? dropTargets(icon) : std::vector<Point>{};
        if (!targets.empty())
          return drag(from, pick(targets), fmt::format("item {} on its target", icon));
        const Point anywhere{
            std::uniform_real_distribution<double>(0, display::Stage::kWidth)(random_),
            std::uniform_real_distribution<double>(0, display::Stage::kHeight)(random_)};
        return drag(from, anywhere, fmt::format("item {} anywhere", icon));
      }
      case kSolve: {
        const auto& [clip, puzzle] = pick(puzzles);
        return solve(*clip, *puzzle);
      }
      case kShortWait:
        return wait(std::uniform_int_distribution<std::int64_t>(20, 400)(random_));
      case kLongWait:
        return wait(std::uniform_int_distribution<std::int64_t>(800, 3000)(random_));
      case kBack:
        return exec("back");
      case kBackground:
        exec("background");
        if (chance(0.5)) wait(std::uniform_int_distribution<std::int64_t>(10, 2000)(random_));
        if (chance(0.3)) return exec("restart", "killed while away");
        exec("resume");
        // Coming back alone keeps the game paused behind the resume popup,
        // which may lie under an advertisement that opened meanwhile or an
        // exit panel the random play opened. An advertisement's close
        // resumes the game itself and takes the popup away.
        putAwayPopUps();
        if (driver_.game().shell().exitPanelShown()) tapNamed(kShellStayButton);
        if (driver_.game().shell().resumePopupShown() && !tapNamed(kShellResumeButton)) {
          throw Broke{"the resume popup cannot be pressed"};
        }
        return;
      case kRestart:
        return exec("restart", "killed");
      default:
        if (!tapNamed(kHintButton)) wait(kSliceMs);
        return;
    }
  }

  // ---- the hint phase ----

  void followHints() {
    std::map<std::string, int> seen;
    for (int step = 0; step < kMostHintSteps; ++step) {
      settle();
      if (complete()) return;
      const std::string before = scene();
      framework::hints::LevelHints* hints = driver_.game().levelHints();
      if (hints == nullptr) throw Broke{"the level has no hints"};
      // A view the level gives no hint list (nothing to do there) is left, as
      // a player would.
      if (!level()->rules().hints.contains(before)) {
        if (!leave()) throw Broke{"no way out of " + before + ", which has no hints"};
        continue;
      }
      if (!tapNamed(kHintButton)) throw Broke{"the hint button cannot be pressed in " + before};
      wait(kHintShowsMs);
      const std::string what = followHint(*hints, before);
      std::vector<std::string> flags = level()->data().setFlags();
      const std::string key = fmt::format("{} {} {}", before, what, fmt::join(flags, ","));
      if (++seen[key] > kMostRepeats) {
        throw Broke{fmt::format("dead end: in {} the hint keeps pointing at {}", before, what)};
      }
    }
    throw Broke{fmt::format("dead end: {} hints did not reach the end; the last scene was {}",
                            kMostHintSteps, scene())};
  }

  // Back to plain play before the next press: into play, the missions panel
  // closed, the lock and the hint button's flights over.
  void settle() {
    for (std::int64_t waited = 0;; waited += kSliceMs) {
      if (complete()) return;
      if (!inPlay()) intoPlay();
      putAwayPopUps();
      const shell::ShellRoot& shell = driver_.game().shell();
      // The shell's panels: whichever lies on top is put away first.
      if (shell.exitPanelShown() && tapNamed(kShellStayButton)) continue;
      if (shell.resumePopupShown() && tapNamed(kShellResumeButton)) continue;
      if (shell.exitPanelShown() || shell.resumePopupShown()) {
        throw Broke{"the shell's exit panel or resume popup cannot be put away"};
      }
      // Play spent every coin: the out-of-coins popup goes once coins are earned.
      if (driver_.game().shell().levelPlay().outOfCoinsShown()) {
        earnHintPrice();
        wait(kSliceMs);
        if (waited > kStuckLockMs * 2) throw Broke{"the out-of-coins popup stays up"};
        continue;
      }
      // The HUD's glitter jar, walkthrough and coins hang their panels over
      // the level; the store's own popups (an invitation) lie over it and go first.
      shell::LevelHelp& help = driver_.game().shell().help();
      const bool storeUp = driver_.game().shell().store().shown();
      if (help.glitterShown() || help.walkthroughShown() || storeUp) {
        if (putAwayShellPanel()) continue;
        wait(kSliceMs);
        if (waited > kStuckLockMs * 2) throw Broke{"a panel of the shell stays over the level"};
        continue;
      }
      // A hint asked for with too few coins brings up the shell's hint panel.
      if (driver_.game().shell().hintPanel().shown()) {
        if (!tapNamed(kHintPanelClose)) throw Broke{"the hint panel cannot be closed"};
        continue;
      }
      if (flow()->missionsOpen()) {
        if (!tapNamed(kMissionsClose)) throw Broke{"the missions panel cannot be closed"};
        continue;
      }
      // The HUD's language button hangs the shell's language list over the level.
      if (driver_.game().shell().languagePanelOpen()) {
        if (!tapNamed("Titlecontinue5")) throw Broke{"the language list cannot be confirmed"};
        continue;
      }
      if (driver_.game().shell().levelPlay().pauseShown()) {
        if (!tapNamed(shell::kPauseContinueButton)) throw Broke{"the pause popup cannot be closed"};
        continue;
      }
      framework::hints::LevelHints* hints = driver_.game().levelHints();
      // A card left open by random play covers the interface until closed.
      if (hints != nullptr && !hints->busy() && hints->view().cardNumber()) {
        if (!tapNamed(framework::hints::HintArt::kClose)) {
          throw Broke{"the hint card cannot be closed in " + scene()};
        }
        continue;
      }
      if (!level()->inputLocked() && (hints == nullptr || !hints->busy())) {
        earnHintPrice();
        return;
      }
      wait(kSliceMs);  // a stuck lock is caught by the lock check
      if (waited > kStuckLockMs * 2) throw Broke{"the hint button stays busy in " + scene()};
    }
  }

  // The next hint is paid for: a purse short of its price gets the price of
  // a good many hints, as a player would earn them in the store, so that the
  // hints alone still lead to the end whatever random play spent. The coins
  // reach the counters and the file with the next change of the balance.
  void earnHintPrice() {
    economy::Balances& balances = driver_.game().balances();
    const std::int32_t price = driver_.game().shell().hintPanel().hints().currentPrice();
    if (balances.coins() >= price) return;
    balances.addCoins(static_cast<std::int64_t>(price) * kHintsEarned);
  }

  // Where to tap a marker that takes no input: on a collectable it covers
  // that can be taken (a marker may lie over several, some gone), else in
  // its middle, on what it marks.
  Point underMarker(const display::Node& marker) {
    const render::Rect box = marker.stageBounds();
    const display::Node* shownScene = level()->gameMc().sceneNode();
    std::optional<Point> found;
    const auto look = [&](const auto& self, const display::Node& node) -> void {
      for (std::size_t i = 0; i < node.childCount() && !found; ++i) {
        const display::Node& child = *node.childAt(i);
        if (child.name().starts_with("object") && Driver::shown(child) &&
            !box.intersect(child.stageBounds()).empty()) {
          found = driver_.aim(child);
        }
        if (!found) self(self, child);
      }
    };
    if (shownScene != nullptr && box.width > 0 && box.height > 0) look(look, *shownScene);
    return found.value_or(centreOf(marker));
  }

  // Does what the shown hint says; returns what it pointed at.
  std::string followHint(framework::hints::LevelHints& hints, const std::string& before) {
    const framework::hints::DisplayHintView& view = hints.view();
    if (const auto card = view.cardNumber()) {
      followCard(*card);
      return fmt::format("card {}", *card);
    }
    framework::LevelRoot& open = *level();
    const auto pointed = view.pointedAt();
    const auto hand = view.handTarget();
    if (pointed.empty()) {
      if (scene() != before) return "the scene " + scene();
      throw Broke{"hint points at nothing in " + before + ": no marker, card or change of scene"};
    }
    const display::Node& target = *pointed.front();
    for (int slot = 1; slot <= framework::kSlotCount; ++slot) {
      if (open.inventoryView().slotNode(slot) == &target) return followItem(slot, hand);
    }
    if (!Driver::shown(target)) {
      throw Broke{"hint points at nothing: " + nodePath(target) + " is hidden in " + scene()};
    }
    // The tap may take the element off the stage. A marker that takes no
    // input is tapped in its middle, on what it marks.
    std::string name = target.name();
    const bool touched = dirty_;
    tap(driver_.aim(target).value_or(underMarker(target)), "hinted: " + name);
    // Opening a cover leaves the puzzle under it as it was laid out, so its
    // card can still be followed in this visit.
    if (name == framework::puzzles::kCoverElement) dirty_ = touched;
    return name;
  }

  // A slot glows: the hand shows where its item goes, else the item is
  // looked at in the hand.
  std::string followItem(int slot, const std::optional<std::pair<double, double>>& hand) {
    framework::LevelRoot& open = *level();
    const int icon = open.inventory().slot(slot).icon;
    for (int turns = 0; turns <= framework::kLastPage; ++turns) {
      const int position = open.inventory().layoutPosition(slot);
      if (position >= 1 && position <= kVisibleSlots) break;
      if (!tapNamed(position > kVisibleSlots ? kNextPage : kPreviousPage)) break;
    }
    const int position = open.inventory().layoutPosition(slot);
    if (position < 1 || position > kVisibleSlots) {
      throw Broke{fmt::format("hint points at nothing: slot {} cannot be paged to", slot)};
    }
    const auto [x, y] = open.inventoryView().windowCentre(position);
    const Point from{x, y};
    if (hand) {
      drag(from, {hand->first, hand->second},
           fmt::format("hinted: item {} where the hand goes", icon));
      return fmt::format("item {} to {} {}", icon, hand->first, hand->second);
    }
    tap(from, fmt::format("hinted: item {}", icon));
    return fmt::format("item {}", icon);
  }

  // A card shows a puzzle's solution: close it and enter that solution,
  // on a fresh visit; else leave, so the next visit lays the puzzle out anew.
  void followCard(int card) {
    framework::LevelRoot& open = *level();
    const auto* puzzle = framework::hints::puzzleOfCard(open.puzzles(), card);
    if (puzzle == nullptr) throw Broke{fmt::format("card {} has no puzzle", card)};
    if (!tapNamed(framework::hints::HintArt::kClose)) {
      throw Broke{fmt::format("card {} cannot be closed", card)};
    }
    for (const auto& [clip, shown] : puzzlesShown()) {
      if (shown->frame().number != puzzle->frame().number) continue;
      if (dirty_) {
        if (!leave()) throw Broke{"no way out of " + scene()};
        return;
      }
      return solve(*clip, *shown);
    }
    throw Broke{fmt::format("hint points at nothing: card {} shows in {}, away from its puzzle",
                            card, scene())};
  }

  Driver& driver_;
  int level_;
  std::mt19937_64 random_;
  CrashNote* note_ = nullptr;
  framework::LevelRoot* watched_ = nullptr;
  std::uint64_t watchedBuild_ = 0;
  framework::InventoryEvents::Subscription subscription_;
  std::map<int, int> used_;
  std::vector<Moment> moments_{Moment{}};
  bool rebase_ = false;
  std::optional<std::int64_t> lockedSince_;
  // The scene of this visit, and whether anything was touched in it since.
  std::string visit_;
  bool dirty_ = false;
};

void emptyFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

std::optional<ExploreFailure> explore(Driver& driver, const std::filesystem::path& saves,
                                      const ExploreSettings& settings) {
  CrashNote note;
  crashNote = &note;
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) std::signal(signal, writeCrashNote);
  std::optional<ExploreFailure> failure;
  for (int number = 1; number <= settings.runs && !failure; ++number) {
    emptyFolder(saves);
    note.script.clear();
    note.header = fmt::format(
        "# run {} of seed {} crashed the game; replay: pelverine-playtest --seed {} script -\n",
        number, settings.seed, settings.seed);
    Run run(driver, settings.level, settings.seed, number);
    if (auto reason = run.play(note)) {
      failure = ExploreFailure{
          number, *reason,
          fmt::format(
              "# run {} of seed {}: {}\n# replay: pelverine-playtest --seed {} script -\n{}",
              number, settings.seed, *reason, settings.seed, note.script)};
    } else if (settings.finished) {
      settings.finished(number);
    }
  }
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) std::signal(signal, SIG_DFL);
  crashNote = nullptr;
  return failure;
}

}  // namespace pelverine::playtest
