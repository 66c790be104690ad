#include "Device.h"

namespace device {

namespace {
// The settings row of both whale rescues.
constexpr SettingsRow kRescueSettings{0, 767, 127, 127, 7, 0, 32767, 0, 9999, 32767, 1};
// The start prestige, and the base of the final one.
constexpr PrestigeRow kPrestige{{150, 80, 20, 0, -5}};
// The planets' teams, of the player's race.
constexpr int kPlanetTeams[] = {7, 8, 9};
}  // namespace

WhaleRescue::WhaleRescue(MissionText& text, const MissionMap& map, const Rescue& rescue, const Playbook& mission)
    : MissionHooks(text, map), rescue_(rescue), script_(rescue.script.Steps()), playbook_{.story = script_} {
    Declare(playbook_);
    Declare(mission);
}

void WhaleRescue::FillSettings(MissionSettings& settings) { kRescueSettings.Fill(settings, TitleCStr()); }

int WhaleRescue::SetupBattle(MissionSetup& setup) {
    SetPrestige(kPrestige);
    // Races first: a team takes its race when it is first used.
    battle.SetTeamRace(playerTeam, setup.playerRace);
    battle.SetTeamRace(kEnemyTeam, setup.pick2);
    for (const int team : kPlanetTeams) battle.SetTeamRace(team, setup.playerRace);
    battle.SetRelations(rescue_.relations, playerTeam, Direction::BothWays);
    return 1;
}

int WhaleRescue::RateOutcome() {
    const bool male = Flag(kMaleAboard);
    const bool female = Flag(kFemaleAboard);
    if (male && female) {
        AddEndMessage(rescue_.maleRescued);
        AddEndMessage(rescue_.femaleRescued);
        return LevelOf(Get(kKills), rescue_.bothAboard, 2);
    }
    if (!male && !female && rescue_.noneAboard != kAsOneMissing) return rescue_.noneAboard;
    if (!female) AddEndMessage(rescue_.femaleAbandoned);
    if (!male) AddEndMessage(rescue_.maleAbandoned);
    return 3;
}

void WhaleRescue::ApplyOutcome(int level) {
    AddEndMessage(rescue_.firstOutcome + level);
    if (Flag(kCaptured)) AddEndMessage(rescue_.captureText);
    SetPrestige(kPrestige, Get(kBonus));
}

}  // namespace device
