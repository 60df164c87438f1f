// Data on their way between the page and the controller, end to end: while a read waits or
// runs the page's values and Transmit are not usable (mouse and keys alike) and become so
// again however the read ends; a close waits until what is being sent has arrived, or stays
// open naming what the lost link kept back. Nothing the technician did is lost in silence.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/Calibration.h"
#include "data/Conversions.h"
#include "data/Key_File.h"
#include "data/Settings.h"
#include "e2e/Emulator_Window_Fixture.h"
#include "language/Language.h"
#include "platform/ui/Runtime.h"
#include "protocol/Controller_Link.h"
#include "protocol/Status_Queue.h"
#include "protocol/Controller_Link.h"
#include "windows/MSG.h"

namespace {

using namespace main_test;

constexpr uint8_t Announce = 0x25, Live = 0x26, Car_Number_Read = 0x2D, Table_Chunk = 0x2B;
constexpr int32_t Start_RPM = 900;   // the controller's speed of switching to gas
constexpr int Late_Reply_Ms = 200;   // a read lasts long enough for an action inside it
constexpr int Slow_Reply_Ms = 900;   // a controller on a slow line
constexpr int First_Frame = -1;

bool Usable(const TControl* C) { return C->Showing(); }
void Click(TControl* C) { QTest::mouseClick(C->Widget(), Qt::LeftButton); }
void Click_Up(TUpDown* U) { QTest::mouseClick(U->Widget()->findChildren<QToolButton*>().front(), Qt::LeftButton); }

// The number a key file holds for a key; 0 when it holds none.
int32_t File_Number(const std::string& Path, const std::string& Name)
{
    std::string Text;
    const std::string Key = Key_File_Pad_Key(Name);
    const size_t At = Read_Text_File(Path, Text) ? Text.find(Key) : std::string::npos;
    return At == std::string::npos ? 0 : std::atoi(Text.c_str() + At + Key.size());
}
int32_t File_RPM(const std::string& Path) { return File_Number(Path, "PG_RPM"); }

class Pending_Data : public Emulator_Window_Fixture {
protected:
    // Connected with the controller at Start_RPM, the page showing it (group 2).
    void Connect(bool Send_Now)
    {
        ASSERT_NO_FATAL_FAILURE(Start_Emulator(Key_File_Pad_Key("Transmit_Now") + (Send_Now ? "True" : "False") + " {}\r\n"));
        With_Table();
        Start_Program();
        ASSERT_TRUE(Pump_Until([] { return Connected; }, 15000));
        ASSERT_TRUE(Read_Ended());
        F = Main();
        F->Show();
        F->PageControl_KardunGAS->ActivePageIndex(1);
        F->Options_Select(2);
        // The scale of the value is the R.P.M. source the connection read.
        const Byte_Pair P = RPM_To_Period_Bytes(Start_RPM);
        Emu.Set_Config_Pair('K', P.Low, P.High);
        Start_Read(0);
        ASSERT_TRUE(Read_Ended());
        ASSERT_EQ(F->PG_RPM.UpDown->Position(), Start_RPM);
    }
    // Connected as by Connect, the controller holding car number CAR1, whose car file
    // (Car_File) the read has saved.
    void Connect_With_Car_File(bool Send_Now)
    {
        ASSERT_NO_FATAL_FAILURE(Connect(Send_Now));
        Emu.Set_Car_Number({'C', 'A', 'R', '1', 0, 0, 0, 0});
        Start_Read(0);
        ASSERT_TRUE(Read_Ended());
        Car_File = Settings.CFG_File_Path + "/CAR1.cfg";
        ASSERT_TRUE(Pump_Until([&] { return File_RPM(Car_File) == Start_RPM; }, 5000)) << "the read is not in the car file";
    }
    int32_t Controller_RPM() const
    {
        const auto Pair = Emu.Config_Pair('K');
        return Period_Bytes_To_RPM(Pair[1], Pair[0]);
    }
    void Start_Read(int Reply_Delay_Ms)
    {
        Emu.Set_Reply_Delay(Reply_Delay_Ms);
        Emu.Clear_Log();
        Click(F->Button_CFG_Receiv);
    }
    // The read's last table chunk, followed by the main poll.
    bool Read_Ended()
    {
        return Pump_Until([&] {
            const emu::Bytes C = Emu.Commands();
            const auto Last = std::find(C.rbegin(), C.rend(), Table_Chunk);
            return Last != C.rend() && std::count(C.rbegin(), Last, Live) >= 2;
        }, 30000);
    }
    // What an action set going has gone: the send-now count and the save after it are over
    // and no request runs or waits behind a write.
    bool Sent() const
    {
        return !F->Timer_Transmit_Now->Enabled() && !F->Timer_Transmit_Save->Enabled() && F->Link.Request_State.Request_Code() == 0 &&
               !F->Link.Script_Write_In_Progress();
    }
    // ... and the page's value and Transmit are usable again.
    bool Settled() const { return Sent() && Usable(F->PG_RPM.UpDown) && Usable(F->Button_CFG_Transmitt); }
    TForm_KardunGAS* F = nullptr;
    std::string Car_File;
};

// ---------------------------------------------------------------- an action inside a read

enum class Act { PG_RPM_Up, Transmit_Click, Transmit_Key, Calibration_Transmit_Click, Default_Key };
struct Read_Row {
    const char* Name;
    bool Send_Now;
    Act What;
    int After_Ms;   // after Receive; First_Frame: once the read's first frame went
};
const Read_Row Read_Rows[] = {
    {"PgRpmUpAfterTheFirstFrameSentAtOnce", true, Act::PG_RPM_Up, First_Frame},
    {"PgRpmUpAfterTheFirstFrameKeptOnThePage", false, Act::PG_RPM_Up, First_Frame},
    {"Transmit50MsAfterRead", false, Act::Transmit_Click, 50},
    {"Transmit300MsAfterRead", false, Act::Transmit_Click, 300},
    {"TKey50MsAfterRead", false, Act::Transmit_Key, 50},
    {"CalibrationTransmit50MsAfterRead", false, Act::Calibration_Transmit_Click, 50},
    {"DKey50MsAfterRead", false, Act::Default_Key, 50},
};
class Edit_During_Read : public Pending_Data, public ::testing::WithParamInterface<Read_Row> {};

TEST_P(Edit_During_Read, NothingTheTechnicianDidIsReplacedInSilence)
{
    const Read_Row& R = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect(R.Send_Now));
    TUpDown* RPM = F->PG_RPM.UpDown;
    if (R.What != Act::PG_RPM_Up)
        Click_Up(RPM);   // Transmit is asked for a value only the page holds
    Start_Read(Late_Reply_Ms);
    if (R.After_Ms == First_Frame)
        ASSERT_TRUE(Wait_Command(Car_Number_Read, 1, 10000));
    else
        Pump_For(R.After_Ms);
    ASSERT_EQ(Count_Of(Table_Chunk), 0u) << "the read ended before the action";
    const int32_t Shown = RPM->Position();
    const bool On_Calibration = R.What == Act::Calibration_Transmit_Click;
    F->PageControl_KardunGAS->ActivePageIndex(On_Calibration ? 2 : 1);
    TControl* Target = R.What == Act::PG_RPM_Up    ? static_cast<TControl*>(RPM)
                       : R.What == Act::Default_Key ? F->Button_CFG_Default
                       : On_Calibration            ? F->Button_CLB_Transmitt
                                                   : F->Button_CFG_Transmitt;
    EXPECT_FALSE(Usable(Target));
    switch (R.What) {
    case Act::PG_RPM_Up: Click_Up(RPM); break;
    case Act::Transmit_Key: QTest::keyClick(F->Widget(), Qt::Key_T); break;
    case Act::Default_Key: QTest::keyClick(F->Widget(), Qt::Key_D); break;
    default: Click(Target); break;
    }
    F->PageControl_KardunGAS->ActivePageIndex(1);
    const int32_t Edited = RPM->Position();
    ASSERT_TRUE(Read_Ended());
    ASSERT_TRUE(Pump_Until([&] { return Settled(); }, 10000));
    const bool Written = Count_Of(Announce) > 0;
    if (Edited != Shown) {
        // An edit the page took stays on it, and goes out where the setting sends it.
        EXPECT_EQ(RPM->Position(), Edited);
        EXPECT_EQ(Controller_RPM(), R.Send_Now ? Edited : Start_RPM);
    } else {
        // A write that went carries what the page showed when Transmit was asked.
        EXPECT_EQ(Controller_RPM(), Written ? Shown : Start_RPM);
    }
    EXPECT_TRUE(Usable(RPM));
    EXPECT_TRUE(Usable(F->Button_CFG_Transmitt));
}
INSTANTIATE_TEST_SUITE_P(Rows, Edit_During_Read, ::testing::ValuesIn(Read_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// A Load asked behind a write fills the page from its file once the write is through: until
// then the page's values are not usable, as during a read, so that no step made meanwhile
// is replaced by the file's value without a word.
TEST_F(Pending_Data, AnEditWhileALoadWaitsIsNotReplacedInSilence)
{
    ASSERT_NO_FATAL_FAILURE(Connect(false));
    TUpDown* RPM = F->PG_RPM.UpDown;
    Folder->Write("L.cfg", Key_File_Pad_Key("PG_RPM") + "1300 {}\r\n");
    Emu.Set_Reply_Delay(Late_Reply_Ms);
    Click(F->Button_CFG_Transmitt);
    ASSERT_TRUE(Wait_Command(Announce, 1, 10000));
    ui::Answer_Next_File_Dialog(Folder->File("L.cfg"));
    F->Button_CFG_Load->Click();
    ASSERT_EQ(RPM->Position(), Start_RPM) << "the Load did not wait for the write";
    EXPECT_FALSE(Usable(RPM));
    Click_Up(RPM);
    ASSERT_TRUE(Pump_Until([&] { return RPM->Position() == 1300; }, 15000));
    // The file's values are shown from the first setting group: the technician picks the
    // engine speed's group again.
    F->Options_Select(2);
    EXPECT_TRUE(Pump_Until([&] { return Usable(RPM); }, 5000));
    ASSERT_TRUE(Wait_Answered(Live, 3));   // nothing replaces the file's value meanwhile
    EXPECT_EQ(RPM->Position(), 1300);
}

// A step sent at once that is still inside its count when Load is clicked goes to the
// controller first, with the value the technician set; the file then fills the page. Sent
// after the Load, it would carry the file's value, which nobody asked to be written.
TEST_F(Pending_Data, AStepInsideTheSendNowCountGoesBeforeALoadFillsThePage)
{
    ASSERT_NO_FATAL_FAILURE(Connect(true));
    TUpDown* RPM = F->PG_RPM.UpDown;
    Folder->Write("L.cfg", Key_File_Pad_Key("PG_RPM") + "1300 {}\r\n");
    Click_Up(RPM);
    const int32_t Edited = RPM->Position();
    ASSERT_NE(Edited, Start_RPM);
    ui::Answer_Next_File_Dialog(Folder->File("L.cfg"));
    F->Button_CFG_Load->Click();
    ASSERT_TRUE(Pump_Until([&] { return RPM->Position() == 1300; }, 15000));
    ASSERT_TRUE(Pump_Until([&] { return Sent(); }, 10000));
    EXPECT_EQ(Controller_RPM(), Edited);
    EXPECT_EQ(RPM->Position(), 1300);
}

// ---------------------------------------------------------------- however a read ends

enum class Loss { None, Controller_Silent, Port_Vanishes };
void Lose_Link(emu::Controller_Emulator& Emu, Loss How)
{
    if (How == Loss::Controller_Silent)
        Emu.Set_Silent(true);
    else if (How == Loss::Port_Vanishes)
        Emu.Vanish();
}
struct End_Row {
    const char* Name;
    Loss How;
};
const End_Row End_Rows[] = {
    {"TheLastReplyCame", Loss::None},
    {"TheWatchdogDroppedIt", Loss::Controller_Silent},
    {"ThePortVanished", Loss::Port_Vanishes},
};
class Read_End : public Pending_Data, public ::testing::WithParamInterface<End_Row> {};

TEST_P(Read_End, ThePageIsUsableAgainAndTransmitFollowsTheLink)
{
    ASSERT_NO_FATAL_FAILURE(Connect(false));
    Start_Read(Late_Reply_Ms);
    ASSERT_TRUE(Wait_Command(Car_Number_Read, 1, 10000));
    EXPECT_FALSE(Usable(F->PG_RPM.UpDown));
    EXPECT_FALSE(Usable(F->Button_CFG_Transmitt));
    Lose_Link(Emu, GetParam().How);
    ASSERT_TRUE(Pump_Until([&] { return Usable(F->PG_RPM.UpDown); }, 15000));
    EXPECT_EQ(Connected, GetParam().How == Loss::None);
    EXPECT_EQ(Usable(F->Button_CFG_Transmitt), Connected);
}
INSTANTIATE_TEST_SUITE_P(Rows, Read_End, ::testing::ValuesIn(End_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- the car file

constexpr uint8_t Control = 0x23, Letter_List = 0x2F, Table_Chunk_Write = 0x33, Service_Time_Write = 0x36;
constexpr size_t Table_Group_Index = 10;   // the setting group of the RPM-dependence table
struct Car_File_Row {
    const char* Name;
    TButton* (*Button)(TForm_KardunGAS*);   // sends a frame that carries none of the page's values
    uint8_t Command;
    bool Send_Now;   // the edit counts its delay, and the port goes before it is sent
};
const Car_File_Row Car_File_Rows[] = {
    {"WorkModeAfterAnEditKeptForTransmit", [](TForm_KardunGAS* M) { return M->Button_WorkMode; }, Control, false},
    {"ServiceTimeAfterAnEditKeptForTransmit", [](TForm_KardunGAS* M) { return M->Button_CFG_ST_Set; },
     Service_Time_Write, false},
    {"WorkModeInsideTheSendNowCountThenThePortLost", [](TForm_KardunGAS* M) { return M->Button_WorkMode; }, Control,
     true},
};
class Car_File_Kept : public Pending_Data, public ::testing::WithParamInterface<Car_File_Row> {};

TEST_P(Car_File_Kept, TheCarFileSavedAfterAFrameHoldsWhatTheControllerHolds)
{
    const Car_File_Row& R = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect_With_Car_File(R.Send_Now));
    Click_Up(F->PG_RPM.UpDown);
    const int32_t Kept = F->PG_RPM.UpDown->Position();
    ASSERT_NE(Kept, Start_RPM);
    R.Button(F)->Click();
    ASSERT_TRUE(Wait_Command(R.Command, 1, 10000));
    ASSERT_TRUE(Wait_Command(Live, Count_Of(Live) + 2, 10000));
    if (R.Send_Now) {
        // Sent at once, the change is the controller's only once it went: a port lost
        // before leaves the car file with what the controller holds.
        ASSERT_TRUE(F->Timer_Transmit_Now->Enabled()) << "the change went before the port was pulled";
        Emu.Vanish();
        ASSERT_TRUE(Pump_Until([this] { return !Main()->Link.Port_Open; }, 15000));
        // The send-now count and its save ran out with the port gone.
        ASSERT_TRUE(Pump_Until(
            [&] { return !F->Timer_Transmit_Now->Enabled() && !F->Timer_Transmit_Save->Enabled(); }, 10000));
    }
    EXPECT_EQ(Controller_RPM(), Start_RPM);
    EXPECT_EQ(File_RPM(Car_File), Start_RPM) << "the car file took the page's change the controller never got";
    if (R.Send_Now)
        return;
    EXPECT_EQ(F->PG_RPM.UpDown->Position(), Kept);
    // Transmit sends the page whole: the car file then takes it with the controller.
    Click(F->Button_CFG_Transmitt);
    EXPECT_TRUE(Pump_Until([&] { return Controller_RPM() == Kept && File_RPM(Car_File) == Kept; }, 10000));
}
INSTANTIATE_TEST_SUITE_P(Rows, Car_File_Kept, ::testing::ValuesIn(Car_File_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// A step made while Transmit writes the page whole would be on the page but not in the
// controller, and the car file saved after the write would take it: the page's values are
// not usable from the write's first frame (the table's, when a cell was edited) to its end,
// and the car file then holds what the controller took.
struct Write_Row {
    const char* Name;
    bool Cell_Edited;   // the table goes first
    uint8_t Seen;       // the frame of the write after which the step is tried
};
const Write_Row Write_Rows[] = {
    {"AfterItsLetters", false, Letter_List},
    {"WhileItsTableGoes", true, Table_Chunk_Write},
};
class Edit_During_Write : public Pending_Data, public ::testing::WithParamInterface<Write_Row> {};

TEST_P(Edit_During_Write, ThePageIsNotUsableWhileTransmitWritesItWhole)
{
    const Write_Row& R = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect_With_Car_File(false));
    if (R.Cell_Edited) {
        TLabel* Table_Group = F->Options_Label[Table_Group_Index];
        Table_Group->OnClick(Table_Group);
        F->Grid_RPM->Selection(TRect{1, 1, 1, 1});
        QTest::keyClick(F->Grid_RPM->Widget(), Qt::Key_Return);
        ASSERT_TRUE(Usable(F->Edit_CFG_Depend));
        F->Edit_CFG_Depend->SelectAll();
        QTest::keyClicks(F->Edit_CFG_Depend->Widget(), "1.37");
        QTest::keyClick(F->Edit_CFG_Depend->Widget(), Qt::Key_Return);
        F->Options_Select(2);
    }
    TUpDown* RPM = F->PG_RPM.UpDown;
    Click_Up(RPM);
    const int32_t Sent = RPM->Position();
    // The write waits for the controller's answer to that frame while the step is tried.
    Emu.Hold_Next_Reply(R.Seen);
    Click(F->Button_CFG_Transmitt);
    ASSERT_TRUE(Pump_Until([&] { return Emu.Reply_Held(); }, 10000));
    EXPECT_FALSE(Usable(RPM));
    EXPECT_FALSE(Usable(F->Button_CFG_Transmitt));
    Click_Up(RPM);
    Emu.Release_Reply();
    ASSERT_TRUE(Pump_Until([&] { return Usable(RPM); }, 15000));
    ASSERT_TRUE(Wait_Command(Live, Count_Of(Live) + 2, 10000));
    EXPECT_EQ(RPM->Position(), Sent);
    EXPECT_EQ(Controller_RPM(), Sent);
    EXPECT_EQ(File_RPM(Car_File), Sent);
}
INSTANTIATE_TEST_SUITE_P(Rows, Edit_During_Write, ::testing::ValuesIn(Write_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// Curves changed on the page and not written are not the controller's: the car file saved
// after a frame keeps the controller's curves until the calibration's Transmit writes them.
enum class Curve_Edit { Dragged, Defaults };
struct Curve_Row {
    const char* Name;
    Curve_Edit How;
};
const Curve_Row Curve_Rows[] = {
    {"APointDragged", Curve_Edit::Dragged},
    {"TheDefaults", Curve_Edit::Defaults},
};
class Curves_Kept : public Pending_Data, public ::testing::WithParamInterface<Curve_Row> {};

TEST_P(Curves_Kept, TheCarFileTakesCurvesOnlyOnceTheControllerHasThem)
{
    ASSERT_NO_FATAL_FAILURE(Connect_With_Car_File(false));
    const int32_t Held = CLB_Gas.Out[4];
    ASSERT_EQ(File_Number(Car_File, "Gas_Point_4"), Held);
    F->PageControl_KardunGAS->ActivePageIndex(2);
    if (GetParam().How == Curve_Edit::Defaults) {
        Click(F->Button_CLB_Default);
    } else {
        F->CheckBox_CLB_Diagram_RPM->Checked(true);
        F->CheckBox_CLB_Diagram_Gas->Checked(true);
        using Axis = Main_Form_Calibration;
        const int X = 30 + F->CLB_Px(Axis::X_Axis::Input, CLB_Gas.In[4]);
        const int Y = 20 + F->CLB_Py(Axis::Y_Axis::Gas, CLB_Gas.Out[4]);
        F->Image_CLB->OnMouseDown(F->Image_CLB, TMouseButton::Left, 0, X, Y);
        F->Image_CLB->OnMouseMove(F->Image_CLB, 0, X, Y - 40);
        F->Image_CLB->OnMouseUp(F->Image_CLB, TMouseButton::Left, 0, X, Y - 40);
    }
    const int32_t Shaped = CLB_Gas.Out[4];
    ASSERT_NE(Shaped, Held) << "the page's curve did not change";
    Click(F->Button_WorkMode);
    ASSERT_TRUE(Wait_Command(Control, 1, 10000));
    ASSERT_TRUE(Wait_Command(Live, Count_Of(Live) + 2, 10000));
    EXPECT_EQ(File_Number(Car_File, "Gas_Point_4"), Held) << "the car file took a curve the controller never got";
    ui::Answer_Next_Dialog(mrYes);
    Click(F->Button_CLB_Transmitt);
    EXPECT_TRUE(Pump_Until([&] { return File_Number(Car_File, "Gas_Point_4") == Shaped; }, 10000));
}
INSTANTIATE_TEST_SUITE_P(Rows, Curves_Kept, ::testing::ValuesIn(Curve_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// The car's own file loaded: when it holds what the controller holds, the page is still the
// controller's and the car file takes a step sent at once; when it holds a value the
// controller lacks, the car file is left as it is (the page is not the controller's then).
struct Own_File_Row {
    const char* Name;
    int32_t File_Delay;   // PG_Delay written into the car file before it is loaded; 0: as saved
};
const Own_File_Row Own_File_Rows[] = {
    {"AsSaved", 0},
    {"HoldingAValueTheControllerLacks", 37},
};
class Own_File_Loaded : public Pending_Data, public ::testing::WithParamInterface<Own_File_Row> {};

TEST_P(Own_File_Loaded, AStepSentAtOnceReachesTheCarFileOnlyWhileThePageIsTheControllers)
{
    const Own_File_Row& R = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect_With_Car_File(true));
    if (R.File_Delay) {
        ASSERT_TRUE(Set_Key_In_File(Car_File, "PG_Delay", std::to_string(R.File_Delay), ""));
    }
    ui::Answer_Next_File_Dialog(Car_File);
    F->Button_CFG_Load->Click();
    ASSERT_TRUE(Pump_Until([this] { return Main()->Link.Request_State.Request_Code() == 0; }, 10000));
    F->Options_Select(2);
    ASSERT_TRUE(Pump_Until([&] { return Usable(F->PG_RPM.UpDown); }, 5000));
    Click_Up(F->PG_RPM.UpDown);
    const int32_t Sent = F->PG_RPM.UpDown->Position();
    ASSERT_TRUE(Pump_Until([&] { return Controller_RPM() == Sent; }, 10000));
    ASSERT_TRUE(Wait_Command(Live, Count_Of(Live) + 2, 10000));
    EXPECT_EQ(File_RPM(Car_File), R.File_Delay ? Start_RPM : Sent);
}
INSTANTIATE_TEST_SUITE_P(Rows, Own_File_Loaded, ::testing::ValuesIn(Own_File_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- closing meanwhile

bool In_Status_Line(const Controller_Link& Link, const std::string& Text)
{
    const auto Queued = Link.Status_Queue.Text + 1;
    return std::find(Queued, Queued + Link.Status_Queue.Count, Text) != Queued + Link.Status_Queue.Count;
}
struct Close_Row {
    const char* Name;
    bool Write_Running;   // else a send-now change inside its delay
    int Reply_Delay_Ms;
    Loss Link;            // from the close on
    bool By_F10;          // else the close box
    bool Behind = false;   // Mode clicked and a Save asked while the write runs: they wait behind it
};
const Close_Row Close_Rows[] = {
    {"CloseBoxDuringAWrite", true, Slow_Reply_Ms, Loss::None, false},
    {"F10WithinTheSendNowDelay", false, 0, Loss::None, true},
    {"CloseBoxWithinTheSendNowDelaySlowController", false, Slow_Reply_Ms, Loss::None, false},
    {"CloseBoxWithTheControllerSilent", false, 0, Loss::Controller_Silent, false},
    {"CloseBoxDuringAWriteThenThePortVanishes", true, Slow_Reply_Ms, Loss::Port_Vanishes, false},
    {"CloseBoxDuringAWriteWithModeAndASaveBehindIt", true, Slow_Reply_Ms, Loss::None, false, true},
};
class Close_Pending : public Pending_Data, public ::testing::WithParamInterface<Close_Row> {};

TEST_P(Close_Pending, TheWindowClosesOnlyOnceTheDataAreSentOrTheirLossIsNamed)
{
    const Close_Row& R = GetParam();
    if (R.Link == Loss::Controller_Silent)
        Golden.Off("whether the change's write is announced to the silent controller before the watchdog "
                   "drops the link depends on where the poll stood when it fell silent");
    ASSERT_NO_FATAL_FAILURE(Connect(!R.Write_Running));
    Emu.Set_Reply_Delay(R.Reply_Delay_Ms);
    Emu.Clear_Log();
    Click_Up(F->PG_RPM.UpDown);
    const int32_t Edited = F->PG_RPM.UpDown->Position();
    if (R.Write_Running) {
        Click(F->Button_CFG_Transmitt);
        ASSERT_TRUE(Wait_Command(Announce, 1, 10000));
    }
    const uint8_t Mode_Before = Emu.Work_Mode();
    const std::string Saved = Folder->File("Config/Kept.cfg");
    if (R.Behind) {
        Click(F->Button_WorkMode);
        std::filesystem::create_directories(Folder->File("Config"));
        ui::Answer_Next_File_Dialog(Saved);
        Click(F->Button_CFG_Save);
    }
    ASSERT_TRUE(R.Write_Running || F->Timer_Transmit_Now->Enabled());
    if (R.Link == Loss::Controller_Silent)
        Lose_Link(Emu, R.Link);
    if (R.By_F10)
        QTest::keyClick(F->Widget(), Qt::Key_F10);
    else
        F->Widget()->close();
    if (R.Link == Loss::Port_Vanishes)
        Lose_Link(Emu, R.Link);
    Pump_For(50);
    ASSERT_TRUE(F->Visible()) << "closed at once";
    EXPECT_TRUE(In_Status_Line(F->Link, Language_Text("Close_Wait_Transmit")));

    // Whenever the window is gone, the controller holds the edit.
    bool Closed_Early = false;
    const auto Closed = [&] {
        Closed_Early = Closed_Early || (!F->Visible() && Controller_RPM() != Edited);
        return !F->Visible();
    };
    ASSERT_TRUE(Pump_Until([&] { return Closed() || !Connected; }, 20000));
    Pump_Until(Closed, 1500);
    EXPECT_FALSE(Closed_Early) << "closed before the controller had the edit";
    const bool Sent = R.Link == Loss::None;
    EXPECT_EQ(Controller_RPM(), Sent ? Edited : Start_RPM);
    EXPECT_EQ(F->Visible(), !Sent);
    if (R.Behind) {
        EXPECT_NE(Emu.Work_Mode(), Mode_Before) << "the Mode click waiting behind the write was dropped";
        std::string Text;
        EXPECT_TRUE(Read_Text_File(Saved, Text)) << "the Save asked before the close was never written";
        EXPECT_NE(Text.find(Key_File_Pad_Key("PG_RPM") + std::to_string(Edited) + " {"), std::string::npos) << Text;
    }
    if (!Sent) {
        ASSERT_TRUE(Pump_Until([] { return Form_MSG->Visible(); }, 3000));
        EXPECT_EQ(Form_MSG->Label_Text->Caption(), Language_Text("Error_Data_Transmitt"));
        EXPECT_FALSE(In_Status_Line(F->Link, Language_Text("Close_Wait_Transmit")));
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, Close_Pending, ::testing::ValuesIn(Close_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

}  // namespace
