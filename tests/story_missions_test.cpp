// The stand-alone story missions, played through their built plug-ins by
// the stand-in host. The golden transcripts hold each mission's paths
// text by text; these tests hold what differs only in data between
// Kindred and KindredRev as tables, and what a transcript cannot reach:
// the rating rows at their edges, each difficulty, the rescue by capture,
// Dreadline's waves by timer and by kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kEnemyTeam = 6;
constexpr int kSecondTeam = 7;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

// A battle of one story mission with the host's setup ships of the
// player's team (the missions accept them), set up at once.
struct Story {
    explicit Story(const std::string& plugin, int difficulty = 1, int ships = 1) {
        b = std::make_unique<host::Battle>(PluginPath(plugin));
        b->SetDifficulty(difficulty);
        for (int i = 0; i < ships; ++i) b->AddSetupUnit("F-CA");
        b->Setup();
    }

    HostHandle Flagship() const { return b->Unit(kPlayerTeam, 0).handle; }
    HostHandle At(int team, int index = 0) const { return b->Unit(team, index).handle; }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const host::Message& m : b->Messages()) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<host::Battle> b;
};

// ============================================================================
// Kindred and KindredRev: one pursuit told from either side.

// What the two missions' data make of the same steps: the next script,
// the start (the message at setup, or only at the first taunt, and the
// first timer), and where the taunt cycle loops after step 9 (the text
// the eleventh firing shows, as a taunt step).
struct PursuitSide {
    std::string plugin;
    std::string next;
    bool startAtSetup;
    int firstTimer;
    int loopStep;  // the step the eleventh firing plays
};

void PrintTo(const PursuitSide& s, std::ostream* os) { *os << s.plugin; }

class PursuitSides : public ::testing::TestWithParam<PursuitSide> {};

TEST_P(PursuitSides, DifferOnlyInData) {
    const PursuitSide& side = GetParam();
    Story s(side.plugin);
    const std::size_t atSetup = s.b->Messages().size();
    EXPECT_EQ(atSetup, side.startAtSetup ? 1u : 0u);
    EXPECT_EQ(s.b->Timers(), (std::vector<std::pair<int, int>>{{13, side.firstTimer}}));
    // The first firing: taunt 34 as a notice, then the start message where
    // setup did not show it.
    s.b->Timer();
    const std::vector<std::string> first = s.Shown();
    ASSERT_EQ(first.size(), atSetup + (side.startAtSetup ? 1u : 2u));
    EXPECT_EQ(s.b->Messages()[atSetup].kind, MSG_NOTICE);
    if (!side.startAtSetup) {
        EXPECT_EQ(s.b->Messages().back().kind, MSG_SHORT);
    }
    // Ten firings make the first pass; the eleventh plays the loop's step,
    // the same text as that step's first time.
    std::vector<std::string> byStep{s.b->Messages()[atSetup].text};
    for (int step = 1; step < 10; ++step) {
        s.b->Timer();
        byStep.push_back(s.b->Messages().back().text);
    }
    s.b->Timer();
    EXPECT_EQ(s.b->Messages().back().text, byStep[static_cast<std::size_t>(side.loopStep)]);
    const std::vector<std::pair<int, int>> timers = s.b->Timers();
    ASSERT_EQ(timers.size(), 12u);
    for (std::size_t i = 1; i < timers.size(); ++i) EXPECT_EQ(timers[i], std::make_pair(13, 24)) << i;
    // Whatever happened, the same next script.
    s.b->Finish(s.b->TeamLeft(kEnemyTeam));
    EXPECT_EQ(s.b->NextScript(), side.next);
}

INSTANTIATE_TEST_SUITE_P(Story, PursuitSides,
                         ::testing::Values(PursuitSide{"Kindred", "Nightveil.scr", true, 20, 6},
                                           PursuitSide{"KindredRev", "Dreadline.scr", false, 5, 4}),
                         [](const auto& info) { return info.param.plugin; });

// The rating: the cruiser destroyed or not, a number of escort ships
// destroyed, then team 6 leaves unless the battle is over already.
struct PursuitRating {
    std::string plugin;
    bool cruiserDown;
    int kills;
    int level;
    int result;  // the result of the last event
};

void PrintTo(const PursuitRating& r, std::ostream* os) {
    *os << r.plugin << (r.cruiserDown ? ", cruiser down, " : ", cruiser free, ") << r.kills << " kills";
}

class PursuitRatings : public ::testing::TestWithParam<PursuitRating> {};

