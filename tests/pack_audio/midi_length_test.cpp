#include "pack/audio/midi_length.h"

#include <gtest/gtest.h>

namespace pelverine::pack::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A format-0 file at 480 ticks per quarter with one track of `events`.
Bytes midiFile(const Bytes& events) {
  Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  const auto size = static_cast<std::uint32_t>(events.size());
  for (int shift = 24; shift >= 0; shift -= 8) {
    file.push_back(static_cast<std::uint8_t>((size >> shift) & 0xFFu));
  }
  file.insert(file.end(), events.begin(), events.end());
  return file;
}

TEST(MidiSeconds, FollowsTempoChangesAndIgnoresTrailingPadding) {
  const Bytes events{
      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 120 bpm
      0x00, 0x90, 60,   100,                           // note on
      0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // after a quarter (480): 60 bpm
      0x83, 0x60, 60,   0,           // running status note off after another quarter
      0x87, 0x40, 0xFF, 0x2F, 0x00,  // end of track 960 ticks later
  };
  const auto seconds = midiSeconds(midiFile(events));
  ASSERT_TRUE(seconds);
  EXPECT_DOUBLE_EQ(*seconds, 0.5 + 1.0);  // a quarter at 120 bpm, then one at 60 bpm
}

TEST(MidiSeconds, RejectsBrokenFiles) {
  const Bytes noteOn{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0};
  Bytes truncated = midiFile(noteOn);
  truncated.pop_back();
  Bytes badDivision = midiFile(noteOn);
  badDivision[12] = 0;
  badDivision[13] = 0;
  const Bytes cases[] = {
      {},          {'R', 'I', 'F', 'F', 0, 0, 0, 6}, truncated,
      badDivision, midiFile({0x00, 60, 100}),  // data byte with no status before it
  };
  for (const auto& bytes : cases) EXPECT_FALSE(midiSeconds(bytes)) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace pelverine::pack::audio
