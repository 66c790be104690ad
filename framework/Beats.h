// Beats: the small steps a mission's description lists for a timer step, a
// menu choice, an event or a unit's outfit (show this text, play that
// sound, restart the timer, offer the entry again, set a flag...), written
// as data in the order the description gives them and played by the
// framework (BeatPlayer):
//
//   using namespace beats;
//   constexpr Beats kHail = {Sound(368), Draw(4), Offer(1, 15), ShowDrawn(20)};
//   constexpr Beats kStep6 = {If(IsSet(kStarbaseDown)), Show(57), Else(), Show(56), EndIf(), Sound(369), Timer(30)};
//
// Beats that act on a unit (Offer, Watch, Level, Name, Order...) act on the
// unit the beats are played for: the event's unit, the chosen menu entry's,
// or the unit an outfit is walking; OnFirstOf(team) turns them to another.
// Conditions (Cond) test the mission's state slots (MissionState.h), the
// unit, or a range the host measures. What is really the mission's own
// goes through Act(n), which calls the mission's Perform(n, unit).
#pragma once

#include <cstdint>

#include "HostAbi.h"
#include "MissionState.h"

// In a table: the player's team, whichever the host's setup named.
inline constexpr int kPlayer = -1;
// In a range or a subject: the unit the beats are played for.
inline constexpr int kThisUnit = -2;
// In a table: no team.
inline constexpr int kNoTeam = -100;

// How two teams stand towards each other: the relation and its second
// value, which the host interprets; the missions use these pairs (and a
// family may name another).
struct Stance {
    int relation;
    int second;
};
inline constexpr Stance kHostile{6, 3};  // sides that fight each other
inline constexpr Stance kNeutral{5, 0};  // sides that leave each other alone
inline constexpr Stance kAllied{2, 0};
inline constexpr Stance kFriendly{4, 0};  // sides at peace without an alliance

// A condition a beat list, a reaction, a wave or a menu entry tests.
struct Cond {
    enum Op : std::uint8_t {
        Always,
        IsSet,     // slot a is not 0
        IsClear,   // slot a is 0
        AtLeast,   // slot a >= b
        AtMost,    // slot a <= b
        Equals,    // slot a == b
        AllSet,    // every slot of the bit mask a is set
        NoneSet,   // no slot of the bit mask a is set
        UnitOf,    // the unit's home team is a (kPlayer: the player's)
        Near,      // the range from the player's ship to unit a (a team's first, or kThisUnit) is below b
        Within,    // ... is b or less
        MovedBy,   // the unit's last move value is b
        Damaged,   // the unit's damage (Ship::GetCondition, in percent) is b or more
        DamageOver,   // ... is above b
        TeamDamaged,  // the mean damage of team a (Team::AverageCondition) is b or more
        TeamDamageOver,  // ... is above b
        Tagged,    // the unit carries the mission's tag a (UnitRow::tag)
        AtPosition,  // the unit is at list position a of an outfit's walk
        Used,      // the one-shot device of label a is used up
        Active,    // team a (kPlayer: the player's) has exactly b active units (Team::CountActive)
    };
    Op op = Always;
    int a = 0;
    int b = 0;
};

