// Example: the mission the README shows, written from data and the
// framework's blocks, with hooks only for its own behaviour. A raid on a
// pirate outpost: a story on timer 13 that calls in a wave, a hail with
// four replies, a planet scan within range, a one-shot device, a second
// wave at the third kill, an outcome by kills and a campaign chain.
#include "Menu.h"
#include "Rewards.h"
#include "Story.h"
#include "Units.h"
#include "Waves.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<16>({
    {0, "Example: Outpost Raid"},
    {1, "Example.scr"},      // replay
    {2, "ExampleNext.scr"},  // won
    {3, "ExampleExit.scr"},  // left the campaign
    {4, "Raid the pirate outpost; scan the planet; save the detonator for the reinforcements."},
    {5, "Hail Pirates"},
    {6, "Scan Planet"},
    {7, "Use Detonator"},
    {8, "Pirates: Go away!"},  // four hail replies, 8..11
    {9, "Pirates: We see you."},
    {10, "Pirates: You will regret this."},
    {11, "Pirates: ...static..."},
    {12, "The planet is lifeless."},
    {13, "Too far to scan."},
    {14, "Reinforcements!"},
    {15, "Victory! The outpost is gone."},
})};
constexpr int kHail = 5, kScan = 6, kDetonator = 7;

// ---- Units --------------------------------------------------------------------
constexpr int kPirates = 6, kPlanet = 7;
constexpr UnitRow kUnits[] = {
    {kPlayer, "F-CA", 1},
    {kPirates, "O-BATS", 20},
    {kPirates, "O-FF", 4},
    {kPlanet, "PL1", 7},
    {.team = kPirates, .classCode = "O-CA", .marker = 5, .wave = 1, .difficulties = OnDifficulty(1, 2)},
    {.team = kPirates, .classCode = "O-FF", .marker = 4, .wave = 2},  // on the first escort's cell
};

// ---- Map ------------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    {'G', 1, 1},   // 1: the player's ship
    {'J', 3, 2},   // 4: the escort, and the second wave's ship
    {'K', 5, 3},   // 5: the first wave's ship
    {'M', 7, 5},   // 7: the planet
    {'Z', 10, 7},  // 20: the outpost
};
const MissionMap kMap{MapLayout{
    "Example Maps",
    MapGrid{"Open Space", {.columns = 10, .rows = 7, .rulerTail = ""}, kMapCells},
}};

// ---- State and hooks ----------------------------------------------------------
using namespace beats;
enum Action { kCallWave = 1, kDetonate };

constexpr Beats kStory[] = {
    {Show(4, MSG_NOTICE), Sound(369), Timer(30)},
    {Show(14), Sound(301), Act(kCallWave), Timer(60)},
};
constexpr MenuEntry kMenu[] = {
    {kHail, {Sound(368), Draw(4), Offer(1, kHail), ShowDrawn(8)}},
};
constexpr Gated kScans[] = {
    {kScan, kPlanet, {30.0f, true}, {Show(12), Sound(357)}, {Sound(127), Show(13), Offer(1, kScan)}},
};
constexpr OneShot kDevice{kDetonator, kChosenUnit, {60.0f, false}, {Act(kDetonate), Sound(368)}, {}, {Sound(127)}};
constexpr KillWave kKillWaves[] = {{3, 2}};
constexpr CountLevel kLevels[] = {{4, kNoLimit, 0}, {2, 3, 1}, {1, 1, 2}};
constexpr Chain kChain{.won = 2, .exit = 3, .replay = 1};
constexpr PrestigeRow kPrestige{{150, 80, 20, 0, -5}};

class OutpostRaid : public MissionHooks {
public:
    using MissionHooks::MissionHooks;

    void FillSettings(MissionSettings& s) override { SettingsRow{0, 767, 127, 127, 7, 0, 32767, 9999, 9999, 32767, 1}.Fill(s, TitleCStr()); }
    int SetupBattle(MissionSetup&) override {
        difficulty_ = battle.GetDifficulty();
        SetPrestige(battle, kPrestige);
        battle.SetRelation(playerTeam, kPirates, 6, 3, 1.0f, true);
        return 1;
    }
    void CreateUnits(int wave) override { CreateRows(*this, kUnits, wave, difficulty_); }
    int GetBriefingIndex() override { return 4; }
    void ConfigureUnits() override {
        PlayerTeam()->At(0)->TakeCommand();
        PairWalk(EnemyTeam(), PlayerTeam(), [](Ship& pirate, Ship* target) {
            pirate.SetOrder(target, ORDER_ATTACK);
            pirate.SetMenuItem(1, kHail);
            pirate.SetMenuItem(2, kDetonator);
        });
        GetTeam(kPlanet)->At(0)->SetMenuItem(1, kScan);
        battle.SetTimer(kStoryTimer, 5);
    }
    void HandleEvent(const Event& e) override {
        switch (e.code) {
            case EV_TIMER: story_.Fire(*this); break;
            case EV_MENU:
                if (!Choose(*this, kMenu, e) && !Choose(*this, kScans, e)) Use(*this, kDevice, detonatorUsed_, e);
                break;
            case EV_DESTROYED:
                if (e.unit->GetHomeTeam() != kPirates) break;
                if (const int wave = waves_.DueAt(++kills_, kKillWaves); wave >= 0) CreateUnits(wave);
                break;
            case EV_TEAM_LEFT: exit_ = true; EndWith(RESULT_OPPONENT_OTHER); break;
            default: break;
        }
    }
    // What the tables hand to the mission: the story's wave and the blast.
    void Perform(int action, Ship* unit) override {
        if (action == kCallWave) CreateUnits(1);
        if (action == kDetonate && unit != nullptr) unit->Destroy();
    }
    int RateOutcome() override {
        const int level = LevelOf(kills_, kLevels, 3);
        won_ = level <= 1;
        return level;
    }
    void ApplyOutcome(int) override { battle.AddEndMessage(15); }
    int OnFinish(int) override {
        kChain.Name(battle, won_, exit_);
        return 0;
    }

private:
    Story story_{kStory};
    Waves waves_;
    int difficulty_ = 0, kills_ = 0;
    bool detonatorUsed_ = false, won_ = false, exit_ = false;
};

}  // namespace

MissionHooks& TheMission() {
    static OutpostRaid mission(kText, kMap);
    return mission;
}
