// Sound registration and channel handles, on SDL's dummy device and silently.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/sound_stream.h"
#include "platform/sound/silent_audio.h"

namespace pelverine::sound {
namespace {

// A mono 16-bit WAV of `ms` milliseconds of a square wave.
std::vector<std::uint8_t> makeWav(int ms) {
  constexpr std::uint32_t kRate = 22050;
  // Multiplying before dividing keeps the precision: 10 ms gives 220500 / 1000 = 220 samples.
  const std::uint32_t samples = kRate * static_cast<std::uint32_t>(ms) / 1000;
  const std::uint32_t dataBytes = samples * 2;
  std::vector<std::uint8_t> wav;
  // Writes exactly four characters and no terminating zero, so a shorter tag needs its trailing
  // space, as in "fmt ".
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(s[i]));
  };
  // Least significant byte first, as WAV requires, whatever the byte order of the host.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  // The size counts everything after itself: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
  // data chunk's header, then the samples.
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, then bytes per frame, then bits per sample; all three follow from one
  // channel of two-byte samples.
  u32(kRate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(dataBytes);
  // The level flips every 50 samples. 0xe0c0 is -8000 as a signed 16-bit value, so the wave is
  // symmetric about zero.
  for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 != 0 ? 8000 : 0xe0c0);
  return wav;
}

