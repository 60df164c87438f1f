/*
 * Turns the current-data reply into Live_Values and into the status, mode and LED state that the
 * windows show. Receiv_Current_Data clamps the receive buffer to Frame_Buffer_Size and reports the
 * work and level modes. It then passes the status byte to Status_Bits_Changed and the error byte
 * to Error_Word_Changed, decodes the values, and asks the observer to show them. A field is
 * written only when all its bytes lie before the sum byte, so a short reply leaves the older
 * values in place. Status_Word, Status_Word_Known, Error_Word, Error_Memo_Shown and Work_Mode
 * carry over between replies until Live_Status_Forget clears them, which is why messages follow
 * changes rather than each reply.
 */
#include "protocol/Live_Data.h"

#include <algorithm>
#include <cmath>

#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/Globals.h"
#include "protocol/Status_Queue.h"
#include "language/Language.h"
#include "protocol/Controller_Link.h"
#include "protocol/Frames.h"
#include "protocol/Controller_Link.h"

namespace {

// Work-mode value for gas: outside it the gas time and the factors read 0, the gas per cent reads
// 100, and the LEDs and level counter take their other branches.
constexpr uint8_t Mode_Gas = 4;

// A 10-bit count in 0.01 V on the 0..5 V scale.
int32_t Volt_Of(int32_t word) {
  // Keeps the low 10 bits and scales 1023 to 500: word 512 gives 512 * 500 / 1023 = 250.2,
  // truncated to 250 (2.50 V).
  return static_cast<int32_t>(std::trunc((word & 0x3FF) * 500.0L / 1023.0L));
}

}  // namespace

void Controller_Link::Decode_Live_Values(const uint8_t* rx, std::size_t reply_length) {
  // The data are bytes 2 .. reply_length - 2; the last byte is the sum.
  const std::size_t data_end = reply_length >= 1 ? reply_length - 1 : 0;
  // data_end is the index of the sum byte, so a field must end before it: with reply_length 30,
  // has(28, 2) is false because byte 29 is the sum.
  auto has = [&](std::size_t pos, std::size_t width) { return pos + width <= data_end; };
  auto word = [&](std::size_t pos) { return rx[pos] | (rx[pos + 1] << 8); };
  // Without the mode byte nothing can be decoded, since the gas test below needs it.
  if (!has(2, 1)) return;

  Live_Values_Class& v = Live_Values;
  const bool gas = rx[2] == Mode_Gas;
  if (has(3, 1)) v.Injector_Bits = rx[3];

  // Gas time: the average over the cylinders whose injectors are active.
  if (has(8, 16) && has(3, 1)) {
    int64_t sum = 0;
    int count = 0;
    for (int i = 0; i < 8; ++i) {
      // Only cylinders whose injector bit is set count: bits 0x05 average the words at 8 and 12.
      if (rx[3] & (1u << i)) {
        sum += word(8 + 2 * i);
        ++count;
      }
    }
    // count > 0 guards the division; with no injector active, or outside gas mode, the time is 0.
    v.Live_Gas_Time = (gas && sum > 0 && count > 0) ? static_cast<int32_t>(sum / count) : 0;
  }
  if (has(24, 2)) {
    // The byte at pos + 1 goes first here, as for the temperatures and pressures below.
    v.Live_RPM = Period_Bytes_To_RPM(rx[25], rx[24]);
    v.Live_Word_24 = word(24);
  }
  // A factor byte of 128 gives 10000 (1.00) and 64 gives 5000.
  if (has(26, 1)) v.Live_Factor_RPM = gas ? rx[26] * 10000 / 128 : 0;
  if (has(27, 1)) v.Live_Factor_VAC = gas ? rx[27] * 10000 / 128 : 0;
  if (has(28, 2)) v.Live_TempVap = Raw_To_Temperature(rx[29], rx[28]);
  if (has(30, 2)) v.Live_TempGas = Raw_To_Temperature(rx[31], rx[30]);
  if (has(32, 2)) v.Live_TempInside = Raw_To_Temperature(rx[33], rx[32]);
  // Word 818 gives 1000 degrees.
  if (has(34, 2)) v.Live_TempCouple = word(34) * 1000 / 818;
  if (has(36, 2)) v.Live_PressVap = Bytes_To_Pressure(rx[37], rx[36]);
  if (has(38, 2)) v.Live_PressColl = Bytes_To_Pressure(rx[39], rx[38]);
  // The difference is taken only when both pressures came from this reply, and is clamped at 0.
  if (has(36, 4)) {
    const int32_t diff = v.Live_PressVap - v.Live_PressColl;
    v.Live_PressDiff = diff > 0 ? diff : 0;
  }
  // Ten bits doubled: 0x3FF gives 2046 (20.46 V).
  if (has(40, 2)) v.Live_Power = (word(40) & 0x3FF) * 2;
  if (has(42, 2)) v.Live_Detonation = Volt_Of(word(42));

  // The raw word is stored unmasked, and the value passes through Volt_Of.
  struct Channel {
    std::size_t pos;
    int32_t* value;
    int32_t* raw;
  };
  const Channel channels[] = {
      {44, &v.Live_TPS, &v.Live_TPS_Raw},           {46, &v.Live_Input_1, &v.Live_Input_1_Raw},
      {48, &v.Live_Input_2, &v.Live_Input_2_Raw},   {50, &v.Live_Input_3, &v.Live_Input_3_Raw},
      {52, &v.Live_Output_1, &v.Live_Output_1_Raw}, {54, &v.Live_Output_2, &v.Live_Output_2_Raw},
      {56, &v.Live_Output_3, &v.Live_Output_3_Raw},
  };
  for (const Channel& c : channels) {
    if (!has(c.pos, 2)) continue;
    *c.raw = word(c.pos);
    *c.value = Volt_Of(*c.raw);
  }
  // Only bits 0-1 of byte 59 belong to the level; its high bits are the level mode. Bytes 58 =
  // 0x10 and 59 = 0x83 give 3 * 256 + 16 = 784.
  if (has(58, 2)) v.Live_Gas_Level = rx[58] + (rx[59] & 3) * 256;
  if (has(60, 4)) {
    // Bytes 60..63 = 01 02 03 04 give 0x02010403.
    v.Level_Counter = (static_cast<uint32_t>(rx[61]) << 24) | (static_cast<uint32_t>(rx[60]) << 16) |
                      (static_cast<uint32_t>(rx[63]) << 8) | rx[62];
  }

  // Gas per cent: output 1 against input 1, in gas mode with both present.
  if (has(46, 2) && has(52, 2)) {
    // Output 125 against input 250 gives 50; a zero on either side, or a mode other than gas,
    // gives 100.
    v.Live_Gas_PerCent = (gas && v.Live_Output_1 != 0 && v.Live_Input_1 != 0)
                             ? static_cast<int32_t>(std::trunc(static_cast<long double>(v.Live_Output_1) /
                                                                v.Live_Input_1 * 100))
                             : 100;
  }
}

