// A controller link observer for tests: each report a test wants to see is a std::function
// member it sets; a report it leaves unset goes on to Next (the window a test watches
// through), or nowhere when there is none. Observes `link` while it lives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "protocol/Controller_Link.h"

// Stands in as the link's observer for one test: each report runs the test's own step when the
// matching On_ member is set, otherwise it goes on to Next. The alias O names the base's member
// functions, so Pass and Ask can call Next's version of the same report.
class Test_Link_Observer : public Controller_Link_Observer {
    using O = Controller_Link_Observer;

public:
    // Next is never null: without a window it points at the private Nothing, so Pass and Ask can
    // always call through it. The link is given this object at once, so reports reach it from
    // construction on.
    explicit Test_Link_Observer(Controller_Link& link, Controller_Link_Observer* next = nullptr)
        : Link(link), Next(next ? next : &Nothing)
    {
        Link.Observe(this);
    }
    // Gives the link back only while this object is still its observer; if another observer has
    // since been set on the link, the link is left alone. Nothing dies with this object, so the
    // link gets nullptr rather than Nothing's address.
    ~Test_Link_Observer() override
    {
        if (&Link.Observer() == this)
            Link.Observe(Next == &Nothing ? nullptr : Next);
    }
    // Copying is deleted because the link holds this object's address, and a copy's Next could
    // point at the original's Nothing.
    Test_Link_Observer(const Test_Link_Observer&) = delete;
    Test_Link_Observer& operator=(const Test_Link_Observer&) = delete;

    // An empty member means the report goes on to Next. A set one replaces Next for that report,
    // so Next is not called.
    std::function<void()> On_Loader_Connected_Shown;
    std::function<void()> On_Loader_Disconnected_Shown;
    std::function<void()> On_Loader_Progress_Shown;
    std::function<void(bool complete)> On_Loader_Transfer_Ended;
    std::function<void(const std::string& file, const std::string& key)> On_Loader_File_Refused;
    std::function<void()> On_Loader_Left;
    std::function<void(uint8_t mode, uint8_t injector_bits)> On_Show_Work_Mode;
    std::function<void(uint8_t level_mode)> On_Show_Level_Mode;
    std::function<void()> On_Show_Error_Memo;
    std::function<void()> On_Show_Live_Values;
    std::function<void(bool visible)> On_About_Program_Visible;
    std::function<void(bool visible)> On_About_Work_Visible;
    std::function<void()> On_Ident_Windows;
    std::function<void(bool on)> On_Status_Timer_Enable;
    std::function<void(const Status_Line_State& line)> On_Status_Line_Changed;

    // Each override hands Pass its own step and the base's member, so an unset step passes the
    // same arguments on to Next.
    void Loader_Connected_Shown() override { Pass(On_Loader_Connected_Shown, &O::Loader_Connected_Shown); }
    void Loader_Disconnected_Shown() override
    { Pass(On_Loader_Disconnected_Shown, &O::Loader_Disconnected_Shown); }
    void Loader_Progress_Shown() override { Pass(On_Loader_Progress_Shown, &O::Loader_Progress_Shown); }
    void Loader_Transfer_Ended(bool complete) override
    { Pass(On_Loader_Transfer_Ended, &O::Loader_Transfer_Ended, complete); }
    void Loader_File_Refused(const std::string& file, const std::string& key) override
    { Pass(On_Loader_File_Refused, &O::Loader_File_Refused, file, key); }
    void Loader_Left() override { Pass(On_Loader_Left, &O::Loader_Left); }
    void Show_Work_Mode(uint8_t mode, uint8_t bits) override
    { Pass(On_Show_Work_Mode, &O::Show_Work_Mode, mode, bits); }
    void Show_Level_Mode(uint8_t level_mode) override
    { Pass(On_Show_Level_Mode, &O::Show_Level_Mode, level_mode); }
    void Show_Error_Memo() override { Pass(On_Show_Error_Memo, &O::Show_Error_Memo); }
    void Show_Live_Values() override { Pass(On_Show_Live_Values, &O::Show_Live_Values); }
    void About_Program_Visible(bool visible) override
    { Pass(On_About_Program_Visible, &O::About_Program_Visible, visible); }
    void About_Work_Visible(bool visible) override
    { Pass(On_About_Work_Visible, &O::About_Work_Visible, visible); }
    void Ident_Windows() override { Pass(On_Ident_Windows, &O::Ident_Windows); }
    void Status_Timer_Enable(bool on) override { Pass(On_Status_Timer_Enable, &O::Status_Timer_Enable, on); }
    void Status_Line_Changed(const Status_Line_State& line) override
    { Pass(On_Status_Line_Changed, &O::Status_Line_Changed, line); }

    // ---- the script and frames ----
    std::function<void(uint8_t type, const std::string& text, int32_t colour)> On_Show_Message;
    std::function<void(bool enabled)> On_Enable_Link_Buttons;
    std::function<void()> On_Page_Guard_Refresh;
    std::function<void()> On_Show_Loader_Window;
    std::function<void()> On_Send_Now_Ahead;
    std::function<void(uint8_t request)> On_Report_Write_Refused;
    std::function<void()> On_Script_Write_Password;
    std::function<void()> On_Script_Password_Default;
    // Steps that return a value answer in place of Next. When unset, the answer is Next's, or the
    // base class's when there is no window.
    std::function<bool()> On_Port_Search_On;
    std::function<void()> On_Open_Next_Port;
    std::function<bool(int k)> On_Gas_Fors_Down;
    std::function<bool()> On_Auto_Save_Held;

