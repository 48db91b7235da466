#pragma once
// The exit panel: a weathered headstone leaning over the graveyard that asks,
// outside a level, whether to quit the game and, inside one, whether to leave
// the level. The back key opens and closes it; under its question a carved
// niche holds the promotion slot.

#include <functional>

#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/kit/screen_kit.h"
#include "shell/promo/promo_slot.h"

namespace pelverine::shell {

inline constexpr const char* kExitPanelSymbol = "shell_exit";

class ExitPanel {
 public:
  struct Actions {
    std::function<void()> exit;  // `exit_btn`: quit, or leave the level
    std::function<void()> stay;  // `enter_inside`: close the panel
    // Fills the promotion slot `promo_mc` at each opening (`exit_promo_init`).
    std::function<void(PromoSlot&)> fillPromotion;
  };

  // Builds the panel, hidden, into `layer`.
  ExitPanel(ScreenParts parts, display::Node& layer, Actions actions);

  // One back-key press: shows the hidden panel (its words in the current
  // language and its promotion slot filled afresh) or hides the shown one;
  // either way the question follows whether a level is loaded.
  void toggle(bool levelLoaded);
  void hide();
  bool shown() const;
  PromoSlot& promo_mc() { return *promo_mc_; }

 private:
  void writeTexts();
  void askFor(bool levelLoaded);

  ScreenParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Node* words_ = nullptr;  // the texts, rebuilt in the current language at each opening
  display::TextField* skp = nullptr;
  display::TextField* skip1 = nullptr;
  bool asksToLeave_ = false;
  std::unique_ptr<PromoSlot> promo_mc_;
};

}  // namespace pelverine::shell
