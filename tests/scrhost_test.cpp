// The scrhost tool, run as a program: its commands' main paths and errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const std::string kDir = SCR_DIR;
const std::string kTestDir = SCR_TEST_DIR;
const std::string kDorran1 = kDir + "/Dorran1.scr";
// An empty SCRHOST_EMULATOR marks a native build; any other value names the program that runs
// scrhost, which Scrhost below puts before scrhost on every command line.
const bool kEmulated = !std::string(SCRHOST_EMULATOR).empty();

// What one run gave: the exit code (-1 when popen failed or the shell did not end with a normal
// exit), the whole of stdout, and stderr as read back from the file it was sent to.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Quotes for the shell by wrapping in single quotes, with each single quote inside turned into
// '\'' (close, escaped quote, reopen): it's becomes 'it'\''s', so no argument is split or expanded
// by the shell.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Reads the whole file as text; a file that cannot be opened yields an empty string, which the
// callers' checks then report as missing output.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// TMPDIR when it is set and not empty, else /tmp, with the process id in the name so test
// processes running side by side do not share files: pid 4242 and "stderr" give
// /tmp/scrhost_test_4242_stderr.
std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/scrhost_test_" + std::to_string(::getpid()) +
           "_" + name;
}

// The temporary ofstream is destroyed at the end of the statement, so the file is flushed and
// closed before its path is returned and handed to scrhost.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

// Runs scrhost (under the emulator of a cross build) with the arguments.
// Under an emulator scrhost cannot have its sandbox: the commands that run
// plug-in code run there with --no-sandbox.
Outcome Scrhost(const std::vector<std::string>& args, const std::string& scrhost = SCRHOST) {
    // Under an emulator the emulator is the program the shell starts, with scrhost's path as its
    // first argument.
    std::string command = kEmulated ? Quote(SCRHOST_EMULATOR) + " " : "";
    command += Quote(scrhost);
    for (const std::string& a : args) command += " " + Quote(a);
    // The commands that run plug-in code; only these get --no-sandbox under an emulator, since the
    // others would refuse an option they do not take.
    const std::vector<std::string> plugins = {"info", "map", "play", "campaign", "lint", "sweep"};
    // The option goes after the command's own arguments, as the last word on the command line.
    if (kEmulated && !args.empty() && std::find(plugins.begin(), plugins.end(), args[0]) != plugins.end()) {
        command += " --no-sandbox";
    }
    // popen gives one stream only, so stderr goes to a file that is read after the process ends; a
    // long stderr then cannot stall scrhost on a pipe nobody reads. Every call reuses the same
    // file name, which works because runs happen one after another and the file is removed once
    // read.
    const std::string errPath = TempPath("stderr");
    command += " 2>" + Quote(errPath);
    Outcome r;
    FILE* pipe = ::popen(command.c_str(), "r");
    // With no process started the outcome keeps code -1 and empty output, which every test's code
    // check rejects.
    if (pipe == nullptr) return r;
    char buffer[4096];
    // Reads until end of file, that is, until scrhost and everything it started have closed its
    // stdout.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    // pclose waits for the shell and gives its wait status; anything but a normal exit is kept as
    // -1, a code no case expects.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = Slurp(errPath);
    std::remove(errPath.c_str());
    return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts occurrences, moving on by one character after each, so overlapping ones count too:
// Count("aaa", "aa") is 2.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// info

TEST(ScrhostInfo, Dorran1TitleSettingsAndUnitsByTeam) {
    const Outcome r = Scrhost({"info", kDorran1});
    ASSERT_EQ(r.code, 0) << r.err;
    // SCRPACK_VERSION is a string literal joined to its neighbours at compile time, so the pack's
    // version as built is the one expected in the output.
    EXPECT_TRUE(Has(r.out, "Interface:  version 57\nscrhost:    version " SCRPACK_VERSION "\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "Title:      Vessik Battlestation Assault\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "Settings row (offsets 88..128): 3 767 1 127 7 0 32767 9999 9999 0 510\n"));
    EXPECT_TRUE(Has(r.out, "player races: 0\n"));
    EXPECT_TRUE(Has(r.out, "second list (races): 0,1,2,3,4,5,6\n"));
    EXPECT_TRUE(Has(r.out, "Map chosen: \"Vessik Battlestation Assault Map\" (index 0)"));
    EXPECT_TRUE(Has(r.out, "Units at a dry setup (team 0, difficulty 1, seed 1): 12\n"));
    EXPECT_TRUE(Has(r.out, "Team 0: 3 units\n"));
    EXPECT_TRUE(Has(r.out, "Team 6: 9 units\n"));
    // The unit table's columns are matched with runs of spaces between them, so a change of column
    // width alone does not break these checks.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n +5 +O-BATSR +18 +15,21 +15,23 +0 +Pirate's Den\n)")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n +0 +F-DNH +1 +28,34 +19,29 +10 +Deduder\n)")));
}

// The pack's version, from the top-level project(): --version, the help,
// and info beside the interface version (above).
TEST(ScrhostInfo, VersionOfThePack) {
    const Outcome version = Scrhost({"--version"});
    EXPECT_EQ(version.code, 0) << version.err;
    // Compared whole: --version prints exactly this one line and nothing else on stdout.
    EXPECT_EQ(version.out, "scrhost " SCRPACK_VERSION "\n");
    const Outcome help = Scrhost({"--help"});
    EXPECT_EQ(help.code, 0) << help.err;
    EXPECT_TRUE(Has(help.out, "scrhost " SCRPACK_VERSION ": the stand-in host")) << help.out;
}

// ---------------------------------------------------------------------------
// map

struct UnitCell {
    // One unit as the SVG must draw it: its team:index name and its two cells as "column,row".
    const char* unit;
    const char* cell;
    const char* secondCell;
};

// Three units of team 0 and nine of team 6, the same counts the info test finds at a dry setup.
const UnitCell kDorran1Cells[] = {
    {"0:0", "28,34", "19,29"}, {"0:1", "29,34", "20,29"}, {"0:2", "30,34", "21,29"},
    {"6:0", "5,11", "14,24"},  {"6:1", "6,11", "15,24"},  {"6:2", "7,11", "16,24"},
    {"6:3", "8,11", "17,24"},  {"6:4", "9,11", "18,24"},  {"6:5", "15,21", "15,23"},
    {"6:6", "13,22", "19,24"}, {"6:7", "18,22", "20,24"}, {"6:8", "18,20", "21,24"},
};

TEST(ScrhostMap, TextLegendAndSvgWithEveryUnitAtItsCell) {
    const std::string svgPath = TempPath("dorran1.svg");
    const Outcome r = Scrhost({"map", kDorran1, "--svg", svgPath});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "// Vessik Battlestation Assault Map\n"));
    EXPECT_TRUE(Has(r.out, " |....JKLZY...............................|\n"));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(marker 18 +X/x +cell 15,21 +second 15,23 +team 6 O-BATSR "Pirate's Den")")));
    EXPECT_TRUE(Has(r.out, "terrain: '2' 1 '3' 1 'a' 9"));

    // The SVG is removed as soon as it is read, before any assertion, so a failing check leaves no
    // file behind.
    const std::string svg = Slurp(svgPath);
    std::remove(svgPath.c_str());
    ASSERT_TRUE(Has(svg, "<svg")) << "no SVG written";
    std::map<std::string, std::pair<std::string, std::string>> drawn;
    // Captures the unit, its cell and its second cell; other attributes may stand between
    // data-unit and data-cell, but data-second-cell must follow data-cell after exactly one space.
    const std::regex unit(R"re(data-unit="([0-9]+:[0-9]+)"[^>]*data-cell="([0-9]+,[0-9]+)" data-second-cell="([0-9]+,[0-9]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), unit); it != std::sregex_iterator(); ++it) {
        // A unit drawn twice keeps only its last match, so the size check below counts distinct
        // units.
        drawn[(*it)[1]] = {(*it)[2], (*it)[3]};
    }
    // Equal sizes mean no unit is missing and none is extra; the lookups below use operator[],
    // which would insert empty entries for missing units, so they come after this check.
    ASSERT_EQ(drawn.size(), std::size(kDorran1Cells));
    for (const UnitCell& u : kDorran1Cells) {
        EXPECT_EQ(drawn[u.unit].first, u.cell) << u.unit;
        EXPECT_EQ(drawn[u.unit].second, u.secondCell) << u.unit;
    }
    // An SVG writer may escape the apostrophe as &apos; or leave it as it is; either form passes.
    EXPECT_TRUE(Has(svg, "O-BATSR Pirate&apos;s Den") || Has(svg, "O-BATSR Pirate's Den"));
}

