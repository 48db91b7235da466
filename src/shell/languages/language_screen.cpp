/*
 * Shows the first-start language list and keeps three things in step on each tap: the plaque
 * marked, the language reported to the shell and the screen's own words. The scene is built once,
 * hidden, and enter() prepares it for each visit. The close ring hides just the list, leaving the
 * confirm in reach.
 */
#include "shell/languages/language_screen.h"

#include "platform/text/language.h"

namespace pelverine::shell {
namespace {

constexpr const char* kConfirm = "Titlecontinue";
constexpr const char* kBoard = "FirstStartLanguageList";
constexpr const char* kClose = "mcClose";

}  // namespace

LanguageScreen::LanguageScreen(const ScreenParts& parts, const content::PackShelf& packs,
                               display::Node& parent, Actions actions)
    : parts_(parts), packs_(packs), actions_(std::move(actions)) {
  auto scene = sceneOrEmpty(parts_.library, kLanguageScreenSymbol);
  addLanguageWords(*scene, texts_, "lang.continue", "Continue");
  auto& list = scene->addChild(std::make_unique<display::Node>(kBoard));
  board_ = std::make_unique<LanguageBoard>(parts_, list, [this](int number) { tapped(number); });
  list_ = &list;
  // The close ring belongs to the list, so that it goes with the plaques.
  if (display::Node* close = scene->child(kClose)) {
    // Detaching hands over the node's ownership, so it moves into the list whole and is wired
    // there.
    display::Node& ring = list.addChild(close->removeFromParent());
    wireQuietButton(&ring, display::EventType::Click, [this] { closeBTNFun(); });
  }
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);
}

void LanguageScreen::enter(int marked, const std::string& language) {
  board_->mark(marked);
  texts_.setLanguage(packs_, language);
  // The ring may have hidden the list on an earlier visit; showing root_ alone would bring back
  // the confirm without the plaques.
  list_->setVisible(true);
  root_->setVisible(true);
  wireButton(root_->child(kConfirm), display::EventType::Click, parts_.audio, actions_.confirm);
}

void LanguageScreen::hide() { root_->setVisible(false); }

void LanguageScreen::closeBTNFun() {
  // Only the plaques go, without a click: the confirm stays and takes the
  // language tapped so far.
  list_->setVisible(false);
}

void LanguageScreen::tapped(int number) {
  board_->mark(number);
  if (actions_.select) actions_.select(number);
  texts_.setLanguage(packs_, std::string(text::languageKey(number)));
}

}  // namespace pelverine::shell
