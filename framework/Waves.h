// Reinforcement waves: each comes once, at a kill count or when the
// mission's story says so. A wave is the rows of the mission's unit table
// with that wave number (Units.h); their markers may repeat those of
// earlier units, which puts the newcomers on the same cells.
//
//   constexpr KillWave kKillWaves[] = {{4, 3}};   // wave 3 at the 4th kill
//   if (const int wave = waves.DueAt(kills, kKillWaves); wave >= 0) CreateUnits(wave);
#pragma once

#include <cstdint>
#include <span>

// A wave that comes when the kill count reaches `kills` (or passes it).
struct KillWave {
    int kills;
    int wave;
};

class Waves {
public:
    // True, and the wave counts as come, the first time it is asked for.
    bool Once(int wave);
    bool Came(int wave) const;
    // The first wave of the table that the kill count has reached and that
    // has not come yet, now counted as come; -1 when there is none.
    int DueAt(int kills, std::span<const KillWave> table);

private:
    std::uint64_t came_ = 0;  // bit n: wave n came (waves 0..63)
};
