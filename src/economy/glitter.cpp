/*
 * Runs the glitter offer from the HUD's request to the switch, keeping the levels paid for and the
 * levels switched on in two separate lists. deductGliterCoins() must come first, since it stores
 * the level that the panel's buttons act on. Both switches end in updateCoins(), which writes the
 * file, and then tell the level through the switched hook.
 */
#include "economy/glitter.h"

#include "host/record/level_lists.h"

namespace pelverine::economy {

bool Glitter::paidOrFree(int level) const {
  const host::MainFields& fields = main_.fields();
  return host::holdsLevel(fields.arrGlitercoindeducted, level) || fields.freeGlow == level;
}

bool Glitter::switchedOn(int level) const {
  return host::holdsLevel(main_.fields().arrGliterEnabled, level);
}

bool Glitter::priceTagShown(int level) const { return !paidOrFree(level) && !switchedOn(level); }

GlitterStep Glitter::deductGliterCoins(int level) {
  gliter_levelNUM = level;
  call(hooks_.logGliterGlowClicked, level);
  if (switchedOn(level)) return GlitterStep::turnOff;
  // Entitlement is tested before the balance, so a paid or free level is offered even to a player
  // with 0 coins.
  if (paidOrFree(level) || balances_.coins() >= REQUIRED_GLITER_COINS) {
    isEnoughCoinAvaiable_Gliter = true;
    return paidOrFree(level) ? GlitterStep::freeOn : GlitterStep::buy;
  }
  store();
  return GlitterStep::closed;
}

void Glitter::confirm() {
  if (isEnoughCoinAvaiable_Gliter && paidOrFree(gliter_levelNUM)) {
    gotoGliterON();
  } else if (isEnoughCoinAvaiable_Gliter && balances_.coins() >= REQUIRED_GLITER_COINS) {
    // The balance is tested again here: 260 coins at the offer may have fallen to 245 by now,
    // which leads to the store instead.
    deductCoinsGliter();
  } else {
    // Short of coins at the offer, or the play-time charge ran on under the
    // offer and took what it needed.
    store();
  }
}

void Glitter::turnOff() { gotoGliterOFF(); }

void Glitter::close() { call(hooks_.logGliterGlowNo, gliter_levelNUM); }

void Glitter::store() { call(hooks_.earnCoins, kGlitterStoreReason); }

void Glitter::deductCoinsGliter() {
  host::MainFields& fields = main_.fields();
  balances_.addCoins(-REQUIRED_GLITER_COINS);
  // Listed as paid before switching on, so the single write in gotoGliterON() carries the charge
  // and the entitlement together.
  host::addLevelOnce(fields.arrGlitercoindeducted, gliter_levelNUM);
  main_.put("arrGlitercoindeducted", fields.arrGlitercoindeducted);
  // Switching on writes the new balance with the lists.
  gotoGliterON();
  call(hooks_.logGliterGlowYes, gliter_levelNUM);
}

void Glitter::gotoGliterON() {
  host::MainFields& fields = main_.fields();
  host::addLevelOnce(fields.arrGliterEnabled, gliter_levelNUM);
  main_.put("arrGliterEnabled", fields.arrGliterEnabled);
  fields.glitter_on = true;
  // The one refresh: every counter, and the main file written.
  balances_.updateCoins();
  if (hooks_.switched) hooks_.switched(true);
}

void Glitter::gotoGliterOFF() {
  call(hooks_.logGliterGlowOFF, gliter_levelNUM);
  host::MainFields& fields = main_.fields();
  // Only the enabled list loses the level; it stays in arrGlitercoindeducted, so switching on
  // again costs nothing.
  host::removeLevel(fields.arrGliterEnabled, gliter_levelNUM);
  main_.put("arrGliterEnabled", fields.arrGliterEnabled);
  fields.glitter_on = false;
  balances_.updateCoins();
  if (hooks_.switched) hooks_.switched(false);
}

}  // namespace pelverine::economy
