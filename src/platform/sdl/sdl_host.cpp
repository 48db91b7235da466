// Window, input and the sleeping main loop.
#include "platform/sdl/sdl_host.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "platform/render/stage_metrics.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sound/silent_audio.h"
#include "platform/text/pango_text_rasterizer.h"

namespace pelverine::sdl {

namespace {
constexpr const char* kWindowTitle = "Pelverine";
// The mouse is pointer 0; fingers count from 1.
constexpr int kMousePointer = 0;
constexpr int kFingerPointerBase = 1;
constexpr int kFingerPointerRange = 1 << 20;

// Without a graphics device, OpenGL can only be a rasterizer on the CPU, which
// costs more memory, start-up time and CPU than SDL's own software renderer
// for the same picture; the game then draws with the latter.
bool hasGraphicsDevice() {
#ifdef __linux__
  std::error_code ignored;
  return std::filesystem::exists("/dev/dri", ignored);
#else
  return true;
#endif
}
}  // namespace

std::unique_ptr<SdlHost> SdlHost::create(SdlHostOptions options, std::string& error) {
  std::unique_ptr<SdlHost> host(new SdlHost());
  if (!host->open(options, error)) return nullptr;
  return host;
}

bool SdlHost::open(SdlHostOptions& options, std::string& error) {
  programClock_ = options.programClock;
  // Linear filtering for every texture and the stretched stage.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Touch is handled from finger events; no synthetic mouse from touch and back.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("starting SDL video: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  spdlog::info("video driver {}", SDL_GetCurrentVideoDriver());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.windowWidth, options.windowHeight, flags);
  if (window_ == nullptr) {
    error = std::string("opening the window: ") + SDL_GetError();
    return false;
  }
  if (!options.softwareOnly && hasGraphicsDevice()) {
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (sdlRenderer_ == nullptr) {
      spdlog::info("no accelerated renderer ({}); drawing in software", SDL_GetError());
    }
  }
  if (sdlRenderer_ == nullptr) {
    // The window's pixels go to the screen as they are, not through a texture
    // of an accelerated renderer, which would load that renderer after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdlRenderer_ == nullptr) {
    error = std::string("creating a renderer: ") + SDL_GetError();
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
  arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);

  if (options.openAudio) {
    audio_ = sound::openAudio();
  } else {
    audio_ = std::make_unique<sound::SilentAudio>();
  }
  rasterizer_ = std::move(options.textRasterizer);
  if (!rasterizer_) rasterizer_ = std::make_unique<text::PangoTextRasterizer>();
  runtime::TextureCache::Loader loader = std::move(options.textureLoader);
  if (!loader) loader = [](std::string_view) { return std::optional<runtime::TextureBytes>(); };
  textures_ = std::make_unique<runtime::TextureCache>(
      *renderer_, std::move(loader),
      runtime::TextureCache::screensPixels(*renderer_, options.textureBudgetScreens));
  stage_ = std::make_unique<display::Stage>();
  stage_->setTextureSource(textures_.get());
  stage_->setTextRasterizer(rasterizer_.get());

  double frameRate = runtime::MainLoop::kDefaultFrameRate;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
      mode.refresh_rate > 0) {
    frameRate = mode.refresh_rate;
  }
  loop_ =
      std::make_unique<runtime::MainLoop>(*stage_, scheduler_, tweener_, clock_.nowMs(), frameRate);
  loop_->setHttp(&http_);
  return true;
}

SdlHost::~SdlHost() {
  // The stage's nodes hold textures and timers, so they go first; the
  // renderer's textures go before the SDL renderer.
  loop_.reset();
  stage_.reset();
  textures_.reset();
  renderer_.reset();
  audio_.reset();
  if (handCursor_ != nullptr) SDL_FreeCursor(handCursor_);
  if (arrowCursor_ != nullptr) SDL_FreeCursor(arrowCursor_);
  if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlHost::windowToStage(double windowX, double windowY, double& stageX, double& stageY) const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  stageX = width > 0 ? windowX * render::kStageWidth / width : 0;
  stageY = height > 0 ? windowY * render::kStageHeight / height : 0;
}

