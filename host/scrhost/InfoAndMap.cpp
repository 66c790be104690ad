// info and map, and the helpers every command shares.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "Commands.h"
#include "Isolation.h"

namespace scrhost {

// A header line starts with "//" but not "///". Its name is the rest of the line with the leading
// spaces dropped, so "//  Coast" gives "Coast", and "//" followed only by spaces gives "". Lines
// shorter than two characters fail the compare and are skipped.
std::vector<std::string> HeaderNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (line.compare(0, 2, "//") != 0 || line.compare(0, 3, "///") == 0) continue;
        std::string name = line.substr(2);
        const auto start = name.find_first_not_of(' ');
        names.push_back(start == std::string::npos ? "" : name.substr(start));
    }
    return names;
}

// A unit without a name gives only the label and the class code, with no quotes.
std::string UnitTitle(const DryUnit& u) {
    std::string s = host::UnitLabel(u.team, u.index) + " " + u.classCode;
    if (!u.name.empty()) s += " \"" + u.name + "\"";
    return s;
}

// Uses up one of the source's fresh instances, so each DryLook counts toward the loads passed to
// Guarded. The battle is set up with default PlayOptions, and only what the callback copies out is
// kept.
DryView DryLook(Source& source) {
    const std::unique_ptr<host::Plugin> plugin = source.Load();
    DryView view;
    host::DrySetup(*plugin, host::PlayOptions{}, [&](host::Battle& b) {
        view.title = b.Title();
        view.mapName = b.MapName();
        view.briefing = b.Briefing();
        view.mapLines = b.MapLines();
        view.setup = b.setup();
        std::map<int, int> perTeam;
        for (const host::UnitRecord& r : b.Units()) {
            // Records that were never created, were refused or are adopted are left out. The
            // per-team index counts only the kept units, so a team's units are numbered 0, 1, 2…
            // even when skipped records fall between them.
            if (!r.created || r.refused || r.adopt) continue;
            DryUnit u;
            u.team = r.team;
            u.index = perTeam[r.team]++;
            u.classCode = r.chosenClass;
            u.group = r.IsGroup();
            u.marker = r.marker;
            // A unit with no marker (0 or below) counts as found, so only units placed by a marker
            // can be reported as missing from the map.
            u.markerFound = r.marker <= 0 || r.markerFound;
            u.column = r.placedColumn;
            u.row = r.placedRow;
            u.column2 = r.placedColumn2;
            u.row2 = r.placedRow2;
            // Name and level are read only for placed units. Others keep "" and no level, which
            // the tables show as "-".
            if (r.placed) {
                u.name = b.Name(r.handle).value_or("");
                u.level = b.Level(r.handle);
            }
            view.units.push_back(u);
        }
    });
    return view;
}

namespace {

// For example, {1,3,5} gives "1,3,5", and an empty list gives "none".
std::string Join(const std::vector<int>& values) {
    std::string s;
    for (const int v : values) s += (s.empty() ? "" : ",") + std::to_string(v);
    return s.empty() ? "none" : s;
}

// getline drops the line breaks, and a last line without one is still printed. Empty text prints
// nothing.
void PrintIndented(const std::string& text, const std::string& indent) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) std::cout << indent << line << "\n";
}

std::string Cell(int column, int row) { return std::to_string(column) + "," + std::to_string(row); }

}  // namespace

// An existing file at path is truncated, and O_CLOEXEC keeps the descriptor out of forked
// children.
std::string WriteFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    const bool written = host::WriteAll(fd, text.data(), text.size());
    // Saved before close, which may change errno. When the write already failed, its error is the
    // one reported, not close's.
    const int writeError = errno;
    if (::close(fd) != 0 && written) return std::strerror(errno);  // a delayed write's error
    return written ? "" : std::strerror(writeError);
}

