#include "protocol/CFG_File.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "data/CFG_Keys.h"
#include "data/Calibration.h"
#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/GD_Options.h"
#include "data/Globals.h"
#include "data/Injectors.h"
#include "data/Key_File.h"
#include "data/Message_Types.h"
#include "data/Settings.h"
#include "language/Language.h"
#include "platform/system/Date_Time.h"
#include "platform/system/Files.h"
#include "platform/ui/Types.h"
#include "protocol/CLB_Codec.h"
#include "protocol/Controller_Link.h"
#include "protocol/Frames.h"
#include "protocol/Ident.h"
#include "protocol/Live_Data.h"
#include "protocol/Request_Codes.h"
#include "protocol/Controller_Link.h"


namespace {

constexpr const char* CFG_Extension = ".cfg";
constexpr const char* Config_Folder = "/Config";
constexpr const char* History_Folder = "/History";
constexpr int32_t No_Car_ID = 0xFFFF;
// Car_Comments holds its line breaks as these characters, so its value stays one line.
constexpr char Comment_CR = 29;
constexpr char Comment_LF = 26;

const CFG_Comment L = CFG_Comment::Language;


// ---- the configuration keys ----

// One integer or Boolean key and the field it fills (exactly one pointer is set).
struct Number_Key {
  const char* Key;
  int32_t* Int = nullptr;
  bool* Flag = nullptr;
  Number_Key(const char* key, int32_t* field) : Key(key), Int(field) {}
  Number_Key(const char* key, bool* field) : Key(key), Flag(field) {}
};

// The integer and Boolean keys from Pressure_1_Bar to GP_Time, in file order (RPM_Source,
// which is unsigned, stands between them and is handled by its own step).
std::vector<Number_Key> Sensor_Keys_Before_Source() {
  Configuration_Class& c = Configuration;
  return {{"Pressure_1_Bar", &c.Pressure_1_Bar}, {"RPM_Sensitiv", &c.RPM_Sensitiv}};
}

std::vector<Number_Key> Sensor_Keys_After_Source() {
  Configuration_Class& c = Configuration;
  return {
      {"RPM_Div", &c.RPM_Div},
      {"PG_TempVap", &c.PG_TempVap},
      {"PG_PressDiff", &c.PG_PressDiff},
      {"PG_RPM", &c.PG_RPM},
      {"PG_Delay", &c.PG_Delay},
      {"PG_Preheating_ON", &c.PG_Preheating_ON},
      {"PG_Preheating", &c.PG_Preheating},
      {"PG_Yellow_Wire", &c.PG_Yellow_Wire},
      {"PG_YW_Delay", &c.PG_YW_Delay},
      {"PG_YW_Impulse", &c.PG_YW_Impulse},
      {"GP_Buzzer_ON", &c.GP_Buzzer_ON},
      {"GP_PressDiff_Low", &c.GP_PressDiff_Low},
      {"GP_PressDiff_High", &c.GP_PressDiff_High},
      {"GP_TempVap", &c.GP_TempVap},
      {"GP_Time", &c.GP_Time},
  };
}

// From GI_Div to LPG_on (GI_Type and GI_Num before them have read rules of their own,
// GL_Type among them too).
std::vector<Number_Key> Injector_Keys() {
  Configuration_Class& c = Configuration;
  return {
      {"GI_Div", &c.GI_Div},
      {"GI_Range", &c.GI_Range},
      {"GI_Start_S", &c.GI_Start_S},
      {"GI_Duty", &c.GI_Duty},
      {"GI_AutoTempGas_ON", &c.GI_AutoTempGas_ON},
      {"GI_AutoTempGas", &c.GI_AutoTempGas},
  };
}

std::vector<Number_Key> Level_And_Influence_Keys() {
  Configuration_Class& c = Configuration;
  return {
      {"GL_Invert_ON", &c.GL_Invert_ON},
      {"GL_90_ON", &c.GL_90_ON},
      {"GL_Buzzer_ON", &c.GL_Buzzer_ON},
      {"GL_Pos_1", &c.GL_Pos_1},
      {"GL_Pos_2", &c.GL_Pos_2},
      {"GL_Pos_3", &c.GL_Pos_3},
      {"GL_Pos_4", &c.GL_Pos_4},
      {"GL_Pos_5", &c.GL_Pos_5},
      {"Supp_DiffPress", &c.Supp_DiffPress},
      {"Infl_DiffPress_B", &c.Infl_DiffPress_B},
      {"Infl_DiffPress_S", &c.Infl_DiffPress_S},
      {"Supp_TempGas", &c.Supp_TempGas},
      {"Infl_TempGas_B", &c.Infl_TempGas_B},
      {"Infl_TempGas_S", &c.Infl_TempGas_S},
      {"Supp_Power", &c.Supp_Power},
      {"Infl_Power", &c.Infl_Power},
      {"Check_Sensors_ON", &c.Check_Sensors_ON},
      {"Sensor_OFF", &c.Sensor_OFF},
      {"LPG_on", &c.LPG_on},
  };
}

std::vector<Number_Key> Service_Keys() {
  Configuration_Class& c = Configuration;
  return {{"Service_Time", &c.Service_Time}, {"Service_Time_Cnt", &c.Service_Time_Cnt}};
}

struct Text_Key {
  const char* Key;
  std::string Configuration_Class::*Field;
};

constexpr Text_Key Car_Keys[] = {
    {"Car_Model", &Configuration_Class::Car_Model},
    {"Car_Engine", &Configuration_Class::Car_Engine},
    {"Car_Jet", &Configuration_Class::Car_Jet},
    {"Date_Mounting", &Configuration_Class::Date_Mounting},
    {"Date_Save", &Configuration_Class::Date_Save},
    {"User_Name", &Configuration_Class::User_Name},
    {"User_Phone", &Configuration_Class::User_Phone},
    {"User_Address", &Configuration_Class::User_Address},
    {"Car_Comments", &Configuration_Class::Car_Comments},
};

// Error-memory keys: bit of Error_Word, key, language key of the value, comment.
struct Error_Key {
  uint8_t Bit;
  const char* Key;
  const char* Text_Key;
  const char* Comment;
};

constexpr Error_Key Error_Keys[] = {
    {0x01, "ERROR_TempVap", "Memo_ERR_TempVap_Current_1", "Vaporizer temperature sensor"},
    {0x02, "ERROR_TempGas", "Memo_ERR_TempGas_Current_1", "Gas temperature sensor"},
    {0x04, "ERROR_PressVap", "Memo_ERR_PressVap_Current_1", "Vaporizer pressure sensor"},
    {0x08, "ERROR_PressColl", "Memo_ERR_PressCol_Current_1", "Collector pressure sensor"},
    {0x10, "ERROR_Leakage", "Memo_ERR_Press_Leakage_Gas", "Leakage_Gas"},
};

void Write_Numbers(Key_File_Class& file, const std::vector<Number_Key>& keys) {
  for (const Number_Key& k : keys) {
    if (k.Int) {
      CFG_Key_Write_Int(file, k.Key, *k.Int, L);
    } else if (k.Flag == &Configuration.PG_Preheating_ON) {
      // Its comment also tells the limit of the preheating time.
      file.Set(k.Key, Bool_To_Text(*k.Flag), Language_Find_Text(std::string(k.Key) + "_Rem") + " < 5");
    } else {
      CFG_Key_Write_Bool(file, k.Key, *k.Flag, L);
    }
  }
}

void Read_Numbers(Key_File_Class& file, const std::vector<Number_Key>& keys) {
  for (const Number_Key& k : keys) {
    if (k.Int)
      CFG_Key_Read(file, k.Key, *k.Int);
    else
      CFG_Key_Read(file, k.Key, *k.Flag);
  }
}

// Car_Comments as one line: a line break that reached the field as CR or LF is written as
// the characters the field keeps for it.
std::string Comment_Line(const std::string& text) {
  std::string line = text;
  for (char& c : line) {
    if (c == '\r') c = Comment_CR;
    else if (c == '\n') c = Comment_LF;
  }
  return line;
}

// ---- the curve keys ----

struct Curve_Keys {
  CLB_Curve& Curve;
  const char* Slope;
  const char* Out;
  const char* In;
  double Scale;
};

std::string Key_N(const char* prefix, int n) { return prefix + std::to_string(n); }

// The groups a save writes or a load reads.
struct Groups {
  bool Configuration = false;
  bool Calibration = false;
};

}  // namespace

