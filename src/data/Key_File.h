// Key files: the text format of the settings file, the configuration files and the
// password list. One line per entry: the key padded to 29 columns, the value, one blank and
// the comment in braces; lines end with CR LF. Keys are compared without regard to letter
// case; on reading, lines beginning with "{" or "[" are skipped.
//
// A file is worked on through a Key_File_Class object that holds its entries and the
// results of its finds; the routines for whole files, single lines, texts and paths are free
// functions that hold no state.
//
// All texts are byte strings, kept exactly as they stand in the file.
#pragma once

#include "platform/system/Files.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Width of the key field of a written line, in characters.
constexpr std::size_t Key_File_Key_Width = 29;

// One key file held in memory: its entries as three parallel lists (entry i belongs to one
// file line) and the results of the last find. A caller holds one object for the file it
// works on: opens it (Load, Load_Fixed, Open, New), finds, sets and deletes, then closes it
// with Save (writes) or Discard (no write). Objects are independent: any number may be open
// at once, each with its own entries and results. An object belongs to the thread that uses
// it; the report hook below is shared by all of them and is set from the window thread.
class Key_File_Class {
public:
    // ---- opening and closing ----
    // Drops whatever the object held. False when the file does not exist or cannot be read
    // (the object is closed; Read_Result tells which, and a file that is there but cannot be
    // read is reported); else the lists are filled by the line parser and true is returned.
    bool Load(const std::string& file_name);
    // As Load, but each value is the first `width` characters of the text after the key
    // (trimmed) and every comment is one blank.
    bool Load_Fixed(const std::string& file_name, int width);
    // Load; when that fails, starts with empty lists. Returns the load result; the lists
    // exist in both cases, so a later Save creates a missing file. A file that is there but
    // could not be read is never written over: its Save is refused.
    bool Open(const std::string& file_name);
    // Starts with empty lists that come from no file: entries set then are read back from
    // the lists, or written by Save to the file it is given.
    void New();
    // Closes without writing.
    void Discard();
    // Writes every entry as one line and closes the object. The file is replaced as a
    // whole: when the write fails the old file stays, the failure is reported through the
    // report hook and false is returned. The same (report, false, nothing written) when the
    // lists were opened by Open on this very file and it could not be read.
    bool Save(const std::string& file_name);

    // The lists exist (between an open and a close).
    bool Is_Open() const { return Open_; }
    // How the last open read its file: Read, Missing, or Unreadable (there but not readable).
    sys::Read_Result Read_Result() const { return Read_Result_; }

    // ---- finds, sets and deletes on the open lists ----
    // Keys are compared without regard to letter case. A find that succeeds sets Index,
    // Value and Comment; one that fails sets Index to -1 and leaves Value and Comment.
    bool Find(const std::string& key);
    // The first entry whose value is `text` (letter case ignored): sets Index only.
    bool Find_Value(const std::string& text);
    // Find, and the value read by Key_File_Text_To_Int into Int_Value (0 when it does not
    // read); true only when the key is there and its value reads.
    bool Find_Int(const std::string& key);
    // Find, and the value "True" or "False" (any letter case) into Bool_Value (unchanged
    // otherwise); true only when the key is there and its value is one of the two. Value
    // then holds the upper-cased text.
    bool Find_Bool(const std::string& key);
    // Replaces the entry of `key` where it stands (the key then takes the spelling given)
    // or appends one. A value Key_File_Value_Writable refuses is reported, changes nothing
    // and returns false.
    bool Set(const std::string& key, const std::string& value, const std::string& comment);
    // Removes the entry of `key`; false when there is none.
    bool Delete(const std::string& key);

    // ---- results of the last find ----
    int32_t Index() const { return Index_; }            // entry last found, -1 when not found
    const std::string& Value() const { return Value_; }
    const std::string& Comment() const { return Comment_; }
    int32_t Int_Value() const { return Int_Value_; }
    bool Bool_Value() const { return Bool_Value_; }

