#include "framework/hints/hint_button.h"

#include "framework/hints/hint_number.h"
#include "framework/rules/runner.h"

namespace pelverine::framework::hints {

using rules::Hint;

HintButton::HintButton(const rules::LevelRules& rules, rules::RuleHost& level, HintView& view,
                       HintPayment payment, time::Scheduler& scheduler, HintSettings settings)
    : rules_(rules),
      level_(level),
      view_(view),
      payment_(std::move(payment)),
      scheduler_(scheduler),
      settings_(settings) {}

HintButton::~HintButton() = default;

void HintButton::press() {
  if (busy()) return;
  view_.hideMarkers();
  const auto chosen = rules::RuleRunner(rules_, level_).chooseHint();
  if (!chosen) return;
  const Hint hint = chosen->hint;
  if (hint.marked) navigationMark_ = true;
  // Chosen is enough: a later hint goes back to this room even when this
  // one is not paid for.
  if (hint.kind == Hint::Kind::Scene) backFrame_ = hint.scene;
  // The change of view comes before the charge, so it stands even when the
  // hint is then not paid for.
  changeView(hint);
  const auto number = hintNumber(hint);
  const auto kind = hintKind(hint);
  if (!number || !kind) {
    view_.markLeave();
    return;
  }
  if (settings_.navHintFree && hint.kind == Hint::Kind::Nav && navigationMark_) {
    navigationMark_ = false;
    present(hint);
    return;
  }
  HintRequest request{settings_.level, *number, static_cast<int>(*kind),
                      shownHintKey(settings_.level, *number)};
  if (payment_.owns && payment_.owns(request.key)) {
    present(hint);
    return;
  }
  if (!payment_.charge) return;
  const int id = ++*request_;
  std::weak_ptr<int> current = request_;
  const std::string scene(level_.sceneLabel());
  payment_.charge(request, [this, current, id, hint, scene](bool success) {
    const auto alive = current.lock();
    if (!alive || *alive != id || !success || busy()) return;
    paid(hint, scene);
  });
}

void HintButton::changeView(const Hint& hint) {
  switch (hint.move) {
    case Hint::Move::None:
      return;
    case Hint::Move::Go:
      view_.restoreInspected();
      if (level_.sceneLabel() != hint.moveTo) view_.showScene(hint.moveTo);
      return;
    case Hint::Move::Close:
      view_.restoreInspected();
      view_.closeInspect();
      return;
    case Hint::Move::Back:
      view_.restoreInspected();
      if (backFrame_.empty()) {
        view_.closeInspect();
      } else if (level_.sceneLabel() != backFrame_) {
        view_.showScene(backFrame_);
      }
      return;
  }
}

void HintButton::paid(const Hint& hint, const std::string& scene) {
  view_.flyCoin();
  coinFlight_ = scheduler_.after(kCoinFlightMs, [this, hint, scene] {
    view_.landCoin();
    // A navigation marker belongs to the view it was bought in; once that
    // view is left it would point at nothing. The hint stays owned.
    if (hint.kind == Hint::Kind::Nav && level_.sceneLabel() != scene) return;
    present(hint);
  });
}

void HintButton::present(const Hint& hint) {
  switch (hint.kind) {
    case Hint::Kind::Scene:
      view_.restoreInspected();
      if (level_.sceneLabel() != hint.scene) view_.showScene(hint.scene);
      view_.markScene(hint.number);
      return;
    case Hint::Kind::Nav:
      navigationMark_ = false;
      view_.restoreInspected();
      view_.markNav(hint.number);
      return;
    case Hint::Kind::Card:
      view_.showCard(hint.number);
      return;
    case Hint::Kind::Item: {
      // The item may have gone while the coin flew; there is nothing to show.
      if (!level_.slotOf(hint.number)) return;
      // A rule's own path has no end mark; a row of the path table says.
      std::optional<int> path = hint.path;
      bool pathEnd = false;
      if (!path) {
        if (const rules::DragPath* row =
                rules::RuleRunner(rules_, level_).dragPathRow(hint.number)) {
          path = row->step;
          pathEnd = row->end;
        }
      }
      view_.markItem(hint.number, path, pathEnd);
      // The hand is always put back when its flight ends, however it ended.
      if (path) handFlight_ = scheduler_.after(kHandFlightMs, [this] { view_.handDone(); });
      return;
    }
    case Hint::Kind::Leave:
      view_.markLeave();
      return;
  }
}

}  // namespace pelverine::framework::hints
