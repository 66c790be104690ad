#include "Plugin.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Isolation.h"

namespace host {

namespace {

// The host's own ELF class and machine: a plug-in built for another
// cannot be loaded.
#if defined(__x86_64__)
constexpr unsigned char kOwnClass = ELFCLASS64;
constexpr int kOwnMachine = EM_X86_64;
#elif defined(__i386__)
constexpr unsigned char kOwnClass = ELFCLASS32;
constexpr int kOwnMachine = EM_386;
#else
constexpr unsigned char kOwnClass = ELFCLASSNONE;
constexpr int kOwnMachine = EM_NONE;
#endif

std::string MachineName(int machine) {
    switch (machine) {
        case EM_386: return "32-bit x86";
        case EM_X86_64: return "64-bit x86";
        case EM_ARM: return "ARM";
        case EM_AARCH64: return "64-bit ARM";
        default: return "machine " + std::to_string(machine);
    }
}

// What the loader would stumble over before it runs anything of the file:
// not an ELF shared library, another architecture, or a file cut short
// (the loader maps its segments and can crash on a short one). Returns ""
// when the file looks loadable.
template <class Header, class Segment>
std::string CheckSegments(const std::string& bytes) {
    Header header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.e_type != ET_DYN) return "it is no shared library";
    if (header.e_machine != kOwnMachine) {
        return "it is built for " + MachineName(header.e_machine) + ", this scrhost for " + MachineName(kOwnMachine);
    }
    const unsigned long long size = bytes.size();
    const unsigned long long table = header.e_phoff + static_cast<unsigned long long>(header.e_phnum) * sizeof(Segment);
    if (header.e_phentsize != sizeof(Segment) || table > size) return "it is cut short (no complete segment table)";
    for (int i = 0; i < header.e_phnum; ++i) {
        Segment segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + static_cast<std::size_t>(i) * sizeof(Segment), sizeof segment);
        if (segment.p_type == PT_LOAD && static_cast<unsigned long long>(segment.p_offset) + segment.p_filesz > size) {
            return "it is cut short (" + std::to_string(size) + " bytes, its segments need " +
                   std::to_string(static_cast<unsigned long long>(segment.p_offset) + segment.p_filesz) + ")";
        }
    }
    return "";
}

std::string CheckElf(const std::string& bytes) {
    if (bytes.empty()) return "it is empty";
    if (bytes.size() < EI_NIDENT || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) return "it is no ELF file";
    const auto elfClass = static_cast<unsigned char>(bytes[EI_CLASS]);
    if (elfClass != kOwnClass) {
        return std::string("it is built for ") + (elfClass == ELFCLASS32 ? "32-bit" : "64-bit") + " programs, this scrhost is " +
               (kOwnClass == ELFCLASS32 ? "32-bit" : "64-bit");
    }
    if (elfClass == ELFCLASS64) {
        if (bytes.size() < sizeof(Elf64_Ehdr)) return "it is cut short (no complete ELF header)";
        return CheckSegments<Elf64_Ehdr, Elf64_Phdr>(bytes);
    }
    if (bytes.size() < sizeof(Elf32_Ehdr)) return "it is cut short (no complete ELF header)";
    return CheckSegments<Elf32_Ehdr, Elf32_Phdr>(bytes);
}

// The bytes of the user's file, checked as far as can be without loading.
std::string ReadPluginFile(const std::string& path) {
    struct stat info {};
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
    std::string bytes = whole.str();
    if (const std::string fault = CheckElf(bytes); !fault.empty()) {
        throw LoadError("cannot load plug-in '" + path + "': " + fault);
    }
    return bytes;
}

