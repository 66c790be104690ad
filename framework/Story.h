// Story: a mission's timed messages, one list of beats per step. Each
// firing of the story's timer plays the current step (its texts, sounds,
// the timer restarted, the mission's own actions) and moves to the next
// step, or to the one its GoTo names; Stay() repeats the step. A step past
// the end of the list does nothing and starts no timer: the story falls
// silent.
//
//   constexpr Beats kTaunts[] = {
//       {Show(19), Timer(24)},
//       ...
//       {Show(28), Timer(48), Stay()},  // repeats for ever
//   };
#pragma once

#include <span>

#include "Beats.h"

class MissionHooks;
class Ship;

struct Event;

class Story {
public:
    // The steps, and the timer whose firings the story answers (Hears).
    explicit Story(std::span<const Beats> steps, int timer = kStoryTimer) : steps_(steps), timer_(timer) {}

    // True for a firing of the story's own timer: a mission with several
    // timers keys each story by its timer number.
    bool Hears(const Event& event) const;

    int Step() const { return step_; }
    // Moves the story; called during a step (by the mission's own action),
    // it decides where the story goes on.
    void GoTo(int step) {
        step_ = step;
        moved_ = true;
    }

    // Plays the current step; false when the story is past its end.
    bool Fire(MissionHooks& mission, Ship* unit = nullptr);

private:
    std::span<const Beats> steps_;
    int timer_;
    int step_ = 0;
    bool moved_ = false;
};
