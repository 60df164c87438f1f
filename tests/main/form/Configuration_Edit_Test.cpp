// The Configuration page at work: the options list walked by key and click, each value
// control stepped to both ends of its range (text, field, the code marked for sending,
// the colour), the page's edge cases, and the send-now entry's conditions.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/Calibration.h"
#include "data/Conversions.h"
#include "main/Main_Test_Support.h"
#include "protocol/CFG_File.h"
#include "protocol/Controller_Link.h"
#include "protocol/Param_Codecs.h"
#include "protocol/Request_Codes.h"
#include "protocol/Write_Lists.h"
#include "protocol/Controller_Link.h"
#include "windows/RPM_Window.h"

namespace {

using namespace main_test;

// Fixture for the Configuration page tests. SetUp builds the main window once per test, and every
// test then drives that one form through F().
class Configuration_Edit : public Main_Window_Fixture {
protected:
    void SetUp() override
    {
        Main_Window_Fixture::SetUp();
        Create();
    }
    // Short alias for Main(). Both names are used below for the same form.
    TForm_KardunGAS* F() { return Main(); }
    template <class T>
    T* Named(const std::string& Name)
    {
        // Looks the name up anywhere under the form and casts it to the wanted control type. A
        // missing name and a control of another type both end up as nullptr here.
        T* C = dynamic_cast<T*>(F()->Find_Component_Deep(Name));
        // EXPECT rather than ASSERT, so Named still returns nullptr on a miss. Callers that
        // dereference at once rely on the lookup succeeding, or guard it as the value-control test
        // does with ASSERT_NE.
        EXPECT_NE(C, nullptr) << Name;
        return C;
    }
    // A controller on the link and sending at once; timers are not left to run.
    void Send_Now_On()
    {
        // Only the two flags are set. Starting and firing the transmit timer is left to the page,
        // and to the test's own Fire_Tick calls.
        Connected = true;
        Settings.Transmit_Now = true;
    }
    // Clears every trace of an earlier send before a fresh step: the marked codes, the remembered
    // send-now code and the running transmit timer. It also re-enables all parameter controls,
    // which a pending send may have left disabled.
    void Forget_Sends()
    {
        Main()->Link.CFG_Marks_Clear();
        Main()->Link.Transmit_Now_Code = 0;
        F()->Timer_Transmit_Now->Enabled(false);
        Main()->Link.Enable_CFG_Param_All(true);
    }
    bool Marked(uint8_t Code) const
    {
        // True when Code is among the letters the link has marked for sending. Duplicates in the
        // list do not matter to the search.
        const auto& M = W->Main->Link.CFG_Marked_Letters();
        return std::find(M.begin(), M.end(), Code) != M.end();
    }
    // Sends a real key press and release to the control's widget, so the form's own key handling
    // decides what happens.
    void Key(TControl* To, Qt::Key K) { QTest::keyClick(To->Widget(), K); }
};

// ---------------------------------------------------------------- options list

TEST_F(Configuration_Edit, TheGroupsAreWalkedByDownAndUpWithoutWrapAndByClick)
{
    // Page index 1 is the Configuration sheet. The change handler is called by hand after the
    // index is set, and the first group is current after it.
    F()->PageControl_KardunGAS->ActivePageIndex(1);
    F()->PageControl_KardunGASChange(F()->PageControl_KardunGAS);
    EXPECT_EQ(F()->Options_Current, 1);
    TControl* Sheet = F()->TabSheet_Configuration;
    // Display order differs from group numbers: group 16 sits between 8 and 9. The final 15
    // repeated shows that Down on the last row stays there rather than wrapping to the top.
    const std::vector<int> Down_Walk = {2, 3, 4, 5, 6, 7, 8, 16, 9, 10, 11, 12, 13, 14, 15, 15};
    for (int Expected : Down_Walk) {
        Key(Sheet, Qt::Key_Down);
        EXPECT_EQ(F()->Options_Current, Expected);
        // Only the selected row shows its _on image; only its box shows.
        for (int N = 1; N <= Main_Form_Configuration::Options_Count; ++N) {
            const size_t I = static_cast<size_t>(N);
            EXPECT_EQ(F()->Options_Image_On[I]->Visible(), N == Expected) << N;
            EXPECT_EQ(F()->Options_Image_Off[I]->Visible(), N != Expected) << N;
            if (F()->Options_Box[I]) {
                EXPECT_EQ(F()->Options_Box[I]->Visible(), N == Expected) << N;
            }
        }
    }
    // The reverse of the down walk, ending with 1 twice: Up on the first row stays on the first
    // row.
    for (int Expected : {14, 13, 12, 11, 10, 9, 16, 8, 7, 6, 5, 4, 3, 2, 1, 1}) {
        Key(Sheet, Qt::Key_Up);
        EXPECT_EQ(F()->Options_Current, Expected);
    }
    // By click on a row's label or either image: group 10 has no box but the influence
    // buttons; group 11 keeps the buttons and shows its box.
    Named<TImage>("Image_CFG_10_off")->Click();
    EXPECT_EQ(F()->Options_Current, 10);
    // Options_Position is the place in the display order, not the group number. Group 10 comes
    // after 1 to 8, then 16, then 9, which makes it the 11th row.
    EXPECT_EQ(F()->Options_Position, 11);
    EXPECT_TRUE(F()->Button_CFG_Infl_Clear->Visible());
    EXPECT_FALSE(F()->GroupBox_CFG_Infl_Factor->Visible());
    Named<TLabel>("Label_CFG_11")->Click();
    EXPECT_TRUE(F()->Button_CFG_Infl_Default->Visible());
    EXPECT_TRUE(F()->GroupBox_CFG_Infl_Factor->Visible());
    // Group 13 hides the influence buttons and shows the user-find button, while its edit stays
    // hidden until asked for.
    Named<TLabel>("Label_CFG_13")->Click();
    EXPECT_FALSE(F()->Button_CFG_Infl_Clear->Visible());
    EXPECT_TRUE(F()->Button_CFG_User_Find->Visible());
    EXPECT_FALSE(F()->Edit_CFG_User_Find->Visible());
    // Another page and back: the same group again.
    Key(Sheet, Qt::Key_F1);
    EXPECT_EQ(F()->PageControl_KardunGAS->ActivePageIndex(), 0);
    Key(F()->Edit_Car_Model, Qt::Key_F2);
    EXPECT_EQ(F()->PageControl_KardunGAS->ActivePageIndex(), 1);
    EXPECT_EQ(F()->Options_Current, 13);
    EXPECT_TRUE(F()->GroupBox_CFG_Car->Visible());
}

TEST_F(Configuration_Edit, ArrowsInAControlThatStepsStayThereAndFKeysChooseThePage)
{
    F()->PageControl_KardunGAS->ActivePageIndex(1);
    // Group 3 is selected so the check below can show that the arrow key did not move the options
    // list.
    F()->Options_Select(3);
    Configuration.GP_Time = 10;
    // Field and up-down are set together to 10, so the Up arrow inside the edit steps the value to
    // 11. It is shown as "1.1", one decimal for the stored tenths.
    F()->GP_Time.UpDown->Position(10);
    Key(F()->GP_Time.Edit, Qt::Key_Up);
    EXPECT_EQ(F()->Options_Current, 3);
    EXPECT_EQ(Configuration.GP_Time, 11);
    EXPECT_EQ(F()->GP_Time.Edit->Text(), "1.1");
    // Keys into a car edit stay there; from a value's edit F-keys still act.
    Key(F()->Edit_Car_Model, Qt::Key_Down);
    EXPECT_EQ(F()->Options_Current, 3);
    // F3 pressed in a car edit leaves the page at 1. Only the value edit below passes F-keys on to
    // page selection.
    Key(F()->Edit_Car_Model, Qt::Key_F3);
    EXPECT_EQ(F()->PageControl_KardunGAS->ActivePageIndex(), 1);
    struct Page_Row {
        Qt::Key Key;
        int Page;
    };
    F()->GP_Time.Edit->SetFocus();
    // F3 to F8 map to pages 2 to 6. F5 and F6 both lead to page 4, so that page is reached by two
    // keys.
    for (const Page_Row& R : {Page_Row{Qt::Key_F3, 2}, Page_Row{Qt::Key_F4, 3}, Page_Row{Qt::Key_F5, 4},
                              Page_Row{Qt::Key_F6, 4}, Page_Row{Qt::Key_F7, 5}, Page_Row{Qt::Key_F8, 6}}) {
        Key(F()->GP_Time.Edit, R.Key);
        EXPECT_EQ(F()->PageControl_KardunGAS->ActivePageIndex(), R.Page);
    }
    // A page control held disabled is not bypassed by the keys.
    F()->PageControl_KardunGAS->Enabled(false);
    Key(F()->GP_Time.Edit, Qt::Key_F1);
    // Still page 6: F1 was ignored while the control was disabled.
    EXPECT_EQ(F()->PageControl_KardunGAS->ActivePageIndex(), 6);
    F()->PageControl_KardunGAS->Enabled(true);
    // While a table edit mode is on the map does nothing.
    F()->RPM_Tab_Edit_Mode = true;
    Key(F()->GP_Time.Edit, Qt::Key_F2);
    // Still page 6 after F2 while RPM_Tab_Edit_Mode is set. The flag is left on because the test
    // ends here.
    EXPECT_EQ(F()->PageControl_KardunGAS->ActivePageIndex(), 6);
}

TEST_F(Configuration_Edit, AMaximisedWindowScalesTheRowsAndTheHelpLineFollowsTheMouse)
{
    F()->Show();
    // The window is maximised and the list panel given a fixed 350 by 675 before
    // Options_Order_Init. The expected scale factors and the label's top, left and width are the
    // values for that panel size.
    F()->WindowState(TWindow_State::Maximized);
    F()->Panel_CFG_Options_List->SetBounds(0, 0, 350, 675);
    F()->Options_Order_Init();
    EXPECT_EQ(F()->Options_Scale_Y, 1500);
    EXPECT_EQ(F()->Options_Scale_X, 1502);
    TLabel* First = Named<TLabel>("Label_CFG_1");
    EXPECT_EQ(First->Top(), 25);
    EXPECT_EQ(First->Left(), 108);
    EXPECT_EQ(First->Width(), 229);

    // The help line: a label's hint with the label highlighted, a button's own hint.
    F()->GP_PressDiff_High.Caption->Hint("high pressure");
    // A move over the value's up-down, not its caption, still puts the caption's hint in the help
    // line. It also highlights the caption in the orange RGB(255,198,0) checked next.
    F()->GP_PressDiff_High.UpDown->OnMouseMove(nullptr, TShiftState{}, 1, 1);
    EXPECT_EQ(F()->Label_CFG_Help->Caption(), "high pressure");
    EXPECT_EQ(F()->GP_PressDiff_High.Caption->Color(), RGB_Color(255, 198, 0));
    F()->Button_CFG_ST_Clr->Hint("clear the time");
    F()->Button_CFG_ST_Clr->OnMouseMove(nullptr, TShiftState{}, 1, 1);
    EXPECT_EQ(F()->Label_CFG_Help->Caption(), "clear the time");
    // Moving onto a button shows that button's own hint. It also returns the previously
    // highlighted caption to clBtnFace, so only one label is highlighted at a time.
    EXPECT_EQ(F()->GP_PressDiff_High.Caption->Color(), clBtnFace);
}

// ---------------------------------------------------------------- value controls

// One value control stepped to its top and to its bottom.
struct Value_Row {
    // Component name of the up-down. The edit's name is built from it by replacing the "UpDown_"
    // prefix with "Edit_".
    const char* UpDown;
    // Pointer to the Configuration member the control writes, read back through .* after each
    // step.
    int32_t Configuration_Class::*Field;
    const char* Top_Text;      // empty: not checked
    const char* Bottom_Text;
    // Letter expected to be marked for sending. Every row below has a non-zero code, so each must
    // mark one.
    uint8_t Code;              // 0: nothing marked for sending
    // Whether the edit should show CFG_Changed_Colour at each end. Ends on a factory default are
    // expected not to be marked.
    bool Red_At_Top, Red_At_Bottom;
    // Stored values at the ends, in the field's own units. For example, PG_Pressure's top 16 is
    // shown as "1.6" and Pressure_1_Bar's 3000 as "3".
    int32_t Top, Bottom;
};

TEST_F(Configuration_Edit, EveryValueControlAtBothEndsOfItsRange)
{
    using C = Configuration_Class;
    const Value_Row Rows[] = {
        {"UpDown_CFG_PG_Temper", &C::PG_TempVap, "110", "5", 'I', true, true, 110, 5},
        {"UpDown_CFG_PG_Pressure", &C::PG_PressDiff, "1.6", "0.2", 'J', true, true, 16, 2},
        {"UpDown_CFG_PG_RPM", &C::PG_RPM, "8000", "600", 'K', true, false, 8000, 600},
        {"UpDown_CFG_PG_Delay", &C::PG_Delay, "60", "3", 'O', true, true, 60, 3},
        {"UpDown_CFG_PG_YW_Delay", &C::PG_YW_Delay, "25.0", "0.1", 'N', false, false, 250, 1},
        {"UpDown_CFG_GP_PressDiff_Low", &C::GP_PressDiff_Low, "1.5", "0.1", 'J', true, true, 15, 1},
        {"UpDown_CFG_GP_PressDiff_High", &C::GP_PressDiff_High, "4", "1.5", 'Q', true, true, 40, 15},
        {"UpDown_CFG_GP_Time", &C::GP_Time, "5", "0.5", 'O', true, true, 50, 5},
        {"UpDown_CFG_GP_TempVap", &C::GP_TempVap, "110", "0", 'R', true, true, 110, 0},
        {"UpDown_CFG_Inject_Range", &C::GI_Range, "32", "20", 'T', false, true, 32, 20},
        {"UpDown_CFG_Inject_Start", &C::GI_Start_S, "32767", "0", 'V', false, false, 32767, 0},
        {"UpDown_CFG_Inject_Auto", &C::GI_AutoTempGas, "40", "0", 'Y', true, true, 40, 0},
        {"UpDown_CFG_Pressure_1_Bar", &C::Pressure_1_Bar, "3", "0.5", 'B', true, true, 3000, 500},
        {"UpDown_CFG_RPM_Sensitiv", &C::RPM_Sensitiv, "20", "0.05", 'E', false, false, 2000, 5},
    };
    // Send-now is switched on once for all rows. Every step below must therefore mark its letter
    // and start Timer_Transmit_Now.
    Send_Now_On();
    for (const Value_Row& R : Rows) {
        SCOPED_TRACE(R.UpDown);
        TUpDown* U = Named<TUpDown>(R.UpDown);
        // ASSERT ends the whole test, not just this row, when an up-down is missing, because the
        // loop below would otherwise dereference null.
        ASSERT_NE(U, nullptr);
        // "UpDown_" is 7 characters long, so for example "UpDown_CFG_PG_Temper" becomes
        // "Edit_CFG_PG_Temper".
        TEdit* E = Named<TEdit>(std::string("Edit_") + (R.UpDown + 7));
        EXPECT_TRUE(E->ReadOnly());
        struct End {
            bool Up;
            int32_t Value;
            const char* Text;
            bool Red;
        };
        for (const End& Side : {End{true, R.Top, R.Top_Text, R.Red_At_Top},
                                End{false, R.Bottom, R.Bottom_Text, R.Red_At_Bottom}}) {
            // Reset before each end, so the mark and the timer checked afterwards come from this
            // one step alone.
            Forget_Sends();
            // The position is put one step inside the end, and one Step then reaches Max or Min
            // through the normal change path. Step must report that it moved; ASSERT stops the
            // test if it did not.
            U->Position(Side.Up ? U->Max() - 1 : U->Min() + 1);
            ASSERT_TRUE(U->Step(Side.Up ? TUD_Button::Up : TUD_Button::Down));
            EXPECT_EQ(Configuration.*R.Field, Side.Value);
            EXPECT_EQ(E->Text(), Side.Text);
            EXPECT_EQ(Marked(R.Code), R.Code != 0);
            EXPECT_TRUE(F()->Timer_Transmit_Now->Enabled());
            // The sensitivity row ('E') has no colour check; its Red flags are not used.
            if (R.Code != 'E') {
                EXPECT_EQ(E->Color() == CFG_Changed_Colour, Side.Red) << (Side.Up ? "top" : "bottom");
            }
        }
    }
}

// Edge cases of the page: what is done, then what must hold.
struct Edge_Row {
    const char* Name;
    std::function<void(TForm_KardunGAS&)> Do;
    std::function<void(TForm_KardunGAS&)> Check;
};

TEST_F(Configuration_Edit, EdgeCasesOfThePage)
{
    // Puts the up-down at From, then performs one click-equivalent step in the given direction
    // with its current increment.
    auto Step = [](TUpDown* U, int From, bool Up) {
        U->Position(From);
        U->Step(Up ? TUD_Button::Up : TUD_Button::Down);
    };
    const Edge_Row Rows[] = {
        {"low pressure up to the switch-to-gas pressure pushes it up",
         [&](TForm_KardunGAS& F) {
             // PG_Pressure goes from 9 to 10. Low pressure then steps from 9 to 10, which equals
             // it, so PG_PressDiff is pushed to 11 and shown as "1.1".
             Step(F.PG_Pressure.UpDown, 9, true);
             Step(F.GP_PressDiff_Low.UpDown, 9, true);
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.PG_PressDiff, 11);
             EXPECT_EQ(F.PG_Pressure.Edit->Text(), "1.1");
             EXPECT_EQ(Configuration.GP_PressDiff_Low, 10);
         }},
        {"switch-to-gas pressure down to the low pressure pushes it down",
         [&](TForm_KardunGAS& F) {
             // Low pressure goes to 9. The switch-to-gas pressure then steps from 10 down to 9,
             // meeting it, so GP_PressDiff_Low is pushed down to 8 and shown as "0.8".
             Step(F.GP_PressDiff_Low.UpDown, 8, true);
             Step(F.PG_Pressure.UpDown, 10, false);
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.PG_PressDiff, 9);
             EXPECT_EQ(Configuration.GP_PressDiff_Low, 8);
             EXPECT_EQ(F.GP_PressDiff_Low.Edit->Text(), "0.8");
         }},
        {"vaporizer: gas-to-petrol up to the other pushes it up by its step",
         [&](TForm_KardunGAS& F) {
             // With PG_Temper at 30, GP_TempVap stepping from 25 lands on 30. That pushes
             // PG_TempVap one step of 5 further, to 35.
             F.PG_Temper.UpDown->Position(30);
             Step(F.GP_TempVap.UpDown, 25, true);
         },
         [](TForm_KardunGAS&) {
             EXPECT_EQ(Configuration.GP_TempVap, 30);
             EXPECT_EQ(Configuration.PG_TempVap, 35);
         }},
        {"vaporizer: the push is clamped at the range end",
         [&](TForm_KardunGAS& F) {
             // GP_TempVap is at 5 and PG_Temper steps down from 10 to 5. The push would take GP
             // below its range bottom of 0, so it stops at 0.
             F.GP_TempVap.UpDown->Position(5);
             Step(F.PG_Temper.UpDown, 10, false);
         },
         [](TForm_KardunGAS&) {
             EXPECT_EQ(Configuration.PG_TempVap, 5);
             EXPECT_EQ(Configuration.GP_TempVap, 0);
         }},
        {"sensitivity: up from 9 reaches 10, then steps of 10",
         [&](TForm_KardunGAS& F) {
             // With increment 1, 9 becomes 10. The next Up is then taken with a step of 10, giving
             // 20, shown as "0.2".
             F.RPM_Sensitiv.UpDown->Increment(1);
             Step(F.RPM_Sensitiv.UpDown, 9, true);
             F.RPM_Sensitiv.UpDown->Step(TUD_Button::Up);
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.RPM_Sensitiv, 20);
             EXPECT_EQ(F.RPM_Sensitiv.Edit->Text(), "0.2");
         }},
        {"sensitivity: down from 20 to 10 falls back to steps of 1",
         [&](TForm_KardunGAS& F) {
             // With increment 10, 20 becomes 10. The next Down is then taken with a step of 1,
             // giving 9 rather than 0.
             F.RPM_Sensitiv.UpDown->Increment(10);
             Step(F.RPM_Sensitiv.UpDown, 20, false);
             F.RPM_Sensitiv.UpDown->Step(TUD_Button::Down);
         },
         [](TForm_KardunGAS&) { EXPECT_EQ(Configuration.RPM_Sensitiv, 9); }},
        {"sensitivity: above 300 the steps are 50, the arrow key only re-applies",
         [&](TForm_KardunGAS& F) {
             // With increment 10, 290 becomes 300. The Up key in the edit only sets the increment
             // to 50 without moving the value, so the following step gives 350.
             F.RPM_Sensitiv.UpDown->Increment(10);
             Step(F.RPM_Sensitiv.UpDown, 290, true);
             std::uint16_t K = VK_UP;
             F.RPM_Sensitiv.Edit->OnKeyDown(nullptr, K, TShiftState{});
             F.RPM_Sensitiv.UpDown->Step(TUD_Button::Up);
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(F.RPM_Sensitiv.UpDown->Increment(), 50);
             EXPECT_EQ(Configuration.RPM_Sensitiv, 350);
         }},
        {"idle run 600 with a period word of 2500",
         [](TForm_KardunGAS& F) {
             // Expected results: RPM_Source is 2500 × 600 = 1500000, and the write is started as
             // request 2.
             F.Link.Live_Values.Live_Word_24 = 2500;
             // The controller holds the file's car number: the write needs no car number.
             Configuration.Car_Number = Strip_Extension(Settings.CFG_File_Name);
             F.RPM_IdleRun.UpDown->Position(600);
             F.Button_CFG_RPM_IdleRun->Click();
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.RPM_Source, 1500000u);
             EXPECT_EQ(Configuration.RPM_Div, Float_To_Int(10.5));
             EXPECT_EQ(Configuration.RPM_Idle_Run, 600);
             EXPECT_EQ(F.RPM_Source.Edit->Text(), "1500000");
             EXPECT_EQ(F.Link.Request_State.Request_Code(), 2);
         }},
        {"idle run refused while the engine stands (period 0xFFFF)",
         [](TForm_KardunGAS& F) {
             // 0xFFFF as the period word means no engine running. The sentinel 123 in RPM_Source
             // must survive, no request may start, and the error message is stored.
             F.Link.Live_Values.Live_Word_24 = 0xFFFF;
             F.Button_CFG_RPM_IdleRun->Click();
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.RPM_Source, 123u);
             EXPECT_EQ(F.Link.Request_State.Request_Code(), 0);
             EXPECT_EQ(Form_MSG->Stored.Text, "Error_Engine_off");
         }},
        {"idle run refused without a controller",
         [](TForm_KardunGAS& F) {
             // The period is valid here, but the link is down, so the sentinel and the empty
             // request state must both remain.
             Connected = false;
             F.Link.Live_Values.Live_Word_24 = 2500;
             F.Button_CFG_RPM_IdleRun->Click();
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.RPM_Source, 123u);
             EXPECT_EQ(F.Link.Request_State.Request_Code(), 0);
         }},
        {"service time set with 200 hours",
         [](TForm_KardunGAS& F) {
             // Expected count: 200 hours become 12000, 60 per hour, sent as request 29.
             Configuration.Service_Time = 200;
             F.Button_CFG_ST_Set->Click();
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.Service_Time_Cnt, 12000);
             EXPECT_EQ(F.Link.Request_State.Request_Code(), 29);
         }},
        {"a letter in a read-only value edit changes nothing",
         [](TForm_KardunGAS& F) { QTest::keyClick(F.PG_RPM.Edit->Widget(), Qt::Key_X); },
         [](TForm_KardunGAS& F) {
             // "600" is the default PG_RPM shown by Show_Configuration in the loop setup, and the
             // X key must not alter it.
             EXPECT_EQ(F.PG_RPM.Edit->Text(), "600");
             EXPECT_EQ(Configuration.PG_RPM, 600);
         }},
        {"a delay text that is no integer in range takes the up-down's position",
         [](TForm_KardunGAS& F) {
             // "x1" is not a number and "0" is below the delay's bottom of 3. Each text is
             // replaced by the up-down's position 7, which also becomes the stored value.
             F.PG_Delay.UpDown->Position(7);
             F.PG_Delay.Edit->Text("x1");
             F.PG_Delay.Edit->Text("0");
         },
         [](TForm_KardunGAS& F) {
             EXPECT_EQ(Configuration.PG_Delay, 7);
             EXPECT_EQ(F.PG_Delay.Edit->Text(), "7");
         }},
    };
    for (const Edge_Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        // Each row starts from defaults, with RPM_Source set to 123 as a sentinel. The page is
        // redrawn, send-now is on, and no request or stored message is left over, so a row sees
        // only its own effects.
        Set_Default_Configuration();
        Configuration.RPM_Source = 123;
        F()->Show_Configuration(*F());
        Send_Now_On();
        Main()->Link.Drop_Requests();
        Form_MSG->Stored = {};
        R.Do(*F());
        R.Check(*F());
    }
}

