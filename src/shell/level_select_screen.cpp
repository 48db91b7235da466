#include "shell/level_select_screen.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "host/level_grid.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {
namespace {

constexpr double kPixelsPerUnit = render::kArtPixelsPerUnit;
// The grid: five headstones a row, three rows. The button's art is drawn in
// its scene at the first slot; the others are the same art moved.
constexpr int kColumns = 5;
constexpr double kColumnStepPx = 280;
constexpr double kRowStepPx = 240;
// The first slot's tap area and texts, in scene pixels.
constexpr double kSlotLeftPx = 300;
constexpr double kSlotTopPx = 240;
constexpr double kSlotWidthPx = 200;
constexpr double kSlotHeightPx = 220;
// The download slot's tap area beside the stone's left foot, in scene pixels.
constexpr double kDownloadLeftPx = 248;
constexpr double kDownloadTopPx = 352;
constexpr double kDownloadWidthPx = 108;
constexpr double kDownloadHeightPx = 126;
constexpr const char* kDownloadLantern = "dslot";
constexpr TextBox kNumberBox{330, 300, 140, 92};
constexpr TextBox kSoonBox{318, 398, 164, 44};
constexpr TextBox kHeaderBox{660, 40, 600, 96};
// The numbers on the coin and key plaques beside Home, and the note on the
// lawn under the grid.
constexpr TextBox kCoinsBox{276, 52, 112, 64};
constexpr TextBox kKeysBox{510, 52, 112, 64};
constexpr TextBox kOfflineBox{560, 990, 800, 80};
constexpr double kBalanceSize = 26;
// The friends medallion's words, under it and on its rim.
constexpr TextBox kInviteBox{32, 482, 200, 44};
constexpr TextBox kInviteBonusBox{150, 322, 96, 40};
constexpr double kInviteSize = 22;
constexpr double kInviteBonusSize = 22;
constexpr double kOfflineSize = 16;
constexpr double kNumberSize = 44;
constexpr double kSoonSize = 17;
constexpr double kHeaderSize = 32;
// The notices of the last page the arrows reach: the headline on the header
// board, the two lines on the plank at the lawn's foot.
constexpr TextBox kLastHeadlineBox = kHeaderBox;
constexpr TextBox kLastFirstLineBox{600, 972, 720, 42};
constexpr TextBox kLastSecondLineBox{600, 1016, 720, 42};
constexpr double kLastLineSize = 17;
// The end page's notice board: the headline and two lines on its parchment.
constexpr TextBox kEndHeadlineBox{650, 372, 620, 110};
constexpr TextBox kEndFirstLineBox{650, 510, 620, 140};
constexpr TextBox kEndSecondLineBox{650, 664, 620, 120};
constexpr double kEndHeadlineSize = 34;
constexpr double kEndLineSize = 24;

constexpr const char* kHomeButton = "hme";
constexpr const char* kPreviousButton = "prevBtn";
constexpr const char* kNextButton = "nextBtn";
constexpr const char* kBulkButton = "downlolad_btn";
constexpr const char* kNewsButton = "news_btn";
constexpr const char* kNewsBadge = "exm";
constexpr const char* kStateClip = "Mc";
constexpr const char* kMarker = "GMC";
constexpr const char* kSoonMark = "soon";
constexpr const char* kHeaderName = "mcgameSelect";
constexpr const char* kPlankArt = "plank";
constexpr const char* kSheetArt = "sheet";
constexpr const char* kPictureArt = "mg";
constexpr const char* kNoticeText = "txt";

// The three notice texts of a page that has them, in the order headline,
// first line, second line.
struct NoticeTexts {
  const char* name;
  const char* key;
  const char* english;
};
constexpr NoticeTexts kNotices[] = {
    {"s", "select.notice.headline", "More levels are on their way"},
    {"d", "select.notice.first", "New graves open with every update."},
    {"f", "select.notice.second", "Thank you for playing!"},
};

// Adds the notice texts under `parent`, each in a node of its own name
// holding its text, over the boxes given.
void addNotices(display::Node& parent, const ShellTexts& texts, const TextBox (&boxes)[3],
                const double (&sizes)[3], Ink ink) {
  for (std::size_t index = 0; index < std::size(kNotices); ++index) {
    auto holder = std::make_unique<display::Node>(kNotices[index].name);
    addLabel(*holder, texts, kNotices[index].key, kNotices[index].english, boxes[index], ink,
             sizes[index])
        .setName(kNoticeText);
    parent.addChild(std::move(holder));
  }
}

// Hides every child of `art` but `keep`, so one scene gives each page its part.
void keepOnly(display::Node& art, std::initializer_list<std::string_view> keep) {
  for (std::size_t index = 0; index < art.childCount(); ++index) {
    display::Node& child = *art.childAt(index);
    child.setVisible(std::find(keep.begin(), keep.end(), child.name()) != keep.end());
  }
}

const char* stateLabel(host::LevelSlotState state) {
  switch (state) {
    case host::LevelSlotState::Entered:
      return "entered";
    case host::LevelSlotState::Completed:
      return "completed";
    case host::LevelSlotState::NotEntered:
      break;
  }
  return "fresh";
}

const char* slotLabel(host::DownloadSlotState state) {
  switch (state) {
    case host::DownloadSlotState::Queued:
      return "wait";
    case host::DownloadSlotState::Stored:
      return "here";
    case host::DownloadSlotState::Downloadable:
    case host::DownloadSlotState::BuiltIn:
      break;
  }
  return "get";
}

}  // namespace

