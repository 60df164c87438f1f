// The dialogue with the controller as one object: what the link holds (the frames being
// built and sent, the script cells and their program counter, the waiting requests, the
// loader's dialogue, the live values read, the status line, the car-file bookkeeping) and
// the routines that work on it. The frame builders, decoders and script steps are its
// members, written in the protocol unit each belongs to (Frames.cpp, Script.cpp,
// Loader.cpp, ...); a routine that holds no state of the link stays a free function there.
//
// User-interface thread only, like everything the dialogue touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "protocol/Controller_Link_Observer.h"
// The loader's dialogue, the live values, the status line, the identification.
#include "protocol/Ident.h"
#include "protocol/Live_Data.h"
#include "protocol/Loader.h"
#include "protocol/Status_Queue.h"

class Controller_Link {
public:
    Controller_Link();
    ~Controller_Link();
    Controller_Link(const Controller_Link&) = delete;
    Controller_Link& operator=(const Controller_Link&) = delete;

    // Everything back to the state of a link just made (no port work, no observer).
    void Reset();

    // The window that shows what the link reports: the link calls it where the dialogue
    // changes something shown. nullptr (and a link just made or reset) gives the quiet
    // observer, which shows nothing. The link does not own it: the owner sets nullptr
    // before the observer goes.
    void Observe(Controller_Link_Observer* observer);
    Controller_Link_Observer& Observer() const { return *Current_Observer; }

    // ==== the loader's dialogue, the live values, the status line, the identification ====
    // (Loader.cpp, Live_Data.cpp, Status_Queue.cpp, Ident.cpp)

    // ---- the state of the link the windows follow ----
    bool Port_Open = false;               // the serial port is open
    uint8_t Work_Mode = 0;                // live work mode: 1 liquid fuel, 2 automatic, 4 gas
    int32_t Ident_Status = 0;             // identification status
    uint16_t Error_Control_Word = 0;      // error-memory control word; bit 0 asks for clearing

    // ---- the loader's dialogue (Loader.cpp) ----
    bool Loader_Window_Active = false;     // the loader window is open
    bool Loader_Mode = false;              // the normal protocol is suspended
    bool Loader_Connected = false;         // the boot loader answered the last poll
    bool Loader_Resume = false;            // a reply was missed during a transfer: it starts
                                           // again when the loader answers (cleared when it
                                           // completes or is given up)
    bool Loader_File_Open = false;         // Firmware_File is open for the transfer
    uint8_t Loader_Prompt_State = 0;       // 0 until the first poll reply after an entry from
                                           // a running controller
    int64_t Loader_Record_Start = 0;       // file position of the current record's header
    uint8_t Loader_Record_Kind = 0;        // kind of the current record
    int Loader_Data_Count = -1;            // L after the header frame, D after the data frame
    std::string Loader_Version_Text;       // "2.05" for version 205
    uint8_t Loader_Version = 0;            // from the poll reply
    uint8_t Loader_Type = 0;               // controller type from the poll reply
    uint8_t File_Type = 0;                 // type byte of the file last checked or opened
    int File_Version_Code = 0;             // X x 100 + Y x 10 + Z of an information record
    std::string Loader_File_Name;          // the chosen firmware file (empty: none)
    sys::Binary_File Firmware_File;        // the file being sent
    // Progress of the transfer in file bytes (the gauge): the type byte, then per record 1 for
    // the header and D + 1 for the rest; it reaches Loader_Progress_Max, the file size, after
    // the last record.
    int64_t Loader_Progress = 0;
    int64_t Loader_Progress_Max = 0;

    // Checks a firmware file against the loader's controller type: readable and not empty, of
    // `loader_type`, every record whole, of a valid length and with its sum or key right, no
    // byte after the last record, at least one record. A wrong type or sum gives
    // Compatible_File_Error_Key, any other fault Loader_File_Error_Key. Sets File_Type and
    // File_Version_Code. Shows nothing.
    Firmware_Check Check_Firmware_File(const std::string& path, uint8_t loader_type);

    void Send_Loader_Poll();
    void Send_Loader_Record_Head();
    void Send_Loader_Record_Data();
    // Every valid reply with the mode byte 0xF1.
    void Receiv_Loader_Data();
    // The state and the window's side of a connected or lost boot loader.
    void Loader_Connected_Show();
    void Loader_Disconnected();
    // Leaves the loader: the normal protocol starts again with the connect script when the
    // port is open.
    void Loader_Exit_Normal();

