// The simulated battle's loop: set-up, then second by second the scripted
// events, timers, moves, the simulated player and fire, until a result
// ends the battle or the host makes the player's team leave (the fight and
// the simulated player are in Tactics.cpp); then the end
// texts, prestige, outcome level and Finish.
#include "World.h"

namespace host {
namespace world {

// world_ and fight_ are both seeded from options.seed, each with its own second constant.
Simulation::Simulation(Plugin& plugin, const PlayOptions& options, const FactSink& sink)
    : battle_(plugin),
      options_(options),
      sink_(sink),
      world_(SeedSequence{options.seed, 0x5eedu}),
      fight_(SeedSequence{options.seed, 0xf167u}) {
    for (auto& row : relation_) row.fill(0);
    SetSides();
}

void Simulation::SetUp() {
    // The hooks go in before Initialize, so requests and creations made while the plug-in
    // initializes already reach OnRequest and OnCreate.
    battle_.SetRequestHook([this](RawRequest& r) { OnRequest(r); });
    battle_.SetCreationHook([this](const UnitSpec& s, UnitRecord& u) { OnCreate(s, u); });
    battle_.SetDifficulty(options_.difficulty);
    battle_.SeedRandom(options_.seed);
    battle_.setup().playerTeam = options_.playerTeam;
    battle_.setup().playerRace = options_.playerRace;
    for (const std::string& ship : options_.ships) battle_.AddSetupUnit(ship);
    battle_.Initialize();
    if (Reporting()) Emit({{"type", "start"}, {"title", battle_.Title()}, {"map", battle_.MapName()}, {"seed", options_.seed},
          {"difficulty", options_.difficulty}, {"team", options_.playerTeam}});
    AfterCall();
}

BattleOutcome Simulation::Run() {
    SetUp();
    BattleOutcome out;
    out.title = battle_.Title();
    out.mapName = battle_.MapName();

    // Without a script, `none` is empty so the scripted loop never runs, and the simulated player
    // and fire act instead.
    const bool automatic = !options_.script.has_value();
    const std::vector<ScriptedEvent> none;
    const std::vector<ScriptedEvent>& script = automatic ? none : *options_.script;
    std::size_t nextScripted = 0;
    nextMenu_ = Roll(10, 40);
    nextScan_ = Roll(20, 60);
    nextProbe_ = Roll(30, 90);
    nextOrbit_ = Roll(30, 90);
    if (automatic) DrawPlan();

    for (now_ = 0;; ++now_) {
        // Every scripted event due by this second runs first, in sorted order; one that ends the
        // battle stops the rest.
        while (!ended_ && nextScripted < script.size() && script[nextScripted].time <= now_) {
            Scripted(script[nextScripted++]);
        }
        if (ended_) break;
        // Second 0 follows setup and runs scripted events only; timers, moves and fire start at
        // second 1.
        if (now_ == 0) continue;  // the setup second: only scripted events
        // Each step returns true once the battle has ended, which ends the loop; timers fire
        // before moves, and both before the player and fire.
        if (DueTimers() || Moves()) break;
        if (automatic && (Player() || Combat())) break;
        // Queued destructions run in queue order, ordered ones as self-destruct and the rest as
        // damage; a handle that no longer finds a unit is passed over.
        while (!queuedDestroys_.empty() && !ended_) {
            const auto [handle, ordered] = queuedDestroys_.front();
            queuedDestroys_.erase(queuedDestroys_.begin());
            if (SimUnit* u = Find(handle)) DestroyUnit(*u, ordered ? "self-destruct" : "damage");
        }
        if (ended_ || CheckCommand()) break;
        // disengaged is recorded even when the team's leaving does not end the battle and the loop
        // goes on.
        if (options_.disengageAt && now_ == *options_.disengageAt) {
            out.disengaged = true;
            if (TeamLeaves(options_.playerTeam, "disengage")) break;
        }
        // The time limit ends the loop whatever TeamLeaves returns: with maxTime 1800, second 1800
        // is played and then the team leaves.
        if (now_ >= options_.maxTime) {
            out.disengaged = true;
            out.timeLimit = true;
            TeamLeaves(options_.playerTeam, "time limit");
            break;
        }
    }
    // Destructions ordered in the last call still happen, unreported.
    out.result = result_;
    out.endTime = now_;
    out.playerLeft = playerLeft_;
    if (Reporting()) Emit({{"type", "end"}, {"result", result_}, {"flags", ResultFlagNames(result_)}});

    out.endTexts = battle_.EndTexts();
    out.level = battle_.OutcomeLevel();
    out.prestige = battle_.Prestige();
    if (Reporting()) {
        Emit({{"type", "outcome"}, {"level", out.level}});
        for (std::size_t i = 0; i < out.endTexts.size(); ++i) {
            Emit({{"type", "end_text"}, {"index", i}, {"text", out.endTexts[i]}});
        }
        Emit({{"type", "prestige"}, {"values", out.prestige}});
    }
    out.finish = battle_.Finish(result_);
    AfterCall();
    out.nextScript = battle_.NextScript();
    if (Reporting()) Emit({{"type", "next_script"}, {"name", out.nextScript ? nlohmann::json(*out.nextScript) : nlohmann::json()}});
    return out;
}

// Plays one script line and returns true when the battle has ended. Leave and Timer name no unit;
// any other kind whose label finds no unit gives a "skipped" fact.
bool Simulation::Scripted(const ScriptedEvent& e) {
    const auto skip = [&](const std::string& why) {
        Emit({{"type", "skipped"}, {"line", e.line}, {"event", ScriptedKindName(e.kind)}, {"why", why}});
        return ended_;
    };
    if (e.kind == ScriptedKind::Leave) return TeamLeaves(e.team, "script");
    if (e.kind == ScriptedKind::Timer) return FireTimer(e.value);
    SimUnit* u = FindByLabel(e.team, e.index);
    if (u == nullptr) return skip("no unit " + UnitLabel(e.team, e.index));
    switch (e.kind) {
        case ScriptedKind::Destroy: return DestroyUnit(*u, "script");
        case ScriptedKind::Disable: return DisableUnit(*u, "script");
        case ScriptedKind::Capture: return CaptureUnit(*u, e.value, "script");
        case ScriptedKind::Hit: {
            // Damage adds up across hits: a unit at 95 hit for 10 reaches 105 and is destroyed,
            // unless the hit event itself ended the battle.
            u->damage += static_cast<float>(e.value);
            nlohmann::json f = Fact(*u, "hit");
            f["damage"] = u->damage;
            if (UnitEvent(*u, EV_HIT, 0, std::move(f))) return true;
            return u->damage >= 100.0f ? DestroyUnit(*u, "script") : ended_;
        }
        case ScriptedKind::Menu: {
            // The script names an entry by its text index; the matching entry's slot is what gets
            // chosen.
            const auto slot = std::find_if(u->menu.begin(), u->menu.end(),
                                           [&](const auto& m) { return m.second.text == e.value; });
            if (slot == u->menu.end()) return skip("no menu entry " + std::to_string(e.value) + " on the unit");
            return ChooseMenu(*u, slot->first);
        }
        case ScriptedKind::Scan: return Scan(*u, e.value);
        case ScriptedKind::Probe: return Probe(*u);
        case ScriptedKind::OrbitEnter: return Orbit(*u, true, 0);
        case ScriptedKind::OrbitLeave: return Orbit(*u, false, 0);
        case ScriptedKind::Move: {
            // The ship flies there (the player's own flying): no event.
            u->x = static_cast<float>(e.value);
            u->y = static_cast<float>(e.row);
            nlohmann::json f = Fact(*u, "moved");
            f["cell"] = {u->Column(), u->Row()};
            Emit(std::move(f));
            return ended_;
        }
        default:
            return ended_;
    }
}

// Fires due timers one at a time, earliest due second first and ties by lower serial, searching
// again after each because firing may add or remove timers.
bool Simulation::DueTimers() {
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > now_) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.serial < next->second.serial)) {
                next = it;
            }
        }
        if (next == timers_.end()) return ended_;
        if (FireTimer(next->first)) return true;
    }
}

