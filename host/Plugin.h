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

// One loaded plug-in with fresh state: the file is copied to a private
// temporary file, which is loaded and unlinked at once, so loading the
// same path twice gives two independent instances.
class Plugin {
public:
    // Throws LoadError: file missing or unreadable, not loadable, no
    // ScriptEntry, null script object, or a version other than 57.
    explicit Plugin(const std::string& path);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    Script* script() const { return script_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* library_ = nullptr;
    Script* script_ = nullptr;
};

}  // namespace host
