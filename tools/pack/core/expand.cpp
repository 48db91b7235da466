/*
 * Rewrites the kit's own elements in a parsed SVG as plain SVG, editing the pugixml tree in place.
 * expandDrawing walks the tree and hands props to placeProp and generators to runGenerator; both
 * put a group in front of the element and then remove it. expandMarkers does the same for glitter
 * markers by building text and parsing it. collectMaterials sees just the references in the tree
 * when it runs, so it belongs after the expansion whose markup it is to check. One ExpandContext
 * per source file gathers errors, materials and files and numbers the id prefixes; problems are
 * recorded there instead of thrown.
 */
#include "pack/core/expand.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

#include "pack/core/generators.h"
#include "pack/core/kit.h"

namespace pelverine::pack {

// Gives 0 when the climb runs out of nodes, so an error without a place in the source can still be
// recorded.
int ExpandContext::lineOf(pugi::xml_node node) const {
  // Nodes made by expansion have no offset: their nearest ancestor that is
  // in the source, or that carries the line of the element it replaced, tells.
  const std::string line = kitName(kSourceLineAttribute);
  while (node && node.offset_debug() < 0) {
    if (pugi::xml_attribute given = node.attribute(line.c_str())) return given.as_int();
    node = node.parent();
  }
  return node ? lineOfOffset(text, node.offset_debug()) : 0;
}

void ExpandContext::fail(pugi::xml_node node, std::string reason) {
  errors.push_back({file, lineOf(node), node.name(), std::move(reason)});
}

// Looks at the root's own attributes alone, so a binding deeper in the tree is not seen. The first
// match wins: xmlns:k="urn:pelverine:kit" gives "k", the 6 being the length of "xmlns:".
std::string kitPrefix(pugi::xml_node root) {
  for (pugi::xml_attribute a : root.attributes()) {
    const std::string_view name = a.name();
    if (name.starts_with("xmlns:") && std::string_view(a.value()) == kKitNamespace) {
      return std::string(name.substr(6));
    }
  }
  return "kit";
}

bool parseSvg(pugi::xml_document& doc, const std::string& text, const std::filesystem::path& file,
              std::vector<SourceError>& errors) {
  // The encoding is fixed so that offsets in the tree count bytes of `text`, which is what
  // lineOfOffset is given. load_buffer parses a copy, so `doc` does not need `text` to stay alive.
  pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    errors.push_back({file, lineOfOffset(text, result.offset), "", result.description()});
    return false;
  }
  // The name is compared with any prefix included, so a root written as <svg:svg> is refused too.
  if (std::string_view(doc.document_element().name()) != "svg") {
    errors.push_back({file, lineOfOffset(text, doc.document_element().offset_debug()),
                      doc.document_element().name(), "the root element must be <svg>"});
    return false;
  }
  return true;
}

namespace {

// A number attribute, or `fallback` when absent; a bad value is reported.
double numberAttr(pugi::xml_node node, const char* name, double fallback, ExpandContext& ctx) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return fallback;
  // from_chars skips no leading blanks and the end check below allows no trailing ones, so spaces
  // are cut first.
  std::string_view s = a.value();
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number must reach the end of the text, so "12px" is refused instead of read as 12.
  // from_chars also accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) {
    ctx.fail(node, fmt::format("{}=\"{}\" is not a number", name, s));
    return fallback;
  }
  return value;
}

bool isKitAttribute(std::string_view name, const ExpandContext& ctx) {
  // The colon is part of the test, so with the prefix "kit" a name such as "kitchen" does not
  // match.
  return name.starts_with(ctx.prefix + ":");
}

