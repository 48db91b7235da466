#pragma once
// The settings panel `settMC`: the switches for the sound effects, the music
// and the glitter, and the buttons to the language list, the store page for
// rating, the contact page (the panel's second step), the cloud save, the
// game services' sign-in and leaderboard, the privacy pages and help.

#include <functional>
#include <memory>

#include "host/record/main_storage.h"
#include "platform/display/clip.h"
#include "shell/kit/studio_links.h"
#include "shell/panels/contact_page.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kSettingsSymbol = "shell_settings";

class SettingsPanel {
 public:
  // What the panel's buttons lead to elsewhere in the shell.
  struct Actions {
    std::function<void()> stopAllSounds;
    std::function<void()> bgSoundFun;  // starts the background music from its beginning
    std::function<void()> openLanguages;
    std::function<void()> privacyfun;
    std::function<void()> logRatingEvent;  // the rating event, from the place "Setting"
    std::function<void()> LLLangFun;       // re-labels level select's texts while it is shown
    // The game services' buttons; without the services they are left unset
    // and the buttons do nothing, as a failed request does.
    std::function<void()> CheckSnapShots;
    std::function<void()> showLeaderBoard;
    std::function<void()> login;
    std::function<void()> SwitchBetweenAccounts;
    // Shows the account button that fits the sign-in (`setoverridefun`),
    // each time the panel opens.
    std::function<void()> setoverridefun;
  };

  SettingsPanel(PanelParts parts, host::MainStorage& main, const StudioLinks& studio,
                Actions actions);

  // Opens the panel: click, show, the texts in the current language, and
  // the sound switches as their flags stand.
  void settingmcfun();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }
  // Sets the panel's words again in the current language (a language was
  // confirmed while the panel stayed open under the language list).
  void relabel() { texts_.relabel(parts_.screen.texts); }
  // 1 on the settings page, 2 on the contact page.
  int step() const { return step_; }
  // `switchAcc` for a player signed in, `gplayLogin` for one signed out.
  void showAccountButtons(bool signedIn);

  // The switches decide by the look they show, not by the flag.
  void effectfun();
  void bgsfun();
  void gloweffectfun();
  void closfun();
  void languagfun();
  void rateusfun();
  void ContactFun();
  void playfun();

 private:
  // The step-1 script: runs when the panel is made and on every return from
  // the contact page.
  void stepOne();
  void wireOnline();
  void sonundfun();
  void glow_effect3();
  bool showsOn(display::Clip* sw) const;
  void setLook(display::Clip* sw, bool on);

  PanelParts parts_;
  host::MainStorage& main_;
  const StudioLinks& studio_;
  Actions actions_;
  Overlay overlay_;
  display::Node* contactArt_ = nullptr;
  std::unique_ptr<ContactPage> contact_;
  display::Clip* btnMute = nullptr;     // effects: step "on" or "off"
  display::Clip* btnSound = nullptr;    // music
  display::Clip* gloweffect = nullptr;  // glitter
  PanelTexts texts_;
  int step_ = 1;
};

}  // namespace pelverine::shell
