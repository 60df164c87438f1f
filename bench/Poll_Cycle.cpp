// Poll cycle timing: the program's real main window, port component, timers and script
// sequencer against the controller emulator on a pseudo-terminal, with Reply_Delay 60.
// The emulator hands each reply over one byte at a time, as a controller's UART does at
// 9600 baud, and the window is drawn by a real X server (an Xvfb of its own, when Xvfb is
// installed and QT_QPA_PLATFORM is not set; else offscreen). Once the connect script has
// fallen into the endless live-data poll (0x26) and the window's start-up watches have ended
// (no single-shot timer of the program has fired for Start_Up_Quiet_Ms: the window's frame
// watch ticks every 20 ms while it runs), a run of cycles is measured, as the program
// polls for the rest of a technician's session:
//   - the cycle from the reply's first byte on the line to the next frame's first byte,
//     beside its floor, the reply's line time plus Reply_Delay (median and their ratio);
//   - the gap from the last byte of a reply to the first byte of the next frame, as the
//     emulator sees them (median, 99th percentile, and the same minus Reply_Delay);
//   - the program's CPU time and context switches per poll and its share of one core;
//   - the time from the program's start (its application object) to its first probe on
//     the wire, and its resident memory once started and once polling steadily.
// The last lines ("figure", a name and a value, tab-separated) repeat the main figures for
// a table of several runs side by side.
//
// The emulator runs in a child process, so the CPU time of this process is the program's
// own (plus one idle watcher thread). Both processes stamp with the monotonic clock, so
// their time stamps compare directly. The emulator process and the X server end with the
// benchmark, also when a signal ends it (timeout, Ctrl+C).
//
// Usage: bench_Poll_Cycle [cycles] [--page NAME] [--at-once] [--osc] [--table] [--ico] [--census]
//                         [--loop-gaps]
//   cycles     default 500
//   --page     the page shown while polling: general (the default), configuration,
//              calibration, oscilloscope, errors, settings or about
//   --at-once  the emulator writes each reply in one piece (no line pacing)
//   --osc      the Oscilloscope page is shown with Start down: live traces drawn each poll
//   --table    the Configuration page shows the R.P.M.-dependence table: its live cell
//              and trail follow each poll
//   --ico      all fourteen big-digit windows are open (as a click on each value of the
//              General page opens them), each showing its value after every poll
//   --census   also counts, per poll, the paint events by widget, the paint cycles of the
//              window and the timer ticks by interval (the counting costs CPU of its own:
//              read its CPU figures as a run of their own)
//   --loop-gaps  a 2 ms timer in the program's event loop: the gaps between its ticks show
//              how long the loop served nothing (median, 99th percentile, max). Its ticks
//              cost CPU of their own: read the CPU figures of a run without it
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <map>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "data/Globals.h"
#include "data/Key_File.h"
#include "data/Settings.h"
#include "emulator/Emulator.h"
#include "main/Main_Form.h"
#include "main/Program.h"
#include "platform/ui/Application.h"
#include "protocol/Frames.h"
#include "windows/ICO_Window.h"

namespace {

constexpr int Reply_Delay_Ms = 60;
constexpr int Line_Baud = 9600;
constexpr double Byte_Time_Ms = 10.0 * 1000.0 / Line_Baud;   // start, 8 data, stop bits
constexpr size_t Steady_Polls = 20;     // consecutive 0x26 exchanges that count as steady
constexpr int Steady_Timeout_Ms = 60000;
constexpr int Start_Up_Quiet_Ms = 1000;   // no single-shot timer fired: the start-up watches ended
constexpr int Hard_Timeout_S = 300;

using Clock = std::chrono::steady_clock;

int64_t Ns(Clock::time_point T)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(T.time_since_epoch()).count();
}

// One exchange as the emulator logged it, sent over the pipe.
struct Wire_Entry {
    uint8_t Command;
    uint8_t Complete;
    uint16_t Reply_Size;
    int64_t First_Byte_Ns;
    int64_t Last_Byte_Ns;
    int64_t Reply_Start_Ns;   // before the reply's first byte was written
    int64_t Reply_Sent_Ns;    // after its last byte was written
};

