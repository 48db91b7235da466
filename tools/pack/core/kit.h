#pragma once
// The shared art kit: material filters (and other shared definitions) from
// materials.svg, and props drawn once in props/NAME.svg and placed by name.
// A pack may hold props of its own (a level's things that no other level
// draws), looked up before the kit's. Props are loaded, expanded and digested
// once and then shared by every scene.

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace pelverine::pack {

// A prop after its own kit elements were expanded: root <svg>, anchor at (0,0).
struct KitProp {
  std::filesystem::path file;
  pugi::xml_document doc;
  std::set<std::string> materials;        // kit definitions its markup uses
  std::set<std::filesystem::path> files;  // this file and every prop it places
};

class Kit {
 public:
  // `ownProps` is the folder of the pack's own props; none when empty.
  explicit Kit(std::filesystem::path root, std::filesystem::path ownProps = {});

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& ownProps() const { return ownProps_; }
  std::filesystem::path materialsFile() const { return root_ / "materials.svg"; }
  // The pack's own prop NAME if it has one, else the kit's.
  std::filesystem::path propFile(const std::string& name) const;
  // What a bake key calls a kit file: materials.svg, or props/NAME.svg
  // wherever the prop lies, since a name stands for one file in a pack; so a
  // prop moved between the kit and a pack, its bytes unchanged, leaves the
  // keys of its scenes as they were.
  std::string keyName(const std::filesystem::path& file) const;

  // A shared definition (filter, gradient) by id, or an empty node.
  pugi::xml_node definition(const std::string& id) const;
  std::vector<std::string> definitionNames() const;

  // The prop NAME, expanded. `placing` lists the props being expanded around
  // this one, to refuse a prop that places itself. Throws SourceErrors.
  std::shared_ptr<const KitProp> prop(const std::string& name, std::vector<std::string>& placing);

  // Digest of a kit file's bytes (cached); empty if it cannot be read.
  std::string fileDigest(const std::filesystem::path& file);

 private:
  std::filesystem::path root_;
  std::filesystem::path ownProps_;
  pugi::xml_document materials_;
  std::map<std::string, pugi::xml_node> definitions_;
  std::recursive_mutex mutex_;
  std::map<std::string, std::shared_ptr<const KitProp>> props_;
  std::map<std::filesystem::path, std::string> digests_;
};

}  // namespace pelverine::pack
