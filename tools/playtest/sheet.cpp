#include "playtest/sheet.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "framework/hints/display_hint_view.h"
#include "platform/display/clip.h"

namespace pelverine::playtest {
namespace {

// The level opens through the title and the grid, after the game page's
// loader; it is waited for in these steps, at most this long.
constexpr std::int64_t kOpenStepMs = 100;
constexpr std::int64_t kOpenLimitMs = 20000;
// The menu's button that starts play, and how long its closing takes.
constexpr const char* kPlayButton = "play_btn";
constexpr std::int64_t kPlayStartMs = 500;
// Controller steps that are not scenes: set-up before play and the end.
constexpr std::array<std::string_view, 3> kNotScenes = {"start", "game", "end"};
constexpr const char* kOpenSuffix = "-open";
constexpr const char* kCardSuffix = "-card";
// Shows every clip below `node` at its last step: a picture with states in
// its last state, an animation group at its end. Step scripts are dropped
// first, so that the rules behind a step neither run nor change the scene
// being pictured; the game driven here is thrown away afterwards.
void openEverything(display::Node& node) {
  for (std::size_t index = 0; index < node.childCount(); ++index) {
    display::Node* child = node.childAt(index);
    if (auto* clip = dynamic_cast<display::Clip*>(child); clip != nullptr) {
      for (int step = 1; step <= clip->totalSteps(); ++step) {
        clip->setStepScript(step, {});
      }
      clip->gotoAndStop(clip->totalSteps());
    }
    openEverything(*child);
  }
}

// The views each hint card shows over, by view: the card's list's own view,
// or the one its rule moves to first, as the hint button would. The rules of
// shared runs stand in every list that includes them.
using CardsByView = std::map<std::string, std::vector<int>, std::less<>>;

CardsByView cardsByView(const framework::rules::LevelRules& rules) {
  using framework::rules::Hint;
  CardsByView cards;
  for (const auto& [view, list] : rules.hints) {
    for (const framework::rules::HintRule& rule : list) {
      if (rule.hint.kind != Hint::Kind::Card) continue;
      const std::string& shownIn = rule.hint.move == Hint::Move::Go ? rule.hint.moveTo : view;
      std::vector<int>& numbers = cards[shownIn];
      if (std::find(numbers.begin(), numbers.end(), rule.hint.number) == numbers.end()) {
        numbers.push_back(rule.hint.number);
      }
    }
  }
  for (auto& [view, numbers] : cards) std::sort(numbers.begin(), numbers.end());
  return cards;
}

// Scene labels of the controller in step order.
std::vector<std::string> sceneLabels(const display::Clip& controller) {
  std::vector<std::pair<int, std::string>> byStep;
  for (const auto& [label, step] : controller.def().labels) {
    if (std::find(kNotScenes.begin(), kNotScenes.end(), label) == kNotScenes.end()) {
      byStep.emplace_back(step, label);
    }
  }
  std::sort(byStep.begin(), byStep.end());
  std::vector<std::string> labels;
  labels.reserve(byStep.size());
  for (auto& entry : byStep) labels.push_back(std::move(entry.second));
  return labels;
}

std::string escapeHtml(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

bool writeIndex(const std::filesystem::path& file, const std::vector<std::string>& pictures,
                std::string& error) {
  std::ofstream out(file);
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Scenes</title>\n"
         "<style>body{font-family:sans-serif;background:#222;color:#ddd}"
         "main{display:grid;grid-template-columns:repeat(auto-fill,minmax(320px,1fr));gap:12px}"
         "figure{margin:0}img{width:100%;display:block}figcaption{padding:4px 0}</style>\n"
         "</head><body><main>\n";
  for (const auto& picture : pictures) {
    const std::string name = std::filesystem::path(picture).stem().string();
    out << "<figure><a href=\"" << escapeHtml(picture) << "\"><img src=\"" << escapeHtml(picture)
        << "\" alt=\"" << escapeHtml(name) << "\"></a><figcaption>" << escapeHtml(name)
        << "</figcaption></figure>\n";
  }
  out << "</main></body></html>\n";
  if (!out.flush()) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace

bool writeSheet(Driver& driver, int number, const std::filesystem::path& dir,
                std::vector<std::string>& written, std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) {
    error = "cannot make the folder '" + dir.string() + "': " + made.message();
    return false;
  }
  if (!driver.chooseLevel(number, error)) return false;
  for (std::int64_t waited = 0; driver.game().level() == nullptr && waited < kOpenLimitMs;
       waited += kOpenStepMs) {
    driver.advance(kOpenStepMs);
  }
  framework::LevelRoot* level = driver.game().level();
  if (level == nullptr) {
    error = "the level did not open";
    return false;
  }
  std::ostringstream unused;
  if (!driver.run(Command{0, std::string("tap ") + kPlayButton, Tap{Target{kPlayButton, 0, 0}}},
                  unused, error)) {
    return false;
  }
  driver.advance(kPlayStartMs);

  framework::LevelController& controller = level->gameMc();
  // Cards are drawn by the level's own hint view, over the scene at rest.
  framework::hints::DisplayHintView hints(controller, level->inventoryView(), &level->rules(),
                                          {&driver.game().library(), &level->puzzles(), nullptr});
  const CardsByView cards = cardsByView(level->rules());
  for (const std::string& label : sceneLabels(controller.clip())) {
    if (!controller.show(label) || controller.sceneNode() == nullptr) {
      continue;  // a scene the level's art lacks has nothing to picture
    }
    driver.advance(0);
    const std::string rest = label + ".png";
    if (!driver.shot((dir / rest).string(), error)) return false;
    written.push_back(rest);

    if (const auto offered = cards.find(label); offered != cards.end()) {
      for (int card : offered->second) {
        hints.showCard(card);
        if (hints.card() == nullptr) {
          error = "hint card " + std::to_string(card) + " cannot be drawn over " + label;
          return false;
        }
        driver.advance(0);
        const std::string shown = label + kCardSuffix + std::to_string(card) + ".png";
        if (!driver.shot((dir / shown).string(), error)) return false;
        written.push_back(shown);
        hints.closeCard();
        driver.advance(0);
      }
    }

    openEverything(*controller.sceneNode());
    driver.advance(0);
    const std::string opened = label + kOpenSuffix + ".png";
    if (!driver.shot((dir / opened).string(), error)) return false;
    written.push_back(opened);
  }
  return writeIndex(dir / "index.html", written, error);
}

}  // namespace pelverine::playtest
