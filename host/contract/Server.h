// A battle server: a child of a sweep that enters the sandbox once and
// then forks one battle after another from its pristine copy of the
// plug-in (host/sim/Sweep.cpp). What the server, its sweep and the sandbox
// (host/sandbox/Sandbox.cpp) agree on.
#pragma once

#include <sys/syscall.h>

namespace host {

// The call a server makes to ask its sweep (a call no battle makes): its
// number, and its name for the filter. The sweep answers it in the
// server's stead; anyone else who makes it is ended as for a forbidden
// call.
inline constexpr long BATTLE_SERVER_CALL = SYS_kcmp;
inline constexpr const char* BATTLE_SERVER_CALL_NAME = "kcmp";

// The first argument of the call. Each is answered with the next battle's
// number, or -1: none, the server ends.
enum ServerRequest : long {
    SERVER_NEXT = 1,   // the first battle
    SERVER_ENDED = 2,  // battle (second argument) ended with the wait status (third), and is reaped
};

}  // namespace host
