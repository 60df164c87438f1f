/*
 * Keeps the sequencer's current request and the queue behind it, and merges repeated asks so that
 * each pending action waits once. Ask merges a request into the current one or a waiting one,
 * makes it current when nothing of the sequencer's is ahead, or queues it up to Max_Waiting. Next
 * promotes the oldest sequencer entry, and Take, Drop and Close_Cancels remove entries. Loader
 * entries share the queue, but every sequencer query skips them and they never become current.
 * Curves a write encodes are staged apart and become held only in Write_Ended.
 */
#include "protocol/Request_State.h"

#include <algorithm>

#include "protocol/Request_Codes.h"

namespace {

bool Is_Injector_Request(uint8_t code)
{
    return code == Request_Gas_Fors || code == Request_Control_0_1 || code == Request_Control_0_2;
}

bool Is_File_Request(uint8_t code)
{
    return code == Request_Save || code == Request_Load;
}

// Whether a request asked while `waiting` waits takes its place (a Save or Load: the same
// action on the same file).
bool Same_Request(const Request_Entry& waiting, const Request_Entry& asked)
{
    // Loader codes share values with parameter letters, so requests for different targets never
    // merge.
    if (waiting.Target != asked.Target)
        return false;
    if (asked.Target == Request_Target::Loader)
        return waiting.Code == asked.Code;
    // Saves of two different files stay two requests.
    if (Is_File_Request(asked.Code))
        return waiting.Code == asked.Code && waiting.File == asked.File;
    // Since a match is overwritten with the ask, the latest injector request wins, and a car write
    // asked while a whole write waits replaces it.
    return waiting.Code == asked.Code || (Is_Injector_Request(waiting.Code) && Is_Injector_Request(asked.Code)) ||
           (waiting.Code == Request_Write_All && asked.Code == Request_Write_Car);
}

bool For_Sequencer(const Request_Entry& E)
{
    return E.Target == Request_Target::Sequencer;
}

// What a close takes back: whatever reads the pages back (it would only fill the page of a
// program that is going, or hand the link to the loader), and the service timer's read.
bool Close_Cancels_Request(uint8_t code)
{
    return Request_Reads_Back(code) || code == Request_Service_Time_Read;
}

}  // namespace

bool Request_Starts_Write(uint8_t code)
{
    switch (code) {
    case Request_Write_All: case Request_Write_CLB_First: case Request_Write_Car:
    case Request_Write_RPM_Tab: case Request_Service_Time_Write:
        return true;
    default:
        return code >= 'A' && code <= 't';
    }
}

bool Request_Reads_Back(uint8_t code)
{
    switch (code) {
    case Request_Read_All: case Request_Read_Calibration: case Request_Read_Car: case Request_Loader_Entry:
        return true;
    default:
        return false;
    }
}

bool Request_State_Class::Ask(uint8_t code, Request_Target target, const CFG_File_Choice& file)
{
    if (code == 0)
        return false;
    // The file is kept only for a Save or Load, so other requests compare equal whatever file was
    // passed.
    const Request_Entry Asked{code, target, Is_File_Request(code) ? file : CFG_File_Choice{}};
    const bool For_Loader = target == Request_Target::Loader;
    // The sequencer's waiting requests run in the order asked, and a Save or Load between
    // two requests keeps its place between them: a request merges only with one asked
    // after the last waiting file action (that action included), and a file action only
    // with the request asked last. Merged further back, a second Save of a file would be
    // written before a Load asked between the two, or a second read would run before it.
    auto From = Queue.begin();
    bool Current_Open = !For_Loader && current_code_ != 0;
    // From ends at the last waiting sequencer file action, or, when a file action is asked, at the
    // last sequencer entry. For example, with [Read_All, Save X, Write_All] waiting, a Write_All
    // asked is scanned for from Save X and merges. With [Save X, Read_All] waiting, a Save X asked
    // is scanned for only from Read_All, so it is appended.
    if (!For_Loader)
        for (auto It = Queue.begin(); It != Queue.end(); ++It)
            if (For_Sequencer(*It) && (Is_File_Request(It->Code) || Is_File_Request(code))) {
                From = It;
                Current_Open = false;
            }
    if (Current_Open && Same_Request({current_code_, Request_Target::Sequencer, current_file_}, Asked)) {
        // The current file is kept: a file action merges here only with the same code and file.
        current_code_ = code;
        return true;
    }
    for (auto It = From; It != Queue.end(); ++It) {
        if (Same_Request(*It, Asked)) {
            *It = Asked;
            return true;
        }
    }
    // A request becomes current only when none of the sequencer's is current or waiting, which
    // keeps the order asked.
    if (!For_Loader && current_code_ == 0 && std::none_of(Queue.begin(), Queue.end(), For_Sequencer)) {
        current_code_ = code;
        current_file_ = Asked.File;
        return true;
    }
    if (Queue.size() >= Max_Waiting)
        return false;
    Queue.push_back(Asked);
    return true;
}

