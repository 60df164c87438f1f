// The car, client and comment groups of the Configuration page: the fields that file one
// vehicle's installation, the car number that names its configuration file, the file-status
// label, the search over saved files and the stamp a transmission gives the record.
#include <ctime>
#include <string>

#include "data/Car_Search.h"
#include "data/Configuration.h"
#include "data/Conversions.h"
#include "data/Key_File.h"
#include "data/Message_Types.h"
#include "data/Settings.h"
#include "data/Text_Util.h"
#include "language/Language.h"
#include "main/Main_Form.h"
#include "platform/system/Date_Time.h"
#include "platform/system/Files.h"
#include "protocol/CFG_File.h"
#include "protocol/Frames.h"
#include "protocol/Script.h"
#include "windows/Control_Text.h"
#include "windows/Form_Build.h"
#include "windows/MSG.h"
#include "protocol/Request_Codes.h"
#include "protocol/Controller_Link.h"

namespace {

constexpr int Action_Receiv_Car_Num = 30;
// The controller holds at most this many characters of a car number.
constexpr std::size_t Car_Number_Length = 8;
// Reply bytes 2..9 carry the car number; 0 or 255 ends it (and in byte 2: none).
constexpr int Car_Number_First_Byte = 2;
constexpr uint8_t Car_Number_End_0 = 0;
constexpr uint8_t Car_Number_End_255 = 255;
// A stamp without a car number: no identity.
constexpr int32_t Car_ID_None = 0xFFFF;
constexpr int Random_Range = 65535;          // r is 0..65534
constexpr const char* CFG_Extension = ".cfg";
constexpr const char* Car_Num_Not_File_Text =
    "The car number the controller reports cannot name a file, so no car file is chosen:";

// Car-file status: the controller's own file, another existing file, or a new one.
constexpr const char* Key_Current = "Error_CurrentWrite";
constexpr const char* Key_Exist = "Error_ExistWrite";
constexpr const char* Key_New = "Error_NewWrite";
constexpr TColor Colour_Current = RGB_Color(0, 128, 0);
constexpr TColor Colour_Exist = RGB_Color(255, 0, 0);
constexpr TColor Colour_New = RGB_Color(0, 0, 255);
// A search hit's captions.
constexpr TColor Colour_Found = static_cast<TColor>(0xFF0000);

constexpr std::uint16_t Key_Enter = 13, Key_Up = 38, Key_Down = 40;

// Layout of the added controls (design pixels).
constexpr int Car_Num_Width = 120;           // eight characters
constexpr int Car_File_Left = 280;
constexpr int Caption_Left = 10;
constexpr int Row_First = 22;
constexpr int Row_Height = 26;
constexpr int Memo_Height = 3 * Row_Height - 8;

using Edit_Member = TEdit* Main_Form_Configuration::*;

// Each edit's field in the record.
struct Car_Field {
    Edit_Member Edit;
    std::string Configuration_Class::* Field;
};
const Car_Field Car_Fields[] = {
    {&Main_Form_Configuration::Edit_Car_Model, &Configuration_Class::Car_Model},
    {&Main_Form_Configuration::Edit_Car_Engine, &Configuration_Class::Car_Engine},
    {&Main_Form_Configuration::Edit_Car_Jet, &Configuration_Class::Car_Jet},
    {&Main_Form_Configuration::Edit_Date_Mounting_set, &Configuration_Class::Date_Mounting},
    {&Main_Form_Configuration::Edit_User_Name, &Configuration_Class::User_Name},
    {&Main_Form_Configuration::Edit_User_Phone, &Configuration_Class::User_Phone},
    {&Main_Form_Configuration::Edit_User_Address, &Configuration_Class::User_Address},
};

// Where Enter or Down and Up move the focus from each edit (none: it stays).
struct Car_Move {
    Edit_Member Edit, Next, Previous;
};
const Car_Move Car_Moves[] = {
    {&Main_Form_Configuration::Edit_Car_Num, &Main_Form_Configuration::Edit_Car_Model, nullptr},
    {&Main_Form_Configuration::Edit_Car_Model, &Main_Form_Configuration::Edit_Car_Engine,
     &Main_Form_Configuration::Edit_Car_Num},
    {&Main_Form_Configuration::Edit_Car_Engine, &Main_Form_Configuration::Edit_Car_Jet,
     &Main_Form_Configuration::Edit_Car_Model},
    {&Main_Form_Configuration::Edit_Car_Jet, &Main_Form_Configuration::Edit_Date_Mounting_set,
     &Main_Form_Configuration::Edit_Car_Engine},
    {&Main_Form_Configuration::Edit_Date_Mounting_set, nullptr, &Main_Form_Configuration::Edit_Car_Jet},
    {&Main_Form_Configuration::Edit_User_Name, &Main_Form_Configuration::Edit_User_Phone, nullptr},
    {&Main_Form_Configuration::Edit_User_Phone, &Main_Form_Configuration::Edit_User_Address,
     &Main_Form_Configuration::Edit_User_Name},
    {&Main_Form_Configuration::Edit_User_Address, nullptr, &Main_Form_Configuration::Edit_User_Phone},
};

// The captions in the order of User_Labels.
constexpr const char* User_Label_Names[] = {"Label_Car_Num",       "Label_Car_Model", "Label_Car_Engine",
                                            "Label_Car_Jet",       "Label_Date_Save", "Label_Date_Mounting",
                                            "Label_User_Name",     "Label_User_Phone", "Label_User_Address"};

}  // namespace

