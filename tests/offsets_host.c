/* A host written from the published byte offsets alone: it includes none
 * of the project's headers, builds every record as raw bytes, calls the
 * script object through the n-th pointer of its vtable, and plays each
 * mission of the pack from settings to debriefing on the 32-bit ABI:
 * Dorran1 to the player's disengaging, the other early missions to their
 * victory, Dorran5 to a capture, the cartel missions Corvale2 to Corvale7
 * to a win and the next script, and the side mission CorvaleCoda to both
 * rescues and its fixed next script, the story missions Kindred and
 * KindredRev to a win and the next script, the duels to their last
 * opponent, and the device and hunter missions Dorran7, Umbral and
 * Holdout to their win.
 *
 * The same source is the game's side twice: on 32-bit Linux it loads the
 * ELF plug-in with dlopen; built for 32-bit Windows it loads the DLL with
 * LoadLibrary and calls the script object's operations as a Windows
 * host's compiler calls member functions (thiscall: the object in ECX),
 * so the host, not the plug-in's compiler, fixes the convention.
 *
 * Usage: offsets_host PATH/NAME.scr   (exit 0 when every check holds)
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#define OPERATION __attribute__((thiscall))
#else
#include <dlfcn.h>
#define OPERATION
#endif

_Static_assert(sizeof(void *) == 4, "the reference ABI is 32-bit");

static int failures = 0;
#define CHECK(cond, ...)                                     \
    do {                                                     \
        if (!(cond)) {                                       \
            ++failures;                                      \
            fprintf(stderr, "FAIL line %d: ", __LINE__);     \
            fprintf(stderr, __VA_ARGS__);                    \
            fputc('\n', stderr);                             \
        }                                                    \
    } while (0)

static int32_t I32(const void *base, int offset) {
    int32_t v;
    memcpy(&v, (const char *)base + offset, 4);
    return v;
}
static void SetI32(void *base, int offset, int32_t v) { memcpy((char *)base + offset, &v, 4); }
static float F32(const void *base, int offset) {
    float v;
    memcpy(&v, (const char *)base + offset, 4);
    return v;
}
static const void *Ptr(const void *base, int offset) {
    const void *p;
    memcpy(&p, (const char *)base + offset, 4);
    return p;
}

/* A text the plug-in hands out: length at 20, 16-bit units from the
 * pointer at 28, narrowed to 8 bits. */
static void Narrow(const void *text, char *out, int size) {
    int n = I32(text, 20);
    const uint16_t *units = (const uint16_t *)Ptr(text, 28);
    int i;
    if (n > size - 1) n = size - 1;
    for (i = 0; i < n; ++i) out[i] = (char)(units[i] & 0xFF);
    out[n] = 0;
}

/* ---- what the plug-in sent ---- */
struct Sent {
    int32_t code, unit, first, second, third;
    float value;
    char text[256];
    char name[64];
};
#define MAX_SENT 8192 /* Corvale7's wormhole sends some 2,000 */
static struct Sent sent[MAX_SENT];
static int sentCount = 0;
static char messages[64][256];
static int messageKinds[64];
static int messageCount = 0;

struct Unit {
    char cls[16];
    int32_t team, marker, unitId, handle;
};
static struct Unit units[32];
static int unitCount = 0;

/* The range every range query is answered with. */
static float queryRange = 10.0f;

static void OnRequest(void *request) {
    struct Sent *s;
    CHECK(sentCount < MAX_SENT, "more than %d requests", MAX_SENT);
    s = &sent[sentCount < MAX_SENT - 1 ? sentCount++ : MAX_SENT - 1];
    const char *name = (const char *)Ptr(request, 100);
    s->code = I32(request, 0);
    s->unit = I32(request, 4);
    s->first = I32(request, 20);
    s->second = I32(request, 24);
    s->third = I32(request, 28);
    s->value = F32(request, 40);
    Narrow((const char *)request + 60, s->text, sizeof s->text);
    snprintf(s->name, sizeof s->name, "%s", name ? name : "");
    if (s->code == 32) SetI32(request, 28, 1); /* difficulty */
    if (s->code == 1) memcpy((char *)request + 40, &queryRange, 4); /* range query */
    if (s->code == 0x800000) {                                       /* condition: intact */
        float intact = 0.0f;
        memcpy((char *)request + 40, &intact, 4);
    }
}

static void OnCreateUnit(void *creation) {
    struct Unit *u = &units[unitCount];
    const char *cls = (const char *)Ptr(creation, 0);
    snprintf(u->cls, sizeof u->cls, "%s", cls ? cls : "");
    u->marker = I32(creation, 16);
    u->team = I32(creation, 36);
    u->unitId = I32(creation, 40);
    u->handle = 5000 + unitCount;
    SetI32(creation, 12, 100);           /* point value */
    SetI32(creation, 68, unitCount + 1); /* host id */
    ++unitCount;
}

static void OnMessage(void *text, int kind, void *unit) {
    (void)unit;
    CHECK(kind >= 1 && kind <= 4, "message kind %d", kind);
    if (messageCount == 64) return;
    messageKinds[messageCount] = kind;
    Narrow(text, messages[messageCount++], 256);
}

static int OnRandom(int low, int high) {
    (void)high;
    return low;
}

/* ---- calling the script object: slot n of its vtable, `this` first ---- */
static void *script;
static void **Slots(void) { return *(void ***)script; }
typedef int(OPERATION *IntOp)(void *);
typedef void(OPERATION *VoidOp)(void *);
typedef void(OPERATION *PtrArgOp)(void *, void *);
typedef int(OPERATION *PtrArgIntOp)(void *, void *);
typedef int(OPERATION *IntArgOp)(void *, int);
typedef void *(OPERATION *IntArgPtrOp)(void *, int);
typedef void *(OPERATION *PtrOp)(void *);
typedef int(OPERATION *CreatedOp)(void *, int, int, void *);
typedef int(OPERATION *RelationOp)(void *, int, int);

static int Event(int code, int unit, int team, int value1) {
    unsigned char e[36];
    memset(e, 0, sizeof e);
    SetI32(e, 0, code);
    SetI32(e, 4, unit);
    SetI32(e, 8, team);
    SetI32(e, 20, value1);
    return ((PtrArgIntOp)Slots()[3])(script, e);
}

static int CountSent(int code) {
    int i, n = 0;
    for (i = 0; i < sentCount; ++i) n += sent[i].code == code;
    return n;
}

/* After the units are bound: the plug-in took command once and started
 * one timer, timer 13, of this many seconds. */
