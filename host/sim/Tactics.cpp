// The fight and the simulated player, when no event file replaces them:
// who fires at whom, hits, damage, the fates of crippled ships, boarding,
// retreat, and the player's use of menus, devices, scans, probes and
// orbits. Every draw comes from the fight's own generator, seeded from the
// battle's seed (see docs/battle-model.md for the rules and numbers).
#include <cctype>
#include <optional>
#include <string_view>

#include "World.h"

namespace host::world {

namespace {

constexpr float kWeaponRange = 10.0f;
constexpr double kHitChance = 0.7;        // at point-blank range; less with distance
constexpr float kDamagePerPower = 1.0f;   // percent per hit, per power, per toughness
constexpr double kCriticalChance = 0.05;  // a hit that does three times the damage
constexpr float kCriticalFactor = 3.0f;
constexpr double kDisablePerDamage = 0.01;  // a crippled ship's chance to be disabled, per percent of a second's damage
constexpr double kCapturePerDamage = 0.007; // ... to be boarded by its attacker's team
constexpr float kBoardRange = 2.0f;
constexpr double kBoardChance = 0.25;     // per second alongside, scaled by the two crews' skills
constexpr float kVisitRange = 3.0f;       // a menu entry on another unit is used from this near
constexpr float kScanRange = 15.0f;
constexpr float kRetreatDamage = 50.0f;   // the commanded ship's damage before the player thinks of leaving
constexpr double kRetreatChance = 0.05;   // per second the player's side is outmatched
constexpr float kEnemyRetreatBelow = 0.2f;
constexpr float kEnemyRetreatDamage = 50.0f;  // every ship of the team at least this hurt
constexpr double kEnemyRetreatChance = 0.02;
constexpr int kDeviceEvery = 10;
constexpr int kDoneAfter = 120;           // seconds without an enemy before the player ends the battle

// Skill by difficulty: the player's crews and the host's.
constexpr float kPlayerSkill[] = {1.1f, 1.0f, 0.9f};
constexpr float kHostSkill[] = {0.9f, 1.0f, 1.1f};
// Each side's form in a battle, and each crew's, spread around 1.
constexpr float kFormSpread = 0.4f;
constexpr float kCrewSpread = 0.2f;
// The ship the player commands is flown by a player, who fights it better
// than the host flies its ships: focus, timing, range. The player's other
// ships are flown as the host flies its own.
constexpr float kPlayerEdge = 4.0f;
// The host's ships like to fire at the ship the player commands.
constexpr double kFocusOnPlayer = 2.0;

// Whether `text`, in lower case, holds `word` (in lower case), searched
// without a lowered copy (a briefing is long).
bool HoldsLowered(const std::string& text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return static_cast<char>(std::tolower(static_cast<unsigned char>(a))) == b;
           }) != text.end();
}

// What the simulated player makes of a menu entry, by its text.
MenuUse ClassifyText(const std::string& text) {
    const auto has = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return HoldsLowered(text, w); });
    };
    if (has({"destruct"})) return MenuUse::Never;
    if (has({"exit", "leave", "retreat", "abort", "quit", "withdraw", "disengage"})) return MenuUse::WayOut;
    if (has({"scan", "beam", "salvage", "transport", "tow", "dock"})) return MenuUse::Visit;
    if (has({"detonat", "imploder", "declog", "launch", "activate", "deploy", "use "})) {
        return MenuUse::Device;
    }
    return MenuUse::Talk;
}

// Form and crew draws: a factor around 1, spread +-spread.
float Around(double uniform, float spread) { return 1.0f + spread * static_cast<float>(2.0 * uniform - 1.0); }

}  // namespace

// The player's plan for the battle: whether it boards crippled ships (more
// often when the briefing asks for a capture), when it would retreat, and
// how hurt its ship must be before it uses a device.
void Simulation::DrawPlan() {
    const bool captureAsked = HoldsLowered(battle_.Briefing(), "captur");
    boards_ = Chance(captureAsked ? 0.6 : 0.15);
    retreatBelow_ = Chance(0.4) ? 0.0f : 0.2f + 0.4f * static_cast<float>(Uniform());
    // Boarding takes time: a player who boards holds its device longer.
    deviceAt_ = (boards_ ? 50.0f : 20.0f) + 40.0f * static_cast<float>(Uniform());
}

