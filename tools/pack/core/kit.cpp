/*
 * Loads a kit's shared materials once, and its props on demand, for scenes that refer to them by
 * name. A prop is parsed, expanded and checked for the materials and files it uses, then cached
 * with them. The caches for props and file digests share one mutex, while the definitions are
 * filled in the constructor.
 */
#include "pack/core/kit.h"

#include <fmt/format.h>

#include <algorithm>

#include "pack/core/digest.h"
#include "pack/core/expand.h"
#include "pack/core/files.h"

namespace pelverine::pack {

Kit::Kit(std::filesystem::path root, std::filesystem::path ownProps)
    : root_(std::move(root)), ownProps_(std::move(ownProps)) {
  auto text = readFile(materialsFile());
  if (!text) return;  // a kit without materials: every url(#material) is then an error
  std::vector<SourceError> errors;
  if (!parseSvg(materials_, *text, materialsFile(), errors)) throw SourceErrors(std::move(errors));
  // The stored nodes are handles into materials_, so they are valid only while that document lives
  // unchanged.
  for (pugi::xpath_node n : materials_.select_nodes("//*[@id]")) {
    definitions_[n.node().attribute("id").value()] = n.node();
  }
}

std::filesystem::path Kit::propFile(const std::string& name) const {
  const std::string file = name + ".svg";
  // A scene's own prop hides a kit prop of the same name.
  if (!ownProps_.empty() && std::filesystem::exists(ownProps_ / file)) return ownProps_ / file;
  return root_ / "props" / file;
}

std::string Kit::keyName(const std::filesystem::path& file) const {
  if (file == materialsFile()) return "materials.svg";
  // The folder is left out, so the name does not depend on where the kit is installed.
  return "props/" + file.filename().string();
}

pugi::xml_node Kit::definition(const std::string& id) const {
  auto it = definitions_.find(id);
  return it == definitions_.end() ? pugi::xml_node{} : it->second;
}

std::vector<std::string> Kit::definitionNames() const {
  std::vector<std::string> names;
  for (const auto& [name, node] : definitions_) names.push_back(name);
  return names;
}

std::string Kit::fileDigest(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  auto it = digests_.find(file);
  if (it != digests_.end()) return it->second;
  auto text = readFile(file);
  std::string digest = text ? digestOf(*text) : std::string{};
  // An unreadable file is remembered too, as an empty digest, and later changes on disk go
  // unnoticed by this Kit.
  digests_[file] = digest;
  return digest;
}

std::shared_ptr<const KitProp> Kit::prop(const std::string& name,
                                         std::vector<std::string>& placing) {
  std::lock_guard lock(mutex_);
  auto it = props_.find(name);
  if (it != props_.end()) return it->second;
  const auto file = propFile(name);
  // The chain holds the props being expanded, so finding the name in it means a loop such as a > b
  // > a.
  if (std::find(placing.begin(), placing.end(), name) != placing.end()) {
    throw SourceErrors(
        {{file, 0, "",
          fmt::format("prop '{}' places itself (through {})", name, fmt::join(placing, " > "))}});
  }
  auto text = readFile(file);
  if (!text) throw SourceErrors({{file, 0, "", "cannot read the prop file"}});
  auto prop = std::make_shared<KitProp>();
  prop->file = file;
  std::vector<SourceError> errors;
  if (!parseSvg(prop->doc, *text, file, errors)) throw SourceErrors(std::move(errors));
  ExpandContext ctx{*this, file, *text};
  ctx.prefix = kitPrefix(prop->doc.document_element());
  ctx.placing = placing;
  ctx.placing.push_back(name);
  expandDrawing(prop->doc.document_element(), ctx);
  collectMaterials(prop->doc.document_element(), ctx);
  if (!ctx.errors.empty()) throw SourceErrors(std::move(ctx.errors));
  prop->materials = std::move(ctx.materials);
  prop->files = std::move(ctx.files);
  prop->files.insert(file);
  // Stored only after success, so a failed prop is read again on the next request.
  props_[name] = prop;
  return prop;
}

}  // namespace pelverine::pack
