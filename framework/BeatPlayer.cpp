/*
 * Runs a flat list of beats as a small program. Play walks the list once and handles If, Else and
 * EndIf by moving its index with SkipBranch, which pairs them by nesting depth. Every other beat
 * goes to Do, which turns it into a call on the battle, the scene's unit, the mission hooks or the
 * router. The Scene carries the current unit, the last draw and the ended flag from beat to beat.
 * Call plays a routine on that same scene, while Blast plays a list once per unit, each with a
 * scene of its own.
 */
#include "BeatPlayer.h"

#include "MissionHooks.h"
#include "Saturate.h"

namespace {
// The end of the branch that starts after position `from`: the matching
// Else or EndIf (`toElse`), or only the matching EndIf. Returns the
// position of that beat, or the end of the list.
int SkipBranch(const Beats& beats, int from, int size, bool toElse) {
    // Depth counts the Ifs opened after `from`. An Else or EndIf ends the branch only at depth 0;
    // an inner EndIf just closes one level.
    int depth = 0;
    for (int i = from + 1; i < size; ++i) {
        switch (beats.beat[i].op) {
            case Beat::If:
                ++depth;
                break;
            case Beat::Else:
                if (depth == 0 && toElse) return i;
                break;
            case Beat::EndIf:
                if (depth == 0) return i;
                --depth;
                break;
            default:
                break;
        }
    }
    // An unmatched If or Else reaches here, so the whole rest of the list is skipped.
    return size;
}
}  // namespace

void BeatPlayer::Play(const Beats& beats, Scene& scene) {
    const int size = beats.Size();
    // Stops as soon as ended is set, whether by EndWith in this list, in a routine it called, or
    // in a blast.
    for (int i = 0; i < size && !scene.ended; ++i) {
        const Beat& beat = beats.beat[i];
        switch (beat.op) {
            case Beat::If:
                // A failed condition skips to its Else (and plays on from
                // there) or past its EndIf.
                if (!Holds({static_cast<Cond::Op>(beat.c), beat.a, beat.b}, scene)) i = SkipBranch(beats, i, size, true);
                break;
            case Beat::Else:
                // Reached after the branch that was played: skip the other.
                i = SkipBranch(beats, i, size, false);
                break;
            case Beat::EndIf:
                break;
            default:
                Do(beat, scene);
                break;
        }
    }
}

bool BeatPlayer::Holds(const Cond& cond, const Scene& scene) {
    const MissionHooks& state = mission_;
    switch (cond.op) {
        case Cond::Always:
            return true;
        case Cond::IsSet:
            return state.Flag(cond.a);
        case Cond::IsClear:
            return !state.Flag(cond.a);
        case Cond::AtLeast:
            return state.Get(cond.a) >= cond.b;
        case Cond::AtMost:
            return state.Get(cond.a) <= cond.b;
        case Cond::Equals:
            return state.Get(cond.a) == cond.b;
        case Cond::AllSet:
        case Cond::NoneSet:
            // Bits 0 to 30 of a each name a flag; bit 31 is never tested. With a = 5, flags 0 and
            // 2 must both be set (AllSet) or both be clear (NoneSet). With a = 0 the condition
            // always holds.
            for (int slot = 0; slot < 31; ++slot) {
                if (((cond.a >> slot) & 1) == 0) continue;
                if (state.Flag(slot) != (cond.op == Cond::AllSet)) return false;
            }
            return true;
        case Cond::UnitOf:
            return scene.unit != nullptr &&
                   scene.unit->GetHomeTeam() == (cond.a == kPlayer ? mission_.playerTeam : cond.a);
        case Cond::Near:
            // Near is strict and Within is not. At range 5 with b of 5, Near fails and Within
            // holds.
            return mission_.RangeTo(cond.a, scene.unit) < static_cast<float>(cond.b);
        case Cond::Within:
            return mission_.RangeTo(cond.a, scene.unit) <= static_cast<float>(cond.b);
        case Cond::MovedBy:
            // This is an exact float comparison with b.
            return scene.unit != nullptr && scene.unit->GetMoveValue() == static_cast<float>(cond.b);
        case Cond::Damaged:
            return scene.unit != nullptr && scene.unit->GetCondition() >= static_cast<float>(cond.b);
        case Cond::DamageOver:
            return scene.unit != nullptr && scene.unit->GetCondition() > static_cast<float>(cond.b);
        case Cond::TeamDamaged: {
            const Team* team = mission_.GetTeam(cond.a);
            return team != nullptr && team->AverageCondition() >= static_cast<float>(cond.b);
        }
        case Cond::TeamDamageOver: {
            const Team* team = mission_.GetTeam(cond.a);
            return team != nullptr && team->AverageCondition() > static_cast<float>(cond.b);
        }
        case Cond::Tagged:
            return scene.unit != nullptr && scene.unit->GetTag() == cond.a;
        case Cond::AtPosition:
            return scene.position == cond.a;
        case Cond::Used:
            return router_.DeviceUsed(cond.a);
        case Cond::Active: {
            const Team* team = mission_.GetTeam(cond.a);
            return team != nullptr && team->CountActive() == cond.b;
        }
    }
    // A code not listed above is false. Such a code can arrive because If casts its operand c to
    // Cond::Op.
    return false;
}