LevelSelectScreen::LevelSelectScreen(ScreenParts parts, display::Node& parent,
                                     host::MainStorage& main, Actions actions)
    : parts_(parts), fields_(main.fields()), actions_(std::move(actions)) {
  auto scene = sceneOrEmpty(parts_.library, kSelectSymbol);
  const std::string& language = parts_.texts.language();
  header_ = &addLabel(*scene, parts_.texts, "select.title", "Choose a level", kHeaderBox, Ink::Pale,
                      kHeaderSize);
  header_->setName(kHeaderName);
  coinTxt = &addText(*scene, "0", kCoinsBox, Ink::Pale, kBalanceSize, language);
  coinTxt->setName("coinTxt");
  keyTxt = &addText(*scene, "0", kKeysBox, Ink::Pale, kBalanceSize, language);
  keyTxt->setName("keyTxt");
  addLabel(*scene, parts_.texts, kOfflineNoteKey, kOfflineNoteEnglish, kOfflineBox, Ink::Pale,
           kOfflineSize)
      .setName(kOfflineNoteName);
  addInviteLabels(*scene, parts_.texts, kInviteBox, kInviteBonusBox, kInviteSize, kInviteBonusSize);
  auto grid = std::make_unique<display::Node>("TotalLevel");
  for (int slot = 0; slot < host::kLevelsPerPage; ++slot) {
    auto holder = std::make_unique<display::Node>();
    const int column = slot % kColumns;
    const int row = slot / kColumns;
    holder->setPosition(column * kColumnStepPx / kPixelsPerUnit, row * kRowStepPx / kPixelsPerUnit);
    // The button itself takes the tap, never its parts.
    holder->setHitArea(render::Rect{kSlotLeftPx / kPixelsPerUnit, kSlotTopPx / kPixelsPerUnit,
                                    kSlotWidthPx / kPixelsPerUnit, kSlotHeightPx / kPixelsPerUnit});
    holder->setMouseChildren(false);
    Button button;
    auto art = sceneOrEmpty(parts_.library, kLevelButtonSymbol);
    button.state = dynamic_cast<display::Clip*>(art->child(kStateClip));
    button.marker = art->child(kMarker);
    button.soon = art->child(kSoonMark);
    holder->addChild(std::move(art));
    button.number = &addText(*holder, "", kNumberBox, Ink::Dark, kNumberSize, language);
    button.soonText =
        &addLabel(*holder, parts_.texts, "select.soon", "Soon", kSoonBox, Ink::Pale, kSoonSize);
    button.node = &grid->addChild(std::move(holder));
    // Every level button opens its level, the one its slot shows on the page;
    // one that cannot be played yet says so on the game page.
    wireButton(button.node, display::EventType::Click, parts_.audio,
               [this, slot = buttons_.size()] {
                 if (actions_.openLevel) actions_.openLevel(buttons_.at(slot).level);
               });
    if (actions_.queue != nullptr) {
      // The slot lies over the stone's foot, so it goes after the button.
      auto slotHolder = std::make_unique<display::Node>();
      slotHolder->setPosition(button.node->x(), button.node->y());
      slotHolder->setHitArea(
          render::Rect{kDownloadLeftPx / kPixelsPerUnit, kDownloadTopPx / kPixelsPerUnit,
                       kDownloadWidthPx / kPixelsPerUnit, kDownloadHeightPx / kPixelsPerUnit});
      slotHolder->setMouseChildren(false);
      auto lantern = sceneOrEmpty(parts_.library, kDownloadSlotSymbol);
      button.slot = dynamic_cast<display::Clip*>(lantern->child(kDownloadLantern));
      slotHolder->addChild(std::move(lantern));
      button.slotNode = &grid->addChild(std::move(slotHolder));
      wireButton(button.slotNode, display::EventType::Click, parts_.audio,
                 [this, slot = buttons_.size()] {
                   const int level = buttons_.at(slot).level;
                   downloads_->Downloadlevelclicked1(level, slotState(level));
                 });
    }
    buttons_.push_back(button);
  }
  grid_ = &scene->addChild(std::move(grid));
  addNoticePages(*scene);
  if (actions_.queue != nullptr) {
    downloads_ = std::make_unique<DownloadSlotFlow>(parts_, *scene, main, *actions_.queue);
    actions_.queue->setChanged([this] { levelinitialState(); });
  }
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);
  // The popup opens from the title too, so it lies over both screens.
  if (actions_.bulk != nullptr) {
    bulk_ = std::make_unique<BulkPopup>(parts_, parent, main, *actions_.bulk,
                                        [this] { levelinitialState(); });
  }
}

