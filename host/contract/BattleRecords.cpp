// What a Battle tells of its records: units by team or handle, requests
// by code and per-unit state derived from them.
#include "Battle.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace host {

namespace {

// The unit record with this handle, or null; 0 is no unit's handle.
template <class Units>
auto FindIn(Units& units, HostHandle handle) -> decltype(&units.front()) {
    // Handle 0 returns null at once. Otherwise the first record with the handle wins, in the order
    // the host learnt of units; the template serves const and non-const deques alike.
    if (handle == 0) return nullptr;
    const auto it = std::find_if(units.begin(), units.end(), [handle](const UnitRecord& u) { return u.handle == handle; });
    return it != units.end() ? &*it : nullptr;
}

// The last request pred accepts, or null.
template <class Pred>
const Request* LastWhere(const std::vector<Request>& requests, Pred pred) {
    // Reverse iterators make the first match the latest request; &*it is the element itself.
    const auto it = std::find_if(requests.rbegin(), requests.rend(), pred);
    return it != requests.rend() ? &*it : nullptr;
}

}  // namespace

// Matching requests are copied in arrival order; the result is empty if none match.
std::vector<Request> Battle::Requests(int code) const {
    std::vector<Request> out;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(out),
                 [code](const Request& r) { return r.code == code; });
    return out;
}

// Counts by the team a unit was created in, not currentTeam, and skips refused units. For team 2
// with records accepted, refused, accepted, Unit(2, 1) is the third record.
const UnitRecord& Battle::Unit(int team, int index) const {
    int seen = 0;
    for (const UnitRecord& u : units_) {
        if (u.team != team || u.refused) continue;
        if (seen++ == index) return u;
    }
    throw std::out_of_range("host::Battle::Unit: team " + std::to_string(team) + " has no unit " +
                            std::to_string(index) + " (it has " + std::to_string(seen) + ")");
}

// Uses the same filter as Unit, so Unit(team, UnitCount(team) - 1) is that team's last accepted
// unit.
int Battle::UnitCount(int team) const {
    return static_cast<int>(std::count_if(units_.begin(), units_.end(), [team](const UnitRecord& u) {
        return u.team == team && !u.refused;
    }));
}

// Returns a pointer into the deque, which stays valid while more units are appended.
UnitRecord* Battle::FindByHandle(HostHandle handle) { return FindIn(units_, handle); }

const UnitRecord& Battle::UnitByHandle(HostHandle handle) const {
    if (const UnitRecord* u = FindIn(units_, handle)) return *u;
    throw std::out_of_range("host::Battle: no unit with handle " + std::to_string(handle));
}

std::optional<Request> Battle::LastRequest(int code, HostHandle unit) const {
    const Request* r = LastWhere(requests_, [&](const Request& q) { return q.code == code && q.unit == unit; });
    if (r == nullptr) return std::nullopt;
    return *r;
}

// HandleRequest fills this map from REQ_SET_EVENT_MASK and REQ_MOVE_TO, with the later request
// overwriting the earlier.
int Battle::EventMask(HostHandle unit) const {
    const auto it = eventMasks_.find(unit);
    return it != eventMasks_.end() ? it->second : 0;
}

std::optional<HostHandle> Battle::OrderTarget(HostHandle unit) const {
    // Only a REQ_ORDER whose first equals ORDER_TARGET counts, and the target is read from third.
    const Request* r = LastWhere(requests_, [&](const Request& q) {
        return q.code == REQ_ORDER && q.unit == unit && q.first == ORDER_TARGET;
    });
    if (r == nullptr) return std::nullopt;
    return r->third;
}

std::optional<std::string> Battle::NextScript() const {
    // The latest REQ_NEXT_SCRIPT wins, whichever unit sent it.
    const Request* r = LastWhere(requests_, [](const Request& q) { return q.code == REQ_NEXT_SCRIPT; });
    if (r == nullptr) return std::nullopt;
    return r->text;
}

std::optional<std::string> Battle::Name(HostHandle unit) const {
    const auto r = LastRequest(REQ_SET_NAME, unit);
    if (!r) return std::nullopt;
    return r->name;
}

std::optional<float> Battle::Level(HostHandle unit) const {
    const auto r = LastRequest(REQ_SET_LEVEL, unit);
    if (!r) return std::nullopt;
    return r->value;
}

std::vector<std::pair<int, int>> Battle::Timers() const {
    std::vector<std::pair<int, int>> out;
    for (const Request& r : requests_) {
        // Each pair is built as (second, first): the timer number is read from second and the
        // duration from first.
        if (r.code == REQ_SET_TIMER) out.emplace_back(r.second, r.first);
    }
    return out;
}

std::vector<int> Battle::Sounds() const {
    std::vector<int> out;
    for (const Request& r : requests_) {
        // The sound number is read from first, one entry per request, repeats included.
        if (r.code == REQ_PLAY_SOUND) out.push_back(r.first);
    }
    return out;
}

}  // namespace host
