/*
 * Turns each configuration parameter, coded by one letter from 'A' to 't', into the two data bytes
 * of a single-parameter frame and back, and registers these codecs and a few reply handlers with
 * the controller link. Param_Codecs_Init binds an encoder and a decoder to each letter. A send
 * builds the frame through Begin_Frame, the letter's encoder and Send_Frame. A decode reads the
 * byte pair ending at CFG_Reply_Cursor, which Receiv_CFG_All moves two bytes at a time over the
 * full list. All codecs read and write the global Configuration. The influence-factor encoders
 * first clamp their factor through Run_Limit, so the byte sent is always that of the clamped
 * value.
 */
#include "protocol/Controller_Link.h"
#include "protocol/Param_Codecs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/Globals.h"
#include "data/Injectors.h"
#include "data/Message_Types.h"
#include "data/Settings.h"
#include "language/Language.h"
#include "platform/system/Files.h"
#include "protocol/CFG_File.h"
#include "protocol/Frames.h"
#include "protocol/Request_State.h"
#include "protocol/Script.h"
#include "protocol/Status_Queue.h"
#include "protocol/Write_Lists.h"
#include "protocol/Controller_Link.h"


namespace {

using Config = Configuration_Class;

constexpr TColor Colour_Service_Text = clFuchsia;
// Like 0, this value means no identity on either side, and Identity_Differs then reports no
// difference.
constexpr int32_t No_Identity = 0xFFFF;
constexpr uint8_t No_Influence = 5;        // percent byte of a factor without influence
constexpr uint8_t Sweep_Bit = 0x80;        // bit 7 of 'E' while the sensitivity sweep runs
// 128 raw is 100 %, so a byte divided by 1.28 gives per cent: 64 gives 50 and 255 gives 199.
constexpr double Scale_128_Percent = 1.28;
// A limit loop that has not settled after this many steps swings about zero for ever.
constexpr int Max_Limit_Steps = 40;
// Top of the range Run_Limit reports to the page, whatever the support allows.
constexpr int Max_Factor = 95;
// Run_Limit moves an over-large factor toward zero by this much per step.
constexpr int Limit_Step = 5;
// The coefficient travels in one byte, so no factor may need more than this.
constexpr int32_t Coefficient_Max = 255;
constexpr int32_t Range_Scale = 25500;     // 255 x 100: the coefficient limit in per cent
constexpr const char* Service_Text_Key = "ST_Message_Din_Indic";
// Shown at most once per run of the connect script, when the controller's block holds fewer pairs
// than the full list.
constexpr const char* Short_Block_Key = "Error_CFG_Receiv";
constexpr const char* Identity_Key = "Error_ID";
// The file saved before a firmware load: it belongs to no car, so no identity is checked.
constexpr const char* Firmware_Save_File = "Temp.cfg";

// ---- small helpers ----

uint8_t Low_Byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

// Each value keeps only its low 8 bits, so 256 would go out as 0.
Byte_Pair Pair(int32_t b2, int32_t b3) { return {Low_Byte(b2), Low_Byte(b3)}; }

// Bit `bit` of a byte as a switch.
bool Bit(uint8_t byte, int bit) { return (byte >> bit) & 1; }

// Packs the flags from bit 0 upward in list order, and bits past the list stay 0. {true, false,
// true} gives 0x05.
uint8_t Bits(std::initializer_list<bool> flags)
{
    uint8_t v = 0, bit = 0;
    for (bool f : flags)
        v = static_cast<uint8_t>(v | (f ? 1 << bit : 0)), ++bit;
    return v;
}

// The word of a reply pair: low byte first.
int32_t Word_Of(uint8_t first, uint8_t second) { return Make_Word(second, first); }

// The temperature-table index of t; 00 00 when the table cannot be read (a write that
// would carry it is refused before it is built, Write_Request_Refused).
Byte_Pair Temperature_Pair(int32_t t)
{
    Byte_Pair bytes{0, 0};
    Temperature_To_Bytes(t, bytes);
    return bytes;
}

// Whole degrees from a table index, to the nearest degree (an exact half away from zero):
// the index a write sends is the entry nearest to the whole degree, up to half a degree
// either side, so only rounding gives that degree back; cut off, a value read and sent
// again would walk down a degree per cycle. The field keeps its value when the table
// cannot be read.
void Temperature_From(int32_t& field, uint8_t first, uint8_t second)
{
    const int32_t tenths = Raw_To_Temperature(second, first);
    // Worked example: 235 tenths gives (235 + 5) / 10 = 24, -235 gives -240 / 10 = -24, and 234
    // gives 23.
    if (tenths != Temperature_Unknown)
        field = (tenths + (tenths < 0 ? -5 : 5)) / 10;
}

// A percent byte from the controller: 5 is no influence; else sign and magnitude on the
// scale 128 = 100 %.
int32_t Signed_Percent_Of(uint8_t b)
{
    // Without this case, 5 would read as 5 x 100 / 128 = 3 %.
    if (b == No_Influence)
        return 0;
    // The magnitude is truncated: 0x40 gives 50, 0x41 gives 6500 / 128 = 50 as well, and 0xC0
    // gives -50.
    const int32_t m = (b & 0x7F) * 100 / 128;
    return (b & 0x80) ? -m : m;
}

// Truncates, so 128 gives 100, 64 gives 50 and 255 gives 199.
int32_t Scaled_Byte_Of(uint8_t b) { return static_cast<int32_t>(std::trunc(b / Scale_128_Percent)); }

// Name of an injector type number; "Error" for a number that is no type.
std::string Injector_Type_Name(uint8_t number)
{
    // Type number 0 and any number at or past the size of the name table give "Error".
    if (number < 1 || number >= Injector_Names.size())
        return "Error";
    return Injector_Names[number];
}

// ---- the influence-factor limits ----

struct Limit_Rule {
    // Member pointer to the factor that Run_Limit clamps in place.
    int32_t Config::*Factor;
    // Member pointer to the support field. Zero there forces the factor to 0.
    int32_t Config::*Support;
    int Shift;             // coefficient = |F| x 2^Shift / (R x 100)
    bool Signed;           // the factor may be negative
    int32_t (*Raw)();      // the support word the controller receives
};

// Support in the controller's raw units, the same word the 'd' letter sends with scale 1.
int32_t Raw_Pressure_Support() { return Pressure_To_Raw(1, Configuration.Supp_DiffPress); }
int32_t Raw_Temperature_Support() { return Configuration.Supp_TempGas; }
// Halved to match 'j', which sends the power support through Half_To_Bytes and reads it back times
// 2.
int32_t Raw_Power_Support() { return Configuration.Supp_Power / 2; }

const Limit_Rule& Limit_Of(Infl_Factor which)
{
    // Indexed by the Infl_Factor value, so this order must match the enumeration's: pressure S,
    // pressure B, gas temperature S, gas temperature B, power.
    static const std::array<Limit_Rule, 5> Rules{{
        {&Config::Infl_DiffPress_S, &Config::Supp_DiffPress, 15, true, Raw_Pressure_Support},
        {&Config::Infl_DiffPress_B, &Config::Supp_DiffPress, 15, true, Raw_Pressure_Support},
        {&Config::Infl_TempGas_S, &Config::Supp_TempGas, 12, true, Raw_Temperature_Support},
        {&Config::Infl_TempGas_B, &Config::Supp_TempGas, 12, true, Raw_Temperature_Support},
        {&Config::Infl_Power, &Config::Supp_Power, 15, false, Raw_Power_Support},
    }};
    return Rules[static_cast<size_t>(which)];
}

// A percent pair: sign and magnitude, then the coefficient for support s on the scale
// `factor` (256 or 32 per raw unit), never above 255.
Byte_Pair Percent_Pair(int32_t percent, int32_t support, int32_t factor)
{
    // The scale given to the conversion is factor x 128: 256 gives 32768 = 2^15 and 32 gives 4096
    // = 2^12. These match the Shift of 15 and 12 that Run_Limit uses for the same letters.
    return Percent_To_Signed_Byte(percent, support, factor * 128);
}

// ---- the letter table ----

struct Letter_Codec {
    // The parameter code that sits in the frame and in the block list.
    uint8_t Letter;
    // The link is handed in for the letters that reach its state ('A', 'E', the limits).
    Byte_Pair (*Encode)(Controller_Link& link);
    // Gets the pair in reply order, and most letters take it as a word with the low byte first
    // (Word_Of).
    void (*Decode)(Controller_Link& link, uint8_t first, uint8_t second);
};

// Short name for the global Configuration that every codec reads and writes.
Config& C() { return Configuration; }

// One entry per code from 'A' to 't', in code order (52 of them). A letter with nothing to store
// has an empty decoder.
const std::array<Letter_Codec, 52> Letters{{
    {'A', [](Controller_Link&) { return Split_Word(C().Car_ID & 0xFFFF); },
     [](Controller_Link& link, uint8_t f, uint8_t s) { link.CFG_ID_Received = Word_Of(f, s); }},
    {'B', [](Controller_Link&) { return Split_Word(C().Pressure_1_Bar); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().Pressure_1_Bar = Word_Of(f, s); }},
    {'C',
     [](Controller_Link&) {
         const Config& c = C();
         // Bit positions must stay the same as in the decoder below. For example, LPG_on is bit 3
         // of the first byte and Cut_Off_Edge is bit 6 of the second.
         return Byte_Pair{Bits({c.PG_Preheating_ON, c.GP_Buzzer_ON, c.GI_AutoTempGas_ON, c.LPG_on,
                                c.Check_Sensors_ON, c.Sensor_OFF}),
                          Bits({c.DS_Correction_ON, c.Limit_TPS_ON, c.Limit_RPM_ON,
                                c.Limit_Temperature_ON, c.Virtual_Injection_ON, c.Cut_Off_ON,
                                c.Cut_Off_Edge})};
     },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         Config& c = C();
         c.PG_Preheating_ON = Bit(f, 0);
         c.GP_Buzzer_ON = Bit(f, 1);
         c.GI_AutoTempGas_ON = Bit(f, 2);
         c.LPG_on = Bit(f, 3);
         c.Check_Sensors_ON = Bit(f, 4);
         c.Sensor_OFF = Bit(f, 5);
         c.DS_Correction_ON = Bit(s, 0);
         c.Limit_TPS_ON = Bit(s, 1);
         c.Limit_RPM_ON = Bit(s, 2);
         c.Limit_Temperature_ON = Bit(s, 3);
         c.Virtual_Injection_ON = Bit(s, 4);
         c.Cut_Off_ON = Bit(s, 5);
         c.Cut_Off_Edge = Bit(s, 6);
     }},
    {'D', [](Controller_Link&) { return Byte_Pair{Bits({C().Filter_TPS_1_ON, C().Filter_TPS_2_ON, C().Filter_TPS_3_ON}), 0}; },
     [](Controller_Link&, uint8_t f, uint8_t) {
         // Only the low three bits of the first byte carry the TPS filter switches, and the
         // encoder sends the second byte as 0.
         C().Filter_TPS_1_ON = Bit(f, 0);
         C().Filter_TPS_2_ON = Bit(f, 1);
         C().Filter_TPS_3_ON = Bit(f, 2);
     }},
    {'E',
     [](Controller_Link& link) {
         // The observer is asked each time 'E' is built, so the sweep bit follows the start/stop
         // button at the moment of sending.
         Byte_Pair b = RPM_Sensitiv_To_Bytes();
         if (link.Observer().RPM_StartStop_Down())
             b.High |= Sweep_Bit;
         return b;
     },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().RPM_Sensitiv = Bytes_To_Volt_2500(s, f); }},
    {'F', [](Controller_Link&) { return Split_Word(static_cast<int32_t>(C().RPM_Source / 1000)); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().RPM_Source = static_cast<uint32_t>(Word_Of(f, s)) * 1000; }},
    // A fixed 1200 rpm as a period: the controller's reference of the RPM constant.
    {'G', [](Controller_Link&) { return RPM_To_Period_Bytes(1200); }, [](Controller_Link&, uint8_t, uint8_t) {}},
    {'H', [](Controller_Link&) { return Pair(C().RPM_Div, C().GI_Div); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().RPM_Div = f, C().GI_Div = s; }},
    {'I', [](Controller_Link&) { return Temperature_Pair(C().PG_TempVap); },
     [](Controller_Link&, uint8_t f, uint8_t s) { Temperature_From(C().PG_TempVap, f, s); }},
    {'J', [](Controller_Link&) { return Pressure_To_Bytes(10, C().PG_PressDiff); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().PG_PressDiff = Bytes_To_Pressure(s, f) / 10; }},
    {'K', [](Controller_Link&) { return RPM_To_Period_Bytes(C().PG_RPM); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().PG_RPM = Period_Bytes_To_RPM(s, f); }},
    {'L', [](Controller_Link&) { return Split_Word(C().PG_Preheating * 1000); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().PG_Preheating = Word_Of(f, s) / 1000; }},
    {'M', [](Controller_Link&) { return Pair(C().PG_Yellow_Wire, 0); },
     [](Controller_Link&, uint8_t f, uint8_t) { C().PG_Yellow_Wire = f; }},
    {'N', [](Controller_Link&) { return Pair(C().PG_YW_Delay, C().PG_YW_Impulse); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().PG_YW_Delay = f, C().PG_YW_Impulse = s; }},
    // A byte of 128 is the controller's "not set" of these two times.
    {'O', [](Controller_Link&) { return Pair(C().PG_Delay, C().GP_Time); },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         // The encoder sends 0 as it is, so a time read back as "not set" goes out again as 0, not
         // as 128.
         C().PG_Delay = f == 128 ? 0 : f;
         C().GP_Time = s == 128 ? 0 : s;
     }},
    {'P', [](Controller_Link&) { return Pressure_To_Bytes(10, C().GP_PressDiff_Low); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GP_PressDiff_Low = Bytes_To_Pressure(s, f) / 10; }},
    {'Q', [](Controller_Link&) { return Pressure_To_Bytes(10, C().GP_PressDiff_High); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GP_PressDiff_High = Bytes_To_Pressure(s, f) / 10; }},
    {'R', [](Controller_Link&) { return Temperature_Pair(C().GP_TempVap); },
     [](Controller_Link&, uint8_t f, uint8_t s) { Temperature_From(C().GP_TempVap, f, s); }},
    {'S', [](Controller_Link&) { return Pair(Injector_Type_Index(C().GI_Type), C().GI_Num); },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         // An unknown type number ends up as the text "Error" in GI_Type.
         C().GI_Type = Injector_Type_Name(f);
         Inject_Num_Set(s);
     }},
    {'T', [](Controller_Link&) { return Split_Word(C().GI_Range * 1000); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Range = Word_Of(f, s) / 1000; }},
    {'U', [](Controller_Link&) { return Split_Word(C().GI_Start_2); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Start_2 = Word_Of(f, s); }},
    {'V', [](Controller_Link&) { return Split_Word(C().GI_Start_S); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Start_S = Word_Of(f, s); }},
    {'W', [](Controller_Link&) { return Split_Word(C().GI_Duty); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Duty = Word_Of(f, s); }},
    {'X', [](Controller_Link&) { return Split_Word(C().GI_Period); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Period = Word_Of(f, s); }},
    {'Y', [](Controller_Link&) { return Temperature_Pair(C().GI_AutoTempGas); },
     [](Controller_Link&, uint8_t f, uint8_t s) { Temperature_From(C().GI_AutoTempGas, f, s); }},
    {'Z', [](Controller_Link&) { return Pair(C().GI_Pos_1, C().GI_Pos_2); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Pos_1 = f, C().GI_Pos_2 = s; }},
    {'[', [](Controller_Link&) { return Pair(C().GI_Pos_3, C().GI_Pos_4); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Pos_3 = f, C().GI_Pos_4 = s; }},
    {'\\', [](Controller_Link&) { return Pair(C().GI_Pos_5, C().GI_Pos_6); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GI_Pos_5 = f, C().GI_Pos_6 = s; }},
    {']',
     [](Controller_Link&) {
         // The first byte is the index of the level-sensor type, and the second holds the invert,
         // 90 and buzzer switches in bits 0 to 2.
         return Byte_Pair{Level_Sensor_Box_Index(C().GL_Type),
                          Bits({C().GL_Invert_ON, C().GL_90_ON, C().GL_Buzzer_ON})};
     },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         C().GL_Type = Level_Sensor_Box_Name(f);
         C().GL_Invert_ON = Bit(s, 0);
         C().GL_90_ON = Bit(s, 1);
         C().GL_Buzzer_ON = Bit(s, 2);
     }},
    {'^', [](Controller_Link&) { return Split_Word(C().GL_Etalon); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GL_Etalon = static_cast<uint16_t>(Word_Of(f, s)); }},
    {'_', [](Controller_Link&) { return Split_Word(C().GL_Pos_1); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GL_Pos_1 = Word_Of(f, s); }},
    {'`', [](Controller_Link&) { return Split_Word(C().GL_Pos_2); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GL_Pos_2 = Word_Of(f, s); }},
    {'a', [](Controller_Link&) { return Split_Word(C().GL_Pos_3); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GL_Pos_3 = Word_Of(f, s); }},
    {'b', [](Controller_Link&) { return Split_Word(C().GL_Pos_4); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GL_Pos_4 = Word_Of(f, s); }},
    {'c', [](Controller_Link&) { return Split_Word(C().GL_Pos_5); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().GL_Pos_5 = Word_Of(f, s); }},
    {'d', [](Controller_Link&) { return Pressure_To_Bytes(1, C().Supp_DiffPress); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().Supp_DiffPress = Bytes_To_Pressure(s, f); }},
    {'e',
     [](Controller_Link& link) {
         // Run first, so the factor may be lowered and the page's range updated before the byte
         // pair is built from it.
         link.Infl_DiffPress_S_Limits();
         return Percent_Pair(C().Infl_DiffPress_S, Raw_Pressure_Support(), 256);
     },
     [](Controller_Link&, uint8_t f, uint8_t) { C().Infl_DiffPress_S = Signed_Percent_Of(f); }},
    {'f',
     [](Controller_Link& link) {
         link.Infl_DiffPress_B_Limits();
         return Percent_Pair(C().Infl_DiffPress_B, Raw_Pressure_Support(), 256);
     },
     [](Controller_Link&, uint8_t f, uint8_t) { C().Infl_DiffPress_B = Signed_Percent_Of(f); }},
    {'g', [](Controller_Link&) { return Temperature_Pair(C().Supp_TempGas); },
     [](Controller_Link&, uint8_t f, uint8_t s) { Temperature_From(C().Supp_TempGas, f, s); }},
    {'h',
     [](Controller_Link& link) {
         // The gas-temperature support goes in as stored, on scale 32, unlike the pressure and
         // power supports.
         link.Infl_TempGas_S_Limits();
         return Percent_Pair(C().Infl_TempGas_S, Raw_Temperature_Support(), 32);
     },
     [](Controller_Link&, uint8_t f, uint8_t) { C().Infl_TempGas_S = Signed_Percent_Of(f); }},
    {'i',
     [](Controller_Link& link) {
         link.Infl_TempGas_B_Limits();
         return Percent_Pair(C().Infl_TempGas_B, Raw_Temperature_Support(), 32);
     },
     [](Controller_Link&, uint8_t f, uint8_t) { C().Infl_TempGas_B = Signed_Percent_Of(f); }},
    {'j', [](Controller_Link&) { return Half_To_Bytes(C().Supp_Power); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().Supp_Power = Bytes_To_Raw_Times_2(s, f); }},
    {'k',
     [](Controller_Link& link) {
         // Power is unsigned: the limit also raises a factor that stepped below zero back to 0.
         link.Infl_Power_Limits();
         return Percent_Pair(C().Infl_Power, Raw_Power_Support(), 256);
     },
     // The supply factor is never negative: all 8 bits are its magnitude.
     [](Controller_Link&, uint8_t f, uint8_t) {
         // The 0.005 adds half a per cent, so this rounds to the nearest per cent, while signed
         // factors truncate. Worked example: 64 gives trunc(50.5) = 50, 3 gives trunc(2.84) = 2,
         // and 255 gives 199.
         C().Infl_Power = f == No_Influence ? 0 : static_cast<int32_t>(std::trunc((f / 128.0 + 0.005) * 100));
     }},
    {'l', [](Controller_Link&) { return Pair(C().Clock_Timer, C().DS_Timer); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().Clock_Timer = f, C().DS_Timer = s; }},
    {'m', [](Controller_Link&) { return Volt_500_To_Bytes_Int(C().DS_High_Level); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().DS_High_Level = Bytes_To_Volt_500_B(s, f); }},
    {'n', [](Controller_Link&) { return Pair(Scaled_To_Byte(C().DS_High_Step, 1.28f), C().Filter_TPS_Time); },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         // The step is on the 128 = 100 % scale, sent through Scaled_To_Byte with 1.28 and read
         // back truncated.
         C().DS_High_Step = Scaled_Byte_Of(f);
         C().Filter_TPS_Time = s;
     }},
    {'o', [](Controller_Link&) { return Pair(C().Limit_TPS_Snake, Scaled_To_Byte(C().Limit_TPS_Range_RPM, 1.28f)); },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         C().Limit_TPS_Snake = f;
         C().Limit_TPS_Range_RPM = Scaled_Byte_Of(s);
     }},
    {'p', [](Controller_Link&) { return Pair(C().Limit_RPM_Snake, C().Virtual_Injection_Timer); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().Limit_RPM_Snake = f, C().Virtual_Injection_Timer = s; }},
    {'q', [](Controller_Link&) { return Scaled_To_Bytes(C().Limit_Temperature, C().Thermocouple_Factor); },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         // Without a thermocouple factor no temperature can be read back: the field stays.
         if (C().Thermocouple_Factor > 0)
             C().Limit_Temperature = static_cast<int32_t>(
                 std::trunc(Word_Of(f, s) / static_cast<double>(C().Thermocouple_Factor) + 0.05));
     }},
    // One TPS emulation word: high half first to the controller, low byte first back.
    {'r', [](Controller_Link&) { return Byte_Pair{C().Emulation_TPS_Config_H, C().Emulation_TPS_Config_L}; },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         C().Emulation_TPS_Config_L = f;
         C().Emulation_TPS_Config_H = s;
     }},
    {'s', [](Controller_Link&) { return Pair(C().Cut_Off_Time / 100, Scaled_To_Byte(C().Cut_Off_Factor, 1.28f)); },
     [](Controller_Link&, uint8_t f, uint8_t s) {
         // The time travels in hundreds, so 1250 goes out as 12 and comes back as 1200.
         C().Cut_Off_Time = f * 100;
         C().Cut_Off_Factor = Scaled_Byte_Of(s);
     }},
    {'t', [](Controller_Link&) { return Volt_500_To_Bytes(C().Cut_Off_Volt); },
     [](Controller_Link&, uint8_t f, uint8_t s) { C().Cut_Off_Volt = Bytes_To_Volt_500(s, f); }},
}};