void LevelSelectScreen::addNoticePages(display::Node& scene) {
  // The texts follow every change of language, so each page that shows
  // them shows them in the current one.
  auto last = std::make_unique<display::Node>("lastPageNotice");
  auto plank = sceneOrEmpty(parts_.library, kNoticeSymbol);
  keepOnly(*plank, {kPlankArt});
  last->addChild(std::move(plank));
  addNotices(*last, parts_.texts, {kLastHeadlineBox, kLastFirstLineBox, kLastSecondLineBox},
             {kHeaderSize, kLastLineSize, kLastLineSize}, Ink::Pale);
  last->setVisible(false);
  lastPageNotice_ = &scene.addChild(std::move(last));
  auto end = std::make_unique<display::Node>("endPageNotice");
  auto sheet = sceneOrEmpty(parts_.library, kNoticeSymbol);
  keepOnly(*sheet, {kSheetArt, kPictureArt});
  end->addChild(std::move(sheet));
  addNotices(*end, parts_.texts, {kEndHeadlineBox, kEndFirstLineBox, kEndSecondLineBox},
             {kEndHeadlineSize, kEndLineSize, kEndLineSize}, Ink::Dark);
  end->setVisible(false);
  endPageNotice_ = &scene.addChild(std::move(end));
}

void LevelSelectScreen::enter() {
  root_->setVisible(true);
  if (downloads_) downloads_->enter();
  wireButton(root_->child(kHomeButton), display::EventType::Click, parts_.audio, actions_.home);
  if (bulk_) {
    // The popup's own click sound plays inside it.
    display::Node* bulkButton = root_->child(kBulkButton);
    wireButton(bulkButton, display::EventType::Click, parts_.audio, [this] { openBulk(); });
  } else if (display::Node* bulkButton = root_->child(kBulkButton)) {
    bulkButton->setVisible(false);
  }
  wireButton(root_->child(kPreviousButton), display::EventType::Click, parts_.audio,
             [this] { turn(host::previousPage(page_)); });
  wireButton(root_->child(kNextButton), display::EventType::Click, parts_.audio,
             [this] { turn(host::nextPage(page_)); });
  showPage(fields_.Fframe);
  wireControl(root_->child("settingmc"), display::EventType::Press, actions_.settings);
  wireControl(root_->child("support"), display::EventType::Press, actions_.support);
  wireControl(root_->child("Credit"), display::EventType::Press, actions_.credits);
  wireControl(root_->child("inviteshare"), display::EventType::Press, actions_.invite);
  wireButton(root_->child("mcgameSelect1"), display::EventType::Click, parts_.audio,
             actions_.leaderboard);
  wireControl(root_->child("sharebtn"), display::EventType::Press, actions_.share);
  wireControl(root_->child("moregames_mc"), display::EventType::Press, actions_.moreGames);
  showBalances(fields_.totalCoins, fields_.NewTotalKeyCount);
  // The news medallion does nothing when pressed; here it always carries
  // its badge once the player has completed a few levels.
  const bool news = fields_.levels_completed_totally >= kNewsFromLevels;
  if (display::Node* button = root_->child(kNewsButton)) button->setVisible(news);
  if (display::Node* badge = root_->child(kNewsBadge)) badge->setVisible(news);
}

