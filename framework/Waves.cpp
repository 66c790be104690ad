/*
 * Keeps waves 0..63 in a 64-bit mask; DueAt returns the first table wave whose kill count is met
 * and has not come yet, and marks it as come.
 */
#include "Waves.h"

namespace {
bool Valid(int wave) { return wave >= 0 && wave < 64; }
}  // namespace

bool Waves::Came(int wave) const { return Valid(wave) && ((came_ >> wave) & 1) != 0; }

bool Waves::Once(int wave) {
    if (!Valid(wave) || Came(wave)) return false;
    came_ |= std::uint64_t{1} << wave;
    return true;
}

int Waves::DueAt(int kills, std::span<const KillWave> table) {
    for (const KillWave& entry : table)
        if (kills >= entry.kills && Once(entry.wave)) return entry.wave;
    return -1;
}
