#pragma once
// The prompt that introduces the missions on the first visit.

#include <string>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// Shown until dismissed: its button `btn2` marks it dismissed for good,
// hides it and opens the missions panel, without a sound of its own.
class MissionsPrompt final : public ContentClip {
 public:
  struct Params {
    std::string flag = "open31";  // dismissed
    static Params fromJson(const ParamReader& params);
  };

  MissionsPrompt(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();
  void dismiss();

  Params params_;
};

}  // namespace pelverine::framework::clips
