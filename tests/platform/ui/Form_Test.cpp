// Windows: activation between the program's own windows, a disabled main form beside a
// usable service window, keys seen first by the form, shutdown order, modal answers.
#include "Fixture.h"
#include <QComboBox>
#include <QEvent>
#include <QTest>
#include <QTimer>

using Forms = UI_Test;

TEST_F(Forms, OnActivate_Runs_Only_When_Focus_Moves_Between_The_Programs_Own_Windows)
{
    TForm* Service = nullptr;
    App->CreateForm(Service);
    int Main_Activations = 0, Service_Activations = 0;
    Form->OnActivate = [&](TObject*) { ++Main_Activations; };
    Service->OnActivate = [&](TObject*) { ++Service_Activations; };
    Form->Show();
    Service->Show();
    EXPECT_EQ(Main_Activations, 1);
    EXPECT_EQ(Service_Activations, 1);
    EXPECT_EQ(ui::Active_Form(), Service);

    QEvent Activate(QEvent::WindowActivate), Deactivate(QEvent::WindowDeactivate);
    // The main window becoming active while the service window was active is a move between the
    // program's own windows, so OnActivate fires and the count goes from 1 to 2.
    QApplication::sendEvent(Form->Widget(), &Activate);     // the user clicks the main window
    EXPECT_EQ(Main_Activations, 2);
    // A deactivate and then an activate of the same window stand for leaving to another program
    // and coming back; OnActivate must not fire for that, so the count stays at 2.
    QApplication::sendEvent(Form->Widget(), &Deactivate);   // away to another program ...
    QApplication::sendEvent(Form->Widget(), &Activate);     // ... and back
    EXPECT_EQ(Main_Activations, 2);
    // Going from the main window back to the service window is again a move inside the program, so
    // the service count reaches 2.
    QApplication::sendEvent(Service->Widget(), &Activate);
    EXPECT_EQ(Service_Activations, 2);
}

TEST_F(Forms, Disabling_The_Main_Form_Leaves_A_Service_Window_Usable)
{
    TForm* Service = nullptr;
    App->CreateForm(Service);
    auto* Close_Button = new TButton(Service, Service);
    int Clicks = 0;
    Close_Button->OnClick = [&](TObject*) { ++Clicks; };
    auto* Main_Button = new TButton(Form, Form);
    Form->Show();
    Service->Show();
    // Disabling the form disables its children's Qt widgets, but each control's own Enabled flag
    // is left as it was.
    Form->Enabled(false);
    EXPECT_FALSE(Form->Enabled());
    EXPECT_FALSE(Main_Button->Widget()->isEnabled());
    EXPECT_TRUE(Main_Button->Enabled());                 // its own flag is unchanged
    // The service window's button stays enabled because the service window is not a child widget
    // of the main form, as the last check shows. A real mouse click must still reach its OnClick.
    EXPECT_TRUE(Close_Button->Widget()->isEnabled());
    EXPECT_TRUE(Service->Widget()->isEnabled());
    QTest::mouseClick(Close_Button->Widget(), Qt::LeftButton);
    EXPECT_EQ(Clicks, 1);
    EXPECT_NE(Service->Widget()->parentWidget(), Form->Widget());
}

