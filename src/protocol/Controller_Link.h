// The dialogue with the controller as one object: what the link holds (the frames being
// built and sent, the script cells and their program counter, the waiting requests, the
// loader's dialogue, the live values read, the status line, the car-file bookkeeping) and
// the routines that work on it. The frame builders, decoders and script steps are its
// members, written in the protocol unit each belongs to (Frames.cpp, Script.cpp,
// Loader.cpp, ...); a routine that holds no state of the link stays a free function there.
//
// User-interface thread only, like everything the dialogue touches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/Password_List.h"
#include "protocol/CFG_File.h"
#include "protocol/CLB_Codec.h"
#include "protocol/Frames.h"
#include "protocol/Param_Codecs.h"
#include "protocol/Protocol_Hooks.h"
#include "protocol/Request_State.h"
#include "protocol/Script.h"
#include "protocol/Write_Lists.h"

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
    // asked ahead of it (Protocol_Hooks.Send_Now_Ahead). False (nothing asked) for code 0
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

    // ---- link timers and hooks (Protocol_Hooks.cpp) ----
    // The main window's three dialogue timers as the protocol switches them; the main
    // window binds them at creation. Reset() unbinds them (their state cleared).
    Link_Timer Link_Timer_Sending;   // Timer_Sending: frame pacing and reply time-out
    Link_Timer Link_Timer_Connect;   // Timer_Connect: the connection watchdog
    Link_Timer Link_Timer_Wait;      // Timer_Wait: the script's wait operation
    // What the frame builders and the sequencer reach outside the protocol; Reset() clears
    // every hook.
    Protocol_Hooks_Class Protocol_Hooks;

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
    // What the file routines do beyond the record (unset hooks are skipped).
    CFG_File_Hooks_Class CFG_File_Hooks;

    // Request 10 (save) or 9 (load) with the file it carries runs: the file becomes the
    // current one (Settings' CFG_File_Path and CFG_File_Name, Load_Path for a load;
    // Car_File_State 0), then the File_Chosen hook runs. A request dropped on the way leaves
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
    void Write_CFG_Configuration();
    // The program keys, every configuration key present, the car keys, the gas-diesel
    // options and the RPM-table keys from the open key file.
    void Read_CFG_Configuration();
    // History copy of a saved file of folder F and name N:
    // F/History/N'/yyyy.mm/dd_hh.mm.cfg (N' the name without extension), replacing a copy
    // of the same minute (the time from CFG_File_Hooks.Clock when set). False when the copy
    // could not be made (nobody is told).
    bool Copy_CFG_To_History(const std::string& folder, const std::string& name);
    // Start-up, after the record's creation: all six curves to their defaults, the injector
    // type's limits, then the settings' file (when its name is valid and it reads): the
    // configuration and car keys, the model's controls, the curve keys.
    void CFG_Startup_Load();
    // Registers the injector list, the gas-diesel English texts, the curve codecs and the
    // file hooks of the protocol (Save_CFG_File, Load_CFG_File, the automatic save's due).
    void CFG_Data_Init();

    // ---- the configuration parameters on the wire (Param_Codecs.cpp) ----
    // What the codecs change on the windows goes through CFG_Codec_Hooks (bound by the
    // windows that own the controls; an unbound hook does nothing).
    CFG_Codec_Hooks_Class CFG_Codec_Hooks;
    // Identity held by the controller: the 'A' word of the last whole-configuration reply
    // (kept apart from the record's Car_ID).
    int32_t CFG_ID_Received = 0;
    // Index of the second byte of the reply pair being decoded (3, 5, 7, ...).
    int32_t CFG_Reply_Cursor = 1;

    // Registers the letter encoders and decoders, the reply actions (32 whole
    // configuration, 89 service timer, 91 detonation correction) and the write lists with
    // their actions (55, 56) and hooks. Called once where the program binds its protocol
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
    CLB_Codec_Hooks_Class CLB_Codec_Hooks;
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
    // Registers the sub-block encoders, the two decoders in their action slots and the
    // slope routines as protocol hooks.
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

private:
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

    // ==== end of the frames', script's, requests' and car file's part ====
};

// The link the program's dialogue runs on. A bridge while the windows and the tests move
// to a link they hold themselves: it goes when the main window owns its link and hands it
// to the service windows.
Controller_Link& Current_Link();
