// The simulated battle: plays one battle of a plug-in through host::Battle
// on a grid-cell world, second by second, deterministic for a seed.
//
//   host::PlayOptions o;  o.seed = 7;
//   host::BattleOutcome r = host::PlayBattle(plugin, o, [](const nlohmann::json& fact) { ... });
//
// The rules (units, fire, damage, the simulated player, timers, moves)
// are described in docs/battle-model.md. Every fact of the battle (a
// message, a unit destroyed, a menu chosen...) goes to the sink as one
// JSON object with at least "t" (the simulated second) and "type".
//
// Its parts, in host/sim/: UnitClasses.h (what a class code makes of a
// unit), EventScript.h (the --events file), and, inside the library,
// World.h (the world and its loop); Sweep.h plays many battles on top of
// it. It rests on the contract-level host of host/contract/
// (StandInHost.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EventScript.h"
#include "StandInHost.h"
#include "UnitClasses.h"

namespace host {

struct PlayOptions {
    std::uint32_t seed = 1;
    int difficulty = 1;
    int playerTeam = 0;
    int playerRace = 0;
    std::vector<std::string> ships{"F-CA"};  // the player's setup units the host offers (at most 3)
    // When set, the listed events replace the fire and the simulated player.
    std::optional<std::vector<ScriptedEvent>> script;
    std::optional<int> disengageAt;          // the player's team leaves at this second
    int maxTime = 1800;                      // then the player's team leaves
    std::optional<int> askAnswer;            // REQ_ASK answer; default a seeded 0 or 1
    // Also report every entry of the contract's log (calls, events,
    // requests with all their fields, creations, messages, random draws)
    // as a "protocol" fact, in the order they happened.
    bool trace = false;
};

struct BattleOutcome {
    std::string title;
    std::string mapName;
    int result = 0;                          // the first non-zero OnEvent result; 0 if none came
    int endTime = 0;                         // simulated second of the end
    bool disengaged = false;                 // the host made the player's team leave
    bool timeLimit = false;                  // ... at the time limit (--max-time)
    bool playerLeft = false;                 // the player's team left while the fight went on: its retreat,
                                             // --disengage-at, an event file (not the time limit)
    int level = 0;                           // GetScore(5)
    std::array<int, 5> prestige{};
    std::vector<std::string> endTexts;
    int finish = 0;                          // Finish's answer
    std::optional<std::string> nextScript;
};

using FactSink = std::function<void(const nlohmann::json& fact)>;

// Plays one battle of the plug-in, which must be freshly loaded (never
// initialized). Exceptions of the stand-in host (std::exception) pass out.
BattleOutcome PlayBattle(Plugin& plugin, const PlayOptions& options, const FactSink& sink = {});

// Sets a battle up as PlayBattle does (Initialize, placement with the
// world's class and point answers, registration, the opening requests) and
// hands the Battle to `examine` before the first second; nothing more is
// played. The plug-in must be freshly loaded.
void DrySetup(Plugin& plugin, const PlayOptions& options, const std::function<void(Battle& battle)>& examine);

// A unit's label in facts and scripts: "team:index".
std::string UnitLabel(int team, int index);

}  // namespace host
