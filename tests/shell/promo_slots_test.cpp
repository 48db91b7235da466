// The promotion slots over both modules loaded from a local folder: which
// slot shows a module and which its offline offer, the one viewer of each
// module moving between slots, the event a tap logs under the context the
// last fills left, the offline offers' logging rule and counts that point
// outside their lists.

#include "shell/promo/promo_slots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "panel_parts.h"
#include "platform/pack/pack_keys.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "services/analytics/local_analytics_log.h"
#include "services/promo_pack.h"
#include "time/step_clock.h"

namespace pelverine::shell {
namespace {

using services::promotion::PromoKind;
using services::promotion::PromoList;

// Keeps each event as the text line LocalAnalyticsLog makes of it, so a test can search that text
// for an event name or an offer's name. start() hands the same object to ShellPromotions and to
// PromoSlots, so what either of them logs lands in this one list, in order.
class Events final : public services::AnalyticsService {
 public:
  void logEvent(const services::AnalyticsEvent& event) noexcept override {
    lines.push_back(services::LocalAnalyticsLog::line(event));
  }
  // The event names logged, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      for (const char* name : {"CONG_PROMO", "EXIT_PROMO", "DAILYREWARD_PROMO",
                               "LEVELENDREWARD_PROMO", "OFFLINE_PROMO"}) {
        // The quotes are part of the search, so a name counts when it stands as a whole quoted
        // string. A line adds at most one name, and a line with none of the five adds nothing,
        // which means names() can be shorter than lines.
        if (line.find(std::string("\"") + name + "\"") != std::string::npos) {
          out.emplace_back(name);
          break;
        }
      }
    }
    return out;
  }
  std::vector<std::string> lines;
};

class Links final : public links::LinkOpener {
 public:
  void open(const std::string& uri) override { opened.push_back(uri); }
  std::vector<std::string> opened;
};

// The link ends in the name, and the picture path is the one lay() passes to signedPromoPack, so
// the two must change together.
nlohmann::json offer(const std::string& name) {
  return {{"name", name}, {"link", "https://example.com/" + name}, {"picture", "sprites/c.webp"}};
}

