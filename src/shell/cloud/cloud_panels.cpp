/*
 * Builds the cloud-save and local-games panels from the pack's art and lays words and tap handlers
 * over it. The constructors do this once, placing texts in fixed boxes and tying taps to callbacks
 * from the owner; later calls change only steps, texts, positions and visibility. Popups come up
 * through an overlay, while the banner and the save indicator are bare art that slides in from
 * beyond an edge. Nothing here loads or saves progress: a player's choice leaves through a
 * callback, and the owner decides which panel follows.
 */
#include "shell/cloud/cloud_panels.h"

#include <utility>

#include "platform/display/clip.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

using display::EventType;

// Where the art leaves room for the words, in scene pixels.
constexpr TextBox kLoginHeadingBox{600, 390, 720, 64};
constexpr TextBox kLoginBodyBox{600, 456, 720, 112};
constexpr double kLoginHeadingSize = 34;
constexpr double kLoginBodySize = 26;

// The halves must stay half of the width and the height, or plaqueBox no longer centres its box on
// the given point.
constexpr double kPlaqueHalfWidthPx = 158;
constexpr double kPlaqueWidthPx = 316;
constexpr double kPlaqueHalfHeightPx = 46;
constexpr double kPlaqueHeightPx = 92;
constexpr double kPlaqueSize = 28;
// Takes the plaque's centre: (960, 704) gives left 960 - 158 = 802 and top 704 - 46 = 658.
constexpr TextBox plaqueBox(double columnPx, double rowPx) {
  return {columnPx - kPlaqueHalfWidthPx, rowPx - kPlaqueHalfHeightPx, kPlaqueWidthPx,
          kPlaqueHeightPx};
}

constexpr TextBox kBannerBox{700, 62, 620, 72};
constexpr double kBannerSize = 26;
// How far above the top edge the banner waits, in stage units: its art
// reaches 184 scene pixels down.
constexpr double kBannerHiddenY = -130;
// How far beyond the left edge the save indicator waits, in stage units:
// its art reaches 232 scene pixels in.
constexpr double kIndicatorHiddenX = -160;

// Shared by the waiting and the failed words, so only one of the two may be visible at a time.
constexpr TextBox kRetrieveBox{650, 570, 620, 180};
constexpr double kRetrieveSize = 28;

constexpr TextBox kSyncTitleBox{744, 136, 432, 56};
constexpr TextBox kSyncWhyBox{480, 234, 900, 80};
constexpr double kSyncTitleSize = 30;
constexpr double kSyncWhySize = 26;
// Centres of the cloud's and the device's halves. The box helpers below offset from them, so both
// halves keep the same layout.
constexpr double kCloudColumnPx = 700;
constexpr double kLocalColumnPx = 1220;
constexpr double kChoiceRowPx = 866;
constexpr double kColumnTitleSize = 28;
constexpr double kRowLabelSize = 24;
constexpr double kCountSize = 32;
// Centred on its column: 420 wide from column - 210, which is 490 to 910 for the cloud's 700.
constexpr TextBox columnTitle(double column) { return {column - 210, 478, 420, 60}; }
constexpr TextBox levelsLabel(double column) { return {column - 210, 566, 300, 60}; }
// Starts 3 higher than its label and is 6 taller, so both share a centre line: 563 + 33 and 566 +
// 30 give 596. The coins' and the keys' counts keep the same relation to their labels.
constexpr TextBox levelsCount(double column) { return {column + 96, 563, 118, 66}; }
// The coins' and the keys' rows start right of their token.
constexpr TextBox coinsLabel(double column) { return {column - 150, 636, 240, 60}; }
constexpr TextBox coinsCount(double column) { return {column + 90, 633, 130, 66}; }
constexpr TextBox keysLabel(double column) { return {column - 150, 706, 240, 60}; }
constexpr TextBox keysCount(double column) { return {column + 90, 703, 130, 66}; }

constexpr TextBox kSureHeadingBox{580, 430, 760, 64};
constexpr TextBox kSureBodyBox{580, 500, 760, 150};
constexpr double kSureHeadingSize = 36;
constexpr double kSureBodySize = 26;
// Both lie 200 from the middle at 960, which leaves 84 pixels between the two plaques: 918 to
// 1002.
constexpr double kYesColumnPx = 760;
constexpr double kNoColumnPx = 1160;
constexpr double kYesNoRowPx = 740;

