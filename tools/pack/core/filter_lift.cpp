/*
 * Draws the filtered elements of an SVG ahead of time and puts an <image> with the pixels in the
 * place of each. Finder picks the elements, a layout pass measures where each can paint, and
 * parallel workers then rasterise each one in a small document that repeats its ancestors and all
 * definitions. Displacements that DisplacementPlan accepts are computed here step by step, and the
 * renderer does the rest. The tree is edited only after the workers have finished. The result is
 * nullopt when there is nothing to lift or the document is of a kind this code does not handle.
 */
#include "pack/core/filter_lift.h"

#include <fmt/format.h>
#include <glib.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "pack/core/affine.h"
#include "pack/core/displacement.h"
#include "pack/core/displacement_plan.h"
#include "pack/core/filter_region.h"
#include "pack/core/parallel.h"
#include "pack/core/png_encode.h"
#include "pack/core/raster.h"

namespace pelverine::pack {

namespace {

// Prefix of the ids given to lifted elements that have none, to measure them.
constexpr std::string_view kLiftIdPrefix = "kit-lifted-";
// Relative difference of horizontal and vertical scale below which the
// rendering counts as undistorted (pictures map to whole pixels).
constexpr double kScaleTolerance = 1e-6;

// These elements paint nothing where they stand and take effect through references. Finder
// therefore passes them by, and prerenderFilters copies them into each small document.
bool isDefinition(std::string_view name) {
  static const std::set<std::string_view> kinds = {"defs",    "linearGradient", "radialGradient",
                                                   "filter",  "clipPath",       "mask",
                                                   "pattern", "symbol",         "marker"};
  return kinds.contains(name);
}

// Attributes that act on a group as a whole; a lifted element's picture
// already sits inside them, so its own drawing must leave them out.
bool isGroupEffect(std::string_view name) {
  return name == "opacity" || name == "clip-path" || name == "mask" || name == "filter" ||
         name == "mix-blend-mode" || name == "isolation";
}

// Filled in stages: Finder sets the node and transform, the layout pass the rectangle, a worker
// the picture. A width or height of 0 means that nothing shows, and the element is then removed
// without an image in its place.
struct Lift {
  pugi::xml_node node;
  render::Affine parentTransform;  // from the node's parent's user space to the document's
  int left = 0, top = 0, width = 0, height = 0;  // output pixels
  std::string picture;                           // base64 PNG
};

std::string serialise(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

// `extra` is finished attribute text with a leading space. When it is given, the node's own
// viewBox is dropped, because the caller passes a new one and an attribute may appear only once.
std::string openTag(pugi::xml_node node, bool dropGroupEffects, const std::string& extra = {}) {
  std::string out = "<" + std::string(node.name());
  for (pugi::xml_attribute a : node.attributes()) {
    const std::string_view name = a.name();
    if (dropGroupEffects && isGroupEffect(name)) continue;
    if (!extra.empty() && name == "viewBox") continue;
    // Printing through a scratch element leaves the escaping of values to pugixml. From <x
    // id="a"/>, 11 characters, the substring drops the first two and the last two and keeps the 7
    // of ' id="a"', leading space included.
    pugi::xml_document scratch;
    scratch.append_child("x").append_attribute(a.name()) = a.value();
    const std::string one = serialise(scratch.first_child());  // <x name="value"/>
    out += one.substr(2, one.size() - 4);
  }
  return out + extra + ">";
}

// The elements worth lifting, outermost first, and why others stay.
class Finder {
 public:
  // `used` is held by reference and must outlive the Finder.
  Finder(std::map<std::string, FilterRegion> regions, const std::set<std::string>& used)
      : regions_(std::move(regions)), used_(used) {}

  // `transform` leads from the user space of `node`'s children to the document's, so a found
  // element is stored without its own transform. `liftable` can only turn from true to false on
  // the way down: nothing below an unsuitable element is lifted.
  void walk(pugi::xml_node node, const render::Affine& transform, bool liftable) {
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view name = child.name();
      if (isDefinition(name)) continue;
      if (auto filter = filterId(child.attribute("filter").value())) {
        const auto region = regions_.find(*filter);
        // An element that others refer to by id stays, since replacing it would change what they
        // draw as well.
        if (liftable && region != regions_.end() && !region->second.inUserSpace &&
            !used_.contains(child.attribute("id").value())) {
          found.push_back({child, transform, 0, 0, 0, 0, {}});
        }
        continue;  // filters inside a filter are drawn by it
      }
      // Only plain groups and links may surround a lifted element. One with a style attribute is
      // ruled out because openTag can leave out group effects given as attributes, but not those
      // inside a style.
      bool childLiftable = liftable && (name == "g" || name == "a") &&
                           std::string_view(child.attribute("style").value()).empty() &&
                           !used_.contains(child.attribute("id").value());
      render::Affine inner = transform;
      if (childLiftable && child.attribute("transform")) {
        auto t = parseTransform(child.attribute("transform").value());
        if (t)
          inner = transform * *t;
        else
          childLiftable = false;
      }
      if (childLiftable || liftable) walk(child, inner, childLiftable);
    }
  }

  std::vector<Lift> found;

 private:
  std::map<std::string, FilterRegion> regions_;
  const std::set<std::string>& used_;
};

std::string base64Png(const render::Image& image) {
  const std::string png = encodePngFast(image);
  // GLib allocates the text, so it has to be released with g_free once it is copied.
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  std::string result(text);
  g_free(text);
  return result;
}

struct OwnDisplacement {
  DisplacementPlan plan;
  render::Affine transform;  // from the element's user space to the document's
};

// The plan for computing `node`'s displacements, when its filter has some
// and its user space maps onto pixels without turning or flipping.
std::optional<OwnDisplacement> ownDisplacement(
    pugi::xml_node node, const render::Affine& parentTransform,
    const std::map<std::string, pugi::xml_node>& filters) {
  const auto id = filterId(node.attribute("filter").value());
  const auto filter = id ? filters.find(*id) : filters.end();
  if (filter == filters.end()) return std::nullopt;
  auto plan = DisplacementPlan::of(filter->second);
  if (!plan) return std::nullopt;
  render::Affine transform = parentTransform;
  if (node.attribute("transform")) {
    auto own = parseTransform(node.attribute("transform").value());
    if (!own) return std::nullopt;
    transform = transform * *own;
  }
  // prerenderFilters later divides by transform.a and transform.d to place the frame, which this
  // test keeps above 0.
  if (transform.b != 0 || transform.c != 0 || transform.a <= 0 || transform.d <= 0)
    return std::nullopt;
  return OwnDisplacement{std::move(*plan), transform};
}

// `node` drawn through filter `id`; `bare` also leaves out what acts on its
// filtered result (opacity, clips, masks), to read a filter's inner pictures.
std::string withFilter(pugi::xml_node node, const std::string& id, bool bare) {
  // Edits a copy, because the workers share the document and must not change it.
  pugi::xml_document copy;
  pugi::xml_node element = copy.append_copy(node);
  if (bare) {
    for (pugi::xml_attribute a = element.first_attribute(); a;) {
      pugi::xml_attribute next = a.next_attribute();
      if (isGroupEffect(a.name())) element.remove_attribute(a);
      a = next;
    }
  }
  // Removed first so that the new filter does not end up as a second attribute of the same name;
  // after the `bare` loop it is already gone and this does nothing.
  element.remove_attribute("filter");
  element.append_attribute("filter") = fmt::format("url(#{})", id).c_str();
  return serialise(element);
}

}  // namespace

std::optional<std::string> prerenderFilters(std::string_view svg, int width, int height,
                                            unsigned workers) {
  pugi::xml_document doc;
  // Text made only of whitespace is kept because it can be visible, as between two words in
  // separate spans.
  if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_default | pugi::parse_ws_pcdata))
    return std::nullopt;  // librsvg reports the fault when it draws
  pugi::xml_node root = doc.document_element();
  // A style sheet could set filters, opacity or transforms that the attribute checks here would
  // not see.
  if (doc.select_node("//style")) return std::nullopt;
  double view[4] = {0, 0, 0, 0};
  {
    std::string box = root.attribute("viewBox").value();
    // The numbers of a viewBox may be separated by commas, which the stream would stop at. A
    // missing viewBox gives an empty string and fails the read below.
    std::replace(box.begin(), box.end(), ',', ' ');
    std::istringstream in(box);
    if (!(in >> view[0] >> view[1] >> view[2] >> view[3]) || view[2] <= 0 || view[3] <= 0)
      return std::nullopt;
  }
  const double scale = width / view[2];
  // Everything after this uses one scale for both axes. A viewBox of 100 by 50 drawn at 200 by 100
  // gives 2 both ways and passes; at 200 by 120 it is refused.
  if (std::abs(height / view[3] - scale) > kScaleTolerance * scale) return std::nullopt;

  std::set<std::string> used;
  for (pugi::xpath_node n : doc.select_nodes("//*[@href or @xlink:href]")) {
    std::string_view ref = n.node().attribute("href").value();
    // href goes first when an element has both, as SVG 2 prescribes.
    if (ref.empty()) ref = n.node().attribute("xlink:href").value();
    if (!ref.empty() && ref.front() == '#') used.insert(std::string(ref.substr(1)));
  }
  Finder finder(filterRegions(doc), used);
  finder.walk(root, render::Affine{}, true);
  std::vector<Lift>& lifts = finder.found;
  if (lifts.empty()) return std::nullopt;
  for (std::size_t i = 0; i < lifts.size(); ++i) {
    // Must happen before the tree is serialised for the layout, which finds each element by its
    // id.
    if (!lifts[i].node.attribute("id"))
      lifts[i].node.append_attribute("id") = fmt::format("{}{}", kLiftIdPrefix, i).c_str();
  }

  // Where each filter can paint, in output pixels, measured without running it.
  {
    SvgLayout layout(serialise(root));
    for (Lift& lift : lifts) {
      auto box = layout.inkBox(lift.node.attribute("id").value());
      if (!box) continue;
      // Edges are rounded outwards with a spare pixel and cut to the picture. With the view at 0
      // and scale 2, a box from 10.3 to 15.3 covers 20.6 to 30.6 and gives pixels 19 to 32, a
      // width of 13.
      const double x0 = std::clamp(std::floor((box->x - view[0]) * scale) - 1, 0.0, double(width));
      const double y0 = std::clamp(std::floor((box->y - view[1]) * scale) - 1, 0.0, double(height));
      const double x1 =
          std::clamp(std::ceil((box->x + box->w - view[0]) * scale) + 1, 0.0, double(width));
      const double y1 =
          std::clamp(std::ceil((box->y + box->h - view[1]) * scale) + 1, 0.0, double(height));
      lift.left = static_cast<int>(x0);
      lift.top = static_cast<int>(y0);
      lift.width = static_cast<int>(x1 - x0);
      lift.height = static_cast<int>(y1 - y0);
    }
  }

  // Every definition, wherever it sits: gradients, clips and filters refer
  // to them by id, whatever their place in the tree.
  std::string definitions;
  for (pugi::xpath_node n : doc.select_nodes("//*")) {
    pugi::xml_node node = n.node();
    if (!isDefinition(node.name())) continue;
    // A definition inside another comes along with the outer one; adding it again would repeat its
    // ids.
    bool outermost = true;
    for (pugi::xml_node up = node.parent(); up; up = up.parent())
      if (up.type() == pugi::node_element && isDefinition(up.name())) outermost = false;
    if (outermost) definitions += serialise(node);
  }

  std::map<std::string, pugi::xml_node> filters;
  for (pugi::xpath_node n : doc.select_nodes("//filter[@id]"))
    filters[n.node().attribute("id").value()] = n.node();

  // Workers only read the document and the shared strings, and each writes to its own Lift, so no
  // locking is needed. Edits to the tree have to wait until this returns.
  auto failures = runParallel(lifts.size(), workers, [&](std::size_t i) {
    Lift& lift = lifts[i];
    if (lift.width <= 0 || lift.height <= 0) return;
    // The small document shows just the lift's rectangle, on the same pixel grid as the full
    // picture: left 19 at scale 2 starts at 9.5, and a width of 13 pixels spans 6.5 units.
    // Seventeen digits carry the doubles over unchanged.
    const double frameX = view[0] + lift.left / scale, frameY = view[1] + lift.top / scale;
    std::string head = openTag(root, false,
                               fmt::format(" viewBox=\"{:.17g} {:.17g} {:.17g} {:.17g}\"", frameX,
                                           frameY, lift.width / scale, lift.height / scale));
    // The lifted element's ancestors below the root, innermost first: they
    // close in this order and open in the reverse one.
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node up = lift.node.parent(); up != root; up = up.parent()) chain.push_back(up);
    std::string opening, closing;
    for (pugi::xml_node up : chain) closing += "</" + std::string(up.name()) + ">";
    std::reverse(chain.begin(), chain.end());
    for (pugi::xml_node up : chain) opening += openTag(up, true);
    auto draw = [&](const std::string& extraDefinitions, const std::string& element) {
      const std::string text = head + "<defs>" + definitions + extraDefinitions + "</defs>" +
                               opening + element + closing + "</" + std::string(root.name()) + ">";
      return rasteriseDirect(text, lift.width, lift.height);
    };
    std::optional<OwnDisplacement> own = ownDisplacement(lift.node, lift.parentTransform, filters);
    if (!own) {
      lift.picture = base64Png(draw({}, serialise(lift.node)));
      return;
    }
    // Displacements are computed here, in the frame's pixels, and handed to
    // librsvg as pictures covering the frame in the element's user space.
    const render::Affine& t = own->transform;
    const UserRect frame{(frameX - t.tx) / t.a, (frameY - t.ty) / t.d, lift.width / scale / t.a,
                         lift.height / scale / t.d};
    DisplacementPlan plan = std::move(own->plan);
    const std::string probeId = fmt::format("{}{}-probe", kLiftIdPrefix, i);
    const std::string probed = withFilter(lift.node, probeId, true);
    // The order matters: a probe needs the earlier steps resolved, and both of its pictures must
    // be drawn before resolve changes the plan. A filter with two displacements is drawn five
    // times, twice per step and once at the end.
    for (std::size_t step = 0; step < plan.steps(); ++step) {
      const render::Image moved = draw(plan.probe(probeId, step, false), probed);
      const render::Image map = draw(plan.probe(probeId, step, true), probed);
      const render::Image result =
          displace(moved, map, plan.params(step, scale * t.a, scale * t.d));
      plan.resolve(step, base64Png(result), base64Png(map), frame);
    }
    const std::string finalId = fmt::format("{}{}-filter", kLiftIdPrefix, i);
    // Not bare this time: the element's own opacity, clip and mask must go into the picture,
    // because the element itself is removed.
    lift.picture = base64Png(draw(plan.finished(finalId), withFilter(lift.node, finalId, false)));
  });
  // A worker's exception is passed on here, before the tree is touched.
  for (auto& f : failures)
    if (f) std::rethrow_exception(f);

  // Finder does not look inside an element it has found, so no lifted node contains another and
  // removing one leaves the others valid. Each image takes its element's place among the siblings,
  // so it keeps its painting order and the effects of the groups around it.
  for (Lift& lift : lifts) {
    if (lift.width > 0 && lift.height > 0) {
      pugi::xml_node image = lift.node.parent().insert_child_before("image", lift.node);
      image.append_attribute("x") = fmt::format("{:.17g}", view[0] + lift.left / scale).c_str();
      image.append_attribute("y") = fmt::format("{:.17g}", view[1] + lift.top / scale).c_str();
      image.append_attribute("width") = fmt::format("{:.17g}", lift.width / scale).c_str();
      image.append_attribute("height") = fmt::format("{:.17g}", lift.height / scale).c_str();
      // The picture has to fill the rectangle exactly, even if rounding makes the two proportions
      // differ slightly.
      image.append_attribute("preserveAspectRatio") = "none";
      const render::Affine& t = lift.parentTransform;
      // x, y and the size are in the document's user space, but the image sits inside the
      // parent's, so the inverse transform cancels what the ancestors apply.
      if (t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1 || t.tx != 0 || t.ty != 0) {
        if (auto back = t.inverse()) {
          image.append_attribute("transform") =
              fmt::format("matrix({:.17g} {:.17g} {:.17g} {:.17g} {:.17g} {:.17g})", back->a,
                          back->b, back->c, back->d, back->tx, back->ty)
                  .c_str();
        }
      }
      image.append_attribute("href") = ("data:image/png;base64," + lift.picture).c_str();
    }
    lift.node.parent().remove_child(lift.node);
  }
  return serialise(root);
}

}  // namespace pelverine::pack