// Gives every id under `root` a prefix and points references at the new ids.
void renameIds(pugi::xml_node root, const std::string& prefix) {
  // Two passes are needed because a reference may come before the element it names. Both select
  // descendants only: `root` keeps its own id and its own attributes stay as they are, so a placed
  // prop can still be found by the id its author gave it. References to ids not found under
  // `root`, such as kit materials, are left alone.
  std::map<std::string, std::string> renamed;
  for (pugi::xpath_node n : root.select_nodes(".//*[@id]")) {
    pugi::xml_attribute id = n.node().attribute("id");
    std::string fresh = prefix + id.value();
    renamed[id.value()] = fresh;
    id.set_value(fresh.c_str());
  }
  if (renamed.empty()) return;
  for (pugi::xpath_node n : root.select_nodes(".//*")) {
    for (pugi::xml_attribute a : n.node().attributes()) {
      std::string value = a.value();
      const std::string_view name = a.name();
      bool changed = false;
      if ((name == "href" || name == "xlink:href") && value.starts_with("#")) {
        auto it = renamed.find(value.substr(1));
        if (it != renamed.end()) {
          value = "#" + it->second;
          changed = true;
        }
      }
      // One value can hold several references, so the search goes on after each. The 5 is the
      // length of "url(#": with the prefix "p3-", url(#glow) becomes url(#p3-glow).
      for (std::size_t pos = value.find("url(#"); pos != std::string::npos;
           pos = value.find("url(#", pos + 1)) {
        const std::size_t close = value.find(')', pos);
        if (close == std::string::npos) break;
        auto it = renamed.find(value.substr(pos + 5, close - pos - 5));
        if (it != renamed.end()) {
          value.replace(pos + 5, close - pos - 5, it->second);
          changed = true;
        }
      }
      if (changed) a.set_value(value.c_str());
    }
  }
}

// Copies the attributes and leaves `from` as it was; runGenerator removes that element afterwards.
void moveKitAttributes(pugi::xml_node from, pugi::xml_node to, const ExpandContext& ctx) {
  for (pugi::xml_attribute a : from.attributes()) {
    if (isKitAttribute(a.name(), ctx)) to.append_attribute(a.name()).set_value(a.value());
  }
}

constexpr double kShadowDepthRatio = 0.11;  // a contact shadow's height over its width

