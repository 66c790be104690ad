// Temporary files a process must not leave behind, even when a signal
// ends it: the stand-in host registers its private copies of plug-ins
// here, and a signal handler can remove them all.
#pragma once

#include <string>

namespace host::tempfiles {

// Up to kCapacity files at once; Add throws std::length_error beyond.
inline constexpr int kCapacity = 64;

void Add(const std::string& path);
// Unlinks the file and forgets it.
void Remove(const std::string& path);
// Unlinks every registered file. Safe to call from a signal handler.
void RemoveAllNow();
// The number of files registered now.
int Count();

}  // namespace host::tempfiles
