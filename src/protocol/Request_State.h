// What the technician asked of the controller and what the dialogue does now: the waiting
// requests (each with what it needs, a Save or Load its file), the kind of the running
// script, and what is pending for the car file. The controller link holds one (its
// Request_State); a test may construct its own. User-interface thread only.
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
    // the current request at once; otherwise it waits behind, in the order asked. The same code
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
    // request becomes current (Request_Code, Request_File).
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

    // ---- the sequencer's current request ----
    // The current request, 0 = none, and a Save's or Load's file.
    uint8_t Request_Code() const { return current_code_; }
    const CFG_File_Choice& Request_File() const { return current_file_; }
    // The sequencer took the current request up: it serves it, or drops one it cannot serve.
    void Request_Served()
    {
        current_code_ = 0;
        current_file_ = {};
    }
    // A script's own write of one letter: the letter is the current request while the
    // changed list is built from it.
    void Script_Letter(uint8_t letter) { current_code_ = letter; }

    // ---- the running script ----
    Script_Kind Running_Kind() const { return running_kind_; }
    // The request the running script serves, 0 = none (a poll, the connect).
    uint8_t Running_Request() const { return running_request_; }
    // A script was loaded while the request it serves is current; a poll or the connect
    // serves none, whatever waits meanwhile.
    void Script_Loaded(Script_Kind kind);
    // The connect script starts: until the car number is read again no car file is this
    // controller's.
    void Connect_Started()
    {
        running_kind_ = Script_Kind::Connect;
        car_number_read_ = false;
    }
    // The running script is over without handing back to the poll (the loader took the
    // link, or the link dropped it).
    void Script_Ended()
    {
        running_kind_ = Script_Kind::None;
        running_request_ = 0;
    }

    // ---- what the car file is to take ----
    // The car file no longer holds what the controller holds: the next live read saves it
    // when its automatic save is due; the save clears it.
    bool New_Frame() const { return car_save_pending_; }
    void Set_New_Frame(bool pending) { car_save_pending_ = pending; }
    // The controller's car number was read in this connection.
    bool Car_Number_Read() const { return car_number_read_; }
    void Car_Number_Was_Read() { car_number_read_ = true; }
    // The page holds a change the controller has not taken (kept for Transmit, a Default,
    // a file loaded): the car file is then not saved from the page, which is not what the
    // controller holds. A whole configuration read or written makes the two one again.
    bool Page_Unsent() const { return page_unsent_; }
    // The running write carries the page's whole configuration.
    bool Page_Going() const { return page_going_; }
    // A write of the page's whole configuration starts.
    void Page_Going_Out() { page_going_ = true; }
    // The whole configuration was read: the page is what the controller holds.
    void Page_Read() { page_unsent_ = false; }
    // The page took a change the controller has not: a whole write that is going carries
    // the page as it was, so its end does not make the two one.
    void Page_Changed()
    {
        page_unsent_ = true;
        page_going_ = false;
    }

    // ---- the curves the controller holds ----
    // By curve, in wire order: Known once read or written in this connection. The car file
    // takes the page's curves only while they are these.
    const Curve_Held& Held_Curve(std::size_t slot) const { return curves_held_.at(slot); }
    // A curve was decoded from the controller's reply: it is the controller's.
    void Curve_Read(std::size_t slot, const Curve_Held& curve) { curves_held_.at(slot) = curve; }
    // A curve was encoded for the running write: it becomes the controller's when that
    // write ends whole.
    void Curve_Encoded(std::size_t slot, const Curve_Held& curve) { curves_sending_.at(slot) = curve; }
    // A write has ended whole: what it encoded is the controller's. True when it carried
    // the page's whole configuration (not overtaken by a change on the page): the page is
    // then what the controller holds.
    bool Write_Ended();

private:
    uint8_t current_code_ = 0;
    CFG_File_Choice current_file_;
    Script_Kind running_kind_ = Script_Kind::None;
    uint8_t running_request_ = 0;
    bool car_save_pending_ = false;
    bool car_number_read_ = false;
    bool page_unsent_ = false;
    bool page_going_ = false;
    Curves_Held_Set curves_held_{};
    Curves_Held_Set curves_sending_{};   // encoded by the running write
    std::vector<Request_Entry> Queue;   // behind the current request, in the order asked
};

// Whether a request code starts a write to the controller.
bool Request_Starts_Write(uint8_t code);
// Whether a request code's script reads the controller's values over the pages (a read),
// or hands the link to the loader, whose end reads them all again.
bool Request_Reads_Back(uint8_t code);
