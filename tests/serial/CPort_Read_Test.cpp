// Reading a reply without holding the user-interface thread: the port component as the main
// window sets it up (9600 baud, read interval 2000 ms, opened on the event loop's thread),
// on the slave of a pseudo-terminal whose master plays the controller.
#include "serial/CPort.h"
#include "main/Process_State.h"

#include <sys/resource.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/comm/Pty_Pair.h"

namespace {

// The main window's read interval: a reply that stops short ends this long after its last byte.
constexpr int Read_Interval_Ms = 2000;
// One byte at 9600 baud, 8-N-1 (10 bits on the line).
constexpr auto Byte_Time = std::chrono::microseconds(1042);
// A live-data reply's length.
constexpr int Reply_Size = 65;
// Only a safety net for a broken build: every wait below ends on its event.
constexpr int Give_Up_Ms = 20000;

class ComPort_Read : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset_All_State();
    Port.SetPort(Pty.Slave_Path);
    Port.Timeouts().SetReadInterval(Read_Interval_Ms);
    // As the main window does: the reply's first bytes start its read.
    Port.OnRxChar = [this](TCustomComPort* Sender, int) {
      ++Rx_Chars;
      if (Read_Started) return;
      Read_Started = true;
      In_ReadAsync = true;
      Sender->ReadAsync(Buffer, Expected, [this](int32_t N) {
        ++Dones;
        Done_Inside_Call = In_ReadAsync;
        Got = std::string(Buffer, static_cast<size_t>(N > 0 ? N : 0));
        if (Loop.isRunning()) Loop.quit();
      });
      In_ReadAsync = false;
      {
        std::lock_guard<std::mutex> Lock(Begun_Mutex);
        Read_Begun = true;
      }
      Begun.notify_all();
    };
  }
  void TearDown() override {
    Port.Close();
    Reset_All_State();
  }

  // Runs the event loop until the read's end (or, failing that, until the safety net).
  void Run_Until_Done() {
    if (Dones > 0) return;
    QTimer Give_Up;
    Give_Up.setSingleShot(true);
    QObject::connect(&Give_Up, &QTimer::timeout, &Loop, &QEventLoop::quit);
    Give_Up.start(Give_Up_Ms);
    Loop.exec();
  }

  Pty_Pair Pty;
  TComPort Port;
  QEventLoop Loop;
  char Buffer[300] = {};
  int Expected = Reply_Size;
  bool Read_Started = false;
  bool In_ReadAsync = false;
  bool Done_Inside_Call = false;
  int Rx_Chars = 0;
  int Dones = 0;
  std::string Got;
  // The read has begun on the window thread: a sender that wants the reply's rest to arrive
  // during the read waits for it (a loaded machine may run the window thread late).
  std::mutex Begun_Mutex;
  std::condition_variable Begun;
  bool Read_Begun = false;
  void Wait_Read_Begun() {
    std::unique_lock<std::mutex> Lock(Begun_Mutex);
    Begun.wait_for(Lock, std::chrono::milliseconds(Give_Up_Ms), [this] { return Read_Begun; });
  }
};

std::string Reply_Bytes(size_t N) {
  std::string R;
  for (size_t I = 0; I < N; ++I) R += static_cast<char>('A' + I % 26);
  return R;
}

long Thread_Wakes() {
  rusage U{};
  getrusage(RUSAGE_THREAD, &U);
  return U.ru_nvcsw;
}

}  // namespace

// However its bytes come, a reply is handed over whole, once; at the line's pace the thread
// wakes a few times for it, not once per byte.
TEST_F(ComPort_Read, A_Reply_Is_Handed_Over_Whole_Once) {
  enum class Arrival { Before_The_Read, Paced_At_9600_Baud, In_Two_Bursts };
  struct Row {
    const char* Name;
    Arrival How;
    bool Done_At_Once;   // the bytes were there: Done ran inside ReadAsync
  };
  const Row Rows[] = {
      {"all there when the read begins", Arrival::Before_The_Read, true},
      {"byte by byte at the line's rate", Arrival::Paced_At_9600_Baud, false},
      {"in two bursts", Arrival::In_Two_Bursts, false},
  };
  const std::string Reply = Reply_Bytes(Reply_Size);
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Read_Started = false;
    {
      std::lock_guard<std::mutex> Lock(Begun_Mutex);
      Read_Begun = false;
    }
    Dones = Rx_Chars = 0;
    Got.clear();
    Port.Open();
    ASSERT_FALSE(ComPortError);
    std::thread Sender;
    switch (R.How) {
      case Arrival::Before_The_Read:
        Pty.Send(Reply);
        break;
      case Arrival::Paced_At_9600_Baud:
        Sender = std::thread([&] {
          Pty.Send(Reply.substr(0, 1));
          Wait_Read_Begun();
          for (char C : Reply.substr(1)) {
            std::this_thread::sleep_for(Byte_Time);
            Pty.Send(std::string(1, C));
          }
        });
        break;
      case Arrival::In_Two_Bursts:
        Sender = std::thread([&] {
          Pty.Send(Reply.substr(0, 20));
          Wait_Read_Begun();
          Pty.Send(Reply.substr(20));
        });
        break;
    }
    const long Wakes_Before = Thread_Wakes();
    Run_Until_Done();
    const long Wakes = Thread_Wakes() - Wakes_Before;
    if (Sender.joinable()) Sender.join();
    EXPECT_EQ(Dones, 1);
    EXPECT_EQ(Got, Reply);
    EXPECT_EQ(Done_Inside_Call, R.Done_At_Once);
    EXPECT_FALSE(Port.ReadPending());
    EXPECT_FALSE(ComPortError);
    EXPECT_EQ(Rx_Chars, 1) << "the bytes of a pending read raise no further OnRxChar";
    if (R.How == Arrival::Paced_At_9600_Baud) {
      EXPECT_LT(Wakes, 16) << "one wake-up per byte would be about " << Reply_Size;
    }
    Port.Close();
  }
}

