// Key files: line parser, writer, finds, the whole-file helpers, and independent objects.
#include "data/Key_File.h"
#include "data/Settings.h"
#include "platform/system/Files.h"
#include "main/Process_State.h"

#include <gtest/gtest.h>

#include "common/Test_Folder.h"

#include <cerrno>
#include <filesystem>
#include <functional>

namespace {

class Key_File_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.Made());
        Reset_All_State();
        Key_File_Set_Report_Hook([this](const std::string& text) { Reports.push_back(text); });
    }
    void TearDown() override { Reset_All_State(); }
    std::string Path(const std::string& name) const { return Folder / name; }
    void Write(const std::string& name, const std::string& bytes) const { Put_File(Path(name), bytes); }
    std::string Read(const std::string& name) const { return Read_File(Path(name)); }

    Test_Folder Folder{"keyfile"};
    std::vector<std::string> Reports;
};

TEST_F(Key_File_Test, CommentLinesSectionsAndBlankLinesAddNothing)
{
    Key_File_Class File;
    Write("a.ini", "   {a comment line}\r\n[Section]\r\n\r\n \t \r\n\tReply_Delay 75 {x}\r\n");
    ASSERT_TRUE(File.Load(Path("a.ini")));
    ASSERT_EQ(File.Keys().size(), 1u);
    EXPECT_EQ(File.Keys()[0], "REPLY_DELAY");
    EXPECT_EQ(File.Values().size(), 1u);
    EXPECT_EQ(File.Comments().size(), 1u);
}

TEST_F(Key_File_Test, FoundKeyIsSetInPlaceAndWrittenInTwentyNineColumns)
{
    Key_File_Class File;
    Write("a.ini", "first 1 {one}\nreply_delay 75 {x}\rlast 3 {three}\r\n");
    ASSERT_TRUE(File.Load(Path("a.ini")));
    ASSERT_TRUE(File.Find("Reply_Delay"));
    EXPECT_EQ(File.Index(), 1);
    EXPECT_EQ(File.Value(), "75");
    EXPECT_EQ(File.Comment(), "x");

    File.Set("Reply_Delay", "80", "y");
    ASSERT_TRUE(File.Save(Path("a.ini")));
    EXPECT_FALSE(File.Is_Open());
    // Keys read and not set again come back upper-cased; the set key keeps its place.
    EXPECT_EQ(Read("a.ini"), "FIRST                        1 {one}\r\n"
                             "Reply_Delay                  80 {y}\r\n"
                             "LAST                         3 {three}\r\n");
}

TEST_F(Key_File_Test, ValueAndCommentForms)
{
    Key_File_Class File;
    Write("a.ini",
          "Search_Port\r\n"          // key alone
          "KEY=5\r\n"                // "=" separator
          "SPACED = 7\r\n"           // blank before "=": the rest begins at the blank
          "KEY2 5{c}\r\n"            // no blank before the brace: the value is empty
          "KEY3 a value {open\r\n"   // missing closing brace: the comment loses its last character
          "KEY4 x=y {a {b} c}\r\n"   // "=" inside a value, braces inside a comment
          "NEXT 9 {n}\r\n");
    ASSERT_TRUE(File.Load(Path("a.ini")));
    ASSERT_TRUE(File.Find("search_port"));
    EXPECT_EQ(File.Value(), " ");
    EXPECT_EQ(File.Comment(), " ");
    ASSERT_TRUE(File.Find("KEY"));
    EXPECT_EQ(File.Value(), "5");
    EXPECT_EQ(File.Comment(), " ");
    ASSERT_TRUE(File.Find("SPACED"));
    EXPECT_EQ(File.Value(), "= 7");
    ASSERT_TRUE(File.Find("KEY2"));
    EXPECT_EQ(File.Value(), "");
    EXPECT_EQ(File.Comment(), "c");
    ASSERT_TRUE(File.Find("KEY3"));
    EXPECT_EQ(File.Value(), "a value");
    EXPECT_EQ(File.Comment(), "ope");
    ASSERT_TRUE(File.Find("KEY4"));
    EXPECT_EQ(File.Value(), "x=y");
    EXPECT_EQ(File.Comment(), "a {b} c");
    ASSERT_TRUE(File.Find("Next"));
    EXPECT_EQ(File.Value(), "9");
    EXPECT_EQ(File.Comment(), "n");
}

