// The main window's layout through the window manager's states when the toolkit does not
// hear all of the window manager's answers (on a real X server with the window manager of
// Window_Stacking_Test.sh).
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "main/Main_Test_Support.h"
#include "platform/ui/Internal.h"
#include "x11/Program_X_Fixture.h"
#include "x11/Shell_Output.h"

namespace {

using namespace main_test;
using x11_test::Shell;

// How long the window manager may take to act on a step.
constexpr int Settle_Ms = 10000;
// The design client size the main window is laid out for.
constexpr int Design_Width = 780;
constexpr int Design_Height = 520;

using x11_test::Line;

// The client area of window Id on the screen as the X server has it: x, y, width, height.
std::vector<int> X_Client(unsigned long long Id)
{
    const std::string Info = Shell("xwininfo -id " + std::to_string(Id));
    std::vector<int> Out;
    for (const char* Key : {"Absolute upper-left X:", "Absolute upper-left Y:", "  Width:", "  Height:"}) {
        const size_t At = Info.find(Key);
        if (At == std::string::npos) return {};
        Out.push_back(std::stoi(Info.substr(At + std::string(Key).size())));
    }
    return Out;
}

std::string Said(TForm_KardunGAS* M)
{
    const std::vector<int> X = X_Client(M->Native_Window());
    std::ostringstream Out;
    if (X.size() == 4) Out << "X server: client " << X[2] << "x" << X[3] << " at " << X[0] << "," << X[1];
    const ui::Net_Wm_State S = ui::Read_Net_Wm_State(M->Native_Window());
    Out << ", maximised " << S.Maximised_Vert << S.Maximised_Horz << ", full screen " << S.Full_Screen
        << "; the program: client " << M->ClientWidth() << "x" << M->ClientHeight() << ", content "
        << M->Panel_KardunGAS->Width() << "x" << M->Panel_KardunGAS->Height();
    return Out.str();
}

using Window_State_X = x11_test::Program_X_Fixture;

// The program's client size is the X server's, and its content fills the client area's
// height or width (95 %), as it is laid out in each state.
bool Laid_Out_For_X(TForm_KardunGAS* M)
{
    const std::vector<int> X = X_Client(M->Native_Window());
    return X.size() == 4 && X[2] == M->ClientWidth() && X[3] == M->ClientHeight() &&
           (M->Panel_KardunGAS->Height() * 100 >= X[3] * 95 || M->Panel_KardunGAS->Width() * 100 >= X[2] * 95);
}

// The window manager's size, missed: every ConfigureNotify of one window is kept from the
// toolkit while the filter is armed, and the last size so kept is noted.
class Configure_Notify_Drop : public QAbstractNativeEventFilter {
public:
    explicit Configure_Notify_Drop(unsigned long long Window) : Window(Window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Configure_Notify_Drop() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (!Armed || Type != "xcb_generic_event_t") return false;
        const auto* Event = static_cast<const xcb_configure_notify_event_t*>(Message);
        if ((Event->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY || Event->window != Window) return false;
        Kept = QSize(Event->width, Event->height);
        return true;
    }
    bool Armed = true;
    QSize Kept;

private:
    unsigned long long Window;
};

// The window manager maximises the window, and the toolkit hears of the state but misses the
// size (a busy machine; a window manager that passes through the normal state and leaves a
// size the program asked for then unanswered): the pages are laid out for the client area
// the X server has, and the program's client size is the X server's.
TEST_F(Window_State_X, ThePagesFillTheMaximisedClientAreaAlsoWhenTheToolkitMissedItsSize)
{
    struct Row {
        const char* Case;
        std::vector<const char*> Before;   // the window manager's steps the toolkit hears
        const char* Missed;                // the step whose size it misses
    };
    const Row Rows[] = {
        {"maximised from normal", {}, "add,maximized_vert,maximized_horz"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Case);
        ASSERT_NO_FATAL_FAILURE(Make_Program(Line("Full_Screen", "False") + Line("Position_Left", "40") +
                                             Line("Position_Top", "30")));
        TForm_KardunGAS* M = Form_KardunGAS;
        M->Show();
        const unsigned long long Id = M->Native_Window();
        ASSERT_TRUE(Pump_Until([&] { return M->Framed() && Laid_Out_For_X(M); }, Settle_Ms)) << Said(M);
        for (const char* Step : R.Before) {
            Shell("wmctrl -i -r " + std::to_string(Id) + " -b " + Step);
            ASSERT_TRUE(Pump_Until([&] { return M->WindowState() == TWindow_State::Maximized && Laid_Out_For_X(M); }, Settle_Ms))
                << Step << ": " << Said(M);
        }
        const std::vector<int> Before = X_Client(Id);
        Configure_Notify_Drop Missed(Id);
        Shell("wmctrl -i -r " + std::to_string(Id) + " -b " + R.Missed);
        // The toolkit has the state, and the X server the size, which the toolkit did not
        // see: every event the window manager made is taken (a round trip on the toolkit's
        // connection, then its queue; twice, for what the window manager made meanwhile)
        // before the size may reach the toolkit again.
        ASSERT_TRUE(Pump_Until(
            [&] {
                const ui::Net_Wm_State S = ui::Read_Net_Wm_State(Id);
                return M->WindowState() == TWindow_State::Maximized && !S.Full_Screen && X_Client(Id) != Before;
            },
            Settle_Ms))
            << Said(M);
        xcb_connection_t* C = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        for (int Drain = 0; Drain < 2; ++Drain) {
            std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(Missed.Kept.isValid()) << "the window manager's size reached the toolkit";
        Missed.Armed = false;
        auto Filled = [&] {
            const ui::Net_Wm_State S = ui::Read_Net_Wm_State(Id);
            return S.Maximised_Vert && S.Maximised_Horz && !S.Full_Screen &&
                   M->WindowState() == TWindow_State::Maximized && Laid_Out_For_X(M);
        };
        EXPECT_TRUE(Pump_Until(Filled, Settle_Ms)) << Said(M);
        End_Program();
    }
}

}  // namespace