// ---------------------------------------------------------------- send-now entry

TEST_F(Configuration_Edit, ASaveWhileConnectedWaitsOnlyBehindWhatFillsThePage)
{
    // The save is made while connected, but with nothing queued on the link.
    Connected = true;
    std::filesystem::create_directories(Folder->File("cfg"));
    Settings.CFG_File_Path = Folder->File("cfg");
    Settings.CFG_File_Name = "Old.cfg";
    // Nothing ahead: the file takes the page as it is shown, at once.
    ui::Answer_Next_File_Dialog(Folder->File("cfg/New.cfg"));
    // Nothing is queued, so the file is written at once, no request is made, and New.cfg becomes
    // the current file name.
    F()->Button_CFG_SaveClick(nullptr);
    EXPECT_EQ(Main()->Link.Request_State.Request_Code(), 0);
    EXPECT_EQ(Settings.CFG_File_Name, "New.cfg");
    EXPECT_TRUE(std::filesystem::exists(Folder->File("cfg/New.cfg")));
    // Behind a read it takes what the read brings: its file goes with the request.
    Main()->Link.Ask_Request(Request_Read_All);
    ui::Answer_Next_File_Dialog(Folder->File("cfg/Behind.cfg"));
    F()->Button_CFG_SaveClick(nullptr);
    EXPECT_TRUE(Main()->Link.Request_Waiting(Request_Save));
    EXPECT_FALSE(F()->Button_CFG_Transmitt->Enabled());
    // The name stays New.cfg and Behind.cfg is not created until the queued save is served.
    EXPECT_EQ(Settings.CFG_File_Name, "New.cfg");
    EXPECT_FALSE(std::filesystem::exists(Folder->File("cfg/Behind.cfg")));
    // The request dropped on the way, then a load chosen and served: only the load's file
    // becomes the current one.
    Main()->Link.Drop_Requests();
    ui::Answer_Next_File_Dialog(Folder->File("cfg/Other.cfg"));
    F()->Button_CFG_LoadClick(nullptr);
    // The load is queued as request 9, carrying its chosen file. The current name changes only in
    // CFG_File_Commit, which receives that code and the request's file.
    EXPECT_EQ(Main()->Link.Request_State.Request_Code(), 9);
    EXPECT_EQ(Settings.CFG_File_Name, "New.cfg");
    Main()->Link.CFG_File_Commit(9, Main()->Link.Request_State.Request_File());
    EXPECT_EQ(Settings.CFG_File_Name, "Other.cfg");
    EXPECT_EQ(Main()->Link.Load_Path, Folder->File("cfg/Other.cfg"));
    // The car number edit takes the committed file name without its extension.
    EXPECT_EQ(F()->Edit_Car_Num->Text(), "Other");
}


