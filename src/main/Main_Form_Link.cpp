// The main window's side of the dialogue: what the link reports of its port, its replies
// and its connection states shown on the status row and the pages, and the window's own
// small timers around them (link quality, after-connect check, status line).
// Everything here runs on the user-interface thread.
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/Busy_Guard.h"
#include "data/Call_Hook.h"
#include "data/Configuration.h"
#include "data/Globals.h"
#include "data/Injectors.h"
#include "data/Settings.h"
#include "protocol/Controller_Link.h"
#include "protocol/Status_Queue.h"
#include "language/Language.h"
#include "main/Main_Form.h"
#include "protocol/CFG_File.h"
#include "protocol/Frames.h"
#include "protocol/Live_Data.h"
#include "protocol/Loader.h"
#include "protocol/Request_Codes.h"
#include "protocol/Script.h"
#include "protocol/Write_Lists.h"
#include "windows/ICO_Window.h"
#include "windows/Loader_Window.h"
#include "windows/MSG.h"
#include "windows/Password_Window.h"
#include "windows/Port_Window.h"

namespace {

// The pages draw a reply's values only after the receive has armed the next frame and
// started its delay, so that the drawing never lengthens the poll's cycle: inside a
// receive the decoder's call only marks the drawing as due.
struct Live_Draw_State {
    bool Due = false;       // values decoded in this receive wait to be drawn
    bool Drawing = false;   // the receive is drawing them now
};
Live_Draw_State Live_Draw;

void Draw_Due_Live_Values(TForm_KardunGAS& Form)
{
    if (!Live_Draw.Due)
        return;
    Live_Draw.Due = false;
    Busy_Guard Guard(Live_Draw.Drawing);
    Form.Show_Live_Values();
}

}  // namespace

// ---------------------------------------------------------------- what the link reports

void TForm_KardunGAS::Frame_Written()
{
    Panel_ProtokolStatus->Color(clBlue);
}

void TForm_KardunGAS::Reply_Receiving()
{
    Live_Draw.Due = false;
}

void TForm_KardunGAS::Reply_Accepted()
{
    Panel_ProtokolStatus->Color(clLime);
    Link_Quality_Full();
}

void TForm_KardunGAS::Reply_Ended(bool Port_Failed)
{
    Draw_Due_Live_Values(*this);
    if (!Port_Failed)
        Refresh_After_Reply();
}

bool TForm_KardunGAS::Reply_Closes_Program()
{
    if (!Version_Error_Closed)
        return false;
    Close();
    return true;
}

bool TForm_KardunGAS::Port_Listed()
{
    return Port_Exists();
}

void TForm_KardunGAS::Port_State_Shown(bool Open)
{
    Panel_PortStatus->Caption(Settings.Port_Name);
    Panel_PortStatus->Color(Open ? clLime : clRed);
    Panel_PortStatus->Font().Color(Open ? clBlue : clWhite);
}

void TForm_KardunGAS::Port_Error_Shown()
{
    Link_Quality_Reset();
    Timer_Connect_Stabil->Enabled(false);
}

void TForm_KardunGAS::Port_Error_Paused()
{
    if (Form_Port)
        Form_Port->Port_Error_Pause();
}

bool TForm_KardunGAS::Send_Now_Held()
{
    return RPM_Tab_Send_Pending;
}

void TForm_KardunGAS::Send_Now_Given_Up()
{
    RPM_Tab_Send_Pending = false;
    Timer_Transmit_Now->Enabled(false);
}

// One message says every key: a later message would replace an earlier one.
void TForm_KardunGAS::Dropped_Work_Named(const std::vector<std::string>& Keys)
{
    if (Keys.size() == 1) {
        Show_Message(Message_Type::Language_Key, Keys.front(), clRed);
    } else if (!Keys.empty()) {
        std::string Text;
        for (const std::string& Key : Keys)
            Text += (Text.empty() ? "" : "\n") + Language_Text(Key);
        Show_Message(Message_Type::Text, Text, clRed);
    }
}

void TForm_KardunGAS::Refresh_After_Reply()
{
    if (Button_OSC_StartStop->Down())
        OSC_Append_Live();   // draws the traces
    Call_Hook(Refresh_Sweep_Step);
    Call_Hook(Refresh_RPM_Tab_Live_Cell);
}

