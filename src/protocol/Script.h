// The script sequencer: the program's main loop with the controller. Its cells, tables
// and routines are the controller link's (protocol/Controller_Link.h); here are the sizes
// and the handler types.
//
// A script is a list of up to 100 integer cells: actions (build and arm one request, or
// decode the reply that just came, or a bookkeeping step), conditions with a skip
// distance, and control operations (jump, loop, wait, chain to another script). Script_Run
// runs cells until one of them arms a frame and returns; it is called again for every
// valid reply and by the time-outs that step a script back. User actions never talk to
// the port: they ask for a request (Ask_Request), which the sequencer serves at fixed points.
//
// Decoders and builders of other units plug into the action and condition tables with
// Script_Set_Action / Script_Set_Condition. A valid action code whose handler is not
// plugged in does nothing; a condition without a handler does not hold.
#pragma once

#include <cstdint>
#include <functional>

#include "protocol/Request_State.h"

constexpr int Script_Cells = 100;

// ---- the action and condition tables ----
using Script_Action_Handler = std::function<void()>;
using Script_Condition_Handler = std::function<bool()>;
using CFG_Codec_Handler = std::function<void()>;
