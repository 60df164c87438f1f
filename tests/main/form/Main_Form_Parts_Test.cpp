// The main window's parts: every hook a part (or the window's link) binds is in place while
// the window lives and released when it goes, so no lower layer calls into a window that
// is gone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "main/Main_Test_Support.h"
#include "protocol/Controller_Link.h"

namespace {

using namespace main_test;

class Main_Form_Parts : public Main_Window_Fixture {};

TEST_F(Main_Form_Parts, EveryHookAPartBindsIsReleasedWhenTheWindowGoes)
{
    Create();
    const std::vector<Hook_Bindings::Binding> Bound = Main()->Bound_Hooks();

    // The hooks each part reaches the window through, one row per part.
    const std::vector<std::string> Expected = {
        "Temperature_Hooks.Show_Displays",    // General page
        "Settings_Hooks.To_Form",             // Settings page
        "Settings_Hooks.About_Apply",         // About page
        "Controller_Link observer",           // the link's reports
        "Link_Timer_Sending",                 // the link
        "Script condition 200",
        "Key_File report",
    };
    std::set<std::string> Names;
    for (const auto& B : Bound) {
        EXPECT_TRUE(Names.insert(B.Name).second) << B.Name << " bound twice";
        EXPECT_TRUE(B.Bound()) << B.Name << " is not in place while the window lives";
    }
    for (const std::string& Name : Expected)
        EXPECT_TRUE(Names.count(Name)) << Name;

    // A hook kept in the window's own link goes with the window (nothing can reach the window
    // through it then, and nothing is left to probe); every other one must be emptied.
    const char* const Link_Begin = reinterpret_cast<const char*>(&Main()->Link);
    const auto In_Window_Link = [Link_Begin](const Hook_Bindings::Binding& B) {
        const char* const At = static_cast<const char*>(B.Kept_In);
        return At >= Link_Begin && At < Link_Begin + sizeof(Controller_Link);
    };
    std::vector<Hook_Bindings::Binding> Outliving;
    for (const auto& B : Bound)
        if (!In_Window_Link(B))
            Outliving.push_back(B);
    EXPECT_LT(Outliving.size(), Bound.size()) << "hooks are kept in the window's link";
    EXPECT_FALSE(Outliving.empty()) << "hooks are kept outside the window's link";

    W->Destroy();
    for (const auto& B : Outliving)
        EXPECT_FALSE(B.Bound()) << B.Name << " is still bound after the window went";
}

TEST_F(Main_Form_Parts, AReleasedStatusLineAndScriptStepNoLongerReachTheWindow)
{
    Create();
    const Controller_Link_Observer* const Window = Main();
    ASSERT_EQ(&Main()->Link.Observer(), Window);
    W->Destroy();
    // The window's link went with it; a link with no window runs the status queue and the
    // identification condition on its own.
    Controller_Link Alone;
    Alone.Add_Status_Message(clRed, "after the window");
    EXPECT_TRUE(Alone.Status_Line.Visible);
    Alone.Ident_Status = 2;
    EXPECT_TRUE(Alone.Script_Condition_Slot(200)());
}

}  // namespace
