/*
 * Deals stop angles from a draw list private to the current closure, refilling it with a
 * reshuffled copy once it runs out; reset() replaces the closure and its list together.
 */
#include "economy/spin_stop_bag.h"

#include <cmath>
#include <utility>

namespace pelverine::economy {

SpinStopBag::SpinStopBag(Uniform uniform) : uniform_(std::move(uniform)) { reset(); }

void SpinStopBag::reset() {
  originalArray.clear();
  for (int k = 0; k < kAngles; ++k) originalArray.push_back(kFirstAngle + kAngleStep * k);
  resetArray();
  rng = createRandomNumberGenerator();
}

int SpinStopBag::getRandomNumber() { return rng(); }

void SpinStopBag::shuffleArray(std::vector<int>& array, const Uniform& uniform) {
  for (std::size_t i = array.size(); i >= 1; --i) {
    // With nine angles and a draw of 0.5, i = 9 gives j = 4, so the last and middle elements swap.
    auto j = static_cast<std::size_t>(std::floor(uniform() * static_cast<double>(i)));
    // A source that returns 1 is held inside the array.
    if (j >= i) j = i - 1;
    std::swap(array[i - 1], array[j]);
  }
}

std::function<int()> SpinStopBag::createRandomNumberGenerator() {
  auto drawList = std::make_shared<std::vector<int>>();
  return [this, drawList] {
    if (drawList->empty()) {
      // resetArray() empties only this copy; angles already dealt into drawList are still drawn
      // before the next refill.
      if (shuffledArray.empty()) shuffledArray = originalArray;
      shuffleArray(shuffledArray, uniform_);
      *drawList = shuffledArray;
    }
    const int angle = drawList->back();
    drawList->pop_back();
    return angle;
  };
}

}  // namespace pelverine::economy
