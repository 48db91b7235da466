/*
 * Writes an expanded scene back to SVG text, keeping only the parts one picture needs. Each public
 * function fills a Selection; document() then writes a root element with its own viewBox and walks
 * the tree through writeNode, which decides for each element whether it is written or dropped.
 * Definitions such as gradients and filters are written even from dropped parts, because kept
 * shapes may refer to them by id.
 */
#include "pack/core/svg_writer.h"

#include <fmt/format.h>

#include <set>
#include <string_view>

#include "pack/core/expand.h"

namespace pelverine::pack {

namespace {

// A double quote is escaped only in attributes, because writeOpen wraps their values in double
// quotes.
void escape(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        out += c;
    }
  }
}

bool isDefinition(std::string_view name) {
  static const std::set<std::string_view> kinds = {
      "defs", "linearGradient", "radialGradient", "filter", "clipPath",
      "mask", "pattern",        "symbol",         "marker", "style"};
  return kinds.contains(name);
}

// Which parts of the drawing a document keeps.
struct Selection {
  std::string spriteAttr;                  // "kit:sprite"
  std::string stateAttr;                   // "kit:state"
  const pugi::xml_node* target = nullptr;  // the one sprite kept, or none for the backdrop
  std::set<const void*> onPath;            // ancestors of the target
  std::string stateId;
  bool everything = false;
};

void writeOpen(std::string& out, pugi::xml_node node) {
  out += '<';
  out += node.name();
  for (pugi::xml_attribute a : node.attributes()) {
    out += ' ';
    out += a.name();
    out += "=\"";
    escape(out, a.value(), true);
    out += '"';
  }
  out += '>';
}

void writeNode(std::string& out, pugi::xml_node node, const Selection& sel, bool inTarget);

void writeChildren(std::string& out, pugi::xml_node node, const Selection& sel, bool inTarget) {
  for (pugi::xml_node child : node.children()) writeNode(out, child, sel, inTarget);
}

// Only the definitions inside a part that is left out.
void writeDefinitionsOnly(std::string& out, pugi::xml_node node, const Selection& sel) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (isDefinition(child.name())) {
      writeNode(out, child, sel, true);
    } else {
      // The element itself is not written but its children are searched, so a gradient deep inside
      // a dropped group still comes out, without that group's tags.
      writeDefinitionsOnly(out, child, sel);
    }
  }
}

void writeNode(std::string& out, pugi::xml_node node, const Selection& sel, bool inTarget) {
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
      escape(out, node.value(), false);
      return;
    case pugi::node_element:
      break;
    default:
      return;
  }
  const std::string_view name = node.name();
  bool keep = sel.everything || inTarget || isDefinition(name);
  bool childrenInTarget = inTarget;
  if (!sel.everything && !inTarget) {
    // For the backdrop, a sprite is dropped and other elements are written and entered. Below a
    // definition inTarget is true, so this test is not made again there.
    if (sel.target == nullptr) {
      keep = !node.attribute(sel.spriteAttr.c_str());
      if (keep) {
        writeOpen(out, node);
        writeChildren(out, node, sel, isDefinition(name));
        out += "</" + std::string(name) + ">";
      } else {
        writeDefinitionsOnly(out, node, sel);
      }
      return;
    }
    // For a picture, the target opens the kept region. Its ancestors are written too, so that
    // their transforms and inherited attributes still apply, but inTarget stays false for them,
    // which drops their other children apart from definitions.
    if (node == *sel.target) {
      keep = true;
      childrenInTarget = true;
    } else if (sel.onPath.contains(node.internal_object())) {
      keep = true;
    }
  }
  // The state is matched by the element's id, not by the value of its state attribute. With
  // stateId "a", a state group with id "b" is dropped; an empty stateId keeps every state.
  if (inTarget && !sel.stateId.empty() && node.attribute(sel.stateAttr.c_str()) &&
      sel.stateId != node.attribute("id").value()) {
    keep = false;  // another state of this sprite; its definitions may still be used
  }
  if (!keep) {
    writeDefinitionsOnly(out, node, sel);
    return;
  }
  // A definition is kept whole: a filter without its primitives, or a
  // gradient without its stops, would paint nothing.
  if (isDefinition(name)) childrenInTarget = true;
  writeOpen(out, node);
  writeChildren(out, node, sel, childrenInTarget);
  out += "</" + std::string(name) + ">";
}

std::string document(const Scene& scene, const Selection& sel, const Rect& view) {
  pugi::xml_node root = scene.drawing.document_element();
  std::string out = "<svg";
  for (pugi::xml_attribute a : root.attributes()) {
    const std::string_view name = a.name();
    // The view replaces the root's own frame. The other attributes are copied, among them the
    // namespace declarations that prefixed names further down need.
    if (name == "viewBox" || name == "width" || name == "height") continue;
    out += fmt::format(" {}=\"", name);
    escape(out, a.value(), true);
    out += '"';
  }
  out += fmt::format(" viewBox=\"{:g} {:g} {:g} {:g}\">", view.x, view.y, view.w, view.h);
  writeChildren(out, root, sel, false);
  out += "</svg>";
  return out;
}

Selection baseSelection(const Scene& scene) {
  const std::string prefix = kitPrefix(scene.drawing.document_element());
  Selection sel;
  sel.spriteAttr = prefix + ":sprite";
  sel.stateAttr = prefix + ":state";
  return sel;
}

}  // namespace

std::string wholeDocument(const Scene& scene) {
  Selection sel = baseSelection(scene);
  sel.everything = true;
  return document(scene, sel, {0, 0, kFrameWidth, kFrameHeight});
}

std::string backdropDocument(const Scene& scene) {
  return document(scene, baseSelection(scene), {0, 0, kFrameWidth, kFrameHeight});
}

std::string pictureDocument(const Scene& scene, const std::string& spriteId,
                            const std::string& stateId, const Rect& view) {
  Selection sel = baseSelection(scene);
  // If no node has this id, target is a null node that equals no element, so no shape outside a
  // definition is written.
  pugi::xml_node target = scene.drawing.find_node(
      [&](pugi::xml_node n) { return std::string_view(n.attribute("id").value()) == spriteId; });
  // sel points at this local variable, so it must not outlive the function.
  sel.target = &target;
  for (pugi::xml_node up = target.parent(); up; up = up.parent())
    sel.onPath.insert(up.internal_object());
  sel.stateId = stateId;
  return document(scene, sel, view);
}

}  // namespace pelverine::pack