void Controller_Link::Receiv_Current_Data() {
  // The clamp keeps every index below inside RX_Frame.
  const std::size_t length = std::min<std::size_t>(Reply_Length, Frame_Buffer_Size);
  const uint8_t* rx = RX_Frame;
  // Data bytes are 2 .. length - 2.
  const std::size_t data_end = length >= 1 ? length - 1 : 0;
  // data_end > 3 means that byte 3 is data, not the sum.
  if (data_end > 3) Observer().Show_Work_Mode(rx[2], rx[3]);
  if (const auto level = Reply_Level_Mode(rx, length)) Observer().Show_Level_Mode(*level);
  if (data_end > 4) Status_Bits_Changed(rx[4]);
  // This is also true for the first error byte after Live_Status_Forget, even when that byte is 0,
  // so the memo is shown once per connection.
  if (data_end > 6 && Error_Word_Changed(rx[6])) Observer().Show_Error_Memo();
  // Status messages are issued before the decode, and Show_Live_Values runs only after it.
  Decode_Live_Values(rx, length);
  Observer().Show_Live_Values();
}

std::optional<uint8_t> Reply_Level_Mode(const uint8_t* rx, std::size_t reply_length) {
  if (reply_length < 61) return std::nullopt;  // byte 59 lies in the data (before the sum)
  return static_cast<uint8_t>(rx[59] & 0xF0);
}

// ---- work mode ----

bool Controller_Link::Work_Mode_Changed(uint8_t mode) {
  // Reports true only on a real change, and stores the new mode.
  if (mode == Work_Mode) return false;
  Work_Mode = mode;
  return true;
}

std::optional<Work_Mode_Look> Work_Mode_Display(uint8_t mode) {
  switch (mode) {
    case 1: return Work_Mode_Look{"Panel_WorkMode_Petrol", clYellow, false};
    case 2: return Work_Mode_Look{"Panel_WorkMode_Automat", clAqua, false};
    case 4: return Work_Mode_Look{"Panel_WorkMode_Gas", clLime, true};
    default: return std::nullopt;
  }
}

// ---- level modes and LEDs ----

bool Controller_Link::Level_Mode_Changed(uint8_t mode) {
  if (mode == Level_Mode) return false;
  Level_Mode = mode;
  return true;
}

