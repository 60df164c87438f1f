/*
 * Manages the small always-on-top readout windows, one per number from 1 to ICO_Count, each
 * showing one live value in large digits over its unit text. ICO_State holds each number's window
 * and open flag, the outer size being laid out and a flag that turns layout on. Open_ICO_Window
 * and ICO_Settings_Load create windows and lay them out. A resize passes through FormCanResize,
 * which records the size and restarts a timer; the timer's tick lays the window out, fitting each
 * panel's font. ICO_Show_Values pushes texts into the open windows. Placement and font sizes are
 * saved per number in a key file, and those keys are removed when the window closes.
 */
#include "windows/ICO_Window.h"

#include <algorithm>

#include "data/Call_Hook.h"
#include "data/Conversions.h"
#include "data/Key_File.h"
#include "data/Settings.h"
#include "language/Language.h"
#include "language/Language_Fonts.h"
#include "protocol/Controller_Link.h"
#include "protocol/Live_Data.h"
#include "windows/Form_Build.h"

ICO_State_Class ICO_State;
ICO_Window_Hooks_Class ICO_Window_Hooks;
TForm_ICO* Form_ICO = nullptr;

namespace {

const char* const Temperature_Ending = ",  \xB0" "C";

// Colours of the digits ($BBGGRR).
constexpr TColor Colour_RPM = 0xFF0000;
constexpr TColor Colour_TPS = 0x800080;
constexpr TColor Colour_Gas = 0x008000;
constexpr TColor Colour_Temperature = 0x000080;
constexpr TColor Colour_Pressure = 0x808000;
constexpr TColor Colour_Power = 0x800000;
constexpr TColor Colour_Detonation = 0xD2AD1A;
constexpr TColor Colour_Output = 0xFF00FF;

// The RPM window's right click walks through the RPM views while one of them is open.
constexpr int View_RPM_Source = 17;
constexpr int View_RPM_Next = 18;
constexpr int View_RPM_Last = 10;

// Row n is entry n - 1. Its fields, in order, are the title key, the colour, the unit key, the
// unit dimension key, the unit ending, whether the row follows playback, and the compact view.
const ICO_Row_Class ICO_Rows[ICO_Count] = {
    {"Label_GEN_RPM", Colour_RPM, "Dim_RPM_Short", nullptr, nullptr, true, View_RPM_Source},
    {"Label_GEN_TPS", Colour_TPS, "Label_GEN_TPS", "Dim_Volt_Long", nullptr, true, 25},
    {"Label_GEN_GAS", Colour_Gas, "Label_GEN_GAS", "Dim_MS_Short", nullptr, true, 5},
    {"Label_GEN_Temp", Colour_Temperature, "Label_GEN_TempVap", nullptr, Temperature_Ending, true, 21},
    {"Label_GEN_Temp", Colour_Temperature, "Label_GEN_TempGas", nullptr, Temperature_Ending, true, 20},
    {"Label_GEN_Temp", Colour_Temperature, "Label_GEN_TempInside", nullptr, Temperature_Ending, false, 0},
    {"Label_GEN_Temp", Colour_Temperature, "Label_GEN_TempCouple", nullptr, Temperature_Ending, false, 24},
    {"Label_GEN_Pressure", Colour_Pressure, "Label_GEN_PressureVap", "Dim_Bar_Long", nullptr, false, 0},
    {"Label_GEN_Pressure", Colour_Pressure, "Label_GEN_PressureCollector", "Dim_Bar_Long", nullptr, true, 0},
    {"Label_GEN_Pressure", Colour_Pressure, "Label_GEN_PressureDifferent", "Dim_Bar_Long", nullptr, true, 19},
    {"Label_GEN_Voltage", Colour_Power, "Label_GEN_Power", "Dim_Volt_Long", nullptr, false, 22},
    {"Label_GEN_Voltage", Colour_Detonation, "Label_GEN_Detonation", "Dim_Volt_Long", nullptr, true, 23},
    {"Label_GEN_Voltage", Colour_Output, "Label_GEN_Out_PWM", "Dim_Volt_Long", nullptr, false, 0},
    {"Label_GEN_PerCent", Colour_Output, nullptr, nullptr, "%", false, 0},
};

// The live value of each window as it shows it (index = number - 1).
using Live_Format = std::string (*)(const Live_Values_Class&);
// Entry n - 1 must describe the same value as row n of ICO_Rows. The lambdas capture nothing, so
// they convert to plain function pointers.
const Live_Format Live_Formats[ICO_Count] = {
    [](const Live_Values_Class& V) { return std::to_string(V.Live_RPM); },
    [](const Live_Values_Class& V) { return Format_Input(V.Live_TPS); },
    [](const Live_Values_Class& V) { return Format_Gas_Time(V.Live_Gas_Time); },
    [](const Live_Values_Class& V) { return Format_Temperature(V.Live_TempVap); },
    [](const Live_Values_Class& V) { return Format_Temperature(V.Live_TempGas); },
    [](const Live_Values_Class& V) { return Format_Temperature(V.Live_TempInside); },
    [](const Live_Values_Class& V) { return std::to_string(V.Live_TempCouple); },
    [](const Live_Values_Class& V) { return Format_Pressure(V.Live_PressVap); },
    [](const Live_Values_Class& V) { return Format_Pressure(V.Live_PressColl); },
    [](const Live_Values_Class& V) { return Format_Pressure(V.Live_PressDiff); },
    [](const Live_Values_Class& V) { return Format_Power(V.Live_Power); },
    [](const Live_Values_Class& V) { return Format_Detonation(V.Live_Detonation); },
    [](const Live_Values_Class& V) { return Format_Output(V.Live_Output_1); },
    [](const Live_Values_Class& V) { return std::to_string(V.Live_Gas_PerCent); },
};

// Margins of the fit: a text counts as filling the width with 10 pixels to spare and the
// height with 2.
constexpr int Width_Margin = 10;
constexpr int Height_Margin = 2;

// Room beside "OSC" in the digits' top right corner.
constexpr int OSC_Mark_Gap = 4;

// Window numbers run from 1 to ICO_Count; every slot array is indexed by n - 1.
bool Valid_Number(int n) { return n >= 1 && n <= ICO_Count; }

TForm_ICO* Window(int n) { return Valid_Number(n) ? ICO_State.ICO_Windows[n - 1] : nullptr; }

// Requires both the flag and the pointer: the destructor clears the pointer but leaves the flag,
// so a freed window drops out of layout, display and saving.
bool Is_Open(int n) { return Valid_Number(n) && ICO_State.ICO_Open[n - 1] && Window(n); }

// Creates window n and applies its texts; layout stays off meanwhile.
void Create_ICO_Window(int n)
{
    // Does nothing for a number that is already open.
    if (!Valid_Number(n) || ICO_State.ICO_Open[n - 1])
        return;
    // The layout size is reset to the opening size. Callers then lay out at that size unless they
    // load another one first.
    ICO_State.ICO_Width = ICO_Open_Width;
    ICO_State.ICO_Height = ICO_Open_Height;
    // Owned by the application where there is one, so that the program's end frees it
    // after the main window has saved its place.
    TForm_ICO* F = Create_Form<TForm_ICO>(Application);
    const bool Layout_Was = ICO_State.ICO_Layout_On;
    // With layout off, FormCanResize ignores the resize events raised by SetBounds and Show. The
    // previous flag is restored, not forced on, so callers turn it on themselves.
    ICO_State.ICO_Layout_On = false;
    F->SetBounds(0, 0, ICO_Open_Width, ICO_Open_Height);
    // The window's number is kept in the hidden label's tag.
    F->Label_ICO_Num->Tag(n);
    F->Panel_ICO_Dig->Font().Size(ICO_Dig_Size);
    F->Panel_ICO_Dim->Font().Size(ICO_Dim_Size);
    ICO_State.ICO_Windows[n - 1] = F;
    ICO_State.ICO_Open[n - 1] = true;
    F->Show();
    ICO_State.ICO_Any_Open = true;
    F->Apply_Texts();
    ICO_State.ICO_Layout_On = Layout_Was;
}

}  // namespace

