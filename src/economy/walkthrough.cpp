/*
 * Prices a level's walkthrough video, takes the coins and opens the link. deductWalkthroughCoins()
 * stores the level and price that the button handlers work with, so it has to run before confirm()
 * or watchAgain(). A purchase and a repeat viewing both end in gotoWalkthroughPage(), which
 * records ownership in the main record before handing the link to the open hook.
 */
#include "economy/walkthrough.h"

#include <array>

namespace pelverine::economy {
namespace {

struct Rung {
  std::int32_t fromLevels;
  std::int32_t price;
};
// Highest rung first: the first one the player has reached sets the price.
constexpr std::array<Rung, 5> kLadder{{{75, 50}, {50, 40}, {30, 35}, {15, 30}, {0, 25}}};

}  // namespace

std::int32_t initWalkthroughValue(std::int32_t levelsCompleted) {
  for (const Rung& rung : kLadder) {
    // With 49 levels completed, 75 and 50 fail and 30 matches, giving 35; a negative count matches
    // no rung and falls through to the last price, 25.
    if (levelsCompleted >= rung.fromLevels) return rung.price;
  }
  return kLadder.back().price;
}

bool Walkthrough::bought(int level) const {
  // Entry N holds N once level N's walkthrough was bought.
  if (level < 0) return false;
  return main_.fields().arrWalkthroughEnabled.at(static_cast<std::size_t>(level)).asNumber() ==
         static_cast<double>(level);
}

const std::string* Walkthrough::link(int level) const {
  if (level < 1 || static_cast<std::size_t>(level) >= arrWalkthroughUrl.size()) return nullptr;
  const std::string& found = arrWalkthroughUrl[static_cast<std::size_t>(level)];
  return found.empty() ? nullptr : &found;
}

bool Walkthrough::hasLink(int level) const { return link(level) != nullptr; }

std::optional<WalkthroughStep> Walkthrough::deductWalkthroughCoins(int level) {
  level_ = level;
  const host::MainFields& fields = main_.fields();
  REQUIRED_WALKTHROUGH_COINS = initWalkthroughValue(fields.levels_completed_totally);
  const bool beginner = fields.Beginner_var && !fields.Expert_var;
  // This comes before the ownership test, so a beginner's early level goes straight to its video
  // for 0 coins, with no step returned to show.
  if (level <= kBeginnerLevel && beginner) {
    REQUIRED_WALKTHROUGH_COINS = 0;
    deductCoinsWalkthrough();
    return std::nullopt;
  }
  if (bought(level)) return WalkthroughStep::bought;
  // Kept for confirm(): a request that was short still leads to the store there, even if coins
  // have arrived since, until a new request sets the flag again.
  isEnoughCoinAvaiable_Walkthrough = balances_.coins() >= REQUIRED_WALKTHROUGH_COINS;
  return isEnoughCoinAvaiable_Walkthrough ? WalkthroughStep::buy : WalkthroughStep::shortOfCoins;
}

bool Walkthrough::confirm() {
  // The play-time charge runs under the offer, so the balance is looked at again.
  if (isEnoughCoinAvaiable_Walkthrough && balances_.coins() >= REQUIRED_WALKTHROUGH_COINS) {
    deductCoinsWalkthrough();
    return true;
  }
  if (hooks_.earnCoins) hooks_.earnCoins(ENABLE_WALKTHROUGH_COINS);
  return false;
}

void Walkthrough::ULwalkfun() {
  if (hooks_.earnCoins) hooks_.earnCoins(walkthrough_Selection);
}

void Walkthrough::watchAgain() { gotoWalkthroughPage(); }

bool Walkthrough::toggleCheckBox() {
  host::MainFields& fields = main_.fields();
  fields.dontshow_videovar = !fields.dontshow_videovar;
  main_.put("dontshow_videovar", storage::Value::boolean(fields.dontshow_videovar));
  main_.save();
  return fields.dontshow_videovar;
}

void Walkthrough::deductCoinsWalkthrough() {
  // A level without a video costs nothing and is not marked bought.
  if (!hasLink(level_)) return;
  balances_.addCoins(-REQUIRED_WALKTHROUGH_COINS);
  gotoWalkthroughPage();
  balances_.updateCoins();
}

void Walkthrough::gotoWalkthroughPage() {
  const std::string* video = link(level_);
  if (video == nullptr) return;
  host::MainFields& fields = main_.fields();
  fields.arrWalkthroughEnabled.set(static_cast<std::size_t>(level_),
                                   storage::Value::integer(level_));
  // Saved before the hook runs, so the purchase is already recorded when the video opens. Watching
  // again just writes the same value.
  main_.put("arrWalkthroughEnabled", fields.arrWalkthroughEnabled);
  main_.save();
  if (hooks_.open) hooks_.open(*video);
}

}  // namespace pelverine::economy
