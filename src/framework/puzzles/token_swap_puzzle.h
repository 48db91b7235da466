#pragma once
// A board of cells on which the player slides tokens, one at a time, into an
// empty joined cell until the target cells show their target tokens. A press
// selects a token and a second press on an empty neighbour moves it; the
// board never locks the level's input, only its shield keeps presses off the
// cells during a move and the success wait. In the swap form every cell
// holds a token and a second press on a neighbour swaps the two.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/puzzles/kind_definition.h"
#include "framework/puzzles/puzzle.h"
#include "framework/puzzles/token_board.h"

namespace pelverine::framework::puzzles {

struct TokenSwapParams {
  Frame frame;
  int tokens = 0;     // looks 1 to T of a cell
  int emptyLook = 0;  // the cell step that shows no token
  TokenBoard board{0, {}, {}};
  Layout start;
  bool swaps = false;  // the swap form: a full board whose neighbours swap

  // After the winning move: the shield shows, then the flag and the opening.
  static constexpr Milliseconds kShieldDelay{300};
  static constexpr Milliseconds kOpeningDelay{800};

  static std::optional<TokenSwapParams> fromYaml(YamlFields& fields);
};

class TokenSwapPuzzle : public Puzzle {
 public:
  explicit TokenSwapPuzzle(const TokenSwapParams& params);

  const Layout& layout() const { return layout_; }
  // The step cell `cell` shows: its token, or the empty look.
  int look(int cell) const;
  std::optional<int> selected() const { return selected_; }
  // The move being animated; presses reach no cell until it finishes. A
  // swap moves the token of `to` to `from` as well.
  std::optional<TokenMove> moving() const { return moving_; }
  bool swaps() const { return params_.swaps; }
  // The animated move arrived: the board takes presses again and is tested
  // against its target.
  Response finishMove();

 protected:
  void layOut() override;
  Response play(const PointerInput& pointer, const Data& data) override;

 private:
  TokenSwapParams params_;
  Layout layout_;
  std::optional<int> selected_;
  std::optional<TokenMove> moving_;
};

class TokenSwapDefinition
    : public KindDefinition<TokenSwapDefinition, TokenSwapParams, TokenSwapPuzzle> {
 public:
  using KindDefinition::KindDefinition;

  std::string_view kind() const override { return "TokenSwapPuzzle"; }
  std::vector<int> solution() const override { return params_.board.target(); }
  // Two presses per move: along the shortest way from the start layout, or
  // for the swap form one token after another carried to its cell.
  std::vector<PointerInput> solvingInputs() const override;
};

}  // namespace pelverine::framework::puzzles
