/*
 * Converts the six calibration curves between their points in memory and the controller's wire
 * bytes, and recomputes their slopes. A table maps each sub-block code 0x81..0x86 to a curve and a
 * word form. Encoding writes nine 6-byte points into TX_Frame from byte 2; the two reply actions
 * decode 54-byte curves that follow each other from RX_Frame, skipping any curve the reported
 * block length does not wholly cover. Each curve encoded or decoded is handed to Request_State,
 * which CLB_Page_Held later compares with the page. CLB_Codec_Init must run to place the encoders
 * and decoders in their slots.
 */
#include "protocol/CLB_Codec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/Calibration.h"
#include "data/Conversions.h"
#include "data/Message_Types.h"
#include "platform/ui/Types.h"
#include "protocol/Controller_Link.h"
#include "protocol/Frames.h"
#include "protocol/Ident.h"
#include "protocol/Request_State.h"
#include "protocol/Script.h"
#include "protocol/Controller_Link.h"


namespace {

constexpr uint8_t Code_Gas = 0x81;
constexpr uint8_t Code_VAC = 0x86;
constexpr int Action_Receiv_CLB_1 = 34;
constexpr int Action_Receiv_CLB_2 = 36;
constexpr int Point_Bytes = 6;
constexpr int Curve_Bytes = CLB_Points * Point_Bytes;   // 54
constexpr std::size_t Data_Start = 2;                   // curves follow mode and command
constexpr double Slope_Word_Max = 65535.0;
constexpr double Slope_Word_Min = -32768.0;

// How a curve's words are formed on the wire.
enum class Curve_Form { Input, RPM, VAC };

struct Curve_Wire {
  CLB_Curve_Id Id;
  Curve_Form Form;
};

// The encoder indexes this table by code - 0x81; Decode_Block and CLB_Page_Held index it by wire
// position. The order is therefore the wire order: gas, RPM, TPS 1..3, VAC. Reordering entries
// changes all three.
constexpr Curve_Wire Wire_Of_Code[] = {
    {CLB_Curve_Id::Gas, Curve_Form::Input},  {CLB_Curve_Id::RPM, Curve_Form::RPM},
    {CLB_Curve_Id::TPS1, Curve_Form::Input}, {CLB_Curve_Id::TPS2, Curve_Form::Input},
    {CLB_Curve_Id::TPS3, Curve_Form::Input}, {CLB_Curve_Id::VAC, Curve_Form::VAC},
};

double Slope_Scale(Curve_Form form) {
  return form == Curve_Form::Input ? CLB_Slope_Scale_Input : CLB_Slope_Scale_Factor;
}

// High byte first, and only the low 16 bits are kept: 0x1234 is written as 0x12, 0x34.
void Put_Word(Controller_Link& link, std::size_t at, uint32_t word) {
  link.TX_Frame[at] = static_cast<uint8_t>((word >> 8) & 0xFF);
  link.TX_Frame[at + 1] = static_cast<uint8_t>(word & 0xFF);
}

void Put_Pair(Controller_Link& link, std::size_t at, Byte_Pair pair) {
  link.TX_Frame[at] = pair.High;
  link.TX_Frame[at + 1] = pair.Low;
}

void Encode(Controller_Link& link, const Curve_Wire& wire) {
  const CLB_Curve& curve = CLB_Curve_Of(wire.Id);
  for (int i = 0; i < CLB_Points; ++i) {
    const std::size_t at = Data_Start + static_cast<std::size_t>(i * Point_Bytes);
    // Offsets within a point: slope word at 0, output word at 2, input at 4.
    Put_Word(link, at, CLB_Slope_Word(curve.K[i], Slope_Scale(wire.Form)));
    switch (wire.Form) {
      case Curve_Form::Input:
        Put_Word(link, at + 2, static_cast<uint32_t>(curve.Out[i]));
        Put_Word(link, at + 4, static_cast<uint32_t>(curve.In[i]));
        break;
      case Curve_Form::RPM:
        Put_Word(link, at + 2, static_cast<uint32_t>(Scale_10000_To_128(curve.Out[i])));
        Put_Pair(link, at + 4, RPM_To_Period_Bytes(curve.In[i]));
        break;
      case Curve_Form::VAC:
        Put_Word(link, at + 2, static_cast<uint32_t>(Scale_10000_To_128(curve.Out[i])));
        // The pressure goes out divided by 10, and Decode multiplies it by 10 on the way back.
        Put_Pair(link, at + 4, Pressure_To_Bytes(1, curve.In[i] / 10));
        break;
    }
  }
}

// Word of the reply at a receive-buffer position, low byte first: (high, low).
int32_t High_At(const Controller_Link& link, std::size_t at) { return link.RX_Frame[at + 1]; }
// Reply words are low byte first: the bytes 0x34, 0x12 at `at` give high 0x12 and low 0x34.
int32_t Low_At(const Controller_Link& link, std::size_t at) { return link.RX_Frame[at]; }

void Decode(const Controller_Link& link, const Curve_Wire& wire, std::size_t from) {
  CLB_Curve& curve = CLB_Curve_Of(wire.Id);
  for (int i = 0; i < CLB_Points; ++i) {
    const std::size_t at = from + static_cast<std::size_t>(i * Point_Bytes);
    // The word is divided by the same scale the encoder multiplied by, so an input-curve word of
    // 128 reads back as 1.0.
    curve.K[i] = Make_Word(High_At(link, at), Low_At(link, at)) / Slope_Scale(wire.Form);
    const std::size_t out = at + 2, in = at + 4;
    switch (wire.Form) {
      case Curve_Form::Input:
        curve.Out[i] = Make_Word(High_At(link, out), Low_At(link, out));
        curve.In[i] = Make_Word(High_At(link, in), Low_At(link, in));
        break;
      case Curve_Form::RPM:
        curve.Out[i] = Bytes_Scale_128_To_10000(High_At(link, out), Low_At(link, out));
        curve.In[i] = Period_Bytes_To_RPM(High_At(link, in), Low_At(link, in));
        break;
      case Curve_Form::VAC:
        curve.Out[i] = Bytes_Scale_128_To_10000(High_At(link, out), Low_At(link, out));
        curve.In[i] = Bytes_To_Pressure(High_At(link, in), Low_At(link, in)) * 10;
        break;
    }
  }
  curve.Selected = -1;
}

// The curve of a wire slot as it stands now.
Curve_Held Held_Of(const Curve_Wire& wire) {
  const CLB_Curve& curve = CLB_Curve_Of(wire.Id);
  // The points are marked known; CLB_Page_Held compares only In and Out.
  return {curve.In, curve.Out, true};
}

std::size_t Slot_Of(const Curve_Wire& wire) { return static_cast<std::size_t>(wire.Id); }

// Slopes of a curve on its raw inputs: k = |dOut| / dIn (dIn signed), 1.0 where dIn is 0.
void Slopes_Signed(CLB_Curve& curve) {
  // The first point has no segment before it, so its slope is fixed at 1.0.
  curve.K[0] = 1.0;
  for (int k = 1; k < CLB_Points; ++k) {
    const double d_in = static_cast<double>(curve.In[k]) - curve.In[k - 1];
    // dIn keeps its sign, so a falling input gives a negative slope. For example, dOut 10 and dIn
    // -5 give -2.0, which is sent as -256, that is 0xFF00.
    curve.K[k] = d_in == 0 ? 1.0 : std::abs(static_cast<double>(curve.Out[k]) - curve.Out[k - 1]) / d_in;
  }
}

// Slopes on converted values: k = |S(Out) difference| / |X(In) difference|, 1.0 where the
// converted inputs are equal (S: factor on the 128 scale).
template <typename Convert>
void Slopes_Converted(CLB_Curve& curve, Convert input) {
  // Starts at point 1 and leaves K[0] to the caller: the RPM curve sets it to 1.0, while the VAC
  // curve keeps its value.
  for (int k = 1; k < CLB_Points; ++k) {
    const double d_x = std::abs(static_cast<double>(input(curve.In[k])) - input(curve.In[k - 1]));
    const double d_y = std::abs(static_cast<double>(Scale_10000_To_128(curve.Out[k])) -
                                Scale_10000_To_128(curve.Out[k - 1]));
    curve.K[k] = d_x == 0 ? 1.0 : d_y / d_x;
  }
}

}  // namespace

