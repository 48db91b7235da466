#include "shell/title_screen.h"

#include <string>

#include "shell/panels/panel_parts.h"

namespace pelverine::shell {
namespace {

constexpr const char* kPlayButton = "play_mc";
constexpr const char* kSettingsButton = "set_mc";
constexpr const char* kSupportButton = "support";
constexpr const char* kDownloadsButton = "downlolad_btn1";
constexpr const char* kNewsButton = "news_btn";
constexpr const char* kNewsBadge = "exm";
constexpr const char* kWheelButton = "spwheel";
constexpr const char* kInviteButton = "inviteshare";
// The wheel medallion's steps: waiting, then a spin ready.
constexpr int kWheelWaitStep = 1;
constexpr int kWheelReadyStep = 2;
// Where the art leaves room for the words, in scene pixels.
constexpr TextBox kNameBox{580, 96, 760, 132};
constexpr TextBox kTaglineBox{600, 236, 720, 56};
constexpr TextBox kPlayBox{730, 778, 460, 104};
// The numbers on the coin and key plaques at the top left, and the note on
// the grass at the bottom left.
constexpr TextBox kCoinsBox{140, 48, 116, 64};
constexpr TextBox kKeysBox{140, 158, 116, 64};
constexpr TextBox kOfflineBox{40, 990, 760, 80};
constexpr TextBox kWheelBox{10, 408, 200, 52};
constexpr double kWheelSize = 22;
// Kept clear of the screen's right edge; a long word wraps to a second line.
constexpr TextBox kInviteBox{1720, 826, 180, 62};
constexpr TextBox kInviteBonusBox{1694, 674, 100, 40};
constexpr double kInviteBonusSize = 22;
constexpr double kBalanceSize = 26;
constexpr double kOfflineSize = 16;
constexpr double kNameSize = 60;
constexpr double kTaglineSize = 22;
constexpr double kPlaySize = 40;

}  // namespace

TitleScreen::TitleScreen(ScreenParts parts, display::Node& parent, Actions actions)
    : parts_(parts), actions_(std::move(actions)) {
  auto scene = sceneOrEmpty(parts_.library, kTitleSymbol);
  addLabel(*scene, parts_.texts, "title.name", "Pelverine", kNameBox, Ink::Pale, kNameSize);
  addLabel(*scene, parts_.texts, "title.tagline", "The witch's graveyard", kTaglineBox, Ink::Pale,
           kTaglineSize);
  // Over the plaque; texts take no taps, so a tap on the word is the plaque's.
  addLabel(*scene, parts_.texts, "title.play", "Play", kPlayBox, Ink::Pale, kPlaySize);
  const std::string& language = parts_.texts.language();
  txtCoins = &addText(*scene, "0", kCoinsBox, Ink::Pale, kBalanceSize, language);
  txtCoins->setName("txtCoins");
  txtCoins2 = &addText(*scene, "0", kKeysBox, Ink::Pale, kBalanceSize, language);
  txtCoins2->setName("txtCoins2");
  addLabel(*scene, parts_.texts, kOfflineNoteKey, kOfflineNoteEnglish, kOfflineBox, Ink::Pale,
           kOfflineSize)
      .setName(kOfflineNoteName);
  spwheel = dynamic_cast<display::Clip*>(scene->child(kWheelButton));
  addLabel(*scene, parts_.texts, "wheel.button", "Free spin", kWheelBox, Ink::Pale, kWheelSize)
      .setName("sptxt");
  addInviteLabels(*scene, parts_.texts, kInviteBox, kInviteBonusBox, kWheelSize, kInviteBonusSize);
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);
}

void TitleScreen::enter(const Standing& standing) {
  root_->setVisible(true);
  showBalances(standing.coins, standing.keys);
  // The news medallion does nothing when pressed; it shows once the player
  // has completed a few levels. Its badge goes up at the first entry that
  // knows of a new game and stays for the run: the title never takes it
  // down, but it is hidden with the medallion.
  if (standing.newGame) exm_ = true;
  const bool news = standing.completedLevels >= kNewsFromLevels;
  if (display::Node* button = root_->child(kNewsButton)) button->setVisible(news);
  if (display::Node* badge = root_->child(kNewsBadge)) badge->setVisible(news && exm_);
  // Wired on every entry; a handler under the same key is attached once.
  wireButton(root_->child(kPlayButton), display::EventType::Press, parts_.audio, actions_.play);
  // The panels click for themselves.
  wireControl(root_->child(kSettingsButton), display::EventType::Press, actions_.settings);
  wireControl(root_->child(kSupportButton), display::EventType::Press, actions_.support);
  wireControl(root_->child(kInviteButton), display::EventType::Press, actions_.invite);
  wireControl(root_->child("sharebtn"), display::EventType::Press, actions_.share);
  wireControl(root_->child("moregames_mc"), display::EventType::Press, actions_.moreGames);
  if (actions_.downloads) {
    wireButton(root_->child(kDownloadsButton), display::EventType::Click, parts_.audio,
               actions_.downloads);
  } else if (display::Node* downloads = root_->child(kDownloadsButton)) {
    downloads->setVisible(false);
  }
}

void TitleScreen::spwheelshow(bool spinReady) {
  // The title's click on entry stands for this refresh's.
  wireControl(spwheel, display::EventType::Press, actions_.wheel);
  if (spwheel != nullptr) spwheel->gotoAndStop(spinReady ? kWheelReadyStep : kWheelWaitStep);
}

void TitleScreen::hide() { root_->setVisible(false); }

void TitleScreen::showBalances(std::int32_t coins, double keys) {
  txtCoins->setText(balanceText(coins));
  txtCoins2->setText(balanceText(keys));
}

}  // namespace pelverine::shell
