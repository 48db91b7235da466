// Checked reading of clip parameters.
#include "framework/clips/params.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <fmt/format.h>

namespace pelverine::framework::clips {

namespace {
// Nested symbols are searched this deep for an element; scenes nest far less.
constexpr int kMaxElementDepth = 8;
}  // namespace

// Reads the whole rest of the name as a number: "object12" after "object" goes 1, then 1 * 10 + 2
// = 12. A name with no digits, or with anything else among them, gives nothing. Leading zeros are
// accepted, so "object007" gives 7.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
  constexpr std::size_t kMaxDigits = 6;
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  // Six digits reach at most 999999, so the sum below cannot overflow an int.
  if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
  int number = 0;
  for (const char c : digits) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string objectName(int number) { return fmt::format("object{}", number); }
std::string takenFlag(int number) { return fmt::format("obj_taken{}", number); }

ParamReader::ParamReader(const nlohmann::json& params, const display::ClipDef& clip,
                         const ParamContext& context, std::string path)
    : params_(params), clip_(clip), context_(context), path_(std::move(path)) {
  // Null passes and reads as an empty set of parameters: optional ones take their defaults and
  // required ones are reported missing.
  if (!params_.is_null() && !params_.is_object()) {
    throw ParamError(path_.empty() ? std::string("params must be an object")
                                   : fmt::format("parameter '{}' must be an object", path_));
  }
}

// Builds the name shown in errors: "step" under "second" becomes "second.step", and "flag" under
// "sockets[1]" becomes "sockets[1].flag". An empty key names the object itself.
std::string ParamReader::pathOf(std::string_view key) const {
  if (key.empty()) return path_;
  return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
}

// Throws on every path. The readers below rely on that, as they dereference an optional or convert
// a value right after the check that calls this.
void ParamReader::fail(std::string_view key, std::string_view message) const {
  const std::string path = pathOf(key);
  // An empty key reports a fault of the clip itself rather than of one parameter.
  if (path.empty()) throw ParamError(std::string(message));
  throw ParamError(fmt::format("parameter '{}': {}", path, message));
}

// A key whose value is null still counts as present, so it fails the type check of its reader and
// does not fall back to a default.
const nlohmann::json* ParamReader::member(std::string_view key) const {
  if (!params_.is_object()) return nullptr;
  const auto it = params_.find(key);
  return it == params_.end() ? nullptr : &*it;
}

bool ParamReader::has(std::string_view key) const { return member(key) != nullptr; }

// Checks one level only; a nested object needs its own call. Catching unknown keys keeps a
// misspelt optional parameter from being silently ignored.
void ParamReader::allowOnly(std::initializer_list<std::string_view> known) const {
  if (!params_.is_object()) return;
  for (const auto& [key, value] : params_.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      fail(key, "is not a parameter of this kind");
    }
  }
}

std::optional<std::string> ParamReader::optionalText(std::string_view key) const {
  const nlohmann::json* value = member(key);
  if (value == nullptr) return std::nullopt;
  // The type is tested first because get_ref throws its own error on a value that is not a string.
  if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
    fail(key, "must be a non-empty string");
  }
  return value->get<std::string>();
}

std::string ParamReader::text(std::string_view key) const {
  auto value = optionalText(key);
  if (!value) fail(key, "is missing");
  return *value;
}

void ParamReader::requireFlag(const std::string& name, std::string_view key) const {
  // Without a lookup in the context, any name is accepted.
  if (context_.isFlag && !context_.isFlag(name)) {
    fail(key, fmt::format("'{}' is not a flag of the level", name));
  }
}

// Reports the name to the context as one the clip writes; it does not check that the level has
// such a flag.
void ParamReader::setsFlag(const std::string& name) const {
  if (context_.writes) context_.writes(name);
}

std::optional<std::string> ParamReader::optionalFlag(std::string_view key) const {
  auto name = optionalText(key);
  if (name) requireFlag(*name, key);
  return name;
}

std::string ParamReader::flag(std::string_view key) const {
  auto name = optionalFlag(key);
  if (!name) fail(key, "is missing");
  return *name;
}

std::optional<int> ParamReader::optionalPositive(std::string_view key) const {
  const nlohmann::json* value = member(key);
  if (value == nullptr) return std::nullopt;
  // The range is tested as long long before the cast, so 2147483648 is refused and not wrapped. A
  // value written as 3.0 is not an integer to the JSON library and is refused too.
  if (!value->is_number_integer() || value->get<long long>() < 1 ||
      value->get<long long>() > std::numeric_limits<int>::max()) {
    fail(key, "must be a whole number of at least 1");
  }
  return static_cast<int>(value->get<long long>());
}

int ParamReader::positive(std::string_view key) const {
  auto value = optionalPositive(key);
  if (!value) fail(key, "is missing");
  return *value;
}

// Both bounds are inclusive: with lowest 2 and a clip of 10 steps, 2 and 10 pass while 1 and 11
// fail.
std::optional<int> ParamReader::optionalStep(std::string_view key, int lowest) const {
  auto value = optionalPositive(key);
  if (value && (*value < lowest || *value > clip_.steps)) {
    fail(key,
         fmt::format("step {} is outside {}..{} of {}", *value, lowest, clip_.steps, clip_.name));
  }
  return value;
}

