#include "shell/shell_root.h"

#include <spdlog/spdlog.h>

namespace pelverine::shell {
namespace {

constexpr const char* kDeclarationLabel = "declaration";
// Until the start-up chain and the level-select screen exist, the shell opens
// level 1 after the logo, so that the road from launch to play can be seen.
constexpr int kFirstLevel = 1;
constexpr float kFullVolume = 1.0f;

}  // namespace

ShellRoot::ShellRoot(ShellServices services) : services_(services) {}

bool ShellRoot::launch(std::string& error) {
  _isAppInBackground = false;

  auto timeline = services_.library.create(kShellTimelineSymbol);
  if (!timeline) {
    error = std::string("the shell pack has no symbol '") + kShellTimelineSymbol + "'";
    return false;
  }
  timeline->stop();
  timeline_ = timeline.get();
  services_.stage.addChild(std::move(timeline));
  timeline_->setStepScript(kDeclarationLabel, [this](display::Clip&) {
    if (services_.openLevel && !services_.openLevel(kFirstLevel)) {
      spdlog::error("level {} could not be opened", kFirstLevel);
    }
  });

  // The logo scene holds the animation as its child clip of the same name.
  auto logoScene = services_.library.create(kLogoSymbol);
  auto* animation = logoScene ? dynamic_cast<display::Clip*>(logoScene->child(kLogoClip)) : nullptr;
  if (animation == nullptr || animation->totalSteps() < kLogoLastStep) {
    error = std::string("the shell pack has no ") + std::to_string(kLogoLastStep) + "-step clip '" +
            kLogoClip + "' in its symbol '" + kLogoSymbol + "'";
    return false;
  }
  animation->setStepScript(kLogoFirstStep, [this](display::Clip&) {
    services_.audio.play(kLogoSound, kFullVolume, sound::kPlayOnce, 0);
  });
  animation->setStepScript(kLogoLastStep, [this](display::Clip& self) {
    self.stop();
    logoFinished();
  });
  logoScene_ = logoScene.get();
  Brumwell = animation;
  timeline_->addChild(std::move(logoScene));
  Brumwell->gotoAndPlay(kLogoFirstStep);
  return true;
}

void ShellRoot::logoFinished() {
  services_.audio.stopAll();
  // The logo is left while its own last step runs; the stage frees it after.
  logoScene_->destroy();
  logoScene_ = nullptr;
  Brumwell = nullptr;
  if (!timeline_->gotoAndStop(kDeclarationLabel)) {
    spdlog::error("the shell timeline has no step labelled '{}'", kDeclarationLabel);
  }
}

void ShellRoot::deActivate() {
  _isAppInBackground = true;
  services_.audio.stopAll();
}

void ShellRoot::Activate() { _isAppInBackground = false; }

void ShellRoot::backKey() {
  // The back key keeps the platform's default until the start-up chain
  // installs the exit panel; on the desktop that default is to do nothing.
}

std::string ShellRoot::screen() const {
  return timeline_ != nullptr ? timeline_->currentLabel() : std::string();
}

}  // namespace pelverine::shell
