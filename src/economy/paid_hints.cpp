#include "economy/paid_hints.h"

#include <utility>

#include "framework/hints/hint_number.h"
#include "platform/runtime/callbacks.h"

namespace pelverine::economy {
namespace {

// A level at its end step is finished: a hint bought there costs nothing.
constexpr const char* kEndStep = "end";
constexpr int kFirstLevel = 1;

bool holdsKey(const storage::List& list, std::string_view key) {
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (list.at(index).asText() == key) return true;
  }
  return false;
}

using runtime::ask;

}  // namespace

std::int32_t hintPrice(std::int32_t levelsCompleted) {
  return levelsCompleted >= kLateHintLevels ? kLateHintPrice : kHintPrice;
}

std::int32_t PaidHints::currentPrice() const {
  return hintPrice(main_.fields().levels_completed_totally);
}

bool PaidHints::owns(std::string_view key) const {
  const host::MainFields& fields = main_.fields();
  return holdsKey(fields.SarrShownHint, key) || holdsKey(fields.ZSarrShownHint, key);
}

std::string PaidHints::shownHintKey() const {
  return framework::hints::shownHintKey(level_.level ? level_.level() : 0, HpuzzNo);
}

void PaidHints::deductHint1PuzzleCoins(Answer successFn, int hintNumber, int kind) {
  Hint1funSuccess = std::move(successFn);
  HpuzzNo = hintNumber;
  BZoomID = kind;
  main_.putFlag(main_.fields().dontshow_hintvar, "dontshow_hintvar", true);
  REQUIRED_HINT_PUZZLE_COINS = currentPrice();
  // A hint already owned is given before the balance is looked at, whichever
  // list holds it, so a short purse never refuses what was paid for.
  if (owns(shownHintKey()) || balances_.coins() >= REQUIRED_HINT_PUZZLE_COINS) {
    isHint1EnoughCoinAvaiable = true;
    hidePanel();
    Hint1deductCoins();
    return;
  }
  isHint1EnoughCoinAvaiable = false;
  if (panel_.showShort) panel_.showShort(balances_.coins());
}

void PaidHints::Hint1deductCoins() {
  host::MainFields& fields = main_.fields();
  main_.putFlag(fields.hintvar, "hintvar", true);
  main_.putFlag(fields.dontshow_hintvar, "dontshow_hintvar", true);
  const std::string key = shownHintKey();
  if (owns(key)) {
    main_.save();
    hidePanel();
    answer(true);
    return;
  }
  const bool ownList = BZoomID == kOwnListKind;
  storage::List& list = ownList ? fields.SarrShownHint : fields.ZSarrShownHint;
  list.push(storage::Value::text(key));
  main_.put(ownList ? "SarrShownHint" : "ZSarrShownHint", list);
  reduceHint1();
}

void PaidHints::reduceHint1() {
  const bool loaded = ask(level_.loaded);
  if (loaded && (!level_.stepLabel || level_.stepLabel() != kEndStep)) {
    balances_.addCoins(-REQUIRED_HINT_PUZZLE_COINS);
  }
  // The flags, the owned key and the balance reach the file together, in the
  // one write of updateCoins() below.
  answer(true);
  if (loaded && level_.refreshCoins) level_.refreshCoins();
  if (panel_.showCoins) panel_.showCoins(balances_.coins());
  balances_.updateCoins();
  hidePanel();
  const int level = level_.level ? level_.level() : 0;
  balances_.CalculateCoinsSpent(
      level, level == kFirstLevel ? kLevelOneHintSpend : REQUIRED_HINT_PUZZLE_COINS);
}

void PaidHints::btnConfirm() {
  if (isHint1EnoughCoinAvaiable) {
    Hint1deductCoins();
    return;
  }
  if (routes_.earnCoins) routes_.earnCoins(Hint1_PUZZLE_EARN_COINS);
}

void PaidHints::btnConfirm1() {
  if (routes_.earnCoins) routes_.earnCoins(hint1_Selection);
}

void PaidHints::btnConfirm_ADS() {
  if (routes_.watchVideo) routes_.watchVideo();
}

void PaidHints::btnClose() {
  hidePanel();
  answer(false);
}

void PaidHints::reset() {
  hidePanel();
  Hint1funSuccess = {};
  HpuzzNo = 0;
  BZoomID = 0;
  isHint1EnoughCoinAvaiable = false;
}

void PaidHints::hidePanel() {
  if (panel_.hide) panel_.hide();
}

void PaidHints::answer(bool paid) {
  // Each request is answered once; a later press finds nothing to answer.
  if (auto callback = std::exchange(Hint1funSuccess, {})) callback(paid);
}

}  // namespace pelverine::economy
