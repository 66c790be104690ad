#include "Sweep.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "Isolation.h"

namespace host {

namespace {

// The most battles a child plays, one on each copy of the plug-in that
// a sweep loads: its first battle's cost spread over 16.
constexpr long kBatch = 16;

// Every difficulty's battles.
long TotalBattles(const SweepOptions& options) {
    return static_cast<long>(options.battles) * static_cast<long>(options.difficulties.size());
}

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
        total_ = TotalBattles(options);
        summary.total = total_;
    }

    long total() const { return total_; }
    int Timeout() const { return options_.timeoutSeconds; }
    bool AllHandedOut() const { return returned_.empty() && launched_ >= total_; }
    // The battles not handed out yet, or handed back.
    long Unassigned() const { return static_cast<long>(returned_.size()) + total_ - launched_; }
    bool AllDone() const { return done_ >= total_; }
    bool Interrupted() const { return options_.interrupted && options_.interrupted(); }
    // The next battle's number: one handed back first.
    long HandOut() {
        if (returned_.empty()) return launched_++;
        const long battle = returned_.front();
        returned_.pop_front();
        return battle;
    }
    // A battle handed out and not played, to be handed out again.
    void GiveBack(long battle) { returned_.push_back(battle); }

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
    // payload (a record, or what came after the last one); timedOut: this
    // process ended it at its time limit.
    void Finish(long battle, int wstatus, std::string payload, bool timedOut) {
        BattleRecord r{};
        const bool recorded = TakeRecord(payload, r);
        DifficultySweep& d = summary_.difficulties[Difficulty(battle)];
        if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0 && recorded) {
            d.Count(Tally(r));
        } else {
            ChildStatus how;
            how.timeout = options_.timeoutSeconds;
            how.timedOut = timedOut;
            if (WIFSIGNALED(wstatus)) how.signal = WTERMSIG(wstatus);
            if (WIFEXITED(wstatus)) how.rawExit = WEXITSTATUS(wstatus);
            how.payload = std::move(payload);
            TakeForbiddenCall(how, wstatus);
            const bool garbled = WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;  // it ended well, its record did not come
            d.CountCrash(Seed(battle), how.Hung(), how.Forbidden(),
                         garbled ? "ended without a readable record (the plug-in wrote into scrhost's pipe)" : how.Describe());
        }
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
    std::deque<long> returned_;
};

// Children in flight at a time: --jobs, or one per core this process may
// run on (taskset, a batch system's share of the machine), not one per core
// of the machine.
long Jobs(const SweepOptions& options) {
    if (options.jobs > 0) return options.jobs;
    long cores = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
    if (cores < 1) cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return std::max(cores, 1L);
}

// A sweep is a batch job: nothing waits on a battle's record the moment it
// is written. While it runs, this process (and the children it forks,
// which inherit it) is scheduled as one: the kernel lets a child play on
// when a record wakes this process, which reads the records a few at a
// time instead of taking the core from the child at every battle. Only a
// process scheduled as usual is changed, and it is changed back at the end.
// Time limits run late by at most a scheduling slice (milliseconds).
class AsBatchJob {
public:
    AsBatchJob() {
        const sched_param none{};
        changed_ = ::sched_getscheduler(0) == SCHED_OTHER && ::sched_setscheduler(0, SCHED_BATCH, &none) == 0;
    }
    ~AsBatchJob() {
        const sched_param none{};
        if (changed_) ::sched_setscheduler(0, SCHED_OTHER, &none);
    }
    AsBatchJob(const AsBatchJob&) = delete;
    AsBatchJob& operator=(const AsBatchJob&) = delete;

private:
    bool changed_ = false;
};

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

// A battle child plays a batch: battles one after another in one process,
// each on a copy of the plug-in of its own. The copies are loaded by this
// process before it forks, and never entered here: each is as freshly
// loaded in the child as it would be in a process of its own. A process
// per battle would cost several times more than the battle: the child's
// first writes to its memory each copy a page, the code it runs is mapped
// in again, the sandbox is entered. A batch pays that once.
//
// The child writes one record per battle, in order. A battle that crashes,
// hangs (its time limit runs from the record before) or is ended by the
// sandbox ends its child: it is counted as such, and the battles of the
// batch it had not reached are handed out again.

// Battles one after another, battle i on copy i; the first battle's code
// that is not 0 ends the batch.
int PlayBatch(const std::vector<std::unique_ptr<PluginLibrary>>& copies, const Book& book, const std::vector<long>& battles, int fd) {
    for (std::size_t i = 0; i < battles.size(); ++i) {
        const int code = PlayChild(*copies[i], book.Play(battles[i]), fd);
        if (code != 0) return code;
    }
    return 0;
}

struct Batch {
    pid_t pid;
    int fd;
    std::deque<long> battles;  // not yet recorded, in the order played
    ChildDeadline deadline;    // the battle in play's
    std::string payload;       // what came after the last record
    bool unreadable = false;   // something that was no record came
    bool hungUp = false;       // the child closed its pipe: it is ending
};

