// Reads good and bad settings files and checks the values or the place and
// reason of the fault.
#include "shell/settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pelverine::settings {
namespace {

constexpr const char* kFileName = "game.yaml";

// 32 bytes, as hex and as base64 (all 0x01 bytes).
constexpr const char* kHexKey = "0101010101010101010101010101010101010101010101010101010101010101";
constexpr const char* kBase64Key = "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=";

constexpr const char* kFullFile = R"(# every field set
level_server:
  primary: https://levels.example.com/v1/
  fallback: https://levels-backup.example.net/v1/
statistics_server:
  base_url: https://stats.example.com
server_clock:
  url: https://time.example.com/now
country_lookup:
  url: https://geo.example.com/country
promotion_server:
  base_url: https://promo.example.com
connectivity_probe:
  url: http://127.0.0.1:8080/ping
packs:
  public_key: 0101010101010101010101010101010101010101010101010101010101010101
ads:
  application_key: app-7f3a9c
  interstitials: true
links:
  store_page: https://store.example.com/pelverine
  more_games_page: https://example.com/games
  support_mail: help@example.com
  support_copies:
    - studio@example.com
    - lead@example.org
  social_page: https://social.example.com/pelverine
  microblog_page: https://micro.example.org/@pelverine
  photo_page: https://photos.example.net/pelverine
  support_chat: https://chat.example.com/send?phone=100
  follow_chat: https://chat.example.com/send?phone=200
  walkthrough_videos:
    - https://example.com/walkthrough/1
    -
    - https://example.com/walkthrough/3
  product_names:
    - Lantern Quay
    -
    - 光の庭
identifiers:
  application_id: 1234567890
  leaderboard_id: best-times
referral:
  marker: Ab12
  key: 4294967295
  database_file: shared/database.json
)";

TEST(Settings, FullFileFillsEveryField) {
  const SettingsResult result = parseSettings(kFullFile, kFileName);
  ASSERT_TRUE(result.ok()) << result.error().message();
  Settings expected;
  expected.levelServer.primary = "https://levels.example.com/v1/";
  expected.levelServer.fallback = "https://levels-backup.example.net/v1/";
  expected.statisticsServer = "https://stats.example.com";
  expected.serverClock = "https://time.example.com/now";
  expected.countryLookup = "https://geo.example.com/country";
  expected.promotionServer = "https://promo.example.com";
  expected.connectivityProbe = "http://127.0.0.1:8080/ping";
  expected.packs.publicKey = pack::PublicKey::fromText(kHexKey);
  expected.ads.applicationKey = "app-7f3a9c";
  expected.ads.interstitials = true;
  expected.links.storePage = "https://store.example.com/pelverine";
  expected.links.moreGamesPage = "https://example.com/games";
  expected.links.supportMail = "help@example.com";
  expected.links.supportCopies = {"studio@example.com", "lead@example.org"};
  expected.links.socialPage = "https://social.example.com/pelverine";
  expected.links.microblogPage = "https://micro.example.org/@pelverine";
  expected.links.photoPage = "https://photos.example.net/pelverine";
  expected.links.supportChat = "https://chat.example.com/send?phone=100";
  expected.links.followChat = "https://chat.example.com/send?phone=200";
  expected.links.walkthroughVideos = {"https://example.com/walkthrough/1", "",
                                      "https://example.com/walkthrough/3"};
  expected.links.productNames = {"Lantern Quay", "", "光の庭"};
  expected.identifiers.applicationId = "1234567890";
  expected.identifiers.leaderboardId = "best-times";
  expected.referral.marker = "Ab12";
  expected.referral.key = "4294967295";
  expected.referral.databaseFile = "shared/database.json";
  EXPECT_EQ(result.settings(), expected);
}

TEST(Settings, EmptyOrBlankFilesMeanNoSettings) {
  for (const char* text :
       {"", "\n\n", "# nothing configured\n", "---\n", "packs:\n  public_key:\n"}) {
    SCOPED_TRACE(text);
    const SettingsResult result = parseSettings(text, kFileName);
    ASSERT_TRUE(result.ok()) << result.error().message();
    EXPECT_EQ(result.settings(), Settings{});
  }
}

