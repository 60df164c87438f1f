/*
 * Runs the window through which a technician loads a HEX program into the controller's boot
 * loader. The transfer state lives on the Controller_Link the window is given: the handlers set
 * its mode, prompt state, resume flag and file name, and Connected_Show, Disconnected_Show,
 * Progress_Show and Transfer_End turn the link's state into the panel, buttons, gauge and prompt.
 * Showing the window puts the link into loader mode, stops the main sending timer, disables the
 * main window through the hooks and sends a poll. Browse checks a chosen file against the loader
 * type, and Load checks it again, saves the configuration and asks the loader to start. Exit or
 * the close box leaves the loader, either at once or at its next reply. The prompt line is shared:
 * a load note, once shown, keeps the link's prompts off it until the note is cleared.
 */
#include "windows/Loader_Window.h"

#include <algorithm>
#include <climits>

#include "data/Call_Hook.h"
#include "data/Globals.h"
#include "data/Settings.h"
#include "language/Language.h"
#include "language/Language_Fonts.h"
#include "platform/system/Files.h"
#include "protocol/Controller_Link.h"
#include "protocol/Frames.h"
#include "protocol/Loader.h"
#include "protocol/Script.h"
#include "protocol/Controller_Link.h"
#include "windows/Form_Build.h"
#include "windows/MSG.h"

// The live loader window; the destructor sets it back to nullptr only when that instance is the
// one destroyed.
TForm_Loader* Form_Loader = nullptr;
Loader_Window_Hooks_Class Loader_Window_Hooks;

// Pairs of text key and English text, registered by the constructor under the Loader table; most
// keys are the Name() of a control, which Apply_Texts uses for its lookups, and the rest are
// looked up through Language_Text.
const English_Pair English_Text_Loader[] = {
    {"Form_Loader", "Loader"},
    {"Label_Connect_Loader", "Connect with loader"},
    {"Panel_Connect_Loader", "Connection, version"},
    {"Panel_Desconnect_Loader", "No connection"},
    {"GroupBox_Loader", "Loaded file inforamation"},
    {"Label_Loader_File_Name", "Name"},
    {"Label_Loader_File_Data", "Data"},
    {"Label_Loader_File_Ver", "Version"},
    {"Label_Loader_Prompt", "The present ECU cannot change the program. Available only from version"},
    {"Label_Loader_Check_Version", "auto cheking version"},
    {"Loader_Save_CFG", "Configuration data is saved to a file"},
    {"Loader_File_Error", "Error in file"},
    {"Compatible_File_Error", "Not compatible system and HEX file"},
    {"Loader_Error_Version_From",
     "It is possible to download the program into ECU to beginning with versions"},
    {"Loader_Error_Version_To", "and up to"},
    {"Button_Loader_Browse", "Browse"},
    {"Button_Loader_Load", "Load"},
    {"Button_Loader_Exit", "Exit"},
    {"Label_Loader_Prompt_off",
     "Turn the ignition off and wait desconnect of the program. PROGRAM DOES NOT CLOSE ! NOT "
     "DISCONNECT ADAPTER !"},
    {"Label_Loader_Prompt_on",
     "Switch on the ignition and after the connection, select the file by clicking \"Browse\""},
    {"Loader_Load_Not_Complete", "The load did not complete. Load the file again"},
    {"Loader_Load_Resumes", "The load was interrupted. It starts again from the first record when the loader answers"},
};
// Counted from the array itself, so adding or removing a pair needs no other change.
const std::size_t English_Text_Loader_Size = sizeof English_Text_Loader / sizeof English_Text_Loader[0];

