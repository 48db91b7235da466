#include "framework/sound/play_controls.h"

#include "platform/display/shape.h"
#include "platform/display/stage.h"

namespace pelverine::framework::level_sound {
namespace {

// The same dark veil as the level's other panels: it takes every tap, so the
// level cannot be played under the popup.
constexpr render::Color kVeil{0.02f, 0.02f, 0.05f, 0.62f};
// The shell clicks when its popup closes.
constexpr std::string_view kShellClickSound = "ClickSnd1";

}  // namespace

PlayControls::PlayControls(Parts parts) : parts_(std::move(parts)) {}

PlayControls::~PlayControls() { dropPopup(); }

void PlayControls::menuShown() {
  dropPopup();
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
  if (!attached_ || paused() || parts_.overlay == nullptr) return;
  hideGlows();
  auto popup = std::make_unique<display::Node>(kPopupName);
  popup->addChild(std::make_unique<display::Shape>(
      render::Rect{0, 0, display::Stage::kWidth, display::Stage::kHeight}, kVeil));
  if (auto art = parts_.library->create(kPopupSymbol)) {
    art->stop();
    if (display::Node* button = art->child(kResumeButton)) {
      button->setHandCursor(true);
      button->on(display::EventType::Click, "pause", [this](display::Event&) { closePause(); });
    }
    popup->addChild(std::move(art));
  }
  popup_ = parts_.overlay->addChild(std::move(popup)).ref();
  parts_.sound->stopAll();
  parts_.sound->playEffect(LevelSound::kButtonSound);
}

void PlayControls::closePause() {
  if (!paused()) return;
  dropPopup();
  parts_.sound->applyMusicState(parts_.settings.music());
  parts_.sound->playShellSound(kShellClickSound, parts_.settings.effects());
  showLooks();
}

void PlayControls::removel() {
  // The resume popup takes the pause popup's place.
  dropPopup();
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
  if (hud == nullptr) return;
  if (parts_.showMusic) parts_.showMusic(*hud, !parts_.sound->musicMuted());
  if (parts_.showEffects) parts_.showEffects(*hud, !parts_.sound->effectsMuted());
}

void PlayControls::hideGlows() {
  if (parts_.hideHintGlows) parts_.hideHintGlows();
}

void PlayControls::dropPopup() {
  if (display::Node* shown = popup_.get()) shown->destroy();
  popup_ = display::NodeRef();
}

}  // namespace pelverine::framework::level_sound
