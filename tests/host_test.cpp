// The stand-in host's parts that need no plug-in: the map grid reader, the
// contract table and code names, the decoding of a request and its answer,
// the string reader, the random source and load errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "StandInHost.h"

namespace {

using Cell = std::optional<std::pair<int, int>>;

// Two 6-by-5 maps. In the first: "G" at (4, 1); "K" twice, first at (2, 3);
// "Q" only in the second map; the row label "1" at row 5 and the border
// characters must not be found as cells.
const std::vector<std::string> kMaps = {
    "Fixture Maps",            // 0
    "// First Map",            // 1
    " +____5_+",               // 2
    " |...G..|",               // 3  row 1
    " |......|",               // 4  row 2
    " |.K...K|",               // 5  row 3
    " |......|",               // 6  row 4
    "1|.....g|",               // 7  row 5
    " +------+",               // 8
    "      1",                 // 9
    "// Second Map",           // 10
    " +____5_+",               // 11
    " |Q.....|",               // 12
    " |.....G|",               // 13
    " +------+",               // 14
    "///",                     // 15
};

TEST(MapGrid, FindsTheNamedMapAndItsParts) {
    const host::Grid g = host::FindGrid(kMaps, "First Map");
    ASSERT_TRUE(g.found);
    EXPECT_EQ(g.headerIndex, 1);
    EXPECT_EQ(g.top, " +____5_+");
    EXPECT_EQ(g.topIndex, 2);
    EXPECT_EQ(g.height, 5);
    EXPECT_EQ(g.width, 6);
    EXPECT_EQ(g.rows.front(), "...G..");
    EXPECT_EQ(g.labels.back(), "1");
    EXPECT_EQ(g.rowIndex, (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(g.bottom, " +------+");
    EXPECT_EQ(g.bottomIndex, 8);
    EXPECT_EQ(g.footer, "      1");
    EXPECT_EQ(g.endIndex, 9);
}

TEST(MapGrid, SecondMapEndsAtTheEndLine) {
    const host::Grid g = host::FindGrid(kMaps, "Second");
    ASSERT_TRUE(g.found);
    EXPECT_EQ(g.headerIndex, 10);
    EXPECT_EQ(g.height, 2);
    EXPECT_EQ(g.endIndex, 15);
    EXPECT_EQ(g.footerIndex, -1);
    EXPECT_EQ(host::FindCell(g, 'G'), Cell({6, 2}));
}

TEST(MapGrid, NameMatchesOnlyHeaderLines) {
    // "Fixture Maps" is the title line, not a "//" header.
    EXPECT_FALSE(host::FindGrid(kMaps, "Fixture").found);
    EXPECT_FALSE(host::FindGrid(kMaps, "Third Map").found);
    // A name that is part of an earlier header finds that header.
    EXPECT_EQ(host::FindGrid(kMaps, "Map").headerIndex, 1);
    EXPECT_FALSE(host::FindCell(host::FindGrid(kMaps, "Third Map"), '.').has_value());
}

TEST(MapGrid, FindCellInTheFirstMap) {
    const host::Grid g = host::FindGrid(kMaps, "First Map");
    const std::vector<std::pair<char, Cell>> cases = {
        {'G', Cell({4, 1})},     // marker in row 1, column 4
        {'K', Cell({2, 3})},     // first match in reading order
        {'g', Cell({6, 5})},     // last row, after the label
        {'Q', std::nullopt},     // only in the second map: the search stops at its header
        {'1', std::nullopt},     // row label, not a cell
        {'_', std::nullopt},     // top border
        {'5', std::nullopt},     // top border's column digit
        {'-', std::nullopt},     // bottom border
        {'|', std::nullopt},
    };
    for (const auto& [c, expected] : cases) {
        EXPECT_EQ(host::FindCell(g, c), expected) << "character " << c;
    }
}

// The index a battle places units by answers as FindCell, for every
// character, in every map of the fixture and in one not found.
TEST(MapGrid, CellIndexAnswersAsFindCell) {
    for (const char* name : {"First Map", "Second", "Third Map"}) {
        const host::Grid g = host::FindGrid(kMaps, name);
        const host::CellIndex index(g);
        for (int c = -128; c < 128; ++c) {
            EXPECT_EQ(index.Find(static_cast<char>(c)), host::FindCell(g, static_cast<char>(c))) << name << ", character " << c;
        }
    }
}

TEST(MapGrid, RowWithoutClosingBarRunsToTheEnd) {
    const std::vector<std::string> lines = {"// M", " |..G", " |.....H|x"};
    const host::Grid g = host::FindGrid(lines, "M");
    EXPECT_EQ(g.rows, (std::vector<std::string>{"..G", ".....H"}));
    EXPECT_EQ(g.width, 6);
    EXPECT_EQ(host::FindCell(g, 'x'), std::nullopt);
    EXPECT_EQ(host::FindCell(g, 'H'), Cell({6, 2}));
}

TEST(MapGrid, MarkerCharacters) {
    const std::vector<std::pair<int, std::optional<char>>> first = {
        {0, std::nullopt}, {-1, std::nullopt}, {1, 'G'}, {3, 'I'}, {20, 'Z'}, {25, '_'},
        {57, '\x7f'}, {58, std::nullopt}, {200, std::nullopt},
    };
    for (const auto& [m, c] : first) EXPECT_EQ(host::MarkerChar(m), c) << "marker " << m;
    const std::vector<std::pair<int, std::optional<char>>> second = {
        {0, std::nullopt}, {1, 'g'}, {20, 'z'}, {25, '\x7f'}, {26, std::nullopt},
    };
    for (const auto& [m, c] : second) EXPECT_EQ(host::SecondMarkerChar(m), c) << "marker " << m;
}

TEST(Names, RequestAndEventTables) {
    const std::vector<std::pair<int, std::string>> requests = {
        {REQ_QUERY, "REQ_QUERY"}, {REQ_SET_ATTRIBUTE, "REQ_SET_ATTRIBUTE"},
        {REQ_MENU_ITEM, "REQ_MENU_ITEM"}, {REQ_PLAY_SOUND, "REQ_PLAY_SOUND"},
        {REQ_GET_DIFFICULTY, "REQ_GET_DIFFICULTY"}, {REQ_SET_MAP_CELL, "REQ_SET_MAP_CELL"},
        {REQ_GET_POSITION, "REQ_GET_POSITION"}, {REQ_SET_TIMER, "REQ_SET_TIMER"},
        {REQ_MOVE_TO, "REQ_MOVE_TO"}, {REQ_ASK, "REQ_ASK"}, {REQ_ORDER, "REQ_ORDER"},
        {REQ_TAKE_COMMAND, "REQ_TAKE_COMMAND"}, {REQ_SET_LEVEL, "REQ_SET_LEVEL"},
        {REQ_SET_EVENT_MASK, "REQ_SET_EVENT_MASK"}, {REQ_SET_RELATION, "REQ_SET_RELATION"},
        {REQ_SET_NAME, "REQ_SET_NAME"}, {REQ_GET_CONDITION, "REQ_GET_CONDITION"},
        {REQ_NEXT_SCRIPT, "REQ_NEXT_SCRIPT"}, {REQ_MARK, "REQ_MARK"}, {REQ_OFFICER, "REQ_OFFICER"},
        {REQ_SET_STOCK, "REQ_SET_STOCK"}, {0, "REQ_UNKNOWN"}, {3, "REQ_UNKNOWN"}, {-1, "REQ_UNKNOWN"},
    };
    for (const auto& [code, name] : requests) EXPECT_EQ(host::RequestName(code), name) << code;

    const std::vector<std::pair<int, std::string>> events = {
        {EV_DESTROYED, "EV_DESTROYED"}, {EV_CAPTURED, "EV_CAPTURED"}, {EV_DISABLED, "EV_DISABLED"},
        {EV_ARRIVED, "EV_ARRIVED"}, {EV_TIMER, "EV_TIMER"}, {EV_MENU, "EV_MENU"}, {EV_HIT, "EV_HIT"},
        {EV_SCAN, "EV_SCAN"}, {EV_512, "EV_512"}, {EV_PROBE, "EV_PROBE"},
        {EV_ORBIT_ENTER, "EV_ORBIT_ENTER"}, {EV_ORBIT_LEAVE, "EV_ORBIT_LEAVE"},
        {EV_PLAYER_SHIP, "EV_PLAYER_SHIP"}, {EV_TEAM_LEFT, "EV_TEAM_LEFT"},
        {16, "EV_UNKNOWN"}, {3, "EV_UNKNOWN"}, {0, "EV_UNKNOWN"},
    };
    for (const auto& [code, name] : events) EXPECT_EQ(host::EventName(code), name) << code;
}

// Every request and event code HostAbi.h defines has exactly one row in the
// contract table, under the constant's own name, and the table has no other
// rows. The header is read as text, so a code added there without a row
// (or a row whose name drifted from its constant) fails here.
TEST(Contract, OneRowPerCodeOfTheHeader) {
    std::ifstream in(HOST_ABI_H);
    ASSERT_TRUE(in) << "cannot read " << HOST_ABI_H;
    const std::regex constant(R"(^inline constexpr int ((REQ|EV)_\w+) = (\w+);)");
    std::map<std::string, std::vector<std::pair<int, std::string>>> defined;  // "REQ"/"EV" -> (code, name)
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, constant)) {
            defined[m[2]].emplace_back(static_cast<int>(std::stoll(m[3], nullptr, 0)), m[1]);
        }
    }
    const auto check = [](const auto& table, const std::vector<std::pair<int, std::string>>& constants,
                          const char* (*name)(int)) {
        ASSERT_FALSE(constants.empty());
        EXPECT_EQ(table.size(), constants.size());
        for (const auto& [code, constantName] : constants) {
            const auto rows = std::count_if(table.begin(), table.end(), [code](const auto& r) { return r.code == code; });
            EXPECT_EQ(rows, 1) << constantName << " (" << code << ")";
            EXPECT_EQ(name(code), constantName) << code;
        }
    };
    check(host::RequestTable(), defined["REQ"], host::RequestName);
    check(host::EventTable(), defined["EV"], host::EventName);
}

