// What a window asks of the window manager before it is on the screen, on a real X server
// with the window manager of Window_Stacking_Test.sh: nothing waits for it, the frame of a kind
// of window is asked once, and a window manager that no longer runs (its properties left on
// the root, its check window gone) is not asked.
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/Fixture.h"
#include "platform/ui/Internal.h"
#include "x11/Shell_Output.h"

namespace {

using x11_test::Shell;

// The outer frame's corner on the screen as the X server has it; (-1, -1) until framed.
QPoint Frame_Corner(TForm* F) { return x11_test::Frame_Corner(std::to_string(F->Native_Window())); }

// The window the root's _NET_SUPPORTING_WM_CHECK names (read with Set 0), set to Set first
// when it is not 0.
xcb_window_t Root_Check_Window(xcb_window_t Set = 0)
{
    xcb_connection_t* C = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    const char Name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Atom(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, std::strlen(Name), Name), nullptr), &std::free);
    if (!Atom) return 0;
    if (Set != 0)
        xcb_change_property(C, XCB_PROP_MODE_REPLACE, Root, Atom->atom, XCB_ATOM_WINDOW, 32, 1, &Set);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Named(
        xcb_get_property_reply(C, xcb_get_property(C, 0, Root, Atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return Named && xcb_get_property_value_length(Named.get()) == 4
               ? *static_cast<const xcb_window_t*>(xcb_get_property_value(Named.get()))
               : 0;
}

TForm* New_Form(TApplication* App, QPoint Place)
{
    TForm* F = nullptr;
    App->CreateForm(F);
    F->ClientWidth(300);
    F->ClientHeight(200);
    F->Left(Place.x());
    F->Top(Place.y());
    return F;
}

}  // namespace

using Window_Frame_X = UI_Test;

// Every window is on the screen as Show returns (nothing waits for the window manager). The
// frame of a kind of window is asked once: a later window of that kind is mapped with its
// client where the frame the window manager said puts the outer frame at the place given
// (WM_NORMAL_HINTS, the place it is mapped at), and stays there.
TEST_F(Window_Frame_X, EveryWindowShowsAtOnceAndALaterWindowOfAKindIsMappedWithItsFrame)
{
    const QPoint First_Place(200, 100), Second_Place(260, 160);
    TForm* First = New_Form(App.get(), First_Place);
    First->Show();
    EXPECT_TRUE(First->Widget()->isVisible()) << "the window waited to be shown";
    ASSERT_TRUE(Wait_Until([&] { return Frame_Corner(First) == First_Place; }))
        << "the first window's frame is at " << Frame_Corner(First).x() << "," << Frame_Corner(First).y();
    const std::string Id = std::to_string(First->Native_Window());
    int L = 0, R = 0, T = 0, B = 0;
    ASSERT_EQ(std::sscanf(Shell("xprop -id " + Id + " _NET_FRAME_EXTENTS").c_str(),
                          "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &L, &R, &T, &B),
              4);
    TForm* Second = New_Form(App.get(), Second_Place);
    Second->Show();
    EXPECT_TRUE(Second->Widget()->isVisible()) << "the window waited to be shown";
    const std::string Hints = Shell("xprop -id " + std::to_string(Second->Native_Window()) + " WM_NORMAL_HINTS");
    int X = 0, Y = 0;
    const size_t At = Hints.find("user specified location:");
    ASSERT_NE(At, std::string::npos) << Hints;
    ASSERT_EQ(std::sscanf(Hints.c_str() + At, "user specified location: %d, %d", &X, &Y), 2) << Hints;
    EXPECT_EQ(QPoint(X, Y), Second_Place + QPoint(L, T)) << "mapped without the frame of its kind";
    EXPECT_TRUE(Wait_Until([&] { return Frame_Corner(Second) == Second_Place; }))
        << "the second window's frame is at " << Frame_Corner(Second).x() << "," << Frame_Corner(Second).y();
}

// A window manager that ended leaves _NET_SUPPORTED (with _NET_REQUEST_FRAME_EXTENTS) on the
// root; its check window went with it. Nobody is asked then: a window manager that does not
// run never answers.
TEST_F(Window_Frame_X, AWindowManagerWhoseCheckWindowIsGoneIsNotAsked)
{
    const xcb_window_t Live = Root_Check_Window();
    ASSERT_NE(Live, 0u) << "no window manager runs";
    Form->Widget()->winId();
    const unsigned long long Window = Form->Native_Window();
    // An id no window has (the X server hands clients their ids far above it).
    constexpr xcb_window_t Gone = 0x7ffffe;
    ASSERT_EQ(Root_Check_Window(Gone), Gone);
    EXPECT_FALSE(ui::Ask_Frame_Extents(Window, 1)) << "a window manager that does not run was asked";
    // A live window that does not name itself is no window manager's check window either.
    ASSERT_EQ(Root_Check_Window(static_cast<xcb_window_t>(Window)), Window);
    EXPECT_FALSE(ui::Ask_Frame_Extents(Window, 2)) << "a window that is no window manager's was taken for one";
    Root_Check_Window(Live);
    EXPECT_TRUE(ui::Ask_Frame_Extents(Window, 3)) << "the window manager that runs was not asked";
}
