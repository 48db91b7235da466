// The shell's side of the new-game campaign: which answers reset the
// reminder keys, which load the campaign's module, and what the badge sees.

#include "shell/new_game_promo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/pack/pack_keys.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "services/promo_pack.h"

namespace pelverine::shell {
namespace {

using services::promotion::NewGameCampaign;
using services::promotion::NewGamePromotion;

// A campaign whose PromoID equals this one advertises the running game itself, so it neither
// resets the reminders nor loads a module.
constexpr const char* kOwnStoreId = "app.com.Brumwell.Pelverine";

// Each test gets its own key pair and scratch folder, with the record under saves and the campaign
// module under store.
class NewGamePromoTest : public ::testing::Test {
 protected:
  NewGamePromoTest() : keys(pack::generateKeyPair()), scheduler(clock) {
    std::string pattern = (std::filesystem::temp_directory_path() / "newgame-XXXXXX").string();
    // Throws because a fatal gtest assertion cannot be used in a constructor.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    dir = pattern;
    std::filesystem::create_directories(dir / "saves");
    // The local store holds a good module for every load.
    const std::filesystem::path module =
        dir / "store" / std::string(services::promotion::kNewGameModuleFile).substr(1);
    std::filesystem::create_directories(module.parent_path());
    // The temporary stream is closed at the end of this statement, so the pack is complete on disk
    // before a service looks for it. It is signed with the secret half of the key pair whose
    // public half service() passes on.
    std::ofstream(module, std::ios::binary) << services::promotion::testing::signedPromoPack(
        keys.secretKey, services::promotion::kNewGamePackNumber, 1,
        {{"newgame1",
          {{"name", "Moss Keep"}, {"link", "https://example.com/m"}, {"picture", "c.png"}}}},
        "c.png", "picture");
  }
  ~NewGamePromoTest() override { std::filesystem::remove_all(dir); }

  // Reads from the folder the constructor filled and checks against the matching public key, so a
  // module that stays null in a test was not asked for.
  std::unique_ptr<NewGamePromotion> service() {
    services::promotion::NewGameConfig config;
    config.folder = dir / "store";
    config.publicKey = keys.publicKey;
    return std::make_unique<NewGamePromotion>(nullptr, scheduler, clock, config);
  }
  // Work that a task schedules in turn gets a later turn to run, so a short chain of tasks
  // finishes here. Module checks must come after this call.
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      clock.advance(1);
      scheduler.runDue(clock.nowMs());
    }
  }

  pack::KeyPair keys;
  std::filesystem::path dir;
  // Members are built in declaration order, and the scheduler takes the clock, so the clock has to
  // stay above it.
  time::ManualClock clock;
  time::Scheduler scheduler;
};

NewGameCampaign campaign(const std::string& launch, const std::string& changeId,
                         const std::string& promoId = "app.com.example.other") {
  NewGameCampaign answer;
  answer.NewGameLaunch = launch;
  answer.ChangeId = changeId;
  answer.PromoID = promoId;
  // A fixed value that differs from the empty default, so a test can tell whether the answer's
  // month was read.
  answer.OffMonth = "12";
  return answer;
}

