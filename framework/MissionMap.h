// MissionMap: a plug-in's battle maps, compiled in as ASCII text, and the
// reader the host and the framework share.
//
// The text is a title line, then per map a "//" header naming it, a top
// border, one "|"-framed line per grid row, a bottom border and a column
// ruler, and finally "///". A unit created with marker m stands on the
// cell holding character MARKER_BASE + m; its second cell holds
// SECOND_MARKER_BASE + m.
//
// A mission declares its maps as a title and grids, each grid a name, a
// frame (columns, rows, what follows the last number of the column ruler)
// and the characters that stand on it; every other cell is empty ('.'):
//
//   constexpr MapCell kMapCells[] = {
//       {'G', 26, 25}, {'g', 12, 25},  // marker 1: the player's ship
//       {'*', 22, 19}, {'*', 22, 23},  // terrain
//   };
//   const MissionMap kMap{MapLayout{
//       "Campaign Mission Maps",
//       MapGrid{"Open Space", {.columns = 30, .rows = 30, .rulerTail = " "}, kMapCells}}};
//
// The declaration is checked at build time: a cell outside its frame, two
// cells on one place, '.', '|', a control or non-ASCII character
// as a cell, a frame the rulers cannot number, or a grid name that the
// reader would find in an earlier grid's header does not compile (the
// compiler reports the grid or layout as "not a constant expression",
// pointing at the check that failed). The lines themselves are written out
// once, when the plug-in is loaded, and kept as long as the map object.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "HostAbi.h"

// One character on a grid, at (column, row) counted from 1 at the top left:
// column 1 is the first cell after the '|', row 1 the first grid row.
struct MapCell {
    char character = '.';
    int column = 0;
    int row = 0;
};

// A grid's size and the text after the last number of its column ruler
// (blanks only: "", " " or "  " as the mission's map has it).
struct MapFrame {
    int columns = 0;
    int rows = 0;
    const char* rulerTail = "";
};

// The build-time checks of a map declaration. A failed check throws, which
// a consteval function cannot do: the declaration then does not compile.
namespace mapcheck {

// Rulers and row labels carry one digit per group of five: up to 9 groups.
inline constexpr int kMinColumns = 5;
inline constexpr int kMaxColumns = 49;
inline constexpr int kMaxRows = 49;

consteval bool Printable(char c) { return c >= ' ' && c <= '~'; }

// A title or grid name: present, one line of printable ASCII.
consteval void CheckText(const char* text, const char* complaint) {
    if (text == nullptr) throw complaint;
    for (const char* p = text; *p != '\0'; ++p)
        if (!Printable(*p)) throw complaint;
}

consteval void CheckFrame(const MapFrame& frame) {
    if (frame.columns < kMinColumns || frame.columns > kMaxColumns)
        throw "a grid has 5 to 49 columns, so that the rulers number every group of five with one digit";
    if (frame.rows < 1 || frame.rows > kMaxRows)
        throw "a grid has 1 to 49 rows, so that every fifth row's label is one digit";
    if (frame.rulerTail == nullptr) throw "the column ruler's tail is a text, \"\" for none";
    for (const char* p = frame.rulerTail; *p != '\0'; ++p)
        if (*p != ' ') throw "the column ruler's tail is blanks only";
}

// Visible ASCII or a blank, other than the empty cell '.' and the frame's
// '|' (the reader takes a '|' as the end of the row). A blank stands in
// the grid like any other character: some maps have one.
consteval void CheckCell(const MapCell& cell, const MapFrame& frame) {
    if (cell.character < ' ' || cell.character > '~' || cell.character == '.' || cell.character == '|')
        throw "a cell holds a visible ASCII character or a blank, other than '.' and '|'";
    if (cell.column < 1 || cell.column > frame.columns || cell.row < 1 || cell.row > frame.rows)
        throw "a cell lies outside its grid's frame (cells are counted from 1)";
}

consteval void CheckPlaces(std::span<const MapCell> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            if (cells[i].column == cells[j].column && cells[i].row == cells[j].row)
                throw "two cells of a grid share one place";
}

// Whether `name` occurs in the header line "// " + `header`.
consteval bool InHeader(const char* name, const char* header) {
    std::size_t headerLength = 3;
    for (const char* p = header; *p != '\0'; ++p) ++headerLength;
    auto at = [&](std::size_t k) { return k < 3 ? "// "[k] : header[k - 3]; };
    for (std::size_t start = 0; start < headerLength; ++start) {
        std::size_t k = 0;
        while (name[k] != '\0' && start + k < headerLength && at(start + k) == name[k]) ++k;
        if (name[k] == '\0') return true;
    }
    return false;
}

}  // namespace mapcheck

// One grid: its name, frame and cells (an array or a braced list of them),
// or its name and frame alone for a grid without any.
template <std::size_t N>
struct MapGrid {
    const char* name = nullptr;
    MapFrame frame{};
    std::array<MapCell, N> cells{};

