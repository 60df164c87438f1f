// Closing the main window while data are on their way to the controller: a write that runs
// or waits, a request of the technician's that waits behind it (work mode, forcing, clear
// errors, a file's Save or Load), or a send-now change still inside its delay. Ending the
// program then would leave the controller with part of what the technician set (a new car
// number over the old configuration) and the page's change never sent, without a word; a
// Save waiting behind the write would never be written. So the close waits: the pending send-now change goes
// at once, the status line says the program closes once the data are written, and the
// window closes when nothing is left to send or save. The wait is bounded
// by the watchdog: a link that drops meanwhile ends it, the watchdog's message names what
// was not sent, and the window stays open so that the technician reads it and can send
// again once the controller answers.
#include "data/Globals.h"
#include "language/Language.h"
#include "main/Main_Form.h"
#include "protocol/Controller_Link.h"
#include "protocol/Frames.h"
#include "protocol/Loader.h"
#include "protocol/Request_State.h"
#include "protocol/Status_Queue.h"
#include "protocol/Write_Lists.h"
#include "protocol/Controller_Link.h"
#include "windows/Form_Build.h"
#include "windows/Loader_Window.h"
#include "windows/MSG.h"

namespace {

// How often a waiting close looks whether the data are written.
constexpr int Close_Check_Ms = 100;
constexpr const char* Close_Wait_Key = "Close_Wait_Transmit";

}  // namespace

bool TForm_KardunGAS::Close_Work_Pending() const
{
    return Connected && (Link.Request_State.Close_Work_Waiting() || Send_Now_Pending());
}

void TForm_KardunGAS::FormClose(TObject* Sender, TClose_Action& Action)
{
    // The boot loader is left first, as the loader window's own close box leaves it.
    if (!Version_Error_Closed && Link.Loader_Mode && Form_Loader) {
        Action = TClose_Action::None;
        if (!Close_Waiting) {
            Close_Waiting = true;
            Close_Leaves_Loader = true;
            Link.Add_Status_Message(clYellow, Language_Text(Close_Wait_Key));
            Timer_Close_Wait->Enabled(true);
        }
        Form_Loader->Close();
        return;
    }
    // A controller of a refused version ends the program whatever waits.
    if (Version_Error_Closed || !Close_Work_Pending()) {
        Close_Wait_End();
        MiniCFG_Close();
        return;
    }
    Action = TClose_Action::None;
    if (Close_Waiting)
        return;
    Close_Waiting = true;
    Link.Request_State.Close_Cancels();
    // The change counting its delay is handed to the sequencer now.
    Send_Now_Ahead();
    Link.Add_Status_Message(clYellow, Language_Text(Close_Wait_Key));
    Timer_Close_Wait->Enabled(true);
}

void TForm_KardunGAS::Timer_Close_WaitTimer(TObject* Sender)
{
    // The loader's Exit is on its way: at the boot loader's next reply or its watchdog.
    if (Link.Loader_Mode)
        return;
    // ... and the probe that hands the controller back to its program goes out first.
    if (Close_Leaves_Loader && Link.Port_Open && Link.Sent_Frame[0] != Mode_Controller)
        return;
    if (Connected && Close_Work_Pending())
        return;
    // Left by the loader, the program closes at once: the probe that hands the link back
    // has gone, and the connect that would follow reads only what nobody will see.
    const bool Written = Connected || Close_Leaves_Loader;
    Close_Wait_End();
    // When the link went first, the watchdog's or the port error's message names what was
    // cut, and the window stays for the technician to read it.
    if (Written)
        Close();
}

void TForm_KardunGAS::Close_Wait_End()
{
    if (Timer_Close_Wait)
        Timer_Close_Wait->Enabled(false);
    if (!Close_Waiting)
        return;
    Close_Waiting = false;
    Close_Leaves_Loader = false;
    Link.Remove_Status_Message(Language_Text(Close_Wait_Key));
}

void TForm_KardunGAS::Bind_Close()
{
    Timer_Close_Wait = build::Timer(this, "Timer_Close_Wait", Close_Check_Ms);
    Timer_Close_Wait->OnTimer = [this](TObject* Sender) { Timer_Close_WaitTimer(Sender); };
    OnClose = [this](TObject* Sender, TClose_Action& Action) { FormClose(Sender, Action); };
}
