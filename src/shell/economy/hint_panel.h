#pragma once
// The hint panel `mcHint11PuzzleContainer`: the lantern-keeper's slate that
// tells the player the coins are short of a hint's price, with the purse and
// the store plaque to the store, the video plaque with the coins a video
// gives, and the close ring that refuses the hint. It owns the paid hints
// whose not-enough step it shows.

#include <cstdint>
#include <functional>
#include <memory>

#include "economy/balances.h"
#include "economy/paid_hints.h"
#include "host/record/main_storage.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kHintPanelSymbol = "shell_hint";
inline constexpr const char* kHintPanelName = "mcHint11PuzzleContainer";
inline constexpr const char* kHintPanelArt = "mcHint11Puzzle";

class HintPanel {
 public:
  // Builds the panel, hidden, into the panels' layer. `routes` leads its
  // store and video buttons out of the hints.
  HintPanel(PanelParts parts, host::MainStorage& main, economy::Balances& balances,
            economy::HintLevel level, economy::HintRoutes routes);
  HintPanel(const HintPanel&) = delete;
  HintPanel& operator=(const HintPanel&) = delete;

  // The requests, owned lists and panel rules.
  economy::PaidHints& hints() { return hints_; }
  const economy::PaidHints& hints() const { return hints_; }

  bool shown() const { return panel_.shown(); }
  // The balance on the slate, shown or not.
  void showCoins(std::int32_t coins);
  // The hourglass turns: a video was asked for and has not opened yet.
  bool waiting() const;

 private:
  void showShort(std::int32_t coins);
  void hide();

  PanelParts parts_;
  Overlay panel_;
  PanelTexts words_;
  display::TextField* txtCoins = nullptr;
  display::Clip* pros = nullptr;  // the hourglass, turning from its step 2
  economy::PaidHints hints_;
  economy::Balances::Counter counter_;  // `txtCoins` among the balance counters
};

}  // namespace pelverine::shell
