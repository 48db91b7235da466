// The new-game campaign against a loopback server and a scratch folder: what
// a document gives, what a request asks and what it hands on when the host
// answers well, answers garbage or says nothing, and which module packs are
// held.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "http/file_server_fixture.h"
#include "promo_pack.h"
#include "services/promotion/new_game_promotion.h"

namespace pelverine::services::promotion {
namespace {

using nlohmann::json;

// Each value sits in the id attribute of its own element. The adjacent literals join without a
// line break, and the XML declaration stays at the very start, the one place where XML allows it.
constexpr const char* kCampaign =
    R"(<?xml version="1.0"?><offers><NewGameLaunch id="YES"/><PromoID id="app.com.example.other"/>)"
    R"(<ChangeId id="10"/><NewGamelink id="https://example.com/a"/><NewGamelink1 id="https://example.com/b"/>)"
    R"(<NewGameName id="Lantern Hollow"/><MaxsessionId id="12"/><OfferEndDate id="31"/><OffMonth id="12"/></offers>)";

// The picture path equals the default one that signedPromoPack adds to the archive, so the product
// points at a picture the pack really holds. The link can be replaced to build a product that must
// be refused.
json product(const std::string& link = "https://example.com/new") {
  return {{"name", "Lantern Hollow"}, {"link", link}, {"picture", "sprites/card.png"}};
}

// The defaults give a pack the promotion accepts. A case passes another number to get one that is
// well signed but meant for something else.
std::string signedPack(const pack::SecretKey& key, const json& section,
                       std::uint32_t number = kNewGamePackNumber) {
  // Inside this namespace testing means promotion::testing from promo_pack.h, not GoogleTest's
  // namespace.
  return testing::signedPromoPack(key, number, 1, section);
}

TEST(NewGameCampaignTest, ReadsEachValueAndDropsADocumentThatIsNoXml) {
  const auto campaign = parseCampaign(kCampaign);
  ASSERT_TRUE(campaign);
  EXPECT_EQ(campaign->NewGameLaunch, "YES");
  EXPECT_EQ(campaign->PromoID, "app.com.example.other");
  EXPECT_EQ(campaign->ChangeId, "10");
  EXPECT_EQ(campaign->NewGamelink1, "https://example.com/b");
  EXPECT_EQ(campaign->NewGameName, "Lantern Hollow");
  // The session count is parsed into a number, while the month on the next line stays text
  // although both read 12 in the document.
  EXPECT_EQ(campaign->MaxsessionId, 12);
  EXPECT_EQ(campaign->OffMonth, "12");
  // Missing elements read as empty, a count that is no number as 0.
  const auto bare = parseCampaign(R"(<offers><MaxsessionId id="many"/></offers>)");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->NewGameLaunch, "");
  EXPECT_EQ(bare->MaxsessionId, 0);
  // Covers an empty answer, bare text, a document cut off before its closing tags and JSON. The
  // cut-off one already contains a readable "YES", yet no part of it may be used.
  for (const char* garbage : {"", "YES", "<offers><NewGameLaunch id=\"YES\">", "{\"a\":1}"}) {
    EXPECT_FALSE(parseCampaign(garbage)) << garbage;
  }
}

class NewGameTest : public http::testing::FileServerFixture {
 protected:
  NewGameTest() : FileServerFixture("newgame") {}

