/*
 * Edits an insurance company's addresses, phone numbers and electronic addresses, one record to a
 * window. The shared base gives a new record its company and its key, and posts and applies it on
 * saving. Each descendant names its key field and table, then builds its controls on the editor's
 * data source through the Contact functions, which take any TfrmZOLTEditorSADataset and so do not
 * depend on this family of windows. Each validity check runs the inherited one first and then
 * stops at the first required field that is blank.
 */
#include "uInsuranceContactEditors.h"

#include "uKelvaAddressBook.h"
#include "uKelvaAppGlobals.h"
#include "uZipcodeEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "ZOLTDBPhoneEdit.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTPermissionsInclude.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLabel>

KV_DEFINE_CLASS(TfrmInsuranceContactEditor, TfrmZOLTEditorSADataset)
KV_DEFINE_CLASS(TfrmInsuranceAddressEditor, TfrmInsuranceContactEditor)
KV_DEFINE_CLASS(TfrmInsurancePhoneNumberEditor, TfrmInsuranceContactEditor)
KV_DEFINE_CLASS(TfrmInsuranceElectronicAddressEditor, TfrmInsuranceContactEditor)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uInsuranceContactEditors", Source);
}

// Pixels. A label is 110 - 12 - 6 = 92 wide, so it ends at 104, six short of the edits. These run
// from 110 to 360 in a window 400 wide.
constexpr int LabelLeft = 12;
constexpr int EditLeft = 110;
constexpr int EditWidth = 250;

using KelvaAddressBook::TypeUpperCase;

} // namespace

// -- the common part

TfrmInsuranceContactEditor::TfrmInsuranceContactEditor(TComponent *AOwner, const QString &KeyField,
                                                       const QString &KeyTable)
    : TfrmZOLTEditorSADataset(AOwner)
    , FKeyTable(KeyTable) {
    SetKeyField(KeyField);
    resize(400, 230);
}

// The company is stored before the record is added, because NewRecord takes no arguments and reads
// it from the field.
bool TfrmInsuranceContactEditor::Add(int InsuranceID, TDataSet *Dataset, QWidget *ParentForm) {
    FInsuranceID = InsuranceID;
    return Add(Dataset, ParentForm);
}

void TfrmInsuranceContactEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    // Links the record to its company: with FInsuranceID 17, INSURANCEID becomes 17. This follows
    // the inherited NewRecord, as there must be a record to write to.
    cdsMain->FieldByName(QStringLiteral("INSURANCEID"))->SetAsInteger(FInsuranceID);
    // The key field's name is used twice, as the column to fill and as the name passed with the
    // table to NextAutonumberID.
    cdsMain->FieldByName(GetKeyField())
        ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(GetKeyField(), FKeyTable));
}

void TfrmInsuranceContactEditor::SaveChanges() {
    TfrmZOLTEditorSADataset::SaveChanges();
    // Whether or not the inherited step has already posted the record, it is out of edit state
    // before the updates are applied.
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->Post();
    // The argument is the number of errors tolerated; with 0 the update stops at the first.
    cdsMain->ApplyUpdates(0);
}

TDBEdit *TfrmInsuranceContactEditor::NewEdit(const QString &Label, const QString &FieldName,
                                             int Top) {
    return ContactNewEdit(this, Label, FieldName, Top);
}

TDBComboBox *TfrmInsuranceContactEditor::NewTypeBox(const QString &FieldName,
                                                    const QStringList &Choices, int Top) {
    return ContactNewTypeBox(this, FieldName, Choices, Top);
}

bool TfrmInsuranceContactEditor::Blank(QWidget *Control, const QString &Shown,
                                       const QString &Message) {
    return ContactBlank(this, Control, Shown, Message);
}

// -- shared with the patients' editors

TDBEdit *ContactNewEdit(TfrmZOLTEditorSADataset *Editor, const QString &Label,
                        const QString &FieldName, int Top) {
    auto *Edit = new TDBEdit(Editor);
    // The name comes from the field, so STREET gives "edtSTREET". Two edits on the same field in
    // one editor would get the same name.
    Edit->SetName(QStringLiteral("edt") + FieldName);
    Edit->SetParent(Editor);
    Edit->SetBounds(EditLeft, Top, EditWidth, 21);
    Edit->SetDataSource(Editor->dsrMain);
    Edit->SetDataField(FieldName);
    auto *Caption = new QLabel(Label, Editor);
    // Three pixels lower than the edit to line up the text: with Top 12 the edit covers 12 to 33
    // and the label 15 to 32.
    Caption->setGeometry(LabelLeft, Top + 3, EditLeft - LabelLeft - 6, 17);
    // The buddy is what makes the label's "&" letter move the focus to the edit.
    Caption->setBuddy(Edit);
    return Edit;
}

