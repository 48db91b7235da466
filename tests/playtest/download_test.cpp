// Opening a level that is not built in, on the real game against a level
// server on loopback: its pack is fetched, stored and played; a body that
// is not a pack signed for that level gets the game page's error and stores
// nothing. The fixture level is level 1's baked pack signed as level 11 with
// a key made in the test.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/data_paths.h"
#include "http/loopback_server.h"
#include "platform/content/stored_packs.h"
#include "platform/files/replace_file.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_reader.h"
#include "platform/pack/pack_signature.h"
#include "platform/pack/pack_writer.h"
#include "playtest/driver.h"
#include "playtest/game_fixture.h"
#include "services/analytics/local_analytics_log.h"

namespace pelverine::playtest {
namespace {

// The tests need a level that does not come with the program, so that opening it goes through the
// download or the stored packs.
constexpr int kLevel = 11;

// Level 1's pack under another number: its manifest and its profile name
// `level`, everything else as baked.
std::string packAs(int level, const pack::SecretKey& key) {
  // The levels that are built in lie as packs beside the program; level 1's supplies all the
  // content, so the test needs no pack file of its own.
  auto reader = pack::PackReader::openFile(app::packagesBesideProgram("") / "level01.pvpack");
  EXPECT_TRUE(reader) << reader.error();
  // EXPECT_TRUE records the failure but does not leave the function, so this return keeps a failed
  // open from being read below. The caller then gets an empty string.
  if (!reader) return {};
  pack::PackWriter writer;
  for (const std::string& entry : reader.value().entries()) {
    auto bytes = reader.value().read(entry);
    EXPECT_TRUE(bytes) << bytes.error();
    // The number stands in two entries, and both must change together: here in the manifest, which
    // goes in through setManifest and not add, and below in the level's profile.
    if (entry == "pack.json") {
      auto manifest = nlohmann::json::parse(bytes.value().begin(), bytes.value().end());
      manifest["number"] = level;
      EXPECT_TRUE(writer.setManifest(manifest));
    } else if (entry == "data/level.yaml") {
      std::string text(bytes.value().begin(), bytes.value().end());
      // The newline belongs to the match, so that a number that merely starts with 1 is not taken
      // for it. The profile must hold this exact line: without it find gives npos and replace
      // throws. For level 12 the line becomes "number: 12".
      const std::string line = "number: 1\n";
      text.replace(text.find(line), line.size(), "number: " + std::to_string(level) + "\n");
      EXPECT_TRUE(writer.add(entry, text));
    } else {
      EXPECT_TRUE(writer.add(entry, std::move(bytes).value()));
    }
  }
  // Signing comes last, over the finished archive, so the renumbered entries are covered by the
  // signature.
  auto archive = writer.finish();
  auto signedPack = pack::signPack(archive.value(), key);
  EXPECT_TRUE(signedPack) << signedPack.error();
  return {signedPack.value().begin(), signedPack.value().end()};
}

// Each test gets its own key pair, server and save folder. The tests put bodies under paths with
// serve, start the game with startGame, and then compare what the game shows, stores and logs with
// what the server was asked for. The handler runs on the server's threads while the test runs on
// its own, so what both touch is reached under the mutex.
class LevelDownloadGame : public GameFixture {
 protected:
  LevelDownloadGame() : keys(pack::generateKeyPair()) {
    // One route answers every GET, and it is set before the loopback server is made.
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      // Counted before the lookup, so a pack request that ends in 404 counts too.
      if (request.path.ends_with(".pvpack")) ++requests;
      if (request.path.ends_with(".xml")) lists.push_back(request.path);
      const auto found = files.find(request.path);
      // A path nobody served is a 404. Serving a pack only under /spare/ thus makes the main
      // address fail and the fallback answer.
      if (found == files.end()) {
        response.status = 404;
        return;
      }
      response.set_content(found->second, "application/octet-stream");
    });
    loopback = std::make_unique<http::testing::LoopbackServer>(server);
  }
  // The order matters. The game goes first, while its server still stands. The loopback goes next,
  // because its handler uses the mutex and the files, which are declared after it and would
  // otherwise be destroyed before it.
  ~LevelDownloadGame() override {
    driver.reset();
    loopback.reset();
  }

