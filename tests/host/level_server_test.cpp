// Fetching level packs from a loopback level server: the fallback after a
// 404, and every kind of bad body refused without storing anything.
#include "host/downloads/level_server.h"

#include <gtest/gtest.h>

#include <optional>

#include "download_fixture.h"
#include "platform/files/replace_file.h"

namespace pelverine::host::downloads {
namespace {

using namespace std::chrono_literals;

constexpr int kLevel = 11;
// Version 2 leaves room for an older pack: version 1 meets the default minimum of 1 but not a
// minimum of 2.
constexpr int kVersion = 2;
// Pumping goes on this long after a fetch should have settled, so a late or second callback would
// be seen.
constexpr auto kQuiet = 150ms;

// Each test lays bodies on the loopback server by path, starts a fetch and pumps until its
// callback has run. It then compares the outcome, the paths requested and what the store holds. A
// path with nothing laid on it answers 404.
class LevelServerTest : public testing::DownloadFixture {
 protected:
  // Fetches level 11 and waits for its one result.
  FetchResult fetchLevel(std::uint32_t minimumVersion = 1) {
    // Declared before the Fetch, so both outlive it: the callback writes to them by reference.
    std::optional<FetchResult> result;
    int results = 0;
    LevelServer::Callbacks callbacks;
    callbacks.done = [&](const FetchResult& done) {
      result = done;
      ++results;
    };
    Fetch fetch = levelServer().fetch(kLevel, minimumVersion, std::move(callbacks));
    // The caller must be holding its Fetch before the callback can run, so the result has to wait
    // for a pump.
    EXPECT_FALSE(result) << "reported inside the call that started it";
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
    pumpFor(kQuiet);
    EXPECT_EQ(results, 1);
    // A timeout above does not end the helper, so a default result stands in for reading an empty
    // optional.
    return result.value_or(FetchResult{});
  }
  std::string pack(int level = kLevel, int version = kVersion) {
    return testing::asText(testing::signedLevelPack(level, version, keys.secretKey));
  }
};

TEST_F(LevelServerTest, StoresAVerifiedPackFromThePrimary) {
  const std::string body = pack();
  serve("/main/Game11.pvpack", body);
  const FetchResult result = fetchLevel();
  EXPECT_EQ(result.outcome, Outcome::Stored) << result.reason;
  EXPECT_EQ(result.source, Source::Primary);
  EXPECT_EQ(result.version, static_cast<std::uint32_t>(kVersion));
  EXPECT_EQ(storedText(kLevel), body);
  // The whole list is compared, which also shows that the spare path was not asked after a
  // success.
  EXPECT_EQ(served(), std::vector<std::string>{"/main/Game11.pvpack"});
}

TEST_F(LevelServerTest, TriesTheFallbackOnceAfterA404AndSaysItCameFromThere) {
  // Nothing is laid on the main path, so it answers 404 and the spare path is asked second.
  serve("/spare/Game11.pvpack", pack());
  const FetchResult result = fetchLevel();
  EXPECT_EQ(result.outcome, Outcome::Stored) << result.reason;
  EXPECT_EQ(result.source, Source::Fallback);
  EXPECT_EQ(served(), (std::vector<std::string>{"/main/Game11.pvpack", "/spare/Game11.pvpack"}));
}

TEST_F(LevelServerTest, A404OnBothPathsIsNotFound) {
  const FetchResult result = fetchLevel();
  EXPECT_EQ(result.outcome, Outcome::NotFound);
  // One request for each path and no retry.
  EXPECT_EQ(served().size(), 2u);
  EXPECT_FALSE(stored->exists(kLevel));
}

TEST_F(LevelServerTest, AnotherErrorFailsAtOnceWithoutTheFallback) {
  serve("/main/Game11.pvpack", "busy", 503);
  // A good pack waits on the spare path, so asking there would turn the expected Failed into
  // Stored.
  serve("/spare/Game11.pvpack", pack());
  const FetchResult result = fetchLevel();
  EXPECT_EQ(result.outcome, Outcome::Failed);
  EXPECT_EQ(served(), std::vector<std::string>{"/main/Game11.pvpack"});
  EXPECT_FALSE(stored->exists(kLevel));
}

TEST_F(LevelServerTest, BadBodiesStoreNothingAndLeaveAGoodFileUntouched) {
  // The good file is version 1 and the served packs are built from version 2, so an overwrite
  // would show in the comparison.
  const std::string good = pack(kLevel, 1);
  const std::string signedPack = pack();
  std::string tampered = signedPack;
  // Flipping one bit changes the byte for certain and keeps the length, so only the content
  // differs from the signed pack.
  tampered[tampered.size() / 3] = static_cast<char>(tampered[tampered.size() / 3] ^ 0x20);
  const pack::KeyPair stranger = pack::generateKeyPair();
  pack::PackWriter unsignedWriter;
  // The manifest names the right level and version, which leaves the missing signature as the
  // reason for refusal.
  ASSERT_TRUE(unsignedWriter.setManifest(
      {{"format", 1}, {"kind", "level"}, {"number", kLevel}, {"version", kVersion}}));
  const struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"truncated", signedPack.substr(0, signedPack.size() - 40)},
      {"tampered", tampered},
      {"unsigned", testing::asText(unsignedWriter.finish().value())},
      {"signed for another level", pack(12)},
      {"signed by another key",
       testing::asText(testing::signedLevelPack(kLevel, kVersion, stranger.secretKey))},
      {"empty", ""},
  };
  for (const Case& bad : cases) {
    SCOPED_TRACE(bad.name);
    // The good file is laid again for each case, so one case cannot affect the next.
    ASSERT_TRUE(stored->store(
        kLevel, std::span(reinterpret_cast<const std::uint8_t*>(good.data()), good.size())));
    serve("/main/Game11.pvpack", bad.body);
    EXPECT_EQ(fetchLevel().outcome, Outcome::Refused);
    EXPECT_EQ(storedText(kLevel), good);
  }
}

