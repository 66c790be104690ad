#include "Plugin.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace host {

namespace {

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    if (dir != nullptr && *dir != '\0') return dir;
    return "/tmp";
}

// Copies path to a new private temporary file and returns its name.
std::string CopyToTemp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw LoadError("cannot open plug-in '" + path + "': " + std::strerror(errno));
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw LoadError("cannot read plug-in '" + path + "'");

    std::string name = TempDirectory() + "/standin-host-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        throw LoadError("cannot create a temporary copy of '" + path + "': " + std::strerror(errno));
    }
    name = buffer.data();
    std::size_t written = 0;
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
    if (::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(name.c_str());
        throw LoadError("cannot write a temporary copy of '" + path + "': " + reason);
    }
    return name;
}

}  // namespace

Plugin::Plugin(const std::string& path) : path_(path) {
    const std::string copy = CopyToTemp(path);
    library_ = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* openError = library_ == nullptr ? ::dlerror() : nullptr;
    ::unlink(copy.c_str());
    if (library_ == nullptr) {
        // The loader names the private copy; the user knows the file.
        std::string reason = openError != nullptr ? openError : "unknown error";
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
        throw;
    }
}

Plugin::~Plugin() {
    if (library_ != nullptr) ::dlclose(library_);
}

}  // namespace host
