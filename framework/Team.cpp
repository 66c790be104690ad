/*
 * Builds and keeps one team's units. Every creation path (a single unit, an adopted host unit, a
 * group) fills a UnitSpec and ends in AddUnit. AddUnit asks the host and, on acceptance, wraps the
 * record in an owned Ship and adds the host's points to the team's total value. Cells arrive
 * counted from 1 and are sent counted from 0. Lookups and counts walk the ships in creation order.
 * Relations and score factors towards each other team are kept here and sent to the host on every
 * change, and Score reads a viewer team's factor towards this one.
 */
#include "Team.h"

#include "Saturate.h"

Team::Team(int index, int race, UnitContext& context)
    : context_(context), index_(index), race_(race), nextUnitId_(index * kTeamIdSpan + 1) {
    // A team holds relation 1 towards itself; every other entry starts at 0.
    if (index_ >= 0 && index_ < TEAM_COUNT) relation_[index_] = 1;
    // Every other team's losses count in full until SetRelation says otherwise.
    for (float& f : scoreFactor_) f = 1.0f;
}

Team::~Team() {
    // The team owns its ships, so they go with it.
    for (Ship* ship : ships_) delete ship;
}

UnitSpec BlankCreation() {
    UnitSpec creation{};
    creation.group = -1;
    creation.setupIndex = -1;
    creation.race = NO_RACE;
    return creation;
}

bool Team::CreateUnit(const char* classCode, int marker, int column, int row, int column2, int row2, int extra) {
    UnitSpec creation = BlankCreation();
    creation.classCode = classCode;
    creation.extra = extra;
    return CreateUnitAt(creation, marker, column, row, column2, row2);
}

bool Team::CreateUnitAt(UnitSpec& creation, int marker, int column, int row, int column2, int row2) {
    // MARKER_BY_CELL is stripped here: only the marker number goes to the host.
    const int m = marker & ~MARKER_BY_CELL;
    // Without a marker the cell is kept at least at (1, 1), and a missing second corner takes the
    // first: the defaults 0, 0, -1, -1 become 1, 1, 1, 1.
    if (m == 0) {
        if (column < 1) column = 1;
        if (row < 1) row = 1;
        if (column2 < 1) column2 = column;
        if (row2 < 1) row2 = row;
    }
    creation.race = race_;
    creation.team = index_;
    creation.marker = m;
    creation.column = SaturatingAdd(column, -1);
    creation.row = SaturatingAdd(row, -1);
    creation.column2 = SaturatingAdd(column2, -1);
    creation.row2 = SaturatingAdd(row2, -1);
    // The id is used up only when the host accepts the unit, so after a refusal the next unit gets
    // the same id.
    creation.unitId = nextUnitId_;
    creation.adopt = 0;
    if (!AddUnit(creation)) return false;
    ++nextUnitId_;
    return true;
}

bool Team::AdoptUnit(int unitId, HostHandle handle) {
    UnitSpec creation = BlankCreation();
    // An adopted unit gets no cell, and its host handle travels in setupIndex.
    creation.column = creation.row = creation.column2 = creation.row2 = -1;
    creation.team = index_;
    creation.unitId = unitId;
    creation.setupIndex = handle;
    creation.adopt = 1;
    creation.race = race_;
    return AddUnit(creation);
}

bool Team::AddUnit(UnitSpec& creation) {
    // Refused when there is no host, when the callback says no, or when it answers host id -1; no
    // Ship is made in any of these cases.
    if (context_.host == nullptr || !context_.host->CreateUnit(creation)) return false;
    if (creation.hostId == -1) return false;
    ships_.push_back(new Ship(creation, index_, race_, context_));
    // totalValue_ is what Score falls back on once the team has left.
    totalValue_ = SaturatingAdd(totalValue_, creation.points);
    return true;
}

// n = 0 is the centre; ring 1 holds n = 1..8, ring 2 n = 9..24. For example n = 1 gives (0, -1), n
// = 3 gives (1, 0), n = 8 gives (-1, -1), and n = 9 starts ring 2 at (-1, -2).
void SpiralOffset(int n, int& dColumn, int& dRow) {
    dColumn = 0;
    dRow = 0;
    if (n <= 0) return;
    int k = 1;
    // Whole rings are subtracted until n falls inside ring k, leaving its 1-based place there: n =
    // 10 becomes 2 in ring 2.
    while (n > 8 * k) {
        n -= 8 * k;
        ++k;
    }
    // Ring k: 8k cells from (-(k-1), -k), in legs of 2k cells towards
    // higher columns, higher rows, lower columns, lower rows.
    int c = -(k - 1);
    int r = -k;
    const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int walked = 0;
    int leg = 0;
    int legWalked = 1;  // the start cell sits one step into the first leg
    // Walks n - 1 steps from the start cell, turning after every 2k steps of a leg.
    while (++walked < n) {
        if (legWalked == 2 * k) {
            ++leg;
            legWalked = 0;
        }
        c += steps[leg][0];
        r += steps[leg][1];
        ++legWalked;
    }
    dColumn = c;
    dRow = r;
}