void Simulation::SetSides() {
    const int d = options_.difficulty;
    const bool known = d >= 0 && d <= 2;
    hostSide_ = known ? kHostSkill[d] : 1.0f;
    playerSide_ = known ? kPlayerSkill[d] : 1.0f;
    commandedSide_ = playerSide_ * kPlayerEdge;  // exact: the edge is a power of two
}

float Simulation::Skill(SimUnit& u) {
    float& form = form_[static_cast<std::size_t>(Team(u))];
    if (form == 0.0f) form = Around(Uniform(), kFormSpread);
    if (u.crew == 0.0f) u.crew = Around(Uniform(), kCrewSpread);
    const float side = !PlayerSide(u) ? hostSide_ : u.handle == commanded_ ? commandedSide_ : playerSide_;
    return side * form * u.crew;
}

float Simulation::Strength(int team) {
    float sum = 0;
    for (SimUnit& u : units_) {
        if (u.team != team || !Active(u) || u.stats.power <= 0.0f) continue;
        sum += u.stats.power * Skill(u) * (1.0f - std::min(u.damage, 100.0f) / 100.0f);
    }
    return sum;
}

int Simulation::HostilesNear(const SimUnit& u, float range) const {
    int n = 0;
    for (const SimUnit& t : units_) {
        if (&t != &u && Active(t) && t.stats.power > 0.0f && Hostile(u.team, t) && Distance(u, t) <= range) ++n;
    }
    return n;
}

// The unit the player commands, else its first active unit.
SimUnit* Simulation::Commanded() {
    if (SimUnit* c = commanded_ != 0 ? Find(commanded_) : nullptr; c != nullptr && Active(*c)) return c;
    for (SimUnit& u : units_) {
        if (PlayerSide(u) && Active(u)) return &u;
    }
    return nullptr;
}

// The simulated player: menus and devices, retreat, leaving once nothing
// has been left to fight for a while, then scans in range, probes and
// orbits on its schedule.
bool Simulation::Player() {
    if (PlayerMenus() || Retreats()) return true;
    // With no enemy left to fight for a while, the player ends the battle.
    const bool enemies = std::any_of(units_.begin(), units_.end(), [&](const SimUnit& t) {
        return Active(t) && t.stats.power > 0.0f && Hostile(options_.playerTeam, t);
    });
    if (enemies) lastEnemyAt_ = now_;
    if (now_ - lastEnemyAt_ >= kDoneAfter && !left_[static_cast<std::size_t>(std::clamp(options_.playerTeam, 0, kTeams - 1))]) {
        return TeamLeaves(options_.playerTeam, "done");
    }
    const auto pick = [&](auto&& eligible) -> SimUnit* {
        std::vector<SimUnit*> c;
        for (SimUnit& u : units_) {
            if (Active(u) && eligible(u)) c.push_back(&u);
        }
        return c.empty() ? nullptr : c[static_cast<std::size_t>(Draw(0, static_cast<int>(c.size()) - 1))];
    };
    const auto nearThePlayer = [&](const SimUnit& s) {
        return std::any_of(units_.begin(), units_.end(), [&](const SimUnit& p) {
            return PlayerSide(p) && Active(p) && Distance(p, s) <= kScanRange;
        });
    };
    if (now_ >= nextScan_) {
        nextScan_ = now_ + Draw(30, 90);
        if (SimUnit* u = pick([&](const SimUnit& s) { return Watches(s, EV_SCAN) && nearThePlayer(s); })) {
            if (Scan(*u, -1)) return true;
        }
    }
    if (now_ >= nextProbe_) {
        nextProbe_ = now_ + Draw(40, 120);
        if (SimUnit* u = pick([&](const SimUnit& s) { return PlayerSide(s) && Watches(s, EV_PROBE); })) {
            if (Probe(*u)) return true;
        }
    }
    if (now_ >= nextOrbit_) {
        nextOrbit_ = now_ + Draw(20, 60);
        if (SimUnit* u = pick([&](const SimUnit& s) {
                return PlayerSide(s) && Watches(s, s.inOrbit ? EV_ORBIT_LEAVE : EV_ORBIT_ENTER);
            })) {
            if (Orbit(*u, !u->inOrbit, NearestPlanet(*u))) return true;
        }
    }
    return ended_;
}

MenuUse Simulation::Use(MenuEntry& entry) {
    if (entry.use == MenuUse::Unknown) entry.use = ClassifyText(entry.label);
    return entry.use;
}

