#pragma once
// What every shell screen is built with: the pack's art, the timers, the
// click sound, the words, and the functions that place texts and wire buttons.

#include <functional>
#include <memory>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/time/scheduler.h"
#include "shell/kit/shell_sound.h"
#include "shell/kit/shell_texts.h"

namespace pelverine::shell {

struct ScreenParts {
  display::ClipLibrary& library;
  time::Scheduler& scheduler;
  // The shell's sounds: a button's click follows the player's effects switch.
  ShellSound& audio;
  const ShellTexts& texts;
};

using TextBox = display::ArtTextBox;

// Pale lettering on wood and stone at night, dark ink on parchment and
// lit stone; both keep well above 4.5:1 against their ground.
enum class Ink { Pale, Dark };

display::TextField& addText(display::Node& parent, std::string text, const TextBox& box, Ink ink,
                            double sizeUnits, const std::string& language);

// Places the catalogue text `key` (`english` when the catalogue lacks it) in
// the current language; it follows every later change of language.
display::TextField& addLabel(display::Node& parent, const ShellTexts& texts, const std::string& key,
                             const std::string& english, const TextBox& box, Ink ink,
                             double sizeUnits);

// Makes `node` a button: `action` runs after the click sound on `type`.
// The news medallion shows from this many completed levels on.
inline constexpr int kNewsFromLevels = 3;
// The note on both screens that downloaded levels play without a network.
inline constexpr const char* kOfflineNoteKey = "screens.offline";
inline constexpr const char* kOfflineNoteEnglish = "Downloaded levels play offline too.";
inline constexpr const char* kOfflineNoteName = "offlinemode";

// The friends medallion `inviteshare` of the title and level select: its
// words `txt1` under it and the bonus `Ttxt` on its rim.
void addInviteLabels(display::Node& scene, const ShellTexts& texts, const TextBox& label,
                     const TextBox& bonus, double labelSize, double bonusSize);

// A balance as its counter shows it: whole keys, as the economy counts them.
std::string balanceText(double amount);

void wireButton(display::Node* node, display::EventType type, ShellSound& audio,
                std::function<void()> action);
// A button whose action plays its own click, where the click must come after
// something that would cut it off.
void wireQuietButton(display::Node* node, display::EventType type, std::function<void()> action);
void playClick(ShellSound& audio);

// A screen's scene from the pack, or an empty node (with the fault logged)
// when the pack lacks it, so that a bad pack shows a blank screen, not a crash.
std::unique_ptr<display::Node> sceneOrEmpty(display::ClipLibrary& library,
                                            const std::string& symbol);

}  // namespace pelverine::shell
