#include "pack/core/raster.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "pack/core/filter_lift.h"
#include "platform/render/cairo_image.h"
#include "platform/text/trim.h"

namespace pelverine::pack {

namespace {

// Prefix of the ids given to filtered elements that have none, to measure them.
constexpr std::string_view kMeasureIdPrefix = "kit-measured-";
// Where the measured copy keeps an element's filter, so librsvg does not run it.
constexpr const char* kMeasuredFilter = "kit-measured-filter";

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
  std::string text() const { return error ? error->message : "unknown error"; }
};

RsvgHandle* load(std::string_view svg) {
  ErrorHolder e;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &e.error);
  if (!handle) throw std::runtime_error("librsvg cannot read the drawing: " + e.text());
  return handle;
}

Rect unite(const Rect& a, const Rect& b) {
  const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const double x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect viewBoxOf(pugi::xml_node root) {
  Rect r{0, 0, kFrameWidth, kFrameHeight};
  std::istringstream in(root.attribute("viewBox").value());
  std::string part;
  double v[4];
  int n = 0;
  while (n < 4 && in >> v[n]) {
    ++n;
    if (in.peek() == ',') in.get();
  }
  if (n == 4) r = {v[0], v[1], v[2], v[3]};
  return r;
}

// Text without the blanks around it.
std::string_view trimmed(std::string_view text) { return text::trim(text, " \t\r\n"); }

// The value an element's own `style` or presentation attribute gives
// `property`, if either does; the style wins.
std::optional<std::string_view> ownValue(pugi::xml_node node, std::string_view property) {
  std::optional<std::string_view> found;
  std::string_view style = node.attribute("style").value();
  while (!style.empty()) {
    const auto end = style.find(';');
    const std::string_view declaration = style.substr(0, end);
    style = end == std::string_view::npos ? std::string_view{} : style.substr(end + 1);
    const auto colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    if (trimmed(declaration.substr(0, colon)) == property) {
      found = trimmed(declaration.substr(colon + 1));
    }
  }
  if (found) return found;
  for (const pugi::xml_attribute attribute : node.attributes()) {
    if (attribute.name() == property) return std::string_view(attribute.value());
  }
  return std::nullopt;
}

// The value `property` takes on `node`, inherited through its ancestors.
std::optional<std::string_view> inheritedValue(pugi::xml_node node, std::string_view property) {
  for (pugi::xml_node at = node; at && at.type() == pugi::node_element; at = at.parent()) {
    if (auto value = ownValue(at, property); value && *value != "inherit") return value;
  }
  return std::nullopt;
}

// A number of SVG path or point data at `at`, moving past it and the
// separators before it; none at a command letter or the end.
std::optional<double> nextNumber(std::string_view text, std::size_t& at) {
  while (at < text.size() &&
         (text[at] == ',' || std::isspace(static_cast<unsigned char>(text[at])))) {
    ++at;
  }
  if (at >= text.size()) return std::nullopt;
  const char* begin = text.data() + at;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  at += static_cast<std::size_t>(end - begin);
  return value;
}

struct PathPoint {
  double x = 0, y = 0;
};

// The subpaths of path data made of straight lines only (M, L, H, V, Z in
// either case); none when it has curves, arcs or cannot be read.
std::optional<std::vector<std::vector<PathPoint>>> straightSubpaths(std::string_view d) {
  std::vector<std::vector<PathPoint>> subpaths;
  PathPoint now, start;
  char command = 0;
  std::size_t at = 0;
  while (true) {
    while (at < d.size() && (d[at] == ',' || std::isspace(static_cast<unsigned char>(d[at])))) ++at;
    if (at >= d.size()) break;
    if (std::isalpha(static_cast<unsigned char>(d[at]))) {
      command = d[at++];
      if (command == 'Z' || command == 'z') {
        now = start;
        continue;
      }
    }
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    const PathPoint from = relative ? now : PathPoint{};
    if (upper == 'M' || upper == 'L') {
      const auto x = nextNumber(d, at);
      const auto y = x ? nextNumber(d, at) : std::nullopt;
      if (!y) return std::nullopt;
      now = {from.x + *x, from.y + *y};
      if (upper == 'M') {
        start = now;
        subpaths.emplace_back();
        command = relative ? 'l' : 'L';  // further pairs draw lines
      }
      if (subpaths.empty()) return std::nullopt;
      subpaths.back().push_back(now);
    } else if (upper == 'H' || upper == 'V') {
      const auto v = nextNumber(d, at);
      if (!v || subpaths.empty()) return std::nullopt;
      if (upper == 'H') now.x = (relative ? now.x : 0) + *v;
      if (upper == 'V') now.y = (relative ? now.y : 0) + *v;
      subpaths.back().push_back(now);
    } else {
      return std::nullopt;
    }
  }
  return subpaths;
}

// Whether points lie on one straight line, enclosing no area.
bool collinear(const std::vector<PathPoint>& points) {
  constexpr double kFlat = 1e-6;
  for (std::size_t i = 2; i < points.size(); ++i) {
    const double cross = (points[1].x - points[0].x) * (points[i].y - points[0].y) -
                         (points[1].y - points[0].y) * (points[i].x - points[0].x);
    if (std::abs(cross) > kFlat) return false;
  }
  return true;
}

// librsvg measures a stroked shape whose lines enclose no area, under a
// turned or skewed group, as reaching to where its user space's origin
// lands: a spoke of a turned wheel measured a thousand pixels tall. The
// measured copy gives such a shape a speck of area in the middle of its
// longest line, where the stroke covers it anyway.
void giveStrokedLinesArea(pugi::xml_document& document) {
  for (pugi::xpath_node found : document.select_nodes("//*")) {
    pugi::xml_node shape = found.node();
    const std::string_view name = shape.name();
    std::string d;
    if (name == "path") {
      d = shape.attribute("d").value();
    } else if (name == "line") {
      d = fmt::format("M{} {}L{} {}", shape.attribute("x1").as_double(),
                      shape.attribute("y1").as_double(), shape.attribute("x2").as_double(),
                      shape.attribute("y2").as_double());
    } else if (name == "polyline" || name == "polygon") {
      d = "M";
      d += shape.attribute("points").value();
    } else {
      continue;
    }
    const auto stroke = inheritedValue(shape, "stroke");
    if (!stroke || stroke->empty() || *stroke == "none") continue;
    const auto subpaths = straightSubpaths(d);
    if (!subpaths || subpaths->empty() ||
        !std::all_of(subpaths->begin(), subpaths->end(), collinear)) {
      continue;
    }
    PathPoint middle;
    double longest = -1;
    for (const auto& points : *subpaths) {
      for (std::size_t i = 1; i < points.size(); ++i) {
        const double length =
            std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        if (length <= longest) continue;
        longest = length;
        middle = {(points[i].x + points[i - 1].x) / 2, (points[i].y + points[i - 1].y) / 2};
      }
    }
    if (longest <= 0) continue;
    constexpr double kSpeck = 0.05;  // above the rasteriser's finest step
    shape.set_name("path");
    if (!shape.attribute("d")) shape.append_attribute("d");
    shape.attribute("d") =
        fmt::format("{}M{} {}h{}v{}h{}z", d, middle.x, middle.y, kSpeck, kSpeck, -kSpeck).c_str();
  }
}

}  // namespace

