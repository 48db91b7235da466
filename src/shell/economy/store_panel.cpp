/*
 * Builds the store from its art and a layer of words, and sends its controls' presses to the
 * owner's actions. The constructor wires the controls and places the labels once; show() then sets
 * the tags, the video offer and the visible words for a tab, and can be called again to change
 * tabs. The open_ flag, set by show() and cleared by hide(), decides whether a press is answered.
 * The panel holds no balances or rewards of its own: the owner passes in the balances, the lamp
 * and the waiting state.
 */
#include "shell/economy/store_panel.h"

#include "economy/video_rewards.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

// A tag's two looks: hanging at rest, and lit as the tab shown.
constexpr int kTagRest = 1;
constexpr int kTagChosen = 2;
// The video offer's two looks: a chest of coins, or a key on its cushion.
constexpr const char* kOfferCoins = "coins";
constexpr const char* kOfferKeys = "keys";
// The daily lamp: dark, or lit while a reward waits.
constexpr int kLampDark = 1;
constexpr int kLampLit = 2;

// Where the art leaves room for the words, in scene pixels.
constexpr TextBox kSignBox{600, 82, 720, 84};
constexpr TextBox kCoinsTagBox{626, 232, 248, 64};
constexpr TextBox kKeysTagBox{1046, 232, 248, 64};
constexpr TextBox kVideoBox{440, 780, 400, 64};
constexpr TextBox kVideoAmountBox{540, 700, 200, 72};
constexpr TextBox kDailyBox{900, 612, 280, 56};
constexpr TextBox kWheelBox{1220, 612, 280, 56};
constexpr TextBox kInviteBox{900, 842, 280, 56};
constexpr TextBox kGiftBox{1220, 842, 280, 56};
constexpr TextBox kCoinsBox{556, 950, 104, 60};
constexpr TextBox kKeysBox{776, 950, 104, 60};
constexpr double kSignSize = 44;
constexpr double kTagSize = 30;
constexpr double kOfferSize = 24;
constexpr double kAmountSize = 40;
constexpr double kBalanceSize = 26;
// The amounts and balances are Western digits in every language.
constexpr const char* kNumberLanguage = "english";

// A missing node and a node that is not a clip both fail the cast, so the call then does nothing.
void goTo(display::Node* node, int step) {
  if (auto* clip = dynamic_cast<display::Clip*>(node)) clip->gotoAndStop(step);
}

}  // namespace

