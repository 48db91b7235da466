#pragma once
// A text shown in the player's language.

#include <optional>
#include <string>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// Has one labelled step per language key; when created it stops on the step
// of the current language, or on the fallback language's step when the
// current one has none.
class LocalizedTextClip final : public ContentClip {
 public:
  struct Params {
    std::string fallback = "en";
    static Params fromJson(const ParamReader& params);
  };

  LocalizedTextClip(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();

  Params params_;
};

}  // namespace pelverine::framework::clips
