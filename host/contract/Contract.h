// The contract's codes as the stand-in host reads them: one row per request
// code and one per event code of HostAbi.h, saying which fields each one
// uses, where a request's answer comes back and what the code means.
// Beside the table, the one decoded form of a request (Request, Decode)
// and the reading and writing of its answer in the field its row names.
// Names of codes, result flags and message kinds, and the text of a
// plug-in string, are read here too, so that the host's answers, its
// records, the transcript, the simulated battle's facts and the fuzzing
// host all draw on the same knowledge.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "HostAbi.h"

namespace host {

using RawRequest = BasicHostRequest<TStringLayout>;

// The fields of a request record that carry the plug-in's arguments, as
// bits of RequestRow::args.
namespace arg {
inline constexpr unsigned Unit = 1u << 0;
inline constexpr unsigned Cell = 1u << 1;    // column and row
inline constexpr unsigned First = 1u << 2;
inline constexpr unsigned Second = 1u << 3;
inline constexpr unsigned Third = 1u << 4;
inline constexpr unsigned Fourth = 1u << 5;
// `value` sent as an argument. REQ_GET_CONDITION's fixed 100.0 is not one:
// its `value` is where the answer comes back.
inline constexpr unsigned Value = 1u << 6;
inline constexpr unsigned Text = 1u << 7;
inline constexpr unsigned Name = 1u << 8;
}  // namespace arg

// Where the host writes a request's answer.
enum class Answer {
    None,
    IntAtThird,    // an int in `third`
    IntAtFirst,    // an int in `first` (REQ_ASK)
    FloatAtValue,  // a float in `value`
    Cell,          // a cell in column and row, counted from 0
};

struct RequestRow {
    int code;
    const char* name;     // the constant's name in HostAbi.h
    unsigned args;        // arg:: bits
    Answer answer;
    const char* meaning;
};

// What an event's unit field holds. For anything but a unit the event's
// team field is NO_UNIT_TEAM.
enum class EventAbout { Unit, Timer, Team };

struct EventRow {
    int code;
    const char* name;     // the constant's name in HostAbi.h
    EventAbout about;
    const char* value1;   // what value1 holds, or nullptr when it is unused
    const char* meaning;
};

// Every request and every event code, in the order of HostAbi.h.
std::span<const RequestRow> RequestTable();
std::span<const EventRow> EventTable();
// The row of a code, or nullptr for a code the contract does not know.
const RequestRow* FindRequest(int code);
const EventRow* FindEvent(int code);

// "REQ_SET_TIMER" for 1024 and so on; "REQ_UNKNOWN" for any other code.
const char* RequestName(int code);
// "EV_DESTROYED" for 1 and so on; "EV_UNKNOWN" for any other code.
const char* EventName(int code);

// Whether a request of this code carries the argument (an arg:: bit);
// false for unknown codes.
bool CarriesArg(int code, unsigned argBit);
// Where a request of this code gets its answer; Answer::None for unknown codes.
Answer AnswerOf(int code);

// One request the plug-in sent, decoded, with the host's answer.
struct Request {
    int code = 0;
    const char* codeName = "";     // RequestName(code)
    const RequestRow* contractRow = nullptr;  // FindRequest(code); null for a code the contract does not know
    HostHandle unit = 0;
    int column = 0;                // as sent (map cell minus 1)
    int row = 0;
    int first = 0;
    int second = 0;
    HostHandle third = 0;
    int fourth = 0;
    float value = 0.0f;
    std::string text;              // the tString at offset 60, narrowed
    std::optional<std::string> name;  // the 8-bit text at `name`, if not null
    // What the host wrote back, read from the field the code's row names;
    // at most one is set, none for a code without an answer.
    std::optional<long long> answerInt;           // `third` (or `first` for REQ_ASK)
    std::optional<float> answerValue;             // `value`
    std::optional<std::pair<int, int>> answerCell;  // column, row counted from 0

    // Whether the code's row names the argument (an arg:: bit).
    bool Carries(unsigned argBit) const { return contractRow != nullptr && (contractRow->args & argBit) != 0; }
};

// The request as the plug-in sent it: every field, also those its row
// does not name (plug-ins fill some of them, and the transcript shows the
// record as it came), the text narrowed (ReadText) and the name copied
// when its pointer is not null. The answer is not read yet: see ReadAnswer.
Request Decode(const RawRequest& raw);
// Sets the request's answer from the field its row names, as the record
// stands now (after the host has answered).
void ReadAnswer(const RawRequest& raw, Request& request);

// The host's answer, written into the field the request's row names. Each
// throws std::logic_error for a code whose answer has another form (or
// none):
// an int in `third`, or in `first` for REQ_ASK (cut to 32 bits there);
void WriteIntAnswer(RawRequest& request, long long answer);
// a float in `value`;
void WriteValueAnswer(RawRequest& request, float answer);
// a cell in column and row, counted from 0.
void WriteCellAnswer(RawRequest& request, int column, int row);

// Result flag names ("RESULT_DESTROYED", ...) of every bit set, in bit order;
// an unknown bit shows as "0x...".
std::vector<std::string> ResultFlagNames(int result);
// "short", "alarm", "reply", "notice", or "kind N".
std::string MessageKindName(int kind);

// The races a mask allows: bit n is race n.
std::vector<int> MaskBits(int mask);

// The text of a plug-in string: each 16-bit unit narrowed to its low 8
// bits. "" for a null pointer, a null unit array or a negative length.
std::string ReadText(const TStringLayout* text);

// Texts are 8-bit; JSON wants UTF-8. JsonText gives each byte as the
// character of the same number (ISO 8859-1: byte 0xE9 becomes U+00E9,
// "é"), so no byte is lost; FromJsonText gives the bytes back (a character
// above U+00FF, which JsonText never makes, becomes '?').
std::string JsonText(const std::string& bytes);
std::string FromJsonText(const std::string& utf8);

}  // namespace host
