#include "MissionMap.h"

#include "tString.h"

MissionMap::MissionMap(std::initializer_list<const char*> names, std::initializer_list<const char*> lines)
    : names_(names), lines_(lines) {
    lines_.push_back(nullptr);
}

namespace {

// The digit of group `n` of five columns or rows (1 to 9, as the layout's
// checks allow).
char GroupDigit(int n) { return static_cast<char>('0' + n); }

}  // namespace

void MissionMap::AddLine(const std::string& line) {
    text_ += line;
    text_ += '\0';
}

void MissionMap::AddGrid(const char* name, const MapFrame& frame, std::span<const MapCell> cells) {
    names_.push_back(name);
    AddLine(std::string("// ") + name);

    // Top border: '_' per column, the group's digit on every fifth.
    std::string line = " +";
    for (int c = 1; c <= frame.columns; ++c) line += c % 5 == 0 ? GroupDigit(c / 5) : '_';
    AddLine(line + "+");

    const auto width = static_cast<std::size_t>(frame.columns);
    std::vector<std::string> rows(static_cast<std::size_t>(frame.rows), std::string(width, '.'));
    for (const MapCell& cell : cells)
        rows[static_cast<std::size_t>(cell.row - 1)][static_cast<std::size_t>(cell.column - 1)] = cell.character;
    for (int r = 1; r <= frame.rows; ++r) {
        // The label: blank, or the group's digit on every fifth row.
        line.assign(1, r % 5 == 0 ? GroupDigit(r / 5) : ' ');
        AddLine(line + "|" + rows[static_cast<std::size_t>(r - 1)] + "|");
    }

    AddLine(" +" + std::string(width, '-') + "+");

    // Column ruler: each group's digit under its fifth column (column c
    // stands at position c + 1), then the tail.
    line.assign(6, ' ');
    line += GroupDigit(1);
    for (int group = 2; group <= frame.columns / 5; ++group) {
        line += "    ";
        line += GroupDigit(group);
    }
    AddLine(line + frame.rulerTail);
}

void MissionMap::Finish() {
    AddLine("///");
    // text_ no longer changes, so pointers into it stay valid.
    for (std::size_t start = 0; start < text_.size(); start = text_.find('\0', start) + 1)
        lines_.push_back(text_.data() + start);
    lines_.push_back(nullptr);
}

const char* MissionMap::Name(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return names_[static_cast<std::size_t>(index)];
}

const char* MissionMap::NextLine(int& cursor) const {
    if (cursor < 0 || cursor >= static_cast<int>(lines_.size())) return nullptr;
    const char* line = lines_[static_cast<std::size_t>(cursor)];
    if (line != nullptr) ++cursor;
    return line;
}

bool MapReader::Find(int index) {
    Rewind();
    const char* name = map_.Name(index);
    if (name == nullptr) return false;
    const tString wanted(name);
    while (const char* line = NextLine()) {
        if (line[0] == '/' && line[1] == '/' && tString(line).Find(wanted, 0) >= 0) return true;
    }
    return false;
}

bool MapReader::FindMarker(char c, int& column, int& row) {
    column = -1;
    row = -1;
    if (!Find(chosen_)) return false;
    // Characters are compared as signed bytes, so codes of 128 and above
    // never match a marker.
    if (static_cast<signed char>(c) < 0) return false;
    for (int r = 1;; ++r) {
        const char* line = NextLine();
        if (line == nullptr || line[0] == '/') return false;
        const char* p = line;
        while (*p == ' ') ++p;
        if (*p == '+') {
            --r;  // a border is not a row
            continue;
        }
        while (*p != '\0' && *p != '|') ++p;
        if (*p == '\0') return false;  // the column ruler ends the grid
        ++p;
        for (int col = 1; *p != '\0' && *p != '|'; ++p, ++col) {
            if (*p == c) {
                column = col;
                row = r;
                return true;
            }
        }
    }
}

void MapReader::MarkerCells(int m, int& column, int& row, int& column2, int& row2) {
    FindMarker(MissionMap::MarkerChar(m), column, row);
    FindMarker(MissionMap::SecondMarkerChar(m), column2, row2);
}
