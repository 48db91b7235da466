// Loading packs' symbol definitions and building clip instances from them.
#include "platform/display/clip_library.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

namespace pelverine::display {

namespace {

using SymbolMap = std::map<std::string, std::shared_ptr<const ClipDef>, std::less<>>;

// Checks that every child refers to a known picture or symbol, that `show`
// steps exist, and that no symbol contains itself.
void checkReferences(const detail::LibraryState& state, const PackDefs& added,
                     std::string_view packName) {
  // Walks just the added symbols but looks names up in the merged state, so a pack may refer to
  // its own symbols in any order and to those of earlier packs.
  for (const auto& [name, def] : added.symbols) {
    for (std::size_t i = 0; i < def.children.size(); ++i) {
      const ChildDef& child = def.children[i];
      const std::string where =
          fmt::format("pack {}: symbol {}, child '{}' (#{})", packName, name, child.name, i + 1);
      if (child.content == ChildDef::Content::Sprite && !state.sprites.contains(child.sprite)) {
        throw ClipFormatError(fmt::format("{}: unknown sprite '{}'", where, child.sprite));
      }
      if (child.content != ChildDef::Content::Symbol) continue;
      const auto it = state.symbols.find(child.symbol);
      if (it == state.symbols.end()) {
        throw ClipFormatError(fmt::format("{}: unknown symbol '{}'", where, child.symbol));
      }
      for (std::size_t k = 0; k < child.keys.size(); ++k) {
        const auto& show = child.keys[k].show;
        // Compares with the definition in force after merging. A 'show' carried forward by
        // fillForward() repeats in later keys, so the error names the first key that holds the
        // value.
        if (show && *show > it->second->steps) {
          throw ClipFormatError(fmt::format("{}, key #{}: 'show' is {} but {} has {} steps", where,
                                            k + 1, *show, child.symbol, it->second->steps));
        }
      }
    }
  }
}

// Open means the symbol is on the path being followed right now; Done means everything below it
// has been searched. Unseen has to stay first, since it is the zero value that marks[name] creates
// for a new entry.
enum class Mark { Unseen, Open, Done };

// A depth-first walk over child symbols, where reaching an Open symbol again means a loop. If A
// holds B and B holds A, the walk from A throws with the trail "A > B > A". A symbol used twice
// without a loop is Done by the second visit and passes.
void checkCycles(const SymbolMap& symbols, const std::string& name,
                 std::map<std::string, Mark, std::less<>>& marks, std::vector<std::string>& trail,
                 std::string_view packName) {
  Mark& mark = marks[name];
  if (mark == Mark::Done) return;
  // Pushed before the Open test, so the printed trail ends with the repeated name.
  trail.push_back(name);
  if (mark == Mark::Open) {
    throw ClipFormatError(fmt::format("pack {}: symbol {} contains itself ({})", packName, name,
                                      fmt::join(trail, " > ")));
  }
  mark = Mark::Open;
  const auto it = symbols.find(name);
  if (it != symbols.end()) {
    for (const ChildDef& child : it->second->children) {
      if (child.content == ChildDef::Content::Symbol) {
        checkCycles(symbols, child.symbol, marks, trail, packName);
      }
    }
  }
  marks[name] = Mark::Done;
  trail.pop_back();
}

}  // namespace

// state_ points to an empty state from the start, so the other methods use it without a null
// check.
ClipLibrary::ClipLibrary() : state_(std::make_shared<detail::LibraryState>()) {}

void ClipLibrary::load(const nlohmann::json& pack, std::string_view packName) {
  PackDefs added = parsePackDefs(pack, packName);
  // Build the next state aside, so a faulty pack leaves the library as it was.
  auto next = std::make_shared<detail::LibraryState>(*state_);
  for (auto& [name, info] : added.sprites) next->sprites.insert_or_assign(name, info);
  std::vector<std::string> names;
  for (auto& [name, def] : added.symbols) {
    // Copied rather than moved, because the checks below still walk added.symbols.
    next->symbols.insert_or_assign(name, std::make_shared<const ClipDef>(def));
    names.push_back(name);
  }
  // Takes redefined names away from their former packs before the new list goes in. If pack a has
  // Door and Lamp and pack b brings its own Door, a keeps Lamp and b gets Door.
  for (auto& [owner, owned] : next->packSymbols) {
    std::erase_if(owned,
                  [&added](const std::string& name) { return added.symbols.contains(name); });
  }
  next->packSymbols.insert_or_assign(std::string(packName), std::move(names));
  checkReferences(*next, added, packName);
  std::map<std::string, Mark, std::less<>> marks;
  std::vector<std::string> trail;
  // Starting from the added symbols is enough: symbols from before were already checked, so a new
  // loop has to pass through an added one. The shared marks keep a symbol from being searched
  // twice.
  for (const auto& [name, def] : added.symbols) {
    checkCycles(next->symbols, name, marks, trail, packName);
  }
  // The one change to the library itself, made after the last step that can throw.
  state_ = std::move(next);
}

void ClipLibrary::loadText(std::string_view jsonText, std::string_view packName) {
  nlohmann::json pack;
  try {
    pack = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::parse_error& error) {
    throw ClipFormatError(
        fmt::format("pack {}: pack.json is not valid JSON: {}", packName, error.what()));
  }
  // Outside the try block, since load() already throws errors that name their place.
  load(pack, packName);
}

const ClipDef* ClipLibrary::symbol(std::string_view name) const {
  const auto it = state_->symbols.find(name);
  return it == state_->symbols.end() ? nullptr : it->second.get();
}

// The pointer leads into the current state's map, and load() and setInstanceHook() both replace
// that state. Look the sprite up again after either call instead of keeping the pointer.
const SpriteInfo* ClipLibrary::sprite(std::string_view name) const {
  const auto it = state_->sprites.find(name);
  return it == state_->sprites.end() ? nullptr : &it->second;
}

std::vector<const ClipDef*> ClipLibrary::packSymbols(std::string_view packName) const {
  std::vector<const ClipDef*> defs;
  const auto owned = state_->packSymbols.find(packName);
  if (owned == state_->packSymbols.end()) return defs;
  // symbol() finds every listed name, because load() adds or replaces symbols but does not remove
  // them.
  for (const std::string& name : owned->second) defs.push_back(symbol(name));
  return defs;
}

void ClipLibrary::setInstanceHook(InstanceHook hook) {
  // Works on a copy, so clips built earlier go on with the state, and the hook, they were given.
  auto next = std::make_shared<detail::LibraryState>(*state_);
  next->hook = std::move(hook);
  state_ = std::move(next);
}

std::unique_ptr<Clip> ClipLibrary::create(std::string_view symbol,
                                          const std::function<void(Clip&)>& beforeFirstStep) const {
  const auto it = state_->symbols.find(symbol);
  if (it == state_->symbols.end()) {
    spdlog::error("no symbol '{}' to create", symbol);
    return nullptr;
  }
  // The clip shares the state and its definition, which is what lets it outlive the library or a
  // later load.
  auto clip = std::make_unique<Clip>(state_, it->second);
  clip->setName(it->first);
  // The name is already set when the callback runs, and start() has not been called, so scripts
  // attached here are in place for the first step.
  if (beforeFirstStep) beforeFirstStep(*clip);
  clip->start();
  return clip;
}

}  // namespace pelverine::display
