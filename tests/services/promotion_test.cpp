// The promotion modules against a loopback server and a scratch folder:
// which version answers download, what reaches the cache and the stored
// version when a pack is good or bad, the fallback after a 404 and the local
// folder; and the callbacks a module's taps make.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "http/file_server_fixture.h"
#include "promo_pack.h"
#include "services/analytics/local_analytics_log.h"
#include "services/promotion/promo_host.h"
#include "services/promotion/promotion_modules.h"

namespace pelverine::services::promotion {
namespace {

using nlohmann::json;

json offer(const std::string& name, const std::string& link = "https://example.com/p") {
  return {{"name", name}, {"link", link}, {"picture", "sprites/card.png"}};
}

// The inner braces make every list an array, also where it holds one offer. Three entries under
// trending let a test tell positions apart, and the release link can be replaced to spoil one
// offer in an otherwise valid section.
json exitSection(const std::string& releaseLink = "https://example.com/new") {
  return {{"newReleases", {offer("Lantern Hollow", releaseLink)}},
          {"recommended", {offer("Moss Keep")}},
          {"trending", {offer("Tide One"), offer("Tide Two"), offer("Tide Three")}},
          {"latest", {offer("Ash Vale")}}};
}

// The pack number follows from the kind, so a pack signed for Reward differs from an Exit pack
// even when section, version and key are the same.
std::string signedModule(PromoKind kind, int version, const pack::SecretKey& key,
                         const json& section) {
  return testing::signedPromoPack(key, namesOf(kind).packNumber, version, section);
}

// The id is text rather than a number so that a test can also write a value such as "7a".
std::string versionDocument(const char* element, const std::string& id) {
  return std::string("<?xml version=\"1.0\"?><promo><") + element + " id=\"" + id + "\"/></promo>";
}

class PromotionTest : public http::testing::FileServerFixture {
 protected:
  // The cache folder is made up front because a test writes a file into it directly, and an
  // ofstream wouldn't create it.
  PromotionTest() : FileServerFixture("promo") {
    std::filesystem::create_directories(dir / "storage");
  }

  // Primary and fallback are two paths on the same loopback server, so the request log shows which
  // of them was asked.
  PromotionConfig config() {
    PromotionConfig config;
    config.server = loopback->url("/main");
    config.fallback = loopback->url("/spare");
    config.publicKey = keys.publicKey;
    config.storage = dir / "storage";
    return config;
  }
  // The announced version and the one inside the pack are separate arguments, because they are
  // separate facts: the first comes from the XML document, the second from the signed manifest.
  void serveExit(int serverVersion, int packVersion, const json& section = exitSection()) {
    serve("/main/android/Exitpromotion.xml",
          versionDocument("Exitpromo_version", std::to_string(serverVersion)));
    serve("/main/android/Exit_promo.pvpack",
          signedModule(PromoKind::Exit, packVersion, keys.secretKey, section));
  }

  // The two are kept apart because they don't always go together: a load from the cache counts in
  // loads but raises no version.
  struct Seen {
    std::vector<int> raised;
    int loads = 0;
  };
  // Both callbacks hold a reference to seen, so it has to stay alive until the pumping is over.
  PromotionModules::Callbacks watch(Seen& seen) {
    return {[&seen](int version) { seen.raised.push_back(version); },
            [&seen](const PromoModule&) { ++seen.loads; }};
  }

