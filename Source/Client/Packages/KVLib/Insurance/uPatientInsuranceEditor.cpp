/*
 * Edits one insurance policy of a patient, inside an open patient editor or in a window of its
 * own. CheckDatasetDataSource picks the mode: with a patient editor as parent, the record comes
 * from and returns to its frame's link dataset; otherwise a query loads the row and SaveChanges
 * applies it in a transaction. The data source's change event keeps buttons, boxes and formats in
 * step with the record, while FShowing stops that from feeding back into itself. The free
 * functions at the end open and delete policies by link number.
 */
#include "uPatientInsuranceEditor.h"

#include "uDBImageFrame.h"
#include "uInsuranceInclude.h"
#include "uPatientInsuranceFrame.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientProcedures.h"
#include "uRichViewEditSubform.h"

#include "uInsuranceIncludeShared.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTGlobals.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "KelButton.h"
#include "ZOLTDBCurrencyEdit.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTabWidget>

KV_DEFINE_CLASS(TfrmPatientInsuranceEditor, TfrmZOLTEditor)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uPatientInsuranceEditor", Source);
}

// Two keys are in use. PolicyID names the policy itself, LinkID the row that ties a policy to one
// insurance period of a patient. A window opened on its own is asked for by link number, not by
// policy number.
const QString PolicyID = QStringLiteral("PatientInsuranceID");
const QString LinkID = QStringLiteral("PatientInsuranceLinkID");
// The part after the semicolon is for negative values, shown in parentheses. A percentage is held
// as a number up to 100 and not as a fraction, so both formats work on the same Copay field.
const QString AmountFormat = QStringLiteral("$#,##0.00;($#,##0.00)");
const QString PercentFormat = QStringLiteral("#,##0.00%;(#,##0.00%)");

// Flags are stored as the text T or F. Anything other than T, an empty field included, reads as
// false.
bool IsTrue(const TField *Field) {
    return Field->AsString() == QLatin1String("T");
}

const char *FlagText(bool Value) {
    return Value ? "T" : "F";
}

QLabel *NewCaption(QWidget *Parent, const QString &Title, int X, int Y) {
    auto *Label = new QLabel(Title, Parent);
    Label->setGeometry(X, Y, 110, 20);
    return Label;
}

} // namespace

