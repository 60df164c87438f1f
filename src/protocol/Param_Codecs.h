// The configuration parameters on the wire: the 52 parameter letters 'A'..'t', each two
// data bytes (b2, b3), their encoders and decoders, the whole-configuration and
// service-timer replies, the influence-factor limits the percent pairs depend on, and
// which controls of the Configuration page belong to which letter.
//
// Encoders read the configuration record and arm a single-parameter frame (mode, letter,
// b2, b3, sum; reply 3 bytes); the list packing reuses them. Words go high byte first to
// the controller and come back low byte first: a reply pair is (first, second) with the
// word second * 256 + first. Two-field letters keep b2 first both ways.
//
// The codecs' state and routines are the controller link's (protocol/Controller_Link.h).
// Everything runs on the user-interface thread from the script sequencer. What the
// codecs change on the windows goes to the link's observer (protocol/Controller_Link_Observer.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- what the codecs reach outside the protocol ----
// The five influence factors with a limit (letters e, f, h, i, k).
enum class Infl_Factor { DiffPress_S, DiffPress_B, TempGas_S, TempGas_B, Power };

// Names of the page controls of a letter (empty for a letter without controls).
const std::vector<std::string>& CFG_Param_Controls(uint8_t letter);
