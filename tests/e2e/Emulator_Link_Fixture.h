// The controller link alone against the controller emulator, with no window: the test's
// own link, watched by a test observer, its port named to the emulator's pseudo-terminal
// (reached through "ttyEMU" in a fresh working folder), set up as the main window sets up
// its link, and started as the program starts it. The test drives the link through its
// methods as the windows do and runs the event loop until what it waits for happened. At
// the end the golden record of the wire and the messages is checked (common/Golden_Check.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Golden_Check.h"
#include "common/Test_Link_Observer.h"
#include "data/Globals.h"
#include "data/Message_Types.h"
#include "data/Settings.h"
#include "emulator/Emulator.h"
#include "emulator/Golden.h"
#include "main/Main_Test_Support.h"
#include "platform/system/Serial_Ports.h"
#include "protocol/Controller_Link.h"

namespace main_test {

class Emulator_Link_Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_All_State();
        Folder = std::make_unique<Scratch_Folder>();
        // The program's files are in the working folder, as where the program starts.
        Globals_Set_Paths(Program_File_Name);
        Golden_Check::Pin_Clock_And_Chance();
        std::string Error;
        ASSERT_TRUE(Emu.Start(&Error)) << Error;
        Port_Path = Folder->File("ttyEMU");
        ASSERT_TRUE(Emu.Set_Link_Path(Port_Path, &Error)) << Error;
        // The settings as the program takes them at start: a settings file naming the port.
        Folder->Write("KardunGD.ini", Settings_With_Port(Port_Path));
        Settings_Create();
        // The temperature table beside the program, as the program ships it: the writes
        // that carry a temperature need it.
        std::error_code Ignored;
        std::filesystem::copy_file(std::string(KARDUN_RESOURCE_DIR) + "/KardunGD.dat", Folder->File("KardunGD.dat"),
                                   Ignored);
        // What the main window plugs into its link when it is made.
        Link.CFG_Data_Init();
        Link.Param_Codecs_Init();
        Link.Ident_Bind_Configuration();
        Link.Script_Set_Condition(Condition_RPM_Tab_Size, [this] {
            Link.RPM_Tab_Cols = Link.RX_Frame[2];
            Link.RPM_Tab_Rows = Link.RX_Frame[3];
            return Link.RPM_Tab_Cols <= Max_RPM_Tab_Cols && Link.RPM_Tab_Rows <= Max_RPM_Tab_Rows;
        });
        // The password block is read at every connection while the main window's password
        // label is usable, which it is from the start.
        Link.Script_Set_Condition(Condition_Check_Password, [] { return true; });
        Observer.On_Show_Message = [this](uint8_t Type, const std::string& Text, int32_t Colour) {
            Golden.Messages.push_back({Type, Text, static_cast<unsigned>(Colour)});
        };
        // The port is listed as the program lists it: an absolute path to a terminal device.
        Observer.On_Port_Listed = [] {
            sys::Set_Configured_Port(Settings.Port_Name);
            return sys::Serial_Port_Listed(Settings.Port_Name);
        };
        Observer.On_Port_State_Shown = [this](bool Open) { Port_Shown.push_back(Open); };
        Observer.On_Dropped_Work_Named = [this](const std::vector<std::string>& Keys) {
            Dropped.push_back(Keys);
            for (const std::string& Key : Keys)
                Golden.Messages.push_back({Dropped_Message_Type, Key, Dropped_Message_Colour});
        };
    }
    // The link is let back to its poll (where the end cuts it is then not the clock's), its
    // port closed, then the emulator stopped and the record taken.
    void TearDown() override
    {
        if (Emu.Running() && !Emu.Vanished())
            Pump_Until([this] { return golden::Settled(Emu.Wire_Record()); }, Settle_Bound_Ms);
        Link.Port_Shut();
        Emu.Stop();
        Golden.Check(golden::Wire_Text(Emu.Wire_Record()) + golden::Messages_Text(Golden.Messages, Folder->File(".")));
        Reset_All_State();
        Folder.reset();
    }

    // As the program starts its link: the port opened when it is listed (its open event
    // starts the connect script), otherwise the probe armed for the send timer.
    void Start_Link()
    {
        if (Observer.Port_Listed())
            Link.Reopen_Port();
        else
            Link.Script_Connect();
    }
    bool Wait_Connected(int Timeout_Ms = 15000)
    {
        return Pump_Until([] { return Connected; }, Timeout_Ms);
    }
    // How many frames of Command the emulator has logged.
    size_t Count_Of(uint8_t Command) const
    {
        size_t N = 0;
        for (uint8_t C : Emu.Commands())
            N += C == Command;
        return N;
    }
    bool Wait_Command(uint8_t Command, size_t Count, int Timeout_Ms = 15000)
    {
        return Pump_Until([&] { return Count_Of(Command) >= Count; }, Timeout_Ms);
    }
    // The watchdog's time for a test that waits for it (a drop then costs under a second);
    // Whole_Watchdog gives the link its own time back.
    static constexpr int Short_Watchdog_Ms = 900;
    void Short_Watchdog() { Link.Watchdog_Time(Short_Watchdog_Ms); }
    void Whole_Watchdog() { Link.Watchdog_Time(Controller_Link::Default_Watchdog_Ms); }

    // The script conditions of the RPM-dependence table's size and of the password check, and
    // the largest table the program holds.
    static constexpr int Condition_RPM_Tab_Size = 212;
    static constexpr int Condition_Check_Password = 210;
    static constexpr int Max_RPM_Tab_Cols = 13;
    static constexpr int Max_RPM_Tab_Rows = 24;
    // The drop's message in the record: its keys, as the window shows one key alone.
    static constexpr uint8_t Dropped_Message_Type = Message_Type::Language_Key;
    static constexpr unsigned Dropped_Message_Colour = clRed;
    // The program's name: its settings file and temperature table are named after it.
    static constexpr const char* Program_File_Name = "KardunGD";
    // How long the end of a test waits for the link to be back at its poll.
    static constexpr int Settle_Bound_Ms = 5000;

    std::unique_ptr<Scratch_Folder> Folder;
    emu::Controller_Emulator Emu;
    std::string Port_Path;
    Golden_Check Golden;
    Controller_Link Link;
    Test_Link_Observer Observer{Link};
    // What the observer was told: the port shown open (true) or closed, and each drop's keys.
    std::vector<bool> Port_Shown;
    std::vector<std::vector<std::string>> Dropped;
};

}  // namespace main_test
