// sweep: the distribution of outcomes over many seeded battles.
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <iostream>

#include "Commands.h"
#include "Isolation.h"

namespace scrhost {

namespace {

void DrawProgress(long done, long total) {
    constexpr int kWidth = 40;
    const auto filled = static_cast<int>(done * kWidth / std::max(total, 1L));
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/" << total
              << (done == total ? "\n" : "") << std::flush;
}

// The signal that interrupted the sweep, or 0. Only set by the handler.
volatile std::sig_atomic_t interruptedBy = 0;

void Interrupt(int sig) { interruptedBy = sig; }

// While it lives, SIGINT and SIGTERM stop the sweep instead of ending the
// process, so that the table of the battles finished can still be shown.
class InterruptsStopTheSweep {
public:
    InterruptsStopTheSweep() {
        struct sigaction action {};
        action.sa_handler = Interrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: a waiting sweep wakes up
        for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~InterruptsStopTheSweep() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM};
    struct sigaction previous_[std::size(kSignals)] {};
};

}  // namespace

int SweepCommand(SweepRequest request) {
    host::SweepOptions& o = request.sweep;
    const InterruptsStopTheSweep stopper;
    o.interrupted = [] { return interruptedBy != 0; };
    o.enterChild = EnterSandbox;
    if (request.progress && ::isatty(STDERR_FILENO) != 0) {
        long shown = -1;
        o.progress = [&shown](long done, long total) {
            // Redraw only when the bar or the count changes noticeably.
            const long step = std::max(1L, total / 200);
            if (done == total || done / step != shown) {
                shown = done / step;
                DrawProgress(done, total);
            }
        };
    }
    host::SweepSummary summary;
    try {
        summary = host::Sweep(o);
    } catch (const host::LoadCrash& e) {
        std::cerr << "scrhost: " << e.what() << "\n";
        return EXIT_CRASH;
    } catch (const host::LoadError& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(o.path + ": " + e.what());
    }

    if (summary.interrupted && request.progress && ::isatty(STDERR_FILENO) != 0) std::cerr << "\n";
    if (summary.interrupted && !request.report.json) {
        std::cout << "PARTIAL: interrupted by " << host::SignalName(interruptedBy) << " after " << summary.finished
                  << " of " << summary.total << " battles; the counts are of the battles finished\n";
    }
    const int code = Report(summary, request.report);
    if (summary.interrupted) return OutputEnd(128 + interruptedBy);
    return code;
}

}  // namespace scrhost