int Info(const std::string& file) {
    // Two fresh instances: one asked for its settings, one set up dry.
    return Guarded(file, 2, "while being examined", [&](Source& source, host::ChildWriter&) {
        host::Settings settings{};
        std::string settingsTitle;
        bool settingsOk = false;
        {
            const std::unique_ptr<host::Plugin> plugin = source.Load();
            // The version is filled in before asking. The title is copied only when the call
            // succeeded and the pointer is not null.
            settings.version = SETTINGS_VERSION;
            settingsOk = host::slot::GetSettings(plugin->script(), &settings);
            if (settingsOk && settings.title != nullptr) settingsTitle = settings.title;
        }
        const DryView view = DryLook(source);

        std::cout << "File:       " << file << "\n";
        std::cout << "Interface:  version " << SCRIPT_INTERFACE_VERSION << "\n";
        std::cout << "scrhost:    version " << SCRPACK_VERSION << "\n";
        // When GetSettings refused, the title falls back to the one from the dry setup.
        std::cout << "Title:      " << (settingsOk ? settingsTitle : view.title) << "\n";
        if (!settingsOk) {
            std::cout << "Settings:   refused (GetSettings answered false for version 6.0)\n";
        } else {
            // The raw fields are printed first in offset order, then each with its offset. The
            // masks at +96 and +100 are also decoded into bit lists, which show as "none" when
            // MaskBits gives no bits.
            const int row[] = {settings.field88, settings.field92, settings.playerRaces, settings.list2Mask,
                               settings.field104, settings.field108, settings.field112, settings.field116,
                               settings.field120, settings.field124, settings.field128};
            std::cout << "Settings row (offsets 88..128):";
            for (const int v : row) std::cout << " " << v;
            std::cout << "\n";
            std::cout << "  +88  " << settings.field88 << "\n";
            std::cout << "  +92  " << settings.field92 << "\n";
            std::cout << "  +96  " << settings.playerRaces << "  player races: " << Join(host::MaskBits(settings.playerRaces)) << "\n";
            std::cout << "  +100 " << settings.list2Mask << "  second list (races): "
                      << Join(host::MaskBits(settings.list2Mask)) << "\n";
            std::cout << "  +104 " << settings.field104 << "\n";
            std::cout << "  +108 " << settings.field108 << "\n";
            std::cout << "  +112 " << settings.field112 << "\n";
            std::cout << "  +116 " << settings.field116 << "\n";
            std::cout << "  +120 " << settings.field120 << "\n";
            std::cout << "  +124 " << settings.field124 << "\n";
            std::cout << "  +128 " << settings.field128 << "\n";
        }
        std::cout << "Maps in the text:";
        for (const std::string& name : HeaderNames(view.mapLines)) std::cout << " \"" << name << "\"";
        std::cout << "\n";
        std::cout << "Map chosen: \"" << view.mapName << "\" (index " << view.setup.mapIndex << ")\n";
        std::cout << "Setup picks: " << view.setup.pick1 << ", " << view.setup.pick2 << ", " << view.setup.pick3
                  << "\n";
        std::cout << "Briefing:\n";
        PrintIndented(view.briefing, "  ");

        // std::map lists teams in ascending order, and within a team the units keep their setup
        // order.
        std::map<int, std::vector<const DryUnit*>> byTeam;
        for (const DryUnit& u : view.units) byTeam[u.team].push_back(&u);
        std::cout << "Units at a dry setup (team 0, difficulty 1, seed 1): " << view.units.size() << "\n";
        for (const auto& [team, units] : byTeam) {
            std::cout << "  Team " << team << ": " << units.size() << (units.size() == 1 ? " unit" : " units")
                      << "\n";
            std::cout << "    #   class      marker  cell    second  level  name\n";
            for (const DryUnit* u : units) {
                std::ostringstream o;
                // The columns are left-aligned to fixed widths. A '*' after the class marks a
                // group unit, and the level is cut to an int, so 2.7 shows as "2".
                o << "    " << std::left << std::setw(3) << u->index << " " << std::setw(10)
                  << (u->classCode + (u->group ? "*" : "")) << " " << std::setw(7)
                  << (u->marker > 0 ? std::to_string(u->marker) : "-") << " " << std::setw(7)
                  << Cell(u->column, u->row) << " " << std::setw(7) << Cell(u->column2, u->row2) << " "
                  << std::setw(6) << (u->level ? std::to_string(static_cast<int>(*u->level)) : "-") << " "
                  << (u->name.empty() ? "-" : u->name);
                if (!u->markerFound) o << "   (marker not on the map: placed at 1,1)";
                std::cout << o.str() << "\n";
            }
        }
        // The footnote explaining '*' is printed only when some unit is a group.
        if (std::any_of(view.units.begin(), view.units.end(), [](const DryUnit& u) { return u.group; })) {
            std::cout << "  * a group unit: the host picked its class within the budget\n";
        }
        return EXIT_OK;
    }).code;
}

