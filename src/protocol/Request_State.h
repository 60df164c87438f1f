// What the technician asked of the controller and what the dialogue does now: the waiting
// requests (each with what it needs, a Save or Load its file), the kind of the running
// script, and what is pending for the car file. One instance (Request_State) serves the
// program; a test may construct its own. User-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Calibration.h"

// What a script is, said where it is loaded. A read, a write, the loader entry and the
// connect script (which reads every block) are never cut by a request: it waits for the
// main poll's check point.
enum class Script_Kind : uint8_t { None, Poll, Connect, Read, Write, Loader, Other };

// A calibration curve's points as the controller holds them; Known once read or written in
// this connection.
struct Curve_Held {
    std::array<int32_t, CLB_Points> In{}, Out{};
    bool Known = false;
};
using Curves_Held_Set = std::array<Curve_Held, CLB_Curve_Count>;

// A file chosen by Save or Load: its folder and name, and for a load the whole path it
// reads (a history copy is read from where it lies, and saved later to its car's file).
struct CFG_File_Choice {
    std::string Path, Name, Load_Path;
    bool operator==(const CFG_File_Choice&) const = default;
};

// Who serves a request: the script sequencer, or the firmware loader's dialogue (whose
// codes share values with parameter letters).
enum class Request_Target : uint8_t { Sequencer, Loader };

struct Request_Entry {
    uint8_t Code = 0;
    Request_Target Target = Request_Target::Sequencer;
    CFG_File_Choice File;   // a Save or a Load: the file it writes or reads
};

class Request_State_Class {
public:
    // Asks for a request (a code of protocol/Request_Codes.h, a parameter letter 'A'..'t',
    // or a loader code with Target Loader). A sequencer request with nothing waiting becomes
    // Current_Code at once; otherwise it waits behind, in the order asked. The same code
    // asked again while it waits stays one request; a forcing or control request (6, 7, 8)
    // takes the place of a waiting one, only the injectors' latest state counts; the car
    // number's write (17) takes the place of a waiting whole configuration's (2), which it
    // ends with. A waiting Save or Load keeps its place between the requests asked before
    // and after it: nothing asked after it merges with a request waiting before it, and a
    // Save or Load merges only with the request asked last, when that is the same action
    // on the same file. Returns false, asking nothing, for code 0 and when Max_Waiting
    // wait already.
    bool Ask(uint8_t code, Request_Target target = Request_Target::Sequencer, const CFG_File_Choice& file = {});
    // Whether a request waits (current or behind it).
    bool Waiting(uint8_t code, Request_Target target = Request_Target::Sequencer) const;
    // The main poll's check point with nothing current: the oldest waiting sequencer
    // request becomes current (Current_Code, Current_File).
    void Next();
    // Takes a waiting request of `target` away to serve it; false when none waits.
    bool Take(uint8_t code, Request_Target target);
    // Takes every waiting sequencer request away, the current first, then the others in
    // the order asked. The loader's requests stay: the loader serves or drops its own.
    std::vector<Request_Entry> Drop();
    // A write runs, or a sequencer request that starts one waits.
    bool Write_In_Progress() const;
    // What a close of the program waits for: a write (as above), a one-frame script of the
    // technician's (work mode, forcing, clear errors) that runs, or any waiting sequencer
    // request that the controller or a file is to take. Reads only fill the page of a program
    // that is going, and a loader entry would leave the controller in its boot loader with
    // nobody to load it: a close waits for neither (Close_Cancels takes them away).
    bool Close_Work_Waiting() const;
    // Takes away the waiting requests a close cancels (reads, the loader entry).
    void Close_Cancels();
    // A sequencer request that reads the pages back (Request_Reads_Back) waits.
    bool Read_Back_Waiting() const;
    // Something that replaces the page's values runs or waits: a read, the connect
    // script's reading, the loader entry (whose end reads everything again), or a Load.
    // A Save asked meanwhile waits for it, in the order asked; otherwise it is written at
    // once with what the page shows.
    bool Page_Fill_Ahead() const;
    // A link loss: what belonged to that controller is forgotten (its car number, the
    // pending automatic save); the running script is gone.
    void Link_Lost();
    void Reset() { *this = Request_State_Class{}; }

    static constexpr std::size_t Max_Waiting = 64;

    uint8_t Current_Code = 0;        // the sequencer's current request, 0 = none
    CFG_File_Choice Current_File;    // ... a Save's or Load's file
    Script_Kind Running_Kind = Script_Kind::None;
    uint8_t Running_Request = 0;     // the request the running script serves, 0 = none (a poll, the connect)
    bool Car_Save_Pending = false;   // the car file is to take what the controller holds
    bool Car_Number_Read = false;    // the controller's car number was read in this connection
    // The page holds a change the controller has not taken (kept for Transmit, a Default,
    // a file loaded): the car file is then not saved from the page, which is not what the
    // controller holds. A whole configuration read or written makes the two one again.
    bool Page_Unsent = false;
    bool Page_Going = false;         // the running write carries the page's whole configuration
    // The curves the controller holds (by curve, in wire order), and those the running write
    // encoded: they become the controller's when that write ends (Write_Ended). The car
    // file takes the page's curves only while they are these.
    Curves_Held_Set Curves_Held{};
    Curves_Held_Set Curves_Sending{};
    // A write has ended whole: what it encoded is the controller's.
    void Write_Ended();
    // The page took a change the controller has not: a whole write that is going carries
    // the page as it was, so its end does not make the two one.
    void Page_Changed()
    {
        Page_Unsent = true;
        Page_Going = false;
    }

private:
    std::vector<Request_Entry> Queue;   // behind Current_Code, in the order asked
};

extern Request_State_Class Request_State;

// Whether a request code starts a write to the controller.
bool Request_Starts_Write(uint8_t code);
// Whether a request code's script reads the controller's values over the pages (a read),
// or hands the link to the loader, whose end reads them all again.
bool Request_Reads_Back(uint8_t code);