TfrmPatientInsuranceEditor::TfrmPatientInsuranceEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(Text("Patient Insurance Editor"));
    TableName = QStringLiteral("PatIns");
    SetKeyField(PolicyID);
    cdsMain->FieldDefs().Add(PolicyID, TFieldType::ftInteger);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 8, 470, 330);
    auto *General = new QWidget(pgcMain);
    pgcMain->addTab(General, Text("Policy"));
    auto *Cards = new QWidget(pgcMain);
    pgcMain->addTab(Cards, Text("Insurance Card"));
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabComments, Text("Comments"));
    pgcMain->setCurrentIndex(0);
    // The comments editor is built on the first visit to its tab. SaveChanges relies on this:
    // without an editor it leaves the stored comments alone.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgcMain->widget(Index) == tabComments)
                ShowComments();
        });
    });

    NewCaption(General, Text("Insurance Company"), 8, 10);
    // Bound to InsuranceID, so a newly chosen company arrives in the OnDataChange handler below,
    // which then fetches that company's defaults.
    fraInsurance = TZOLTSelectDataFrame::CreateBound<TInsuranceSelectDataFrame>(
        this, dsrMain, QStringLiteral("InsuranceID"));
    fraInsurance->setParent(General);
    fraInsurance->setGeometry(120, 8, 330, 24);
    NewCaption(General, Text("Subscriber"), 8, 40);
    lblSubscriber = new QLabel(General);
    lblSubscriber->setObjectName(QStringLiteral("lblSubscriber"));
    lblSubscriber->setGeometry(120, 40, 330, 20);

    NewCaption(General, Text("Contract Number"), 8, 70);
    edtClaimIDNumber =
        NewDBEdit(QStringLiteral("edtClaimIDNumber"), QStringLiteral("ClaimIDNumber"));
    edtClaimIDNumber->setParent(General);
    edtClaimIDNumber->setGeometry(120, 68, 200, 22);
    bbnSSN = new TKelButton(this);
    bbnSSN->SetName(QStringLiteral("bbnSSN"));
    bbnSSN->setParent(General);
    bbnSSN->SetCaption(Text("SSN"));
    bbnSSN->setGeometry(326, 68, 50, 22);
    connect(bbnSSN, &QPushButton::clicked, this, [this] { Guarded([&] { SSNClick(); }); });
    NewCaption(General, Text("Group Number"), 8, 98);
    edtGroupNumber = NewDBEdit(QStringLiteral("edtGroupNumber"), QStringLiteral("GroupNumber"));
    edtGroupNumber->setParent(General);
    edtGroupNumber->setGeometry(120, 96, 200, 22);
    // Contract and group numbers are printed on claims in capitals.
    for (TDBEdit *Edit : {edtClaimIDNumber, edtGroupNumber})
        connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &Typed) {
            // textEdited comes from typing and not from setText, so the rewrite does not run this
            // slot again. setText moves the cursor to the end, so its position is put back: typing
            // b between A and C gives AbC with the cursor at 2, and ABC keeps it at 2.
            if (Typed != Typed.toUpper()) {
                const int At = Edit->cursorPosition();
                Edit->setText(Typed.toUpper());
                Edit->setCursorPosition(At);
            }
        });

    NewCaption(General, Text("Co-Payment"), 8, 126);
    edtCopay = new TZOLTDBCurrencyEdit(this);
    edtCopay->SetName(QStringLiteral("edtCopay"));
    edtCopay->setParent(General);
    edtCopay->setGeometry(120, 124, 100, 22);
    edtCopay->SetDataSource(dsrMain);
    edtCopay->SetDataField(QStringLiteral("Copay"));
    // Emptied, the amount is none: the save stores 0.
    edtCopay->SetAllowEmpty(true);
    // Both buttons have the same parent, so Qt lets just one of the two be checked.
    rbnDollarAmount = new QRadioButton(Text("Dollar Amount"), General);
    rbnDollarAmount->setObjectName(QStringLiteral("rbnDollarAmount"));
    rbnDollarAmount->setGeometry(230, 124, 110, 22);
    rbnPercentOfVisit = new QRadioButton(Text("Percent of Visit"), General);
    rbnPercentOfVisit->setObjectName(QStringLiteral("rbnPercentOfVisit"));
    rbnPercentOfVisit->setGeometry(340, 124, 120, 22);
    // clicked answers the user and not setChecked, so ShowFlags can set the buttons without
    // writing the record.
    connect(rbnDollarAmount, &QAbstractButton::clicked, this,
            [this] { Guarded([&] { SetIsPercent(false); }); });
    connect(rbnPercentOfVisit, &QAbstractButton::clicked, this,
            [this] { Guarded([&] { SetIsPercent(true); }); });
    NewCaption(General, Text("Deductible"), 8, 154);
    edtDeductible = new TZOLTDBCurrencyEdit(this);
    edtDeductible->SetName(QStringLiteral("edtDeductible"));
    edtDeductible->setParent(General);
    edtDeductible->setGeometry(120, 152, 100, 22);
    edtDeductible->SetDataSource(dsrMain);
    edtDeductible->SetDataField(QStringLiteral("Deductible"));
    edtDeductible->SetAllowEmpty(true);
    chkAcceptAssignment = new QCheckBox(Text("Accept Assignment"), General);
    chkAcceptAssignment->setObjectName(QStringLiteral("chkAcceptAssignment"));
    chkAcceptAssignment->setGeometry(120, 182, 200, 22);
    chkAutomaticallyBill = new QCheckBox(Text("Automatically Bill"), General);
    chkAutomaticallyBill->setObjectName(QStringLiteral("chkAutomaticallyBill"));
    chkAutomaticallyBill->setGeometry(120, 208, 200, 22);
    BindFlag(chkAcceptAssignment, QStringLiteral("AcceptAssignment"));
    BindFlag(chkAutomaticallyBill, QStringLiteral("AutomaticallyBill"));

    fraCardFront = TZOLTFrame::Create<TfraDBImage>(this);
    fraCardFront->SetName(QStringLiteral("fraCardFront"));
    fraCardFront->setParent(Cards);
    fraCardFront->setGeometry(8, 8, 220, 150);
    fraCardBack = TZOLTFrame::Create<TfraDBImage>(this);
    fraCardBack->SetName(QStringLiteral("fraCardBack"));
    fraCardBack->setParent(Cards);
    fraCardBack->setGeometry(236, 8, 220, 150);
    for (const auto &[Frame, Field] : {std::pair{fraCardFront, "InsuranceCardFront"},
                                       std::pair{fraCardBack, "InsuranceCardBack"}}) {
        Frame->Init(2.125f, 3.375f, TZOLTScanType::stIDCard);
        Frame->OnGetReportTitle([](QString &Title, TStrings *) { Title = Text("Insurance Card"); });
        Frame->SetDataSource(dsrMain);
        Frame->SetDataField(QLatin1String(Field));
    }

    // A null Field means that the record as a whole changed, for instance by opening or
    // cancelling; otherwise one field did. FShowing is tested first because the editor's own
    // writes and format changes raise this event again.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (FShowing)
            return;
        if (!Field) {
            ShowFlags();
            return;
        }
        // A change of the company itself brings in its defaults. Opening a record comes with a
        // null Field and returns above, so a stored policy keeps its own co-payment and flags.
        if (Field->FieldName() == QLatin1String("InsuranceID"))
            InsuranceChanged();
        else if (Field->FieldName() == QLatin1String("IsPercent") ||
                 Field->FieldName() == QLatin1String("AcceptAssignment") ||
                 Field->FieldName() == QLatin1String("AutomaticallyBill"))
            ShowFlags();
    };
}

