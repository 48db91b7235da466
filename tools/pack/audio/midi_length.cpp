/*
 * Works out the playing time of a MIDI file from its bytes. midiSeconds checks the header, walks
 * the chunks and has scanTrack read each track through a Reader confined to that chunk. The tracks
 * share one map of tempo changes by tick, so time can be summed only after all of them are
 * scanned. Damaged input shows up as a cleared ok() flag or an early nullopt rather than a read
 * past the end.
 */
#include "pack/audio/midi_length.h"

#include <algorithm>
#include <map>

namespace pelverine::pack::audio {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)
constexpr std::uint8_t kMetaEvent = 0xFF;
constexpr std::uint8_t kTempoMeta = 0x51;
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEscape = 0xF7;

// A bounds-checked cursor over the file's bytes.
class Reader {
 public:
  // `end` is exclusive and must not exceed bytes.size(); the vector is held by reference and must
  // outlive the reader.
  Reader(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), pos_(begin), end_(end) {}
  bool done() const { return pos_ >= end_; }
  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  // Past the end this returns 0 and clears ok_ for good, so a caller can read several fields and
  // test ok() once.
  std::uint8_t byte() {
    if (pos_ >= end_) {
      ok_ = false;
      return 0;
    }
    return bytes_[pos_++];
  }
  std::uint8_t peek() const { return pos_ < end_ ? bytes_[pos_] : 0; }
  // Big-endian, at most 4 bytes: 01 E0 gives 480.
  std::uint32_t fixed(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | byte();
    return value;
  }
  // Seven bits per byte, high bit set on all but the last: 81 48 gives 1 * 128 + 72 = 200. A
  // fourth byte that still has the high bit set is an error.
  std::uint32_t variable() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = byte();
      value = (value << 7) | (b & 0x7Fu);
      if ((b & 0x80u) == 0) return value;
    }
    ok_ = false;
    return value;
  }
  void skip(std::size_t count) {
    // Compares with what is left instead of adding to pos_, so a huge count cannot wrap around.
    if (end_ - pos_ < count) {
      ok_ = false;
      pos_ = end_;
    } else {
      pos_ += count;
    }
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_;
  std::size_t end_;
  bool ok_ = true;
};

// Data bytes that follow a channel message's status byte.
int dataBytes(std::uint8_t status) {
  // The low four bits hold the channel, so they are masked off: 0xC3 is a program change with one
  // data byte.
  const std::uint8_t kind = status & 0xF0u;
  return (kind == 0xC0u || kind == 0xD0u) ? 1 : 2;
}

// Walks one track, noting tempo changes by tick; returns the tick of its last
// note event (the musical end: writers may pad a track with a trailing delay).
std::optional<std::uint64_t> scanTrack(Reader& r, std::map<std::uint64_t, std::uint32_t>& tempos) {
  std::uint64_t tick = 0;
  std::uint64_t lastNote = 0;
  std::uint8_t running = 0;
  while (!r.done() && r.ok()) {
    tick += r.variable();
    std::uint8_t status = r.peek();
    if (status & 0x80u) {
      r.byte();
    } else if (running != 0) {
      status = running;  // running status: the data byte is still unread
    } else {
      return std::nullopt;
    }
    if (status == kMetaEvent) {
      const std::uint8_t type = r.byte();
      const std::uint32_t length = r.variable();
      if (type == kTempoMeta && length == 3) {
        // A later change at the same tick, from this track or another, replaces the earlier one.
        tempos[tick] = r.fixed(3);
      } else {
        r.skip(length);
      }
    } else if (status == kSysEx || status == kSysExEscape) {
      r.skip(r.variable());
    } else {
      running = status;
      const std::uint8_t kind = status & 0xF0u;
      // Note-offs count as well as note-ons, so the end includes the full length of the last held
      // note.
      if (kind == 0x80u || kind == 0x90u) lastNote = tick;
      r.skip(static_cast<std::size_t>(dataBytes(status)));
    }
  }
  if (!r.ok()) return std::nullopt;
  return lastNote;
}

}  // namespace

std::optional<double> midiSeconds(const std::vector<std::uint8_t>& midi) {
  Reader head(midi, 0, midi.size());
  if (head.fixed(4) != 0x4D546864u || head.fixed(4) != 6) return std::nullopt;  // "MThd"
  head.fixed(2);                                                                // format
  const std::uint32_t tracks = head.fixed(2);
  const std::uint32_t division = head.fixed(2);
  // A set top bit means SMPTE frame timing, which has no ticks per quarter note to divide by.
  if (!head.ok() || division == 0 || (division & 0x8000u) != 0) return std::nullopt;

  std::map<std::uint64_t, std::uint32_t> tempos;
  std::uint64_t lastTick = 0;
  std::size_t pos = head.pos();
  for (std::uint32_t t = 0; t < tracks; ++t) {
    Reader chunk(midi, pos, midi.size());
    const std::uint32_t id = chunk.fixed(4);
    const std::uint32_t length = chunk.fixed(4);
    if (!chunk.ok() || midi.size() - chunk.pos() < length) return std::nullopt;
    const std::size_t begin = chunk.pos();
    // Moved on before the id test, so an unknown chunk is stepped over.
    pos = begin + length;
    if (id != 0x4D54726Bu) continue;  // not "MTrk": skip unknown chunks
    Reader track(midi, begin, pos);
    const auto end = scanTrack(track, tempos);
    if (!end) return std::nullopt;
    lastTick = std::max(lastTick, *end);
  }

  // Sum the time spent in each tempo up to the last tick.
  double seconds = 0;
  std::uint64_t at = 0;
  std::uint32_t tempo = kDefaultTempo;
  // The map yields ticks in ascending order. With division 480, a change to 250000 at tick 480 and
  // the last note at 960, this gives 0.5 s here plus 0.25 s after the loop.
  for (const auto& [tick, next] : tempos) {
    if (tick >= lastTick) break;
    seconds += static_cast<double>(tick - at) * tempo / 1e6 / division;
    at = tick;
    tempo = next;
  }
  seconds += static_cast<double>(lastTick - at) * tempo / 1e6 / division;
  return seconds;
}

}  // namespace pelverine::pack::audio
