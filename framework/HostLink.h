// The plug-in's side of the contract: the contract's records instantiated
// with tString, and the host's four callbacks every framework piece sends
// its requests through.
#pragma once

#include "HostAbi.h"
#include "tString.h"

using HostRequest = BasicHostRequest<tString>;
using MissionSettings = BasicMissionSettings<tString>;
using ScriptInterface = BasicScriptInterface<tString>;

// The four callbacks the host installs (script operations 13 to 16). One
// per plug-in, owned by the script object. A callback the host never
// installed is never called: the request is dropped (its results read as
// sent, 0 for queries), nothing is created, the message is not shown, and
// a random draw answers its low bound.
struct HostLink {
    RequestFn requestFn = nullptr;
    CreateUnitFn createUnitFn = nullptr;
    MessageFn messageFn = nullptr;
    RandomFn randomFn = nullptr;

    // False when the host has no request callback: nothing was sent and a
    // query answers 0.
    bool Request(HostRequest& request) const {
        if (requestFn == nullptr) return false;
        requestFn(reinterpret_cast<RequestRecord*>(&request));
        return true;
    }
    // False when the host has no create-unit callback: nothing is created.
    bool CreateUnit(UnitSpec& creation) const {
        if (createUnitFn == nullptr) return false;
        createUnitFn(&creation);
        return true;
    }
    void Message(tString& text, int kind, HostHandle unit) const {
        if (messageFn != nullptr) messageFn(reinterpret_cast<TextRecord*>(&text), kind, unit);
    }
    int Random(int low, int high) const { return randomFn != nullptr ? randomFn(low, high) : low; }
};
