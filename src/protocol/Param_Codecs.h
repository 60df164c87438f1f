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
// codecs change on the windows goes through CFG_Codec_Hooks (bound by the windows that
// own the controls; an unbound hook does nothing).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- what the codecs reach outside the protocol ----
// The five influence factors with a limit (letters e, f, h, i, k).
enum class Infl_Factor { DiffPress_S, DiffPress_B, TempGas_S, TempGas_B, Power };

struct CFG_Codec_Hooks_Class {
    // The record onto the Configuration page (after a whole-configuration reply).
    std::function<void()> Show_Configuration;
    // Service time and remaining hours onto the page (after a service-timer reply).
    std::function<void()> Show_Service_Timer;
    // The RPM sensitivity sweep's start/stop button is down: every 'E' carries bit 7.
    std::function<bool()> RPM_StartStop_Down;
    // Enables or disables one page control by its name.
    std::function<void(const std::string& control, bool enabled)> Enable_Control;
    // A limit routine ran: the factor's up-down takes the range and the position.
    std::function<void(Infl_Factor factor, int32_t position, int32_t minimum, int32_t maximum)>
        Infl_Limits_Show;
    // The detonation-correction check boxes show DS_Correction_ON.
    std::function<void(bool on)> DS_Correction_Show;
};

// Names of the page controls of a letter (empty for a letter without controls).
const std::vector<std::string>& CFG_Param_Controls(uint8_t letter);