namespace beats {
constexpr Cond Always() { return {}; }
constexpr Cond IsSet(int slot) { return {Cond::IsSet, slot, 0}; }
constexpr Cond IsClear(int slot) { return {Cond::IsClear, slot, 0}; }
constexpr Cond AtLeast(int slot, int n) { return {Cond::AtLeast, slot, n}; }
constexpr Cond Above(int slot, int n) { return {Cond::AtLeast, slot, n + 1}; }
constexpr Cond AtMost(int slot, int n) { return {Cond::AtMost, slot, n}; }
constexpr Cond Below(int slot, int n) { return {Cond::AtMost, slot, n - 1}; }
constexpr Cond Equals(int slot, int n) { return {Cond::Equals, slot, n}; }
// Flags tested together are named in a bit mask, so they are slots 0..30.
template <class... S>
constexpr int SlotMask(S... slot) {
    if (((slot < 0 || slot > 30) || ...)) throw "flags tested together are slots 0 to 30";
    return ((1 << slot) | ...);
}
template <class... S>
constexpr Cond AllSet(S... slot) {
    return {Cond::AllSet, SlotMask(slot...), 0};
}
template <class... S>
constexpr Cond NoneSet(S... slot) {
    return {Cond::NoneSet, SlotMask(slot...), 0};
}
constexpr Cond UnitOf(int team) { return {Cond::UnitOf, team, 0}; }
// Ranges from the player's ship: to the first unit of a team, or to the
// unit itself (kThisUnit). A range the host cannot measure (no ship, no
// unit) is 0.0, which is near anything.
constexpr Cond Near(int target, int limit) { return {Cond::Near, target, limit}; }
constexpr Cond Within(int target, int limit) { return {Cond::Within, target, limit}; }
constexpr Cond MovedBy(int value) { return {Cond::MovedBy, 0, value}; }
// Damage in percent, as the host reports it (0 intact): asked for when
// the condition is tested.
constexpr Cond DamageAtLeast(int percent) { return {Cond::Damaged, 0, percent}; }
// Damage is a fraction the host measures: above 80 includes 80.5.
constexpr Cond DamageAbove(int percent) { return {Cond::DamageOver, 0, percent}; }
constexpr Cond TeamDamageAbove(int team, int percent) { return {Cond::TeamDamageOver, team, percent}; }
constexpr Cond Tagged(int tag) { return {Cond::Tagged, tag, 0}; }
constexpr Cond AtPosition(int position) { return {Cond::AtPosition, position, 0}; }
constexpr Cond IsFirst() { return AtPosition(0); }
constexpr Cond Used(int deviceLabel) { return {Cond::Used, deviceLabel, 0}; }
// A team's active units, as Team::CountActive counts them (-1 for a team
// without any unit).
constexpr Cond ActiveUnits(int team, int count) { return {Cond::Active, team, count}; }
}  // namespace beats

struct Beat {
    enum Op : std::uint8_t {
        None,  // the end of the list

        // Messages, sounds, timers, draws.
        Show,       // ShowMessage(a, kind b)
        ShowDrawn,  // ShowMessage(a + the last draw, kind b)
        ShowNth,    // ShowMessage(a + slot b, kind d) when slot b is 0 .. c - 1
        Sound,      // PlaySound(a)
        Timer,      // SetTimer(b, a): timer b restarted with duration a
        Draw,       // the draw: Random(0, a - 1); an answer outside it counts 0
        Ask,        // the draw: the host's answer to Ask(a, b)

        // The unit the beats act on.
        OnFirstOf,    // from here on: the first unit of team a (kThisUnit: back to the unit)
        Offer,        // menu slot a offers text b
        OfferDevice,  // menu slot a offers device b while unused, then text c (-1: nothing)
        Watch,        // watches events a again
        Level,        // its level a
        LevelAll,     // all its levels a
        Name,         // its name: text a
        Order,        // order a towards its partner in the outfit's walk (none: nothing)
        OrderAt,      // order b towards the first unit of team a (none: nothing)
        Command,      // the player takes command of it
        Crew,         // its officers: the declared crew
        Appoint,      // officer slot a named text b, at level c
        Load,         // its stores: the declared stores
        Stock,        // SetStock(STOCK_GROUP, a, b)
        Attribute,    // SetAttribute(a, b)
        Withdraw,     // Withdraw(a, b)
        Destroy,      // the missions' removal: attributes 29 and 70
        Mark,         // Ship::Mark

        // State and flow.
        Set,    // slot a = b
        Add,    // slot a += b
        If,     // the beats up to the matching Else or EndIf run only when the
                // condition {c, a, b} holds; those after Else only when not
        Else,
        EndIf,
        GoTo,   // the story goes on with step a (kStayHere: the same step; kNextStep: the one after)
        Call,   // plays the declared routine a

        // The battle.
        Relate,   // relation c, second value d, between teams a and b, both ways
        EndWith,  // this event's result is a; nothing more of the event is played
        Wave,     // the mission's CreateUnits(a)
        Waves,    // the declared kill waves that are due
        Blast,    // the declared blast a
        AddEnd,   // AddEndMessage(a)
        Act,      // the mission's Perform(a, unit)
    };
    Op op = None;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
};

inline constexpr int kMaxBeats = 16;

struct Beats {
    Beat beat[kMaxBeats] = {};

    // The number of beats before the first None.
    constexpr int Size() const {
        int n = 0;
        while (n < kMaxBeats && beat[n].op != Beat::None) ++n;
        return n;
    }
    // Appends one beat; in a constant expression, a full list does not
    // compile.
    constexpr Beats& Then(Beat next) {
        const int n = Size();
        if (n == kMaxBeats) throw "a list holds at most kMaxBeats beats";
        beat[n] = next;
        return *this;
    }
    // Appends another list.
    constexpr Beats& Then(const Beats& more) {
        for (int i = 0; i < more.Size(); ++i) Then(more.beat[i]);
        return *this;
    }
};

