// Corvale7: Search for the Globarin, the last numbered mission of the
// Vessik campaign, a puzzle with almost no fighting required. In a red-sun
// system three primitive races (the Quaveli, the Chittrak of Dunmarr and
// the Zibbor) are at war; the player wins each council over by how he
// talks to it, captures a raider to learn that alien raiders kidnap
// natives to keep the war going, tells every council, receives the three
// parts of an ancient device that unclogs a wormhole, opens the wormhole,
// flies in, and destroys the deserted Globarin planet that waits beyond.
// The outcome level is the number of stages the player got through.
#include "Cartel.h"
#include "Saturate.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<162>({
    {0, "Vessik Campaign Mission #7: Search for the Globarin (Dorran)"},
    {1, "Corvale7.scr"},
    {2, "Corvale8.scr"},
    {3, "CorvaleExit.scr"},
    {4, "Captain Level - Easiest   To EXIT campaign, Use Self Destruct - GOOD LUCK!"},
    {5, "Commodor Level - Average   To EXIT campaign, Use Self Destruct - GOOD LUCK!"},
    {6, "Admiral Level - Difficult   To EXIT campaign, Use Self Destruct - GOOD LUCK!"},
    {7, "Welcome [PLAYER_RANK] [PLAYER_NAME]!\n\n"
        "It began with a book. An old trader who came through the Dazoze docks last winter carried it in his "
        "bag: a battered log, half in a script nobody could read, that he had won at cards on a frontier "
        "station. He sold it to you for a bottle of good brandy, glad to be rid of it. He had no idea what he "
        "was holding.\n\n"
        "Your science officer spent three months with it. The readable half is the diary of a prospector who "
        "lived two hundred years ago, and it tells of a red sun far beyond the trade lanes, circled by four "
        "planets. On the third of them, he wrote, lived blob-like creatures who built machines no one else "
        "could build and who vanished, planet and all, in a single night. The Imploder that served you so "
        "well came from a wreck of theirs. The Globarin, your engineers call them now, and there may be more "
        "of their machines out there.\n\n"
        "The prospector also wrote of the neighbours. The natives of the other planets were primitive even "
        "then, and one race among them, the Quaveli, cowardly and clever, kept the old stories. If anyone "
        "remembers what became of the Globarin, it is the Quaveli.\n\n"
        "The Deduder has been on its way for six months. You skirted the borders of three powers that would "
        "gladly have seized a cartel ship, crossed two nebulae and lost a week in a dust storm, and the crew "
        "has grown restless on cold rations. But last night the red sun rose on the forward screens, and the "
        "Deduder slipped into the system under cloak. Nobody here has seen us yet.\n\n"
        "Your orders are your own this time: explore the system. Scan the planets, learn what the natives "
        "know, and find out what happened to the Globarin. The natives have no ships and no weapons that "
        "could hurt the Deduder in space, but their planets have defences, and a careless word to a council "
        "could turn them against you. Talk before you shoot. Every race has its own temper: some respond to "
        "courtesy, others only to strength, and a few to neither.\n\n"
        "Whatever you find, remember that we are a long way from home and that nobody will come to help us. "
        "If the mission goes wrong, the self-destruct will end it, and the campaign with it.\n\n"
        "Good luck, [PLAYER_RANK]. And when you are back, the Starlane Irregulars have more adventures "
        "waiting for you."},
    {8, cartel::kCaptainsLog},
    {9, "The Deduder has reached the mythical Globarin system. The old book promised four planets round the "
        "red sun; our sensors count only three."},
    {10, " Zenthari "},
    {11, cartel::kOfficerNames[1]},
    {12, cartel::kOfficerNames[2]},
    {13, cartel::kOfficerNames[3]},
    {14, cartel::kOfficerNames[4]},
    {15, " Deduder "},
    {16, " Quaveli "},
    {17, " Dunmarr "},
    {18, " Zibbor "},
    {19, " Globarin "},
    {20, "RobotFighter"},
    {21, cartel::kExitCampaignLabel},
    {22, cartel::kSelfDestructLabel},
    {23, "Hail Friendly "},
    {24, "Hail Hostile"},
    {25, "Ask Nicely"},
    {26, "Threaten "},
    {27, "Hail Friendly "},
    {28, "Hail Hostile"},
    {29, "Ask Nicely"},
    {30, "Threaten "},
    {31, "Accept Offer"},
    {32, "Refuse Offer"},
    {33, "Hail Friendly "},
    {34, "Hail Hostile"},
    {35, "Ask Nicely"},
    {36, "Threaten "},
    {37, "Hail Raider"},
    {38, "Hail Fighter"},
    {39, "Hail Quaveli"},
    {40, "Hail Dunmarr"},
    {41, "Hail Zibbor"},
    {42, "Use Declogger"},
    {43, "Quantum Detonator"},
    {44, "Hail Globarin"},
    // The Quaveli council.
    {45, "[PLAYER_RANK] [PLAYER_NAME], the Quaveli have no subspace radio. Their transmitters barely reach "
         "orbit: we must be within 10K of the planet before they can hear us."},
    {46, "Quaveli Council, Greetings!  This is [PLAYER_RANK] [PLAYER_NAME] of the PSF Deduder... \n "},
    {47, "Quaveli Council! This is [PLAYER_RANK] [PLAYER_NAME] of the Deduder. You will answer at once, or "
         "you will face severe consequences."},
    {48, "Listen well, Quaveli. This is [PLAYER_RANK] [PLAYER_NAME]. I want everything you know about the "
         "ancient race that lived on the vanished planet: every story, every record, every scrap. Hand it "
         "over, or my ship will show your cities what real weapons can do."},
    {49, "Honoured Council of the Quaveli, this is [PLAYER_RANK] [PLAYER_NAME]. We have travelled very far "
         "in search of an ancient race that once lived near your sun. Any help you could give us would be "
         "most gratefully received."},
    {50, "QUAVELI COUNCIL: A voice from the sky... How do we know you are not a trick of the Chittrak, "
         "[PLAYER_RANK] [PLAYER_NAME]?"},
    {51, "QUAVELI COUNCIL: Please, please, [PLAYER_RANK] [PLAYER_NAME], do not hurt us! We are a small "
         "people and we have done nothing to you. We only want to be left in peace... at least tell us what "
         "you want before you destroy us!"},
    {52, "QUAVELI COUNCIL: Such courtesy from a sky ship... We will consider your request, [PLAYER_RANK] "
         "[PLAYER_NAME]. But you must understand: we are at war. The Chittrak and the Zibbor raid our "
         "villages and carry our people away. Until that ends, our records stay locked."},
    {53, "QUAVELI COUNCIL: Mercy, [PLAYER_RANK] [PLAYER_NAME], mercy! We are only poor farmers. Spare our "
         "cities, we beg you!"},
    {54, "[PLAYER_RANK] [PLAYER_NAME], the Quaveli have armed their planetary defense system and are "
         "targeting our ship! "},
    {55, "[PLAYER_RANK] [PLAYER_NAME], the Quaveli have dis-armed their planetary defense system and stopped "
         "targeting our ship! "},
    // The Chittrak council of Dunmarr.
    {56, "[PLAYER_RANK] [PLAYER_NAME], the Chittrak have no subspace radio. Their transmitters barely reach "
         "orbit: we must be within 10K of Dunmarr before they can hear us."},
    {57, "Chittrak Council, Greetings!  This is [PLAYER_RANK] [PLAYER_NAME] of the PSF Deduder... \n "},
    {58, "Chittrak Council! This is [PLAYER_RANK] [PLAYER_NAME] of the Deduder. You will answer at once, or "
         "you will face severe consequences."},
    {59, "Listen well, Chittrak. This is [PLAYER_RANK] [PLAYER_NAME]. I want everything you know about the "
         "ancient race that lived on the vanished planet: every story, every record, every scrap. Hand it "
         "over, or my ship will show your cities what real weapons can do."},
    {60, "Honoured Council of the Chittrak, this is [PLAYER_RANK] [PLAYER_NAME]. We have travelled very far "
         "in search of an ancient race that once lived near your sun. Any help you could give us would be "
         "most gratefully received."},
    {61, "CHITTRAK COUNCIL: Another soft voice from the sky. Greetings are for equals, [PLAYER_RANK] "
         "[PLAYER_NAME], and you have not shown us you are one."},
    {62, "CHITTRAK COUNCIL: You threaten the Chittrak, [PLAYER_RANK] [PLAYER_NAME]? We have fought the "
         "Quaveli and the Zibbor for three generations and we have never bent our knees. Come down from your "
         "sky and try your luck!"},
    {63, "CHITTRAK COUNCIL: Begging? A warrior does not beg, [PLAYER_RANK] [PLAYER_NAME], and the Chittrak "
         "do not help beggars. You disgust us. Defences, target the sky ship!"},
    {64, "CHITTRAK COUNCIL: At last someone who speaks our language! Come then, [PLAYER_RANK] "
         "[PLAYER_NAME]. We accept your challenge."},
    {65, "[PLAYER_RANK] [PLAYER_NAME], the Chittraks have armed their planetary defense system and are "
         "targeting our ship! "},
    {66, "[PLAYER_RANK] [PLAYER_NAME], the Chittraks have dis-armed their planetary defense system and "
         "stopped targeting our ship! "},
    {67, "[PLAYER_RANK] [PLAYER_NAME], the Chittraks are hailing us.  They wish to offer a truce and are "
         "willing to help us with our quest... "},
    {68, "Chittrak Council, this is [PLAYER_RANK] [PLAYER_NAME]. You fought bravely, and we respect that. We "
         "accept your truce gladly: the Deduder did not come to conquer your world, only to learn what became "
         "of the ancient race that lived near your sun. Let us be allies in that, if nothing else."},
    {69, "Chittrak Council, this is [PLAYER_RANK] [PLAYER_NAME]. Your truce comes too late. You chose to "
         "fight us, and we have no use for allies who respect only strength."},
    {70, "CHITTRAK COUNCIL: A truce it is, [PLAYER_RANK] [PLAYER_NAME]. But our records of the ancients are "
         "old and scattered, and we are at war: the Quaveli and the Zibbor steal our people from their very "
         "beds. Come back when our world is safe, and we will see what we can find for you."},
    // The Zibbor council.
    {71, "[PLAYER_RANK] [PLAYER_NAME], the Zibbor have no subspace radio. Their transmitters barely reach "
         "orbit: we must be within 10K of the planet before they can hear us."},
    {72, "Zibbor Council, Greetings!  This is [PLAYER_RANK] [PLAYER_NAME] of the PSF Deduder... \n "},
    {73, "Zibbor Council! This is [PLAYER_RANK] [PLAYER_NAME] of the Deduder. You will answer at once, or "
         "you will face severe consequences."},
    {74, "Listen well, Zibbor. This is [PLAYER_RANK] [PLAYER_NAME]. I want everything you know about the "
         "ancient race that lived on the vanished planet: every story, every record, every scrap. Hand it "
         "over, or my ship will show your cities what real weapons can do."},
    {75, "Honoured Council of the Zibbor, this is [PLAYER_RANK] [PLAYER_NAME]. We have travelled very far "
         "in search of an ancient race that once lived near your sun. Any help you could give us would be "
         "most gratefully received."},
    {76, "ZIBBOR COUNCIL: Welcome, traveller from the sky! The Zibbor greet you, [PLAYER_RANK] "
         "[PLAYER_NAME]. It is a long time since anyone spoke to us from beyond the clouds."},
    {77, "ZIBBOR COUNCIL: Such anger, [PLAYER_RANK] [PLAYER_NAME]. We pity you. What sorrow drives a voice "
         "from the sky to threaten people it has never met? Speak to us calmly, and we will listen; shout, "
         "and we will only feel sorry for you."},
    {78, "ZIBBOR COUNCIL: Your words are kind, [PLAYER_RANK] [PLAYER_NAME], and we would like to help you. "
         "But these are dark days. Quaveli and Chittrak raiders fall on our towns by night and take our people "
         "away, and no one knows where. While the war lasts, the council must think of our own first. We "
         "will consider your request."},
    {79, "ZIBBOR COUNCIL: Threats, [PLAYER_RANK] [PLAYER_NAME]? Then we will rehabilitate your crew when we "
         "catch them, as we do with all violent minds."},
    {80, "[PLAYER_RANK] [PLAYER_NAME], the Zibbor have armed their planetary defense system and are targeting "
         "our ship! "},
    {81, "[PLAYER_RANK] [PLAYER_NAME], the Zibbor have dis-armed their planetary defense system and stopped "
         "targeting our ship! "},
    {82, "[PLAYER_RANK] [PLAYER_NAME],  long range sensors have just picked up a group of warships entering this "
         "system! "},
    {83, "RAIDER:  I know not who you are or what you are doing here.  I only know that I am going to kill you! "},
    {84, "RAIDER:  We will tolerate no interference in our affairs.  You will be exterminated! "},
    {85, "Hailing the fighters, sir!  It is no use.  They are unmanned ships controlled by the Globarin planetary "
         "defence system... "},
    {86, "SCIENCE OFFICER: Captain, I suggest we talk to all three planets. Each swears the others raid it from "
         "space, and none of them can fly. Something does not add up."},
    {87, "Quaveli Council, this is [PLAYER_RANK] [PLAYER_NAME]. We have captured one of the ships that raid "
         "your villages. It is not Chittrak and it is not Zibbor: it is alien, and in its brig we found your "
         "own people beside Chittrak and Zibbor prisoners. The raiders kidnap all three races and make each "
         "believe the others did it."},
    {88, "Chittrak Council, this is [PLAYER_RANK] [PLAYER_NAME]. We have captured one of the ships that raid "
         "your world. It is not Quaveli and it is not Zibbor: it is alien, and in its brig we found your own "
         "warriors beside Quaveli and Zibbor prisoners. The raiders kidnap all three races and make each "
         "believe the others did it."},
    {89, "Zibbor Council, this is [PLAYER_RANK] [PLAYER_NAME]. We have captured one of the ships that raid "
         "your towns. It is not Quaveli and it is not Chittrak: it is alien, and in its brig we found your "
         "own people beside Quaveli and Chittrak prisoners. The raiders kidnap all three races and make each "
         "believe the others did it."},
    {90, "QUAVELI COUNCIL: Then the war was a lie from the start... The Quaveli will lay down their arms "
         "tonight, [PLAYER_RANK] [PLAYER_NAME], and we owe you more than we can say. Take this: a part of an "
         "ancient machine, kept in our temple since before our history began. Our oldest songs say the "
         "blob-folk of the third world left it behind. They lived on the planet that is gone, and they did "
         "not die: one night a hole opened in the sky beside their world and swallowed it whole, moon and "
         "all. The songs say the moon still blocks the way in. The other councils keep the other parts; "
         "together they may open what is closed."},
    {91, "CHITTRAK COUNCIL: Aliens, playing us like fools for three generations! The Chittrak do not forgive "
         "such things, [PLAYER_RANK] [PLAYER_NAME]: the war with our neighbours ends today, and the war with "
         "the raiders begins. Take this. It is a part of an ancient device, a trophy of our grandfathers, "
         "and we never knew what it was for. Our records say the ancients of the third world vanished with "
         "their planet into a whirlpool in space, and that its moon was caught in the mouth of the whirlpool "
         "and stopped it like a cork. If the other councils have parts like this one, the cork can be pulled."},
    {92, "ZIBBOR COUNCIL: So our sons and daughters were taken by strangers, not by our neighbours... We "
         "have hated the wrong people for too long, [PLAYER_RANK] [PLAYER_NAME]. The Zibbor will make peace "
         "with the Quaveli and the Chittrak, and we will give you what we have kept safe for a thousand years: "
         "a part of the ancients' great device. Our sages say the Globarin lived on the planet that is no "
         "more; that their world fell into a tunnel through space; and that its moon fell after it and "
         "clogged the entrance, so that nothing could follow. Joined with the other parts, the device will "
         "clear the way. Go carefully: what the Globarin left behind may not welcome visitors."},
    {93, cartel::kOrbitEnterText},
    {94, cartel::kOrbitLeaveText},
    {95, cartel::kSelfDestructText},
    {96, cartel::kLeavingText},
    {97, "Deep scan of Quaveli, captain: a class M planet of shallow seas and marshland. The Quaveli live in "
         "stilt cities along the coasts, and their radio is primitive, barely able to reach orbit. Curiously, "
         "every city is ringed with watchtowers that face the sky, not the sea."},
    {98, "Deep scan of Dunmarr, captain: a class M planet, cold and mountainous, home of the Chittrak. Their "
         "cities are fortresses cut into the rock, and their primitive radio carries nothing but military "
         "traffic. The largest mountain hides a planetary defence battery that could hurt even us, if they "
         "knew how to aim it."},
    {99, "Deep scan of Zibbor, captain: a class M planet of forests and broad rivers. The Zibbor cities are "
         "built of living wood; their primitive radio plays music most of the day. There are odd gaps in the "
         "towns near the coast: whole districts standing empty."},
    {100, "Scanning the Raider ship, captain.  Interesting...I am reading Quaveli, Chittrak, and Zibbor life forms "
          "on the raider ship..."},
    {101, cartel::kScanOnText},
    {102, cartel::kScanOffText},
    {103, "Scanning planet Quaveli ..."},
    {104, "Scanning planet Dunmarr..."},
    {105, "Scanning planet Zibbor ..."},
    {106, "Scanning planet Globarin ..."},
    {107, cartel::kProbeText},
    {108, "[PLAYER_RANK] [PLAYER_NAME], we have captured a raider! In its brig we found prisoners of all three "
          "races: Quaveli, Chittrak and Zibbor, side by side. The councils need to hear about this."},
    {109, "Quantum Detonator Activated, [PLAYER_RANK]!  The wormhole has completely collapsed!  Whatever was in "
          "there will remain a mystery forever..."},
    {110, "Quantum Detonator Activated, [PLAYER_RANK]!  The Globarin planet has been destroyed! "},
    {111, "Quantum Detonator Activated, [PLAYER_RANK]! "},
    {112, "We are out of the device's range, sir! (25K maximum range)"},
    {113, "We have already used our quantum detonator, sir!"},
    {114, "We have already used our declogging device, sir!"},
    {115, "Declogging Device Activated, [PLAYER_RANK]!  The asteroid is breaking up and being forced out of the "
          "wormhole... "},
    {116, "Captain, the wormhole is open again... we can enter anytime! "},
    {117, "[PLAYER_RANK] [PLAYER_NAME], the Deduder is now entering the wormhole..."},
    {118, "[PLAYER_RANK] [PLAYER_NAME], we have destroyed the Quaveli civilization.  Whatever secrets they had "
          "died with them.  What a terrible waste of life..."},
    {119, "[PLAYER_RANK] [PLAYER_NAME], we have destroyed the Chittrak civilization.  Whatever secrets they had "
          "died with them.  What a terrible waste of life..."},
    {120, "[PLAYER_RANK] [PLAYER_NAME], we have destroyed the Zibbor civilization.  Whatever secrets they had "
          "died with them.  What a terrible waste of life..."},
    {121, "[PLAYER_RANK] [PLAYER_NAME], a raider ship has been destroyed ..."},
    {122, "[PLAYER_RANK] [PLAYER_NAME], the asteroid has been destroyed... "},
    {123, "[PLAYER_RANK] [PLAYER_NAME], a Globarin robot fighter has been destroyed... "},
    {124, "Hailing the Globarin planet, [PLAYER_RANK]... There is no answer, only an automated signal repeating "
          "itself over and over on every frequency, in a code the computer cannot break. Nobody is talking to "
          "us down there. I recommend a deep scan before we decide anything."},
    {125, "Deep scan of the Globarin planet, [PLAYER_RANK]: no life signs at all. The cities are empty and "
          "have been for a very long time, but the automatic defences are all active, and the fighters are "
          "launched from them. The planet is slowly sinking into a black hole, and deep in its crust there is "
          "a locator beacon, still transmitting. I believe it is a marker for an invasion fleet, waiting for "
          "the wormhole to open again. Whatever the Globarin were, they were not coming back in peace. I "
          "recommend we destroy the planet."},
    {126, "[PLAYER_RANK] [PLAYER_NAME], we have found it: the Globarin planet, alone in a pocket of unstable "
          "space full of black holes. Sensors are picking up a swarm of small craft launching from the "
          "surface... hostile fighters approaching! No one aboard them, as far as we can tell."},
    {127, "We need to be within 10K of the planet to hail the Globarin, sir! "},
    {128, "The Globarin planet is destroyed, [PLAYER_RANK] [PLAYER_NAME]! The beacon has gone silent, and every "
          "one of the robot fighters has self-destructed at the same moment. The area is clear. Whatever was "
          "meant to come through the wormhole one day will find no signal to follow. Three small races on the "
          "other side will never know how close they came."},
    {129, "Astounding Victory!\n\nEvery puzzle solved, and the Globarin threat ended before it began. The "
          "cartel will speak of this voyage for years.\n\nObjectives met: the natives' war stopped, the "
          "wormhole opened, the raiders destroyed, the Globarin planet found and destroyed."},
    {130, "Victory!\n\nYou stopped the war, opened the wormhole and found the Globarin planet. A fine piece of "
          "work.\n\nObjective not met: the Globarin planet was not destroyed, and its beacon still calls."},
    {131, "Minor Victory\n\nYou made a start, but too many things were left undone. The Globarin remain a "
          "mystery."},
    {132, "Defeat\n\nYou did a few things right, but far too much was left undone. Six months of travel for so "
          "little: the crew will not be pleased."},
    {133, "Devastating Defeat!\n\nNo scans, no hails, no messages read. What exactly did you come all this way "
          "for? The cartel expects more of its captains."},
    {134, "SCIENCE OFFICER: Captain, long range sensors are picking up 3 distinct civilizations living in this "
          "system...."},
    {135, "Science Officer: None of the three races has reached space, captain. No ships, no satellites, not "
          "even rockets. Their radio traffic is full of war all the same."},
    {136, "Communications: Captain, I am listening to their radio. Each race accuses the others of raiding its "
          "towns from the sky and carrying its people off."},
    {137, "SCIENCE OFFICER: Raids from the sky by races that cannot fly? Someone is lying, or someone else is "
          "out there."},
    {138, "Ship Doctor: Captain, these people are killing each other over a misunderstanding. We should do "
          "something to end this war."},
    {139, "SCIENCE OFFICER:  I find medling in the affairs of primative races most nausiating..."},
    {140, "Science Officer: All three councils talk to us now, captain, and all three swear the raids are real. "
          "If none of them can fly, the raiders must come from somewhere else. I would keep our eyes on the "
          "long range sensors."},
    {141, "Science Officer: I have a theory, captain. Those warships are neither Quaveli, Chittrak nor Zibbor. "
          "If we could capture one of them, its crew and its holds might tell us who is really behind this "
          "war."},
    {142, "Science Officer: The captured raider is all the proof we need. Each council must hear what we found "
          "aboard; it may end their war."},
    {143, "Ship Doctor: The prisoners we freed from the raider are recovering, captain. They are frightened "
          "and want to go home. The councils should hear what happened to them: all three councils."},
    {144, "Engineering: Captain, the three parts fit together perfectly! The device is assembled, and as far "
          "as I can tell it is working."},
    {145, "Science Officer: The asteroid in the debris cluster is no ordinary rock, captain: it is the old "
          "moon, and it is stuck in the mouth of a wormhole. The declogging device should break it up and "
          "push it out, if we get within its range. Target the asteroid."},
    {146, "Helm: The wormhole is open, captain. Course laid in; the Deduder is ready to enter."},
    {147, "Science Officer: Space on this side is strange, captain. Gravity wells everywhere; the sensors "
          "keep losing their fix."},
    {148, "Tactical: The planet's defences are automatic, captain. Nobody is guiding those fighters; they "
          "simply attack anything that moves."},
    {149, "MEDICAL OFFICER:  We need to at least try to hail the Globarin before we destroy their entire "
          "planet..."},
    {150, "Dorran here: thank you for playing the Vessik campaign all the way to the end. I hope you had as much "
          "fun playing it as I had writing it."},
    {151, "Credits: made with thanks to everyone who kept starship games alive, and to the people who play them."},
    {152, "Dorran here: enjoying the Globarin hunt? The Starlane Irregulars have more missions waiting for you."},
    {153, "Find more campaigns at the Starlane Irregulars' and the Deep Void Society's sites."},
    {154, "Level 3 is true"},
    {155, "Over 250"},
    {156, "Over 100"},
    {157, "Over 50"},
    {158, "Over 10"},
    {159, "Over 1"},
    {160, "Right Over Wormhole"},
    {161, "Hmmm...wormhole routine is not working correctly??"},
})};

