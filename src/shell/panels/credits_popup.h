#pragma once
// The credits popup `Credit_popup`: who made the game and what it is built
// with, opened from level select's credits button.

#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kCreditsSymbol = "shell_credits";

class CreditsPopup {
 public:
  explicit CreditsPopup(PanelParts parts);

  // Neither makes a sound.
  void showcredit();
  void closecredit();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  Overlay overlay_;
  PanelTexts texts_;
};

}  // namespace pelverine::shell
