// The world inside the plug-in's calls: its answers to requests and
// creations (which the Battle's hooks let it give), and the units it
// learns from the Battle's records.
#include "World.h"

namespace host::world {

SimUnit* Simulation::Find(HostHandle handle) {
    if (SimUnit* u = byHandle_.Get(handle)) return u;
    SyncUnits();
    return byHandle_.Get(handle);
}

SimUnit* Simulation::FindByLabel(int team, int index) {
    SyncUnits();
    for (SimUnit& u : units_) {
        if (u.homeTeam == team && u.index == index) return &u;
    }
    return nullptr;
}

// Adds every placed unit of the Battle, in creation order.
void Simulation::SyncUnits() {
    const auto& records = battle_.Units();
    while (syncCursor_ < records.size()) {
        const UnitRecord& r = records[syncCursor_];
        if (r.refused || !r.created) {
            ++syncCursor_;
            continue;
        }
        if (!r.placed) break;
        SimUnit u;
        u.handle = r.handle;
        u.homeTeam = r.team;
        u.team = r.currentTeam;
        u.index = teamCounts_[static_cast<std::size_t>(std::clamp(r.team, 0, kTeams - 1))]++;
        u.classCode = r.chosenClass;
        u.stats = ClassStats(r.chosenClass);
        if (!u.stats.known) {
            // What an unknown class fights as, drawn once per battle for each code.
            auto drawn = unknownClasses_.find(r.chosenClass);
            if (drawn == unknownClasses_.end()) {
                drawn = unknownClasses_.emplace(r.chosenClass, Draw(0, UNKNOWN_CLASS_DRAWS - 1)).first;
            }
            u.stats = ClassStats(r.chosenClass, drawn->second);
        }
        u.x = static_cast<float>(r.placedColumn);
        u.y = static_cast<float>(r.placedRow);
        // A team that retreated comes back with a unit created for it later.
        if (const auto t = static_cast<std::size_t>(Team(u)); retreated_[t]) left_[t] = retreated_[t] = false;
        SimUnit& added = units_.push_back(std::move(u));
        byHandle_.Add(added.handle, &added);
        ++syncCursor_;
    }
}

// The world's class and point answers, after the Battle's own (its creation hook).
void Simulation::OnCreate(const UnitSpec& creation, UnitRecord& unit) {
    if (unit.adopt) return;
    if (creation.classCode == nullptr) {
        const CatalogueEntry& pick = PickGroupClass(creation.hostId, world_);
        unit.chosenClass = pick.classCode;
        unit.points = pick.points;
    } else {
        unit.points = ClassStats(unit.chosenClass).points;
    }
}

// The world's answers to requests and what it makes of the plug-in's
// orders, after the Battle's own answer and before the Battle records it
// (its request hook).
void Simulation::OnRequest(RawRequest& r) {
    SimUnit* u = r.unit > 0 ? Find(r.unit) : nullptr;
    switch (r.code) {
        case REQ_QUERY: {
            const SimUnit* other = Find(static_cast<HostHandle>(r.second));
            WriteValueAnswer(r, u != nullptr && other != nullptr ? Distance(*u, *other) : 0.0f);
            break;
        }
        case REQ_GET_CONDITION:
            WriteValueAnswer(r, u != nullptr ? std::min(u->damage, 100.0f) : 0.0f);
            break;
        case REQ_GET_POSITION:
            if (u != nullptr) WriteCellAnswer(r, u->Column() - 1, u->Row() - 1);
            break;
        case REQ_ASK:
            WriteIntAnswer(r, options_.askAnswer ? *options_.askAnswer : Roll(0, 1));
            break;
        case REQ_MOVE_TO:
            if (u != nullptr) {
                u->moving = true;
                u->destX = static_cast<float>(r.column + 1);
                u->destY = static_cast<float>(r.row + 1);
            }
            break;
        case REQ_ORDER:
            if (u != nullptr && r.first == ORDER_TARGET) u->orderTarget = r.third;
            if (u != nullptr && r.first == ORDER_WITHDRAW) u->withdrawn = true;
            break;
        case REQ_TAKE_COMMAND:
            if (u != nullptr) commanded_ = u->handle;
            break;
        case REQ_SET_RELATION:
            if (r.second >= 0 && r.second < kTeams && r.third >= 0 && r.third < kTeams) {
                relation_[static_cast<std::size_t>(r.second)][static_cast<std::size_t>(r.third)] = r.first;
            }
            break;
        case REQ_SET_ATTRIBUTE:
            if (u == nullptr) break;
            if (r.first == ATTR_29) u->attribute29 = r.value >= 100.0f;
            if (r.first == ATTR_DAMAGE && r.value > 0.0f && !u->destroyed) {
                u->damage += r.value;
                if (u->damage >= 100.0f) queuedDestroys_.emplace_back(u->handle, u->attribute29);
            }
            break;
        case REQ_MENU_ITEM:
            if (u == nullptr) break;
            if (r.first >= 0) {
                u->menu[r.second] = MenuEntry{r.first, ReadText(&r.text)};
            } else {
                u->menu.erase(r.second);
            }
            break;
        case REQ_SET_TIMER:
            timers_[r.second] = Timer{now_ + std::max(1, r.first), timerSerial_++};
            break;
        case REQ_SET_NAME:
            if (u != nullptr && r.name != nullptr) u->name = r.name;
            break;
        default:
            break;
    }
}

void Simulation::AfterCall() {
    battle_.PlaceUnits();
    SyncUnits();
    FlushLog();
}

}  // namespace host::world
