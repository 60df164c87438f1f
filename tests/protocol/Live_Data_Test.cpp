// Live-data reply decoding, work and level modes, status and error bytes.
#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/Globals.h"
#include "data/Settings.h"
#include "protocol/Controller_Link.h"
#include "protocol/Status_Queue.h"
#include "language/Language.h"
#include "protocol/Frames.h"
#include "protocol/Live_Data.h"
#include "protocol/Controller_Link.h"
#include "main/Process_State.h"

#include <gtest/gtest.h>

#include "common/Test_Folder.h"
#include "common/Test_Link_Observer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A temperature table is written into a fresh folder, record i holding i. A raw vaporiser count
// therefore comes back unchanged as the temperature, and any other result points at the lookup
// itself.
class Live_Data_Test : public ::testing::Test {
protected:
  Controller_Link link;

  void SetUp() override {
    Reset_All_State();
    Configuration_Create();
    ASSERT_TRUE(Folder.Made());
    // The temperature table path is derived from these program paths. The table must be written
    // after this call, or it lands where Temperature_File_Path() will not look.
    Program_Paths_Set({.Program_Dir = Folder.Path(), .Temperature_File_Name = "KardunGD.dat"});
    // Table: record i holds i tenths of a degree.
    std::ofstream f(Temperature_File_Path(), std::ios::binary);
    // Each record is two bytes, low byte first; 1024 records cover every 10-bit count.
    for (int i = 0; i < 1024; ++i) {
      f.put(static_cast<char>(i & 0xFF));
      f.put(static_cast<char>(i >> 8));
    }
    // 62 data bytes plus mode, command and sum. Bytes 0 and 1 hold the live-data request's mode
    // and command.
    Rx.assign(65, 0);
    Rx[0] = 0x61;
    Rx[1] = 0x26;
  }
  void TearDown() override { Reset_All_State(); }
  // Words in the live block are little-endian: Word(24, 2500) stores 0xC4 at 24 and 0x09 at 25.
  void Word(std::size_t pos, int value) {
    Rx[pos] = static_cast<uint8_t>(value & 0xFF);
    Rx[pos + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  }
  void Decode() { link.Decode_Live_Values(Rx.data(), Rx.size()); }
  // The status queue is 1-based: entries 1..Count are live.
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    for (int i = 1; i <= link.Status_Queue.Count; ++i) out.push_back(link.Status_Queue.Text[i]);
    return out;
  }
  Test_Folder Folder{"live"};
  std::vector<uint8_t> Rx;  // a 62-byte block: 65 bytes with mode, command and sum
};

// RPM is 1 500 000 divided by the period word: 2500 gives 600, and 1500 gives 1000 in the script
// test. Both 0 and 0xFFFF mean no signal and give 0 RPM, but the raw word is kept so the period
// can still be shown.
TEST_F(Live_Data_Test, RpmFromPeriodAndNoSignal) {
  Word(24, 2500);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_RPM, 600);
  EXPECT_EQ(link.Live_Values.Live_Word_24, 2500);
  Word(24, 0);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_RPM, 0);
  EXPECT_EQ(link.Live_Values.Live_Word_24, 0);
  Word(24, 0xFFFF);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_RPM, 0);
  EXPECT_EQ(link.Live_Values.Live_Word_24, 65535);  // still shown: T = 262140 mks
}

// Byte 2 is the work mode, and only mode 4 (gas) averages anything. Bit k of byte 3 selects
// cylinder k + 1, whose time is the word at 8 + 2k. Mask 0x05 takes words 8 and 12: (3000 + 3100)
// / 2 = 3050. The words of inactive cylinders (9999, 8888) are ignored.
TEST_F(Live_Data_Test, GasTimeAveragesTheActiveCylindersInGasModeOnly) {
  Rx[2] = 4;
  Rx[3] = 0x05;  // cylinders 1 and 3
  Word(8, 3000);
  Word(10, 9999);
  Word(12, 3100);
  Word(14, 8888);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Gas_Time, 3050);
  Rx[3] = 0x80;  // cylinder 8 alone
  Word(22, 2000);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Gas_Time, 2000);
  Rx[3] = 0x00;  // no injector active: no division
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Gas_Time, 0);
  Rx[2] = 1;
  Rx[3] = 0x05;
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Gas_Time, 0);
  Rx[2] = 2;
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Gas_Time, 0);
}

