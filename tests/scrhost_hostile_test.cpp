// scrhost against hostile files, plug-ins, pipes, disks and signals, as
// one table. Every case: a clear message naming the user's file, given
// once, the documented exit code, no temporary file left (scrhost gets a
// private TMPDIR, which must be empty afterwards), no process left (this
// test adopts orphans as a subreaper, so a child scrhost left behind would
// still be found here), and an end within a generous bound (a scrhost
// still running then is killed and the case fails).
//
// Under an emulator (a cross build's tests) scrhost cannot have its
// sandbox: there every case runs with --no-sandbox, its notice taken off
// stderr, and the sandbox's own cases are skipped.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <seccomp.h>

namespace {

namespace fs = std::filesystem;

const std::string kDir = SCR_DIR;
const std::string kTestDir = SCR_TEST_DIR;
const std::string kDorran1 = kDir + "/Dorran1.scr";
const bool kEmulated = !std::string(SCRHOST_EMULATOR).empty();

// What --no-sandbox says on stderr.
const std::string kNoSandbox = "scrhost: warning: --no-sandbox: the plug-in's code runs without the sandbox";

// The commands that run plug-in code.
bool RunsPlugins(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "info" || args[0] == "map" || args[0] == "play" || args[0] == "campaign" ||
                             args[0] == "lint" || args[0] == "sweep");
}

// Where scrhost's standard output goes.
enum class Out {
    Pipe,       // read to the end
    OneLine,    // the reader closes the pipe after the first line
    FullDisk,   // /dev/full
};

struct Invocation {
    std::vector<std::string> args = {};
    Out out = Out::Pipe;
    int signal = 0;            // sent once scrhost has run for a second
    bool toGroup = false;      // to scrhost's whole process group, as a terminal's Ctrl-C does
    bool noSeccomp = false;    // as on a kernel without seccomp: scrhost can install no system-call filter
};

// However a case goes wrong, scrhost has this long to end; then its
// process group is killed and the case fails. Every case ends within a
// few seconds, under an emulator too.
constexpr auto kBound = std::chrono::seconds(120);

struct Outcome {
    int code = -1;             // exit code; 128 + n when killed by signal n
    std::string out, err;
    std::vector<std::string> leftFiles;
    bool leftProcess = false;
    bool ended = true;         // scrhost ended within kBound
};

// Reads both pipes to their ends (a closed one is -1), or until the
// bound: then false.
bool ReadBoth(int outFd, int errFd, std::string& out, std::string& err,
              std::chrono::steady_clock::time_point bound) {
    int fds[2] = {outFd, errFd};
    std::string* into[2] = {&out, &err};
    while (fds[0] >= 0 || fds[1] >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(bound - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waits[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (::poll(waits, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i] < 0 || waits[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i], buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i]);
                fds[i] = -1;
            }
        }
    }
    return true;
}

// Makes this process, and the programs it executes, as on a kernel without
// seccomp: a filter of their own is refused as such a kernel refuses it
// (seccomp(2) is not there, prctl(PR_SET_SECCOMP) takes no such mode).
void WithoutSeccomp() {
    const scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(seccomp), 0);
    seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1, SCMP_A0(SCMP_CMP_EQ, PR_SET_SECCOMP));
    if (seccomp_load(ctx) != 0) ::_exit(126);
    seccomp_release(ctx);
}

