/*
 * Passes the HUD's sound and pause buttons on to LevelSound, then has the HUD show the resulting
 * mute states. `attached_` is set by startPlay and resume and cleared by menuShown and removel;
 * while it is clear, the music and pause buttons change nothing. `paused_` makes sounseting act
 * only on a pause begun by pauseClicked.
 */
#include "framework/sound/play_controls.h"

namespace pelverine::framework::level_sound {

PlayControls::PlayControls(Parts parts) : parts_(std::move(parts)) {}

PlayControls::~PlayControls() = default;

void PlayControls::menuShown() {
  paused_ = false;
  attached_ = false;
  hud_ = display::NodeRef();
  parts_.sound->menuShown(parts_.settings.effects());
}

void PlayControls::startPlay(display::Node* hud) {
  hud_ = hud != nullptr ? hud->ref() : display::NodeRef();
  parts_.sound->startPlay(parts_.settings.music(), parts_.settings.effects());
  attached_ = true;
  showLooks();
}

void PlayControls::musicClicked(bool on) {
  if (attached_) {
    hideGlows();
    parts_.sound->setMusic(on);
  }
  // A parked button leaves the state alone, and its look with it.
  showLooks();
}

void PlayControls::effectsClicked(bool on) {
  hideGlows();
  parts_.sound->setEffects(on);
  showLooks();
}

void PlayControls::pauseClicked() {
  if (!attached_ || paused_ || !parts_.showPause) return;
  hideGlows();
  paused_ = true;
  parts_.showPause();
  parts_.sound->stopAll();
  // The click comes after stopAll, which would otherwise cut it off.
  parts_.sound->playEffect(LevelSound::kButtonSound);
}

void PlayControls::sounseting() {
  if (!paused_) return;
  paused_ = false;
  parts_.sound->applyMusicState(parts_.settings.music());
  showLooks();
}

void PlayControls::removel() {
  // The shell hides its pause popup; the resume popup takes its place.
  paused_ = false;
  parts_.sound->stopAll();
  attached_ = false;
}

void PlayControls::resume() {
  attached_ = true;
  parts_.sound->applyMusicState(parts_.settings.music());
  showLooks();
}

void PlayControls::showLooks() {
  display::Node* hud = hud_.get();
  // Without a HUD there is nothing to redraw; the sound state has already changed by then.
  if (hud == nullptr) return;
  if (parts_.showMusic) parts_.showMusic(*hud, !parts_.sound->musicMuted());
  if (parts_.showEffects) parts_.showEffects(*hud, !parts_.sound->effectsMuted());
}

void PlayControls::hideGlows() {
  if (parts_.hideHintGlows) parts_.hideHintGlows();
}

}  // namespace pelverine::framework::level_sound
