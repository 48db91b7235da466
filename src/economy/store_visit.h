#pragma once
// The earn-coins store's visit as rules: why it was opened, which tab it
// shows, the play-time charge held while it is open in a level, and the
// refresh its close runs (`checkYouHaveEnoughCoins`).

#include <cstdint>
#include <functional>

#include "economy/balances.h"
#include "economy/play_time_charge.h"

namespace pelverine::economy {

// Why the store was opened, kept in `selectedState`; its close refreshes by it.
inline constexpr int JUST_EARN_COINS = 0;  // a plain visit, and every tab switch
// The walkthrough panel's confirm, short of coins.
inline constexpr int ENABLE_WALKTHROUGH_COINS = 5;
inline constexpr int walkthrough_Selection = 8;     // the walkthrough panel's earn button
inline constexpr int hint1_Selection = 10;          // the hint panel's earn button
inline constexpr int Hint1_PUZZLE_EARN_COINS = 11;  // the hint panel's confirm, short of coins

enum class StoreTab { coins, keys };

// The help panels the store's close looks at; each owner fills its part, an
// empty member counting as a panel not shown.
struct HelpPanels {
  // The paid-hint panel `mcHint11PuzzleContainer`, its price
  // (`REQUIRED_HINT_PUZZLE_COINS`), its hiding and its coin text.
  std::function<bool()> hintShown;
  std::function<std::int32_t()> hintPrice;
  std::function<void()> hideHint;
  std::function<void()> showHintCoins;
  // The walkthrough panel `mcWalkthrough` and its coin text (`updateCoinsWalkthrough`).
  std::function<bool()> walkthroughShown;
  std::function<void()> updateCoinsWalkthrough;
  // The loaded level's HUD coin text (the controller's `updateCoins`).
  std::function<void()> levelCoins;
};

// One store visit at a time: opening on a tab with a reason, switching
// tabs, closing. Opened in a level it holds the play-time charge, which its
// close gives back; a resume from the background leaves the charge held
// while the store is open (see open()).
class StoreVisit {
 public:
  StoreVisit(Balances& balances, PlayTimeCharge& charge) : balances_(balances), charge_(charge) {}

  // `earnCoins` / `earnCoins2`: the store opens (or switches) to `tab`
  // with `reason`. The coins tab stops the charge when a level is loaded;
  // the keys tab is reached in a level only through the store itself.
  void open(StoreTab tab, int reason, bool levelLoaded);
  // The close button: the refresh, then the charge again in a level.
  void close(bool levelLoaded);
  // The refresh by reason (see the implementation).
  void checkYouHaveEnoughCoins();

  bool shown() const { return shown_; }
  StoreTab tab() const { return tab_; }
  int selectedState() const { return selectedState_; }
  void setHelpPanels(HelpPanels panels) { help_ = std::move(panels); }
  HelpPanels& helpPanels() { return help_; }

 private:
  Balances& balances_;
  PlayTimeCharge& charge_;
  HelpPanels help_;
  bool shown_ = false;
  StoreTab tab_ = StoreTab::coins;
  int selectedState_ = JUST_EARN_COINS;
};

}  // namespace pelverine::economy