// Runs scrhost (under the emulator of a cross build, without the sandbox)
// in its own process group with a private TMPDIR.
Outcome Scrhost(const Invocation& run) {
    const fs::path tmp = fs::temp_directory_path() / ("scrhost_hostile_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    std::vector<std::string> argv;
    if (kEmulated) argv.push_back(SCRHOST_EMULATOR);
    argv.push_back(SCRHOST);
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    if (kEmulated && RunsPlugins(run.args)) argv.push_back("--no-sandbox");

    int outPipe[2], errPipe[2];
    EXPECT_EQ(::pipe(outPipe), 0);
    EXPECT_EQ(::pipe(errPipe), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        if (run.out == Out::FullDisk) {
            const int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, STDOUT_FILENO);
        } else {
            ::dup2(outPipe[1], STDOUT_FILENO);
        }
        ::dup2(errPipe[1], STDERR_FILENO);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
        if (run.noSeccomp) WithoutSeccomp();
        std::vector<char*> cargs;
        for (std::string& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    Outcome r;
    const auto bound = std::chrono::steady_clock::now() + kBound;
    if (run.out == Out::OneLine) {
        // Read up to the first line end, then close the pipe.
        char c = 0;
        while (::read(outPipe[0], &c, 1) == 1) {
            r.out += c;
            if (c == '\n') break;
        }
        ::close(outPipe[0]);
    }
    if (run.signal != 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));  // loaded, battles in flight
        if (run.toGroup)
            ::killpg(pid, run.signal);
        else
            ::kill(pid, run.signal);
    }
    r.ended = ReadBoth(run.out != Out::OneLine ? outPipe[0] : -1, errPipe[0], r.out, r.err, bound);
    if (!r.ended) ::killpg(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (kEmulated && RunsPlugins(run.args)) {
        if (const auto at = r.err.find(kNoSandbox); at != std::string::npos) r.err.erase(at, r.err.find('\n', at) + 1 - at);
    }

    // Orphans of scrhost come to this process; give dying ones a moment.
    for (int i = 0; i < 100; ++i) {
        const pid_t child = ::waitpid(-1, nullptr, WNOHANG);
        if (child < 0) break;  // none left
        if (child == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (i == 99) r.leftProcess = true;
    }
    for (const auto& entry : fs::directory_iterator(tmp)) r.leftFiles.push_back(entry.path().filename());
    fs::remove_all(tmp);
    return r;
}

// A file made for a case, in the test's own folder.
std::string Made(const std::string& name, const std::function<void(std::ofstream&)>& write) {
    const fs::path dir = fs::temp_directory_path() / ("scrhost_hostile_files_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    write(out);
    return path;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct HostileCase {
    std::string name;
    std::function<Invocation()> make;
    int code;
    std::vector<std::string> err;  // each once in stderr ("@" stands for the plug-in's path)
    std::string out = "";          // in stdout
    std::string notOut = "";       // not in stdout (when not empty)
    bool sandbox = false;          // a case of the sandbox's: skipped under an emulator
};

std::string Arg(const Invocation& run) { return run.args.size() > 1 ? run.args[1] : ""; }

std::vector<HostileCase> MakeCases() {
    std::vector<HostileCase> cases = {
        {"MissingFile", [] { return Invocation{{"info", "/no/such/Mission.scr"}}; }, 2,
         {"cannot open plug-in '/no/such/Mission.scr'", "No such file"}},
        {"Directory", [] { return Invocation{{"play", fs::temp_directory_path().string()}}; }, 2, {"it is a directory"}},
        {"EmptyFile", [] { return Invocation{{"info", Made("empty.scr", [](std::ofstream&) {})}}; }, 2, {"@", "it is empty"}},
        {"TextFile", [] { return Invocation{{"lint", Made("text.scr", [](std::ofstream& o) { o << "no plug-in\n"; })}}; }, 2,
         {"@", "it is no ELF file"}},
        {"Truncated",
         [] {
             const std::string whole = Bytes(kDorran1);
             // Cut inside the code, past the headers.
             return Invocation{{"play", Made("cut.scr", [&](std::ofstream& o) { o << whole.substr(0, 3000); })}};
         },
         2, {"@", "it is cut short"}},
        {"WrongArchitecture",
         [] {
             std::string bytes = Bytes(kDorran1);
             bytes[18] = 0x28;  // e_machine: ARM
             bytes[19] = 0;
             return Invocation{{"info", Made("arm.scr", [&](std::ofstream& o) { o << bytes; })}};
         },
         2, {"@", "it is built for ARM"}},
        {"NoScriptEntry", [] { return Invocation{{"play", kTestDir + "/NoEntry.scr"}}; }, 2, {"@", "does not export ScriptEntry"}},
        {"NullScriptObject", [] { return Invocation{{"map", kTestDir + "/NullEntry.scr"}}; }, 2, {"@", "ScriptEntry returned null"}},
        {"OldVersion", [] { return Invocation{{"info", kTestDir + "/OldVersion.scr"}}; }, 2,
         {"@", "has interface version 56, expected 57"}},
        {"CrashInAConstructor", [] { return Invocation{{"play", kTestDir + "/CtorCrash.scr"}}; }, 3,
         {"@", "the plug-in crashed while loading"}, "CRASH: the plug-in crashed while loading"},
        {"CrashInAConstructorSweep", [] { return Invocation{{"sweep", kTestDir + "/CtorCrash.scr", "--battles", "2"}}; }, 3,
         {"@", "the plug-in crashed while loading"}},
        {"Hangs", [] { return Invocation{{"play", kTestDir + "/Hang.scr", "--battle-timeout", "1"}}; }, 3,
         {"@", "the plug-in hung in the battle with seed 1: did not finish within 1 s (--battle-timeout)"}},
        {"HangsInASweep",
         [] { return Invocation{{"sweep", kTestDir + "/Hang.scr", "--battles", "2", "--difficulty", "1", "--battle-timeout", "1"}}; },
         3, {}, "CRASHES at difficulty 1: 2 (first: did not finish within 1 s), seeds: 1 2"},
        // One child at a time, which would play the three in one batch: a
        // hung battle is ended with its child, and the battles after it go
        // to the next child, each with a time limit of its own.
        {"HangsInABatch",
         [] {
             return Invocation{{"sweep", kTestDir + "/Hang.scr", "--battles", "3", "--difficulty", "1", "--jobs", "1",
                                "--battle-timeout", "1"}};
         },
         3, {}, "CRASHES at difficulty 1: 3 (first: did not finish within 1 s), seeds: 1 2 3"},
        {"ClosedPipe", [] { return Invocation{{"play", kDorran1, "--trace"}, Out::OneLine}; }, 0, {}},
        {"ClosedPipeSweep", [] { return Invocation{{"sweep", kDorran1, "--battles", "3"}, Out::OneLine}; }, 0, {}},
        {"FullDisk", [] { return Invocation{{"play", kDorran1}, Out::FullDisk}; }, 2,
         {"cannot write the output: No space left on device"}},
        {"FullDiskInfo", [] { return Invocation{{"info", kDorran1}, Out::FullDisk}; }, 2,
         {"cannot write the output: No space left on device"}},
        {"InterruptedSweep",
         [] { return Invocation{{"sweep", kDorran1, "--battles", "1000000", "--no-progress"}, Out::Pipe, SIGINT, true}; }, 130,
         {}, "PARTIAL: interrupted by SIGINT after "},
        {"TerminatedSweep",
         [] { return Invocation{{"sweep", kDorran1, "--battles", "1000000", "--no-progress"}, Out::Pipe, SIGTERM, false}; }, 143,
         {}, "PARTIAL: interrupted by SIGTERM after "},
        {"InterruptedPlay", [] { return Invocation{{"play", kTestDir + "/Hang.scr", "--battle-timeout", "30"}, Out::Pipe, SIGINT, true}; },
         128 + SIGINT, {}},
        {"TerminatedPlay", [] { return Invocation{{"play", kTestDir + "/Hang.scr", "--battle-timeout", "30"}, Out::Pipe, SIGTERM}; },
         128 + SIGTERM, {}},
        // A plug-in that switches SIGALRM off (blocked, ignored, any alarm
        // cancelled) before it hangs: every command that runs it ends it.
        {"UnstoppablePlay", [] { return Invocation{{"play", kTestDir + "/Unstoppable.scr", "--battle-timeout", "1"}}; }, 3,
         {"@", "the plug-in hung in the battle with seed 1: did not finish within 1 s (--battle-timeout)"}},
        {"UnstoppableSweep",
         [] {
             return Invocation{{"sweep", kTestDir + "/Unstoppable.scr", "--battles", "2", "--difficulty", "1", "--battle-timeout", "1"}};
         },
         3, {}, "CRASHES at difficulty 1: 2 (first: did not finish within 1 s), seeds: 1 2"},
        {"UnstoppableCampaign", [] { return Invocation{{"campaign", kTestDir + "/Unstoppable.scr", "--battle-timeout", "1"}}; }, 3,
         {}, "Stopped: Unstoppable.scr hung with seed 1"},
        {"UnstoppableLint", [] { return Invocation{{"lint", kTestDir + "/Unstoppable.scr", "--battle-timeout", "1"}}; }, 3,
         {"@", "the plug-in hung while being checked: did not finish within 1 s"}},
        {"UnstoppableInfo", [] { return Invocation{{"info", kTestDir + "/UnstoppableSetup.scr", "--battle-timeout", "1"}}; }, 3,
         {"@", "the plug-in hung while being examined: did not finish within 1 s"}},
        {"UnstoppableMap", [] { return Invocation{{"map", kTestDir + "/UnstoppableSetup.scr", "--battle-timeout", "1"}}; }, 3,
         {"@", "the plug-in hung while its map was read: did not finish within 1 s"}},
        // A campaign stays in the mission's folder: the next scripts these
        // name exist (the pack's Dorran1.scr), and are not played.
        {"CampaignNextScriptUp", [] { return Invocation{{"campaign", kTestDir + "/EscapeUp.scr"}}; }, 2,
         {"EscapeUp.scr names the next script '../Dorran1.scr', which is not a file name in its folder: refused"},
         "Stopped: EscapeUp.scr names the next script '../Dorran1.scr'", "=== mission 2"},
        {"CampaignNextScriptAbsolute", [] { return Invocation{{"campaign", kTestDir + "/EscapeAbsolute.scr"}}; }, 2,
         {"EscapeAbsolute.scr names the next script '" + kDorran1 + "', which is not a file name in its folder: refused"},
         "Stopped: EscapeAbsolute.scr names the next script", "=== mission 2"},
        // Output lost: said once, and the work stops at the first failed
        // write (the campaign never starts the mission that would hang).
        {"FullDiskCampaign", [] { return Invocation{{"campaign", kTestDir + "/ChainA.scr"}, Out::FullDisk}; }, 2,
         {"cannot write the output: No space left on device"}},
        {"FullDiskCampaignStops",
         [] { return Invocation{{"campaign", kTestDir + "/Unstoppable.scr", "--battle-timeout", "0"}, Out::FullDisk}; }, 2,
         {"cannot write the output: No space left on device"}},
        {"FullDiskLint", [] { return Invocation{{"lint", kDorran1, kDorran1, kDorran1}, Out::FullDisk}; }, 2,
         {"cannot write the output: No space left on device"}},
        {"FullDiskSvg", [] { return Invocation{{"map", kDorran1, "--svg", "/dev/full"}}; }, 2,
         {"cannot write the SVG to '/dev/full': No space left on device"}},
    };
    // scrhost ended mid-battle or mid-sweep by a signal it does not
    // handle: the private copy of the plug-in is in memory, so nothing
    // stays in TMPDIR, and its children die with it.
    for (const auto& [name, sig] : {std::pair{"Killed", SIGKILL}, std::pair{"User1", SIGUSR1}, std::pair{"User2", SIGUSR2},
                                    std::pair{"Alarm", SIGALRM}}) {
        cases.push_back({std::string(name) + "Play",
                         [sig] { return Invocation{{"play", kTestDir + "/Hang.scr", "--battle-timeout", "30"}, Out::Pipe, sig}; },
                         128 + sig, {}});
    }
    // Plug-ins that try what the sandbox forbids, each in its battle's
    // setup: ended at the call, which is named, with the plug-in's exit
    // code; nothing written, no process left. (The C library of 32-bit x86
    // opens a socket through socketcall.)
    const char* socket = sizeof(void*) == 4 ? "socketcall" : "socket";
    for (const auto& [plugin, call] : {std::pair{"ReadsFile", "openat"}, std::pair{"WritesFile", "openat"},
                                       std::pair{"OpensSocket", socket}, std::pair{"Forks", "clone"},
                                       std::pair{"Executes", "execve"}, std::pair{"SignalsParent", "kill"},
                                       // SIGSYS stays the sandbox's; blocked, it still ends the child, unnamed.
                                       std::pair{"CatchesSigsys", "rt_sigaction"}, std::pair{"BlocksSigsys", "unknown"},
                                       // A descriptor not its own to write to (a sanitizer's
                                       // runtime needs to write to any, so its builds allow it).
                                       std::pair{SCR_SANITIZED ? "" : "Scribbles", "write"}}) {
        if (*plugin == '\0') continue;
        const std::string forbidden = std::string("the plug-in tried a forbidden system call: ") + call;
        cases.push_back({std::string("Sandbox") + plugin,
                         [plugin] { return Invocation{{"play", kTestDir + "/" + plugin + ".scr"}}; }, 3,
                         {"@", forbidden + " (in the battle with seed 1)"}, "CRASH: " + forbidden + " (in the battle with seed 1)\n",
                         "", true});
    }
    // Every command's child is in the sandbox.
    const std::string readsFile = kTestDir + "/ReadsFile.scr";
    const std::string openat = "the plug-in tried a forbidden system call: openat";
    cases.push_back({"SandboxInfo", [=] { return Invocation{{"info", readsFile}}; }, 3,
                     {"@", openat + " (while being examined)"}, "", "", true});
    cases.push_back({"SandboxMap", [=] { return Invocation{{"map", readsFile}}; }, 3,
                     {"@", openat + " (while its map was read)"}, "", "", true});
    cases.push_back({"SandboxLint", [=] { return Invocation{{"lint", readsFile}}; }, 3,
                     {"@", openat + " (while being checked)"}, readsFile + ": error: " + openat + " (while being checked)\n",
                     "", true});
    cases.push_back({"SandboxCampaign", [=] { return Invocation{{"campaign", readsFile}}; }, 3, {},
                     "Stopped: ReadsFile.scr tried a forbidden system call with seed 1\n", "", true});
    cases.push_back({"SandboxSweep", [=] { return Invocation{{"sweep", readsFile, "--battles", "2", "--difficulty", "1"}}; }, 3,
                     {}, "CRASHES at difficulty 1: 2 (first: " + openat + "), seeds: 1 2\n", "", true});
    // --no-sandbox: the plug-in reads the file and plays, and scrhost says
    // it ran without the sandbox.
    cases.push_back({"NoSandbox", [=] { return Invocation{{"play", readsFile, "--no-sandbox"}}; }, 0, {kNoSandbox},
                     "END: result 8", "", true});
    // Without the sandbox a plug-in can write into the pipe its child
    // reports through: the report is found garbled, and said so, as the
    // plug-in's fault.
    const std::string scribbles = kTestDir + "/Scribbles.scr";
    cases.push_back({"GarbledCampaign", [=] { return Invocation{{"campaign", scribbles, "--no-sandbox"}}; }, 3,
                     {kNoSandbox, "Scribbles.scr: the battle's report cannot be read (the plug-in wrote into scrhost's pipe)"},
                     "Stopped: Scribbles.scr garbled its battle's report with seed 1\n", "", true});
    cases.push_back({"GarbledSweep",
                     [=] { return Invocation{{"sweep", scribbles, "--no-sandbox", "--battles", "2", "--difficulty", "1"}}; }, 3,
                     {kNoSandbox},
                     "CRASHES at difficulty 1: 2 (first: ended without a readable record (the plug-in wrote into scrhost's "
                     "pipe)), seeds: 1 2\n",
                     "", true});
    // Where the kernel can install no filter, scrhost runs no plug-in code
    // at all (WritesFile would leave its file behind), unless told so.
    cases.push_back({"NoSeccomp", [] { return Invocation{{"play", kTestDir + "/WritesFile.scr"}, Out::Pipe, 0, false, true}; }, 2,
                     {"plug-in code runs only in a sandbox, and this system cannot give one: the kernel refused",
                      "--no-sandbox runs the plug-in without it"},
                     "", "[", true});
    cases.push_back({"NoSeccompNoSandbox",
                     [=] { return Invocation{{"play", readsFile, "--no-sandbox"}, Out::Pipe, 0, false, true}; }, 0, {kNoSandbox},
                     "END: result 8", "", true});
    cases.push_back({"KilledSweep",
                     [] { return Invocation{{"sweep", kDorran1, "--battles", "1000000", "--no-progress"}, Out::Pipe, SIGKILL}; },
                     128 + SIGKILL, {}});
    return cases;
}

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = MakeCases();
    return cases;
}

class Hostile : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
};

TEST_P(Hostile, ClearMessageExitCodeAndNothingLeft) {
    const HostileCase& c = Cases()[static_cast<std::size_t>(GetParam())];
    if (c.sandbox && kEmulated) GTEST_SKIP() << "scrhost cannot have its sandbox under an emulator";
    const Invocation run = c.make();
    const Outcome r = Scrhost(run);
    ASSERT_TRUE(r.ended) << "scrhost did not end within " << kBound.count() << " s\n" << r.err;
    EXPECT_EQ(r.code, c.code) << r.out.substr(0, 2000) << r.err;
    for (std::string part : c.err) {
        if (part == "@") part = Arg(run);
        const auto at = r.err.find(part);
        EXPECT_NE(at, std::string::npos) << "missing in stderr: " << part << "\n" << r.err;
        if (at != std::string::npos) {
            EXPECT_EQ(r.err.find(part, at + 1), std::string::npos) << "said more than once: " << part << "\n" << r.err;
        }
    }
    if (c.err.empty()) {
        EXPECT_EQ(r.err, "") << "nothing to report on stderr";
    }
    EXPECT_NE(r.out.find(c.out), std::string::npos) << "missing in stdout: " << c.out << "\n" << r.out.substr(0, 2000);
    if (!c.notOut.empty()) {
        EXPECT_EQ(r.out.find(c.notOut), std::string::npos) << "in stdout: " << c.notOut << "\n" << r.out.substr(0, 2000);
    }
    EXPECT_TRUE(r.leftFiles.empty()) << "left in TMPDIR: " << r.leftFiles.front();
    EXPECT_FALSE(r.leftProcess) << "a process of scrhost's outlived it";
}

INSTANTIATE_TEST_SUITE_P(Scrhost, Hostile, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const auto& info) { return Cases()[static_cast<std::size_t>(info.param)].name; });

}  // namespace
