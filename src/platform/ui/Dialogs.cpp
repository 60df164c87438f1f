/*
 * Provides the program's file, font and message dialogs, plus a box that reports an exception
 * without waiting. Each modal dialog first offers a record of itself to ui::Take_Dialog_Answer.
 * When that yields an answer, the answer is used and no window appears. Otherwise a Qt dialog is
 * built from the component's fields and placed with ui::Place_Modal, run inside a ui::Modal_Scope,
 * and followed by ui::Back_From_Modal before its result is copied back. Visible texts come from
 * the "default" gettext catalogue, and Catalogue_Ids lists every id looked up here.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/Text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <iterator>
#include <libintl.h>

namespace {

// dgettext returns the id itself when the catalogue has no translation, so an untranslated id
// still shows as its own text.
QString Catalogue_Text(const char* Id) { return QString::fromUtf8(dgettext("default", Id)); }

// Script names of the font dialog with their character sets.
const std::pair<const char*, int> Scripts[] = {
    {"Western", 0}, {"Default", 1}, {"Central European", 238}, {"Cyrillic", 204},
    {"Greek", 161}, {"Turkish", 162}, {"Hebrew", 177}, {"Arabic", 178}, {"Baltic", 186}};

// The other ids looked up below.
const char* const Fixed_Ids[] = {"OK", "Yes", "No", "Cancel", "Font", "Size", "Bold", "Script"};

// Program strings are bytes in the current character set, not UTF-8, so they go through ui::To_Q
// with that set.
QString Current_Text(const std::string& Bytes) { return ui::To_Q(Bytes, ui::Charset.Current); }

QString Title_Text()
{
    // Boxes can be shown before the application object exists or after it is gone; the fixed name
    // stands in as the title then.
    return Application ? Current_Text(Application->Title()) : QString("KardunGD");
}

// "Text files (*.txt)|*.txt;*.text|All (*.*)|*.*" -> Qt name filters "Text files (*.txt *.text)".
QStringList Name_Filters(const std::string& Filter)
{
    // The filter alternates description and patterns: "A (*.a)|*.a;*.b|All|*.*" gives pairs (0,1)
    // and (2,3). A trailing description without patterns fails the I + 1 test and is dropped.
    QStringList Parts = QString::fromStdString(Filter).split('|');
    QStringList Out;
    for (int I = 0; I + 1 < Parts.size(); I += 2) {
        QString Description = Parts[I].trimmed();
        // "*.a;;*.b" becomes "*.a *.b": empty pieces are skipped and the rest are joined with
        // spaces, as Qt expects.
        const QString Patterns = Parts[I + 1].split(';', Qt::SkipEmptyParts).join(' ');
        // A description that already lists its patterns would show them twice. "Text files
        // (*.txt)" is cut to "Text files". Open > 0 keeps a description that is nothing but
        // "(...)".
        if (Description.endsWith(')')) {
            const qsizetype Open = Description.lastIndexOf('(');
            if (Open > 0) Description = Description.left(Open).trimmed();
        }
        Out << Description + " (" + Patterns + ")";
    }
    return Out;
}

}  // namespace

// ---------------------------------------------------------------- file dialogs

TFile_Dialog::TFile_Dialog(TComponent* Owner, bool Save) : TComponent(Owner), FSave(Save) {}

bool TFile_Dialog::Execute()
{
    ui::TDialog_Answer Answer;
    if (ui::Take_Dialog_Answer(ui::TDialog_Record{FSave ? "save" : "open", FTitle, -1, -1}, &Answer)) {
        // An answered dialog counts as cancelled unless it is OK with a non-empty file name.
        if (Answer.Result != mrOk || Answer.File_Name.empty()) return false;
        FFile_Name = Answer.File_Name;
        return true;
    }
    QFileDialog Dialog(nullptr, Current_Text(FTitle), QString::fromStdString(FInitial_Dir));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(FSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Saving over an existing file is accepted without a question.
    if (FSave) Dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Patterns match names in any letter case ("*.hex" lists "MAIN_.HEX" too), as on the
    // file systems the program's files come from.
    Dialog.setFilter(Dialog.filter() & ~QDir::CaseSensitive);
    const QStringList Filters = Name_Filters(FFilter);
    if (!Filters.isEmpty()) {
        Dialog.setNameFilters(Filters);
        // FFilter_Index counts from 1. A value outside 1..size leaves Qt's own choice, the first
        // filter.
        if (FFilter_Index >= 1 && FFilter_Index <= Filters.size())
            Dialog.selectNameFilter(Filters[FFilter_Index - 1]);
    }
    if (!FDefault_Ext.empty()) Dialog.setDefaultSuffix(QString::fromStdString(FDefault_Ext));
    if (!FFile_Name.empty()) Dialog.selectFile(QString::fromStdString(FFile_Name));
    // Held as a QPointer so that Back_From_Modal gets null if the asking widget went away during
    // exec.
    const QPointer<QWidget> Asking = ui::Place_Modal(&Dialog);
    int Result = QDialog::Rejected;
    {
        // The scope covers exec only and ends before Back_From_Modal runs.
        ui::Modal_Scope Scope;
        Result = Dialog.exec();
    }
    ui::Back_From_Modal(Asking);
    if (Result != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
    FFile_Name = Dialog.selectedFiles().first().toStdString();
    // The chosen filter is stored back, counting from 1. When it matches none of the built filters
    // (-1), the old index stays.
    const int Index = static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter()));
    if (Index >= 0) FFilter_Index = Index + 1;
    return true;
}

// ---------------------------------------------------------------- font dialog

bool TFontDialog::Execute()
{
    ui::TDialog_Answer Answer;
    if (ui::Take_Dialog_Answer(ui::TDialog_Record{"font", FFont.Name(), -1, -1}, &Answer)) {
        if (Answer.Result != mrOk) return false;
        // An empty answered name keeps the current font name. Size and style are left unchanged on
        // this path.
        if (!Answer.Font_Name.empty()) FFont.Name(Answer.Font_Name);
        FFont.Charset(Answer.Font_Charset);
        return true;
    }
    QDialog Dialog;
    Dialog.setWindowTitle(Catalogue_Text("Font"));
    // The widgets are children of Dialog, so they are still alive after exec for reading back and
    // are freed when it goes out of scope.
    auto* Layout = new QFormLayout(&Dialog);
    auto* Family = new QFontComboBox(&Dialog);
    Family->setCurrentFont(QFont(QString::fromStdString(FFont.Name())));
    auto* Size = new QSpinBox(&Dialog);
    // A current size outside 4..96 is clamped by the spin box and is stored that way on OK.
    Size->setRange(4, 96);
    Size->setValue(FFont.Size());
    auto* Bold = new QCheckBox(&Dialog);
    Bold->setChecked(FFont.Style() & fsBold);
    auto* Script = new QComboBox(&Dialog);
    // When no script matches the font's charset, the first item added (Western) remains selected.
    for (const auto& [Name, Charset] : Scripts) {
        Script->addItem(Catalogue_Text(Name), Charset);
        if (Charset == FFont.Charset()) Script->setCurrentIndex(Script->count() - 1);
    }
    Layout->addRow(Catalogue_Text("Font"), Family);
    Layout->addRow(Catalogue_Text("Size"), Size);
    Layout->addRow(Catalogue_Text("Bold"), Bold);
    Layout->addRow(Catalogue_Text("Script"), Script);
    auto* Buttons = new QDialogButtonBox(&Dialog);
    Buttons->addButton(Catalogue_Text("OK"), QDialogButtonBox::AcceptRole);
    Buttons->addButton(Catalogue_Text("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Layout->addRow(Buttons);
    const QPointer<QWidget> Asking = ui::Place_Modal(&Dialog);
    int Result = QDialog::Rejected;
    {
        ui::Modal_Scope Scope;
        Result = Dialog.exec();
    }
    ui::Back_From_Modal(Asking);
    if (Result != QDialog::Accepted) return false;
    FFont.Name(Family->currentFont().family().toStdString());
    FFont.Size(Size->value());
    // Only the fsBold bit changes; any other style bits are kept.
    FFont.Style(Bold->isChecked() ? (FFont.Style() | fsBold) : (FFont.Style() & ~fsBold));
    FFont.Charset(Script->currentData().toInt());
    return true;
}

// ---------------------------------------------------------------- message boxes

int Message_Box(const std::string& Text, TMsg_Kind Kind, TMsg_Buttons Buttons, int Default, int X, int Y)
{
    // Indexed by the enumerator's value, so the order must follow TMsg_Kind's declaration.
    static const char* const Kind_Names[] = {"warning", "information", "error", "confirmation"};
    ui::TDialog_Answer Answer;
    if (ui::Take_Dialog_Answer(
            ui::TDialog_Record{Kind_Names[static_cast<int>(Kind)], Text, X, Y, Default}, &Answer))
        return Answer.Result;
    QMessageBox::Icon Icon = QMessageBox::Warning;
    switch (Kind) {
    case TMsg_Kind::Information: Icon = QMessageBox::Information; break;
    case TMsg_Kind::Error: Icon = QMessageBox::Critical; break;
    case TMsg_Kind::Confirmation: Icon = QMessageBox::Question; break;
    default: break;
    }
    // The box belongs to the window it is asked from: a window manager keeps a transient
    // above its parent, and a window that stays on top (the parent or another) is below
    // the box only when the box stays on top too. Without a parent the box would be
    // transient for the program as a whole and could lie under a window that stays on top.
    TForm* Asking = ui::Asking_Form();
    QWidget* Parent = Asking ? Asking->Widget() : nullptr;
    // Made on the heap: should the asking window go while the box is open, the box goes
    // with it and the answer is the one of closing the box.
    QPointer<QMessageBox> Box =
        new QMessageBox(Icon, Title_Text(), ui::Caption_Text(Text, ui::Charset.Current), QMessageBox::NoButton, Parent);
    // The box stays on top when its parent does or when any shown window does, or it could open
    // beneath that window.
    if (ui::Stays_On_Top(Parent) || ui::Any_Shown_On_Top(Box)) Box->setWindowFlag(Qt::WindowStaysOnTopHint);
    QPushButton* Ok = nullptr;
    QPushButton* Yes = nullptr;
    QPushButton* No = nullptr;
    QPushButton* Cancel = nullptr;
    if (Buttons == TMsg_Buttons::OK) {
        Ok = Box->addButton(Catalogue_Text("OK"), QMessageBox::AcceptRole);
        Box->setEscapeButton(Ok);
        Box->setDefaultButton(Ok);
    } else {
        Yes = Box->addButton(Catalogue_Text("Yes"), QMessageBox::YesRole);
        No = Box->addButton(Catalogue_Text("No"), QMessageBox::NoRole);
        if (Buttons == TMsg_Buttons::Yes_No_Cancel)
            Cancel = Box->addButton(Catalogue_Text("Cancel"), QMessageBox::RejectRole);
        // Default picks Yes for mrYes and Cancel for mrCancel when there is one. Anything else
        // picks No, which is also the escape button when there is no Cancel.
        Box->setDefaultButton(Default == mrYes ? Yes : Default == mrCancel && Cancel ? Cancel : No);
        Box->setEscapeButton(Cancel ? Cancel : No);
    }
    // A negative X or Y leaves the box where Qt places it.
    if (X >= 0 && Y >= 0) Box->move(X, Y);
    const QPointer<QWidget> Asked_From = Parent;
    ui::Return_When_Closed(Box, Parent);
    {
        ui::Modal_Scope Scope;
        Box->exec();
    }
    ui::Back_From_Modal(Asked_From);
    // Box is null when it was destroyed with its parent during exec; then no click is known.
    QAbstractButton* Clicked = Box ? Box->clickedButton() : nullptr;
    delete Box;
    if (Clicked && Clicked == Ok) return mrOk;
    if (Clicked && Clicked == Yes) return mrYes;
    if (Clicked && Clicked == No) return mrNo;
    // Without a known click, an OK box answers mrOk, a box with Cancel answers mrCancel, and a
    // Yes/No box answers mrNo.
    if (Buttons == TMsg_Buttons::OK) return mrOk;
    return Cancel ? mrCancel : mrNo;
}

namespace ui {

std::vector<std::string> Catalogue_Ids()
{
    // Must hold every id passed to Catalogue_Text in this file: the fixed ids and then each script
    // name.
    std::vector<std::string> Ids(std::begin(Fixed_Ids), std::end(Fixed_Ids));
    for (const auto& Script : Scripts) Ids.push_back(Script.first);
    return Ids;
}

void Show_Exception_Box(const std::string& Message)
{
    // The box has no parent, is not modal and deletes itself on close. The call returns at once,
    // and nothing keeps a pointer to the box.
    auto* Box = new QMessageBox(QMessageBox::Warning, Title_Text(),
                                ui::Caption_Text(Message, ui::Charset.Current));
    Box->addButton(Catalogue_Text("OK"), QMessageBox::AcceptRole);
    Box->setAttribute(Qt::WA_DeleteOnClose);
    Box->setModal(false);
    Box->show();
}

}  // namespace ui
