// Loading a mission plug-in: a private temporary copy of the file, opened
// and checked through its entry point and interface version.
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

// A private temporary copy of a plug-in file. A load of the copy in a
// process where it is not loaded yet gets fresh globals. The copy stays on
// disk while the object lives, so that a sanitizer's report of a crash in
// a child process can read the plug-in's symbols, and is removed when it
// dies; it is registered in TempFiles.h, so a signal handler can remove it
// too.
class PluginFile {
public:
    // Throws LoadError: the file is missing, a directory or unreadable.
    explicit PluginFile(const std::string& path);
    ~PluginFile();
    PluginFile(const PluginFile&) = delete;
    PluginFile& operator=(const PluginFile&) = delete;

    const std::string& path() const { return path_; }  // the user's file
    const std::string& copy() const { return copy_; }

private:
    std::string path_;
    std::string copy_;
};

// One loaded plug-in with fresh state.
class Plugin {
public:
    // Loads a private copy of the file, removed as soon as it is loaded, so
    // loading the same path twice gives two independent instances. Throws
    // LoadError: file missing, a directory or unreadable, not loadable, no
    // ScriptEntry, null script object, or a version other than 57.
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
