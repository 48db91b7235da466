// The game's screens and panels walked in each of the 25 languages by real
// taps: every text shown lays out in the box it is given there, with every
// glyph found and at a readable size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_paths.h"
#include "host/level_grid.h"
#include "host/record/main_storage.h"
#include "platform/display/text_field.h"
#include "platform/storage/record_file.h"
#include "platform/text/language.h"
#include "platform/text/pango_text_rasterizer.h"
#include "playtest/driver.h"
#include "playtest/temp_saves.h"
#include "services/ads/local_ads.h"
#include "shell/cloud/cloud_shell.h"
#include "shell/shell_root.h"

// Fontconfig keeps a small cache for the whole process and never frees it;
// the leak checker of sanitizer builds is told not to count it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this name up
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace pelverine::shell {
namespace {

// The logo and the start-up chain after it.
constexpr std::int64_t kLogoMs = 7100;
constexpr std::int64_t kLoadLimitMs = 20000;
constexpr std::int64_t kStepMs = 100;
// Below this many stage units a text that had to shrink is too small to read.
constexpr double kReadableSize = 11.0;

using TempDir = playtest::TempSaves;

class AllLanguages : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { rasterizer_ = std::make_unique<text::PangoTextRasterizer>(); }
  static void TearDownTestSuite() { rasterizer_.reset(); }

  void SetUp() override {
    ASSERT_FALSE(saves_.path().empty());
    // A player who tapped this language on the language screen and then left.
    storage::Map record;
    record.set("tcoin", storage::Value::integer(host::kStartingCoins));
    record.set("languge", storage::Value::text(std::string(text::languageKey(GetParam()))));
    record.set("str3", storage::Value::text(std::to_string(GetParam())));
    ASSERT_TRUE(storage::RecordFile(saves_.path(), host::kMainStorageFile).write(record));
    app::GameOptions options;
    options.paths.saves = saves_.path();
    options.paths.packages = app::packagesBesideProgram("");
    options.paths.gameServices = services_.path();
    driver_ = std::make_unique<playtest::Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver_->start(error)) << error;
    driver_->advance(kLogoMs);
  }

  void tap(const std::string& name) {
    std::string error;
    ASSERT_TRUE(driver_->tap(playtest::Target{name, 0, 0}, error)) << error;
    driver_->advance(kStepMs);
  }

  // Checks every text field drawn under `node`; `where` names the screen.
  void checkShown(const display::Node& node, const std::string& where) {
    if (!node.visible()) return;
    if (const auto* field = dynamic_cast<const display::TextField*>(&node);
        field != nullptr && !field->text().empty()) {
      const text::TextLayoutReport report = rasterizer_->inspect(
          field->text(), field->style(), field->boxWidth(), field->boxHeight());
      SCOPED_TRACE(where + ": '" + field->text() + "'");
      EXPECT_EQ(report.unknownGlyphs, 0);
      EXPECT_TRUE(report.fits);
      EXPECT_GE(report.fittedSizePx, kReadableSize);
      ++checked_;
    }
    for (std::size_t index = 0; index < node.childCount(); ++index) {
      checkShown(*node.childAt(index), where);
    }
  }
  void checkScreen(const std::string& where) { checkShown(driver_->stage(), where); }

  // The game services' and the cloud save's panels, over the settings panel:
  // the account chooser and the sign-in notice by real taps, the others as
  // the cloud save shows them.
  void checkCloudPanels() {
    CloudShell* cloud = driver_->game().shell().cloud();
    ASSERT_NE(cloud, nullptr);
    tap("gplayLogin");
    checkScreen("account chooser");
    // A named plaque for each account, and the cancel right under the last
    // one: no empty row between them.
    const display::Node* chooser = driver_->findShown("accountChooser");
    ASSERT_NE(chooser, nullptr);
    std::vector<std::string> names;
    render::Rect last;
    for (std::size_t index = 0; index < chooser->childCount(); ++index) {
      const display::Node& art = *chooser->childAt(index);
      for (std::size_t row = 0; row < art.childCount(); ++row) {
        const display::Node& plaque = *art.childAt(row);
        if (!plaque.visible() || !plaque.name().starts_with("acc")) continue;
        last = plaque.stageHitBounds();
        for (std::size_t at = 0; at < plaque.childCount(); ++at) {
          if (const auto* name = dynamic_cast<const display::TextField*>(plaque.childAt(at))) {
            names.push_back(name->text());
          }
        }
      }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Wren", "Corvin"}));
    const display::Node* cancel = driver_->findShown("cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_LT(cancel->stageHitBounds().y - (last.y + last.height), last.height);
    tap("acc1");
    driver_->advance(400);
    ASSERT_TRUE(cloud->banner().shown());
    checkScreen("sign-in notice");
    driver_->advance(3000);
    cloud->banner().show(NoticeBanner::Notice::Restored);
    checkScreen("restore notice");
    cloud->loginPopup().show();
    checkScreen("sign-in popup");
    cloud->loginPopup().hide();
    cloud->retrieving().show();
    checkScreen("retrieving popup");
    cloud->retrieving().failed();
    checkScreen("retrieving popup, nothing to compare");
    cloud->retrieving().hide();
    cloud->sync().show(CloudSave::kCloudAhead, {12, 1234567, 3, 100, 1234567, 99});
    checkScreen("sync popup, the cloud ahead");
    cloud->sync().show(CloudSave::kPlayersLoad, {12, 900, 3, 100});
    checkScreen("sync popup, the player's load");
    for (const auto choice : {CloudSave::kKeepLocal, CloudSave::kTakeCloud}) {
      cloud->sync().showConfirm(choice);
      checkScreen("sync question " + std::to_string(choice));
    }
    cloud->sync().hide();
    tap("leader_mc");
    ASSERT_TRUE(cloud->localScreens().leaderboardShown());
    checkScreen("leaderboard");
    tap("mcClose");
    driver_->advance(3000);
  }

  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): one for the whole suite
  static std::unique_ptr<text::PangoTextRasterizer> rasterizer_;
  TempDir saves_;
  TempDir services_;  // the local game services' shared folder
  std::unique_ptr<playtest::Driver> driver_;
  int checked_ = 0;
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): one for the whole suite
std::unique_ptr<text::PangoTextRasterizer> AllLanguages::rasterizer_;

TEST_P(AllLanguages, EveryTextShownFitsItsBoxWithEveryGlyph) {
  ASSERT_EQ(driver_->game().shell().screen(), kLangLabel);
  checkScreen("language screen");
  tap("Titlecontinue");
  driver_->advance(1000);
  checkScreen("title with the beginner popup");
  tap("beginer");
  // A balance carried over from the earlier edition, and keys held: the
  // ledger and the key converter the title shows for them, both used.
  ShellRoot& shell = driver_->game().shell();
  host::MainFields& fields = driver_->game().mainStorage().fields();
  fields.totalCoins = 400;
  fields.conversion_done = false;
  shell.conversionPopup().conversion();
  ASSERT_TRUE(shell.conversionPopup().shown());
  checkScreen("conversion ledger");
  tap("convertbtn");
  driver_->advance(ConvertPopup::kConvertMs);
  checkScreen("conversion ledger, converted");
  driver_->advance(ConvertPopup::kCloseMs);
  fields.NewTotalKeyCount = 3;
  shell.keyConverter().key_converter_popup_Visible();
  checkScreen("key converter");
  tap("convert_btn");
  driver_->advance(3000);
  EXPECT_FALSE(shell.keyConverter().shown());
  EXPECT_EQ(fields.totalCoins, 400 * 30 + host::kStartingCoins + 15);
  fields.totalCoins = host::kStartingCoins;
  // The title's own panels: the wheel before and after its spin, the daily
  // reward and its three notices, and the invite and claim popups.
  tap("spwheel");
  ASSERT_TRUE(shell.spinWheel().shown());
  checkScreen("spin wheel");
  tap("spinner");
  driver_->advance(5000);
  EXPECT_GT(fields.totalCoins, host::kStartingCoins) << "the spin paid";
  checkScreen("spin wheel, spun");
  shell.spinWheel().closespinpanel();
  DailyPanel& daily = *shell.daily();
  daily.show();
  ASSERT_TRUE(daily.shown());
  checkScreen("daily reward");
  daily.hide();
  daily.drpopup().showWait(8, false);
  ASSERT_NE(driver_->findShown("drpopup"), nullptr);
  checkScreen("daily wait notice");
  daily.drpopup().showWait(0, true);
  checkScreen("daily no-answer notice");
  daily.drpopup().rest();
  daily.drpopup1().showRich();
  checkScreen("daily plenty notice");
  daily.drpopup1().rest();
  shell.referrals().invitePopup().invitepopuptrue(200);
  checkScreen("invite popup");
  shell.referrals().invitePopup().hide();
  shell.referrals().claimPopup().show(600, 200, host::kStartingCoins);
  checkScreen("claim popup");
  shell.referrals().claimPopup().hide();
  tap("set_mc");
  checkScreen("settings");
  checkCloudPanels();
  tap("languag");
  checkScreen("language list");
  tap("mcClose");
  tap("clos");
  tap("play_mc");
  checkScreen("level select");
  tap("Credit");
  ASSERT_TRUE(shell.credits().shown());
  checkScreen("credits");
  tap("closebtn");
  // The last page the arrows reach, and the end page past the highest level.
  for (int page = 1; page < host::kLastBrowsedPage; ++page) tap("nextBtn");
  checkScreen("level select, last page");
  fields.Fframe = host::kLastLevelPage;
  tap("hme");
  tap("play_mc");
  tap("nextBtn");
  checkScreen("level select, end page");
  fields.Fframe = 1;
  tap("hme");
  tap("play_mc");
  tap("L1");
  for (std::int64_t waited = 0; driver_->game().level() == nullptr && waited < kLoadLimitMs;
       waited += kStepMs) {
    driver_->advance(kStepMs);
  }
  ASSERT_NE(driver_->game().level(), nullptr);
  driver_->advance(1000);
  checkScreen("level menu");
  tap("play_btn");
  driver_->advance(500);
  checkScreen("level");
  tap("task_mc");
  driver_->advance(500);
  checkScreen("missions");
  // The pause popup with its offline offer, and the exit panel with its
  // offline offer and then each heading its slot shows a module under.
  shell.levelPlay().showPause();
  checkScreen("pause popup");
  shell.levelPlay().resetpause();
  shell.backKey();
  ASSERT_TRUE(shell.exitPanel().shown());
  checkScreen("exit panel");
  PromoSlot& slot = shell.exitPanel().promo_mc();
  slot.showStep(2);
  for (int category = 1; category <= PromoSlot::kHeadingSteps; ++category) {
    slot.showHeading(category);
    checkScreen("exit panel, heading " + std::to_string(category));
  }
  slot.showStep(1);
  shell.backKey();

  // The help bought in a level, on every step its panels show: the glitter
  // jar, the walkthrough's projector and, short of coins, the hint slate.
  LevelHelp& help = driver_->game().shell().help();
  for (const economy::GlitterStep step :
       {economy::GlitterStep::buy, economy::GlitterStep::freeOn, economy::GlitterStep::turnOff}) {
    help.glitterPanel().show(step);
    checkScreen("glitter panel, step " + std::to_string(static_cast<int>(step)));
    help.glitterPanel().hide();
  }
  for (const economy::WalkthroughStep step :
       {economy::WalkthroughStep::buy, economy::WalkthroughStep::shortOfCoins,
        economy::WalkthroughStep::bought}) {
    help.walkthroughPanel().show(step, 50, false);
    help.walkthroughPanel().showBalance(99999);
    checkScreen("walkthrough panel, step " + std::to_string(static_cast<int>(step)));
    help.walkthroughPanel().hide();
  }
  HintPanel& hint = driver_->game().shell().hintPanel();
  driver_->game().mainStorage().fields().totalCoins = 0;
  hint.hints().deductHint1PuzzleCoins([](bool) {}, 1, 2);
  ASSERT_TRUE(hint.shown());
  checkScreen("hint panel");
  hint.hints().btnClose();
  driver_->game().mainStorage().fields().totalCoins = host::kStartingCoins;

  // The store on both tabs, a video on the ad stand-in's card (running and
  // watched), the reward popup on its keys and coins steps, the gift notice,
  // and the wait before a timed interstitial.
  shell.store().earnCoins2(economy::JUST_EARN_COINS);
  checkScreen("store, keys tab");
  for (const char* tab : {"p2", "p1"}) {
    tap(tab);
    tap("mcWatchVideo");
    checkScreen(std::string("ad card, ") + tab);
    driver_->advance(services::ads::LocalAds::kSecondMs *
                     services::ads::LocalAdsOptions{}.videoSeconds);
    checkScreen(std::string("ad card watched, ") + tab);
    tap("closeBtn");
    checkScreen(std::string("reward popup, ") + tab);
    tap("clm1");
    driver_->advance(3000);
  }
  // The walk reached both claims.
  EXPECT_EQ(fields.NewTotalKeyCount, 1.0);
  EXPECT_GT(fields.totalCoins, host::kStartingCoins);
  checkScreen("store, coins tab");
  tap("bonus");
  checkScreen("gift notice");
  shell.store().giftNotice().hide();
  shell.store().close();
  shell.ads().showAdPopUp(true);
  checkScreen("ad wait");
  shell.ads().showAdPopUp(false);
  // The out-of-coins notice over the level, and the level's reward box,
  // offered and claimed.
  fields.totalCoins = 0;
  driver_->advance(2 * economy::PlayTimeCharge::kTickMs);
  ASSERT_TRUE(shell.levelPlay().outOfCoinsShown());
  checkScreen("out-of-coins notice");
  fields.totalCoins = host::kStartingCoins;
  shell.shared_object();
  ASSERT_TRUE(shell.levelPlay().rewardBoxShown());
  checkScreen("reward box");
  tap("clm");
  checkScreen("reward box, claimed");
  // The level's end: the complete panel under the reward box and the rating
  // question; then the link question and the review and share notes.
  driver_->game().level()->gameMc().show("end");
  driver_->advance(kStepMs);
  checkScreen("level complete");
  shell.newRelease().outertrue(3);
  ASSERT_TRUE(shell.newRelease().shown());
  checkScreen("new-release frame");
  shell.newRelease().outerfalse();
  shell.outbound().promoyesfun(OutboundLinkCode::CompleteMoreGames);
  checkScreen("link question");
  shell.outbound().hide();
  shell.localSheet().openReview();
  checkScreen("review note");
  shell.localSheet().openShare("Download now", "https://store.example.test/pelverine");
  checkScreen("share note");
  // Every screen had words to check.
  EXPECT_GT(checked_, 40);
}

INSTANTIATE_TEST_SUITE_P(Languages, AllLanguages, ::testing::Range(1, 26),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(text::languageKey(param.param));
                         });

}  // namespace
}  // namespace pelverine::shell
