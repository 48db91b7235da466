/*
 * Shows a paused-game message with one button that calls the owner's resume function. The words
 * are written anew at each showing, on a node of their own, so they follow the current language
 * while the art and the button's wiring stay as built.
 */
#include "shell/panels/resume_popup.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kPopupName = "popupMc";
constexpr const char* kResumeButton = "continu";
constexpr TextBox kMessageBox{640, 330, 640, 190};
constexpr TextBox kButtonBox{772, 700, 376, 104};
constexpr double kMessageSize = 40;
constexpr double kButtonSize = 44;

}  // namespace

ResumePopup::ResumePopup(ScreenParts parts, display::Node& layer, std::function<void()> resume)
    : parts_(parts), resume_(std::move(resume)) {
  root_ = &addPanel(layer, parts_.library, kPopupName, kResumePopupSymbol);
  display::Node* art = root_->childAt(1);
  // On touch-down: the game comes back the moment the finger lands.
  wireButton(art->child(kResumeButton), display::EventType::Press, parts_.audio, [this] {
    // The popup does not close itself here; it stays up until hide() is called.
    if (resume_) resume_();
  });
  // Added after the veil and the art, so the words are drawn over both.
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
}

void ResumePopup::show() {
  // Without this, each showing would write its texts over the last ones.
  words_->removeChildren();
  const ShellTexts& texts = parts_.texts;
  addText(*words_, texts.text("resume.message", "Welcome back! The game is paused."), kMessageBox,
          Ink::Dark, kMessageSize, texts.language());
  addText(*words_, texts.text("resume.continue", "Continue"), kButtonBox, Ink::Pale, kButtonSize,
          texts.language());
  showOnTop(*root_);
}

void ResumePopup::hide() { root_->setVisible(false); }

bool ResumePopup::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
