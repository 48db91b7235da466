/*
 * Turns calls on the hint view into lines of a log that the test owns, so a test can compare what
 * was asked for and in which order. Nothing is drawn. The two calls that change the view,
 * closeInspect and showScene, write their line first and then move the fake level to the new
 * scene. Level and log are held by reference and must outlive the view.
 */
#pragma once
// A hint view that writes what it is asked to show as lines of text, and
// follows scene changes on the fake level.

#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "framework/hints/hint_view.h"

namespace pelverine::framework::hints::testing {

class FakeView : public HintView {
 public:
  FakeView(rules::testing::FakeHost& level, std::vector<std::string>& log)
      : level_(level), log_(log) {}

  std::string closeTo = "main1";  // where closing the inspect view returns

  void hideMarkers() override { log_.emplace_back("hide"); }
  // Outside a scene whose name starts with "iner" the call leaves no line, so "restore" in a log
  // shows it came before the view changed.
  void restoreInspected() override {
    if (level_.scene.starts_with("iner")) log_.emplace_back("restore");
  }
  void closeInspect() override {
    log_.emplace_back("close");
    level_.changeScene(closeTo);
  }
  void showScene(std::string_view label) override {
    log_.push_back("scene " + std::string(label));
    level_.changeScene(std::string(label));
  }
  void markScene(int marker) override { log_.push_back("marker " + std::to_string(marker)); }
  void markNav(int marker) override { log_.push_back("nav " + std::to_string(marker)); }
  void markLeave() override { log_.emplace_back("leave"); }
  void showCard(int card) override { log_.push_back("card " + std::to_string(card)); }
  void markItem(int icon, std::optional<int> path, bool pathEnd) override {
    log_.push_back("item " + std::to_string(icon) +
                   (path ? " path " + std::to_string(*path) : std::string()) +
                   (pathEnd ? " end" : ""));
  }
  void handDone() override { log_.emplace_back("hand done"); }
  void flyCoin() override { log_.emplace_back("coin"); }
  void landCoin() override { log_.emplace_back("landed"); }

 private:
  rules::testing::FakeHost& level_;
  std::vector<std::string>& log_;
};

}  // namespace pelverine::framework::hints::testing