// The texts the hooks name: the menu labels.
constexpr int kSelfDestruct = 22;
// Each label constant is the id of its menu text in kText, so a menu item shows its own text. The
// three councils reuse the same wording under different ids (23, 27 and 33 all read "Hail Friendly
// "), which keeps each council's items apart in kMenu and in the Offer calls.
constexpr int kQuaveliFriendly = 23, kQuaveliHostile = 24, kQuaveliAsk = 25, kQuaveliThreaten = 26;
// The Dunmarr items open the Chittrak dialogue. Their replies differ from the other two councils:
// asking nicely arms the planet, and threatening leads to the truce offer.
constexpr int kDunmarrFriendly = 27, kDunmarrHostile = 28, kDunmarrAsk = 29, kDunmarrThreaten = 30;
// The truce answers are offered only by the hit reaction in kReactions, and only while
// kTruceAnswered is clear. Either answer sets that flag, so the offer is not made again until
// something clears it.
constexpr int kAcceptTruce = 31, kRefuseTruce = 32;
// The Zibbor items follow the Quaveli pattern: asking nicely disarms the planet and wins the
// council over, and threatening arms it and undoes the win.
constexpr int kZibborFriendly = 33, kZibborHostile = 34, kZibborAsk = 35, kZibborThreaten = 36;
// The three "tell" items are put on the planets only by the raider-capture reaction. Each one sets
// its own told flag, and story step 11 waits for all three.
constexpr int kHailRaider = 37, kHailFighter = 38, kTellQuaveli = 39, kTellChittrak = 40, kTellZibbor = 41;
// The declogger and the detonator are offered on the asteroid by story step 13, and the detonator
// again on the Globarin planet after a hail from within 10. The Globarin hail is offered by the
// routine run at the wormhole entry and by each Globarin unit added later.
constexpr int kDeclogger = 42, kDetonator = 43, kHailGlobarin = 44;

