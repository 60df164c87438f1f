// Identification of the controller and the feature gates of its model.
//
// The identification reply (command 0x22) carries the status, the program name, date and
// version, the two work counters and the data lengths of the four read blocks. The version
// is reduced to one number, Program_Version_Code (X * 100 + YY), which decides the model's
// features everywhere: the number of injectors, the TPS emulation, the input TPS 0 and the
// VAC input.
//
// The decoding and the gates are the controller link's (Controller_Link.h), written in
// Ident.cpp; this unit keeps their types and the routines that hold no state of the link.
// What the identification changes on the windows is reported to the link's observer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Status given to a refused identification: it counts as not accepted.
constexpr int32_t Ident_Status_Refused = 0xFF;

// Data lengths of the read blocks 0x26, 0x27, 0x28, 0x29 as the identification gives them.
struct Ident_Block_Lengths {
  uint8_t Current_Data = 0;
  uint8_t Configuration = 0;
  uint8_t Calibration_1 = 0;
  uint8_t Calibration_2 = 0;
};

// Display name of the record's program name (which is stored trimmed): one of the three
// model names of the settings, or "Unknow". A name that already is one of the display
// names keeps its model, so decoding twice gives the same name.
std::string Model_Display_Name();

// The version text "X.YY" (or "X.Y", or "X") as X * 100 + Y; 0 when not a number.
int32_t Version_Text_To_Code(const std::string& version);

// Whether the work-hours group is shown: a work counter is non-zero.
bool Work_Hours_Visible();
