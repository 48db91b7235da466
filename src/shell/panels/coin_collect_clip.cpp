#include "shell/panels/coin_collect_clip.h"

#include <spdlog/spdlog.h>

namespace pelverine::shell {
namespace {

display::Clip* findClip(display::Node& art, std::string_view name) {
  display::Node* node = art.child(name);
  if (node == nullptr) node = art.find(name);
  return dynamic_cast<display::Clip*>(node);
}

}  // namespace

CoinCollectClip::CoinCollectClip(display::Node& art, std::string_view name, CoinCollectKind kind,
                                 ShellSound& sound, std::function<void()> done)
    : kind_(kind), sound_(sound), done_(std::move(done)) {
  display::Clip* clip = findClip(art, name);
  if (clip == nullptr) {
    spdlog::error("panel art '{}' has no coin animation '{}'; its coins land at once", art.name(),
                  name);
    return;
  }
  if (clip->totalSteps() != kind_.steps) {
    spdlog::error("coin animation '{}' ({}) has {} steps where {} are drawn for", name,
                  clip->def().name, clip->totalSteps(), kind_.steps);
  }
  clip_ = clip->ref();
  // Resting coins are already home: they are out of sight and let taps
  // through to the panel's buttons. Only the touchable kind stays as drawn.
  if (!kind_.touchable) clip->setInputEnabled(false);
  if (kind_.sound) {
    clip->setStepScript(kFirstFlightStep,
                        [this](display::Clip&) { sound_.Playsound(kCoinCollectSound); });
  }
  clip->setStepScript(clip->totalSteps(), [this](display::Clip&) { landed(); });
  rest();
}

CoinCollectClip::~CoinCollectClip() {
  // The art may outlive this object: its scripts must not call back here.
  if (display::Clip* clip = this->clip()) {
    clip->setStepScript(kFirstFlightStep, {});
    clip->setStepScript(clip->totalSteps(), {});
  }
}

display::Clip* CoinCollectClip::clip() const { return static_cast<display::Clip*>(clip_.get()); }

void CoinCollectClip::play() {
  display::Clip* clip = this->clip();
  if (clip == nullptr || clip->totalSteps() <= kFirstFlightStep) {
    if (kind_.sound) sound_.Playsound(kCoinCollectSound);
    if (done_) done_();
    return;
  }
  clip->setVisible(true);
  clip->gotoAndPlay(kFirstFlightStep);
}

void CoinCollectClip::rest() {
  display::Clip* clip = this->clip();
  if (clip == nullptr) return;
  clip->gotoAndStop(kRestStep);
  if (!kind_.touchable) clip->setVisible(false);
}

bool CoinCollectClip::playing() const {
  const display::Clip* clip = this->clip();
  return clip != nullptr && clip->isPlaying();
}

void CoinCollectClip::landed() {
  rest();
  // `done` may take the panel, and this object with it, away.
  if (auto done = done_) done();
}

}  // namespace pelverine::shell
