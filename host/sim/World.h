// The world of a simulated battle, inside the battle_sim library: its
// units and the Simulation that runs it second by second (the rules are
// in docs/battle-model.md). Its code is in Simulation.cpp (the loop: the
// seconds, timers, moves), Tactics.cpp (fire and the simulated player), WorldEvents.cpp
// (events sent to the plug-in and the fates of units), WorldRequests.cpp
// (the model's answers to requests and creations, units learnt from the
// Battle) and Facts.cpp (the battle's doings as JSON facts).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Simulation.h"

namespace host::world {

constexpr int kTeams = 20;
constexpr int kRetargetEvery = 5;
constexpr float kCrippled = 75.0f;  // damage from which a ship can be boarded or disabled

// What the simulated player makes of a menu entry, by its text.
enum class MenuUse {
    Unknown, // not looked at yet
    Talk,    // hails, questions, offers, skipping an opponent: chosen on the player's schedule
    Visit,   // scans, beaming, salvage: used from close by the entry's unit
    Device,  // a weapon or device: used when the player's ship is hurt and an enemy is close
    WayOut,  // leaving the battle or the campaign: used only when retreating
    Never,   // self-destruct
};

// A menu entry the plug-in offers on a unit.
struct MenuEntry {
    int text = 0;                        // the text's index
    std::string label;                   // the text
    MenuUse use = MenuUse::Unknown;      // worked out once, when the player first looks at it
};

struct SimUnit {
    HostHandle handle = 0;
    int homeTeam = 0;
    int team = 0;
    int index = 0;
    std::string classCode;
    std::string name;
    UnitStats stats;
    float x = 1, y = 1;                  // cell, counted from 1
    float damage = 0;                    // percent
    bool destroyed = false, disabled = false, captured = false, withdrawn = false;
    HostHandle orderTarget = 0;
    HostHandle chosenTarget = 0;         // the nearest enemy, refreshed every few seconds
    SimUnit* chosenUnit = nullptr;       // ... that unit (units stay where they are, and handles are never reused)
    int retargetAt = 0;
    bool moving = false;
    float destX = 0, destY = 0;
    bool attribute29 = false;
    std::map<int, MenuEntry> menu;       // by slot
    int scanState = 0;
    bool inOrbit = false;
    float pendingDamage = 0;
    HostHandle lastAttacker = 0;
    float crew = 0;                      // the crew's quality, drawn at its first shot (0: not yet)
    int boardedBy = -1;                  // the team whose boarding party took it this second
    int movedAt = -1;                    // the last second it closed in on its own

    int Column() const { return static_cast<int>(std::lround(x)); }
    int Row() const { return static_cast<int>(std::lround(y)); }
};

// The length of (dx, dy), as the C library's hypotf gives it for finite
// values: the squares, exact in double, summed and rooted in double, then
// rounded to float. Inline, as the battle model asks for it several
// thousand times a battle.
inline float Hypot(float dx, float dy) {
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

inline float Distance(const SimUnit& a, const SimUnit& b) { return Hypot(a.x - b.x, a.y - b.y); }

// The units in creation order. A unit stays where it is once added (the
// battle keeps pointers to units), and the units are walked through every
// simulated second: they are kept one by one, and walked through an index
// of them.
class UnitList {
public:
    template <class Unit, class Base>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SimUnit;
        using difference_type = std::ptrdiff_t;
        using pointer = Unit*;
        using reference = Unit&;
        Iterator() = default;
        explicit Iterator(Base at) : at_(at) {}
        Unit& operator*() const { return **at_; }
        Unit* operator->() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(at_++); }
        difference_type operator-(const Iterator& o) const { return at_ - o.at_; }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }

    private:
        Base at_{};
    };
    using iterator = Iterator<SimUnit, std::vector<SimUnit*>::const_iterator>;
    using const_iterator = Iterator<const SimUnit, std::vector<SimUnit*>::const_iterator>;

    SimUnit& push_back(SimUnit&& u) {
        store_.push_back(std::move(u));
        index_.push_back(&store_.back());
        return store_.back();
    }
    std::size_t size() const { return index_.size(); }
    SimUnit& operator[](std::size_t i) { return *index_[i]; }
    const SimUnit& operator[](std::size_t i) const { return *index_[i]; }
    iterator begin() { return iterator(index_.cbegin()); }
    iterator end() { return iterator(index_.cend()); }
    const_iterator begin() const { return const_iterator(index_.cbegin()); }
    const_iterator end() const { return const_iterator(index_.cend()); }

