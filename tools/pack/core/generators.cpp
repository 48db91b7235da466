/*
 * Draws surfaces as SVG text from a few attributes and a seed. generateSurface looks the type up
 * in the registry and runs its generator, which reads and checks its attributes, draws shapes into
 * a Group's body, and leaves the wrapping <g> to Group::markup. Each generator makes its own
 * SeededRandom, so surfaces do not disturb each other. Within one surface the draws form a single
 * sequence: adding, dropping or moving one changes everything drawn after it and so the look of
 * existing scenes.
 */
#include "pack/core/generators.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "pack/core/random.h"

namespace pelverine::pack {

GeneratorInput::GeneratorInput(std::map<std::string, std::string> attributes, std::string idPrefix)
    : attributes_(std::move(attributes)), idPrefix_(std::move(idPrefix)) {}

double GeneratorInput::number(const std::string& name, double fallback) const {
  auto it = attributes_.find(name);
  if (it == attributes_.end()) return fallback;
  const std::string& s = it->second;
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number must fill the whole text: "12px" stops at the p and is refused, as are infinities
  // and NaN, which would otherwise reach the coordinates.
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) {
    throw GeneratorError(name, fmt::format("'{}' is not a number", s));
  }
  return value;
}

std::string GeneratorInput::text(const std::string& name, const std::string& fallback) const {
  auto it = attributes_.find(name);
  return it == attributes_.end() ? fallback : it->second;
}

Colour GeneratorInput::colour(const std::string& name, const Colour& fallback) const {
  auto it = attributes_.find(name);
  if (it == attributes_.end()) return fallback;
  auto parsed = parseColour(it->second);
  if (!parsed)
    throw GeneratorError(name, fmt::format("'{}' is not a colour like #a07040", it->second));
  return *parsed;
}

namespace {

constexpr double kPi = std::numbers::pi;
// Generated shapes are capped so a typo ("course=0.5") cannot make a scene
// of millions of paths.
constexpr int kMaxPieces = 20000;

struct Box {
  double x, y, w, h;
};

Box readBox(const GeneratorInput& in) {
  // Presence is checked first, so the zero fallbacks below are never used and a forgotten x is an
  // error, not a box at the origin. x and y may be negative.
  for (const char* name : {"x", "y", "width", "height"}) {
    if (!in.has(name)) throw GeneratorError(name, fmt::format("missing '{}'", name));
  }
  Box box{in.number("x", 0), in.number("y", 0), in.number("width", 0), in.number("height", 0)};
  if (box.w <= 0) throw GeneratorError("width", "must be above 0");
  if (box.h <= 0) throw GeneratorError("height", "must be above 0");
  return box;
}

double positive(const GeneratorInput& in, const std::string& name, double fallback,
                double minimum) {
  double value = in.number(name, fallback);
  // The fallback is checked too: grass passes the box height as the default blade, so a box 1 high
  // without a blade attribute fails here under the name "blade".
  if (value < minimum) throw GeneratorError(name, fmt::format("must be at least {}", minimum));
  return value;
}

std::uint64_t readSeed(const GeneratorInput& in) {
  double seed = in.number("seed", 1);
  // Fractions are refused because the cast would drop them, and 1.2 and 1.7 would silently give
  // the same picture.
  if (seed < 0 || seed != std::floor(seed))
    throw GeneratorError("seed", "must be a whole number 0 or above");
  return static_cast<std::uint64_t>(seed);
}

// The group every generator emits: material filter, pass-through attributes.
struct Group {
  // The id of the filter for the whole group; empty means no filter attribute is written and no
  // material is reported.
  std::string material;
  std::string body;

