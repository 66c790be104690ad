// The stand-in host: plays the host game's side of the plug-in contract
// through the binary interface alone, records everything the plug-in asks
// for, and answers with values a test chooses.
//
//   host::Battle b(path);          // loads a fresh copy of the plug-in
//   b.SetDifficulty(2);            // configure answers before running
//   b.Setup();                     // Initialize, then place and report units
//   b.Destroy(b.Unit(6, 0).handle);
//   b.Requests(REQ_SET_NAME); b.Messages(); b.Transcript();
//
// Its parts, in host/contract/: Contract.h (the table of request and event
// codes, the decoded Request with its answer, names, the text of a plug-in
// string), Plugin.h (loading), Records.h and RandomSource.h (what a battle
// records), Battle.h (the fixture itself). Beside them in the same folder
// and library, included where needed: ScriptSlots.h (the plug-in's
// operations by slot), MapGrid.h (the map text) and Isolation.h
// (plug-in code run in a forked child). The simulated battle
// (host/sim/, Simulation.h) is built on this and never the reverse.
#pragma once

#include "Battle.h"
#include "Contract.h"
#include "Plugin.h"
#include "RandomSource.h"
#include "Records.h"
