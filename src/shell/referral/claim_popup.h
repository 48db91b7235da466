#pragma once
// The claim popup `refferalRewrdPopUp`: the coins that invited friends
// earned the player wait in a purse on a brass plate that reckons them
// (`cointxt`: invitations "X" bonus "=" their coins, "2X200=400"), beside
// the balance (`txtCoins`). The claim plaque `claimBtn` sends the coins
// flying to the balance (`coin1`, "coincollect"); the close ring
// `closeBtn` leaves them waiting for the next start.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/text_field.h"
#include "platform/time/scheduler.h"
#include "shell/panels/coin_collect_clip.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kClaimSymbol = "shell_referralclaim";
inline constexpr const char* kClaimName = "refferalRewrdPopUp";

class ClaimPopup {
 public:
  // The popup hides this long after the claimed coins were credited.
  static constexpr std::int64_t kHideDelayMs = 1500;

  struct Actions {
    std::function<void()> landed;  // the coins reached the balance: `refferalRewardcompeted`
    std::function<void()> closed;  // the close ring
  };

  ClaimPopup(PanelParts parts, Actions actions);
  ClaimPopup(const ClaimPopup&) = delete;
  ClaimPopup& operator=(const ClaimPopup&) = delete;

  // `callrefferalRewrdPopUp`'s showing: `coins` waiting, reckoned in
  // invitations of `bonus`, over the balance `balance`; claim and close armed.
  void show(std::int64_t coins, std::int32_t bonus, std::int32_t balance);
  // The balance text, as the claim changed it.
  void showBalance(std::int32_t balance);
  // Hides the popup `kHideDelayMs` from now; `then` runs as it hides.
  void hideLater(std::function<void()> then);
  void hide();
  bool shown() const { return overlay_.shown(); }
  bool armed() const { return armed_; }
  // "nXbonus=n*bonus": the invitations that `coins` make, fractions dropped.
  static std::string reckoning(std::int64_t coins, std::int32_t bonus);

 private:
  void claim();
  void close();

  PanelParts parts_;
  Actions actions_;
  Overlay overlay_;
  PanelTexts texts_;
  display::TextField* txtCoins = nullptr;
  display::TextField* cointxt = nullptr;
  std::unique_ptr<CoinCollectClip> coin1;
  bool armed_ = false;
  time::TimerHandle hideLater_;
};

}  // namespace pelverine::shell
