#include "RandomSource.h"

#include <algorithm>

namespace host {

void SeedSequence::generate(std::uint32_t* begin, std::uint32_t* end) const {
    if (begin == end) return;
    const std::size_t n = static_cast<std::size_t>(end - begin);
    const std::size_t s = values_.size();
    const std::size_t t = n >= 623 ? 11 : n >= 68 ? 7 : n >= 39 ? 5 : n >= 7 ? 3 : (n - 1) / 2;
    const std::size_t p = (n - t) / 2;
    const std::size_t q = p + t;
    const std::size_t m = std::max(s + 1, n);
    std::uint32_t* b = begin;
    std::fill(begin, end, 0x8b8b8b8bu);
    const auto mix = [](std::uint32_t x) { return x ^ (x >> 27); };
    // k, k + p, k + q and k - 1, each modulo n.
    std::size_t i = 0, ip = p % n, iq = q % n, before = n - 1;
    const auto next = [n](std::size_t& index) {
        if (++index == n) index = 0;
    };
    for (std::size_t k = 0; k < m; ++k) {
        const std::uint32_t r1 = 1664525u * mix(b[i] ^ b[ip] ^ b[before]);
        std::uint32_t r2 = r1;
        if (k == 0) {
            r2 += static_cast<std::uint32_t>(s);
        } else {
            r2 += static_cast<std::uint32_t>(i);
            if (k <= s) r2 += values_[k - 1];
        }
        b[ip] += r1;
        b[iq] += r2;
        b[i] = r2;
        before = i;
        next(i);
        next(ip);
        next(iq);
    }
    for (std::size_t k = m; k < m + n; ++k) {
        const std::uint32_t r3 = 1566083941u * mix(b[i] + b[ip] + b[before]);
        const std::uint32_t r4 = r3 - static_cast<std::uint32_t>(i);
        b[ip] ^= r3;
        b[iq] ^= r4;
        b[i] = r4;
        before = i;
        next(i);
        next(ip);
        next(iq);
    }
}

void MersenneTwister::seed(std::uint32_t value) {
    state_[0] = value;
    for (std::size_t i = 1; i < kWords; ++i) {
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    }
    next_ = kWords;
}

// A state of zeros, but for the lowest 31 bits of the first word (which the
// engine never reads), would give zeros for ever: it is given a top bit.
void MersenneTwister::Seeded() {
    const bool zero = (state_[0] & 0x80000000u) == 0 &&
                      std::all_of(state_ + 1, state_ + kWords, [](std::uint32_t w) { return w == 0; });
    if (zero) state_[0] = 0x80000000u;
    next_ = kWords;
}

// The next 624 words. Each word mixes the top bit of itself with the
// lower bits of the word after it, and the word 397 places on; the loops
// are split where that word wraps, so each is a plain run the compiler
// vectorises.
void MersenneTwister::Refill() {
    constexpr std::size_t kShift = 397, kSplit = kWords - kShift;
    const auto twist = [](std::uint32_t here, std::uint32_t after) {
        const std::uint32_t y = (here & 0x80000000u) | (after & 0x7fffffffu);
        return (y >> 1) ^ ((after & 1u) != 0 ? 0x9908b0dfu : 0u);
    };
    std::uint32_t* x = state_;
    for (std::size_t i = 0; i < kSplit; ++i) x[i] = x[i + kShift] ^ twist(x[i], x[i + 1]);
    for (std::size_t i = kSplit; i < kWords - 1; ++i) x[i] = x[i - kSplit] ^ twist(x[i], x[i + 1]);
    x[kWords - 1] = x[kShift - 1] ^ twist(x[kWords - 1], x[0]);
    next_ = 0;
}

void RandomSource::Queue(const std::vector<int>& values) {
    queue_.insert(queue_.end(), values.begin(), values.end());
}

int RandomSource::Next(int low, int high) {
    Draw d{low, high, low, false};
    if (answered_ < queue_.size()) {
        d.answer = queue_[answered_++];
        d.queued = true;
        if (answered_ == queue_.size()) {
            queue_.clear();
            answered_ = 0;
        }
    } else if (low <= high) {
        if (!rng_) rng_.emplace(seed_);
        d.answer = std::uniform_int_distribution<int>(low, high)(*rng_);
    }
    draws_.push_back(d);
    return d.answer;
}

}  // namespace host
