// What the missions of the cartel campaign share, declared once: the chain
// to the next script, the head of their text tables, the settings row, the
// relations set both ways, the crew of five officers, the opening, the
// orbit and probe messages, the kill tally of missions 2 and 3, and the
// rewards; and the builders of the rows and entries their tables repeat
// (the start rows of the player's ships, the escorts and the planets, the
// hail, leaving the campaign, the planet's scan and transporter, the first
// story step). A mission derives from CartelMission, gives its family
// values and its own playbook, and keeps only its own behaviour in its
// hooks.
#pragma once

#include <array>
#include <span>

#include "MissionHooks.h"
#include "Rewards.h"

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
inline constexpr int kStartLevel = 4;   // the player's ships and the enemies
inline constexpr int kEnemyLevels = 6;  // SetLevelAll of enemy ships (missions 2 to 4)
inline constexpr int kOfficerLevel = 5;
inline constexpr int kKillBonus = 25;
inline constexpr int kFirstStoryTimer = 5;  // after the start message
inline constexpr int kScanRange = 30;       // deep scans and range checks: below this
// The start prestige of missions 2 to 6, and the base of every final one.
inline constexpr PrestigeRow kPrestige{{150, 80, 20, 0, -5}};

// The texts the campaign's tables share.
inline constexpr const char* kDifficultyTexts[] = {
    "Captain Level - Easiest   To EXIT campaign, target PLANET, and use comm - GOOD LUCK!",
    "Commodor Level - Average   To EXIT campaign, target PLANET, and use comm - GOOD LUCK!",
    "Admiral Level - Difficult   To EXIT campaign, target PLANET, and use comm - GOOD LUCK!",
};
inline constexpr const char* kCaptainsLog = "Captain's Log, stardate unknown. ";
// The officers in table order: slots 1, 4, 2, 0, 5.
inline constexpr const char* kOfficerNames[] = {" Halvreth ", " Dorran ", " Sorvenne ", " Belmik ", " Nyxara "};
inline constexpr const char* kOrbitEnterText = " We are now entering standard orbit, sir! ";
inline constexpr const char* kOrbitLeaveText = " We are now leaving orbit, sir!";
inline constexpr const char* kProbeText = "Probe Away, Captain!  Analyzing information now...";
inline constexpr const char* kScanOnText = "Commensing deep scan of this system, captain...";
inline constexpr const char* kScanOffText = "Terminating deep scan of system...";
inline constexpr const char* kSelfDestructText = " Initiating Self-Destruct sequence now! ";
inline constexpr const char* kLeavingText = " Now leaving Vessik Campaign.... Hit ESC to end mission...  \n ";
inline constexpr const char* kHailVessikLabel = "Hail Vessik";
inline constexpr const char* kHailPlanetLabel = "Hail Planet ";
inline constexpr const char* kExitCampaignLabel = "Exit Campaign";
inline constexpr const char* kSelfDestructLabel = "Self Destruct";
inline constexpr const char* kPlanetStatic =
    "Hailing the planet, sir... no response... nothing but static on all channels...";
inline constexpr const char* kVessikKilled = "We destroyed an enemy Vessik ship, sir! ";
inline constexpr const char* kVessikCaptured = "We captured an enemy Vessik ship, sir! ";
// The lower outcome texts of missions 4 to 6.
inline constexpr const char* kMinorVictoryText =
    "Minor Victory \n \nNot a bad job, but could have been a lot better.  Try the mission again.  Dissmissed.";
inline constexpr const char* kDefeatText = "Defeat\n\nYou took more than you dished out. Lick your wounds and try again.";
inline constexpr const char* kDevastatingText =
    "Devastating Defeat!\n\nThe cartel cannot afford messes like this one. Go back to the academy missions "
    "before you lose another ship.";
// Story lines of missions 5 and 6.
inline constexpr const char* kPirateLife = "Har!  'Tis the pirate life for me! ";
inline constexpr const char* kEngineOutput =
    "Engineering:  Why can't we double our engine output?  Aren't we supposed to be able to do that? ";
inline constexpr const char* kWishImploder =
    "Weapons Officer:  Man, I wish we had our Globarin imploding device with us... ";