    // ---- the entries, in file order ----
    // Keys read are upper-cased; keys set keep their spelling.
    const std::vector<std::string>& Keys() const { return Keys_; }
    const std::vector<std::string>& Values() const { return Values_; }
    const std::vector<std::string>& Comments() const { return Comments_; }

private:
    bool Read(const std::string& file_name, int fixed_width);
    void Parse_Line(const std::string& raw, int fixed_width);
    void Clear_Lists();

    std::vector<std::string> Keys_;
    std::vector<std::string> Values_;
    std::vector<std::string> Comments_;
    bool Open_ = false;
    sys::Read_Result Read_Result_ = sys::Read_Result::Missing;
    // The file behind the open lists when it was there but could not be read: the lists do
    // not hold its content, so writing them back would lose it. Empty when there is none.
    std::string Unread_File_;

    int32_t Index_ = -1;
    std::string Value_;
    std::string Comment_;
    int32_t Int_Value_ = 0;
    bool Bool_Value_ = false;
};

// A value is stored as it is and reads back whole ("{" and "}" inside it included) unless
// it begins with "{" or holds a blank followed by "{": the reader could not tell it from the
// comment. Such a value is refused by Key_File_Class::Set.
bool Key_File_Value_Writable(const std::string& value);

// ---- whole-file helpers (open, work, close in one call) ----
// Whether a readable file holds `key`; `value` (when given) receives its value then.
bool Key_File_Find_In_File(const std::string& file_name, const std::string& key,
                           std::string* value = nullptr);
// Changes one key of a file and keeps all its other lines; creates the file when missing;
// leaves a file that cannot be read as it is (false, reported).
bool Set_Key_In_File(const std::string& file_name, const std::string& key,
                     const std::string& value, const std::string& comment);

// The key field of a written line: padded with blanks to 29 characters; a key of 29 or
// more characters is cut to 29 and followed by one blank.
std::string Key_File_Pad_Key(const std::string& key);

// ---- single lines, for lists that keep every other line as it stands ----
// The key of one file line as the reader finds it, letter case kept: false (key untouched)
// for a blank line and for a comment line ("{" or "[" first).
bool Key_File_Line_Key(const std::string& line, std::string& key);
// One entry as Key_File_Save writes it: the padded key, the value, " {", the comment, "}",
// CR LF (a line break inside any part is written as a blank).
std::string Key_File_Line(const std::string& key, const std::string& value,
                          const std::string& comment);

// Reads a whole value as a 32-bit integer: optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x". False on anything else or on overflow.
bool Key_File_Text_To_Int(const std::string& text, int32_t& result);

// ---- path and text routines kept with the key files ----
// The text up to (not including) its last "."; the whole text when it holds none.
std::string Strip_Extension(const std::string& text);
// A path split at its last "\" or "/": the folder before it, the name after it.
struct Path_Split_Class {
    std::string Dir;
    std::string File_Name;
};
// Empty when the path holds neither separator.
std::optional<Path_Split_Class> Split_Path(const std::string& path);
// Breaks a text into lines of about equal length (about hint_length characters), joined by
// line feeds; used for hints (with the setting Hint_Length: data/Settings.h).
std::string Wrap_Text_Chars(const std::string& text, int32_t hint_length);

// ---- reading text files ----
// Reads a whole file. False when it does not exist or cannot be read; `error` (when given)
// then names the file and the cause, and `exists` tells whether the file was there.
bool Read_Text_File(const std::string& path, std::string& bytes, std::string* error = nullptr,
                     bool* exists = nullptr);
// Splits bytes into lines; a line ends at CR LF, at a lone CR or at a lone LF. A line end at
// the very end of the text does not start a further line.
std::vector<std::string> Split_Text_Lines(const std::string& bytes);

// ---- reporting of file failures ----
// Receives a readable text when a file cannot be written or read. The message window
// installs its own; until then the text goes to standard error.
using Key_File_Report_Hook = std::function<void(const std::string& text)>;
void Key_File_Set_Report_Hook(Key_File_Report_Hook hook);
// Whether a report hook is installed.
bool Key_File_Report_Hook_Set();
// The report hook now set (empty when none), so that a caller can set its own for a while.
Key_File_Report_Hook Key_File_Current_Report_Hook();
void Key_File_Report(const std::string& text);

// Restores the default report hook (standard error).
void Key_File_Reset();