    // Back to the first record of the open Firmware_File (progress 1); the next header frame
    // starts the transfer.
    void Loader_Rewind_File();
    // Opens Loader_File_Name for a transfer: checked against Loader_Type, opened, progress 1
    // of the file size. False when refused (Firmware_Check tells why) or not opened.
    bool Loader_Open_File(Firmware_Check& check);
    // Closes the firmware file (if open) and sets the progress to 0.
    void Loader_Close_File();

    // A missing reply to a loader frame (the reply time-out): true when the caller sends the
    // same frame again; otherwise this routine armed what follows.
    bool Loader_Reply_Timeout();
    // The connection watchdog in loader mode: polling again, and an open file closed (the
    // transfer given up unless a missed reply has it start again).
    void Loader_Watchdog();
    // A transfer is under way: its file is open, or it starts again when the loader answers.
    bool Loader_Transfer_Running() const;
    // The port failed or was opened again in loader mode: the file closed, the transfer given
    // up (a new Load starts it) and polling armed.
    void Loader_Restart_Polling();
    // The port failed in loader mode: an Exit waiting for the boot loader's reply can reach
    // it no more and is done at once, as an Exit without a link (the program then waits for
    // the controller); otherwise as Loader_Restart_Polling.
    void Loader_Port_Lost();

    // ---- the live values (Live_Data.cpp) ----
    Live_Values_Class Live_Values;
    // Last values seen; the displays change only when these change.
    uint8_t Level_Mode = 0;
    uint8_t Status_Word = 0;
    uint8_t Error_Word = 0;
    // False until a status byte was taken (at start and after a disconnect): the next status
    // byte then counts every bit as changed, so each status text is shown again.
    bool Status_Word_Known = false;

    // Script action after command 0x26: the reply in RX_Frame (Reply_Length bytes) is
    // decoded in the order work mode, level mode, status byte, error byte, values; then the
    // displays.
    void Receiv_Current_Data();
    // Decodes the values of a current-data reply of reply_length bytes (rx holds at least
    // that many). A field whose bytes lie beyond the reply's data keeps its value. The gas
    // mode decisions follow the reply's own work mode.
    void Decode_Live_Values(const uint8_t* rx, std::size_t reply_length);
    // Forgets the status byte, the error byte and the work mode (Work_Mode 0), so that the
    // first reply after start or a disconnect shows all of them again.
    void Live_Status_Forget();
    // True when mode differs from Work_Mode, which then takes it (the panel, buttons and
    // LEDs are then shown again).
    bool Work_Mode_Changed(uint8_t mode);
    // True when mode differs from Level_Mode, which then takes it (software level type only).
    bool Level_Mode_Changed(uint8_t mode);
    // The live values as the General page (and the pages that copy it) shows them.
    Live_Texts Live_Label_Texts() const;
    // The level view after a reply. software_level: the level type shows the software
    // preset. For the software level the counter is reduced (gas mode: shifted right by 21
    // bits, otherwise 0) and Live_Gas_Level becomes its low 16 bits on the scale GL_Etalon;
    // for the other types the scale is 1023 and the sensor value stays.
    Software_Level_View Software_Level_Update(bool software_level);
    // Status byte: while connected and when it differs from Status_Word, each changed bit in
    // bit order 0..4 queues, removes or shows its text; then Status_Word := bits.
    void Status_Bits_Changed(uint8_t bits);
    // Error byte: true when the error memo is to be filled now (a new byte, or the same byte
    // before the memo was first filled since it was last cleared).
    bool Error_Word_Changed(uint8_t bits);
    // The eight words of one recorded oscilloscope sample, in file order.
    void Live_OSC_Sample(uint16_t words[8]) const;

    // ---- the identification (Ident.cpp) ----
    // Controller program version X * 100 + YY; 0 when the version text is empty or no number.
    int32_t Program_Version_Code = 0;

