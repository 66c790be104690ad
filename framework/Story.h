// Story: a mission's timed messages, one list of beats per step. Each
// firing of the story's timer (13) plays the current step (its texts,
// sounds, the timer restarted, waves, the mission's own actions) and
// moves to the next step, or to the one a GoTo names; Stay() repeats the
// step, so a Stay() behind a condition makes a step that waits for it. A
// step past the end of the list does nothing and starts no timer: the
// story falls silent.
//
//   constexpr Beats kStory[] = {
//       {ShowNth(4, kDifficulty, 3, MSG_NOTICE), Show(9), Timer(30), Sound(369)},
//       ...
//       {If(AllSet(kQuaveli, kTruce, kZibbor)), Show(140), Sound(369), Else(), Sound(369), Show(86), Stay(), EndIf(), Timer(60)},
//   };
//
// The taunt cycle many missions share is built by TauntCycle: a first
// pass over all its steps, then a loop from one of them. Some steps may
// show their text as a notice, and a step may show a second text, a
// notice, after its own (an aside: a promotional line, say).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "Beats.h"

struct TauntCycle {
    int firstText;      // step n shows firstText + n
    int kind = MSG_SHORT;
    int shortSteps;     // the first steps restart the timer with `shortTimer`
    int shortTimer = 24;
    int longTimer = 48; // the others with `longTimer`
    int loopFrom;       // after the last step the story goes on here (the last step itself: it repeats)
    std::uint32_t noticeSteps = 0;  // bit n set: step n shows its text as MSG_NOTICE
    std::span<const int> asides = {};  // by step: a text shown after the step's own, as MSG_NOTICE (-1: none)

    template <std::size_t N>
    constexpr std::array<Beats, N> Steps() const {
        using namespace beats;
        std::array<Beats, N> steps{};
        for (std::size_t i = 0; i < N; ++i) {
            const int step = static_cast<int>(i);
            steps[i] = {Show(firstText + step, (noticeSteps >> i) & 1u ? MSG_NOTICE : kind)};
            if (i < asides.size() && asides[i] >= 0) steps[i].Then(Show(asides[i], MSG_NOTICE));
            steps[i].Then(Timer(step < shortSteps ? shortTimer : longTimer));
        }
        steps[N - 1].Then(loopFrom == static_cast<int>(N) - 1 ? Stay() : GoTo(loopFrom));
        return steps;
    }
};
