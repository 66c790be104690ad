// The sandbox of a child process that runs plug-in code: a system-call
// filter (seccomp, built with libseccomp) that allows what a battle needs
// and ends the child at any other call, naming it to the parent.
//
// A plug-in uses the standard library alone, talks only through the
// contract's callbacks and records, and reads no files and no
// environment, so a child that runs one needs memory, its clocks and its
// three ways out (standard output and error, and the pipe to its parent),
// and no file, socket, process or signal of anyone else's. The filter is
// installed after the plug-in is loaded (the loader opens and maps files)
// and before the first call into it; once in, no process can take it off.
//
// A forbidden call never runs: the kernel stops it and raises SIGSYS in
// the child, whose handler (on a stack of its own) writes the call's name
// to the parent (ReportForbiddenCall) and ends the child with SIGSYS. A
// plug-in that blocked SIGSYS first still dies of it, unnamed.
//
// In a build with a sanitizer the filter also allows what the sanitizer's
// runtime needs, and once the runtime reports an error a forbidden call
// fails instead, so that the runtime ends the child its own way
// (Sandbox.cpp says which calls, and why).
#pragma once

#include <linux/filter.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// The kernel refused the filter, or libseccomp could not build it.
class SandboxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Sandbox {
public:
    // In the parent, once, what every child shares: the names of this
    // architecture's system calls, for the reports, and the filter's rules
    // that are the same in every child. Throws SandboxError.
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // "" when this system installs the filter; else why it cannot (a
    // kernel without seccomp, or an emulator that does not pass filters
    // on): tried out in a child process that loads nothing.
    std::string Unavailable() const;

    // In a child, after the plug-in is loaded and before the first call
    // into it: the SIGSYS handler that reports to reportFd, then the
    // filter, which allows writes to standard output, standard error and
    // reportFd only (the child's own rules are added to its copy of the
    // filter). Throws SandboxError when the kernel refuses it.
    void Enter(int reportFd) const;

private:
    void PrepareToEnter(int reportFd) const;  // the SIGSYS handler, its stack, what a sanitizer needs

    std::vector<std::string> names_;  // by system call number
    // The whole filter compiled to the kernel's BPF program, with
    // stand-ins for a child's report descriptor and process id at these
    // instructions; empty when this libseccomp's program did not show them.
    std::vector<sock_filter> program_;
    std::vector<std::size_t> reportFdAt_, pidAt_;
    void* filter_;                    // libseccomp's filter of the shared rules (scmp_filter_ctx), for when program_ is empty
};

}  // namespace host
