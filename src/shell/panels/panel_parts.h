#pragma once
// What the shell's overlay panels are built with besides the screens' parts:
// the layer they are shown in, the shell's click, and the wiring of a
// control without a click of its own, for controls that click after their
// action or not at all.

#include <functional>

#include "platform/display/event.h"
#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

struct PanelParts {
  ScreenParts screen;
  display::Node& layer;  // the panels' layer, over every screen and the level
  // The shell's click (it is heard only while the effects are on).
  std::function<void()> click;
};

// Makes `node` a control that runs `action` on `type`, with no sound of its
// own; a control that is wired again keeps one handler.
void wireControl(display::Node* node, display::EventType type, std::function<void()> action);
// Takes that handler off again.
void unwireControl(display::Node* node, display::EventType type);

}  // namespace pelverine::shell