TEST(Settings, AcceptedValueForms) {
  struct Case {
    const char* yaml;
  };
  const Case cases[] = {
      {"packs:\n  public_key: AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=\n"},
      {"packs:\n  public_key: AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE\n"},  // unpadded
      {"connectivity_probe:\n  url: http://localhost:9000/\n"},
      {"connectivity_probe:\n  url: http://[::1]:9000/\n"},
      {"connectivity_probe:\n  url: https://[2001:db8::1]/probe\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    const SettingsResult result = parseSettings(c.yaml, kFileName);
    EXPECT_TRUE(result.ok()) << result.error().message();
  }
  EXPECT_EQ(parseSettings(std::string{"packs:\n  public_key: "} + kBase64Key + "\n", kFileName)
                .settings()
                .packs.publicKey,
            pack::PublicKey::fromText(kHexKey));
}

TEST(Settings, BadFilesNameTheLineAndTheReason) {
  struct Case {
    const char* name;
    const char* yaml;
    int line;
    int column;
    const char* reason;
  };
  const Case cases[] = {
      {"unknown group",
       "level_server:\n  primary: https://a.example\nstatistic_server:\n  base_url: "
       "https://b.example\n",
       3, 1, "unknown key 'statistic_server' (did you mean 'statistics_server'?)"},
      {"unknown field", "links:\n  store_page: https://a.example\n  suport_mail: a@b.example\n", 3,
       3, "unknown key 'suport_mail' (did you mean 'support_mail'?)"},
      {"group is a value", "packs: 12\n", 1, 8, "'packs' must be a mapping"},
      {"field is a list", "server_clock:\n  url:\n    - https://a.example\n", 3, 5,
       "'server_clock.url' must be a single value, not a list"},
      {"copies are one address", "links:\n  support_copies: a@b.example\n", 2, 19,
       "'links.support_copies' must be a list of mail addresses"},
      {"top level is a list", "- level_server\n", 1, 1, "must be a mapping of groups"},
      {"plain http", "level_server:\n  fallback: http://levels.example.com/\n", 2, 13,
       "is not an https:// URL"},
      {"not a URL", "country_lookup:\n  url: geo.example.com\n", 2, 8, "is not an https:// URL"},
      {"names are one text", "links:\n  product_names: Lantern Quay\n", 2, 18,
       "'links.product_names' must be a list of texts"},
      {"bad address in a list", "links:\n  support_copies:\n    - a@b.example\n    - b.example\n",
       4, 7, "is not a mail address"},
      {"bad link in the walkthroughs",
       "links:\n  walkthrough_videos:\n    - https://v.example/1\n    - v.example/2\n", 4, 7,
       "is not an https:// URL"},
      {"plain http page", "links:\n  photo_page: http://photos.example.net/\n", 2, 15,
       "plain http:// is only for loopback"},
      {"no host", "promotion_server:\n  base_url: https:///x\n", 2, 13, "has no host"},
      {"user in URL", "statistics_server:\n  base_url: https://me:pw@stats.example\n", 2, 13,
       "user name or password"},
      {"short hex key", "packs:\n  public_key: 01010101\n", 2, 15, "8 hex digits; it must have 64"},
      {"base64 key of wrong length", "packs:\n  public_key: AQEBAQEBAQEBAQEBAQEBAQ==\n", 2, 15,
       "decodes to 16 bytes"},
      {"key with bad characters", "packs:\n  public_key: not*a*key\n", 2, 15,
       "neither hex nor base64"},
      // the URL-safe alphabet is not the one the game reads keys in
      {"key in the URL-safe alphabet",
       "packs:\n  public_key: AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBA_-\n", 2, 15,
       "neither hex nor base64"},
      {"bad mail", "links:\n  support_mail: help.example.com\n", 2, 17, "is not a mail address"},
      {"empty identifier", "identifiers:\n  leaderboard_id: \"\"\n", 2, 19, "is empty"},
      {"repeated group", "ads:\n  application_key: a\nads:\n  application_key: b\n", 3, 1,
       "'ads' appears twice"},
      {"malformed YAML", "links:\n  store_page: https://a.example\n photo_page: [\n", 3, 2,
       "not valid YAML"},
      {"key without a value", "ads:\n  application_key: a\n   other: b\n", 3, 9, "not valid YAML"},
      {"two documents", "ads:\n  application_key: a\n---\nads:\n  application_key: b\n", 4, 1,
       "more than one YAML document"},
      {"switch that is neither", "ads:\n  interstitials: sometimes\n", 2, 18,
       "'ads.interstitials' must be true or false, not 'sometimes'"},
      {"marker too long", "referral:\n  marker: ABCDE\n", 2, 11, "exactly 4 letters or digits"},
      {"marker with a sign", "referral:\n  marker: AB&D\n", 2, 11, "exactly 4 letters or digits"},
      {"key past 32 bits", "referral:\n  key: 4294967296\n", 2, 8, "from 0 to 4294967295"},
      {"key that is no number", "referral:\n  key: -12\n", 2, 8, "from 0 to 4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsResult result = parseSettings(c.yaml, kFileName);
    ASSERT_FALSE(result.ok());
    const SettingsError& error = result.error();
    EXPECT_EQ(error.file, kFileName);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
    EXPECT_EQ(error.message().rfind(std::string{kFileName} + ":" + std::to_string(c.line) + ":", 0),
              0u)
        << error.message();
  }
}

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("settings_test_" +
               std::string{testing::UnitTest::GetInstance()->current_test_info()->name()});
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(SettingsFileTest, LoadsAFileAndNamesItInErrors) {
  const SettingsResult good = loadSettings(write("good.yaml", kFullFile));
  ASSERT_TRUE(good.ok()) << good.error().message();
  EXPECT_EQ(good.settings(), parseSettings(kFullFile, kFileName).settings());

  const std::filesystem::path bad = write("bad.yaml", "packs:\n  public_kee: x\n");
  const SettingsResult refused = loadSettings(bad);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().file, bad.string());
  EXPECT_EQ(refused.error().line, 2);
}

TEST_F(SettingsFileTest, MissingFileOrFolderIsAnError) {
  for (const std::filesystem::path& path : {folder_ / "absent.yaml", folder_}) {
    SCOPED_TRACE(path.string());
    const SettingsResult result = loadSettings(path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().file, path.string());
    EXPECT_EQ(result.error().line, 0);
    EXPECT_EQ(result.error().message().rfind(path.string() + ": ", 0), 0u);
  }
}

TEST(Settings, ExampleFileLoadsAndSetsEveryField) {
  const SettingsResult result = loadSettings(PELVERINE_EXAMPLE_SETTINGS);
  ASSERT_TRUE(result.ok()) << result.error().message();
  const Settings& s = result.settings();
  for (const auto* field : {&s.levelServer.primary,
                            &s.levelServer.fallback,
                            &s.statisticsServer,
                            &s.serverClock,
                            &s.countryLookup,
                            &s.promotionServer,
                            &s.connectivityProbe,
                            &s.ads.applicationKey,
                            &s.links.storePage,
                            &s.links.moreGamesPage,
                            &s.links.supportMail,
                            &s.links.socialPage,
                            &s.links.microblogPage,
                            &s.links.photoPage,
                            &s.links.supportChat,
                            &s.links.followChat,
                            &s.identifiers.applicationId,
                            &s.identifiers.leaderboardId,
                            &s.identifiers.gameKey,
                            &s.referral.marker,
                            &s.referral.key,
                            &s.referral.databaseFile}) {
    EXPECT_TRUE(field->has_value());
  }
  EXPECT_TRUE(s.packs.publicKey.has_value());
  EXPECT_EQ(s.links.supportCopies.size(), 2u);
  EXPECT_EQ(s.ads.interstitials, false);
  EXPECT_FALSE(s.links.walkthroughVideos.empty());
}

}  // namespace
}  // namespace pelverine::settings
