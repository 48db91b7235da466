#pragma once
// What the shell's panels share: a dark veil over the whole stage that takes
// every tap, so nothing under an open panel can be played through it.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The close rings of the shell's panels, by the names their art gives them.
inline constexpr std::array<const char*, 10> kCloseRingNames = {
    "btnClose", "btnClose1", "closebtn", "closeBtn", "close_btn",
    "clbtn",    "clos",      "cls",      "mcClose",  "sbtnClose"};

// Hides the shown close rings of the shown panels beneath `panel` in its
// layer, so that the one on top is the only ring in sight, and returns them
// by panel and ring name; revealRings shows them again, those of panels
// that still exist.
using HiddenRings = std::vector<std::pair<std::string, std::string>>;
HiddenRings hideRingsBeneath(const display::Node& panel);
void revealRings(const display::Node& layer, const HiddenRings& rings);

}  // namespace pelverine::shell
