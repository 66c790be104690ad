// Many battles of one plug-in, each from a fresh plug-in state, in
// parallel child processes; only aggregates are kept (SweepSummary.h).
//
// The plug-in is loaded once in the calling process, in as many private
// copies as a child plays battles (at most 16), and never entered there.
// Each child enters the sandbox (enterChild), then plays its batch of
// battles one after another, battle i on copy i, which it inherited
// pristine: its entry point, then PlayBattle; it writes one fixed-size
// record per battle to a pipe and _exit()s. A battle that crashes, hangs
// or is ended by the sandbox ends its child: it is counted as a crash,
// and the battles the child had not reached are played by others.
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
    int jobs = 0;                            // children in flight; 0 = one per core this process may use
    PlayOptions play;                        // the rest of every battle's options (seed and difficulty are set)
    // Called in the calling process after each battle: (done, total).
    std::function<void(long done, long total)> progress;
    int timeoutSeconds = 0;                  // one battle's time limit; 0: none
    // Polled between battles: once true, no battle starts, those in flight
    // are stopped and the summary comes back marked as interrupted.
    std::function<bool()> interrupted;
    // Called in every child that runs plug-in code (the load check's and
    // each batch's) after the plug-in is loaded and before the first call
    // into it, with the pipe to this process: scrhost puts the child in
    // its sandbox there. An exception ends the child.
    std::function<void(int fd)> enterChild;
};

// Throws LoadError when the plug-in cannot be loaded, or crashes, hangs or
// is ended by enterChild's sandbox while loading (checked in a child first,
// so this is reported, not fatal), std::invalid_argument for battles < 1,
// seeds past 2^32 - 1 or a difficulty list that is empty. The plug-in is
// loaded from private copies kept until the sweep ends, so a sanitizer in a
// child can read its symbols.
SweepSummary Sweep(const SweepOptions& options);

}  // namespace host
