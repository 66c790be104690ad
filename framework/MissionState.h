// MissionState: a mission's flags and counters as numbered slots, so that
// its tables can test and change them (If, Set, Add in Beats.h) and its
// hooks can read them. Every slot is zero when the plug-in loads and is
// never reset: one load serves one battle.
//
//   enum : int { kStarbaseDown = kMissionSlots, kFuzzlets };   // the mission's own
//   if (Flag(kStarbaseDown)) ...
#pragma once

#include "Saturate.h"

// The slots the framework and the families share. A mission numbers its
// own from kMissionSlots on.
enum StandardSlot : int {
    kKills,       // units counted as killed (the kill tally)
    kBonus,       // the prestige bonus the kills earned
    kCaptured,    // a counted unit was captured
    kExit,        // the player chose to leave the campaign
    kDisengaged,  // a team left the battle
    kDifficulty,  // the difficulty, as the mission last read it
    kScanOn,      // the deep scan is switched on
    kMissionSlots = 8,
};
inline constexpr int kStateSlots = 48;

class MissionState {
public:
    // A slot outside 0 .. kStateSlots - 1 reads 0 and ignores writes.
    int Get(int slot) const { return Valid(slot) ? value_[slot] : 0; }
    bool Flag(int slot) const { return Get(slot) != 0; }
    void Set(int slot, int value) {
        if (Valid(slot)) value_[slot] = value;
    }
    // Adds without overflowing: counts stop at the ends of int.
    void Add(int slot, int n) { Set(slot, SaturatingAdd(Get(slot), n)); }

private:
    static constexpr bool Valid(int slot) { return slot >= 0 && slot < kStateSlots; }

    int value_[kStateSlots] = {};
};
