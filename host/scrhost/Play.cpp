// play and campaign: simulated battles with their transcripts.
#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "Commands.h"
#include "Isolation.h"

namespace scrhost {

namespace {

using nlohmann::json;

// Turns a plug-in's battles into readable transcripts and chains missions into a campaign. Str
// reads a string field and gives "" when the key is missing or holds a non-string, so the
// formatters below never throw on absent text. Play can load an event script first, then runs the
// plug-in under RunGuarded and streams each fact from PlayBattle through PrintFact, which prints
// either the raw JSON or a timed line built by FormatFact. Campaign repeats guarded battles, each
// of which writes a small JSON report through its ChildWriter. The parent checks that report,
// records a Played row and follows the named next script inside the first plug-in's folder until a
// limit, a crash, a refusal or a missing script stops it. It then prints a table of all the rows.
std::string Str(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

// "6:2 O-AR1 "Grim Salt"" from a fact's unit fields.
std::string Who(const json& j) {
    // Without a "unit" field the handle is dumped as JSON, so {"handle":7} gives "handle 7"; with
    // neither field the text is "?".
    if (!j.contains("unit")) return j.contains("handle") ? "handle " + j["handle"].dump() : "?";
    // A missing unit or class becomes an empty string rather than an error, because Str is used.
    std::string s = Str(j, "unit") + " " + Str(j, "class");
    if (j.contains("name")) s += " \"" + Str(j, "name") + "\"";
    return s;
}

// The cell is a two-element array with each coordinate dumped as JSON, so [6,2] gives "6,2".
std::string Cell(const json& cell) { return cell[0].dump() + "," + cell[1].dump(); }

// "reported" defaults to true when absent, so only an explicit false prints the not-watched note;
// otherwise the result is dumped, e.g. {"result":1} gives "  -> 1".
std::string Reported(const json& f) {
    if (!f.value("reported", true)) return "  (" + Str(f, "event") + " not watched: not reported)";
    return "  -> " + f["result"].dump();
}

// Joins the names with " | ", so ["a","b"] gives "a | b"; an empty array gives "none". Every
// element must be a JSON string for get<std::string>.
std::string Flags(const json& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : " | ") + n.get<std::string>();
    return s.empty() ? "none" : s;
}

// One fact as a transcript line (without the time).
std::string FormatFact(const json& f) {
    // The fact's "type" picks the branch; an unknown type falls through to the last branch, which
    // prints the whole fact as JSON so new kinds still show up.
    const std::string type = Str(f, "type");
    std::ostringstream o;
    if (type == "start") {
        // JSON values streamed directly go through json's operator<<, so strings appear quoted and
        // numbers bare, unlike the fields read with Str.
        o << "battle \"" << Str(f, "title") << "\" on map \"" << Str(f, "map") << "\", seed " << f["seed"]
          << ", difficulty " << f["difficulty"] << ", player team " << f["team"];
    } else if (type == "message") {
        o << "message (" << Str(f, "kind_name") << "): " << Str(f, "text");
        if (f.contains("about")) o << "  [about " << Who(f["about"]) << "]";
    } else if (type == "created") {
        o << "created " << Str(f, "unit") << " " << Str(f, "class") << " for team " << f["team"];
        // The second cell is read only when "cell" is present, so a fact carrying a cell is
        // expected to carry "second_cell" too.
        if (f.contains("cell")) o << " at " << Cell(f["cell"]) << " (second cell " << Cell(f["second_cell"]) << ")";
        if (f.contains("marker")) o << ", marker " << f["marker"];
        // off_map defaults to false, so the warning appears only when the fact sets it.
        if (f.value("off_map", false)) o << " NOT ON THE MAP";
        if (f.contains("budget")) o << ", group within budget " << f["budget"];
        if (f.contains("points")) o << ", " << f["points"] << " points";
    } else if (type == "refused") {
        o << "refused a unit " << Str(f, "class") << " for team " << f["team"];
    } else if (type == "named") {
        o << "named " << Str(f, "unit") << " " << Str(f, "class") << " \"" << Str(f, "name") << "\"";
    } else if (type == "sound") {
        o << "sound " << f["sound"];
    } else if (type == "timer_set") {
        o << "timer " << f["timer"] << " set to " << f["duration"] << " s";
    } else if (type == "timer") {
        o << "timer " << f["timer"] << " ran out" << Reported(f);
    } else if (type == "menu_offered") {
        o << "menu offered on " << Who(f) << ", slot " << f["slot"] << ": text " << f["text_index"] << " \""
          << Str(f, "text") << "\"";
    } else if (type == "menu_removed") {
        o << "menu removed from " << Who(f) << ", slot " << f["slot"];
    } else if (type == "menu_chosen") {
        o << "menu chosen on " << Who(f) << ", slot " << f["slot"] << ": text " << f["text_index"] << " \""
          << Str(f, "text") << "\"" << Reported(f);
    } else if (type == "destroyed" || type == "disabled") {
        o << type << " " << Who(f) << " (" << Str(f, "cause") << ")" << Reported(f);
    } else if (type == "captured") {
        o << "captured " << Who(f) << " by team " << f["by_team"] << " (" << Str(f, "cause") << ")" << Reported(f);
    } else if (type == "hit") {
        // Damage must be numeric; get<double> prints e.g. 12.5 as "12.5%".
        o << "hit " << Who(f) << ", damage " << f["damage"].get<double>() << "%";
        if (f.contains("by")) o << " by " << Str(f, "by");
        o << Reported(f);
    } else if (type == "moved") {
        o << "moved " << Who(f) << " to " << Cell(f["cell"]);
    } else if (type == "arrived") {
        o << "arrived " << Who(f) << " at " << Cell(f["cell"]) << Reported(f);
    } else if (type == "scan") {
        // Any nonzero state counts as on.
        o << "scan " << (f["state"].get<int>() != 0 ? "on" : "off") << " at " << Who(f) << Reported(f);
    } else if (type == "probe") {
        o << "probe launched by " << Who(f) << Reported(f);
    } else if (type == "orbit_entered" || type == "orbit_left") {
        o << (type == "orbit_entered" ? "orbit entered by " : "orbit left by ") << Who(f);
        if (f.contains("planet")) o << " at " << Who(f["planet"]);
        o << Reported(f);
    } else if (type == "player_ship") {
        o << "the player now commands " << Who(f) << Reported(f);
    } else if (type == "team_left") {
        o << "team " << f["team"] << " left the battle (" << Str(f, "cause") << ")" << Reported(f);
    } else if (type == "order") {
        o << "order " << f["order"] << " for " << Who(f) << ": target " << Who(f["target"]);
    } else if (type == "withdraw") {
        o << "withdraw " << Who(f);
    } else if (type == "move") {
        o << "move " << Who(f) << " to " << Cell(f["to"]) << " (value " << f["value"] << ")";
    } else if (type == "ask") {
        o << "asked \"" << Str(f, "text") << "\": answered " << f["answer"];
    } else if (type == "command") {
        o << "the player takes command of " << Who(f);
    } else if (type == "relation") {
        o << "relation of team " << f["team"] << " towards team " << f["towards"] << ": " << f["relation"] << ", "
          << f["second"];
    } else if (type == "attribute") {
        o << "attribute " << f["attribute"] << " of " << Who(f) << " = " << f["value"];
    } else if (type == "map_cell") {
        o << "map cell " << Cell(f["cell"]) << " = '" << Str(f, "char") << "'";
    } else if (type == "next_script_set") {
        o << "next script named: " << Str(f, "name");
    } else if (type == "protocol") {
        o << "  > " << Str(f, "line");
    } else if (type == "skipped") {
        o << "event file line " << f["line"] << " (" << Str(f, "event") << ") skipped: " << Str(f, "why");
    } else if (type == "end") {
        o << "END: result " << f["result"] << " (" << Flags(f["flags"]) << ")";
    } else if (type == "outcome") {
        o << "outcome level " << f["level"];
    } else if (type == "end_text") {
        // Each line of the text gets its own indented "| " line. The final newline is removed
        // because PrintFact ends the line itself. "a\nb" becomes the header plus two prefixed
        // lines; an empty text leaves only the header, whose newline is the one removed.
        o << "end text " << f["index"] << ":\n";
        std::istringstream lines(Str(f, "text"));
        for (std::string line; std::getline(lines, line);) o << "          | " << line << "\n";
        std::string s = o.str();
        s.pop_back();
        return s;
    } else if (type == "prestige") {
        o << "prestige by outcome level 0..4:";
        // The values array is indexed by outcome level, 0 to 4.
        for (const auto& v : f["values"]) o << " " << v;
    } else if (type == "next_script") {
        // A null name prints "none"; any other value must be a string.
        o << "next script: " << (f["name"].is_null() ? "none" : f["name"].get<std::string>());
    } else {
        o << f.dump();
    }
    return o.str();
}

// JSON mode writes one compact object per line. Text mode puts the fact's time in five
// right-aligned columns, e.g. t=42 gives "[   42s] ". std::endl flushes every line, so a reader on
// a pipe sees facts as they happen.
void PrintFact(const json& f, bool asJson) {
    if (asJson) {
        std::cout << f.dump() << std::endl;
        return;
    }
    std::cout << "[" << std::setw(5) << f["t"].get<int>() << "s] " << FormatFact(f) << std::endl;
}

}  // namespace

int Play(PlayRequest request) {
    // The event script is loaded before any plug-in runs, so an unreadable file fails through Fail
    // without starting a battle.
    if (request.eventsFile) {
        try {
            request.play.script = host::LoadEventScript(*request.eventsFile);
        } catch (const host::EventScriptError& e) {
            return Fail(e.what());
        }
    }
    const std::string what = "in the battle with seed " + std::to_string(request.play.seed);
    // Each fact is printed as soon as the battle reports it. Once the output is closed,
    // OutputStopped is thrown from the callback so the battle does not go on writing to nobody.
    const GuardedRun run = RunGuarded(request.file, 1, [&](Source& source, host::ChildWriter&) {
        const std::unique_ptr<host::Plugin> plugin = source.Load();
        host::PlayBattle(*plugin, request.play, [&](const json& f) {
            PrintFact(f, request.json);
            if (OutputClosed()) throw OutputStopped{};
        });
        return EXIT_OK;
    });
    // On a crash the reason always goes to stderr. Stdout also gets either a JSON crash object or
    // a CRASH line, so the transcript itself ends with the failure; "forbidden_call" is added only
    // when the status marks a forbidden call.
    if (run.code == EXIT_CRASH) {
        const std::string failure = run.Failure(what);
        std::cerr << "scrhost: " << request.file << ": " << failure << "\n";
        if (request.json) {
            json crash{{"type", "crash"}, {"seed", request.play.seed}, {"loaded", run.loaded}, {"hung", run.status.Hung()}};
            if (run.status.Forbidden()) crash["forbidden_call"] = run.status.forbiddenCall;
            std::cout << crash.dump() << std::endl;
        } else {
            std::cout << "CRASH: " << failure << std::endl;
        }
    }
    return OutputEnd(run.code);
}

// ---------------------------------------------------------------------------

namespace {

// One row of the campaign table. A level of -1 means none was reported and is shown as "-"; an
// empty next means no next script.
struct Played {
    std::string script;
    std::string title;
    std::string outcome;  // flags, or how it crashed
    int level = -1;
    int prestige = 0;
    std::string next;
};

}  // namespace

int Campaign(const CampaignRequest& request) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The starting file is checked up front, so a wrong path fails before any mission header is
    // printed.
    if (!fs::is_regular_file(request.file, ec)) return Fail("cannot open plug-in '" + request.file + "': no such file");
    // The folder of the starting plug-in, or "." when the path has no folder part; every next
    // script is looked up only here.
    const fs::path dir = fs::path(request.file).parent_path().empty() ? fs::path(".") : fs::path(request.file).parent_path();
    fs::path current = request.file;
    // Counts how often each script file name has been started, for the replay limit.
    std::map<std::string, int> plays;
    std::vector<Played> rows;
    std::string stop;
    int code = EXIT_OK;