// ---------------------------------------------------------------- small timers

void TForm_KardunGAS::Timer_ErrorTimer(TObject* Sender)
{
    Link.Next_Status_Message();
}

void TForm_KardunGAS::Timer_After_ConnectTimer(TObject* Sender)
{
    Timer_After_Connect->Enabled(false);
    // The engine still stands: look again later. A speed no engine runs at points to a
    // wrong R.P.M. source.
    if (Link.Live_Values.Live_RPM == 0)
        Timer_After_Connect->Enabled(true);
    else if (RPM_Out_Of_Range())
        Show_MiniCFG(MiniCFG_View_RPM_Source);
}

void TForm_KardunGAS::Timer_Connect_StabilTimer(TObject* Sender)
{
    const int New_Interval =
        Link.Link_Quality_Tick(Timer_Connect_Stabil->Interval(), Settings.Reply_Delay,
                            Link.Timer_Connect->Interval());
    if (New_Interval > 0) {
        Timer_Connect_Stabil->Enabled(false);
        Timer_Connect_Stabil->Interval(New_Interval);
        Timer_Connect_Stabil->Enabled(true);
        return;
    }
    Link_Quality_Show();
    // The first fall after a reply came late by the reply's own wait; the rest keep step.
    if (Link_Fall_Ms > 0 && Timer_Connect_Stabil->Interval() != Link_Fall_Ms)
        Timer_Connect_Stabil->Interval(Link_Fall_Ms);
}

// ---------------------------------------------------------------- link quality panel

void TForm_KardunGAS::Link_Quality_Full()
{
    const int Fresh_Ms = Link.Link_Quality_Full(Settings.Reply_Delay);
    // A fresh reply's first tick (Reply_Delay + 20 ms on) only tunes the fall from the
    // watchdog's time, whole again with this reply. Tuned here, the fall starts when it did,
    // and a steady poll, whose next reply always comes before then, wakes the window thread
    // for no tick of this timer at all.
    Link_Fall_Ms = Link.Link_Quality_Tick(Fresh_Ms, Settings.Reply_Delay, Link.Watchdog_Ms);
    Timer_Connect_Stabil->Enabled(false);
    Timer_Connect_Stabil->Interval(Fresh_Ms + Link_Fall_Ms);
    Timer_Connect_Stabil->Enabled(true);
    Link_Quality_Show();
}

// While the main window is disabled the loader window's panel stands in for the main one.
void TForm_KardunGAS::Link_Quality_Show()
{
    TPanel* Panel = Enabled() ? Panel_ConnectStatus_PerCent
                              : Form_Loader ? Form_Loader->Panel_Connect_Loader_PerCent : nullptr;
    if (!Panel)
        return;
    const Link_Quality_Colours C = Link_Quality_Colour(Link.Link_Percent);
    Panel->Color(C.Colour);
    Panel->Font().Color(C.Font_Colour);
    Panel->Caption(Link_Percent_Text(Link.Link_Percent));
}

void TForm_KardunGAS::Link_Quality_Reset()
{
    TPanel* Panel = Panel_ConnectStatus_PerCent;
    TPanel* State = Panel_ConnectStatus;
    if (!Enabled()) {
        if (!Link.Loader_Window_Active || !Form_Loader)
            return;
        Panel = Form_Loader->Panel_Connect_Loader_PerCent;
        State = Form_Loader->Panel_Connect_Loader;
    }
    Panel->Color(State->Color());
    Panel->Font().Color(State->Font().Color());
    if (State->Color() == clRed)
        Panel->Caption("0%");
}

// ---------------------------------------------------------------- connection states

