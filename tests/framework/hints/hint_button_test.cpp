// The hint button over a small rule table: numbering, ownership, the charge,
// the coin's flight and the changes of view that come before it.

#include <gtest/gtest.h>

#include "fake_view.h"
#include "framework/hints/hint_button.h"
#include "framework/hints/hint_number.h"
#include "framework/rules/loader.h"

namespace pelverine::framework::hints {
namespace {

using Log = std::vector<std::string>;

// Within a scene the first row that holds wins, so the tests pick a row by setting flags: t1 is
// the flag obj_taken1, and with t1 and t2 set main1 reaches its card row. The paths are looked up
// by item and scene, and only main1 and zoom1 have one for item 5.
constexpr const char* kRules = R"(
hints:
  main1:
    - not t1 -> scene main1/40
    - not t2 -> nav 3 marked
    - not t3 -> card 3
    - holds 5 -> item 5
    - else leave
  iner2:
    - not t4 -> go main1, item 5
    - else leave
  iner3:
    - else nav 7
  iner4:
    - holds 5 -> go back, item 5
  zoom1:
    - holds 5 -> item 5
  zoom2:
    - else go main1, card 1
paths:
  - item 5 in main1 -> path 11
  - item 5 in zoom1 -> path 12 end
)";

class HintButtonTest : public ::testing::Test {
 protected:
  // Every loader error becomes a failure with its own text, so a typo in the rules is not mistaken
  // for a fault of the button. The charge callback only logs and keeps the reply, which lets each
  // test decide when the answer comes, and whether it comes at all.
  void SetUp() override {
    rules::LoadResult loaded = rules::loadRules({{"hints.yaml", kRules}});
    for (const rules::RuleError& error : loaded.errors) ADD_FAILURE() << error.text();
    rules = std::move(loaded.rules);
    payment.owns = [this](std::string_view key) { return owned.contains(std::string(key)); };
    payment.charge = [this](const HintRequest& request, std::function<void(bool)> reply) {
      log.push_back("charge " + request.key + " kind " + std::to_string(request.kind));
      answer = std::move(reply);
    };
  }
  // Built on first use, so a test can prepare the host before the button exists.
  HintButton& button() {
    if (!button_) {
      button_ = std::make_unique<HintButton>(rules, host, view, payment, scheduler,
                                             HintSettings{1, false});
    }
    return *button_;
  }
  // The clock moves first, so that jobs falling due at exactly the new time are run.
  void advance(std::int64_t ms) {
    clock.advance(ms);
    scheduler.runDue(clock.nowMs());
  }