void Controller_Link::Show_Text(uint8_t type, const std::string& text) {
  Observer().Show_Message(type, text, clRed);
}

CFG_Page Controller_Link::Page() const { return Observer().Page_Shown(); }

// Opens the configuration folder, making it when it is missing. False (reported) when it
// cannot be made.
bool Controller_Link::Folder_Ready() {
  Settings_Class& s = Settings;
  if (s.CFG_File_Path.empty() || !sys::Folder_Exists(s.CFG_File_Path)) {
    s.CFG_File_Path = Program_Paths().Program_Dir + Config_Folder;
    if (!sys::Create_Folders(s.CFG_File_Path)) {
      Show_Text(Message_Type::Text, s.CFG_File_Path + ": " + Language_Text("Error_Folder_not_exist"));
      return false;
    }
  }
  return true;
}

std::time_t Controller_Link::Now() const { return History_Clock ? History_Clock() : sys::Now(); }

bool CFG_File_Name_Valid(const std::string& name) {
  if (name == CFG_No_File) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 32 || u == 127) return false;
  }
  std::string base = name;
  const std::string ext = CFG_Extension;
  if (base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0)
    base.resize(base.size() - ext.size());
  return !base.empty() && base != "." && base != "..";
}

std::string CFG_File_Full_Path() { return Settings.CFG_File_Path + "/" + Settings.CFG_File_Name; }