namespace {

// Period of Timer_Loader: each tick swaps the prompt between red and green, so one full blink
// cycle takes two seconds.
constexpr int Prompt_Blink_Ms = 1000;
// Boot loaders below this version cannot take a program while the controller was running.
constexpr int Loader_Version_Entry_Min = 5;
// The error box's place: a character of its text taken as 6 pixels wide, the box as 115
// pixels high.
constexpr int Box_Char_Width = 6;
// The box is centred on the form. Example: form Left 100 and Width 500 with a 40-character text
// gives X = 100 + (500 - 240 - 20) / 2 = 220.
constexpr int Box_Margin = 20;
// Example: form Top 50 and Height 360 give Y = 50 + (360 - 115) / 2 = 172 in integer division; a
// negative X or Y is held at 0 when the box is placed.
constexpr int Box_Height = 115;

const char* const Dialog_Title = "Open HEX file";
// Three choices; the first lists only names ending in "_.hex".
const char* const Dialog_Filter =
    "Loader HEX files (*_.hex)|*_.hex|All HEX files (*.hex)|*.hex|All files (*.*)|*.*";

// Layout: one column of rows, 12 pixels from the edges.
constexpr int Margin = 12;
// Width of each full-width row. The percentage panel starts at 388 and is Margin + Inner_Width -
// 388 wide, so its right edge meets the right margin.
constexpr int Inner_Width = TForm_Loader::Design_Client_Width - 2 * Margin;

}  // namespace

