/*
 * Finds the serial port on which the controller answers, by scanning the machine's ports and
 * opening them in turn on the main window's port object. A timer drives the search. While no port
 * exists it ticks every 100 ms, turns the busy wheel and rescans. Once ports are found,
 * Search_Ports builds the try list and Open_Next_Port walks Try_Pos along it. When the list runs
 * out, a 1000 ms pause is followed by a fresh scan. The state lives in the global Port_Search,
 * which outlives the window, and the main window is reached only through the Port_Window_Hooks
 * callbacks.
 */
#include "windows/Port_Window.h"

#include <algorithm>
#include <initializer_list>

#include "data/Call_Hook.h"
#include "data/Globals.h"
#include "data/Settings.h"
#include "language/Language.h"
#include "language/Language_Fonts.h"
#include "platform/system/Serial_Ports.h"
#include "protocol/Controller_Link.h"
#include "protocol/Frames.h"
#include "protocol/Controller_Link.h"
#include "windows/Busy_Wheel.h"
#include "windows/Form_Build.h"

// Set by the constructor; the destructor clears it only while it still points to that window.
TForm_Port* Form_Port = nullptr;
Port_Search_Class Port_Search;
Port_Window_Hooks_Class Port_Window_Hooks;

namespace {

// Timer pacing (ms): rescans while waiting for a port, and the pause before a fresh scan.
constexpr int Waiting_Rescan_Ms = 100;
// Used after ports appear during waiting, after the try list is exhausted, and after a port error.
constexpr int Pause_Ms = 1000;
// The interval at creation. It differs from Waiting_Rescan_Ms, so a first tick that finds ports
// goes straight to trying, not through the "ports appeared" pause.
constexpr int Design_Timer_Ms = 500;

// Colours ($BBGGRR) of the waiting text and the busy wheel.
constexpr TColor Waiting_Colour = 0xFF0000;     // blue: searching
constexpr TColor Found_Colour = 0x008000;       // green: ports appeared
constexpr TColor Wheel_Current_Colour = 0xFF0000;
constexpr TColor Wheel_Other_Colour = 0xF0CAA6;
constexpr int Wheel_Pen_Width = 4;
constexpr int Wheel_Spokes = 20;

// Both port names the list keeps: the configured one and the one from the settings file.
void Configure_Port_List()
{
    // Set again before every read of the list, because a search keeps rewriting
    // Settings.Port_Name.
    sys::Set_Configured_Port(Settings.Port_Name);
    sys::Set_Kept_Port(Preferred_Port);
}

}  // namespace

void Port_Window_Reset()
{
    Port_Search = Port_Search_Class{};
    Port_Window_Hooks = Port_Window_Hooks_Class{};
}

bool Port_Exists()
{
    // Refreshed first, so the list keeps the configured name as it stands now.
    Configure_Port_List();
    return sys::Serial_Port_Listed(Settings.Port_Name);
}

// ---------------------------------------------------------------- scan and try order

bool Port_Is_Preferred(const std::string& Name)
{
    // Previous_Count is 0 on the first scan, and also after a scan that found nothing:
    // Search_Ports then empties Try_List while Try_Count stays 0.
    if (Port_Search.Previous_Count == 0)
        return Name == Preferred_Port;
    const auto& Previous = Port_Search.Try_List;
    // At scan time Try_List still holds the previous try list, since Search_Ports rebuilds it only
    // afterwards. So a port that appeared since then leads: with a previous list of A, B and a
    // scan finding A, B, C, C goes first.
    return std::find(Previous.begin(), Previous.end(), Name) == Previous.end();
}

std::vector<std::string> Enum_Serial_Ports(TStrings* Found_Lines)
{
    // Try_Count here is still the previous try list's length, repeats included, because
    // Search_Ports set it to Try_List's size.
    Port_Search.Previous_Count = Port_Search.Try_Count;
    Port_Search.Try_Count = 0;
    Port_Search.Preferred_Found = false;
    Configure_Port_List();
    const sys::Serial_Port_Map Map;
    std::vector<std::string> Order;
    std::string Name;
    // The loop ends when Map.Value returns false. An empty name is skipped without being counted
    // or listed.
    for (std::size_t Index = 0; Map.Value(Index, Name); ++Index) {
        if (Name.empty())
            continue;
        ++Port_Search.Try_Count;
        if (Found_Lines)
            Found_Lines->Add(Name);
        if (Port_Is_Preferred(Name)) {
            Port_Search.Preferred_Found = true;
            // Each preferred name is put in front. With several, the last one met leads and is the
            // one left in Settings.Port_Name, which Build_Try_List then repeats.
            Order.insert(Order.begin(), Name);
            Settings.Port_Name = Name;
        } else {
            Order.push_back(Name);
        }
    }
    Port_Search.Ports_Found = Port_Search.Try_Count;
    return Order;
}

