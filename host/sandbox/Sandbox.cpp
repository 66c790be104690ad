#include "Sandbox.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Isolation.h"

// The sanitizers' runtimes (AddressSanitizer, UndefinedBehaviorSanitizer),
// where a build has them: weak, so null in any other build.
extern "C" void __sanitizer_sandbox_on_notify(void* arguments) __attribute__((weak));

// Called by those runtimes when they begin to report an error (in the
// plug-in or in scrhost), before they print it: from then on a call the
// filter forbids fails (EPERM) instead of ending the child, so that the
// report is printed, with what the runtime can do without files and
// programs (no symbolizer), and the runtime ends the child as it does
// (exit code 1). In any other build they are never called.
namespace {
volatile std::sig_atomic_t sanitizerReporting = 0;
}  // namespace
extern "C" void __asan_on_error() { sanitizerReporting = 1; }
extern "C" void __ubsan_on_report() { sanitizerReporting = 1; }

namespace host {

namespace {

// System call numbers go up to a few hundred on every architecture the
// host builds for; a name is looked up for each below this.
constexpr int kNamedCalls = 1024;

// What a rule asks of a call's arguments beyond its number.
enum class Allow {
    Always,
    ToOutputs,       // the first argument is standard output, standard error or the report pipe
    NotExecutable,   // the third argument (the protection) has no PROT_EXEC
    ToItself,        // the first argument is the child's own process id, the third a signal other than SIGSYS
    NotSigsys,       // the first argument is a signal other than SIGSYS, by its number
};

struct Rule {
    const char* call;
    Allow allow;
};

// Everything a battle needs, and why. A call this architecture does not
// have (mmap2 on 64-bit x86, say) is left out.
constexpr Rule kRules[] = {
    // Memory, for the allocator: the heap (brk), larger blocks mapped and
    // unmapped, resized (mremap: realloc of a mapped block), their pages
    // given back (madvise) or re-protected. Never executable: a battle
    // makes no new code, and no page of the child's code can be made
    // writable and then run again.
    {"brk", Allow::Always},
    {"mmap", Allow::NotExecutable},
    {"mmap2", Allow::NotExecutable},  // 32-bit x86's mmap
    {"munmap", Allow::Always},
    {"mremap", Allow::Always},
    {"mprotect", Allow::NotExecutable},
    {"madvise", Allow::Always},
    // Output: the transcript and the tools' reports on standard output,
    // errors on standard error, results and reports to the parent through
    // the pipe. writev: the C library writes its own fatal errors (a
    // corrupted heap) so, before it aborts.
    {"write", Allow::ToOutputs},
    {"writev", Allow::ToOutputs},
    // Clocks (the C library reads them without a system call where it can).
    {"clock_gettime", Allow::Always},
    {"clock_gettime64", Allow::Always},  // 32-bit x86's, with 64-bit times
    {"gettimeofday", Allow::Always},
    {"time", Allow::Always},
    // Locks of the C and C++ runtimes.
    {"futex", Allow::Always},
    {"futex_time64", Allow::Always},
    // The end of the child.
    {"exit", Allow::Always},
    {"exit_group", Allow::Always},
    // Signals within the child, as <csignal> and the C library give them:
    // std::raise and abort() block signals, ask for the process's and the
    // thread's ids and send the signal (rt_sigprocmask, getpid, gettid,
    // tgkill to the child itself alone); std::signal sets a handler of the
    // plug-in's own; both for any signal but SIGSYS, which names and ends a
    // forbidden call; and a handler returns (rt_sigreturn; sigreturn on
    // 32-bit x86). alarm: a timer of the child's own (the parent keeps the
    // battle's time limit, so a plug-in's alarms change nothing but its own
    // end).
    {"rt_sigprocmask", Allow::Always},
    {"getpid", Allow::Always},
    {"gettid", Allow::Always},
    {"tgkill", Allow::ToItself},
    {"rt_sigaction", Allow::NotSigsys},
    {"rt_sigreturn", Allow::Always},
    {"sigreturn", Allow::Always},
    {"alarm", Allow::Always},
};

// What a sanitizer's runtime (AddressSanitizer, UndefinedBehaviorSanitizer)
// needs besides, in the builds that have one (the asan preset's): it takes
// the child's alternate signal stack down when the child ends, and
// UndefinedBehaviorSanitizer's check of an object's dynamic type tests
// whether memory can be read by writing it into a pipe of its own (made,
// written to whatever descriptors it gets, closed). Opening files and
// sockets, processes and signals stay forbidden there too.
constexpr Rule kSanitizerRules[] = {
    {"sigaltstack", Allow::Always},
    {"pipe", Allow::Always},
    {"pipe2", Allow::Always},
    {"write", Allow::Always},
    {"close", Allow::Always},
};

// The highest signal number of Linux (SIGRTMAX of the kernel).
constexpr int kLastSignal = 64;

// si_code of a SIGSYS the kernel raises for a filter (the kernel's own
// headers name it; the C library's do not).
constexpr int kBySeccomp = 1;

// What the SIGSYS handler reads: set by Enter in the child.
const std::vector<std::string>* callNames = nullptr;
int reportTo = -1;
std::uint32_t nativeArch = 0;
bool sanitized = false;  // a sanitizer's runtime runs in the child

// The handler's stack, in case the plug-in's own is used up or broken.
alignas(16) char signalStack[64 * 1024];

// "syscall N", for a number without a name; safe in a signal handler.
void Unnamed(char (&out)[32], int number) {
    const char prefix[] = "syscall ";
    std::memcpy(out, prefix, sizeof prefix - 1);
    char digits[12];
    int n = 0;
    unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::size_t at = sizeof prefix - 1;
    if (number < 0) out[at++] = '-';
    while (n > 0) out[at++] = digits[--n];
    out[at] = '\0';
}

// Makes the trapped call return -error, as if the kernel had refused it;
// false where this architecture's registers are not known here.
bool Refuse(void* context, int error) {
    auto* registers = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    registers->gregs[REG_RAX] = -error;
    return true;
#elif defined(__i386__)
    registers->gregs[REG_EAX] = -error;
    return true;
#else
    (void)registers;
    (void)error;
    return false;
#endif
}

void OnForbiddenCall(int, siginfo_t* info, void* context) {
    // A sanitizer's report needs calls the filter forbids; made while it
    // reports, they fail, and the sanitizer ends the child its own way.
    if (sanitized && sanitizerReporting != 0 && Refuse(context, EPERM)) return;
    char unnamed[32];
    const char* name = unnamed;
    const int number = info->si_syscall;
    if (info->si_code != kBySeccomp) {
        name = "unknown";  // SIGSYS sent by another process: no call to name
    } else if (info->si_arch == nativeArch && number >= 0 && callNames != nullptr &&
               static_cast<std::size_t>(number) < callNames->size() &&
               !(*callNames)[static_cast<std::size_t>(number)].empty()) {
        name = (*callNames)[static_cast<std::size_t>(number)].c_str();
    } else {
        Unnamed(unnamed, number);  // or a call of another architecture's, by its number there
    }
    ReportForbiddenCall(reportTo, name);
    // SIGSYS is blocked while its handler runs: a forbidden call now makes
    // the kernel put it back at its default action and end the child with
    // it.
    ::syscall(SYS_kill, ::getpid(), SIGSYS);
    ::_exit(128 + SIGSYS);
}

void Check(int result, const char* what) {
    if (result < 0) throw SandboxError(std::string(what) + ": " + std::strerror(-result));
}

// What differs from child to child in the filter.
struct ChildValues {
    int reportFd;
    pid_t pid;
};

// A comparison of argument `arg` (from 0): op with a, or (masked) with
// mask a and value b. Compared as the 64-bit value the kernel is given.
scmp_arg_cmp Argument(unsigned arg, scmp_compare op, scmp_datum_t a, scmp_datum_t b = 0) { return {arg, op, a, b}; }

// Adds a rule: with child null, a rule that is the same in every child
// (the parent builds those once); with a child's values, one of its own.
void AddRule(scmp_filter_ctx ctx, const Rule& rule, const ChildValues* child) {
    const bool perChild = rule.allow == Allow::ToOutputs || rule.allow == Allow::ToItself;
    if (perChild != (child != nullptr)) return;
    const int call = seccomp_syscall_resolve_name(rule.call);
    if (call < 0) return;  // not a call of this architecture
    const std::string what = std::string("cannot build the system-call filter (") + rule.call + ")";
    const auto allowIf = [&](std::initializer_list<scmp_arg_cmp> conditions) {
        Check(seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, call, static_cast<unsigned>(conditions.size()),
                                     conditions.size() == 0 ? nullptr : conditions.begin()),
              what.c_str());
    };
    switch (rule.allow) {
        case Allow::Always:
            allowIf({});
            break;
        case Allow::ToOutputs:
            for (const int fd : {STDOUT_FILENO, STDERR_FILENO, child->reportFd}) {
                allowIf({Argument(0, SCMP_CMP_EQ, static_cast<scmp_datum_t>(fd))});
            }
            break;
        case Allow::NotExecutable:
            allowIf({Argument(2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)});
            break;
        case Allow::ToItself:
            allowIf({Argument(0, SCMP_CMP_EQ, static_cast<scmp_datum_t>(child->pid)), Argument(2, SCMP_CMP_NE, SIGSYS)});
            break;
        case Allow::NotSigsys:
            // The signals below SIGSYS (31), 32 to 63 and 64, rather than
            // "not SIGSYS": the kernel reads the number as an int, so a
            // value that differs from SIGSYS only above its low 32 bits
            // would be SIGSYS to it, and these comparisons of the whole
            // value let no such value through.
            static_assert(SIGSYS == 31 && kLastSignal == 64);
            allowIf({Argument(0, SCMP_CMP_LT, SIGSYS)});
            allowIf({Argument(0, SCMP_CMP_MASKED_EQ, ~scmp_datum_t{31}, 32)});
            allowIf({Argument(0, SCMP_CMP_EQ, kLastSignal)});
            break;
    }
}

// The rules of a filter: those of every build, and in a build with a
// sanitizer those its runtime needs besides.
template <class Add>
void ForEachRule(Add add) {
    for (const Rule& rule : kRules) add(rule);
    if (sanitized) {
        for (const Rule& rule : kSanitizerRules) add(rule);
    }
}

}  // namespace

