// The dialogue with the controller as one object: what the link holds (its serial port and
// the timers that pace the dialogue, the frames being built and sent, the script cells and
// their program counter, the waiting requests, the loader's dialogue, the live values read,
// the status line, the car-file bookkeeping) and the routines that work on it. The port's
// handlers, the frame builders, decoders and script steps are its members, written in the
// protocol unit each belongs to (Controller_Link_Port.cpp, Frames.cpp, Script.cpp,
// Loader.cpp, ...); a routine that holds no state of the link stays a free function there.
//
// User-interface thread only, like everything the dialogue touches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/Password_List.h"
#include "platform/ui/Timer.h"
#include "protocol/CFG_File.h"
#include "protocol/CLB_Codec.h"
#include "protocol/Controller_Link_Observer.h"
#include "protocol/Frames.h"
// The loader's dialogue, the live values, the status line, the identification.
#include "protocol/Ident.h"
#include "protocol/Live_Data.h"
#include "protocol/Loader.h"
#include "protocol/Param_Codecs.h"
#include "protocol/Request_State.h"
#include "protocol/Script.h"
#include "protocol/Status_Queue.h"
#include "protocol/Write_Lists.h"
#include "serial/CPort.h"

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

    // ---- the loader's dialogue, the live values, the status line, the identification ----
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


    // ---- frames, script, requests, car file, codecs, write lists ----
    // (Frames.cpp, Script.cpp, Request_State.cpp, CFG_File.cpp,
    //  Param_Codecs.cpp, CLB_Codec.cpp, Write_Lists.cpp)

    // ---- frames (Frames.cpp) ----
    // A builder never writes to the port: it fills TX_Frame and arms the send timer, whose
    // tick writes the frame Reply_Delay ms later. A reply is checked against Sent_Frame
    // (the copy of what was written), never against TX_Frame, which may already hold the
    // next frame.
    uint8_t TX_Frame[Frame_Buffer_Size] = {};    // send buffer being built
    uint8_t Sent_Frame[Frame_Buffer_Size] = {};  // copy of the frame last written
    uint8_t RX_Frame[Frame_Buffer_Size] = {};    // receive buffer
    uint8_t Frame_Length = 5;                    // length of the frame in TX_Frame
    // Expected reply length, mode, command and sum included (3..258). Wider than a byte, as
    // a reply may be 255 data bytes + 3.
    uint16_t Reply_Length = 3;
    uint8_t Write_Frame_Length = 0;              // length of the next announced write
    bool Frame_Pending = false;                  // a frame is armed and not yet written
    uint8_t Len_Current_Data = 0;                // data lengths of the read blocks
    uint8_t Len_Configuration = 0;               //   0x26, 0x27, 0x28 and 0x29, from the
    uint8_t Len_Calibration_1 = 0;               //   identification
    uint8_t Len_Calibration_2 = 0;

    // RPM-dependence table as it travels: the byte image, the transfer position, the image
    // length and the table size the transfer uses. The table editor fills and reads them.
    uint8_t RPM_Tab_Image[RPM_Tab_Image_Size] = {};
    uint16_t RPM_Tab_Position = 0;
    uint16_t RPM_Tab_Image_Length = 0;
    uint8_t RPM_Tab_Cols = 13;
    uint8_t RPM_Tab_Rows = 24;

    // Connect probes sent since the port search last switched ports (the search resets it).
    uint8_t Probe_Count = 0;

    // The password block the next password write sends (action 80): built and kept by the
    // password window when the technician confirms; all $FF at start.
    Password_Block Password_Write_Block{};

    // ---- frame primitives ----
    // Sums the frame in TX_Frame, arms it and the send timer (Reply_Delay); a reply length
    // no frame can have arms nothing and leaves the time-out path to the send timer.
    void Send_Frame();
    void Begin_Frame(uint8_t command);
    void Send_Read_Frame(uint8_t command);

    // True when the `received` bytes in RX_Frame are the reply armed for Sent_Frame: exactly
    // Reply_Length bytes, mode and command as sent, and a correct sum.
    bool Reply_Valid(std::size_t received) const;

    // ---- builders (script action numbers in brackets) ----
    void Send_Connect();                 // [21] probe 61 21 21 21
    void Send_Ident_Request();           // [22]
    void Send_Read_Block_26();           // [25] live data; then the car file's save when due
    void Send_Read_Block_27();           // [31] configuration; marks New_Frame (Request_State)
    void Send_Read_Block_28();           // [33] calibration 1
    void Send_Read_Block_29();           // [35] calibration 2
    void Send_RPM_Tab_Size_Request();    // [70]
    void Send_RPM_Tab_Chunk_Request();   // [72]
    void Send_Password_Request();        // [81]
    void Send_Car_Num_Request();         // [29]
    void Send_Service_Timer_Request();   // [88]
    void Send_Gas_Fors();                // [58]
    void Send_Work_Mode();               // [57]
    void Send_Control_0_1();             // [59]
    void Send_Control_0_2();             // [60]
    void Send_Error_Control();           // [65]
    void Send_Write_Announce();          // [48]
    void Prepare_CFG_Write();            // [44]
    void Prepare_CLB_Write_1();          // [45]
    void Prepare_CLB_Write_2();          // [46]
    void Set_Write_Length_RPM_Chunk();   // [68]
    void Set_Write_Length_Password();    // [79]
    void Set_Write_Length_Car_Num();     // [43]
    void Send_CFG_List();                // [50]
    void Send_CLB_Block_1();             // [51]
    void Send_CLB_Block_2();             // [52]
    void Send_RPM_Tab_Size();            // [69]
    void Send_RPM_Tab_Chunk();           // [71]
    void Send_Password();                // [80]
    void Send_Car_Num();                 // [49]
    void Send_Service_Time();            // [87]

    // ---- table transfer steps ----
    void RPM_Tab_Transfer_Start();       // [92] image length from the size, position 0
    void RPM_Tab_Frame_To_Image();       // [74] reply data appended to the image
    bool RPM_Tab_Transfer_Done() const;  // condition 208

    // ---- the script sequencer (Script.cpp) ----
    // A script is a list of up to 100 integer cells: actions (build and arm one request, or
    // decode the reply that just came, or a bookkeeping step), conditions with a skip
    // distance, and control operations (jump, loop, wait, chain to another script).
    // Script_Run runs cells until one of them arms a frame and returns; it is called again
    // for every valid reply and by the time-outs that step a script back. User actions
    // never talk to the port: they ask for a request (Ask_Request), which the sequencer
    // serves at fixed points.
    int32_t Script[Script_Cells + 1] = {};   // cells 1..100 (cell 0 unused)
    int32_t Script_PC = 0;                    // program counter; fill index while building
    bool Script_Pause = false;                // the interpreter returns after this cell
    bool Script_Error_Shown = false;          // "Error In Script" was reported in this run
    uint8_t Script_Flag_27 = 0;               // set while the connect script reads the blocks
    uint8_t Sweep_Flag = 0;                   // RPM sensitivity sweep state
    // Dialogues started by Script_Connect (each connection and each restart counts one):
    // what is reported once per connection compares it.
    uint32_t Script_Connect_Count = 0;

    // What the technician asked and what the dialogue does now (its rules in the class).
    Request_State_Class Request_State;

    // A write that losing the link now would cut off: a write script runs, or a request that
    // starts one waits for its check point (current or behind it).
    bool Script_Write_In_Progress() const;
    // The kind of the script loaded last (Request_State.Running_Kind()).
    Script_Kind Script_Running_Kind() const;

    // ---- user requests ----
    // Asks for a user request through Request_State (see Request_State_Class::Ask): the one
    // way the pages, the service windows and the loader ask for one. A Save or Load carries
    // its file. The current request is served at the sequencer's next step when it is one of
    // the next step's (1, 6, 7, 8, 24) and no read, write, loader entry or connect script
    // runs; otherwise at the main poll's check point, once the request before has handed
    // back to the main poll. A request that reads the pages back (Request_Reads_Back) or a
    // Load, which fills them from a file, first has the send-now change not yet asked for
    // asked ahead of it (the observer's Send_Now_Ahead). False (nothing asked) for code 0
    // and a full queue.
    bool Ask_Request(uint8_t code, Request_Target target = Request_Target::Sequencer);
    bool Ask_Request(uint8_t code, const CFG_File_Choice& file);
    // Whether a request is still waiting: current or behind it.
    bool Request_Waiting(uint8_t code, Request_Target target = Request_Target::Sequencer) const;
    // Takes every waiting sequencer request away, the current first, then the others in the
    // order asked; none is current afterwards. The link's drop calls it, and says what each
    // dropped request was to do.
    std::vector<Request_Entry> Drop_Requests();

    // ---- the action and condition tables ----
    // Plugs a handler into an action slot (20..199) or a condition slot (200..254); an empty
    // function empties the slot. Codes outside the tables, and codes the sequencer keeps for
    // itself, are refused (false). A valid action code whose handler is not plugged in does
    // nothing; a condition without a handler does not hold.
    bool Script_Set_Action(int code, Script_Action_Handler handler);
    bool Script_Set_Condition(int code, Script_Condition_Handler handler);
    // The handler in an action or condition slot (an empty function for an empty slot or a
    // code outside the tables).
    const Script_Action_Handler& Script_Action_Slot(int code) const;
    const Script_Condition_Handler& Script_Condition_Slot(int code) const;
    // Whether a code is a valid action or condition code at all.
    bool Script_Action_Valid(int code) const;
    bool Script_Condition_Valid(int code) const;

    // ---- parameter codecs: letters 'A'..'t' and calibration sub-blocks 0x81..0x86 ----
    // Encoders arm the code's frame; decoders read the pair at the reply cursor.
    bool Set_CFG_Encoder(uint8_t code, CFG_Codec_Handler encoder);
    bool Set_CFG_Decoder(uint8_t letter, CFG_Codec_Handler decoder);
    void Set_CFG_Parameter(uint8_t code);   // runs the encoder of a code; others do nothing
    void Get_CFG_Parameter(uint8_t letter); // runs the decoder of a letter; others do nothing

    // ---- the interpreter ----
    void Script_Add(int32_t value);
    // Writes a script from cell 1 (a builder's program), leaves Script_PC at 1, and records
    // what the script is (a request waits for the main poll rather than cut a read or write).
    void Script_Load(std::span<const int32_t> cells, Script_Kind kind);
    // A nested call (from an event loop that a modal box runs inside a step) is ignored.
    void Script_Run();
    void Script_Chain();
    void Script_Action();
    void Script_Condition();
    void Serve_Request();
    void Script_Error();
    // Lowers Script_PC by `steps` (a reply time-out's step back); never below cell 0.
    void Script_Step_Back(int steps);

    // ---- scripts ----
    void Script_Connect();               // writes the connect script and runs it
    void Script_Main_Poll();             // chain 0
    void Script_Read_Car();              // 1
    void Script_Read_All();              // 2
    void Script_Write_Car();             // 4
    void Script_Write_All();             // 5
    void Script_Write_CLB_First();       // 6
    void Script_Write_RPM_Tab();         // 7
    void Script_Work_Mode();             // 8
    void Script_Gas_Fors();              // 9
    void Script_Control_0_1();           // 10
    void Script_Control_0_2();           // 11
    void Script_Write_Changed();         // 12
    void Script_Sweep_Step();            // 13
    void Script_Live_Only();             // 19
    void Script_Loader_Entry();
    void Script_Write_Service_Time();
    void Script_Read_Service_Timer();
    void Script_Clear_Errors();


    // ---- the car's configuration file (CFG_File.cpp) ----
    // Save and load run from the script sequencer (requests 10 and 9, the automatic save
    // after a write) and from the pages. Nothing is thrown: a name that names no file, a
    // folder that cannot be made and a file that cannot be written are reported with the
    // message window, and a failed history copy stays unreported.
    // A file name was set by a car number: the car file is saved automatically after a write.
    bool CFG_File_Named = false;
    // Car-file status of the page; cleared by every load.
    uint8_t Car_File_State = 0;
    // Full path of the file the next load reads (the file-open step sets it).
    std::string Load_Path;
    // The clock the history copies are filed by: the system's clock in a link just made or
    // reset; a test sets its own to file copies at times it chooses. Emptied, the system's
    // clock again.
    std::function<std::time_t()> History_Clock;

    // Request 10 (save) or 9 (load) with the file it carries runs: the file becomes the
    // current one (Settings' CFG_File_Path and CFG_File_Name, Load_Path for a load;
    // Car_File_State 0), then the observer's File_Chosen. A request dropped on the way leaves
    // the current file as it was: no car's file gets another car's data. Without a file (a
    // request asked with none) the current file stays; other requests: nothing.
    void CFG_File_Commit(uint8_t request, const CFG_File_Choice& file);
    // Whether the car file takes the automatic save that follows a read or a write: the page
    // names a file (CFG_File_Named) and the controller holds a car number that names one
    // (Configuration.Car_Number, read from it in this connection, or going to it with the
    // configuration). The file written is that number's (Save_Car_File), whichever file the
    // page names: a file saved as or typed for another car is written only by an explicit
    // save, and the car file of the controller before a link loss not at all. Nor while the
    // page holds what the controller does not: a change kept for Transmit, a file loaded,
    // curves shaped or set to their defaults and not yet written.
    bool CFG_Auto_Save_Due() const;
    // Saves the current configuration file (request 10, the automatic save, the firmware
    // loader). False when nothing was written: no valid name ("Error_CFG_file_not_select"
    // shown), a folder that cannot be made, or a failed write (both reported).
    bool Save_CFG_File();
    // The automatic save: the configuration into the file of the controller's own car
    // number in the configuration folder. When the page names another file, the car and
    // client texts stay as that car file holds them (they are the page's file's). False when
    // the controller holds no number that names a file, or nothing was written (reported as
    // Save_CFG_File).
    bool Save_Car_File();
    // Loads Load_Path (request 9). False when the file could not be read (nothing changed).
    bool Load_CFG_File();
    // Every configuration key in its order into the open key file, then the RPM-table keys
    // and the gas-diesel option keys; ERROR_ keys whose error bit is clear are deleted.
    void Write_CFG_Configuration(Key_File_Class& file);
    // The program keys, every configuration key present, the car keys, the gas-diesel
    // options and the RPM-table keys from the open key file.
    void Read_CFG_Configuration(Key_File_Class& file);
    // While not connected: the controller identification and work counters from the open file.
    void Read_CFG_Program(Key_File_Class& file);
    // Curve keys: the slopes are recomputed and every curve's keys written into the open file;
    // the gas point keys are written anew at the end of the file.
    void Write_CFG_Calibration(Key_File_Class& file);
    // History copy of a saved file of folder F and name N:
    // F/History/N'/yyyy.mm/dd_hh.mm.cfg (N' the name without extension), replacing a copy
    // of the same minute (the time from History_Clock). False when the copy
    // could not be made (nobody is told).
    bool Copy_CFG_To_History(const std::string& folder, const std::string& name);
    // Start-up, after the record's creation: all six curves to their defaults, the injector
    // type's limits, then the settings' file (when its name is valid and it reads): the
    // configuration and car keys, the model's controls, the curve keys.
    void CFG_Startup_Load();
    // Registers the injector list, the gas-diesel English texts and the curve codecs.
    void CFG_Data_Init();

    // ---- the configuration parameters on the wire (Param_Codecs.cpp) ----
    // What the codecs change on the windows goes to the observer.
    // Identity held by the controller: the 'A' word of the last whole-configuration reply
    // (kept apart from the record's Car_ID).
    int32_t CFG_ID_Received = 0;
    // Index of the second byte of the reply pair being decoded (3, 5, 7, ...).
    int32_t CFG_Reply_Cursor = 1;

    // Registers the letter encoders and decoders, the reply actions (32 whole
    // configuration, 89 service timer, 91 detonation correction) and the write lists'
    // actions (55, 56). Called once where the program binds its protocol
    // handlers; calling it again registers the same handlers again.
    void Param_Codecs_Init();
    // Whole configuration (reply to 0x27): every pair of the full list that lies inside the
    // block the controller reported (Len_Configuration) into the record; the fields beyond a
    // short block keep their values and "Error_CFG_Receiv" is shown once per connection.
    // Then the identity check and the page.
    void Receiv_CFG_All();
    // Service timer (reply to 0x2E): Service_Time and Service_Time_Cnt, the page, and the
    // service text queued when the interval has run out.
    void Receiv_Service_Timer();
    // Before the configuration list of a write-all: a loaded file's detonation-correction
    // switch back into the record.
    void Apply_DS_Correction();
    // Influence-factor limits: each keeps its factor's coefficient (|F| x 2^shift /
    // (R x 100)) at most 255 by moving the factor 5 toward zero; a factor that does not
    // settle within 40 steps becomes 0, and so does a factor whose support (field or raw
    // word R) is 0, and the supply factor when a step takes it below 0 (it has no sign).
    // Then the up-down's range R x 25500 div 2^shift, at most 95 (and -95; 0 for the supply
    // factor's minimum), and the position go to the page.
    void Infl_DiffPress_S_Limits();
    void Infl_DiffPress_B_Limits();
    void Infl_TempGas_S_Limits();
    void Infl_TempGas_B_Limits();
    void Infl_Power_Limits();
    // Enables or disables the page controls of one letter (letters without controls: none).
    void Enable_CFG_Param_Control(uint8_t letter, bool enabled);
    // The same for every letter 'A'..'t'.
    void Enable_CFG_Param_All(bool enabled);
    // The letter, and every letter marked for the coming send, take `state`; all other
    // letters take `other_state`.
    void Enable_CFG_Param_Only(uint8_t letter, bool state, bool other_state);

    // ---- the calibration curves on the wire (CLB_Codec.cpp) ----
    // Sub-block encoder of one code 0x81..0x86: starts a frame for the code and writes the
    // curve's 54 bytes at TX_Frame[2..55]. Nothing is armed. Other codes do nothing. The
    // curve's points are kept as the running write's (Request_State.Curve_Encoded).
    void Encode_CLB_Sub_Block(uint8_t code);
    // Whether every curve the controller has (the VAC curve only with a VAC input) is on
    // the page as the controller holds it (Request_State.Held_Curve): the car file may
    // take them.
    bool CLB_Page_Held() const;
    // Script actions after commands 0x28 (slot 34) and 0x29 (slot 36): decode the reply in
    // RX_Frame into the curves. A curve whose 54 bytes do not lie wholly inside the block
    // length the identification gave keeps its values; the first such short reply of a
    // connection (each run of the connect script) shows "Error_CLB_Receiv". A curve
    // decoded is the controller's (Request_State.Curve_Read).
    void Receiv_CLB_Gas_RPM();
    void Receiv_CLB_TPS_VAC();
    // Registers the sub-block encoders and the two decoders in their action slots.
    void CLB_Codec_Init();

    // ---- write lists (Write_Lists.cpp) ----
    Block_List_Class Block_List;
    // Code remembered for the pending immediate send (the last letter changed).
    uint8_t Transmit_Now_Code = 0;
    // Work script chosen by action 55: 2 write all, 4 calibration first, else the main poll.
    uint8_t Work_Script_Select = 0;

    // Appends a code; a full list takes no more.
    void Add_Block_Code(uint8_t code);
    // The lists; each starts afresh and returns its count.
    int Build_Full_List();      // 'A'..'r', then 's', 't' with the VAC input
    int Build_CLB_List_1();     // 0x81, 0x82, 'A'
    int Build_CLB_List_2();     // 0x83, 0x84, 0x85, 0x86 with the VAC input, 'A'
    // The marked letters (and the letter of the current request when it is not among
    // them), each with its dependants, without repeats, then one closing 'A'; the marks are
    // cleared. One letter alone gives its own list exactly ('A' alone: A, A).
    int Build_Changed_List();
    // Packs the current list into TX_Frame from byte 2 on, through the codes' encoders. The
    // single frames the encoders arm are never sent. At most 255 packed bytes.
    void Pack_Block_List();
    // Letters marked for the coming send: Transmit_Now_Code := letter, and the letter joins
    // the marked set.
    void CFG_Letter_Mark(uint8_t letter);
    const std::vector<uint8_t>& CFG_Marked_Letters() const;
    void CFG_Marks_Clear();
    // Enables or disables the controls of every marked letter.
    void Enable_CFG_Param_Marked(bool enabled);
    void Select_Work_Script();        // 55
    void Show_Transmission_Status();  // 56
    // A write request that would send a temperature (letters I, R, Y, g) while the
    // temperature table cannot be read: true, and the table's message has been shown (once
    // per loss of the table). Requests that send no temperature are never refused.
    bool Write_Request_Refused(uint8_t request);

    // ---- the port and its timers (Controller_Link_Port.cpp) ----
    // The link owns its serial port and the timers that pace the dialogue; their handlers
    // are the members below. What a window shows of them is reported to the observer.
    // Every member here runs on the user-interface thread (the port's event thread hands
    // its events over to it).

    // The watchdog's time without a valid reply before it drops the link (Timer_Connect's
    // interval). The program keeps Default_Watchdog_Ms; tests shorten it with Watchdog_Time.
    static constexpr int Default_Watchdog_Ms = 5000;
    // A reply not begun this long after its frame was written is a time-out.
    static constexpr int Reply_Timeout_Ms = 1500;

    // The serial port: 9600 8N1, no flow control; its name is the settings' Port_Name when
    // it is (re)opened. Made with the link, closed and gone with it.
    std::unique_ptr<TComPort> ComPort;
    // Frame pacing and reply time-out; the connection watchdog; a connected link's check
    // that both keep running; the script's wait operation. Made with the link, off.
    std::unique_ptr<TTimer> Timer_Sending;
    std::unique_ptr<TTimer> Timer_Connect;
    std::unique_ptr<TTimer> Timer_Check_Tx;
    std::unique_ptr<TTimer> Timer_Wait;
    int Watchdog_Ms = Default_Watchdog_Ms;
    // The receive handler is running (a nested call from a modal loop is ignored).
    bool Receive_Busy = false;
    // The watchdog's time ran out while a reply was being read: the reply is judged first,
    // as one that had come just in time; the watchdog runs after it unless it was valid.
    bool Watchdog_Held = false;
    // Held while a watchdog run reports.
    bool Watchdog_Report_Busy = false;

    // Sets the watchdog's time (milliseconds, > 0), the timer's interval with it: a running
    // watchdog starts again with the new time.
    void Watchdog_Time(int ms);
    // Closes the port, clears the port error flag and opens the port named by the settings;
    // a device that refuses its line settings leaves the port closed (Set_Port_Closed).
    void Reopen_Port();
    // Closes the port without any report (its handlers are dropped first): the owner of the
    // link goes. The link takes no more port events afterwards.
    void Port_Shut();

    // Timer_Sending's tick: an armed frame goes out, a port that failed is reopened once it
    // is listed, a probe repeats, a missing reply is resent or steps its script back.
    void Timer_SendingTimer(TObject* sender);
    // Writes the armed frame (a copy kept in Sent_Frame) and starts the reply time-out; a
    // port that is not open is reopened instead when it is listed.
    void Transmit_Frame();
    // The reply's first bytes came: the reply time-out stops and the reply is read as its
    // bytes arrive, without holding the window thread; Reply_Read judges it once it is
    // whole (or the port's read time-outs ended it short).
    void ComPortRxChar(TCustomComPort* sender, int count);
    void Reply_Read(int expected, int n);
    // The watchdog: no valid reply for Watchdog_Ms. What the link was doing is dropped and
    // named; a connected link starts again as after an open, an unconnected one probes.
    void Timer_ConnectTimer(TObject* sender);
    void Timer_Check_TxTimer(TObject* sender);
    void Timer_WaitTimer(TObject* sender);

    // ---- connection states ----
    void ComPortAfterOpen(TCustomComPort* sender);
    void ComPortAfterClose(TCustomComPort* sender);
    // The port is closed (or failed to open): not connected, the watchdog off, the send
    // timer on to reopen it once it is listed.
    void Set_Port_Closed();
    // The port failed: closed, and the connect script armed (the loader keeps polling).
    void Port_Error();
    // Script action 24: the controller answered the connect script.
    void Set_Connected();
    // The link is down: what it was doing dropped and named (Drop_Link_Work), the watchdog
    // off, the live status forgotten, the observer told (Link_Not_Connected).
    void Set_Not_Connected();
    // Why what the link was doing is dropped: the watchdog ran out (its message may name the
    // last frame), or the port was lost or failed.
    enum class Link_Drop_Cause { Watchdog, Port_Lost };
    // The one routine that drops what the link was doing and says so: the running read,
    // write or loader entry, every waiting request (a save is done at once: its file needs
    // no link) and a send-now change inside its delay, each named once, in one message in
    // the chosen language (the observer's Dropped_Work_Named). With the link up until now the
    // controller's car number and the pending automatic save are forgotten.
    void Drop_Link_Work(Link_Drop_Cause cause);

