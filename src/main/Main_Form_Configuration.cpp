// Configuration page: its controls in setting groups, the record put on the page and the
// marking of values that differ from the factory defaults.
#include "main/Main_Form_Configuration.h"

#include <algorithm>

#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/Globals.h"
#include "data/Injectors.h"
#include "data/Key_File.h"
#include "data/Settings.h"
#include "language/Language.h"
#include "main/Main_Form.h"
#include "main/Read_Guard.h"
#include "platform/system/Date_Time.h"
#include "windows/Form_Build.h"
#include "protocol/CFG_File.h"
#include "protocol/Controller_Link.h"
#include "protocol/Live_Data.h"
#include "protocol/Param_Codecs.h"
#include "protocol/Controller_Link.h"
#include "windows/Control_Text.h"
#include "windows/RPM_Window.h"

namespace {

// ---- geometry of the page (design pixels) ----
constexpr int List_Width = 233;             // the group list on the left
// The group list runs 450 pixels down: past the options panel's 360 and alongside the help panel,
// which starts 5 pixels under the options panel.
constexpr int List_Height = 450;
// Seven pixels right of the 233-pixel list.
constexpr int Options_Left = 240;           // the shown setting group's panel
constexpr int Options_Width = 433;
constexpr int Options_Height = 360;
// The button column starts at 240 + 433 + 6 = 679, just right of the options panel.
constexpr int Buttons_Left = Options_Left + Options_Width + 6;
constexpr int Button_Width = 86;
// Row N of a group has its top at Row_First + N * Row_Height, so row 0 is at 22 and row 4 at 126.
// Captions sit 3 pixels lower so that they line up with the 22-pixel edits.
constexpr int Row_Height = 26;
constexpr int Row_First = 22;
// Also the inset of panels and boxes inside a group, so inner widths come to Group_Width - 2 *
// Caption_Left = 400.
constexpr int Caption_Left = 10;
// Each Row's edit starts at x 230, its up-down follows at 300 and its unit at 324.
constexpr int Edit_Left = 230;
constexpr int Edit_Width = 70;
constexpr int Group_Width = 420;
constexpr int Phase_Gap = 3;                // between two cylinders' bars
// The influence buttons on the options panel's bottom row (the panel's top is the page's).
constexpr int Infl_Button_Left = 8, Infl_Button_Width = 100, Infl_Button_Gap = 6, Infl_Button_Height = 25;
// 360 - 30 = 330, the same top as the search row's buttons, so a 25-pixel button ends 5 pixels
// above the panel's foot.
constexpr int Infl_Buttons_Top = Options_Height - 30;
// The car group (13): four rows, the dates box and the service-time box, within the options
// panel above the search row (Options_Height - 30).
constexpr int Car_Row_First = 20;
constexpr int Car_Row_Pitch = 25;
constexpr int Car_Edit_Left = 150;
constexpr int Car_Edit_Width = 260;
constexpr int Inner_Row_First = 16;         // rows of a box inside the car group
constexpr int Inner_Row_Pitch = 24;
// The dates box starts under the four car rows: 20 + 4 * 25 + 1 = 121.
constexpr int Car_Date_Top = Car_Row_First + 4 * Car_Row_Pitch + 1;
// Two inner rows plus margins: 16 + 2 * 24 + 4 = 68 pixels.
constexpr int Car_Date_Height = Inner_Row_First + 2 * Inner_Row_Pitch + 4;
// The service-time box follows at 121 + 68 + 2 = 191, which leaves it 290 - 191 - 5 = 94 pixels of
// the car group.
constexpr int Car_Service_Top = Car_Date_Top + Car_Date_Height + 2;
// Fixed rather than taken from a row count, so the car group ends at 290, above the search row at
// 330.
constexpr int Car_Group_Height = 290;
constexpr int Date_Save_Left = 220;         // the last save, right half of the dates' first row
constexpr int Date_Value_Width = 80;

// Level marks: raw 10-bit readings 0..1023 shown in volts.
constexpr int Level_Full_Scale = 1023;
// Level_Panel_Soft_Show writes half and all of this value, "2.5" and "5.0", as the switch panel's
// scale captions.
constexpr double Level_Volts = 5.0;
// The MAP preset recognised within this many mV of its 1-bar output.
constexpr int MAP_Tolerance_mV = 30;
// Level_Sensor_Show compares the link's Level_Mode with this value. Only at this value does it
// fill the software panel's five edits and the scale captions from the full-tank value; at any
// other mode it hides the top caption instead.
constexpr uint8_t Level_Mode_Software_Working = 128;
// GL_Etalon times this factor, passed through Float_To_Int, gives the full-tank up-down's
// position, and the edit shows a tenth of it. A GL_Etalon of 5000 gives 932.07, so a position of
// 932 and the text "93.2".
constexpr double Etalon_To_Display = 0.1864135;

// The colour of the line and arrow head that Level_Sensor_Current_Draw puts on the current-level
// image.
constexpr TColor Marker_Colour = RGB_Color(0, 255, 0);

// Yellow-wire function codes and their combo text keys.
struct Yellow_Wire_Row {
    uint8_t Code;
    const char* Key;
};
// This table's order is the combo's order. CFG_Page_Setup fills Yellow_Wire_Codes from it, and an
// item's index is its code's place in that vector, not the code itself: code 4 is item 2.
constexpr Yellow_Wire_Row Yellow_Wire_Table[] = {
    {1, "YW_Petrol_Valve_OFF"}, {2, "YW_Dublication_Gas_Valve"}, {4, "YW_Clear_Petrol_Sensor"}};
// Only with this code does Yellow_Wire_Show fill the delay and impulse rows and make them visible.
constexpr uint8_t Yellow_Wire_Timed = 4;   // the code with delay and impulse

const char* const Injection_Type_Items[] = {"1 = 1", "1 / 2", "1 * 2", "1 * 4"};

// The start impulse's arrow: a thin line down to a head at the image's foot.
constexpr int Start_Arrow_Width = 5;
// Draws on the image's own canvas at its current size; Start_Impulse_Place calls it each time it
// places the arrow.
void Draw_Start_Arrow(TImage* Image)
{
    TCanvas* C = Image->Canvas();
    const int W = Image->Width();
    const int H = Image->Height();
    C->Brush.Color = clBtnFace;
    // The whole image is cleared to the button face first, so a redraw after a move leaves no old
    // strokes.
    C->FillRect(TRect{0, 0, W, H});
    C->Pen.Color = clBlack;
    C->Pen.Width = 1;
    // The shaft runs down the middle column: x = 2 for the 5-pixel-wide image.
    const int X = W / 2;
    C->MoveTo(X, 0);
    C->LineTo(X, H - 1);
    // The head is a V: from the left edge 4 pixels above the foot down to the shaft's foot, then
    // up to the right edge 5 pixels above the foot.
    C->MoveTo(0, H - 4);
    C->LineTo(X, H - 1);
    C->LineTo(W, H - 5);
}

// Shortest decimal text of a value.
std::string Decimal(double Value) { return Format_General(Value, 10); }
// One digit after the point, so 15 tenths read "1.5". Used for the yellow-wire times and for the
// bar texts in milliseconds.
std::string One_Decimal(double Value) { return Format_Fixed(Value, 10, 1); }

// A value row: caption, edit (with an up-down unless Plain) and unit.
CFG_Value_Row Row(TComponent* Owner, TControl* Parent, const std::string& Name,
                  const std::string& Caption, const std::string& Unit, int Line, bool Plain = false,
                  int Left = Caption_Left)
{
    // Every control's name is built from Name: "PG_RPM" gives Label_CFG_PG_RPM, Edit_CFG_PG_RPM,
    // UpDown_CFG_PG_RPM and Label_CFG_PG_RPM_Dim. A Plain row gets no up-down, which is why the
    // helpers below test R.UpDown before using it.
    CFG_Value_Row R;
    const int Top = Row_First + Line * Row_Height;
    R.Caption = build::Label(Owner, Parent, "Label_CFG_" + Name, Caption, Left, Top + 3);
    R.Edit = build::Make<TEdit>(Owner, Parent, "Edit_CFG_" + Name, Edit_Left, Top, Edit_Width, 22);
    if (!Plain) {
        // The 17-pixel up-down sits flush right of the 70-pixel edit, at x 300, and drives it
        // through Associate. Its range of 0..32767 is narrowed or widened per row after the call.
        R.UpDown = build::Make<TUpDown>(Owner, Parent, "UpDown_CFG_" + Name, Edit_Left + Edit_Width, Top,
                                        17, 22);
        R.UpDown->Min(0);
        R.UpDown->Max(32767);
        R.UpDown->Associate(R.Edit);
    }
    // The unit label sits at x 324, 7 pixels clear of the up-down.
    R.Unit = build::Label(Owner, Parent, "Label_CFG_" + Name + "_Dim", Unit, Edit_Left + Edit_Width + 24,
                          Top + 3);
    return R;
}

// Any of the four controls may be absent: a Plain row has no up-down, an influence value has no
// caption, and only the supports have units. Each control is therefore tested before use.
void Row_Enable(const CFG_Value_Row& R, bool On)
{
    for (TControl* C : {static_cast<TControl*>(R.Caption), static_cast<TControl*>(R.Edit),
                        static_cast<TControl*>(R.UpDown), static_cast<TControl*>(R.Unit)})
        if (C) C->Enabled(On);
}

// The same four controls and the same null test, used for showing and hiding the row.
void Row_Visible(const CFG_Value_Row& R, bool On)
{
    for (TControl* C : {static_cast<TControl*>(R.Caption), static_cast<TControl*>(R.Edit),
                        static_cast<TControl*>(R.UpDown), static_cast<TControl*>(R.Unit)})
        if (C) C->Visible(On);
}

// Up-down position (low 16 bits of the field) and the edit's own text.
void Show_Row(const CFG_Value_Row& R, int32_t Field, const std::string& Text)
{
    // The up-down holds the raw field while the edit shows the text the caller scaled:
    // PG_PressDiff 6 arrives with the text "0.6".
    if (R.UpDown) R.UpDown->Position(Low_16(Field));
    R.Edit->Text(Text);
}

// Changed controls take CFG_Changed_Colour and the others their own colour. That colour differs by
// kind: clWindow for edits, clBtnFace for check and radio boxes, CFG_Setup_Colour for set-up
// edits.
void Mark(TControl* C, bool Changed, TColor Normal)
{
    C->Color(Changed ? CFG_Changed_Colour : Normal);
}

// Every group is placed at the options panel's top-left corner. Its height follows its row count:
// 5 rows give 22 + 5 * 26 + 8 = 160 pixels.
TGroupBox* Group(TComponent* Owner, TControl* Parent, const std::string& Name, const std::string& Caption,
                 int Lines)
{
    return build::Group(Owner, Parent, Name, Caption, 0, 0, Group_Width, Row_First + Lines * Row_Height + 8);
}

}  // namespace

void Main_Form_Configuration::Create_Sheet(TComponent* Owner, TPageControl* Pages)
{
    // Makes the sheet alone; Create_Part fills it later.
    TabSheet_Configuration = build::Sheet(Owner, Pages, "TabSheet_Configuration", "Configuration");
}