// Data bytes the reply really holds: the block length of the identification, and never
// more than the reply that was read.
std::size_t Controller_Link::Data_Length(uint8_t block_length) const {
  // Reply_Length counts mode, command and sum, so 3 is subtracted. With a block of 108 and a reply
  // of 60, 57 data bytes count.
  const std::size_t read = Reply_Length >= 3 ? Reply_Length - 3u : 0;
  return std::min<std::size_t>(block_length, read);
}

void Controller_Link::Report_Short_Reply() {
  // Shown at most once per run of the connect script; later short replies in the same connection
  // stay silent.
  if (Error_Shown && Error_Shown_In == Script_Connect_Count) return;
  Error_Shown = true;
  Error_Shown_In = Script_Connect_Count;
  Observer().Show_Message(Message_Type::Language_Key, "Error_CLB_Receiv", clRed);
}

// Decodes `count` curves of the table from the first wire index, each only when its bytes
// lie inside the block.
void Controller_Link::Decode_Block(int first, int count, uint8_t block_length) {
  const std::size_t length = Data_Length(block_length);
  bool short_reply = false;
  for (int j = 0; j < count; ++j) {
    // Curve j needs data bytes up to (j+1) x 54. With 100 data bytes, curve 0 (end 54) decodes,
    // and curve 1 (end 108) keeps its values and is reported.
    const std::size_t end = static_cast<std::size_t>((j + 1) * Curve_Bytes);
    if (end > length) {
      short_reply = true;
      continue;
    }
    const Curve_Wire& wire = Wire_Of_Code[first + j];
    Decode(*this, wire, Data_Start + static_cast<std::size_t>(j * Curve_Bytes));
    Request_State.Curve_Read(Slot_Of(wire), Held_Of(wire));
  }
  if (short_reply) Report_Short_Reply();
}

