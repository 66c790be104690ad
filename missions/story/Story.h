// What the stand-alone story missions share, declared once: the layout of
// their text tables and the texts they hold in common, the teams, the
// settings and relations, the start configuration and its pairing walks,
// the two hails and self-destruct, the probe and orbit messages,
// disengaging, the prestige by difficulty and the next script. A mission
// derives from StoryMission (or from PursuitMission, Pursuit.h), tells the
// family where its texts stand and how its sides pair, and keeps only its
// own behaviour in its tables and hooks.
#pragma once

#include <array>
#include <span>

#include "MissionHooks.h"
#include "Rewards.h"

namespace story {

// Teams: the player's ships (markers 1 to 3 from the host's setup), the
// enemy, and the second side (the Saurok cruiser, or the outposts).
inline constexpr int kEnemyTeam = 6;
inline constexpr int kSecondTeam = 7;

// The family's sounds.
inline constexpr int kAck = 368;       // hails, probe, orbit, the officers' rescue
inline constexpr int kKillSound = 301;
inline constexpr int kBoom = 313;      // self-destruct, first
inline constexpr int kBoom2 = 351;     // and second
inline constexpr int kStoryTimer = 24;  // every taunt step restarts timer 13 with this

// Every table starts the same: the title, the next script, the briefing,
// the start message, the three menu labels, the three officers' names,
// the rescue message and the two rescue addenda.
inline constexpr int kBriefing = 2;
inline constexpr int kStart = 3;
inline constexpr int kFirstHail = 4;      // "Hail SAUROK", "Hail Outpost"
inline constexpr int kSecondHail = 5;     // "Hail SELVARAN", "Hail FED"
inline constexpr int kSelfDestruct = 6;   // "Self-Destruct"
inline constexpr int kFirstOfficer = 7;   // the three names, 7 to 9
inline constexpr int kRescueText = 10;
inline constexpr int kBonusText = 11;     // the officers rescued
inline constexpr int kMissedText = 12;    // the officers never found

// The texts the tables hold in common.
inline constexpr const char* kSaurokHail = "Hail SAUROK";
inline constexpr const char* kSelvaranHail = "Hail SELVARAN";
inline constexpr const char* kSelfDestructLabel = "Self-Destruct";
inline constexpr const char* kOfficerNames[] = {"Sorvenne", "Belmik", "Nyxara"};
inline constexpr const char* kRescueMessage =
    "SECURITY:  CAPTAIN!  We found three prisoners in the brig of the captured ship: science officer Sorvenne, "
    "helm officer Belmik and security officer Nyxara, the legends themselves.  They are grateful, and they have "
    "asked to serve aboard our ship.";
inline constexpr const char* kBonusAddendum =
    "\n \n BONUS!  Captain, we rescued 3 legendary crewmen off that ship!  They have agreed to join your crew.  "
    "Nice Job!";
inline constexpr const char* kMissedAddendum =
    "\n \nWe never found the source of that distress call, captain.  Somebody out there is still waiting.  "
    "OBJECTIVES NOT MET: the rescue of the crewmen.";
inline constexpr const char* kPatrolLog =
    "Captain's log: day nineteen of our deep-space patrol along the Selvaran border.  Nothing on the sensors, "
    "nothing on the comm.  An uneventful watch, so far.";
inline constexpr const char* kSaurokExpectsNothing =
    "SAUROK SHIP:  We expect nothing from you, Dudadiveva.  But remember that the choices you make here will "
    "have consequencesss, for your people and for mine.";
inline constexpr const char* kSelfDestructText = "Self Destruct Initiated....bye! ";
inline constexpr const char* kOrbitEnterText = " We are now entering standard orbit, sir! ";
inline constexpr const char* kOrbitLeaveText = " We are now leaving orbit, sir!";
inline constexpr const char* kProbeText = " Probe launched, captian... computers are analyzing probe data now.... ";
inline constexpr const char* kSelvaranDestroyed = "Captain, a SELVARAN ship has been destroyed... ";
inline constexpr const char* kSelvaranHailed =
    "Selvaran Ship:  Do not interfere.  This is a Selvaran matter, and whoever stands in our way will share the "
    "fate of those we hunt.";
inline constexpr const char* kDraw =
    "Draw \n\nYou did enough damage to stop the intruders, and no more.  Nobody will sing songs about this "
    "battle, but nobody will have to mourn it either.";
inline constexpr const char* kDevastating =
    "Devastating Defeat! \n\nIn all my years in the service I have never seen a performance like this one.  "
    "Ships lost, objectives forgotten, the enemy laughing all the way home.  Report to my office, captain, and "
    "bring your resignation: it will save us both some time.";
inline constexpr const char* kSelvaranCaptured =
    "\n \nWe captured a Selvaran ship!  Our engineers will take it apart down to the last plasma coil: whatever "
    "their warships can do, soon we will know it too.";
inline constexpr const char* kPlasmaTorpedo = "SELVARAN:  I have a nice plasma torpedo with your name on it! ";
inline constexpr const char* kPromo =
    "Looking for more battles?  The Starlane Irregulars and the Deep Void Society share new missions every month.";

// Where a table keeps the texts the family shows.
struct Texts {
    int firstHailReply = 13;  // four replies to the first hail, drawn at random
    int secondHailReply = 17;  // four to the second
    int selfDestructText = 21;
    int orbitEnter = 22;
    int orbitLeave = 23;
    int probe = 24;
};

// The prestige rows by difficulty 0, 1 and 2; another difficulty sets
// none, so every level keeps 0.
inline constexpr PrestigeRow kPrestige[] = {
    {{200, 150, 120, 0, -5}}, {{240, 180, 120, 0, -5}}, {{300, 220, 120, 0, -5}}};

// Which levels the kills' bonus adds to: the three best at difficulty 0
// alone, or levels 0 to 3 at every difficulty.
enum class BonusOn { BestAtEasy, AllButWorst };

// How the start configuration pairs the sides: each ship of a side is
// aimed (order 7) at the unit at the same list position of its partner
// team, none when that team has no unit there.
struct Pairing {
    int player = kEnemyTeam;
    int enemy = kSecondTeam;
    int second = kEnemyTeam;
};

// What a mission tells the family.
struct Family {
    Texts texts = {};
    SettingsRow settings;
    std::span<const Relation> relations;  // set one way, in table order
    Pairing pairing = {};
    Beats secondOutfit = {};  // more for each unit of team 7, after its entries
    bool startMessage = true;  // the start message after the configuration; false: only the timer
    int startTimer = 20;
    BonusOn bonusOn = BonusOn::BestAtEasy;
};

class StoryMission : public MissionHooks {
public:
    StoryMission(MissionText& text, const MissionMap& map, const Family& family);

    int GetEnemyTeam() override { return kEnemyTeam; }
    void FillSettings(MissionSettings& settings) override;
    // The relations; map 1. No difficulty read, no prestige set here.
    int SetupBattle(MissionSetup& setup) override;
    bool AcceptSetupUnit(SetupUnit& /*unit*/) override { return true; }
    // Reads the difficulty, then creates the declared rows (any wave).
    void CreateUnits(int wave) override;
    int GetBriefingIndex() override { return kBriefing; }
    // The next script: text 1, whatever happened.
    int OnFinish(int code) override;

protected:
    // Reads the difficulty again and sets the prestige of its row with
    // the bonus; none for a difficulty outside 0 to 2.
    void Prestige();

    const Family& family_;

private:
    MenuEntry menu_[3];
    AreaBlast blast_[1];
    std::array<Reaction, 4> reactions_;
    Outfit start_[3];
    Playbook playbook_;
};

}  // namespace story
