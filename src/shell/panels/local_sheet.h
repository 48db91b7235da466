#pragma once
// The notes the desktop shows where a phone's platform would show its own
// sheet: what the share stand-in copied for sharing, and the thanks for a
// rating in place of the store's review form. One sheet of parchment, one close.

#include <functional>
#include <string>

#include "services/review/review_service.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kLocalSheetSymbol = "shell_local_sheet";

class LocalSheet final : public services::review::ReviewScreen {
 public:
  explicit LocalSheet(PanelParts parts);

  // The text and the link as they were copied for sharing.
  void openShare(const std::string& text, const std::string& link);
  void openReview() override;
  void close();
  bool shown() const { return overlay_.shown(); }
  // The words the sheet shows now, heading first.
  std::string heading() const;
  std::string body() const;

 private:
  // Shows the share's words (true) or the review's thanks (false).
  void show(bool share);

  PanelParts parts_;
  Overlay overlay_;
  PanelTexts texts_;
  display::TextField* shareHeading_ = nullptr;
  display::TextField* shareBody_ = nullptr;
  display::TextField* reviewHeading_ = nullptr;
  display::TextField* reviewBody_ = nullptr;
};

}  // namespace pelverine::shell
