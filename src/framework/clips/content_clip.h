#pragma once
// The common ground of every content clip kind: the clip, the level, and the
// helpers that keep a clip's look derived from the state store.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/clips/content_host.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"

namespace pelverine::framework::clips {

// The behaviour of one clip instance. It lives exactly as long as its clip
// (an invisible node inside the clip owns it), and every script, handler and
// timer it installs checks that it is still alive, so none can outlive it.
// A hold on the input lock taken by the clip is released when the clip dies.
class ContentClip {
 public:
  ContentClip(display::Clip& clip, ContentHost& host);
  virtual ~ContentClip();
  ContentClip(const ContentClip&) = delete;
  ContentClip& operator=(const ContentClip&) = delete;

  // Installs the step scripts; called once, before the clip shows step 1.
  virtual void attach() = 0;

  // Binds the behaviour to the node that owns it (see ClipKindRegistry).
  void setOwner(const display::Node& owner) { owner_ = owner.ref(); }

 protected:
  display::Clip& clip() { return clip_; }
  ContentHost& host() { return host_; }
  bool flag(std::string_view name) const;
  void setFlag(std::string_view name);

  // Runs `action` whenever the clip shows `step`, after the actions added
  // before it; once an action moves the clip to another step, the rest wait.
  void onStep(int step, std::function<void()> action);
  // Gives `element` the hand cursor and a press handler under this clip's key;
  // attaching again keeps the first handler.
  void onPress(display::Node& element, std::function<void()> action);
  void offPress(display::Node& element);
  // An element anywhere inside the clip, by instance name.
  display::Node* element(std::string_view name) const;
  display::Clip* clipElement(std::string_view name) const;
  // Turns taps on a room button inside the clip on or off: a way on that is
  // drawn inside a gate or a door opens with the clip's last step.
  void setRoomButtonOpen(const std::optional<std::string>& name, bool open) const;
  // Rests each socket clip at step 1 until its drop plays it and stops it at
  // its end; a socket whose flag is set shows its end (one still playing its
  // drop is left to finish when `letDropsFinish`). True when every flag is set.
  struct SocketFlag {
    std::string_view element;
    std::string_view flag;
  };
  bool restSockets(const std::vector<SocketFlag>& sockets, bool letDropsFinish);
  // A clip of the same scene, found from the nearest ancestor that holds it.
  display::Clip* sceneClip(std::string_view name) const;

  // Locks input until unlockInput() or the clip's end; taken once however often called.
  void lockInput();
  void unlockInput();
  // The closing duties of a final step: stop, release the lock, and hide the
  // collectable, and every other collectable of the clip, when taken.
  void finish(std::optional<int> collectable);
  // Whether collectable N, inside the clip or beside it in its scene, takes
  // taps: a clip keeps what it hides out of reach until it shows it, wherever
  // its art leaves it drawn.
  void reachable(std::optional<int> collectable, bool reachable);
  // Hides `name` once `flagName` is set.
  void hideWhen(std::string_view name, std::string_view flagName);
  void hideTakenObjects();

  // Wraps `action` so that it does nothing once this behaviour is gone.
  std::function<void()> guarded(std::function<void()> action) const;

 private:
  display::Clip& clip_;
  ContentHost& host_;
  display::NodeRef owner_;
  std::optional<InputLock::Hold> hold_;
  std::string pressKey_;
  std::map<int, std::vector<std::function<void()>>> actions_;  // by step
};

// Searches `root`'s subtree (not `root` itself) breadth first for a node named `name`.
display::Node* findElement(const display::Node& root, std::string_view name);

}  // namespace pelverine::framework::clips
