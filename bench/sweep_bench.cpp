// A sweep battle against its floor, on one core.
//
// The floor is what a process per battle cannot beat: a minimal C program
// (fork_floor) that creates, ends and reaps empty children. A sweep battle
// is what host::Sweep pays for one battle, one child at a time: its share
// of the child (which plays a batch of battles, each on its own pristine
// copy of the plug-in), the plug-in entered, a whole simulated battle of
// Dorran1 at difficulty 1, its record read and counted, in a sweep's
// steady state (a sweep's start, paid once however many battles follow,
// is left out; the whole sweep's time per battle is shown beside it).
// Both run in turns on the same core, several rounds, and each keeps its
// best round, so that other work on the machine weighs as little as it
// can. Battles are timed as scrhost sweeps (the child in the sandbox) and
// without the sandbox.
//
// Last, the part of a battle that no battle model can save: the same
// battles, as scrhost sweeps them, ended by the host at their first
// second (--max-time 1): the child's share, the plug-in entered, its
// set-up (its units created, placed and registered), one second, its end
// and its record.
//
// Then the sweeping process's memory: its peak after 100 battles and after
// 100,000 more (--memory 0 leaves this out).
//
//   sweep_bench [--rounds R] [--battles N] [--memory M] [--plugin FILE.scr]
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Sandbox.h"
#include "Sweep.h"

namespace {

struct Best {
    double wall = std::numeric_limits<double>::infinity();  // microseconds per battle (or child)
    double cpu = std::numeric_limits<double>::infinity();   // of that, the children's CPU time
    double whole = std::numeric_limits<double>::infinity(); // a sweep's, its start included: its wall time per battle

    void Keep(double w, double c, double all = std::numeric_limits<double>::infinity()) {
        if (w < wall) {
            wall = w;
            cpu = c;
        }
        whole = std::min(whole, all);
    }
};

double ChildrenCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// This process and every child it makes on one core: the first it may use.
int PinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
    }
    return -1;
}

// The minimal C program's microseconds per child, and the children's CPU
// time per child (its own and its children's, as it is our child).
void Floor(long children, Best& best) {
    const std::string command = std::string(FORK_FLOOR) + " " + std::to_string(children);
    const double cpu = ChildrenCpuUs();
    FILE* out = popen(command.c_str(), "r");
    double us = 0;
    if (out == nullptr || std::fscanf(out, "%lf", &us) != 1 || pclose(out) != 0) {
        std::fprintf(stderr, "sweep_bench: %s failed\n", FORK_FLOOR);
        std::exit(1);
    }
    best.Keep(us, (ChildrenCpuUs() - cpu) / static_cast<double>(children));
}

// The same empty children made by this process, the sweeping one, which
// is larger than the minimal program; with a sandbox, each child enters
// it before it ends: what the sandbox adds to every child.
void FloorHere(const host::Sandbox* sandbox, long children, Best& best) {
    const double cpu = ChildrenCpuUs();
    const double start = NowUs();
    for (long i = 0; i < children; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (sandbox != nullptr) sandbox->Enter(STDERR_FILENO);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (status != 0) {
            std::fprintf(stderr, "sweep_bench: the sandbox was refused\n");
            std::exit(1);
        }
    }
    const double n = static_cast<double>(children);
    best.Keep((NowUs() - start) / n, (ChildrenCpuUs() - cpu) / n);
}

// How the battles' children are made: as scrhost makes them (each enters
// the sandbox), or without the sandbox.
enum class Mode { Sandboxed, Plain };

host::SweepOptions Battles(const std::string& plugin, int battles, const host::Sandbox& sandbox, Mode mode) {
    host::SweepOptions options;
    options.path = plugin;
    options.battles = battles;
    options.difficulties = {1};
    options.jobs = 1;
    if (mode == Mode::Sandboxed) options.enterChild = [&sandbox](int fd) { sandbox.Enter(fd); };
    return options;
}

