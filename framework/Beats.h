// Beats: the small steps a mission's description lists for a timer step,
// a menu choice or an event (show this text, play that sound, restart the
// timer, offer the entry again...), written as data in the order the
// description gives them and played by the framework:
//
//   using namespace beats;
//   constexpr Beats kHail = {Sound(368), Draw(4), Offer(1, 15), ShowDrawn(20)};
//
// Beats that act on a unit (Offer, Watch, Level, Name) act on the unit the
// beats are played for: the event's unit, or the chosen menu entry's.
// What is really the mission's own goes through Act(n), which calls the
// mission's Perform(n, unit).
#pragma once

#include <cstdint>

#include "HostAbi.h"

struct Beat {
    enum Op : std::uint8_t {
        None,       // the end of the list
        Show,       // ShowMessage(a, kind b)
        ShowDrawn,  // ShowMessage(a + the last draw, kind b)
        Sound,      // PlaySound(a)
        Timer,      // SetTimer(b, a): timer b restarted with duration a
        Draw,       // the draw: Random(0, a - 1); an answer outside it counts 0
        Ask,        // the draw: the host's answer to Ask(a, b)
        Offer,      // the unit's menu slot a offers text b
        Watch,      // the unit watches events a again
        Level,      // the unit's level a
        LevelAll,   // all the unit's levels a
        Name,       // the unit's name: text a
        Act,        // the mission's Perform(a, unit)
        GoTo,       // a story goes on with step a (StayHere: the same step)
    };
    Op op = None;
    int a = 0;
    int b = 0;
};

inline constexpr int kMaxBeats = 8;
inline constexpr int kStoryTimer = 13;  // the timer of every mission's story or taunts

struct Beats {
    Beat beat[kMaxBeats] = {};
};

namespace beats {
constexpr Beat Show(int text, int kind = MSG_SHORT) { return {Beat::Show, text, kind}; }
constexpr Beat ShowDrawn(int firstText, int kind = MSG_SHORT) { return {Beat::ShowDrawn, firstText, kind}; }
constexpr Beat Sound(int number) { return {Beat::Sound, number, 0}; }
constexpr Beat Timer(int duration, int timer = kStoryTimer) { return {Beat::Timer, duration, timer}; }
constexpr Beat Draw(int choices) { return {Beat::Draw, choices, 0}; }
constexpr Beat Ask(int question, int answers) { return {Beat::Ask, question, answers}; }
constexpr Beat Offer(int slot, int label) { return {Beat::Offer, slot, label}; }
constexpr Beat Watch(int events) { return {Beat::Watch, events, 0}; }
constexpr Beat Level(int level) { return {Beat::Level, level, 0}; }
constexpr Beat LevelAll(int level) { return {Beat::LevelAll, level, 0}; }
constexpr Beat Name(int text) { return {Beat::Name, text, 0}; }
constexpr Beat Act(int action) { return {Beat::Act, action, 0}; }
inline constexpr int kStayHere = -1;
constexpr Beat GoTo(int step) { return {Beat::GoTo, step, 0}; }
constexpr Beat Stay() { return {Beat::GoTo, kStayHere, 0}; }
}  // namespace beats
