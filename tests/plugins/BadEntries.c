/* Plug-ins that are no good, written against nothing but the loader:
 * built as NoEntry.scr (no ScriptEntry), NullEntry.scr (ScriptEntry answers
 * null) and CtorCrash.scr (a constructor that crashes while the file loads),
 * chosen by the macro the build defines. */
#include <signal.h>
#include <stddef.h>

#if defined(NULL_ENTRY)
__attribute__((visibility("default"))) void *ScriptEntry(void) { return NULL; }
#elif defined(CTOR_CRASH)
__attribute__((constructor)) static void CrashWhileLoading(void) { raise(SIGSEGV); }
__attribute__((visibility("default"))) void *ScriptEntry(void) { return NULL; }
#else
__attribute__((visibility("default"))) int NotTheEntry(void) { return 57; }
#endif
