// What the frame builders and the script sequencer reach outside the protocol: the windows
// and file routines that report, save, load or search; the link holds its hooks
// (protocol/Controller_Link.h). Every hook is set by the code that owns it. An unset hook
// is skipped (a query then answers its default).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct Protocol_Hooks_Class {
    // Typed message window (windows/MSG.h): type (Message_Type), text, colour ($BBGGRR).
    std::function<void(uint8_t type, const std::string& text, int32_t colour)> Show_Message;
    // Configuration file of the car: save (clears New_Frame) and load.
    std::function<void()> Save_CFG_File;
    std::function<void()> Load_CFG_File;
    // The automatic save of the car file (the file of the controller's car number).
    std::function<void()> Save_Car_File;
    // The car file is due for its automatic save (it is the file of the car the controller
    // holds; see CFG_Auto_Save_Due).
    std::function<bool()> Car_File_Auto_Save_Due;
    // The automatic save of the car file waits (a service procedure has the controller
    // on values that are not the car's); the save comes at the first poll after it.
    std::function<bool()> Auto_Save_Held;
    // The link buttons of the main window.
    std::function<void(bool enabled)> Enable_Link_Buttons;
    // A write of the whole page has started or ended: the page's values follow it.
    std::function<void()> Page_Guard_Refresh;
    // Port search: its window is shown; switch to the next port (resets Probe_Count).
    std::function<bool()> Port_Search_On;
    std::function<void()> Open_Next_Port;
    // Gas-forcing button k (1..8) is down.
    std::function<bool(int k)> Gas_Fors_Down;
    // Scripts that the password window builds (requests 26 and 27).
    std::function<void()> Script_Write_Password;
    std::function<void()> Script_Password_Default;
    // Write lists (the list is built and its code count returned).
    std::function<int()> Build_Full_List;
    std::function<int()> Build_CLB_List_1;
    std::function<int()> Build_CLB_List_2;
    std::function<int()> Build_Changed_List;
    // Packs the current list into TX_Frame from byte 2 on.
    std::function<void()> Pack_Block_List;
    // A write request that must not be served (it is dropped, nothing is sent).
    std::function<bool(uint8_t request)> Write_Refused;
    // A write request was refused so: the technician is told, the page is no longer what
    // the controller holds.
    std::function<void(uint8_t request)> Report_Write_Refused;
    // Calibration slopes, recomputed before a calibration write.
    std::function<void()> Calc_CLB_K_Gas_RPM;
    std::function<void()> Calc_CLB_K_TPS_VAC;
    // The loader window takes over the link.
    std::function<void()> Show_Loader_Window;
    // A change the pages send at once and not yet asked for (counting its delay, or the
    // table of its burst behind the letters): asked for now.
    std::function<void()> Send_Now_Ahead;
};
