#include "Outcome.h"

void Outcome::SetPrestige(int p0, int p1, int p2, int p3, int p4) {
    prestige_[0] = p0;
    prestige_[1] = p1;
    prestige_[2] = p2;
    prestige_[3] = p3;
    prestige_[4] = p4;
}

int Outcome::GetPrestige(int level) const { return (level >= 0 && level < OUTCOME_LEVELS) ? prestige_[level] : 0; }

void Outcome::AddEndMessage(int textIndex) {
    if (endMessageCount_ < MAX_END_MESSAGES) endMessages_[endMessageCount_++] = textIndex;
}

int Outcome::GetEndMessage(int i) const { return (i >= 0 && i < MAX_END_MESSAGES) ? endMessages_[i] : 0; }
