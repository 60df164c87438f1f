/*
 * Keeps the program's settings in the global Settings object and moves them between it and the
 * settings key file. Settings_Create fills the fields from the default-constructed Factory, loads
 * the file, then runs the form, control and About hooks. Saving takes three calls, in order, on
 * one Key_File_Class object: Settings_Save_Begin opens the file and picks the comment language,
 * Settings_Save sets every key, and Settings_Save_End writes the file and restores the language.
 * Branding fields are read from the file only when the program runs under a name other than
 * Built_In_Exe_Name; under that name, Settings_Branding_Apply sets them from the constants below.
 */
#include "data/Settings.h"

#include "data/Call_Hook.h"
#include "data/Configuration.h"
#include "data/Globals.h"
#include "data/Key_File.h"
#include "data/Text_Util.h"
#include "language/Language.h"
#include "platform/system/Priority.h"

Settings_Class Settings;
// Set from the result of Settings_Load. Settings_Save_Begin also sets it to true when the file is
// missing or was read. Settings_Reset clears it.
bool Settings_File_Readable = false;
Settings_Hooks_Class Settings_Hooks;

namespace {

// The maker's own data, shown on the About page when the program runs under its own name.
const char* const Brand_Model_1 = "Merivant GD 2";
const char* const Brand_Model_2 = "Merivant GD 6";
const char* const Brand_Model_3 = "Merivant GD 8";
const char* const Brand_Technician = "service@merivant.example";
const char* const Brand_Firm = "Merivant";
const char* const Brand_Address = "1 Example Road, Example Town";
const char* const Brand_Phone = "+00 000 000 000";
const char* const Brand_eMail = "info@merivant.example";
const char* const Brand_Site = "www.merivant.example";

// Default-constructed, so every field holds its member default. It serves both as the source of
// Settings_Default and as the fallback for Keep_In_Range.
const Settings_Class Factory;  // the defaults of every field

// ---- reading keys of the open file; a missing or unreadable value keeps the field ----
void Read(Key_File_Class& file, const std::string& key, bool& field)
{
    // Find_Bool returns false for any value other than True or False, so a value such as "yes"
    // keeps the field as it was.
    if (file.Find_Bool(key)) field = file.Bool_Value();
}

void Read(Key_File_Class& file, const std::string& key, int32_t& field)
{
    // Find_Int returns false for text such as "12x" or "$" or for an overflow, so the field is
    // kept rather than set to the 0 that Int_Value then holds.
    if (file.Find_Int(key)) field = file.Int_Value();
}

void Read(Key_File_Class& file, const std::string& key, std::string& field)
{
    // The parser stores a key written without a value as one blank, so such a key sets the field
    // to " " and does not keep it.
    if (file.Find(key)) field = file.Value();
}

// A value outside low..high (or below low when high < low) becomes the default.
void Keep_In_Range(int32_t& field, int32_t low, int32_t high, int32_t fallback)
{
    // With high below low only the lower bound applies. For Hint_Length (1, 0), 0 becomes the
    // default and 5000 stays; for Page_Number (0, 6), 7 becomes the default.
    if (field < low || (high >= low && field > high)) field = fallback;
}

// ---- writing keys into the open file, each with the language text of its comment key ----
void Write(Key_File_Class& file, const std::string& key, const std::string& value,
           const std::string& comment_key)
{
    // Set refuses a value that begins with "{" or holds " {". Because the result is ignored here,
    // such a field is left out of the file and its earlier line stays.
    file.Set(key, value, Language_Find_Text(comment_key));
}

void Write(Key_File_Class& file, const std::string& key, const std::string& value)
{
    // The comment key is the key with "_Rem" added, e.g. "Port_Name" gives "Port_Name_Rem".
    Write(file, key, value, key + "_Rem");
}
void Write(Key_File_Class& file, const std::string& key, int32_t value)
{
    Write(file, key, std::to_string(value));
}
void Write(Key_File_Class& file, const std::string& key, bool value)
{
    // Written as "True" or "False", which Find_Bool reads back in any letter case.
    Write(file, key, std::string(value ? "True" : "False"));
}

// Fonts are kept per language, e.g. language "English" gives the keys "English_N" and "English_C".
std::string Font_Name_Key(const std::string& language) { return language + "_N"; }
std::string Font_Charset_Key(const std::string& language) { return language + "_C"; }

}  // namespace

