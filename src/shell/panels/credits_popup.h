#pragma once
// The credits popup `Credit_popup`: who made the game and what it is built
// with, opened from level select's credits button. Under the words, three
// link buttons lead to the studio's other games, each through the
// outbound-link question under its code (4, 6 and 15).

#include <functional>

#include "shell/outbound_links.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kCreditsSymbol = "shell_credits";

class CreditsPopup {
 public:
  // `linkButton` gets the code of the link button pressed.
  CreditsPopup(PanelParts parts, std::function<void(OutboundLinkCode)> linkButton);

  // Neither makes a sound.
  void showcredit();
  void closecredit();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  Overlay overlay_;
  PanelTexts texts_;
  std::function<void(OutboundLinkCode)> linkButton_;
};

}  // namespace pelverine::shell
