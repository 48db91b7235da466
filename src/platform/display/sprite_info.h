#pragma once
// Where a named picture sits relative to the node that shows it.

#include <string>

#include "platform/render/renderer.h"

namespace pelverine::display {

// One entry of a pack's picture list, in stage units relative to the node's origin.
struct SpriteInfo {
  std::string file;  // path of the picture inside the pack
  double ox = 0;
  double oy = 0;
  double width = 0;
  double height = 0;
  render::Rect hit;  // where the picture takes pointer hits; defaults to its bounds

  render::Rect bounds() const { return {ox, oy, width, height}; }
};

}  // namespace pelverine::display