void Team::CreateGroup(const GroupSpec& group) {
    int marker = group.marker;
    int column = group.column, row = group.row, column2 = group.column2, row2 = group.row2;
    // A by-cell marker is replaced by the map's cells for it, and the group is then laid as if it
    // had no marker; without a map the given cells stay.
    if ((marker & MARKER_BY_CELL) != 0 && (marker & ~MARKER_BY_CELL) != 0) {
        if (context_.map != nullptr) context_.map->MarkerCells(marker & ~MARKER_BY_CELL, column, row, column2, row2);
        marker = 0;
    }
    for (int i = 0; i < group.count; ++i) {
        UnitSpec creation = BlankCreation();
        creation.group = group.extra;
        creation.points = group.preset;
        creation.param = group.param;
        // The group's values go out in the fields GroupSpec names: extra as group, preset as
        // points, budget as hostId.
        creation.hostId = group.budget;
        if (marker != 0) {
            // Results are not checked: a refused unit does not stop the rest, and unit i still
            // takes marker + i.
            CreateUnitAt(creation, marker + i, column, row, column2, row2);
        } else {
            int dc = 0;
            int dr = 0;
            SpiralOffset(i, dc, dr);
            // Only the first corner moves along the spiral; the second corner stays the group's
            // own.
            CreateUnitAt(creation, 0, column + dc, row + dr, column2, row2);
        }
    }
}

void Team::CreateGroupAt(GroupSpec group) {
    group.count = 1;
    group.preset = group.kind;
    CreateGroup(group);
}

Ship* Team::First() {
    // First and Next share cursor_, so starting another walk in the middle of one restarts it.
    cursor_ = 0;
    return Next();
}

Ship* Team::Next() {
    if (cursor_ >= Size()) return nullptr;
    return ships_[static_cast<std::size_t>(cursor_++)];
}

Ship* Team::At(int position) const {
    if (position < 0 || position >= Size()) return nullptr;
    return ships_[static_cast<std::size_t>(position)];
}

Ship* Team::FindByUnitId(int unitId) const {
    for (Ship* ship : ships_)
        if (ship->GetUnitId() == unitId) return ship;
    return nullptr;
}

Ship* Team::FindByHandle(HostHandle handle) const {
    for (Ship* ship : ships_)
        if (ship->GetHandle() == handle) return ship;
    return nullptr;
}

Ship* Team::FindByTag(int tag) const {
    for (Ship* ship : ships_)
        if (ship->GetTag() == tag) return ship;
    return nullptr;
}

int Team::CountActive() const {
    // The empty check comes first, so a team that left without any ship still reports -1.
    if (ships_.empty()) return -1;
    if (left_) return 0;
    int n = 0;
    for (const Ship* ship : ships_)
        if (ship->IsActive()) ++n;
    return n;
}

bool Team::AllRegistered() const {
    for (const Ship* ship : ships_)
        if (!ship->HasStatus(REGISTERED)) return false;
    return true;
}

int Team::HighestHostId() const {
    int highest = -1;
    for (const Ship* ship : ships_)
        if (ship->GetHostId() > highest) highest = ship->GetHostId();
    return highest;
}

float Team::AverageCondition() const {
    // An empty team reads as full condition, and a captured ship counts as 100 whatever its own
    // condition.
    if (ships_.empty()) return 100.0f;
    float sum = 0.0f;
    for (const Ship* ship : ships_) sum += ship->HasStatus(CAPTURED) ? 100.0f : ship->GetCondition();
    return sum / static_cast<float>(ships_.size());
}

void Team::SetRelation(int b, int relation, int relation2, float factor) {
    // A team outside the range changes nothing and sends no request to the host.
    if (b < 0 || b >= TEAM_COUNT) return;
    relation_[b] = relation;
    relation2_[b] = relation2;
    scoreFactor_[b] = factor;
    // The host gets the relation, this team, the other team, relation2 and the factor.
    HostRequest request;
    request.code = REQ_SET_RELATION;
    request.first = relation;
    request.second = index_;
    request.third = b;
    request.fourth = relation2;
    request.value = factor;
    context_.Request(request);
}

int Team::GetRelation(int b) const { return (b < 0 || b >= TEAM_COUNT) ? 0 : relation_[b]; }
int Team::GetRelation2(int b) const { return (b < 0 || b >= TEAM_COUNT) ? 0 : relation2_[b]; }
float Team::GetScoreFactor(int b) const { return (b < 0 || b >= TEAM_COUNT) ? 0.0f : scoreFactor_[b]; }

int Team::Status() const {
    // Order decides: leaving outranks all, a team without ships is beaten, and the first disabled
    // ship settles it even after a captured one.
    if (HasLeft()) return TEAM_LEFT;
    if (ships_.empty()) return TEAM_BEATEN;
    bool captured = false;
    for (const Ship* ship : ships_) {
        if (ship->HasStatus(DISABLED)) return TEAM_DISABLED;
        if (ship->HasStatus(CAPTURED)) captured = true;
    }
    return captured ? TEAM_CAPTURED : TEAM_BEATEN;
}

int Team::Score(const Team* viewer) const {
    // No viewer, or a viewer that left, counts nothing.
    if (viewer == nullptr || viewer->HasLeft()) return 0;
    const float f = viewer->GetScoreFactor(index_);
    // A team that left is worth its whole total times the factor: a total of 250 with factor 0.5
    // gives 125.
    if (HasLeft()) return TruncateToInt(static_cast<float>(totalValue_) * f);
    int sum = 0;
    for (const Ship* ship : ships_)
        sum = TruncateToInt(static_cast<float>(sum) + static_cast<float>(ship->ScoreValue(viewer->GetRace())) * f);
    return sum;
}