void TForm_KardunGAS::Link_Not_Connected(bool Link_Dropped)
{
    Timer_After_Connect->Enabled(false);
    Panel_ConnectStatus->Color(clRed);
    Panel_ConnectStatus->Font().Color(clWhite);
    Panel_ConnectStatus->Caption(Language_Text("Panel_ConnectStatus_Not_Connect"));
    Label_ERR_CPU_Freq_MHz->Caption("0");
    Label_ERR_Quartz_Freq_Err->Visible(false);
    Enable_Link_Buttons(false);
    // A password write not yet acknowledged has failed with the link.
    Password_Link_Dropped();
    Link_Quality_Reset();
    Inject_Num.UpDown->Max(Injector_Num_Max);
    // A controller of a refused version disabled the window; the link is gone now. The
    // loader window keeps it disabled while it is open. No car file is named by it.
    if (!Enabled()) {
        Link.CFG_File_Named = false;
        if (!Link.Loader_Window_Active)
            Enabled(true);
    }
    Panel_ProtokolStatus->Visible(false);
    Button_Select_ComPort->Visible(true);
    // A compact view opened on a live link closes with it. One opened without a link stays:
    // the port-settings view must outlast the reopen attempts of a port that fails to open.
    if (Link_Dropped)
        MiniCFG_Close();
}

void TForm_KardunGAS::Link_Connected()
{
    if (Form_Port)
        Form_Port->Close();
    Timer_After_Connect->Enabled(true);
    Link_Quality_Reset();
    Panel_ConnectStatus->Caption(Configuration.Program_Name);
    Panel_ConnectStatus->Color(clLime);
    Panel_ConnectStatus->Font().Color(clBlue);
    Panel_ProtokolStatus->Visible(true);
    Button_Select_ComPort->Visible(false);
    Enable_Link_Buttons(true);
}

void TForm_KardunGAS::Enable_Link_Buttons(bool Enabled)
{
    For_Each_Part([Enabled](auto& Part) {
        for (TButton* B : Part.Part_Link_Buttons())
            B->Enabled(Enabled);
    });
    Gas_Fors_Buttons_Enable(Enabled);
    Read_Guard_Refresh();
}

void TForm_KardunGAS::Gas_Fors_Buttons_Enable(bool Enable)
{
    if (!Enable)
        return;
    Button_Gas_Fors1->Enabled(true);
    for (int k = 2; k <= 8; ++k)
        Gas_Fors_Button(k)->Enabled(k <= Configuration.GI_Num);
}

// ---------------------------------------------------------------- work mode

void TForm_KardunGAS::Show_Work_Mode(uint8_t Mode, uint8_t Injector_Bits)
{
    if (!Link.Work_Mode_Changed(Mode))
        return;
    const auto Look = Work_Mode_Display(Mode);
    if (!Look)
        return;
    Panel_WorkMode->Caption(Language_Text(Look->Caption_Key));
    Panel_WorkMode->Color(Look->Colour);
    if (Look->Buttons_Follow_Injectors && Connected) {
        for (int k = 1; k <= 8; ++k)
            Gas_Fors_Button(k)->Down((Injector_Bits & (1u << (k - 1))) != 0);
        Gas_Fors_All_Sync();
    } else {
        Gas_Fors_All_Set(false);
    }
    Work_Mode_Leds(*this);
}

// ---------------------------------------------------------------- live values

void TForm_KardunGAS::Show_Live_Values()
{
    TTabSheet* Active = PageControl_KardunGAS->ActivePage();
    auto Show_Part = [&](auto& Part, const Live_Texts& T) {
        Part.Show_Live_Part(T, Part.Part_Sheet() && Part.Part_Sheet() == Active, *this);
    };
    // What keeps the values rather than drawing them takes them at once: the sweep's step,
    // the test drive's timing, the oscilloscope's recording (with its value boxes).
    if (!Live_Draw.Drawing) {
        Sweep_Live_Values();
        Drive_Live_Values();
        Show_Part(static_cast<Main_Form_Oscilloscope&>(*this), Link.Live_Label_Texts());
    }
    if (Link.Receive_Busy && !Live_Draw.Drawing) {
        Live_Draw.Due = true;
        return;
    }
    const Live_Texts T = Link.Live_Label_Texts();
    For_Each_Part([&](auto& Part) {
        if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(Part)>, Main_Form_Oscilloscope>)
            Show_Part(Part, T);
    });
    // The other views that show the live data (the big digits, the compact window's RPM)
    // are filled in by the window that owns them.
    if (ICO_State.ICO_Any_Open)
        Refresh_ICO_Windows();
    MiniCFG_Live_Values();
}
