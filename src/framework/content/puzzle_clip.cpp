// The puzzle clip kind.
#include "framework/content/puzzle_clip.h"

#include <fmt/format.h>

#include "framework/content/puzzle_look.h"
#include "framework/puzzles/token_swap_puzzle.h"

namespace pelverine::framework::content {

namespace {

constexpr const char* kEventKey = "puzzle";

// The puzzle named by the clip's params, and the clip step of its step 1.
struct Binding {
  const puzzles::PuzzleDefinition* definition = nullptr;
  int firstStep = 1;
};

// The definition of element `name` inside `clip` (nested symbols searched
// through `context`); null when it is not a clip or is not found.
const display::ClipDef* elementArt(const display::ClipDef& clip, std::string_view name,
                                   const clips::ParamContext& context, int depth) {
  constexpr int kMaxDepth = 8;
  if (depth > kMaxDepth) return nullptr;
  for (const display::ChildDef& child : clip.children) {
    if (child.content != display::ChildDef::Content::Symbol) continue;
    const display::ClipDef* nested = context.symbol(child.symbol);
    if (nested == nullptr) continue;
    if (child.name == name) return nested;
    if (const display::ClipDef* found = elementArt(*nested, name, context, depth + 1)) return found;
  }
  return nullptr;
}

// With the pack's symbols at hand (the pack checker), each look element's art
// must hold every step the puzzle may show on it.
void requireArtSteps(const clips::ParamReader& params,
                     const puzzles::PuzzleDefinition& definition) {
  if (!params.context().symbol) return;
  for (const ElementStep& highest : highestElementSteps(definition)) {
    const display::ClipDef* art = elementArt(params.clip(), highest.element, params.context(), 0);
    const int steps = art != nullptr ? art->steps : 1;
    if (steps < highest.step) {
      params.fail("puzzle", fmt::format("{} shows steps up to {}, but its art has {}",
                                        highest.element, highest.step, steps));
    }
  }
}

Binding bind(const clips::ParamReader& params, const puzzles::PuzzlesBySymbol& puzzles) {
  params.allowOnly({"puzzle"});
  const std::string name = puzzleName(params.clip().name, params.optionalText("puzzle"));
  const auto found = puzzles.find(name);
  if (found == puzzles.end()) {
    params.fail("puzzle", fmt::format("no puzzle '{}' in the level's puzzle table", name));
  }
  Binding binding{found->second.get(), firstPuzzleStep(params.clip(), name)};
  const puzzles::Frame& frame = binding.definition->frame();
  const int lastStep = binding.firstStep + frame.steps - 1;
  if (lastStep > params.clip().steps) {
    params.fail("puzzle", fmt::format("puzzle '{}' has {} steps from clip step {}, but the clip "
                                      "has {}",
                                      name, frame.steps, binding.firstStep, params.clip().steps));
  }
  for (const std::string& element : lookElements(*binding.definition)) {
    params.requireElement(element, "puzzle");
  }
  requireArtSteps(params, *binding.definition);
  for (const std::string& flag : binding.definition->reads()) params.requireFlag(flag, "puzzle");
  for (const std::string& flag : binding.definition->writes()) params.requireFlag(flag, "puzzle");
  return binding;
}

}  // namespace

std::string puzzleName(std::string_view symbol, const std::optional<std::string>& param) {
  if (param) return *param;
  const std::size_t slash = symbol.rfind('/');
  return std::string(slash == std::string_view::npos ? symbol : symbol.substr(slash + 1));
}

int firstPuzzleStep(const display::ClipDef& clip, std::string_view puzzle) {
  return clip.stepOf(puzzle).value_or(1);
}

std::optional<std::string> puzzleOfChild(const display::ChildDef& child) {
  if (child.kind != kPuzzleClipKind || child.content != display::ChildDef::Content::Symbol) {
    return std::nullopt;
  }
  const auto named = child.params.find("puzzle");
  const bool given = child.params.is_object() && named != child.params.end() && named->is_string();
  return puzzleName(child.symbol, given ? std::optional(named->get<std::string>()) : std::nullopt);
}

clips::ClipKind puzzleClipKind(const puzzles::PuzzlesBySymbol& puzzles) {
  return clips::ClipKind{
      [&puzzles](const clips::ParamReader& params) { (void)bind(params, puzzles); },
      [&puzzles](display::Clip& clip, const clips::ParamReader& params,
                 clips::ContentHost& host) -> std::unique_ptr<clips::ContentClip> {
        const Binding binding = bind(params, puzzles);
        return std::make_unique<PuzzleClip>(clip, *binding.definition, binding.firstStep, host);
      }};
}

PuzzleClip::PuzzleClip(display::Clip& clip, const puzzles::PuzzleDefinition& definition,
                       int firstStep, clips::ContentHost& host)
    : ContentClip(clip, host), definition_(definition), firstStep_(firstStep) {}

PuzzleClip::~PuzzleClip() {
  // A solved flag still waiting when the scene is left is written now, so
  // leaving never undoes a solution. The store belongs to the level.
  if (!pendingFlag_.empty() && flagTimer_.pending()) {
    host().data().setFlag(pendingFlag_);
    host().puzzleSolved(pendingFlag_);
  }
}

void PuzzleClip::attach() {
  puzzle_ = definition_.create(host().data());
  const puzzles::Frame& frame = puzzle_->frame();
  // The clip's children exist once it shows its first step.
  onStep(1, [this] {
    restSockets();
    show();
  });
  if (clipStep(1) != 1) onStep(clipStep(1), [this] { show(); });
  if (frame.hasWaitingStep()) onStep(clipStep(frame.puzzleStep()), [this] { atPuzzleStep(); });
  // The opening's keys may set the dials back; each of its steps shows them again.
  for (int step = frame.openingStep(); step < frame.finalStep(); ++step) {
    onStep(clipStep(step), [this] { showElements(); });
  }
  onStep(clipStep(frame.finalStep()), [this] { atFinal(); });

  for (const std::string& name : lookElements(definition_)) {
    if (display::Node* node = element(name); node != nullptr && name.starts_with('s')) {
      node->setHandCursor(true);
    }
  }
  if (display::Node* cover = element(puzzles::kCoverElement)) cover->setHandCursor(true);
  clip().on(display::EventType::Press, kEventKey, [this](display::Event& event) {
    guarded([this, &event] { pointer(event, puzzles::PointerPhase::kDown); })();
  });
  clip().on(display::EventType::Click, kEventKey, [this](display::Event& event) {
    guarded([this, &event] { pointer(event, puzzles::PointerPhase::kTap); })();
  });
}

void PuzzleClip::show() {
  if (puzzle_->phase() == puzzles::Phase::kOpening) return;
  // What the puzzle reveals takes no tap before it is solved, whatever the art
  // lays over it: a tap through a closed lid takes nothing.
  for (const int object : puzzle_->frame().reveals) {
    reachable(object, puzzle_->phase() == puzzles::Phase::kSolved);
  }
  const int target = clipStep(puzzle_->step());
  if (clip().currentStep() != target) {
    clip().gotoAndStop(target);  // runs this step's scripts, which show the elements
    return;
  }
  clip().stop();
  showElements();
}

void PuzzleClip::showElements() {
  for (const ElementStep& look : elementSteps(definition_, *puzzle_)) {
    display::Clip* shown = clipElement(look.element);
    if (shown != nullptr && (shown->currentStep() != look.step || shown->isPlaying())) {
      shown->gotoAndStop(look.step);
    }
  }
  // The selection glows until the next press ends it, whatever that press does.
  for (const ElementGlow& glow : elementGlows(*puzzle_)) {
    if (display::Node* shown = element(glow.element)) {
      shown->setGlow(glow.lit ? std::optional(selectionGlow()) : std::nullopt);
    }
  }
  showSockets();
}

void PuzzleClip::restSockets() {
  const std::vector<std::string>& flags = puzzle_->frame().sockets;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    display::Clip* socket = clipElement(socketElement(static_cast<int>(i) + 1));
    // A socket without a kind of its own rests at step 1 until its drop plays
    // it, and stops at its end.
    if (socket == nullptr || socket->hasStepScript(1)) continue;
    socket->setStepScript(1, [](display::Clip& shown) { shown.stop(); });
    socket->setStepScript(socket->totalSteps(), [](display::Clip& shown) { shown.stop(); });
    if (socket->currentStep() == 1) socket->stop();
  }
}

