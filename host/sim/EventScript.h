// Scripted host events: the --events file of scrhost play, one event per
// line (format in docs/battle-model.md).
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {


enum class ScriptedKind { Destroy, Capture, Disable, Hit, Menu, Scan, Probe, OrbitEnter, OrbitLeave, Move, Leave, Timer };
const char* ScriptedKindName(ScriptedKind kind);

struct ScriptedEvent {
    int time = 0;
    ScriptedKind kind = ScriptedKind::Timer;
    int team = 0;              // the unit's team (the team it was created in); the team for leave
    int index = 0;             // the unit's place in its team, in creation order
    int value = 0;             // capture: new team; menu: text index; scan: state (-1 toggles);
                               // hit: damage in percent; timer: timer number; move: column
    int row = 0;               // move: row
    int line = 0;              // line in the file
};

class EventScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the whole text; throws EventScriptError naming the line. The
// result is ordered by time (stable: equal times keep the file's order).
std::vector<ScriptedEvent> ParseEventScript(std::istream& in);
std::vector<ScriptedEvent> LoadEventScript(const std::string& path);

}  // namespace host