std::string Settings_File_Path() { return Program_File_Path(Program_Paths().Settings_File_Name); }

bool Settings_Own_Branding() { return Same_Text(Program_Paths().Exe_Name, Built_In_Exe_Name); }

void Settings_Create()
{
    // The language is set before Language_List_Fill runs. Settings_Load must come after
    // Settings_Default so that values from the file replace the defaults. Branding is applied
    // after the load so that its constants win.
    Settings = Settings_Class{};
    Settings.Port_Name = Factory.Port_Name;
    Settings.CheckPassword = false;
    Settings.Language = "English";
    Language_List_Fill();
    Settings.Font_Name = Factory.Font_Name;
    Settings.Font_Charset = Factory.Font_Charset;
    Settings_Default();
    Settings_Load();
    Call_Hook(Settings_Hooks.To_Form);
    Call_Hook(Settings_Hooks.Mark_Controls);
    Settings_Branding_Apply();
    Call_Hook(Settings_Hooks.About_Apply);
}

void Settings_Default()
{
    Settings_Class& s = Settings;
    const Settings_Class& d = Factory;
    s.Search_Port = d.Search_Port;
    s.Reply_Delay = d.Reply_Delay;
    s.Delay_Compensation = d.Delay_Compensation;
    s.Save_Load_Data = d.Save_Load_Data;
    // The paths are built from the program folder and the exe name; an exe named "GD" gives
    // "GD.cfg" and "GD.osc".
    s.CFG_File_Path = Program_Paths().Program_Dir + "/Config";
    s.CFG_File_Name = Program_Paths().Exe_Name + ".cfg";
    s.OSC_File_Path = Program_Paths().Program_Dir + "/Oscilloscope";
    s.OSC_File_Name = Program_Paths().Exe_Name + ".osc";
    s.Position_Top = d.Position_Top;
    s.Position_Left = d.Position_Left;
    s.Full_Screen = d.Full_Screen;
    s.Transmit_Now = d.Transmit_Now;
    s.Page_Number = d.Page_Number;
    s.Form_Style = d.Form_Style;
    s.Show_Hint = d.Show_Hint;
    s.Hint_Length = d.Hint_Length;
    s.English_Menu = d.English_Menu;
    s.Show_Auxiliary = d.Show_Auxiliary;
    s.RPM_Change_Time = d.RPM_Change_Time;
    s.CLB_View_Grid = d.CLB_View_Grid;
    s.CLB_Diagram_GAS = d.CLB_Diagram_GAS;
    s.CLB_Diagram_RPM = d.CLB_Diagram_RPM;
    s.CLB_Diagram_TPS_1 = d.CLB_Diagram_TPS_1;
    s.CLB_Diagram_TPS_2 = d.CLB_Diagram_TPS_2;
    s.CLB_Diagram_TPS_3 = d.CLB_Diagram_TPS_3;
    s.CLB_Diagram_VAC = d.CLB_Diagram_VAC;
    s.OSC_Max_mls = d.OSC_Max_mls;
    s.OSC_Max_RPM = d.OSC_Max_RPM;
    s.OSC_Max_Deg = d.OSC_Max_Deg;
    s.OSC_Max_Bar = d.OSC_Max_Bar;
    s.OSC_Max_Volt = d.OSC_Max_Volt;
    s.OSC_View_RPM = d.OSC_View_RPM;
    s.OSC_View_Gas = d.OSC_View_Gas;
    s.OSC_View_TPS = d.OSC_View_TPS;
    s.OSC_View_DegVap = d.OSC_View_DegVap;
    s.OSC_View_DegGas = d.OSC_View_DegGas;
    s.OSC_View_PressDiff = d.OSC_View_PressDiff;
    s.OSC_View_PressColl = d.OSC_View_PressColl;
    s.OSC_View_Detonation = d.OSC_View_Detonation;
    s.OSC_View_Grid = d.OSC_View_Grid;
    s.OSC_Step_Grid = d.OSC_Step_Grid;
    s.OSC_Negativ_Degree = d.OSC_Negativ_Degree;
    s.OSC_Degree_Volt_Pos = d.OSC_Degree_Volt_Pos;
    // This global lives outside Settings. Settings_Load replaces it only when the file holds a
    // nonzero CFG_RPM_Idle_Run.
    RPM_Idle_Run_Default = 600;
}

