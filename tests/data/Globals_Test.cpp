// The program's paths: what the start sets from the program file and the current folder,
// and what a reset leaves.
#include "data/Globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Both SetUp and TearDown reset the globals, so paths set by one test never carry into the next.
class Program_Paths_Test : public ::testing::Test {
protected:
    void SetUp() override { Globals_Reset(); }
    void TearDown() override { Globals_Reset(); }
};

TEST_F(Program_Paths_Test, TheProgramFileNamesTheSettingsAndTemperatureFiles)
{
    struct Row {
        const char* program_file;
        const char* exe_name;
    };
    // Either kind of folder separator is cut, and only the last extension is dropped:
    // "Two.dots.exe" gives "Two.dots", and the dot in folder "a.b" is ignored.
    const Row rows[] = {
        {"/opt/tools/Service.exe", "Service"},
        {"C:\\Kardun\\KardunGD.exe", "KardunGD"},
        {"Service", "Service"},
        {"/opt/a.b/tool", "tool"},
        {"/opt/tools/Two.dots.exe", "Two.dots"},
        // No name to take: the program's own name.
        {"", "KardunGD"},
        {"/opt/tools/", "KardunGD"},
        {"/opt/tools/.exe", "KardunGD"},
    };
    // Program_Dir is expected to be the current folder, not the folder of the program file:
    // "/opt/tools/Service.exe" still yields the current folder.
    const std::string current = std::filesystem::current_path().string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program_file);
        // Seeding a leftover value shows that every call to Globals_Set_Paths clears
        // Program_Name_Text.
        Program_Name_Text = "left from before";
        Globals_Set_Paths(row.program_file);
        const Program_Paths_Class& paths = Program_Paths();
        EXPECT_EQ(paths.Program_Dir, current);
        EXPECT_EQ(paths.Exe_Name, row.exe_name);
        EXPECT_EQ(paths.Help_Dir, current + "/Help");
        EXPECT_EQ(paths.Language_Dir, current + "/Language");
        EXPECT_EQ(paths.Settings_File_Name, std::string(row.exe_name) + ".ini");
        EXPECT_EQ(paths.Temperature_File_Name, std::string(row.exe_name) + ".dat");
        // Program_File_Path joins the program folder and a file name with "/", e.g. current +
        // "/Service.ini".
        EXPECT_EQ(Program_File_Path(paths.Settings_File_Name),
                  current + "/" + row.exe_name + ".ini");
        EXPECT_EQ(Program_Name_Text, "");
    }
}

TEST_F(Program_Paths_Test, AResetEmptiesEveryPath)
{
    Globals_Set_Paths("/opt/tools/Service.exe");
    Globals_Reset();
    const Program_Paths_Class& paths = Program_Paths();
    // Pointers to the six strings let one loop check that the reset emptied each of them.
    for (const std::string* text : {&paths.Program_Dir, &paths.Exe_Name, &paths.Help_Dir,
                                    &paths.Language_Dir, &paths.Settings_File_Name,
                                    &paths.Temperature_File_Name})
        EXPECT_EQ(*text, "");
}

}  // namespace
