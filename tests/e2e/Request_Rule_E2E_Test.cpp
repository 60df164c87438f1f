// What the technician asks while the link is busy, end to end through the real port: a
// request never cuts a read or write of any window, each Save and Load keeps its own file,
// one message names everything a drop loses, and a controller met after a link loss never
// has its values filed in another car's file.
#include <gtest/gtest.h>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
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
#include "protocol/CFG_File.h"
#include "protocol/Controller_Link.h"
#include "protocol/Loader.h"
#include "protocol/Controller_Link.h"
#include "windows/Loader_Window.h"
#include "windows/MSG.h"
#include "windows/Password_Window.h"

namespace {

using namespace main_test;

constexpr uint8_t Control = 0x23, Announce = 0x25, Live = 0x26, Read_Block_27 = 0x27, Read_Block_28 = 0x28,
                  Table_Chunk_Read = 0x2B, Letter_List = 0x2F, Write_Password = 0x34;
constexpr int32_t Controller_RPM_Start = 900;   // the controller's speed of switching to gas

class Request_Rule_E2E : public Emulator_Window_Fixture {
protected:
    void Connect(const std::string& Extra_Settings = "")
    {
        ASSERT_NO_FATAL_FAILURE(Start_Emulator(Key_File_Pad_Key("CFG_File_Path") + Folder->File("Config") +
                                               " {}\r\n" + Extra_Settings));
        std::filesystem::create_directories(Folder->File("Config"));
        Emu.Set_RPM_Table(13, 24, emu::Bytes(13 * 24 * 2 + 13 + 24, 1));
        With_Table();
        Create();
        Main()->Show();
        Start_Up();
        ASSERT_TRUE(Polling());
    }
    // Connected, the connect script through and the main poll running.
    bool Polling()
    {
        return Pump_Until([this] { return Connected && Main()->Link.Script_Flag_27 == 0; }, 30000) &&
               Wait_Command(Live, Count_Of(Live) + 3);
    }
    // Whether Command was logged, and After (when given) after it.
    bool Logged(uint8_t Command, int After = -1) const
    {
        const emu::Bytes C = Emu.Commands();
        const auto First = std::find(C.begin(), C.end(), Command);
        return First != C.end() && (After < 0 || std::find(First, C.end(), static_cast<uint8_t>(After)) != C.end());
    }
    void Mode_Key() { QTest::keyClick(Main()->Widget(), Qt::Key_M); }
    void Choose_Save(const std::string& Name)
    {
        ui::Answer_Next_File_Dialog(Folder->File("Config/" + Name));
        Main()->Button_CFG_Save->Click();
    }
    void Choose_Load(const std::string& Name)
    {
        ui::Answer_Next_File_Dialog(Folder->File("Config/" + Name));
        Main()->Button_CFG_Load->Click();
    }
    // The password window's Set with a new password, confirmed.
    void Set_Password(const std::string& Word)
    {
        Main()->Button_CFG_User_Password->Click();
        if (Form_PSW->Panel_PSW_Warning->Visible())
            Form_PSW->Button_PSW_Setting->Click();
        Form_PSW->Edit_PSW_pass1->Text(Word);
        Form_PSW->Edit_PSW_pass2->Text(Word);
        ui::Answer_Next_Dialog(mrYes);
        Form_PSW->Button_PSW_Set->Click();
    }
    bool Message_Names(const std::string& Key) const
    {
        const std::string& Shown = Form_MSG->Shown.Text;
        return Shown == Key || Shown.find(Language_Text(Key)) != std::string::npos;
    }
    // The page shows the controller's speed of switching to gas (its scale is the R.P.M.
    // source the connection read), read by the page's Receive.
    void Read_Start_RPM()
    {
        const Byte_Pair P = RPM_To_Period_Bytes(Controller_RPM_Start);
        Emu.Set_Config_Pair('K', P.Low, P.High);
        Main()->PageControl_KardunGAS->ActivePageIndex(1);
        Main()->Options_Select(2);
        Main()->Button_CFG_Receiv->Click();
        ASSERT_TRUE(Pump_Until([&] { return Main()->PG_RPM.UpDown->Position() == Controller_RPM_Start; }, 15000));
        ASSERT_TRUE(Polling());
    }
    int32_t Controller_RPM() const
    {
        const auto Pair = Emu.Config_Pair('K');
        return Period_Bytes_To_RPM(Pair[1], Pair[0]);
    }
};

TEST_F(Request_Rule_E2E, ARequestWaitsForTheReadOrWriteOfAnyWindowToEnd)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Emu.Set_Reply_Delay(120);
    TForm_KardunGAS* F = Main();
    struct Row {
        const char* What;
        std::function<void()> Start;
        uint8_t Started_At;          // the script runs once this frame went
        std::function<bool()> Done;  // the script ended soundly
    };
    const std::vector<Row> Rows{
        {"the password window's write",
         [&] {
             F->Button_CFG_User_Password->Click();
             Form_PSW->Button_PSW_Setting->Click();
             Form_PSW->Edit_PSW_pass1->Text("Q7x");
             Form_PSW->Edit_PSW_pass2->Text("Q7x");
             ui::Answer_Next_Dialog(mrYes);
             Form_PSW->Button_PSW_Set->Click();
         },
         Announce,
         [&] {
             return Logged(Write_Password, Control) && Form_PSW->Label_PSW_Ok->Caption() == "Password establish";
         }},
        {"Receive", [&] { F->Button_CFG_Receiv->Click(); }, Read_Block_28,
         [&] { return Logged(Read_Block_27) && Logged(Table_Chunk_Read, Control); }},
        // The entry's own control frame goes first; the work mode waits behind the window.
        {"the loader entry", [&] { F->Button_HEX_Loader->Click(); }, Control,
         [&] { return Form_Loader->Visible(); }},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        ASSERT_TRUE(Polling());
        Emu.Clear_Log();
        R.Start();
        ASSERT_TRUE(Wait_Command(R.Started_At, 1));
        Mode_Key();
        EXPECT_TRUE(Pump_Until(R.Done, 20000));
        if (Form_PSW->Visible())
            Form_PSW->Close();
    }
}

