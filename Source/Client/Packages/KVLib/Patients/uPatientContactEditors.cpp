/*
 * Edits and deletes rows that belong to one patient: addresses, phone numbers, employment periods
 * and additional cards. A common base fills in the patient and key of a new row, posts it, applies
 * it and sends the editor's message, while the derived editors build the controls and add their
 * checks. The work happens on cdsMain, and dspMain leads to the list the row goes into. In the
 * employment editor CheckValidity has to run before SaveChanges, because it leaves behind the
 * older period that saving must end. The delete functions work on whichever row is current in the
 * Patient Editor's datasets.
 */
#include "uPatientContactEditors.h"

#include "uDBImageFrame.h"
#include "uInsuranceContactEditors.h"
#include "uZipcodeEditor.h"
#include "uPatientInclude.h"
#include "uPatientSelectDataFrames.h"

#include "ZOLTDBPhoneEdit.h"
#include "uZOLTEditor.h"
#include "uZOLTEditorInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"
#include "uZOLTSelectDataFrame.h"
#include "uPatientEditor.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <limits>
#include <vector>

KV_DEFINE_CLASS(TfrmPatientChildEditor, TfrmZOLTEditorSADataset)
KV_DEFINE_CLASS(TfrmPatientAddressEditor, TfrmPatientChildEditor)
KV_DEFINE_CLASS(TfrmPatientPhoneNumberEditor, TfrmPatientChildEditor)
KV_DEFINE_CLASS(TfrmPatientEmploymentHistoryEditor, TfrmPatientChildEditor)
KV_DEFINE_CLASS(TfrmAdditionalCardEditor, TfrmPatientChildEditor)

namespace {

// The English literal is itself the lookup key in this translation context, and Qt returns it
// unchanged when there is no translation. Rewording a literal therefore also needs the translation
// entry to be updated.
QString Text(const char *Source) {
    return QCoreApplication::translate("uPatientContactEditors", Source);
}

// The one permission key used here: Add checks the edit right under it, FormNeedString hands it
// out, and the deletes pass it to PrepareToDelete.
const QString PatientsKey = QStringLiteral("Patients");


// A date field's day number; 0 when empty.
double DayOf(const TField *Field) {
    // A null pointer counts as an empty field as well. The callers compare the result with 0 to
    // find a missing date.
    if (!Field || Field->IsNull())
        return 0;
    // The time of day is dropped so that periods compare by whole days: 45000.75 and 45000.25 both
    // become 45000.
    return std::floor(double(Field->AsDateTime()));
}

} // namespace

// -- the common part

TfrmPatientChildEditor::TfrmPatientChildEditor(TComponent *AOwner, const QString &KeyField,
                                               const QString &KeyTable, int Msg, bool Rights)
    : TfrmZOLTEditorSADataset(AOwner)
    , FKeyTable(KeyTable)
    , FMsg(Msg)
    , FRights(Rights) {
    // The key field named here is read back through GetKeyField, to number a new row and to find
    // rows in the employment list.
    SetKeyField(KeyField);
    resize(400, 230);
}

// Stores the patient for NewRecord, makes the rights check where the editor wants one, then hands
// over to the two-argument Add. The ID has to be stored first, since the new row takes its
// PatientID from it.
bool TfrmPatientChildEditor::Add(std::int32_t PatientID, TDataSet *Dataset, QWidget *ParentForm) {
    FPatientID = PatientID;
    if (FRights) {
        // Adding a row changes the person: the edit right, not the add right.
        bool Granted = false;
        // Refused or failed, the check ends in Cancel before control leaves. A refusal returns
        // false, while an exception still reaches the caller.
        try {
            Granted = ZOLTCheckPermission(FormClassName(this), PatientsKey,
                                          TZOLTPermissionFlag::perEdit, false);
        } catch (...) {
            Cancel(true);
            throw;
        }
        if (!Granted) {
            Cancel(true);
            return false;
        }
        // While this is set, FormNeedString does not answer kind 2 with the Patients key, because
        // the right has just been checked here.
        FAddChecked = true;
    }
    // The flag is cleared on both ways out. Left set after an exception, it would also withhold
    // the key from a later Edit on the same form.
    try {
        const bool Result = Add(Dataset, ParentForm);
        FAddChecked = false;
        return Result;
    } catch (...) {
        FAddChecked = false;
        throw;
    }
}