void Main_Form_Configuration::Create_Part(TComponent* Owner, TControl* Content)
{
    // Makes every control of the page in one pass: the page's panels and buttons first, then the
    // setting groups on the options panel, then the further controls from the Create_* helpers,
    // and Options_Create last, once every group exists.
    TControl* S = TabSheet_Configuration;
    Panel_CFG_Options = build::Panel(Owner, S, "Panel_CFG_Options", "", Options_Left, 0, Options_Width,
                                     Options_Height);
    TPanel* Options = Panel_CFG_Options;
    Panel_CFG_Options_List = build::Panel(Owner, S, "Panel_CFG_Options_List", "", 0, 0, List_Width, List_Height);
    // The help line fills the page below the options panel.
    const int Help_Height = std::max(24, S->Height() - Options_Height - 5);
    // The help panel is at least 24 pixels high; a 500-pixel sheet gives it 500 - 360 - 5 = 135.
    Panel_CFG_Options_Help = build::Panel(Owner, S, "Panel_CFG_Options_Help", "", Options_Left,
                                          Options_Height + 5, Options_Width, Help_Height);
    Label_CFG_Help = build::Label(Owner, Panel_CFG_Options_Help, "Label_CFG_Help", "", 4, 4);
    // The help label has a fixed size, wraps and is centred both ways, so help texts of any length
    // stay inside the panel, 4 pixels in from each side.
    Label_CFG_Help->AutoSize(false);
    Label_CFG_Help->WordWrap(true);
    Label_CFG_Help->SetBounds(4, 4, Options_Width - 8, Help_Height - 8);
    Label_CFG_Help->Alignment(TAlignment::Center);
    Label_CFG_Help->Layout(TText_Layout::Center);

    // Transfer, file and set-up buttons in a column right of the groups.
    int Top = 4;
    // Each call places one 25-pixel button at Top and moves Top down 29 pixels. With the extra 8
    // pixels between the sets, the button tops are 4, 33, 70, 99, 128 and 165.
    auto Column_Button = [&](const std::string& Name, const std::string& Caption) {
        TButton* B = build::Button(Owner, S, Name, Caption, Buttons_Left, Top, Button_Width, 25);
        Top += 29;
        return B;
    };
    Button_CFG_Receiv = Column_Button("Button_CFG_Receiv", "Receive");
    Button_CFG_Transmitt = Column_Button("Button_CFG_Transmitt", "Transmit");
    Top += 8;
    Button_CFG_Default = Column_Button("Button_CFG_Default", "Default");
    Button_CFG_Load = Column_Button("Button_CFG_Load", "Load");
    Button_CFG_Save = Column_Button("Button_CFG_Save", "Save");
    Top += 8;
    Button_CFG_User_Password = Column_Button("Button_CFG_User_Password", "Password");
    // The label sits under the last button, at 194 + 8 = 202; CFG_Page_Setup writes its text.
    Label_CFG_Pult_Name = build::Label(Owner, S, "Label_CFG_Pult_Name", "", Buttons_Left, Top + 8);

    // ---- 1: the R.P.M. signal ----
    GroupBox_CFG_RPM_Source = Group(Owner, Options, "GroupBox_CFG_RPM_Source", "R.P.M. signal", 5);
    TControl* G = GroupBox_CFG_RPM_Source;
    RPM_Source = Row(Owner, G, "RPM_Source", "R.P.M. source", "", 0, true);
    // The source row is Plain, so it has no up-down, and its edit is widened to 90 pixels over the
    // place the up-down would take.
    RPM_Source.Edit->Width(90);
    RPM_Sensitiv = Row(Owner, G, "RPM_Sensitiv", "R.P.M. sensitivity", "V", 1);
    // The sweep button sits on row 2 (top 72) and the setting button on row 4 (top 124), both in
    // the edits' column.
    Button_CFG_RPM_set = build::Button(Owner, G, "Button_CFG_RPM_set", "Sweep", Edit_Left,
                                       Row_First + 2 * Row_Height - 2, 140, 25);
    // The same latching set-up as the Find button in group 2: a group index with AllowAllUp, so no
    // button of the group has to stay down.
    Button_CFG_RPM_set->GroupIndex(1);
    Button_CFG_RPM_set->AllowAllUp(true);
    Button_CFG_RPM_IdleRun = build::Button(Owner, G, "Button_CFG_RPM_IdleRun", "Setting", Edit_Left,
                                           Row_First + 4 * Row_Height - 2, 140, 25);

    // ---- 2: switching to gas ----
    GroupBox_CFG_SwitchPG = Group(Owner, Options, "GroupBox_CFG_SwitchPG", "Switching to gas", 9);
    G = GroupBox_CFG_SwitchPG;
    // The unit is written as two adjacent literals so that the hex escape ends before the C;
    // written as one literal, the C would be read as part of a longer escape.
    PG_Temper = Row(Owner, G, "PG_Temper", "Vaporizer temperature", "\xB0" "C", 0);
    PG_Pressure = Row(Owner, G, "PG_Pressure", "Pressure difference", "bar", 1);
    PG_RPM = Row(Owner, G, "PG_RPM", "R.P.M.", "rpm", 2);
    PG_Delay = Row(Owner, G, "PG_Delay", "Delay", "sec", 3);
    // The caption is empty because the check box made below names this value.
    PG_Preheating = Row(Owner, G, "PG_Preheating", "", "sec", 4);
    // The check box's label names the value; the row's own caption is not used.
    PG_Preheating.Caption->Name("Label_CFG_PG_Preheating_Row");
    // Row gave this caption the name Label_CFG_PG_Preheating. Renaming it just above frees that
    // name for the check box's label, which build::Check creates next.
    PG_Preheating.Caption->Visible(false);
    CheckBox_CFG_PG_Preheating = build::Check(Owner, G, "CheckBox_CFG_PG_Preheating", Label_CFG_PG_Preheating,
                                              "Label_CFG_PG_Preheating", "Preheating", Caption_Left,
                                              Row_First + 4 * Row_Height + 2);
    // Row 5 (top 155) holds only the caption. The combo goes on row 6 under it, indented 12 pixels
    // and 388 pixels wide.
    Label_CFG_PG_Yellow_Wire =
        build::Label(Owner, G, "Label_CFG_PG_Yellow_Wire", "Yellow wire", Caption_Left, Row_First + 5 * Row_Height + 3);
    // The functions' long texts take a line of their own under the caption, whose length
    // depends on the language.
    ComboBox_CFG_PG_Yellow_Wire = build::Make<TComboBox>(Owner, G, "ComboBox_CFG_PG_Yellow_Wire", Caption_Left + 12,
                                                         Row_First + 6 * Row_Height, Group_Width - 2 * Caption_Left - 12,
                                                         22);
    // Not a list-only box: a code outside the list shows "Error" (a typed text is put back).
    PG_YW_Delay = Row(Owner, G, "PG_YW_Delay", "Yellow wire delay", "sec", 7);
    // Rows 7 and 8, shown only for the timed yellow-wire code.
    PG_YW_Impulse = Row(Owner, G, "PG_YW_Impulse", "Yellow wire impulse", "sec", 8);
    for (const CFG_Value_Row* R : {&PG_YW_Delay, &PG_YW_Impulse}) {
        // The range is 1..250 tenths of a second, which Yellow_Wire_Show writes as 0.1 to 25.0.
        R->UpDown->Min(1);
        R->UpDown->Max(250);
    }

    // ---- 3: switching back to petrol ----
    GroupBox_CFG_SwitchGP = Group(Owner, Options, "GroupBox_CFG_SwitchGP", "Switching to petrol", 5);
    G = GroupBox_CFG_SwitchGP;
    // The pressures are held in tenths of a bar and the time in tenths of a second;
    // Show_Configuration divides them by 10 for the edits.
    GP_PressDiff_Low = Row(Owner, G, "GP_PressDiff_Low", "Pressure difference low", "bar", 0);
    GP_PressDiff_High = Row(Owner, G, "GP_PressDiff_High", "Pressure difference high", "bar", 1);
    GP_TempVap = Row(Owner, G, "GP_TempVap", "Vaporizer temperature", "\xB0" "C", 2);
    GP_Time = Row(Owner, G, "GP_Time", "Time", "sec", 3);
    // The buzzer box sits on row 4, 2 pixels lower to centre it on the row.
    CheckBox_CFG_GP_Buzzer = build::Check(Owner, G, "CheckBox_CFG_GP_Buzzer", Label_CFG_GP_Buzzer,
                                          "Label_CFG_GP_Buzzer", "Buzzer", Caption_Left,
                                          Row_First + 4 * Row_Height + 2);

    // ---- 4: gas injectors ----
    GroupBox_CFG_Gas_Injectors = Group(Owner, Options, "GroupBox_CFG_Gas_Injectors", "Gas injectors", 8);
    G = GroupBox_CFG_Gas_Injectors;
    // The type caption and combo share row 0. The combo, at x 120 and 200 wide, lists the injector
    // names that CFG_Page_Setup loads.
    Label_CFG_Inject_Type = build::Label(Owner, G, "Label_CFG_Inject_Type", "Type", Caption_Left, Row_First + 3);
    ComboBox_CFG_Inject_Type =
        build::Make<TComboBox>(Owner, G, "ComboBox_CFG_Inject_Type", 120, Row_First, 200, 22);
    ComboBox_CFG_Inject_Type->DropDownCount(Injector_Type_Count);
    Inject_Num = Row(Owner, G, "Inject_Num", "Number of injectors", "", 1);
    // The caption keeps the name its texts and the help line know it by.
    Inject_Num.Caption->Name("Label_CFG_Inject_Number");
    // The up-down allows 1 to Injector_Num_Max; Inject_Num_Set clamps a record's count to
    // 0..Injector_Num_Max.
    Inject_Num.UpDown->Min(1);
    Inject_Num.UpDown->Max(Injector_Num_Max);
    Inject_Range = Row(Owner, G, "Inject_Range", "Injection time range", "ms", 2);
    // Row 3 holds only the drive caption; the three drive rows under it (4 to 6) are indented 12
    // pixels. Inject_Drive_Enable greys all four together, and Mark_Changed_Configuration reads
    // this caption's state as whether the drive values count.
    Label_CFG_Inject_PWM = build::Label(Owner, G, "Label_CFG_Inject_PWM", "Injector drive", Caption_Left,
                                        Row_First + 3 * Row_Height + 3);
    Inject_Start = Row(Owner, G, "Inject_Start", "Start impulse", "\xB5" "s", 4, false, Caption_Left + 12);
    Inject_PWM_DutyCycle = Row(Owner, G, "Inject_PWM_DutyCycle", "Duty cycle", "%", 5, false, Caption_Left + 12);
    Inject_PWM_Freq = Row(Owner, G, "Inject_PWM_Freq", "Frequency", "kHz", 6, false, Caption_Left + 12);
    Inject_Auto = Row(Owner, G, "Inject_Auto", "", "\xB0" "C", 7);
    // Renamed as with the preheating row: the hidden caption gives up Label_CFG_Inject_Auto to the
    // check box's label made below.
    Inject_Auto.Caption->Name("Label_CFG_Inject_Auto_Row");
    Inject_Auto.Caption->Visible(false);
    // Right of the check box's long caption.
    Inject_Auto.Edit->SetBounds(300, Inject_Auto.Edit->Top(), 50, 22);
    // The up-down sits right after the 50-pixel edit (300 + 50), and the unit 5 pixels after the
    // up-down.
    Inject_Auto.UpDown->Left(350);
    Inject_Auto.Unit->Left(372);
    CheckBox_CFG_Inject_Auto = build::Check(Owner, G, "CheckBox_CFG_Inject_Auto", Label_CFG_Inject_Auto,
                                            "Label_CFG_Inject_Auto", "Winter / summer switching",
                                            Caption_Left, Row_First + 7 * Row_Height + 2);

    // ---- 5: injection type and phases ----
    GroupBox_CFG_Injection_Type = Group(Owner, Options, "GroupBox_CFG_Injection_Type", "Injection type", 11);
    G = GroupBox_CFG_Injection_Type;
    // Row 0, 90 wide; the four items follow Injection_Type_Items in order.
    ComboBox_CFG_Injection_Type =
        build::Make<TComboBox>(Owner, G, "ComboBox_CFG_Injection_Type", Caption_Left, Row_First, 90, 22);
    // Not a list-only box: an injection type outside the list shows "Error".
    for (const char* Item : Injection_Type_Items)
        ComboBox_CFG_Injection_Type->Items().Add(Item);
    // Injection_Type_Changed and Injection_Type_Show_Angle fill this label with "Max = " and the
    // angle.
    Label_CFG_IT_Max_Angle = build::Label(Owner, G, "Label_CFG_IT_Max_Angle", "", 120, Row_First + 3);
    // The bars' panel under a row that names where the bars start: the start impulse.
    const int Bars_Top = Row_First + 2 * Row_Height;
    // At design size the bars' panel is nine rows high (234 pixels) and 400 wide, under row 2;
    // Injection_Type_Bars_Build divides its height among the cylinders.
    Panel_CFG_Injection_Type = build::Panel(Owner, G, "Panel_CFG_Injection_Type", "", Caption_Left, Bars_Top,
                                            Group_Width - 2 * Caption_Left, 9 * Row_Height);
    Panel_CFG_Injection_Type->BevelOuter(TBevel_Cut::Lowered);
    // Placed over the bars' left end whenever the bars are built.
    CFG_Inject_Type_Start_Impuls =
        build::Label(Owner, G, "CFG_Inject_Type_Start_Impuls", "Start impulse", 0, Bars_Top - Row_Height + 3);
    // A 5-by-22 image in the caption's line, drawn by Draw_Start_Arrow. Both the caption and the
    // arrow start at x 0; Start_Impulse_Place sets their real place once the bar width is known.
    CFG_Inject_Type_Start_Impuls_Arrow = build::Make<TImage>(Owner, G, "CFG_Inject_Type_Start_Impuls_Arrow", 0,
                                                             Bars_Top - Row_Height + 4, Start_Arrow_Width,
                                                             Row_Height - 4);

    // ---- 6: gas level ----
    GroupBox_CFG_GasLevel_Sensor = Group(Owner, Options, "GroupBox_CFG_GasLevel_Sensor", "Gas level sensor", 12);
    G = GroupBox_CFG_GasLevel_Sensor;
    // Row 0 holds the sensor-type combo, filled by Level_Sensor_Box_Fill, with the Invert and 90
    // Om boxes beside it at x 160 and 240.
    ComboBox_CFG_Level_Type =
        build::Make<TComboBox>(Owner, G, "ComboBox_CFG_Level_Type", Caption_Left, Row_First, 130, 22);
    CheckBox_CFG_Level_Invert = build::Check(Owner, G, "CheckBox_CFG_Level_Invert", Label_CFG_Level_Invert,
                                             "Label_CFG_Level_Invert", "Invert", 160, Row_First + 2);
    CheckBox_CFG_Level_90 = build::Check(Owner, G, "CheckBox_CFG_Level_90", LabelCFG_Level_90,
                                         "LabelCFG_Level_90", "90 Om", 240, Row_First + 2);
    CheckBox_CFG_Level_Low = build::Check(Owner, G, "CheckBox_CFG_Level_Low", Label_CFG_Level_Low,
                                          "Label_CFG_Level_Low", "Low level buzzer", 160, Row_First + Row_Height + 2);
    // The two mark panels start under row 1 (at 78) and share one rectangle; Level_Sensor_Show
    // shows one of them at a time.
    const int Marks_Top = Row_First + 2 * Row_Height + 4;
    Panel_CFG_Gas_Level_Switch =
        build::Panel(Owner, G, "Panel_CFG_Gas_Level_Switch", "", Caption_Left, Marks_Top, 330, 9 * Row_Height);
    Panel_CFG_Gas_Level_Soft =
        build::Panel(Owner, G, "Panel_CFG_Gas_Level_Soft", "", Caption_Left, Marks_Top, 330, 9 * Row_Height);
    TControl* P = Panel_CFG_Gas_Level_Switch;
    // The bars hold their minimum at the top: the scale reads 0 V at the top.
    Label_CFG_Level_0 = build::Label(Owner, P, "Label_CFG_Level_0", "0", 4, 4);
    Label_CFG_Level_5 = build::Label(Owner, P, "Label_CFG_Level_5", "2.5", 4, 90);
    Label_CFG_Level_10 = build::Label(Owner, P, "Label_CFG_Level_10", "5.0", 4, 176);
    // The current-level image, 20 by 180 at y 8, beside the scale captions. CFG_Page_Setup takes
    // its size for the marker bitmap.
    Image_CFG_Level_Sensor_Current =
        build::Make<TImage>(Owner, P, "Image_CFG_Level_Sensor_Current", 30, 8, 20, 180);
    Label_CFG_Level_Sensor_Current = build::Label(Owner, P, "Label_CFG_Level_Sensor_Current", "V", 4, 194);
    // Edit 0 sits under the image; edits 1 to 5 go under the track bars.
    Edit_CFG_Level[0] = build::Make<TEdit>(Owner, P, "Edit_CFG_Level0", 4, 210, 56, 22);
    Edit_CFG_Level[0]->ReadOnly(true);
    // Five vertical track bars 52 pixels apart, at x 70 to 278, each over 0..1023 like the raw
    // readings; Level_Sensor_Show puts GL_Pos_1 to GL_Pos_5 on them.
    for (int I = 0; I < 5; ++I) {
        const std::string N = std::to_string(I + 1);
        const int Left = 70 + I * 52;
        TrackBar_CFG_Level[static_cast<size_t>(I)] =
            build::Make<TTrackBar>(Owner, P, "TrackBar_CFG_Level" + N, Left, 4, 40, 186);
        TTrackBar* T = TrackBar_CFG_Level[static_cast<size_t>(I)];
        T->Orientation(TTrack_Orientation::Vertical);
        T->Min(0);
        T->Max(Level_Full_Scale);
        T->TickStyle(TTick_Style::None);
        Edit_CFG_Level[static_cast<size_t>(I + 1)] = build::Make<TEdit>(Owner, P, "Edit_CFG_Level" + N, Left, 210, 44, 22);
        Edit_CFG_Level[static_cast<size_t>(I + 1)]->ReadOnly(true);
    }
    // The software level's full-tank value, in the soft panel: its caption at x 4, its edit moved
    // to 150, and its up-down flush after the edit at 220.
    Level_Etalon = Row(Owner, Panel_CFG_Gas_Level_Soft, "Level_Etalon", "Full tank", "", 0, false, 4);
    Level_Etalon.Edit->Left(150);
    Level_Etalon.UpDown->Left(220);
    // Up to 1200, which the edit shows as 120.0.
    Level_Etalon.UpDown->Max(1200);
    Level_Etalon.Unit->Visible(false);
    // Set and Clear side by side on row 1 of the soft panel (top 48).
    Button_CFG_LevelSensor_Set = build::Button(Owner, Panel_CFG_Gas_Level_Soft, "Button_CFG_LevelSensor_Set", "Set", 4,
                                               Row_First + Row_Height, 80, 25);
    Button_CFG_LevelSensor_Clr = build::Button(Owner, Panel_CFG_Gas_Level_Soft, "Button_CFG_LevelSensor_Clr",
                                               "Clear", 90, Row_First + Row_Height, 80, 25);
    // The loop below places each LED 32 pixels above the one before it: red (I = 0) at 278 and
    // yellow (I = 6) at 86, right of the mark panels at x 356.
    static const char* const Led_Names[7] = {"Image_CFG_Red",    "Image_CFG_Green1", "Image_CFG_Green2",
                                             "Image_CFG_Green3", "Image_CFG_Green4", "Image_CFG_Green5",
                                             "Image_CFG_Yellow"};
    // Red at the bottom (empty tank), yellow at the top.
    for (int I = 0; I < 7; ++I)
        Level_Leds[static_cast<size_t>(I)] =
            build::Make<TImage>(Owner, G, Led_Names[I], 356, Marks_Top + 200 - I * 32, 24, 24);

    // ---- 7: pressure sensor ----
    GroupBox_CFG_Pressure_Sensor = Group(Owner, Options, "GroupBox_CFG_Pressure_Sensor", "Pressure sensor", 2);
    G = GroupBox_CFG_Pressure_Sensor;
    Label_CFG_Map_Type = build::Label(Owner, G, "Label_CFG_Map_Type", "MAP sensor", Caption_Left, Row_First + 3);
    ComboBox_CFG_Map_Type = build::Make<TComboBox>(Owner, G, "ComboBox_CFG_Map_Type", Edit_Left, Row_First, 110, 22);
    // The only list-only combo of the page. The yellow-wire and injection-type combos are left
    // editable so that they can show the text "Error" for codes outside their lists.
    ComboBox_CFG_Map_Type->Style(TCombo_Style::Drop_Down_List);
    // Row 1 shows the output in volts. Pressure_1_Bar is held in thousandths, so 1315 shows as
    // "1.315".
    Pressure_1_Bar = Row(Owner, G, "Pressure_1_Bar", "Output at 1 bar", "V", 1);

    // ---- 11: influence factors ----
    // Three boxes (pressure difference, gas temperature, supply voltage), each one row in
    // three columns under the heads: the factor below the support point, the factor above
    // it, the support point with its unit. The voltage has one factor, in the first column.
    GroupBox_CFG_Infl_Factor = Group(Owner, Options, "GroupBox_CFG_Infl_Factor", "Influence factors", 8);
    G = GroupBox_CFG_Infl_Factor;
    // The boxes are 404 pixels wide and stacked 58 pixels apart from y 44, with tops at 44, 102
    // and 160. The heads stand on row 0 over the columns at 28, 158 and 288.
    constexpr int Infl_Box_Left = 8, Infl_Box_Height = 50, Infl_Box_Gap = 8;
    constexpr int Infl_Column[3] = {20, 150, 280};   // in the boxes; the heads sit over them
    const int Infl_Box_Width = Group_Width - 2 * Infl_Box_Left;
    Label_CFG_Infl_Smaller =
        build::Label(Owner, G, "Label_CFG_Infl_Smaller", "Below", Infl_Box_Left + Infl_Column[0], Row_First);
    Label_CFG_Infl_Bigger =
        build::Label(Owner, G, "Label_CFG_Infl_Bigger", "Above", Infl_Box_Left + Infl_Column[1], Row_First);
    Label_CFG_Support =
        build::Label(Owner, G, "Label_CFG_Support", "Support point", Infl_Box_Left + Infl_Column[2], Row_First);
    auto Infl_Box = [&](const std::string& Name, const std::string& Caption, int N) {
        return build::Group(Owner, G, Name, Caption, Infl_Box_Left,
                            Row_First + 22 + N * (Infl_Box_Height + Infl_Box_Gap), Infl_Box_Width, Infl_Box_Height);
    };
    GroupBox_CFG_DiffPress = Infl_Box("GroupBox_CFG_DiffPress", "Pressure difference", 0);
    GroupBox_CFG_TempGas = Infl_Box("GroupBox_CFG_TempGas", "Gas temperature", 1);
    GroupBox_CFG_Power = Infl_Box("GroupBox_CFG_Power", "Supply voltage", 2);
    // One value of a box: its edit and up-down in a column, the unit (supports only) right
    // of the up-down.
    auto Infl_Value = [&](TGroupBox* Box, const std::string& Name, int Column, const char* Unit) {
        CFG_Value_Row R;
        // The edit is 60 wide with its up-down right after it; the unit goes 5 pixels past the
        // up-down.
        const int Left = Infl_Column[Column], Top = 20;
        R.Edit = build::Make<TEdit>(Owner, Box, "Edit_CFG_" + Name, Left, Top, Edit_Width - 10, 22);
        R.UpDown = build::Make<TUpDown>(Owner, Box, "UpDown_CFG_" + Name, Left + Edit_Width - 10, Top, 17, 22);
        R.UpDown->Min(0);
        R.UpDown->Max(32767);
        R.UpDown->Associate(R.Edit);
        if (Unit)
            R.Unit = build::Label(Owner, Box, "Label_CFG_" + Name + "_Dim", Unit, Left + Edit_Width + 12, Top + 3);
        return R;
    };
    Infl_DiffPress_S = Infl_Value(GroupBox_CFG_DiffPress, "Infl_DiffPress_S", 0, nullptr);
    Infl_DiffPress_B = Infl_Value(GroupBox_CFG_DiffPress, "Infl_DiffPress_B", 1, nullptr);
    Supp_DiffPress = Infl_Value(GroupBox_CFG_DiffPress, "Supp_DiffPress", 2, "bar");
    Infl_TempGas_S = Infl_Value(GroupBox_CFG_TempGas, "Infl_TempGas_S", 0, nullptr);
    Infl_TempGas_B = Infl_Value(GroupBox_CFG_TempGas, "Infl_TempGas_B", 1, nullptr);
    Supp_TempGas = Infl_Value(GroupBox_CFG_TempGas, "Supp_TempGas", 2, "\xB0" "C");
    Infl_Power = Infl_Value(GroupBox_CFG_Power, "Infl_Power", 0, nullptr);
    Supp_Power = Infl_Value(GroupBox_CFG_Power, "Supp_Power", 2, "V");
    // The four pressure and temperature factors may go down to -95 (shown as -0.95); the voltage
    // factor keeps 0 as its minimum. Infl_Limits_Show later replaces each factor's range with the
    // one the link gives.
    for (const CFG_Value_Row* R : {&Infl_DiffPress_S, &Infl_DiffPress_B, &Infl_TempGas_S, &Infl_TempGas_B})
        R->UpDown->Min(-95);

    // ---- 9: gas kind; 12: sensor check ----
    GroupBox_CFG_GasType = Group(Owner, Options, "GroupBox_CFG_GasType", "Gas type", 1);
    // A group box despite its name; its two radio buttons go on a panel of their own inside it.
    RadioGroup_CFG_Check_Sensors = Group(Owner, Options, "RadioGroup_CFG_Check_Sensors", "Sensor check", 4);
    // Each pair of radio buttons on its own panel, so that the pairs do not exclude each other.
    TPanel* Kind = build::Panel(Owner, GroupBox_CFG_GasType, "Panel_CFG_Gas_Kind", "", Caption_Left, Row_First,
                                390, Row_Height);
    G = RadioGroup_CFG_Check_Sensors;
    Kind->BevelOuter(TBevel_Cut::None);
    // The radio buttons are only 16 pixels wide; separate labels beside them carry the texts.
    RadioButton_CFG_LPG = build::Make<TRadioButton>(Owner, Kind, "RadioButton_CFG_LPG", 0, 4, 16, 17);
    Label_CFG_LPG = build::Label(Owner, Kind, "Label_CFG_LPG", "LPG", 20, 5);
    RadioButton_CFG_CNG = build::Make<TRadioButton>(Owner, Kind, "RadioButton_CFG_CNG", 120, 4, 16, 17);
    Label_CFG_CNG = build::Label(Owner, Kind, "Label_CFG_CNG", "CNG", 140, 5);
    TPanel* Check = build::Panel(Owner, G, "Panel_CFG_Check_Sensors", "", Caption_Left, Row_First, 390,
                                 2 * Row_Height);
    Check->BevelOuter(TBevel_Cut::None);
    RadioButton_CFG_Check_Sensors1 =
        build::Make<TRadioButton>(Owner, Check, "RadioButton_CFG_Check_Sensors1", 0, 4, 16, 17);
    RadioGroup_CFG_Check_Sensors1 =
        build::Label(Owner, Check, "RadioGroup_CFG_Check_Sensors1", "Check the sensors", 20, 5);
    RadioButton_CFG_Check_Sensors2 =
        build::Make<TRadioButton>(Owner, Check, "RadioButton_CFG_Check_Sensors2", 0, 4 + Row_Height, 16, 17);
    RadioGroup_CFG_Check_Sensors2 =
        build::Label(Owner, Check, "RadioGroup_CFG_Check_Sensors2", "Do not check the sensors", 20, 5 + Row_Height);
    // The Sensors OFF box sits on row 2, 8 pixels lower, clear of the radio panel's two rows.
    CheckBox_CFG_Sensor_OFF = build::Check(Owner, G, "CheckBox_CFG_Sensor_OFF", Label_CFG_Sensor_OFF,
                                           "Label_CFG_Sensor_OFF", "Sensors OFF", Caption_Left,
                                           Row_First + 2 * Row_Height + 8);
    // The buttons' own captions are emptied, so only the labels beside them show text.
    for (TRadioButton* R : {RadioButton_CFG_LPG, RadioButton_CFG_CNG, RadioButton_CFG_Check_Sensors1,
                            RadioButton_CFG_Check_Sensors2})
        R->Caption("");

    // ---- 13: car (its dates and service time inside); 14: client; 15: comments ----
    // The car group keeps clear of the search row along the bottom of the options panel: its
    // rows are a little closer than the other groups' and the boxes inside it are compact.
    GroupBox_CFG_Car = build::Group(Owner, Options, "GroupBox_CFG_Car", "Car", 0, 0, Group_Width, Car_Group_Height);
    // The car group made just above has a fixed 290-pixel height instead of a height from Group,
    // so it ends above the search row at 330. The client and comments groups take 3 and 4 rows.
    GroupBox_CFG_User = Group(Owner, Options, "GroupBox_CFG_User", "Client", 3);
    GroupBox_CFG_Comments = Group(Owner, Options, "GroupBox_CFG_Comments", "Comments", 4);
    // 400 pixels: the inner boxes keep Caption_Left free on both sides of the group.
    const int Inner_Width = Group_Width - 2 * Caption_Left;
    GroupBox_CFG_Car_Date = build::Group(Owner, GroupBox_CFG_Car, "GroupBox_CFG_Car_Date", "Dates", Caption_Left,
                                         Car_Date_Top, Inner_Width, Car_Date_Height);
    // Edit points at the member that receives the new edit, so one loop fills all eight fields.
    struct Car_Row {
        TEdit** Edit;
        const char* Name;
        const char* Caption;
        TGroupBox* Box;
        int Top;
    };
    // The dates box holds only the mounting date, on its second inner row; its first row gets
    // today's date and the last save's labels after the loop.
    const Car_Row Car_Rows[] = {
        {&Edit_Car_Num, "Edit_Car_Num", "Car number", GroupBox_CFG_Car, Car_Row_First},
        {&Edit_Car_Model, "Edit_Car_Model", "Model", GroupBox_CFG_Car, Car_Row_First + Car_Row_Pitch},
        {&Edit_Car_Engine, "Edit_Car_Engine", "Engine", GroupBox_CFG_Car, Car_Row_First + 2 * Car_Row_Pitch},
        {&Edit_Car_Jet, "Edit_Car_Jet", "Injectors", GroupBox_CFG_Car, Car_Row_First + 3 * Car_Row_Pitch},
        {&Edit_Date_Mounting_set, "Edit_Date_Mounting_set", "Mounted", GroupBox_CFG_Car_Date,
         Inner_Row_First + Inner_Row_Pitch},
        {&Edit_User_Name, "Edit_User_Name", "Client", GroupBox_CFG_User, Row_First},
        {&Edit_User_Phone, "Edit_User_Phone", "Phone", GroupBox_CFG_User, Row_First + Row_Height},
        {&Edit_User_Address, "Edit_User_Address", "Address", GroupBox_CFG_User, Row_First + 2 * Row_Height},
    };
    for (const Car_Row& R : Car_Rows) {
        // The caption is named after the value, not its edit ("Label_Date_Mounting").
        std::string Label_Name = std::string("Label_") + (R.Name + 5);
        // Label_Name skipped the 5 characters of "Edit_", so "Edit_Car_Num" gives "Label_Car_Num";
        // a trailing "_set" is then cut off.
        if (Label_Name.size() > 4 && Label_Name.compare(Label_Name.size() - 4, 4, "_set") == 0)
            Label_Name.resize(Label_Name.size() - 4);
        build::Label(Owner, R.Box, Label_Name, R.Caption, Caption_Left, R.Top + 3);
        // Inside the dates box the edit keeps the column of the car's edits above it.
        const int Left = R.Box == GroupBox_CFG_Car_Date ? Car_Edit_Left - Caption_Left : Car_Edit_Left;
        *R.Edit = build::Make<TEdit>(Owner, R.Box, R.Name, Left, R.Top, Car_Edit_Width, 22);
    }
    // Today and the last save share the first row of the dates box.
    const int Dates_Top = Inner_Row_First + 3;
    // 19: the first inner row, 3 pixels down like every caption.
    build::Label(Owner, GroupBox_CFG_Car_Date, "Label_Date_Current", "Today", Caption_Left, Dates_Top);
    Label_Date_Current_set = build::Label(Owner, GroupBox_CFG_Car_Date, "Label_Date_Current_set", "",
                                          Car_Edit_Left - Caption_Left, Dates_Top);
    build::Label(Owner, GroupBox_CFG_Car_Date, "Label_Date_Save", "Saved", Date_Save_Left, Dates_Top);
    // Right-aligned in an 80-pixel label that ends at 390, 10 pixels inside the box's right edge,
    // so dates of any length end at the same place.
    Label_Date_Save_set = build::Label(Owner, GroupBox_CFG_Car_Date, "Label_Date_Save_set", "",
                                       Inner_Width - Caption_Left - Date_Value_Width, Dates_Top);
    Label_Date_Save_set->AutoSize(false);
    Label_Date_Save_set->Width(Date_Value_Width);
    Label_Date_Save_set->Alignment(TAlignment::Right_Justify);
    // The memo fills the comments group under its caption line: 400 by 96 pixels.
    Memo_Car_Comments = build::Make<TMemo>(Owner, GroupBox_CFG_Comments, "Memo_Car_Comments", Caption_Left,
                                           Row_First, 400, 4 * Row_Height - 8);

    // The service time inside the car group, under the dates; its rows and buttons are placed
    // with its values (Create_Service_Controls).
    GroupBox_CFG_Service_Time = build::Group(Owner, GroupBox_CFG_Car, "GroupBox_CFG_Service_Time", "Service time",
                                             Caption_Left, Car_Service_Top, Inner_Width,
                                             Car_Group_Height - Car_Service_Top - 5);
    // The three service buttons sit at y 40, 80 wide and 6 apart, at x 8, 94 and 180.
    Button_CFG_ST_Clr = build::Button(Owner, GroupBox_CFG_Service_Time, "Button_CFG_ST_Clr", "Clear", 8, 40, 80, 25);
    Button_CFG_ST_Set = build::Button(Owner, GroupBox_CFG_Service_Time, "Button_CFG_ST_Set", "Set", 94, 40, 80, 25);
    Button_CFG_ST_Refresh =
        build::Button(Owner, GroupBox_CFG_Service_Time, "Button_CFG_ST_Refresh", "Refresh", 180, 40, 80, 25);

    // Shown with groups 11 and 10 (influence) and 13 to 15 (the search over saved files),
    // along the bottom of the options panel. The influence buttons stand on the page: with
    // group 10 the table covers the options panel and they move beside it.
    const int Bottom_Top = Options_Height - 30;
    // These buttons sit on the sheet, not the options panel. x 248 and 354 are the panel's 240
    // plus their offsets, and the panel's top is the sheet's, so they take the place that buttons
    // on the panel would.
    Button_CFG_Infl_Clear = build::Button(Owner, S, "Button_CFG_Infl_Clear", "Clear", Options_Left + Infl_Button_Left,
                                          Infl_Buttons_Top, Infl_Button_Width, Infl_Button_Height);
    Button_CFG_Infl_Default = build::Button(Owner, S, "Button_CFG_Infl_Default", "Default",
                                            Options_Left + Infl_Button_Left + Infl_Button_Width + Infl_Button_Gap,
                                            Infl_Buttons_Top, Infl_Button_Width, Infl_Button_Height);
    // The Find button latches in group 2, as the sweep button does in group 1.
    Button_CFG_User_Find = build::Button(Owner, Options, "Button_CFG_User_Find", "Find", 8, Bottom_Top, 80, 25);
    Button_CFG_User_Find->GroupIndex(2);
    Button_CFG_User_Find->AllowAllUp(true);
    Button_CFG_User_Find_Again =
        build::Button(Owner, Options, "Button_CFG_User_Find_Again", "Again", 92, Bottom_Top, 80, 25);
    Button_CFG_User_New = build::Button(Owner, Options, "Button_CFG_User_New", "New", 176, Bottom_Top, 80, 25);
    Button_CFG_User_View = build::Button(Owner, Options, "Button_CFG_User_View", "View", 260, Bottom_Top, 80, 25);
    // The find edit runs from x 344 to 424, within the options panel's 433.
    Edit_CFG_User_Find = build::Make<TEdit>(Owner, Options, "Edit_CFG_User_Find", 344, Bottom_Top + 1, 80, 22);

    // The save and open dialogs of the configuration files.
    SaveDialog_Configuration = new TSaveDialog(Owner);
    SaveDialog_Configuration->Name("SaveDialog_Configuration");
    OpenDialog_Configuration = new TOpenDialog(Owner);
    OpenDialog_Configuration->Name("OpenDialog_Configuration");
    // Both dialogs list and default to .cfg files.
    for (TFile_Dialog* D : {static_cast<TFile_Dialog*>(SaveDialog_Configuration),
                            static_cast<TFile_Dialog*>(OpenDialog_Configuration)}) {
        D->Filter("Configuration (*.cfg)|*.cfg");
        D->DefaultExt("cfg");
    }

    // ---- gas-diesel options, TPS emulation and the service-time values ----
    Create_GD_Controls(Owner, Options);
    // These helpers build on the groups made above; Create_Service_Controls places its rows and
    // buttons in GroupBox_CFG_Service_Time.
    Create_Service_Controls(Owner);
    Create_Sensor_Controls(Owner);
    Create_Car_Controls(Owner);

    // Called only after every group and control above exists.
    Options_Create(Owner);
}

