#pragma once
// Pointer events as seen by handlers attached to nodes.

#include <functional>

namespace pelverine::display {

class Node;

enum class EventType {
  Press,           // pointer went down on the target
  Release,         // pointer went up over the target
  Click,           // pointer went down and up on the same target
  Over,            // the pointer moved onto the target
  Out,             // the pointer moved off the target
  ReleaseOutside,  // pointer went down on the target and up somewhere else
  Leave,           // the pointer left the stage (sent to the stage)
};
inline constexpr int kEventTypeCount = 7;

// One event travelling from its target up to the stage. `target` may already
// have been destroyed by an earlier handler: compare it, do not use it then.
class Event {
 public:
  Event(EventType type, Node* target, double stageX, double stageY)
      : type_(type), target_(target), stageX_(stageX), stageY_(stageY) {}

  EventType type() const { return type_; }
  Node* target() const { return target_; }
  Node* currentTarget() const { return currentTarget_; }
  double stageX() const { return stageX_; }
  double stageY() const { return stageY_; }

  // Handlers of the current node still run; nodes further up do not.
  void stopPropagation() { stopped_ = true; }
  bool propagationStopped() const { return stopped_; }

  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  EventType type_;
  Node* target_;
  Node* currentTarget_ = nullptr;
  double stageX_;
  double stageY_;
  bool stopped_ = false;
};

using Handler = std::function<void(Event&)>;

}  // namespace pelverine::display