// Laid out like ContactNewEdit, but the caption is fixed, so an editor gets one type box at most
// if its "&Type" shortcut is to stay unique.
TDBComboBox *ContactNewTypeBox(TfrmZOLTEditorSADataset *Editor, const QString &FieldName,
                               const QStringList &Choices, int Top) {
    auto *Box = new TDBComboBox(Editor);
    Box->SetName(QStringLiteral("cbx") + FieldName);
    Box->SetParent(Editor);
    Box->SetBounds(EditLeft, Top, EditWidth, 21);
    // This style keeps the text part editable, so the choices are suggestions and another type can
    // be typed in.
    Box->SetStyle(TComboBoxStyle::csDropDown);
    TStringList Items;
    for (const QString &Choice : Choices)
        Items.Add(Choice);
    Box->SetItems(&Items);
    Box->SetDataSource(Editor->dsrMain);
    Box->SetDataField(FieldName);
    auto *Caption = new QLabel(Text("&Type"), Editor);
    Caption->setGeometry(LabelLeft, Top + 3, EditLeft - LabelLeft - 6, 17);
    Caption->setBuddy(Box);
    return Box;
}

// Returns true when the value is blank, and has then already told the user at the control. Callers
// can therefore join several checks with || and stop at the first hit. Text made only of spaces
// counts as blank.
bool ContactBlank(TfrmZOLTEditorSADataset *Editor, QWidget *Control, const QString &Shown,
                  const QString &Message) {
    if (!Shown.trimmed().isEmpty())
        return false;
    Editor->IssueAtControl(Control, QStringLiteral("Problem"), Message,
                           TZOLTFormUserNotificationType::untError);
    return true;
}

void ContactBindZipcode(TfrmZOLTEditorSADataset *Editor, TDBEdit *Zip, TDBEdit *City,
                        TDBEdit *State) {
    TypeUpperCase(State);
    TypeUpperCase(Zip);
    // The binding works on dataset fields rather than on the edits, so the field names are read
    // back from the edits. Their data fields must be set before this call.
    BindZipcodeFields(Editor, Editor->cdsMain, Zip->DataField(), City->DataField(),
                      State->DataField());
}

TZOLTDBPhoneEdit *ContactNewPhoneEdit(TfrmZOLTEditorSADataset *Editor, const QString &FieldName,
                                      int Top) {
    auto *Edit = new TZOLTDBPhoneEdit(Editor);
    Edit->SetName(QStringLiteral("edt") + FieldName);
    Edit->SetParent(Editor);
    Edit->SetBounds(EditLeft, Top, EditWidth, 21);
    Edit->SetDataSource(Editor->dsrMain);
    Edit->SetDataField(FieldName);
    // Without the application globals no default area code is set, and the edit works with what it
    // has.
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
        Edit->SetDefaultAreaCode(Globals->DefaultAreaCode);
    auto *Caption = new QLabel(Text("&Phone Number"), Editor);
    Caption->setGeometry(LabelLeft, Top + 3, EditLeft - LabelLeft - 6, 17);
    Caption->setBuddy(Edit);
    return Edit;
}

void ContactPhoneCaret(TfrmZOLTEditorSADataset *Editor, TZOLTDBPhoneEdit *Edit) {
    // Acts only on a new record, with the focus in the edit and the caret still at the start. The
    // selection then covers one character from position 1, the second in the edit. An existing
    // record or a caret placed elsewhere is left alone.
    if (Editor->cdsMain->State() == TDataSetState::dsInsert && Edit->hasFocus() &&
        Edit->cursorPosition() == 0)
        Edit->setSelection(1, 1);
}

// -- address

TfrmInsuranceAddressEditor::TfrmInsuranceAddressEditor(TComponent *AOwner)
    : TfrmInsuranceContactEditor(AOwner, QStringLiteral("INSURANCEADDRESSID"),
                                 QStringLiteral("INSADDR")) {
    SetCaption(Text("Insurance Address Editor"));
    // The rows are 28 pixels apart, from 12 to 152. Controls take their tab order from the order
    // they are made in, so the zipcode is reached before the city and state it is bound to.
    edtStreet = NewEdit(Text("&Street"), QStringLiteral("STREET"), 12);
    edtStreet->setMaxLength(40);
    edtStreet2 = NewEdit(Text("S&treet 2"), QStringLiteral("STREET2"), 40);
    edtStreet2->setMaxLength(25);
    edtZipcode = NewEdit(Text("&Zipcode"), QStringLiteral("ZIPCODE"), 68);
    edtCity = NewEdit(Text("&City"), QStringLiteral("CITY"), 96);
    edtCity->setMaxLength(25);
    edtState = NewEdit(Text("S&tate"), QStringLiteral("STATE"), 124);
    edtState->setMaxLength(2);
    cbxAddressType = NewTypeBox(QStringLiteral("ADDRESSTYPE"),
                                {Text("Claims Processing"), Text("Main Office")}, 152);
    // Comes after the three edits are made, because their pointers are used at once.
    ContactBindZipcode(this, edtZipcode, edtCity, edtState);
}

