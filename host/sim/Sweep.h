// Many battles of one plug-in, each from a fresh plug-in state, in
// parallel child processes; only aggregates are kept (SweepSummary.h).
//
// The plug-in's library is loaded once in the calling process, which never
// calls into it; every battle runs in a forked child that inherits it
// pristine, enters it (its entry point, then PlayBattle), writes one
// fixed-size record to a pipe and _exit()s. A child that dies without its
// record is counted as a crash.
//
// With enterServer, the battles' children are forked by battle servers
// instead: children of the calling process that enter the sandbox once
// and fork one battle after another from their own pristine copy, each
// battle inheriting the sandbox (Sweep.cpp says how). Where the system
// cannot have them, every battle is a child of the calling process, which
// enters the sandbox with enterChild.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Simulation.h"
#include "SweepSummary.h"

namespace host {

struct SweepOptions {
    std::string path;
    std::uint32_t firstSeed = 1;             // seeds firstSeed .. firstSeed + battles - 1
    int battles = 100;                       // per difficulty
    std::vector<int> difficulties{0, 1, 2};
    int jobs = 0;                            // battles in flight; 0 = one more than the cores this process may use
    PlayOptions play;                        // the rest of every battle's options (seed and difficulty are set)
    // Called in the calling process after each battle: (done, total).
    std::function<void(long done, long total)> progress;
    int timeoutSeconds = 0;                  // one battle's time limit; 0: none
    // Polled between battles: once true, no battle starts, those in flight
    // are stopped and the summary comes back marked as interrupted.
    std::function<bool()> interrupted;
    // Called in every child that runs plug-in code (the load check's and
    // each battle's) after the plug-in is loaded and before the first call
    // into it, with the pipe to this process: scrhost puts the child in
    // its sandbox there. An exception ends the child.
    std::function<void(int fd)> enterChild;
    // Called in a battle server after the plug-in is loaded and before it
    // forks its first battle, with the pipe to this process: puts the
    // server in the sandbox, and returns the sandbox's listener, through
    // which this process decides on what the filter leaves to it (see
    // Sandbox::EnterServer), or -1, with nothing installed, when the
    // system has no listeners. An exception ends the server.
    std::function<int(int fd)> enterServer;
};

// Throws LoadError when the plug-in cannot be loaded, or crashes, hangs or
// is ended by enterChild's sandbox while loading (checked in a child first,
// so this is reported, not fatal), std::invalid_argument for battles < 1,
// seeds past 2^32 - 1 or a difficulty list that is empty. The plug-in is
// loaded from a private copy kept until the sweep ends, so a sanitizer in a
// child can read its symbols.
SweepSummary Sweep(const SweepOptions& options);

}  // namespace host
