/*
 * Holds the tables that describe each request and event code: which record fields a request uses,
 * where its answer goes, and a plain meaning for each code. Name lookups, argument checks,
 * decoding, and answer reading and writing all search these tables through one linear finder.
 * Decode copies a raw record and ReadAnswer then fills in the answer, so an unanswered record can
 * be shown before the host replies. Text helpers narrow plug-in strings to 8-bit bytes and map
 * those bytes to UTF-8 and back.
 */
#include "Contract.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

using namespace arg;

// Each row gives the code, the constant's name, the arg:: bits of the fields the plug-in fills,
// the field the answer comes back in, and a short meaning. Lookup takes the first row whose code
// matches, so a code listed twice would only ever resolve to its first row.
constexpr RequestRow kRequests[] = {
    {REQ_QUERY, "REQ_QUERY", Unit | First | Second, Answer::FloatAtValue,
     "range between the unit and the unit in `second` (`first` = QUERY_RANGE)"},
    {REQ_SET_ATTRIBUTE, "REQ_SET_ATTRIBUTE", Unit | First | Value, Answer::None,
     "set attribute `first` of the unit to `value`"},
    {REQ_MENU_ITEM, "REQ_MENU_ITEM", Unit | First | Second | Third | Text, Answer::None,
     "menu entry: text index `first` (-1 removes), slot `second`, flag byte `third`, the entry's text"},
    {REQ_PLAY_SOUND, "REQ_PLAY_SOUND", First, Answer::None, "play sound `first`"},
    {REQ_GET_DIFFICULTY, "REQ_GET_DIFFICULTY", 0, Answer::IntAtThird, "the difficulty, 0..2"},
    {REQ_SET_MAP_CELL, "REQ_SET_MAP_CELL", Cell | First, Answer::None, "put map character `first` at the cell"},
    {REQ_GET_POSITION, "REQ_GET_POSITION", Unit, Answer::Cell, "the unit's cell"},
    {REQ_SET_TIMER, "REQ_SET_TIMER", First | Second, Answer::None, "start timer `second` with duration `first`"},
    {REQ_MOVE_TO, "REQ_MOVE_TO", Unit | Cell | First | Value, Answer::None,
     "move the unit to the cell; `first` = its event mask plus EV_ARRIVED, `value` = the move value"},
    {REQ_ASK, "REQ_ASK", Text, Answer::IntAtFirst, "ask the player \"question^answers\""},
    {REQ_ORDER, "REQ_ORDER", Unit | First | Second | Third, Answer::None,
     "order: `first` 0 with order code `second` towards target `third`, or `first` 2 to withdraw"},
    {REQ_TAKE_COMMAND, "REQ_TAKE_COMMAND", Unit | First, Answer::None, "the player takes command of the unit"},
    {REQ_SET_LEVEL, "REQ_SET_LEVEL", Unit | First | Value, Answer::None,
     "level `value` of the unit (`first` 0) or of all its levels (`first` -1)"},
    {REQ_SET_EVENT_MASK, "REQ_SET_EVENT_MASK", Unit | First, Answer::None,
     "the events the host reports for the unit: mask in `first`"},
    {REQ_SET_RELATION, "REQ_SET_RELATION", First | Second | Third | Fourth | Value, Answer::None,
     "relation `first` held by team `second` towards team `third`; `fourth` second value, `value` score factor"},
    {REQ_SET_NAME, "REQ_SET_NAME", Unit | Name, Answer::None, "name of the unit"},
    {REQ_GET_CONDITION, "REQ_GET_CONDITION", Unit, Answer::FloatAtValue, "the unit's damage in percent"},
    {REQ_NEXT_SCRIPT, "REQ_NEXT_SCRIPT", Text, Answer::None, "the script file the host loads after this battle"},
    {REQ_MARK, "REQ_MARK", Unit | Cell | First, Answer::None,
     "mark: unit -1 with flag `first` at the cell, or the unit with `first` 1"},
    {REQ_OFFICER, "REQ_OFFICER", First | Second | Text, Answer::None,
     "officer slot `first`: level `second`, or 6 with the name in the text"},
    {REQ_SET_STOCK, "REQ_SET_STOCK", Unit | First | Second | Third, Answer::IntAtThird,
     "stores of the unit: group `first`, item `second`, count `third`"},
};

