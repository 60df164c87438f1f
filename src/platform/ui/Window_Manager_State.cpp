// The window manager's state of a top-level window (_NET_WM_STATE) read and asked for on the
// X server directly: the toolkit knows a window maximised in both directions only and reports
// one maximised in a single direction as normal.
#include "platform/ui/Internal.h"
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

namespace {

// Values of the _NET_WM_STATE client message (its first data word, and its fourth: the
// source of the request, a normal application).
constexpr std::uint32_t Net_State_Remove = 0;
constexpr std::uint32_t Net_State_Add = 1;
constexpr std::uint32_t Net_Source_Application = 1;

xcb_connection_t* Connection()
{
    auto* App = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return App ? App->connection() : nullptr;
}

struct Net_Atoms {
    xcb_atom_t State = XCB_ATOM_NONE;
    xcb_atom_t Max_Vert = XCB_ATOM_NONE;
    xcb_atom_t Max_Horz = XCB_ATOM_NONE;
    xcb_atom_t Full_Screen = XCB_ATOM_NONE;
    xcb_atom_t Frame_Extents = XCB_ATOM_NONE;
    xcb_atom_t Supported = XCB_ATOM_NONE;
    xcb_atom_t Request_Frame_Extents = XCB_ATOM_NONE;
    xcb_atom_t Supporting_Wm_Check = XCB_ATOM_NONE;
};

// The atoms of the connection (interned once; all none without an X server).
const Net_Atoms& Atoms()
{
    static const Net_Atoms Interned = [] {
        Net_Atoms A;
        xcb_connection_t* C = Connection();
        if (!C) return A;
        const std::pair<xcb_atom_t*, const char*> Names[] = {{&A.State, "_NET_WM_STATE"},
                                                             {&A.Max_Vert, "_NET_WM_STATE_MAXIMIZED_VERT"},
                                                             {&A.Max_Horz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
                                                             {&A.Full_Screen, "_NET_WM_STATE_FULLSCREEN"},
                                                             {&A.Frame_Extents, "_NET_FRAME_EXTENTS"},
                                                             {&A.Supported, "_NET_SUPPORTED"},
                                                             {&A.Request_Frame_Extents, "_NET_REQUEST_FRAME_EXTENTS"},
                                                             {&A.Supporting_Wm_Check, "_NET_SUPPORTING_WM_CHECK"}};
        xcb_intern_atom_cookie_t Cookies[std::size(Names)];
        for (std::size_t I = 0; I < std::size(Names); ++I)
            Cookies[I] = xcb_intern_atom(C, 0, static_cast<std::uint16_t>(std::strlen(Names[I].second)), Names[I].second);
        for (std::size_t I = 0; I < std::size(Names); ++I) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
                xcb_intern_atom_reply(C, Cookies[I], nullptr), &std::free);
            if (Reply) *Names[I].first = Reply->atom;
        }
        return A;
    }();
    return Interned;
}

constexpr xcb_window_t No_Window = 0;

// The frame the window manager has published on Window (_NET_FRAME_EXTENTS); not known while
// there is none.
ui::Frame_Extents Published_Frame(xcb_connection_t* C, xcb_window_t Window)
{
    ui::Frame_Extents Frame;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Extents(
        xcb_get_property_reply(C, xcb_get_property(C, 0, Window, Atoms().Frame_Extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!Extents || Extents->type != XCB_ATOM_CARDINAL || Extents->format != 32 ||
        xcb_get_property_value_length(Extents.get()) != 4 * static_cast<int>(sizeof(std::uint32_t)))
        return Frame;
    // left, right, top, bottom
    const auto* Value = static_cast<const std::uint32_t*>(xcb_get_property_value(Extents.get()));
    Frame.Known = true;
    Frame.Left = static_cast<int>(Value[0]);
    Frame.Right = static_cast<int>(Value[1]);
    Frame.Top = static_cast<int>(Value[2]);
    Frame.Bottom = static_cast<int>(Value[3]);
    return Frame;
}

// The window Window's _NET_SUPPORTING_WM_CHECK names; none when it has no such property or
// there is no such window (an error, taken here, not left to the toolkit).
xcb_window_t Check_Window_Named(xcb_connection_t* C, xcb_window_t Window)
{
    xcb_generic_error_t* Error = nullptr;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Reply(
        xcb_get_property_reply(C, xcb_get_property(C, 0, Window, Atoms().Supporting_Wm_Check, XCB_ATOM_WINDOW, 0, 1),
                               &Error),
        &std::free);
    std::free(Error);
    if (!Reply || Reply->type != XCB_ATOM_WINDOW || Reply->format != 32 ||
        xcb_get_property_value_length(Reply.get()) != static_cast<int>(sizeof(xcb_window_t)))
        return No_Window;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(Reply.get()));
}

// The window manager running on Root: the window the root's _NET_SUPPORTING_WM_CHECK names,
// when that window lives and names itself. A window manager that ended leaves the root's
// properties behind, but its check window goes with its connection: none then.
xcb_window_t Running_Wm(xcb_connection_t* C, xcb_window_t Root)
{
    if (Atoms().Supporting_Wm_Check == XCB_ATOM_NONE) return No_Window;
    const xcb_window_t Named = Check_Window_Named(C, Root);
    return Named != No_Window && Check_Window_Named(C, Named) == Named ? Named : No_Window;
}

xcb_window_t Root_Of(xcb_connection_t* C, xcb_window_t Window)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> Tree(
        xcb_query_tree_reply(C, xcb_query_tree(C, Window), nullptr), &std::free);
    return Tree ? Tree->root : No_Window;
}