// ---------------------------------------------------------------------------
// play

TEST(ScrhostPlay, SameSeedSameTranscriptAndAnOutcome) {
    // Two runs with one seed must give byte-equal transcripts, and a different seed a different
    // one, so the battle depends on the seed and on nothing else that changes between runs.
    const Outcome a = Scrhost({"play", kDorran1, "--seed", "5"});
    const Outcome b = Scrhost({"play", kDorran1, "--seed", "5"});
    const Outcome other = Scrhost({"play", kDorran1, "--seed", "6"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, other.out);
    // The result is matched as a number that does not start with 0, so a result of 0 fails.
    EXPECT_TRUE(std::regex_search(a.out, std::regex(R"(\] END: result [1-9][0-9]* \(RESULT_[A-Z_]+)")));
    EXPECT_TRUE(std::regex_search(a.out, std::regex(R"(\] outcome level [0-5]\n)")));
    EXPECT_TRUE(Has(a.out, "] message (short): VESSIK SHIP TRANSMISSION: Har, Mateys!"));
    EXPECT_TRUE(Has(a.out, "] named 6:5 O-BATSR \"Pirate's Den\"\n"));
    EXPECT_TRUE(Has(a.out, "] timer 13 set to 20 s\n"));
}

// One event-file case: its name (also the test's name), the file's text, one "time command
// arguments" line each with # starting a comment, and the pieces of transcript that must all
// appear.
struct ScriptCase {
    const char* name;
    const char* events;
    std::vector<const char*> expected;
};

// Lets gtest print the case's name in failure messages instead of a dump of the struct's bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScrhostPlayEvents : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScrhostPlayEvents, DrivesOneExactPath) {
    // The file takes the case's name, so no two cases write to the same path.
    const std::string path = WriteTemp(std::string(GetParam().name) + ".events", GetParam().events);
    const Outcome r = Scrhost({"play", kDorran1, "--events", path});
    // Removed before the checks, so a failing case still leaves no file.
    std::remove(path.c_str());
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* e : GetParam().expected) EXPECT_TRUE(Has(r.out, e)) << "missing: " << e << "\n" << r.out;
}

