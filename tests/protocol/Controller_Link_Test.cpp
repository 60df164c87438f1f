// The controller link as an object of its own: a link the test makes holds its dialogue
// apart from the program's link, and Reset() gives back the link as it was made.
#include "protocol/Controller_Link.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "common/Test_Link_Observer.h"
#include "main/Process_State.h"
#include "protocol/Request_Codes.h"

namespace {

class Controller_Link_Test : public ::testing::Test {
protected:
    void SetUp() override { Reset_All_State(); }
    void TearDown() override { Reset_All_State(); }
};

// A time no system clock shows now: the clock a test sets for the history copies.
constexpr std::time_t Test_Clock_Time = 7;

// What a row changes on a link, and whether that part of the link is as a new link has it.
struct Reset_Row {
    const char* Part;
    std::function<void(Controller_Link&)> Change;
    std::function<bool(const Controller_Link&, const Controller_Link&)> Same;
};

TEST_F(Controller_Link_Test, ResetGivesBackEveryPartAsALinkJustMade)
{
    const Reset_Row Rows[] = {
        {"frame lengths",
         [](Controller_Link& L) { L.Frame_Length = 11, L.Reply_Length = 40, L.Write_Frame_Length = 67; },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.Frame_Length == N.Frame_Length && L.Reply_Length == N.Reply_Length &&
                    L.Write_Frame_Length == N.Write_Frame_Length;
         }},
        {"buffers", [](Controller_Link& L) { L.TX_Frame[7] = L.Sent_Frame[0] = L.RX_Frame[257] = 0x61; },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.TX_Frame[7] == N.TX_Frame[7] && L.Sent_Frame[0] == N.Sent_Frame[0] &&
                    L.RX_Frame[257] == N.RX_Frame[257];
         }},
        {"table transfer", [](Controller_Link& L) { L.RPM_Tab_Cols = 14, L.RPM_Tab_Position = 64, L.RPM_Tab_Image[3] = 9; },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.RPM_Tab_Cols == N.RPM_Tab_Cols && L.RPM_Tab_Position == N.RPM_Tab_Position &&
                    L.RPM_Tab_Image[3] == N.RPM_Tab_Image[3];
         }},
        {"probes and password block", [](Controller_Link& L) { L.Probe_Count = 3, L.Password_Write_Block[0] = 'Q'; },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.Probe_Count == N.Probe_Count && L.Password_Write_Block == N.Password_Write_Block;
         }},
        {"script", [](Controller_Link& L) { L.Script_Add(21), L.Script_Flag_27 = 1, L.Sweep_Flag = 1; },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.Script_PC == N.Script_PC && L.Script[1] == N.Script[1] && L.Script_Flag_27 == N.Script_Flag_27 &&
                    L.Sweep_Flag == N.Sweep_Flag;
         }},
        {"requests", [](Controller_Link& L) { L.Ask_Request(Request_Read_All), L.Ask_Request(Request_Write_Car); },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.Request_State.Request_Code() == N.Request_State.Request_Code() &&
                    L.Request_Waiting(Request_Write_Car) == N.Request_Waiting(Request_Write_Car);
         }},
        {"timers", [](Controller_Link& L) { L.Timer_Wait->Enabled(true); },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.Timer_Wait->Enabled() == N.Timer_Wait->Enabled();
         }},
        {"car file",
         [](Controller_Link& L) {
             L.CFG_File_Named = true, L.Car_File_State = 2, L.Load_Path = "/x/AB1.cfg";
             L.History_Clock = [] { return Test_Clock_Time; };
         },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.CFG_File_Named == N.CFG_File_Named && L.Car_File_State == N.Car_File_State &&
                    L.Load_Path == N.Load_Path &&
                    (L.History_Clock() == Test_Clock_Time) == (N.History_Clock() == Test_Clock_Time);
         }},
        {"codecs", [](Controller_Link& L) { L.CFG_ID_Received = 0x1234, L.CFG_Reply_Cursor = 9; },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.CFG_ID_Received == N.CFG_ID_Received && L.CFG_Reply_Cursor == N.CFG_Reply_Cursor;
         }},
        {"write lists", [](Controller_Link& L) { L.Add_Block_Code('B'), L.CFG_Letter_Mark('K'), L.Work_Script_Select = 2; },
         [](const Controller_Link& L, const Controller_Link& N) {
             return L.Block_List.Count == N.Block_List.Count && L.Transmit_Now_Code == N.Transmit_Now_Code &&
                    L.CFG_Marked_Letters() == N.CFG_Marked_Letters() && L.Work_Script_Select == N.Work_Script_Select;
         }},
    };
    const Controller_Link New;
    for (const Reset_Row& R : Rows) {
        SCOPED_TRACE(R.Part);
        Controller_Link L;
        R.Change(L);
        ASSERT_FALSE(R.Same(L, New)) << "the row changes nothing";
        L.Reset();
        EXPECT_TRUE(R.Same(L, New));
    }
}