constexpr TextBox kChooserHeadingBox{640, 255, 640, 80};
constexpr double kChooserHeadingSize = 32;
// Row centres indexed by plaque, so kAccountPlaques must not exceed the entries here.
constexpr double kAccountRowsPx[] = {450, 610};
constexpr double kNameSize = 32;
constexpr double kCancelRowPx = 776;

constexpr TextBox kBoardTitleBox{744, 140, 432, 56};
constexpr TextBox kBoardUnitBox{580, 250, 760, 56};
constexpr TextBox kBoardEmptyBox{600, 500, 720, 100};
constexpr double kBoardTitleSize = 30;
constexpr double kBoardUnitSize = 26;
constexpr double kFirstRowPx = 352;
constexpr double kRowStepPx = 96;
constexpr double kPlaceSize = 26;
constexpr double kRowSize = 28;

// The sign of a step a sprite with states shows by number.
void showStep(display::Node* node, int step) {
  // The cast gives null for a missing node as well as for one that is no clip, so art without
  // steps is left as it is.
  if (auto* clip = dynamic_cast<display::Clip*>(node)) clip->gotoAndStop(step);
}

// A node of the pack's art in the panels' layer, hidden, that takes no taps.
display::Node& addLight(PanelParts& parts, const char* symbol, const char* name) {
  // The layer owns the art once it is added; callers keep only the returned reference, which is
  // good for as long as the layer holds the node.
  auto art = sceneOrEmpty(parts.screen.library, symbol);
  art->setName(name);
  art->setInputEnabled(false);
  art->setVisible(false);
  return parts.layer.addChild(std::move(art));
}

}  // namespace

// A sign-in tap runs the callback but leaves the popup up; of the two buttons only "clbtn" hides
// it.
SignInPopup::SignInPopup(PanelParts parts, std::function<void()> login)
    : parts_(parts), overlay_(parts.screen.library, parts.layer, kLoginSymbol, "loginpopup") {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  texts_.add(texts, art, "login.heading", "Sign in to the game services", kLoginHeadingBox,
             Ink::Dark, kLoginHeadingSize);
  texts_.add(texts, art, "login.body",
             "Keep your progress safe in the cloud and see how far others have come.",
             kLoginBodyBox, Ink::Dark, kLoginBodySize);
  // The words are added to the button rather than to the art, so they belong to it; without the
  // button there is nothing to hold them.
  if (display::Node* button = art.child("loginBtn")) {
    texts_.add(texts, *button, "settings.signin", "Sign in", plaqueBox(960, 704), Ink::Pale,
               kPlaqueSize);
  }
  wireControl(art.child("loginBtn"), EventType::Click, [this, login = std::move(login)] {
    parts_.click();
    if (login) login();
  });
  wireControl(art.child("clbtn"), EventType::Click, [this] {
    parts_.click();
    overlay_.hide();
  });
}

// The words were made in the constructor, so they are looked up again before each showing to
// follow the texts as they are now.
void SignInPopup::show() {
  texts_.relabel(parts_.screen.texts);
  overlay_.show();
}

// The argument is moved into parts_ first, so root_ is built from the member. That relies on
// parts_ being declared before root_ in the class.
NoticeBanner::NoticeBanner(PanelParts parts, display::Tweener& tweener)
    : parts_(std::move(parts)),
      tweener_(tweener),
      root_(&addLight(parts_, kBannerSymbol, "RS_POP")) {
  const ShellTexts& texts = parts_.screen.texts;
  // The order of words_ must match the values of Notice, since show() compares the index with the
  // enum's number: 0 signed in, 1 signed out, 2 restored.
  words_[0] = &addLabel(*root_, texts, "notice.signed_in", "Signed in to the game services",
                        kBannerBox, Ink::Dark, kBannerSize);
  words_[1] = &addLabel(*root_, texts, "notice.signed_out", "Signed out of the game services",
                        kBannerBox, Ink::Dark, kBannerSize);
  words_[2] = &addLabel(*root_, texts, "notice.restored", "Your progress came back from the cloud",
                        kBannerBox, Ink::Dark, kBannerSize);
  root_->setY(kBannerHiddenY);
}