// ---- Units ---------------------------------------------------------------------
// Team 6 is the Quaveli planet (later also the asteroids of wave 6), 7 the
// Chittrak's Dunmarr, 8 the Zibbor planet, 9 the Globarin planet beyond
// the wormhole, 10 the raiders, 11 the asteroid that clogs the wormhole,
// 12 the Globarin robot fighters.
using cartel::kEnemyTeam;
// Team numbers tie together kUnits, kRelations, TeamsOf, OnFirstOf and Relate. The Quaveli share
// cartel's enemy team, which also holds the asteroids of wave 6, so anything aimed at the team
// reaches both, the end-of-story blast included.
constexpr int kQuaveli = kEnemyTeam, kDunmarr = 7, kZibbor = 8, kGlobarin = 9, kRaiders = 10, kAsteroid = 11;
// The fighters exist only after the wave brought in by the wormhole entry. Their hostility is set
// by kLater when they appear.
constexpr int kFighters = 12;
// These are the wave numbers given to Wave(). Story step 9 brings the raiders. Each repeat of step
// 13, while the declogger is unused, brings another group of asteroids. The wormhole-entry routine
// brings the Globarin planet and its fighters.
constexpr int kRaid = 4, kMoreAsteroids = 6, kBeyond = 7;
// The first five rows carry no wave: the Deduder, the three planets and the clogging asteroid.
// Every other row joins only through Wave() with its number. Each marker matches a numbered pair
// in kMapCells, so marker 7 puts the Quaveli planet on 'M' at column 14, row 33.
constexpr UnitRow kUnits[] = {
    {kPlayer, "O-CA3", 1},  // the Deduder
    {kQuaveli, "PLDr1", 7},
    {kDunmarr, "PLDr3", 8},
    {kZibbor, "PLDr2", 9},
    {kAsteroid, "N-AB", 10},
    {.team = kRaiders, .classCode = "O-CA3", .marker = 20, .wave = kRaid},
    {.team = kRaiders, .classCode = "O-BR3", .marker = 19, .wave = kRaid},
    {.team = kRaiders, .classCode = "O-HR2", .marker = 18, .wave = kRaid},
    {.team = kRaiders, .classCode = "O-CR1", .marker = 17, .wave = kRaid},
    {.team = kRaiders, .classCode = "O-PR1", .marker = 16, .wave = kRaid},  // no marker on the map
    {.team = kRaiders, .classCode = "O-PR2", .marker = 15, .wave = kRaid},
    {.team = kRaiders, .classCode = "O-PR3", .marker = 14, .wave = kRaid},
    {.team = kQuaveli, .classCode = "N-AB", .marker = 12, .wave = kMoreAsteroids},
    {.team = kGlobarin, .classCode = "PLFtr6", .marker = 11, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-ST11", .marker = 13, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-ST21", .marker = 13, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-STH1", .marker = 13, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-STA1", .marker = 13, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-ST11", .marker = 14, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-ST21", .marker = 14, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-STH1", .marker = 14, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-STA1", .marker = 14, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-ST11", .marker = 15, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-ST21", .marker = 15, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-STH1", .marker = 15, .wave = kBeyond},
    {.team = kFighters, .classCode = "H-STA1", .marker = 15, .wave = kBeyond},
};

// The three planets at war with each other and neutral to the player.
constexpr Relation kRelations[] = {
    {kPlayer, kGlobarin, kNeutral}, {kPlayer, kQuaveli, kNeutral}, {kPlayer, kDunmarr, kNeutral},
    {kPlayer, kZibbor, kNeutral},   {kGlobarin, kPlayer, kNeutral}, {kQuaveli, kDunmarr, kHostile},
    {kQuaveli, kZibbor, kHostile},  {kQuaveli, kPlayer, kNeutral},  {kDunmarr, kQuaveli, kHostile},
    {kDunmarr, kZibbor, kHostile},  {kDunmarr, kPlayer, kNeutral},  {kZibbor, kDunmarr, kHostile},
    {kZibbor, kQuaveli, kHostile},  {kQuaveli, kPlayer, kNeutral},
};

// What the Deduder holds.
constexpr Store kStores[] = {
    {STOCK_GROUP, 10, 10}, {STOCK_GROUP, 9, 36}, {STOCK_GROUP, 7, 2}, {STOCK_GROUP, 5, 2}, {STOCK_GROUP, 8, 16},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 3, 35},  {'g', 11, 31},  // 1: the Deduder
    {'M', 14, 33},                 // 7: Quaveli
    {'N', 7, 22},                  // 8: Dunmarr
    {'O', 30, 23},                 // 9: Zibbor
    {'P', 16, 26},                 // 10: the asteroid in the wormhole
    {'Q', 28, 35}, {'q', 25, 33},  // 11: the Globarin planet
    {'R', 39, 40},                 // 12: the asteroids of the story
    {'S', 19, 39}, {'s', 25, 32},  // 13: fighters
    {'T', 38, 34}, {'t', 32, 31},  // 14: a raider, then fighters
    {'U', 30, 39}, {'u', 25, 36},  // 15: a raider, then fighters
    {'W', 31, 30}, {'w', 27, 29},  // 17-20: raiders (16 has no marker)
    {'X', 30, 30}, {'x', 26, 29},
    {'Y', 29, 30}, {'y', 25, 29},
    {'Z', 28, 30}, {'z', 24, 29},
    // Terrain: the debris cluster round the asteroid.
    {'!', 14, 24}, {'!', 20, 24}, {'!', 16, 25}, {'!', 11, 26}, {'!', 20, 26}, {'!', 15, 27},
    {'*', 16, 24}, {'*', 18, 24}, {'*', 15, 25}, {'*', 19, 25}, {'*', 14, 26}, {'*', 17, 26},
    {'*', 12, 27}, {'*', 16, 27}, {'*', 19, 27}, {'*', 16, 28}, {'*', 18, 28},
    {'A', 15, 24}, {'A', 19, 24}, {'A', 13, 25}, {'A', 17, 25}, {'A', 12, 26}, {'A', 19, 26},
    {'A', 13, 27}, {'A', 18, 27},
    {'a', 17, 24}, {'a', 14, 25}, {'a', 18, 25}, {'a', 13, 26}, {'a', 18, 26}, {'a', 14, 27},
    {'a', 15, 28}, {'a', 17, 28},
    {'D', 15, 26}, {'8', 36, 12},
};
// The 40 by 40 open-space grid starts with the cells of kMapCells. At run time Perform writes more
// cells onto it: an 'E' on the asteroid's cell and the kBeyondCells ring around it.
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 40, .rows = 40}, kMapCells},
}};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The mission's own state.
enum : int {
    // The mission's slots count on from kMissionSlots, so they follow the shared slots such as
    // kScanOn. These four are set by Check and by the deep-scan routines, so each planet's long
    // scan text shows only once through the story's checks.
    kShownQuaveli = kMissionSlots,  // the long scan text of each planet was shown
    // Set when Dunmarr's long text, 98, has been shown.
    kShownDunmarr,
    // Set when the Zibbor long text, 99, has been shown.
    kShownZibbor,
    // Set when the Globarin long text, 125, has been shown, which is the scan that recommends
    // destroying the planet.
    kShownGlobarin,
    // Set by AskNicely and cleared by Threaten, so a later threat undoes the win. Story step 8
    // keeps waiting while this flag is clear.
    kQuaveliWon,      // the Quaveli council was asked nicely and not threatened since
    // Set by either truce answer. It is cleared by threatening Dunmarr or asking it nicely, which
    // lets the hit reaction offer the truce again; step 8 also needs this flag.
    kTruceAnswered,   // the Chittrak's truce offer was answered
    // Set and cleared like the Quaveli flag, through the Zibbor items.
    kZibborWon,       // the Zibbor council was asked nicely and not threatened since
    // Set by the capture reaction. Story step 10 waits for it, and RateOutcome counts it as the
    // first stage.
    kRaiderCaptured,
    // Set by the Quaveli "tell" item.
    kToldQuaveli,
    // Set by the Chittrak "tell" item.
    kToldChittrak,
    // Set by the Zibbor "tell" item.
    kToldZibbor,
    // Set only by story step 11, once all three told flags are set. RateOutcome reads it as the
    // second stage.
    kPeace,           // all three councils told
    // Set by the entry routine before the planets of this side are destroyed. This keeps their
    // destruction texts silent, because those reactions need the flag clear. The flag also gates
    // the Globarin and fighter outfits and the choice of deep-scan routine.
    kInWormhole,      // the Deduder arrived beyond the wormhole
    // Set only by story step 25, which follows the Globarin planet's destruction. The destruction
    // alone does not yet raise the rating.
    kFinished,        // the Globarin planet destroyed
    // Written by the kFindWormhole action from the asteroid's position. Read by kFlyIn and
    // kDrawBeyond, so those two give (0, 0) as the cell if they run before it.
    kWormholeColumn,  // the asteroid's cell, read when the declogger works
    // The row partner of the column slot above, written and read in the same calls.
    kWormholeRow,
};