// ---------------------------------------------------------------- table

const ICO_Row_Class& ICO_Row(int n)
{
    // An invalid number gets an empty row: no keys, black, not following playback, view 0.
    static const ICO_Row_Class None = {"", clBlack, nullptr, nullptr, nullptr, false, 0};
    return Valid_Number(n) ? ICO_Rows[n - 1] : None;
}

// Joins the unit key's text, then ",  " and the dimension text, then the ending. Row 2 gives the
// TPS text, ",  ", then the long volt text. Row 14 gives just "%".
std::string ICO_Unit_Text(int n)
{
    const ICO_Row_Class& Row = ICO_Row(n);
    std::string Text = Row.Unit_Key ? Language_Text(Row.Unit_Key) : "";
    if (Row.Unit_Dim_Key)
        Text += ",  " + Language_Text(Row.Unit_Dim_Key);
    if (Row.Unit_Ending)
        Text += Row.Unit_Ending;
    return Text;
}

// Rows other than the RPM row always return their own view, whatever the current view is.
int ICO_Compact_View(int n, int Current_View_Type)
{
    const int View = ICO_Row(n).Compact_View;
    if (View != View_RPM_Source)
        return View;
    if (Current_View_Type == View_RPM_Source)
        return View_RPM_Next;
    if (Current_View_Type == View_RPM_Next)
        return View_RPM_Last;
    return View_RPM_Source;
}

