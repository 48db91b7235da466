#pragma once
// What the shell's panels share: a dark veil over the whole stage that takes
// every tap, so nothing under an open panel can be played through it.

#include <memory>
#include <string>

#include "platform/display/clip_library.h"
#include "platform/display/node.h"

namespace pelverine::shell {

// A hidden panel holder in `layer`: the veil, then the art of `symbol`
// (an empty node, with the fault logged, when the pack lacks it).
display::Node& addPanel(display::Node& layer, display::ClipLibrary& library,
                        const std::string& name, const std::string& symbol);

// A hidden notice holder in `layer`, with no veil: the art of `symbol` alone,
// so whatever its art lets through stays in play beneath it.
display::Node& addNotice(display::Node& layer, display::ClipLibrary& library,
                         const std::string& name, const std::string& symbol);

// A layer's child of this name holds notices that take no taps (a banner, an
// indicator); it stays over every panel of the layer.
inline constexpr const char* kNoticesLayer = "shell_notices";

// Shows `panel` over the other panels of its layer: the one opened last is
// on top, under the layer's notices.
void showOnTop(display::Node& panel);

}  // namespace pelverine::shell