TEST_P(PursuitRatings, ByKillsAndTheCruiser) {
    const PursuitRating& r = GetParam();
    Story s(r.plugin);
    int result = 0;
    if (r.cruiserDown) result = s.b->Destroy(s.At(kSecondTeam));
    for (int i = 0; i < r.kills; ++i) result = s.b->Destroy(s.At(kEnemyTeam, i));
    if (result == 0) result = s.b->TeamLeft(kEnemyTeam);
    EXPECT_EQ(result, r.result);
    EXPECT_EQ(s.b->OutcomeLevel(), r.level);
    ASSERT_FALSE(s.b->EndTexts().empty());
    const std::vector<std::string> headings = {"Astounding Victory!", "Victory!", "Draw ", "Defeat! ",
                                               "Devastating Defeat! "};
    EXPECT_EQ(s.b->EndTexts()[0].rfind(headings[static_cast<std::size_t>(r.level)], 0), 0u) << s.b->EndTexts()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Story, PursuitRatings,
    ::testing::Values(
        // Kindred: three kills save the cruiser's day; its loss costs a
        // level; alive with fewer than three kills is the worst.
        PursuitRating{"Kindred", false, 3, 0, RESULT_DESTROYED}, PursuitRating{"Kindred", true, 3, 1, RESULT_DESTROYED},
        PursuitRating{"Kindred", true, 2, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", true, 1, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", true, 0, 3, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", false, 2, 4, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", false, 0, 4, RESULT_OPPONENT_OTHER},
        // KindredRev: the cruiser down decides, the kills how well; three
        // kills with it down end the hunt at once.
        PursuitRating{"KindredRev", true, 3, 0, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", true, 2, 1, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", true, 1, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", true, 0, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", false, 3, 3, RESULT_DESTROYED},
        PursuitRating{"KindredRev", false, 1, 3, RESULT_OPPONENT_OTHER}),
    [](const auto& info) {
        return info.param.plugin + (info.param.cruiserDown ? "_down_" : "_free_") + std::to_string(info.param.kills);
    });

// The three officers come aboard at the first capture that frees them,
// once: in Kindred any capture (the cruiser's too, which is no kill); in
// KindredRev only the escort's or the cruiser's, which count as kills
// (the cruiser's downs it), never the player's own ship's.
struct RescueCase {
    std::string plugin;
    int team;        // the team of the captured unit
    bool counted;    // a kill, with the capture text
    bool rescued;
};

void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.plugin << ", team " << c.team; }

class PursuitRescue : public ::testing::TestWithParam<RescueCase> {};

TEST_P(PursuitRescue, AtTheFirstCaptureThatFreesThem) {
    const RescueCase& c = GetParam();
    Story s(c.plugin, 1, 2);
    const int captor = c.team == kPlayerTeam ? kEnemyTeam : kPlayerTeam;
    s.b->Capture(s.At(c.team, c.team == kPlayerTeam ? 1 : 0), captor);
    const auto officers = [&] { return s.b->Requests(REQ_OFFICER).size(); };
    EXPECT_EQ(officers(), c.rescued ? 6u : 0u);
    if (c.rescued) {
        std::vector<std::pair<int, std::string>> named;
        for (const host::Request& r : s.b->Requests(REQ_OFFICER)) {
            EXPECT_EQ(r.unit, s.Flagship());
            if (!r.text.empty()) named.emplace_back(r.first, r.text);
        }
        EXPECT_EQ(named, (std::vector<std::pair<int, std::string>>{{2, "Sorvenne"}, {4, "Belmik"}, {5, "Nyxara"}}));
    }
    // A second capture never repeats the rescue.
    s.b->Capture(s.At(kEnemyTeam, 2), kPlayerTeam);
    EXPECT_EQ(officers(), 6u);
    // The kills: the second capture always counts; the first if counted.
    // Two kills, or one, and the battle ended by team 6 leaving.
    s.b->TeamLeft(kEnemyTeam);
    const bool down = c.plugin == "KindredRev" && c.team == kSecondTeam;
    const int kills = 1 + (c.counted ? 1 : 0);
    const int expected = c.plugin == "Kindred" ? (kills >= 3 ? 0 : 4) : (!down ? 3 : kills >= 2 ? 1 : 2);
    EXPECT_EQ(s.b->OutcomeLevel(), expected);
}

