// Request frames to the controller and the builders that arm them.
//
// The frame layout and the routines that hold no state of the link; the buffers and the
// builders are the controller link's (protocol/Controller_Link.h).
//
// A frame is: mode byte (0x61 controller, 0xF1 boot loader), command byte, data, and the
// low 8 bits of the sum of all bytes before it. There is no length field: each builder
// sets the frame's length and the length of the reply it expects. A builder never writes
// to the port; it fills TX_Frame and arms the send timer, whose tick writes the frame
// Reply_Delay ms later. A reply is checked against Sent_Frame (the copy of what was
// written), never against TX_Frame, which may already hold the next frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// RPM-dependence table image: a 13 x 24 table with its two size bytes.
constexpr std::size_t RPM_Tab_Image_Size = 364;

// Longest frame either way: a reply of a one-byte data length plus mode, command and sum.
constexpr std::size_t Frame_Buffer_Size = 258;

constexpr uint8_t Mode_Controller = 0x61;
constexpr uint8_t Mode_Loader = 0xF1;

// Status text queued while a write is under way.
constexpr const char* Transmission_Text_Key = "Error_Transmission";

// ---- frame primitives ----
uint8_t Frame_Sum(const uint8_t* bytes, std::size_t length);   // sum of bytes 0..length-2
// What the reply time-out does after this frame: 0 resend the same frame, 1 step the
// script back by one (announce again), 2 by two (announce and write again).
int Timeout_Step_Back(uint8_t mode, uint8_t command);
// Text key the watchdog reports after this frame; empty for none.
std::string Watchdog_Message_Key(uint8_t mode, uint8_t command);

// Image length of a table of this size, without the two size bytes.
uint16_t RPM_Tab_Length_Of(uint8_t cols, uint8_t rows);
