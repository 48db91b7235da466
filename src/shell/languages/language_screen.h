#pragma once
// The language screen "lang" of the first start: the board of 25 language
// plaques with its close ring `mcClose`, and the confirm plaque
// `Titlecontinue`, whose words follow the language tapped.

#include <functional>
#include <memory>

#include "platform/content/pack_shelf.h"
#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"
#include "shell/kit/shell_texts.h"
#include "shell/languages/language_board.h"

namespace pelverine::shell {

inline constexpr const char* kLanguageScreenSymbol = "shell_lang";

class LanguageScreen {
 public:
  struct Actions {
    // Language N was tapped; the player's language is N from now on.
    std::function<void(int number)> select;
    // The confirm plaque: the language is stored and the title follows.
    std::function<void()> confirm;
  };

  // Builds the screen, hidden, into `parent`.
  LanguageScreen(const ScreenParts& parts, const content::PackShelf& packs, display::Node& parent,
                 Actions actions);

  // Every arrival: shows the screen and its list with language `marked`
  // marked and the words in `language`, and wires the confirm.
  void enter(int marked, const std::string& language);
  void hide();

 private:
  void tapped(int number);
  // The close ring: hides the list until the screen's next arrival.
  void closeBTNFun();

  ScreenParts parts_;
  const content::PackShelf& packs_;
  Actions actions_;
  // The screen's own words, in the language tapped last.
  ShellTexts texts_;
  display::Node* root_ = nullptr;
  display::Node* list_ = nullptr;  // the plaques and the close ring
  std::unique_ptr<LanguageBoard> board_;
};

}  // namespace pelverine::shell
