// How scrhost keeps a plug-in and its own output from taking it down:
// every run of plug-in code in a child process with a time limit the
// parent keeps and in a sandbox that allows only what a battle needs, the
// private copies of the plug-in made by the parent (in memory, so no way
// out of scrhost leaves them behind), and standard output written through
// write(2) so that a closed pipe or a full disk is noticed.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <utility>

#include "Commands.h"
#include "Isolation.h"
#include "Sandbox.h"

namespace scrhost {

namespace {

int battleTimeout = kDefaultBattleTimeout;

// The sandbox children enter; null with --no-sandbox. Never destroyed:
// children use it to the end.
const host::Sandbox* sandbox = nullptr;

// Standard output through write(2), keeping the reason of the first
// failed write. Buffered; flushed at a line end that std::endl sends, on
// flush and before a child is forked.
class OutputBuffer final : public std::streambuf {
public:
    int Error() const { return error_; }
    // A failure of the same output met elsewhere (in a child process).
    void Adopt(int error) {
        if (error_ == 0) error_ = error;
    }
    // True the first time only: the failure is reported once.
    bool FirstReport() { return !std::exchange(reported_, true); }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            if (used_ == sizeof buffer_ && !Drain()) return traits_type::eof();
            buffer_[used_++] = static_cast<char>(c);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            if (overflow(static_cast<unsigned char>(s[i])) == traits_type::eof()) return i;
        return n;
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        if (error_ != 0) {
            used_ = 0;  // after a failure nothing more is written
            return false;
        }
        const bool ok = host::WriteAll(STDOUT_FILENO, buffer_, used_);
        if (!ok) error_ = errno != 0 ? errno : EIO;
        used_ = 0;
        return ok;
    }

    char buffer_[8192];
    std::size_t used_ = 0;
    int error_ = 0;
    bool reported_ = false;
};

// Never destroyed: the standard streams are flushed at exit, after the
// destructors of this file's objects would have run.
OutputBuffer& Output() {
    static OutputBuffer* const buffer = new OutputBuffer;
    return *buffer;
}

// The marker a child writes to its parent once the plug-in loaded.
constexpr char kLoaded = 'L';

// What a child writes last when its standard output failed: these bytes
// and the error number. The parent takes the failure over and reports it
// once, as its own.
constexpr char kOutputFailed[] = {'\x7f', 'O', 'U', 'T'};
constexpr std::size_t kOutputFailedSize = sizeof(kOutputFailed) + sizeof(int);

// Takes a child's report of a failed output off the end of its payload.
void AdoptOutputFailure(std::string& payload) {
    if (payload.size() < kOutputFailedSize) return;
    const std::size_t at = payload.size() - kOutputFailedSize;
    if (payload.compare(at, sizeof(kOutputFailed), kOutputFailed, sizeof(kOutputFailed)) != 0) return;
    int error = 0;
    std::memcpy(&error, payload.data() + at + sizeof(kOutputFailed), sizeof error);
    Output().Adopt(error);
    payload.resize(at);
}

}  // namespace

int Fail(const std::string& message) {
    std::cerr << "scrhost: error: " << message << "\n";
    return EXIT_ERROR;
}

void SetUpProcess() {
    std::cout.rdbuf(&Output());
    // A closed pipe shows as a failed write (EPIPE), not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
}

void SetBattleTimeout(int seconds) { battleTimeout = seconds; }
int BattleTimeout() { return battleTimeout; }

int OutputEnd(int code) {
    std::cout.flush();
    const int error = Output().Error();
    if (error == 0) return code;
    if (error == EPIPE) return EXIT_OK;  // the reader has what it wanted
    if (Output().FirstReport()) std::cerr << "scrhost: error: cannot write the output: " << std::strerror(error) << "\n";
    return EXIT_ERROR;
}

bool OutputClosed() { return Output().Error() != 0; }

int SetUpSandbox(bool on) {
    if (!on) {
        std::cerr << "scrhost: warning: --no-sandbox: the plug-in's code runs without the sandbox, with all your rights "
                     "(its files, network and programs)\n";
        return EXIT_OK;
    }
    auto built = std::make_unique<host::Sandbox>();
    if (const std::string why = built->Unavailable(); !why.empty()) {
        return Fail("plug-in code runs only in a sandbox, and this system cannot give one: " + why +
                    " (a kernel built without seccomp cannot, nor can scrhost under an emulator such as qemu-user); "
                    "--no-sandbox runs the plug-in without it, with all your rights");
    }
    sandbox = built.release();
    return EXIT_OK;
}

void EnterSandbox(int fd) {
    if (sandbox != nullptr) sandbox->Enter(fd);
}

Source::Source(const host::PluginFile& file, host::ChildWriter& out)
    : file_(file), out_(out), libraries_(host::LoadCopies(file)) {
    EnterSandbox(out.fd());
}

std::unique_ptr<host::Plugin> Source::Load() {
    if (next_ >= libraries_.size()) throw std::logic_error("the plug-in is loaded more often than its copies allow");
    auto plugin = std::make_unique<host::Plugin>(std::move(libraries_[next_++]));
    if (!reported_) {
        out_.Write(&kLoaded, 1);
        reported_ = true;
    }
    return plugin;
}

const std::string& Source::File() const { return file_.path(); }

GuardedRun RunGuarded(const std::string& file, int loads,
                      const std::function<int(Source& source, host::ChildWriter& out)>& body) {
    GuardedRun run;
    std::unique_ptr<host::PluginFile> copy;
    try {
        copy = std::make_unique<host::PluginFile>(file, loads);
    } catch (const host::LoadError& e) {
        run.code = Fail(e.what());
        return run;
    }
    std::cout.flush();
    run.status = host::RunIsolated(
        [&](host::ChildWriter& out) {
            int code = EXIT_ERROR;
            try {
                Source source(*copy, out);
                code = body(source, out);
            } catch (const OutputStopped&) {
                code = EXIT_OK;
            } catch (const host::LoadError& e) {
                code = Fail(e.what());
            } catch (const std::exception& e) {
                code = Fail(file + ": " + e.what());
            }
            std::cout.flush();
            if (const int error = Output().Error(); error != 0) {
                char report[kOutputFailedSize];
                std::memcpy(report, kOutputFailed, sizeof(kOutputFailed));
                std::memcpy(report + sizeof(kOutputFailed), &error, sizeof error);
                out.Write(report, sizeof report);
            }
            return code;
        },
        battleTimeout);
    if (run.status.completed) AdoptOutputFailure(run.status.payload);
    run.loaded = !run.status.payload.empty() && run.status.payload.front() == kLoaded;
    if (run.loaded) run.status.payload.erase(0, 1);
    run.code = run.status.completed ? run.status.exitCode : EXIT_CRASH;
    return run;
}

std::string GuardedRun::Failure(const std::string& what) const {
    if (status.completed) return "";
    const std::string when = loaded ? what : "while loading";
    if (status.Forbidden()) return status.Describe() + " (" + when + ")";
    if (status.Hung()) return "the plug-in hung " + when + ": " + status.Describe() + " (--battle-timeout)";
    return "the plug-in crashed " + when + " (" + status.Describe() + ")";
}

GuardedRun Guarded(const std::string& file, int loads, const std::string& what,
                   const std::function<int(Source& source, host::ChildWriter& out)>& body) {
    GuardedRun run = RunGuarded(file, loads, body);
    if (run.code == EXIT_CRASH && !run.status.completed) std::cerr << "scrhost: " << file << ": " << run.Failure(what) << "\n";
    return run;
}

}  // namespace scrhost
