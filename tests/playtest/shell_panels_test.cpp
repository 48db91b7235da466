// The settings panel, its contact page, the privacy pages, the beginner and
// follow-us popups, played on the real game by taps: what they keep in the
// main record and its file, and which links and mails they open.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/storage/record_file.h"
#include "playtest/game_fixture.h"
#include "shell/kit/support_mail.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kFrameMs = 50;
constexpr const char* kSupport = "help@example.com";

class ShellPanels : public GameFixture {
 protected:
  void SetUp() override {
    app::GameOptions options = this->options();
    options.settings.links.supportMail = kSupport;
    options.settings.links.supportCopies = {"studio@example.com", "lead@example.org"};
    options.settings.links.photoPage = "https://photos.example.net/studio";
    options.settings.links.socialPage = "https://social.example.com/studio";
    options.settings.links.storePage = "https://store.example.com/pelverine";
    ASSERT_NO_FATAL_FAILURE(make(std::move(options)));
  }

  // Starts (or restarts, as after the process ended) and waits for the title.
  void startToTitle() {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(toTitle());
  }
  // A page turn, with a display frame to spare for the last step of the slide.
  void waitForTurn() { driver->advance(shell::PrivacyPages::kTurnMs + kFrameMs); }
  host::MainStorage& main() { return driver->game().mainStorage(); }
  // A saved game as a player leaves it: a balance, and `key` set to `value`.
  void writeRecord(const char* key, storage::Value value) const {
    storage::Map record;
    record.set("tcoin", storage::Value::integer(host::kStartingCoins));
    // A player who has been past the language screen.
    record.set("LangEnter", storage::Value::boolean(true));
    record.set(key, std::move(value));
    ASSERT_TRUE(storage::RecordFile(saves.path(), host::kMainStorageFile).write(record));
  }
};

TEST_F(ShellPanels, SoundSwitchesWriteTheirInvertedFlagsAtOnceAndGlitterOnlyIntoTheRecord) {
  auto look = [&](const char* name) {
    const auto* sw = dynamic_cast<const display::Clip*>(driver->findShown(name));
    return sw != nullptr ? sw->currentLabel() : std::string("missing");
  };
  startToTitle();
  answerBeginner();
  tap("set_mc");
  // The glitter switch opens showing the shell's own flag, on by default.
  EXPECT_EQ(look("gloweffect"), "on");
  tap("btnMute");
  tap("btnSound");
  tap("gloweffect");
  // true means on: both sounds are now off, in the fields and in the file.
  EXPECT_FALSE(main().fields().effectsoundoff);
  EXPECT_FALSE(main().fields().bgsoundoff);
  EXPECT_EQ(inFile("effectsoundoff").asBool(), false);
  EXPECT_EQ(inFile("bgsoundoff").asBool(), false);
  EXPECT_FALSE(main().fields().glitter_on);
  EXPECT_EQ(main().record().get("glitter_on").asBool(), false);
  EXPECT_TRUE(inFile("glitter_on").isNull()) << "the glitter switch writes no file";

  tap("btnMute");
  EXPECT_TRUE(main().fields().effectsoundoff);
  EXPECT_EQ(inFile("effectsoundoff").asBool(), true);
  // The glitter's key went into the file with that write.
  EXPECT_EQ(inFile("glitter_on").asBool(), false);

  // After a restart the panel shows the switches as the stored flags stand.
  startToTitle();
  answerBeginner();
  EXPECT_TRUE(main().fields().effectsoundoff);
  EXPECT_FALSE(main().fields().bgsoundoff);
  tap("set_mc");
  EXPECT_EQ(look("btnMute"), "on");
  EXPECT_EQ(look("btnSound"), "off");
  EXPECT_EQ(look("gloweffect"), "off");

  // Without the game services their buttons do nothing; help only clicks;
  // rating opens the store page. The panel stays open through all of them.
  for (const char* name : {"LoadcloudSave", "gplayLogin", "leader_mc", "playbtn", "rateus"}) {
    tap(name);
  }
  EXPECT_TRUE(driver->game().shell().settings().shown());
  EXPECT_EQ(driver->openedLinks(), std::vector<std::string>{"https://store.example.com/pelverine"});
}

