// The shell around a hosted level: the completion and its reward, what
// leaving and the background clear up, on a manual clock over a real main
// record in a scratch folder.
#include "shell/level_play.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../framework/sound/recording_audio.h"
#include "economy/video_rewards.h"
#include "host/level_completion.h"
#include "time/step_clock.h"

namespace pelverine::shell {
namespace {

using framework::level_sound::testing::RecordingAudio;

constexpr int kLevel = 4;

// The constructor's body runs after the default values of loaded and label are in place, so the
// hooks it hands over read valid members even though both are declared below play. The pointers
// are built in dependency order: balances and sound need the record, and play needs all three.
struct Fixture {
  Fixture() {
    // mkdtemp fills in the X's within the string itself, so the pattern has to be a writable
    // buffer. dir is set only when the folder was really made.
    std::string pattern = (std::filesystem::temp_directory_path() / "play-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    main = std::make_unique<host::MainStorage>(dir);
    balances = std::make_unique<economy::Balances>(*main);
    sound = std::make_unique<ShellSound>(audio, library, main->fields());
    HostedLevel hosted;
    // Both hooks read the fixture's members at each call, so a test moves the level along or
    // unloads it by plain assignment.
    hosted.loaded = [this] { return loaded; };
    hosted.stepLabel = [this] { return label; };
    play = std::make_unique<LevelPlay>(scheduler, *main, *balances, *sound, hosted);
    // The page is entered before the level is handed over, and the replay tests below repeat the
    // same pair after leaving().
    play->enterPage(kLevel);
    play->handedOver();
  }
  ~Fixture() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Moves the clock a millisecond at a time, as the main loop would.
  void pass(std::int64_t ms) { time::stepClock(clock, scheduler, ms); }
  // Plays `seconds` of the level and completes it.
  void complete(int seconds) {
    // Play time is charged at this step. One coin goes per tick, so complete(540) spends 540
    // coins.
    label = "main1";
    pass(seconds * economy::PlayTimeCharge::kTickMs);
    // The label moves to the end step before the completion is reported, and no time passes in
    // between, so the spending is exactly the seconds asked for.
    label = "end";
    play->shared_object();
  }

  std::filesystem::path dir;
  time::ManualClock clock{0};
  // The scheduler is built on the clock, so the clock has to be declared first.
  time::Scheduler scheduler{clock};
  RecordingAudio audio{{ShellSound::kMusic, ShellSound::kCongratsMusic, ShellSound::kCoin}};
  display::ClipLibrary library;
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<economy::Balances> balances;
  std::unique_ptr<ShellSound> sound;
  std::unique_ptr<LevelPlay> play;
  bool loaded = true;
  std::string label = "start";
};

TEST(LevelPlay, TheRewardIsOfferedUntilTakenAndPaidOnce) {
  Fixture f;
  // 640 coins of play: 30 % is 192. Help coins count too.
  f.balances->CalculateCoinsSpent(kLevel, 100);
  f.complete(540);
  EXPECT_TRUE(f.play->rewardAvailable());
  EXPECT_EQ(f.play->rewardOffer(), 192);
  // Completing clears both spending counters, yet the offer worked out from them stands at 192
  // until it is claimed.
  EXPECT_EQ(f.balances->helpSpent(kLevel), 0);
  EXPECT_EQ(f.balances->playSpent(kLevel), 0);

  // Read after the play time was charged, so the difference below is the reward alone.
  const std::int32_t before = f.balances->coins();
  f.play->newclaimrewardfun();
  f.play->newclaimrewardfun();
  EXPECT_EQ(f.balances->coins(), before + 192);
  // A second storage on the same folder reads the file, which shows that the claim was saved and
  // not just changed in memory.
  const host::MainStorage reread(f.dir);
  EXPECT_EQ(reread.fields().totalCoins, before + 192);
  EXPECT_TRUE(reread.fields().completed.rewardTaken(kLevel));

  // Completed again, the taken reward is not offered.
  f.play->leaving();
  f.play->enterPage(kLevel);
  f.play->handedOver();
  f.complete(10);
  EXPECT_FALSE(f.play->rewardAvailable());
}

TEST(LevelPlay, AReplayAfterAnUntakenRewardEarnsFromItsOwnSpendingOnly) {
  // The first run spends 1000 coins and offers 30 %, which is 300. Were that spending carried
  // over, the replay would offer 30 % of 1005, about 301. Its own 5 coins give 1.5, so the least
  // reward is offered instead.
  Fixture f;
  f.complete(1000);
  EXPECT_EQ(f.play->rewardOffer(), 300);
  f.play->leaving();
  f.play->enterPage(kLevel);
  f.play->handedOver();
  f.complete(5);
  EXPECT_TRUE(f.play->rewardAvailable());
  EXPECT_EQ(f.play->rewardOffer(), host::kLeastReward);
}

TEST(LevelPlay, LeavingDropsTheRewardOfferSoALateClaimPaysNothingAndTakesNothing) {
  Fixture f;
  f.complete(20);
  ASSERT_TRUE(f.play->rewardAvailable());
  f.play->leaving();
  // Taken after leaving, so the check covers the late claim and nothing that leaving itself does.
  const std::int32_t before = f.balances->coins();
  f.play->newclaimrewardfun();
  EXPECT_EQ(f.balances->coins(), before);
  EXPECT_FALSE(f.main->fields().completed.rewardTaken(kLevel));
}

TEST(LevelPlay, TheCompleteMusicStartsLateOnlyWhileTheLevelStaysInFront) {
  struct Case {
    const char* what;
    // A null pointer stands for the case in which the level stays in front.
    void (LevelPlay::*away)();
    bool music;
  };
  for (const Case c : {Case{"stays", nullptr, true}, Case{"left", &LevelPlay::leaving, false},
                       Case{"background", &LevelPlay::background, false}}) {
    Fixture f;
    f.complete(1);
    // Stops one millisecond short of the delay, so the single step further down is the one that
    // makes the music due. Whatever takes the level away happens between the two.
    f.pass(LevelPlay::kCongratsDelayMs - 1);
    EXPECT_EQ(f.audio.playingCount(ShellSound::kCongratsMusic), 0) << c.what;
    if (c.away != nullptr) (f.play.get()->*c.away)();
    f.pass(1);
    EXPECT_EQ(f.audio.playingCount(ShellSound::kCongratsMusic), c.music ? 1 : 0) << c.what;
  }
}

TEST(LevelPlay, LeavingAndTheBackgroundStopTheTimerAndOnlyAResumeInALevelStartsIt) {
  Fixture f;
  // The step stays chargeable throughout, so it is the calls below that decide whether coins go.
  f.label = "main1";
  f.play->leaving();
  f.pass(3000);
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins);
  f.play->resumed();
  // One tick after the resume costs exactly one coin. The three seconds passed while stopped are
  // not charged afterwards.
  f.pass(1000);
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins - 1);
  f.play->background();
  f.pass(3000);
  EXPECT_EQ(f.balances->coins(), host::kStartingCoins - 1);
  // With no level loaded, a resume must leave the timer stopped, even though the label still names
  // a chargeable step.
  f.loaded = false;
  f.play->resumed();
  EXPECT_FALSE(f.play->charge().running());
}

TEST(LevelPlay, TheBackgroundDuringAClaimClosesTheBoxWithoutItsMusic) {
  Fixture f;
  ShellTexts texts;
  display::Node layer("panels");
  f.play->buildPanels(ScreenParts{f.library, f.scheduler, *f.sound, texts}, layer, {});
  f.complete(1);
  ASSERT_TRUE(f.play->rewardBoxShown());
  // Lets the congratulation music fall due before the claim, so the claim is made with its delay
  // already over.
  f.pass(LevelPlay::kCongratsDelayMs);
  f.play->newclaimrewardfun();
  // This box has no art, so its coin lands at once; the box waits its
  // close when the game goes away, which stops every sound. (The real
  // box's coin caught mid-flight is played on the real game.)
  f.pass(LevelPlay::kBoxCloseDelayMs / 2);
  EXPECT_TRUE(f.play->rewardBoxShown());
  // The test silences the sounds itself before telling the shell, so music counted below could
  // only have been started by background() or by something still scheduled.
  f.audio.stopAll();
  f.play->background();
  f.pass(3000);
  EXPECT_EQ(f.audio.playingCount(ShellSound::kCongratsMusic), 0);
  EXPECT_FALSE(f.play->rewardBoxShown());
  EXPECT_FALSE(f.play->rewardAvailable());
  EXPECT_TRUE(f.main->fields().completed.rewardTaken(kLevel));
}

TEST(LevelPlay, TheBoxVideoPaysTheOfferAndFiveOnceAndOnlyWhenItsRewardCameFirst) {
  Fixture f;
  ShellTexts texts;
  display::Node layer("panels");
  int asked = 0;
  LevelPanelActions actions;
  // The action merely counts requests. The test then plays the video's outcome by calling
  // videoClosed itself.
  actions.watchVideo = [&asked] { ++asked; };
  f.play->buildPanels(ScreenParts{f.library, f.scheduler, *f.sound, texts}, layer, actions);
  f.complete(1);
  ASSERT_TRUE(f.play->rewardBoxShown());
  // Kept now because the offer is gone once paid, and the sums below still need it.
  const std::int32_t offer = f.play->rewardOffer();
  const std::int32_t before = f.balances->coins();

  f.play->newwatchadfun();
  EXPECT_EQ(asked, 1);
  // Closed before its reward: nothing is paid and both choices stay.
  f.play->videoClosed(false);
  EXPECT_EQ(f.balances->coins(), before);
  EXPECT_TRUE(f.play->rewardAvailable());

  // The unpaid close left the offer open, so the video can be asked for again.
  f.play->newwatchadfun();
  f.play->videoClosed(true);
  EXPECT_EQ(f.balances->coins(), before + offer + economy::VIDEO_ADDON_COINS);
  EXPECT_TRUE(host::MainStorage(f.dir).fields().completed.rewardTaken(kLevel));
  // A repeated video reward and a claim of the plain offer both come after the payment, and
  // neither may pay again.
  f.play->videoClosed(true);
  f.play->newclaimrewardfun();
  EXPECT_EQ(f.balances->coins(), before + offer + economy::VIDEO_ADDON_COINS) << "paid once";
}

TEST(LevelPlay, AResumeWithTheStoreOpenLeavesTheChargeToTheStoresClose) {
  Fixture f;
  ShellTexts texts;
  display::Node layer("panels");
  // Captured by reference, so changing it later changes what the shell is told at its next
  // question.
  bool storeShown = true;
  LevelPanelActions actions;
  actions.storeShown = [&storeShown] { return storeShown; };
  f.play->buildPanels(ScreenParts{f.library, f.scheduler, *f.sound, texts}, layer, actions);
  f.label = "main1";
  f.play->background();
  f.play->resumed();
  EXPECT_FALSE(f.play->charge().running());
  storeShown = false;
  // The same call as before, with nothing changed but the store's state, so the open store alone
  // held the timer back.
  f.play->resumed();
  EXPECT_TRUE(f.play->charge().running());
}

}  // namespace
}  // namespace pelverine::shell
