#pragma once
// A promotion module as the game shows it: data only, read from a signed
// promo pack. The pack's pack.json carries a "promotion" section of offers
// (a name, an https link and a picture inside the pack); nothing in a pack is
// ever run. The reward module holds its new releases; the exit module also
// holds its three lists of other products.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pack/expected.h"
#include "platform/pack/pack_reader.h"

namespace pelverine::services::promotion {

// The two modules, with the pack number each is signed under.
enum class PromoKind { Reward, Exit };

// Where each kind lives on the promotion server and on the device.
struct PromoKindNames {
  const char* versionDocument;  // below the server's base address
  const char* versionElement;   // the root's child whose attribute id is the version
  const char* fileName;         // the module file, on the server and in private storage
  const char* versionKey;       // the stored version's record key
  std::uint32_t packNumber;     // the number the pack is signed under
};
const PromoKindNames& namesOf(PromoKind kind);

// Offers per list at most, and bytes per picture at most.
inline constexpr std::size_t kMaxOffers = 16;
inline constexpr std::size_t kMaxPictureBytes = std::size_t{2} * 1024 * 1024;

struct PromoOffer {
  std::string name;                   // the product's display name, as logged
  std::string link;                   // https only
  std::vector<std::uint8_t> picture;  // PNG or WebP bytes from the pack
  // The picture's size in pixels as its WebP header gives it; 0 when the
  // header names none.
  int pictureWidth = 0;
  int pictureHeight = 0;
};

// The pixel size a WebP picture's header gives, or nothing for other bytes.
std::optional<std::pair<int, int>> webpSize(const std::vector<std::uint8_t>& bytes);

struct PromoModule {
  PromoKind kind = PromoKind::Reward;
  std::uint32_t version = 0;
  // Every module has at least one new release; the exit module has at least
  // one offer in each of the other three lists as well.
  std::vector<PromoOffer> newReleases;
  std::vector<PromoOffer> recommended;  // the exit panel's recommended games
  std::vector<PromoOffer> trending;     // its trending games
  std::vector<PromoOffer> latest;       // its latest games
};

// The four lists of a module, in the order of the exit module's categories
// (`promocategory` 1 is the recommended list).
enum class PromoList { NewReleases, Recommended, Trending, Latest };
const std::vector<PromoOffer>& offersOf(const PromoModule& module, PromoList list);

// The sprite name an offer's picture is drawn under: "promo/<kind>/<list>/<n>",
// with n from 1; and which offer such a name means, or nothing.
std::string pictureSprite(PromoKind kind, PromoList list, std::size_t position);
struct PictureRef {
  PromoKind kind;
  PromoList list;
  std::size_t position;  // from 1
};
std::optional<PictureRef> pictureOfSprite(std::string_view sprite);

// One offer of an opened, verified pack: its object in the promotion section
// with a name, an https link and a picture in the pack; or why it is
// unusable. `label` names the offer in the message.
pack::Expected<PromoOffer> readOffer(const pack::PackReader& reader, const nlohmann::json& item,
                                     const std::string& label);

// The module an opened, verified pack describes, or why it is unusable: a
// missing or malformed section, an empty list, a link that is not https, a
// picture missing from the pack or too large.
pack::Expected<PromoModule> readModule(const pack::PackReader& reader, PromoKind kind);

// True for an address the game may open for a module: https with a host.
bool isSecureLink(const std::string& link);

}  // namespace pelverine::services::promotion
