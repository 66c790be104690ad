/*
 * Plays a mission's declared tables through layers kept in declaration order (the family's, then
 * the mission's), each with its own used-device and arrived-wave flags. Route takes one host
 * event: timers drive the story, menu events the device choices, then every layer's tally and
 * reaction tables play; false means a beat ended the event. Beats call back through BeatPlayer
 * into GoTo, BringWaves and the lookups, which number blasts and routines across layers in
 * declaration order.
 */
#include "Router.h"

#include "BeatPlayer.h"
#include "MissionHooks.h"
#include "Saturate.h"

namespace {
// A device aimed at the chosen unit measures its range to that unit.
bool AimsAtThisUnit(const Cond& cond) {
    return (cond.op == Cond::Near || cond.op == Cond::Within) && cond.a == kThisUnit;
}
}  // namespace

void Router::Declare(const Playbook& playbook) {
    // The flag vectors start all false and match the menu and wave tables by position, which
    // Choose, DeviceUsed and BringWaves rely on.
    layers_.push_back({playbook, std::vector<bool>(playbook.menu.size()), std::vector<bool>(playbook.waves.size())});
}

void Router::CreateRows(int wave, int difficulty) {
    for (const Layer& layer : layers_) ::CreateRows(mission_, layer.book.units, wave, difficulty);
}

void Router::Outfits(bool later) {
    BeatPlayer player(mission_, *this);
    for (const Layer& layer : layers_) {
        for (const Outfit& outfit : later ? layer.book.later : layer.book.outfits) {
            Team* team = mission_.GetTeam(outfit.team);
            if (team == nullptr) continue;
            Team* partners = outfit.pairWith == kNoTeam ? nullptr : mission_.GetTeam(outfit.pairWith);
            // When the team has a unit 0, the first beats play once on it, paired with the partner
            // team's unit 0, before the each beats play on every unit.
            if (Ship* first = team->At(0)) {
                Scene scene{.unit = first, .eventUnit = first, .partner = partners ? partners->At(0) : nullptr,
                            .position = 0};
                player.Play(outfit.first, scene);
            }
            for (int i = 0; i < team->Size(); ++i) {
                Scene scene{.unit = team->At(i), .eventUnit = team->At(i),
                            .partner = partners != nullptr ? partners->At(i) : nullptr, .position = i};
                player.Play(outfit.each, scene);
            }
        }
    }
}

void Router::Joined() {
    BeatPlayer player(mission_, *this);
    for (const Layer& layer : layers_) {
        Scene scene;
        player.Play(layer.book.joined, scene);
    }
}

void Router::Opening() {
    BeatPlayer player(mission_, *this);
    for (const Layer& layer : layers_) {
        Scene scene;
        player.Play(layer.book.opening, scene);
    }
}

int Router::Play(const Beats& beats, Ship* unit) {
    Scene scene{.unit = unit, .eventUnit = unit};
    BeatPlayer(mission_, *this).Play(beats, scene);
    return scene.drawn;
}

bool Router::Route(const Event& event) {
    switch (event.code) {
        case EV_TIMER:
            if (!FireStory(event)) return false;
            break;
        case EV_MENU:
            if (!Choose(event)) return false;
            break;
        default:
            break;
    }
    // Every layer's tally table is played before any layer's reactions, and each table stops the
    // event as soon as one of its beats ends it.
    for (const Layer& layer : layers_)
        if (!React(layer.book.tally, event)) return false;
    for (const Layer& layer : layers_)
        if (!React(layer.book.reactions, event)) return false;
    return true;
}

bool Router::FireStory(const Event& event) {
    for (const Layer& layer : layers_) {
        const Playbook& book = layer.book;
        if (book.story.empty()) continue;
        // Only the first layer with a story handles timers; a timer other than its storyTimer
        // returns at once without looking at later layers.
        if (event.arg != book.storyTimer) return true;
        // A step past the end does nothing and starts no timer.
        if (story_.step < 0 || story_.step >= static_cast<int>(book.story.size())) return true;
        story_.firing = true;
        story_.moved = false;
        // next defaults to the following step and a GoTo from the playing beats overwrites it;
        // from step 3, GoTo(7) ends at 7 and kStayHere stays at 3.
        story_.next = story_.step + 1;
        Scene scene;
        BeatPlayer(mission_, *this).Play(book.story[static_cast<std::size_t>(story_.step)], scene);
        story_.firing = false;
        story_.step = story_.next;
        return !scene.ended;
    }
    return true;
}

// Outside a firing step a GoTo moves the step at once, kNextStep saturating at INT_MAX; during
// firing it only sets what FireStory will commit.
void Router::GoTo(int step) {
    if (story_.firing) {
        if (step == beats::kStayHere) {
            story_.next = story_.step;
        } else if (step != beats::kNextStep) {
            story_.next = step;
        }
    } else if (step == beats::kNextStep) {
        story_.step = SaturatingAdd(story_.step, 1);
    } else if (step != beats::kStayHere) {
        story_.step = step;
    }
}

