// Attaching and checking content clip kinds.
#include "framework/clips/clip_kind_registry.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace pelverine::framework::clips {

namespace {

// Keeps a table from kind names to a checker and a factory and uses it on two paths. attach works
// on a node just built: it makes the behaviour and stores it in a hidden child of the clip. faults
// works on a pack's definitions, building no clip, and check turns its results into lines of text.
// Both paths pick the kind by the same marker rule, written out in each, so a change to one must
// be made in the other.
constexpr std::string_view kGlitterKind = "GlitterMarker";
constexpr std::string_view kMarkerPrefix = "zom";
constexpr std::string_view kCollectablePrefix = "object";

// Whether `name` is a hotspot marker: "zom", then a word of lower-case
// letters or none ("hit", "p"), then the marker's number: zom12, zomhit6, zomp1.
bool isMarkerName(std::string_view name) {
  if (!name.starts_with(kMarkerPrefix)) return false;
  std::size_t at = kMarkerPrefix.size();
  while (at < name.size() && name[at] >= 'a' && name[at] <= 'z') ++at;
  // The prefix handed over ends before the first character outside a to z: for zomhit6 it is
  // "zomhit", which leaves "6" to be read as the number.
  return numberAfter(name, name.substr(0, at)).has_value();
}

// Owns a clip's behaviour; as a child of the clip it dies with it. It draws
// nothing and takes no input.
class BehaviourNode final : public display::Node {
 public:
  BehaviourNode(std::string name, std::unique_ptr<ContentClip> behaviour)
      : display::Node(std::move(name)), behaviour_(std::move(behaviour)) {
    setVisible(false);
    setInputEnabled(false);
  }
  // Needs a non-null behaviour, so a kind's factory must return an object or throw ParamError.
  ContentClip& behaviour() { return *behaviour_; }

 private:
  std::unique_ptr<ContentClip> behaviour_;
};

}  // namespace

std::string behaviourNodeName(std::string_view kind) { return fmt::format("behaviour:{}", kind); }

void ClipKindRegistry::add(std::string name, ClipKind kind) {
  // Adding a name a second time replaces the earlier kind.
  kinds_.insert_or_assign(std::move(name), std::move(kind));
}

bool ClipKindRegistry::attach(display::Node& node, const display::ChildDef& def,
                              ContentHost& host) const {
  // Done before any kind is looked up, so a taken collectable is hidden even when it has no kind
  // or is not a clip.
  if (const auto number = numberAfter(def.name, kCollectablePrefix)) {
    if (host.data().flag(takenFlag(*number))) node.setVisible(false);
  }
  std::string_view kindName = def.kind;
  if (kindName.empty() && isMarkerName(def.name)) kindName = kGlitterKind;
  if (kindName.empty()) return false;

  auto* clip = dynamic_cast<display::Clip*>(&node);
  const auto kind = kinds_.find(kindName);
  if (clip == nullptr || kind == kinds_.end()) {
    spdlog::error("element '{}': {}", def.name,
                  clip == nullptr ? fmt::format("kind {} needs a clip", kindName)
                                  : fmt::format("unknown clip kind '{}'", kindName));
    return false;
  }
  const std::string ownerName = behaviourNodeName(kindName);
  // The node's name doubles as the mark that this kind is already attached. False here means
  // nothing new was added, and it is not logged as an error.
  if (clip->child(ownerName) != nullptr) return false;

  const ParamContext context;
  std::unique_ptr<ContentClip> behaviour;
  try {
    behaviour = kind->second.make(*clip, ParamReader(def.params, clip->def(), context), host);
  } catch (const ParamError& error) {
    spdlog::error("clip {} ('{}'), kind {}: {}", clip->def().name, def.name, kindName,
                  error.what());
    return false;
  }
  // The order matters: the node must exist before setOwner can refer to it, and the helpers that
  // attach calls, such as onStep, copy that reference into their scripts, which do nothing without
  // a live owner.
  auto& owner = clip->emplaceChild<BehaviourNode>(ownerName, std::move(behaviour));
  owner.behaviour().setOwner(owner);
  owner.behaviour().attach();
  return true;
}

display::InstanceHook ClipKindRegistry::hook(ContentHost& host) const {
  return
      [this, &host](display::Node& node, const display::ChildDef& def) { attach(node, def, host); };
}

std::vector<std::string> ClipKindRegistry::check(
    std::string_view packName, const display::ClipLibrary& library,
    const std::function<bool(std::string_view)>& isFlag) const {
  std::vector<std::string> errors;
  for (const KindFault& fault : faults(packName, library, isFlag)) {
    errors.push_back(fmt::format("pack {}: symbol {}, child '{}' (#{}), kind {}: {}", packName,
                                 fault.symbol, fault.child, fault.index, fault.kind,
                                 fault.message));
  }
  return errors;
}

std::vector<KindFault> ClipKindRegistry::faults(
    std::string_view packName, const display::ClipLibrary& library,
    const std::function<bool(std::string_view)>& isFlag,
    const std::function<void(std::string_view)>& writes) const {
  std::vector<KindFault> faults;
  for (const display::ClipDef* symbolDef : library.packSymbols(packName)) {
    const display::ClipDef& symbol = *symbolDef;
    const std::string& symbolName = symbol.name;
    ParamContext context{isFlag, [&library](std::string_view name) { return library.symbol(name); },
                         &symbol, writes};
    for (std::size_t i = 0; i < symbol.children.size(); ++i) {
      const display::ChildDef& child = symbol.children[i];
      std::string_view kindName = child.kind;
      if (kindName.empty() && isMarkerName(child.name)) kindName = kGlitterKind;
      if (kindName.empty()) continue;
      // Reports places from 1, so the child at i = 0 appears as #1.
      auto fault = [&](std::string message) {
        faults.push_back(
            {symbolName, child.name, i + 1, std::string(kindName), std::move(message)});
      };
      const auto kind = kinds_.find(kindName);
      if (kind == kinds_.end()) {
        fault("unknown clip kind");
        continue;
      }
      // With no clip built, the parameters are checked against the definition of the symbol the
      // child shows; other content has no such definition and becomes a fault.
      const display::ClipDef* def = child.content == display::ChildDef::Content::Symbol
                                        ? library.symbol(child.symbol)
                                        : nullptr;
      if (def == nullptr) {
        fault("the child is not a clip of a known symbol");
        continue;
      }
      try {
        // A check stops at its first ParamError, so a child yields at most one fault and the loop
        // goes on to the next child.
        kind->second.check(ParamReader(child.params, *def, context));
      } catch (const ParamError& error) {
        fault(error.what());
      }
    }
  }
  return faults;
}

}  // namespace pelverine::framework::clips
