// The map frame builder: the text a layout is written out to, and the
// reader finding markers and grids in it.
//
// Compiled with MAP_FRAME_REJECT=n, this file is instead one declaration
// that must not compile; tests/CMakeLists.txt compiles it so for each n and
// expects the complaint of the check that refuses it.
#include "MissionMap.h"

#ifdef MAP_FRAME_REJECT

#if MAP_FRAME_REJECT == 1  // a cell right of the frame, declared as a mission does
constexpr MapCell kCells[] = {{'G', 10, 10}, {'J', 11, 1}};
const MissionMap kBad{MapLayout{"Maps", MapGrid{"Bad", {.columns = 10, .rows = 10, .rulerTail = ""}, kCells}}};
#elif MAP_FRAME_REJECT == 2  // row 0: cells are counted from 1
constexpr MapGrid kBad{"Bad", {.columns = 10, .rows = 10, .rulerTail = ""}, {{'G', 1, 0}}};
#elif MAP_FRAME_REJECT == 3  // a cell below the frame
constexpr MapGrid kBad{"Bad", {.columns = 31, .rows = 19, .rulerTail = ""}, {{'G', 31, 20}}};
#elif MAP_FRAME_REJECT == 4
constexpr MapGrid kBad{"Bad", {.columns = 10, .rows = 10, .rulerTail = ""}, {{'G', 4, 5}, {'*', 4, 5}}};
#elif MAP_FRAME_REJECT == 5
constexpr MapGrid kBad{"Bad", {.columns = 10, .rows = 10, .rulerTail = ""}, {{'.', 1, 1}}};
#elif MAP_FRAME_REJECT == 6
constexpr MapGrid kBad{"Bad", {.columns = 10, .rows = 10, .rulerTail = ""}, {{'\t', 1, 1}}};
#elif MAP_FRAME_REJECT == 7
constexpr MapGrid kBad{"Bad", {.columns = 10, .rows = 10, .rulerTail = ""}, {{'|', 1, 1}}};
#elif MAP_FRAME_REJECT == 8
constexpr MapGrid kBad{"Bad", {.columns = 50, .rows = 10, .rulerTail = ""}};
#elif MAP_FRAME_REJECT == 9
constexpr MapGrid kBad{"Bad", {.columns = 4, .rows = 10, .rulerTail = ""}};
#elif MAP_FRAME_REJECT == 10
constexpr MapGrid kBad{"Bad", {.columns = 10, .rows = 50, .rulerTail = ""}};
#elif MAP_FRAME_REJECT == 11  // the tail is not the last group's number
constexpr MapGrid kBad{"Bad", {.columns = 20, .rows = 20, .rulerTail = "4"}};
#elif MAP_FRAME_REJECT == 12  // "// Normal Map" holds "Map"
const MissionMap kBad{MapLayout{"Maps", MapGrid{"Normal Map", {.columns = 20, .rows = 20, .rulerTail = ""}},
                                MapGrid{"Map", {.columns = 20, .rows = 20, .rulerTail = ""}}}};
#elif MAP_FRAME_REJECT == 13
constexpr MapLayout kBad{"Maps", MapGrid{"Twice", {.columns = 20, .rows = 20, .rulerTail = ""}},
                         MapGrid{"Twice", {.columns = 20, .rows = 20, .rulerTail = ""}}};
#elif MAP_FRAME_REJECT == 14
constexpr MapLayout kBad{"// Maps", MapGrid{"Open", {.columns = 20, .rows = 20, .rulerTail = ""}}};
#endif

#else

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> AllLines(const MissionMap& map) {
    std::vector<std::string> lines;
    int cursor = 0;
    while (const char* line = map.NextLine(cursor)) lines.emplace_back(line);
    return lines;
}

// ---- The whole text ------------------------------------------------------------

// Two grids of odd sizes and an empty one: every line as the host reads it.
const MissionMap kOddMaps{MapLayout{
    "Odd Maps",
    MapGrid{"Wide", {.columns = 31, .rows = 11, .rulerTail = "  "}, {{'G', 1, 1}, {'*', 31, 5}, {'g', 16, 10}, {'!', 5, 11}}},
    MapGrid{"Thin", {.columns = 5, .rows = 2, .rulerTail = ""}, {{'Z', 5, 2}}},
    MapGrid{"Empty", {.columns = 6, .rows = 5, .rulerTail = " "}},
}};