// ---------------------------------------------------------------- creation and binding

void Main_Form_Configuration::Create_Car_Controls(TComponent* Owner)
{
    // The car-number edit is narrowed to fit eight characters.
    Edit_Car_Num->Width(Car_Num_Width);
    // The file-status label sits to the right of the car-number edit, 3 pixels below its top. It
    // stays hidden until Car_File_Status finds a number to report on.
    Label_Car_File = build::Label(Owner, GroupBox_CFG_Car, "Label_Car_File", "", Car_File_Left, Edit_Car_Num->Top() + 3);
    Label_Car_File->Visible(false);
    Memo_Car_Comments->Height(Memo_Height);
    // The clear button goes under the comments memo: with Memo_Height = 3 * 26 - 8 = 70, its top
    // is 22 + 70 + 6 = 98.
    Button_CFG_Clear_Comments = build::Button(Owner, GroupBox_CFG_Comments, "Button_CFG_Clear_Comments", "Clear",
                                              Caption_Left, Row_First + Memo_Height + 6, 80, 25);
    // A label that is not found, or is not a TLabel, leaves a null entry. Every loop over
    // User_Labels checks for null before using one.
    for (std::size_t I = 0; I < User_Labels.size(); ++I)
        User_Labels[I] = dynamic_cast<TLabel*>(Owner->Find_Component_Deep(User_Label_Names[I]));
    // Index 0 is the car-number caption, which Reset_User_Label_Colour always paints red; the
    // others start black.
    Reset_User_Label_Colour(clBlack);
}

