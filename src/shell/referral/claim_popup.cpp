/*
 * Runs the claim popup as a single choice per showing: show() arms it, and the first claim or
 * close disarms it. A claim just starts the coin flight; when the coins land, the owner does the
 * crediting, updates the balance and calls hideLater(). Closing hides the popup at once and then
 * tells the owner.
 */
#include "shell/referral/claim_popup.h"

#include <string>

namespace pelverine::shell {
namespace {

using display::EventType;

constexpr TextBox kHeadingBox{620, 214, 680, 84};
constexpr TextBox kJoinedBox{620, 300, 680, 84};
constexpr TextBox kBalanceBox{1180, 476, 128, 56};
constexpr TextBox kReckoningBox{740, 606, 440, 84};
constexpr TextBox kClaimBox{780, 790, 360, 80};
constexpr double kHeadingSize = 42;
constexpr double kJoinedSize = 26;
constexpr double kBalanceSize = 26;
constexpr double kReckoningSize = 50;
constexpr double kClaimSize = 36;
constexpr const char* kNumberLanguage = "english";

}  // namespace

ClaimPopup::ClaimPopup(PanelParts parts, Actions actions)
    : parts_(parts),
      actions_(std::move(actions)),
      overlay_(parts.screen.library, parts.layer, kClaimSymbol, kClaimName) {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  texts_.add(texts, art, "claim.heading", "Invitation reward", kHeadingBox, Ink::Dark, kHeadingSize)
      .setName("coin_btn");
  texts_
      .add(texts, art, "claim.joined", "Friends you invited have started the game.", kJoinedBox,
           Ink::Dark, kJoinedSize)
      .setName("coin_btn_note");
  texts_.add(texts, art, "reward.claim", "Claim", kClaimBox, Ink::Pale, kClaimSize).setName("txt1");
  // The two figures stay out of `texts_`: show() sets them, and they hold no wording to relabel.
  txtCoins = &addText(art, "0", kBalanceBox, Ink::Pale, kBalanceSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
  cointxt = &addText(art, "", kReckoningBox, Ink::Pale, kReckoningSize, kNumberLanguage);
  cointxt->setName("cointxt");
  coin1 =
      std::make_unique<CoinCollectClip>(art, "coin1", kCollectLong, parts_.screen.audio, [this] {
        if (actions_.landed) actions_.landed();
      });
  wireControl(art.child("claimBtn"), EventType::Click, [this] { claim(); });
  wireControl(art.child("closeBtn"), EventType::Click, [this] { close(); });
}

std::string ClaimPopup::reckoning(std::int64_t coins, std::int32_t bonus) {
  // Whole-number division drops a part invitation: 500 coins at a bonus of 200 read "2X200=400",
  // so the plate can show less than the coins waiting. A bonus of 0 or below gives no invitations
  // instead of a division by zero.
  const std::int64_t invitations = bonus > 0 ? coins / bonus : 0;
  return std::to_string(invitations) + "X" + std::to_string(bonus) + "=" +
         std::to_string(invitations * bonus);
}

void ClaimPopup::show(std::int64_t coins, std::int32_t bonus, std::int32_t balance) {
  // A delayed hide left from an earlier showing would otherwise close this one.
  hideLater_.cancel();
  coin1->rest();
  showBalance(balance);
  cointxt->setText(reckoning(coins, bonus));
  texts_.relabel(parts_.screen.texts);
  armed_ = true;
  overlay_.show();
}

void ClaimPopup::showBalance(std::int32_t balance) { txtCoins->setText(balanceText(balance)); }

void ClaimPopup::claim() {
  // One claim per showing: the plaque is dead from the first tap on.
  if (!armed_) return;
  armed_ = false;
  if (parts_.click) parts_.click();
  coin1->play();
}

void ClaimPopup::close() {
  // After a claim the ring does nothing, so the popup stays up while the coins fly and the owner
  // decides when it goes.
  if (!armed_) return;
  armed_ = false;
  if (parts_.click) parts_.click();
  // Hidden before the callback runs, so that a showing started from `closed` is not hidden again
  // here.
  hide();
  if (actions_.closed) actions_.closed();
}

void ClaimPopup::hideLater(std::function<void()> then) {
  // The handle is kept so that show() and hide() can cancel the wait; `then` does not run in that
  // case.
  hideLater_ = parts_.screen.scheduler.after(kHideDelayMs, [this, then = std::move(then)] {
    // Taken out first: hiding ends this timer.
    const std::function<void()> after = then;
    hide();
    if (after) after();
  });
}

void ClaimPopup::hide() {
  hideLater_.cancel();
  coin1->rest();
  armed_ = false;
  overlay_.hide();
}

}  // namespace pelverine::shell