int Map(const std::string& file, const std::optional<std::string>& svgPath) {
    // The SVG, when asked for, travels back as the child's payload, so the file is written in the
    // parent.
    const GuardedRun run = Guarded(file, 1, "while its map was read", [&](Source& source, host::ChildWriter& out) {
        const DryView view = DryLook(source);
        for (const std::string& line : view.mapLines) std::cout << line << "\n";

        const host::Grid grid = host::FindGrid(view.mapLines, view.mapName);
        std::cout << "\nLegend of map \"" << view.mapName << "\"";
        if (!grid.found) {
            std::cout << ": no header line names it\n";
        } else {
            std::cout << " (" << grid.width << " x " << grid.height << "):\n";
        }
        std::set<int> markers;
        // The legend covers markers 1 to 25 whose character stands on the grid, plus any marker a
        // unit uses even when it is absent from the map.
        for (int m = 1; m <= 25; ++m) {
            if (host::FindCell(grid, *host::MarkerChar(m))) markers.insert(m);
        }
        for (const DryUnit& u : view.units) {
            if (u.marker > 0) markers.insert(u.marker);
        }
        std::set<char> markerChars;
        for (const int m : markers) {
            const auto c = host::MarkerChar(m);
            const auto c2 = host::SecondMarkerChar(m);
            const auto cell = c ? host::FindCell(grid, *c) : std::nullopt;
            const auto cell2 = c2 ? host::FindCell(grid, *c2) : std::nullopt;
            // Both marker characters are collected so that the terrain count below does not count
            // them.
            if (c) markerChars.insert(*c);
            if (c2) markerChars.insert(*c2);
            std::ostringstream o;
            o << "  marker " << std::left << std::setw(3) << m << " " << (c ? std::string(1, *c) : "-") << "/"
              << (c2 ? std::string(1, *c2) : "-") << "  cell " << std::setw(6)
              << (cell ? Cell(cell->first, cell->second) : "none") << " second " << std::setw(6)
              << (cell2 ? Cell(cell2->first, cell2->second) : "none");
            std::string standing;
            // Every unit on marker m is listed, separated by "; ".
            for (const DryUnit& u : view.units) {
                if (u.marker != m) continue;
                standing += (standing.empty() ? "" : "; ") + std::string("team ") + std::to_string(u.team) + " " +
                            u.classCode + (u.name.empty() ? "" : " \"" + u.name + "\"");
                if (!u.markerFound) standing += " (not on the map: at 1,1)";
            }
            o << "  " << (standing.empty() ? "no unit" : standing);
            std::cout << o.str() << "\n";
        }
        // Each remaining grid character other than '.' and ' ' is counted as terrain, listed in
        // character order.
        std::map<char, int> terrain;
        for (const std::string& row : grid.rows) {
            for (const char c : row) {
                if (c != '.' && c != ' ' && markerChars.count(c) == 0) terrain[c]++;
            }
        }
        if (!terrain.empty()) {
            std::cout << "  terrain:";
            for (const auto& [c, n] : terrain) std::cout << " '" << c << "' " << n;
            std::cout << "\n";
        }
        // Units without a marker were placed by cell and are listed with that cell.
        for (const DryUnit& u : view.units) {
            if (u.marker <= 0) {
                std::cout << "  by cell: " << UnitTitle(u) << " at " << Cell(u.column, u.row) << "\n";
            }
        }
        // The drawing goes to the parent, which writes the file: the
        // sandbox lets no child open one.
        if (svgPath) out.Write(RenderSvg(view));
        return EXIT_OK;
    });
    // A crash, an error or no SVG request returns the child's code unchanged. Only a successful
    // run has a drawing in the payload, from which RunGuarded already removed the load marker.
    if (run.code != EXIT_OK || !svgPath) return run.code;
    if (const std::string fault = WriteFile(*svgPath, run.status.payload); !fault.empty()) {
        return Fail("cannot write the SVG to '" + *svgPath + "': " + fault);
    }
    std::cout << "SVG written to " << *svgPath << "\n";
    return EXIT_OK;
}

}  // namespace scrhost