// May be called while an earlier notice is still up: the words change in place, and the slide goes
// on to y = 0 from wherever the banner is.
void NoticeBanner::show(Notice notice) {
  notice_ = notice;
  for (int index = 0; index < 3; ++index) {
    words_[index]->setVisible(index == static_cast<int>(notice));
  }
  // A hold left from the previous notice would otherwise slide this one up before its own time is
  // over.
  hold_.cancel();
  parts_.screen.audio.Playsound("rrpop");
  showOnTop(*root_);
  // The hold is started by the end of the slide, so kHoldMs counts from the banner's arrival and
  // not from the call.
  slide_ = tweener_.to(*root_, {.y = 0.0}, kSlideMs, display::Ease::EaseOut, [this] {
    hold_ = parts_.screen.scheduler.after(kHoldMs, [this] { slideUp(); });
  });
}

// The art is hidden only at the end of the slide; hiding it sooner would make the banner vanish
// instead of leaving.
void NoticeBanner::slideUp() {
  slide_ = tweener_.to(*root_, {.y = kBannerHiddenY}, kSlideMs, display::Ease::EaseInOut,
                       [this] { root_->setVisible(false); });
}

SaveIndicator::SaveIndicator(PanelParts parts, display::Tweener& tweener)
    : tweener_(tweener), root_(&addLight(parts, kSaveIndicatorSymbol, "saveMc")) {
  mc_ = std::make_unique<WaitingMark>(parts.screen.scheduler, root_->child("mc"));
  root_->setX(kIndicatorHiddenX);
}

// The waiting mark starts once the art has arrived, not while it is still moving.
void SaveIndicator::slideIn() {
  showOnTop(*root_);
  slide_ = tweener_.to(*root_, {.x = 0.0}, NoticeBanner::kSlideMs, display::Ease::EaseOut,
                       [this] { mc_->show(true); });
}

void SaveIndicator::slideOut() {
  mc_->show(false);
  // With the art already hidden there is nothing to slide, so calling this without a slideIn()
  // before it does no harm.
  if (!root_->visible()) return;
  slide_ = tweener_.to(*root_, {.x = kIndicatorHiddenX}, NoticeBanner::kSlideMs,
                       display::Ease::EaseInOut, [this] { root_->setVisible(false); });
}

// Leaves at once, back in the state the constructor set up: beyond the left edge and hidden. The
// slide is cancelled first, since a slide still running would move the art again and its end could
// restart the mark.
void SaveIndicator::jumpOut() {
  slide_.cancel();
  mc_->show(false);
  root_->setX(kIndicatorHiddenX);
  root_->setVisible(false);
}

RetrievePopup::RetrievePopup(PanelParts parts, std::function<void()> close)
    : parts_(parts), overlay_(parts.screen.library, parts.layer, kRetrieveSymbol, "RT_POP") {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  waiting_ = &texts_.add(texts, art, "retrieve.waiting", "Looking for your saved game…",
                         kRetrieveBox, Ink::Dark, kRetrieveSize);
  failed_ = &texts_.add(texts, art, "retrieve.failed",
                        "No saved game could be compared now. Try again later.", kRetrieveBox,
                        Ink::Dark, kRetrieveSize);
  pros_ = std::make_unique<WaitingMark>(parts_.screen.scheduler, art.child("pros"));
  // The tap does not hide the popup itself; that happens when hide() is called.
  wireControl(art.child("btnClose"), EventType::Click, [this, close = std::move(close)] {
    if (close) close();
  });
}

// The close button is hidden while the search runs, so the player cannot dismiss the popup until
// failed() brings the button back or hide() ends the wait. Everything failed() changed is reset
// here, which lets the popup be used again.
void RetrievePopup::show() {
  texts_.relabel(parts_.screen.texts);
  if (display::Node* close = overlay_.control("btnClose")) close->setVisible(false);
  waiting_->setVisible(true);
  failed_->setVisible(false);
  pros_->show(true);
  overlay_.show();
}

// Turns the waiting popup into the failure message in place. It does not bring the overlay up, so
// show() has to come first.
void RetrievePopup::failed() {
  if (display::Node* close = overlay_.control("btnClose")) close->setVisible(true);
  waiting_->setVisible(false);
  failed_->setVisible(true);
  pros_->show(false);
}

void RetrievePopup::hide() {
  pros_->show(false);
  overlay_.hide();
}

