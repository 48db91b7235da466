#pragma once
// Reads a level's rule files (YAML) into LevelRules, collecting every fault
// with its file and line instead of stopping at the first.

#include <string>
#include <vector>

#include "framework/rules/error.h"
#include "framework/rules/level_rules.h"

namespace pelverine::framework::rules {

// The text of one rule file and the name to report it by.
struct RuleSource {
  std::string file;
  std::string text;
};

struct LoadResult {
  LevelRules rules;
  std::vector<RuleError> errors;  // sorted by file and line; empty when sound
};

// Parses and merges the files. Besides the notation itself it checks what
// the files say among themselves: named conditions that form a cycle, runs
// and shared hint runs that are used but never defined or that include
// themselves, `else` before a list's end, and names defined twice.
LoadResult loadRules(const std::vector<RuleSource>& sources);

}  // namespace pelverine::framework::rules
