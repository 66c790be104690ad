// lint: what the host would stumble over, found through the interface on
// a dry setup and one short battle.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>

#include "Commands.h"

namespace scrhost {

namespace {

// The longest map line the host takes, and the longest texts.
constexpr std::size_t kMaxMapLine = 255;
constexpr std::size_t kMaxName = 255;       // titles, unit names, menu entries, script names
constexpr std::size_t kMaxText = 4095;      // briefings, messages, end texts

class Report {
public:
    explicit Report(std::string file, int errors = 0, int warnings = 0)
        : file_(std::move(file)), errors_(errors), warnings_(warnings) {}
    void Error(const std::string& m) { Say("error", m), ++errors_; }
    void Warning(const std::string& m) { Say("warning", m), ++warnings_; }
    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }

private:
    void Say(const char* level, const std::string& m) { std::cout << file_ << ": " << level << ": " << m << std::endl; }
    std::string file_;
    int errors_, warnings_;
};

// The first character the host would choke on: a byte above 127 or a
// control character other than tab, newline and carriage return.
std::optional<std::size_t> BadCharacter(const std::string& s, bool allowLineBreaks) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) return i;
        if (c < 0x20 && c != '\t' && !(allowLineBreaks && (c == '\n' || c == '\r'))) return i;
    }
    return std::nullopt;
}

void CheckText(Report& report, const std::string& what, const std::string& text, std::size_t limit, bool lineBreaks) {
    if (text.empty()) report.Error(what + " is empty");
    if (const auto at = BadCharacter(text, lineBreaks)) {
        std::ostringstream o;
        o << what << ": character " << static_cast<int>(static_cast<unsigned char>(text[*at])) << " at position "
          << *at + 1 << " is not printable ASCII";
        report.Error(o.str());
    }
    if (text.size() > limit) {
        report.Error(what + ": " + std::to_string(text.size()) + " characters, over the limit of " +
                     std::to_string(limit));
    }
}

// The ruler line's inner part for a grid of n columns: '_' and the column
// number's digit at every fifth column.
std::string Ruler(int n, char fill) {
    std::string s;
    for (int c = 1; c <= n; ++c) s += c % 5 == 0 ? static_cast<char>('0' + (c / 5) % 10) : fill;
    return s;
}

void CheckGrids(Report& report, const std::vector<std::string>& lines) {
    for (std::size_t h = 0; h < lines.size(); ++h) {
        const std::string& header = lines[h];
        if (header.compare(0, 2, "//") != 0 || header.compare(0, 3, "///") == 0) continue;
        const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(h), lines.end());
        const host::Grid g = host::FindGrid(rest, header.substr(2));
        const std::string where = "map \"" + HeaderNames({header}).front() + "\"";
        if (g.height == 0) {
            report.Error(where + " has no grid rows");
            continue;
        }
        const auto open = g.top.find('+');
        const auto close = open == std::string::npos ? std::string::npos : g.top.find('+', open + 1);
        const int width = close != std::string::npos ? static_cast<int>(close - open - 1) : g.width;
        if (g.topIndex < 0 || close == std::string::npos) {
            report.Warning(where + " has no top border with a ruler");
        } else if (g.top.substr(open + 1, close - open - 1) != Ruler(width, '_')) {
            report.Warning(where + ": the ruler \"" + g.top + "\" does not number a grid of " + std::to_string(width) +
                           " columns");
        }
        for (int r = 0; r < g.height; ++r) {
            const int w = static_cast<int>(g.rows[static_cast<std::size_t>(r)].size());
            if (w != width) {
                report.Warning(where + ": row " + std::to_string(r + 1) + " (line " +
                               std::to_string(h + static_cast<std::size_t>(g.rowIndex[static_cast<std::size_t>(r)]) + 1) +
                               ") is " + std::to_string(w) + " cells wide, the ruler " + std::to_string(width));
            }
        }
        if (g.bottomIndex < 0) {
            report.Warning(where + " has no bottom border");
        } else {
            const auto b1 = g.bottom.find('+');
            const auto b2 = g.bottom.find('+', b1 + 1);
            if (b2 == std::string::npos || g.bottom.substr(b1 + 1, b2 - b1 - 1) != std::string(static_cast<std::size_t>(width), '-')) {
                report.Warning(where + ": the bottom border does not match a grid of " + std::to_string(width) + " columns");
            }
        }
        if (g.footerIndex >= 0) {
            // Column c of the grid stands at position c + 1 of the number line.
            std::string expected(static_cast<std::size_t>(width) + 2, ' ');
            for (int c = 5; c <= width; c += 5) expected[static_cast<std::size_t>(c) + 1] = static_cast<char>('0' + (c / 5) % 10);
            std::string footer = g.footer;
            const auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
            if (trim(footer) != trim(expected)) {
                report.Warning(where + ": the column numbers \"" + g.footer + "\" do not match a grid of " +
                               std::to_string(width) + " columns");
            }
        }
    }
}