namespace {

// The file of the controller's own car number in the configuration folder: the page's file
// when it is that one (its spelling of the extension kept), else the number + ".cfg".
// Empty when the controller holds no number that names a file.
std::string Car_File_Name() {
  const std::string& number = Configuration.Car_Number;
  const std::string& name = Settings.CFG_File_Name;
  if (number.empty()) return "";
  if (Strip_Extension(name) == number && CFG_File_Name_Valid(name)) return name;
  const std::string own = number + CFG_Extension;
  return CFG_File_Name_Valid(own) ? own : "";
}

}  // namespace

bool Controller_Link::CFG_Auto_Save_Due() const {
  return Request_State.Car_Number_Read() && !Request_State.Page_Unsent() && CLB_Page_Held() && CFG_File_Named &&
         !Car_File_Name().empty();
}

// ---- configuration keys ----

void Controller_Link::Write_CFG_Configuration(Key_File_Class& file) {
  Configuration_Class& c = Configuration;
  CFG_Key_Write_Text(file, "Program_Name", c.Program_Name, L);
  CFG_Key_Write_Text(file, "Program_Version", c.Program_Version, L);
  CFG_Key_Write_Text(file, "Program_Date", c.Program_Date, L);
  CFG_Key_Write_Int(file, "Work_Gas", c.Work_Gas, L);
  CFG_Key_Write_Int(file, "Work_Petrol", c.Work_Petrol, L);
  Write_Numbers(file, Sensor_Keys_Before_Source());
  CFG_Key_Write_Int(file, "RPM_Source", c.RPM_Source, L);
  Write_Numbers(file, Sensor_Keys_After_Source());
  CFG_Key_Write_Text(file, "GI_Type", c.GI_Type, L);
  CFG_Key_Write_Int(file, "GI_Num", c.GI_Num, L);
  Write_Numbers(file, Injector_Keys());
  CFG_Key_Write_Text(file, "GL_Type", c.GL_Type, L);
  Write_Numbers(file, Level_And_Influence_Keys());
  if (CFG_File_Named) CFG_Key_Write_Int(file, "Car_ID", c.Car_ID, L);
  for (const Text_Key& k : Car_Keys) {
    const std::string& value = c.*k.Field;
    CFG_Key_Write_Text(file, k.Key, k.Field == &Configuration_Class::Car_Comments ? Comment_Line(value) : value, L);
  }
  // The error keys stand for the errors the controller holds now: an error that has gone
  // leaves no key behind.
  for (const Error_Key& k : Error_Keys) {
    if (Error_Word & k.Bit)
      file.Set(k.Key, CFG_Free_Text(Language_Find_Text(k.Text_Key)), k.Comment);
    else
      file.Delete(k.Key);
  }
  Write_Numbers(file, Service_Keys());
  Observer().RPM_Tab_Write_CFG(file);
  GD_Options_Save_Keys(file);
}

