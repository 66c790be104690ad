/*
 * Runs a body in a forked child and collects everything it writes to a pipe. Meanwhile the parent
 * waits in poll() on that pipe and on a SIGCHLD self-pipe, bounded by a deadline that SIGKILLs a
 * child running too long. After reaping, the end of the payload is checked for one of two records.
 * A five-byte trailer shows that the body returned with that exit code. A name-length-marker
 * record gives the system call a sandbox killed the child for. The SIGCHLD pipe and saved handler
 * are globals shared by ChildEvents, its signal handler and StartChild.
 */
#include "Isolation.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace host {

namespace {

// Ends a completed child's payload: marker bytes and the exit code.
constexpr char kTrailer[] = {'\x7f', 'E', 'N', 'D'};
// Four marker bytes plus one byte holding the exit code, five in all.
constexpr std::size_t kTrailerSize = sizeof(kTrailer) + 1;

// Ends the payload of a child its sandbox ended: the call's name, its
// length in one byte, and these marker bytes.
constexpr char kForbiddenMark[] = {'\x7f', 'S', 'Y', 'S'};
// Keeps the call name's length within the single length byte of its record.
constexpr std::size_t kMaxCallName = 64;

// Flushing before fork keeps buffered output from being copied into the child and written twice.
// The child calls this again before _exit, which flushes nothing itself.
void FlushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

// The pipe a living ChildEvents' SIGCHLD handler writes to: read end,
// write end; -1 when none lives.
int childEventFds[2] = {-1, -1};
// Saved by the ChildEvents constructor and put back by its destructor.
struct sigaction previousChildAction {};

// Self-pipe wake-up: only async-signal-safe calls are used, and errno is restored so the
// interrupted code sees its own value.
void OnChildEvent(int) {
    const int saved = errno;
    const char byte = 0;
    (void)!::write(childEventFds[1], &byte, 1);  // a full pipe is readable already
    errno = saved;
}

// Appends what the non-blocking fd holds now; false once the pipe is at
// its end (or broken).
bool ReadAvailable(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Returns true only for EAGAIN, meaning the pipe is open but empty for now. End of file (n
        // == 0) and any other error return false.
        return n < 0 && errno == EAGAIN;
    }
}

}  // namespace

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    // Loops because write may accept only part of the buffer; EINTR retries without advancing.
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The WriteAll result is dropped: a failed write to the parent is silently lost.
void ChildWriter::Write(const void* data, std::size_t size) { WriteAll(fd_, data, size); }

std::string SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        case SIGKILL: return "SIGKILL";
        case SIGTERM: return "SIGTERM";
        case SIGPIPE: return "SIGPIPE";
        case SIGTRAP: return "SIGTRAP";
        case SIGALRM: return "SIGALRM";
        case SIGINT: return "SIGINT";
        case SIGSYS: return "SIGSYS";
        default: return "signal " + std::to_string(signal);
    }
}

std::string ChildStatus::Describe() const {
    if (completed) return "";
    // The checks run from most to least specific: a timed-out child also has signal SIGKILL, so
    // timedOut must be tested before the generic signal case.
    if (Forbidden()) return "the plug-in tried a forbidden system call: " + forbiddenCall;
    if (timedOut) return "did not finish within " + std::to_string(timeout) + " s";
    if (signal != 0) return "killed by signal " + std::to_string(signal) + " (" + SignalName(signal) + ")";
    return "ended abnormally with exit status " + std::to_string(rawExit);
}

// Uses only a stack buffer and write(), with no allocation, so it can run from a signal handler.
// For "openat" it writes 6 name bytes, the byte 6, and the 4 marker bytes: 11 in all.
void ReportForbiddenCall(int fd, const char* name) {
    char record[kMaxCallName + 1 + sizeof(kForbiddenMark)];
    std::size_t length = 0;
    while (length < kMaxCallName && name[length] != '\0') {
        record[length] = name[length];
        ++length;
    }
    record[length] = static_cast<char>(length);
    std::memcpy(record + length + 1, kForbiddenMark, sizeof(kForbiddenMark));
    WriteAll(fd, record, length + 1 + sizeof(kForbiddenMark));
}

