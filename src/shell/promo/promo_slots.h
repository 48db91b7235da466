#pragma once
// The shell's filling of the promotion slots: at each of a panel's fill
// moments it chooses between the loaded module (online) and the fixed offer
// (offline), moves the one viewer of that module into the slot, sets the
// context a tap in the module logs under, and hands the module its host.
// The offline offers open their store pages; the exit offer logs only while
// an exit-module context is set, the reward offer always.

#include <memory>
#include <string>

#include "platform/links/link_opener.h"
#include "services/analytics/analytics.h"
#include "shell/kit/screen_kit.h"
#include "shell/promo/promo_slot.h"
#include "shell/promo/promo_viewer.h"
#include "shell/promo/shell_promotions.h"

namespace pelverine::shell {

// The two offline offers: another product's store page and display name each.
struct OfflineOffers {
  std::string exitPage;
  std::string exitName;
  std::string rewardPage;
  std::string rewardName;
};

// The panels that carry a reward slot beside an exit slot.
enum class RewardPanel { RewardBox, DailyGift };

class PromoSlots {
 public:
  // The game's id, handed to a module at every showing.
  static constexpr const char* kAppId = "com.Brumwell.Pelverine";

  // `links` may be null: nothing is then opened.
  PromoSlots(ScreenParts parts, ShellPromotions& promotions, links::LinkOpener* links,
             services::Analytics analytics, OfflineOffers offers);

  // The exit panel (`exit_promo_init`): online with the exit module, unless
  // a finished level's end stands on the game page, so that the module stays
  // with the level-complete panel or the reward box.
  void exit_promo_init(PromoSlot& slot, bool levelAtEnd);
  // The reward box's and the daily panel's reward slot
  // (`DailyReward_promo_init1`) and exit slot (`Daily_promo_init1`), in
  // that order at each opening.
  void DailyReward_promo_init1(PromoSlot& slot, RewardPanel panel);
  void Daily_promo_init1(PromoSlot& slot, RewardPanel panel);
  // The level-complete panel's slot (`Pause_promo_init`): online with the
  // exit module while the level's reward is not pending; it sets no context.
  void completePanel(PromoSlot& slot, bool rewardAvailable);
  // The pause popup's slot: always the exit offline offer.
  void pausePanel(PromoSlot& slot);

  // The offline offers' presses.
  void offlineGplay_btn_clicked();
  void RewardofflineGplay_btn_clicked();

  services::promotion::PromoContext& context() { return promotions_.host().context; }
  // The viewer of each module, once a slot has shown it.
  PromoViewer* viewer(services::promotion::PromoKind kind);

 private:
  void offline(PromoSlot& slot);
  // Shows the module in the slot; false (and the offline form) when the
  // slot's panel is gone.
  bool online(PromoSlot& slot, services::promotion::PromoKind kind, int heading);
  // The handing-over at every showing: the module gets its host again.
  void TonewPromotion();
  void TonewRewardPromotion();
  PromoViewer* viewerOf(services::promotion::PromoKind kind);
  int promocategory() const;

  ScreenParts parts_;
  ShellPromotions& promotions_;
  links::LinkOpener* links_;
  services::Analytics analytics_;
  OfflineOffers offers_;
  std::unique_ptr<PromoViewer> reward_;
  std::unique_ptr<PromoViewer> exit_;
};

}  // namespace pelverine::shell