// Arms the single-parameter frame of one letter. Both data bytes are written for every
// letter, so nothing of the code built before stays in the frame.
void Send_Letter(Controller_Link& link, const Letter_Codec& codec)
{
    link.Begin_Frame(codec.Letter);
    // Encode runs after Begin_Frame, so an encoder that shows limits or reads the observer does so
    // for the frame being built.
    const Byte_Pair b = codec.Encode(link);
    link.TX_Frame[2] = b.High;
    link.TX_Frame[3] = b.Low;
    link.Send_Frame();
}

void Decode_At_Cursor(Controller_Link& link, const Letter_Codec& codec)
{
    // The cursor points at the second byte of the pair. Receiv_CFG_All starts it at 1 and adds 2
    // before each decode, so the first pair is RX_Frame[2] and RX_Frame[3].
    const int32_t cursor = link.CFG_Reply_Cursor;
    // Out of range, the decode is skipped and the configuration field keeps its value.
    if (cursor < 1 || cursor >= static_cast<int32_t>(Frame_Buffer_Size))
        return;
    codec.Decode(link, link.RX_Frame[cursor - 1], link.RX_Frame[cursor]);
}

// ---- controls of the letters ----

const std::vector<std::string>& Controls_Of(uint8_t letter)
{
    // Returned for codes outside 'A' to 't'.
    static const std::vector<std::string> None;
    // Built once, on first use, and indexed by letter - 'A'. Letters never set here keep an empty
    // list, so enabling them does nothing.
    static const std::array<std::vector<std::string>, 't' - 'A' + 1> Table = [] {
        std::array<std::vector<std::string>, 't' - 'A' + 1> t;
        auto set = [&t](char letter, std::vector<std::string> names) {
            t[static_cast<size_t>(letter - 'A')] = std::move(names);
        };
        set('B', {"UpDown_CFG_Pressure_1_Bar"});
        set('C', {"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", "CheckBox_CFG_GP_Buzzer",
                  "Label_CFG_GP_Buzzer", "CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto",
                  "RadioButton_CFG_LPG", "Label_CFG_LPG", "RadioButton_CFG_CNG", "Label_CFG_CNG",
                  "RadioButton_CFG_Check_Sensors1", "RadioGroup_CFG_Check_Sensors1",
                  "RadioButton_CFG_Check_Sensors2", "RadioGroup_CFG_Check_Sensors2",
                  "CheckBox_CFG_Sensor_OFF", "Label_CFG_Sensor_OFF", "CheckBox_Limit_Temperature_ON",
                  "Label_Limit_Temperature", "CheckBox_DS_Correction_ON", "Label_DS_Correction_ON",
                  "CheckBox_Limit_TPS_ON", "Label_Limit_TPS_ON", "CheckBox_Limit_RPM_ON",
                  "Label_Limit_RPM_ON"});
        set('E', {"Edit_CFG_RPM_Sensitiv"});
        set('I', {"UpDown_CFG_PG_Temper"});
        set('J', {"UpDown_CFG_PG_Pressure"});
        set('K', {"UpDown_CFG_PG_RPM"});
        set('L', {"UpDown_CFG_PG_Preheating"});
        set('O', {"UpDown_CFG_PG_Delay", "UpDown_CFG_GP_Time"});
        set('P', {"UpDown_CFG_GP_PressDiff_Low"});
        set('Q', {"UpDown_CFG_GP_PressDiff_High"});
        set('R', {"UpDown_CFG_GP_TempVap"});
        set('S', {"ComboBox_CFG_Inject_Type", "UpDown_CFG_Inject_Num"});
        set('T', {"UpDown_CFG_Inject_Range"});
        set('V', {"UpDown_CFG_Inject_Start"});
        set('W', {"UpDown_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_Freq"});
        set('Y', {"UpDown_CFG_Inject_Auto"});
        set('^', {"Button_CFG_LevelSensor_Clr", "Button_CFG_LevelSensor_Set"});
        set('_', {"TrackBar_CFG_Level1", "CheckBox_CFG_Level_Invert", "CheckBox_CFG_Level_90",
                  "CheckBox_CFG_Level_Low"});
        set('`', {"TrackBar_CFG_Level2"});
        set('a', {"TrackBar_CFG_Level3"});
        set('b', {"TrackBar_CFG_Level4"});
        set('c', {"TrackBar_CFG_Level5"});
        set('d', {"UpDown_CFG_Supp_DiffPress"});
        set('e', {"UpDown_CFG_Infl_DiffPress_S"});
        set('f', {"UpDown_CFG_Infl_DiffPress_B"});
        set('g', {"UpDown_CFG_Supp_TempGas"});
        set('h', {"UpDown_CFG_Infl_TempGas_S"});
        set('i', {"UpDown_CFG_Infl_TempGas_B"});
        set('j', {"UpDown_CFG_Supp_Power"});
        set('k', {"UpDown_CFG_Infl_Power"});
        return t;
    }();
    if (letter < 'A' || letter > 't')
        return None;
    return Table[static_cast<size_t>(letter - 'A')];
}

}  // namespace