bool Write_All(int Fd, const void* Data, size_t N)
{
    const char* P = static_cast<const char*>(Data);
    while (N > 0) {
        ssize_t W = ::write(Fd, P, N);
        if (W < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        P += W;
        N -= static_cast<size_t>(W);
    }
    return true;
}

bool Read_All(int Fd, void* Data, size_t N)
{
    char* P = static_cast<char*>(Data);
    while (N > 0) {
        ssize_t R = ::read(Fd, P, N);
        if (R < 0 && errno == EINTR) continue;
        if (R <= 0) return false;
        P += R;
        N -= static_cast<size_t>(R);
    }
    return true;
}

// Message codes from the emulator process (Msg_Steady: the poll is steady, with the first
// frame's stamp; Msg_Start: the measured run begins) and to it (Msg_Go: begin the run).
enum : char { Msg_Path = 'P', Msg_Steady = 'Y', Msg_Start = 'S', Msg_End = 'E', Msg_Fail = 'X', Msg_Go = 'G' };

// The child processes a signal that ends the benchmark must end too (read by its handler).
const char Msg_Go_Byte = Msg_Go;
volatile pid_t Emulator_Child = -1;
volatile pid_t X_Server_Child = -1;

// A child that ends with the benchmark whatever ends it (a SIGKILL included).
void End_With_Parent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// SIGINT, SIGTERM, SIGHUP: the emulator process and the X server go first, then the
// benchmark ends as the signal ends it.
void On_Ending_Signal(int Signal)
{
    if (Emulator_Child > 0) ::kill(Emulator_Child, SIGTERM);
    if (X_Server_Child > 0) {
        ::kill(X_Server_Child, SIGTERM);
        ::waitpid(X_Server_Child, nullptr, 0);   // its lock and socket files go with it
    }
    ::signal(Signal, SIG_DFL);
    ::raise(Signal);
}

// The first frame's first byte on the wire (monotonic nanoseconds), in the start message.
std::string Stamp_Text(int64_t Ns)
{
    return std::to_string(Ns);
}

void Send_Text(int Fd, char Code, const std::string& Text)
{
    const uint32_t N = static_cast<uint32_t>(Text.size());
    Write_All(Fd, &Code, 1);
    Write_All(Fd, &N, sizeof N);
    Write_All(Fd, Text.data(), N);
}

bool Read_Text(int Fd, char& Code, std::string& Text)
{
    uint32_t N = 0;
    if (!Read_All(Fd, &Code, 1) || !Read_All(Fd, &N, sizeof N)) return false;
    Text.assign(N, '\0');
    return N == 0 || Read_All(Fd, Text.data(), N);
}

// Length of the run of complete, answered 0x26 exchanges at the end of the log.
size_t Trailing_Polls(const std::vector<emu::Log_Entry>& Log)
{
    size_t N = 0;
    for (auto It = Log.rbegin(); It != Log.rend(); ++It) {
        if (!It->complete || It->request.size() < 2 || It->request[1] != 0x26 || It->reply.empty())
            break;
        ++N;
    }
    return N;
}

// ---------------------------------------------------------------- emulator process

[[noreturn]] void Emulator_Process(int Up, int Down, size_t Cycles, bool Paced)
{
    emu::Controller_Emulator Emu;
    std::string Error;
    if (!Emu.Start(&Error)) {
        Send_Text(Up, Msg_Fail, "emulator: " + Error);
        ::_exit(1);
    }
    Emu.Set_Reply_Delay(0);
    Emu.Set_Line_Baud(Paced ? Line_Baud : 0);
    Send_Text(Up, Msg_Path, Emu.Slave_Path());

    size_t First = 0;
    const bool Steady = Emu.Wait_For(
        [&](const std::vector<emu::Log_Entry>& Log) {
            if (Trailing_Polls(Log) < Steady_Polls) return false;
            First = Log.size() - 1;
            return true;
        },
        Steady_Timeout_Ms);
    if (!Steady) {
        const emu::Bytes C = Emu.Commands();
        std::string Seen;
        char Hex[8];
        for (size_t I = C.size() > 20 ? C.size() - 20 : 0; I < C.size(); ++I) {
            std::snprintf(Hex, sizeof Hex, " %02X", C[I]);
            Seen += Hex;
        }
        Send_Text(Up, Msg_Fail, "the program never polled steadily; last commands:" + Seen);
        ::_exit(1);
    }
    const std::vector<emu::Log_Entry> Start_Log = Emu.Log();
    Send_Text(Up, Msg_Steady, Start_Log.empty() ? std::string() : Stamp_Text(Ns(Start_Log.front().first_byte)));
    // The run begins with the first reply written once the program's side says so (its
    // start-up watches have ended).
    char Go = 0;
    if (!Read_All(Down, &Go, 1) || Go != Msg_Go)
        ::_exit(1);
    const size_t Asked = Emu.Log().size();
    const bool Begun = Emu.Wait_For(
        [&](const std::vector<emu::Log_Entry>& Log) {
            for (size_t I = Asked; I < Log.size(); ++I)
                if (Log[I].complete && Log[I].request.size() >= 2 && Log[I].request[1] == 0x26 &&
                    !Log[I].reply.empty()) {
                    First = I;
                    return true;
                }
            return false;
        },
        Steady_Timeout_Ms);
    if (!Begun) {
        Send_Text(Up, Msg_Fail, "the poll stopped after it was steady");
        ::_exit(1);
    }
    Send_Text(Up, Msg_Start, "");

    // Reply `First` was just written; the run ends with reply First + Cycles written.
    const int Run_Timeout_Ms = static_cast<int>(Cycles) * (Reply_Delay_Ms + 1600) + 10000;
    const bool Done = Emu.Wait_For(
        [&](const std::vector<emu::Log_Entry>& Log) {
            return Log.size() > First + Cycles && !Log[First + Cycles].reply.empty();
        },
        Run_Timeout_Ms);
    if (!Done) {
        Send_Text(Up, Msg_Fail, "the run did not finish in time");
        ::_exit(1);
    }
    Send_Text(Up, Msg_End, "");

    const std::vector<emu::Log_Entry> Log = Emu.Log();
    std::vector<Wire_Entry> Out;
    for (size_t I = First; I <= First + Cycles; ++I) {
        const emu::Log_Entry& E = Log[I];
        Out.push_back({E.request.size() > 1 ? E.request[1] : uint8_t(0),
                       static_cast<uint8_t>(E.complete), static_cast<uint16_t>(E.reply.size()),
                       Ns(E.first_byte), Ns(E.received), Ns(E.reply_start), Ns(E.reply_sent)});
    }
    const uint32_t N = static_cast<uint32_t>(Out.size());
    Write_All(Up, &N, sizeof N);
    Write_All(Up, Out.data(), Out.size() * sizeof(Wire_Entry));

    // Keep the device until the program has closed its side.
    char C;
    while (::read(Down, &C, 1) > 0) {}
    Emu.Stop();
    ::_exit(0);
}

// ---------------------------------------------------------------- measurement

struct Cpu_Sample {
    int64_t Wall_Ns = 0;
    int64_t User_Ns = 0;
    int64_t System_Ns = 0;
    int64_t Process_Ns = 0;   // CLOCK_PROCESS_CPUTIME_ID
    long Voluntary = 0;
    long Involuntary = 0;
    double Load = -1;         // the machine's one-minute load average
};

Cpu_Sample Take_Sample()
{
    Cpu_Sample S;
    S.Wall_Ns = Ns(Clock::now());
    rusage U{};
    ::getrusage(RUSAGE_SELF, &U);
    S.User_Ns = int64_t(U.ru_utime.tv_sec) * 1000000000 + int64_t(U.ru_utime.tv_usec) * 1000;
    S.System_Ns = int64_t(U.ru_stime.tv_sec) * 1000000000 + int64_t(U.ru_stime.tv_usec) * 1000;
    S.Voluntary = U.ru_nvcsw;
    S.Involuntary = U.ru_nivcsw;
    timespec T{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    S.Process_Ns = int64_t(T.tv_sec) * 1000000000 + T.tv_nsec;
    std::ifstream("/proc/loadavg") >> S.Load;
    return S;
}

// The process's resident memory (kB) from /proc, -1 when unknown.
long Resident_kB()
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind("VmRSS:", 0) == 0)
            return std::atol(Line.c_str() + 6);
    return -1;
}

