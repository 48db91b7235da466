#pragma once
// A fault in a level's puzzle data, named by file, line and what is wrong, so
// that the pack checker can print it and the developer can go straight there.

#include <string>
#include <vector>

namespace pelverine::framework::puzzles {

struct DataError {
  std::string file;
  int line = 0;  // 1-based; 0 when the fault has no single line
  std::string message;

  // "file:line: message"
  std::string text() const;
};

using DataErrors = std::vector<DataError>;

}  // namespace pelverine::framework::puzzles
