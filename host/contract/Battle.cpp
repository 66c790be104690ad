// The Battle's construction, configuration and calls into the plug-in.
#include "Battle.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace host {

// ---------------------------------------------------------------------------
// Construction and configuration

Battle* Battle::current_ = nullptr;

namespace {

// Returns the path unchanged so the check can run inside the member-initializer list, before the
// Plugin is constructed from that path.
const std::string& CheckNoBattle(const std::string& path, const Battle* current) {
    if (current != nullptr) {
        throw std::logic_error("host::Battle: another Battle is alive; only one may exist at a time");
    }
    return path;
}

// The setup record before a test changes it: all zero, but empty value
// lists and no map override.
MissionSetup DefaultSetup() {
    // Value-initialization zeroes every field; then each of the three lists starts with only its
    // end marker, and the map override is set away from zero.
    MissionSetup setup{};
    setup.list1[0] = SETUP_LIST12_END;
    setup.list2[0] = SETUP_LIST12_END;
    setup.list3[0] = SETUP_LIST3_END;
    setup.mapOverride = -1;
    return setup;
}

}  // namespace

// current_ is claimed only after every member has been built, so a Plugin that throws while
// loading leaves no Battle registered and a later Battle can still be made.
Battle::Battle(const std::string& scriptPath)
    : ownedPlugin_(std::make_unique<Plugin>(CheckNoBattle(scriptPath, current_))),
      plugin_(ownedPlugin_.get()),
      setup_(DefaultSetup()) {
    current_ = this;
}

// Borrows the plug-in: ownedPlugin_ stays empty. The one-Battle check runs in the body, after
// setup_ is built but still before current_ is claimed.
Battle::Battle(Plugin& plugin) : plugin_(&plugin), setup_(DefaultSetup()) {
    CheckNoBattle(plugin.path(), current_);
    current_ = this;
}

// Clears the static pointer only if it still names this Battle, so callbacks arriving later find
// null and return their fallback answers.
Battle::~Battle() {
    if (current_ == this) current_ = nullptr;
}

void Battle::AddSetupUnit(std::string classCode, int column, int row) {
    // The current count is the slot the new unit takes; after two calls n is 2, so the unit goes
    // into setupUnits[2] and setupUnitCount becomes 3.
    const int n = static_cast<int>(setupClassCodes_.size());
    if (n >= MAX_SETUP_UNITS) throw std::length_error("host::Battle::AddSetupUnit: at most 3 setup units");
    // The codes live in a deque so the c_str() pointers stored in setup_ stay valid as more codes
    // are appended.
    setupClassCodes_.push_back(std::move(classCode));
    SetupUnit& unit = setup_.setupUnits[n];
    // Resets the slot so fields a test wrote there earlier do not carry into the new unit.
    unit = SetupUnit{};
    unit.classCode = setupClassCodes_.back().c_str();
    unit.column = column;
    unit.row = row;
    // The team is copied now; changing setup().playerTeam afterwards does not affect units already
    // added.
    unit.team = setup_.playerTeam;
    setup_.setupUnitCount = n + 1;
}

// ---------------------------------------------------------------------------
// Operations

std::size_t Battle::BeginCall(std::string operation, std::string arguments) {
    // The call starts with an empty result until EndCall fills it in; the log entry stores the
    // call's index, so calls stay interleaved in order with the callbacks they trigger.
    calls_.push_back({std::move(operation), std::move(arguments), std::nullopt});
    log_.push_back({LogKind::Call, calls_.size() - 1});
    return calls_.size() - 1;
}

void Battle::EndCall(std::size_t index, long long result) { calls_[index].result = result; }

int Battle::GetVersion() { return slot::GetVersion(script()); }

bool Battle::GetSettings(Settings& out) { return GetSettings(out, SETTINGS_VERSION); }

// out.version is set before the call so the plug-in sees the requested version; the rest of out
// stays as the caller prepared it.
bool Battle::GetSettings(Settings& out, float version) {
    std::ostringstream args;
    args << "version " << version;
    const std::size_t call = BeginCall("GetSettings", args.str());
    out.version = version;
    const bool ok = slot::GetSettings(script(), &out);
    EndCall(call, ok);
    // Rethrown only after EndCall, so the result is recorded even when a callback inside the call
    // failed.
    RethrowPending();
    return ok;
}

