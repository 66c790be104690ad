// reload_soak: loads one plug-in afresh for each of many short battles, as
// the game does for hours on end, and checks that loading, playing and
// unloading leaves nothing behind in the process.
//
//   reload_soak PLUGIN.scr [--cycles N] [--warmup W] [--emulated]
//
// Each cycle loads a fresh host::Plugin, plays a short battle through
// host::Battle (settings, setup with one to three setup units, a few
// timers, the offered menu entries, kills until the battle ends, a kill
// after the end, end texts, prestige, outcome level, briefing, Finish) and
// destroys the Plugin, which unloads the library. After W warm-up cycles
// (default 50, or a tenth of N when N is not above W: the C++ runtime, the
// loader and the allocator settle) the process is measured, and again
// after the last cycle:
//   - heap in use (mallinfo2) may grow by no more than kHeapSlackBytes in
//     all: the freed blocks the allocator keeps at hand for the thread
//     (its tcache) count as in use and vary by a few hundred bytes, while
//     one block left behind per load (32 bytes at least) passes the slack
//     within 130 cycles;
//   - resident memory (/proc/self/statm) by no more than kSlackPages plus
//     one page per kCyclesPerPage measured cycles: allocator noise, while
//     memory kept outside the heap (a plug-in's pages, its own mappings)
//     shows above that;
//   - open file descriptors (/proc/self/fd) and mappings (/proc/self/maps)
//     may not grow at all;
//   - the private temporary copies the Plugin makes go to a directory of
//     this run's own (TMPDIR), which must hold no file at either
//     measurement nor at the end.
// Under valgrind or a sanitizer (another allocator than the C library's)
// heap, resident memory and mappings are printed but not checked: the
// tool's own leak report is the check there. With --emulated (the program
// runs under a user-mode emulator) resident memory is not checked.
// The figures are printed; the exit status is 1 when a check fails, 2 for
// a usage error or a battle that did not run as expected.
#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "StandInHost.h"

namespace {

// Tolerances, in the units the checks measure.
constexpr long kSlackPages = 16;        // resident pages the allocator may take on top, in all
constexpr long kCyclesPerPage = 8;      // and one page per this many measured cycles
constexpr long kHeapSlackBytes = 4096;  // heap in use may grow by this much, in all
constexpr int kMmapThresholdBytes = 128 * 1024;  // the C library's default, held fixed

constexpr int kPlayerTeam = 0;          // the player's team in every battle
constexpr int kEventsPerEnding = 300;   // kills tried for an ending before the player's team leaves

struct Usage {
    long residentPages = 0;
    long heapBytes = 0;
    long descriptors = 0;
    long mappings = 0;
    long tempFiles = 0;
};

// Entries of a directory other than . and ..; -1 when it cannot be read.
long CountEntries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return -1;
    long n = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") ++n;
    }
    ::closedir(d);
    return n;
}

long ResidentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

long Mappings() {
    std::ifstream maps("/proc/self/maps");
    long n = 0;
    for (std::string line; std::getline(maps, line);) ++n;
    return n;
}

Usage Measure(const std::string& tempDir) {
    Usage u;
    u.residentPages = ResidentPages();
    u.heapBytes = static_cast<long>(::mallinfo2().uordblks);
    // The directory stream itself holds one descriptor while it is read:
    // the same at every measurement.
    u.descriptors = CountEntries("/proc/self/fd");
    u.mappings = Mappings();
    u.tempFiles = CountEntries(tempDir);
    return u;
}

// What one battle did, to make sure the soak exercises the plug-in.
struct BattleFigures {
    std::size_t units = 0;
    std::size_t requests = 0;
    bool ended = false;
};

// Sends one event and places the units it created; true once the battle
// has ended.
template <class Send>
bool Step(host::Battle& b, Send send) {
    const int result = send();
    b.PlaceUnits();
    return result != 0;
}