INSTANTIATE_TEST_SUITE_P(Story, PursuitRescue,
                         ::testing::Values(RescueCase{"Kindred", kEnemyTeam, true, true},
                                           RescueCase{"Kindred", kSecondTeam, false, true},
                                           RescueCase{"Kindred", kPlayerTeam, false, true},
                                           RescueCase{"KindredRev", kEnemyTeam, true, true},
                                           RescueCase{"KindredRev", kSecondTeam, true, true},
                                           RescueCase{"KindredRev", kPlayerTeam, false, false}),
                         [](const auto& info) {
                             return info.param.plugin + "_team" + std::to_string(info.param.team);
                         });

// The end addenda: disengaging (any team leaving), then the capture
// addendum and the officers' bonus, or the missed rescue. KindredRev
// keeps only the first when the battle was disengaged.
TEST(Story, TheAddendaAfterAPlayerLeaves) {
    for (const std::string plugin : {"Kindred", "KindredRev"}) {
        for (const bool capture : {false, true}) {
            Story s(plugin);
            if (capture) s.b->Capture(s.At(kEnemyTeam), kPlayerTeam);
            EXPECT_EQ(s.b->TeamLeft(kPlayerTeam), RESULT_OPPONENT_OTHER);
            EXPECT_EQ(s.b->OutcomeLevel(), 4);
            std::vector<std::string> heads;
            for (const std::string& t : s.b->EndTexts()) heads.push_back(t.substr(0, 12));
            std::vector<std::string> expected{"You chickene"};
            if (plugin == "Kindred") expected.push_back(capture ? "\n \nWe captur" : "\n \nWe never ");
            if (plugin == "Kindred" && capture) expected.push_back("\n \n BONUS!  ");
            EXPECT_EQ(heads, expected) << plugin << (capture ? " with a capture" : "");
        }
    }
}

