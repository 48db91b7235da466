#pragma once
// PACK.yaml: which pack this is and what goes into it (scenes, sounds and
// extra symbols). Paths are relative to the YAML file. `defaults: FILE` names
// a description that gives what this one leaves out and the entries its
// lists start with, its paths read from this file's folder too, so that what
// every level holds is written once.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pack/core/source_error.h"

namespace pelverine::pack {

struct SceneEntry {
  std::filesystem::path file;
  std::string name;  // the symbol name; default the file's stem
  int line = 0;
};

struct SoundEntry {
  std::string name;
  std::filesystem::path source;
  int line = 0;
};

// A level table or other data file stored as it is, under data/ in the pack.
struct DataEntry {
  std::filesystem::path file;
  int line = 0;
};

struct PackDescription {
  std::filesystem::path file;
  std::string kind;
  std::uint32_t number = 0;
  std::uint32_t version = 0;
  std::filesystem::path kit;
  std::filesystem::path props;  // the pack's own props, beside the description
  std::vector<SceneEntry> scenes;
  std::vector<SoundEntry> sounds;
  std::vector<DataEntry> data;
  nlohmann::json symbols = nlohmann::json::object();  // extra symbols, passed into pack.json
  // A promotion pack's offers, passed into pack.json as written; null for
  // every other pack.
  nlohmann::json promotion;
};

// Reads PACK.yaml. Throws SourceErrors naming file and line.
PackDescription readPackDescription(const std::filesystem::path& file);

}  // namespace pelverine::pack