// Holds two overlays: the comparison of both saves, and the "Are you sure?" question raised by
// showConfirm().
SyncPopup::SyncPopup(PanelParts parts, Actions actions)
    : parts_(parts),
      actions_(std::move(actions)),
      overlay_(parts.screen.library, parts.layer, kSyncSymbol, "SYNC_POP"),
      alert_(parts.screen.library, parts.layer, kSyncConfirmSymbol, "alert") {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  texts_.add(texts, art, "sync.title", "Saved games", kSyncTitleBox, Ink::Dark, kSyncTitleSize);
  // Without this node both entries of why_ stay unset, which is why show() tests them before use.
  if (display::Node* alert = art.child("cloud_alert")) {
    why_[0] = &texts_.add(texts, *alert, "sync.compare", "Choose which progress to play on with.",
                          kSyncWhyBox, Ink::Dark, kSyncWhySize);
    why_[1] = &texts_.add(texts, *alert, "sync.ahead",
                          "The cloud holds more completed levels than this device.", kSyncWhyBox,
                          Ink::Dark, kSyncWhySize);
  }
  texts_.add(texts, art, "sync.cloud", "In the cloud", columnTitle(kCloudColumnPx), Ink::Pale,
             kColumnTitleSize);
  texts_.add(texts, art, "sync.local", "On this device", columnTitle(kLocalColumnPx), Ink::Pale,
             kColumnTitleSize);
  // Both columns use the same text keys; only the boxes differ.
  for (const double column : {kCloudColumnPx, kLocalColumnPx}) {
    texts_.add(texts, art, "sync.levels", "Levels", levelsLabel(column), Ink::Pale, kRowLabelSize);
    texts_.add(texts, art, "sync.coins", "Coins", coinsLabel(column), Ink::Pale, kRowLabelSize);
    // The two keys labels get different names, since they are otherwise alike: "ktxt1" for the
    // cloud, "ktxt2" for the device.
    texts_.add(texts, art, "sync.keys", "Keys", keysLabel(column), Ink::Pale, kRowLabelSize)
        .setName(column == kCloudColumnPx ? "ktxt1" : "ktxt2");
  }
  // The counts are plain numbers outside texts_, so relabel() does not touch them; show() replaces
  // each "0".
  const std::string& language = texts.language();
  lvl_count = &addText(art, "0", levelsCount(kCloudColumnPx), Ink::Pale, kCountSize, language);
  lvl_count_local =
      &addText(art, "0", levelsCount(kLocalColumnPx), Ink::Pale, kCountSize, language);
  coin_count = &addText(art, "0", coinsCount(kCloudColumnPx), Ink::Pale, kCountSize, language);
  coin_count_local =
      &addText(art, "0", coinsCount(kLocalColumnPx), Ink::Pale, kCountSize, language);
  key_count = &addText(art, "0", keysCount(kCloudColumnPx), Ink::Pale, kCountSize, language);
  key_count_local = &addText(art, "0", keysCount(kLocalColumnPx), Ink::Pale, kCountSize, language);
  lvl_count->setName("lvl_count");
  lvl_count_local->setName("lvl_count_local");
  coin_count->setName("coin_count");
  coin_count_local->setName("coin_count_local");
  key_count->setName("key_count");
  key_count_local->setName("key_count_local");
  if (display::Node* cloud = art.child("LoadcloudSave")) {
    texts_.add(texts, *cloud, "sync.take", "Use the cloud's",
               plaqueBox(kCloudColumnPx, kChoiceRowPx), Ink::Pale, kPlaqueSize);
  }
  if (display::Node* local = art.child("LoadlocalSave")) {
    texts_.add(texts, *local, "sync.keep", "Keep this one", plaqueBox(kLocalColumnPx, kChoiceRowPx),
               Ink::Pale, kPlaqueSize);
  }
  // The handler keeps a reference to the action, not a copy. It must therefore be given a member
  // of actions_, never a temporary, and the popup has to stay in place while its buttons can be
  // tapped.
  auto run = [](const std::function<void()>& action) {
    return [&action] {
      if (action) action();
    };
  };
  wireControl(art.child("LoadcloudSave"), EventType::Click, run(actions_.loadMyProgressFromCloud));
  wireControl(art.child("LoadlocalSave"), EventType::Click, run(actions_.loadMyProgressFromLocal));
  wireControl(art.child("btnClose"), EventType::Click, run(actions_.close));

  display::Node& question = alert_.art();
  alertTexts_.add(texts, question, "sync.sure", "Are you sure?", kSureHeadingBox, Ink::Dark,
                  kSureHeadingSize);
  // Entry 0 warns about losing the cloud's copy and entry 1 about losing the device's;
  // showConfirm() pairs them with steps 1 and 2 of the art.
  if (display::Node* sure = question.child("sure_txt")) {
    sure_[0] = &alertTexts_.add(texts, *sure, "sync.sure_keep",
                                "The copy in the cloud will be replaced by this device's progress.",
                                kSureBodyBox, Ink::Dark, kSureBodySize);
    sure_[1] = &alertTexts_.add(texts, *sure, "sync.sure_take",
                                "This device's progress will be replaced by the copy in the cloud.",
                                kSureBodyBox, Ink::Dark, kSureBodySize);
  }
  if (display::Node* yes = question.child("yes")) {
    alertTexts_.add(texts, *yes, "sync.yes", "Yes", plaqueBox(kYesColumnPx, kYesNoRowPx), Ink::Pale,
                    kPlaqueSize);
  }
  if (display::Node* no = question.child("no")) {
    alertTexts_.add(texts, *no, "sync.no", "No", plaqueBox(kNoColumnPx, kYesNoRowPx), Ink::Pale,
                    kPlaqueSize);
  }
  wireControl(question.child("yes"), EventType::Click, run(actions_.proceed));
  // The question stays up after this tap unless the abort action leads to hide() or show(), which
  // both take it down.
  wireControl(question.child("no"), EventType::Click, [this] {
    parts_.click();
    if (actions_.abort) actions_.abort();
  });
}

