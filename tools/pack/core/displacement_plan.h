#pragma once
// Splits a filter at its feDisplacementMap primitives so the baker can
// compute them itself (see displacement.h): the filter is cut before each
// one to read its two inputs, and the primitive is then swapped for an
// feImage of the computed result, which librsvg composes the rest with.

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

#include "pack/core/displacement.h"

namespace pelverine::pack {

// A rectangle in the filtered element's user space.
struct UserRect {
  double x = 0, y = 0, w = 0, h = 0;
};

class DisplacementPlan {
 public:
  // A plan for `filter`, or nullopt when it has no displacement or one the
  // baker cannot reproduce exactly: colours interpolated in linearRGB,
  // units of the bounding box, or a primitive with its own subregion.
  static std::optional<DisplacementPlan> of(pugi::xml_node filter);

  std::size_t steps() const { return steps_.size(); }

  // Step `step`'s primitive, scale in user units, channels.
  DisplacementParams params(std::size_t step, double pixelsPerUnitX, double pixelsPerUnitY) const;

  // A filter with id `id` that outputs the picture step `step` moves
  // (`map` false) or its map (`map` true); earlier steps must be resolved.
  std::string probe(const std::string& id, std::size_t step, bool map) const;

  // Puts the computed result of step `step` in place, with the map it read
  // for later primitives that read it too: PNGs (base64) that cover `area`
  // of the element's user space. Primitives that nothing reads any more
  // are left out of the probes and the finished filter.
  void resolve(std::size_t step, const std::string& base64Png, const std::string& mapBase64Png,
               const UserRect& area);

  // The whole filter with every step resolved, under id `id`.
  std::string finished(const std::string& id) const;

 private:
  DisplacementPlan() = default;
  // The first `count` primitives that `output` needs, then `tail`.
  std::string markup(const std::string& id, std::size_t count, const std::string& output,
                     const std::string& tail) const;

  pugi::xml_document filter_;       // a copy whose primitives all name their inputs and results
  std::vector<std::size_t> steps_;  // the displacement primitives' positions
};

}  // namespace pelverine::pack
