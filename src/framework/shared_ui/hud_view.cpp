/*
 * Builds the level's HUD from its art clip and keeps its texts, toggles, gauge and tooltip up to
 * date. No state lives outside the node tree: `build` names the texts it adds, and the later calls
 * find every part again by child name. A part that the art lacks is skipped, so the rest of the
 * HUD still works. A toggle's current label is the record of its setting here; a click flips the
 * label and then reports the new value through a callback.
 */
#include "framework/shared_ui/hud_view.h"

#include <algorithm>
#include <string>

#include "platform/display/shape.h"
#include "platform/display/text_field.h"

namespace pelverine::framework::shared_ui {
namespace {

constexpr const char* kLevelText = "LevelTexT";
constexpr const char* kCoinText = "txtCoins";
constexpr const char* kBar = "lbar";
constexpr const char* kMusic = "mutebtn";
constexpr const char* kEffects = "soundbtn";
constexpr const char* kLanguage = "langbtn";
constexpr const char* kGlitter = "Glow_btn";
constexpr const char* kGlitterPrice = "gtxt";
constexpr const char* kWalkthrough = "walk_btn";
constexpr const char* kWalkthroughBase = "walk_btn_base";
constexpr const char* kOn = "on";
constexpr const char* kOff = "off";
constexpr int kFullPercent = 100;

// The tooltip: a dark plaque with a brass rim just above the inventory
// strip's windows, in stage units, and its text in art pixels inside it.
constexpr const char* kTooltip = "textbox";
constexpr const char* kTooltipText = "name_txt";
constexpr render::Rect kTooltipPlaque{790, 572, 400, 46};
constexpr double kTooltipRim = 2;
constexpr render::Color kTooltipRimColour{0.78f, 0.62f, 0.32f, 1.0f};
constexpr render::Color kTooltipFillColour{0.16f, 0.10f, 0.06f, 0.94f};
constexpr TextBox kTooltipBox{1200, 864, 576, 60};
constexpr double kTooltipTextSize = 26;

// The hint's price on its tag, in the tag's own lettering.
constexpr const char* kPriceText = "txt";
constexpr TextBox kPriceBox{1524, 154, 70, 32};
constexpr double kPriceTextSize = 20;
// The price is Western digits in every language, set in the Latin face.
constexpr const char* kPriceLanguage = "english";
constexpr TextBox kLevelBox{166, 44, 80, 72};
constexpr TextBox kCoinBox{1398, 52, 76, 56};
constexpr double kLevelTextSize = 30;
constexpr double kCoinTextSize = 24;

// An empty action still gives the button its hand cursor, and a tap on it then does nothing. The
// action is held by value, so it may come from an object that is gone once `build` returns.
void onPress(display::Node* node, display::EventType type, std::function<void()> action) {
  if (node == nullptr) return;
  node->setHandCursor(true);
  node->on(type, "hud", [action = std::move(action)](display::Event&) {
    if (action) action();
  });
}

// A missing child is null and the cast of null is null, so one test covers both an absent toggle
// and a part that is not a clip.
void showToggle(display::Node& hud, const char* name, bool on) {
  if (auto* toggle = dynamic_cast<display::Clip*>(hud.child(name))) {
    toggle->gotoAndStop(on ? kOn : kOff);
  }
}

// A missing toggle reads as off, the same answer as one standing on its "off" label.
bool toggleShown(const display::Node& hud, const char* name) {
  auto* toggle = dynamic_cast<const display::Clip*>(hud.child(name));
  return toggle != nullptr && toggle->currentLabel() == kOn;
}

}  // namespace

std::unique_ptr<display::Clip> HudView::build(const display::ClipLibrary& library,
                                              const UiTexts& texts, int levelNumber,
                                              const LevelHostInterface& host,
                                              const Actions& actions) {
  auto hud = library.create(kSymbol);
  if (!hud) return nullptr;
  hud->setName("hud");
  hud->stop();
  addText(*hud, std::to_string(levelNumber), kLevelBox, Ink::OnParchment, kLevelTextSize,
          texts.language())
      .setName(kLevelText);
  addText(*hud, "0", kCoinBox, Ink::OnWood, kCoinTextSize, texts.language()).setName(kCoinText);
  // The gauge starts empty, which hides the bar until a later call brings a percentage above zero.
  showProgress(*hud, 0);
  if (display::Node* coin = hud->child(kHintCoin)) coin->setVisible(false);
  if (display::Node* tag = hud->child(kHintTag)) {
    // The tag shows only when the host can name a price. The price is read once, here, so a
    // changed price appears only when the HUD is built again; a price of 50 reads "-50".
    tag->setVisible(static_cast<bool>(host.hintPrice));
    if (host.hintPrice) {
      // The box is in the HUD's frame; the tag is placed in it, so the text
      // moves back by the tag's place.
      display::TextField& price = addText(*tag, "-" + std::to_string(host.hintPrice()), kPriceBox,
                                          Ink::OnParchment, kPriceTextSize, kPriceLanguage);
      price.setName(kPriceText);
      // For example, a text placed at x 1530 in the HUD, on a tag at x 1500, gets a local x of 30
      // and so still draws at 1530.
      price.setPosition(price.x() - tag->x(), price.y() - tag->y());
    }
  }
  // The boards are backing only; taps go to the buttons drawn on them.
  for (const char* backing : {"board_left", "board_right", kBar, "lbar_glass"}) {
    if (display::Node* node = hud->child(backing)) node->setInputEnabled(false);
  }

  display::Clip* self = hud.get();
  // The toggle handlers outlive this call while the HUD's ownership passes to the caller. They
  // therefore hold a reference that can be tested for null, not a bare pointer.
  const display::NodeRef ref = self->ref();
  onPress(hud->child("task_mc"), display::EventType::Press, actions.openMissions);
  onPress(hud->child("hint_btn"), display::EventType::Press, host.hint);
  onPress(hud->child("earnbtn1"), display::EventType::Press, host.openStore);
  onPress(hud->child("pausebtn"), display::EventType::Click, host.pause);
  onPress(hud->child(kLanguage), display::EventType::Click, actions.languageClicked);
  onPress(hud->child(kGlitter), display::EventType::Press, host.glitter);
  onPress(hud->child(kWalkthrough), display::EventType::Press, host.walkthrough);
  if (display::Node* base = hud->child(kWalkthroughBase)) base->setInputEnabled(false);
  // Without the host's callback the default `HelpButtons` decide the look, so these parts are
  // always set explicitly and never left as the art has them.
  showHelp(*hud, host.helpButtons ? host.helpButtons() : HelpButtons{});
  onPress(hud->child(kMusic), display::EventType::Click, [ref, toggled = actions.musicToggled] {
    display::Node* node = ref.get();
    if (node == nullptr) return;
    // The new value is the opposite of what the toggle shows. With "on" showing, a click moves the
    // clip to "off" and then calls back with false; the look changes first, so a callback that
    // corrects the toggle has the last word.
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
  // The text is found by the name that `build` gave it; a node without that child is left alone.
  if (auto* text = dynamic_cast<display::TextField*>(hud.child(kCoinText))) {
    text->setText(std::to_string(coins));
  }
}

void HudView::showProgress(display::Node& hud, int percent) {
  if (display::Node* bar = hud.child(kBar)) {
    // An empty gauge hides its fill: a scale of zero cannot be drawn or hit.
    const int shown = std::clamp(percent, 0, kFullPercent);
    // A percent of 25 gives a scale of 0.25, 130 is cut to 100 and gives 1, and -5 becomes 0 and
    // hides the bar. The scale is left as it was while the bar is hidden, and the next value above
    // zero sets it again.
    bar->setVisible(shown > 0);
    if (shown > 0) bar->setScaleX(static_cast<double>(shown) / kFullPercent);
  }
}

void HudView::showItemName(display::Node& hud, const std::optional<std::string>& name,
                           const std::string& language) {
  // The tooltip is made the first time there is a name to show and afterwards only hidden or given
  // new text. The language therefore matters only on that first call; a HUD built anew starts
  // without a tooltip.
  display::Node* box = hud.child(kTooltip);
  if (box == nullptr) {
    if (!name) return;
    auto made = std::make_unique<display::Node>(kTooltip);
    // The plaque lies over other parts of the stage and must not take their taps.
    made->setInputEnabled(false);
    // The rim is a full plaque with a smaller one drawn over it, so the order of these two
    // children matters. With a rim of 2 the fill starts at (792, 574) and measures 396 by 42.
    made->addChild(std::make_unique<display::Shape>(kTooltipPlaque, kTooltipRimColour));
    made->addChild(std::make_unique<display::Shape>(
        render::Rect{kTooltipPlaque.x + kTooltipRim, kTooltipPlaque.y + kTooltipRim,
                     kTooltipPlaque.width - 2 * kTooltipRim,
                     kTooltipPlaque.height - 2 * kTooltipRim},
        kTooltipFillColour));
    addText(*made, "", kTooltipBox, Ink::OnWood, kTooltipTextSize, language).setName(kTooltipText);
    box = &hud.addChild(std::move(made));
  }
  box->setVisible(name.has_value());
  if (!name) return;
  if (auto* text = dynamic_cast<display::TextField*>(box->child(kTooltipText))) {
    text->setText(*name);
  }
}

void HudView::showHelp(display::Node& hud, const HelpButtons& look) {
  showToggle(hud, kGlitter, look.glitterOn);
  if (display::Node* tag = hud.child(kGlitterPrice)) tag->setVisible(look.glitterPriceTag);
  // The button and its base are separate parts and must change together, or the base would stay
  // behind as an empty mount.
  for (const char* part : {kWalkthrough, kWalkthroughBase}) {
    if (display::Node* node = hud.child(part)) node->setVisible(look.walkthroughOffered);
  }
}

void HudView::showMusic(display::Node& hud, bool on) { showToggle(hud, kMusic, on); }
void HudView::showEffects(display::Node& hud, bool on) { showToggle(hud, kEffects, on); }
bool HudView::musicShown(const display::Node& hud) { return toggleShown(hud, kMusic); }
bool HudView::effectsShown(const display::Node& hud) { return toggleShown(hud, kEffects); }

}  // namespace pelverine::framework::shared_ui
