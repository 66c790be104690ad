/*
 * Turns an event file into ScriptedEvent values. Each line loses what follows '#' and is split
 * into words: a time in seconds, an event word looked up in kKindWords, then that kind's
 * arguments. A bad line throws EventScriptError naming its line number, so a file gives every
 * event or none. The events are stable-sorted by time, and LoadEventScript adds the path to any
 * parse error.
 */
#include "EventScript.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace host {

namespace {

// One spelling of an event kind in the file; the whole word must match, so 'leave' and
// 'leave-orbit' are never mistaken for each other.
struct KindWord {
    const char* word;
    ScriptedKind kind;
};
constexpr KindWord kKindWords[] = {
    {"destroy", ScriptedKind::Destroy},  {"capture", ScriptedKind::Capture},
    {"disable", ScriptedKind::Disable},  {"hit", ScriptedKind::Hit},
    {"menu", ScriptedKind::Menu},        {"scan", ScriptedKind::Scan},
    {"probe", ScriptedKind::Probe},      {"orbit", ScriptedKind::OrbitEnter},
    {"leave-orbit", ScriptedKind::OrbitLeave}, {"move", ScriptedKind::Move},
    {"leave", ScriptedKind::Leave},      {"timer", ScriptedKind::Timer},
};

// Accepts only a whole word as a base-10 int: std::stoi may stop early, so '7x' uses one character
// of two and is refused; a value outside int makes stoi throw, which also gives false.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stoi(s, &used, 10);
    } catch (const std::exception&) {
        return false;
    }
    return used == s.size();
}

// A word of the file as an error message quotes it: bytes outside
// printable ASCII (a binary file, say) as \xNN, and no longer than a
// message line should be.
std::string Shown(const std::string& word) {
    // Only the first 40 bytes are shown; a longer word ends in ...' so the reader can tell it was
    // cut.
    constexpr std::size_t kLongest = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < word.size() && i < kLongest; ++i) {
        const auto u = static_cast<unsigned char>(word[i]);
        if (u >= 0x20 && u < 0x7f) {
            out += word[i];
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out + (word.size() > kLongest ? "...'" : "'");
}

// The largest damage a hit may deal, in percent (100 destroys).
constexpr int kMostDamage = 1000;
// Map cells run 1..40 in the missions; a move may go somewhat past the
// grid, as a ship can, but not to absurd places.
constexpr int kMostCell = 1000;

}  // namespace

// Reverse lookup in kKindWords, so names match the words the parser accepts; a value found in no
// entry gives "?".
const char* ScriptedKindName(ScriptedKind kind) {
    for (const KindWord& k : kKindWords) {
        if (k.kind == kind) return k.word;
    }
    return "?";
}

