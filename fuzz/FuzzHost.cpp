/*
 * Plays the host against a plug-in under test. Each value the host sends or answers is drawn from
 * the fuzz input with a planned value that a seed input replays, and each answer the plug-in gives
 * is checked against the contract, aborting through Violation at the first breach. Run installs
 * the callbacks, then makes calls while input remains, up to kMaxCalls. The static callbacks reach
 * the running host through current, which the constructor sets and the destructor clears. The host
 * records each unit the plug-in created, with its handle and whether it was bound, so later events
 * and bindings can name it.
 */
#include "FuzzHost.h"

#include <bit>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

#include "Contract.h"

namespace fuzz {

namespace slot = host::slot;
using Request = host::RawRequest;

namespace {
// The host whose plug-in is running: the callbacks are plain functions.
FuzzHost* current = nullptr;

// The result bits OnEvent may answer.
constexpr int kResultBits = RESULT_OPPONENT_MASK | RESULT_PLAYER_DISABLED | RESULT_PLAYER_LEFT | RESULT_65536 |
                            RESULT_PLAYER_DESTROYED | RESULT_PLAYER_CAPTURED | RESULT_TOP_BITS;

// The calls an input draws, weighted: events and bindings come most often.
constexpr Op kOps[] = {
    Op::OnEvent,         Op::OnEvent,        Op::OnEvent,        Op::OnEvent,      Op::OnEvent,
    Op::OnEvent,         Op::OnEvent,        Op::OnEvent,        Op::OnUnitCreated, Op::OnUnitCreated,
    Op::OnUnitCreated,   Op::OnUnitCreated,  Op::Initialize,     Op::GetVersion,   Op::RewindMap,
    Op::NextMapLine,     Op::ReadMap,        Op::GetBriefing,    Op::GetEndMessageCount, Op::GetEndMessage,
    Op::GetScore,        Op::GetSettings,    Op::Finish,         Op::GetRelation,  Op::SetRequestFn,
    Op::SetCreateUnitFn, Op::SetMessageFn,   Op::SetRandomFn,    Op::AfterBattle,  Op::GetEndMessage,
    Op::GetScore,        Op::GetRelation,
};

// Finds a planned op's first place in the weighted table so the draw can plan it; an op not in the
// table plans index 0.
std::size_t OpIndex(Op op) {
    for (std::size_t i = 0; i < std::size(kOps); ++i)
        if (kOps[i] == op) return i;
    return 0;
}

// Every call into the plug-in is counted in the process-wide totals.
std::uint64_t& Calls() { return RunTotals().calls; }

// Reads every byte of a C string of at most `limit` characters; returns
// its length, or aborts when no terminator comes within the limit.
std::size_t ReadCString(const char* s, std::size_t limit, const char* what) {
    if (s == nullptr) Violation(std::string(what) + ": null string");
    // The volatile sum keeps each byte read from being optimised away.
    volatile unsigned sum = 0;
    // At most limit + 1 bytes are read: a string of exactly limit characters passes, one of limit
    // + 1 aborts.
    for (std::size_t n = 0; n <= limit; ++n) {
        if (s[n] == '\0') return n;
        sum = sum + static_cast<unsigned char>(s[n]);
    }
    Violation(std::string(what) + ": no terminator within " + std::to_string(limit) + " characters");
}

// A text the plug-in hands out: a sane layout, every unit readable.
void CheckText(const TStringLayout* text, const char* what) {
    if (text == nullptr) Violation(std::string(what) + ": null text");
    const std::int32_t length = text->length;
    if (length < 0 || length > kMaxTextLength)
        Violation(std::string(what) + ": text length " + std::to_string(length));
    if (length > 0 && text->begin == nullptr) Violation(std::string(what) + ": text without units");
    // end must be exactly begin + length, and storage must end at or past end; for an empty text
    // with null begin, end must be null too.
    if (text->end != text->begin + length || text->endOfStorage < text->end)
        Violation(std::string(what) + ": text whose begin, end and storage disagree with its length");
    volatile unsigned sum = 0;
    // Every unit is read, so one that cannot be read stops the run here.
    for (std::int32_t i = 0; i < length; ++i) sum = sum + text->begin[i];
    // The 8-bit copy is optional; when present it must hold at least one byte, and all of it is
    // read.
    if (text->narrow != nullptr) {
        if (text->narrowSize < 1) Violation(std::string(what) + ": 8-bit copy of size " + std::to_string(text->narrowSize));
        for (std::int32_t i = 0; i < text->narrowSize; ++i) sum = sum + static_cast<unsigned char>(text->narrow[i]);
    }
}
}  // namespace

Totals& RunTotals() {
    static Totals totals;
    return totals;
}

void Trace(const char* format, ...) {
    // Read once per process: tracing is on whenever SCR_FUZZ_TRACE is set, whatever its value.
    static const bool on = std::getenv("SCR_FUZZ_TRACE") != nullptr;
    if (!on) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void Violation(const std::string& what) {
    std::fprintf(stderr, "==scr_fuzz== contract violation: %s\n", what.c_str());
    std::fflush(stderr);
    // Aborting makes the breach a crash the fuzzer keeps, with its message already flushed.
    std::abort();
}

// The callbacks reach the host constructed last.
FuzzHost::FuzzHost(host::Script* script, Input& input) : script_(script), in_(input) { current = this; }

FuzzHost::~FuzzHost() { current = nullptr; }

int FuzzHost::Unbound() const {
    int n = 0;
    for (const Unit& u : units_) n += u.bound ? 0 : 1;
    return n;
}

// ---- Draws ------------------------------------------------------------------------

// Each draws the plan through the input (never returns it unread), so
// that a seed input replays the planned value.
int FuzzHost::Int32(int plan, int low, int high) {
    static constexpr int kEdges[] = {0, -1, 1, INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1};
    // The planned branch is 0 when the plan lies in [low, high] and 1 otherwise, so a seed replays
    // it exactly: plan 5 in [-3, 12] plans branch 0 then 5; plan 100 plans branch 1 then 100.
    const bool small = plan >= low && plan <= high;
    switch (in_.Int(0, 2, small ? 0 : 1)) {
        case 0: return in_.Int(low, high, small ? plan : low);
        case 1: return in_.Int(INT_MIN, INT_MAX, plan);
        default: return in_.OneOf(kEdges, 0);
    }
}

HostHandle FuzzHost::Handle(HostHandle plan, int low, int high) {
    constexpr HostHandle kMin = std::numeric_limits<HostHandle>::min();
    constexpr HostHandle kMax = std::numeric_limits<HostHandle>::max();
    static constexpr HostHandle kEdges[] = {0, -1, kMin, kMax, INT_MIN, INT_MAX, HostHandle{INT_MAX} + 1};
    const bool small = plan >= low && plan <= high;
    // Drawn like Int32, but over HostHandle's own range and with its extremes among the edges.
    switch (in_.Int(0, 2, small ? 0 : 1)) {
        case 0: return in_.Int<HostHandle>(low, high, small ? plan : low);
        case 1: return in_.Int<HostHandle>(kMin, kMax, plan);
        default: return in_.OneOf(kEdges, 0);
    }
}

float FuzzHost::Float(float plan) {
    static const float kValues[] = {0.0f,  1.0f,     10.0f,   29.999f, 30.0f,    30.001f,
                                    60.0f, 80.0f,    100.0f,  5000.0f, -1.0f,    -30.0f,
                                    1e30f, -1e30f,   std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::denorm_min()};
    // The plan is matched by its bits, which lets a NaN plan find its entry where == would not;
    // when several entries match, the last one is kept.
    std::size_t planIndex = std::size(kValues);
    for (std::size_t i = 0; i < std::size(kValues); ++i)
        if (std::memcmp(&kValues[i], &plan, sizeof plan) == 0) planIndex = i;
    // An unmatched plan leaves planIndex equal to the table size; the modulo keeps the planned
    // index in range, and branch 1 is planned then so the raw bits replay the plan.
    if (in_.Int(0, 1, planIndex < std::size(kValues) ? 0 : 1) == 0) return in_.OneOf(kValues, planIndex % std::size(kValues));
    return std::bit_cast<float>(in_.Int<std::uint32_t>(0, UINT32_MAX, std::bit_cast<std::uint32_t>(plan)));
}

// ---- The host's calls ----------------------------------------------------------------

void FuzzHost::Start(int installPlan) {
    Version();
    // One bit per callback: 5 installs the request and message callbacks and leaves the other two
    // unset.
    const int install = in_.Int(0, 15, installPlan);
    Trace("start: callbacks installed 0x%x", install);
    Install(Op::SetRequestFn, (install & 1) != 0);
    Install(Op::SetCreateUnitFn, (install & 2) != 0);
    Install(Op::SetMessageFn, (install & 4) != 0);
    Install(Op::SetRandomFn, (install & 8) != 0);
}

void FuzzHost::Install(Op op, bool on) {
    ++Calls();
    switch (op) {
        case Op::SetRequestFn: slot::SetRequestFn(script_, on ? &FuzzHost::OnRequest : nullptr); break;
        case Op::SetCreateUnitFn: slot::SetCreateUnitFn(script_, on ? &FuzzHost::OnCreateUnit : nullptr); break;
        case Op::SetMessageFn: slot::SetMessageFn(script_, on ? &FuzzHost::OnMessage : nullptr); break;
        default: slot::SetRandomFn(script_, on ? &FuzzHost::OnRandom : nullptr); break;
    }
}

void FuzzHost::Run() {
    Start();
    // kMaxCalls bounds a run even when input is left over.
    for (int n = 0; n < kMaxCalls && in_.More(); ++n) Call();
}

void FuzzHost::Call(const Plan& plan) {
    // Events and bindings fill most of the table, so they are drawn most often.
    const Op op = kOps[in_.Int<std::size_t>(0, std::size(kOps) - 1, OpIndex(plan.op))];
    Trace("call %d", static_cast<int>(op));
    switch (op) {
        case Op::GetVersion: Version(); break;
        case Op::Initialize: Initialize(); break;
        case Op::OnUnitCreated: UnitCreated(); break;
        case Op::OnEvent: Event(plan); break;
        case Op::RewindMap:
            ++Calls();
            slot::RewindMap(script_);
            break;
        case Op::NextMapLine: ReadMapLine(); break;
        case Op::ReadMap: ReadMap(); break;
        case Op::GetBriefing: Briefing(); break;
        case Op::GetEndMessageCount: EndMessageCount(); break;
        // Each range reaches a little past the valid indices, so refusals of bad indices are drawn
        // too.
        case Op::GetEndMessage: EndMessage(Int32(plan.argument, -3, 12)); break;
        case Op::GetScore: Score(Int32(plan.argument, -3, 8)); break;
        case Op::GetSettings: Settings(); break;
        case Op::Finish:
            ++Calls();
            slot::Finish(script_, Int32(plan.argument, -3, 3));
            break;
        case Op::GetRelation: Relation(Int32(plan.argument, -3, 22), Int32(plan.argument2, -3, 22)); break;
        case Op::SetRequestFn:
        case Op::SetCreateUnitFn:
        case Op::SetMessageFn:
        // Planned to install, so a seed input keeps the callback set.
        case Op::SetRandomFn: Install(op, in_.Bool(true)); break;
        case Op::AfterBattle: AfterBattle(); break;
    }
}

void FuzzHost::Initialize() {
    // A fresh record for each call, kept until the next: the plug-in may
    // hold on to what it points at during the battle.
    setup_ = std::make_unique<MissionSetup>();
    BuildSetup(*setup_);
    Trace("Initialize: mode %d, team %d, race %d, %d setup units", setup_->placementMode, setup_->playerTeam,
          setup_->playerRace, setup_->setupUnitCount);
    ++Calls();
    slot::Initialize(script_, setup_.get());
    // The title is the plug-in's and changes on GetSettings: a host copies
    // it now. The map name is the plug-in's static text.
    ReadCString(setup_->title, kMaxTextLength, "Initialize's title");
    ReadCString(setup_->mapName, kMaxMapLine, "Initialize's map name");
}

void FuzzHost::FillList(std::int32_t* list, int space, int terminator, std::initializer_list<int> plan) {
    // The count is planned as the plan's length; entries past the plan plan 0.
    const int n = in_.Int(0, space, static_cast<int>(plan.size()));
    for (int i = 0; i < n; ++i) {
        const int planned = i < static_cast<int>(plan.size()) ? plan.begin()[i] : 0;
        list[i] = Int32(planned, -2, 40);
    }
    // A full list gets no terminator; a shorter one usually gets the terminator but may get a
    // stray value.
    if (n < space) list[n] = in_.Bool(true) ? terminator : Int32(0, -2, 40);
}

void FuzzHost::BuildSetup(MissionSetup& s) {
    s.placementMode = Int32(0, -1, 6);
    s.playerTeam = Int32(0, -3, 25);
    s.playerRace = Int32(1, -2, 10);
    FillList(s.list1, SETUP_LIST1_SPACE, SETUP_LIST12_END, {1, 2, 3});
    FillList(s.list2, SETUP_LIST2_SPACE, SETUP_LIST12_END, {4, 1});
    s.setupUnitCount = Int32(1, -9, 9);
    for (int j = 0; j < MAX_SETUP_UNITS; ++j) {
        SetupUnit& unit = s.setupUnits[j];
        // Embedded NUL bytes end the C string early: any valid C string.
        classCodes_[j] = in_.String(1024, j == 0 ? "F-CA" : "F-FF");
        // The pointer stays valid while classCodes_ holds the string, that is until the next
        // BuildSetup replaces it.
        unit.classCode = classCodes_[j].c_str();
        unit.marker = Int32(0, -2, 40);
        unit.column = Int32(5 + j, -5, 45);
        unit.row = Int32(5, -5, 45);
        unit.column2 = Int32(-1, -5, 45);
        unit.row2 = Int32(-1, -5, 45);
        // Planned as the player's team, so a seed puts setup units on the player's side.
        unit.team = Int32(s.playerTeam, -3, 25);
    }
    FillList(s.list3, SETUP_LIST3_SPACE, SETUP_LIST3_END, {2, 3});
    s.mapOverride = Int32(-1, -3, 6);
    for (int i = 0; i < PLACEMENT_SLOTS; ++i) {
        s.slotKinds[i] = Int32(0, -1, 4);
        s.slotFlags[i] = in_.Int<std::uint8_t>(0, 255, 0);
    }
}

void FuzzHost::UnitCreated() {
    int team = 0, unitId = 0;
    HostHandle handle = 0;
    Unit* unit = nullptr;
    std::size_t next = 0;
    while (next < units_.size() && units_[next].bound) ++next;
    const std::size_t known = units_.size();
    // With no known units only the anything case can run, since the others index units_.
    switch (known == 0 ? 2 : in_.Int(0, 3, 0)) {
        case 0:  // the next unit the host has not placed yet
            // When every unit is bound, the last one is bound again.
            unit = &units_[next < known ? next : known - 1];
            break;
        case 1:  // any unit, again
            unit = &units_[in_.Int<std::size_t>(0, known - 1, 0)];
            break;
        case 2:  // anything
            team = Int32(0, -3, 25);
            unitId = Int32(1, -3, 30);
            handle = Handle(nextHandle_, -3, 3000);
            break;
        default:  // a unit of a known team the plug-in never asked for
            team = units_[in_.Int<std::size_t>(0, known - 1, 0)].team;
            unitId = Int32(1, -3, 30);
            handle = Handle(nextHandle_, -3, 3000);
            break;
    }
    if (unit != nullptr) {
        team = unit->team;
        unitId = unit->unitId;
        handle = unit->handle;
    }
    ++Calls();
    const bool done = slot::OnUnitCreated(script_, team, unitId, handle);
    Trace("OnUnitCreated(%d, %d, %" PRIdPTR ") -> %d", team, unitId, handle, done);
    // The unit counts as bound whatever the plug-in answered.
    if (unit != nullptr) unit->bound = true;
}

void FuzzHost::Event(const Plan& plan) {
    HostEvent event{};
    // The code: a known one, one bit (bit 31 included), none, any bits.
    switch (in_.Int(0, 4, 0)) {
        case 0: {
            // Any code of the contract's table, in its order.
            const std::span<const host::EventRow> events = host::EventTable();
            const host::EventRow* planned = host::FindEvent(plan.code);
            // The planned code's place in the contract's table, or 0 when it names no known code.
            const auto planIndex = planned != nullptr ? static_cast<std::size_t>(planned - events.data()) : 0;
            event.code = in_.OneOf(events, planIndex).code;
            break;
        }
        case 1: event.code = static_cast<int>(1u << in_.Int(0, 31, 0)); break;
        case 2: event.code = 0; break;
        case 3: event.code = static_cast<int>(in_.Int<std::uint32_t>(0, UINT32_MAX, 0)); break;
        // Two drawn bits, possibly the same, so this can give a single bit too.
        default: event.code = static_cast<int>((1u << in_.Int(0, 31, 0)) | (1u << in_.Int(0, 31, 0))); break;
    }
    // The unit field: a unit the plug-in created, a number (timer, team), anything.
    const Unit* unit = nullptr;
    switch (in_.Int(0, 2, static_cast<int>(plan.unit))) {
        case 0:
            if (!units_.empty()) {
                // plan.index picks the unit, drawn within the units known.
                unit = &units_[in_.Int<std::size_t>(0, units_.size() - 1, static_cast<std::size_t>(plan.index))];
                event.unit = unit->handle;
            }
            break;
        case 1: event.unit = in_.Int(-3, 25, plan.index); break;
        default: event.unit = Handle(0, -3, 3000); break;
    }
    switch (in_.Int(0, 3, static_cast<int>(plan.team))) {
        // Planned to match the chosen unit's team, or no team when no unit was chosen.
        case 0: event.team = unit != nullptr ? unit->team : NO_UNIT_TEAM; break;
        case 1: event.team = NO_UNIT_TEAM; break;
        case 2: event.team = in_.Int(-5, 40, 0); break;
        default: event.team = in_.Int(INT_MIN, INT_MAX, 0); break;
    }
    event.value1 = Int32(plan.value1, -3, 40);
    event.value2 = Int32(0, -3, 40);
    event.value3 = Int32(0, -3, 40);
    event.value4 = Int32(0, -3, 40);
    ++Calls();
    const int result = slot::OnEvent(script_, &event);
    Trace("OnEvent(code %d, unit %" PRIdPTR ", team %d, values %d %d %d %d) -> %d", event.code, event.unit, event.team,
          event.value1, event.value2, event.value3, event.value4, result);
    // Any bit outside the known result bits breaks the contract.
    if ((result & ~kResultBits) != 0) Violation("OnEvent answered unknown result bits " + std::to_string(result));
}

void FuzzHost::Settings() {
    static const float kVersions[] = {SETTINGS_VERSION, 0.0f, -SETTINGS_VERSION, 5.0f, 6.0000005f, 5.9999995f,
                                      std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::infinity()};
    host::Settings settings;
    // Filled with 0xA5 so a write to any field shows against the copy taken before the call.
    std::memset(&settings, 0xA5, sizeof settings);
    settings.version = in_.Bool(true) ? in_.OneOf(kVersions, 0)
                                      : std::bit_cast<float>(in_.Int<std::uint32_t>(0, UINT32_MAX, 0));
    host::Settings before;
    std::memcpy(&before, &settings, sizeof settings);
    ++Calls();
    const bool filled = slot::GetSettings(script_, &settings);
    Trace("GetSettings(version %g) -> %d", static_cast<double>(settings.version), filled);
    // A record of any other version, NaN included, must be refused and left untouched byte for
    // byte.
    if (settings.version != SETTINGS_VERSION) {
        if (filled) Violation("GetSettings filled a record of version " + std::to_string(settings.version));
        if (std::memcmp(&before, &settings, sizeof settings) != 0)
            Violation("GetSettings wrote into a record of another version");
        return;
    }
    if (!filled) Violation("GetSettings refused a record of version 6.0");
    // The title of an accepted record must be a readable C string.
    ReadCString(settings.title, kMaxTextLength, "GetSettings' title");
}

void FuzzHost::ReadMapLine() {
    ++Calls();
    // A null line is the end of the map.
    if (const char* line = slot::NextMapLine(script_)) ReadCString(line, kMaxMapLine, "map line");
}

void FuzzHost::ReadMap() {
    ++Calls();
    slot::RewindMap(script_);
    // Rewinds first, then reads at most kMaxMapLines lines; a map still going after them breaks
    // the contract.
    for (int n = 0; n < kMaxMapLines; ++n) {
        ++Calls();
        const char* line = slot::NextMapLine(script_);
        if (line == nullptr) return;
        ReadCString(line, kMaxMapLine, "map line");
    }
    Violation("the map text has no end within " + std::to_string(kMaxMapLines) + " lines");
}

void FuzzHost::EndMessage(int index) {
    ++Calls();
    CheckText(slot::GetEndMessage(script_, index), "GetEndMessage");
}

void FuzzHost::Score(int index) {
    ++Calls();
    const int score = slot::GetScore(script_, index);
    Trace("GetScore(%d) -> %d", index, score);
    // The outcome level must lie in 0..NOT_RATED.
    if (index == OUTCOME_LEVELS && (score < 0 || score > NOT_RATED))
        Violation("GetScore(5), the outcome level, answered " + std::to_string(score));
    // Indices outside 0..OUTCOME_LEVELS must answer 0.
    if ((index < 0 || index > OUTCOME_LEVELS) && score != 0)
        Violation("GetScore(" + std::to_string(index) + ") answered " + std::to_string(score));
}

void FuzzHost::Relation(int teamA, int teamB) {
    ++Calls();
    const int relation = slot::GetRelation(script_, teamA, teamB);
    const bool known = teamA >= 0 && teamA < TEAM_COUNT && teamB >= 0 && teamB < TEAM_COUNT;
    // Teams outside 0..TEAM_COUNT - 1 must have relation 0.
    if (!known && relation != 0)
        Violation("GetRelation(" + std::to_string(teamA) + ", " + std::to_string(teamB) + ") answered " +
                  std::to_string(relation));
}

void FuzzHost::Version() {
    ++Calls();
    if (const int version = slot::GetVersion(script_); version != SCRIPT_INTERFACE_VERSION)
        Violation("GetVersion answered " + std::to_string(version));
}

void FuzzHost::Briefing() {
    ++Calls();
    CheckText(slot::GetBriefing(script_), "GetBriefing");
}

int FuzzHost::EndMessageCount() {
    ++Calls();
    const int count = slot::GetEndMessageCount(script_);
    Trace("GetEndMessageCount -> %d", count);
    // The count must fit 0..MAX_END_MESSAGES, since AfterBattle reads that many messages.
    if (count < 0 || count > MAX_END_MESSAGES) Violation("GetEndMessageCount answered " + std::to_string(count));
    return count;
}

void FuzzHost::AfterBattle() {
    // Reads what the count announces, every score up to the outcome level and the briefing, then
    // finishes with 0.
    const int count = EndMessageCount();
    for (int i = 0; i < count; ++i) EndMessage(i);
    for (int i = 0; i <= OUTCOME_LEVELS; ++i) Score(i);
    Briefing();
    ++Calls();
    slot::Finish(script_, 0);
}

// ---- The callbacks -------------------------------------------------------------------

// The records come opaque through the contract's function types; here they
// are read with the host's own layouts.
void FuzzHost::OnRequest(RequestRecord* record) {
    if (current == nullptr) Violation("a request outside any call of the host");
    if (record == nullptr) Violation("a null request");
    // The opaque record is read through the host's own request layout.
    current->Answer(*reinterpret_cast<Request*>(record));
}

void FuzzHost::Answer(Request& r) {
    const host::RequestRow* contract = host::FindRequest(r.code);
    if (contract == nullptr) Violation("unknown request code " + std::to_string(r.code));
    CheckText(&r.text, "request text");
    if ((contract->args & host::arg::Name) != 0)
        ReadCString(r.name, kMaxTextLength, (std::string(contract->name) + "'s name").c_str());
    // Officer slots must lie in 0..OFFICER_SLOTS - 1.
    if (r.code == REQ_OFFICER && (r.first < 0 || r.first >= OFFICER_SLOTS))
        Violation("REQ_OFFICER for slot " + std::to_string(r.first));
    // The answer, in the form and the field the code's row names, drawn
    // around what a well-behaved host answers.
    switch (contract->answer) {
        case host::Answer::FloatAtValue:  // a range, or a unit's damage
            // A query plans 10.0; any other float answer plans 0.0.
            host::WriteValueAnswer(r, Float(r.code == REQ_QUERY ? 10.0f : 0.0f));
            break;
        case host::Answer::Cell: {
            const int column = Int32(4, -3, 45);
            const int row = Int32(4, -3, 45);
            host::WriteCellAnswer(r, column, row);
            break;
        }
        case host::Answer::IntAtThird:  // the difficulty, or the stores' count (the one sent)
            // The difficulty plans DIFFICULTY_AVERAGE within -2..4; any other code echoes the
            // count it sent in third.
            host::WriteIntAnswer(r, r.code == REQ_GET_DIFFICULTY ? Handle(DIFFICULTY_AVERAGE, -2, 4)
                                                                 : Handle(r.third, -3, 100));
            break;
        case host::Answer::IntAtFirst:  // the player's choice
            host::WriteIntAnswer(r, Int32(0, -2, 6));
            break;
        case host::Answer::None: break;
    }
    Trace("  request %d unit %" PRIdPTR " first %d second %d third %" PRIdPTR " value %g", r.code, r.unit, r.first,
          r.second, r.third, static_cast<double>(r.value));
}

void FuzzHost::OnCreateUnit(UnitSpec* creation) {
    if (current == nullptr) Violation("a creation outside any call of the host");
    if (creation == nullptr) Violation("a null creation");
    current->Create(*creation);
}

void FuzzHost::Create(UnitSpec& c) {
    // A group creation has no class code, so a null one is allowed.
    if (c.classCode != nullptr) ReadCString(c.classCode, 4096, "class code");
    if (c.team < 0 || c.team >= TEAM_COUNT) Violation("a unit for team " + std::to_string(c.team));
    if (c.adopt > 1) Violation("adopt flag " + std::to_string(c.adopt));
    // The host's answer: the point value and its id, -1 to refuse.
    c.points = Int32(100, -5, 1000);
    // Planned as the next host id in sequence; the range includes -1, so refusals are drawn as
    // well.
    c.hostId = Int32(nextHostId_, -1, 40);
    Trace("  create team %d unit %d adopt %d -> points %d, host id %d", c.team, c.unitId, c.adopt, c.points, c.hostId);
    // A refused unit is not recorded and uses up no host id.
    if (c.hostId == -1) return;
    ++nextHostId_;
    if (c.adopt == 1) {
        // An adopted unit keeps the plug-in's handle from setupIndex and counts as bound; a new
        // unit takes the next handle and waits for OnUnitCreated.
        units_.push_back({c.team, c.unitId, c.setupIndex, true});
    } else {
        units_.push_back({c.team, c.unitId, nextHandle_++, false});
    }
}

void FuzzHost::OnMessage(TextRecord* record, int kind, HostHandle) {
    if (current == nullptr) Violation("a message outside any call of the host");
    // The message record is read through the host's tString layout.
    const auto* text = reinterpret_cast<TStringLayout*>(record);
    CheckText(text, "message text");
    // Only kinds from MSG_SHORT to MSG_NOTICE are allowed.
    if (kind < MSG_SHORT || kind > MSG_NOTICE) Violation("message kind " + std::to_string(kind));
    Trace("  message kind %d, %d units", kind, text->length);
}

int FuzzHost::OnRandom(int low, int high) {
    if (current == nullptr) Violation("a random draw outside any call of the host");
    if (low > high) Violation("a random draw from " + std::to_string(low) + " to " + std::to_string(high));
    Input& in = current->in_;
    // Within the range, its ends, or anything (a host may misbehave).
    switch (in.Int(0, 3, 0)) {
        // The midpoint is summed in long long so the ends of int cannot overflow: low 1 and high
        // 10 plan 5, and INT_MIN with INT_MAX plans 0.
        case 0: return in.Int(low, high, static_cast<int>((static_cast<long long>(low) + high) / 2));
        case 1: return in.Bool(true) ? low : high;
        // Just outside the range (wrapping at the ends of int).
        case 2: return static_cast<int>(in.Bool(true) ? static_cast<unsigned>(low) - 1u : static_cast<unsigned>(high) + 1u);
        // Any int at all, planned as low.
        default: return current->Int32(low, INT_MIN, INT_MAX);
    }
}

}  // namespace fuzz