static void CheckStart(int seconds) {
    int i, timers = 0;
    CHECK(CountSent(0x8000) == 1, "take command");
    for (i = 0; i < sentCount; ++i) {
        if (sent[i].code != 1024) continue;
        ++timers;
        CHECK(sent[i].first == seconds && sent[i].second == 13, "first timer");
    }
    CHECK(timers == 1, "one timer");
}

/* ---- the steps every mission shares ---- */
#if defined(_WIN32)
static HMODULE lib;
#else
static void *lib;
#endif
static unsigned char *setup;

/* Loads the plug-in, checks the version and installs the callbacks. */
static int Load(const char *path) {
    void *(*entry)(void);
#if defined(_WIN32)
    lib = LoadLibraryA(path);
    if (!lib) {
        fprintf(stderr, "LoadLibrary failed on %s: error %lu\n", path, (unsigned long)GetLastError());
        return 0;
    }
    entry = (void *(*)(void))(void (*)(void))GetProcAddress(lib, "ScriptEntry");
#else
    lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 0;
    }
    entry = (void *(*)(void))dlsym(lib, "ScriptEntry");
#endif
    CHECK(entry != NULL, "no ScriptEntry");
    if (!entry) return 0;
    script = entry();
    CHECK(entry() == script, "ScriptEntry answers one object");
    CHECK(((IntOp)Slots()[0])(script) == 57, "version");
    ((PtrArgOp)Slots()[13])(script, (void *)OnRequest);
    ((PtrArgOp)Slots()[14])(script, (void *)OnCreateUnit);
    ((PtrArgOp)Slots()[15])(script, (void *)OnMessage);
    ((PtrArgOp)Slots()[16])(script, (void *)OnRandom);
    return 1;
}

/* Settings: refused without the version float, then the mission's row. */
static void CheckSettings(const char *title, const int32_t row[11]) {
    unsigned char settings[132];
    float six = 6.0f;
    int i;
    memset(settings, 0xAB, sizeof settings);
    CHECK(((PtrArgIntOp)Slots()[10])(script, settings) == 0, "settings without 6.0");
    CHECK(settings[44] == 0xAB, "settings untouched");
    memset(settings, 0, sizeof settings);
    memcpy(settings, &six, 4);
    CHECK(((PtrArgIntOp)Slots()[10])(script, settings) == 1, "settings");
    CHECK(strcmp((const char *)Ptr(settings, 44), title) == 0, "title");
    for (i = 0; i < 11; ++i) CHECK(I32(settings, 88 + 4 * i) == row[i], "settings offset %d", 88 + 4 * i);
}

/* Setup record: player team 0, terminated lists, and one setup unit of
 * the class `setupShip` (NULL: none). */
static void Initialize(const char *mapName, const char *title, int32_t settingsCopy, const char *setupShip) {
    setup = calloc(1, 5280);
    SetI32(setup, 60, 0);
    if (setupShip) {
        SetI32(setup, 172, 1);
        memcpy(setup + 176, &setupShip, 4);
    }
    SetI32(setup, 68, 12);
    SetI32(setup, 112, 12);
    SetI32(setup, 332, 10);
    SetI32(setup, 376, -1);
    ((PtrArgOp)Slots()[1])(script, setup);
    CHECK(strcmp((const char *)Ptr(setup, 5260), mapName) == 0, "map name");
    CHECK(strcmp((const char *)Ptr(setup, 5264), title) == 0, "setup title");
    CHECK(I32(setup, 5268) == 0 && I32(setup, 5276) == settingsCopy, "map index and settings copy");
    CHECK(((IntArgOp)Slots()[9])(script, 5) == 5, "not rated yet");
}

/* The map, read as the host reads it. */
static int ReadMap(const char **mapLines, int max) {
    int lines = 0;
    ((VoidOp)Slots()[4])(script);
    for (;;) {
        const char *l = (const char *)((PtrOp)Slots()[5])(script);
        if (!l || lines == max) break;
        mapLines[lines++] = l;
    }
    CHECK(((PtrOp)Slots()[5])(script) == NULL, "null after the end");
    return lines;
}

/* Bind every unit; the last one configures the mission. */
static int boundCount = 0;
static void BindAll(void) {
    int i;
    for (i = 0; i < unitCount; ++i) {
        int done = ((CreatedOp)Slots()[2])(script, units[i].team, units[i].unitId, (void *)(intptr_t)units[i].handle);
        CHECK(done == (i == unitCount - 1), "setup done after unit %d", i);
    }
    boundCount = unitCount;
}

/* Units the mission asked for during the battle, placed and bound. */
static void BindNew(void) {
    for (; boundCount < unitCount; ++boundCount) {
        int done = ((CreatedOp)Slots()[2])(script, units[boundCount].team, units[boundCount].unitId,
                                           (void *)(intptr_t)units[boundCount].handle);
        CHECK(done == 1, "a unit bound after the setup");
    }
}

/* The first unit created for a team, or -1. */
static int FirstOf(int team) {
    int i;
    for (i = 0; i < unitCount; ++i)
        if (units[i].team == team) return i;
    return -1;
}

static void EndText(int i, char *out, int size) { Narrow(((IntArgPtrOp)Slots()[8])(script, i), out, size); }

/* The text of the last next-script request (0x1000000), or "". */
static const char *NextScript(void) {
    int i;
    for (i = sentCount - 1; i >= 0; --i)
        if (sent[i].code == 0x1000000) return sent[i].text;
    return "";
}

/* The debriefing after the battle ended with `result`: the level, the
 * prestige at level 0, the first end text; then Finish and the next
 * script named. */
static void CheckEnd(int result, int level, int prestige0, const char *firstEndText, const char *next) {
    char text[512];
    CHECK(((IntArgOp)Slots()[9])(script, 5) == level, "level %d", ((IntArgOp)Slots()[9])(script, 5));
    CHECK(((IntArgOp)Slots()[9])(script, 0) == prestige0, "prestige at level 0: %d", ((IntArgOp)Slots()[9])(script, 0));
    EndText(0, text, sizeof text);
    CHECK(strncmp(text, firstEndText, strlen(firstEndText)) == 0, "first end text %s", text);
    CHECK(((IntArgOp)Slots()[11])(script, result) == 0, "finish");
    CHECK(strcmp(NextScript(), next) == 0, "next script %s", NextScript());
}

static void Unload(void) {
    free(setup);
#if defined(_WIN32)
    FreeLibrary(lib);
#else
    dlclose(lib);
#endif
}

