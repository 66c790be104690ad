// MissionText: a mission's numbered table of texts, text 0 being its title.
//
// A mission writes its table with each text's number beside it, and the
// count its description gives:
//
//   MissionText kText{TextTable<3>({
//       {0, "Vessik Battlestation Assault"},
//       {1, "Dudadiveva intelligence has located..."},
//       {2, "Captain's Log Y185.2, ..."},
//   })};
//
// The numbers are checked at build time: they must run 0, 1, 2, ... in
// order and stop one short of the count, so a text inserted, dropped or
// moved without renumbering does not build (the compiler reports that the
// table is "not a constant expression", pointing at the entry).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "tString.h"

struct NumberedText {
    int number = -1;
    const char* text = nullptr;
};

template <std::size_t N>
struct TextTable {
    std::array<const char*, N> texts{};

    // Exactly N entries numbered 0 .. N-1 in order; anything else is not a
    // constant expression and so does not compile. (Fewer entries than N
    // leave the rest numbered -1.)
    consteval TextTable(const NumberedText (&entries)[N]) {  // NOLINT: built from a braced list
        for (std::size_t i = 0; i < N; ++i) {
            if (entries[i].number != static_cast<int>(i) || entries[i].text == nullptr)
                throw "text numbers must run 0, 1, 2, ... in order, as many as the table's count";
            texts[i] = entries[i].text;
        }
    }
};

class MissionText {
public:
    template <std::size_t N>
    explicit MissionText(const TextTable<N>& table) : MissionText(std::span<const char* const>(table.texts)) {}
    explicit MissionText(std::span<const char* const> texts);

    int Count() const { return count_; }
    // Text i; an index outside the table gives the title, text 0 (an
    // empty text for a table without any).
    tString& operator[](int i);

private:
    int count_ = 0;
    // Destroyed in reverse index order at unload.
    std::unique_ptr<tString[]> texts_;
};