// The mission's own actions (Perform).
enum Action { kFindWormhole, kFlyIn, kDrawBeyond };

// What the scans find. The story's checks show a planet's short text
// whenever it is in range, and its long text the first time; the deep
// scan switched on shows the long text of every planet in range.
enum Routine {
    // The values index kRoutines in order, so an entry added here needs its routine at the same
    // position there.
    kCheckQuaveli,
    kCheckDunmarr,
    kCheckZibbor,
    // Runs the three planet checks in turn. Story steps 1 to 8 call it each time they run.
    kCheckPlanets,
    // Called by story steps 14 to 16 beyond the wormhole, where only the Globarin planet is left
    // to scan.
    kCheckGlobarin,
    // Run when the deep scan starts while kInWormhole is clear.
    kScanPlanets,
    // Run when the deep scan starts after the wormhole entry.
    kScanGlobarin,
    // Run by the arrival reaction when the Deduder's move passes MovedBy(1).
    kEnterWormhole,
    // Called at the end of the entry routine, after the wave has created the Globarin planet.
    kBeyondTheWormhole,
};
// Three nested Ifs are closed by three EndIfs, so nothing shows unless the scan is on and the
// planet is in range. Example: scan on and near Quaveli, the first call shows 103 then 97 and sets
// kShownQuaveli; later calls show only 103.
constexpr Beats Check(int team, int shortText, int longText, int shown) {
    return {If(IsSet(kScanOn)), If(Near(team, cartel::kScanRange)), Show(shortText), If(IsClear(shown)),
            Show(longText), Set(shown), EndIf(), EndIf(), EndIf()};
}
// Unlike Check, the deep-scan routines ignore the shown flags and show the long text of every
// planet in range. They also set those flags, so the story's checks will not show the long text
// again.
constexpr Beats kRoutines[] = {
    Check(kQuaveli, 103, 97, kShownQuaveli),
    Check(kDunmarr, 104, 98, kShownDunmarr),
    Check(kZibbor, 105, 99, kShownZibbor),
    {Call(kCheckQuaveli), Call(kCheckDunmarr), Call(kCheckZibbor)},
    Check(kGlobarin, 106, 125, kShownGlobarin),
    {If(Near(kQuaveli, cartel::kScanRange)), Show(97), Set(kShownQuaveli), EndIf(),
     If(Near(kDunmarr, cartel::kScanRange)), Show(98), Set(kShownDunmarr), EndIf(),
     If(Near(kZibbor, cartel::kScanRange)), Show(99), Set(kShownZibbor), EndIf()},
    {If(Near(kGlobarin, cartel::kScanRange)), Show(125), Set(kShownGlobarin), EndIf()},
    // The wormhole entry: the planets of this side removed, the Globarin
    // planet and its fighters created, the map drawn round the wormhole,
    // the story one step on; then the Globarin planet offers its hail and
    // is marked.
    {Show(117), Set(kInWormhole), OnFirstOf(kQuaveli), Destroy(), OnFirstOf(kDunmarr), Destroy(), OnFirstOf(kZibbor),
     Destroy(), Wave(kBeyond), Act(kDrawBeyond), Advance(), Call(kBeyondTheWormhole)},
    {OnFirstOf(kGlobarin), Offer(1, kHailGlobarin), Mark(), Sound(cartel::kAck), Show(126)},
};