std::optional<Level_Mode_Texts> Level_Mode_Keys(uint8_t mode) {
  switch (mode) {
    case 0: return Level_Mode_Texts{"", ""};
    case 16: return Level_Mode_Texts{"Mode_Level_Wait", "Level_Mode_Wait_Hint"};
    case 32: return Level_Mode_Texts{"Mode_Level_Etalon", "Level_Mode_Etalon_Hint"};
    case 64: return Level_Mode_Texts{"Mode_Level_Pause", "Level_Mode_Pause_Hint"};
    case 128: return Level_Mode_Texts{"Mode_Level_Work", "Level_Mode_Work_Hint"};
    default: return std::nullopt;
  }
}

// Outside gas only yellow is lit. In gas with a hardware level only green is lit. With the
// software level, 32 lights red and green, 64 red, 128 green and yellow, and any other mode green.
Mode_Leds_State Mode_Leds(uint8_t work_mode, bool software_level, uint8_t level_mode) {
  if (work_mode != Mode_Gas) return {false, false, true};
  if (!software_level) return {false, true, false};
  switch (level_mode) {
    case 32: return {true, true, false};
    case 64: return {true, false, false};
    case 128: return {false, true, true};
    default: return {false, true, false};
  }
}

// ---- texts of the live labels ----

Live_Texts Controller_Link::Live_Label_Texts() const {
  const Live_Values_Class& v = Live_Values;
  Live_Texts t;
  t.RPM = std::to_string(v.Live_RPM);
  t.Gas = Format_Gas_Time(v.Live_Gas_Time);
  t.TPS = Format_Input(v.Live_TPS);
  t.TempVap = Format_Temperature(v.Live_TempVap);
  t.TempGas = Format_Temperature(v.Live_TempGas);
  t.TempInside = Format_Temperature(v.Live_TempInside);
  t.TempCouple = std::to_string(v.Live_TempCouple);
  t.PressVap = Format_Pressure(v.Live_PressVap);
  t.PressColl = Format_Pressure(v.Live_PressColl);
  t.PressDiff = Format_Pressure(v.Live_PressDiff);
  t.Power = Format_Power(v.Live_Power);
  t.Detonation = Format_Detonation(v.Live_Detonation);
  t.Gas_Level = Format_Gas_Level(v.Live_Gas_Level);
  t.Rpm_K = "Factor RPM = " + Format_Factor(v.Live_Factor_RPM);
  t.Vac_K = "Factor VAC = " + Format_Factor(v.Live_Factor_VAC);
  t.Rpm_Timer = std::to_string(v.Live_Word_24);
  // The word counts 4 us ticks, so 2500 gives "T = 10000 mks"; the 64-bit product cannot overflow.
  t.RPM_Period = "T = " + std::to_string(static_cast<int64_t>(v.Live_Word_24) * 4) + " mks";
  t.PerCent = std::to_string(v.Live_Gas_PerCent) + " %";
  const int32_t in[4] = {v.Live_TPS, v.Live_Input_1, v.Live_Input_2, v.Live_Input_3};
  // The inputs are numbered from 0, with the TPS as I0; the outputs are numbered from 1.
  for (int i = 0; i < 4; ++i) t.In[i] = "I" + std::to_string(i) + " = " + Format_Input(in[i]);
  const int32_t out[3] = {v.Live_Output_1, v.Live_Output_2, v.Live_Output_3};
  for (int i = 0; i < 3; ++i) t.Out[i] = "O" + std::to_string(i + 1) + " = " + Format_Output(out[i]);
  return t;
}

// ---- software gas level ----

Software_Level_View Controller_Link::Software_Level_Update(bool software_level) {
  Software_Level_View view;
  Live_Values_Class& v = Live_Values;
  // For the hardware level, the default view (scale 1023) comes back and the counter is left as it
  // is.
  if (!software_level) return view;
  // The text uses the counter before the shift: 112500000 gives 1.00000.
  view.Level_Current_Text = Format_Fixed(v.Level_Counter * 32.0 / 3600000000.0, 7, 5);
  if (Work_Mode == Mode_Gas) {
    // The shifted or zeroed counter is stored back in Live_Values.
    v.Level_Counter >>= 21;
    if (Level_Mode == 128) {
      const int64_t n = Configuration.GL_Etalon / 6;
      const int64_t c = v.Level_Counter;
      view.Leds_From_Counter = true;
      // With GL_Etalon 600, n is 100, and green k lights while the counter is below (6 - k) * 100.
      // A counter of 250 lights greens 1 to 3, and red lights from 500 on.
      for (int k = 1; k <= 5; ++k) view.Green[k - 1] = c < (6 - k) * n;
      view.Red = !view.Green[0];
    }
  } else {
    v.Level_Counter = 0;
  }
  // This replaces the level decoded from bytes 58 and 59 with the low 16 bits of the counter.
  v.Live_Gas_Level = static_cast<int32_t>(v.Level_Counter & 0xFFFF);
  view.Scale = Configuration.GL_Etalon;
  return view;
}

