// Where the fuzzing host takes its decisions from.
//
// Every decision (which call comes next, each argument, each answer to a
// callback) is one draw of an integer in a range, or one string. Each draw
// names the value a well-behaved host would choose, its "plan":
//
// - FuzzInput decodes the draws from libFuzzer's input with
//   FuzzedDataProvider and ignores the plan;
// - SeedWriter takes the plan and writes the bytes from which
//   FuzzedDataProvider decodes exactly these draws, so that seed inputs are
//   written by running the same host code with a planned battle.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace fuzz {

class Input {
public:
    virtual ~Input() = default;

    // An integer in min..max (min <= max); `plan` is the well-behaved
    // choice, itself in min..max.
    template <class T>
    T Int(T min, T max, T plan) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(std::uint64_t));
        const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
        const std::uint64_t offset = static_cast<std::uint64_t>(plan) - static_cast<std::uint64_t>(min);
        return static_cast<T>(static_cast<std::uint64_t>(min) + Offset(range, offset));
    }
    bool Bool(bool plan) { return Int<int>(0, 1, plan ? 1 : 0) != 0; }
    // One of the values of a list (not empty), by index.
    template <class T>
    const T& OneOf(std::span<const T> values, std::size_t planIndex) {
        return values[Int<std::size_t>(0, values.size() - 1, planIndex)];
    }
    template <class T, std::size_t N>
    T OneOf(const T (&values)[N], std::size_t planIndex) {
        return OneOf(std::span<const T>(values), planIndex);
    }
    // A string of at most maxLength bytes (it may hold NUL bytes).
    virtual std::string String(std::size_t maxLength, const std::string& plan) = 0;
    // False once the input is used up (the fuzzer) or the plan has ended.
    virtual bool More() const = 0;

protected:
    // A value in 0..range, as FuzzedDataProvider::ConsumeIntegralInRange
    // draws it; `plan` is in 0..range.
    virtual std::uint64_t Offset(std::uint64_t range, std::uint64_t plan) = 0;
};

// Draws from libFuzzer's input. Once it is used up every integer is its
// range's minimum and every string empty.
class FuzzInput final : public Input {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data, size) {}
    std::string String(std::size_t maxLength, const std::string&) override {
        return data_.ConsumeRandomLengthString(maxLength);
    }
    bool More() const override { return const_cast<FuzzedDataProvider&>(data_).remaining_bytes() > 0; }

protected:
    std::uint64_t Offset(std::uint64_t range, std::uint64_t) override {
        return data_.ConsumeIntegralInRange<std::uint64_t>(0, range);
    }

private:
    FuzzedDataProvider data_;
};

// Writes the input that decodes to the planned draws. FuzzedDataProvider
// reads integers from the end of the input, most significant byte first,
// one byte per 8 bits of the range, and strings from the front, with "\\"
// for a backslash and a backslash followed by another byte ending the
// string early.
class SeedWriter final : public Input {
public:
    std::string String(std::size_t maxLength, const std::string& plan) override {
        const std::string text = plan.substr(0, maxLength);
        for (const char c : text) {
            front_.push_back(static_cast<std::uint8_t>(c));
            if (c == '\\') front_.push_back('\\');
        }
        if (text.size() < maxLength) {
            front_.push_back('\\');
            front_.push_back('.');
        }
        return text;
    }
    bool More() const override { return true; }

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = front_;
        out.insert(out.end(), tail_.rbegin(), tail_.rend());
        return out;
    }

protected:
    std::uint64_t Offset(std::uint64_t range, std::uint64_t plan) override {
        int bytes = 0;
        while (bytes < 8 && (range >> (CHAR_BIT * bytes)) > 0) ++bytes;
        for (int i = bytes - 1; i >= 0; --i) tail_.push_back(static_cast<std::uint8_t>(plan >> (CHAR_BIT * i)));
        return plan;
    }

private:
    std::vector<std::uint8_t> front_;
    std::vector<std::uint8_t> tail_;  // in the order the integers are read
};

}  // namespace fuzz