  std::string markup(const GeneratorInput& in) const {
    std::string open = "<g";
    if (in.has("id")) open += fmt::format(" id=\"{}\"", in.text("id", ""));
    if (in.has("transform")) open += fmt::format(" transform=\"{}\"", in.text("transform", ""));
    if (in.has("opacity")) open += fmt::format(" opacity=\"{}\"", in.text("opacity", ""));
    if (!material.empty()) open += fmt::format(" filter=\"url(#{})\"", material);
    return open + ">" + body + "</g>";
  }
};

std::string chooseMaterial(const GeneratorInput& in, const std::string& fallback) {
  std::string m = in.text("material", fallback);
  // "none" lets a scene switch off a generator's default material, since leaving the attribute out
  // selects that default.
  return m == "none" ? std::string{} : m;
}

void countPieces(int& pieces) {
  // Counts before testing, so piece 20000 is still drawn and the next one throws. Callers count
  // before they append the shape, which stops a runaway input early.
  if (++pieces > kMaxPieces) {
    throw GeneratorError(
        "type", fmt::format("would draw more than {} shapes; use larger pieces", kMaxPieces));
  }
}

// Courses of blocks with chipped corners over a dark mortar bed.
Group masonry(const GeneratorInput& in) {
  const Box box = readBox(in);
  SeededRandom rnd(readSeed(in));
  const Colour base = in.colour("fill", {0.43, 0.42, 0.39});
  const double course = positive(in, "course", 64, 8);
  const double block = positive(in, "block", 150, 8);
  const double mortar = positive(in, "mortar", 6, 0);
  Group g{chooseMaterial(in, "stone"), {}};
  g.body += fmt::format(
      "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>", box.x,
      box.y, box.w, box.h, base.scaled(0.42).hex());
  int pieces = 0;
  double y = box.y;
  for (int row = 0; y < box.y + box.h; ++row) {
    // The last course is cut to the height that is left, so the wall ends at the box's bottom
    // edge. A course of 64 is otherwise about 56 to 72 high.
    const double rowHeight = std::min(course * rnd.range(0.88, 1.12), box.y + box.h - y);
    // Each course starts a random part of a block left of the box, 15 to 135 for a block of 150,
    // so that upright joints do not line up from course to course.
    double x = box.x - block * rnd.range(0.1, 0.9);
    while (x < box.x + box.w) {
      const double len = block * rnd.range(0.6, 1.4);
      // Blocks are first cut to the box, then lose half the mortar on each side. Two neighbours
      // thus leave one full mortar width between them, and the bed drawn above shows through as
      // the joint.
      const double x0 = std::max(x, box.x) + mortar / 2,
                   x1 = std::min(x + len, box.x + box.w) - mortar / 2;
      const double y0 = y + mortar / 2, y1 = y + rowHeight - mortar / 2;
      // Slivers left by cutting at the edges are skipped and the bed shows there instead. The test
      // also rejects blocks whose sides would cross once the mortar is taken off.
      if (x1 - x0 > mortar && y1 - y0 > mortar) {
        countPieces(pieces);
        // Chips scale with the shorter side: a block 100 by 50 loses up to 6 at a corner.
        const double chip = std::min(x1 - x0, y1 - y0) * 0.12;
        const Colour tone =
            base.scaled(rnd.range(0.82, 1.16)).mixed({0.35, 0.4, 0.3}, rnd.chance(0.12) ? 0.25 : 0);
        // Six points clockwise from the top left, the last halfway up the left side. Every random
        // offset points into the block, so chipping widens a joint but never closes it.
        g.body += fmt::format(
            "<path d=\"M{:.1f} {:.1f}L{:.1f} {:.1f}L{:.1f} {:.1f}L{:.1f} {:.1f}L{:.1f} "
            "{:.1f}L{:.1f} "
            "{:.1f}Z\" fill=\"{}\"/>",
            x0 + rnd.range(0, chip), y0, x1 - rnd.range(0, chip), y0 + rnd.range(0, chip / 2), x1,
            y1 - rnd.range(0, chip), x1 - rnd.range(0, chip), y1, x0, y1 - rnd.range(0, chip / 2),
            x0 + rnd.range(0, chip / 2), (y0 + y1) / 2, tone.hex());
      }
      x += len;
    }
    y += rowHeight;
    (void)row;
  }
  return g;
}

// Boards with butt joints, grain streaks and nail heads.
Group planks(const GeneratorInput& in) {
  const Box box = readBox(in);
  SeededRandom rnd(readSeed(in));
  const Colour base = in.colour("fill", {0.45, 0.3, 0.18});
  const double plank = positive(in, "plank", 90, 8);
  const std::string dir = in.text("dir", "h");
  if (dir != "h" && dir != "v") throw GeneratorError("dir", "must be h or v");
  // True when the boards run left to right. It also picks the default material, so that the filter
  // matches the direction of the boards.
  const bool across = dir == "h";
  Group g{chooseMaterial(in, across ? "wood" : "wood-v"), {}};
  // Work in (along, across) coordinates and map to x/y at output.
  const double alongLen = across ? box.w : box.h, acrossLen = across ? box.h : box.w;
  const double a0 = across ? box.x : box.y, c0 = across ? box.y : box.x;
  auto pt = [&](double a, double c) {
    return across ? fmt::format("{:.1f} {:.1f}", a, c) : fmt::format("{:.1f} {:.1f}", c, a);
  };
  g.body += fmt::format(
      "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>", box.x,
      box.y, box.w, box.h, base.scaled(0.35).hex());
  int pieces = 0;
  // Taken off the far side and far end of each board, not split over both sides as the mortar is,
  // so the first board lies flush with the box's edge.
  const double seam = 3;
  // The planks are laid by adding up their widths; counting them and
  // multiplying would round differently and move the planks of every baked
  // scene.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): the sum is what places the planks
  for (double c = c0; c < c0 + acrossLen; c += plank) {
    const double cEnd = std::min(c + plank, c0 + acrossLen) - seam;
    // Starting up to half the box's length early staggers the butt joints. A short first board can
    // then lie wholly outside the box: its end comes before its start, and the size test below
    // skips it.
    double a = a0 - alongLen * rnd.range(0, 0.5);
    while (a < a0 + alongLen) {
      const double len = alongLen * rnd.range(0.45, 0.9);
      const double s = std::max(a, a0), e = std::min(a + len, a0 + alongLen) - seam;
      if (e - s > seam && cEnd - c > seam) {
        countPieces(pieces);
        const Colour tone = base.scaled(rnd.range(0.84, 1.14));
        g.body += fmt::format("<path d=\"M{}L{}L{}L{}Z\" fill=\"{}\"/>", pt(s, c), pt(e, c),
                              pt(e, cEnd), pt(s, cEnd), tone.hex());
        // The cast drops the fraction, so a draw of 2.9 adds 2 and gives 4 streaks.
        const int streaks = 2 + static_cast<int>(rnd.range(0, 3));
        for (int i = 0; i < streaks; ++i) {
          const double cc = rnd.range(c + 4, cEnd - 4);
          const double wave = rnd.jitter(plank * 0.08);
          // The streak stops 6 short of both ends and bends through a control point at the board's
          // middle, so the grain does not run across a joint.
          g.body += fmt::format(
              "<path d=\"M{}Q{} {}\" fill=\"none\" stroke=\"{}\" stroke-width=\"{:.1f}\" "
              "opacity=\".45\"/>",
              pt(s + 6, cc), pt((s + e) / 2, cc + wave), pt(e - 6, cc - wave / 2),
              tone.scaled(0.7).hex(), rnd.range(1, 2.5));
        }
        for (double na : {s + 14, e - 14}) {
          // Boards under 60 get no nails, as the two pairs, each 14 from an end, would sit too
          // close. The test does not depend on the nail, so leaving the loop at the first one
          // skips them all.
          if (e - s < 60) break;
          for (double nc : {c + (cEnd - c) * 0.25, c + (cEnd - c) * 0.75}) {
            // The circle needs its coordinates as separate attributes, so the swap that pt makes
            // for paths is repeated here.
            const double nx = across ? na : nc, ny = across ? nc : na;
            g.body += fmt::format(
                "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.2\" fill=\"#2a2420\"/>", nx, ny);
          }
        }
      }
      a += len;
    }
  }
  return g;
}

// Slabs on a floor seen in perspective toward one vanishing point.
Group flagstones(const GeneratorInput& in) {
  const Box box = readBox(in);
  SeededRandom rnd(readSeed(in));
  const Colour base = in.colour("fill", {0.36, 0.35, 0.32});
  // Fractions are dropped, so 6.8 rows draw as 6. The minimum of 1 keeps the divisions by rows and
  // cols below from dividing by zero.
  const int rows = static_cast<int>(positive(in, "rows", 6, 1));
  const int cols = static_cast<int>(positive(in, "cols", 9, 1));
  double vx = 960, vy = 300;
  if (in.has("vanish")) {
    const std::string v = in.text("vanish", "");
    if (std::sscanf(v.c_str(), "%lf %lf", &vx, &vy) != 2)
      throw GeneratorError("vanish", "must be two numbers 'X Y'");
  }
  // This keeps box.y - vy above 0 for the division that gives k. The default point is held to it
  // too: a floor at y 200 must name its own vanishing point, because the default lies at 300.
  if (vy >= box.y)
    throw GeneratorError("vanish", "the vanishing point must lie above the floor's box");
  Group g{chooseMaterial(in, "stone"), {}};
  // The prefix keeps two floors in one scene from sharing a clip path id, which could cut one
  // floor to the other's box.
  const std::string clip = in.idPrefix() + "clip";
  g.body += fmt::format(
      "<clipPath id=\"{}\"><rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
      "height=\"{:.1f}\"/></clipPath>",
      clip, box.x, box.y, box.w, box.h);
  // The slabs are laid wider than the box on purpose, so they need this clip; the group is closed
  // after the last row.
  g.body += fmt::format("<g clip-path=\"url(#{})\">", clip);
  g.body += fmt::format(
      "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>", box.x,
      box.y, box.w, box.h, base.scaled(0.4).hex());
  const double bottom = box.y + box.h;
  // Equal steps on the floor shrink toward the horizon: y = vy + (bottom - vy) / (1 + k d).
  const double k = (bottom - vy) / (box.y - vy) - 1;
  auto rowY = [&](double d) { return vy + (bottom - vy) / (1 + k * d); };
  // Columns fan out from the vanishing point; cover the box's bottom edge with margin.
  const double spread = std::max(vx - box.x, box.x + box.w - vx) * 1.15;
  const double colWidth = 2 * spread / cols;
  auto colX = [&](double bottomX, double y) {
    // Moves a point on the bottom edge along its line to the vanishing point. With vx 960, vy 300
    // and bottom 900, a column edge at 1160 is at 1060 when y is 600.
    return vx + (bottomX - vx) * (y - vy) / (bottom - vy);
  };
  const double gap = 0.012;
  int pieces = 0;
  for (int r = 0; r < rows; ++r) {
    const double d0 = static_cast<double>(r) / rows, d1 = static_cast<double>(r + 1) / rows;
    // The gap is taken off in depth, before projection, so the joints between rows narrow toward
    // the horizon like the slabs do.
    const double y0 = rowY(d0 + gap / 2), y1 = rowY(d1 - gap / 2);
    // Odd rows move half a slab sideways, which breaks the joints as in laid stone.
    const double shift = (r % 2) * colWidth / 2;
    // One extra column on each side fills the space the shift opens on the left. Slabs hidden by
    // the clip still count: 6 rows of 9 columns use 66 pieces.
    for (int c = -1; c <= cols; ++c) {
      countPieces(pieces);
      // A slab covers 94 percent of its column with 3 percent free on each side, before the
      // corners are jittered.
      const double b0 = vx - spread + c * colWidth + shift + colWidth * 0.03;
      const double b1 = b0 + colWidth * 0.94;
      const double j = colWidth * 0.02;
      const Colour tone = base.scaled(rnd.range(0.8, 1.15));
      g.body += fmt::format(
          "<path d=\"M{:.1f} {:.1f}L{:.1f} {:.1f}L{:.1f} {:.1f}L{:.1f} {:.1f}Z\" fill=\"{}\"/>",
          colX(b0 + rnd.jitter(j), y0), y0, colX(b1 + rnd.jitter(j), y0), y0,
          colX(b1 + rnd.jitter(j), y1), y1, colX(b0 + rnd.jitter(j), y1), y1, tone.hex());
    }
  }
  g.body += "</g>";
  return g;
}

// One pointed leaf from its stem (x, y), length len, direction angle.
std::string leaf(double x, double y, double len, double angle, const Colour& tone) {
  // Points are given along the leaf (a) and across it (c), then turned by the angle and moved to
  // the stem.
  const double ca = std::cos(angle), sa = std::sin(angle);
  const double w = len * 0.32;
  auto px = [&](double a, double c) { return x + a * ca - c * sa; };
  auto py = [&](double a, double c) { return y + a * sa + c * ca; };
  // Two curves, stem to tip and back, make the outline. A quadratic curve reaches half of its
  // control point's offset, so a leaf 40 long has control points 12.8 out but is about 12.8 wide
  // in all.
  return fmt::format(
      "<path d=\"M{:.1f} {:.1f}Q{:.1f} {:.1f} {:.1f} {:.1f}Q{:.1f} {:.1f} {:.1f} {:.1f}Z\" "
      "fill=\"{}\"/>",
      x, y, px(len * 0.45, -w), py(len * 0.45, -w), px(len, 0), py(len, 0), px(len * 0.45, w),
      py(len * 0.45, w), x, y, tone.hex());
}

double readDensity(const GeneratorInput& in) {
  const double density = in.number("density", 0.6);
  if (density < 0 || density > 1) throw GeneratorError("density", "must be between 0 and 1");
  return density;
}

// Clumps of leaves, darker ones behind lighter ones.
Group foliage(const GeneratorInput& in) {
  const Box box = readBox(in);
  SeededRandom rnd(readSeed(in));
  const Colour base = in.colour("fill", {0.22, 0.33, 0.16});
  const double density = readDensity(in);
  const double len = positive(in, "leaf", 40, 4);
  Group g{chooseMaterial(in, "none"), {}};
  // The count per layer follows the box's area: 600 by 200 with leaves of 40 and density 0.6 gives
  // 5, so 15 clumps over the three layers. Even density 0 keeps one clump per layer.
  const int clumps = std::max(1, static_cast<int>(density * box.w * box.h / (len * len * 9)));
  int pieces = 0;
  for (int layer = 0; layer < 3; ++layer) {
    // Shades run 0.6, 0.82 and 1.04. SVG paints in document order, so the layers must go from dark
    // to light for the light leaves to end up in front.
    const double shade = 0.6 + 0.22 * layer;
    for (int c = 0; c < clumps; ++c) {
      const double cx = rnd.range(box.x + len, box.x + box.w - len);
      const double cy = rnd.range(box.y + len, box.y + box.h - len * 0.5);
      const int leaves = 5 + static_cast<int>(rnd.range(0, 5));
      for (int l = 0; l < leaves; ++l) {
        countPieces(pieces);
        g.body +=
            leaf(cx + rnd.jitter(len * 0.5), cy + rnd.jitter(len * 0.4), len * rnd.range(0.7, 1.2),
                 rnd.range(0, 2 * kPi), base.scaled(shade * rnd.range(0.88, 1.12)));
      }
    }
  }
  return g;
}

// Tufts of blades rising from the bottom edge.
Group grass(const GeneratorInput& in) {
  const Box box = readBox(in);
  SeededRandom rnd(readSeed(in));
  const Colour base = in.colour("fill", {0.3, 0.38, 0.18});
  const double density = readDensity(in);
  const double blade = positive(in, "blade", box.h, 2);
  Group g{chooseMaterial(in, "none"), {}};
  // Full density means one blade for every 4 units of width; 400 wide at 0.6 gives 60. Density 0
  // gives none and the group stays empty.
  const int blades = static_cast<int>(density * box.w / 4);
  const double bottom = box.y + box.h;
  int pieces = 0;
  for (int i = 0; i < blades; ++i) {
    countPieces(pieces);
    const double x = rnd.range(box.x, box.x + box.w);
    const double h = blade * rnd.range(0.35, 1.0);
    const double lean = rnd.jitter(h * 0.45);
    // Half the width at the foot, as the blade spans x - w to x + w.
    const double w = rnd.range(2.5, 5.5);
    g.body += fmt::format(
        "<path d=\"M{:.1f} {:.1f}Q{:.1f} {:.1f} {:.1f} {:.1f}Q{:.1f} {:.1f} {:.1f} {:.1f}Z\" "
        "fill=\"{}\"/>",
        x - w, bottom, x + lean * 0.3, bottom - h * 0.6, x + lean, bottom - h,
        x + lean * 0.3 + w * 0.5, bottom - h * 0.6, x + w, bottom,
        base.scaled(rnd.range(0.7, 1.25)).hex());
  }
  return g;
}

// A tapered, wandering root from (x, y) downward; may fork once.
void root(SeededRandom& rnd, std::string& body, double x, double y, double length, double width,
          const Colour& tone, int depth, int& pieces) {
  // The counter is shared by all roots and their forks, so the cap holds for the whole surface.
  countPieces(pieces);
  constexpr int kSegments = 8;
  std::vector<std::pair<double, double>> spine;
  // A quarter turn points down, because y grows downward in SVG.
  double angle = kPi / 2 + rnd.jitter(0.4);
  for (int i = 0; i <= kSegments; ++i) {
    spine.emplace_back(x, y);
    angle += rnd.jitter(0.35);
    // Holding the angle between 36 and 144 degrees keeps its sine positive, so a root may wander
    // sideways but each point lies below the one before.
    angle = std::clamp(angle, kPi * 0.2, kPi * 0.8);
    x += std::cos(angle) * length / kSegments;
    y += std::sin(angle) * length / kSegments;
  }
  std::string left, right;
  for (int i = 0; i <= kSegments; ++i) {
    // Dividing by one more than the segment count keeps the tip from shrinking to nothing: a root
    // 18 wide at the top still ends 2 wide.
    const double half = width * (1.0 - static_cast<double>(i) / (kSegments + 1)) / 2;
    left += fmt::format("{}{:.1f} {:.1f}", i == 0 ? "M" : "L",
                        spine[static_cast<std::size_t>(i)].first - half,
                        spine[static_cast<std::size_t>(i)].second);
  }
  // Walks back up the other side, so both edges join into one closed outline.
  for (int i = kSegments; i >= 0; --i) {
    const double half = width * (1.0 - static_cast<double>(i) / (kSegments + 1)) / 2;
    right += fmt::format("L{:.1f} {:.1f}", spine[static_cast<std::size_t>(i)].first + half,
                         spine[static_cast<std::size_t>(i)].second);
  }
  body += fmt::format("<path d=\"{}{}Z\" fill=\"{}\"/>", left, right, tone.hex());
  // Each call forks at most once and depth stops at 2, so one root draws three paths at the most.
  if (depth < 2 && rnd.chance(0.7)) {
    // Picks one of spine points 2 to 5, which keeps the fork away from both the thick top and the
    // tip.
    const auto& from = spine[static_cast<std::size_t>(2 + rnd.next() % 4)];
    root(rnd, body, from.first, from.second, length * 0.5, width * 0.5, tone.scaled(0.9), depth + 1,
         pieces);
  }
}

Group roots(const GeneratorInput& in) {
  const Box box = readBox(in);
  SeededRandom rnd(readSeed(in));
  const Colour base = in.colour("fill", {0.32, 0.24, 0.16});
  const int count = static_cast<int>(positive(in, "count", 5, 1));
  Group g{chooseMaterial(in, "wood-v"), {}};
  int pieces = 0;
  for (int i = 0; i < count; ++i) {
    // Each root gets an equal slot and is jittered around its middle, which spreads them better
    // than free random positions. For 5 roots over 1000 the middles are 100, 300, 500, 700 and
    // 900.
    const double x = box.x + box.w * (i + 0.5 + rnd.jitter(0.35)) / count;
    root(rnd, g.body, x, box.y, box.h * rnd.range(0.5, 1.0), rnd.range(10, 22),
         base.scaled(rnd.range(0.85, 1.1)), 0, pieces);
  }
  return g;
}

// Spokes from a corner with sagging threads between them.
Group cobweb(const GeneratorInput& in) {
  const Box box = readBox(in);
  SeededRandom rnd(readSeed(in));
  const Colour base = in.colour("fill", {0.85, 0.85, 0.82});
  const std::string corner = in.text("corner", "tl");
  if (corner != "tl" && corner != "tr" && corner != "bl" && corner != "br") {
    throw GeneratorError("corner", "must be tl, tr, bl or br");
  }
  const bool right = corner[1] == 'r', low = corner[0] == 'b';
  const double ox = right ? box.x + box.w : box.x, oy = low ? box.y + box.h : box.y;
  // The web is worked out as if from the top left corner; these signs mirror it so that it grows
  // into the box from any corner.
  const double sx = right ? -1 : 1, sy = low ? -1 : 1;
  constexpr int kSpokes = 7;
  constexpr int kRings = 6;
  Group g{chooseMaterial(in, "none"), {}};
  std::vector<double> angles;
  angles.reserve(kSpokes);
  // The quarter turn is cut into seven equal slices with one spoke inside each. The angles
  // therefore come out in rising order, as the threads between neighbours below require.
  for (int s = 0; s < kSpokes; ++s)
    angles.push_back((kPi / 2) * (s + rnd.range(0.1, 0.9)) / kSpokes);
  std::string d;
  const double reach = std::hypot(box.w, box.h) * 0.75;
  auto at = [&](double a, double r) {
    // Each axis is clamped on its own, so spokes and threads that would leave the box end on its
    // edge. A 300 by 400 box has a reach of 375, past its width.
    double x = std::clamp(r * std::cos(a), 0.0, box.w), y = std::clamp(r * std::sin(a), 0.0, box.h);
    return std::pair{ox + sx * x, oy + sy * y};
  };
  for (double a : angles) {
    auto [x, y] = at(a, reach);
    d += fmt::format("M{:.1f} {:.1f}L{:.1f} {:.1f}", ox, oy, x, y);
  }
  for (int ring = 1; ring <= kRings; ++ring) {
    // One random factor serves the whole ring, so its threads meet at the spokes. Dividing by one
    // more than the ring count lets the spokes run on past the last ring.
    const double r = reach * ring / (kRings + 1) * rnd.range(0.9, 1.1);
    for (std::size_t s = 0; s + 1 < angles.size(); ++s) {
      auto [x0, y0] = at(angles[s], r);
      auto [x1, y1] = at(angles[s + 1], r);
      // The control point sits closer to the corner than the thread's ends, which makes the thread
      // sag inward.
      auto [mx, my] = at((angles[s] + angles[s + 1]) / 2, r * 0.86);
      d += fmt::format("M{:.1f} {:.1f}Q{:.1f} {:.1f} {:.1f} {:.1f}", x0, y0, mx, my, x1, y1);
    }
  }
  // All spokes and threads share one path, so the opacity applies to the web as a whole and
  // crossings do not look denser. Their number is fixed, so no piece count is needed.
  g.body = fmt::format(
      "<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"1.6\" opacity=\".55\"/>", d,
      base.hex());
  return g;
}

using Generator = Group (*)(const GeneratorInput&);

// A new generator needs an entry here; lookup, the list of types and the unknown type message all
// follow from this map.
const std::map<std::string, Generator>& registry() {
  static const std::map<std::string, Generator> generators = {
      {"masonry", masonry}, {"planks", planks}, {"flagstones", flagstones}, {"foliage", foliage},
      {"grass", grass},     {"roots", roots},   {"cobweb", cobweb}};
  return generators;
}

}  // namespace

const std::vector<std::string>& generatorTypes() {
  static const std::vector<std::string> types = [] {
    std::vector<std::string> names;
    // The map iterates in key order, so the names come out alphabetically, not as written in the
    // registry.
    for (const auto& [name, fn] : registry()) names.push_back(name);
    return names;
  }();
  return types;
}

GeneratedSurface generateSurface(const std::string& type, const GeneratorInput& input) {
  auto it = registry().find(type);
  if (it == registry().end()) {
    throw GeneratorError("type", fmt::format("unknown generator '{}' (known: {})", type,
                                             fmt::join(generatorTypes(), ", ")));
  }
  Group group = it->second(input);
  GeneratedSurface out{group.markup(input), {}};
  // The caller learns the filter's name this way, as the markup refers to it without defining it.
  if (!group.material.empty()) out.materials.push_back(group.material);
  return out;
}

}  // namespace pelverine::pack
