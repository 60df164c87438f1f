#include "protocol/Controller_Link.h"

#include "data/Globals.h"
#include "platform/system/Date_Time.h"

#include <cstring>

namespace {

// What a link reports while no window observes it goes nowhere.
class Quiet_Observer final : public Controller_Link_Observer {};
Quiet_Observer Quiet;

}  // namespace

// A link just made is a link after Reset(): one place says what the start values are.
Controller_Link::Controller_Link() : Current_Observer(&Quiet)
{
    Port_Setup();
    Reset();
}

// The port goes first, without a report: its events would reach a link half gone.
Controller_Link::~Controller_Link()
{
    Port_Shut();
}

void Controller_Link::Observe(Controller_Link_Observer* observer)
{
    Current_Observer = observer ? observer : &Quiet;
}

void Controller_Link::Reset()
{
    // No window follows a link just made.
    Observe(nullptr);
    // The loader's dialogue, the live values, the status line, the identification.
    // No port open, no controller identified, no clearing of its error memory asked.
    Port_Open = false;
    Ident_Status = 0;
    Error_Control_Word = 0;
    // The loader's dialogue: the file closed, no transfer, no boot loader seen.
    Firmware_File.Close();
    Loader_Window_Active = Loader_Mode = Loader_Connected = Loader_Resume = false;
    Loader_File_Open = false;
    Loader_Prompt_State = 0;
    Loader_Record_Start = 0;
    Loader_Record_Kind = 0;
    Loader_Data_Count = -1;
    Previous_Count = -1;
    Current_Record = Firmware_Record{};
    Loader_Version_Text.clear();
    Loader_Version = Loader_Type = File_Type = 0;
    File_Version_Code = 0;
    Loader_File_Name.clear();
    Loader_Progress = Loader_Progress_Max = 0;
    // The live values and the last status seen: the next reply refreshes every display.
    Live_Values = Live_Values_Class{};
    Level_Mode = 0;
    Status_Word = 0;
    Status_Word_Known = false;
    Error_Word = 0;
    Work_Mode = 0;
    // No controller identified.
    Program_Version_Code = 0;
    Program_Name_Text.clear();
    // An empty status line and a link not yet heard.
    Status_Queue = KardunMSG_Class{};
    Status_Line = Status_Line_State{};
    Status_Message_Shown = 0;
    Link_Percent = 0;
    Link_Step = 1;
    // The frames, the script, the requests, the car file and the codecs.
    // Frames: buffers zeroed, lengths and flags to their start values.
    std::memset(TX_Frame, 0, sizeof TX_Frame);
    std::memset(Sent_Frame, 0, sizeof Sent_Frame);
    std::memset(RX_Frame, 0, sizeof RX_Frame);
    std::memset(RPM_Tab_Image, 0, sizeof RPM_Tab_Image);
    Frame_Length = 5;
    Reply_Length = 3;
    Write_Frame_Length = 0;
    Frame_Pending = false;
    Len_Current_Data = Len_Configuration = Len_Calibration_1 = Len_Calibration_2 = 0;
    RPM_Tab_Position = 0;
    RPM_Tab_Image_Length = 0;
    RPM_Tab_Cols = 13;
    RPM_Tab_Rows = 24;
    Probe_Count = 0;
    Password_Write_Block.fill(Password_Pad);
    // Script: empty cells and state, the requests forgotten, plugged handlers removed and
    // the built-in ones restored. Script_Connect_Count goes on counting: what was reported
    // once per connection stays reported for the connection it was.
    for (auto& c : Script)
        c = 0;
    Script_PC = 0;
    Script_Pause = false;
    Script_Error_Shown = false;
    Script_Flag_27 = 0;
    Sweep_Flag = 0;
    Request_State.Reset();
    Running = false;
    Set_Up_Tables();
    // The link's timers off at their start intervals (the port is left as it is).
    Port_Timers_Reset();
    // Car file: no file named by a car number, no load path, history copies by the
    // system's clock.
    CFG_File_Named = false;
    Car_File_State = 0;
    Load_Path.clear();
    History_Clock = sys::Now;
    // Codecs: identity and cursor cleared, nothing reported yet.
    CFG_ID_Received = 0;
    CFG_Reply_Cursor = 1;
    Short_Block_Reported = false;
    Short_Block_Reported_In = 0;
    Error_Shown = false;
    Error_Shown_In = 0;
    // Write lists: empty list, no marks, codes cleared.
    Block_List = Block_List_Class{};
    Marked.clear();
    Transmit_Now_Code = 0;
    Work_Script_Select = 0;
}
