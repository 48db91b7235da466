#pragma once
// A fault found in a level's rule tables, located by file and line.

#include <string>
#include <vector>

namespace pelverine::framework::rules {

// One fault in a rule table: where it is and what is wrong, in words a level
// designer can act on.
struct RuleError {
  std::string file;
  int line = 0;  // 1-based
  std::string message;

  std::string text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// Orders errors by file, then line, then message, so a report reads top down.
void sortErrors(std::vector<RuleError>& errors);

}  // namespace pelverine::framework::rules
