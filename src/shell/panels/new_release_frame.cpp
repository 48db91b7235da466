#include "shell/panels/new_release_frame.h"

#include "platform/display/stage.h"
#include "shell/panels/panel_layer.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {
namespace {

constexpr const char* kFrameName = "new_release";
// The frame's four parts in the art.
constexpr const char* kParts[] = {"OuterFrame", "newReleaseButton", "OutMc", "NewDummy"};
constexpr const char* kButton = "newReleaseButton";
// Where the plaque and the parchment strip leave room for the words.
constexpr TextBox kButtonBox{150, 904, 320, 96};
constexpr TextBox kLineBox{100, 684, 420, 52};
constexpr double kButtonSize = 40;
constexpr double kLineSize = 26;
// The frame is drawn large and shown at three quarters, held to the bottom
// left corner, so it leaves the complete panel's buttons free.
constexpr double kShownScale = 0.75;

}  // namespace

NewReleaseFrame::NewReleaseFrame(ScreenParts parts, display::Node& layer,
                                 std::function<void()> ReleasedGame)
    : parts_(parts),
      root_(&addNotice(layer, parts_.library, kFrameName, kNewReleaseSymbol)),
      art_(root_->childAt(0)) {
  root_->setScale(kShownScale);
  root_->setY(display::Stage::kHeight * (1 - kShownScale));
  wireControl(art_ != nullptr ? art_->child(kButton) : nullptr, display::EventType::Click,
              std::move(ReleasedGame));
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
  writeTexts();
}

void NewReleaseFrame::writeTexts() {
  // Texts take no taps, so a tap on the word reaches the plaque under it.
  words_->removeChildren();
  addLabel(*words_, parts_.texts, "newrelease.button", "New game", kButtonBox, Ink::Pale,
           kButtonSize)
      .setName("txt1");
  addLabel(*words_, parts_.texts, "newrelease.line", "Our newest adventure is out", kLineBox,
           Ink::Dark, kLineSize)
      .setName("txt2");
}

void NewReleaseFrame::show(bool visible) {
  if (art_ != nullptr) {
    for (const char* name : kParts) {
      if (display::Node* part = art_->child(name)) part->setVisible(visible);
    }
  }
  words_->setVisible(visible);
  // Under every panel of the layer, so a question opened over the level's
  // end stands over the frame too.
  if (display::Node* layer = root_->parent()) layer->setChildIndex(*root_, 0);
  root_->setVisible(visible);
}

void NewReleaseFrame::outertrue(std::uint32_t SessionNumber) {
  if (SessionNumber <= kShownAfterStarts) return;
  writeTexts();
  show(true);
}

void NewReleaseFrame::outerfalse() {
  show(false);
  writeTexts();
}

bool NewReleaseFrame::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
