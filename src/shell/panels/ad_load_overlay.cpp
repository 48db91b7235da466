/*
 * Builds a hidden board under the given layer once; after that show() and hide() toggle it. When
 * the library yields no art, an empty node takes its place, so both text lines are added either
 * way. show() raises the root and starts the cog, and hide() parks the cog on step 1 again so that
 * it does not turn out of sight.
 */
#include "shell/panels/ad_load_overlay.h"

#include "shell/kit/screen_kit.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kSpinner = "pros";
// The turn's first step after the group's rest step.
constexpr int kSpinnerFirstStep = 2;
constexpr TextBox kTopLineBox{700, 440, 520, 62};
constexpr TextBox kBottomLineBox{700, 656, 520, 56};
constexpr double kTopLineSize = 30;
constexpr double kBottomLineSize = 22;

}  // namespace

AdLoadOverlay::AdLoadOverlay(display::Node& layer, const display::ClipLibrary& library,
                             const ShellTexts& texts) {
  root_ = &layer.addChild(std::make_unique<display::Node>(kAdLoadName));
  root_->setVisible(false);
  auto art = library.create(kAdLoadSymbol);
  display::Node* board = nullptr;
  if (art) {
    art->stop();
    board = &root_->addChild(std::move(art));
  } else {
    board = &root_->addChild(std::make_unique<display::Node>(kAdLoadSymbol));
  }
  // Stays null when the board has no such child or the child is not a clip, so each use tests it
  // first.
  pros = dynamic_cast<display::Clip*>(board->child(kSpinner));
  if (pros != nullptr) pros->gotoAndStop(1);
  addLabel(*board, texts, "ads.wait", "One moment…", kTopLineBox, Ink::Dark, kTopLineSize)
      .setName("txt1");
  addLabel(*board, texts, "ads.wait.note", "An advertisement follows.", kBottomLineBox, Ink::Dark,
           kBottomLineSize)
      .setName("txt3");
}

void AdLoadOverlay::show() {
  showOnTop(*root_);
  if (pros != nullptr) pros->gotoAndPlay(kSpinnerFirstStep);
}

void AdLoadOverlay::hide() {
  root_->setVisible(false);
  if (pros != nullptr) pros->gotoAndStop(1);
}

}  // namespace pelverine::shell
