#pragma once
// Reading a clip kind's parameters from the JSON a scene carries for it.

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/clip_def.h"

namespace pelverine::framework::clips {

// A parameter that is missing, of the wrong type or out of range. `what()`
// names the parameter by its path, e.g. "parameter 'relock.closingStep': ...".
class ParamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the pack checker knows beyond the clip itself: whether a flag name
// exists in the level's state store, and the definitions of nested symbols.
// Either may be empty (then that check is skipped, as when a clip is built).
struct ParamContext {
  std::function<bool(std::string_view)> isFlag;
  std::function<const display::ClipDef*(std::string_view)> symbol;
  // The symbol the clip sits in, for parameters that name its neighbours.
  const display::ClipDef* scene = nullptr;
  // Told of each flag the clip sets, so the checker knows what sets a flag.
  std::function<void(std::string_view)> writes;
};

// A view of one JSON object of parameters, checked against the clip that
// carries them (its steps and children). Unknown keys are refused so that a
// misspelt parameter is reported, not ignored.
class ParamReader {
 public:
  ParamReader(const nlohmann::json& params, const display::ClipDef& clip,
              const ParamContext& context, std::string path = {});

  // Refuses keys outside `known`.
  void allowOnly(std::initializer_list<std::string_view> known) const;
  bool has(std::string_view key) const;

  // A flag of the state store, by name.
  std::string flag(std::string_view key) const;
  std::optional<std::string> optionalFlag(std::string_view key) const;
  // A step of the clip, 1..steps, at least `lowest`.
  int step(std::string_view key, int lowest = 1) const;
  std::optional<int> optionalStep(std::string_view key, int lowest = 1) const;
  // The clip's final step: the parameter if given, else its last step.
  int finalStep(std::string_view key = "finalStep") const;
  std::optional<int> optionalPositive(std::string_view key) const;
  int positive(std::string_view key) const;
  bool boolean(std::string_view key, bool fallback) const;
  std::string text(std::string_view key) const;
  std::optional<std::string> optionalText(std::string_view key) const;
  // The name of an element somewhere inside the clip.
  std::string element(std::string_view key) const;
  std::optional<std::string> optionalElement(std::string_view key) const;
  // Collectable N: the clip must hold `objectN` and the store know `obj_takenN`.
  std::optional<int> optionalCollectable(std::string_view key) const;
  // A nested object, or a list of them.
  std::optional<ParamReader> object(std::string_view key) const;
  std::vector<ParamReader> objects(std::string_view key) const;

  // Throws when the clip holds no element `name` (nested symbols included).
  void requireElement(std::string_view name, std::string_view key) const;
  // Throws when the clip's scene is known and holds no element `name`.
  void requireSceneElement(std::string_view name, std::string_view key) const;
  // A list of flag names.
  std::vector<std::string> flags(std::string_view key) const;
  // Throws when `name` is not a flag of the store.
  void requireFlag(const std::string& name, std::string_view key) const;
  // Declares that the clip sets flag `name` (a kind calls it for each flag it writes).
  void setsFlag(const std::string& name) const;
  [[noreturn]] void fail(std::string_view key, std::string_view message) const;

  const display::ClipDef& clip() const { return clip_; }
  const ParamContext& context() const { return context_; }

 private:
  const nlohmann::json* member(std::string_view key) const;
  std::string pathOf(std::string_view key) const;
  bool holdsElement(const display::ClipDef& def, std::string_view name, int depth) const;

  const nlohmann::json& params_;
  const display::ClipDef& clip_;
  const ParamContext& context_;
  std::string path_;
};

// An element that a clip hides once a flag is set: {"element": ..., "flag": ...}.
struct HiddenElement {
  std::string element;
  std::string flag;

  static std::optional<HiddenElement> fromJson(const ParamReader& params, std::string_view key);
};

// The number N of a name made of `prefix` and digits only ("zom12", "object3").
std::optional<int> numberAfter(std::string_view name, std::string_view prefix);

// The element name of collectable N and the flag that marks it taken.
std::string objectName(int number);
std::string takenFlag(int number);

}  // namespace pelverine::framework::clips
