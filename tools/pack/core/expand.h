#pragma once
// Replaces kit elements that draw (<kit:prop>, <kit:gen>) with the plain SVG
// they stand for, in scenes and in props alike.

#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pack/core/source_error.h"

namespace pelverine::pack {

class Kit;

inline constexpr const char* kKitNamespace = "urn:pelverine:kit";
// The soft contact shadow under placed props; the tool defines it itself.
inline constexpr const char* kContactShadowId = "kit-contact-shadow";
inline constexpr const char* kContactShadowMarkup =
    "<radialGradient id=\"kit-contact-shadow\"><stop offset=\"0\" stop-color=\"#000\" "
    "stop-opacity=\".62\"/>"
    "<stop offset=\".55\" stop-color=\"#000\" stop-opacity=\".3\"/><stop offset=\"1\" "
    "stop-color=\"#000\" "
    "stop-opacity=\"0\"/></radialGradient>";

// The kit attribute that gives an element made by expansion the line of the
// source element it stands for.
inline constexpr const char* kSourceLineAttribute = "line";

// What an expansion reads and gathers for one source file.
struct ExpandContext {
  ExpandContext(Kit& k, std::filesystem::path f, std::string_view t)
      : kit(k), file(std::move(f)), text(t) {}

  Kit& kit;
  std::filesystem::path file;
  std::string_view text;             // the file's bytes, to turn offsets into lines
  std::string prefix = "kit";        // the namespace prefix bound to kKitNamespace
  std::vector<std::string> placing;  // props being expanded around this file
  std::vector<SourceError> errors;
  std::set<std::string> materials;
  std::set<std::filesystem::path> files;
  int counter = 0;  // numbers each placed prop and generator for unique ids

  std::string kitName(const char* local) const { return prefix + ":" + local; }
  int lineOf(pugi::xml_node node) const;
  void fail(pugi::xml_node node, std::string reason);
};

// The prefix `root` binds to kKitNamespace, or "kit" if none.
std::string kitPrefix(pugi::xml_node root);

// Expands every <kit:prop> and <kit:gen> under `root`; errors go to ctx.errors.
void expandDrawing(pugi::xml_node root, ExpandContext& ctx);

// Replaces every <kit:glitter> of a scene with the sparkle sprite and the
// GlitterMarker clip it stands for, both carrying its line; errors go to
// ctx.errors.
void expandMarkers(pugi::xml_node root, ExpandContext& ctx);

// Records the kit definitions that `root`'s markup refers to with url(#id)
// and does not define itself; unknown ones are errors.
void collectMaterials(pugi::xml_node root, ExpandContext& ctx);

// Parses a file with pugixml, reporting a parse error with its line.
bool parseSvg(pugi::xml_document& doc, const std::string& text, const std::filesystem::path& file,
              std::vector<SourceError>& errors);

}  // namespace pelverine::pack
