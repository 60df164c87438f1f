// The golden record of a test against the controller emulator: what the program sent on
// the wire, the files it left in its working folder and the messages it gave, as readable
// text that is the same on every run of an unchanged program, however fast the machine.
//
// Wire: every request's bytes (mode, command, data, sum) in hex, in order, one line each,
// with the port events the test caused between them. What timing decides is folded:
// - the polls (the live-data poll, the probe, the boot loader's poll, each byte for byte as
//   the program sends it; one with other bytes is no poll) come as often as the clock lets
//   them, and between two requests there may be none or many: they are left out;
// - a run of one request, polls between or not (a table read in equal chunks, a frame sent
//   again after a planned fault), is one line with its number ("(3 times)");
// - a block of 2 to 8 lines that comes again straight after itself (a watch that reads
//   every cycle, as often as the clock lets it) stands once with a line "(again: ...)",
//   without the number of times;
// - the random bits of a boot loader record header stand as "r" and its sum as "ok".
// Every other request keeps its bytes and its place, so a changed byte or two swapped
// requests change the record.
//
// Files: every regular file under the folder (links skipped), by path relative to it and
// sorted, text files line by line, pictures by name only (a chart's pixels follow the live
// values) and others by size and a 64-bit FNV-1a hash. The clock's
// marks the program writes (a history copy's folder and name, dates and times in a text)
// are replaced by their form (YYYY.MM, DD_hh.mm, ...) when they lie near the run's time,
// and the folder's own path (new for every test) in a text or a message by "<folder>".
//
// No gtest here: the fixtures compare with Golden_Compare and report through their own
// assertions.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "emulator/Emulator.h"

namespace golden {

// A message the program gave: its type, text and text colour, as the message window took it.
struct Message {
    int Type = 0;
    std::string Text;
    unsigned Colour = 0;
};

// Whether a wire entry is one of the polls the record folds.
bool Is_Poll(const emu::Wire_Entry& e);
// Whether the program is back at its poll: the record ends in a few polls in a row.
bool Settled(const std::vector<emu::Wire_Entry>& wire);

// The wire section of the record (see above). `name` heads it ("wire" or "wire <name>").
std::string Wire_Text(const std::vector<emu::Wire_Entry>& wire, const std::string& name = "wire");
// The files section: every file under `folder`; marks of the clock between `from` and
// `to` (the test's start and end, a minute's margin each way) take their form.
std::string Files_Text(const std::string& folder, std::time_t from, std::time_t to);
// The messages section; `folder` (the working folder, if any) as in the files.
std::string Messages_Text(const std::vector<Message>& messages, const std::string& folder = "");

// The time of a local date and time (the machine's time zone, summer time as it falls).
std::time_t Local_Time(int year, int month, int day, int hour, int minute, int second);

// Whether KARDUN_GOLDEN_UPDATE is set to 1: records are written instead of compared.
bool Update_Mode();

// Compares `record` with the golden file at `path`, or (update mode) writes it there.
// Returns an empty string when they agree (or the file was written); otherwise what is
// wrong: the file missing (with the command that records it), or the first line that
// differs with its number, the golden line, the line of this run and the lines before it.
std::string Golden_Compare(const std::string& path, const std::string& record, bool update);

}  // namespace golden
