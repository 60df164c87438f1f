// The program's paths, and process-wide state flags shared by the windows, the protocol and
// the timers. The main window sets the paths when it is created (Globals_Set_Paths); tests
// reset everything with Globals_Reset.
//
// Flags held elsewhere, beside the code that owns them: the port error flag (serial
// link), the state of the dialogue with the controller (the controller link: port open,
// work mode, identification status and version, error-memory control word) and the
// pressure factor (configuration record).
#pragma once

#include <cstdint>
#include <string>

// ---- paths: set once at start, never changed later ----
// Each text starts empty, so that a record may be written naming only the texts it sets.
struct Program_Paths_Class {
    std::string Program_Dir{};            // current directory at start; base of every data path
    std::string Exe_Name{};               // program file name without folder and extension
    std::string Help_Dir{};               // Program_Dir + "/Help"
    std::string Language_Dir{};           // Program_Dir + "/Language"
    std::string Settings_File_Name{};     // Exe_Name + ".ini" (a name only, in Program_Dir)
    std::string Temperature_File_Name{};  // Exe_Name + ".dat" (a name only, in Program_Dir)
};
// The paths in force: every text empty until they are set. Set on the window thread before
// any other thread starts, read from any thread afterwards.
const Program_Paths_Class& Program_Paths();
// Makes `paths` the paths in force (Globals_Set_Paths at start; tests set their own).
void Program_Paths_Set(Program_Paths_Class paths);

extern std::string Program_Name_Text;      // the controller program's name once identified

// The name the program is shipped under; its own branding applies under this name.
inline constexpr const char* Built_In_Exe_Name = "KardunGD";

// ---- shared state ----
extern bool Connected;                 // the controller link is established
extern bool Temperature_File_Found;    // the temperature table could last be opened
extern bool UI_Ready;                  // controls are not being loaded by code
extern bool Error_Memo_Shown;          // the error memo was filled
extern bool Settings_Applied;          // the calibration controls hold the settings
extern std::string Preferred_Port;     // port name from the settings file, tried first by the search
extern int32_t RPM_Idle_Run_Default;   // 600; the settings key CFG_RPM_Idle_Run when non-zero
// A configuration file was loaded to be written to the controller: its detonation
// correction switch is parked until the configuration list goes out.
extern bool CFG_Loaded_For_Write;
extern bool DS_Correction_Parked;

// Sets the paths from the current directory and the program file (argv[0] or the
// executable's path); Program_Name_Text becomes empty.
void Globals_Set_Paths(const std::string& program_file);

// Full path of a file that lies in the program's folder ("Program_Dir/name").
std::string Program_File_Path(const std::string& name);

// Start values of every path and flag above (paths empty, Temperature_File_Found true,
// RPM_Idle_Run_Default 600, all other flags false or 0).
void Globals_Reset();
