#include "Early.h"

namespace early {

SettingsRow Settings(int playerRaces) { return {3, 767, playerRaces, 127, 7, 0, 0x7fff, 9999, 9999, 0, 510}; }

void Open(BattleState& battle) {
    battle.ShowMessage(kStartText);
    battle.SetTimer(kStoryTimer, kFirstTimer);
}

void EarlyMission::FillSettings(MissionSettings& settings) {
    Settings(pattern_.playerRaces).Fill(settings, TitleCStr());
}

int EarlyMission::SetupBattle(MissionSetup& /*setup*/) {
    battle.SetRelation(playerTeam, kEnemyTeam, 6, 3, 1.0f, false);
    battle.SetRelation(kEnemyTeam, playerTeam, 6, 3, 1.0f, false);
    return 1;
}

// The same units whatever the wave (only wave 0 is ever asked for).
void EarlyMission::CreateUnits(int /*wave*/) { CreateRows(*this, pattern_.units); }

void EarlyMission::ConfigureUnits() {
    // The flagship: command, level and name, officers, stores; then its
    // escorts in the naming walk.
    Team* player = PlayerTeam();
    const std::vector<UnitRow> playerRows = RowsOf(pattern_.units, kPlayer);
    if (Ship* flagship = player != nullptr ? player->At(0) : nullptr; flagship && !playerRows.empty()) {
        const std::span<const UnitRow> rows(playerRows);
        flagship->TakeCommand();
        NameWalk(player, rows.first(1));
        Crew(*flagship, kOfficers, kOfficerLevel);
        Load(*flagship, pattern_.flagshipStores);
        NameWalk(player, rows.subspan(1), 1);
    }
    NameWalk(EnemyTeam(), RowsOf(pattern_.units, kEnemyTeam));
    Open(battle);
}

void EarlyMission::HandleEvent(const Event& event) {
    switch (event.code) {
        case EV_TIMER:
            story_.Fire(*this);
            break;
        case EV_TEAM_LEFT:  // any team, the opponent's included
            disengaged_ = true;
            EndWith(RESULT_OPPONENT_OTHER);
            break;
        case EV_ARRIVED:
            if (pattern_.arrivalText >= 0 && event.unit != nullptr && event.unit->GetMoveValue() == 80.0f)
                battle.ShowMessage(pattern_.arrivalText);
            break;
        default:
            break;
    }
}

// Whatever happened: a draw by the ratio rule.
int EarlyMission::RateOutcome() { return BattleState::RatioLevel(0, 0); }

void EarlyMission::ApplyOutcome(int /*level*/) {
    battle.AddEndMessage(disengaged_ ? pattern_.disengagedText : pattern_.victoryText);
}

}  // namespace early
