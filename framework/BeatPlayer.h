// BeatPlayer: plays one list of beats (Beats.h) for a scene: the unit the
// beats act on, its partner in an outfit's walk, the last draw. Requests
// go out in the order of the list; conditions are tested when their beat
// is reached, so a range a condition measures is asked for at that point.
#pragma once

#include "Beats.h"

class MissionHooks;
class Router;
class Ship;
struct AreaBlast;

struct Scene {
    Ship* unit = nullptr;       // the unit the beats act on (null: unit beats do nothing)
    Ship* eventUnit = nullptr;  // the unit OnThisUnit() turns back to
    Ship* partner = nullptr;    // Order()'s target
    int position = -1;          // the unit's list position in an outfit's walk
    int drawn = 0;              // the last Draw or Ask
    bool ended = false;         // EndWith was played: nothing more
};

class BeatPlayer {
public:
    BeatPlayer(MissionHooks& mission, Router& router) : mission_(mission), router_(router) {}

    void Play(const Beats& beats, Scene& scene);
    bool Holds(const Cond& cond, const Scene& scene);

private:
    void Do(const Beat& beat, Scene& scene);
    Ship* FirstOf(int team);
    void Blast(const AreaBlast& blast, Scene& scene);

    MissionHooks& mission_;
    Router& router_;
};
