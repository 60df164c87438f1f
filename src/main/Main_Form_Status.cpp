// The status row of the main window and its forcing strip.
#include "main/Main_Form_Status.h"

#include <string>

#include "main/Main_Form.h"
#include "windows/Form_Build.h"
#include "protocol/Live_Data.h"
#include "protocol/Status_Queue.h"
#include "protocol/Controller_Link.h"

// Maps forcing index k to its button field: 1 gives Button_Gas_Fors1 and 8 gives Button_Gas_Fors8.
// Any other k, including 0 and 9 (the all-button's group index), returns nullptr, so a caller must
// check for null before using the result.
TButton* Main_Form_Status::Gas_Fors_Button(int k) const
{
    switch (k) {
    case 1: return Button_Gas_Fors1;
    case 2: return Button_Gas_Fors2;
    case 3: return Button_Gas_Fors3;
    case 4: return Button_Gas_Fors4;
    case 5: return Button_Gas_Fors5;
    case 6: return Button_Gas_Fors6;
    case 7: return Button_Gas_Fors7;
    case 8: return Button_Gas_Fors8;
    default: return nullptr;
    }
}

// The order here is a contract. FormCreate stores one design rectangle per entry, in this order.
// Geometry_Report pairs entries with those rectangles by index and stops at the shorter list.
// Reordering, adding or removing a control here changes which design rectangle each reported
// control is matched with.
std::vector<TControl*> Main_Form_Status::Status_Row_Controls() const
{
    return {Button_WorkMode,    Button_Gas_Fors1,    Button_Gas_Fors2,           Button_Gas_Fors3,
            Button_Gas_Fors4,   Button_Gas_Fors5,    Button_Gas_Fors6,           Button_Gas_Fors7,
            Button_Gas_Fors8,   Button_Gas_Fors_All, Panel_WorkMode,             Panel_ErrorStatus,
            Panel_PortStatus,   Panel_ConnectStatus, Panel_ConnectStatus_PerCent, Panel_ProtokolStatus,
            Button_Select_ComPort};
}

// Every control is placed in design pixels inside Content. The forcing strip and the mode panels
// share the row at top 473. The port and link panels share the row at top 497. Owner owns each
// control, and the returned pointers are stored in the part's fields.
void Main_Form_Status::Create_Part(TComponent* Owner, TControl* Content)
{
    TControl* P = Content;
    // Work-mode button and the forcing strip.
    Button_WorkMode = build::Button(Owner, P, "Button_WorkMode", "&Mode", 4, 473, 64, 22);
    TButton** Fors[8] = {&Button_Gas_Fors1, &Button_Gas_Fors2, &Button_Gas_Fors3,
                         &Button_Gas_Fors4, &Button_Gas_Fors5, &Button_Gas_Fors6,
                         &Button_Gas_Fors7, &Button_Gas_Fors8};
    // Button k is placed at left 74 + (k - 1) * 26, so button 1 sits at 74 and button 8 at 256.
    // Each is 24 wide, which leaves a 2-pixel gap. Each button gets its own group index, and
    // AllowAllUp lets it be raised again, so every injector's button toggles down and up on its
    // own.
    for (int k = 1; k <= 8; ++k) {
        TButton* B = build::Button(Owner, P, "Button_Gas_Fors" + std::to_string(k),
                                   std::to_string(k), 74 + (k - 1) * 26, 473, 24, 22);
        B->GroupIndex(k);
        B->AllowAllUp(true);
        *Fors[k - 1] = B;
    }
    // Continues the same pitch: 74 + 8 * 26 = 282, right after button 8. Group 9 keeps it apart
    // from the eight single-injector groups.
    Button_Gas_Fors_All = build::Button(Owner, P, "Button_Gas_Fors_All", "*", 74 + 8 * 26, 473, 24, 22);
    Button_Gas_Fors_All->GroupIndex(9);
    Button_Gas_Fors_All->AllowAllUp(true);
    Panel_WorkMode = build::Panel(Owner, P, "Panel_WorkMode", "", 312, 473, 110, 22);
    Panel_ErrorStatus = build::Panel(Owner, P, "Panel_ErrorStatus", "", 426, 473, 350, 22);
    // Starts hidden; Show_Status_Line decides later whether the error line is shown.
    Panel_ErrorStatus->Visible(false);

    // Port and link state.
    Panel_PortStatus = build::Panel(Owner, P, "Panel_PortStatus", "Port close", 4, 497, 170, 21);
    // The captions given here are the initial texts. Language_Captions_Apply later replaces the
    // port and connection captions.
    Panel_ConnectStatus = build::Panel(Owner, P, "Panel_ConnectStatus", "Not connect", 176, 497, 190, 21);
    Panel_ConnectStatus_PerCent =
        build::Panel(Owner, P, "Panel_ConnectStatus_PerCent", "100%", 368, 497, 56, 21);
    Panel_ProtokolStatus = build::Panel(Owner, P, "Panel_ProtokolStatus", "", 426, 497, 21, 21);
    Button_Select_ComPort = build::Button(Owner, P, "Button_Select_ComPort", "I", 449, 497, 21, 21);
}

// Copies the status line's colour, text and visibility onto the error panel as given, with no
// check or change of its own.
void Main_Form_Status::Show_Status_Line(const Status_Line_State& Line)
{
    Panel_ErrorStatus->Color(Line.Colour);
    Panel_ErrorStatus->Caption(Line.Text);
    Panel_ErrorStatus->Visible(Line.Visible);
}

