#pragma once
// The in-level HUD: the Home button, level number, coins, hint, missions, the
// music, effects, language and pause buttons and the progress gauge, bound to
// the named parts of the interface pack's HUD art.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/shared_ui/level_host.h"
#include "framework/shared_ui/ui_texts.h"
#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/node_ref.h"

namespace pelverine::framework::shared_ui {

// The HUD holds only looks and routing: what its buttons change lives in the
// level's flow and in the shell, reached through callbacks. Its Home button
// carries its behaviour in the art (a home button clip, which leaves through
// the level's host), so it is not wired here.
class HudView {
 public:
  static constexpr const char* kSymbol = "ui_hud";
  // The coin that flies to the hint button's price tag when a hint is paid.
  static constexpr const char* kHintCoin = "coin5";
  static constexpr const char* kHintTag = "jk";

  struct Actions {
    std::function<void()> openMissions;
    std::function<void(bool on)> musicToggled;
    std::function<void(bool on)> effectsToggled;
    std::function<void()> languageClicked;
  };

  // Null when the interface pack lacks the HUD (logged by the library).
  static std::unique_ptr<display::Clip> build(const display::ClipLibrary& library,
                                              const UiTexts& texts, int levelNumber,
                                              const LevelHostInterface& host,
                                              const Actions& actions);

  // These act on a HUD that `build` made; they do nothing on anything else.
  static void showCoins(display::Node& hud, int coins);
  // The gauge fills to `percent` (clamped to 0..100).
  static void showProgress(display::Node& hud, int percent);
  // The glitter button's look (step "on" or "off") and its price tag
  // `gtxt`, and the walkthrough button with its base.
  static void showHelp(display::Node& hud, const HelpButtons& look);
  static void showMusic(display::Node& hud, bool on);
  static void showEffects(display::Node& hud, bool on);
  // The item-name tooltip `textbox` over the inventory strip shows `name`,
  // or hides without one.
  static void showItemName(display::Node& hud, const std::optional<std::string>& name,
                           const std::string& language);
  // Whether the toggles show on.
  static bool musicShown(const display::Node& hud);
  static bool effectsShown(const display::Node& hud);
};

}  // namespace pelverine::framework::shared_ui
