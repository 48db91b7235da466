#pragma once
// The prompt that introduces the missions on the first visit.

#include <string>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// Shown until dismissed: its button `btn2` marks it dismissed for good,
// hides it and opens the missions panel, without a sound of its own. Its
// text `txt`, the level's text under `text`, is written on the button.
class MissionsPrompt final : public ContentClip {
 public:
  struct Params {
    std::string flag = "open31";           // dismissed
    std::string text = "prompt.missions";  // the key of the words on it
    // How much of the button's height, in percent, stays clear above the
    // words: a tag that hangs by a string keeps its string and nail clear.
    int textTopPercent = 12;
    static Params fromJson(const ParamReader& params);
  };

  MissionsPrompt(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();
  void dismiss();
  void writeText(display::Node& button);

  Params params_;
};

}  // namespace pelverine::framework::clips
