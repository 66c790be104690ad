// scr_fuzz: libFuzzer's harness for any plug-in of the pack.
//
//   scr_fuzz --plugin=build/fuzz/scr/Dorran1.scr [libFuzzer options] [corpus dirs]
//   scr_fuzz --plugin=build/fuzz/scr/Dorran1.scr --seeds=DIR   (writes seed inputs, then exits)
//
// The plug-in may also be named by the environment variable
// SCR_FUZZ_PLUGIN. One input is one battle: the game loads a fresh plug-in
// for every battle, so each input starts from a fresh load of the plug-in
// and is read as a sequence of host calls (FuzzHost). At exit the harness
// prints the inputs run, the calls made into the plug-in and the rate.
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzHost.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPluginEnv = "SCR_FUZZ_PLUGIN";

std::string pluginPath;
void* library = nullptr;
Clock::time_point started;

std::string PluginName() {
    std::string name = pluginPath.substr(pluginPath.find_last_of('/') + 1);
    if (const auto dot = name.rfind(".scr"); dot != std::string::npos && dot + 4 == name.size()) name.erase(dot);
    return name;
}

// Where the plug-in is mapped: its lowest address and the length of its
// segments, as the loader maps them in one piece.
struct Mapping {
    std::uintptr_t base = 0;
    std::size_t length = 0;
};

Mapping MappingOf(void* handle) {
    Mapping m;
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return m;
    struct Query {
        const char* name;
        Mapping* mapping;
    } query{map->l_name, &m};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* q = static_cast<Query*>(data);
            if (info->dlpi_name == nullptr || std::strcmp(info->dlpi_name, q->name) != 0) return 0;
            const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            std::uintptr_t low = UINTPTR_MAX, high = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD) continue;
                low = std::min<std::uintptr_t>(low, (info->dlpi_addr + ph.p_vaddr) & ~(page - 1));
                high = std::max<std::uintptr_t>(high, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
            }
            if (high > low) *q->mapping = {low, ((high + page - 1) & ~(page - 1)) - low};
            return 1;
        },
        &query);
    return m;
}

Mapping loadedAt;  // where the plug-in's counters were last registered with libFuzzer

// Makes the place the plug-in was unloaded from the one the loader picks
// for its next load. The loader maps a library in one piece wherever the
// kernel puts a mapping of that length: in the highest free gap that fits.
// Until that gap is the old place, every higher gap that fits is filled
// with an inaccessible placeholder, taken away once the plug-in is loaded.
void ReserveAbove(const Mapping& wanted, std::vector<Mapping>& placeholders) {
    for (int tries = 0; tries < 4096; ++tries) {
        void* probe = ::mmap(nullptr, wanted.length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (probe == MAP_FAILED) return;
        const auto at = reinterpret_cast<std::uintptr_t>(probe);
        if (at <= wanted.base) {
            ::munmap(probe, wanted.length);
            return;
        }
        placeholders.push_back({at, wanted.length});
    }
}

// libFuzzer keeps clearing and reading the counters of every place the
// plug-in was loaded at: where the old place is no longer mapped, zero
// pages stand in.
void KeepCountersMapped(const Mapping& old) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (std::uintptr_t at = old.base; at < old.base + old.length; at += page) {
        void* got = ::mmap(reinterpret_cast<void*>(at), page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (got != MAP_FAILED && got != reinterpret_cast<void*>(at)) ::munmap(got, page);  // a kernel without the flag
    }
}

// Unloads the previous input's plug-in and loads it afresh. The unload
// waits until the next input: libFuzzer reads the plug-in's coverage
// counters after an input has run, so the library must still be mapped
// then. Loaded again at the same address, libFuzzer keeps counting in the
// same module (ReserveAbove sees to it). Loaded elsewhere, the plug-in
// registers its counters there as a module of their own, and the old
// place must stay mapped (KeepCountersMapped): libFuzzer clears and reads
// it around every input.
host::Script* FreshScript() {
    std::vector<Mapping> placeholders;
    if (library != nullptr) {
        ::dlclose(library);
        library = nullptr;
        // A plug-in that stays mapped would carry one battle's state into
        // the next input.
        if (void* still = ::dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            ::dlclose(still);
            fuzz::Violation(pluginPath + " stays loaded after dlclose: inputs would not start fresh");
        }
        ReserveAbove(loadedAt, placeholders);
    }
    library = ::dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    for (const Mapping& m : placeholders) ::munmap(reinterpret_cast<void*>(m.base), m.length);
    if (library == nullptr) {
        std::fprintf(stderr, "scr_fuzz: cannot load %s: %s\n", pluginPath.c_str(), ::dlerror());
        std::exit(2);
    }
    const Mapping now = MappingOf(library);
    if (loadedAt.length != 0 && now.base != loadedAt.base) KeepCountersMapped(loadedAt);
    loadedAt = now;
    void* entry = ::dlsym(library, SCRIPT_ENTRY_NAME);
    if (entry == nullptr) {
        std::fprintf(stderr, "scr_fuzz: %s exports no %s\n", pluginPath.c_str(), SCRIPT_ENTRY_NAME);
        std::exit(2);
    }
    host::Script* script = reinterpret_cast<host::Script*>(reinterpret_cast<ScriptEntryFn>(entry)());
    if (script == nullptr) fuzz::Violation("ScriptEntry answered null");
    return script;
}

void PrintTotals() {
    const fuzz::Totals& t = fuzz::RunTotals();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::fprintf(stderr,
                 "scr_fuzz: %s: %llu inputs, %llu calls in %.1f s: %.0f inputs/s, %.0f calls/s\n",
                 PluginName().c_str(), static_cast<unsigned long long>(t.inputs),
                 static_cast<unsigned long long>(t.calls), seconds, seconds > 0 ? t.inputs / seconds : 0.0,
                 seconds > 0 ? t.calls / seconds : 0.0);
}

// ---- Seed inputs ---------------------------------------------------------------------
// Planned battles, each written as the input that replays it: the host
// plays them through FuzzHost with a SeedWriter.

using fuzz::EventTeam;
using fuzz::EventUnit;
using fuzz::FuzzHost;
using fuzz::Op;
using fuzz::Plan;

constexpr int kPlannedPlayerTeam = 0;  // FuzzHost's planned setup
constexpr int kStoryTimer = 13;        // the timer the missions' stories run on

Plan Timer() {
    return {.op = Op::OnEvent, .code = EV_TIMER, .unit = EventUnit::Number, .index = kStoryTimer, .team = EventTeam::NoUnit};
}

void SetUp(FuzzHost& host) {
    host.Call({.op = Op::GetSettings});
    host.Call({.op = Op::Initialize});
    host.Call({.op = Op::ReadMap});
    while (host.Unbound() > 0) host.Call({.op = Op::OnUnitCreated});
}

// Setup, the story's timer, a menu choice, then every opponent unit
// destroyed, and the host's reading after the battle.
void Battle(FuzzHost& host) {
    host.Start();
    SetUp(host);
    for (int i = 0; i < 3; ++i) host.Call(Timer());
    host.Call({.op = Op::OnEvent, .code = EV_MENU, .unit = EventUnit::Known, .index = 0, .value1 = 3});
    const std::vector<fuzz::Unit> units = host.Units();
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i].team != kPlannedPlayerTeam)
            host.Call({.op = Op::OnEvent, .code = EV_DESTROYED, .unit = EventUnit::Known, .index = static_cast<int>(i)});
    host.Call({.op = Op::AfterBattle});
}