bool Settings_Load()
{
    Settings_Class& s = Settings;
    Key_File_Class file;
    // When the file is missing or unreadable, every field keeps the value it had before this call.
    Settings_File_Readable = file.Load(Settings_File_Path());
    if (!Settings_File_Readable) return false;

    if (!Settings_Own_Branding()) {
        Read(file, "Name_Block_PIC_1", s.Name_Block_PIC_1);
        Read(file, "Name_Block_PIC_2", s.Name_Block_PIC_2);
        Read(file, "Name_Block_PIC_3", s.Name_Block_PIC_3);
        Read(file, "Tech_Box_Show", s.Tech_Box_Show);
        Read(file, "Tech_Box_Name", s.Tech_Box_Name);
        Read(file, "Firm_Box_Show", s.Firm_Box_Show);
        Read(file, "Firm_Box_Name", s.Firm_Box_Name);
        Read(file, "Firm_Address", s.Firm_Address);
        Read(file, "Firm_Phone", s.Firm_Phone);
        Read(file, "Firm_eMail", s.Firm_eMail);
        Read(file, "Firm_Site", s.Firm_Site);
    }

    Read(file, "Port_Name", s.Port_Name);
    Read(file, "Search_Port", s.Search_Port);
    // Copied after the read, so it holds the file's port, or the earlier field value when the key
    // is absent.
    Preferred_Port = s.Port_Name;

    Read(file, "Reply_Delay", s.Reply_Delay);
    Read(file, "Delay_Compensation", s.Delay_Compensation);
    Read(file, "Save_Load_Data", s.Save_Load_Data);
    Read(file, "CFG_File_Path", s.CFG_File_Path);
    Read(file, "CFG_File_Name", s.CFG_File_Name);
    Read(file, "OSC_File_Path", s.OSC_File_Path);
    Read(file, "OSC_File_Name", s.OSC_File_Name);
    Read(file, "Position_Top", s.Position_Top);
    Read(file, "Position_Left", s.Position_Left);
    Read(file, "Full_Screen", s.Full_Screen);
    Read(file, "Transmit_Now", s.Transmit_Now);
    Read(file, "Page_Number", s.Page_Number);
    Read(file, "Form_Style", s.Form_Style);
    Read(file, "Show_Hint", s.Show_Hint);
    Read(file, "CheckPassword", s.CheckPassword);
    Read(file, "Hint_Length", s.Hint_Length);
    Read(file, "Language", s.Language);
    Read(file, "English_Menu", s.English_Menu);
    Read(file, "Show_Auxiliary", s.Show_Auxiliary);

    // The file stays open: the language list reads only the language folder.
    Language_List_Fill();
    // These keys are built from the Language just read, so they must follow that read.
    Read(file, Font_Name_Key(s.Language), s.Font_Name);
    Read(file, Font_Charset_Key(s.Language), s.Font_Charset);

    Read(file, "RPM_Change_Time", s.RPM_Change_Time);
    Read(file, "CLB_View_Grid", s.CLB_View_Grid);
    Read(file, "CLB_Diagram_GAS", s.CLB_Diagram_GAS);
    Read(file, "CLB_Diagram_RPM", s.CLB_Diagram_RPM);
    Read(file, "CLB_Diagram_TPS_1", s.CLB_Diagram_TPS_1);
    Read(file, "CLB_Diagram_TPS_2", s.CLB_Diagram_TPS_2);
    Read(file, "CLB_Diagram_TPS_3", s.CLB_Diagram_TPS_3);
    Read(file, "CLB_Diagram_VAC", s.CLB_Diagram_VAC);
    Read(file, "OSC_Max_mls", s.OSC_Max_mls);
    Read(file, "OSC_Max_RPM", s.OSC_Max_RPM);
    Read(file, "OSC_Max_Deg", s.OSC_Max_Deg);
    Read(file, "OSC_Max_Bar", s.OSC_Max_Bar);
    Read(file, "OSC_Max_Volt", s.OSC_Max_Volt);
    Read(file, "OSC_View_RPM", s.OSC_View_RPM);
    Read(file, "OSC_View_Gas", s.OSC_View_Gas);
    Read(file, "OSC_View_TPS", s.OSC_View_TPS);
    Read(file, "OSC_View_DegVap", s.OSC_View_DegVap);
    Read(file, "OSC_View_DegGas", s.OSC_View_DegGas);
    Read(file, "OSC_View_PressDiff", s.OSC_View_PressDiff);
    Read(file, "OSC_View_PressColl", s.OSC_View_PressColl);
    Read(file, "OSC_View_Detonation", s.OSC_View_Detonation);
    Read(file, "OSC_View_Grid", s.OSC_View_Grid);
    Read(file, "OSC_Step_Grid", s.OSC_Step_Grid);
    Read(file, "OSC_Negativ_Degree", s.OSC_Negativ_Degree);
    Read(file, "OSC_Degree_Volt_Pos", s.OSC_Degree_Volt_Pos);
    int32_t idle_run = 0;
    Read(file, "CFG_RPM_Idle_Run", idle_run);
    // idle_run starts at 0, so a missing key, a value that does not read, or a stored 0 all keep
    // the default.
    if (idle_run != 0) RPM_Idle_Run_Default = idle_run;

    // The hook receives the still-open file before Discard drops the lists without writing.
    Call_Hook(Settings_Hooks.ICO_Load, file);
    file.Discard();

    // Scales outside the range of their controls on the oscilloscope page.
    Keep_In_Range(s.OSC_Max_mls, 1, 32, Factory.OSC_Max_mls);
    Keep_In_Range(s.OSC_Max_RPM, 500, 8000, Factory.OSC_Max_RPM);
    Keep_In_Range(s.OSC_Max_Deg, 1, 1540, Factory.OSC_Max_Deg);
    Keep_In_Range(s.OSC_Max_Volt, 1, 1540, Factory.OSC_Max_Volt);
    Keep_In_Range(s.OSC_Max_Bar, 1, 255, Factory.OSC_Max_Bar);
    // Values that would stall or hang the link timing, divide by zero in the hint wrapping
    // or select a page that does not exist.
    Keep_In_Range(s.Reply_Delay, 1, 999, Factory.Reply_Delay);
    Keep_In_Range(s.Delay_Compensation, 1, 999, Factory.Delay_Compensation);
    Keep_In_Range(s.Hint_Length, 1, 0, Factory.Hint_Length);
    Keep_In_Range(s.Page_Number, 0, 6, Factory.Page_Number);
    Keep_In_Range(s.RPM_Change_Time, 1, 0, Factory.RPM_Change_Time);
    return true;
}