TfrmPatientInsuranceEditor::~TfrmPatientInsuranceEditor() = default;

// Ties a check box to a T/F field by hand. A click writes the field here, and ShowFlags carries
// the field back to the box.
void TfrmPatientInsuranceEditor::BindFlag(QAbstractButton *Box, const QString &Field) {
    // Field is captured by copy, since the slot lives on after this call and the reference would
    // not.
    connect(Box, &QAbstractButton::clicked, this, [this, Box, Field] {
        Guarded([&] {
            TDataSet *Data = dsrMain->DataSet();
            if (!Data || !Data->Active() || FShowing)
                return;
            // A dataset takes field values only while editing or inserting. On a record already in
            // one of these states, Edit changes nothing.
            Data->Edit();
            Data->FieldByName(Field)->SetAsString(QLatin1String(FlagText(Box->isChecked())));
        });
    });
}

// Carries the flags from the record to the controls, never the other way. It needs an open dataset
// and does nothing without one.
void TfrmPatientInsuranceEditor::ShowFlags() {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data || !Data->Active())
        return;
    FShowing = true;
    const bool Percent = IsTrue(Data->FieldByName(QStringLiteral("IsPercent")));
    rbnPercentOfVisit->setChecked(Percent);
    rbnDollarAmount->setChecked(!Percent);
    chkAcceptAssignment->setChecked(IsTrue(Data->FieldByName(QStringLiteral("AcceptAssignment"))));
    chkAutomaticallyBill->setChecked(
        IsTrue(Data->FieldByName(QStringLiteral("AutomaticallyBill"))));
    CopayFormats();
    // Ends at false whatever the value was on entry. A caller that has set FShowing itself, as
    // InsuranceChanged does, must therefore call ShowFlags after its last write.
    FShowing = false;
}

// Chooses how Copay is shown from IsPercent, so it has to run again whenever that flag changes;
// ShowFlags sees to this.
void TfrmPatientInsuranceEditor::CopayFormats() {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data || !Data->Active())
        return;
    const bool Percent = IsTrue(Data->FieldByName(QStringLiteral("IsPercent")));
    // A field of a non-numeric class gives null here and keeps its own formats.
    if (auto *Copay = dynamic_cast<TNumericField *>(Data->FieldByName(QStringLiteral("Copay")))) {
        // A new format shows the record again, which would come back here.
        const QString &Format = Percent ? PercentFormat : AmountFormat;
        if (Copay->DisplayFormat() != Format)
            Copay->SetDisplayFormat(Format);
        // Carries neither $ nor %, so the user edits the bare number in both kinds.
        Copay->SetEditFormat(QStringLiteral("0.00;(0.00)"));
    }
    // The deductible is shown as an amount whatever IsPercent says.
    if (auto *Deductible =
            dynamic_cast<TNumericField *>(Data->FieldByName(QStringLiteral("Deductible"))))
        if (Deductible->DisplayFormat() != AmountFormat)
            Deductible->SetDisplayFormat(AmountFormat);
}

