#pragma once
// The new-game campaign: a small XML document on the promotion asset store
// that says whether a newly launched product of the studio is being
// announced, and the campaign's module, a signed data pack that is fetched
// and verified while a campaign for another product is on. The module is
// only held, never shown; nothing in a pack is ever run.
//
// The source is the asset store's base address over HTTP, or a local folder
// laid out like it, read on a later turn so that it answers asynchronously
// like the network. With neither, nothing is asked. Nothing waits for these
// requests and nothing is reported: a failed request, a document that is no
// XML or a module that fails its checks leaves everything as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/http_client.h"
#include "platform/pack/pack_keys.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "services/promotion/promo_module.h"
#include "services/promotion/promo_source.h"

namespace pelverine::services::promotion {

// Where the campaign lives on the asset store, and the number its module
// pack is signed under.
inline constexpr const char* kCampaignDocument =
    "/Velloway_assets/externaloffers/multipleoffers/newGamePromotion.xml";
inline constexpr const char* kNewGameModuleFile =
    "/Velloway_assets/externaloffers/multipleoffers/newGamepromotionsize1new.pvpack";
inline constexpr std::uint32_t kNewGamePackNumber = 3;

// The campaign document's values, each the attribute id of the root's child
// of the same name, as text; "" where the element is missing.
struct NewGameCampaign {
  std::string NewGameLaunch;  // "YES" while a campaign is on
  std::string PromoID;        // the promoted product's store id
  std::string ChangeId;       // the campaign's id
  std::string NewGamelink;
  std::string NewGamelink1;
  std::string NewGameName;
  int MaxsessionId = 0;  // 0 when it is no number
  std::string OfferEndDate;
  std::string OffMonth;
};

// The campaign a document describes; nothing when the text is no XML.
std::optional<NewGameCampaign> parseCampaign(std::string_view xml);

// What the verified module holds: its one product, `newgame1`.
struct NewGameModule {
  std::uint32_t version = 0;
  PromoOffer newgame1;
};

struct NewGameConfig {
  std::string server;                        // the asset store's base address; "" asks no server
  std::filesystem::path folder;              // the local stand-in; used when no server is set
  std::optional<pack::PublicKey> publicKey;  // without it no module is trusted
};

class NewGamePromotion {
 public:
  // The two askers of the document: start-up, and each exit from a level.
  enum class Asker { startup, levelExit };
  using Answer = std::function<void(const NewGameCampaign&)>;

  // `http` may be null: only the folder is then read. `clock` tells how long
  // the game has run, which each request carries so no cache answers it.
  NewGamePromotion(http::HttpClient* http, time::Scheduler& scheduler, const time::Clock& clock,
                   NewGameConfig config);
  ~NewGamePromotion();
  NewGamePromotion(const NewGamePromotion&) = delete;
  NewGamePromotion& operator=(const NewGamePromotion&) = delete;

  // Asks for the document; `answer` gets the campaign once it has been read.
  // A second request of the same asker replaces one still under way.
  void request(Asker asker, Answer answer);

  // Fetches and verifies the module. There is one loader: a new load drops
  // the module held and any load under way.
  void loadModule();
  // The verified module, or null while none is held.
  const NewGameModule* module() const { return module_ ? &*module_ : nullptr; }

 private:
  void onModule(const http::Response& response);

  const time::Clock& clock_;
  std::int64_t startMs_;
  NewGameConfig config_;
  PromoSource source_;
  PromoSource::Exchange documents_[2];
  PromoSource::Exchange loader_;
  std::optional<NewGameModule> module_;
};

}  // namespace pelverine::services::promotion
