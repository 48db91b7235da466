#pragma once
// What every puzzle kind's loading shares, written once: reading its
// parameters around the frame, and a definition that holds them and makes a
// fresh puzzle of them for every showing. A kind writes only its own fields,
// its rules and its solution.

#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "framework/puzzles/puzzle.h"
#include "framework/puzzles/yaml_fields.h"

namespace pelverine::framework::puzzles {

// The reading of one kind's parameters. Made first, it refuses the fields
// that neither the frame nor the kind knows and reads the frame; the kind
// then reads its own fields into `params`, and `result` gives them only when
// nothing the reading saw was at fault, so a puzzle is only made of sound
// parameters.
template <class Params>
class ParamsReader {
 public:
  ParamsReader(YamlFields& fields, std::initializer_list<std::string_view> ownFields)
      : fields_(fields), faultsBefore_(fields.errors().size()) {
    std::set<std::string, std::less<>> known = frameFields();
    for (const std::string_view field : ownFields) known.emplace(field);
    fields_.rejectUnknown(known);
    if (std::optional<Frame> frame = Frame::fromYaml(fields_)) params.frame = *frame;
  }

  // A field read so far was at fault.
  bool faulted() const { return fields_.errors().size() != faultsBefore_; }
  std::optional<Params> result() {
    if (faulted()) return std::nullopt;
    return std::move(params);
  }

  Params params;

 private:
  YamlFields& fields_;
  std::size_t faultsBefore_;
};

// The definition of a kind whose rules class `Kind` is built from `Params`
// (which holds the `frame` and reads itself with `Params::fromYaml`). `Self`
// is the kind's own definition, which adds its name and solution.
template <class Self, class Params, class Kind>
class KindDefinition : public PuzzleDefinition {
 public:
  explicit KindDefinition(Params params) : params_(std::move(params)) {}

  // The registry's loader of the kind: nothing when its parameters are at fault.
  static std::unique_ptr<PuzzleDefinition> fromYaml(YamlFields& fields) {
    std::optional<Params> params = Params::fromYaml(fields);
    if (!params) return nullptr;
    return std::make_unique<Self>(std::move(*params));
  }

  const Frame& frame() const override { return params_.frame; }
  const Params& params() const { return params_; }

 protected:
  std::unique_ptr<Puzzle> make() const override { return std::make_unique<Kind>(params_); }

  Params params_;
};

}  // namespace pelverine::framework::puzzles