// The name generator turns each case's name into the test's name; gtest accepts only unique names
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Dorran1, ScrhostPlayEvents,
    ::testing::Values(
        ScriptCase{"AllPiratesDestroyed",
                   "# every pirate unit, one a second\n"
                   "30 destroy 6:0\n31 destroy 6:1\n32 destroy 6:2\n33 destroy 6:3\n34 destroy 6:4\n"
                   "35 destroy 6:5\n36 destroy 6:6\n37 destroy 6:7\n38 destroy 6:8\n",
                   {"[   38s] destroyed 6:8 O-DEF (script)  -> 2\n", "[   38s] END: result 2 (RESULT_DESTROYED)\n",
                    "] outcome level 2\n", "          | Victory!\n", "] next script: none\n"}},
        ScriptCase{"PlayerLeaves",
                   "20 timer 13\n25 leave 0\n",
                   {"[   20s] message (short): VESSIK SHIP TRANSMISSION", "[   25s] team 0 left the battle (script)  -> 8\n",
                    "] outcome level 4\n", "          | You chickened out!:\n"}},
        // The player flies a ship elsewhere: the transcript says where
        // (its ranges are measured from there, as the missions' goldens
        // show).
        ScriptCase{"MoveThenLeave",
                   "10 move 0:0 12 7\n12 leave 0\n",
                   {"[   10s] moved 0:0 ", " to 12,7\n", "] outcome level 4\n"}},
        ScriptCase{"MenuNotOffered",
                   "10 menu 0:0 99\n12 leave 6\n",
                   {"[   10s] event file line 1 (menu) skipped: no menu entry 99 on the unit\n",
                    "] outcome level 2\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The README's example mission, built from the framework's blocks, plays
// its hail, scan, device, story wave and campaign chain.
TEST(ScrhostPlay, TheReadmeExampleMission) {
    const std::string path = WriteTemp("example.events",
                                       "10 menu 6:0 5\n"    // hail: a drawn reply, offered again
                                       "12 menu 7:0 6\n"    // scan within range
                                       "20 menu 6:1 7\n"    // the detonator, within range
                                       "21 menu 6:0 7\n"    // the detonator again: used up, nothing happens
                                       "50 leave 0\n");
    // Difficulty 2 is passed to the README example mission; the expected story wave at 35 s is
    // checked at that difficulty.
    const Outcome r = Scrhost({"play", kTestDir + "/Example.scr", "--events", path, "--difficulty", "2"});
    std::remove(path.c_str());
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* e : {"[   10s] menu offered on 6:0 O-BATS, slot 1: text 5 \"Hail Pirates\"\n",
                          "[   12s] message (short): The planet is lifeless.\n", "[   20s] attribute 70 of 6:1 O-FF = 5000",
                          "[   20s] destroyed 6:1 O-FF (self-destruct)  -> 0\n", "[   35s] created 6:2 O-CA for team 6",
                          "] next script: ExampleExit.scr\n"})
        EXPECT_TRUE(Has(r.out, e)) << "missing: " << e << "\n" << r.out;
    // Only the start of the hail's reply is fixed; the text after "Pirates: " is drawn and so not
    // matched.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\[   10s\] message \(short\): Pirates: )")));
    EXPECT_EQ(Count(r.out, "attribute 70"), 1);  // the second try finds the device used up
}

TEST(ScrhostPlay, JsonLinesParse) {
    const Outcome r = Scrhost({"play", kDorran1, "--seed", "3", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> facts;
    for (std::string line; std::getline(lines, line);) {
        facts.push_back(nlohmann::json::parse(line));  // throws on a line that is no JSON
        EXPECT_TRUE(facts.back().contains("t") && facts.back().contains("type")) << line;
    }
    // More than 20 facts, so a transcript cut short after its first lines fails here.
    ASSERT_GT(facts.size(), 20u);
    EXPECT_EQ(facts.front()["type"], "start");
    EXPECT_EQ(facts.front()["title"], "Vessik Battlestation Assault");
    // The last fact names the next script, so nothing is printed after it.
    EXPECT_EQ(facts.back()["type"], "next_script");
    int created = 0, ends = 0;
    for (const auto& f : facts) {
        created += f["type"] == "created" ? 1 : 0;
        if (f["type"] == "end") {
            ++ends;
            // get<int>() throws when the end fact has no numeric result, which also fails the
            // test.
            EXPECT_NE(f["result"].get<int>(), 0);
            EXPECT_FALSE(f["flags"].empty());
        }
    }
    // Twelve creations, one for each unit the dry setup of Dorran1 lists.
    EXPECT_EQ(created, 12);
    // Exactly one end fact: a battle ends once.
    EXPECT_EQ(ends, 1);
}

// The host reports a unit's event only when the unit watches its code:
// Dorran1's units watch 1, 2, 4 and 0x40000, and a capture is watched
// again after it is reported.
TEST(ScrhostPlay, ReportsOnlyWatchedEvents) {
    const std::string path = WriteTemp("watched.events",
                                       "10 hit 6:0 25\n11 scan 0:0 1\n12 probe 0:0\n"
                                       "13 disable 6:1\n"
                                       "15 capture 6:2 0\n16 capture 6:2 6\n17 destroy 6:3\n");
    // --max-time 20 ends the battle at 20 s, after the last scripted event at 17 s.
    const Outcome r = Scrhost({"play", kDorran1, "--events", path, "--max-time", "20", "--json"});
    std::remove(path.c_str());
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::pair<std::string, bool>> reported;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json f = nlohmann::json::parse(line);
        // Keeps, in transcript order, only the facts that say whether they were reported and that
        // fall between 10 s and 17 s, the span of the event file.
        if (f.contains("reported") && f["t"].get<int>() >= 10 && f["t"].get<int>() <= 17)
            reported.emplace_back(f["event"].get<std::string>(), f["reported"].get<bool>());
    }
    // One entry per event line, in file order; the capture of 6:2 appears twice, first by team 0
    // and then by team 6, and both are reported.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"EV_HIT", false},     {"EV_SCAN", false},     {"EV_PROBE", false},
        {"EV_DISABLED", true}, {"EV_CAPTURED", true},  {"EV_CAPTURED", true}, {"EV_DESTROYED", true},
    };
    EXPECT_EQ(reported, expected) << r.out;
}

// The sandbox's end of a plug-in, in the JSON Lines: the crash names the
// forbidden call.
TEST(ScrhostPlay, AForbiddenCallInJsonLines) {
    if (kEmulated) GTEST_SKIP() << "scrhost cannot have its sandbox under an emulator";
    const Outcome r = Scrhost({"play", kTestDir + "/ReadsFile.scr", "--json"});
    EXPECT_EQ(r.code, 3) << r.err;
    // Searching from two characters before the end steps over the final line's own newline, so
    // last lands on the newline ending the line before it; with a single line, npos makes the
    // substring start at 0.
    const auto last = r.out.rfind('\n', r.out.size() - 2);
    const nlohmann::json crash = nlohmann::json::parse(r.out.substr(last == std::string::npos ? 0 : last + 1));
    EXPECT_EQ(crash["type"], "crash");
    EXPECT_EQ(crash["forbidden_call"], "openat");
    EXPECT_EQ(crash["loaded"], true);
    EXPECT_EQ(crash["hung"], false);
}

TEST(ScrhostPlay, PlugInCrashIsReportedWithTheSeed) {
    const Outcome r = Scrhost({"play", kTestDir + "/Crasher.scr", "--seed", "4"});
    EXPECT_EQ(r.code, 3);
    // The seed given on the command line is the one named in the message.
    EXPECT_TRUE(Has(r.err, "the plug-in crashed in the battle with seed 4")) << r.err;
    // The transcript up to the crash must still be on stdout, not thrown away.
    EXPECT_TRUE(Has(r.out, "] timer 13 set to 5 s\n")) << "the transcript up to the crash is kept";
}

// ---------------------------------------------------------------------------
// campaign

TEST(ScrhostCampaign, FollowsTheChainToAScriptNotInTheFolder) {
    const Outcome r = Scrhost({"campaign", kTestDir + "/ChainA.scr"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "=== mission 1: ChainA.scr (seed 1)")) << r.out;
    EXPECT_TRUE(Has(r.out, "=== mission 2: ChainB.scr (seed 2)"));
    // A row of the campaign table: the mission's number, its script, a field that is 1 here, and
    // further down the row the next script it named.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  1 +ChainA\.scr +1 .* ChainB\.scr\n)")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  2 +ChainB\.scr +1 .* Missing\.scr\n)")));
    // Stopping at a script the folder does not hold ends the campaign with exit code 0, not as an
    // error.
    EXPECT_TRUE(Has(r.out, "Stopped: Missing.scr is not in " + kTestDir + ": not part of this pack\n"));
}

TEST(ScrhostCampaign, StopsAtAReplayedMission) {
    // --max-missions 1 plays one mission and says why it stopped, although ChainA names a next
    // one.
    const Outcome r = Scrhost({"campaign", kTestDir + "/ChainA.scr", "--max-missions", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Count(r.out, "=== mission"), 1);
    EXPECT_TRUE(Has(r.out, "Stopped: stopped after 1 missions (--max-missions)"));
}

// The cartel campaign along the winning paths of docs/campaigns/cartel-won:
// each mission replays its own event file and names the next.
TEST(ScrhostCampaign, TheCartelChainWithEventFiles) {
    // CAMPAIGNS_DIR is a string literal; the events argument is a folder, from which each mission
    // takes an event file of its own.
    const Outcome r = Scrhost({"campaign", kDir + "/Corvale2.scr", "--events", CAMPAIGNS_DIR "/cartel-won"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The mission's header names the event file it replays.
    EXPECT_TRUE(Has(r.out, "=== mission 1: Corvale2.scr (seed 1, events ")) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  1 +Corvale2\.scr +1 .* Corvale3\.scr\n)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  2 +Corvale3\.scr +1 .* Corvale4\.scr\n)")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  3 +Corvale4\.scr +0 .* Corvale5\.scr\n)")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  4 +Corvale5\.scr +1 .* Corvale6\.scr\n)")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  5 +Corvale6\.scr +0 .* Corvale7\.scr\n)")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  6 +Corvale7\.scr +0 .* Corvale8\.scr\n)")));
    EXPECT_TRUE(Has(r.out, "Stopped: Corvale8.scr is not in " + kDir + ": not part of this pack\n"));
}

