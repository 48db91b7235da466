// The baker computes the kit's displacements itself instead of letting
// librsvg run them; every material that displaces must still look as its
// filter draws it, on a shape placed plainly and on one placed as a prop is
// (moved, scaled, faded), and a turned shape keeps the filter as written.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "pack/core/raster.h"
#include "platform/render/image_difference.h"

namespace pelverine::pack {
namespace {

constexpr int kSwatchWidth = 360, kSwatchHeight = 240;  // 1.5 pixels per unit, as the stage
// A lifted picture passes through 8-bit PNG and librsvg's resampling; the
// computed displacement rounds as librsvg's does, so only a rare pixel may
// land one step apart.
constexpr double kMaxMeanDifference = 0.05;
// A filter that drew nothing would leave the swatch as flat as its backdrop.
constexpr double kMinMaterialContrast = 2.0;

// The part of `image` in a pixel rectangle, to compare one shape's pixels.
render::Image crop(const render::Image& image, int left, int top, int width, int height) {
  render::Image out{width, height, {}};
  for (int y = top; y < top + height; ++y) {
    const auto start = image.pixels.begin() + std::ptrdiff_t{y * image.width + left} * 4;
    out.pixels.insert(out.pixels.end(), start, start + std::ptrdiff_t{width} * 4);
  }
  return out;
}

std::string swatch(const std::string& definitions, const std::string& material) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 160\"><defs>" + definitions +
         "</defs><rect width=\"240\" height=\"160\" fill=\"#202830\"/>" +
         "<ellipse cx=\"60\" cy=\"50\" rx=\"45\" ry=\"30\" fill=\"#6a7a50\" filter=\"url(#" +
         material + ")\"/>" +
         "<g transform=\"translate(150 90) scale(.6 .75)\" opacity=\".8\"><path "
         "d=\"M-60-40H70L40 60H-80Z\" fill=\"#8a6a4a\" filter=\"url(#" +
         material + ")\"/></g>" +
         "<g transform=\"translate(60 125) rotate(25)\"><rect x=\"-40\" y=\"-15\" width=\"80\" "
         "height=\"30\" fill=\"#a09080\" filter=\"url(#" +
         material + ")\"/></g></svg>";
}

TEST(MaterialSwatches, ComputedDisplacementsMatchEachMaterialsOwnFilter) {
  pugi::xml_document kit;
  ASSERT_TRUE(kit.load_file(PELVERINE_KIT_MATERIALS));
  std::ostringstream defs;
  kit.document_element().child("defs").print(defs, "", pugi::format_raw);
  std::vector<std::string> displacing;
  for (pugi::xpath_node f : kit.select_nodes("//filter[feDisplacementMap]"))
    displacing.emplace_back(f.node().attribute("id").value());
  ASSERT_FALSE(displacing.empty()) << "the kit has no displacing material to check";

  // Its children only: the <defs> element itself would nest.
  std::string definitions = defs.str();
  definitions = definitions.substr(definitions.find('>') + 1);
  definitions = definitions.substr(0, definitions.rfind("</defs>"));
  const std::string flat =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 160\">"
      "<rect width=\"240\" height=\"160\" fill=\"#202830\"/></svg>";
  const render::Image backdrop = rasteriseDirect(flat, kSwatchWidth, kSwatchHeight);
  for (const std::string& material : displacing) {
    const std::string svg = swatch(definitions, material);
    const render::Image direct = rasteriseDirect(svg, kSwatchWidth, kSwatchHeight);
    const render::Image baked = rasterise(svg, kSwatchWidth, kSwatchHeight, 2);
    const auto drift = render::meanDifference(direct, baked);
    ASSERT_TRUE(drift) << material;
    EXPECT_LT(*drift, kMaxMeanDifference) << material;
    // The prop-like shape alone, where a wrong scale or a doubled fade shows.
    EXPECT_LT(
        *render::meanDifference(crop(direct, 150, 85, 145, 125), crop(baked, 150, 85, 145, 125)),
        4 * kMaxMeanDifference)
        << material;
    EXPECT_GT(*render::meanDifference(direct, backdrop), kMinMaterialContrast) << material;
  }
}

}  // namespace
}  // namespace pelverine::pack