bool TfrmPatientInsuranceEditor::Add(std::int32_t PatientID, std::int32_t PatientInsuranceHistoryID,
                                     QWidget *AParentForm) {
    // A new policy needs a patient editor to go into. Without one the window closes first, so that
    // no empty editor stays behind when the exception leaves.
    if (!PatientInsuranceParentOf(AParentForm)) {
        Close();
        throw Exception(QStringLiteral("Capability not suported!"));
    }
    // Both numbers are stored before the base class starts the new record, because NewRecord reads
    // them from these members.
    FAddPatientID = PatientID;
    FAddHistoryID = PatientInsuranceHistoryID;
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmPatientInsuranceEditor::Edit(int ID, QWidget *AParentForm) {
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

// Chooses where the record comes from and where it is saved. It first sets up the stand-alone
// case, the query with updates going to the database, and then switches to the frame if the parent
// is a patient editor. FFrame keeps the outcome, and SaveChanges branches on it.
void TfrmPatientInsuranceEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    FFrame = nullptr;
    // Closed before its provider is pointed elsewhere, so no rows of the earlier source remain in
    // it.
    cdsMain->Close();
    dspMain->SetResolveToDataSet(false);
    dspMain->SetDataSet(qryMain);
    if (IPatientInsuranceParent *Parent = PatientInsuranceParentOf(ParentForm())) {
        FFrame = Parent->PatientInsuranceFrame();
        UsingNativeQuery = false;
        dspMain->SetDataSet(FFrame->cdsPatInsLi);
        // Updates now go into the frame's dataset instead of being turned into statements for the
        // database.
        dspMain->SetResolveToDataSet(true);
    }
}

void TfrmPatientInsuranceEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    TDataSet *Data = dsrMain->DataSet();
    Data->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(FAddPatientID);
    Data->FieldByName(QStringLiteral("PatientInsuranceHistoryID"))->SetAsInteger(FAddHistoryID);
    // The link row gets its own number from the PatInsLi counter, apart from the key of the
    // policy.
    Data->FieldByName(LinkID)->SetAsInteger(
        ZOLTGlobals()->NextAutonumberID(LinkID, QStringLiteral("PatInsLi")));
    Data->FieldByName(QStringLiteral("RelationshipToInsured"))->SetAsString(QStringLiteral("L"));
    Data->FieldByName(QStringLiteral("AutomaticallyBill"))->SetAsString(QStringLiteral("T"));
    Data->FieldByName(QStringLiteral("AcceptAssignment"))->SetAsString(QStringLiteral("T"));
    Data->FieldByName(QStringLiteral("IsPercent"))->SetAsString(QStringLiteral("F"));
    Data->FieldByName(QStringLiteral("HasComments"))->SetAsString(QStringLiteral("F"));
    // The new policy goes last in order: with two policies in the frame it becomes 3, and without
    // a frame 1.
    Data->FieldByName(QStringLiteral("OrderID"))
        ->SetAsInteger(FFrame ? FFrame->PolicyCount() + 1 : 1);
    ShowFlags();
}

void TfrmPatientInsuranceEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    TDataSet *Data = dsrMain->DataSet();
    // An inactive company the policy still names is shown all the same.
    fraInsurance->AlwaysLoadID = Data->FieldByName(QStringLiteral("InsuranceID"))->AsString();
    // This label is not bound to a field, so it has to be filled again at each load.
    lblSubscriber->setText(SubscriberText());
    fraCardFront->Update();
    fraCardBack->Update();
    pgcMain->setTabText(pgcMain->indexOf(tabComments), Text("Comments"));
    // The mark comes from the stored flag, because the comments editor may not have been built
    // yet.
    ShowCommentsTabImage(*pgcMain, tabComments,
                         IsTrue(Data->FieldByName(QStringLiteral("HasComments"))));
    ShowFlags();
}