// One sweep of `battles` battles, one child at a time, in its steady
// state: timed from when its first tenth is done (its start, the plug-in
// checked and its copies loaded, is paid once a sweep) to its end. The
// children's CPU time is what the children reaped in that time used: a
// batch under way at the mark counts with the battles after it, a share of
// a percent or so. The whole sweep's time per battle is kept too.
void Sweep(host::SweepOptions options, Best& best) {
    const double cpu = ChildrenCpuUs();
    const double start = NowUs();
    const long markAt = std::max(1, options.battles / 10);
    long markDone = -1;
    double markWall = 0, markCpu = 0;
    options.progress = [&](long done, long) {
        if (markDone >= 0 || done < markAt) return;
        markDone = done;
        markWall = NowUs();
        markCpu = ChildrenCpuUs();
    };
    const host::SweepSummary summary = host::Sweep(options);
    const double end = NowUs();
    if (summary.Crashes() != 0) {
        std::fprintf(stderr, "sweep_bench: %ld battles crashed\n", summary.Crashes());
        std::exit(1);
    }
    const double n = static_cast<double>(options.battles);
    if (markDone < 0 || markDone >= options.battles) {
        best.Keep((end - start) / n, (ChildrenCpuUs() - cpu) / n, (end - start) / n);
        return;
    }
    const double after = static_cast<double>(options.battles - markDone);
    best.Keep((end - markWall) / after, (ChildrenCpuUs() - markCpu) / after, (end - start) / n);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    int battles = 2000;
    int memory = 100000;
    std::string plugin = std::string(SCR_DIR) + "/Dorran1.scr";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--battles") == 0) battles = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--memory") == 0) memory = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--plugin") == 0) plugin = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: sweep_bench [--rounds R] [--battles N] [--memory M] [--plugin FILE.scr]\n");
            return 2;
        }
    }
    const int cpu = PinToOneCore();
    if (cpu < 0) {
        std::fprintf(stderr, "sweep_bench: cannot keep to one core\n");
        return 1;
    }
    const host::Sandbox sandbox;
    const host::SweepOptions sandboxed = Battles(plugin, battles, sandbox, Mode::Sandboxed);
    const host::SweepOptions plain = Battles(plugin, battles, sandbox, Mode::Plain);
    host::SweepOptions firstSecond = sandboxed;
    firstSecond.play.maxTime = 1;

    // One warm-up of each, then the rounds, in turns.
    Best floor, floorHere, floorSandboxed, battle, battleSandboxed, battleFirstSecond, ignored;
    Floor(battles / 10 + 1, ignored);
    Sweep(Battles(plugin, battles / 10 + 1, sandbox, Mode::Sandboxed), ignored);
    for (int r = 0; r < rounds; ++r) {
        Floor(battles, floor);
        Sweep(sandboxed, battleSandboxed);
        FloorHere(&sandbox, battles, floorSandboxed);
        Sweep(plain, battle);
        FloorHere(nullptr, battles, floorHere);
        Sweep(firstSecond, battleFirstSecond);
    }

    std::printf("On core %d, %d rounds of %d, the best round of each:\n\n", cpu, rounds, battles);
    std::printf("%-52s %10s %14s %9s %14s\n", "", "wall us", "child CPU us", "x floor", "whole sweep us");
    const auto row = [&](const char* what, const Best& b) {
        std::printf("%-52s %10.1f %14.1f %9.2f", what, b.wall, b.cpu, b.wall / floor.wall);
        if (std::isfinite(b.whole)) std::printf(" %14.1f", b.whole);
        std::printf("\n");
    };
    row("floor (fork_floor: fork, _exit, reap)", floor);
    row("empty child of the sweeping process", floorHere);
    row("  the same, entering the sandbox", floorSandboxed);
    row("sweep battle, no sandbox", battle);
    row("sweep battle, in the sandbox (as scrhost sweeps)", battleSandboxed);
    row("  the same, ended at its first second (fixed cost)", battleFirstSecond);
    std::printf("\nsweep battles per second on this core, as scrhost sweeps: %.0f\n", 1e6 / battleSandboxed.wall);

    if (memory > 0) {
        Sweep(Battles(plugin, 100, sandbox, Mode::Sandboxed), ignored);
        const long after100 = MaxRssKb();
        Sweep(Battles(plugin, memory, sandbox, Mode::Sandboxed), ignored);
        const long afterMany = MaxRssKb();
        std::printf("\npeak memory of the sweeping process: %ld KB after 100 battles, %ld KB after %d more (%+ld KB)\n",
                    after100, afterMany, memory, afterMany - after100);
    }
    return 0;
}
