#pragma once
// The beginner popup `beginner_pop`: asked once per installation, shortly
// after the title first shows, whether the player is new to the game or has
// played such games before. The answer is kept in the main record; a player
// who never answers counts as a beginner.

#include "host/record/main_storage.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kBeginnerSymbol = "shell_beginner";

class BeginnerPopup {
 public:
  // The title's check comes this long after each of its entries.
  static constexpr std::int64_t kCheckDelayMs = 800;

  BeginnerPopup(PanelParts parts, host::MainStorage& main);

  // The title's check: shows the popup unless it has been shown before.
  void check();
  void Begpop_Fun();
  void begginerFun();
  void expertFun();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  host::MainStorage& main_;
  Overlay overlay_;
  PanelTexts texts_;
};

}  // namespace pelverine::shell
