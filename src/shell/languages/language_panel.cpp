/*
 * Runs the language list that opens over a screen or a level. It is built once, hidden, and then
 * shown and hidden as one node. A tap moves the mark, reports the language and then switches the
 * panel's own words. Confirm and close share one path, which gives a held level back before it
 * reports the outcome.
 */
#include "shell/languages/language_panel.h"

#include "platform/text/language.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kConfirm = "Titlecontinue5";
constexpr const char* kClose = "mcClose";
constexpr const char* kBoard = "languagePanel";
constexpr const char* kPanelName = "shell_langpanel";

}  // namespace

LanguagePanel::LanguagePanel(const ScreenParts& parts, const content::PackShelf& packs,
                             display::Node& parent, Actions actions)
    : parts_(parts), packs_(packs), actions_(std::move(actions)) {
  auto scene = sceneOrEmpty(parts_.library, kLanguagePanelSymbol);
  scene->setName(kPanelName);
  addLanguageWords(*scene, texts_, "lang.confirm", "Confirm");
  auto& list = scene->addChild(std::make_unique<display::Node>(kBoard));
  board_ = std::make_unique<LanguageBoard>(parts_, list, [this](int number) { tapped(number); });
  wireButton(scene->child(kConfirm), display::EventType::Click, parts_.audio,
             [this] { close(true); });
  wireButton(scene->child(kClose), display::EventType::Click, parts_.audio,
             [this] { close(false); });
  // The parent owns the scene from here on; root_ only borrows it, so the panel may not be used
  // once that node is gone.
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);
}

void LanguagePanel::open(int marked, const std::string& language, bool overLevel) {
  // A second open is ignored, since it could overwrite overLevel_: a false over a true would leave
  // the level hidden and its timer held after the close.
  if (isOpen()) return;
  board_->mark(marked);
  texts_.setLanguage(packs_, language);
  showOnTop(*root_);
  overLevel_ = overLevel;
  if (overLevel_) {
    if (actions_.showLevel) actions_.showLevel(false);
    if (actions_.holdLevelTimer) actions_.holdLevelTimer(true);
  }
}

bool LanguagePanel::isOpen() const { return root_->visible(); }

void LanguagePanel::hide() { root_->setVisible(false); }

void LanguagePanel::tapped(int number) {
  board_->mark(number);
  if (actions_.select) actions_.select(number);
  texts_.setLanguage(packs_, std::string(text::languageKey(number)));
}

void LanguagePanel::close(bool confirmed) {
  if (!isOpen()) return;
  // Hidden before the actions run, so a close repeated from within one of them returns at the
  // check above.
  root_->setVisible(false);
  // The level comes back before the new language is handed to it.
  if (overLevel_) {
    if (actions_.showLevel) actions_.showLevel(true);
    if (actions_.holdLevelTimer) actions_.holdLevelTimer(false);
    overLevel_ = false;
  }
  if (confirmed) {
    if (actions_.confirm) actions_.confirm();
  } else if (actions_.cancel) {
    actions_.cancel();
  }
}

}  // namespace pelverine::shell
