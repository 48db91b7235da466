// The referral ids that invite links carry, and the realtime database's
// local stand-in: its atomic adds under the file's lock and the rules it
// keeps on whose nodes a client may change.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/locked_update.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "playtest/temp_saves.h"
#include "services/referral/local_database.h"
#include "services/referral/referral_code.h"

namespace pelverine::services::referral {
namespace {

const CodeRules kRules{"PLVR", 0xBEEF, "referrer"};
constexpr const char* kGame = "https://store.example.com/pelverine?id=pelverine";

TEST(ReferralCode, ALinkCarriesTheIdThroughAnyKeyAndReadsBackOnce) {
  // Keys that scramble into '&', '=', '%', '#', control characters and
  // units beyond ASCII, and a surrogate half.
  for (std::uint32_t key : {0u, 0x26u ^ 'P', 0x25u ^ 'L', 0x1Fu, 0xBEEFu, 0xD800u, 0xFFFFFFFFu}) {
    const CodeRules rules{"PLVR", key, "referrer"};
    const std::string id = "PLVR0123456789abcdef0123456789abcdef";
    const std::string link = inviteLink(rules, kGame, id);
    EXPECT_TRUE(link.starts_with(std::string(kGame) + "&referrer=")) << link;
    for (char c : link.substr(std::string(kGame).size() + 1)) {
      EXPECT_TRUE(c > 0x20 && c < 0x7F && c != '#') << "key " << key << ": " << link;
    }
    const auto value = linkValue(rules, link);
    ASSERT_TRUE(value) << link;
    EXPECT_EQ(readReferrer(rules, *value), id) << "key " << key;
  }
  EXPECT_EQ(inviteLink(kRules, "https://store.example.com/p", "PLVRab").find("/p?referrer="),
            std::string("https://store.example.com").size());
}

TEST(ReferralCode, OnlyTheMarkerFollowedByABoundedRunOfIdCharactersIsAccepted) {
  const auto read = [](const std::string& plain) {
    return readReferrer(kRules, scrambledValue(kRules, plain));
  };
  EXPECT_EQ(read("PLVRabc-DEF_123"), "PLVRabc-DEF_123");
  EXPECT_EQ(read("PLVR" + std::string(kMaxIdLength, 'a')), "PLVR" + std::string(kMaxIdLength, 'a'));
  for (const std::string& bad : std::vector<std::string>{
           "xPLVRabc", "abcPLVR", "PLVR", "PLVR" + std::string(kMaxIdLength + 1, 'a'),
           "PLVRab/../x", "PLVRab.c", "PLVRa b", "PLVRab\n", "plvrabc"}) {
    EXPECT_EQ(read(bad), std::nullopt) << bad;
  }
  // Decoded once only: a value encoded twice stays encoded and is refused;
  // a broken escape, even at the very end, is refused.
  const std::string once = scrambledValue(kRules, "PLVRabc");
  std::string twice;
  for (char c : once) twice += c == '%' ? std::string("%25") : std::string(1, c);
  EXPECT_EQ(readReferrer(kRules, twice), std::nullopt);
  for (const std::string& broken :
       std::vector<std::string>{once + "%", once + "%4", once + "%zz", "%"}) {
    EXPECT_EQ(readReferrer(kRules, broken), std::nullopt) << broken;
  }
  EXPECT_EQ(linkValue(kRules, "https://store.example.com/pelverine"), std::nullopt);
}

TEST(ReferralCode, NoInstallationIdOrNoSettingsMeansNoId) {
  EXPECT_EQ(ownReferralId(kRules, ""), std::nullopt);
  EXPECT_EQ(ownReferralId(kRules, "0a1b"), "PLVR0a1b");
  EXPECT_TRUE(usableRules(kRules));
  EXPECT_FALSE(usableRules(CodeRules{"", 1, "referrer"}));
  EXPECT_FALSE(usableRules(CodeRules{"PLV", 1, "referrer"}));
  EXPECT_FALSE(usableRules(CodeRules{"PL&R", 1, "referrer"}));
}

// Clients of one database file on one clock, each answering later.
class Database : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return saves_.path() / "database.json"; }
  std::unique_ptr<LocalDatabase> client(const std::string& id) {
    auto database = std::make_unique<LocalDatabase>(scheduler_, file());
    database->connect(id);
    return database;
  }
  void settle() {
    for (int turn = 0; turn < 10; ++turn) {
      clock_.advance(LocalDatabaseOptions{}.answerMs);
      scheduler_.runDue(clock_.nowMs());
    }
  }
  bool add(LocalDatabase& database, const std::string& owner, std::int64_t delta) {
    std::optional<bool> answer;
    database.add("referrals/" + owner + "/Coin", delta, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer) << "answered inside the call";
    settle();
    return answer.value_or(false);
  }
  DbValue coins(LocalDatabase& database, const std::string& owner) {
    DbRead read;
    database.read("referrals/" + owner + "/Coin", [&](DbRead answer) { read = std::move(answer); });
    settle();
    EXPECT_TRUE(read.ok);
    return read.value;
  }
  std::string text() const {
    std::ifstream in(file());
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  playtest::TempSaves saves_;
  time::ManualClock clock_{0};
  time::Scheduler scheduler_{clock_};
};

TEST_F(Database, EachClientCreditsOnceAndTheOwnerTakesOffOnlyWhatWaits) {
  auto inviter = client("PLVRa");
  auto first = client("PLVRb");
  auto second = client("PLVRc");
  EXPECT_EQ(coins(*inviter, "PLVRa"), DbValue{}) << "no node reads as none";
  EXPECT_TRUE(add(*first, "PLVRa", kReferralBonus));
  EXPECT_FALSE(add(*first, "PLVRa", kReferralBonus)) << "a second credit of one client";
  EXPECT_FALSE(add(*first, "PLVRc", kReferralBonus)) << "a client credits once in all";
  EXPECT_FALSE(add(*second, "PLVRa", 1000)) << "only the bonus";
  EXPECT_FALSE(add(*second, "PLVRc", kReferralBonus)) << "not its own node";
  EXPECT_TRUE(add(*second, "PLVRa", kReferralBonus));
  EXPECT_EQ(coins(*inviter, "PLVRa"), DbValue{std::int64_t{400}});

  EXPECT_FALSE(add(*inviter, "PLVRa", 50)) << "an owner pays itself nothing";
  EXPECT_FALSE(add(*inviter, "PLVRa", -401)) << "below 0";
  EXPECT_FALSE(add(*first, "PLVRa", -400)) << "another's take";
  EXPECT_TRUE(add(*inviter, "PLVRa", -250));
  EXPECT_EQ(coins(*first, "PLVRa"), DbValue{std::int64_t{150}});

  EXPECT_FALSE(add(*client(""), "PLVRa", kReferralBonus)) << "no identity, no write";
}

TEST_F(Database, OnlyTheOwnerRemovesItsNodeOrWritesItsStatusAndTheStatusIsWrittenAtTheEnd) {
  auto owner = client("PLVRa");
  auto other = client("PLVRb");
  ASSERT_TRUE(add(*other, "PLVRa", kReferralBonus));
  std::vector<bool> answers;
  const auto note = [&](bool ok) { answers.push_back(ok); };
  other->remove("referrals/PLVRa", note);
  other->set("status/PLVRa", std::string("connected"), note);
  owner->set("status/PLVRa", std::int64_t{1}, note);
  owner->set("status/PLVRa", std::string("connected"), note);
  owner->remove("referrals/PLVRa", note);
  settle();
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(coins(*other, "PLVRa"), DbValue{});

  owner->setOnDisconnect("status/PLVRa", std::string("disconnected"));
  owner.reset();
  DbRead status;
  other->read("status/PLVRa", [&](DbRead read) { status = std::move(read); });
  settle();
  EXPECT_EQ(status.value, DbValue{std::string("disconnected")});
}

TEST_F(Database, AFileThatIsNoDatabaseIsLeftAsItIsAndChangesNothing) {
  {
    std::ofstream out(file());
    out << "{\"referrals\": [unfinished";
  }
  auto inviter = client("PLVRa");
  auto other = client("PLVRb");
  EXPECT_FALSE(add(*other, "PLVRa", kReferralBonus));
  DbRead read{true, std::int64_t{7}};
  inviter->read("referrals/PLVRa/Coin", [&](DbRead answer) { read = std::move(answer); });
  settle();
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(text(), "{\"referrals\": [unfinished");
  {
    std::ofstream out(file());
    out << R"({"referrals": {"PLVRa": {"Coin": "many"}}})";
  }
  EXPECT_FALSE(add(*other, "PLVRa", kReferralBonus)) << "a value that is no number is kept";
  EXPECT_FALSE(add(*inviter, "PLVRa/../PLVRb", -1)) << "a path outside the nodes";
  {
    std::ofstream out(file());
    out << R"({"referrals": {"PLVRa": {"Coin": -9223372036854775808}}})";
  }
  EXPECT_FALSE(add(*inviter, "PLVRa", -1)) << "a node below 0, which no rule writes";
}

TEST_F(Database, ChangesUnderTheLockNeverOverwriteEachOther) {
  // Two writers at once, as two games of one machine: each change reads,
  // adds one and replaces the file under the lock.
  constexpr int kEach = 60;
  const auto writer = [this] {
    for (int i = 0; i < kEach; ++i) {
      files::lockedUpdate(file(), LocalDatabase::kMaxFileBytes,
                          [](const std::string& text) -> std::optional<std::string> {
                            return std::to_string((text.empty() ? 0 : std::stoi(text)) + 1);
                          });
    }
  };
  std::thread one(writer);
  std::thread two(writer);
  one.join();
  two.join();
  EXPECT_EQ(text(), std::to_string(2 * kEach));
}

}  // namespace
}  // namespace pelverine::services::referral
