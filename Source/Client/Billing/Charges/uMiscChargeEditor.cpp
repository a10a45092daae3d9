/*
 * Edits one miscellaneous charge, kept as two rows: a Trans row of type B in cdsMain and a
 * MiscChrg row in cdsMiscChrg, tied together by DetailID holding the MiscChargeID. Add and Edit
 * run the base editor with the window held back, put the account in place and only then show the
 * form. The chosen account lives in FPatientID and reaches the Trans row only in SaveChanges,
 * which sends both rows and the account recalculation in one batch and then announces the change.
 * FLoading is set while code fills the description box, so that only the user's typing counts as a
 * modification. The functions at the end open, add and delete charges from outside the form.
 */
#include "uMiscChargeEditor.h"
#include "uLedgerApplyEditor.h"

#include "uAccounting.h"
#include "uAccountingConsts.h"
#include "uLegacyData.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPracticeSelectDataFrames.h"
#include "uRichViewEditSubform.h"
#include "uTransactionLockRule.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTUIHelper.h"
#include "ZOLT.DB.Lib.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "ZOLTDBCurrencyEdit.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/SysUtils.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmMiscChargeEditor, TfrmZOLTEditor)

namespace {

QString McText(const char *Source) {
    return LedgerApply::Text(Source);
}

// The key of this editor's list of descriptions. The box is built with it, LoadDescriptions fills
// the box by it and HandMessageEx compares incoming changes with it, so all of them have to use
// the same value.
const QString McDescriptionType = QStringLiteral("A190DDE3B566412CACF12E03791FB075");
constexpr int McDescriptionSize = 50;

// Used from two sides: SaveChanges takes only the log text, while DeleteMiscCharge hands over the
// whole kind.
TLedgerApplyKind McMiscChargeKind() {
    TLedgerApplyKind K;
    K.TypeLetter = QStringLiteral("B");
    K.LogText = McText("Miscellaneous Charge");
    K.DeleteQuestion = McText("Are you sure you want to delete this miscellaneous charge?");
    return K;
}

} // namespace

