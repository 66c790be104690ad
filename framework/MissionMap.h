// MissionMap: a plug-in's battle maps, compiled in as ASCII text, and the
// reader the host and the framework share.
//
// The text is a title line, then per map a "//" header naming it, a top
// border, one "|"-framed line per grid row, a bottom border and a column
// ruler, and finally "///". A unit created with marker m stands on the
// cell holding character MARKER_BASE + m; its second cell holds
// SECOND_MARKER_BASE + m.
#pragma once

#include <initializer_list>
#include <vector>

#include "HostAbi.h"

class MissionMap {
public:
    // names: the map list; lines: the whole map text, title line first.
    MissionMap(std::initializer_list<const char*> names, std::initializer_list<const char*> lines);

    int Count() const { return static_cast<int>(names_.size()); }
    const char* Name(int index) const;  // null outside the list

    // Line `cursor` of the text and the cursor moved on, or null at the end
    // (the cursor then stays).
    const char* NextLine(int& cursor) const;

    // Marker characters: the cell and the second cell of marker m.
    static char MarkerChar(int m) { return static_cast<char>(MARKER_BASE + m); }
    static char SecondMarkerChar(int m) { return static_cast<char>(SECOND_MARKER_BASE + m); }

private:
    std::vector<const char*> names_;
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
