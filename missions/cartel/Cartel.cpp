/*
 * Turns the Family values a mission passes in into the behaviour every cartel mission shares. The
 * constructor builds the crew, the orbit and probe reactions and the optional kill tally into
 * playbook_, and declares that before the mission's own playbook. SetupBattle then sets the start
 * prestige and the both-way relations, ApplyOutcome adds the outcome texts and the final prestige,
 * and OnFinish names the next script.
 */
#include "Cartel.h"

namespace cartel {

using namespace beats;

SettingsRow Settings() { return {0, 767, 127, 127, 7, 0, 32767, 9999, 9999, 32767, 1}; }

// family_ is a reference, so the Family must outlive the mission. playbook_ takes spans over
// crew_, ambient_ and tally_, which are declared and built before it. A negative killText leaves
// the tally span empty.
CartelMission::CartelMission(MissionText& text, const MissionMap& map, const Family& family,
                             const Playbook& mission)
    : MissionHooks(text, map),
      family_(family),
      // The five officers: table order gives slots 1, 4, 2, 0, 5.
      crew_{{1, family.head.firstOfficer},
            {2, family.head.firstOfficer + 2},
            {4, family.head.firstOfficer + 1},
            {0, family.head.firstOfficer + 3},
            {5, family.head.firstOfficer + 4}},
      ambient_(Ambient{.orbitEnter = family.orbitEnter,
                       .orbitLeave = family.orbitLeave,
                       .probe = family.probe,
                       .probeKind = family.probeKind}
                   .Reactions()),
      tally_{{.code = EV_DESTROYED,
              .teams = TeamsOf(kEnemyTeam),
              .beats = {Show(family.killText), Add(kKills, 1), Add(kBonus, kKillBonus)}},
             {.code = EV_CAPTURED,
              .teams = TeamsOf(kEnemyTeam),
              .beats = {Set(kCaptured), Add(kKills, 1), Add(kBonus, kKillBonus), Show(family.captureText)}}},
      playbook_{.opening = {Show(family.head.start), Timer(family.firstStoryTimer)},
                .crew = crew_,
                .crewLevel = kOfficerLevel,
                .tally = family.killText >= 0 ? std::span<const Reaction>(tally_) : std::span<const Reaction>(),
                .reactions = ambient_} {
    Declare(playbook_);
    Declare(mission);
}

void CartelMission::FillSettings(MissionSettings& settings) { Settings().Fill(settings, TitleCStr()); }

int CartelMission::SetupBattle(MissionSetup& /*setup*/) {
    ReadDifficulty();
    SetPrestige(family_.start);
    battle.SetRelations(family_.relations, playerTeam, Direction::BothWays);
    return 1;
}

// A level of 2 adds end text firstOutcome + 2; the final prestige is kPrestige with the kBonus
// counter.
void CartelMission::ApplyOutcome(int level) {
    AddEndMessage(family_.firstOutcome + level);
    if (family_.captureText >= 0 && Flag(kCaptured)) AddEndMessage(family_.captureText);
    SetPrestige(kPrestige, Get(kBonus));
}

int CartelMission::OnFinish(int /*code*/) {
    kChain.Name(battle, GetOutcome().Won(), Flag(kExit));
    return 0;
}

}  // namespace cartel