// Decode keeps the record as the plug-in sent it, also the fields its row
// does not name; the answer is read only by ReadAnswer.
TEST(Contract, DecodeKeepsEveryFieldAsSent) {
    std::uint16_t units[] = {'Y', 0x1E9, '^', 'n'};
    host::RawRequest raw;
    raw.code = REQ_OFFICER;  // its row names neither the unit nor `fourth` nor `value`
    raw.unit = 1004;
    raw.column = -1;
    raw.row = 7;
    raw.first = 6;
    raw.second = -2;
    raw.third = 1005;
    raw.fourth = 9;
    raw.value = 2.5f;
    raw.text.begin = units;
    raw.text.end = units + 4;
    raw.text.length = 4;
    const char name[] = "Grim Salt";
    raw.name = name;

    const host::Request r = host::Decode(raw);
    EXPECT_EQ(r.code, REQ_OFFICER);
    EXPECT_STREQ(r.codeName, "REQ_OFFICER");
    ASSERT_NE(r.contractRow, nullptr);
    EXPECT_EQ(r.contractRow->code, REQ_OFFICER);
    EXPECT_EQ(std::make_tuple(r.unit, r.column, r.row, r.first, r.second, r.third, r.fourth, r.value),
              std::make_tuple(HostHandle{1004}, -1, 7, 6, -2, HostHandle{1005}, 9, 2.5f));
    EXPECT_EQ(r.text, std::string("Y\xE9^n"));
    EXPECT_EQ(r.name, std::optional<std::string>("Grim Salt"));
    EXPECT_FALSE(r.answerInt || r.answerValue || r.answerCell);
    EXPECT_TRUE(r.Carries(host::arg::Text));
    EXPECT_FALSE(r.Carries(host::arg::Unit));

    raw.code = 3;  // no row
    raw.name = nullptr;
    const host::Request unknown = host::Decode(raw);
    EXPECT_STREQ(unknown.codeName, "REQ_UNKNOWN");
    EXPECT_EQ(unknown.contractRow, nullptr);
    EXPECT_FALSE(unknown.Carries(host::arg::Text));
    EXPECT_EQ(unknown.name, std::nullopt);
    EXPECT_EQ(unknown.first, 6);
}

