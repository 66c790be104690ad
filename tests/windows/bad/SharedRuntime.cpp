// A plug-in built wrong on purpose: linked against the C++ runtime's DLL
// instead of carrying it, so it would need libstdc++-6.dll beside it in
// the game's folder. The DLL check must refuse it.
#include <string>

extern "C" __declspec(dllexport) void* ScriptEntry() {
    static std::string title("Wrong on purpose");
    return &title;
}
