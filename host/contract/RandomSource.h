// The host's random numbers, as the plug-in's random callback draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <type_traits>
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
    // Seeded from a sequence's words, as std::mt19937(sequence), with no
    // default seeding first.
    template <class Sequence, class = std::enable_if_t<!std::is_convertible_v<Sequence, result_type>>>
    explicit MersenneTwister(Sequence&& sequence) {
        seed(sequence);
    }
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

// std::generate_canonical<double, 32>(engine): for an engine of 32-bit
// words, one word over 2^32, which a double holds exactly. The library's
// works it out in long double, a dozen times the cost.
inline double Canonical(MersenneTwister& engine) { return static_cast<double>(engine()) * 0x1p-32; }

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
// low > high. Every draw is recorded. The engine is seeded at the first
// draw it makes: many battles make none.
class RandomSource {
public:
    void Queue(const std::vector<int>& values);
    void Seed(std::uint32_t seed) {
        seed_ = seed;
        rng_.reset();
    }
    int Next(int low, int high);
    std::size_t QueuedCount() const { return queue_.size() - answered_; }
    const std::vector<Draw>& Draws() const { return draws_; }

private:
    std::vector<int> queue_;
    std::size_t answered_ = 0;  // queue_'s values answered so far
    std::uint32_t seed_ = 1;
    std::optional<MersenneTwister> rng_;
    std::vector<Draw> draws_;
};

}  // namespace host
