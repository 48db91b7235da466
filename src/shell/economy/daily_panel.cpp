/*
 * Draws the daily reward board and passes its taps to the shared DailyReward rules, which decide
 * what each slot gives. The constructor builds the board once and hands the rules hooks through
 * which they open the panel or raise a notice. Each opening goes through show(), which rebuilds
 * the words before anything is written into them. A tap asks the rules for a claim, starts the
 * matching flight and redraws the slots; when the flight lands, or hide() cuts it short, the
 * balances are refreshed.
 */
#include "shell/economy/daily_panel.h"

#include <string>

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

using economy::DailyReward;
using economy::SlotStep;

// The slots' centres on the board, in art pixels, and the labels under them.
constexpr std::array<double, DailyReward::kSlots> kSlotX{496, 728, 960, 1192, 1424};
// Slot centres are 232 apart, so labels of 200 leave 32 between neighbours: the first spans 396 to
// 596 and the second starts at 628.
constexpr double kLabelWidth = 200;
// Tall enough for the scripts whose lines stand high, so none is shrunk.
constexpr double kLabelHeight = 50;
constexpr double kCoinLabelY = 514;
constexpr double kKeyLabelY = 799;
constexpr TextBox kTitleBox{560, 124, 800, 84};
constexpr TextBox kCaptionBox{600, 214, 720, 48};
constexpr TextBox kAmountBox{414, 268, 164, 48};
constexpr TextBox kCoinsBox{490, 896, 130, 64};
constexpr TextBox kKeysBox{770, 896, 130, 64};
constexpr TextBox kNoteBox{700, 446, 520, 120};
constexpr double kTitleSize = 46;
constexpr double kCaptionSize = 28;
constexpr double kLabelSize = 26;
constexpr double kAmountSize = 36;
constexpr double kCounterSize = 40;
constexpr double kNoteSize = 30;
// The board's place and size, in stage units, and the slots beside it.
constexpr double kBoardScale = 0.72;
constexpr double kBoardX = 20;
constexpr double kBoardY = 98.8;
// The slots share x and width and stack with a gap of 20: this one ends at y 350 (150 + 200) and
// the exit slot starts at 370.
constexpr PromoSlotPlace kRewardSlot{{814, 150, 302, 200}};
constexpr PromoSlotPlace kExitSlot{{814, 370, 302, 200}};
// Amounts are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

// A locked step leaves the switch for the final return, so a value outside the three steps also
// reads as locked. labelEnglish() has the same shape, and the two must keep matching cases, since
// refresh() passes their results as a pair.
const char* labelKey(SlotStep step) {
  switch (step) {
    case SlotStep::ready:
      return "daily.ready";
    case SlotStep::claimed:
      return "daily.claimed";
    case SlotStep::locked:
      break;
  }
  return "daily.locked";
}

const char* labelEnglish(SlotStep step) {
  switch (step) {
    case SlotStep::ready:
      return "Take";
    case SlotStep::claimed:
      return "Taken";
    case SlotStep::locked:
      break;
  }
  return "Locked";
}

}  // namespace