// The frames the window manager said it puts around each kind of window, and the windows
// whose question is on its way (with their kind). The frame of a kind does not change while
// the same window manager runs: it is asked once.
struct Frame_Knowledge {
    xcb_window_t Wm = No_Window;   // the window manager that said them
    std::map<unsigned long long, ui::Frame_Extents> Of_Kind;
    std::map<xcb_window_t, unsigned long long> Asked;
};
Frame_Knowledge& Frames()
{
    static Frame_Knowledge Knowledge;
    return Knowledge;
}

// Whether the window manager running on Root says it offers Atom (_NET_SUPPORTED).
bool Wm_Supports(xcb_connection_t* C, xcb_window_t Root, xcb_atom_t Atom)
{
    if (Atom == XCB_ATOM_NONE || Atoms().Supported == XCB_ATOM_NONE) return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Reply(
        xcb_get_property_reply(C, xcb_get_property(C, 0, Root, Atoms().Supported, XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    if (!Reply || Reply->type != XCB_ATOM_ATOM || Reply->format != 32) return false;
    const auto* List = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply.get()));
    const int Count = xcb_get_property_value_length(Reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int I = 0; I < Count; ++I)
        if (List[I] == Atom) return true;
    return false;
}

// The window manager's answers on the program's windows, taken as they arrive: a change of
// the state, and the frame (its extents published, the window put into its frame).
class Net_Event_Filter : public QAbstractNativeEventFilter {
public:
    Net_Event_Filter(std::function<void(unsigned long long)> State_Changed,
                     std::function<void(unsigned long long)> Frame_Changed)
        : State_Changed(std::move(State_Changed)), Frame_Changed(std::move(Frame_Changed))
    {
    }
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (Type != "xcb_generic_event_t" || !Message) return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        switch (Event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* Property = static_cast<const xcb_property_notify_event_t*>(Message);
            if (Property->atom == XCB_ATOM_NONE) break;
            if (Property->atom == Atoms().State) State_Changed(Property->window);
            if (Property->atom == Atoms().Frame_Extents) {
                Take_Answer(Property->window);
                Frame_Changed(Property->window);
            }
            break;
        }
        case XCB_REPARENT_NOTIFY:
            Frame_Changed(static_cast<const xcb_reparent_notify_event_t*>(Message)->window);
            break;
        case XCB_MAP_NOTIFY:
            Frame_Changed(static_cast<const xcb_map_notify_event_t*>(Message)->window);
            break;
        default: break;
        }
        return false;   // the toolkit sees it as well
    }

private:
    // The frame a window asked about was published: it is the frame of that window's kind.
    static void Take_Answer(xcb_window_t Window)
    {
        Frame_Knowledge& K = Frames();
        const auto Asked = K.Asked.find(Window);
        if (Asked == K.Asked.end()) return;
        const unsigned long long Kind = Asked->second;
        K.Asked.erase(Asked);
        if (xcb_connection_t* C = Connection())
            if (const ui::Frame_Extents Frame = Published_Frame(C, Window); Frame.Known) K.Of_Kind[Kind] = Frame;
    }
    std::function<void(unsigned long long)> State_Changed;
    std::function<void(unsigned long long)> Frame_Changed;
};

}  // namespace

