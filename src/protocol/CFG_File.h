// The car's configuration file: one key file per car, named by the car number + ".cfg", in
// the configuration folder (Settings.CFG_File_Path). It holds the configuration record, the
// RPM-dependence table, the gas-diesel options and the six calibration curves; every save
// also files a dated history copy.
//
// The file routines that keep what the link follows (the current file, the automatic save)
// are the controller link's (protocol/Controller_Link.h), and what they change on the windows
// goes to the link's observer; the key readers and writers here hold nothing of it.
//
// Save and load run on the user-interface thread from the script sequencer (requests 10
// and 9, the automatic save after a write) and from the pages. Nothing is thrown: a name
// that names no file, a folder that cannot be made and a file that cannot be written are
// reported with the message window, and a failed history copy stays unreported.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "protocol/Request_State.h"

class Key_File_Class;

// The settings' name that means "no file chosen".
inline constexpr const char* CFG_No_File = "Default";

// Whether a name may become a configuration file's path: not "Default", and a base name
// (the name without ".cfg" extension) that is not empty, ".", or "..", and no "/", "\" or
// control character anywhere. Letter case counts.
bool CFG_File_Name_Valid(const std::string& name);
// Settings.CFG_File_Path + "/" + Settings.CFG_File_Name.
std::string CFG_File_Full_Path();
// The page on which Save and Load were started decides the groups when neither a car
// number names the file nor Save_Load_Data is set.
enum class CFG_Page { Other, Configuration, Calibration };

// Car_ID (0xFFFF when missing) and the nine car and client texts present in the open file.
void Read_CFG_Car(Key_File_Class& file);
// Empties the nine car and client texts (not Car_ID).
void Clear_Car_Data();
// Reads only the car keys of a file in the configuration folder; the car texts are emptied
// first in any case. False when the name is not valid or the file could not be read.
bool Load_CFG_Car_Data(const std::string& file_name);

// Curve keys from the open file over the current curves. A file without all nine
// "Petrol_Point_" keys gives the shown curves their defaults instead.
void Read_CFG_Calibration(Key_File_Class& file);

// The path of the history copy of a saved file of folder F and name N at a given time:
// F/History/N'/yyyy.mm/dd_hh.mm.cfg (N' the name without extension).
std::string History_Copy_Path(const std::string& folder, const std::string& name, std::time_t when);