// ---------------------------------------------------------------- font fit

int ICO_Font_Held(int Size) { return std::clamp(Size, ICO_Font_Min, ICO_Font_Max); }

// The size is first clamped to the font limits, and an empty text or missing measure returns it at
// once. A panel narrower than tall is sized by width, then shrunk until its height fits. Any other
// panel is sized by height, then shrunk until its width fits. Each grow or shrink loop also stops
// at the font limits.
int ICO_Fit_Font(int Size, int W, int H, bool Empty_Text, const ICO_Measure& Measure)
{
    Size = ICO_Font_Held(Size);
    if (Empty_Text || !Measure)
        return Size;
    auto Grow = [&](auto Done) {
        while (Size < ICO_Font_Max && !Done(Measure(Size)))
            ++Size;
    };
    auto Shrink = [&](auto Done) {
        while (Size > ICO_Font_Min && !Done(Measure(Size)))
            --Size;
    };
    auto Wide_Enough = [W](ICO_Text_Size T) { return T.Width - Width_Margin >= W; };
    auto Narrow_Enough = [W](ICO_Text_Size T) { return W - Width_Margin >= T.Width; };
    auto High_Enough = [H](ICO_Text_Size T) { return T.Height - Height_Margin >= H; };
    auto Low_Enough = [H](ICO_Text_Size T) { return H - Height_Margin >= T.Height; };
    // With W 100 and a text 60 wide, the size grows until the text is at least 110 wide. A text
    // 130 wide shrinks until it is at most 90 wide.
    if (W < H) {
        if (Measure(Size).Width < W)
            Grow(Wide_Enough);
        else
            Shrink(Narrow_Enough);
        if (Measure(Size).Height > H)
            Shrink(Low_Enough);
    } else {
        if (Measure(Size).Height < H)
            Grow(High_Enough);
        else
            Shrink(Low_Enough);
        if (Measure(Size).Width > W)
            Shrink(Narrow_Enough);
    }
    return Size;
}

// ---------------------------------------------------------------- routines

void Open_ICO_Window(int n)
{
    // ICO_Layout_On is set true in every case, including for invalid or already-open numbers.
    if (Valid_Number(n) && !ICO_State.ICO_Open[n - 1]) {
        ICO_State.ICO_Current = static_cast<uint8_t>(n);
        Create_ICO_Window(n);
        ICO_Layout(n);
    }
    ICO_State.ICO_Layout_On = true;
}

// Uses the outer size stored in ICO_State, not the window's own size, so callers set ICO_Width and
// ICO_Height first, as the timer tick does.
void ICO_Layout(int n)
{
    if (!Is_Open(n))
        return;
    TForm_ICO* F = Window(n);
    const int W = ICO_State.ICO_Width;
    const int H = ICO_State.ICO_Height;
    // The panels fill the client area: the outer size less the frame the window manager
    // put around the window (none before it has framed it; the layout is made again when
    // the frame arrives).
    const int Frame_Width = F->Width() - F->ClientWidth();
    const int Frame_Height = F->Height() - F->ClientHeight();
    // If ICO_Dig_Share were 75, then H 120 with a 30-pixel frame gives digits 90 * 75 / 100 = 67
    // and units 120 - 67 - 30 = 23.
    const int Dig_Height = (H - Frame_Height) * ICO_Dig_Share / 100;
    const int Dim_Height = H - Dig_Height - Frame_Height;
    F->Panel_ICO_Dig->SetBounds(0, 0, W - Frame_Width, Dig_Height);
    F->Panel_ICO_Dim->SetBounds(0, Dig_Height, W - Frame_Width, Dim_Height);
    F->Panel_ICO->SetBounds(0, 0, W - Frame_Width, Dig_Height + Dim_Height);
    // Recorded so that FormCanResize can skip a resize when neither the size nor the frame has
    // changed.
    F->Laid_Out_Width = W;
    F->Laid_Out_Height = H;
    F->Laid_Out_Frame_Width = Frame_Width;
    F->Laid_Out_Frame_Height = Frame_Height;
    // Keeps the playback mark in the digit panel's top right corner, never left of 0.
    F->Label_ICO_OSC->Left(
        std::max(0, W - Frame_Width - F->Label_ICO_OSC->Width() - OSC_Mark_Gap));
    F->Label_ICO_OSC->Top(OSC_Mark_Gap);
    // Fitted after the bounds are set, because the fit measures against the panel's new size.
    for (TPanel* P : {F->Panel_ICO_Dig, F->Panel_ICO_Dim})
        P->Font().Size(F->Fit_Panel_Font(P, P->Font().Size()));
}