// Byte 26 scales to the RPM factor as byte * 10000 / 128, so 128 gives 10000 (1.00), and byte 27
// gives the VAC factor the same way, 64 → 5000. Gas percent is output 1 over input 1: 512 / 1023 →
// 50. Outside gas mode, and when input 1 is 0, it reads 100 and no division is done.
TEST_F(Live_Data_Test, FactorsAndGasPercentFollowTheMode) {
  Rx[26] = 128;
  Rx[27] = 64;
  Word(46, 1023);  // input 1: 5.00 V
  Word(52, 512);   // output 1: 2.50 V
  Rx[2] = 4;
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Factor_RPM, 10000);
  EXPECT_EQ(link.Live_Values.Live_Factor_VAC, 5000);
  EXPECT_EQ(link.Live_Values.Live_Gas_PerCent, 50);
  Rx[2] = 1;
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Factor_RPM, 0);
  EXPECT_EQ(link.Live_Values.Live_Gas_PerCent, 100);
  Rx[2] = 4;
  Word(46, 0);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Gas_PerCent, 100);
}

// All analogue words are cut to 10 bits first: 0xFD00 → 256, and 0x0401 → 1. Worked pairs: 456 →
// 200 and 228 → 100 for the two pressures, whose difference is 100. The full count 1023 gives 500
// and 512 gives 250 on the scaled inputs, while power doubles (700 → 1400).
TEST_F(Live_Data_Test, SensorsThroughTheirConversions) {
  Word(28, 0x0100 | 0xFC00);  // high bits beyond 10 masked: count 256
  Word(30, 40);
  Word(32, 1023);
  Word(34, 818);
  Word(36, 456);  // two bar
  Word(38, 228);  // one bar
  Word(40, 700);
  Word(42, 1023);
  Word(44, 512);
  Word(50, 0x0401);  // input 3: count 1
  Word(56, 1023);
  Decode();
  const Live_Values_Class& v = link.Live_Values;
  EXPECT_EQ(v.Live_TempVap, 256);
  EXPECT_EQ(v.Live_TempGas, 40);
  EXPECT_EQ(v.Live_TempInside, 1023);
  EXPECT_EQ(v.Live_TempCouple, 1000);
  EXPECT_EQ(v.Live_PressVap, 200);
  EXPECT_EQ(v.Live_PressColl, 100);
  EXPECT_EQ(v.Live_PressDiff, 100);
  EXPECT_EQ(v.Live_Power, 1400);
  EXPECT_EQ(v.Live_Detonation, 500);
  EXPECT_EQ(v.Live_TPS, 250);
  EXPECT_EQ(v.Live_TPS_Raw, 512);
  EXPECT_EQ(v.Live_Input_3, 0);
  EXPECT_EQ(v.Live_Input_3_Raw, 0x0401);
  EXPECT_EQ(v.Live_Output_3, 500);
}

// Gas time 3059 shows as "3.05", so hundredths are cut, not rounded. The RPM timer 0xFFFF shows 0
// RPM with a period of 65535 * 4 = 262140 µs. With the table record 0, TempVap shows 0.0.
TEST_F(Live_Data_Test, LabelTextsOfTheGeneralPage) {
  Set_Decimal_Separator('.');
  Rx[2] = 4;
  Rx[3] = 0x01;
  Rx[26] = 128;
  Word(8, 3059);
  Word(24, 0xFFFF);
  Word(46, 1023);
  Word(52, 512);
  Decode();
  const Live_Texts t = link.Live_Label_Texts();
  EXPECT_EQ(t.RPM, "0");
  EXPECT_EQ(t.Rpm_Timer, "65535");
  EXPECT_EQ(t.RPM_Period, "T = 262140 mks");
  EXPECT_EQ(t.Gas, "3.05");
  EXPECT_EQ(t.Rpm_K, "Factor RPM = 1.00");
  EXPECT_EQ(t.PerCent, "50 %");
  EXPECT_EQ(t.In[1], "I1 = 5.00");
  EXPECT_EQ(t.Out[0], "O1 = 2.50");
  EXPECT_EQ(t.TempVap, "0.0");
}