void Settings_Branding_Apply()
{
    if (!Settings_Own_Branding()) return;
    Settings_Class& s = Settings;
    s.Name_Block_PIC_1 = Brand_Model_1;
    s.Name_Block_PIC_2 = Brand_Model_2;
    s.Name_Block_PIC_3 = Brand_Model_3;
    s.Tech_Box_Show = true;
    s.Tech_Box_Name = Brand_Technician;
    s.Firm_Box_Show = true;
    s.Firm_Box_Name = Brand_Firm;
    s.Firm_Address = Brand_Address;
    s.Firm_Phone = Brand_Phone;
    s.Firm_eMail = Brand_eMail;
    s.Firm_Site = Brand_Site;
}

void Settings_Language_Font_Read()
{
    Key_File_Class file;
    if (!file.Load(Settings_File_Path())) return;
    Read(file, Font_Name_Key(Settings.Language), Settings.Font_Name);
    Read(file, Font_Charset_Key(Settings.Language), Settings.Font_Charset);
}

void Settings_Save_Begin(Key_File_Class& file)
{
    // Keys the program does not write (branding, keys written by hand) stay in the file. A
    // file that is there but cannot be read is not written over (its Save refuses it), so
    // the Load button stays as it was.
    file.Open(Settings_File_Path());
    // Open returns false for a missing file too, but it still leaves empty lists, so Save will
    // create the file; only an unreadable file keeps the old state.
    if (file.Read_Result() != sys::Read_Result::Unreadable) {
        Settings_File_Readable = true;
        Call_Hook(Settings_Hooks.Load_Button_Enable, true);
    }
    // When English_Menu is set, the language loaded here is English, so the comments looked up
    // during Settings_Save are English. Saved_Language keeps the user's choice for the font keys
    // and for the restore.
    Saved_Language = Settings.Language;
    if (Settings.English_Menu) Settings.Language = "English";
    Language_Load_File();
}

