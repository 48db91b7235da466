/*
 * Stands in for the audio device by keeping a log of plays and a set of channels that count as
 * playing. play() adds to both, while stop() and stopAll() take channels out of the set and leave
 * the log alone. Queries about what is still heard join the two through the channel number.
 */
#pragma once
// An Audio that records what the level asked of it, for the sound tests.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/audio.h"

namespace pelverine::framework::level_sound::testing {

class RecordingAudio final : public pelverine::sound::Audio {
 public:
  struct Played {
    std::string name;
    float volume;
    int loops;
    int startMs;
    pelverine::sound::Channel channel;
  };

  explicit RecordingAudio(std::set<std::string, std::less<>> known) : known_(std::move(known)) {}

  bool registerSound(std::string_view name, std::span<const std::uint8_t>) override {
    known_.emplace(name);
    return true;
  }
  void unregisterSound(std::string_view name) override {
    // Looks up first and erases by iterator, because std::set::erase by key would need a
    // std::string made from the view.
    if (auto at = known_.find(name); at != known_.end()) known_.erase(at);
  }
  bool hasSound(std::string_view name) const override { return known_.contains(name); }
  pelverine::sound::Channel play(std::string_view name, float volume, int loops,
                                 int startMs) override {
    // An unknown name leaves no trace in the log and uses up no channel number.
    if (!hasSound(name)) return pelverine::sound::kNoChannel;
    // Numbers only go up, so an old log entry can't seem to play again through a reused channel.
    const pelverine::sound::Channel channel = next_++;
    played.push_back({std::string(name), volume, loops, startMs, channel});
    playing_.insert(channel);
    return channel;
  }
  void stop(pelverine::sound::Channel channel) override {
    // Stopping a channel twice, or one that stopAll() already cleared, adds nothing to `stopped`.
    if (playing_.erase(channel) > 0) stopped.push_back(channel);
  }
  void stopAll() override {
    playing_.clear();
    ++stopAllCalls;
  }
  void setVolume(pelverine::sound::Channel, float) override {}
  bool isPlaying(pelverine::sound::Channel channel) const override {
    return playing_.contains(channel);
  }

  // The names played, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Played& p : played) out.push_back(p.name);
    return out;
  }
  // How many channels of `name` are still playing.
  int playingCount(std::string_view name) const {
    // No sound ends by itself here, whatever its loops: it counts until stop() or stopAll()
    // removes its channel.
    int count = 0;
    for (const Played& p : played) count += (p.name == name && isPlaying(p.channel)) ? 1 : 0;
    return count;
  }
  // Null when the name was never played. The pointer goes into `played`, so a later play() can
  // leave it dangling.
  const Played* last(std::string_view name) const {
    const auto it = std::find_if(played.rbegin(), played.rend(),
                                 [&](const Played& sound) { return sound.name == name; });
    return it == played.rend() ? nullptr : &*it;
  }

  std::vector<Played> played;
  std::vector<pelverine::sound::Channel> stopped;
  int stopAllCalls = 0;

 private:
  std::set<std::string, std::less<>> known_;
  std::set<pelverine::sound::Channel> playing_;
  pelverine::sound::Channel next_ = 1;
};

}  // namespace pelverine::framework::level_sound::testing