// Filled by window number from 1 to ICO_Count, so entry 0 is left default.
ICO_Texts ICO_Live_Texts(const Live_Values_Class& Values)
{
    ICO_Texts Texts;
    for (int n = 1; n <= ICO_Count; ++n)
        Texts[n] = Live_Formats[n - 1](Values);
    return Texts;
}

void ICO_Show_Values(const ICO_Texts& Live, bool Playback, const ICO_Texts& Readouts)
{
    for (int n = 1; n <= ICO_Count; ++n) {
        if (!Is_Open(n))
            continue;
        // During playback, rows that follow it show the file's readout with the playback mark. All
        // other rows show the live text.
        const bool From_File = Playback && ICO_Row(n).Follows_Playback;
        Window(n)->Show_Value(From_File ? Readouts[n] : Live[n], From_File);
    }
}

// The order is flag, top, left, width, height, digit size, unit size. Save, Load and ICO_Closed
// all rely on it.
std::array<std::string, 7> ICO_Keys(int n)
{
    const std::string N = std::to_string(n);
    return {"Form_ICO_Flag_" + N,   "Form_ICO_Top_" + N,      "Form_ICO_Left_" + N,
            "Form_ICO_Width_" + N,  "Form_ICO_Height_" + N,   "Form_ICO_Size_Dig_" + N,
            "Form_ICO_Size_Dim_" + N};
}

// Only open windows write keys. A closed window's keys were already deleted by ICO_Closed.
void ICO_Settings_Save(Key_File_Class& File)
{
    for (int n = 1; n <= ICO_Count; ++n) {
        if (!Is_Open(n))
            continue;
        const TForm_ICO* F = Window(n);
        const auto Keys = ICO_Keys(n);
        const int Values[6] = {F->Top(), F->Left(), F->Width(), F->Height(),
                               F->Panel_ICO_Dig->Font().Size(), F->Panel_ICO_Dim->Font().Size()};
        File.Set(Keys[0], "True", "");
        for (int k = 0; k < 6; ++k)
            File.Set(Keys[k + 1], std::to_string(Values[k]), "");
    }
}

// Windows are created only for numbers whose flag reads true. A key that is missing leaves that
// property as window creation set it.
void ICO_Settings_Load(Key_File_Class& File)
{
    for (int n = 1; n <= ICO_Count; ++n) {
        const auto Keys = ICO_Keys(n);
        if (!File.Find_Bool(Keys[0]) || !File.Bool_Value())
            continue;
        ICO_State.ICO_Current = static_cast<uint8_t>(n);
        // For a number already open, creation does nothing and the existing window takes the
        // loaded placement.
        Create_ICO_Window(n);
        TForm_ICO* F = Window(n);
        if (!F)
            continue;
        auto Read = [&File](const std::string& Key, auto&& Apply) {
            if (File.Find_Int(Key))
                Apply(static_cast<int>(File.Int_Value()));
        };
        Read(Keys[1], [F](int V) { F->Top(V); });
        Read(Keys[2], [F](int V) { F->Left(V); });
        Read(Keys[3], [F](int V) {
            // Loaded sizes are raised to the minimum window size and stored in ICO_State, which
            // ICO_Layout reads.
            ICO_State.ICO_Width = std::max(V, ICO_Min_Width);
            F->Width(ICO_State.ICO_Width);
        });
        Read(Keys[4], [F](int V) {
            ICO_State.ICO_Height = std::max(V, ICO_Min_Height);
            F->Height(ICO_State.ICO_Height);
        });
        Read(Keys[5], [F](int V) { F->Panel_ICO_Dig->Font().Size(ICO_Font_Held(V)); });
        Read(Keys[6], [F](int V) { F->Panel_ICO_Dim->Font().Size(ICO_Font_Held(V)); });
        ICO_Layout(n);
    }
    // Turned on here because Create_ICO_Window restores the flag it found.
    ICO_State.ICO_Layout_On = true;
}

