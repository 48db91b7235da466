#include "pack/level/level_check.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "framework/clips/clip_kind_registry.h"
#include "framework/clips/content_clip.h"
#include "framework/content/puzzle_clip.h"
#include "framework/level/level_files.h"
#include "framework/state/data.h"
#include "pack/core/clip_groups.h"
#include "pack/core/files.h"
#include "pack/level/level_names.h"
#include "pack/level/level_tables.h"
#include "pack/level/level_vocabulary.h"
#include "platform/display/clip_library.h"

namespace pelverine::pack {

namespace {

namespace clips = framework::clips;
namespace rules = framework::rules;

// The controller's steps that show a drawn scene: rooms, close-ups, inspect views.
constexpr const char* kRoomPrefix = "main";
constexpr const char* kCloseUpPrefix = "zoom";
constexpr const char* kInspectPrefix = "iner";

// Where a child of a baked scene was written: a sprite's line, or the line of
// the clip that gives its group the kind (else the group's first clip).
int lineOfChild(const BakedScene& scene, const std::string& child) {
  std::vector<std::string> names;
  for (const BakedSprite& sprite : scene.sprites) {
    if (sprite.name == child) return sprite.line;
    names.push_back(sprite.name);
  }
  for (const ClipGroup& group : groupClips(names, scene.clips)) {
    if (group.name != child) continue;
    for (std::size_t clip : group.clips) {
      if (!scene.clips[clip].kind.empty()) return scene.clips[clip].line;
    }
    return scene.clips[group.clips.front()].line;
  }
  return 0;
}

// Checks every clip's kind and parameters of pack `packName`, loaded into
// `library`, as the game does when it builds them, and adds the flags the
// clips set to the flags something sets.
std::vector<SourceError> checkClipKinds(const std::string& packName,
                                        const display::ClipLibrary& library,
                                        const framework::LevelProfile& profile,
                                        const framework::puzzles::PuzzlesBySymbol& puzzles,
                                        const std::map<std::string, SceneFile>& scenes,
                                        const std::filesystem::path& packFile,
                                        rules::LevelVocabulary& vocabulary) {
  clips::ClipKindRegistry kinds;
  clips::addSceneKinds(kinds);
  kinds.add(framework::content::kPuzzleClipKind, framework::content::puzzleClipKind(puzzles));

  const framework::Data data(profile.data);
  const auto isFlag = [&data](std::string_view name) { return data.isFlag(name); };
  const auto writes = [&vocabulary](std::string_view name) {
    vocabulary.settableFlags.emplace(name);
  };
  std::vector<SourceError> errors;
  for (const clips::KindFault& fault : kinds.faults(packName, library, isFlag, writes)) {
    const std::string scene = fault.symbol.substr(0, fault.symbol.find('/'));
    const auto found = scenes.find(scene);
    if (found == scenes.end()) {
      // A symbol the pack description adds rather than a scene.
      errors.push_back({packFile, 0, "",
                        fmt::format("symbol {}, child '{}', kind {}: {}", fault.symbol, fault.child,
                                    fault.kind, fault.message)});
      continue;
    }
    errors.push_back({found->second.file, lineOfChild(*found->second.scene, fault.child),
                      fault.child, fmt::format("kind {}: {}", fault.kind, fault.message)});
  }
  return errors;
}

// The room entry rules of the profile hide elements of their room. They are
// looked up as the game does at entry, in the room as built.
void checkHidingRules(const framework::LevelProfile& profile, const std::string& profileFile,
                      const display::ClipLibrary& library, std::vector<SourceError>& errors) {
  for (const auto& [room, hiding] : profile.hiding) {
    const std::unique_ptr<display::Clip> shown =
        library.symbol(room) != nullptr ? library.create(room) : nullptr;
    for (const framework::HidingRule& rule : hiding) {
      if (shown == nullptr) {
        errors.push_back(
            {profileFile, rule.line, "", fmt::format("no scene '{}' in this level", room)});
        break;
      }
      for (const std::string& element : rule.elements) {
        if (clips::findElement(*shown, element) == nullptr) {
          errors.push_back(
              {profileFile, rule.line, "", fmt::format("no element '{}' in '{}'", element, room)});
        }
      }
    }
  }
}

std::string profileFile(const PackDescription& description) {
  for (const DataEntry& entry : description.data) {
    if (entry.file.filename() == framework::level_files::kProfile) return entry.file.string();
  }
  return description.file.string();
}

// The 1-based line of the top-level key `key` of a YAML file, or 0 when the
// file or the key is not there. The loaders keep no lines of these keys.
int lineOfKey(const std::filesystem::path& file, const char* key) {
  const std::optional<std::string> text = readFile(file);
  if (!text) return 0;
  try {
    const YAML::Node root = YAML::Load(*text);
    if (!root.IsMap()) return 0;
    for (const auto& entry : root) {
      if (entry.first.Scalar() == key) return entry.first.Mark().line + 1;
    }
  } catch (const YAML::Exception&) {
  }
  return 0;
}

// The number in a level's folder name such as "level07", or nothing for a
// folder named otherwise.
std::optional<std::uint32_t> folderNumber(const PackDescription& description) {
  constexpr std::string_view kFolderPrefix = "level";
  const std::string folder = description.file.parent_path().filename().string();
  if (!folder.starts_with(kFolderPrefix)) return std::nullopt;
  const char* first = folder.data() + kFolderPrefix.size();
  const char* last = folder.data() + folder.size();
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return number;
}

// The level's number is written three times: in its folder's name, in the
// pack description and in the profile. Each file that disagrees with the
// folder (or, in a folder named otherwise, the profile that disagrees with
// the pack description) is reported at its `number`.
void checkNumbers(const PackDescription& description, const framework::LevelProfile& profile,
                  std::vector<SourceError>& errors) {
  const std::string profilePath = profileFile(description);
  const auto profileNumber = static_cast<std::uint32_t>(profile.number);
  if (const std::optional<std::uint32_t> folder = folderNumber(description)) {
    const std::string folderName = description.file.parent_path().filename().string();
    if (description.number != *folder) {
      errors.push_back(
          {description.file, lineOfKey(description.file, "number"), "",
           fmt::format("number {}, but the folder is {}", description.number, folderName)});
    }
    if (profileNumber != *folder) {
      errors.push_back(
          {profilePath, lineOfKey(profilePath, "number"), "",
           fmt::format("number {}, but the folder is {}", profile.number, folderName)});
    }
  } else if (profileNumber != description.number) {
    errors.push_back({profilePath, lineOfKey(profilePath, "number"), "",
                      fmt::format("number {}, but {} gives {}", profile.number,
                                  description.file.filename().string(), description.number)});
  }
}

}  // namespace

std::vector<SourceError> checkLevel(const PackDescription& description,
                                    const std::vector<BakedScene>& scenes,
                                    const PackPictures& pictures) {
  std::vector<SourceError> errors;
  LevelTables tables = readLevelTables(description, errors);
  // Names are checked across tables only once they all load: a table that
  // failed would otherwise be reported again through everything it defines.
  if (!tables.profile || !errors.empty()) return errors;
  const framework::LevelProfile& profile = *tables.profile;
  checkNumbers(description, profile, errors);

  const std::string packName = fmt::format("level{}", description.number);
  display::ClipLibrary library;
  try {
    library.load({{"sprites", pictures.sprites}, {"symbols", pictures.symbols}}, packName);
  } catch (const std::exception& error) {
    errors.push_back({description.file, 0, "", error.what()});
    return errors;
  }

  std::map<std::string, SceneFile> byName;
  std::vector<SceneFile> sceneFiles;
  for (std::size_t i = 0; i < scenes.size() && i < description.scenes.size(); ++i) {
    sceneFiles.push_back({&scenes[i], description.scenes[i].file});
    byName[scenes[i].name] = sceneFiles.back();
  }
  for (const std::string& label : profile.stepLabels()) {
    const bool drawn = label.starts_with(kRoomPrefix) || label.starts_with(kCloseUpPrefix) ||
                       label.starts_with(kInspectPrefix);
    if (drawn && !byName.contains(label)) {
      const std::string file = profileFile(description);
      errors.push_back({file, lineOfKey(file, "scenes"), "",
                        fmt::format("the profile counts scene '{}', but the pack has no such "
                                    "scene",
                                    label)});
    }
  }

  std::vector<std::string> sounds;
  for (const SoundEntry& sound : description.sounds) sounds.push_back(sound.name);
  rules::LevelVocabulary vocabulary =
      gatherVocabulary(library, profile, tables.puzzles, sounds, tables.rules);
  for (SourceError& error : checkClipKinds(packName, library, profile, tables.puzzles, byName,
                                           description.file, vocabulary)) {
    errors.push_back(std::move(error));
  }
  for (const rules::RuleError& error : rules::validateRules(tables.rules, vocabulary)) {
    errors.push_back(sourceError(error));
  }
  checkHidingRules(profile, profileFile(description), library, errors);
  for (SourceError& error : checkRoutedNames(sceneFiles, profile))
    errors.push_back(std::move(error));
  return errors;
}

}  // namespace pelverine::pack
