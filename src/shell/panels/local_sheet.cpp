/*
 * Shows one overlay in either of two forms, share or review, by switching the visibility of text
 * fields made at construction. openShare fills in the shared words first, while openReview has
 * none to fill in; both end in show, which relabels, picks the form and raises the overlay.
 * heading and body read back whichever form is visible.
 */
#include "shell/panels/local_sheet.h"

#include <utility>

namespace pelverine::shell {
namespace {

using display::EventType;

constexpr TextBox kHeadingBox{560, 300, 760, 96};
constexpr TextBox kBodyBox{560, 410, 800, 200};
constexpr TextBox kCloseBox{810, 690, 300, 92};
constexpr double kHeadingSize = 44;
constexpr double kBodySize = 30;
constexpr double kButtonSize = 32;

constexpr const char* kShareHeading = "sheet.share.title";
constexpr const char* kShareHeadingEnglish = "Share the game";
constexpr const char* kReviewHeading = "sheet.review.title";
constexpr const char* kReviewHeadingEnglish = "Thank you for rating";
constexpr const char* kReviewBody = "sheet.review.body";
constexpr const char* kReviewBodyEnglish =
    "This edition is linked to no store, so no review is sent.";
constexpr const char* kClose = "sheet.close";
constexpr const char* kCloseEnglish = "Close";
constexpr const char* kSharedTextLanguage = "english";

}  // namespace

LocalSheet::LocalSheet(PanelParts parts)
    : parts_(parts), overlay_(parts.screen.library, parts.layer, kLocalSheetSymbol, "localsheet") {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  // The two headings share kHeadingBox and the two bodies share kBodyBox, so show must keep one of
  // each pair hidden or the words would overlap.
  shareHeading_ = &texts_.add(texts, art, kShareHeading, kShareHeadingEnglish, kHeadingBox,
                              Ink::Dark, kHeadingSize);
  reviewHeading_ = &texts_.add(texts, art, kReviewHeading, kReviewHeadingEnglish, kHeadingBox,
                               Ink::Dark, kHeadingSize);
  reviewBody_ =
      &texts_.add(texts, art, kReviewBody, kReviewBodyEnglish, kBodyBox, Ink::Dark, kBodySize);
  // What is shared is the game's own words and link, in no language of the
  // player's: it is set in the Latin face.
  shareBody_ = &addText(art, "", kBodyBox, Ink::Dark, kBodySize, kSharedTextLanguage);
  texts_.add(texts, art, kClose, kCloseEnglish, kCloseBox, Ink::Pale, kButtonSize);
  wireControl(art.child("ok"), EventType::Click, [this] { close(); });
  // The empty handler makes a tap on the shade do nothing, so it does not close the sheet as the
  // ok button does.
  wireControl(art.child("shade"), EventType::Click, [] {});
}

void LocalSheet::show(bool share) {
  // shareBody_ was not added to texts_, so relabelling leaves the words set by openShare
  // untouched.
  texts_.relabel(parts_.screen.texts);
  shareHeading_->setVisible(share);
  shareBody_->setVisible(share);
  reviewHeading_->setVisible(!share);
  reviewBody_->setVisible(!share);
  overlay_.show();
}

void LocalSheet::openShare(const std::string& text, const std::string& link) {
  // Text "Play" with a link gives two lines; with an empty link it stays "Play", with no line
  // break at its end.
  shareBody_->setText(link.empty() ? text : text + "\n" + link);
  show(true);
}

void LocalSheet::openReview() { show(false); }

void LocalSheet::close() {
  parts_.click();
  overlay_.hide();
}

std::string LocalSheet::heading() const {
  // Visibility is the only record of the current form, so this and body depend on show switching
  // heading and body together.
  return (shareHeading_->visible() ? shareHeading_ : reviewHeading_)->text();
}
std::string LocalSheet::body() const {
  return (shareBody_->visible() ? shareBody_ : reviewBody_)->text();
}

}  // namespace pelverine::shell
