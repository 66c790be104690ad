#include "Story.h"

#include "Saturate.h"

namespace story {

using namespace beats;

namespace {
// The self-destruct of every unit of the player's team, wherever it is
// (the family's blast 0).
constexpr int kSelfDestructBlast = 0;

// Each ship of a side aimed at its partner's unit at the same position,
// with the side's two menu entries, and whatever the mission adds.
Outfit Side(int team, int pairWith, int slot1, int slot2, const Beats& more = Beats{}) {
    Beats each = {Order(ORDER_ATTACK), Offer(1, slot1), Offer(2, slot2)};
    each.Then(more);
    return {.team = team, .pairWith = pairWith, .each = each};
}
}  // namespace

StoryMission::StoryMission(MissionText& text, const MissionMap& map, const Family& family)
    : MissionHooks(text, map),
      family_(family),
      // The first hail offers its entry again before the draw, the second
      // after it.
      menu_{{.label = kFirstHail,
             .then = {Sound(kAck), Offer(1, kFirstHail), Draw(4), ShowDrawn(family.texts.firstHailReply)}},
            {.label = kSecondHail,
             .then = {Sound(kAck), Draw(4), Offer(1, kSecondHail), ShowDrawn(family.texts.secondHailReply)}},
            {.label = kSelfDestruct,
             .then = {Show(family.texts.selfDestructText), Sound(kBoom), Sound(kBoom2), Blast(kSelfDestructBlast)}}},
      blast_{{.teams = {{kPlayer}}}},
      reactions_{},
      // The player takes command of the first ship; each of the player's
      // ships gets level 10, its target, the orbit events and the two
      // hails; then team 6 and team 7, each with its own entries.
      start_{{.team = kPlayer,
              .pairWith = family.pairing.player,
              .first = {Command()},
              .each = {Level(10), Order(ORDER_ATTACK), Watch(EV_ORBIT_ENTER), Watch(EV_ORBIT_LEAVE),
                       Offer(1, kFirstHail), Offer(2, kSecondHail)}},
             Side(kEnemyTeam, family.pairing.enemy, kSecondHail, kSelfDestruct),
             Side(kSecondTeam, family.pairing.second, kFirstHail, kSelfDestruct, family.secondOutfit)},
      playbook_{} {
    const Texts& t = family.texts;
    const auto ambient =
        Ambient{.orbitEnter = t.orbitEnter, .orbitLeave = t.orbitLeave, .probe = t.probe, .sound = kAck}.Reactions();
    reactions_ = {ambient[0], ambient[1], ambient[2], Disengage()};
    Beats opening = family.startMessage ? Beats{Show(kStart)} : Beats{};
    opening.Then(Timer(family.startTimer));
    playbook_ = {.outfits = start_, .opening = opening, .menu = menu_, .reactions = reactions_, .blasts = blast_};
    Declare(playbook_);
}

void StoryMission::FillSettings(MissionSettings& settings) { family_.settings.Fill(settings, TitleCStr()); }

int StoryMission::SetupBattle(MissionSetup& /*setup*/) {
    battle.SetRelations(family_.relations, playerTeam, Direction::OneWay);
    return 1;
}

void StoryMission::CreateUnits(int wave) {
    ReadDifficulty();
    MissionHooks::CreateUnits(wave);
}

void StoryMission::Prestige() {
    const int difficulty = ReadDifficulty();
    if (difficulty < DIFFICULTY_EASY || difficulty > DIFFICULTY_HARD) return;
    const int bonus = Get(kBonus);
    if (family_.bonusOn == BonusOn::BestAtEasy) {
        SetPrestige(kPrestige[difficulty], difficulty == DIFFICULTY_EASY ? bonus : 0);
        return;
    }
    PrestigeRow row = kPrestige[difficulty];
    for (int level = 0; level < OUTCOME_LEVELS - 1; ++level) row.level[level] = SaturatingAdd(row.level[level], bonus);
    SetPrestige(row);
}

int StoryMission::OnFinish(int /*code*/) {
    battle.SetNextScript(1);
    return 0;
}

}  // namespace story
