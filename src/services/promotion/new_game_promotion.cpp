#include "services/promotion/new_game_promotion.h"

#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include <charconv>
#include <span>
#include <variant>

#include "platform/files/read_file.h"
#include "platform/pack/pack_signature.h"
#include "services/promotion/promotion_modules.h"

namespace pelverine::services::promotion {
namespace {

constexpr const char* kModuleName = "newGamepromotionsize1new";
constexpr const char* kSection = "promotion";
constexpr const char* kProduct = "newgame1";

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The module's one product: a name, an https link and a picture in the pack.
pack::Expected<NewGameModule> readNewGameModule(const pack::PackReader& reader) {
  const auto fault = [&reader](const std::string& what) {
    return pack::PackError{reader.name() + ": " + what};
  };
  const nlohmann::json& document = reader.manifest().document;
  const auto section = document.find(kSection);
  if (section == document.end() || !section->is_object()) return fault("no \"promotion\" section");
  const auto product = section->find(kProduct);
  if (product == section->end() || !product->is_object()) return fault("no \"newgame1\"");
  const auto name = product->find("name");
  const auto link = product->find("link");
  const auto picture = product->find("picture");
  if (name == product->end() || !name->is_string() || name->get<std::string>().empty() ||
      link == product->end() || !link->is_string() || picture == product->end() ||
      !picture->is_string()) {
    return fault("\"newgame1\" lacks a name, link or picture");
  }
  NewGameModule module;
  module.version = reader.manifest().version;
  module.newgame1.name = name->get<std::string>();
  module.newgame1.link = link->get<std::string>();
  if (!isSecureLink(module.newgame1.link)) return fault("the link of \"newgame1\" is not https");
  auto bytes = reader.read(picture->get<std::string>());
  if (!bytes) return fault("the picture of \"newgame1\": " + bytes.error());
  if (bytes.value().size() > kMaxPictureBytes) return fault("the picture is too large");
  module.newgame1.picture = std::move(bytes).value();
  return module;
}

}  // namespace

std::optional<NewGameCampaign> parseCampaign(std::string_view xml) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return std::nullopt;
  const pugi::xml_node root = document.document_element();
  if (!root) return std::nullopt;
  const auto value = [&root](const char* element) -> std::string {
    return root.child(element).attribute("id").as_string();
  };
  NewGameCampaign campaign;
  campaign.NewGameLaunch = value("NewGameLaunch");
  campaign.PromoID = value("PromoID");
  campaign.ChangeId = value("ChangeId");
  campaign.NewGamelink = value("NewGamelink");
  campaign.NewGamelink1 = value("NewGamelink1");
  campaign.NewGameName = value("NewGameName");
  const std::string sessions = value("MaxsessionId");
  int number = 0;
  const auto [end, error] =
      std::from_chars(sessions.data(), sessions.data() + sessions.size(), number);
  campaign.MaxsessionId =
      error == std::errc() && end == sessions.data() + sessions.size() ? number : 0;
  campaign.OfferEndDate = value("OfferEndDate");
  campaign.OffMonth = value("OffMonth");
  return campaign;
}

NewGamePromotion::NewGamePromotion(http::HttpClient* http, time::Scheduler& scheduler,
                                   const time::Clock& clock, NewGameConfig config)
    : http_(http),
      scheduler_(scheduler),
      clock_(clock),
      startMs_(clock.nowMs()),
      config_(std::move(config)) {}

NewGamePromotion::~NewGamePromotion() = default;

bool NewGamePromotion::hasSource() const {
  return (http_ != nullptr && !config_.server.empty()) ||
         (config_.server.empty() && !config_.folder.empty());
}

void NewGamePromotion::request(Asker asker, Answer answer) {
  if (!hasSource()) return;
  Exchange& exchange = documents_[asker == Asker::startup ? 0 : 1];
  // The time since the start makes every address new, so no cache on the
  // way answers with an old campaign.
  const std::string query = "?" + std::to_string(clock_.nowMs() - startMs_);
  fetch(kCampaignDocument, query, kMaxDocumentBytes, exchange,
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
  module_.reset();
  loader_.request.cancel();
  loader_.folderAnswer.cancel();
  if (!hasSource() || !config_.publicKey) return;
  fetch(kNewGameModuleFile, "?", kMaxModuleBytes, loader_,
        [this](const http::Response& response) { onModule(response); });
}

void NewGamePromotion::onModule(const http::Response& response) {
  if (!response.ok()) {
    spdlog::info("new-game module: download failed: {}", response.message);
    return;
  }
  auto opened = pack::openSignedPack(bytesOf(response.body), kModuleName, *config_.publicKey,
                                     pack::PackKind::Promo, kNewGamePackNumber, 0);
  if (!opened) {
    spdlog::warn("new-game module: refused: {}", opened.error());
    return;
  }
  auto module = readNewGameModule(opened.value());
  if (!module) {
    spdlog::warn("new-game module: refused: {}", module.error());
    return;
  }
  module_ = std::move(module).value();
}

void NewGamePromotion::fetch(const std::string& path, const std::string& query,
                             std::int64_t maxBytes, Exchange& exchange, Reply reply) {
  if (!config_.server.empty()) {
    http::RequestOptions options;
    options.maxBodyBytes = maxBytes;
    http::Callbacks callbacks;
    callbacks.onComplete = std::move(reply);
    std::string url = config_.server;
    while (!url.empty() && url.back() == '/') url.pop_back();
    exchange.request = http_->get(url + path + query, options, std::move(callbacks));
    return;
  }
  // The folder answers like the store: 200 with the file, 404 without it.
  exchange.folderAnswer = scheduler_.after(
      0, [file = config_.folder / path.substr(1), maxBytes, reply = std::move(reply)] {
        http::Response response;
        auto read = files::readWholeFile(file, static_cast<std::uintmax_t>(maxBytes));
        if (auto* text = std::get_if<std::string>(&read)) {
          response.status = 200;
          response.body = std::move(*text);
        } else {
          const auto& error = std::get<files::ReadError>(read);
          response.status = error.missing ? http::kHttpNotFound : 0;
          response.error = error.missing ? http::Error::none : http::Error::network;
          response.message = error.reason;
        }
        reply(response);
      });
}

}  // namespace pelverine::services::promotion