// Eight buttons handed to the form as this part's link buttons; the calibration part hands over
// only its Receive and Transmit.
std::vector<TButton*> Main_Form_Configuration::Part_Link_Buttons() const
{
    return {Button_CFG_Receiv, Button_CFG_Transmitt, Button_CFG_RPM_set, Button_CFG_RPM_IdleRun,
            Button_CFG_User_Password, Button_CFG_ST_Clr, Button_CFG_ST_Set, Button_CFG_ST_Refresh};
}

// The sheet, the bars' panel that Injection_Type_Bars_Build refills, and the gas-level group with
// its marker image and LEDs.
std::vector<TControl*> Main_Form_Configuration::Part_Buffered_Controls() const
{
    return {TabSheet_Configuration, Panel_CFG_Injection_Type, GroupBox_CFG_GasLevel_Sensor};
}

// ---------------------------------------------------------------- set-up

void Main_Form_Configuration::CFG_Page_Setup(const std::string& Program_Base)
{
    // Must run after Create_Part: it takes the marker and LED sizes from their images and fills
    // the combos from the loaded tables. The two named bases share the caption "KARDUN"; any other
    // base shows its own name.
    Label_CFG_Pult_Name->Caption(Program_Base == "KardunGAS" || Program_Base == "Brondale" ? "KARDUN"
                                                                                           : Program_Base);
    // The marker bitmap gets the image's size; Level_Sensor_Current_Draw draws nothing while
    // either size is 0.
    Level_Marker_Width = Image_CFG_Level_Sensor_Current->Width();
    Level_Marker_Height = Image_CFG_Level_Sensor_Current->Height();
    // A full scale with level 0 puts the first marker at the image's top.
    Level_Sensor_Current_Draw(Level_Full_Scale, 0);
    // Cleared before filling, so running the setup again does not repeat codes.
    Yellow_Wire_Codes.clear();
    for (const Yellow_Wire_Row& Row_ : Yellow_Wire_Table)
        Yellow_Wire_Codes.push_back(Row_.Code);
    Yellow_Wire_List_Fill();
    ComboBox_CFG_Inject_Type->Items().Clear();
    // Injector_Names[0] holds the count as text, and the names follow it. The loop stops at the
    // count or at the vector's end, whichever comes first: a count of 5 with only three names
    // after it adds three.
    const int Count = Injector_Names.empty() ? 0 : std::stoi(Injector_Names[0]);
    for (int I = 1; I <= Count && I < static_cast<int>(Injector_Names.size()); ++I)
        ComboBox_CFG_Inject_Type->Items().Add(Injector_Names[static_cast<size_t>(I)]);
    Level_Sensor_Box_Fill(Level_Sensor_Box_Count);
    ComboBox_CFG_Map_Type->Items().Clear();
    for (const MAP_Sensor_Box_Class& Box : MAP_Sensor_Box)
        ComboBox_CFG_Map_Type->Items().Add(Box.Name);
    // The LEDs: a disc of half the image's width on the button face.
    Level_Led_Width = Level_Leds[0]->Width();
    // Each LED is wiped to the button face with pen and brush alike.
    for (TImage* Led : Level_Leds) {
        TCanvas* C = Led->Canvas();
        C->Pen.Width = Level_Led_Width / 2;
        C->Brush.Color = clBtnFace;
        C->Pen.Color = clBtnFace;
        C->FillRect(TRect{0, 0, Led->Width(), Led->Height()});
    }
    // The colour cache is reset after the wipe so that Level_Led_Draw does not skip an LED whose
    // wanted colour matches what was drawn before. Only a wanted colour equal to 0 would still be
    // skipped.
    Level_Led_Colours.fill(0);
    // The LEDs start with all seven lit.
    Level_Leds_Set({true, true, true, true, true, true, true});
    // The ten set-up controls take CFG_Setup_Colour; Mark_Changed_Configuration gives
    // Pressure_1_Bar this colour back whenever it is unchanged.
    for (TControl* C : CFG_Setup_Controls())
        C->Color(CFG_Setup_Colour);
}

