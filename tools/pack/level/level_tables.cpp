/*
 * Loads a pack's data files in the order their contents depend on each other: rule tables,
 * puzzles, profile, then milestones. A file is found through the pack's data list, parsed by a
 * framework loader, and its faults are converted and appended to one shared error list. Most
 * faults do not stop the reading, but without a sound profile it ends early.
 */
#include "pack/level/level_tables.h"

#include <fmt/format.h>

#include "framework/level/level_files.h"
#include "framework/progress/milestone_table.h"
#include "framework/rules/loader.h"
#include "framework/state/data.h"
#include "pack/core/files.h"

namespace pelverine::pack {

namespace {

namespace files = framework::level_files;
using framework::rules::RuleSource;

// The text of the data file called `name`, if the pack lists one.
std::optional<RuleSource> dataFile(const PackDescription& description, std::string_view name,
                                   std::vector<SourceError>& errors) {
  // Compares the file name without its folder, and the first match wins: a later entry with the
  // same name is not read.
  for (const DataEntry& entry : description.data) {
    if (entry.file.filename() != name) continue;
    auto text = readFile(entry.file);
    if (!text) {
      errors.push_back({description.file, entry.line, "", "cannot read " + entry.file.string()});
      return std::nullopt;
    }
    return RuleSource{entry.file.string(), *text};
  }
  return std::nullopt;
}

std::optional<RuleSource> requiredFile(const PackDescription& description, std::string_view name,
                                       std::vector<SourceError>& errors) {
  auto source = dataFile(description, name, errors);
  if (!source) {
    errors.push_back(
        {description.file, 0, "", fmt::format("a level pack lists {} under data", name)});
  }
  return source;
}

template <typename Faults>
void append(const Faults& faults, std::vector<SourceError>& errors) {
  for (const auto& fault : faults) errors.push_back(sourceError(fault));
}

}  // namespace

LevelTables readLevelTables(const PackDescription& description, std::vector<SourceError>& errors) {
  LevelTables tables;
  std::vector<RuleSource> ruleSources;
  for (const char* name : files::kRules) {
    if (auto source = requiredFile(description, name, errors)) ruleSources.push_back(*source);
  }
  // Runs on whatever sources were found, so a missing rule file does not hide faults in the
  // others.
  auto loaded = framework::rules::loadRules(ruleSources);
  append(loaded.errors, errors);
  tables.rules = std::move(loaded.rules);

  // Puzzles are optional: with no such entry the map stays empty and no error is added.
  if (auto source = dataFile(description, files::kPuzzles, errors)) {
    framework::puzzles::DataErrors faults;
    tables.puzzles = framework::puzzles::loadPuzzleFile(framework::puzzles::standardPuzzleKinds(),
                                                        source->text, source->file, faults);
    append(faults, errors);
  }

  auto profileSource = requiredFile(description, files::kProfile, errors);
  // Rules and puzzles read so far are still returned; the milestones go unread, as they need the
  // profile's data layout.
  if (!profileSource) return tables;
  auto profile = framework::readProfile(profileSource->text, profileSource->file);
  append(profile.errors, errors);
  if (!profile.errors.empty()) return tables;
  tables.profile = std::move(profile.profile);

  if (auto source = dataFile(description, files::kProgress, errors)) {
    framework::rules::NameSet named;
    // Milestones may refer to the rules' conditions by name, so the rules must be loaded before
    // this point.
    for (const auto& [name, condition] : tables.rules.conditions) named.insert(name);
    // Uses the stored profile because the local one has been moved from.
    const framework::Data data(tables.profile->data);
    // The table itself is dropped; reading it serves to find its faults.
    append(framework::progress::readMilestoneTable(*source, named, data).errors, errors);
  }
  return tables;
}

}  // namespace pelverine::pack