struct Run_Result {
    bool Ok = false;
    int64_t First_Probe_Ns = 0;   // the first frame's first byte on the wire
    long Steady_kB = -1;          // resident memory once the poll was steady
    std::string Failure;
    Cpu_Sample Begin, End;
    std::vector<Wire_Entry> Entries;
};

// Nearest-rank percentile of a sorted list.
double Percentile(const std::vector<double>& Sorted, double P)
{
    if (Sorted.empty()) return 0;
    size_t Rank = static_cast<size_t>(std::ceil(P / 100.0 * static_cast<double>(Sorted.size())));
    Rank = std::clamp<size_t>(Rank, 1, Sorted.size());
    return Sorted[Rank - 1];
}

// An X server of the benchmark's own on the first free display from :70; its pid, or -1
// when Xvfb cannot be started (the program then runs offscreen).
pid_t Start_X_Server(std::string& Display)
{
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return -1;
    for (int N = 70; N < 100; ++N) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(N)) ||
            std::filesystem::exists("/tmp/.X" + std::to_string(N) + "-lock"))
            continue;
        Display = ":" + std::to_string(N);
        const pid_t Pid = ::fork();
        if (Pid < 0) return -1;
        if (Pid == 0) {
            End_With_Parent();
            const int Null = ::open("/dev/null", O_RDWR);
            if (Null >= 0) {
                ::dup2(Null, 1);
                ::dup2(Null, 2);
            }
            // No pipe end of the benchmark stays open in the server.
            ::close_range(3, ~0U, 0);
            ::execl("/usr/bin/Xvfb", "Xvfb", Display.c_str(), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready once its socket is there.
        const std::string Socket = "/tmp/.X11-unix/X" + std::to_string(N);
        for (int I = 0; I < 100; ++I) {
            if (std::filesystem::exists(Socket)) return Pid;
            int Status = 0;
            if (::waitpid(Pid, &Status, WNOHANG) == Pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(Pid, SIGTERM);
        ::waitpid(Pid, nullptr, 0);
    }
    return -1;
}

// Stamps the program's single-shot timers as they fire (the window's start-up watches are
// such timers), until the run begins: then it is taken off the event loop, costing the
// measured program nothing.
class Start_Up_Watch : public QObject {
public:
    std::atomic<int64_t> Last_Ns{0};

    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        if (Event->type() == QEvent::Timer &&
            std::strcmp(Object->metaObject()->className(), "QSingleShotTimer") == 0)
            Last_Ns.store(Ns(Clock::now()));
        return false;
    }
};

// Counts, while the run is measured, what the event loop delivers that costs: paint events
// by widget (object name, or class when unnamed), paint cycles (update requests) and timer
// ticks by the timer's interval.
class Census : public QObject {
public:
    std::atomic<bool> Counting{false};
    std::map<std::string, long> Paints, Ticks;
    long Cycles = 0;

    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        if (!Counting.load(std::memory_order_relaxed)) return false;
        switch (Event->type()) {
        case QEvent::Paint: {
            const QString Name = Object->objectName();
            ++Paints[Name.isEmpty() ? std::string(Object->metaObject()->className())
                                    : Name.toStdString()];
            break;
        }
        case QEvent::UpdateRequest:
            ++Cycles;
            break;
        case QEvent::Timer:
            if (auto* T = qobject_cast<QTimer*>(Object))
                ++Ticks[std::to_string(T->interval()) + " ms timer"];
            else
                ++Ticks[std::string(Object->metaObject()->className()) + " timer event"];
            break;
        default:
            break;
        }
        return false;
    }

    void Print(double Polls) const
    {
        std::printf("\ncensus per poll: %.2f paint cycles of the window\n", Cycles / Polls);
        std::vector<std::pair<long, std::string>> Sorted;
        for (const auto& [Name, N] : Paints) Sorted.push_back({N, Name});
        std::sort(Sorted.rbegin(), Sorted.rend());
        for (const auto& [N, Name] : Sorted)
            std::printf("  %6.2f paints  %s\n", N / Polls, Name.c_str());
        for (const auto& [Name, N] : Ticks) std::printf("  %6.2f ticks   %s\n", N / Polls, Name.c_str());
    }
};

