#include "UnitClasses.h"

#include <algorithm>
#include <initializer_list>

namespace host {

const char* UnitKindName(UnitKind kind) {
    switch (kind) {
        case UnitKind::Ship: return "ship";
        case UnitKind::Base: return "base";
        case UnitKind::Platform: return "platform";
        case UnitKind::Planet: return "planet";
        case UnitKind::Monster: return "monster";
    }
    return "ship";
}

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The hull part of a class code: after the race prefix ("F-DNH" -> "DNH").
std::string Hull(const std::string& code) {
    const auto dash = code.find('-');
    return dash == std::string::npos ? code : code.substr(dash + 1);
}

bool HullStartsWith(const std::string& hull, std::initializer_list<const char*> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* p) { return hull.rfind(p, 0) == 0; });
}

// The strength table of docs/battle-model.md, first matching row wins.
// Speed and points are what the host answers and moves by in every mode
// (event files too); power and toughness matter only in fire.
constexpr UnitStats kFrigate{UnitKind::Ship, 1.0f, 1.5f, 0.6f, 50, true};
constexpr UnitStats kDestroyer{UnitKind::Ship, 1.5f, 1.8f, 0.6f, 50, true};
constexpr UnitStats kLightCruiser{UnitKind::Ship, 2.0f, 2.5f, 0.5f, 100, true};
constexpr UnitStats kCruiser{UnitKind::Ship, 2.5f, 3.0f, 0.5f, 100, true};
constexpr UnitStats kBattlecruiser{UnitKind::Ship, 3.5f, 4.5f, 0.4f, 150, true};

UnitStats TableRow(const std::string& code, const std::string& hull, int unknownDraw) {
    if (code.rfind("PL", 0) == 0 || hull.rfind("PL", 0) == 0) return {UnitKind::Planet, 0.0f, 10.0f, 0.0f, 200, false};
    if (Contains(code, "BAT") || Contains(code, "BASE") || HullStartsWith(hull, {"SB", "OUT"})) {
        return {UnitKind::Base, 3.0f, 8.0f, 0.0f, 300, false};
    }
    if (Contains(code, "DEF")) return {UnitKind::Platform, 1.0f, 2.5f, 0.0f, 80, false};
    if (code.rfind("M-", 0) == 0) return {UnitKind::Monster, 2.5f, 4.0f, 0.4f, 150, false};
    if (HullStartsWith(hull, {"DN", "BB"})) return {UnitKind::Ship, 4.0f, 5.0f, 0.4f, 150, true};
    if (HullStartsWith(hull, {"BCH", "CV"})) return kBattlecruiser;
    if (HullStartsWith(hull, {"CL", "LR"})) return kLightCruiser;
    if (HullStartsWith(hull, {"CA", "CC", "CS", "BC", "CW", "NCL", "D7"})) return kCruiser;
    if (HullStartsWith(hull, {"DD", "DW"})) return kDestroyer;
    if (HullStartsWith(hull, {"FF"})) return kFrigate;
    // A class the table does not know: it moves and counts as a small ship
    // (what the host answers for it in every mode), and fights as the ship
    // row the battle drew for it.
    static constexpr const UnitStats* kDraws[UNKNOWN_CLASS_DRAWS] = {
        &kFrigate, &kFrigate, &kFrigate, &kDestroyer, &kDestroyer, &kDestroyer, &kLightCruiser, &kLightCruiser,
        &kCruiser, &kBattlecruiser};
    const UnitStats& drawn = *kDraws[std::clamp(unknownDraw, 0, UNKNOWN_CLASS_DRAWS - 1)];
    return {UnitKind::Ship, drawn.power, drawn.toughness, 0.6f, 50, true, false};
}

}  // namespace

UnitStats ClassStats(const std::string& code, int unknownDraw) {
    const std::string hull = Hull(code);
    UnitStats stats = TableRow(code, hull, unknownDraw);
    // A refit ("F-CC+") fires and holds a quarter better.
    if (!hull.empty() && hull.back() == '+') {
        stats.power *= 1.25f;
        stats.toughness *= 1.25f;
    }
    return stats;
}

namespace {
constexpr CatalogueEntry kCatalogue[] = {
    {"ANY-FF", 50}, {"ANY-DD", 75}, {"ANY-CL", 100}, {"ANY-CA", 125}, {"ANY-BCH", 150}, {"ANY-DN", 200},
};
}  // namespace

std::span<const CatalogueEntry> GroupCatalogue() { return kCatalogue; }

const CatalogueEntry& PickGroupClass(int budget, MersenneTwister& rng) {
    int within = 0;
    for (const CatalogueEntry& e : kCatalogue) within += e.points <= budget ? 1 : 0;
    if (within == 0) return kCatalogue[0];
    const int pick = std::uniform_int_distribution<int>(0, within - 1)(rng);
    return kCatalogue[pick];  // the catalogue is ordered by points
}

}  // namespace host