bool Request_State_Class::Waiting(uint8_t code, Request_Target target) const
{
    if (code == 0)
        return false;
    if (target == Request_Target::Sequencer && current_code_ == code)
        return true;
    return std::any_of(Queue.begin(), Queue.end(),
                       [&](const Request_Entry& E) { return E.Code == code && E.Target == target; });
}

void Request_State_Class::Next()
{
    // Nothing is promoted while the current request is still unserved.
    if (current_code_ != 0)
        return;
    const auto First = std::find_if(Queue.begin(), Queue.end(), For_Sequencer);
    if (First == Queue.end())
        return;
    current_code_ = First->Code;
    current_file_ = First->File;
    Queue.erase(First);
}

bool Request_State_Class::Take(uint8_t code, Request_Target target)
{
    if (code == 0)
        return false;
    if (target == Request_Target::Sequencer && current_code_ == code) {
        current_code_ = 0;
        current_file_ = {};
        return true;
    }
    const auto Found = std::find_if(Queue.begin(), Queue.end(), [&](const Request_Entry& E) {
        return E.Code == code && E.Target == target;
    });
    if (Found == Queue.end())
        return false;
    Queue.erase(Found);
    return true;
}

std::vector<Request_Entry> Request_State_Class::Drop()
{
    std::vector<Request_Entry> Dropped;
    // The current request goes first, so the result keeps the order asked.
    if (current_code_ != 0)
        Dropped.push_back({current_code_, Request_Target::Sequencer, current_file_});
    current_code_ = 0;
    current_file_ = {};
    for (const Request_Entry& E : Queue)
        if (For_Sequencer(E))
            Dropped.push_back(E);
    std::erase_if(Queue, For_Sequencer);
    return Dropped;
}

bool Request_State_Class::Write_In_Progress() const
{
    // A running write counts even after its request was served.
    return running_kind_ == Script_Kind::Write || Request_Starts_Write(current_code_) ||
           std::any_of(Queue.begin(), Queue.end(),
                       [](const Request_Entry& E) { return For_Sequencer(E) && Request_Starts_Write(E.Code); });
}

bool Request_State_Class::Close_Work_Waiting() const
{
    // Kept means a nonzero code that a close does not cancel; Script_Kind::Other also makes a
    // close wait.
    const auto Kept = [](uint8_t code) { return code != 0 && !Close_Cancels_Request(code); };
    return Write_In_Progress() || running_kind_ == Script_Kind::Other || Kept(current_code_) ||
           std::any_of(Queue.begin(), Queue.end(),
                       [&](const Request_Entry& E) { return For_Sequencer(E) && Kept(E.Code); });
}

void Request_State_Class::Close_Cancels()
{
    if (Close_Cancels_Request(current_code_)) {
        current_code_ = 0;
        current_file_ = {};
    }
    std::erase_if(Queue, [](const Request_Entry& E) { return For_Sequencer(E) && Close_Cancels_Request(E.Code); });
}

bool Request_State_Class::Read_Back_Waiting() const
{
    return Request_Reads_Back(current_code_) ||
           std::any_of(Queue.begin(), Queue.end(),
                       [](const Request_Entry& E) { return For_Sequencer(E) && Request_Reads_Back(E.Code); });
}

bool Request_State_Class::Page_Fill_Ahead() const
{
    return running_kind_ == Script_Kind::Read || running_kind_ == Script_Kind::Connect ||
           running_kind_ == Script_Kind::Loader || Read_Back_Waiting() || Waiting(Request_Load);
}

bool Request_State_Class::Write_Ended()
{
    // Only slots this write encoded move over; the others keep what was held.
    for (std::size_t i = 0; i < curves_sending_.size(); ++i)
        if (curves_sending_[i].Known)
            curves_held_[i] = curves_sending_[i];
    curves_sending_ = {};
    const bool Page_Went = page_going_;
    // If Page_Changed ran during the write, page_going_ is already false, so the result is false
    // and page_unsent_ stays set.
    if (Page_Went) {
        page_unsent_ = false;
        page_going_ = false;
    }
    return Page_Went;
}

void Request_State_Class::Script_Loaded(Script_Kind kind)
{
    running_kind_ = kind;
    const bool Serves_Request = kind != Script_Kind::None && kind != Script_Kind::Poll && kind != Script_Kind::Connect;
    // Captured at load time, since the current request is served and cleared while the script
    // runs.
    running_request_ = Serves_Request ? current_code_ : 0;
}

void Request_State_Class::Link_Lost()
{
    // The current request, the queue and page_unsent_ survive a link loss.
    running_kind_ = Script_Kind::None;
    running_request_ = 0;
    car_save_pending_ = false;
    car_number_read_ = false;
    page_going_ = false;
    curves_held_ = {};
    curves_sending_ = {};
}
