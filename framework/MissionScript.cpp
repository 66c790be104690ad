/*
 * Carries out each host operation of MissionScript inside Guard, so an exception answers the
 * operation's neutral value instead of leaving the plug-in. Each operation reaches the mission
 * through Mission(), which hands it host_ first. The Set...Fn operations only store the host's
 * callbacks in host_. Initialize records the briefing's text index for GetBriefing. OnUnitCreated
 * carries setupDone from one call to the next.
 */
#include "MissionScript.h"

#include "Dispatch.h"
#include "Setup.h"

namespace {
MissionScript script;

// Runs one operation; an exception answers the operation's neutral value.
template <class F, class R>
R Guard(F&& f, R neutral) {
    try {
        // The lambda's return type must match R exactly, which is why callers spell out the
        // neutral value's type, as in static_cast<const char*>(nullptr).
        return f();
    } catch (...) {
        return neutral;
    }
}
template <class F>
void Guard(F&& f) {
    try {
        f();
    } catch (...) {
    }
}
}  // namespace

extern "C" ScriptObject* ScriptEntry() {
    // The object is first converted to its ScriptInterface base, so the host is handed that
    // subobject's address and not merely the MissionScript's.
    return reinterpret_cast<ScriptObject*>(static_cast<ScriptInterface*>(&script));
}

MissionHooks& MissionScript::Mission() {
    // Since every operation connects again, a callback the host sets after an earlier operation
    // still reaches the mission on the next call.
    MissionHooks& mission = TheMission();
    mission.Connect(host_);  // a pointer: cheap to hand over on every call
    return mission;
}

int MissionScript::GetVersion() { return SCRIPT_INTERFACE_VERSION; }

void MissionScript::RewindMap() {
    Guard([&] { Mission().Map().Rewind(); });
}

const char* MissionScript::NextMapLine() {
    return Guard([&] { return Mission().Map().NextLine(); }, static_cast<const char*>(nullptr));
}

tString* MissionScript::GetBriefing() {
    return Guard([&] { return &Mission().Text()[briefingIndex]; }, static_cast<tString*>(nullptr));
}

int MissionScript::GetEndMessageCount() {
    return Guard([&] { return Mission().GetOutcome().GetEndMessageCount(); }, 0);
}

tString* MissionScript::GetEndMessage(int i) {
    return Guard(
        [&] {
            MissionHooks& mission = Mission();
            // An end-message index outside the list comes back as 0, so the host then gets the
            // title text.
            return &mission.Text()[mission.GetOutcome().GetEndMessage(i)];
        },
        static_cast<tString*>(nullptr));
}

int MissionScript::GetScore(int i) {
    return Guard(
        [&] {
            const Outcome& outcome = Mission().GetOutcome();
            // Indexes 0 to OUTCOME_LEVELS - 1 give prestige; the index one past them reports the
            // outcome level itself, and any other gives 0.
            if (i >= 0 && i < OUTCOME_LEVELS) return outcome.GetPrestige(i);
            return i == OUTCOME_LEVELS ? outcome.Level() : 0;
        },
        0);
}

bool MissionScript::GetSettings(MissionSettings* settings) {
    // A struct of another version is refused before the mission can write into it.
    if (settings == nullptr || settings->version != SETTINGS_VERSION) return false;
    return Guard(
        [&] {
            Mission().FillSettings(*settings);
            return true;
        },
        false);
}

int MissionScript::Finish(int code) {
    return Guard([&] { return Mission().OnFinish(code); }, 0);
}

int MissionScript::GetRelation(int teamA, int teamB) {
    return Guard([&] { return Mission().battle.GetRelation(teamA, teamB); }, 0);
}

void MissionScript::SetRequestFn(RequestFn fn) { host_.requestFn = fn; }
void MissionScript::SetCreateUnitFn(CreateUnitFn fn) { host_.createUnitFn = fn; }
void MissionScript::SetMessageFn(MessageFn fn) { host_.messageFn = fn; }
void MissionScript::SetRandomFn(RandomFn fn) { host_.randomFn = fn; }

void MissionScript::Initialize(MissionSetup* setup) {
    if (setup == nullptr) return;
    // On an exception briefingIndex keeps its earlier value, 0 at first, so GetBriefing answers
    // the title.
    Guard([&] { briefingIndex = InitializeBattle(Mission(), host_, *setup); });
}

bool MissionScript::OnUnitCreated(int team, int unitId, HostHandle handle) {
    // The neutral value is read before the lambda runs, so an exception leaves setupDone as it
    // was.
    return Guard([&] { return setupDone = BindUnit(Mission(), team, unitId, handle, setupDone); }, setupDone);
}

int MissionScript::OnEvent(HostEvent* event) {
    if (event == nullptr) return 0;
    return Guard([&] { return DispatchEvent(Mission(), *event); }, 0);
}