// A file in memory with the bytes, sealed against any change: the copy
// has no name on any disk, so no way out of scrhost (a signal, SIGKILL)
// can leave it behind; it is gone with the last descriptor.
int CopyToMemory(const std::string& path, const std::string& bytes) {
    const int fd = ::memfd_create("standin-host-plugin", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) throw LoadError("cannot make a private copy of '" + path + "': " + std::strerror(errno));
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) &&
                         ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
    if (!written) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        throw LoadError("cannot make a private copy of '" + path + "': " + reason);
    }
    return fd;
}

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// A named private copy of the bytes in TMPDIR while the object lives.
class NamedCopy {
public:
    NamedCopy(const std::string& path, const std::string& bytes) {
        std::string pattern = TempDirectory() + "/standin-host-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) throw LoadError("cannot make a private copy of '" + path + "': " + std::strerror(errno));
        name_ = pattern;
        const bool written = WriteAll(fd, bytes.data(), bytes.size());
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(name_.c_str());
            throw LoadError("cannot make a private copy of '" + path + "': " + std::strerror(written ? errno : error));
        }
    }
    ~NamedCopy() { ::unlink(name_.c_str()); }
    NamedCopy(const NamedCopy&) = delete;
    NamedCopy& operator=(const NamedCopy&) = delete;

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace

PluginFile::PluginFile(const std::string& path, int copies) : path_(path) {
    const std::string bytes = ReadPluginFile(path);
    try {
        for (int i = 0; i < std::max(copies, 1); ++i) fds_.push_back(CopyToMemory(path, bytes));
    } catch (...) {
        for (const int fd : fds_) ::close(fd);
        throw;
    }
}

PluginFile::~PluginFile() {
    for (const int fd : fds_) ::close(fd);
}

std::string PluginFile::LoadName(int copy) const {
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fds_.at(static_cast<std::size_t>(copy)));
}

PluginLibrary::PluginLibrary(const PluginFile& file, int copy) : PluginLibrary(file.LoadName(copy), file.path()) {}

std::vector<std::unique_ptr<PluginLibrary>> LoadCopies(const PluginFile& file) {
    std::vector<std::unique_ptr<PluginLibrary>> copies;
    for (int copy = 0; copy < file.Copies(); ++copy) copies.push_back(std::make_unique<PluginLibrary>(file, copy));
    return copies;
}

PluginLibrary::PluginLibrary(const std::string& loadName, const std::string& path) : path_(path) {
    library_ = ::dlopen(loadName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        // The loader names the private copy; the user knows the file.
        const char* openError = ::dlerror();
        std::string reason = openError != nullptr ? openError : "unknown error";
        if (const auto at = reason.find(loadName + ": "); at != std::string::npos) reason.erase(at, loadName.size() + 2);
        throw LoadError("cannot load plug-in '" + path + "': " + reason);
    }
    ::dlerror();
    // The entry point has the contract's own type.
    entry_ = reinterpret_cast<ScriptEntryFn>(::dlsym(library_, SCRIPT_ENTRY_NAME));
    if (entry_ == nullptr) {
        ::dlclose(library_);
        throw LoadError("plug-in '" + path + "' does not export " + SCRIPT_ENTRY_NAME);
    }
}

PluginLibrary::~PluginLibrary() { ::dlclose(library_); }

Plugin::Plugin(const std::string& path) {
    const NamedCopy copy(path, ReadPluginFile(path));
    owned_.reset(new PluginLibrary(copy.name(), path));
    library_ = owned_.get();
    Enter();
}

Plugin::Plugin(const PluginFile& file) : owned_(std::make_unique<PluginLibrary>(file)), library_(owned_.get()) { Enter(); }

Plugin::Plugin(std::unique_ptr<PluginLibrary> library) : owned_(std::move(library)), library_(owned_.get()) { Enter(); }

Plugin::Plugin(const PluginLibrary& library) : library_(&library) { Enter(); }

Plugin::~Plugin() = default;

void Plugin::Enter() {
    const std::string& path = library_->path();
    // The object the entry point answers is read through the host's view
    // of the interface.
    script_ = reinterpret_cast<Script*>(library_->entry()());
    if (script_ == nullptr) {
        throw LoadError("plug-in '" + path + "': " + SCRIPT_ENTRY_NAME + " returned null");
    }
    const int version = slot::GetVersion(script_);
    if (version != SCRIPT_INTERFACE_VERSION) {
        throw LoadError("plug-in '" + path + "' has interface version " + std::to_string(version) + ", expected " +
                        std::to_string(SCRIPT_INTERFACE_VERSION));
    }
}

}  // namespace host