private:
    std::deque<SimUnit> store_;
    std::vector<SimUnit*> index_;
};

// The units by handle. The Battle hands handles out counting up, so they
// are kept in a vector from the lowest handle on (a lower one moves the
// start), null where no unit is; units stay where they are once added.
class HandleIndex {
public:
    void Add(HostHandle handle, SimUnit* unit) {
        if (at_.empty()) first_ = handle;
        if (handle < first_) {
            at_.insert(at_.begin(), static_cast<std::size_t>(first_ - handle), nullptr);
            first_ = handle;
        }
        const auto slot = static_cast<std::size_t>(handle - first_);
        if (slot >= at_.size()) at_.resize(slot + 1, nullptr);
        at_[slot] = unit;
    }
    // The unit, or null.
    SimUnit* Get(HostHandle handle) const {
        if (handle < first_ || static_cast<std::size_t>(handle - first_) >= at_.size()) return nullptr;
        return at_[static_cast<std::size_t>(handle - first_)];
    }

private:
    HostHandle first_ = 0;
    std::vector<SimUnit*> at_;
};

// Turns every string inside a fact into UTF-8 (JsonText).
void AsUtf8(nlohmann::json& fact);

class Simulation {
public:
    Simulation(Plugin& plugin, const PlayOptions& options, const FactSink& sink);

    BattleOutcome Run();
    void SetUp();
    Battle& battle() { return battle_; }

private:
    // ---- plumbing (WorldRequests.cpp, Facts.cpp)
    // Every fact leaves with its texts as UTF-8 (JsonText), so any 8-bit
    // text a plug-in or the user gave can be written as JSON.
    void Emit(nlohmann::json fact) {
        if (!Reporting()) return;
        AsUtf8(fact);
        fact["t"] = now_;
        sink_(fact);
    }
    // Facts are built only for a sink: a sweep's battles, which report
    // none, build none (Fact gives null without one, and the fields added
    // to a fact are added only when reporting).
    bool Reporting() const { return static_cast<bool>(sink_); }
    void AfterCall();            // place new units, sync them, report the plug-in's doings
    void FlushLog();
    nlohmann::json RequestFact(const Request& r);
    void SyncUnits();
    SimUnit* Find(HostHandle handle);
    SimUnit* FindByLabel(int team, int index);
    nlohmann::json Describe(const SimUnit& u) const;
    // Describe(u) with the fact's type.
    nlohmann::json Fact(const SimUnit& u, const char* type) const;
    nlohmann::json DescribeHandle(HostHandle handle);

    // ---- requests (inside the plug-in's calls; WorldRequests.cpp)
    void OnRequest(RawRequest& r);
    void OnCreate(const UnitSpec& creation, UnitRecord& unit);

    // ---- events (WorldEvents.cpp)
    bool Send(int code, HostHandle unit, int team, int v1, nlohmann::json fact);
    bool Watches(const SimUnit& u, int code) const { return battle_.Watches(u.handle, code); }
    // Asked many times a second: the four fates are or-ed, not each
    // branched on.
    bool Active(const SimUnit& u) const {
        return !(u.destroyed | u.disabled | u.captured | u.withdrawn) && !left_[Team(u)];
    }
    static int Team(const SimUnit& u) { return std::clamp(u.team, 0, kTeams - 1); }
    bool UnitEvent(const SimUnit& u, int team, int code, int v1, nlohmann::json fact);
    bool UnitEvent(const SimUnit& u, int code, int v1, nlohmann::json fact) {
        return UnitEvent(u, u.team, code, v1, std::move(fact));
    }
    bool DestroyUnit(SimUnit& u, const char* cause);
    bool DisableUnit(SimUnit& u, const char* cause);
    bool CaptureUnit(SimUnit& u, int newTeam, const char* cause);
    bool ChooseMenu(SimUnit& u, int slot);
    bool Scan(SimUnit& u, int state);
    bool Probe(SimUnit& u);
    bool Orbit(SimUnit& u, bool enter, HostHandle planet);
    bool TeamLeaves(int team, const char* cause);
    bool FireTimer(int number);
    bool CheckCommand();

