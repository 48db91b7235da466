#include "economy/play_time_charge.h"

#include <array>

#include "platform/runtime/callbacks.h"

namespace pelverine::economy {
namespace {

constexpr std::array<std::string_view, 4> kOutsidePlay{"start", "inst", "game", "end"};

using runtime::ask;

}  // namespace

bool levelInPlay(std::string_view label) {
  for (std::string_view outside : kOutsidePlay) {
    if (label == outside) return false;
  }
  return true;
}

void PlayTimeCharge::Level_timer_control() {
  Timer_id.cancel();
  if (pausevar_) return;
  Timer_id = scheduler_.every(kTickMs, [this] { timerfun(); });
}

void PlayTimeCharge::start() {
  pausevar_ = false;
  Level_timer_control();
}

void PlayTimeCharge::stop() {
  pausevar_ = true;
  Level_timer_control();
}

void PlayTimeCharge::timerfun() {
  if (!ask(view_.levelLoaded)) {
    Timer_id.cancel();
    return;
  }
  if (pausevar_ || ask(view_.pauseShown)) return;
  if (!view_.levelLabel || !levelInPlay(view_.levelLabel())) return;
  // The zero test comes before the charge, so the popup shows one tick after
  // the last coin went and the charge never takes the balance below 0. A
  // balance already below 0 (a purchase that outran the charge) is as empty
  // as 0: the popup offers the store for it too.
  if (view_.showOutOfCoins) view_.showOutOfCoins(balances_.coins() <= 0);
  // The store, when it is up over the level, shows the balance before the charge.
  balances_.showAt(CounterPlace::Store);
  if (balances_.coins() > 0) balances_.chargeSecond(view_.level ? view_.level() : 0);
  if (view_.showLevelCoins) view_.showLevelCoins(balances_.coins());
}

}  // namespace pelverine::economy