    // Script action after command 0x22: decodes RX_Frame (Reply_Length bytes) and takes the
    // block lengths into Len_Current_Data .. Len_Calibration_2; then the observer's Ident_Windows.
    void Receiv_Ident_Data();
    // Decodes an identification reply of reply_length bytes (rx holds at least that many).
    // Sets Ident_Status, the record's program name, date, version and work counters, the
    // version code, and `lengths` for the block lengths. A field whose bytes lie beyond the
    // reply's data keeps its value. Returns false when the identification is refused: a
    // reply too short to carry its status (nothing of it is taken), a block length whose
    // reply would not fit the frame buffers (Frame_Buffer_Size; nothing taken), or a reply
    // too short to carry all four block lengths (the fields it holds are taken); then
    // Ident_Status is Ident_Status_Refused and `lengths` is left as it was.
    bool Decode_Ident_Reply(const uint8_t* rx, std::size_t reply_length,
                            Ident_Block_Lengths& lengths);
    // From the record's Program_Name and Program_Version: the display name replaces the
    // program name, Program_Name_Text and Program_Version_Code are set.
    void Decode_Program_Version();
    // Applies Work_Hours_Visible through the observer.
    void Show_Work_Hours();
    // True when the identification was not accepted (status 2 or more).
    bool Ident_Status_Failed() const;
    // Feature gates, from Program_Version_Code at the time of the call.
    uint8_t Max_Injectors() const;
    bool Has_TPS_Zero() const;
    bool Has_VAC() const;
    bool Has_TPS_Emulation() const;
    // Items of the four TPS source combo boxes: "TPS Input 1" .. "TPS Input 3", with
    // "TPS Input 0" in front when the model has that input (text of "Label_CFG_TPS_Input").
    std::vector<std::string> TPS_Input_Items() const;
    // Binds the identification's side of the configuration defaults: a reset of the record's
    // identification decodes the version and applies the work hours again (start-up).
    void Ident_Bind_Configuration();

    // ---- the status line and the link quality (Status_Queue.cpp) ----
    KardunMSG_Class Status_Queue;
    Status_Line_State Status_Line;
    // 1 while the status line shows a text, 0 after the queue ran empty.
    int Status_Message_Shown = 0;
    // The link-quality percentage and its fall per tick.
    int32_t Link_Percent = 0;
    int32_t Link_Step = 1;

    // Shows a text at once without queueing it; it stays until the next tick.
    void Show_Status_Text(TColor colour, const std::string& text);
    // Queues a text (once; a text already queued changes nothing) and shows it at once.
    // When all slots are taken the text is dropped.
    void Add_Status_Message(TColor colour, const std::string& text);
    // Takes a text out of the queue and shows the next one.
    void Remove_Status_Message(const std::string& text);
    // Shows the next queued text, or hides the line when nothing is queued (timer tick).
    void Next_Status_Message();
    // Read-all begins: its status text is queued; it ends: the text is removed and the end
    // text shown once.
    void Receiv_Data_On();
    void Receiv_Data_Off();

    // Valid reply: Link_Percent := 100. Returns the interval the link timer takes for its
    // first tick (reply delay + 20 ms); the timer is switched off, given it, and on again.
    int32_t Link_Quality_Full(int32_t reply_delay);
    // A tick of the link timer running at timer_interval. On the first tick after a reply
    // (interval reply delay + 20) returns the re-tuned interval the timer takes (switched
    // off, given it, on again) and leaves the percentage; on any other tick lowers the
    // percentage and returns 0 (the timer keeps running as it is).
    int32_t Link_Quality_Tick(int32_t timer_interval, int32_t reply_delay,
                              int32_t watchdog_interval);
    // One step down, never below 0; returns the new percentage.
    int32_t Link_Quality_Lower();

private:
    Controller_Link_Observer* Current_Observer;

    // The record being sent, read whole when its header frame is built.
    Firmware_Record Current_Record;
    // D of the record before the current one (its chained length), -1 for none.
    int Previous_Count = -1;
    // The random bits of the header frames.
    std::minstd_rand Loader_Random{std::random_device{}()};

    void Show_Progress();
    // The transfer stops for good: the file closed, the gauge at 0, the message shown, back
    // to polling; it does not start again by itself.
    void Transfer_Failed();
    // A missed reply during a transfer: polling until the loader answers, then the transfer
    // starts again from its first record.
    void Back_To_Polling();
    // The transfer after a missed reply, when the loader answers again: from the first
    // record, the file opened (and checked) again when it was closed meanwhile.
    void Resume_Transfer();
    // An Exit the boot loader can no longer take up is done now, as an Exit without a link.
    // False when none waits.
    bool Exit_Without_Link();
    // The status line's timer and text, each change handed to the main window.
    void Status_Set_Timer(bool on);
    void Status_Set_Line(bool visible, TColor colour, const std::string& text);

public:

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
