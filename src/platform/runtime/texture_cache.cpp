// Least-recently-used texture cache backed by pack bytes.
#include "platform/runtime/texture_cache.h"

#include <spdlog/spdlog.h>

#include "platform/render/image_codec.h"
#include "platform/render/image_scale.h"
#include "platform/render/stage_metrics.h"

namespace pelverine::runtime {

namespace {

std::optional<render::Image> decodeWebpBytes(const TextureBytes& bytes,
                                             const TextureCache::Wanted& wanted) {
  render::DecodedImage decoded =
      render::decodeWebp(bytes.bytes, bytes.pack + ":" + bytes.file, wanted.scale, wanted.planes);
  if (!decoded.ok()) {
    spdlog::error("{}", decoded.error);
    return std::nullopt;
  }
  return std::move(decoded.image);
}
}  // namespace

TextureCache::TextureCache(render::Renderer& renderer, Loader loader, std::size_t budgetPixels,
                           Decoder decoder)
    : renderer_(renderer),
      loader_(std::move(loader)),
      decoder_(decoder ? std::move(decoder) : Decoder(decodeWebpBytes)),
      budgetPixels_(budgetPixels) {}

TextureCache::~TextureCache() { clear(); }

std::size_t TextureCache::screensPixels(const render::Renderer& renderer, double screens) {
  const double detail = renderer.pixelsPerUnit();
  return static_cast<std::size_t>(screens * render::kStageWidth * detail * render::kStageHeight *
                                  detail);
}

render::TextureId TextureCache::texture(std::string_view spriteName) {
  // Pictures are kept at the detail the output shows; when the output's size
  // changes, they are decoded again at the new one.
  const double scale = renderer_.pixelsPerUnit() / render::kArtPixelsPerUnit;
  if (scale != scale_) {
    clear();
    scale_ = scale;
  }
  if (auto found = entries_.find(spriteName); found != entries_.end()) {
    order_.splice(order_.begin(), order_, found->second);
    return found->second->texture;
  }
  if (failed_.contains(spriteName)) return render::kNoTexture;
  std::optional<TextureBytes> bytes = loader_(spriteName);
  if (!bytes) {
    spdlog::error("sprite {}: no loaded pack has it", spriteName);
    failed_.emplace(std::string(spriteName), std::string());
    return render::kNoTexture;
  }
  std::optional<render::Image> image = decoder_(*bytes, Wanted{scale, renderer_.takesPlanes()});
  // A decoder that gave the picture at its full size leaves the shrinking here.
  if (image && image->pixelSpanX == 1.0 && image->pixelSpanY == 1.0) {
    image = render::shrunkToScale(std::move(*image), scale);
  }
  const render::TextureId id = image ? renderer_.upload(*image) : render::kNoTexture;
  if (id == render::kNoTexture) {
    failed_.emplace(std::string(spriteName), bytes->pack);
    return render::kNoTexture;
  }
  const std::size_t size =
      static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
  // Make room first, so the new texture itself is never the one evicted.
  evictOver(budgetPixels_ > size ? budgetPixels_ - size : 0);
  order_.push_front(Entry{std::string(spriteName), std::move(bytes->pack), id, size});
  entries_.emplace(order_.front().name, order_.begin());
  pixelsInUse_ += size;
  return id;
}

void TextureCache::evictOver(std::size_t budget) {
  while (pixelsInUse_ > budget && !order_.empty()) erase(std::prev(order_.end()));
}

void TextureCache::erase(Order::iterator entry) {
  renderer_.release(entry->texture);
  pixelsInUse_ -= entry->pixels;
  entries_.erase(entry->name);
  order_.erase(entry);
}

void TextureCache::dropPack(std::string_view pack) {
  for (auto entry = order_.begin(); entry != order_.end();) {
    auto next = std::next(entry);
    if (entry->pack == pack) erase(entry);
    entry = next;
  }
  // A name missing from every pack may be found in the next one loaded.
  std::erase_if(failed_, [&](const auto& failure) {
    return failure.second == pack || failure.second.empty();
  });
}

void TextureCache::clear() {
  while (!order_.empty()) erase(order_.begin());
  failed_.clear();
}

bool TextureCache::contains(std::string_view spriteName) const {
  return entries_.contains(spriteName);
}

}  // namespace pelverine::runtime
