// ShellRoot's answers to the world outside the stage: going to the
// background and coming back, the resume popup's button, and the back key
// with its exit panel.

#include "shell/shell_root.h"

namespace pelverine::shell {

void ShellRoot::deActivate() {
  _isAppInBackground = true;
  host::MainFields& fields = services_.main.fields();
  if (screenShown()) {
    services_.main.put("effectsoundoff", storage::Value::boolean(fields.effectsoundoff));
    services_.main.put("bgsoundoff", storage::Value::boolean(fields.bgsoundoff));
    resume_->show();
    raisePanels();
    services_.main.put("languge", storage::Value::text(fields.languge));
    services_.main.put("str3", storage::Value::text(fields.str3));
  }
  services_.audio.stopAll();
  // The level timer stops, and no late music starts while away.
  play_.background();
  // Only a level handed over to the page has a record of its own to store:
  // one still loading has not made it yet.
  if (gamePageShown() && levelLoaded_ && services_.levels.sleep) services_.levels.sleep();
  services_.main.save();
}

void ShellRoot::Activate() {
  // The game stays paused behind the resume popup until its button.
  _isAppInBackground = false;
}

void ShellRoot::continueFun() {
  services_.audio.stopAll();
  const bool inLevel = gamePageShown() && levelLoaded_;
  // The language list over a level holds its timer, music and input until
  // the list closes; its close brings them back.
  const bool underList = inLevel && languagePanel->isOpen();
  if (underList) {
    levelAsleepUnderList_ = true;
  } else {
    play_.resumed();
  }
  if (reachedPurchase()) {
    resume_->hide();
    // Outside a level the shell's own music comes back; a level brings its own.
    if (!inLevel) sound_.bgSoundFun();
  }
  if (inLevel && !underList && services_.levels.wake) services_.levels.wake();
}

void ShellRoot::backKey() {
  // Before "purchase" the back key keeps the platform's default.
  if (!backKeyArmed_) return;
  // The outbound-link question closes with the same press.
  if (outbound_->shown()) outbound_->hide();
  exit_->toggle(levelLoaded_);
  if (exit_->shown()) raisePanels();
}

void ShellRoot::raisePanels() {
  // A level added since sits over the layer; the layer goes back on top.
  services_.stage.setChildIndex(*panels_, services_.stage.childCount() - 1);
  if (adLayer_ != nullptr) {
    services_.stage.setChildIndex(*adLayer_, services_.stage.childCount() - 1);
  }
}

void ShellRoot::Enter_in() { exit_->hide(); }

void ShellRoot::quitFun22() {
  if (levelLoaded_) {
    exit_->hide();
    // The level is left as by its Home button, then the title follows.
    MainMenu(false, [this] {
      newGame_->newGamePromotion();
      goTo(kTitleLabel);
    });
    return;
  }
  // Whatever is set but not yet written reaches the file before the end.
  services_.main.save();
  if (services_.quit) services_.quit();
}

}  // namespace pelverine::shell
