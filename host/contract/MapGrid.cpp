/*
 * Turns a plug-in's map text into lines and picks one named map's grid out of them. ReadMap pulls
 * the lines through the script's map reader, and FindGrid finds the "//" header and splits each
 * row at its bars. FindCell, or a CellIndex built once from the Grid, gives a character's first
 * cell, counted from 1. MarkerChar and SecondMarkerChar give the character to look up for a marker
 * number.
 */
#include "MapGrid.h"

#include <algorithm>

namespace host {

MapText ReadMap(Script* script) {
    MapText lines;
    if (script == nullptr) return lines;
    // Rewinding first makes the lines start at the top even if the reader had already been
    // advanced.
    slot::RewindMap(script);
    for (int i = 0; i < MAX_MAP_LINES; ++i) {
        const char* line = slot::NextMapLine(script);
        if (line == nullptr) break;
        lines.emplace_back(line);
    }
    return lines;
}

namespace {

// Leading spaces are skipped, so an indented "+---+" counts as a border, while a blank or
// all-space line does not.
bool IsBorder(const std::string& line) {
    const auto pos = line.find_first_not_of(' ');
    return pos != std::string::npos && line[pos] == '+';
}

}  // namespace

Grid FindGrid(const std::vector<std::string>& lines, const std::string& mapName) {
    Grid grid;
    const int count = static_cast<int>(lines.size());
    int header = -1;
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (line.compare(0, 2, "//") == 0 && line.find(mapName) != std::string::npos) {
            header = i;
            break;
        }
    }
    if (header < 0) return grid;

    grid.found = true;
    grid.headerIndex = header;
    grid.header = lines[static_cast<std::size_t>(header)];
    grid.endIndex = count;
    for (int i = header + 1; i < count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        // This is tested before the border test, so the next map's header ends this grid.
        if (!line.empty() && line[0] == '/') {
            grid.endIndex = i;
            break;
        }
        if (IsBorder(line)) {
            // A border before any row is the top and one after rows is the bottom; any further
            // borders are skipped.
            if (grid.rows.empty()) {
                if (grid.topIndex < 0) {
                    grid.top = line;
                    grid.topIndex = i;
                }
            } else if (grid.bottomIndex < 0) {
                grid.bottom = line;
                grid.bottomIndex = i;
            }
            continue;
        }
        const auto bar = line.find('|');
        if (bar == std::string::npos) {
            grid.footer = line;
            grid.footerIndex = i;
            grid.endIndex = i;
            break;
        }
        const auto close = line.find('|', bar + 1);
        // Without a closing bar the cells run to the line's end. For "a|xy|", bar is 1 and close
        // is 4, so there are 2 cells.
        const auto cellCount = (close == std::string::npos ? line.size() : close) - bar - 1;
        grid.labels.push_back(line.substr(0, bar));
        grid.rows.push_back(line.substr(bar + 1, cellCount));
        grid.rowIndex.push_back(i);
        grid.width = std::max(grid.width, static_cast<int>(cellCount));
    }
    grid.height = static_cast<int>(grid.rows.size());
    return grid;
}

std::optional<std::pair<int, int>> FindCell(const Grid& grid, char c) {
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const auto col = grid.rows[r].find(c);
        if (col != std::string::npos) {
            return std::make_pair(static_cast<int>(col) + 1, static_cast<int>(r) + 1);
        }
    }
    return std::nullopt;
}

CellIndex::CellIndex(const Grid& grid) {
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const std::string& row = grid.rows[r];
        for (std::size_t col = 0; col < row.size(); ++col) {
            // The unsigned cast keeps negative chars inside the array, and only the first
            // occurrence in reading order is stored, as in FindCell.
            auto& cell = cells_[static_cast<unsigned char>(row[col])];
            if (!cell) cell = std::make_pair(static_cast<int>(col) + 1, static_cast<int>(r) + 1);
        }
    }
}

namespace {

std::optional<char> CharOf(int base, int marker) {
    // This keeps base + marker at most 127, so for base 70 markers 1..57 give codes 71..127.
    if (marker < 1 || marker > 127 - base) return std::nullopt;
    return static_cast<char>(base + marker);
}

}  // namespace

std::optional<char> MarkerChar(int marker) { return CharOf(70, marker); }
std::optional<char> SecondMarkerChar(int marker) { return CharOf(102, marker); }

}  // namespace host