/* ---- Dorran1: taunts, then the player disengages ---- */
static void PlayDorran1(void) {
    static const int32_t row[11] = {3, 767, 1, 127, 7, 0, 0x7fff, 9999, 9999, 0, 510};
    const char *mapLines[64];
    char line[256], text[256];
    int lines, i, result;

    CheckSettings("Vessik Battlestation Assault", row);
    Initialize("Vessik Battlestation Assault Map", "Vessik Battlestation Assault", 510, NULL);
    CHECK(unitCount == 12, "twelve units, got %d", unitCount);
    CHECK(strcmp(units[0].cls, "F-DNH") == 0 && units[0].marker == 1 && units[0].team == 0, "flagship");
    CHECK(strcmp(units[8].cls, "O-BATSR") == 0 && units[8].marker == 18 && units[8].team == 6, "station");
    CHECK(units[3].unitId == 6 * 107374182 + 1, "first pirate id");

    lines = ReadMap(mapLines, 64);
    CHECK(lines == 46, "map lines %d", lines);
    CHECK(strcmp(mapLines[1], "// Vessik Battlestation Assault Map") == 0, "header");
    CHECK(strcmp(mapLines[45], "///") == 0, "end line");
    snprintf(line, sizeof line, "%s", mapLines[2 + 34]); /* grid row 34 */
    CHECK(strncmp(line + 2 + 27, "GHI", 3) == 0, "player markers in row 34: %s", line);

    BindAll();
    CHECK(CountSent(0x8000) == 1, "take command");
    CHECK(CountSent(0x20000) == 12, "event masks");
    for (i = 0; i < sentCount; ++i) {
        if (sent[i].code == 0x400000 && sent[i].unit == units[0].handle)
            CHECK(strcmp(sent[i].name, "Deduder") == 0, "flagship name %s", sent[i].name);
        if (sent[i].code == 0x4000000 && sent[i].second == 6 && sent[i].first == 4)
            CHECK(strcmp(sent[i].text, "Dorran") == 0, "officer 4 %s", sent[i].text);
        if (sent[i].code == 0x10000 && sent[i].unit == units[8].handle)
            CHECK(sent[i].first == 0 && sent[i].value == 0.0f, "station level");
        if (sent[i].code == 0x10000 && sent[i].unit == units[0].handle)
            CHECK(sent[i].first == 0 && sent[i].value == 10.0f, "flagship level");
        if (sent[i].code == 1024) CHECK(sent[i].first == 20 && sent[i].second == 13, "first timer");
    }
    CHECK(messageCount == 1 && strncmp(messages[0], "Captain's Log Y185.2,", 21) == 0, "start message");
    CHECK(I32(((PtrOp)Slots()[6])(script), 20) > 300, "briefing");

    CHECK(Event(32, 13, 20, 0) == 0, "timer");
    CHECK(strcmp(messages[1], "VESSIK SHIP TRANSMISSION: Har, Mateys!  We be fighting SPACE FLOWERS!") == 0, "taunt 0");
    result = Event(0x100000, 0, 20, 0);
    CHECK(result == 8, "disengage result %d", result);
    CHECK(((IntArgOp)Slots()[9])(script, 5) == 4, "level 4");
    for (i = 0; i < 5; ++i) CHECK(((IntArgOp)Slots()[9])(script, i) == 0, "prestige %d", i);
    CHECK(((IntOp)Slots()[7])(script) == 1, "one end text");
    EndText(0, text, sizeof text);
    CHECK(strncmp(text, "You chickened out!:", 19) == 0, "end text %s", text);
    EndText(10, text, sizeof text);
    CHECK(strcmp(text, "Vessik Battlestation Assault") == 0, "end text 10 is the title");
    CHECK(((IntArgOp)Slots()[11])(script, 0) == 0, "finish");
    CHECK(CountSent(0x1000000) == 0, "no next script");
    CHECK(((RelationOp)Slots()[12])(script, 0, 6) == 6, "relation");
    CHECK(((RelationOp)Slots()[12])(script, 0, 20) == 0, "relation to no team");
}

/* ---- the other missions of the Dorran1 pattern: to their victory ---- */
struct EarlyCase {
    const char *file;
    const char *title;
    const char *mapName;
    int32_t races;
    int unitCount;
    const char *flagshipClass;
    const char *firstTimerText;
};

static const struct EarlyCase kEarly[] = {
    {"Dorran2.scr", "Fly Swatter", "Fly Swatter map", 16, 11, "H-PAH",
     "FELISK SHIP TRANSMISSION: Meeooww!  M'tarvanis approaching!"},
    {"Dorran3.scr", "Giant Killer", "Giant Killer map", 32, 4, "G-CDD",
     "SELVARAN SHIP TRANSMISSION: So, the Saurok wanna play, eh?"},
    {"Lifeline.scr", "Save The Korvane", "Save The Korvane map", 1, 4, "F-CA+",
     "Science Officer:  Sir, we have spotted 3 Vorgath ships hiding in the rings of the nearby planet waiting to "
     "ambush us..."},
};

static void PlayEarly(const struct EarlyCase *c) {
    int32_t row[11] = {3, 767, 0, 127, 7, 0, 0x7fff, 9999, 9999, 0, 510};
    const char *mapLines[64];
    char text[512];
    int i, result = 0;

    row[2] = c->races;
    CheckSettings(c->title, row);
    Initialize(c->mapName, c->title, 510, NULL);
    CHECK(unitCount == c->unitCount, "%d units, got %d", c->unitCount, unitCount);
    CHECK(strcmp(units[0].cls, c->flagshipClass) == 0 && units[0].marker == 1 && units[0].team == 0, "flagship");
    CHECK(ReadMap(mapLines, 64) == 46, "a 40 by 40 map");
    BindAll();
    CHECK(CountSent(0x8000) == 1, "take command");
    CHECK(messageCount == 1 && messageKinds[0] == 1, "one start message");
    CHECK(Event(32, 13, 20, 0) == 0, "timer");
    CHECK(messageCount == 2 && strcmp(messages[1], c->firstTimerText) == 0, "first timer text %s", messages[1]);
    /* Every unit of team 6 destroyed: the last one ends the battle. */
    for (i = 0; i < unitCount; ++i)
        if (units[i].team == 6) result = Event(1, units[i].handle, 6, 0);
    CHECK(result == 2, "victory result %d", result);
    CHECK(((IntArgOp)Slots()[9])(script, 5) == 2, "level %d", ((IntArgOp)Slots()[9])(script, 5));
    CHECK(((IntOp)Slots()[7])(script) == 1, "one end text");
    EndText(0, text, sizeof text);
    CHECK(strncmp(text, "Victory!", 8) == 0, "end text %s", text);
    CHECK(((IntArgOp)Slots()[11])(script, result) == 0, "finish");
    CHECK(CountSent(0x1000000) == 0, "no next script");
}

