// What the controller link reports to the windows: the one way up from the dialogue to the
// window that owns the link. The owner implements the members it shows and hands itself to
// the link (Controller_Link::Observe); a member it does not implement keeps its default
// body, which does nothing (or answers as no window would), as a link with no window does.
//
// Called on the user-interface thread only, from inside the link's routines: a member may
// read the link's state but must not destroy the link, and it throws nothing back into the
// dialogue.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/CFG_File.h"       // CFG_Page
#include "protocol/Param_Codecs.h"   // Infl_Factor

class Key_File_Class;
struct Status_Line_State;

class Controller_Link_Observer {
public:
    // Abstract: a link without an owner uses its own quiet observer.
    virtual ~Controller_Link_Observer() = 0;

    // ---- the loader's dialogue ----
    // The boot loader answered, or it no longer does: the loader window's panel, buttons
    // and prompt follow Loader_Connected.
    virtual void Loader_Connected_Shown() {}
    virtual void Loader_Disconnected_Shown() {}
    // The gauge follows Loader_Progress and Loader_Progress_Max.
    virtual void Loader_Progress_Shown() {}
    // The transfer ended: complete after the last record (gauge lime), not complete when it
    // was given up and does not start again by itself (gauge 0).
    virtual void Loader_Transfer_Ended(bool complete) {}
    // A file refused by the check when a transfer resumes: the error dialog with the text
    // key `key`; the file name is cleared and Load disabled.
    virtual void Loader_File_Refused(const std::string& file, const std::string& key) {}
    // The loader is left: the main window enabled again and the loader window closed.
    virtual void Loader_Left() {}

    // ---- the live values ----
    // A current-data reply's work mode and injector bits: the work-mode panel, forcing
    // buttons and mode LEDs (the window checks Work_Mode_Changed).
    virtual void Show_Work_Mode(uint8_t mode, uint8_t injector_bits) {}
    // The level mode of a reply that carries one: its caption and LEDs for the software
    // level type.
    virtual void Show_Level_Mode(uint8_t level_mode) {}
    // The error memo is to be filled with the lines of Error_Memo_Keys(Error_Word).
    virtual void Show_Error_Memo() {}
    // The live values are decoded: labels, gauges, recording and the open windows.
    virtual void Show_Live_Values() {}

    // ---- the identification ----
    // The About page's program group and work-hours group shown or hidden.
    virtual void About_Program_Visible(bool visible) {}
    virtual void About_Work_Visible(bool visible) {}
    // After an accepted identification reply: the model's controls, the yellow-wire list,
    // the VAC curve box unticked without the VAC input, the auxiliary labels.
    virtual void Ident_Windows() {}

    // ---- the status line ----
    // The status timer on or off; switching it on restarts its count.
    virtual void Status_Timer_Enable(bool on) {}
    // The status panel shown with the line's colour and text, or hidden.
    virtual void Status_Line_Changed(const Status_Line_State& line) {}

    // ---- the script and frames ----
    // A message for the technician in the typed message window: its kind (Message_Type), a
    // text or a language key as the kind says, the text's colour ($BBGGRR).
    virtual void Show_Message(uint8_t type, const std::string& text, int32_t colour) {}
    // A Save or Load was served: the link buttons follow the link (enabled while connected).
    virtual void Enable_Link_Buttons(bool enabled) {}
    // A write of the whole page has started or ended: what the page lets the technician
    // edit follows it.
    virtual void Page_Guard_Refresh() {}
    // The loader entry is through: the loader window takes over the link.
    virtual void Show_Loader_Window() {}
    // A request that reads the pages back, or a Load, is asked: the change the pages send at
    // once and have not yet asked for (counting its delay, or the table of its burst behind
    // the letters) is asked for now through Ask_Request, so that it stands ahead of the
    // request being asked, which is queued after this returns.
    virtual void Send_Now_Ahead() {}
    // A write request was refused before anything of it was sent (the link's
    // Write_Request_Refused): the technician is told, and the page is no longer what the
    // controller holds.
    virtual void Report_Write_Refused(uint8_t request) {}
    // The scripts of the password requests (26 write, 27 back to the default), built by the
    // window that holds the password being written: it loads its script into the link
    // (Script_Load). Nothing loaded leaves the request served with nothing sent.
    virtual void Script_Write_Password() {}
    virtual void Script_Password_Default() {}
    // Questions the connect probe and the live-data read ask; the defaults are the answers
    // of a link with no window.
    // A port search runs (its window is shown): false by default.
    virtual bool Port_Search_On() { return false; }
    // The search moves the port on to its next entry; the probe count starts again from 0.
    virtual void Open_Next_Port() {}
    // Gas-forcing button k (1..8) is down: none by default.
    virtual bool Gas_Fors_Down(int k) { return false; }
    // The automatic save of the car file waits: a service procedure has the controller on
    // values that are not the car's, or a change is still on its way to it; the save comes
    // at the first live-data read after. Not held by default.
    virtual bool Auto_Save_Held() { return false; }

    // ---- the car files and codecs ----
    // The page Save and Load were started on: it decides the groups they take when
    // Save_Load_Data is not set (and, for a save, no car number names the file). Without a
    // window: neither the Configuration nor the Calibration page.
    virtual CFG_Page Page_Shown() { return CFG_Page::Other; }
    // The program keys of a file were read (a load, the start-up's file): the controls of
    // the model they name.
    virtual void Setup_Model_Controls() {}
    // The record onto the Configuration page: after a whole-configuration reply and after a
    // load of the configuration group.
    virtual void Show_Configuration() {}
    // The calibration chart drawn again: after the TPS and VAC curves came in and after a
    // load of the curves.
    virtual void Draw_Calibration() {}
    // The RPM-dependence table's keys into the open car file, and from it (the file stays
    // open for the keys that follow).
    virtual void RPM_Tab_Write_CFG(Key_File_Class& file) {}
    virtual void RPM_Tab_Read_CFG(Key_File_Class& file) {}
    // A file chosen by Save or Load became the current one (Settings' CFG_File_Name).
    virtual void File_Chosen() {}
    // Service time and remaining hours onto the page (after a service-timer reply).
    virtual void Show_Service_Timer() {}
    // Whether the RPM sensitivity sweep's start/stop button is down: every 'E' encoded then
    // carries the sweep mark. Without a sweep window: not down.
    virtual bool RPM_StartStop_Down() { return false; }
    // Enables or disables one page control by its name (CFG_Param_Controls).
    virtual void Enable_Control(const std::string& control, bool enabled) {}
    // A limit routine ran: the factor's up-down takes the range and the position.
    virtual void Infl_Limits_Show(Infl_Factor factor, int32_t position, int32_t minimum, int32_t maximum) {}
    // The detonation-correction check boxes show `on` (the record's DS_Correction_ON).
    virtual void DS_Correction_Show(bool on) {}
};

inline Controller_Link_Observer::~Controller_Link_Observer() = default;
