// The battle's doings as JSON facts: each entry of the Battle's log (a
// message, a unit created, a request the world reports) becomes one fact
// for the sink, and units are described by their label, class and name.
#include "World.h"

namespace host {

// Joins team and index with a colon: team 3, index 0 gives "3:0", the form script lines use for
// units.
std::string UnitLabel(int team, int index) { return std::to_string(team) + ":" + std::to_string(index); }

namespace world {

// Walks arrays and objects recursively and passes every string value through JsonText; numbers,
// booleans and null stay as they are.
void AsUtf8(nlohmann::json& fact) {
    if (fact.is_string()) {
        fact = JsonText(fact.get<std::string>());
    } else if (fact.is_structured()) {
        for (auto& item : fact) AsUtf8(item);
    }
}

nlohmann::json Simulation::Describe(const SimUnit& u) const {
    // The label comes from homeTeam and the unit's index; "name" is added only when the unit has
    // one.
    nlohmann::json j{{"unit", UnitLabel(u.homeTeam, u.index)}, {"class", u.classCode}};
    if (!u.name.empty()) j["name"] = u.name;
    return j;
}

nlohmann::json Simulation::Fact(const SimUnit& u, const char* type) const {
    // Gives null instead of a description when nothing is reported.
    if (!Reporting()) return nullptr;
    nlohmann::json f = Describe(u);
    f["type"] = type;
    return f;
}

nlohmann::json Simulation::DescribeHandle(HostHandle handle) {
    if (const SimUnit* u = Find(handle)) return Describe(*u);
    // A handle that finds no unit is still reported, as its raw number.
    return nlohmann::json{{"handle", handle}};
}

// The fact of one request, or null for a request the world does not
// report. A request about a unit (its row carries the unit) describes the
// unit too; the request's own fields win where both name one.
nlohmann::json Simulation::RequestFact(const Request& r) {
    nlohmann::json f;
    switch (r.code) {
        case REQ_PLAY_SOUND:
            f = {{"type", "sound"}, {"sound", r.first}};
            break;
        case REQ_SET_TIMER:
            f = {{"type", "timer_set"}, {"timer", r.second}, {"duration", r.first}};
            break;
        case REQ_MENU_ITEM:
            // A negative text index removes the entry in that slot; only an offered entry carries
            // its text index and text.
            f = {{"type", r.first >= 0 ? "menu_offered" : "menu_removed"}, {"slot", r.second}};
            if (r.first >= 0) {
                f["text_index"] = r.first;
                f["text"] = r.text;
            }
            break;
        case REQ_SET_NAME:
            f = {{"type", "named"}, {"name", r.name.value_or("")}};
            break;
        case REQ_ORDER:
            if (r.first == ORDER_TARGET) {
                f = {{"type", "order"}, {"order", r.second}, {"target", DescribeHandle(r.third)}};
            } else {
                f = {{"type", "withdraw"}};
            }
            break;
        case REQ_MOVE_TO:
            // Column and row are shifted up by one, so a request for column 0, row 4 is reported
            // as [1, 5].
            f = {{"type", "move"}, {"to", {r.column + 1, r.row + 1}}, {"value", r.value}};
            break;
        case REQ_ASK:
            f = {{"type", "ask"}, {"text", r.text}, {"answer", r.answerInt.value_or(0)}};
            break;
        case REQ_TAKE_COMMAND:
            f = {{"type", "command"}};
            break;
        case REQ_SET_RELATION:
            f = {{"type", "relation"}, {"team", r.second}, {"towards", r.third}, {"relation", r.first},
                 {"second", r.fourth}};
            break;
        case REQ_SET_ATTRIBUTE:
            f = {{"type", "attribute"}, {"attribute", r.first}, {"value", r.value}};
            break;
        case REQ_SET_MAP_CELL:
            f = {{"type", "map_cell"},
                 {"cell", {r.column + 1, r.row + 1}},
                 {"char", std::string(1, static_cast<char>(r.first & 0x7f))}};
            break;
        case REQ_NEXT_SCRIPT:
            f = {{"type", "next_script_set"}, {"name", r.text}};
            break;
        default:
            return nullptr;
    }
    // The unit's description comes first, then update copies the request's fields over it: keys in
    // both keep the request's value, so a naming request that carries a unit shows the new name.
    if (r.Carries(arg::Unit)) {
        nlohmann::json described = DescribeHandle(r.unit);
        described.update(f);
        f = std::move(described);
    }
    return f;
}

// The plug-in's doings since the last flush, as facts.
void Simulation::FlushLog() {
    // logCursor_ is the first entry not yet turned into facts; when nothing is reported it jumps
    // to the end, so those entries are never emitted later.
    const auto& log = battle_.Log();
    if (!Reporting()) {
        logCursor_ = log.size();
        return;
    }
    for (; logCursor_ < log.size(); ++logCursor_) {
        const LogEntry& e = log[logCursor_];
        // With trace on, each entry's protocol line comes just before the fact made from it.
        if (options_.trace) Emit({{"type", "protocol"}, {"line", battle_.Describe(e)}});
        if (e.kind == LogKind::Message) {
            const Message& m = battle_.Messages()[e.index];
            nlohmann::json f{{"type", "message"}, {"kind", m.kind}, {"kind_name", MessageKindName(m.kind)},
                             {"text", m.text}};
            // Handle 0 means the message is about no unit, so no "about" is added.
            if (m.unit != 0) f["about"] = DescribeHandle(m.unit);
            Emit(std::move(f));
        } else if (e.kind == LogKind::Creation) {
            const UnitRecord& u = battle_.Units()[e.index];
            nlohmann::json f{{"type", u.refused ? "refused" : "created"}, {"team", u.team}, {"class", u.chosenClass}};
            if (u.IsGroup()) f["budget"] = u.budget;
            // Label, cells, marker and points appear only for a placed record whose handle still
            // finds a unit; other records report team, class and any budget.
            if (const SimUnit* s = u.placed ? Find(u.handle) : nullptr) {
                f["unit"] = UnitLabel(s->homeTeam, s->index);
                f["cell"] = {u.placedColumn, u.placedRow};
                f["second_cell"] = {u.placedColumn2, u.placedRow2};
                if (u.marker > 0) f["marker"] = u.marker;
                // off_map marks a marker the placement did not find.
                if (u.marker > 0 && !u.markerFound) f["off_map"] = true;
                f["points"] = u.points;
            }
            Emit(std::move(f));
        } else if (e.kind == LogKind::Request) {
            nlohmann::json f = RequestFact(battle_.Requests()[e.index]);
            // Requests that RequestFact does not report give null and are dropped.
            if (!f.is_null()) Emit(std::move(f));
        }
    }
}

}  // namespace world
}  // namespace host
