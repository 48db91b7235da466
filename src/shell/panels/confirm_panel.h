#pragma once
// A question asked before a level is downloaded or deleted: a parchment over
// the screen with the question, a "don't ask again" box and yes and no. The
// panel only asks; what yes does and what the box means is its opener's.

#include <functional>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kConfirmSymbol = "shell_confirm";

class ConfirmPanel {
 public:
  // Catalogue keys of the panel's words; `groupBody` is the question asked
  // for a group of levels, when the panel asks that too.
  struct Keys {
    const char* body;
    const char* groupBody;
    const char* yes;
    const char* no;
  };
  struct Actions {
    std::function<void()> yes;             // after the panel hides
    std::function<void(bool ticked)> box;  // the box was flipped to `ticked`
  };

  // The panel is named `name` under `parent`, hidden.
  ConfirmPanel(ScreenParts parts, display::Node& parent, const char* name, Keys keys);

  // Shows the panel with the box as `ticked`, asking for one level or, with
  // `group`, for a group.
  void open(bool ticked, bool group, Actions actions);
  void hide();
  bool shown() const { return root_->visible(); }

 private:
  void setTicked(bool ticked);

  ScreenParts parts_;
  display::Node* root_ = nullptr;
  display::Clip* box_ = nullptr;  // "chk_box": "off" or "on"
  display::TextField* body_ = nullptr;
  display::TextField* groupBody_ = nullptr;
  Actions actions_;
  bool ticked_ = false;
};

}  // namespace pelverine::shell