TEST_F(Key_File_Test, FindMissesKeepOldTextsAndDuplicatesActOnTheFirst)
{
    Key_File_Class File;
    Write("a.ini", "A 1 {first}\r\nA 2 {second}\r\nB 3 {b}\r\n");
    ASSERT_TRUE(File.Load(Path("a.ini")));
    ASSERT_TRUE(File.Find("B"));
    EXPECT_FALSE(File.Find("Missing"));
    EXPECT_EQ(File.Index(), -1);
    EXPECT_EQ(File.Value(), "3");
    EXPECT_EQ(File.Comment(), "b");

    ASSERT_TRUE(File.Find("a"));
    EXPECT_EQ(File.Value(), "1");
    ASSERT_TRUE(File.Delete("a"));
    ASSERT_TRUE(File.Find("A"));
    EXPECT_EQ(File.Value(), "2");
    EXPECT_FALSE(File.Delete("C"));
    EXPECT_EQ(File.Keys().size(), 2u);

    ASSERT_TRUE(File.Find_Value("3"));
    EXPECT_EQ(File.Index(), 1);
    EXPECT_FALSE(File.Find_Value("7"));
    EXPECT_EQ(File.Index(), -1);

    File.Set("New_Key", "v", "c");
    EXPECT_EQ(File.Keys().back(), "New_Key");
}

TEST_F(Key_File_Test, LongKeysAreCutToTwentyNineCharactersAndOneBlank)
{
    Key_File_Class File;
    const std::string key35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_123456789";
    EXPECT_EQ(Key_File_Pad_Key(key35), key35.substr(0, 29) + " ");
    EXPECT_EQ(Key_File_Pad_Key(key35.substr(0, 29)), key35.substr(0, 29) + " ");
    EXPECT_EQ(Key_File_Pad_Key(key35.substr(0, 28)), key35.substr(0, 28) + " ");
    EXPECT_EQ(Key_File_Pad_Key("Key").size(), 29u);

    ASSERT_FALSE(File.Open(Path("long.ini")));
    File.Set(key35, "5", "c");
    ASSERT_TRUE(File.Save(Path("long.ini")));
    EXPECT_EQ(Read("long.ini"), key35.substr(0, 29) + " 5 {c}\r\n");
    ASSERT_TRUE(File.Load(Path("long.ini")));
    EXPECT_TRUE(File.Find(key35.substr(0, 29)));
    EXPECT_FALSE(File.Find(key35));
}

TEST_F(Key_File_Test, IntegerReading)
{
    Key_File_Class File;
    Write("a.ini", "A 12a\r\nB\r\nC -5\r\nD $1F\r\nE 0x10\r\nF 99999999999\r\nG $\r\n"
                   "H -2147483648\r\nI 2147483648\r\nJ $FFFFFFFF\r\nK +7\r\n");
    ASSERT_TRUE(File.Load(Path("a.ini")));
    EXPECT_FALSE(File.Find_Int("A"));
    EXPECT_FALSE(File.Find_Int("B"));
    ASSERT_TRUE(File.Find_Int("C"));
    EXPECT_EQ(File.Int_Value(), -5);
    ASSERT_TRUE(File.Find_Int("D"));
    EXPECT_EQ(File.Int_Value(), 31);
    ASSERT_TRUE(File.Find_Int("E"));
    EXPECT_EQ(File.Int_Value(), 16);
    EXPECT_FALSE(File.Find_Int("F"));
    EXPECT_FALSE(File.Find_Int("G"));
    ASSERT_TRUE(File.Find_Int("H"));
    EXPECT_EQ(File.Int_Value(), INT32_MIN);
    EXPECT_FALSE(File.Find_Int("I"));
    ASSERT_TRUE(File.Find_Int("J"));
    EXPECT_EQ(File.Int_Value(), -1);
    ASSERT_TRUE(File.Find_Int("K"));
    EXPECT_EQ(File.Int_Value(), 7);
    // A key that is missing leaves the last result; a value that does not read clears it.
    EXPECT_FALSE(File.Find_Int("Missing"));
    EXPECT_EQ(File.Int_Value(), 7);
    EXPECT_FALSE(File.Find_Int("A"));
    EXPECT_EQ(File.Int_Value(), 0);
}

