#pragma once
// The 25 language plaques that both language lists show: each carries its
// language's name in that language's own script, and the chosen one is marked.

#include <functional>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

// The plaque's art, drawn at the board's first place.
inline constexpr const char* kLanguagePlaqueSymbol = "shell_langplaque";

// Writes a language list's heading and its confirm plaque's word (`confirmKey`,
// `confirmEnglish`) into `scene`: both lists stand on the same board, so the
// words have the same places.
void addLanguageWords(display::Node& scene, const ShellTexts& texts, const std::string& confirmKey,
                      const std::string& confirmEnglish);

class LanguageBoard {
 public:
  // Builds the plaques `l1` to `l25` into `parent`; `tapped(N)` runs after
  // the click when plaque N is tapped.
  LanguageBoard(const ScreenParts& parts, display::Node& parent,
                const std::function<void(int)>& tapped);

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
