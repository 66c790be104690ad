// The stand-alone story missions, played through their built plug-ins by
// the stand-in host. The golden transcripts hold each mission's paths
// text by text; these tests hold what differs only in data between
// Kindred and KindredRev as tables, and what a transcript cannot reach:
// the rating rows at their edges, each difficulty, the rescue by capture,
// Dreadline's waves by timer and by kills.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kEnemyTeam = 6;
constexpr int kSecondTeam = 7;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

// A battle of one story mission with the host's setup ships of the
// player's team (the missions accept them), set up at once.
struct Story {
    explicit Story(const std::string& plugin, int difficulty = 1, int ships = 1) {
        b = std::make_unique<host::Battle>(PluginPath(plugin));
        b->SetDifficulty(difficulty);
        for (int i = 0; i < ships; ++i) b->AddSetupUnit("F-CA");
        b->Setup();
    }

    HostHandle Flagship() const { return b->Unit(kPlayerTeam, 0).handle; }
    HostHandle At(int team, int index = 0) const { return b->Unit(team, index).handle; }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const host::Message& m : b->Messages()) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<host::Battle> b;
};

// ============================================================================
// Kindred and KindredRev: one pursuit told from either side.

}  // namespace
