/*
 * Wraps one clip scene: play() shows it and starts its sparks over, hide() stops and hides it, and
 * both do without the sparks when the scene has no such clip.
 */
#include "shell/economy/glitter_notice.h"

#include "shell/kit/screen_kit.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kSparks = "sparkle";

}  // namespace

GlitterNotice::GlitterNotice(display::ClipLibrary& library, display::Node& layer) {
  auto notice = sceneOrEmpty(library, kGlitterNoticeSymbol);
  notice->setName(kGlitterNoticeName);
  // The play goes on under it: the notice is only light.
  notice->setInputEnabled(false);
  // Taken before the move below, which hands over ownership but leaves the node where it is, so
  // the pointer stays good.
  sparks_ = dynamic_cast<display::Clip*>(notice->child(kSparks));
  root_ = &layer.addChild(std::move(notice));
  hide();
}

void GlitterNotice::play() {
  if (sparks_ != nullptr) sparks_->gotoAndPlay(kPlayStep);
  showOnTop(*root_);
}

void GlitterNotice::hide() {
  if (sparks_ != nullptr) sparks_->gotoAndStop(kRestStep);
  root_->setVisible(false);
}

// Can be false while shown() is still true, as the sparks' end does not hide the notice.
bool GlitterNotice::playing() const { return sparks_ != nullptr && sparks_->isPlaying(); }

}  // namespace pelverine::shell