// Placed units of one side (the player's team or the others) not yet killed.
std::vector<HostHandle> Alive(const host::Battle& b, bool playerSide, const std::set<HostHandle>& killed) {
    std::vector<HostHandle> out;
    for (const host::UnitRecord& u : b.Units())
        if (u.placed && u.handle != 0 && (u.currentTeam == kPlayerTeam) == playerSide && !killed.contains(u.handle))
            out.push_back(u.handle);
    return out;
}

// One short battle on a freshly loaded plug-in. The cycle number varies
// the difficulty, the random draws, the setup units and the ending: the
// opponent destroyed, the player destroyed, or the player leaving.
BattleFigures PlayShortBattle(host::Plugin& plugin, int cycle) {
    host::Battle b(plugin);
    b.SeedRandom(static_cast<std::uint32_t>(cycle) + 1);
    b.SetDifficulty(cycle % 3);
    b.setup().playerTeam = kPlayerTeam;
    static const char* const kClasses[] = {"F-CA", "F-DD", "F-FF"};
    for (int i = 0; i <= cycle % 3; ++i) b.AddSetupUnit(kClasses[i]);

    host::Settings settings{};
    b.GetSettings(settings);
    b.Setup();

    bool ended = false;
    for (int t = 0; t < 3 && !ended; ++t) ended = Step(b, [&] { return b.Timer(); });
    // Every menu entry the plug-in offered, chosen once.
    for (const host::Request& r : b.Requests(REQ_MENU_ITEM)) {
        if (ended) break;
        if (r.first >= 0 && r.unit != 0) ended = Step(b, [&] { return b.Menu(r.unit, r.first); });
    }

    const int ending = cycle % 3;
    std::set<HostHandle> killed;
    for (int i = 0; i < kEventsPerEnding && !ended && ending != 2; ++i) {
        const std::vector<HostHandle> alive = Alive(b, ending == 1, killed);
        if (alive.empty()) break;
        killed.insert(alive.front());
        ended = Step(b, [&] { return b.Destroy(alive.front()); });
    }
    if (!ended) ended = Step(b, [&] { return b.TeamLeft(kPlayerTeam); });
    // Kills still reach the plug-in after the end.
    if (const std::vector<HostHandle> alive = Alive(b, false, killed); !alive.empty()) b.Destroy(alive.front());

    (void)b.EndTexts();
    (void)b.Prestige();
    (void)b.OutcomeLevel();
    (void)b.Briefing();
    b.Finish();
    (void)b.NextScript();
    return {b.Units().size(), b.Requests().size(), ended};
}

void RunCycles(const std::string& path, int from, int to) {
    for (int cycle = from; cycle < to; ++cycle) {
        host::Plugin plugin(path);
        const BattleFigures figures = PlayShortBattle(plugin, cycle);
        if (figures.units == 0 || figures.requests == 0 || !figures.ended)
            throw std::runtime_error("cycle " + std::to_string(cycle) + ": the battle did not run (" +
                                     std::to_string(figures.units) + " units, " +
                                     std::to_string(figures.requests) + " requests, " +
                                     (figures.ended ? "ended" : "never ended") + ")");
    }
}

// Prints one figure and checks its growth against the allowed growth,
// unless a reason not to check it is given; true when within.
bool Report(const char* what, long before, long after, long measuredCycles, long allowed, const char* unit,
            const char* unchecked = nullptr) {
    const long growth = after - before;
    const bool ok = unchecked != nullptr || growth <= allowed;
    std::printf("  %-18s %10ld -> %10ld %-5s growth %+ld (%+.3f per cycle), ", what, before, after, unit, growth,
                static_cast<double>(growth) / static_cast<double>(measuredCycles));
    if (unchecked != nullptr)
        std::printf("not checked: %s\n", unchecked);
    else
        std::printf("allowed %ld: %s\n", allowed, ok ? "ok" : "FAIL");
    return ok;
}

