// A link's Reset brings back what a link just made holds: nothing of the loader's
// dialogue, the live values, the status line or the identification is carried over to the
// next controller or test, and no window that is gone stays its observer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Test_Folder.h"
#include "protocol/Controller_Link.h"

namespace {

std::string Text(const std::string& value) { return '"' + value + '"'; }
template <class T>
std::string Text(T value) { return std::to_string(+value); }

struct Field_Row {
    const char* Name;
    std::function<void(Controller_Link&)> Change;   // away from the start value
    std::function<std::string(const Controller_Link&)> Value;
};

// A field set to a value no link starts with.
#define FIELD(path, value) \
    Field_Row{#path, [](Controller_Link& L) { L.path = value; }, \
              [](const Controller_Link& L) { return Text(L.path); }}
// A window that observes the link (and shows nothing).
class Window_Observer final : public Controller_Link_Observer {};
Window_Observer Window;

const std::vector<Field_Row> Fields = {
    FIELD(Port_Open, true),
    FIELD(Work_Mode, 4),
    FIELD(Ident_Status, 2),
    FIELD(Error_Control_Word, 0x0001),
    FIELD(Loader_Window_Active, true),
    FIELD(Loader_Mode, true),
    FIELD(Loader_Connected, true),
    FIELD(Loader_Resume, true),
    FIELD(Loader_File_Open, true),
    FIELD(Loader_Prompt_State, 1),
    FIELD(Loader_Record_Start, 17),
    FIELD(Loader_Record_Kind, Record_Kind_Scrambled),
    FIELD(Loader_Data_Count, 9),
    FIELD(Loader_Version_Text, "2.05"),
    FIELD(Loader_Version, 205),
    FIELD(Loader_Type, 'D'),
    FIELD(File_Type, 'K'),
    FIELD(File_Version_Code, 347),
    FIELD(Loader_File_Name, "Main_.hex"),
    FIELD(Loader_Progress, 40),
    FIELD(Loader_Progress_Max, 80),
    FIELD(Live_Values.Live_RPM, 2500),
    FIELD(Live_Values.Live_Gas_PerCent, 50),
    FIELD(Live_Values.Level_Counter, 99u),
    FIELD(Level_Mode, 128),
    FIELD(Status_Word, 0x1F),
    FIELD(Error_Word, 0x03),
    FIELD(Status_Word_Known, true),
    FIELD(Program_Version_Code, 807),
    FIELD(Status_Queue.Count, 3),
    FIELD(Status_Queue.Text[1], "Engine off"),
    FIELD(Status_Line.Visible, true),
    FIELD(Status_Line.Text, "Engine off"),
    FIELD(Status_Line.Timer_On, true),
    FIELD(Status_Message_Shown, 1),
    FIELD(Link_Percent, 87),
    FIELD(Link_Step, 5),
    Field_Row{"Observer", [](Controller_Link& L) { L.Observe(&Window); },
              [](const Controller_Link& L) {
                  return std::to_string(reinterpret_cast<std::uintptr_t>(&L.Observer()));
              }},
};

#undef FIELD

TEST(Controller_Link_Reset, EveryFieldOfTheDialogueComesBackAsInALinkJustMade)
{
    const Controller_Link Fresh;
    Controller_Link Link;
    for (const Field_Row& Row : Fields) {
        Row.Change(Link);
        ASSERT_NE(Row.Value(Link), Row.Value(Fresh)) << Row.Name << ": the row changes nothing";
    }
    Link.Reset();
    for (const Field_Row& Row : Fields)
        EXPECT_EQ(Row.Value(Link), Row.Value(Fresh)) << Row.Name << " outlives the reset";
}

TEST(Controller_Link_Reset, AFirmwareFileLeftOpenIsClosed)
{
    Test_Folder Folder("link-reset");
    ASSERT_TRUE(Folder.Made());
    Put_File(Folder / "Main_.hex", std::string("D\xF0\x00", 3));
    Controller_Link Link;
    ASSERT_TRUE(Link.Firmware_File.Open(Folder / "Main_.hex"));
    Link.Reset();
    EXPECT_FALSE(Link.Firmware_File.Is_Open());
}

}  // namespace