// Builds the number, a dash and the name; holder 1234 gives 1234 - and then the name. The holder
// is the policy's PatientID and may be someone other than the patient being edited, since other
// patients' periods can link to the same policy.
QString TfrmPatientInsuranceEditor::SubscriberText() const {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data || !Data->Active())
        return QString();
    const std::int32_t Holder = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    IPatientInsuranceParent *Parent = PatientInsuranceParentOf(ParentForm());
    QString Name, Number;
    if (Parent && Parent->PatientRecord() &&
        Parent->PatientRecord()->FieldByName(QStringLiteral("PatientID"))->AsInteger() == Holder) {
        // The person being edited, with the names as they stand unsaved.
        TDataSet *Person = Parent->PatientRecord();
        Name = BuildPatientName(Person->FieldByName(QStringLiteral("FirstName"))->AsString(),
                                Person->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                Person->FieldByName(QStringLiteral("LastName"))->AsString(),
                                Person->FieldByName(QStringLiteral("GoByName"))->AsString());
        Number = QString::number(Holder);
    } else {
        // Another holder, or no patient window: name and number come from the lookup instead of an
        // open record.
        LookupPatientNameAndNumber(nullptr, Holder, Name, Number);
    }
    return Number + QStringLiteral(" - ") + Name;
}

// Brings the chosen company's defaults into the policy: the kind of co-payment, its value and the
// assignment flag. A default that is empty leaves the policy's flag as it was, and without a
// company nothing is changed.
void TfrmPatientInsuranceEditor::InsuranceChanged() {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data || !Data->Active() || Data->FieldByName(QStringLiteral("InsuranceID"))->IsNull())
        return;
    using IDs = TInsuranceSelectDataCustomDataIDs;
    const QString Percent = fraInsurance->CustomDataValue(QLatin1String(IDs::IsPercent));
    const QString Copay = fraInsurance->CustomDataValue(QLatin1String(IDs::DefaultCopay));
    const QString Assignment = fraInsurance->CustomDataValue(QLatin1String(IDs::AcceptAssignment));
    Data->Edit();
    // Each write below raises OnDataChange, which would otherwise run ShowFlags halfway through
    // and clear FShowing early. The guard resets the member even if a write throws, so the handler
    // cannot stay blocked.
    FShowing = true;
    const auto Restore = qScopeGuard([this] { FShowing = false; });
    // Just the first letter counts: True gives T, while other non-empty text, a small t included,
    // gives F.
    if (!Percent.isEmpty())
        Data->FieldByName(QStringLiteral("IsPercent"))
            ->SetAsString(QLatin1String(FlagText(Percent.startsWith(QLatin1Char('T')))));
    // The default copay goes with its kind: a percentage is never kept as an amount.
    Currency Default;
    // The co-payment is written only when the text parses as currency; otherwise the present value
    // stays.
    if (Currency::TryFromString(Copay.trimmed(), Default))
        Data->FieldByName(QStringLiteral("Copay"))->SetAsCurrency(Default);
    if (!Assignment.isEmpty())
        Data->FieldByName(QStringLiteral("AcceptAssignment"))
            ->SetAsString(QLatin1String(FlagText(Assignment.startsWith(QLatin1Char('T')))));
    // Must stay the last step, as it ends with FShowing cleared. It is also needed, because the
    // writes above were kept from updating the controls.
    ShowFlags();
}

// Changes the kind and not the number: a co-payment of 20 goes from $20.00 to 20.00%. A value
// above 100 is therefore possible after a switch to percent, and CheckValidity stops it at saving.
void TfrmPatientInsuranceEditor::SetIsPercent(bool Value) {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data || !Data->Active())
        return;
    Data->Edit();
    Data->FieldByName(QStringLiteral("IsPercent"))->SetAsString(QLatin1String(FlagText(Value)));
    ShowFlags();
}

// Prefers the open patient record if the holder is the person being edited, so a number typed
// there but not yet saved already counts. For another holder the database is asked.
QString TfrmPatientInsuranceEditor::HolderSSN() const {
    TDataSet *Data = dsrMain->DataSet();
    const std::int32_t Holder = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    IPatientInsuranceParent *Parent = PatientInsuranceParentOf(ParentForm());
    if (Parent && Parent->PatientRecord() &&
        Parent->PatientRecord()->FieldByName(QStringLiteral("PatientID"))->AsInteger() == Holder)
        return Parent->PatientRecord()->FieldByName(QStringLiteral("SocialSecurity"))->AsString();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT SocialSecurity FROM Patients WHERE PatientID = :PatientID"));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(Holder);
    Query.Open();
    // No row at all is an error. A patient without a number still gives a row, whose empty text
    // SSNClick reports to the user.
    if (Query.Eof())
        throw Exception(QStringLiteral("Lookup SSN: Cannot find patient!"));
    return Query.Fields()[0]->AsString();
}

