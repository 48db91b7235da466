#pragma once
// The walkthrough panel `mcWalkthrough`: a magic lantern throwing its light
// on a parchment screen, that offers the level's walkthrough video at its
// price, says when the coins fall short, or offers a bought one again, with
// the player's coins in a purse and a tick box.

#include <cstdint>
#include <functional>

#include "economy/walkthrough.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kWalkthroughPanelSymbol = "shell_walkthrough";
inline constexpr const char* kWalkthroughPanelName = "mcWalkthrough";

class WalkthroughPanel {
 public:
  // The panel's presses, each after the click: watch (`btnConfirm`), earn
  // coins (`btnConfirm1`), watch again (`btnConfirm2`), close (`btnClose`)
  // and the tick box (`chk_box`).
  struct Actions {
    std::function<void()> confirm;
    std::function<void()> earn;
    std::function<void()> watchAgain;
    std::function<void()> close;
    std::function<void()> checkBox;
  };

  // Builds the panel, hidden, into the panels' layer.
  WalkthroughPanel(const PanelParts& parts, Actions actions);
  WalkthroughPanel(const WalkthroughPanel&) = delete;
  WalkthroughPanel& operator=(const WalkthroughPanel&) = delete;

  // Shows `step` (the reset step shows the buy offer) with `price` on the
  // coin plate and its words in the current language.
  void show(economy::WalkthroughStep step, std::int32_t price, bool ticked);
  void hide() { root_->setVisible(false); }
  bool shown() const { return root_->visible(); }
  economy::WalkthroughStep step() const { return step_; }
  // `updateCoinsWalkthrough`: the purse shows the balance.
  void showBalance(std::int32_t coins);
  void showTicked(bool ticked);

 private:
  void writeWords(std::int32_t price);

  PanelParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
  display::TextField* txtCoins = nullptr;
  std::int32_t coins_ = 0;
  economy::WalkthroughStep step_ = economy::WalkthroughStep::buy;
};

}  // namespace pelverine::shell
