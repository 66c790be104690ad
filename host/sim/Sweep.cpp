#include "Sweep.h"

#include <fcntl.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "Isolation.h"
#include "Server.h"

namespace host {

namespace {

// What a child reports of one battle.
struct BattleRecord {
    std::int32_t magic;
    std::int32_t result;
    std::int32_t level;
    std::int32_t endTime;
    std::int32_t prestige;
    std::int32_t disengaged;
    std::int32_t timeLimit;
    std::int32_t playerLeft;
};
constexpr std::int32_t kMagic = 0x53575052;

// Reads what a pipe (its read end not blocking) holds now, at most what a
// pipe holds, and keeps it in `into` while that holds less: a writer that
// never stops (a process a child started, say) cannot keep this process
// reading, nor fill its memory.
void ReadAvailable(int fd, std::string& into) {
    constexpr std::size_t kPipeHolds = 64 * 1024;
    char buffer[4096];
    for (std::size_t read = 0; read < kPipeHolds;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        read += static_cast<std::size_t>(n);
        if (into.size() < kPipeHolds) into.append(buffer, static_cast<std::size_t>(n));
    }
}

// What the child wrote, read without waiting once the child has ended: all
// that a child that has ended can have written.
std::string ReadPayload(int fd) {
    ::fcntl(fd, F_SETFL, O_NONBLOCK);  // a fresh pipe's read end, no other flag
    std::string payload;
    ReadAvailable(fd, payload);
    return payload;
}

// The battle's record at the start of the payload; false when it is not
// all there.
bool TakeRecord(const std::string& payload, BattleRecord& r) {
    if (payload.size() < sizeof r) return false;
    std::memcpy(&r, payload.data(), sizeof r);
    return r.magic == kMagic;
}

// The child's whole life: the plug-in entered, one battle, one record;
// its exit code.
int PlayChild(const PluginLibrary& library, const PlayOptions& options, int fd) {
    int code = 1;
    try {
        Plugin plugin(library);
        const BattleOutcome out = PlayBattle(plugin, options);
        BattleRecord r{};
        r.magic = kMagic;
        r.result = out.result;
        r.level = out.level;
        r.endTime = out.endTime;
        r.prestige = out.level >= 0 && out.level <= 4 ? out.prestige[static_cast<std::size_t>(out.level)] : 0;
        r.disengaged = out.disengaged ? 1 : 0;
        r.timeLimit = out.timeLimit ? 1 : 0;
        r.playerLeft = out.playerLeft ? 1 : 0;
        code = WriteAll(fd, &r, sizeof r) ? 0 : 1;
    } catch (...) {
        code = 2;
    }
    return code;
}

BattleTally Tally(const BattleRecord& r) {
    return {r.result, r.level, r.endTime, r.prestige, r.disengaged != 0, r.timeLimit != 0, r.playerLeft != 0};
}

// The battles of a sweep, numbered from 0 in the order they are handed
// out (all seeds of the first difficulty, then the next), and the summary
// they are counted into.
class Book {
public:
    Book(const SweepOptions& options, SweepSummary& summary) : options_(options), summary_(summary) {
        total_ = static_cast<long>(options.battles) * static_cast<long>(options.difficulties.size());
        summary.total = total_;
    }

    long total() const { return total_; }
    int Timeout() const { return options_.timeoutSeconds; }
    bool AllHandedOut() const { return launched_ >= total_; }
    bool AllDone() const { return done_ >= total_; }
    bool Interrupted() const { return options_.interrupted && options_.interrupted(); }
    // The next battle's number.
    long HandOut() { return launched_++; }

    std::uint32_t Seed(long battle) const {
        return options_.firstSeed + static_cast<std::uint32_t>(battle % options_.battles);
    }
    std::size_t Difficulty(long battle) const { return static_cast<std::size_t>(battle / options_.battles); }
    PlayOptions Play(long battle) const {
        PlayOptions play = options_.play;
        play.seed = Seed(battle);
        play.difficulty = options_.difficulties[Difficulty(battle)];
        return play;
    }