// ---- status and error bytes ----

void Controller_Link::Status_Bits_Changed(uint8_t bits) {
  // Nothing happens while disconnected or when the byte equals the last one seen.
  if (!Connected || (Status_Word_Known && bits == Status_Word)) return;
  // The language file stays loaded for the lookups below and is released before the return.
  Language_Load_File();
  auto text = [](const char* key) { return Language_Find_Text(key); };
  // A bit that is set in the good state: while clear its warning stays queued in red; when
  // it comes back the warning goes and the good news shows once.
  auto good_when_set = [&](bool now, const char* warning_key, const char* good_key) {
    if (now) {
      Remove_Status_Message(text(warning_key));
      Show_Status_Text(clLime, text(good_key));
    } else {
      Add_Status_Message(clRed, text(warning_key));
    }
  };
  // A bit whose message stays queued while it is set.
  auto queued_while_set = [&](bool now, TColor colour, const char* key) {
    if (now) Add_Status_Message(colour, text(key));
    else Remove_Status_Message(text(key));
  };
  // The first byte after a reset treats all five bits as changed, so each bit's current state is
  // reported. From a known 0x03 to 0x01, only bit 1 changes, and the low-pressure warning is
  // queued.
  const unsigned changed = Status_Word_Known ? static_cast<unsigned>(bits ^ Status_Word) : 0x1Fu;
  for (int bit = 0; bit <= 4; ++bit) {
    if (((changed >> bit) & 1u) == 0) continue;
    const bool now = ((bits >> bit) & 1u) != 0;
    switch (bit) {
      case 0: good_when_set(now, "Error_Engine_off", "Error_Engine_on"); break;
      case 1: good_when_set(now, "Error_Low_pressure", "Error_Normal_pressure"); break;
      case 2: queued_while_set(now, clRed, "Error_Not_Save_Data"); break;
      case 3:
        // Bit 3 shows its text once when set; nothing happens when it clears.
        if (now) Show_Status_Text(clLime, text("Error_Save_Data"));
        break;
      case 4: queued_while_set(now, clLime, "Error_Preheating"); break;
    }
  }
  Language_Release();
  Status_Word = bits;
  Status_Word_Known = true;
}

// Work_Mode 0 lies outside 1, 2 and 4, so any of those modes reported next counts as a change.
void Controller_Link::Live_Status_Forget() {
  Status_Word = 0;
  Status_Word_Known = false;
  Error_Word = 0;
  Error_Memo_Shown = false;
  Work_Mode = 0;
}

bool Controller_Link::Error_Word_Changed(uint8_t bits) {
  if (bits == Error_Word) {
    if (Error_Memo_Shown) return false;
  } else {
    Error_Word = bits;
  }
  Error_Memo_Shown = true;
  return true;
}

// Bits 5-7 are ignored: 0x05 gives the TempVap and PressVap lines, and 0x20 gives Memo_ERR_OK.
std::vector<std::string> Error_Memo_Keys(uint8_t bits) {
  static const char* const lines[5] = {"Memo_ERR_TempVap_Current_1", "Memo_ERR_TempGas_Current_1",
                                       "Memo_ERR_PressVap_Current_1", "Memo_ERR_PressCol_Current_1",
                                       "Memo_ERR_Press_Leakage_Gas"};
  std::vector<std::string> keys;
  for (int bit = 0; bit < 5; ++bit) {
    if (bits & (1u << bit)) keys.push_back(lines[bit]);
  }
  if (keys.empty()) keys.push_back("Memo_ERR_OK");
  return keys;
}

// ---- oscilloscope sample ----

void Controller_Link::Live_OSC_Sample(uint16_t words[8]) const {
  const Live_Values_Class& v = Live_Values;
  // The gas time is divided by 10, and every value is cut to 16 bits.
  const int32_t values[8] = {v.Live_RPM,     v.Live_Gas_Time / 10, v.Live_TPS,       v.Live_TempVap,
                             v.Live_TempGas, v.Live_PressDiff,     v.Live_Detonation, v.Live_PressColl};
  for (int i = 0; i < 8; ++i) words[i] = static_cast<uint16_t>(values[i]);
}
