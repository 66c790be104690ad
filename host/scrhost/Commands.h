// The scrhost commands. Each returns the process exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Simulation.h"
#include "Isolation.h"
#include "Plugin.h"
#include "Sweep.h"

namespace scrhost {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FINDINGS = 1;  // lint found errors
inline constexpr int EXIT_ERROR = 2;     // bad option, missing or foreign file, not a plug-in, wrong version
inline constexpr int EXIT_CRASH = 3;     // the plug-in crashed, hung or tried a forbidden system call

int Info(const std::string& file);
int Map(const std::string& file, const std::optional<std::string>& svgPath);

struct PlayRequest {
    std::string file;
    host::PlayOptions play;
    std::optional<std::string> eventsFile;
    bool json = false;
};
int Play(PlayRequest request);

struct CampaignRequest {
    std::string file;
    host::PlayOptions play;
    // A folder of event files: a mission with <Name>.events there replays
    // it instead of the simulated fire and player.
    std::optional<std::string> eventsDir;
    int maxMissions = 20;
    int maxReplays = 2;
};
int Campaign(const CampaignRequest& request);

int Lint(const std::vector<std::string>& files);

// How a sweep's summary is shown: a table, or with json one JSON object;
// with svg also a stacked bar chart of the outcomes in that file.
struct ReportRequest {
    bool json = false;
    std::optional<std::string> svg;
};

struct SweepRequest {
    host::SweepOptions sweep;
    bool progress = true;  // only drawn when stderr is a terminal
    ReportRequest report;
};
int SweepCommand(SweepRequest request);

// Prints the summaries of several sweeps merged into one.
int Merge(const std::vector<std::string>& files, const ReportRequest& report);

// ---- Sweep summaries shown (SweepReport.cpp) ---------------------------------

// The summary as a table, one column per difficulty.
void PrintSummary(std::ostream& out, const host::SweepSummary& summary);
// The outcome distribution per difficulty as stacked bars.
std::string RenderSweepSvg(const host::SweepSummary& summary);
// The summary as the request asks (table or JSON, and the chart); the exit
// code: EXIT_ERROR when the chart could not be written, EXIT_CRASH when
// battles crashed, else EXIT_OK.
int Report(const host::SweepSummary& summary, const ReportRequest& request);
// "1..500, 601..700"
std::string SeedText(const host::SeedRanges& seeds);

// ---- Finding plug-ins (Lookup.cpp) -------------------------------------------

// The folders a mission named without a path is looked for in, in order:
// scrhost's own folder (an installation: every .scr beside scrhost), then
// ../scr from it (a build tree: build/<preset>/bin/scrhost beside
// build/<preset>/scr).
std::vector<std::filesystem::path> PackFolders();

// The names of the plug-ins (*.scr, without the ending) in dir, sorted.
std::vector<std::string> MissionsIn(const std::filesystem::path& dir);

// A mission's name that is in no pack folder.
class NoSuchMission : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file a command argument stands for: an argument with a '/' or
// ending in ".scr" is a path and stays as it is; any other is a mission's
// name, looked for as NAME.scr in PackFolders() (exact, else ignoring
// case). Throws NoSuchMission, naming the nearest missions and all of them.
std::string ResolvePlugin(const std::string& argument);

// The file in dir named `name`: exact, else ignoring case (the game's file
// names are not case-sensitive).
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& dir, const std::string& name);

// A file name with no folder in it: not empty, not "." or "..", without
// '/' or '\\'. The only next script a campaign follows.
bool IsBareFileName(const std::string& name);

// ---- Running plug-in code safely (Guard.cpp) ---------------------------------

// Seconds one child may run plug-in code (one battle, or one look at a
// plug-in) before it counts as hung; 0: no limit.
inline constexpr int kDefaultBattleTimeout = 60;
void SetBattleTimeout(int seconds);
int BattleTimeout();

// Once at the start: standard output through write(2) (see OutputEnd),
// and SIGPIPE ignored.
void SetUpProcess();

// The exit code after the output is flushed: a reader that closed the pipe
// ends scrhost quietly (EXIT_OK); any other failed write is an error of
// scrhost's (EXIT_ERROR, with the reason on stderr the first time only).
int OutputEnd(int code);
// True once a write to standard output failed, here or in a child run by
// RunGuarded: a long job stops.
bool OutputClosed();
// Thrown to stop a command whose output nobody reads any more.
struct OutputStopped {};