TEST_F(Configuration_Edit, ABurstSendsEveryCodeItMarkedOnceAndOnlyWhenConnected)
{
    struct Row {
        const char* Name;
        // Whether the link is connected while the codes are marked.
        bool Link;
        // Codes marked in order. Letters are single parameters and 25 stands for the table;
        // repeats test that a code is sent once.
        std::vector<uint8_t> Codes;
        uint8_t First;   // the request when the count runs out (0: nothing remembered)
        // The send that Timer_Transmit_Save starts after the first request has been taken up. A
        // letter goes first and the table 25 follows it whichever was marked first.
        uint8_t Then;    // the request once the first was taken up (0: none)
    };
    const Row Rows[] = {
        {"one value stepped three times", true, {'K', 'K', 'K'}, 'K', 0},
        {"letters, then the table", true, {'K', 'J', 25}, 'J', 25},
        {"the table, then a letter", true, {25, 'K'}, 'K', 25},
        {"the table alone", true, {25, 25}, 25, 0},
        {"not connected", false, {'K', 25}, 0, 0},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        // Marks, the remembered code and both timers are cleared, and send-now is switched on
        // again, before the row chooses its own connection state.
        Forget_Sends();
        Send_Now_On();
        Connected = R.Link;
        Main()->Link.Drop_Requests();
        // The same handler is called that a value change would call, once per listed code.
        for (uint8_t Code : R.Codes)
            F()->CFG_Parameter_Changed(Code);
        // Until the send is done only the changed parameter's controls can be used.
        EXPECT_EQ(F()->PG_Temper.UpDown->Enabled(), !R.Link);
        EXPECT_EQ(F()->Timer_Transmit_Now->Enabled(), R.Link);
        // The send-now tick either issues the remembered request or, when offline, nothing (First
        // is 0).
        F()->Timer_Transmit_Now->Fire_Tick();
        EXPECT_EQ(Main()->Link.Request_State.Request_Code(), R.First);
        if (R.Then != 0) {
            // Not taken up yet: the table waits for the letters' write.
            F()->Timer_Transmit_Save->Fire_Tick();
            EXPECT_EQ(Main()->Link.Request_State.Request_Code(), R.First);
            EXPECT_TRUE(F()->Timer_Transmit_Save->Enabled());
        }
        // The poll took the request up.
        EXPECT_EQ(Main()->Link.Request_State.Take(R.First, Request_Target::Sequencer), R.First != 0);
        F()->Timer_Transmit_Save->Fire_Tick();
        // After the first request is taken, the save tick issues the following one, or none. It
        // then stops itself and unlocks the controls.
        EXPECT_EQ(Main()->Link.Request_State.Request_Code(), R.Then);
        EXPECT_FALSE(F()->Timer_Transmit_Save->Enabled());
        EXPECT_TRUE(F()->PG_Temper.UpDown->Enabled());
    }
}