// Turns an EAbort, the silent exception, into a plain false. Other exceptions pass through to the
// caller.
bool TfrmPatientChildEditor::Edit(TDataSet *Dataset, QWidget *AParentForm) {
    try {
        return TfrmZOLTEditorSADataset::Edit(Dataset, AParentForm);
    } catch (const EAbort &) {
        return false;
    }
}

// The inherited answer comes first and is then replaced for kind 2. The address and employment
// editors, built with Rights true, give the Patients key except during Add; the phone and card
// editors, built with false, do not give it. Inside this method the parameter Text hides the
// translating function of the same name.
void TfrmPatientChildEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = FRights && !FAddChecked ? PatientsKey : QString();
}

// Gives the new row its owner and, where a key table was named, its next autonumber. The card
// editor names no table and writes its own key after this call.
void TfrmPatientChildEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    cdsMain->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    if (!FKeyTable.isEmpty())
        cdsMain->FieldByName(GetKeyField())
            ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(GetKeyField(), FKeyTable));
}

// Posts the row, applies it through the provider and only then announces it. An exception on the
// way means that no message is sent.
void TfrmPatientChildEditor::SaveChanges() {
    TfrmZOLTEditorSADataset::SaveChanges();
    // An insert or edit still in progress is posted first, so that the change is among those
    // ApplyUpdates sends.
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->Post();
    // The person is read from the row and not from FPatientID, which Add sets but Edit does not.
    const std::int32_t Person = cdsMain->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    // The argument 0 tolerates no errors, and the result is the number of errors met, so anything
    // above 0 means the row was not applied.
    if (cdsMain->ApplyUpdates(0) > 0)
        throw Exception(FormClassName(this) + QStringLiteral(": The row could not be saved."));
    // Each editor passes its own message number to the constructor, for example 26 for addresses
    // and 27 for phone numbers. With 0 nothing would be sent.
    if (FMsg)
        AppMessage(this, QString(), FMsg, Person, 0);
}

TDBEdit *TfrmPatientChildEditor::NewEdit(const QString &Label, const QString &FieldName, int Top) {
    return ContactNewEdit(this, Label, FieldName, Top);
}

TDBComboBox *TfrmPatientChildEditor::NewTypeBox(const QString &FieldName,
                                                const QStringList &Choices, int Top) {
    return ContactNewTypeBox(this, FieldName, Choices, Top);
}

// True means the value is missing and validation has to stop, so callers join these checks with ||
// or negate the last one to get their own result.
bool TfrmPatientChildEditor::Blank(QWidget *Control, const QString &Shown, const QString &Message) {
    return ContactBlank(this, Control, Shown, Message);
}

// Runs the blank check on an empty text in place of the control's own, so that a control which
// does hold a value can be reported too. Callers return the negated result from CheckValidity.
bool TfrmPatientChildEditor::Problem(QWidget *Control, const QString &Message) {
    return ContactBlank(this, Control, QString(), Message);
}

// -- address

