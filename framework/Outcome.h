// Outcome: how a battle ended and what the host reads afterwards: the
// outcome level, the end-of-mission texts, the prestige per level, and
// the rule that turns the mission's results into the one the host hears.
#pragma once

#include "HostAbi.h"

// Prestige for outcome levels 0..4. The missions' bonus (kills, captures)
// counts for the three best levels only: bonus + 150, bonus + 80,
// bonus + 20, 0, -5.
struct PrestigeRow {
    int level[OUTCOME_LEVELS];
};

class Outcome {
public:
    // Prestige for outcome levels 0..4, as the mission set it last; the
    // bonus is added to the three best (saturating).
    void SetPrestige(const PrestigeRow& row, int bonus = 0);
    int GetPrestige(int level) const;  // 0 outside 0..4

    // The end-of-mission texts, as text indexes; an eleventh is dropped.
    void AddEndMessage(int textIndex);
    void ClearEndMessages() { endMessageCount_ = 0; }
    int GetEndMessage(int i) const;  // 0 (the title) outside 0..9 or never filled
    int GetEndMessageCount() const { return endMessageCount_; }

    // 0 at load, NOT_RATED from Initialize until the first rated outcome.
    int Level() const { return level_; }
    void Begin() { level_ = NOT_RATED; }

    bool Ended() const { return ended_; }
    int LastResult() const { return lastResult_; }
    // Whether a rating ever gave level 0 or 1: the battle was won. A level
    // 4 the framework applies itself (the player's team left) rates
    // nothing, so it does not take a won battle back.
    bool Won() const { return won_; }

    // One event's non-zero result, as the host will hear it. The first
    // result ends the battle; once ended, only a player-side result right
    // after an opponent-side one reopens it (the others answer 0). An
    // ending result is rated and applied, unless the player's side was
    // beaten (RESULT_UNRATED_MASK): level 4 when the player's team left,
    // else rate(); a player disabled (256) while the mission rates a
    // victory (level 0 or 1) is reported as 8. apply(level) then writes
    // the end texts and prestige.
    template <class Rate, class Apply>
    int Settle(int result, bool playerLeft, Rate&& rate, Apply&& apply) {
        if (ended_) {
            const bool reopens = (result & RESULT_OPPONENT_MASK) == 0 && (lastResult_ & RESULT_OPPONENT_MASK) != 0;
            if (!reopens) return 0;
            ended_ = false;
        }
        ClearEndMessages();
        if ((result & RESULT_UNRATED_MASK) == 0) {
            if (playerLeft) {
                level_ = 4;
            } else {
                level_ = rate();
                if (level_ == 0 || level_ == 1) won_ = true;
                if ((result & ~RESULT_TOP_BITS) == RESULT_PLAYER_DISABLED && level_ <= 1)
                    result = (result & RESULT_TOP_BITS) | RESULT_OPPONENT_OTHER;
            }
            apply(level_);
        }
        lastResult_ = result;
        ended_ = true;
        return result;
    }

private:
    int prestige_[OUTCOME_LEVELS] = {};
    int endMessages_[MAX_END_MESSAGES] = {};
    int endMessageCount_ = 0;
    int level_ = 0;
    bool ended_ = false;
    int lastResult_ = 0;
    bool won_ = false;
};