    // Counts a battle whose child ended with wstatus, having written
    // payload; timedOut: this process ended it at its time limit;
    // forbidden: the call the sandbox ended it for, when the sweep ended it
    // (else it is read from the payload).
    void Finish(long battle, int wstatus, std::string payload, bool timedOut, const std::string& forbidden = "") {
        BattleRecord r{};
        const bool recorded = TakeRecord(payload, r);
        DifficultySweep& d = summary_.difficulties[Difficulty(battle)];
        if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0 && recorded) {
            d.Count(Tally(r));
        } else {
            ChildStatus how;
            how.timeout = options_.timeoutSeconds;
            how.timedOut = timedOut && forbidden.empty();
            if (WIFSIGNALED(wstatus)) how.signal = WTERMSIG(wstatus);
            if (WIFEXITED(wstatus)) how.rawExit = WEXITSTATUS(wstatus);
            how.payload = std::move(payload);
            TakeForbiddenCall(how, wstatus);
            if (!forbidden.empty()) how.forbiddenCall = forbidden;
            const bool garbled = WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;  // it ended well, its record did not come
            d.CountCrash(Seed(battle), how.Hung(), how.Forbidden(),
                         garbled ? "ended without a readable record (the plug-in wrote into scrhost's pipe)" : how.Describe());
        }
        Done();
    }

    // A battle ended otherwise, with this said of it.
    void FinishAsCrash(long battle, const std::string& how) {
        summary_.difficulties[Difficulty(battle)].CountCrash(Seed(battle), false, false, how);
        Done();
    }

private:
    void Done() {
        ++done_;
        summary_.finished = done_;
        if (options_.progress) options_.progress(done_, total_);
    }

    const SweepOptions& options_;
    SweepSummary& summary_;
    long total_ = 0;
    long launched_ = 0;
    long done_ = 0;
};

// Battles in flight at a time: --jobs, or one more than the cores this
// process may run on (taskset, a batch system's share of the machine): with
// one per core, a core waits whenever its battle hands over to the next
// (the record read, the next battle forked), and a sweep on two cores was
// 15 to 20 percent slower.
long Jobs(const SweepOptions& options) {
    if (options.jobs > 0) return options.jobs;
    long cores = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
    if (cores < 1) cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return std::max(cores, 1L) + 1;
}

// Ends a child of this process, reaps it and closes its pipe.
void EndChild(pid_t pid, int fd) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(fd);
}

// Waits until poll's descriptors or a time limit (milliseconds, -1: none)
// wake this process; an interrupt comes as EINTR.
void Wait(std::vector<pollfd>& fds, int timeout) {
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
        throw std::system_error(errno, std::generic_category(), "poll");
    }
}

// One child per battle: forked from this process, it enters the sandbox
// (options.enterChild) and plays.
void PlayInChildren(const SweepOptions& options, const PluginLibrary& library, Book& book, ChildEvents& events) {
    struct InFlight {
        pid_t pid;
        int fd;
        long battle;
        ChildDeadline deadline;
    };
    const long jobs = Jobs(options);
    std::vector<InFlight> flying;
    flying.reserve(static_cast<std::size_t>(jobs));
    const auto launch = [&]() {
        const long battle = book.HandOut();
        const SpawnedChild child = SpawnChild([&](int fd) {
            const PlayOptions play = book.Play(battle);
            if (options.enterChild) options.enterChild(fd);
            return PlayChild(library, play, fd);
        });
        flying.push_back({child.pid, child.fd, battle, ChildDeadline(options.timeoutSeconds)});
    };

    while (!book.AllDone()) {
        if (book.Interrupted()) {
            // The battles in flight are stopped, not counted.
            for (const InFlight& child : flying) EndChild(child.pid, child.fd);
            return;
        }
        while (!book.AllHandedOut() && static_cast<long>(flying.size()) < jobs) launch();

        // Wait for a child to end, the first time limit, or a signal. A
        // child that ended at any time since the last look left its mark
        // in events.fd().
        int timeout = -1;
        for (const InFlight& child : flying) {
            const int t = child.deadline.PollTimeout();
            if (t >= 0 && (timeout < 0 || t < timeout)) timeout = t;
        }
        std::vector<pollfd> wake{{events.fd(), POLLIN, 0}};
        Wait(wake, timeout);
        events.Drain();

        // Every child that has ended, and those whose time ran out.
        for (auto it = flying.begin(); it != flying.end();) {
            int wstatus = 0;
            const pid_t pid = ::waitpid(it->pid, &wstatus, WNOHANG);
            if (pid == 0 || (pid < 0 && errno == EINTR)) {
                it->deadline.Enforce(it->pid);
                ++it;
                continue;
            }
            if (pid < 0) throw std::system_error(errno, std::generic_category(), "waitpid");
            const InFlight child = *it;
            it = flying.erase(it);
            std::string payload = ReadPayload(child.fd);
            ::close(child.fd);
            const bool timedOut = child.deadline.Expired() && WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL;
            // A child the user's interrupt killed with us was not a crash.
            if (book.Interrupted() && WIFSIGNALED(wstatus) && !timedOut) continue;
            book.Finish(child.battle, wstatus, std::move(payload), timedOut);
        }
    }
}