/* ---- Dorran5: the player's own ship from the setup; the enemy captured ---- */
static void PlayDorran5(void) {
    static const int32_t row[11] = {0, 767, 127, 127, 7, 0, 0x7fff, 0, 9999, 0x7fff, 1};
    const char *mapLines[64];
    char text[512];
    int result;

    CheckSettings("New Beginnings (Dorran1)", row);
    Initialize("Open Space", "New Beginnings (Dorran1)", 1, "F-CA");
    CHECK(unitCount == 2, "the setup ship and one enemy, got %d", unitCount);
    CHECK(strcmp(units[0].cls, "F-CA") == 0 && units[0].marker == 1 && units[0].team == 0, "the setup ship");
    CHECK(units[1].cls[0] == 0 && units[1].marker == 15 && units[1].team == 6, "the enemy: a group the host fills");
    CHECK(ReadMap(mapLines, 64) == 46, "a 40 by 40 map");
    BindAll();
    CHECK(CountSent(0x8000) == 1, "take command");
    result = Event(2, units[1].handle, 6, 0);
    CHECK(result == 1, "capture result %d", result);
    CHECK(messageCount == 2, "the start message and the capture");
    CHECK(((IntArgOp)Slots()[9])(script, 5) == 0, "level %d", ((IntArgOp)Slots()[9])(script, 5));
    CHECK(((IntArgOp)Slots()[9])(script, 0) == 450, "prestige with the capture bonus");
    CHECK(((IntOp)Slots()[7])(script) == 2, "two end texts");
    EndText(0, text, sizeof text);
    CHECK(strncmp(text, "Astounding Victory!", 19) == 0, "end text %s", text);
    EndText(1, text, sizeof text);
    CHECK(strstr(text, "You CAPTURED them!") != NULL, "capture end text %s", text);
    CHECK(((IntArgOp)Slots()[11])(script, result) == 0, "finish");
}

/* ---- the Tarvani missions: every Vorgath unit destroyed, the next script ---- */
struct TarvaniCase {
    const char *file;
    const char *title;
    int32_t row96, row108, row116, row124; /* the settings that differ: 16, 250, 0, 32767 in Tarvan1 */
    int unitCount;                  /* the setup ship and the mission's units */
    int firstTimer;                 /* seconds to the first story step */
    const char *firstTimerText;
    int firstStepTexts;             /* the texts the first story step shows */
    int vorgaths;                   /* team-6 units destroyed to win, waves included */
    int winResult;                  /* the last destruction's result */
    int level, prestige0;
    const char *firstEndText;
    const char *next;
};

#define GHOSTS                                                                                                   \
    "VORGATH: WHAT?  Ghosts from the past?  Where did they come from???  All ships, engage and destroy the " \
    "Tarvani ships! "
static const struct TarvaniCase kTarvani[] = {
    {"Tarvan1.scr", "Tarvani Campaign #1: Scorched Space (Dorran)", 16, 250, 0, 32767, 13, 20,
     "VORGATH SHIP TRANSMISSION: Ah, our prey returns.  Good!", 1, 9, 2, 0, 375, "Astounding Victory!", "Tarvan2.scr"},
    {"Tarvan2.scr", "Tarvani Campaign #2: Isolation (Dorran)", 16, 0, 9999, 99, 13, 55,
     "Listening Posts operational in 11 minutes!", 1, 12, 2, 0, 300, "Victory!", "Tarvan3.scr"},
    {"Tarvan3.scr", "Tarvani Campaign #3: First Strike (Dorran)", 16, 0, 9999, 99, 11, 20, GHOSTS, 1, 9, 2, 0, 375,
     "Astounding Victory!", "Tarvan4.scr"},
    {"Tarvan4.scr", "Tarvani Campaign #4: Return Home (Dorran)", 16, 0, 9999, 99, 16, 20, GHOSTS, 1, 15, 2, 1, 525,
     "Victory!", "Tarvan5.scr"},
    /* Felisk losses do not count: the eight Vorgaths (the wave's three too) give level 1. */
    {"Tarvan5.scr", "Tarvani Campaign #5: A Line in the SpaceDust (Dorran)", 16, 0, 9999, 99, 16, 20,
     "VORGATH B-10:  Now the puny Tarvanis will once again feel the wrath of the mighty Vorgath and Felisk "
     "coalition! ",
     1, 8, 2, 1, 350, "Victory!", "Tarvan6.scr"},
    /* The fifth Felisk down with the Velt ship alive ends the battle at once (8), and branches. */
    {"Tarvan6.scr", "Tarvani Campaign #6: Caught in the Middle (Dorran)", 16, 0, 9999, 99, 4, 20,
     "We are picking up a transmission, captain: two Felisk warships closing on a lone Velt ship. They have seen "
     "us... they are breaking off and turning our way!",
     1, 5, 8, 0, 275, "Astounding Victory!", "Tarvan61.scr"},
    {"Tarvan61.scr", "Tarvani Campaign BONUS Mission: Run to the Velt (Dorran)", 16, 0, 9999, 99, 12, 20,
     "We are picking up a transmission from the Felisk ships, captain.  They appear to be waiting to ambush us....", 1,
     12, 2, 0, 450, "Astounding Victory!", "Tarvan7.scr"},
    {"Tarvan7.scr", "Tarvani Campaign #7: Winds of War (Dorran)", 16, 0, 9999, 99, 16, 20,
     "Captain!  Sensors are picking up Dudadiveva ships attacking the Felisk Forces!  These guys are a LONG way from "
     "home!",
     1, 15, 2, 1, 525, "Victory!", "Tarvan8.scr"},
    /* A promotional notice follows the first taunt. */
    {"Tarvan7Ally.scr", "Fed Version of Tarvani Campaign #7: Winds of War (Dorran)", 1, 150, 0, 5, 16, 20,
     "Captain!  Sensors show Tarvani ships attacking the Felisk forces!  For a race we thought was obliterated, they "
     "are fighting hard!",
     2, 15, 2, 1, 525, "Victory!", "Kindred.scr"},
};
#undef GHOSTS

