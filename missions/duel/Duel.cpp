#include "Duel.h"

#include <optional>

namespace duel {

using namespace beats;

namespace {
// The duel opponent's damage at which a hit makes it retreat, in percent.
constexpr int kRetreatAt = 80;
// Results the duels decide themselves.
constexpr int kOpponentsDone = RESULT_OPPONENT_OTHER;  // 8
constexpr int kPlayerDone = RESULT_PLAYER_LEFT;        // 4096: the player's side is done
constexpr int kPlayerDisabled = RESULT_PLAYER_DISABLED;  // 256
// "SKIP SHIP" reaches every opponent nearer than this.
constexpr int kSkipRange = 999;
// The sound of the changes to the second and third duels.
constexpr int kNewOpponentSound = 301;
constexpr int kSoundsUpToStage = 2;
// The races with a special restock, and what the player's first ship gets.
constexpr int kVorgath = 1;
constexpr int kTarvani = 4;
// The restock of every duel change: 4 spare parts.
constexpr int kSpareParts = 8;
constexpr int kSparePartsCount = 4;

// The campaign's actions, named by its tables.
constexpr int kDuelWon = 1000;
constexpr int kShowScore = 1001;

// The player's cruiser and the opponents stand apart: at war, both ways.
constexpr Relation kRelation[] = {{kPlayer, kOpponentTeam, kHostile}};

// "HAIL" and "SKIP SHIP", offered together.
Beats Entries(const Texts& t) {
    Beats beats = {Offer(1, t.hail)};
    if (t.skip >= 0) beats.Then(Offer(2, t.skip));
    return beats;
}
}  // namespace

DuelMission::DuelMission(MissionText& text, const MissionMap& map, const Family& family)
    : MissionHooks(text, map),
      family_(family),
      // "HAIL": the reply, the sound, the entries again. "SKIP SHIP": on
      // every opponent the entries again, and each one nearer than 999 is
      // destroyed, which brings the next duel; then the confirmation.
      menu_{{.label = family.texts.hail,
             .then = Beats{Show(family.texts.hailReply, MSG_REPLY), Sound(kAck)}.Then(Entries(family.texts))},
            {.label = family.texts.skip, .then = {Blast(0), Show(family.texts.skipText), Sound(kAck)}}},
      skip_{{.teams = {{kOpponentTeam}}, .each = Entries(family.texts), .below = kSkipRange}},
      reactions_{
          // Any menu entry, where "HAIL" does not answer itself: the reply.
          {.code = family.hailEntry ? 0 : EV_MENU, .beats = {Show(family.texts.hailReply, MSG_REPLY)}},
          // The player's side lost a unit, or one was captured: done.
          {.code = EV_DESTROYED, .teams = AllBut(kOpponentTeam), .beats = {Set(kPlayerSideLost), beats::EndWith(kPlayerDone)}},
          {.code = EV_CAPTURED, .teams = TeamsOf(kOpponentTeam), .currentTeam = true, .beats = {Set(kOpponentCaptured)}},
          {.code = EV_CAPTURED, .teams = AllBut(kOpponentTeam), .currentTeam = true, .beats = {beats::EndWith(kPlayerDone)}},
          // An opponent disabled ends the battle; the player's side, once
          // none of its units is active.
          {.code = EV_DISABLED, .teams = TeamsOf(kOpponentTeam), .beats = {beats::EndWith(kOpponentsDone)}},
          {.code = EV_DISABLED,
           .teams = TeamsOf(kPlayer),
           .when = ActiveUnits(kPlayer, 0),
           .beats = {beats::EndWith(kPlayerDisabled)}},
          // A badly hit opponent retreats; otherwise its next hit is
          // reported too.
          {.code = EV_HIT,
           .teams = TeamsOf(kOpponentTeam),
           .currentTeam = true,
           .beats = {If(DamageAtLeast(kRetreatAt)), Show(family.texts.retreating, MSG_ALARM), Withdraw(1, 10), Else(),
                     Watch(EV_HIT), EndIf()}},
          // The probe and orbit messages, as notices.
          {.code = family.texts.probe >= 0 ? EV_PROBE : 0, .beats = {Show(family.texts.probe, MSG_NOTICE), Sound(kAck)}},
          {.code = family.texts.orbitEnter >= 0 ? EV_ORBIT_ENTER : 0,
           .beats = {Show(family.texts.orbitEnter, MSG_NOTICE), Sound(kAck)}},
          {.code = family.texts.orbitLeave >= 0 ? EV_ORBIT_LEAVE : 0,
           .beats = {Show(family.texts.orbitLeave, MSG_NOTICE), Sound(kAck)}},
      },
      playbook_{} {
    const std::size_t entries = !family.hailEntry ? 0 : family.texts.skip >= 0 ? 2 : 1;
    playbook_ = {.menu = std::span<const MenuEntry>(menu_, entries),
                 .reactions = reactions_,
                 .blasts = skip_};
    Declare(playbook_);
}

int DuelMission::Sides(const MissionSetup& setup, int opponentRace) {
    battle.SetTeamRace(playerTeam, setup.playerRace);
    battle.SetTeamRace(kOpponentTeam, opponentRace);
    battle.SetRelations(kRelation, playerTeam, Direction::BothWays);
    return battle.Random(1, 3);
}

DuelCampaign::DuelCampaign(MissionText& text, const MissionMap& map, const Family& family, const Campaign& campaign,
                           const Playbook& mission)
    : DuelMission(text, map, family),
      campaign_(campaign),
      chain_{{.code = EV_DESTROYED, .teams = TeamsOf(kOpponentTeam), .beats = {Act(kDuelWon)}}},
      // Each opponent that joins: the player takes command of the first
      // ship again, which offers "HAIL" and gets its shields back; each
      // opponent aims at the player's ship at its list position and
      // offers the entries.
      later_{{.team = kPlayer, .first = Beats{Command(), Offer(1, family.texts.hail), Attribute(ATTR_SHIELDS, 0)}},
             {.team = kOpponentTeam, .pairWith = kPlayer,
              .each = Beats{Order(ORDER_ATTACK)}.Then(Entries(family.texts))}},
      playbook_{} {
    // Every timer event shows the score, then the hint of its step.
    std::size_t steps = 0;
    for (const Beats& hint : campaign.hints) {
        if (steps == std::size(story_)) break;
        story_[steps++] = Beats{Act(kShowScore)}.Then(hint);
    }
    playbook_ = {.later = later_, .story = std::span<const Beats>(story_, steps), .tally = chain_};
    Declare(playbook_);
    Declare(mission);
}

int DuelCampaign::SetupBattle(MissionSetup& setup) {
    setup.pick2 = 0;
    return Sides(setup, setup.pick2);
}

void DuelCampaign::CreateUnits(int stage) {
    const bool valid = stage >= 0 && static_cast<std::size_t>(stage) < campaign_.opponents.size();
    std::optional<int> difficulty;
    const auto read = [&] {
        if (!difficulty) difficulty = ReadDifficulty();
        return *difficulty >= DIFFICULTY_EASY && *difficulty <= DIFFICULTY_HARD ? *difficulty : -1;
    };
    if (campaign_.opponentsByDifficulty) read();
    if (stage == 0) {
        Team* player = PlayerTeam();
        const int race = player != nullptr ? player->GetRace() : -1;
        if (player != nullptr && race >= 0 && static_cast<std::size_t>(race) < campaign_.cruisers.size()) {
            const char* cruiser = campaign_.cruisers[static_cast<std::size_t>(race)];
            if (cruiser == nullptr) {
                const int d = read();
                if (d >= 0 && static_cast<std::size_t>(d) < campaign_.cruisersByDifficulty.size())
                    cruiser = campaign_.cruisersByDifficulty[static_cast<std::size_t>(d)];
            }
            if (cruiser != nullptr) player->CreateUnit(cruiser, kPlayerMarker);
        }
    }
    if (!valid) return;
    const Opponent& opponent = campaign_.opponents[static_cast<std::size_t>(stage)];
    const int d = campaign_.opponentsByDifficulty ? read() : DIFFICULTY_EASY;
    Team* team = GetTeam(kOpponentTeam);
    if (team != nullptr && d >= 0) team->CreateUnit(opponent.byDifficulty[d], kOpponentMarker);
}

float DuelCampaign::PlayerTerm() {
    const Ship* ship = FirstOf(kPlayer);
    return 10.0f - (ship != nullptr ? ship->GetCondition() : 0.0f) / 10.0f;
}

void DuelCampaign::ShowScore() {
    float score = total_;
    if (campaign_.liveTerm) {
        // The current duel as it stands: the player's term against the
        // opponent's, the opponent being the last of team 6 (every one is
        // asked, the destroyed ones too).
        const float player = PlayerTerm();
        float opponent = 10.0f;
        if (Team* team = GetTeam(kOpponentTeam)) {
            for (int i = 0; i < team->Size(); ++i) opponent = 10.0f - team->At(i)->GetCondition() / 10.0f;
        }
        score += player - opponent;
    }
    battle.ShowMessage(campaign_.live.Text(score), MSG_NOTICE);
}

void DuelCampaign::DuelWon() {
    SetState(kOpponentDestroyed);
    AddState(kStage, 1);
    total_ += PlayerTerm();
    const int stage = Get(kStage);
    if (stage >= campaign_.duels) {
        EndWith(kOpponentsDone);
        return;
    }
    // The next duel: its title, the shields notice, its opponent.
    battle.ShowMessage(2 * stage + 1, MSG_NOTICE);
    battle.ShowMessage(2 * stage + 2, MSG_SHORT);
    CreateUnits(stage);
    if (stage <= kSoundsUpToStage) battle.PlaySound(kNewOpponentSound);
    if (Ship* ship = FirstOf(kPlayer)) {
        ship->SetAttribute(ATTR_SHIELDS, 0.0f);
        ship->SetStock(STOCK_GROUP, kSpareParts, kSparePartsCount);
    }
    const Team* player = PlayerTeam();
    const int race = player != nullptr ? player->GetRace() : -1;
    // The special restocks: the Vorgaths' extra supply, the Tarvanis'
    // replacement fighters.
    if (race == kVorgath && campaign_.restockVorgath >= 0) {
        battle.ShowMessage(campaign_.restockVorgath, MSG_NOTICE);
        Play({OnFirstOf(kPlayer), Stock(7, 1), Stock(2, 16)});
    }
    if (race == kTarvani && campaign_.restockTarvani >= 0) {
        battle.ShowMessage(campaign_.restockTarvani, MSG_NOTICE);
        Play({OnFirstOf(kPlayer), Stock(0, 1), Stock(1, 1)});
    }
    battle.ShowMessage(campaign_.live.Text(total_), MSG_NOTICE);
}

void DuelCampaign::Perform(int action, Ship* /*unit*/) {
    if (action == kDuelWon) DuelWon();
    if (action == kShowScore) ShowScore();
}

int DuelCampaign::RateOutcome() {
    constexpr int kBelowZero = 2;  // a total below 0: no text
    const int level = LevelOf(total_, campaign_.levels, -1);
    if (level < 0) return kBelowZero;
    if (campaign_.outcomeShown) {
        battle.ShowMessage(campaign_.firstOutcome + level, MSG_SHORT);
    } else {
        AddEndMessage(campaign_.firstOutcome + level);
    }
    return level;
}

void DuelCampaign::ApplyOutcome(int /*level*/) { AddEndMessage(campaign_.final.Text(total_)); }

}  // namespace duel
