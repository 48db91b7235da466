// The promotion slots on the real game with the sample modules the build
// signs into its local promotion folder: a level's first completion moves the
// exit module into the reward box and, once the claim's coin has landed,
// back into the level-complete panel; the back key meanwhile leaves it there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pack/pack_keys.h"
#include "playtest/game_fixture.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::playtest {
namespace {

using services::promotion::PromoKind;

class PromoSlotsGame : public GameFixture {
 protected:
  void SetUp() override {
    const std::filesystem::path samples = PELVERINE_PROMO_DIR;
    std::ifstream key(samples / "keys" / "public.key");
    std::string publicKey;
    key >> publicKey;
    ASSERT_FALSE(publicKey.empty());
    app::GameOptions options = this->options();
    options.settings.promotionFolder = (samples / "folder").string();
    options.settings.packs.publicKey = pack::PublicKey::fromSetting(publicKey);
    ASSERT_NO_FATAL_FAILURE(start(std::move(options)));
    ASSERT_NO_FATAL_FAILURE(toTitle());
    ASSERT_NO_FATAL_FAILURE(answerBeginner());
    ASSERT_TRUE(shell().promotions().promoLoaded());
    ASSERT_TRUE(shell().promotions().RewardpromoLoaded());
    ASSERT_NO_FATAL_FAILURE(openLevelOne());
    ASSERT_NO_FATAL_FAILURE(playLevelOne());
  }

  // The level reaches its end step, which builds the panel and completes.
  void finish() {
    game().level()->gameMc().show("end");
    driver->advance(kStepMs);
  }
  // Whether the module's one viewer lies in `slot`, scaled to its online size.
  bool holds(shell::PromoSlot& slot, PromoKind kind) {
    const shell::PromoViewer* viewer = shell().promoSlots().viewer(kind);
    if (viewer == nullptr || viewer->node() == nullptr || slot.container() == nullptr) {
      return false;
    }
    return viewer->node()->parent() == slot.container() &&
           viewer->node()->scaleX() == slot.onlineBox().width / shell::PromoViewer::kWidth &&
           viewer->node()->scaleY() == slot.onlineBox().height / shell::PromoViewer::kHeight;
  }
  std::vector<std::string> logged(const std::string& event) const {
    std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(R"({"event":")" + event + R"(")", 0) == 0) found.push_back(line);
    }
    return found;
  }
};

TEST_F(PromoSlotsGame, TheExitModuleGoesIntoTheRewardBoxAndBackAfterTheClaim) {
  finish();
  shell::RewardBox& box = *shell().levelPlay().rewardBox();
  ASSERT_TRUE(box.shown());
  ASSERT_NE(shell().completeSlot(), nullptr);
  shell::PromoSlot& complete = *shell().completeSlot();
  EXPECT_EQ(complete.step(), 1) << "offline while the reward is pending";
  EXPECT_TRUE(holds(box.promo_mc1(), PromoKind::Reward));
  EXPECT_TRUE(holds(box.promo_mc(), PromoKind::Exit));
  EXPECT_EQ(box.promo_mc1().headingStep(), 1);
  EXPECT_EQ(box.promo_mc().headingStep(), 2);
  EXPECT_EQ(box.promo_mc().onlineBox().width, 302);

  // The back key over the finished level: the exit panel's offer is offline
  // and the module stays in the box.
  shell().backKey();
  ASSERT_TRUE(shell().exitPanel().shown());
  EXPECT_EQ(shell().exitPanel().promo_mc().step(), 1);
  EXPECT_TRUE(holds(box.promo_mc(), PromoKind::Exit));
  shell().backKey();

  // The claim: the coin lands, and 300 ms on the module is back in the
  // level-complete panel at its size, under the level-end context.
  tap("clm");
  driver->advance(1200);
  EXPECT_TRUE(box.shown());
  EXPECT_EQ(complete.step(), 1);
  driver->advance(500);
  EXPECT_FALSE(box.shown());
  EXPECT_EQ(complete.step(), 2);
  EXPECT_TRUE(holds(complete, PromoKind::Exit));
  EXPECT_EQ(complete.onlineBox().width, 298);
  EXPECT_TRUE(shell().promoSlots().context().congrate_promo);
  // A player's tap on the module's featured game logs it as a level-end tap.
  if (shown("no")) tap("no");
  tapInside("PromoMovie", "offer1");
  const auto taps = logged("CONG_PROMO");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_NE(taps[0].find("Moonlit Mill"), std::string::npos) << taps[0];
}

TEST_F(PromoSlotsGame, ABoxClosedWithoutClaimingLeavesTheCompleteSlotOffline) {
  finish();
  ASSERT_TRUE(shell().levelPlay().rewardBox()->shown());
  tap("btnClose1");
  driver->advance(1000);
  ASSERT_NE(shell().completeSlot(), nullptr);
  EXPECT_EQ(shell().completeSlot()->step(), 1);
}

}  // namespace
}  // namespace pelverine::playtest