// The kind serves twice: as the step of the "cloud_alert" art and to pick the explanation. Any
// kind other than kCloudAhead gets the neutral "Choose which progress" words.
void SyncPopup::show(int kind, const CloudCounts& counts) {
  texts_.relabel(parts_.screen.texts);
  showStep(overlay_.control("cloud_alert"), kind);
  const bool ahead = kind == CloudSave::kCloudAhead;
  if (why_[0] != nullptr) why_[0]->setVisible(!ahead);
  if (why_[1] != nullptr) why_[1]->setVisible(ahead);
  lvl_count->setText(std::to_string(counts.cloudLevels));
  lvl_count_local->setText(std::to_string(counts.localLevels));
  coin_count->setText(balanceText(counts.cloudCoins));
  coin_count_local->setText(balanceText(counts.localCoins));
  key_count->setText(balanceText(counts.cloudKeys));
  key_count_local->setText(balanceText(counts.localKeys));
  // A question left open from an earlier round would ask about a choice not yet made in this one.
  alert_.hide();
  parts_.screen.audio.Playsound("rrpop");
  overlay_.show();
}

// The question is an overlay of its own, so hiding the comparison alone could leave it on the
// screen.
void SyncPopup::hide() {
  alert_.hide();
  overlay_.hide();
}

// The words name the side that will be lost: kTakeCloud warns about this device's progress, any
// other choice about the cloud's copy. The comparison is not hidden meanwhile.
void SyncPopup::showConfirm(CloudSave::Choice choice) {
  alertTexts_.relabel(parts_.screen.texts);
  const bool take = choice == CloudSave::kTakeCloud;
  showStep(alert_.control("sure_txt"), take ? 2 : 1);
  if (sure_[0] != nullptr) sure_[0]->setVisible(!take);
  if (sure_[1] != nullptr) sure_[1]->setVisible(take);
  alert_.show();
}