TEST_F(Configuration_Edit, NotConnectedSaveAndLoadActAtOnce)
{
    std::filesystem::create_directories(Folder->File("cfg"));
    Settings.CFG_File_Path = Folder->File("cfg");
    Settings.CFG_File_Name = "Old.cfg";
    // 1800 is written into XY9.cfg, then 900 is put in memory, so the load must bring 1800 back.
    Configuration.PG_RPM = 1800;
    ui::Answer_Next_File_Dialog(Folder->File("cfg/XY9.cfg"));
    // While offline, both buttons act on the file directly: no request code is ever set, and the
    // car number follows the file name at once.
    F()->Button_CFG_Save->Click();
    EXPECT_EQ(Settings.CFG_File_Name, "XY9.cfg");
    EXPECT_EQ(Main()->Link.Request_State.Request_Code(), 0);
    EXPECT_EQ(F()->Edit_Car_Num->Text(), "XY9");
    Configuration.PG_RPM = 900;
    ui::Answer_Next_File_Dialog(Folder->File("cfg/XY9.cfg"));
    F()->Button_CFG_Load->Click();
    EXPECT_EQ(Configuration.PG_RPM, 1800);
    EXPECT_EQ(Main()->Link.Request_State.Request_Code(), 0);
}

// Without Save_Load_Data a Load takes the groups of the page shown; curves loaded on the
// Calibration page are drawn on its chart at once (no reply redraws it while offline).
TEST_F(Configuration_Edit, WithoutSaveLoadDataALoadTakesTheGroupsOfThePageShownAndDrawsItsCurves)
{
    std::filesystem::create_directories(Folder->File("cfg"));
    Settings.CFG_File_Path = Folder->File("cfg");
    // Calibration curves are drawn as gas curves, and point 4 is set to 3000 before the save so
    // the file holds both 1800 and 3000.
    Settings.CLB_Diagram_GAS = true;
    Configuration.PG_RPM = 1800;
    CLB_Gas.Out[4] = 3000;
    ui::Answer_Next_File_Dialog(Folder->File("cfg/XY9.cfg"));
    F()->Button_CFG_Save->Click();
    // Save_Load_Data is switched off only after the save, so the saved file is complete while a
    // load takes only the groups of the page shown.
    Settings.Save_Load_Data = false;
    struct Row {
        TTabSheet* Page;
        TButton* Load;
        bool Configuration, Curves;   // the groups loaded
    };
    const Row Rows[] = {
        {F()->TabSheet_Configuration, F()->Button_CFG_Load, true, false},
        {F()->TabSheet_Calibration, F()->Button_CLB_Load, false, true},
        {F()->TabSheet_General, F()->Button_CFG_Load, false, false},
    };
    // The calibration chart as an image, compared before and after a load to tell whether it was
    // redrawn.
    const auto Chart = [this] { return F()->Image_CLB->Picture().Bitmap().Image(); };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Page->Name());
        F()->PageControl_KardunGAS->ActivePage(R.Page);
        // Each row puts both groups off their saved values first. A load that takes a group then
        // visibly restores it.
        Configuration.PG_RPM = 900;
        CLB_Gas.Out[4] = 2000;
        F()->Draw_Calibration_Chart();   // as an edit of the point draws it
        const QImage Edited = Chart();
        ui::Answer_Next_File_Dialog(Folder->File("cfg/XY9.cfg"));
        R.Load->Click();
        EXPECT_EQ(Configuration.PG_RPM, R.Configuration ? 1800 : 900);
        EXPECT_EQ(CLB_Gas.Out[4], R.Curves ? 3000 : 2000);
        // The chart changes only on the Calibration page, where the curves are loaded; elsewhere
        // the drawn 2000 remains.
        EXPECT_EQ(Chart() != Edited, R.Curves);
    }
}

