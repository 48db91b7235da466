#pragma once
// Glitter bought for a level: 250 coins once, then switched on and off for
// free; the first level ever loaded has it free. The rules of the glitter
// panel `GliterMC`, with no display.

#include <cstdint>
#include <functional>

#include "economy/balances.h"
#include "host/record/main_storage.h"

namespace pelverine::economy {

// What glitter costs once per level (`REQUIRED_GLITER_COINS`).
inline constexpr std::int32_t REQUIRED_GLITER_COINS = 250;
// The store's reason when glitter sends the player there: the price, a
// value the store's close does not act on.
inline constexpr int kGlitterStoreReason = REQUIRED_GLITER_COINS;

// The glitter panel's steps: the buy offer, the free turn-on, the turn-off,
// and closed (hidden).
enum class GlitterStep { buy = 1, freeOn = 2, turnOff = 3, closed = 4 };

// Decides which step the glitter panel opens on, what its buttons do, and
// keeps the glitter lists in the main record. Glitter adds nothing to the
// level's spend count, and the play-time charge runs on under the panel.
class Glitter {
 public:
  // What the rules ask of the rest of the game; an empty member does nothing.
  struct Hooks {
    // The loaded level shows its glitter on or off: the level's flag, the
    // HUD button's look and price tag, and in a room the notice and the
    // rebuild (`gotoGliterON`/`gotoGliterOFF` steps 2 to 5).
    std::function<void(bool on)> switched;
    // Opens the store with a reason (`earnCoins`).
    std::function<void(int reason)> earnCoins;
    // The analytics events, each with the level number.
    std::function<void(int level)> logGliterGlowClicked;
    std::function<void(int level)> logGliterGlowYes;
    std::function<void(int level)> logGliterGlowNo;
    std::function<void(int level)> logGliterGlowOFF;
  };

  Glitter(host::MainStorage& main, Balances& balances) : main_(main), balances_(balances) {}
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // The HUD's request for `level` (`gliteronofffun` / `deductGliterCoins`):
  // the step the panel opens on, or `closed` when the player is short of
  // coins and the store opened instead. The click is logged either way.
  GlitterStep deductGliterCoins(int level);

  // The panel's buttons; after each the panel is hidden. Accept
  // (`btnConfirm`) switches glitter on, paying first where it is not paid
  // yet; it sends the player to the store instead when the balance no
  // longer covers the price (the charge runs under the panel).
  void confirm();
  void turnOff();  // `btnConfirm3`: `gotoGliterOFF`
  void close();    // `btnClose`: logged, nothing else

  // The title screen: no offer stands (`isEnoughCoinAvaiable_Gliter`).
  void reset() { isEnoughCoinAvaiable_Gliter = false; }

  // How the HUD shows `level`: the button on while glitter is on, and the
  // price tag `gtxt` only while it is neither paid, on nor the free level.
  bool switchedOn(int level) const;
  bool priceTagShown(int level) const;

  int level() const { return gliter_levelNUM; }
  bool offerStands() const { return isEnoughCoinAvaiable_Gliter; }

 private:
  bool paidOrFree(int level) const;
  void deductCoinsGliter();
  void gotoGliterON();
  void gotoGliterOFF();
  void store();
  static void call(const std::function<void(int)>& hook, int value) {
    if (hook) hook(value);
  }

  host::MainStorage& main_;
  Balances& balances_;
  Hooks hooks_;
  int gliter_levelNUM = 0;  // the level the panel acts on
  // The panel opened on its buy or free turn-on step.
  bool isEnoughCoinAvaiable_Gliter = false;
};

}  // namespace pelverine::economy
