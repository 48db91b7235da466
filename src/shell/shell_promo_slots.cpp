// The shell's promotion slots: the offline offers from the settings, and the
// level-complete panel's slot, built on each new panel a level creates.
#include "shell/shell_root.h"

namespace pelverine::shell {
namespace {

// The fixed offers' products when the settings name none: the studio's own
// sample games, painted on the slots.
constexpr const char* kExitOfferName = "Harbour Light";
constexpr const char* kRewardOfferName = "Lantern Sky";
// Right of the board, under the support button, in stage units: the
// bottom left corner is the new-release frame's.
constexpr PromoSlotPlace kCompletePlace{{962, 500, 298, 188}};

}  // namespace

void ShellRoot::buildPromoSlots() {
  const settings::Links& links = services_.settings.links;
  // Without a page of their own, the offers open the studio's games page.
  const std::string games = links.moreGamesPage.value_or("");
  OfflineOffers offers{links.offlinePromotionPage.value_or(games),
                       links.offlinePromotionName.value_or(kExitOfferName),
                       links.offlineRewardPage.value_or(games),
                       links.offlineRewardName.value_or(kRewardOfferName)};
  const ScreenParts parts{services_.library, services_.scheduler, sound_, texts_};
  promoSlots_ = std::make_unique<PromoSlots>(parts, *promotions_, services_.links, analytics_,
                                             std::move(offers));
}

void ShellRoot::completePanelBuilt(display::Node& art) {
  mcGameCong_ = art.ref();
  const ScreenParts parts{services_.library, services_.scheduler, sound_, texts_};
  congSlot_.reset();
  congSlot_ =
      std::make_unique<PromoSlot>(parts, art, "promo_mc", kCompletePlace, OfflineOffer::Exit);
  fillCompleteSlot();
}

void ShellRoot::fillCompleteSlot() {
  if (!congSlot_ || congSlot_->node() == nullptr) return;
  promoSlots_->completePanel(*congSlot_, play_.rewardAvailable());
}

}  // namespace pelverine::shell