void PuzzleClip::showSockets() {
  const std::vector<std::string>& flags = puzzle_->frame().sockets;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    display::Clip* socket = clipElement(socketElement(static_cast<int>(i) + 1));
    // A filled socket shows its end, unless its drop is playing it there.
    if (socket == nullptr || !flag(flags[i]) || socket->isPlaying()) continue;
    if (socket->currentStep() != socket->totalSteps()) socket->gotoAndStop(socket->totalSteps());
  }
}

void PuzzleClip::pointer(display::Event& event, puzzles::PointerPhase phase) {
  // The element is the clip's child that holds the pressed picture.
  display::Node* node = event.target();
  while (node != nullptr && node->parent() != &clip()) node = node->parent();
  if (node == nullptr) return;
  puzzles::PointerInput input{phase, node->name(), event.stageX(), event.stageY()};
  const puzzles::Response response = puzzle_->input(input, host().data());
  if (!response.reached) return;
  // The puzzle took the input: the level's router must not act on it too.
  event.stopPropagation();
  respond(response);
}

void PuzzleClip::respond(const puzzles::Response& response) {
  if (response.hideHintMarkers) host().hideHintMarkers();
  if (!response.sound.empty()) host().playSound(response.sound);
  for (const std::string& name : response.setFlags) setFlag(name);
  if (response.resetAfter) {
    if (response.lockUntilReset) lockInput();
    const bool locked = response.lockUntilReset;
    resetTimer_ = host().scheduler().after(response.resetAfter->count(), guarded([this, locked] {
                                             puzzle_->resetLook();
                                             show();
                                             if (locked) unlockInput();
                                           }));
  }
  if (response.success) {
    succeed(*response.success);
  } else {
    show();
    slideMovedToken();
  }
}