    consteval MapGrid(const char* gridName, MapFrame gridFrame, const MapCell (&gridCells)[N])
        : name(gridName), frame(gridFrame) {
        Check();
        for (std::size_t i = 0; i < N; ++i) {
            mapcheck::CheckCell(gridCells[i], frame);
            cells[i] = gridCells[i];
        }
        mapcheck::CheckPlaces(cells);
    }
    consteval MapGrid(const char* gridName, MapFrame gridFrame)
        requires(N == 0)
        : name(gridName), frame(gridFrame) {
        Check();
    }

private:
    consteval void Check() const {
        mapcheck::CheckText(name, "a grid's name is one line of printable ASCII");
        if (name[0] == '\0') throw "a grid has a name";
        mapcheck::CheckFrame(frame);
    }
};
template <std::size_t N>
MapGrid(const char*, MapFrame, const MapCell (&)[N]) -> MapGrid<N>;
MapGrid(const char*, MapFrame) -> MapGrid<0>;

// A whole map text: the title line and the grids in order. The map list
// the host is given is the grids' names in this order.
template <std::size_t... N>
struct MapLayout {
    const char* title = nullptr;
    std::tuple<MapGrid<N>...> grids;

    consteval MapLayout(const char* mapTitle, const MapGrid<N>&... mapGrids)
        requires(sizeof...(N) > 0)
        : title(mapTitle), grids(mapGrids...) {
        mapcheck::CheckText(title, "the title is one line of printable ASCII");
        if (title[0] == '\0') throw "the map has a title";
        // The reader takes the first line starting "//" that contains a
        // grid's name as that grid's header.
        if (title[0] == '/' && title[1] == '/') throw "the title line does not start with \"//\"";
        const char* names[] = {mapGrids.name...};
        for (std::size_t i = 0; i < sizeof...(N); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (mapcheck::InHeader(names[i], names[j]))
                    throw "a grid's name occurs in an earlier grid's header, where the reader would find it";
    }
};

class MissionMap {
public:
    // names: the map list; lines: the whole map text, title line first,
    // written out by hand.
    MissionMap(std::initializer_list<const char*> names, std::initializer_list<const char*> lines);

    // The map text of a layout, written out here; the map list is the
    // grids' names.
    template <std::size_t... N>
    explicit MissionMap(const MapLayout<N...>& layout) {
        AddLine(layout.title);
        std::apply([this](const auto&... grid) { (AddGrid(grid.name, grid.frame, grid.cells), ...); }, layout.grids);
        Finish();
    }

    // The lines point into the map object itself.
    MissionMap(const MissionMap&) = delete;
    MissionMap& operator=(const MissionMap&) = delete;

    int Count() const { return static_cast<int>(names_.size()); }
    const char* Name(int index) const;  // null outside the list

    // Line `cursor` of the text and the cursor moved on, or null at the end
    // (the cursor then stays).
    const char* NextLine(int& cursor) const;

    // Marker characters: the cell and the second cell of marker m.
    static char MarkerChar(int m) { return static_cast<char>(MARKER_BASE + m); }
    static char SecondMarkerChar(int m) { return static_cast<char>(SECOND_MARKER_BASE + m); }

private:
    // Writing a layout's text: AddLine and AddGrid append lines to text_;
    // Finish adds "///" and points lines_ at the start of each.
    void AddLine(const std::string& line);
    void AddGrid(const char* name, const MapFrame& frame, std::span<const MapCell> cells);
    void Finish();

    std::vector<const char*> names_;
    std::string text_;                // a layout's lines, each ended by '\0'
    std::vector<const char*> lines_;  // ends with a null pointer
};

// The one line cursor of a plug-in's map text and the chosen map. The host
// reads through it (RewindMap, NextMapLine) and so does the framework when
// it looks a marker up: a lookup leaves the cursor wherever it stopped.
class MapReader {
public:
    explicit MapReader(const MissionMap& map) : map_(map) {}

    const MissionMap& Map() const { return map_; }
    void Rewind() { cursor_ = 0; }
    const char* NextLine() { return map_.NextLine(cursor_); }

    // The map the battle uses, counted from 0.
    int Chosen() const { return chosen_; }
    void Choose(int index) { chosen_ = index; }

    // Rewinds and reads until the header of map `index`; the cursor then
    // stands on the line after it. False when no header names it.
    bool Find(int index);

    // Cell of the first `c` in the chosen map, counted from 1; false and
    // (-1, -1) when it is absent.
    bool FindMarker(char c, int& column, int& row);
    // Both cells of marker m (-1, -1 for a cell that is absent).
    void MarkerCells(int m, int& column, int& row, int& column2, int& row2);

private:
    const MissionMap& map_;
    int cursor_ = 0;
    int chosen_ = 0;
};