TEST_F(Request_Rule_E2E, EachWaitingFileActionGoesToItsOwnFileInTheOrderAsked)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Emu.Set_Reply_Delay(120);
    const std::string Loaded = Key_File_Pad_Key("PG_Delay") + "77 {}\r\n";
    struct Row {
        const char* What;
        std::vector<std::string> Actions;   // "S:<name>" save as, "L:<name>" load, "U" the
                                            // page's delay one step up
        bool Silent;                        // the controller falls silent behind them
        std::vector<std::string> Saved;     // files that exist afterwards
        int Page_Delay;                     // the page's PG_Delay afterwards
        int Saved_Delay;                    // ... in the last file saved
    };
    // A file loaded names the car: a row's Transmit writes the file loaded in the row before
    // as its car's file. Each row loads its own.
    const std::vector<Row> Rows{
        {"save, then load", {"S:S1.cfg", "L:L1.cfg"}, false, {"S1.cfg"}, 77, 30},
        {"load, then save", {"L:L2.cfg", "S:S2.cfg"}, false, {"S2.cfg"}, 77, 77},
        {"two saves", {"S:S3.cfg", "S:S4.cfg"}, false, {"S3.cfg", "S4.cfg"}, 30, 30},
        {"save, then load, silent", {"S:S5.cfg", "L:L4.cfg"}, true, {"S5.cfg"}, 30, 30},
        // Nothing ahead of it replaces the page: the file takes the page as it was at the
        // click, not the step made while the write still runs.
        {"save, then an edit", {"S:S6.cfg", "U"}, false, {"S6.cfg"}, 31, 30},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        ASSERT_TRUE(Polling());
        const std::string Load_File = "Config/L" + std::to_string(&R - Rows.data() + 1) + ".cfg";
        Folder->Write(Load_File, Loaded);
        MSG_Reset();
        Configuration.PG_Delay = 30;
        Main()->Button_CFG_Transmitt->Click();
        ASSERT_TRUE(Wait_Command(Announce, Count_Of(Announce) + 1));
        if (R.Silent)
            Emu.Set_Silent(true);
        for (const std::string& A : R.Actions) {
            if (A[0] == 'S')
                Choose_Save(A.substr(2));
            else if (A[0] == 'L')
                Choose_Load(A.substr(2));
            else
                Main()->PG_Delay.UpDown->Step(TUD_Button::Up);
        }
        if (R.Silent) {
            ASSERT_TRUE(Pump_Until([] { return !Connected; }, 15000));
            Emu.Set_Silent(false);
        }
        ASSERT_TRUE(Polling());
        if (R.Silent) {
            EXPECT_TRUE(Message_Names("Error_CFG_Not_Loaded")) << Form_MSG->Shown.Text;
        }
        for (const std::string& Name : R.Saved)
            EXPECT_TRUE(std::filesystem::exists(Folder->File("Config/" + Name))) << Name;
        EXPECT_EQ(Configuration.PG_Delay, R.Page_Delay);
        EXPECT_EQ(Key_In(Folder->File("Config/" + R.Saved.back()), "PG_Delay"), R.Saved_Delay);
        EXPECT_TRUE(Folder->Read(Load_File) == Loaded) << "the file chosen for loading was written";
    }
}