  void serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex);
    files[path] = std::move(body);
  }

  int requestCount() {
    std::lock_guard lock(mutex);
    return requests;
  }
  // Returns a copy, so the caller can compare it while the server goes on adding.
  std::vector<std::string> listsAsked() {
    std::lock_guard lock(mutex);
    return lists;
  }
  // Real time passes while the game's clock stands still.
  bool waitReal(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kRealLimit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      // Gives the game a turn without moving its clock, so an answer that came in real time can be
      // taken up.
      driver->advance(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void startGame(int level = kLevel) {
    app::GameOptions options;
    options.paths.saves = saves.path();
    options.paths.packages = app::packagesBesideProgram("");
    // Both addresses lead to the same server and differ only in the prefix, so the recorded path
    // tells which one was asked: /main/Game11.pvpack or /spare/Game11.pvpack.
    options.settings.levelServer.primary = loopback->url("/main/");
    options.settings.levelServer.fallback = loopback->url("/spare/");
    // The game checks packs against the test's own key; a pack signed with keys.secretKey passes
    // as a real one would.
    options.settings.packs.publicKey = keys.publicKey;
    driver = std::make_unique<Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver->start(error)) << error;
    // Level 0 means that no level is chosen: the game is left at its start, and the test finds its
    // own way.
    if (level != 0) {
      ASSERT_TRUE(driver->chooseLevel(level, error)) << error;
    }
  }
  bool errorShown() const { return driver->findShown("refresBtn") != nullptr; }
  // The analytics log's lines that hold `text`.
  std::vector<std::string> logged(const std::string& text) const {
    std::ifstream in(saves.path() / services::LocalAnalyticsLog::kFileName);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  pack::KeyPair keys;
  httplib::Server server;
  std::unique_ptr<http::testing::LoopbackServer> loopback;
  // Guards files, requests and lists.
  std::mutex mutex;
  std::map<std::string, std::string> files;
  int requests = 0;                // of packs
  std::vector<std::string> lists;  // the XML files asked for, in order
};

TEST_F(LevelDownloadGame, TheVersionListGoesOutAtDeclarationAndTheReleasedCountAtReleased) {
  const std::vector<std::string> versions{"/main/LevelVersionCheck.xml"};
  startGame(0);
  ASSERT_TRUE(runUntil([&] { return driver->game().shell().screen() == shell::kPromoteLabel; }));
  ASSERT_TRUE(waitReal([&] { return !listsAsked().empty(); }));
  // A second request sent too early would need real time to arrive, so the test waits before it
  // looks. The game's clock stands still meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  driver->advance(0);
  EXPECT_EQ(listsAsked(), versions) << "the count waits for the step \"released\"";
  ASSERT_TRUE(runUntil([&] { return listsAsked().size() > 1; }));
  EXPECT_EQ(listsAsked().back(), "/main/OnlineReleaseLevel.xml");
  const std::string step = driver->game().shell().screen();
  // The request is seen only after it reached the server, and by then the game may have moved on
  // from the released step, so the later screens are accepted too.
  EXPECT_TRUE(step == shell::kReleasedLabel || step == shell::kNativeLabel ||
              driver->game().shell().screenShown())
      << step;
}

TEST_F(LevelDownloadGame, FetchesTheLevelFromTheFallbackStoresItAndPlaysIt) {
  const std::string body = packAs(kLevel, keys.secretKey);
  ASSERT_FALSE(body.empty());
  serve("/spare/Game11.pvpack", body);
  startGame();
  // A downloaded level shows the percent bar, never the loader animation.
  bool barShown = false;
  bool animationShown = false;
  // The bar may be gone once the level stands, so both flags gather what was seen on the way.
  // Stopping on the error as well ends a failed download here instead of at the time limit.
  ASSERT_TRUE(runUntil([&] {
    barShown = barShown || driver->findShown("LoaderBar") != nullptr;
    animationShown = animationShown || driver->findShown("LoaderBar1") != nullptr;
    return driver->game().level() != nullptr || errorShown();
  }));
  ASSERT_NE(driver->game().level(), nullptr);
  EXPECT_EQ(driver->game().shell().screen(), shell::kGamePageLabel);
  EXPECT_TRUE(barShown);
  EXPECT_FALSE(animationShown);
  const content::StoredPacks stored(saves.path());
  auto kept = stored.read(kLevel, body.size());
  ASSERT_TRUE(kept);
  // The stored file is the served body byte for byte, signature included.
  EXPECT_EQ(std::string(kept->begin(), kept->end()), body);
  EXPECT_EQ(
      logged("_SERVER"),
      (std::vector<std::string>{
          R"({"event":"CLOUD_SERVER","level_name":"Level11","content_type":"CLOUD_SERVER"})"}));
}

TEST_F(LevelDownloadGame, APackSignedForAnotherLevelShowsTheErrorAndStoresNothing) {
  // The key is the right one and the path is level 11's; only the level inside, 12, does not fit.
  serve("/main/Game11.pvpack", packAs(12, keys.secretKey));
  startGame();
  ASSERT_TRUE(runUntil([&] { return errorShown(); }));
  EXPECT_EQ(driver->game().level(), nullptr);
  EXPECT_FALSE(content::StoredPacks(saves.path()).exists(kLevel));
  EXPECT_NE(driver->findShown("Homebtn"), nullptr);
}

TEST_F(LevelDownloadGame, APackTheDiskRefusesShowsTheErrorInsteadOfFetchingAgain) {
  serve("/main/Game11.pvpack", packAs(kLevel, keys.secretKey));
  std::filesystem::path blocker = content::StoredPacks(saves.path()).pathOf(kLevel);
  blocker += files::kTemporarySuffix;
  // A folder now stands where the store writes its temporary file, so that file cannot be opened
  // for writing and storing fails although the download was good.
  std::filesystem::create_directories(blocker);
  startGame();
  ASSERT_TRUE(runUntil([&] { return errorShown(); }));
  // The count is taken once the error shows; two more seconds of game time must not add to it.
  const int asked = requestCount();
  driver->advance(2000);
  EXPECT_EQ(requestCount(), asked);
  EXPECT_EQ(driver->game().level(), nullptr);
}

TEST_F(LevelDownloadGame, AStoredPackThatFailsItsCheckIsDeletedByHome) {
  std::string damaged = packAs(kLevel, keys.secretKey);
  // Flips a single bit in the middle of the pack (0x41 would become 0x51), so the length stays
  // right and only the content check can notice.
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x10);
  const content::StoredPacks stored(saves.path());
  // Storing does not check the signature, so the damaged pack gets in, and it is the opening that
  // must refuse it.
  ASSERT_TRUE(stored.store(
      kLevel, std::span(reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size())));
  startGame();
  ASSERT_TRUE(runUntil([&] { return errorShown(); }));
  EXPECT_EQ(requestCount(), 0) << "the stored pack is not fetched again";
  tap("Homebtn");
  // The pack is still there while the error shows; leaving by Home is what removes it.
  EXPECT_FALSE(stored.exists(kLevel));
}