// The story on timer 13, in stages: exploring and the councils (steps 0
// to 8; step 8 waits for the Quaveli and Zibbor won over and the
// Chittrak's truce answered), the raiders (step 10 waits for a capture),
// the news told (step 11 waits for all three councils), the device (step
// 13 repeats, bringing an asteroid each time, until the wormhole entry
// moves the story on), beyond the wormhole (step 16 repeats until the
// Globarin planet's destruction sets step 25), and the end.
constexpr Beats kStory[] = {
    cartel::FirstStep(cartel::kHead, 40),
    {Call(kCheckPlanets), Show(134, MSG_NOTICE), Sound(cartel::kStory), Timer(45)},
    {Call(kCheckPlanets), Show(135), Show(152, MSG_NOTICE), Timer(45)},
    {Call(kCheckPlanets), Show(136), Timer(45)},
    {Call(kCheckPlanets), Show(137, MSG_NOTICE), Sound(cartel::kStory), Timer(45)},
    {Call(kCheckPlanets), Show(153, MSG_NOTICE), Timer(45)},
    {Call(kCheckPlanets), Show(153, MSG_NOTICE), Timer(60)},
    {Call(kCheckPlanets), Show(139, MSG_NOTICE), Sound(cartel::kStory), Timer(60)},
    {Call(kCheckPlanets), If(AllSet(kQuaveliWon, kTruceAnswered, kZibborWon)), Show(140), Sound(cartel::kStory),
     Else(), Sound(cartel::kStory), Show(86), Stay(), EndIf(), Timer(60)},
    {Show(82), Sound(cartel::kAlarm), Wave(kRaid), Timer(60)},
    {If(IsSet(kRaiderCaptured)), Show(142), Sound(cartel::kStory), Else(), Show(141), Sound(cartel::kStory), Stay(),
     EndIf(), Timer(60)},
    {If(AllSet(kToldQuaveli, kToldChittrak, kToldZibbor)), Set(kPeace), Timer(10), Else(), Show(143),
     Sound(cartel::kStory), Timer(60), Stay(), EndIf()},
    {Show(144), Sound(cartel::kStory), Timer(20)},
    {If(Used(kDeclogger)), Show(146), Sound(cartel::kStory), Else(), Show(145), Sound(cartel::kStory),
     OnFirstOf(kAsteroid), Mark(), Offer(1, kDeclogger), Offer(2, kDetonator), Wave(kMoreAsteroids), EndIf(),
     Timer(60), Stay()},
    {Call(kCheckGlobarin), Show(147), Sound(cartel::kStory), Timer(60)},
    {Call(kCheckGlobarin), Show(148), Sound(cartel::kStory), Timer(45)},
    {Call(kCheckGlobarin), Show(149), Sound(cartel::kStory), Timer(45), Stay()},
    {}, {}, {}, {}, {}, {}, {}, {},  // steps 17 to 24: nothing, and no timer
    {Show(150), Sound(cartel::kStory), Set(kFinished), Timer(20)},
    {Show(151), Blast(0)},
};