void Controller_Link::Read_CFG_Program(Key_File_Class& file) {
  if (Connected) return;
  Configuration_Class& c = Configuration;
  if (!CFG_Key_Read(file, "Program_Name", c.Program_Name)) c.Program_Name.clear();
  if (!CFG_Key_Read(file, "Program_Version", c.Program_Version)) c.Program_Version.clear();
  if (!CFG_Key_Read(file, "Program_Date", c.Program_Date)) c.Program_Date.clear();
  Decode_Program_Version();
  if (!CFG_Key_Read(file, "Work_Gas", c.Work_Gas)) c.Work_Gas = 0;
  if (!CFG_Key_Read(file, "Work_Petrol", c.Work_Petrol)) c.Work_Petrol = 0;
  Show_Work_Hours();
}

void Clear_Car_Data() {
  for (const Text_Key& k : Car_Keys) (Configuration.*k.Field).clear();
}

void Read_CFG_Car(Key_File_Class& file) {
  Configuration_Class& c = Configuration;
  if (!CFG_Key_Read(file, "Car_ID", c.Car_ID)) c.Car_ID = No_Car_ID;
  for (const Text_Key& k : Car_Keys) CFG_Key_Read(file, k.Key, c.*k.Field);
}

void Controller_Link::Read_CFG_Configuration(Key_File_Class& file) {
  Configuration_Class& c = Configuration;
  Read_CFG_Program(file);
  Read_Numbers(file, Sensor_Keys_Before_Source());
  CFG_Key_Read(file, "RPM_Source", c.RPM_Source);
  Read_Numbers(file, Sensor_Keys_After_Source());
  std::string type;
  if (CFG_Key_Read(file, "GI_Type", type) && Injector_Type_Index(type) > 0) c.GI_Type = type;
  uint8_t count = 0;
  if (CFG_Key_Read_Byte(file, "GI_Num", count)) Inject_Num_Set(count);
  Read_Numbers(file, Injector_Keys());
  CFG_Key_Read(file, "GI_Period", c.GI_Period);
  std::string level;
  if (CFG_Key_Read(file, "GL_Type", level) && Level_Sensor_Box_Index(level) > 0) c.GL_Type = level;
  Read_Numbers(file, Level_And_Influence_Keys());
  Read_Numbers(file, Service_Keys());
  Clear_Car_Data();
  Read_CFG_Car(file);
  GD_Options_Load_Keys(file);
  Observer().RPM_Tab_Read_CFG(file);
}

bool Load_CFG_Car_Data(const std::string& file_name) {
  Clear_Car_Data();
  if (!CFG_File_Name_Valid(file_name)) return false;
  Key_File_Class file;
  if (!file.Load(Settings.CFG_File_Path + "/" + file_name)) return false;
  Read_CFG_Car(file);
  return true;
}

// ---- curve keys ----

void Controller_Link::Write_CFG_Calibration(Key_File_Class& file) {
  Calc_CLB_K_Gas_RPM();
  Calc_CLB_K_TPS_VAC(Has_VAC());
  const std::string gas_rem = Language_Find_Text("Gas_Point_Rem");
  const std::string petrol_rem = Language_Find_Text("Petrol_Point_Rem");
  for (int n = 0; n < CLB_Points; ++n) {
    file.Set(Key_N("K_Gas_", n), Float_To_Text(CLB_Gas.K[n] * CLB_Slope_Scale_Input), "");
    // The two point keys are written anew, at the end of the file.
    file.Delete(Key_N("Gas_Point_", n));
    file.Set(Key_N("Gas_Point_", n), std::to_string(CLB_Gas.Out[n]), std::to_string(n) + " " + gas_rem);
    file.Delete(Key_N("Petrol_Point_", n));
    file.Set(Key_N("Petrol_Point_", n), std::to_string(CLB_Gas.In[n]),
             std::to_string(n) + " " + petrol_rem);
  }
  const Curve_Keys curves[] = {
      {CLB_RPM, "RPM_Point_K_", "RPM_Point_OUT_", "RPM_Point_IN_", CLB_Slope_Scale_Factor},
      {CLB_TPS1, "TPS1_Point_K_", "TPS1_Point_OUT_", "TPS1_Point_IN_", CLB_Slope_Scale_Input},
      {CLB_TPS2, "TPS2_Point_K_", "TPS2_Point_OUT_", "TPS2_Point_IN_", CLB_Slope_Scale_Input},
      {CLB_TPS3, "TPS3_Point_K_", "TPS3_Point_OUT_", "TPS3_Point_IN_", CLB_Slope_Scale_Input},
      {CLB_VAC, "VAC_Point_K_", "VAC_Point_OUT_", "VAC_Point_IN_", CLB_Slope_Scale_Factor},
  };
  for (const Curve_Keys& k : curves)
    for (int n = 0; n < CLB_Points; ++n) {
      file.Set(Key_N(k.Slope, n), Float_To_Text(k.Curve.K[n] * k.Scale), "");
      file.Set(Key_N(k.Out, n), std::to_string(k.Curve.Out[n]), "");
      file.Set(Key_N(k.In, n), std::to_string(k.Curve.In[n]), "");
    }
}