// Prepares the account chooser and the leaderboard together; each has its own overlay and text
// set, so either can be shown and relabelled without the other.
LocalGamesPanels::LocalGamesPanels(PanelParts parts)
    : parts_(parts),
      chooser_(parts.screen.library, parts.layer, kAccountsSymbol, "accountChooser"),
      board_(parts.screen.library, parts.layer, kLeaderboardSymbol, "leaderboard") {
  const ShellTexts& texts = parts_.screen.texts;
  display::Node& chooser = chooser_.art();
  chooserTexts_.add(texts, chooser, "accounts.heading", "Choose an account", kChooserHeadingBox,
                    Ink::Dark, kChooserHeadingSize);
  const char* plaques[kAccountPlaques] = {"acc1", "acc2"};
  for (std::size_t index = 0; index < kAccountPlaques; ++index) {
    display::Node* plaque = chooser.child(plaques[index]);
    // The name stays null for a missing plaque, and chooseAccount() skips that index too.
    if (plaque == nullptr) continue;
    const double row = kAccountRowsPx[index];
    names_[index] =
        &addText(*plaque, "", {800, row - 40, 420, 80}, Ink::Pale, kNameSize, texts.language());
    // The box is given in the scene, but the name is the plaque's child and moves with it. Taking
    // off the plaque's position keeps it from counting twice: a name meant for x = 300 on a plaque
    // at 250 gets 50.
    names_[index]->setPosition(names_[index]->x() - plaque->x(), names_[index]->y() - plaque->y());
    wireControl(plaque, EventType::Click, [this, index] {
      parts_.click();
      choose(index);
    });
  }
  if (display::Node* cancel = chooser.child("cancel")) {
    chooserTexts_.add(texts, *cancel, "accounts.cancel", "Cancel", plaqueBox(960, kCancelRowPx),
                      Ink::Pale, kPlaqueSize);
  }
  wireControl(chooser.child("cancel"), EventType::Click, [this] {
    parts_.click();
    choose(std::nullopt);
  });

  display::Node& board = board_.art();
  boardTexts_.add(texts, board, "board.title", "Leaderboard", kBoardTitleBox, Ink::Dark,
                  kBoardTitleSize);
  boardTexts_.add(texts, board, "board.unit", "Levels completed", kBoardUnitBox, Ink::Dark,
                  kBoardUnitSize);
  empty_ = &boardTexts_.add(texts, board, "board.empty", "No scores yet.", kBoardEmptyBox,
                            Ink::Dark, kBoardUnitSize);
  for (std::size_t index = 0; index < kLeaderboardRows; ++index) {
    // Rows are centred at 352, 448, 544 and so on, and the boxes reach up from there by half their
    // height.
    const double row = kFirstRowPx + kRowStepPx * static_cast<double>(index);
    // The places are fixed at 1, 2, 3 and so on from the start; showLeaderboard() only hides or
    // shows them.
    rows_[index].place = &addText(board, std::to_string(index + 1), {598, row - 28, 60, 56},
                                  Ink::Dark, kPlaceSize, texts.language());
    rows_[index].name =
        &addText(board, "", {690, row - 30, 460, 60}, Ink::Dark, kRowSize, texts.language());
    rows_[index].score =
        &addText(board, "", {1170, row - 30, 170, 60}, Ink::Dark, kRowSize, texts.language());
  }
  wireControl(board.child("mcClose"), EventType::Click, [this] {
    parts_.click();
    board_.hide();
  });
}

void LocalGamesPanels::chooseAccount(const std::vector<services::games::LocalAccount>& accounts,
                                     std::function<void(std::optional<std::size_t>)> chosen) {
  // A choice still open is a cancel for its asker.
  if (chosen_) choose(std::nullopt);
  // Stored only after an open choice was cancelled, because choose() empties chosen_ and would
  // take the new callback with it.
  chosen_ = std::move(chosen);
  chooserTexts_.relabel(parts_.screen.texts);
  const char* plaques[kAccountPlaques] = {"acc1", "acc2"};
  for (std::size_t index = 0; index < kAccountPlaques; ++index) {
    display::Node* plaque = chooser_.control(plaques[index]);
    if (plaque == nullptr || names_[index] == nullptr) continue;
    // Plaques follow the order of the accounts. With one account "acc1" shows its name and "acc2"
    // is hidden; with none only the cancel button remains, and accounts beyond the plaques are not
    // offered.
    const bool offered = index < accounts.size();
    plaque->setVisible(offered);
    names_[index]->setText(offered ? accounts[index].name : "");
  }
  chooser_.show();
}

// Every answer ends here, a plaque's index or nullopt for a cancel.
void LocalGamesPanels::choose(std::optional<std::size_t> account) {
  chooser_.hide();
  // The callback is taken out before it runs, so it is called once at most and may itself call
  // chooseAccount(): the new choice is neither mistaken for an open one nor cleared afterwards.
  // Hiding the chooser first likewise keeps a reopened one visible.
  auto chosen = std::exchange(chosen_, nullptr);
  if (chosen) chosen(account);
}

// Rows are shown in the order given, without sorting, so the caller passes the best first; equal
// scores still get successive places. Rows beyond kLeaderboardRows are dropped.
void LocalGamesPanels::showLeaderboard(const std::vector<services::games::LeaderboardRow>& rows) {
  boardTexts_.relabel(parts_.screen.texts);
  for (std::size_t index = 0; index < kLeaderboardRows; ++index) {
    // Unused rows are blanked as well, or a shorter list would leave names and scores from the
    // last showing. With two rows given, the third and later ones show nothing.
    const bool filled = index < rows.size();
    rows_[index].place->setVisible(filled);
    rows_[index].name->setText(filled ? rows[index].name : "");
    rows_[index].score->setText(filled ? std::to_string(rows[index].score) : "");
  }
  empty_->setVisible(rows.empty());
  board_.show();
}

}  // namespace pelverine::shell
