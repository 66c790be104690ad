// scrhost: loads mission plug-ins through their binary interface, as the
// game does, and shows, plays, chains, checks and sweeps them.
#include <unistd.h>

#include <charconv>
#include <iostream>

#include <CLI/CLI.hpp>

#include "Commands.h"

namespace {

// The options every battle-playing command shares.
void AddBattleOptions(CLI::App* cmd, host::PlayOptions& play) {
    // A value outside a Range check makes parsing throw CLI::ParseError, which Run turns into
    // EXIT_ERROR.
    cmd->add_option("--difficulty", play.difficulty, "Difficulty the host answers: 0, 1 or 2")
        ->check(CLI::Range(0, 2));
    cmd->add_option("--team", play.playerTeam, "The player's team")->check(CLI::Range(0, 19));
    cmd->add_option("--race", play.playerRace, "The player's race")->check(CLI::Range(0, 31));
    cmd->add_option("--max-time", play.maxTime, "Seconds after which the player disengages")
        ->check(CLI::Range(1, 1000000));
}

// How a command's plug-in argument is read (see ResolvePlugin).
const std::string kPluginIs =
    "a path (with a '/' or ending in .scr), or a mission's name (Corvale3: Corvale3.scr in the pack's folder)";

// Every command that runs plug-in code takes the time limit of one child.
void AddTimeout(CLI::App* cmd, int& seconds) {
    // Every command binds the same int. Only the parsed subcommand writes it, and it otherwise
    // keeps kDefaultBattleTimeout.
    cmd->add_option("--battle-timeout", seconds,
                    "Seconds one battle (or one look at the plug-in) may take before it counts as hung and scrhost "
                    "ends it (SIGKILL); 0: no limit")
        ->check(CLI::Range(0, 86400));
}

// And may turn the sandbox off.
void AddSandbox(CLI::App* cmd, bool& off) {
    // Giving the flag sets off to true, and Run then passes false to SetUpSandbox.
    cmd->add_flag("--no-sandbox", off,
                  "Run the plug-in without the sandbox that limits its system calls to a battle's (for a debugger); "
                  "it then has all your rights");
}

// How a sweep's summary is shown, for sweep and merge.
void AddReportOptions(CLI::App* cmd, scrhost::ReportRequest& report) {
    // Sweep and merge each bind their own ReportRequest.
    cmd->add_flag("--json", report.json, "The summary as one JSON object (for scrhost merge)");
    cmd->add_option("--svg", report.svg, "Also draw the outcomes per difficulty as stacked bars into this SVG file");
}

// "A..B" into the sweep's first seed and number of battles.
bool ParseSeeds(const std::string& text, host::SweepOptions& sweep) {
    // Example: "5..9" gives firstSeed 5 and 5 battles. Text is rejected when "..", either number
    // or any digit is missing; from_chars must consume the whole side, so "1..2..3" and "-1..4"
    // both fail.
    const auto dots = text.find("..");
    if (dots == std::string::npos) return false;
    const auto number = [](const std::string& s, unsigned long long& out) {
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && error == std::errc() && end == s.data() + s.size();
    };
    unsigned long long first = 0, last = 0;
    if (!number(text.substr(0, dots), first) || !number(text.substr(dots + 2), last)) return false;
    // last - first >= 100000000 rejects more than 100000000 seeds. Example: "0..99999999" passes
    // with exactly 100000000, so the count always fits an int.
    if (first > last || last > 0xffffffffULL || last - first >= 100000000ULL) return false;
    sweep.firstSeed = static_cast<std::uint32_t>(first);
    sweep.battles = static_cast<int>(last - first + 1);
    return true;
}

int Run(int argc, char** argv) {
    CLI::App app{"scrhost " SCRPACK_VERSION ": the stand-in host for mission plug-ins (NAME.scr).\n"
                 "A plug-in is a path (with a '/' or ending in .scr) or a mission's name, looked for as NAME.scr\n"
                 "beside scrhost, then in ../scr from it: 'scrhost play Corvale3'."};
    // Exactly one subcommand must be given, so at most one of the branches below applies.
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Help for every command");
    app.set_version_flag("--version", "scrhost " SCRPACK_VERSION, "The pack's version");

    // file is shared by info and map, and files by lint and merge; with only one subcommand
    // parsed, they never clash.
    std::string file;
    std::vector<std::string> files;
    int timeout = scrhost::kDefaultBattleTimeout;
    bool noSandbox = false;

    auto* info = app.add_subcommand("info", "Version, title, settings, maps, briefing and the units of a dry setup");
    info->add_option("file", file, "The plug-in: " + kPluginIs)->required();
    AddTimeout(info, timeout);
    AddSandbox(info, noSandbox);

    // An unset svg means that map writes no SVG file.
    std::optional<std::string> svg;
    auto* map = app.add_subcommand("map", "The map text as the host reads it, with a legend of the unit markers");
    map->add_option("file", file, "The plug-in: " + kPluginIs)->required();
    map->add_option("--svg", svg, "Also draw the map into this SVG file");
    AddTimeout(map, timeout);
    AddSandbox(map, noSandbox);

    scrhost::PlayRequest play;
    std::string ships;
    auto* playCmd = app.add_subcommand("play", "Plays one simulated battle and prints its transcript");
    playCmd->add_option("file", play.file, "The plug-in: " + kPluginIs)->required();
    playCmd->add_option("--seed", play.play.seed, "Seed of the battle and of the plug-in's random draws");
    AddBattleOptions(playCmd, play.play);
    // Kept as raw text here and split into play.play.ships after parsing.
    playCmd->add_option("--ships", ships,
                        "The player's setup units, class codes separated by commas (at most 3; default F-CA; "
                        "'none' offers none)");
    playCmd->add_option("--events", play.eventsFile, "Replay these host events instead of fire and player")
        ->check(CLI::ExistingFile);
    playCmd->add_option("--disengage-at", play.play.disengageAt, "Second at which the player disengages")
        ->check(CLI::Range(0, 1000000));
    playCmd->add_option("--ask", play.play.askAnswer, "The answer to every question the plug-in asks");
    playCmd->add_flag("--json", play.json, "JSON Lines: one event per line");
    playCmd->add_flag("--trace", play.play.trace,
                      "Also show every call, event, request, creation, message and random draw of the contract");
    AddTimeout(playCmd, timeout);
    AddSandbox(playCmd, noSandbox);

    scrhost::CampaignRequest campaign;
    auto* campaignCmd =
        app.add_subcommand("campaign", "Plays a mission and the missions it names next: bare file names in its folder");
    campaignCmd->add_option("file", campaign.file, "The first plug-in: " + kPluginIs)->required();
    campaignCmd->add_option("--seed", campaign.play.seed, "Seed of the first battle (the n-th uses seed + n - 1)");
    AddBattleOptions(campaignCmd, campaign.play);
    campaignCmd->add_option("--events", campaign.eventsDir,
                            "A folder of event files: NAME.events replays host events for mission NAME.scr")
        ->check(CLI::ExistingDirectory);
    campaignCmd->add_option("--max-missions", campaign.maxMissions, "Stop after this many battles")
        ->check(CLI::Range(1, 10000));
    campaignCmd->add_option("--max-replays", campaign.maxReplays, "Stop when a mission would be replayed more often")
        ->check(CLI::Range(0, 10000));
    AddTimeout(campaignCmd, timeout);
    AddSandbox(campaignCmd, noSandbox);

    auto* lint = app.add_subcommand("lint", "Checks plug-ins through the interface on a dry setup and a short battle");
    lint->add_option("files", files, "The plug-ins: each " + kPluginIs)->required();
    AddTimeout(lint, timeout);
    AddSandbox(lint, noSandbox);

    scrhost::SweepRequest sweep;
    std::string seeds;
    auto* sweepCmd = app.add_subcommand("sweep", "Many battles per difficulty (seeds 1..N), in parallel");
    sweepCmd->add_option("file", sweep.sweep.path, "The plug-in: " + kPluginIs)->required();
    // The option's pointer is kept so that --seeds can exclude --battles.
    auto* battles =
        sweepCmd->add_option("--battles", sweep.sweep.battles, "Battles per difficulty, seeds 1..N (default 100)")
            ->check(CLI::Range(1, 100000000));
    sweepCmd->add_option("--seeds", seeds, "The seeds A..B at each difficulty (a shard of a larger sweep)")
        ->excludes(battles);
    // "0,2" fills difficulties with 0 and 2; each value is range-checked separately.
    sweepCmd->add_option("--difficulty", sweep.sweep.difficulties, "Difficulties, separated by commas")
        ->delimiter(',')
        ->check(CLI::Range(0, 2));
    sweepCmd->add_option("--jobs", sweep.sweep.jobs, "Children playing battles at a time (default: one per core scrhost may use)")
        ->check(CLI::Range(1, 4096));
    sweepCmd->add_option("--team", sweep.sweep.play.playerTeam, "The player's team")->check(CLI::Range(0, 19));
    sweepCmd->add_option("--max-time", sweep.sweep.play.maxTime, "Seconds after which the player disengages")
        ->check(CLI::Range(1, 1000000));
    // The '!' makes the flag store false in sweep.progress when --no-progress is given.
    sweepCmd->add_flag("!--no-progress", sweep.progress, "No progress bar");
    AddReportOptions(sweepCmd, sweep.report);
    AddTimeout(sweepCmd, timeout);
    AddSandbox(sweepCmd, noSandbox);

    scrhost::ReportRequest mergeReport;
    auto* merge = app.add_subcommand("merge", "Adds up the --json summaries of sweeps over disjoint seeds");
    merge->add_option("files", files, "Summaries written by 'scrhost sweep --json'")->required();
    AddReportOptions(merge, mergeReport);

    try {
        // CLI11 reports help and version requests as exceptions. app.exit prints them and returns
        // their code. For real parse errors it prints the message, and EXIT_ERROR is returned
        // instead of its code.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return scrhost::EXIT_ERROR;
    }

    // The timeout is applied process-wide and also copied into the sweep's own options.
    scrhost::SetBattleTimeout(timeout);
    sweep.sweep.timeoutSeconds = timeout;
    // --seeds is checked only when given; it then overrides the sweep's first seed and battle
    // count.
    if (!seeds.empty() && !ParseSeeds(seeds, sweep.sweep)) {
        return scrhost::Fail("--seeds: '" + seeds + "' is not A..B with 0 <= A <= B <= 4294967295 and at most 100000000 seeds");
    }

    // "none" empties the default list, while any other non-empty text replaces it. Example:
    // "F-CA,B" gives {"F-CA", "B"}. A leading comma or ",," fails on the empty piece, but a
    // trailing "A," ends the loop with rest empty and is accepted.
    if (ships == "none") {
        play.play.ships.clear();
    } else if (!ships.empty()) {
        play.play.ships.clear();
        std::string rest = ships;
        for (std::size_t pos; !rest.empty();) {
            pos = rest.find(',');
            const std::string one = rest.substr(0, pos);
            if (one.empty()) return scrhost::Fail("--ships: an empty class code in '" + ships + "'");
            play.play.ships.push_back(one);
            rest = pos == std::string::npos ? "" : rest.substr(pos + 1);
        }
        // The count is checked only after splitting, so every piece is validated first.
        if (play.play.ships.size() > MAX_SETUP_UNITS) {
            return scrhost::Fail("--ships: at most " + std::to_string(MAX_SETUP_UNITS) + " setup units");
        }
    }

    // Missions named without a path are looked for in the pack's folder.
    try {
        // All four single-file slots are resolved whatever the subcommand; unused slots are empty,
        // and ResolvePlugin returns them unchanged.
        for (std::string* arg : {&file, &play.file, &campaign.file, &sweep.sweep.path}) *arg = scrhost::ResolvePlugin(*arg);
        if (*lint) {
            // files is resolved only for lint, because merge's files are JSON summaries, not
            // plug-ins.
            for (std::string& arg : files) arg = scrhost::ResolvePlugin(arg);
        }
    } catch (const scrhost::NoSuchMission& e) {
        // ResolvePlugin's message, including the nearest missions, becomes the command's failure.
        return scrhost::Fail(e.what());
    }

    // merge reads summaries only; every other command runs plug-in code.
    if (*merge) return scrhost::Merge(files, mergeReport);
    // The sandbox is set up once, before any command loads a plug-in; a non-OK code stops the run.
    if (const int code = scrhost::SetUpSandbox(!noSandbox); code != scrhost::EXIT_OK) return code;

    if (*info) return scrhost::Info(file);
    if (*map) return scrhost::Map(file, svg);
    if (*playCmd) return scrhost::Play(play);
    if (*campaignCmd) return scrhost::Campaign(campaign);
    if (*lint) return scrhost::Lint(files);
    if (*sweepCmd) return scrhost::SweepCommand(sweep);
    // Fallback when none of the subcommand branches matched.
    return scrhost::EXIT_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    // SetUpProcess runs before parsing, and OutputEnd receives Run's exit code.
    scrhost::SetUpProcess();
    return scrhost::OutputEnd(Run(argc, argv));
}
