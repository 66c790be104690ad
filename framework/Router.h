// Router: plays what a mission declares. It holds the mission's playbooks
// (the family's, then the mission's) and what playing them changes: the
// story's step, which one-shot devices are used up, which kill waves came.
// Each host event is routed to the tables it concerns (Playbook.h says in
// which order); setup plays the unit rows, the outfits and the opening.
// The beats themselves are played by BeatPlayer.
#pragma once

#include <vector>

#include "Event.h"
#include "Playbook.h"

class MissionHooks;
class Ship;
struct Scene;

class Router {
public:
    explicit Router(MissionHooks& mission) : mission_(mission) {}
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    // Adds a playbook after those already declared. The playbook is
    // copied; the tables it names must outlive the mission.
    void Declare(const Playbook& playbook);

    // Setup.
    void CreateRows(int wave, int difficulty);
    void Outfits(bool later);
    void Opening();
    // The joined beats of every layer, when units were added.
    void Joined();

    // One event: the story, the menu, the kill tally and the reactions.
    // False when a beat ended the event (EndWith): nothing more of it is
    // to be played.
    bool Route(const Event& event);

    // Plays beats for a unit (null: none); returns the last draw.
    int Play(const Beats& beats, Ship* unit);

    bool DeviceUsed(int label) const;
    int StoryStep() const;

private:
    friend class BeatPlayer;

    struct Layer {
        Playbook book;
        std::vector<bool> used;  // per menu entry: a one-shot device used up
        std::vector<bool> came;  // per kill wave: it came
    };
    struct Story {
        int step = 0;
        bool firing = false;
        bool moved = false;   // a GoTo during the firing decided the next step
        int next = 0;
    };

    bool FireStory(const Event& event);
    bool Choose(const Event& event);
    bool React(std::span<const Reaction> table, const Event& event);

    // What the beats reach through BeatPlayer.
    void GoTo(int step);
    bool BringWaves(Scene& scene);
    const AreaBlast* FindBlast(int index) const;
    const Beats* FindRoutine(int index) const;
    std::span<const Officer> Crew() const;
    int CrewLevel() const;
    std::span<const Store> Stores() const;

    MissionHooks& mission_;
    std::vector<Layer> layers_;
    Story story_;
};