uint16_t CLB_Slope_Word(double k, double scale) {
  // Truncation goes toward zero: 1.999 x 128 = 255.87 gives 255.
  const double w = std::trunc(k * scale);
  // A NaN fails every comparison, so this negated test sends it as 0xFFFF too.
  if (!(w <= Slope_Word_Max)) return 0xFFFF;   // also a slope that is no number
  if (w < Slope_Word_Min) return 0x8000;
  // A negative value keeps its two's-complement low 16 bits: -256 becomes 0xFF00.
  return static_cast<uint16_t>(static_cast<int32_t>(w) & 0xFFFF);
}

void Calc_CLB_K_Gas_RPM() {
  Slopes_Signed(CLB_Gas);
  CLB_RPM.K[0] = 1.0;
  // RPM slopes are taken over the period converted from each RPM input, not over RPM itself.
  Slopes_Converted(CLB_RPM, [](int32_t rpm) { return RPM_To_Period(rpm); });
}

void Calc_CLB_K_TPS_VAC(bool with_vac) {
  Slopes_Signed(CLB_TPS1);
  Slopes_Signed(CLB_TPS2);
  Slopes_Signed(CLB_TPS3);
  // The VAC curve is left untouched when the controller has no VAC input.
  if (with_vac)
    Slopes_Converted(CLB_VAC, [](int32_t p) { return Pressure_To_Raw(1, p / 10); });
}

void Controller_Link::Encode_CLB_Sub_Block(uint8_t code) {
  // Any other code leaves TX_Frame as it was and reports nothing to Request_State.
  if (code < Code_Gas || code > Code_VAC) return;
  Begin_Frame(code);
  // For example, 0x83 - 0x81 = 2 selects TPS1.
  const Curve_Wire& wire = Wire_Of_Code[code - Code_Gas];
  Encode(*this, wire);
  Request_State.Curve_Encoded(Slot_Of(wire), Held_Of(wire));
}

bool Controller_Link::CLB_Page_Held() const {
  // Without the VAC input, the last table entry (VAC) is not compared.
  const int count = Has_VAC() ? CLB_Curve_Count : CLB_Curve_Count - 1;
  for (int i = 0; i < count; ++i) {
    const Curve_Held& held = Request_State.Held_Curve(static_cast<std::size_t>(i));
    const Curve_Held shown = Held_Of(Wire_Of_Code[i]);
    if (!held.Known || held.In != shown.In || held.Out != shown.Out) return false;
  }
  return true;
}

void Controller_Link::Receiv_CLB_Gas_RPM() {
  Decode_Block(0, 2, Len_Calibration_1);
}

void Controller_Link::Receiv_CLB_TPS_VAC() {
  // From wire index 2: TPS 1..3, plus VAC when the controller has that input.
  Decode_Block(2, Has_VAC() ? 4 : 3, Len_Calibration_2);
  Observer().Draw_Calibration();
}

void Controller_Link::CLB_Codec_Init() {
  for (uint8_t code = Code_Gas; code <= Code_VAC; ++code)
    Set_CFG_Encoder(code, [this, code] { Encode_CLB_Sub_Block(code); });
  Script_Set_Action(Action_Receiv_CLB_1, [this] { Receiv_CLB_Gas_RPM(); });
  Script_Set_Action(Action_Receiv_CLB_2, [this] { Receiv_CLB_TPS_VAC(); });
}
