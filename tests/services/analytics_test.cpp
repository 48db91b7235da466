// Each analytics logger sends its own event name and exactly the parameters
// of its row, and the desktop's stand-in appends one JSON line per event to
// its log, after what earlier runs wrote.

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "services/analytics/analytics.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::services {
namespace {

// Keeps the lines the log would write, in order.
class Lines final : public AnalyticsService {
 public:
  // Formatting goes through LocalAnalyticsLog::line, so the table below compares finished JSON
  // text, parameter order included, without touching a file. The override is noexcept, so an
  // exception escaping push_back would end the whole test program instead of failing one test.
  void logEvent(const AnalyticsEvent& event) noexcept override {
    lines.push_back(LocalAnalyticsLog::line(event));
  }
  std::vector<std::string> lines;
};

// Pairs one logger call with the complete line it must produce. The call takes the Analytics as an
// argument, so the table can be built before the object under test exists.
struct Row {
  std::function<void(Analytics&)> log;
  // Points at a string literal. The comparison stays one of content, not of addresses, because its
  // other side is a std::string.
  const char* line;
};

// Comparing whole lines catches a missing, extra, renamed or reordered parameter, where a search
// for single names would miss some of these. Levels and counts are expected as JSON strings, and
// some are built into a longer text: 200 coins in level 7 must give "200_in_L7", the amount first.
// Spellings are compared exactly as they stand, so changing one here alone makes its row fail.
TEST(AnalyticsTest, EveryLoggerSendsItsEventWithExactlyItsParameters) {
  // Loggers that take an enum have a row for each value tried, because the text can't be derived
  // from the enumerator: RateButton::Setting gives "Setting", but RateButton::RateUsYes gives
  // "RATEUS_YES" and MoreGamesButton::LevelComplete gives "After_100Levels". Nothing checks the
  // table against the class, so a new logger is covered once a row is added here.
  const std::vector<Row> rows = {
      {[](Analytics& a) { a.logPlayerEntryEvent(); },
       R"({"event":"app_open","value":"Player_Entry"})"},
      {[](Analytics& a) { a.logGameversion("1.4"); },
       R"({"event":"GAME_VERSION","item_id":"1.4:Pelverine","content_type":"GAME_VERSION"})"},
      {[](Analytics& a) { a.loglangugeEvent("german"); },
       R"({"event":"languge","item_id":"german","content_type":"languge_SELECTED"})"},
      {[](Analytics& a) { a.logLevelStartEvent(7); },
       R"({"event":"LEVEL_START","level_name":"7","content_type":"LEVEL_STARTED"})"},
      {[](Analytics& a) { a.logSpendCoinsEvent(200, 7); },
       R"({"event":"COINS_SPENT","item_id":"200_in_L7"})"},
      {[](Analytics& a) { a.logLevelEndEvent(7); },
       R"({"event":"LEVEL_END","level_name":"7","content_type":"LEVEL_ENDED"})"},
      {[](Analytics& a) { a.logRewardEvent(); },
       R"({"event":"RewardCong","item_id":"RewardCong","content_type":"REWARD_CONG_EVENT"})"},
      {[](Analytics& a) { a.logLeveldownload(12); },
       R"({"event":"LEVEL_DOWNLOAD","item_id":"level_download :12","content_type":"LEVEL_DOWNLOAD"})"},
      {[](Analytics& a) { a.logLevelbulkdownload(3); },
       R"({"event":"LEVEL_BULK_DOWNLOAD","item_id":"level_bulk_download :3","content_type":"LEVEL_BULK_DOWNLOAD"})"},
      {[](Analytics& a) { a.logGameQUORVANEserver(12); },
       R"({"event":"QUORVANE_GAME_SERVER","level_name":"Level12","content_type":"QUORVANE_GAME_SERVER"})"},
      {[](Analytics& a) { a.logGameCLOUDserver(13); },
       R"({"event":"CLOUD_SERVER","level_name":"Level13","content_type":"CLOUD_SERVER"})"},
      {[](Analytics& a) { a.logFullVideoSuccessEvent(); },
       R"({"event":"INTERSTITIAL_AD_SUCCESS","item_id":"INTERSTITIAL_AD","content_type":"INTERSTITIAL_AD_SUCCESS"})"},
      {[](Analytics& a) { a.logFullVideoRequestFailed(); },
       R"({"event":"INTERSTITIAL_AD_FAIL","item_id":"INTERSTITIAL_AD","content_type":"INTERSTITIAL_AD_FAILED"})"},
      {[](Analytics& a) { a.logDailyRewardAdEvent(DailyCell::FreeCoin); },
       R"({"event":"Daily_RewardAd","item_id":"DAILYREWARD_FREECOIN","content_type":"Daily_RewardAd"})"},
      {[](Analytics& a) { a.logDailyRewardAdEvent(DailyCell::FreeKey); },
       R"({"event":"Daily_RewardAd","item_id":"DAILYREWARD_FREEKEY","content_type":"Daily_RewardAd"})"},
      {[](Analytics& a) { a.logGliterGlowClicked(4); },
       R"({"event":"CLICK_GLITTER","level_name":"Gliter Button Clicked 4","content_type":"CLICK_GLITTER"})"},
      {[](Analytics& a) { a.logGliterGlowYes(4); },
       R"({"event":"PURCHASE_YES_GLITTER","level_name":"Gliter On Level 4","content_type":"PURCHASE_YES_GLITTER"})"},
      {[](Analytics& a) { a.logGliterGlowNo(4); },
       R"({"event":"PURCHASE_NO_GLITTER","level_name":"Gliter Pop Closed 4","content_type":"PURCHASE_NO_GLITTER"})"},
      {[](Analytics& a) { a.logGliterGlowOFF(4); },
       R"({"event":"CLICK_GLITTER_OFF","level_name":"Gliter OFF 4","content_type":"CLICK_GLITTER_OFF"})"},
      {[](Analytics& a) { a.loginvitefrends(); },
       R"({"event":"INVITE_FRENDS","item_id":"INVITE_FRENDS","content_type":"INVITE_FRENDS"})"},
      {[](Analytics& a) { a.logsharecomplete(); },
       R"({"event":"SHARE_COMPLETE","item_id":"SHARE_COMPLETE","content_type":"SHARE_COMPLETE"})"},
      {[](Analytics& a) { a.logreferalrewardclaim(); },
       R"({"event":"REFERRAL_REWARD_CLAIMED","item_id":"REFERRAL_REWARD_CLAIMED","content_type":"REFERRAL_REWARD_CLAIMED"})"},
      {[](Analytics& a) { a.logRatingEvent(RateButton::LevelSetting); },
       R"({"event":"RATE","item_id":"LevelSetting","content_type":"RATING_EVENT"})"},
      {[](Analytics& a) { a.logRatingEvent(RateButton::Setting); },
       R"({"event":"RATE","item_id":"Setting","content_type":"RATING_EVENT"})"},
      {[](Analytics& a) { a.logRatingEvent(RateButton::RateUsYes); },
       R"({"event":"RATE","item_id":"RATEUS_YES","content_type":"RATING_EVENT"})"},
      {[](Analytics& a) { a.logRatingEvent(RateButton::RateUsNo); },
       R"({"event":"RATE","item_id":"RATEUS_NO","content_type":"RATING_EVENT"})"},
      {[](Analytics& a) { a.logMoreGamesEvent(MoreGamesButton::TitlePage); },
       R"({"event":"MORE_GAMES","item_id":"Title_Page","content_type":"MORE_GAMES"})"},
      {[](Analytics& a) { a.logMoreGamesEvent(MoreGamesButton::LevelComplete); },
       R"({"event":"MORE_GAMES","item_id":"After_100Levels","content_type":"MORE_GAMES"})"},
      {[](Analytics& a) { a.logNewReleaseEvent("Quill Manor"); },
       R"({"event":"NEW_RELEASE","item_id":"Quill Manor","content_type":"NEW_RELEASE"})"},
      {[](Analytics& a) { a.logGamecongrate_promo("Ash Lighthouse"); },
       R"({"event":"CONG_PROMO","level_name":"Ash Lighthouse","content_type":"CONG_PROMO"})"},
      {[](Analytics& a) { a.logGameExit_promo("Ash Lighthouse"); },
       R"({"event":"EXIT_PROMO","level_name":"Ash Lighthouse","content_type":"EXIT_PROMO"})"},
      {[](Analytics& a) { a.logDailyrewardpromo(); },
       R"({"event":"DAILYREWARD_PROMO","item_id":"DAILYREWARD_PROMO","content_type":"DAILYREWARD_PROMO"})"},
      {[](Analytics& a) { a.logLevelendrewardpromo(); },
       R"({"event":"LEVELENDREWARD_PROMO","item_id":"LEVELENDREWARD_PROMO","content_type":"LEVELENDREWARD_PROMO"})"},
      {[](Analytics& a) { a.logGameoffline_promo("Quill Manor"); },
       R"({"event":"OFFLINE_PROMO","level_name":"Quill Manor","content_type":"OFFLINE_PROMO"})"},
  };
  // One recorder and one Analytics serve all rows. The recorder is declared first, so it is
  // destroyed last and the pointer stays valid for as long as the Analytics lives.
  Lines seen;
  Analytics analytics(&seen);
  for (const Row& row : rows) {
    // Without this the second row would find two lines and fail the size check.
    seen.lines.clear();
    row.log(analytics);
    // Catches a logger that sends nothing as well as one that sends twice. It has to be an ASSERT,
    // since the next line would index an empty vector. The expected line is printed because a
    // failure in the loop otherwise doesn't tell which row it was.
    ASSERT_EQ(seen.lines.size(), 1u) << row.line;
    EXPECT_EQ(seen.lines[0], row.line);
  }
}

// Owns a fresh folder for one test and removes it at the end of the scope, also when a failed
// ASSERT leaves the test early.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp creates the folder and writes the chosen name over the six X's in place, so it needs
    // a writable buffer, not a literal: "analytics-XXXXXX" may become "analytics-a1B2c3".
    std::string pattern = (std::filesystem::temp_directory_path() / "analytics-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  // Takes the folder's contents along. The test declares the folder before its logs, so they are
  // destroyed before their file is removed.
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Returns the lines without their newlines. A file that can't be opened gives an empty vector, so
// a log that was never written shows up as a failed comparison. A last line without a newline is
// returned too, so this doesn't prove that the file ends in one.
std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsTest, TheLocalLogAppendsOneLinePerEventAcrossRuns) {
  ScratchFolder folder;
  {
    // The inner scope plays the first run: this log is destroyed before a second one opens the
    // same folder.
    LocalAnalyticsLog log(folder.path());
    Analytics analytics(&log);
    analytics.logPlayerEntryEvent();
    analytics.logLevelStartEvent(3);
  }
  // The second run. Had it truncated the file, the first two expected lines would be gone.
  LocalAnalyticsLog next(folder.path());
  Analytics analytics(&next);
  // A name that is not UTF-8 still leaves one whole line.
  analytics.logGameExit_promo("Bad\xff name");
  // The file is read while the second log is still alive, so its event must have reached the file
  // by the time the logger returned. The byte ff can't occur in UTF-8 and is expected as the
  // replacement character, ef bf bd. That line is an ordinary literal with escaped quotes because
  // a raw string would keep the \x sequences as plain text.
  EXPECT_EQ(readLines(next.path()),
            (std::vector<std::string>{
                R"({"event":"app_open","value":"Player_Entry"})",
                R"({"event":"LEVEL_START","level_name":"3","content_type":"LEVEL_STARTED"})",
                "{\"event\":\"EXIT_PROMO\",\"level_name\":\"Bad\xef\xbf\xbd name\","
                "\"content_type\":\"EXIT_PROMO\"}"}));
}

TEST(AnalyticsTest, AnUnwritableLogLosesTheEventAndNothingElse) {
  // A log whose folder is missing: the logger returns as usual.
  LocalAnalyticsLog log(std::filesystem::path("/nonexistent-folder") / "deeper");
  Analytics analytics(&log);
  // Returning normally is half of the check: an exception thrown here would fail the test.
  analytics.logLevelEndEvent(2);
  // The path's parent is missing as well, and exists() answers false for that instead of throwing.
  EXPECT_FALSE(std::filesystem::exists(log.path()));
}

}  // namespace
}  // namespace pelverine::services
