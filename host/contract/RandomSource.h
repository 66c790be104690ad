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

// std::mt19937's numbers, word for word, from the same seeds. The
// library's engine keeps its state in 64-bit words and refills it one word
// at a time; this one keeps 32-bit words, which the compiler refills
// several at a time: a draw costs about a quarter. A battle draws
// thousands.
class MersenneTwister {
public:
    using result_type = std::uint32_t;
    static constexpr std::size_t kWords = 624;

    explicit MersenneTwister(std::uint32_t seed = 5489u) { this->seed(seed); }
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    void seed(std::uint32_t value);
    // As std::mt19937::seed(sequence): the state from its generated words.
    template <class Sequence>
    void seed(Sequence& sequence) {
        sequence.generate(state_, state_ + kWords);
        Seeded();
    }

    result_type operator()() {
        if (next_ >= kWords) Refill();
        std::uint32_t y = state_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }

private:
    void Seeded();
    void Refill();

    std::uint32_t state_[kWords];
    std::size_t next_ = kWords;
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
    MersenneTwister rng_{1};
    std::vector<Draw> draws_;
};

}  // namespace host
