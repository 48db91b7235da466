#pragma once
// The shell's root object: it owns the shell timeline, whose labelled steps
// are the start-up chain and the screens, and moves between them: the logo,
// the timed start-up steps, the title, level select and the game page where a
// level is loaded and played. It also answers the back key with the exit
// panel and freezes the game behind the resume popup while it is away.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/balances.h"
#include "economy/daily_reward.h"
#include "economy/spin_wheel.h"
#include "host/downloads/bulk_downloads.h"
#include "host/downloads/download_queue.h"
#include "host/level_loading.h"
#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "platform/content/pack_shelf.h"
#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/stage.h"
#include "platform/display/tweener.h"
#include "platform/links/link_opener.h"
#include "platform/sound/audio.h"
#include "platform/time/scheduler.h"
#include "platform/time/wall_clock.h"
#include "services/ads/local_ads.h"
#include "services/analytics/analytics.h"
#include "services/connectivity/connectivity_monitor.h"
#include "services/promotion/new_game_promotion.h"
#include "services/promotion/promotion_modules.h"
#include "services/review/review_service.h"
#include "services/share/share_service.h"
#include "services/stats_server.h"
#include "shell/ad_mediation.h"
#include "shell/cloud/cloud_shell.h"
#include "shell/complete_panel.h"
#include "shell/earn_coins.h"
#include "shell/economy/convert_popup.h"
#include "shell/economy/daily_panel.h"
#include "shell/economy/hint_panel.h"
#include "shell/economy/key_converter_popup.h"
#include "shell/economy/level_help.h"
#include "shell/economy/spin_panel.h"
#include "shell/game_page_screen.h"
#include "shell/kit/shell_sound.h"
#include "shell/kit/shell_texts.h"
#include "shell/kit/studio_links.h"
#include "shell/languages/language_panel.h"
#include "shell/languages/language_screen.h"
#include "shell/level_play.h"
#include "shell/level_select_screen.h"
#include "shell/new_game_promo.h"
#include "shell/panels/ad_card.h"
#include "shell/panels/beginner_popup.h"
#include "shell/panels/contact_page.h"
#include "shell/panels/credits_popup.h"
#include "shell/panels/exit_panel.h"
#include "shell/panels/follow_popup.h"
#include "shell/panels/local_sheet.h"
#include "shell/panels/new_release_frame.h"
#include "shell/panels/outbound_links.h"
#include "shell/panels/privacy_pages.h"
#include "shell/panels/resume_popup.h"
#include "shell/panels/settings_panel.h"
#include "shell/promo/promo_slots.h"
#include "shell/promo/shell_promotions.h"
#include "shell/referral/referral_rewards.h"
#include "shell/settings/settings.h"
#include "shell/title_screen.h"

