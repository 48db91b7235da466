#pragma once
// The spin wheel's stop angles: a bag of nine angles drawn in shuffled order,
// so that each run of nine spins stops once at each of them.

#include <functional>
#include <memory>
#include <vector>

namespace pelverine::economy {

// `SpinStopBag`: the nine angles 720 + 45k degrees (k = 0..8), drawn without
// putting back; an empty bag is filled with a fresh shuffle. 720 and 1,080
// both rest at 0 degrees, so that orientation comes twice per bag.
class SpinStopBag {
 public:
  // A uniform draw from [0, 1); the game's chance, injected.
  using Uniform = std::function<double()>;
  static constexpr int kAngles = 9;
  static constexpr int kFirstAngle = 720;
  static constexpr int kAngleStep = 45;

  explicit SpinStopBag(Uniform uniform);

  // A title entry: `originalArray` is set, `shuffledArray` emptied and a new
  // draw operation made, so whatever the old bag still held is dropped.
  void reset();
  // The next stop angle, through the draw operation `rng`.
  int getRandomNumber();
  // Empties `shuffledArray`, so the next refill shuffles a fresh copy.
  void resetArray() { shuffledArray.clear(); }
  // Fisher-Yates in place: i from the size down to 1, j = floor(r * i),
  // the elements at i - 1 and j swapped.
  static void shuffleArray(std::vector<int>& array, const Uniform& uniform);

  const std::vector<int>& original() const { return originalArray; }

 private:
  // Makes a draw operation with its own draw list, empty at first.
  std::function<int()> createRandomNumberGenerator();

  Uniform uniform_;
  std::vector<int> originalArray;
  std::vector<int> shuffledArray;
  std::function<int()> rng;
};

}  // namespace pelverine::economy
