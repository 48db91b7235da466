/*
 * Builds a reusable question sheet whose wording is fixed at construction and whose actions are
 * supplied anew by each open(). The buttons are wired once and look up the current actions when
 * pressed. Flipping the box reports at once, while yes hides the sheet before running its action
 * and no just hides it.
 */
#include "shell/panels/confirm_panel.h"

namespace pelverine::shell {
namespace {

constexpr const char* kBox = "chk_box";
constexpr const char* kYes = "yes_btn";
constexpr const char* kNo = "no_btn";
constexpr const char* kShade = "shade";
constexpr const char* kTickedState = "on";
constexpr const char* kEmptyState = "off";

// Places on the sheet, in scene pixels.
constexpr TextBox kBodyBox{560, 300, 740, 200};
constexpr TextBox kDontAskBox{680, 560, 620, 76};
constexpr TextBox kYesBox{620, 690, 300, 92};
constexpr TextBox kNoBox{1000, 690, 300, 92};
constexpr double kBodySize = 30;
constexpr double kDontAskSize = 26;
constexpr double kButtonSize = 30;

}  // namespace

ConfirmPanel::ConfirmPanel(ScreenParts parts, display::Node& parent, const char* name, Keys keys)
    : parts_(parts) {
  auto scene = sceneOrEmpty(parts_.library, kConfirmSymbol);
  scene->setName(name);
  const ShellTexts& texts = parts_.texts;
  body_ = &addLabel(*scene, texts, keys.body, keys.body, kBodyBox, Ink::Dark, kBodySize);
  // Both questions use the same box, so open() must show one and hide the other.
  if (keys.groupBody != nullptr) {
    groupBody_ =
        &addLabel(*scene, texts, keys.groupBody, keys.groupBody, kBodyBox, Ink::Dark, kBodySize);
  }
  addLabel(*scene, texts, "dl.dontask", "Don't ask again", kDontAskBox, Ink::Dark, kDontAskSize);
  addLabel(*scene, texts, keys.yes, keys.yes, kYesBox, Ink::Pale, kButtonSize);
  addLabel(*scene, texts, keys.no, keys.no, kNoBox, Ink::Pale, kButtonSize);
  box_ = dynamic_cast<display::Clip*>(scene->child(kBox));
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);

  wireButton(root_->child(kBox), display::EventType::Click, parts_.audio, [this] {
    setTicked(!ticked_);
    if (actions_.box) actions_.box(ticked_);
  });
  wireButton(root_->child(kYes), display::EventType::Click, parts_.audio, [this] {
    hide();
    // Taking the action out first means it runs at most once per open(). It also keeps the running
    // function alive in a local, so the action may itself call open() and replace actions_.
    if (auto yes = std::exchange(actions_.yes, {})) yes();
  });
  wireButton(root_->child(kNo), display::EventType::Click, parts_.audio, [this] { hide(); });
  // The shade swallows taps that miss the sheet, so the screen below stays still.
  if (display::Node* shade = root_->child(kShade)) {
    shade->on(display::EventType::Click, "shell", [](display::Event&) {});
  }
}

void ConfirmPanel::open(bool ticked, bool group, Actions actions) {
  actions_ = std::move(actions);
  // Goes through setTicked(), which does not call the box action: presetting the box is not
  // reported as a flip by the player.
  setTicked(ticked);
  // A panel built without a group question shows the single one even when `group` is true, so the
  // sheet is not left blank.
  body_->setVisible(!group || groupBody_ == nullptr);
  if (groupBody_ != nullptr) groupBody_->setVisible(group);
  root_->setVisible(true);
}

void ConfirmPanel::hide() { root_->setVisible(false); }

void ConfirmPanel::setTicked(bool ticked) {
  ticked_ = ticked;
  if (box_ != nullptr) box_->gotoAndStop(ticked ? kTickedState : kEmptyState);
}

}  // namespace pelverine::shell