void TfrmPatientInsuranceEditor::SSNClick() {
    TDataSet *Data = dsrMain->DataSet();
    // Read before the record goes into edit mode, so a failed lookup or an empty number leaves the
    // policy untouched.
    const QString SSN = HolderSSN().trimmed();
    if (SSN.isEmpty()) {
        IssueAtControl(bbnSSN, Text("Problem"),
                       Text("The person that this policy belongs to does not have a social "
                            "security number filled in."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    Data->Edit();
    TField *Contract = Data->FieldByName(QStringLiteral("ClaimIDNumber"));
    // Appended and not put in place of the old text: with ABC already in the field, the number
    // follows it.
    Contract->SetAsString(Contract->AsString() + SSN);
    edtClaimIDNumber->setFocus();
}

// Builds the editor on the first visit to the tab and returns at once on later ones, so text
// already typed is not loaded over.
void TfrmPatientInsuranceEditor::ShowComments() {
    if (CommentsEditor)
        return;
    CommentsEditor = EmbedCommentsEditor(
        tabComments, *dsrMain->DataSet(), QStringLiteral("PatientInsuranceComments"), this,
        [] { return Text("Insurance Policy Comments"); },
        [this] {
            // Comment text reaches the record only in SaveChanges, so the form has to be marked as
            // changed here. The tab's mark follows the editor's present content in the same step.
            SetModified(true);
            ShowCommentsTabImage(*pgcMain, tabComments, !CommentsEditor->IsEmpty());
        });
}

// Runs the base checks first, then its own rules in order, and reports just the first that fails.
// It returns false with the message placed at the control concerned.
bool TfrmPatientInsuranceEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Brings text still being typed in a bound control into the record, so the checks see what the
    // user sees.
    Data->UpdateRecord();
    // An empty co-payment counts as zero and passes; SaveChanges later stores that zero.
    const Currency Copay = Data->FieldByName(QStringLiteral("Copay"))->IsNull()
                               ? Currency()
                               : Data->FieldByName(QStringLiteral("Copay"))->AsCurrency();
    // Stays null while no rule fails, which is how the end of the method tells success. For a
    // percentage, 100 itself passes and 100.01 does not.
    QWidget *At = nullptr;
    QString Problem;
    if (Data->FieldByName(QStringLiteral("InsuranceID"))->IsNull() ||
        Data->FieldByName(QStringLiteral("InsuranceID"))->AsInteger() <= 0) {
        At = fraInsurance;
        Problem = Text("The insurance company cannot be blank.  You must select an insurance "
                       "company.");
    } else if (Copay < Currency()) {
        At = edtCopay;
        Problem = Text("The co-payment cannot be blank and must be greater than or equal to "
                       "zero.");
    } else if (IsTrue(Data->FieldByName(QStringLiteral("IsPercent"))) &&
               Copay > Currency::FromInt64(100)) {
        At = edtCopay;
        Problem = Text("The co-payment is set as a fraction of the visit's price.  The "
                       "percentage cannot be greater than 100% and cannot be less than 0%.");
    }
    if (!At)
        return true;
    IssueAtControl(At, Text("Problem"), Problem, TZOLTFormUserNotificationType::untError);
    return false;
}

// Completes the record, posts it, and then hands it to the patient frame or to the database,
// depending on FFrame. The steps depend on their order: comments and zeros must be in the record
// before it is posted, and it must be posted before updates are applied.
void TfrmPatientInsuranceEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TDataSet *Data = dsrMain->DataSet();
    // Without an editor the tab was not opened, and the stored comments and their flag stay as
    // they are.
    if (CommentsEditor) {
        Data->Edit();
        CommentsEditor->SaveToField();
        Data->FieldByName(QStringLiteral("HasComments"))
            ->SetAsString(QLatin1String(FlagText(!CommentsEditor->IsEmpty())));
    }
    // An emptied amount is none, as the validity check reads it; the columns hold no NULL.
    for (const char *Name : {"Copay", "Deductible"})
        if (TField *Amount = Data->FieldByName(QLatin1String(Name)); Amount->IsNull()) {
            Data->Edit();
            Amount->SetAsCurrency(Currency());
        }
    // Posts an edit still open, so that it is among the changes applied below.
    Data->CheckBrowseMode();
    const std::int32_t Holder = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    if (FFrame) {
        // Goes into the patient frame's dataset, as set up in CheckDatasetDataSource. The 0 allows
        // no errors, so a result above 0 means that the policy was not taken over.
        if (cdsMain->ApplyUpdates(0) > 0)
            throw Exception(FormClassName(this) +
                            QStringLiteral(": The policy could not be saved."));
    } else {
        TdatUpdatePatIns Update;
        Update.WorkingPatientID = Holder;
        // The handler comes from a local object, so it is removed after success and on an
        // exception alike, before Update goes out of scope.
        dspMain->BeforeUpdateRecord = Update.Handler();
        try {
            ZOLTAdminApplyInTransaction({cdsMain});
        } catch (...) {
            dspMain->BeforeUpdateRecord = nullptr;
            throw;
        }
        dspMain->BeforeUpdateRecord = nullptr;
    }
    // Reached after a successful save only, since both branches above leave by an exception when
    // they fail.
    AppMessage(this, QString(), 30, Holder, 0);
}

// Lets the base class answer first and then replaces the text for the kinds listed here. The
// parameter hides the file's Text helper, hence the leading colons.
void TfrmPatientInsuranceEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 2:
        Text = QStringLiteral("Patients");
        break;
    case 3:
        Text = ::Text("Insurance Policy");
        break;
    case 4:
        Text = ::Text("insurance policy");
        break;
    case 1002: {
        // On its own the editor loads the link's row; the key is the link's number.
        bool Ok = false;
        // Turned into an integer first, so what is joined to the statement is a number. Text that
        // does not parse asks for link -1.
        const int Link = FPassedEditID.toInt(&Ok);
        Text = QStringLiteral(
                   "SELECT PatInsLi.*, PatIns.PatientID, PatIns.InsuranceID, PatIns.Deductible, "
                   "PatIns.IsPercent, PatIns.Copay, PatIns.GroupNumber, PatIns.ClaimIDNumber, "
                   "PatIns.AcceptAssignment, PatIns.InsuranceCardFront, PatIns.InsuranceCardBack,  "
                   "PatIns.HasComments, PatIns.PatientInsuranceComments FROM PatInsLi INNER JOIN "
                   "PatIns ON PatInsLi.PatientInsuranceID = PatIns.PatientInsuranceID WHERE "
                   "PatInsLi.PatientInsuranceLinkID = ") +
               QString::number(Ok ? Link : -1);
        break;
    }
    default:
        break;
    }
}