static void PlayTarvani(const struct TarvaniCase *c) {
    int32_t row[11] = {0, 767, 16, 127, 7, 0, 0x7fff, 0, 9999, 0, 1};
    const char *mapLines[64];
    int i, result = 0, destroyed = 0;

    row[2] = c->row96;
    row[5] = c->row108;
    row[7] = c->row116;
    row[9] = c->row124;
    CheckSettings(c->title, row);
    Initialize("Tarvani Campaign Map", c->title, 1, "H-CA");
    CHECK(unitCount == c->unitCount, "%d units, got %d", c->unitCount, unitCount);
    CHECK(strcmp(units[0].cls, "H-CA") == 0 && units[0].marker == 1 && units[0].team == 0, "the setup ship");
    CHECK(ReadMap(mapLines, 64) == 46 && strcmp(mapLines[0], "Tarvani Campaign Map") == 0, "the campaign's map");
    BindAll();
    CHECK(CountSent(0x8000) == 1, "take command");
    for (i = 0; i < sentCount; ++i)
        if (sent[i].code == 1024) CHECK(sent[i].first == c->firstTimer && sent[i].second == 13, "first timer");
    CHECK(Event(32, 13, 20, 0) == 0, "timer");
    CHECK(messageCount == 1 + c->firstStepTexts && strcmp(messages[1], c->firstTimerText) == 0, "first story text %s",
          messages[1]);
    /* Every Vorgath unit destroyed, the reinforcements too once they come. */
    for (i = 0; i < unitCount && result == 0; ++i) {
        if (units[i].team != 6) continue;
        result = Event(1, units[i].handle, 6, 0);
        ++destroyed;
        BindNew();
    }
    CHECK(result == c->winResult && destroyed == c->vorgaths, "won with %d kills (result %d)", destroyed, result);
    CheckEnd(result, c->level, c->prestige0, c->firstEndText, c->next);
}

/* ---- the cartel missions: set up, then won, naming the next mission ---- */
struct CartelCase {
    const char *file;
    const char *title;
    int unitCount;
    const char *flagshipClass;
    const char *flagshipName;
    int relation6;             /* the player's team's relation to team 6 */
    int mapRows;               /* grid rows; the map has 6 lines more */
    int playerColumn, playerRow;
    const char *afterFirstTimer; /* the first story text, kind 4; NULL: not checked */
    int (*win)(void);          /* the events that win; the last result */
    int level, prestige0, endTexts;
    const char *firstEndText;
    const char *next;
};

/* The side mission differs from the numbered ones: it accepts the host's
 * setup ship (NULL for the others, which create their flagship), its
 * settings hold 0 at offset 116, timer 13 starts after 15 s, and its
 * flagship keeps the host's name. */
static const struct {
    const char *file;
    const char *setupShip;
} kSideMissions[] = {{"CorvaleCoda.scr", "F-CA"}};

static const char *SetupShipOf(const char *file) {
    size_t i;
    for (i = 0; i < sizeof kSideMissions / sizeof kSideMissions[0]; ++i)
        if (strcmp(file, kSideMissions[i].file) == 0) return kSideMissions[i].setupShip;
    return NULL;
}

static int WinCorvale2(void) {
    CHECK(Event(2, units[FirstOf(8)].handle, 8, 0) == 0, "Q-ship captured");
    return Event(0x100000, 6, 20, 0);
}

static int WinCorvale3(void) {
    CHECK(Event(1, units[FirstOf(8)].handle, 8, 0) == 0, "starbase destroyed");
    return Event(0x100000, 6, 20, 0);
}

static int WinCorvale4(void) {
    CHECK(Event(256, units[0].handle, 0, 1) == 0, "deep scan"); /* both bodies at 10, within 30 */
    return Event(1, units[FirstOf(6)].handle, 6, 0);
}

static int WinCorvale5(void) {
    CHECK(Event(2, units[FirstOf(8)].handle, 8, 0) == 0, "the base captured");
    BindNew(); /* Zeziduver and his escorts */
    return Event(0x100000, 6, 20, 0);
}

static int WinCorvale6(void) { return Event(0x100000, 6, 20, 0); } /* the station held, nothing lost */

static int WinCorvale7(void) {
    /* The declogger on the asteroid (every range is 10: within 25), then the
       Deduder's arrival at the wormhole, with the move value it was sent. */
    CHECK(Event(64, units[FirstOf(11)].handle, 11, 42) == 0, "declogger");
    CHECK(CountSent(2048) == 1, "the Deduder ordered into the wormhole");
    CHECK(Event(8, units[0].handle, 0, 0) == 0, "arrived");
    BindNew(); /* the Globarin planet and its fighters */
    return Event(0x100000, 6, 20, 0);
}

/* Both officers beamed up from 5 (the limit, included), one kill, which
 * buys the next group; then the enemy leaves: rated, level 1. */
static int WinCorvaleCoda(void) {
    queryRange = 5.0f;
    CHECK(Event(64, units[FirstOf(7)].handle, 7, 11) == 0, "Zenthari beamed up");
    CHECK(Event(64, units[FirstOf(8)].handle, 8, 13) == 0, "Dorran beamed up");
    CHECK(Event(1, units[FirstOf(6)].handle, 6, 0) == 0, "an enemy destroyed");
    CHECK(unitCount == 5, "the kill bought the next group: %d units", unitCount);
    BindNew();
    return Event(0x100000, 6, 20, 0);
}

static const struct CartelCase kCartel[] = {
    {"Corvale2.scr", "Vessik Campaign Mission #2: Gat Attack (Dorran)", 7, "O-PR2", " Deduder ", 6, 30, 14, 21, NULL,
     WinCorvale2, 1,
     175, 2, "Captain, we captured a working Gatling Phaser!!! ", "Corvale3.scr"},
    {"Corvale3.scr", "Vessik Campaign Mission #3: Power of the Ancients (Dorran)", 8, "O-DBR3", " Deduder ", 6, 30,
     26, 25,
     "Commodor Level - Average   To EXIT campaign, target PLANET, and use comm - GOOD LUCK!", WinCorvale3, 1, 175, 3,
     "You may have missed something valuable on the planet... Do better next time! \n", "Corvale4.scr"},
    {"Corvale4.scr", "Vessik Campaign Mission #4: Encounter at Tavros I (Dorran)", 3, "O-DBR3", " Deduder ", 6, 19, 5,
     14, "Commodor Level - Average   To EXIT campaign, target PLANET, and use comm - GOOD LUCK!", WinCorvale4, 0, 150, 1,
     "Astounding Victory!", "Corvale5.scr"},
    {"Corvale5.scr", "Vessik Campaign Mission #5: A Place to call Home (Dorran)", 11, "O-BRH3", " Black Rose", 6, 19,
     5, 17, "Commodor Level - Average   To EXIT campaign, target PLANET, and use comm - GOOD LUCK!", WinCorvale5, 1, 150,
     1, "Victory!", "Corvale6.scr"},
    {"Corvale6.scr", "Vessik Campaign Mission #6: All Alone in the Wilderness (Dorran)", 13, "O-SB+", " Your Station", 6,
     19, 13, 10, "Commodor Level - Average   To EXIT campaign, target PLANET, and use comm - GOOD LUCK!", WinCorvale6, 0,
     150, 1, "Astounding Victory!", "Corvale7.scr"},
    /* The councils neutral to the player; the puzzle's second stage. */
    {"Corvale7.scr", "Vessik Campaign Mission #7: Search for the Globarin (Dorran)", 5, "O-CA3", " Deduder ", 5, 40, 3,
     35, "Commodor Level - Average   To EXIT campaign, Use Self Destruct - GOOD LUCK!", WinCorvale7, 1, 150, 1,
     "Victory!", "Corvale8.scr"},
    {"CorvaleCoda.scr", "When to Say When (Dorran - Last Update: March, 2000)", 4, "F-CA", NULL, 6, 40, 19, 25,
     NULL, WinCorvaleCoda, 1, 175, 3, "You managed to rescue Legendary Engineer Zenthari", "CorvaleSkip.scr"},
};