void Main_Form_Configuration::Car_Bind()
{
    Edit_Car_Num->OnChange = [this](TObject*) { Edit_Car_NumChange(); };
    // Taken before any edit happens, so the first refused number in Edit_Car_NumChange already has
    // a text to fall back to.
    Car_Num_Accepted = Edit_Car_Num->Text();
    for (const Car_Field& R : Car_Fields)
        (this->*R.Edit)->OnChange = [this, R](TObject*) { Configuration.*R.Field = (this->*R.Edit)->Text(); };
    Memo_Car_Comments->OnChange = [this](TObject*) { Memo_To_Comment(*Memo_Car_Comments); };
    for (const Car_Move& R : Car_Moves) {
        TEdit* Edit = this->*R.Edit;
        // Edit is captured by value, so each edit's key handler looks up its own row in Car_Moves.
        Edit->OnKeyDown = [this, Edit](TObject*, std::uint16_t& Key, TShiftState) { Car_Edit_Key(Edit, Key); };
    }
    Button_CFG_Clear_Comments->OnClick = [this](TObject*) { Button_CFG_Clear_CommentsClick(); };
    Button_CFG_User_Find->OnClick = [this](TObject*) { Button_CFG_User_FindClick(); };
    Edit_CFG_User_Find->OnChange = [this](TObject*) { Edit_CFG_User_FindChange(); };
    Button_CFG_User_Find_Again->OnClick = [this](TObject*) { Button_CFG_User_Find_AgainClick(); };
    Button_CFG_User_New->OnClick = [this](TObject*) { Button_CFG_User_NewClick(); };
    // The find-again button is enabled only while the find button is down, from binding onward.
    Button_CFG_User_Find_Again->Enabled(Button_CFG_User_Find->Down());

    Window_Link(*this).Script_Set_Action(Action_Receiv_Car_Num, [this] { Receiv_Car_Num(); });
    // The hook registers a way to clear script action 30 again and a test for whether its slot is
    // still set.
    Part_Hooks.Add(
        "Script action 30", [this] { Window_Link(*this).Script_Set_Action(Action_Receiv_Car_Num, nullptr); },
        [this] { return static_cast<bool>(Window_Link(*this).Script_Action_Slot(Action_Receiv_Car_Num)); }, &Window_Link(*this));
}

// ---------------------------------------------------------------- the car number

std::string Main_Form_Configuration::Car_File_Status()
{
    // Status keys: none when the edit is empty; Key_Current when the record's number matches;
    // Key_Exist when a file with the current file name exists; otherwise Key_New.
    const std::string Number = Edit_Car_Num->Text();
    if (Number.empty()) {
        Label_Car_File->Visible(false);
        return "";
    }
    Label_Car_File->Visible(true);
    const char* Key = Key_New;
    TColor Colour = Colour_New;
    // The comparison ignores letter case. For example, a record number "ab1" and an edit showing
    // "AB1" count as the controller's own file, shown green.
    if (Upper_Case(Configuration.Car_Number) == Upper_Case(Number)) {
        Key = Key_Current;
        Colour = Colour_Current;
        // Only the current-file case writes Car_File_State. Edit_Car_NumChange sets it beforehand
        // to 1 for any named file, so it ends as 0 only for the controller's own number.
        Window_Link(*this).Car_File_State = 0;
    } else if (sys::File_Exists(CFG_File_Full_Path())) {
        Key = Key_Exist;
        Colour = Colour_Exist;
    }
    Label_Car_File->Font().Color(Colour);
    return Key;
}

void Main_Form_Configuration::Car_File_Status_Show()
{
    const std::string Key = Car_File_Status();
    // An empty key means the label was just hidden, so its caption is left as it was.
    if (!Key.empty())
        Label_Car_File->Caption(Language_Text(Key));
}

void Main_Form_Configuration::Edit_Car_NumChange()
{
    Controller_Link& link = Window_Link(*this);
    const std::string Text = Edit_Car_Num->Text();
    // A pasted "ABCDEFGHI" becomes "ABCDEFGH". The re-entered handler does the rest of the work,
    // so this pass stops here.
    if (Text.size() > Car_Number_Length) {
        Edit_Car_Num->Text(Text.substr(0, Car_Number_Length));   // runs this handler again
        return;
    }
    // The number names a file: one that could leave the folder or is no name at all is
    // refused, and the edit shows the number it had.
    if (!Text.empty() && !CFG_File_Name_Valid(Text + CFG_Extension)) {
        // Setting the accepted text fires this handler again. That text passes the check, so the
        // state is rebuilt from it.
        Edit_Car_Num->Text(Car_Num_Accepted);
        return;
    }
    Car_Num_Accepted = Text;
    link.CFG_File_Named = !Text.empty();
    link.Car_File_State = link.CFG_File_Named ? 1 : 0;
    // A name that already stands for this number keeps the spelling of its extension
    // ("AB1.CFG"): on a file system that tells letter cases apart it is another file.
    const std::string Name = Text + CFG_Extension;
    // Settings "AB1.CFG" with text "AB1" keeps its name, because the stem equals the text and
    // Same_Text accepts "AB1.cfg". Text "ab1" differs from stem "AB1", so the name becomes
    // "ab1.cfg".
    if (Text.empty() || Strip_Extension(Settings.CFG_File_Name) != Text || !Same_Text(Settings.CFG_File_Name, Name))
        Settings.CFG_File_Name = Name;
    // Without a number, every record field and the memo are greyed out, but the car-number edit
    // itself stays usable.
    Enable_User_Fields(link.CFG_File_Named);
    Car_File_Status_Show();
}

