// Battle setup: Initialize and OnUnitCreated, and the random picks.
#include "Setup.h"

#include <algorithm>

#include "MissionHooks.h"
#include "Saturate.h"

namespace {
// Entries before the terminator, read no further than the field's space.
int ListLength(const std::int32_t* list, int space, int terminator) {
    int n = 0;
    while (n < space && list[n] != terminator) ++n;
    return n;
}

bool Allowed(int value, int mask) { return value >= 0 && value < 32 && ((mask >> value) & 1) != 0; }

// The picks draw from 1..100: a draw below kOtherEntryBelow moves the
// masked pick to a drawn position; a draw of kFirstEntryFrom or more keeps
// the weighted pick on the first entry.
constexpr int kDrawLow = 1;
constexpr int kDrawHigh = 100;
constexpr int kOtherEntryBelow = 10;
constexpr int kFirstEntryFrom = 75;

// A host whose draws never land on an allowed entry would keep the masked
// pick going for ever; after this many rounds the first allowed entry wins.
constexpr int kMaxPickRounds = 1000;

// Row offsets of setup units fanned out by slot in placement mode 4.
int FanOffset(int k) {
    static constexpr int kOffsets[] = {0, 1, -1, 2, -2, 3};
    return (k >= 1 && k <= 6) ? kOffsets[k - 1] : k - 1;
}
}  // namespace

int PickFromList(const HostLink& host, const std::int32_t* list, int space, int mask) {
    const int n = ListLength(list, space, SETUP_LIST12_END);
    if (n == 0) return SETUP_LIST12_END;
    const std::int32_t* firstAllowed = std::find_if(list, list + n, [&](int v) { return Allowed(v, mask); });
    if (firstAllowed == list + n) return list[0];
    int position = 0;
    for (int round = 0; round < kMaxPickRounds; ++round) {
        if (host.Random(kDrawLow, kDrawHigh) < kOtherEntryBelow) position = host.Random(0, n - 1);
        if (position >= 0 && position < n && Allowed(list[position], mask)) return list[position];
        position = 0;
    }
    return *firstAllowed;
}

int PickWeighted(const HostLink& host, const std::int32_t* list, int space) {
    const int n = ListLength(list, space, SETUP_LIST3_END);
    if (host.Random(kDrawLow, kDrawHigh) >= kFirstEntryFrom || n == 0) return n == 0 ? SETUP_LIST3_END : list[0];
    const int position = host.Random(0, n - 1);
    return (position >= 0 && position < n) ? list[position] : list[0];
}

namespace {
void PlaceSetupUnits(MissionHooks& mission, MissionSetup& setup);
}  // namespace

int InitializeBattle(MissionHooks& mission, const HostLink& host, MissionSetup& setup) {
    MissionSettings settings{};
    mission.FillSettings(settings);

    mission.playerTeam = setup.playerTeam;
    setup.pick1 = PickFromList(host, setup.list1, SETUP_LIST1_SPACE, SETUP_LIST1_MASK);
    setup.pick2 = PickFromList(host, setup.list2, SETUP_LIST2_SPACE, settings.list2Mask);
    setup.pick3 = PickWeighted(host, setup.list3, SETUP_LIST3_SPACE);
    setup.title = settings.title;
    setup.settings128 = settings.field128;

    MapReader& map = mission.Map();
    // The map number counts from 1; a mission may pass on whatever the
    // host drew, so the index is worked out wide enough for any int.
    long long mapIndex = static_cast<long long>(mission.SetupBattle(setup)) - 1;
    if (setup.mapOverride >= 0) mapIndex = setup.mapOverride;
    if (mapIndex < 0 || mapIndex >= map.Map().Count()) mapIndex = 0;
    setup.mapIndex = static_cast<int>(mapIndex);
    setup.mapName = map.Map().Name(setup.mapIndex);
    map.Choose(setup.mapIndex);
    map.Rewind();

    mission.outcome_.Begin();
    PlaceSetupUnits(mission, setup);
    mission.CreateUnits(0);
    return mission.GetBriefingIndex();
}

namespace {
void PlaceSetupUnits(MissionHooks& mission, MissionSetup& setup) {
    Team* team = mission.PlayerTeam();

    int k = 1;
    if (setup.placementMode == PLACEMENT_MODE_SLOTS) {
        for (int slot = 0; slot < PLACEMENT_SLOTS; ++slot) {
            if (setup.slotKinds[slot] == SLOT_KIND_START && setup.slotFlags[slot] != 0) {
                k = 1 + slot;
                break;
            }
        }
    }
    const int count = std::clamp(setup.setupUnitCount, 0, MAX_SETUP_UNITS);
    for (int j = 0; j < count; ++j) {
        SetupUnit& unit = setup.setupUnits[j];
        unit.marker = k;
        unit.column2 = -1;
        unit.row2 = -1;
        unit.team = mission.playerTeam;
        if (!mission.AcceptSetupUnit(unit)) continue;

        UnitSpec creation = BlankCreation();
        creation.classCode = unit.classCode;
        creation.setupIndex = j;
        if (unit.marker > 0) {
            ++k;
            if (team != nullptr) team->CreateUnitAt(creation, unit.marker, unit.column, unit.row, unit.column2, unit.row2);
            continue;
        }
        const bool byCell = (unit.marker & MARKER_BY_CELL) != 0;
        const int m = unit.marker & ~MARKER_BY_CELL;
        if (m != 0) mission.Map().MarkerCells(m, unit.column, unit.row, unit.column2, unit.row2);
        unit.marker = 0;
        if (byCell && setup.placementMode == PLACEMENT_MODE_SLOTS) unit.row = SaturatingAdd(unit.row, FanOffset(k));
        if (j == 1) unit.column = SaturatingAdd(unit.column, -1);
        if (j == 2) unit.column = SaturatingAdd(unit.column, 1);
        if (team != nullptr) team->CreateUnitAt(creation, 0, unit.column, unit.row, unit.column2, unit.row2);
    }
}

}  // namespace

bool BindUnit(MissionHooks& mission, int teamIndex, int unitId, HostHandle handle, bool setupDone) {
    Team* team = mission.battle.GetTeam(teamIndex);
    if (team == nullptr) return setupDone;

    Ship* ship = team->FindByUnitId(unitId);
    if (ship == nullptr) {
        if (!team->AdoptUnit(unitId, handle)) return setupDone;
        ship = team->FindByUnitId(unitId);
        if (ship == nullptr) return setupDone;
    }
    ship->SetHandle(handle);
    ship->SetStatus(REGISTERED, true);
    ship->SetEventMask(DEFAULT_EVENT_MASK);

    if (setupDone) {
        mission.AddUnit(ship);
    } else if (mission.battle.AllRegistered()) {
        mission.Configure();
        setupDone = true;
    }
    return setupDone;
}
