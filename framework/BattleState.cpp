/*
 * Keeps the battle-wide state: up to TEAM_COUNT teams, each created on first use by GetTeam with
 * the race recorded for its index and the shared UnitContext. It turns battle-wide actions into
 * HostRequest records sent through that context. Lookups walk the teams in index order and skip
 * slots never created. Until Connect sets the host, no message goes out and Random returns its low
 * bound.
 */
#include "BattleState.h"

#include "Saturate.h"

BattleState::BattleState(MissionText& text, MapReader& map, UnitObserver& observer) {
    context_.text = &text;
    context_.map = &map;
    context_.observer = &observer;
    // Every race starts as NO_RACE. The race is read only when a team is created, so SetTeamRace
    // must come before that team's first GetTeam.
    for (int& race : races_) race = NO_RACE;
}

static bool ValidTeam(int index) { return index >= 0 && index < TEAM_COUNT; }

Team* BattleState::GetTeam(int index) {
    if (!ValidTeam(index)) return nullptr;
    auto& slot = teams_[index];
    if (!slot) slot = std::make_unique<Team>(index, races_[index], context_);
    return slot.get();
}

Team* BattleState::PeekTeam(int index) const { return ValidTeam(index) ? teams_[index].get() : nullptr; }

void BattleState::SetTeamRace(int team, int race) {
    if (ValidTeam(team)) races_[team] = race;
}

// This goes through GetTeam, not PeekTeam, so asking about a team never used creates it. Only an
// index outside the range gives false without a team.
bool BattleState::TeamHasLeft(int index) {
    const Team* team = GetTeam(index);
    return team != nullptr && team->HasLeft();
}

// Slots never created are skipped, so a battle with no teams counts as all registered.
bool BattleState::AllRegistered() const {
    for (const auto& team : teams_)
        if (team && !team->AllRegistered()) return false;
    return true;
}

Ship* BattleState::FindShip(HostHandle handle) const {
    for (const auto& team : teams_)
        if (team)
            if (Ship* ship = team->FindByHandle(handle)) return ship;
    return nullptr;
}

Ship* BattleState::FindTagged(int tag) const {
    for (const auto& team : teams_)
        if (team)
            if (Ship* ship = team->FindByTag(tag)) return ship;
    return nullptr;
}

void BattleState::SetRelation(int a, int b, int relation, int relation2, float factor, bool bothWays) {
    if (!ValidTeam(a) || !ValidTeam(b)) return;
    // Both indexes were checked above, so GetTeam creates any missing team and never returns null
    // here.
    GetTeam(a)->SetRelation(b, relation, relation2, factor);
    if (bothWays) GetTeam(b)->SetRelation(a, relation, relation2, factor);
}

void BattleState::SetRelations(std::span<const Relation> relations, int playerTeam, Direction direction) {
    for (const Relation& r : relations) {
        // kPlayer on either side becomes playerTeam. For example, {kPlayer, 3} with playerTeam 0
        // sets 0 towards 3, and with BothWays also 3 towards 0.
        SetRelation(r.a == kPlayer ? playerTeam : r.a, r.b == kPlayer ? playerTeam : r.b, r.stance.relation,
                    r.stance.second, 1.0f, direction == Direction::BothWays);
    }
}

int BattleState::GetRelation(int a, int b) const {
    const Team* team = PeekTeam(a);
    // PeekTeam creates nothing. A team not yet made, or an index out of range, reads as relation
    // 0.
    return team == nullptr ? 0 : team->GetRelation(b);
}

void BattleState::ShowMessage(int textIndex, int kind, const Ship* unit) {
    if (context_.host == nullptr) return;
    // The text is looked up only once a host is connected. With no unit, handle 0 is sent.
    if (tString* text = Text(textIndex)) context_.host->Message(*text, kind, unit != nullptr ? unit->GetHandle() : 0);
}

void BattleState::PlaySound(int number) {
    HostRequest request;
    request.code = REQ_PLAY_SOUND;
    request.first = number;
    request.second = 0;
    context_.Request(request);
}

void BattleState::SetTimer(int timer, int duration) {
    HostRequest request;
    request.code = REQ_SET_TIMER;
    // The duration goes in first and the timer number in second, the reverse of the parameter
    // order.
    request.first = duration;
    request.second = timer;
    context_.Request(request);
}

