#include "protocol/Controller_Link.h"

#include "data/Globals.h"

namespace {

// What a link reports while no window observes it goes nowhere.
class Quiet_Observer final : public Controller_Link_Observer {};
Quiet_Observer Quiet;

}  // namespace

Controller_Link::Controller_Link() : Current_Observer(&Quiet) {}
Controller_Link::~Controller_Link() = default;

void Controller_Link::Observe(Controller_Link_Observer* observer)
{
    Current_Observer = observer ? observer : &Quiet;
}

void Controller_Link::Reset()
{
    // No window follows a link just made.
    Observe(nullptr);
    // ==== the loader's, live values', status line's and identification's resets ====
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
    // ==== end ====
    // ==== the frames', script's, requests' and car file's resets ====
    // ==== end ====
}

Controller_Link& Current_Link()
{
    static Controller_Link link;
    return link;
}
