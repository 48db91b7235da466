#pragma once
// An overlay panel of the shell: the panel's art from the shell pack over a
// dark veil that covers the whole stage and takes every tap, so the screen
// under an open panel cannot be used. And the panel's words, set again in
// the current language each time the panel is shown.

#include <string>
#include <vector>

#include "platform/display/clip_library.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {

class Overlay {
 public:
  // Builds the panel, hidden, on top of `parent`'s children; `name` is the
  // panel's instance name.
  Overlay(display::ClipLibrary& library, display::Node& parent, const std::string& symbol,
          const std::string& name);

  // Shows the panel above everything else on its parent.
  void show();
  void hide();
  bool shown() const { return root_->visible(); }

  display::Node& root() { return *root_; }
  // The panel's art, where its controls are, and a control of it (null if the art lacks it).
  display::Node& art() { return *art_; }
  display::Node* control(const char* name) const { return art_->child(name); }

 private:
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  // The close rings of the panels beneath, hidden while this one is shown.
  HiddenRings covered_;
};

// Texts placed on a panel, each by its catalogue key and English, so that they
// can be set again in the language the player chose last.
class PanelTexts {
 public:
  // `box` is in the scene pixels of the panel's art, also when `parent` is
  // one of the art's pictures, so that the word shows and hides with it.
  // The text follows every later change of language by itself too.
  display::TextField& add(const ShellTexts& texts, display::Node& parent, const char* key,
                          const char* english, const TextBox& box, Ink ink, double sizeUnits);
  // Sets every text from `texts`, in its language.
  void relabel(const ShellTexts& texts);

 private:
  struct Entry {
    display::TextField* field;
    const char* key;
    const char* english;
  };
  std::vector<Entry> entries_;
};

}  // namespace pelverine::shell