// Where a mission's table keeps the campaign's shared texts.
struct Head {
    int briefing;      // GetBriefingIndex
    int start;         // "Captain's Log, stardate unknown. ", shown at the start
    int firstOfficer;  // five names in table order: slots 1, 4, 2, 0, 5
    int difficulty;    // the texts for difficulty 0, 1, 2; -1: none
};
// Missions 3 to 7; Corvale2 has no difficulty texts and its head is shorter.
inline constexpr Head kHead{.briefing = 7, .start = 8, .firstOfficer = 10, .difficulty = 4};

// What a mission tells the family.
struct Family {
    Head head;
    int orbitEnter;    // " We are now entering standard orbit, sir! "
    int orbitLeave;    // " We are now leaving orbit, sir!"
    int probe;         // "Probe Away, Captain!  Analyzing information now...", kind 4
    int firstOutcome;  // the five outcome texts, levels 0..4
    // The kill tally of missions 2 and 3 (-1: none): a team-6 unit
    // destroyed shows the kill text, one captured the capture text (also
    // an end text after the level's); each adds 1 kill and 25 bonus.
    int killText = -1;
    int captureText = -1;
    PrestigeRow start = kPrestige;  // set in SetupBattle; the final one is always kPrestige and the bonus
    std::span<const Relation> relations;  // set both ways in SetupBattle
    int probeKind = MSG_NOTICE;            // the probe message's kind (the side mission: 1)
    int firstStoryTimer = kFirstStoryTimer;  // timer 13 after the start message (the side mission: 15)
};

class CartelMission : public MissionHooks {
public:
    CartelMission(MissionText& text, const MissionMap& map, const Family& family, const Playbook& mission);

    int GetEnemyTeam() override { return kEnemyTeam; }
    void FillSettings(MissionSettings& settings) override;
    int SetupBattle(MissionSetup& setup) override;
    int GetBriefingIndex() override { return family_.head.briefing; }
    void ApplyOutcome(int level) override;
    int OnFinish(int code) override;

private:
    const Family& family_;
    Officer crew_[5];
    std::array<Reaction, 3> ambient_;
    Reaction tally_[2];
    Playbook playbook_;
};

// ---- Rows and entries the missions' tables repeat ---------------------------

// The start row of the player's ships: the first takes command; each,
// paired with the team-6 unit at its list position, gets level 4 (not in
// the starbase's defence), the attack order, its name (the first ship and
// the second have theirs, later ones none), the mission's stores, the five
// officers, the two menu items, and watches the orbit events (and the
// scan from mission 4 on, arrivals in mission 7).
struct Fleet {
    int name;
    int slot1 = -1;  // -1: no menu items
    Beat slot2 = {};  // Offer(2, label), or OfferDevice(2, device, label once used)
    bool watchScan = false;
    int secondName = -1;
    bool level = true;
    bool stores = false;  // Load(): the playbook's stores
    bool watchArrival = false;
};
constexpr Outfit PlayerFleet(const Fleet& fleet) {
    using namespace beats;
    Beats each = fleet.level ? Beats{Level(kStartLevel)} : Beats{};
    each.Then(Order(ORDER_ATTACK));
    if (fleet.secondName < 0) {
        each.Then(If(IsFirst())).Then(Name(fleet.name)).Then(EndIf());
    } else {
        each.Then(If(IsFirst())).Then(Name(fleet.name)).Then(Else());
        each.Then(If(AtPosition(1))).Then(Name(fleet.secondName)).Then(EndIf()).Then(EndIf());
    }
    if (fleet.stores) each.Then(Load());
    each.Then(Crew());
    if (fleet.slot1 >= 0) each.Then(Offer(1, fleet.slot1)).Then(fleet.slot2);
    each.Then(Watch(EV_ORBIT_ENTER)).Then(Watch(EV_ORBIT_LEAVE));
    if (fleet.watchScan) each.Then(Watch(EV_SCAN));
    if (fleet.watchArrival) each.Then(Watch(EV_ARRIVED));
    return {.team = kPlayer, .pairWith = kEnemyTeam, .first = {Command()}, .each = each};
}