TEST_F(Forms, Key_Preview_Sees_Keys_First_And_Passes_Them_On)
{
    // With KeyPreview on, the form's OnKeyDown runs before the focused control's handler for each
    // key. The Key value it leaves is the one the control receives.
    Form->KeyPreview(true);
    auto* Edit = new TEdit(Form, Form);
    std::vector<std::string> Seen;
    Form->OnKeyDown = [&](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
        // Each entry records the Windows virtual-key code as a number, plus "+shift" when Shift is
        // held, so the order of form and edit calls can be compared as text.
        Seen.push_back("form:" + std::to_string(Key) + ((Shift & ssShift) ? "+shift" : ""));
        // Setting Key to 0 consumes the key, so the edit's handler is skipped and no character is
        // typed. The Q click below checks this.
        if (Key == 'Q') Key = 0;   // a handler may still consume a key
    };
    Edit->OnKeyDown = [&](TObject* Sender, std::uint16_t& Key, TShiftState) {
        Seen.push_back("edit:" + std::to_string(Key));
    };
    QTest::keyClick(Edit->Widget(), Qt::Key_F10);
    QTest::keyClick(Edit->Widget(), Qt::Key_A);
    // As virtual-key codes F10 is 121 and A is 65. Each code shows up first for the form, then for
    // the edit.
    EXPECT_EQ(Seen, (std::vector<std::string>{"form:121", "edit:121", "form:65", "edit:65"}));
    EXPECT_EQ(Edit->Text(), "a");   // the edit still got the key
    Seen.clear();
    QTest::keyClick(Edit->Widget(), Qt::Key_Q);
    EXPECT_EQ(Seen, (std::vector<std::string>{"form:81"}));
    EXPECT_EQ(Edit->Text(), "a");

    // Virtual keys, not characters: Shift+8 is the 8 key; the pad's '*' and digits differ.
    Seen.clear();
    // QTest presses Shift as a key of its own before the asterisk, giving 16 with the Shift flag.
    // The shifted asterisk then arrives as the 8 key, 56, not as a character.
    QTest::keyClick(Edit->Widget(), Qt::Key_Asterisk, Qt::ShiftModifier);
    // On the keypad the asterisk is the multiply key, 106, and 5 is the numpad 5 key, 101. Both
    // differ from the main row's codes.
    QTest::keyClick(Edit->Widget(), Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(Edit->Widget(), Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(Edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(Seen, (std::vector<std::string>{"form:16+shift", "edit:16", "form:56+shift", "edit:56", "form:106", "edit:106",
                                              "form:101", "edit:101", "form:13", "edit:13"}));
}

TEST_F(Forms, A_New_Key_Sent_To_The_Parent_Of_The_Last_Receiver_Is_Previewed)
{
    // Keys sent one after the other from the stack share an address: the second one, sent
    // to the panel holding the first one's receiver, is a key of its own.
    Form->KeyPreview(true);
    auto* Panel = new TPanel(Form, Form);
    auto* Edit = new TEdit(Form, Panel);
    std::vector<std::uint16_t> Seen;
    Form->OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState) { Seen.push_back(Key); };
    QTest::keyClick(Edit->Widget(), Qt::Key_F1);
    QTest::keyClick(Panel->Widget(), Qt::Key_F2);
    // Both codes are expected, so the second key must not be skipped for preview just because it
    // reaches an ancestor of the widget that took the first.
    EXPECT_EQ(Seen, (std::vector<std::uint16_t>{VK_F1, VK_F2}));
}

TEST_F(Forms, Without_Key_Preview_Only_The_Focused_Control_Sees_The_Key)
{
    auto* Edit = new TEdit(Form, Form);
    int Form_Keys = 0, Edit_Keys = 0;
    Form->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { ++Form_Keys; };
    Edit->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { ++Edit_Keys; };
    QTest::keyClick(Edit->Widget(), Qt::Key_F5);
    EXPECT_EQ(Form_Keys, 0);
    EXPECT_EQ(Edit_Keys, 1);
}

TEST_F(Forms, Closing_The_Main_Form_Ends_The_Loop_Main_Destroy_Runs_While_Others_Exist)
{
    TForm* Indicator = nullptr;
    App->CreateForm(Indicator);
    Indicator->Name("Form_Indicator");
    std::vector<std::string> Order;
    // The main form's OnDestroy looks the indicator up by name to tell whether it still exists.
    // The expected order needs the main form destroyed first, while the indicator is alive.
    Form->OnDestroy = [&](TObject*) {
        Order.push_back(ui::Find_Control("Form_Indicator") ? "main, indicator alive" : "main alone");
    };
    Indicator->OnDestroy = [&](TObject*) { Order.push_back("indicator"); };
    int Closes = 0;
    Form->OnClose = [&](TObject*, TClose_Action&) { ++Closes; };
    // A zero-delay timer runs Close from inside the loop that Run starts. Run returns only once
    // closing the main form has ended that loop.
    QTimer::singleShot(0, [&] { Form->Close(); });
    App->Run();
    EXPECT_EQ(Closes, 1);
    EXPECT_TRUE(App->Terminated());
    EXPECT_EQ(Order, (std::vector<std::string>{"main, indicator alive", "indicator"}));
    EXPECT_TRUE(ui::All_Forms().empty());
}

TEST_F(Forms, Close_Action_Decides_Whether_A_Window_Hides_Stays_Or_Is_Freed)
{
    TForm* Service = nullptr;
    App->CreateForm(Service);
    Service->Name("Form_Service");
    Service->Show();
    TClose_Action Wanted = TClose_Action::None;
    // OnClose writes Wanted into the action, so each Close below is decided by the value set just
    // before it.
    Service->OnClose = [&](TObject*, TClose_Action& Action) { Action = Wanted; };
    Service->Close();
    EXPECT_TRUE(Service->Visible());
    Wanted = TClose_Action::Hide;
    Service->Close();
    EXPECT_FALSE(Service->Visible());
    EXPECT_FALSE(App->Terminated());   // only the main form ends the program
    Service->Show();
    Wanted = TClose_Action::Free;
    Service->Close();
    // Free removes the form, so the name lookup stops finding it. The test polls for this rather
    // than checking right after Close.
    EXPECT_TRUE(Wait_Until([] { return ui::Find_Control("Form_Service") == nullptr; }));
}

TEST_F(Forms, Several_Instances_Of_A_Form_Class_Live_Side_By_Side)
{
    struct TForm_Indicator : TForm {
        explicit TForm_Indicator(TComponent* Owner) : TForm(Owner)
        {
            // Each instance gets its own label with the same name; FindComponent below shows that
            // the name is looked up within one owner.
            Number = new TLabel(this, this);
            Number->Name("Label_Number");
            OnCreate = [this](TObject*) { Created = true; };
        }
        TLabel* Number;
        bool Created = false;
    };
    std::vector<TForm_Indicator*> Windows;
    // Fourteen instances are made, and each label's Tag is set to that instance's 1-based number,
    // so index 4 holds 5 and index 7 holds 8.
    for (int I = 1; I <= 14; ++I) {
        Windows.push_back(Create_Form<TForm_Indicator>(App.get()));
        Windows.back()->Number->Tag(I);
    }
    EXPECT_TRUE(Windows[13]->Created);
    EXPECT_EQ(Windows[4]->Number->Tag(), 5);
    EXPECT_EQ(static_cast<TLabel*>(Windows[7]->FindComponent("Label_Number"))->Tag(), 8);
}

TEST_F(Forms, Modal_Form_Is_Answered_Through_The_Hook)
{
    TForm* Setup = nullptr;
    App->CreateForm(Setup);
    Setup->Caption("Setup");
    auto* Ok = new TButton(Setup, Setup);
    Ok->Caption("OK");
    Ok->ModalResult(mrOk);
    bool Shown = false;
    Setup->OnShow = [&](TObject*) { Shown = true; };
    ui::TDialog_Answer Answer;
    // The hook runs once the modal form is up. Clicking OK, whose ModalResult is mrOk, ends the
    // modal loop with that result.
    Answer.On_Form = [Ok](TForm*) { Ok->Click(); };
    ui::Answer_Next_Dialog(Answer);
    EXPECT_EQ(Setup->ShowModal(), mrOk);
    EXPECT_TRUE(Shown);
    EXPECT_FALSE(Setup->Visible());
    // The second answer supplies the result directly, with no click, and ShowModal returns it.
    ui::Answer_Next_Dialog(mrCancel);
    EXPECT_EQ(Setup->ShowModal(), mrCancel);
    // Each answered dialog is recorded, and the first record's Text is the form's caption.
    ASSERT_EQ(ui::Hooks.Asked.size(), 2u);
    EXPECT_EQ(ui::Hooks.Asked[0].Text, "Setup");
}

TEST_F(Forms, A_Key_That_Closes_A_Drop_Down_List_Goes_No_Further_Than_The_List)
{
    TForm* Setup = nullptr;
    App->CreateForm(Setup);
    auto* Combo = new TComboBox(Setup, Setup);
    Combo->Style(TCombo_Style::Drop_Down_List);
    Combo->Items().Assign({"COM1", "COM2", "COM3"});
    Combo->ItemIndex(0);
    auto* Ok = new TButton(Setup, Setup);
    Ok->Default(true);
    Ok->ModalResult(mrOk);
    auto* Cancel = new TButton(Setup, Setup);
    Cancel->Cancel(true);
    Cancel->ModalResult(mrCancel);
    // The list open or not, the key, then the item chosen and the dialog's result.
    const std::tuple<bool, Qt::Key, int, int> Rows[] = {
        {true, Qt::Key_Return, 1, mrNone}, {true, Qt::Key_Escape, 1, mrNone}, {true, Qt::Key_Enter, 2, mrNone},
        {false, Qt::Key_Return, 2, mrOk}};
    ui::TDialog_Answer Answer;
    // The hook's own result is mrNone, so the dialog's result comes only from what the buttons set
    // while On_Form runs.
    Answer.Result = mrNone;
    Answer.On_Form = [&](TForm* Shown) {
        Combo->SetFocus();
        for (const auto& [Open, Key, Picked, Result] : Rows) {
            QWidget* Target = Combo->Widget();
            if (Open) {
                static_cast<QComboBox*>(Combo->Widget())->showPopup();
                // While the list is open, keys go to the popup's focused view rather than to the
                // combo widget.
                Target = QApplication::activePopupWidget()->focusWidget();
                // Down moves the highlight one item on, so Return picks 1 and Enter picks 2.
                // Escape closes the list with no move, leaving item 1.
                if (Key != Qt::Key_Escape) QTest::keyClick(Target, Qt::Key_Down);
            }
            QTest::keyClick(Target, Key);
            // In every row with the list open, the key closes the popup and is spent there: the
            // modal result stays mrNone. Only the last row, with the list closed, lets Return
            // reach the Default button and set mrOk.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << Key;
            EXPECT_EQ(Combo->ItemIndex(), Picked) << Key;
            EXPECT_EQ(Shown->ModalResult(), Result) << Key;
        }
    };
    ui::Answer_Next_Dialog(Answer);
    EXPECT_EQ(Setup->ShowModal(), mrOk);
}

TEST_F(Forms, Stay_On_Top_Switched_While_Shown_Keeps_The_Window_Shown_And_Placed)
{
    Form->SetBounds(40, 50, 300, 200);
    int Shows = 0;
    Form->OnShow = [&](TObject*) { ++Shows; };
    Form->Show();
    // Qt hides a widget when its window flags change. The checks below need the form visible, with
    // the stay-on-top hint set, and OnShow not run a second time.
    Form->FormStyle(TForm_Style::Stay_On_Top);
    EXPECT_TRUE(Form->Widget()->isVisible());
    EXPECT_TRUE(Form->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Form->Width(), 300);   // the outer width set, framed at once
    EXPECT_EQ(Shows, 1);
    Form->FormStyle(TForm_Style::Normal);
    EXPECT_FALSE(Form->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Form->Widget()->isVisible());
}

TEST_F(Forms, OnCanResize_Adjusts_A_Requested_Size)
{
    // Any requested width below 150 or height below 100 is raised to that minimum, so the 90 by 60
    // request below ends at least 150 by 100.
    Form->OnCanResize = [](TObject*, int& W, int& H, bool&) {
        W = std::max(W, 150);
        H = std::max(H, 100);
    };
    Form->Show();
    Form->SetBounds(Form->Left(), Form->Top(), 90, 60);
    EXPECT_GE(Form->Width(), 150);
    EXPECT_GE(Form->Height(), 100);
}