void Controller_Link::Run_Limit(Infl_Factor which)
{
    // Lowers the factor until its coefficient fits one byte, then tells the page the range this
    // support allows.
    const Limit_Rule& rule = Limit_Of(which);
    int32_t& factor = Configuration.*rule.Factor;
    const int64_t raw = rule.Raw();
    // coefficient = |factor| x 2^Shift / (raw x 100). Worked example for pressure (Shift 15) with
    // raw 100: per_unit is 3.2768, and a factor of 95 needs 311. Steps of 5 bring it to 75, which
    // needs 245.8 and fits.
    const double per_unit = std::ldexp(1.0, rule.Shift) / (static_cast<double>(raw) * 100.0);
    if (Configuration.*rule.Support == 0 || raw <= 0) {
        // The page's range is 0..0: record, page and controller agree on no influence.
        factor = 0;
    } else {
        int steps = 0;
        while (std::abs(static_cast<double>(factor)) * per_unit > Coefficient_Max) {
            // After 40 moves without fitting, the factor is given up and set to 0.
            if (steps++ == Max_Limit_Steps) {
                factor = 0;
                break;
            }
            // Steps toward zero from either side: -95 becomes -90 and 95 becomes 90.
            factor += factor < 0 ? Limit_Step : -Limit_Step;
        }
        // A step of 5 may pass zero (4 becomes -1): the supply factor has no sign, its
        // range starts at 0, and so does the factor.
        if (!rule.Signed && factor < 0)
            factor = 0;
    }
    // The largest factor whose coefficient stays within 255: raw x 25500 >> Shift, capped at 95.
    // With raw 100 and Shift 15 this is 2550000 >> 15 = 77. A support of 0 or less gives 0.
    const int32_t maximum =
        static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(raw, 0) * Range_Scale >> rule.Shift,
                                               Max_Factor));
    // Signed factors get a range that is the same on both sides of zero, and power starts at 0.
    const int32_t minimum = rule.Signed ? -maximum : 0;
    // The page gets the possibly lowered factor together with its range.
    Observer().Infl_Limits_Show(which, factor, minimum, maximum);
}

