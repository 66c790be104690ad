// Loading a mission plug-in: a private copy of the file, opened and
// checked through its entry point and interface version. scrhost's copies
// are PluginFiles, in memory; a Plugin of a path alone (in-process loads
// of the tests) has a short-lived named copy.
#pragma once

#include <stdexcept>
#include <string>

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

// A private copy of a plug-in file, in memory (memfd_create), sealed
// against change. It has no name on disk, so however scrhost ends, even by
// SIGKILL, nothing is left behind: the copy is gone with the last
// descriptor of it (this object's, and those children inherited).
//
// Loaded through /proc/PID/fd/N, the copy gets fresh globals in a process
// where it is not loaded yet (the loader hands out a library already
// loaded from the same file instead of loading it again). A name with the
// loading process's id, rather than /proc/self, stays valid for other
// processes too: a sanitizer's symbolizer in a child process can read the
// plug-in's symbols through it while the process that loaded it lives.
// (valgrind reads debug information only from a file with a name on disk,
// so it cannot name the functions of a plug-in loaded from a PluginFile.)
class PluginFile {
public:
    // Throws LoadError: the file is missing, a directory, unreadable, no
    // ELF shared library for this host, or cut short.
    explicit PluginFile(const std::string& path);
    ~PluginFile();
    PluginFile(const PluginFile&) = delete;
    PluginFile& operator=(const PluginFile&) = delete;

    const std::string& path() const { return path_; }  // the user's file
    // The name the calling process loads the copy by: /proc/PID/fd/N.
    std::string LoadName() const;

private:
    std::string path_;
    int fd_;
};

// One loaded plug-in with fresh state.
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
    // Loads the copy of a PluginFile, which must outlive the Plugin and
    // must not be loaded already in this process.
    explicit Plugin(const PluginFile& file);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    Script* script() const { return script_; }
    const std::string& path() const { return path_; }

private:
    void Open(const std::string& copy);

    std::string path_;
    void* library_ = nullptr;
    Script* script_ = nullptr;
};

}  // namespace host