void Simulation::Step(SimUnit& u, float toX, float toY, float keepAway) {
    const float dx = toX - u.x, dy = toY - u.y;
    const float d = Hypot(dx, dy);
    // Moves at most speed, stopping keepAway short: at distance 10 with keepAway 3 and speed 5 it
    // goes 5, then 2, and rests 3 away.
    const float go = std::min(u.stats.speed, d - keepAway);
    if (go <= 0.0f || d <= 0.0f) return;
    u.movedAt = now_;
    u.x += dx / d * go;
    u.y += dy / d * go;
}

bool Simulation::Moves() {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        SimUnit& u = units_[i];
        if (!u.moving || !Active(u)) continue;
        // A unit with no positive speed still moves 0.5 per second on an ordered move.
        const float speed = u.stats.speed > 0.0f ? u.stats.speed : 0.5f;  // ordered moves move anything
        const float dx = u.destX - u.x, dy = u.destY - u.y;
        const float d = Hypot(dx, dy);
        // Farther than one second's travel: advance along the line. Otherwise snap onto the
        // destination and report arrival; an arrival that ends the battle leaves later units
        // unmoved this second.
        if (d > speed) {
            u.x += dx / d * speed;
            u.y += dy / d * speed;
            continue;
        }
        u.x = u.destX;
        u.y = u.destY;
        u.moving = false;
        nlohmann::json f = Fact(u, "arrived");
        if (Reporting()) f["cell"] = {u.Column(), u.Row()};
        if (UnitEvent(u, EV_ARRIVED, 0, std::move(f))) return true;
    }
    return ended_;
}

}  // namespace world

BattleOutcome PlayBattle(Plugin& plugin, const PlayOptions& options, const FactSink& sink) {
    world::Simulation sim(plugin, options, sink);
    return sim.Run();
}

// Only SetUp runs, with an empty sink; examine sees the Battle before any second is played.
void DrySetup(Plugin& plugin, const PlayOptions& options, const std::function<void(Battle& battle)>& examine) {
    const FactSink none;
    world::Simulation sim(plugin, options, none);
    sim.SetUp();
    examine(sim.battle());
}

}  // namespace host
