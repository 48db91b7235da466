/*
 * Makes the pieces that the shell's screens share: styled texts, labels that follow the language,
 * buttons with or without a click, and scenes from the pack. addLabel() builds its field with
 * addText() and then registers it with ShellTexts. wireButton() puts the click in front of the
 * action and passes both to wireQuietButton(), so a null node is dealt with in one place.
 */
#include "shell/kit/screen_kit.h"

#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "services/referral/referral_code.h"

namespace pelverine::shell {
namespace {

constexpr render::Color kPaleInk{0.97f, 0.91f, 0.76f, 1.0f};
constexpr render::Color kDarkInk{0.18f, 0.11f, 0.05f, 1.0f};
constexpr const char* kButtonKey = "shell";

}  // namespace

display::TextField& addText(display::Node& parent, std::string text, const TextBox& box, Ink ink,
                            double sizeUnits, const std::string& language) {
  text::TextStyle style;
  style.sizePx = sizeUnits;
  style.color = ink == Ink::Pale ? kPaleInk : kDarkInk;
  style.bold = true;
  style.language = language;
  return display::addArtText(parent, std::move(text), box, std::move(style));
}

display::TextField& addLabel(display::Node& parent, const ShellTexts& texts, const std::string& key,
                             const std::string& english, const TextBox& box, Ink ink,
                             double sizeUnits) {
  display::TextField& field =
      addText(parent, texts.text(key, english), box, ink, sizeUnits, texts.language());
  // The English is kept with the key, so that a later language whose catalogue lacks the key can
  // still fall back to it.
  texts.remember(field, key, english);
  return field;
}

void playClick(ShellSound& audio) { audio.ClickSoundFun(); }

void wireButton(display::Node* node, display::EventType type, ShellSound& audio,
                std::function<void()> action) {
  // The listener owns the action but holds `audio` by reference, so the sound object must outlive
  // the button.
  wireQuietButton(node, type, [&audio, action = std::move(action)] {
    playClick(audio);
    if (action) action();
  });
}

void wireQuietButton(display::Node* node, display::EventType type, std::function<void()> action) {
  if (node == nullptr) return;
  node->setHandCursor(true);
  node->on(type, kButtonKey, [action = std::move(action)](display::Event&) {
    if (action) action();
  });
}

std::unique_ptr<display::Node> sceneOrEmpty(display::ClipLibrary& library,
                                            const std::string& symbol) {
  // The result is not null either way, so a screen can look up children on it without a test.
  if (auto scene = library.create(symbol)) return scene;
  spdlog::error("the shell pack has no symbol '{}'", symbol);
  return std::make_unique<display::Node>(symbol);
}

void addInviteLabels(display::Node& scene, const ShellTexts& texts, const TextBox& label,
                     const TextBox& bonus, double labelSize, double bonusSize) {
  addLabel(scene, texts, "store.invite", "Invite friends", label, Ink::Pale, labelSize)
      .setName("txt1");
  // The bonus in Western digits, as every amount.
  addText(scene, "+" + std::to_string(services::referral::kReferralBonus), bonus, Ink::Pale,
          bonusSize, "english")
      .setName("Ttxt");
}

std::string balanceText(double amount) {
  // Rounds down, below zero too: 12.9 shows as 12 and -0.5 as -1, where the cast alone would give
  // 0.
  return std::to_string(static_cast<long long>(std::floor(amount)));
}

}  // namespace pelverine::shell
