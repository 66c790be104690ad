// Unit classes as the simulated battle sees them: what a ship-class code
// makes of a unit (kind, strength, points), and the catalogue the host
// picks from for a group (see docs/battle-model.md).
#pragma once

#include <random>
#include <span>
#include <string>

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
};
UnitStats ClassStats(const std::string& classCode);

// The classes the host picks from for a unit created without a class code
// (a group): each with its point value.
struct CatalogueEntry {
    const char* classCode;
    int points;
};
std::span<const CatalogueEntry> GroupCatalogue();
// A class whose points are within the budget, drawn from rng; the cheapest
// when none is.
const CatalogueEntry& PickGroupClass(int budget, std::mt19937& rng);

}  // namespace host