TEST(MapFrameTest, WritesTheWholeTextOfSeveralGrids) {
    const std::vector<std::string> expected = {
        "Odd Maps",
        "// Wide",
        " +____1____2____3____4____5____6_+",
        " |G..............................|",
        " |...............................|",
        " |...............................|",
        " |...............................|",
        "1|..............................*|",
        " |...............................|",
        " |...............................|",
        " |...............................|",
        " |...............................|",
        "2|...............g...............|",
        " |....!..........................|",
        " +-------------------------------+",
        "      1    2    3    4    5    6  ",
        "// Thin",
        " +____1+",
        " |.....|",
        " |....Z|",
        " +-----+",
        "      1",
        "// Empty",
        " +____1_+",
        " |......|",
        " |......|",
        " |......|",
        " |......|",
        "1|......|",
        " +------+",
        "      1 ",
        "///",
    };
    EXPECT_EQ(AllLines(kOddMaps), expected);

    // The end stays the end, and the lines are the same ones on every read.
    int cursor = static_cast<int>(expected.size());
    EXPECT_EQ(kOddMaps.NextLine(cursor), nullptr);
    EXPECT_EQ(cursor, static_cast<int>(expected.size()));
    int first = 0, again = 0;
    EXPECT_EQ(kOddMaps.NextLine(first), kOddMaps.NextLine(again));

    ASSERT_EQ(kOddMaps.Count(), 3);
    EXPECT_STREQ(kOddMaps.Name(0), "Wide");
    EXPECT_STREQ(kOddMaps.Name(1), "Thin");
    EXPECT_STREQ(kOddMaps.Name(2), "Empty");
    EXPECT_EQ(kOddMaps.Name(3), nullptr);
}

// ---- Rulers and labels -----------------------------------------------------------

// One empty grid per frame, each named by its size.
const MissionMap kFrames{MapLayout{
    "Frames",
    MapGrid{"5 x 1", {.columns = 5, .rows = 1, .rulerTail = ""}},
    MapGrid{"9 x 4", {.columns = 9, .rows = 4, .rulerTail = " "}},
    MapGrid{"10 x 5", {.columns = 10, .rows = 5, .rulerTail = ""}},
    MapGrid{"20 x 19", {.columns = 20, .rows = 19, .rulerTail = " "}},
    MapGrid{"31 x 19", {.columns = 31, .rows = 19, .rulerTail = "  "}},
    MapGrid{"40 x 40", {.columns = 40, .rows = 40, .rulerTail = ""}},
    MapGrid{"49 x 49", {.columns = 49, .rows = 49, .rulerTail = " "}},
}};

TEST(MapFrameTest, RulersBordersAndRowLabelsFollowTheFrame) {
    struct Case {
        const char* top;
        const char* labels;  // the label of each row in turn
        const char* bottom;
        const char* columnRuler;
    } cases[] = {
        {" +____1+", " ", " +-----+", "      1"},
        {" +____1____+", "    ", " +---------+", "      1 "},
        {" +____1____2+", "    1", " +----------+", "      1    2"},
        {" +____1____2____3____4+", "    1    2    3    ", " +--------------------+",
         "      1    2    3    4 "},
        {" +____1____2____3____4____5____6_+", "    1    2    3    ", " +-------------------------------+",
         "      1    2    3    4    5    6  "},
        {" +____1____2____3____4____5____6____7____8+", "    1    2    3    4    5    6    7    8",
         " +----------------------------------------+", "      1    2    3    4    5    6    7    8"},
        {" +____1____2____3____4____5____6____7____8____9____+", "    1    2    3    4    5    6    7    8    9    ",
         " +-------------------------------------------------+", "      1    2    3    4    5    6    7    8    9 "},
    };
    ASSERT_EQ(kFrames.Count(), static_cast<int>(std::size(cases)));
    MapReader reader(kFrames);
    for (int i = 0; i < kFrames.Count(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(kFrames.Name(i));
        ASSERT_TRUE(reader.Find(i));
        EXPECT_STREQ(reader.NextLine(), c.top);
        const std::string empty(std::string(c.bottom).size() - 3, '.');
        for (const char* label = c.labels; *label != '\0'; ++label)
            EXPECT_EQ(reader.NextLine(), std::string(1, *label) + "|" + empty + "|");
        EXPECT_STREQ(reader.NextLine(), c.bottom);
        EXPECT_STREQ(reader.NextLine(), c.columnRuler);
    }
    EXPECT_STREQ(reader.NextLine(), "///");
}

// A blank is a cell like any other: it stands in its row, and the markers
// beside it keep their columns.
const MissionMap kBlankCell{MapLayout{
    "Blank Maps", MapGrid{"Open", {.columns = 5, .rows = 1, .rulerTail = ""}, {{'H', 2, 1}, {' ', 3, 1}, {'I', 4, 1}}}}};

TEST(MapFrameTest, ABlankCellStandsInItsRow) {
    const std::vector<std::string> lines = AllLines(kBlankCell);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], " |.H I.|");
    MapReader reader(kBlankCell);
    reader.Choose(0);
    for (const auto& [c, expected] : {std::pair{'H', 2}, std::pair{'I', 4}}) {
        int column = 0, row = 0;
        EXPECT_TRUE(reader.FindMarker(c, column, row)) << c;
        EXPECT_EQ(std::make_pair(column, row), std::make_pair(expected, 1)) << c;
    }
}