// Builds every control at fixed coordinates, registers the English texts and applies the texts
// before it binds the handlers. The blink timer starts disabled.
TForm_Loader::TForm_Loader(TComponent* Owner, Controller_Link& Link) : TForm(Owner), Link(Link)
{
    Name("Form_Loader");
    Caption("Loader");
    BorderIcons(biSystemMenu);
    BorderStyle(TBorder_Style::Single);
    Position(TPosition::Main_Form_Center);
    ClientWidth(Design_Client_Width);
    ClientHeight(Design_Client_Height);

    // The link: state and quality.
    Label_Connect_Loader = build::Label(this, this, "Label_Connect_Loader", "", Margin, 16);
    Panel_Connect_Loader = build::Make<TPanel>(this, this, "Panel_Connect_Loader", 150, 10, 232, 26);
    Panel_Connect_Loader->Caption("");
    Panel_Connect_Loader_PerCent =
        build::Make<TPanel>(this, this, "Panel_Connect_Loader_PerCent", 388, 10, Margin + Inner_Width - 388, 26);
    Panel_Connect_Loader_PerCent->Caption("0%");
    CheckBox_Loader_Check_Version =
        build::Make<TCheckBox>(this, this, "CheckBox_Loader_Check_Version", Margin, 46, 16, 17);
    CheckBox_Loader_Check_Version->Caption("");
    CheckBox_Loader_Check_Version->Enabled(false);   // shows, is not set by hand
    Label_Loader_Check_Version = build::Label(this, this, "Label_Loader_Check_Version", "", Margin + 20, 47);

    // The chosen file and what its information record says.
    Edit_Loader_File = build::Make<TEdit>(this, this, "Edit_Loader_File", Margin, 74, Inner_Width, 22);
    Edit_Loader_File->ReadOnly(true);
    GroupBox_Loader = build::Make<TGroupBox>(this, this, "GroupBox_Loader", Margin, 104, Inner_Width, 104);
    // The row holds references to the form's pointer fields, so the loop below fills
    // Label_Loader_File_Name and the other fields directly.
    struct Info_Row {
        TLabel*& Label;
        const char* Label_Name;
        TEdit*& Edit;
        const char* Edit_Name;
    };
    const Info_Row Rows[] = {
        {Label_Loader_File_Name, "Label_Loader_File_Name", Edit_Loader_File_Name, "Edit_Loader_File_Name"},
        {Label_Loader_File_Data, "Label_Loader_File_Data", Edit_Loader_File_Data, "Edit_Loader_File_Data"},
        {Label_Loader_File_Ver, "Label_Loader_File_Ver", Edit_Loader_File_Ver, "Edit_Loader_File_Ver"},
    };
    // Rows 26 pixels apart, at tops 22, 48 and 74; each label sits 3 pixels lower so that it lines
    // up with its edit's text.
    int Top = 22;
    for (const Info_Row& R : Rows) {
        R.Label = build::Label(this, GroupBox_Loader, R.Label_Name, "", 12, Top + 3);
        R.Edit = build::Make<TEdit>(this, GroupBox_Loader, R.Edit_Name, 96, Top, Inner_Width - 96 - 12, 22);
        R.Edit->ReadOnly(true);
        Top += 26;
    }

    // The prompt, the progress and the buttons.
    Label_Loader_Prompt = build::Make<TLabel>(this, this, "Label_Loader_Prompt", Margin, 214, Inner_Width, 44);
    Label_Loader_Prompt->AutoSize(false);
    Label_Loader_Prompt->WordWrap(true);
    Label_Loader_Prompt->Alignment(TAlignment::Center);
    Label_Loader_Prompt->Layout(TText_Layout::Center);
    Gauge_Loader_Transmit = build::Make<TGauge>(this, this, "Gauge_Loader_Transmit", Margin, 264, Inner_Width, 20);
    Gauge_Loader_Transmit->ForeColor(clBlue);
    // Browse sits on the left margin, Load is centred at (Design_Client_Width - 110) / 2, and Exit
    // sits on the right margin.
    const int Button_Width = 110, Button_Top = 294, Button_Height = 30;
    Button_Loader_Browse = build::Make<TButton>(this, this, "Button_Loader_Browse", Margin, Button_Top,
                                         Button_Width, Button_Height);
    Button_Loader_Load = build::Make<TButton>(this, this, "Button_Loader_Load",
                                       (Design_Client_Width - Button_Width) / 2, Button_Top,
                                       Button_Width, Button_Height);
    Button_Loader_Exit = build::Make<TButton>(this, this, "Button_Loader_Exit",
                                       Design_Client_Width - Margin - Button_Width, Button_Top,
                                       Button_Width, Button_Height);

    Timer_Loader = new TTimer(this);
    Timer_Loader->Name("Timer_Loader");
    Timer_Loader->Enabled(false);
    Timer_Loader->Interval(Prompt_Blink_Ms);
    OpenDialog_Loader = new TOpenDialog(this);
    OpenDialog_Loader->Name("OpenDialog_Loader");

    English_Table_Register(English_Window_Table::Loader, English_Text_Loader, English_Text_Loader_Size);
    Apply_Texts();

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TClose_Action& Action) { FormClose(Sender, Action); };
    Button_Loader_Browse->OnClick = [this](TObject* Sender) { Button_Loader_BrowseClick(Sender); };
    Button_Loader_Load->OnClick = [this](TObject* Sender) { Button_Loader_LoadClick(Sender); };
    Button_Loader_Exit->OnClick = [this](TObject* Sender) { Button_Loader_ExitClick(Sender); };
    Label_Loader_Check_Version->OnClick = [this](TObject* Sender) { Label_Loader_Check_VersionClick(Sender); };
    Timer_Loader->OnTimer = [this](TObject* Sender) { Timer_LoaderTimer(Sender); };
}

TForm_Loader::~TForm_Loader()
{
    if (Form_Loader == this)
        Form_Loader = nullptr;
}

// The same error-then-clear pair that Browse and Load use when they turn a file down.
void TForm_Loader::File_Refused(const std::string& File, const std::string& Key)
{
    Show_File_Error(File, Key);
    Refuse_File();
}

// Enables the main window again. While FormClose is running (In_Close set), it does not call Close
// a second time, and the close already under way goes on.
void TForm_Loader::Leave()
{
    Call_Hook(Loader_Window_Hooks.Main_Enabled, true);
    if (!In_Close)
        Close();
}

