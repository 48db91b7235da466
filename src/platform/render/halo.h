#pragma once
// Builds the soft halo behind a glowing picture. Both renderers draw a glow the
// same way: a blurred, tinted silhouette of the picture, added under it. The
// silhouette is kept at a quarter of the picture's resolution, which is plenty
// for something this blurry and costs 1/16 of a byte per texture pixel.

#include <cstdint>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/renderer.h"

namespace pelverine::render {

// How many texture pixels one silhouette pixel spans on each axis.
inline constexpr int kHaloStep = 4;

// The coverage of a picture, downsampled by kHaloStep.
struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

AlphaMask makeAlphaMask(const Image& image);

// The blur radius, in silhouette pixels, that gives a halo of `radiusUnits`
// stage units around a texture drawn with `map`.
int haloRadiusPixels(const Affine& map, float radiusUnits);

// How far, in silhouette pixels, a halo of blur `radius` spreads past the
// picture; the halo is padded by this much so it fades to nothing at its edge.
int haloPadding(int radius);

// A white, premultiplied halo: the mask padded by haloPadding(radius) on every
// side and blurred by `radius`.
Image buildHalo(const AlphaMask& mask, int radius);

// Where a halo built with `radius` lands when its texture is drawn with `map`.
Affine haloMap(const Affine& map, int radius);

// The colour and number of additive passes for a glow of this strength.
struct HaloPass {
  Color tint;  // straight colour; alpha carries strength and the sprite's alpha
  int passes = 1;
};
HaloPass haloPass(const Glow& glow, float alpha);

}  // namespace pelverine::render
