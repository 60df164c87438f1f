// Errors page: the error memory list, its clear button and the CPU frequency.
#include "main/Main_Form_Errors.h"
#include "main/Main_Form.h"

#include "language/Language.h"
#include "windows/Form_Build.h"
#include "protocol/Controller_Link.h"
#include "protocol/Live_Data.h"

void Main_Form_Errors::Create_Sheet(TComponent* Owner, TPageControl* Pages)
{
    // Only the empty tab is made here. Create_Part later fills it through TabSheet_Errors, so this
    // must run first or that pointer is still null.
    TabSheet_Errors = build::Sheet(Owner, Pages, "TabSheet_Errors", "Errors");
}

void Main_Form_Errors::Create_Part(TComponent* Owner, TControl* Content)
{
    TControl* S = TabSheet_Errors;
    Label_ERR_Current = build::Label(Owner, S, "Label_ERR_Current", "Current status", 8, 8);
    Memo_ERR_Current = build::Make<TMemo>(Owner, S, "Memo_ERR_Current", 8, 28, 500, 360);
    // The user cannot edit the list, which Show_Error_Memo rewrites in full each time it runs.
    Memo_ERR_Current->ReadOnly(true);
    Memo_ERR_Current->ScrollBars(TScroll_Style::Vertical);
    Button_ERR_Clear = build::Button(Owner, S, "Button_ERR_Clear", "Clear", 8, 396, 100, 25);
    Label_ERR_CPU_Freq = build::Label(Owner, S, "Label_ERR_CPU_Freq", "CPU frequency", 524, 28);
    Label_ERR_CPU_Freq_MHz = build::Label(Owner, S, "Label_ERR_CPU_Freq_MHz", "0", 624, 28);
    Label_ERR_CPU_Freq_Dim = build::Label(Owner, S, "Label_ERR_CPU_Freq_Dim", "MHz", 680, 28);
    Label_ERR_Quartz_Freq_Err =
        build::Label(Owner, S, "Label_ERR_Quartz_Freq_Err", "Quartz error", 524, 52);
    // The quartz error label starts hidden, and nothing in this part shows it.
    Label_ERR_Quartz_Freq_Err->Visible(false);
}

void Main_Form_Errors::Show_Live_Part(const Live_Texts& T, bool Page_Active, TForm_KardunGAS& Form)
{
    // The caption is set to the fixed text "64" on every call, whatever live texts T carry.
    Label_ERR_CPU_Freq_MHz->Caption("64");
}

void Main_Form_Errors::Show_Error_Memo()
{
    // The language file stays loaded only between this call and Language_Release, so every
    // Language_Find_Text lookup must happen inside that span.
    Language_Load_File();
    // Begin_Update and End_Update bracket the clear and all the adds as one batch of changes to
    // the memo's lines.
    Memo_ERR_Current->Lines().Begin_Update();
    Memo_ERR_Current->Lines().Clear();
    // Each key derived from the link's current Error_Word adds one translated line, so an empty
    // key list leaves the memo blank.
    for (const std::string& Key : Error_Memo_Keys(Window_Link(*this).Error_Word))
        Memo_ERR_Current->Lines().Add(Language_Find_Text(Key));
    Memo_ERR_Current->Lines().End_Update();
    Language_Release();
}