// The step is required; lowest only bounds it and is never used as a value.
int ParamReader::step(std::string_view key, int lowest) const {
  auto value = optionalStep(key, lowest);
  if (!value) fail(key, "is missing");
  return *value;
}

int ParamReader::finalStep(std::string_view key) const {
  // With the key given, a one-step clip is refused by the range check below instead, since nothing
  // lies within 2..1.
  if (clip_.steps < 2 && !has(key))
    fail(key, fmt::format("{} has no step after step 1", clip_.name));
  // Defaults to the clip's last step.
  return optionalStep(key, 2).value_or(clip_.steps);
}

bool ParamReader::boolean(std::string_view key, bool fallback) const {
  const nlohmann::json* value = member(key);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) fail(key, "must be true or false");
  return value->get<bool>();
}

// Looks through the direct children first, then goes down into nested symbols one after another. A
// symbol the context cannot find is skipped.
bool ParamReader::holdsElement(const display::ClipDef& def, std::string_view name,
                               int depth) const {
  for (const display::ChildDef& child : def.children) {
    if (child.name == name) return true;
  }
  // The limit also ends the search if a symbol contains itself. Without a symbol lookup, only
  // direct children can match.
  if (depth >= kMaxElementDepth || !context_.symbol) return false;
  for (const display::ChildDef& child : def.children) {
    if (child.content != display::ChildDef::Content::Symbol) continue;
    const display::ClipDef* nested = context_.symbol(child.symbol);
    if (nested != nullptr && holdsElement(*nested, name, depth + 1)) return true;
  }
  return false;
}

void ParamReader::requireElement(std::string_view name, std::string_view key) const {
  if (!holdsElement(clip_, name, 0)) {
    fail(key, fmt::format("{} holds no element '{}'", clip_.name, name));
  }
}

std::optional<std::string> ParamReader::optionalElement(std::string_view key) const {
  auto name = optionalText(key);
  if (name) requireElement(*name, key);
  return name;
}

std::string ParamReader::element(std::string_view key) const {
  auto name = optionalElement(key);
  if (!name) fail(key, "is missing");
  return *name;
}

void ParamReader::requireSceneElement(std::string_view name, std::string_view key) const {
  // With no scene in the context, the check is passed over.
  if (context_.scene != nullptr && !holdsElement(*context_.scene, name, 0)) {
    fail(key, fmt::format("{} holds no element '{}'", context_.scene->name, name));
  }
}

std::vector<std::string> ParamReader::flags(std::string_view key) const {
  std::vector<std::string> names;
  const nlohmann::json* value = member(key);
  if (value == nullptr) return names;
  // Absent gives an empty result but an empty list is an error, so a caller may take an empty
  // result to mean the key is missing.
  if (!value->is_array() || value->empty()) fail(key, "must be a non-empty list of flag names");
  for (const auto& item : *value) {
    if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
      fail(key, "must be a non-empty list of flag names");
    }
    names.push_back(item.get<std::string>());
    requireFlag(names.back(), key);
  }
  return names;
}

// The whole object may be absent, but once given it needs both its element and its flag.
std::optional<HiddenElement> HiddenElement::fromJson(const ParamReader& params,
                                                     std::string_view key) {
  const auto object = params.object(key);
  if (!object) return std::nullopt;
  object->allowOnly({"element", "flag"});
  return HiddenElement{object->element("element"), object->flag("flag")};
}

// A collectable needs both halves of its pair: 5 is accepted only if the clip holds "object5" and
// "obj_taken5" is a flag.
std::optional<int> ParamReader::optionalCollectable(std::string_view key) const {
  auto number = optionalPositive(key);
  if (number) {
    requireElement(objectName(*number), key);
    requireFlag(takenFlag(*number), key);
  }
  return number;
}

std::optional<ParamReader> ParamReader::object(std::string_view key) const {
  const nlohmann::json* value = member(key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_object()) fail(key, "must be an object");
  // The nested reader keeps the same clip and context, so its steps and elements are still checked
  // against the whole clip; only the path grows.
  return ParamReader(*value, clip_, context_, pathOf(key));
}

std::vector<ParamReader> ParamReader::objects(std::string_view key) const {
  std::vector<ParamReader> items;
  const nlohmann::json* value = member(key);
  if (value == nullptr) return items;
  if (!value->is_array()) fail(key, "must be a list of objects");
  for (std::size_t i = 0; i < value->size(); ++i) {
    // Positions count from 1 in errors: the first item of "sockets" is "sockets[1]".
    const std::string itemPath = fmt::format("{}[{}]", pathOf(key), i + 1);
    // Needed besides the constructor's own check, which would let a null item through as an empty
    // object.
    if (!(*value)[i].is_object()) {
      throw ParamError(fmt::format("parameter '{}' must be an object", itemPath));
    }
    items.emplace_back((*value)[i], clip_, context_, itemPath);
  }
  return items;
}

}  // namespace pelverine::framework::clips