TfrmMiscChargeEditor::TfrmMiscChargeEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(McText("Miscellaneous Charge Editor"));
    TableName = QStringLiteral("Trans");
    SetKeyField(QStringLiteral("TransactionID"));
    cdsMain->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);

    auto *Query = new TZOLTAbstractQuery(this);
    Query->SetName(QStringLiteral("qryMiscChrg"));
    Query->SQL()->SetText(
        QStringLiteral("SELECT * FROM MiscChrg WHERE MiscChargeID = :MiscChargeID"));
    // The fields exist only once the query is open, so the key flag is set after each opening.
    // With upWhereKeyOnly below, an update finds its row by the fields flagged pfInKey, and
    // without this flag it would have nothing to find the row by.
    Query->AfterOpen = [](TDataSet *DataSet) {
        if (TField *Field = DataSet->FindField(QStringLiteral("MiscChargeID")))
            Field->SetProviderFlags(Field->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
    };
    auto *Provider = new TDataSetProvider(this);
    Provider->SetName(QStringLiteral("dspMiscChrg"));
    Provider->SetDataSet(Query);
    // An update names its row by MiscChargeID alone; the old values of the other columns are not
    // compared.
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    cdsMiscChrg = new TClientDataSet(this);
    cdsMiscChrg->SetName(QStringLiteral("cdsMiscChrg"));
    cdsMiscChrg->SetProvider(Provider);
    // Kept for the life of the form: SelectAccountClick passes it to the patient search, whose
    // answer arrives in ZOLTSearchSelectResult.
    FSearchReceiver = NewSearchSelectForwarder(this, this);

    resize(640, 460);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QGridLayout;
    Layout->addLayout(Top);
    auto *lblAccount = new QLabel(McText("Account"), Client);
    bedPatientID = new QLineEdit(Client);
    bedPatientID->setObjectName(QStringLiteral("bedPatientID"));
    bedPatientID->setReadOnly(true);
    // A line edit has no clicked signal, so eventFilter watches the box and turns a mouse release
    // or the space bar into the account search.
    bedPatientID->installEventFilter(this);
    bbnPatientID = new TKelButton(this);
    bbnPatientID->SetName(QStringLiteral("bbnPatientID"));
    bbnPatientID->setParent(Client);
    bbnPatientID->SetCaption(QStringLiteral("..."));
    bbnPatientID->setFixedWidth(28);
    bbnPatientID->OnClick = [this](TObject *) { SelectAccountClick(); };
    lblAccount->setBuddy(bedPatientID);
    Top->addWidget(lblAccount, 0, 0);
    auto *AccountLine = new QHBoxLayout;
    AccountLine->addWidget(bedPatientID, 1);
    AccountLine->addWidget(bbnPatientID);
    Top->addLayout(AccountLine, 0, 1);
    auto *lblDescription = new QLabel(McText("Charge Description"), Client);
    // The box is not bound to a data source, so this callback writes its text into cdsMiscChrg by
    // hand.
    cbxMiscChargeDescription = NewLedgerDescription(
        Client, btnOptions, McDescriptionType, McDescriptionSize, [this](const QString &Value) {
            // Two cases are passed over: text put in by the code itself while FLoading is set,
            // which would otherwise mark an untouched charge as modified, and text arriving while
            // the detail row is not open.
            if (FLoading || !cdsMiscChrg->Active())
                return;
            ZOLTDBLib::EditMode(cdsMiscChrg);
            cdsMiscChrg->FieldByName(QStringLiteral("MiscChargeDescription"))->SetAsString(Value);
            SetModified(true);
        });
    cbxMiscChargeDescription->setObjectName(QStringLiteral("cbxMiscChargeDescription"));
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
    lblDescription->setBuddy(cbxMiscChargeDescription);
    Top->addWidget(lblDescription, 1, 0);
    auto *DescriptionLine = new QHBoxLayout;
    DescriptionLine->addWidget(cbxMiscChargeDescription, 1);
    DescriptionLine->addWidget(btnOptions);
    Top->addLayout(DescriptionLine, 1, 1);

    pgeMain = new QTabWidget(Client);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    Layout->addWidget(pgeMain, 1);
    tabInformation = new QWidget(pgeMain);
    pgeMain->addTab(tabInformation, McText("Charge Information"));
    tabComments = new QWidget(pgeMain);
    pgeMain->addTab(tabComments, McText("Comments"));
    // The comments editor is built when its page first comes to the front, not with the form.
    connect(pgeMain, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgeMain->widget(Index) == tabComments)
                ShowComments();
        });
    });
    auto *Page = new QVBoxLayout(tabInformation);
    auto *grpInformation = new QGroupBox(McText("Information"), tabInformation);
    auto *Info = new QGridLayout(grpInformation);
    edtTransactionAmount = new TZOLTDBCurrencyEdit(this);
    edtTransactionAmount->SetName(QStringLiteral("edtTransactionAmount"));
    edtTransactionAmount->setParent(grpInformation);
    edtTransactionAmount->SetDataSource(dsrMain);
    edtTransactionAmount->SetDataField(QStringLiteral("TransactionAmount"));
    auto *lblAmount = new QLabel(McText("&Amount"), grpInformation);
    lblAmount->setBuddy(edtTransactionAmount);
    fdpTransactionDate = new TKelDBDatePicker(this);
    fdpTransactionDate->SetName(QStringLiteral("fdpTransactionDate"));
    fdpTransactionDate->setParent(grpInformation);
    fdpTransactionDate->SetDataSource(dsrMain);
    fdpTransactionDate->SetDataField(QStringLiteral("TransactionDate"));
    // A charge always has its date.
    fdpTransactionDate->SetAbleToClear(false);
    auto *lblDate = new QLabel(McText("Charge &Date"), grpInformation);
    lblDate->setBuddy(fdpTransactionDate);
    Info->addWidget(lblAmount, 0, 0);
    Info->addWidget(edtTransactionAmount, 0, 1);
    Info->addWidget(lblDate, 0, 2);
    Info->addWidget(fdpTransactionDate, 0, 3);
    Info->setColumnStretch(4, 1);
    Page->addWidget(grpInformation);
    auto *grpProvider = new QGroupBox(McText("Provider This Charge Goes Towards"), tabInformation);
    auto *ProviderLine = new QHBoxLayout(grpProvider);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DoctorID"));
    fraProvider->setParent(grpProvider);
    fraProvider->setMinimumHeight(24);
    auto *lblProvider = new QLabel(McText("&Provider"), grpProvider);
    lblProvider->setBuddy(fraProvider);
    ProviderLine->addWidget(lblProvider);
    ProviderLine->addWidget(fraProvider, 1);
    Page->addWidget(grpProvider);
    auto *grpLocation = new QGroupBox(McText("Location Information"), tabInformation);
    auto *LocationLine = new QHBoxLayout(grpLocation);
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LocationID"));
    fraLocation->setParent(grpLocation);
    fraLocation->setMinimumHeight(24);
    auto *lblLocation = new QLabel(McText("&Location"), grpLocation);
    lblLocation->setBuddy(fraLocation);
    LocationLine->addWidget(lblLocation);
    LocationLine->addWidget(fraLocation, 1);
    Page->addWidget(grpLocation);
    Page->addStretch(1);
}