Ship* BeatPlayer::FirstOf(int team) { return mission_.FirstOf(team); }

void BeatPlayer::Do(const Beat& beat, Scene& scene) {
    BattleState& battle = mission_.battle;
    Ship* unit = scene.unit;
    switch (beat.op) {
        case Beat::Show:
            battle.ShowMessage(beat.a, beat.b);
            break;
        case Beat::ShowDrawn:
            // The text index is a plus the last Draw or Ask: a of 20 with drawn 2 shows text 22.
            // The saturating add keeps a large sum from wrapping.
            battle.ShowMessage(SaturatingAdd(beat.a, scene.drawn), beat.b);
            break;
        case Beat::ShowNth:
            // Shows text a + n, where n is state value b, only while 0 <= n < c, in message kind
            // d. With a 40 and c 3, n 2 shows text 42 and n 3 shows nothing.
            if (const int n = mission_.Get(beat.b); n >= 0 && n < beat.c) battle.ShowMessage(beat.a + n, beat.d);
            break;
        case Beat::Sound:
            battle.PlaySound(beat.a);
            break;
        case Beat::Timer:
            // A Timer beat holds the duration in a and the timer number in b.
            battle.SetTimer(beat.b, beat.a);
            break;
        case Beat::Draw:
            // The result stays in the scene for a later ShowDrawn.
            scene.drawn = battle.Draw(beat.a);
            break;
        case Beat::Ask:
            scene.drawn = battle.Ask(beat.a, beat.b);
            break;

        case Beat::OnFirstOf:
            // Later unit beats act on this unit. kThisUnit turns back to the event's unit.
            scene.unit = beat.a == kThisUnit ? scene.eventUnit : FirstOf(beat.a);
            break;
        case Beat::Offer:
            if (unit != nullptr) unit->SetMenuItem(beat.a, beat.b);
            break;
        case Beat::OfferDevice: {
            // The label is c once device b has been used, otherwise b. A negative label offers
            // nothing.
            const int label = router_.DeviceUsed(beat.b) ? beat.c : beat.b;
            if (unit != nullptr && label >= 0) unit->SetMenuItem(beat.a, label);
            break;
        }
        case Beat::Watch:
            if (unit != nullptr) unit->WatchEvents(beat.a);
            break;
        case Beat::Level:
            if (unit != nullptr) unit->SetLevel(beat.a);
            break;
        case Beat::LevelAll:
            if (unit != nullptr) unit->SetLevelAll(beat.a);
            break;
        case Beat::Name:
            if (unit != nullptr) unit->SetName(beat.a);
            break;
        case Beat::Order:
            // Order targets the scene's partner, while OrderAt targets the first unit of team a.
            if (unit != nullptr) unit->SetOrder(scene.partner, beat.a);
            break;
        case Beat::OrderAt:
            if (unit != nullptr) unit->SetOrder(FirstOf(beat.a), beat.b);
            break;
        case Beat::Command:
            if (unit != nullptr) unit->TakeCommand();
            break;
        case Beat::Crew:
            if (unit != nullptr) SetCrew(*unit, router_.Crew(), router_.CrewLevel());
            break;
        case Beat::Appoint:
            if (unit != nullptr) {
                unit->SetOfficerName(beat.a, beat.b);
                unit->SetOfficerLevel(beat.a, beat.c);
            }
            break;
        case Beat::Load:
            if (unit != nullptr) LoadStores(*unit, router_.Stores());
            break;
        case Beat::Stock:
            if (unit != nullptr) unit->SetStock(STOCK_GROUP, beat.a, beat.b);
            break;
        case Beat::Attribute:
            if (unit != nullptr) unit->SetAttribute(beat.a, static_cast<float>(beat.b));
            break;
        case Beat::Withdraw:
            if (unit != nullptr) unit->Withdraw(beat.a, beat.b);
            break;
        case Beat::Destroy:
            if (unit != nullptr) unit->Destroy();
            break;
        case Beat::Mark:
            if (unit != nullptr) unit->Mark();
            break;

        case Beat::Set:
            mission_.SetState(beat.a, beat.b);
            break;
        case Beat::Add:
            mission_.AddState(beat.a, beat.b);
            break;
        case Beat::GoTo:
            router_.GoTo(beat.a);
            break;
        case Beat::Call:
            // The routine plays on this same scene, so any change of unit, draw or ending stays in
            // force after it. An unknown routine does nothing.
            if (const Beats* routine = router_.FindRoutine(beat.a)) Play(*routine, scene);
            break;

        case Beat::Relate:
            // Always sets the relation both ways with factor 1.0, with kPlayer on either side
            // meaning the player's team.
            battle.SetRelation(beat.a == kPlayer ? mission_.playerTeam : beat.a,
                               beat.b == kPlayer ? mission_.playerTeam : beat.b, beat.c, beat.d, 1.0f, true);
            break;
        case Beat::EndWith:
            mission_.EndWith(beat.a);
            // Setting ended stops this list and, through the shared scene, every list that called
            // it.
            scene.ended = true;
            break;
        case Beat::Wave:
            mission_.CreateUnits(beat.a);
            break;
        case Beat::Waves:
            router_.BringWaves(scene);
            break;
        case Beat::Blast:
            if (const AreaBlast* blast = router_.FindBlast(beat.a)) Blast(*blast, scene);
            break;
        case Beat::AddEnd:
            mission_.AddEndMessage(beat.a);
            break;
        case Beat::Act:
            mission_.Perform(beat.a, unit);
            break;

        case Beat::None:
        // Play handles these before Do is reached, so nothing is done here.
        case Beat::If:
        case Beat::Else:
        case Beat::EndIf:
            break;
    }
}