TEST_F(ShellPanels, BeginnerAnswerIsKeptAndThePopupComesOncePerInstallation) {
  startToTitle();
  EXPECT_FALSE(shown("beginner_pop"));
  driver->advance(shell::BeginnerPopup::kCheckDelayMs);
  ASSERT_TRUE(shown("beginner_pop"));
  tap("expert");
  EXPECT_FALSE(shown("beginner_pop"));
  const host::MainFields& fields = main().fields();
  EXPECT_TRUE(fields.Begpop_var && fields.Beginner_var && fields.Expert_var);
  for (const char* key : {"Begpop_var", "Beginner_var", "Expert_var"}) {
    EXPECT_EQ(main().record().get(key).asBool(), true) << key;
  }
  // Level select's first entry writes the record with the answer in it.
  tap("play_mc");
  startToTitle();
  EXPECT_TRUE(main().fields().Expert_var);
  driver->advance(shell::BeginnerPopup::kCheckDelayMs);
  EXPECT_FALSE(shown("beginner_pop"));
}

TEST_F(ShellPanels, ContactPageAndPrivacyLinkOpenTheSameMailInThePlayersLanguage) {
  writeRecord("languge", storage::Value::text("german"));
  startToTitle();
  answerBeginner();
  tap("set_mc");
  tap("contact");
  tap("mailBrumwell");
  tap("btnClose");
  tap("privacy");
  tap("nxt");
  waitForTurn();
  tap("ct");
  const std::vector<std::string>& opened = driver->openedLinks();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], opened[1]);
  const std::string& uri = opened[0];
  EXPECT_EQ(uri.rfind("mailto:help@example.com?cc=studio@example.com,lead@example.org&subject=", 0),
            0u)
      << uri;
  // German texts, percent-encoded: "Gerätesystem:" and "Hallo Brumwell,".
  EXPECT_NE(uri.find("&body=Ger%C3%A4tesystem%3A%0D%0A"), std::string::npos) << uri;
  EXPECT_NE(uri.find("Hallo%20Brumwell%2C"), std::string::npos) << uri;
  EXPECT_EQ(uri.find_first_of(" \n"), std::string::npos) << uri;
}

TEST_F(ShellPanels, ALanguageTapRebuildsTheMailBeforeAnyConfirm) {
  std::string error;
  ASSERT_TRUE(driver->start(error)) << error;
  driver->advance(kToTitleMs);
  ASSERT_EQ(driver->game().shell().screen(), shell::kLangLabel);
  tap("l5");  // the fifth language, German
  const shell::SupportMail& mail = driver->game().shell().studio().mail();
  EXPECT_EQ(mail.subj, "Pelverine: ein Problem oder Feedback");
  EXPECT_EQ(mail.MySpecs.substr(0, mail.MySpecs.find('\n')), "Gerätesystem:");
}

TEST_F(ShellPanels, PrivacyPagesTurnOnceAndReopenOnTheFirstPage) {
  startToTitle();
  answerBeginner();
  tap("set_mc");
  tap("privacy");
  shell::PrivacyPages& pages = driver->game().shell().privacy();
  EXPECT_TRUE(shown("nxt"));
  EXPECT_FALSE(shown("prev"));
  tap("nxt");
  // While the strip slides neither button shows, so a turn cannot start twice.
  EXPECT_FALSE(shown("nxt") || shown("prev"));
  waitForTurn();
  EXPECT_DOUBLE_EQ(pages.stripX(),
                   shell::PrivacyPages::kFirstPageX - shell::PrivacyPages::kPageWidth);
  EXPECT_TRUE(shown("prev"));
  tap("cls");
  tap("privacy");
  EXPECT_DOUBLE_EQ(pages.stripX(), shell::PrivacyPages::kFirstPageX);
  EXPECT_TRUE(shown("nxt"));
  EXPECT_FALSE(shown("prev"));
}

