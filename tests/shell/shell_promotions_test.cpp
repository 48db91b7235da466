// The shell's side of the promotion modules: the values the record restored
// reach the host, a module's save puts them back into the record, and a
// raised version reaches the record only once its file is in place.

#include "shell/promo/shell_promotions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/pack/pack_keys.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "services/promo_pack.h"
#include "time/step_clock.h"

namespace pelverine::shell {
namespace {

using services::promotion::PromoKind;
using storage::Value;

// Each test builds its own modules, storage and ShellPromotions over one temporary folder:
// "folder" is the source the modules load from, and "saves" takes both their cache and the record.
// The manual clock makes loading happen in pump() and at no other moment.
class ShellPromotionsTest : public ::testing::Test {
 protected:
  ShellPromotionsTest() : keys(pack::generateKeyPair()), scheduler(clock) {
    std::string pattern = (std::filesystem::temp_directory_path() / "shpromo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    dir = pattern;
    std::filesystem::create_directories(dir / "saves");
    std::filesystem::create_directories(dir / "folder" / "android");
  }
  ~ShellPromotionsTest() override { std::filesystem::remove_all(dir); }

  // The local folder announces version 2 of the exit module and holds it.
  void layExitModule() {
    // One offer fills all four lists, since these tests look at versions and counts and not at
    // which offer is shown.
    const nlohmann::json offer = {
        {"name", "Moss Keep"}, {"link", "https://example.com/m"}, {"picture", "sprites/c.png"}};
    std::ofstream(dir / "folder" / "android" / "Exit_promo.pvpack", std::ios::binary)
        << services::promotion::testing::signedPromoPack(keys.secretKey, 2, 2,
                                                         {{"newReleases", {offer}},
                                                          {"recommended", {offer}},
                                                          {"trending", {offer}},
                                                          {"latest", {offer}}},
                                                         "sprites/c.png", "picture");
    std::ofstream(dir / "folder" / "android" / "Exitpromotion.xml")
        << "<promo><Exitpromo_version id=\"2\"/></promo>";
  }
  services::promotion::PromotionConfig config() {
    services::promotion::PromotionConfig config;
    config.folder = dir / "folder";
    // The pack is signed with the secret half of the same generated pair, so the two have to come
    // from one keys object.
    config.publicKey = keys.publicKey;
    config.storage = dir / "saves";
    return config;
  }
  void pump() { time::stepClock(clock, scheduler, 20); }

  pack::KeyPair keys;
  std::filesystem::path dir;
  // Declared before the scheduler, which is built on it in the constructor; members are
  // initialised in declaration order.
  time::ManualClock clock;
  time::Scheduler scheduler;
};

TEST_F(ShellPromotionsTest, ARaisedVersionAndTheModulesValuesReachTheRecord) {
  layExitModule();
  services::promotion::PromotionModules modules(nullptr, scheduler, config());
  host::MainStorage main(dir / "saves");
  // Set before ShellPromotions is built, because its constructor is what carries the restored
  // values over to the host.
  main.fields().Trending_promo_count = 3;
  ShellPromotions promotions(&modules, main, nullptr, services::Analytics());
  EXPECT_EQ(promotions.host().values.Trending_promo_count, 3);

  // The call only starts the load, so the module is not yet loaded on the next line. After pump()
  // the new version stands in the fields and in the record, and the module's file is in the cache.
  promotions.ExitpromotionHandler();
  EXPECT_FALSE(promotions.promoLoaded());
  pump();
  ASSERT_TRUE(promotions.promoLoaded());
  EXPECT_EQ(main.fields().ExitPromotion_version, 2);
  EXPECT_EQ(main.record().get("ExitPromotion_version"), Value::integer(2));
  EXPECT_TRUE(std::filesystem::exists(modules.cachedFile(PromoKind::Exit)));

  // Changing the host's value alone is not enough; promo_variable_save carries it into the fields
  // and the record. It writes the other values as well: the trending count of 3, which this test
  // set in the fields alone, is in the record afterwards.
  promotions.host().values.promocategory = 2;
  promotions.host().promo_variable_save();
  EXPECT_EQ(main.fields().promocategory, 2);
  EXPECT_EQ(main.record().get("promocategory"), Value::integer(2));
  EXPECT_EQ(main.record().get("Trending_promo_count"), Value::integer(3));
}

// A null modules pointer is a valid setup: the handlers do nothing and both modules count as not
// loaded, even after time has passed. The size of 0 also shows that opening the storage on an
// empty folder adds no entry to the record.
TEST_F(ShellPromotionsTest, WithoutModulesNothingIsAskedOrLoaded) {
  host::MainStorage main(dir / "saves");
  ShellPromotions promotions(nullptr, main, nullptr, services::Analytics());
  promotions.RewardpromotionHandler();
  promotions.ExitpromotionHandler();
  pump();
  EXPECT_FALSE(promotions.RewardpromoLoaded());
  EXPECT_FALSE(promotions.promoLoaded());
  EXPECT_EQ(main.record().size(), 0u);
}

}  // namespace
}  // namespace pelverine::shell
