#pragma once
// The level-select screen "gameselection": a page of fifteen headstones, one
// per level, the paging arrows, Home to the title, the balances on their
// plaques and the news medallion. The last page the arrows reach and the
// end page carry notices in place of the header.

#include <functional>
#include <vector>

#include "host/downloads/bulk_downloads.h"
#include "host/downloads/download_queue.h"
#include "host/level_grid.h"
#include "host/record/main_storage.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "shell/download_slot_flow.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/bulk_popup.h"

namespace pelverine::shell {

inline constexpr const char* kSelectSymbol = "shell_select";
inline constexpr const char* kLevelButtonSymbol = "shell_levelbtn";
inline constexpr const char* kDownloadSlotSymbol = "shell_dlslot";
inline constexpr const char* kNoticeSymbol = "shell_notice";

class LevelSelectScreen {
 public:
  struct Actions {
    std::function<void()> home;
    std::function<void(int level)> openLevel;
    std::function<bool(int level)> available;
    // The download queue; without it the grid shows no download slots.
    host::downloads::DownloadQueue* queue = nullptr;
    // The group downloads of the bulk popup; without them there is no popup.
    host::downloads::BulkDownloads* bulk = nullptr;
    // The settings, support and credits medallions, which click for themselves.
    std::function<void()> settings;     // settingmcfun
    std::function<void()> support;      // contactfn
    std::function<void()> credits;      // showcredit
    std::function<void()> invite;       // the friends medallion `inviteshare`: invitepopuptrue
    std::function<void()> leaderboard;  // showLeaderBoard, from `mcgameSelect1`
    // The share and more-games medallions, as on the title.
    std::function<void()> share;
    std::function<void()> moreGames;
  };

  LevelSelectScreen(ScreenParts parts, display::Node& parent, host::MainStorage& main,
                    Actions actions);

  // The grid's part of every arrival: shows page `Fframe`, painted from the
  // fields, with the paging arrows and the buttons wired.
  void enter();
  void hide();
  // The title or the language screen is shown: every download panel goes.
  void leave();
  // Paints the download slots of the shown page from the stored packs and
  // the queue (the queue calls it at every change); nothing while hidden.
  void levelinitialState();
  // Opens the bulk popup over whatever screen is shown (the title's download
  // medallion and level select's download disc).
  void openBulk();
  // The network went down or came back: the bulk popup's no-network note
  // follows it while the popup shows.
  void showNetworkNote();
  // The no-network popup shows while the network is down, else it goes.
  void nointernet_popup_show();
  // coinTxt and keyTxt; also while hidden, so the next arrival is current.
  void showBalances(std::int32_t coins, double keys);
  void showCoins(std::int32_t coins);  // coinTxt
  void showKeys(double keys);          // keyTxt
  // A control of the screen's art by name, for the panels that wire it.
  display::Node* control(const char* name) const { return root_->child(name); }

  int page() const { return page_; }

 private:
  struct Button {
    int level = 0;
    display::Node* node = nullptr;
    display::Clip* state = nullptr;   // "Mc": not entered, entered, completed
    display::Node* marker = nullptr;  // "GMC": the level chosen last
    display::Node* soon = nullptr;    // the level cannot be played yet
    display::TextField* number = nullptr;
    display::TextField* soonText = nullptr;
    display::Node* slotNode = nullptr;  // "d<N>", the download slot
    display::Clip* slot = nullptr;      // its lantern: "get", "wait" or "here"
  };

  // The notices of the last browsed page and of the end page, hidden.
  void addNoticePages(display::Node& scene);
  void showPage(int page);
  void paint(Button& button, int level);
  void turn(int page);
  void paintSlot(Button& button);
  host::DownloadSlotState slotState(int level) const;

  ScreenParts parts_;
  host::MainFields& fields_;
  Actions actions_;
  std::unique_ptr<DownloadSlotFlow> downloads_;
  std::unique_ptr<BulkPopup> bulk_;
  display::Node* root_ = nullptr;
  display::Node* grid_ = nullptr;
  display::TextField* header_ = nullptr;     // "mcgameSelect"
  display::Node* lastPageNotice_ = nullptr;  // on the last page the arrows reach
  display::Node* endPageNotice_ = nullptr;   // on the end page, with its picture
  display::TextField* coinTxt = nullptr;
  display::TextField* keyTxt = nullptr;
  std::vector<Button> buttons_;
  int page_ = 1;
};

}  // namespace pelverine::shell
