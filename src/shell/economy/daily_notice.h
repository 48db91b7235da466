#pragma once
// The store's daily box's notices: `drpopup`, which says how many hours are
// left (its step 2) or that the clock did not answer (step 3), and
// `drpopup1`, which says the player has 900 coins or more (its step 2). Each
// is a small hanging board whose picture tells the notice apart; step 1 is
// the rest, hidden.

#include <functional>
#include <string>

#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kDailyNoticeSymbol = "shell_dailynotice";
inline constexpr const char* kWaitNoticeName = "drpopup";
inline constexpr const char* kRichNoticeName = "drpopup1";

class DailyNotice {
 public:
  static constexpr int kRestStep = 1;
  static constexpr int kNoticeStep = 2;    // the wait, or the 900 coins
  static constexpr int kNoAnswerStep = 3;  // the clock did not answer

  // Builds the notice `name`, hidden, into `layer`; its plaque `btnclose`
  // puts it back to rest.
  DailyNotice(ScreenParts parts, display::Node& layer, const char* name);
  DailyNotice(const DailyNotice&) = delete;
  DailyNotice& operator=(const DailyNotice&) = delete;

  // `drpopup`: the hours left, or with `noAnswer` the silent clock.
  void showWait(int hours, bool noAnswer);
  // `drpopup1`: enough coins already.
  void showRich();
  // Hidden on step 1.
  void rest();
  int step() const { return step_; }
  bool shown() const;

 private:
  void show(int step, const char* picture, const std::string& bodyKey, const std::string& body,
            const std::string& hours);

  ScreenParts parts_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
  int step_ = kRestStep;
};

}  // namespace pelverine::shell
