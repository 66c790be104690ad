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

}  // namespace

UnitStats ClassStats(const std::string& code) {
    const std::string hull = Hull(code);
    if (code.rfind("PL", 0) == 0 || hull.rfind("PL", 0) == 0) return {UnitKind::Planet, 3.0f, 8.0f, 0.0f, 200, false};
    if (Contains(code, "BAT") || Contains(code, "BASE") || HullStartsWith(hull, {"SB", "OUT"})) {
        return {UnitKind::Base, 4.0f, 6.0f, 0.0f, 300, false};
    }
    if (Contains(code, "DEF")) return {UnitKind::Platform, 2.0f, 3.0f, 0.0f, 80, false};
    if (code.rfind("M-", 0) == 0) return {UnitKind::Monster, 2.0f, 3.0f, 0.4f, 150, false};
    if (HullStartsWith(hull, {"DN", "BB", "BCH", "CV"})) return {UnitKind::Ship, 3.0f, 3.0f, 0.4f, 150, true};
    if (HullStartsWith(hull, {"CA", "CC", "CL", "CS", "BC", "CW", "NCL", "D7", "LR"})) {
        return {UnitKind::Ship, 2.0f, 2.0f, 0.5f, 100, true};
    }
    return {UnitKind::Ship, 1.0f, 1.0f, 0.6f, 50, true};
}

namespace {
constexpr CatalogueEntry kCatalogue[] = {
    {"ANY-FF", 50}, {"ANY-DD", 75}, {"ANY-CL", 100}, {"ANY-CA", 125}, {"ANY-BCH", 150}, {"ANY-DN", 200},
};
}  // namespace

std::span<const CatalogueEntry> GroupCatalogue() { return kCatalogue; }

const CatalogueEntry& PickGroupClass(int budget, std::mt19937& rng) {
    int within = 0;
    for (const CatalogueEntry& e : kCatalogue) within += e.points <= budget ? 1 : 0;
    if (within == 0) return kCatalogue[0];
    const int pick = std::uniform_int_distribution<int>(0, within - 1)(rng);
    return kCatalogue[pick];  // the catalogue is ordered by points
}

}  // namespace host