// Every code's answer is written into, and read back from, the one field
// its row names; writing an answer of another form is refused and leaves
// the record alone.
TEST(Contract, AnswersGoToTheFieldTheRowNames) {
    enum class Form { Int, Value, Cell };
    const auto write = [](host::RawRequest& raw, Form form) {
        switch (form) {
            case Form::Int: host::WriteIntAnswer(raw, 41); break;
            case Form::Value: host::WriteValueAnswer(raw, 12.5f); break;
            case Form::Cell: host::WriteCellAnswer(raw, 3, 4); break;
        }
    };
    const auto fields = [](const host::RawRequest& raw) {
        return std::make_tuple(raw.column, raw.row, raw.first, raw.third, raw.value);
    };
    for (const host::RequestRow& row : host::RequestTable()) {
        for (const Form form : {Form::Int, Form::Value, Form::Cell}) {
            SCOPED_TRACE(std::string(row.name) + " form " + std::to_string(static_cast<int>(form)));
            host::RawRequest raw;
            raw.code = row.code;
            raw.column = raw.row = raw.first = -5;
            raw.third = -5;
            raw.value = -5.0f;
            const auto sent = fields(raw);
            const bool fits = (form == Form::Int && (row.answer == host::Answer::IntAtThird ||
                                                     row.answer == host::Answer::IntAtFirst)) ||
                              (form == Form::Value && row.answer == host::Answer::FloatAtValue) ||
                              (form == Form::Cell && row.answer == host::Answer::Cell);
            if (!fits) {
                EXPECT_THROW(write(raw, form), std::logic_error);
                EXPECT_EQ(fields(raw), sent);
                continue;
            }
            write(raw, form);
            host::Request r = host::Decode(raw);
            host::ReadAnswer(raw, r);
            switch (row.answer) {
                case host::Answer::IntAtThird:
                    EXPECT_EQ(fields(raw), std::make_tuple(-5, -5, -5, HostHandle{41}, -5.0f));
                    EXPECT_EQ(r.answerInt, 41);
                    break;
                case host::Answer::IntAtFirst:
                    EXPECT_EQ(fields(raw), std::make_tuple(-5, -5, 41, HostHandle{-5}, -5.0f));
                    EXPECT_EQ(r.answerInt, 41);
                    break;
                case host::Answer::FloatAtValue:
                    EXPECT_EQ(fields(raw), std::make_tuple(-5, -5, -5, HostHandle{-5}, 12.5f));
                    EXPECT_EQ(r.answerValue, 12.5f);
                    break;
                case host::Answer::Cell:
                    EXPECT_EQ(fields(raw), std::make_tuple(3, 4, -5, HostHandle{-5}, -5.0f));
                    EXPECT_EQ(r.answerCell, std::make_pair(3, 4));
                    break;
                case host::Answer::None:
                    ADD_FAILURE() << "an answer written for a code without one";
                    break;
            }
            EXPECT_EQ(r.answerInt.has_value() + r.answerValue.has_value() + r.answerCell.has_value(), 1);
        }
    }
    // A code without an answer, known or not, reads none.
    for (const int code : {REQ_SET_TIMER, 3}) {
        host::RawRequest raw;
        raw.code = code;
        raw.first = raw.column = 1;
        raw.third = 1;
        raw.value = 1.0f;
        host::Request r = host::Decode(raw);
        host::ReadAnswer(raw, r);
        EXPECT_FALSE(r.answerInt || r.answerValue || r.answerCell) << code;
    }
}