int Router::StoryStep() const { return story_.step; }

bool Router::Choose(const Event& event) {
    for (Layer& layer : layers_) {
        const std::span<const MenuEntry> menu = layer.book.menu;
        // The first entry in any layer whose label matches the event's argument handles it; later
        // matches are never played.
        for (std::size_t i = 0; i < menu.size(); ++i) {
            const MenuEntry& entry = menu[i];
            if (entry.label != event.arg) continue;
            BeatPlayer player(mission_, *this);
            Scene scene{.unit = event.unit, .eventUnit = event.unit};
            if (entry.once) {
                if (layer.used[i]) {
                    player.Play(entry.used, scene);
                    return !scene.ended;
                }
                // It would be spent on nothing.
                if (event.unit == nullptr && AimsAtThisUnit(entry.when)) return true;
                // A one-shot entry is marked before its beats play, so if the first beats end the
                // event it stays used.
                layer.used[i] = true;
            }
            player.Play(entry.first, scene);
            if (scene.ended) return false;
            if (player.Holds(entry.when, scene)) {
                player.Play(entry.then, scene);
            } else {
                if (entry.once) layer.used[i] = false;  // out of range: still charged
                player.Play(entry.otherwise, scene);
            }
            return !scene.ended;
        }
    }
    return true;
}

bool Router::DeviceUsed(int label) const {
    for (const Layer& layer : layers_) {
        const std::span<const MenuEntry> menu = layer.book.menu;
        for (std::size_t i = 0; i < menu.size(); ++i)
            if (menu[i].once && menu[i].label == label) return layer.used[i];
    }
    return false;
}

bool Router::React(std::span<const Reaction> table, const Event& event) {
    BeatPlayer player(mission_, *this);
    for (const Reaction& reaction : table) {
        if (reaction.code != event.code) continue;
        // Reactions open to any team play even for events without a unit; the others need a unit
        // whose current or home team, as the reaction chooses, passes the team filter.
        if (!reaction.teams.any) {
            if (event.unit == nullptr) continue;
            const int team = reaction.currentTeam ? event.unit->GetTeam() : event.unit->GetHomeTeam();
            if (!reaction.teams.Holds(team, mission_.playerTeam)) continue;
        }
        Scene scene{.unit = event.unit, .eventUnit = event.unit};
        if (!player.Holds(reaction.when, scene)) continue;
        player.Play(reaction.beats, scene);
        if (scene.ended) return false;
    }
    return true;
}

bool Router::BringWaves(Scene& scene) {
    BeatPlayer player(mission_, *this);
    for (Layer& layer : layers_) {
        const std::span<const KillWave> waves = layer.book.waves;
        for (std::size_t i = 0; i < waves.size() && !scene.ended; ++i) {
            const KillWave& wave = waves[i];
            if (layer.came[i] && !wave.repeat) continue;
            if (!player.Holds(wave.due, scene) || !player.Holds(wave.also, scene)) continue;
            // came is set before the wave's beats play, so a non-repeating wave comes only once
            // even when its beats end the event; after that no later wave of any layer is checked.
            layer.came[i] = true;
            player.Play(wave.before, scene);
            mission_.CreateUnits(wave.wave);
            player.Play(wave.after, scene);
        }
    }
    return !scene.ended;
}

const AreaBlast* Router::FindBlast(int index) const {
    for (const Layer& layer : layers_) {
        const std::span<const AreaBlast> blasts = layer.book.blasts;
        // Indexes run through the layers' blasts in order: with 3 family blasts, index 4 is the
        // mission's blast 1; a negative or too large index gives null.
        if (index >= 0 && index < static_cast<int>(blasts.size())) return &blasts[static_cast<std::size_t>(index)];
        index -= static_cast<int>(blasts.size());
    }
    return nullptr;
}

const Beats* Router::FindRoutine(int index) const {
    for (const Layer& layer : layers_) {
        const std::span<const Beats> routines = layer.book.routines;
        if (index >= 0 && index < static_cast<int>(routines.size())) return &routines[static_cast<std::size_t>(index)];
        index -= static_cast<int>(routines.size());
    }
    return nullptr;
}

// The crew and stores: the mission's own when it declares them, else the
// family's.
std::span<const Officer> Router::Crew() const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (!it->book.crew.empty()) return it->book.crew;
    return {};
}

int Router::CrewLevel() const {
    // The level comes from the same layer that supplies the crew, so a crew and its level are
    // never taken from different layers.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (!it->book.crew.empty()) return it->book.crewLevel;
    return 0;
}

std::span<const Store> Router::Stores() const {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (!it->book.stores.empty()) return it->book.stores;
    return {};
}
