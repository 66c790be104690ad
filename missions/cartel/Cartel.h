// What the missions of the cartel campaign share: the chain to the next
// script, the head of their text tables, the settings row, the relations
// set both ways, the crew of five officers, the outfit of the player's
// ships and its pairing walk, the story timer's step 0, the kill
// accounting and rewards, the orbit and probe messages, the deep scan, and
// the actions a mission's beats may ask for (leaving the campaign, the
// difficulty text). A mission derives from CartelMission, gives its data,
// and keeps only its own behaviour in its hooks.
#pragma once

#include <functional>
#include <span>

#include "Beats.h"
#include "Menu.h"
#include "MissionHooks.h"
#include "Rewards.h"
#include "Story.h"
#include "Units.h"
#include "Waves.h"

namespace cartel {

// The campaign's settings row.
SettingsRow Settings();

// The chain: a won mission names text 2 (the next mission), one the player
// chose to leave text 3 ("CorvaleExit.scr"), any other text 1 (itself, to
// be played again).
inline constexpr Chain kChain{.won = 2, .exit = 3, .replay = 1};

// The campaign's sounds.
inline constexpr int kAck = 368;       // menu choices, orbit, probe, device use
inline constexpr int kStory = 369;     // story messages and headline events
inline constexpr int kAlarm = 301;     // reinforcements, goal events
inline constexpr int kLeaving = 313;   // leaving the campaign or self-destruct, first
inline constexpr int kLeaving2 = 351;  // and second
inline constexpr int kRefused = 127;   // out of range
inline constexpr int kScanned = 357;   // a planet scanned
inline constexpr int kBeamed = 122;    // transporter success

inline constexpr int kEnemyTeam = 6;
inline constexpr int kPlanetTeam = 7;
inline constexpr int kStartLevel = 4;  // the player's ships and the enemies
inline constexpr int kEnemyLevels = 6;  // SetLevelAll of enemy ships (missions 2 to 4)
inline constexpr int kOfficerLevel = 5;
inline constexpr int kKillBonus = 25;
inline constexpr int kFirstStoryTimer = 5;  // after the start message
inline constexpr float kScanRange = 30.0f;  // deep scans and range checks: below this

// Where a mission's table keeps the campaign's shared texts.
struct Head {
    int briefing;      // GetBriefingIndex
    int start;         // "Captain's Log, stardate unknown. ", shown at the start
    int firstOfficer;  // five names in table order: slots 1, 4, 2, 0, 5
    int difficulty;    // the texts for difficulty 0, 1, 2; -1: none
};
// Missions 3 to 7; Corvale2 has no difficulty texts and its head is shorter.
inline constexpr Head kHead{.briefing = 7, .start = 8, .firstOfficer = 10, .difficulty = 4};

// A relation set in SetupBattle, always both ways with factor 1.0; a team
// is kPlayer for the player's.
struct Relation {
    int a, b, relation, second;
};

// The outfit of each ship of the player's team, in list order, paired
// with the team-6 unit at the same position: level, order, name, stores,
// the five officers, the two menu items, and the events it watches.
struct Outfit {
    bool level = true;                // SetLevel(4) (not in mission 6)
    int name = -1;                    // text
    std::span<const Stock> stores = {};  // missions 6 and 7
    int slot1 = -1;                   // label
    int slot2 = -1;                   // label, or kDeviceEntry
    std::span<const int> watch = {};  // WatchEvents, one request each
};
// In an outfit's slot 2: the mission's device entry (OfferDevice).
inline constexpr int kDeviceEntry = -1;

// Actions of the family that a mission's beats ask for with Act.
enum FamilyAction {
    kDifficultyText = 1000,  // the difficulty text of the current difficulty, kind 4
    kLeave,                  // the exit flag: OnFinish names the exit script
    kDeviceOnFlagship,       // slot 2 of the player's first ship: the device's label, used or not
    kDeviceHere,             // slot 2 of the unit the beats are played for: the device entry
};
// The mission's own actions are numbered from here.
inline constexpr int kMissionActions = 1;

// What a mission tells the family.
struct Family {
    Head head;
    int orbitEnter;    // " We are now entering standard orbit, sir! "
    int orbitLeave;    // " We are now leaving orbit, sir!"
    int probe;         // "Probe Away, Captain!  Analyzing information now..."
    int firstOutcome;  // the five outcome texts, levels 0..4
    int deviceLabel;   // the one-shot device's menu label ("Use Quantum Detonator"...), -1: none
    PrestigeRow start;
    std::span<const Relation> relations;
    std::span<const UnitRow> units;
    std::span<const Beats> story;
};

class CartelMission : public MissionHooks {
public:
    CartelMission(MissionText& text, const MissionMap& map, const Family& family);

