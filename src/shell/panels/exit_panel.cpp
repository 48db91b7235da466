#include "shell/panels/exit_panel.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kPanelName = "exit_panel";
constexpr const char* kExitButton = "exit_btn";
constexpr const char* kStayButton = "enter_inside";
constexpr const char* kPromotionSlot = "promo_mc";
// The slot fills the stone's niche; its painting and caption keep to the
// niche's recess, in stage units.
constexpr PromoSlotPlace kPromotionPlace{
    {490, 297.5, 300, 189}, {501.33, 309.33, 277.33, 128}, {501.33, 442.67, 277.33, 34.67}, false};
// Where the headstone leaves room for the words, in scene pixels.
constexpr TextBox kQuestionBox{644, 256, 632, 162};
constexpr TextBox kExitBox{578, 792, 324, 96};
constexpr TextBox kStayBox{1018, 792, 324, 96};
constexpr double kQuestionSize = 38;
constexpr double kButtonSize = 40;

}  // namespace

ExitPanel::ExitPanel(ScreenParts parts, display::Node& layer, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  root_ = &addPanel(layer, parts_.library, kPanelName, kExitPanelSymbol);
  // The art is the holder's second child, after the veil.
  display::Node* art = root_->childAt(1);
  wireButton(art->child(kExitButton), display::EventType::Click, parts_.audio, actions_.exit);
  wireButton(art->child(kStayButton), display::EventType::Click, parts_.audio, actions_.stay);
  promo_mc_ = std::make_unique<PromoSlot>(parts_, *root_, kPromotionSlot, kPromotionPlace,
                                          OfflineOffer::Exit);
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
  writeTexts();
}

void ExitPanel::writeTexts() {
  // Texts take no taps, so a tap on a word reaches the button under it.
  words_->removeChildren();
  const ShellTexts& texts = parts_.texts;
  const std::string& language = texts.language();
  // The art is drawn at scene size; the words go over it at the same scale.
  skp = &addText(*words_, texts.text("exit.quit", "Leave the graveyard and quit the game?"),
                 kQuestionBox, Ink::Dark, kQuestionSize, language);
  skp->setName("skp");
  skip1 = &addText(*words_, texts.text("exit.leave", "Leave this level for the title?"),
                   kQuestionBox, Ink::Dark, kQuestionSize, language);
  skip1->setName("skip1");
  addText(*words_, texts.text("exit.exit", "Exit"), kExitBox, Ink::Pale, kButtonSize, language);
  addText(*words_, texts.text("exit.stay", "Stay"), kStayBox, Ink::Pale, kButtonSize, language);
  askFor(asksToLeave_);
}

void ExitPanel::askFor(bool levelLoaded) {
  asksToLeave_ = levelLoaded;
  skp->setVisible(!levelLoaded);
  skip1->setVisible(levelLoaded);
}

void ExitPanel::toggle(bool levelLoaded) {
  if (shown()) {
    root_->setVisible(false);
  } else {
    writeTexts();
    showOnTop(*root_);
    if (actions_.fillPromotion) actions_.fillPromotion(*promo_mc_);
  }
  askFor(levelLoaded);
}

void ExitPanel::hide() { root_->setVisible(false); }

bool ExitPanel::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
