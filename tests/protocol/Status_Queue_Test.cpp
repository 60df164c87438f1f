// Status line queue, reception status texts and the link-quality percentage.
#include "data/Globals.h"
#include "data/Settings.h"
#include "protocol/Controller_Link.h"
#include "protocol/Status_Queue.h"
#include "language/Language.h"
#include "main/Process_State.h"
#include "common/Test_Link_Observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test starts from a fresh Reset_All_State; the fixture watches the link through Watch and
// records every status-timer switch in Timer and every reported status-line change in Lines, so
// tests can check what reached the display as well as the queue fields.
class Status_Queue_Test : public ::testing::Test {
protected:
  Controller_Link link;

  void SetUp() override {
    Reset_All_State();
    link.Observe(&Watch);
    Watch.On_Status_Timer_Enable = [this](bool on) { Timer.push_back(on); };
    Watch.On_Status_Line_Changed = [this](const Status_Line_State& s) { Lines.push_back(s); };
  }
  void TearDown() override { Reset_All_State(); }

  // The queue is indexed from 1, so slots 1 to Count hold the queued texts in order; slot 0 is
  // never read.
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    for (int i = 1; i <= link.Status_Queue.Count; ++i) out.push_back(link.Status_Queue.Text[i]);
    return out;
  }
  Test_Link_Observer Watch{link};
  std::vector<bool> Timer;
  std::vector<Status_Line_State> Lines;
};

TEST_F(Status_Queue_Test, AddShowsAtOnceAndQueuesATextOnce) {
  // The first text is shown as soon as it is added, in its own colour, and the rotation timer is
  // started.
  link.Add_Status_Message(clRed, "Engine off");
  EXPECT_TRUE(link.Status_Line.Visible);
  EXPECT_EQ(link.Status_Line.Text, "Engine off");
  EXPECT_EQ(link.Status_Line.Colour, clRed);
  EXPECT_TRUE(link.Status_Line.Timer_On);
  EXPECT_EQ(link.Status_Message_Shown, 1);
  const std::size_t lines = Lines.size();
  // A text already in the queue is ignored even with another colour: the queue keeps one entry,
  // still clRed, and no line change is reported.
  link.Add_Status_Message(clLime, "Engine off");
  EXPECT_EQ(Queued(), std::vector<std::string>{"Engine off"});
  EXPECT_EQ(Lines.size(), lines);  // the display is not changed either
  EXPECT_EQ(link.Status_Queue.Colour[1], clRed);
}

TEST_F(Status_Queue_Test, RotationGoesThroughSlotsInQueueOrderAndWraps) {
  link.Add_Status_Message(clRed, "A");
  link.Add_Status_Message(clLime, "B");
  link.Add_Status_Message(clAqua, "C");
  // Current is the slot being shown, and the last text added is shown at once, so it points at
  // slot 3.
  EXPECT_EQ(link.Status_Queue.Current, 3);
  link.Next_Status_Message();
  EXPECT_EQ(link.Status_Line.Text, "A");
  EXPECT_EQ(link.Status_Line.Colour, clRed);
  link.Next_Status_Message();
  EXPECT_EQ(link.Status_Line.Text, "B");
  Timer.clear();
  // Timer was cleared just before, so the false-then-true pair is the stop and restart made while
  // moving from B to C.
  link.Next_Status_Message();
  EXPECT_EQ(link.Status_Line.Text, "C");
  EXPECT_EQ(Timer, (std::vector<bool>{false, true}));  // the count restarts with each text
}