// The Tarvani campaign through either branch of Tarvan6: the bonus
// mission Tarvan61 when the Velt ship is saved, straight to Tarvan7 when
// it is lost; both end at Tarvan8.scr, which the pack does not hold.
TEST(ScrhostCampaign, TheTarvaniChainThroughEitherBranch) {
    // Both branches run in one test; an ASSERT failing in the first pass also ends the second.
    for (const bool saved : {true, false}) {
        const std::string events = std::string(CAMPAIGNS_DIR) + (saved ? "/tarvani-velt-saved" : "/tarvani-velt-lost");
        const Outcome r = Scrhost({"campaign", kDir + "/Tarvan1.scr", "--events", events});
        ASSERT_EQ(r.code, 0) << r.err;
        for (int n = 1; n <= 5; ++n) {
            // Built with doubled backslashes: n = 1 gives the pattern \n  1 +Tarvan1\.scr .*
            // Tarvan2\.scr\n, the row of mission 1 naming Tarvan2.
            const std::string row = "\\n  " + std::to_string(n) + " +Tarvan" + std::to_string(n) + "\\.scr .* Tarvan" +
                                    std::to_string(n + 1) + "\\.scr\\n";
            EXPECT_TRUE(std::regex_search(r.out, std::regex(row))) << n << "\n" << r.out;
        }
        if (saved) {
            EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  6 +Tarvan6\.scr +0 .* Tarvan61\.scr\n)"))) << r.out;
            EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  7 +Tarvan61\.scr +0 .* Tarvan7\.scr\n)")));
            EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  8 +Tarvan7\.scr +1 .* Tarvan8\.scr\n)")));
        } else {
            EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  6 +Tarvan6\.scr +1 .* Tarvan7\.scr\n)"))) << r.out;
            EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  7 +Tarvan7\.scr +1 .* Tarvan8\.scr\n)")));
            // The lost branch must not pass through the bonus mission at all, in any row or
            // message.
            EXPECT_FALSE(Has(r.out, "Tarvan61.scr"));
        }
        EXPECT_TRUE(Has(r.out, "Stopped: Tarvan8.scr is not in " + kDir + ": not part of this pack\n"));
    }
}

// The Dudadiveva version of Tarvan7 leads out of the Tarvani campaign to
// the story mission Kindred, whatever happens; along the winning paths
// of docs/campaigns/dudadiveva-story, Kindred names Nightveil.scr, which
// the pack does not hold.
TEST(ScrhostCampaign, Tarvan7AllyLeadsToKindred) {
    const Outcome r = Scrhost({"campaign", kDir + "/Tarvan7Ally.scr", "--events", CAMPAIGNS_DIR "/dudadiveva-story"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  1 +Tarvan7Ally\.scr +0 .* Kindred\.scr\n)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  2 +Kindred\.scr +0 .* Nightveil\.scr\n)")));
    EXPECT_TRUE(Has(r.out, "Stopped: Nightveil.scr is not in " + kDir + ": not part of this pack\n"));
}

// The story from the Selvaran side leads into Dreadline, which names
// Farpath.scr, not part of the pack.
TEST(ScrhostCampaign, KindredRevLeadsToDreadline) {
    const Outcome r = Scrhost({"campaign", kDir + "/KindredRev.scr", "--events", CAMPAIGNS_DIR "/dudadiveva-story"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  1 +KindredRev\.scr +0 .* Dreadline\.scr\n)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  2 +Dreadline\.scr +0 .* Farpath\.scr\n)")));
    EXPECT_TRUE(Has(r.out, "Stopped: Farpath.scr is not in " + kDir + ": not part of this pack\n"));
}

TEST(ScrhostCampaign, ABrokenEventFileStopsTheCampaignWithItsTable) {
    const std::string dir = TempPath("events");
    std::filesystem::create_directory(dir);
    // Only the second mission gets an event file, with a command scrhost does not know, so ChainA
    // plays and the campaign stops at ChainB.
    std::ofstream(dir + "/ChainB.events") << "10 explode 0:0\n";
    const Outcome r = Scrhost({"campaign", kTestDir + "/ChainA.scr", "--events", dir});
    // The folder goes before the checks, so a failing check leaves nothing behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "ChainB.events")) << r.err;
    EXPECT_TRUE(Has(r.out, "Stopped: ChainB.scr: its event file cannot be read\n")) << r.out;
    // The table is still printed, with the one mission that was played.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  1 +ChainA\.scr +1 .* ChainB\.scr\n)")));
}

// ---------------------------------------------------------------------------
// lint

TEST(ScrhostLint, Dorran1IsClean) {
    const Outcome r = Scrhost({"lint", kDorran1});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, kDorran1 + ": 0 errors, 0 warnings\n")) << r.out;
}

TEST(ScrhostLint, NextScriptOutsideTheFolder) {
    for (const auto& [plugin, next] : std::vector<std::pair<std::string, std::string>>{
             {"EscapeUp", "../Dorran1.scr"}, {"EscapeAbsolute", kDorran1}}) {
        const std::string file = kTestDir + "/" + plugin + ".scr";
        const Outcome r = Scrhost({"lint", file});
        // Warnings alone leave exit code 0; only errors change it.
        EXPECT_EQ(r.code, 0) << "a warning only: " << r.out << r.err;
        EXPECT_TRUE(Has(r.out, file + ": warning: the next script \"" + next +
                                   "\" is not a bare file name: a campaign refuses a next script outside the mission's folder\n"))
            << r.out;
        EXPECT_TRUE(Has(r.out, file + ": 0 errors, 1 warning\n")) << r.out;
    }
}

