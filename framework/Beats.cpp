/*
 * Plays a mission's beat list in order, sending each beat to the battle or to the unit the beats
 * are played for. Draw and Ask set a value that later ShowDrawn beats add to their text index, and
 * the caller gets the last such value back.
 */
#include "Beats.h"

#include "MissionHooks.h"
#include "Saturate.h"

int MissionHooks::Play(const Beats& beats, Ship* unit) {
    // Stays 0 until a Draw or Ask beat sets it. For example, Draw(4) then ShowDrawn(20) shows text
    // 21 when the draw is 1.
    int drawn = 0;
    for (const Beat& beat : beats.beat) {
        switch (beat.op) {
            case Beat::None:
                // A None beat ends the list early; a list of all 16 beats ends when the loop runs
                // out.
                return drawn;
            case Beat::Show:
                battle.ShowMessage(beat.a, beat.b);
                break;
            case Beat::ShowDrawn:
                battle.ShowMessage(SaturatingAdd(beat.a, drawn), beat.b);
                break;
            case Beat::Sound:
                battle.PlaySound(beat.a);
                break;
            case Beat::Timer:
                // The beat keeps the duration in a and the timer in b, so they are passed in
                // swapped order.
                battle.SetTimer(beat.b, beat.a);
                break;
            case Beat::Draw:
                // A host that answers outside the asked range gets the
                // first choice, as the setup's picks do.
                drawn = battle.Random(0, beat.a - 1);
                // With Draw(4), an answer of 4 or -1 becomes 0.
                if (drawn < 0 || drawn >= beat.a) drawn = 0;
                break;
            case Beat::Ask:
                drawn = battle.Ask(beat.a, beat.b);
                break;
            case Beat::Offer:
                // Beats that act on the unit do nothing when the beats are played without one.
                if (unit != nullptr) unit->SetMenuItem(beat.a, beat.b);
                break;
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
            case Beat::Act:
                Perform(beat.a, unit);
                break;
            case Beat::GoTo:
                break;  // for a story to read
        }
    }
    return drawn;
}
