// The link's side of the dialogue on the wire: when an armed frame is written, how a reply
// is read and judged, what a missing reply does (resend, script step-back, watchdog
// reconnect), the connection states, and the timers that pace them. What a window shows of
// them goes to the observer. Everything here runs on the user-interface thread.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/Busy_Guard.h"
#include "data/Globals.h"
#include "data/Settings.h"
#include "protocol/Controller_Link.h"
#include "protocol/Request_Codes.h"

namespace {

// The intervals the dialogue's timers start at (ms); the watchdog's is Default_Watchdog_Ms.
constexpr int Sending_Start_Ms = 100;
constexpr int Check_Tx_Ms = 500;
constexpr int Wait_Start_Ms = 1000;

// What a waiting request that a drop takes away was to do. A read is done again by the
// connect script that follows (it reads all that any read request asks for); a save needs
// no link and is done at once, unless what it waited for to fill the page was cut (then it
// is named); a write says "Error_Data_Transmitt", the password window's writes the
// window's own text (the window then ends its write without a message of its own, which
// would replace this one).
struct Dropped_Request {
    uint8_t Request;
    const char* Key;
};
constexpr Dropped_Request Dropped_Requests[] = {
    {Request_Next_Work_Mode, "Error_Mode"},
    {Request_Gas_Fors, "Error_Mode"},
    {Request_Control_0_1, "Error_Mode"},
    {Request_Control_0_2, "Error_Mode"},
    {Request_Clear_Errors, "Error_Errors_Not_Cleared"},
    {Request_Sweep_Level, "Error_CFG_Transmitt"},
    {Request_Loader_Entry, "Error_Loader_Not_Started"},
    {Request_Load, "Error_CFG_Not_Loaded"},
    {Request_Save, "Error_CFG_Not_Saved"},
    {Request_Write_Password, "Error_CFG_Transmitt"},
    {Request_Password_Default, "Error_CFG_Transmitt"},
};
constexpr const char* Write_Lost_Key = "Error_Data_Transmitt";
constexpr const char* Read_Lost_Key = "Error_CFG_Receiv";

std::string Dropped_Request_Key(uint8_t Request)
{
    for (const Dropped_Request& D : Dropped_Requests)
        if (D.Request == Request)
            return D.Key;
    return Request_Starts_Write(Request) ? Write_Lost_Key : "";
}

// What a cut script loses. The watchdog names the last frame where it has a text of its
// own; a lost port, or a frame without one, says it by the script's kind. A one-frame
// script of the technician's (work mode, forcing, clear errors) is named as its request
// would be: the next connection does not redo it. A poll and the connect script lose
// nothing the next connection does not redo, and the watchdog alone names their last frame.
std::string Cut_Script_Key(const Controller_Link& Link, Script_Kind Kind, uint8_t Request, bool By_Watchdog)
{
    const std::string Frame_Key = By_Watchdog ? Watchdog_Message_Key(Link.Sent_Frame[0], Link.Sent_Frame[1]) : "";
    const std::string Request_Key = Dropped_Request_Key(Request);
    switch (Kind) {
    case Script_Kind::Write: return Frame_Key.empty() ? Write_Lost_Key : Frame_Key;
    case Script_Kind::Read: return Frame_Key.empty() ? Read_Lost_Key : Frame_Key;
    case Script_Kind::Loader: return "Error_Loader_Not_Started";
    case Script_Kind::Other: return Request_Key.empty() ? Frame_Key : Request_Key;
    default: return Frame_Key;
    }
}

void Add_Key_Once(std::vector<std::string>& Keys, const std::string& Key)
{
    if (!Key.empty() && std::find(Keys.begin(), Keys.end(), Key) == Keys.end())
        Keys.push_back(Key);
}

std::unique_ptr<TTimer> Make_Timer(const char* Name, int Interval_Ms, std::function<void(TObject*)> Handler)
{
    auto T = std::make_unique<TTimer>(nullptr);
    T->Name(Name);
    T->Enabled(false);
    T->Interval(Interval_Ms);
    T->OnTimer = std::move(Handler);
    return T;
}

}  // namespace

