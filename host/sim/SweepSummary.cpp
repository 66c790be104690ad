/*
 * Keeps a sweep's per-difficulty counts, adds summaries together, and writes and reads them as
 * JSON. Count and CountCrash add one battle or crash to a DifficultySweep. DifficultySweep::Merge
 * and SweepSummary::Merge add counts field by field, and JoinSeeds refuses seed ranges that
 * overlap. ToJson writes the counts, then rates, mean prestige and length percentiles worked out
 * from them. FromJson reads back only the counts, so a merged summary works out its derived
 * figures again when it is written. FlagName gives the JSON key for a flag bit in both directions.
 */
#include "SweepSummary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "StandInHost.h"

namespace host {

namespace {

// A result with any of these bits is a loss, whatever else it holds; only a time limit or a zero
// result is tested before it.
constexpr int kPlayerBeaten = RESULT_PLAYER_DISABLED | RESULT_65536 | RESULT_PLAYER_DESTROYED | RESULT_PLAYER_CAPTURED;
constexpr int kOpponentGone = RESULT_OPPONENT_MASK;
// Both tables are indexed by BattleEnd's value, so their order must follow the enum (Win, Loss,
// Left, NotEnded). The keys differ from the names only in the last one, which has no space.
constexpr const char* kEndNames[BATTLE_ENDS] = {"win", "loss", "left", "not ended"};
constexpr const char* kEndKeys[BATTLE_ENDS] = {"win", "loss", "left", "not_ended"};
// FromJson refuses any other version, so a change to the fields written needs a new number here.
constexpr int kFormatVersion = 2;  // 2: forbidden calls counted

// The first name ResultFlagNames gives for the single bit; ToJson writes counts under it and
// FromJson looks counts up by it.
std::string FlagName(int bit) { return ResultFlagNames(static_cast<int>(1u << bit)).front(); }

// Adds b's ranges to a's: sorted, adjacent ranges joined; overlapping ones refused.
SeedRanges JoinSeeds(const SeedRanges& a, const SeedRanges& b) {
    SeedRanges all = a;
    all.insert(all.end(), b.begin(), b.end());
    // Pairs sort by first seed, then last, so each range is compared only with the joined range
    // before it.
    std::sort(all.begin(), all.end());
    SeedRanges joined;
    for (const auto& r : all) {
        // Ranges are inclusive: 1..100 and 100..200 share seed 100 and are refused.
        if (!joined.empty() && r.first <= joined.back().second) {
            throw std::invalid_argument("the seeds " + std::to_string(r.first) + ".." + std::to_string(r.second) +
                                        " overlap " + std::to_string(joined.back().first) + ".." +
                                        std::to_string(joined.back().second));
        }
        // 1..100 then 101..200 become 1..200. The UINT32_MAX test keeps second + 1 from wrapping
        // to 0.
        if (!joined.empty() && joined.back().second != UINT32_MAX && r.first == joined.back().second + 1) {
            joined.back().second = r.second;
        } else {
            joined.push_back(r);
        }
    }
    return joined;
}

// A missing key and a value of the wrong type both become std::invalid_argument naming the key, so
// FromJson's callers catch one exception type.
template <class T>
T Field(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw std::invalid_argument(std::string("no \"") + key + "\"");
    try {
        return j.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("\"") + key + "\" is not what a summary holds there");
    }
}

}  // namespace

const char* BattleEndName(BattleEnd end) { return kEndNames[static_cast<std::size_t>(end)]; }

// The order of the tests decides mixed cases. A result with a beaten-player bit and a player who
// left is a loss. A result with an opponent bit at outcome level 3 is also a loss, because the
// level is tested before the win bits.
BattleEnd ClassifyEnd(int result, int level, bool timeLimit, bool playerLeft) {
    if (timeLimit || result == 0) return BattleEnd::NotEnded;
    if ((result & kPlayerBeaten) != 0) return BattleEnd::Loss;
    if (playerLeft || (result & RESULT_PLAYER_LEFT) != 0) return BattleEnd::Left;
    if (level == 3 || level == 4) return BattleEnd::Loss;
    if ((result & kOpponentGone) != 0) return BattleEnd::Win;
    return BattleEnd::NotEnded;
}