// Setup, a timer, then a team leaves.
void Disengage(FuzzHost& host) {
    host.Start();
    SetUp(host);
    host.Call(Timer());
    host.Call({.op = Op::OnEvent, .code = EV_TEAM_LEFT, .unit = EventUnit::Number, .index = 6, .team = EventTeam::NoUnit});
    host.Call({.op = Op::AfterBattle});
}

// A host that installs no callback: an event before setup, setup twice.
void Bare(FuzzHost& host) {
    host.Start(0);
    host.Call(Timer());
    host.Call({.op = Op::Initialize});
    host.Call({.op = Op::OnUnitCreated});
    host.Call({.op = Op::Initialize});
    host.Call({.op = Op::AfterBattle});
}

void WriteSeeds(const std::string& dir) {
    struct Scenario {
        const char* name;
        void (*play)(FuzzHost&);
    };
    static constexpr Scenario kScenarios[] = {{"battle", Battle}, {"disengage", Disengage}, {"bare", Bare}};
    for (const Scenario& scenario : kScenarios) {
        fuzz::SeedWriter writer;
        {
            FuzzHost host(FreshScript(), writer);
            scenario.play(host);
        }
        const std::vector<std::uint8_t> bytes = writer.Bytes();
        const std::string path = dir + "/" + PluginName() + "-" + scenario.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "scr_fuzz: cannot write %s\n", path.c_str());
            std::exit(2);
        }
        std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    }
}

// Takes the harness's own options out of the command line, so that
// libFuzzer sees only its own.
std::string TakeOption(int* argc, char*** argv, const char* name) {
    std::string value;
    const std::size_t n = std::strlen(name);
    int kept = 0;
    for (int i = 0; i < *argc; ++i) {
        char* arg = (*argv)[i];
        if (std::strncmp(arg, name, n) == 0 && arg[n] == '=') {
            value = arg + n + 1;
            continue;
        }
        (*argv)[kept++] = arg;
    }
    (*argv)[kept] = nullptr;
    *argc = kept;
    return value;
}

}  // namespace

// Every static object with a destructor registers it with __cxa_atexit, a
// plug-in's at each load. AddressSanitizer's interceptor of __cxa_atexit
// registers one more exit handler for the whole program with each call (to
// stop its initialization-order checking at exit), which no unload ever
// removes: with one load per input they pile up by the million, and every
// dlclose walks them all. The interceptor is a weak symbol; this definition
// replaces it and hands the registration straight to the C library.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* dso) {
    using Register = int (*)(void (*)(void*), void*, void*);
    static const auto next = reinterpret_cast<Register>(::dlsym(RTLD_NEXT, "__cxa_atexit"));
    return next(function, argument, dso);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    pluginPath = TakeOption(argc, argv, "--plugin");
    const std::string seeds = TakeOption(argc, argv, "--seeds");
    if (pluginPath.empty()) {
        if (const char* env = std::getenv(kPluginEnv)) pluginPath = env;
    }
    if (pluginPath.empty()) {
        std::fprintf(stderr, "scr_fuzz: name the plug-in with --plugin=PATH or %s\n", kPluginEnv);
        std::exit(2);
    }
    // libFuzzer's fork and jobs modes start copies of this program with the
    // remaining options: they find the plug-in in the environment.
    ::setenv(kPluginEnv, pluginPath.c_str(), 1);
    if (!seeds.empty()) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    started = Clock::now();
    std::atexit(PrintTotals);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::Script* script = FreshScript();
    ++fuzz::RunTotals().inputs;
    fuzz::FuzzInput input(data, size);
    FuzzHost host(script, input);
    host.Run();
    return 0;
}