// PanelParts is a base, so its clock, scheduler and sound exist before the constructor body builds
// the modules on the scheduler. Among the members, modules and main come before promotions, which
// is given a pointer to the one and a reference to the other, and so they are destroyed after it.
class PromoSlotsTest : public ::testing::Test, protected testing::PanelParts {
 protected:
  PromoSlotsTest() : keys(pack::generateKeyPair()) {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string. Each test gets a fresh folder, and no saved count or cached pack carries over from
    // another test.
    std::string pattern = (std::filesystem::temp_directory_path() / "promoslots-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    dir = pattern;
    std::filesystem::create_directories(dir / "saves");
    std::filesystem::create_directories(dir / "folder" / "android");
    lay(PromoKind::Reward, "Reward_promo", "Rewardpromotion", "Rewardpromo_version",
        {{"newReleases", {offer("Kite"), offer("Loom"), offer("Mast")}}});
    // The lists differ in length (1, 2, 3 and 1 offers) and no name occurs twice, so an offer's
    // name found in an event tells both its list and its position: "Pier" can only be the second
    // recommended offer.
    lay(PromoKind::Exit, "Exit_promo", "Exitpromotion", "Exitpromo_version",
        {{"newReleases", {offer("Nova")}},
         {"recommended", {offer("Oak"), offer("Pier")}},
         {"trending", {offer("Quay"), offer("Reef"), offer("Sage")}},
         {"latest", {offer("Tarn")}}});
    services::promotion::PromotionConfig config;
    config.folder = dir / "folder";
    config.publicKey = keys.publicKey;
    config.storage = dir / "saves";
    modules = std::make_unique<services::promotion::PromotionModules>(nullptr, scheduler, config);
    main = std::make_unique<host::MainStorage>(dir / "saves");
  }
  ~PromoSlotsTest() override {
    // By member order alone, owned would be destroyed before slots. The reset makes PromoSlots,
    // whose viewers may hang in those slots' containers, go first.
    slots.reset();
    std::filesystem::remove_all(dir);
  }

  // Writes the two files a module needs: the signed pack and the small xml document that announces
  // its version. The pack is built with 2 and the xml says id="2". Both streams are temporaries,
  // so each file is flushed and closed at the end of its statement, before start() lets anything
  // read it.
  void lay(PromoKind kind, const std::string& file, const std::string& document,
           const std::string& element, const nlohmann::json& section) {
    const auto folder = dir / "folder" / "android";
    std::ofstream(folder / (file + ".pvpack"), std::ios::binary)
        << services::promotion::testing::signedPromoPack(
               keys.secretKey, services::promotion::namesOf(kind).packNumber, 2, section,
               "sprites/c.webp", "picture");
    std::ofstream(folder / (document + ".xml")) << "<promo><" << element << " id=\"2\"/></promo>";
  }

  // The shell's side, with both modules loaded unless `load` is false.
  void start(bool load = true) {
    promotions = std::make_unique<ShellPromotions>(modules.get(), *main, &links,
                                                   services::Analytics(&events));
    if (load) {
      // The handlers only start the loading. It finishes as scheduled work while stepClock moves
      // the manual clock, which is why the loaded flags are checked after that step and not right
      // after the calls.
      promotions->RewardpromotionHandler();
      promotions->ExitpromotionHandler();
      time::stepClock(clock, scheduler, 20);
      ASSERT_TRUE(promotions->promoLoaded());
      ASSERT_TRUE(promotions->RewardpromoLoaded());
    }
    // The two offline offers differ in both link and name, so a test can tell from the opened
    // address or the logged text which of them was used.
    slots = std::make_unique<PromoSlots>(
        parts(), *promotions, &links, services::Analytics(&events),
        OfflineOffers{"https://example.com/exit-offer", "Exit Offer",
                      "https://example.com/reward-offer", "Reward Offer"});
  }
  PromoSlot& slot(const char* name, double width, double height, OfflineOffer offer) {
    // Each call adds a new slot to the layer, even under a name already used, so a test calls this
    // once per slot and keeps the reference. The unique_ptr keeps that reference valid when the
    // vector grows.
    owned.push_back(std::make_unique<PromoSlot>(parts(), layer, name,
                                                PromoSlotPlace{{0, 0, width, height}}, offer));
    return *owned.back();
  }
  // The slots as their panels lay them out: the exit panel's, the two of a
  // reward panel (daily reward or reward box) and the level-complete panel's.
  PromoSlot& exitPanelSlot() { return slot("promo_mc", 300, 189, OfflineOffer::Exit); }
  PromoSlot& rewardPanelRewardSlot() { return slot("promo_mc1", 302, 200, OfflineOffer::Reward); }
  PromoSlot& rewardPanelExitSlot() { return slot("promo_mc", 302, 200, OfflineOffer::Exit); }
  PromoSlot& completePanelSlot() { return slot("promo_mc", 298, 188, OfflineOffer::Exit); }
  // Whether the module's viewer lies in `slot`, at the slot's online size.
  bool holds(PromoSlot& slot, PromoKind kind) {
    const PromoViewer* viewer = slots->viewer(kind);
    // No viewer yet, or a viewer without a node, counts as not held, so the check can be made
    // before a module was shown anywhere.
    if (viewer == nullptr || viewer->node() == nullptr) return false;
    const display::Node* node = viewer->node();
    // A node has one parent, so this cannot be true of two slots for the same module at once. The
    // scales are compared exactly: the code under test has to arrive at the same quotient of slot
    // size and viewer size, and a scale left over from a slot of another size fails.
    return node->parent() == slot.container() &&
           node->scaleX() == slot.onlineBox().width / PromoViewer::kWidth &&
           node->scaleY() == slot.onlineBox().height / PromoViewer::kHeight;
  }
  void tapFirst(PromoKind kind) { slots->viewer(kind)->tap(0); }

  pack::KeyPair keys;
  std::filesystem::path dir;
  Events events;
  Links links;
  std::unique_ptr<services::promotion::PromotionModules> modules;
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<ShellPromotions> promotions;
  std::unique_ptr<PromoSlots> slots;
  std::vector<std::unique_ptr<PromoSlot>> owned;
};

// Step 1 of a slot is its offline offer and step 2 the module. The fills build on each other, so
// their order matters: each one starts from where the previous fill left the exit viewer.
TEST_F(PromoSlotsTest, EachSlotChoosesAndTheOneExitModuleMovesBetweenThem) {
  start();
  PromoSlot& exitPanel = exitPanelSlot();
  PromoSlot& dailyReward = rewardPanelRewardSlot();
  PromoSlot& dailyExit = rewardPanelExitSlot();
  PromoSlot& complete = completePanelSlot();
  PromoSlot& pause = slot("promo_mc", 300, 189, OfflineOffer::Exit);

  // The daily panel on the title, then the back key, then the daily panel again.
  slots->DailyReward_promo_init1(dailyReward, RewardPanel::DailyGift);
  // The panel's two slots draw on different modules, so filling the exit slot does not take the
  // viewer out of the reward slot.
  slots->Daily_promo_init1(dailyExit, RewardPanel::DailyGift);
  EXPECT_TRUE(holds(dailyReward, PromoKind::Reward));
  EXPECT_TRUE(holds(dailyExit, PromoKind::Exit));
  EXPECT_EQ(dailyReward.headingStep(), 1);
  EXPECT_EQ(dailyExit.headingStep(), 2);  // category 1 heads the exit slot as 2
  // The same category heads this slot as 1 and the reward panel's exit slot as 2, so the heading
  // depends on the slot as well as on the category. The fill also pulls the one exit viewer out of
  // dailyExit.
  slots->exit_promo_init(exitPanel, false);
  EXPECT_TRUE(holds(exitPanel, PromoKind::Exit));
  EXPECT_EQ(exitPanel.headingStep(), 1);
  EXPECT_EQ(dailyExit.step(), 2) << "the slot it left keeps its step, empty";
  EXPECT_EQ(dailyExit.container()->childCount(), 0u);
  slots->Daily_promo_init1(dailyExit, RewardPanel::DailyGift);
  EXPECT_TRUE(holds(dailyExit, PromoKind::Exit));
  EXPECT_EQ(exitPanel.container()->childCount(), 0u);

  // The level-complete panel: offline while the reward is pending; the back
  // key on a finished level leaves the module where it is.
  slots->completePanel(complete, true);
  EXPECT_EQ(complete.step(), 1);
  // With the reward no longer pending the same slot goes from the offline offer to the module,
  // which takes the viewer from dailyExit.
  slots->completePanel(complete, false);
  EXPECT_TRUE(holds(complete, PromoKind::Exit));
  // The flag true puts the exit panel on its offline step even though the module is loaded, and
  // the viewer stays in the level-complete slot.
  slots->exit_promo_init(exitPanel, true);
  EXPECT_EQ(exitPanel.step(), 1);
  EXPECT_TRUE(holds(complete, PromoKind::Exit));

  // The pause popup is always offline; category 3 heads every exit slot as 3.
  slots->pausePanel(pause);
  EXPECT_EQ(pause.step(), 1);
  // The category is changed on the host's live values after the slots were built, so a fill has to
  // read it anew each time.
  promotions->host().values.promocategory = 3;
  slots->Daily_promo_init1(dailyExit, RewardPanel::RewardBox);
  EXPECT_EQ(dailyExit.headingStep(), 3);
  // The middle entry follows the category: 3 takes it from Latest, while the out-of-range 9 in the
  // last test takes it from Recommended.
  EXPECT_EQ(slots->viewer(PromoKind::Exit)->shown()[1].list, PromoList::Latest);
}

// The exit and the reward module each have their own context. The exit panel sets the exit one to
// EXIT_PROMO, and the reward box sets CONG_PROMO and LEVELENDREWARD_PROMO. The daily panel changes
// the reward one alone, and the level-complete panel changes neither.
TEST_F(PromoSlotsTest, ATapLogsTheEventOfTheContextTheLastFillsLeft) {
  start();
  PromoSlot& exitPanel = exitPanelSlot();
  PromoSlot& boxReward = rewardPanelRewardSlot();
  PromoSlot& boxExit = rewardPanelExitSlot();
  PromoSlot& complete = completePanelSlot();
  struct Case {
    const char* what;
    std::function<void()> fills;
    PromoKind tapped;
    const char* logged;  // "" for nothing
  };
  // Both slots of a reward panel, as the panel fills them when it opens.
  const auto fillBox = [&](RewardPanel panel) {
    // The panel is copied into the returned function because fillBox's parameter is gone by the
    // time the fill runs. The slots can be taken by reference, since they live until the test
    // ends.
    return [&, panel] {
      slots->DailyReward_promo_init1(boxReward, panel);
      slots->Daily_promo_init1(boxExit, panel);
    };
  };
  // The cases are one sequence and cannot be reordered: each starts with the contexts the earlier
  // ones left. An empty fill taps what the case before it put up, and the level-complete panel
  // logs nothing in the first case but CONG_PROMO in the fifth.
  const std::vector<Case> cases = {
      {"the level-complete panel before any context",
       [&] { slots->completePanel(complete, false); }, PromoKind::Exit, ""},
      {"the exit panel", [&] { slots->exit_promo_init(exitPanel, false); }, PromoKind::Exit,
       "EXIT_PROMO"},
      {"the reward box's exit slot", fillBox(RewardPanel::RewardBox), PromoKind::Exit,
       "CONG_PROMO"},
      {"the reward box's reward slot", [] {}, PromoKind::Reward, "LEVELENDREWARD_PROMO"},
      {"back in the level-complete panel after the claim",
       [&] { slots->completePanel(complete, false); }, PromoKind::Exit, "CONG_PROMO"},
      {"the daily panel's exit slot keeps the exit context", fillBox(RewardPanel::DailyGift),
       PromoKind::Exit, "CONG_PROMO"},
      {"the daily panel's reward slot", [] {}, PromoKind::Reward, "DAILYREWARD_PROMO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing comes before the fill, so a fill that logged one of the known names by itself would
    // fail the case too. The opened links are not cleared, hence the count taken beforehand.
    events.lines.clear();
    const std::size_t opened = links.opened.size();
    c.fills();
    tapFirst(c.tapped);
    EXPECT_EQ(links.opened.size(), opened + 1) << "the address opens in every context";
    EXPECT_EQ(events.names(), std::string(c.logged).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.logged});
  }
  // The tap names the offer it was on, and the module's values were kept.
  EXPECT_NE(events.lines.back().find("\"DAILYREWARD_PROMO\""), std::string::npos);
  EXPECT_EQ(main->record().has("Rewardnewrelease_promo_count"), true);
}

TEST_F(PromoSlotsTest, TheExitOfflineOfferLogsOnlyUnderAnExitContextTheRewardOfferAlways) {
  // Without loaded modules the exit panel falls back to its offline offer, and that fill sets no
  // exit context. The exit offer therefore opens its link without an event.
  start(false);
  PromoSlot& exitPanel = exitPanelSlot();
  slots->exit_promo_init(exitPanel, false);
  EXPECT_EQ(exitPanel.step(), 1);
  slots->offlineGplay_btn_clicked();
  slots->RewardofflineGplay_btn_clicked();
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://example.com/exit-offer",
                                                    "https://example.com/reward-offer"}));
  ASSERT_EQ(events.names(), std::vector<std::string>{"OFFLINE_PROMO"});
  EXPECT_NE(events.lines[0].find("Reward Offer"), std::string::npos);

  // Once the exit panel has shown the module, the exit offer logs too.
  events.lines.clear();
  promotions->ExitpromotionHandler();
  time::stepClock(clock, scheduler, 20);
  // This fill shows the module and so sets the exit context. The next one returns to the offline
  // offer, but the context stays, and the same tap that logged nothing before now logs. PromoSlots
  // was built before the load, so it has to look at the loaded state on each fill.
  slots->exit_promo_init(exitPanel, false);
  ASSERT_EQ(exitPanel.step(), 2);
  slots->exit_promo_init(exitPanel, true);
  ASSERT_EQ(exitPanel.step(), 1);
  slots->offlineGplay_btn_clicked();
  ASSERT_EQ(events.names(), std::vector<std::string>{"OFFLINE_PROMO"});
  EXPECT_NE(events.lines[0].find("Exit Offer"), std::string::npos);
}

