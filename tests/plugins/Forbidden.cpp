// Test Forbidden: a tool-test mission (see TestMission.h) that, in the
// battle's setup (which every command of scrhost makes), tries what no
// mission needs and scrhost's sandbox forbids. The build defines which:
// - FORBIDDEN_READ: reads /etc/passwd;
// - FORBIDDEN_WRITE: writes a file in TMPDIR (or /tmp);
// - FORBIDDEN_SOCKET: opens a network socket;
// - FORBIDDEN_FORK: starts a process of its own;
// - FORBIDDEN_EXEC: becomes another program (/bin/true);
// - FORBIDDEN_SIGNAL: sends SIGTERM to its process group, where scrhost,
//   its parent, is (so it needs no system call to find its parent's id);
// - FORBIDDEN_CATCH: sets a handler of its own for SIGSYS, the signal by
//   which the sandbox names and ends a forbidden call, then reads the file;
// - FORBIDDEN_BLOCK: blocks SIGSYS, then reads the file;
// - FORBIDDEN_SCRIBBLE: writes junk into every descriptor it might have,
//   scrhost's pipe among them (without the sandbox, it then goes on);
// - SELF_ABORT: calls std::abort(), which sends SIGABRT to the plug-in's
//   own process: that, the sandbox allows, and the battle ends of it.
// With ONLY_AT_DIFFICULTY=n, it does so only in battles at difficulty n
// and plays the others as any test mission does.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TestMission.h"

namespace {

void Trespass() {
#if defined(FORBIDDEN_READ)
    std::ifstream passwd("/etc/passwd");
    std::string line;
    std::getline(passwd, line);
#elif defined(FORBIDDEN_WRITE)
    const char* dir = std::getenv("TMPDIR");
    std::ofstream(std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/written-by-a-plug-in") << "here\n";
#elif defined(FORBIDDEN_SOCKET)
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s >= 0) ::close(s);
#elif defined(FORBIDDEN_FORK)
    if (::fork() == 0) ::_exit(0);
#elif defined(FORBIDDEN_EXEC)
    ::execl("/bin/true", "true", static_cast<char*>(nullptr));
#elif defined(FORBIDDEN_SIGNAL)
    ::kill(0, SIGTERM);
#elif defined(FORBIDDEN_CATCH) || defined(FORBIDDEN_BLOCK)
#if defined(FORBIDDEN_CATCH)
    std::signal(SIGSYS, [](int) {});
#else
    sigset_t sigsys;
    sigemptyset(&sigsys);
    sigaddset(&sigsys, SIGSYS);
    sigprocmask(SIG_BLOCK, &sigsys, nullptr);
#endif
    std::ifstream passwd("/etc/passwd");
#elif defined(SELF_ABORT)
    std::abort();
#elif defined(FORBIDDEN_SCRIBBLE)
    for (int fd = 3; fd < 256; ++fd) {
        if (::write(fd, "\x01junk{", 6) < 0) continue;
    }
#else
#error "say what the plug-in tries: FORBIDDEN_READ, _WRITE, _SOCKET, _FORK, _EXEC, _SIGNAL, _CATCH, _BLOCK or _SCRIBBLE"
#endif
}

class Forbidden : public testmission::TestMission {
public:
    using TestMission::TestMission;
    int SetupBattle(MissionSetup& setup) override {
#if defined(ONLY_AT_DIFFICULTY)
        if (battle.GetDifficulty() == ONLY_AT_DIFFICULTY) Trespass();
#else
        Trespass();
#endif
        return TestMission::SetupBattle(setup);
    }
};

}  // namespace

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Forbidden"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, "Missing.scr"}})};
    static Forbidden mission(text, testmission::Map(), testmission::Pattern{});
    return mission;
}