// Worked example: Order P, A, B, C with P preferred gives P, A, P, B, P, C. Order P, A gives P, A,
// and P alone gives P.
std::vector<std::string> Build_Try_List(const std::vector<std::string>& Order, bool Preferred_Found,
                                        const std::string& Port_Name)
{
    std::vector<std::string> List;
    const bool Retry_Preferred = Preferred_Found && Order.size() > 1;
    for (std::size_t i = 0; i < Order.size(); ++i) {
        List.push_back(Order[i]);
        const bool Names_Remain = i + 1 < Order.size();
        // The inequality keeps the preferred entry from being followed by itself; Names_Remain
        // keeps the list from ending with a repeat.
        if (Retry_Preferred && Order[i] != Port_Name && Names_Remain)
            List.push_back(Port_Name);
    }
    return List;
}

// ---------------------------------------------------------------- the window

TForm_Port::TForm_Port(TComponent* Owner, Controller_Link& Link) : TForm(Owner), Link(Link)
{
    Form_Port = this;
    Name("Form_Port");
    Caption("Search COM ports");
    BorderStyle(TBorder_Style::Single);
    BorderIcons(biSystemMenu);
    FormStyle(TForm_Style::Stay_On_Top);
    Position(TPosition::Main_Form_Center);
    ClientWidth(Design_Client_Width);
    ClientHeight(Design_Client_Height);

    // Waiting face: the text beside the busy wheel.
    Panel_Port_Search = build::Panel(this, this, "Panel_Port_Search", "", 0, 0,
                                     Design_Client_Width, Design_Client_Height);
    Panel_Port_Search->Visible(false);
    Label_Port_Search = build::Make<TLabel>(this, Panel_Port_Search, "Label_Port_Search", 8, 8, 193, 113);
    Label_Port_Search->AutoSize(false);
    Label_Port_Search->WordWrap(true);
    Label_Port_Search->Alignment(TAlignment::Center);
    Label_Port_Search->Layout(TText_Layout::Center);
    Label_Port_Search->Caption("");
    Image_Port_Wait = build::Make<TImage>(this, Panel_Port_Search, "Image_Port_Wait", 208, 8, 113, 113);
    Image_Port_Wait->Stretch(true);
    Image_Port_Wait->Transparent(true);

    // Trying face: how many ports, the one now tried and its place in the order, the list.
    Panel_Port = build::Panel(this, this, "Panel_Port", "", 0, 0, Design_Client_Width,
                              Design_Client_Height);
    Label_Port_Quantity = build::Label(this, Panel_Port, "Label_Port_Quantity", "Ports", 8, 13);
    Panel_Port_Quantity = build::Panel(this, Panel_Port, "Panel_Port_Quantity", "", 84, 8, 48, 23);
    Label_Port_Name = build::Label(this, Panel_Port, "Label_Port_Name", "Port Name", 8, 46);
    Panel_Port_Name = build::Panel(this, Panel_Port, "Panel_Port_Name", "", 84, 41, 110, 23);
    for (TPanel* P : {Panel_Port_Quantity, Panel_Port_Name})
        P->BevelOuter(TBevel_Cut::Lowered);
    Label_Port_Number = build::Label(this, Panel_Port, "Label_Port_Number", "", 200, 46);
    Memo_Ports_Name = build::Make<TMemo>(this, Panel_Port, "Memo_Ports_Name", 226, 8, 95, 84);
    Memo_Ports_Name->ReadOnly(true);
    Memo_Ports_Name->OnClick = [this](TObject* Sender) { Memo_Ports_NameClick(Sender); };
    ProgressBar_Port = build::Make<TProgressBar>(this, Panel_Port, "ProgressBar_Port", 8, 102, 313, 17);

    // Every tick goes through Timer_Select_ComPortTimer, which always ends in a rescan.
    Timer_Select_ComPort = build::Timer(this, "Timer_Select_ComPort", Design_Timer_Ms);
    Timer_Select_ComPort->OnTimer = [this](TObject* Sender) { Timer_Select_ComPortTimer(Sender); };

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TClose_Action& Action) { FormClose(Sender, Action); };
}

TForm_Port::~TForm_Port()
{
    // Cleared so that the connect probe no longer sees a search running once the window is gone.
    Port_Search.Port_Search_On = false;
    if (Form_Port == this)
        Form_Port = nullptr;
}