namespace ui {

Net_Wm_State Read_Net_Wm_State(unsigned long long Window)
{
    Net_Wm_State State;
    xcb_connection_t* C = Connection();
    if (!C || Window == 0 || Atoms().State == XCB_ATOM_NONE) return State;
    const xcb_get_property_cookie_t Cookie =
        xcb_get_property(C, 0, static_cast<xcb_window_t>(Window), Atoms().State, XCB_ATOM_ATOM, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Reply(xcb_get_property_reply(C, Cookie, nullptr),
                                                                         &std::free);
    if (!Reply) return State;
    State.Read = true;
    if (Reply->type != XCB_ATOM_ATOM || Reply->format != 32) return State;
    const auto* List = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply.get()));
    const int Count = xcb_get_property_value_length(Reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int I = 0; I < Count; ++I) {
        State.Maximised_Vert |= List[I] == Atoms().Max_Vert;
        State.Maximised_Horz |= List[I] == Atoms().Max_Horz;
        State.Full_Screen |= List[I] == Atoms().Full_Screen;
    }
    return State;
}

Native_Place Read_Native_Place(unsigned long long Window)
{
    Native_Place Place;
    xcb_connection_t* C = Connection();
    if (!C || Window == 0) return Place;
    const auto Id = static_cast<xcb_window_t>(Window);
    // All asked at once, so that the answers describe the same moment.
    const xcb_get_geometry_cookie_t Geometry_Cookie = xcb_get_geometry(C, Id);
    const xcb_get_property_cookie_t Extents_Cookie =
        xcb_get_property(C, 0, Id, Atoms().Frame_Extents, XCB_ATOM_CARDINAL, 0, 4);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> Geometry(
        xcb_get_geometry_reply(C, Geometry_Cookie, nullptr), &std::free);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Extents(
        xcb_get_property_reply(C, Extents_Cookie, nullptr), &std::free);
    if (!Geometry) return Place;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> On_Root(
        xcb_translate_coordinates_reply(C, xcb_translate_coordinates(C, Id, Geometry->root, 0, 0), nullptr),
        &std::free);
    if (!On_Root) return Place;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> Tree(
        xcb_query_tree_reply(C, xcb_query_tree(C, Id), nullptr), &std::free);
    if (!Tree) return Place;
    Place.Read = true;
    // Published before the window manager has put the frame around the client, the frame
    // does not count yet: the client still stands where the frame is to go.
    const bool In_Frame = Tree->parent != Geometry->root;
    Place.Client_Left = On_Root->dst_x;
    Place.Client_Top = On_Root->dst_y;
    Place.Client_Width = Geometry->width;
    Place.Client_Height = Geometry->height;
    // left, right, top, bottom
    if (Extents && Extents->type == XCB_ATOM_CARDINAL && Extents->format == 32 &&
        xcb_get_property_value_length(Extents.get()) == 4 * static_cast<int>(sizeof(std::uint32_t))) {
        const auto* Value = static_cast<const std::uint32_t*>(xcb_get_property_value(Extents.get()));
        Place.Managed = In_Frame;
        Place.Frame_Left = static_cast<int>(Value[0]);
        Place.Frame_Top = static_cast<int>(Value[2]);
        Place.Frame_Right = static_cast<int>(Value[1]);
        Place.Frame_Bottom = static_cast<int>(Value[3]);
        Place.Framed = In_Frame && (Value[0] != 0 || Value[1] != 0 || Value[2] != 0 || Value[3] != 0);
    }
    return Place;
}

Frame_Extents Known_Frame_Extents(unsigned long long Window, unsigned long long Kind)
{
    xcb_connection_t* C = Connection();
    if (!C || Window == 0 || Atoms().Frame_Extents == XCB_ATOM_NONE) return {};
    const auto Id = static_cast<xcb_window_t>(Window);
    // A window shown before keeps the frame it had.
    if (const Frame_Extents Had = Published_Frame(C, Id); Had.Known) return Had;
    Frame_Knowledge& K = Frames();
    if (K.Of_Kind.empty()) return {};
    // Said by a window manager that still runs.
    const xcb_window_t Wm = Running_Wm(C, Root_Of(C, Id));
    if (Wm != K.Wm) {
        K.Of_Kind.clear();
        return {};
    }
    const auto Known = K.Of_Kind.find(Kind);
    return Known == K.Of_Kind.end() ? Frame_Extents{} : Known->second;
}