void Main_Form_Configuration::Level_Sensor_Box_Fill(int Count)
{
    // Sensor_Boxes_Init runs first. The list then takes at most Count names and never more than
    // Level_Sensor_Box_Count: a Count of 20 with 6 boxes adds 6.
    Sensor_Boxes_Init();
    ComboBox_CFG_Level_Type->Items().Clear();
    for (int I = 0; I < Count && I < Level_Sensor_Box_Count; ++I)
        ComboBox_CFG_Level_Type->Items().Add(Level_Sensor_Box[I].Name);
}

// The controls that CFG_Page_Setup paints in CFG_Setup_Colour.
std::vector<TControl*> Main_Form_Configuration::CFG_Setup_Controls() const
{
    return {RPM_Source.Edit,     RPM_Sensitiv.Edit, Inject_Num.Edit,         Pressure_1_Bar.Edit,
            Supp_DiffPress.Edit, Supp_TempGas.Edit, Supp_Power.Edit,         ComboBox_CFG_Level_Type,
            ComboBox_CFG_Inject_Type, ComboBox_CFG_Map_Type};
}

// Every control that Mark_Changed_Configuration colours, both check-sensor radio buttons included;
// the GD options are marked separately by Mark_Changed_GD_Options.
std::vector<TControl*> Main_Form_Configuration::CFG_Marked_Controls() const
{
    return {PG_Temper.Edit,          PG_Pressure.Edit,           PG_RPM.Edit,
            PG_Delay.Edit,           CheckBox_CFG_PG_Preheating, PG_Preheating.Edit,
            CheckBox_CFG_GP_Buzzer,  GP_PressDiff_Low.Edit,      GP_TempVap.Edit,
            GP_Time.Edit,            Inject_Range.Edit,          Inject_Start.Edit,
            Inject_PWM_DutyCycle.Edit, Inject_PWM_Freq.Edit,     Pressure_1_Bar.Edit,
            RadioButton_CFG_Check_Sensors1, RadioButton_CFG_Check_Sensors2, CheckBox_CFG_Sensor_OFF,
            Infl_DiffPress_B.Edit,   Infl_DiffPress_S.Edit,      Infl_TempGas_B.Edit,
            Infl_TempGas_S.Edit,     Infl_Power.Edit,            CheckBox_CFG_Inject_Auto,
            Inject_Auto.Edit,        GP_PressDiff_High.Edit};
}