void Settings_Save(Key_File_Class& file)
{
    const Settings_Class& s = Settings;
    // Set on every save with an empty value and comment, replacing any existing entry where it
    // stands; the key is not read back by Settings_Load.
    file.Set("Secret_Key", "", "");
    Write(file, "Port_Name", s.Port_Name);
    Write(file, "Search_Port", s.Search_Port);
    Write(file, "Reply_Delay", s.Reply_Delay);
    // This comment key is not the key plus "_Rem", so the four-argument Write is used.
    Write(file, "Delay_Compensation", std::to_string(s.Delay_Compensation), "Delay_Compens_Rem");
    Write(file, "Save_Load_Data", s.Save_Load_Data);
    Write(file, "CFG_File_Path", s.CFG_File_Path);
    Write(file, "CFG_File_Name", s.CFG_File_Name);
    Write(file, "Position_Top", s.Position_Top);
    Write(file, "Position_Left", s.Position_Left);
    Write(file, "Full_Screen", s.Full_Screen);
    Write(file, "Transmit_Now", s.Transmit_Now);
    Write(file, "Form_Style", s.Form_Style);
    Write(file, "Show_Hint", s.Show_Hint);
    Write(file, "Hint_Length", s.Hint_Length);
    Write(file, "Language", s.Language);
    Write(file, "English_Menu", s.English_Menu);
    // The font belongs to the chosen language, also while the comments are in English.
    Write(file, Font_Name_Key(Saved_Language), s.Font_Name, "Language_FontName_Rem");
    Write(file, Font_Charset_Key(Saved_Language), std::to_string(s.Font_Charset), "Language_FontChar_Rem");
    Write(file, "CheckPassword", s.CheckPassword);
    Write(file, "Show_Auxiliary", s.Show_Auxiliary);
    Write(file, "Page_Number", s.Page_Number);
    Write(file, "CLB_View_Grid", s.CLB_View_Grid);
    Write(file, "CLB_Diagram_GAS", s.CLB_Diagram_GAS);
    Write(file, "CLB_Diagram_RPM", s.CLB_Diagram_RPM);
    Write(file, "CLB_Diagram_TPS_1", s.CLB_Diagram_TPS_1);
    Write(file, "CLB_Diagram_TPS_2", s.CLB_Diagram_TPS_2);
    Write(file, "CLB_Diagram_TPS_3", s.CLB_Diagram_TPS_3);
    Write(file, "CLB_Diagram_VAC", s.CLB_Diagram_VAC);
    Write(file, "RPM_Change_Time", s.RPM_Change_Time);
    // The value is taken from Configuration, not from Settings; Settings_Load reads it back into
    // RPM_Idle_Run_Default.
    Write(file, "CFG_RPM_Idle_Run", std::to_string(Configuration.RPM_Idle_Run), "RPM_Idle_Run_Rem");
    Call_Hook(Settings_Hooks.ICO_Save, file);
}

bool Settings_Save_End(Key_File_Class& file)
{
    // Save closes the object even on failure, and the language is restored whether or not the
    // write succeeded.
    const bool written = file.Save(Settings_File_Path());
    Language_Release();
    Settings.Language = Saved_Language;
    if (!written) return false;
    // The first write stored the Language in effect during the save (possibly "English"), so this
    // call reopens the file and rewrites the key with the restored choice, keeping every other
    // line.
    return Set_Key_In_File(Settings_File_Path(), "Language", Settings.Language,
                           Language_Text("Language_Rem"));
}

std::string Set_Priority(const std::string& name)
{
    // Only these four names change the class; any other name leaves it as it was, while the thread
    // is still made time-critical.
    if (name == "RealTime" || name == "High" || name == "Normal" || name == "Idle")
        sys::Set_Priority_Class(name);
    sys::Set_Thread_Time_Critical();
    return Priority_Text();
}

std::string Priority_Text()
{
    const std::string text = sys::Priority_Class_Text();
    // The text is read before the hook runs, so it reflects the class as it stood before the hook
    // was called.
    Call_Hook(Settings_Hooks.Reply_Delay_Colour);
    return text;
}

// A Hint_Length below 1 makes the wrapper fall back to 40 characters per line.
std::string Wrap_Text_Chars(const std::string& text) { return Wrap_Text_Chars(text, Settings.Hint_Length); }

void Settings_Reset()
{
    // Restores the fields to their member defaults and replaces every hook with a
    // default-constructed one.
    Settings = Settings_Class{};
    Settings_File_Readable = false;
    Settings_Hooks = Settings_Hooks_Class{};
}