void Controller_Link::Port_Setup()
{
    Timer_Sending = Make_Timer("Timer_Sending", Sending_Start_Ms, [this](TObject* S) { Timer_SendingTimer(S); });
    Timer_Connect = Make_Timer("Timer_Connect", Default_Watchdog_Ms, [this](TObject* S) { Timer_ConnectTimer(S); });
    Timer_Check_Tx = Make_Timer("Timer_Check_Tx", Check_Tx_Ms, [this](TObject* S) { Timer_Check_TxTimer(S); });
    Timer_Wait = Make_Timer("Timer_Wait", Wait_Start_Ms, [this](TObject* S) { Timer_WaitTimer(S); });

    // The serial port as the controller's line wants it.
    ComPort = std::make_unique<TComPort>();
    ComPort->BeginUpdate();
    ComPort->SetBaudRate(br9600);
    ComPort->SetPort("ttyUSB0");   // replaced by the setting Port_Name before opening
    ComPort->Parity().SetBits(prNone);
    ComPort->SetStopBits(sbOneStopBit);
    ComPort->SetDataBits(dbEight);
    ComPort->SetEvents(AllComEvents());
    ComPort->FlowControl().SetOutCTSFlow(false);
    ComPort->FlowControl().SetOutDSRFlow(false);
    ComPort->FlowControl().SetControlDTR(dtrDisable);
    ComPort->FlowControl().SetControlRTS(rtsDisable);
    ComPort->FlowControl().SetXonXoffOut(false);
    ComPort->FlowControl().SetXonXoffIn(false);
    ComPort->Timeouts().SetReadInterval(2000);
    ComPort->EndUpdate();
    ComPort->OnAfterOpen = [this](TCustomComPort* Sender) { ComPortAfterOpen(Sender); };
    ComPort->OnAfterClose = [this](TCustomComPort* Sender) { ComPortAfterClose(Sender); };
    ComPort->OnRxChar = [this](TCustomComPort* Sender, int Count) { ComPortRxChar(Sender, Count); };
}

void Controller_Link::Port_Timers_Reset()
{
    Timer_Sending->Enabled(false);
    Timer_Connect->Enabled(false);
    Timer_Check_Tx->Enabled(false);
    Timer_Wait->Enabled(false);
    Timer_Sending->Interval(Sending_Start_Ms);
    Timer_Connect->Interval(Default_Watchdog_Ms);
    Timer_Wait->Interval(Wait_Start_Ms);
    Watchdog_Ms = Default_Watchdog_Ms;
    Receive_Busy = Watchdog_Held = Watchdog_Report_Busy = false;
}

void Controller_Link::Port_Shut()
{
    if (!ComPort)
        return;
    ComPort->OnAfterOpen = nullptr;
    ComPort->OnAfterClose = nullptr;
    ComPort->OnRxChar = nullptr;
    ComPort->Close();
}

void Controller_Link::Reopen_Port()
{
    try {
        // Closed before the name changes: a new name on an open port would reopen it at once.
        ComPort->Close();
        ComPort->SetPort(Settings.Port_Name);
        ComPortError = false;
        ComPort->Open();
    } catch (const EComPort& E) {
        // The device refused its line settings: the port is closed again.
        ComPortError = true;
        Set_Port_Closed();
    }
}

// ---------------------------------------------------------------- send and time-out

void Controller_Link::Timer_SendingTimer(TObject* Sender)
{
    // A reply being read is judged when it is whole: until then nothing is sent and no
    // time-out runs (the receive starts this timer again).
    if (ComPort->ReadPending())
        return;
    // The port failed while not connected, or the loader window waits for a port that is
    // away (the probe, which reopens it otherwise, does not run then): reopen it once it
    // is listed; its open event starts the polling again.
    if ((ComPortError || (Loader_Mode && !Port_Open)) && !Timer_Connect->Enabled()) {
        if (Observer().Port_Listed())
            Reopen_Port();
        return;
    }
    // A probe in the buffer repeats until a reply comes.
    if (TX_Frame[1] == 0x21) {
        Send_Connect();
        Transmit_Frame();
        return;
    }
    // An armed frame goes out.
    Timer_Sending->Enabled(false);
    if (Frame_Pending) {
        Transmit_Frame();
        return;
    }
    // The reply did not come in time.
    const uint8_t Mode = Sent_Frame[0];
    const uint8_t Command = Sent_Frame[1];
    if (Mode == Mode_Controller) {
        const int Back = Timeout_Step_Back(Mode, Command);
        if (Back > 0) {
            // A resend after a time-out is no valid reply: the watchdog keeps counting from
            // the last valid one, so that 5000 ms without one drop the link and report it
            // whatever the step-backs (the step restarts the timer; it goes on with what was
            // left). A valid reply gives it its whole time again.
            const int Left = Timer_Connect->Remaining_Ms();
            Script_Step_Back(Back);
            Script_Run();
            if (Left >= 0 && Timer_Connect->Enabled())
                Timer_Connect->Interval(std::max(1, Left));
        } else {
            Transmit_Frame();
        }
    } else if (Mode == Mode_Loader) {
        if (Loader_Reply_Timeout())
            Transmit_Frame();
    }
}

