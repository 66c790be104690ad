// Sweep throughput against its floor. The floor is what any sweep must
// pay per battle: creating and reaping one fresh process that does
// nothing. A sweep battle is one such process that also plays a whole
// simulated battle. The goal: a sweep battle costs no more than three
// times the floor, and the sweeping process's memory does not grow with
// the number of battles. The ...Sandboxed sweeps put each battle's child in
// scrhost's sandbox, as scrhost does: the difference to the same sweep
// without is the sandbox's cost per battle.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "Sandbox.h"
#include "Sweep.h"

namespace {

const std::string kPlugin = std::string(SCR_DIR) + "/Dorran1.scr";

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// CPU time (user and system) of the children reaped so far, in
// microseconds: steadier than the wall clock on a machine shared with
// other work.
double ChildrenCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

// Reports the children's CPU time per item since `before`.
void CountChildrenCpu(benchmark::State& state, double before, double items) {
    state.counters["child_cpu_us"] = (ChildrenCpuUs() - before) / items;
}

// One fresh process per iteration, doing nothing.
void BM_ProcessFloor(benchmark::State& state) {
    const double cpu = ChildrenCpuUs();
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) _exit(0);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    state.SetItemsProcessed(state.iterations());
    CountChildrenCpu(state, cpu, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProcessFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same process entering the sandbox before it ends: what the sandbox
// adds to every child.
void BM_ProcessFloorSandboxed(benchmark::State& state) {
    const host::Sandbox sandbox;
    const double cpu = ChildrenCpuUs();
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            sandbox.Enter(STDERR_FILENO);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (status != 0) state.SkipWithError("the sandbox was refused");
    }
    state.SetItemsProcessed(state.iterations());
    CountChildrenCpu(state, cpu, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProcessFloorSandboxed)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Whole sweeps of Dorran1 at one difficulty, one child at a time (the
// same one-process-at-a-time terms as the floor); time per battle is
// the iteration time divided by the battles.
void SweepOneAtATime(benchmark::State& state, bool sandboxed) {
    const host::Sandbox sandbox;
    host::SweepOptions options;
    options.path = kPlugin;
    options.battles = static_cast<int>(state.range(0));
    options.difficulties = {1};
    options.jobs = 1;
    if (sandboxed) options.enterChild = [&](int fd) { sandbox.Enter(fd); };
    const long before = MaxRssKb();
    const double cpu = ChildrenCpuUs();
    for (auto _ : state) {
        const host::SweepSummary summary = host::Sweep(options);
        if (summary.Crashes() != 0) state.SkipWithError("a battle crashed");
    }
    CountChildrenCpu(state, cpu, static_cast<double>(state.iterations() * state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["battle_us"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rss_growth_kb"] = static_cast<double>(MaxRssKb() - before);
}

void BM_SweepDorran1(benchmark::State& state) { SweepOneAtATime(state, false); }
BENCHMARK(BM_SweepDorran1)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_SweepDorran1Sandboxed(benchmark::State& state) { SweepOneAtATime(state, true); }
BENCHMARK(BM_SweepDorran1Sandboxed)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// All cores.
void SweepAllCores(benchmark::State& state, bool sandboxed) {
    const host::Sandbox sandbox;
    host::SweepOptions options;
    options.path = kPlugin;
    options.battles = static_cast<int>(state.range(0));
    options.difficulties = {1};
    if (sandboxed) options.enterChild = [&](int fd) { sandbox.Enter(fd); };
    for (auto _ : state) benchmark::DoNotOptimize(host::Sweep(options));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SweepDorran1Parallel(benchmark::State& state) { SweepAllCores(state, false); }
BENCHMARK(BM_SweepDorran1Parallel)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_SweepDorran1ParallelSandboxed(benchmark::State& state) { SweepAllCores(state, true); }
BENCHMARK(BM_SweepDorran1ParallelSandboxed)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
