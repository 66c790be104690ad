// A plug-in built wrong on purpose: it exports a second symbol beside
// ScriptEntry. The DLL check must refuse it.
extern "C" __declspec(dllexport) void* ScriptEntry() { return nullptr; }
extern "C" __declspec(dllexport) int Extra() { return 1; }