TEST_F(Configuration_Edit, TheSensitivityFollowsIntoTheOpenSweepWindow)
{
    // The sweep window is created on the same link and freed at the end. Form_RPM is left pointing
    // at the freed form.
    Form_RPM = Create_Form<TForm_RPM>(nullptr, F()->Link);
    // With the set button down, a step of 290 to 300 on the page is copied into the window: its
    // increment 50, position 300 and text "3".
    F()->Button_CFG_RPM_set->Down(true);
    F()->RPM_Sensitiv.UpDown->Increment(10);
    F()->RPM_Sensitiv.UpDown->Position(290);
    F()->RPM_Sensitiv.UpDown->Step(TUD_Button::Up);
    EXPECT_EQ(Form_RPM->UpDown_RPM_Sensitiv->Increment(), 50);
    EXPECT_EQ(Form_RPM->UpDown_RPM_Sensitiv->Position(), 300);
    EXPECT_EQ(Form_RPM->Edit_RPM_Sensitiv->Text(), "3");
    // Closed, the window keeps what it had.
    F()->Button_CFG_RPM_set->Down(false);
    // With the button up, the page steps 300 to 350 with the increment 50, while the window's
    // up-down stays at 300.
    F()->RPM_Sensitiv.UpDown->Step(TUD_Button::Up);
    EXPECT_EQ(Configuration.RPM_Sensitiv, 350);
    EXPECT_EQ(Form_RPM->UpDown_RPM_Sensitiv->Position(), 300);
    Form_RPM->Free();
}

}  // namespace
