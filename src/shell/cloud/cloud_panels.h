#pragma once
// What the game services and the cloud save show: the sign-in popup, the
// notice banner that slides down from the top, the save indicator that
// slides in from the left, the retrieving popup, the sync popup with its
// question, and the stand-in's own account chooser and leaderboard.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/display/tweener.h"
#include "services/game_services/local_game_services.h"
#include "shell/cloud/cloud_save.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"
#include "shell/panels/waiting_mark.h"

namespace pelverine::shell {

inline constexpr const char* kLoginSymbol = "shell_login";
inline constexpr const char* kAccountsSymbol = "shell_accounts";
inline constexpr const char* kLeaderboardSymbol = "shell_leaderboard";
inline constexpr const char* kBannerSymbol = "shell_banner";
inline constexpr const char* kSaveIndicatorSymbol = "shell_saveind";
inline constexpr const char* kRetrieveSymbol = "shell_retrieve";
inline constexpr const char* kSyncSymbol = "shell_sync";
inline constexpr const char* kSyncConfirmSymbol = "shell_syncconfirm";

// The sign-in popup `loginpopup`: why to sign in, the sign-in plaque
// `loginBtn` and the close ring `clbtn`.
class SignInPopup {
 public:
  SignInPopup(PanelParts parts, std::function<void()> login);
  // Its words in the current language first.
  void show();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  Overlay overlay_;
  PanelTexts texts_;
};

// The notice banner `RS_POP`: it slides down into view, stays, and slides
// back up out of view. It takes no taps; the play goes on under it.
class NoticeBanner {
 public:
  static constexpr std::int64_t kSlideMs = 500;
  static constexpr std::int64_t kHoldMs = 1800;
  enum class Notice { SignedIn, SignedOut, Restored };

  NoticeBanner(PanelParts parts, display::Tweener& tweener);
  // A notice while one shows starts over with the new words.
  void show(Notice notice);
  bool shown() const { return root_->visible(); }
  // The words it shows now.
  Notice notice() const { return notice_; }

 private:
  void slideUp();

  PanelParts parts_;
  display::Tweener& tweener_;
  display::Node* root_ = nullptr;
  display::TextField* words_[3] = {};
  Notice notice_ = Notice::SignedIn;
  display::TweenHandle slide_;
  time::TimerHandle hold_;
};

// The save indicator `saveMc`: it waits beyond the left edge, slides in
// while the progress goes to the cloud, its arrows `mc` turning, and slides
// back out, or jumps out at once when nothing answered in time.
class SaveIndicator {
 public:
  SaveIndicator(PanelParts parts, display::Tweener& tweener);
  void slideIn();
  void slideOut();
  void jumpOut();
  // In view or on its way.
  bool shown() const { return root_->visible(); }

 private:
  display::Tweener& tweener_;
  display::Node* root_ = nullptr;
  std::unique_ptr<WaitingMark> mc_;
  display::TweenHandle slide_;
};

// The retrieving popup `RT_POP`: the wait while the saved game is read
// (`txt1`, the arrows `pros` turning), or its error form when nothing can
// be compared (`txt2` and the close ring `btnClose`).
class RetrievePopup {
 public:
  RetrievePopup(PanelParts parts, std::function<void()> close);
  void show();
  void failed();
  void hide();
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  Overlay overlay_;
  PanelTexts texts_;
  display::TextField* waiting_ = nullptr;
  display::TextField* failed_ = nullptr;
  std::unique_ptr<WaitingMark> pros_;
};

// The sync popup `SYNC_POP` with both sides' levels, coins and keys and its
// question `alert` over it, asked before a choice is carried out.
class SyncPopup {
 public:
  struct Actions {
    std::function<void()> loadMyProgressFromCloud;  // `LoadcloudSave`
    std::function<void()> loadMyProgressFromLocal;  // `LoadlocalSave`
    std::function<void()> proceed;                  // the question's `yes`
    std::function<void()> abort;                    // its `no`
    std::function<void()> close;                    // `btnClose`
  };

  SyncPopup(PanelParts parts, Actions actions);
  // `kind` is CloudSave::kPlayersLoad or CloudSave::kCloudAhead.
  void show(int kind, const CloudCounts& counts);
  void hide();
  void showConfirm(CloudSave::Choice choice);
  void hideConfirm() { alert_.hide(); }
  bool shown() const { return overlay_.shown(); }
  bool confirmShown() const { return alert_.shown(); }

 private:
  PanelParts parts_;
  Actions actions_;
  Overlay overlay_;
  Overlay alert_;  // the question, over the popup
  PanelTexts texts_;
  PanelTexts alertTexts_;
  display::TextField* why_[2] = {};   // the alert's words for each kind
  display::TextField* sure_[2] = {};  // the question's words for each choice
  display::TextField* lvl_count = nullptr;
  display::TextField* lvl_count_local = nullptr;
  display::TextField* coin_count = nullptr;
  display::TextField* coin_count_local = nullptr;
  display::TextField* key_count = nullptr;
  display::TextField* key_count_local = nullptr;
};

// The screens of the game services' local stand-in: the account chooser,
// with a plaque for each of the stand-in's two accounts and a cancel, and
// the leaderboard.
class LocalGamesPanels final : public services::games::LocalGamesScreens {
 public:
  // The chooser's plaques, one for each account of the stand-in, and the
  // leaderboard's rows.
  static constexpr std::size_t kAccountPlaques = 2;
  static constexpr std::size_t kLeaderboardRows = 5;

  explicit LocalGamesPanels(PanelParts parts);
  void chooseAccount(const std::vector<services::games::LocalAccount>& accounts,
                     std::function<void(std::optional<std::size_t>)> chosen) override;
  void showLeaderboard(const std::vector<services::games::LeaderboardRow>& rows) override;

  bool chooserShown() const { return chooser_.shown(); }
  bool leaderboardShown() const { return board_.shown(); }

 private:
  void choose(std::optional<std::size_t> account);

  PanelParts parts_;
  Overlay chooser_;
  Overlay board_;
  PanelTexts chooserTexts_;
  PanelTexts boardTexts_;
  display::TextField* names_[kAccountPlaques] = {};
  struct Row {
    display::TextField* place = nullptr;
    display::TextField* name = nullptr;
    display::TextField* score = nullptr;
  };
  Row rows_[kLeaderboardRows];
  display::TextField* empty_ = nullptr;
  std::function<void(std::optional<std::size_t>)> chosen_;
};

}  // namespace pelverine::shell