  // Reads the raw bytes. A file that doesn't exist gives an empty string, so compare with known
  // content where the difference matters.
  std::string cached(PromotionModules& modules, PromoKind kind) {
    std::ifstream in(modules.cachedFile(kind), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

constexpr std::chrono::milliseconds kSettle{400};

TEST(PromotionVersionTest, ReadsTheAttributeAsAWholeNumber) {
  // The second argument names the element whose id is read. The results fall into three groups: 7
  // for a whole number, 0 where the number is malformed or the element is absent ("7a" is not read
  // as 7), and no value at all where the text isn't XML.
  EXPECT_EQ(parseModuleVersion(versionDocument("Exitpromo_version", "7"), "Exitpromo_version"), 7);
  EXPECT_EQ(parseModuleVersion(versionDocument("Exitpromo_version", "7a"), "Exitpromo_version"), 0);
  EXPECT_EQ(parseModuleVersion("<promo/>", "Exitpromo_version"), 0);
  EXPECT_EQ(parseModuleVersion("not xml <", "Exitpromo_version"), std::nullopt);
}

TEST_F(PromotionTest, ANewerServerVersionIsDownloadedWrittenRaisedAndLoaded) {
  serveExit(3, 3);
  PromotionModules modules(&http, scheduler, config());
  Seen seen;
  // The second argument is the version the game has stored. The server announces 3 against 2, so
  // the pack is fetched.
  modules.check(PromoKind::Exit, 2, watch(seen));
  pumpFor(kSettle);
  EXPECT_EQ(seen.raised, std::vector<int>{3});
  EXPECT_EQ(seen.loads, 1);
  ASSERT_NE(modules.module(PromoKind::Exit), nullptr);
  // at() throws on a short list instead of reading past its end, and the third name shows that the
  // order of the section is kept.
  EXPECT_EQ(modules.module(PromoKind::Exit)->trending.at(2).name, "Tide Three");
  EXPECT_FALSE(cached(modules, PromoKind::Exit).empty());
}

TEST_F(PromotionTest, ServerVersionOneOnAFreshInstallDownloadsNothing) {
  serveExit(1, 1);
  PromotionModules modules(&http, scheduler, config());
  Seen seen;
  // Stored and announced versions are both 1 and there is no cached file. The test after this one
  // has the same situation at version 3, where the pack is fetched, so the rule for a missing file
  // does not reach version 1.
  modules.check(PromoKind::Exit, 1, watch(seen));
  pumpFor(kSettle);
  // The exact list proves that only the version document was asked for.
  EXPECT_EQ(served(), std::vector<std::string>{"/main/android/Exitpromotion.xml"});
  EXPECT_EQ(seen.loads, 0);
  EXPECT_FALSE(std::filesystem::exists(modules.cachedFile(PromoKind::Exit)));
}

TEST_F(PromotionTest, AnEqualVersionLoadsTheCacheAndAMissingFileIsFetchedAgain) {
  serveExit(3, 3);
  {
    PromotionModules first(&http, scheduler, config());
    Seen seen;
    first.check(PromoKind::Exit, 2, watch(seen));
    pumpFor(kSettle);
    ASSERT_EQ(seen.loads, 1);
  }
  {
    // The next run: the same version loads from the cache alone.
    PromotionModules again(&http, scheduler, config());
    Seen seen;
    // Counted before the check so that the requests of the first run are left out.
    const std::size_t before = served().size();
    again.check(PromoKind::Exit, 3, watch(seen));
    pumpFor(kSettle);
    // The one extra request is the version document. Fetching the pack again would make it two.
    EXPECT_EQ(served().size(), before + 1);
    EXPECT_EQ(seen.loads, 1);
    EXPECT_TRUE(seen.raised.empty());
  }
  // A cloud restore brought version 3 without its file.
  std::filesystem::remove(dir / "storage" / namesOf(PromoKind::Exit).fileName);
  PromotionModules restored(&http, scheduler, config());
  Seen seen;
  restored.check(PromoKind::Exit, 3, watch(seen));
  pumpFor(kSettle);
  // The version document comes first, so the pack must be the last request.
  EXPECT_EQ(served().back(), "/main/android/Exit_promo.pvpack");
  EXPECT_EQ(seen.loads, 1);
  // The stored version already is 3, so a repaired cache must not be reported as a new version.
  EXPECT_TRUE(seen.raised.empty());
}

TEST_F(PromotionTest, A404AtThePrimaryFetchesTheFallback) {
  // The document exists at the primary but the pack only below /spare, so the primary answers 404
  // for the pack alone.
  serve("/main/android/Rewardpromotion.xml", versionDocument("Rewardpromo_version", "2"));
  serve("/spare/android/Reward_promo.pvpack",
        signedModule(PromoKind::Reward, 2, keys.secretKey, exitSection()));
  PromotionModules modules(&http, scheduler, config());
  Seen seen;
  modules.check(PromoKind::Reward, 1, watch(seen));
  pumpFor(kSettle);
  EXPECT_EQ(seen.raised, std::vector<int>{2});
  EXPECT_EQ(seen.loads, 1);
}

// A bad pack changes nothing: the earlier file stays, the version is not
// raised and the module is not loaded, so the next run asks again.
TEST_F(PromotionTest, ABadPackChangesNothing) {
  // A real key pair, so the signature is well formed and fails only because it doesn't match the
  // configured public key.
  const pack::KeyPair stranger = pack::generateKeyPair();
  json noLists = exitSection();
  // Removes a single list, which shows that one missing list is enough to refuse the whole pack.
  noLists.erase("latest");
  // Apart from the garbage, each body departs in one respect from a pack that would be accepted:
  // kind Exit, version 3, the right key and a full section. The older one says 2 while the
  // document announces 3, so the manifest is checked against the announcement and not merely
  // against the stored version 2.
  const std::vector<std::pair<const char*, std::string>> packs = {
      {"garbage", "this is no pack"},
      {"another key", signedModule(PromoKind::Exit, 3, stranger.secretKey, exitSection())},
      {"older than announced", signedModule(PromoKind::Exit, 2, keys.secretKey, exitSection())},
      {"the reward pack", signedModule(PromoKind::Reward, 3, keys.secretKey, exitSection())},
      {"a plain http link",
       signedModule(PromoKind::Exit, 3, keys.secretKey, exitSection("http://example.com/x"))},
      {"a script link",
       signedModule(PromoKind::Exit, 3, keys.secretKey, exitSection("javascript:alert(1)"))},
      {"a missing list", signedModule(PromoKind::Exit, 3, keys.secretKey, noLists)},
  };
  const std::filesystem::path file = dir / "storage" / namesOf(PromoKind::Exit).fileName;
  // The content needn't be a pack, since it is only compared byte for byte and the newer announced
  // version keeps it from being loaded.
  std::ofstream(file, std::ios::binary) << "earlier file";
  for (const auto& [what, body] : packs) {
    SCOPED_TRACE(what);
    serve("/main/android/Exitpromotion.xml", versionDocument("Exitpromo_version", "3"));
    serve("/main/android/Exit_promo.pvpack", body);
    // New modules for every round, so nothing remembered from one bad pack can influence the next.
    PromotionModules modules(&http, scheduler, config());
    Seen seen;
    modules.check(PromoKind::Exit, 2, watch(seen));
    pumpFor(kSettle);
    EXPECT_TRUE(seen.raised.empty());
    EXPECT_EQ(seen.loads, 0);
    // Comparing the content, not just the file's existence, also catches a refused pack that
    // truncated or partly overwrote the earlier file.
    EXPECT_EQ(cached(modules, PromoKind::Exit), "earlier file");
  }
}

TEST_F(PromotionTest, WithoutAVersionAnswerTheCacheStaysUnused) {
  serveExit(3, 3);
  {
    PromotionModules first(&http, scheduler, config());
    Seen seen;
    // This run fills the cache with version 3. The rounds below would load it if the version
    // document were readable, so their zero loads are due to the answer alone.
    first.check(PromoKind::Exit, 2, watch(seen));
    pumpFor(kSettle);
    ASSERT_EQ(seen.loads, 1);
  }
  // The last answer carries a readable id of 3, but its element is never closed. The document
  // counts as a whole, so even that 3 is not used.
  for (const char* answer : {"", "<unclosed", "<promo><Exitpromo_version id=\"3\"></promo>"}) {
    SCOPED_TRACE(answer);
    serve("/main/android/Exitpromotion.xml", answer);
    PromotionModules modules(&http, scheduler, config());
    Seen seen;
    modules.check(PromoKind::Exit, 3, watch(seen));
    pumpFor(kSettle);
    EXPECT_EQ(seen.loads, 0);
  }
}

TEST_F(PromotionTest, NoSourceOrNoKeySendsNothing) {
  serveExit(3, 3);
  PromotionConfig noServer = config();
  // Only the primary is cleared. The fallback address stays set, which shows that it doesn't start
  // a check by itself.
  noServer.server.clear();
  PromotionConfig noKey = config();
  noKey.publicKey.reset();
  for (const PromotionConfig& setting : {noServer, noKey}) {
    PromotionModules modules(&http, scheduler, setting);
    Seen seen;
    modules.check(PromoKind::Exit, 2, watch(seen));
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(seen.loads, 0);
  }
  // Not even the version document was requested, so a missing key stops the check before the first
  // request and not only at the signature.
  EXPECT_TRUE(served().empty());
}

TEST_F(PromotionTest, TheLocalFolderAnswersOnALaterTurn) {
  const std::filesystem::path folder = dir / "folder";
  std::filesystem::create_directories(folder / "android");
  std::ofstream(folder / "android" / "Exitpromotion.xml")
      << versionDocument("Exitpromo_version", "2");
  std::ofstream(folder / "android" / "Exit_promo.pvpack", std::ios::binary)
      << signedModule(PromoKind::Exit, 2, keys.secretKey, exitSection());
  PromotionConfig local = config();
  // Both addresses are cleared and the client below is null, which leaves the folder as the one
  // source.
  local.server.clear();
  local.fallback.clear();
  local.folder = folder;
  PromotionModules modules(nullptr, scheduler, local);
  Seen seen;
  modules.check(PromoKind::Exit, 1, watch(seen));
  // Looked at before pumping, because the callbacks must not run inside check().
  EXPECT_EQ(seen.loads, 0);
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(seen.raised, std::vector<int>{2});
  EXPECT_EQ(seen.loads, 1);
}

// Keeps the events the taps log.
class Events final : public AnalyticsService {
 public:
  // Stores the formatted line, so the tests can search it for the event name and the offer's name
  // together.
  void logEvent(const AnalyticsEvent& event) noexcept override {
    lines.push_back(LocalAnalyticsLog::line(event));
  }
  std::vector<std::string> lines;
};

// Built by hand, without a pack or a signature, since these tests are about taps only. The third
// field of each offer is left empty.
PromoModule exitModule() {
  PromoModule module;
  module.kind = PromoKind::Exit;
  module.newReleases = {{"Lantern Hollow", "https://example.com/new", {}}};
  module.recommended = {{"Moss Keep", "https://example.com/m", {}}};
  module.trending = {{"Tide One", "https://example.com/t1", {}},
                     {"Tide Two", "https://example.com/t2", {}},
                     {"Tide Three", "https://example.com/t3", {}}};
  module.latest = {{"Ash Vale", "https://example.com/a", {}}};
  return module;
}

TEST(PromoHostTest, TapsOpenFirstAndLogUnderTheContext) {
  Events events;
  std::vector<std::string> opened;
  // The second callback, which receives saves, is null here because this test triggers none.
  PromoHost host({[&](const std::string& url) { opened.push_back(url); }, nullptr},
                 Analytics(&events));
  const PromoModule module = exitModule();
  // The host holds a pointer, not a copy, so the module has to stay alive while taps are made.
  host.exitModule = &module;

  host.Gplay_btn_clicked_Recomanded("https://example.com/m");  // no context yet
  EXPECT_TRUE(events.lines.empty());
  host.context.Exit_promo = true;
  // Positions count from 1: 3 picks the third trending offer, which is why "Tide Three" is
  // expected in the first line.
  host.values.Trending_promo_count = 3;
  host.Gplay_btn_clicked_Trending("https://example.com/t3");
  // Assigning a whole new context also clears Exit_promo. Setting just the one flag would leave
  // two contexts active.
  host.context = {.congrate_promo = true};
  host.Gplay_btn_clicked_Newrelease("https://example.com/new");
  host.values.Latest_promo_count = 2;  // outside its one-entry list
  host.Gplay_btn_clicked_Latest("https://example.com/a");
  // 0 is outside the list as well, because the first entry is number 1. Both taps on Latest still
  // open their address and simply log nothing.
  host.values.Latest_promo_count = 0;
  host.Gplay_btn_clicked_Latest("https://example.com/a");
  // An address that is not https is neither opened nor logged.
  host.Gplay_btn_clicked_Newrelease("http://example.com/new");
  host.Gplay_btn_clicked_Trending("javascript:alert(1)");

  // The five are Recomanded, Trending, the https Newrelease and both Latest taps. Only Trending
  // and Newrelease had a context and a matching offer, which gives the two logged lines.
  EXPECT_EQ(opened.size(), 5u);
  ASSERT_EQ(events.lines.size(), 2u);
  EXPECT_NE(events.lines[0].find("EXIT_PROMO"), std::string::npos);
  EXPECT_NE(events.lines[0].find("Tide Three"), std::string::npos);
  EXPECT_NE(events.lines[1].find("CONG_PROMO"), std::string::npos);
  EXPECT_NE(events.lines[1].find("Lantern Hollow"), std::string::npos);
}

TEST(PromoHostTest, RewardTapsLogByTheirPanelAndSavesHandTheValuesOver) {
  Events events;
  std::vector<PromoKind> saved;
  // Opening is left null this time, and the save callback records just the kind, not the values.
  PromoHost host({nullptr, [&](PromoKind kind, const PromoValues&) { saved.push_back(kind); }},
                 Analytics(&events));
  // No panel is set yet, so this tap must log nothing. That leaves two lines for three taps.
  host.RewardGplay_btn_clicked_Newrelease("https://example.com/r");
  host.context.Dailyreward_promo = true;
  host.RewardGplay_btn_clicked_Newrelease("https://example.com/r");
  host.context = {.Levelendreward_promo = true};
  // No module was given to the host, yet this tap is logged: a reward event names its panel and
  // not the offer.
  host.RewardGplay_btn_clicked_Newrelease("https://example.com/r");
  host.Rewardpromo_variable_save();
  host.promo_variable_save();
  ASSERT_EQ(events.lines.size(), 2u);
  EXPECT_NE(events.lines[0].find("DAILYREWARD_PROMO"), std::string::npos);
  EXPECT_NE(events.lines[1].find("LEVELENDREWARD_PROMO"), std::string::npos);
  // The order follows the two save calls above: the Reward values first, then those of Exit.
  EXPECT_EQ(saved, (std::vector<PromoKind>{PromoKind::Reward, PromoKind::Exit}));
}

}  // namespace
}  // namespace pelverine::services::promotion
