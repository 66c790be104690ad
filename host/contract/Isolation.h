// Running plug-in code in a forked child process, so that a plug-in that
// crashes takes only the child with it.
//
// The child inherits the parent's memory as it was at the fork, so a
// plug-in loaded (and never initialized) in the parent is pristine in
// every child: one load serves any number of children.
#pragma once

#include <csignal>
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
    std::string payload;     // what the body wrote through its writer

    // The child ran out of time (its time limit's SIGALRM ended it).
    bool Hung() const { return signal == SIGALRM && timeout > 0; }
    // "", "killed by signal 11 (SIGSEGV)", "ended abnormally with exit
    // status 1", or "did not finish within 60 s".
    std::string Describe() const;
};

// How a child process starts: it dies with its parent (and does not start
// when the parent is already gone), takes the default action for SIGINT,
// SIGTERM and SIGHUP (the parent's handlers are the parent's), and, with a
// time limit, is ended by SIGALRM after that many seconds.
void StartChild(int parent, int timeoutSeconds);

// Writes to the parent; usable only inside the child's body.
class ChildWriter {
public:
    explicit ChildWriter(int fd) : fd_(fd) {}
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
SpawnedChild SpawnChild(const std::function<int(int fd)>& body, int timeoutSeconds = 0);

// Forks; the child runs body (its result is the exit code; an exception
// is reported on stderr and gives exit code 2), flushes stdout and
// stderr, and _exit()s without running destructors. The parent collects
// the payload and reaps the child. Throws std::system_error when the
// child cannot be started.
ChildStatus RunIsolated(const std::function<int(ChildWriter& out)>& body, int timeoutSeconds = 0);

// Writes all bytes to a file descriptor, retrying after interrupts;
// false on an error.
bool WriteAll(int fd, const void* data, std::size_t size);

// Name of a signal ("SIGSEGV"), or "signal N".
std::string SignalName(int signal);

}  // namespace host
