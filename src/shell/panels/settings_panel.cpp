/*
 * Builds the settings overlay from its art, lays the labels over it and routes each control to a
 * method here or to an optional callback in `actions_`. The sound switches change a flag in the
 * main storage and save it; the glitter switch changes its flag without a save. `stepOne` does the
 * wiring, once from the constructor and again on each return from the contact page, while
 * `settingmcfun` refreshes the online buttons, words and sound switches at each opening. The
 * settings art and the contact page hang under the same overlay root and are swapped by
 * visibility.
 */
#include "shell/panels/settings_panel.h"

namespace pelverine::shell {
namespace {

using display::EventType;

// These are step labels in the switches' clips: `setLook` jumps to them and `showsOn` compares
// against them, so the art must use the same two words.
constexpr const char* kOnLook = "on";
constexpr const char* kOffLook = "off";
constexpr int kContactStep = 2;

// Where the art leaves room for the words, in scene pixels: the name strip,
// the switches' plaques between emblem and lever, the buttons' plaques and
// the space in the rule over the online row.
constexpr TextBox kTitleBox{744, 118, 432, 56};
constexpr double kSwitchLeftPx = 492;
constexpr double kSwitchWidthPx = 300;
// Half of the width below, as the label's half height is of its height; each pair must change
// together or the words drift off the plaque's centre.
constexpr double kPlaqueHalfWidthPx = 158;
constexpr double kPlaqueWidthPx = 316;
constexpr double kLabelHalfHeightPx = 46;
constexpr double kLabelHeightPx = 92;
// The columns lie 310 to either side of x = 960, the line on which the title box (744 + 432 / 2)
// and the online box (822 + 276 / 2) are centred too.
constexpr double kLeftColumnPx = 650;
constexpr double kRightColumnPx = 1270;
// Row centres, 156 apart. On the left, rows 0 to 2 are the switches and row 3 is privacy; the
// right column uses all four.
constexpr double kRowsPx[] = {270, 426, 582, 738};
constexpr double kOnlineRowPx = 916;
constexpr double kCloudColumnPx = 570;
constexpr double kSignInColumnPx = 1010;
constexpr TextBox kOnlineBox{822, 800, 276, 56};
constexpr double kTitleSize = 34;
constexpr double kLabelSize = 30;
constexpr double kOnlineSize = 24;

// Takes the row's centre but a fixed left edge: row 270 gives {492, 224, 300, 92}.
constexpr TextBox switchBox(double rowPx) {
  return {kSwitchLeftPx, rowPx - kLabelHalfHeightPx, kSwitchWidthPx, kLabelHeightPx};
}
// Centred on both axes: column 650 and row 738 give {492, 692, 316, 92}.
constexpr TextBox plaqueBox(double columnPx, double rowPx) {
  return {columnPx - kPlaqueHalfWidthPx, rowPx - kLabelHalfHeightPx, kPlaqueWidthPx,
          kLabelHeightPx};
}

}  // namespace

// `main` and `studio` are kept as references, so both must outlive the panel.
SettingsPanel::SettingsPanel(PanelParts parts, host::MainStorage& main, const StudioLinks& studio,
                             Actions actions)
    : parts_(parts),
      main_(main),
      studio_(studio),
      actions_(std::move(actions)),
      overlay_(parts.screen.library, parts.layer, kSettingsSymbol, "settMC") {
  display::Node& art = overlay_.art();
  // A child that is missing or is no clip leaves a null pointer here, which `showsOn` and
  // `setLook` accept.
  btnMute = dynamic_cast<display::Clip*>(art.child("btnMute"));
  btnSound = dynamic_cast<display::Clip*>(art.child("btnSound"));
  gloweffect = dynamic_cast<display::Clip*>(art.child("gloweffect"));
  // The labels are registered in `texts_` because `settingmcfun` and `relabel` rewrite them
  // through it when the language has changed.
  texts_.add(parts_.screen.texts, art, "settings.title", "Settings", kTitleBox, Ink::Dark,
             kTitleSize);
  texts_.add(parts_.screen.texts, art, "settings.effects", "Sound effects", switchBox(kRowsPx[0]),
             Ink::Pale, kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.music", "Music", switchBox(kRowsPx[1]), Ink::Pale,
             kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.glitter", "Glitter", switchBox(kRowsPx[2]),
             Ink::Pale, kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.privacy", "Privacy",
             plaqueBox(kLeftColumnPx, kRowsPx[3]), Ink::Pale, kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.language", "Language",
             plaqueBox(kRightColumnPx, kRowsPx[0]), Ink::Pale, kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.rate", "Rate the game",
             plaqueBox(kRightColumnPx, kRowsPx[1]), Ink::Pale, kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.contact", "Contact us",
             plaqueBox(kRightColumnPx, kRowsPx[2]), Ink::Pale, kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.help", "Help",
             plaqueBox(kRightColumnPx, kRowsPx[3]), Ink::Pale, kLabelSize);
  texts_.add(parts_.screen.texts, art, "settings.online", "Online", kOnlineBox, Ink::Pale,
             kOnlineSize);
  texts_.add(parts_.screen.texts, art, "settings.cloud", "Load saved game",
             plaqueBox(kCloudColumnPx, kOnlineRowPx), Ink::Pale, kLabelSize);
  // The sign-in and account plaques share a spot; each word goes with its
  // own plaque, so it shows and hides with it.
  if (display::Node* signIn = art.child("gplayLogin")) {
    texts_.add(parts_.screen.texts, *signIn, "settings.signin", "Sign in",
               plaqueBox(kSignInColumnPx, kOnlineRowPx), Ink::Pale, kLabelSize);
  }
  if (display::Node* account = art.child("switchAcc")) {
    texts_.add(parts_.screen.texts, *account, "settings.switch", "Switch account",
               plaqueBox(kSignInColumnPx, kOnlineRowPx), Ink::Pale, kLabelSize);
  }

  // The second step, the contact page, lies over the first while shown.
  auto contactArt = sceneOrEmpty(parts.screen.library, kContactSymbol);
  // Hidden before it joins the overlay, so the panel starts on its first step. The overlay's root
  // then owns the node and `contactArt_` only points at it.
  contactArt->setVisible(false);
  contactArt_ = &overlay_.root().addChild(std::move(contactArt));
  // The callback is the way back from `ContactFun`: it undoes the step number and both
  // visibilities, then runs the first step's script again.
  contact_ = std::make_unique<ContactPage>(parts, studio, *contactArt_, [this] {
    step_ = 1;
    contactArt_->setVisible(false);
    overlay_.art().setVisible(true);
    stepOne();
  });
  // Comes last because it uses the three switch pointers and the callbacks set up above.
  stepOne();
}

void SettingsPanel::settingmcfun() {
  parts_.click();
  overlay_.show();
  wireOnline();
  if (actions_.setoverridefun) actions_.setoverridefun();
  texts_.relabel(parts_.screen.texts);
  sonundfun();
}

// The two visibilities are always set opposite, so the plaques never show on top of each other. A
// plaque the art lacks is skipped.
void SettingsPanel::showAccountButtons(bool signedIn) {
  display::Node& art = overlay_.art();
  if (display::Node* signIn = art.child("gplayLogin")) signIn->setVisible(!signedIn);
  if (display::Node* account = art.child("switchAcc")) account->setVisible(signedIn);
}

void SettingsPanel::wireOnline() {
  display::Node& art = overlay_.art();
  // The returned closure refers to the function inside `actions_` instead of copying it, so `run`
  // must be given members, never a temporary. The test inside matters because calling an empty
  // std::function throws.
  auto run = [](const std::function<void()>& action) {
    return [&action] {
      if (action) action();
    };
  };
  wireControl(art.child("LoadcloudSave"), EventType::Click, run(actions_.CheckSnapShots));
  wireControl(art.child("leader_mc"), EventType::Click, run(actions_.showLeaderBoard));
  wireControl(art.child("switchAcc"), EventType::Click, run(actions_.SwitchBetweenAccounts));
  wireControl(art.child("gplayLogin"), EventType::Click, run(actions_.login));
  wireControl(art.child("privacy"), EventType::Click, run(actions_.privacyfun));
}

void SettingsPanel::stepOne() {
  display::Node& art = overlay_.art();
  wireControl(btnMute, EventType::Click, [this] { effectfun(); });
  wireControl(btnSound, EventType::Click, [this] { bgsfun(); });
  wireOnline();
  // Without the game services the account cannot be switched; signing in
  // keeps its plaque.
  if (display::Node* account = art.child("switchAcc")) account->setVisible(false);
  // Must follow the hiding above: the callback may show the account plaque, and the other order
  // would hide it again. The first call comes from within the constructor, so the callback can run
  // before the panel's creator holds the finished object.
  if (actions_.setoverridefun) actions_.setoverridefun();
  wireControl(gloweffect, EventType::Click, [this] { gloweffectfun(); });
  glow_effect3();
  sonundfun();
  wireControl(art.child("clos"), EventType::Press, [this] { closfun(); });
  wireControl(art.child("languag"), EventType::Press, [this] { languagfun(); });
  wireControl(art.child("playbtn"), EventType::Press, [this] { playfun(); });
  wireControl(art.child("rateus"), EventType::Press, [this] { rateusfun(); });
  wireControl(art.child("contact"), EventType::Click, [this] { ContactFun(); });
}

// A missing switch reads as off, so a handler run for it takes the turning-on branch.
bool SettingsPanel::showsOn(display::Clip* sw) const {
  return sw != nullptr && sw->currentLabel() == kOnLook;
}

void SettingsPanel::setLook(display::Clip* sw, bool on) {
  if (sw != nullptr) sw->gotoAndStop(on ? kOnLook : kOffLook);
}

// Both flags are true while the sound is on, whatever their names suggest: `effectsoundoff` ==
// true puts `btnMute` at "on", and `effectfun` stores false when it silences the effects.
void SettingsPanel::sonundfun() {
  const host::MainFields& fields = main_.fields();
  setLook(btnMute, fields.effectsoundoff);
  setLook(btnSound, fields.bgsoundoff);
}

void SettingsPanel::glow_effect3() { setLook(gloweffect, main_.fields().glitter_on); }

void SettingsPanel::effectfun() {
  host::MainFields& fields = main_.fields();
  if (showsOn(btnMute)) {
    // Still on: this click is heard, the last before the silence.
    parts_.click();
    // From "on": look to "off", flag to false, then the save, which has to follow `putFlag` to
    // take in the new value.
    setLook(btnMute, false);
    main_.putFlag(fields.effectsoundoff, "effectsoundoff", false);
    main_.save();
  } else {
    // Turning the effects on plays no click; only the turning-off branch does.
    setLook(btnMute, true);
    main_.putFlag(fields.effectsoundoff, "effectsoundoff", true);
    main_.save();
  }
}

void SettingsPanel::bgsfun() {
  host::MainFields& fields = main_.fields();
  if (showsOn(btnSound)) {
    setLook(btnSound, false);
    // The music is stopped before the flag drops, and in the other branch it starts only after the
    // flag is true and saved, so a starter that reads the flag finds it already on.
    if (actions_.stopAllSounds) actions_.stopAllSounds();
    main_.putFlag(fields.bgsoundoff, "bgsoundoff", false);
    main_.save();
  } else {
    setLook(btnSound, true);
    main_.putFlag(fields.bgsoundoff, "bgsoundoff", true);
    main_.save();
    if (actions_.bgSoundFun) actions_.bgSoundFun();
  }
}

void SettingsPanel::gloweffectfun() {
  // Each level load sets the glitter afresh from the level's own choice, so
  // the switch only keeps its record key; no click and no write.
  const bool on = !showsOn(gloweffect);
  // `on` is worked out before this line because `setLook` changes the very label that `showsOn`
  // reads.
  setLook(gloweffect, on);
  main_.putFlag(main_.fields().glitter_on, "glitter_on", on);
}

void SettingsPanel::closfun() {
  parts_.click();
  // Runs on every close, whether or not a language was picked, and before the panel is hidden.
  if (actions_.LLLangFun) actions_.LLLangFun();
  overlay_.hide();
}

void SettingsPanel::languagfun() {
  parts_.click();
  if (actions_.openLanguages) actions_.openLanguages();
}

void SettingsPanel::playfun() {
  parts_.click();
  // Help has no page: the button only clicks.
}

void SettingsPanel::rateusfun() {
  studio_.openStorePage();
  parts_.click();
  // Counts the press itself; nothing here learns whether a rating was given.
  if (actions_.logRatingEvent) actions_.logRatingEvent();
}

// The contact page's controls are wired at each entry, after the page is made visible. The
// callback given to `contact_` in the constructor leads back.
void SettingsPanel::ContactFun() {
  parts_.click();
  step_ = kContactStep;
  overlay_.art().setVisible(false);
  contactArt_->setVisible(true);
  contact_->wire();
}

}  // namespace pelverine::shell
