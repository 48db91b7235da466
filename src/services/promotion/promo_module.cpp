/*
 * Turns the promotion section of a pack into a PromoModule, and maps between offers and the sprite
 * names of their pictures. readModule walks the lists, readOffers checks the size of a list, and
 * readOffer checks one offer, loads its picture and asks webpSize for the dimensions. The first
 * failure travels back up as a PackError, so a module is returned complete or not at all.
 */
#include "services/promotion/promo_module.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>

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
  // A list of 16 offers passes and one of 17 is refused before any of its pictures is read.
  if (found->size() > kMaxOffers) {
    return fault(reader, std::string("\"") + key + "\" holds too many offers");
  }
  const std::string label = std::string("an offer of \"") + key + "\"";
  std::vector<PromoOffer> offers;
  for (const nlohmann::json& item : *found) {
    if (!item.is_object()) return fault(reader, label);
    auto offer = readOffer(reader, item, label);
    // The message from readOffer already starts with the reader's name, so it is passed on as it
    // is; fault would add the name a second time.
    if (!offer) return pack::PackError{offer.error()};
    offers.push_back(std::move(offer).value());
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

std::optional<std::pair<int, int>> webpSize(const std::vector<std::uint8_t>& bytes) {
  auto at = [&bytes](std::size_t i) { return static_cast<unsigned>(bytes[i]); };
  auto tag = [&bytes](std::size_t i, const char* word) {
    return std::equal(word, word + 4, bytes.begin() + static_cast<std::ptrdiff_t>(i));
  };
  // The highest byte read below is 29, so 30 bytes cover all three layouts. PNG bytes fail the tag
  // test and give nothing.
  if (bytes.size() < 30 || !tag(0, "RIFF") || !tag(8, "WEBP")) return std::nullopt;
  // Bytes 0x7f, 0x02, 0x00 at 24 to 26 make 639, so the width is 640.
  if (tag(12, "VP8X")) {
    // The canvas, each side less one in 24 bits.
    const int width = static_cast<int>(at(24) | at(25) << 8 | at(26) << 16) + 1;
    const int height = static_cast<int>(at(27) | at(28) << 8 | at(29) << 16) + 1;
    return std::pair{width, height};
  }
  if (tag(12, "VP8 ")) {
    // Lossy: after the frame tag and start code, 14 bits a side.
    const int width = static_cast<int>((at(26) | at(27) << 8) & 0x3fff);
    // On both sides the mask drops the top two bits, which hold a scaling hint and are not part of
    // the size.
    const int height = static_cast<int>((at(28) | at(29) << 8) & 0x3fff);
    return std::pair{width, height};
  }
  if (tag(12, "VP8L") && at(20) == 0x2f) {
    // Lossless: after the signature byte, 14 bits a side, each less one.
    const unsigned bits = at(21) | at(22) << 8 | at(23) << 16 | at(24) << 24;
    // For 64 by 32 pixels, bits holds 63 + (31 << 14) = 507967: the low 14 bits give 63, the next
    // 14 give 31, and each gets its one back.
    return std::pair{static_cast<int>((bits & 0x3fff) + 1),
                     static_cast<int>(((bits >> 14) & 0x3fff) + 1)};
  }
  return std::nullopt;
}

const std::vector<PromoOffer>& offersOf(const PromoModule& module, PromoList list) {
  switch (list) {
    case PromoList::Recommended:
      return module.recommended;
    case PromoList::Trending:
      return module.trending;
    case PromoList::Latest:
      return module.latest;
    case PromoList::NewReleases:
      break;
  }
  return module.newReleases;
}

namespace {

constexpr std::string_view kPicturePrefix = "promo/";
// Indexed by the value of PromoKind, as kListWords is by PromoList. Reordering an enum without its
// table would make names point at other offers.
constexpr std::array<std::string_view, 2> kKindWords{"reward", "exit"};
constexpr std::array<std::string_view, 4> kListWords{"new", "recommended", "trending", "latest"};

}  // namespace

std::string pictureSprite(PromoKind kind, PromoList list, std::size_t position) {
  return std::string(kPicturePrefix) + std::string(kKindWords[static_cast<std::size_t>(kind)]) +
         "/" + std::string(kListWords[static_cast<std::size_t>(list)]) + "/" +
         std::to_string(position);
}

// For "promo/exit/trending/3" the two word calls take "exit" and "trending" and leave "3" as the
// position. A short name such as "promo/exit" yields an empty list word, which matches nothing.
std::optional<PictureRef> pictureOfSprite(std::string_view sprite) {
  if (!sprite.starts_with(kPicturePrefix)) return std::nullopt;
  sprite.remove_prefix(kPicturePrefix.size());
  auto word = [&sprite]() {
    const std::size_t slash = sprite.find('/');
    std::string_view taken = sprite.substr(0, slash);
    sprite = slash == std::string_view::npos ? std::string_view() : sprite.substr(slash + 1);
    return taken;
  };
  const std::string_view kindWord = word();
  const std::string_view listWord = word();
  const auto kind = std::find(kKindWords.begin(), kKindWords.end(), kindWord);
  const auto list = std::find(kListWords.begin(), kListWords.end(), listWord);
  if (kind == kKindWords.end() || list == kListWords.end()) return std::nullopt;
  std::size_t position = 0;
  const auto [end, error] = std::from_chars(sprite.data(), sprite.data() + sprite.size(), position);
  // The number must use up the whole rest, so "3x", "3/" and an empty rest fail. 0 fails too,
  // which lets pictureBytes subtract one from the position.
  if (error != std::errc() || end != sprite.data() + sprite.size() || position == 0) {
    return std::nullopt;
  }
  return PictureRef{static_cast<PromoKind>(kind - kKindWords.begin()),
                    static_cast<PromoList>(list - kListWords.begin()), position};
}

bool isSecureLink(const std::string& link) {
  constexpr std::string_view kScheme = "https://";
  // At least one character must follow the eight of the scheme; this also keeps the reads of
  // link[i] and link[8] below in range.
  if (link.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(link[i])) != kScheme[i]) return false;
  }
  const char first = link[kScheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
  // Control characters and spaces never reach the browser.
  for (const char c : link) {
    // The cast lets bytes from 0x80 up pass: as a signed char they would be negative and so count
    // as below 0x20.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

pack::Expected<PromoOffer> readOffer(const pack::PackReader& reader, const nlohmann::json& item,
                                     const std::string& label) {
  const auto name = item.find("name");
  const auto link = item.find("link");
  const auto picture = item.find("picture");
  // Types are tested before get, which throws on a value that is not a string. An empty link gets
  // past this test and is refused by isSecureLink.
  if (name == item.end() || !name->is_string() || name->get<std::string>().empty() ||
      link == item.end() || !link->is_string() || picture == item.end() || !picture->is_string()) {
    return fault(reader, label + " lacks a name, link or picture");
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
  // Bytes without a WebP header keep the size 0 by 0, and the offer is still accepted.
  if (const auto size = webpSize(offer.picture)) {
    offer.pictureWidth = size->first;
    offer.pictureHeight = size->second;
  }
  return offer;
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
  // A reward pack is not asked for the other three lists; they stay empty even if its section has
  // them.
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
