// The dialogue with the controller as one object: what the link holds (the frames being
// built and sent, the script cells and their program counter, the waiting requests, the
// loader's dialogue, the live values read, the status line, the car-file bookkeeping) and
// the routines that work on it. The frame builders, decoders and script steps are its
// members, written in the protocol unit each belongs to (Frames.cpp, Script.cpp,
// Loader.cpp, ...); a routine that holds no state of the link stays a free function there.
//
// User-interface thread only, like everything the dialogue touches.
#pragma once

#include <cstdint>

class Controller_Link {
public:
    Controller_Link();
    ~Controller_Link();
    Controller_Link(const Controller_Link&) = delete;
    Controller_Link& operator=(const Controller_Link&) = delete;

    // Everything back to the state of a link just made (no port work, no hooks kept).
    void Reset();

    // ==== the loader's dialogue, the live values, the status line, the identification ====
    // (Loader.cpp, Live_Data.cpp, Status_Queue.cpp, Ident.cpp)

    // ==== end of the loader's, live values', status line's and identification's part ====

    // ==== frames, script, requests, link timers, car file, codecs, write lists ====
    // (Frames.cpp, Script.cpp, Request_State.cpp, Protocol_Hooks.cpp, CFG_File.cpp,
    //  Param_Codecs.cpp, CLB_Codec.cpp, Write_Lists.cpp)

    // ==== end of the frames', script's, requests' and car file's part ====
};

// The link the program's dialogue runs on. A bridge while the windows and the tests move
// to a link they hold themselves: it goes when the main window owns its link and hands it
// to the service windows.
Controller_Link& Current_Link();
