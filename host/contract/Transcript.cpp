// The transcript: one line per entry of a Battle's combined log.
#include "Battle.h"

#include <sstream>

namespace host {

namespace {

// Escapes quote and backslash with a backslash, and every byte below 0x20 or from 0x7f up as \x
// with two lowercase hex digits, so that each entry stays on one printable line: a tab becomes
// \x09 and the byte 0xe9 becomes \xe9.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        // The cast to unsigned char makes a byte from 0x80 up compare and index as 128..255 rather
        // than as a negative char.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string DescribeRequest(const Request& r) {
    std::ostringstream o;
    o << "request " << r.codeName << " (" << r.code << ")";
    if (r.unit != 0) o << " unit=" << r.unit;
    if (r.column != 0 || r.row != 0) o << " cell=" << r.column << "," << r.row;
    // first..fourth up to the last non-zero one, so a 0 argument before a
    // used one still shows.
    const long long args[] = {r.first, r.second, static_cast<long long>(r.third), r.fourth};
    // With first=5, second=0, third=7, fourth=0, used drops to 3 and the line reads args=5,0,7;
    // with all four zero, no args part appears.
    int used = 4;
    while (used > 0 && args[used - 1] == 0) --used;
    for (int i = 0; i < used; ++i) o << (i == 0 ? " args=" : ",") << args[i];
    // A value sent as an argument shows even when it is 0.
    if (r.value != 0.0f || r.Carries(arg::Value)) o << " value=" << r.value;
    if (!r.text.empty()) o << " text=" << Quoted(r.text);
    if (r.name) o << " name=" << Quoted(*r.name);
    if (r.answerInt) o << " -> " << *r.answerInt;
    if (r.answerValue) o << " -> " << *r.answerValue;
    if (r.answerCell) o << " -> cell " << r.answerCell->first << "," << r.answerCell->second;
    return o.str();
}

std::string DescribeUnit(const UnitRecord& u) {
    std::ostringstream o;
    // The adopt flag takes precedence over a class code, and a unit with neither is shown as
    // group.
    o << "create " << (u.adopt ? "adopt" : u.hasClassCode ? Quoted(u.classCode) : "group") << " team=" << u.team
      << " id=" << u.unitId;
    if (u.marker != 0) o << " marker=" << u.marker;
    o << " cells=" << u.column << "," << u.row << "/" << u.column2 << "," << u.row2;
    // A value of -1 marks setupIndex and race as unset, so they are left out.
    if (u.setupIndex != -1) o << " setupIndex=" << u.setupIndex;
    if (u.race != -1) o << " race=" << u.race;
    if (u.IsGroup()) {
        o << " preset=" << u.presetPoints << " budget=" << u.budget << " param=" << u.param << " group=" << u.group;
    }
    if (u.extra != 0) o << " extra=" << u.extra;
    // A refused creation prints no chosen class, points or host id.
    if (u.refused) {
        o << " -> refused";
    } else {
        o << " -> " << u.chosenClass << " points=" << u.points << " hostId=" << u.hostId;
    }
    if (u.placed) {
        o << " placed " << u.placedColumn << "," << u.placedRow << "/" << u.placedColumn2 << "," << u.placedRow2
          << " handle=" << u.handle;
    }
    return o.str();
}

}  // namespace

std::string Battle::Describe(const LogEntry& entry) const {
    std::ostringstream o;
    // Request and Creation return their helper's line directly; the other kinds build theirs in o
    // and fall through to the final return.
    switch (entry.kind) {
        case LogKind::Call: {
            // at() throws std::out_of_range when an entry's index runs past its record list,
            // rather than reading out of bounds.
            const Call& c = calls_.at(entry.index);
            o << "call " << c.operation << "(" << c.arguments << ")";
            if (c.result) o << " -> " << *c.result;
            break;
        }
        case LogKind::Event: {
            const EventRecord& e = events_.at(entry.index);
            o << "event " << EventName(e.code) << " (" << e.code << ") unit=" << e.unit << " team=" << e.team;
            // The four values are printed only when at least one is non-zero.
            if (e.value1 != 0 || e.value2 != 0 || e.value3 != 0 || e.value4 != 0) {
                o << " values=" << e.value1 << "," << e.value2 << "," << e.value3 << "," << e.value4;
            }
            o << " -> " << e.result;
            break;
        }
        case LogKind::Request:
            return DescribeRequest(requests_.at(entry.index));
        case LogKind::Creation:
            return DescribeUnit(units_.at(entry.index));
        case LogKind::Message: {
            const Message& m = messages_.at(entry.index);
            o << "message kind=" << m.kind;
            if (m.unit != 0) o << " unit=" << m.unit;
            o << " " << Quoted(m.text);
            break;
        }
        case LogKind::Random: {
            const Draw& d = random_.Draws().at(entry.index);
            // The draw is marked queued when its answer came from a preset queue rather than being
            // generated.
            o << "random " << d.low << ".." << d.high << " -> " << d.answer << (d.queued ? " (queued)" : "");
            break;
        }
    }
    return o.str();
}

// Produces one line per log entry, in log order, so the transcript lines up index for index with
// log_.
std::vector<std::string> Battle::Transcript() const {
    std::vector<std::string> out;
    out.reserve(log_.size());
    for (const LogEntry& e : log_) out.push_back(Describe(e));
    return out;
}

}  // namespace host