namespace beats {
constexpr Beat Show(int text, int kind = MSG_SHORT) { return {Beat::Show, text, kind}; }
constexpr Beat ShowDrawn(int firstText, int kind = MSG_SHORT) { return {Beat::ShowDrawn, firstText, kind}; }
// One of `count` texts from `firstText`, chosen by the value of a slot
// (the difficulty texts: ShowNth(4, kDifficulty, 3, MSG_NOTICE)); nothing
// when the value is outside 0 .. count - 1.
constexpr Beat ShowNth(int firstText, int slot, int count, int kind = MSG_SHORT) {
    return {Beat::ShowNth, firstText, slot, count, kind};
}
constexpr Beat Sound(int number) { return {Beat::Sound, number}; }
constexpr Beat Timer(int duration, int timer = STORY_TIMER) { return {Beat::Timer, duration, timer}; }
constexpr Beat Draw(int choices) { return {Beat::Draw, choices}; }
constexpr Beat Ask(int question, int answers) { return {Beat::Ask, question, answers}; }

constexpr Beat OnFirstOf(int team) { return {Beat::OnFirstOf, team}; }
constexpr Beat OnThisUnit() { return {Beat::OnFirstOf, kThisUnit}; }
constexpr Beat Offer(int slot, int label) { return {Beat::Offer, slot, label}; }
// A one-shot device's entry: its label while it is unused, `usedLabel`
// once it is used up (-1: then nothing is offered).
constexpr Beat OfferDevice(int slot, int deviceLabel, int usedLabel = -1) {
    return {Beat::OfferDevice, slot, deviceLabel, usedLabel};
}
constexpr Beat Watch(int events) { return {Beat::Watch, events}; }
constexpr Beat Level(int level) { return {Beat::Level, level}; }
constexpr Beat LevelAll(int level) { return {Beat::LevelAll, level}; }
constexpr Beat Name(int text) { return {Beat::Name, text}; }
constexpr Beat Order(int order) { return {Beat::Order, order}; }
constexpr Beat OrderAt(int team, int order) { return {Beat::OrderAt, team, order}; }
constexpr Beat Command() { return {Beat::Command}; }
constexpr Beat Crew() { return {Beat::Crew}; }
constexpr Beat Appoint(int slot, int name, int level) { return {Beat::Appoint, slot, name, level}; }
constexpr Beat Load() { return {Beat::Load}; }
constexpr Beat Stock(int item, int count) { return {Beat::Stock, item, count}; }
constexpr Beat Attribute(int code, int value) { return {Beat::Attribute, code, value}; }
constexpr Beat Withdraw(int first, int second) { return {Beat::Withdraw, first, second}; }
constexpr Beat Destroy() { return {Beat::Destroy}; }
constexpr Beat Mark() { return {Beat::Mark}; }

constexpr Beat Set(int slot, int value = 1) { return {Beat::Set, slot, value}; }
constexpr Beat Clear(int slot) { return {Beat::Set, slot, 0}; }
constexpr Beat Add(int slot, int n) { return {Beat::Add, slot, n}; }
constexpr Beat If(Cond cond) { return {Beat::If, cond.a, cond.b, cond.op}; }
constexpr Beat Else() { return {Beat::Else}; }
constexpr Beat EndIf() { return {Beat::EndIf}; }
inline constexpr int kStayHere = -1;
inline constexpr int kNextStep = -2;
constexpr Beat GoTo(int step) { return {Beat::GoTo, step}; }
constexpr Beat Stay() { return {Beat::GoTo, kStayHere}; }
// The story moves one step on, from wherever it is (outside the story's
// own steps too, where GoTo names a fixed step).
constexpr Beat Advance() { return {Beat::GoTo, kNextStep}; }
constexpr Beat Call(int routine) { return {Beat::Call, routine}; }

constexpr Beat Relate(int a, int b, Stance stance) { return {Beat::Relate, a, b, stance.relation, stance.second}; }
constexpr Beat EndWith(int result) { return {Beat::EndWith, result}; }
constexpr Beat Wave(int wave) { return {Beat::Wave, wave}; }
constexpr Beat Waves() { return {Beat::Waves}; }
constexpr Beat Blast(int blast) { return {Beat::Blast, blast}; }
constexpr Beat AddEnd(int text) { return {Beat::AddEnd, text}; }
constexpr Beat Act(int action) { return {Beat::Act, action}; }
}  // namespace beats
