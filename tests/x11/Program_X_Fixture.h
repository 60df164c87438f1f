// The program's windows as it makes them, with real dialogs, on the X server of the window
// tests, in a fresh working folder: a settings file with the lines a test gives, and no
// serial port on the machine (the port search waits for one).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "main/Main_Test_Support.h"
#include "main/Program.h"
#include "platform/system/Serial_Ports.h"

namespace x11_test {

// One line of the settings file.
inline std::string Line(const char* Key, const std::string& Value)
{
    return Key_File_Pad_Key(Key) + Value + " {}\r\n";
}

class Program_X_Fixture : public main_test::Main_Window_Fixture {
protected:
    void SetUp() override
    {
        Main_Window_Fixture::SetUp();
        ui::Hooks.On_Unexpected_Dialog = [](const std::string& What) { ADD_FAILURE() << What; };
        for (const char* Dir : {"class", "dev"})
            std::filesystem::create_directories(Folder->File(Dir));
        sys::Serial_Ports.Class_Dir = Folder->File("class");
        sys::Serial_Ports.Device_Dir = Folder->File("dev");
    }
    void TearDown() override
    {
        End_Program();
        Main_Window_Fixture::TearDown();
    }
    // The windows made with the settings Settings_Lines and the port Port (empty: one that
    // does not exist).
    void Make_Program(const std::string& Settings_Lines, const std::string& Port = "")
    {
        Folder->Write("KardunGD.ini", Line("Port_Name", Port.empty() ? Folder->File("ttyNONE") : Port) + Settings_Lines);
        App = std::make_unique<TApplication>();
        Application->Initialize();
        Create_Windows();
    }
    void End_Program()
    {
        if (!App)
            return;
        Application->Shutdown();
        App.reset();
        main_test::Reset_All_State();
    }
    std::unique_ptr<TApplication> App;
};

}  // namespace x11_test