// Replaces one prop element with a group that holds a copy of the prop file's children. A missing
// name, a missing file or a prop with errors ends the work early and leaves the element in the
// tree. A bad number, flip or scale is recorded without stopping, so one run can list several
// mistakes in the same element.
void placeProp(pugi::xml_node node, ExpandContext& ctx) {
  const std::string name = node.attribute("name").value();
  if (name.empty())
    return ctx.fail(node, "needs name=\"...\" (a file in the pack's or the kit's props folder)");
  if (!std::filesystem::exists(ctx.kit.propFile(name))) {
    const std::string own = ctx.kit.ownProps().empty()
                                ? std::string{}
                                : (ctx.kit.ownProps() / (name + ".svg")).string() + " or ";
    return ctx.fail(node, fmt::format("no prop '{}' (expected {}{})", name, own,
                                      ctx.kit.propFile(name).string()));
  }
  std::shared_ptr<const KitProp> prop;
  try {
    prop = ctx.kit.prop(name, ctx.placing);
  } catch (const SourceErrors& e) {
    // The prop's errors keep the file and line they were found at; the extra one below adds the
    // element that placed the prop.
    ctx.errors.insert(ctx.errors.end(), e.errors().begin(), e.errors().end());
    return ctx.fail(node, fmt::format("prop '{}' has errors", name));
  }
  const double x = numberAttr(node, "x", 0, ctx), y = numberAttr(node, "y", 0, ctx);
  const double scale = numberAttr(node, "scale", 1, ctx),
               rotate = numberAttr(node, "rotate", 0, ctx);
  const std::string flip = node.attribute("flip").value();
  if (!flip.empty() && flip != "x" && flip != "y" && flip != "xy")
    ctx.fail(node, "flip must be x, y or xy");
  if (scale <= 0) ctx.fail(node, "scale must be above 0");
  // Mirroring is a negative scale: flip="x" with scale 2 gives scale(-2 2), which swaps left and
  // right about the prop's origin.
  const double sx = (flip.find('x') != std::string::npos ? -scale : scale);
  const double sy = (flip.find('y') != std::string::npos ? -scale : scale);

  // The group goes right in front of the element it replaces, so the painting order among the
  // siblings stays the same.
  pugi::xml_node group = node.parent().insert_child_before("g", node);
  // Whatever does not steer the placing is passed on to the group, kit attributes and an id
  // included.
  for (pugi::xml_attribute a : node.attributes()) {
    const std::string_view an = a.name();
    if (an == "name" || an == "x" || an == "y" || an == "scale" || an == "rotate" || an == "flip" ||
        an == "shadow")
      continue;
    group.append_attribute(a.name()).set_value(a.value());
  }
  // SVG applies the list from right to left: the prop is scaled and mirrored about its origin,
  // then rotated, then moved to x and y. Another order would turn or stretch the offset as well.
  group.append_attribute("transform")
      .set_value(
          fmt::format("translate({:g} {:g}) rotate({:g}) scale({:g} {:g})", x, y, rotate, sx, sy)
              .c_str());
  const double shadow = numberAttr(node, "shadow", 0, ctx);
  // The ellipse is appended before the prop's children so that it paints beneath them. Its radii
  // are divided by `scale` because the group scales them again: shadow 100 at scale 2 gives rx 25
  // and ry 5.5, drawn as 50 and 11 units.
  if (shadow > 0) {
    pugi::xml_node e = group.append_child("ellipse");
    e.append_attribute("cx").set_value("0");
    e.append_attribute("cy").set_value("0");
    e.append_attribute("rx").set_value(fmt::format("{:g}", shadow / 2 / scale).c_str());
    e.append_attribute("ry").set_value(
        fmt::format("{:g}", shadow * kShadowDepthRatio / scale).c_str());
    e.append_attribute("fill").set_value(fmt::format("url(#{})", kContactShadowId).c_str());
  }
  // The loaded prop is shared and const, so its children are copied, not moved. Only top-level
  // descriptive elements are skipped; the attributes of the prop's own root are not carried over.
  for (pugi::xml_node child : prop->doc.document_element().children()) {
    const std::string_view cn = child.name();
    if (cn == "title" || cn == "desc" || cn == "metadata") continue;
    group.append_copy(child);
  }
  // Runs once all children are in the group, since it renames just what it finds there. The new
  // number keeps two placings of the same prop from sharing ids.
  renameIds(group, fmt::format("p{}-", ++ctx.counter));
  ctx.materials.insert(prop->materials.begin(), prop->materials.end());
  ctx.files.insert(prop->files.begin(), prop->files.end());
  node.parent().remove_child(node);
}

// Splits the element's attributes in two: unprefixed ones except `type` become the generator's
// input, while kit ones go onto the group that replaces the element. The counter advances even
// when the generator fails, so the numbers in id prefixes can have gaps.
void runGenerator(pugi::xml_node node, ExpandContext& ctx) {
  std::map<std::string, std::string> attributes;
  for (pugi::xml_attribute a : node.attributes()) {
    if (!isKitAttribute(a.name(), ctx) && std::string_view(a.name()) != "type")
      attributes[a.name()] = a.value();
  }
  const std::string type = node.attribute("type").value();
  GeneratedSurface surface;
  try {
    surface = generateSurface(
        type, GeneratorInput(std::move(attributes), fmt::format("g{}-", ++ctx.counter)));
  } catch (const GeneratorError& e) {
    return ctx.fail(node, fmt::format("{}: {}", e.attribute(), e.what()));
  }
  pugi::xml_document fragment;
  if (!fragment.load_buffer(surface.markup.data(), surface.markup.size())) {
    return ctx.fail(node, "generator produced bad markup");
  }
  // Only the first top-level node of the markup is inserted, so a generator has to wrap its whole
  // drawing in one element.
  pugi::xml_node group = node.parent().insert_copy_before(fragment.first_child(), node);
  moveKitAttributes(node, group, ctx);
  ctx.materials.insert(surface.materials.begin(), surface.materials.end());
  node.parent().remove_child(node);
}