TEST_F(Request_Rule_E2E, OneMessageNamesTheCutScriptAndEveryRequestDroppedWithIt)
{
    Golden.Off("the LPG bit of letter C in the last row's Transmit is 0 or 1 from run to run: the page "
               "shown while its gas-type choice is disabled takes LPG (the configuration page's show)");
    ASSERT_NO_FATAL_FAILURE(Connect());
    TForm_KardunGAS* F = Main();
    struct Row {
        const char* What;
        std::function<void()> Start;
        uint8_t Started_At;
        std::function<void()> Then;   // asked while it runs
        bool Port_Lost;               // else the controller falls silent
        std::vector<std::string> Keys;
    };
    const std::vector<Row> Rows{
        {"Receive cut at the configuration block, four requests behind it",
         [&] {
             Emu.Inject_Fault(emu::Fault::No_Reply, 1000, Read_Block_27);
             F->Button_CFG_Receiv->Click();
         },
         Read_Block_28,
         [&] {
             Configuration.PG_Delay = 44;
             F->Button_CFG_Transmitt->Click();
             F->Button_CFG_ST_Set->Click();
             F->Button_ERR_Clear->Click();
             Mode_Key();
         },
         false, {"Error_CFG_Receiv", "Error_Data_Transmitt", "Error_Errors_Not_Cleared", "Error_Mode"}},
        {"Transmit cut by a lost port, a Load behind it",
         [&] {
             Folder->Write("Config/L.cfg", Key_File_Pad_Key("PG_Delay") + "77 {}\r\n");
             Emu.Inject_Fault(emu::Fault::Vanish, 1, Letter_List);
             F->Button_CFG_Transmitt->Click();
         },
         Announce, [&] { Choose_Load("L.cfg"); }, true, {"Error_Data_Transmitt", "Error_CFG_Not_Loaded"}},
        {"the loader entry, its frame gone out",
         [&] {
             Emu.Inject_Fault(emu::Fault::No_Reply, 1000, Control);
             F->Button_HEX_Loader->Click();
         },
         Control, [] {}, false, {"Error_Loader_Not_Started"}},
        {"a send-now change inside its delay, port lost", [] {}, Live,
         [&] {
             Settings.Transmit_Now = true;
             Configuration.PG_Delay = 45;
             F->CFG_Parameter_Changed('O');
             Emu.Vanish();
         },
         true, {"Error_Data_Transmitt"}},
        {"the password window's write cut by a lost port, Mode behind it",
         [&] { Set_Password("Q7x"); }, Announce,
         [&] {
             Mode_Key();
             Emu.Vanish();
         },
         true, {"Error_Data_Transmitt", "Error_Mode"}},
        {"Mode, its frame gone out, port lost", [&] { Emu.Inject_Fault(emu::Fault::Vanish, 1, Control); }, Live,
         [&] { Mode_Key(); }, true, {"Error_Mode"}},
        {"Transmit cut by a lost port, a password write behind it",
         [&] {
             Emu.Inject_Fault(emu::Fault::Vanish, 1, Letter_List);
             F->Button_CFG_Transmitt->Click();
         },
         Announce, [&] { Set_Password("Q8y"); }, true, {"Error_Data_Transmitt", "Error_CFG_Transmitt"}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        ASSERT_TRUE(Polling());
        MSG_Reset();
        Emu.Clear_Log();
        R.Start();
        ASSERT_TRUE(Wait_Command(R.Started_At, 1));
        R.Then();
        // The first row the controller falls silent in waits for the program's own watchdog time.
        const bool Short = !R.Port_Lost && std::any_of(Rows.data(), &R, [](const Row& E) { return !E.Port_Lost; });
        if (Short)
            Short_Watchdog();
        if (R.Port_Lost) {
            ASSERT_TRUE(Pump_Until([this] { return !Main()->Link.Port_Open; }, 15000));
            Pump_For(300);
            std::string Error;
            ASSERT_TRUE(Emu.Reappear(&Error)) << Error;
        } else {
            ASSERT_TRUE(Pump_Until([] { return !Connected; }, 15000));
        }
        if (Short)
            Whole_Watchdog();
        Emu.Clear_Faults();
        Settings.Transmit_Now = false;
        ASSERT_TRUE(Polling());
        EXPECT_FALSE(Form_Loader->Visible());
        ASSERT_TRUE(Form_MSG->Visible());
        const std::string& Shown = Form_MSG->Shown.Text;
        for (const std::string& Key : R.Keys) {
            EXPECT_TRUE(Message_Names(Key)) << Key << " in: " << Shown;
            const std::string Text = Language_Text(Key);
            EXPECT_EQ(Shown.find(Text), Shown.rfind(Text)) << Key << " named twice";
        }
        Form_PSW->Close();
    }
}

TEST_F(Request_Rule_E2E, ALoaderExitIsDoneWhenTheBootLoaderFallsSilent)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Main()->Button_HEX_Loader->Click();
    ASSERT_TRUE(Pump_Until([] { return Form_Loader->Visible(); }, 15000));
    Emu.Set_Loader_Mode(true);   // the ignition brings the boot loader up
    ASSERT_TRUE(Pump_Until([this] { return Form_Loader->Visible() && Main()->Link.Loader_Connected; }, 30000));
    Emu.Set_Silent(true);
    Pump_For(200);
    Form_Loader->Button_Loader_Exit->Click();
    EXPECT_TRUE(Pump_Until([this] { return !Main()->Link.Loader_Mode && !Form_Loader->Visible(); }, 15000));
}

