// What the page, the files and the messages say is what the controller holds, end to end
// through the controls against the controller emulator: a pressure the sensor's scale
// cannot carry is neither shown nor saved nor sent; a write refused for the missing
// temperature table is named and calls no car number current that the controller never
// got; a Save waiting behind a read that the link cuts writes no file and is named; Saves
// and a Load asked behind a read keep the order asked; a change sent at once reaches the
// file of the controller's own car number, whichever file the page was saved as.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/Globals.h"
#include "data/Key_File.h"
#include "data/Settings.h"
#include "e2e/Emulator_Window_Fixture.h"
#include "language/Language.h"
#include "platform/ui/Runtime.h"
#include "protocol/Request_Codes.h"
#include "protocol/Controller_Link.h"
#include "windows/MSG.h"

namespace {

using namespace main_test;

constexpr uint8_t Announce = 0x25, Live = 0x26, Read_Block_27 = 0x27, Read_Block_28 = 0x28,
                  Car_Number_Read = 0x2D, Table_Chunk_Read = 0x2B;
constexpr int32_t Start_RPM = 900;     // the controller's speed of switching to gas
constexpr int Late_Reply_Ms = 120;      // a read lasts long enough for clicks inside it
constexpr int Configuration_Page = 1, Calibration_Page = 2;
constexpr int Group_Switch_To_Gas = 2, Group_Switch_Back = 3, Group_Pressure_Sensor = 7;

void Click(TControl* C) { QTest::mouseClick(C->Widget(), Qt::LeftButton); }
void Click_Up(TUpDown* U) { QTest::mouseClick(U->Widget()->findChildren<QToolButton*>().front(), Qt::LeftButton); }

class Held_Values_E2E : public Emulator_Window_Fixture {
protected:
    // Connected to the emulator, the main poll running, the Configuration page shown; the
    // car files in Config.
    void Connect(bool Table, const std::string& Extra_Settings = "")
    {
        ASSERT_NO_FATAL_FAILURE(Start_Emulator(Key_File_Pad_Key("CFG_File_Path") + Folder->File("Config") +
                                               " {}\r\n" + Extra_Settings));
        std::filesystem::create_directories(Folder->File("Config"));
        if (Table)
            With_Table();
        Create();
        F = Main();
        F->Show();
        Start_Up();
        ASSERT_TRUE(Polling());
        F->PageControl_KardunGAS->ActivePageIndex(Configuration_Page);
    }
    bool Polling()
    {
        return Pump_Until([this] { return Connected && Main()->Link.Script_Flag_27 == 0; }, 30000) &&
               Wait_Command(Live, Count_Of(Live) + 3);
    }
    // Nothing waits and nothing is on its way: what was asked is through.
    bool Through()
    {
        return Pump_Until([this] { return Main()->Link.Request_State.Request_Code() == 0 && !Main()->Link.Script_Write_In_Progress(); }, 30000) && Polling();
    }
    // The page shows the controller's speed of switching to gas (its scale is the R.P.M.
    // source the connection read), read by the page's Receive.
    void Read_Start_RPM()
    {
        const Byte_Pair P = RPM_To_Period_Bytes(Start_RPM);
        Emu.Set_Config_Pair('K', P.Low, P.High);
        F->Options_Select(Group_Switch_To_Gas);
        Click(F->Button_CFG_Receiv);
        ASSERT_TRUE(Pump_Until([&] { return F->PG_RPM.UpDown->Position() == Start_RPM; }, 15000));
        ASSERT_TRUE(Through());
    }
    int32_t Controller_RPM() const
    {
        const auto Pair = Emu.Config_Pair('K');
        return Period_Bytes_To_RPM(Pair[1], Pair[0]);
    }
    std::string Car_File(const std::string& Name) const { return Folder->File("Config/" + Name); }
    void Choose_Save(const std::string& Name)
    {
        ui::Answer_Next_File_Dialog(Car_File(Name));
        Click(F->Button_CFG_Save);
    }
    void Choose_Load(const std::string& Name)
    {
        ui::Answer_Next_File_Dialog(Car_File(Name));
        Click(F->Button_CFG_Load);
    }
    static bool Message_Says(const std::string& Text) { return Form_MSG->Shown.Text.find(Text) != std::string::npos; }
    static bool Message_Names(const std::string& Key)
    {
        return Form_MSG->Shown.Text == Key || Message_Says(Language_Text(Key));
    }
    TForm_KardunGAS* F = nullptr;
};

// ---------------------------------------------------------------- a pressure beyond the scale

// The switch-back pressure at 2.0 V per bar: 1023 counts read back as 2.9 bar, the most
// the controller can hold.
constexpr int32_t Top_On_Another_Sensor = 29;
constexpr const char* Top_Shown = "2.9";

enum class Beyond { Stepped_Up, Kept_When_The_Scale_Changes, Loaded_From_A_File };
struct Pressure_Row {
    const char* Name;
    Beyond How;
    bool Brought_Down;   // a value above the top was taken, and is named when brought down
};
const Pressure_Row Pressure_Rows[] = {
    {"SteppedUpOnTheSensorsScale", Beyond::Stepped_Up, false},
    {"KeptWhenTheScaleChanges", Beyond::Kept_When_The_Scale_Changes, true},
    {"LoadedFromAFile", Beyond::Loaded_From_A_File, true},
};
void PrintTo(const Pressure_Row& R, std::ostream* Out) { *Out << R.Name; }
class Pressure_Scale : public Held_Values_E2E, public ::testing::WithParamInterface<Pressure_Row> {};

TEST_P(Pressure_Scale, APressureTheScaleCannotCarryIsBroughtToItsTopBeforeItIsShownSavedOrSent)
{
    const Beyond How = GetParam().How;
    ASSERT_NO_FATAL_FAILURE(Connect(true));
    TUpDown* High = F->GP_PressDiff_High.UpDown;
    // Another sensor: the 1-bar output one step up, then the type one step down.
    auto Another_Sensor = [&] {
        F->Options_Select(Group_Pressure_Sensor);
        Click_Up(F->Pressure_1_Bar.UpDown);
        QTest::keyClick(F->ComboBox_CFG_Map_Type->Widget(), Qt::Key_Down);
        ASSERT_EQ(Configuration.Pressure_1_Bar, 2000);
        F->Options_Select(Group_Switch_Back);
    };
    MSG_Reset();
    switch (How) {
    case Beyond::Stepped_Up:
        ASSERT_NO_FATAL_FAILURE(Another_Sensor());
        for (int I = 0; I < 20; ++I)
            Click_Up(High);
        break;
    case Beyond::Kept_When_The_Scale_Changes:
        F->Options_Select(Group_Switch_Back);
        for (int I = 0; I < 20 && High->Position() < 35; ++I)
            Click_Up(High);
        ASSERT_EQ(Configuration.GP_PressDiff_High, 35);
        ASSERT_NO_FATAL_FAILURE(Another_Sensor());
        break;
    case Beyond::Loaded_From_A_File:
        Folder->Write("Config/Another.cfg", Key_File_Pad_Key("Pressure_1_Bar") + "2000 {}\r\n" +
                                                Key_File_Pad_Key("GP_PressDiff_High") + "40 {}\r\n");
        Choose_Load("Another.cfg");
        ASSERT_TRUE(Pump_Until([this] { return Main()->Link.Request_State.Request_Code() == 0 && Configuration.Pressure_1_Bar == 2000; }, 15000));
        F->Options_Select(Group_Switch_Back);
        break;
    }
    EXPECT_EQ(High->Position(), Top_On_Another_Sensor);
    EXPECT_EQ(Configuration.GP_PressDiff_High, Top_On_Another_Sensor);
    EXPECT_EQ(F->GP_PressDiff_High.Edit->Text(), Top_Shown);
    // A value brought down is named.
    if (GetParam().Brought_Down) {
        ASSERT_TRUE(Pump_Until([] { return Form_MSG->Visible(); }, 3000));
        EXPECT_TRUE(Message_Says(F->GP_PressDiff_High.Caption->Caption() + " " + Top_Shown))
            << Form_MSG->Shown.Text;
    }
    Click_Up(High);
    EXPECT_EQ(High->Position(), Top_On_Another_Sensor) << "the up-down goes past the scale's top";

    // Transmit: the controller holds what the page shows, and so does a file saved.
    Click(F->Button_CFG_Transmitt);
    ASSERT_TRUE(Wait_Command(Announce, 1));
    ASSERT_TRUE(Through());
    const auto Pair = Emu.Config_Pair('Q');
    EXPECT_EQ(Bytes_To_Pressure(Pair[1], Pair[0]) / 10, Top_On_Another_Sensor);
    Choose_Save("Saved.cfg");
    EXPECT_EQ(Key_In(Car_File("Saved.cfg"), "GP_PressDiff_High"), Top_On_Another_Sensor);
    // Read back, it is what the page showed.
    Click(F->Button_CFG_Receiv);
    ASSERT_TRUE(Wait_Command(Table_Chunk_Read, Count_Of(Table_Chunk_Read) + 1));
    ASSERT_TRUE(Through());
    EXPECT_EQ(Configuration.GP_PressDiff_High, Top_On_Another_Sensor);
    EXPECT_EQ(F->GP_PressDiff_High.Edit->Text(), Top_Shown);
}
INSTANTIATE_TEST_SUITE_P(Rows, Pressure_Scale, ::testing::ValuesIn(Pressure_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- no temperature table

TEST_F(Held_Values_E2E, AWriteRefusedWithoutTheTemperatureTableIsNamedAndCallsNoCarNumberCurrent)
{
    Emu.Set_Car_Number({'C', 'a', 'r', 0, 0, 0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(Connect(false));
    ASSERT_NO_FATAL_FAILURE(Read_Start_RPM());
    const std::pair<const char*, TButton*> Transmits[] = {{"the Configuration page's", F->Button_CFG_Transmitt},
                                                          {"the Calibration page's", F->Button_CLB_Transmitt}};
    for (const auto& [What, Button] : Transmits) {
        SCOPED_TRACE(What);
        F->PageControl_KardunGAS->ActivePageIndex(Configuration_Page);
        F->Options_Select(Group_Switch_To_Gas);
        Click_Up(F->PG_RPM.UpDown);
        ASSERT_NE(F->PG_RPM.UpDown->Position(), Start_RPM);
        MSG_Reset();
        Emu.Clear_Log();
        F->PageControl_KardunGAS->ActivePageIndex(Button == F->Button_CLB_Transmitt ? Calibration_Page
                                                                                      : Configuration_Page);
        Click(Button);
        ASSERT_TRUE(Through());
        EXPECT_EQ(Count_Of(Announce), 0u);
        EXPECT_EQ(Controller_RPM(), Start_RPM);
        ASSERT_TRUE(Form_MSG->Visible());
        EXPECT_TRUE(Message_Names("Error_Data_Transmitt")) << Form_MSG->Shown.Text;
        EXPECT_TRUE(Message_Says(Program_Paths().Temperature_File_Name)) << Form_MSG->Shown.Text;
    }

    // Saved as another car's file, Transmit would write that car number: refused, the
    // controller keeps its own, and the page does not call the file current.
    F->PageControl_KardunGAS->ActivePageIndex(Configuration_Page);
    Choose_Save("Other.cfg");
    MSG_Reset();
    Click(F->Button_CFG_Transmitt);
    ASSERT_TRUE(Through());
    EXPECT_TRUE(Message_Names("Error_Data_Transmitt")) << Form_MSG->Shown.Text;
    EXPECT_EQ(Emu.Car_Number(), (emu::Bytes{'C', 'a', 'r', 0, 0, 0, 0, 0}));
    EXPECT_EQ(Configuration.Car_Number, "Car");
    EXPECT_TRUE(F->Label_Car_File->Visible());
    EXPECT_NE(F->Label_Car_File->Caption(), Language_Text("Error_CurrentWrite"));
}

// ---------------------------------------------------------------- a Save behind a cut read

TEST_F(Held_Values_E2E, ASaveWaitingBehindAReadTheLinkCutsWritesNothingAndIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(Connect(true));
    ASSERT_NO_FATAL_FAILURE(Read_Start_RPM());
    // Where the controller falls silent: the configuration block, the first calibration
    // block, the table.
    for (const uint8_t Cut_At : {Read_Block_27, Read_Block_28, Table_Chunk_Read}) {
        SCOPED_TRACE(static_cast<int>(Cut_At));
        ASSERT_TRUE(Polling());
        const std::string Name = "Cut" + std::to_string(Cut_At) + ".cfg";   // a car number: 8 characters at most
        F->Options_Select(Group_Switch_To_Gas);
        Click_Up(F->PG_RPM.UpDown);   // a value only the page holds
        MSG_Reset();
        Emu.Clear_Log();
        Emu.Inject_Fault(emu::Fault::No_Reply, 1000, Cut_At);
        Click(F->Button_CFG_Receiv);
        ASSERT_TRUE(Wait_Command(Car_Number_Read, 1));
        Choose_Save(Name);
        ASSERT_TRUE(Pump_Until([] { return !Connected; }, 15000));
        Emu.Clear_Faults();
        ASSERT_TRUE(Polling());
        EXPECT_FALSE(std::filesystem::exists(Car_File(Name))) << "a file was written from a page the read cut";
        ASSERT_TRUE(Form_MSG->Visible());
        EXPECT_TRUE(Message_Names("Error_CFG_Not_Saved")) << Form_MSG->Shown.Text;
    }
}

// ---------------------------------------------------------------- file actions behind a read

TEST_F(Held_Values_E2E, SaveLoadSaveOfOneFileBehindAReadKeepTheOrderAsked)
{
    Emu.Set_Config_Pair('O', 30, 10);   // the controller's delay of switching to gas
    ASSERT_NO_FATAL_FAILURE(Connect(true));
    Folder->Write("Config/Y.cfg", Key_File_Pad_Key("PG_Delay") + "77 {}\r\n");
    Emu.Set_Reply_Delay(Late_Reply_Ms);
    Emu.Clear_Log();
    Click(F->Button_CFG_Receiv);
    ASSERT_TRUE(Wait_Command(Car_Number_Read, 1));
    Choose_Save("X.cfg");
    Choose_Load("Y.cfg");
    Choose_Save("X.cfg");
    ASSERT_EQ(Count_Of(Table_Chunk_Read), 0u) << "the read ended before the file actions";
    ASSERT_TRUE(Wait_Command(Table_Chunk_Read, 1));
    ASSERT_TRUE(Through());
    EXPECT_EQ(Configuration.PG_Delay, 77);
    EXPECT_EQ(Key_In(Car_File("X.cfg"), "PG_Delay"), 77) << "the second Save of X was written before the Load";
}

// ---------------------------------------------------------------- send-now after Save as

TEST_F(Held_Values_E2E, AChangeSentAtOnceAfterSaveAsReachesTheControllersOwnCarFile)
{
    Emu.Set_Car_Number({'C', 'a', 'r', 0, 0, 0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(Connect(true, Key_File_Pad_Key("Transmit_Now") + "True {}\r\n"));
    ASSERT_NO_FATAL_FAILURE(Read_Start_RPM());
    ASSERT_TRUE(Pump_Until([&] { return Key_In(Car_File("Car.cfg"), "PG_RPM") == Start_RPM; }, 5000))
        << "the read is not in the car file";
    Choose_Load("Car.cfg");
    ASSERT_TRUE(Through());
    Choose_Save("Other.cfg");
    ASSERT_EQ(Key_In(Car_File("Other.cfg"), "PG_RPM"), Start_RPM);
    const std::string Other = Folder->Read("Config/Other.cfg");

    F->Options_Select(Group_Switch_To_Gas);
    Click_Up(F->PG_RPM.UpDown);
    const int32_t Sent = F->PG_RPM.UpDown->Position();
    ASSERT_TRUE(Pump_Until([&] { return Controller_RPM() == Sent; }, 10000));
    ASSERT_TRUE(Through());
    EXPECT_EQ(Key_In(Car_File("Car.cfg"), "PG_RPM"), Sent) << "the controller's car file missed the change";
    EXPECT_TRUE(Folder->Read("Config/Other.cfg") == Other) << "the file saved as another car's was written";
}

}  // namespace
