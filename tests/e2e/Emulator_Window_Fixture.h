// The main window against the controller emulator: a fresh working folder (the state reset
// before and after), the emulator on a pseudo-terminal reached through "ttyEMU" in that
// folder, and a settings file naming it as the port. At the end the test's golden record
// (the emulator's wire, the files in the folder, the messages) is checked (common/Golden_Check.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Golden_Check.h"
#include "emulator/Emulator.h"
#include "emulator/Golden.h"
#include "main/Main_Test_Support.h"
#include "main/Program.h"

namespace main_test {

class Emulator_Window_Fixture : public Main_Window_Fixture {
protected:
    // Starts the emulator and writes the settings file: the port, then Extra_Settings
    // (key-file lines). Call it wrapped in ASSERT_NO_FATAL_FAILURE.
    void Start_Emulator(const std::string& Extra_Settings = "")
    {
        std::string Error;
        ASSERT_TRUE(Emu.Start(&Error)) << Error;
        Link = Folder->File("ttyEMU");
        ASSERT_TRUE(Emu.Set_Link_Path(Link, &Error)) << Error;
        Folder->Write("KardunGD.ini", Settings_With_Port(Link) + Extra_Settings);
    }
    void SetUp() override
    {
        Main_Window_Fixture::SetUp();
        Golden_Check::Pin_Clock_And_Chance();
        Message_Given_Hook = [this](const MSG_Message& M) { Record_Message(M); };
    }
    // The windows go before the emulator, then the state and the folder. The golden record
    // is taken once the windows are gone (their closing saves files and sends frames). A
    // test's last step may still be going (a save after a write, a reconnect): the program
    // is let back to its poll first, so that where the closing cuts it is not the clock's.
    void TearDown() override
    {
        if (W && Emu.Running() && !Emu.Vanished())
            Pump_Until([this] { return golden::Settled(Emu.Wire_Record()); }, Settle_Bound_Ms);
        W.reset();
        Message_Given_Hook = nullptr;
        Emu.Stop();
        if (Folder)
            Golden.Check(golden::Wire_Text(Emu.Wire_Record()) +
                         golden::Files_Text(Folder->File("."), Golden.Started(), std::time(nullptr)) +
                         golden::Messages_Text(Golden.Messages, Folder->File(".")));
        Main_Window_Fixture::TearDown();
    }
    // A message the program gave, into the golden record (a test with its own message hook
    // passes each on).
    void Record_Message(const MSG_Message& M)
    {
        Golden.Messages.push_back({M.Type, M.Text, static_cast<unsigned>(M.Colour)});
    }
    // Creates the windows and starts the link as the program does.
    void Start_Program()
    {
        Create();
        Start_Up();
    }
    // How many frames of Command the emulator has logged.
    size_t Count_Of(uint8_t Command) const
    {
        size_t N = 0;
        for (uint8_t C : Emu.Commands())
            N += C == Command;
        return N;
    }
    // The watchdog's time for the rows of a table that wait for it, all but one row per kind,
    // which keeps the program's own (Controller_Link::Default_Watchdog_Ms): a drop then costs
    // under a second. Short_Watchdog starts the watchdog again with it, so call it once the
    // row has asked all it asks of the silent controller; Whole_Watchdog gives the program
    // its own time back once the drop came, so that a slow reply on a busy machine never
    // drops a link the row needs.
    static constexpr int Short_Watchdog_Ms = 900;
    void Short_Watchdog() { Main()->Link.Watchdog_Time(Short_Watchdog_Ms); }
    void Whole_Watchdog() { Main()->Link.Watchdog_Time(Controller_Link::Default_Watchdog_Ms); }
    bool Wait_Command(uint8_t Command, size_t Count, int Timeout_Ms = 15000)
    {
        return Pump_Until([&] { return Count_Of(Command) >= Count; }, Timeout_Ms);
    }
    // The key file's integer under Key, -1 when the file or the key is missing.
    static int Key_In(const std::string& Path, const std::string& Key)
    {
        Key_File_Class File;
        return File.Load(Path) && File.Find_Int(Key) ? File.Int_Value() : -1;
    }
    // How many frames of Command the emulator has answered.
    size_t Answered_Of(uint8_t Command) const
    {
        size_t N = 0;
        for (const emu::Log_Entry& E : Emu.Log())
            N += E.request.size() > 1 && E.request[1] == Command && !E.reply.empty();
        return N;
    }
    // Runs the event loop until More further frames of Command were answered (a window of
    // the link's own events, in which something that must not happen would show).
    bool Wait_Answered(uint8_t Command, size_t More, int Timeout_Ms = 15000)
    {
        const size_t Count = Answered_Of(Command) + More;
        return Pump_Until([&] { return Answered_Of(Command) >= Count; }, Timeout_Ms);
    }

    // How long the end of a test waits for the program to be back at its poll (a link that
    // never comes back, a silent controller: then it closes as it is).
    static constexpr int Settle_Bound_Ms = 5000;

    emu::Controller_Emulator Emu;
    std::string Link;
    Golden_Check Golden;
};

}  // namespace main_test