TfrmPatientAddressEditor::TfrmPatientAddressEditor(TComponent *AOwner)
    : TfrmPatientChildEditor(AOwner, QStringLiteral("PatientAddressID"), QStringLiteral("PatAddr"),
                             26, true) {
    SetCaption(Text("Patient Address Editor"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebOk, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    edtStreet = NewEdit(Text("Street Address (Line &1)"), QStringLiteral("Street"), 12);
    edtStreet2 = NewEdit(Text("Street Address (Line &2)"), QStringLiteral("Street2"), 40);
    edtZipcode = NewEdit(Text("&Zipcode"), QStringLiteral("Zipcode"), 68);
    edtCity = NewEdit(Text("&City"), QStringLiteral("City"), 96);
    edtState = NewEdit(Text("S&tate"), QStringLiteral("State"), 124);
    edtState->setMaxLength(2);
    cbxAddressType = NewTypeBox(QStringLiteral("AddressType"), {Text("Home"), Text("Work")}, 152);
    // Needs all three edits, so it comes after they have been created.
    ContactBindZipcode(this, edtZipcode, edtCity, edtState);
}

TfrmPatientAddressEditor::~TfrmPatientAddressEditor() = default;

QString TfrmPatientAddressEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Patient / Non-Patient Address")
                       : Text("patient / non-patient address");
}

bool TfrmPatientAddressEditor::CheckValidity() {
    if (!TfrmPatientChildEditor::CheckValidity())
        return false;
    // The || chain stops at the first blank field, so the user sees one message at a time, in the
    // order street, zipcode, city. The second street line and the address type are not checked
    // here.
    if (Blank(edtStreet, edtStreet->Text(),
              Text("The street address cannot be blank.  Please enter the street address.")) ||
        Blank(edtZipcode, edtZipcode->Text(),
              Text("The zipcode cannot be blank.  Please enter the zipcdoe.")) ||
        Blank(edtCity, edtCity->Text(), Text("The city cannot be blank.  Please enter the city.")))
        return false;
    // With the configuration item on, the state is not looked at and the address passes. Otherwise
    // a blank state fails it.
    return ZOLTConfigItemOn(AddressConfigItems().DoNotRequireState) ||
           !Blank(edtState, edtState->Text(),
                  Text("The state cannot be blank.  Please enter the state."));
}

// -- phone number

TfrmPatientPhoneNumberEditor::TfrmPatientPhoneNumberEditor(TComponent *AOwner)
    : TfrmPatientChildEditor(AOwner, QStringLiteral("PatientPhoneNumberID"),
                             QStringLiteral("PatFone"), 27, false) {
    SetCaption(Text("Patient Phone Number Editor"));
    edtPhoneNumber = ContactNewPhoneEdit(this, QStringLiteral("PhoneNumber"), 12);
    cbxPhoneType =
        NewTypeBox(QStringLiteral("PhoneType"),
                   {Text("Home"), Text("Work"), Text("Pager"), Text("Cellular Phone")}, 40);
    // Bound once the copy shows its columns: a database without the extension column (the
    // local server's so far) shows no extension box.
    edtPhoneExtension = NewEdit(Text("E&xtension"), QString(), 68);
    // Runs each time cdsMain opens, so the columns of that dataset decide whether the box shows.
    // The constructor cannot decide it, as it leaves the edit without a field name.
    cdsMain->AfterOpen = [this](TDataSet *Data) {
        const bool Has = Data->FindField(QStringLiteral("PhoneExtension")) != nullptr;
        edtPhoneExtension->setVisible(Has);
        if (Has)
            edtPhoneExtension->SetDataField(QStringLiteral("PhoneExtension"));
    };
}

TfrmPatientPhoneNumberEditor::~TfrmPatientPhoneNumberEditor() = default;

QString TfrmPatientPhoneNumberEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Patient / Non-Patient Phone Number")
                       : Text("patient / non-patient phone number");
}

void TfrmPatientPhoneNumberEditor::FormShow(TObject *Sender) {
    TfrmPatientChildEditor::FormShow(Sender);
    ContactPhoneCaret(this, edtPhoneNumber);
}

bool TfrmPatientPhoneNumberEditor::CheckValidity() {
    if (!TfrmPatientChildEditor::CheckValidity())
        return false;
    // The test is made on what MakeUgly returns for the shown text, not on the displayed text
    // itself.
    return !Blank(edtPhoneNumber, TZOLTDBPhoneEdit::MakeUgly(edtPhoneNumber->Text()),
                  Text("Phone number can not be blank.  Please enter a value for it."));
}

// -- employment history

