/*
 * Implements the test mission's hooks, each steered by the Pattern given at construction.
 * SetupBattle counts battles in a file-level counter that lasts as long as this loaded copy of the
 * library, and HandleEvent reads that counter for countsBattles. ConfigureUnits sets the timer,
 * and HandleEvent turns that timer's event into a crash, a hang or the battle's end.
 */
#include "TestMission.h"

#include <unistd.h>

#include <csignal>

namespace testmission {

namespace {

[[noreturn]] void HangForever(bool unstoppable) {
    if (unstoppable) {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        sigprocmask(SIG_BLOCK, &alarm, nullptr);
        std::signal(SIGALRM, SIG_IGN);
        ::alarm(0);
    }
    // The volatile flag stops the compiler from assuming that an empty loop with no side effects
    // terminates.
    for (volatile bool forever = true; forever;) {
    }
    __builtin_unreachable();
}

// The battles this loaded copy of the plug-in has set up.
int battlesSetUp = 0;

}  // namespace

const MissionMap& Map() {
    // G: marker 1, the player's ship; J: marker 4, the enemy; 'a': terrain.
    static const MissionMap map{MapLayout{
        "Test Maps",
        MapGrid{"Test Map", {.columns = 10, .rows = 10, .rulerTail = ""}, {{'G', 1, 1}, {'J', 10, 10}, {'a', 5, 3}}},
    }};
    return map;
}

void TestMission::FillSettings(MissionSettings& settings) {
    SettingsRow{0, 767, 3, 127, 7, 0, 0x7fff, 9999, 9999, 0, 1}.Fill(settings, TitleCStr());
}

int TestMission::SetupBattle(MissionSetup&) {
    if (pattern_.hangAtSetup) HangForever(pattern_.unstoppable);
    // Counted only after the hang check, so a setup that hangs never counts.
    ++battlesSetUp;
    battle.SetRelation(playerTeam, 6, 6, 3, 1.0f, true);
    return 1;
}

void TestMission::CreateUnits(int wave) {
    if (wave != 0) return;
    PlayerTeam()->CreateUnit("F-CA", 1);
    GetTeam(6)->CreateUnit("O-FF", 4);
    if (pattern_.extraMarker > 0) GetTeam(6)->CreateUnit("O-FF", pattern_.extraMarker);
}

void TestMission::ConfigureUnits() {
    if (Ship* flagship = PlayerTeam()->First()) flagship->TakeCommand();
    battle.SetTimer(13, 5);
}

void TestMission::HandleEvent(const Event& event) {
    if (event.code != EV_TIMER) return;
    if (pattern_.crashOnTimer) std::raise(SIGSEGV);
    // With crashOneIn 3, a draw from 1..3 is 1 in about one battle of three.
    if (pattern_.crashOneIn > 0 && battle.Random(1, pattern_.crashOneIn) == 1) std::raise(SIGSEGV);
    if (pattern_.countsBattles) {
        // The first battle of a loaded copy ends with RESULT_OPPONENT_OTHER, and any later one
        // with RESULT_PLAYER_LEFT.
        EndWith(battlesSetUp == 1 ? RESULT_OPPONENT_OTHER : RESULT_PLAYER_LEFT);
        return;
    }
    if (pattern_.hangOnTimer) HangForever(pattern_.unstoppable);
    EndWith(RESULT_OPPONENT_OTHER);
}

void TestMission::ApplyOutcome(int) { AddEndMessage(kEndText); }

int TestMission::OnFinish(int) {
    battle.SetNextScript(kNextScript);
    return 0;
}

}  // namespace testmission