TEST_F(LevelDownloadGame, ALevelsLanternDownloadsItAndThenDeletesIt) {
  serve("/main/Game12.pvpack", packAs(12, keys.secretKey));
  startGame(0);
  // A first start asks for the language: English is kept.
  ASSERT_TRUE(runUntil([&] { return driver->findShown("Titlecontinue") != nullptr; }));
  tap("Titlecontinue");
  ASSERT_TRUE(runToTitle());
  tap("play_mc");
  driver->advance(200);
  tap("d12");
  ASSERT_NE(driver->findShown("level_load_popup"), nullptr);
  tap("yes_btn");
  const content::StoredPacks stored(saves.path());
  ASSERT_TRUE(runUntil([&] { return stored.exists(12); }));
  EXPECT_EQ(logged("LEVEL_DOWNLOAD").size(), 1u);
  EXPECT_EQ(logged("level_download :12").size(), 1u);
  // The same lantern now asks about deleting, because the pack is stored. Both popups are answered
  // with yes_btn.
  tap("d12");
  ASSERT_NE(driver->findShown("level_delete_popup"), nullptr);
  tap("yes_btn");
  // Checked with no further waiting: the deletion is done by the time the tap returns.
  EXPECT_FALSE(stored.exists(12));
  EXPECT_EQ(driver->findShown("level_delete_popup"), nullptr);
}

TEST_F(LevelDownloadGame, TheBulkPopupDownloadsAGroupAndDeletesIt) {
  // The first group is the ten levels 11 to 20, and each needs a pack signed under its own number.
  for (int level = 11; level <= 20; ++level) {
    serve("/main/Game" + std::to_string(level) + ".pvpack", packAs(level, keys.secretKey));
  }
  startGame(0);
  ASSERT_TRUE(runToTitle());
  tap("play_mc");
  driver->advance(200);
  tap("downlolad_btn");
  // The delete button is missing until the group is stored, so its appearance serves below as the
  // sign that the download is complete.
  EXPECT_EQ(driver->findShown("delete_btn1"), nullptr);
  tap("down_btn1");
  const content::StoredPacks stored(saves.path());
  ASSERT_TRUE(runUntil([&] { return driver->findShown("delete_btn1") != nullptr; }));
  for (int level = 11; level <= 20; ++level) EXPECT_TRUE(stored.exists(level)) << level;
  // The whole group is logged as one event that carries the group's number, not as ten.
  EXPECT_EQ(
      logged("LEVEL_BULK_DOWNLOAD"),
      (std::vector<std::string>{
          R"({"event":"LEVEL_BULK_DOWNLOAD","item_id":"level_bulk_download :1","content_type":"LEVEL_BULK_DOWNLOAD"})"}));
  tap("delete_btn1");
  ASSERT_NE(driver->findShown("level_delete_popup"), nullptr);
  tap("yes_btn");
  for (int level = 11; level <= 20; ++level) EXPECT_FALSE(stored.exists(level)) << level;
  EXPECT_EQ(driver->findShown("delete_btn1"), nullptr);
}

}  // namespace
}  // namespace pelverine::playtest