static void PlayCartel(const struct CartelCase *c) {
    int32_t row[11] = {0, 767, 127, 127, 7, 0, 0x7fff, 9999, 9999, 0x7fff, 1};
    const char *mapLines[64];
    int lines, i, result, named = 0;
    const char *setupShip = SetupShipOf(c->file);
    const int sideMission = setupShip != NULL;

    if (sideMission) row[7] = 0;
    CheckSettings(c->title, row);
    Initialize("Open Space", c->title, 1, setupShip);
    CHECK(unitCount == c->unitCount, "%d units, got %d", c->unitCount, unitCount);
    CHECK(strcmp(units[0].cls, c->flagshipClass) == 0 && units[0].marker == 1 && units[0].team == 0, "flagship");

    lines = ReadMap(mapLines, 64);
    CHECK(lines == c->mapRows + 6, "map lines %d", lines);
    CHECK(lines > 2 && strcmp(mapLines[0], "Campaign Mission Maps") == 0 && strcmp(mapLines[1], "// Open Space") == 0,
          "map title and header");
    CHECK(lines == c->mapRows + 6 && strcmp(mapLines[lines - 1], "///") == 0, "end line");
    if (lines == c->mapRows + 6)
        CHECK(mapLines[2 + c->playerRow][1 + c->playerColumn] == 'G', "the player's marker G at %d,%d",
              c->playerColumn, c->playerRow);

    BindAll();
    CheckStart(sideMission ? 15 : 5);
    for (i = 0; i < sentCount; ++i) {
        if (sent[i].code == 0x400000 && sent[i].unit == units[0].handle)
            named += c->flagshipName != NULL && strcmp(sent[i].name, c->flagshipName) == 0;
    }
    CHECK(named == (c->flagshipName != NULL), "the flagship named \"%s\" (the side mission's keeps the host's name)",
          c->flagshipName ? c->flagshipName : "");
    CHECK(messageCount == 1 && messageKinds[0] == 1, "one start message");
    CHECK(((RelationOp)Slots()[12])(script, 0, 6) == c->relation6, "relation to team 6");

    CHECK(Event(32, 13, 20, 0) == 0, "timer");
    if (c->afterFirstTimer)
        CHECK(messageCount > 1 && messageKinds[1] == 4 && strcmp(messages[1], c->afterFirstTimer) == 0,
              "difficulty text after the first timer");

    result = c->win();
    CHECK(result != 0, "the battle ended");
    CHECK(((IntOp)Slots()[7])(script) == c->endTexts, "%d end texts", ((IntOp)Slots()[7])(script));
    CheckEnd(result, c->level, c->prestige0, c->firstEndText, c->next);
}

/* ---- the story missions: set up, then won, naming the next mission ---- */
struct StoryCase {
    const char *file;
    const char *title;
    const char *mapName;
    int32_t row[11];
    int unitCount;          /* the setup ship and the mission's units */
    int firstTimer;         /* seconds to the first story step */
    int messagesAtSetup;    /* the start message at setup, or none */
    int (*win)(void);       /* the events that win; the last result */
    int level, prestige0;
    const char *firstEndText;
    const char *next;
};

/* Kindred: every Selvaran ship destroyed, the cruiser alive. */
static int WinKindred(void) {
    int i, result = 0;
    for (i = 0; i < unitCount && result == 0; ++i)
        if (units[i].team == 6) result = Event(1, units[i].handle, 6, 0);
    return result;
}

/* KindredRev: the cruiser captured (a kill), two escorts destroyed: the
 * hunt ends at once with 8, the third escort still standing. */
static int WinKindredRev(void) {
    CHECK(Event(2, units[FirstOf(7)].handle, 7, 0) == 0, "the cruiser captured");
    CHECK(Event(1, units[FirstOf(6)].handle, 6, 0) == 0, "an escort destroyed");
    return Event(1, units[FirstOf(6) + 1].handle, 6, 0);
}

static const struct StoryCase kStory[] = {
    {"Kindred.scr", "One Kindred (Dorran)", "Kindred map", {0, 767, 1, 4, 7, 0, 0x7fff, 0, 9999, 4, 510}, 5, 20, 1,
     WinKindred, 0, 240, "Astounding Victory!", "Nightveil.scr"},
    {"KindredRev.scr", "One Kindred Reversed (Dorran)", "Kindred Reversed map",
     {0, 767, 4, 127, 7, 0, 0x7fff, 0, 9999, 4, 1}, 5, 5, 0, WinKindredRev, 0, 340, "Astounding Victory!",
     "Dreadline.scr"},
};

static void PlayStory(const struct StoryCase *c) {
    const char *mapLines[64];
    int result;

    CheckSettings(c->title, c->row);
    Initialize(c->mapName, c->title, c->row[10], "F-CA");
    CHECK(unitCount == c->unitCount, "%d units, got %d", c->unitCount, unitCount);
    CHECK(strcmp(units[0].cls, "F-CA") == 0 && units[0].marker == 1 && units[0].team == 0, "the setup ship");
    CHECK(ReadMap(mapLines, 64) == 36 && strcmp(mapLines[0], c->mapName) == 0, "the mission's map");
    BindAll();
    CheckStart(c->firstTimer);
    CHECK(messageCount == c->messagesAtSetup, "%d messages at setup", messageCount);
    CHECK(Event(32, 13, 20, 0) == 0, "timer");
    CHECK(messageKinds[messageCount - 1 - (1 - c->messagesAtSetup)] == 4, "the first taunt, a notice");

    result = c->win();
    CHECK(result != 0, "the battle ended");
    CheckEnd(result, c->level, c->prestige0, c->firstEndText, c->next);
}