  // Only packs signed with the fixture's secret key match this public key.
  NewGameConfig config() {
    NewGameConfig config;
    config.server = loopback->url("/store");
    config.publicKey = keys.publicKey;
    return config;
  }
  // Serves `body` at `path` below the store's base address.
  void serve(const std::string& path, std::string body) {
    // The base class name is required: a plain serve() would find this function again and recurse
    // without end.
    FileServerFixture::serve("/store" + path, std::move(body));
  }
};

// Cases that expect silence wait this long too, since checking at once would pass before an
// unwanted answer could arrive.
constexpr std::chrono::milliseconds kSettle{400};

TEST_F(NewGameTest, TheDocumentIsAskedWithTheTimeSinceTheStartAndItsCampaignHandedOn) {
  serve(kCampaignDocument, kCampaign);
  // Moves the clock off zero before the promotion exists. The query must then read 1234, the time
  // since construction, and not 6234, the clock's own value.
  clock.advance(5000);
  NewGamePromotion promotion(&http, scheduler, clock, config());
  clock.advance(1234);
  std::vector<std::string> launches;
  promotion.request(NewGamePromotion::Asker::startup, [&](const NewGameCampaign& campaign) {
    launches.push_back(campaign.NewGameLaunch);
  });
  pumpFor(kSettle);
  EXPECT_EQ(launches, std::vector<std::string>{"YES"});
  EXPECT_EQ(asked(), std::vector<std::string>{std::string("/store") + kCampaignDocument + "?1234"});
}

TEST_F(NewGameTest, GarbageAMissingDocumentOrASilentHostHandsNothingOn) {
  int answers = 0;
  // One counter is shared by all the hosts below, so a campaign handed on in any of the pumped
  // cases shows in the check for 0.
  const auto count = [&](const NewGameCampaign&) { ++answers; };
  for (const char* garbage : {"not xml <", "\x89PNG"}) {
    serve(kCampaignDocument, garbage);
    NewGamePromotion promotion(&http, scheduler, clock, config());
    promotion.request(NewGamePromotion::Asker::levelExit, count);
    pumpFor(kSettle);
  }
  serveNothing();
  NewGamePromotion missing(&http, scheduler, clock, config());
  missing.request(NewGamePromotion::Asker::levelExit, count);
  pumpFor(kSettle);
  // A host that takes the connection and never answers: the request returns
  // at once and nothing arrives.
  httplib::Server hanging;
  // Atomic because the handler reads it on a server thread while the test sets it. It is declared
  // before the server object, so it outlives it.
  std::atomic<bool> release{false};
  hanging.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
    // Holds the answer back for up to 3000 sleeps of 1 ms, far longer than the pump below, and
    // ends by itself if release is never set.
    for (int waited = 0; waited < 3000 && !release; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    response.set_content(kCampaign, "text/xml");
  });
  http::testing::LoopbackServer silent(hanging);
  NewGameConfig quiet = config();
  quiet.server = silent.url("");
  {
    NewGamePromotion promotion(&http, scheduler, clock, quiet);
    // Real time, not the fixture's clock, which moves only when told to. A call that waited for
    // this host would take seconds, so 200 ms separates the two outcomes clearly.
    const auto before = std::chrono::steady_clock::now();
    promotion.request(NewGamePromotion::Asker::startup, count);
    promotion.loadModule();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    pumpFor(kSettle);
    EXPECT_EQ(promotion.module(), nullptr);
  }
  // Set once the promotion is gone. It lets the handler finish within about a millisecond, so
  // shutting the server down needn't wait out the remaining sleeps.
  release = true;
  EXPECT_EQ(answers, 0);
  // Without a source nothing is asked at all.
  const std::size_t sent = asked().size();
  // The client is a working one, so what stops the requests is the empty configuration.
  NewGamePromotion unset(&http, scheduler, clock, {});
  unset.request(NewGamePromotion::Asker::startup, count);
  unset.loadModule();
  pumpFor(kSettle);
  EXPECT_EQ(asked().size(), sent);
}

TEST_F(NewGameTest, OnlyAVerifiedModuleWithItsProductIsHeldAndANewLoadDropsTheOld) {
  const pack::KeyPair stranger = pack::generateKeyPair();
  struct Case {
    const char* what;
    std::string body;
    bool held;
  };
  const std::vector<Case> cases{
      {"good", signedPack(keys.secretKey, {{"newgame1", product()}}), true},
      {"another key", signedPack(stranger.secretKey, {{"newgame1", product()}}), false},
      {"another pack number", signedPack(keys.secretKey, {{"newgame1", product()}}, 2), false},
      {"no product", signedPack(keys.secretKey, {{"newReleases", json::array()}}), false},
      {"plain link", signedPack(keys.secretKey, {{"newgame1", product("http://example.com")}}),
       false},
      {"not a pack", "MZ\x90 some program", false},
  };
  // A single promotion runs through all the cases, and the good pack comes first on purpose: the
  // refused pack after it must bring module() back to null. With the good case last, nothing would
  // show that a new load drops the old module.
  NewGamePromotion promotion(&http, scheduler, clock, config());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serve(kNewGameModuleFile, c.body);
    promotion.loadModule();
    pumpFor(kSettle);
    // An ASSERT, because the check below dereferences the module.
    ASSERT_EQ(promotion.module() != nullptr, c.held);
    if (c.held) {
      EXPECT_EQ(promotion.module()->newgame1.name, "Lantern Hollow");
    }
  }
  // The module's address ends in a bare question mark, where the campaign document's carries the
  // elapsed milliseconds.
  EXPECT_EQ(asked().back(), std::string("/store") + kNewGameModuleFile + "?");
}

TEST_F(NewGameTest, AFolderLaidOutLikeTheStoreAnswersOnALaterTurn) {
  // An ofstream doesn't create folders, so they must exist before the two files are written.
  std::filesystem::create_directories(dir / "Velloway_assets/externaloffers/multipleoffers");
  // substr(1) drops the leading slash. Joining a path with an absolute one discards the left side,
  // so the file would land outside the scratch folder. The stream is a temporary, closed and
  // flushed when the statement ends.
  std::ofstream(dir / std::string(kCampaignDocument).substr(1)) << kCampaign;
  std::ofstream(dir / std::string(kNewGameModuleFile).substr(1), std::ios::binary)
      << signedPack(keys.secretKey, {{"newgame1", product()}});
  NewGameConfig local;
  local.folder = dir;
  local.publicKey = keys.publicKey;
  // With no client at all, the answers can only come from the folder.
  NewGamePromotion promotion(nullptr, scheduler, clock, local);
  int answers = 0;
  promotion.request(NewGamePromotion::Asker::startup, [&](const NewGameCampaign&) { ++answers; });
  promotion.loadModule();
  // Checked before any pumping: even a source on disk must not call back from inside request().
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(promotion.module(), nullptr);
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(answers, 1);
  EXPECT_NE(promotion.module(), nullptr);
}

}  // namespace
}  // namespace pelverine::services::promotion
