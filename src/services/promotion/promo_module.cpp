#include "services/promotion/promo_module.h"

#include <nlohmann/json.hpp>

namespace pelverine::services::promotion {
namespace {

constexpr const char* kSection = "promotion";

pack::PackError fault(const pack::PackReader& reader, const std::string& what) {
  return pack::PackError{reader.name() + ": " + what};
}

// One list of offers from the section; empty lists are refused.
pack::Expected<std::vector<PromoOffer>> readOffers(const pack::PackReader& reader,
                                                   const nlohmann::json& section, const char* key) {
  const auto found = section.find(key);
  if (found == section.end() || !found->is_array() || found->empty()) {
    return fault(reader, std::string("\"") + key + "\" must be a list of offers");
  }
  if (found->size() > kMaxOffers) {
    return fault(reader, std::string("\"") + key + "\" holds too many offers");
  }
  std::vector<PromoOffer> offers;
  for (const nlohmann::json& item : *found) {
    if (!item.is_object()) return fault(reader, std::string("an offer of \"") + key + "\"");
    const auto name = item.find("name");
    const auto link = item.find("link");
    const auto picture = item.find("picture");
    if (name == item.end() || !name->is_string() || name->get<std::string>().empty() ||
        link == item.end() || !link->is_string() || picture == item.end() ||
        !picture->is_string()) {
      return fault(reader,
                   std::string("an offer of \"") + key + "\" lacks a name, link or picture");
    }
    PromoOffer offer;
    offer.name = name->get<std::string>();
    offer.link = link->get<std::string>();
    if (!isSecureLink(offer.link)) {
      return fault(reader, "the link of \"" + offer.name + "\" is not https");
    }
    auto bytes = reader.read(picture->get<std::string>());
    if (!bytes) return fault(reader, "the picture of \"" + offer.name + "\": " + bytes.error());
    if (bytes.value().size() > kMaxPictureBytes) {
      return fault(reader, "the picture of \"" + offer.name + "\" is too large");
    }
    offer.picture = std::move(bytes).value();
    offers.push_back(std::move(offer));
  }
  return offers;
}

}  // namespace

const PromoKindNames& namesOf(PromoKind kind) {
  static const PromoKindNames reward{"/android/Rewardpromotion.xml", "Rewardpromo_version",
                                     "Reward_promo.pvpack", "RewardPromotion_version", 1};
  static const PromoKindNames exit{"/android/Exitpromotion.xml", "Exitpromo_version",
                                   "Exit_promo.pvpack", "ExitPromotion_version", 2};
  return kind == PromoKind::Reward ? reward : exit;
}

bool isSecureLink(const std::string& link) {
  constexpr std::string_view kScheme = "https://";
  if (link.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(link[i])) != kScheme[i]) return false;
  }
  const char first = link[kScheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
  // Control characters and spaces never reach the browser.
  for (const char c : link) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

pack::Expected<PromoModule> readModule(const pack::PackReader& reader, PromoKind kind) {
  const nlohmann::json& document = reader.manifest().document;
  const auto section = document.find(kSection);
  if (section == document.end() || !section->is_object()) {
    return fault(reader, "no \"promotion\" section");
  }
  PromoModule module;
  module.kind = kind;
  module.version = reader.manifest().version;
  auto releases = readOffers(reader, *section, "newReleases");
  if (!releases) return pack::PackError{releases.error()};
  module.newReleases = std::move(releases).value();
  if (kind == PromoKind::Exit) {
    struct List {
      const char* key;
      std::vector<PromoOffer> PromoModule::*list;
    };
    for (const List list :
         {List{"recommended", &PromoModule::recommended}, List{"trending", &PromoModule::trending},
          List{"latest", &PromoModule::latest}}) {
      auto offers = readOffers(reader, *section, list.key);
      if (!offers) return pack::PackError{offers.error()};
      module.*list.list = std::move(offers).value();
    }
  }
  return module;
}

}  // namespace pelverine::services::promotion