void Main_Form_Configuration::Receiv_Car_Num()
{
    Controller_Link& link = Window_Link(*this);
    Configuration_Class& C = Configuration;
    // The old number is dropped before the reply is read, so any early return leaves the record
    // without a number.
    C.Car_Number.clear();
    // From now on a car file may take this controller's values: the one its number names.
    link.Request_State.Car_Number_Was_Read();
    const uint8_t First = link.RX_Frame[Car_Number_First_Byte];
    if (First == Car_Number_End_0 || First == Car_Number_End_255) {
        Settings.CFG_File_Name.clear();
        return;
    }
    // At most eight bytes are read, from 2 through 9. For example, 'A','B','1',0 gives "AB1".
    for (std::size_t I = 0; I < Car_Number_Length; ++I) {
        const uint8_t Byte = link.RX_Frame[Car_Number_First_Byte + I];
        if (Byte == Car_Number_End_0 || Byte == Car_Number_End_255)
            break;
        C.Car_Number += static_cast<char>(Byte);
    }
    if (!CFG_File_Name_Valid(C.Car_Number + CFG_Extension)) {
        // The number stays the controller's, but it names no file here.
        Settings.CFG_File_Name.clear();
        const int Connection = static_cast<int>(link.Script_Connect_Count);
        // The message appears once per connection. Further replies during the same connection
        // count stay silent.
        if (Car_Num_Reported_In != Connection) {
            Car_Num_Reported_In = Connection;
            Show_Message(Message_Type::Text, std::string(Car_Num_Not_File_Text) + " \"" + C.Car_Number + "\"", clRed);
        }
        return;
    }
    // A readable number chooses its file and loads it, e.g. "AB1" loads "AB1.cfg".
    Settings.CFG_File_Name = C.Car_Number + CFG_Extension;
    Load_CFG_Car_Data(Settings.CFG_File_Name);
    Show_Car_Data();
}

void Main_Form_Configuration::CFG_Transmit_Car_Number()
{
    // The number to send is the file name without its extension. When the record already holds it,
    // nothing is requested.
    const std::string Number = Strip_Extension(Settings.CFG_File_Name);
    if (Configuration.Car_Number == Number)
        return;
    // A number asked again before the first went replaces it; the controller still holds
    // the one before both.
    if (!Window_Link(*this).Request_Waiting(Request_Write_Car))
        Car_Number_Before_Write = Configuration.Car_Number;
    Configuration.Car_Number = Number;
    Car_File_Status_Show();
    // The record and its status label change before the write request is made.
    // Write_Refused_Report undoes the record change if the write is refused.
    Window_Link(*this).Ask_Request(Request_Write_Car);
}

void Main_Form_Configuration::Write_Refused_Report(uint8_t Request)
{
    // The one refusal: a temperature letter cannot be encoded without the table.
    Show_Message(Message_Type::Text, Language_Text("Error_Data_Transmitt") + "\n" + Temperature_Table_Trouble(),
                 clRed);
    // Further handling of the refusal goes to Request_State.Page_Changed.
    Window_Link(*this).Request_State.Page_Changed();
    if (Request == Request_Write_Car && Configuration.Car_Number != Car_Number_Before_Write) {
        // The record's number goes back to the one saved in CFG_Transmit_Car_Number, and the
        // status label is recomputed against it.
        Configuration.Car_Number = Car_Number_Before_Write;
        Car_File_Status_Show();
    }
}

