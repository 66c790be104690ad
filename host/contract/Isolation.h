// Running plug-in code in a forked child process, so that a plug-in that
// crashes takes only the child with it.
//
// The child inherits the parent's memory as it was at the fork, so a
// plug-in loaded (and never initialized) in the parent is pristine in
// every child: one load serves any number of children.
//
// A child's time limit is kept by the parent: when it runs out the parent
// ends the child with SIGKILL, which no code in the child can block,
// ignore or cancel (a limit kept inside the child, such as an alarm, is
// the plug-in's to switch off).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace host {

// How a child ended.
struct ChildStatus {
    bool completed = false;  // the body returned and the child exited by itself
    int exitCode = 0;        // the body's result when completed
    int signal = 0;          // the signal that killed the child, or 0
    int rawExit = -1;        // exit status of a child that ended otherwise (a sanitizer's report, say)
    int timeout = 0;         // the time limit the child had, in seconds (0: none)
    bool timedOut = false;   // the parent ended it (SIGKILL) when its time limit ran out
    // The system call the child's sandbox ended it for ("openat"; see
    // ReportForbiddenCall), or "" when it was not.
    std::string forbiddenCall;
    std::string payload;     // what the body wrote through its writer

    // The child ran out of time.
    bool Hung() const { return timedOut; }
    // Its sandbox ended it: it tried a system call its filter forbids.
    bool Forbidden() const { return !forbiddenCall.empty(); }
    // "", "killed by signal 11 (SIGSEGV)", "ended abnormally with exit
    // status 1", "did not finish within 60 s", or "the plug-in tried a
    // forbidden system call: openat".
    std::string Describe() const;
};

// The report of a child's sandbox (see host/sandbox/Sandbox.h): a child
// that tries a system call its filter forbids writes the call's name to
// its parent through this, then dies of SIGSYS. Safe in a signal handler;
// the name is cut at 64 bytes.
void ReportForbiddenCall(int fd, const char* name);

// For the parent of a child that died: when SIGSYS ended it, the call it
// was ended for, taken off the end of what it wrote (payload), into
// status.forbiddenCall ("unknown" when the child could not report it).
void TakeForbiddenCall(ChildStatus& status, int wstatus);

// How a child process starts: it dies with its parent (and does not start
// when the parent is already gone), and takes the default action for
// SIGINT, SIGTERM, SIGHUP and SIGCHLD (the parent's handlers are the
// parent's).
void StartChild(int parent);

// Writes to the parent; usable only inside the child's body.
class ChildWriter {
public:
    explicit ChildWriter(int fd) : fd_(fd) {}
    int fd() const { return fd_; }
    void Write(const void* data, std::size_t size);
    void Write(const std::string& s) { Write(s.data(), s.size()); }

private:
    int fd_;
};

// A started child and the read end of the pipe it writes to.
struct SpawnedChild {
    int pid;
    int fd;
};

// Forks a child (see StartChild) that runs body with the pipe's write end
// and _exit()s with its result, or 2 when body throws (no destructors, no
// flushing of stdio buffers: every path of the child ends in _exit). The
// caller reads the pipe and reaps the child. Throws std::system_error when
// the child cannot be started.
SpawnedChild SpawnChild(const std::function<int(int fd)>& body);

// While it lives, the end of any child of this process makes fd()
// readable, so that a parent can wait in poll() for a child to end, for
// its pipe and for a time limit at once. It installs a SIGCHLD handler
// (restoring the previous one when it dies); one may live at a time.
// Children started by StartChild do not inherit it.
class ChildEvents {
public:
    ChildEvents();  // throws std::system_error, or std::logic_error when one lives already
    ~ChildEvents();
    ChildEvents(const ChildEvents&) = delete;
    ChildEvents& operator=(const ChildEvents&) = delete;

    int fd() const;
    // Empties fd() after a wake-up; a child that ends later fills it again.
    void Drain();
};

// The time limit of one child, kept by its parent.
class ChildDeadline {
public:
    using Clock = std::chrono::steady_clock;
    // From now; 0 seconds: no limit.
    explicit ChildDeadline(int seconds);
    // Milliseconds poll() may wait before the limit runs out (0 when it
    // has), or -1 when there is none or the child was ended already.
    int PollTimeout() const;
    // Ends the child with SIGKILL once its limit has run out (once); true
    // when it has been ended so.
    bool Enforce(int pid);
    bool Expired() const { return killed_; }

private:
    bool limited_;
    Clock::time_point end_;
    bool killed_ = false;
};

// Forks; the child runs body (its result is the exit code; an exception
// is reported on stderr and gives exit code 2), flushes stdout and
// stderr, and _exit()s without running destructors. The parent collects
// the payload, ends the child with SIGKILL when it runs longer than
// timeoutSeconds (0: no limit), and reaps it. Throws std::system_error
// when the child cannot be started.
ChildStatus RunIsolated(const std::function<int(ChildWriter& out)>& body, int timeoutSeconds = 0);

// Writes all bytes to a file descriptor, retrying after interrupts;
// false on an error.
bool WriteAll(int fd, const void* data, std::size_t size);

// Name of a signal ("SIGSEGV"), or "signal N".
std::string SignalName(int signal);

}  // namespace host
