#pragma once
// A level's walkthrough video bought with coins: a price that rises with the
// levels completed, paid once per level, after which it opens free. The
// rules of the walkthrough panel `mcWalkthrough`, with no display.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/balances.h"
#include "economy/store_visit.h"
#include "host/record/main_storage.h"

namespace pelverine::economy {

// The walkthrough's price for a player who completed `levelsCompleted`
// levels (`initWalkthroughValue`).
std::int32_t initWalkthroughValue(std::int32_t levelsCompleted);

// The walkthrough panel's steps: the buy offer, short of coins, already
// bought, and the reset step that returns the panel to the offer.
enum class WalkthroughStep { buy = 1, shortOfCoins = 2, bought = 3, reset = 4 };

// Decides how the walkthrough offer opens and what its buttons do, and keeps
// the levels bought in the main record. A walkthrough adds nothing to the
// level's spend count; the play-time charge runs on under the panel.
class Walkthrough {
 public:
  // The one level a beginner gets the walkthrough of for nothing.
  static constexpr int kBeginnerLevel = 1;

  struct Hooks {
    // Opens a link in the player's browser.
    std::function<void(const std::string& link)> open;
    // Opens the store with a reason (`earnCoins`).
    std::function<void(int reason)> earnCoins;
  };

  // `links` is `arrWalkthroughUrl`: entry N is level N's video (entry 0 is
  // not used); a missing or empty entry means the level has none.
  Walkthrough(host::MainStorage& main, Balances& balances, std::vector<std::string> links)
      : main_(main), balances_(balances), arrWalkthroughUrl(std::move(links)) {}
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // The HUD's request for `level` (`deductWalkthroughCoins`): the step the
  // panel shows, or nothing when no panel is shown because a beginner's
  // first level opened at once.
  std::optional<WalkthroughStep> deductWalkthroughCoins(int level);

  // The panel's buttons. Confirm (`btnConfirm`) buys with the offer
  // standing and the balance still covering the price, else opens the
  // store; earn (`btnConfirm1`, `ULwalkfun`) opens the store; watch again
  // (`btnConfirm2`) opens a bought walkthrough free. Confirm says whether
  // it bought (the panel is then hidden) or sent the player to the store
  // (the panel stays under it).
  bool confirm();
  void ULwalkfun();
  void watchAgain();
  // The check box `chk_box`: ticked or clear, saved as `dontshow_videovar`.
  bool toggleCheckBox();

  // The title screen: no offer stands (`isEnoughCoinAvaiable_Walkthrough`).
  void reset() { isEnoughCoinAvaiable_Walkthrough = false; }

  bool bought(int level) const;
  bool hasLink(int level) const;
  std::int32_t price() const { return REQUIRED_WALKTHROUGH_COINS; }
  bool offerStands() const { return isEnoughCoinAvaiable_Walkthrough; }
  bool checkBoxTicked() const { return main_.fields().dontshow_videovar; }

 private:
  void deductCoinsWalkthrough();
  void gotoWalkthroughPage();
  const std::string* link(int level) const;

  host::MainStorage& main_;
  Balances& balances_;
  std::vector<std::string> arrWalkthroughUrl;
  Hooks hooks_;
  int level_ = 0;  // the level of the offer (`ssst` when it opened)
  std::int32_t REQUIRED_WALKTHROUGH_COINS = 0;
  bool isEnoughCoinAvaiable_Walkthrough = false;
};

}  // namespace pelverine::economy