// value1 is nullptr for events that leave value1 unused; EventAbout says whether the unit field
// holds a unit, a timer or a team.
constexpr EventRow kEvents[] = {
    {EV_DESTROYED, "EV_DESTROYED", EventAbout::Unit, nullptr, "unit destroyed"},
    {EV_CAPTURED, "EV_CAPTURED", EventAbout::Unit, "the new team", "unit changed team"},
    {EV_DISABLED, "EV_DISABLED", EventAbout::Unit, nullptr, "unit disabled"},
    {EV_ARRIVED, "EV_ARRIVED", EventAbout::Unit, nullptr, "unit reached its REQ_MOVE_TO cell"},
    {EV_TIMER, "EV_TIMER", EventAbout::Timer, nullptr, "a timer ran out"},
    {EV_MENU, "EV_MENU", EventAbout::Unit, "the entry's text index", "menu item chosen"},
    {EV_HIT, "EV_HIT", EventAbout::Unit, "the attacker's handle", "unit hit"},
    {EV_SCAN, "EV_SCAN", EventAbout::Unit, "the state in the low byte", "scan switched"},
    {EV_512, "EV_512", EventAbout::Unit, nullptr, "host event 512"},
    {EV_PROBE, "EV_PROBE", EventAbout::Unit, nullptr, "probe launched"},
    {EV_ORBIT_ENTER, "EV_ORBIT_ENTER", EventAbout::Unit, "the planet's handle", "standard orbit entered"},
    {EV_ORBIT_LEAVE, "EV_ORBIT_LEAVE", EventAbout::Unit, "the planet's handle", "standard orbit left"},
    {EV_8192, "EV_8192", EventAbout::Unit, "its argument", "meaning unknown"},
    {EV_16384, "EV_16384", EventAbout::Unit, "its argument", "meaning unknown"},
    {EV_65536, "EV_65536", EventAbout::Unit, "its argument", "meaning unknown"},
    {EV_131072, "EV_131072", EventAbout::Unit, "its argument", "meaning unknown"},
    {EV_PLAYER_SHIP, "EV_PLAYER_SHIP", EventAbout::Unit, "the unit's handle", "the player now commands the unit"},
    {EV_TEAM_LEFT, "EV_TEAM_LEFT", EventAbout::Team, nullptr, "the team left the battle"},
};

// Linear scan shared by both tables; Row needs only a `code` member. Returns a pointer into the
// static table, or nullptr when no row has the code.
template <class Row>
const Row* FindRow(std::span<const Row> rows, int code) {
    const auto it = std::find_if(rows.begin(), rows.end(), [code](const Row& r) { return r.code == code; });
    return it != rows.end() ? &*it : nullptr;
}

}  // namespace

// The spans view arrays with static storage, so row pointers taken from them, such as
// Request::contractRow, stay valid for the whole run.
std::span<const RequestRow> RequestTable() { return kRequests; }
std::span<const EventRow> EventTable() { return kEvents; }

const RequestRow* FindRequest(int code) { return FindRow(RequestTable(), code); }
const EventRow* FindEvent(int code) { return FindRow(EventTable(), code); }

const char* RequestName(int code) {
    const RequestRow* row = FindRequest(code);
    return row != nullptr ? row->name : "REQ_UNKNOWN";
}

const char* EventName(int code) {
    const EventRow* row = FindEvent(code);
    return row != nullptr ? row->name : "EV_UNKNOWN";
}

// argBit may combine several arg:: bits; the result is true when the row has any one of them.
bool CarriesArg(int code, unsigned argBit) {
    const RequestRow* row = FindRequest(code);
    return row != nullptr && (row->args & argBit) != 0;
}

Answer AnswerOf(int code) {
    const RequestRow* row = FindRequest(code);
    return row != nullptr ? row->answer : Answer::None;
}

// Copies every field whatever the row names. The answer optionals stay empty until ReadAnswer is
// called on the answered record.
Request Decode(const RawRequest& raw) {
    Request r;
    r.code = raw.code;
    r.codeName = RequestName(raw.code);
    // Null for an unknown code, in which case codeName above is "REQ_UNKNOWN" and Request::Carries
    // returns false for every bit.
    r.contractRow = FindRequest(raw.code);
    r.unit = raw.unit;
    r.column = raw.column;
    r.row = raw.row;
    r.first = raw.first;
    r.second = raw.second;
    r.third = raw.third;
    r.fourth = raw.fourth;
    r.value = raw.value;
    r.text = ReadText(&raw.text);
    // The name is copied up to its terminating null; a null pointer leaves the optional empty.
    if (raw.name != nullptr) r.name = std::string(raw.name);
    return r;
}

// Sets exactly one answer optional, chosen by the code's row, and leaves the others as they were;
// unknown codes and Answer::None set nothing.
void ReadAnswer(const RawRequest& raw, Request& request) {
    switch (AnswerOf(raw.code)) {
        case Answer::IntAtThird: request.answerInt = raw.third; break;
        case Answer::IntAtFirst: request.answerInt = raw.first; break;
        case Answer::FloatAtValue: request.answerValue = raw.value; break;
        case Answer::Cell: request.answerCell = std::make_pair(raw.column, raw.row); break;
        case Answer::None: break;
    }
}

namespace {

// For example, "host: REQ_PLAY_SOUND has no int answer".
[[noreturn]] void NoSuchAnswer(const RawRequest& request, const char* form) {
    throw std::logic_error(std::string("host: ") + RequestName(request.code) + " has no " + form + " answer");
}

}  // namespace