void Battle::Initialize() {
    Script* s = script();
    // Callbacks are installed before Initialize so the plug-in can already make requests and
    // create units during it.
    if (install_.request) slot::SetRequestFn(s, &Battle::RequestCallback);
    if (install_.createUnit) slot::SetCreateUnitFn(s, &Battle::CreateUnitCallback);
    if (install_.message) slot::SetMessageFn(s, &Battle::MessageCallback);
    if (install_.random) slot::SetRandomFn(s, &Battle::RandomCallback);
    BeginCall("Initialize", "");
    slot::Initialize(s, &setup_);
    // A null pointer from the plug-in becomes an empty string.
    mapName_ = setup_.mapName != nullptr ? setup_.mapName : "";
    title_ = setup_.title != nullptr ? setup_.title : "";
    RethrowPending();
}

void Battle::Register(UnitRecord& unit) {
    // Every unit of every battle is registered: formatted without a stream.
    const std::size_t call = BeginCall("OnUnitCreated", "team " + std::to_string(unit.team) + ", unit id " +
                                                            std::to_string(unit.unitId) + ", handle " +
                                                            std::to_string(unit.handle));
    // The handle is kept in a local because a create-unit callback during OnUnitCreated may
    // replace the record in place, so unit is not read after the call.
    const HostHandle handle = unit.handle;
    const bool done = slot::OnUnitCreated(script(), unit.team, unit.unitId, handle);
    // The record may have been completed in place by an adoption meanwhile;
    // find it again by handle.
    if (UnitRecord* u = FindByHandle(handle)) u->registered = done;
    EndCall(call, done);
}

namespace {

// Adoptions are skipped: they carry the handle of a unit the host reported, taken from
// creation.setupIndex, instead of getting a new one here.
bool NeedsPlacing(const UnitRecord& u) { return u.created && !u.adopt && !u.refused && !u.placed; }

}  // namespace

bool Battle::HasUnplacedUnits() const {
    // Starts at placedUpTo_ because every record before it is settled.
    for (std::size_t i = placedUpTo_; i < units_.size(); ++i) {
        if (NeedsPlacing(units_[i])) return true;
    }
    return false;
}

void Battle::PlaceUnits() {
    if (!HasUnplacedUnits()) return;
    // The cell index is rebuilt only when missing or when the map name changed since it was read;
    // an empty map name builds it from an empty Grid without reading the map.
    if (!cells_ || gridName_ != mapName_) {
        cells_ = CellIndex(mapName_.empty() ? Grid{} : FindGrid(ReadMap(script()), mapName_));
        gridName_ = mapName_;
    }
    // Units created while reporting (by ConfigureUnits, say) are placed too.
    for (std::size_t i = placedUpTo_; i < units_.size(); ++i) {
        UnitRecord& u = units_[i];
        if (!NeedsPlacing(u)) continue;
        if (u.marker > 0) {
            std::optional<std::pair<int, int>> cell, cell2;
            if (const auto c = MarkerChar(u.marker)) cell = cells_->Find(*c);
            if (const auto c = SecondMarkerChar(u.marker)) cell2 = cells_->Find(*c);
            // markerFound tells only whether the first cell was found. With the first cell at (4,
            // 7) and no second cell, both cells become (4, 7); with neither found, both become (1,
            // 1).
            u.markerFound = cell.has_value();
            if (!cell) cell = std::make_pair(1, 1);
            if (!cell2) cell2 = cell;
            u.placedColumn = cell->first;
            u.placedRow = cell->second;
            u.placedColumn2 = cell2->first;
            u.placedRow2 = cell2->second;
        } else {
            // The record's cells count from 0 and placed cells count from 1, so column 0, row 2
            // becomes 1, 3.
            u.placedColumn = u.column + 1;
            u.placedRow = u.row + 1;
            u.placedColumn2 = u.column2 + 1;
            u.placedRow2 = u.row2 + 1;
        }
        u.placed = true;
        // nextHandle_ is shared with AddHostUnit, so handles are never reused within a Battle.
        u.handle = nextHandle_++;
        u.currentTeam = u.team;
        Register(u);
        // Rethrown per unit: a failing callback stops placement, placedUpTo_ is not advanced, and
        // the next call retries the units still unplaced.
        RethrowPending();
    }
    // Everything up to the current end is settled, including units created during the loop.
    placedUpTo_ = units_.size();
}

