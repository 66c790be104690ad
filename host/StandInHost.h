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
// Its parts: Contract.h (the table of request and event codes, names, the
// text of a plug-in string), Plugin.h (loading), Records.h and
// RandomSource.h (what a battle records), Battle.h (the fixture itself).
#pragma once

#include "Battle.h"
#include "Contract.h"
#include "Plugin.h"
#include "RandomSource.h"
#include "Records.h"
