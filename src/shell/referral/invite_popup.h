#pragma once
// The invite popup `Invitepopup`: a parchment on an oak board that tells
// what an invitation earns (`coinbox`: the bonus of each friend who
// installs the game), with the invite plaque `invitebtn`, which shares the
// invitation, and the close ring `closebtn`. Once an invitation is shared,
// a note says where it went. The popup stays open behind the share.

#include <cstdint>
#include <functional>

#include "platform/display/text_field.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kInviteSymbol = "shell_invite";
inline constexpr const char* kInviteName = "Invitepopup";

class InvitePopup {
 public:
  // `invite` runs on the invite plaque, after its click.
  InvitePopup(PanelParts parts, std::function<void()> invite);
  InvitePopup(const InvitePopup&) = delete;
  InvitePopup& operator=(const InvitePopup&) = delete;

  // `invitepopuptrue`: shows the popup with `bonus` in `coinbox`, its texts
  // in the current language and its note hidden, with a click.
  void invitepopuptrue(std::int32_t bonus);
  // `invitepopupfalse`: the close ring: a click, and the popup hides.
  void invitepopupfalse();
  // The invitation went out: the note says so.
  void shared();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }
  bool noteShown() const;

 private:
  PanelParts parts_;
  std::function<void()> invite_;
  Overlay overlay_;
  PanelTexts texts_;
  display::TextField* coinbox = nullptr;
  display::Node* note_ = nullptr;
};

}  // namespace pelverine::shell
