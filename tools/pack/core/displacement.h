#pragma once
// Moves a picture's pixels by a displacement map, as an SVG
// feDisplacementMap does, in output pixels. librsvg draws that primitive
// one pixel at a time through cairo, which made the kit's chipped, torn and
// fuzzy materials cost seconds per shape; the baker computes it here and
// hands librsvg the result as a picture.

#include "platform/render/image.h"

namespace pelverine::pack {

// Which channel of the map moves pixels along an axis.
enum class MapChannel { red, green, blue, alpha };

struct DisplacementParams {
  MapChannel xChannel = MapChannel::alpha, yChannel = MapChannel::alpha;
  double scaleX = 0, scaleY = 0;  // the primitive's scale, in output pixels per axis
};

// `source` and `map` are premultiplied RGBA of the same size. Each output
// pixel shows `source` at its own place moved by scale * (value - 0.5),
// sampled between pixels; places outside the picture are transparent.
render::Image displace(const render::Image& source, const render::Image& map,
                       const DisplacementParams& params);

}  // namespace pelverine::pack
