// The host's side of the four callbacks: what it answers to each request,
// each unit asked for, each message and each random draw, and how it
// records them.
#include <limits>

#include "Battle.h"

namespace host {

// An exception thrown while handling a callback must not cross the
// plug-in's frames: it is kept and rethrown by RethrowPending once the
// plug-in's call has returned.

// The records arrive as the contract's opaque types; the host reads them
// through its own view of the same bytes.
void Battle::RequestCallback(RequestRecord* record) {
    Battle* b = current_;
    if (b == nullptr || record == nullptr) return;
    try {
        b->HandleRequest(*reinterpret_cast<RawRequest*>(record));
    } catch (...) {
        if (!b->pending_) b->pending_ = std::current_exception();
    }
}

void Battle::CreateUnitCallback(UnitSpec* creation) {
    Battle* b = current_;
    if (creation == nullptr) return;
    if (b == nullptr) {
        creation->hostId = -1;
        return;
    }
    try {
        b->HandleCreateUnit(*creation);
    } catch (...) {
        creation->hostId = -1;
        if (!b->pending_) b->pending_ = std::current_exception();
    }
}

void Battle::MessageCallback(TextRecord* text, int kind, HostHandle unit) {
    Battle* b = current_;
    if (b == nullptr) return;
    try {
        b->HandleMessage(reinterpret_cast<const TStringLayout*>(text), kind, unit);
    } catch (...) {
        if (!b->pending_) b->pending_ = std::current_exception();
    }
}

int Battle::RandomCallback(int low, int high) {
    Battle* b = current_;
    if (b == nullptr) return low;
    try {
        const int answer = b->random_.Next(low, high);
        b->log_.push_back({LogKind::Random, b->random_.Draws().size() - 1});
        return answer;
    } catch (...) {
        if (!b->pending_) b->pending_ = std::current_exception();
        return low;
    }
}

void Battle::RethrowPending() {
    if (pending_) {
        std::exception_ptr e = pending_;
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

void Battle::HandleRequest(RawRequest& raw) {
    if (raw.code == REQ_SET_EVENT_MASK || raw.code == REQ_MOVE_TO) eventMasks_[raw.unit] = raw.first;
    Request r = Decode(raw);

    // The host's own answer, which the hook may overwrite.
    switch (raw.code) {
        case REQ_QUERY: {
            const auto it = ranges_.find({raw.unit, static_cast<HostHandle>(raw.second)});
            WriteValueAnswer(raw, it != ranges_.end() ? it->second : range_);
            break;
        }
        case REQ_GET_DIFFICULTY:
            WriteIntAnswer(raw, difficulty_);
            break;
        case REQ_GET_POSITION: {
            std::pair<int, int> cell{1, 1};
            if (const auto it = positions_.find(raw.unit); it != positions_.end()) {
                cell = it->second;
            } else if (const UnitRecord* u = FindByHandle(raw.unit); u != nullptr && u->placed) {
                cell = {u->placedColumn, u->placedRow};
            }
            WriteCellAnswer(raw, cell.first - 1, cell.second - 1);
            break;
        }
        case REQ_ASK:
            WriteIntAnswer(raw, askAnswer_);
            break;
        case REQ_GET_CONDITION: {
            const auto it = conditions_.find(raw.unit);
            WriteValueAnswer(raw, it != conditions_.end() ? it->second : 0.0f);
            break;
        }
        case REQ_SET_STOCK:
            if (stockAnswer_) WriteIntAnswer(raw, *stockAnswer_);
            break;
        default:
            break;
    }
    if (requestHook_) requestHook_(raw);
    // The answer as it stands after the hook.
    ReadAnswer(raw, r);
    requests_.push_back(std::move(r));
    log_.push_back({LogKind::Request, requests_.size() - 1});
}

void Battle::HandleCreateUnit(UnitSpec& creation) {
    const int nth = createCalls_++;
    UnitRecord sent;
    sent.created = true;
    sent.hasClassCode = creation.classCode != nullptr;
    if (sent.hasClassCode) sent.classCode = creation.classCode;
    sent.team = creation.team;
    sent.marker = creation.marker;
    sent.column = creation.column;
    sent.row = creation.row;
    sent.column2 = creation.column2;
    sent.row2 = creation.row2;
    sent.unitId = creation.unitId;
    sent.setupIndex = creation.setupIndex;
    sent.adopt = creation.adopt != 0;
    sent.race = creation.race;
    sent.param = creation.param;
    sent.group = creation.group;
    sent.extra = creation.extra;
    sent.presetPoints = creation.points;
    sent.budget = creation.hostId;
    sent.currentTeam = creation.team;
    sent.chosenClass = sent.adopt ? "ADOPT" : sent.hasClassCode ? sent.classCode : "GROUP";

    // An adoption of a unit the host reported completes that unit's record.
    UnitRecord* record = nullptr;
    if (sent.adopt) {
        record = FindByHandle(creation.setupIndex);
        if (record != nullptr && record->created) record = nullptr;  // adopted twice: a new record
    }
    if (record != nullptr) {
        sent.hostUnit = record->hostUnit;
        sent.handle = record->handle;
        sent.placed = record->placed;
        sent.placedColumn = record->placedColumn;
        sent.placedRow = record->placedRow;
        sent.placedColumn2 = record->placedColumn2;
        sent.placedRow2 = record->placedRow2;
        sent.registered = record->registered;
        *record = std::move(sent);
    } else {
        if (sent.adopt) sent.handle = creation.setupIndex;
        units_.push_back(std::move(sent));
        record = &units_.back();
    }

    const bool refused = refuse_ && refuse_(creation, nth);
    if (refused) {
        creation.hostId = -1;
        record->refused = true;
        record->hostId = -1;
        record->points = creation.points;
    } else {
        const auto it = points_.find(record->chosenClass);
        record->points = it != points_.end() ? it->second : 100;
        // Ids run on from 1 and start over after the largest int, never
        // reaching -1, the refusal.
        record->hostId = nextHostId_;
        nextHostId_ = nextHostId_ == std::numeric_limits<int>::max() ? 1 : nextHostId_ + 1;
        if (creationHook_) creationHook_(creation, *record);
        creation.points = record->points;
        creation.hostId = record->hostId;
    }
    std::size_t index = 0;
    while (&units_[index] != record) ++index;  // a deque is not contiguous: find the index
    log_.push_back({LogKind::Creation, index});
}

void Battle::HandleMessage(const TStringLayout* text, int kind, HostHandle unit) {
    messages_.push_back({ReadText(text), kind, unit});
    log_.push_back({LogKind::Message, messages_.size() - 1});
}

}  // namespace host