void Main_Form_Configuration::Date_Save_Stamp()
{
    Configuration_Class& C = Configuration;
    if (!Window_Link(*this).CFG_File_Named) {
        // Without a named file, the record gets no date and no identity.
        C.Car_ID = Car_ID_None;
        return;
    }
    const std::time_t Now = sys::Now();
    C.Date_Save = sys::Short_Date_Text(Now);
    Label_Date_Save_set->Caption(C.Date_Save);
    // R is drawn from 0..65534. The current minute and second are read as two-digit texts ("nn",
    // "ss") and turned into integers.
    const int R = sys::Random_Below(Random_Range);
    const int Minute = std::stoi(sys::Format_Date_Time("nn", Now));
    const int Second = std::stoi(sys::Format_Date_Time("ss", Now));
    // Car_ID_Stamp combines the random value with the time of the save.
    C.Car_ID = Car_ID_Stamp(R, Minute, Second);
}

// ---------------------------------------------------------------- fields

void Main_Form_Configuration::Enable_User_Fields(bool Enable)
{
    // The loop starts at 1, so the car-number caption (index 0) stays enabled, like its edit,
    // which is not in Car_Fields.
    for (std::size_t I = 1; I < User_Labels.size(); ++I)
        if (User_Labels[I])
            User_Labels[I]->Enabled(Enable);
    for (const Car_Field& R : Car_Fields)
        (this->*R.Edit)->Enabled(Enable);
    Label_Date_Save_set->Enabled(Enable);
    Memo_Car_Comments->Enabled(Enable);
}

bool Main_Form_Configuration::User_Edit_Focused() const
{
    if (Edit_CFG_User_Find->Focused() || Memo_Car_Comments->Focused())
        return true;
    // Car_Moves covers the car-number edit as well as every record edit.
    for (const Car_Move& R : Car_Moves)
        if ((this->*R.Edit)->Focused())
            return true;
    return false;
}

void Main_Form_Configuration::Car_Edit_Key(TEdit* Edit, std::uint16_t Key)
{
    for (const Car_Move& R : Car_Moves) {
        if (this->*R.Edit != Edit)
            continue;
        // Enter and Down go to Next, Up goes to Previous, and any other key or a null target
        // leaves the focus where it is. Key arrives by value, so the event's key is not consumed.
        const Edit_Member To = Key == Key_Enter || Key == Key_Down ? R.Next : Key == Key_Up ? R.Previous : nullptr;
        if (To)
            (this->*To)->SetFocus();
        // Only the first matching row is used.
        return;
    }
}

void Main_Form_Configuration::Button_CFG_Clear_CommentsClick()
{
    Memo_Car_Comments->Clear();
    // Both the memo and the record are cleared, since clearing the memo alone may not reach the
    // record through the memo's change handler.
    Configuration.Car_Comments.clear();
}

void Main_Form_Configuration::Reset_User_Label_Colour(TColor Colour)
{
    for (std::size_t I = 0; I < User_Labels.size(); ++I)
        if (User_Labels[I])
            User_Labels[I]->Font().Color(I == 0 ? clRed : Colour);
}

void Main_Form_Configuration::User_Labels_Mark(TColor Colour)
{
    Reset_User_Label_Colour(clBlack);
    // Labels go back to black first, so only the fields that match the search text now end up in
    // Colour.
    const auto Marked = Car_Fields_Matching(Configuration, Settings.CFG_File_Name, Edit_CFG_User_Find->Text());
    for (std::size_t I = 0; I < User_Labels.size(); ++I)
        if (Marked[I] && User_Labels[I])
            User_Labels[I]->Font().Color(Colour);
}

// ---------------------------------------------------------------- the search over saved files