// ---- Markers and grids found by name ----------------------------------------------

// Three grids under one title, each found by its name; a marker may stand on
// another place in each.
const MissionMap kDuel{MapLayout{
    "Historical The Duel Map",
    MapGrid{"Normal Map", {.columns = 20, .rows = 20, .rulerTail = ""},
            {{'G', 1, 1}, {'g', 20, 20}, {'J', 20, 1}, {'*', 1, 20}}},
    MapGrid{"Planet Map", {.columns = 20, .rows = 20, .rulerTail = ""},
            {{'*', 3, 5}, {'G', 4, 5}, {'g', 5, 10}, {'M', 10, 10}}},
    MapGrid{"Asteroid Map", {.columns = 31, .rows = 19, .rulerTail = "  "},
            {{'J', 31, 19}, {'j', 30, 19}, {'G', 12, 15}}},
}};

TEST(MapFrameTest, MarkersAreFoundOnTheirDeclaredCellsInTheChosenGrid) {
    struct Case {
        int grid;
        char c;
        int column, row;  // -1, -1: absent from that grid
    } cases[] = {
        {0, 'G', 1, 1},   {0, 'g', 20, 20}, {0, 'J', 20, 1},  {0, '*', 1, 20}, {0, 'M', -1, -1},
        {1, '*', 3, 5},   {1, 'G', 4, 5},   {1, 'g', 5, 10},  {1, 'M', 10, 10}, {1, 'J', -1, -1},
        {2, 'J', 31, 19}, {2, 'j', 30, 19}, {2, 'G', 12, 15}, {2, 'g', -1, -1}, {2, '*', -1, -1},
    };
    MapReader reader(kDuel);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kDuel.Name(c.grid)) + " '" + c.c + "'");
        reader.Choose(c.grid);
        int column = 0, row = 0;
        EXPECT_EQ(reader.FindMarker(c.c, column, row), c.column > 0);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }

    // Marker 1 ('G', second cell 'g') and marker 4 ('J', 'j') in each grid.
    struct Cells {
        int grid, m;
        int column, row, column2, row2;
    } markers[] = {
        {0, 1, 1, 1, 20, 20},  {0, 4, 20, 1, -1, -1}, {1, 1, 4, 5, 5, 10},
        {1, 4, -1, -1, -1, -1}, {2, 1, 12, 15, -1, -1}, {2, 4, 31, 19, 30, 19},
    };
    for (const Cells& m : markers) {
        SCOPED_TRACE(std::string(kDuel.Name(m.grid)) + " marker " + std::to_string(m.m));
        reader.Choose(m.grid);
        int column = 0, row = 0, column2 = 0, row2 = 0;
        reader.MarkerCells(m.m, column, row, column2, row2);
        EXPECT_EQ(column, m.column);
        EXPECT_EQ(row, m.row);
        EXPECT_EQ(column2, m.column2);
        EXPECT_EQ(row2, m.row2);
    }
}

TEST(MapFrameTest, EachGridIsFoundByItsName) {
    const struct {
        const char* name;
        int columns, rows;
    } grids[] = {{"Normal Map", 20, 20}, {"Planet Map", 20, 20}, {"Asteroid Map", 31, 19}};
    const std::vector<std::string> lines = AllLines(kDuel);
    ASSERT_EQ(kDuel.Count(), static_cast<int>(std::size(grids)));
    MapReader reader(kDuel);
    for (int i = 0; i < kDuel.Count(); ++i) {
        const auto& g = grids[i];
        SCOPED_TRACE(g.name);
        EXPECT_STREQ(kDuel.Name(i), g.name);
        // Its header is in the text once; the reader stops right after it,
        // on its top border, and its rows end at its own bottom border.
        const std::string header = std::string("// ") + g.name;
        ASSERT_EQ(std::count(lines.begin(), lines.end(), header), 1);
        auto at = std::find(lines.begin(), lines.end(), header);
        ASSERT_TRUE(reader.Find(i));
        for (int line = 0; line <= g.rows + 1; ++line) {
            ++at;
            ASSERT_NE(at, lines.end());
            EXPECT_EQ(reader.NextLine(), *at);
        }
        EXPECT_EQ(*at, " +" + std::string(static_cast<std::size_t>(g.columns), '-') + "+");
    }
    EXPECT_FALSE(reader.Find(3));
}

}  // namespace

#endif
