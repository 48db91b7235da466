/*
 * Turns a YAML pack description, with an optional defaults file beneath it, into one checked
 * PackDescription. The two files become layers, defaults first: single values are looked up from
 * the description down, while list entries are gathered from the defaults up. Problems with keys
 * and entries are mostly collected with file and line and thrown together at the end, whereas a
 * file that cannot be loaded stops the reading at once.
 */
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
  // A folder that cannot be opened sets the error code instead of throwing, so the list stays
  // empty and the caller reports a pattern without matches. The folder part is opened literally; a
  // '*' there is no wildcard.
  for (const auto& entry : std::filesystem::directory_iterator(pattern.parent_path(), error)) {
    if (!entry.is_regular_file()) continue;
    if (fnmatch(name.c_str(), entry.path().filename().c_str(), 0) == 0)
      found.push_back(entry.path());
  }
  // Splits a stem at its first digit: "zoom10" gives ("zoom", 10) and "zoom2" gives ("zoom", 2),
  // so they compare as numbers. A stem without digits gets -1 and sorts before "zoom0". Anything
  // after the first run of digits is ignored here.
  auto key = [](const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    const auto digits = stem.find_first_of("0123456789");
    const std::string word = stem.substr(0, digits);
    const long number =
        digits == std::string::npos ? -1 : std::strtol(stem.c_str() + digits, nullptr, 10);
    return std::pair{word, number};
  };
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    // Equal keys, such as those of "a1x" and "a1y", fall back to the whole path, since a directory
    // is listed in no fixed order.
    return key(a) != key(b) ? key(a) < key(b) : a < b;
  });
  return found;
}

// Recurses through lists and maps; only unquoted scalars are given a type, so quoting a value in
// the YAML keeps it text.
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
        // The whole text must be used up: "12" is an integer, "1.5" stops stoll after one
        // character and becomes a double, and "12px" satisfies neither and stays text. An
        // exception from either call also leads to text.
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

namespace {

// Both yaml-cpp errors become SourceErrors here. BadFile derives from Exception, so it has to be
// caught first.
YAML::Node loadDescription(const std::filesystem::path& file) {
  YAML::Node root;
  try {
    root = YAML::LoadFile(file.string());
  } catch (const YAML::BadFile&) {
    throw SourceErrors({{file, 0, "", "cannot read the pack description"}});
  } catch (const YAML::Exception& e) {
    throw SourceErrors({{file, e.mark.line + 1, "", e.msg}});
  }
  // An empty file loads as a null node, so it is refused here too.
  if (!root.IsMap())
    throw SourceErrors({{file, 1, "", "the pack description must be a map of keys"}});
  return root;
}

// One file of a description: the description itself, or the defaults it
// names, whose entries count as written in the description's own folder.
struct Layer {
  std::filesystem::path file;
  YAML::Node root;
};

}  // namespace