bool Simulation::PlayerMenus() {
    // The entries on offer, gathered when the player looks at them (most
    // seconds it does not): nothing the player does before that changes
    // which units are there.
    std::vector<MenuChoice>& entries = menuChoices_;
    bool gathered = false;
    const auto gather = [&]() {
        if (gathered) return;
        gathered = true;
        entries.clear();
        for (SimUnit& u : units_) {
            if (u.destroyed || left_[static_cast<std::size_t>(Team(u))]) continue;
            for (auto& [slot, entry] : u.menu) entries.push_back({&u, slot, Use(entry)});
        }
    };
    SimUnit* ship = Commanded();
    const auto inReach = [&](const SimUnit& u) { return ship != nullptr && Distance(*ship, u) <= kVisitRange; };

    // A device is kept for when the ship is hurt and an enemy is near; it
    // is aimed at the strongest enemy that offers it (a device entry acts on
    // the unit it is offered on).
    if (ship != nullptr && now_ >= nextDevice_ && ship->damage >= deviceAt_ && HostilesNear(*ship, kWeaponRange) >= 1) {
        gather();
        const MenuChoice* aim = nullptr;
        for (const MenuChoice& e : entries) {
            if (e.use != MenuUse::Device || !Active(*e.unit) || !Hostile(options_.playerTeam, *e.unit)) continue;
            const auto worth = [](const SimUnit& u) { return u.stats.power * u.stats.toughness; };
            if (aim == nullptr || worth(*e.unit) > worth(*aim->unit)) aim = &e;
        }
        if (aim != nullptr) {
            nextDevice_ = now_ + kDeviceEvery;
            return ChooseMenu(*aim->unit, aim->slot);
        }
    }
    // A visit under way: use the entry once there, fly there between fights.
    if (visitUnit_ != 0) {
        SimUnit* v = Find(visitUnit_);
        if (v == nullptr || v->destroyed || ship == nullptr || v->menu.count(visitSlot_) == 0) {
            visitUnit_ = 0;
        } else if (inReach(*v)) {
            visitUnit_ = 0;
            return ChooseMenu(*v, visitSlot_);
        } else if (!ship->moving && HostilesNear(*ship, kWeaponRange) == 0) {
            Step(*ship, v->x, v->y, kVisitRange * 0.8f);
        }
    }
    if (now_ < nextMenu_) return ended_;
    nextMenu_ = now_ + Draw(20, 60);
    gather();
    std::vector<const MenuChoice*> choices;
    for (const MenuChoice& e : entries) {
        if (e.use == MenuUse::Talk || e.use == MenuUse::Visit) choices.push_back(&e);
    }
    if (choices.empty()) return ended_;
    const MenuChoice& e = *choices[static_cast<std::size_t>(Draw(0, static_cast<int>(choices.size()) - 1))];
    if (e.use == MenuUse::Visit && !inReach(*e.unit)) {
        visitUnit_ = e.unit->handle;
        visitSlot_ = e.slot;
        return ended_;
    }
    return ChooseMenu(*e.unit, e.slot);
}

// The player leaves when its side is outmatched and its ship hurt (by a
// way-out menu entry first, when one is offered); a host's side made only
// of hurt ships leaves when it is far weaker than the player's.
bool Simulation::Retreats() {
    const int player = options_.playerTeam;
    const float mine = Strength(player);
    std::optional<TeamsPresent> seen;  // the teams as the player saw them, when nothing has changed them since
    if (retreatBelow_ > 0.0f && !left_[static_cast<std::size_t>(std::clamp(player, 0, kTeams - 1))]) {
        SimUnit* ship = Commanded();
        float theirs = 0;
        // A team without units adds nothing (and draws nothing): only the
        // teams that have units are summed.
        const TeamsPresent& present = seen.emplace(Present());
        for (int t = 0; t < kTeams; ++t) {
            const bool hostile = relation_[static_cast<std::size_t>(std::clamp(player, 0, kTeams - 1))][static_cast<std::size_t>(t)] == 6;
            if (t != player && hostile && !left_[static_cast<std::size_t>(t)] && present.units[static_cast<std::size_t>(t)]) {
                theirs += Strength(t);
            }
        }
        if (ship != nullptr && ship->damage >= kRetreatDamage && mine < retreatBelow_ * theirs && Chance(kRetreatChance)) {
            const auto wayOut = [&]() -> std::pair<SimUnit*, int> {
                for (SimUnit& u : units_) {
                    if (u.destroyed) continue;
                    for (auto& [slot, entry] : u.menu) {
                        if (Use(entry) == MenuUse::WayOut) return {&u, slot};
                    }
                }
                return {nullptr, 0};
            }();
            if (wayOut.first != nullptr && ChooseMenu(*wayOut.first, wayOut.second)) return true;
            return TeamLeaves(player, "retreat");
        }
    }
    // The teams' active units, looked at once for every team; again after
    // a team has left, since the plug-in may have changed any of them.
    TeamsPresent present = seen ? *seen : Present();
    for (int t = 0; t < kTeams; ++t) {
        const auto team = static_cast<std::size_t>(t);
        if (t == player || left_[team]) continue;
        if (!present.active[team] || !present.onlyHurtShips[team]) continue;
        // Hostile to the team of the player's units, when it has any.
        const bool hostile = present.player && relation_[team][static_cast<std::size_t>(std::clamp(player, 0, kTeams - 1))] == 6;
        if (!hostile || Strength(t) >= kEnemyRetreatBelow * mine || !Chance(kEnemyRetreatChance)) continue;
        retreated_[team] = true;
        if (TeamLeaves(t, "retreat")) return true;
        present = Present();
    }
    return ended_;
}