namespace pelverine::shell {

// How the shell reaches the levels.
struct LevelDoor {
  // Whether level N can be played in this build.
  std::function<bool(int level)> available;
  // Loads level N onto the stage in steps, reporting as it goes.
  std::function<void(int level, host::LevelLoading::Report report)> load;
  // Loads it again after a failure (see LevelLoading::retry).
  std::function<void(int level, host::LevelLoading::Report report)> retry;
  // Stops a load under way.
  std::function<void()> abandon;
  // Takes the loaded level off the stage.
  std::function<void()> close;
  // Stores the loaded level's working record into its range.
  std::function<void()> store;
  // How the level timer sees the loaded level (see HostedLevel).
  HostedLevel hosted;
  // The grid's download queue; without it the grid has no download slots.
  host::downloads::DownloadQueue* queue = nullptr;
  // Going to the background: the loaded level parks its sound and input and
  // stores its record. Back from it: its input and music return.
  std::function<void()> sleep;
  std::function<void()> wake;
  // Opens the shared in-level interface; false when it cannot be opened.
  std::function<bool()> loadSharedInterface;
  // Ask the level server for its version list and its released-level
  // count; neither answer is waited for.
  std::function<void()> requestVersionList;
  std::function<void()> requestReleasedCount;
  // The bulk popup's group downloads; without them there is no popup.
  host::downloads::BulkDownloads* bulk = nullptr;
  // Hides the loaded level's scene under a shell panel, or shows it again.
  std::function<void(bool shown)> showLevel;
  // Hands the loaded level the player's new language key.
  std::function<void(const std::string& language)> setLanguage;
  // The loaded level shows glitter on or off: its markers' flag and its HUD
  // button; true when it stood in a room, which it then builds again.
  std::function<bool(bool on)> showGlitter;
};

// How the shell ends the application: the host saves as on deactivate, then
// the loop ends.
using QuitApplication = std::function<void()>;

// What the shell is given by the host that runs it.
struct ShellServices {
  display::Stage& stage;
  display::ClipLibrary& library;
  const content::PackShelf& packs;
  time::Scheduler& scheduler;
  sound::Audio& audio;
  display::Tweener& tweener;
  host::MainStorage& main;
  LevelDoor levels;
  const settings::Settings& settings;
  links::LinkOpener* links = nullptr;  // null opens nothing
  economy::Balances& balances;         // the coin and key balances
  QuitApplication quit;
  services::StatsServer* stats = nullptr;  // the statistics reports; null sends none
  // Where the analytics events go; null logs none.
  services::AnalyticsService* analytics = nullptr;
  // The device's calendar, on which the spin wheel's wait runs.
  const time::WallClock& deviceClock;
  // The game's chance: uniform draws from [0, 1); required.
  std::function<double()> chance;
  // The daily reward's rules; null shows no daily panel.
  economy::DailyReward* daily = nullptr;
  // Says whether the network is up; null never says it is down.
  services::ConnectivityMonitor* monitor = nullptr;
  // The referral rewards' database, install referrer and share sheet, and
  // this data folder's installation id; without them referrals are off.
  services::referral::RealtimeDatabase* database = nullptr;
  services::referral::InstallReferrer* installReferrer = nullptr;
  services::ShareService* share = nullptr;
  std::string installationId;
  // The game services' local stand-in keeps every profile's saved games and
  // scores in `gameServicesFolder`, and this profile's account in
  // `profileFolder`; without the levels' records or the shared folder the
  // game has no game services.
  host::LevelRanges* ranges = nullptr;
  std::filesystem::path profileFolder;
  std::filesystem::path gameServicesFolder;
  // The promotion modules' checks and cache; null fetches none.
  services::promotion::PromotionModules* promotions = nullptr;
  // The new-game campaign's document and module; null asks for none.
  services::promotion::NewGamePromotion* newGame = nullptr;
};

// Names the shell pack must define.
inline constexpr const char* kShellTimelineSymbol = "ShellRoot";
inline constexpr const char* kLogoSymbol = "Brumwell";
inline constexpr const char* kLogoClip = "logo";
inline constexpr const char* kLogoSound = "logo";

// The start-up chain's labels on the shell timeline, in their order.
inline constexpr const char* kDeclarationLabel = "declaration";
inline constexpr const char* kPurchaseLabel = "purchase";
inline constexpr const char* kSigninLabel = "signin";
inline constexpr const char* kStatsLabel = "stats";
inline constexpr const char* kPromoteLabel = "promote";
inline constexpr const char* kReleasedLabel = "released";
inline constexpr const char* kNativeLabel = "native";

// The screens' labels on the shell timeline.
inline constexpr const char* kTitleLabel = "title1";
inline constexpr const char* kSelectLabel = "gameselection";
inline constexpr const char* kGamePageLabel = "game page";
inline constexpr const char* kLangLabel = "lang";
// The loaded level's controller step at its end, with its complete panel.
inline constexpr const char* kLevelEndLabel = "end";

class ShellRoot {
 public:
  // The logo animation's steps: step 1 rests, launch starts it at step 2 and
  // its last step hands over to the title.
  static constexpr int kLogoFirstStep = 2;
  static constexpr int kLogoLastStep = 72;
  // Where the shell stands is told by step number: the chain's steps come
  // before the screens' (see the timeline in the shell pack).
  static constexpr int kPurchaseStep = 3;
  static constexpr int kFirstScreenStep = 9;
  static constexpr int kTitleStep = 10;
  static constexpr int kGamePageStep = 12;
  // The start-up chain's timers: each step moves on after its delay.
  static constexpr std::int64_t kDeclarationMs = 500;
  static constexpr std::int64_t kPurchaseMs = 500;
  static constexpr std::int64_t kSigninMs = 500;
  static constexpr std::int64_t kStatsMs = 1000;
  static constexpr std::int64_t kPromoteMs = 1000;
  static constexpr std::int64_t kReleasedMs = 500;

