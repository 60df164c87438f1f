// The send-now timers of the main window: a parameter changed on the pages is sent once,
// 700 ms after its last change, and its controls are usable again a second later.
#include "data/Globals.h"
#include "main/Main_Form.h"
#include "protocol/Param_Codecs.h"
#include "protocol/Request_State.h"
#include "protocol/Script.h"
#include "protocol/Write_Lists.h"
#include "protocol/Controller_Link.h"
#include "windows/RPM_Window.h"

namespace {
// The code of the RPM-dependence table's write.
constexpr uint8_t RPM_Tab_Code = 25;
}  // namespace

void TForm_KardunGAS::Timer_Transmit_NowTimer(TObject* Sender)
{
    Controller_Link& link = Link;
    Timer_Transmit_Now->Enabled(false);
    Timer_Transmit_Save->Enabled(true);
    // Without a changed letter there is nothing to send, and a request already waiting
    // must not be cancelled.
    if (link.Transmit_Now_Code == 0)
        return;
    // The sequencer serves the letter's code with the changed list, which takes every
    // marked letter; all of them stay disabled while they are on their way.
    link.Ask_Request(link.Transmit_Now_Code);
    link.Enable_CFG_Param_Control(link.Transmit_Now_Code, false);
    link.Enable_CFG_Param_Marked(false);
    // Handed on: the next change starts a new burst.
    link.Transmit_Now_Code = 0;
}

void TForm_KardunGAS::Send_Now_Ahead()
{
    if (!Connected)
        return;
    if (Timer_Transmit_Now->Enabled())
        Timer_Transmit_NowTimer(Timer_Transmit_Now);
    // Asked now, the table is served right behind its letters.
    if (RPM_Tab_Send_Pending) {
        RPM_Tab_Send_Pending = false;
        Link.Ask_Request(RPM_Tab_Code);
    }
}

bool TForm_KardunGAS::Send_Now_Pending() const
{
    return (Timer_Transmit_Now->Enabled() && Link.Transmit_Now_Code != 0) || RPM_Tab_Send_Pending;
}

bool TForm_KardunGAS::Car_File_Save_Held() const
{
    // Saved now, the file would hold a value the controller may never get: a lost link
    // drops the change, and the next connection reads the controller's own over the page.
    return RPM_Sweep_On || Send_Now_Pending() || Link.Request_State.Write_In_Progress();
}

void TForm_KardunGAS::Timer_Transmit_SaveTimer(TObject* Sender)
{
    // A table changed in the same burst as letters goes once their write was taken up
    // (the request is served at the poll's check point, after that write).
    if (RPM_Tab_Send_Pending && !Connected)
        RPM_Tab_Send_Pending = false;   // the link went: nothing more of this burst goes
    if (RPM_Tab_Send_Pending) {
        if (Link.Request_State.Request_Code() != 0)
            return;   // the letters are not on their way yet: the timer comes again
        RPM_Tab_Send_Pending = false;
        Link.Ask_Request(RPM_Tab_Code);
    }
    Timer_Transmit_Save->Enabled(false);
    Link.Enable_CFG_Param_All(true);
}
