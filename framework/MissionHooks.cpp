/*
 * Implements the framework side of MissionHooks: it copies the settings row and looks up teams and
 * ranges. It also orders the router's steps around the mission's hooks. Handle routes an event,
 * runs HandleEvent only when the router passes it on, and prefers a result set by EndWith over the
 * standard end test.
 */
#include "MissionHooks.h"

void SettingsRow::Fill(MissionSettings& settings, const char* title) const {
    settings.title = title;
    settings.field88 = field88;
    settings.field92 = field92;
    settings.playerRaces = playerRaces;
    settings.list2Mask = list2Mask;
    settings.field104 = field104;
    settings.field108 = field108;
    settings.field112 = field112;
    settings.field116 = field116;
    settings.field120 = field120;
    settings.field124 = field124;
    settings.field128 = field128;
}

MissionHooks::MissionHooks(MissionText& text, const MissionMap& map)
    : text_(text), map_(map), battle(text_, map_, *this) {}

void MissionHooks::CreateUnits(int wave) { router_.CreateRows(wave, Get(kDifficulty)); }

Ship* MissionHooks::FirstOf(int team) {
    Team* t = GetTeam(team);
    return t != nullptr ? t->At(0) : nullptr;
}

float MissionHooks::RangeTo(int target, Ship* unit) {
    // kThisUnit measures to the given unit. Any other target measures to its team's first unit,
    // which is null when there is none.
    Ship* other = target == kThisUnit ? unit : FirstOf(target);
    if (playerShip_ == nullptr) return 0.0f;
    return playerShip_->RangeTo(other);
}

int MissionHooks::ReadDifficulty() {
    // The value is stored first, so the default CreateUnits reads the same kDifficulty slot.
    SetState(kDifficulty, battle.GetDifficulty());
    return Get(kDifficulty);
}

void MissionHooks::Configure() {
    router_.Outfits(false);
    ConfigureUnits();
    router_.Opening();
}

void MissionHooks::AddUnit(Ship* unit) {
    router_.Outfits(true);
    router_.Joined();
    OnUnitAdded(unit);
}

int MissionHooks::Handle(const Event& event) {
    // The result is cleared before routing and again after it is copied, so an EndWith result
    // never carries over into the next event.
    ownResult_.reset();
    if (router_.Route(event)) HandleEvent(event);
    const std::optional<int> own = ownResult_;
    ownResult_.reset();
    return own ? *own : CheckOutcome();
}
