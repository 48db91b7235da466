#pragma once
// A node that steps through the numbered steps of a symbol definition.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip_def.h"
#include "platform/display/node.h"

namespace pelverine::display {

namespace detail {
struct LibraryState;
}

class Clip;
using StepScript = std::function<void(Clip&)>;

// Shows one step of its ClipDef at a time: children whose span holds the step
// exist and carry that step's key values. Children added by code are left
// alone. Showing a step runs its script after the children are in place, and
// a jump runs only the target step's script. A playing clip is advanced one
// step per stage tick and loops from the last step to step 1; inside a
// segment it loops back to the segment's first step or stops at its last.
//
// A fresh clip shows nothing (currentStep() == 0) until its first go-to;
// ClipLibrary::create and children built from definitions start it at once.
class Clip : public Node {
 public:
  Clip(std::shared_ptr<const detail::LibraryState> library, std::shared_ptr<const ClipDef> def);
  ~Clip() override;

  const ClipDef& def() const { return *def_; }
  int currentStep() const { return current_; }
  std::string currentLabel() const;
  int totalSteps() const { return def_->steps; }
  bool isPlaying() const { return playing_; }

  // The opening of a fresh clip: its autoplay segment playing from that
  // segment's first step; else step 1, stopped if the clip has segments and
  // playing if it has none.
  void start();

  // A clip of one step never plays.
  void play();
  void stop();
  // Out-of-range steps are clamped; an unknown label logs and returns false.
  bool gotoAndStop(int step);
  bool gotoAndStop(std::string_view label);
  bool gotoAndPlay(int step);
  bool gotoAndPlay(std::string_view label);
  // One script per step; a later call replaces it; an empty function removes it.
  void setStepScript(int step, StepScript script);
  bool setStepScript(std::string_view label, StepScript script);
  bool hasStepScript(int step) const;
  // The step's script, empty when it has none.
  StepScript stepScript(int step) const;
  // The step a label names, if the clip has it.
  std::optional<int> stepOfLabel(std::string_view label) const { return def_->stepOf(label); }

  // The stage's tick: the next step, looping to 1 after the last; at the last
  // step of a segment, back to its first step (loop) or a stop.
  void advance();

 private:
  void show(int step);
  void buildChildren(int previous, int step, std::uint64_t serial);
  void createChild(std::size_t index, int step);
  void retire(Node& child);
  std::unique_ptr<Node> makeNode(const ChildDef& child) const;
  static void applyKeys(Node& node, const ChildDef& child, int step);
  std::size_t insertIndexFor(std::size_t defIndex) const;
  std::optional<int> resolve(std::string_view label) const;

  std::shared_ptr<const detail::LibraryState> library_;
  std::shared_ptr<const ClipDef> def_;
  int current_ = 0;
  bool playing_ = false;
  std::uint64_t showSerial_ = 0;  // changes on every show; nested go-tos end outer ones
  int showDepth_ = 0;
  std::vector<std::unique_ptr<Node>> retired_;  // children removed off-stage during a show
  std::vector<NodeRef> instances_;              // by child definition index
  std::vector<StepScript> scripts_;             // by step; index 0 unused
};

}  // namespace pelverine::display
