// Which window a window is kept above, told to the window manager on the X server, and the
// place of a modal dialog above the window it is asked from.
//
// The toolkit tells the window manager a transient parent (WM_TRANSIENT_FOR) only for
// dialog windows, and takes the property away each time it shows any other window: a
// window that is to stay above another is given the property here, after it was shown. A
// window manager keeps a transient above its parent, also when the parent is clicked.
#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* Connection()
{
    auto* App = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return App ? App->connection() : nullptr;
}

}  // namespace

namespace ui {

bool Pointer_Button_Down()
{
    xcb_connection_t* C = Connection();
    if (!C) return false;
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
    if (!Screen) return false;
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> Pointer(
        xcb_query_pointer_reply(C, xcb_query_pointer(C, Screen->root), nullptr), &std::free);
    constexpr std::uint16_t Buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3;
    return Pointer && (Pointer->mask & Buttons) != 0;
}

void Set_Transient_For(unsigned long long Window, unsigned long long Parent)
{
    xcb_connection_t* C = Connection();
    if (!C || Window == 0) return;
    const auto Id = static_cast<xcb_window_t>(Window);
    if (Parent == 0) {
        xcb_delete_property(C, Id, XCB_ATOM_WM_TRANSIENT_FOR);
    } else {
        const auto Parent_Id = static_cast<xcb_window_t>(Parent);
        xcb_change_property(C, XCB_PROP_MODE_REPLACE, Id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &Parent_Id);
    }
    xcb_flush(C);
}

bool Any_Shown_On_Top(const QWidget* Except)
{
    for (TForm* Form : All_Forms()) {
        const QWidget* Window = Form->Widget();
        if (Window && Window != Except && Window->isVisible() && Stays_On_Top(Window)) return true;
    }
    return false;
}

QWidget* Place_Modal(QWidget* Dialog)
{
    TForm* Asking = Asking_Form();
    QWidget* Parent = Asking ? Asking->Widget() : nullptr;
    if (Stays_On_Top(Parent) || Any_Shown_On_Top(Dialog)) Dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!Parent) return nullptr;
    if (auto* Closing = qobject_cast<QDialog*>(Dialog)) Return_When_Closed(Closing, Parent);
    Dialog->winId();
    Parent->winId();
    if (Dialog->windowHandle() && Parent->windowHandle())
        Dialog->windowHandle()->setTransientParent(Parent->windowHandle());
    return Parent;
}

void Return_When_Closed(QDialog* Dialog, QWidget* Asking)
{
    if (!Dialog || !Asking) return;
    QObject::connect(Dialog, &QDialog::finished, Asking, [Window = QPointer<QWidget>(Asking)] {
        if (Window && Window->isVisible()) Return_Activation_To(Window);
    });
}

void Back_From_Modal(QWidget* Asking)
{
    // Some window managers give the focus to the topmost window left (one that stays on
    // top) rather than to the dialog's parent.
    if (!Asking || !Asking->isVisible()) return;
    if (auto* Form = dynamic_cast<TForm*>(TControl::From_Widget(Asking))) Form->SetFocus();
    Return_Activation_To(Asking);
}

}  // namespace ui
