#pragma once
// Runs the game in a resizable window: SDL input becomes stage pointer calls
// and lifecycle events, and the main loop sleeps in SDL_WaitEventTimeout until
// the next timer, clip step, frame or input, so an idle game uses no CPU.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/stage.h"
#include "platform/display/tweener.h"
#include "platform/http/http_client.h"
#include "platform/runtime/main_loop.h"
#include "platform/runtime/texture_cache.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sound/audio.h"
#include "platform/text/text_rasterizer.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::sdl {

struct SdlHostOptions {
  int windowWidth = 1280;
  int windowHeight = 720;
  bool hidden = false;                          // for tests: the window exists but is not shown
  bool softwareOnly = false;                    // skip the accelerated renderer
  bool openAudio = true;                        // false: silent
  runtime::TextureCache::Loader textureLoader;  // none: sprites draw nothing
  double textureBudgetScreens = runtime::TextureCache::kDefaultBudgetScreens;
  std::unique_ptr<text::TextRasterizer> textRasterizer;  // none: the Pango one
  // Started when the program started; the host logs how long after that the
  // first frame reached the window.
  const time::Clock* programClock = nullptr;
};

class SdlHost {
 public:
  // Opens the window; null with `error` set if SDL cannot make one.
  static std::unique_ptr<SdlHost> create(SdlHostOptions options, std::string& error);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  const time::Clock& clock() const { return clock_; }
  time::Scheduler& scheduler() { return scheduler_; }
  display::Tweener& tweener() { return tweener_; }
  display::Stage& stage() { return *stage_; }
  runtime::MainLoop& loop() { return *loop_; }
  http::HttpClient& http() { return http_; }
  runtime::TextureCache& textures() { return *textures_; }
  SdlRenderer& renderer() { return *renderer_; }
  sound::Audio& audio() { return *audio_; }
  SDL_Window* window() const { return window_; }

  // Runs until the window closes, SIGTERM arrives or quit() is called.
  void run();
  // One turn: waits at most `maxWaitMs` for work or input, handles it and
  // redraws if needed. Returns false once the loop has quit.
  bool turn(std::int64_t maxWaitMs);
  // Ends the loop through the same path as closing the window.
  void quit() { loop_->quit(); }

  // Puts `text` on the desktop's clipboard; false when SDL cannot.
  bool copyText(const std::string& text);

  // Whether the pointer currently shows the hand.
  bool handCursorShown() const { return handShown_; }

  // Window pixels to stage units for the window's current size.
  void windowToStage(double windowX, double windowY, double& stageX, double& stageY) const;

 private:
  SdlHost() = default;
  bool open(SdlHostOptions& options, std::string& error);
  void handle(const SDL_Event& event);
  void handleWindow(const SDL_WindowEvent& event);
  void updateCursor();
  static int fingerPointer(SDL_FingerID finger);

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
  SDL_Cursor* handCursor_ = nullptr;
  bool handShown_ = false;
  const time::Clock* programClock_ = nullptr;
  bool firstFrameLogged_ = false;

  time::SteadyClock clock_;
  time::Scheduler scheduler_{clock_};
  display::Tweener tweener_{clock_};
  std::unique_ptr<sound::Audio> audio_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<text::TextRasterizer> rasterizer_;
  std::unique_ptr<runtime::TextureCache> textures_;
  std::unique_ptr<display::Stage> stage_;
  std::unique_ptr<runtime::MainLoop> loop_;
  http::HttpClient http_;
  // A mouse move waiting to be delivered; moves are merged so a drag follows
  // the pointer once per turn, not once per motion event.
  std::optional<SDL_Point> pendingMove_;
};

}  // namespace pelverine::sdl