void LevelSelectScreen::showBalances(std::int32_t coins, double keys) {
  showCoins(coins);
  showKeys(keys);
}

void LevelSelectScreen::showCoins(std::int32_t coins) { coinTxt->setText(balanceText(coins)); }

void LevelSelectScreen::showKeys(double keys) { keyTxt->setText(balanceText(keys)); }

void LevelSelectScreen::hide() {
  root_->setVisible(false);
  if (bulk_) bulk_->hide();
}

void LevelSelectScreen::openBulk() {
  if (!bulk_) return;
  bulk_->Downloadlevelpopup();
  levelinitialState();
}

void LevelSelectScreen::showNetworkNote() {
  if (bulk_ && bulk_->shown()) bulk_->showNetworkNote();
}

void LevelSelectScreen::nointernet_popup_show() {
  if (downloads_) downloads_->nointernet_popup_show();
}

void LevelSelectScreen::leave() {
  hide();
  if (downloads_) downloads_->leave();
  // Groups waiting in the bulk queue are dropped; the one downloading ends alone.
  if (actions_.bulk != nullptr) actions_.bulk->dropWaiting();
}

void LevelSelectScreen::levelinitialState() {
  if (!root_->visible()) return;
  for (Button& button : buttons_) {
    if (button.node->visible()) paintSlot(button);
  }
}

host::DownloadSlotState LevelSelectScreen::slotState(int level) const {
  const host::downloads::DownloadQueue* queue = actions_.queue;
  if (queue == nullptr) return host::slotStateOf(level, false, false);
  return host::slotStateOf(level, queue->queued(level), queue->stored(level));
}

void LevelSelectScreen::paintSlot(Button& button) {
  if (button.slotNode == nullptr) return;
  const host::DownloadSlotState state = slotState(button.level);
  button.slotNode->setName("d" + std::to_string(button.level));
  button.slotNode->setVisible(button.node->visible() && state != host::DownloadSlotState::BuiltIn);
  if (button.slot != nullptr) button.slot->gotoAndStop(slotLabel(state));
}

void LevelSelectScreen::turn(int page) {
  // Paging moves the page shown on entry too, until the game ends.
  fields_.Fframe = page;
  showPage(page);
}

void LevelSelectScreen::showPage(int page) {
  const bool known = (page >= 1 && page <= host::kLastLevelPage) || page == host::kEndPage;
  page_ = known ? page : 1;
  const std::vector<int> levels = host::levelsOnPage(page_);
  for (std::size_t slot = 0; slot < buttons_.size(); ++slot) {
    Button& button = buttons_[slot];
    const bool used = slot < levels.size();
    button.node->setVisible(used);
    if (used) paint(button, levels[slot]);
    if (button.slotNode != nullptr) button.slotNode->setVisible(false);
    if (used) paintSlot(button);
  }
  if (display::Node* previous = root_->child(kPreviousButton)) {
    previous->setVisible(host::previousShown(page_));
  }
  if (display::Node* next = root_->child(kNextButton)) next->setVisible(host::nextShown(page_));
  // The pages past which the arrows go no further say why, in place of the header.
  header_->setVisible(!host::noticeShown(page_));
  lastPageNotice_->setVisible(page_ == host::kLastBrowsedPage);
  endPageNotice_->setVisible(page_ == host::kEndPage);
}

void LevelSelectScreen::paint(Button& button, int level) {
  const bool available = actions_.available && actions_.available(level);
  const host::LevelButtonLook look = host::lookOf(fields_, level, available);
  button.level = level;
  button.node->setName("L" + std::to_string(level));
  button.number->setText(std::to_string(level));
  if (button.state != nullptr) button.state->gotoAndStop(stateLabel(look.state));
  if (button.marker != nullptr) button.marker->setVisible(look.current);
  if (button.soon != nullptr) button.soon->setVisible(!look.available);
  button.soonText->setVisible(!look.available);
}

}  // namespace pelverine::shell