TfrmMiscChargeEditor::~TfrmMiscChargeEditor() = default;

// Gives 0 while no record is open. EditMiscChargeMDI compares this with the charge it looks for,
// so a window without a record does not match a real, positive ID.
std::int32_t TfrmMiscChargeEditor::TransactionID() const {
    return cdsMain->Active() && !cdsMain->IsEmpty()
               ? cdsMain->FieldByName(QStringLiteral("TransactionID"))->AsInteger()
               : 0;
}

bool TfrmMiscChargeEditor::Add(std::int32_t APatientID, TDateTime ATransactionDate,
                               QWidget *AParentForm) {
    // The window is kept from showing while the base class creates the record, so that the account
    // and the date are in place when it appears. The caller's setting is put back before each
    // return.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    TfrmZOLTEditor::Add(AParentForm);
    if (!cdsMain->Active()) {
        AutoShowForm = Shown;
        return false;
    }
    // Zero or less leaves the account open for the user to choose; CheckValidity refuses to save
    // until one is chosen.
    if (APatientID > 0)
        SetPatientID(APatientID);
    // A zero date means that none was given, and the new record keeps the date it has. Otherwise
    // the time of day is cut off: 45000.75 is stored as 45000.
    if (double(ATransactionDate) != 0.0) {
        ZOLTDBLib::EditMode(cdsMain);
        cdsMain->FieldByName(QStringLiteral("TransactionDate"))
            ->SetAsDateTime(DateOf(ATransactionDate));
    }
    AutoShowForm = Shown;
    // With AutoShowForm off the result is true as soon as the record is ready, and showing the
    // form is left to the caller.
    return Shown ? ClassFormShow() : true;
}

// Gives false without showing anything when no record came back for TransactionID. Otherwise the
// lock check comes before the account is filled in, and the window appears last.
bool TfrmMiscChargeEditor::Edit(int TransactionID, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    TfrmZOLTEditor::Edit(TransactionID, AParentForm);
    if (!cdsMain->Active() || cdsMain->IsEmpty()) {
        AutoShowForm = Shown;
        return false;
    }
    // A locked charge is kept from changes like every other ledger row.
    if (!ReadOnly() && TransactionEditAccess(TransactionID, *LedgerLockChecks()) !=
                           TTransactionEditAccess::teaEdit)
        SetReadOnly(true);
    FPatientID = cdsMain->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    // False keeps the provider stored with the charge. True would replace it with the patient's
    // present provider and put the record into edit mode merely by opening it.
    ShowAccount(false);
    // Comes after the loading, so that filling the form does not count as a change by the user.
    SetModified(false);
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

void TfrmMiscChargeEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    pgeMain->setCurrentWidget(tabInformation);
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    // The account is copied only if one is known already. Add sets its account after this, and
    // SaveChanges compares FPatientID with the row once more, so the stored row gets the account
    // either way.
    if (Field("PatientID")->AsInteger() != FPatientID && FPatientID > 0)
        Field("PatientID")->SetAsInteger(FPatientID);
    // The letter has to stay B: both statements in DeleteMiscCharge look for this type, and a row
    // with another letter would not be found by them.
    Field("TransactionType")->SetAsString(QStringLiteral("B"));
    Field("TransactionDate")->SetAsDateTime(Date());
    Field("TransactionAmount")->SetAsCurrency(Currency());
    Field("LinkedTransactionID")->SetAsInteger(0);
    Field("PostStatus")->SetAsString(QStringLiteral("P"));
    // Starts as F; SaveChanges sets it again from the comments editor if the comments page was
    // opened.
    Field("HasComments")->SetAsString(QStringLiteral("F"));
    Field("UserID")->SetAsInteger(LedgerApply::LoggedInUser());
}

