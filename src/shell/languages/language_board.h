#pragma once
// The 25 language plaques that both language lists show: each carries its
// language's name in that language's own script, and the chosen one is marked.

#include <functional>
#include <vector>

#include "platform/display/node.h"
#include "shell/screen_kit.h"

namespace pelverine::shell {

// The plaque's art, drawn at the board's first place.
inline constexpr const char* kLanguagePlaqueSymbol = "shell_langplaque";

class LanguageBoard {
 public:
  // Builds the plaques `l1` to `l25` into `parent`; `tapped(N)` runs after
  // the click when plaque N is tapped.
  LanguageBoard(const ScreenParts& parts, display::Node& parent, std::function<void(int)> tapped);

  // Shows plaque N marked and every other one plain.
  void mark(int number);
  int marked() const { return marked_; }

 private:
  struct Plaque {
    display::Node* node = nullptr;
    display::Node* mark = nullptr;  // the lit rim of the chosen plaque
  };

  std::vector<Plaque> plaques_;
  int marked_ = 0;
};

}  // namespace pelverine::shell
