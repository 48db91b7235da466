// ShellRoot's side of the two language lists: building them, the language
// screen's entry and confirm, and opening and confirming the in-app list.
#include "shell/languages/language_choice.h"
#include "shell/shell_root.h"

namespace pelverine::shell {
namespace {

// Levels above this number are promotion modules without the in-app list.
constexpr int kLastListedLevel = 200;

}  // namespace

void ShellRoot::buildLanguageLists() {
  const ScreenParts parts{services_.library, services_.scheduler, sound_, texts_};
  LanguageScreen::Actions first;
  // Every tap is reported and the support mail follows it, before any
  // confirm; the confirm itself reports nothing.
  first.select = [this](int number) {
    selectlanguge(services_.main, number);
    analytics_.loglangugeEvent(services_.main.fields().languge);
    ContactDetails();
  };
  first.confirm = [this] {
    confirmFirstLanguage(services_.main);
    const std::string& languge = services_.main.fields().languge;
    texts_.setLanguage(services_.packs, languge);
    // Levels opened from now on are read in it.
    if (services_.levels.setLanguage) services_.levels.setLanguage(languge);
    ContactDetails();
    goTo(kTitleLabel);
  };
  FirstStartLanguageList =
      std::make_unique<LanguageScreen>(parts, services_.packs, *timeline_, std::move(first));

  LanguagePanel::Actions inApp;
  inApp.select = [this](int number) {
    selectlanguge(services_.main, number);
    ContactDetails();
  };
  inApp.confirm = [this] { Titlecontinuefun15(); };
  inApp.cancel = [this] {
    restoreLanguage(services_.main, panelLanguge_, panelStr3_);
    ContactDetails();
  };
  inApp.showLevel = [this](bool shown) {
    if (services_.levels.showLevel) services_.levels.showLevel(shown);
    if (shown && levelAsleepUnderList_ && services_.levels.wake) services_.levels.wake();
  };
  // The level timer charges for play; a hidden level is not played. It runs
  // again after only when it ran before, or as a resume would start it when
  // the game came back from the background under the list.
  inApp.holdLevelTimer = [this](bool stopped) {
    economy::PlayTimeCharge& charge = play_.charge();
    if (stopped) {
      timerHeld_ = charge.running();
      charge.stop();
    } else if (levelAsleepUnderList_) {
      levelAsleepUnderList_ = false;
      timerHeld_ = false;
      play_.resumed();
    } else if (timerHeld_) {
      timerHeld_ = false;
      charge.start();
    }
  };
  // In the panel layer, so that it can cover a level as well as a screen.
  languagePanel =
      std::make_unique<LanguagePanel>(parts, services_.packs, *panels_, std::move(inApp));
}

void ShellRoot::enterLang() {
  dropLogo();
  newRelease_->outerfalse();
  title_->hide();
  select_->leave();
  page_->hide();
  const host::MainFields& fields = services_.main.fields();
  FirstStartLanguageList->enter(markedLanguage(fields), fields.languge);
  privacy_->hide();
}

void ShellRoot::main_langfun() {
  if (ssst > kLastListedLevel) return;
  openLanguagePanel();
}

void ShellRoot::openLanguagePanel() {
  if (languagePanel->isOpen()) return;
  const host::MainFields& fields = services_.main.fields();
  panelLanguge_ = fields.languge;
  panelStr3_ = fields.str3;
  const bool overLevel = screen() == kGamePageLabel && services_.levels.hosted.loaded &&
                         services_.levels.hosted.loaded();
  raisePanels();
  languagePanel->open(markedLanguage(fields), fields.languge, overLevel);
}

void ShellRoot::Titlecontinuefun15() {
  confirmLanguage(services_.main);
  const std::string& languge = services_.main.fields().languge;
  const bool levelLoaded = services_.levels.hosted.loaded && services_.levels.hosted.loaded();
  if (levelLoaded && ssst <= kLastListedLevel) {
    // The level takes the new language from its next texts on; its music
    // stays silent until the player turns it on again.
    services_.audio.stopAll();
    if (services_.levels.setLanguage) services_.levels.setLanguage(languge);
  }
  texts_.setLanguage(services_.packs, languge);
  ContactDetails();
  if (settMC && settMC->shown()) settMC->relabel();
}

}  // namespace pelverine::shell