HostHandle Battle::AddHostUnit(int team, int unitId, int column, int row) {
    // The plug-in did not create this record, so NeedsPlacing skips it; it is placed at once on
    // the given cells, with no +1 shift.
    UnitRecord u;
    u.hostUnit = true;
    u.team = team;
    u.currentTeam = team;
    u.unitId = unitId;
    u.handle = nextHandle_++;
    u.placed = true;
    u.placedColumn = u.placedColumn2 = column;
    u.placedRow = u.placedRow2 = row;
    units_.push_back(u);
    Register(units_.back());
    RethrowPending();
    // Returns the local copy's handle, because the record in the deque may be replaced by an
    // adoption during Register.
    return u.handle;
}

int Battle::Event(int code, HostHandle unit, int team, int v1, int v2, int v3, int v4) {
    HostEvent event{};
    event.code = code;
    event.unit = unit;
    event.team = team;
    event.value1 = v1;
    event.value2 = v2;
    event.value3 = v3;
    event.value4 = v4;
    // The plug-in gets its own HostEvent; the record kept here holds result 0 until the call
    // returns.
    events_.push_back({code, unit, team, v1, v2, v3, v4, 0});
    const std::size_t index = events_.size() - 1;
    log_.push_back({LogKind::Event, index});
    const int result = slot::OnEvent(script(), &event);
    events_[index].result = result;
    RethrowPending();
    return result;
}

// The team field follows from what the event's unit field holds: the
// unit's current team for a unit, NO_UNIT_TEAM for a timer or a team.
int Battle::SendAbout(int code, HostHandle unitField, int v1) {
    // A code with no row counts as about a unit. Destroy looks up the unit's current team and
    // throws std::out_of_range for an unknown handle, while a timer row sends the timer number in
    // the unit field with NO_UNIT_TEAM.
    const EventRow* row = FindEvent(code);
    const bool aboutUnit = row == nullptr || row->about == EventAbout::Unit;
    return Event(code, unitField, aboutUnit ? UnitByHandle(unitField).currentTeam : NO_UNIT_TEAM, v1);
}

int Battle::Destroy(HostHandle unit) { return SendAbout(EV_DESTROYED, unit); }

int Battle::Capture(HostHandle unit, int newTeam) {
    const int result = SendAbout(EV_CAPTURED, unit, newTeam);
    // The team changes after the event, so the plug-in sees the old team in the team field and the
    // new one in value1.
    if (UnitRecord* u = FindByHandle(unit)) u->currentTeam = newTeam;
    return result;
}

int Battle::Disable(HostHandle unit) { return SendAbout(EV_DISABLED, unit); }

int Battle::Timer(int timerNumber) { return SendAbout(EV_TIMER, timerNumber); }

int Battle::Menu(HostHandle unit, int textIndex) { return SendAbout(EV_MENU, unit, textIndex); }

int Battle::Scan(HostHandle unit, int state) { return SendAbout(EV_SCAN, unit, state); }

int Battle::TeamLeft(int team) { return SendAbout(EV_TEAM_LEFT, team); }

int Battle::PlayerShip(HostHandle unit) { return SendAbout(EV_PLAYER_SHIP, unit, static_cast<int>(unit)); }

// ---------------------------------------------------------------------------
// After the battle

int Battle::EndMessageCount() { return slot::GetEndMessageCount(script()); }

std::string Battle::EndMessage(int i) { return ReadText(slot::GetEndMessage(script(), i)); }

std::vector<std::string> Battle::EndTexts() {
    // A negative count gives no texts, and a count above 100 reads only 100.
    const int count = std::clamp(EndMessageCount(), 0, 100);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(EndMessage(i));
    return texts;
}

std::array<int, 5> Battle::Prestige() {
    std::array<int, 5> prestige{};
    // Scores 0 to 4; score 5 is read separately by OutcomeLevel.
    for (int i = 0; i < 5; ++i) prestige[static_cast<std::size_t>(i)] = Score(i);
    return prestige;
}

int Battle::OutcomeLevel() { return Score(5); }

int Battle::Score(int i) { return slot::GetScore(script(), i); }

std::string Battle::Briefing() { return ReadText(slot::GetBriefing(script())); }

int Battle::Finish(int code) {
    const std::size_t call = BeginCall("Finish", "code " + std::to_string(code));
    const int result = slot::Finish(script(), code);
    EndCall(call, result);
    RethrowPending();
    return result;
}

std::vector<std::string> Battle::MapLines() { return ReadMap(script()); }

int Battle::Relation(int teamA, int teamB) { return slot::GetRelation(script(), teamA, teamB); }

}  // namespace host
