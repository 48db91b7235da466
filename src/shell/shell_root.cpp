#include "shell/shell_root.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "host/level_grid.h"
#include "host/record/level_lists.h"

namespace pelverine::shell {
namespace {

constexpr float kFullVolume = 1.0f;
// Home on the game page leads back this long after the tap.
constexpr std::int64_t kHomeLeaveMs = 500;
// What the statistics server is told when a level is handed over and when
// it is completed: its progress, then its level report.
constexpr int kStartedProgress = 1;
constexpr const char* kStartedAction = "started";
constexpr int kCompletedProgress = 100;
constexpr const char* kCompletedAction = "completed";
// The invite link's parameter that carries the referral id.
constexpr const char* kReferrerLinkKey = "referrer";

}  // namespace

ShellRoot::ShellRoot(ShellServices services)
    : services_(std::move(services)),
      analytics_(services_.analytics),
      sound_(services_.audio, services_.library, services_.main.fields()),
      play_(services_.scheduler, services_.main, services_.balances, sound_,
            services_.levels.hosted) {}

ShellRoot::~ShellRoot() = default;

bool ShellRoot::launch(std::string& error) {
  _isAppInBackground = false;

  auto timeline = services_.library.create(kShellTimelineSymbol);
  if (!timeline) {
    error = std::string("the shell pack has no symbol '") + kShellTimelineSymbol + "'";
    return false;
  }
  timeline->stop();
  timeline_ = timeline.get();
  services_.stage.addChild(std::move(timeline));
  for (const char* label :
       {kDeclarationLabel, kPurchaseLabel, kSigninLabel, kStatsLabel, kPromoteLabel, kReleasedLabel,
        kNativeLabel, kTitleLabel, kSelectLabel, kGamePageLabel, kLangLabel}) {
    if (!timeline_->setStepScript(label, {})) {
      error = std::string("the shell timeline has no step labelled '") + label + "'";
      return false;
    }
  }

  // The logo scene holds the animation as its child clip of the same name.
  auto logoScene = services_.library.create(kLogoSymbol);
  auto* animation = logoScene ? dynamic_cast<display::Clip*>(logoScene->child(kLogoClip)) : nullptr;
  if (animation == nullptr || animation->totalSteps() < kLogoLastStep) {
    error = std::string("the shell pack has no ") + std::to_string(kLogoLastStep) + "-step clip '" +
            kLogoClip + "' in its symbol '" + kLogoSymbol + "'";
    return false;
  }
  buildScreens();
  buildPanels();
  timeline_->setStepScript(kDeclarationLabel, [this](display::Clip&) { declaration(); });
  timeline_->setStepScript(kPurchaseLabel, [this](display::Clip&) { purchase(); });
  timeline_->setStepScript(kSigninLabel, [this](display::Clip&) { signin(); });
  timeline_->setStepScript(kStatsLabel, [this](display::Clip&) { stats(); });
  timeline_->setStepScript(kPromoteLabel, [this](display::Clip&) { promote(); });
  timeline_->setStepScript(kReleasedLabel, [this](display::Clip&) { released(); });
  timeline_->setStepScript(kNativeLabel, [this](display::Clip&) { native(); });
  timeline_->setStepScript(kTitleLabel, [this](display::Clip&) { enterTitle(); });
  timeline_->setStepScript(kSelectLabel, [this](display::Clip&) { enterSelect(); });
  timeline_->setStepScript(kGamePageLabel, [this](display::Clip&) { enterGamePage(); });
  timeline_->setStepScript(kLangLabel, [this](display::Clip&) { enterLang(); });

  animation->setStepScript(kLogoFirstStep, [this](display::Clip&) {
    services_.audio.play(kLogoSound, kFullVolume, sound::kPlayOnce, 0);
  });
  animation->setStepScript(kLogoLastStep, [this](display::Clip& self) {
    self.stop();
    logoFinished();
  });
  logoScene_ = logoScene.get();
  Brumwell = animation;
  timeline_->addChild(std::move(logoScene));
  Brumwell->gotoAndPlay(kLogoFirstStep);
  return true;
}

void ShellRoot::buildScreens() {
  texts_ = ShellTexts::read(services_.packs, services_.main.fields().languge);
  studio_ =
      std::make_unique<StudioLinks>(services_.packs, services_.settings.links, services_.links);
  ContactDetails();
  const ScreenParts parts{services_.library, services_.scheduler, sound_, texts_};
  TitleScreen::Actions title;
  title.play = [this] { goTo(kSelectLabel); };
  title.settings = [this] { settMC->settingmcfun(); };
  title.support = [this] { mailpop->contactfn(); };
  title.downloads = [this] { select_->openBulk(); };
  title.wheel = [this] { spinmcPanel->spin_fun(); };
  title.invite = [this] { referrals_->invitepopuptrue(); };
  title.share = [this] { complete_->shareGameFun(); };
  title.moreGames = [this] { outbound_->moreFun(); };
  LevelSelectScreen::Actions select;
  select.settings = title.settings;
  select.support = title.support;
  select.share = title.share;
  select.moreGames = title.moreGames;
  title_ = std::make_unique<TitleScreen>(parts, *timeline_, std::move(title));
  select.credits = [this] { Credit_popup->showcredit(); };
  select.invite = [this] { referrals_->invitepopuptrue(); };
  select.leaderboard = [this] {
    if (cloud_) cloud_->showLeaderBoard();
  };
  select.home = [this] { goTo(kTitleLabel); };
  select.openLevel = [this](int level) { fun(level); };
  select.available = services_.levels.available;
  select.queue = services_.levels.queue;
  select.bulk = services_.levels.bulk;
  select_ = std::make_unique<LevelSelectScreen>(parts, *timeline_, services_.main, select);
  GamePageScreen::Actions page;
  page.home = [this] { homebtn_fun(); };
  page.retry = [this] {
    page_->retrying();
    Llod(true);
  };
  page_ = std::make_unique<GamePageScreen>(parts, *timeline_, page);
  // Every change of a balance shows on the counters of the screen shown and
  // on the loaded level's; each screen writes its own again on arrival.
  economy::Balances& balances = services_.balances;
  balances.setView({[this] { return counterScreen(); }, [this] { return levelLoaded_; },
                    [this] {
                      const auto& label = services_.levels.hosted.stepLabel;
                      return label && label() == kLevelEndLabel;
                    }});
  using economy::CounterPlace;
  const auto level = [this](std::int32_t, double) { play_.showLevelCoins(); };
  counters_.push_back(balances.addCounter(
      CounterPlace::SelectKeys, [this](std::int32_t, double keys) { select_->showKeys(keys); }));
  counters_.push_back(balances.addCounter(CounterPlace::LevelHud, level));
  counters_.push_back(balances.addCounter(
      CounterPlace::Title,
      [this](std::int32_t coins, double keys) { title_->showBalances(coins, keys); }));
  counters_.push_back(balances.addCounter(CounterPlace::LevelComplete, level));
  counters_.push_back(balances.addCounter(CounterPlace::LevelOwn, level));
  counters_.push_back(
      balances.addCounter(CounterPlace::SelectCoins,
                          [this](std::int32_t coins, double) { select_->showCoins(coins); }));
}

economy::Screen ShellRoot::counterScreen() const {
  const std::string label = screen();
  if (label == kTitleLabel) return economy::Screen::Title;
  if (label == kSelectLabel) return economy::Screen::Select;
  if (label == kGamePageLabel) return economy::Screen::GamePage;
  if (label == kLangLabel) return economy::Screen::Language;
  return economy::Screen::Elsewhere;
}

void ShellRoot::buildSettingsPanels() {
  const ScreenParts screen{services_.library, services_.scheduler, sound_, texts_};
  const PanelParts parts{screen, *panels_, [this] { sound_.ClickSoundFun(); }};
  mailpop = std::make_unique<ContactPopup>(parts, *studio_);
  SettingsPanel::Actions settings;
  settings.stopAllSounds = [this] { services_.audio.stopAll(); };
  settings.bgSoundFun = [this] { sound_.bgSoundFun(); };
  settings.privacyfun = [this] { privacy_->privacyfun(); };
  settings.openLanguages = [this] { openLanguagePanel(); };
  settings.logRatingEvent = [this] { analytics_.logRatingEvent(services::RateButton::Setting); };
  settings.CheckSnapShots = [this] {
    if (cloud_) cloud_->CheckSnapShots();
  };
  settings.showLeaderBoard = [this] {
    if (cloud_) cloud_->showLeaderBoard();
  };
  settings.login = [this] {
    if (cloud_) cloud_->login();
  };
  settings.SwitchBetweenAccounts = [this] {
    if (cloud_) cloud_->SwitchBetweenAccounts();
  };
  settings.setoverridefun = [this] {
    if (cloud_) cloud_->setoverridefun();
  };
  settMC = std::make_unique<SettingsPanel>(parts, services_.main, *studio_, std::move(settings));
  privacy_ = std::make_unique<PrivacyPages>(parts, services_.tweener, *studio_,
                                            [this] { ContactDetails(); });
  beginner_pop = std::make_unique<BeginnerPopup>(parts, services_.main);
  Credit_popup = std::make_unique<CreditsPopup>(
      parts, services_.settings.links.productNames,
      [this](OutboundLinkCode code) { outbound_->linkButton(code); });
  follow_ = std::make_unique<FollowPopup>(parts, services_.main, *studio_);
}

void ShellRoot::buildPanels() {
  // The panels lie over the screens and over a loaded level, which the host
  // adds to the stage later; each opening raises the layer to the top.
  panels_ = &services_.stage.addChild(std::make_unique<display::Node>("shell_panels"));
  // The language list lies under the exit panel and the resume popup.
  buildLanguageLists();
  const ScreenParts parts{services_.library, services_.scheduler, sound_, texts_};
  ExitPanel::Actions exit;
  exit.exit = [this] { quitFun22(); };
  exit.stay = [this] { Enter_in(); };
  exit.fillPromotion = [this](PromoSlot& slot) {
    const bool atEnd = levelLoaded_ && screen() == kGamePageLabel &&
                       services_.levels.hosted.stepLabel &&
                       services_.levels.hosted.stepLabel() == kLevelEndLabel;
    promoSlots_->exit_promo_init(slot, atEnd);
  };
  exit_ = std::make_unique<ExitPanel>(parts, *panels_, std::move(exit));
  resume_ = std::make_unique<ResumePopup>(parts, *panels_, [this] { continueFun(); });
  buildSettingsPanels();
  LevelPanelActions level;
  level.home = [this] { MainMenu(false); };
  level.raise = [this] { raisePanels(); };
  level.store = [this] { mcEarnCoins->earnCoins(economy::JUST_EARN_COINS); };
  level.watchVideo = [this] { mcEarnCoins->askVideo(economy::VideoPurpose::rewardBox); };
  level.storeShown = [this] { return mcEarnCoins->shown(); };
  level.rewardClaimed = [this] {
    if (cloud_) cloud_->CheckNetBeforeSave();
  };
  level.videoRewardPaid = [this] { analytics_.logRewardEvent(); };
  level.pausePromotion = [this](PromoSlot& slot) { promoSlots_->pausePanel(slot); };
  level.boxPromotions = [this](PromoSlot& reward, PromoSlot& exitSlot) {
    promoSlots_->DailyReward_promo_init1(reward, RewardPanel::RewardBox);
    promoSlots_->Daily_promo_init1(exitSlot, RewardPanel::RewardBox);
  };
  level.completePromotion = [this] { fillCompleteSlot(); };
  play_.buildPanels(parts, *panels_, std::move(level));
  if (services_.daily != nullptr) {
    Daily_Gift = std::make_unique<DailyPanel>(
        parts, *panels_, *services_.daily, services_.balances,
        [this](services::DailyCell cell) { analytics_.logDailyRewardAdEvent(cell); });
    Daily_Gift->setPromotions([this](PromoSlot& reward, PromoSlot& exitSlot) {
      promoSlots_->DailyReward_promo_init1(reward, RewardPanel::DailyGift);
      promoSlots_->Daily_promo_init1(exitSlot, RewardPanel::DailyGift);
    });
  }
  buildHelp();
  economy::HintLevel hinted;
  hinted.level = [this] { return ssst; };
  hinted.loaded = services_.levels.hosted.loaded;
  hinted.stepLabel = services_.levels.hosted.stepLabel;
  hinted.refreshCoins = services_.levels.hosted.refreshCoins;
  economy::HintRoutes routes;
  routes.earnCoins = [this](int reason) { mcEarnCoins->earnCoins(reason); };
  // The hint panel's video records its purpose, so it alone pays 150 at once.
  routes.watchVideo = [this] { mcEarnCoins->askVideo(economy::VideoPurpose::hintPanel); };
  mcHint11PuzzleContainer = std::make_unique<HintPanel>(
      PanelParts{parts, *panels_, [this] { sound_.ClickSoundFun(); }}, services_.main,
      services_.balances, std::move(hinted), std::move(routes));
  convert_popup = std::make_unique<ConvertPopup>(parts, *panels_, services_.balances);
  key_converter_popup = std::make_unique<KeyConverterPopup>(parts, *panels_, services_.balances);
  buildAds();
  buildCompleteLinks();
  ads_->askers().hideHintPanel = [this] { mcHint11PuzzleContainer->hints().hidePanel(); };
  buildSpinWheel();
  buildStore();
  buildReferrals();
  buildCloud();
  promotions_ = std::make_unique<ShellPromotions>(services_.promotions, services_.main,
                                                  services_.links, analytics_);
  newGame_ =
      std::make_unique<NewGamePromo>(services_.newGame, services_.main, CompletePanel::kStoreId);
  buildNewRelease();
  buildPromoSlots();
}

void ShellRoot::buildReferrals() {
  const ScreenParts screen{services_.library, services_.scheduler, sound_, texts_};
  const PanelParts parts{screen, *panels_, [this] { sound_.ClickSoundFun(); }};
  const settings::Referral& setting = services_.settings.referral;
  services::referral::CodeRules rules;
  // Both the marker and the key, or no invitation carries an id.
  rules.marker = setting.key ? setting.marker.value_or("") : "";
  // The settings checked the key's digits and range.
  rules.key = setting.key ? static_cast<std::uint32_t>(std::stoul(*setting.key)) : 0;
  rules.linkKey = kReferrerLinkKey;
  ReferralServices referral{services_.main,
                            services_.balances,
                            analytics_,
                            services_.database,
                            services_.installReferrer,
                            services_.share,
                            std::move(rules),
                            services_.settings.links.storePage.value_or(""),
                            services_.installationId};
  referrals_ = std::make_unique<ReferralRewards>(parts, std::move(referral));
  mcEarnCoins->doors().invitepopuptrue = [this] { referrals_->invitepopuptrue(); };
}

void ShellRoot::buildCloud() {
  if (services_.ranges == nullptr || services_.gameServicesFolder.empty()) return;
  const ScreenParts screen{services_.library, services_.scheduler, sound_, texts_};
  CloudShellParts parts{PanelParts{screen, *panels_, [this] { sound_.ClickSoundFun(); }},
                        services_.tweener,
                        services_.main,
                        *services_.ranges,
                        services_.profileFolder,
                        services_.gameServicesFolder,
                        services_.settings.identifiers.leaderboardId.value_or(""),
                        [this] { return screenShown(); },
                        [this] { return levelLoaded_; },
                        [this] { cloudRestored(); },
                        [this](bool signedIn) { settMC->showAccountButtons(signedIn); }};
  cloud_ = std::make_unique<CloudShell>(std::move(parts));
}

void ShellRoot::cloudRestored() {
  // Every counter shows the restored balances; level select shows the
  // restored grid. The main file was written by the restore.
  services_.balances.updateCoins();
  if (screen() == kSelectLabel) select_->enter();
}

void ShellRoot::buildHelp() {
  const ScreenParts screen{services_.library, services_.scheduler, sound_, texts_};
  const PanelParts parts{screen, *panels_, [this] { sound_.ClickSoundFun(); }};
  LevelHelpHooks hooks;
  hooks.showGlitter = services_.levels.showGlitter;
  hooks.openLink = [this](const std::string& link) {
    if (services_.links != nullptr) services_.links->open(link);
  };
  hooks.raise = [this] { raisePanels(); };
  hooks.earnCoins = [this](int reason) { mcEarnCoins->earnCoins(reason); };
  hooks.logGliterGlowClicked = [this](int level) { analytics_.logGliterGlowClicked(level); };
  hooks.logGliterGlowYes = [this](int level) { analytics_.logGliterGlowYes(level); };
  hooks.logGliterGlowNo = [this](int level) { analytics_.logGliterGlowNo(level); };
  hooks.logGliterGlowOFF = [this](int level) { analytics_.logGliterGlowOFF(level); };
  // `arrWalkthroughUrl`: entry N is level N's video, entry 0 none.
  std::vector<std::string> videos{""};
  const auto& listed = services_.settings.links.walkthroughVideos;
  videos.insert(videos.end(), listed.begin(), listed.end());
  help_ = std::make_unique<LevelHelp>(parts, services_.main, services_.balances, sound_,
                                      std::move(videos), std::move(hooks));
}

void ShellRoot::buildAds() {
  // An ad stands over every panel, the resume popup that its opening puts
  // up included.
  adLayer_ = &services_.stage.addChild(std::make_unique<display::Node>("shell_ads"));
  adCard_ = std::make_unique<AdCard>(*adLayer_, services_.library, texts_,
                                     [this] { sound_.ClickSoundFun(); });
  services::ads::LocalAdsOptions options;
  options.interstitials = services_.settings.ads.interstitials.value_or(false);
  adService_ = std::make_unique<services::ads::LocalAds>(services_.scheduler, *adCard_, options,
                                                         [this] { Activate(); });
  AdShell shell;
  shell.levelLoaded = [this] { return levelLoaded_; };
  shell.inBackground = [this] { return _isAppInBackground; };
  shell.onScreens = [this] {
    const int step = timeline_ != nullptr ? timeline_->currentStep() : 0;
    return step >= kTitleStep && step <= kGamePageStep;
  };
  shell.initialLevelLoaded = [this] { return services_.main.fields().initial_level_loaded; };
  shell.deActivate = [this] { deActivate(); };
  shell.continueFun = [this] { continueFun(); };
  shell.logFullVideoSuccessEvent = [this] { analytics_.logFullVideoSuccessEvent(); };
  shell.logFullVideoRequestFailed = [this] { analytics_.logFullVideoRequestFailed(); };
  ads_ = std::make_unique<AdMediation>(
      services_.scheduler, adService_.get(), services_.settings.ads.applicationKey.value_or(""),
      std::move(shell),
      [this] { return std::make_unique<AdLoadOverlay>(*panels_, services_.library, texts_); });
}

void ShellRoot::buildSpinWheel() {
  spinWheel_ =
      std::make_unique<economy::SpinWheel>(services_.main, services_.balances, services_.scheduler,
                                           services_.deviceClock, services_.chance);
  const ScreenParts screenParts{services_.library, services_.scheduler, sound_, texts_};
  const PanelParts parts{screenParts, *panels_, [this] { sound_.ClickSoundFun(); }};
  SpinPanel::Actions actions;
  actions.spwheelshow = [this] { title_->spwheelshow(spinWheel_->spinsLeft()); };
  actions.earnCoins = [this](int reason) { mcEarnCoins->earnCoins(reason); };
  actions.onTitle = [this] { return screen() == kTitleLabel; };
  spinmcPanel = std::make_unique<SpinPanel>(parts, services_.tweener, *spinWheel_,
                                            services_.balances, std::move(actions));
}

void ShellRoot::buildStore() {
  const ScreenParts screen{services_.library, services_.scheduler, sound_, texts_};
  const PanelParts parts{screen, *panels_, [this] { sound_.ClickSoundFun(); }};
  StoreLevelView level;
  level.loaded = [this] { return gamePageShown() && levelLoaded_; };
  level.stepLabel = services_.levels.hosted.stepLabel;
  level.hintCardShown = services_.levels.hosted.hintCardShown;
  level.hideHints = services_.levels.hosted.hideHints;
  level.raise = [this] { raisePanels(); };
  mcEarnCoins = std::make_unique<EarnCoins>(parts, services_.main, services_.balances, play_,
                                            std::move(level));
  // The store, the hint panel and the reward box ask for their videos
  // through the ad mediation's one entry, and its answers come back here.
  StoreDoors& doors = mcEarnCoins->doors();
  doors.displayIncentivizedAd = [this] { ads_->displayIncentivizedAd(); };
  doors.spin_fun = [this] { spinmcPanel->spin_fun(); };
  if (Daily_Gift) doors.drpopupfun = [this] { Daily_Gift->drpopupfun(); };
  // Opened from the store's daily box, the panel shuts the gate: the box's
  // lamp behind it goes dark at once, not at the store's next opening.
  if (Daily_Gift) {
    Daily_Gift->setOpened([this] {
      if (mcEarnCoins->shown()) {
        mcEarnCoins->panel().showDailyLit(services_.main.fields().gift_Timer_checked);
      }
    });
  }
  doors.gift_Timer_checked = [this] { return services_.main.fields().gift_Timer_checked; };
  // The store's close closes the hint panel once its price is covered.
  economy::HelpPanels& help = mcEarnCoins->helpPanels();
  help.hintShown = [this] { return mcHint11PuzzleContainer->shown(); };
  help.hintPrice = [this] { return mcHint11PuzzleContainer->hints().requiredCoins(); };
  help.hideHint = [this] { mcHint11PuzzleContainer->hints().hidePanel(); };
  help.showHintCoins = [this] { mcHint11PuzzleContainer->showCoins(services_.balances.coins()); };
  help.levelCoins = services_.levels.hosted.refreshCoins;
  help.walkthroughShown = [this] { return help_->walkthroughShown(); };
  help.updateCoinsWalkthrough = [this] { help_->updateCoinsWalkthrough(); };
  VideoAskers& askers = ads_->askers();
  askers.storeSpinner = [this](bool turning) { mcEarnCoins->panel().showWaiting(turning); };
  askers.doWatchVideoAction = [this] { mcEarnCoins->doWatchVideoAction(); };
  askers.rewardBoxEarned = [this] {
    return mcEarnCoins->videos().LevelReward1() && play_.rewardBoxShown();
  };
  askers.rewardadgiftfun = [this] {
    mcEarnCoins->videos().clearBox();
    play_.rewardadgiftfun();
  };
  askers.videoEnded = [this] { mcEarnCoins->videoClosed(); };
}

void ShellRoot::logoFinished() {
  services_.audio.stopAll();
  // The logo's last picture stays under the version while the chain runs.
  goTo(kDeclarationLabel);
}

void ShellRoot::dropLogo() {
  if (logoScene_ == nullptr) return;
  // The stage frees it once the running script has returned.
  logoScene_->destroy();
  logoScene_ = nullptr;
  Brumwell = nullptr;
  vtxt = nullptr;
}

void ShellRoot::goTo(const char* label) {
  // Every arrival runs the screen's entry, also when it was shown before;
  // the launch step between has no script.
  if (timeline_->currentLabel() == label) timeline_->gotoAndStop(1);
  if (!timeline_->gotoAndStop(label)) {
    spdlog::error("the shell timeline has no step labelled '{}'", label);
  }
}

void ShellRoot::enterTitle() {
  dropLogo();
  newRelease_->outerfalse();
  select_->leave();
  page_->hide();
  FirstStartLanguageList->hide();
  languagePanel->hide();
  // The earlier edition's conversion first, then the keys' (over it).
  convert_popup->conversion();
  key_converter_popup->hide();
  if (services_.balances.keys() != 0) key_converter_popup->key_converter_popup_Visible();
  complete_->rateMe().hide();
  host::MainFields& fields = services_.main.fields();
  analytics_.logGameversion(gameVersion());
  // The install report is tried once per installation: the flag is set
  // before the report, so one that is lost is never sent again. It reaches
  // the main file with the file's next rewrite.
  if (!fields.OnetimeDataBaseVar) {
    fields.OnetimeDataBaseVar = true;
    services_.main.put("OnetimeDataBaseVar", storage::Value::boolean(true));
    if (services_.stats != nullptr) services_.stats->uniqplayerDatabaseRequest();
  }
  title_->enter({fields.totalCoins, fields.NewTotalKeyCount, fields.levels_completed_totally,
                 newGame_->badgeDue()});
  // A new bag of stop angles, and the wait checked when no spin is left; a
  // spin under way runs on behind the hidden wheel.
  spinWheel_->titleEntry();
  spinmcPanel->closespinpanel();
  if (Daily_Gift) Daily_Gift->titleEntry();
  // Setting up the title's spin button clicks, so every entry of the title
  // plays the click once.
  sound_.ClickSoundFun();
  // The beginner's question comes a moment after the title shows; it belongs
  // to the title, so a player who has left it by then is asked on the next.
  beginner_pop->hide();
  beginnerCheck_ = services_.scheduler.after(BeginnerPopup::kCheckDelayMs, [this] {
    if (screen() == kTitleLabel) beginner_pop->check();
  });
  privacy_->hide();
  follow_->hide();
  help_->hideAll();
  mcHint11PuzzleContainer->hints().reset();
  mcEarnCoins->enterScreen(title_->control("earncoin_mc"), title_->control("earncoin_mc2"),
                           EarnCoins::StoreScreen::title, title_->control("bonus"));
}

void ShellRoot::enterSelect() {
  newRelease_->outerfalse();
  title_->hide();
  page_->hide();
  FirstStartLanguageList->hide();
  host::MainFields& fields = services_.main.fields();
  // The first entry of the installation and of each run write the record,
  // with whatever other screens left in it unwritten.
  if (!fields.IEntered) {
    fields.IEntered = true;
    services_.main.put("IEntered", storage::Value::boolean(true));
    services_.main.save();
  }
  if (!Entre_1) {
    Entre_1 = true;
    services_.main.save();
  }
  fields.levels_completed_totally = fields.completed.count();
  privacy_->hide();
  Credit_popup->hide();
  mcHint11PuzzleContainer->hints().reset();
  sound_.bgSoundFun();
  select_->enter();
  mcEarnCoins->enterScreen(select_->control("earnbtn"), select_->control("earnbtnkey"),
                           EarnCoins::StoreScreen::levelSelect, select_->control("bonus"));
  mcEarnCoins->leftLevel();
  host::levelUnlock(fields.LevelOpenedArr);
  services_.main.put("LevelOpenedArr", fields.LevelOpenedArr);
}

void ShellRoot::fun(int level) {
  ssst = level;
  host::MainFields& fields = services_.main.fields();
  fields.ssnum = level;
  services_.main.put("ssnum", storage::Value::integer(level));
  services_.main.save();
  goTo(kGamePageLabel);
}

void ShellRoot::setFframe() {
  if (auto page = host::pageOf(ssst)) {
    services_.main.fields().Fframe = *page;
    services_.main.put("Fframe", storage::Value::integer(*page));
  }
}

void ShellRoot::enterGamePage() {
  newRelease_->outerfalse();
  title_->hide();
  select_->hide();
  FirstStartLanguageList->hide();
  services_.audio.stopAll();
  page_->enter();
  play_.enterPage(ssst);
  ads_->gamePageEntered();
  setFframe();
  if (!host::builtIn(ssst)) {
    // A downloaded level loads from its stored pack, or is fetched first,
    // with the percent bar in place of the loader animation.
    page_->showBar();
    Llod();
    return;
  }
  page_->playLoader([this] {
    if (screen() == kGamePageLabel && host::builtIn(ssst)) Llod();
  });
}

void ShellRoot::Llod(bool retry) {
  const auto& load = retry ? services_.levels.retry : services_.levels.load;
  if (!load) {
    page_->showError();
    return;
  }
  host::LevelLoading::Report report;
  report.progress = [this](int percent) { page_->showProgress(percent); };
  report.slow = [this] {
    if (screen() == kGamePageLabel) page_->showSlow();
  };
  report.done = [this](bool opened) {
    if (!opened) {
      page_->showError();
    } else if (screen() != kGamePageLabel) {
      // Left while it loaded: the level is not shown.
      closeLevel();
    } else {
      levelLoaded_ = true;
      // The level came onto the stage over everything; the panels and an
      // ad that opened while it loaded go back over it.
      raisePanels();
      if (services_.stats != nullptr) {
        services_.stats->DatabaseRequest(ssst, kStartedProgress);
        services_.stats->DatabaseRequest1(ssst, kStartedAction);
      }
      page_->handedOver();
      play_.handedOver();
      // The first level load of the installation starts one cloud save.
      host::MainFields& fields = services_.main.fields();
      if (!fields.OTL_Complete) {
        fields.OTL_Complete = true;
        services_.main.put("OTL_Complete", storage::Value::boolean(true));
        if (cloud_) cloud_->CheckNetBeforeSave();
      }
      analytics_.logLevelStartEvent(ssst);
    }
  };
  load(ssst, std::move(report));
}

void ShellRoot::homebtn_fun() {
  // Every sound stops first, whether or not the shell's music comes back.
  services_.audio.stopAll();
  sound_.bgSoundFun();
  // After the music, which stops every sound, so that the click is heard.
  sound_.ClickSoundFun();
  if (services_.levels.abandon) services_.levels.abandon();
  page_->stopLoader();
  homeDelay_ = services_.scheduler.after(kHomeLeaveMs, [this] { goTo(kSelectLabel); });
}

void ShellRoot::MainMenu(bool next, std::function<void()> then) {
  // Only a level on the game page is left: a panel that outlived it does
  // not step the shell back from another screen.
  if (screen() != kGamePageLabel) return;
  // A level left while in play is a save point for the cloud; one left from
  // its menu, its loading or its end is not.
  const std::string step =
      levelLoaded_ && services_.levels.hosted.stepLabel ? services_.levels.hosted.stepLabel() : "";
  const bool inPlay = levelLoaded_ && step != "add" && step != "start" && step != "inst" &&
                      step != kLevelEndLabel && step != "empty";
  services_.audio.stopAll();
  newRelease_->outerfalse();
  // The level timer and every panel of the level stop at once; nothing of
  // them may run into the next screen.
  play_.leaving();
  // A glitter or walkthrough offer would otherwise act on a level that is gone.
  help_->hideAll();
  // Every way out keeps the level's progress, the out-of-coins popup's Home
  // as much as the level's own buttons.
  if (levelLoaded_ && services_.levels.store) services_.levels.store();
  // The level asks from inside its own button's handler, which goes on after
  // this returns, so it is taken off the stage once that handler is done.
  leaving_ = services_.scheduler.after(0, [this, next, inPlay, then = std::move(then)] {
    closeLevel();
    // What the level changed of the main record (coins, flags) is kept.
    services_.main.save();
    if (inPlay && cloud_) cloud_->CheckNetBeforeSave();
    sound_.bgSoundFun();
    goTo(kSelectLabel);
    const int following = ssst + 1;
    if (next && services_.levels.available && services_.levels.available(following)) {
      NextLevell();
    }
    if (then) then();
  });
}

void ShellRoot::shared_object() {
  // The follow-us offer comes first (every seventh level); the reward box
  // opens after it and stands over it.
  follow_->socialPop(ssst);
  if (services_.stats != nullptr) {
    services_.stats->DatabaseRequest(ssst, kCompletedProgress);
    services_.stats->DatabaseRequest1(ssst, kCompletedAction);
  }
  complete_->More_object(levelLoaded_ ? mcGameCong_.get() : nullptr, ssst);
  // The paid-hint spend, read before the completion clears it; the seconds
  // the play-time charge took do not count in it.
  analytics_.logSpendCoinsEvent(services_.balances.helpSpent(ssst), ssst);
  play_.shared_object();
  // The score or the sign-in offer, and a cloud save of the record just
  // written.
  if (cloud_) cloud_->levelCompleted(ssst);
  analytics_.logLevelEndEvent(ssst);
}

void ShellRoot::NextLevell() {
  ++ssst;
  host::MainFields& fields = services_.main.fields();
  if (auto page = host::pageOf(ssst)) {
    fields.Fframe = *page;
    services_.main.put("Fframe", storage::Value::integer(*page));
  }
  services_.main.save();
  fields.ssnum = ssst;
  services_.main.put("ssnum", storage::Value::integer(ssst));
  loadnext();
}

void ShellRoot::loadnext() {
  host::MainFields& fields = services_.main.fields();
  if (ssst != 0) {
    fields.ssnum = ssst;
    services_.main.put("ssnum", storage::Value::integer(ssst));
    services_.main.save();
  }
  host::addLevelOnce(fields.isAllreadyEnter_level, ssst);
  services_.main.put("isAllreadyEnter_level", fields.isAllreadyEnter_level);
  goTo(kGamePageLabel);
}

void ShellRoot::ContactDetails() { studio_->ContactDetails(services_.main.fields().languge); }

std::string ShellRoot::screen() const {
  return timeline_ != nullptr ? timeline_->currentLabel() : std::string();
}

bool ShellRoot::screenShown() const {
  return timeline_ != nullptr && timeline_->currentStep() >= kFirstScreenStep;
}

bool ShellRoot::reachedPurchase() const {
  return timeline_ != nullptr && timeline_->currentStep() >= kPurchaseStep;
}

bool ShellRoot::gamePageShown() const {
  return timeline_ != nullptr && timeline_->currentStep() == kGamePageStep;
}

void ShellRoot::closeLevel() {
  levelLoaded_ = false;
  levelAsleepUnderList_ = false;
  if (services_.levels.close) services_.levels.close();
}

}  // namespace pelverine::shell
