// What the controller link reports, taken to the page or service window that shows it. The
// window is the link's observer from its creation until it goes; a report for the loader
// window while that window does not exist shows nothing, as before it was made.
#include "data/Key_File.h"
#include "data/Settings.h"
#include "main/Main_Form.h"
#include "protocol/Controller_Link.h"
#include "protocol/Status_Queue.h"
#include "windows/Loader_Window.h"
#include "windows/MSG.h"
#include "windows/Password_Window.h"
#include "windows/Port_Window.h"
#include "windows/RPM_Window.h"

namespace {

template <class Step>
void To_Loader_Window(Step&& Do)
{
    if (Form_Loader)
        Do(*Form_Loader);
}

}  // namespace

void TForm_KardunGAS::Observe_Link()
{
    Controller_Link_Observer* const Self = this;
    Link.Observe(Self);
    // Compared by address only: the probe is asked after the window went, too.
    Link_Hooks.Add("Controller_Link observer", [this] { Link.Observe(nullptr); },
                   [this, Self] { return &Link.Observer() == Self; }, &Link);
}

void TForm_KardunGAS::Loader_Connected_Shown()
{
    To_Loader_Window([](TForm_Loader& L) { L.Connected_Show(); });
}

void TForm_KardunGAS::Loader_Disconnected_Shown()
{
    To_Loader_Window([](TForm_Loader& L) { L.Disconnected_Show(); });
}

void TForm_KardunGAS::Loader_Progress_Shown()
{
    To_Loader_Window([](TForm_Loader& L) { L.Progress_Show(); });
}

void TForm_KardunGAS::Loader_Transfer_Ended(bool Complete)
{
    To_Loader_Window([Complete](TForm_Loader& L) { L.Transfer_End(Complete); });
}

void TForm_KardunGAS::Loader_File_Refused(const std::string& File, const std::string& Key)
{
    To_Loader_Window([&](TForm_Loader& L) { L.File_Refused(File, Key); });
}

void TForm_KardunGAS::Loader_Left()
{
    To_Loader_Window([](TForm_Loader& L) { L.Leave(); });
}

void TForm_KardunGAS::Show_Level_Mode(uint8_t Level_Mode)
{
    Main_Form_Configuration::Show_Level_Mode(Level_Mode);
}

void TForm_KardunGAS::Show_Error_Memo()
{
    Main_Form_Errors::Show_Error_Memo();
}

void TForm_KardunGAS::About_Program_Visible(bool Shown)
{
    GroupBox_About_Program->Visible(Shown);
}

void TForm_KardunGAS::About_Work_Visible(bool Shown)
{
    GroupBox_About_Work->Visible(Shown);
}

void TForm_KardunGAS::Status_Timer_Enable(bool On)
{
    Timer_Error->Enabled(On);
}

void TForm_KardunGAS::Status_Line_Changed(const Status_Line_State& Line)
{
    Show_Status_Line(Line);
}

// ---- the script and frames ----

void TForm_KardunGAS::Show_Message(uint8_t Type, const std::string& Text, int32_t Colour)
{
    ::Show_Message(Type, Text, Colour);
}

void TForm_KardunGAS::Page_Guard_Refresh()
{
    Read_Guard_Refresh();
}

void TForm_KardunGAS::Show_Loader_Window()
{
    To_Loader_Window([](TForm_Loader& L) { L.Show(); });
}

void TForm_KardunGAS::Report_Write_Refused(uint8_t Request)
{
    Write_Refused_Report(Request);
}

// The password requests' scripts are the password window's: without it nothing is loaded
// and the request is served with nothing sent.
void TForm_KardunGAS::Script_Write_Password()
{
    if (Form_PSW)
        Form_PSW->Script_Write_Password();
}

void TForm_KardunGAS::Script_Password_Default()
{
    if (Form_PSW)
        Form_PSW->Script_Password_Default();
}

// A search runs only while its window exists (the window's going ends it).
bool TForm_KardunGAS::Port_Search_On()
{
    return Form_Port && Port_Search.Port_Search_On;
}

void TForm_KardunGAS::Open_Next_Port()
{
    if (Form_Port)
        Form_Port->Open_Next_Port();
}

bool TForm_KardunGAS::Gas_Fors_Down(int k)
{
    const TButton* const Button = Gas_Fors_Button(k);
    return Button && Button->Down();
}

bool TForm_KardunGAS::Auto_Save_Held()
{
    return Car_File_Save_Held();
}

// ---- the car files and codecs ----

CFG_Page TForm_KardunGAS::Page_Shown()
{
    const TTabSheet* Shown = PageControl_KardunGAS ? PageControl_KardunGAS->ActivePage() : nullptr;
    if (Shown && Shown == TabSheet_Configuration)
        return CFG_Page::Configuration;
    if (Shown && Shown == TabSheet_Calibration)
        return CFG_Page::Calibration;
    return CFG_Page::Other;
}

void TForm_KardunGAS::File_Chosen()
{
    Edit_Car_Num->Text(Strip_Extension(Settings.CFG_File_Name));
    Car_File_Status_Show();
}

void TForm_KardunGAS::Show_Configuration()
{
    Main_Form_Configuration::Show_Configuration(*this);
}

void TForm_KardunGAS::Show_Service_Timer()
{
    Main_Form_Configuration::Show_Service_Timer();
}

void TForm_KardunGAS::DS_Correction_Show(bool On)
{
    Main_Form_Configuration::DS_Correction_Show(On);
}

void TForm_KardunGAS::Infl_Limits_Show(Infl_Factor Factor, int32_t Position, int32_t Minimum, int32_t Maximum)
{
    Main_Form_Configuration::Infl_Limits_Show(static_cast<int>(Factor), Position, Minimum, Maximum);
}

void TForm_KardunGAS::Enable_Control(const std::string& Control, bool Enabled)
{
    if (auto* C = dynamic_cast<TControl*>(Find_Component_Deep(Control)))
        C->Enabled(Enabled);
}

void TForm_KardunGAS::Draw_Calibration()
{
    Draw_Calibration_Chart();
}

void TForm_KardunGAS::RPM_Tab_Write_CFG(Key_File_Class& File)
{
    Main_Form_RPM_Tab::RPM_Tab_Write_CFG(File);
}

void TForm_KardunGAS::RPM_Tab_Read_CFG(Key_File_Class& File)
{
    Main_Form_RPM_Tab::RPM_Tab_Read_CFG(File);
}

bool TForm_KardunGAS::RPM_StartStop_Down()
{
    return Form_RPM && Form_RPM->Button_RPM_StartStop->Down();
}