void TakeForbiddenCall(ChildStatus& status, int wstatus) {
    // Any death other than SIGSYS leaves forbiddenCall empty, so Forbidden() stays false.
    if (!WIFSIGNALED(wstatus) || WTERMSIG(wstatus) != SIGSYS) return;
    // The last report counts: one the plug-in forged and wrote itself
    // comes before the sandbox's own.
    std::string& p = status.payload;
    status.forbiddenCall = "unknown";
    if (p.size() < 1 + sizeof(kForbiddenMark) ||
        p.compare(p.size() - sizeof(kForbiddenMark), sizeof(kForbiddenMark), kForbiddenMark, sizeof(kForbiddenMark)) != 0) {
        return;
    }
    // Reads the record backwards from its marker. For a payload ending "openat", 6, marker: length
    // 6, record 11, call "openat", payload cut by 11.
    const std::size_t length = static_cast<unsigned char>(p[p.size() - sizeof(kForbiddenMark) - 1]);
    const std::size_t record = length + 1 + sizeof(kForbiddenMark);
    // A record of length 0, one over 64, or one longer than the payload is rejected, leaving
    // "unknown" and the payload as it was.
    if (length == 0 || length > kMaxCallName || p.size() < record) return;
    status.forbiddenCall = p.substr(p.size() - record, length);
    p.resize(p.size() - record);
}

