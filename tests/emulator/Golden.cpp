#include "emulator/Golden.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace golden {

namespace {

namespace fs = std::filesystem;

// The frames the program repeats on its clock, byte for byte; a frame of one of these
// commands with other bytes is no poll and keeps its line.
const emu::Bytes Poll_Frames[] = {
    {0x61, 0x26, 0x26, 0x26, 0xD3},   // live data
    {0x61, 0x21, 0x21, 0x21, 0xC4},   // probe
    {0xF1, 0x81, 0x81, 0x81, 0x74},   // boot loader poll
};

// Lines of the files and messages that differ only in what the clock gives are found by
// their form; a mark counts as the clock's when it lies within this of the test's run.
constexpr std::time_t Clock_Margin_S = 60;
// The longest block of lines folded when it comes again straight after itself.
constexpr size_t Max_Repeated_Block = 8;
// The boot loader's record header: five bytes, the kind in the top bits of the third.
constexpr size_t Loader_Header_Length = 5;
constexpr uint8_t Loader_Header_Command = 0x83;
constexpr uint8_t Loader_Kind_Bits = 0xC0;
// Polls in a row at the record's end that mean the program is back at its poll.
constexpr std::ptrdiff_t Settle_Polls = 4;
// Lines of context shown before the first difference.
constexpr int Context_Lines = 4;
// Characters shown on each side of the first difference within a line.
constexpr size_t Column_Context = 24;

std::string Hex(const emu::Bytes& bytes)
{
    std::string out;
    char b[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, "%02X", bytes[i]);
        if (i) out += ' ';
        out += b;
    }
    return out;
}

// A frame's bytes in hex. A boot loader record header carries random bits beside the
// record's kind (bits 0..5 of its third byte): they stand as "r", and the sum, checked,
// as "ok" (or as it came, when wrong).
std::string Frame_Text(const emu::Bytes& f)
{
    if (f.size() != Loader_Header_Length || f[0] != 0xF1 || f[1] != Loader_Header_Command)
        return Hex(f);
    const bool sum_ok = emu::Frame_Sum(f.data(), f.size()) == f.back();
    return Hex({f[0], f[1], static_cast<uint8_t>(f[2] & Loader_Kind_Bits)}) + "+r " + Hex({f[3]}) + " " +
           (sum_ok ? std::string("ok") : Hex({f.back()}));
}

uint64_t Fnv1a(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// A picture of a page (a chart drawn from live values, its pixels as the clock caught
// them) is named, not compared.
bool Is_Picture(const std::string& name)
{
    static const char* const Kinds[] = {".png", ".bmp", ".jpg", ".jpeg"};
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(std::begin(Kinds), std::end(Kinds), [&](const char* k) {
        const std::string kind = k;
        return lower.size() >= kind.size() && lower.compare(lower.size() - kind.size(), kind.size(), kind) == 0;
    });
}

// Text: no NUL and no control byte but tab, CR and LF.
bool Is_Text(const std::string& bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\r' && u != '\n';
    });
}