void Quit_Program()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { if (Application) Application->Terminate(); },
        Qt::QueuedConnection);
}

}  // namespace

int main(int argc, char** argv)
{
    size_t Cycles = 500;
    bool Paced = true;
    bool Scope_Live = false;
    bool Table_Live = false;
    bool Big_Digits = false;
    bool Count = false;
    bool Loop_Gaps = false;
    std::string Page = "general";
    const char* const Page_Names[] = {"general", "configuration", "calibration", "oscilloscope",
                                      "errors",  "settings",      "about"};
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--page") == 0 && I + 1 < argc) {
            Page = argv[++I];
            if (std::find(std::begin(Page_Names), std::end(Page_Names), Page) == std::end(Page_Names)) {
                std::fprintf(stderr, "unknown page %s\n", Page.c_str());
                return 2;
            }
            continue;
        }
        if (std::strcmp(argv[I], "--loop-gaps") == 0) {
            Loop_Gaps = true;
            continue;
        }
        if (std::strcmp(argv[I], "--census") == 0) {
            Count = true;
            continue;
        }
        if (std::strcmp(argv[I], "--at-once") == 0) {
            Paced = false;
            continue;
        }
        if (std::strcmp(argv[I], "--osc") == 0) {
            Scope_Live = true;
            continue;
        }
        if (std::strcmp(argv[I], "--table") == 0) {
            Table_Live = true;
            continue;
        }
        if (std::strcmp(argv[I], "--ico") == 0) {
            Big_Digits = true;
            continue;
        }
        const long N = std::atol(argv[I]);
        if (N < 2) {
            std::fprintf(stderr,
                         "usage: %s [cycles >= 2] [--page NAME] [--at-once] [--osc] [--table] [--ico] [--census] [--loop-gaps]\n",
                         argv[0]);
            return 2;
        }
        Cycles = static_cast<size_t>(N);
    }
    int Qt_Argc = 1;   // the program sees no benchmark arguments
    std::signal(SIGPIPE, SIG_IGN);

    int Up[2], Down[2];
    if (::pipe(Up) != 0 || ::pipe(Down) != 0) {
        std::perror("pipe");
        return 1;
    }
    const pid_t Child = ::fork();
    if (Child < 0) {
        std::perror("fork");
        return 1;
    }
    if (Child == 0) {
        End_With_Parent();
        ::close(Up[0]);
        ::close(Down[1]);
        Emulator_Process(Up[1], Down[0], Cycles, Paced);
    }
    Emulator_Child = Child;
    for (int Signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(Signal, On_Ending_Signal);
    ::close(Up[1]);
    ::close(Down[0]);

    char Code = 0;
    std::string Text;
    if (!Read_Text(Up[0], Code, Text) || Code != Msg_Path) {
        std::fprintf(stderr, "emulator did not start: %s\n", Text.c_str());
        ::waitpid(Child, nullptr, 0);
        return 1;
    }
    const std::string Port = Text;

    // The program's folder: its settings name the emulator's port and Reply_Delay 60.
    char Pattern[] = "/tmp/kardun_bench_XXXXXX";
    const char* Made = ::mkdtemp(Pattern);
    if (!Made) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path Folder = Made;
    std::filesystem::current_path(Folder);
    {
        std::ofstream Ini(Folder / "KardunGD.ini", std::ios::binary);
        Ini << Key_File_Pad_Key("Port_Name") << Port << " {}\r\n"
            << Key_File_Pad_Key("Reply_Delay") << Reply_Delay_Ms << " {}\r\n"
            << Key_File_Pad_Key("Full_Screen") << "False {}\r\n";
    }
    std::error_code Ignored;
    std::filesystem::copy_file(std::string(KARDUN_RESOURCE_DIR) + "/KardunGD.dat",
                               Folder / "KardunGD.dat", Ignored);

    pid_t X_Server = -1;
    std::string Display;
    if (!std::getenv("QT_QPA_PLATFORM")) {
        X_Server = Start_X_Server(Display);
        X_Server_Child = X_Server;
        if (X_Server > 0) {
            ::setenv("DISPLAY", Display.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
    }
    const std::string Platform = std::getenv("QT_QPA_PLATFORM");

    Run_Result Result;
    Census Counts;
    Start_Up_Watch Watch;
    // Ticks of the 2 ms timer while the run is measured (monotonic nanoseconds).
    constexpr int Loop_Tick_Ms = 2;
    std::atomic<bool> Ticks_Counting{false};
    std::vector<int64_t> Ticks;
    int Program_Reply_Delay = -1;
    int64_t Program_Start_Ns = 0;
    long Started_kB = -1;
    {
        Program_Start_Ns = Ns(Clock::now());
        TApplication App(&Qt_Argc, argv);
        Application->Initialize();
        Program_File = Built_In_Exe_Name;
        Application->Title(Application_Title);
        Create_Windows();
        Program_Reply_Delay = Settings.Reply_Delay;
        Start_Up();
        Started_kB = Resident_kB();
        QCoreApplication::instance()->installEventFilter(&Watch);
        if (Count) QCoreApplication::instance()->installEventFilter(&Counts);
        QTimer Loop_Timer;
        if (Loop_Gaps) {
            Ticks.reserve(static_cast<size_t>(Cycles) * 200);
            Loop_Timer.setTimerType(Qt::PreciseTimer);
            QObject::connect(&Loop_Timer, &QTimer::timeout, [&] {
                if (Ticks_Counting.load(std::memory_order_relaxed)) Ticks.push_back(Ns(Clock::now()));
            });
            Loop_Timer.start(Loop_Tick_Ms);
        }
        if (Page != "general") {
            // As the technician does it: a click on the page's tab.
            const std::string Sheet = "tabsheet_" + Page;
            TPageControl* Pages = Form_KardunGAS->PageControl_KardunGAS;
            for (int N = 0; N < Pages->PageCount(); ++N) {
                std::string Name = Pages->Pages(N)->Name();
                std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return std::tolower(C); });
                if (Name == Sheet) {
                    Pages->ActivePageIndex(N);
                    Form_KardunGAS->PageControl_KardunGASChange(nullptr);
                }
            }
        }
        if (Scope_Live) {
            // As the technician does it: the page shown, then Start pressed.
            constexpr int Oscilloscope_Page = 3;
            Form_KardunGAS->PageControl_KardunGAS->ActivePageIndex(Oscilloscope_Page);
            Form_KardunGAS->PageControl_KardunGASChange(nullptr);
            TButton* Start = Form_KardunGAS->Button_OSC_StartStop;
            Start->Next_Down_State();
            Start->Click();
        }
        if (Table_Live) {
            // The page shown, then the table's group chosen in the options list.
            constexpr int Configuration_Page = 1, Table_Group = 10;
            Form_KardunGAS->PageControl_KardunGAS->ActivePageIndex(Configuration_Page);
            Form_KardunGAS->PageControl_KardunGASChange(nullptr);
            Form_KardunGAS->Options_Select(Table_Group);
        }
        if (Big_Digits) {
            // Side by side below the main window, as a technician lays them out: none hides
            // another or is hidden.
            const int Below = Form_KardunGAS->Top() + Form_KardunGAS->Height();
            for (int N = 1; N <= ICO_Count; ++N) {
                Form_KardunGAS->Open_ICO_Window(N);
                if (TForm_ICO* W = ICO_State.ICO_Windows[N - 1])
                    W->SetBounds((N - 1) % 6 * ICO_Open_Width, Below + (N - 1) / 6 * ICO_Open_Height,
                                 ICO_Open_Width, ICO_Open_Height);
            }
        }

        // Watches the emulator process; sleeps in read() between its few messages.
        std::thread Watcher([&] {
            const auto Deadline = Clock::now() + std::chrono::seconds(Hard_Timeout_S);
            for (;;) {
                pollfd P{Up[0], POLLIN, 0};
                const int Left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      Deadline - Clock::now()).count());
                if (Left <= 0 || ::poll(&P, 1, Left) <= 0) {
                    Result.Failure = "no word from the emulator in time";
                    break;
                }
                char C = 0;
                std::string T;
                if (!Read_Text(Up[0], C, T)) {
                    Result.Failure = "the emulator process ended";
                    break;
                }
                if (C == Msg_Steady) {
                    Result.First_Probe_Ns = T.empty() ? 0 : std::atoll(T.c_str());
                    // The start-up watches have ended once no single-shot timer fired for
                    // Start_Up_Quiet_Ms; then the watch leaves the event loop and the
                    // emulator is told to begin the run.
                    const int64_t Quiet_Ns = int64_t(Start_Up_Quiet_Ms) * 1000000;
                    for (;;) {
                        const int64_t Since = Ns(Clock::now()) - Watch.Last_Ns.load();
                        if (Since >= Quiet_Ns || Clock::now() > Deadline) break;
                        std::this_thread::sleep_for(std::chrono::nanoseconds(Quiet_Ns - Since));
                    }
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [&] {
                            QCoreApplication::instance()->removeEventFilter(&Watch);
                            Write_All(Down[1], &Msg_Go_Byte, 1);
                        },
                        Qt::QueuedConnection);
                } else if (C == Msg_Start) {
                    Result.Begin = Take_Sample();
                    Result.Steady_kB = Resident_kB();
                    Counts.Counting = true;
                    Ticks_Counting = true;
                } else if (C == Msg_End) {
                    Result.End = Take_Sample();
                    Counts.Counting = false;
                    Ticks_Counting = false;
                    uint32_t N = 0;
                    if (Read_All(Up[0], &N, sizeof N)) {
                        Result.Entries.resize(N);
                        Result.Ok = Read_All(Up[0], Result.Entries.data(), N * sizeof(Wire_Entry));
                    }
                    if (!Result.Ok) Result.Failure = "the emulator's log did not arrive";
                    break;
                } else if (C == Msg_Fail) {
                    Result.Failure = T;
                    break;
                }
            }
            Quit_Program();
        });
        Application->Run();
        Watcher.join();
        QCoreApplication::instance()->removeEventFilter(&Counts);
        QCoreApplication::instance()->removeEventFilter(&Watch);
    }
    ::close(Down[1]);   // the emulator process may go now
    ::waitpid(Child, nullptr, 0);
    if (X_Server > 0) {
        ::kill(X_Server, SIGTERM);
        ::waitpid(X_Server, nullptr, 0);
    }
    std::filesystem::current_path("/", Ignored);
    std::filesystem::remove_all(Folder, Ignored);

    if (!Result.Ok) {
        std::fprintf(stderr, "benchmark failed: %s\n", Result.Failure.c_str());
        return 1;
    }

    // Cycle i: reply i written -> first byte of frame i + 1 read.
    const std::vector<Wire_Entry>& E = Result.Entries;
    // The reply's last byte left somewhere between the two stamps around its write; a
    // preempted emulator widens that span. A gap shorter than Reply_Delay is only the
    // program's own doing when it stays short measured from before the write.
    std::vector<double> Gap_Ms, Spread_Ms, Cycle_Ratio, Cycle_Ms, Floor_Ms;
    size_t Other_Frames = 0, Unanswered = 0, Short = 0, Short_Real = 0;
    for (size_t I = 0; I + 1 < E.size(); ++I) {
        const double Gap = static_cast<double>(E[I + 1].First_Byte_Ns - E[I].Reply_Sent_Ns) / 1e6;
        const double From_Start =
            static_cast<double>(E[I + 1].First_Byte_Ns - E[I].Reply_Start_Ns) / 1e6;
        Gap_Ms.push_back(Gap);
        Spread_Ms.push_back(From_Start - Gap);
        // The reply's first bit goes on the line when its write begins; the floor is its
        // line time (none when written in one piece) plus Reply_Delay.
        const double Line_Ms = Paced ? E[I].Reply_Size * Byte_Time_Ms : 0.0;
        const double Cycle = From_Start;
        const double Floor = Line_Ms + Reply_Delay_Ms;
        Cycle_Ms.push_back(Cycle);
        Floor_Ms.push_back(Floor);
        Cycle_Ratio.push_back(Cycle / Floor);
        if (Gap < Reply_Delay_Ms) {
            ++Short;
            if (From_Start < Reply_Delay_Ms) ++Short_Real;
        }
        if (E[I + 1].Command != 0x26 || !E[I + 1].Complete) ++Other_Frames;
        if (E[I + 1].Reply_Size == 0) ++Unanswered;
    }
    std::vector<double> Sorted = Gap_Ms;
    std::sort(Sorted.begin(), Sorted.end());
    double Mean = 0;
    for (double G : Gap_Ms) Mean += G;
    Mean /= static_cast<double>(Gap_Ms.size());

    const double N = static_cast<double>(Gap_Ms.size());
    const Cpu_Sample& B = Result.Begin;
    const Cpu_Sample& F = Result.End;
    const double Wall_Ms = static_cast<double>(F.Wall_Ns - B.Wall_Ns) / 1e6;
    const double Cpu_Ms = static_cast<double>(F.Process_Ns - B.Process_Ns) / 1e6;
    const double User_Ms = static_cast<double>(F.User_Ns - B.User_Ns) / 1e6;
    const double Sys_Ms = static_cast<double>(F.System_Ns - B.System_Ns) / 1e6;
    const double Median = Percentile(Sorted, 50), P99 = Percentile(Sorted, 99);
    const double Share = 100.0 * Cpu_Ms / Wall_Ms;

    std::printf("Poll cycle: program (Reply_Delay %d ms) against the emulator on %s\n",
                Program_Reply_Delay, Port.c_str());
    std::printf("page shown: %s\n", Page.c_str());
    std::printf("replies %s; window system: %s%s%s\n",
                Paced ? "handed over byte by byte at 9600 baud" : "written in one piece",
                Platform.c_str(), Display.empty() ? "" : " on Xvfb ", Display.c_str());
    std::printf("%zu cycles of 0x26, %.2f s wall, machine load average %.2f -> %.2f (%u cores)\n",
                Gap_Ms.size(), Wall_Ms / 1000, B.Load, F.Load, std::thread::hardware_concurrency());
    std::printf("gap = emulator's reply last byte written -> next frame's first byte read\n\n");
    std::printf("%-34s %9s %9s %9s %9s %9s\n", "", "median", "p99", "min", "max", "mean");
    std::printf("%-34s %9.3f %9.3f %9.3f %9.3f %9.3f\n", "gap (ms)", Median, P99, Sorted.front(),
                Sorted.back(), Mean);
    std::printf("%-34s %9.3f %9.3f %9.3f %9.3f %9.3f\n", "gap - Reply_Delay (ms)",
                Median - Reply_Delay_Ms, P99 - Reply_Delay_Ms, Sorted.front() - Reply_Delay_Ms,
                Sorted.back() - Reply_Delay_Ms, Mean - Reply_Delay_Ms);
    std::sort(Spread_Ms.begin(), Spread_Ms.end());
    std::printf("%-34s %9.3f %9.3f %9.3f %9.3f\n", "reply write span (ms)",
                Percentile(Spread_Ms, 50), Percentile(Spread_Ms, 99), Spread_Ms.front(),
                Spread_Ms.back());
    std::printf("%-34s %zu (still short from before the write: %zu)\n",
                "cycles shorter than Reply_Delay", Short, Short_Real);
    std::sort(Cycle_Ms.begin(), Cycle_Ms.end());
    std::sort(Floor_Ms.begin(), Floor_Ms.end());
    std::sort(Cycle_Ratio.begin(), Cycle_Ratio.end());
    const double Ratio = Percentile(Cycle_Ratio, 50);
    const double Switches = static_cast<double>((F.Voluntary - B.Voluntary) + (F.Involuntary - B.Involuntary)) / N;
    std::printf("\n%-34s %9.3f ms, floor (reply line time + Reply_Delay) %.3f ms, ratio %.4f\n",
                "poll cycle median", Percentile(Cycle_Ms, 50), Percentile(Floor_Ms, 50), Ratio);
    std::printf("%-34s %9.3f ms CPU, %.1f context switches, %.3f %% of one core\n", "per poll",
                Cpu_Ms / N, Switches, Share);
    std::printf("\n%-34s %9.3f  (user %.3f, system %.3f)\n", "CPU time per cycle (ms)", Cpu_Ms / N,
                User_Ms / N, Sys_Ms / N);
    std::printf("%-34s %9.3f\n", "CPU share of one core (%)", Share);
    std::printf("%-34s %9.1f  voluntary, %.1f involuntary\n", "context switches per cycle",
                static_cast<double>(F.Voluntary - B.Voluntary) / N,
                static_cast<double>(F.Involuntary - B.Involuntary) / N);
    const double To_Probe_Ms =
        Result.First_Probe_Ns > 0 ? static_cast<double>(Result.First_Probe_Ns - Program_Start_Ns) / 1e6 : -1;
    std::printf("\n%-34s %9.1f ms\n", "program start -> first probe", To_Probe_Ms);
    std::printf("%-34s %9ld kB started, %ld kB polling\n", "resident memory", Started_kB, Result.Steady_kB);
    if (Count) Counts.Print(N);
    // The loop's gaps: from one tick of the 2 ms timer to the next.
    std::vector<double> Loop_Gap_Ms;
    for (size_t I = 1; I < Ticks.size(); ++I)
        Loop_Gap_Ms.push_back(static_cast<double>(Ticks[I] - Ticks[I - 1]) / 1e6);
    std::sort(Loop_Gap_Ms.begin(), Loop_Gap_Ms.end());
    if (Loop_Gaps && !Loop_Gap_Ms.empty())
        std::printf("\n%-34s %9.3f %9.3f %9s %9.3f   (%zu ticks of a %d ms timer)\n",
                    "event loop gap (ms)", Percentile(Loop_Gap_Ms, 50), Percentile(Loop_Gap_Ms, 99), "",
                    Loop_Gap_Ms.back(), Loop_Gap_Ms.size(), Loop_Tick_Ms);
    if (Other_Frames || Unanswered)
        std::printf("\nnote: %zu frames in the run were not 0x26 polls, %zu went unanswered\n",
                    Other_Frames, Unanswered);
    // Under 1 % of a core is the goal of the General page; a page that draws more live values
    // is held against the General page's figures of the same run (the table CI prints).
    if (Page == "general")
        std::printf("\ntarget: cycle median within 1.02 x its floor: %s; CPU < 1 %% of one core: %s\n",
                    Ratio <= 1.02 ? "met" : "MISSED", Share < 1.0 ? "met" : "MISSED");
    else
        std::printf("\ntarget: cycle median within 1.02 x its floor: %s; CPU: compare with the General page\n",
                    Ratio <= 1.02 ? "met" : "MISSED");
    const std::pair<const char*, double> Figures[] = {
        {"page shown", 0},
        {"load average (1 min)", F.Load},
        {"gap - Reply_Delay median (ms)", Median - Reply_Delay_Ms},
        {"gap - Reply_Delay p99 (ms)", P99 - Reply_Delay_Ms},
        {"cycle / floor median", Ratio},
        {"CPU per poll (ms)", Cpu_Ms / N},
        {"CPU share of one core (%)", Share},
        {"context switches per poll", Switches},
        {"start -> first probe (ms)", To_Probe_Ms},
        {"resident memory started (kB)", static_cast<double>(Started_kB)},
        {"resident memory polling (kB)", static_cast<double>(Result.Steady_kB)},
    };
    std::printf("\n");
    for (const auto& [Name, Value] : Figures) {
        if (std::strcmp(Name, "page shown") == 0)
            std::printf("figure\t%s\t%s\n", Name, Page.c_str());
        else
            std::printf("figure\t%s\t%.3f\n", Name, Value);
    }
    if (Loop_Gaps && !Loop_Gap_Ms.empty()) {
        std::printf("figure\t%s\t%.3f\n", "event loop gap p99 (ms)", Percentile(Loop_Gap_Ms, 99));
        std::printf("figure\t%s\t%.3f\n", "event loop gap max (ms)", Loop_Gap_Ms.back());
    }
    return 0;
}