// The sparkle's pulse: from `kGlintRestScale` and `kGlintRestOpacity` it
// swells to `kGlintPeakGrowth` times more and full opacity and back, turning
// by `kGlintTurnDegrees`, over the states after the rest state; the last
// state leads back into the first, so the loop shows no seam.
constexpr double kGlintRestScale = 0.5;
constexpr double kGlintRestOpacity = 0.35;
constexpr double kGlintPeakGrowth = 1.1;
constexpr double kGlintTurnDegrees = 30;
// The steps include the rest state, so 8 steps are one rest state and seven twinkles.
constexpr int kGlitterMinSteps = 8;
constexpr int kGlitterMaxSteps = 48;

// A marker named zomN (zomhitN, zompN, ...) has the sparkle gliterN
// (gliterhitN, gliterpN, ...) unless it names another.
constexpr std::string_view kMarkerPrefix = "zom";
constexpr std::string_view kSparklePrefix = "gliter";

// Returns two sibling elements as text, the sparkle's group and the clip that shows it, or an
// empty string once an error has been recorded. The text has no single root, so expandMarkers
// wraps it before parsing.
std::string glitterMarkup(pugi::xml_node node, ExpandContext& ctx) {
  const std::string marker = node.attribute("marker").value();
  std::string sparkle = node.attribute("sparkle").value();
  if (sparkle.empty() && marker.starts_with(kMarkerPrefix)) {
    sparkle = std::string(kSparklePrefix) + marker.substr(kMarkerPrefix.size());
  }
  if (marker.empty() || sparkle.empty()) {
    ctx.fail(node,
             "a glitter marker needs 'marker' (its clip's group) and, unless the marker is named "
             "zomN, 'sparkle' (its sprite)");
    return {};
  }
  // Presence is tested apart from the value because numberAttr would quietly take 0 for a missing
  // coordinate.
  if (!node.attribute("x") || !node.attribute("y")) {
    ctx.fail(node, "a glitter marker needs 'x' and 'y', the sparkle's centre");
    return {};
  }
  const double x = numberAttr(node, "x", 0, ctx), y = numberAttr(node, "y", 0, ctx);
  const double steps = numberAttr(node, "steps", 24, ctx);
  // Read as a double so that 12.5 is refused instead of cut to 12. The lower limit also keeps the
  // divisor `twinkles` below at 7 or more.
  if (steps != std::floor(steps) || steps < kGlitterMinSteps || steps > kGlitterMaxSteps) {
    ctx.fail(node, fmt::format("'steps' must be a whole number from {} to {}", kGlitterMinSteps,
                               kGlitterMaxSteps));
    return {};
  }
  const std::string& k = ctx.prefix;
  // The line is written into both elements because they are parsed in a document of their own,
  // where offsets say nothing about the source file; lineOf reads it back.
  const int line = ctx.lineOf(node);
  std::string out = fmt::format(
      R"(<g id="{0}" {1}:sprite="{0}" {1}:tap="no" {1}:pivot="{2:g} {3:g}" {1}:{4}="{5}">)",
      sparkle, k, x, y, kSourceLineAttribute, line);
  const int twinkles = static_cast<int>(steps) - 1;
  // `swell` runs from 0 to 1 and drives size and opacity together: 0 gives scale 0.50 and opacity
  // 0.35, 1 gives scale 1.05 and opacity 1.00.
  auto glint = [&](const std::string& state, double turn, double swell) {
    out += fmt::format(
        R"svg(<g {}:state="{}"><use href="#glint" transform="translate({:g} {:g}) rotate({:.0f}) )svg"
        R"svg(scale({:.2f})" opacity="{:.2f}"/></g>)svg",
        k, state, x, y, turn, kGlintRestScale * (1 + kGlintPeakGrowth * swell),
        kGlintRestOpacity + (1 - kGlintRestOpacity) * swell);
  };
  glint("rest", 0, 0);
  for (int i = 0; i < twinkles; ++i) {
    // The squared sine starts and ends flat, so the pulse has no jerk at the loop's ends. With 24
    // steps there are 23 twinkles, twinkle2 to twinkle24: the first equals the rest state, the
    // middle ones reach scale 1.05, and the last is back at 0.51.
    const double wave = std::sin(std::numbers::pi * i / twinkles);
    glint(fmt::format("twinkle{}", i + 2), kGlintTurnDegrees * i / twinkles, wave * wave);
  }
  out += "</g>";
  // The doubled braces are fmt's escape for single ones. The params value is quoted with
  // apostrophes because the JSON in it needs the double quotes.
  out += fmt::format(
      R"(<{0}:clip name="{1}_rest" steps="1" {0}:group="{1}" {0}:kind="GlitterMarker" )"
      R"({0}:params='{{"sparkle": "{2}"}}' {0}:{3}="{4}"><{0}:key target="{2}" step="1" )"
      R"(alpha="1"/></{0}:clip>)",
      k, marker, sparkle, kSourceLineAttribute, line);
  return out;
}

}  // namespace

