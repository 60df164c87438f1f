// Write lists: which parameters one list write carries, in which order, and their packing
// into the send buffer.
//
// A list holds parameter letters 'A'..'t' (3 bytes packed: letter, b2, b3) and calibration
// sub-block codes 0x81..0x86 (55 bytes: code and 54 data bytes). Every list but the full
// one ends with 'A', whose pair carries the configuration identity Car_ID. The frame
// builders of the list writes (0x2F, 0x30, 0x31) pack the list and add header and sum.
//
// Letters changed on the Configuration page are marked for one coming send; the changed
// list then carries each marked letter with its dependants, without repeats.
//
// The list, the marks and the routines that build and pack them are the controller
// link's (protocol/Controller_Link.h). All on the user-interface thread, from the script
// sequencer and the page's handlers.
#pragma once

#include <cstdint>
#include <vector>

constexpr int Block_List_Room = 200;

struct Block_List_Class {
    uint8_t Count = 0;
    uint8_t Code[Block_List_Room + 1] = {};   // codes 1..Count
};

// The codes one letter's change sends, its closing 'A' included.
std::vector<uint8_t> Changed_List_Of(uint8_t letter);