TfrmPatientEmploymentHistoryEditor::TfrmPatientEmploymentHistoryEditor(TComponent *AOwner)
    : TfrmPatientChildEditor(AOwner, QStringLiteral("EmploymentHistoryID"),
                             QStringLiteral("PatEmpHi"), 28, true) {
    SetButtons(EditorButtons({TZOLTEditorButton::oebOk, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    resize(440, 380);
    auto *Dates = new QGroupBox(Text("Dates"), this);
    Dates->setGeometry(12, 12, 400, 150);
    // The form owns the picker, but the group box is its parent, so Top counts from the upper edge
    // of the box. The parent is set before the geometry for that reason.
    auto DatePicker = [&](const char *Name, const char *Field, const char *Caption, int Top) {
        auto *Picker = new TKelDBDatePicker(this);
        Picker->SetName(QLatin1String(Name));
        Picker->setParent(Dates);
        Picker->setGeometry(100, Top, 120, 22);
        Picker->SetDataSource(dsrMain);
        Picker->SetDataField(QLatin1String(Field));
        auto *Label = new QLabel(Text(Caption), Dates);
        Label->setGeometry(10, Top + 2, 85, 20);
        return Picker;
    };
    dtpStartDate = DatePicker("dtpStartDate", "StartDate", "&Start Date", 22);
    chkCurrent = new QCheckBox(Text("&This is the patient's current employment status"), Dates);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    chkCurrent->setGeometry(10, 50, 380, 20);
    // Uses clicked, which Qt emits for the user's click but not for setChecked. ShowRow can
    // therefore tick the box for a loaded row without CurrentClick writing to that row's end date.
    connect(chkCurrent, &QCheckBox::clicked, this,
            [this](bool Checked) { Guarded([&] { CurrentClick(Checked); }); });
    dtpEndDate = DatePicker("dtpEndDate", "EndDate", "&End Date", 76);
    lblInstructions =
        new QLabel(Text("The employment history dates do not necessarily need to be the EXACT "
                        "dates that the patient changed jobs.  The dates just need to be set to "
                        "cover all visits that the patient has come in for since his/her job has "
                        "changed."),
                   Dates);
    lblInstructions->setWordWrap(true);
    lblInstructions->setGeometry(10, 100, 380, 46);

    cbxEmploymentStatus = new TKelDBIDComboBox(this);
    cbxEmploymentStatus->SetName(QStringLiteral("cbxEmploymentStatus"));
    cbxEmploymentStatus->setParent(this);
    cbxEmploymentStatus->setGeometry(110, 172, 200, 22);
    FillEmploymentStatusComboBox(*cbxEmploymentStatus);
    cbxEmploymentStatus->SetDataSource(dsrMain);
    cbxEmploymentStatus->SetDataField(QStringLiteral("EmploymentStatus"));
    (new QLabel(Text("Status"), this))->setGeometry(12, 174, 90, 20);

    rbnEmployerList = new QRadioButton(Text("Choose Employer from List"), this);
    rbnEmployerList->setObjectName(QStringLiteral("rbnEmployerList"));
    rbnEmployerList->setGeometry(12, 204, 200, 20);
    rbnEmployerManual = new QRadioButton(Text("Manually Enter Employer"), this);
    rbnEmployerManual->setObjectName(QStringLiteral("rbnEmployerManual"));
    rbnEmployerManual->setGeometry(220, 204, 200, 20);
    fraEmployer = TZOLTSelectDataFrame::CreateBound<TEmployerSelectDataFrame>(
        this, dsrMain, QStringLiteral("EmployerID"));
    fraEmployer->setObjectName(QStringLiteral("fraEmployer"));
    fraEmployer->setParent(this);
    fraEmployer->setGeometry(12, 230, 400, 24);
    // Sits at the same height as fraEmployer. ShowRow and SetListMode show one of the two and hide
    // the other.
    edtEmployer = NewEdit(Text("Emplo&yer"), QStringLiteral("Employer"), 230);
    // One handler serves both buttons, the clicked one deciding the mode. B is captured by value
    // because the loop variable is gone by the time of the click. As with the check box,
    // setChecked in ShowRow does not trigger it.
    for (QRadioButton *B : {rbnEmployerList, rbnEmployerManual})
        connect(B, &QRadioButton::clicked, this,
                [this, B] { Guarded([&] { SetListMode(B == rbnEmployerList); }); });
    edtOccupation = NewEdit(Text("Occ&upation (optional)"), QStringLiteral("Occupation"), 262);
}

TfrmPatientEmploymentHistoryEditor::~TfrmPatientEmploymentHistoryEditor() = default;

QString TfrmPatientEmploymentHistoryEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Patient / Non-Patient Employment")
                       : Text("patient / non-patient employment");
}

// Starts the new period today. ShowRow comes last because it reads the row, and an empty end date
// makes it tick the current box.
void TfrmPatientEmploymentHistoryEditor::NewRecord() {
    TfrmPatientChildEditor::NewRecord();
    cdsMain->FieldByName(QStringLiteral("StartDate"))->SetAsDateTime(Date());
    ShowRow();
}

void TfrmPatientEmploymentHistoryEditor::PrepareToEdit(QWidget *AParentForm) {
    TfrmPatientChildEditor::PrepareToEdit(AParentForm);
    ShowRow();
}

// Brings the controls that have no field of their own, the check box and the two radio buttons, in
// line with the row. An empty end date is what marks a period as current.
void TfrmPatientEmploymentHistoryEditor::ShowRow() {
    const bool Current = cdsMain->FieldByName(QStringLiteral("EndDate"))->IsNull();
    chkCurrent->setChecked(Current);
    dtpEndDate->setVisible(!Current);
    const TField *Employer = cdsMain->FieldByName(QStringLiteral("EmployerID"));
    // A null or empty EmployerID means the employer was typed by hand, so such a row opens in
    // manual mode.
    const bool FromList = !Employer->IsNull() && !Employer->AsString().isEmpty();
    if (FromList)
        fraEmployer->AlwaysLoadID = Employer->AsString();
    (FromList ? rbnEmployerList : rbnEmployerManual)->setChecked(true);
    fraEmployer->setVisible(FromList);
    edtEmployer->setVisible(!FromList);
}

// Stores the tick as the end date itself: ticking clears it, unticking fills in yesterday, so with
// today as day 45000 the field gets 44999 for the user to adjust.
void TfrmPatientEmploymentHistoryEditor::CurrentClick(bool Checked) {
    // Fields can be written only while the dataset is in an edit or insert state.
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    TField *End = cdsMain->FieldByName(QStringLiteral("EndDate"));
    if (Checked)
        End->Clear();
    else
        End->SetAsDateTime(Date() - 1);
    dtpEndDate->setVisible(!Checked);
}

void TfrmPatientEmploymentHistoryEditor::SetListMode(bool FromList) {
    // Going from the list to manual entry carries the chosen employer's name into the edit. The
    // visibility test limits this to a real change of mode: a second click on the manual button
    // finds the frame hidden and leaves the typed name alone. EmployerID stays until SaveChanges.
    if (!FromList && fraEmployer->isVisible() && !fraEmployer->CheckIsNull()) {
        if (cdsMain->State() == TDataSetState::dsBrowse)
            cdsMain->Edit();
        cdsMain->FieldByName(QStringLiteral("Employer"))->SetAsString(fraEmployer->DataName());
    }
    fraEmployer->setVisible(FromList);
    edtEmployer->setVisible(!FromList);
}

// Checks the row's own dates and status first, then compares it with the person's other periods.
// It may ask the user to end an older open period; it only records the answer, and SaveChanges
// carries it out.
bool TfrmPatientEmploymentHistoryEditor::CheckValidity() {
    if (!TfrmPatientChildEditor::CheckValidity())
        return false;
    // Makes the bound controls write their pending input to the fields, because the checks below
    // read the fields and not the controls.
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->UpdateRecord();
    // Forgets a consent given in an earlier attempt, since the dates may have been changed in
    // between.
    FCloseID = 0;
    const TField *StartField = cdsMain->FieldByName(QStringLiteral("StartDate"));
    const double Start = DayOf(StartField);
    const double End = DayOf(cdsMain->FieldByName(QStringLiteral("EndDate")));
    if (Start == 0)
        return !Problem(dtpStartDate, Text("The start date of the employment history period "
                                           "cannot be blank.  Please enter a value for it."));
    if (!chkCurrent->isChecked() && End == 0)
        return !Problem(dtpEndDate,
                        Text("You have selected that this is not the patient's current "
                             "employment.  Since it is not, you need to specify an end date.  If "
                             "this is the current employment, check the current employment "
                             "check box."));
    // Equal days pass, so a period may last a single day.
    if (End != 0 && End < Start)
        return !Problem(dtpStartDate, Text("The start date must be less than the end date."));
    if (cdsMain->FieldByName(QStringLiteral("EmploymentStatus"))->AsString().trimmed().isEmpty()) {
        // The result is not returned straight away as in the checks above, because the list is
        // opened first for the user to choose from.
        Problem(cbxEmploymentStatus, Text("The employment status must be selected."));
        cbxEmploymentStatus->showPopup();
        return false;
    }

    // The person's other periods, from the list this row goes into.
    struct TPeriod {
        // Start and End hold whole day numbers from DayOf, with 0 in End for a period that is
        // still open.
        std::int32_t ID;
        double Start, End;
    };
    std::vector<TPeriod> Others;
    // When an existing row is edited, the list already contains it. Its ID is needed to leave it
    // out, or the period would overlap with itself.
    const std::int32_t Own = cdsMain->FieldByName(GetKeyField())->AsInteger();
    if (TDataSet *List = dspMain->DataSet(); List && List->Active()) {
        // The scan moves the list's current row, so the key is kept in order to return to it
        // afterwards.
        const Variant At = List->FieldByName(GetKeyField())->Value();
        // Keeps controls bound to the list from following the scan row by row. They are enabled
        // again only after the old position has been restored.
        List->DisableControls();
        for (List->First(); !List->Eof(); List->Next()) {
            const std::int32_t ID = List->FieldByName(GetKeyField())->AsInteger();
            if (ID != Own)
                Others.push_back({ID, DayOf(List->FieldByName(QStringLiteral("StartDate"))),
                                  DayOf(List->FieldByName(QStringLiteral("EndDate")))});
        }
        // An empty list gives no key to return to, so Locate is skipped.
        if (!VarIsNull(At) && !VarIsClear(At))
            List->Locate(GetKeyField(), At);
        List->EnableControls();
    }
    // Stands for the end of an open period, so that the overlap test below needs no special case:
    // every start day lies before infinity.
    constexpr double Open = std::numeric_limits<double>::infinity();
    const double Until = End == 0 ? Open : End;
    for (const TPeriod &Other : Others) {
        double OtherUntil = Other.End == 0 ? Open : Other.End;
        // A second open-ended period after an open-ended one: the old one may end the day
        // before, when that still leaves it a day.
        if (Until == Open && OtherUntil == Open && Start > Other.Start && FCloseID == 0) {
            // Suppose the old period is open from day 100 and the new one from day 150. On yes the
            // old one counts as ending on day 149 and the two no longer meet; on no it stays open
            // and the overlap test refuses the row. With both starting on day 100 the question is
            // not asked, as no day would remain for the old one. Once one period has been chosen
            // for closing, a further open one is refused as well.
            if (AppMsgBox(Text("Question"), Text("Question"),
                          Text("There is already an employment history record that goes to "
                               "current.  Would you like to close the old record out and make "
                               "this record the new history to current?"),
                          QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                          TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                          GetFormHandler()) == TZOLTMessageBoxResult::frYes) {
                // Only noted here. The list row stays unchanged until SaveChanges, so a check that
                // fails later leaves nothing to undo.
                FCloseID = Other.ID;
                FCloseEnd = TDateTime(Start - 1);
                OtherUntil = Start - 1;
            }
        }
        // Both ends count as part of a period. 100 to 149 and 150 to 200 do not overlap, since 150
        // <= 149 is false, but 100 to 150 and 150 to 200 share day 150 and are refused.
        if (Start <= OtherUntil && Other.Start <= Until) {
            // The row is refused, so a consent given earlier in this loop must not stay behind.
            FCloseID = 0;
            return !Problem(dtpStartDate,
                            Text("The start date overlaps with another employment history "
                                 "record.  Please change the dates to not overlap, or change the "
                                 "record this one overlaps with."));
        }
    }
    return true;
}

// Settles which employer field counts, ends the older period the user agreed to close, and leaves
// posting and applying to the common part.
void TfrmPatientEmploymentHistoryEditor::SaveChanges() {
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    // Visibility serves as the mode here. Qt reports a widget as visible only while its window is
    // shown too, so this has to run before the form is hidden; otherwise the other branch would
    // clear EmployerID.
    if (fraEmployer->isVisible()) {
        // In list mode the employer's name is stored next to its ID. With nothing chosen, Employer
        // keeps its value.
        if (!fraEmployer->CheckIsNull())
            cdsMain->FieldByName(QStringLiteral("Employer"))->SetAsString(fraEmployer->DataName());
    } else {
        // A hand-typed employer must not keep an old list ID, or ShowRow would open the row in
        // list mode next time.
        cdsMain->FieldByName(QStringLiteral("EmployerID"))->Clear();
    }
    // The open period the user agreed to end, before this one goes in and the list is told.
    const std::int32_t CloseID = FCloseID;
    // Cleared before the work starts, so that one consent is used for one attempt to save.
    FCloseID = 0;
    if (TDataSet *List = dspMain->DataSet(); CloseID != 0 && List) {
        const Variant At = List->FieldByName(GetKeyField())->Value();
        // If the old period is no longer in the list, nothing is closed and saving goes on.
        if (List->Locate(GetKeyField(), Variant(CloseID))) {
            List->Edit();
            List->FieldByName(QStringLiteral("EndDate"))->SetAsDateTime(FCloseEnd);
            List->Post();
        }
        if (!VarIsNull(At) && !VarIsClear(At))
            List->Locate(GetKeyField(), At);
    }
    TfrmPatientChildEditor::SaveChanges();
}

// -- additional card

TfrmAdditionalCardEditor::TfrmAdditionalCardEditor(TComponent *AOwner)
    : TfrmPatientChildEditor(AOwner, QStringLiteral("PatCardID"), QString(), 177, false) {
    SetCaption(Text("Additional Card Editor"));
    resize(520, 300);
    edtPatCardName = NewEdit(Text("Card Name"), QStringLiteral("PatCardName"), 12);
    // Works out the title when it is asked for, so a changed card name shows up. A card named
    // Dental gives "Additional Card - 'Dental'"; without a name or an open dataset the plain title
    // remains.
    auto Title = [this] {
        const QString Name = cdsMain->Active()
                                 ? cdsMain->FieldByName(QStringLiteral("PatCardName"))->AsString()
                                 : QString();
        return Name.isEmpty() ? Text("Additional Card")
                              : Text("Additional Card - '") + Name + QLatin1Char('\'');
    };
    auto Image = [&](const char *Name, const char *Field, int Left) {
        auto *Frame = TZOLTFrame::Create<TfraDBImage>(this);
        Frame->SetName(QLatin1String(Name));
        Frame->setParent(this);
        Frame->setGeometry(Left, 44, 220, 160);
        Frame->Init(2.125f, 3.375f, TZOLTScanType::stIDCard);
        // The callback holds its own copy of Title, because it outlives the constructor in which
        // Title is a local variable.
        Frame->OnGetReportTitle([Title](QString &Value, TStrings *) { Value = Title(); });
        Frame->SetDataSource(dsrMain);
        Frame->SetDataField(QLatin1String(Field));
        return Frame;
    };
    fraFront = Image("fraFront", "PatCardFront", 12);
    fraBack = Image("fraBack", "PatCardBack", 240);
}

TfrmAdditionalCardEditor::~TfrmAdditionalCardEditor() = default;

QString TfrmAdditionalCardEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Additional Card") : Text("additional card");
}

void TfrmAdditionalCardEditor::NewRecord() {
    TfrmPatientChildEditor::NewRecord();
    // This key is a GUID string created on the client, so the card needs no autonumber.
    cdsMain->FieldByName(QStringLiteral("PatCardID"))->SetAsString(ZOLTLib::CreateGUIDAsString());
    // Both frames are refreshed once the new row is complete, as PrepareToEdit does after loading
    // an existing one.
    fraFront->Update();
    fraBack->Update();
}

void TfrmAdditionalCardEditor::PrepareToEdit(QWidget *AParentForm) {
    TfrmPatientChildEditor::PrepareToEdit(AParentForm);
    fraFront->Update();
    fraBack->Update();
}

bool TfrmAdditionalCardEditor::CheckValidity() {
    if (!TfrmPatientChildEditor::CheckValidity())
        return false;
    return !Blank(edtPatCardName, edtPatCardName->Text(),
                  Text("The name of the additional card cannot be blank.  Please enter a value "
                       "for it."));
}

// -- deleting

namespace {

// Deletes the dataset's current row once PrepareToDelete agrees. True means that deleting was
// allowed: a null, closed or empty dataset also gives true, with no row removed.
bool DeleteCurrent(TDataSet *Dataset, bool Verify, QWidget *Form, const QString &Question) {
    if (!PrepareToDelete(Verify, Question, Form, PatientsKey, 4))
        return false;
    if (Dataset && Dataset->Active() && !Dataset->IsEmpty())
        Dataset->Delete();
    return true;
}

// Gives null both for a null form and for a form of another class, so each caller has to deal with
// null.
TfrmPatientEditor *EditorOf(QWidget *Form) {
    return dynamic_cast<TfrmPatientEditor *>(Form);
}

} // namespace

// The row's ID is not looked up: the Patient Editor has made its row current.
bool DeletePatientAddress(std::int32_t, bool Verify, QWidget *Form) {
    // Without a Patient Editor the dataset is null: PrepareToDelete still runs, but no row is
    // removed.
    TfrmPatientEditor *Editor = EditorOf(Form);
    return DeleteCurrent(Editor ? Editor->CurrentAddresses() : nullptr, Verify, Form,
                         Text("Are you sure you want to delete this patient address?"));
}

bool DeletePatientPhoneNumber(std::int32_t, bool Verify, QWidget *Form) {
    TfrmPatientEditor *Editor = EditorOf(Form);
    return DeleteCurrent(Editor ? Editor->CurrentPhones() : nullptr, Verify, Form,
                         Text("Are you sure you want to delete this patient phone number?"));
}

bool DeletePatientEmployment(std::int32_t EmploymentHistoryID, bool Verify, QWidget *Form) {
    TfrmPatientEditor *Editor = EditorOf(Form);
    TZOLTSearchWaitCursor Wait;
    if (!DeleteCurrent(Editor ? Editor->cdsEmployment : nullptr, Verify, Form,
                       Text("Are you sure you want to delete this employment history?")))
        return false;
    // Sent only after DeleteCurrent has agreed. The history ID serves just this message, not the
    // choice of the row, and the person is 0 when the form is not a Patient Editor.
    AppMessage(nullptr, QString(), 58, Editor ? Editor->PatientID() : 0, EmploymentHistoryID);
    return true;
}

// The card's delete asks the same right as the other three lists.
bool DeleteAdditionalCard(const QString &, bool Verify, QWidget *Form) {
    // Differs from the other three deletes in treating a missing Patient Editor as an error,
    // raised before the user is asked anything.
    TfrmPatientEditor *Editor = EditorOf(Form);
    if (!Editor)
        throw Exception(
            QStringLiteral("DeleteAdditionalCard : Form not called from Patient Editor!"));
    return DeleteCurrent(Editor->cdsCards, Verify, Form,
                         Text("Are you sure you wish to delete this card?"));
}