// Vaporiser pressure below collector pressure clamps the difference at 0.
TEST_F(Live_Data_Test, PressureDifferenceIsNeverNegative) {
  Word(36, 228);
  Word(38, 456);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_PressDiff, 0);
}

// Without the table file the temperature is the unknown marker, which formats as an empty text
// instead of a number.
TEST_F(Live_Data_Test, MissingTemperatureTableReadsUnknown) {
  std::filesystem::remove(Temperature_File_Path());
  Word(28, 100);
  Decode();
  EXPECT_EQ(link.Live_Values.Live_TempVap, Temperature_Unknown);
  EXPECT_EQ(Format_Temperature(link.Live_Values.Live_TempVap), "");
}

// Gas level is byte 58 plus the low two bits of byte 59 (0x83 → 3, giving 0x310), and the high
// bits of byte 59 give level mode 128. The counter is two little-endian words, with bytes 60–61 as
// the high word and 62–63 as the low word.
TEST_F(Live_Data_Test, GasLevelByteAndLevelCounterByteOrder) {
  Rx[58] = 0x10;
  Rx[59] = 0x83;
  Rx[60] = 0x01;
  Decode();
  EXPECT_EQ(link.Live_Values.Live_Gas_Level, 0x310);
  EXPECT_EQ(*Reply_Level_Mode(Rx.data(), Rx.size()), 128);
  EXPECT_EQ(link.Live_Values.Level_Counter, 65536u);
  Rx[60] = 0x22;
  Rx[61] = 0x11;
  Rx[62] = 0x44;
  Rx[63] = 0x33;
  Decode();
  EXPECT_EQ(link.Live_Values.Level_Counter, 0x11223344u);
}

TEST_F(Live_Data_Test, ShortBlockLeavesTheUpperFieldsUnchanged) {
  link.Live_Values.Live_Gas_Level = 77;
  link.Live_Values.Level_Counter = 99;
  link.Live_Values.Live_Output_3 = 55;
  Word(24, 2500);
  Word(56, 1023);
  Rx[58] = 5;
  // 54 data bytes: bytes 2..55 (outputs 3 and beyond are missing).
  link.Decode_Live_Values(Rx.data(), 57);
  // Fields lying wholly inside the shorter block are decoded. Every field from byte 56 on keeps
  // its old value, and no level mode is reported.
  EXPECT_EQ(link.Live_Values.Live_RPM, 600);
  EXPECT_EQ(link.Live_Values.Live_Output_3, 55);
  EXPECT_EQ(link.Live_Values.Live_Gas_Level, 77);
  EXPECT_EQ(link.Live_Values.Level_Counter, 99u);
  EXPECT_FALSE(Reply_Level_Mode(Rx.data(), 57).has_value());
}

// Work_Mode_Changed stores the new mode and returns true only when it differs from the held one.
// Level mode 0 has a key with an empty caption, while 48 has none. For the LED pattern, outside
// gas mode only yellow lights; in gas mode the pattern depends on the flag and the level mode as
// the cases below show.
TEST_F(Live_Data_Test, WorkModesLevelModesAndLeds) {
  link.Work_Mode = 2;
  EXPECT_FALSE(link.Work_Mode_Changed(2));
  EXPECT_TRUE(link.Work_Mode_Changed(4));
  EXPECT_EQ(link.Work_Mode, 4);
  EXPECT_TRUE(Work_Mode_Display(4)->Buttons_Follow_Injectors);
  EXPECT_FALSE(Work_Mode_Display(2)->Buttons_Follow_Injectors);
  EXPECT_FALSE(Work_Mode_Display(3).has_value());  // panel left as it is
  EXPECT_EQ(Level_Mode_Keys(0)->Caption_Key, "");
  EXPECT_FALSE(Level_Mode_Keys(48).has_value());

  auto leds = [](uint8_t w, bool s, uint8_t l) {
    const Mode_Leds_State m = Mode_Leds(w, s, l);
    return std::string(m.Red ? "R" : "-") + (m.Green ? "G" : "-") + (m.Yellow ? "Y" : "-");
  };
  EXPECT_EQ(leds(1, true, 128), "--Y");
  EXPECT_EQ(leds(2, false, 0), "--Y");
  EXPECT_EQ(leds(4, false, 64), "-G-");
  EXPECT_EQ(leds(4, true, 32), "RG-");
  EXPECT_EQ(leds(4, true, 64), "R--");
  EXPECT_EQ(leds(4, true, 128), "-GY");
  EXPECT_EQ(leds(4, true, 16), "-G-");
}

