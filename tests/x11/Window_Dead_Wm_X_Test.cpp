// A window manager that ended leaves its properties on the root: _NET_SUPPORTED still lists
// the frame question (_NET_REQUEST_FRAME_EXTENTS), while _NET_SUPPORTING_WM_CHECK is gone or
// names a window that no longer exists. Nobody answers a question then, so the program asks
// none: every window shows at once and the poll of the controller goes on. Run on a bare X
// server (Window_Stacking_Test.sh with KARDUN_TEST_WM=none); skipped where a window manager
// runs, whose root properties it would overwrite.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/Emulator.h"
#include "main/Main_Test_Support.h"
#include "main/Program.h"
#include "platform/system/Serial_Ports.h"
#include "windows/DTB_Window.h"
#include "windows/Drive_Window.h"
#include "windows/MSG.h"
#include "windows/Password_Window.h"
#include "windows/RPM_Window.h"
#include "x11/Program_X_Fixture.h"

namespace {

using namespace main_test;
using Clock = std::chrono::steady_clock;

// What the technician must not notice of a window manager that is gone: a window is on the
// screen within Show_Bound_Ms of being shown (counting the time the program had a processor
// or waited for something), and the poll never stands longer than Poll_Gap_Bound_Ms (a cycle
// is the reply delay and a live-data frame's line time, about a tenth of that).
constexpr auto Show_Bound_Ms = std::chrono::milliseconds(50);
constexpr auto Poll_Gap_Bound_Ms = std::chrono::milliseconds(200);
// How many live-data requests make a poll that runs (before and after the windows show).
constexpr size_t Polls_Running = 5;
constexpr int Connect_Bound_Ms = 20000;
constexpr std::uint8_t Live_Data_Command = 0x26;

// An X connection of the test's own: it sets the root's properties as a window manager that
// ended leaves them, and sees every question sent to the root (a client message to the root
// reaches each client that listens to its substructure).
class Root_Watch {
public:
    Root_Watch() : C(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
        if (xcb_connection_has_error(C.get())) return;
        Root = xcb_setup_roots_iterator(xcb_get_setup(C.get())).data->root;
        const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(C.get(), Root, XCB_CW_EVENT_MASK, &Mask);
    }
    bool Usable() const { return Root != 0; }
    xcb_atom_t Atom(const char* Name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
            xcb_intern_atom_reply(C.get(), xcb_intern_atom(C.get(), 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
                                  nullptr),
            &std::free);
        return Reply ? Reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    // The check window Named (the property removed where there is none).
    void Left_Behind(std::optional<xcb_window_t> Named)
    {
        const xcb_atom_t Supported[] = {Atom("_NET_REQUEST_FRAME_EXTENTS"), Atom("_NET_FRAME_EXTENTS"),
                                        Atom("_NET_WM_STATE"), Atom("_NET_SUPPORTING_WM_CHECK")};
        xcb_change_property(C.get(), XCB_PROP_MODE_REPLACE, Root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                            std::size(Supported), Supported);
        if (Named)
            xcb_change_property(C.get(), XCB_PROP_MODE_REPLACE, Root, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                                32, 1, &*Named);
        else
            xcb_delete_property(C.get(), Root, Atom("_NET_SUPPORTING_WM_CHECK"));
        Round_Trip(C.get());
    }
    void Clean_Up()
    {
        xcb_delete_property(C.get(), Root, Atom("_NET_SUPPORTED"));
        xcb_delete_property(C.get(), Root, Atom("_NET_SUPPORTING_WM_CHECK"));
        Round_Trip(C.get());
    }
    // The frame questions sent to the root so far: every request of the program reached the
    // X server (a round trip on its connection), then every event it made reached this one.
    int Frame_Questions()
    {
        Round_Trip(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
        Round_Trip(C.get());
        const xcb_atom_t Question = Atom("_NET_REQUEST_FRAME_EXTENTS");
        while (xcb_generic_event_t* Event = xcb_poll_for_event(C.get())) {
            if ((Event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<xcb_client_message_event_t*>(Event)->type == Question)
                ++Questions;
            std::free(Event);
        }
        return Questions;
    }
    // A live window manager's check window (then this test must not run).
    bool Wm_Runs()
    {
        const xcb_atom_t Check = Atom("_NET_SUPPORTING_WM_CHECK");
        auto Named = [&](xcb_window_t W) -> xcb_window_t {
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> R(
                xcb_get_property_reply(C.get(), xcb_get_property(C.get(), 0, W, Check, XCB_ATOM_WINDOW, 0, 1), nullptr),
                &std::free);
            return R && xcb_get_property_value_length(R.get()) == 4
                       ? *static_cast<const xcb_window_t*>(xcb_get_property_value(R.get()))
                       : 0;
        };
        const xcb_window_t Wm = Named(Root);
        return Wm != 0 && Named(Wm) == Wm;
    }

private:
    static void Round_Trip(xcb_connection_t* Connection)
    {
        std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    }
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> C;
    xcb_window_t Root = 0;
    int Questions = 0;
};

// How long this thread has waited for a processor, runnable but not running (the second
// field of its schedstat): on a busy machine that time is the other processes', not a wait of
// the program's, and is taken out of the time a show takes. Zero where the system does not
// count it.
Clock::duration Run_Queue_Wait()
{
    std::ifstream Stat("/proc/thread-self/schedstat");
    unsigned long long On_Cpu_Ns = 0, Waiting_Ns = 0;
    if (!(Stat >> On_Cpu_Ns >> Waiting_Ns)) return {};
    return std::chrono::nanoseconds(Waiting_Ns);
}

struct Left_Root {
    const char* Name;
    std::optional<xcb_window_t> Check_Window;
};
// An id no window has (the X server hands clients their ids far above it).
constexpr xcb_window_t Gone_Window = 0x7ffffe;
const Left_Root Left_Roots[] = {{"CheckWindowGone", std::nullopt}, {"CheckWindowNamesADeadWindow", Gone_Window}};

class Window_Dead_Wm_X : public x11_test::Program_X_Fixture, public ::testing::WithParamInterface<Left_Root> {
protected:
    void TearDown() override
    {
        End_Program();
        Emu.Stop();
        Root.Clean_Up();
        Program_X_Fixture::TearDown();
    }
    // The request times of the live-data polls the emulator logged.
    std::vector<Clock::time_point> Poll_Times() const
    {
        std::vector<Clock::time_point> Times;
        for (const emu::Log_Entry& E : Emu.Log())
            if (E.request.size() > 1 && E.request[1] == Live_Data_Command) Times.push_back(E.first_byte);
        return Times;
    }
    emu::Controller_Emulator Emu;
    Root_Watch Root;
};

INSTANTIATE_TEST_SUITE_P(Left_Root, Window_Dead_Wm_X, ::testing::ValuesIn(Left_Roots),
                         [](const ::testing::TestParamInfo<Left_Root>& Info) { return std::string(Info.param.Name); });

TEST_P(Window_Dead_Wm_X, EveryWindowShowsAtOnceAndThePollGoesOnWhenNoWindowManagerAnswers)
{
    ASSERT_TRUE(Root.Usable());
    if (Root.Wm_Runs()) GTEST_SKIP() << "a window manager runs on this X server";
    Root.Left_Behind(GetParam().Check_Window);
    std::string Error;
    ASSERT_TRUE(Emu.Start(&Error)) << Error;
    const std::string Link = Folder->File("ttyEMU");
    ASSERT_TRUE(Emu.Set_Link_Path(Link, &Error)) << Error;
    ASSERT_NO_FATAL_FAILURE(Make_Program(x11_test::Line("Full_Screen", "False") + x11_test::Line("Position_Left", "40") +
                                             x11_test::Line("Position_Top", "30"),
                                         Link));
    Start_Up();
    ASSERT_TRUE(Pump_Until([&] { return Poll_Times().size() >= Polls_Running; }, Connect_Bound_Ms))
        << "the program does not poll the emulator";

    // The windows as the technician opens them, each timed from Show to its return; the
    // message window as the program shows it, from its own timer.
    const Clock::time_point Showing = Clock::now();
    struct Shown {
        const char* Window;
        TForm* Form;
    };
    const Shown Windows[] = {{"main window", Form_KardunGAS}, {"clients database", Form_DTB},
                             {"RPM sweep", Form_RPM},          {"test drive", Form_MV_Drive},
                             {"password", Form_PSW}};
    for (const Shown& W : Windows) {
        // The controls' first styling is work of its own (the main window's takes longer than
        // the bound on a busy machine), not a wait: done before the show is timed.
        W.Form->Widget()->ensurePolished();
        const Clock::time_point Asked = Clock::now();
        const Clock::duration Queued_Before = Run_Queue_Wait();
        W.Form->Show();
        const auto Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Asked -
                                                                                (Run_Queue_Wait() - Queued_Before));
        EXPECT_TRUE(W.Form->Widget()->isVisible()) << W.Window;
        EXPECT_LE(Took.count(), Show_Bound_Ms.count()) << "the " << W.Window << " took " << Took.count() << " ms to show";
        Pump_For(20);   // the window's first events, as between two clicks
    }
    Show_Message(Message_Type::Language_Key, "Error_CFG_Transmitt", clRed);
    EXPECT_TRUE(Pump_Until([] { return Form_MSG->Widget()->isVisible(); }, Connect_Bound_Ms)) << "no message window";
    const size_t Polled = Poll_Times().size();
    ASSERT_TRUE(Pump_Until([&] { return Poll_Times().size() >= Polled + Polls_Running; }, Connect_Bound_Ms))
        << "the poll stopped once the windows showed";

    // The longest gap between two polls from the last one before the windows showed on.
    const std::vector<Clock::time_point> Times = Poll_Times();
    auto From = std::upper_bound(Times.begin(), Times.end(), Showing);
    if (From != Times.begin()) --From;
    Clock::duration Longest{};
    for (auto It = From; It + 1 != Times.end(); ++It) Longest = std::max(Longest, *(It + 1) - *It);
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(Longest).count(), Poll_Gap_Bound_Ms.count())
        << "the poll stood still while the windows showed";
    EXPECT_EQ(Root.Frame_Questions(), 0) << "a window manager that does not run was asked for frames";
}

}  // namespace
