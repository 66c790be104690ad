// The host's random numbers, as the plug-in's random callback draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace host {

// One call of the random callback.
struct Draw {
    int low = 0;
    int high = 0;
    int answer = 0;
    bool queued = false;           // answered from QueueRandom
};

// The host's random numbers: queued values are answered first, as given
// (not clamped to the range); then a std::mt19937 (seed 1 unless Seed)
// draws uniformly from low..high inclusive, or answers low when
// low > high. Every draw is recorded.
class RandomSource {
public:
    void Queue(const std::vector<int>& values);
    void Seed(std::uint32_t seed) { rng_.seed(seed); }
    int Next(int low, int high);
    std::size_t QueuedCount() const { return queue_.size(); }
    const std::vector<Draw>& Draws() const { return draws_; }

private:
    std::deque<int> queue_;
    std::mt19937 rng_{1};
    std::vector<Draw> draws_;
};

}  // namespace host
