// Who holds the dialogue with the controller: each main window a link of its own, made with
// it and gone with it; a service window the link it was handed.
#include <gtest/gtest.h>

#include "main/Main_Test_Support.h"
#include "protocol/Controller_Link.h"
#include "protocol/Request_Codes.h"
#include "windows/RPM_Window.h"

namespace {

using namespace main_test;
using Link_Ownership = Main_Window_Fixture;

TEST_F(Link_Ownership, MainWindowsMadeOneAfterTheOtherEachStartWithALinkJustMade)
{
    uint8_t First_Work_Mode = 0;
    for (int Round = 1; Round <= 2; ++Round) {
        SCOPED_TRACE("window " + std::to_string(Round));
        Create();
        Controller_Link& Link = Main()->Link;
        // Nothing the window before it asked, read or chose is left: the second starts as
        // the first did.
        EXPECT_EQ(Link.Request_State.Request_Code(), 0);
        EXPECT_EQ(Link.Live_Values.Live_RPM, 0);
        if (Round == 1)
            First_Work_Mode = Link.Work_Mode;
        EXPECT_EQ(Link.Work_Mode, First_Work_Mode);
        // The service windows made with it were handed its link, not one of their own.
        EXPECT_EQ(&W->Loader->Link, &Link);
        // What this window leaves behind for the next one to (not) find.
        EXPECT_TRUE(Link.Ask_Request(Request_Control_0_1));
        Link.Work_Mode = First_Work_Mode + 1;
        Link.Live_Values.Live_RPM = 2400;
        W.reset();
    }
}

TEST_F(Link_Ownership, AServiceWindowActsOnTheLinkItIsHandedAndLeavesItNothingWhenItGoes)
{
    Create();
    Controller_Link Handed;
    TForm_RPM* Sweep = Form_RPM = Create_Form<TForm_RPM>(nullptr, Handed);
    EXPECT_EQ(&Sweep->Link, &Handed);
    // The sweep mark of every 'E' follows the start button: the main window, the link's
    // observer, asks the sweep window while it exists (and nothing once it went).
    Controller_Link_Observer& Reports = Main()->Link.Observer();
    EXPECT_FALSE(Reports.RPM_StartStop_Down());
    Sweep->Button_RPM_StartStop->Down(true);
    EXPECT_TRUE(Reports.RPM_StartStop_Down());
    Sweep->Free();
    EXPECT_FALSE(Reports.RPM_StartStop_Down());
}

}  // namespace
