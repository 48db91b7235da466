// The referral rewards on the real game: two data folders of one machine
// share one database file beside them. The first invites, the second is
// started from the invitation link, and the first claims the bonus exactly
// once; a node's coins are offered only to a player who invited, in
// invitations of 200, and wait when the popup is closed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/data_paths.h"
#include "playtest/driver.h"
#include "playtest/temp_saves.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kToTitleMs = 7100;
// The claim's coin flight, the database's answer and the popup's 1,500 ms.
constexpr std::int64_t kClaimOverMs = 3000;
constexpr std::int64_t kAnswersMs = 300;
constexpr std::int64_t kLandedMs = 900;

// One player's data folder and game.
class Player {
 public:
  Player(const std::filesystem::path& saves, std::optional<std::string> referrer) : saves_(saves) {
    options_.paths.saves = saves;
    options_.paths.packages = app::packagesBesideProgram("");
    options_.settings.links.storePage = "https://store.example.com/pelverine?id=pelverine";
    options_.settings.referral.marker = "PLVR";
    options_.settings.referral.key = "48879";
    options_.referrer = std::move(referrer);
    driver_ = std::make_unique<Driver>(options_);
  }
  // Starts (or starts again) and goes on to the title, past the first
  // start's questions; the claim popup that the start put up stays.
  void start() {
    std::string error;
    ASSERT_TRUE(driver_->start(error)) << error;
    driver_->advance(kToTitleMs);
    if (shell().screen() == shell::kLangLabel) tap("Titlecontinue");
    ASSERT_EQ(shell().screen(), shell::kTitleLabel);
    driver_->advance(shell::BeginnerPopup::kCheckDelayMs);
    if (shown("beginner_pop")) tap("beginer");
  }
  void tap(const char* name) {
    std::string error;
    ASSERT_TRUE(driver_->tap(Target{name, 0, 0}, error)) << error;
  }
  bool shown(const char* name) const { return driver_->findShown(name) != nullptr; }
  std::string text(const char* name) const {
    const auto* field = dynamic_cast<const display::TextField*>(driver_->findShown(name));
    return field != nullptr ? field->text() : std::string("(not shown)");
  }
  std::int32_t coins() { return driver_->game().mainStorage().fields().totalCoins; }
  std::size_t logged(const std::string& event) const {
    std::ifstream in(saves_ / services::LocalAnalyticsLog::kFileName);
    std::size_t found = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with(R"({"event":")" + event + "\"")) ++found;
    }
    return found;
  }
  shell::ShellRoot& shell() { return driver_->game().shell(); }
  Driver& driver() { return *driver_; }

 private:
  std::filesystem::path saves_;
  app::GameOptions options_;
  std::unique_ptr<Driver> driver_;
};

