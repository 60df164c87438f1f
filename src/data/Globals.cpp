/*
 * Defines the process-wide flags with their start values and holds the program's paths in a record
 * private to this file. Other code reads that record through Program_Paths and replaces it through
 * Program_Paths_Set or Globals_Set_Paths. Globals_Reset puts every definition back to the value it
 * has here.
 */
#include "data/Globals.h"

#include "data/Key_File.h"

#include <filesystem>
#include <system_error>
#include <utility>

std::string Program_Name_Text;

bool Connected = false;
bool Temperature_File_Found = true;
bool UI_Ready = false;
bool Error_Memo_Shown = false;
bool Settings_Applied = false;
std::string Preferred_Port;
int32_t RPM_Idle_Run_Default = 600;
bool CFG_Loaded_For_Write = false;
bool DS_Correction_Parked = false;

namespace {

// Reachable only through the functions below; it stays default-constructed, with every text empty,
// until it is set.
Program_Paths_Class Paths;

}  // namespace

const Program_Paths_Class& Program_Paths() { return Paths; }

void Program_Paths_Set(Program_Paths_Class paths) { Paths = std::move(paths); }

void Globals_Set_Paths(const std::string& program_file)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing; on failure Program_Dir becomes
    // ".".
    const std::filesystem::path current = std::filesystem::current_path(error);
    Program_Paths_Class paths;
    paths.Program_Dir = error ? std::string(".") : current.string();
    // When Split_Path gives nothing, the whole program_file goes to Strip_Extension.
    const auto parts = Split_Path(program_file);
    paths.Exe_Name = Strip_Extension(parts ? parts->File_Name : program_file);
    // An empty result falls back to the built-in name, so the settings and temperature file names
    // are never just ".ini" or ".dat".
    if (paths.Exe_Name.empty()) paths.Exe_Name = Built_In_Exe_Name;
    paths.Help_Dir = paths.Program_Dir + "/Help";
    paths.Language_Dir = paths.Program_Dir + "/Language";
    paths.Settings_File_Name = paths.Exe_Name + ".ini";
    paths.Temperature_File_Name = paths.Exe_Name + ".dat";
    // The record is filled locally and stored by a single assignment, so Paths never holds a
    // half-set record.
    Paths = std::move(paths);
    Program_Name_Text.clear();
}

std::string Program_File_Path(const std::string& name) { return Paths.Program_Dir + "/" + name; }

void Globals_Reset()
{
    Paths = Program_Paths_Class{};
    Program_Name_Text.clear();
    Connected = false;
    Temperature_File_Found = true;
    UI_Ready = false;
    Error_Memo_Shown = false;
    Settings_Applied = false;
    Preferred_Port.clear();
    RPM_Idle_Run_Default = 600;
    CFG_Loaded_For_Write = false;
    DS_Correction_Parked = false;
}
