/*
 * Builds the machinery every Tarvani mission shares from that mission's Family and Playbook. The
 * constructor turns the Family's text places into several parts: hail and self-destruct menu
 * entries, kill and capture tallies, ambient reactions, a taunt cycle, and start outfits that pair
 * the player's ships, team 6's ships and any other sides. It then declares this playbook before
 * the mission's own. The other hooks run at setup and at the end, and they share state through the
 * slots kKills, kBonus, kCaptured, kShipLost and kDisengaged.
 */
#include "Tarvani.h"

#include <algorithm>

namespace tarvani {

using namespace beats;

namespace {
// The hails: the acknowledgement and one of four replies drawn at random,
// or one reply shown as it is (after the sound on the other sides' ships,
// before it on team 6's, which only Tarvan2 has); with `rehail`, the
// entry offered again on the ship hailed.
Beats Replies(int firstReply, int replies) { return {Sound(kAck), Draw(replies), ShowDrawn(firstReply)}; }
MenuEntry Hail(const Texts& t, bool rehail) {
    Beats then = t.hailReplies == 1 ? Beats{Show(t.firstHailReply), Sound(kAck)}
                                    : Replies(t.firstHailReply, t.hailReplies);
    // The offer comes after the reply and puts the hail entry back in slot 1 of the ship that was
    // hailed.
    if (rehail) then.Then(Offer(1, t.hail));
    return {.label = t.hail, .then = then};
}
MenuEntry AllyHail(const Texts& t, bool rehail) {
    Beats then = t.allyReplies == 1 ? Beats{Sound(kAck), Show(t.firstAllyReply)}
                                    : Replies(t.firstAllyReply, t.allyReplies);
    if (rehail) then.Then(Offer(1, t.allyHail));
    return {.label = t.allyHail, .then = then};
}

// The player's ships and team 6's, each aimed at the other side's unit at
// the same list position, with the hail and self-destruct entries.
Outfit Opponents(int team, int pairWith, const Texts& t, bool player) {
    // Only the player's ships are raised to level 10 before the attack order, and Command() is
    // given only as `first`, only for the player's outfit.
    Beats each = player ? Beats{Level(10)} : Beats{};
    each.Then(Order(ORDER_ATTACK)).Then(Offer(1, t.hail)).Then(Offer(2, t.selfDestruct));
    return {.team = team, .pairWith = pairWith, .first = player ? Beats{Command()} : Beats{}, .each = each};
}

// Another side's ships, with the ally hail and self-destruct entries.
Outfit Other(const Side& side, const Texts& t) {
    Beats each = side.level ? Beats{Level(10)} : Beats{};
    each.Then(side.atFirst ? OrderAt(kEnemyTeam, ORDER_ATTACK) : Order(ORDER_ATTACK));
    each.Then(Offer(1, t.allyHail)).Then(Offer(2, t.selfDestruct));
    // A side with atFirst has no pairing partner, and OrderAt aims each of its ships at team 6's
    // first ship. Any other side pairs with team 6 by list position, as the player does.
    return {.team = side.team, .pairWith = side.atFirst ? kNoTeam : kEnemyTeam, .each = each};
}
}  // namespace

TarvaniMission::TarvaniMission(MissionText& text, const MissionMap& map, const Family& family,
                               const Playbook& mission)
    : MissionHooks(text, map),
      family_(family),
      taunts_(TauntCycle{.firstText = family.texts.firstTaunt,
                         .shortSteps = 5,
                         .loopFrom = 6,
                         .noticeSteps = family.noticeTaunts,
                         .asides = family.tauntAsides}
                  .Steps<10>()),
      menu_{Hail(family.texts, family.rehail),
            {.label = family.texts.selfDestruct,
             .then = {Show(family.texts.boom), Sound(kBoom), Sound(kBoom2), Blast(kSelfDestructBlast)}},
            AllyHail(family.texts, family.rehail)},
      // Every unit of the player's team destroyed, wherever it is.
      blast_{{.teams = {{kPlayer}}}},
      tally_{{.code = EV_DESTROYED,
              .teams = TeamsOf(kEnemyTeam),
              .beats = {Show(family.texts.kill), Add(kKills, 1), Sound(kKillSound), Add(kBonus, family.points.kill),
                        Waves()}},
             {.code = EV_CAPTURED,
              .teams = TeamsOf(kEnemyTeam),
              .beats = {Set(kCaptured), Add(kKills, 1), Add(kBonus, family.points.capture),
                        Show(family.texts.capture)}},
             {.code = family.shipLost >= 0 ? EV_DESTROYED : 0,
              .teams = TeamsOf(kSecondTeam),
              .beats = {Show(family.shipLost, MSG_NOTICE), Set(kShipLost)}}},
      reactions_{},
      start_{Opponents(kPlayer, kEnemyTeam, family.texts, true), Opponents(kEnemyTeam, kPlayer, family.texts, false)},
      playbook_{} {
    const Texts& t = family.texts;
    std::size_t sides = 2;
    // Slots 0 and 1 hold the player's outfit and team 6's, so extra sides fill from slot 2. Sides
    // past kMaxSides are dropped, and `sides` ends as the number of outfits given to the playbook.
    for (const Side& side : family.sides.first(std::min(family.sides.size(), kMaxSides))) start_[sides++] = Other(side, t);
    const auto ambient = Ambient{.orbitEnter = t.orbitEnter,
                                 .orbitLeave = t.orbitLeave,
                                 .probe = t.probe,
                                 .orbitKind = family.ambientKind,
                                 .probeKind = family.ambientKind,
                                 .sound = kAck,
                                 .alternate = false}
                             .Reactions();
    reactions_ = {ambient[0], ambient[1], ambient[2], Disengage()};
    // A firstTaunt of -1 leaves the story empty. An allyHail of -1 cuts the menu to its first two
    // entries, hail and self-destruct.
    playbook_ = {.outfits = std::span<const Outfit>(start_, sides),
                 .opening = {Show(t.start), Timer(family.startTimer)},
                 .story = t.firstTaunt >= 0 ? std::span<const Beats>(taunts_) : std::span<const Beats>(),
                 .menu = std::span<const MenuEntry>(menu_, t.allyHail >= 0 ? 3 : 2),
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
    // OneWay applies each row only in the direction it is written, so kAlliedRelations lists each
    // pair in both directions.
    battle.SetRelations(family_.relations, playerTeam, Direction::OneWay);
    return 1;
}

int TarvaniMission::RateOutcome() {
    std::span<const CountLevel> levels = family_.levels;
    // A lost ship strips the leading level-0 rows, so their counts fall through to later rows.
    // With kNineKills, exactly nine kills then match no row and get the fallback 3.
    if (Flag(kShipLost)) {
        while (!levels.empty() && levels.front().level == 0) levels = levels.subspan(1);
    }
    const int level = LevelOf(Get(kKills), levels, 3);
    // The four outcome texts must be consecutive: with firstOutcome 14, level 2 shows text 16.
    AddEndMessage(family_.texts.firstOutcome + level);
    return level;
}

void TarvaniMission::ApplyOutcome(int /*level*/) {
    if (Flag(kDisengaged)) {
        AddEndMessage(family_.texts.disengaged);
    } else if (Flag(kCaptured)) {
        AddEndMessage(family_.texts.capture);
    }
    // With the default Points, kBonus gains 25 for each destroyed team 6 unit and 50 for each
    // captured one, so three kills and one capture give 125.
    SetPrestige(kFinalPrestige, Get(kBonus));
}

int TarvaniMission::OnFinish(int /*code*/) {
    // Text 1 names the next script, for example Kindred.scr in Tarvan7Ally.
    battle.SetNextScript(1);
    return 0;
}

}  // namespace tarvani
