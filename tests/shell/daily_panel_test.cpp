// The daily panel over a small stand-in of its art: its counters follow a
// claim on whichever screen the panel is over, its close ring comes with the
// coins, and a close during a flight still writes what was paid.
#include "shell/economy/daily_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "panel_parts.h"

namespace pelverine::shell {
namespace {

// Slots of three steps, a close ring and the two 14-step flights.
constexpr const char* kPack = R"({"symbols": {
  "slot": {"steps": 3, "children": [{"name": "face", "rect": [0, 0, 20, 20]}]},
  "fly": {"steps": 14, "segments": [{"name": "fly", "from": 2, "to": 14}],
          "children": [{"name": "coin", "rect": [0, 0, 20, 20],
                        "keys": [{"step": 1, "x": 0}, {"step": 14, "x": 300}]}]},
  "shell_daily": {"children": [{"name": "c1", "symbol": "slot"}, {"name": "c2", "symbol": "slot"},
                               {"name": "k1", "symbol": "slot"},
                               {"name": "btnClose", "rect": [0, 0, 20, 20]},
                               {"name": "coin1", "symbol": "fly"},
                               {"name": "key1", "symbol": "fly"}]},
  "shell_dailynotice": {"children": [{"name": "btnclose", "rect": [0, 0, 20, 20]}]}}})";

struct Fixture : testing::PanelParts {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dailypanel-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    library.loadText(kPack, "test");
    main = std::make_unique<host::MainStorage>(dir);
    balances = std::make_unique<economy::Balances>(*main);
    // Level select is shown: the panel's counters are not the title's.
    balances->setView(
        {[] { return economy::Screen::Select; }, [] { return false; }, [] { return false; }});
    rules = std::make_unique<economy::DailyReward>(economy::DailyReward::Services{
        *main, *balances, scheduler, wall, [] { return 0.0; },
        [this](services::ServerClock::Answer answer) { asked.push_back(std::move(answer)); }});
    panel =
        std::make_unique<DailyPanel>(parts(), layer, *rules, *balances, [](services::DailyCell) {});
  }
  ~Fixture() {
    panel.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // The first node of that name under the panels, depth first.
  static display::Node* search(display::Node& node, std::string_view name) {
    for (std::size_t i = 0; i < node.childCount(); ++i) {
      display::Node& child = *node.childAt(i);
      if (child.name() == name) return &child;
      if (display::Node* found = search(child, name)) return found;
    }
    return nullptr;
  }
  display::Node* find(const char* name) { return search(layer, name); }
  void click(const char* name) {
    display::Node* target = find(name);
    ASSERT_NE(target, nullptr) << name;
    display::Event event(display::EventType::Click, target, 0, 0);
    target->dispatchHere(event);
  }
  std::string shown(const char* name) {
    auto* field = dynamic_cast<display::TextField*>(find(name));
    return field == nullptr ? "?" : field->text();
  }
  void fly(const char* group) {
    auto* clip = dynamic_cast<display::Clip*>(find(group));
    for (int i = 0; i < 14 && clip != nullptr; ++i) clip->advance();
  }

  std::filesystem::path dir;
  time::FollowingWallClock wall{clock, 1'767'225'600'000};
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<economy::Balances> balances;
  std::unique_ptr<economy::DailyReward> rules;
  std::unique_ptr<DailyPanel> panel;
  std::vector<services::ServerClock::Answer> asked;
};

TEST(DailyPanel, ItsCountersShowAClaimOverAnyScreen) {
  Fixture f;
  f.rules->dailyreward();
  ASSERT_TRUE(f.panel->shown());
  EXPECT_EQ(f.shown("txtKeys"), "0");
  f.click("k1");
  f.fly("key1");
  EXPECT_EQ(f.shown("txtKeys"), "1");
  f.click("c1");
  EXPECT_EQ(f.shown("txtCoins"), "3700");  // 2,000 held and 1,700 drawn at 2,000
  f.fly("coin1");
  EXPECT_EQ(f.shown("txtCoins"), "3700");
}

TEST(DailyPanel, TheCloseRingComesWithTheCoinsAndAClosedFlightStillSaves) {
  Fixture f;
  f.rules->dailyreward();
  EXPECT_FALSE(f.find("btnClose")->visible());
  f.click("k1");
  EXPECT_FALSE(f.find("btnClose")->visible());
  f.click("c1");
  ASSERT_TRUE(f.find("btnClose")->visible());
  f.click("btnClose");  // both flights are still under way
  EXPECT_FALSE(f.panel->shown());
  host::MainStorage again(f.dir);
  EXPECT_EQ(again.fields().totalCoins, 3700);
  EXPECT_EQ(again.fields().NewTotalKeyCount, 1);
  // Reopened, the day starts afresh with both first slots ready again.
  f.main->fields().gift_Timer_checked = true;
  f.rules->dailyreward();
  EXPECT_FALSE(f.find("btnClose")->visible());
  EXPECT_EQ(dynamic_cast<display::Clip*>(f.find("k1"))->currentStep(), 2);
  EXPECT_EQ(dynamic_cast<display::Clip*>(f.find("c2"))->currentStep(), 1);
}

}  // namespace
}  // namespace pelverine::shell
