#pragma once
// The level's pause popup, its going to the background and coming back, and
// the HUD's music and effects toggles bound to the level's sound.

#include <functional>
#include <string_view>

#include "framework/sound/level_sound.h"
#include "platform/display/node.h"
#include "platform/display/node_ref.h"

namespace pelverine::framework::level_sound {

// Reads the player's sound settings, which the level never writes; an empty
// reader counts as on.
struct PlayerSoundSettings {
  std::function<bool()> musicOn;
  std::function<bool()> effectsOn;
  bool music() const { return musicOn ? musicOn() : true; }
  bool effects() const { return effectsOn ? effectsOn() : true; }
};

// Routes the HUD's sound and pause buttons to the level's sound and has the
// shell show its pause popup over the level. The HUD's looks always follow
// the sound's state. Going to the background parks the music and pause buttons until
// play resumes; the resume always brings them back, whatever the shell saw.
class PlayControls {
 public:
  // Shows a toggle's look: step "on" or "off" of the named HUD clip.
  using ShowToggle = std::function<void(display::Node& hud, bool on)>;

  struct Parts {
    LevelSound* sound = nullptr;
    // Shows the shell's pause popup; its continue comes back as sounseting().
    std::function<void()> showPause;
    PlayerSoundSettings settings;
    ShowToggle showMusic;
    ShowToggle showEffects;
    // Hides every hint marker and the inventory glow (may be empty).
    std::function<void()> hideHintGlows;
  };

  explicit PlayControls(Parts parts);
  ~PlayControls();
  PlayControls(const PlayControls&) = delete;
  PlayControls& operator=(const PlayControls&) = delete;

  void menuShown();
  // The start of play on a freshly made HUD: the toggles return to the
  // player's settings, and the buttons take clicks.
  void startPlay(display::Node* hud);

  // The HUD's buttons. Each toggle reports the state its click asks for.
  void musicClicked(bool on);
  void effectsClicked(bool on);
  void pauseClicked();
  // The pause popup's continue, from the shell: the music comes back from
  // where it stopped, or stays off when the player's setting or the HUD's
  // toggle has it off.
  void sounseting();

  // The application went to the background, or an ad opened, during play.
  void removel();
  // Play resumes after the background or an ad.
  void resume();

  void playEffect(std::string_view name) { parts_.sound->playEffect(name); }
  // Every sound stops: the level's end, a glitter rebuild, leaving.
  void stopAll() { parts_.sound->stopAll(); }

  bool paused() const { return paused_; }
  // False between removel and the resume or the next start of play, when
  // the music and pause buttons, the slots and scroll arrows do nothing.
  bool handlersAttached() const { return attached_; }

 private:
  void showLooks();
  void hideGlows();

  Parts parts_;
  display::NodeRef hud_;
  bool paused_ = false;
  bool attached_ = false;
};

}  // namespace pelverine::framework::level_sound