void Read_CFG_Calibration(Key_File_Class& file) {
  int present = 0;
  for (int n = 0; n < CLB_Points; ++n)
    if (file.Find(Key_N("Petrol_Point_", n))) ++present;
  if (present < CLB_Points) {
    Set_Default_Calibration();
    return;
  }
  struct Point_Key {
    const char* Prefix;
    std::array<int32_t, CLB_Points>& Values;
  };
  const Point_Key keys[] = {
      {"Gas_Point_", CLB_Gas.Out},       {"Petrol_Point_", CLB_Gas.In},
      {"TPS1_Point_OUT_", CLB_TPS1.Out}, {"TPS1_Point_IN_", CLB_TPS1.In},
      {"TPS2_Point_OUT_", CLB_TPS2.Out}, {"TPS2_Point_IN_", CLB_TPS2.In},
      {"TPS3_Point_OUT_", CLB_TPS3.Out}, {"TPS3_Point_IN_", CLB_TPS3.In},
      {"RPM_Point_IN_", CLB_RPM.In},     {"RPM_Point_OUT_", CLB_RPM.Out},
      {"VAC_Point_IN_", CLB_VAC.In},     {"VAC_Point_OUT_", CLB_VAC.Out},
  };
  for (int n = 0; n < CLB_Points; ++n)
    for (const Point_Key& k : keys) CFG_Key_Read(file, Key_N(k.Prefix, n), k.Values[static_cast<std::size_t>(n)]);
}

// ---- save and load ----

// Saves the configuration into the file `name` of the configuration folder. With
// `car_keys_from_page` false the car and client texts stay as the file holds them: the
// page shows another file's (the controller's values go into its own car's file).
bool Controller_Link::Save_File(const std::string& name, bool car_keys_from_page) {
  Settings_Class& s = Settings;
  if (!CFG_File_Name_Valid(name)) {
    Show_Text(Message_Type::Language_Key, "Error_CFG_file_not_select");
    return false;
  }
  if (!Folder_Ready()) return false;
  const std::string path = s.CFG_File_Path + "/" + name;
  Key_File_Class file;
  file.Open(path);
  struct Kept_Key {
    bool Present;
    std::string Value, Comment;
  };
  std::vector<Kept_Key> kept;
  if (!car_keys_from_page)
    for (const Text_Key& k : Car_Keys) {
      const bool present = file.Find(k.Key);
      kept.push_back({present, present ? file.Value() : "", present ? file.Comment() : ""});
    }

  // Comments in the current language, or in English while the English menu is on.
  Saved_Language = s.Language;
  if (s.English_Menu) s.Language = "English";
  Language_Load_File();

  Groups groups;
  if (CFG_File_Named || s.Save_Load_Data) {
    groups = {true, true};
  } else {
    const CFG_Page page = Page();
    groups = {page == CFG_Page::Configuration, page == CFG_Page::Calibration};
  }
  if (groups.Configuration) Write_CFG_Configuration(file);
  if (groups.Calibration) Write_CFG_Calibration(file);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].Present)
      file.Set(Car_Keys[i].Key, kept[i].Value, kept[i].Comment);
    else
      file.Delete(Car_Keys[i].Key);
  }
  if (CFG_File_Named) Request_State.Set_New_Frame(false);

  const bool written = file.Save(path);   // a failed write is reported by the key file
  Language_Release();
  s.Language = Saved_Language;
  if (!written) return false;
  Copy_CFG_To_History(s.CFG_File_Path, name);
  return true;
}

bool Controller_Link::Save_CFG_File() { return Save_File(Settings.CFG_File_Name, true); }

bool Controller_Link::Save_Car_File() {
  const std::string name = Car_File_Name();
  if (name.empty()) return false;
  return Save_File(name, name == Settings.CFG_File_Name);
}

