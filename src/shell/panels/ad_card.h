#pragma once
// The placeholder card the local ad service shows in place of an
// advertisement: a small theatre whose curtain is drawn back on a crier's
// board saying that an advertisement would stand here, with a countdown on a
// brass dial. When the countdown runs out its close plaque appears; a
// video's card can also be left early by the ring in its corner, which
// earns nothing.

#include <functional>

#include "platform/display/clip_library.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "services/ads/local_ads.h"
#include "shell/kit/shell_texts.h"

namespace pelverine::shell {

inline constexpr const char* kAdCardSymbol = "shell_adcard";
inline constexpr const char* kAdCardName = "adcard";

class AdCard final : public services::ads::AdCardScreen {
 public:
  // Builds it, hidden, into `layer`, which the shell keeps over everything.
  AdCard(display::Node& layer, display::ClipLibrary& library, const ShellTexts& texts,
         std::function<void()> click);
  AdCard(const AdCard&) = delete;
  AdCard& operator=(const AdCard&) = delete;

  void open(services::ads::AdKind kind, int seconds, std::function<void()> leave) override;
  void countdown(int secondsLeft) override;
  void close() override;
  bool shown() const { return root_->visible(); }

 private:
  void press();
  void showButtons(bool finished);

  const ShellTexts& texts_;
  std::function<void()> click_;
  std::function<void()> leave_;
  services::ads::AdKind kind_ = services::ads::AdKind::Interstitial;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;  // set again at each opening
  display::Node* closeBtn = nullptr;
  display::Node* skipBtn = nullptr;
  display::TextField* seconds_ = nullptr;
  display::TextField* status_ = nullptr;
  display::TextField* closeLabel_ = nullptr;
  display::TextField* skipLabel_ = nullptr;
};

}  // namespace pelverine::shell