DailyPanel::DailyPanel(ScreenParts parts, display::Node& layer, DailyReward& rules,
                       economy::Balances& balances, LogClaim log)
    : parts_(parts),
      rules_(rules),
      balances_(balances),
      root_(&addPanel(layer, parts_.library, kDailyName, kDailySymbol)),
      art_(root_->childAt(1)) {
  // n is the rules' slot number and the suffix in the art's names, from 1; i is the array index,
  // from 0. The tap handlers capture n, the form AD_Click_coin and AD_Click_key take.
  for (int n = 1; n <= DailyReward::kSlots; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    c_[i] = dynamic_cast<display::Clip*>(art_->child("c" + std::to_string(n)));
    k_[i] = dynamic_cast<display::Clip*>(art_->child("k" + std::to_string(n)));
    // `AD_Click_coin` and `AD_Click_key`: wired once, so a second opening
    // adds no second handler.
    wireButton(c_[i], display::EventType::Click, parts_.audio, [this, n] { tap(false, n); });
    wireButton(k_[i], display::EventType::Click, parts_.audio, [this, n] { tap(true, n); });
  }
  coinloader = dynamic_cast<display::Clip*>(art_->child("coinloader"));
  keyloader = dynamic_cast<display::Clip*>(art_->child("keyloader"));
  btnClose = art_->child("btnClose");
  wireButton(btnClose, display::EventType::Click, parts_.audio, [this] { hide(); });
  coin1 = std::make_unique<CoinCollectClip>(*art_, "coin1", kCollectLong, parts_.audio,
                                            [this] { landed(); });
  key1 = std::make_unique<CoinCollectClip>(*art_, "key1", kCollectLong, parts_.audio,
                                           [this] { landed(); });
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
  // The loading note lies over the slots and their words.
  if (display::Node* note = art_->child("load1")) {
    load1 = &root_->addChild(art_->removeChild(*note));
    // The note moves from the art to the root, so the art's offset is added to keep its place: a
    // note at (10, 5) in art at (3, 4) goes to (13, 9).
    load1->setPosition(load1->x() + art_->x(), load1->y() + art_->y());
  }
  loadWords_ = &root_->addChild(std::make_unique<display::Node>("load1_words"));
  // The board stands smaller, on the left, so that the promotion slots fit
  // beside it: the reward module's above the exit module's.
  auto board = std::make_unique<display::Node>("board");
  while (root_->childCount() > 1) board->addChild(root_->removeChild(*root_->childAt(1)));
  board->setScale(kBoardScale);
  board->setPosition(kBoardX, kBoardY);
  root_->addChild(std::move(board));
  // The close ring keeps a finger-sized hit at the board's smaller size.
  if (btnClose != nullptr) {
    if (const auto hit = btnClose->ownHitRect()) {
      // The margin undoes the board's scale. For a square hit 72 wide, grow is 72 * (1 / 0.72 - 1)
      // / 2 = 14, giving 100, which draws at 72 again once scaled by 0.72. The height gets the
      // same margin, worked out from the width.
      const double grow = hit->width * (1 / kBoardScale - 1) / 2;
      btnClose->setHitArea(render::Rect{hit->x - grow, hit->y - grow, hit->width + 2 * grow,
                                        hit->height + 2 * grow});
    }
  }
  // The promotion slots are built after the children were moved into the board, so they sit on the
  // root in stage units and are not scaled with it.
  promo_mc1_ =
      std::make_unique<PromoSlot>(parts_, *root_, "promo_mc1", kRewardSlot, OfflineOffer::Reward);
  promo_mc_ =
      std::make_unique<PromoSlot>(parts_, *root_, "promo_mc", kExitSlot, OfflineOffer::Exit);
  // The notices go into the layer and not under root_, so they can show while the panel itself is
  // hidden.
  drpopup_ = std::make_unique<DailyNotice>(parts_, layer, kWaitNoticeName);
  drpopup1_ = std::make_unique<DailyNotice>(parts_, layer, kRichNoticeName);
  // The callback ignores the values it is given and reads both balances afresh, so every path to
  // the counters goes through showBalances().
  counter_ = balances_.addCounter(
      economy::CounterPlace::DailyPanel, [this](std::int32_t, double) { showBalances(); },
      [this] { return shown(); });
  DailyReward::Hooks hooks;
  hooks.openPanel = [this] { show(); };
  hooks.waitNotice = [this](int hours, bool noAnswer) { drpopup_->showWait(hours, noAnswer); };
  hooks.richNotice = [this] { drpopup1_->showRich(); };
  hooks.logEvent = std::move(log);
  rules_.setHooks(std::move(hooks));
}

void DailyPanel::titleEntry() {
  drpopup_->rest();
  drpopup1_->rest();
  rules_.titleEntry();
}

// The hooks hold this panel's address and the rules are owned elsewhere, so they are emptied
// before the members they use are destroyed.
DailyPanel::~DailyPanel() { rules_.setHooks({}); }

void DailyPanel::writeWords() {
  // Every stored text pointer refers to a child removed here, so each is assigned again below. The
  // slot labels stay blank until refresh() fills them.
  words_->removeChildren();
  const ShellTexts& texts = parts_.texts;
  const std::string& language = texts.language();
  addText(*words_, texts.text("daily.title", "Daily reward"), kTitleBox, Ink::Dark, kTitleSize,
          language)
      .setName("txt1");
  addText(*words_, texts.text("daily.caption.body", "A gift every eight hours: coins and a key."),
          kCaptionBox, Ink::Pale, kCaptionSize, language)
      .setName("coin_btn");
  coinbox = &addText(*words_, "", kAmountBox, Ink::Pale, kAmountSize, kNumberLanguage);
  coinbox->setName("coinbox");
  txtCoins = &addText(*words_, "", kCoinsBox, Ink::Pale, kCounterSize, kNumberLanguage);
  txtCoins->setName("txtCoins");
  txtKeys = &addText(*words_, "", kKeysBox, Ink::Pale, kCounterSize, kNumberLanguage);
  txtKeys->setName("txtKeys");
  for (int n = 1; n <= DailyReward::kSlots; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const double x = kSlotX[i] - kLabelWidth / 2;
    cLabels_[i] = &addText(*words_, "", {x, kCoinLabelY, kLabelWidth, kLabelHeight}, Ink::Pale,
                           kLabelSize, language);
    kLabels_[i] = &addText(*words_, "", {x, kKeyLabelY, kLabelWidth, kLabelHeight}, Ink::Pale,
                           kLabelSize, language);
    // The words lie inside their chests' tap areas, which take their taps.
    cLabels_[i]->setName("ctxt" + std::to_string(n));
    kLabels_[i]->setName("ktxt" + std::to_string(n));
  }
}

