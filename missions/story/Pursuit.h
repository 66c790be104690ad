// The pursuit of the Saurok cruiser, told from either side: Kindred (the
// player protects it from the Selvarans) and KindredRev (the player hunts
// it down past its Dudadiveva escort). The two play by the same rules and
// differ in data: which captures count and free the three officers,
// whether a captured cruiser counts as downed and ends the hunt, where
// the taunt cycle loops, the rating rows and the addenda.
#pragma once

#include <array>
#include <span>

#include "Story.h"

namespace story {

// The pursuit's own state slots.
enum : int {
    kCruiserDown = kMissionSlots,  // the Saurok cruiser destroyed (KindredRev: or captured)
    kRescued,                      // the three officers joined the crew
};

// Where a pursuit table keeps the texts past the family's: the kill and
// cruiser-lost messages, the outcome texts (levels 0 to 4), the addenda,
// the taunt steps 0 to 8 and the line of step 9.
struct PursuitTexts {
    int kill = 25;
    int cruiserLost = 26;
    int firstOutcome = 27;
    int disengaged = 32;
    int capture = 33;        // shown at a capture that counts, and the capture addendum
    int firstTaunt = 34;
    int afterRescue = 43;    // step 9, and step 6 once the officers are aboard
    int distressCall = 40;   // step 6 before the rescue
};

// A row of the rating: kills from atLeast to atMost (both included) with
// the cruiser down, free, or either, earn `level`, whose outcome text is
// the end message.
enum class Cruiser { Down, Free, Either };
struct PursuitLevel {
    int atLeast;
    int atMost;
    Cruiser cruiser;
    int level;
};

struct Pursuit {
    PursuitTexts texts = {};
    Teams counted = TeamsOf(kEnemyTeam);  // whose captures count as kills (the cruiser's too: it is downed)
    Teams rescuers = kAnyTeam;            // whose first capture frees the officers
    bool endWhenDown = false;             // 3 kills and the cruiser down end the battle at once (8)
    int loopFrom = 6;                     // after step 9 the taunts go on here
    bool startAtFirstTaunt = false;       // the start message after the first taunt
    std::span<const PursuitLevel> levels;  // tried in order; none holds: level 4
    bool disengagedOnly = false;          // a disengaged player gets no capture addenda
};

// The forces at one difficulty: the cruiser's class, and the three
// classes of the side that meets it.
struct Forces {
    const char* cruiser;
    const char* escorts[3];
};

// The units by difficulty 0, 1 and 2, read in CreateUnits (whatever the
// wave): the cruiser on marker 20, 19 or 18 (its start cell moves closer
// to the Selvarans as the difficulty rises), then the three ships of
// team 6 on markers 4 to 6. Another difficulty creates nothing.
consteval std::array<UnitRow, 12> PursuitUnits(const Forces (&byDifficulty)[3]) {
    std::array<UnitRow, 12> rows{};
    std::size_t n = 0;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        const Forces& forces = byDifficulty[difficulty];
        const int mask = OnDifficulty(difficulty);
        rows[n++] = {.team = kSecondTeam, .classCode = forces.cruiser, .marker = 20 - difficulty, .wave = kEveryWave,
                     .difficulties = mask};
        for (int i = 0; i < 3; ++i)
            rows[n++] = {.team = kEnemyTeam, .classCode = forces.escorts[i], .marker = 4 + i, .wave = kEveryWave,
                         .difficulties = mask};
    }
    return rows;
}

// The pursuit's map, 40 by 30, named `name`: the player's ships (markers
// 1 to 3), team 6 (4 to 6), the cruiser at difficulty 2, 1 and 0 (18 to
// 20, "X" to "Z") with its second cells "x" to "z" side by side from
// (column, row), and the terrain.
consteval auto PursuitMap(const char* name, int column, int row) {
    const MapCell cells[] = {
        {'G', 23, 25}, {'H', 24, 25}, {'I', 25, 25}, {'g', 19, 19}, {'h', 20, 19}, {'i', 21, 19},
        {'J', 7, 14}, {'K', 9, 15}, {'L', 10, 13}, {'j', 18, 18}, {'k', 19, 18}, {'l', 20, 18},
        {'X', 16, 18}, {'Y', 18, 20}, {'Z', 20, 21}, {'x', column, row}, {'y', column + 1, row}, {'z', column + 2, row},
        {'0', 18, 12}, {'3', 9, 25},
        {'*', 26, 14}, {'*', 27, 14}, {'*', 28, 14}, {'*', 28, 15}, {'*', 29, 15}, {'*', 30, 15},
        {'*', 6, 18}, {'*', 7, 18}, {'*', 5, 19}, {'*', 6, 19}, {'*', 7, 19},
    };
    return MapLayout{name, MapGrid{name, {.columns = 40, .rows = 30, .rulerTail = ""}, cells}};
}

class PursuitMission : public StoryMission {
public:
    PursuitMission(MissionText& text, const MissionMap& map, const Family& family, const Pursuit& pursuit,
                   const Playbook& mission);

    // The first row of the rating that holds, with its outcome text.
    int RateOutcome() override;
    // The disengage addendum; the capture addendum and the officers' (or
    // the missed rescue's); the prestige.
    void ApplyOutcome(int level) override;

private:
    const Pursuit& pursuit_;
    std::array<Beats, 10> taunts_;
    Reaction tally_[5];
    Reaction ending_[1];
    Playbook playbook_;
};

}  // namespace story
