// Tarvan2: Isolation, the second mission of the Tarvani campaign, a race
// against a clock. Nine Vorgath listening posts, tended by three
// warships, go online about twelve minutes after the start and would
// betray the fleet's hiding place. A countdown runs on timer 13; when it
// ends, the player's ships are blown up by the self-destruct procedure.
// The outcome is rated from the balance of destroyed value, not by kills.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<27>({
    {0, "Tarvani Campaign #2: Isolation (Dorran)"},
    {1, "Tarvan3.scr"},
    {2, "The Vorgaths have scattered listening posts through this sector, nine of them, tended by three "
        "warships. In twelve minutes the posts finish their calibration and go online, and the first thing "
        "they will hear is our fleet in its refuge.\n\n"
        "You have those twelve minutes, captain. Destroy every post and every ship that tends them; not one "
        "may escape to tell the Vorgaths what it heard."},
    {3, "Stardate Unknown: The listening posts are still silent. They must die before they start "
        "reporting, or everything we have saved dies with them."},
    {4, tarvani::kHailLabel},
    {5, tarvani::kSelfDestructLabel},
    {6, tarvani::kVorgathReplies[0]},
    {7, tarvani::kBoomText},
    {8, " Enemy ship destroyed, captain! "},
    {9, " Enemy ship CAPTURED... "},
    {10, " Probe launched, sir...telemetry coming in now... "},
    {11, "Victory!\n\nThe listening posts are silenced. The Vorgaths are as deaf as they were yesterday, and "
         "every day they stay deaf is a day the fleet can spend rebuilding its strength in the refuge. Well "
         "done, captain: the race buys itself time with every post you destroyed."},
    {12, "You chickened out!:\n\nThe posts are still out there, counting down to the moment they betray us. A "
         "real captain will have to destroy them before the clock runs out, if there is any time left. You "
         "are reassigned to the refuge's hydroponics bay: mind the tomatoes, they do not fire back."},
    {13, "Listening Posts operational in 11 minutes!"},
    {14, "Listening Posts operational in 10 minutes!"},
    {15, "Listining Posts operational in 9 minutes!"},
    {16, "Listening Posts operational in 8 minutes! "},
    {17, "Listening Posts operational in 7 minutes!"},
    {18, "Listening Posts operational in 6 minutes! "},
    {19, "Listening Posts operational in 5 minutes!"},
    {20, "Listening Posts operational in 4 minutes!"},
    {21, "Listening Posts operational in 3 minutes!"},
    {22, "Listening Posts operational in 2 minutes!"},
    {23, "Listening Posts operational in 1 minute!!"},
    {24, "Listening Posts coming online!  "},
    {25, "Listening Posts are OPERATIONAL!  Mission a failure!"},
    {26, tarvani::kApproachingText},
})};
constexpr int kVictoryText = 11, kDisengagedText = 12, kCaptureText = 9;

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3; team
// 6 holds three warships and the nine listening posts. At a difficulty
// outside 0 to 2 only the posts are created.
using tarvani::kEnemyTeam;
constexpr UnitRow kUnits[] = {
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 4, .difficulties = OnDifficulty(0)},  // warships
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 4, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 4, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 5, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 5, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 5, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 6, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 6, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 6, .difficulties = OnDifficulty(2)},
    {kEnemyTeam, "K-LP", 20},  // the listening posts
    {kEnemyTeam, "K-LP", 19},
    {kEnemyTeam, "K-LP", 18},
    {kEnemyTeam, "K-LP", 13},
    {kEnemyTeam, "K-LP", 14},
    {kEnemyTeam, "K-LP", 12},
    {kEnemyTeam, "K-LP", 16},
    {kEnemyTeam, "K-LP", 17},
    {kEnemyTeam, "K-LP", 15},
};
constexpr Relation kRelations[] = {{kPlayer, kEnemyTeam, kHostile}, {kEnemyTeam, kPlayer, kHostile}};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 18, 34}, {'g', 19, 29}, {'H', 19, 34}, {'h', 20, 29}, {'I', 20, 34}, {'i', 21, 29},  // 1-3: the player's
    {'J', 22, 19}, {'j', 22, 29}, {'K', 23, 19}, {'k', 23, 29}, {'L', 24, 19}, {'l', 24, 29},  // 4-6: warships
    {'R', 7, 34},  {'r', 18, 25},  // 12: the posts
    {'S', 5, 29},  {'s', 19, 25},  // 13
    {'T', 9, 23},  {'t', 20, 25},  // 14
    {'U', 17, 18}, {'u', 21, 25},  // 15
    {'V', 27, 18}, {'v', 22, 25},  // 16
    {'W', 34, 21}, {'w', 23, 25},  // 17
    {'X', 37, 26}, {'x', 24, 25},  // 18
    {'Y', 36, 32}, {'y', 25, 25},  // 19
    {'Z', 30, 38}, {'z', 26, 25},  // 20
    // Terrain.
    {'a', 29, 16}, {'a', 34, 19}, {'a', 9, 26}, {'a', 15, 28}, {'a', 27, 28},
    {'3', 22, 22},
};
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The countdown on timer 13: eleven warnings a minute apart, then the posts
// come online and the self-destruct procedure runs with the failure text;
// that last step repeats every minute while the battle lasts.
constexpr Beats kCountdown[] = {
    {Show(13), Timer(60)}, {Show(14), Timer(60)}, {Show(15), Timer(60)}, {Show(16), Timer(60)},
    {Show(17), Timer(60)}, {Show(18), Timer(60)}, {Show(19), Timer(60)}, {Show(20), Timer(60)},
    {Show(21), Timer(60)}, {Show(22), Timer(60)}, {Show(23), Timer(60)},
    {Show(24), Timer(60), Show(25), Sound(tarvani::kBoom), Sound(tarvani::kBoom2), Blast(tarvani::kSelfDestructBlast),
     Stay()},
};

constexpr Playbook kPlaybook{.units = kUnits, .story = kCountdown};

// The campaign's texts where this mission's table keeps them: one hail
// reply, no orbit messages, no taunts (the countdown is the story).
constexpr tarvani::Family kFamily{
    .texts = {.firstHailReply = 6, .hailReplies = 1, .boom = 7, .orbitEnter = -1, .orbitLeave = -1, .probe = 10,
              .capture = kCaptureText, .kill = 8, .firstTaunt = -1},
    .relations = kRelations,
    .points = {.kill = 5, .capture = 25},
    .startTimer = 55,
};

class Isolation : public tarvani::TarvaniMission {
public:
    Isolation() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}

    // No prestige at the start: it is set with the outcome.
    int SetupBattle(MissionSetup& /*setup*/) override {
        ReadDifficulty();
        battle.SetRelations(kRelations, playerTeam, Direction::OneWay);
        return 1;
    }

    // The balance of destroyed value between the two sides.
    int RateOutcome() override { return LossRatioLevel(PlayerTeam(), GetTeam(kEnemyTeam)); }

    // The prestige by difficulty with the bonus on the three best levels;
    // "Victory!" at every level but disengaging, and the capture after it.
    void ApplyOutcome(int /*level*/) override {
        StartPrestige(Get(kBonus));
        if (Flag(kDisengaged)) {
            AddEndMessage(kDisengagedText);
            return;
        }
        AddEndMessage(kVictoryText);
        if (Flag(kCaptured)) AddEndMessage(kCaptureText);
    }
};

}  // namespace

MissionHooks& TheMission() {
    static Isolation mission;
    return mission;
}