void TForm_Port::FormCreate(TObject* Sender)
{
    // Starts with no list and no entry tried, so the first Open_Next_Port begins at entry 0.
    Port_Search.Try_List.clear();
    Port_Search.Try_Count = 0;
    Port_Search.Try_Pos = -1;
    Port_Search.Port_Search_On = false;
}

void TForm_Port::FormActivate(TObject* Sender)
{
    Panel_Port->DoubleBuffered(true);
    Font_Set_Form(this);
    for (TPanel* P : {Panel_Port_Quantity, Panel_Port_Name})
        Font_Set_Panel(P);
    for (TLabel* L : {Label_Port_Quantity, Label_Port_Name, Label_Port_Search, Label_Port_Number})
        Font_Set_Label(L);
    Language_Load_File();
    Caption(Language_Find_Text("Button_Find_Ports"));
    Label_Port_Quantity->Caption(Language_Find_Text("Label_Port_Quantity"));
    Label_Port_Name->Caption(Language_Find_Text("Label_Port_Name"));
    Language_Release();
    std::string English;
    if (English_Menu_Caption("Button_Find_Ports", English))
        Caption(English);
    // The window system may activate the window after the first entry was opened: the
    // fields of an entry being tried stay.
    if (Port_Search.Try_Pos < 0) {
        Panel_Port_Name->Caption("");
        Label_Port_Number->Caption("");
    }
}

void TForm_Port::FormShow(TObject* Sender)
{
    // Port_Search_On follows visibility; Search_Ports and Show_Waiting_Face call Show only while
    // it is false.
    Port_Search.Port_Search_On = true;
}

void TForm_Port::FormClose(TObject* Sender, TClose_Action& Action)
{
    // Stopping the timer ends rescans and retries; the port last opened stays as it is.
    Port_Search.Port_Search_On = false;
    Timer_Select_ComPort->Enabled(false);
}

void TForm_Port::Memo_Ports_NameClick(TObject* Sender)
{
    // Moves focus off the read-only list onto the count panel.
    Panel_Port_Quantity->SetFocus();
}

// ---------------------------------------------------------------- searching

void TForm_Port::Search_Ports()
{
    Memo_Ports_Name->Lines().Clear();
    const std::vector<std::string> Order = Enum_Serial_Ports(&Memo_Ports_Name->Lines());
    // Shows the ports the scan found, not the try list's length with its repeats.
    Panel_Port_Quantity->Caption(std::to_string(Port_Search.Ports_Found));
    if (Port_Search.Try_Count == 0) {
        // Nothing to try: no list to index either.
        Port_Search.Try_List.clear();
        Port_Search.Try_Pos = -1;
        // The blue waiting face is already up: it is not set up again, so Main_No_Port and the
        // text are not repeated on every 100 ms tick. A green text (ports had appeared and
        // vanished again) or the trying face leads back to the waiting face.
        const bool Was_Waiting = Panel_Port_Search->Visible() &&
                                 Label_Port_Search->Font().Color() != Found_Colour;
        if (!Was_Waiting)
            Show_Waiting_Face();
        return;
    }
    // Stopped here; it is armed again only by the pause below or by Open_Next_Port when the list
    // runs out.
    Timer_Select_ComPort->Enabled(false);
    Call_Hook(Port_Window_Hooks.Main_Setup_Port_Enable, true);
    Port_Search.Try_List = Build_Try_List(Order, Port_Search.Preferred_Found, Settings.Port_Name);
    // Counts entries with repeats, for example 6 for P, A, P, B, P, C. This becomes the next
    // scan's Previous_Count.
    Port_Search.Try_Count = static_cast<int32_t>(Port_Search.Try_List.size());
    ProgressBar_Port->Max(Port_Search.Try_Count);
    ProgressBar_Port->Position(0);
    Port_Search.Try_Pos = -1;
    if (!Port_Search.Port_Search_On)
        Show();
    // Only Show_Waiting_Face sets this interval, so it tells that the window was waiting. After
    // the pause, the tick sees Try_Count > 0, stops the timer and rescans with the interval now
    // 1000, so that scan goes to the trying face. Ports seen in both scans are then no longer
    // preferred.
    if (Timer_Select_ComPort->Interval() == Waiting_Rescan_Ms) {
        // Ports appeared while waiting: say so, and open the first one after a pause.
        Label_Port_Search->Caption(Language_Text("Finds_Port"));
        Label_Port_Search->Font().Color(Found_Colour);
        Timer_Select_ComPort->Interval(Pause_Ms);
        Timer_Select_ComPort->Enabled(true);
        return;
    }
    Panel_Port->Visible(true);
    Panel_Port_Search->Visible(false);
    // Starts with Try_Pos at -1, so the first entry tried is Try_List[0].
    Open_Next_Port();
    if (Visible())
        Panel_Port_Quantity->SetFocus();
}