TEST(ScrhostLint, OffMapMarkerAndMissingNextScript) {
    // ChainB's off-map marker and its missing next script give exactly two warnings, both checked
    // below.
    const std::string file = kTestDir + "/ChainB.scr";
    const Outcome r = Scrhost({"lint", file});
    EXPECT_EQ(r.code, 0) << "warnings only: " << r.out << r.err;
    EXPECT_TRUE(Has(r.out, file + ": warning: unit 6:1 O-FF is created on marker 30 ('d'), which is not on map "
                                  "\"Test Map\": the host puts it at cell 1,1\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "warning: the next script \"Missing.scr\""));
    EXPECT_TRUE(Has(r.out, file + ": 0 errors, 2 warnings\n"));
}

// ---------------------------------------------------------------------------
// sweep

TEST(ScrhostSweep, ThreeDifficultiesSideBySideWithIntervals) {
    const Outcome r = Scrhost({"sweep", kDorran1, "--battles", "6", "--jobs", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    // --battles 6 is shown as the seed range 1..6.
    EXPECT_TRUE(Has(r.out, "Sweep of Dorran1.scr: seeds 1..6 at each difficulty, player team 0, time limit 1800 s\n"))
        << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(difficulty 0 +difficulty 1 +difficulty 2\n)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  battles +6 +6 +6\n)")));
    // One column's rate: a percentage with one decimal and a bracketed interval, such as " 33.3%
    // (9.7-70.0)"; the rows below need three of these, one for each difficulty.
    const std::string rate = R"( +[0-9]+\.[0-9]% \([0-9]+\.[0-9]-[0-9]+\.[0-9]\))";
    for (const char* end : {"win", "loss", "left", "not ended"}) {
        EXPECT_TRUE(std::regex_search(r.out, std::regex("\n  " + std::string(end) + rate + rate + rate + "\n")))
            << end << "\n" << r.out;
    }
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  mean prestige +-?[0-9]+\.[0-9] )")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  length median \(s\) +[1-9][0-9]* +[1-9][0-9]* +[1-9][0-9]*\n)")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  length 90th percentile \(s\) +[1-9][0-9]* )")));
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  crashes +0 +0 +0\n)")));
    // Every battle has exactly one outcome level (or none): the level rows add up to the battles.
    std::smatch m;
    int sum = 0;
    std::string rest = r.out;
    // A level row is indented four spaces, starts with level 0 to 4 or "not rated", and has three
    // counts; the first count, that of difficulty 0, is captured.
    const std::regex level(R"(\n    (?:[0-4]|not rated) +([0-9]+) +[0-9]+ +[0-9]+\n)");
    while (std::regex_search(rest, m, level)) {
        sum += std::stoi(m[1]);
        // Cutting one character past the match's start, not past its end, keeps the newline the
        // matched row ends with, which the next row's match needs as its own first character.
        rest = rest.substr(static_cast<std::size_t>(m.position(0)) + 1);
    }
    // The difficulty 0 column adds up to its 6 battles.
    EXPECT_EQ(sum, 6);

    const Outcome one = Scrhost({"sweep", kDorran1, "--battles", "6", "--difficulty", "2"});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_TRUE(std::regex_search(one.out, std::regex(R"(\n +difficulty 2\n)"))) << one.out;
    // Asked for difficulty 2 only, the sweep shows no column for difficulty 0.
    EXPECT_FALSE(Has(one.out, "difficulty 0"));
}

TEST(ScrhostSweep, CountsCrashesAndGoesOn) {
    const Outcome r = Scrhost({"sweep", kTestDir + "/Crasher.scr", "--battles", "3", "--difficulty", "1"});
    EXPECT_EQ(r.code, 3) << r.err;
    // All three battles of Crasher crash, are counted, and the sweep ends with exit code 3 after
    // playing them all.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  crashes +3\n)"))) << r.out;
    EXPECT_TRUE(Has(r.out, "CRASHES at difficulty 1: 3 ("));
    EXPECT_TRUE(Has(r.out, "seeds: 1 2 3\n"));
}

// A sweep's JSON summary, read back; fails the test when there is none.
nlohmann::json SweepJson(std::vector<std::string> args, int code = 0) {
    args.insert(args.begin(), "sweep");
    args.push_back("--json");
    const Outcome r = Scrhost(args);
    EXPECT_EQ(r.code, code) << r.err;
    return nlohmann::json::parse(r.out);
}

// The fraction of a difficulty's battles that ended the given way: 30 wins of 100 battles give
// 0.3.
double Share(const nlohmann::json& difficulty, const char* end) {
    return difficulty[end].get<double>() / difficulty["battles"].get<double>();
}

// The battle model answers to difficulty and to the forces of a mission,
// over a fixed seed range (each case below its own sweep).
struct RespondCase {
    // A mission, the seeds given to --seeds as A..B, and a check over the summaries of difficulty
    // 0 and difficulty 2.
    const char* name;
    const char* mission;
    const char* seeds;
    std::function<void(const nlohmann::json& d0, const nlohmann::json& d2)> check;
};

void PrintTo(const RespondCase& c, std::ostream* os) { *os << c.name; }

class ScrhostSweepResponds : public ::testing::TestWithParam<RespondCase> {};

TEST_P(ScrhostSweepResponds, AtDifficulties0And2) {
    // "0,2" asks for two difficulties; the summaries come back in that order, as the checks below
    // require.
    const nlohmann::json j = SweepJson({kDir + "/" + GetParam().mission + ".scr", "--seeds", GetParam().seeds,
                                        "--difficulty", "0,2", "--no-progress"});
    // Fatal checks, so the case's own check never sees the wrong difficulty under the names d0 and
    // d2.
    ASSERT_EQ(j["difficulties"].size(), 2u);
    const nlohmann::json& d0 = j["difficulties"][0];
    const nlohmann::json& d2 = j["difficulties"][1];
    ASSERT_EQ(d0["difficulty"], 0);
    ASSERT_EQ(d2["difficulty"], 2);
    GetParam().check(d0, d2);
}

