// A plug-in of an older interface: its script object, written by hand
// against the contract, answers version 56 and does nothing else.
#include "HostAbi.h"

namespace {

using Str = TStringLayout;

// Apart from GetVersion, its methods answer zero, false, null or an empty string.
class OldScript final : public BasicScriptInterface<Str> {
public:
    // The version this object reports; the rest of its answers carry nothing.
    int GetVersion() override { return 56; }
    void Initialize(MissionSetup*) override {}
    bool OnUnitCreated(int, int, HostHandle) override { return true; }
    int OnEvent(HostEvent*) override { return 0; }
    void RewindMap() override {}
    const char* NextMapLine() override { return nullptr; }
    // Both text getters return the same member, which lives as long as script does.
    Str* GetBriefing() override { return &empty_; }
    int GetEndMessageCount() override { return 0; }
    Str* GetEndMessage(int) override { return &empty_; }
    int GetScore(int) override { return 0; }
    bool GetSettings(Settings*) override { return false; }
    int Finish(int) override { return 0; }
    int GetRelation(int, int) override { return 0; }
    void SetRequestFn(RequestFn) override {}
    void SetCreateUnitFn(CreateUnitFn) override {}
    void SetMessageFn(MessageFn) override {}
    void SetRandomFn(RandomFn) override {}

private:
    Str empty_{};
};

// At namespace scope it lives while the library stays loaded, so the pointer ScriptEntry returns
// stays valid until unload.
OldScript script;

}  // namespace

// extern "C" and default visibility export the entry point unmangled, so it can be looked up by
// name.
extern "C" __attribute__((visibility("default"))) ScriptObject* ScriptEntry() {
    // Casting to the interface base first hands out the address of that subobject as an opaque
    // ScriptObject*.
    return reinterpret_cast<ScriptObject*>(static_cast<BasicScriptInterface<Str>*>(&script));
}