// Removes the window's keys from the settings file as soon as it closes, so a later save or load
// does not reopen it.
void ICO_Closed(int n)
{
    if (!Valid_Number(n))
        return;
    ICO_State.ICO_Open[n - 1] = false;
    ICO_State.ICO_Any_Open =
        std::any_of(ICO_State.ICO_Open.begin(), ICO_State.ICO_Open.end(), [](bool Open) { return Open; });
    // Only a file that could be read is written back: a missing or unreadable one has no
    // keys of this window to lose, and must not be replaced by one holding nothing else.
    const std::string Path = Settings_File_Path();
    Key_File_Class File;
    if (!File.Load(Path))
        return;
    for (const std::string& Key : ICO_Keys(n))
        File.Delete(Key);
    File.Save(Path);
}

// Each slot is cleared before its window is freed, so no slot holds a window being destroyed. If
// Form_ICO was one of those windows, its destructor has already nulled it. The state and hooks are
// then reset to their defaults.
void ICO_Windows_Reset()
{
    for (TForm_ICO*& F : ICO_State.ICO_Windows) {
        TForm_ICO* Going = F;
        F = nullptr;
        if (Going)
            Going->Free();
    }
    if (Form_ICO)
        Form_ICO->Free();
    ICO_State = ICO_State_Class{};
    ICO_Window_Hooks = ICO_Window_Hooks_Class{};
}

// ---------------------------------------------------------------- the window

TForm_ICO::TForm_ICO(TComponent* Owner) : TForm(Owner)
{
    Name("Form_ICO");
    Caption("Form_ICO");
    ClientWidth(Design_Client_Width);
    ClientHeight(Design_Client_Height);
    FormStyle(TForm_Style::Stay_On_Top);
    BorderIcons(biSystemMenu | biMinimize);

    Panel_ICO = build::Panel(this, this, "Panel_ICO", "", 0, 0, Design_Client_Width, Design_Client_Height);
    Panel_ICO_Dig = build::Panel(this, Panel_ICO, "Panel_ICO_Dig", "", 0, 0, Design_Client_Width, 80);
    Panel_ICO_Dim = build::Panel(this, Panel_ICO, "Panel_ICO_Dim", "", 0, 80, Design_Client_Width, 25);
    Label_ICO_Num = build::Label(this, this, "Label_ICO_Num", "", 0, 0);
    // The hidden labels hold data, not visible text: the window number in the tag and the digits'
    // fitted width.
    Label_ICO_Num->Visible(false);
    Label_ICO_Width = build::Label(this, this, "Label_ICO_Width", "", 0, 0);
    Label_ICO_Width->Visible(false);
    Label_ICO_OSC = build::Label(this, Panel_ICO_Dig, "Label_ICO_OSC", "OSC", 150, OSC_Mark_Gap);
    Label_ICO_OSC->Visible(false);
    // The mark keeps the window's small font while the digits grow.
    Label_ICO_OSC->ParentFont(false);
    Label_ICO_OSC->Font(Font());
    for (TPanel* P : {Panel_ICO, Panel_ICO_Dig, Panel_ICO_Dim})
        P->DoubleBuffered(true);
    // The value panels write in the program's font.
    for (TPanel* P : {Panel_ICO_Dig, Panel_ICO_Dim}) {
        P->ParentFont(false);
        Font_Set_Panel(P);
    }
    Timer_ICO = build::Timer(this, "Timer_ICO", ICO_Timer_Ms);
    Timer_ICO->OnTimer = [this](TObject* Sender) { Timer_ICOTimer(Sender); };
    OnCanResize = [this](TObject* Sender, int& W, int& H, bool& Resize) {
        FormCanResize(Sender, W, H, Resize);
    };
    OnClose = [this](TObject* Sender, TClose_Action& Action) { FormClose(Sender, Action); };
    Panel_ICO_Dig->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift,
                                        int X, int Y) {
        Panel_ICO_DigMouseDown(Sender, Button, Shift, X, Y);
    };
}

TForm_ICO::~TForm_ICO()
{
    // The slot forgets the window; its open flag stays, so that a window freed at the
    // program's end still counts as open for the settings written before.
    for (TForm_ICO*& F : ICO_State.ICO_Windows)
        if (F == this)
            F = nullptr;
    if (Form_ICO == this)
        Form_ICO = nullptr;
}

