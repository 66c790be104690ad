/*
 * Steps the story on each firing of its own timer: plays the current step's beats, then moves to
 * the following step.
 */
#include "Story.h"

#include "MissionHooks.h"

bool Story::Hears(const Event& event) const { return event.code == EV_TIMER && event.arg == timer_; }

bool Story::Fire(MissionHooks& mission, Ship* unit) {
    if (step_ < 0 || step_ >= static_cast<int>(steps_.size())) return false;
    const Beats& beats = steps_[static_cast<std::size_t>(step_)];
    int next = step_ + 1;
    for (const Beat& beat : beats.beat) {
        // The last GoTo in the step wins; kStayHere keeps the story on the same step.
        if (beat.op == Beat::GoTo) next = beat.a == beats::kStayHere ? step_ : beat.a;
    }
    moved_ = false;
    mission.Play(beats, unit);
    if (!moved_) step_ = next;
    return true;
}