// Opens the MiscChrg row that belongs to the record in cdsMain. The base call comes first, because
// the state of cdsMain afterwards decides between a new detail row and the stored one.
void TfrmMiscChargeEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert;
    // The account can be chosen only while the charge is new. SelectAccountClick relies on this
    // enabled state as well.
    bedPatientID->setEnabled(Adding);
    bbnPatientID->setEnabled(Adding);
    // The cast holds because the constructor gave this provider a TZOLTAbstractQuery. Another kind
    // of dataset there would need a change here too.
    auto *Query = static_cast<TZOLTAbstractQuery *>(cdsMiscChrg->Provider()->DataSet());
    // Both are closed first, since a new parameter value takes effect only when the query is
    // opened again.
    cdsMiscChrg->Close();
    Query->Close();
    // Put back when the method is left, also by the exception below.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    if (Adding) {
        // The key is drawn before anything is saved, so that both rows can carry it: if it is 812,
        // DetailID and MiscChargeID are both 812 and a later Edit finds the detail row through
        // DetailID.
        const std::int32_t Key = ZOLTGlobals()->NextAutonumberID(QStringLiteral("MiscChargeID"),
                                                                 QStringLiteral("MiscChrg"));
        cdsMain->FieldByName(QStringLiteral("DetailID"))->SetAsInteger(Key);
        // No charge has the key -1, so the query returns the columns without a row, and the new
        // row is appended to that empty set.
        Query->ParamByName(QStringLiteral("MiscChargeID"))->SetAsInteger(-1);
        cdsMiscChrg->Open();
        cdsMiscChrg->Append();
        cdsMiscChrg->FieldByName(QStringLiteral("MiscChargeID"))->SetAsInteger(Key);
    } else {
        Query->ParamByName(QStringLiteral("MiscChargeID"))
            ->SetAsInteger(cdsMain->FieldByName(QStringLiteral("DetailID"))->AsInteger());
        cdsMiscChrg->Open();
        // A charge whose detail row is gone is not opened at all, rather than shown with an empty
        // description that a save could not store anywhere.
        if (cdsMiscChrg->IsEmpty())
            throw Exception(McText("Could not find Misc Charge Record!"));
    }
    fraProvider->AlwaysLoadID = cdsMain->FieldByName(QStringLiteral("DoctorID"))->AsString();
    fraLocation->AlwaysLoadID = cdsMain->FieldByName(QStringLiteral("LocationID"))->AsString();
    // The mark on the tab follows the comment text itself, not the HasComments field.
    ShowCommentsTabImage(
        *pgeMain, tabComments,
        !cdsMain->FieldByName(QStringLiteral("TransactionComments"))->AsString().isEmpty());
    // The list is filled before the text is set, because refilling a combo box can change what
    // stands in its edit line.
    LoadDescriptions();
    cbxMiscChargeDescription->setEditText(
        cdsMiscChrg->FieldByName(QStringLiteral("MiscChargeDescription"))->AsString());
}

void TfrmMiscChargeEditor::LoadDescriptions() {
    // The rollback restores the value found here. When OpenDatasets calls this, FLoading therefore
    // stays true after the return, and the setEditText that follows there is still covered.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    LoadLedgerDescriptions(cbxMiscChargeDescription, McDescriptionType);
}

// Changes only FPatientID, the account box and the provider; PatientID in the row is left for
// SaveChanges.
void TfrmMiscChargeEditor::SetPatientID(std::int32_t Value) {
    FPatientID = Value;
    ShowAccount(true);
}

