/*
 * Draws a promotion module's offers as a row of tappable cards and keeps the positions from which
 * the next row starts. Placing builds the node tree or moves it to another slot; the handing-over
 * picks offers into `shown_`, writes the advanced positions to the host and rebuilds the cards; a
 * tap finds its offer in `shown_` by index. Positions count from 1 and become vector indexes where
 * an offer is read. The category given at placing selects the exit module's second list, so
 * placing has to come before the handing-over.
 */
#include "shell/promo/promo_viewer.h"

#include "platform/display/sprite.h"
#include "platform/render/stage_metrics.h"
#include "shell/promo/promo_slot.h"

namespace pelverine::shell {
namespace {

using services::promotion::PromoKind;
using services::promotion::PromoList;
using services::promotion::PromoOffer;
using services::promotion::PromoValues;

// The tray's band left for the slot's heading, and the cards under it.
constexpr double kCardsTop = 34;
constexpr double kCardGap = 7.5;
constexpr double kNameSize = 19;  // art pixels

// The list a category from 1 names, and the count that rides on it.
PromoList listOf(int category) {
  switch (category) {
    case 2:
      return PromoList::Trending;
    case 3:
      return PromoList::Latest;
    default:
      return PromoList::Recommended;
  }
}

// Returns a pointer into `values`, so a write through it changes the host's own set. New releases
// get null because their counter depends on the module's kind; listOf() does not yield that list,
// so its result can be dereferenced.
std::int32_t* countOf(PromoValues& values, PromoList list) {
  switch (list) {
    case PromoList::Recommended:
      return &values.Recomanded_promo_count;
    case PromoList::Trending:
      return &values.Trending_promo_count;
    case PromoList::Latest:
      return &values.Latest_promo_count;
    case PromoList::NewReleases:
      break;
  }
  return nullptr;
}

// A kept position from 1, or 1 when it lies outside a list of `size` offers.
std::size_t within(std::int32_t count, std::size_t size) {
  // Zero would pass the upper test and later become an index before the first offer, hence the
  // lower one: with 4 offers, 0 and 5 both give 1, while 3 stays 3.
  return count >= 1 && static_cast<std::size_t>(count) <= size ? static_cast<std::size_t>(count)
                                                               : 1;
}

// Steps round a list that counts from 1: with 3 offers, 2 gives 2 % 3 + 1 = 3, and 3 gives 3 % 3 +
// 1 = 1.
std::size_t after(std::size_t position, std::size_t size) { return position % size + 1; }

}  // namespace

PromoViewer::PromoViewer(ScreenParts parts, const services::promotion::PromoModule& module)
    : parts_(parts), module_(module) {}

void PromoViewer::placeInto(display::Node& container, double width, double height, int category) {
  category_ = category;
  display::Node* root = root_.get();
  std::unique_ptr<display::Node> owned;
  if (root != nullptr && root->parent() != nullptr) {
    // The removed node comes back as an owning pointer, which keeps it and its cards alive between
    // the two parents.
    owned = root->parent()->removeChild(*root);
  } else {
    owned = std::make_unique<display::Node>("PromoMovie");
    root_ = display::NodeRef(owned.get());
    owned->addChild(promoPicture(parts_.library, "viewer_tray", {0, 0, kWidth, kHeight}));
    // The cards have a layer of their own, so that build() can clear them without touching the
    // tray beneath.
    cards_ = display::NodeRef(&owned->addChild(std::make_unique<display::Node>("offers")));
  }
  // Everything inside is laid out in the 300 x 189 space and only the root is scaled: a slot 150
  // wide gives 0.5. The axes scale apart, so a slot of another shape stretches the picture.
  owned->setScaleX(width / kWidth);
  owned->setScaleY(height / kHeight);
  owned->setPosition(0, 0);
  owned->setVisible(true);
  container.addChild(std::move(owned));
  container.setVisible(true);
}

void PromoViewer::getAccessToPromotion(services::promotion::PromoHost& host,
                                       const std::string& /*appId*/) {
  // A pointer is kept, not a copy: the host has to live as long as the cards can be tapped.
  host_ = &host;
  PromoValues& values = host.values;
  shown_.clear();
  if (module_.kind == PromoKind::Exit) {
    const std::size_t releases = module_.newReleases.size();
    const std::size_t featured = within(values.newrelease_promo_count, releases);
    shown_.push_back({PromoList::NewReleases, featured});
    const PromoList list = listOf(category_);
    std::int32_t* count = countOf(values, list);
    const std::size_t size = offersOf(module_, list).size();
    std::size_t position = within(*count, size);
    // The smaller of the two limits keeps a list with one offer from showing it twice.
    for (std::size_t i = 0; i < std::min(kExitOffers, size); ++i) {
      shown_.push_back({list, position});
      position = after(position, size);
    }
    // The next showing starts one offer further on.
    values.newrelease_promo_count = static_cast<std::int32_t>(after(featured, releases));
    *count = static_cast<std::int32_t>(after(within(*count, size), size));
    host.promo_variable_save();
  } else {
    const std::size_t size = module_.newReleases.size();
    // The reward module turns its list by a counter of its own, so its showings do not move the
    // exit module's place.
    std::size_t position = within(values.Rewardnewrelease_promo_count, size);
    for (std::size_t i = 0; i < std::min(kRewardOffers, size); ++i) {
      shown_.push_back({PromoList::NewReleases, position});
      position = after(position, size);
    }
    values.Rewardnewrelease_promo_count =
        static_cast<std::int32_t>(after(within(values.Rewardnewrelease_promo_count, size), size));
    host.Rewardpromo_variable_save();
  }
  build();
}

void PromoViewer::build() {
  display::Node* cards = cards_.get();
  // Without a live card layer the picked offers stay in `shown_`, but nothing is drawn until a
  // handing-over that follows a placing.
  if (cards == nullptr) return;
  cards->removeChildren();
  const std::size_t count = shown_.size();
  if (count == 0) return;
  // Gaps stand at both edges as well as between cards, hence one more gap than cards: three cards
  // get (300 - 7.5 * 4) / 3 = 90 each, at x 7.5, 105 and 202.5.
  const double width =
      (kWidth - kCardGap * static_cast<double>(count + 1)) / static_cast<double>(count);
  for (std::size_t i = 0; i < count; ++i) {
    addCard(i, shown_[i], kCardGap + static_cast<double>(i) * (width + kCardGap), width);
  }
}

void PromoViewer::addCard(std::size_t index, const Shown& offer, double x, double width) {
  const PromoOffer& data = offersOf(module_, offer.list)[offer.position - 1];
  display::Node& card =
      cards_.get()->addChild(std::make_unique<display::Node>("offer" + std::to_string(index + 1)));
  // The picture is 3 to 2, so a card 90 wide has a picture 60 high and its name starts at 34 + 60
  // + 6 = 100.
  const double pictureHeight = width * 2 / 3;
  const render::Rect picture{x, kCardsTop, width, pictureHeight};
  card.addChild(promoPicture(parts_.library, "card_frame",
                             {x - 4, kCardsTop - 4, width + 8, pictureHeight + 8}));
  // The texture is drawn at its own size, at the art's detail; the sprite is
  // scaled so that the picture fills its frame.
  constexpr double s = render::kArtPixelsPerUnit;
  // A size that is not positive falls back to the frame's, which makes the scale 1 and keeps the
  // divisions below from dividing by zero.
  const double natural = data.pictureWidth > 0 ? data.pictureWidth / s : picture.width;
  const double naturalHeight = data.pictureHeight > 0 ? data.pictureHeight / s : picture.height;
  display::SpriteInfo info;
  info.file = services::promotion::pictureSprite(module_.kind, offer.list, offer.position);
  info.width = natural;
  info.height = naturalHeight;
  info.hit = {0, 0, natural, naturalHeight};
  auto sprite = std::make_unique<display::Sprite>(info.file, info);
  sprite->setPosition(picture.x, picture.y);
  sprite->setScaleX(picture.width / natural);
  sprite->setScaleY(picture.height / naturalHeight);
  card.addChild(std::move(sprite));
  // In the reward module each card is a new release, so the ribbon would set none apart.
  if (offer.list == PromoList::NewReleases && module_.kind == PromoKind::Exit) {
    card.addChild(promoPicture(parts_.library, "new_ribbon", {x - 6, kCardsTop - 6, 30, 30}));
  }
  const double nameTop = kCardsTop + pictureHeight + 6;
  // Text boxes are given in art pixels while the card is laid out in stage units, hence the factor
  // on all four values.
  addText(card, data.name, {x * s, nameTop * s, width * s, (kHeight - nameTop - 4) * s}, Ink::Pale,
          kNameSize, parts_.texts.language());
  // The area reaches from the picture's top to 4 units above the tray's lower edge, so a tap on
  // the name counts too.
  card.setHitArea(render::Rect{x, kCardsTop, width, kHeight - kCardsTop - 4});
  card.setHandCursor(true);
  // The index is enough for the tap, since each change of `shown_` is followed by a rebuild of the
  // cards.
  wireButton(&card, display::EventType::Click, parts_.audio, [this, index] { tap(index); });
}

void PromoViewer::tap(std::size_t index) {
  if (host_ == nullptr || index >= shown_.size()) return;
  services::promotion::PromoHost& host = *host_;
  // Offer and link are copied, so they hold even if a callback leads to a new handing-over, which
  // refills `shown_`.
  const Shown offer = shown_[index];
  const std::string link = offersOf(module_, offer.list)[offer.position - 1].link;
  const auto position = static_cast<std::int32_t>(offer.position);
  if (module_.kind == PromoKind::Reward) {
    // The tapped position replaces the advanced one, so the next showing starts with this offer:
    // after 4 and 5 were shown, 5 is kept, and a tap on 4 puts 4 back.
    host.values.Rewardnewrelease_promo_count = position;
    host.Rewardpromo_variable_save();
    host.RewardGplay_btn_clicked_Newrelease(link);
    return;
  }
  // Each list writes its own counter, so a tap on the featured release leaves the category's place
  // as the showing advanced it.
  switch (offer.list) {
    case PromoList::NewReleases:
      host.values.newrelease_promo_count = position;
      host.promo_variable_save();
      host.Gplay_btn_clicked_Newrelease(link);
      break;
    case PromoList::Recommended:
      host.values.Recomanded_promo_count = position;
      host.promo_variable_save();
      host.Gplay_btn_clicked_Recomanded(link);
      break;
    case PromoList::Trending:
      host.values.Trending_promo_count = position;
      host.promo_variable_save();
      host.Gplay_btn_clicked_Trending(link);
      break;
    case PromoList::Latest:
      host.values.Latest_promo_count = position;
      host.promo_variable_save();
      host.Gplay_btn_clicked_Latest(link);
      break;
  }
}

}  // namespace pelverine::shell