PackDescription readPackDescription(const std::filesystem::path& file) {
  std::vector<Layer> layers{{file, loadDescription(file)}};
  const std::filesystem::path base = file.parent_path();
  if (const YAML::Node named = layers.front().root["defaults"]) {
    const std::filesystem::path defaults = base / named.as<std::string>();
    if (!std::filesystem::is_regular_file(defaults)) {
      throw SourceErrors({{file, named.Mark().line + 1, "defaults",
                           fmt::format("no file {}", defaults.string())}});
    }
    // Goes in front, so that forward loops meet the defaults first and pick, which walks
    // backwards, meets them last.
    layers.insert(layers.begin(), {defaults, loadDescription(defaults)});
  }
  std::vector<SourceError> errors;
  // Records a problem and lets reading go on, so one run can report several mistakes.
  auto fail = [&](const Layer& in, const YAML::Node& at, const std::string& key,
                  const std::string& reason) {
    errors.push_back({in.file, at.Mark().line + 1, key, reason});
  };
  // Taken only after the insert above, which moves the elements and would leave an earlier
  // reference dangling.
  const Layer& own = layers.back();
  // A key the description leaves out is taken from its defaults.
  auto pick = [&](const char* key) -> std::pair<const Layer*, YAML::Node> {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
      // Presence decides, not content: a key written with no value still hides the one in the
      // defaults. The layer is returned with the node so that an error names the file the value
      // came from.
      if (YAML::Node node = layer->root[key]) return {&*layer, node};
    }
    return {&own, YAML::Node(YAML::NodeType::Undefined)};
  };
  PackDescription d;
  d.file = file;
  const std::set<std::string> known = {"kind",   "number",  "version", "kit",      "scenes",
                                       "sounds", "symbols", "data",    "promotion"};
  for (const Layer& layer : layers) {
    for (const auto& kv : layer.root) {
      const std::string key = kv.first.as<std::string>();
      // Only the description itself may name defaults. The same key inside the defaults file is
      // reported as unknown, so defaults do not chain.
      if (key == "defaults" && &layer == &own) continue;
      if (!known.contains(key)) fail(layer, kv.first, key, "unknown key");
    }
  }
  auto whole = [&](const char* key, std::uint32_t& out) {
    auto [in, node] = pick(key);
    if (!node) return fail(own, own.root, key, fmt::format("missing '{}'", key));
    try {
      const long long v = node.as<long long>();
      // Thrown only to reach the handler below, which gives a value out of range the same message
      // as one that is not a number. 4294967295 is the largest accepted.
      if (v < 0 || v > 0xffffffffLL) throw YAML::Exception(node.Mark(), "range");
      out = static_cast<std::uint32_t>(v);
    } catch (const YAML::Exception&) {
      fail(*in, node, key, "must be a whole number 0 or above");
    }
  };
  if (auto [in, kind] = pick("kind"); !kind || !kind.IsScalar()) {
    fail(own, own.root, "kind", "missing 'kind' (level, ui, shell or promo)");
  } else {
    d.kind = kind.as<std::string>();
    if (d.kind != "level" && d.kind != "ui" && d.kind != "shell" && d.kind != "promo") {
      fail(*in, kind, "kind", "must be level, ui, shell or promo");
    }
  }
  whole("number", d.number);
  whole("version", d.version);
  const YAML::Node kit = pick("kit").second;
  d.props = base / "props";
  // Joined to the description's folder even when the key comes from the defaults; an absolute path
  // would replace that folder.
  d.kit = base / (kit ? kit.as<std::string>() : std::string("kit"));
  // The defaults' entries of a list come first, then the description's own.
  std::set<std::string> names;
  // The set of names spans both layers, so a scene in the description cannot override one of the
  // same name from the defaults; it is an error.
  for (const Layer& layer : layers) {
    const YAML::Node scenes = layer.root["scenes"];
    if (!scenes) continue;
    if (!scenes.IsSequence()) fail(layer, scenes, "scenes", "must be a list");
    for (const auto& item : scenes) {
      SceneEntry e;
      e.line = item.Mark().line + 1;
      if (item.IsScalar() && item.as<std::string>().find('*') != std::string::npos) {
        // "scenes/*.svg": every matching file of that folder, in natural order.
        const auto files = matchingFiles(base / item.as<std::string>());
        if (files.empty()) fail(layer, item, "scenes", "the pattern matches no file");
        for (const auto& matched : files) {
          SceneEntry match{matched, matched.stem().string(), e.line};
          // Names come from stems, so "a.svg" and "a.png" matched by one pattern would clash. A
          // clashing entry is still added, which does no harm because the recorded error prevents
          // the description from being returned.
          if (!names.insert(match.name).second)
            fail(layer, item, "scenes", fmt::format("scene name '{}' is used twice", match.name));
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
        fail(layer, item, "scenes", "each scene is a path or {file: ..., name: ...}");
        continue;
      }
      if (e.name.empty()) e.name = e.file.stem().string();
      if (!names.insert(e.name).second)
        fail(layer, item, "scenes", fmt::format("scene name '{}' is used twice", e.name));
      if (!std::filesystem::exists(e.file))
        fail(layer, item, "scenes", fmt::format("no file {}", e.file.string()));
      d.scenes.push_back(e);
    }
  }
  for (const Layer& layer : layers) {
    const YAML::Node sounds = layer.root["sounds"];
    if (!sounds) continue;
    if (!sounds.IsSequence()) fail(layer, sounds, "sounds", "must be a list");
    for (const auto& item : sounds) {
      if (!item.IsMap() || !item["source"]) {
        fail(layer, item, "sounds", "each sound is {name: ..., source: ...}");
        continue;
      }
      SoundEntry s{item["name"] ? item["name"].as<std::string>() : std::string{},
                   base / item["source"].as<std::string>(), item.Mark().line + 1};
      // Without a name, a source "audio/drop.ogg" is called "drop".
      if (s.name.empty()) s.name = s.source.stem().string();
      if (!std::filesystem::exists(s.source))
        fail(layer, item, "sounds", fmt::format("no file {}", s.source.string()));
      d.sounds.push_back(s);
    }
  }
  for (const Layer& layer : layers) {
    const YAML::Node data = layer.root["data"];
    if (!data) continue;
    if (!data.IsSequence()) fail(layer, data, "data", "must be a list of files");
    for (const auto& item : data) {
      if (!item.IsScalar()) {
        fail(layer, item, "data", "each data entry is a file path");
        continue;
      }
      const int line = item.Mark().line + 1;
      if (item.as<std::string>().find('*') != std::string::npos) {
        // "texts/*.po": every matching file, in the same order on every machine.
        const auto files = matchingFiles(base / item.as<std::string>());
        if (files.empty()) fail(layer, item, "data", "the pattern matches no file");
        for (const auto& matched : files) d.data.push_back({matched, line});
        continue;
      }
      DataEntry entry{base / item.as<std::string>(), line};
      if (!std::filesystem::is_regular_file(entry.file))
        fail(layer, item, "data", fmt::format("no file {}", entry.file.string()));
      d.data.push_back(entry);
    }
  }
  // Taken whole from one layer: symbols in the description replace those of the defaults rather
  // than being merged with them.
  if (auto [in, symbols] = pick("symbols"); symbols) {
    if (!symbols.IsMap())
      fail(*in, symbols, "symbols", "must be a map of symbol name to symbol");
    else
      d.symbols = toJson(symbols);
  }
  if (auto [in, promotion] = pick("promotion"); promotion) {
    // Needs d.kind, so this must stay after the kind is read. A promo pack without this key passes
    // and keeps a null promotion.
    if (d.kind != "promo" || !promotion.IsMap())
      fail(*in, promotion, "promotion", "only a promo pack has offers, as a map of lists");
    else
      d.promotion = toJson(promotion);
  }
  // The only way out with recorded errors, so a caller never receives a partly valid description.
  if (!errors.empty()) throw SourceErrors(std::move(errors));
  return d;
}

}  // namespace pelverine::pack
