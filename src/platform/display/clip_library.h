#pragma once
// The symbols and pictures of the loaded packs, and the factory for clip instances.

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/clip_def.h"

namespace pelverine::display {

// Runs whenever a child is built from a definition: after it is constructed,
// named, placed in its parent and given its key values, and before a child
// clip shows its step 1, so the hook can attach step scripts that step 1 runs.
using InstanceHook = std::function<void(Node& node, const ChildDef& def)>;

namespace detail {
// Replaced, never changed, when packs load, so live clips keep a consistent view.
struct LibraryState {
  std::map<std::string, std::shared_ptr<const ClipDef>, std::less<>> symbols;
  // The names each pack defines, sorted; a name a later pack redefines moves to it.
  std::map<std::string, std::vector<std::string>, std::less<>> packSymbols;
  std::map<std::string, SpriteInfo, std::less<>> sprites;
  InstanceHook hook;
};
}  // namespace detail

// Holds symbol definitions by name and builds instance trees from them. Packs
// are added whole or not at all; symbols may refer to symbols of packs loaded
// earlier. Clips keep the definitions they use alive, so the library may go first.
class ClipLibrary {
 public:
  ClipLibrary();

  // Parses and checks a pack.json (given parsed or as text) and adds its
  // sprites and symbols, replacing ones of the same name. Throws
  // ClipFormatError naming the pack, symbol, child and fault.
  void load(const nlohmann::json& pack, std::string_view packName);
  void loadText(std::string_view jsonText, std::string_view packName);

  const ClipDef* symbol(std::string_view name) const;
  const SpriteInfo* sprite(std::string_view name) const;
  // The symbols that `packName`, as last loaded, defines and no later pack
  // redefined, in name order (none for a pack never loaded). Valid as long as
  // symbol() would return them.
  std::vector<const ClipDef*> packSymbols(std::string_view packName) const;

  // Applies to children of clips created after the call.
  void setInstanceHook(InstanceHook hook);

  // Builds an instance of `symbol` and starts it (Clip::start); `beforeFirstStep`
  // runs before it shows its first step (to attach scripts). Null when the
  // symbol is unknown (logged).
  std::unique_ptr<Clip> create(std::string_view symbol,
                               const std::function<void(Clip&)>& beforeFirstStep = {}) const;

 private:
  std::shared_ptr<const detail::LibraryState> state_;
};

}  // namespace pelverine::display