render::Image rasteriseDirect(std::string_view svg, int width, int height) {
  RsvgHandle* handle = load(svg);
  render::CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  render::CairoContextPtr cr(cairo_create(surface.get()));
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  ErrorHolder e;
  const gboolean ok = rsvg_handle_render_document(handle, cr.get(), &viewport, &e.error);
  g_object_unref(handle);
  if (!ok) throw std::runtime_error("librsvg cannot draw: " + e.text());
  cairo_surface_flush(surface.get());
  return render::imageFromSurface(surface.get());
}

render::Image rasterise(std::string_view svg, int width, int height, unsigned workers) {
  const std::optional<std::string> lifted = prerenderFilters(svg, width, height, workers);
  return rasteriseDirect(lifted ? std::string_view(*lifted) : svg, width, height);
}

SvgLayout::SvgLayout(std::string_view svg) {
  if (!document_.load_buffer(svg.data(), svg.size(), pugi::parse_default | pugi::parse_ws_pcdata))
    throw std::runtime_error("librsvg cannot read the drawing: not well-formed XML");
  regions_ = filterRegions(document_);
  giveStrokedLinesArea(document_);
  int next = 0;
  for (pugi::xpath_node found : document_.select_nodes("//*[@filter]")) {
    pugi::xml_node n = found.node();
    if (!n.attribute("id"))
      n.append_attribute("id") = fmt::format("{}{}", kMeasureIdPrefix, next++).c_str();
    // The filter stays known by name so its reach can be added.
    n.append_attribute(kMeasuredFilter) = n.attribute("filter").value();
    n.remove_attribute("filter");
  }
  std::ostringstream out;
  document_.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  handle_ = load(out.str());
}

