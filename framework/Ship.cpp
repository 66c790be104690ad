/*
 * Keeps the plug-in's copy of one host unit and turns each per-unit action into a host request
 * stamped with the unit's handle by UnitRequest, sent through the shared context. The handle is 0
 * until SetHandle binds the unit. Queries read the host's answer back out of the same request and
 * fall back to 0 when the request fails; some calls also update local state, the event mask and
 * the DISABLED bit.
 */
#include "Ship.h"

#include "Saturate.h"

// team_ and homeTeam_ start equal; SetTeam changes only team_, so the home team keeps the unit's
// first side.
Ship::Ship(const UnitSpec& creation, int team, int race, UnitContext& context)
    : context_(context),
      team_(team),
      homeTeam_(team),
      race_(race),
      hostId_(creation.hostId),
      marker_(creation.marker),
      column_(creation.column),
      row_(creation.row),
      pointValue_(creation.points),
      unitId_(creation.unitId) {}

HostRequest Ship::UnitRequest(int code) const {
    HostRequest request;
    request.code = code;
    request.unit = handle_;
    return request;
}

void Ship::SetOrder(const Ship* target, int order) {
    if (target == nullptr) return;
    HostRequest request = UnitRequest(REQ_ORDER);
    request.first = ORDER_TARGET;
    request.second = order;
    request.third = target->handle_;
    context_.Request(request);
}

void Ship::Withdraw(int first, int second) {
    HostRequest request = UnitRequest(REQ_ORDER);
    request.first = ORDER_WITHDRAW;
    request.second = second;
    request.third = first;
    context_.Request(request);
    // DISABLED is set whatever the host answers, since the request's result is not checked.
    SetStatus(DISABLED, true);
}

void Ship::TakeCommand() {
    HostRequest request = UnitRequest(REQ_TAKE_COMMAND);
    request.first = COMMAND_PLAYER;
    context_.Request(request);
    if (context_.observer != nullptr) context_.observer->Commanded(*this);
}

void Ship::SetLevel(int level) {
    HostRequest request = UnitRequest(REQ_SET_LEVEL);
    request.first = LEVEL_UNIT;
    request.value = static_cast<float>(level);
    context_.Request(request);
}

void Ship::SetLevelAll(int level) {
    HostRequest request = UnitRequest(REQ_SET_LEVEL);
    request.first = LEVEL_ALL;
    request.value = static_cast<float>(level);
    context_.Request(request);
}

void Ship::SetEventMask(int mask) {
    HostRequest request = UnitRequest(REQ_SET_EVENT_MASK);
    request.first = mask;
    context_.Request(request);
    // The mask is kept whether or not the host accepted it; WatchEvents builds on it, so it only
    // adds bits.
    eventMask_ = mask;
}

void Ship::WatchEvents(int mask) { SetEventMask(eventMask_ | mask); }

void Ship::SetMenuItem(int slot, int textIndex, int flag) {
    HostRequest request = UnitRequest(REQ_MENU_ITEM);
    request.first = textIndex;
    request.second = slot;
    // Only the low 8 bits of the flag are sent: 0x1FF goes as 0xFF.
    request.third = flag & 0xFF;
    if (context_.text != nullptr) request.text = (*context_.text)[textIndex];
    context_.Request(request);
}

void Ship::RemoveMenuItem(int slot) {
    HostRequest request = UnitRequest(REQ_MENU_ITEM);
    request.first = MENU_REMOVE;
    request.second = slot;
    request.third = 0;
    context_.Request(request);
}

void Ship::SetName(int textIndex) {
    // Without texts no name request is sent, while the menu and officer requests go out without
    // their text.
    if (context_.text == nullptr) return;
    HostRequest request = UnitRequest(REQ_SET_NAME);
    // The 8-bit copy lives in a copy of the text, valid during the call.
    tString name = (*context_.text)[textIndex];
    request.name = name.CStr();
    context_.Request(request);
}

void Ship::SetOfficerLevel(int slot, int level) {
    HostRequest request = UnitRequest(REQ_OFFICER);
    request.first = slot;
    request.second = level;
    context_.Request(request);
}

void Ship::SetOfficerName(int slot, int textIndex) {
    HostRequest request = UnitRequest(REQ_OFFICER);
    request.first = slot;
    request.second = OFFICER_NAME;
    if (context_.text != nullptr) request.text = (*context_.text)[textIndex];
    context_.Request(request);
}

void Ship::SetAttribute(int code, float value) {
    HostRequest request = UnitRequest(REQ_SET_ATTRIBUTE);
    request.first = code;
    request.value = value;
    context_.Request(request);
}

void Ship::Destroy() {
    SetAttribute(ATTR_29, DESTROY_ATTR_29);
    SetAttribute(ATTR_DAMAGE, DESTROY_DAMAGE);
}

int Ship::SetStock(int group, int item, int count) {
    HostRequest request = UnitRequest(REQ_SET_STOCK);
    request.first = group;
    request.second = item;
    request.third = count;
    if (!context_.Request(request)) return 0;
    // The host writes the resulting count back into third; a failed request gives 0.
    return static_cast<int>(request.third);
}

float Ship::RangeTo(const Ship* other) const {
    if (other == nullptr) return 0.0f;
    HostRequest request = UnitRequest(REQ_QUERY);
    request.first = QUERY_RANGE;
    request.second = static_cast<std::int32_t>(other->handle_);
    if (!context_.Request(request)) return 0.0f;
    return request.value;
}

float Ship::GetCondition() const {
    HostRequest request = UnitRequest(REQ_GET_CONDITION);
    // value is preset to CONDITION_SCALE before sending, and after a successful request value is
    // returned as it then stands.
    request.value = CONDITION_SCALE;
    if (!context_.Request(request)) return 0.0f;
    return request.value;
}

void Ship::GetPosition(int& column, int& row) const {
    HostRequest request = UnitRequest(REQ_GET_POSITION);
    if (!context_.Request(request)) {
        column = 0;
        row = 0;
        return;
    }
    // Host cells count from 0 and these from 1; MoveTo converts back, with both saturating at the
    // int ends.
    column = SaturatingAdd(request.column, 1);
    row = SaturatingAdd(request.row, 1);
}

void Ship::MoveTo(float value, int column, int row, bool negate) {
    moveValue_ = value;
    // EV_ARRIVED is added to the kept mask and the whole mask travels in first, without a separate
    // event-mask request.
    eventMask_ |= EV_ARRIVED;
    HostRequest request = UnitRequest(REQ_MOVE_TO);
    request.column = SaturatingAdd(column, -1);
    request.row = SaturatingAdd(row, -1);
    request.first = eventMask_;
    request.value = negate ? -value : value;
    context_.Request(request);
}

void Ship::Mark() {
    HostRequest request = UnitRequest(REQ_MARK);
    request.first = MARK_UNIT;
    context_.Request(request);
}

int Ship::ScoreValue(int viewerRace) const {
    // Capture is checked first, so a captured unit that is also destroyed counts as captured. With
    // 100 points: captured 200, or 500 for RACE_6, or 100 with host id 0; destroyed 100; disabled
    // 50, or 0 for RACE_6; active 0.
    if (HasStatus(CAPTURED)) {
        if (hostId_ == 0) return pointValue_;
        return ClampToInt(static_cast<long long>(pointValue_) * (viewerRace == RACE_6 ? 5 : 2));
    }
    if (HasStatus(DESTROYED)) return pointValue_;
    if (HasStatus(DISABLED)) return viewerRace == RACE_6 ? 0 : pointValue_ / 2;
    return 0;
}
