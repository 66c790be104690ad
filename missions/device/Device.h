// What the device and hunter missions share, declared once. The two whale
// rescues, Dorran7 and its later version Umbral, play by the same rules
// and differ in data: the settings row, the races and the start prestige,
// the wave script on timer 13 (fifteen steps, a wave every third step),
// the two whales' flags and the rating by them and the kills, the
// debriefing. A rescue derives from WhaleRescue, gives its texts' places,
// its relations and script, and declares its own units, outfits, menus,
// device and kill tally. Holdout, the hunter, shares the family's sounds
// and the heavy cruiser's stores.
#pragma once

#include <array>
#include <span>

#include "MissionHooks.h"
#include "Rewards.h"

namespace device {

inline constexpr int kEnemyTeam = 6;

// The family's sounds.
inline constexpr int kAck = 368;       // hails, the device, the probe
inline constexpr int kLineSound = 369; // the wave script's lines
inline constexpr int kAlarm = 301;     // an enemy ship arriving
inline constexpr int kBoom = 313;      // self-destruct, first
inline constexpr int kBoom2 = 351;     // and second
inline constexpr int kRefused = 127;   // out of range
inline constexpr int kScanned = 357;   // a whale found
inline constexpr int kBeamed = 122;    // transporter success

// What the heavy cruisers the player flies carry (group 1).
inline constexpr Store kCruiserStores[] = {{1, 10, 10}, {1, 9, 36}, {1, 7, 2}, {1, 5, 2}, {1, 8, 16}};

// Sides at war without the fighting sides' second value: the planets
// towards the fleets.
inline constexpr Stance kWary{6, 0};

// The whale rescues' own state slots.
enum : int {
    kMaleAboard = kMissionSlots,
    kFemaleAboard,
    kRescueSlots,  // a rescue numbers its own slots from here
};

// The wave script both rescues play on timer 13: fifteen steps, each
// restarting the timer with `period` after what it shows and plays. Steps
// 2, 5, 8, 11 and 14 announce an enemy ship with sound 301 and bring
// wave 1; step 0 plays `first`; the other nine show the lines from
// `firstLine` on, in turn, each with sound 369 but the one of step 3.
// After step 14 the script goes on at `loopFrom`.
struct WaveScript {
    Beats first;
    int firstLine;                  // the line of step 1
    int lastLineKind = MSG_SHORT;   // the kind of step 13's line
    int waveText;
    int waveKind = MSG_SHORT;
    int period;
    int loopFrom;

    static constexpr int kSteps = 15;

    constexpr std::array<Beats, kSteps> Steps() const {
        using namespace beats;
        std::array<Beats, kSteps> steps{};
        int line = firstLine;
        for (int step = 0; step < kSteps; ++step) {
            Beats& beats = steps[static_cast<std::size_t>(step)];
            if (step % 3 == 2) {
                beats = {Show(waveText, waveKind), Sound(kAlarm), Wave(1)};
            } else if (step == 0) {
                beats = Beats(first).Then(Sound(kLineSound));
            } else {
                beats = {Show(line++, step == 13 ? lastLineKind : MSG_SHORT)};
                if (step != 3) beats.Then(Sound(kLineSound));
            }
            beats.Then(Timer(period));
        }
        steps[kSteps - 1].Then(GoTo(loopFrom));
        return steps;
    }
};

// A planet that holds a whale: its scan from within 30 plays `found` and
// offers the transporter in `beamSlot`; the transporter from within 5
// shows `aboard` with sound 122, takes the whale aboard (its flag, and its
// end text at once, which the end of the battle drops) and plays `after`.
// Out of range each plays the mission's too-far beats and offers itself
// again.
struct Whale {
    int planet;        // the team whose first unit is measured
    int scanLabel;
    Beats found;
    int beamLabel;
    int beamSlot;
    int aboard;
    int flag;          // kMaleAboard or kFemaleAboard
    int endText;
    Beats after = {};
};
struct TooFar {
    Beats scan;
    Beats beam;
};
constexpr ScanAndBeam Planet(const Whale& whale, const TooFar& tooFar) {
    using namespace beats;
    return {.planet = whale.planet,
            .scanLabel = whale.scanLabel,
            .scanned = whale.found,
            .scanTooFar = tooFar.scan,
            .beamLabel = whale.beamLabel,
            .beamSlot = whale.beamSlot,
            .beamed = Beats{Show(whale.aboard), Sound(kBeamed), Set(whale.flag), AddEnd(whale.endText)}.Then(whale.after),
            .beamTooFar = tooFar.beam};
}

// Where a rescue's table keeps the texts the family shows, and how it
// rates a battle.
struct Rescue {
    int maleRescued;      // end texts
    int maleAbandoned;
    int femaleRescued;
    int femaleAbandoned;
    int firstOutcome;     // the outcome texts of levels 0 to 4
    int captureText;      // the capture addendum
    // Both whales aboard: the level by kills (level 2 for any other count).
    std::span<const CountLevel> bothAboard;
    // No whale aboard: this level without an end text, or kAsOneMissing.
    int noneAboard;
    std::span<const Relation> relations;  // set both ways, in table order
    WaveScript script;
};
// No whale aboard rates like one missing: the abandoned texts, level 3.
inline constexpr int kAsOneMissing = -1;

class WhaleRescue : public MissionHooks {
public:
    WhaleRescue(MissionText& text, const MissionMap& map, const Rescue& rescue, const Playbook& mission);

    int GetEnemyTeam() override { return kEnemyTeam; }
    void FillSettings(MissionSettings& settings) override;
    // The start prestige, the races (teams 7 to 9 of the player's), the
    // relations; map 1.
    int SetupBattle(MissionSetup& setup) override;
    // The whales aboard, and then the kills, with their end texts.
    int RateOutcome() override;
    // The outcome text, the capture addendum, the prestige with the bonus.
    void ApplyOutcome(int level) override;

private:
    const Rescue& rescue_;
    std::array<Beats, WaveScript::kSteps> script_;
    Playbook playbook_;
};

}  // namespace device