// ---- battle servers
//
// Entering the sandbox costs a process more than its creation: the kernel
// checks and compiles the filter, and frees it at the end. A battle
// server enters it once: a child of this process that, sandboxed, forks
// one battle after another from its own pristine copy of the plug-in
// (it never calls into it), and every battle inherits the filter.
//
// The filter leaves to this process, through a listener, what it cannot
// decide by itself: a fork is allowed to the server alone (a battle that
// forks is ended, as for any forbidden call), so is the call through
// which the server asks for its next battle and says how the last one
// ended, and a battle may send a signal to itself alone. This process
// tells the server from its battles by process id, which a battle cannot
// take. A battle is the server's child, which reaps it, and writes its
// record into the server's pipe, one battle at a time. A battle that runs
// out of time is ended with its server (it dies with it), which is
// replaced: this process ends no process it did not start itself, but a
// battle waiting in a call it has yet to answer (one the sandbox forbids),
// which cannot have ended, nor been reaped, meanwhile.

struct Server {
    pid_t pid = 0;
    int report = -1;           // the pipe the server and its battles write to
    int listener = -1;         // the sandbox's, in this process
    long battle = -1;          // the battle it runs, or -1
    ChildDeadline deadline{0};  // the battle's
    std::string payload;       // what the battle wrote so far
    std::string forbidden;     // the call this process ended the battle for
    bool done = false;         // told there is no next battle
};

// The server's whole life: the sandbox with its listener, which it hands
// to this process by number, then battles until there is none.
int ServeBattles(const SweepOptions& options, const PluginLibrary& library, const Book& book, int fd) {
    const int listener = options.enterServer(fd);
    const std::int32_t number = listener;
    if (!WriteAll(fd, &number, sizeof number) || listener < 0) return 2;
    const pid_t server = ::getpid();
    long battle = ::syscall(BATTLE_SERVER_CALL, SERVER_NEXT, 0, 0, 0, 0);
    while (battle >= 0) {
        const pid_t pid = ::fork();
        if (pid < 0) return 2;
        if (pid == 0) {
            // The battle dies with its server.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != server) ::_exit(2);
            ::_exit(PlayChild(library, book.Play(battle), fd));
        }
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) != 0) {
            if (errno != EINTR) return 2;
        }
        const int wstatus = info.si_code == CLD_EXITED ? (info.si_status & 0xff) << 8
                                                       : (info.si_status & 0x7f) | (info.si_code == CLD_DUMPED ? 0x80 : 0);
        battle = ::syscall(BATTLE_SERVER_CALL, SERVER_ENDED, battle, wstatus, 0, 0);
    }
    return 0;
}

// Reads what is in a server's pipe (it stays open while the server lives)
// into what its battle wrote.
void Drain(Server& s) { ReadAvailable(s.report, s.payload); }

// A started server, or one with report -1 when this system cannot have
// one (its sandbox has no listener, or its listener cannot be had here).
Server StartServer(const SweepOptions& options, const PluginLibrary& library, const Book& book) {
    const SpawnedChild child = SpawnChild([&](int fd) { return ServeBattles(options, library, book, fd); });
    Server s;
    s.pid = child.pid;
    s.report = child.fd;
    // Its listener's number, the first thing it writes.
    std::int32_t number = -1;
    std::size_t got = 0;
    while (got < sizeof number) {
        pollfd wait{child.fd, POLLIN, 0};
        if (::poll(&wait, 1, 10000) <= 0) break;
        const ssize_t n = ::read(child.fd, reinterpret_cast<char*>(&number) + got, sizeof number - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == sizeof number && number >= 0) {
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child.pid, 0));
        if (pidfd >= 0) {
            s.listener = static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, number, 0));
            ::close(pidfd);
        }
    }
    if (s.listener < 0) {
        EndChild(child.pid, child.fd);
        s.report = -1;
        return s;
    }
    ::fcntl(s.report, F_SETFL, O_NONBLOCK);
    ::fcntl(s.listener, F_SETFD, FD_CLOEXEC);
    return s;
}