// The controller holds another car's configuration than the open car file.
bool Controller_Link::Identity_Differs() const
{
    // Only the low 16 bits are compared, the same bits that letter 'A' sends.
    const int32_t id = Configuration.Car_ID & 0xFFFF;
    if (id == 0 || id == No_Identity || CFG_ID_Received == 0 || CFG_ID_Received == No_Identity)
        return false;
    if (id == CFG_ID_Received)
        return false;
    // The check needs a valid car file name other than the firmware save file, and that file must
    // exist in the configured folder.
    const std::string& name = Settings.CFG_File_Name;
    if (!CFG_File_Name_Valid(name) || name == Firmware_Save_File)
        return false;
    return sys::File_Exists(Settings.CFG_File_Path + "/" + name);
}

void Controller_Link::Show_Key_Message(const char* key)
{
    // The key is looked up as language text and shown in red.
    Observer().Show_Message(Message_Type::Language_Key, key, clRed);
}

// ---- reply decoders ----

void Controller_Link::Receiv_CFG_All()
{
    // Starts one byte before the first pair, so the first step of 2 lands on its second byte.
    CFG_Reply_Cursor = 1;
    const int count = Build_Full_List();
    // The pairs the controller sent: its reported block length, which may be shorter
    // than the list.
    const int32_t last_data = Len_Configuration + 1;
    bool short_block = false;
    for (int i = 1; i <= count; ++i) {
        CFG_Reply_Cursor += 2;
        if (CFG_Reply_Cursor > last_data) {
            short_block = true;
            break;
        }
        // Block_List.Code is indexed from 1, in the same order the controller sends its pairs.
        Get_CFG_Parameter(Block_List.Code[i]);
    }
    // The page shows what the controller holds (a short block leaves the rest as it was).
    if (!short_block)
        Request_State.Page_Read();
    // Reported again only in a new run of the connect script. A repeated short block in the same
    // run stays silent.
    if (short_block && (!Short_Block_Reported || Short_Block_Reported_In != Script_Connect_Count)) {
        Short_Block_Reported = true;
        Short_Block_Reported_In = Script_Connect_Count;
        Show_Key_Message(Short_Block_Key);
    }
    // A car file is named: the configuration just read is saved into it at the next poll.
    CFG_File_Named = !Settings.CFG_File_Name.empty();
    if (Identity_Differs())
        Show_Key_Message(Identity_Key);
    Observer().Show_Configuration();
}

