// The fuzzing host: drives one freshly loaded plug-in through its seventeen
// operations in the order, with the arguments and with the callback answers
// its Input draws, and checks everything the plug-in hands back against the
// contract's limits. A violation prints what was wrong and aborts, so that
// libFuzzer records the input as a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Input.h"
#include "ScriptSlots.h"

namespace fuzz {

// The host's calls. Besides the seventeen operations: ReadMap (RewindMap,
// then NextMapLine until null) and AfterBattle (the host's reading after a
// battle: end texts, scores, briefing, Finish).
enum class Op : std::uint8_t {
    GetVersion,
    Initialize,
    OnUnitCreated,
    OnEvent,
    RewindMap,
    NextMapLine,
    ReadMap,
    GetBriefing,
    GetEndMessageCount,
    GetEndMessage,
    GetScore,
    GetSettings,
    Finish,
    GetRelation,
    SetRequestFn,
    SetCreateUnitFn,
    SetMessageFn,
    SetRandomFn,
    AfterBattle,
};

// What the unit field of an event holds.
enum class EventUnit : std::uint8_t { Known, Number, Any };
// What the team field of an event holds.
enum class EventTeam : std::uint8_t { OfUnit, NoUnit, Small, Any };

// One call as a well-behaved host would make it: the plan the input's draws
// are given (only seed writing follows it).
struct Plan {
    Op op = Op::GetVersion;
    // OnEvent: the code, the unit field (the index-th unit the plug-in
    // created, or the number itself: a timer, a team), the team field and
    // value1.
    int code = 0;
    EventUnit unit = EventUnit::Known;
    int index = 0;
    EventTeam team = EventTeam::OfUnit;
    int value1 = 0;
    // GetEndMessage, GetScore, GetRelation's first team, Finish: the
    // argument; GetRelation's second team.
    int argument = 0;
    int argument2 = 0;
};

// What the host knows of a unit the plug-in created (or adopted) and the
// host accepted.
struct Unit {
    int team;
    int unitId;
    HostHandle handle;
    bool bound;
};

// Totals over the whole run, reported at exit.
struct Totals {
    std::uint64_t inputs = 0;
    std::uint64_t calls = 0;  // operations called on plug-ins
};
Totals& RunTotals();

// Every check of the harness: prints the violation and aborts.
[[noreturn]] void Violation(const std::string& what);

// With SCR_FUZZ_TRACE set in the environment the host prints every call,
// callback and answer to stderr: how to read what a crashing input does.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

class FuzzHost {
public:
    FuzzHost(host::Script* script, Input& input);
    ~FuzzHost();
    FuzzHost(const FuzzHost&) = delete;
    FuzzHost& operator=(const FuzzHost&) = delete;

    // The host's start: GetVersion, then the callbacks the input installs
    // (all four in the plan).
    void Start(int installPlan = 0xF);
    // One call, drawn from the input.
    void Call(const Plan& plan = {});
    // Calls until the input is used up or the call limit is reached.
    void Run();

    const std::vector<Unit>& Units() const { return units_; }
    int Unbound() const;

    // The callbacks, as the plug-in calls them.
    static void OnRequest(RequestRecord* record);
    static void OnCreateUnit(UnitSpec* creation);
    static void OnMessage(TextRecord* record, int kind, HostHandle unit);
    static int OnRandom(int low, int high);

private:
    void Install(Op op, bool on);
    void Version();
    void Briefing();
    int EndMessageCount();
    void Initialize();
    void BuildSetup(MissionSetup& setup);
    void FillList(std::int32_t* list, int space, int terminator, std::initializer_list<int> plan);
    void UnitCreated();
    void Event(const Plan& plan);
    void Settings();
    void ReadMapLine();
    void ReadMap();
    void AfterBattle();
    void EndMessage(int index);
    void Score(int index);
    void Relation(int teamA, int teamB);

    void Answer(BasicHostRequest<TStringLayout>& request);
    void Create(UnitSpec& creation);

    // Draws: the plan, a value from a small range, any value of the type,
    // or an edge of the type.
    int Int32(int plan, int low, int high);
    HostHandle Handle(HostHandle plan, int low, int high);
    float Float(float plan);

    host::Script* script_;
    Input& in_;
    std::unique_ptr<MissionSetup> setup_;
    std::string classCodes_[MAX_SETUP_UNITS];
    std::vector<Unit> units_;
    int nextHostId_ = 1;
    HostHandle nextHandle_ = 1001;
};

// The map text's bounds. The pack's maps are grids of 40 columns, whose
// lines (row label and borders included) are 43 characters long, 47 lines
// a map; a map line may hold 255 characters (what a 256-byte line buffer
// takes, room for grids six times wider), and the text must end within
// 4096 lines.
inline constexpr std::size_t kMaxMapLine = 255;
inline constexpr int kMaxMapLines = 4096;
// The longest text a plug-in hands out (tString's length cap).
inline constexpr int kMaxTextLength = 50000;
// Calls per input: libFuzzer's inputs are a few thousand bytes; a call
// draws a few bytes.
inline constexpr int kMaxCalls = 1000;

}  // namespace fuzz