// An OGG Vorbis file of `ms` milliseconds of a mono tone at `rate`.
std::vector<std::uint8_t> makeOgg(int ms, int rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  EXPECT_EQ(vorbis_encode_init_vbr(&info, 1, rate, 0.1f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::vector<std::uint8_t> out;
  ogg_page page;
  auto writePage = [&] {
    // The page only points into memory owned by the stream, so its bytes are copied before the
    // next page is asked for.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
  // A Vorbis stream must open with these three packets in this order. The flush after them ends
  // their page, so that audio starts on a new one.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codePacket);
  while (ogg_stream_flush(&stream, &page) != 0) writePage();
  const int frames = rate * ms / 1000;
  constexpr int kPiece = 1024;
  // Moves all finished blocks on: each is analysed, passes through the bitrate management, comes
  // out as packets, and is written once a page is full. It has to run after each write to the
  // encoder.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage();
      }
    }
  };
  for (int done = 0; done < frames; done += kPiece) {
    // The last piece is shorter: 22050 frames make 21 pieces of 1024 and one of 546.
    const int count = std::min(kPiece, frames - done);
    float** buffer = vorbis_analysis_buffer(&dsp, count);
    for (int i = 0; i < count; ++i) {
      // The phase counts from the start of the sound, so the tone runs on without a jump between
      // pieces.
      buffer[0][i] = 0.3f * static_cast<float>(std::sin((done + i) * 0.05));
    }
    vorbis_analysis_wrote(&dsp, count);
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
  // The end mark releases the last blocks, and the flush after this writes the page that never
  // filled up.
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writePage();
  // Cleared in the reverse order of their setup, since the block depends on the encoder state and
  // that on the info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// Reads a stream to its end in device-sized buffers; the frames it gave.
double framesUntilFinished(SoundStream& stream, const SoundStream::Device& device) {
  constexpr int kBufferBytes = 4096;
  std::vector<Uint8> buffer(kBufferBytes);
  long bytes = 0;
  // The cap turns a stream that never finishes into a failed check instead of a hang.
  for (int reads = 0; reads < 10000 && !stream.finished(); ++reads) {
    stream.fill(buffer.data(), kBufferBytes);
    // Counts whole buffers, silence at the end included, so the result is a multiple of 1024
    // frames for two channels.
    bytes += kBufferBytes;
  }
  EXPECT_TRUE(stream.finished());
  // Whole frames of two-byte samples.
  const long frames = bytes / (2L * device.channels);
  return static_cast<double>(frames);
}

// A long sound is decoded as it plays: once, with loops, from an offset, at
// the device's rate; damaged bytes give no stream.
TEST(SoundStream, DecodesAsItPlaysWithLoopsAndOffsets) {
  // Starts no subsystem, so this test needs no audio device.
  ASSERT_EQ(SDL_Init(0), 0);
  // The sound is mono at 22050 Hz and the device stereo at 48000 Hz, so rate and channels must
  // both be converted; the lengths below are in device frames.
  const SoundStream::Device device{48000, AUDIO_S16SYS, 2};
  auto ogg = std::make_shared<const std::vector<std::uint8_t>>(makeOgg(1000, 22050));
  constexpr double kOneSecond = 48000;
  constexpr double kBuffer = 1024;  // frames of one fill: the last one is padded with silence
  auto once = SoundStream::open(ogg, device, kPlayOnce, 0);
  ASSERT_TRUE(once);
  EXPECT_NEAR(framesUntilFinished(*once, device), kOneSecond, kBuffer + 100);
  // The count is of repeats, so 1 plays the sound twice.
  auto twice = SoundStream::open(ogg, device, 1, 0);
  EXPECT_NEAR(framesUntilFinished(*twice, device), 2 * kOneSecond, kBuffer + 100);
  // Starting at 750 of 1000 ms leaves 250 ms, or 12000 frames.
  auto tail = SoundStream::open(ogg, device, kPlayOnce, 750);
  EXPECT_NEAR(framesUntilFinished(*tail, device), kOneSecond / 4, kBuffer + 100);

  auto forever = SoundStream::open(ogg, device, -1, 0);
  std::vector<Uint8> buffer(4096);
  for (int i = 0; i < 200; ++i) forever->fill(buffer.data(), 4096);  // 4.3 s
  EXPECT_FALSE(forever->finished());

  std::vector<std::uint8_t> damaged(*ogg);
  // Sixty bytes cannot hold the three Vorbis headers, so open has nothing to decode with and
  // returns null.
  damaged.resize(60);
  EXPECT_FALSE(
      SoundStream::open(std::make_shared<const std::vector<std::uint8_t>>(damaged), device, -1, 0));
}

TEST(MixerAudio, PlaysStopsAndIgnoresStaleChannels) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<MixerAudio> audio = MixerAudio::open();
  if (!audio) GTEST_SKIP() << "SDL has no dummy audio driver here";

  // It begins with the Ogg page mark, so the first bytes alone must not be enough to accept a
  // sound.
  const std::vector<std::uint8_t> garbage{'O', 'g', 'g', 'S', 1, 2, 3};
  EXPECT_FALSE(audio->registerSound("broken", garbage));
  EXPECT_FALSE(audio->registerSound("text", std::vector<std::uint8_t>{'h', 'i'}));
  EXPECT_FALSE(audio->hasSound("broken"));
  EXPECT_EQ(audio->play("broken", 1, kPlayOnce, 0), kNoChannel);

  // Two seconds outlast the checks below, so the sound played once still counts as playing when
  // asked.
  ASSERT_TRUE(audio->registerSound("hum", makeWav(2000)));
  const Channel once = audio->play("hum", 0.5f, kPlayOnce, 0);
  const Channel looped = audio->play("hum", 1.0f, kLoopForever, 1500);
  const Channel counted = audio->play("hum", 1.0f, 2, 500);
  ASSERT_NE(once, kNoChannel);
  ASSERT_NE(looped, kNoChannel);
  ASSERT_NE(counted, kNoChannel);
  EXPECT_TRUE(audio->isPlaying(once));
  EXPECT_TRUE(audio->isPlaying(looped));
  // Starting past the end plays nothing rather than failing oddly.
  EXPECT_EQ(audio->play("hum", 1.0f, kPlayOnce, 5000), kNoChannel);

  audio->stop(once);
  EXPECT_FALSE(audio->isPlaying(once));
  // Its mixer channel is reused by the next sound; the old handle stays dead.
  const Channel reused = audio->play("hum", 1.0f, kPlayOnce, 0);
  EXPECT_NE(reused, once);
  // Stopping through the old handle must not silence the sound that now uses the same mixer
  // channel.
  audio->stop(once);
  EXPECT_TRUE(audio->isPlaying(reused));
  audio->setVolume(once, 0.0f);  // a stale handle changes nothing, and does not crash

  audio->unregisterSound("hum");  // stops what still plays it
  EXPECT_FALSE(audio->isPlaying(looped));
  EXPECT_FALSE(audio->isPlaying(counted));
  EXPECT_FALSE(audio->isPlaying(reused));
}

TEST(SilentAudio, ChecksBytesAndFallsInWhenNoDeviceOpens) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<Audio> audio = openAudio();
  // openAudio still returns an object when no driver opens, and the cast shows that it is the
  // silent one.
  ASSERT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
  // Bad bytes are refused here too, so registration gives the same answer with or without a
  // device.
  EXPECT_FALSE(audio->registerSound("text", std::vector<std::uint8_t>{'h', 'i'}));
  ASSERT_TRUE(audio->registerSound("hum", makeWav(10)));
  const Channel channel = audio->play("hum", 1, kLoopForever, 0);
  EXPECT_NE(channel, kNoChannel);
  // The handle is valid, yet even an endless loop is not reported as playing, so nothing waits for
  // a sound that is never heard.
  EXPECT_FALSE(audio->isPlaying(channel));
  EXPECT_EQ(audio->play("absent", 1, kPlayOnce, 0), kNoChannel);
  audio->unregisterSound("hum");
  EXPECT_FALSE(audio->hasSound("hum"));
}

}  // namespace
}  // namespace pelverine::sound