// All caption lookups happen between Language_Load_File and Language_Release. An English menu
// caption, when one is found, replaces the window caption; the fonts come afterwards.
void TForm_Loader::Apply_Texts()
{
    Language_Load_File();
    Caption(Language_Find_Text("Form_Loader"));
    for (TLabel* L : {Label_Connect_Loader, Label_Loader_File_Name, Label_Loader_File_Data,
                      Label_Loader_File_Ver, Label_Loader_Prompt, Label_Loader_Check_Version})
        L->Caption(Language_Find_Text(L->Name()));
    GroupBox_Loader->Caption(Language_Find_Text(GroupBox_Loader->Name()));
    for (TButton* B : {Button_Loader_Browse, Button_Loader_Load, Button_Loader_Exit})
        B->Caption(Language_Find_Text(B->Name()));
    Language_Release();
    std::string English;
    if (English_Menu_Caption("Form_Loader", English))
        Caption(English);

    Font_Set_Form(this);
    for (TPanel* P : {Panel_Connect_Loader, Panel_Connect_Loader_PerCent})
        Font_Set_Panel(P);
    for (TLabel* L : {Label_Connect_Loader, Label_Loader_File_Name, Label_Loader_File_Data,
                      Label_Loader_File_Ver, Label_Loader_Prompt, Label_Loader_Check_Version})
        Font_Set_Label(L);
    Font_Set_GroupBox(GroupBox_Loader);
    for (TEdit* E : {Edit_Loader_File, Edit_Loader_File_Name, Edit_Loader_File_Data, Edit_Loader_File_Ver})
        Font_Set_Edit(E);
    for (TControl* C : std::initializer_list<TControl*>{Button_Loader_Browse, Button_Loader_Load,
                                                        Button_Loader_Exit, Gauge_Loader_Transmit})
        Font_Set_Control(C);
}

// ---------------------------------------------------------------- showing and leaving

void TForm_Loader::FormShow(TObject* Sender)
{
    // Every showing starts the same way: no version text, no file shown, Load disabled, the prompt
    // hidden and the blink stopped.
    Controller_Link& link = Link;
    link.Loader_Window_Active = true;
    link.Loader_Version_Text.clear();
    Apply_Texts();
    link.Loader_Mode = true;
    Button_Loader_Load->Enabled(false);
    Gauge_Loader_Transmit->Visible(false);
    GroupBox_Loader->Visible(false);
    Edit_Loader_File->Visible(false);
    // Entered from a running controller: its boot loader version decides the prompt at the
    // first poll reply.
    link.Loader_Prompt_State = Connected ? 0 : 1;
    Timer_Loader->Enabled(false);
    Label_Loader_Prompt->Visible(false);
    Button_Loader_Browse->Enabled(true);
    // The main window's sending timer stops and the main window is marked not connected and
    // disabled, so while this window is up only the loader is polled.
    Link.Timer_Sending->Enabled(false);
    Call_Hook(Loader_Window_Hooks.Main_Not_Connected);
    Call_Hook(Loader_Window_Hooks.Main_Enabled, false);
    Label_Connect_Loader->Visible(true);
    Panel_Connect_Loader->Visible(true);
    Load_Note_Show(Load_Note::None);
    // A transfer left unfinished by an earlier Exit does not start again.
    link.Loader_Resume = false;
    link.Loader_Disconnected();
    link.Send_Loader_Poll();
    // A file left open by an earlier showing is closed, so Browse and Load start fresh.
    if (link.Loader_File_Open)
        link.Loader_Close_File();
}

void TForm_Loader::Button_Loader_ExitClick(TObject* Sender)
{
    // Setting the prompt state back to 0 means the next showing checks the boot loader's version
    // again.
    Controller_Link& link = Link;
    Load_Note_Show(Load_Note::None);
    link.Loader_Close_File();
    link.Loader_Prompt_State = 0;
    link.Loader_Window_Active = false;
    Timer_Loader->Enabled(false);
    Call_Hook(Loader_Window_Hooks.Main_Form_Style);
    // Connected: the loader is left at its next reply; otherwise at once.
    if (link.Loader_Connected)
        link.Ask_Request(Loader_Request_Exit, Request_Target::Loader);
    else
        link.Loader_Exit_Normal();
}

