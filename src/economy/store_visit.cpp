#include "economy/store_visit.h"

#include "platform/runtime/callbacks.h"

namespace pelverine::economy {
namespace {

using runtime::ask;
using runtime::run;

}  // namespace

void StoreVisit::open(StoreTab tab, int reason, bool levelLoaded) {
  if (tab == StoreTab::coins && levelLoaded) charge_.stop();
  tab_ = tab;
  selectedState_ = reason;
  shown_ = true;
  balances_.updateCoins();
}

void StoreVisit::close(bool levelLoaded) {
  shown_ = false;
  checkYouHaveEnoughCoins();
  if (levelLoaded) charge_.start();
  balances_.updateCoins();
}

void StoreVisit::checkYouHaveEnoughCoins() {
  balances_.updateCoins();
  // The hint panel under the store decides, whatever opened the store.
  if (ask(help_.hintShown)) selectedState_ = Hint1_PUZZLE_EARN_COINS;
  // The walkthrough panel only shows the new balance; it keeps its step.
  if (ask(help_.walkthroughShown)) run(help_.updateCoinsWalkthrough);
  switch (selectedState_) {
    case JUST_EARN_COINS:
      balances_.updateCoins();
      return;
    case hint1_Selection:
    case Hint1_PUZZLE_EARN_COINS: {
      if (!ask(help_.hintShown)) return;
      const std::int32_t price = help_.hintPrice ? help_.hintPrice() : 0;
      if (balances_.coins() >= price) {
        // The level's hint request lapses unanswered: the player asks again.
        run(help_.levelCoins);
        run(help_.hideHint);
      } else {
        run(help_.showHintCoins);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace pelverine::economy