TEST_F(NewGamePromoTest, AnExitAnswerResetsTheRemindersOnlyForANewerCampaignFromTheThirdStart) {
  struct Case {
    const char* what;
    std::uint32_t starts;
    std::string saved;  // ChangeIdNewCheck
    NewGameCampaign answer;
    bool reset;
    bool loaded;
  };
  // Loading needs "YES" and another game's PromoID. A reset needs those two, a third or later
  // start, and a ChangeId that sorts after the saved one. The ids compare as text: "10" against
  // "9" is decided by '1' before '9', so 10 counts as older.
  const std::vector<Case> cases{
      {"a newer campaign", 3, "4", campaign("YES", "5"), true, true},
      {"the second start", 2, "4", campaign("YES", "5"), false, true},
      {"\"10\" sorts before \"9\"", 5, "9", campaign("YES", "10"), false, true},
      {"the same campaign", 5, "5", campaign("YES", "5"), false, true},
      {"no campaign", 5, "", campaign("NO", "5"), false, false},
      {"this game's own", 5, "", campaign("YES", "5", kOwnStoreId), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::MainStorage main(dir / "saves");
    host::MainFields& fields = main.fields();
    // The cases share one saves folder, so the fields checked below are set afresh for each
    // instead of relying on what the last case left.
    fields.SessionNumber = c.starts;
    fields.ChangeIdNewCheck = c.saved;
    fields.dont_showN = fields.remindLater = fields.get_now = true;
    // Any reminder count above zero marks the player as reminded before, which is what lets a
    // reset reach stvalue and entry as well.
    fields.remind_me = 2;
    fields.stvalue = true;
    fields.entry = 7;
    // The promo is given a bare pointer, so the service is declared first and outlives it.
    auto newGame = service();
    NewGamePromo promo(newGame.get(), main, kOwnStoreId);
    promo.newGameXMLPRocess(c.answer);
    settle();
    EXPECT_EQ(promo.newGamelaunch, c.answer.NewGameLaunch);
    EXPECT_EQ(promo.OffMonth, "12");
    EXPECT_EQ(fields.dont_showN, !c.reset);
    EXPECT_EQ(fields.remindLater, !c.reset);
    EXPECT_EQ(fields.get_now, !c.reset);
    EXPECT_EQ(fields.remind_me, c.reset ? 0 : 2);
    // Reminded before, so the shown flag and its count start again too.
    EXPECT_EQ(fields.stvalue, !c.reset);
    EXPECT_EQ(fields.entry, c.reset ? 0 : 7);
    // The test sets remind_me in the fields alone, so the record holds the key only where the
    // reset wrote it.
    EXPECT_EQ(main.record().get("remind_me").isNull(), !c.reset) << "the record follows";
    EXPECT_EQ(fields.ChangeIdNewCheck, c.saved) << "the shell never changes it";
    EXPECT_EQ(newGame->module() != nullptr, c.loaded);
  }
}

TEST_F(NewGamePromoTest, NeverRemindedKeepsItsShownFlagAndTheStartAnswerNeverResets) {
  host::MainStorage main(dir / "saves");
  host::MainFields& fields = main.fields();
  // Four starts and no saved ChangeId would be enough for a reset on the exit answer, so the start
  // answer's restraint is really put to the test. remind_me keeps its default, as for a player
  // never reminded.
  fields.SessionNumber = 4;
  fields.get_now = true;
  fields.stvalue = true;
  fields.entry = 3;
  auto newGame = service();
  NewGamePromo promo(newGame.get(), main, kOwnStoreId);
  promo.newGameXMLPRocess1(campaign("YES", "5"));
  settle();
  EXPECT_TRUE(fields.get_now);
  EXPECT_FALSE(promo.badgeDue()) << "the offer was taken";
  EXPECT_NE(newGame->module(), nullptr);
  EXPECT_EQ(promo.OffMonth, "") << "read only on the exit answer";
  // The same campaign through the exit path does reset get_now, which makes the badge due again.
  // stvalue and entry stay, since no reminder was ever counted.
  promo.newGameXMLPRocess(campaign("YES", "5"));
  EXPECT_FALSE(fields.get_now);
  EXPECT_TRUE(fields.stvalue);
  EXPECT_EQ(fields.entry, 3);
  EXPECT_TRUE(promo.badgeDue());
}

TEST_F(NewGamePromoTest, ThisGamesOwnCampaignStillPutsUpTheBadge) {
  host::MainStorage main(dir / "saves");
  auto newGame = service();
  NewGamePromo promo(newGame.get(), main, kOwnStoreId);
  // Before an answer arrives there is no campaign to show.
  EXPECT_FALSE(promo.badgeDue());
  promo.newGameXMLPRocess1(campaign("YES", "5", kOwnStoreId));
  settle();
  EXPECT_TRUE(promo.badgeDue());
  // The badge depends on the answer and not on a loaded module, so it can be due while the module
  // is still null.
  EXPECT_EQ(newGame->module(), nullptr);
}

}  // namespace
}  // namespace pelverine::shell
