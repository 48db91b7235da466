#pragma once
// The pause popup `pauseMc`: a parchment pinned to a dark board with a
// settled hourglass between two candles, shown over a level by its pause
// button; the iron play button `MC` under it goes back to the level.

#include <functional>

#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"
#include "shell/promo/promo_slot.h"

namespace pelverine::shell {

inline constexpr const char* kPausePopupSymbol = "shell_pause";
inline constexpr const char* kPausePopupName = "pauseMc";
inline constexpr const char* kPauseContinueButton = "MC";

class PausePopup {
 public:
  // Builds the popup, hidden, into `layer`; `resetpause` runs on a click of
  // `MC`, `fillPromotion` fills its promotion slot at each preparation.
  PausePopup(ScreenParts parts, display::Node& layer, std::function<void()> resetpause,
             std::function<void(PromoSlot&)> fillPromotion = {});

  // The game page's preparation at every entry (`Pause_promo_init`): its
  // words in the current language and its slot's offline offer; the popup
  // stays hidden.
  void Pause_promo_init();
  void show();
  void hide();
  bool shown() const;
  PromoSlot& promo_mc() { return *promo_mc_; }

 private:
  ScreenParts parts_;
  display::Node* root_ = nullptr;
  display::Node* words_ = nullptr;  // `pause_text`, set again at each preparation
  std::function<void(PromoSlot&)> fillPromotion_;
  std::unique_ptr<PromoSlot> promo_mc_;  // beside the board, always offline
};

}  // namespace pelverine::shell