    // ---- the seconds (Simulation.cpp)
    bool Scripted(const ScriptedEvent& e);
    bool DueTimers();
    bool Moves();
    void Step(SimUnit& u, float toX, float toY, float keepAway);
    int Roll(int low, int high) { return std::uniform_int_distribution<int>(low, high)(world_); }

    // ---- the fight and the simulated player (Tactics.cpp; not with --events)
    void DrawPlan();
    bool Player();
    bool PlayerMenus();
    MenuUse Use(MenuEntry& entry);
    bool Retreats();
    bool Combat();
    bool Fire();
    bool Damage();
    SimUnit* TargetOf(SimUnit& u);
    HostHandle NearestPlanet(const SimUnit& u) const;
    SimUnit* Commanded();
    bool PlayerSide(const SimUnit& u) const { return u.team == options_.playerTeam; }
    bool Hostile(int team, const SimUnit& target) const {
        return relation_[static_cast<std::size_t>(std::clamp(team, 0, kTeams - 1))][static_cast<std::size_t>(Team(target))] == 6;
    }
    int HostilesNear(const SimUnit& u, float range) const;
    float Skill(SimUnit& u);
    void SetSides();
    float Strength(int team);  // what the team's active units can still fire
    // Each team's units, looked at in one pass: whether it has any, any
    // active, and whether its active ones are all ships hurt enough to
    // retreat; and whether the player's team has any unit.
    struct TeamsPresent {
        std::array<bool, kTeams> units{}, active{}, onlyHurtShips{};
        bool player = false;
    };
    TeamsPresent Present() const;
    // The player boards target rather than fire on it.
    bool Wants(const SimUnit& u, const SimUnit& target) const {
        return PlayerSide(u) && boards_ && target.stats.capturable && target.damage >= kCrippled;
    }
    int Draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(fight_); }
    double Uniform() { return Canonical(fight_); }
    bool Chance(double p) { return Uniform() < p; }

    Battle battle_;
    const PlayOptions& options_;
    const FactSink& sink_;
    MersenneTwister world_;                    // creations' classes, answers, the player's first schedule
    MersenneTwister fight_;                    // fire, fates and the simulated player's choices

    // The simulated player's plan for this battle (DrawPlan).
    bool boards_ = false;                    // boards crippled ships instead of finishing them
    float retreatBelow_ = 0;                 // leaves when its strength falls below this share of the enemy's; 0: never
    float deviceAt_ = 50;                    // the commanded ship's damage at which it uses a device
    std::array<float, kTeams> form_{};       // each team's form in this battle (0: not drawn yet)
    // The difficulty's share of a crew's skill (SetSides): the host's
    // units', the player's, and the ship the player commands.
    float hostSide_ = 1.0f, playerSide_ = 1.0f, commandedSide_ = 1.0f;
    HostHandle visitUnit_ = 0;               // a unit whose menu entry the player flies to use
    int visitSlot_ = 0;
    int nextDevice_ = 0;
    bool playerLeft_ = false;                // the player's team left while the fight went on
    int lastEnemyAt_ = 0;                    // the last second an enemy of the player's was active
    std::map<std::string, int> unknownClasses_;  // class code -> its draw (ClassStats)

    int now_ = 0;
    int result_ = 0;
    bool ended_ = false;
    std::size_t logCursor_ = 0;
    std::size_t syncCursor_ = 0;
    UnitList units_;
    HandleIndex byHandle_;
    std::array<int, kTeams> teamCounts_{};
    std::array<std::array<int, kTeams>, kTeams> relation_{};
    std::array<bool, kTeams> left_{};
    std::array<bool, kTeams> retreated_{};  // left by the fight's retreat: a unit created later brings it back
    HostHandle commanded_ = 0;
    struct Timer {
        int due;
        long serial;
    };
    std::map<int, Timer> timers_;
    long timerSerial_ = 0;
    std::vector<std::pair<HostHandle, bool>> queuedDestroys_;  // set by attributes during a call
    int nextMenu_ = 0, nextScan_ = 0, nextProbe_ = 0, nextOrbit_ = 0;
    std::vector<std::pair<SimUnit*, double>> weighted_;  // TargetOf's candidates, kept to save allocations
    struct MenuChoice {
        SimUnit* unit;
        int slot;
        MenuUse use;
    };
    std::vector<MenuChoice> menuChoices_;  // PlayerMenus' entries, kept likewise
};

}  // namespace host::world
