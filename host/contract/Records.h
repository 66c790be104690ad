// What a Battle records of the plug-in's doings and of its own calls:
// messages, events, units, calls, and the combined log that orders them.
// Requests with the host's answers are recorded in their decoded form,
// Request of Contract.h; random draws are in RandomSource.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Contract.h"

namespace host {

// One text shown to the player through the message callback.
struct Message {
    std::string text;
    int kind = 0;
    HostHandle unit = 0;
};

// One event the host reported, and the plug-in's result flags.
struct EventRecord {
    int code = 0;
    HostHandle unit = 0;
    int team = 0;
    int value1 = 0, value2 = 0, value3 = 0, value4 = 0;
    int result = 0;
};

// One unit: asked for through the create-unit callback (created, or an
// adoption), or reported by the host itself (AddHostUnit), or both.
struct UnitRecord {
    // As the plug-in sent it (cells counted from 0, as in the record).
    bool created = false;          // went through the create-unit callback
    bool hasClassCode = false;
    std::string classCode;         // "" when null
    int team = 0;
    int marker = 0;
    int column = 0, row = 0, column2 = 0, row2 = 0;
    int unitId = 0;
    HostHandle setupIndex = 0;
    bool adopt = false;
    int race = 0;
    int param = 0;
    int group = 0;
    int extra = 0;
    int presetPoints = 0;          // `points` as sent (a group's preset)
    int budget = 0;                // `hostId` as sent (a group's budget)
    // The host's answer.
    std::string chosenClass;       // the class code, "GROUP" for a group, "ADOPT" for an adoption
    int points = 0;
    int hostId = 0;
    bool refused = false;
    // Placement and registration.
    bool hostUnit = false;         // reported by AddHostUnit
    HostHandle handle = 0;         // 0 until placed
    bool placed = false;
    bool markerFound = false;      // the marker's cell was found on the map
    int placedColumn = 0, placedRow = 0;    // counted from 1
    int placedColumn2 = 0, placedRow2 = 0;
    std::optional<bool> registered;  // OnUnitCreated's answer
    int currentTeam = 0;           // the host's view; changed by Capture

    bool IsGroup() const { return created && !hasClassCode && !adopt; }
};

// A host-to-plug-in call other than an event, for the transcript.
struct Call {
    std::string operation;         // "Initialize", "OnUnitCreated", ...
    std::string arguments;
    std::optional<long long> result;
};

enum class LogKind { Call, Event, Request, Creation, Message, Random };

// One entry of the combined log: which list, and the index in it
// (Calls(), Events(), Requests(), Units(), Messages(), Draws()). A
// Creation entry points at the unit's record, which later placement
// updates.
struct LogEntry {
    LogKind kind;
    std::size_t index;
};

}  // namespace host
