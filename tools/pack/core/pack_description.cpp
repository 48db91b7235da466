#include "pack/core/pack_description.h"

#include <fmt/format.h>
#include <fnmatch.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace pelverine::pack {

namespace {

// The files of a folder whose names match a pattern with '*' in its last
// part, sorted so that "zoom2" comes before "zoom10".
std::vector<std::filesystem::path> matchingFiles(const std::filesystem::path& pattern) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  const std::string name = pattern.filename().string();
  for (const auto& entry : std::filesystem::directory_iterator(pattern.parent_path(), error)) {
    if (!entry.is_regular_file()) continue;
    if (fnmatch(name.c_str(), entry.path().filename().c_str(), 0) == 0)
      found.push_back(entry.path());
  }
  auto key = [](const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    const auto digits = stem.find_first_of("0123456789");
    const std::string word = stem.substr(0, digits);
    const long number =
        digits == std::string::npos ? -1 : std::strtol(stem.c_str() + digits, nullptr, 10);
    return std::pair{word, number};
  };
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    return key(a) != key(b) ? key(a) < key(b) : a < b;
  });
  return found;
}

nlohmann::json toJson(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Sequence: {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& item : node) a.push_back(toJson(item));
      return a;
    }
    case YAML::NodeType::Map: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& kv : node) o[kv.first.as<std::string>()] = toJson(kv.second);
      return o;
    }
    case YAML::NodeType::Scalar: {
      const std::string& s = node.Scalar();
      if (node.Tag() == "!") return s;  // quoted
      if (s == "true" || s == "false") return s == "true";
      try {
        std::size_t used = 0;
        const long long i = std::stoll(s, &used);
        if (used == s.size()) return i;
        const double d = std::stod(s, &used);
        if (used == s.size()) return d;
      } catch (const std::exception&) {
      }
      return s;
    }
    default:
      return nullptr;
  }
}

}  // namespace

PackDescription readPackDescription(const std::filesystem::path& file) {
  YAML::Node root;
  try {
    root = YAML::LoadFile(file.string());
  } catch (const YAML::BadFile&) {
    throw SourceErrors({{file, 0, "", "cannot read the pack description"}});
  } catch (const YAML::Exception& e) {
    throw SourceErrors({{file, e.mark.line + 1, "", e.msg}});
  }
  std::vector<SourceError> errors;
  auto fail = [&](const YAML::Node& at, const std::string& key, const std::string& reason) {
    errors.push_back({file, at.Mark().line + 1, key, reason});
  };
  PackDescription d;
  d.file = file;
  if (!root.IsMap())
    throw SourceErrors({{file, 1, "", "the pack description must be a map of keys"}});
  const std::filesystem::path base = file.parent_path();
  const std::set<std::string> known = {"kind",   "number",  "version", "kit",      "scenes",
                                       "sounds", "symbols", "data",    "promotion"};
  for (const auto& kv : root) {
    if (!known.contains(kv.first.as<std::string>()))
      fail(kv.first, kv.first.as<std::string>(), "unknown key");
  }
  auto whole = [&](const char* key, std::uint32_t& out) {
    if (!root[key]) return fail(root, key, fmt::format("missing '{}'", key));
    try {
      const long long v = root[key].as<long long>();
      if (v < 0 || v > 0xffffffffLL) throw YAML::Exception(root[key].Mark(), "range");
      out = static_cast<std::uint32_t>(v);
    } catch (const YAML::Exception&) {
      fail(root[key], key, "must be a whole number 0 or above");
    }
  };
  if (!root["kind"] || !root["kind"].IsScalar()) {
    fail(root, "kind", "missing 'kind' (level, ui, shell or promo)");
  } else {
    d.kind = root["kind"].as<std::string>();
    if (d.kind != "level" && d.kind != "ui" && d.kind != "shell" && d.kind != "promo") {
      fail(root["kind"], "kind", "must be level, ui, shell or promo");
    }
  }
  whole("number", d.number);
  whole("version", d.version);
  d.kit = base / (root["kit"] ? root["kit"].as<std::string>() : std::string("kit"));
  std::set<std::string> names;
  if (root["scenes"]) {
    if (!root["scenes"].IsSequence()) fail(root["scenes"], "scenes", "must be a list");
    for (const auto& item : root["scenes"]) {
      SceneEntry e;
      e.line = item.Mark().line + 1;
      if (item.IsScalar() && item.as<std::string>().find('*') != std::string::npos) {
        // "scenes/*.svg": every matching file of that folder, in natural order.
        const auto files = matchingFiles(base / item.as<std::string>());
        if (files.empty()) fail(item, "scenes", "the pattern matches no file");
        for (const auto& matched : files) {
          SceneEntry match{matched, matched.stem().string(), e.line};
          if (!names.insert(match.name).second)
            fail(item, "scenes", fmt::format("scene name '{}' is used twice", match.name));
          d.scenes.push_back(match);
        }
        continue;
      }
      if (item.IsScalar()) {
        e.file = base / item.as<std::string>();
      } else if (item.IsMap() && item["file"]) {
        e.file = base / item["file"].as<std::string>();
        if (item["name"]) e.name = item["name"].as<std::string>();
      } else {
        fail(item, "scenes", "each scene is a path or {file: ..., name: ...}");
        continue;
      }
      if (e.name.empty()) e.name = e.file.stem().string();
      if (!names.insert(e.name).second)
        fail(item, "scenes", fmt::format("scene name '{}' is used twice", e.name));
      if (!std::filesystem::exists(e.file))
        fail(item, "scenes", fmt::format("no file {}", e.file.string()));
      d.scenes.push_back(e);
    }
  }
  if (root["sounds"]) {
    if (!root["sounds"].IsSequence()) fail(root["sounds"], "sounds", "must be a list");
    for (const auto& item : root["sounds"]) {
      if (!item.IsMap() || !item["source"]) {
        fail(item, "sounds", "each sound is {name: ..., source: ...}");
        continue;
      }
      SoundEntry s{item["name"] ? item["name"].as<std::string>() : std::string{},
                   base / item["source"].as<std::string>(), item.Mark().line + 1};
      if (s.name.empty()) s.name = s.source.stem().string();
      if (!std::filesystem::exists(s.source))
        fail(item, "sounds", fmt::format("no file {}", s.source.string()));
      d.sounds.push_back(s);
    }
  }
  if (root["data"]) {
    if (!root["data"].IsSequence()) fail(root["data"], "data", "must be a list of files");
    for (const auto& item : root["data"]) {
      if (!item.IsScalar()) {
        fail(item, "data", "each data entry is a file path");
        continue;
      }
      DataEntry entry{base / item.as<std::string>(), item.Mark().line + 1};
      if (!std::filesystem::is_regular_file(entry.file))
        fail(item, "data", fmt::format("no file {}", entry.file.string()));
      d.data.push_back(entry);
    }
  }
  if (root["symbols"]) {
    if (!root["symbols"].IsMap())
      fail(root["symbols"], "symbols", "must be a map of symbol name to symbol");
    else
      d.symbols = toJson(root["symbols"]);
  }
  if (root["promotion"]) {
    if (d.kind != "promo" || !root["promotion"].IsMap())
      fail(root["promotion"], "promotion", "only a promo pack has offers, as a map of lists");
    else
      d.promotion = toJson(root["promotion"]);
  }
  if (!errors.empty()) throw SourceErrors(std::move(errors));
  return d;
}

}  // namespace pelverine::pack