  explicit ShellRoot(ShellServices services);
  ~ShellRoot();
  ShellRoot(const ShellRoot&) = delete;
  ShellRoot& operator=(const ShellRoot&) = delete;

  // The launch script of the timeline's first step: runs once per process.
  // Returns false (with `error`) when the shell pack lacks what launch needs.
  bool launch(std::string& error);

  // Lifecycle, from the host. Going to the background stops all sound,
  // stores the loaded level and the main record and, once a screen is
  // shown, puts up the resume popup; coming back leaves the game paused
  // behind it until its button (continueFun) is pressed.
  void deActivate();
  void Activate();
  void continueFun();
  // The back key: from "purchase" on it opens or closes the exit panel.
  void backKey();

  // A level button of the grid: level N becomes the current level, is
  // stored as the level chosen last, and the game page opens for it.
  void fun(int level);
  // The level was left (stored already): the level leaves the stage and the
  // shell returns to level select, or with `next` goes on from there to the
  // next level when it can be played; `then` runs after that, once the level
  // is off the stage.
  void MainMenu(bool next, std::function<void()> then = {});
  // The loaded level reached its end and shows its complete panel.
  void shared_object();
  // The level built its complete panel `art`, wired at its completion.
  // The level-complete panel's first step: its promotion slot is built and
  // filled (`Pause_promo_init`).
  void completePanelBuilt(display::Node& art);

  // The earn-coins store (`store().earnCoins(reason)` opens it on its coins
  // tab), its reward popup and gift notice, the video purposes
  // (`store().askVideo(purpose)` asks for a video) and the doors its
  // buttons lead to (`store().doors()`).
  EarnCoins& store() { return *mcEarnCoins; }

  // The HUD's language button: the in-app language list over the level.
  void main_langfun();
  // The settings panel's language button: the in-app language list over
  // the screen shown.
  void openLanguagePanel();
  bool languagePanelOpen() const { return languagePanel && languagePanel->isOpen(); }

  // The label of the screen shown (the timeline's current label).
  std::string screen() const;
  // Where the shell stands, by meaning.
  bool screenShown() const;      // the start-up chain is over
  bool reachedPurchase() const;  // the back key is the shell's
  bool gamePageShown() const;
  bool levelLoaded() const { return levelLoaded_; }  // a level was handed over and is on the page
  bool exitPanelShown() const { return exit_ && exit_->shown(); }
  bool resumePopupShown() const { return resume_ && resume_->shown(); }
  bool inBackground() const { return _isAppInBackground; }
  // The level of the game page, 0 before any.
  int currentLevel() const { return ssst; }
  LevelPlay& levelPlay() { return play_; }
  // The analytics events, one logger per event (see Analytics).
  services::Analytics& analytics() { return analytics_; }
  // The connectivity monitor last said the network is down.
  bool networkFailed() const { return isNetworkFailed; }
  // Interstitials and rewarded videos; the askers of a video hand it their
  // parts through `ads().askers()`.
  AdMediation& ads() { return *ads_; }
  bool adCardShown() const { return adCard_ && adCard_->shown(); }
  const LevelPlay& levelPlay() const { return play_; }
  std::int32_t coins() const { return services_.balances.coins(); }

  // Rebuilds the support mail's texts in the current language; the language
  // lists call it on every tap.
  void ContactDetails();
  // The support mail and the studio's links.
  const StudioLinks& studio() const { return *studio_; }