TEST_F(ShellPanels, FollowUsIsOfferedAtEverySeventhLevelUntilAllThreeNetworksWereUsed) {
  startToTitle();
  shell::FollowPopup& follow = driver->game().shell().follow();
  follow.socialPop(8);
  EXPECT_FALSE(follow.shown());
  follow.socialPop(7);
  ASSERT_TRUE(follow.shown());
  tap("whatBtn");
  tap("fbBtn");
  tap("instaBtn");
  EXPECT_TRUE(follow.shown()) << "a link leaves the popup open";
  tap("mcClose");
  EXPECT_EQ(driver->openedLinks(),
            (std::vector<std::string>{"https://social.example.com/studio",
                                      "https://photos.example.net/studio?hl=en"}))
      << "the chat link is not set, so it opens nothing";
  follow.socialPop(14);
  ASSERT_TRUE(follow.shown()) << "the microblog was not used yet";
  tap("twitBtn");
  tap("mcClose");
  follow.socialPop(21);
  EXPECT_FALSE(follow.shown());
  EXPECT_EQ(main().record().get("socB").asBool(), true);
}

TEST_F(ShellPanels, CountersFollowTheBalancesAndNewsShowsFromThreeCompletedLevelsWithItsBadge) {
  auto text = [&](const char* name) {
    const auto* field = dynamic_cast<const display::TextField*>(driver->findShown(name));
    return field != nullptr ? field->text() : std::string("missing");
  };
  startToTitle();
  answerBeginner();
  EXPECT_EQ(text("txtCoins"), std::to_string(host::kStartingCoins));
  EXPECT_EQ(text("txtCoins2"), "0");
  EXPECT_TRUE(shown("offlinemode"));
  // A change of balance reaches the screen's counters at once.
  economy::Balances& balances = driver->game().balances();
  balances.addCoins(-7);
  balances.updateCoins();
  EXPECT_EQ(text("txtCoins"), std::to_string(host::kStartingCoins - 7));
  // Campaign on or off, the offer taken or not, 2 or 3 levels completed. On
  // level select the badge always goes with the medallion; the title puts it
  // up once a campaign is known and never takes it down for the run, so the
  // cases run in this order.
  struct Case {
    int completed;
    const char* launch;
    bool get_now;
    bool titleNews, titleBadge;
  };
  for (const Case& c : {Case{2, "", false, false, false}, Case{3, "", false, true, false},
                        Case{3, "YES", true, true, false}, Case{2, "YES", false, false, false},
                        Case{3, "NO", false, true, true}, Case{3, "YES", false, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.completed << " completed, campaign '" << c.launch
                                    << "', offer taken " << c.get_now);
    host::MainFields& fields = main().fields();
    fields.completed = {};
    for (int level = 1; level <= c.completed; ++level) fields.completed.markCompleted(level);
    fields.NewTotalKeyCount = 2;
    fields.get_now = c.get_now;
    tap("play_mc");
    EXPECT_EQ(text("coinTxt"), std::to_string(host::kStartingCoins - 7));
    EXPECT_EQ(text("keyTxt"), "2");
    EXPECT_TRUE(shown("offlinemode"));
    EXPECT_EQ(shown("news_btn"), c.completed >= 3);
    EXPECT_EQ(shown("exm"), c.completed >= 3);
    driver->game().shell().newGame().newGamelaunch = c.launch;
    tap("hme");
    EXPECT_EQ(text("txtCoins2"), "2");
    // The keys bring the key converter up over the title; it is put away
    // unconverted to reach the medallions.
    EXPECT_TRUE(driver->game().shell().keyConverter().shown());
    driver->game().shell().keyConverter().hide();
    EXPECT_EQ(shown("news_btn"), c.titleNews);
    EXPECT_EQ(shown("exm"), c.titleBadge);
    // The medallion takes a press and does nothing.
    if (c.titleNews) tap("news_btn");
    EXPECT_EQ(driver->game().shell().screen(), shell::kTitleLabel);
  }
}

}  // namespace
}  // namespace pelverine::playtest
