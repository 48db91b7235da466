#include "pack/core/displacement_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string_view>

namespace pelverine::pack {

namespace {

// Names given to primitive results that have none, so cut filters can pick them.
constexpr std::string_view kResultPrefix = "kit-step-";

// Primitives that read no `in`, so none is added to them.
bool readsNoInput(std::string_view name) {
  return name == "feTurbulence" || name == "feFlood" || name == "feImage" || name == "feMerge";
}

MapChannel channelOf(std::string_view selector) {
  if (selector == "R") return MapChannel::red;
  if (selector == "G") return MapChannel::green;
  if (selector == "B") return MapChannel::blue;
  return MapChannel::alpha;
}

std::vector<pugi::xml_node> primitives(pugi::xml_node filter) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node p : filter.children())
    if (p.type() == pugi::node_element) out.push_back(p);
  return out;
}

// Inputs every filter has without a primitive naming them.
bool isStandardInput(std::string_view name) {
  return name == "SourceGraphic" || name == "SourceAlpha" || name == "BackgroundImage" ||
         name == "BackgroundAlpha" || name == "FillPaint" || name == "StrokePaint";
}

// Which of `all` the results in `wanted` read, directly or through others,
// looking back from before position `count`. librsvg runs every primitive a
// filter lists, used or not, and cut filters would otherwise repeat the
// costly noise that only an already computed step read.
std::vector<bool> neededFor(const std::vector<pugi::xml_node>& all, std::size_t count,
                            std::set<std::string> wanted) {
  std::vector<bool> keep(count, false);
  for (std::size_t i = count; i-- > 0;) {
    const pugi::xml_node p = all[i];
    if (!wanted.erase(p.attribute("result").value())) continue;
    keep[i] = true;
    for (const char* input : {"in", "in2"})
      if (p.attribute(input)) wanted.insert(p.attribute(input).value());
    for (pugi::xml_node node : p.children("feMergeNode")) {
      // A merge node without `in` reads whatever came before; keep it all.
      if (!node.attribute("in")) return std::vector<bool>(count, true);
      wanted.insert(node.attribute("in").value());
    }
  }
  return keep;
}

std::string serialise(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace

std::optional<DisplacementPlan> DisplacementPlan::of(pugi::xml_node filter) {
  if (std::string_view(filter.attribute("color-interpolation-filters").value()) != "sRGB")
    return std::nullopt;
  if (std::string_view(filter.attribute("primitiveUnits").value()) == "objectBoundingBox")
    return std::nullopt;
  DisplacementPlan plan;
  pugi::xml_node copy = plan.filter_.append_copy(filter);
  std::string previous = "SourceGraphic";
  std::size_t index = 0;
  for (pugi::xml_node p : primitives(copy)) {
    const std::string_view name = p.name();
    if (name == "feDisplacementMap") {
      if (p.attribute("x") || p.attribute("y") || p.attribute("width") || p.attribute("height"))
        return std::nullopt;
      plan.steps_.push_back(index);
    }
    if (p.attribute("color-interpolation-filters") &&
        std::string_view(p.attribute("color-interpolation-filters").value()) != "sRGB")
      return std::nullopt;
    if (!readsNoInput(name) && !p.attribute("in")) p.append_attribute("in") = previous.c_str();
    if (!p.attribute("result"))
      p.append_attribute("result") = fmt::format("{}{}", kResultPrefix, index).c_str();
    previous = p.attribute("result").value();
    ++index;
  }
  if (plan.steps_.empty()) return std::nullopt;
  return plan;
}

DisplacementParams DisplacementPlan::params(std::size_t step, double pixelsPerUnitX,
                                            double pixelsPerUnitY) const {
  const pugi::xml_node p = primitives(filter_.first_child())[steps_[step]];
  const double scale = std::strtod(p.attribute("scale").value(), nullptr);
  return {channelOf(p.attribute("xChannelSelector").value()),
          channelOf(p.attribute("yChannelSelector").value()), scale * pixelsPerUnitX,
          scale * pixelsPerUnitY};
}

std::string DisplacementPlan::markup(const std::string& id, std::size_t count,
                                     const std::string& output, const std::string& tail) const {
  const pugi::xml_node filter = filter_.first_child();
  std::string out = "<filter";
  for (pugi::xml_attribute a : filter.attributes()) {
    if (std::string_view(a.name()) == "id") continue;
    out += fmt::format(" {}=\"{}\"", a.name(), a.value());
  }
  out += fmt::format(" id=\"{}\">", id);
  const auto all = primitives(filter);
  count = std::min(count, all.size());
  const std::vector<bool> keep = neededFor(all, count, {output});
  for (std::size_t i = 0; i < count; ++i)
    if (keep[i]) out += serialise(all[i]);
  return out + tail + "</filter>";
}

std::string DisplacementPlan::probe(const std::string& id, std::size_t step, bool map) const {
  const pugi::xml_node p = primitives(filter_.first_child())[steps_[step]];
  const char* input = map ? p.attribute("in2").value() : p.attribute("in").value();
  return markup(id, steps_[step], input, fmt::format("<feOffset in=\"{}\"/>", input));
}

namespace {

// An feImage showing `base64Png` over `area`, named `result`, before `next`.
void insertPicture(pugi::xml_node next, const std::string& result, const std::string& base64Png,
                   const UserRect& area) {
  pugi::xml_node image = next.parent().insert_child_before("feImage", next);
  image.append_attribute("x") = fmt::format("{:.17g}", area.x).c_str();
  image.append_attribute("y") = fmt::format("{:.17g}", area.y).c_str();
  image.append_attribute("width") = fmt::format("{:.17g}", area.w).c_str();
  image.append_attribute("height") = fmt::format("{:.17g}", area.h).c_str();
  image.append_attribute("preserveAspectRatio") = "none";
  image.append_attribute("result") = result.c_str();
  image.append_attribute("href") = ("data:image/png;base64," + base64Png).c_str();
}

}  // namespace

void DisplacementPlan::resolve(std::size_t step, const std::string& base64Png,
                               const std::string& mapBase64Png, const UserRect& area) {
  pugi::xml_node filter = filter_.first_child();
  pugi::xml_node p = primitives(filter)[steps_[step]];
  // Later primitives that read the map read the picture already drawn of
  // it, so its noise is not made again.
  const std::string map = p.attribute("in2").value();
  if (!map.empty() && !isStandardInput(map)) insertPicture(p, map, mapBase64Png, area);
  insertPicture(p, p.attribute("result").value(), base64Png, area);
  filter.remove_child(p);
}

std::string DisplacementPlan::finished(const std::string& id) const {
  const auto all = primitives(filter_.first_child());
  return markup(id, all.size(), all.back().attribute("result").value(), {});
}

}  // namespace pelverine::pack