private:
    // Controller_Link_Port.cpp: the port and the timers made, with their handlers; the
    // timers off at their start intervals.
    void Port_Setup();
    void Port_Timers_Reset();

    // Frames.cpp
    uint16_t Image_Remaining() const;   // bytes of the table image not yet transferred
    void Send_Count_Request(uint8_t command, uint8_t count);
    void Send_Data_Frame(uint8_t command, uint8_t first, uint8_t second);
    void Send_List_Frame(uint8_t command);

    // Script.cpp: the tables and the interpreter's own steps.
    static constexpr int First_Action = 20;
    static constexpr int Last_Action = 199;
    static constexpr int First_Condition = 200;
    static constexpr int Last_Condition = 254;
    std::array<Script_Action_Handler, Last_Action + 1> Actions;
    std::array<bool, Last_Action + 1> Action_Valid{};
    std::array<bool, Last_Action + 1> Action_Own{};
    std::array<Script_Condition_Handler, Last_Condition + 1> Conditions;
    std::array<bool, Last_Condition + 1> Condition_Valid{};
    std::array<bool, Last_Condition + 1> Condition_Own{};
    std::array<CFG_Codec_Handler, 256> Encoders;
    std::array<CFG_Codec_Handler, 256> Decoders;
    bool Running = false;   // Script_Run is under way (a nested call is ignored)

    int32_t Cell(int32_t index) const;
    void Report_Script_Error(int32_t pc, int32_t value);
    void Own_Action(int code, Script_Action_Handler handler);
    void Own_Condition(int code, Script_Condition_Handler handler);
    void Load_Script(Script_Kind kind, std::initializer_list<int32_t> cells);
    void Set_Up_Tables();
    void Run_Control(int32_t op);
    void Dispatch(int32_t v);
    bool Serve_Start_Request();

    // CFG_File.cpp
    void Show_Text(uint8_t type, const std::string& text);
    CFG_Page Page() const;   // the page Save and Load were started on
    // Opens the configuration folder, making it when it is missing. False (reported) when it
    // cannot be made.
    bool Folder_Ready();
    std::time_t Now() const;   // the history copies' clock
    bool Save_File(const std::string& name, bool car_keys_from_page);
    std::vector<std::pair<std::string, std::string>> Page_Controller_Values();

    // Param_Codecs.cpp: a short configuration block was reported, in the connection
    // (Script_Connect_Count) of that report.
    bool Short_Block_Reported = false;
    uint32_t Short_Block_Reported_In = 0;
    void Run_Limit(Infl_Factor which);
    bool Identity_Differs() const;
    void Show_Key_Message(const char* key);

    // CLB_Codec.cpp: a short calibration reply was reported, in the connection of that report.
    bool Error_Shown = false;
    uint32_t Error_Shown_In = 0;
    std::size_t Data_Length(uint8_t block_length) const;
    void Report_Short_Reply();
    void Decode_Block(int first, int count, uint8_t block_length);

    // Write_Lists.cpp: the letters marked for the coming send.
    std::vector<uint8_t> Marked;
    std::vector<uint8_t> Letters_To_Send(uint8_t request) const;

};