TEST_F(LevelServerTest, AnOversizedBodyIsRefusedWhileItDownloads) {
  ServerConfig small = config();
  small.maxPackBytes = 1024;
  // It shares the fixture's scheduler, so the usual pumping drives this server too.
  LevelServer limited(small, http, *stored, scheduler);
  // 65536 bytes against a limit of 1024.
  serve("/main/Game11.pvpack", std::string(std::size_t{64} * 1024, 'x'));
  std::optional<FetchResult> result;
  Fetch fetch = limited.fetch(kLevel, 1, {{}, [&](const FetchResult& done) { result = done; }});
  ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->outcome, Outcome::Refused);
  EXPECT_FALSE(stored->exists(kLevel));
}

TEST_F(LevelServerTest, APackTheDiskRefusesIsReportedAndLeavesNoFile) {
  serve("/main/Game11.pvpack", pack());
  // A directory where the temporary file would go makes the write fail.
  std::filesystem::path blocker = stored->pathOf(kLevel);
  // Appending with += extends the file name itself, where /= would add a path component below it.
  blocker += files::kTemporarySuffix;
  std::filesystem::create_directories(blocker);
  // The pack itself is good, so a failed write has an outcome of its own, apart from Refused.
  EXPECT_EQ(fetchLevel().outcome, Outcome::NotWritten);
  EXPECT_FALSE(stored->exists(kLevel));
}

TEST_F(LevelServerTest, AnOlderPackThanThePlayerHasIsRefused) {
  serve("/main/Game11.pvpack", pack(kLevel, 1));
  // The signature is good, but version 1 is below the minimum of 2.
  EXPECT_EQ(fetchLevel(kVersion).outcome, Outcome::Refused);
}

TEST_F(LevelServerTest, WithoutAHostItFailsAtOnceAsNoServer) {
  ServerConfig none;
  none.publicKey = keys.publicKey;
  LevelServer unset(none, http, *stored, scheduler);
  std::optional<FetchResult> result;
  Fetch fetch = unset.fetch(kLevel, 1, {{}, [&](const FetchResult& done) { result = done; }});
  // Even a failure known at once is not reported inside the call; the single pump below delivers
  // it.
  EXPECT_FALSE(result);
  pumpOnce();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->outcome, Outcome::NoServer);
  EXPECT_TRUE(served().empty());
}

TEST_F(LevelServerTest, ADroppedFetchReportsAndStoresNothing) {
  serve("/main/Game11.pvpack", pack());
  bool reported = false;
  {
    // The Fetch is destroyed at the end of this block, before anything has pumped.
    Fetch fetch =
        levelServer().fetch(kLevel, 1, {{}, [&](const FetchResult&) { reported = true; }});
  }
  pumpFor(kQuiet);
  EXPECT_FALSE(reported);
  EXPECT_FALSE(stored->exists(kLevel));
}

TEST_F(LevelServerTest, AStoredPackIsCheckedAgainWhenOpened) {
  const std::string body = pack();
  serve("/main/Game11.pvpack", body);
  ASSERT_EQ(fetchLevel().outcome, Outcome::Stored);
  EXPECT_TRUE(levelServer().openStored(kLevel, 1));
  std::string damaged = body;
  damaged[10] = static_cast<char>(damaged[10] ^ 1);
  // The store takes the damaged bytes without complaint, so the check has to happen in openStored.
  ASSERT_TRUE(stored->store(
      kLevel, std::span(reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size())));
  EXPECT_FALSE(levelServer().openStored(kLevel, 1));
  // Level 12 was never stored, and an absent pack gives the same false as a damaged one.
  EXPECT_FALSE(levelServer().openStored(12, 1));
}

}  // namespace
}  // namespace pelverine::host::downloads