// Counts the records that have come, in order.
void TakeRecords(Batch& b, Book& book, int timeoutSeconds) {
    while (!b.unreadable && !b.battles.empty() && b.payload.size() >= sizeof(BattleRecord)) {
        BattleRecord r{};
        if (!TakeRecord(b.payload, r)) {
            b.unreadable = true;  // the battle in play wrote into the pipe: it is settled when the child ends
            return;
        }
        book.Finish(b.battles.front(), 0, b.payload.substr(0, sizeof r), false);
        b.payload.erase(0, sizeof r);
        b.battles.pop_front();
        b.deadline = ChildDeadline(timeoutSeconds);
    }
}

void PlayInBatches(const SweepOptions& options, const std::vector<std::unique_ptr<PluginLibrary>>& copies, Book& book,
                   ChildEvents& events) {
    const long jobs = Jobs(options);
    const long most = static_cast<long>(copies.size());
    std::vector<Batch> flying;
    flying.reserve(static_cast<std::size_t>(jobs));
    const auto launch = [&]() {
        // The battles left, shared among the children in flight, at most
        // one per copy: the last batches get smaller, so that the children
        // end together.
        const long size = std::clamp((book.Unassigned() + jobs - 1) / jobs, 1L, most);
        std::vector<long> battles;
        while (static_cast<long>(battles.size()) < size && !book.AllHandedOut()) battles.push_back(book.HandOut());
        const SpawnedChild child = SpawnChild([&](int fd) {
            if (options.enterChild) options.enterChild(fd);
            return PlayBatch(copies, book, battles, fd);
        });
        ::fcntl(child.fd, F_SETFL, O_NONBLOCK);
        flying.push_back({child.pid, child.fd, {battles.begin(), battles.end()}, ChildDeadline(options.timeoutSeconds), {}});
    };

    while (!book.AllDone()) {
        if (book.Interrupted()) {
            // The battles in flight are stopped, not counted.
            for (const Batch& b : flying) EndChild(b.pid, b.fd);
            return;
        }
        while (!book.AllHandedOut() && static_cast<long>(flying.size()) < jobs) launch();

        // Wait for a record, a child's end, the first time limit, or a
        // signal. A child that ended at any time since the last look left
        // its mark in events.fd().
        int timeout = -1;
        std::vector<pollfd> wake{{events.fd(), POLLIN, 0}};
        for (const Batch& b : flying) {
            // A pipe its child closed stays readable: the child's end is
            // waited for through events.fd() instead (poll skips fd -1).
            wake.push_back({b.hungUp ? -1 : b.fd, POLLIN, 0});
            const int t = b.deadline.PollTimeout();
            if (t >= 0 && (timeout < 0 || t < timeout)) timeout = t;
        }
        Wait(wake, timeout);
        events.Drain();
        for (std::size_t i = 0; i < flying.size(); ++i) {
            const short revents = wake[i + 1].revents;
            if ((revents & (POLLIN | POLLHUP)) == 0) continue;
            ReadAvailable(flying[i].fd, flying[i].payload);
            TakeRecords(flying[i], book, options.timeoutSeconds);
            if ((revents & POLLHUP) != 0) flying[i].hungUp = true;
        }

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
            Batch b = std::move(*it);
            it = flying.erase(it);
            ReadAvailable(b.fd, b.payload);  // all that a child that has ended can have written
            ::close(b.fd);
            TakeRecords(b, book, options.timeoutSeconds);
            if (b.battles.empty()) continue;
            const bool timedOut = b.deadline.Expired() && WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL;
            // A child the user's interrupt killed with us was not a crash.
            if (book.Interrupted() && WIFSIGNALED(wstatus) && !timedOut) continue;
            // The battle in play ended the child; those after it are played again.
            book.Finish(b.battles.front(), wstatus, std::move(b.payload), timedOut);
            for (std::size_t i = 1; i < b.battles.size(); ++i) book.GiveBack(b.battles[i]);
        }
    }
}

}  // namespace

SweepSummary Sweep(const SweepOptions& options) {
    if (options.battles < 1) throw std::invalid_argument("the number of battles must be at least 1");
    if (options.difficulties.empty()) throw std::invalid_argument("no difficulty to sweep");
    const std::uint32_t lastSeed = options.firstSeed + static_cast<std::uint32_t>(options.battles - 1);
    if (lastSeed < options.firstSeed) throw std::invalid_argument("the seeds run past 4294967295");

    // A plug-in that crashes while loading must not take this process along.
    const PluginFile file(options.path, static_cast<int>(std::min(kBatch, TotalBattles(options))));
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

    // Loaded here, entered in the battles' children only: a copy for each
    // battle of a batch.
    const std::vector<std::unique_ptr<PluginLibrary>> copies = LoadCopies(file);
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
    const AsBatchJob batchJob;
    PlayInBatches(options, copies, book, events);
    summary.interrupted = book.Interrupted() && !book.AllDone();
    return summary;
}

}  // namespace host