namespace {

// Stand-ins for a child's own values in the filter built once: no system
// call number, flag or signal of the rules is either, and no descriptor or
// process id is as high.
constexpr std::uint32_t kReportFdMark = 0x5a5a0001;
constexpr std::uint32_t kPidMark = 0x5a5a0002;

// A filter with the rules every child shares.
scmp_filter_ctx NewFilter() {
    // Any call without a rule, and any call of another architecture's
    // (32-bit calls from a 64-bit process, say), raises SIGSYS.
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_TRAP);
    if (filter == nullptr) throw SandboxError("cannot build the system-call filter");
    try {
        Check(seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_TRAP), "cannot build the system-call filter");
        // The kernel's own reason when it refuses the filter.
        Check(seccomp_attr_set(filter, SCMP_FLTATR_API_SYSRAWRC, 1), "cannot build the system-call filter");
        ForEachRule([&](const Rule& rule) { AddRule(filter, rule, nullptr); });
    } catch (...) {
        seccomp_release(filter);
        throw;
    }
    return filter;
}

// The whole filter as the kernel's BPF program, with the stand-ins for a
// child's values, and where they stand in it; empty when either is not
// found (a child then builds its filter with libseccomp).
std::vector<sock_filter> CompiledFilter(std::vector<std::size_t>& fdAt, std::vector<std::size_t>& pidAt) {
    scmp_filter_ctx filter = NewFilter();
    std::vector<sock_filter> program;
    int ends[2] = {-1, -1};
    try {
        const ChildValues marks{static_cast<int>(kReportFdMark), static_cast<pid_t>(kPidMark)};
        ForEachRule([&](const Rule& rule) { AddRule(filter, rule, &marks); });
        // libseccomp writes the program to a descriptor: a pipe, read back
        // whole once written (a filter is far smaller than a pipe holds).
        if (::pipe(ends) != 0) throw SandboxError(std::string("cannot build the system-call filter: ") + std::strerror(errno));
        Check(seccomp_export_bpf(filter, ends[1]), "cannot build the system-call filter");
        ::close(ends[1]);
        ends[1] = -1;
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw SandboxError(std::string("cannot build the system-call filter: ") + std::strerror(errno));
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        if (bytes.size() % sizeof(sock_filter) == 0) {
            program.resize(bytes.size() / sizeof(sock_filter));
            std::memcpy(program.data(), bytes.data(), bytes.size());
        }
    } catch (...) {
        for (const int fd : ends) {
            if (fd >= 0) ::close(fd);
        }
        seccomp_release(filter);
        throw;
    }
    ::close(ends[0]);
    seccomp_release(filter);
    // Only comparisons of an argument with a constant hold the values.
    for (std::size_t i = 0; i < program.size(); ++i) {
        if (BPF_CLASS(program[i].code) != BPF_JMP || BPF_SRC(program[i].code) != BPF_K) continue;
        if (program[i].k == kReportFdMark) fdAt.push_back(i);
        if (program[i].k == kPidMark) pidAt.push_back(i);
    }
    if (fdAt.empty() || pidAt.empty()) program.clear();
    return program;
}

}  // namespace