SvgLayout::~SvgLayout() {
  if (handle_) g_object_unref(handle_);
}

std::optional<SvgLayout::Geometry> SvgLayout::geometry(const std::string& id) const {
  // librsvg measures in the viewport's own pixels; a viewport the size of
  // the viewBox at the origin gives viewBox units once shifted by its corner.
  const Rect view = viewBoxOf(document_.document_element());
  RsvgRectangle viewport{0, 0, view.w, view.h};
  RsvgRectangle ink{}, logical{};
  ErrorHolder e;
  const std::string ref = "#" + id;
  if (!rsvg_handle_get_geometry_for_layer(handle_, ref.c_str(), &viewport, &ink, &logical,
                                          &e.error)) {
    return std::nullopt;
  }
  if (ink.width <= 0 || ink.height <= 0) return std::nullopt;
  return Geometry{{view.x + ink.x, view.y + ink.y, ink.width, ink.height},
                  {view.x + logical.x, view.y + logical.y, logical.width, logical.height}};
}

std::optional<Rect> SvgLayout::drawnBox(const std::string& id) const {
  auto g = geometry(id);
  if (!g) return std::nullopt;
  return g->ink;
}

std::optional<Rect> SvgLayout::inkBox(const std::string& id) const {
  const auto own = geometry(id);
  if (!own) return std::nullopt;
  pugi::xml_node node = document_.find_node(
      [&](pugi::xml_node n) { return std::string_view(n.attribute("id").value()) == id; });
  const Rect frame = viewBoxOf(document_.document_element());
  auto reach = [&](pugi::xml_node filtered, const Rect& box) {
    const auto filter = filterId(filtered.attribute(kMeasuredFilter).value());
    const auto region = filter ? regions_.find(*filter) : regions_.end();
    if (region == regions_.end()) return box;
    if (region->second.inUserSpace) return unite(box, frame);
    return unite(box, widen(box, region->second));
  };
  Rect box = own->ink;
  // A filter on an ancestor reaches around this element's own shapes.
  for (pugi::xml_node up = node; up; up = up.parent()) {
    if (up.attribute(kMeasuredFilter)) box = unite(box, reach(up, own->logical));
  }
  // Filters inside it reach around their own shapes; the outermost covers the rest.
  std::vector<pugi::xml_node> stack;
  for (pugi::xml_node c : node.children()) stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    if (n.type() != pugi::node_element) continue;
    if (n.attribute(kMeasuredFilter)) {
      if (auto g = geometry(n.attribute("id").value())) box = unite(box, reach(n, g->logical));
      continue;
    }
    for (pugi::xml_node c : n.children()) stack.push_back(c);
  }
  return box;
}

}  // namespace pelverine::pack