std::vector<ScriptedEvent> ParseEventScript(std::istream& in) {
    std::vector<ScriptedEvent> events;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first '#' on is dropped, even inside a word: '10 destroy 1:2 # note'
        // keeps three words, and a line that is blank or all comment is skipped below.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Throws and never returns; the argument helpers below rely on this to stop at the first
        // error.
        const auto fail = [&](const std::string& why) {
            throw EventScriptError("line " + std::to_string(number) + ": " + why);
        };
        ScriptedEvent e;
        e.line = number;
        // The time must be a whole non-negative number of seconds; '-3' and '1.5' both fail here.
        if (!ParseInt(w[0], e.time) || e.time < 0) fail("the time " + Shown(w[0]) + " is not a second >= 0");
        if (w.size() < 2) fail("an event word must follow the time");
        const auto k = std::find_if(std::begin(kKindWords), std::end(kKindWords),
                                    [&](const KindWord& kw) { return w[1] == kw.word; });
        if (k == std::end(kKindWords)) fail("unknown event " + Shown(w[1]));
        e.kind = k->kind;
        // Reads word i as TEAM:INDEX into e.team and e.index: '3:0' gives team 3, index 0; '3:',
        // ':2' and '3:1:2' fail, the last because '1:2' is not wholly a number.
        const auto unitArg = [&](std::size_t i) {
            if (w.size() <= i) fail(std::string(k->word) + " needs a unit TEAM:INDEX");
            const auto colon = w[i].find(':');
            if (colon == std::string::npos || !ParseInt(w[i].substr(0, colon), e.team) ||
                !ParseInt(w[i].substr(colon + 1), e.index) || e.team < 0 || e.team > 19 || e.index < 0) {
                fail(Shown(w[i]) + " is not a unit TEAM:INDEX (team 0..19, index from 0)");
            }
        };
        // A missing word takes the fallback when there is one, else fails; the fallback is
        // dereferenced only when it holds a value, because fail throws.
        const auto intArg = [&](std::size_t i, const char* what, std::optional<int> fallback) {
            if (w.size() <= i) {
                if (!fallback) fail(std::string(k->word) + " needs " + what);
                return *fallback;
            }
            int v = 0;
            if (!ParseInt(w[i], v)) fail(Shown(w[i]) + " is not a number (" + what + ")");
            return v;
        };
        // Words a line may have: time, event word and one argument; kinds with more arguments
        // raise it.
        std::size_t expected = 3;
        switch (e.kind) {
            case ScriptedKind::Destroy: case ScriptedKind::Disable: case ScriptedKind::Probe:
            case ScriptedKind::OrbitEnter: case ScriptedKind::OrbitLeave:
                unitArg(2);
                break;
            case ScriptedKind::Capture:
                unitArg(2);
                e.value = intArg(3, "the new team", std::nullopt);
                if (e.value < 0 || e.value > 19) fail("the new team must be 0..19");
                expected = 4;
                break;
            case ScriptedKind::Menu:
                unitArg(2);
                e.value = intArg(3, "the text index of the entry", std::nullopt);
                expected = 4;
                break;
            case ScriptedKind::Scan:
                unitArg(2);
                e.value = intArg(3, "the scan state", -1);
                expected = 4;
                break;
            case ScriptedKind::Hit:
                unitArg(2);
                // An omitted damage is 10 percent; anything from 0 up to kMostDamage is allowed.
                e.value = intArg(3, "the damage", 10);
                if (e.value < 0 || e.value > kMostDamage) {
                    fail("the damage must be 0.." + std::to_string(kMostDamage) + " percent");
                }
                expected = 4;
                break;
            case ScriptedKind::Move:
                unitArg(2);
                e.value = intArg(3, "the column", std::nullopt);
                e.row = intArg(4, "the row", std::nullopt);
                if (e.value < 1 || e.value > kMostCell || e.row < 1 || e.row > kMostCell) {
                    fail("the cell must be 1.." + std::to_string(kMostCell) + " in each direction");
                }
                expected = 5;
                break;
            case ScriptedKind::Leave:
                e.team = intArg(2, "a team", std::nullopt);
                if (e.team < 0 || e.team > 19) fail("the team must be 0..19");
                break;
            case ScriptedKind::Timer:
                e.value = intArg(2, "a timer number", std::nullopt);
                break;
        }
        // Extra words are refused, naming the first: '5 destroy 1:2 now' has four words where
        // three are allowed, giving unexpected 'now'.
        if (w.size() > expected) fail("unexpected " + Shown(w[expected]));
        events.push_back(e);
    }
    // Stable, so events of the same second keep file order; a later line with an earlier time
    // still comes first.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
    return events;
}

// An open failure quotes the path through Shown; a parse error is rethrown as 'path: line N: why',
// keeping the parser's message.
std::vector<ScriptedEvent> LoadEventScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw EventScriptError("cannot open event file " + Shown(path));
    try {
        return ParseEventScript(in);
    } catch (const EventScriptError& e) {
        throw EventScriptError(path + ": " + e.what());
    }
}

}  // namespace host