// A directory of this run's own for the Plugin's temporary copies.
std::string MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/reload-soak-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
    return buffer.data();
}

int PrintUsage(const char* program) {
    std::fprintf(stderr, "usage: %s PLUGIN.scr [--cycles N] [--warmup W] [--emulated]  (N > W >= 1)\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return PrintUsage(argv[0]);
    const std::string path = argv[1];
    int cycles = 1000;
    int warmup = 50;
    bool emulated = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--emulated") {
            emulated = true;
            continue;
        }
        if (i + 1 >= argc) return PrintUsage(argv[0]);
        if (arg == "--cycles")
            cycles = std::atoi(argv[++i]);
        else if (arg == "--warmup")
            warmup = std::atoi(argv[++i]);
        else
            return PrintUsage(argv[0]);
    }
    // Fewer cycles than the warm-up: warm up for a tenth of them, at least one.
    if (warmup >= cycles) warmup = std::max(1, cycles / 10);
    if (warmup < 1 || cycles <= warmup) return PrintUsage(argv[0]);

    // The C library's allocator raises its mmap threshold to the largest
    // block freed so far: after one large battle the host's big record
    // vectors come from the heap rather than from mappings of their own,
    // and whether the heap's top goes back to the system afterwards is
    // left to the order of later allocations, so the resident size would
    // ratchet up by chance. A fixed threshold keeps it a measure of what
    // the loads leave behind.
    ::mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);

    std::string tempDir;
    try {
        tempDir = MakeTempDir();
        ::setenv("TMPDIR", tempDir.c_str(), 1);

        RunCycles(path, 0, warmup);
        const Usage before = Measure(tempDir);
        RunCycles(path, warmup, cycles);
        const Usage after = Measure(tempDir);

        const long measured = cycles - warmup;
        const long pageKiB = ::sysconf(_SC_PAGESIZE) / 1024;
        std::printf("reload soak of %s: %d cycles, measured after %d warm-up cycles\n", path.c_str(), cycles, warmup);
        // Memory and mappings mean something only with the C library's
        // allocator: a sanitizer's or valgrind's allocator holds freed
        // blocks back and maps more of its own as it goes, on purpose, and
        // leaves the C library's heap empty; under those their own leak
        // report is the memory check. An emulator's own memory (its
        // translated code) is in the resident figure.
        const char* instrumented = before.heapBytes > 0 ? nullptr : "another allocator is in use";
        const char* residentUnchecked = instrumented != nullptr ? instrumented
                                        : emulated            ? "the emulator's own memory is in it"
                                                              : nullptr;
        bool ok = Report("resident memory", before.residentPages * pageKiB, after.residentPages * pageKiB, measured,
                         (kSlackPages + measured / kCyclesPerPage) * pageKiB, "KiB", residentUnchecked);
        ok = Report("heap in use", before.heapBytes, after.heapBytes, measured, kHeapSlackBytes, "B", instrumented) &&
             ok;
        ok = Report("file descriptors", before.descriptors, after.descriptors, measured, 0, "") && ok;
        ok = Report("mappings", before.mappings, after.mappings, measured, 0, "", instrumented) && ok;
        // Every copy is gone as soon as its library is loaded.
        const long left = CountEntries(tempDir);
        const bool clean = before.tempFiles == 0 && after.tempFiles == 0 && left == 0;
        std::printf("  %-18s %10ld -> %10ld       at the end %ld, allowed none: %s\n", "temporary copies",
                    before.tempFiles, after.tempFiles, left, clean ? "ok" : "FAIL");
        ok = clean && ok;
        ::rmdir(tempDir.c_str());
        std::printf("%s\n", ok ? "PASS" : "FAIL: the process grows with every load");
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reload_soak: %s\n", e.what());
        if (!tempDir.empty()) ::rmdir(tempDir.c_str());
        return 2;
    }
}
