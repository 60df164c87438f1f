// The gas-diesel options on the Configuration page: their controls, how the record's fields
// are shown, which controls each switch enables, and the light red of values off their
// defaults.
#include <algorithm>
#include <cctype>

#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/GD_Options.h"
#include "data/Globals.h"
#include "data/Injectors.h"
#include "language/Language.h"
#include "main/Main_Form.h"
#include "protocol/Controller_Link.h"
#include "protocol/Ident.h"
#include "windows/Form_Build.h"

namespace {

// ---- geometry (design pixels) ----
constexpr int Group_Width = 420;
// Rows step down by this much: Line_Top(3) is 22 + 3 × 26 = 100, and Line_Top(7) is 204.
constexpr int Row_Height = 26;
constexpr int Row_First = 22;
constexpr int Caption_Left = 10;
constexpr int Indent = 28;               // captions of values under their switch
// Edits of the gas-diesel group, its panels and the clock-timer group all line up at this x in the
// gas-diesel group's coordinates. Create_GD_Controls subtracts each parent's own left offset to
// keep that alignment.
constexpr int GD_Edit_Left = 300;        // the gas-diesel groups' value column
constexpr int Edit_Width = 56;
constexpr int UpDown_Width = 17;
constexpr int Check_Label_Gap = 20;      // a check box's caption right of the box
// The limit panel and the cut-off panel are each 5 × 26 + 4 = 134 pixels high. The gas-diesel
// group's height is derived from that.
constexpr int Panel_Lines = 5;           // lines of the limit and cut-off panels
// The "not exist" panel over the TPS emulation group.
constexpr int Not_Exist_Left = 4;
// Together with Not_Exist_Left, this insets the panel inside the TPS emulation group so the
// group's frame and caption stay visible around it. TPS_Not_Exist_Show reapplies the same inset
// whenever the panel is shown.
constexpr int Not_Exist_Top = 16;
constexpr int Not_Exist_Font_Size = 24;
// The width of the idle-run value, as the other values of its group.
constexpr int Sensor_Edit_Width = 70;

// Font colours of the TPS captions: those of the matching calibration curves.
constexpr TColor TPS_Gas_Colour = static_cast<TColor>(0x0000FF);
// Indexed in output order: element 0 colours output 1, element 1 output 2, element 2 output 3, as
// in the TPS_Rows table.
constexpr TColor TPS_Out_Colours[3] = {static_cast<TColor>(0x800080), static_cast<TColor>(0x000080),
                                       static_cast<TColor>(0x800000)};

// Defaults the marking compares against.
constexpr int32_t DS_Timer_Default = 5;
// These are raw record values, compared without scaling. DS_High_Level is shown in hundredths, so
// 250 appears as 2.50 on the page. Snake_Default serves both averaging values.
constexpr int32_t DS_High_Level_Default = 250;
constexpr int32_t DS_High_Step_Default = 1;
constexpr int32_t Snake_Default = 10;
constexpr int32_t Limit_Temperature_Default = 600;
constexpr int32_t Virtual_Timer_Default = 20;

// Used both for the temperature unit's first caption and for the "Max = … " angle caption.
// Set_GD_Page_Captions later replaces the temperature unit with the language's own text.
constexpr const char* Degree = "\xB0";

// Every caption and hint in this file is looked up by key through this helper, so a language
// change only needs the caption pass rerun.
std::string T(const char* Key) { return Language_Text(Key); }
// Divides by 100 and formats with two decimals, so a stored 250 shows as 2.5 with two decimal
// places. The up-down still holds the raw 250.
std::string Hundredths(int32_t Value) { return Format_Fixed(Value / 100.0, 10, 2); }

// Strips only space characters; tabs and other blanks stay. For "  ab " the first non-space is at
// 2 and the last at 3, giving substr(2, 2) = "ab". A text of spaces only returns an empty string.
std::string Trim_Blanks(const std::string& Text)
{
    const size_t First = Text.find_first_not_of(' ');
    if (First == std::string::npos)
        return "";
    return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

// A value row: caption, edit, up-down (range, step) and unit. An associated edit shows
// the up-down's position itself; the others show a scaled text.
struct Row_Spec {
    // A pointer to the CFG_GD_Controls field that receives the built row, so one table can fill
    // many different fields in a loop.
    CFG_Value_Row CFG_GD_Controls::*Row;
    const char* Caption;
    const char* Edit;
    const char* UpDown;
    const char* Unit;
    // Min, Max and Step go straight to the up-down and are in raw record units. For example,
    // 10..500 step 10 for a value shown in hundredths lets the user pick 0.10 to 5.00 in steps of
    // 0.10.
    int Min, Max, Step;
    bool Associated;
};

// Builds one value row at Top. The caption is at Caption_X, the edit at Edit_X with the given
// width, the up-down touching the edit's right edge, and the unit 5 pixels beyond. A null Caption
// or Unit leaves that member of the returned row unset.
CFG_Value_Row Make_Row(TComponent* Owner, TControl* Parent, const Row_Spec& S, int Caption_X, int Edit_X,
                       int Width, int Top)
{
    CFG_Value_Row R;
    if (S.Caption)
        R.Caption = build::Label(Owner, Parent, S.Caption, "", Caption_X, Top + 3);
    // Edits are 22 pixels high, matching the up-down so the two read as one control.
    R.Edit = build::Make<TEdit>(Owner, Parent, S.Edit, Edit_X, Top, Width, 22);
    // Values change only through the up-down. Unassociated rows get their text from code (see
    // Show_GD_Options), so typing would bypass that scaling.
    R.Edit->ReadOnly(true);
    // Placed at Edit_X + Width, so for a 56-wide edit at 300 the up-down spans 356..373.
    R.UpDown = build::Make<TUpDown>(Owner, Parent, S.UpDown, Edit_X + Width, Top, UpDown_Width, 22);
    R.UpDown->Min(S.Min);
    R.UpDown->Max(S.Max);
    R.UpDown->Increment(S.Step);
    // Only associated rows let the up-down write its position into the edit. The others keep
    // code-set, scaled text.
    if (S.Associated)
        R.UpDown->Associate(R.Edit);
    // The unit label's name is derived from the caption name, or from the edit name when there is
    // no caption, plus "_Dim". This keeps names distinct per row.
    if (S.Unit)
        R.Unit = build::Label(Owner, Parent, std::string(S.Caption ? S.Caption : S.Edit) + "_Dim", S.Unit,
                              Edit_X + Width + UpDown_Width + 5, Top + 3);
    return R;
}

// A check box whose caption is a label beside it (the label toggles the box).
struct Check_Spec {
    // Member pointers to the box and its separate label, filled by build::Check in the Checks
    // loop. The names are what the created controls are called.
    TCheckBox* CFG_GD_Controls::*Box;
    TLabel* CFG_GD_Controls::*Label;
    const char* Box_Name;
    const char* Label_Name;
};

// Null entries are skipped, so rows built without a caption or unit can be passed whole.
void Set_Enabled(std::initializer_list<TControl*> Controls, bool On)
{
    for (TControl* C : Controls)
        if (C)
            C->Enabled(On);
}

// Unlike the group-enable methods that list caption, edit and up-down only, this also covers the
// unit label.
void Row_Enabled(const CFG_Value_Row& R, bool On)
{
    Set_Enabled({R.Caption, R.Edit, R.UpDown, R.Unit}, On);
}

// Chooses between the shared "changed" colour and the control's normal colour. Clearing a mark
// therefore needs the right Normal: clBtnFace for check boxes, clWindow for edits.
void Mark(TControl* C, bool Changed, TColor Normal) { C->Color(Changed ? CFG_Changed_Colour : Normal); }

// Where a panel or group's lines start.
int Line_Top(int Line) { return Row_First + Line * Row_Height; }

}  // namespace

// ---------------------------------------------------------------- controls

void Main_Form_Configuration::Create_GD_Controls(TComponent* Owner, TControl* Options)
{
    // Binds this form as its CFG_GD_Controls part, so the member pointers in the tables below can
    // be applied with G.*.
    CFG_GD_Controls& G = *this;
    // ---- the gas-diesel group: cycle time, detonation correction, temperature limit,
    // then the limits or the cut-off mode in one place ----
    const int Panel_Top = Line_Top(7) + 4;
    // Panel_Top is Line_Top(7) + 4 = 208 and Panel_Height is 134. The group becomes 208 + 134 + 8
    // = 350 high, leaving room below the last panel line.
    const int Panel_Height = Panel_Lines * Row_Height + 4;
    GroupBox_CFG_GasDiesel = build::Group(Owner, Options, "GroupBox_CFG_GasDiesel", "", 0, 0, Group_Width,
                                          Panel_Top + Panel_Height + 8);
    // Short alias used as the parent in the tables and to tell the group apart from the panels
    // when computing shifts.
    TControl* GD = GroupBox_CFG_GasDiesel;
    // The clock-timer group sits 6 pixels in and 20 down inside the gas-diesel group and holds one
    // row: 26 + 22 = 48 high.
    GroupBox_CFG_Clock_Timer =
        build::Group(Owner, GD, "GroupBox_CFG_Clock_Timer", "", 6, 20, Group_Width - 12, Row_Height + 22);
    // Both panels get the same rectangle on purpose. GD_VAC_Controls_Show makes exactly one of
    // them visible, so the limits and the cut-off mode share one place.
    Panel_CFG_GD_Limit = build::Panel(Owner, GD, "Panel_CFG_GD_Limit", "", 2, Panel_Top, Group_Width - 4,
                                      Panel_Height);
    Panel_CFG_GD_Cut_Off = build::Panel(Owner, GD, "Panel_CFG_GD_Cut_Off", "", 2, Panel_Top, Group_Width - 4,
                                        Panel_Height);
    // Without a bevel the panels are invisible as frames and their rows look like part of the
    // group.
    for (TPanel* P : {Panel_CFG_GD_Limit, Panel_CFG_GD_Cut_Off})
        P->BevelOuter(TBevel_Cut::None);
    // At creation the limit panel is the one shown until GD_VAC_Controls_Show picks otherwise.
    Panel_CFG_GD_Cut_Off->Visible(false);
    TControl* Limit = Panel_CFG_GD_Limit;
    TControl* Cut = Panel_CFG_GD_Cut_Off;
    // Panel lines start at the top of the panel.
    auto Panel_Line = [](int Line) { return 2 + Line * Row_Height; };

    // A row spec plus where it goes: parent, caption x and top in the parent's coordinates. Tops
    // use Line_Top for the group and Panel_Line for the panels.
    struct Placed_Row {
        Row_Spec Spec;
        TControl* Parent;
        int Caption_X;
        int Top;
    };
    // Order in this table does not matter. Each entry writes its own field through Spec.Row.
    const Placed_Row Rows[] = {
        {{&CFG_GD_Controls::Clock_Timer, "Label_CFG_Clock_Timer", "Edit_CFG_Clock_Timer", "UpDown_CFG_Clock_Timer",
          nullptr, 1, 255, 5, true},
         GroupBox_CFG_Clock_Timer, Caption_Left - 6, 18},
        {{&CFG_GD_Controls::DS_Timer, "Label_DS_Timer", "Edit_DS_Timer", "UpDown_DS_Timer", nullptr, 1, 255, 1, true},
         GD, Indent, Line_Top(3)},
        {{&CFG_GD_Controls::DS_High_Level, "Label_DS_High_Level", "Edit_DS_High_Level", "UpDown_DS_High_Level", "V",
          10, 500, 10, false},
         GD, Indent, Line_Top(4)},
        {{&CFG_GD_Controls::DS_High_Step, "Label_DS_High_Step", "Edit_DS_High_Step", "UpDown_DS_High_Step", "V", 0,
          10, 1, false},
         GD, Indent, Line_Top(5)},
        {{&CFG_GD_Controls::Limit_Temperature, "Label_Limit_Temperature", "Edit_Limit_Temperature",
          "UpDown_Limit_Temperature", nullptr, 200, 1000, 50, true},
         GD, Caption_Left + Check_Label_Gap, Line_Top(6)},
        {{&CFG_GD_Controls::Limit_TPS_Snake, "Label_Limit_TPS_Snake", "Edit_Limit_TPS_Snake", "UpDown_Limit_TPS_Snake",
          nullptr, 1, 32, 1, false},
         Limit, Indent, Panel_Line(1)},
        {{&CFG_GD_Controls::Limit_TPS_Range_RPM, "Label_Limit_TPS_Range_RPM", "Edit_Limit_TPS_Range_RPM",
          "UpDown_Limit_TPS_Range_RPM", nullptr, 1, 199, 1, false},
         Limit, Indent, Panel_Line(2)},
        {{&CFG_GD_Controls::Limit_RPM_Snake, "Label_Limit_RPM_Snake", "Edit_Limit_RPM_Snake", "UpDown_Limit_RPM_Snake",
          nullptr, 1, 32, 1, false},
         Limit, Indent, Panel_Line(4)},
        {{&CFG_GD_Controls::Cut_Off_Time, "Label_CFG_Cut_Off_Time", "Edit_CFG_Cut_Off_Time", "UpDown_CFG_Cut_Off_Time",
          nullptr, 100, 1000, 100, true},
         Cut, Indent, Panel_Line(2)},
        {{&CFG_GD_Controls::Cut_Off_Volt, "Label_CFG_Cut_Off_Volt", "Edit_CFG_Cut_Off_Volt", "UpDown_CFG_Cut_Off_Volt",
          nullptr, 10, 500, 10, false},
         Cut, Indent, Panel_Line(3)},
        {{&CFG_GD_Controls::Cut_Off_Factor, "Label_CFG_Cut_Off_Factor", "Edit_CFG_Cut_Off_Factor",
          "UpDown_CFG_Cut_Off_Factor", nullptr, 1, 199, 1, false},
         Cut, Indent, Panel_Line(4)},
    };
    // Every row's edit column is GD_Edit_Left, corrected by the parent's x offset within the
    // gas-diesel group.
    for (const Placed_Row& R : Rows) {
        // Panels sit 2 pixels right of the group's edge: their columns line up with it.
        const int Shift = R.Parent == GD ? 0 : (R.Parent == GroupBox_CFG_Clock_Timer ? 6 : 2);
        // Example: the clock-timer group is at x = 6, so its edit is placed at 300 − 6 = 294 and
        // lands at 300 in group coordinates. Panels at x = 2 use 298.
        G.*R.Spec.Row = Make_Row(Owner, R.Parent, R.Spec, R.Caption_X, GD_Edit_Left - Shift, Edit_Width, R.Top);
    }
    Limit_Temperature.Unit = build::Label(Owner, GD, "Label_Limit_Temperature_Dim", std::string(Degree) + "C",
                                          GD_Edit_Left + Edit_Width + UpDown_Width + 5, Line_Top(6) + 3);

    // A check spec plus parent and position. Panel checks start 2 pixels left of Caption_Left to
    // cancel the panels' 2-pixel offset.
    struct Placed_Check {
        Check_Spec Spec;
        TControl* Parent;
        int Left;
        int Top;
    };
    // Each entry names the box field, the label field and both control names. Tops are +2 so the
    // 17-high box centres on a 22-high row.
    const Placed_Check Checks[] = {
        {{&CFG_GD_Controls::CheckBox_DS_Correction_ON, &CFG_GD_Controls::Label_DS_Correction_ON,
          "CheckBox_DS_Correction_ON", "Label_DS_Correction_ON"},
         GD, Caption_Left, Line_Top(2) + 2},
        {{&CFG_GD_Controls::CheckBox_Limit_TPS_ON, &CFG_GD_Controls::Label_Limit_TPS_ON, "CheckBox_Limit_TPS_ON",
          "Label_Limit_TPS_ON"},
         Limit, Caption_Left - 2, Panel_Line(0) + 2},
        {{&CFG_GD_Controls::CheckBox_Limit_RPM_ON, &CFG_GD_Controls::Label_Limit_RPM_ON, "CheckBox_Limit_RPM_ON",
          "Label_Limit_RPM_ON"},
         Limit, Caption_Left - 2, Panel_Line(3) + 2},
        {{&CFG_GD_Controls::CheckBox_CFG_Cut_Off_ON, &CFG_GD_Controls::Label_CFG_Cut_Off_ON, "CheckBox_CFG_Cut_Off_ON",
          "Label_CFG_Cut_Off_ON"},
         Cut, Caption_Left - 2, Panel_Line(0) + 2},
    };
    // build::Check gets the box's field, the label's field and both names, and the box is stored
    // through the member pointer. Check captions are set later by Set_GD_Page_Captions.
    for (const Placed_Check& C : Checks)
        G.*C.Spec.Box = build::Check(Owner, C.Parent, C.Spec.Box_Name, G.*C.Spec.Label, C.Spec.Label_Name, "", C.Left,
                                     C.Top);
    // The temperature limit's caption is its value row's caption, right of the box.
    CheckBox_Limit_Temperature_ON =
        build::Make<TCheckBox>(Owner, GD, "CheckBox_Limit_Temperature_ON", Caption_Left, Line_Top(6) + 2, 16, 17);
    // Left without text because the temperature row's own caption, placed at Caption_Left + 20,
    // serves as this box's caption.
    CheckBox_Limit_Temperature_ON->Caption("");
    // The two edges of the cut-off mode, side by side.
    RadioButton_CFG_Cut_Off_Rising =
        build::Make<TRadioButton>(Owner, Cut, "RadioButton_CFG_Cut_Off_Rising", Indent, Panel_Line(1) + 2, 16, 17);
    // Each radio button's text is a separate label 20 pixels to its right, so the label can carry
    // a hint and be enabled with the cut-off group.
    Label_CFG_Cut_Off_Rising =
        build::Label(Owner, Cut, "Label_CFG_Cut_Off_Rising", "", Indent + Check_Label_Gap, Panel_Line(1) + 3);
    // The falling-edge button sits at x = 220 on the same panel line as the rising one.
    RadioButton_CFG_Cut_Off_Falling =
        build::Make<TRadioButton>(Owner, Cut, "RadioButton_CFG_Cut_Off_Falling", 220, Panel_Line(1) + 2, 16, 17);
    Label_CFG_Cut_Off_Falling =
        build::Label(Owner, Cut, "Label_CFG_Cut_Off_Falling", "", 220 + Check_Label_Gap, Panel_Line(1) + 3);
    // Both buttons are emptied because their text lives in the labels built beside them.
    RadioButton_CFG_Cut_Off_Rising->Caption("");
    RadioButton_CFG_Cut_Off_Falling->Caption("");

    // ---- idle run: in the R.P.M. signal group, its long caption on a line of its own
    // and the value beside the button that takes it ----
    RPM_IdleRun = Make_Row(Owner, GroupBox_CFG_RPM_Source,
                           {&CFG_GD_Controls::RPM_IdleRun, "Label_CFG_RPM_IdleRun", "Edit_CFG_RPM_IdleRun",
                            "UpDown_CFG_RPM_IdleRun", "rpm", 500, 3000, 50, true},
                           Caption_Left, Caption_Left, Sensor_Edit_Width, Row_First + 4 * Row_Height);
    RPM_IdleRun.Caption->Top(Row_First + 3 * Row_Height + 3);

    // ---- beside the R.P.M.-dependence table: shown with that table, on the page (the
    // table covers the options panel) ----
    CheckBox_DS_Correction_ON_rpm =
        build::Make<TCheckBox>(Owner, TabSheet_Configuration, "CheckBox_DS_Correction_ON_rpm", 8, 300, 16, 17);
    // Parented to the tab sheet rather than the options panel. This lets it stay visible while the
    // R.P.M.-dependence table covers that panel.
    CheckBox_DS_Correction_ON_rpm->Caption("");
    Label_DS_Correction_ON_Help =
        build::Label(Owner, TabSheet_Configuration, "Label_DS_Correction_ON_Help", "", 28, 296);
    // Fixed bounds with word wrap let the combined caption and help text wrap inside 380 × 40
    // instead of growing into one long line.
    Label_DS_Correction_ON_Help->AutoSize(false);
    Label_DS_Correction_ON_Help->WordWrap(true);
    Label_DS_Correction_ON_Help->SetBounds(28, 296, Group_Width - 40, 40);
    // Both start hidden; Create_GD_Controls does not show them.
    CheckBox_DS_Correction_ON_rpm->Visible(false);
    Label_DS_Correction_ON_Help->Visible(false);

    // ---- virtual pulse: its switch under the injection type, its timer in the combo's place ----
    TGroupBox* Injection = GroupBox_CFG_Injection_Type;
    CheckBox_CFG_Injection_Type_Virtual =
        build::Check(Owner, Injection, "CheckBox_CFG_Injection_Type_Virtual", Label_CFG_Injection_Type_Virtual,
                     "Label_CFG_Injection_Type_Virtual", "", Caption_Left, Line_Top(1) + 2);
    Injection_Type_Virtual = Make_Row(Owner, Injection,
                                      {&CFG_GD_Controls::Injection_Type_Virtual, nullptr,
                                       "Edit_CFG_Injection_Type_Virtual", "UpDown_CFG_Injection_Type_Virtual",
                                       nullptr, 1, 255, 1, true},
                                      Caption_Left, ComboBox_CFG_Injection_Type->Left(), Edit_Width, Line_Top(0));
    // Hidden until Virtual_Injection_Show swaps them with the combo.
    Injection_Type_Virtual.Edit->Visible(false);
    Injection_Type_Virtual.UpDown->Visible(false);
    // The phase bars move one line down for the switch.
    Panel_CFG_Injection_Type->SetBounds(Panel_CFG_Injection_Type->Left(),
                                        Panel_CFG_Injection_Type->Top() + Row_Height,
                                        Panel_CFG_Injection_Type->Width(),
                                        Panel_CFG_Injection_Type->Height() - Row_Height);

    // ---- the TPS emulation group: a source per diagram and output, their filters ----
    GroupBox_CFG_Emulation_TPS =
        build::Group(Owner, Options, "GroupBox_CFG_Emulation_TPS", "", 0, 0, Group_Width, Line_Top(7) + 8);
    // The emulation group's height is Line_Top(7) + 8 = 212, which the "not exist" panel size is
    // derived from.
    TControl* E = GroupBox_CFG_Emulation_TPS;
    constexpr int Combo_Left = 150;
    constexpr int Combo_Width = 130;
    constexpr int Filter_Left = 320;
    Label_CFG_TPS_Inputs = build::Label(Owner, E, "Label_CFG_TPS_Inputs", "", Combo_Left, Line_Top(0) + 3);
    Label_CFG_Filter_TPS_ON = build::Label(Owner, E, "Label_CFG_Filter_TPS_ON", "", Filter_Left - 6, Line_Top(0) + 3);
    Label_CFG_TPS_Outputs = build::Label(Owner, E, "Label_CFG_TPS_Outputs", "", Caption_Left, Line_Top(2) + 3);
    // One row per diagram or output: coloured caption, source combo and filter box, with their
    // fields, names, line and caption colour.
    struct TPS_Row {
        TLabel* CFG_GD_Controls::*Label;
        TComboBox* CFG_GD_Controls::*Combo;
        TCheckBox* CFG_GD_Controls::*Filter;
        const char* Label_Name;
        const char* Combo_Name;
        const char* Filter_Name;
        int Line;
        TColor Colour;
    };
    const TPS_Row TPS_Rows[] = {
        {&CFG_GD_Controls::Label_CFG_TPS_Gas, &CFG_GD_Controls::ComboBox_CFG_TPS_Gas,
         &CFG_GD_Controls::CheckBox_CFG_Filter_Out_0, "Label_CFG_TPS_Gas", "ComboBox_CFG_TPS_Gas",
         "CheckBox_CFG_Filter_Out_0", 1, TPS_Gas_Colour},
        {&CFG_GD_Controls::Label_CFG_TPS_out_1, &CFG_GD_Controls::ComboBox_CFG_TPS_out_1,
         &CFG_GD_Controls::CheckBox_CFG_Filter_Out_1, "Label_CFG_TPS_out_1", "ComboBox_CFG_TPS_out_1",
         "CheckBox_CFG_Filter_Out_1", 3, TPS_Out_Colours[0]},
        {&CFG_GD_Controls::Label_CFG_TPS_out_2, &CFG_GD_Controls::ComboBox_CFG_TPS_out_2,
         &CFG_GD_Controls::CheckBox_CFG_Filter_Out_2, "Label_CFG_TPS_out_2", "ComboBox_CFG_TPS_out_2",
         "CheckBox_CFG_Filter_Out_2", 4, TPS_Out_Colours[1]},
        {&CFG_GD_Controls::Label_CFG_TPS_out_3, &CFG_GD_Controls::ComboBox_CFG_TPS_out_3,
         &CFG_GD_Controls::CheckBox_CFG_Filter_Out_3, "Label_CFG_TPS_out_3", "ComboBox_CFG_TPS_out_3",
         "CheckBox_CFG_Filter_Out_3", 5, TPS_Out_Colours[2]},
    };
    for (const TPS_Row& R : TPS_Rows) {
        const int Top = Line_Top(R.Line);
        TLabel* L = build::Label(Owner, E, R.Label_Name, "", Caption_Left, Top + 3);
        // Colours the caption's font, not its background, so GD_Labels_Reset_Colour does not
        // affect it.
        L->Font().Color(R.Colour);
        G.*R.Label = L;
        TComboBox* C = build::Make<TComboBox>(Owner, E, R.Combo_Name, Combo_Left, Top, Combo_Width, 22);
        // A drop-down list allows only the filled items. TPS_Combo_Input relies on each item's
        // text ending in the input's digit.
        C->Style(TCombo_Style::Drop_Down_List);
        G.*R.Combo = C;
        // Captionless box under the filter heading. TPS_Filter_Boxes_Show sets its state from the
        // input chosen in the combo beside it.
        TCheckBox* F = build::Make<TCheckBox>(Owner, E, R.Filter_Name, Filter_Left, Top + 2, 16, 17);
        F->Caption("");
        G.*R.Filter = F;
    }
    Filter_TPS_Time = Make_Row(Owner, E,
                               {&CFG_GD_Controls::Filter_TPS_Time, "Label_CFG_Filter_TPS_Time",
                                "Edit_CFG_Filter_TPS_Time", "UpDown_CFG_Filter_TPS_Time", nullptr, 1, 255, 1, true},
                               Caption_Left, GD_Edit_Left, Edit_Width, Line_Top(6));
    // Covers the group except a 4-pixel margin at each side. Its height is 212 − 20 = 192,
    // starting 16 down, so it hides every row when shown.
    Panel_CFG_TPS_not_exist = build::Panel(Owner, E, "Panel_CFG_TPS_not_exist", "", Not_Exist_Left, Not_Exist_Top,
                                           Group_Width - 2 * Not_Exist_Left, E->Height() - 20);
    Panel_CFG_TPS_not_exist->Visible(false);
}

// ---------------------------------------------------------------- captions

void Main_Form_Configuration::Set_GD_Page_Captions()
{
    // Millisecond unit text, appended in brackets to several captions.
    const std::string MS = T("Dim_MS_Short");
    RPM_IdleRun.Caption->Caption(T("Label_CFG_RPM_IdleRun"));
    RPM_IdleRun.Caption->Hint(T("CFG_RPM_IdleRun_Hint"));
    Button_CFG_RPM_IdleRun->Caption(T("Button_CFG_RPM_IdleRun"));
    // A language without the group box's own text names it as its options row does.
    const std::string GD_Caption = T("GroupBox_GD_CFG_GasDiesel");
    // An empty lookup result is treated as missing, so the group falls back to the options-row
    // text.
    GroupBox_CFG_GasDiesel->Caption(GD_Caption.empty() ? T("Label_GD_CFG_Options") : GD_Caption);
    // Built as the group's text, then " TPS, RPM (", the millisecond unit, then ")".
    GroupBox_CFG_Clock_Timer->Caption(T("GroupBox_CFG_Clock_Timer") + " TPS, RPM (" + MS + ")");
    Clock_Timer.Caption->Caption(T("Label_CFG_Clock_Timer"));
    Label_DS_Correction_ON->Caption(T("Label_DS_Correction_ON"));
    Label_DS_Correction_ON->Hint(T("DS_Correction_ON_Hint"));
    // Must run after the check box label's caption is set just above, because the help text starts
    // with that caption. "\n\r" puts the help on the next line.
    Label_DS_Correction_ON_Help->Caption(Label_DS_Correction_ON->Caption() + ".\n\r" + T("DS_Correction_ON_Help"));
    // Reuses the clock-timer caption key with the unit added, since the DS timer row shows the
    // same kind of value.
    DS_Timer.Caption->Caption(T("Label_CFG_Clock_Timer") + " (" + MS + ")");
    GroupBox_CFG_Emulation_TPS->Caption(T("Label_TPS_CFG_Options"));
    Panel_CFG_TPS_not_exist->Caption(T("Panel_CFG_TPS_not_exist"));
    Label_CFG_Injection_Type_Virtual->Caption(T("CFG_Inject_Type_Virtual") + " (" + MS + ")");
    Label_CFG_Injection_Type_Virtual->Hint(T("CFG_Inject_Type_Virtual_Hint"));
    // Its text is the group's own: the page's caption pass at creation runs before the group's
    // table is known.
    CFG_Inject_Type_Start_Impuls->Caption(T("CFG_Inject_Type_Start_Impuls"));
    // Replaces the degree text given at creation with the language's own unit text.
    Limit_Temperature.Unit->Caption(T("Text_Degree"));
    // Captions and hints of the other labels: (label, caption key, hint key or none).
    struct Caption_Row {
        TLabel* Label;
        std::string Caption;
        const char* Hint;
    };
    // Some captions are composed here, for example "- " before the step caption and "TPS <output>
    // n" for the three outputs.
    const Caption_Row Rows[] = {
        {DS_High_Level.Caption, T("Label_DS_High_Level"), "DS_High_Level_Hint"},
        {DS_High_Step.Caption, "- " + T("Label_DS_Step_Level"), "DS_High_Step_Hint"},
        {Label_Limit_TPS_ON, T("Label_Limit_TPS_ON"), "Limit_TPS_ON_Hint"},
        {Limit_TPS_Snake.Caption, T("Averaging"), "Limit_TPS_Snake_Hint"},
        {Limit_TPS_Range_RPM.Caption, T("Label_Limit_TPS_Range_RPM"), "Limit_TPS_Range_RPM_Hint"},
        {Label_Limit_RPM_ON, T("Label_Limit_RPM_ON"), "Limit_RPM_ON_Hint"},
        {Limit_RPM_Snake.Caption, T("Averaging"), "Limit_RPM_Snake_Hint"},
        {Limit_Temperature.Caption, T("Label_GD_CFG_Limit_Temperature"), "GD_CFG_Limit_Temperature_Hint"},
        {Label_CFG_TPS_Inputs, T("Label_CFG_TPS_Inputs"), nullptr},
        {Label_CFG_TPS_Outputs, T("Label_CFG_TPS_Outputs"), nullptr},
        {Label_CFG_TPS_Gas, T("Label_CFG_TPS_Gas"), nullptr},
        {Label_CFG_TPS_out_1, "TPS " + T("Label_CFG_TPS_Output") + " 1", nullptr},
        {Label_CFG_TPS_out_2, "TPS " + T("Label_CFG_TPS_Output") + " 2", nullptr},
        {Label_CFG_TPS_out_3, "TPS " + T("Label_CFG_TPS_Output") + " 3", nullptr},
        {Label_CFG_Filter_TPS_ON, T("Panel_CFG_Filter_TPS_ON"), nullptr},
        {Filter_TPS_Time.Caption, T("Panel_CFG_Filter_TPS_Time"), nullptr},
        {Label_CFG_Cut_Off_ON, T("Label_CFG_Cut_Off_ON"), "Cut_Off_ON_Hint"},
        {Label_CFG_Cut_Off_Rising, T("Label_CFG_Cut_Off_Rising"), "Cut_Off_Rising_Hint"},
        {Label_CFG_Cut_Off_Falling, T("Label_CFG_Cut_Off_Falling"), "Cut_Off_Falling_Hint"},
        {Cut_Off_Time.Caption, T("Label_CFG_Cut_Off_Time"), "Cut_Off_Time_Hint"},
        {Cut_Off_Volt.Caption, T("Label_CFG_Cut_Off_Volt"), "Cut_Off_Volt_Hint"},
        {Cut_Off_Factor.Caption, T("Label_CFG_Cut_Off_Factor"), "Cut_Off_Factor_Hint"},
    };
    // Labels without a hint key keep whatever hint they already had.
    for (const Caption_Row& R : Rows) {
        R.Label->Caption(R.Caption);
        if (R.Hint)
            R.Label->Hint(T(R.Hint));
    }
}

// GD_Captions_Build must run first because the three calibration point labels read its entries 3,
// 2 and 4, trimmed of surrounding spaces. The page captions follow.
void TForm_KardunGAS::Set_GD_Captions()
{
    GD_Captions_Build();
    Label_CLB_Gas_Point->Caption(Trim_Blanks(GD_Captions[3]));
    Label_CLB_InVolt_Point->Caption(Trim_Blanks(GD_Captions[2]));
    Label_CLB_OutVolt_Point->Caption(Trim_Blanks(GD_Captions[4]));
    Set_GD_Page_Captions();
}

// ---------------------------------------------------------------- showing

void Main_Form_Configuration::Show_GD_Options()
{
    // Reads the record; nothing in this method writes to it.
    const Configuration_Class& C = Configuration;
    // Each up-down takes the low 16 bits of its field; edits not tied to their up-down
    // show the value scaled.
    enum class Shown { Position, Hundredths, Integer };
    struct Value {
        const CFG_Value_Row& Row;
        int32_t Field;
        Shown As;
    };
    // Each row is paired with its record field and display mode. The up-down ranges in
    // Create_GD_Controls are in the same raw units as these fields.
    const Value Values[] = {
        {RPM_IdleRun, C.RPM_Idle_Run, Shown::Position},
        {Clock_Timer, C.Clock_Timer, Shown::Position},
        {DS_Timer, C.DS_Timer, Shown::Position},
        {DS_High_Level, C.DS_High_Level, Shown::Hundredths},
        {DS_High_Step, C.DS_High_Step, Shown::Hundredths},
        {Limit_TPS_Snake, C.Limit_TPS_Snake, Shown::Integer},
        {Limit_TPS_Range_RPM, C.Limit_TPS_Range_RPM, Shown::Hundredths},
        {Limit_RPM_Snake, C.Limit_RPM_Snake, Shown::Integer},
        {Limit_Temperature, C.Limit_Temperature, Shown::Position},
        {Injection_Type_Virtual, C.Virtual_Injection_Timer, Shown::Position},
        {Filter_TPS_Time, C.Filter_TPS_Time, Shown::Position},
        {Cut_Off_Time, C.Cut_Off_Time, Shown::Position},
        {Cut_Off_Volt, C.Cut_Off_Volt, Shown::Hundredths},
        {Cut_Off_Factor, C.Cut_Off_Factor, Shown::Hundredths},
    };
    for (const Value& V : Values) {
        // Every up-down gets the raw value, scaled rows too. For DS_High_Level = 250 the position
        // is 250 while the text reads 2.5 with two decimals.
        V.Row.UpDown->Position(Low_16(V.Field));
        if (V.As == Shown::Hundredths)
            V.Row.Edit->Text(Hundredths(V.Field));
        else if (V.As == Shown::Integer)
            V.Row.Edit->Text(std::to_string(V.Field));
    }
    // Both DS correction boxes come from the same field, so the copy beside the R.P.M. table
    // always matches the one in the group.
    const std::pair<TCheckBox*, bool> Boxes[] = {
        {CheckBox_DS_Correction_ON, C.DS_Correction_ON},       {CheckBox_DS_Correction_ON_rpm, C.DS_Correction_ON},
        {CheckBox_Limit_TPS_ON, C.Limit_TPS_ON},               {CheckBox_Limit_RPM_ON, C.Limit_RPM_ON},
        {CheckBox_Limit_Temperature_ON, C.Limit_Temperature_ON},
        {CheckBox_CFG_Injection_Type_Virtual, C.Virtual_Injection_ON},
        {CheckBox_CFG_Cut_Off_ON, C.Cut_Off_ON},
    };
    // Only sets check states; enabling the dependent controls happens in the group-enable calls
    // further down.
    for (const auto& [Box, On] : Boxes)
        Box->Checked(On);
    // Any non-zero edge value selects rising; zero selects falling.
    if (C.Cut_Off_Edge)
        RadioButton_CFG_Cut_Off_Rising->Checked(true);
    else
        RadioButton_CFG_Cut_Off_Falling->Checked(true);
    // Each combo's source code: one nibble of the two emulation bytes.
    const uint8_t Nibbles[4] = {
        static_cast<uint8_t>(C.Emulation_TPS_Config_L & 0x0F), static_cast<uint8_t>(C.Emulation_TPS_Config_L >> 4),
        static_cast<uint8_t>(C.Emulation_TPS_Config_H & 0x0F), static_cast<uint8_t>(C.Emulation_TPS_Config_H >> 4)};
    // The I-th nibble goes to the I-th combo of TPS_Combos. For example, Emulation_TPS_Config_L =
    // 0x21 gives codes 1 and 2 for the first two combos.
    const std::array<TComboBox*, 4> Combos = TPS_Combos();
    for (size_t I = 0; I < Combos.size(); ++I) {
        // The code-to-index mapping depends on Has_TPS_Zero, because Fill_TPS_Combos starts the
        // list at input 0 or at input 1.
        const int Index = TPS_Index_From_Code(Nibbles[I], Window_Link(*this).Has_TPS_Zero());
        // An index outside the filled items clears both selection and text. TPS_Combo_Input then
        // returns 0 and that combo has no filter flag.
        if (Index >= 0 && Index < Combos[I]->Items().Count()) {
            Combos[I]->ItemIndex(Index);
        } else {
            Combos[I]->ItemIndex(-1);
            Combos[I]->Text("");
        }
    }
    // Runs after the values and boxes are set, so enabled states follow the record.
    // TPS_Filter_Boxes_Show comes after the combos because it reads their text.
    DS_Group_Enable(C.DS_Correction_ON);
    Limit_TPS_Group_Enable(C.Limit_TPS_ON);
    Limit_RPM_Group_Enable(C.Limit_RPM_ON);
    Limit_Temperature_Group_Enable(C.Limit_Temperature_ON);
    Cut_Off_Group_Enable(C.Cut_Off_ON);
    Virtual_Injection_Show(C.Virtual_Injection_ON);
    TPS_Filter_Boxes_Show();
    Injection_Type_Bars_From_Record();
}

// Only caption, edit and up-down change state; the "V" unit labels of the level rows are not
// passed.
void Main_Form_Configuration::DS_Group_Enable(bool On)
{
    for (const CFG_Value_Row* R : {&DS_Timer, &DS_High_Level, &DS_High_Step})
        Set_Enabled({R->Caption, R->Edit, R->UpDown}, On);
}

// The two averaging and range rows follow the TPS limit switch; their check box itself stays
// enabled.
void Main_Form_Configuration::Limit_TPS_Group_Enable(bool On)
{
    for (const CFG_Value_Row* R : {&Limit_TPS_Snake, &Limit_TPS_Range_RPM})
        Set_Enabled({R->Caption, R->Edit, R->UpDown}, On);
}

// One row follows the R.P.M. limit switch.
void Main_Form_Configuration::Limit_RPM_Group_Enable(bool On)
{
    Set_Enabled({Limit_RPM_Snake.Caption, Limit_RPM_Snake.Edit, Limit_RPM_Snake.UpDown}, On);
}

// The caption is left out because it is the check box's text and must stay usable next to the box.
void Main_Form_Configuration::Limit_Temperature_Group_Enable(bool On)
{
    Set_Enabled({Limit_Temperature.Edit, Limit_Temperature.UpDown, Limit_Temperature.Unit}, On);
}

// Unlike the DS group, whole rows including units are switched here, along with both edge buttons
// and their labels. The cut-off check box itself is untouched.
void Main_Form_Configuration::Cut_Off_Group_Enable(bool On)
{
    Set_Enabled({RadioButton_CFG_Cut_Off_Rising, RadioButton_CFG_Cut_Off_Falling, Label_CFG_Cut_Off_Rising,
                 Label_CFG_Cut_Off_Falling},
                On);
    for (const CFG_Value_Row* R : {&Cut_Off_Time, &Cut_Off_Volt, &Cut_Off_Factor})
        Row_Enabled(*R, On);
}

// The virtual timer takes the combo's place, so exactly one of the two is visible. The max caption
// is built from the record's Virtual_Injection_ON, not from On, so it matches only once the record
// holds the same value.
void Main_Form_Configuration::Virtual_Injection_Show(bool On)
{
    ComboBox_CFG_Injection_Type->Visible(!On);
    Injection_Type_Virtual.Edit->Visible(On);
    Injection_Type_Virtual.UpDown->Visible(On);
    Injector_Bar_Labels();
}

void Main_Form_Configuration::Injection_Type_Bars_From_Record()
{
    // Six phases are filed; bars 7 and 8 keep their positions. With a count of 0 the bars
    // built for the last count still stand for the phases a write sends, so they show them.
    for (size_t I = 0; I < Injection_Bars.size(); ++I)
        if (const int32_t* Field = Injection_Pos_Field(static_cast<int>(I) + 1))
            Injection_Bars[I]->Position(*Field);
    // Runs after every bar has taken its record position, so it sees the complete set of bars.
    Injection_Bars_To_Record();
    Injector_Bar_Labels();
}

// The general bar labels first, then the max caption. With virtual injection on and a timer of 20,
// it reads "Max 20 " plus the millisecond unit; otherwise it shows Inject_Max_Angle with the
// degree sign.
void Main_Form_Configuration::Injector_Bar_Labels()
{
    Injection_Bar_Labels_Show();
    const Configuration_Class& C = Configuration;
    if (C.Virtual_Injection_ON)
        Label_CFG_IT_Max_Angle->Caption("Max " + std::to_string(C.Virtual_Injection_Timer) + " " +
                                        T("Dim_MS_Short"));
    else
        Label_CFG_IT_Max_Angle->Caption("Max = " + std::to_string(Inject_Max_Angle) + " " + Degree);
}

// ---------------------------------------------------------------- TPS sources and filters

namespace {

// The filter switch of TPS input 1..3; none for another input.
bool* Filter_Flag(int Input)
{
    // The returned pointer points into the global Configuration, so writing through it changes the
    // record directly.
    Configuration_Class& C = Configuration;
    switch (Input) {
    case 1: return &C.Filter_TPS_1_ON;
    case 2: return &C.Filter_TPS_2_ON;
    case 3: return &C.Filter_TPS_3_ON;
    // Input 0, and any other value, has no filter switch. A combo set to input 0 therefore never
    // shows or sets a filter.
    default: return nullptr;
    }
}

}  // namespace

// Reads the input number from the last character of the combo's text. "TPS <input> 3" gives 3.
// Empty text or a non-digit ending gives 0, the same as input 0.
int Main_Form_Configuration::TPS_Combo_Input(const TComboBox* Combo) const
{
    const std::string Text = Combo->Text();
    if (Text.empty() || !std::isdigit(static_cast<unsigned char>(Text.back())))
        return 0;
    return Text.back() - '0';
}

bool Main_Form_Configuration::TPS_Filter_Get(const TComboBox* Combo) const
{
    // A missing flag reads as off.
    const bool* Flag = Filter_Flag(TPS_Combo_Input(Combo));
    return Flag && *Flag;
}

// Several combos can select the same input and share one flag, so all boxes are refreshed after
// the write, not just this combo's.
void Main_Form_Configuration::TPS_Filter_Set(const TComboBox* Combo, bool Value)
{
    if (bool* Flag = Filter_Flag(TPS_Combo_Input(Combo)))
        *Flag = Value;
    TPS_Filter_Boxes_Show();
}

// Boxes whose combo maps to no flag keep their current state rather than being cleared.
void Main_Form_Configuration::TPS_Filter_Boxes_Show()
{
    const std::array<TComboBox*, 4> Combos = TPS_Combos();
    const std::array<TCheckBox*, 4> Boxes = TPS_Filter_Boxes();
    for (size_t I = 0; I < Combos.size(); ++I)
        if (const bool* Flag = Filter_Flag(TPS_Combo_Input(Combos[I])))
            Boxes[I]->Checked(*Flag);
}

// The panel is shown only when the link reports no TPS emulation. The result tells the caller
// which case applied.
bool Main_Form_Configuration::TPS_Not_Exist_Show()
{
    const bool Shown = !Window_Link(*this).Has_TPS_Emulation();
    TPanel* P = Panel_CFG_TPS_not_exist;
    if (Shown) {
        const TGroupBox* G = GroupBox_CFG_Emulation_TPS;
        // Size is recomputed from the group's current size, so the panel still covers it after a
        // resize. BringToFront keeps it above the group's rows.
        P->SetBounds(Not_Exist_Left, Not_Exist_Top, G->Width() - 2 * Not_Exist_Left, G->Height() - 20);
        P->Font().Size(Not_Exist_Font_Size);
        P->BringToFront();
    }
    P->Visible(Shown);
    return Shown;
}

// Clearing the items also drops each combo's selection, so Show_GD_Options has to run after this
// to restore the indices.
void Main_Form_Configuration::Fill_TPS_Combos()
{
    const std::string Item = "TPS " + T("Label_CFG_TPS_Input") + " ";
    for (TComboBox* Combo : TPS_Combos()) {
        Combo->Items().Clear();
        // Items run 0..3 when the link has input 0, else 1..3. Each item ends in its digit for
        // TPS_Combo_Input.
        for (int Input = Window_Link(*this).Has_TPS_Zero() ? 0 : 1; Input <= 3; ++Input)
            Combo->Items().Add(Item + std::to_string(Input));
    }
}

// VAC selects the cut-off panel over the limit panel and hides the filter boxes of outputs 1 to 3.
// The gas row's filter box stays visible either way.
void Main_Form_Configuration::GD_VAC_Controls_Show(bool VAC)
{
    Panel_CFG_GD_Cut_Off->Visible(VAC);
    Panel_CFG_GD_Limit->Visible(!VAC);
    for (TCheckBox* Box : {CheckBox_CFG_Filter_Out_1, CheckBox_CFG_Filter_Out_2, CheckBox_CFG_Filter_Out_3})
        Box->Visible(!VAC);
}

// ---------------------------------------------------------------- marking

void Main_Form_Configuration::Mark_Changed_GD_Options()
{
    // Reads the record for switch states and values; the values' marks also depend on each box's
    // current check state.
    const Configuration_Class& C = Configuration;
    // A switch is light red when on; its values are marked only while it is on and usable.
    struct Marked_Value {
        TEdit* Edit;
        int32_t Field;
        int32_t Default;
    };
    // A switch with the values that are marked only through it.
    struct Switch {
        TCheckBox* Box;
        bool On;
        std::vector<Marked_Value> Values;
    };
    const Switch Switches[] = {
        {CheckBox_DS_Correction_ON,
         C.DS_Correction_ON,
         {{DS_Timer.Edit, C.DS_Timer, DS_Timer_Default},
          {DS_High_Level.Edit, C.DS_High_Level, DS_High_Level_Default},
          {DS_High_Step.Edit, C.DS_High_Step, DS_High_Step_Default}}},
        {CheckBox_Limit_TPS_ON, C.Limit_TPS_ON, {{Limit_TPS_Snake.Edit, C.Limit_TPS_Snake, Snake_Default}}},
        {CheckBox_Limit_RPM_ON, C.Limit_RPM_ON, {{Limit_RPM_Snake.Edit, C.Limit_RPM_Snake, Snake_Default}}},
        {CheckBox_Limit_Temperature_ON,
         C.Limit_Temperature_ON,
         {{Limit_Temperature.Edit, C.Limit_Temperature, Limit_Temperature_Default}}},
    };
    for (const Switch& S : Switches) {
        // A disabled switch is never marked, even when the record has it on.
        const bool Usable = S.Box->Enabled();
        Mark(S.Box, Usable && S.On, clBtnFace);
        // Example: with DS correction checked and usable, DS_Timer = 7 marks its edit light red,
        // while 5 resets it to clWindow.
        const bool Values_Count = Usable && S.Box->Checked();
        for (const Marked_Value& V : S.Values)
            Mark(V.Edit, Values_Count && V.Field != V.Default, clWindow);
    }
    // Not tied to any box's enabled state: only the record's flag and the timer against 20 decide
    // the mark.
    Mark(Injection_Type_Virtual.Edit,
         C.Virtual_Injection_ON && C.Virtual_Injection_Timer != Virtual_Timer_Default, clWindow);
}

// Returns these captions to the button-face background; the TPS captions' font colours are left
// alone.
void Main_Form_Configuration::GD_Labels_Reset_Colour()
{
    for (TLabel* L : {RPM_IdleRun.Caption, Label_CFG_IT_Max_Angle, Label_DS_Correction_ON, DS_Timer.Caption,
                      DS_High_Level.Caption, DS_High_Step.Caption, Label_Limit_TPS_ON, Limit_TPS_Snake.Caption,
                      Limit_TPS_Range_RPM.Caption, Label_Limit_RPM_ON, Limit_RPM_Snake.Caption,
                      Limit_Temperature.Caption, Label_CFG_Injection_Type_Virtual, Label_CFG_Cut_Off_ON,
                      Label_CFG_Cut_Off_Rising, Label_CFG_Cut_Off_Falling, Cut_Off_Time.Caption,
                      Cut_Off_Volt.Caption, Cut_Off_Factor.Caption})
        L->Color(clBtnFace);
}

// UI_Ready is saved and restored rather than set back to true, so a call made while the page is
// not ready leaves it that way. Marking runs after the restore, using the boxes just set.
void Main_Form_Configuration::DS_Correction_Show(bool On)
{
    // Showing a value the write itself restored marks nothing for sending.
    const bool Ready = UI_Ready;
    UI_Ready = false;
    CheckBox_DS_Correction_ON->Checked(On);
    CheckBox_DS_Correction_ON_rpm->Checked(On);
    DS_Group_Enable(On);
    UI_Ready = Ready;
    Mark_Changed_GD_Options();
}

// ---------------------------------------------------------------- temperature table

void Main_Form_Configuration::Show_Temperature_Part(bool Shown)
{
    // Without the table no vaporizer temperature can be set.
    Set_Enabled({PG_Temper.Caption, PG_Temper.Edit, PG_Temper.UpDown}, Shown);
}
