#pragma once
// Lights a baked picture the way the scene's <kit:light> says: the picture is
// multiplied by an ambient colour with pools screened into it and a vignette,
// then glows are screened over it. Done per pixel in frame coordinates, so a
// cut-out sprite gets exactly the light of the spot where it stands.

#include "pack/core/scene.h"
#include "platform/render/image.h"

namespace pelverine::pack {

// Lights `image` in place. Its top-left pixel sits at output pixel (left, top)
// of a frame drawn at `scale` output pixels per scene pixel.
void applyLight(const SceneLight& light, render::Image& image, int left, int top, double scale);

}  // namespace pelverine::pack
