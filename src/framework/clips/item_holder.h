#pragma once
// A clip that shows a collectable where it lies.

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// Holds collectable N (`objectN`) on its single step and hides it once taken;
// the click dispatch takes it.
class ItemHolder final : public ContentClip {
 public:
  struct Params {
    int object = 0;
    static Params fromJson(const ParamReader& params);
  };

  ItemHolder(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  Params params_;
};

}  // namespace pelverine::framework::clips