// Closing the main window with the loader window up leaves the boot loader first, as the
// loader's Exit does: the controller is handed back to its program (the probe goes), then
// the program ends; at the boot loader's next reply, or at once when it has fallen silent.
class Request_Rule_Loader_Close : public Request_Rule_E2E, public ::testing::WithParamInterface<bool> {};

TEST_P(Request_Rule_Loader_Close, AClosingProgramLeavesTheBootLoaderFirst)
{
    const bool Silent = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect());
    Emu.Set_Loader_Auto(true);   // the boot loader hands the link back at the first probe
    Main()->Button_HEX_Loader->Click();
    ASSERT_TRUE(Pump_Until([] { return Form_Loader->Visible(); }, 15000));
    ASSERT_TRUE(Pump_Until([this] { return Form_Loader->Visible() && Main()->Link.Loader_Connected; }, 30000));
    Emu.Set_Silent(Silent);
    Pump_For(200);
    Main()->Close_Requested();
    EXPECT_TRUE(Main()->Visible()) << "closed with the controller in its boot loader";
    EXPECT_TRUE(Pump_Until([this] { return !Main()->Visible(); }, 15000));
    EXPECT_FALSE(Form_Loader->Visible());
    EXPECT_FALSE(Main()->Link.Loader_Mode);
    if (!Silent) {
        // The probe was written before the program ended; the emulator reads it on its own.
        EXPECT_TRUE(Pump_Until([this] { return !Emu.Loader_Mode(); }, 2000)) << "the boot loader was never told";
    }
}