void StartChild(int parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent pid was taken before the fork; if the child was reparented before prctl took
    // effect, it exits at once with 2.
    if (::getppid() != parent) ::_exit(2);  // the parent died before the line above
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) std::signal(sig, SIG_DFL);
    // fork does not apply O_CLOEXEC, so the parent's SIGCHLD pipe is closed here. Together with
    // SIGCHLD's default action above, this keeps the child's own children from writing wake-ups
    // into it.
    for (int& fd : childEventFds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

ChildEvents::ChildEvents() {
    // childEventFds[0] being open marks a living instance, which is what allows only one at a
    // time.
    if (childEventFds[0] >= 0) throw std::logic_error("ChildEvents: one lives already");
    if (::pipe2(childEventFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        childEventFds[0] = childEventFds[1] = -1;
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    struct sigaction action {};
    action.sa_handler = OnChildEvent;
    sigemptyset(&action.sa_mask);
    // SA_NOCLDSTOP keeps stopped or continued children from waking the parent; SA_RESTART keeps
    // other slow calls from failing with EINTR.
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &action, &previousChildAction);
}

ChildEvents::~ChildEvents() {
    ::sigaction(SIGCHLD, &previousChildAction, nullptr);
    for (int& fd : childEventFds) {
        ::close(fd);
        fd = -1;
    }
}

int ChildEvents::fd() const { return childEventFds[0]; }

void ChildEvents::Drain() {
    // A pipe's read takes what is there: one that does not fill the buffer
    // has emptied the pipe.
    char buffer[256];
    // The pipe is non-blocking, so once it is empty read returns -1 and the loop ends instead of
    // blocking.
    while (::read(childEventFds[0], buffer, sizeof buffer) == static_cast<ssize_t>(sizeof buffer)) {
    }
}

ChildDeadline::ChildDeadline(int seconds)
    : limited_(seconds > 0), end_(Clock::now() + std::chrono::seconds(seconds)) {}

int ChildDeadline::PollTimeout() const {
    if (!limited_ || killed_) return -1;
    // Rounding up keeps poll from waking just before the limit and spinning: 1.2 ms left gives 2.
    // The clamp keeps the value between 0 and 1000 s, and 0 after expiry makes poll return at once
    // so Enforce runs.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 1000 * 1000));
}

bool ChildDeadline::Enforce(int pid) {
    // killed_ makes the SIGKILL happen at most once.
    if (limited_ && !killed_ && Clock::now() >= end_) {
        ::kill(pid, SIGKILL);
        killed_ = true;
    }
    return killed_;
}

SpawnedChild SpawnChild(const std::function<int(int fd)>& body) {
    // Read before fork so the child can compare it with getppid() in StartChild.
    const int parent = static_cast<int>(::getpid());
    int fds[2];
    if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::system_error(e, std::generic_category(), "fork");
    }
    if (pid == 0) {
        ::close(fds[0]);
        StartChild(parent);
        // Stays 2 when body throws; only the low 8 bits of the result reach _exit.
        int code = 2;
        try {
            code = body(fds[1]);
        } catch (...) {
        }
        ::_exit(code & 0xff);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

ChildStatus RunIsolated(const std::function<int(ChildWriter& out)>& body, int timeoutSeconds) {
    FlushAll();
    ChildEvents events;  // before the fork: no end of the child goes unnoticed
    const SpawnedChild child = SpawnChild([&](int fd) {
        ChildWriter out(fd);
        int code = 2;
        try {
            code = body(out);
        } catch (const std::exception& e) {
            FlushAll();
            std::cerr << "scrhost: " << e.what() << "\n";
        } catch (...) {
            FlushAll();
            std::cerr << "scrhost: unknown error\n";
        }
        FlushAll();
        // Written last, after all flushing. The parent counts the child as completed only when
        // this trailer ends the payload and its code byte equals the real exit status. A child
        // that calls exit itself, or dies, leaves no matching trailer.
        char trailer[kTrailerSize];
        std::memcpy(trailer, kTrailer, sizeof(kTrailer));
        trailer[sizeof(kTrailer)] = static_cast<char>(code & 0xff);
        WriteAll(fd, trailer, sizeof(trailer));
        return code;
    });
    ChildStatus status;
    status.timeout = timeoutSeconds;
    // The limit starts after the fork, so fork time does not count against the child.
    ChildDeadline deadline(timeoutSeconds);
    ::fcntl(child.fd, F_SETFL, ::fcntl(child.fd, F_GETFL) | O_NONBLOCK);
    // Read the pipe until the child has ended, not until the pipe's end: a
    // process the child started may hold it open, and a child may close it
    // and go on running.
    bool pipeOpen = true;
    int wstatus = 0;
    for (;;) {
        if (pipeOpen) pipeOpen = ReadAvailable(child.fd, status.payload);
        const pid_t reaped = ::waitpid(child.pid, &wstatus, WNOHANG);
        // Ends on reaping this child or on any waitpid error but EINTR; a child still alive goes
        // on to the deadline check and poll.
        if (reaped == child.pid || (reaped < 0 && errno != EINTR)) break;
        deadline.Enforce(child.pid);
        pollfd waits[2] = {{events.fd(), POLLIN, 0}, {child.fd, POLLIN, 0}};
        ::poll(waits, pipeOpen ? 2 : 1, deadline.PollTimeout());
        // Clears SIGCHLD wake-ups so the next poll blocks until something new happens.
        events.Drain();
    }
    if (pipeOpen) ReadAvailable(child.fd, status.payload);  // what it wrote last
    ::close(child.fd);
    const std::string& p = status.payload;
    const bool trailer = p.size() >= kTrailerSize &&
                         p.compare(p.size() - kTrailerSize, sizeof(kTrailer), kTrailer, sizeof(kTrailer)) == 0;
    if (WIFSIGNALED(wstatus)) {
        status.signal = WTERMSIG(wstatus);
        // Counts as a timeout only when the deadline fired and the child died of SIGKILL, not when
        // it died of some other signal after the limit.
        status.timedOut = deadline.Expired() && status.signal == SIGKILL;
        TakeForbiddenCall(status, wstatus);
    } else if (WIFEXITED(wstatus)) {
        status.rawExit = WEXITSTATUS(wstatus);
        // For example, a body returning 3 writes trailer byte 3 and exits with 3, so completed is
        // set with exitCode 3.
        if (trailer && static_cast<unsigned char>(p.back()) == status.rawExit) {
            status.completed = true;
            status.exitCode = status.rawExit;
        }
    }
    // The trailer is removed whenever it is present, so the payload holds only what the body
    // wrote.
    if (trailer) status.payload.resize(p.size() - kTrailerSize);
    return status;
}

}  // namespace host
