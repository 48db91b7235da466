#include "shell/title_screen.h"

#include "shell/panels/panel_parts.h"

namespace pelverine::shell {
namespace {

constexpr const char* kPlayButton = "play_mc";
constexpr const char* kSettingsButton = "set_mc";
constexpr const char* kSupportButton = "support";
constexpr const char* kDownloadsButton = "downlolad_btn1";
// Where the art leaves room for the words, in scene pixels.
constexpr TextBox kNameBox{580, 96, 760, 132};
constexpr TextBox kTaglineBox{600, 236, 720, 56};
constexpr TextBox kPlayBox{730, 778, 460, 104};
constexpr double kNameSize = 60;
constexpr double kTaglineSize = 22;
constexpr double kPlaySize = 40;

}  // namespace

TitleScreen::TitleScreen(ScreenParts parts, display::Node& parent, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  auto scene = sceneOrEmpty(parts_.library, kTitleSymbol);
  addLabel(*scene, parts_.texts, "title.name", "Pelverine", kNameBox, Ink::Pale, kNameSize);
  addLabel(*scene, parts_.texts, "title.tagline", "The witch's graveyard", kTaglineBox, Ink::Pale,
           kTaglineSize);
  // Over the plaque; texts take no taps, so a tap on the word is the plaque's.
  addLabel(*scene, parts_.texts, "title.play", "Play", kPlayBox, Ink::Pale, kPlaySize);
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);
}

void TitleScreen::enter() {
  root_->setVisible(true);
  // Wired on every entry; a handler under the same key is attached once.
  wireButton(root_->child(kPlayButton), display::EventType::Press, parts_.audio, actions_.play);
  // The panels click for themselves.
  wireControl(root_->child(kSettingsButton), display::EventType::Press, actions_.settings);
  wireControl(root_->child(kSupportButton), display::EventType::Press, actions_.support);
  if (actions_.downloads) {
    wireButton(root_->child(kDownloadsButton), display::EventType::Click, parts_.audio,
               actions_.downloads);
  } else if (display::Node* downloads = root_->child(kDownloadsButton)) {
    downloads->setVisible(false);
  }
}

void TitleScreen::hide() { root_->setVisible(false); }

}  // namespace pelverine::shell