INSTANTIATE_TEST_SUITE_P(Boot_Loader, Request_Rule_Loader_Close, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& I) { return I.param ? "Silent" : "Answering"; });

// A read asked while a loader entry waits is not said lost when the entry hands the link to
// the loader window: the connect after the loader's Exit reads the controller whole, and
// the page shows what the controller holds by then.
TEST_F(Request_Rule_E2E, AReadAskedBehindALoaderEntryComesWithTheConnectAfterItsExit)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Read_Start_RPM());
    TForm_KardunGAS* F = Main();
    const std::vector<std::pair<const char*, TButton*>> Reads{{"Receive", F->Button_CFG_Receiv},
                                                              {"the Calibration page's Receive", F->Button_CLB_Receiv}};
    int32_t Held = Controller_RPM_Start;
    for (const auto& [What, Button] : Reads) {
        SCOPED_TRACE(What);
        ASSERT_TRUE(Polling());
        MSG_Reset();
        Emu.Set_Reply_Delay(120);   // the entry's frames take a while: the read waits behind them
        F->Button_HEX_Loader->Click();
        // The page of the read's button, as the technician turns to it.
        for (int I = 0; I < F->PageControl_KardunGAS->PageCount() && !Button->Showing(); ++I)
            F->PageControl_KardunGAS->ActivePageIndex(I);
        ASSERT_TRUE(Button->Showing() && Button->Enabled());
        Button->Click();
        ASSERT_TRUE(Pump_Until([] { return Form_Loader->Visible(); }, 15000));
        Emu.Set_Reply_Delay(0);
        Emu.Set_Loader_Mode(true);   // the ignition brings the boot loader up
        ASSERT_TRUE(Pump_Until([this] { return Main()->Link.Loader_Connected; }, 15000));
        // Meanwhile the controller's configuration changes (another program was loaded).
        Held += 100;
        const Byte_Pair P = RPM_To_Period_Bytes(Held);
        Emu.Set_Config_Pair('K', P.Low, P.High);
        Emu.Set_Loader_Mode(false);
        const size_t Tables_Before = Count_Of(Table_Chunk_Read);
        Form_Loader->Button_Loader_Exit->Click();
        ASSERT_TRUE(Pump_Until([] { return !Form_Loader->Visible(); }, 15000));
        ASSERT_TRUE(Polling());
        EXPECT_EQ(F->PG_RPM.UpDown->Position(), Held);
        EXPECT_GT(Count_Of(Table_Chunk_Read), Tables_Before) << "the table was not read again";
        EXPECT_FALSE(Form_MSG->Visible()) << Form_MSG->Shown.Text;
    }
}