// While a reply is on its way the thread serves its other work: here a 2 ms timer of the
// same thread sends the reply's second half only once it has run during the read. A read
// that held the thread would end after the read interval with the first half alone.
TEST_F(ComPort_Read, The_Thread_Is_Free_While_A_Reply_Arrives) {
  const std::string Reply = Reply_Bytes(Reply_Size);
  Port.Open();
  ASSERT_FALSE(ComPortError);
  int Ticks_While_Reading = 0;
  QTimer Other_Work;
  Other_Work.setTimerType(Qt::PreciseTimer);
  QObject::connect(&Other_Work, &QTimer::timeout, [&] {
    if (!Port.ReadPending()) return;
    if (Ticks_While_Reading++ == 0) Pty.Send(Reply.substr(10));
  });
  Other_Work.start(2);
  Pty.Send(Reply.substr(0, 10));
  Run_Until_Done();
  EXPECT_EQ(Dones, 1);
  EXPECT_EQ(Got, Reply);
  EXPECT_GE(Ticks_While_Reading, 1);
  EXPECT_FALSE(ComPortError);
}

// A reply that stops short ends as a blocking read would: after the read interval, with the
// bytes that came and no port error; the port then raises OnRxChar for new bytes again.
TEST_F(ComPort_Read, A_Short_Reply_Ends_After_The_Interval_With_Its_Bytes) {
  // The rule is the interval's, whatever its length: a short one keeps the test short.
  constexpr int Short_Interval_Ms = 200;
  Port.Timeouts().SetReadInterval(Short_Interval_Ms);
  Expected = 5;
  Port.Open();
  Pty.Send("a\x26" "bc");
  Run_Until_Done();
  EXPECT_EQ(Dones, 1);
  EXPECT_EQ(Got, "a\x26" "bc");
  EXPECT_FALSE(Port.ReadPending());
  EXPECT_FALSE(ComPortError);
  Pty.Send("xyz");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rx_Chars == 2; }, Give_Up_Ms));
  EXPECT_EQ(Dones, 1);
}

// A read cut off mid-reply ends cleanly: a device that goes away ends it with the bytes so
// far and the port error flag set; a port closed by its owner, or a read of its own, drops
// it without a call (the rest of the reply then raises OnRxChar as new bytes do); either
// way nothing stays pending and the port opens and reads again.
TEST_F(ComPort_Read, A_Read_Cut_Off_Mid_Reply_Ends_Cleanly) {
  enum class Cut { Device_Goes_Away, Port_Closed, Blocking_Read };
  struct Row {
    const char* Name;
    Cut How;
    int Dones;
    bool Port_Error;
  };
  const Row Rows[] = {
      {"the device goes away", Cut::Device_Goes_Away, 1, true},
      {"the owner closes the port", Cut::Port_Closed, 0, false},
      {"the owner reads for itself", Cut::Blocking_Read, 0, false},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Pty_Pair Line;
    Port.SetPort(Line.Slave_Path);
    Read_Started = false;
    Dones = 0;
    Got.clear();
    Port.Open();
    ASSERT_FALSE(ComPortError);
    Line.Send("a\x26" "cd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Port.ReadPending(); }, Give_Up_Ms));
    switch (R.How) {
      case Cut::Device_Goes_Away:
        Line.Close_Master();
        Run_Until_Done();
        break;
      case Cut::Port_Closed:
        Port.Close();
        break;
      case Cut::Blocking_Read: {
        char Own[8];
        Port.Timeouts().SetReadInterval(-1);   // what is there, at once
        Port.Read(Own, 8);
        Port.Timeouts().SetReadInterval(Read_Interval_Ms);
        EXPECT_FALSE(Port.ReadPending());
        const int Raised = Rx_Chars;
        Line.Send(Reply_Bytes(Reply_Size - 4));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Rx_Chars > Raised; }, Give_Up_Ms));
        break;
      }
    }
    EXPECT_FALSE(Port.ReadPending());
    EXPECT_EQ(Dones, R.Dones);
    EXPECT_EQ(ComPortError, R.Port_Error);
    if (R.How == Cut::Device_Goes_Away) {
      EXPECT_LE(Got.size(), 4u);
      EXPECT_EQ(Port.Write("x", 1), 0);   // the flag holds every write
    }
    Port.Close();
    ComPortError = false;

    // The port opens on a live line and reads the next reply.
    Pty_Pair Next;
    Port.SetPort(Next.Slave_Path);
    Read_Started = false;
    Dones = 0;
    Port.Open();
    Next.Send(Reply_Bytes(Reply_Size));
    Run_Until_Done();
    EXPECT_EQ(Dones, 1);
    EXPECT_EQ(Got, Reply_Bytes(Reply_Size));
    Port.Close();
  }
}
