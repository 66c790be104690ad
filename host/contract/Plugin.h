// Loading a mission plug-in: a private copy of the file, opened and
// checked through its entry point and interface version. scrhost's copies
// are PluginFiles, in memory; a Plugin of a path alone (in-process loads
// of the tests) has a short-lived named copy.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptSlots.h"

namespace host {

// A plug-in that cannot be loaded or is not a valid mission plug-in.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A plug-in that crashed or hung while it was loading (in a child process).
class LoadCrash : public LoadError {
public:
    using LoadError::LoadError;
};

// Private copies of a plug-in file, in memory (memfd_create), sealed
// against change. They have no name on disk, so however scrhost ends, even
// by SIGKILL, nothing is left behind: a copy is gone with the last
// descriptor of it (this object's, and those children inherited).
//
// Loaded through /proc/PID/fd/N, a copy gets fresh globals in a process
// where it is not loaded yet (the loader hands out a library already
// loaded from the same file instead of loading it again); so a process
// that needs several fresh instances of the plug-in at once loads one copy
// each. A name with the loading process's id, rather than /proc/self,
// stays valid for other processes too: a sanitizer's symbolizer in a child
// process can read the plug-in's symbols through it while the process that
// loaded it lives. (valgrind reads debug information only from a file with
// a name on disk, so it cannot name the functions of a plug-in loaded from
// a PluginFile.)
class PluginFile {
public:
    // The file read once, into `copies` copies (at least one). Throws
    // LoadError: the file is missing, a directory, unreadable, no ELF
    // shared library for this host, or cut short.
    explicit PluginFile(const std::string& path, int copies = 1);
    ~PluginFile();
    PluginFile(const PluginFile&) = delete;
    PluginFile& operator=(const PluginFile&) = delete;

    const std::string& path() const { return path_; }  // the user's file
    int Copies() const { return static_cast<int>(fds_.size()); }
    // The name the calling process loads a copy by: /proc/PID/fd/N.
    std::string LoadName(int copy = 0) const;

private:
    std::string path_;
    std::vector<int> fds_;
};

// A plug-in's library mapped into this process and its entry point found:
// of the plug-in's own code only what the loader runs has run (the
// library's initializers). Nothing is called through the interface yet;
// a Plugin does that. Loading is the one step of a plug-in that scrhost
// cannot run in its sandbox, since the loader opens and maps files.
class PluginLibrary {
public:
    // Loads copy `copy` of the file. Throws LoadError: not loadable, or no
    // ScriptEntry.
    explicit PluginLibrary(const PluginFile& file, int copy = 0);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::string& path() const { return path_; }  // the user's file
    ScriptEntryFn entry() const { return entry_; }

private:
    friend class Plugin;
    PluginLibrary(const std::string& loadName, const std::string& path);

    std::string path_;
    void* library_ = nullptr;
    ScriptEntryFn entry_ = nullptr;
};

// Every copy of the file loaded into this process, in order: one fresh
// instance for each. Throws LoadError.
std::vector<std::unique_ptr<PluginLibrary>> LoadCopies(const PluginFile& file);

// One loaded plug-in with fresh state, its entry point called and its
// interface version checked.
class Plugin {
public:
    // Loads a private copy of the file in this process, so loading the
    // same path twice gives two independent instances (the test fixture,
    // the reload soak). The copy is a file in TMPDIR with a name of its own
    // while the loader maps it, removed as soon as it is loaded: valgrind
    // reads a library's debug information by its file's name when it is
    // mapped, and names the plug-in's functions in its reports only so.
    // Throws LoadError: file missing, a directory or unreadable, not
    // loadable, no ScriptEntry, null script object, or a version other
    // than 57.
    explicit Plugin(const std::string& path);
    // Loads the first copy of a PluginFile, which must outlive the Plugin
    // and must not be loaded already in this process.
    explicit Plugin(const PluginFile& file);
    // A library loaded already: this calls its entry point, the first call
    // into the plug-in's code. The Plugin owns the library, or borrows one
    // that outlives it.
    explicit Plugin(std::unique_ptr<PluginLibrary> library);
    explicit Plugin(const PluginLibrary& library);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    Script* script() const { return script_; }
    const std::string& path() const { return library_->path(); }

private:
    void Enter();

    std::unique_ptr<PluginLibrary> owned_;
    const PluginLibrary* library_;
    Script* script_ = nullptr;
};

}  // namespace host
