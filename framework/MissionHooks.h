// MissionHooks: what a mission supplies, and the state its hooks run on.
//
// A mission source derives one class from MissionHooks (or from its
// family's base), overrides the hooks its description gives and hands its
// single static instance to the framework by defining TheMission(). The
// framework calls a mission only through these twelve hooks.
#pragma once

#include <cstdint>
#include <optional>

#include "BattleState.h"
#include "Beats.h"
#include "MissionMap.h"
#include "MissionText.h"

// One host event as the mission sees it.
struct Event {
    int code = 0;
    Ship* unit = nullptr;  // null for events about no unit (timers, teams leaving)
    // The event's argument: the unit field (the timer number of EV_TIMER,
    // the team of EV_TEAM_LEFT), or value1 for the codes that carry their
    // argument there (EV_MENU: the chosen entry's text index).
    int arg = 0;
    int value1 = 0, value2 = 0, value3 = 0, value4 = 0;
};

// A mission's row of settings values (the record's integer fields, offsets
// 88 to 128).
struct SettingsRow {
    int field88, field92, playerRaces, list2Mask, field104, field108, field112, field116, field120, field124,
        field128;

    void Fill(MissionSettings& settings, const char* title) const;
};

class MissionHooks {
public:
    MissionHooks(MissionText& text, const MissionMap& map);
    virtual ~MissionHooks() = default;
    MissionHooks(const MissionHooks&) = delete;
    MissionHooks& operator=(const MissionHooks&) = delete;

    // 1. The opponent team of the standard end test.
    virtual int GetEnemyTeam() { return 6; }
    // 2. Fill the settings record (title and integer fields); only that.
    virtual void FillSettings(MissionSettings& settings) = 0;
    // 3. Relations, prestige, races; returns the map number counted from 1.
    virtual int SetupBattle(MissionSetup& setup) = 0;
    // 4. True to create the host's setup unit; may change its marker.
    virtual bool AcceptSetupUnit(SetupUnit& /*unit*/) { return false; }
    // 5. Create the mission's own units (wave 0 at setup).
    virtual void CreateUnits(int wave) = 0;
    // 6. Text index of the briefing.
    virtual int GetBriefingIndex() { return 1; }
    // 7. Once every unit is bound: names, orders, menus, opening text, timer.
    virtual void ConfigureUnits() = 0;
    // 8. A unit registered after ConfigureUnits.
    virtual void OnUnitAdded(Ship* /*unit*/) {}
    // 9. The mission's script for one event. Afterwards the standard end
    // test (CheckOutcome) gives the result, unless the hook stated its own
    // with EndWith.
    virtual void HandleEvent(const Event& /*event*/) {}
    // 10. The outcome level 0..4.
    virtual int RateOutcome() = 0;
    // 11. End texts (and perhaps prestige) for the level.
    virtual void ApplyOutcome(int level) = 0;
    // 12. After the battle: may name the next script.
    virtual int OnFinish(int /*code*/) { return 0; }

    // Inside HandleEvent: this event's result is `result` (usually 8, the
    // mission's own end), not the standard end test's.
    void EndWith(int result) { ownResult_ = result; }

    // Plays a list of beats (Beats.h) for a unit (null: none); the unit
    // beats (Offer, Watch, Level, Name) do nothing without one. Returns the
    // last draw of the list (0 without one).
    int Play(const Beats& beats, Ship* unit = nullptr);
    // The mission's own part of a list of beats: Act(action). Nothing by
    // default.
    virtual void Perform(int /*action*/, Ship* /*unit*/) {}

    // The standard end test with this mission's teams.
    int CheckOutcome() { return battle.CheckOutcome(playerTeam, playerShip, GetEnemyTeam()); }
    // The player's team; null when the host gave an index outside 0..19.
    Team* PlayerTeam() { return battle.GetTeam(playerTeam); }
    Team* EnemyTeam() { return battle.GetTeam(GetEnemyTeam()); }
    Team* GetTeam(int index) { return battle.GetTeam(index); }

    // The title for the settings: the 8-bit copy of text 0.
    const char* TitleCStr() { return text_[0].CStr(); }
    MissionText& Text() { return text_; }
    MapReader& Map() { return map_; }

    // Called by the script object before anything else: the host's
    // callbacks every request goes through.
    void Connect(const HostLink& host) { battle.Connect(host); }
    // Runs HandleEvent and returns its result: the mission's own, or the
    // standard end test's.
    int Handle(const Event& event);

    int playerTeam = 0;
    Ship* playerShip = nullptr;
    std::uint8_t scanState = 0;

private:
    // Declared before the battle, which keeps references to them.
    MissionText& text_;
    MapReader map_;

public:
    BattleState battle;

private:
    std::optional<int> ownResult_;
};

// Defined once by every mission source: its one static mission object.
MissionHooks& TheMission();