TEST_F(Request_Rule_E2E, AnotherControllerAfterALinkLossNeverTouchesThePreviousCarsFile)
{
    Emu.Set_Car_Number({'L', 'T', '1', 0, 0, 0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_EQ(Settings.CFG_File_Name, "LT1.cfg");
    Configuration.PG_Delay = 33;
    Main()->Button_CFG_Transmitt->Click();
    ASSERT_TRUE(Pump_Until([&] { return Key_In(Folder->File("Config/LT1.cfg"), "PG_Delay") == 33; }, 30000));
    const std::string Car_File = Folder->Read("Config/LT1.cfg");

    // A write cut by a lost port; another controller, without a car number, comes back.
    Configuration.PG_Delay = 66;
    Emu.Inject_Fault(emu::Fault::Vanish, 1, Letter_List);
    Main()->Button_CFG_Transmitt->Click();
    ASSERT_TRUE(Pump_Until([this] { return !Main()->Link.Port_Open; }, 15000));
    Emu.Set_Car_Number({0, 0, 0, 0, 0, 0, 0, 0});
    Pump_For(300);
    std::string Error;
    ASSERT_TRUE(Emu.Reappear(&Error)) << Error;
    ASSERT_TRUE(Polling());
    ASSERT_TRUE(Wait_Command(Live, Count_Of(Live) + 3));
    EXPECT_TRUE(Folder->Read("Config/LT1.cfg") == Car_File) << "the previous car's file was written";
}

TEST_F(Request_Rule_E2E, ASendNowChangeGoesBeforeWhatReadsThePageBack)
{
    ASSERT_NO_FATAL_FAILURE(Connect(Key_File_Pad_Key("Transmit_Now") + "True {}\r\n"));
    ASSERT_NO_FATAL_FAILURE(Read_Start_RPM());
    TForm_KardunGAS* F = Main();
    const uint8_t Cell_Byte = 47;   // the factor 0.37 typed into a cell of the table, x 128
    auto Table_Holds_Cell = [&] {
        const emu::Bytes Image = Emu.RPM_Table_Image();
        return std::find(Image.begin() + 13 * 2 + 24, Image.end(), Cell_Byte) != Image.end();
    };
    auto Loader_Round_Trip = [&] {
        ASSERT_TRUE(Pump_Until([] { return Form_Loader->Visible(); }, 15000));
        Emu.Set_Loader_Mode(true);   // the ignition brings the boot loader up
        ASSERT_TRUE(Pump_Until([this] { return Main()->Link.Loader_Connected; }, 15000));
        Emu.Set_Loader_Mode(false);
        Form_Loader->Button_Loader_Exit->Click();
        ASSERT_TRUE(Pump_Until([] { return !Form_Loader->Visible(); }, 15000));
    };
    struct Row {
        const char* What;
        bool With_Cell;                 // a table cell is typed in the same burst
        std::function<void()> Then;     // clicked within the 700 ms delay
        std::function<void()> Finish;   // what the technician does until the main poll
    };
    const std::vector<Row> Rows{
        {"Receive", false, [&] { F->Button_CFG_Receiv->Click(); }, [] {}},
        {"the Calibration page's Receive", false, [&] { F->Button_CLB_Receiv->Click(); }, [] {}},
        {"the loader entry, the loader left again", false, [&] { F->Button_HEX_Loader->Click(); }, Loader_Round_Trip},
        {"Receive after a table cell typed in the burst", true, [&] { F->Button_CFG_Receiv->Click(); }, [] {}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        ASSERT_TRUE(Polling());
        MSG_Reset();
        F->PageControl_KardunGAS->ActivePageIndex(1);
        QTest::mouseClick(F->PG_RPM.UpDown->Widget()->findChildren<QToolButton*>().front(), Qt::LeftButton);
        const int32_t Edited = F->PG_RPM.UpDown->Position();
        ASSERT_NE(Edited, Controller_RPM());
        if (R.With_Cell) {
            F->RPM_Tab_Show(true);
            F->Grid_RPM->Selection(TRect{1, 1, 1, 1});
            QTest::keyClick(F->Grid_RPM->Widget(), Qt::Key_Return);
            F->Edit_CFG_Depend->SelectAll();
            QTest::keyClicks(F->Edit_CFG_Depend->Widget(), "0.37\r");
            ASSERT_FALSE(Table_Holds_Cell());
        }
        ASSERT_TRUE(F->Timer_Transmit_Now->Enabled());
        R.Then();
        // Once asked, the page takes no change and no Transmit until it is read back.
        EXPECT_FALSE(F->PG_RPM.UpDown->Showing());
        EXPECT_FALSE(F->Button_CFG_Transmitt->Showing());
        ASSERT_NO_FATAL_FAILURE(R.Finish());
        ASSERT_TRUE(Polling());
        // The send-now count and its save are over: the page's controls are enabled again.
        ASSERT_TRUE(Pump_Until(
            [&] {
                return !F->Timer_Transmit_Now->Enabled() && !F->Timer_Transmit_Save->Enabled() &&
                       F->PG_RPM.UpDown->Enabled() && F->Button_CFG_Transmitt->Enabled();
            },
            10000));
        EXPECT_EQ(Controller_RPM(), Edited);
        EXPECT_EQ(F->PG_RPM.UpDown->Position(), Edited);
        if (R.With_Cell) {
            EXPECT_TRUE(Table_Holds_Cell());
            F->RPM_Tab_Show(false);
        }
        EXPECT_FALSE(Form_MSG->Visible()) << Form_MSG->Shown.Text;
    }
}

}  // namespace
