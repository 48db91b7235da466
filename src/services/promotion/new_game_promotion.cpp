/*
 * Fetches the campaign document and the campaign's module through one source, each request with an
 * exchange of its own. The document is parsed and handed straight to the asker, and nothing of it
 * is kept. The module is opened with the configured key and kept only when it passes, so module()
 * stays null from the start of a load until a good pack has arrived. Failures end in a log line
 * and no call back.
 */
#include "services/promotion/new_game_promotion.h"

#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include "services/promotion/promotion_modules.h"

namespace pelverine::services::promotion {
namespace {

constexpr const char* kModuleName = "newGamepromotionsize1new";
constexpr const char* kSection = "promotion";
constexpr const char* kProduct = "newgame1";

// The module's one product: a name, an https link and a picture in the pack.
pack::Expected<NewGameModule> readNewGameModule(const pack::PackReader& reader) {
  const auto fault = [&reader](const std::string& what) {
    return pack::PackError{reader.name() + ": " + what};
  };
  const nlohmann::json& document = reader.manifest().document;
  const auto section = document.find(kSection);
  // Each level is checked to be an object before the next lookup, and a fault names the pack and
  // the part that is absent.
  if (section == document.end() || !section->is_object()) return fault("no \"promotion\" section");
  const auto product = section->find(kProduct);
  if (product == section->end() || !product->is_object()) return fault("no \"newgame1\"");
  auto offer = readOffer(reader, *product, "\"newgame1\"");
  if (!offer) return pack::PackError{offer.error()};
  NewGameModule module;
  module.version = reader.manifest().version;
  module.newgame1 = std::move(offer).value();
  return module;
}

}  // namespace

std::optional<NewGameCampaign> parseCampaign(std::string_view xml) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return std::nullopt;
  const pugi::xml_node root = document.document_element();
  if (!root) return std::nullopt;
  const auto value = [&root](const char* element) -> std::string {
    // In pugixml a missing child or attribute gives an empty handle, not an error, so the chain
    // needs no checks and ends in "". The root's own name is not looked at.
    return root.child(element).attribute("id").as_string();
  };
  NewGameCampaign campaign;
  campaign.NewGameLaunch = value("NewGameLaunch");
  campaign.PromoID = value("PromoID");
  campaign.ChangeId = value("ChangeId");
  campaign.NewGamelink = value("NewGamelink");
  campaign.NewGamelink1 = value("NewGamelink1");
  campaign.NewGameName = value("NewGameName");
  campaign.MaxsessionId = documentNumber(value("MaxsessionId"));
  campaign.OfferEndDate = value("OfferEndDate");
  campaign.OffMonth = value("OffMonth");
  return campaign;
}

// The source is built from `config_`, not from the parameter, which has been moved from by then.
// This relies on `config_` being declared before `source_`.
NewGamePromotion::NewGamePromotion(http::HttpClient* http, time::Scheduler& scheduler,
                                   const time::Clock& clock, NewGameConfig config)
    : clock_(clock),
      startMs_(clock.nowMs()),
      config_(std::move(config)),
      source_(http, scheduler, config_.server, config_.folder) {}

NewGamePromotion::~NewGamePromotion() = default;

void NewGamePromotion::request(Asker asker, Answer answer) {
  if (!source_.present()) return;
  // One slot for each asker, so a request on leaving a level does not replace the start-up request
  // still under way.
  PromoSource::Exchange& exchange = documents_[asker == Asker::startup ? 0 : 1];
  // The time since the start makes every address new, so no cache on the
  // way answers with an old campaign.
  const std::string query = "?" + std::to_string(clock_.nowMs() - startMs_);
  // With a start at 5000 ms and a request at 65000 ms the query is "?60000". The callback holds
  // just `answer`, nothing of this object.
  source_.fetch(config_.server, kCampaignDocument, query, kMaxDocumentBytes, exchange,
                [answer = std::move(answer)](const http::Response& response) {
                  if (!response.ok()) {
                    spdlog::info("new-game campaign: no document: {}", response.message);
                    return;
                  }
                  const auto campaign = parseCampaign(response.body);
                  if (!campaign) {
                    spdlog::info("new-game campaign: the document is no XML");
                    return;
                  }
                  if (answer) answer(*campaign);
                });
}

void NewGamePromotion::loadModule() {
  // The old module goes before the checks below, so a load that cannot begin also leaves none
  // held.
  module_.reset();
  loader_.cancel();
  // onModule() reads the key without testing it, so no download may start without one.
  if (!source_.present() || !config_.publicKey) return;
  source_.fetch(config_.server, kNewGameModuleFile, "?", kMaxModuleBytes, loader_,
                [this](const http::Response& response) { onModule(response); });
}

void NewGamePromotion::onModule(const http::Response& response) {
  if (!response.ok()) {
    spdlog::info("new-game module: download failed: {}", response.message);
    return;
  }
  auto module = openModulePack(response.body, kModuleName, *config_.publicKey, kNewGamePackNumber,
                               0, readNewGameModule);
  if (!module) {
    spdlog::warn("new-game module: refused: {}", module.error());
    return;
  }
  module_ = std::move(module).value();
}

}  // namespace pelverine::services::promotion