// Shows the account of FPatientID as number and name. With ResetProvider it also moves the charge
// to that patient's provider, which changes the record; Edit passes false, SetPatientID true.
void TfrmMiscChargeEditor::ShowAccount(bool ResetProvider) {
    TField *Doctor = cdsMain->FieldByName(QStringLiteral("DoctorID"));
    // Without an account the box says so, and a reset clears the provider as well, since there is
    // no patient to take one from.
    if (FPatientID <= 0) {
        bedPatientID->setText(McText("No Account Selected"));
        if (ResetProvider) {
            ZOLTDBLib::EditMode(cdsMain);
            Doctor->Clear();
        }
        return;
    }
    TZOLTAbstractQuery Patient;
    Patient.SQL()->SetText(QStringLiteral(
        "SELECT PatientID, FirstName, MiddleName, LastName, GoByName, PatientGeneration, "
        "DoctorID, ChartNumber FROM Patients WHERE PatientID = :PatientID"));
    Patient.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Patient.Open();
    if (Patient.Eof())
        throw Exception(McText("Patient Not Found!"));
    QString Name, Number;
    LookupPatientNameAndNumber(&Patient, FPatientID, Name, Number);
    bedPatientID->setText(Number + QStringLiteral(" - ") + Name);
    if (ResetProvider) {
        ZOLTDBLib::EditMode(cdsMain);
        const std::int32_t PatientDoctor =
            Patient.FieldByName(QStringLiteral("DoctorID"))->AsInteger();
        // A patient without a provider reads as 0, and the field is then cleared to null instead
        // of storing 0. A patient with provider 7 gives the charge 7.
        if (PatientDoctor > 0)
            Doctor->SetAsInteger(PatientDoctor);
        else
            Doctor->Clear();
        // The frame is told the new provider too, as OpenDatasets did for the one first loaded.
        fraProvider->AlwaysLoadID = Doctor->AsString();
        SetModified(true);
    }
}

void TfrmMiscChargeEditor::SelectAccountClick() {
    // The enabled state is tested here because an event filter sees an event before the widget
    // does, so eventFilter may call this for a disabled box. The box is disabled for a stored
    // charge, whose account is fixed.
    if (ReadOnly() || !bedPatientID->isEnabled())
        return;
    SelectPatient(this, FSearchReceiver.get());
}

void TfrmMiscChargeEditor::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                  TZOLTSearchCancel &) {
    // An empty answer or an ID of zero or less counts as no choice, and the present account and
    // provider stay. The test for an empty value has to come before the conversion to an integer.
    const std::int32_t Key = !VarIsClear(ID) && ID.AsInteger() > 0 ? ID.AsInteger() : 0;
    if (Key > 0)
        SetPatientID(Key);
}