// ---------------------------------------------------------------- showing

void Main_Form_Configuration::Show_Configuration(TForm_KardunGAS& Form)
{
    Controller_Link& link = Window_Link(*this);
    Configuration_Class& C = Configuration;
    // UI_Ready stays false while the record goes onto the page, so the controls set here do not
    // store back into it. It turns true only at the end, just before the marks.
    UI_Ready = false;
    Form.About_Program_Show();
    // A record whose pressures its own scale cannot carry (a file's) is brought within it
    // before it is shown, and so before anything of it is sent.
    Pressure_Limits_Follow_Scale();

    // Switching thresholds and the other up-down values.
    Show_Row(PG_Temper, C.PG_TempVap, std::to_string(C.PG_TempVap));
    Show_Row(PG_Pressure, C.PG_PressDiff, Decimal(C.PG_PressDiff / 10.0));
    Show_Row(PG_RPM, C.PG_RPM, std::to_string(C.PG_RPM));
    Show_Row(PG_Delay, C.PG_Delay, std::to_string(C.PG_Delay));
    Show_Row(PG_Preheating, C.PG_Preheating, std::to_string(C.PG_Preheating));
    Show_Row(GP_PressDiff_Low, C.GP_PressDiff_Low, Decimal(C.GP_PressDiff_Low / 10.0));
    Show_Row(GP_PressDiff_High, C.GP_PressDiff_High, Decimal(C.GP_PressDiff_High / 10.0));
    Show_Row(GP_TempVap, C.GP_TempVap, std::to_string(C.GP_TempVap));
    Show_Row(GP_Time, C.GP_Time, Decimal(C.GP_Time / 10.0));
    Show_Row(Inject_Num, C.GI_Num, std::to_string(C.GI_Num));
    Show_Row(Inject_Range, C.GI_Range, std::to_string(C.GI_Range));
    Show_Row(Inject_Auto, C.GI_AutoTempGas, std::to_string(C.GI_AutoTempGas));
    Show_Row(Supp_DiffPress, C.Supp_DiffPress, Decimal(C.Supp_DiffPress / 100.0));
    Show_Row(Supp_TempGas, C.Supp_TempGas, std::to_string(C.Supp_TempGas));
    Show_Row(Supp_Power, C.Supp_Power, Decimal(C.Supp_Power / 100.0));
    Show_Row(Infl_DiffPress_B, C.Infl_DiffPress_B, Decimal(C.Infl_DiffPress_B / 100.0));
    Show_Row(Infl_DiffPress_S, C.Infl_DiffPress_S, Decimal(C.Infl_DiffPress_S / 100.0));
    Show_Row(Infl_TempGas_B, C.Infl_TempGas_B, Decimal(C.Infl_TempGas_B / 100.0));
    Show_Row(Infl_TempGas_S, C.Infl_TempGas_S, Decimal(C.Infl_TempGas_S / 100.0));
    Show_Row(Infl_Power, C.Infl_Power, Decimal(C.Infl_Power / 100.0));
    Show_Row(Pressure_1_Bar, C.Pressure_1_Bar, Decimal(C.Pressure_1_Bar / 1000.0));
    Show_Row(RPM_Sensitiv, C.RPM_Sensitiv, Decimal(C.RPM_Sensitiv / 100.0));
    // The Plain source row has no up-down, so only its text is set.
    RPM_Source.Edit->Text(std::to_string(C.RPM_Source));

    // Switches.
    CheckBox_CFG_PG_Preheating->Checked(C.PG_Preheating_ON);
    PG_Preheating.Edit->Enabled(C.PG_Preheating_ON);
    PG_Preheating.UpDown->Enabled(C.PG_Preheating_ON);
    CheckBox_CFG_GP_Buzzer->Checked(C.GP_Buzzer_ON);
    CheckBox_CFG_Inject_Auto->Checked(C.GI_AutoTempGas_ON);
    Inject_Auto.Edit->Enabled(C.GI_AutoTempGas_ON);
    Inject_Auto.UpDown->Enabled(C.GI_AutoTempGas_ON);
    // One radio button of the pair is always checked, so the pair shows the flag either way.
    if (C.Check_Sensors_ON)
        RadioButton_CFG_Check_Sensors1->Checked(true);
    else
        RadioButton_CFG_Check_Sensors2->Checked(true);
    CheckBox_CFG_Sensor_OFF->Checked(C.Sensor_OFF);

    // The link is asked for the factors' limits only after the supports above are on the page.
    link.Infl_DiffPress_S_Limits();
    link.Infl_DiffPress_B_Limits();
    // Every factor's range follows the supports shown: a range left from the previous
    // record would hold a factor outside what this one allows.
    link.Infl_TempGas_S_Limits();
    link.Infl_TempGas_B_Limits();
    link.Infl_Power_Limits();

    ComboBox_CFG_Inject_Type->Text(C.GI_Type);
    // Shown, not chosen: the bars take the record's phases, not the defaults.
    Injection_Bars_Rebuild(Form);
    // The combo's item follows GI_Div, and reads "Error" when GI_Div has no angle.
    Injection_Type_Show_Angle();

    ComboBox_CFG_Level_Type->Text(C.GL_Type);
    CheckBox_CFG_Level_Invert->Checked(C.GL_Invert_ON);
    CheckBox_CFG_Level_90->Checked(C.GL_90_ON);
    CheckBox_CFG_Level_Low->Checked(C.GL_Buzzer_ON);
    // Level_Sensor_Show puts the marks on and picks the switch or software panel; MAP_Type_Detect
    // names the MAP preset from Pressure_1_Bar.
    Level_Sensor_Show();
    MAP_Type_Detect();

    // The R.P.M. sensitivity steps finer where the level is low.
    const int Sens = RPM_Sensitiv.UpDown->Position();
    if (Sens >= 2 && Sens <= 10)
        RPM_Sensitiv.UpDown->Increment(2);
    else if (Sens >= 12 && Sens <= 300)
        RPM_Sensitiv.UpDown->Increment(10);
    else if (Sens >= 310 && Sens <= 2000)
        RPM_Sensitiv.UpDown->Increment(50);

    // When CNG cannot be chosen, the record itself is set to LPG before the radio buttons show it.
    if (!RadioButton_CFG_CNG->Enabled())
        C.LPG_on = true;
    if (C.LPG_on)
        RadioButton_CFG_LPG->Checked(true);
    else
        RadioButton_CFG_CNG->Checked(true);

    Show_Car_Data();
    Inject_Type_Show();
    Yellow_Wire_Show();
    // Inject_Type_Show sets UI_Ready to true when it ends, so it is set false again while the GD
    // options and the service timer are shown.
    UI_Ready = false;
    Show_GD_Options();
    // A loaded file's service time, so that the page shows what the service buttons send.
    Show_Service_Timer();
    // Only from here may the controls store, and the marks follow the finished page.
    UI_Ready = true;
    Mark_Changed_Configuration();
}