/* ---- the duel missions: every opponent destroyed, no next script ---- */
struct DuelCase {
    const char *file;
    const char *title;
    const char *playerClass;    /* "" for a unit the host picks */
    const char *opponentClass;
    int messagesAtSetup;        /* the first duel's title, or none */
    int duels;                  /* opponents destroyed to win */
    int level;
    const char *firstEndText;
};

static const struct DuelCase kDuels[] = {
    {"Gauntlet.scr", "Tournament Cruiser Captain Campaign (Dorran)", "F-TCC", "F-TCC", 1, 8, 0, "Astounding Victory! "},
    {"Crucible.scr", "LightCruiser Captain Campaign (Dorran)", "F-NCL+", "F-DWD", 1, 10, 0, " Your score is 100 "},
    /* Every draw answered with its lowest value: a monster opponent. */
    {"Standoff2.scr", "The Duel II (Dorran)", "", "M-AMM", 0, 1, 1, "\nYour score for this mission is:\n"},
};

static void PlayDuel(const struct DuelCase *c) {
    static const int32_t row[11] = {3, 767, 63, 127, 7, 0, 0x7fff, 9999, 9999, 0, 510};
    const char *mapLines[80];
    int i, result = 0;

    CheckSettings(c->title, row);
    Initialize("Normal Map", c->title, row[10], "F-CA"); /* the setup's ship is refused */
    CHECK(unitCount == 2, "the cruiser and the first opponent, got %d units", unitCount);
    CHECK(strcmp(units[0].cls, c->playerClass) == 0 && units[0].marker == 1 && units[0].team == 0, "the cruiser %s",
          units[0].cls);
    CHECK(strcmp(units[1].cls, c->opponentClass) == 0 && units[1].marker == 20 && units[1].team == 6,
          "the opponent %s", units[1].cls);
    CHECK(ReadMap(mapLines, 80) == 74 && strcmp(mapLines[0], "Historical The Duel Map") == 0, "the three maps");
    BindAll();
    CHECK(CountSent(0x8000) == 1, "take command");
    CHECK(messageCount == c->messagesAtSetup, "%d messages at setup", messageCount);
    CHECK(Event(32, 13, 20, 0) == 0, "timer");
    /* Each opponent destroyed brings the next, bound as the host places it. */
    for (i = 0; i < c->duels; ++i) {
        result = Event(1, units[unitCount - 1].handle, 6, 0);
        CHECK((result == 0) == (i < c->duels - 1), "duel %d: result %d", i + 1, result);
        BindNew();
    }
    CHECK(unitCount == 1 + c->duels, "%d opponents in all", unitCount - 1);
    CheckEnd(result, c->level, 0, c->firstEndText, "");
}

/* Dreadline: the host's setup ship, the seven outposts and the first
 * gloomjet; the story's first six steps bring the scout and the story's
 * wave, the fourth and eighth kills two more waves (difficulty 1). Every
 * gloomjet destroyed with no outpost lost: 17 kills and the handicap of 4
 * make 21, level 0, and "Farpath.scr" whatever happened. */
static void PlayDreadline(void) {
    static const int32_t row[11] = {0, 767, 1, 127, 7, 0, 0x7fff, 0, 9999, 4, 1};
    const char *mapLines[64];
    int lines, i, step, result = 0, destroyed = 0, waveTexts = 0;

    CheckSettings("Nightveil (Dorran)", row);
    Initialize("Shadow Accord map", "Nightveil (Dorran)", 1, "F-CA");
    CHECK(unitCount == 9, "9 units, got %d", unitCount);
    CHECK(strcmp(units[0].cls, "F-CA") == 0 && units[0].marker == 1 && units[0].team == 0, "the setup ship");
    for (i = 1; i < 8 && i < unitCount; ++i)
        CHECK(strcmp(units[i].cls, "N-ABPh") == 0 && units[i].team == 7 && units[i].marker == 21 - i, "outpost %d", i);
    CHECK(unitCount > 8 && strcmp(units[8].cls, "R-WB+") == 0 && units[8].team == 6 && units[8].marker == 4,
          "the first gloomjet");

    lines = ReadMap(mapLines, 64);
    CHECK(lines == 36, "map lines %d", lines);
    if (lines == 36) {
        CHECK(strcmp(mapLines[0], "Shadow Accord map") == 0 && strcmp(mapLines[1], "// Shadow Accord map") == 0,
              "map title and header");
        CHECK(strcmp(mapLines[2], " +____1____2____3____4____5____6_+") == 0, "ruler %s", mapLines[2]);
        CHECK(mapLines[2 + 27][1 + 23] == 'G' && mapLines[2 + 29][1 + 5] == 'Z', "markers G and Z");
        CHECK(strcmp(mapLines[34], "      1    2    3    4    5    6  ") == 0, "column ruler with two blanks");
        CHECK(strcmp(mapLines[35], "///") == 0, "end line");
    }

    BindAll();
    CheckStart(20);
    CHECK(messageCount == 1 && messageKinds[0] == 1, "one start message");
    CHECK(((RelationOp)Slots()[12])(script, 0, 7) == 2, "allied to the outposts");

    for (step = 0; step < 6; ++step) {
        CHECK(Event(32, 13, 20, 0) == 0, "timer step %d", step);
        BindNew();
    }
    CHECK(unitCount == 17, "the scout and the story's wave: %d units", unitCount);
    /* Every gloomjet destroyed, the waves' too once they come. */
    for (i = 0; i < unitCount && result == 0; ++i) {
        if (units[i].team != 6) continue;
        result = Event(1, units[i].handle, 6, 0);
        ++destroyed;
        BindNew();
    }
    CHECK(result == 2 && destroyed == 17 && unitCount == 25, "won with %d kills of %d units (result %d)", destroyed,
          unitCount, result);
    for (i = 0; i < messageCount; ++i) waveTexts += strncmp(messages[i], "SCIENCE OFFICER:", 16) == 0;
    CHECK(waveTexts == 4, "the wave text twice at the story's wave, once at each kill's: %d", waveTexts);
    CHECK(((IntOp)Slots()[7])(script) == 1, "%d end texts", ((IntOp)Slots()[7])(script));
    CheckEnd(result, 0, 240, "Astounding Victory!", "Farpath.scr");
}

/* ---- the device and hunter missions: set up, then won ---- */
struct DeviceCase {
    const char *file;
    const char *title;
    const char *mapName;
    int32_t row[11];
    int unitCount;              /* the mission's own units: it refuses the host's setup ship */
    const char *flagshipClass;
    int (*win)(void);           /* the events that win; the last result */
    int level, prestige0;
    const char *firstEndText;
};