bool TfrmMiscChargeEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == bedPatientID) {
        if (Event->type() == QEvent::MouseButtonRelease ||
            (Event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space)) {
            Guarded([&] { SelectAccountClick(); });
            // The space bar is used up here. The mouse release goes on to the line edit, which
            // needs it to finish the press it has already handled.
            return Event->type() == QEvent::KeyPress;
        }
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// Builds the comments editor once. While FComments is null the page has not been opened, and
// SaveChanges takes that to mean that the comments are unchanged.
void TfrmMiscChargeEditor::ShowComments() {
    if (FComments)
        return;
    // The caption is given as a function, so it reads the account box whenever it is asked for.
    // The second function uses FComments, which is assigned only when this call returns.
    FComments = EmbedCommentsEditor(
        tabComments, *cdsMain, QStringLiteral("TransactionComments"), this,
        [this] { return McText("Charge Comments: ") + bedPatientID->text(); },
        [this] {
            SetModified(true);
            ShowCommentsTabImage(*pgeMain, tabComments, !FComments->IsEmpty());
        });
}

void TfrmMiscChargeEditor::SetReadOnly(bool Value) {
    TfrmZOLTEditor::SetReadOnly(Value);
    for (QWidget *W : std::initializer_list<QWidget *>{
             cbxMiscChargeDescription, btnOptions, fraProvider, fraLocation, fdpTransactionDate})
        W->setEnabled(!Value);
    edtTransactionAmount->setReadOnly(Value);
    // The account controls are only ever switched off here. Switching them on with the others
    // would let a stored charge change its account, which OpenDatasets rules out.
    if (Value) {
        bedPatientID->setEnabled(false);
        bbnPatientID->setEnabled(false);
    }
}

void TfrmMiscChargeEditor::Problem(QWidget *At, const QString &Message) {
    // The information page is brought forward first: a message about the location would otherwise
    // point at a control hidden behind the comments page.
    pgeMain->setCurrentWidget(tabInformation);
    IssueAtControl(At, McText("Problem"), Message, TZOLTFormUserNotificationType::untError);
}

bool TfrmMiscChargeEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Takes over what is still only typed in the bound controls, so that the tests below judge the
    // values on the screen and not the earlier ones in the record.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    // Tests FPatientID and not the PatientID field, because the field gets the chosen account only
    // in SaveChanges.
    if (FPatientID <= 0) {
        Problem(bedPatientID, McText("You have not select a person to apply this miscellaneous "
                                     "charge to.  Please select a person."));
        return false;
    }
    if (cbxMiscChargeDescription->currentText().trimmed().isEmpty()) {
        Problem(cbxMiscChargeDescription, McText("A description has not been entered for this "
                                                 "charge.  Please enter a description."));
        return false;
    }
    // A future date is a question, not an error. Both sides are whole days, so a charge dated
    // today at 15:00 passes without it and one dated tomorrow asks. Any answer but Yes returns the
    // user to the date.
    if (DateOf(cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()) > Date()) {
        pgeMain->setCurrentWidget(tabInformation);
        if (AppMsgBox(McText("Problem"), McText("Problem"),
                      McText("You have set the charge date for a future date.  Are you sure you "
                             "want to do this?"),
                      QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                      nullptr) != TZOLTMessageBoxResult::frYes) {
            fdpTransactionDate->setFocus();
            return false;
        }
    }
    // A location that was never set reads as 0, so null and 0 are both refused.
    if (cdsMain->FieldByName(QStringLiteral("LocationID"))->AsInteger() <= 0) {
        Problem(fraLocation, McText("There is no location selected.  Please select a location."));
        return false;
    }
    return true;
}

void TfrmMiscChargeEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Read before posting, since a post ends the insert state. It decides which setting governs
    // the log entry, LogAdds or LogEdits, and whether the entry is written as 1 or 2.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert;
    const std::int32_t Transaction = TransactionID();
    const std::int32_t Patient = FPatientID;
    {
        // The charge and the recalculation that reads it go to the server as one batch.
        TZOLTTransaction Batch;
        LegacyDataSvcClient().SetReadsSeePending(true);
        if (Adding ? LedgerApply::ConfigOn("LogAdds", true)
                   : LedgerApply::ConfigOn("LogEdits", true))
            LedgerApply::LogEntry(Adding ? 1 : 2, Patient, McMiscChargeKind().LogText);
        // The account is moved from FPatientID into the row here, and only if it differs, so an
        // unchanged account does not become part of the update.
        ZOLTDBLib::EditMode(cdsMain);
        TField *PatientField = cdsMain->FieldByName(QStringLiteral("PatientID"));
        if (PatientField->AsInteger() != Patient)
            PatientField->SetAsInteger(Patient);
        // Has to come before the post, or the comments would miss this save. If the page was never
        // opened, the stored text and HasComments both stay as they are.
        if (FComments) {
            FComments->SaveToField();
            cdsMain->FieldByName(QStringLiteral("HasComments"))
                ->SetAsString(FComments->IsEmpty() ? QStringLiteral("F") : QStringLiteral("T"));
        }
        // Posting only ends the editing on the client. The next call sends the pending changes of
        // both datasets, so each has to be posted by then.
        ZOLTDBLib::PostIfNeeded(cdsMain);
        ZOLTDBLib::PostIfNeeded(cdsMiscChrg);
        ZOLTAdminApplyInTransaction({cdsMain, cdsMiscChrg});
        // Follows the sending of the rows, because the account is recalculated from them.
        LegacyDataSvcClient().CommitUpdatingAccounts({Transaction}, {Patient});
        Batch.Commit();
    }
    // From now on the charge is a stored one, and its account is fixed as in OpenDatasets. An
    // exception in the batch skips these lines, so the account can still be changed after a failed
    // save.
    bedPatientID->setEnabled(false);
    bbnPatientID->setEnabled(false);
    // A local variable whose address travels in the message: a receiver has to read it during the
    // call and must not keep the pointer.
    TTransactionModified Modified;
    Modified.TransactionID = Transaction;
    Modified.TransactionType = QStringLiteral("B");
    Modified.PatientID = Patient;
    AppMessage(this, QString(), 43, Patient, reinterpret_cast<TZOLTMessageParam>(&Modified));
}