bool Main_Form_Configuration::User_CFG_Match(const std::string& Name)
{
    const std::string& Folder = Settings.CFG_File_Path;
    // User_CFG_Test decides first; only files it accepts are loaded.
    if (!User_CFG_Test(Folder, Name, Edit_CFG_User_Find->Text()))
        return false;
    Key_File_Class Car_File;
    // A file that fails to load counts as no match, and the walk goes on to the next one.
    if (!Car_File.Load(Folder + "/" + Name))
        return false;
    // The record is cleared before reading, so the shown data holds only what this file supplies.
    Clear_Car_Data();
    Read_CFG_Car(Car_File);
    Settings.CFG_File_Name = Name;
    // The found flag is set before showing, so Show_Car_Data sees it.
    Car_Search.User_Search_Found = true;
    Show_Car_Data();
    User_Labels_Mark(Colour_Found);
    return true;
}

void Main_Form_Configuration::Find_First_User_CFG()
{
    Car_Search.User_Search_Found = false;
    Car_Search_Open(Settings.CFG_File_Path);
    std::string Name;
    // Each change of the search text restarts here, at the first saved file.
    while (Car_Search_Next(Name))
        if (User_CFG_Match(Name))
            return;
    // Nothing matches: no file is chosen (the walk closed the search).
    Clear_Car_Data();
    Settings.CFG_File_Name.clear();
    Show_Car_Data();
}

void Main_Form_Configuration::Find_Next_User_CFG()
{
    Car_Search.User_Search_Found = false;
    std::string Name;
    while (Car_Search_Next(Name))
        if (User_CFG_Match(Name))
            return;
    // When no file matches anywhere, Find_First_User_CFG clears the record and returns. It does
    // not call back into this method, so the search cannot loop.
    Find_First_User_CFG();   // past the last file the search starts again from the first
}

void Main_Form_Configuration::Button_CFG_User_FindClick()
{
    const bool Down = Button_CFG_User_Find->Down();
    Edit_CFG_User_Find->Visible(Down);
    Button_CFG_User_Find_Again->Enabled(Down);
    Button_CFG_User_New->Enabled(!Down);
    if (Down) {
        Edit_CFG_User_Find->Text("");
        // The file in use is saved so that closing the search without taking a file can bring it
        // back.
        Search_Saved_File_Name = Settings.CFG_File_Name;
        Edit_CFG_User_Find->SetFocus();
        return;
    }
    Car_Search_Close();
    // An empty car number means no found file was kept, so the file in use before the search is
    // reloaded.
    if (Edit_Car_Num->Text().empty()) {
        // No file was taken: the one in use before the search comes back.
        Settings.CFG_File_Name = Search_Saved_File_Name;
        Load_CFG_Car_Data(Settings.CFG_File_Name);
        Show_Configuration(*CFG_Form);
    }
    // The find button is already up here, so Edit_CFG_User_FindChange returns at once and this
    // clearing does not empty the record.
    Edit_CFG_User_Find->Text("");
    Reset_User_Label_Colour(clBlack);
}

void Main_Form_Configuration::Edit_CFG_User_FindChange()
{
    // Text set while the button is up only changes the edit, not the record.
    if (!Button_CFG_User_Find->Down())
        return;
    if (!Edit_CFG_User_Find->Text().empty()) {
        Find_First_User_CFG();
        return;
    }
    // With empty search text there is nothing to match, so no file is chosen and the walk is
    // closed.
    Clear_Car_Data();
    Settings.CFG_File_Name.clear();
    Show_Car_Data();
    Car_Search_Close();
}

void Main_Form_Configuration::Button_CFG_User_Find_AgainClick()
{
    // Empty search text does nothing, so find-again never walks with no criteria.
    if (!Edit_CFG_User_Find->Text().empty())
        Find_Next_User_CFG();
}

void Main_Form_Configuration::Button_CFG_User_NewClick()
{
    Clear_Car_Data();
    Settings.CFG_File_Name.clear();
    Show_Car_Data();
    // The focus goes to the car number, since a new file gets its name from the number typed
    // there.
    Edit_Car_Num->SetFocus();
}