// Outside loader mode the close goes ahead untouched.
void TForm_Loader::FormClose(TObject* Sender, TClose_Action& Action)
{
    // The close box leaves the loader as Exit does; while the loader still has to be told,
    // the window stays until its next reply.
    if (!Link.Loader_Mode)
        return;
    // In_Close tells Leave not to call Close while this close is in progress. If the link is still
    // in loader mode after Exit, the exit request is waiting for a reply, and Action None keeps
    // the window open.
    In_Close = true;
    Button_Loader_ExitClick(Sender);
    In_Close = false;
    if (Link.Loader_Mode)
        Action = TClose_Action::None;
}

// The check box is disabled, so its label is the only way to toggle it.
void TForm_Loader::Label_Loader_Check_VersionClick(TObject* Sender)
{
    CheckBox_Loader_Check_Version->Checked(!CheckBox_Loader_Check_Version->Checked());
}

void TForm_Loader::Timer_LoaderTimer(TObject* Sender)
{
    // Any colour other than red becomes green, and red becomes green; so the first tick after a
    // red prompt is set turns it green.
    TFont& F = Label_Loader_Prompt->Font();
    F.Color(F.Color() == clRed ? clGreen : clRed);
}

// ---------------------------------------------------------------- link state

void TForm_Loader::Disconnected_Show()
{
    // Load stays off while the loader does not answer.
    Button_Loader_Load->Enabled(false);
    Panel_Connect_Loader->Color(clRed);
    Panel_Connect_Loader->Font().Color(clWhite);
    Panel_Connect_Loader->Caption(Language_Text("Panel_Desconnect_Loader"));
    // A resume note shown here takes the prompt line, so the ignition-on prompt below is skipped.
    if (Link.Loader_Resume)
        Load_Note_Show(Load_Note::Resumes);
    // Prompt state 0 means the version check is still pending, and then no ignition prompt is
    // shown.
    if (Link.Loader_Prompt_State != 0 && Load_Note_Shown == Load_Note::None) {
        TFont& F = Label_Loader_Prompt->Font();
        F.Color(clBlue);
        F.Style(fsBold);
        Timer_Loader->Enabled(false);
        Label_Loader_Prompt->Caption(Language_Text("Label_Loader_Prompt_on"));
    }
}

void TForm_Loader::Connected_Show()
{
    Controller_Link& link = Link;
    Panel_Connect_Loader->Color(clLime);
    Panel_Connect_Loader->Font().Color(clBlue);
    Panel_Connect_Loader->Caption(Language_Text("Panel_Connect_Loader") + " : " + link.Loader_Version_Text);
    // While a transfer runs, or starts again now, its file stays as it is.
    Button_Loader_Browse->Enabled(!link.Loader_Transfer_Running());
    Button_Loader_Load->Enabled(Gauge_Loader_Transmit->Visible() && !link.Loader_Transfer_Running());
    // Once the prompt state is set, each reply only hides the prompt, and a shown note is left in
    // place.
    if (link.Loader_Prompt_State != 0) {
        if (Load_Note_Shown == Load_Note::None)
            Label_Loader_Prompt->Visible(false);
        return;
    }
    // Set before the check, so the version is checked once per showing. Example: version 4 is
    // below 5, so the ignition-off prompt blinks and Browse is disabled; version 5 shows nothing.
    link.Loader_Prompt_State = 1;
    if (link.Loader_Version < Loader_Version_Entry_Min) {
        // This boot loader cannot be entered from the running program: the ignition has to
        // go off and on again.
        Button_Loader_Browse->Enabled(false);
        TFont& F = Label_Loader_Prompt->Font();
        F.Color(clRed);
        F.Style(fsBold | fsUnderline);
        Label_Loader_Prompt->Caption(Language_Text("Label_Loader_Prompt_off"));
        Label_Loader_Prompt->Visible(true);
        Timer_Loader->Enabled(true);
    }
}

// ---------------------------------------------------------------- progress

