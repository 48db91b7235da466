/*
 * Takes one watched video's reward through a fixed order. show() sets the art for coins or a key
 * and arms the plaque; the press disarms it and reports the kind through the claim action; the
 * owner's call to claimed() plays the matching flight; and when that ends, landed() reports it and
 * starts the timer that hides the popup. keys_ carries the kind from show() to the flight, and
 * ready_ tells whether a reward still waits for its press.
 */
#include "shell/economy/reward_popup.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr int kCoinsStep = 1;
constexpr int kKeysStep = 2;
constexpr TextBox kTitleBox{660, 208, 600, 86};
constexpr TextBox kMessageBox{660, 294, 600, 62};
constexpr TextBox kAmountBox{850, 620, 220, 80};
constexpr TextBox kCoinsBox{742, 746, 120, 56};
constexpr TextBox kKeysBox{1130, 746, 120, 56};
constexpr TextBox kClaimBox{820, 836, 280, 84};
constexpr double kTitleSize = 38;
constexpr double kMessageSize = 24;
constexpr double kAmountSize = 48;
constexpr double kBalanceSize = 26;
constexpr double kClaimSize = 34;
constexpr const char* kNumberLanguage = "english";

}  // namespace

// root_ and art_ are bound from parts_, as the parameter has already been moved from, so parts_
// must be declared before them.
RewardPopup::RewardPopup(PanelParts parts, Actions actions)
    : parts_(std::move(parts)),
      actions_(std::move(actions)),
      root_(addPanel(parts_.layer, parts_.screen.library, kRewardPopupName, kRewardPopupSymbol)),
      art_(*root_.childAt(1)) {
  const ScreenParts& screen = parts_.screen;
  coin1 = std::make_unique<CoinCollectClip>(art_, "coin1", kVideoRewardShort, screen.audio,
                                            [this] { landed(); });
  key1 = std::make_unique<CoinCollectClip>(art_, "key1", kVideoRewardLong, screen.audio,
                                           [this] { landed(); });
  wireControl(art_.child("clm1"), display::EventType::Press, [this] {
    // One video pays once: the plaque is dead from the first press on.
    if (!ready_) return;
    ready_ = false;
    if (parts_.click) parts_.click();
    // Only the kind is passed on, not the amount shown, so what is paid is settled by the
    // receiver.
    if (actions_.claim) actions_.claim(keys_);
  });
  const ShellTexts& texts = screen.texts;
  auto& words = root_.addChild(std::make_unique<display::Node>("words"));
  addLabel(words, texts, "store.reward", "Your reward", kTitleBox, Ink::Pale, kTitleSize)
      .setName("txt2");
  addLabel(words, texts, "store.reward_note", "Thank you for watching.", kMessageBox, Ink::Pale,
           kMessageSize)
      .setName("txt3");
  addLabel(words, texts, "reward.claim", "Claim", kClaimBox, Ink::Pale, kClaimSize)
      .setName("clm1_txt");
  xtxt = &addText(words, "", kAmountBox, Ink::Pale, kAmountSize, kNumberLanguage);
  xtxt->setName("xtxt");
  txtCoins = &addText(words, "0", kCoinsBox, Ink::Pale, kBalanceSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
  TtxtKey = &addText(words, "0", kKeysBox, Ink::Pale, kBalanceSize, kNumberLanguage);
  TtxtKey->setName("TtxtKey");
}

void RewardPopup::show(bool keys, std::int32_t coins, double keyBalance) {
  // A reward still waiting for its press is kept, and the new call changes nothing, not even the
  // balances.
  if (ready_) return;
  // A hide still pending from the last reward would otherwise take this one away.
  hideLater_.cancel();
  keys_ = keys;
  if (auto* clip = dynamic_cast<display::Clip*>(&art_)) {
    clip->gotoAndStop(keys ? kKeysStep : kCoinsStep);
  }
  coin1->rest();
  key1->rest();
  if (display::Node* heap = art_.child("chest_coins")) heap->setVisible(!keys);
  if (display::Node* key = art_.child("chest_key")) key->setVisible(keys);
  // The key's flight rests in view, lying on the cushion: it belongs to the
  // keys step alone.
  if (display::Clip* flight = key1->clip()) flight->setVisible(keys);
  // No purchase is made, so the purchase marker stays hidden.
  if (display::Node* stxt = art_.child("stxt")) stxt->setVisible(false);
  xtxt->setText(std::to_string(keys ? economy::WATCH_VIDEO_KEYS : economy::WATCH_VIDEO_COINS));
  showBalances(coins, keyBalance);
  ready_ = true;
  showOnTop(root_);
}

void RewardPopup::claimed() { (keys_ ? key1 : coin1)->play(); }

void RewardPopup::landed() {
  // The key has reached its plaque: it does not lie on the cushion again.
  if (display::Clip* flight = key1->clip()) flight->setVisible(false);
  if (actions_.landed) actions_.landed();
  // The handle is kept so that show() or hide() can cancel the delayed hide.
  hideLater_ = parts_.screen.scheduler.after(kHideDelayMs, [this] { hide(); });
}

void RewardPopup::showBalances(std::int32_t coins, double keys) {
  txtCoins->setText(balanceText(coins));
  TtxtKey->setText(balanceText(keys));
}

void RewardPopup::hide() {
  hideLater_.cancel();
  coin1->rest();
  key1->rest();
  // Lets the next show() through even if this reward was never claimed.
  ready_ = false;
  root_.setVisible(false);
}

bool RewardPopup::shown() const { return root_.visible(); }

}  // namespace pelverine::shell