  // The order of the members matters: each is built from those above it, and button_ is last so
  // that it is destroyed before the host, view and scheduler it refers to.
  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  Log log;
  rules::testing::FakeHost host{scheduler, log};
  testing::FakeView view{host, log};
  rules::LevelRules rules;
  std::set<std::string> owned;
  HintPayment payment;
  std::function<void(bool)> answer;
  std::unique_ptr<HintButton> button_;
};

TEST(HintNumber, NumbersAndKeysByKind) {
  using rules::Hint;
  struct Case {
    Hint::Kind kind;
    int number;
    int level;
    std::string key;
  };
  // The key is the level followed by the number, with no separator. Scenes keep their number,
  // while items add 1600, cards 1200 and navigation 1800: card 3 gives 1203, and in level 1 the
  // key 11203.
  const Case cases[] = {
      {Hint::Kind::Scene, 40, 1, "140"}, {Hint::Kind::Card, 3, 1, "11203"},
      {Hint::Kind::Nav, 1, 1, "11801"},  {Hint::Kind::Item, 28, 1, "11628"},
      {Hint::Kind::Scene, 12, 1, "112"}, {Hint::Kind::Scene, 2, 11, "112"},
  };
  for (const Case& c : cases) {
    Hint hint;
    hint.kind = c.kind;
    hint.number = c.number;
    const auto number = hintNumber(hint);
    ASSERT_TRUE(number);
    EXPECT_EQ(shownHintKey(c.level, *number), c.key);
  }
  // A default Hint has no number and no kind, so both functions must return empty rather than a
  // value that could form a key.
  EXPECT_FALSE(hintNumber(Hint{}));
  EXPECT_FALSE(hintKind(Hint{}));
}

TEST_F(HintButtonTest, OwnedHintShowsAtOnceWithoutCharge) {
  owned = {"140"};
  button().press();
  EXPECT_EQ(log, (Log{"hide", "marker 40"}));
  EXPECT_FALSE(button().busy());
}

TEST_F(HintButtonTest, PaidHintShowsAfterTheCoinLandsAndIgnoresPressesMeanwhile) {
  host.flags = {"obj_taken1", "obj_taken2"};
  button().press();
  EXPECT_EQ(log, (Log{"hide", "charge 11203 kind 4"}));
  ASSERT_TRUE(answer);
  answer(true);
  EXPECT_EQ(log.back(), "coin");
  log.clear();
  button().press();  // during the flight: no new request replaces the pending one
  // One millisecond short of the flight nothing may happen, neither from the coin nor from the
  // second press; the next millisecond brings both lines.
  advance(HintButton::kCoinFlightMs - 1);
  EXPECT_TRUE(log.empty());
  advance(1);
  EXPECT_EQ(log, (Log{"landed", "card 3"}));
}

TEST_F(HintButtonTest, RefusedOrStaleAnswersShowNothing) {
  button().press();
  // The reply is moved out because the next press stores a new one in the same member, and both
  // are needed below.
  auto first = std::move(answer);
  first(false);
  EXPECT_EQ(log, (Log{"hide", "charge 140 kind 2"}));
  button().press();
  auto second = std::move(answer);
  first(true);  // an answer to the older request
  EXPECT_EQ(log.back(), "charge 140 kind 2");
  // The reply outlives the button here, so calling it must have no effect on the destroyed object.
  button_.reset();
  second(true);  // after the button is gone
  EXPECT_EQ(log.back(), "charge 140 kind 2");
}

TEST_F(HintButtonTest, NavigationHintIsDroppedWhenItsViewWasLeftDuringTheFlight) {
  host.flags = {"obj_taken1"};
  button().press();
  answer(true);
  EXPECT_TRUE(button().navigationMark());
  // The coin still lands after the change of scene, but the mark for nav 3 belonged to main1 and
  // must not appear in zoom3.
  host.changeScene("zoom3");
  log.clear();
  advance(HintButton::kCoinFlightMs);
  EXPECT_EQ(log, (Log{"landed"}));
}

TEST_F(HintButtonTest, AHintMayGoToAnotherRoomAndThenShowACard) {
  host.scene = "zoom2";
  owned = {"11201"};
  button().press();
  EXPECT_EQ(log, (Log{"hide", "scene main1", "card 1"}));
  EXPECT_EQ(host.scene, "main1");
}

TEST_F(HintButtonTest, ChangeOfViewStandsWhenTheHintIsNotPaid) {
  host.scene = "iner2";
  host.slots = {{5, 2}};
  button().press();
  // The way to main1 is taken before the charge is asked for, which is why a refusal leaves the
  // player there. "restore" comes first, while the inspect view is still the current scene.
  EXPECT_EQ(log, (Log{"hide", "restore", "scene main1", "charge 11605 kind 1"}));
  answer(false);
  EXPECT_EQ(host.scene, "main1");
}

TEST_F(HintButtonTest, ItemHintDrawsTheScenesPathAndResetsTheHandAfterItsFlight) {
  host.flags = {"obj_taken1", "obj_taken2", "obj_taken3"};
  host.slots = {{5, 2}};
  owned = {"11605"};
  button().press();
  EXPECT_EQ(log, (Log{"hide", "item 5 path 11"}));
  // Unlike a card or a marker, an item hint keeps the button busy until the hand has flown, and a
  // press meanwhile does not even hide the markers.
  EXPECT_TRUE(button().busy());
  log.clear();
  button().press();
  EXPECT_TRUE(log.empty());
  advance(HintButton::kHandFlightMs);
  EXPECT_EQ(log, (Log{"hand done"}));
  EXPECT_FALSE(button().busy());

  // A row may end its path in a mark.
  log.clear();
  host.scene = "zoom1";
  button().press();
  EXPECT_EQ(log, (Log{"hide", "item 5 path 12 end"}));
}

TEST_F(HintButtonTest, LeaveIsFreeAndScenesWithoutAListOrARuleThatHoldsGiveNothing) {
  host.flags = {"obj_taken1", "obj_taken2", "obj_taken3"};
  button().press();
  EXPECT_EQ(log, (Log{"hide", "leave"}));
  // The flags are still set but no slot holds item 5, so the single row of zoom1 fails as well.
  for (const char* scene : {"zoom29", "zoom1"}) {  // no list; a list without `else`
    log.clear();
    host.scene = scene;
    button().press();
    EXPECT_EQ(log, (Log{"hide"})) << scene;
  }
}

TEST_F(HintButtonTest, GoingBackLeavesForTheLastSceneHintsRoomOrElseClosesTheInspectView) {
  host.slots = {{5, 2}};
  owned = {"11605"};
  // Before any scene hint: back to where the inspect view was opened from.
  host.scene = "iner4";
  view.closeTo = "zoom2";
  button().press();
  // With no room remembered the view is closed, which leads to closeTo. Item 5 has no path row for
  // zoom2, so none is drawn.
  EXPECT_EQ(log, (Log{"hide", "restore", "close", "item 5"}));
  EXPECT_EQ(host.scene, "zoom2");

  // A scene hint chosen but not paid for still sets the room to go back to.
  host.scene = "main1";
  button().press();
  ASSERT_TRUE(answer);
  answer(false);
  // The room is remembered when the hint is chosen, not when it is paid for, so the refusal above
  // does not undo it.
  EXPECT_EQ(button().backFrame(), "main1");
  host.scene = "iner4";
  log.clear();
  button().press();
  EXPECT_EQ(log, (Log{"hide", "restore", "scene main1", "item 5 path 11"}));
  EXPECT_EQ(host.scene, "main1");
}

TEST_F(HintButtonTest, NavigationInAnInspectViewRestoresTheInspectedSlot) {
  host.scene = "iner3";
  owned = {"11807"};
  button().press();
  EXPECT_EQ(log, (Log{"hide", "restore", "nav 7"}));
}

}  // namespace
}  // namespace pelverine::framework::hints
