/*
 * Shows one of three offers on a single piece of art, chosen by the step given to show(). That
 * method stores the step, switches the buttons, price tag and jar to match, has the words written
 * afresh and lifts the panel to the top; the closed step only hides it. Presses go out through the
 * actions given at construction, and the panel itself neither closes nor changes its step on a
 * press.
 */
#include "shell/economy/glitter_panel.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kConfirm = "btnConfirm";
constexpr const char* kTurnOff = "btnConfirm3";
constexpr const char* kClose = "btnClose";
constexpr const char* kJar = "jar";
constexpr const char* kPriceTag = "price";
constexpr const char* kJarDark = "dark";
constexpr const char* kJarLit = "lit";

// On the parchment notice and on the plaque, in art pixels. The message
// keeps clear of the price tag hung over the notice's left edge.
constexpr TextBox kTitleBox{960, 242, 410, 100};
constexpr TextBox kMessageBox{1000, 346, 374, 270};
constexpr TextBox kButtonBox{1084, 712, 250, 106};
constexpr double kTitleSize = 44;
constexpr double kMessageSize = 30;
constexpr double kButtonSize = 40;

struct StepWords {
  const char* messageKey;
  const char* message;
  const char* buttonKey;
  const char* button;
};

// show() returns before asking for words at the closed step, so of the steps named here the
// default case serves turnOff. The pointers are to string literals and stay valid after the
// return.
StepWords wordsOf(economy::GlitterStep step) {
  switch (step) {
    case economy::GlitterStep::buy:
      return {"glitter.buy.body", "Glitter makes everything you can tap in this level sparkle.",
              "glitter.buy_button", "Buy"};
    case economy::GlitterStep::freeOn:
      return {"glitter.free.body", "This level's glitter is yours. Light it again for free.",
              "glitter.on_button", "Light"};
    default:
      return {"glitter.off.body", "Put out this level's glitter? It lights again for free.",
              "glitter.off_button", "Put out"};
  }
}

}  // namespace

GlitterPanel::GlitterPanel(const PanelParts& parts, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  root_ = &addPanel(parts_.layer, parts_.screen.library, kGlitterPanelName, kGlitterPanelSymbol);
  art_ = root_->childAt(1);
  // `action` refers to a member of actions_, not to a copy, so the stored handler still works
  // after wire() returns; a temporary passed here would dangle.
  auto wire = [this](const char* name, const std::function<void()>& action, bool clicks) {
    wireControl(art_->child(name), display::EventType::Press, [this, &action, clicks] {
      if (!shown()) return;
      if (clicks && parts_.click) parts_.click();
      if (action) action();
    });
  };
  wire(kConfirm, actions_.confirm, true);
  wire(kTurnOff, actions_.turnOff, false);
  wire(kClose, actions_.close, true);
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
  // The captions lie over the buttons and must not take their presses.
  words_->setInputEnabled(false);
}

void GlitterPanel::show(economy::GlitterStep step) {
  step_ = step;
  if (step == economy::GlitterStep::closed) {
    root_->setVisible(false);
    return;
  }
  // For buy: btnConfirm, the price tag and a dark jar. For freeOn: the same without the tag. For
  // turnOff: btnConfirm3, no tag and a lit jar.
  const bool offOffer = step == economy::GlitterStep::turnOff;
  if (display::Node* button = art_->child(kConfirm)) button->setVisible(!offOffer);
  if (display::Node* button = art_->child(kTurnOff)) button->setVisible(offOffer);
  if (display::Node* tag = art_->child(kPriceTag)) {
    tag->setVisible(step == economy::GlitterStep::buy);
  }
  if (auto* jar = dynamic_cast<display::Clip*>(art_->child(kJar))) {
    jar->gotoAndStop(offOffer ? kJarLit : kJarDark);
  }
  writeWords();
  showOnTop(*root_);
}

void GlitterPanel::writeWords() {
  // Without this, each show() would lay new fields over the old ones.
  words_->removeChildren();
  const ShellTexts& texts = parts_.screen.texts;
  const std::string& language = texts.language();
  const StepWords words = wordsOf(step_);
  addText(*words_, texts.text("glitter.title", "Glitter"), kTitleBox, Ink::Dark, kTitleSize,
          language);
  addText(*words_, texts.text(words.messageKey, words.message), kMessageBox, Ink::Dark,
          kMessageSize, language)
      .setName("txt1");
  addText(*words_, texts.text(words.buttonKey, words.button), kButtonBox, Ink::Pale, kButtonSize,
          language);
}

}  // namespace pelverine::shell