TEST_F(Key_File_Test, BooleanReadingIgnoresCaseAndRejectsOtherValues)
{
    Key_File_Class File;
    Write("a.ini", "A True\r\nB TRUE\r\nC true\r\nD 1\r\nE false\r\n");
    ASSERT_TRUE(File.Load(Path("a.ini")));
    for (const char* key : {"A", "B", "C"}) {
        ASSERT_TRUE(File.Find_Bool("E"));
        EXPECT_FALSE(File.Bool_Value());
        EXPECT_TRUE(File.Find_Bool(key)) << key;
        EXPECT_TRUE(File.Bool_Value()) << key;
    }
    EXPECT_EQ(File.Value(), "TRUE");  // upper-cased in place
    // A value that is neither leaves the last result as it was.
    EXPECT_FALSE(File.Find_Bool("D"));
    EXPECT_TRUE(File.Bool_Value());
    ASSERT_TRUE(File.Find_Bool("E"));
    EXPECT_FALSE(File.Find_Bool("D"));
    EXPECT_FALSE(File.Bool_Value());
}

TEST_F(Key_File_Test, MissingAndEmptyFiles)
{
    Key_File_Class File;
    EXPECT_FALSE(File.Load(Path("none.ini")));
    EXPECT_FALSE(File.Is_Open());
    EXPECT_FALSE(Key_File_Find_In_File(Path("none.ini"), "A"));
    EXPECT_TRUE(Reports.empty());  // a missing file is no failure

    Write("empty.ini", "{only a comment}\r\n");
    ASSERT_TRUE(File.Load(Path("empty.ini")));
    EXPECT_TRUE(File.Keys().empty());
    ASSERT_TRUE(File.Save(Path("empty.ini")));
    EXPECT_EQ(Read("empty.ini"), "");

    // A folder in place of the file cannot be read: reported, the object stays closed.
    std::filesystem::create_directory(Path("folder.ini"));
    EXPECT_FALSE(File.Load(Path("folder.ini")));
    EXPECT_FALSE(File.Is_Open());
    EXPECT_EQ(Reports.size(), 1u);

    // An object that holds a file and then fails to load another holds nothing of the first.
    Write("a.ini", "A 1 {one}\r\n");
    for (const char* other : {"none.ini", "folder.ini"}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(File.Load(Path("a.ini")));
        EXPECT_FALSE(File.Load(Path(other)));
        EXPECT_FALSE(File.Is_Open());
        EXPECT_TRUE(File.Keys().empty());
        EXPECT_FALSE(File.Find("A"));
    }
}

TEST_F(Key_File_Test, SetKeyInFileCreatesTheFileAndKeepsOtherLines)
{
    Key_File_Class File;
    ASSERT_TRUE(Set_Key_In_File(Path("new.ini"), "Language", "Deutsch", "Sprache"));
    EXPECT_EQ(Read("new.ini"), "Language                     Deutsch {Sprache}\r\n");

    ASSERT_TRUE(Set_Key_In_File(Path("new.ini"), "Other", "1", ""));
    ASSERT_TRUE(Set_Key_In_File(Path("new.ini"), "Language", "English", "Language"));
    EXPECT_EQ(Read("new.ini"), "Language                     English {Language}\r\n"
                               "OTHER                        1 {}\r\n");

    // The whole-file find hands the value back; a key that is not there hands nothing.
    std::string value = "untouched";
    ASSERT_TRUE(Key_File_Find_In_File(Path("new.ini"), "other", &value));
    EXPECT_EQ(value, "1");
    EXPECT_FALSE(Key_File_Find_In_File(Path("new.ini"), "missing", &value));
    EXPECT_EQ(value, "1");
}

TEST_F(Key_File_Test, FileWrittenByTheEngineRoundTripsByteForByte)
{
    Key_File_Class File;
    ASSERT_FALSE(File.Open(Path("trip.ini")));
    File.Set("SECRET_KEY", "", "");
    File.Set("PORT_NAME", "ttyUSB0", "Serial port of the controller");
    File.Set("CAR_MODEL", "Truck  with  blanks", "a {nested} comment = x");
    File.Set("FORMULA", "a=b", "");
    File.Set("DEGREE", "\xB0" "C", "\xD1\xE4");
    File.Set("A_KEY_OF_EXACTLY_29_CHARACTER", "29", "cut");
    ASSERT_TRUE(File.Save(Path("trip.ini")));
    const std::string written = Read("trip.ini");

    ASSERT_TRUE(File.Load(Path("trip.ini")));
    EXPECT_EQ(File.Keys().size(), 6u);
    ASSERT_TRUE(File.Find("car_model"));
    EXPECT_EQ(File.Value(), "Truck  with  blanks");
    ASSERT_TRUE(File.Save(Path("trip.ini")));
    EXPECT_EQ(Read("trip.ini"), written);
}

