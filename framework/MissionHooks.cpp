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
    : text_(text), map_(map), battle(text_, map_, playerShip) {}

int MissionHooks::Handle(const Event& event) {
    ownResult_.reset();
    HandleEvent(event);
    const std::optional<int> own = ownResult_;
    ownResult_.reset();
    return own ? *own : CheckOutcome();
}