void Controller_Link::Receiv_Service_Timer()
{
    // The service interval comes as a word with its low byte first, the counter as a long from
    // bytes 4 to 7.
    Configuration.Service_Time = Word_Of(RX_Frame[2], RX_Frame[3]);
    Configuration.Service_Time_Cnt = Make_Long(RX_Frame[5], RX_Frame[4], RX_Frame[7], RX_Frame[6]);
    Observer().Show_Service_Timer();
    // The service text appears when an interval is set and its counter has run down to 0.
    if (Configuration.Service_Time > 0 && Configuration.Service_Time_Cnt == 0)
        Add_Status_Message(Colour_Service_Text, Language_Text(Service_Text_Key));
}

void Controller_Link::Apply_DS_Correction()
{
    // The parked switch is restored only after a configuration was loaded for writing. The flag is
    // cleared every time, so the restore happens once.
    if (CFG_Loaded_For_Write)
        Configuration.DS_Correction_ON = DS_Correction_Parked;
    CFG_Loaded_For_Write = false;
    Observer().DS_Correction_Show(Configuration.DS_Correction_ON);
}

// ---- limits ----

void Controller_Link::Infl_DiffPress_S_Limits() { Run_Limit(Infl_Factor::DiffPress_S); }
// These wrappers let the limit encoders and the page run one rule each.
void Controller_Link::Infl_DiffPress_B_Limits() { Run_Limit(Infl_Factor::DiffPress_B); }
void Controller_Link::Infl_TempGas_S_Limits() { Run_Limit(Infl_Factor::TempGas_S); }
void Controller_Link::Infl_TempGas_B_Limits() { Run_Limit(Infl_Factor::TempGas_B); }
void Controller_Link::Infl_Power_Limits() { Run_Limit(Infl_Factor::Power); }