// Every unit of team 6 removed: the planet and the asteroids.
constexpr AreaBlast kBlasts[] = {{.teams = {{kQuaveli}}}};

// A council's item: the sound first, then, from within 10 of the planet,
// the dialogue; from farther away the block's too-far text and the pair
// of items offered again.
constexpr MenuEntry Council(int label, int planet, int tooFar, int again1, int again2, const Beats& then) {
    // The item first plays the acknowledge sound at any range. The dialogue runs only within 10 of
    // the council's planet. From farther away the too-far text shows and the block's two items are
    // offered again in slots 1 and 2, so the player can retry after closing in.
    return {.label = label,
            .first = {Sound(cartel::kAck)},
            .when = Near(planet, 10),
            .then = then,
            .otherwise = {Show(tooFar), Offer(1, again1), Offer(2, again2)}};
}
// Asked nicely: the council disarms and is won over.
constexpr Beats AskNicely(int request, int answer, int planet, int disarmed, int won) {
    // The planet becomes neutral to the Deduder and the won flag is set. Slot 2 goes back to
    // self-destruct; slot 1 is not offered anything new here.
    return {Show(request), Show(answer), Relate(planet, kPlayer, kNeutral), Show(disarmed), Set(won),
            Offer(2, kSelfDestruct)};
}
// Threatened: the council arms its defences against the Deduder.
constexpr Beats Threaten(int threat, int answer, int ask, int threaten, int planet, int armed, int won) {
    // The ask and threaten items stay on offer, so the player can still win the council back by
    // asking nicely. Clearing the won flag makes story step 8 wait again.
    return {Show(threat), Show(answer), Offer(1, ask), Offer(2, threaten), Relate(planet, kPlayer, kHostile),
            Sound(cartel::kAlarm), Show(armed), Clear(won)};
}
// Told the news: the council's thanks and its part of the device.
constexpr Beats Tell(int news, int thanks, int told) { return {Show(news), Show(thanks), Offer(2, kSelfDestruct), Set(told)}; }

