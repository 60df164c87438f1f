// The status line: a queue of up to 10 coloured texts shown in turn, one every tick of
// the status timer (2000 ms), and texts shown once without being queued. Also the
// reception status texts and the link-quality percentage that follows the replies.
//
// The queue, the line and the percentage are the controller link's (Controller_Link.h), with
// the routines that change them, written in Status_Queue.cpp; this unit keeps their types
// and the routines that hold no state. The queue keeps the state of the line it drives
// (visible, colour, text, timer on) in Status_Line; every change of that line is reported
// to the link's observer, which puts it on the status panel and timer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

constexpr int Status_Queue_Slots = 10;

class KardunMSG_Class {
public:
  KardunMSG_Class() {
    for (TColor& c : Colour) c = clBtnFace;
  }
  TColor Colour[Status_Queue_Slots + 1];  // slots 1..10 ([0] unused); free slots: button face
  std::string Text[Status_Queue_Slots + 1];
  uint8_t Count = 0;    // queued texts: slots 1..Count
  uint8_t Current = 0;  // slot shown now, 1-based
};

// What the status line shows now.
struct Status_Line_State {
  bool Visible = false;
  TColor Colour = clBtnFace;
  std::string Text;
  bool Timer_On = false;  // the status timer runs
};

// ---- link quality ----
// The percentage drops from 100 to 0 over the time the connection watchdog allows
// without a valid reply, and jumps back to 100 with each valid reply.

struct Link_Quality_Colours {
  TColor Colour;
  TColor Font_Colour;
};
// Panel and font colour for a percentage.
Link_Quality_Colours Link_Quality_Colour(int32_t percent);

struct Link_Quality_Timing {
  int32_t Step;      // percentage points per tick, at least 1
  int32_t Interval;  // ms per tick, at least 60
};
// Step and tick interval that take the percentage to 0 close to the moment the
// watchdog (watchdog_interval ms) fires, after a reply delay of reply_delay ms.
// Always ends, whatever the delay.
Link_Quality_Timing Link_Quality_Tuning(int32_t watchdog_interval, int32_t reply_delay);

// Text of the percentage panel: "87%".
std::string Link_Percent_Text(int32_t percent);
