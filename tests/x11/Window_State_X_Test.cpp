// The main window's layout through the window manager's states when the program answers
// each step before the next arrives: the window manager's events are let in one at a time
// (the test pumps the event loop between them), as they arrive on a busy machine.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "main/Main_Test_Support.h"
#include "platform/system/Serial_Ports.h"
#include "platform/ui/Internal.h"
#include "x11/Shell_Output.h"

namespace {

using namespace main_test;
using x11_test::Shell;

// How long the window manager may take to act on a step.
constexpr int Settle_Ms = 10000;
// The design client size the main window is laid out for.
constexpr int Design_Width = 780;
constexpr int Design_Height = 520;
// The pointer's steps of an Alt + right-button drag (pixels upwards each).
constexpr int Drag_Steps = 5;
constexpr int Drag_Step_Px = 40;

std::string Line(const char* Key, const std::string& Value)
{
    return Key_File_Pad_Key(Key) + Value + " {}\r\n";
}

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

class Window_State_X : public Main_Window_Fixture {
protected:
    void SetUp() override
    {
        Main_Window_Fixture::SetUp();
        ui::Hooks.On_Unexpected_Dialog = [](const std::string& What) { ADD_FAILURE() << What; };
        for (const char* Dir : {"class", "dev"})
            std::filesystem::create_directories(Folder->File(Dir));
        sys::Serial_Ports.Class_Dir = Folder->File("class");
        sys::Serial_Ports.Device_Dir = Folder->File("dev");
    }
    void TearDown() override
    {
        Shell("xdotool mouseup 3 keyup alt");
        if (App) {
            Application->Shutdown();
            App.reset();
            Reset_All_State();
        }
        Main_Window_Fixture::TearDown();
    }
    void Make_Program(const std::string& Settings_Lines)
    {
        Folder->Write("KardunGD.ini", Line("Port_Name", Folder->File("ttyNONE")) + Settings_Lines);
        App = std::make_unique<TApplication>();
        Application->Initialize();
        Create_Windows();
    }
    // The program has laid its pages out for what the window system last told it.
    static bool Laid_Out(TForm_KardunGAS* M) { return !M->Timer_Resize->Enabled(); }
    std::unique_ptr<TApplication> App;
};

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
    ASSERT_NO_FATAL_FAILURE(Make_Program(Line("Full_Screen", "False") + Line("Position_Left", "40") +
                                         Line("Position_Top", "30")));
    TForm_KardunGAS* M = Form_KardunGAS;
    M->Show();
    const unsigned long long Id = M->Native_Window();
    ASSERT_TRUE(Pump_Until(
        [&] {
            const std::vector<int> X = X_Client(Id);
            return M->Framed() && X.size() == 4 && X[2] == Design_Width && X[3] == Design_Height && Laid_Out(M);
        },
        Settle_Ms))
        << Said(M);
    Configure_Notify_Drop Missed(Id);
    Shell("wmctrl -i -r " + std::to_string(Id) + " -b add,maximized_vert,maximized_horz");
    // The toolkit has the state, and the X server the size, which the toolkit did not see:
    // every event the window manager made is taken (a round trip on the toolkit's
    // connection, then its queue) before the size may reach the toolkit again.
    ASSERT_TRUE(Pump_Until(
        [&] {
            const std::vector<int> X = X_Client(Id);
            return M->WindowState() == TWindow_State::Maximized && X.size() == 4 && X[2] != Design_Width;
        },
        Settle_Ms))
        << Said(M);
    xcb_connection_t* C = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Missed.Kept.isValid()) << "the window manager's size reached the toolkit";
    Missed.Armed = false;
    auto Filled = [&] {
        const ui::Net_Wm_State S = ui::Read_Net_Wm_State(Id);
        const std::vector<int> X = X_Client(Id);
        return S.Maximised_Vert && S.Maximised_Horz && M->WindowState() == TWindow_State::Maximized && X.size() == 4 &&
               X[2] == M->ClientWidth() && X[3] == M->ClientHeight() &&
               M->Panel_KardunGAS->Height() * 100 >= X[3] * 95 && Laid_Out(M);
    };
    EXPECT_TRUE(Pump_Until(Filled, Settle_Ms)) << Said(M);
}

}  // namespace