// The base class answers first, and the kinds handled here replace its text; for all others its
// answer stands. Kinds 3 and 4 are the same name, once as a title and once in lower case.
void TfrmMiscChargeEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 2:
        Text = QLatin1String(TransactionsPermission);
        break;
    case 3:
        Text = LedgerApply::Text("Miscellaneous Charge");
        break;
    case 4:
        Text = LedgerApply::Text("miscellaneous charge");
        break;
    default:
        break;
    }
}

// When the patient of this charge changes, the account is read again and the provider reset, which
// marks the form as modified even if the user typed nothing. Other patients and read-only charges
// are passed over.
void TfrmMiscChargeEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    // The patient changed: the provider follows again.
    if (Msg == 3 && FPatientID > 0 && std::int32_t(Param1) == FPatientID && !ReadOnly() &&
        cdsMain->Active())
        SetPatientID(FPatientID);
}

void TfrmMiscChargeEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTEditor::HandMessageEx(Sender, Msg);
    // Only the list is refilled, under FLoading, so a change to the descriptions elsewhere does
    // not write to this charge.
    if (IsDescriptionChange(Msg, McDescriptionType))
        LoadDescriptions();
}

// -- the routines

bool uMiscChargeEditor::EditMiscChargeMDI(std::int32_t TransactionID) {
    // The result tells whether an open window was reused: true when the charge was already on the
    // screen, false when a new editor was made for it. It says nothing about whether the charge
    // was found.
    bool Found = false;
    GetExistingWindow(
        QStringLiteral("TfrmMiscChargeEditor"), [&](TForm *Form, bool &Cancel, bool &Result) {
            // The cast depends on the class name given to the search above; the two have to be
            // changed together.
            if (static_cast<TfrmMiscChargeEditor *>(Form)->TransactionID() == TransactionID) {
                BringToFrontExistingWindow(Form);
                Found = Result = Cancel = true;
            }
        });
    if (Found)
        return true;
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmMiscChargeEditor>(&Application());
    Editor->Edit(TransactionID, nullptr);
    return false;
}

TfrmMiscChargeEditor *uMiscChargeEditor::AddMiscChargeMDI(std::int32_t PatientID, TDateTime Date) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmMiscChargeEditor>(&Application());
    // A patient of zero or less leaves the account to the user, and a zero date keeps the one the
    // new record starts with.
    Editor->Add(PatientID, Date, nullptr);
    return Editor;
}

bool uMiscChargeEditor::DeleteMiscCharge(std::int32_t TransactionID, bool Verify, QWidget *) {
    // The type is part of the condition, so the ID of another kind of ledger row finds nothing
    // here.
    return TfrmLedgerApplyEditor::DeleteLedgerRows(
        McMiscChargeKind(),
        QStringLiteral("SELECT TransactionID, LinkedTransactionID, PatientID FROM Trans WHERE "
                       "TransactionID = :ID AND TransactionType = 'B'"),
        TransactionID, Verify, [TransactionID] {
            // Finds the detail row through DetailID of the Trans row, so it has to run while that
            // row still exists. Afterwards the inner select would be empty and the MiscChrg row
            // would stay behind.
            TZOLTAbstractQuery Query;
            Query.SQL()->SetText(QStringLiteral(
                "DELETE FROM MiscChrg WHERE MiscChargeID IN (SELECT DetailID FROM Trans WHERE "
                "TransactionID = :TransactionID AND TransactionType = 'B')"));
            Query.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
            Query.ExecSQL();
        });
}
