/*
 * Fills one hanging board for whichever notice is asked. showWait() and showRich() choose the
 * step, picture and wording, and show() does the work for both: it records the step, swaps the
 * picture, rebuilds the words in the current language and raises the board. rest() is the way
 * back, for the plaque and for the owner alike, and changes step_ and visibility together.
 */
#include "shell/economy/daily_notice.h"

#include "platform/display/clip.h"
#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr TextBox kTitleBox{820, 362, 480, 70};
constexpr TextBox kBodyBox{790, 432, 520, 170};
// Ends at x 790 (630 + 160), where the body text begins, so the number stands to the left of its
// sentence.
constexpr TextBox kHoursBox{630, 562, 160, 58};
constexpr TextBox kCloseBox{850, 660, 220, 76};
constexpr double kTitleSize = 40;
constexpr double kBodySize = 30;
constexpr double kHoursSize = 48;
constexpr double kCloseSize = 38;
// The pictures of the board, one per notice.
constexpr const char* kIcon = "icon";
constexpr const char* kWaitPicture = "wait";
constexpr const char* kSilentPicture = "silent";
constexpr const char* kRichPicture = "rich";
// Hours are Western digits in every language, set in the Latin face.
constexpr const char* kNumberLanguage = "english";

}  // namespace

DailyNotice::DailyNotice(ScreenParts parts, display::Node& layer, const char* name)
    : parts_(parts) {
  root_ = &addPanel(layer, parts_.library, name, kDailyNoticeSymbol);
  art_ = root_->childAt(1);
  wireButton(art_->child("btnclose"), display::EventType::Click, parts_.audio, [this] { rest(); });
  words_ = &root_->addChild(std::make_unique<display::Node>("words"));
}

void DailyNotice::show(int step, const char* picture, const std::string& bodyKey,
                       const std::string& body, const std::string& hours) {
  step_ = step;
  // The cast gives null when the art has no Clip of this name; the words are still written and the
  // board still shows.
  if (auto* icon = dynamic_cast<display::Clip*>(art_->child(kIcon))) icon->gotoAndStop(picture);
  words_->removeChildren();
  const ShellTexts& texts = parts_.texts;
  const std::string& language = texts.language();
  addText(*words_, texts.text("daily.title", "Daily reward"), kTitleBox, Ink::Dark, kTitleSize,
          language)
      .setName("txt1");
  addText(*words_, texts.text(bodyKey, body), kBodyBox, Ink::Dark, kBodySize, language)
      .setName("txt2");
  // A wait of 0 hours arrives as the text "0", which is not empty, so it still gets its number.
  if (!hours.empty()) {
    addText(*words_, hours, kHoursBox, Ink::Dark, kHoursSize, kNumberLanguage).setName("ttxt");
  }
  addText(*words_, texts.text("daily.ok", "OK"), kCloseBox, Ink::Pale, kCloseSize, language);
  showOnTop(*root_);
}

void DailyNotice::showWait(int hours, bool noAnswer) {
  if (noAnswer) {
    show(kNoAnswerStep, kSilentPicture, "daily.silent.body",
         "The time could not be checked. Hours left, as last known:", std::to_string(hours));
  } else {
    show(kNoticeStep, kWaitPicture, "daily.wait.body",
         "Hours until your next daily reward:", std::to_string(hours));
  }
}

void DailyNotice::showRich() {
  // The 900 is part of this sentence and is not read from the rules, so a changed limit needs the
  // wording changed too.
  show(kNoticeStep, kRichPicture, "daily.rich.body",
       "You have plenty of coins. The daily reward opens below 900 coins.", "");
}

void DailyNotice::rest() {
  step_ = kRestStep;
  root_->setVisible(false);
}

bool DailyNotice::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