  // The overlay panels, for the level-completion handler, the language
  // panel and tests.
  SettingsPanel& settings() { return *settMC; }
  ContactPopup& contactPopup() { return *mailpop; }
  PrivacyPages& privacy() { return *privacy_; }
  BeginnerPopup& beginner() { return *beginner_pop; }
  CreditsPopup& credits() { return *Credit_popup; }
  FollowPopup& follow() { return *follow_; }
  SpinPanel& spinWheel() { return *spinmcPanel; }
  const economy::SpinWheel& spins() const { return *spinWheel_; }
  // The daily reward panel with the store box's notices; null without the
  // daily reward's rules.
  DailyPanel* daily() { return Daily_Gift.get(); }
  ExitPanel& exitPanel() { return *exit_; }
  // Glitter and walkthroughs bought in the level, opened by its HUD.
  LevelHelp& help() { return *help_; }
  // The paid hints a level asks through, with their panel.
  HintPanel& hintPanel() { return *mcHint11PuzzleContainer; }
  ConvertPopup& conversionPopup() { return *convert_popup; }
  // The game services and the cloud save; null without the services.
  CloudShell* cloud() { return cloud_.get(); }
  ShellPromotions& promotions() { return *promotions_; }
  // The new-game campaign, and the new-release frame over the screens.
  NewGamePromo& newGame() { return *newGame_; }
  NewReleaseFrame& newRelease() { return *newRelease_; }
  PromoSlots& promoSlots() { return *promoSlots_; }
  // The loaded level's complete panel's slot, once it has one.
  PromoSlot* completeSlot() { return congSlot_.get(); }
  KeyConverterPopup& keyConverter() { return *key_converter_popup; }
  // The invite and claim popups with the referral flows behind them.
  ReferralRewards& referrals() { return *referrals_; }
  // The complete panel's links, rating and sharing, the outbound-link
  // question, and the desktop's sheet for sharing and rating.
  CompletePanel& complete() { return *complete_; }
  OutboundLinks& outbound() { return *outbound_; }
  LocalSheet& localSheet() { return *localSheet_; }

 private:
  void logoFinished();
  void buildScreens();
  void buildPanels();
  void buildSpinWheel();
  void buildStore();
  // The invite and claim popups and the referral flows; the store's invite
  // leads to them.
  void buildReferrals();
  // The start-up chain's steps, each armed by the one before.
  void declaration();
  void purchase();
  void signin();
  void stats();
  void promote();
  void released();
  void native();
  // The connectivity monitor's status event, the only writer of
  // isNetworkFailed.
  void onConnection(bool available);
  void after(std::int64_t ms, const char* label);
  // The first-start language screen; the title until it is built.
  void showLanguageScreen();
  void dropLogo();
  // Takes the level off the page: the page no longer holds one.
  void closeLevel();
  // Puts the panel layer back over everything on the stage.
  void raisePanels();
  // The exit panel's buttons: exit leaves a loaded level for the title, or
  // quits; stay closes the panel.
  void quitFun22();
  void Enter_in();
  // The settings panel and the pages and popups around it.
  void buildSettingsPanels();
  // The glitter and walkthrough panels and the glitter notice.
  void buildHelp();
  // The ad card's layer over everything, the local ad service and the
  // mediation over it.
  void buildAds();
  // The game services' stand-in, the sign-in and the cloud save.
  void buildCloud();
  // A cloud copy was taken: the balances and the screen shown follow it.
  void cloudRestored();
  // The outbound-link question, the complete panel's wiring with its
  // rate-me question, and the local review and share stand-ins.
  void buildCompleteLinks();
  // The new-release frame with its plaque, and its showing (`outertrue`).
  void buildNewRelease();
  void outertrue();
  void goTo(const char* label);
  void enterTitle();
  void enterSelect();
  void enterGamePage();
  void enterLang();
  // The screen shown, as the balance counters' places ask.
  economy::Screen counterScreen() const;
  void buildLanguageLists();
  // The in-app list's confirm: every screen and a loaded level follow the
  // player's language.
  void Titlecontinuefun15();
  // Loads the level of the page; a retry arms no new slow notice.
  void Llod(bool retry = false);
  void homebtn_fun();
  void NextLevell();
  void loadnext();
  void setFframe();