// Each entry is found by its label. The Council entries work only near the planet; the last five
// act on the unit carrying the item. Dunmarr breaks the common pattern: asking nicely arms it, and
// only a truce after heavy damage neutralises it again.
constexpr MenuEntry kMenu[] = {
    // The Quaveli.
    Council(kQuaveliFriendly, kQuaveli, 45, kQuaveliFriendly, kQuaveliHostile,
            {Show(46), Show(50), Offer(1, kQuaveliAsk), Offer(2, kQuaveliThreaten)}),
    Council(kQuaveliHostile, kQuaveli, 45, kQuaveliFriendly, kQuaveliHostile,
            {Show(47), Show(51), Offer(1, kQuaveliAsk), Offer(2, kQuaveliThreaten)}),
    Council(kQuaveliAsk, kQuaveli, 45, kQuaveliFriendly, kQuaveliHostile, AskNicely(49, 52, kQuaveli, 55, kQuaveliWon)),
    Council(kQuaveliThreaten, kQuaveli, 45, kQuaveliFriendly, kQuaveliHostile,
            Threaten(48, 53, kQuaveliAsk, kQuaveliThreaten, kQuaveli, 54, kQuaveliWon)),
    // The Chittrak: asked nicely they despise the begging and arm all the same.
    Council(kDunmarrFriendly, kDunmarr, 56, kDunmarrFriendly, kDunmarrHostile,
            {Show(57), Show(61), Offer(1, kDunmarrAsk), Offer(2, kDunmarrThreaten)}),
    Council(kDunmarrHostile, kDunmarr, 56, kDunmarrFriendly, kDunmarrHostile,
            {Show(58), Show(62), Offer(1, kDunmarrAsk), Offer(2, kDunmarrThreaten)}),
    Council(kDunmarrAsk, kDunmarr, 56, kDunmarrFriendly, kDunmarrHostile,
            {Show(60), Show(63), Relate(kDunmarr, kPlayer, kHostile), Show(65), Clear(kTruceAnswered),
             Offer(1, kDunmarrAsk), Offer(2, kDunmarrThreaten)}),
    Council(kDunmarrThreaten, kDunmarr, 56, kDunmarrFriendly, kDunmarrHostile,
            Threaten(59, 64, kDunmarrAsk, kDunmarrThreaten, kDunmarr, 65, kTruceAnswered)),
    Council(kAcceptTruce, kDunmarr, 56, kAcceptTruce, kRefuseTruce,
            {Show(68), Offer(2, kSelfDestruct), Relate(kDunmarr, kPlayer, kNeutral), Show(66), Show(70),
             Set(kTruceAnswered)}),
    Council(kRefuseTruce, kDunmarr, 56, kAcceptTruce, kRefuseTruce,
            {Show(69), Offer(1, kAcceptTruce), Offer(2, kRefuseTruce), Set(kTruceAnswered)}),
    // The Zibbor.
    Council(kZibborFriendly, kZibbor, 71, kZibborFriendly, kZibborHostile,
            {Show(72), Show(76), Offer(1, kZibborAsk), Offer(2, kZibborThreaten)}),
    Council(kZibborHostile, kZibbor, 71, kZibborFriendly, kZibborHostile,
            {Show(73), Show(77), Offer(1, kZibborAsk), Offer(2, kZibborThreaten)}),
    Council(kZibborAsk, kZibbor, 71, kZibborFriendly, kZibborHostile, AskNicely(75, 78, kZibbor, 81, kZibborWon)),
    Council(kZibborThreaten, kZibbor, 71, kZibborFriendly, kZibborHostile,
            Threaten(74, 79, kZibborAsk, kZibborThreaten, kZibbor, 80, kZibborWon)),
    // The news, once a raider is captured.
    Council(kTellQuaveli, kQuaveli, 45, kTellQuaveli, kSelfDestruct, Tell(87, 90, kToldQuaveli)),
    Council(kTellChittrak, kDunmarr, 56, kTellChittrak, kSelfDestruct, Tell(88, 91, kToldChittrak)),
    Council(kTellZibbor, kZibbor, 71, kTellZibbor, kSelfDestruct, Tell(89, 92, kToldZibbor)),
    // The other items act on the unit they are on, at any range.
    {.label = kSelfDestruct, .then = cartel::Leave(95, true)},
    {.label = kHailRaider, .then = {Sound(cartel::kAck), Draw(2), Offer(1, kHailRaider), ShowDrawn(83)}},
    {.label = kHailFighter, .then = {Sound(cartel::kAck), Offer(1, kHailFighter), Show(85)}},
    // The declogger breaks the asteroid out of the wormhole and flies the
    // Deduder to it; the detonator destroys whatever it is fired at.
    {.label = kDeclogger,
     .once = true,
     .used = {Show(114)},
     .when = Near(kThisUnit, 25),
     .then = {Destroy(), Show(115), Sound(cartel::kAck), Act(kFindWormhole), Sound(cartel::kAck), Show(116),
              OnFirstOf(kPlayer), Act(kFlyIn), Watch(EV_ARRIVED)},
     .otherwise = {Offer(1, kDeclogger), Show(112), Sound(cartel::kRefused)}},
    {.label = kDetonator,
     .once = true,
     .used = {Show(113)},
     .first = {Offer(2, kSelfDestruct)},
     .when = Near(kThisUnit, 25),
     .then = {Destroy(), If(UnitOf(kAsteroid)), Show(109), Else(), If(UnitOf(kGlobarin)), Show(110), Else(), Show(111),
              EndIf(), EndIf(), Sound(cartel::kAck)},
     .otherwise = {Offer(2, kDetonator), Show(112), Sound(cartel::kRefused)}},
    {.label = kHailGlobarin,
     .first = {Sound(cartel::kAck), OnFirstOf(kGlobarin)},
     .when = Near(kGlobarin, 10),
     .then = {Show(124), Offer(1, kDetonator), Offer(2, kSelfDestruct)},
     .otherwise = {Show(127), Offer(1, kHailGlobarin), Offer(2, kSelfDestruct)}},
};

// Each reaction runs for its event code, limited to the listed teams and to its when-condition.
// The destroyed-unit texts for this side are gated on kInWormhole being clear, so the planets
// removed at the wormhole entry raise no "civilization destroyed" messages.
constexpr Reaction kReactions[] = {
    // Losses before the wormhole; beyond it only the Globarin planet's.
    {.code = EV_DESTROYED, .teams = TeamsOf(kQuaveli), .when = IsClear(kInWormhole), .beats = {Show(118)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kDunmarr), .when = IsClear(kInWormhole), .beats = {Show(119)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kZibbor), .when = IsClear(kInWormhole), .beats = {Show(120)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kRaiders), .when = IsClear(kInWormhole), .beats = {Show(121)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kAsteroid), .when = IsClear(kInWormhole), .beats = {Show(122)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kFighters), .when = IsClear(kInWormhole), .beats = {Show(123)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kGlobarin), .when = IsSet(kInWormhole),
     .beats = {Show(128), GoTo(25), Timer(15)}},
    // A raider captured: the proof, and a "tell" item on each planet.
    {.code = EV_CAPTURED, .teams = TeamsOf(kRaiders),
     .beats = {Set(kRaiderCaptured), Show(108), OnFirstOf(kQuaveli), Offer(1, kTellQuaveli), OnFirstOf(kDunmarr),
               Offer(1, kTellChittrak), OnFirstOf(kZibbor), Offer(1, kTellZibbor)}},
    // The Deduder arrives in the wormhole: the planets of this side are
    // gone, the Globarin planet and its fighters appear, and the story
    // moves on. Any other arrival: keep watching for it.
    {.code = EV_ARRIVED,
     .beats = {If(MovedBy(1)), Call(kEnterWormhole), Else(), OnFirstOf(kPlayer), Watch(EV_ARRIVED), EndIf()}},
    // A hit on a planet while Dunmarr's mean damage is above 10: the
    // Chittrak offer a truce, until the player answers.
    {.code = EV_HIT,
     .beats = {Watch(EV_HIT), If(TeamDamageAbove(kDunmarr, 10)), If(IsClear(kTruceAnswered)), Show(67), Sound(367),
               Relate(kDunmarr, kPlayer, kNeutral), OnFirstOf(kDunmarr), Offer(1, kAcceptTruce),
               Offer(2, kRefuseTruce), EndIf(), EndIf()}},
    DeepScan{.onText = 101,
             .offText = 102,
             .started = {If(IsSet(kInWormhole)), Call(kScanGlobarin), Else(), Call(kScanPlanets), EndIf()}}
        .React(),
};

// The Deduder starts with its name and its scan, store and arrival watches. Each planet gets its
// name, the friendly and hostile hails in slots 1 and 2, and a hit watch that feeds the Chittrak
// truce reaction.
constexpr Outfit kStart[] = {
    cartel::PlayerFleet({.name = 15, .watchScan = true, .stores = true, .watchArrival = true}),
    {.team = kQuaveli, .first = {Name(16)}, .each = {Name(16), Offer(1, kQuaveliFriendly), Offer(2, kQuaveliHostile), Watch(EV_HIT)}},
    cartel::Planets(17, {Offer(1, kDunmarrFriendly), Offer(2, kDunmarrHostile), Watch(EV_SCAN), Watch(EV_HIT)}, kDunmarr),
    cartel::Planets(18, {Offer(1, kZibborFriendly), Offer(2, kZibborHostile), Watch(EV_SCAN), Watch(EV_HIT)}, kZibbor),
};