void TForm_Loader::Progress_Show()
{
    // The gauge counts in ints: a file above their range is shown in proportion.
    int64_t Position = Link.Loader_Progress, Maximum = std::max<int64_t>(Link.Loader_Progress_Max, 1);
    // Both values are halved together until the maximum fits. Example: a maximum of 6,000,000,000
    // and a position of 3,000,000,000 become 1,500,000,000 and 750,000,000 after two halvings, so
    // the gauge stands at half.
    while (Maximum > INT_MAX) {
        Position /= 2;
        Maximum /= 2;
    }
    // A maximum of zero or below is held at 1. The position is clamped to 0..maximum, so the gauge
    // never runs past full.
    Gauge_Loader_Transmit->MaxValue(static_cast<int>(Maximum));
    Gauge_Loader_Transmit->Progress(static_cast<int>(std::clamp<int64_t>(Position, 0, Maximum)));
}

void TForm_Loader::Transfer_End(bool Complete)
{
    if (Complete) {
        // Green marks a finished load. Clearing the note frees the prompt line for the link again.
        Gauge_Loader_Transmit->ForeColor(clLime);
        Load_Note_Show(Load_Note::None);
        return;
    }
    // Given up: the technician may choose and load again, and is told that the controller
    // holds only part of the program.
    Progress_Show();
    Button_Loader_Browse->Enabled(true);
    Button_Loader_Load->Enabled(Link.Loader_Connected);
    Load_Note_Show(Load_Note::Not_Complete);
}

void TForm_Loader::Load_Note_Show(Load_Note Note)
{
    // The prompt line says it until the load completes, or until the technician browses,
    // loads or leaves; the link's prompts wait meanwhile.
    struct Note_Look {
        const char* Key;
        TColor Colour;
    };
    // Indexed by the note's integer value, so the rows must follow Load_Note's order. Row 0 is
    // never read, because None returns early.
    static const Note_Look Looks[] = {
        {nullptr, clBlack},
        {"Loader_Load_Not_Complete", clRed},
        {"Loader_Load_Resumes", clBlue},
    };
    if (Note == Load_Note::None) {
        // Clearing hides the prompt only if a note was on it, so a link prompt on show is left
        // alone.
        if (Load_Note_Shown != Load_Note::None)
            Label_Loader_Prompt->Visible(false);
        Load_Note_Shown = Note;
        return;
    }
    Load_Note_Shown = Note;
    const Note_Look& Look = Looks[static_cast<int>(Note)];
    // Showing a note stops the blink, so the note keeps its colour.
    Timer_Loader->Enabled(false);
    TFont& F = Label_Loader_Prompt->Font();
    F.Color(Look.Colour);
    F.Style(fsBold);
    Label_Loader_Prompt->Caption(Language_Text(Look.Key));
    Label_Loader_Prompt->Visible(true);
}

// ---------------------------------------------------------------- the file

void TForm_Loader::Show_File_Error(const std::string& File, const std::string& Key)
{
    std::string Message;
    // The message comes from the key; the file name goes in front of it.
    Language_Text_Menu(Key, Message);
    const std::string Text = File + " " + Message;
    const int X = Left() + (Width() - Box_Char_Width * static_cast<int>(Text.size()) - Box_Margin) / 2;
    const int Y = Top() + (Height() - Box_Height) / 2;
    Message_Box(Text, TMsg_Kind::Information, TMsg_Buttons::OK, mrOk, std::max(X, 0), std::max(Y, 0));
}

void TForm_Loader::Refuse_File()
{
    // Hiding the gauge also keeps Connected_Show from enabling Load again until another file is
    // accepted.
    Gauge_Loader_Transmit->Visible(false);
    Edit_Loader_File->Text("");
    Link.Loader_File_Name.clear();
    for (TEdit* E : {Edit_Loader_File_Name, Edit_Loader_File_Data, Edit_Loader_File_Ver})
        E->Text("");
    Button_Loader_Load->Enabled(false);
}