void Main_Form_Configuration::Show_Car_Data()
{
    const Configuration_Class& C = Configuration;
    // The car number is the settings' file name without its last extension: "AB123.cfg" shows
    // "AB123", "a.b.cfg" shows "a.b", and a name without a dot shows whole.
    const std::string& Name = Settings.CFG_File_Name;
    const size_t Dot = Name.rfind('.');
    Edit_Car_Num->Text(Dot == std::string::npos ? Name : Name.substr(0, Dot));
    Edit_Car_Model->Text(C.Car_Model);
    Edit_Car_Engine->Text(C.Car_Engine);
    Edit_Car_Jet->Text(C.Car_Jet);
    Label_Date_Save_set->Caption(C.Date_Save);
    // Today's date is not a field of the record, while the save date above comes from the record.
    Label_Date_Current_set->Caption(sys::Short_Date_Text(sys::Now()));
    Edit_Date_Mounting_set->Text(C.Date_Mounting);
    Edit_User_Name->Text(C.User_Name);
    Edit_User_Phone->Text(C.User_Phone);
    Edit_User_Address->Text(C.User_Address);
    Comment_To_Memo(*Memo_Car_Comments);
}

void Main_Form_Configuration::Mark_Changed_Configuration()
{
    // Each field is compared with a default held here, in the record's own units: PG_PressDiff 6
    // is 0.6 bar and Pressure_1_Bar 1315 is 1.315 V.
    const Configuration_Class& C = Configuration;
    Mark(PG_Temper.Edit, C.PG_TempVap != 40, clWindow);
    Mark(PG_Pressure.Edit, C.PG_PressDiff != 6, clWindow);
    Mark(PG_RPM.Edit, C.PG_RPM != 600, clWindow);
    Mark(PG_Delay.Edit, C.PG_Delay != 5, clWindow);
    Mark(CheckBox_CFG_PG_Preheating, !C.PG_Preheating_ON, clBtnFace);
    // A field whose control is disabled is left unmarked: PG_Preheating is marked only while its
    // edit is enabled.
    Mark(PG_Preheating.Edit, PG_Preheating.Edit->Enabled() && C.PG_Preheating != 10, clWindow);
    Mark(CheckBox_CFG_GP_Buzzer, !C.GP_Buzzer_ON, clBtnFace);
    Mark(GP_PressDiff_Low.Edit, C.GP_PressDiff_Low != 5, clWindow);
    Mark(GP_TempVap.Edit, GP_TempVap.UpDown->Enabled() && C.GP_TempVap != 20, clWindow);
    Mark(GP_Time.Edit, C.GP_Time != 10, clWindow);
    Mark(Inject_Range.Edit, C.GI_Range != 32, clWindow);
    // The drive values count only while the user sets them (a preset type greys them in
    // the normal colour, whatever a change marked before).
    const bool Drive = Label_CFG_Inject_PWM->Enabled();
    Mark(Inject_Start.Edit, Drive && C.GI_Start_S != 5000, clWindow);
    Mark(Inject_PWM_DutyCycle.Edit, Drive && C.GI_Duty != 560, clWindow);
    Mark(Inject_PWM_Freq.Edit, Drive && C.GI_Period != 1120, clWindow);
    // Pressure_1_Bar is a set-up edit, so its normal colour is CFG_Setup_Colour rather than
    // clWindow.
    Mark(Pressure_1_Bar.Edit, C.Pressure_1_Bar != 1315, CFG_Setup_Colour);
    // Both radio buttons are marked when sensor checking is off.
    Mark(RadioButton_CFG_Check_Sensors1, !C.Check_Sensors_ON, clBtnFace);
    Mark(RadioButton_CFG_Check_Sensors2, !C.Check_Sensors_ON, clBtnFace);
    Mark(CheckBox_CFG_Sensor_OFF, C.Sensor_OFF, clBtnFace);
    Mark(Infl_DiffPress_B.Edit, C.Infl_DiffPress_B != 30, clWindow);
    Mark(Infl_DiffPress_S.Edit, C.Infl_DiffPress_S != 50, clWindow);
    // The gas-temperature factors' default depends on the gas: 10 with LPG, 20 with CNG.
    const int32_t TempGas_Default = C.LPG_on ? 10 : 20;
    Mark(Infl_TempGas_B.Edit, C.Infl_TempGas_B != TempGas_Default, clWindow);
    Mark(Infl_TempGas_S.Edit, C.Infl_TempGas_S != TempGas_Default, clWindow);
    Mark(Infl_Power.Edit, C.Infl_Power != 50, clWindow);
    // The auto switching is marked only while its label is enabled. Inject_Auto_Enable(false),
    // which Inject_Type_Show calls for Injector_Type_Another, greys the label and so leaves the
    // box unmarked.
    Mark(CheckBox_CFG_Inject_Auto, Label_CFG_Inject_Auto->Enabled() && !C.GI_AutoTempGas_ON, clBtnFace);
    Mark(Inject_Auto.Edit, Inject_Auto.Edit->Enabled() && C.GI_AutoTempGas != 30, clWindow);
    Mark(GP_PressDiff_High.Edit, GP_PressDiff_High.Caption->Enabled() && C.GP_PressDiff_High != 30, clWindow);
    Mark_Changed_GD_Options();
}

// ---------------------------------------------------------------- gas level, MAP

void Main_Form_Configuration::Level_Sensor_Show()
{
    // Puts the five level marks and the full-tank value on the page and shows either the switch
    // panel or the software panel, from the record and the link's level mode.
    const Configuration_Class& C = Configuration;
    CheckBox_CFG_Level_90->Checked(C.GL_90_ON);
    CheckBox_CFG_Level_Invert->Checked(C.GL_Invert_ON);
    // The five marks go onto the track bars in either mode; only the switch mode also writes them
    // as text into edits 1 to 5.
    const int32_t Marks[5] = {C.GL_Pos_1, C.GL_Pos_2, C.GL_Pos_3, C.GL_Pos_4, C.GL_Pos_5};
    const bool Soft = Level_Software_Shown();
    for (size_t I = 0; I < 5; ++I) {
        TrackBar_CFG_Level[I]->Position(Marks[I]);
        if (!Soft)
            Edit_CFG_Level[I + 1]->Text(Format_Gas_Level(Marks[I]));
    }
    // Runs before the soft values because it empties the edits and captions and hides the 0
    // caption, which the working mode below then fills and shows again.
    Level_Panel_Soft_Show(Soft);
    if (Soft) {
        // The soft panel is laid over the switch panel's current place.
        Panel_CFG_Gas_Level_Soft->Left(Panel_CFG_Gas_Level_Switch->Left());
        Panel_CFG_Gas_Level_Soft->Top(Panel_CFG_Gas_Level_Switch->Top());
        Level_Etalon.UpDown->Position(Float_To_Int(C.GL_Etalon * Etalon_To_Display));
        const int E = Level_Etalon.UpDown->Position();
        // The edit shows a tenth of the position the factor gave: E = 932 reads "93.2".
        Level_Etalon.Edit->Text(Decimal(E / 10.0));
        if (Window_Link(*this).Level_Mode == Level_Mode_Software_Working) {
            Label_CFG_Level_0->Visible(true);
            // Each mark shows the full-tank value E divided by 12, 15, 20, 30 and 60, with two
            // decimals: E = 932 gives 77.67, 62.13, 46.60, 31.07 and 15.53. The middle caption
            // takes mark 3's text (E / 20) and the bottom caption the full value.
            const int Div[5] = {12, 15, 20, 30, 60};
            for (size_t I = 0; I < 5; ++I)
                Edit_CFG_Level[I + 1]->Text(Format_Fixed(E / static_cast<double>(Div[I]), 10, 2));
            Label_CFG_Level_5->Caption(Edit_CFG_Level[3]->Text());
            Label_CFG_Level_10->Caption(Level_Etalon.Edit->Text());
        } else {
            Label_CFG_Level_0->Visible(false);
        }
    }
    // Exactly one of the two mark panels is shown.
    Panel_CFG_Gas_Level_Switch->Visible(!Panel_CFG_Gas_Level_Soft->Visible());
}

void Main_Form_Configuration::Level_Panel_Soft_Show(bool Soft)
{
    // In soft mode the current-value caption, edit 0 and the 0 caption are hidden and the track
    // bars are disabled; switch mode reverses each of these.
    Panel_CFG_Gas_Level_Soft->Visible(Soft);
    Label_CFG_Level_Sensor_Current->Visible(!Soft);
    Edit_CFG_Level[0]->Visible(!Soft);
    Label_CFG_Level_0->Visible(!Soft);
    for (TTrackBar* T : TrackBar_CFG_Level)
        T->Enabled(!Soft);
    if (Soft) {
        for (TEdit* E : Edit_CFG_Level)
            E->Text("");
        Label_CFG_Level_5->Caption("");
        Label_CFG_Level_10->Caption("");
    } else {
        // The switch mode's scale captions: "2.5" and "5.0".
        Label_CFG_Level_5->Caption(Format_Fixed(Level_Volts / 2, 10, 1));
        Label_CFG_Level_10->Caption(Format_Fixed(Level_Volts, 10, 1));
    }
}

void Main_Form_Configuration::MAP_Type_Detect()
{
    // Only the first preset is matched. An output within 30 mV either side of the first preset's
    // 1-bar output names the first preset; one 31 mV away, or any other value, names the second.
    const int32_t P = Configuration.Pressure_1_Bar;
    const int32_t First = MAP_Sensor_Box[0].Pressure_1_Bar;
    const bool Is_First = P >= First - MAP_Tolerance_mV && P <= First + MAP_Tolerance_mV;
    ComboBox_CFG_Map_Type->Text(MAP_Sensor_Box[Is_First ? 0 : 1].Name);
}