// What the page holds that a controller holds too, as the car file keeps it: every key of
// the configuration but the car and client ones, which are filed only.
std::vector<std::pair<std::string, std::string>> Controller_Link::Page_Controller_Values() {
  Key_File_Class file;
  file.New();
  Write_CFG_Configuration(file);
  std::vector<std::pair<std::string, std::string>> values;
  for (std::size_t i = 0; i < file.Keys().size(); ++i) {
    const std::string& key = file.Keys()[i];
    const bool filed_only = key == "Car_ID" || std::any_of(std::begin(Car_Keys), std::end(Car_Keys), [&](const Text_Key& k) {
                              return key == k.Key;
                            });
    if (!filed_only) values.emplace_back(key, file.Values()[i]);
  }
  return values;
}

bool Controller_Link::Load_CFG_File() {
  // A page that was the controller's stays so when the file brings nothing else (the car's
  // own file, saved from it): the car file then goes on taking the changes sent at once.
  const bool page_was_controllers = !Request_State.Page_Unsent();
  const auto controller_values = page_was_controllers ? Page_Controller_Values() : decltype(Page_Controller_Values()){};
  Key_File_Class file;
  if (!file.Load(Load_Path)) return false;
  CFG_Loaded_For_Write = true;
  Groups groups;
  if (Settings.Save_Load_Data) {
    groups = {true, true};
  } else {
    const CFG_Page page = Page();
    groups = {page == CFG_Page::Configuration, page == CFG_Page::Calibration};
  }
  if (groups.Configuration) {
    Read_CFG_Configuration(file);
    file.Discard();
    Observer().Setup_Model_Controls();
    Observer().Show_Configuration();
  } else if (groups.Calibration) {
    Read_CFG_Program(file);
    file.Discard();
    Observer().Setup_Model_Controls();
  }
  if (groups.Calibration && file.Load(Load_Path)) {
    Read_CFG_Calibration(file);
    file.Discard();
    Observer().Draw_Calibration();
  }
  file.Discard();
  Car_File_State = 0;
  // The page shows the file now, which the controller has not taken unless it holds the same.
  if (groups.Configuration && !(page_was_controllers && Page_Controller_Values() == controller_values))
    Request_State.Page_Changed();
  return true;
}

// ---- history copies ----

std::string History_Copy_Path(const std::string& folder, const std::string& name, std::time_t when) {
  return folder + History_Folder + "/" + Strip_Extension(name) + "/" + sys::Format_Date_Time("yyyy.mm", when) +
         "/" + sys::Format_Date_Time("dd", when) + "_" + sys::Format_Date_Time("hh.mm", when) + CFG_Extension;
}

bool Controller_Link::Copy_CFG_To_History(const std::string& folder, const std::string& name) {
  const std::string copy = History_Copy_Path(folder, name, Now());
  std::string month_folder = copy.substr(0, copy.rfind('/'));
  if (!sys::Create_Folders(month_folder)) return false;
  return sys::Copy_File(folder + "/" + name, copy);
}

// ---- start-up ----

// The injector type's time limit and TPS full scale, which the default curves follow.
static void Injector_Limits_Follow_Type() {
  const int type = Injector_Type_Current();
  Injector_Max_Time_Set(type);
  TPS_Full_Scale_Set(type);
}

void Controller_Link::CFG_Startup_Load() {
  Injector_Limits_Follow_Type();
  Set_Default_Calibration_All();
  const std::string& name = Settings.CFG_File_Name;
  if (!CFG_File_Name_Valid(name)) return;
  const std::string path = CFG_File_Full_Path();
  Key_File_Class file;
  if (!file.Load(path)) return;
  Read_CFG_Configuration(file);
  file.Discard();
  Injector_Limits_Follow_Type();
  Observer().Setup_Model_Controls();
  if (!file.Load(path)) return;
  Read_CFG_Calibration(file);
  file.Discard();
}

void Controller_Link::CFG_Data_Init() {
  Injector_List_Init();
  English_Text_GD_Register();
  CLB_Codec_Init();
}

void Controller_Link::CFG_File_Commit(uint8_t request, const CFG_File_Choice& file) {
  if ((request != Request_Save && request != Request_Load) || file.Name.empty()) return;
  Settings.CFG_File_Path = file.Path;
  Settings.CFG_File_Name = file.Name;
  if (request == Request_Load) Load_Path = file.Load_Path;
  Car_File_State = 0;
  Observer().File_Chosen();
}
