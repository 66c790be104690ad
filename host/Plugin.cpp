/*
 * Loads a plug-in shared library from a private temporary copy of its file rather than from the
 * file itself. PluginFile makes the copy and registers it with tempfiles; Plugin opens that copy
 * with dlopen, looks up the entry symbol, calls it and checks the interface version of the object
 * it returns. Every failure surfaces as LoadError naming the user's path, never the copy's. A
 * library that opened but failed a later check is closed before the error leaves Open.
 */
#include "Plugin.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "TempFiles.h"

namespace host {

namespace {

// TMPDIR counts only when it is set and non-empty; otherwise /tmp is used.
std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    if (dir != nullptr && *dir != '\0') return dir;
    return "/tmp";
}

// Copies path to a new private temporary file and returns its name.
std::string CopyToTemp(const std::string& path) {
    struct stat info {};
    // stat comes first so that a directory or a special file gets its own message instead of a
    // vague read failure.
    if (::stat(path.c_str(), &info) != 0) {
        throw LoadError("cannot open plug-in '" + path + "': " + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) throw LoadError("cannot open plug-in '" + path + "': it is a directory");
    if (!S_ISREG(info.st_mode)) throw LoadError("cannot open plug-in '" + path + "': it is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw LoadError("cannot open plug-in '" + path + "': " + std::strerror(errno));
    }
    std::ostringstream whole;
    whole << in.rdbuf();  // in one piece: a character at a time costs much under sanitizers
    if (in.bad()) throw LoadError("cannot read plug-in '" + path + "'");
    const std::string bytes = whole.str();

    // mkstemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated
    // buffer. It creates the file exclusively, readable and writable only by its owner.
    std::string name = TempDirectory() + "/standin-host-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        throw LoadError("cannot create a temporary copy of '" + path + "': " + std::strerror(errno));
    }
    name = buffer.data();
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop continues until all are written and
    // retries on EINTR. Any other error removes the partial copy before throwing.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(name.c_str());
            throw LoadError("cannot write a temporary copy of '" + path + "': " + reason);
        }
        written += static_cast<std::size_t>(n);
    }
    // close can report a write failure that was delayed, so its result is checked too.
    if (::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(name.c_str());
        throw LoadError("cannot write a temporary copy of '" + path + "': " + reason);
    }
    return name;
}

}  // namespace

// The copy is made in the member initializer. If registering it fails, it is unlinked here,
// because no destructor runs for a constructor that throws.
PluginFile::PluginFile(const std::string& path) : path_(path), copy_(CopyToTemp(path)) {
    try {
        tempfiles::Add(copy_);
    } catch (...) {
        ::unlink(copy_.c_str());
        throw;
    }
}

PluginFile::~PluginFile() { tempfiles::Remove(copy_); }

Plugin::Plugin(const std::string& path) : path_(path) {
    // The PluginFile lives only for this constructor, so the copy is opened while it still exists.
    const PluginFile file(path);
    Open(file.copy());
}

// Opens the copy owned by the caller's PluginFile, which must exist during this call; path_ keeps
// the user's path for messages.
Plugin::Plugin(const PluginFile& file) : path_(file.path()) { Open(file.copy()); }

void Plugin::Open(const std::string& copy) {
    const std::string& path = path_;
    // RTLD_NOW resolves every symbol at load, so unresolved ones fail here. RTLD_LOCAL keeps the
    // symbols of two loaded copies apart.
    library_ = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* openError = library_ == nullptr ? ::dlerror() : nullptr;
    if (library_ == nullptr) {
        // The loader names the private copy; the user knows the file.
        std::string reason = openError != nullptr ? openError : "unknown error";
        // Only the copy's name followed by ": " is cut from the loader message, so the message
        // reads as if the user's file had failed.
        if (const auto at = reason.find(copy + ": "); at != std::string::npos) reason.erase(at, copy.size() + 2);
        throw LoadError("cannot load plug-in '" + path + "': " + reason);
    }
    try {
        ::dlerror();
        void* entry = ::dlsym(library_, SCRIPT_ENTRY_NAME);
        if (entry == nullptr) {
            throw LoadError("plug-in '" + path + "' does not export " + SCRIPT_ENTRY_NAME);
        }
        // The entry point has the contract's own type; the object it
        // answers is read through the host's view of the interface.
        script_ = reinterpret_cast<Script*>(reinterpret_cast<ScriptEntryFn>(entry)());
        if (script_ == nullptr) {
            throw LoadError("plug-in '" + path + "': " + SCRIPT_ENTRY_NAME + " returned null");
        }
        const int version = slot::GetVersion(script_);
        if (version != SCRIPT_INTERFACE_VERSION) {
            throw LoadError("plug-in '" + path + "' has interface version " + std::to_string(version) +
                            ", expected " + std::to_string(SCRIPT_INTERFACE_VERSION));
        }
    } catch (...) {
        ::dlclose(library_);
        library_ = nullptr;
        throw;
    }
}

Plugin::~Plugin() {
    if (library_ != nullptr) ::dlclose(library_);
}

}  // namespace host
