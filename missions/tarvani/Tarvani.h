// What the missions of the Tarvani campaign share, declared once: the
// "Tarvani Campaign Map" frame, the order of their text tables, the teams
// and markers, the settings rows, the start prestige by difficulty and the
// final prestige, the kill accounting, the standard start configuration
// and its pairing walks (the other sides' ships too), the taunt cycle, the
// hails, self-destruct, the probe and orbit messages, disengaging, a ship
// to protect, and the outcome table by kills. A mission derives
// from TarvaniMission, gives its texts' places and its own playbook (its
// units, and whatever it adds), and keeps only its own behaviour in its
// hooks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "MissionHooks.h"
#include "Rewards.h"

namespace tarvani {

// Teams: the player's fleet (markers 1 to 3 from the host's setup), the
// main enemy, the second side (allies, or the ship to protect), a third.
inline constexpr int kEnemyTeam = 6;
inline constexpr int kSecondTeam = 7;
inline constexpr int kThirdTeam = 8;

// The family's own state slot: the ship to protect was destroyed.
inline constexpr int kShipLost = kMissionSlots;

// The Felisks' stance towards the Velt starbase they besiege: at war, with
// the second value 0.
inline constexpr Stance kBesieging{6, 0};

// The campaign's sounds.
inline constexpr int kAck = 368;      // hails, probe, orbit
inline constexpr int kKillSound = 301;
inline constexpr int kBoom = 313;     // self-destruct, first
inline constexpr int kBoom2 = 351;    // and second

// Every map is "Tarvani Campaign Map", 40 by 40; a mission gives its cells.
inline constexpr const char* kMapName = "Tarvani Campaign Map";
template <std::size_t N>
consteval MapLayout<N> Map(const MapCell (&cells)[N]) {
    return MapLayout{kMapName, MapGrid{kMapName, {.columns = 40, .rows = 40, .rulerTail = ""}, cells}};
}

// The texts every table holds, at mission-specific places.
inline constexpr const char* kHailLabel = " Hail ";
inline constexpr const char* kSelfDestructLabel = " Self-Destruct ";
inline constexpr const char* kBoomText = " BOOM...you have killed us, sir!";
inline constexpr const char* kOrbitEnterText = " We are now entering standard orbit, sir! ";
inline constexpr const char* kOrbitLeaveText = " We are now leaving orbit, sir!";
inline constexpr const char* kProbeText = " Probe launched, captian... computers are analyzing probe data now.... ";
inline constexpr const char* kWaveText = "\n Captain!  Enemy reinforcements arriving! \n ";
inline constexpr const char* kApproachingText =
    "Approaching Battlestation, sir!  It has activated it's defense platforms...";  // never shown
// The Vorgaths' four hail replies, and what a captured Vorgath ship means.
inline constexpr const char* kVorgathReplies[] = {
    " Nothing but static, sir!  I believe they are jamming our signals... ",
    " Vorgath Ship:  We have nothing to talk about...prepare to die! ",
    " Vorgath Captain:  We will soon discover your secret bases and destroy you forever! ",
    " Vorgath Ship:  I will gut you myself, you pitiful excuse for a starship captain! ",
};
inline constexpr const char* kVorgathCaptured =
    "\n\nWe have captured a Vorgath ship! The engineers are already crawling through it: whatever it can "
    "teach us about their weapons and engines, we will learn.";
inline constexpr const char* kPlatformKillText = "\n We have managed to DESTROY an enemy ship/platform, captain... \n ";
// Turning away from a starbase (Tarvan4 and Tarvan5).
inline constexpr const char* kStarbaseDisengaged =
    "You Disengaged?!:\n\nWith the homeworld in sight you turned away. A real captain will have to kill "
    "that starbase in your place; until then you are reassigned to the refuge's water reclamation "
    "plant, where nobody will ask you to face anything worse than a blocked filter.";

// The Felisks: what they answer a hail, what a captured ship of theirs
// means, and what the missions against them share.
inline constexpr const char* kFeliskNothingToTalk = " Felisk Ship:  We have nothing to talk about...prepare to die! ";
inline constexpr const char* kFeliskTraitors =
    " Felisk Ship:  After we deal with these traitors, we will deal with you! ";
inline constexpr const char* kFeliskCaptured =
    "\n\nWe have captured a Felisk ship! Our engineers will take it apart plate by plate: its shields, its "
    "weapons and its drive will have no secrets from us.";
inline constexpr const char* kFeliskHeldOff =
    "Draw \n\nThe Felisks were held off, but no more than that. Frankly, captain, we expected more of you "
    "and of your crew.";
inline constexpr const char* kVeltShipLost = "Captain, the Velt ship has been destroyed....";
// The Velt missions' taunts (Tarvan6 and Tarvan61).
inline constexpr const char* kFeliskEngage = "Felisks: All ships engage the Tarvanis, but do NOT let the Velt ship escape!";
inline constexpr const char* kFeliskCalling = "Captain, the Felisks are calling for reinforcements!";
inline constexpr const char* kFeliskLitterMates = "Felisk Ship:  Fight to the death, my litter mates! ";
inline constexpr const char* kFeliskPlague = "Felisks:  A plague on Tarvani space! ";
inline constexpr const char* kFeliskOnRoute = "Felisks:  Reinforcements on route.  We will be victorious!!! ";
inline constexpr const char* kFeliskAdmirably = "Felisks:  For methane breathers, you fight admirably!";
// The battle of sector 23 (Tarvan7, and Tarvan7Ally from the other side).
inline constexpr const char* kSector23Replies[] = {
    " Nothing but static, sir!  I believe they are jamming our signals... ",
    kFeliskNothingToTalk,
    " Felisk Captain:  We will soon destroy you forever! ",
    " Felisk Ship:  I will gut you myself, you pitiful excuse for a starship captain! ",
};
inline constexpr const char* kSector23Draw =
    "Draw \n\nWe hurt the Felisks, but sector 23 is still theirs. The base station stands, and the next "
    "attack will find it better defended.";
inline constexpr const char* kSector23Disengaged =
    "You Disengaged?!:\n\nA real captain will have to go back and kill that base station. You, meanwhile, "
    "can guard the supply depot.";
inline constexpr const char* kSector23Taunts[] = {
    "Felisk ship:  So, the Tarvanis can fight after all!",
    "Felisk ship:  This sector will not fall! ",
    "Felisk Basestation:  All ships in sector...we request immediate reinforcement!",
};
inline constexpr const char* kSector23BaseTaunts[] = {
    "BASESTATION:  Reinforcements on route.  We will be victorious!!! ",
    "BASESTATION:  You have twisted our brothers minds... you will not do the same to us!",
    ("Basestation:  Soon the Dudadiveva will fall along with the remaining Tarvani forces... and the renegade "
     "Velt, too!"),
};

// The settings rows (MissionSettings offsets 88 to 128).
inline constexpr SettingsRow kSettings{0, 767, 16, 127, 7, 0, 32767, 9999, 9999, 99, 1};        // missions 2 to 7
inline constexpr SettingsRow kFirstSettings{0, 767, 16, 127, 7, 250, 32767, 0, 9999, 32767, 1};  // Tarvan1

// The start prestige by difficulty 0, 1, 2 (another difficulty sets none),
// and the final one: the bonus on the three best levels.
inline constexpr PrestigeRow kStartPrestige[] = {
    {{200, 150, 120, 0, -5}}, {{240, 180, 120, 0, -5}}, {{300, 220, 120, 0, -5}}};
inline constexpr PrestigeRow kFinalPrestige{{150, 80, 20, 0, -5}};

// Kill accounting: a unit of team 6 destroyed or captured.
struct Points {
    int kill = 25;
    int capture = 50;
};

// The level by kills of the missions whose best level needs exactly nine.
inline constexpr CountLevel kNineKills[] = {{9, 9, 0}, {7, 8, 1}, {10, kNoLimit, 1}, {6, 6, 2}};

// Where a mission's table keeps the campaign's texts. Every table starts
// with the title, the next script, the briefing (2) and the start message
// (3); Tarvan6 has a second script name at 2 and shifts the rest by one.
struct Texts {
    int briefing = 2;
    int start = 3;
    int hail = 4;             // " Hail " (menu label)
    int selfDestruct = 5;     // " Self-Destruct " (menu label)
    int firstHailReply = 6;
    int hailReplies = 4;      // one reply is shown without a draw
    int boom = 10;            // " BOOM...you have killed us, sir!"
    int orbitEnter = 11;      // -1: none
    int orbitLeave = 12;      // -1: none
    int probe = 13;
    int firstOutcome = 14;    // levels 0 to 3
    int disengaged = 18;      // the disengage addendum
    int capture = 19;         // shown at each capture, and the capture addendum
    int kill = 20;
    int firstTaunt = 21;      // ten taunt steps; -1: the mission has its own story
    int allyHail = -1;        // the hail entry on the other sides' ships (menu label); -1: none
    int firstAllyReply = -1;  // its replies: one shown as it is, or drawn at random
    int allyReplies = 1;
};

// A side besides the player's and team 6 that the start configuration
// sets up: each of its ships (raised to level 10.0 first, when `level`)
// gets the attack order against team 6's ship at its list position, or
// against team 6's first ship (`atFirst`: the ship to protect), and the
// ally hail and self-destruct entries.
struct Side {
    int team;
    bool level = false;
    bool atFirst = false;
};
inline constexpr std::size_t kMaxSides = 2;

// What a mission tells the family.
struct Family {
    Texts texts = {};
    SettingsRow settings = kSettings;
    std::span<const Relation> relations = {};  // set one way, in table order
    Points points = {};
    int startTimer = 20;                  // the first taunt after the start message
    std::span<const CountLevel> levels = kNineKills;  // level 3 for any other count
    int ambientKind = MSG_SHORT;          // of the probe and orbit messages
    std::span<const Side> sides = {};     // set up after team 6, in table order (at most kMaxSides)
    // A ship to protect on team 7: its destruction shows this text (a
    // notice) and sets kShipLost, and without it the best level (the rows
    // of level 0, which lead `levels`) cannot be had. -1: none.
    int shipLost = -1;
    bool rehail = false;                  // each hail offers its entry again on the ship hailed
    std::uint32_t noticeTaunts = 0;       // taunt steps shown as notices (bit n: step n)
    std::span<const int> tauntAsides = {};  // by taunt step: a notice shown after it (-1: none)
};

// The relations of the missions with allies on team 7: the player's team
// and team 6 at war, team 7 allied to the player and at war with team 6.
inline constexpr Relation kAlliedRelations[] = {
    {kPlayer, kEnemyTeam, kHostile}, {kPlayer, kSecondTeam, kAllied},   {kSecondTeam, kPlayer, kAllied},
    {kSecondTeam, kEnemyTeam, kHostile}, {kEnemyTeam, kPlayer, kHostile}, {kEnemyTeam, kSecondTeam, kHostile},
};

class TarvaniMission : public MissionHooks {
public:
    TarvaniMission(MissionText& text, const MissionMap& map, const Family& family, const Playbook& mission);

    int GetEnemyTeam() override { return kEnemyTeam; }
    void FillSettings(MissionSettings& settings) override;
    // The difficulty, the start prestige by difficulty, the relations; map 1.
    int SetupBattle(MissionSetup& setup) override;
    bool AcceptSetupUnit(SetupUnit& /*unit*/) override { return true; }
    int GetBriefingIndex() override { return family_.texts.briefing; }
    // The level by kills, with its end message.
    int RateOutcome() override;
    // The disengage addendum, else the capture addendum; the final prestige.
    void ApplyOutcome(int level) override;
    // The next script: text 1, whatever happened.
    int OnFinish(int code) override;

protected:
    // The start prestige for the difficulty read; none for another value.
    void StartPrestige(int bonus = 0);

    const Family& family_;

private:
    std::array<Beats, 10> taunts_;
    MenuEntry menu_[3];
    AreaBlast blast_[1];
    Reaction tally_[3];
    std::array<Reaction, 4> reactions_;
    Outfit start_[2 + kMaxSides];
    Playbook playbook_;
};

// The self-destruct of every unit of the player's team (AreaBlast 0 of the
// family's playbook), as the " Self-Destruct " entry plays it.
inline constexpr int kSelfDestructBlast = 0;

}  // namespace tarvani