// The sandbox every child that runs plug-in code enters (see
// host/sandbox/Sandbox.h). Once, before any plug-in code runs: with the
// sandbox on, checks that this system can give one, and when it cannot
// says why and returns EXIT_ERROR (no plug-in code runs then); with it off
// (--no-sandbox), says so on stderr. EXIT_OK: go on.
int SetUpSandbox(bool on);
// In a child, after the plug-in is loaded and before the first call into
// it: enters the sandbox, when it is on, reporting a forbidden call to the
// parent through fd.
void EnterSandbox(int fd);

// The user's plug-in as a child process loads it: every fresh instance the
// command needs, loaded from the private copies the parent made, before
// the child enters the sandbox (loading opens and maps files, which the
// sandbox forbids). The first instance handed out is reported to the
// parent, which then knows a later crash was not in loading.
class Source {
public:
    // Loads every copy of the file, then enters the sandbox. Throws
    // LoadError.
    Source(const host::PluginFile& file, host::ChildWriter& out);
    // The next fresh instance, entered (its entry point called and its
    // interface version checked). Throws LoadError, or std::logic_error
    // past the last copy.
    std::unique_ptr<host::Plugin> Load();
    const std::string& File() const;

private:
    const host::PluginFile& file_;
    host::ChildWriter& out_;
    std::vector<std::unique_ptr<host::PluginLibrary>> libraries_;
    std::size_t next_ = 0;
    bool reported_ = false;
};

// One run of plug-in code in a child (with the battle time limit): the
// private copies of the file made first, one for each fresh instance the
// body loads (a load error is reported and gives EXIT_ERROR), then body in
// the child; load errors and other exceptions there become "scrhost:
// error: ..." and EXIT_ERROR. A failed write of the child's output becomes
// this process's (OutputClosed(), reported by OutputEnd). `code` is the
// body's result, or EXIT_CRASH when the child crashed, hung or was ended
// by the sandbox.
struct GuardedRun {
    int code = EXIT_ERROR;
    bool loaded = false;        // the plug-in had loaded when the child ended
    host::ChildStatus status;   // its payload without the load report
    // "", or "the plug-in crashed <what> (...)" / "the plug-in hung <what>:
    // ..." / "the plug-in tried a forbidden system call: NAME (<what>)";
    // "while loading" in place of `what` when it had not loaded.
    std::string Failure(const std::string& what) const;
};
GuardedRun RunGuarded(const std::string& file, int loads,
                      const std::function<int(Source& source, host::ChildWriter& out)>& body);

// RunGuarded for a command: a crash, hang or forbidden call is reported
// on stderr as "scrhost: <file>: " and the run's Failure(what).
GuardedRun Guarded(const std::string& file, int loads, const std::string& what,
                   const std::function<int(Source& source, host::ChildWriter& out)>& body);

// Prints an error in the tool's form and returns EXIT_ERROR.
int Fail(const std::string& message);

// The unit table of a dry setup.
struct DryUnit {
    int team = 0;
    int index = 0;
    std::string classCode;
    bool group = false;
    int marker = 0;
    bool markerFound = true;
    int column = 0, row = 0, column2 = 0, row2 = 0;
    std::string name;
    std::optional<float> level;
};

struct DryView {
    std::string title;
    std::string mapName;
    std::string briefing;
    std::vector<std::string> mapLines;
    std::vector<DryUnit> units;
    MissionSetup setup{};
};

// Sets a battle up with the default play options on a fresh load.
DryView DryLook(Source& source);

// The map's names: the text of each "//" header line after the "//".
std::vector<std::string> HeaderNames(const std::vector<std::string>& lines);

// The SVG drawing of the chosen map with the units of the dry setup.
std::string RenderSvg(const DryView& view);

// Text for XML: markup characters escaped, control characters as spaces.
std::string XmlText(const std::string& s);

// Writes text to a new file at path; "" when done, else the reason.
std::string WriteFile(const std::string& path, const std::string& text);

// Name shown for a unit: "6:3 O-DW1 \"Brine Fang\"".
std::string UnitTitle(const DryUnit& u);

}  // namespace scrhost
