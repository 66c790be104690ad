// Unit classes as the simulated battle sees them: what a ship-class code
// makes of a unit (kind, strength, points), and the catalogue the host
// picks from for a group (see docs/battle-model.md).
#pragma once

#include <random>
#include <span>
#include <string>

#include "RandomSource.h"

namespace host {


enum class UnitKind { Ship, Base, Platform, Planet, Monster };
const char* UnitKindName(UnitKind kind);

// What the world makes of a ship-class code (see docs/battle-model.md).
struct UnitStats {
    UnitKind kind = UnitKind::Ship;
    float power = 1.0f;        // fire per second, in damage units
    float toughness = 1.0f;    // damage taken is divided by it
    float speed = 0.5f;        // cells per second; 0 = never moves
    int points = 50;           // the point value the host answers
    bool capturable = true;
    bool known = true;         // a row of the table matched the code
};
// A class the table does not know fights as one of the ship rows, picked
// by `unknownDraw` in 0..9: 0-2 a frigate, 3-5 a destroyer, 6-7 a light
// cruiser, 8 a cruiser, 9 a battlecruiser. The world draws it once per
// battle for each such class code.
inline constexpr int UNKNOWN_CLASS_DRAWS = 10;
UnitStats ClassStats(const std::string& classCode, int unknownDraw = 0);

// The classes the host picks from for a unit created without a class code
// (a group): each with its point value.
struct CatalogueEntry {
    const char* classCode;
    int points;
};
std::span<const CatalogueEntry> GroupCatalogue();
// A class whose points are within the budget, drawn from rng; the cheapest
// when none is.
const CatalogueEntry& PickGroupClass(int budget, MersenneTwister& rng);

}  // namespace host