// Both panels take the row's colour; the unit text goes in the lower panel.
void TForm_ICO::Apply_Texts()
{
    const int n = Number();
    const ICO_Row_Class& Row = ICO_Row(n);
    Caption(Language_Text(Row.Title_Key));
    Panel_ICO_Dig->Font().Color(Row.Colour);
    Panel_ICO_Dim->Font().Color(Row.Colour);
    Panel_ICO_Dim->Caption(ICO_Unit_Text(n));
}

// The playback mark is updated on every call, even when the text has not changed. A new text of
// the same length keeps the current font size.
void TForm_ICO::Show_Value(const std::string& Text, bool Playback_Mark)
{
    Label_ICO_OSC->Visible(Playback_Mark);
    const std::string Old = Panel_ICO_Dig->Caption();
    if (Old == Text)
        return;
    Panel_ICO_Dig->Caption(Text);
    // A value that gains or loses characters ("950" to "1200") is fitted again at once, so
    // that it never runs past the window until the next resize.
    if (Old.size() != Text.size())
        Panel_ICO_Dig->Font().Size(Fit_Panel_Font(Panel_ICO_Dig, Panel_ICO_Dig->Font().Size()));
}

// Measures with the form's canvas set to the panel's font. For the digit panel it also records the
// text's width at the fitted size in the hidden width label.
int TForm_ICO::Fit_Panel_Font(TPanel* Panel, int Size)
{
    const std::string Text = Panel->Caption();
    TCanvas* C = Canvas();
    C->Font = Panel->Font();
    const int Fitted = ICO_Fit_Font(Size, Panel->Width(), Panel->Height(), Text.empty(), [&](int S) {
        C->Font.Size(S);
        return ICO_Text_Size{C->TextWidth(Text), C->TextHeight(Text)};
    });
    if (Panel == Panel_ICO_Dig && !Text.empty()) {
        C->Font.Size(Fitted);
        Label_ICO_Width->Caption(std::to_string(C->TextWidth(Text)));
    }
    return Fitted;
}

// Ignored while layout is off and for a window without a number. The requested size is raised to
// the minimum through the references.
void TForm_ICO::FormCanResize(TObject* Sender, int& New_Width, int& New_Height, bool& Resize)
{
    if (!ICO_State.ICO_Layout_On || Number() == 0)
        return;
    ICO_State.ICO_Current = static_cast<uint8_t>(Number());
    New_Width = std::max(New_Width, ICO_Min_Width);
    New_Height = std::max(New_Height, ICO_Min_Height);
    if (New_Width == Laid_Out_Width && New_Height == Laid_Out_Height &&
        Width() - ClientWidth() == Laid_Out_Frame_Width && Height() - ClientHeight() == Laid_Out_Frame_Height)
        return;
    Laid_Out_Width = New_Width;
    Laid_Out_Height = New_Height;
    ICO_State.ICO_Width = New_Width;
    ICO_State.ICO_Height = New_Height;
    // Restarting the timer on each resize event postpones the layout until a full interval passes
    // without one.
    Timer_ICO->Enabled(false);
    Timer_ICO->Interval(ICO_Timer_Ms);
    Timer_ICO->Enabled(true);
}

void TForm_ICO::Timer_ICOTimer(TObject* Sender)
{
    // Disabled at once, so each burst of resizes lays out only once.
    Timer_ICO->Enabled(false);
    // Each window lays itself out at the size it was given: two windows resized within the
    // same 200 ms keep their own sizes.
    ICO_State.ICO_Current = static_cast<uint8_t>(Number());
    ICO_State.ICO_Width = Laid_Out_Width;
    ICO_State.ICO_Height = Laid_Out_Height;
    ICO_Layout(Number());
}

void TForm_ICO::FormClose(TObject* Sender, TClose_Action& Action)
{
    // A closed window is freed: opening the number again makes a new one. Until it goes it
    // keeps its slot, so that a reset frees it even before its turn comes.
    Action = TClose_Action::Free;
    // Stopped so that no layout runs for a window that is going away.
    Timer_ICO->Enabled(false);
    ICO_Closed(Number());
}

void TForm_ICO::Panel_ICO_DigMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                       int Y)
{
    // Other buttons do nothing; the right click passes the window's number to the hook.
    if (Button == TMouseButton::Right)
        Call_Hook(ICO_Window_Hooks.Right_Click, Number());
}