// Drops an edit still pending before the base class closes the form. After a save nothing is
// pending, because SaveChanges has posted the record, so this concerns unsaved changes.
void TfrmPatientInsuranceEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    if (TDataSet *Data = dsrMain->DataSet();
        Data && Data->Active() &&
        (Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert))
        Data->Cancel();
    TfrmZOLTEditor::FormClose(Sender, Action);
}

// Shows the policy of one link in a window of its own. ID is the link number. A stand-alone window
// already open for that link is brought forward, and a new one is made only if there is none.
void EditPatientInsuranceMDIModal(int ID, TZOLTFormHandler *FormHandler, QWidget *ParentForm) {
    bool Found = false;
    GetExistingWindow(QStringLiteral("TfrmPatientInsuranceEditor"),
                      [&](TForm *Form, bool &Cancel, bool &Result) {
                          auto *Editor = static_cast<TfrmPatientInsuranceEditor *>(Form);
                          // Opened on its own, an editor was asked for a link; one inside a
                          // patient editor is that window's own.
                          if (!PatientInsuranceParentOf(Editor->ParentForm()) &&
                              Editor->FPassedEditID == QString::number(ID)) {
                              BringToFrontExistingWindow(Form);
                              // Found takes the answer out of the callback. FormHandler is not
                              // used in this case, and the window stays in the mode it was opened
                              // in.
                              Found = Result = Cancel = true;
                          }
                      });
    if (Found)
        return;
    // With a handler the window is modal and reports to it; without one it is an ordinary MDI
    // window.
    auto *Editor =
        FormHandler
            ? TfrmZOLTForm::CreateMDIModal<TfrmPatientInsuranceEditor>(&Application(), FormHandler)
            : TfrmZOLTForm::CreateMDI<TfrmPatientInsuranceEditor>(&Application());
    Editor->Edit(ID, ParentForm);
}

