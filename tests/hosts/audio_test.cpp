// Sound registration and channel handles, on SDL's dummy device and silently.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/mixer_audio.h"
#include "platform/sound/silent_audio.h"

namespace pelverine::sound {
namespace {

// A mono 16-bit WAV of `ms` milliseconds of a square wave.
std::vector<std::uint8_t> makeWav(int ms) {
  constexpr std::uint32_t kRate = 22050;
  const std::uint32_t samples = kRate * static_cast<std::uint32_t>(ms) / 1000;
  const std::uint32_t dataBytes = samples * 2;
  std::vector<std::uint8_t> wav;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 != 0 ? 8000 : 0xe0c0);
  return wav;
}

TEST(MixerAudio, PlaysStopsAndIgnoresStaleChannels) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<MixerAudio> audio = MixerAudio::open();
  if (!audio) GTEST_SKIP() << "SDL has no dummy audio driver here";

  const std::vector<std::uint8_t> garbage{'O', 'g', 'g', 'S', 1, 2, 3};
  EXPECT_FALSE(audio->registerSound("broken", garbage));
  EXPECT_FALSE(audio->registerSound("text", std::vector<std::uint8_t>{'h', 'i'}));
  EXPECT_FALSE(audio->hasSound("broken"));
  EXPECT_EQ(audio->play("broken", 1, kPlayOnce, 0), kNoChannel);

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
  ASSERT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
  EXPECT_FALSE(audio->registerSound("text", std::vector<std::uint8_t>{'h', 'i'}));
  ASSERT_TRUE(audio->registerSound("hum", makeWav(10)));
  const Channel channel = audio->play("hum", 1, kLoopForever, 0);
  EXPECT_NE(channel, kNoChannel);
  EXPECT_FALSE(audio->isPlaying(channel));
  EXPECT_EQ(audio->play("absent", 1, kPlayOnce, 0), kNoChannel);
  audio->unregisterSound("hum");
  EXPECT_FALSE(audio->hasSound("hum"));
}

}  // namespace
}  // namespace pelverine::sound