void Controller_Link::Transmit_Frame()
{
    Frame_Pending = false;
    std::memcpy(Sent_Frame, TX_Frame, Frame_Length);
    if (Port_Open) {
        Observer().Frame_Written();
        if (ComPort->Connected())
            ComPort->Write(Sent_Frame, Frame_Length);
        if (ComPortError) {
            Port_Error();
        } else {
            Timer_Sending->Interval(Reply_Timeout_Ms);
            Timer_Sending->Enabled(true);
        }
        return;
    }
    // Not open: the frame is not written; the open event starts the connect script.
    if (Observer().Port_Listed())
        Reopen_Port();
}

// ---------------------------------------------------------------- receive

void Controller_Link::ComPortRxChar(TCustomComPort* Sender, int Count)
{
    // A modal box opened inside the handler runs its own event loop, which may deliver
    // the next receive event: that nested call is ignored.
    if (Receive_Busy)
        return;
    if (!Port_Open)
        return;
    Timer_Sending->Enabled(false);
    // Never more than the buffer holds.
    const int Expected = std::min<int>(Reply_Length, static_cast<int>(Frame_Buffer_Size));
    ComPort->ReadAsync(RX_Frame, std::max(Expected, 0), [this, Expected](int32_t N) { Reply_Read(Expected, N); });
}

void Controller_Link::Reply_Read(int Expected, int N)
{
    const bool Watchdog_Due = std::exchange(Watchdog_Held, false);
    bool Stepped = false;
    {
        Busy_Guard Guard(Receive_Busy);
        Observer().Reply_Receiving();
        // The time-out counts from the end of this receive, whatever started the timer
        // while the reply was read.
        Timer_Sending->Enabled(false);
        if (ComPortError) {
            Port_Error();
            return;
        }
        // A reply shorter than mode, command and sum is never valid.
        if (Expected >= 3 && N == Expected) {
            if (Reply_Valid(static_cast<std::size_t>(N))) {
                Observer().Reply_Accepted();
                Timer_Connect->Interval(Watchdog_Ms);
                Stepped = true;
                // While the loader owns the link its replies go to it, none to the sequencer.
                if (RX_Frame[0] == Mode_Controller)
                    Script_Run();
                else if (RX_Frame[0] == Mode_Loader)
                    Receiv_Loader_Data();
            }
            ComPort->PurgeBuffers(true, true);
            if (ComPortError) {
                Port_Error();
                Observer().Reply_Ended(true);
                return;
            }
        }
        if (Observer().Reply_Closes_Program())
            return;
        Timer_Sending->Enabled(true);
        Observer().Reply_Ended(false);
    }
    if (Watchdog_Due && !Stepped && Timer_Connect->Enabled())
        Timer_ConnectTimer(Timer_Connect.get());
}

// ---------------------------------------------------------------- watchdog and small timers

void Controller_Link::Watchdog_Time(int Ms)
{
    Watchdog_Ms = Ms;
    Timer_Connect->Interval(Ms);
}

void Controller_Link::Timer_ConnectTimer(TObject* Sender)
{
    if (ComPort->ReadPending()) {
        Watchdog_Held = true;
        return;
    }
    // Said by the last frame sent, once per run; the guard is given back after every run,
    // so a run without a message never silences the later ones.
    if (!Watchdog_Report_Busy) {
        Busy_Guard Guard(Watchdog_Report_Busy);
        Drop_Link_Work(Link_Drop_Cause::Watchdog);
    }
    Timer_Connect->Interval(Watchdog_Ms);   // whole again after a shortened run
    Timer_Sending->Enabled(false);
    if (Connected) {
        ComPortAfterOpen(ComPort.get());
    } else if (Loader_Mode) {
        Loader_Watchdog();
    } else {
        Script_Connect();
        Send_Connect();
    }
}