// Members are initialised in the order the class declares them, so parts_ is ready before root_
// reads it, and root_ before art_. The parameter has been moved from by then, which is why parts_
// is used here.
StorePanel::StorePanel(PanelParts parts, Actions actions)
    : parts_(std::move(parts)),
      actions_(std::move(actions)),
      root_(&addPanel(parts_.layer, parts_.screen.library, kStoreName, kStoreSymbol)),
      art_(root_->childAt(1)) {
  const ScreenParts& screen = parts_.screen;
  pros1 = std::make_unique<WaitingMark>(screen.scheduler, art_->child("pros1"));
  wire("p1", display::EventType::Press, actions_.coinsTab);
  wire("p2", display::EventType::Press, actions_.keysTab);
  wire("mcWatchVideo", display::EventType::Press, actions_.video);
  wire("btnClose", display::EventType::Press, actions_.close);
  wire("spwheel", display::EventType::Press, actions_.wheel);
  wire("inviteshare", display::EventType::Press, actions_.invite);
  wire("dailybtn", display::EventType::Press, actions_.dailyBox);
  // The gift answers a completed tap, as on the screens.
  wire("bonus", display::EventType::Click, actions_.gift);

  const ShellTexts& texts = screen.texts;
  // The words are added to the root after the art, as a node of their own. What hangs directly
  // from it shows on both tabs: the title, the tags, the video, wheel and invite labels and the
  // two balances.
  auto& words = root_->addChild(std::make_unique<display::Node>("words"));
  addLabel(words, texts, "store.title", "The coin merchant", kSignBox, Ink::Pale, kSignSize)
      .setName("shop");
  addLabel(words, texts, "store.coins", "Coins", kCoinsTagBox, Ink::Dark, kTagSize)
      .setName("p1_txt");
  addLabel(words, texts, "store.keys", "Keys", kKeysTagBox, Ink::Dark, kTagSize).setName("p2_txt");
  addLabel(words, texts, "store.video", "Watch a video", kVideoBox, Ink::Pale, kOfferSize)
      .setName("vid");
  addLabel(words, texts, "store.wheel", "Spin the wheel", kWheelBox, Ink::Pale, kOfferSize)
      .setName("sptxt");
  addLabel(words, texts, "store.invite", "Invite friends", kInviteBox, Ink::Pale, kOfferSize)
      .setName("txt1");
  // Words that belong to one tab hang from a group, so show() switches them with one call. Both
  // groups write their amount into kVideoAmountBox, so the two must not be visible together.
  coinsOnly_ = &words.addChild(std::make_unique<display::Node>("coins_tab"));
  addText(*coinsOnly_, "+" + std::to_string(economy::WATCH_VIDEO_COINS), kVideoAmountBox, Ink::Pale,
          kAmountSize, kNumberLanguage)
      .setName("txt2");
  addLabel(*coinsOnly_, texts, "store.daily", "Daily reward", kDailyBox, Ink::Pale, kOfferSize)
      .setName("drtxt");
  addLabel(*coinsOnly_, texts, "store.gift", "Gift", kGiftBox, Ink::Pale, kOfferSize)
      .setName("txt11");
  keysOnly_ = &words.addChild(std::make_unique<display::Node>("keys_tab"));
  addText(*keysOnly_, "+" + std::to_string(economy::WATCH_VIDEO_KEYS), kVideoAmountBox, Ink::Pale,
          kAmountSize, kNumberLanguage)
      .setName("txt2r");
  // The balances read "0" until the owner calls showBalances.
  txtCoins = &addText(words, "0", kCoinsBox, Ink::Pale, kBalanceSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
  txtCoins2 = &addText(words, "0", kKeysBox, Ink::Pale, kBalanceSize, kNumberLanguage);
  txtCoins2->setName("txtCoins2");
}

// The action must be a member of actions_, never a temporary: the handler keeps a reference to it
// and uses it long after this call has returned. The class cannot be copied, so that reference and
// the captured this stay good for the panel's lifetime.
void StorePanel::wire(const char* name, display::EventType type,
                      const std::function<void()>& action) {
  display::Node* control = art_->child(name);
  // Art without this control leaves the action unwired, with no message.
  if (control == nullptr) return;
  wireControl(control, type, [this, &action] {
    // Only the panel shown takes taps; the click comes first, as on every button.
    if (!open_) return;
    if (parts_.click) parts_.click();
    // An action the owner left empty still gets its click, and calling an empty std::function
    // would throw.
    if (action) action();
  });
}

void StorePanel::show(economy::StoreTab tab) {
  const bool coins = tab == economy::StoreTab::coins;
  // One tag is lit and the other rests: for the coins tab p1 goes to step 2 and p2 to step 1.
  goTo(art_->child("p1"), coins ? kTagChosen : kTagRest);
  goTo(art_->child("p2"), coins ? kTagRest : kTagChosen);
  if (auto* offer = dynamic_cast<display::Clip*>(art_->child("mcWatchVideo"))) {
    offer->gotoAndStop(coins ? kOfferCoins : kOfferKeys);
  }
  // These pictures belong to the coins tab, like the labels in coinsOnly_. An offer added to that
  // tab needs its picture here and its words there, or one would stay behind on the keys tab.
  for (const char* name : {"dailybtn", "drbox", "bonus"}) {
    if (display::Node* node = art_->child(name)) node->setVisible(coins);
  }
  coinsOnly_->setVisible(coins);
  keysOnly_->setVisible(!coins);
  open_ = true;
  showOnTop(*root_);
}

void StorePanel::hide() {
  open_ = false;
  // The hourglass is put away too, so a store closed during a video request does not open again
  // with it turning.
  showWaiting(false);
  root_->setVisible(false);
}

// This reads the node's visibility, while presses are checked against open_; show() and hide() set
// both, so they have to change together.
bool StorePanel::shown() const { return root_->visible(); }

void StorePanel::showDailyLit(bool lit) { goTo(art_->child("drbox"), lit ? kLampLit : kLampDark); }

void StorePanel::showBalances(std::int32_t coins, double keys) {
  txtCoins->setText(balanceText(coins));
  txtCoins2->setText(balanceText(keys));
}

void StorePanel::showWaiting(bool waiting) { pros1->show(waiting); }

}  // namespace pelverine::shell
