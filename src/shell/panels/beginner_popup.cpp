/*
 * Asks one question and records the answer as flags in the main record. check() is the gate: it
 * returns at once if the popup was shown before, otherwise it shows the popup and puts the
 * beginner flag without waiting for an answer. Each answer button then puts its own flag and hides
 * the overlay.
 */
#include "shell/panels/beginner_popup.h"

namespace pelverine::shell {
namespace {

using display::EventType;

// Where the board leaves room for the words, in scene pixels.
constexpr TextBox kWelcomeBox{620, 250, 680, 90};
constexpr TextBox kQuestionBox{600, 360, 720, 150};
constexpr TextBox kNoteBox{600, 520, 720, 110};
constexpr TextBox kBeginnerBox{622, 724, 290, 92};
constexpr TextBox kExpertBox{1066, 724, 290, 92};
constexpr double kWelcomeSize = 44;
constexpr double kQuestionSize = 34;
constexpr double kNoteSize = 26;
constexpr double kButtonSize = 30;

}  // namespace

BeginnerPopup::BeginnerPopup(PanelParts parts, host::MainStorage& main)
    : parts_(parts),
      main_(main),
      overlay_(parts.screen.library, parts.layer, kBeginnerSymbol, "beginner_pop") {
  display::Node& art = overlay_.art();
  texts_.add(parts_.screen.texts, art, "beginner.welcome", "Welcome to Pelverine!", kWelcomeBox,
             Ink::Dark, kWelcomeSize);
  texts_.add(parts_.screen.texts, art, "beginner.question", "Is this your first escape game?",
             kQuestionBox, Ink::Dark, kQuestionSize);
  texts_.add(parts_.screen.texts, art, "beginner.note",
             "Newcomers get the walkthrough of level 1 for free.", kNoteBox, Ink::Dark, kNoteSize);
  // The label becomes a child of its button, so art that lacks the button gets no label either.
  if (display::Node* beginner = art.child("beginer")) {
    texts_.add(parts_.screen.texts, *beginner, "beginner.beginner", "I am new", kBeginnerBox,
               Ink::Pale, kButtonSize);
  }
  if (display::Node* expert = art.child("expert")) {
    texts_.add(parts_.screen.texts, *expert, "beginner.expert", "I have played", kExpertBox,
               Ink::Pale, kButtonSize);
  }
}

void BeginnerPopup::check() {
  if (main_.fields().Begpop_var) return;
  Begpop_Fun();
  // Shown and not answered yet counts as a beginner.
  main_.putFlag(main_.fields().Beginner_var, "Beginner_var", true);
}

void BeginnerPopup::Begpop_Fun() {
  overlay_.show();
  // Put on showing, not on answering: a later check() finds it set and stays quiet even if neither
  // button was pressed.
  main_.putFlag(main_.fields().Begpop_var, "Begpop_var", true);
  // The words were placed at construction, and the language may have changed since then.
  texts_.relabel(parts_.screen.texts);
  display::Node& art = overlay_.art();
  wireControl(art.child("beginer"), EventType::Click, [this] { begginerFun(); });
  wireControl(art.child("expert"), EventType::Click, [this] { expertFun(); });
}

void BeginnerPopup::begginerFun() {
  parts_.click();
  main_.putFlag(main_.fields().Beginner_var, "Beginner_var", true);
  overlay_.hide();
  unwireControl(overlay_.art().child("beginer"), EventType::Click);
}

void BeginnerPopup::expertFun() {
  parts_.click();
  main_.putFlag(main_.fields().Expert_var, "Expert_var", true);
  overlay_.hide();
  unwireControl(overlay_.art().child("expert"), EventType::Click);
}

}  // namespace pelverine::shell
