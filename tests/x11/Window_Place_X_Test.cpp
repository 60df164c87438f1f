// A window's place through the window manager's maximised and full-screen states, read back
// from a real X server with the window manager of Window_Stacking_Test.sh: the place a window
// was given before it was shown is where it comes back to, even when a size request of the
// program's reaches the window manager while it holds the window maximised (as one sent just
// before the window manager maximised it does).
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/Fixture.h"
#include "x11/Shell_Output.h"

namespace {

using x11_test::Shell;

std::string Id_Of(TForm* F) { return std::to_string(F->Native_Window()); }

// The gravity the window gives the window manager (WM_NORMAL_HINTS), as xprop names it.
std::string Gravity(TForm* F)
{
    const std::string Hints = Shell("xprop -id " + Id_Of(F) + " WM_NORMAL_HINTS");
    const size_t At = Hints.find("window gravity: ");
    return At == std::string::npos ? "none" : Hints.substr(At + 16, Hints.find('\n', At) - At - 16);
}

bool Maximised(TForm* F)
{
    const std::string State = Shell("xprop -id " + Id_Of(F) + " _NET_WM_STATE");
    return State.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           State.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

// The outer frame's corner on the screen as the X server has it; (-1, -1) until framed.
QPoint Frame_Corner(TForm* F) { return x11_test::Frame_Corner(Id_Of(F)); }

// The requests sent so far on the program's connection have reached the X server (and what
// they ask of the window manager is on its way to it before anything asked after this).
void Sync()
{
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(X11, nullptr);
    std::free(xcb_get_input_focus_reply(X11->connection(), xcb_get_input_focus(X11->connection()), nullptr));
}

std::string Text(QPoint P) { return std::to_string(P.x()) + "," + std::to_string(P.y()); }

bool Full_Screen(TForm* F)
{
    return Shell("xprop -id " + Id_Of(F) + " _NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

}  // namespace

using Window_Place_X = UI_Test;

// The window manager keeps the place of a maximised window as a point read by the window's
// gravity: a window that turns to another gravity while held maximised is brought back by
// the new one, its client where its frame was.
TEST_F(Window_Place_X, APlaceGivenBeforeShowingIsReadByOneGravityAndComesBackAfterMaximisedAndFullScreen)
{
    const QPoint Place(300, 40);
    Form->Left(Place.x());
    Form->Top(Place.y());
    Form->Show();
    ASSERT_TRUE(Wait_Until([&] { return Frame_Corner(Form) == Place; }))
        << "the frame is at " << Text(Frame_Corner(Form));
    const std::string Mapped_With = Gravity(Form);
    const std::string Id = Id_Of(Form);

    // A size the program sent just before the window manager maximised the window: it
    // reaches the window manager while it takes the window to the maximised state.
    Form->Widget()->windowHandle()->resize(410, 300);
    Sync();
    Shell("wmctrl -i -r " + Id + " -b add,maximized_vert,maximized_horz");
    ASSERT_TRUE(Wait_Until([&] { return Maximised(Form) && Form->ClientWidth() > 420; }));
    EXPECT_EQ(Gravity(Form), Mapped_With);
    Shell("wmctrl -i -r " + Id + " -b add,fullscreen");
    ASSERT_TRUE(Wait_Until([&] { return Full_Screen(Form); }));
    Shell("wmctrl -i -r " + Id + " -b remove,fullscreen");
    ASSERT_TRUE(Wait_Until([&] { return !Full_Screen(Form) && Maximised(Form); }));
    EXPECT_EQ(Gravity(Form), Mapped_With);

    Shell("wmctrl -i -r " + Id + " -b remove,maximized_vert,maximized_horz");
    ASSERT_TRUE(Wait_Until([&] { return !Maximised(Form) && Form->ClientWidth() < 1000; }));
    EXPECT_TRUE(Wait_Until([&] { return Frame_Corner(Form) == Place; }, 3000))
        << "restored with the frame at " << Text(Frame_Corner(Form));
    EXPECT_EQ(Gravity(Form), Mapped_With);
}