Sandbox::Sandbox() {
    // libseccomp asks the kernel what it supports once and keeps the
    // answers: asked here, every child inherits them instead of asking
    // again.
    seccomp_api_get();
    names_.resize(kNamedCalls);
    for (int number = 0; number < kNamedCalls; ++number) {
        char* name = seccomp_syscall_resolve_num_arch(SCMP_ARCH_NATIVE, number);
        if (name != nullptr) names_[static_cast<std::size_t>(number)] = name;
        std::free(name);
    }
    sanitized = __sanitizer_sandbox_on_notify != nullptr;
    // The filter is compiled here once; a child puts its own values into
    // its copy and hands it to the kernel. Compiling it in every child cost
    // more than creating the child.
    program_ = CompiledFilter(reportFdAt_, pidAt_);
    filter_ = NewFilter();
}

Sandbox::~Sandbox() { seccomp_release(filter_); }

std::string Sandbox::Unavailable() const {
    const ChildStatus probe = RunIsolated([&](ChildWriter& out) {
        try {
            Enter(out.fd());
        } catch (const SandboxError& e) {
            out.Write(e.what());
            return 1;
        }
        return 0;
    });
    if (probe.completed) return probe.exitCode == 0 ? "" : probe.payload;
    if (probe.Forbidden()) return "scrhost's own code made a system call the sandbox forbids: " + probe.forbiddenCall;
    return "a process in the sandbox " + probe.Describe();
}