TEST_F(Live_Data_Test, SoftwareLevelCounterDrivesTheLedRow) {
  Configuration.GL_Etalon = 1200;  // one LED step: 200
  link.Work_Mode = 4;
  // Level_Mode_Changed reports true once for a new level mode and false while it repeats.
  EXPECT_TRUE(link.Level_Mode_Changed(128));
  EXPECT_FALSE(link.Level_Mode_Changed(128));
  // The counter arrives shifted left by 21. The update shifts it back, 350u << 21 → 350, and
  // stores that as both the counter and the gas level. With GL_Etalon 1200 one LED step is 200.
  link.Live_Values.Level_Counter = 350u << 21;
  Software_Level_View view = link.Software_Level_Update(true);
  EXPECT_EQ(view.Level_Current_Text, "6.52447");
  EXPECT_EQ(link.Live_Values.Level_Counter, 350u);
  EXPECT_EQ(link.Live_Values.Live_Gas_Level, 350);
  EXPECT_EQ(view.Scale, 1200);
  ASSERT_TRUE(view.Leds_From_Counter);
  EXPECT_FALSE(view.Green[4]);  // green 5: below one step
  EXPECT_TRUE(view.Green[3]);   // green 4: below two steps
  EXPECT_TRUE(view.Green[0]);
  EXPECT_FALSE(view.Red);

  link.Live_Values.Level_Counter = 1100u << 21;  // beyond five steps: red
  view = link.Software_Level_Update(true);
  EXPECT_FALSE(view.Green[0]);
  EXPECT_TRUE(view.Red);

  // Only level mode 128 lights the LEDs from the counter; under 64 the counter still becomes the
  // gas level.
  link.Level_Mode_Changed(64);
  link.Live_Values.Level_Counter = 5u << 21;
  view = link.Software_Level_Update(true);
  EXPECT_FALSE(view.Leds_From_Counter);
  EXPECT_EQ(link.Live_Values.Live_Gas_Level, 5);

  link.Work_Mode = 1;  // outside gas mode the counter reads 0
  link.Live_Values.Level_Counter = 12345;
  view = link.Software_Level_Update(true);
  EXPECT_EQ(link.Live_Values.Live_Gas_Level, 0);
  EXPECT_EQ(link.Live_Values.Level_Counter, 0u);

  link.Live_Values.Live_Gas_Level = 700;  // other level types keep the sensor value
  view = link.Software_Level_Update(false);
  EXPECT_EQ(view.Scale, 1023);
  EXPECT_EQ(link.Live_Values.Live_Gas_Level, 700);
  EXPECT_TRUE(view.Level_Current_Text.empty());
}

// Status bits act only while Connected and only when the word differs from Status_Word. Setting
// bits 0 and 1 removes their queued messages and shows the normal-pressure text last. Clearing
// them queues the engine-off and low-pressure texts again. Bits 2 and 4 queue the not-saved and
// preheating texts, the latter in lime; bit 3 shows the saved text once and removes the texts of
// bits 2 and 4.
TEST_F(Live_Data_Test, StatusBitsActInBitOrderOnlyOnChangeWhileConnected) {
  const std::string engine_off = Language_Text("Error_Engine_off");
  const std::string low = Language_Text("Error_Low_pressure");
  const std::string normal = Language_Text("Error_Normal_pressure");
  ASSERT_FALSE(engine_off.empty());

  link.Status_Bits_Changed(0x10);  // not connected: nothing
  EXPECT_EQ(link.Status_Queue.Count, 0);
  EXPECT_EQ(link.Status_Word, 0);

  Connected = true;
  link.Add_Status_Message(clRed, engine_off);
  link.Add_Status_Message(clRed, low);
  std::vector<std::string> shown;
  Test_Link_Observer Watch(link);
  Watch.On_Status_Line_Changed = [&](const Status_Line_State& s) { shown.push_back(s.Text); };
  link.Status_Bits_Changed(0x03);
  EXPECT_EQ(link.Status_Queue.Count, 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), normal);  // bit 1 acts after bit 0
  EXPECT_EQ(link.Status_Word, 0x03);
  shown.clear();
  link.Status_Bits_Changed(0x03);
  EXPECT_TRUE(shown.empty());

  link.Status_Bits_Changed(0x14);  // engine and pressure lost, data not saved, preheating
  EXPECT_EQ(Queued(), (std::vector<std::string>{engine_off, low, Language_Text("Error_Not_Save_Data"),
                                                Language_Text("Error_Preheating")}));
  EXPECT_EQ(link.Status_Queue.Colour[4], clLime);
  link.Status_Bits_Changed(0x08);  // saved: shown once; bits 2 and 4 cleared
  EXPECT_EQ(Queued(), (std::vector<std::string>{engine_off, low}));
}