// The name of a call the filter leaves to this process, for a report.
const char* NotifiedCallName(int number) {
    if (number == SYS_clone) return "clone";
    if (number == SYS_tgkill) return "tgkill";
    if (number == BATTLE_SERVER_CALL) return BATTLE_SERVER_CALL_NAME;
    return "unknown";
}

// Answers one call a server or its battle made.
void Answer(Server& s, Book& book) {
    static const seccomp_notif_sizes sizes = [] {
        seccomp_notif_sizes got{};
        if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &got) != 0) {
            got.seccomp_notif = sizeof(seccomp_notif);
            got.seccomp_notif_resp = sizeof(seccomp_notif_resp);
        }
        return got;
    }();
    std::vector<std::uint64_t> requestSpace(std::max<std::size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)) / 8 + 1);
    std::vector<std::uint64_t> answerSpace(std::max<std::size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)) / 8 + 1);
    auto* request = reinterpret_cast<seccomp_notif*>(requestSpace.data());
    auto* answer = reinterpret_cast<seccomp_notif_resp*>(answerSpace.data());
    if (::ioctl(s.listener, SECCOMP_IOCTL_NOTIF_RECV, request) != 0) return;  // the caller died meanwhile, or none
    answer->id = request->id;
    const int number = request->data.nr;
    const auto* args = request->data.args;
    const auto caller = static_cast<pid_t>(request->pid);
    if (caller == s.pid && number == SYS_clone) {
        answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    } else if (caller == s.pid && number == BATTLE_SERVER_CALL && (args[0] == SERVER_NEXT || args[0] == SERVER_ENDED)) {
        if (args[0] == SERVER_ENDED && s.battle >= 0) {
            const int wstatus = static_cast<int>(args[2]);
            Drain(s);
            // A battle the user's interrupt ended was not a crash.
            if (!(book.Interrupted() && WIFSIGNALED(wstatus))) {
                book.Finish(s.battle, wstatus, std::move(s.payload), false, s.forbidden);
            }
        }
        s.payload.clear();
        s.forbidden.clear();
        s.battle = -1;
        if (s.done || book.AllHandedOut() || book.Interrupted()) {
            s.done = true;
            answer->val = -1;
        } else {
            s.battle = book.HandOut();
            s.deadline = ChildDeadline(book.Timeout());
            answer->val = s.battle;
        }
    } else if (caller != s.pid && number == SYS_tgkill && args[0] == static_cast<std::uint64_t>(caller) && args[2] != SIGSYS) {
        answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;  // a battle's signal to itself
    } else {
        // A battle (or the server, which never does) tried what its
        // sandbox forbids: ended at the call, which is named, as the
        // sandbox ends any other. It is the server's child, waiting in
        // the call, not yet reaped: its id is still its own.
        if (caller != s.pid) s.forbidden = NotifiedCallName(number);
        if (::ioctl(s.listener, SECCOMP_IOCTL_NOTIF_ID_VALID, &request->id) == 0) ::kill(caller, SIGKILL);
        answer->error = -EPERM;
    }
    ::ioctl(s.listener, SECCOMP_IOCTL_NOTIF_SEND, answer);  // fails when the caller died meanwhile
}

// Ends a server and its battle, and reaps the server.
void Stop(Server& s) {
    EndChild(s.pid, s.report);
    ::close(s.listener);
}