// Replaces the clock's marks in `text`: each pattern's match whose date (and time, where
// it has one) lies within the run becomes the pattern's form. Dates only: within the
// run's days.
std::string Canonical_Clock(std::string text, std::time_t from, std::time_t to)
{
    struct Pattern {
        const char* Regex;
        const char* Form;
        // Group numbers of year, month, day, hour, minute, second (0: absent).
        int Y, Mo, D, H, Mi, S;
    };
    static const Pattern Patterns[] = {
        // History copy: yyyy.mm/dd_hh.mm
        {R"((\d{4})\.(\d{2})([/\\])(\d{2})_(\d{2})\.(\d{2}))", "YYYY.MM$3DD_hh.mm", 1, 2, 4, 5, 6, 0},
        // yyyy.mm.dd hh:mm:ss
        {R"((\d{4})\.(\d{2})\.(\d{2}) (\d{1,2}):(\d{2}):(\d{2}))", "YYYY.MM.DD hh:mm:ss", 1, 2, 3, 4, 5, 6},
        // dd.mm.yyyy hh:mm:ss and dd.mm.yyyy hh:mm
        {R"((\d{2})\.(\d{2})\.(\d{4}) (\d{1,2}):(\d{2}):(\d{2}))", "DD.MM.YYYY hh:mm:ss", 3, 2, 1, 4, 5, 6},
        {R"((\d{2})\.(\d{2})\.(\d{4}) (\d{1,2}):(\d{2}))", "DD.MM.YYYY hh:mm", 3, 2, 1, 4, 5, 0},
        // yyyy-mm-dd hh:mm:ss, yyyy-mm-ddThh:mm:ss
        {R"((\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2}))", "YYYY-MM-DD hh:mm:ss", 1, 2, 3, 4, 5, 6},
        // dates alone
        {R"((\d{2})\.(\d{2})\.(\d{4}))", "DD.MM.YYYY", 3, 2, 1, 0, 0, 0},
        {R"((\d{4})-(\d{2})-(\d{2}))", "YYYY-MM-DD", 1, 2, 3, 0, 0, 0},
        {R"((\d{4})\.(\d{2}))", "YYYY.MM", 1, 2, 0, 0, 0, 0},
    };
    for (const Pattern& p : Patterns) {
        const std::regex re(p.Regex);
        std::string out;
        auto last = text.cbegin();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            auto num = [&](int g, int fallback) { return g ? std::atoi(m[g].str().c_str()) : fallback; };
            const int year = num(p.Y, 0), month = num(p.Mo, 1);
            const bool has_time = p.H != 0;
            const bool has_day = p.D != 0;
            const std::time_t lo = from - Clock_Margin_S, hi = to + Clock_Margin_S;
            bool clock;
            if (has_time) {
                const std::time_t at = Local_Time(year, month, num(p.D, 1), num(p.H, 0), num(p.Mi, 0), num(p.S, 0));
                clock = at >= lo && at <= hi;
            } else {
                // A date (or a month) stands for its whole day (or month): it is the clock's
                // when the run meets it.
                const std::time_t start = Local_Time(year, month, num(p.D, 1), 0, 0, 0);
                const std::time_t end = has_day ? Local_Time(year, month, num(p.D, 1) + 1, 0, 0, 0)
                                                : Local_Time(year, month + 1, 1, 0, 0, 0);
                clock = start <= hi && end > lo;
            }
            out.append(last, m[0].first);
            out += clock ? m.format(p.Form) : m.str();
            last = m[0].second;
        }
        out.append(last, text.cend());
        text = std::move(out);
    }
    return text;
}

// The working folder's path (made anew for every test) becomes "<folder>".
std::string Canonical_Folder(std::string text, const std::string& folder)
{
    if (folder.empty())
        return text;
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 8))
        text.replace(at, folder.size(), "<folder>");
    return text;
}

}  // namespace

bool Is_Poll(const emu::Wire_Entry& e)
{
    return e.complete && e.event.empty() &&
           std::find(std::begin(Poll_Frames), std::end(Poll_Frames), e.request) != std::end(Poll_Frames);
}

bool Settled(const std::vector<emu::Wire_Entry>& wire)
{
    return wire.size() >= Settle_Polls &&
           std::all_of(wire.end() - Settle_Polls, wire.end(), [](const emu::Wire_Entry& e) { return Is_Poll(e); });
}