// Returns the 95% Wilson score interval; with no total, every field is 0. For example, 0 of 10
// gives p = 0, z²/n ≈ 0.384, centre ≈ 0.139 and half ≈ 0.139, so the interval is 0 to about 0.278.
Rate WilsonRate(long count, long total) {
    if (total <= 0) return {};
    constexpr double z = 1.959963984540054;  // the normal quantile of 97.5%
    const double n = static_cast<double>(total);
    const double p = static_cast<double>(count) / n;
    const double z2n = z * z / n;
    const double centre = (p + z2n / 2.0) / (1.0 + z2n);
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2n / (4.0 * n)) / (1.0 + z2n);
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void DifficultySweep::Count(const BattleTally& b) {
    ++battles;
    // Crashes never reach here, so battles and the ends, levels, flags and lengths counts all
    // share one total.
    ends[static_cast<std::size_t>(ClassifyEnd(b.result, b.level, b.timeLimit, b.playerLeft))]++;
    // Any level outside 0..4 is counted in slot 5, as not rated.
    levels[b.level >= 0 && b.level <= 4 ? static_cast<std::size_t>(b.level) : 5]++;
    for (int bit = 0; bit < 32; ++bit) {
        // The result is read as unsigned, so bit 31 of a negative result is counted too.
        if ((static_cast<std::uint32_t>(b.result) >> bit) & 1u) flags[static_cast<std::size_t>(bit)]++;
    }
    if (b.result == 0) ++noResult;
    if (b.disengaged) ++disengaged;
    prestigeSum += b.prestige;
    lengths[b.endTime]++;
}

// crashSeeds stays sorted because each seed goes in at its lower_bound. firstCrash changes only
// when the new seed lands at the front, which is when it is lowest so far (or equal to the
// lowest). Once there are more than MAX_LISTED_CRASH_SEEDS, the highest is dropped, which may be
// the seed just added.
void DifficultySweep::CountCrash(std::uint32_t seed, bool hungUp, bool forbiddenCall, const std::string& how) {
    ++crashes;
    if (hungUp) ++hung;
    if (forbiddenCall) ++forbidden;
    const auto at = std::lower_bound(crashSeeds.begin(), crashSeeds.end(), seed);
    if (at == crashSeeds.begin()) firstCrash = how;
    crashSeeds.insert(at, seed);
    if (crashSeeds.size() > MAX_LISTED_CRASH_SEEDS) crashSeeds.pop_back();
}

void DifficultySweep::Merge(const DifficultySweep& o) {
    // JoinSeeds runs first, so seed ranges that overlap throw before any count of this difficulty
    // changes.
    seeds = JoinSeeds(seeds, o.seeds);
    battles += o.battles;
    for (std::size_t i = 0; i < ends.size(); ++i) ends[i] += o.ends[i];
    // The other side's message is taken when its lowest crash seed is lower than ours, or when we
    // have none.
    if (!o.crashSeeds.empty() && (crashSeeds.empty() || o.crashSeeds.front() < crashSeeds.front())) {
        firstCrash = o.firstCrash;
    }
    crashes += o.crashes;
    hung += o.hung;
    forbidden += o.forbidden;
    crashSeeds.insert(crashSeeds.end(), o.crashSeeds.begin(), o.crashSeeds.end());
    std::sort(crashSeeds.begin(), crashSeeds.end());
    // Each side already holds its lowest seeds, so the lowest seeds of the two together are still
    // the lowest of the union.
    if (crashSeeds.size() > MAX_LISTED_CRASH_SEEDS) crashSeeds.resize(MAX_LISTED_CRASH_SEEDS);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] += o.levels[i];
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] += o.flags[i];
    noResult += o.noResult;
    disengaged += o.disengaged;
    prestigeSum += o.prestigeSum;
    for (const auto& [length, n] : o.lengths) lengths[length] += n;
}