// The battles through servers; false, with none played, when this system
// cannot have them (the caller then plays them in children of their own).
bool PlayInServers(const SweepOptions& options, const PluginLibrary& library, Book& book, ChildEvents& events) {
    const long jobs = std::min(Jobs(options), book.total());
    std::vector<Server> servers;
    for (long i = 0; i < jobs; ++i) {
        Server s;
        try {
            s = StartServer(options, library, book);
        } catch (const std::system_error&) {
            if (servers.empty()) throw;
            break;  // as many as this process may have (descriptors, processes)
        }
        if (s.report < 0) {
            if (servers.empty()) return false;
            break;  // as many as it could have
        }
        servers.push_back(s);
    }

    while (!servers.empty()) {
        if (book.Interrupted()) {
            // The battles in flight are stopped, not counted.
            for (Server& s : servers) Stop(s);
            return true;
        }
        int timeout = -1;
        std::vector<pollfd> wake{{events.fd(), POLLIN, 0}};
        for (const Server& s : servers) {
            wake.push_back({s.listener, POLLIN, 0});
            wake.push_back({s.report, POLLIN, 0});
            const int t = s.battle >= 0 ? s.deadline.PollTimeout() : -1;
            if (t >= 0 && (timeout < 0 || t < timeout)) timeout = t;
        }
        Wait(wake, timeout);
        const bool ended = (wake[0].revents & POLLIN) != 0;
        if (ended) events.Drain();
        for (std::size_t i = 0; i < servers.size(); ++i) {
            Server& s = servers[i];
            if ((wake[1 + 2 * i + 1].revents & POLLIN) != 0) Drain(s);
            if ((wake[1 + 2 * i].revents & POLLIN) != 0) Answer(s, book);
            // Out of time: the battle ends with its server.
            if (s.battle >= 0) s.deadline.Enforce(s.pid);
        }
        if (!ended && std::none_of(servers.begin(), servers.end(), [](const Server& s) { return s.deadline.Expired(); })) {
            continue;
        }
        // Servers that ended: told to, ended for their battle's time
        // limit, or (never by design) otherwise, with the battle they ran.
        for (auto it = servers.begin(); it != servers.end();) {
            int wstatus = 0;
            const pid_t pid = ::waitpid(it->pid, &wstatus, WNOHANG);
            if (pid == 0 || (pid < 0 && errno == EINTR)) {
                ++it;
                continue;
            }
            if (pid < 0) throw std::system_error(errno, std::generic_category(), "waitpid");
            if (it->battle >= 0 && it->deadline.Expired()) {
                Drain(*it);
                book.Finish(it->battle, SIGKILL, std::move(it->payload), true);
            } else if (it->battle >= 0) {
                ChildStatus how;
                if (WIFSIGNALED(wstatus)) how.signal = WTERMSIG(wstatus);
                if (WIFEXITED(wstatus)) how.rawExit = WEXITSTATUS(wstatus);
                book.FinishAsCrash(it->battle, "its battle server " + how.Describe());
            }
            ::close(it->report);
            ::close(it->listener);
            const bool told = it->done;
            it = servers.erase(it);
            // Another in its place, for the battles left.
            if (!told && !book.AllHandedOut()) {
                try {
                    Server s = StartServer(options, library, book);
                    if (s.report >= 0) it = servers.insert(it, s) + 1;
                } catch (const std::system_error&) {
                    // None: the others, or children of their own, play the rest.
                }
            }
        }
    }
    // Battles no server was left to play.
    if (!book.AllDone() && !book.Interrupted()) PlayInChildren(options, library, book, events);
    return true;
}

}  // namespace

SweepSummary Sweep(const SweepOptions& options) {
    if (options.battles < 1) throw std::invalid_argument("the number of battles must be at least 1");
    if (options.difficulties.empty()) throw std::invalid_argument("no difficulty to sweep");
    const std::uint32_t lastSeed = options.firstSeed + static_cast<std::uint32_t>(options.battles - 1);
    if (lastSeed < options.firstSeed) throw std::invalid_argument("the seeds run past 4294967295");

    // A plug-in that crashes while loading must not take this process along.
    const PluginFile file(options.path);
    const ChildStatus probe = RunIsolated(
        [&](ChildWriter& out) {
            try {
                const PluginLibrary library(file);
                if (options.enterChild) options.enterChild(out.fd());
                const Plugin p(library);
            } catch (const std::exception& e) {
                out.Write(e.what());
                return 2;
            }
            return 0;
        },
        options.timeoutSeconds);
    if (probe.Forbidden()) throw LoadCrash(options.path + ": " + probe.Describe() + " (while loading)");
    if (!probe.completed) {
        throw LoadCrash(options.path + ": the plug-in " + (probe.Hung() ? "hung" : "crashed") + " while loading (" +
                        probe.Describe() + ")");
    }
    if (probe.exitCode != 0) throw LoadError(probe.payload);

    // Loaded here, entered in each battle's child only.
    const PluginLibrary library(file);
    SweepSummary summary;
    summary.plugin = std::filesystem::path(options.path).filename().string();
    summary.playerTeam = options.play.playerTeam;
    summary.maxTime = options.play.maxTime;
    for (const int d : options.difficulties) {
        DifficultySweep s;
        s.difficulty = d;
        s.seeds = {{options.firstSeed, lastSeed}};
        summary.difficulties.push_back(s);
    }
    Book book(options, summary);
    ChildEvents events;  // before the first fork: no end of a child goes unnoticed
    if (!options.enterServer || !PlayInServers(options, library, book, events)) PlayInChildren(options, library, book, events);
    summary.interrupted = book.Interrupted() && !book.AllDone();
    return summary;
}

}  // namespace host