Simulation::TeamsPresent Simulation::Present() const {
    TeamsPresent p;
    p.onlyHurtShips.fill(true);
    for (const SimUnit& u : units_) {
        if (PlayerSide(u)) p.player = true;
        if (u.team < 0 || u.team >= kTeams) continue;
        const auto team = static_cast<std::size_t>(u.team);
        p.units[team] = true;
        if (!Active(u)) continue;
        p.active[team] = true;
        p.onlyHurtShips[team] = p.onlyHurtShips[team] && u.stats.speed > 0.0f && u.damage >= kEnemyRetreatDamage;
    }
    return p;
}

// The nearest planet not destroyed, or 0 when there is none.
HostHandle Simulation::NearestPlanet(const SimUnit& u) const {
    HostHandle planet = 0;
    float best = 0;
    for (const SimUnit& p : units_) {
        if (p.stats.kind != UnitKind::Planet || p.destroyed) continue;
        if (planet == 0 || Distance(u, p) < best) {
            planet = p.handle;
            best = Distance(u, p);
        }
    }
    return planet;
}

// A host's unit follows its ordered target while that is an active enemy;
// the player's units are the player's to command. Otherwise a target is
// drawn every few seconds among the active units of the teams the unit's
// team is hostile to: the host's units mostly take the nearest and like
// the player's commanded ship; the player's take what is in range, the
// most dangerous for the least left to break, ships before fixed defences,
// and a crippled ship to board when it boards.
SimUnit* Simulation::TargetOf(SimUnit& u) {
    const auto fair = [&](const SimUnit* t) { return t != nullptr && t != &u && Active(*t) && Hostile(u.team, *t); };
    if (u.orderTarget != 0 && !PlayerSide(u)) {
        if (SimUnit* t = Find(u.orderTarget); fair(t)) return t;
    }
    if (u.chosenTarget != 0 && now_ < u.retargetAt) {
        if (SimUnit* t = u.chosenUnit; fair(t)) return t;
    }
    // Whether an enemy ship that can fire is left: asked by the player's
    // units only.
    const bool shipsLeft = PlayerSide(u) && std::any_of(units_.begin(), units_.end(), [&](const SimUnit& t) {
        return fair(&t) && t.stats.speed > 0.0f && t.stats.power > 0.0f;
    });
    auto& weighted = weighted_;
    weighted.clear();
    double total = 0;
    for (SimUnit& t : units_) {
        if (!fair(&t)) continue;
        const double d = Distance(u, t);
        double w;
        if (PlayerSide(u)) {
            const double reach = d <= kWeaponRange ? 1.0 : kWeaponRange / d;
            const double left = t.stats.toughness * (1.0 - std::min(t.damage, 100.0f) / 100.0) + 0.5;
            w = reach * reach * reach * reach * (t.stats.power + 0.5) / left;
            if (Wants(u, t)) w *= 4.0;
            // One that boards works on a hurt ship it can take until it is crippled.
            if (boards_ && t.stats.capturable) w *= 1.0 + 3.0 * std::min(t.damage, 100.0f) / 100.0;
            if (shipsLeft && t.stats.speed <= 0.0f) w *= 0.05;  // defences last, once their ships are beaten
        } else {
            w = 1.0 / ((1.0 + d) * (1.0 + d));
            if (t.handle == commanded_) w *= kFocusOnPlayer;
        }
        if (t.stats.kind == UnitKind::Planet) w *= 0.05;
        weighted.emplace_back(&t, w);
        total += w;
    }
    SimUnit* chosen = nullptr;
    if (!weighted.empty()) {
        double x = Uniform() * total;
        chosen = weighted.back().first;
        for (const auto& [t, w] : weighted) {
            if (x < w) {
                chosen = t;
                break;
            }
            x -= w;
        }
    }
    u.chosenTarget = chosen != nullptr ? chosen->handle : 0;
    u.chosenUnit = chosen;
    u.retargetAt = now_ + kRetargetEvery;
    return chosen;
}