    void Show_Message(uint8_t type, const std::string& text, int32_t colour) override
    { Pass(On_Show_Message, &O::Show_Message, type, text, colour); }
    void Enable_Link_Buttons(bool enabled) override
    { Pass(On_Enable_Link_Buttons, &O::Enable_Link_Buttons, enabled); }
    void Page_Guard_Refresh() override { Pass(On_Page_Guard_Refresh, &O::Page_Guard_Refresh); }
    void Show_Loader_Window() override { Pass(On_Show_Loader_Window, &O::Show_Loader_Window); }
    void Send_Now_Ahead() override { Pass(On_Send_Now_Ahead, &O::Send_Now_Ahead); }
    void Report_Write_Refused(uint8_t request) override
    { Pass(On_Report_Write_Refused, &O::Report_Write_Refused, request); }
    void Script_Write_Password() override { Pass(On_Script_Write_Password, &O::Script_Write_Password); }
    void Script_Password_Default() override
    { Pass(On_Script_Password_Default, &O::Script_Password_Default); }
    // These reports return a value, so they go through Ask, which returns the step's answer or
    // Next's.
    bool Port_Search_On() override { return Ask(On_Port_Search_On, &O::Port_Search_On); }
    void Open_Next_Port() override { Pass(On_Open_Next_Port, &O::Open_Next_Port); }
    bool Gas_Fors_Down(int k) override { return Ask(On_Gas_Fors_Down, &O::Gas_Fors_Down, k); }
    bool Auto_Save_Held() override { return Ask(On_Auto_Save_Held, &O::Auto_Save_Held); }

    // ---- the car files and codecs ----
    std::function<CFG_Page()> On_Page_Shown;
    std::function<void()> On_Setup_Model_Controls;
    std::function<void()> On_Show_Configuration;
    std::function<void()> On_Draw_Calibration;
    std::function<void(Key_File_Class& file)> On_RPM_Tab_Write_CFG;
    std::function<void(Key_File_Class& file)> On_RPM_Tab_Read_CFG;
    std::function<void()> On_File_Chosen;
    std::function<void()> On_Show_Service_Timer;
    std::function<bool()> On_RPM_StartStop_Down;
    std::function<void(const std::string& control, bool enabled)> On_Enable_Control;
    std::function<void(Infl_Factor factor, int32_t position, int32_t minimum, int32_t maximum)> On_Infl_Limits_Show;
    std::function<void(bool on)> On_DS_Correction_Show;

    // The page the link reads as shown comes from the test when On_Page_Shown is set, otherwise
    // from Next.
    CFG_Page Page_Shown() override { return Ask(On_Page_Shown, &O::Page_Shown); }
    // Void reports also use Ask: a void step's result_type is void, and returning a void call is
    // allowed.
    void Setup_Model_Controls() override { Ask(On_Setup_Model_Controls, &O::Setup_Model_Controls); }
    void Show_Configuration() override { Ask(On_Show_Configuration, &O::Show_Configuration); }
    void Draw_Calibration() override { Ask(On_Draw_Calibration, &O::Draw_Calibration); }
    // The file goes by reference, so the test's step, or Next, reads or fills the caller's own
    // Key_File_Class.
    void RPM_Tab_Write_CFG(Key_File_Class& file) override { Ask(On_RPM_Tab_Write_CFG, &O::RPM_Tab_Write_CFG, file); }
    void RPM_Tab_Read_CFG(Key_File_Class& file) override { Ask(On_RPM_Tab_Read_CFG, &O::RPM_Tab_Read_CFG, file); }
    void File_Chosen() override { Ask(On_File_Chosen, &O::File_Chosen); }
    void Show_Service_Timer() override { Ask(On_Show_Service_Timer, &O::Show_Service_Timer); }
    bool RPM_StartStop_Down() override { return Ask(On_RPM_StartStop_Down, &O::RPM_StartStop_Down); }
    void Enable_Control(const std::string& control, bool enabled) override
    { Ask(On_Enable_Control, &O::Enable_Control, control, enabled); }
    void Infl_Limits_Show(Infl_Factor factor, int32_t position, int32_t minimum, int32_t maximum) override
    { Ask(On_Infl_Limits_Show, &O::Infl_Limits_Show, factor, position, minimum, maximum); }
    void DS_Correction_Show(bool on) override { Ask(On_DS_Correction_Show, &O::DS_Correction_Show, on); }

private:
    // Overrides nothing, so each report sent to it runs Controller_Link_Observer's own version.
    class Nowhere final : public Controller_Link_Observer {};
    Nowhere Nothing;
    Controller_Link& Link;
    Controller_Link_Observer* Next;

    // The test's own step when set, otherwise the same report to Next.
    template <class Step, class Member, class... A>
    void Pass(const Step& own, Member member, const A&... args)
    {
        // The std::function's bool test tells whether the test set this step; the same arguments
        // go to whichever side runs.
        if (own)
            own(args...);
        else
            (Next->*member)(args...);
    }

    // ---- the car files and codecs ----
    // As Pass, for reports that answer or hand the window an object to fill: the test's own
    // step when set, otherwise Next's answer.
    template <class Step, class Member, class... A>
    typename Step::result_type Ask(const Step& own, Member member, A&&... args)
    {
        // result_type from std::function gives the return type. Forwarding keeps a Key_File_Class&
        // argument an lvalue reference, and only one branch receives the arguments.
        return own ? own(std::forward<A>(args)...) : (Next->*member)(std::forward<A>(args)...);
    }
};
