// Shared start of the sequencer and frame tests: a controller link of the test's own (no
// window observes it), the globals back to their start, an empty configuration and a
// reply delay of 60 ms; the transmit step and the send timer's answer to a reply that did
// not come.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "common/Test_Link_Observer.h"
#include "data/Configuration.h"
#include "data/Globals.h"
#include "data/Settings.h"
#include "protocol/Status_Queue.h"
#include "protocol/Frames.h"
#include "protocol/Script.h"
#include "protocol/Controller_Link.h"
#include "main/Process_State.h"

class Protocol_Fixture : public ::testing::Test {
protected:
    // The link the test drives, made for it.
    Controller_Link link;

    void SetUp() override
    {
        Reset_All_State();
        Settings.Reply_Delay = 60;
    }
    void TearDown() override { Reset_All_State(); }

    // The transmit step: the armed frame becomes the sent one. False when nothing was armed.
    bool Take_Armed_Frame()
    {
        if (!link.Frame_Pending)
            return false;
        link.Frame_Pending = false;
        std::memcpy(link.Sent_Frame, link.TX_Frame, link.Frame_Length);
        return true;
    }

    // A reply time-out: the script steps back as the command asks, or the frame is armed
    // to be sent again.
    void Time_Out()
    {
        const int back = Timeout_Step_Back(link.Sent_Frame[0], link.Sent_Frame[1]);
        if (back > 0) {
            link.Script_Step_Back(back);
            link.Script_Run();
        } else {
            std::memcpy(link.TX_Frame, link.Sent_Frame, link.Frame_Length);
            link.Frame_Pending = true;
        }
    }
};
