/*
 * Stores the prestige for each outcome level and the list of end texts, and answers 0 for any
 * index out of range.
 */
#include "Outcome.h"

#include "Saturate.h"

void Outcome::SetPrestige(const PrestigeRow& row, int bonus) {
    // For example, a row {150, 80, 20, 0, -5} with a bonus of 25 stores {175, 105, 45, 0, -5}.
    for (int level = 0; level < OUTCOME_LEVELS; ++level)
        prestige_[level] = level < 3 ? SaturatingAdd(row.level[level], bonus) : row.level[level];
}

int Outcome::GetPrestige(int level) const { return (level >= 0 && level < OUTCOME_LEVELS) ? prestige_[level] : 0; }

void Outcome::AddEndMessage(int textIndex) {
    // Once MAX_END_MESSAGES texts are stored, any further one is dropped without notice.
    if (endMessageCount_ < MAX_END_MESSAGES) endMessages_[endMessageCount_++] = textIndex;
}

int Outcome::GetEndMessage(int i) const { return (i >= 0 && i < MAX_END_MESSAGES) ? endMessages_[i] : 0; }