void EditPatientInsuranceMDI(int ID, QWidget *ParentForm) {
    EditPatientInsuranceMDIModal(ID, nullptr, ParentForm);
}

// Asks for confirmation, then removes the link from the patient frame's dataset unless another
// patient still depends on the policy. A declined question gives false, while a vanished link or a
// policy still in use leaves through Abort. The closing message goes out in each of these cases as
// well as after success, so it does not prove that something was deleted.
bool DeletePatientInsurance(std::int32_t PatientInsuranceLinkID, bool Verify, QWidget *ParentForm) {
    IPatientInsuranceParent *Parent = PatientInsuranceParentOf(ParentForm);
    // Without a patient window the message carries 0 as the person.
    const std::int32_t PersonID = Parent ? Parent->PatientInsuranceFrame()->PatientID() : 0;
    if (!PrepareToDelete(Verify, Text("Are you sure you want to delete this insurance?"),
                         ParentForm, QStringLiteral("Patients"), 4)) {
        AppMessage(nullptr, QString(), 61, PersonID, 0);
        return false;
    }
    if (Parent) {
        TfraPatientInsurance *Frame = Parent->PatientInsuranceFrame();
        // The Locate below both tests that the link is there and makes it the current row, which
        // the field reads and the Delete then work on.
        TClientDataSet *Links = Frame->cdsPatInsLi;
        // Gone already (deleted elsewhere): the windows show what is left.
        if (!Links->Locate(LinkID, Variant(PatientInsuranceLinkID))) {
            AppMessage(nullptr, QString(), 61, PersonID, 0);
            // Abort raises the silent exception, so the caller gets no return value and the user
            // no error message.
            Abort();
        }
        // The count is needed only when this patient holds the policy; a link to someone else's
        // policy goes without it.
        const bool OwnPolicy =
            Links->FieldByName(QStringLiteral("PatientID"))->AsInteger() == PersonID;
        if (OwnPolicy) {
            // Other patients' periods still reaching the policy keep it.
            TZOLTAbstractQuery Count;
            // Counts links from other patients' periods and leaves out this patient's own. A
            // policy linked from two periods of this patient and one of another gives 1, which is
            // enough to stop the deletion.
            Count.SQL()->SetText(
                QStringLiteral("SELECT Count(PatInsHi.PatientID) AS TOTALCOUNT FROM PatInsHi\n"
                               "INNER JOIN PatInsLi ON PatInsLi.PatientInsuranceHistoryID = "
                               "PatInsHi.PatientInsuranceHistoryID\n"
                               "WHERE PatInsHi.PatientID <> :PatientID\n"
                               "AND PatInsLi.PatientInsuranceID = :PatientInsuranceID"));
            Count.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PersonID);
            Count.ParamByName(PolicyID)->SetAsInteger(Links->FieldByName(PolicyID)->AsInteger());
            Count.Open();
            if (!Count.Eof() && Count.Fields()[0]->AsInteger() > 0) {
                const QString Problem =
                    Text("This insurance policy is linked to by at least one other patient in "
                         "the system.  It cannot be deleted until all links to this insurance "
                         "have been deleted.");
                // A parent of another form class gives null: the message is then left out, but the
                // deletion is stopped all the same.
                if (auto *Form = dynamic_cast<TfrmZOLTForm *>(ParentForm))
                    Form->IssueAtControl(Frame->grdPatIns, Text("Problem"), Problem,
                                         TZOLTFormUserNotificationType::untError);
                AppMessage(nullptr, QString(), 61, PersonID, 0);
                Abort();
            }
        }
        Links->Delete();
    }
    AppMessage(nullptr, QString(), 61, PersonID, 0);
    return true;
}
