#pragma once
// The level-select screen "gameselection": a page of fifteen headstones, one
// per level, the paging arrows and Home to the title.

#include <functional>
#include <vector>

#include "host/main_fields.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "shell/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kSelectSymbol = "shell_select";
inline constexpr const char* kLevelButtonSymbol = "shell_levelbtn";

class LevelSelectScreen {
 public:
  struct Actions {
    std::function<void()> home;
    std::function<void(int level)> openLevel;
    std::function<bool(int level)> available;
  };

  LevelSelectScreen(ScreenParts parts, display::Node& parent, host::MainFields& fields,
                    Actions actions);

  // The grid's part of every arrival: shows page `Fframe`, painted from the
  // fields, with the paging arrows and the buttons wired.
  void enter();
  void hide();

  int page() const { return page_; }

 private:
  struct Button {
    int level = 0;
    display::Node* node = nullptr;
    display::Clip* state = nullptr;   // "Mc": not entered, entered, completed
    display::Node* marker = nullptr;  // "GMC": the level chosen last
    display::Node* soon = nullptr;    // the level cannot be played yet
    display::TextField* number = nullptr;
    display::TextField* soonText = nullptr;
  };

  void showPage(int page);
  void paint(Button& button, int level);
  void turn(int page);

  ScreenParts parts_;
  host::MainFields& fields_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Node* grid_ = nullptr;
  std::vector<Button> buttons_;
  int page_ = 1;
};

}  // namespace pelverine::shell