// The escorts of team 6 in missions 2 and 3, each aimed at the player's
// ship at its list position: at the start their levels, then their
// stores, the attack order, the hail and the device entry; units that
// join later get the same without the levels.
struct EscortRow {
    int hail;
    Beat device;
    Beats stores = {};
    bool atStart = true;
};
constexpr Outfit Escorts(const EscortRow& row) {
    using namespace beats;
    Beats each = row.atStart ? Beats{Level(kStartLevel), LevelAll(kEnemyLevels)} : Beats{};
    each.Then(row.stores).Then(Order(ORDER_ATTACK)).Then(Offer(1, row.hail)).Then(row.device);
    return {.team = kEnemyTeam, .pairWith = kPlayer, .each = each};
}

// The planets of team 7 (or another team's): the first one named; each
// aimed at the player's ship at its list position, then `menu` (its items
// and watched events).
constexpr Outfit Planets(int name, const Beats& menu, int team = kPlanetTeam) {
    using namespace beats;
    Beats each = {Order(ORDER_ATTACK)};
    each.Then(menu);
    return {.team = team, .pairWith = kPlayer, .first = {Name(name)}, .each = each};
}

// A hail with four replies: the sound, a draw of 0 to 3, the hail offered
// again on the unit, the reply, and `then`.
constexpr Beats Hail(int label, int firstReply, Beat then) {
    using namespace beats;
    return {Sound(kAck), Draw(4), Offer(1, label), ShowDrawn(firstReply), then};
}

// Leaving the campaign ("Self Destruct" from mission 4 on): the leaving
// text, the two sounds and the exit flag, which OnFinish reads. In
// mission 7 the battle ends there and then (`atOnce`, result 8).
constexpr Beats Leave(int text, bool atOnce = false) {
    using namespace beats;
    Beats leave = {Show(text), Sound(kLeaving), Sound(kLeaving2), Set(kExit)};
    if (atOnce) leave.Then(EndWith(RESULT_OPPONENT_OTHER));
    return leave;
}
// "Exit Campaign" of missions 2 and 3: leaving, and the device's label
// back in slot 2 of the player's first ship.
constexpr Beats ExitCampaign(int text, int deviceLabel) {
    using namespace beats;
    return Beats(Leave(text)).Then(OnFirstOf(kPlayer)).Then(Offer(2, deviceLabel));
}

// The planet's scan and transporter of missions 2 and 3: the scan shows its
// text with sound 357 from within 30 (else sound 127 and the too-far
// text); the transporter shows its text with sound 122 from within 5,
// keeps it as an end text, sets the found flag and puts the device entry
// on the planet (else the too-far text and sound 127).
struct PlanetTexts {
    int scanLabel, scanned, scanTooFar;
    int beamLabel, beamed, beamTooFar;
    int found;    // the mission's flag
    Beat device;  // the device entry
};
constexpr ScanAndBeam Planet(const PlanetTexts& t) {
    using namespace beats;
    return {.planet = kPlanetTeam,
            .scanLabel = t.scanLabel,
            .scanned = {Show(t.scanned), Sound(kScanned)},
            .scanTooFar = {Sound(kRefused), Show(t.scanTooFar)},
            .beamLabel = t.beamLabel,
            .beamed = {Show(t.beamed), Sound(kBeamed), AddEnd(t.beamed), Set(t.found), t.device},
            .beamTooFar = {Show(t.beamTooFar), Sound(kRefused)}};
}

// The last story step of missions 2 and 3: the reinforcements' notice, the
// alarm, wave 1 on the first pass only (`came`, a mission flag, marks it),
// and the story back to step 6, so that steps 6 to 14 loop.
constexpr Beats Reinforcements(int text, int came) {
    using namespace beats;
    return {Show(text, MSG_NOTICE), Sound(kAlarm), If(IsClear(came)), Wave(1), Set(came), EndIf(), Timer(30), GoTo(6)};
}

// Story step 0 of missions 3 to 7: the difficulty text (kind 4), the log
// entry (text 9), the timer restarted, then sound 369.
constexpr Beats FirstStep(const Head& head, int timer) {
    using namespace beats;
    return {ShowNth(head.difficulty, kDifficulty, 3, MSG_NOTICE), Show(9), Timer(timer), Sound(kStory)};
}

}  // namespace cartel