double DifficultySweep::MeanPrestige() const {
    return battles > 0 ? static_cast<double>(prestigeSum) / static_cast<double>(battles) : 0.0;
}

// Nearest rank: with 10 battles and p = 0.9 the rank is 9. With lengths {30: 5, 60: 4, 90: 1}, the
// running count reaches 5, then 9, so the result is 60.
int DifficultySweep::LengthPercentile(double p) const {
    if (battles <= 0) return 0;
    // The smallest length that at least p of the battles do not exceed.
    const auto rank = std::max<long>(1, static_cast<long>(std::ceil(p * static_cast<double>(battles))));
    long seen = 0;
    for (const auto& [length, n] : lengths) {
        seen += n;
        if (seen >= rank) return length;
    }
    // Reached only when the lengths add up to fewer than the rank, which can happen with counts
    // read by FromJson.
    return lengths.empty() ? 0 : lengths.rbegin()->first;
}

long DifficultySweep::SeedCount() const {
    long n = 0;
    // Each range is inclusive, so 5..7 counts 3 seeds.
    for (const auto& [first, last] : seeds) n += static_cast<long>(last - first) + 1;
    return n;
}

long SweepSummary::Crashes() const {
    long n = 0;
    for (const DifficultySweep& d : difficulties) n += d.crashes;
    return n;
}

void SweepSummary::Merge(const SweepSummary& o) {
    // The interrupted, plug-in, team and time-limit checks all come before any count is changed.
    if (interrupted || o.interrupted) throw std::invalid_argument("an interrupted sweep's summary cannot be merged");
    if (o.plugin != plugin) throw std::invalid_argument("the summaries are of " + plugin + " and " + o.plugin);
    if (o.playerTeam != playerTeam) throw std::invalid_argument("the summaries are of different player teams");
    if (o.maxTime != maxTime) throw std::invalid_argument("the summaries are of different time limits");
    for (const DifficultySweep& theirs : o.difficulties) {
        const auto mine = std::find_if(difficulties.begin(), difficulties.end(),
                                       [&](const DifficultySweep& d) { return d.difficulty == theirs.difficulty; });
        if (mine == difficulties.end()) {
            difficulties.push_back(theirs);
        } else {
            mine->Merge(theirs);
        }
    }
    // After a merge the difficulties are in ascending order, not in the order first asked.
    std::sort(difficulties.begin(), difficulties.end(),
              [](const DifficultySweep& a, const DifficultySweep& b) { return a.difficulty < b.difficulty; });
    finished += o.finished;
    total += o.total;
}

nlohmann::json SweepSummary::ToJson() const {
    nlohmann::json ds = nlohmann::json::array();
    for (const DifficultySweep& d : difficulties) {
        nlohmann::json flagCounts = nlohmann::json::object();
        for (int bit = 0; bit < 32; ++bit) {
            // Only flags that occurred are written, keyed by name; FromJson leaves the flags it
            // does not find at 0.
            if (d.flags[static_cast<std::size_t>(bit)] > 0) flagCounts[FlagName(bit)] = d.flags[static_cast<std::size_t>(bit)];
        }
        nlohmann::json lengths = nlohmann::json::array();
        // Written as [length, count] pairs, because JSON object keys would have to be strings.
        for (const auto& [length, n] : d.lengths) lengths.push_back({length, n});
        nlohmann::json rates = nlohmann::json::object();
        nlohmann::json j{{"difficulty", d.difficulty}, {"seeds", d.seeds}, {"battles", d.battles}};
        for (std::size_t e = 0; e < BATTLE_ENDS; ++e) {
            j[kEndKeys[e]] = d.ends[e];
            const Rate r = d.EndRate(static_cast<BattleEnd>(e));
            rates[kEndKeys[e]] = {{"share", r.share}, {"low", r.low}, {"high", r.high}};
        }
        j.update({{"crashes", d.crashes},
                  {"hung", d.hung},
                  {"forbidden", d.forbidden},
                  {"crash_seeds", d.crashSeeds},
                  {"first_crash", JsonText(d.firstCrash)},
                  {"levels", d.levels},
                  {"flags", flagCounts},
                  {"no_result", d.noResult},
                  {"disengaged", d.disengaged},
                  {"prestige_sum", d.prestigeSum},
                  {"lengths", lengths},
                  // Worked out from the counts above; merge reads only those.
                  {"rates", rates},
                  {"mean_prestige", d.MeanPrestige()},
                  {"length_median", d.LengthPercentile(0.5)},
                  {"length_p90", d.LengthPercentile(0.9)}});
        ds.push_back(std::move(j));
    }
    return {{"summary", "scrhost sweep"}, {"version", kFormatVersion}, {"plugin", JsonText(plugin)},
            {"player_team", playerTeam}, {"max_time", maxTime}, {"interrupted", interrupted},
            {"finished", finished}, {"total", total}, {"difficulties", ds}};
}