std::time_t Local_Time(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::string Wire_Text(const std::vector<emu::Wire_Entry>& wire, const std::string& name)
{
    // Polls are left out; each run of one frame (a table read in equal chunks, a frame sent
    // again after a spoiled reply), whether polls came between or not, is one line with its
    // number.
    std::vector<const emu::Wire_Entry*> frames;
    for (const emu::Wire_Entry& e : wire)
        if (!Is_Poll(e))
            frames.push_back(&e);
    std::vector<std::string> lines;
    for (size_t i = 0; i < frames.size();) {
        const emu::Wire_Entry& e = *frames[i];
        if (!e.event.empty()) {
            lines.push_back("-- " + e.event + " --");
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < frames.size() && frames[i + run]->event.empty() &&
               frames[i + run]->complete == e.complete && frames[i + run]->request == e.request)
            ++run;
        lines.push_back((e.complete ? "" : "unframed ") + Frame_Text(e.request) +
                        (run > 1 ? " (" + std::to_string(run) + " times)" : ""));
        i += run;
    }
    // A block of lines that comes again and again (a watch that reads every cycle) stands
    // once, marked.
    std::ostringstream out;
    out << name << ":\n";
    for (size_t i = 0; i < lines.size();) {
        size_t folded = 0;
        for (size_t k = 1; k <= Max_Repeated_Block && !folded && i + 2 * k <= lines.size(); ++k) {
            if (!std::equal(lines.begin() + i, lines.begin() + i + k, lines.begin() + i + k))
                continue;
            size_t j = i + 2 * k;
            while (j + k <= lines.size() && std::equal(lines.begin() + i, lines.begin() + i + k, lines.begin() + j))
                j += k;
            // The record's end may cut the block's last coming short (the test ended mid-cycle).
            if (j < lines.size() && lines.size() - j < k &&
                std::equal(lines.begin() + j, lines.end(), lines.begin() + i))
                j = lines.size();
            for (size_t m = i; m < i + k; ++m)
                out << "  " << lines[m] << "\n";
            out << "  (again: " << (k == 1 ? std::string("the line") : "the " + std::to_string(k) + " lines")
                << " above, as often as the clock made it)\n";
            folded = j - i;
        }
        if (folded) {
            i += folded;
            continue;
        }
        out << "  " << lines[i] << "\n";
        ++i;
    }
    return out.str();
}

std::string Files_Text(const std::string& folder_given, std::time_t from, std::time_t to)
{
    const std::string folder = fs::path(folder_given).lexically_normal().generic_string();
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec) || !it->is_regular_file(ec))
            continue;
        names.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    std::sort(names.begin(), names.end());
    std::ostringstream out;
    out << "files:\n";
    for (const std::string& n : names) {
        std::ifstream in(fs::path(folder) / n, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        const std::string bytes = buf.str();
        out << "  " << Canonical_Clock(n, from, to);
        if (Is_Picture(n)) {
            out << ": picture\n";
            continue;
        }
        if (!Is_Text(bytes)) {
            char h[32];
            std::snprintf(h, sizeof h, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
            out << ": " << bytes.size() << " bytes, hash " << h << "\n";
            continue;
        }
        const bool crlf = bytes.find('\r') != std::string::npos;
        out << ":" << (crlf ? " (CR LF)" : "") << "\n";
        std::istringstream lines(Canonical_Folder(Canonical_Clock(bytes, from, to), bare));
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out << "    | " << line << "\n";
        }
    }
    return out.str();
}

std::string Messages_Text(const std::vector<Message>& messages, const std::string& folder)
{
    std::string bare = fs::path(folder).lexically_normal().generic_string();
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    std::ostringstream out;
    out << "messages:\n";
    for (const Message& m : messages) {
        char c[16];
        std::snprintf(c, sizeof c, "%06X", m.Colour & 0xFFFFFFu);
        out << "  type " << m.Type << ", colour " << c << ": " << Canonical_Folder(m.Text, bare) << "\n";
    }
    return out.str();
}

bool Update_Mode()
{
    const char* v = std::getenv("KARDUN_GOLDEN_UPDATE");
    return v && std::string(v) == "1";
}

std::string Golden_Compare(const std::string& path, const std::string& record, bool update)
{
    std::error_code ec;
    if (update) {
        fs::create_directories(fs::path(path).parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << record;
        out.close();
        return out ? std::string() : "could not write the golden file " + path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "no golden file " + path +
               " for this test: record it with KARDUN_GOLDEN_UPDATE=1 (scripts/golden_update.sh) and look it over";
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string golden = buf.str();
    if (golden == record)
        return {};
    std::vector<std::string> want, got;
    for (auto [text, lines] : {std::pair{&golden, &want}, std::pair{&record, &got}}) {
        std::istringstream s(*text);
        std::string line;
        while (std::getline(s, line))
            lines->push_back(line);
    }
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    std::ostringstream out;
    out << "the record differs from " << path << " first at line " << i + 1 << ":\n";
    for (size_t k = i > static_cast<size_t>(Context_Lines) ? i - Context_Lines : 0; k < i; ++k)
        out << "     " << want[k] << "\n";
    out << "  golden: " << (i < want.size() ? want[i] : "(end of file)") << "\n";
    out << "  now:    " << (i < got.size() ? got[i] : "(end of record)") << "\n";
    if (i < want.size() && i < got.size()) {
        // A frame's line is long: where in it the two part.
        size_t c = 0;
        while (c < want[i].size() && c < got[i].size() && want[i][c] == got[i][c])
            ++c;
        const size_t from = c > Column_Context ? c - Column_Context : 0;
        out << "  from column " << c + 1 << ": golden \"" << want[i].substr(from, 2 * Column_Context)
            << "\", now \"" << got[i].substr(from, 2 * Column_Context) << "\"\n";
    }
    out << "(KARDUN_GOLDEN_UPDATE=1 records the new one when the change is meant)";
    return out.str();
}

}  // namespace golden