  ShellServices services_;
  services::Analytics analytics_;
  ShellTexts texts_;
  ShellSound sound_;
  LevelPlay play_;
  display::Clip* timeline_ = nullptr;   // owned by the stage
  display::Node* logoScene_ = nullptr;  // the logo's backdrop and animation, on the timeline
  display::Clip* Brumwell = nullptr;    // the maker's logo animation, inside logoScene_
  std::unique_ptr<TitleScreen> title_;
  std::unique_ptr<LevelSelectScreen> select_;
  std::unique_ptr<GamePageScreen> page_;
  std::unique_ptr<StudioLinks> studio_;
  display::Node* panels_ = nullptr;  // over the screens and the level, on the stage
  std::unique_ptr<ExitPanel> exit_;
  std::unique_ptr<ResumePopup> resume_;
  display::Node* adLayer_ = nullptr;  // over the panels, on the stage
  std::unique_ptr<AdCard> adCard_;
  std::unique_ptr<services::ads::LocalAds> adService_;
  std::unique_ptr<AdMediation> ads_;
  display::Node* moregame_mc = nullptr;  // the more-games clip, kept hidden for the services
  display::TextField* vtxt = nullptr;    // "v" + the version, on the logo's last picture
  bool _isAppInBackground = false;       // the application is in the background
  bool isNetworkFailed = false;          // the monitor reported the network down, not up since
  bool Entre_1 = false;                  // level select was shown in this run
  int ssst = 0;                          // the current level
  bool levelLoaded_ = false;             // a level is handed over and on the page
  bool backKeyArmed_ = false;            // the back key is the shell's (from "purchase")
  time::TimerHandle chainStep_;          // the start-up chain's next step
  std::unique_ptr<EarnCoins> mcEarnCoins;
  std::unique_ptr<SettingsPanel> settMC;
  std::unique_ptr<ContactPopup> mailpop;
  std::unique_ptr<PrivacyPages> privacy_;
  std::unique_ptr<BeginnerPopup> beginner_pop;
  std::unique_ptr<CreditsPopup> Credit_popup;
  std::unique_ptr<FollowPopup> follow_;  // "socialPopUps"
  std::unique_ptr<LevelHelp> help_;
  std::unique_ptr<HintPanel> mcHint11PuzzleContainer;
  std::unique_ptr<LocalSheet> localSheet_;
  std::unique_ptr<services::review::LocalReview> review_;
  std::unique_ptr<OutboundLinks> outbound_;
  std::unique_ptr<CompletePanel> complete_;
  display::NodeRef mcGameCong_;  // the loaded level's complete panel, once it has one
  time::TimerHandle beginnerCheck_;
  std::unique_ptr<LanguageScreen> FirstStartLanguageList;
  std::unique_ptr<LanguagePanel> languagePanel;
  // The language the in-app list opened with, put back when it is closed.
  std::string panelLanguge_;
  std::string panelStr3_;
  bool timerHeld_ = false;  // the level timer ran when the language list hid the level
  // The game came back from the background under the language list: the
  // level's timer, music and input wait for the list's close.
  bool levelAsleepUnderList_ = false;
  // The title's two conversions: the earlier edition's balance, and keys.
  std::unique_ptr<ConvertPopup> convert_popup;
  std::unique_ptr<KeyConverterPopup> key_converter_popup;
  // The shell's own balance counters (title, level select, the level's).
  std::vector<economy::Balances::Counter> counters_;
  std::unique_ptr<DailyPanel> Daily_Gift;
  time::TimerHandle homeDelay_;
  time::TimerHandle leaving_;
  // The spin wheel's rules and its panel, made once and kept from one title
  // entry to the next, so that a spin under way is never dropped.
  std::unique_ptr<economy::SpinWheel> spinWheel_;
  std::unique_ptr<SpinPanel> spinmcPanel;
  std::unique_ptr<ReferralRewards> referrals_;
  std::unique_ptr<CloudShell> cloud_;
  std::unique_ptr<ShellPromotions> promotions_;
  std::unique_ptr<NewGamePromo> newGame_;
  std::unique_ptr<NewReleaseFrame> newRelease_;
  std::unique_ptr<PromoSlots> promoSlots_;
  std::unique_ptr<PromoSlot> congSlot_;  // on the loaded level's complete panel
  void buildPromoSlots();
  void fillCompleteSlot();
};

}  // namespace pelverine::shell