SweepSummary SweepSummary::FromJson(const nlohmann::json& j) {
    // A missing or different "summary" tag is refused before anything else is read.
    if (!j.is_object() || !j.contains("summary") || j["summary"] != "scrhost sweep") {
        throw std::invalid_argument("not a summary written by scrhost sweep --json");
    }
    if (Field<int>(j, "version") != kFormatVersion) {
        throw std::invalid_argument("a summary of version " + std::to_string(Field<int>(j, "version")) +
                                    ", not " + std::to_string(kFormatVersion));
    }
    SweepSummary s;
    s.plugin = FromJsonText(Field<std::string>(j, "plugin"));
    s.playerTeam = Field<int>(j, "player_team");
    s.maxTime = Field<int>(j, "max_time");
    s.interrupted = Field<bool>(j, "interrupted");
    s.finished = Field<long>(j, "finished");
    s.total = Field<long>(j, "total");
    for (const nlohmann::json& dj : Field<nlohmann::json>(j, "difficulties")) {
        DifficultySweep d;
        d.difficulty = Field<int>(dj, "difficulty");
        d.seeds = Field<SeedRanges>(dj, "seeds");
        d.battles = Field<long>(dj, "battles");
        for (std::size_t e = 0; e < BATTLE_ENDS; ++e) d.ends[e] = Field<long>(dj, kEndKeys[e]);
        d.crashes = Field<long>(dj, "crashes");
        d.hung = Field<long>(dj, "hung");
        d.forbidden = Field<long>(dj, "forbidden");
        d.crashSeeds = Field<std::vector<std::uint32_t>>(dj, "crash_seeds");
        d.firstCrash = FromJsonText(Field<std::string>(dj, "first_crash"));
        d.levels = Field<std::array<long, 6>>(dj, "levels");
        // Flag names that no bit 0..31 maps to are read but ignored.
        const auto flagCounts = Field<std::map<std::string, long>>(dj, "flags");
        for (int bit = 0; bit < 32; ++bit) {
            if (const auto it = flagCounts.find(FlagName(bit)); it != flagCounts.end()) {
                d.flags[static_cast<std::size_t>(bit)] = it->second;
            }
        }
        d.noResult = Field<long>(dj, "no_result");
        d.disengaged = Field<long>(dj, "disengaged");
        d.prestigeSum = Field<long long>(dj, "prestige_sum");
        // Repeated lengths are added together, not overwritten.
        for (const auto& [length, n] : Field<std::vector<std::pair<int, long>>>(dj, "lengths")) d.lengths[length] += n;
        // Merge and CountCrash rely on crashSeeds being ascending, so an unordered list is
        // refused.
        if (!std::is_sorted(d.crashSeeds.begin(), d.crashSeeds.end())) throw std::invalid_argument("\"crash_seeds\" not in order");
        s.difficulties.push_back(std::move(d));
    }
    return s;
}

}  // namespace host