// Error_Word_Changed is true for the first reply, for any changed word, and again after
// Error_Memo_Shown is cleared. Bit 0 maps to the vaporiser temperature key, bit 2 to the vaporiser
// pressure key, and all five low bits give five keys ending with gas leakage.
TEST_F(Live_Data_Test, ErrorMemoFilledOnceUntilCleared) {
  EXPECT_TRUE(link.Error_Word_Changed(0x00));  // first reply fills "OK"
  EXPECT_EQ(Error_Memo_Keys(0x00), std::vector<std::string>{"Memo_ERR_OK"});
  EXPECT_FALSE(link.Error_Word_Changed(0x00));
  EXPECT_FALSE(link.Error_Word_Changed(0x00));
  EXPECT_TRUE(link.Error_Word_Changed(0x05));
  EXPECT_EQ(Error_Memo_Keys(0x05),
            (std::vector<std::string>{"Memo_ERR_TempVap_Current_1", "Memo_ERR_PressVap_Current_1"}));
  EXPECT_FALSE(link.Error_Word_Changed(0x05));
  Error_Memo_Shown = false;  // the error-clear button
  EXPECT_TRUE(link.Error_Word_Changed(0x05));
  EXPECT_EQ(Error_Memo_Keys(0x1F).size(), 5u);
  EXPECT_EQ(Error_Memo_Keys(0x1F).back(), "Memo_ERR_Press_Leakage_Gas");
}

// Receiv_Current_Data reports in a fixed order: work mode with the injector byte, level mode from
// the high bits of byte 59 (0x20 → 32), the error memo, and finally the values. The memo appears
// only on the first call, because the error word has not changed since.
TEST_F(Live_Data_Test, ScriptActionDecodesTheReceiveBufferInOrder) {
  std::vector<std::string> calls;
  Test_Link_Observer Watch(link);
  Watch.On_Show_Work_Mode = [&](uint8_t m, uint8_t b) {
    calls.push_back("mode " + std::to_string(m) + " " + std::to_string(b));
  };
  Watch.On_Show_Level_Mode = [&](uint8_t l) { calls.push_back("level " + std::to_string(l)); };
  Watch.On_Show_Error_Memo = [&] { calls.push_back("memo"); };
  Watch.On_Show_Live_Values = [&] { calls.push_back("values " + std::to_string(link.Live_Values.Live_RPM)); };
  Rx[2] = 4;
  Rx[3] = 0x03;
  Rx[59] = 0x20;
  Word(24, 1500);
  std::memcpy(link.RX_Frame, Rx.data(), Rx.size());
  link.Reply_Length = static_cast<uint16_t>(Rx.size());
  link.Receiv_Current_Data();
  EXPECT_EQ(calls, (std::vector<std::string>{"mode 4 3", "level 32", "memo", "values 1000"}));
  calls.clear();
  link.Receiv_Current_Data();
  EXPECT_EQ(calls, (std::vector<std::string>{"mode 4 3", "level 32", "values 1000"}));
}

// Gas time is sampled in tens of microseconds, truncated: 3055 → 305. RPM goes into slot 0 and
// collector pressure into slot 7.
TEST_F(Live_Data_Test, OscilloscopeSampleHoldsGasTimeInTensOfMicroseconds) {
  link.Live_Values.Live_RPM = 900;
  link.Live_Values.Live_Gas_Time = 3055;
  link.Live_Values.Live_PressColl = 95;
  uint16_t w[8];
  link.Live_OSC_Sample(w);
  EXPECT_EQ(w[0], 900);
  EXPECT_EQ(w[1], 305);
  EXPECT_EQ(w[7], 95);
}

}  // namespace