void DailyPanel::show() {
  // A timer left from an earlier showing must not act on this one. After that the order matters:
  // writeWords() creates the fields that the amount, refresh() and showBalances() write into, and
  // the promotions and opened_ run once the panel is up.
  note_.cancel();
  coin1->rest();
  key1->rest();
  showNote(false);
  writeWords();
  coinbox->setText(std::to_string(rules_.rewardcount()));
  refresh();
  showBalances();
  showOnTop(*root_);
  if (fillPromotions_) fillPromotions_(*promo_mc1_, *promo_mc_);
  if (opened_) opened_();
}

void DailyPanel::refresh() {
  const ShellTexts& texts = parts_.texts;
  for (int n = 1; n <= DailyReward::kSlots; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const SlotStep coin = rules_.coinStep(n);
    const SlotStep key = rules_.keyStep(n);
    // The step's enum value is used directly as the clip's frame number, so the order of the art's
    // frames and the values of SlotStep must change together. Absent clips are skipped, but the
    // labels are not checked: writeWords() must have run first.
    if (c_[i] != nullptr) c_[i]->gotoAndStop(static_cast<int>(coin));
    if (k_[i] != nullptr) k_[i]->gotoAndStop(static_cast<int>(key));
    cLabels_[i]->setText(texts.text(labelKey(coin), labelEnglish(coin)));
    kLabels_[i]->setText(texts.text(labelKey(key), labelEnglish(key)));
  }
  if (coinloader != nullptr) coinloader->gotoAndStop(rules_.coinloader());
  if (keyloader != nullptr) keyloader->gotoAndStop(rules_.keyloader());
  if (btnClose != nullptr) btnClose->setVisible(rules_.closable());
}

void DailyPanel::showBalances() {
  // The fields do not exist until the first show(). writeWords() creates both counters together,
  // so this one check covers txtKeys as well.
  if (txtCoins == nullptr) return;
  txtCoins->setText(balanceText(balances_.coins()));
  txtKeys->setText(balanceText(balances_.keys()));
}

void DailyPanel::tap(bool keyRow, int n) {
  if (!shown()) return;
  const economy::Claim claim = keyRow ? rules_.AD_Click_key(n) : rules_.AD_Click_coin(n);
  switch (claim) {
    case economy::Claim::coins:
      // The coin counter shows the new balance at the tap, while the key counter waits for
      // landed().
      txtCoins->setText(balanceText(balances_.coins()));
      coin1->play();
      break;
    case economy::Claim::key:
      key1->play();
      break;
    case economy::Claim::loadingNote:
      // Cleared first so that repeated taps on a loading chest do not stack the same sentence.
      // This case returns without the refresh() that follows a claim.
      loadWords_->removeChildren();
      addText(*loadWords_,
              parts_.texts.text("daily.loading.body",
                                "This chest is still being filled. Come back later."),
              kNoteBox, Ink::Dark, kNoteSize, parts_.texts.language())
          .setName("txt1");
      showNote(true);
      note_ = parts_.scheduler.after(DailyReward::kLoadingNoteMs, [this] { showNote(false); });
      return;
    case economy::Claim::nothing:
      return;
  }
  refresh();
}

void DailyPanel::landed() {
  // Runs before the panel's own counters are written. showBalances() is then called directly, so
  // they are updated even when hide() has already made the panel invisible.
  balances_.updateCoins();
  showBalances();
}

void DailyPanel::hide() {
  note_.cancel();
  showNote(false);
  root_->setVisible(false);
  // A flight cut short still ends in the refresh that saves what it paid.
  if (coin1->playing() || key1->playing()) {
    // Both clips are put to rest before a single landed(), so a coin flight and a key flight cut
    // short together share one refresh.
    coin1->rest();
    key1->rest();
    landed();
  }
}

bool DailyPanel::shown() const { return root_->visible(); }

void DailyPanel::showNote(bool shown) {
  // The note's picture and its words are separate nodes and must switch together; the picture may
  // be absent from the art, the words node is created by the constructor.
  if (load1 != nullptr) load1->setVisible(shown);
  loadWords_->setVisible(shown);
}

}  // namespace pelverine::shell