TEST_F(PromoSlotsTest, CountsOutsideTheirListsShowTheFirstOfferAndTapsStayInRange) {
  start();
  // A reference to the host's own values, so the checks further down see what the fills wrote
  // back.
  services::promotion::PromoValues& values = promotions->host().values;
  values.promocategory = 9;
  // Positions count from 1, so 40 lies above the two recommended offers, and -3 and 0 lie below
  // the first position. The recommended entry starts again at position 1, the third entry shows
  // position 2, and the count left behind is 2.
  values.Recomanded_promo_count = 40;
  values.newrelease_promo_count = -3;
  values.Rewardnewrelease_promo_count = 0;
  PromoSlot& exitPanel = exitPanelSlot();
  PromoSlot& reward = rewardPanelRewardSlot();
  slots->exit_promo_init(exitPanel, false);
  slots->DailyReward_promo_init1(reward, RewardPanel::DailyGift);
  EXPECT_EQ(exitPanel.headingStep(), 1);
  const auto& exitShown = slots->viewer(PromoKind::Exit)->shown();
  ASSERT_EQ(exitShown.size(), 3u);
  EXPECT_EQ(exitShown[0].position, 1u);
  EXPECT_EQ(exitShown[1].list, PromoList::Recommended);
  EXPECT_EQ(exitShown[1].position, 1u);
  EXPECT_EQ(exitShown[2].position, 2u);
  EXPECT_EQ(slots->viewer(PromoKind::Reward)->shown()[0].position, 1u);
  // The next showing moved on, and what the module keeps is in range again.
  EXPECT_EQ(values.Recomanded_promo_count, 2);
  EXPECT_EQ(main->fields().Recomanded_promo_count, 2);
  // Index 2 counts from zero and is the third entry, at position 2, hence "Pier". The tap leaves
  // the count at 2 and does not push it past the end of the two-offer list.
  slots->viewer(PromoKind::Exit)->tap(2);
  EXPECT_EQ(values.Recomanded_promo_count, 2);
  ASSERT_EQ(events.names(), std::vector<std::string>{"EXIT_PROMO"});
  EXPECT_NE(events.lines[0].find("Pier"), std::string::npos);
}

}  // namespace
}  // namespace pelverine::shell