TEST_F(Key_File_Test, LineBreaksInValuesCannotSplitAnEntry)
{
    Key_File_Class File;
    ASSERT_FALSE(File.Open(Path("a.ini")));
    File.Set("Car_Model", "two\r\nlines", "note\nhere");
    File.Set("Next", "1", "");
    ASSERT_TRUE(File.Save(Path("a.ini")));
    ASSERT_TRUE(File.Load(Path("a.ini")));
    ASSERT_EQ(File.Keys().size(), 2u);
    ASSERT_TRUE(File.Find("Next"));
    EXPECT_EQ(File.Value(), "1");
}

TEST_F(Key_File_Test, FailedWriteKeepsTheOldFileAndIsReported)
{
    Key_File_Class File;
    Write("a.ini", "Port_Name COM1 {old}\r\n");
    ASSERT_TRUE(File.Load(Path("a.ini")));
    File.Set("Port_Name", "ttyUSB0", "new");
    sys::Set_Write_Hook([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    EXPECT_FALSE(File.Save(Path("a.ini")));
    EXPECT_FALSE(File.Is_Open());
    EXPECT_EQ(Read("a.ini"), "Port_Name COM1 {old}\r\n");
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find("a.ini"), std::string::npos);

    EXPECT_FALSE(Set_Key_In_File(Path("a.ini"), "X", "1", ""));
    EXPECT_EQ(Reports.size(), 2u);
}

// A file that is there but cannot be read (the file layer's read fails, as it does for a
// file of mode 000 read by an ordinary user) is told from a missing one and is never written
// over, whichever way a caller reaches the save.
TEST_F(Key_File_Test, UnreadableFileIsNeverWrittenOver)
{
    const std::string old_bytes = "Port_Name ttyS3 {mine}\r\nHAND_KEY 7 {kept}\r\n";
    struct Row {
        const char* what;
        std::function<bool(const std::string&)> save;
    };
    const Row rows[] = {
        {"open, set, save",
         [](const std::string& path) {
             Key_File_Class File;
             EXPECT_FALSE(File.Open(path));
             EXPECT_TRUE(File.Is_Open());
             EXPECT_EQ(File.Read_Result(), sys::Read_Result::Unreadable);
             File.Set("Language", "English", "");
             const bool saved = File.Save(path);
             EXPECT_FALSE(File.Is_Open());
             return saved;
         }},
        {"set one key in the file",
         [](const std::string& path) { return Set_Key_In_File(path, "Language", "English", ""); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reports.clear();
        Write("a.ini", old_bytes);
        sys::Set_Read_Hook([](int, void*, size_t) -> ssize_t {
            errno = EACCES;
            return -1;
        });
        EXPECT_FALSE(row.save(Path("a.ini")));
        sys::Reset_File_Hooks();
        EXPECT_EQ(Read("a.ini"), old_bytes);
        // One report for the read, one for the refused save, both naming the file.
        ASSERT_EQ(Reports.size(), 2u);
        EXPECT_NE(Reports[1].find("a.ini"), std::string::npos);
    }
    // The same file once it reads again is written as usual; a missing file is created.
    EXPECT_TRUE(Set_Key_In_File(Path("a.ini"), "Language", "English", ""));
    EXPECT_NE(Read("a.ini").find("HAND_KEY"), std::string::npos);
    Key_File_Class File;
    EXPECT_FALSE(File.Open(Path("none.ini")));
    EXPECT_EQ(File.Read_Result(), sys::Read_Result::Missing);
    EXPECT_TRUE(File.Save(Path("none.ini")));
}

// A name too long for the file system names no file: the save is refused for that reason,
// not as a file that could not be read; a long name that fits is written.
TEST_F(Key_File_Test, SaveUnderATooLongNameGivesTheRealReason)
{
    Key_File_Class File;
    const std::string too_long = Path(std::string(256, 'C') + ".cfg");
    EXPECT_FALSE(File.Open(too_long));
    EXPECT_EQ(File.Read_Result(), sys::Read_Result::Missing);
    File.Set("Car_Model", "X", "");
    EXPECT_FALSE(File.Save(too_long));
    EXPECT_FALSE(Set_Key_In_File(too_long, "Car_Model", "X", ""));
    ASSERT_EQ(Reports.size(), 2u);
    for (const std::string& report : Reports) {
        EXPECT_NE(report.find("too long"), std::string::npos) << report;
        EXPECT_EQ(report.find("could not be read"), std::string::npos) << report;
    }
    const std::string fits = Path(std::string(251, 'C') + ".cfg");
    EXPECT_TRUE(Set_Key_In_File(fits, "Car_Model", "X", ""));
    EXPECT_TRUE(Key_File_Find_In_File(fits, "Car_Model"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()), {}), 1);
}

// Values with braces read back whole after a save, beside a comment that holds braces too;
// a value the reader could not tell from its comment is refused where it is set.
TEST_F(Key_File_Test, ValuesWithBracesReadBackWholeOrAreRefused)
{
    Key_File_Class File;
    struct Row {
        const char* value;
        bool writable;
    };
    const Row rows[] = {
        {"/home/tech/brace{1}", true}, {"a}b", true},   {"x{", true},     {"{}", false},
        {"{lead", false},              {"a {b", false}, {"a\n{b", false}, {"", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Reports.clear();
        ASSERT_FALSE(File.Open(Path("b.ini")));
        File.Set("Before", "1", "");
        EXPECT_EQ(File.Set("CFG_File_Path", row.value, "folder {of} the files"), row.writable);
        EXPECT_EQ(Reports.size(), row.writable ? 0u : 1u);
        File.Set("A_Key_Of_Thirty_Five_Characters_xx", "after", "");
        ASSERT_TRUE(File.Save(Path("b.ini")));
        ASSERT_TRUE(File.Load(Path("b.ini")));
        EXPECT_EQ(File.Find("CFG_File_Path"), row.writable);
        if (row.writable) {
            EXPECT_EQ(File.Value(), row.value);
            EXPECT_EQ(File.Comment(), "folder {of} the files");
        }
        // A key of 29 or more characters stays cut to 29.
        ASSERT_TRUE(File.Find("A_KEY_OF_THIRTY_FIVE_CHARACTE"));
        EXPECT_EQ(File.Value(), "after");
        ASSERT_TRUE(File.Find("Before"));
        EXPECT_EQ(File.Value(), "1");
        File.Discard();
        std::filesystem::remove(Path("b.ini"));
    }
}

TEST_F(Key_File_Test, FixedWidthValues)
{
    Key_File_Class File;
    Write("a.ini", "CAR_MODEL   Volvo FH16 {truck}\r\nUSER_NAME\r\n");
    ASSERT_TRUE(File.Load_Fixed(Path("a.ini"), 7));
    ASSERT_TRUE(File.Find("Car_Model"));
    EXPECT_EQ(File.Value(), "Volvo F");
    EXPECT_EQ(File.Comment(), " ");
    ASSERT_TRUE(File.Find("User_Name"));
    EXPECT_EQ(File.Value(), "");
}

// Two files open at once, as when a whole-file helper runs while a save sequence holds its
// file: each object keeps its own entries, results and unread mark.
TEST_F(Key_File_Test, TwoFilesOpenAtOnceKeepTheirOwnEntriesAndResults)
{
    Write("a.ini", "Shared 1 {from a}\r\nOnly_A 7\r\n");
    Write("b.ini", "Shared 2 {from b}\r\nOnly_B True\r\n");
    Key_File_Class A;
    Key_File_Class B;
    ASSERT_TRUE(A.Load(Path("a.ini")));
    ASSERT_TRUE(B.Load(Path("b.ini")));
    ASSERT_TRUE(A.Find("shared"));
    ASSERT_TRUE(B.Find("SHARED"));
    EXPECT_EQ(A.Value(), "1");
    EXPECT_EQ(A.Comment(), "from a");
    EXPECT_EQ(B.Value(), "2");
    EXPECT_EQ(B.Comment(), "from b");
    EXPECT_FALSE(B.Find("Only_A"));
    EXPECT_EQ(B.Index(), -1);
    EXPECT_EQ(A.Index(), 0);
    ASSERT_TRUE(A.Find_Int("Only_A"));
    ASSERT_TRUE(B.Find_Bool("Only_B"));
    EXPECT_EQ(A.Int_Value(), 7);
    EXPECT_FALSE(A.Bool_Value());
    EXPECT_EQ(B.Int_Value(), 0);
    EXPECT_TRUE(B.Bool_Value());

    // A whole-file helper on a third file while both are open leaves both as they are.
    ASSERT_TRUE(Set_Key_In_File(Path("c.ini"), "Other", "1", ""));
    ASSERT_TRUE(Key_File_Find_In_File(Path("c.ini"), "Other"));
    A.Set("Added", "x", "");
    ASSERT_TRUE(B.Delete("shared"));
    ASSERT_TRUE(B.Save(Path("b.ini")));
    EXPECT_FALSE(B.Is_Open());
    EXPECT_TRUE(A.Is_Open());
    EXPECT_EQ(A.Value(), "7");
    ASSERT_TRUE(A.Save(Path("a.ini")));
    EXPECT_EQ(Read("a.ini"), "SHARED                       1 {from a}\r\n"
                             "ONLY_A                       7 { }\r\n"
                             "Added                        x {}\r\n");
    EXPECT_EQ(Read("b.ini"), "ONLY_B                       True { }\r\n");
    EXPECT_EQ(Read("c.ini"), "Other                        1 {}\r\n");
    EXPECT_TRUE(Reports.empty());
}

TEST_F(Key_File_Test, AnUnreadFileRefusesOnlyTheSaveOfTheObjectThatCouldNotReadIt)
{
    const std::string old_bytes = "Port_Name ttyS3 {mine}\r\n";
    Write("a.ini", old_bytes);
    sys::Set_Read_Hook([](int, void*, size_t) -> ssize_t {
        errno = EACCES;
        return -1;
    });
    Key_File_Class Unread;
    EXPECT_FALSE(Unread.Open(Path("a.ini")));
    sys::Reset_File_Hooks();
    Unread.Set("Language", "English", "");

    // Another object that reads the file whole may write it back.
    Key_File_Class Other;
    ASSERT_TRUE(Other.Load(Path("a.ini")));
    EXPECT_EQ(Other.Read_Result(), sys::Read_Result::Read);
    Other.Set("Port_Name", "ttyS4", "mine");
    EXPECT_TRUE(Other.Save(Path("a.ini")));
    EXPECT_EQ(Unread.Read_Result(), sys::Read_Result::Unreadable);
    EXPECT_FALSE(Unread.Save(Path("a.ini")));
    EXPECT_EQ(Read("a.ini"), "Port_Name                    ttyS4 {mine}\r\n");
    // One report for the failed read, one for the refused save.
    EXPECT_EQ(Reports.size(), 2u);
}

TEST(Key_File_Paths, StripExtensionAndSplitPath)
{
    EXPECT_EQ(Strip_Extension("C:\\a.b\\file"), "C:\\a");
    EXPECT_EQ(Strip_Extension("KardunGD.ini"), "KardunGD");
    EXPECT_EQ(Strip_Extension("a.b.c"), "a.b");
    EXPECT_EQ(Strip_Extension("noext"), "noext");
    EXPECT_EQ(Strip_Extension(""), "");

    struct Row {
        const char* path;
        bool split;
        const char* dir;
        const char* name;
    };
    const Row rows[] = {
        {"B.cfg", false, "", ""},
        {"C:\\A\\B.cfg", true, "C:\\A", "B.cfg"},
        {"/home/user/Config/B.cfg", true, "/home/user/Config", "B.cfg"},
        {"/a\\b/c.cfg", true, "/a\\b", "c.cfg"},
        {"/trailing/", true, "/trailing", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const auto parts = Split_Path(row.path);
        ASSERT_EQ(parts.has_value(), row.split);
        if (!parts) continue;
        EXPECT_EQ(parts->Dir, row.dir);
        EXPECT_EQ(parts->File_Name, row.name);
    }
}

TEST(Key_File_Wrap, LinesOfAboutEqualLength)
{
    // 44 characters at 20 per line: 3 lines, target width 14.
    const std::string text = "Switch all gas injectors on or off right now";
    const std::string wrapped = Wrap_Text_Chars(text, 20);
    EXPECT_EQ(wrapped, "Switch all gas \ninjectors on or \noff right now");

    EXPECT_EQ(Wrap_Text_Chars("Short text", 40), "Short text");
    EXPECT_EQ(Wrap_Text_Chars("", 40), "");
    // No blank after the width: the rest stays on one line, no trailing line feed.
    EXPECT_EQ(Wrap_Text_Chars("abcdefghijklmnopqrstuvwxyz", 10), "abcdefghijklmnopqrstuvwxyz");
    // A line length below 1 cannot divide by zero; it wraps as the default does.
    EXPECT_EQ(Wrap_Text_Chars(text, 0), Wrap_Text_Chars(text, 40));
    EXPECT_EQ(Wrap_Text_Chars(text, -5), Wrap_Text_Chars(text, 40));

    Settings.Hint_Length = 20;
    EXPECT_EQ(Wrap_Text_Chars(text), wrapped);
    Settings.Hint_Length = 40;
}

}  // namespace
