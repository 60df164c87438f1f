// How the calibration curves travel to and from the controller.
//
// Write: each curve is a sub-block (code 0x81 gas, 0x82 RPM, 0x83..0x85 TPS 1..3, 0x86 VAC)
// of nine points, 6 bytes a point: slope word, output word, input word, high byte first.
// The sub-block encoders leave the 54 bytes at TX_Frame[2..55] for the list packing.
// Read: the replies to 0x28 (gas, RPM) and 0x29 (TPS 1..3, VAC with the VAC input) carry the
// curves one after the other from RX_Frame[2], words low byte first.
//
// Slope words: gas and TPS on the scale 128 = 1.0, RPM and VAC 32768 = 1.0. A slope whose
// word would lie above 65535 is sent as 65535, one below -32768 as 0x8000 (the steepest
// the word holds), so a steep segment never wraps round to a shallow or reversed one.
// The sub-block encoders and the decoders are the controller link's
// (protocol/Controller_Link.h); the slope routines here hold nothing of it.
#pragma once

#include <cstdint>

// Recomputes the slopes K of the gas and RPM curves from In and Out.
void Calc_CLB_K_Gas_RPM();
// Recomputes the slopes of the three TPS curves and, with the VAC input, of the VAC curve
// (whose K[0] keeps its value) when the controller has the VAC input.
void Calc_CLB_K_TPS_VAC(bool with_vac);

// Wire form of a slope: K x scale truncated, held to -32768 .. 65535, as a 16-bit word.
uint16_t CLB_Slope_Word(double k, double scale);

// Scales of the slope words.
constexpr double CLB_Slope_Scale_Input = 128.0;    // gas and TPS
constexpr double CLB_Slope_Scale_Factor = 32768.0; // RPM and VAC