TfrmInsuranceAddressEditor::~TfrmInsuranceAddressEditor() = default;

// Both forms are whole phrases, so each can be translated on its own.
QString TfrmInsuranceAddressEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Insurance Address") : Text("insurance address");
}

bool TfrmInsuranceAddressEditor::CheckValidity() {
    if (!TfrmInsuranceContactEditor::CheckValidity())
        return false;
    // Each Blank call reports its own problem, and || stops at the first: with street and city
    // both empty, only the street is reported. Street 2 and the type are not checked and may stay
    // empty.
    if (Blank(edtStreet, edtStreet->Text(),
              Text("The address street cannot be blank.  Please enter a value for it.")) ||
        Blank(edtZipcode, edtZipcode->Text(),
              Text("Zipcode cannot be blank.  Please enter a value for it.")) ||
        Blank(edtCity, edtCity->Text(),
              Text("City cannot be blank.  Please enter a value for it.")))
        return false;
    // The setting is tested first, so when it is on Blank is not called and an empty state brings
    // no message.
    if (!ZOLTConfigItemOn(AddressConfigItems().DoNotRequireState) &&
        Blank(edtState, edtState->Text(),
              Text("State cannot be blank.  Please enter a value for it.")))
        return false;
    return true;
}

// -- phone number

TfrmInsurancePhoneNumberEditor::TfrmInsurancePhoneNumberEditor(TComponent *AOwner)
    : TfrmInsuranceContactEditor(AOwner, QStringLiteral("INSURANCEPHONENUMBERID"),
                                 QStringLiteral("INSFONE")) {
    SetCaption(Text("Insurance Phone Number Editor"));
    edtPhoneNumber = ContactNewPhoneEdit(this, QStringLiteral("PHONENUMBER"), 12);
    cbxPhoneType =
        NewTypeBox(QStringLiteral("PHONETYPE"),
                   {Text("Eligibility Hotline"), Text("Claim Questions"), Text("Main Office")}, 40);
}

TfrmInsurancePhoneNumberEditor::~TfrmInsurancePhoneNumberEditor() = default;

QString TfrmInsurancePhoneNumberEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Insurance Phone Number") : Text("insurance phone number");
}

void TfrmInsurancePhoneNumberEditor::FormShow(TObject *Sender) {
    TfrmInsuranceContactEditor::FormShow(Sender);
    // Follows the inherited FormShow because it looks at the record's state and at where the focus
    // is.
    ContactPhoneCaret(this, edtPhoneNumber);
}

bool TfrmInsurancePhoneNumberEditor::CheckValidity() {
    if (!TfrmInsuranceContactEditor::CheckValidity())
        return false;
    // The test uses the text as converted by MakeUgly, not as displayed, so a number counts as
    // blank when nothing but spaces is left after the conversion.
    const QString Stored = TZOLTDBPhoneEdit::MakeUgly(edtPhoneNumber->Text());
    return !Blank(edtPhoneNumber, Stored,
                  Text("The phone number cannot be blank.  Please enter a value for it."));
}

// -- electronic address

TfrmInsuranceElectronicAddressEditor::TfrmInsuranceElectronicAddressEditor(TComponent *AOwner)
    : TfrmInsuranceContactEditor(AOwner, QStringLiteral("ELECTRONICADDRESSID"),
                                 QStringLiteral("INSELEC")) {
    SetCaption(Text("Insurance Electronic Address Editor"));
    edtElectronicAddress = NewEdit(Text("&Address"), QStringLiteral("ELECTRONICADDRESS"), 12);
    edtElectronicAddress->setMaxLength(100);
    cbxElectronicAddressType = NewTypeBox(QStringLiteral("ELECTRONICADDRESSTYPE"),
                                          {Text("Email"), Text("Web Site"), Text("FTP Site")}, 40);
}

TfrmInsuranceElectronicAddressEditor::~TfrmInsuranceElectronicAddressEditor() = default;

QString TfrmInsuranceElectronicAddressEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Electronic Address") : Text("electronic address");
}

bool TfrmInsuranceElectronicAddressEditor::CheckValidity() {
    if (!TfrmInsuranceContactEditor::CheckValidity())
        return false;
    // Only blankness is tested. The text is not compared with the chosen type, so "abc" is
    // accepted for a web site as well as for an email.
    return !Blank(edtElectronicAddress, edtElectronicAddress->Text(),
                  Text("The electronic address cannot be blank.  Please enter a value for it."));
}
