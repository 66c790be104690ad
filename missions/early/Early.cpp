#include "Early.h"

namespace early {

using namespace beats;

SettingsRow Settings(int playerRaces) { return {3, 767, playerRaces, 127, 7, 0, 0x7fff, 9999, 9999, 0, 510}; }

EarlyMission::EarlyMission(MissionText& text, const MissionMap& map, const Pattern& pattern)
    : MissionHooks(text, map),
      pattern_(pattern),
      // A unit that arrives where a move of 80 took it shows the arrival text.
      reactions_{Disengage(),
                 {.code = EV_ARRIVED, .when = MovedBy(80), .beats = {Show(pattern.arrivalText)}}},
      playbook_{.units = pattern.units,
                .opening = kOpening,
                .story = pattern.story,
                .reactions = std::span<const Reaction>(reactions_, pattern.arrivalText >= 0 ? 2 : 1)} {
    Declare(playbook_);
}

void EarlyMission::FillSettings(MissionSettings& settings) {
    Settings(pattern_.playerRaces).Fill(settings, TitleCStr());
}

int EarlyMission::SetupBattle(MissionSetup& /*setup*/) {
    battle.SetRelations(kRelations, playerTeam, Direction::OneWay);
    return 1;
}

// The flagship: command, level and name, officers, stores; then its
// escorts and team 6 in the naming walk, where a name goes to the next
// unit when the host refused one.
void EarlyMission::ConfigureUnits() {
    Team* player = PlayerTeam();
    const std::vector<UnitRow> playerRows = RowsOf(pattern_.units, kPlayer);
    if (Ship* flagship = player != nullptr ? player->At(0) : nullptr; flagship && !playerRows.empty()) {
        const std::span<const UnitRow> rows(playerRows);
        flagship->TakeCommand();
        NameWalk(player, rows.first(1));
        SetCrew(*flagship, kOfficers, kOfficerLevel);
        LoadStores(*flagship, pattern_.flagshipStores);
        NameWalk(player, rows.subspan(1), 1);
    }
    NameWalk(EnemyTeam(), RowsOf(pattern_.units, kEnemyTeam));
}

// Whatever happened: a draw by the ratio rule.
int EarlyMission::RateOutcome() { return BattleState::RatioLevel(0, 0); }

void EarlyMission::ApplyOutcome(int /*level*/) {
    AddEndMessage(Flag(kDisengaged) ? pattern_.disengagedText : pattern_.victoryText);
}

MissionHooks& Instance(MissionText& text, const MissionMap& map, const Pattern& pattern) {
    static EarlyMission mission(text, map, pattern);
    return mission;
}

}  // namespace early