void Main_Form_Configuration::Level_Leds_Set(const std::array<bool, 7>& Lit)
{
    // Each lit LED takes its own colour from Level_Led_Lit, and every other LED takes
    // Level_Led_Off.
    for (size_t I = 0; I < Lit.size(); ++I)
        Level_Led_Draw(static_cast<int>(I), Lit[I] ? Level_Led_Lit[I] : Level_Led_Off);
}

void Main_Form_Configuration::Level_Led_Draw(int Index, TColor Colour)
{
    // An index outside the seven LEDs is ignored.
    if (Index < 0 || Index >= static_cast<int>(Level_Leds.size()))
        return;
    const size_t I = static_cast<size_t>(Index);
    // A colour already drawn is not drawn again, so repeated calls with the same colour do not
    // repaint.
    if (Level_Led_Colours[I] == Colour)
        return;
    Level_Led_Colours[I] = Colour;
    TCanvas* C = Level_Leds[I]->Canvas();
    const int W = Level_Led_Width;
    C->Pen.Color = Colour;
    // The pen is half the width wide and the ellipse is inset by a quarter: for 24 pixels the
    // ellipse runs from 6 to 18, and the 12-pixel pen widens it to about the whole image.
    C->Pen.Width = W / 2;
    C->Brush.Color = Colour;
    C->Ellipse(W / 4, W / 4, W - W / 4, W - W / 4);
}

void Main_Form_Configuration::Level_Sensor_Current_Draw(int Full_Scale, int Level)
{
    // Nothing is drawn while a size is unset or the scale is 0, which would divide by zero below.
    if (Level_Marker_Width <= 0 || Level_Marker_Height <= 0 || Full_Scale <= 0)
        return;
    TBitmap B(Level_Marker_Width, Level_Marker_Height);
    TCanvas* C = B.Canvas();
    C->Brush.Color = clBtnFace;
    C->FillRect(TRect{0, 0, Level_Marker_Width, Level_Marker_Height});
    C->Pen.Color = Marker_Colour;
    C->Pen.Width = 3;
    // Y is the level's share of the height, in whole pixels: level 512 of 1023 on 180 pixels gives
    // 90, and level 0 is the top.
    const int Y = Level_Marker_Height * Level / Full_Scale;
    C->MoveTo(0, Y);
    C->LineTo(Level_Marker_Width, Y);
    // Two short strokes from the line's left end form an arrow head pointing left, 9 pixels long
    // and 3 pixels up and down.
    C->MoveTo(0, Y);
    C->LineTo(9, Y - 3);
    C->MoveTo(0, Y);
    C->LineTo(9, Y + 3);
    // The marker is built in a bitmap of the image's size and copied onto the image in one Draw.
    Image_CFG_Level_Sensor_Current->Canvas()->Draw(0, 0, B);
}

// ---------------------------------------------------------------- injectors

void Main_Form_Configuration::Inject_Type_Show()
{
    // UI_Ready is false while the drive rows are filled and true when this method ends, whatever
    // it was before; Show_Configuration sets it false again after calling it.
    UI_Ready = false;
    // The frequency up-down steps by 10.
    Inject_PWM_Freq.UpDown->Increment(10);
    const int K = Injector_Type_Current();
    // For every preset type the drive rows show 0 and are greyed, and the winter/summer switching
    // can be used. Only Injector_Type_Another shows the record's drive values.
    if (K != Injector_Type_Another) {
        // A preset drives the injector: the page shows 0 and greys the drive values.
        Inject_Auto_Enable(true);
        Show_Row(Inject_Start, 0, "0");
        Show_Row(Inject_PWM_Freq, 0, "0");
        Show_Row(Inject_PWM_DutyCycle, 0, "0");
        Inject_Drive_Enable(false);
    } else {
        Inject_Drive_Enable(true);
        Show_Row(Inject_Start, Configuration.GI_Start_S, std::to_string(Configuration.GI_Start_S));
        // The frequency's up-down holds the low 16 bits of GI_Period, while its edit shows the
        // frequency text that PWM_Freq_Text derives.
        Inject_PWM_Freq.UpDown->Position(Low_16(Configuration.GI_Period));
        Inject_PWM_Freq.Edit->Text(PWM_Freq_Text());
        const int32_t Duty = PWM_Duty_Percent();
        Show_Row(Inject_PWM_DutyCycle, Duty, std::to_string(Duty));
        // With the user's own type the winter/summer switching is greyed, which also unchecks it
        // and clears GI_AutoTempGas_ON.
        Inject_Auto_Enable(false);
    }
    // The record's drive values, limits and TPS scale follow the type; the curves stay.
    Injector_Type_Apply();
    UI_Ready = true;
}

void Main_Form_Configuration::Inject_Drive_Enable(bool On)
{
    // Mark_Changed_Configuration reads this label's state as whether the drive values count, so
    // the label must be enabled and disabled with the rows.
    Label_CFG_Inject_PWM->Enabled(On);
    for (const CFG_Value_Row* R : {&Inject_Start, &Inject_PWM_DutyCycle, &Inject_PWM_Freq})
        Row_Enable(*R, On);
}

void Main_Form_Configuration::Inject_Auto_Enable(bool On)
{
    // Turning the switch on only enables it; turning it off also clears the box and the record's
    // flag, so a greyed switch is never left on.
    CheckBox_CFG_Inject_Auto->Enabled(On);
    Label_CFG_Inject_Auto->Enabled(On);
    Inject_Auto.Edit->Enabled(On);
    Inject_Auto.UpDown->Enabled(On);
    if (!On) {
        CheckBox_CFG_Inject_Auto->Checked(false);
        Configuration.GI_AutoTempGas_ON = false;
    }
}

void Main_Form_Configuration::Inject_Num_Set(int N)
{
    // Clamped to 0..Injector_Num_Max, although the up-down starts at 1; the up-down is enabled
    // either way.
    Configuration.GI_Num = std::clamp(N, 0, Injector_Num_Max);
    Inject_Num.UpDown->Enabled(true);
}

void Main_Form_Configuration::Inject_Num_Apply(TForm_KardunGAS& Form)
{
    // After a rebuild the bars drop to their defaults and the record takes them; with the count
    // unchanged nothing moves.
    if (Injection_Bars_Rebuild(Form))
        Injection_Type_Bars_Show();
}

bool Main_Form_Configuration::Injection_Bars_Rebuild(TForm_KardunGAS& Form)
{
    const int N = Configuration.GI_Num;
    // There is no rebuild for a count of 0 or less, or when the bars already match the count; the
    // existing bars and their phases then stay.
    if (N <= 0 || N == static_cast<int>(Injection_Bars.size()))
        return false;
    Injection_Type_Bars_Build();
    // The Gas_Fors buttons are enabled once bars exist and the link is up; nothing here disables
    // them.
    if (!Injection_Bars.empty() && Connected)
        Form.Gas_Fors_Buttons_Enable(true);
    return true;
}

void Main_Form_Configuration::Injection_Type_Bars_Build()
{
    // The labels are freed before the panels they sit on, then the bars, then the panels, and all
    // three lists are emptied.
    for (TLabel* L : Injection_Bar_Labels)
        L->Free();
    for (TTrackBar* T : Injection_Bars)
        T->Free();
    for (TPanel* P : Injection_Bar_Panels)
        P->Free();
    Injection_Bar_Labels.clear();
    Injection_Bars.clear();
    Injection_Bar_Panels.clear();
    TPanel* Box = Panel_CFG_Injection_Type;
    const int Height = Box->Height();
    // Each cylinder's caption panel takes a quarter of the bars' panel's width.
    // Start_Impulse_Place gets this width before the early return below, so the start-impulse mark
    // is placed even with no bars.
    const int Panel_Width = Box->Width() / 4;
    Start_Impulse_Place(Panel_Width);
    const int N = std::min(Configuration.GI_Num, Injector_Num_Max);
    // With no cylinders the panel is left empty.
    if (N <= 0)
        return;
    // The cylinders share the height left after the gaps and 7 pixels of margin, and First centres
    // the stack. At design size, 234 pixels and 4 cylinders give H = (234 - 12 - 7) / 4 = 53 and
    // First = (237 - 224) / 2 = 6, so the tops are 6, 62, 118 and 174.
    const int H = (Height - Phase_Gap * N - 7) / N;
    const int First = (Height + Phase_Gap - N * (H + Phase_Gap)) / 2;
    for (int I = 1; I <= N; ++I) {
        const int Top = First + (H + Phase_Gap) * (I - 1);
        // The caption panel sits at x 8, a quarter of the width wide. The bar starts 6 pixels
        // right of it and runs to 4 pixels before the panel's right edge: x 114 to 396 for a
        // 400-pixel panel.
        TPanel* P = build::Panel(Box->Owner(), Box, "Panel_CFG_Inject_Cyl_" + std::to_string(I), "", 8, Top,
                                 Panel_Width, H);
        // Panels and bars carry their 1-based cylinder number in Tag.
        P->Tag(I);
        TTrackBar* T = build::Make<TTrackBar>(Box->Owner(), Box, "TrackBar_CFG_Inject_Cyl_" + std::to_string(I),
                                              8 + Panel_Width + 6, Top, Box->Width() - 4 - (14 + Panel_Width), H);
        T->Min(0);
        T->Max(100);
        T->TickStyle(TTick_Style::None);
        // The thumb is 5 pixels shorter than the bar, but at least 1 pixel.
        T->ThumbLength(std::max(1, H - 5));
        T->Tag(I);
        // The number goes at x 6 and the phase text at x 30, both centred on the bar's height (H /
        // 2 - 8, never below 0).
        build::Label(Box->Owner(), P, "Label_CFG_Inject_Cyl_No_" + std::to_string(I), std::to_string(I), 6,
                     std::max(0, H / 2 - 8));
        TLabel* L = build::Label(Box->Owner(), P, "Label_CFG_Inject_Cyl_" + std::to_string(I), "", 30,
                                 std::max(0, H / 2 - 8));
        Injection_Bar_Panels.push_back(P);
        Injection_Bars.push_back(T);
        Injection_Bar_Labels.push_back(L);
    }
    // Each bar starts at its cylinder's default; those with a filed phase then show it.
    for (int I = 1; I <= N; ++I)
        Injection_Bars[static_cast<size_t>(I - 1)]->Position(Injection_Bar_Default(N, I));
    Injection_Type_Bars_From_Record();
    // The bars are bound only after their positions above are set, so those settings run none of
    // the handlers that Injection_Bars_Bind attaches.
    Injection_Bars_Bind();
}

void Main_Form_Configuration::Start_Impulse_Place(int Panel_Width)
{
    // The caption in the line over the bars' panel (wherever the panel has moved), from the
    // bars' left end; the arrow just left of it reaches down to the panel.
    TLabel* C = CFG_Inject_Type_Start_Impuls;
    TImage* A = CFG_Inject_Type_Start_Impuls_Arrow;
    const int Panel_Top = Panel_CFG_Injection_Type->Top();
    // x = Panel_Width + 24 is where the bars start within the group: the panel at 10, plus 8, the
    // caption panel's width and 6. For a 400-pixel panel that is 124.
    C->SetBounds(Panel_Width + 24, Panel_Top - Row_Height + 3, C->Width(), C->Height());
    // The arrow stands just left of the caption, its foot on the bars' panel's top.
    A->SetBounds(C->Left() - Start_Arrow_Width, Panel_Top - Row_Height + 4, Start_Arrow_Width, Row_Height - 4);
    Draw_Start_Arrow(A);
}

void Main_Form_Configuration::Injection_Type_Bars_Show()
{
    // Puts every cylinder's bar at its default for the current count, stores all the phases in the
    // record and rewrites the bar texts.
    const int N = static_cast<int>(Injection_Bars.size());
    for (int I = 1; I <= N; ++I)
        Injection_Bars[static_cast<size_t>(I - 1)]->Position(Injection_Bar_Default(N, I));
    // A bar already at its default fires no change, and none stores while values are
    // being shown: the record takes every phase here.
    Injection_Bars_To_Record();
    Injection_Bar_Labels_Show();
}

