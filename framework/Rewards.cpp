/*
 * Maps counts, fractional scores and battle results to levels, texts and next scripts; each lookup
 * scans its table in order and the first matching row wins, else the fallback.
 */
#include "Rewards.h"

#include "Saturate.h"

int LevelOf(int count, std::span<const CountLevel> table, int otherwise) {
    for (const CountLevel& row : table)
        if (count >= row.atLeast && count <= row.atMost) return row.level;
    return otherwise;
}

int ScoreLadder::Text(float score) const {
    for (const Rung& rung : rungs)
        if (score > rung.above) return rung.text;
    return score == 0.0f ? atZero : belowZero;
}

int LevelOf(float score, std::span<const ScoreBand> bands, int otherwise) {
    for (const ScoreBand& band : bands)
        if (score >= band.atLeast) return band.level;
    return otherwise;
}

int Chain::Next(bool wonFlag, bool exitFlag) const {
    if (wonFlag || (exit < 0 && replay < 0)) return won;
    if (exitFlag && exit >= 0) return exit;
    // With exit set but no replay, a loss without the exit flag still names won: exit 5, replay
    // -1, both flags false gives won.
    return replay >= 0 ? replay : won;
}

void Chain::Name(BattleState& battle, bool wonFlag, bool exitFlag) const {
    battle.SetNextScript(Next(wonFlag, exitFlag));
}

int LossRatioLevel(const Team* side, const Team* opponent) {
    if (side == nullptr || opponent == nullptr) return BattleState::RatioLevel(0, 0);
    const long long a = side->GetTotalValue();
    const long long b = opponent->GetTotalValue();
    // Sums are taken in long long and clamped, so host point totals cannot overflow int.
    const int value = ClampToInt(opponent->Score(side) + (b > a ? b - a : 0));
    const int base = ClampToInt(side->Score(opponent) + (a > b ? a - b : 0));
    return BattleState::RatioLevel(value, base);
}