// KindredRev's hunt ends at the first destruction, of any unit, after
// which the kills are three or more and the cruiser is down; captures
// alone do not end it.
TEST(Story, TheHuntEndsAtADestructionOnceThreeKillsAndTheCruiserAreDown) {
    Story s("KindredRev", 1, 2);
    EXPECT_EQ(s.b->Capture(s.At(kEnemyTeam, 0), kPlayerTeam), 0);
    EXPECT_EQ(s.b->Capture(s.At(kEnemyTeam, 1), kPlayerTeam), 0);
    EXPECT_EQ(s.b->Capture(s.At(kSecondTeam), kPlayerTeam), 0);  // three kills, the cruiser down
    EXPECT_EQ(s.b->Destroy(s.At(kPlayerTeam, 1)), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(s.b->OutcomeLevel(), 0);
}

// The prestige by difficulty: Kindred's bonus (here 25 for a kill) only
// at difficulty 0 and on the three best levels; KindredRev's at every
// difficulty and on level 3 too. A difficulty outside 0..2 creates no
// unit and leaves every level at 0.
struct PrestigeCase {
    std::string plugin;
    int difficulty;
    std::array<int, 5> prestige;
};

void PrintTo(const PrestigeCase& c, std::ostream* os) { *os << c.plugin << " at " << c.difficulty; }

class PursuitPrestige : public ::testing::TestWithParam<PrestigeCase> {};

TEST_P(PursuitPrestige, ByDifficultyWithTheBonus) {
    const PrestigeCase& c = GetParam();
    Story s(c.plugin, c.difficulty);
    if (c.difficulty > 2) {
        EXPECT_EQ(s.b->UnitCount(kEnemyTeam), 0);
        EXPECT_EQ(s.b->UnitCount(kSecondTeam), 0);
    } else {
        ASSERT_EQ(s.b->UnitCount(kEnemyTeam), 3);
        EXPECT_EQ(s.b->Unit(kSecondTeam, 0).marker, 20 - c.difficulty);
        s.b->Destroy(s.At(kEnemyTeam));
    }
    s.b->TeamLeft(kEnemyTeam);
    EXPECT_EQ(s.b->Prestige(), c.prestige);
}

INSTANTIATE_TEST_SUITE_P(
    Story, PursuitPrestige,
    ::testing::Values(PrestigeCase{"Kindred", 0, {225, 175, 145, 0, -5}},
                      PrestigeCase{"Kindred", 1, {240, 180, 120, 0, -5}},
                      PrestigeCase{"Kindred", 2, {300, 220, 120, 0, -5}}, PrestigeCase{"Kindred", 3, {0, 0, 0, 0, 0}},
                      PrestigeCase{"KindredRev", 0, {225, 175, 145, 25, -5}},
                      PrestigeCase{"KindredRev", 1, {265, 205, 145, 25, -5}},
                      PrestigeCase{"KindredRev", 2, {325, 245, 145, 25, -5}},
                      PrestigeCase{"KindredRev", 3, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.plugin + "_difficulty" + std::to_string(info.param.difficulty); });

// The pairings at setup: Kindred's player ships aim at the Selvarans,
// the Selvarans at the cruiser (only the first has one), the cruiser at
// the first Selvaran; KindredRev's player ships at the cruiser (only the
// first), the escort at the player's ships (only the first has one), the
// cruiser at the player's first ship.
TEST(Story, ThePairingsOfEitherSide) {
    {
        Story k("Kindred");
        EXPECT_EQ(k.b->OrderTarget(k.Flagship()), k.At(kEnemyTeam, 0));
        EXPECT_EQ(k.b->OrderTarget(k.At(kEnemyTeam, 0)), k.At(kSecondTeam));
        EXPECT_EQ(k.b->OrderTarget(k.At(kEnemyTeam, 1)), std::nullopt);
        EXPECT_EQ(k.b->OrderTarget(k.At(kSecondTeam)), k.At(kEnemyTeam, 0));
    }
    Story r("KindredRev", 1, 2);
    EXPECT_EQ(r.b->OrderTarget(r.Flagship()), r.At(kSecondTeam));
    EXPECT_EQ(r.b->OrderTarget(r.At(kPlayerTeam, 1)), std::nullopt);
    EXPECT_EQ(r.b->OrderTarget(r.At(kEnemyTeam, 0)), r.Flagship());
    EXPECT_EQ(r.b->OrderTarget(r.At(kEnemyTeam, 1)), r.At(kPlayerTeam, 1));
    EXPECT_EQ(r.b->OrderTarget(r.At(kEnemyTeam, 2)), std::nullopt);
    EXPECT_EQ(r.b->OrderTarget(r.At(kSecondTeam)), r.Flagship());
}

// ============================================================================
// Dreadline: the outpost line against the gloomjets. The waves the story's
// timer and the kills bring at each difficulty, the rating of kills,
// handicap and captures against the outposts lost at its edges, what a
// capture counts for, hits on outposts, a difficulty the host should never
// answer, disengaging and the next script.

const std::string kWaveMessage =
    "SCIENCE OFFICER:  Captain!  MULTIPLE gloomjets decloaking all around us!  I estimate between 8 and 10 now...";
const std::string kOutpostHitMessage =
    "OUTPOST:  THIS IS AN EMERGENCY!  We have been hit with a PLASMA weapon and need immediate assistance... PLEASE "
    "HELP US!!!";
// The starts of the outcome texts, levels 0 to 4, and of the addenda.
const std::string kOutcomeHeads[] = {"Astounding Victory!", "Victory!", "Draw ", "Defeat! ", "Devastating Defeat! "};
const std::string kChickenedOut = "You chickened out!:";
const std::string kCaptureHead = "\n \nWe captured a Selvaran ship!";

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

template <class T>
std::vector<T> Tail(const std::vector<T>& all, std::size_t from) {
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

// A Dreadline battle with the host's one setup ship, and the moves its
// tests make.
struct Line : Story {
    explicit Line(int difficulty) : Story("Dreadline", difficulty) {}

    // Fires timer 13 `n` times; the units a step asked for are placed.
    void Timers(int n) {
        for (int i = 0; i < n; ++i) {
            b->Timer();
            b->PlaceUnits();
        }
    }
    // The first gloomjet, in creation order, not destroyed or captured
    // yet; null when none is left.
    const host::UnitRecord* NextGloomjet() const {
        for (int i = 0; i < b->UnitCount(kEnemyTeam); ++i) {
            const host::UnitRecord& u = b->Unit(kEnemyTeam, i);
            if (!gone_.contains(u.handle)) return &u;
        }
        return nullptr;
    }
    // Destroys the next gloomjet (a wave it brings is placed); its result.
    int Kill() {
        const HostHandle h = NextGloomjet()->handle;
        gone_.insert(h);
        const int result = b->Destroy(h);
        b->PlaceUnits();
        return result;
    }
    int Take() {  // captures the next gloomjet for the player's team
        const HostHandle h = NextGloomjet()->handle;
        gone_.insert(h);
        return b->Capture(h, kPlayerTeam);
    }
    void LoseOutposts(int n) {
        for (int i = 0; i < n; ++i) b->Destroy(At(kSecondTeam, i));
    }
    // The markers of the gloomjets from creation index `from` on.
    std::vector<int> MarkersFrom(int from) const {
        std::vector<int> markers;
        for (int i = from; i < b->UnitCount(kEnemyTeam); ++i) markers.push_back(b->Unit(kEnemyTeam, i).marker);
        return markers;
    }
    // What was shown, and the sounds played, from the n-th on.
    std::vector<std::string> ShownFrom(std::size_t from) const { return Tail(Shown(), from); }
    std::vector<int> SoundsFrom(std::size_t from) const { return Tail(b->Sounds(), from); }

private:
    std::set<HostHandle> gone_;
};

// The story's timer brings the scout on marker 13 at its first firing and
// the story's wave on markers 5 to 11 at its sixth, whatever the
// difficulty; then the kills bring four more gloomjets each at exact
// counts: the fourth (markers 4 to 7) from difficulty 0 up, the eighth
// (8 to 11) from difficulty 1 up, the twelfth (4 to 7 again) at difficulty
// 2 alone. The setup's outposts and first gloomjet come only at a
// difficulty of 0 to 2.
struct WaveCase {
    int difficulty;
    int atSetup;                 // gloomjets the setup created
    std::vector<int> wavesAt;    // the kills that brought a wave
    int created;                 // gloomjets in all, after twelve kills (or every one)
    friend std::ostream& operator<<(std::ostream& o, const WaveCase& c) { return o << "difficulty " << c.difficulty; }
};

class DreadlineWaves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(DreadlineWaves, ComeByTheTimerAndAtExactKillCounts) {
    const WaveCase& c = GetParam();
    Line l(c.difficulty);
    EXPECT_EQ(l.b->UnitCount(kEnemyTeam), c.atSetup);
    EXPECT_EQ(l.b->UnitCount(kSecondTeam), c.atSetup * 7);

    l.Timers(1);
    EXPECT_EQ(l.MarkersFrom(c.atSetup), (std::vector<int>{13}));
    l.Timers(4);
    EXPECT_EQ(l.b->UnitCount(kEnemyTeam), c.atSetup + 1);
    std::size_t sounds = l.b->Sounds().size();
    const std::size_t messages = l.b->Messages().size();
    l.Timers(1);
    EXPECT_EQ(l.MarkersFrom(c.atSetup + 1), (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
    // Text 43 from the step and again from the wave; sound 301 from the
    // step and at the wave's start and end.
    EXPECT_EQ(l.ShownFrom(messages), (std::vector<std::string>{kWaveMessage, kWaveMessage}));
    EXPECT_EQ(l.SoundsFrom(sounds), (std::vector<int>{301, 301, 301, 1723}));

    std::vector<int> wavesAt;
    for (int kill = 1; kill <= 12 && l.NextGloomjet() != nullptr; ++kill) {
        const int before = l.b->UnitCount(kEnemyTeam);
        sounds = l.b->Sounds().size();
        l.Kill();
        if (l.b->UnitCount(kEnemyTeam) == before) {
            EXPECT_EQ(l.SoundsFrom(sounds), (std::vector<int>{1597})) << "kill " << kill;
            continue;
        }
        wavesAt.push_back(kill);
        EXPECT_EQ(l.MarkersFrom(before), kill == 8 ? (std::vector<int>{8, 9, 10, 11}) : (std::vector<int>{4, 5, 6, 7}))
            << "kill " << kill;
        EXPECT_EQ(l.Shown().back(), kWaveMessage);
        EXPECT_EQ(l.SoundsFrom(sounds), (std::vector<int>{301, 301, 1723, 1597})) << "kill " << kill;
    }
    EXPECT_EQ(wavesAt, c.wavesAt);
    EXPECT_EQ(l.b->UnitCount(kEnemyTeam), c.created);
}

// A difficulty the host should never answer: below 0 no kill brings a
// wave; above 2 the fourth and eighth kills do, as "0 or higher" and "1 or
// higher" say.
INSTANTIATE_TEST_SUITE_P(Dreadline, DreadlineWaves,
                         ::testing::Values(WaveCase{0, 1, {4}, 13}, WaveCase{1, 1, {4, 8}, 17},
                                           WaveCase{2, 1, {4, 8, 12}, 21}, WaveCase{5, 0, {4, 8}, 16},
                                           WaveCase{-1, 0, {}, 8}),
                         [](const auto& info) {
                             const int d = info.param.difficulty;
                             return d < 0 ? std::string("Minus") + std::to_string(-d) : std::to_string(d);
                         });

// After its sixth step the story goes round steps 6 to 9, each restarting
// timer 13 with 24 seconds; the first firing came 20 seconds in.
TEST(Dreadline, TheStoryLoopsOverItsLastFourSteps) {
    Line l(1);
    std::vector<std::string> perStep;
    for (int step = 0; step < 14; ++step) {
        const std::size_t before = l.b->Messages().size();
        l.Timers(1);
        ASSERT_GT(l.b->Messages().size(), before);
        perStep.push_back(l.b->Messages()[before].text);
    }
    for (int step = 10; step < 14; ++step) EXPECT_EQ(perStep[step], perStep[step - 4]) << step;
    EXPECT_NE(perStep[6], perStep[9]);
    const std::vector<std::pair<int, int>> timers = l.b->Timers();
    ASSERT_EQ(timers.size(), 15u);
    EXPECT_EQ(timers.front(), (std::pair<int, int>{13, 20}));
    for (std::size_t i = 1; i < timers.size(); ++i) EXPECT_EQ(timers[i], (std::pair<int, int>{13, 24})) << i;
}

// The rating: kills, plus 12 at difficulty 0 or 4 at difficulty 1, plus
// captures, against the outposts lost. The player's ship disabled ends
// the battle (256, rated; reported as 8 when the level is 0 or 1).
struct RatingCase {
    int difficulty;
    int kills;
    int captures;
    int lost;
    int level;
    std::array<int, 5> prestige;
    friend std::ostream& operator<<(std::ostream& o, const RatingCase& c) {
        return o << "difficulty " << c.difficulty << ", " << c.kills << "+" << c.captures << ", " << c.lost << " lost";
    }
};

class DreadlineRating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(DreadlineRating, WeighsTheSelvaranLossesAgainstTheOutposts) {
    const RatingCase& c = GetParam();
    Line l(c.difficulty);
    l.Timers(6);
    for (int i = 0; i < c.kills; ++i) ASSERT_EQ(l.Kill(), 0);
    for (int i = 0; i < c.captures; ++i) ASSERT_EQ(l.Take(), 0);
    l.LoseOutposts(c.lost);
    ASSERT_NE(l.NextGloomjet(), nullptr);
    const int result = l.b->Disable(l.Flagship());
    EXPECT_EQ(result, c.level <= 1 ? RESULT_OPPONENT_OTHER : RESULT_PLAYER_DISABLED);
    EXPECT_EQ(l.b->OutcomeLevel(), c.level);
    const std::vector<std::string> ends = l.b->EndTexts();
    ASSERT_EQ(ends.size(), c.captures > 0 ? 2u : 1u);
    EXPECT_TRUE(StartsWith(ends[0], kOutcomeHeads[c.level])) << ends[0];
    if (c.captures > 0) {
        EXPECT_TRUE(StartsWith(ends[1], kCaptureHead)) << ends[1];
    }
    EXPECT_EQ(l.b->Prestige(), c.prestige);
}

// At difficulty 0 the bonus, 25 a kill or capture, adds to the three best
// levels; at 1 and 2 it adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Dreadline, DreadlineRating,
    ::testing::Values(RatingCase{0, 8, 0, 2, 0, {400, 350, 320, 0, -5}},  // 20, two lost
                      RatingCase{0, 8, 0, 3, 1, {400, 350, 320, 0, -5}},  // 20, three lost
                      RatingCase{0, 7, 1, 3, 1, {400, 350, 320, 0, -5}},  // a capture counts at the end
                      RatingCase{0, 8, 0, 6, 1, {400, 350, 320, 0, -5}},
                      RatingCase{0, 8, 0, 7, 2, {400, 350, 320, 0, -5}},  // 20, every outpost lost
                      RatingCase{0, 7, 0, 1, 4, {375, 325, 295, 0, -5}},  // 19, one lost
                      RatingCase{0, 7, 0, 7, 2, {375, 325, 295, 0, -5}},  // 19, every one lost
                      RatingCase{1, 16, 0, 0, 0, {240, 180, 120, 0, -5}},
                      RatingCase{1, 15, 0, 0, 4, {240, 180, 120, 0, -5}},
                      RatingCase{1, 3, 0, 7, 2, {240, 180, 120, 0, -5}},  // 7, every one lost
                      RatingCase{1, 2, 0, 7, 3, {240, 180, 120, 0, -5}},
                      RatingCase{1, 0, 0, 7, 3, {240, 180, 120, 0, -5}},  // 4, every one lost
                      RatingCase{1, 0, 0, 6, 4, {240, 180, 120, 0, -5}},
                      RatingCase{2, 3, 0, 7, 4, {300, 220, 120, 0, -5}},  // no handicap: 3
                      RatingCase{2, 19, 1, 2, 0, {300, 220, 120, 0, -5}},
                      RatingCase{2, 20, 0, 6, 1, {300, 220, 120, 0, -5}}));

// A battle rated twice (a player-side result after the opponent's) counts
// the handicap and the captures once: the second rating weighs the same
// total, not twelve more. Here a poor win at difficulty 0 (one kill: 13)
// stays level 4 when the disabled player's outpost falls after the end.
TEST(Dreadline, ASecondRatingCountsTheHandicapOnce) {
    Line l(0);
    ASSERT_EQ(l.Kill(), RESULT_DESTROYED);
    EXPECT_EQ(l.b->OutcomeLevel(), 4);
    EXPECT_EQ(l.b->Disable(l.Flagship()), 0);
    EXPECT_EQ(l.b->Destroy(l.At(kSecondTeam, 0)), RESULT_PLAYER_DISABLED);
    EXPECT_EQ(l.b->OutcomeLevel(), 4);
    ASSERT_EQ(l.b->EndTexts().size(), 1u);
    EXPECT_TRUE(StartsWith(l.b->EndTexts()[0], kOutcomeHeads[4]));
}

// A capture: the flag, 25 more bonus, the capture text with sound 1521,
// and no wave, for a capture is not a kill; the kills alone bring the
// fourth kill's wave. The player's team leaving then ends the battle at
// once (8) at level 4 without a rating, with both addenda; the bonus of
// four kills and the capture shows at difficulty 0.
TEST(Dreadline, ACaptureCountsOnlyAtTheEnd) {
    Line l(0);
    l.Timers(6);
    for (int i = 0; i < 3; ++i) l.Kill();
    const int before = l.b->UnitCount(kEnemyTeam);
    const std::size_t sounds = l.b->Sounds().size();
    EXPECT_EQ(l.Take(), 0);
    EXPECT_EQ(l.b->UnitCount(kEnemyTeam), before);
    EXPECT_TRUE(StartsWith(l.Shown().back(), kCaptureHead));
    EXPECT_EQ(l.SoundsFrom(sounds), (std::vector<int>{1521}));
    l.Kill();
    EXPECT_EQ(l.b->UnitCount(kEnemyTeam), before + 4);

    EXPECT_EQ(l.b->TeamLeft(kPlayerTeam), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(l.b->OutcomeLevel(), 4);
    const std::vector<std::string> ends = l.b->EndTexts();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(StartsWith(ends[0], kChickenedOut));
    EXPECT_TRUE(StartsWith(ends[1], kCaptureHead));
    EXPECT_EQ(l.b->Prestige(), (std::array<int, 5>{325, 275, 245, 0, -5}));
}

// Either side leaving ends the battle at once with 8 and the disengage
// addendum: the player's team unrated at level 4, team 6 rated as usual.
struct LeaveCase {
    std::string what;
    int team;
    std::vector<std::string> ends;
    friend std::ostream& operator<<(std::ostream& o, const LeaveCase& c) { return o << c.what; }
};

class DreadlineLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(DreadlineLeaving, EndsAtOnceWithTheAddendum) {
    const LeaveCase& c = GetParam();
    Line l(1);
    l.Timers(6);
    EXPECT_EQ(l.b->TeamLeft(c.team), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(l.b->OutcomeLevel(), 4);
    const std::vector<std::string> ends = l.b->EndTexts();
    ASSERT_EQ(ends.size(), c.ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_TRUE(StartsWith(ends[i], c.ends[i])) << ends[i];
    EXPECT_EQ(l.b->Prestige(), (std::array<int, 5>{240, 180, 120, 0, -5}));
}

INSTANTIATE_TEST_SUITE_P(Dreadline, DreadlineLeaving,
                         ::testing::Values(LeaveCase{"player", kPlayerTeam, {kChickenedOut}},
                                           LeaveCase{"gloomjets", kEnemyTeam, {kOutcomeHeads[4], kChickenedOut}}),
                         [](const auto& info) { return info.param.what; });

// A hit on a unit that now belongs to the outposts sounds 201, shows text
// 14 as an alarm and watches hits again, so every hit is reported; a hit
// on any other unit does nothing, and its hits are no longer watched.
TEST(Dreadline, HitsOnOutpostsAreReportedEveryTime) {
    Line l(1);
    l.Timers(1);
    const HostHandle outpost = l.At(kSecondTeam, 0);
    const HostHandle taken = l.At(kSecondTeam, 1);     // captured by the gloomjets
    const HostHandle turned = l.At(kEnemyTeam, 1);     // a gloomjet captured by the outposts
    l.b->Capture(taken, kEnemyTeam);
    l.b->Capture(turned, kSecondTeam);
    struct Hit {
        HostHandle unit;
        int team;
        bool alarm;
    };
    const Hit hits[] = {{outpost, kSecondTeam, true}, {outpost, kSecondTeam, true}, {taken, kEnemyTeam, false},
                        {l.At(kEnemyTeam, 0), kEnemyTeam, false}, {turned, kSecondTeam, true}};
    for (const Hit& hit : hits) {
        const std::size_t messages = l.b->Messages().size();
        const std::size_t sounds = l.b->Sounds().size();
        EXPECT_EQ(l.b->Event(EV_HIT, hit.unit, hit.team, l.At(kEnemyTeam, 0)), 0);
        if (hit.alarm) {
            ASSERT_EQ(l.b->Messages().size(), messages + 1);
            EXPECT_EQ(l.b->Messages().back().text, kOutpostHitMessage);
            EXPECT_EQ(l.b->Messages().back().kind, MSG_ALARM);
            EXPECT_EQ(l.SoundsFrom(sounds), (std::vector<int>{201}));
        } else {
            EXPECT_EQ(l.b->Messages().size(), messages);
            EXPECT_EQ(l.b->Sounds().size(), sounds);
        }
        EXPECT_EQ(l.b->Watches(hit.unit, EV_HIT), hit.alarm);
    }
}

// "Farpath.scr" comes next whatever happened: the gloomjets beaten, the
// player's ship destroyed, the player's team gone.
TEST(Dreadline, NamesFarpathWhateverHappened) {
    const std::function<int(Line&)> endings[] = {
        [](Line& l) { return l.Kill(); },
        [](Line& l) { return l.b->Destroy(l.Flagship()); },
        [](Line& l) { return l.b->TeamLeft(kPlayerTeam); },
    };
    const int results[] = {RESULT_DESTROYED, RESULT_PLAYER_DESTROYED, RESULT_OPPONENT_OTHER};
    for (std::size_t i = 0; i < std::size(endings); ++i) {
        Line l(0);
        const int result = endings[i](l);
        EXPECT_EQ(result, results[i]);
        l.b->Finish(result);
        EXPECT_EQ(l.b->NextScript(), "Farpath.scr") << i;
    }
}

// A difficulty the host should never answer: the setup creates neither
// outposts nor a gloomjet (the call's sound 301 alone), the timer's waves
// still come, and no prestige is set at the end.
TEST(Dreadline, ADifficultyOutsideTheRangeCreatesNothingAtTheStart) {
    for (const int difficulty : {-1, 3}) {
        Line l(difficulty);
        EXPECT_EQ(l.b->UnitCount(kSecondTeam), 0) << difficulty;
        EXPECT_EQ(l.b->UnitCount(kEnemyTeam), 0) << difficulty;
        EXPECT_EQ(l.b->Sounds(), (std::vector<int>{301})) << difficulty;
        l.Timers(6);
        EXPECT_EQ(l.MarkersFrom(0), (std::vector<int>{13, 5, 6, 7, 8, 9, 10, 11})) << difficulty;
        EXPECT_EQ(l.b->TeamLeft(kPlayerTeam), RESULT_OPPONENT_OTHER);
        EXPECT_EQ(l.b->Prestige(), (std::array<int, 5>{0, 0, 0, 0, 0})) << difficulty;
    }
}

// The family's hails, self-destruct and probe show Dreadline's texts: the
// outposts' replies from 15, the Selvarans' from 19, 23 and 26.
TEST(Dreadline, TheFamilysEntriesShowItsTexts) {
    Line l(1);
    const HostHandle outpost = l.At(kSecondTeam, 0);
    const HostHandle gloomjet = l.At(kEnemyTeam, 0);
    l.b->QueueRandom({2});
    l.b->Menu(outpost, 4);
    EXPECT_EQ(l.Shown().back(), "Outpost:  We are under heavy attack!  Can you assist us?");
    l.b->QueueRandom({2});
    l.b->Menu(gloomjet, 5);
    EXPECT_EQ(l.Shown().back(), "Selvaran Ship:  We will destroy the Outposts and then we will destroy you!");
    l.b->Event(EV_PROBE, l.Flagship(), kPlayerTeam);
    EXPECT_EQ(l.Shown().back(), " Probe launched, captian... computers are analyzing probe data now.... ");
    l.b->Menu(gloomjet, 6);
    EXPECT_EQ(l.Shown().back(), "Self Destruct Initiated....bye! ");
}

}  // namespace
