#pragma once
// The game's readers of outside input, each behind one entry that takes the
// raw bytes of one input, runs the reader the game runs on them and reports
// whether it took them. The fuzzers and the regression test share these, so
// that a saved input replays through exactly what the fuzzer ran.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelverine::fuzz {

// What the readers made of one input: `accepted` when the reader took it
// whole, else the errors it reported (in the form a developer reads, with
// file and line where the reader knows them).
// `broken` names a promise of the reader that the input made it break (a
// framed body that reads otherwise than the bare one, a taken record that
// cannot be written back); the fuzzers stop on it like on a crash.
struct Verdict {
  bool accepted = false;
  std::vector<std::string> errors;
  std::string broken;
};

using Bytes = std::span<const std::uint8_t>;

// A record file and a record body: the header check and digest, the CBOR
// body, then the restore of a main record into the shell's fields.
Verdict readRecord(Bytes input);
// A cloud copy of the main record: the JSON, the soundness check and the
// restore it leads to.
Verdict readCloudRecord(Bytes input);
// A pack archive opened from bytes, every entry read.
Verdict readPack(Bytes input);
// One rule file's text, read as a level's rule table, profile and puzzle file.
Verdict readRuleText(Bytes input);
// One body, read as each answer of a server the game parses: the level
// server's two lists, the promotion documents, the server clock and the
// country lookup.
Verdict readServerAnswer(Bytes input);
// The file of the local referral database, under every kind of request.
// Apart from the answers because each request rewrites the file on disk.
Verdict readReferralDatabase(Bytes input);

}  // namespace pelverine::fuzz