// The matches are gathered before the loop edits the tree. pugixml does not resolve namespaces, so
// the query compares the whole name, prefix included.
void expandMarkers(pugi::xml_node root, ExpandContext& ctx) {
  const std::string glitter = ctx.kitName("glitter");
  for (pugi::xpath_node found :
       root.select_nodes(fmt::format(".//*[name()='{}']", glitter).c_str())) {
    pugi::xml_node node = found.node();
    // The wrapping group gives the parser one root for the two siblings, and something to parse
    // when the markup is empty, so an error already recorded is not followed by a second one.
    // Unlike a failed prop, a failed marker is still removed.
    const std::string markup = "<g>" + glitterMarkup(node, ctx) + "</g>";
    pugi::xml_document fragment;
    if (!fragment.load_buffer(markup.data(), markup.size())) {
      ctx.fail(node, "glitter marker produced bad markup");
    } else {
      for (pugi::xml_node part : fragment.first_child().children()) {
        node.parent().insert_copy_before(part, node);
      }
    }
    node.parent().remove_child(node);
  }
}

void expandDrawing(pugi::xml_node root, ExpandContext& ctx) {
  for (pugi::xml_node child = root.first_child(); child;) {
    // Taken first because placeProp and runGenerator remove `child`. Their group is inserted
    // before it, so the walk does not enter the new markup or expand it again.
    pugi::xml_node next = child.next_sibling();
    if (child.type() == pugi::node_element) {
      const std::string name = child.name();
      if (name == ctx.kitName("prop")) {
        placeProp(child, ctx);
      } else if (name == ctx.kitName("gen")) {
        runGenerator(child, ctx);
      } else {
        expandDrawing(child, ctx);
      }
    }
    child = next;
  }
}

void collectMaterials(pugi::xml_node root, ExpandContext& ctx) {
  // Ids are collected from the whole tree first, so a reference may come before its definition.
  std::set<std::string> defined, reported;
  for (pugi::xpath_node n : root.select_nodes(".//*[@id]"))
    defined.insert(n.node().attribute("id").value());
  auto check = [&](pugi::xml_node node, const std::string& id) {
    if (defined.contains(id) || ctx.materials.contains(id) || id == kContactShadowId) return;
    if (ctx.kit.definition(id)) {
      ctx.materials.insert(id);
    } else {
      // An unknown id is reported once, at its first use, however many elements refer to it.
      if (!reported.insert(id).second) return;
      ctx.fail(node, fmt::format("unknown material or id '#{}' (kit materials: {})", id,
                                 fmt::join(ctx.kit.definitionNames(), ", ")));
    }
  };
  for (pugi::xpath_node xn : root.select_nodes(".//*")) {
    pugi::xml_node node = xn.node();
    for (pugi::xml_attribute a : node.attributes()) {
      const std::string value = a.value();
      const std::string_view name = a.name();
      if ((name == "href" || name == "xlink:href") && value.starts_with("#"))
        check(node, value.substr(1));
      for (std::size_t pos = value.find("url(#"); pos != std::string::npos;
           pos = value.find("url(#", pos + 1)) {
        const std::size_t close = value.find(')', pos);
        if (close != std::string::npos) check(node, value.substr(pos + 5, close - pos - 5));
      }
    }
  }
}

}  // namespace pelverine::pack
