/*
 * Lays two pages of text side by side on a strip, shows one at a time through a mask and turns
 * them by sliding the strip. Opening puts the strip and the turn buttons back to the first page,
 * sets the words in the current language and wires the controls. A turn hides the button that was
 * pressed and shows the opposite one when the slide ends. Closing through ClsPopup takes the
 * handlers of the turn buttons and the close ring off again.
 */
#include "shell/panels/privacy_pages.h"

#include "platform/display/shape.h"

namespace pelverine::shell {
namespace {

using display::EventType;

constexpr double kPixelsPerUnit = render::kArtPixelsPerUnit;
// The strip's holder puts the strip's first page in the parchment's window,
// which spans the stage from 340 to 940 across and 170 to 530 down.
constexpr double kHolderX = 228;
// The rectangle is in the holder's coordinates: its left edge is at 228 + 112 = 340 on the stage
// and its right edge at 340 + 600 = 940.
constexpr render::Rect kWindow{PrivacyPages::kFirstPageX, 170, PrivacyPages::kPageWidth, 360};
// The pages' texts in the strip, in scene pixels: the second page lies a
// page's width to the right of the first.
constexpr double kPageStepPx = PrivacyPages::kPageWidth * kPixelsPerUnit;
constexpr TextBox kPageOne{36, 276, 828, 460};
constexpr TextBox kPageTwo{kPageStepPx + 36, 276, 828, 360};
constexpr TextBox kLink{kPageStepPx + 180, 660, 540, 72};
constexpr TextBox kHeading{710, 128, 500, 72};
constexpr TextBox kNextWord{1264, 856, 236, 72};
constexpr TextBox kBackWord{420, 856, 236, 72};
constexpr double kHeadingSize = 40;
constexpr double kPageSize = 27;
constexpr double kLinkSize = 30;
constexpr double kTurnSize = 28;
// The link is written in the red-brown ink of a rubric, set off from the page's text.
constexpr render::Color kLinkInk{0.55f, 0.12f, 0.06f, 1.0f};

}  // namespace

PrivacyPages::PrivacyPages(PanelParts parts, display::Tweener& tweener, const StudioLinks& studio,
                           std::function<void()> rebuildMail)
    : parts_(parts),
      tweener_(tweener),
      studio_(studio),
      rebuildMail_(std::move(rebuildMail)),
      overlay_(parts.screen.library, parts.layer, kPrivacySymbol, "privacy") {
  display::Node& art = overlay_.art();
  texts_.add(parts_.screen.texts, art, "privacy.title", "Privacy", kHeading, Ink::Dark,
             kHeadingSize);
  if (display::Node* next = art.child("nxt")) {
    // The word is a child of the button, so it vanishes with it during a turn; PanelTexts::add
    // takes off the button's own offset, which lets the box stay in scene pixels.
    texts_.add(parts_.screen.texts, *next, "privacy.next", "Next", kNextWord, Ink::Pale, kTurnSize);
  }
  if (display::Node* back = art.child("prev")) {
    texts_.add(parts_.screen.texts, *back, "privacy.back", "Back", kBackWord, Ink::Pale, kTurnSize);
  }

  auto holder = std::make_unique<display::Node>("pages");
  holder->setX(kHolderX);
  auto& window = holder->emplaceChild<display::Shape>(kWindow, render::Color{0, 0, 0, 1});
  auto strip = std::make_unique<display::Node>("mc");
  texts_.add(parts_.screen.texts, *strip, "privacy.page1",
             "Pelverine keeps your progress, coins, settings and language in its own files on "
             "this device. They stay here, and the game reads none of your other files.",
             kPageOne, Ink::Dark, kPageSize);
  texts_.add(parts_.screen.texts, *strip, "privacy.page2",
             "Where the game's servers are set up, it fetches level lists and new levels from "
             "them and asks a location service for your country. It reports its install, each "
             "start, the levels you start and finish and your progress in them, with your country "
             "and an id of this device. It never sends your name or your files.",
             kPageTwo, Ink::Dark, kPageSize);
  ct_ = &texts_.add(parts_.screen.texts, *strip, "privacy.contact", "Questions? Write to us", kLink,
                    Ink::Dark, kLinkSize);
  ct_->setName("ct");
  // Texts take no taps; the link is the one that does.
  ct_->setMouseEnabled(true);
  ct_->setHitArea(render::Rect{0, 0, ct_->boxWidth(), ct_->boxHeight()});
  // Moving the unique_ptr hands over ownership but leaves the nodes where they are, so ct_ and the
  // fields kept in texts_ remain valid.
  mc_ = &holder->addChild(std::move(strip));
  // The window is the strip's sibling, not its child, so it stands still while the strip slides
  // beneath it.
  mc_->setMask(&window);
  art.addChild(std::move(holder));
}

void PrivacyPages::privacyfun() {
  ShowPrivacyPop();
  parts_.click();
}

void PrivacyPages::ShowPrivacyPop() {
  display::Node& art = overlay_.art();
  // `cls` is among kCloseRingNames, so a panel opened above this one may have hidden it.
  if (display::Node* close = art.child("cls")) close->setVisible(true);
  // Closing does not stop a turn under way; left running, it would carry the strip away from the
  // first page after x is set back.
  turn_.cancel();
  mc_->setX(kFirstPageX);
  if (display::Node* next = art.child("nxt")) next->setVisible(true);
  AddPrivacyPopListeners();
}

void PrivacyPages::AddPrivacyPopListeners() {
  display::Node& art = overlay_.art();
  texts_.relabel(parts_.screen.texts);
  // The link was made in the same dark ink as the pages. Its colour can be set after relabel,
  // which changes the text and the style's language and keeps the rest of the style.
  text::TextStyle link = ct_->style();
  link.color = kLinkInk;
  ct_->setStyle(std::move(link));
  overlay_.show();
  if (display::Node* back = art.child("prev")) back->setVisible(false);
  // ClsPopup takes these first three handlers off, so every opening has to put them on again; the
  // link's handler is left on at closing.
  wireControl(art.child("nxt"), EventType::Click, [this] { NextPage(); });
  wireControl(art.child("prev"), EventType::Click, [this] { PrevPage(); });
  wireControl(art.child("cls"), EventType::Click, [this] { ClsPopup(); });
  wireControl(ct_, EventType::Click, [this] { PrivacyCtFun(); });
}

void PrivacyPages::slide(double by, display::Node* then) {
  // The target is counted from where the strip stands now: from 112, a turn by -600 ends at -488,
  // and a turn by 600 brings it back to 112. A turn started halfway through another would
  // therefore stop between pages.
  turn_ = tweener_.to(*mc_, {.x = mc_->x() + by}, kTurnMs, display::Ease::Linear, [then] {
    if (then != nullptr) then->setVisible(true);
  });
}

void PrivacyPages::NextPage() {
  display::Node& art = overlay_.art();
  // The button goes at once and `prev` appears only when the slide is over, so neither button is
  // there to start a second turn in the meantime.
  if (display::Node* next = art.child("nxt")) next->setVisible(false);
  slide(-kPageWidth, art.child("prev"));
}

void PrivacyPages::PrevPage() {
  display::Node& art = overlay_.art();
  if (display::Node* back = art.child("prev")) back->setVisible(false);
  slide(kPageWidth, art.child("nxt"));
}

void PrivacyPages::ClsPopup() {
  // hide() alone, as the public method uses it, closes the pages but leaves the controls wired.
  overlay_.hide();
  display::Node& art = overlay_.art();
  for (const char* name : {"cls", "nxt", "prev"}) {
    unwireControl(art.child(name), EventType::Click);
  }
}

void PrivacyPages::PrivacyCtFun() {
  // Without a rebuild function the mail is opened with the texts it already has.
  if (rebuildMail_) rebuildMail_();
  studio_.openMail();
}

}  // namespace pelverine::shell