int BattleState::GetDifficulty() {
    HostRequest request;
    request.code = REQ_GET_DIFFICULTY;
    context_.Request(request);
    // The host's answer is read from the request's third field once Request returns.
    return static_cast<int>(request.third);
}

void BattleState::SetNextScript(int textIndex) {
    HostRequest request;
    request.code = REQ_NEXT_SCRIPT;
    if (tString* text = Text(textIndex)) request.text = *text;
    context_.Request(request);
}

void BattleState::Mark(int flag, int column, int row) {
    HostRequest request;
    request.code = REQ_MARK;
    request.unit = MARK_AT_CELL;
    // Only the low byte of the flag is sent: 0x141 sends 0x41. Column and row arrive counted from
    // 1 and leave counted from 0, so column 1 sends 0. The saturating add keeps INT_MIN from
    // wrapping.
    request.first = flag & 0xFF;
    request.column = SaturatingAdd(column, -1);
    request.row = SaturatingAdd(row, -1);
    request.name = nullptr;
    context_.Request(request);
}

void BattleState::SetMapCell(int character, int column, int row) {
    HostRequest request;
    request.code = REQ_SET_MAP_CELL;
    request.first = character & 0xFF;
    request.column = SaturatingAdd(column, -1);
    request.row = SaturatingAdd(row, -1);
    context_.Request(request);
}

int BattleState::Ask(int textIndex, int answersIndex) {
    HostRequest request;
    request.code = REQ_ASK;
    if (tString* question = Text(textIndex)) {
        // The question and the answers are joined by a caret into one text. The chosen answer
        // comes back in the request's first field.
        request.text = *question;
        request.text.Append("^");
        request.text.Append(*Text(answersIndex));
    }
    context_.Request(request);
    return request.first;
}

int BattleState::Random(int low, int high) {
    return context_.host != nullptr ? context_.host->Random(low, high) : low;
}

int BattleState::Draw(int choices) {
    const int drawn = Random(0, choices - 1);
    // With choices 3 the host is asked for 0..2, and an answer of 5 becomes 0. With choices 0 or
    // less nothing is in range, so the result is always 0.
    return drawn >= 0 && drawn < choices ? drawn : 0;
}

int BattleState::CheckOutcome(int playerTeam, const Ship* playerShip, int enemyTeam) {
    // Picks the team whose status decides the result. The enemy team is chosen if the player's
    // unit is not disabled and the player's team still has active units. Otherwise the player's
    // team is chosen. If both teams still have active units, 0 is returned and the battle goes on.
    int t = playerTeam;
    const bool playerDisabled = playerShip != nullptr && playerShip->HasStatus(DISABLED);
    Team* player = GetTeam(playerTeam);
    if (!playerDisabled && player != nullptr && player->CountActive() > 0) {
        t = enemyTeam;
        Team* enemy = GetTeam(enemyTeam);
        if (enemy != nullptr && enemy->CountActive() > 0) return 0;
    }
    const Team* team = GetTeam(t);
    // An index that gives no team counts as beaten.
    const int s = team != nullptr ? team->Status() : TEAM_BEATEN;
    if (t == playerTeam) {
        switch (s) {
            case TEAM_BEATEN: return RESULT_PLAYER_DESTROYED;
            case TEAM_CAPTURED: return RESULT_PLAYER_CAPTURED;
            case TEAM_DISABLED: return RESULT_PLAYER_DISABLED;
            default: return RESULT_PLAYER_LEFT;
        }
    }
    switch (s) {
        case TEAM_BEATEN: return RESULT_DESTROYED;
        case TEAM_CAPTURED: return RESULT_CAPTURED;
        case TEAM_DISABLED: return RESULT_DISABLED;
        default: return RESULT_OPPONENT_OTHER;
    }
}

int BattleState::RatioLevel(int value, int base) {
    // Both inputs are raised to at least 1, so base never divides by zero. The product is taken in
    // long long so value * 100 cannot overflow.
    if (value < 1) value = 1;
    if (base < 1) base = 1;
    const long long r = static_cast<long long>(value) * 100 / base;
    // The levels by percentage of base are: 200 or more is 0, 110 to 199 is 1, 91 to 109 is 2, 30
    // to 90 is 3, and under 30 is 4. For example, 150 over 100 gives level 1, while 0 over 50
    // becomes 1 over 50, which is 2% and level 4.
    if (r >= 200) return 0;
    if (r >= 110) return 1;
    if (r >= 91) return 2;
    if (r < 30) return 4;
    return 3;
}