bool Ask_Frame_Extents(unsigned long long Window, unsigned long long Kind)
{
    xcb_connection_t* C = Connection();
    if (!C || Window == 0 || Atoms().Frame_Extents == XCB_ATOM_NONE) return false;
    const auto Id = static_cast<xcb_window_t>(Window);
    const xcb_window_t Root = Root_Of(C, Id);
    if (Root == No_Window) return false;
    const xcb_window_t Wm = Running_Wm(C, Root);
    if (Wm == No_Window || !Wm_Supports(C, Root, Atoms().Request_Frame_Extents)) return false;
    Frame_Knowledge& K = Frames();
    if (Wm != K.Wm) {
        K = Frame_Knowledge{};
        K.Wm = Wm;
    }
    // Asked once: the answer on another window of the kind is on its way.
    for (const auto& [Asked_Window, Asked_Kind] : K.Asked)
        if (Asked_Kind == Kind) return true;
    K.Asked[Id] = Kind;
    xcb_client_message_event_t Event{};
    Event.response_type = XCB_CLIENT_MESSAGE;
    Event.format = 32;
    Event.window = Id;
    Event.type = Atoms().Request_Frame_Extents;
    xcb_send_event(C, 0, Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Event));
    xcb_flush(C);
    return true;
}

void Configure_Native(unsigned long long Window, const QRect& Client)
{
    xcb_connection_t* C = Connection();
    if (!C || Window == 0) return;
    const std::uint32_t Values[] = {static_cast<std::uint32_t>(Client.x()), static_cast<std::uint32_t>(Client.y()),
                                    static_cast<std::uint32_t>(Client.width()),
                                    static_cast<std::uint32_t>(Client.height())};
    xcb_configure_window(C, static_cast<xcb_window_t>(Window),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         Values);
    xcb_flush(C);
}

void Tell_Client_Geometry(unsigned long long Window, const QRect& Client)
{
    xcb_connection_t* C = Connection();
    if (!C || Window == 0) return;
    xcb_configure_notify_event_t Event{};
    Event.response_type = XCB_CONFIGURE_NOTIFY;
    Event.event = static_cast<xcb_window_t>(Window);
    Event.window = static_cast<xcb_window_t>(Window);
    Event.above_sibling = XCB_WINDOW_NONE;
    Event.x = static_cast<std::int16_t>(Client.x());
    Event.y = static_cast<std::int16_t>(Client.y());
    Event.width = static_cast<std::uint16_t>(Client.width());
    Event.height = static_cast<std::uint16_t>(Client.height());
    xcb_send_event(C, 0, Event.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&Event));
    xcb_flush(C);
}

void Ask_Net_Wm_Maximised(unsigned long long Window, bool Maximised)
{
    xcb_connection_t* C = Connection();
    if (!C || Window == 0 || Atoms().State == XCB_ATOM_NONE) return;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> Tree(
        xcb_query_tree_reply(C, xcb_query_tree(C, static_cast<xcb_window_t>(Window)), nullptr), &std::free);
    if (!Tree) return;
    // Both directions in one request: the window manager changes them together.
    xcb_client_message_event_t Event{};
    Event.response_type = XCB_CLIENT_MESSAGE;
    Event.format = 32;
    Event.window = static_cast<xcb_window_t>(Window);
    Event.type = Atoms().State;
    Event.data.data32[0] = Maximised ? Net_State_Add : Net_State_Remove;
    Event.data.data32[1] = Atoms().Max_Horz;
    Event.data.data32[2] = Atoms().Max_Vert;
    Event.data.data32[3] = Net_Source_Application;
    xcb_send_event(C, 0, Tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Event));
    xcb_flush(C);
}

void Watch_Window_Manager(std::function<void(unsigned long long Window)> State_Changed,
                          std::function<void(unsigned long long Window)> Frame_Changed)
{
    static Net_Event_Filter* Filter = nullptr;
    if (Filter || !Connection() || !QCoreApplication::instance()) return;
    Filter = new Net_Event_Filter(std::move(State_Changed), std::move(Frame_Changed));
    QCoreApplication::instance()->installNativeEventFilter(Filter);
}

}  // namespace ui
