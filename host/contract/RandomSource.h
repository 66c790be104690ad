// The host's random numbers, as the plug-in's random callback draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace host {

// The words std::seed_seq generates from the same values, for seeding an
// engine (engine.seed(sequence)): the algorithm the C++ standard gives,
// walked with indexes that wrap instead of a division for each (the
// library's own divides four times per word, which costs a battle more
// than the rest of its set-up).
class SeedSequence {
public:
    using result_type = std::uint32_t;
    SeedSequence(std::initializer_list<std::uint32_t> values) : values_(values) {}
    explicit SeedSequence(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
    void generate(std::uint32_t* begin, std::uint32_t* end) const;
    std::size_t size() const { return values_.size(); }

private:
    std::vector<std::uint32_t> values_;
};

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
