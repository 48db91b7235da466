/*
 * Runs the reward box: it shows the amounts on offer, passes presses on to the owner's actions and
 * plays a coin flight once a claim is granted. The flag ready_ decides whether presses count: show
 * sets it, claimed and hide clear it. The owner calls claimed with a function to run when the coin
 * lands, and the box remains on screen until hide is called.
 */
#include "shell/panels/reward_box.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kCoin = "coinB";
constexpr TextBox kTitleBox{600, 178, 720, 80};
constexpr TextBox kMessageBox{610, 258, 700, 98};
constexpr TextBox kOfferBox{918, 566, 294, 82};
constexpr TextBox kBalanceBox{670, 776, 136, 88};
constexpr TextBox kClaimBox{1140, 770, 240, 102};
constexpr TextBox kVideoBox{910, 762, 184, 56};
constexpr TextBox kWithVideoBox{910, 822, 148, 56};
constexpr double kTitleSize = 44;
constexpr double kMessageSize = 28;
constexpr double kOfferSize = 56;
constexpr double kBalanceSize = 40;
constexpr double kClaimSize = 40;
constexpr double kVideoSize = 22;
constexpr PromoSlotPlace kRewardSlot{{16, 250, 302, 200}};
constexpr PromoSlotPlace kExitSlot{{962, 250, 302, 200}};
// The amounts are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

}  // namespace

RewardBox::RewardBox(ScreenParts parts, display::Node& layer, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  root_ = &addPanel(layer, parts_.library, kRewardBoxName, kRewardBoxSymbol);
  art_ = root_->childAt(1);
  coinB = std::make_unique<CoinCollectClip>(*art_, kCoin, kRewardBoxFlight, parts_.audio,
                                            [this] { coinLanded(); });
  auto wire = [this](const char* name, const std::function<void()>& action) {
    display::Node* button = art_->child(name);
    if (button == nullptr) return;
    button->setHandCursor(true);
    // `action` is captured by reference and refers to a member of actions_, which lives as long as
    // the box. Passing a temporary function to `wire` would leave the handler with a dangling
    // reference.
    button->on(display::EventType::Press, "reward", [this, &action](display::Event&) {
      // All three buttons go through this check, so after a claim even closing by the button waits
      // until the box is shown again.
      if (ready_ && action) action();
    });
  };
  wire(kRewardClaimButton, actions_.claim);
  wire(kRewardCloseButton, actions_.close);
  wire(kRewardVideoButton, actions_.watch);
  pros = std::make_unique<WaitingMark>(parts_.scheduler, art_->child("pros"));
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
  promo_mc1_ =
      std::make_unique<PromoSlot>(parts_, *root_, "promo_mc1", kRewardSlot, OfflineOffer::Reward);
  promo_mc_ =
      std::make_unique<PromoSlot>(parts_, *root_, "promo_mc", kExitSlot, OfflineOffer::Exit);
}

void RewardBox::writeWords() {
  // This drops the labels that claimLabel_, r2, r3 and coinTxt point to, so all four are set again
  // below before anything writes to them.
  words_->removeChildren();
  const ShellTexts& texts = parts_.texts;
  const std::string& language = texts.language();
  addText(*words_, texts.text("reward.title", "Level reward"), kTitleBox, Ink::Dark, kTitleSize,
          language)
      .setName("txt1");
  addText(*words_,
          texts.text("reward.message", "A share of the coins you spent in this level comes back."),
          kMessageBox, Ink::Dark, kMessageSize, language)
      .setName("txt2");
  claimLabel_ = &addText(*words_, texts.text("reward.claim", "Claim"), kClaimBox, Ink::Pale,
                         kClaimSize, language);
  claimLabel_->setName("clm_txt");
  addText(*words_, texts.text("store.video", "Watch a video"), kVideoBox, Ink::Pale, kVideoSize,
          language)
      .setName("watchAD_txt");
  // The amounts start out empty; show fills them in right after this method.
  r3 = &addText(*words_, "", kWithVideoBox, Ink::Pale, kVideoSize, kNumberLanguage);
  r3->setName("r3");
  r2 = &addText(*words_, "", kOfferBox, Ink::Pale, kOfferSize, kNumberLanguage);
  r2->setName("r2");
  coinTxt = &addText(*words_, "", kBalanceBox, Ink::Pale, kBalanceSize, kNumberLanguage);
  coinTxt->setName("coinTxt");
}

void RewardBox::show(std::int32_t offer, std::int32_t withVideo, std::int32_t balance) {
  coinB->rest();
  // A callback left from an earlier claim must not run for the new offer.
  landed_ = {};
  // Has to come before the amounts, since it makes the fields they are written to. It also turns a
  // "Claimed" label back into "Claim".
  writeWords();
  pros->show(false);
  r2->setText(std::to_string(offer));
  r3->setText(std::to_string(withVideo));
  coinTxt->setText(std::to_string(balance));
  ready_ = true;
  showOnTop(*root_);
  if (actions_.fillPromotions) actions_.fillPromotions(*promo_mc1_, *promo_mc_);
}

void RewardBox::showWaiting(bool waiting) { pros->show(waiting); }

void RewardBox::claimed(std::function<void()> landed) {
  // Cleared before the flight starts, so a second press cannot claim again while the coin is in
  // the air.
  ready_ = false;
  pros->show(false);
  if (claimLabel_ != nullptr) claimLabel_->setText(parts_.texts.text("reward.claimed", "Claimed"));
  // Stored before play, so that coinLanded finds it however soon the flight ends.
  landed_ = std::move(landed);
  coinB->play();
}

void RewardBox::coinLanded() {
  // The callback is taken out of landed_ before it is called, so it runs at most once per claim.
  // It may also call hide or show, which reset landed_, without destroying the function that is
  // running. With none stored, the landing does nothing.
  if (auto landed = std::exchange(landed_, {})) landed();
}

void RewardBox::showBalance(std::int32_t balance) {
  if (coinTxt != nullptr) coinTxt->setText(std::to_string(balance));
}

void RewardBox::hide() {
  coinB->rest();
  pros->show(false);
  // Closing during a flight also lets go of the claim's callback, and ready_ stays false until the
  // next show.
  landed_ = {};
  ready_ = false;
  root_->setVisible(false);
}

bool RewardBox::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