void TForm_Loader::Button_Loader_BrowseClick(TObject* Sender)
{
    Controller_Link& link = Link;
    // A cancelled dialog returns after this, with the earlier file still shown but the note and
    // the file version code already cleared.
    Load_Note_Show(Load_Note::None);
    link.File_Version_Code = 0;
    OpenDialog_Loader->Title(Dialog_Title);
    OpenDialog_Loader->Filter(Dialog_Filter);
    OpenDialog_Loader->DefaultExt("hex");
    // The dialog opens in the HEX folder under the program's directory.
    OpenDialog_Loader->InitialDir(Program_Paths().Program_Dir + "/HEX");
    if (!OpenDialog_Loader->Execute())
        return;
    const std::string File = OpenDialog_Loader->FileName();
    Edit_Loader_File->Visible(true);
    GroupBox_Loader->Visible(true);
    Button_Loader_Load->Enabled(link.Loader_Connected);
    // Without the loader the type to check against is unknown: Load checks it later.
    Firmware_Check Check;
    if (link.Loader_Connected)
        Check = link.Check_Firmware_File(File, link.Loader_Type);
    // When no loader answers, the file is accepted unchecked, and the information edits are filled
    // from a Check that was never run.
    if (!link.Loader_Connected || Check.Ok) {
        Gauge_Loader_Transmit->ForeColor(clBlue);
        Gauge_Loader_Transmit->Progress(0);
        Gauge_Loader_Transmit->Visible(true);
        Edit_Loader_File->Text(File);
        link.Loader_File_Name = File;
        Edit_Loader_File_Name->Text(Check.Info.Name);
        Edit_Loader_File_Data->Text(Check.Info.Date);
        Edit_Loader_File_Ver->Text(Check.Info.Version);
        return;
    }
    Show_File_Error(File, Check.Error_Key);
    Refuse_File();
}

void TForm_Loader::Button_Loader_LoadClick(TObject* Sender)
{
    Controller_Link& link = Link;
    const std::string File = Edit_Loader_File->Text();
    // An empty path or a file that is gone clears the whole choice.
    if (File.empty() || !sys::File_Exists(File)) {
        Show_File_Error(File, Loader_File_Error_Key);
        Refuse_File();
        return;
    }
    Load_Note_Show(Load_Note::None);
    // An explicit Load starts a new transfer instead of resuming one.
    link.Loader_Resume = false;
    // Checked again against the loader that answers now (Browse may have chosen it without).
    link.Loader_File_Name = File;
    Firmware_Check Check;
    // The file is opened and checked against the loader that answers now; a refused file is
    // cleared, just as in Browse.
    if (!link.Loader_Open_File(Check)) {
        Show_File_Error(File, Check.Error_Key);
        Refuse_File();
        return;
    }
    Edit_Loader_File_Name->Text(Check.Info.Name);
    Edit_Loader_File_Data->Text(Check.Info.Date);
    Edit_Loader_File_Ver->Text(Check.Info.Version);
    // The configuration is kept before the controller's program is replaced.
    Show_Message(Message_Type::Saved_Before_Loading, "", clBlue);
    // If the configuration cannot be saved, the file is closed and nothing is sent; the chosen
    // file stays, so Load can be tried again.
    if (!Ask_Hook(Loader_Window_Hooks.Save_Configuration, true, std::string(Loader_Save_File_Name))) {
        link.Loader_Close_File();
        Show_Message(Message_Type::Language_Key, "Error_Not_Save_Data", clRed);
        return;
    }
    // The open file is rewound so the transfer starts from its first record.
    link.Loader_Rewind_File();
    Gauge_Loader_Transmit->ForeColor(clBlue);
    Gauge_Loader_Transmit->Visible(true);
    Progress_Show();
    Link.Ask_Request(Loader_Request_Start, Request_Target::Loader);
    // Both buttons stay disabled while the start request is pending; Connected_Show and
    // Transfer_End enable them again.
    Button_Loader_Browse->Enabled(false);
    Button_Loader_Load->Enabled(false);
}
