#pragma once
// The in-app language list `languagePanel`: a board of the 25 language
// plaques hung over whatever screen or level is shown, with its confirm
// `Titlecontinue5` and a close. A tap changes the player's language at once;
// the confirm has every screen and a loaded level follow it; the close puts
// back the language the panel opened with.

#include <functional>
#include <memory>
#include <string>

#include "platform/content/pack_shelf.h"
#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"
#include "shell/kit/shell_texts.h"
#include "shell/languages/language_board.h"

namespace pelverine::shell {

inline constexpr const char* kLanguagePanelSymbol = "shell_langpanel";

class LanguagePanel {
 public:
  struct Actions {
    // Language N was tapped.
    std::function<void(int number)> select;
    // The confirm: the language chosen is stored and shown everywhere.
    std::function<void()> confirm;
    // The close: the language the panel opened with is put back.
    std::function<void()> cancel;
    // A level under the panel is hidden while it is open (false) and shown
    // again when it closes (true); its one-second timer, and with it the
    // play-time charge, is stopped as long as the level is hidden.
    std::function<void(bool shown)> showLevel;
    std::function<void(bool stopped)> holdLevelTimer;
  };

  // Builds the panel, hidden, into `parent`.
  LanguagePanel(const ScreenParts& parts, const content::PackShelf& packs, display::Node& parent,
                Actions actions);

  // Shows the panel with language
  // `marked` marked and its words in `language`. `overLevel` when a level
  // is loaded under it: the level is hidden and its timer held.
  void open(int marked, const std::string& language, bool overLevel);
  bool isOpen() const;
  // Hides the panel without any other effect (a screen's entry closes it).
  void hide();

 private:
  void tapped(int number);
  void close(bool confirmed);

  ScreenParts parts_;
  const content::PackShelf& packs_;
  Actions actions_;
  ShellTexts texts_;  // the panel's own words, in the language tapped last
  display::Node* root_ = nullptr;
  std::unique_ptr<LanguageBoard> board_;
  bool overLevel_ = false;  // a level was hidden and its timer held at open
};

}  // namespace pelverine::shell
