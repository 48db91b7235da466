#include "pack/core/raster.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "pack/core/filter_lift.h"
#include "platform/render/cairo_image.h"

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
