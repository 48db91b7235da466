// Least-recently-used texture cache backed by pack bytes.
#include "platform/runtime/texture_cache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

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

void TextureCache::followOutputDetail() {
  // Pictures are kept at the detail the output shows; when the output's size
  // changes, they are decoded again at the new one.
  const double scale = renderer_.pixelsPerUnit() / render::kArtPixelsPerUnit;
  if (scale != scale_) {
    clear();
    scale_ = scale;
  }
}

TextureCache::Wanted TextureCache::wanted() const { return {scale_, renderer_.takesPlanes()}; }

std::optional<TextureBytes> TextureCache::bytesOf(std::string_view spriteName) {
  std::optional<TextureBytes> bytes = loader_(spriteName);
  if (!bytes) {
    spdlog::error("sprite {}: no loaded pack has it", spriteName);
    failed_.emplace(std::string(spriteName), std::string());
  }
  return bytes;
}

std::optional<render::Image> TextureCache::decode(const TextureBytes& bytes,
                                                  const Wanted& wanted) const {
  std::optional<render::Image> image = decoder_(bytes, wanted);
  // A decoder that gave the picture at its full size leaves the shrinking here.
  if (image && image->pixelSpanX == 1.0 && image->pixelSpanY == 1.0) {
    image = render::shrunkToScale(std::move(*image), wanted.scale);
  }
  return image;
}

render::TextureId TextureCache::store(std::string_view spriteName, std::string pack,
                                      const std::optional<render::Image>& image) {
  const render::TextureId id = image ? renderer_.upload(*image) : render::kNoTexture;
  if (id == render::kNoTexture) {
    failed_.emplace(std::string(spriteName), std::move(pack));
    return render::kNoTexture;
  }
  const std::size_t size =
      static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
  // Make room first, so the new texture itself is never the one evicted.
  evictOver(budgetPixels_ > size ? budgetPixels_ - size : 0);
  order_.push_front(Entry{std::string(spriteName), std::move(pack), id, size});
  entries_.emplace(order_.front().name, order_.begin());
  pixelsInUse_ += size;
  return id;
}

render::TextureId TextureCache::texture(std::string_view spriteName) {
  followOutputDetail();
  if (auto found = entries_.find(spriteName); found != entries_.end()) {
    order_.splice(order_.begin(), order_, found->second);
    return found->second->texture;
  }
  if (failed_.contains(spriteName)) return render::kNoTexture;
  std::optional<TextureBytes> bytes = bytesOf(spriteName);
  if (!bytes) return render::kNoTexture;
  return store(spriteName, std::move(bytes->pack), decode(*bytes, wanted()));
}

void TextureCache::prepare(const std::vector<std::string_view>& spriteNames) {
  followOutputDetail();
  // The bytes are read here, one after another, since packs are read from one
  // thread; only the decoding is shared out.
  struct Job {
    std::string_view name;
    TextureBytes bytes;
    std::optional<render::Image> image;
    bool done = false;
  };
  std::vector<Job> jobs;
  for (std::string_view name : spriteNames) {
    if (entries_.contains(name) || failed_.contains(name)) continue;
    if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) { return job.name == name; })) {
      continue;
    }
    if (std::optional<TextureBytes> bytes = bytesOf(name)) {
      jobs.push_back(Job{name, std::move(*bytes), std::nullopt, false});
    }
  }
  if (jobs.empty()) return;

  // Helpers decode from the front of the list; this thread decodes too and
  // uploads each picture as soon as it and those before it are done, so that
  // few decoded pictures wait in memory at once. Uploads keep the frame's
  // order: if the budget overflows, the pictures drawn last are kept.
  const Wanted wanted = this->wanted();
  std::mutex lock;
  std::condition_variable decoded;
  std::size_t next = 0;
  auto claim = [&]() -> std::optional<std::size_t> {
    const std::scoped_lock guard(lock);
    if (next == jobs.size()) return std::nullopt;
    return next++;
  };
  auto run = [&](std::size_t index) {
    std::optional<render::Image> image;
    try {
      image = decode(jobs[index].bytes, wanted);
    } catch (const std::exception& error) {
      spdlog::error("{}:{}: {}", jobs[index].bytes.pack, jobs[index].bytes.file, error.what());
    }
    {
      const std::scoped_lock guard(lock);
      jobs[index].image = std::move(image);
      jobs[index].done = true;
    }
    decoded.notify_all();
  };
  const std::size_t helperCount = std::min<std::size_t>(
      {jobs.size() - 1, kMaxDecodeHelpers, std::max(1U, std::thread::hardware_concurrency()) - 1});
  std::vector<std::jthread> helpers;
  helpers.reserve(helperCount);
  for (std::size_t i = 0; i < helperCount; ++i) {
    helpers.emplace_back([&] {
      while (auto index = claim()) run(*index);
    });
  }
  auto isDone = [&](const Job& job) {
    const std::scoped_lock guard(lock);
    return job.done;
  };
  for (Job& job : jobs) {
    // Decode what is left while this picture is not ready, then wait for it.
    while (!isDone(job)) {
      if (auto index = claim()) {
        run(*index);
        continue;
      }
      std::unique_lock guard(lock);
      decoded.wait(guard, [&] { return job.done; });
    }
    std::optional<render::Image> image;
    {
      const std::scoped_lock guard(lock);
      image = std::move(job.image);
    }
    store(job.name, std::move(job.bytes.pack), image);
  }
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
