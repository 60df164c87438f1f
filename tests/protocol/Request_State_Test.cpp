// The request state's rules on their own: which waiting requests merge, the order they are
// served and dropped in, what a close waits for and cancels, and where a Save or Load keeps
// its file and its place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "protocol/Request_Codes.h"
#include "protocol/Request_State.h"

namespace {

// A request as a test asks it: its code, and the file name of a Save or Load.
struct Asked {
    uint8_t Code;
    std::string File = "";
    Request_Target Target = Request_Target::Sequencer;
};

CFG_File_Choice File_Of(const std::string& Name)
{
    return Name.empty() ? CFG_File_Choice{} : CFG_File_Choice{"/cfg", Name, "/cfg/" + Name};
}

void Ask_All(Request_State_Class& S, const std::vector<Asked>& Requests)
{
    for (const Asked& A : Requests)
        ASSERT_TRUE(S.Ask(A.Code, A.Target, File_Of(A.File)));
}

// What waits for the sequencer, in the order it is dropped (the current first).
std::vector<std::pair<uint8_t, std::string>> Dropped(Request_State_Class& S)
{
    std::vector<std::pair<uint8_t, std::string>> Out;
    for (const Request_Entry& E : S.Drop())
        Out.emplace_back(E.Code, E.File.Name);
    return Out;
}

using Order = std::vector<std::pair<uint8_t, std::string>>;

struct Merge_Row {
    const char* Name;
    std::vector<Asked> Requests;
    Order Waiting;   // what the drop finds, in order
};

const Merge_Row Merge_Rows[] = {
    {"ReadAskedTwiceWaitsOnce", {{Request_Read_All}, {Request_Read_All}}, {{Request_Read_All, ""}}},
    {"TheInjectorsLatestStateTakesTheWaitingOnesPlace",
     {{Request_Read_All}, {Request_Gas_Fors}, {Request_Write_RPM_Tab}, {Request_Control_0_2}},
     {{Request_Read_All, ""}, {Request_Control_0_2, ""}, {Request_Write_RPM_Tab, ""}}},
    {"TheCarNumbersWriteTakesTheWholeWritesPlace",
     {{Request_Read_All}, {Request_Write_All}, {Request_Clear_Errors}, {Request_Write_Car}},
     {{Request_Read_All, ""}, {Request_Write_Car, ""}, {Request_Clear_Errors, ""}}},
    {"TheCarNumbersWriteTakesTheCurrentWholeWrite", {{Request_Write_All}, {Request_Write_Car}},
     {{Request_Write_Car, ""}}},
    {"ASaveOfTheSameFileAskedRightAgainWaitsOnce", {{Request_Read_All}, {Request_Save, "X.cfg"}, {Request_Save, "X.cfg"}},
     {{Request_Read_All, ""}, {Request_Save, "X.cfg"}}},
    {"SavesOfTwoFilesKeepTheirFiles", {{Request_Read_All}, {Request_Save, "X.cfg"}, {Request_Save, "Z.cfg"}},
     {{Request_Read_All, ""}, {Request_Save, "X.cfg"}, {Request_Save, "Z.cfg"}}},
    {"SaveLoadSaveOfOneFileKeepTheOrderAsked",
     {{Request_Read_All}, {Request_Save, "X.cfg"}, {Request_Load, "Y.cfg"}, {Request_Save, "X.cfg"}},
     {{Request_Read_All, ""}, {Request_Save, "X.cfg"}, {Request_Load, "Y.cfg"}, {Request_Save, "X.cfg"}}},
    {"TheCurrentSaveMergesOnlyWhileNothingWaitsBehindIt",
     {{Request_Save, "X.cfg"}, {Request_Read_All}, {Request_Save, "X.cfg"}},
     {{Request_Save, "X.cfg"}, {Request_Read_All, ""}, {Request_Save, "X.cfg"}}},
    {"AReadAfterALoadIsNotMergedWithTheReadBefore",
     {{Request_Read_All}, {Request_Load, "Y.cfg"}, {Request_Read_All}},
     {{Request_Read_All, ""}, {Request_Load, "Y.cfg"}, {Request_Read_All, ""}}},
    {"ARequestAfterALoadMergesWithOneAskedAfterIt",
     {{Request_Read_All}, {Request_Load, "Y.cfg"}, {Request_Write_All}, {Request_Write_Car}},
     {{Request_Read_All, ""}, {Request_Load, "Y.cfg"}, {Request_Write_Car, ""}}},
    {"TheLoadersRequestsWaitApartFromTheSequencers",
     {{Request_Read_All}, {Request_Write_RPM_Tab, "", Request_Target::Loader}, {Request_Save, "X.cfg"},
      {Request_Save, "X.cfg"}},
     {{Request_Read_All, ""}, {Request_Save, "X.cfg"}}},
};

void PrintTo(const Merge_Row& R, std::ostream* Out) { *Out << R.Name; }

class Request_State_Merge : public ::testing::TestWithParam<Merge_Row> {};

TEST_P(Request_State_Merge, WaitingRequestsMergeOnlyWhereTheOrderAskedStays)
{
    Request_State_Class S;
    ASSERT_NO_FATAL_FAILURE(Ask_All(S, GetParam().Requests));
    EXPECT_EQ(Dropped(S), GetParam().Waiting);
}

INSTANTIATE_TEST_SUITE_P(Rows, Request_State_Merge, ::testing::ValuesIn(Merge_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST(Request_State, NextServesTheWaitingRequestsInTheOrderAskedEachWithItsFile)
{
    Request_State_Class S;
    ASSERT_NO_FATAL_FAILURE(Ask_All(S, {{Request_Read_All}, {Request_Save, "X.cfg"}, {Request_Load, "Y.cfg"},
                                        {Request_Write_RPM_Tab, "", Request_Target::Loader}, {Request_Save, "X.cfg"}}));
    Order Served;
    while (S.Request_Code() != 0) {
        Served.emplace_back(S.Request_Code(), S.Request_File().Name);
        S.Request_Served();   // the sequencer hands back to the main poll
        S.Next();
    }
    EXPECT_EQ(Served, (Order{{Request_Read_All, ""}, {Request_Save, "X.cfg"}, {Request_Load, "Y.cfg"},
                              {Request_Save, "X.cfg"}}));
    // The loader's request was never the sequencer's; the loader takes it itself.
    EXPECT_TRUE(S.Waiting(Request_Write_RPM_Tab, Request_Target::Loader));
    EXPECT_TRUE(S.Take(Request_Write_RPM_Tab, Request_Target::Loader));
    EXPECT_FALSE(S.Take(Request_Write_RPM_Tab, Request_Target::Loader));
}

TEST(Request_State, ADropTakesEverySequencerRequestAndLeavesTheLoadersOwn)
{
    Request_State_Class S;
    ASSERT_NO_FATAL_FAILURE(Ask_All(S, {{Request_Write_All}, {Request_Loader_Entry, "", Request_Target::Loader},
                                        {Request_Save, "X.cfg"}}));
    EXPECT_EQ(Dropped(S), (Order{{Request_Write_All, ""}, {Request_Save, "X.cfg"}}));
    EXPECT_EQ(S.Request_Code(), 0);
    EXPECT_TRUE(Dropped(S).empty());
    EXPECT_TRUE(S.Waiting(Request_Loader_Entry, Request_Target::Loader));
    // Nothing of the sequencer's waits now: the next request is current at once.
    ASSERT_TRUE(S.Ask(Request_Read_All));
    EXPECT_EQ(S.Request_Code(), Request_Read_All);
}

TEST(Request_State, AFullQueueAndCodeZeroAskNothing)
{
    Request_State_Class S;
    EXPECT_FALSE(S.Ask(0));
    EXPECT_EQ(S.Request_Code(), 0);
    ASSERT_TRUE(S.Ask(Request_Read_All));
    for (std::size_t I = 0; I < Request_State_Class::Max_Waiting; ++I)
        ASSERT_TRUE(S.Ask(Request_Save, Request_Target::Sequencer, File_Of(std::to_string(I) + ".cfg")));
    EXPECT_FALSE(S.Ask(Request_Save, Request_Target::Sequencer, File_Of("Last.cfg")));
    EXPECT_EQ(S.Drop().size(), Request_State_Class::Max_Waiting + 1);
}

// What a close waits for, and what it cancels: rows of what waits and what runs.
struct Close_Row {
    const char* Name;
    std::vector<Asked> Requests;
    Script_Kind Running;
    bool Waits;        // Close_Work_Waiting before the cancel
    Order Kept;        // what waits after Close_Cancels
};

const Close_Row Close_Rows[] = {
    {"NothingWaits", {}, Script_Kind::Poll, false, {}},
    {"AReadIsCancelled", {{Request_Read_All}}, Script_Kind::Poll, false, {}},
    {"TheLoaderEntryIsCancelled", {{Request_Loader_Entry}}, Script_Kind::Poll, false, {}},
    {"AReadRunningIsNotWaitedFor", {}, Script_Kind::Read, false, {}},
    {"AWriteRunning", {}, Script_Kind::Write, true, {}},
    {"AWorkModeFrameRunning", {}, Script_Kind::Other, true, {}},
    {"ASaveBehindAReadIsWaitedForAndKept", {{Request_Read_All}, {Request_Save, "X.cfg"}}, Script_Kind::Poll, true,
     {{Request_Save, "X.cfg"}}},
    {"AWriteAndTheServiceTimersReadBehindIt", {{Request_Write_All}, {Request_Service_Time_Read}},
     Script_Kind::Poll, true, {{Request_Write_All, ""}}},
};

void PrintTo(const Close_Row& R, std::ostream* Out) { *Out << R.Name; }

class Request_State_Close : public ::testing::TestWithParam<Close_Row> {};

TEST_P(Request_State_Close, ACloseWaitsForWritesAndFilesAndCancelsReads)
{
    const Close_Row& R = GetParam();
    Request_State_Class S;
    ASSERT_NO_FATAL_FAILURE(Ask_All(S, R.Requests));
    S.Script_Loaded(R.Running);
    EXPECT_EQ(S.Close_Work_Waiting(), R.Waits);
    S.Close_Cancels();
    S.Script_Loaded(Script_Kind::Poll);
    EXPECT_EQ(S.Close_Work_Waiting(), !R.Kept.empty());
    EXPECT_EQ(Dropped(S), R.Kept);
}

INSTANTIATE_TEST_SUITE_P(Rows, Request_State_Close, ::testing::ValuesIn(Close_Rows),
                         [](const auto& I) { return std::string(I.param.Name); });

// A Save asked while something fills the page waits for it; otherwise it is written at once.
TEST(Request_State, ASaveWaitsWhileAReadTheConnectOrALoadIsAhead)
{
    const struct {
        Script_Kind Running;
        std::vector<Asked> Requests;
        bool Ahead;
    } Rows[] = {
        {Script_Kind::Poll, {}, false},
        {Script_Kind::Write, {{Request_Write_All}}, false},
        {Script_Kind::Read, {}, true},
        {Script_Kind::Connect, {}, true},
        {Script_Kind::Loader, {}, true},
        {Script_Kind::Poll, {{Request_Read_Calibration}}, true},
        {Script_Kind::Write, {{Request_Load, "Y.cfg"}}, true},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(static_cast<int>(R.Running));
        Request_State_Class S;
        ASSERT_NO_FATAL_FAILURE(Ask_All(S, R.Requests));
        S.Script_Loaded(R.Running);
        EXPECT_EQ(S.Page_Fill_Ahead(), R.Ahead);
    }
}

// The curve as a decode or an encode gives it: known, one output point marked.
Curve_Held Curve_With(int32_t Out_3)
{
    Curve_Held C;
    C.Out[3] = Out_3;
    C.Known = true;
    return C;
}

TEST(Request_State, ALinkLossForgetsTheControllersCarNumberAndItsPendingSave)
{
    Request_State_Class S;
    ASSERT_TRUE(S.Ask(Request_Write_All));
    S.Script_Loaded(Script_Kind::Write);
    S.Request_Served();
    S.Car_Number_Was_Read();
    S.Set_New_Frame(true);
    S.Page_Going_Out();
    S.Curve_Read(0, Curve_With(11));
    S.Curve_Encoded(1, Curve_With(22));
    ASSERT_TRUE(S.Ask(Request_Save, Request_Target::Sequencer, File_Of("X.cfg")));
    S.Link_Lost();
    EXPECT_EQ(S.Running_Kind(), Script_Kind::None);
    EXPECT_EQ(S.Running_Request(), 0);
    EXPECT_FALSE(S.Car_Number_Read());
    EXPECT_FALSE(S.New_Frame());
    EXPECT_FALSE(S.Page_Going());
    EXPECT_FALSE(S.Held_Curve(0).Known);
    // The curve the cut write was sending never becomes the controller's.
    EXPECT_FALSE(S.Write_Ended());
    EXPECT_FALSE(S.Held_Curve(1).Known);
    // What waits is the drop's to name, not the loss's to forget.
    EXPECT_EQ(S.Request_Code(), Request_Save);
}

// A script serves the request current when it is loaded, unless it is a poll or the
// connect, which serve none whatever waits; the connect also forgets the car number read.
TEST(Request_State, AScriptLoadedServesTheCurrentRequestUnlessItIsAPollOrTheConnect)
{
    const struct {
        Script_Kind Kind;
        uint8_t Serves;
    } Rows[] = {
        {Script_Kind::Write, Request_Write_All}, {Script_Kind::Read, Request_Write_All},
        {Script_Kind::Other, Request_Write_All}, {Script_Kind::Loader, Request_Write_All},
        {Script_Kind::Poll, 0},                  {Script_Kind::None, 0},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(static_cast<int>(R.Kind));
        Request_State_Class S;
        ASSERT_TRUE(S.Ask(Request_Write_All));
        S.Script_Loaded(R.Kind);
        EXPECT_EQ(S.Running_Kind(), R.Kind);
        EXPECT_EQ(S.Running_Request(), R.Serves);
        S.Script_Ended();
        EXPECT_EQ(S.Running_Kind(), Script_Kind::None);
        EXPECT_EQ(S.Running_Request(), 0);
    }
    Request_State_Class S;
    S.Car_Number_Was_Read();
    S.Connect_Started();
    EXPECT_EQ(S.Running_Kind(), Script_Kind::Connect);
    EXPECT_FALSE(S.Car_Number_Read());
}

TEST(Request_State, AWriteEndedWholeMakesTheCurvesItSentTheControllers)
{
    Request_State_Class S;
    S.Curve_Read(0, Curve_With(11));
    S.Curve_Encoded(1, Curve_With(22));
    EXPECT_FALSE(S.Held_Curve(1).Known);   // only once the write ends
    EXPECT_FALSE(S.Write_Ended());         // it did not carry the page
    EXPECT_EQ(S.Held_Curve(0).Out[3], 11);   // not sent: kept as held
    EXPECT_TRUE(S.Held_Curve(1).Known);
    EXPECT_EQ(S.Held_Curve(1).Out[3], 22);
    // What was encoded is taken once: a later write's end does not take it again.
    S.Curve_Read(1, Curve_With(33));
    S.Write_Ended();
    EXPECT_EQ(S.Held_Curve(1).Out[3], 33);
}

// The page is what the controller holds after a whole configuration went out or came in,
// unless the page changed while the write was going.
TEST(Request_State, ThePageIsTheControllersAfterAWholeWriteUnlessItChangedMeanwhile)
{
    const struct {
        const char* Case;
        bool Changed_While_Going;
        bool Page_Went;
    } Rows[] = {{"whole write", false, true}, {"changed while going", true, false}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Case);
        Request_State_Class S;
        S.Page_Changed();
        S.Page_Going_Out();
        if (R.Changed_While_Going)
            S.Page_Changed();
        EXPECT_EQ(S.Write_Ended(), R.Page_Went);
        EXPECT_EQ(S.Page_Unsent(), !R.Page_Went);
        EXPECT_FALSE(S.Page_Going());
        S.Page_Read();
        EXPECT_FALSE(S.Page_Unsent());
    }
}

}  // namespace