    for (int n = 0;; ++n) {
        // maxMissions 3 plays missions n=0,1,2 and stops at n=3 with "stopped after 3 missions"; 0
        // plays nothing.
        if (n >= request.maxMissions) {
            stop = "stopped after " + std::to_string(n) + " missions (--max-missions)";
            break;
        }
        const std::string script = current.filename().string();
        // With maxReplays 0 a script may run once: a second visit makes its count 2 > 1 and stops
        // with "a 2. time".
        if (++plays[script] > request.maxReplays + 1) {
            stop = script + " would be played a " + std::to_string(plays[script]) + ". time: replayed too often (--max-replays " +
                   std::to_string(request.maxReplays) + ")";
            break;
        }
        host::PlayOptions options = request.play;
        // Each mission gets its own seed: base 100 gives 100, 101, 102 and so on, with unsigned
        // wrap-around.
        options.seed = request.play.seed + static_cast<std::uint32_t>(n);
        std::string scripted;
        if (request.eventsDir) {
            // The event file is <eventsDir>/<stem>.events, e.g. m2.plug looks for m2.events. When
            // it is absent, options keeps whatever script request.play carries; when it cannot be
            // parsed, the campaign stops with EXIT_ERROR.
            const fs::path events = fs::path(*request.eventsDir) / (current.stem().string() + ".events");
            if (fs::is_regular_file(events, ec)) {
                try {
                    options.script = host::LoadEventScript(events.string());
                } catch (const host::EventScriptError& e) {
                    std::cerr << "scrhost: " << e.what() << "\n";
                    stop = script + ": its event file cannot be read";
                    code = EXIT_ERROR;
                    break;
                }
                scripted = ", events " + events.string();
            }
        }
        std::cout << "=== mission " << n + 1 << ": " << script << " (seed " << options.seed << scripted << ")"
                  << std::endl;
        // If nobody reads stdout any more, return at once without playing on or printing the
        // table.
        if (OutputClosed()) return OutputEnd(code);  // nobody sees the campaign any more
        // The child plays without a fact callback and sends back only a JSON report. Prestige is
        // taken from the level only when the level is within 0..4, e.g. level 2 gives prestige[2],
        // and 0 otherwise; title and next pass through JsonText.
        const GuardedRun run = RunGuarded(current.string(), 1, [&](Source& source, host::ChildWriter& out) {
            const std::unique_ptr<host::Plugin> plugin = source.Load();
            const host::BattleOutcome r = host::PlayBattle(*plugin, options);
            const json j{{"title", host::JsonText(r.title)},
                         {"result", r.result},
                         {"level", r.level},
                         {"prestige", r.level >= 0 && r.level <= 4 ? r.prestige[static_cast<std::size_t>(r.level)] : 0},
                         {"next", r.nextScript ? json(host::JsonText(*r.nextScript)) : json()}};
            out.Write(j.dump());
            return EXIT_OK;
        });
        const host::ChildStatus& status = run.status;
        Played row;
        row.script = script;
        // A crash row tells a hang from a crash after loading and from a crash while loading. The
        // row keeps level -1, and the campaign stops with EXIT_CRASH.
        if (run.code == EXIT_CRASH) {
            row.outcome = std::string(run.loaded ? (status.Hung() ? "HUNG: " : "CRASH: ") : "CRASH while loading: ") +
                          status.Describe();
            rows.push_back(row);
            const std::string how = status.Forbidden() ? " tried a forbidden system call" : status.Hung() ? " hung" : " crashed";
            stop = script + how + (run.loaded ? " with seed " + std::to_string(options.seed) : std::string(" while loading"));
            code = EXIT_CRASH;
            break;
        }
        // Any other non-OK code means the plug-in was not loaded, which is an ordinary error
        // rather than a crash.
        if (run.code != EXIT_OK) {
            row.outcome = "not loaded";
            rows.push_back(row);
            stop = script + " could not be loaded";
            code = EXIT_ERROR;
            break;
        }
        // The child's report, which the plug-in may have written into
        // (it runs in the same process): read only when it is all there.
        const json r = json::parse(status.payload, nullptr, false);
        // Every field's type is checked before any get<>, so a malformed report is reported as
        // garbled instead of throwing. A parse failure yields a discarded value, which fails
        // is_object.
        const auto integer = [&](const char* key) { return r.contains(key) && r.at(key).is_number_integer(); };
        if (!r.is_object() || !r.contains("title") || !r.at("title").is_string() || !integer("result") ||
            !integer("level") || !integer("prestige") || !r.contains("next") ||
            !(r.at("next").is_null() || r.at("next").is_string())) {
            row.outcome = "GARBLED: its battle's report cannot be read";
            rows.push_back(row);
            stop = script + " garbled its battle's report with seed " + std::to_string(options.seed);
            std::cerr << "scrhost: " << script << ": the battle's report cannot be read (the plug-in wrote into scrhost's pipe)\n";
            code = EXIT_CRASH;
            break;
        }
        row.title = host::FromJsonText(r["title"].get<std::string>());
        // e.g. result 3 becomes "result 3 (" plus the flag names of 3 joined by " | " plus ")".
        row.outcome = "result " + r["result"].dump() + " (" + Flags(json(host::ResultFlagNames(r["result"].get<int>()))) + ")";
        row.level = r["level"].get<int>();
        row.prestige = r["prestige"].get<int>();
        row.next = r["next"].is_null() ? "" : host::FromJsonText(r["next"].get<std::string>());
        rows.push_back(row);
        std::cout << "    \"" << row.title << "\": " << row.outcome << ", level " << row.level << ", next script "
                  << (row.next.empty() ? "none" : row.next) << std::endl;
        if (OutputClosed()) return OutputEnd(code);
        // A missing next script is a normal end: code stays as it was.
        if (row.next.empty()) {
            stop = script + " names no next script: the campaign ends";
            break;
        }
        if (!IsBareFileName(row.next)) {
            // A mission names a plug-in of its own pack, never any file on disk.
            stop = script + " names the next script '" + row.next +
                   "', which is not a file name in its folder: refused (a next script is a bare file name)";
            std::cerr << "scrhost: error: " << stop << "\n";
            code = EXIT_ERROR;
            break;
        }
        // A next script that is a bare name but missing from the folder also ends the campaign
        // without changing the exit code.
        const auto found = FindInFolder(dir, row.next);
        if (!found) {
            stop = row.next + " is not in " + dir.string() + ": not part of this pack";
            break;
        }
        current = *found;
    }

    // The table is printed after any kind of stop, including crashes, so the missions played
    // before it stay visible.
    std::cout << "\nCampaign from " << request.file << ":\n";
    std::cout << "  #   mission              level  prestige  outcome                              next\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Played& p = rows[i];
        std::ostringstream o;
        // setw only pads; text longer than its column, e.g. a long outcome, pushes the later
        // columns right.
        o << "  " << std::left << std::setw(3) << i + 1 << " " << std::setw(20) << p.script << " " << std::setw(6)
          << (p.level >= 0 ? std::to_string(p.level) : "-") << " " << std::setw(9) << p.prestige << " "
          << std::setw(36) << p.outcome << " " << (p.next.empty() ? "-" : p.next);
        std::cout << o.str() << "\n";
    }
    std::cout << "Stopped: " << stop << "\n";
    return OutputEnd(code);
}

}  // namespace scrhost
