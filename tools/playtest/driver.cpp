/*
 * Drives the game by script: a named target is looked up among the stage's nodes, its aim point is
 * worked out from where it takes hits, and a hit test tells whether a press there would arrive.
 * Points given as plain coordinates skip all of that. The resulting presses and moves go to the
 * host, whose virtual clock is advanced in small fixed amounts between them. start() builds the
 * game, host and calendar as one set that refer to each other, so it must run before a command, a
 * lookup or a state print. Failures come back as false with a sentence in `error`.
 */
#include "playtest/driver.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

#include "platform/render/image_codec.h"

namespace pelverine::playtest {
namespace {

// The topmost node with this name: later children are drawn on top, so they
// are searched first. Shown nodes win over hidden ones of the same name.
const display::Node* findByName(const display::Node& root, std::string_view name,
                                const display::Node*& hidden) {
  // The index is tested before it is lowered, so the unsigned count ends cleanly at zero and a
  // node without children skips the loop.
  for (std::size_t index = root.childCount(); index-- > 0;) {
    const display::Node* child = root.childAt(index);
    // Descendants are tried before the child itself, so if a shown panel and a shown picture
    // inside it share a name, the inner one is returned. The root's own name is not compared.
    if (const display::Node* found = findByName(*child, name, hidden)) {
      return found;
    }
    if (child->name() == name) {
      if (Driver::shown(*child)) {
        return child;
      }
      // Only the first hidden match is kept, which in this search order is the topmost one. It
      // serves the error text and does not end the search, since a shown node may still follow.
      if (hidden == nullptr) {
        hidden = child;
      }
    }
  }
  return nullptr;
}

// Where an element takes hits, in stage units: its own hit area, else the
// union of its visible descendants' (a picture with states is hit through
// the picture shown), else what it draws.
std::optional<render::Rect> hitBox(const display::Node& node) {
  if (auto own = node.ownHitRect()) {
    return own->transformed(node.stageTransform());
  }
  // Children report boxes already in stage units, so they are joined without another transform.
  // With no hit area anywhere below, the result stays empty, which callers can tell apart from a
  // box of zero size.
  std::optional<render::Rect> united;
  for (std::size_t index = 0; index < node.childCount(); ++index) {
    const display::Node* child = node.childAt(index);
    if (!child->visible()) continue;
    if (auto box = hitBox(*child)) united = united ? united->unite(*box) : *box;
  }
  return united;
}

// Names a node for error messages, from the outermost ancestor below the root down to the node: a
// node "b" inside "a" on the stage gives "a/b". The root is left out because it has no parent, so
// the root alone gives an empty text.
std::string pathOf(const display::Node& node) {
  std::string path;
  for (const display::Node* at = &node; at != nullptr && at->parent() != nullptr;
       at = at->parent()) {
    std::string name = at->name().empty() ? "(unnamed)" : at->name();
    if (!path.empty()) path.insert(0, "/");
    path.insert(0, name);
  }
  return path;
}

}  // namespace

// The options are kept because each start builds a new game from them.
Driver::Driver(app::GameOptions options) : options_(std::move(options)) {}

// Left to itself, C++ would destroy these members in reverse order of declaration: calendar, host,
// then game. That would take the host away from under the game, so the order is written out.
Driver::~Driver() {
  // The game holds on to nodes of the host's stage and to the calendar, so
  // it goes first; the calendar reads the host's clock.
  game_.reset();
  calendar_.reset();
  host_.reset();
}

// Tears down any previous run and builds a new one, so it serves both the first start and a
// restart. The date is read before the calendar is dropped. The game is made before the host
// because the host's options need its texture loader, and the calendar comes last as it follows
// the host's clock. Recorded links and the clipboard text outlive a restart. The clipboard
// callback holds `this`, which stays valid because a Driver can be neither copied nor moved.
bool Driver::start(std::string& error) {
  // A restart finds the calendar where the last run left it.
  const std::int64_t date = calendar_ ? calendar_->epochMs() : kFirstDate;
  game_.reset();
  calendar_.reset();
  host_.reset();
  game_ = std::make_unique<app::Game>(options_);
  headless::HeadlessOptions hostOptions;
  hostOptions.textureLoader = game_->textureLoader();
  host_ = std::make_unique<headless::HeadlessHost>(std::move(hostOptions));
  calendar_ = std::make_unique<time::FollowingWallClock>(host_->clock(), date);
  return game_->start(
      {host_->stage(), host_->scheduler(), host_->tweener(), host_->audio(), host_->textures(),
       host_->loop(), host_->clock(), host_->http(), &links_, calendar_.get(),
       [this](const std::string& text) {
         clipboard_ = text;
         return true;
       }},
      error);
}

// Each branch is chosen at compile time from the action's type, so a branch may use fields that
// only its own kind has.
bool Driver::run(const Command& command, std::ostream& out, std::string& error) {
  return std::visit(
      [&](const auto& action) -> bool {
        using Kind = std::decay_t<decltype(action)>;
        if constexpr (std::is_same_v<Kind, Tap>) {
          return tap(action.target, error);
        } else if constexpr (std::is_same_v<Kind, Drag>) {
          return drag(action.from, action.to, error);
        } else if constexpr (std::is_same_v<Kind, Wait>) {
          host_->advance(action.ms);
          return true;
        } else if constexpr (std::is_same_v<Kind, Back>) {
          host_->back();
          host_->advance(0);
          return true;
        } else if constexpr (std::is_same_v<Kind, Background>) {
          host_->deactivate();
          host_->advance(0);
          return true;
        } else if constexpr (std::is_same_v<Kind, Resume>) {
          host_->activate();
          host_->advance(0);
          return true;
        } else if constexpr (std::is_same_v<Kind, Restart>) {
          // As after the process was killed: nothing is saved on the way out.
          return start(error);
        } else if constexpr (std::is_same_v<Kind, Shot>) {
          return shot(action.file, error);
        } else if constexpr (std::is_same_v<Kind, Include>) {
          // The script's reader plays included scripts in their place.
          error = "an included script must be read before play";
          return false;
        } else {
          // Whatever kind has no branch above lands here. A new kind of command without its own
          // branch would still compile, and would print the state.
          printState(out);
          return true;
        }
      },
      command.action);
}

// Each node's alpha is tested on its own rather than multiplied along the way, so one fully
// transparent ancestor hides the node while several faint ones do not.
bool Driver::shown(const display::Node& node) {
  for (const display::Node* at = &node; at != nullptr; at = at->parent()) {
    if (!at->visible() || at->alpha() <= 0.0) {
      return false;
    }
  }
  return true;
}

std::int64_t Driver::nowMs() const { return host_->clock().nowMs(); }

// Finds the element, noting in `hidden` one of that name that is not drawn.
static const display::Node* findElement(const display::Stage& stage, std::string_view name,
                                        const display::Node*& hidden) {
  if (name.find('/') != std::string_view::npos) {
    const display::Node* node = stage.find(name);
    // A path names one node, so a hidden one is reported as hidden and no other node is searched
    // for in its place.
    if (node != nullptr && !Driver::shown(*node)) {
      hidden = node;
      return nullptr;
    }
    return node;
  }
  return findByName(stage, name, hidden);
}

// The note about a hidden match is dropped here, so a missing and a hidden element both give null.
// resolve() is the one that tells them apart.
const display::Node* Driver::findShown(std::string_view name) const {
  const display::Node* hidden = nullptr;
  return findElement(host_->stage(), name, hidden);
}

// The point a tap on `node` aims at, and the node a tap there reaches.
static std::pair<Driver::Point, const display::Node*> aimPoint(const display::Stage& stage,
                                                               const display::Node& node) {
  // A node with no hit area of its own or below it falls back to its drawn bounds. A box at x 100
  // with width 40 is aimed at x 120.
  const render::Rect box = hitBox(node).value_or(node.stageBounds());
  const Driver::Point point{box.x + box.width / 2, box.y + box.height / 2};
  return {point, stage.hitTest(point.x, point.y)};
}

// Whether a hit on `hitNode` reaches `node`: inside it, or on an ancestor
// that takes its children's input.
static bool reaches(const display::Node& node, const display::Node* hitNode) {
  return hitNode != nullptr && (node.contains(*hitNode) || hitNode->contains(node));
}

std::optional<Driver::Point> Driver::aim(const display::Node& node) const {
  const auto [point, hitNode] = aimPoint(host_->stage(), node);
  if (!reaches(node, hitNode)) return std::nullopt;
  return point;
}

bool Driver::chooseLevel(int level, std::string& error) {
  // The logo plays for about three seconds; past this the title never came.
  constexpr std::int64_t kTitleLimitMs = 20000;
  constexpr std::int64_t kStepMs = 100;
  // Only the 100 ms slices count towards the limit, not the time a tap takes, so the title gets
  // 200 slices before the wait is given up.
  for (std::int64_t waited = 0; game_->shell().screen() != shell::kTitleLabel; waited += kStepMs) {
    if (waited >= kTitleLimitMs) {
      error = "the title did not show";
      return false;
    }
    // A first start asks for the language: English is kept.
    if (game_->shell().screen() == shell::kLangLabel &&
        !tap(Target{"Titlecontinue", 0, 0}, error)) {
      return false;
    }
    host_->advance(kStepMs);
  }
  // The taps run in order and stop at the first that fails, leaving its reason in `error`. The
  // level is looked up as soon as Play's tap ends, with no further wait, and its number is not
  // checked here: one without an "L" element fails as a missing name.
  return tap(Target{"play_mc", 0, 0}, error) &&
         tap(Target{"L" + std::to_string(level), 0, 0}, error);
}

bool Driver::resolve(const Target& target, Point& point, std::string& error) {
  if (!target.name) {
    point = {target.x, target.y};
    return true;
  }
  const display::Stage& stage = host_->stage();
  const display::Node* hidden = nullptr;
  const display::Node* node = findElement(stage, *target.name, hidden);
  if (node == nullptr) {
    error = hidden != nullptr ? "'" + *target.name + "' is hidden"
                              : "no element named '" + *target.name + "' is on the stage";
    return false;
  }
  const auto [aimed, hitNode] = aimPoint(stage, *node);
  // The point is stored before the cover check because drag() uses it even when the target is
  // covered. A missing or hidden target leaves it untouched.
  point = aimed;
  if (!reaches(*node, hitNode)) {
    error = "'" + *target.name + "' is covered" +
            (hitNode != nullptr ? " by '" + pathOf(*hitNode) + "'" : " or takes no input");
    return false;
  }
  return true;
}

bool Driver::tap(const Target& target, std::string& error) {
  Point point;
  if (!resolve(target, point, error)) {
    return false;
  }
  tapAt(point);
  return true;
}

// The press lasts 60 ms of virtual time. The closing advance of zero lets the host take in the
// release without adding to that.
void Driver::tapAt(Point point) {
  host_->pointerMove(point.x, point.y);
  host_->pointerDown(point.x, point.y);
  host_->advance(kTapHoldMs);
  host_->pointerUp(point.x, point.y);
  host_->advance(0);
}

bool Driver::drag(const Target& from, const Target& to, std::string& error) {
  Point start;
  if (!resolve(from, start, error)) {
    return false;
  }
  Point end;
  if (to.name) {
    // The destination may be covered by the very thing being dragged later,
    // so only its position is taken here.
    std::string ignored;
    // This depends on the word "covered" in resolve()'s message, so the two must change together.
    // A missing or hidden destination still fails, before anything is pressed.
    if (!resolve(to, end, ignored) && ignored.find("covered") == std::string::npos) {
      error = ignored;
      return false;
    }
  } else {
    end = {to.x, to.y};
  }
  host_->pointerMove(start.x, start.y);
  host_->pointerDown(start.x, start.y);
  for (int step = 1; step <= kDragSteps; ++step) {
    // The cast keeps the division from rounding down to zero. Going from x 100 to x 220 moves 10
    // units a step, and step 12 of 12 gives exactly 1, so the pointer is at the destination before
    // the release. With the last pause the drag takes 13 times 16, or 208 ms.
    const double along = static_cast<double>(step) / kDragSteps;
    host_->advance(kDragStepMs);
    host_->pointerMove(start.x + (end.x - start.x) * along, start.y + (end.y - start.y) * along);
  }
  host_->advance(kDragStepMs);
  host_->pointerUp(end.x, end.y);
  host_->advance(0);
  return true;
}

bool Driver::shot(const std::string& file, std::string& error) {
  render::Image frame = host_->renderFrame();
  std::vector<std::uint8_t> png = render::encodePng(frame);
  std::ofstream stream(file, std::ios::binary);
  // A file that could not be opened makes the write fail too, so one test covers both that and an
  // empty encoding.
  if (png.empty() || !stream.write(reinterpret_cast<const char*>(png.data()),
                                   static_cast<std::streamsize>(png.size()))) {
    error = "cannot write the screenshot to '" + file + "'";
    return false;
  }
  return true;
}

// Prints one line of JSON. The scene, flags, progress, missions and inventory appear only while a
// level is open, so a reader must expect those keys to be absent.
void Driver::printState(std::ostream& out) {
  nlohmann::json state;
  state["screen"] = game_->shell().screen();
  if (framework::LevelRoot* level = game_->level()) {
    state["scene"] = level->gameMc().currentLabel();
    state["flags"] = level->data().setFlags();
    state["progress"] = level->data().pcount();
    state["missions"] = {{"task1", level->data().mission("task1")},
                         {"task2", level->data().mission("task2")}};
    // Made an array explicitly so that an empty inventory prints as [] and not as null; the panels
    // below do the same.
    nlohmann::json inventory = nlohmann::json::array();
    for (int icon : level->inventory().icons()) {
      inventory.push_back({{"icon", icon}, {"count", level->inventory().count(icon)}});
    }
    state["inventory"] = inventory;
  }
  nlohmann::json panels = nlohmann::json::array();
  if (const auto* flow = game_->levelFlow(); flow != nullptr && flow->missionsOpen()) {
    panels.push_back("missions");
  }
  if (game_->shell().exitPanelShown()) panels.push_back("exit_panel");
  if (game_->shell().resumePopupShown()) panels.push_back("popupMc");
  shell::ShellRoot& shell = game_->shell();
  // The first entry spells out std::pair because the bare braces after it take their type from it.
  // Panels are listed in the order of these checks, not by which lies on top.
  for (const auto& [name, open] : {std::pair{"settMC", shell.settings().shown()},
                                   {"mailpop", shell.contactPopup().shown()},
                                   {"privacy", shell.privacy().shown()},
                                   {"beginner_pop", shell.beginner().shown()},
                                   {"Credit_popup", shell.credits().shown()},
                                   {"socialPopUps", shell.follow().shown()},
                                   {"convert_popup", shell.conversionPopup().shown()},
                                   {"key_converter_popup", shell.keyConverter().shown()},

                                   {"mcEarnCoins", shell.store().shown()},
                                   {"rewardpop", shell.store().rewardPopup().shown()},
                                   {"mcGiftNotFound", shell.store().giftNotice().shown()}}) {
    if (open) panels.push_back(name);
  }
  const shell::LevelPlay& play = shell.levelPlay();
  if (play.pauseShown()) panels.push_back("pauseMc");
  if (play.rewardBoxShown()) panels.push_back("RewardBox");
  if (play.outOfCoinsShown()) panels.push_back("timeout_popup");
  if (shell.spinWheel().shown()) panels.push_back("spinmc");
  if (shell::DailyPanel* daily = shell.daily()) {
    if (daily->shown()) panels.push_back("Daily_Gift");
    if (daily->drpopup().shown()) panels.push_back("drpopup");
    if (daily->drpopup1().shown()) panels.push_back("drpopup1");
  }
  if (shell.help().glitterShown()) panels.push_back("GliterMC");
  if (shell.help().noticeShown()) panels.push_back("glitterpopup");
  if (shell.help().walkthroughShown()) panels.push_back("mcWalkthrough");
  if (shell.hintPanel().shown()) panels.push_back("mcHint11PuzzleContainer");
  if (shell.referrals().invitePopup().shown()) panels.push_back("Invitepopup");
  if (shell.referrals().claimPopup().shown()) panels.push_back("refferalRewrdPopUp");
  state["panels"] = panels;
  state["coins"] = shell.coins();
  state["keys"] = game_->balances().keys();
  state["spins"] = shell.spins().SpinWheelCount();
  state["timeMs"] = host_->clock().nowMs();
  out << state.dump() << '\n';
}

}  // namespace pelverine::playtest