void Controller_Link::Drop_Link_Work(Link_Drop_Cause Cause)
{
    const bool Link_Was_Up = Connected;
    std::vector<std::string> Keys;
    if (Link_Was_Up)
        Add_Key_Once(Keys, Cut_Script_Key(*this, Request_State.Running_Kind(), Request_State.Running_Request(),
                                          Cause == Link_Drop_Cause::Watchdog));
    else if (Cause == Link_Drop_Cause::Watchdog)
        Add_Key_Once(Keys, Watchdog_Message_Key(Sent_Frame[0], Sent_Frame[1]));
    // A save waits for what fills the page ahead of it (a read, the connect's reading, the
    // loader, a Load). Cut or dropped, that leaves the page part old and part new, or not
    // as the save was meant to find it: the save writes nothing and is named.
    bool Page_Fill_Cut = Request_State.Running_Kind() == Script_Kind::Read ||
                         Request_State.Running_Kind() == Script_Kind::Connect ||
                         Request_State.Running_Kind() == Script_Kind::Loader;
    for (const Request_Entry& Dropped : Drop_Requests()) {
        if (!Link_Was_Up)
            continue;
        // A save asked while connected waits for the poll; its file needs no link, and the
        // reconnect would read the controller's values over the edits it is to keep.
        if (Dropped.Code == Request_Save && !Page_Fill_Cut) {
            CFG_File_Commit(Request_Save, Dropped.File);
            Save_CFG_File();
            continue;
        }
        Page_Fill_Cut = Page_Fill_Cut || Dropped.Code == Request_Load || Request_Reads_Back(Dropped.Code);
        Add_Key_Once(Keys, Dropped_Request_Key(Dropped.Code));
    }
    // A send-now change still inside its delay never goes: the next connection reads the
    // controller's values over it.
    if (Transmit_Now_Code != 0 || Observer().Send_Now_Held()) {
        if (Link_Was_Up)
            Add_Key_Once(Keys, Write_Lost_Key);
        Transmit_Now_Code = 0;
        Observer().Send_Now_Given_Up();
    }
    if (Connected) {
        Request_State.Link_Lost();
    } else {
        Request_State.Script_Ended();
    }
    // One message says every key: a later message would replace an earlier one.
    if (!Keys.empty())
        Observer().Dropped_Work_Named(Keys);
}

void Controller_Link::Timer_Check_TxTimer(TObject* Sender)
{
    if (!Timer_Sending->Enabled() || !Timer_Connect->Enabled()) {
        Timer_Sending->Enabled(true);
        Timer_Connect->Enabled(true);
    }
}

void Controller_Link::Timer_WaitTimer(TObject* Sender)
{
    Timer_Wait->Enabled(false);
}

// ---------------------------------------------------------------- connection states

void Controller_Link::ComPortAfterOpen(TCustomComPort* Sender)
{
    if (!ComPort->Connected()) {
        ComPortAfterClose(Sender);
        return;
    }
    Set_Not_Connected();
    Port_Open = true;
    Observer().Port_State_Shown(true);
    Status_Queue.Count = 0;
    Next_Status_Message();
    // The loader keeps the link: it polls its boot loader again.
    if (Loader_Mode)
        Loader_Restart_Polling();
    else
        Script_Connect();
}

void Controller_Link::ComPortAfterClose(TCustomComPort* Sender)
{
    Set_Port_Closed();
}

void Controller_Link::Set_Port_Closed()
{
    Set_Not_Connected();
    Observer().Port_State_Shown(false);
    Port_Open = false;
    Timer_Check_Tx->Enabled(false);
    Timer_Connect->Enabled(false);
    Timer_Sending->Enabled(true);
}

void Controller_Link::Port_Error()
{
    // What the lost port cut off is said by the drop (Set_Not_Connected), so that the
    // technician sends again.
    Set_Port_Closed();
    Observer().Port_Error_Shown();
    // The loader keeps its port: a search would move the link away from the boot loader.
    if (Loader_Mode) {
        Loader_Port_Lost();
        return;
    }
    if (!Observer().Port_Search_On())
        Script_Connect();
    Observer().Port_Error_Paused();
}

void Controller_Link::Set_Not_Connected()
{
    const bool Link_Dropped = Connected;
    // After the watchdog's own drop this finds nothing left to say.
    if (Link_Dropped)
        Drop_Link_Work(Link_Drop_Cause::Port_Lost);
    Connected = false;
    Timer_Connect->Enabled(false);
    Watchdog_Held = false;
    Script_Flag_27 = 0;
    Observer().Link_Not_Connected(Link_Dropped);
    // The status queue is emptied at the next open: the first reply then shows every
    // status text, the work mode and the error memo again.
    Live_Status_Forget();
}

void Controller_Link::Set_Connected()
{
    Timer_Check_Tx->Enabled(true);
    Connected = true;
    Timer_Connect->Enabled(true);
    Observer().Link_Connected();
}