// A handler plugged into a slot goes with a reset; the sequencer's own handlers stay in
// their slots and cannot be plugged over.
TEST_F(Controller_Link_Test, ResetEmptiesPluggedSlotsAndKeepsTheSequencersOwn)
{
    Controller_Link L;
    EXPECT_FALSE(L.Script_Set_Action(21, [] {}));            // the probe is the sequencer's
    ASSERT_TRUE(L.Script_Set_Action(32, [] {}));             // a decoder's slot
    ASSERT_TRUE(L.Set_CFG_Encoder('B', [] {}));
    L.Reset();
    EXPECT_TRUE(static_cast<bool>(L.Script_Action_Slot(21)));
    EXPECT_FALSE(static_cast<bool>(L.Script_Action_Slot(32)));
    L.Set_CFG_Parameter('B');   // no encoder: nothing is armed
    EXPECT_FALSE(L.Frame_Pending);
}

// A link's scripts, frames, requests and registered codecs work on that link: another
// link (a second window's) sees none of it.
TEST_F(Controller_Link_Test, ALinkKeepsItsDialogueApartFromAnotherLink)
{
    Controller_Link Program;
    Program.Param_Codecs_Init();
    Program.CLB_Codec_Init();
    const uint32_t Program_Connects = Program.Script_Connect_Count;
    Controller_Link L;
    std::vector<std::string> Shown;
    Test_Link_Observer Watch(L);
    Watch.On_Show_Message = [&](uint8_t, const std::string& Text, int32_t) { Shown.push_back(Text); };
    L.Param_Codecs_Init();
    L.CLB_Codec_Init();

    L.Script_Connect();   // the probe is armed on this link
    EXPECT_TRUE(L.Frame_Pending);
    EXPECT_EQ(L.TX_Frame[1], 0x21);
    EXPECT_TRUE(L.Timer_Sending->Enabled());
    EXPECT_EQ(L.Script_Connect_Count, 1u);
    EXPECT_EQ(L.Request_State.Running_Kind(), Script_Kind::Connect);

    L.Set_CFG_Parameter('B');   // a letter's encoder arms its frame on this link
    EXPECT_EQ(L.TX_Frame[1], 'B');
    L.Encode_CLB_Sub_Block(0x81);
    EXPECT_EQ(L.TX_Frame[1], 0x81);
    EXPECT_TRUE(L.Ask_Request(Request_Write_All));
    EXPECT_GT(L.Build_Full_List(), 0);

    EXPECT_FALSE(Program.Frame_Pending);
    EXPECT_EQ(Program.TX_Frame[1], 0);
    EXPECT_FALSE(Program.Timer_Sending->Enabled());
    EXPECT_EQ(Program.Script_Connect_Count, Program_Connects);
    EXPECT_EQ(Program.Request_State.Running_Kind(), Script_Kind::None);
    EXPECT_EQ(Program.Request_State.Request_Code(), 0);
    EXPECT_EQ(Program.Block_List.Count, 0);
    EXPECT_TRUE(Shown.empty());
}

}  // namespace