void Main_Form_Configuration::Injection_Bars_To_Record()
{
    // Cylinders for which Injection_Pos_Field gives no field in the record are passed over.
    for (size_t I = 0; I < Injection_Bars.size(); ++I)
        if (int32_t* Field = Injection_Pos_Field(static_cast<int>(I) + 1))
            *Field = Injection_Bars[I]->Position();
}

void Main_Form_Configuration::Injection_Bar_Labels_Show()
{
    const Configuration_Class& C = Configuration;
    for (size_t I = 0; I < Injection_Bars.size(); ++I) {
        const int Pos = Injection_Bars[I]->Position();
        std::string Text;
        // With virtual injection on, the position is a percent of Virtual_Injection_Timer: 50 of
        // 40 reads "2.0" with the short ms unit. Otherwise it is a percent of the maximum angle in
        // whole degrees: 33 with Inject_Max_Angle 360 reads 118.
        if (C.Virtual_Injection_ON)
            Text = One_Decimal(Pos * C.Virtual_Injection_Timer / 100.0) + " " + Language_Text("Dim_MS_Short");
        else
            Text = std::to_string(Pos * Inject_Max_Angle / 100) + " \xB0";
        Injection_Bar_Labels[I]->Caption(Text);
    }
}

void Main_Form_Configuration::Injection_Type_Changed()
{
    // The item whose text the combo shows (chosen from the list or typed).
    TComboBox* Combo = ComboBox_CFG_Injection_Type;
    // The item whose text equals the combo's text, whether chosen or typed. For any other text the
    // record is left as it was and the combo is put back from it.
    const int Item = Combo->Items().IndexOf(Combo->Text());
    if (Item < 0 || Item >= Combo->Items().Count()) {
        Injection_Type_Show_Angle();
        return;
    }
    // "1 / 2", item 1, gives GI_Div 2.
    Configuration.GI_Div = Item + 1;
    Inject_Max_Angle = Inject_Max_Angle_Of(Configuration.GI_Div);
    Label_CFG_IT_Max_Angle->Caption("Max = " + std::to_string(Inject_Max_Angle) + " \xB0");
    // Phases chosen for one angle mean nothing under another: every cylinder starts again
    // from its default, which the letter's write carries.
    Injection_Type_Bars_Show();
}

void Main_Form_Configuration::Injection_Type_Show_Angle()
{
    const int32_t Angle = Inject_Max_Angle_Of(Configuration.GI_Div);
    // An angle of 0 means GI_Div has no known type: no item is selected and the combo reads
    // "Error".
    if (Angle == 0) {
        ComboBox_CFG_Injection_Type->ItemIndex(-1);
        ComboBox_CFG_Injection_Type->Text("Error");
    } else {
        ComboBox_CFG_Injection_Type->ItemIndex(Configuration.GI_Div - 1);
        Inject_Max_Angle = Angle;
    }
    Label_CFG_IT_Max_Angle->Caption("Max = " + std::to_string(Inject_Max_Angle) + " \xB0");
    Injection_Bar_Labels_Show();
}

// ---------------------------------------------------------------- yellow wire

void Main_Form_Configuration::Yellow_Wire_List_Fill()
{
    // Items are added in the order of Yellow_Wire_Codes, with the current language's texts; a code
    // missing from the table would add no item.
    ComboBox_CFG_PG_Yellow_Wire->Items().Clear();
    for (uint8_t Code : Yellow_Wire_Codes)
        for (const Yellow_Wire_Row& Row_ : Yellow_Wire_Table)
            if (Row_.Code == Code)
                ComboBox_CFG_PG_Yellow_Wire->Items().Add(Language_Text(Row_.Key));
    // Clearing the list drops the selection, so the record's code is shown again.
    Yellow_Wire_Show();
}

void Main_Form_Configuration::Yellow_Wire_Show()
{
    const Configuration_Class& C = Configuration;
    int Index = -1;
    // The combo index is the code's place in Yellow_Wire_Codes; a code that is not there leaves
    // -1.
    for (size_t I = 0; I < Yellow_Wire_Codes.size(); ++I)
        if (Yellow_Wire_Codes[I] == C.PG_Yellow_Wire)
            Index = static_cast<int>(I);
    if (C.PG_Yellow_Wire == Yellow_Wire_Timed) {
        // Shown with one decimal from tenths of a second: 15 reads "1.5".
        Show_Row(PG_YW_Delay, C.PG_YW_Delay, One_Decimal(C.PG_YW_Delay / 10.0));
        Show_Row(PG_YW_Impulse, C.PG_YW_Impulse, One_Decimal(C.PG_YW_Impulse / 10.0));
    }
    ComboBox_CFG_PG_Yellow_Wire->ItemIndex(Index);
    if (Index < 0)
        ComboBox_CFG_PG_Yellow_Wire->Text("Error");
    Yellow_Wire_Fields_Show(C.PG_Yellow_Wire == Yellow_Wire_Timed);
}

void Main_Form_Configuration::Yellow_Wire_Fields_Show(bool Visible)
{
    Row_Visible(PG_YW_Delay, Visible);
    Row_Visible(PG_YW_Impulse, Visible);
}

// ---------------------------------------------------------------- limits

void Main_Form_Configuration::Infl_Limits_Show(int Factor, int32_t Position, int32_t Minimum, int32_t Maximum)
{
    // Factor picks one of the five rows in this order: 0 pressure below, 1 pressure above, 2
    // temperature below, 3 temperature above, 4 voltage. Any other value does nothing.
    const CFG_Value_Row* Rows[] = {&Infl_DiffPress_S, &Infl_DiffPress_B, &Infl_TempGas_S, &Infl_TempGas_B,
                                   &Infl_Power};
    if (Factor < 0 || Factor >= 5)
        return;
    const CFG_Value_Row& R = *Rows[Factor];
    // The range is set before the position so that the new position is not held to the old range.
    // The edit shows hundredths, so -95 reads "-0.95".
    R.UpDown->Min(Minimum);
    R.UpDown->Max(Maximum);
    R.UpDown->Position(Position);
    R.Edit->Text(Decimal(Position / 100.0));
}

// ---------------------------------------------------------------- hooks

void Main_Form_Configuration::Bind_Part(TForm_KardunGAS& Form)
{
    // The helpers bind their controls first; the page's buttons, the calibration page's file and
    // Transmitt buttons, and the hooks of other windows follow.
    TForm_KardunGAS* F = &Form;
    CFG_Edit_Bind(Form);
    Options_Bind();
    Sensors_Bind(Form);
    Factors_Bind();
    Inject_Bind();
    Car_Bind();
    // While a read waits or runs, Transmit and Default are unusable; their keys and the
    // sweep window's Transmitt do nothing either.
    Button_CFG_Transmitt->OnClick = [F](TObject* Sender) {
        if (!Read_In_Progress(F->Link))
            F->Button_CFG_TransmittClick(Sender);
    };
    // Receive runs whether or not a read is in progress, and Read_Guard_Refresh follows it so that
    // the guard sees the state the click left.
    Button_CFG_Receiv->OnClick = [F](TObject* Sender) {
        F->Button_CFG_ReceivClick(Sender);
        F->Read_Guard_Refresh();
    };
    Button_CFG_Default->OnClick = [F](TObject* Sender) {
        if (!Read_In_Progress(F->Link))
            F->Button_CFG_DefaultClick(Sender);
    };
    Button_CFG_Save->OnClick = [F](TObject* Sender) { F->Button_CFG_SaveClick(Sender); };
    Button_CFG_Load->OnClick = [F](TObject* Sender) { F->Button_CFG_LoadClick(Sender); };
    Button_CFG_ST_Refresh->OnClick = [F](TObject* Sender) { F->Button_CFG_ST_RefreshClick(Sender); };
    // The Calibration page's Load, Save and Transmitt are bound here too; its Transmitt is held
    // back by the same read check.
    F->Button_CLB_Load->OnClick = [F](TObject* Sender) { F->Button_CLB_LoadClick(Sender); };
    F->Button_CLB_Save->OnClick = [F](TObject* Sender) { F->Button_CLB_SaveClick(Sender); };
    F->Button_CLB_Transmitt->OnClick = [F](TObject* Sender) {
        if (!Read_In_Progress(F->Link))
            F->Button_CLB_TransmittClick(Sender);
    };
    // The sweep window's Transmitt is the page's.
    Part_Hooks.Bind("RPM_Window_Hooks.Transmitt", RPM_Window_Hooks.Transmitt,
                    [F] { F->Button_CFG_Transmitt->Click(); });
    // Each hook is registered with Part_Hooks under its name and calls this part's method.
    Part_Hooks.Bind("Configuration_Hooks.Inject_Auto_Enable", Configuration_Hooks.Inject_Auto_Enable,
                    [this](bool On) { Inject_Auto_Enable(On); });
    Part_Hooks.Bind("Configuration_Hooks.Injection_Type_Bars_Show", Configuration_Hooks.Injection_Type_Bars_Show,
                    [this] { Injection_Type_Bars_Show(); });
    Part_Hooks.Bind("Configuration_Hooks.Inject_Num_Set", Configuration_Hooks.Inject_Num_Set,
                    [this](int N) { Inject_Num_Set(N); });
}

void Main_Form_Configuration::Infl_Buttons_Leave_Home()
{
    // Only the first call while the buttons are home records anything; a second call before
    // Infl_Buttons_Home would otherwise overwrite the home with the moved places.
    if (Infl_Home.Away)
        return;
    const TPanel* P = Panel_CFG_Options;
    // The options panel's rectangle is kept as edges (right = left + width), and the two buttons'
    // rectangles the same way in the loop below.
    Infl_Home = {true, {P->Left(), P->Top(), P->Left() + P->Width(), P->Top() + P->Height()}, {}};
    const TButton* Buttons[] = {Button_CFG_Infl_Clear, Button_CFG_Infl_Default};
    for (size_t I = 0; I < Infl_Home.Buttons.size(); ++I) {
        const TButton* B = Buttons[I];
        Infl_Home.Buttons[I] = {B->Left(), B->Top(), B->Left() + B->Width(), B->Top() + B->Height()};
    }
}

// Puts the two influence buttons back where Infl_Buttons_Leave_Home recorded them, moved in
// proportion when the options panel's rectangle has changed since then.
void Main_Form_Configuration::Infl_Buttons_Home()
{
    if (!Infl_Home.Away)
        return;
    // Where they left, or, when the page was scaled since, at the same place of the panel.
    const TPanel* P = Panel_CFG_Options;
    const TRect Now{P->Left(), P->Top(), P->Left() + P->Width(), P->Top() + P->Height()};
    const TRect& Then = Infl_Home.Panel;
    const bool Same = Now.Left == Then.Left && Now.Top == Then.Top && Now.Right == Then.Right &&
                      Now.Bottom == Then.Bottom;
    // At least 1, so that an empty recorded panel does not divide by zero.
    const int Then_W = std::max(1, Then.Right - Then.Left), Then_H = std::max(1, Then.Bottom - Then.Top);
    // A point keeps its offset in proportion to the panel's size: with the panel moved from 240 to
    // 480 and widened from 433 to 866, a button left at 248 maps to 480 + 8 * 866 / 433 = 496.
    auto Map_X = [&](int X) { return Same ? X : Now.Left + (X - Then.Left) * P->Width() / Then_W; };
    auto Map_Y = [&](int Y) { return Same ? Y : Now.Top + (Y - Then.Top) * P->Height() / Then_H; };
    TButton* Buttons[] = {Button_CFG_Infl_Clear, Button_CFG_Infl_Default};
    // Buttons lent to the compact window come back where the window took them: they stay
    // away from home until a later call finds them on the page.
    for (const TButton* B : Buttons)
        if (B->Parent_Form() != B->Owner())
            return;
    // Away is cleared only when both buttons are found on the page; while either has another
    // parent form, the return above keeps the record for a later call.
    Infl_Home.Away = false;
    for (size_t I = 0; I < Infl_Home.Buttons.size(); ++I) {
        const TRect& R = Infl_Home.Buttons[I];
        const int Left = Map_X(R.Left), Top = Map_Y(R.Top);
        Buttons[I]->SetBounds(Left, Top, Map_X(R.Right) - Left, Map_Y(R.Bottom) - Top);
    }
}