class Referral : public ::testing::Test {
 protected:
  std::filesystem::path folder(const char* name) const { return root_.path() / name; }
  std::filesystem::path database() const { return root_.path() / app::kDatabaseFile; }
  std::string databaseText() const {
    std::ifstream in(database());
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  void write(const std::string& text) const {
    std::ofstream out(database());
    out << text;
  }
  // The player invites through the invite popup, opened from the title or
  // from the store over it; the link shared.
  std::string invite(Player& player, bool fromStore = false) {
    if (fromStore) {
      player.tap("earncoin_mc");
      EXPECT_TRUE(player.shell().store().shown());
    }
    player.tap("inviteshare");
    EXPECT_TRUE(player.shown("Invitepopup"));
    player.tap("invitebtn");
    player.driver().advance(kAnswersMs);
    EXPECT_TRUE(player.shell().referrals().invitePopup().noteShown());
    const std::string shared = player.driver().clipboard();
    const std::size_t line = shared.find('\n');
    EXPECT_EQ(shared.substr(0, line), "Reffer and Get Reward");
    player.tap("closebtn");
    if (fromStore) player.tap("btnClose");
    return line == std::string::npos ? std::string() : shared.substr(line + 1);
  }

  TempSaves root_;
};

TEST_F(Referral, AnInviteeStartedFromTheLinkPaysTheInviterTwoHundredCoinsExactlyOnce) {
  Player inviter(folder("first"), std::nullopt);
  inviter.start();
  const std::string link = invite(inviter);
  EXPECT_TRUE(link.starts_with("https://store.example.com/pelverine?id=pelverine&referrer="))
      << link;
  EXPECT_EQ(inviter.logged("INVITE_FRENDS"), 1u);
  EXPECT_EQ(inviter.logged("SHARE_COMPLETE"), 1u);
  const std::string inviterId = inviter.shell().referrals().ownId().value_or("");
  ASSERT_TRUE(inviterId.starts_with("PLVR"));
  EXPECT_EQ(link.find(inviterId), std::string::npos) << "the id travels scrambled";

  Player invitee(folder("second"), link);
  invitee.start();
  EXPECT_TRUE(invitee.driver().game().mainStorage().fields().callOnlyOnce);
  EXPECT_NE(databaseText().find("\"Coin\": 200"), std::string::npos) << databaseText();
  // The invitee is rewarded nothing and asks no more.
  EXPECT_EQ(invitee.coins(), host::kStartingCoins);
  invitee.start();

  const std::int32_t before = inviter.coins();
  inviter.start();
  ASSERT_TRUE(inviter.shown("refferalRewrdPopUp"));
  EXPECT_EQ(inviter.text("cointxt"), "1X200=200");
  EXPECT_EQ(inviter.text("txtCoins"), std::to_string(before));
  inviter.tap("claimBtn");
  inviter.tap("claimBtn");
  EXPECT_EQ(inviter.coins(), before) << "paid only when the coins land";
  // The coins land within a second: the balance on the popup jumps, and the
  // popup goes 1,500 ms later.
  inviter.driver().advance(kLandedMs);
  EXPECT_EQ(inviter.text("txtCoins"), std::to_string(before + 200));
  inviter.driver().advance(shell::ClaimPopup::kHideDelayMs);
  EXPECT_FALSE(inviter.shown("refferalRewrdPopUp"));
  EXPECT_EQ(inviter.coins(), before + 200);
  EXPECT_EQ(inviter.logged("REFERRAL_REWARD_CLAIMED"), 1u);
  EXPECT_EQ(invitee.coins(), host::kStartingCoins);

  // Started again, both: nothing more is credited or offered.
  invitee.start();
  inviter.start();
  inviter.driver().advance(kAnswersMs);
  EXPECT_FALSE(inviter.shown("refferalRewrdPopUp"));
  EXPECT_EQ(inviter.coins(), before + 200);
  EXPECT_EQ(host::MainStorage(folder("first")).fields().totalCoins, before + 200);
}

TEST_F(Referral, CoinsWaitForAPlayerWhoInvitedAreReckonedInInvitationsAndStayWhenClosed) {
  Player player(folder("first"), std::nullopt);
  player.start();
  const std::string id = player.shell().referrals().ownId().value_or("");
  ASSERT_FALSE(id.empty());
  write(R"({"referrals": {")" + id + R"(": {"Coin": 250}}})");
  player.start();
  EXPECT_FALSE(player.shown("refferalRewrdPopUp")) << "this player never invited";

  invite(player, true);
  player.start();
  ASSERT_TRUE(player.shown("refferalRewrdPopUp"));
  EXPECT_EQ(player.text("cointxt"), "1X200=200");
  player.tap("closeBtn");
  EXPECT_FALSE(player.shown("refferalRewrdPopUp"));

  const std::int32_t before = player.coins();
  player.start();
  ASSERT_TRUE(player.shown("refferalRewrdPopUp")) << "closed, the coins wait";
  // The database cannot be changed when the coins land: nothing is paid,
  // and the coins wait for the next start.
  const std::string stored = databaseText();
  write("not a database");
  player.tap("claimBtn");
  player.driver().advance(kClaimOverMs);
  EXPECT_FALSE(player.shown("refferalRewrdPopUp"));
  EXPECT_EQ(player.coins(), before);
  write(stored);

  player.start();
  ASSERT_TRUE(player.shown("refferalRewrdPopUp"));
  // Another friend's bonus arrives while the popup is open: the claim
  // takes off what it offered, and the new bonus waits.
  write(R"({"referrals": {")" + id + R"(": {"Coin": 450}}})");
  player.tap("claimBtn");
  player.driver().advance(kClaimOverMs);
  EXPECT_EQ(player.coins(), before + 250) << "the whole offer is paid";
  EXPECT_NE(databaseText().find("\"Coin\": 200"), std::string::npos) << databaseText();
  player.start();
  ASSERT_TRUE(player.shown("refferalRewrdPopUp"));
  EXPECT_EQ(player.text("cointxt"), "1X200=200");
}

TEST_F(Referral, WithoutTheReferralSettingsTheInviteSharesThePlainLinkAndNothingIsWritten) {
  Player player(folder("first"), std::nullopt);
  player.start();
  ASSERT_TRUE(player.shell().referrals().ownId());
  // The same game without marker and key: no id, no database.
  auto driver = std::make_unique<Driver>([&] {
    app::GameOptions plain;
    plain.paths.saves = folder("second");
    plain.paths.packages = app::packagesBesideProgram("");
    plain.referrer = player.shell().referrals().inviteLink();
    return plain;
  }());
  std::string error;
  ASSERT_TRUE(driver->start(error)) << error;
  driver->advance(kToTitleMs);
  EXPECT_FALSE(driver->game().shell().referrals().ownId());
  EXPECT_FALSE(std::filesystem::exists(database()));
}

TEST_F(Referral, TheCreditIsTriedOnceAndALostOneIsNotTriedAgain) {
  Player inviter(folder("first"), std::nullopt);
  inviter.start();
  const std::string link = invite(inviter);
  write("not a database");
  Player invitee(folder("second"), link);
  invitee.start();
  EXPECT_TRUE(invitee.driver().game().mainStorage().fields().callOnlyOnce);
  write("{}");
  invitee.start();
  invitee.driver().advance(kAnswersMs);
  EXPECT_EQ(databaseText().find("Coin"), std::string::npos) << databaseText();
}

TEST(ReferralReckoning, CountsWholeInvitationsOfTwoHundred) {
  const std::pair<std::int64_t, const char*> cases[] = {{150, "0X200=0"},
                                                        {200, "1X200=200"},
                                                        {250, "1X200=200"},
                                                        {400, "2X200=400"},
                                                        {600, "3X200=600"}};
  for (const auto& [coins, shown] : cases) {
    EXPECT_EQ(shell::ClaimPopup::reckoning(coins, 200), shown) << coins;
  }
}

}  // namespace
}  // namespace pelverine::playtest