/* Destroys every unit of a team in creation order until a result comes. */
static int DestroyTeam(int team) {
    int i, result = 0;
    for (i = 0; i < unitCount && result == 0; ++i)
        if (units[i].team == team) result = Event(1, units[i].handle, team, 0);
    return result;
}

/* Dorran7: both whales beamed up at 5; two waves of seven (steps 2 and 5)
 * bound; the device fired with every range 0.5: the fifteen enemies are
 * destroyed, the player's team spared (not above 1); their destruction
 * reported ends the battle. */
static int WinDorran7(void) {
    int i, blasted = 0;
    queryRange = 5.0f;
    CHECK(Event(64, units[FirstOf(7)].handle, 7, 9) == 0, "the female beamed up");
    CHECK(Event(64, units[FirstOf(8)].handle, 8, 11) == 0, "the male beamed up");
    for (i = 0; i < 6; ++i) CHECK(Event(32, 13, 20, 0) == 0, "wave script step %d", i);
    CHECK(unitCount == 25, "two waves of seven: %d units", unitCount);
    BindNew();
    queryRange = 0.5f;
    CHECK(Event(64, units[0].handle, 0, 15) == 0, "the device");
    for (i = 0; i < sentCount; ++i) blasted += sent[i].code == 2 && sent[i].first == 70;
    CHECK(blasted == 15, "the device destroyed %d units", blasted);
    return DestroyTeam(6);
}

/* Umbral: both whales beamed up at 5; four invaders destroyed, each
 * replaced at once; then team 6 leaves. */
static int WinUmbral(void) {
    int i;
    queryRange = 5.0f;
    CHECK(Event(64, units[FirstOf(8)].handle, 8, 14) == 0, "the male beamed up");
    CHECK(Event(64, units[FirstOf(9)].handle, 9, 16) == 0, "the female beamed up");
    for (i = 0; i < 4; ++i) {
        CHECK(Event(1, units[unitCount - 1].handle, 6, 0) == 0, "an invader destroyed");
        CHECK(unitCount == 12 + i && units[unitCount - 1].team == 6 && units[unitCount - 1].marker == 15,
              "its replacement on marker 15");
        BindNew();
    }
    return Event(0x100000, 6, 20, 0);
}

/* Holdout: the convoy and the battle station destroyed; the third kill
 * calls the frigates (difficulty 1: F-FFD+ on markers 13 to 15), who are
 * destroyed too: eleven kills. */
static int WinHoldout(void) {
    int i, result = 0;
    for (i = 1; i <= 3; ++i) CHECK(Event(1, units[i].handle, 6, 0) == 0, "kill %d", i);
    CHECK(unitCount == 12, "the frigates called: %d units", unitCount);
    for (i = 9; i < unitCount; ++i)
        CHECK(strcmp(units[i].cls, "F-FFD+") == 0 && units[i].marker == 4 + i, "frigate %d", i);
    BindNew();
    for (i = 4; i < unitCount && result == 0; ++i) result = Event(1, units[i].handle, 6, 0);
    CHECK(i == unitCount, "the battle ends with the last of the eleven");
    return result;
}

static const struct DeviceCase kDevice[] = {
    {"Dorran7.scr", "The Mordane Zariru (Dorran3)", "Open Space", {0, 767, 127, 127, 7, 0, 0x7fff, 0, 9999, 0x7fff, 1},
     11, "O-CA3", WinDorran7, 0, 525, "You managed to rescue a Male Whale... \n "},
    {"Umbral.scr", "The Mordane Zariru (UPDATED) (Dorran)", "Open Space",
     {0, 767, 127, 127, 7, 0, 0x7fff, 0, 9999, 0x7fff, 1}, 11, "PL1", WinUmbral, 0, 250,
     "You managed to rescue a male whale! \n"},
    {"Holdout.scr", "Holdout The Hunter (Dorran)", "Holdout The Hunter Map",
     {3, 767, 2, 127, 7, 0, 0x7fff, 0, 9999, 0x7fff, 1}, 9, "K-D7K", WinHoldout, 0, 515,
     "Congratulations!  You killed everything!"},
};

static void PlayDevice(const struct DeviceCase *c) {
    const char *mapLines[64];

    CheckSettings(c->title, c->row);
    Initialize(c->mapName, c->title, c->row[10], "F-CA");
    CHECK(unitCount == c->unitCount, "%d units, got %d", c->unitCount, unitCount);
    CHECK(strcmp(units[0].cls, c->flagshipClass) == 0, "first unit %s, the setup ship refused", units[0].cls);
    CHECK(ReadMap(mapLines, 64) == 46 && strcmp(mapLines[45], "///") == 0, "the 40 by 40 map");
    BindAll();
    CheckStart(20);
    CHECK(messageCount == 1 && messageKinds[0] == 1, "one start message");
    CHECK(((RelationOp)Slots()[12])(script, 0, 6) == 6, "at war with team 6");

    CheckEnd(c->win(), c->level, c->prestige0, c->firstEndText, "");
}

/* Plays the case of `table` whose file is the one loaded, if any. */
#define PLAY_FROM(table, play)                                      \
    for (i = 0; i < sizeof table / sizeof table[0]; ++i) {          \
        if (strcmp(base, table[i].file) == 0) {                     \
            play(&table[i]);                                        \
            played = 1;                                             \
        }                                                           \
    }

int main(int argc, char **argv) {
    const char *base;
    size_t i;
    int played = 0;

    if (argc != 2) {
        fprintf(stderr, "usage: %s PATH/NAME.scr\n", argv[0]);
        return 2;
    }
    base = argv[1];
    for (i = 0; argv[1][i] != 0; ++i)
        if (argv[1][i] == '/' || argv[1][i] == '\\') base = argv[1] + i + 1;
    if (!Load(argv[1])) return failures ? 1 : 2;
    if (strcmp(base, "Dorran1.scr") == 0) {
        PlayDorran1();
        played = 1;
    }
    if (strcmp(base, "Dorran5.scr") == 0) {
        PlayDorran5();
        played = 1;
    }
    if (strcmp(base, "Dreadline.scr") == 0) {
        PlayDreadline();
        played = 1;
    }
    PLAY_FROM(kTarvani, PlayTarvani);
    PLAY_FROM(kEarly, PlayEarly);
    PLAY_FROM(kCartel, PlayCartel);
    PLAY_FROM(kStory, PlayStory);
    PLAY_FROM(kDuels, PlayDuel);
    PLAY_FROM(kDevice, PlayDevice);
    Unload();
    if (!played) {
        fprintf(stderr, "no play for %s\n", base);
        return 2;
    }
    printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
    return failures ? 1 : 0;
}