// An int answer in `third` is as wide as a handle; in `first` it is cut
// to the field's 32 bits.
TEST(Contract, IntAnswersKeepTheirFieldsWidth) {
    const long long wide = static_cast<long long>(std::numeric_limits<HostHandle>::max());
    host::RawRequest stock;
    stock.code = REQ_SET_STOCK;
    host::WriteIntAnswer(stock, wide);
    EXPECT_EQ(stock.third, std::numeric_limits<HostHandle>::max());
    host::RawRequest ask;
    ask.code = REQ_ASK;
    host::WriteIntAnswer(ask, (1LL << 32) + 7);
    EXPECT_EQ(ask.first, 7);
}

TEST(ReadText, NarrowsUnitsToTheirLowByte) {
    std::uint16_t units[] = {'O', 'k', 0x1E9, 0x20};
    TStringLayout s{};
    s.begin = units;
    s.end = units + 4;
    s.length = 4;
    EXPECT_EQ(host::ReadText(&s), std::string("Ok\xE9 "));
    s.length = 2;  // length, not end, bounds the text
    EXPECT_EQ(host::ReadText(&s), "Ok");
    s.length = -3;
    EXPECT_EQ(host::ReadText(&s), "");
    s.length = 4;
    s.begin = nullptr;
    EXPECT_EQ(host::ReadText(&s), "");
    EXPECT_EQ(host::ReadText(nullptr), "");
}