// Every time units are added: the raiders aimed at the Zibbor planet (the
// first) or at Dunmarr (the others); beyond the wormhole the Globarin
// planet and its fighters against the Deduder, with their relations.
constexpr Outfit kLater[] = {
    {.team = kRaiders,
     .each = {If(IsFirst()), OrderAt(kZibbor, ORDER_ATTACK), Else(), OrderAt(kDunmarr, ORDER_ATTACK), EndIf(),
              Offer(1, kHailRaider), Offer(2, kSelfDestruct)}},
    {.team = kGlobarin,
     .each = {If(IsSet(kInWormhole)), OrderAt(kPlayer, ORDER_ATTACK), Offer(1, kHailGlobarin), Offer(2, kSelfDestruct),
              Name(19), Relate(kPlayer, kGlobarin, kHostile), Relate(kGlobarin, kPlayer, kHostile),
              Relate(kGlobarin, kFighters, kAllied), Relate(kGlobarin, kQuaveli, kNeutral), EndIf()}},
    {.team = kFighters,
     .each = {If(IsSet(kInWormhole)), OrderAt(kPlayer, ORDER_ATTACK), Offer(1, kHailFighter), Offer(2, kSelfDestruct),
              Name(20), Relate(kPlayer, kFighters, kHostile), Relate(kFighters, kPlayer, kHostile),
              Relate(kFighters, kQuaveli, kNeutral), Relate(kFighters, kGlobarin, kAllied), EndIf()}},
};
// And always: the raiders against everyone but the asteroid.
constexpr Beats kRaidersRelations = {
    Relate(kQuaveli, kRaiders, kHostile), Relate(kDunmarr, kRaiders, kHostile), Relate(kZibbor, kRaiders, kHostile),
    Relate(kPlayer, kRaiders, kHostile),  Relate(kRaiders, kQuaveli, kHostile), Relate(kRaiders, kDunmarr, kHostile),
    Relate(kRaiders, kZibbor, kHostile),  Relate(kRaiders, kPlayer, kHostile),  Relate(kRaiders, kAsteroid, kNeutral),
    Relate(kAsteroid, kRaiders, kNeutral),
};

// The tables above are brought together for CartelMission. Units come in through kUnits and their
// waves, start and later outfits equip them, kRaidersRelations is joined on every addition, and
// the story, menu, reactions, blasts and routines drive play from there.
constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .later = kLater,
    .joined = kRaidersRelations,
    .stores = kStores,
    .story = kStory,
    .menu = kMenu,
    .reactions = kReactions,
    .blasts = kBlasts,
    .routines = kRoutines,
};

// Orbit and probe messages use texts 93, 94 and 107. The five outcome texts from 129 to 133 run
// from best to worst, in the same order as RateOutcome's levels 0 to 4.
constexpr cartel::Family kFamily{
    .head = cartel::kHead,
    .orbitEnter = 93,
    .orbitLeave = 94,
    .probe = 107,
    .firstOutcome = 129,
    .start = {{300, 120, 50, 0, -5}},
    .relations = kRelations,
};

// The mission's behaviour comes from the constant tables passed to the base. This class adds only
// the outcome rating and the three wormhole actions that the tables cannot express.
class SearchForTheGlobarin : public cartel::CartelMission {
public:
    // The four tables are handed to the base as they are; the class itself keeps no fields, and
    // all state lives in the base's slots.
    SearchForTheGlobarin() : CartelMission(kText, kMap, kFamily, kPlaybook) {}

    // The level is the number of stages the player did not get through.
    int RateOutcome() override {
        // The stages are checked from the furthest down, so the furthest one reached decides. A
        // player who captured a raider but has not told every council gets 3, and one who did
        // neither gets 4.
        if (Flag(kFinished)) return 0;
        // The entry set this flag, but the planet has not been destroyed, or step 25 has not run
        // yet.
        if (Flag(kInWormhole)) return 1;
        // Peace was made but the wormhole was never entered.
        if (Flag(kPeace)) return 2;
        // Without a capture none of the later flags can be set, so 4 covers everything before the
        // raiders were dealt with.
        return Flag(kRaiderCaptured) ? 3 : 4;
    }

    // The wormhole's cell and what the entry does to the map: this
    // mission's alone.
    void Perform(int action, Ship* unit) override {
        // The cell is read once, before the switch. kFlyIn and kDrawBeyond therefore use whatever
        // kFindWormhole last stored, and kFindWormhole must run first for them to aim at the real
        // wormhole.
        const int c = Get(kWormholeColumn), r = Get(kWormholeRow);
        // Actions are the values of enum Action passed through Act() in the menu and routine
        // tables.
        switch (action) {
            // Run by the declogger when it fires within range.
            case kFindWormhole: {
                // If team 11 has no unit left, these zeros are stored and the wormhole is taken to
                // be at (0, 0).
                int column = 0, row = 0;
                // The first unit of team 11 is the clogging asteroid placed on marker 10; its
                // position becomes the wormhole's cell.
                if (Ship* asteroid = FirstOf(kAsteroid)) asteroid->GetPosition(column, row);
                // Stored in state slots rather than in the class, so kFlyIn and kDrawBeyond, which
                // come in later calls, can read it.
                SetState(kWormholeColumn, column);
                SetState(kWormholeRow, row);
                // An 'E' is written on the asteroid's old cell on the live map.
                battle.SetMapCell('E', column, row);
                battle.Mark(1, column, row);  // flag 1, as the unit form uses
                break;
            }
            // Run by the declogger on the first player unit, right after the cell is stored. The
            // arrival watch set next lets the entry routine fire when the Deduder gets there.
            case kFlyIn:
                // unit is the unit chosen by the preceding OnFirstOf; with no such unit nothing
                // moves, and no arrival reaction will follow.
                if (unit != nullptr) unit->MoveTo(1.0f, c, r, false);
                break;
            // Run by the entry routine once the Globarin wave is in.
            case kDrawBeyond:
                // Each offset is added to the stored cell with SaturatingAdd. Example: with the
                // wormhole at column 16, row 26, 'B' goes to (20, 26), 'b' to (12, 26), 'D' to
                // (16, 28) and 'd' to (16, 24).
                for (const auto& [ch, dc, dr] : kBeyondCells) battle.SetMapCell(ch, SaturatingAdd(c, dc), SaturatingAdd(r, dr));
                break;
            // Unknown action values are ignored.
            default:
                break;
        }
    }

private:
    // The characters the entry writes round the wormhole's cell, in order.
    struct Offset {
        // The map character written at the offset cell.
        char ch;
        // Column and row offsets from the stored wormhole cell; they can be negative.
        int dc, dr;
    };
    // Written in this order, so if two offsets ever named the same cell the later one would win.
    // Continuing the example at (16, 26): 'D' at (18, 28), 'd' at (18, 24), 'B' at (12, 30) and
    // 'b' at (12, 22).
    static constexpr Offset kBeyondCells[] = {{'B', 4, 0},  {'b', -4, 0}, {'D', 0, 2},  {'d', 0, -2},
                                              {'D', 2, 2},  {'d', 2, -2}, {'B', -4, 4}, {'b', -4, -4}};
};

}  // namespace

// Returns the one mission object for the program.
MissionHooks& TheMission() {
    // A function-local static is built on the first call and then reused, so every caller gets the
    // same object and its state.
    static SearchForTheGlobarin mission;
    return mission;
}
