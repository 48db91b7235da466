/*
 * Builds the SVG text of a made-up scene by appending elements to one string. Wall, floor,
 * furniture, props and sprites go in from back to front, since SVG paints later shapes over
 * earlier ones; the light and a clip follow. One SeededRandom, started from the seed, supplies the
 * positions, colours and choices, so adding or removing a draw changes what comes after it.
 */
#include "pack/core/synthetic_scene.h"

#include <fmt/format.h>

#include <algorithm>

#include "pack/core/random.h"

namespace pelverine::pack {

namespace {

// Where props and sprites stand: the floor between the wall and the frame's foot.
constexpr double kFloorTop = 640;
constexpr double kFloorBottom = 980;
// Sprites keep to the middle so their art stays inside the frame.
constexpr double kSpriteLeft = 260;
constexpr double kSpriteRight = 1660;
// Every sprite gets this tap box (scene pixels), larger than the minimum.
constexpr double kSpriteHit = 160;

// Used as filter ids, as in url(#wood). The scene text defines no filters itself, so they must be
// supplied before it is drawn.
const char* const kMaterials[] = {"stone", "wood", "metal", "cloth", "weathered-stone", "iron"};

template <typename T, std::size_t N>
const T& pick(SeededRandom& random, const T (&items)[N]) {
  // Needs unit() to stay below 1: with six items 0.99 gives index 5, while 1 would give 6, past
  // the end.
  return items[static_cast<std::size_t>(random.unit() * N)];
}

// The list must not be empty; syntheticScene checks props before it calls this.
const std::string& pick(SeededRandom& random, const std::vector<std::string>& items) {
  return items[static_cast<std::size_t>(random.unit() * static_cast<double>(items.size()))];
}

std::string tone(SeededRandom& random) {
  return fmt::format("#{:02x}{:02x}{:02x}", static_cast<int>(random.range(70, 150)),
                     static_cast<int>(random.range(60, 130)),
                     static_cast<int>(random.range(50, 110)));
}

}  // namespace

const std::vector<std::string>& syntheticSceneProps() {
  static const std::vector<std::string> names = {
      "book",   "candle",     "cauldron",         "clay-pot",        "gravestone-round",
      "key",    "lantern",    "potion-round",     "potion-tall",     "skull",
      "shovel", "wooden-box", "gravestone-cross", "parchment-packet"};
  return names;
}

std::string syntheticScene(std::uint64_t seed, const std::vector<std::string>& props) {
  SeededRandom random(seed);
  std::string body;
  body += fmt::format(
      "<kit:gen type=\"masonry\" x=\"0\" y=\"0\" width=\"1920\" height=\"{:.0f}\" seed=\"{}\" "
      "fill=\"{}\"/>\n",
      kFloorTop, seed, tone(random));
  // The floor starts where the wall ends and fills the remaining 1080 - 640 = 440 pixels, with a
  // seed that differs from the wall's.
  body += fmt::format(
      "<kit:gen type=\"flagstones\" x=\"0\" y=\"{:.0f}\" width=\"1920\" height=\"{:.0f}\" "
      "seed=\"{}\" fill=\"{}\"/>\n",
      kFloorTop, 1080 - kFloorTop, seed + 1, tone(random));
  // Furniture of plain material shapes: shelves, a table top, a chest.
  const int furniture = 3 + static_cast<int>(random.range(0, 4));
  for (int i = 0; i < furniture; ++i) {
    body += fmt::format(
        "<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"{}\" "
        "filter=\"url(#{})\"/>\n",
        random.range(0, 1500), random.range(150, 700), random.range(160, 420),
        random.range(40, 200), tone(random), pick(random, kMaterials));
  }
  // Without props nothing is drawn from random here, so the same seed gives other sprites than it
  // does with props.
  if (!props.empty()) {
    const int placed = 4 + static_cast<int>(random.range(0, 5));
    for (int i = 0; i < placed; ++i) {
      body += fmt::format(
          "<kit:prop name=\"{}\" x=\"{:.0f}\" y=\"{:.0f}\" scale=\"{:.2f}\" "
          "shadow=\"120\"/>\n",
          pick(random, props), random.range(100, 1820), random.range(kFloorTop, kFloorBottom),
          random.range(0.6, 1.0));
    }
  }
  const int sprites = 4 + static_cast<int>(random.range(0, 5));
  for (int i = 0; i < sprites; ++i) {
    const double x = random.range(kSpriteLeft, kSpriteRight);
    const double y = random.range(kFloorTop, kFloorBottom);
    // x is the middle of the sprite and y its foot, so the tap box is centred on x and ends at y:
    // 1000 and 800 give "920 640 160 160".
    const std::string hit = fmt::format("{:.0f} {:.0f} {:.0f} {:.0f}", x - kSpriteHit / 2,
                                        y - kSpriteHit, kSpriteHit, kSpriteHit);
    const std::string material = pick(random, kMaterials);
    const std::string colour = tone(random);
    const std::string prop =
        props.empty()
            ? std::string{}
            : fmt::format("<kit:prop name=\"{}\" x=\"{:.0f}\" y=\"{:.0f}\" scale=\".6\"/>",
                          pick(random, props), x, y - 20);
    // Both states end at y and share a left edge, so the sprite grows upwards when it opens. For y
    // = 800 the shut box spans 710 to 800 and the open one 670 to 800, with a stroke across it at
    // 710. The prop, if there is one, belongs to the shut state alone.
    body += fmt::format(
        "<g id=\"thing{0}\" kit:sprite=\"thing{0}\" kit:hit=\"{1}\">"
        "<g kit:state=\"shut\"><rect x=\"{2:.0f}\" y=\"{3:.0f}\" width=\"120\" height=\"90\" "
        "fill=\"{4}\" filter=\"url(#{5})\"/>{6}</g>"
        "<g kit:state=\"open\"><rect x=\"{2:.0f}\" y=\"{7:.0f}\" width=\"120\" height=\"130\" "
        "fill=\"{4}\" filter=\"url(#{5})\"/><path d=\"M{2:.0f} {3:.0f}h120\" stroke=\"#222\" "
        "stroke-width=\"4\"/></g></g>\n",
        i, hit, x - 60, y - 90, colour, material, prop, y - 130);
  }
  body += fmt::format(
      "<kit:light ambient=\"#3a4660\" vignette=\"0.5\">"
      "<kit:pool cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"600\" color=\"#ffb060\" strength=\"0.9\"/>"
      "<kit:pool cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"400\" color=\"#a0b0ff\" strength=\"0.5\"/>"
      "<kit:glow cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"80\" color=\"#ffd080\" strength=\"0.6\"/>"
      "</kit:light>\n",
      random.range(300, 1600), random.range(300, 700), random.range(300, 1600),
      random.range(200, 600), random.range(300, 1600), random.range(300, 700));
  // At least four sprites are written, so the target thing0 exists. It turns to -8 by step 6 and
  // is back at 0 on step 12, the last, where it is shown open.
  body +=
      "<kit:clip name=\"wobble\" steps=\"12\">"
      "<kit:key target=\"thing0\" step=\"1\" rotate=\"0\"/>"
      "<kit:key target=\"thing0\" step=\"6\" rotate=\"-8\" tween=\"true\"/>"
      "<kit:key target=\"thing0\" step=\"12\" rotate=\"0\" state=\"open\" tween=\"true\"/>"
      "</kit:clip>\n";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kit=\"urn:pelverine:kit\" viewBox=\"0 "
         "0 1920 1080\" width=\"1920\" height=\"1080\">\n" +
         body + "</svg>\n";
}

}  // namespace pelverine::pack