TEST_F(Status_Queue_Test, RemoveCompactsTheQueueAndShowsTheNextSlot) {
  link.Add_Status_Message(clRed, "A");
  link.Add_Status_Message(clLime, "B");
  link.Add_Status_Message(clAqua, "C");
  link.Next_Status_Message();  // shows A (slot 1)
  // B leaves slot 2, C moves down into it, and slot 3 goes back to clBtnFace with empty text;
  // Current is still 1, so the next slot, 2, now holding C, is shown.
  link.Remove_Status_Message("B");
  EXPECT_EQ(Queued(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(link.Status_Queue.Colour[2], clAqua);
  EXPECT_EQ(link.Status_Queue.Colour[3], clBtnFace);
  EXPECT_TRUE(link.Status_Queue.Text[3].empty());
  EXPECT_EQ(link.Status_Line.Text, "C");  // the slot after Current
  link.Remove_Status_Message("C");
  EXPECT_EQ(link.Status_Line.Text, "A");  // wrapped to 1
  // A text that is not in the queue changes neither the queue nor the line.
  link.Remove_Status_Message("not queued");
  EXPECT_EQ(Queued(), std::vector<std::string>{"A"});
  EXPECT_EQ(link.Status_Line.Text, "A");
  // Removing the last entry clears the line and stops the timer.
  link.Remove_Status_Message("A");
  EXPECT_FALSE(link.Status_Line.Visible);
  EXPECT_EQ(link.Status_Line.Colour, clBtnFace);
  EXPECT_EQ(link.Status_Line.Text, "");
  EXPECT_FALSE(link.Status_Line.Timer_On);
  EXPECT_EQ(link.Status_Message_Shown, 0);
}

TEST_F(Status_Queue_Test, RemoveFromEmptyQueueStopsTheTimerAndKeepsTheLine) {
  // Show_Status_Text puts text on the line without queuing it, so removing a text from the empty
  // queue only stops the timer.
  link.Show_Status_Text(clLime, "Engine on");
  link.Remove_Status_Message("Engine off");
  EXPECT_FALSE(link.Status_Line.Timer_On);
  EXPECT_TRUE(link.Status_Line.Visible);
  EXPECT_EQ(link.Status_Line.Text, "Engine on");
}

TEST_F(Status_Queue_Test, TextShownOnceIsHiddenAtTheNextTickWhenNothingIsQueued) {
  link.Show_Status_Text(clLime, "Saved");
  EXPECT_TRUE(link.Status_Line.Visible);
  EXPECT_TRUE(link.Status_Line.Timer_On);
  EXPECT_EQ(link.Status_Queue.Count, 0);
  // With Count 0 the next tick has nothing to rotate to, so a shown-once text is hidden and the
  // timer stops.
  link.Next_Status_Message();
  EXPECT_FALSE(link.Status_Line.Visible);
  EXPECT_FALSE(link.Status_Line.Timer_On);
}

TEST_F(Status_Queue_Test, FullQueueDropsFurtherTextsWithoutOverrun) {
  for (int i = 1; i <= 10; ++i) link.Add_Status_Message(clRed, "T" + std::to_string(i));
  ASSERT_EQ(link.Status_Queue.Count, 10);
  // Ten slots is the limit: T11 is dropped and T10 stays on the line.
  link.Add_Status_Message(clLime, "T11");
  EXPECT_EQ(link.Status_Queue.Count, 10);
  EXPECT_EQ(link.Status_Queue.Text[10], "T10");
  EXPECT_EQ(link.Status_Line.Text, "T10");
  // After a removal there is room again.
  link.Remove_Status_Message("T1");
  // Removing T1 shifts T2 to T10 down one slot, so T11 lands in slot 10.
  link.Add_Status_Message(clLime, "T11");
  EXPECT_EQ(link.Status_Queue.Count, 10);
  EXPECT_EQ(link.Status_Queue.Text[10], "T11");
  EXPECT_EQ(link.Status_Queue.Text[1], "T2");
}

TEST_F(Status_Queue_Test, ReceptionTextsComeFromTheLanguage) {
  const std::string on = Language_Text("Error_Receiv_Data_On");
  const std::string off = Language_Text("Error_Receiv_Data_Off");
  ASSERT_FALSE(on.empty());
  // The reception-on text is queued and shown in clAqua.
  link.Receiv_Data_On();
  EXPECT_EQ(Queued(), std::vector<std::string>{on});
  EXPECT_EQ(link.Status_Line.Colour, clAqua);
  // Going off removes the on text and shows the off text once in clLime, without queuing it.
  link.Receiv_Data_Off();
  EXPECT_EQ(link.Status_Queue.Count, 0);
  EXPECT_TRUE(link.Status_Line.Visible);
  EXPECT_EQ(link.Status_Line.Text, off);
  EXPECT_EQ(link.Status_Line.Colour, clLime);
}

// ---- link quality ----

TEST_F(Status_Queue_Test, LinkTuningSpreadsTheFallOverTheWatchdogTime) {
  // With a 5000 ms watchdog, a 60 ms reply delay gives a step of 2 and a 93 ms tick, and a 1000 ms
  // delay gives a step of 2 and a 74 ms tick.
  Link_Quality_Timing t = Link_Quality_Tuning(5000, 60);
  EXPECT_EQ(t.Step, 2);
  EXPECT_EQ(t.Interval, 93);
  t = Link_Quality_Tuning(5000, 1000);
  EXPECT_EQ(t.Step, 2);
  EXPECT_EQ(t.Interval, 74);
  // Any delay ends, and the tick is never shorter than 60 ms.
  for (int delay : {0, 1, 500, 4400, 4900, 5000, 6000, 100000, -100}) {
    t = Link_Quality_Tuning(5000, delay);
    EXPECT_GE(t.Step, 1) << delay;
    EXPECT_LE(t.Step, 100) << delay;
    EXPECT_GE(t.Interval, 60) << delay;
  }
}

TEST_F(Status_Queue_Test, LinkPercentFallsAfterAReplyAndStopsAtZero) {
  EXPECT_EQ(link.Link_Quality_Full(60), 80);
  EXPECT_EQ(link.Link_Percent, 100);
  EXPECT_EQ(link.Link_Quality_Tick(80, 60, 5000), 93);  // first tick: re-tuned, not lowered
  EXPECT_EQ(link.Link_Percent, 100);
  // After the re-tuning tick, each tick lowers the percentage by the step of 2, so 100 falls to
  // 98.
  EXPECT_EQ(link.Link_Quality_Tick(93, 60, 5000), 0);
  EXPECT_EQ(link.Link_Percent, 98);
  int ticks = 1;
  while (link.Link_Percent > 0 && ticks < 1000) {
    link.Link_Quality_Tick(93, 60, 5000);
    ++ticks;
  }
  // 100 / 2 = 50 ticks, the first of them counted before the loop, bring the percentage to 0.
  EXPECT_EQ(ticks, 50);
  // One more tick leaves it at 0 rather than going below.
  link.Link_Quality_Tick(93, 60, 5000);
  EXPECT_EQ(link.Link_Percent, 0);
  EXPECT_EQ(Link_Percent_Text(link.Link_Percent), "0%");
}

TEST_F(Status_Queue_Test, LinkTickNeverLooksLikeTheFirstTickAgain) {
  // With a reply delay of 73 the tuned tick would equal the first-tick marker 93.
  link.Link_Quality_Full(73);
  const int32_t interval = link.Link_Quality_Tick(93, 73, 5000);
  ASSERT_NE(interval, 93);
  // Feeding the returned interval back must count as an ordinary tick, so the percentage drops
  // below 100.
  link.Link_Quality_Tick(interval, 73, 5000);
  EXPECT_LT(link.Link_Percent, 100);
}

TEST_F(Status_Queue_Test, LinkColourBandsChangeAtTheirBounds) {
  // Each band bound belongs to the lower band: the colour changes between 30 and 31 and between 90
  // and 91, and the font colour between 50 and 51.
  EXPECT_EQ(Link_Quality_Colour(30).Colour, 0x0000FF);
  EXPECT_EQ(Link_Quality_Colour(31).Colour, 0x0080FF);
  EXPECT_EQ(Link_Quality_Colour(50).Font_Colour, 0xFFFFFF);
  EXPECT_EQ(Link_Quality_Colour(51).Font_Colour, 0xFF0000);
  EXPECT_EQ(Link_Quality_Colour(90).Colour, 0x00FFB9);
  EXPECT_EQ(Link_Quality_Colour(91).Colour, 0x00FF00);
}

}  // namespace
