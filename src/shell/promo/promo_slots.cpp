/*
 * Decides for each panel whether its slot shows a loaded module or the fixed offline offer. Each
 * online fill goes in one order: `online` makes or reuses the module's viewer and places it, the
 * context flags are set where the panel has its own, and the module is handed its host last. That
 * order matters, since the handover does nothing without a viewer and passes on the host that
 * carries the context. Offline fills leave the context as it stands.
 */
#include "shell/promo/promo_slots.h"

namespace pelverine::shell {

using services::promotion::PromoContext;
using services::promotion::PromoKind;

namespace {

// The context a tap in the exit module logs under; setting one clears the other.
void exitContext(PromoContext& context, bool levelEnd) {
  context.congrate_promo = levelEnd;
  context.Exit_promo = !levelEnd;
}

// This pair is separate from the exit pair above, so one flag of each can be set at the same time.
void rewardContext(PromoContext& context, bool dailyPanel) {
  context.Dailyreward_promo = dailyPanel;
  context.Levelendreward_promo = !dailyPanel;
}

}  // namespace

// `promotions` is held by reference and `links` as a plain pointer, so what they refer to must
// outlive this object.
PromoSlots::PromoSlots(ScreenParts parts, ShellPromotions& promotions, links::LinkOpener* links,
                       services::Analytics analytics, OfflineOffers offers)
    : parts_(parts),
      promotions_(promotions),
      links_(links),
      analytics_(analytics),
      offers_(std::move(offers)) {}

int PromoSlots::promocategory() const { return promotions_.host().values.promocategory; }

// Makes the viewer at first use and keeps it for later showings; null only when the module itself
// is absent. `viewer` merely looks and never makes one.
PromoViewer* PromoSlots::viewerOf(PromoKind kind) {
  const services::promotion::PromoModule* module = promotions_.module(kind);
  if (module == nullptr) return nullptr;
  std::unique_ptr<PromoViewer>& viewer = kind == PromoKind::Exit ? exit_ : reward_;
  if (!viewer) viewer = std::make_unique<PromoViewer>(parts_, *module);
  return viewer.get();
}

PromoViewer* PromoSlots::viewer(PromoKind kind) {
  return kind == PromoKind::Exit ? exit_.get() : reward_.get();
}

void PromoSlots::offline(PromoSlot& slot) {
  // Every fill starts from the offline step; the offline form stays on it.
  slot.showStep(1);
  // The slot keeps a callback that points back at this object, so this object must still exist
  // when the button is pressed.
  if (slot.offer() == OfflineOffer::Exit) {
    slot.setOfflinePress([this] { offlineGplay_btn_clicked(); });
  } else {
    slot.setOfflinePress([this] { RewardofflineGplay_btn_clicked(); });
  }
  slot.writeCaption();
}

bool PromoSlots::online(PromoSlot& slot, PromoKind kind, int heading) {
  PromoViewer* viewer = viewerOf(kind);
  display::Node* container = slot.container();
  // Falls back to the offline form itself; the false result tells the caller to leave the context
  // and the handover alone.
  if (viewer == nullptr || container == nullptr) {
    offline(slot);
    return false;
  }
  slot.showStep(2);
  // Must precede `placeInto`, which takes the clamped step: a category of 0 becomes 1 for both
  // heading and viewer.
  slot.showHeading(heading);
  viewer->placeInto(*container, slot.onlineBox().width, slot.onlineBox().height,
                    slot.headingStep());
  return true;
}

void PromoSlots::TonewPromotion() {
  if (exit_) exit_->getAccessToPromotion(promotions_.host(), kAppId);
}

void PromoSlots::TonewRewardPromotion() {
  if (reward_) reward_->getAccessToPromotion(promotions_.host(), kAppId);
}

void PromoSlots::exit_promo_init(PromoSlot& slot, bool levelAtEnd) {
  if (!promotions_.promoLoaded() || levelAtEnd) return offline(slot);
  if (!online(slot, PromoKind::Exit, promocategory())) return;
  exitContext(context(), false);
  TonewPromotion();
}

void PromoSlots::DailyReward_promo_init1(PromoSlot& slot, RewardPanel panel) {
  if (!promotions_.RewardpromoLoaded()) return offline(slot);
  // The reward module has no category of its own here, so its heading is always the first.
  if (!online(slot, PromoKind::Reward, 1)) return;
  rewardContext(context(), panel == RewardPanel::DailyGift);
  TonewRewardPromotion();
}

void PromoSlots::Daily_promo_init1(PromoSlot& slot, RewardPanel panel) {
  if (!promotions_.promoLoaded()) return offline(slot);
  // The reward slot on the same panel uses heading 1 when online, so category 1 moves to 2 here; 2
  // and 3 stay as they are.
  const int category = promocategory() == 1 ? 2 : promocategory();
  if (!online(slot, PromoKind::Exit, category)) return;
  if (panel == RewardPanel::RewardBox) {
    exitContext(context(), true);
    // Set again although `DailyReward_promo_init1` sets the same value, because that call leaves
    // the context untouched when its slot went offline.
    rewardContext(context(), false);
  } else {
    rewardContext(context(), true);
  }
  TonewPromotion();
}

void PromoSlots::completePanel(PromoSlot& slot, bool rewardAvailable) {
  if (!promotions_.promoLoaded() || rewardAvailable) return offline(slot);
  // The module is handed over under whatever context an earlier fill left.
  if (online(slot, PromoKind::Exit, promocategory())) TonewPromotion();
}

void PromoSlots::pausePanel(PromoSlot& slot) { offline(slot); }

void PromoSlots::offlineGplay_btn_clicked() {
  // With no opener or an empty page nothing opens, yet the logging below still runs.
  if (links_ != nullptr && !offers_.exitPage.empty()) links_->open(offers_.exitPage);
  const PromoContext& now = context();
  if (now.congrate_promo || now.Exit_promo) analytics_.logGameoffline_promo(offers_.exitName);
}

void PromoSlots::RewardofflineGplay_btn_clicked() {
  if (links_ != nullptr && !offers_.rewardPage.empty()) links_->open(offers_.rewardPage);
  analytics_.logGameoffline_promo(offers_.rewardName);
}

}  // namespace pelverine::shell
