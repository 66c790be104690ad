#include "Tarvani.h"

namespace tarvani {

using namespace beats;

namespace {
// The hail: four replies drawn at random, or one shown as it is.
Beats Hail(const Texts& t) {
    if (t.hailReplies == 1) return {Show(t.firstHailReply), Sound(kAck)};
    return {Sound(kAck), Draw(t.hailReplies), ShowDrawn(t.firstHailReply)};
}

// The player's ships and team 6's, each aimed at the other side's unit at
// the same list position, with the hail and self-destruct entries.
Outfit Side(int team, int pairWith, const Texts& t, bool player) {
    Beats each = player ? Beats{Level(10)} : Beats{};
    each.Then(Order(ORDER_ATTACK)).Then(Offer(1, t.hail)).Then(Offer(2, t.selfDestruct));
    return {.team = team, .pairWith = pairWith, .first = player ? Beats{Command()} : Beats{}, .each = each};
}
}  // namespace

TarvaniMission::TarvaniMission(MissionText& text, const MissionMap& map, const Family& family,
                               const Playbook& mission)
    : MissionHooks(text, map),
      family_(family),
      taunts_(TauntCycle{.firstText = family.texts.firstTaunt, .shortSteps = 5, .loopFrom = 6}.Steps<10>()),
      menu_{{.label = family.texts.hail, .then = Hail(family.texts)},
            {.label = family.texts.selfDestruct,
             .then = {Show(family.texts.boom), Sound(kBoom), Sound(kBoom2), Blast(kSelfDestructBlast)}}},
      // Every unit of the player's team destroyed, wherever it is.
      blast_{{.teams = {{kPlayer}}}},
      tally_{{.code = EV_DESTROYED,
              .teams = TeamsOf(kEnemyTeam),
              .beats = {Show(family.texts.kill), Add(kKills, 1), Sound(kKillSound), Add(kBonus, family.points.kill),
                        Waves()}},
             {.code = EV_CAPTURED,
              .teams = TeamsOf(kEnemyTeam),
              .beats = {Set(kCaptured), Add(kKills, 1), Add(kBonus, family.points.capture),
                        Show(family.texts.capture)}}},
      reactions_{},
      start_{Side(kPlayer, kEnemyTeam, family.texts, true), Side(kEnemyTeam, kPlayer, family.texts, false)},
      playbook_{} {
    const Texts& t = family.texts;
    const auto ambient = Ambient{.orbitEnter = t.orbitEnter,
                                 .orbitLeave = t.orbitLeave,
                                 .probe = t.probe,
                                 .orbitKind = family.ambientKind,
                                 .probeKind = family.ambientKind,
                                 .sound = kAck,
                                 .alternate = false}
                             .Reactions();
    reactions_ = {ambient[0], ambient[1], ambient[2], Disengage()};
    playbook_ = {.outfits = start_,
                 .opening = {Show(t.start), Timer(family.startTimer)},
                 .story = t.firstTaunt >= 0 ? std::span<const Beats>(taunts_) : std::span<const Beats>(),
                 .menu = menu_,
                 .tally = tally_,
                 .reactions = reactions_,
                 .blasts = blast_};
    Declare(playbook_);
    Declare(mission);
}

void TarvaniMission::FillSettings(MissionSettings& settings) { family_.settings.Fill(settings, TitleCStr()); }

void TarvaniMission::StartPrestige(int bonus) {
    const int difficulty = Get(kDifficulty);
    if (difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_HARD) SetPrestige(kStartPrestige[difficulty], bonus);
}

int TarvaniMission::SetupBattle(MissionSetup& /*setup*/) {
    ReadDifficulty();
    StartPrestige();
    battle.SetRelations(family_.relations, playerTeam, Direction::OneWay);
    return 1;
}

int TarvaniMission::RateOutcome() {
    const int level = LevelOf(Get(kKills), family_.levels, 3);
    AddEndMessage(family_.texts.firstOutcome + level);
    return level;
}

void TarvaniMission::ApplyOutcome(int /*level*/) {
    if (Flag(kDisengaged)) {
        AddEndMessage(family_.texts.disengaged);
    } else if (Flag(kCaptured)) {
        AddEndMessage(family_.texts.capture);
    }
    SetPrestige(kFinalPrestige, Get(kBonus));
}

int TarvaniMission::OnFinish(int /*code*/) {
    battle.SetNextScript(1);
    return 0;
}

}  // namespace tarvani
