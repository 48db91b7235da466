#include "framework/shared_ui/hud_view.h"

#include <algorithm>
#include <string>

#include "platform/display/text_field.h"

namespace pelverine::framework::shared_ui {
namespace {

constexpr const char* kLevelText = "LevelTexT";
constexpr const char* kCoinText = "txtCoins";
constexpr const char* kBar = "lbar";
constexpr const char* kMusic = "mutebtn";
constexpr const char* kEffects = "soundbtn";
constexpr const char* kOn = "on";
constexpr const char* kOff = "off";
constexpr int kFullPercent = 100;

constexpr TextBox kLevelBox{50, 44, 80, 72};
constexpr TextBox kCoinBox{1398, 52, 76, 56};
constexpr double kLevelTextSize = 30;
constexpr double kCoinTextSize = 24;

void onPress(display::Node* node, display::EventType type, std::function<void()> action) {
  if (node == nullptr) return;
  node->setHandCursor(true);
  node->on(type, "hud", [action = std::move(action)](display::Event&) {
    if (action) action();
  });
}

void showToggle(display::Node& hud, const char* name, bool on) {
  if (auto* toggle = dynamic_cast<display::Clip*>(hud.child(name))) {
    toggle->gotoAndStop(on ? kOn : kOff);
  }
}

bool toggleShown(const display::Node& hud, const char* name) {
  auto* toggle = dynamic_cast<const display::Clip*>(hud.child(name));
  return toggle != nullptr && toggle->currentLabel() == kOn;
}

}  // namespace

std::unique_ptr<display::Clip> HudView::build(const display::ClipLibrary& library,
                                              const UiTexts& texts, int levelNumber,
                                              const LevelHostInterface& host, Actions actions) {
  auto hud = library.create(kSymbol);
  if (!hud) return nullptr;
  hud->setName("hud");
  hud->stop();
  addText(*hud, std::to_string(levelNumber), kLevelBox, Ink::OnParchment, kLevelTextSize,
          texts.language())
      .setName(kLevelText);
  addText(*hud, "0", kCoinBox, Ink::OnWood, kCoinTextSize, texts.language()).setName(kCoinText);
  showProgress(*hud, 0);
  // The boards are backing only; taps go to the buttons drawn on them.
  for (const char* backing : {"board_left", "board_right", kBar, "lbar_glass"}) {
    if (display::Node* node = hud->child(backing)) node->setInputEnabled(false);
  }

  display::Clip* self = hud.get();
  const display::NodeRef ref = self->ref();
  onPress(hud->child("task_mc"), display::EventType::Press, actions.openMissions);
  onPress(hud->child("hint_btn"), display::EventType::Press, host.hint);
  onPress(hud->child("earnbtn1"), display::EventType::Press, host.openStore);
  onPress(hud->child("pausebtn"), display::EventType::Click, host.pause);
  onPress(hud->child(kMusic), display::EventType::Click, [ref, toggled = actions.musicToggled] {
    display::Node* node = ref.get();
    if (node == nullptr) return;
    const bool on = !musicShown(*node);
    showMusic(*node, on);
    if (toggled) toggled(on);
  });
  onPress(hud->child(kEffects), display::EventType::Click, [ref, toggled = actions.effectsToggled] {
    display::Node* node = ref.get();
    if (node == nullptr) return;
    const bool on = !effectsShown(*node);
    showEffects(*node, on);
    if (toggled) toggled(on);
  });
  return hud;
}

void HudView::showCoins(display::Node& hud, int coins) {
  if (auto* text = dynamic_cast<display::TextField*>(hud.child(kCoinText))) {
    text->setText(std::to_string(coins));
  }
}

void HudView::showProgress(display::Node& hud, int percent) {
  if (display::Node* bar = hud.child(kBar)) {
    // An empty gauge hides its fill: a scale of zero cannot be drawn or hit.
    const int shown = std::clamp(percent, 0, kFullPercent);
    bar->setVisible(shown > 0);
    if (shown > 0) bar->setScaleX(static_cast<double>(shown) / kFullPercent);
  }
}

void HudView::showMusic(display::Node& hud, bool on) { showToggle(hud, kMusic, on); }
void HudView::showEffects(display::Node& hud, bool on) { showToggle(hud, kEffects, on); }
bool HudView::musicShown(const display::Node& hud) { return toggleShown(hud, kMusic); }
bool HudView::effectsShown(const display::Node& hud) { return toggleShown(hud, kEffects); }

}  // namespace pelverine::framework::shared_ui
