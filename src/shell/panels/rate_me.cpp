/*
 * Asks the player for a rating on an overlay panel and passes the answer to the caller's
 * functions. The texts and controls are set up once, in the constructor, and stay wired for the
 * popup's life; each showing only sets the words again in the current language.
 */
#include "shell/panels/rate_me.h"

#include <utility>

namespace pelverine::shell {
namespace {

using display::EventType;

// Places on the sheet, in scene pixels: the question under the stars, its
// two lines, and the plaques' words.
constexpr TextBox kQuestionBox{560, 370, 800, 90};
constexpr TextBox kLineBox{560, 470, 800, 80};
constexpr TextBox kNoteBox{560, 560, 800, 70};
constexpr TextBox kYesBox{620, 690, 300, 92};
constexpr TextBox kNoBox{1000, 690, 300, 92};
constexpr double kQuestionSize = 44;
constexpr double kLineSize = 30;
constexpr double kNoteSize = 26;
constexpr double kButtonSize = 32;

}  // namespace

RateMePopup::RateMePopup(PanelParts parts, Actions actions)
    : parts_(parts),
      actions_(std::move(actions)),
      overlay_(parts.screen.library, parts.layer, kRateMeSymbol, "ratemepanel") {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  texts_.add(texts, art, "rate.ask.title", "Enjoying the game?", kQuestionBox, Ink::Dark,
             kQuestionSize);
  texts_.add(texts, art, "rate.ask.body", "A rating helps other players find these rooms.",
             kLineBox, Ink::Dark, kLineSize);
  texts_.add(texts, art, "rate.ask.more.body", "It takes only a moment.", kNoteBox, Ink::Dark,
             kNoteSize);
  texts_.add(texts, art, "rate.ask.yes", "Rate now", kYesBox, Ink::Pale, kButtonSize);
  texts_.add(texts, art, "rate.ask.no", "Not now", kNoBox, Ink::Pale, kButtonSize);
  // The answers act on press, and neither clicks.
  wireControl(art.child("yes"), EventType::Press, [this] {
    // Closing comes first, so the close rings hidden beneath are back before the caller's action
    // runs, and a panel which that action opens is not covered by this one. An empty action just
    // closes the question.
    overlay_.hide();
    if (actions_.yes) actions_.yes();
  });
  wireControl(art.child("no"), EventType::Press, [this] {
    overlay_.hide();
    if (actions_.no) actions_.no();
  });
  // A click on the shade runs an empty action: it counts as no answer, and the question stays
  // open.
  wireControl(art.child("shade"), EventType::Click, [] {});
}

void RateMePopup::show() {
  // The words are set before the panel appears, so a language chosen since the last showing is
  // already in place.
  texts_.relabel(parts_.screen.texts);
  overlay_.show();
}

}  // namespace pelverine::shell