void BeatPlayer::Blast(const AreaBlast& blast, Scene& scene) {
    for (const BlastTeam& target : blast.teams) {
        // Entries holding kNoTeam, and indexes that give no team, are skipped.
        if (target.team == kNoTeam) continue;
        Team* team = mission_.GetTeam(target.team);
        if (team == nullptr) continue;
        for (int i = 0; i < team->Size() && !scene.ended; ++i) {
            Ship* ship = team->At(i);
            // Each unit gets a fresh scene with itself as unit and event unit, so one unit's draws
            // do not carry to the next. Only an ending is passed back, and it stops the walk over
            // further units.
            Scene each{.unit = ship, .eventUnit = ship};
            Play(blast.each, each);
            scene.ended = each.ended;
            bool caught = true;
            // Without a range limit every unit is caught. Otherwise the range, measured after the
            // unit's list has played, must be under below and, if above is set, over above. With
            // below 10 and above 4, range 6 is caught but ranges 4 and 10 are not.
            if (blast.below != kNoRange) {
                const float range = mission_.RangeTo(kThisUnit, ship);
                caught = range < static_cast<float>(blast.below) &&
                         (target.above == kNoRange || range > static_cast<float>(target.above));
            }
            if (!caught) continue;
            // A caught unit is destroyed even if its own list just ended the scene. If count is 0
            // or more, that state slot gains one per unit destroyed.
            ship->Destroy();
            if (blast.count >= 0) mission_.AddState(blast.count, 1);
        }
    }
}
