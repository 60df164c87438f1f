/*
 * Converts configuration fields to key-file values and back. Each writer builds its value text and
 * optional comment and passes them to a single Set call. Each reader looks the key up and leaves
 * the field unchanged unless the lookup and the conversion both succeed.
 */
#include "data/CFG_Keys.h"

#include <cstdint>

#include "data/Conversions.h"
#include "data/Key_File.h"
#include "language/Language.h"

namespace {

// The Language choice looks up the key with "_Rem" appended; None gives an empty comment.
std::string Comment_Of(const std::string& key, CFG_Comment comment) {
  return comment == CFG_Comment::Language ? Language_Find_Text(key + "_Rem") : std::string();
}

}  // namespace

std::string CFG_Free_Text(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '{') c = '(';
    else if (c == '}') c = ')';
  }
  return out;
}

void CFG_Key_Write(Key_File_Class& file, const std::string& key, const std::string& value, CFG_Comment comment) {
  file.Set(key, value, Comment_Of(key, comment));
}

void CFG_Key_Write_Int(Key_File_Class& file, const std::string& key, int64_t value, CFG_Comment comment) {
  CFG_Key_Write(file, key, std::to_string(value), comment);
}

void CFG_Key_Write_Bool(Key_File_Class& file, const std::string& key, bool value, CFG_Comment comment) {
  CFG_Key_Write(file, key, Bool_To_Text(value), comment);
}

void CFG_Key_Write_Text(Key_File_Class& file, const std::string& key, const std::string& value, CFG_Comment comment) {
  CFG_Key_Write(file, key, CFG_Free_Text(value), comment);
}

bool CFG_Key_Read(Key_File_Class& file, const std::string& key, int32_t& field) {
  if (!file.Find_Int(key)) return false;
  field = file.Int_Value();
  return true;
}

bool CFG_Key_Read(Key_File_Class& file, const std::string& key, bool& field) {
  if (!file.Find_Bool(key)) return false;
  field = file.Bool_Value();
  return true;
}

bool CFG_Key_Read(Key_File_Class& file, const std::string& key, std::string& field) {
  if (!file.Find(key)) return false;
  field = file.Value();
  return true;
}

bool CFG_Key_Read_Byte(Key_File_Class& file, const std::string& key, uint8_t& field) {
  int32_t value = 0;
  if (!CFG_Key_Read(file, key, value)) return false;
  // Only the low 8 bits are kept: a stored 300 (0x12C) reads as 44.
  field = static_cast<uint8_t>(value & 0xFF);
  return true;
}

bool CFG_Key_Read(Key_File_Class& file, const std::string& key, uint32_t& field) {
  if (!file.Find(key)) return false;
  const std::string& text = file.Value();
  uint64_t value = 0;
  // Ten digits at most, so the 64-bit sum cannot overflow and the bound check below decides:
  // "4294967296" sums to one past UINT32_MAX and goes to the fallback.
  bool digits = !text.empty() && text.size() <= 10;
  for (char c : text) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (digits && value <= UINT32_MAX) {
    field = static_cast<uint32_t>(value);
    return true;
  }
  // Any other form the integer reader takes (a sign, hexadecimal), as its 32 bits.
  int32_t signed_value = 0;
  if (!Key_File_Text_To_Int(text, signed_value)) return false;
  // A negative value keeps its bit pattern: -1 becomes 4294967295.
  field = static_cast<uint32_t>(signed_value);
  return true;
}