void TForm_Port::Show_Waiting_Face()
{
    Panel_Port->Visible(false);
    Panel_Port_Search->Visible(true);
    // The rescan rate while waiting; Search_Ports also reads it back to tell this face is up.
    Timer_Select_ComPort->Interval(Waiting_Rescan_Ms);
    Timer_Select_ComPort->Enabled(true);
    Label_Port_Search->Caption(Language_Text("Search_Port"));
    Label_Port_Search->Font().Color(Waiting_Colour);
    if (!Port_Search.Port_Search_On)
        Show();
    // Called only when the waiting face is set up anew, not on every waiting tick.
    Call_Hook(Port_Window_Hooks.Main_No_Port);
}

void TForm_Port::Timer_Select_ComPortTimer(TObject* Sender)
{
    // A list exists either because of the "ports appeared" pause or because the list was
    // exhausted. In both cases the timer is stopped and Search_Ports decides anew what comes next.
    if (Port_Search.Try_Count > 0) {
        Timer_Select_ComPort->Enabled(false);
    } else {
        TBitmap Frame;
        // The wheel turns only while no port exists. The returned index is the frame drawn next
        // time.
        Wheel_Index = Draw_Busy_Wheel(Frame, 0, 0, 360, Wheel_Current_Colour, Wheel_Other_Colour,
                                      Wheel_Index, Image_Port_Wait->Height(),
                                      Image_Port_Wait->Width(), Wheel_Pen_Width, Wheel_Spokes);
        Image_Port_Wait->Picture().Assign(Frame);
    }
    Search_Ports();
}

void TForm_Port::Open_Next_Port()
{
    // Reset even when there is nothing to try.
    Link.Probe_Count = 0;
    if (Port_Search.Try_Count == 0)
        return;
    Link.Port_Open = false;
    bool Opened = false;
    // Try_Pos moves on from the entry tried last. With Try_Count 6 and Try_Pos -1, at most entries
    // 0 to 5 are tried in one call, each skipped entry at once.
    while (!Opened && Port_Search.Try_Pos + 1 < Port_Search.Try_Count) {
        ++Port_Search.Try_Pos;
        const std::string& Name = Port_Search.Try_List[static_cast<std::size_t>(Port_Search.Try_Pos)];
        Settings.Port_Name = Name;
        // The number shown counts from 1, and the progress bar moves with it.
        Label_Port_Number->Caption(std::to_string(Port_Search.Try_Pos + 1));
        Panel_Port_Name->Caption(Name);
        ProgressBar_Port->Position(Port_Search.Try_Pos + 1);
        // Main_Open_Port is called only when Port_Exists() holds, because of the short-circuit; an
        // opened entry also needs Link.Port_Open set.
        Call_Hook(Port_Window_Hooks.Main_Port_Name_Show, Name);
        // An entry that is no longer listed or does not open is skipped at once.
        Opened = Port_Exists() && Call_Hook(Port_Window_Hooks.Main_Open_Port) && Link.Port_Open;
    }
    // The open armed a probe of its own through the connect script; that one has not gone
    // unanswered, so the new entry starts its count here and keeps two unanswered probes.
    Link.Probe_Count = 0;
    // On success the timer stays off, and the connect probing decides whether this entry answers.
    if (Opened)
        return;
    // List exhausted: a pause, then the next tick scans afresh and starts at the first entry.
    Clear_Try_Fields();
    // Try_Pos is left on the last entry. The next tick sees Try_Count > 0, rescans and puts it
    // back to -1.
    Timer_Select_ComPort->Interval(Pause_Ms);
    Timer_Select_ComPort->Enabled(true);
    // Empty texts clear the main window's port status and name fields.
    Call_Hook(Port_Window_Hooks.Main_Port_Status_Show, std::string());
    Call_Hook(Port_Window_Hooks.Main_Port_Name_Show, std::string());
}

void TForm_Port::Clear_Try_Fields()
{
    Panel_Port_Name->Caption("");
    Label_Port_Number->Caption("");
    ProgressBar_Port->Position(0);
}

void TForm_Port::Port_Error_Pause()
{
    Timer_Select_ComPort->Interval(Pause_Ms);
    // When neither holds, only the interval changes and the timer's on/off state stays as it was.
    if (Settings.Search_Port || Port_Search.Port_Search_On)
        Timer_Select_ComPort->Enabled(true);
}
