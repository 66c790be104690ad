#include "Sweep.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Isolation.h"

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

struct InFlight {
    pid_t pid;
    int fd;
    std::uint32_t seed;
    std::size_t difficulty;  // index into the summary
    ChildDeadline deadline;
};

// What the child wrote, read without waiting once the child has ended (a
// process it started may still hold the pipe open, and write on): at most
// what a pipe holds, all that a child that has ended can have written.
std::string ReadPayload(int fd) {
    ::fcntl(fd, F_SETFL, O_NONBLOCK);  // a fresh pipe's read end, no other flag
    constexpr std::size_t kPipeHolds = 64 * 1024;
    std::string payload;
    char buffer[4096];
    while (payload.size() < kPipeHolds) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        payload.append(buffer, static_cast<std::size_t>(n));
    }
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

    // Loaded here, entered in each child only.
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
    long jobs = options.jobs > 0 ? options.jobs : ::sysconf(_SC_NPROCESSORS_ONLN);
    if (jobs < 1) jobs = 1;
    const long total = static_cast<long>(options.battles) * static_cast<long>(options.difficulties.size());
    summary.total = total;

    std::vector<InFlight> flying;
    flying.reserve(static_cast<std::size_t>(jobs));
    long launched = 0, done = 0;
    ChildEvents events;  // before the first fork: no end of a child goes unnoticed
    const auto launch = [&]() {
        const auto dIndex = static_cast<std::size_t>(launched / options.battles);
        const auto seed = options.firstSeed + static_cast<std::uint32_t>(launched % options.battles);
        const SpawnedChild child = SpawnChild([&](int fd) {
            PlayOptions play = options.play;
            play.seed = seed;
            play.difficulty = options.difficulties[dIndex];
            if (options.enterChild) options.enterChild(fd);
            return PlayChild(library, play, fd);
        });
        flying.push_back({child.pid, child.fd, seed, dIndex, ChildDeadline(options.timeoutSeconds)});
        ++launched;
    };
    const auto interrupted = [&] { return options.interrupted && options.interrupted(); };

    while (done < total) {
        if (interrupted()) {
            // The battles in flight are stopped, not counted.
            for (const InFlight& child : flying) {
                ::kill(child.pid, SIGKILL);
                while (::waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
                }
                ::close(child.fd);
            }
            summary.interrupted = true;
            break;
        }
        while (launched < total && static_cast<long>(flying.size()) < jobs) launch();

        // Wait for a child to end, the first time limit, or a signal (an
        // interrupt comes as EINTR). A child that ended at any time since
        // the last look left its mark in events.fd().
        int timeout = -1;
        for (const InFlight& child : flying) {
            const int t = child.deadline.PollTimeout();
            if (t >= 0 && (timeout < 0 || t < timeout)) timeout = t;
        }
        pollfd wake{events.fd(), POLLIN, 0};
        if (::poll(&wake, 1, timeout) < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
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
            BattleRecord r{};
            const bool recorded = TakeRecord(payload, r);
            const bool timedOut = child.deadline.Expired() && WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL;
            // A child the user's interrupt killed with us was not a crash.
            if (interrupted() && WIFSIGNALED(wstatus) && !timedOut) continue;
            DifficultySweep& d = summary.difficulties[child.difficulty];
            if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0 && recorded) {
                d.Count(Tally(r));
            } else {
                ChildStatus how;
                how.timeout = options.timeoutSeconds;
                how.timedOut = timedOut;
                if (WIFSIGNALED(wstatus)) how.signal = WTERMSIG(wstatus);
                if (WIFEXITED(wstatus)) how.rawExit = WEXITSTATUS(wstatus);
                how.payload = std::move(payload);
                TakeForbiddenCall(how, wstatus);
                const bool garbled = WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;  // it ended well, its record did not come
                d.CountCrash(child.seed, how.Hung(), how.Forbidden(),
                             garbled ? "ended without a readable record (the plug-in wrote into scrhost's pipe)" : how.Describe());
            }
            ++done;
            summary.finished = done;
            if (options.progress) options.progress(done, total);
        }
    }
    return summary;
}

}  // namespace host