INSTANTIATE_TEST_SUITE_P(
    Missions, ScrhostSweepResponds,
    ::testing::Values(
        // The same enemy at every difficulty: easier wins more, and neither
        // difficulty decides every battle.
        RespondCase{"Dorran1WinsMoreWhenEasierAndNeverAlways", "Dorran1", "1..100",
                    [](const nlohmann::json& d0, const nlohmann::json& d2) {
                        EXPECT_GT(Share(d0, "win"), Share(d2, "win"));
                        for (const auto* d : {&d0, &d2}) {
                            EXPECT_GT(Share(*d, "win"), 0.0) << *d;
                            EXPECT_LT(Share(*d, "win"), 1.0) << *d;
                        }
                    }},
        RespondCase{"LifelineWinsMoreWhenEasier", "Lifeline", "1..100",
                    [](const nlohmann::json& d0, const nlohmann::json& d2) {
                        EXPECT_GT(Share(d0, "win"), Share(d2, "win"));
                    }},
        // Three ships against one: nearly always won, but not alike at every difficulty.
        RespondCase{"Dorran3RatesDiffer", "Dorran3", "1..200",
                    [](const nlohmann::json& d0, const nlohmann::json& d2) {
                        const auto rates = [](const nlohmann::json& d) {
                            // The four counts of a difficulty; json converts to long implicitly,
                            // and the vectors differ when any one count differs.
                            return std::vector<long>{d["win"], d["loss"], d["left"], d["not_ended"]};
                        };
                        EXPECT_NE(rates(d0), rates(d2));
                    }},
        // Capturing the Q-ship (team 8) is the goal: some battles take it,
        // and only those are rated 0 or 1.
        RespondCase{"Corvale2TakesTheQShipSometimes", "Corvale2", "1..100",
                    [](const nlohmann::json& d0, const nlohmann::json& d2) {
                        // Battles rated 0 or 1 at either difficulty; at least one of the 200 must
                        // be among them.
                        const long taken = d0["levels"][0].get<long>() + d0["levels"][1].get<long>() +
                                           d2["levels"][0].get<long>() + d2["levels"][1].get<long>();
                        EXPECT_GT(taken, 0) << d0 << "\n" << d2;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Shards of a sweep add up: the summaries of two seed ranges, merged, are
// the summary of their union, field for field; and merge prints the same
// table the whole sweep prints.
TEST(ScrhostSweep, MergedShardsEqualTheWhole) {
    const auto sweep = [&](const char* seeds, bool json) {
        std::vector<std::string> args = {"sweep", kDorran1, "--seeds", seeds, "--no-progress"};
        if (json) args.push_back("--json");
        return Scrhost(args);
    };
    const Outcome first = sweep("1..50", true);
    // 51..120 starts right after 1..50, so the two shards cover 1..120 with no gap and no overlap.
    const Outcome second = sweep("51..120", true);
    const Outcome whole = sweep("1..120", true);
    const Outcome wholeTable = sweep("1..120", false);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(whole.code, 0) << whole.err;
    const std::string a = WriteTemp("first.json", first.out);
    const std::string b = WriteTemp("second.json", second.out);
    // The shards go to merge in reverse order; the merged JSON must still equal the whole sweep's,
    // so the order of inputs does not matter.
    const Outcome merged = Scrhost({"merge", b, a, "--json"});
    const Outcome mergedTable = Scrhost({"merge", a, b});
    // The shard files go before the checks, so a failed check leaves no file.
    std::remove(a.c_str());
    std::remove(b.c_str());
    ASSERT_EQ(merged.code, 0) << merged.err;
    const nlohmann::json parts = nlohmann::json::parse(merged.out);
    const nlohmann::json all = nlohmann::json::parse(whole.out);
    // On failure, diff prints the JSON patch that turns one summary into the other.
    EXPECT_EQ(parts, all) << nlohmann::json::diff(parts, all);
    // Seeds are kept as a list of ranges; the whole sweep holds the single range 1..120.
    EXPECT_EQ(all["difficulties"][0]["seeds"], nlohmann::json::parse("[[1,120]]"));
    EXPECT_EQ(all["difficulties"][0]["battles"], 120);
    // The table merge prints is compared byte for byte with the table of the whole sweep.
    EXPECT_EQ(mergedTable.out, wholeTable.out);
}

TEST(ScrhostSweep, MergeRefusesWhatDoesNotAddUp) {
    // Seed 5 is in both of the first two summaries; the third is of another mission; the fourth is
    // JSON that is no sweep summary; and the last case's file is never written.
    const Outcome dorran = Scrhost({"sweep", kDorran1, "--seeds", "1..5", "--difficulty", "1", "--json"});
    const Outcome overlap = Scrhost({"sweep", kDorran1, "--seeds", "5..8", "--difficulty", "1", "--json"});
    const Outcome other = Scrhost({"sweep", kDir + "/Dorran2.scr", "--seeds", "6..8", "--difficulty", "1", "--json"});
    const std::string a = WriteTemp("a.json", dorran.out), b = WriteTemp("b.json", overlap.out),
                      c = WriteTemp("c.json", other.out), d = WriteTemp("d.json", "{\"summary\": 1}");
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"merge", a, b}, "the seeds 5..8 overlap 1..5"},
        {{"merge", a, c}, "the summaries are of Dorran1.scr and Dorran2.scr"},
        {{"merge", a, d}, "not a summary written by scrhost sweep --json"},
        {{"merge", a, TempPath("missing.json")}, "cannot read"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome r = Scrhost(args);
        // Each refusal ends with exit code 2; the last argument is printed to tell the cases
        // apart.
        EXPECT_EQ(r.code, 2) << args.back() << ": " << r.out;
        EXPECT_TRUE(Has(r.err, message)) << r.err;
    }
    for (const std::string& f : {a, b, c, d}) std::remove(f.c_str());
}

// The chart is well-formed XML (xmllint) with a bar part per outcome and
// difficulty.
TEST(ScrhostSweep, SvgChartParses) {
    const std::string svg = TempPath("sweep.svg");
    const Outcome r = Scrhost({"sweep", kDir + "/Dorran3.scr", "--battles", "10", "--svg", svg});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "SVG written to " + svg + "\n"));
    // xmllint's messages are folded into the test's stdout; a system without xmllint gets the
    // shell's 127 here and fails the check.
    const int lint = std::system(("xmllint --noout " + Quote(svg) + " 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(lint) && WEXITSTATUS(lint) == 0) << "xmllint rejects " << Slurp(svg);
    const std::string text = Slurp(svg);
    std::remove(svg.c_str());
    for (const char* d : {"0", "1", "2"}) {
        // Each difficulty has a win bar with a battle count; the bar's other attributes may come
        // between rect and data-difficulty.
        EXPECT_TRUE(std::regex_search(text, std::regex("<rect [^>]*data-difficulty=\"" + std::string(d) +
                                                       "\" data-outcome=\"win\" data-battles=\"[0-9]+\"")))
            << d << "\n" << text;
    }
}

// Every battle runs on a freshly loaded plug-in (Flaky ends a battle with
// 4096 when its copy had set up a battle before), and a crash costs only
// its own battle: its seed is listed and plays the crash again alone,
// while the others count.
TEST(ScrhostSweep, FreshPluginPerBattleAndCrashSeedsListed) {
    const std::string flaky = kTestDir + "/Flaky.scr";
    // Forty seeds at difficulty 1, exit code 3 because some of them crash.
    const nlohmann::json j = SweepJson({flaky, "--seeds", "1..40", "--difficulty", "1"}, 3);
    const nlohmann::json& d = j["difficulties"][0];
    const long crashes = d["crashes"], battles = d["battles"];
    EXPECT_GT(crashes, 0);
    EXPECT_GT(battles, 0);
    // Every seed is either a crash or a counted battle, never both and never neither.
    EXPECT_EQ(crashes + battles, 40);
    // value() gives 0 when the flag is absent; a nonzero count would mean a battle ran on a copy
    // that had set up a battle before.
    EXPECT_EQ(d["flags"].value("RESULT_PLAYER_LEFT", 0L), 0L) << "a battle saw a plug-in used before";
    // Every counted battle carries this flag, so no battle ended another way.
    EXPECT_EQ(d["flags"].value("RESULT_OPPONENT_OTHER", 0L), battles);
    const auto seeds = d["crash_seeds"].get<std::vector<int>>();
    // One listed seed for each crash, in ascending order.
    ASSERT_EQ(static_cast<long>(seeds.size()), crashes);
    EXPECT_TRUE(std::is_sorted(seeds.begin(), seeds.end()));
    // A sanitizer's runtime catches the fault and ends the child itself.
    EXPECT_TRUE(Has(d["first_crash"].get<std::string>(), SCR_SANITIZED ? "exit status" : "SIGSEGV"))
        << d["first_crash"];
    // The lowest seed from 1 that did not crash: crash seeds 1, 2 and 5 give 3.
    int calm = 1;
    while (std::find(seeds.begin(), seeds.end(), calm) != seeds.end()) ++calm;
    // The first and last crash seeds and the calm one, each played alone: a listed seed must crash
    // again (code 3), the calm one must play through (code 0).
    for (const int seed : {seeds.front(), seeds.back(), calm}) {
        const Outcome alone = Scrhost({"play", flaky, "--seed", std::to_string(seed)});
        const bool listed = std::find(seeds.begin(), seeds.end(), seed) != seeds.end();
        EXPECT_EQ(alone.code, listed ? 3 : 0) << "seed " << seed << ": " << alone.err;
    }
}

// A sweep's battles are played in batches by sandboxed children: a battle
// may still end itself with a signal (std::abort), as in a battle of its
// own, and one that forks is ended at the call, which is named, as the
// sandbox names any other; either way the battles after it are played.
TEST(ScrhostSweep, BattlesSignalThemselvesButNeverFork) {
    if (kEmulated) GTEST_SKIP() << "scrhost cannot have its sandbox under an emulator";
    // A sanitizer's runtime may catch the signal and end the child itself.
    const std::string aborted = SCR_SANITIZED ? "" : "killed by signal 6 (SIGABRT)";
    const Outcome alone = Scrhost({"play", kTestDir + "/Aborts.scr"});
    EXPECT_EQ(alone.code, 3) << alone.err;
    EXPECT_TRUE(Has(alone.out, "CRASH: the plug-in crashed in the battle with seed 1 (" + aborted)) << alone.out;
    // Two jobs and three battles, so battles share children, and a crash in one must not cost the
    // battles after it.
    const Outcome aborts = Scrhost({"sweep", kTestDir + "/Aborts.scr", "--battles", "3", "--difficulty", "1", "--jobs", "2"});
    EXPECT_EQ(aborts.code, 3) << aborts.err;
    EXPECT_TRUE(Has(aborts.out, "CRASHES at difficulty 1: 3 (first: " + aborted)) << aborts.out;
    EXPECT_TRUE(Has(aborts.out, "seeds: 1 2 3\n"));
    const Outcome forks = Scrhost({"sweep", kTestDir + "/Forks.scr", "--battles", "3", "--difficulty", "1", "--jobs", "2"});
    EXPECT_EQ(forks.code, 3) << forks.err;
    EXPECT_TRUE(Has(forks.out, "CRASHES at difficulty 1: 3 (first: the plug-in tried a forbidden system call: clone), "
                               "seeds: 1 2 3\n"))
        << forks.out;
}

// A plug-in that tries a forbidden call only at difficulty 2: those battles
// are ended and counted, the call named, and every other battle is played
// and counted as ever.
TEST(ScrhostSweep, AForbiddenCallLosesNoOtherBattle) {
    if (kEmulated) GTEST_SKIP() << "scrhost cannot have its sandbox under an emulator";
    // No --difficulty, so all three difficulties are swept, three battles each.
    const Outcome r = Scrhost({"sweep", kTestDir + "/ReadsFileAtHard.scr", "--battles", "3", "--jobs", "2"});
    EXPECT_EQ(r.code, 3) << r.err;
    // Difficulty 2 counts no battle: its three crashed and are counted among the crashes instead.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  battles +3 +3 +0\n)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n  crashes +0 +0 +3\n    of them hung +0 +0 +0\n    of them forbidden calls +0 +0 +3\n)")));
    // The level 1 row: every played battle at difficulties 0 and 1 is rated 1, none at 2.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n    1 +3 +3 +0\n)")));  // every battle played rated 1
    EXPECT_TRUE(Has(r.out, "CRASHES at difficulty 2: 3 (first: the plug-in tried a forbidden system call: openat), seeds: 1 2 3\n"));
    EXPECT_FALSE(Has(r.out, "CRASHES at difficulty 0"));
    EXPECT_FALSE(Has(r.out, "CRASHES at difficulty 1"));
}

// ---------------------------------------------------------------------------
// missions by name

// A name without '/' and without ".scr" is a mission of the pack: NAME.scr
// beside scrhost, else in ../scr from it (here, the build tree's scr/).
TEST(ScrhostLookup, AMissionByItsNamePlaysAsByItsPath) {
    const Outcome byPath = Scrhost({"play", kDorran1, "--seed", "5"});
    ASSERT_EQ(byPath.code, 0) << byPath.err;
    // Each name must give the very transcript the path gives, seed 5 in both.
    for (const char* name : {"Dorran1", "dorran1"}) {  // exact, else ignoring case
        const Outcome byName = Scrhost({"play", name, "--seed", "5"});
        EXPECT_EQ(byName.code, 0) << name << ": " << byName.err;
        EXPECT_EQ(byName.out, byPath.out) << name;
    }
    // Several names in one command, each reported under its full path in the pack.
    const Outcome lint = Scrhost({"lint", "Dorran1", "Dorran2"});
    EXPECT_EQ(lint.code, 0) << lint.out << lint.err;
    EXPECT_TRUE(Has(lint.out, kDir + "/Dorran1.scr: 0 errors")) << lint.out;
    EXPECT_TRUE(Has(lint.out, kDir + "/Dorran2.scr: 0 errors")) << lint.out;
}

// Installed, every plug-in lies in one folder with scrhost: that folder is
// the pack, before any ../scr.
TEST(ScrhostLookup, AnInstalledPackBesideScrhost) {
    namespace fs = std::filesystem;
    const fs::path folder = TempPath("installed");
    // Cleared first, so a folder left by an earlier run with the same process id cannot add
    // missions to this pack.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A copy of scrhost in a folder of its own, so the pack is that folder and holds Dorran2 only.
    fs::copy_file(SCRHOST, folder / "scrhost");
    fs::copy_file(kDir + "/Dorran2.scr", folder / "Dorran2.scr");
    const Outcome found = Scrhost({"info", "Dorran2"}, (folder / "scrhost").string());
    const Outcome missing = Scrhost({"info", "Dorran1"}, (folder / "scrhost").string());
    // Removed before the checks; the paths are still compared as strings below.
    fs::remove_all(folder);
    EXPECT_EQ(found.code, 0) << found.err;
    EXPECT_TRUE(Has(found.out, "File:       " + (folder / "Dorran2.scr").string() + "\n")) << found.out;
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(Has(missing.err, "no mission named 'Dorran1' in the pack (" + folder.string() + ")\n")) << missing.err;
    // The error lists the missions the pack does hold, here only Dorran2.
    EXPECT_TRUE(Has(missing.err, "\n  missions: Dorran2\n")) << missing.err;
}

TEST(ScrhostLookup, TheHelpSaysHowNamesAreFound) {
    const Outcome help = Scrhost({"--help"});
    EXPECT_EQ(help.code, 0) << help.err;
    EXPECT_TRUE(Has(help.out, "or a mission's name, looked for as NAME.scr\nbeside scrhost, then in ../scr from it")) << help.out;
}

// ---------------------------------------------------------------------------
// errors and help

struct ErrorCase {
    // A case's name, scrhost's arguments (possibly with placeholders from kTempFiles), the exit
    // code expected, and a piece of stderr.
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* message;  // in stderr
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Arguments standing for files a case writes first (and removes after).
const std::map<std::string, std::pair<std::string, std::string>> kTempFiles = {
    {"@NOT_A_PLUGIN@", {"not_a_plugin.scr", "this is no shared library\n"}},
    {"@BAD_EVENTS@", {"bad.events", "10 destroy 6:0\nsoon leave 0\n"}},
    {"@BAD_MOVE@", {"bad_move.events", "10 move 0:0 4\n"}},
    {"@OFF_THE_MAP@", {"off_the_map.events", "10 move 0:0 3 0\n"}},
};

// Each case's placeholders are replaced by files written for it; any other argument is passed
// unchanged.
class ScrhostErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScrhostErrors, ClearMessageAndExitCode) {
    std::vector<std::string> args = GetParam().args;
    std::vector<std::string> written;
    for (std::string& a : args) {
        if (const auto it = kTempFiles.find(a); it != kTempFiles.end()) {
            // The placeholder becomes the written file's path, from TempPath, so two placeholders
            // in one case get files of their own.
            a = WriteTemp(it->second.first, it->second.second);
            written.push_back(a);
        }
    }
    const Outcome r = Scrhost(args);
    // The written files go before the checks, so a failing case leaves none.
    for (const std::string& path : written) std::remove(path.c_str());
    EXPECT_EQ(r.code, GetParam().code) << r.out << r.err;
    // The message only has to be part of stderr; the rest of what scrhost says there is not
    // checked.
    EXPECT_TRUE(Has(r.err, GetParam().message)) << r.err;
}

// Every case expects exit code 2; the name generator uses the case's name, which must be unique.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScrhostErrors,
    ::testing::Values(
        ErrorCase{"InfoMissingFile", {"info", kDir + "/NoSuchMission.scr"}, 2, "cannot open plug-in"},
        ErrorCase{"MapNotAPlugin", {"map", "@NOT_A_PLUGIN@"}, 2, "cannot load plug-in"},
        ErrorCase{"PlayWrongVersion", {"play", kTestDir + "/OldVersion.scr"}, 2, "has interface version 56, expected 57"},
        ErrorCase{"SweepWrongVersion", {"sweep", kTestDir + "/OldVersion.scr", "--battles", "2"}, 2,
                  "has interface version 56"},
        ErrorCase{"LintNotAPlugin", {"lint", "@NOT_A_PLUGIN@"}, 2, "cannot load plug-in"},
        ErrorCase{"CampaignMissingFile", {"campaign", kDir + "/NoSuchMission.scr"}, 2, "no such file"},
        ErrorCase{"BadDifficulty", {"play", kDorran1, "--difficulty", "7"}, 2, "--difficulty"},
        ErrorCase{"UnknownOption", {"info", kDorran1, "--colour"}, 2, "--colour"},
        ErrorCase{"NoCommand", {}, 2, "subcommand"},
        ErrorCase{"TooManyShips", {"play", kDorran1, "--ships", "A,B,C,D"}, 2, "at most 3"},
        ErrorCase{"BadEventFile", {"play", kDorran1, "--events", "@BAD_EVENTS@"}, 2, "line 2: the time 'soon'"},
        ErrorCase{"MoveWithoutARow", {"play", kDorran1, "--events", "@BAD_MOVE@"}, 2, "line 1: move needs the row"},
        ErrorCase{"MoveOffTheMap", {"play", kDorran1, "--events", "@OFF_THE_MAP@"}, 2, "line 1: the cell must be 1.."},
        ErrorCase{"UnknownMission", {"play", "Dorran9"}, 2, "no mission named 'Dorran9' in the pack (" SCR_DIR ")\n  nearest: Dorran1, "},
        ErrorCase{"UnknownMissionSweep", {"sweep", "Lifelines"}, 2, "nearest: Lifeline\n"},
        ErrorCase{"SeedsBackwards", {"sweep", kDorran1, "--seeds", "9..2"}, 2, "--seeds: '9..2' is not A..B"},
        ErrorCase{"SeedsNotARange", {"sweep", kDorran1, "--seeds", "1-5"}, 2, "--seeds: '1-5' is not A..B"},
        ErrorCase{"SeedsAndBattles", {"sweep", kDorran1, "--seeds", "1..5", "--battles", "5"}, 2, "excludes"},
        ErrorCase{"UnknownMissionAmongOthers", {"lint", "Dorran1", "Corvale"}, 2, "no mission named 'Corvale'"},
        ErrorCase{"PathEndingInScr", {"info", "Dorran1.scr"}, 2, "cannot open plug-in 'Dorran1.scr': No such file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A command and a piece of text its --help must print.
class ScrhostHelp : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ScrhostHelp, EveryCommandExplainsItself) {
    const Outcome r = Scrhost({GetParam().first, "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(Has(r.out, GetParam().second)) << r.out;
}

// Each command appears once, so its name alone makes the test's name unique.
INSTANTIATE_TEST_SUITE_P(Commands, ScrhostHelp,
                         ::testing::Values(std::pair{"info", "dry setup"}, std::pair{"map", "--svg"},
                                           std::pair{"play", "--disengage-at"}, std::pair{"campaign", "--max-missions"},
                                           std::pair{"lint", "files"}, std::pair{"sweep", "--seeds"},
                                           std::pair{"merge", "--svg"}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