void Sandbox::PrepareToEnter(int reportFd) const {
    callNames = &names_;
    reportTo = reportFd;
    nativeArch = seccomp_arch_native();
    // A sanitizer's runtime keeps what its reports read from files (the
    // process's mappings) while it still can.
    if (sanitized) __sanitizer_sandbox_on_notify(nullptr);

    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own{};
        own.ss_sp = signalStack;
        own.ss_size = sizeof signalStack;
        ::sigaltstack(&own, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = OnForbiddenCall;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    if (::sigaction(SIGSYS, &action, nullptr) != 0) {
        throw SandboxError(std::string("cannot handle SIGSYS: ") + std::strerror(errno));
    }
}

namespace {

// Hands the compiled program, with the child's values put in, to the
// kernel; 0, or -1 with errno.
long Load(std::vector<sock_filter> program) {
    const sock_fprog load{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &load);
}

}  // namespace

void Sandbox::Enter(int reportFd) const {
    PrepareToEnter(reportFd);
    const pid_t pid = ::getpid();
    if (!program_.empty()) {
        // The compiled filter with the child's values, as libseccomp would
        // load it: no new privileges first, which a filter requires.
        std::vector<sock_filter> program = program_;
        for (const std::size_t i : reportFdAt_) program[i].k = static_cast<std::uint32_t>(reportFd);
        for (const std::size_t i : pidAt_) program[i].k = static_cast<std::uint32_t>(pid);
        if (Load(std::move(program)) != 0) {
            throw SandboxError(std::string("the kernel refused the system-call filter (seccomp): ") + std::strerror(errno));
        }
        return;
    }
    // Else the child's own rules go into its copy of the filter the parent
    // built.
    const ChildValues child{reportFd, pid};
    ForEachRule([&](const Rule& rule) { AddRule(filter_, rule, &child); });
    Check(seccomp_load(filter_), "the kernel refused the system-call filter (seccomp)");
}

}  // namespace host