    int GetEnemyTeam() override { return kEnemyTeam; }
    void FillSettings(MissionSettings& settings) override;
    int SetupBattle(MissionSetup& setup) override;
    void CreateUnits(int wave) override;
    int GetBriefingIndex() override { return family_.head.briefing; }
    int RateOutcome() override;
    void ApplyOutcome(int level) override;
    int OnFinish(int code) override;
    void Perform(int action, Ship* unit) override;

protected:
    // The mission's rating; a level of 0 or 1 wins the mission.
    virtual int Rate() = 0;
    // End texts after the level's (a capture, say); none by default.
    virtual void AddEndTexts(int /*level*/) {}
    // The mission's own actions of its beats (numbered from kMissionActions).
    virtual void OwnAction(int /*action*/, Ship* /*unit*/) {}
    // Offers the mission's device entry in slot 2 of the unit.
    virtual void OfferDevice(Ship& /*unit*/) {}

    // The start: command of the first ship, then the outfit of every ship
    // of the player's team.
    void OutfitPlayerTeam(const Outfit& outfit);
    // Every enemy of team 6, each against the player's ship at the same
    // list position: at the start (`atStart`) its levels, then its stores,
    // the attack order, the hail in slot 1 and the device entry in slot 2.
    // Units added later get the same without the levels.
    void ArmEscorts(int hail, std::span<const Stock> stores, bool atStart);
    // The planets of team 7: the first one named, each ordered at the
    // player's ship at its list position, with its menu (slot 2 only when
    // given) and the events it watches.
    void OutfitPlanets(int name, int slot1, int slot2, std::span<const int> watch = {});
    // The five officers named by the head, each at level 5.
    void Crew(Ship& ship);
    // Start configuration, the end: the start message and the story timer.
    void Open();
    // The standard orbit and probe messages; true when the event was one.
    bool OrbitOrProbe(const Event& event);
    // Kill accounting of missions 2 and 3.
    void CountKill(int text);
    void CountCapture(int text);
    // The deep scan switched by EV_SCAN: the start or stop text, the
    // flag, and the event watched again on the unit. Started() and
    // Stopped() run in between: the mission's range checks.
    void DeepScan(const Event& event, int onText, int offText, const std::function<void()>& started,
                  const std::function<void()>& stopped);
    // The first unit of a team, and of the player's team; null when there
    // is none (or the host named a team outside 0..19).
    Ship* FirstOf(int team);
    Ship* Flagship() { return FirstOf(playerTeam); }
    // The range from the player's ship to the first unit of a team (0.0
    // when either is missing: in range).
    float RangeToTeam(int team);
    // Within the campaign's scan range (below it).
    bool InScanRange(int team) { return RangeToTeam(team) < kScanRange; }

    const Family& family_;
    Story story_;
    Waves waves_;
    int difficulty_ = 0;
    int bonus_ = 0;
    int kills_ = 0;
    bool captured_ = false;
    bool scanOn_ = false;
    bool won_ = false;
    bool exit_ = false;
};

}  // namespace cartel
