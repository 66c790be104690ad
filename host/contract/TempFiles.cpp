#include "TempFiles.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

namespace host::tempfiles {

namespace {

// Fixed storage, so that a signal handler can walk it without allocating;
// a slot's path is complete before its flag is raised.
constexpr std::size_t kPathSpace = 1024;
struct Slot {
    char path[kPathSpace];
    volatile std::sig_atomic_t used;
};
Slot slots[kCapacity];

}  // namespace

void Add(const std::string& path) {
    if (path.size() >= kPathSpace) throw std::length_error("temporary file name too long: " + path);
    for (Slot& slot : slots) {
        if (slot.used != 0) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used = 1;
        return;
    }
    throw std::length_error("too many temporary files at once");
}

void Remove(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.used == 0 || path != slot.path) continue;
        ::unlink(slot.path);
        slot.used = 0;
        return;
    }
    ::unlink(path.c_str());
}

void RemoveAllNow() {
    for (Slot& slot : slots)
        if (slot.used != 0) ::unlink(slot.path);
}

int Count() {
    int n = 0;
    for (const Slot& slot : slots) n += slot.used != 0 ? 1 : 0;
    return n;
}

}  // namespace host::tempfiles