// Anything but the two int forms throws, including unknown codes, since AnswerOf gives them
// Answer::None.
void WriteIntAnswer(RawRequest& request, long long answer) {
    switch (AnswerOf(request.code)) {
        case Answer::IntAtThird: request.third = static_cast<HostHandle>(answer); return;
        // Narrowed to 32 bits here: only the low 32 bits of a wider answer survive.
        case Answer::IntAtFirst: request.first = static_cast<std::int32_t>(answer); return;
        default: NoSuchAnswer(request, "int");
    }
}

void WriteValueAnswer(RawRequest& request, float answer) {
    // The check comes before the write, so on a wrong form the record is left untouched when the
    // exception leaves.
    if (AnswerOf(request.code) != Answer::FloatAtValue) NoSuchAnswer(request, "float");
    request.value = answer;
}

void WriteCellAnswer(RawRequest& request, int column, int row) {
    if (AnswerOf(request.code) != Answer::Cell) NoSuchAnswer(request, "cell");
    request.column = column;
    request.row = row;
}

// Each table entry must be a single bit; an entry with several bits set could never equal the
// one-bit flag built below.
std::vector<std::string> ResultFlagNames(int result) {
    static const std::pair<int, const char*> kFlags[] = {
        {RESULT_CAPTURED, "RESULT_CAPTURED"},
        {RESULT_DESTROYED, "RESULT_DESTROYED"},
        {RESULT_DISABLED, "RESULT_DISABLED"},
        {RESULT_OPPONENT_OTHER, "RESULT_OPPONENT_OTHER"},
        {RESULT_PLAYER_DISABLED, "RESULT_PLAYER_DISABLED"},
        {RESULT_PLAYER_LEFT, "RESULT_PLAYER_LEFT"},
        {RESULT_PLAYER_DESTROYED, "RESULT_PLAYER_DESTROYED"},
        {RESULT_PLAYER_CAPTURED, "RESULT_PLAYER_CAPTURED"},
    };
    std::vector<std::string> names;
    for (const int bit : MaskBits(result)) {
        // Turns the bit number back into its one-bit flag: bit 3 gives 8. For bit 31 the shift is
        // done unsigned before the cast.
        const auto flag = static_cast<int>(1u << bit);
        const auto it = std::find_if(std::begin(kFlags), std::end(kFlags),
                                     [flag](const auto& f) { return f.first == flag; });
        if (it != std::end(kFlags)) {
            names.emplace_back(it->second);
        } else {
            // A bit no entry matches is printed in hex; bit 4, for example, gives "0x10" if no
            // name has that value.
            std::ostringstream o;
            o << "0x" << std::hex << static_cast<unsigned>(flag);
            names.push_back(o.str());
        }
    }
    return names;
}

std::string MessageKindName(int kind) {
    switch (kind) {
        case MSG_SHORT: return "short";
        case MSG_ALARM: return "alarm";
        case MSG_REPLY: return "reply";
        case MSG_NOTICE: return "notice";
        // An unknown kind gives its number, for example "kind 7".
        default: return "kind " + std::to_string(kind);
    }
}

// The unsigned cast lets bit 31 of a negative mask count too. Bits come out in ascending order: a
// mask of 5 gives {0, 2}.
std::vector<int> MaskBits(int mask) {
    std::vector<int> bits;
    for (int n = 0; n < 32; ++n) {
        if ((static_cast<unsigned>(mask) >> n) & 1u) bits.push_back(n);
    }
    return bits;
}

std::string ReadText(const TStringLayout* text) {
    // Longer than any plug-in string may be (they stop below 50000 units).
    constexpr std::int32_t maxUnits = 1 << 20;
    if (text == nullptr || text->begin == nullptr || text->length <= 0) return {};
    // Caps the copy at 1048576 units, so a corrupt length cannot make a huge string.
    const std::int32_t length = std::min(text->length, maxUnits);
    std::string out(static_cast<std::size_t>(length), '\0');
    for (std::int32_t i = 0; i < length; ++i) {
        // Only the low byte is kept: a unit of 0x0141 becomes 0x41.
        out[static_cast<std::size_t>(i)] = static_cast<char>(text->begin[i] & 0xff);
    }
    return out;
}

// Each byte of 0x80 or above becomes two UTF-8 bytes. For 0xE9: 0xC0 | (0xE9 >> 6) = 0xC3, and
// 0x80 | (0xE9 & 0x3F) = 0xA9. The output can be up to twice the input's size; reserve covers only
// the one-byte case.
std::string JsonText(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string FromJsonText(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        // The length of the sequence from its first byte; its value when it
        // is a two-byte sequence of U+0080..U+00FF.
        const std::size_t length = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : 2;
        // Only lead bytes 0xC2 and 0xC3 encode U+0080..U+00FF. The lead's low two bits become the
        // top bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A lead at the very end of the input has no
        // second byte and gives '?'.
        if (length == 2 && (u == 0xC2 || u == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((u & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        } else {
            // Any other lead byte, including a lone continuation byte, is read as the start of a
            // sequence of the length above. The whole sequence becomes one '?' and its following
            // bytes are skipped without being checked.
            out += '?';
        }
        i += length - 1;
    }
    return out;
}

}  // namespace host