void PuzzleClip::slideMovedToken() {
  const auto* tokens = dynamic_cast<const puzzles::TokenSwapPuzzle*>(puzzle_.get());
  if (tokens == nullptr || !slides_.empty()) return;
  const std::optional<puzzles::TokenMove> move = tokens->moving();
  if (!move) return;
  display::Node* to = element(tokenCellElement(move->to));
  display::Node* from = element(tokenCellElement(move->from));
  if (to == nullptr || from == nullptr) {
    tokenArrived();  // nothing to show moving: the move lands at once
    return;
  }
  // A swap moves both tokens, each from the other's place; both start before
  // either can arrive, so each starts from the other's home.
  std::vector<std::pair<display::Node*, const display::Node*>> moves{{to, from}};
  if (tokens->swaps()) moves.emplace_back(from, to);
  slidesPending_ = static_cast<int>(moves.size());
  std::vector<std::pair<double, double>> homes;
  homes.reserve(moves.size());
  for (const auto& [cell, start] : moves) homes.emplace_back(start->x(), start->y());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    display::Node& cell = *moves[i].first;
    slides_.push_back(std::make_unique<TokenSlide>(cell, homes[i].first, homes[i].second,
                                                   host().tweener(), guarded([this] {
                                                     if (--slidesPending_ == 0) tokenArrived();
                                                   })));
  }
}

void PuzzleClip::tokenArrived() {
  slides_.clear();
  auto* tokens = dynamic_cast<puzzles::TokenSwapPuzzle*>(puzzle_.get());
  if (tokens != nullptr) respond(tokens->finishMove());
}

void PuzzleClip::succeed(const puzzles::Success& success) {
  success_ = success;
  showElements();
  for (const int icon : success.removeItems) host().removeItem(icon);
  if (success.flagDelay.count() == 0) {
    setFlag(success.solvedFlag);
    host().puzzleSolved(success.solvedFlag);
  } else {
    pendingFlag_ = success.solvedFlag;
    flagTimer_ = host().scheduler().after(success.flagDelay.count(), guarded([this] {
                                            setFlag(pendingFlag_);
                                            host().puzzleSolved(pendingFlag_);
                                            pendingFlag_.clear();
                                          }));
  }
  if (success.lockInput) lockInput();
  if (success.openingDelay.count() == 0) {
    startOpening();
  } else {
    openingTimer_ =
        host().scheduler().after(success.openingDelay.count(), guarded([this] { startOpening(); }));
  }
}

void PuzzleClip::startOpening() {
  const int from = clipStep(success_->openingStep);
  if (success_->openingStep >= puzzle_->frame().finalStep()) {
    clip().gotoAndStop(from);
  } else {
    clip().gotoAndPlay(from);
  }
}

void PuzzleClip::atPuzzleStep() {
  // A drop that fills the last socket shows the puzzle step from outside.
  if (puzzle_->phase() == puzzles::Phase::kWaiting && puzzle_->begin(host().data())) {
    clip().stop();
  }
  showElements();
}

void PuzzleClip::atFinal() {
  puzzle_->finishOpening();
  finish(std::nullopt);
  for (const int object : puzzle_->frame().reveals) {
    hideWhen(clips::objectName(object), clips::takenFlag(object));
    reachable(object, true);
  }
  showElements();
}

}  // namespace pelverine::framework::content
