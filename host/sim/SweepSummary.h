// What a sweep keeps of its battles: per difficulty, counts that add up
// exactly, so that the summaries of disjoint seed ranges merge into the
// summary of their union, field for field; and the same summary as one
// JSON object (written by `scrhost sweep --json`, read by `scrhost merge`).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

// How a battle ended, from the player's side, for the rates of a sweep.
// The first that holds (docs/battle-model.md, "Reading a sweep"):
//   not ended: the host's time limit ended it, or no result came;
//   loss:      the result has a flag of the player's side beaten (256,
//              65536, 131072, 262144);
//   left:      the player's team left the battle (its retreat, or the
//              host's --disengage-at), or the result has 4096;
//   loss:      the mission rated the end a defeat (outcome level 3 or 4);
//   win:       the result has a flag of the opponent beaten or gone (1, 2,
//              4, 8);
//   not ended: any other result (flags of unknown meaning only).
enum class BattleEnd { Win, Loss, Left, NotEnded };
inline constexpr std::size_t BATTLE_ENDS = 4;
const char* BattleEndName(BattleEnd end);  // "win", "loss", "left", "not ended"
BattleEnd ClassifyEnd(int result, int level, bool timeLimit, bool playerLeft);

// One battle as the sweep counts it.
struct BattleTally {
    int result = 0;
    int level = 0;
    int endTime = 0;
    int prestige = 0;  // at the outcome level; 0 when not rated
    bool disengaged = false;
    bool timeLimit = false;
    bool playerLeft = false;
};

// At most this many crash seeds are kept per difficulty, the lowest (the
// count is exact).
inline constexpr std::size_t MAX_LISTED_CRASH_SEEDS = 50;

// A share with its 95% Wilson score interval.
struct Rate {
    double share = 0, low = 0, high = 0;
};
Rate WilsonRate(long count, long total);

using SeedRanges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // inclusive, ascending, disjoint

struct DifficultySweep {
    int difficulty = 0;
    SeedRanges seeds;                        // the seeds asked for
    long battles = 0;                        // played to their end (crashes excluded)
    std::array<long, BATTLE_ENDS> ends{};    // by BattleEnd
    long crashes = 0;                        // crashed or hung (the battle's time limit)
    long hung = 0;                           // of the crashes, those that hung
    long forbidden = 0;                      // of the crashes, those the sandbox ended (a forbidden system call)
    std::vector<std::uint32_t> crashSeeds;   // the lowest MAX_LISTED_CRASH_SEEDS, ascending
    std::string firstCrash;                  // how the crash of the lowest seed ended ("killed by signal 11 (SIGSEGV)")
    std::array<long, 6> levels{};            // outcome levels 0..4; [5]: not rated (level 5 or other)
    std::array<long, 32> flags{};            // battles whose result had bit n
    long noResult = 0;                       // battles that ended without a result
    long disengaged = 0;                     // the host made the player leave (time limit or --disengage-at)
    long long prestigeSum = 0;               // prestige at each battle's outcome level (0 when not rated)
    std::map<int, long> lengths;             // simulated seconds -> battles

    void Count(const BattleTally& battle);
    void CountCrash(std::uint32_t seed, bool hungUp, bool forbiddenCall, const std::string& how);
    // Adds another's battles of the same difficulty; throws
    // std::invalid_argument when their seed ranges overlap.
    void Merge(const DifficultySweep& other);

    long Ends(BattleEnd end) const { return ends[static_cast<std::size_t>(end)]; }
    Rate EndRate(BattleEnd end) const { return WilsonRate(Ends(end), battles); }
    double MeanPrestige() const;
    // The nearest-rank percentile of the lengths (p in 0..1); 0 without battles.
    int LengthPercentile(double p) const;
    long SeedCount() const;
};

struct SweepSummary {
    std::string plugin;                         // the plug-in's file name
    int playerTeam = 0;
    int maxTime = 0;
    std::vector<DifficultySweep> difficulties;  // in the order asked
    bool interrupted = false;                   // stopped early: the counts are of the battles finished
    long finished = 0;                          // battles finished (played or crashed)
    long total = 0;                             // battles asked for
    long Crashes() const;

    // Adds another summary of the same plug-in, team and time limit: each
    // difficulty's counts add up, a difficulty in one only is taken as it
    // is. Throws std::invalid_argument when they are not of the same
    // sweep, either was interrupted, or their seeds overlap.
    void Merge(const SweepSummary& other);

    nlohmann::json ToJson() const;
    // Reads what ToJson wrote; throws std::invalid_argument naming what is
    // missing or wrong.
    static SweepSummary FromJson(const nlohmann::json& j);
};

}  // namespace host