// The child's part of checking one plug-in: all but whether the next
// script is in the folder, which only the parent can look at (the sandbox
// lets no child look at files). What the parent needs to finish goes to it
// as JSON: the counts so far, and the next script's name to look for.
int LintOne(Source& source, host::ChildWriter& to) {
    const std::string& file = source.File();
    Report report(file);
    const DryView view = DryLook(source);

    // Map text.
    if (view.mapLines.empty()) report.Error("the map text is empty");
    for (std::size_t i = 0; i < view.mapLines.size(); ++i) {
        CheckText(report, "map line " + std::to_string(i + 1), view.mapLines[i], kMaxMapLine, false);
    }
    if (!view.mapLines.empty() && view.mapLines.back() != "///") report.Warning("the map text does not end with \"///\"");
    CheckGrids(report, view.mapLines);
    const host::Grid grid = host::FindGrid(view.mapLines, view.mapName);
    if (view.mapName.empty()) {
        report.Error("Initialize named no map");
    } else if (!grid.found) {
        report.Error("no header line matches the map name \"" + view.mapName + "\": no unit can be placed by marker");
    }

    // Units.
    std::set<char> counted;
    for (const DryUnit& u : view.units) {
        // The host takes the first cell holding a marker's character: one
        // standing twice puts the unit on the first and ignores the other.
        for (const auto c : {host::MarkerChar(u.marker), host::SecondMarkerChar(u.marker)}) {
            if (!c || !counted.insert(*c).second) continue;
            int times = 0;
            for (const std::string& row : grid.rows) times += static_cast<int>(std::count(row.begin(), row.end(), *c));
            if (times > 1) {
                report.Warning("marker " + std::to_string(u.marker) + "'s character '" + std::string(1, *c) +
                               "' stands " + std::to_string(times) + " times on map \"" + view.mapName +
                               "\": the host uses the first");
            }
        }
        if (u.markerFound) continue;
        const auto c = host::MarkerChar(u.marker);
        std::string ch = c ? " ('" + std::string(1, *c) + "')" : " (no character)";
        report.Warning("unit " + UnitTitle(u) + " is created on marker " + std::to_string(u.marker) + ch +
                       ", which is not on map \"" + view.mapName + "\": the host puts it at cell 1,1");
    }

    // Texts of the dry setup.
    CheckText(report, "the title", view.title, kMaxName, false);
    CheckText(report, "the briefing", view.briefing, kMaxText, true);
    for (const DryUnit& u : view.units) {
        if (u.name.empty()) continue;  // never named
        CheckText(report, "the name of unit " + host::UnitLabel(u.team, u.index), u.name, kMaxName, false);
    }

    // One short battle with the default seed: its texts and the next script.
    const std::unique_ptr<host::Plugin> plugin = source.Load();
    std::set<std::string> seen;
    const host::BattleOutcome out = host::PlayBattle(*plugin, host::PlayOptions{}, [&](const nlohmann::json& f) {
        const std::string type = f.value("type", "");
        if (type == "message") {
            const std::string text = f.value("text", "");
            if (seen.insert(text).second) CheckText(report, "a message at " + f["t"].dump() + " s", text, kMaxText, true);
        } else if (type == "menu_offered") {
            CheckText(report, "menu entry " + f["text_index"].dump(), f.value("text", ""), kMaxName, false);
        } else if (type == "named") {
            CheckText(report, "the name of " + f.value("unit", ""), f.value("name", ""), kMaxName, false);
        }
    });
    for (std::size_t i = 0; i < out.endTexts.size(); ++i) {
        CheckText(report, "end text " + std::to_string(i), out.endTexts[i], kMaxText, true);
    }
    nlohmann::json rest;
    if (out.nextScript) {
        const std::string& next = *out.nextScript;
        CheckText(report, "the next script's name", next, kMaxName, false);
        if (next.empty()) {
            report.Warning("the next script is named by an empty text");
        } else if (!IsBareFileName(next)) {
            report.Warning("the next script \"" + next +
                           "\" is not a bare file name: a campaign refuses a next script outside the mission's folder");
        } else {
            rest["next"] = host::JsonText(next);
            rest["result"] = out.result;
        }
    }
    rest["errors"] = report.Errors();
    rest["warnings"] = report.Warnings();
    to.Write(rest.dump());
    return EXIT_OK;
}

// The parent's part: the next script looked for in the folder, and the
// counts.
int Finish(const std::string& file, const std::string& payload) {
    const nlohmann::json rest = nlohmann::json::parse(payload, nullptr, false);
    const auto count = [&](const char* key) {
        return rest.is_object() && rest.contains(key) && rest[key].is_number_integer() ? rest[key].get<int>() : -1;
    };
    if (count("errors") < 0 || count("warnings") < 0 || (rest.contains("next") && !rest["next"].is_string())) {
        return Fail(file + ": the checking child's report cannot be read");  // something else wrote to its pipe
    }
    Report report(file, count("errors"), count("warnings"));
    if (rest.contains("next")) {
        const std::string next = host::FromJsonText(rest["next"].get<std::string>());
        const std::filesystem::path dir = std::filesystem::path(file).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_regular_file((dir.empty() ? "." : dir) / next, ec)) {
            report.Warning("the next script \"" + next + "\" (battle with seed 1, result " +
                           std::to_string(count("result")) + ") is not in the folder");
        }
    }
    std::cout << file << ": " << report.Errors() << (report.Errors() == 1 ? " error, " : " errors, ")
              << report.Warnings() << (report.Warnings() == 1 ? " warning" : " warnings") << std::endl;
    return report.Errors() > 0 ? EXIT_FINDINGS : EXIT_OK;
}

}  // namespace

int Lint(const std::vector<std::string>& files) {
    int worst = EXIT_OK;
    for (const std::string& file : files) {
        const std::string what = "while being checked";
        // Two fresh instances: one set up dry, one for the short battle.
        const GuardedRun run = Guarded(file, 2, what, LintOne);
        int code = run.code;
        if (code == EXIT_CRASH && !run.status.completed) std::cout << file << ": error: " << run.Failure(what) << std::endl;
        if (code == EXIT_OK && !run.status.payload.empty() && !OutputClosed()) {
            code = Finish(file, run.status.payload);
        }
        worst = std::max(worst, code);
        if (OutputClosed()) break;  // nobody reads the findings any more
    }
    return worst;
}

}  // namespace scrhost
