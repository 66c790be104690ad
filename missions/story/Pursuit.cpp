#include "Pursuit.h"

namespace story {

using namespace beats;

namespace {
// The taunt cycle: step n shows taunt n as a notice; step 6 the distress
// call until the officers are aboard, then the line of step 9; step 9
// that line, then the cycle goes on at `loopFrom`. Every step restarts
// the timer. The start message may follow the first taunt.
std::array<Beats, 10> Taunts(const Pursuit& pursuit) {
    const PursuitTexts& t = pursuit.texts;
    std::array<Beats, 10> steps{};
    for (int step = 0; step < 9; ++step) {
        steps[step] = step == 6 ? Beats{If(IsSet(kRescued)), Show(t.afterRescue, MSG_NOTICE), Else(),
                                        Show(t.distressCall, MSG_NOTICE), EndIf()}
                                : Beats{Show(t.firstTaunt + step, MSG_NOTICE)};
        if (step == 0 && pursuit.startAtFirstTaunt) steps[step].Then(Show(kStart));
        steps[step].Then(Timer(kStoryTimer));
    }
    steps[9] = {Show(t.afterRescue, MSG_NOTICE), Timer(kStoryTimer), GoTo(pursuit.loopFrom)};
    return steps;
}

bool Holds(const PursuitLevel& row, int kills, bool cruiserDown) {
    if (kills < row.atLeast || kills > row.atMost) return false;
    return row.cruiser == Cruiser::Either || (row.cruiser == Cruiser::Down) == cruiserDown;
}
}  // namespace

PursuitMission::PursuitMission(MissionText& text, const MissionMap& map, const Family& family,
                               const Pursuit& pursuit, const Playbook& mission)
    : StoryMission(text, map, family),
      pursuit_(pursuit),
      taunts_(Taunts(pursuit)),
      tally_{// A kill: its text, the count, the sound, the bonus.
             {.code = EV_DESTROYED,
              .teams = TeamsOf(kEnemyTeam),
              .beats = {Show(pursuit.texts.kill), Add(kKills, 1), Sound(kKillSound), Add(kBonus, 25)}},
             // The cruiser lost.
             {.code = EV_DESTROYED,
              .teams = TeamsOf(kSecondTeam),
              .beats = {Show(pursuit.texts.cruiserLost, MSG_NOTICE), Set(kCruiserDown)}},
             // A capture that counts: the flag, the count, the bonus, the text.
             {.code = EV_CAPTURED,
              .teams = pursuit.counted,
              .beats = {Set(kCaptured), Add(kKills, 1), Add(kBonus, 50), Show(pursuit.texts.capture)}},
             // Where the cruiser's capture counts, it downs the cruiser.
             {.code = pursuit.counted.Holds(kSecondTeam, -1) ? EV_CAPTURED : 0,
              .teams = TeamsOf(kSecondTeam),
              .beats = {Set(kCruiserDown)}},
             // The first capture that frees the officers: the rescue
             // message, and the three officers on the player's first ship.
             {.code = EV_CAPTURED,
              .teams = pursuit.rescuers,
              .when = IsClear(kRescued),
              .beats = {Show(kRescueText), Set(kRescued), Sound(kAck), OnFirstOf(kPlayer),
                        Appoint(2, kFirstOfficer, 5), Appoint(4, kFirstOfficer + 1, 5),
                        Appoint(5, kFirstOfficer + 2, 5)}}},
      // The hunt over: after any destruction, three kills with the cruiser
      // down end the battle at once.
      ending_{{.code = pursuit.endWhenDown ? EV_DESTROYED : 0,
               .beats = {If(AtLeast(kKills, 3)), If(IsSet(kCruiserDown)), beats::EndWith(RESULT_OPPONENT_OTHER), EndIf(),
                         EndIf()}}},
      playbook_{.story = taunts_, .tally = tally_, .reactions = ending_} {
    Declare(playbook_);
    Declare(mission);
}

int PursuitMission::RateOutcome() {
    int level = OUTCOME_LEVELS - 1;
    for (const PursuitLevel& row : pursuit_.levels) {
        if (Holds(row, Get(kKills), Flag(kCruiserDown))) {
            level = row.level;
            break;
        }
    }
    AddEndMessage(pursuit_.texts.firstOutcome + level);
    return level;
}

void PursuitMission::ApplyOutcome(int /*level*/) {
    const bool disengaged = Flag(kDisengaged);
    if (disengaged) AddEndMessage(pursuit_.texts.disengaged);
    if (!disengaged || !pursuit_.disengagedOnly) {
        if (Flag(kCaptured)) {
            AddEndMessage(pursuit_.texts.capture);
            AddEndMessage(kBonusText);
        } else {
            AddEndMessage(kMissedText);
        }
    }
    Prestige();
}

}  // namespace story
