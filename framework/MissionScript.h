// MissionScript: the one static script object ScriptEntry hands the host,
// the adapter of the host's seventeen operations. Setup (Setup.h) and
// event dispatch (Dispatch.h) do the work of Initialize, OnUnitCreated and
// OnEvent; the other operations read the mission's texts, map, outcome and
// relations. No exception leaves an operation: one that meets an
// exception answers its neutral value.
#pragma once

#include "HostLink.h"
#include "MissionHooks.h"

class MissionScript final : public ScriptInterface {
public:
    int GetVersion() override;
    void Initialize(MissionSetup* setup) override;
    bool OnUnitCreated(int team, int unitId, HostHandle handle) override;
    int OnEvent(HostEvent* event) override;
    void RewindMap() override;
    const char* NextMapLine() override;
    tString* GetBriefing() override;
    int GetEndMessageCount() override;
    tString* GetEndMessage(int i) override;
    int GetScore(int i) override;
    bool GetSettings(MissionSettings* settings) override;
    int Finish(int code) override;
    int GetRelation(int teamA, int teamB) override;
    void SetRequestFn(RequestFn fn) override;
    void SetCreateUnitFn(CreateUnitFn fn) override;
    void SetMessageFn(MessageFn fn) override;
    void SetRandomFn(RandomFn fn) override;

    bool setupDone = false;
    int briefingIndex = 0;

    // The mission (TheMission()), connected to the host's callbacks.
    MissionHooks& Mission();

private:
    HostLink host_;
};

// The one symbol a plug-in exports: in a Windows DLL by dllexport (the
// link exports nothing else), in an ELF file by visibility (the version
// script hides everything else).
#if defined(_WIN32)
#define SCRIPT_ENTRY_EXPORT __declspec(dllexport)
#else
#define SCRIPT_ENTRY_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SCRIPT_ENTRY_EXPORT ScriptObject* ScriptEntry();