bool Simulation::Combat() { return Fire() || Damage(); }

// Every active unit that can fire picks its target, closes in or fires;
// a player's ship that boards goes alongside its crippled target instead.
bool Simulation::Fire() {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        SimUnit& u = units_[i];
        if (!Active(u) || u.stats.power <= 0.0f) continue;
        SimUnit* t = TargetOf(u);
        if (t == nullptr) continue;
        const float d = Distance(u, *t);
        const bool mobile = !u.moving && u.movedAt != now_ && u.stats.speed > 0.0f;
        if (Wants(u, *t)) {
            if (d > kBoardRange) {
                if (mobile) Step(u, t->x, t->y, kBoardRange * 0.8f);
            } else if (Chance(std::clamp(kBoardChance * Skill(u) / Skill(*t), 0.05, 0.6))) {
                t->boardedBy = u.team;
            }
            continue;
        }
        float range = d;
        if (d > kWeaponRange) {
            // Closing in, it fires at the nearest enemy in range, if any.
            if (mobile) Step(u, t->x, t->y, kWeaponRange * 0.8f);
            t = nullptr;
            for (SimUnit& other : units_) {
                if (&other == &u || !Active(other) || !Hostile(u.team, other)) continue;
                if (other.stats.kind == UnitKind::Planet) continue;
                // Farther than the range along either axis is out of it (the
                // distance is never less than either): no need to work it out.
                if (std::abs(u.x - other.x) > kWeaponRange || std::abs(u.y - other.y) > kWeaponRange) continue;
                const float od = Distance(u, other);
                if (od <= kWeaponRange && (t == nullptr || od < range)) {
                    t = &other;
                    range = od;
                }
            }
            if (t == nullptr) continue;
        }
        if (!Chance(kHitChance * (1.15 - 0.3 * range / kWeaponRange))) continue;
        float damage = kDamagePerPower * u.stats.power * Skill(u) * (0.5f + static_cast<float>(Uniform())) / t->stats.toughness;
        if (Chance(kCriticalChance)) damage *= kCriticalFactor;
        t->pendingDamage += damage;
        t->lastAttacker = u.handle;
    }
    return ended_;
}

// The second's damage and boarding, after everyone has fired.
bool Simulation::Damage() {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        SimUnit& u = units_[i];
        const int boardedBy = u.boardedBy;
        u.boardedBy = -1;
        if (boardedBy >= 0 && Active(u)) {
            u.pendingDamage = 0.0f;
            if (CaptureUnit(u, boardedBy, "boarded")) return true;
            continue;
        }
        if (u.pendingDamage <= 0.0f) continue;
        const float hit = u.pendingDamage;
        u.damage += hit;
        u.pendingDamage = 0.0f;
        if (!Active(u)) continue;
        const SimUnit* attacker = Find(u.lastAttacker);
        if (Watches(u, EV_HIT)) {
            nlohmann::json f = Fact(u, "hit");
            if (Reporting()) {
                f["damage"] = std::min(u.damage, 100.0f);
                if (attacker != nullptr) f["by"] = UnitLabel(attacker->homeTeam, attacker->index);
            }
            if (Send(EV_HIT, u.handle, u.team, static_cast<int>(u.lastAttacker), std::move(f))) return true;
            if (!Active(u)) continue;
        }
        if (u.damage >= 100.0f) {
            if (DestroyUnit(u, "fire")) return true;
        } else if (u.damage >= kCrippled && u.stats.capturable) {
            if (Chance(kDisablePerDamage * hit)) {
                if (DisableUnit(u, "fire")) return true;
            } else if (attacker != nullptr && attacker->team != u.team && Chance(kCapturePerDamage * hit)) {
                if (CaptureUnit(u, attacker->team, "boarded")) return true;
            }
        }
    }
    return ended_;
}

}  // namespace host::world
