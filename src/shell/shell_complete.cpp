// The shell's side of a level's end: the complete panel's links, rating and
// sharing, built with the shell's other panels.
#include "shell/shell_root.h"

namespace pelverine::shell {

void ShellRoot::buildCompleteLinks() {
  const ScreenParts screen{services_.library, services_.scheduler, sound_, texts_};
  const PanelParts parts{screen, *panels_, [this] { sound_.ClickSoundFun(); }};
  outbound_ =
      std::make_unique<OutboundLinks>(parts, services_.settings.links, services_.links, analytics_);
  localSheet_ = std::make_unique<LocalSheet>(parts);
  review_ = std::make_unique<services::review::LocalReview>(services_.scheduler, *localSheet_);
  CompletePanel::Services services{services_.main, services_.settings, services_.links, analytics_,
                                   review_.get(),  services_.share,    services_.chance};
  CompletePanel::Actions actions;
  actions.support = [this] { mailpop->contactfn(); };
  actions.outerfalse = [this] {
    if (newRelease_) newRelease_->outerfalse();
  };
  actions.showCoins = [this] { play_.showLevelCoins(); };
  actions.showShared = [this](const std::string& text, const std::string& link) {
    localSheet_->openShare(text, link);
  };
  complete_ =
      std::make_unique<CompletePanel>(parts, std::move(services), *outbound_, std::move(actions));
}

void ShellRoot::buildNewRelease() {
  const ScreenParts parts{services_.library, services_.scheduler, sound_, texts_};
  // The plaque asks before it opens the new game's page; its event is sent
  // once the analytics are up, from the sign-in step on.
  newRelease_ = std::make_unique<NewReleaseFrame>(parts, *panels_, [this] {
    outbound_->ReleasedGame(timeline_ != nullptr && timeline_->currentStep() > kPurchaseStep);
  });
  StoreDoors& doors = mcEarnCoins->doors();
  doors.outerfalse = [this] { newRelease_->outerfalse(); };
  // Over a finished level's complete panel, when the store closes there.
  doors.outertrue = [this] {
    if (ssst <= CompletePanel::kWiredLevelsMost) outertrue();
  };
}

void ShellRoot::outertrue() {
  newRelease_->outertrue(services_.main.fields().SessionNumber);
  // Over a loaded level, which sits on the stage over the panels' layer.
  if (newRelease_->shown()) raisePanels();
}

}  // namespace pelverine::shell