TEST(RandomSource, QueueFirstThenSeededGenerator) {
    host::RandomSource r;
    r.Queue({5, 99});
    r.Queue({-4});
    EXPECT_EQ(r.Next(1, 100), 5);
    EXPECT_EQ(r.Next(0, 3), 99);      // queued values are not clamped
    EXPECT_EQ(r.Next(7, 2), -4);      // not even for an empty range
    EXPECT_EQ(r.QueuedCount(), 0u);
    EXPECT_EQ(r.Next(9, 3), 9);       // low > high: low
    for (int i = 0; i < 50; ++i) {
        const int v = r.Next(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 3);
    }
    EXPECT_EQ(r.Next(4, 4), 4);

    const auto& d = r.Draws();
    ASSERT_EQ(d.size(), 55u);
    EXPECT_EQ(d[0].low, 1);
    EXPECT_EQ(d[0].high, 100);
    EXPECT_EQ(d[0].answer, 5);
    EXPECT_TRUE(d[0].queued);
    EXPECT_TRUE(d[2].queued);
    EXPECT_FALSE(d[3].queued);
    EXPECT_EQ(d[3].answer, 9);
    EXPECT_FALSE(d[54].queued);
}

TEST(RandomSource, SeedGivesTheSameSequence) {
    host::RandomSource a, b, c, fresh;
    a.Seed(7);
    b.Seed(7);
    c.Seed(8);
    fresh.Seed(1);
    host::RandomSource byDefault;
    std::vector<int> va, vb, vc, vFresh, vDefault;
    for (int i = 0; i < 20; ++i) {
        va.push_back(a.Next(1, 1000000));
        vb.push_back(b.Next(1, 1000000));
        vc.push_back(c.Next(1, 1000000));
        vFresh.push_back(fresh.Next(1, 1000000));
        vDefault.push_back(byDefault.Next(1, 1000000));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    EXPECT_EQ(vDefault, vFresh);  // the default seed is 1
}

// The battles' engines are seeded by SeedSequence instead of std::seed_seq:
// it must give the same words, or every seeded battle would change. Every
// length's branch of the algorithm (fewer words than values, the small
// and the large spreads), seeds at both ends of their range.
TEST(SeedSequence, GivesStdSeedSeqsWords) {
    const std::vector<std::vector<std::uint32_t>> inputs{
        {}, {0}, {1, 0x5eedu}, {0xffffffffu, 0xf167u}, {7, 8, 9, 10, 11, 12, 13, 14, 15}};
    for (const auto& values : inputs) {
        for (const std::size_t n : {1u, 2u, 3u, 6u, 7u, 38u, 39u, 67u, 68u, 622u, 623u, 624u, 1000u}) {
            std::vector<std::uint32_t> ours(n), theirs(n);
            std::seed_seq reference(values.begin(), values.end());
            reference.generate(theirs.begin(), theirs.end());
            const host::SeedSequence sequence(values);
            sequence.generate(ours.data(), ours.data() + n);
            EXPECT_EQ(ours, theirs) << values.size() << " values, " << n << " words";
        }
    }
    // As the battles use it: an engine seeded by each is the same engine.
    for (const std::uint32_t seed : {1u, 2u, 4000000000u}) {
        std::seed_seq reference{seed, 0x5eedu};
        host::SeedSequence sequence{seed, 0x5eedu};
        std::mt19937 a, b;
        a.seed(reference);
        b.seed(sequence);
        EXPECT_EQ(a, b) << seed;
    }
}

// The battles' engines are host::MersenneTwister instead of std::mt19937:
// the same numbers from the same seeds, through the distributions the
// battles draw with (Canonical for std::generate_canonical), across
// several refills of the state; and a sequence that gives only zeros is
// mended the same way.
TEST(MersenneTwister, GivesStdMt19937sNumbers) {
    struct Zeros {
        using result_type = std::uint32_t;
        void generate(std::uint32_t* begin, std::uint32_t* end) { std::fill(begin, end, 0u); }
    };
    const auto same = [](std::mt19937& a, host::MersenneTwister& b, const std::string& what) {
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(a(), b()) << what << ", draw " << i;
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(std::uniform_int_distribution<int>(-3, 40 + i)(a), std::uniform_int_distribution<int>(-3, 40 + i)(b)) << what;
            ASSERT_EQ((std::generate_canonical<double, 32>(a)), (std::generate_canonical<double, 32>(b))) << what;
            ASSERT_EQ((std::generate_canonical<double, 32>(a)), host::Canonical(b)) << what;
        }
    };
    {
        std::mt19937 a;
        host::MersenneTwister b;
        same(a, b, "default seed");
    }
    for (const std::uint32_t seed : {0u, 1u, 4000000000u}) {
        std::mt19937 a(seed);
        host::MersenneTwister b(seed);
        same(a, b, "seed " + std::to_string(seed));
        std::seed_seq reference{seed, 0xf167u};
        host::SeedSequence sequence{seed, 0xf167u};
        a.seed(reference);
        b.seed(sequence);
        same(a, b, "sequence " + std::to_string(seed));
        std::mt19937 c(reference);
        host::MersenneTwister d(sequence);
        same(c, d, "constructed from sequence " + std::to_string(seed));
    }
    Zeros zeros;
    std::mt19937 a;
    host::MersenneTwister b;
    a.seed(zeros);
    b.seed(zeros);
    same(a, b, "zeros");
}

// A load error names the file and is a runtime_error.
void ExpectLoadError(const std::string& path, const std::string& part) {
    try {
        host::Plugin p(path);
        ADD_FAILURE() << "loaded " << path;
    } catch (const host::LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_NE(what.find(part), std::string::npos) << what;
    }
}

TEST(Plugin, LoadErrors) {
    ExpectLoadError("/nonexistent/dir/Nothing.scr", "cannot open");

    char name[] = "/tmp/host-test-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        std::ofstream out(name);
        out << "this is not a shared library\n";
    }
    ExpectLoadError(name, "cannot load");
    std::remove(name);

    static_assert(std::is_base_of_v<std::runtime_error, host::LoadError>);
}

}  // namespace
