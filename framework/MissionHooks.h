// MissionHooks: what a mission supplies, and the state its hooks run on.
//
// A mission source derives one class from MissionHooks (or from its
// family's base), declares its tables once (Declare, Playbook.h), overrides
// the hooks its description gives and hands its single static instance to
// the framework by defining TheMission(). The framework calls a mission
// through the twelve hooks below, and through Perform for the actions
// (Act) its tables name. The tables themselves are played by the
// framework: a hook holds only what no table can say.
#pragma once

#include <cstdint>
#include <optional>

#include "BattleState.h"
#include "Event.h"
#include "MissionMap.h"
#include "MissionState.h"
#include "MissionText.h"
#include "Outcome.h"
#include "Playbook.h"
#include "Router.h"

// A mission's row of settings values (the record's integer fields, offsets
// 88 to 128).
struct SettingsRow {
    int field88, field92, playerRaces, list2Mask, field104, field108, field112, field116, field120, field124,
        field128;

    void Fill(MissionSettings& settings, const char* title) const;
};

class MissionHooks : private UnitObserver {
public:
    MissionHooks(MissionText& text, const MissionMap& map);
    virtual ~MissionHooks() = default;
    MissionHooks(const MissionHooks&) = delete;
    MissionHooks& operator=(const MissionHooks&) = delete;

    // ---- The twelve hooks ---------------------------------------------------
    // 1. The opponent team of the standard end test.
    virtual int GetEnemyTeam() { return 6; }
    // 2. Fill the settings record (title and integer fields); only that.
    virtual void FillSettings(MissionSettings& settings) = 0;
    // 3. Relations, prestige, races; returns the map number counted from 1.
    virtual int SetupBattle(MissionSetup& setup) = 0;
    // 4. True to create the host's setup unit; may change its marker.
    virtual bool AcceptSetupUnit(SetupUnit& /*unit*/) { return false; }
    // 5. Create the mission's own units (wave 0 at setup). By default the
    // declared unit rows of that wave, at the difficulty last read.
    virtual void CreateUnits(int wave);
    // 6. Text index of the briefing.
    virtual int GetBriefingIndex() { return 1; }
    // 7. Once every unit is bound, between the declared outfits and the
    // declared opening: what the tables do not say.
    virtual void ConfigureUnits() {}
    // 8. A unit registered after ConfigureUnits, after the later outfits.
    virtual void OnUnitAdded(Ship* /*unit*/) {}
    // 9. The mission's own part of one event, after its tables. Afterwards
    // the standard end test (CheckOutcome) gives the result, unless the
    // mission stated its own with EndWith.
    virtual void HandleEvent(const Event& /*event*/) {}
    // 10. The outcome level 0..4.
    virtual int RateOutcome() = 0;
    // 11. End texts (and perhaps prestige) for the level.
    virtual void ApplyOutcome(int level) = 0;
    // 12. After the battle: may name the next script.
    virtual int OnFinish(int /*code*/) { return 0; }

    // The mission's own part of a list of beats: Act(action), played for
    // a unit (or none). Nothing by default.
    virtual void Perform(int /*action*/, Ship* /*unit*/) {}

    // ---- What the hooks use -------------------------------------------------
private:
    // Declared before the battle, which keeps references to them.
    MissionText& text_;
    MapReader map_;
    Ship* playerShip_ = nullptr;

public:
    BattleState battle;
    int playerTeam = 0;
    // The low byte of value1 of the last EV_SCAN.
    std::uint8_t scanState = 0;

    // The unit the player commands: set when a unit takes command and when
    // the host reports another; null until then.
    Ship* PlayerShip() const { return playerShip_; }
    // The player's team; null when the host gave an index outside 0..19.
    Team* PlayerTeam() { return battle.GetTeam(playerTeam); }
    Team* EnemyTeam() { return battle.GetTeam(GetEnemyTeam()); }
    // A team by index, kPlayer for the player's (created on first use).
    Team* GetTeam(int index) { return battle.GetTeam(index == kPlayer ? playerTeam : index); }
    // The first unit of a team; null when there is none.
    Ship* FirstOf(int team);
    // The range from the player's ship to the first unit of a team, or to
    // `unit` for kThisUnit; 0.0 when either is missing.
    float RangeTo(int target, Ship* unit = nullptr);
    // The standard end test with this mission's teams.
    int CheckOutcome() { return battle.CheckOutcome(playerTeam, playerShip_, GetEnemyTeam()); }
    // Asks the host for the difficulty and keeps it in kDifficulty.
    int ReadDifficulty();

    // The mission's flags and counters (MissionState.h). (Named apart from
    // the beats Set and Add, which tables inside a mission's class use.)
    int Get(int slot) const { return state_.Get(slot); }
    bool Flag(int slot) const { return state_.Flag(slot); }
    void SetState(int slot, int value = 1) { state_.Set(slot, value); }
    void AddState(int slot, int n) { state_.Add(slot, n); }

    // The outcome: end texts, prestige, and whether a rating won.
    void AddEndMessage(int textIndex) { outcome_.AddEndMessage(textIndex); }
    void SetPrestige(const PrestigeRow& row, int bonus = 0) { outcome_.SetPrestige(row, bonus); }
    const Outcome& GetOutcome() const { return outcome_; }

    // Inside HandleEvent: this event's result is `result` (usually 8, the
    // mission's own end), not the standard end test's.
    void EndWith(int result) { ownResult_ = result; }

    // Plays a list of beats for a unit (null: none); returns its last draw.
    int Play(const Beats& beats, Ship* unit = nullptr) { return router_.Play(beats, unit); }
    // Whether the one-shot device of that label is used up.
    bool DeviceUsed(int label) const { return router_.DeviceUsed(label); }

    // The title for the settings: the 8-bit copy of text 0.
    const char* TitleCStr() { return text_[0].CStr(); }
    MissionText& Text() { return text_; }
    MapReader& Map() { return map_; }

    // ---- The framework's side -----------------------------------------------
    // Called by the script object before anything else: the host's
    // callbacks every request goes through.
    void Connect(const HostLink& host) { battle.Connect(host); }
    // ConfigureUnits with the declared outfits before it and the opening
    // after it.
    void Configure();
    // OnUnitAdded with the declared later outfits before it.
    void AddUnit(Ship* unit);
    // The event's tables, then HandleEvent; returns the mission's own
    // result, or the standard end test's.
    int Handle(const Event& event);

protected:
    // The tables the framework plays: the family's first, then the
    // mission's. Declared once, in the constructor; the playbook is
    // copied, the tables it names are the mission's static data.
    void Declare(const Playbook& playbook) { router_.Declare(playbook); }

private:
    // The dispatcher follows the host's player ship and settles results;
    // setup starts the outcome.
    friend int DispatchEvent(MissionHooks& mission, const HostEvent& event);
    friend int InitializeBattle(MissionHooks& mission, const HostLink& host, MissionSetup& setup);

    void Commanded(Ship& ship) override { playerShip_ = &ship; }

    MissionState state_;
    Outcome outcome_;
    Router router_{*this};
    std::optional<int> ownResult_;
};

// Defined once by every mission source: its one static mission object.
MissionHooks& TheMission();
