#pragma once
// The glitter panel `GliterMC`: a jar of sparkle dust on a hanging board that
// offers the level's glitter for sale with its price tag, offers to light it
// again for free, or to put it out; its close ring leaves things as they are.

#include <functional>

#include "economy/glitter.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kGlitterPanelSymbol = "shell_glitter";
inline constexpr const char* kGlitterPanelName = "GliterMC";

class GlitterPanel {
 public:
  // The panel's presses: accept (`btnConfirm`, which clicks), switch off
  // (`btnConfirm3`, which does not) and close (`btnClose`, which clicks).
  struct Actions {
    std::function<void()> confirm;
    std::function<void()> turnOff;
    std::function<void()> close;
  };

  // Builds the panel, hidden at its closed step, into the panels' layer.
  GlitterPanel(const PanelParts& parts, Actions actions);
  GlitterPanel(const GlitterPanel&) = delete;
  GlitterPanel& operator=(const GlitterPanel&) = delete;

  // Shows `step` with its words in the current language; the closed step
  // hides the panel.
  void show(economy::GlitterStep step);
  void hide() { show(economy::GlitterStep::closed); }
  bool shown() const { return root_->visible(); }
  economy::GlitterStep step() const { return step_; }

 private:
  void writeWords();

  PanelParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
  economy::GlitterStep step_ = economy::GlitterStep::closed;
};

}  // namespace pelverine::shell