int SdlHost::fingerPointer(SDL_FingerID finger) {
  const auto positive = static_cast<std::uint64_t>(finger);
  return kFingerPointerBase + static_cast<int>(positive % kFingerPointerRange);
}

void SdlHost::handleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      loop_->deactivate();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      loop_->activate();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      stage_->pointerLeave();
      loop_->afterCallback();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      stage_->markRedraw();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      loop_->quit();
      break;
    default:
      break;
  }
}

void SdlHost::handle(const SDL_Event& event) {
  // A pending move goes out before anything that is not another move, so
  // presses and releases land where the pointer really was.
  if (event.type != SDL_MOUSEMOTION && pendingMove_) {
    double x = 0, y = 0;
    windowToStage(pendingMove_->x, pendingMove_->y, x, y);
    pendingMove_.reset();
    stage_->pointerMove(x, y, kMousePointer);
    loop_->afterCallback();
  }
  double x = 0, y = 0;
  switch (event.type) {
    case SDL_QUIT:
      loop_->quit();
      break;
    case SDL_WINDOWEVENT:
      handleWindow(event.window);
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0 &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
        loop_->back();
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        pendingMove_ = SDL_Point{event.motion.x, event.motion.y};
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        break;
      }
      windowToStage(event.button.x, event.button.y, x, y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        stage_->pointerDown(x, y, kMousePointer);
      } else {
        stage_->pointerUp(x, y, kMousePointer);
      }
      loop_->afterCallback();
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Finger positions are fractions of the window.
      x = static_cast<double>(event.tfinger.x) * render::kStageWidth;
      y = static_cast<double>(event.tfinger.y) * render::kStageHeight;
      if (event.type == SDL_FINGERDOWN) {
        stage_->pointerDown(x, y, fingerPointer(event.tfinger.fingerId));
      } else if (event.type == SDL_FINGERMOTION) {
        stage_->pointerMove(x, y, fingerPointer(event.tfinger.fingerId));
      } else {
        stage_->pointerUp(x, y, fingerPointer(event.tfinger.fingerId));
      }
      loop_->afterCallback();
      break;
    default:
      break;
  }
}

void SdlHost::updateCursor() {
  const bool wantHand = stage_->wantsHandCursor();
  if (wantHand == handShown_) return;
  handShown_ = wantHand;
  SDL_Cursor* cursor = wantHand ? handCursor_ : arrowCursor_;
  if (cursor != nullptr) SDL_SetCursor(cursor);
}

bool SdlHost::turn(std::int64_t maxWaitMs) {
  if (loop_->quitting()) return false;
  std::int64_t now = clock_.nowMs();
  std::int64_t wait = std::max<std::int64_t>(maxWaitMs, 0);
  if (const std::optional<std::int64_t> wake = loop_->nextWakeMs(now)) {
    wait = std::clamp<std::int64_t>(*wake - now, 0, wait);
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) {
    handle(event);
    while (!loop_->quitting() && SDL_PollEvent(&event) != 0) handle(event);
    if (pendingMove_) {
      SDL_Event flush{};
      flush.type = SDL_USEREVENT;
      handle(flush);
    }
  }
  if (loop_->quitting()) return false;
  now = clock_.nowMs();
  loop_->runDue(now, /*catchUp=*/false);
  updateCursor();
  if (loop_->redrawIfDirty(*renderer_, now) && !firstFrameLogged_) {
    firstFrameLogged_ = true;
    if (programClock_ != nullptr) {
      spdlog::info("first frame shown {} ms after the start", programClock_->nowMs());
    }
  }
  return !loop_->quitting();
}

bool SdlHost::copyText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  spdlog::warn("the clipboard takes no text: {}", SDL_GetError());
  return false;
}

void SdlHost::run() {
  // With nothing scheduled the loop still wakes now and then; SDL_WaitEvent
  // without a limit is avoided because it ignores signals on some drivers.
  constexpr std::int64_t kIdleWakeMs = 1000;
  while (turn(kIdleWakeMs)) {
  }
}

}  // namespace pelverine::sdl
