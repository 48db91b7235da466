#pragma once
// Content clip kinds by name: checking their parameters when a pack loads,
// and attaching their behaviour when a scene builds their clips.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/clips/content_clip.h"
#include "framework/clips/content_host.h"
#include "framework/clips/params.h"
#include "platform/display/clip_library.h"

namespace pelverine::framework::clips {

// A child whose kind or parameters do not fit, as the pack checker reports it.
struct KindFault {
  std::string symbol;     // the symbol that holds the child
  std::string child;      // the child's instance name
  std::size_t index = 0;  // its place among the symbol's children, from 1
  std::string kind;
  std::string message;  // what is wrong, naming the parameter
};

// What the registry knows of one kind.
struct ClipKind {
  // Throws ParamError when the parameters do not fit the clip.
  std::function<void(const ParamReader& params)> check;
  std::function<std::unique_ptr<ContentClip>(display::Clip& clip, const ParamReader& params,
                                             ContentHost& host)>
      make;
};

// A kind whose behaviour class has a nested Params with
// `static Params fromJson(const ParamReader&)` and a constructor
// (display::Clip&, Params, ContentHost&).
template <typename Behaviour>
ClipKind clipKindOf() {
  return ClipKind{[](const ParamReader& params) { (void)Behaviour::Params::fromJson(params); },
                  [](display::Clip& clip, const ParamReader& params, ContentHost& host) {
                    return std::make_unique<Behaviour>(clip, Behaviour::Params::fromJson(params),
                                                       host);
                  }};
}

// Maps kind names to kinds. Attaching also keeps two rules for every clip,
// with or without a kind: a collectable `objectN` whose `obj_takenN` is set is
// built hidden, and a marker `zomN` without a kind of its own is a
// GlitterMarker, so that every marker honours the glitter switch.
class ClipKindRegistry {
 public:
  void add(std::string name, ClipKind kind);

  // Attaches the behaviour of `def.kind` to a freshly built node (before its
  // step 1). Attaching the same kind twice attaches it once. Bad parameters
  // are logged and leave the clip without behaviour; the pack checker below
  // keeps them out of shipped packs. True when a behaviour was attached.
  bool attach(display::Node& node, const display::ChildDef& def, ContentHost& host) const;

  // The hook for ClipLibrary::setInstanceHook. The registry and the host must
  // outlive every clip the library builds while the hook is set.
  display::InstanceHook hook(ContentHost& host) const;

  // Checks every child with a kind in the symbols of pack `packName`, as
  // `library` holds them (ClipLibrary::packSymbols), resolving nested symbols
  // through it too. Each error names the pack, the symbol, the child and the
  // parameter. `isFlag` may be empty.
  std::vector<std::string> check(std::string_view packName, const display::ClipLibrary& library,
                                 const std::function<bool(std::string_view)>& isFlag) const;
  // The same check, each fault as its parts, for a caller that places it;
  // `writes` (may be empty) is told of every flag the checked clips set.
  std::vector<KindFault> faults(std::string_view packName, const display::ClipLibrary& library,
                                const std::function<bool(std::string_view)>& isFlag,
                                const std::function<void(std::string_view)>& writes = {}) const;

 private:
  std::map<std::string, ClipKind, std::less<>> kinds_;
};

// The name of the node inside a clip that owns the clip's behaviour of `kind`.
std::string behaviourNodeName(std::string_view kind);

// Adds the scene clip kinds: holders, openables, targets, missions, one-shot
// animations, the missions prompt, the home button, markers and texts.
void addSceneKinds(ClipKindRegistry& registry);

}  // namespace pelverine::framework::clips
