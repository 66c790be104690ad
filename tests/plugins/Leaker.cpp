// Test Leaker: a tool-test mission (see TestMission.h) that leaks one
// resource at every battle setup, for the tests that make sure the reload
// soak catches a plug-in that does. LEAKER_KIND in the environment says
// which: "memory" (64 bytes of heap), "descriptor" (an open file) or
// "mapping" (a page of a file mapped); anything else leaks nothing.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "TestMission.h"

namespace {

// The last leaked block: once the library is unloaded nothing points at
// it any more. Volatile, so the compiler keeps the allocation that only
// this store uses.
char* volatile lastBlock = nullptr;

void Leak() {
    const char* kind = std::getenv("LEAKER_KIND");
    if (kind == nullptr) return;
    if (std::strcmp(kind, "memory") == 0) {
        char* block = static_cast<char*>(std::malloc(64));
        if (block != nullptr) std::memset(block, 1, 64);
        lastBlock = block;
    } else if (std::strcmp(kind, "descriptor") == 0) {
        (void)::open("/dev/null", O_RDONLY | O_CLOEXEC);
    } else if (std::strcmp(kind, "mapping") == 0) {
        // A file's first page: mappings of a file merge only at adjacent
        // offsets, so each one stays a line of its own in /proc/self/maps.
        const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        (void)::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
    }
}

class Leaker : public testmission::TestMission {
public:
    using TestMission::TestMission;
    int SetupBattle(MissionSetup& setup) override {
        Leak();
        return TestMission::SetupBattle(setup);
    }
};

}  // namespace

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Leaker"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, "Leaker.scr"}})};
    static Leaker mission(text, testmission::Map(), testmission::Pattern{});
    return mission;
}
