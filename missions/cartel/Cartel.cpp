#include "Cartel.h"

namespace cartel {

SettingsRow Settings() { return {0, 767, 127, 127, 7, 0, 32767, 9999, 9999, 32767, 1}; }

CartelMission::CartelMission(MissionText& text, const MissionMap& map, const Family& family)
    : MissionHooks(text, map), family_(family), story_(family.story) {}

void CartelMission::FillSettings(MissionSettings& settings) { Settings().Fill(settings, TitleCStr()); }

int CartelMission::SetupBattle(MissionSetup& /*setup*/) {
    difficulty_ = battle.GetDifficulty();
    SetPrestige(battle, family_.start);
    for (const Relation& r : family_.relations) {
        const int a = r.a == kPlayer ? playerTeam : r.a;
        const int b = r.b == kPlayer ? playerTeam : r.b;
        battle.SetRelation(a, b, r.relation, r.second, 1.0f, true);
    }
    return 1;
}

void CartelMission::CreateUnits(int wave) { CreateRows(*this, family_.units, wave, difficulty_); }

int CartelMission::RateOutcome() {
    const int level = Rate();
    if (level == 0 || level == 1) won_ = true;
    return level;
}

void CartelMission::ApplyOutcome(int level) {
    battle.AddEndMessage(family_.firstOutcome + level);
    AddEndTexts(level);
    SetPrestige(battle, family_.start, bonus_);
}

int CartelMission::OnFinish(int /*code*/) {
    kChain.Name(battle, won_, exit_);
    return 0;
}

void CartelMission::Perform(int action, Ship* unit) {
    switch (action) {
        case kDifficultyText:
            if (family_.head.difficulty >= 0 && difficulty_ >= DIFFICULTY_EASY && difficulty_ <= DIFFICULTY_HARD)
                battle.ShowMessage(family_.head.difficulty + difficulty_, MSG_NOTICE);
            break;
        case kLeave:
            exit_ = true;
            break;
        case kDeviceOnFlagship:
            if (Ship* flagship = Flagship(); flagship != nullptr && family_.deviceLabel >= 0)
                flagship->SetMenuItem(2, family_.deviceLabel);
            break;
        case kDeviceHere:
            if (unit != nullptr) OfferDevice(*unit);
            break;
        default:
            OwnAction(action, unit);
            break;
    }
}

void CartelMission::Crew(Ship& ship) {
    const int first = family_.head.firstOfficer;
    const Officer officers[] = {{1, first}, {2, first + 2}, {4, first + 1}, {0, first + 3}, {5, first + 4}};
    ::Crew(ship, officers, kOfficerLevel);
}

void CartelMission::OutfitPlayerTeam(const Outfit& outfit) {
    Team* player = PlayerTeam();
    if (player == nullptr) return;
    if (Ship* first = player->At(0)) first->TakeCommand();
    PairWalk(player, GetTeam(kEnemyTeam), [&](Ship& ship, Ship* target) {
        if (outfit.level) ship.SetLevel(kStartLevel);
        ship.SetOrder(target, ORDER_ATTACK);
        ship.SetName(outfit.name);
        Load(ship, outfit.stores);
        Crew(ship);
        ship.SetMenuItem(1, outfit.slot1);
        if (outfit.slot2 == kDeviceEntry)
            OfferDevice(ship);
        else
            ship.SetMenuItem(2, outfit.slot2);
        for (const int events : outfit.watch) ship.WatchEvents(events);
    });
}

void CartelMission::ArmEscorts(int hail, std::span<const Stock> stores, bool atStart) {
    PairWalk(GetTeam(kEnemyTeam), PlayerTeam(), [&](Ship& escort, Ship* target) {
        if (atStart) {
            escort.SetLevel(kStartLevel);
            escort.SetLevelAll(kEnemyLevels);
        }
        Load(escort, stores);
        escort.SetOrder(target, ORDER_ATTACK);
        escort.SetMenuItem(1, hail);
        OfferDevice(escort);
    });
}

void CartelMission::OutfitPlanets(int name, int slot1, int slot2, std::span<const int> watch) {
    if (Ship* planet = FirstOf(kPlanetTeam)) planet->SetName(name);
    PairWalk(GetTeam(kPlanetTeam), PlayerTeam(), [&](Ship& planet, Ship* target) {
        planet.SetOrder(target, ORDER_ATTACK);
        planet.SetMenuItem(1, slot1);
        if (slot2 >= 0) planet.SetMenuItem(2, slot2);
        for (const int events : watch) planet.WatchEvents(events);
    });
}

void CartelMission::Open() {
    battle.ShowMessage(family_.head.start);
    battle.SetTimer(kStoryTimer, kFirstStoryTimer);
}

bool CartelMission::OrbitOrProbe(const Event& event) {
    using namespace beats;
    switch (event.code) {
        case EV_ORBIT_ENTER:
            Play({Show(family_.orbitEnter), Sound(kAck), Watch(EV_ORBIT_LEAVE)}, event.unit);
            return true;
        case EV_ORBIT_LEAVE:
            Play({Show(family_.orbitLeave), Sound(kAck), Watch(EV_ORBIT_ENTER)}, event.unit);
            return true;
        case EV_PROBE:
            Play({Show(family_.probe, MSG_NOTICE), Sound(kAck)});
            return true;
        default:
            return false;
    }
}

void CartelMission::CountKill(int text) {
    battle.ShowMessage(text);
    ++kills_;
    bonus_ += kKillBonus;
}

void CartelMission::CountCapture(int text) {
    captured_ = true;
    ++kills_;
    bonus_ += kKillBonus;
    battle.ShowMessage(text);
}

void CartelMission::DeepScan(const Event& event, int onText, int offText, const std::function<void()>& started,
                             const std::function<void()>& stopped) {
    if (scanOn_) {
        battle.ShowMessage(offText);
        scanOn_ = false;
        if (stopped) stopped();
    } else {
        battle.ShowMessage(onText);
        scanOn_ = true;
        if (started) started();
    }
    if (event.unit != nullptr) event.unit->WatchEvents(EV_SCAN);
}

Ship* CartelMission::FirstOf(int team) {
    Team* t = GetTeam(team);
    return t != nullptr ? t->At(0) : nullptr;
}

float CartelMission::RangeToTeam(int team) { return RangeToTarget(*this, team, nullptr); }

}  // namespace cartel