// ---- controls ----

const std::vector<std::string>& CFG_Param_Controls(uint8_t letter) { return Controls_Of(letter); }

// Each control of the letter is switched through the observer by name.
void Controller_Link::Enable_CFG_Param_Control(uint8_t letter, bool enabled)
{
    for (const std::string& name : Controls_Of(letter))
        Observer().Enable_Control(name, enabled);
}

void Controller_Link::Enable_CFG_Param_All(bool enabled)
{
    // Covers every code from 'A' to 't', including those with no controls.
    for (int letter = 'A'; letter <= 't'; ++letter)
        Enable_CFG_Param_Control(static_cast<uint8_t>(letter), enabled);
}

void Controller_Link::Enable_CFG_Param_Only(uint8_t letter, bool state, bool other_state)
{
    const std::vector<uint8_t>& marked = CFG_Marked_Letters();
    for (int code = 'A'; code <= 't'; ++code) {
        // The letter itself and every letter in the marked list take `state`. All other letters
        // take `other_state`.
        const bool own = code == letter || std::find(marked.begin(), marked.end(), code) != marked.end();
        Enable_CFG_Param_Control(static_cast<uint8_t>(code), own ? state : other_state);
    }
}

// ---- registration ----

void Controller_Link::Param_Codecs_Init()
{
    for (const Letter_Codec& codec : Letters) {
        // The codec is captured by reference into the namespace-scope table Letters, which lives
        // for the whole program.
        Set_CFG_Encoder(codec.Letter, [this, &codec] { Send_Letter(*this, codec); });
        Set_CFG_Decoder(codec.Letter, [this, &codec] { Decode_At_Cursor(*this, codec); });
    }
    Script_Set_Action(32, [this] { Receiv_CFG_All(); });
    Script_Set_Action(55, [this] { Select_Work_Script(); });
    Script_Set_Action(56, [this] { Show_Transmission_Status(); });
    Script_Set_Action(89, [this] { Receiv_Service_Timer(); });
    Script_Set_Action(91, [this] { Apply_DS_Correction(); });
}
