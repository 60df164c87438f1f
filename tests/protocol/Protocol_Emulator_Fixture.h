// Shared start of the tests that talk to the controller emulator over a real
// pseudo-terminal: the emulator started, the port end opened raw, and one exchange step
// that writes the armed frame and hands the reply to the sequencer as the receive path does.
// At the end the test's golden record (the emulator's wire and the messages) is checked
// (common/Golden_Check.h).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/Golden_Check.h"
#include "common/Test_Link_Observer.h"
#include "emulator/Emulator.h"
#include "emulator/Golden.h"
#include "protocol/Protocol_Fixture.h"
#include "protocol/Controller_Link.h"

class Protocol_Emulator_Fixture : public Protocol_Fixture {
protected:
    emu::Controller_Emulator emulator;
    int fd = -1;
    size_t written = 0;   // frames written to the emulator
    std::vector<std::string> messages;
    Golden_Check golden_check;
    Test_Link_Observer observer{link};

    void SetUp() override
    {
        Protocol_Fixture::SetUp();
        Golden_Check::Pin_Clock_And_Chance();
        Settings.Save_Load_Data = true;
        observer.On_Show_Message = [this](uint8_t type, const std::string& t, int32_t colour) {
            messages.push_back(t);
            golden_check.Messages.push_back({type, t, static_cast<unsigned>(colour)});
        };
        // The table editor and the connected state are not part of this test.
        link.Script_Set_Action(24, [] { Connected = true; });
        link.Script_Set_Condition(212, [this] {
            link.RPM_Tab_Cols = link.RX_Frame[2];
            link.RPM_Tab_Rows = link.RX_Frame[3];
            return link.RPM_Tab_Cols <= 13 && link.RPM_Tab_Rows <= 24;
        });

        std::string error;
        ASSERT_TRUE(emulator.Start(&error)) << error;
        fd = ::open(emulator.Slave_Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    void TearDown() override
    {
        if (fd >= 0) ::close(fd);
        emulator.Stop();
        golden_check.Check(golden::Wire_Text(emulator.Wire_Record()) + golden::Messages_Text(golden_check.Messages));
        Protocol_Fixture::TearDown();
    }

    // Reads up to n bytes; stops after a quiet time.
    size_t Read_Reply(size_t n, int quiet_ms = 1000)
    {
        size_t got = 0;
        while (got < n) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, quiet_ms) <= 0)
                break;
            ssize_t r = ::read(fd, link.RX_Frame + got, n - got);
            if (r <= 0)
                break;
            got += static_cast<size_t>(r);
        }
        return got;
    }

    // Writes the armed frame and hands a valid reply to the sequencer. A reply that is
    // missing or invalid is treated as the time-out does. False when nothing was armed.
    bool Exchange()
    {
        if (!Take_Armed_Frame())
            return false;
        EXPECT_EQ(::write(fd, link.Sent_Frame, link.Frame_Length), link.Frame_Length);
        ++written;
        size_t n = Read_Reply(link.Reply_Length);
        if (link.Reply_Valid(n)) {
            link.Script_Run();
        } else {
            ::tcflush(fd, TCIFLUSH);
            Time_Out();
        }
        return true;
    }

    // The emulator logs a request after its reply has gone out, so a reply can be read
    // before its request stands in the log: waits until every frame written is logged.
    size_t Logged_Size()
    {
        EXPECT_TRUE(emulator.Wait_For(
            [this](const std::vector<emu::Log_Entry>& log) { return log.size() >= written; }, 2000));
        return emulator.Log_Size();
    }

    void Connect()
    {
        link.Script_Connect();
        for (int i = 0; i < 60 && !(Connected && link.Script_Flag_27 == 0 && link.Sent_Frame[1] == 0x26 &&
                                    link.Request_State.Request_Code() == 0 && i > 10);
             ++i)
            ASSERT_TRUE(Exchange());
    }
};
