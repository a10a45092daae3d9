/*
 * Edits one visit: its ledger row in cdsMain, its visit row in cdsVisits, and the lines, ledger
 * lines, service codes, notes and claim codes in further client datasets. Add and Edit load these
 * copies with FLoading set, which holds back the change reactions, and show the window at the end.
 * Every page, line editor and code editor then changes the copies in memory. SaveChanges posts
 * them and applies them all in one transaction, and only after the commit are other windows told.
 * Deleting a visit and opening visit windows by number or from an encounter are here as well.
 */
#include "uVisitEditor.h"
#include "uChargeControls.h"

#include "uAccounting.h"
#include "uBillingNeighbourWindows.h"
#include "uAccountingConsts.h"
#include "uDiagnosisData.h"
#include "uDiagnosisDropDown.h"
#include "uDiagnosisManager.h"
#include "uPatientManager.h"
#include "uEncounterData.h"
#include "uInsuranceIncludeShared.h"
#include "uKelvaCodeDropDown.h"
#include "uLegacyData.h"
#include "uPatientData.h"
#include "uPatientProcedures.h"
#include "uPracticeSelectDataFrames.h"
#include "uProcedureData.h"
#include "uRichViewEditSubform.h"
#include "uTaskInclude.h"
#include "uTransactionLockRule.h"
#include "uPastBilledProcedures.h"
#include "uTreatmentEditor.h"
#include "uVisitClaimCodes.h"
#include "uVisitConditionCodeEditor.h"
#include "uVisitConditionOccurrenceEditor.h"
#include "uVisitValueCodeEditor.h"

#include "uZOLTAdminDataLib.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "ZOLT.DB.Lib.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "ZOLTDBCurrencyEdit.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

KV_DEFINE_CLASS(TfrmVisitEditor, TfrmZOLTEditor)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uVisitEditor", Source);
}

const QString MoneyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");
const QString GridDateFormat = QStringLiteral("MM/dd/yyyy");

QString MoneyText(Currency Amount) {
    // The sign is taken off before formatting and shown as brackets: -12.5 becomes ($12.50). The
    // US locale is fixed, so the text does not follow the regional settings of the machine.
    const bool Negative = Amount < Currency();
    const QString Digits =
        QLocale(QLocale::English, QLocale::UnitedStates)
            .toString((Negative ? -Amount : Amount).Rounded(2).ToDouble(), 'f', 2);
    return Negative ? QStringLiteral("($%1)").arg(Digits) : QStringLiteral("$%1").arg(Digits);
}

QString CentsText(std::int64_t Cents) {
    // Currency counts in ten-thousandths, so cents are multiplied by 100: 1234 cents are raw
    // 123400 and read $12.34.
    return MoneyText(Currency::FromRaw(Cents * 100));
}

QString DateText(TDateTime Value) {
    // A date of 0 stands for no date and gives an empty text.
    return double(Value) == 0.0 ? QString() : DateTimeToQDate(Value).toString(GridDateFormat);
}

bool IsTrue(const TField *Field) {
    // Accepts null, so it can be given the result of FindField for a column that may not exist;
    // that counts as false, as does every text other than "T".
    return Field && Field->AsString() == QLatin1String("T");
}

QString Flag(bool Value) {
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

QString DiagnosisField(int Slot) {
    // The visit row's columns for the twelve diagnosis keys: slot 3 is DiagnosisCodeID3.
    // PointerField below names the matching flag on a charge line, Diagnosis3.
    return QStringLiteral("DiagnosisCodeID%1").arg(Slot);
}

QString PointerField(int Slot) {
    return QStringLiteral("Diagnosis%1").arg(Slot);
}

// Key: one field, or the fields of a composite key separated by ';'.
void MarkKey(TDataSet *DataSet, const QString &Key) {
    // The key "TreatmentID;TOSCodeCollectionID" marks both columns. A name that the result does
    // not contain is passed over without an error.
    for (const QString &Name : Key.split(u';'))
        if (TField *Field = DataSet->FindField(Name))
            Field->SetProviderFlags(Field->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
}

// A detail copy: its query, a provider writing rows back by the key alone, the client dataset.
TClientDataSet *NewCopy(TComponent *Owner, const QString &Name, const QString &Sql,
                        const QString &Key) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QStringLiteral("qry") + Name);
    Query->SQL()->SetText(Sql);
    // The fields exist once the query is open, so the key is marked then. The provider below
    // updates by key alone and finds its row through exactly these marked fields; without the mark
    // it would have no key to search by.
    Query->AfterOpen = [Key](TDataSet *DataSet) { MarkKey(DataSet, Key); };
    auto *Provider = new TDataSetProvider(Owner);
    Provider->SetName(QStringLiteral("dsp") + Name);
    Provider->SetDataSet(Query);
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    auto *Data = new TClientDataSet(Owner);
    Data->SetName(QStringLiteral("cds") + Name);
    Data->SetProvider(Provider);
    return Data;
}

void OpenCopy(TClientDataSet *Data, const char *Param, std::int32_t Value) {
    Data->Close();
    // The cast relies on the dataset coming from NewCopy, which puts a TZOLTAbstractQuery behind
    // each provider. Both the copy and the query are closed first, so that the new parameter value
    // leads to a new fetch.
    auto *Query = static_cast<TZOLTAbstractQuery *>(Data->Provider()->DataSet());
    Query->Close();
    Query->ParamByName(QLatin1String(Param))->SetAsInteger(Value);
    Data->Open();
}

TKelButton *Button(TComponent *Owner, QWidget *Parent, const QString &Name, const QString &Title,
                   const QRect &At) {
    // Owner and parent differ: the owner holds the button as a named component, while the parent
    // decides where it is shown.
    auto *Result = new TKelButton(Owner);
    Result->SetName(Name);
    Result->setParent(Parent);
    Result->SetCaption(Title);
    Result->setGeometry(At);
    return Result;
}

TZOLTLogin *Login() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

void LogEntry(int Action, std::int32_t PatientID) {
    // Without a login or a log nothing is written and nothing fails. The callers here pass 1 for
    // an added visit, 2 for an edited one and 3 for a deleted one.
    if (TZOLTLogin *L = Login())
        if (TZOLTLogging *Log = L->Log())
            Log->AddLogEntry(Action, L->UserName, PatientID,
                             QStringLiteral("Visit for Patient: ") + QString::number(PatientID));
}

int LoggedInUser() {
    TZOLTLogin *L = Login();
    // Without a login the user number is 0, which Add then stores in the new transaction.
    return L ? L->UserID : 0;
}

void Broadcast(TObject *Sender, int Msg, std::int32_t PatientID, TTransactionModified &Modified) {
    // The address of the caller's record travels as a plain number. It is good only as long as
    // that record lives, so a receiver that needs the data later has to copy it.
    AppMessage(Sender, QString(), Msg, PatientID, reinterpret_cast<TZOLTMessageParam>(&Modified));
}

} // namespace

ITransactionLockChecks *&VisitLockChecks() {
    // The function returns a reference to the pointer itself, so a caller can put other checks in
    // place for the whole program. Edit dereferences it without a test, so it must not be set to
    // null.
    static ITransactionLockChecks *Checks = &DefaultTransactionLockChecks();
    return Checks;
}

// -- creation

TfrmVisitEditor::TfrmVisitEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , datDiagnosis(std::make_unique<TdatDiagnosisData>())
    , datProcedure(std::make_unique<TdatProcedureData>()) {
    SetCaption(Text("Visit Editor"));
    TableName = QStringLiteral("Trans");
    SetKeyField(QStringLiteral("TransactionID"));
    // The main dataset gets its key field here. The copies created next hold all other rows, and
    // each stays closed until OpenDatasets knows the visit and transaction numbers.
    cdsMain->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);
    FWarnIfVisitExistsOnDOS = ChargeConfigOn("WARNIFVISITEXISTSFORDOS", true);

    cdsVisits = NewCopy(this, QStringLiteral("Visits"),
                        QStringLiteral("SELECT * FROM Visits WHERE VisitID = :VisitID"),
                        QStringLiteral("VisitID"));
    cdsTreatments = NewCopy(this, QStringLiteral("Treatments"),
                            QStringLiteral("SELECT * FROM Treatmnt WHERE VisitID = :VisitID"),
                            QStringLiteral("TreatmentID"));
    // The ledger lines hang on the transaction, while every other detail copy is selected by the
    // visit number. OpenDetails therefore passes two different keys.
    cdsSubTrans =
        NewCopy(this, QStringLiteral("SubTrans"),
                QStringLiteral("SELECT * FROM SubTrans WHERE TransactionID = :TransactionID"),
                QStringLiteral("SubTransactionID"));
    cdsTOS = NewCopy(this, QStringLiteral("TOS"),
                     // One table, so that the rows can be written back.
                     QStringLiteral("SELECT TreatmentID, TOSCodeCollectionID, TOSCodeID FROM "
                                    "TreatTOS WHERE TreatmentID IN (SELECT TreatmentID FROM "
                                    "Treatmnt WHERE VisitID = :VisitID)"),
                     QStringLiteral("TreatmentID;TOSCodeCollectionID"));
    cdsPOS = NewCopy(this, QStringLiteral("POS"),
                     // One table, so that the rows can be written back.
                     QStringLiteral("SELECT TreatmentID, POSCodeCollectionID, POSCodeID FROM "
                                    "TreatPOS WHERE TreatmentID IN (SELECT TreatmentID FROM "
                                    "Treatmnt WHERE VisitID = :VisitID)"),
                     QStringLiteral("TreatmentID;POSCodeCollectionID"));
    cdsNotes = NewCopy(this, QStringLiteral("Notes"),
                       QStringLiteral("SELECT * FROM TreatmntNotes WHERE VisitID = :VisitID"),
                       QStringLiteral("TreatmentNoteID"));
    cdsValCodes = NewCopy(
        this, QStringLiteral("ValCodes"),
        QStringLiteral("SELECT * FROM VISITVALCODES WHERE VISITID = :VISITID ORDER BY ORDERID"),
        QStringLiteral("VISITVALCODEID"));
    cdsCondCodes = NewCopy(
        this, QStringLiteral("CondCodes"),
        QStringLiteral("SELECT * FROM VISITCONDCODES WHERE VISITID = :VISITID ORDER BY ORDERID"),
        QStringLiteral("VISITCONDCODEID"));
    cdsOccurrences = NewCopy(
        this, QStringLiteral("Occurrences"),
        QStringLiteral("SELECT * FROM VISITCONDITIONS WHERE VISITID = :VISITID ORDER BY ORDERID"),
        QStringLiteral("VISITCONDITIONSID"));
    dsVisits = new TDataSource(this);
    dsVisits->SetName(QStringLiteral("dsVisits"));
    dsVisits->SetDataSet(cdsVisits);
    // A change of state in the visit row runs the same handler as one in the main row, so editing
    // either row has the same effect on the window.
    dsVisits->OnStateChange = [this](TObject *Sender) { dsrMainStateChange(Sender); };
    // The claim page mirrors the visit row whatever changes it.
    dsVisits->OnDataChange = [this](TObject *, TField *) {
        if (!FLoading)
            Guarded([&] { ShowAccident(); });
    };

    // One receiver serves both the patient search and the diagnosis search. FSelectingDiagnosis
    // tells ZOLTSearchSelectResult which of the two an answer belongs to.
    FSearchReceiver = NewSearchSelectForwarder(this, this);
    resize(780, 640);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    ClientLayout->addWidget(pgcMain);
    tabInformation = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, Text("Information"));
    tabOtherClaim = new QWidget(pgcMain);
    pgcMain->addTab(tabOtherClaim, Text("Other Claim Information"));
    tabPartA = new QWidget(pgcMain);
    pgcMain->addTab(tabPartA, Text("Part A"));
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabComments, Text("Comments"));
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            // The comments editor is created on the first visit to its page, so a visit whose
            // comments are not looked at does without it.
            if (pgcMain->widget(Index) == tabComments)
                ShowComments();
            // The selectors show themselves when they load: the page follows the row again.
            else if (pgcMain->widget(Index) == tabOtherClaim)
                ShowAccident();
        });
    });
    // The pages bind their controls to dsrMain, dsVisits and the copies, so all of those have to
    // exist before this point. BuildPartA also hands three of the copies to the code lists.
    BuildHeader(tabInformation);
    BuildDiagnosisBlock(tabInformation);
    BuildLines(tabInformation);
    BuildOtherClaim();
    BuildPartA();
}

TfrmVisitEditor::~TfrmVisitEditor() {
    // A line editor works on this editor's copies: it goes first.
    if (FLineEditor) {
        FLineEditor->Cancel(true);
        delete FLineEditor.data();
    }
    // The editors of the code lists hold the same copies by plain pointer. They too must be gone
    // before the components owned by this window are destroyed.
    for (TfraVisitCodeList *List : {fraValueCodes, fraConditionCodes, fraOccurrences})
        List->CloseEditor();
}

void TfrmVisitEditor::BuildHeader(QWidget *Page) {
    ChargeCaption(Page, Text("Patient"), 8, 8);
    lblPatient = new QLabel(Page);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    lblPatient->setGeometry(100, 8, 300, 20);
    bbnPatient = Button(this, Page, QStringLiteral("bbnPatient"), QStringLiteral("..."),
                        QRect(404, 6, 28, 22));
    bbnPatient->setToolTip(Text("Select a patient"));
    connect(bbnPatient, &QPushButton::clicked, this,
            [this] { Guarded([&] { SelectPatientClick(); }); });
    lblCopay = new QLabel(Page);
    lblCopay->setObjectName(QStringLiteral("lblCopay"));
    lblCopay->setGeometry(440, 8, 180, 20);

    QLabel *StartCaption = ChargeCaption(Page, Text("&Start Date"), 8, 36);
    dtpStartDate = new TKelDBDatePicker(this);
    dtpStartDate->SetName(QStringLiteral("dtpStartDate"));
    dtpStartDate->setParent(Page);
    dtpStartDate->setGeometry(100, 34, 110, 22);
    // The two dates of a visit live in two tables: the start in the visit row, bound through
    // dsVisits, and the end in the ledger row as TransactionDate, bound through dsrMain. Code that
    // compares or moves them has to put both datasets into edit mode.
    dtpStartDate->SetDataSource(dsVisits);
    dtpStartDate->SetDataField(QStringLiteral("VisitStartDate"));
    QLabel *EndCaption = ChargeCaption(Page, Text("&End Date"), 222, 36, 60);
    dtpEndDate = new TKelDBDatePicker(this);
    dtpEndDate->SetName(QStringLiteral("dtpEndDate"));
    dtpEndDate->setParent(Page);
    dtpEndDate->setGeometry(286, 34, 110, 22);
    dtpEndDate->SetDataSource(dsrMain);
    dtpEndDate->SetDataField(QStringLiteral("TransactionDate"));
    StartCaption->setBuddy(dtpStartDate);
    EndCaption->setBuddy(dtpEndDate);

    ChargeCaption(Page, Text("Provider"), 8, 64);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DoctorID"));
    fraProvider->SetName(QStringLiteral("fraProvider"));
    fraProvider->setParent(Page);
    fraProvider->setGeometry(100, 62, 250, 24);
    ChargeCaption(Page, Text("Location"), 360, 64, 60);
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LocationID"));
    fraLocation->SetName(QStringLiteral("fraLocation"));
    fraLocation->setParent(Page);
    fraLocation->setGeometry(424, 62, 200, 24);

    bbnCopyFrom =
        Button(this, Page, QStringLiteral("bbnCopyFrom"), Text("Copy From"), QRect(8, 92, 100, 24));
    bbnViewPast = Button(this, Page, QStringLiteral("bbnViewPast"), Text("View Past"),
                         QRect(114, 92, 100, 24));
    bbnAddCoPay = Button(this, Page, QStringLiteral("bbnAddCoPay"), Text("Add Co-Pay"),
                         QRect(220, 92, 100, 24));
    // The windows behind these come with later work.
    mnuCopyFrom = new QMenu(bbnCopyFrom);
    bbnCopyFrom->setMenu(mnuCopyFrom);
    connect(bbnViewPast, &QPushButton::clicked, this,
            [this] { Guarded([&] { ShowPastBilledProcedures(FPatientID, this); }); });
    // The visit is saved (and closed) first: the payment applies to its stored lines.
    connect(bbnAddCoPay, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            // Both numbers are read before Save, because the window may be closed afterwards and
            // its datasets with it. If Save fails or is refused, the visit stays open and no
            // payment window appears.
            const std::int32_t Patient = FPatientID;
            const std::int32_t Charge = TransactionID();
            if (!Save(true, false, true))
                return;
            BillingNeighbourWindows().Open(
                QLatin1String(BillingWindows::SimplePayment),
                BillingWindowArgs(
                    {{"PatientID", QString::number(Patient)},
                     {"TransactionID", QString::number(Charge)},
                     {"Date", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}}));
        });
    });
}

void TfrmVisitEditor::BuildDiagnosisBlock(QWidget *Page) {
    ChargeCaption(Page, Text("Diagnoses"), 8, 124);
    // Builds the twelve rows of letter, code box, name box and clear button. The arrays are filled
    // at Slot - 1, while the Tag property and the control names carry the slot number itself;
    // eventFilter reads the Tag to get from a box to its slot.
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot) {
        const size_t I = size_t(Slot - 1);
        // Two columns of six: A to F, then G to L.
        const int X = Slot <= 6 ? 8 : 320;
        // Slot 8 is the second row of the right column: X is 320 and Y is 146 + 1 * 26 = 172.
        const int Y = 146 + ((Slot - 1) % 6) * 26;
        lblDiagnosisLetter[I] = ChargeCaption(Page, VisitDiagnosisLetter(Slot), X, Y, 14);
        auto *Code = new QLineEdit(Page);
        Code->setObjectName(QStringLiteral("edtDiagnosisCode%1").arg(Slot));
        Code->setGeometry(X + 16, Y, 70, 22);
        Code->setProperty("Tag", Slot);
        auto *Name = new QLineEdit(Page);
        Name->setObjectName(QStringLiteral("edtDiagnosisCodeName%1").arg(Slot));
        Name->setGeometry(X + 90, Y, 180, 22);
        Name->setProperty("Tag", Slot);
        auto *Clear = Button(this, Page, QStringLiteral("bbnDiagnosisClear%1").arg(Slot), QString(),
                             QRect(X + 274, Y, 22, 22));
        Clear->SetCaption(QStringLiteral("×"));
        Clear->setToolTip(Text("Clear this diagnosis"));
        edtDiagnosisCode[I] = Code;
        edtDiagnosisCodeName[I] = Name;
        bbnDiagnosisClear[I] = Clear;
        for (QLineEdit *Box : {Code, Name}) {
            // Leaving a box and its keys are handled in eventFilter. The handler below only notes
            // that the user typed: textEdited is not emitted by setText, so filling a box from the
            // row does not mark it as changed, and no lookup follows.
            Box->installEventFilter(this);
            connect(Box, &QLineEdit::textEdited, this, [this, I, Box] {
                (Box == edtDiagnosisCode[I] ? FCodeChanged : FNameChanged)[I] = true;
            });
        }
        connect(Clear, &QPushButton::clicked, this,
                [this, Slot] { Guarded([&] { ClearDiagnosisClick(Slot); }); });
    }
    chkVisitPrivate = new QCheckBox(
        Text("This visit contains procedures or diagnosis that are sensitive in nature and should "
             "be considered pri&vate."),
        Page);
    chkVisitPrivate->setObjectName(QStringLiteral("chkVisitPrivate"));
    chkVisitPrivate->setGeometry(8, 304, 620, 20);
    // The clicked signal comes from the user alone; a setChecked elsewhere in this class does not
    // arrive here and so writes nothing to the row.
    connect(chkVisitPrivate, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            if (FLoading || !cdsVisits->Active())
                return;
            ZOLTDBLib::EditMode(cdsVisits);
            cdsVisits->FieldByName(QStringLiteral("VisitPrivate"))->SetAsString(Flag(Checked));
        });
    });
}

void TfrmVisitEditor::BuildLines(QWidget *Page) {
    bbnAddTreatment =
        Button(this, Page, QStringLiteral("bbnAddTreatment"), Text("&Add"), QRect(8, 330, 70, 24));
    bbnEditTreatment = Button(this, Page, QStringLiteral("bbnEditTreatment"), Text("Edi&t"),
                              QRect(84, 330, 70, 24));
    bbnDeleteTreatment = Button(this, Page, QStringLiteral("bbnDeleteTreatment"), Text("&Delete"),
                                QRect(160, 330, 70, 24));
    lblTotal = new QLabel(Page);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setGeometry(480, 330, 140, 24);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The nine columns must agree in number and order with the Cells list in RebuildGrid, which
    // also relies on their positions for alignment, red dates and the claim box.
    grdTreatments = new QTableWidget(0, 9, Page);
    grdTreatments->setObjectName(QStringLiteral("grdTreatments"));
    grdTreatments->setGeometry(8, 360, 620, 190);
    // The page's own resize events reach eventFilter through this. There the grid is stretched to
    // the room left under the diagnoses, since the page has no layout that would do it.
    Page->installEventFilter(this);
    grdTreatments->setHorizontalHeaderLabels({Text("Start"), Text("End"), Text("Code"),
                                              Text("Procedure"), Text("Diag"), Text("Qty"),
                                              Text("Price"), Text("Total"), Text("Clm")});
    // The grid is only a picture of cdsTreatments. Values change through the line editor and the
    // grid is rebuilt from the copy, so nothing may be typed into it.
    grdTreatments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTreatments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTreatments->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTreatments->verticalHeader()->hide();
    for (const auto &[Column, Width] : std::initializer_list<std::pair<int, int>>{
             {0, 74}, {1, 74}, {2, 56}, {3, 160}, {4, 50}, {5, 36}, {6, 66}, {7, 66}, {8, 34}})
        grdTreatments->setColumnWidth(Column, Width);
    lblNoTreatments = new QLabel(
        Text("There are currently no treatments for this visit.  Click the \"Add\" button above "
             "or here to add one."),
        Page);
    lblNoTreatments->setObjectName(QStringLiteral("lblNoTreatments"));
    lblNoTreatments->setGeometry(8, 360, 620, 60);
    lblNoTreatments->setWordWrap(true);
    lblNoTreatments->setAlignment(Qt::AlignCenter);
    // The line commands: the buttons, the grid's pop-up menu, a double-click on a line and a
    // click on the empty grid's text reach the same actions.
    const auto Action = [this](const char *Name, const QString &Title) {
        auto *Result = new QAction(Title, this);
        Result->setObjectName(QLatin1String(Name));
        return Result;
    };
    actAddTreatment = Action("actAddTreatment", Text("&Add"));
    actEditTreatment = Action("actEditTreatment", Text("Edi&t"));
    actDeleteTreatment = Action("actDeleteTreatment", Text("&Delete"));
    actPickProcedureBatch = Action("actPickProcedureBatch", Text("Select Procedure &Batch"));
    itmEditProcedure = Action("itmEditProcedure", Text("Edit &Procedure"));
    pmnTreatments = new QMenu(grdTreatments);
    pmnTreatments->setObjectName(QStringLiteral("pmnTreatments"));
    pmnTreatments->addActions({actAddTreatment, actEditTreatment, actDeleteTreatment});
    pmnTreatments->addSeparator();
    pmnTreatments->addActions({actPickProcedureBatch, itmEditProcedure});
    grdTreatments->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdTreatments, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { pmnTreatments->popup(grdTreatments->viewport()->mapToGlobal(At)); });
    });
    connect(grdTreatments, &QTableWidget::cellDoubleClicked, this, [this] {
        if (actEditTreatment->isEnabled())
            actEditTreatment->trigger();
    });
    // The text shown in place of an empty grid acts as an Add button. A label has no click signal,
    // so its mouse release is caught in eventFilter.
    lblNoTreatments->installEventFilter(this);
    lblNoTreatments->setCursor(Qt::PointingHandCursor);
    // The buttons merely trigger the actions, which do the work. Qt does not carry the enabled
    // state of an action over to a button connected like this, so RebuildGrid sets it on both.
    for (const auto &[Button, Command] : {std::pair{bbnAddTreatment, actAddTreatment},
                                          std::pair{bbnEditTreatment, actEditTreatment},
                                          std::pair{bbnDeleteTreatment, actDeleteTreatment}})
        connect(Button, &QPushButton::clicked, Command, &QAction::trigger);
    connect(actAddTreatment, &QAction::triggered, this, [this] {
        Guarded([&] {
            // Line number 0 asks for a new line. The read-only test is made here because the Add
            // action itself stays enabled in a read-only visit.
            if (!ReadOnly())
                OpenLineEditor(0);
        });
    });
    connect(actEditTreatment, &QAction::triggered, this, [this] {
        Guarded([&] {
            // currentRow is -1 while no line is selected. The line is identified by the
            // TreatmentID that RebuildGrid keeps in the first cell, not by its row number, which
            // says nothing about the dataset.
            const int Row = grdTreatments->currentRow();
            if (Row >= 0)
                OpenLineEditor(grdTreatments->item(Row, 0)->data(Qt::UserRole).toInt());
        });
    });
    connect(actDeleteTreatment, &QAction::triggered, this, [this] {
        Guarded([&] {
            const int Row = grdTreatments->currentRow();
            // A read-only visit stops here as well, whatever the state of the action, and before
            // the question is asked.
            if (Row < 0 || ReadOnly())
                return;
            const std::int32_t ID = grdTreatments->item(Row, 0)->data(Qt::UserRole).toInt();
            if (Ask(Text("Are you sure you want to delete this treatment?"), 2))
                DeleteLine(ID);
        });
    });
    // These two do nothing: the lines come one by one from the line editor, and a procedure is
    // edited in its own manager.
    actPickProcedureBatch->setEnabled(false);
    itmEditProcedure->setEnabled(false);
}

void TfrmVisitEditor::BuildOtherClaim() {
    QWidget *Page = tabOtherClaim;
    // There is no column for this check box: ShowAccident ticks it when the row has an accident
    // date, and AccidentClicked sets or clears that date.
    chkAccident = new QCheckBox(Text("&Condition of visit related to accident"), Page);
    chkAccident->setObjectName(QStringLiteral("chkAccident"));
    chkAccident->setGeometry(8, 8, 400, 20);
    pnlAccident = new QWidget(Page);
    pnlAccident->setGeometry(8, 32, 600, 90);
    QLabel *TypeCaption = ChargeCaption(pnlAccident, Text("&Type of Accident"), 0, 2, 120);
    cbxAccidentType = new QComboBox(pnlAccident);
    cbxAccidentType->setObjectName(QStringLiteral("cbxAccidentType"));
    cbxAccidentType->setGeometry(124, 0, 180, 22);
    // The list shows the name, while the one-letter code is kept as item data. That code goes into
    // ConditionRelatedTo and is what ShowAccident looks up to select the entry.
    for (const auto &[Code, Name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"A", "Auto Accident"}, {"E", "Employment"}, {"O", "Other Accident"}})
        cbxAccidentType->addItem(Text(Name), QLatin1String(Code));
    QLabel *DateCaption = ChargeCaption(pnlAccident, Text("&Date of Accident"), 0, 30, 120);
    dtpAccidentDate = new TKelDBDatePicker(this);
    dtpAccidentDate->SetName(QStringLiteral("dtpAccidentDate"));
    dtpAccidentDate->setParent(pnlAccident);
    dtpAccidentDate->setGeometry(124, 28, 110, 22);
    dtpAccidentDate->SetDataSource(dsVisits);
    dtpAccidentDate->SetDataField(QStringLiteral("ConditionRelatedToDate"));
    lblAccidentState = ChargeCaption(pnlAccident, Text("State of &Accident"), 0, 58, 120);
    edtAccidentState = new QLineEdit(pnlAccident);
    edtAccidentState->setObjectName(QStringLiteral("edtAccidentState"));
    edtAccidentState->setGeometry(124, 56, 50, 22);
    edtAccidentState->setMaxLength(2);
    TypeCaption->setBuddy(cbxAccidentType);
    DateCaption->setBuddy(dtpAccidentDate);
    lblAccidentState->setBuddy(edtAccidentState);
    connect(chkAccident, &QCheckBox::clicked, this,
            [this](bool Checked) { Guarded([&] { AccidentClicked(Checked); }); });
    // The activated signal comes only from a choice by the user, so the setCurrentIndex in
    // ShowAccident does not write back into the row.
    connect(cbxAccidentType, &QComboBox::activated, this, [this] {
        Guarded([&] {
            ZOLTDBLib::EditMode(cdsVisits);
            cdsVisits->FieldByName(QStringLiteral("ConditionRelatedTo"))
                ->SetAsString(cbxAccidentType->currentData().toString());
            // The state box belongs to auto accidents alone, so the page has to be shown again
            // once the type has changed.
            ShowAccident();
        });
    });
    // This box is not bound to the data. The typed text is stored in upper case, and ShowAccident
    // puts the stored form back into the box.
    connect(edtAccidentState, &QLineEdit::textEdited, this, [this](const QString &Typed) {
        Guarded([&] {
            ZOLTDBLib::EditMode(cdsVisits);
            cdsVisits->FieldByName(QStringLiteral("ConditionRelatedToState"))
                ->SetAsString(Typed.toUpper());
        });
    });
    const auto Edit = [this, Page](const char *Name, const char *Field, int Y) {
        return ChargeEdit(this, Page, dsVisits, QLatin1String(Name), Field, QRect(250, Y, 200, 22));
    };
    edtPriorAuthorization = Edit("edtPriorAuthorization", "PriorAuthorizationNumber", 130);
    ChargeCaption(Page, Text("Prior Authori&zation Number"), 8, 132, 240)
        ->setBuddy(edtPriorAuthorization);
    // The width of 240 also serves as a mark: the loop further down right-aligns the direct
    // captions of the page that have exactly this width. A new caption for this column needs the
    // same width, and those inside pnlAccident are left out.
    ChargeCaption(Page, Text("Original Claim Number"), 8, 160, 240);
    Edit("edtOrigClaimNum", "OrigClaimNum", 158);
    auto *Refer = TZOLTSelectDataFrame::CreateBound<TReferDoctorSelectDataFrame>(
        this, dsVisits, QStringLiteral("ReferredByID"));
    ChargeCaption(Page, Text("Referred &By"), 8, 188, 240)->setBuddy(Refer);
    Refer->setParent(Page);
    Refer->setGeometry(250, 186, 250, 24);
    ChargeCaption(Page, Text("Facility"), 8, 216, 240);
    auto *Facility = TZOLTSelectDataFrame::CreateBound<TFacilitySelectDataFrame>(
        this, dsVisits, QStringLiteral("FacilityID"));
    Facility->setParent(Page);
    Facility->setGeometry(250, 214, 250, 24);
    ChargeCaption(Page, Text("Bill Provider"), 8, 244, 240);
    auto *Billing = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsVisits, QStringLiteral("BILLINGDOCTORID"));
    Billing->setParent(Page);
    Billing->setGeometry(250, 242, 250, 24);
    ChargeCaption(Page, Text("Who Owes"), 8, 272, 240);
    cbxWhoOwes = new QComboBox(Page);
    cbxWhoOwes->setObjectName(QStringLiteral("cbxWhoOwes"));
    cbxWhoOwes->setGeometry(250, 270, 180, 22);
    cbxWhoOwes->addItem(Text("Patient/Insurance"), QStringLiteral("I"));
    cbxWhoOwes->addItem(Text("Employer"), QStringLiteral("E"));
    connect(cbxWhoOwes, &QComboBox::activated, this, [this] {
        Guarded([&] {
            ZOLTDBLib::EditMode(cdsVisits);
            cdsVisits->FieldByName(QStringLiteral("VisitRespType"))
                ->SetAsString(cbxWhoOwes->currentData().toString());
        });
    });
    // The captions of the column end at their fields.
    for (QLabel *Label : Page->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (Label->geometry().width() == 240)
            Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkSupervised = new QCheckBox(Text("Visit was supe&rvised by another provider"), Page);
    chkSupervised->setObjectName(QStringLiteral("chkSupervised"));
    chkSupervised->setGeometry(8, 300, 240, 20);
    fraSupervising = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsVisits, QStringLiteral("SupervisingDoctorID"));
    fraSupervising->setParent(Page);
    fraSupervising->setGeometry(250, 298, 250, 24);
    connect(chkSupervised, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            // Unticking removes the supervisor from the row at once. Ticking writes nothing yet,
            // because the doctor is chosen afterwards in the selector that becomes visible.
            if (!Checked) {
                ZOLTDBLib::EditMode(cdsVisits);
                cdsVisits->FieldByName(QStringLiteral("SupervisingDoctorID"))->SetAsInteger(0);
            }
            ShowAccident();
            // Repeated after ShowAccident so that the selector follows the click itself, even
            // while the row still has no supervising doctor.
            fraSupervising->setVisible(Checked);
        });
    });
    BuildClaimGroups(Page);
}

void TfrmVisitEditor::BuildClaimGroups(QWidget *Page) {
    const auto Group = [Page](const char *Name, const QString &Title, const QRect &At) {
        auto *Box = new QGroupBox(Title, Page);
        Box->setObjectName(QLatin1String(Name));
        Box->setGeometry(At);
        return Box;
    };
    const auto Caption = [](QWidget *In, const QString &Title, int Y) {
        return ChargeCaption(In, Title, 10, Y, 150);
    };
    // These helpers place a bound control in a group by its vertical position alone. They bind to
    // dsVisits, so the controls made with them need no handler to store what is entered.
    const auto DatePicker = [this](QWidget *In, const char *Name, const char *Field, int Y) {
        return ChargeDatePicker(this, In, dsVisits, Name, Field, QRect(164, Y, 110, 22));
    };
    const auto Edit = [this](QWidget *In, const char *Name, const char *Field, int Y, int Width) {
        return ChargeEdit(this, In, dsVisits, QLatin1String(Name), Field, QRect(164, Y, Width, 22));
    };
    // A check box writes its flag with the row's change reaction held, then the page follows.
    const auto Check = [this](QWidget *In, const char *Name, const QString &Title, int Y,
                              std::function<void(bool)> Write) {
        auto *Box = new QCheckBox(Title, In);
        Box->setObjectName(QLatin1String(Name));
        Box->setGeometry(10, Y, 300, 20);
        connect(Box, &QCheckBox::clicked, this, [this, Write](bool Checked) {
            Guarded([&] {
                if (FLoading || !cdsVisits->Active())
                    return;
                {
                    // Write may set several fields, and each change would otherwise call
                    // ShowAccident with the row half written. The inner block ends before
                    // ShowAccident runs, so the flag is back at its old value by then.
                    const QScopedValueRollback<bool> Loading(FLoading, true);
                    ZOLTDBLib::EditMode(cdsVisits);
                    Write(Checked);
                }
                ShowAccident();
            });
        });
        return Box;
    };
    // The field is looked up at every call and no pointer to it is kept, so the handlers that copy
    // this helper still work after cdsVisits has been closed and opened again.
    const auto Visit = [this](const char *Name) {
        return cdsVisits->FieldByName(QLatin1String(Name));
    };

    // Outside dental mode.
    grpPrimaryCare =
        Group("grpPrimaryCare", Text("Primary Care Physician / Date Last Seen (HCFA Box 19)"),
              QRect(8, 330, 330, 130));
    // ID is the value a choice stands for in PrimaryCareProviderID: 0 for none and -1 for the
    // rendering provider. The 1 is not stored; it merely marks the choice that needs a real doctor
    // number.
    const struct {
        QRadioButton **Button;
        const char *Name, *Title;
        int ID;
    } Choices[] = {{&rbPrimaryCareNone, "rbPrimaryCareNone", "Not Applicable", 0},
                   {&rbPrimaryCareRendering, "rbPrimaryCareRendering", "Rendering Provider", -1},
                   {&rbPrimaryCareDoctor, "rbPrimaryCareDoctor", "Primary Care Physician", 1}};
    int Y = 20;
    for (const auto &Choice : Choices) {
        auto *Button = new QRadioButton(Text(Choice.Title), grpPrimaryCare);
        Button->setObjectName(QLatin1String(Choice.Name));
        Button->setGeometry(10, Y, 200, 20);
        *Choice.Button = Button;
        const int ID = Choice.ID;
        connect(Button, &QRadioButton::clicked, this, [this, ID, Visit] {
            Guarded([&] {
                if (FLoading || !cdsVisits->Active())
                    return;
                TField *Field = Visit("PrimaryCareProviderID");
                // The third keeps a doctor already chosen; the selector picks one.
                if (ID <= 0 || Field->AsInteger() <= 0) {
                    const QScopedValueRollback<bool> Loading(FLoading, true);
                    ZOLTDBLib::EditMode(cdsVisits);
                    // With -1 in the field a click on the third choice writes 0; ShowAccident then
                    // finds 0, leaves the ticked third button alone and shows the selector. With
                    // doctor 57 already in the field nothing is written and the doctor stays.
                    Field->SetAsInteger(ID <= 0 ? ID : 0);
                }
                ShowAccident();
            });
        });
        Y += 22;
    }
    // The selector is bound to the same column as the three buttons, so picking a doctor replaces
    // the 0 and the page follows through the row's change event.
    fraPrimaryCare = TZOLTSelectDataFrame::CreateBound<TReferDoctorSelectDataFrame>(
        this, dsVisits, QStringLiteral("PrimaryCareProviderID"));
    fraPrimaryCare->setParent(grpPrimaryCare);
    fraPrimaryCare->setGeometry(164, 62, 156, 24);
    Caption(grpPrimaryCare, Text("Date last seen"), 98);
    DatePicker(grpPrimaryCare, "dtpDateLastSeen", "DATELASTSEEN", 96);

    // Long captions: the dates stand further right.
    grpOtherDates = Group("grpOtherDates", Text("Other Dates"), QRect(346, 330, 326, 80));
    ChargeCaption(grpOtherDates, Text("Onset of similar symptoms or illness"), 10, 22, 192);
    ChargeDatePicker(this, grpOtherDates, dsVisits, "dtpSimilarIllness", "SimilarIllness",
                     QRect(206, 20, 110, 22));
    ChargeCaption(grpOtherDates, Text("Initial treament (spinal manipulations)"), 10, 50, 192);
    ChargeDatePicker(this, grpOtherDates, dsVisits, "dtpInitialTreatment", "INITIALTREATMENTDATE",
                     QRect(206, 48, 110, 22));

    grpOutsideLab = Group("grpOutsideLab", Text("Outside Lab Charges"), QRect(346, 414, 326, 56));
    chkLabCharges = Check(grpOutsideLab, "chkLabCharges", Text("This visit had &lab charges"), 24,
                          [Visit](bool Checked) {
                              Visit("LabCharges")->SetAsString(Flag(Checked));
                              // The column holds no empty amount: none is 0.
                              Visit("LabChargesAmount")->SetAsCurrency(Currency());
                          });
    // Check makes its boxes 300 wide, which would reach over the amount box at 226, so this one is
    // narrowed to 180.
    chkLabCharges->setGeometry(10, 24, 180, 20);
    edtLabCharges = new TZOLTDBCurrencyEdit(this);
    edtLabCharges->SetName(QStringLiteral("edtLabCharges"));
    edtLabCharges->setParent(grpOutsideLab);
    edtLabCharges->setGeometry(226, 22, 90, 22);
    edtLabCharges->SetDataSource(dsVisits);
    edtLabCharges->SetDataField(QStringLiteral("LabChargesAmount"));
    lblLabCharges = ChargeCaption(grpOutsideLab, Text("Lab Char&ges"), 160, 24, 64);
    lblLabCharges->setBuddy(edtLabCharges);

    // Dental mode only.
    grpProsthesis = Group("grpProsthesis", Text("Prosthesis"), QRect(8, 330, 330, 100));
    chkProsthesisInitial =
        Check(grpProsthesis, "chkProsthesisInitial", Text("Initial Placement"), 20,
              [Visit](bool Checked) { Visit("ProsthesisInitial")->SetAsString(Flag(Checked)); });
    Caption(grpProsthesis, Text("Reason for replacement"), 46);
    Edit(grpProsthesis, "edtProsthesisReason", "ProsthesisReason", 44, 156);
    Caption(grpProsthesis, Text("Date of prior placement"), 72);
    DatePicker(grpProsthesis, "dtpProsthesisPriorDate", "ProsthesisPriorDate", 70);

    grpRadiographs = Group("grpRadiographs", Text("Radiographs"), QRect(8, 434, 330, 76));
    // One column serves as both flag and count. Ticking writes 1, the box below edits the same
    // number, and ShowAccident shows the tick for every value above 0; unticking writes 0 and so
    // loses the count.
    chkRadiographs =
        Check(grpRadiographs, "chkRadiographs", Text("Including radiographs"), 20,
              [Visit](bool Checked) { Visit("RADIOGRAPHS")->SetAsInteger(Checked ? 1 : 0); });
    Caption(grpRadiographs, Text("Number included"), 46);
    edtRadiographs = Edit(grpRadiographs, "edtRadiographs", "RADIOGRAPHS", 44, 60);

    grpOrtho = Group("grpOrtho", Text("Orthodontics"), QRect(346, 330, 326, 100));
    chkOrtho = Check(grpOrtho, "chkOrtho", Text("Treatment for Ortho"), 20, [Visit](bool Checked) {
        Visit("Ortho")->SetAsString(Flag(Checked));
        // Unticking also takes back the details: the date becomes null and the months 0. Ticking
        // leaves both as they are.
        if (!Checked) {
            Visit("OrthoDatePlaced")->Clear();
            Visit("OrthoMonthsRemain")->SetAsInteger(0);
        }
    });
    Caption(grpOrtho, Text("Date appliances placed"), 46);
    dtpOrthoDatePlaced = DatePicker(grpOrtho, "dtpOrthoDatePlaced", "OrthoDatePlaced", 44);
    Caption(grpOrtho, Text("Months remaining"), 72);
    edtOrthoMonthsRemain = Edit(grpOrtho, "edtOrthoMonthsRemain", "OrthoMonthsRemain", 70, 60);

    grpRemarks = Group("grpRemarks", Text("Remarks"), QRect(346, 434, 326, 76));
    memRemarks = new QPlainTextEdit(grpRemarks);
    memRemarks->setObjectName(QStringLiteral("memRemarks"));
    memRemarks->setGeometry(10, 20, 306, 48);
    connect(memRemarks, &QPlainTextEdit::textChanged, this, [this, Visit] {
        Guarded([&] {
            // Unlike the clicked signals, textChanged also comes when the program sets the text.
            // FLoading is what keeps the fill in ShowAccident from being written back as if the
            // user had typed it.
            if (FLoading || !cdsVisits->Active() || memRemarks->isReadOnly())
                return;
            // Held while the text is stored, so that the change of the row does not run
            // ShowAccident in the middle of typing.
            const QScopedValueRollback<bool> Loading(FLoading, true);
            ZOLTDBLib::EditMode(cdsVisits);
            Visit("OtherRemarks")->SetAsString(memRemarks->toPlainText());
        });
    });
    ShowDentalBoxes();
}

void TfrmVisitEditor::ShowDentalBoxes() {
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    // Missing globals count as not dental. The two sets of boxes share the same area of the page,
    // so exactly one of them may be visible; the first loop shows the dental set and the second
    // the other one.
    const bool Dental = Globals && Globals->Dental;
    for (QGroupBox *Box : {grpProsthesis, grpRemarks, grpOrtho, grpRadiographs})
        Box->setVisible(Dental);
    for (QGroupBox *Box : {grpPrimaryCare, grpOtherDates, grpOutsideLab})
        Box->setVisible(!Dental);
}

void TfrmVisitEditor::BuildPartA() {
    QWidget *Page = tabPartA;
    auto *Layout = new QVBoxLayout(Page);
    auto *Bill = new QHBoxLayout;
    QLabel *BillCaption = new QLabel(Text("Type of Bill"), Page);
    Bill->addWidget(BillCaption);
    // The box is bound to TYPEOFBILL and takes at most five characters.
    edtTypeOfBill = new TDBEdit(this);
    edtTypeOfBill->SetName(QStringLiteral("edtTypeOfBill"));
    edtTypeOfBill->setParent(Page);
    edtTypeOfBill->setFixedWidth(80);
    edtTypeOfBill->setMaxLength(5);
    edtTypeOfBill->SetDataSource(dsVisits);
    edtTypeOfBill->SetDataField(QStringLiteral("TYPEOFBILL"));
    BillCaption->setBuddy(edtTypeOfBill);
    Bill->addWidget(edtTypeOfBill);
    Bill->addStretch(1);
    Layout->addLayout(Bill);
    // The braces fill TVisitCodeListKind in the order of its members: name, key field, title,
    // empty text, delete question, columns, editor factory. The texts are only marked for
    // translation here, and in the context "uVisitClaimCodes", because the list translates them
    // itself under that name.
    fraValueCodes = new TfraVisitCodeList(
        this, cdsValCodes,
        {"ValueCodes",
         "VISITVALCODEID",
         QT_TRANSLATE_NOOP("uVisitClaimCodes", "Value Codes"),
         QT_TRANSLATE_NOOP("uVisitClaimCodes", "No value codes associated with this visit"),
         QT_TRANSLATE_NOOP("uVisitClaimCodes",
                           "Are you sure you wish to delete the value for this code?"),
         {{"VALCODE", QT_TRANSLATE_NOOP("uVisitClaimCodes", "Code")},
          {"VALCODEAMOUNT", QT_TRANSLATE_NOOP("uVisitClaimCodes", "Amount")}},
         [] { return TfrmZOLTForm::CreateMDI<TfrmVisitValueCodeEditor>(&Application()); }},
        Page);
    // Each list works on a copy of its own and knows its key column by name, so the same class
    // serves all three. The factory runs when Add or Edit is clicked, not while the page is built.
    fraConditionCodes = new TfraVisitCodeList(
        this, cdsCondCodes,
        {"ConditionCodes",
         "VISITCONDCODEID",
         QT_TRANSLATE_NOOP("uVisitClaimCodes", "Condition Codes"),
         QT_TRANSLATE_NOOP("uVisitClaimCodes", "No condition codes associated with this visit"),
         QT_TRANSLATE_NOOP("uVisitClaimCodes",
                           "Are you sure you wish to delete this condition code?"),
         {{"CONDCODE", QT_TRANSLATE_NOOP("uVisitClaimCodes", "Code")}},
         [] { return TfrmZOLTForm::CreateMDI<TfrmVisitConditionCodeEditor>(&Application()); }},
        Page);
    // The occurrences also keep their code in CONDCODE, but in another table under the key
    // VISITCONDITIONSID. Their two dates are further columns of the list.
    fraOccurrences = new TfraVisitCodeList(
        this, cdsOccurrences,
        {"Occurrences",
         "VISITCONDITIONSID",
         QT_TRANSLATE_NOOP("uVisitClaimCodes", "Occurrences"),
         QT_TRANSLATE_NOOP("uVisitClaimCodes", "No occurrences associated with this visit"),
         QT_TRANSLATE_NOOP("uVisitClaimCodes",
                           "Are you sure you wish to remove this condition occurrence?"),
         {{"CONDCODE", QT_TRANSLATE_NOOP("uVisitClaimCodes", "Code")},
          {"OCCURRENCESTARTDATE", QT_TRANSLATE_NOOP("uVisitClaimCodes", "Start Date")},
          {"OCCURRENCEENDDATE", QT_TRANSLATE_NOOP("uVisitClaimCodes", "End Date")}},
         [] {
             return TfrmZOLTForm::CreateMDI<TfrmVisitConditionOccurrenceEditor>(&Application());
         }},
        Page);
    // The same stretch factor for all three gives them equal shares of the height under the bill
    // type.
    for (TfraVisitCodeList *List : {fraValueCodes, fraConditionCodes, fraOccurrences})
        Layout->addWidget(List, 1);
}

// -- entry points

bool TfrmVisitEditor::Add(std::int32_t APatientID, TDateTime VisitDate, const QString &AEncounterID,
                          const TTaskNotifier *Task, bool Estimate, QWidget *AParentForm) {
    // The base Add would show the window when it is done. That is switched off until all fields
    // are filled and the question about a second visit on the day is answered; the caller's
    // setting is restored further down and decides whether the window is shown.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    {
        // Holds the date reactions and the page refresh back while the rows are filled. The block
        // ends before ShowSlots and RebuildGrid, which work on the finished rows.
        const QScopedValueRollback<bool> Loading(FLoading, true);
        // The date and the patient must be set before the base Add is entered, because
        // OpenDatasets writes both into the new visit row.
        PassedVisitDate = DateOf(VisitDate);
        FPatientID = APatientID;
        FEstimate = Estimate;
        TfrmZOLTEditor::Add(AParentForm);
        const auto Field = [this](const char *Name) {
            return cdsMain->FieldByName(QLatin1String(Name));
        };
        ZOLTDBLib::EditMode(cdsMain);
        Field("LinkedTransactionID")->SetAsInteger(0);
        Field("TransactionType")->SetAsString(QStringLiteral("V"));
        if (double(PassedVisitDate) != 0.0)
            Field("TransactionDate")->SetAsDateTime(PassedVisitDate);
        Field("UserID")->SetAsInteger(LoggedInUser());
        // An estimate is stored with status N and a real visit with P. BuildCopyFromMenu offers
        // only visits with status P, so an estimate does not turn up there.
        Field("PostStatus")->SetAsString(Estimate ? QStringLiteral("N") : QStringLiteral("P"));
        Field("HasComments")->SetAsString(QStringLiteral("F"));
        if (Task) {
            // The notifier is copied because the caller's object may be a local one, as it is in
            // the opener at the end of the code. SaveChanges sends it out long after Add has
            // returned.
            FTask = std::make_unique<TTaskNotifier>();
            FTask->Assign(Task);
        }
        FEncounterID = AEncounterID;
        const auto Visit = [this](const char *Name) {
            return cdsVisits->FieldByName(QLatin1String(Name));
        };
        ZOLTDBLib::EditMode(cdsVisits);
        const TKelvaAppGlobals *Globals = KelvaAppGlobals();
        const bool Dental = Globals && Globals->Dental;
        // The new row gets explicit values for its type and its flags. The flags hold "T" or "F"
        // as text, which is the form that IsTrue and Flag work with.
        Visit("VisitType")->SetAsString(Dental ? QStringLiteral("D") : QStringLiteral("M"));
        Visit("Ortho")->SetAsString(QStringLiteral("F"));
        Visit("OrthoMonthsRemain")->SetAsInteger(0);
        Visit("ProsthesisInitial")->SetAsString(QStringLiteral("F"));
        Visit("RADIOGRAPHS")->SetAsInteger(0);
        Visit("VisitPrivate")->SetAsString(QStringLiteral("F"));
        if (!FEncounterID.isEmpty())
            FillFromEncounter(FEncounterID);
        // With an encounter the provider comes from the encounter, so the patient's own doctor
        // must not replace it. Without one, ShowPatient takes the doctor from the patient's
        // record.
        ShowPatient(FEncounterID.isEmpty());
        bbnPatient->setEnabled(true);
    }
    // The starting point for StartDateChanged, which moves the end date along only while it equals
    // this value. It is read after the encounter has had its chance to set the date.
    FOldStartDate = cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->AsDateTime();
    ShowSlots();
    RebuildGrid();
    AutoShowForm = Shown;
    const TDateTime EndDate = cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime();
    // The conditions run from cheap to dear: the query for other visits is made only if the
    // warning is switched on and a patient is known, and the question appears only when such a
    // visit exists.
    if (FWarnIfVisitExistsOnDOS && FPatientID > 0 && OtherVisitOnDate(EndDate) &&
        AppMsgBox(Text("Confirm"), Text("Confirm"),
                  Text("A visit already exists for the date specified (%1).  Are you sure you "
                       "want to add another?")
                      .arg(DateText(EndDate)),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes) {
        // Every answer other than yes gives the new visit up without a further question, and the
        // caller gets false. Callers that keep a pointer to the editor must expect it to be gone.
        Cancel(true);
        return false;
    }
    return Shown ? ClassFormShow() : true;
}

bool TfrmVisitEditor::Edit(int TransID, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    {
        const QScopedValueRollback<bool> Loading(FLoading, true);
        // The base opens the transaction row and, through OpenDatasets, the visit and its details.
        // The patient number can be read only after that.
        TfrmZOLTEditor::Edit(TransID, AParentForm);
        FPatientID = cdsMain->FieldByName(QStringLiteral("PatientID"))->AsInteger();
        // False keeps the provider stored with the visit; true would put the patient's current
        // doctor in its place. The patient of a stored visit is fixed, so the button beside the
        // name is switched off too.
        ShowPatient(false);
        bbnPatient->setEnabled(false);
    }
    // A locked visit is kept from changes without the right to change locked transactions.
    if (!ReadOnly() &&
        TransactionEditAccess(TransID, *VisitLockChecks()) != TTransactionEditAccess::teaEdit)
        SetReadOnly(true);
    FOldStartDate = cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->AsDateTime();
    // Comes after the lock test, so that the clear buttons are set according to the final
    // read-only state.
    ShowSlots();
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

void TfrmVisitEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
}

void TfrmVisitEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // The insert state of the main row tells a new visit from a stored one; both paths end with
    // one open visit row.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert;
    if (Adding) {
        // The visit number is taken now and not at the save, because the charge lines, codes and
        // notes added in the meantime have to refer to it.
        const std::int32_t NewVisitID =
            ZOLTGlobals()->NextAutonumberID(QStringLiteral("VisitID"), QStringLiteral("Visits"));
        // The query for visit -1 serves to open the copy with its columns; the new visit is then
        // appended to it.
        OpenCopy(cdsVisits, "VisitID", -1);
        cdsVisits->Append();
        const auto Visit = [this](const char *Name) {
            return cdsVisits->FieldByName(QLatin1String(Name));
        };
        Visit("VisitID")->SetAsInteger(NewVisitID);
        Visit("LabCharges")->SetAsString(QStringLiteral("F"));
        Visit("BILLINGDOCTORID")->SetAsInteger(-1);
        Visit("ReferredByID")->SetAsInteger(0);
        Visit("FacilityID")->SetAsInteger(-1);
        // A date of 0 means that none was passed. The field is then left empty instead of being
        // given day zero.
        if (double(PassedVisitDate) != 0.0)
            Visit("VisitStartDate")->SetAsDateTime(PassedVisitDate);
        Visit("VisitRespType")->SetAsString(QStringLiteral("I"));
        Visit("PatientID")->SetAsInteger(FPatientID);
        // DetailID is the link from the ledger row to the visit row. The other branch and the Copy
        // From queries find a visit through it.
        cdsMain->FieldByName(QStringLiteral("DetailID"))->SetAsInteger(NewVisitID);
    } else {
        OpenCopy(cdsVisits, "VisitID",
                 cdsMain->FieldByName(QStringLiteral("DetailID"))->AsInteger());
        // A ledger row without its visit row cannot be edited, so opening stops here with an error
        // instead of showing an empty visit.
        if (cdsVisits->IsEmpty())
            throw Exception(Text("Could not find Visit!"));
    }
    fraProvider->AlwaysLoadID = cdsMain->FieldByName(QStringLiteral("DoctorID"))->AsString();
    fraLocation->AlwaysLoadID = cdsMain->FieldByName(QStringLiteral("LocationID"))->AsString();
    // The dates' change reactions, on the fields (the pickers write them).
    cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->OnChange = [this](TField *) {
        Guarded([&] { StartDateChanged(); });
    };
    cdsMain->FieldByName(QStringLiteral("TransactionDate"))->OnChange = [this](TField *) {
        Guarded([&] { EndDateChanged(); });
    };
    // The detail copies are selected by the visit and transaction numbers, so the visit row must
    // be open before they are. The displays below read the details and therefore come last.
    OpenDetails();
    ShowDentalBoxes();
    ShowCommentsTabImage(
        *pgcMain, tabComments,
        !cdsMain->FieldByName(QStringLiteral("TransactionComments"))->AsString().isEmpty());
    ShowAccident();
    RebuildGrid();
    BuildCopyFromMenu();
}

void TfrmVisitEditor::BuildCopyFromMenu() {
    // The menu is emptied first because it is built again when another patient is chosen.
    mnuCopyFrom->clear();
    TZOLTAbstractQuery Visits;
    // Offers the patient's other posted visits, newest first, with their transaction date as the
    // text. The visit being edited is left out by its number.
    Visits.SQL()->SetText(QStringLiteral(
        "SELECT Trans.TransactionID, Trans.TransactionDate, Visits.VisitID, "
        "Visits.DiagnosisCodeID1 FROM Visits INNER JOIN Trans ON Trans.DetailID = Visits.VisitID "
        "WHERE Trans.PatientID = :PatientID AND Visits.VisitID <> :VisitID AND "
        "Trans.TransactionType = 'V' AND Trans.PostStatus = 'P' ORDER BY Trans.TransactionDate "
        "DESC"));
    Visits.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Visits.ParamByName(QStringLiteral("VisitID"))->SetAsInteger(VisitID());
    Visits.Open();
    for (; !Visits.Eof(); Visits.Next()) {
        const std::int32_t From = Visits.FieldByName(QStringLiteral("VisitID"))->AsInteger();
        QAction *Entry = mnuCopyFrom->addAction(
            DateText(Visits.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()));
        Entry->setData(From);
        // The visit number is captured by value, since the query object is gone by the time an
        // entry is clicked.
        connect(Entry, &QAction::triggered, this,
                [this, From] { Guarded([&] { CopyFrom(From); }); });
    }
    // The button is off when there is nothing to copy or nothing may be changed. ReadOnly is asked
    // at this moment, so a later change of it is not seen until the menu is built again.
    bbnCopyFrom->setEnabled(!mnuCopyFrom->isEmpty() && !ReadOnly());
}

void TfrmVisitEditor::CopyFrom(std::int32_t FromVisitID) {
    TZOLTAbstractQuery Source;
    Source.SQL()->SetText(QStringLiteral(
        "SELECT Visits.*, Trans.TransactionDate FROM Visits INNER JOIN Trans ON Trans.DetailID "
        "= Visits.VisitID AND Trans.TransactionType = 'V' WHERE Visits.VisitID = :VisitID"));
    Source.ParamByName(QStringLiteral("VisitID"))->SetAsInteger(FromVisitID);
    Source.Open();
    if (Source.Eof())
        throw Exception(Text("Could not find Visit!"));
    ZOLTDBLib::EditMode(cdsVisits);
    const auto Copy = [&](const QString &Name) {
        // Values are copied as variants, so a column that is empty in the source becomes empty
        // here too instead of turning into 0 or an empty text.
        cdsVisits->FieldByName(Name)->SetValue(Source.FieldByName(Name)->Value());
    };
    // All twelve slots are copied, the empty ones included, so the diagnoses are replaced and not
    // merged. The pointers of the charge lines are not touched and now refer to the new contents
    // of the slots.
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
        Copy(DiagnosisField(Slot));
    // The dates are taken over only if the practice has switched this on; without the setting the
    // visit keeps its own.
    if (ChargeConfigOn("VISITCOPYSTARTENDONCOPYFROM", false)) {
        ZOLTDBLib::EditMode(cdsMain);
        cdsMain->FieldByName(QStringLiteral("TransactionDate"))
            ->SetValue(Source.FieldByName(QStringLiteral("TransactionDate"))->Value());
        ZOLTDBLib::EditMode(cdsVisits);
        Copy(QStringLiteral("VisitStartDate"));
    }
    for (const char *Name :
         {"ReferredByID", "FacilityID", "DateLastSeen", "ConditionRelatedToDate",
          "ConditionRelatedTo", "ConditionRelatedToState", "PriorAuthorizationNumber",
          "PrimaryCareProviderID", "INITIALTREATMENTDATE", "BILLINGDOCTORID"})
        Copy(QLatin1String(Name));
    // The diagnosis boxes are not bound to the data, so they have to be filled again from the row.
    // EnableSlots, run from here, opens the boxes that the copied diagnoses make available.
    ShowSlots();
    ShowAccident();
    SetModified(true);
}

void TfrmVisitEditor::OpenDetails() {
    const std::int32_t Visit = VisitID();
    const std::int32_t Transaction = TransactionID();
    OpenCopy(cdsTreatments, "VisitID", Visit);
    OpenCopy(cdsSubTrans, "TransactionID", Transaction);
    OpenCopy(cdsCondCodes, "VISITID", Visit);
    OpenCopy(cdsOccurrences, "VISITID", Visit);
    OpenCopy(cdsValCodes, "VISITID", Visit);
    OpenCopy(cdsTOS, "VisitID", Visit);
    OpenCopy(cdsPOS, "VisitID", Visit);
    OpenCopy(cdsNotes, "VisitID", Visit);
    // The buttons and the "no codes" labels are set once more when all copies are open, so that
    // they match the rows just loaded.
    for (TfraVisitCodeList *List : {fraValueCodes, fraConditionCodes, fraOccurrences})
        List->UpdateButtons();
}

std::int32_t TfrmVisitEditor::TransactionID() const {
    return cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("TransactionID"))->AsInteger()
                             : 0;
}

std::int32_t TfrmVisitEditor::VisitID() const {
    // Gives 0 while no visit row is loaded, so callers can ask at any time. HandMessage compares
    // this number with the one in a message.
    return cdsVisits->Active() && !cdsVisits->IsEmpty()
               ? cdsVisits->FieldByName(QStringLiteral("VisitID"))->AsInteger()
               : 0;
}

void TfrmVisitEditor::SetReadOnly(bool Value) {
    TfrmZOLTEditor::SetReadOnly(Value);
    // The remarks and the diagnosis boxes are filled by hand and not through a data source, so
    // they are switched here one by one.
    memRemarks->setReadOnly(Value);
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot) {
        edtDiagnosisCode[size_t(Slot - 1)]->setReadOnly(Value);
        edtDiagnosisCodeName[size_t(Slot - 1)]->setReadOnly(Value);
    }
    // The clear buttons depend on the read-only state as well as on the slots, so they are worked
    // out again.
    EnableSlots();
}

// -- the patient

void TfrmVisitEditor::ShowPatient(bool TakeProvider) {
    // Without a patient the labels say so, and if the provider was to come from the patient it is
    // cleared. The queries below need a valid patient number.
    if (FPatientID <= 0) {
        lblPatient->setText(Text("No Patient Selected"));
        if (TakeProvider) {
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("DoctorID"))->Clear();
        }
        lblCopay->setText(Text("Copay: No Ins"));
        return;
    }
    TZOLTAbstractQuery Patient;
    Patient.SQL()->SetText(QStringLiteral(
        "SELECT PatientID, FirstName, MiddleName, LastName, GoByName, PatientGeneration, "
        "DoctorID, FeeScheduleID, ChartNumber FROM Patients WHERE PatientID = :PatientID"));
    Patient.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Patient.Open();
    // A number that has no patient behind it is an error, unlike the case of no patient above.
    if (Patient.Eof())
        throw Exception(Text("Patient Not Found!"));
    QString Name, Number;
    LookupPatientNameAndNumber(&Patient, FPatientID, Name, Number);
    lblPatient->setText(Number + QStringLiteral(" - ") + Name);
    // A practice can ask for new visits to start without a rendering provider; the patient's
    // doctor is then not filled in and has to be chosen before the visit can be saved.
    if (TakeProvider && !ChargeConfigOn("BlankRendProvOnNewVisits", false)) {
        ZOLTDBLib::EditMode(cdsMain);
        cdsMain->FieldByName(QStringLiteral("DoctorID"))
            ->SetValue(Patient.FieldByName(QStringLiteral("DoctorID"))->Value());
        fraProvider->AlwaysLoadID = cdsMain->FieldByName(QStringLiteral("DoctorID"))->AsString();
    }
    TdatPatientData Insurance;
    // The copay shown is that of the policy found for today, not for the date of the visit.
    if (Insurance.LookupPatientInsurance(FPatientID, Date(), 1)) {
        TDataSet *Policy = Insurance.qryPatIns;
        // Both columns are fetched with FindField, so a missing one does not fail: the copay is
        // then 0, or is not treated as a percentage.
        const TField *Copay = Policy->FindField(QStringLiteral("Copay"));
        lblCopay->setText(
            Text("Copay: ") +
            BuildPatientCopay(Copay ? Copay->AsCurrency() : Currency(),
                              IsTrue(Policy->FindField(QStringLiteral("IsPercent")))));
    } else {
        lblCopay->setText(Text("Copay: No Ins"));
    }
}

void TfrmVisitEditor::SelectPatientClick() {
    if (ReadOnly() || !bbnPatient->isEnabled())
        return;
    // The diagnosis search uses the same receiver, and its mark may still be set from an earlier
    // search; without this line the chosen patient could be taken for a diagnosis key.
    FSelectingDiagnosis = false;
    SelectPatient(this, FSearchReceiver.get());
}

void TfrmVisitEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                             TZOLTSearchCancel &) {
    // An empty answer, 0 and negative numbers all become 0, so the rest needs to test for one case
    // only.
    std::int32_t Key = !VarIsClear(ID) && ID.AsInteger() > 0 ? ID.AsInteger() : 0;
    if (FSelectingDiagnosis) {
        // If the search passed no key, the diagnosis manager is asked for the diagnosis it stands
        // on. For any other window the key stays 0 and the slot is left alone.
        if (Key == 0)
            if (auto *Manager = dynamic_cast<TfrmDiagnosisManager *>(SearchForm))
                Key = Manager->DiagnosisCodeID();
        if (Key > 0 && FLastDiagNum >= 1)
            SetDiagnosis(FLastDiagNum, Key);
        return;
    }
    if (Key <= 0)
        return;
    // A new patient changes more than the label: the provider comes from the patient's record and
    // the Copy From menu must list the visits of this patient. A search that brought no key leaves
    // everything as it was.
    FPatientID = Key;
    ZOLTDBLib::EditMode(cdsMain);
    ShowPatient(true);
    BuildCopyFromMenu();
    SetModified(true);
}

// -- dates

void TfrmVisitEditor::StartDateChanged() {
    // While a visit is loaded the dates are set by the program, and the end date must not be moved
    // by that.
    if (FLoading || !cdsVisits->Active())
        return;
    const TDateTime NewStart =
        cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->AsDateTime();
    TField *End = cdsMain->FieldByName(QStringLiteral("TransactionDate"));
    // The end follows the start as long as the two were the same day. With both on the 10th, a
    // start on the 12th takes the end to the 12th; with the end on the 11th, the end stays.
    if (DateOf(End->AsDateTime()) == DateOf(FOldStartDate)) {
        ZOLTDBLib::EditMode(cdsMain);
        End->SetAsDateTime(NewStart);
    }
    // Each change becomes the basis for the next one, so the comparison is made with the start
    // date just before the change.
    FOldStartDate = NewStart;
}

void TfrmVisitEditor::EndDateChanged() {
    // This also runs when StartDateChanged moves the end date, since the reaction hangs on the
    // field. It only warns by a balloon and holds nothing back.
    if (FLoading || !FWarnIfVisitExistsOnDOS)
        return;
    const TDateTime End = cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime();
    if (double(End) != 0.0 && OtherVisitOnDate(End))
        BalloonAtControl(dtpEndDate, Text("Warning!"),
                         Text("This patient already has a visit on the date specified."),
                         TZOLTFormUserNotificationType::untWarning);
}

bool TfrmVisitEditor::OtherVisitOnDate(TDateTime Day) const {
    TZOLTAbstractQuery Query;
    // Counts every visit of the patient on that end date, estimates included, since the status is
    // not asked for. The visit being edited is left out by its transaction number, so a stored
    // visit does not warn about itself.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT TRANSACTIONID FROM TRANS WHERE TRANSACTIONTYPE = :TRANSTYPE AND TRANSACTIONDATE "
        "= :TRANSDATE AND PATIENTID = :PATIENTID AND TRANSACTIONID <> :THISTRANSID"));
    Query.ParamByName(QStringLiteral("TRANSTYPE"))->SetAsString(QStringLiteral("V"));
    Query.ParamByName(QStringLiteral("TRANSDATE"))->SetAsDateTime(DateOf(Day));
    Query.ParamByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    Query.ParamByName(QStringLiteral("THISTRANSID"))->SetAsInteger(TransactionID());
    Query.Open();
    return !Query.Eof();
}

// -- the diagnosis block

TVisitDiagnosisKeys TfrmVisitEditor::DiagnosisKeys() const {
    // The array starts with zeros, which is also the answer while no visit row is open. The keys
    // are read from the row at every call, so there is no second copy of them that could go stale.
    TVisitDiagnosisKeys Keys{};
    if (!cdsVisits->Active() || cdsVisits->IsEmpty())
        return Keys;
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot) {
        const TField *Field = cdsVisits->FieldByName(DiagnosisField(Slot));
        // An empty column and a stored 0 both mean an empty slot.
        Keys[size_t(Slot - 1)] = Field->IsNull() ? 0 : Field->AsInteger();
    }
    return Keys;
}

void TfrmVisitEditor::ShowSlot(int Slot) {
    const size_t I = size_t(Slot - 1);
    const std::int32_t Key = DiagnosisKeys()[I];
    // A key whose diagnosis is not found shows empty boxes, but it stays in the row; only
    // SetDiagnosis, ClearDiagnosisClick and the fills from another visit or an encounter write the
    // slots.
    if (Key != 0 && datDiagnosis->LookupDiagnosis(Key)) {
        TDataSet *Row = datDiagnosis->qryDiagCode;
        edtDiagnosisCode[I]->setText(Row->FieldByName(QStringLiteral("DiagnosisCode"))->AsString());
        edtDiagnosisCodeName[I]->setText(
            Row->FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString());
        // Without this a long name would show its end instead of its beginning.
        edtDiagnosisCode[I]->setCursorPosition(0);
        edtDiagnosisCodeName[I]->setCursorPosition(0);
    } else {
        edtDiagnosisCode[I]->clear();
        edtDiagnosisCodeName[I]->clear();
    }
    // The boxes now match the row, so leaving them must not start a lookup.
    FCodeChanged[I] = FNameChanged[I] = false;
}

void TfrmVisitEditor::ShowSlots() {
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
        ShowSlot(Slot);
    // Comes after the loop and is needed each time the slots change, because the state of a box
    // depends on the slot before it as well.
    EnableSlots();
}

void TfrmVisitEditor::EnableSlots() {
    const TVisitDiagnosisKeys Keys = DiagnosisKeys();
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot) {
        const size_t I = size_t(Slot - 1);
        // With diagnoses in slots 1 and 2 the boxes 1 to 3 take input and 4 to 12 do not.
        // CheckValidity passes the same enabled state to the search for duplicates, which ends at
        // the first disabled box.
        const bool Enabled = VisitDiagnosisSlotEnabled(Keys, Slot);
        edtDiagnosisCode[I]->setEnabled(Enabled);
        edtDiagnosisCodeName[I]->setEnabled(Enabled);
        bbnDiagnosisClear[I]->setEnabled(Enabled && !ReadOnly());
    }
}

void TfrmVisitEditor::SetDiagnosis(int Slot, std::int32_t DiagnosisCodeID) {
    // The slot is part of a field name and an index into the arrays, so a wrong one is stopped
    // before either is used.
    if (Slot < 1 || Slot > VisitDiagnosisSlots)
        throw Exception(QStringLiteral("Tag for field %1 should be between 1 and 12 (inclusive)")
                            .arg(DiagnosisField(Slot)));
    ZOLTDBLib::EditMode(cdsVisits);
    TField *Field = cdsVisits->FieldByName(DiagnosisField(Slot));
    // An empty slot is stored as null and not as 0; every number up to 0 is taken as a request to
    // empty it.
    if (DiagnosisCodeID > 0)
        Field->SetAsInteger(DiagnosisCodeID);
    else
        Field->Clear();
    ShowSlot(Slot);
    // A diagnosis marked as private makes the visit private too, in the row and in the check box.
    // This step can only set the mark; choosing another diagnosis afterwards does not take it back
    // here.
    if (DiagnosisCodeID > 0 && datDiagnosis->LookupDiagnosis(DiagnosisCodeID) &&
        IsTrue(datDiagnosis->qryDiagCode->FindField(QStringLiteral("DiagnosisCodePrivate"))) &&
        !IsTrue(cdsVisits->FieldByName(QStringLiteral("VisitPrivate")))) {
        cdsVisits->FieldByName(QStringLiteral("VisitPrivate"))->SetAsString(QStringLiteral("T"));
        chkVisitPrivate->setChecked(true);
    }
    // Filling a slot opens the next one for input, and emptying it may close that one again.
    EnableSlots();
    SetModified(true);
}

bool TfrmVisitEditor::LeaveDiagnosisBox(int Slot, bool ByName, bool Open) {
    const size_t I = size_t(Slot - 1);
    // A reference to the flag of the box being left, so that setting it false below resets the
    // right one of the two arrays.
    bool &Changed = ByName ? FNameChanged[I] : FCodeChanged[I];
    if (!Changed)
        return false;
    QLineEdit *Box = ByName ? edtDiagnosisCodeName[I] : edtDiagnosisCode[I];
    // An empty box removes the diagnosis when the user leaves it. With Open set there is nothing
    // to search for, and the flag is kept so that leaving the box later still removes the
    // diagnosis.
    if (Box->text().trimmed().isEmpty()) {
        if (Open)
            return false;
        Changed = false;
        // An already empty slot is not written again, which would mark the visit as modified for
        // nothing.
        if (DiagnosisKeys()[I] != 0)
            SetDiagnosis(Slot, 0);
        return false;
    }
    // Reset before the drop-down opens, so that a further call for the same text does not open a
    // second one.
    Changed = false;
    // The drop-down is created under the application and can outlive this window. The callback
    // holds a guarded pointer and returns when the editor is gone.
    QPointer<TfrmVisitEditor> Self(this);
    auto *Drop = TfrmZOLTForm::Create<TfrmDiagnosisDropDown>(&Application());
    const auto Chosen = [Self, Slot](int ID, const QString &, const QString &, QWidget *) {
        if (!Self)
            return;
        Guarded([&] {
            if (ID > 0) {
                Self->SetDiagnosis(Slot, ID);
            } else if (ID == -1) {
                // An ID of -1 leads on to the full diagnosis search. The slot is remembered
                // because the answer arrives later in ZOLTSearchSelectResult, which is told
                // nothing about it; ShowSlot puts the stored diagnosis back into the boxes until
                // then. Any other ID that is not positive changes nothing.
                Self->FLastDiagNum = Slot;
                Self->FSelectingDiagnosis = true;
                Self->ShowSlot(Slot);
                SelectDiagnosis(Self, Self->FSearchReceiver.get());
            }
        });
    };
    if (ByName)
        Drop->OpenByCodeName(Box->text().trimmed(), Box, Chosen);
    else
        Drop->OpenByCode(Box->text().trimmed(), Box, Chosen);
    // True tells the caller that a drop-down took over, and eventFilter then swallows the event.
    return true;
}

bool TfrmVisitEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == lblNoTreatments && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
        // The label does what the Add button does, and the release is taken as handled even when
        // the action is disabled.
        if (actAddTreatment->isEnabled())
            actAddTreatment->trigger();
        return true;
    }
    // The lines take what the page has below the diagnoses.
    if (Watched == tabInformation && Event->type() == QEvent::Resize) {
        // 368 is the grid's top edge at 360 plus a margin of 8. A page 600 high gives a grid of
        // 232; on a small page the height stays at 120 and the width at 620. The event is not
        // swallowed here and goes on to the base class.
        const int Height = std::max(120, tabInformation->height() - 368);
        grdTreatments->setGeometry(8, 360, std::max(620, tabInformation->width() - 16), Height);
        lblNoTreatments->setGeometry(8, 360, grdTreatments->width(), 60);
    }
    if (auto *Box = qobject_cast<QLineEdit *>(Watched)) {
        const int Slot = Box->property("Tag").toInt();
        // The Tag alone is not enough: a text box without that property gives 0, and another box
        // might carry a number of its own. Comparing the pointers makes sure that it is one of the
        // diagnosis boxes.
        if (Slot >= 1 && Slot <= VisitDiagnosisSlots &&
            (Box == edtDiagnosisCode[size_t(Slot - 1)] ||
             Box == edtDiagnosisCodeName[size_t(Slot - 1)])) {
            const bool ByName = Box == edtDiagnosisCodeName[size_t(Slot - 1)];
            bool Taken = false;
            Guarded([&] {
                // KelvaCodeBoxEvent decides which events call for a lookup and whether the
                // drop-down was asked for. The result comes out through Taken, because the call
                // runs inside Guarded; if that stops at an exception, Taken stays false and the
                // event goes on.
                Taken = KelvaCodeBoxEvent(
                    Box, Event, [&](bool Open) { return LeaveDiagnosisBox(Slot, ByName, Open); });
            });
            if (Taken)
                return true;
        }
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

void TfrmVisitEditor::ClearDiagnosisClick(int Slot) {
    if (ReadOnly())
        return;
    TVisitDiagnosisKeys Keys = DiagnosisKeys();
    bool Shift = false;
    // The question makes sense only if a later slot is filled; otherwise the slot is simply
    // emptied and no line flag moves.
    if (VisitDiagnosisHeldAfter(Keys, Slot)) {
        const TZOLTMessageBoxResult Answer =
            AppMsgBox(Text("Question"), Text("Question"),
                      Text("You are about to clear this diagnosis.  Would you like to move all the "
                           "diagnosis above the one you are clearing down?"),
                      QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNoCancel, 3, 0, ZOLTSoundOn(), nullptr);
        // An answer of OK is treated like Cancel: nothing has been changed up to this point, so
        // returning leaves the visit as it was.
        if (Answer == TZOLTMessageBoxResult::frCancel || Answer == TZOLTMessageBoxResult::frOk)
            return;
        Shift = Answer == TZOLTMessageBoxResult::frYes;
    }
    // The keys and the flags of all lines are read out, changed together and written back
    // together. A line that pointed at C must point at B once the diagnosis of slot 3 has moved to
    // slot 2.
    std::vector<TVisitLinePointers> Lines = LinePointers();
    ClearVisitDiagnosis(Keys, Lines, Slot, Shift);
    ZOLTDBLib::EditMode(cdsVisits);
    for (int S = 1; S <= VisitDiagnosisSlots; ++S) {
        TField *Field = cdsVisits->FieldByName(DiagnosisField(S));
        if (Keys[size_t(S - 1)] != 0)
            Field->SetAsInteger(Keys[size_t(S - 1)]);
        else
            Field->Clear();
    }
    WriteLinePointers(Lines);
    // Both displays come after the writes, because the grid takes its diagnosis letters from the
    // line flags just stored.
    ShowSlots();
    RebuildGrid();
    SetModified(true);
}

// -- the charge lines

std::vector<TVisitLinePointers> TfrmVisitEditor::LinePointers() const {
    std::vector<TVisitLinePointers> Lines;
    if (!cdsTreatments->Active())
        return Lines;
    // Walks the copy from first to last, so the current line is not kept. The result holds one
    // entry per line in that order, and WriteLinePointers depends on it.
    cdsTreatments->First();
    while (!cdsTreatments->Eof()) {
        TVisitLinePointers Line{};
        for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
            Line[size_t(Slot - 1)] =
                cdsTreatments->FieldByName(PointerField(Slot))->AsInteger() != 0;
        Lines.push_back(Line);
        cdsTreatments->Next();
    }
    return Lines;
}

void TfrmVisitEditor::WriteLinePointers(const std::vector<TVisitLinePointers> &Lines) {
    size_t Index = 0;
    cdsTreatments->First();
    // Lines and entries are matched by position, not by key. No line may be added, deleted or
    // reordered between LinePointers and this call; if the counts differ, the loop ends with the
    // shorter one.
    while (!cdsTreatments->Eof() && Index < Lines.size()) {
        cdsTreatments->Edit();
        for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
            cdsTreatments->FieldByName(PointerField(Slot))
                ->SetAsInteger(Lines[Index][size_t(Slot - 1)] ? 1 : 0);
        cdsTreatments->Post();
        cdsTreatments->Next();
        ++Index;
    }
}

// Adds a complete charge line without the line editor: the treatment row and the ledger row that
// belongs to it. Both are posted into the copies and reach the database with the visit's save. The
// new TreatmentID is returned.
std::int32_t TfrmVisitEditor::AppendLine(std::int32_t ProcedureCodeID, double Quantity,
                                         Currency Price, const TVisitLinePointers &Pointers,
                                         bool Claim, const std::array<QString, 4> &Modifiers) {
    // The number is fetched before the row is added, because the ledger row below refers to the
    // line by it.
    const std::int32_t TreatmentID =
        ZOLTGlobals()->NextAutonumberID(QStringLiteral("TreatmentID"), QStringLiteral("Treatmnt"));
    const TDateTime Day =
        DateOf(cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
    cdsTreatments->Append();
    const auto Line = [this](const QString &Name) { return cdsTreatments->FieldByName(Name); };
    Line(QStringLiteral("TreatmentID"))->SetAsInteger(TreatmentID);
    Line(QStringLiteral("VisitID"))->SetAsInteger(VisitID());
    // The line starts and ends on the visit's end date, so a line of a visit over several days
    // gets the last day and not the whole span.
    Line(QStringLiteral("StartDate"))->SetAsDateTime(Day);
    Line(QStringLiteral("EndDate"))->SetAsDateTime(Day);
    Line(QStringLiteral("ProcedureCodeID"))->SetAsInteger(ProcedureCodeID);
    Line(QStringLiteral("Quantity"))->SetAsFloat(Quantity);
    Line(QStringLiteral("Price"))->SetAsCurrency(Price);
    Line(QStringLiteral("Claim"))->SetAsString(Flag(Claim));
    // "Use default" stands for no service codes of the line's own, so no rows are added to cdsTOS
    // and cdsPOS.
    Line(QStringLiteral("UseDefaultTOS"))->SetAsString(QStringLiteral("T"));
    Line(QStringLiteral("UseDefaultPOS"))->SetAsString(QStringLiteral("T"));
    Line(QStringLiteral("EPSDT"))->SetAsString(QStringLiteral("F"));
    Line(QStringLiteral("EMG"))->SetAsString(QStringLiteral("F"));
    for (int M = 0; M < 4; ++M)
        Line(QStringLiteral("ProcedureCodeModifier%1").arg(M + 1))
            ->SetAsString(Modifiers[size_t(M)]);
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
        Line(PointerField(Slot))->SetAsInteger(Pointers[size_t(Slot - 1)] ? 1 : 0);
    cdsTreatments->Post();
    // Every line needs its ledger row, tied to it by DetailID: OpenLineEditor and DeleteLine
    // refuse a line without one. The row carries today's date, not the date of service.
    cdsSubTrans->Append();
    const auto Sub = [this](const char *Name) {
        return cdsSubTrans->FieldByName(QLatin1String(Name));
    };
    Sub("SubTransactionID")
        ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(QStringLiteral("SubTransactionID"),
                                                       QStringLiteral("SubTrans")));
    Sub("TransactionID")->SetAsInteger(TransactionID());
    Sub("DetailID")->SetAsInteger(TreatmentID);
    Sub("LinkedSubTransactionID")->SetAsInteger(0);
    Sub("TransactionType")->SetAsString(QStringLiteral("V"));
    Sub("SubTransactionDate")->SetAsDateTime(Date());
    // The amount is the unrounded product of quantity and price. UpdateLineTotals works it out in
    // the same way before a save, so an unchanged line is not written again.
    Sub("SubTransactionAmount")->SetAsCurrency(VisitLineTotal(Quantity, Price));
    cdsSubTrans->Post();
    SetModified(true);
    return TreatmentID;
}

TfrmTreatmentEditor *TfrmVisitEditor::OpenLineEditor(std::int32_t TreatmentID) {
    // Both rows of the line are checked before any window is created, so an error leaves no
    // half-open editor behind. The searches also make the line and its ledger row the current rows
    // of their copies.
    if (TreatmentID != 0) {
        if (!cdsTreatments->Locate(QStringLiteral("TreatmentID"), Variant(TreatmentID)))
            throw Exception(Text("Cannot find treatment"));
        if (!cdsSubTrans->Locate(QStringLiteral("DetailID"), Variant(TreatmentID)))
            throw Exception(Text("Cannot find sub transaction"));
    }
    // There is one line editor per visit. If it is open it is returned as it is, even when another
    // line was asked for.
    if (FLineEditor) {
        BringToFrontExistingWindow(FLineEditor);
        return FLineEditor;
    }
    // The guarded pointer becomes null if the editor closes itself while it is being opened. The
    // caller then gets null and not a dangling pointer.
    QPointer<TfrmTreatmentEditor> Editor =
        TfrmZOLTForm::CreateMDI<TfrmTreatmentEditor>(&Application());
    // The visit waits while its line is edited, as under a modal window.
    FLineEditor = Editor;
    pgcMain->setEnabled(false);
    pnlZOLTEditorSideBar->setEnabled(false);
    // The pages come back when the editor is destroyed, however that happens. With this window as
    // the context, the connection ends if the visit goes first.
    connect(Editor, &QObject::destroyed, this, [this] {
        pgcMain->setEnabled(true);
        pnlZOLTEditorSideBar->setEnabled(true);
    });
    if (TreatmentID == 0)
        Editor->Add(VisitID(), this);
    else
        Editor->Edit(TreatmentID, this);
    return Editor;
}

void TfrmVisitEditor::DeleteLine(std::int32_t TreatmentID) {
    // Both rows are looked up before either is deleted, so that a missing one raises the error
    // while the copies are still untouched.
    if (!cdsTreatments->Locate(QStringLiteral("TreatmentID"), Variant(TreatmentID)))
        throw Exception(Text("Cannot find treatment"));
    if (!cdsSubTrans->Locate(QStringLiteral("DetailID"), Variant(TreatmentID)))
        throw Exception(Text("Cannot find sub transaction"));
    cdsSubTrans->Delete();
    cdsTreatments->Delete();
    // The line's service codes and notes go with it.
    for (TClientDataSet *Detail : {cdsTOS, cdsPOS, cdsNotes}) {
        Detail->First();
        // Delete moves the cursor to the following row by itself. Calling Next after it as well
        // would skip a row, so the loop does one or the other.
        while (!Detail->Eof())
            if (Detail->FieldByName(QStringLiteral("TreatmentID"))->AsInteger() == TreatmentID)
                Detail->Delete();
            else
                Detail->Next();
    }
    SetModified(true);
    // Message 32 carries the visit's number. HandMessage answers it with RebuildGrid when the
    // number is its own, which is why the grid is not rebuilt here directly.
    AppMessage(this, QString(), 32, VisitID(), TreatmentID);
}

void TfrmVisitEditor::SetLinePointers(std::int32_t TreatmentID,
                                      const TVisitLinePointers &Pointers) {
    // Replaces all twelve flags of one line, the cleared ones included; flags not set in Pointers
    // are lost. The grid is rebuilt afterwards because its column of letters comes from these
    // flags.
    if (!cdsTreatments->Locate(QStringLiteral("TreatmentID"), Variant(TreatmentID)))
        throw Exception(Text("Cannot find treatment"));
    cdsTreatments->Edit();
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
        cdsTreatments->FieldByName(PointerField(Slot))
            ->SetAsInteger(Pointers[size_t(Slot - 1)] ? 1 : 0);
    cdsTreatments->Post();
    SetModified(true);
    RebuildGrid();
}

// Each line's ledger line carries its total.
void TfrmVisitEditor::UpdateLineTotals() {
    cdsTreatments->First();
    while (!cdsTreatments->Eof()) {
        const std::int32_t ID =
            cdsTreatments->FieldByName(QStringLiteral("TreatmentID"))->AsInteger();
        const Currency Total =
            VisitLineTotal(cdsTreatments->FieldByName(QStringLiteral("Quantity"))->AsFloat(),
                           cdsTreatments->FieldByName(QStringLiteral("Price"))->AsCurrency());
        // A ledger row is written only if its amount differs, so unchanged rows do not become part
        // of the save. A line without a ledger row is passed over.
        if (cdsSubTrans->Locate(QStringLiteral("DetailID"), Variant(ID)) &&
            cdsSubTrans->FieldByName(QStringLiteral("SubTransactionAmount"))->AsCurrency() !=
                Total) {
            cdsSubTrans->Edit();
            cdsSubTrans->FieldByName(QStringLiteral("SubTransactionAmount"))->SetAsCurrency(Total);
            cdsSubTrans->Post();
        }
        cdsTreatments->Next();
    }
}

void TfrmVisitEditor::RebuildGrid() {
    // The grid is filled from the copy from scratch each time, so the selection is lost. The walk
    // also moves the current line of cdsTreatments to the end, and callers that need a certain
    // line have to locate it again.
    grdTreatments->setRowCount(0);
    Currency Sum;
    bool AnyPrivate = false;
    // A dataset that is not open yet gives day 0. OpenDatasets calls this for new visits too,
    // whose dates may still be empty.
    const TDateTime Start =
        DateOf(cdsVisits->Active() && !cdsVisits->IsEmpty()
                   ? cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->AsDateTime()
                   : TDateTime(0));
    const TDateTime End = DateOf(
        cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()
                          : TDateTime(0));
    if (cdsTreatments->Active()) {
        cdsTreatments->First();
        while (!cdsTreatments->Eof()) {
            const auto Line = [this](const char *Name) {
                return cdsTreatments->FieldByName(QLatin1String(Name));
            };
            const double Quantity = Line("Quantity")->AsFloat();
            const Currency Price = Line("Price")->AsCurrency();
            // The footer adds up the exact line totals, while the cells show the price and the
            // line total in whole cents.
            Sum += VisitLineTotal(Quantity, Price);
            TVisitLinePointers Pointers{};
            for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
                Pointers[size_t(Slot - 1)] =
                    Line(QStringLiteral("Diagnosis%1").arg(Slot).toLatin1())->AsInteger() != 0;
            QString Code, Name;
            // A procedure that is not found leaves code and name empty, but the line is still
            // shown with its amounts.
            if (datProcedure->LookupProcedure(Line("ProcedureCodeID")->AsInteger())) {
                TDataSet *Proc = datProcedure->qryProcCode;
                Code = Proc->FieldByName(QStringLiteral("ProcedureCode"))->AsString();
                Name = Proc->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString();
                AnyPrivate =
                    AnyPrivate || IsTrue(Proc->FindField(QStringLiteral("ProcedureCodePrivate")));
            }
            const int Row = grdTreatments->rowCount();
            grdTreatments->insertRow(Row);
            const TDateTime LineStart = DateOf(Line("StartDate")->AsDateTime());
            const TDateTime LineEnd = DateOf(Line("EndDate")->AsDateTime());
            // The order of these texts is that of the column headings in BuildLines. The last one
            // is empty because the claim column shows a check box instead of a text. The quantity
            // is written with up to ten significant digits, so 1 reads "1" and 1.5 reads "1.5".
            const QStringList Cells{
                DateText(LineStart),
                DateText(LineEnd),
                Code,
                Name,
                VisitDiagnosisNums(Pointers),
                QLocale(QLocale::English, QLocale::UnitedStates).toString(Quantity, 'g', 10),
                CentsText(VisitPriceCents(Price)),
                CentsText(VisitTotalCents(Quantity, Price)),
                QString()};
            for (int Column = 0; Column < Cells.size(); ++Column) {
                auto *Item = new QTableWidgetItem(Cells[Column]);
                if (Column >= 5 && Column <= 7)
                    Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (Column == 8)
                    Item->setCheckState(IsTrue(Line("Claim")) ? Qt::Checked : Qt::Unchecked);
                // Service dates outside the visit's own are drawn red.
                if ((Column == 0 && (LineStart < Start || LineStart > End)) ||
                    (Column == 1 && (LineEnd < Start || LineEnd > End)))
                    Item->setForeground(Qt::red);
                // The number of the line is kept in its first cell. The edit and delete actions
                // read it from there.
                if (Column == 0)
                    Item->setData(Qt::UserRole, Line("TreatmentID")->AsInteger());
                grdTreatments->setItem(Row, Column, Item);
            }
            cdsTreatments->Next();
        }
    }
    lblTotal->setText(MoneyText(Sum));
    // Grid and label share one place on the page, so one is hidden when the other is shown.
    const bool Empty = grdTreatments->rowCount() == 0;
    grdTreatments->setVisible(!Empty);
    lblNoTreatments->setVisible(Empty);
    actEditTreatment->setEnabled(!Empty);
    actDeleteTreatment->setEnabled(!Empty && !ReadOnly());
    // The buttons only trigger the actions, so their state has to be copied over by hand.
    bbnEditTreatment->setEnabled(actEditTreatment->isEnabled());
    bbnDeleteTreatment->setEnabled(actDeleteTreatment->isEnabled());
    if (cdsVisits->Active() && !cdsVisits->IsEmpty() && !ReadOnly()) {
        TField *Private = cdsVisits->FieldByName(QStringLiteral("VisitPrivate"));
        if (AnyPrivate && !IsTrue(Private)) {
            ZOLTDBLib::EditMode(cdsVisits);
            Private->SetAsString(QStringLiteral("T"));
        } else if (!AnyPrivate && IsTrue(Private)) {
            ZOLTDBLib::EditMode(cdsVisits);
            Private->SetAsString(QStringLiteral("F"));
        }
        chkVisitPrivate->setChecked(IsTrue(Private));
    }
}

// -- other claim information

void TfrmVisitEditor::ShowAccident() {
    // The visit row's change event can arrive before a row is loaded, and every line below reads
    // that row.
    if (!cdsVisits->Active() || cdsVisits->IsEmpty())
        return;
    // Filling the controls must not be taken for input: the remarks handler and the row's change
    // event both return while this is set. The old value is restored at the end, so a call from
    // within a load does not end the load's own hold.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    // The date decides whether the visit counts as related to an accident, not the type.
    const bool Accident =
        !cdsVisits->FieldByName(QStringLiteral("ConditionRelatedToDate"))->IsNull();
    chkAccident->setChecked(Accident);
    pnlAccident->setVisible(Accident);
    const QString Type = cdsVisits->FieldByName(QStringLiteral("ConditionRelatedTo"))->AsString();
    // An unknown or empty type gives index -1, and the box then shows no entry.
    cbxAccidentType->setCurrentIndex(cbxAccidentType->findData(Type));
    const bool Auto = Type == QLatin1String("A");
    lblAccidentState->setVisible(Auto);
    edtAccidentState->setVisible(Auto);
    edtAccidentState->setText(
        cdsVisits->FieldByName(QStringLiteral("ConditionRelatedToState"))->AsString());
    const bool Lab = IsTrue(cdsVisits->FieldByName(QStringLiteral("LabCharges")));
    chkLabCharges->setChecked(Lab);
    edtLabCharges->setVisible(Lab);
    lblLabCharges->setVisible(Lab);
    const std::int32_t PrimaryCare =
        cdsVisits->FieldByName(QStringLiteral("PrimaryCareProviderID"))->AsInteger();
    // A positive number is a doctor and -1 the rendering provider. With 0 the third button stays
    // on if it is already ticked, because the user may have chosen it and not yet picked a doctor;
    // otherwise "Not Applicable" is shown.
    if (PrimaryCare > 0)
        rbPrimaryCareDoctor->setChecked(true);
    else if (PrimaryCare == -1)
        rbPrimaryCareRendering->setChecked(true);
    else if (!rbPrimaryCareDoctor->isChecked())
        rbPrimaryCareNone->setChecked(true);
    fraPrimaryCare->setVisible(rbPrimaryCareDoctor->isChecked());
    chkProsthesisInitial->setChecked(
        IsTrue(cdsVisits->FieldByName(QStringLiteral("ProsthesisInitial"))));
    const bool Ortho = IsTrue(cdsVisits->FieldByName(QStringLiteral("Ortho")));
    chkOrtho->setChecked(Ortho);
    // The date and the months can be entered only for orthodontic treatment, just as the number of
    // radiographs further down needs its tick.
    dtpOrthoDatePlaced->setEnabled(Ortho);
    edtOrthoMonthsRemain->setEnabled(Ortho);
    const bool Radiographs = cdsVisits->FieldByName(QStringLiteral("RADIOGRAPHS"))->AsInteger() > 0;
    chkRadiographs->setChecked(Radiographs);
    edtRadiographs->setEnabled(Radiographs);
    const QString Remarks = cdsVisits->FieldByName(QStringLiteral("OtherRemarks"))->AsString();
    // Setting the text anew would put the cursor back at the start, so it is done only when the
    // row holds something else.
    if (memRemarks->toPlainText() != Remarks)
        memRemarks->setPlainText(Remarks);
    const bool Supervised =
        cdsVisits->FieldByName(QStringLiteral("SupervisingDoctorID"))->AsInteger() > 0;
    // A tick without a doctor is left standing, because the user may have set it and not chosen
    // the supervisor yet. A doctor in the row sets the tick in any case.
    if (!chkSupervised->isChecked() || Supervised)
        chkSupervised->setChecked(Supervised);
    fraSupervising->setVisible(chkSupervised->isChecked());
    cbxWhoOwes->setCurrentIndex(
        cbxWhoOwes->findData(cdsVisits->FieldByName(QStringLiteral("VisitRespType"))->AsString()));
}

void TfrmVisitEditor::AccidentClicked(bool Checked) {
    // Nothing is written while the page is being filled from the row.
    if (FLoading)
        return;
    ZOLTDBLib::EditMode(cdsVisits);
    const auto Field = [this](const char *Name) {
        return cdsVisits->FieldByName(QLatin1String(Name));
    };
    if (Checked) {
        // Today's date is only a first value, but a date must be there: ShowAccident takes the
        // tick from it and would otherwise remove it at once. The type starts as employment.
        Field("ConditionRelatedToDate")->SetAsDateTime(Date());
        Field("ConditionRelatedTo")->SetAsString(QStringLiteral("E"));
    } else {
        // All three columns are emptied. A type left behind would still be tested by
        // CheckValidity, which demands a state for an auto accident.
        Field("ConditionRelatedTo")->Clear();
        Field("ConditionRelatedToState")->Clear();
        Field("ConditionRelatedToDate")->Clear();
    }
    // Each field written above may already have run ShowAccident on a half-changed row. This last
    // call shows the final state.
    ShowAccident();
}

void TfrmVisitEditor::ShowComments() {
    // The editor is embedded once and then kept; coming back to the page must not create a second
    // one over text already entered.
    if (FComments)
        return;
    // The heading is built by a function, so it takes the dates and the patient as they are when
    // it is asked for. The second function marks the visit as modified and updates the sign on the
    // tab. The text itself reaches the field in SaveChanges.
    FComments = EmbedCommentsEditor(
        tabComments, *cdsMain, QStringLiteral("TransactionComments"), this,
        [this] {
            return Text("Visit Comments: Visit Date: ") +
                   DateText(
                       cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->AsDateTime()) +
                   QStringLiteral(" - ") +
                   DateText(cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()) +
                   Text(" Patient: ") + lblPatient->text();
        },
        [this] {
            SetModified(true);
            ShowCommentsTabImage(*pgcMain, tabComments, !FComments->IsEmpty());
        });
}

// -- validation and save

bool TfrmVisitEditor::Ask(const QString &Question, int DefaultButton) {
    // Every answer other than yes counts as no. DefaultButton is passed on to the message box.
    return AppMsgBox(Text("Confirm"), Text("Confirm"), Question, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                     DefaultButton, 0, ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

void TfrmVisitEditor::Problem(QWidget *At, const QString &Message, QWidget *Page) {
    // The page is brought to the front first, because a balloon needs its control to be visible. A
    // null Page leaves the current page as it is.
    if (Page)
        pgcMain->setCurrentWidget(Page);
    IssueAtControl(At, Text("Problem"), Message, TZOLTFormUserNotificationType::untError);
}

// The checks run one after the other, and the first that fails ends the save with its page in
// front and the place marked. Refusals use Problem; cases that may be intended are only asked
// about with Ask and pass on yes.
bool TfrmVisitEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Text still being typed in a bound box is moved into the fields first, because the checks
    // below read the fields and not the controls.
    for (TDataSet *Data : {static_cast<TDataSet *>(cdsMain), static_cast<TDataSet *>(cdsVisits)})
        if (ZOLTDBLib::IsInEditMode(Data))
            Data->UpdateRecord();
    const auto Main = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    const auto Visit = [this](const char *Name) {
        return cdsVisits->FieldByName(QLatin1String(Name));
    };
    const TDateTime Start = DateOf(Visit("VisitStartDate")->AsDateTime());
    const TDateTime End = DateOf(Main("TransactionDate")->AsDateTime());
    // The same day for start and end is allowed. DateOf takes the time off both, so a start later
    // on the same day does not count as after the end.
    if (Start > End) {
        Problem(dtpStartDate,
                Text("The start date cannot be greater that the end date.  Enter a start date "
                     "that is less than the end date."),
                tabInformation);
        return false;
    }
    if (End > Date() &&
        !Ask(Text("The date you set for this visit is in the future.  Are you sure this is what "
                  "you want?"),
             1)) {
        // The page is shown before the focus is set, since a control on a hidden page cannot take
        // it.
        pgcMain->setCurrentWidget(tabInformation);
        dtpEndDate->setFocus();
        return false;
    }
    if (Main("DoctorID")->AsInteger() == 0) {
        Problem(fraProvider,
                Text("There has not been a provider selected for this visit.  Every visit MUST "
                     "have a rendering provider specified."),
                tabInformation);
        return false;
    }
    std::array<TVisitDiagnosisBox, VisitDiagnosisSlots> Boxes;
    // The texts come from the boxes and not from the row, so a code that was typed but not yet
    // looked up takes part in the comparison.
    for (size_t I = 0; I < Boxes.size(); ++I)
        Boxes[I] = {edtDiagnosisCode[I]->text(), edtDiagnosisCode[I]->isEnabled()};
    // The result is the slot of the second of the two equal codes, and that is the box that is
    // marked. 0 ends the test without a message.
    if (const int Twice = VisitDuplicateDiagnosis(Boxes)) {
        Problem(edtDiagnosisCode[size_t(Twice - 1)],
                Text("The same diagnosis code cannot be used twice in the same visit.  Please "
                     "choose a different diagnosis code or remove this code."),
                tabInformation);
        return false;
    }
    if (Main("LocationID")->AsInteger() == 0) {
        Problem(fraLocation, Text("A location must be specified."), tabInformation);
        return false;
    }
    const QString Condition = Visit("ConditionRelatedTo")->AsString();
    if (!Condition.isEmpty() && DateOf(Visit("ConditionRelatedToDate")->AsDateTime()) > Date()) {
        // The page is switched before the question, so the user sees the date that is being asked
        // about.
        pgcMain->setCurrentWidget(tabOtherClaim);
        if (!Ask(Text("The accident date for the 'condition related to' is in the future.  Are "
                      "you sure this is what you want?"),
                 1)) {
            dtpAccidentDate->setFocus();
            return false;
        }
    }
    // The state is needed for auto accidents only, the one type for which its box is shown.
    if (Condition == QLatin1String("A") &&
        Visit("ConditionRelatedToState")->AsString().trimmed().isEmpty()) {
        Problem(edtAccidentState,
                Text("You have selected that the the condition of this visit is due to an auto "
                     "accident but you did not select the state where the accident occured.  "
                     "Please select a state, or change the condition to something other than an "
                     "auto accident."),
                tabOtherClaim);
        return false;
    }
    if (cdsTreatments->IsEmpty()) {
        Problem(bbnAddTreatment,
                Text("There are no treatments for this visit.  Every visit must have at least "
                     "one treatment added to it."),
                tabInformation);
        return false;
    }
    // A visit without any diagnosis is not asked about, since its lines have nothing to point at.
    // The question comes last, when nothing else stands in the way of the save.
    if (VisitHasDiagnosis(DiagnosisKeys()) && !VisitLinesPointToDiagnoses(LinePointers())) {
        pgcMain->setCurrentWidget(tabInformation);
        if (!Ask(Text("One or more treatments do not have any diagnosis codes selected.  Are you "
                      "sure you want to save this visit?"),
                 2))
            return false;
    }
    return true;
}

void TfrmVisitEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // The ledger rows must match their lines before the sum below is stored with the transaction,
    // because quantities and prices may have been changed in the line editor.
    UpdateLineTotals();
    Currency Total;
    cdsTreatments->First();
    while (!cdsTreatments->Eof()) {
        // The transaction amount is added up from the lines with the same function as the ledger
        // rows, so the two agree.
        Total += VisitLineTotal(cdsTreatments->FieldByName(QStringLiteral("Quantity"))->AsFloat(),
                                cdsTreatments->FieldByName(QStringLiteral("Price"))->AsCurrency());
        cdsTreatments->Next();
    }
    // Must be read before the row is posted, since posting ends the insert state and a new visit
    // would then be logged as an edit.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert;
    ZOLTDBLib::EditMode(cdsMain);
    const auto Main = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    // The patient is written into both rows, because it may have been chosen or changed after the
    // rows were created.
    Main("PatientID")->SetAsInteger(FPatientID);
    ZOLTDBLib::EditMode(cdsVisits);
    cdsVisits->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    if (Adding ? ChargeConfigOn("LogAdds", true) : ChargeConfigOn("LogEdits", true))
        LogEntry(Adding ? 1 : 2, FPatientID);
    if (FComments) {
        // The embedded editor keeps its text to itself until now. It has to go into the field
        // before the row is posted, and HasComments is set from the same text. If the comments
        // page was not opened, both columns stay as they are.
        FComments->SaveToField();
        Main("HasComments")->SetAsString(Flag(!FComments->IsEmpty()));
    }
    Main("TransactionAmount")->SetAsCurrency(Total);
    TTransactionModified Modified;
    Modified.TransactionType = QStringLiteral("V");
    Modified.TransactionDate = Main("TransactionDate")->AsDateTime();
    // Transaction and patient are kept in locals, so the calls and messages after the commit do
    // not depend on the datasets.
    const std::int32_t Transaction = TransactionID();
    const std::int32_t Patient = FPatientID;
    Modified.TransactionID = Transaction;
    Modified.DetailID = VisitID();
    Modified.PatientID = Patient;
    // Both rows must be posted before the changes are applied, because a row still being edited is
    // not yet part of the changes.
    ZOLTDBLib::PostIfNeeded(cdsMain);
    ZOLTDBLib::PostIfNeeded(cdsVisits);
    {
        // The rows, and the owed amounts and the balance the server works out from them, are
        // one server transaction in one call: all of it is stored, or nothing. The copies
        // merge their changes only then.
        TZOLTTransaction Transaction_;
        ZOLTAdminApplyInTransaction({cdsMain, cdsValCodes, cdsCondCodes, cdsOccurrences, cdsVisits,
                                     cdsTreatments, cdsSubTrans, cdsTOS, cdsPOS, cdsNotes});
        LegacyDataSvcClient().CommitUpdatingAccounts({Transaction}, {Patient});
        Transaction_.Commit();
    }
    // The messages go out after the commit. If the save fails, the exception skips them and no
    // other window shows a change that was not stored.
    Broadcast(this, 43, Patient, Modified);
    AppMessage(this, QString(), 47, Patient, Transaction);
    // The task that led to this visit is reported as complete only once the visit is stored. Its
    // address travels as a number and belongs to this editor, so a receiver must not keep it.
    if (FTask)
        AppMessage(this, QString(), TaskMessages::Complete,
                   reinterpret_cast<TZOLTMessageParam>(FTask.get()), 0);
}

void TfrmVisitEditor::FormNeedString(int Kind, QString &Text) {
    // The base answers first and only the kinds listed here are replaced. The parameter hides the
    // translation function of the same name, hence the "::Text" below.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 2:
        Text = QStringLiteral("Transactions");
        break;
    case 3:
        Text = ::Text("Visit");
        break;
    case 4:
        Text = ::Text("visit");
        break;
    case 1001:
        Text = ::Text("Are you sure you want to cancel changes to this visit?  Any changes to "
                      "treatments will be canceled as well.  ARE YOU SURE YOU WANT TO CANCEL?");
        break;
    default:
        break;
    }
}

void TfrmVisitEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                  TZOLTMessageParam Param2) {
    // The base handles each message first. The numbers below make the window follow changes
    // announced elsewhere: 5 a diagnosis, 6 the lines of the grid, 32 the lines of one visit.
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    switch (Msg) {
    case 5: {
        const TVisitDiagnosisKeys Keys = DiagnosisKeys();
        for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
            if (Keys[size_t(Slot - 1)] == std::int32_t(Param1)) {
                // The query is closed so that the lookup in ShowSlot reads the diagnosis anew
                // instead of finding the old row still open. The walk does not stop at the first
                // match, so every slot with this key is refreshed.
                datDiagnosis->qryDiagCode->Close();
                ShowSlot(Slot);
            }
        break;
    }
    case 6:
        RebuildGrid();
        break;
    case 32:
        // The message goes to every open visit, and only the one it names rebuilds its grid.
        if (std::int32_t(Param1) == VisitID())
            RebuildGrid();
        break;
    default:
        break;
    }
}

// -- billing an encounter

void TfrmVisitEditor::FillFromEncounter(const QString &EncounterID) {
    TdatEncounterData Encounters;
    // An encounter that is not found leaves the new visit as it is, without a patient and without
    // lines.
    if (!Encounters.LookupEncounter(EncounterID))
        return;
    TDataSet *Encounter = Encounters.qryEncounter;
    const auto Enc = [Encounter](const char *Name) {
        return Encounter->FieldByName(QLatin1String(Name));
    };
    FPatientID = Enc("PatientID")->AsInteger();
    const TDateTime Day = DateOf(Enc("EncounterDate")->AsDateTime());
    ZOLTDBLib::EditMode(cdsMain);
    // The encounter has one date, which becomes both the end date here and the start date below.
    // FLoading is set by Add during all this, so the date reactions stay quiet.
    cdsMain->FieldByName(QStringLiteral("TransactionDate"))->SetAsDateTime(Day);
    cdsMain->FieldByName(QStringLiteral("DoctorID"))->SetValue(Enc("DoctorID")->Value());
    cdsMain->FieldByName(QStringLiteral("LocationID"))->SetValue(Enc("LocationID")->Value());
    fraProvider->AlwaysLoadID = cdsMain->FieldByName(QStringLiteral("DoctorID"))->AsString();
    fraLocation->AlwaysLoadID = cdsMain->FieldByName(QStringLiteral("LocationID"))->AsString();
    ZOLTDBLib::EditMode(cdsVisits);
    const auto Visit = [this](const char *Name) {
        return cdsVisits->FieldByName(QLatin1String(Name));
    };
    Visit("VisitStartDate")->SetAsDateTime(Day);
    Visit("PatientID")->SetAsInteger(FPatientID);
    // Columns that the encounter query does not deliver are passed over by FindField and keep the
    // values of the new visit.
    if (const TField *Refer = Encounter->FindField(QStringLiteral("ReferDoctorID")))
        Visit("ReferredByID")->SetValue(Refer->Value());
    for (const char *Name :
         {"ConditionRelatedToDate", "ConditionRelatedTo", "ConditionRelatedToState"})
        if (const TField *Source = Encounter->FindField(QLatin1String(Name)))
            Visit(Name)->SetValue(Source->Value());

    // The assessments, in their order: the first twelve fill the slots.
    QHash<QString, int> SlotOfProblem;
    int Problems = 0;
    if (Encounters.LookupProblemsByEncounter(EncounterID)) {
        TDataSet *Rows = Encounters.qryProblemsByEncounter;
        Rows->First();
        while (!Rows->Eof()) {
            // All assessments are counted, but only the first twelve are stored. With 14 of them,
            // 13 and 14 raise the count, get no slot, and lead to the warning at the end.
            ++Problems;
            if (Problems <= VisitDiagnosisSlots) {
                Visit(DiagnosisField(Problems).toLatin1())
                    ->SetAsInteger(
                        Rows->FieldByName(QStringLiteral("DiagnosisCodeID"))->AsInteger());
                // Remembers which slot a problem went to, so that the orders below can be turned
                // into line flags. Problems after the twelfth are not in this table.
                SlotOfProblem.insert(Rows->FieldByName(QStringLiteral("ProblemID"))->AsString(),
                                     Problems);
            }
            Rows->Next();
        }
    }

    // The in-house orders become lines, each pointing at the slots of its linked problems.
    std::int32_t FeeScheduleID = 0;
    {
        TZOLTAbstractQuery Fee;
        Fee.SQL()->SetText(
            QStringLiteral("SELECT FeeScheduleID FROM Patients WHERE PatientID = :PatientID"));
        Fee.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        Fee.Open();
        // Without a patient row the fee schedule stays 0, and the fee lookup below is made with
        // that number.
        if (!Fee.Eof())
            FeeScheduleID = Fee.Fields()[0]->AsInteger();
    }
    if (Encounters.LookupOrdersByEncounter(EncounterID)) {
        struct TOrderLine {
            QString EncOrderID;
            std::int32_t ProcedureCodeID = 0;
            double Quantity = 1;
            std::array<QString, 4> Modifiers;
        };
        // The orders are read out completely before the first line is added, so the lookups and
        // the appending do not run in the middle of the walk.
        std::vector<TOrderLine> Orders;
        TDataSet *Rows = Encounters.qryOrdersByEncounter;
        Rows->First();
        while (!Rows->Eof()) {
            const TField *InHouse = Rows->FindField(QStringLiteral("INHOUSE"));
            // Only orders done in-house are billed; an encounter without that column gives no
            // lines at all.
            if (IsTrue(InHouse)) {
                TOrderLine Order;
                Order.EncOrderID = Rows->FieldByName(QStringLiteral("EncOrderID"))->AsString();
                Order.ProcedureCodeID =
                    Rows->FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger();
                // A null quantity counts as 1 and a fraction is cut off, so 2.7 gives 2. Without
                // the column the 1 from the struct stands.
                if (const TField *Quantity = Rows->FindField(QStringLiteral("Quantity")))
                    Order.Quantity = Quantity->IsNull() ? 1.0 : std::trunc(Quantity->AsFloat());
                for (int M = 0; M < 4; ++M)
                    if (const TField *Modifier =
                            Rows->FindField(QStringLiteral("Modifier%1").arg(M + 1)))
                        Order.Modifiers[size_t(M)] = Modifier->AsString();
                Orders.push_back(Order);
            }
            Rows->Next();
        }
        for (const TOrderLine &Order : Orders) {
            // A procedure that is not found gives no line, and the order is passed over without a
            // message.
            if (!datProcedure->LookupProcedure(Order.ProcedureCodeID))
                continue;
            const bool Claim =
                IsTrue(datProcedure->qryProcCode->FindField(QStringLiteral("ClaimByDefault")));
            // Stays 0 if the fee schedule has no price for the procedure; the line is added all
            // the same.
            Currency Price;
            if (datProcedure->LookupProcedureFee(Order.ProcedureCodeID, FeeScheduleID))
                Price = datProcedure->qryProcFees->FieldByName(QStringLiteral("ProcedureFee"))
                            ->AsCurrency();
            TVisitLinePointers Pointers{};
            TZOLTAbstractQuery Links;
            Links.SQL()->SetText(
                QStringLiteral("SELECT ProblemID FROM ChOrd2Pr WHERE EncOrderID = :EncOrderID"));
            Links.ParamByName(QStringLiteral("EncOrderID"))->SetAsString(Order.EncOrderID);
            Links.Open();
            while (!Links.Eof()) {
                // The table gives 0 for a problem it does not know, such as a thirteenth
                // assessment, and such a link sets no flag. Slot numbers start at 1, so 0 cannot
                // be a real slot.
                if (const int Slot = SlotOfProblem.value(Links.Fields()[0]->AsString()))
                    Pointers[size_t(Slot - 1)] = true;
                Links.Next();
            }
            AppendLine(Order.ProcedureCodeID, Order.Quantity, Price, Pointers, Claim,
                       Order.Modifiers);
        }
    }
    if (Problems > VisitDiagnosisSlots)
        AppMsgBox(Text("Warning!"), Text("Warning!"),
                  Text("The encounter has %1 assessments, but a visit holds only 12 diagnoses: "
                       "the first 12 were billed.  Please check this encounter manually.")
                      .arg(Problems),
                  QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, ZOLTSoundOn(), nullptr);
}

// -- deleting a visit

bool TfrmVisitEditor::DeleteByTransactionID(std::int32_t TransactionID, bool Verify,
                                            QWidget *AParentForm) {
    // The question and the checks come before anything is touched; a no ends here with false and
    // without a message.
    if (!PrepareToDelete(
            Verify,
            Text("WARNING!! Deleting this visit will delete ALL associated information, including "
                 "treatments, etc.  All payments to this visit will be marked as unapplied.  Are "
                 "your sure you want to delete this visit?"),
            AParentForm, QStringLiteral("Transactions"), 8))
        return false;
    // Declared outside the block because the message after the commit needs it.
    std::int32_t Patient = 0;
    try {
        // Everything to the commit belongs together: the payments, the removal and the new
        // balances. An exception leaves the block before Commit, so that none of it is confirmed.
        TZOLTTransaction Transaction;
        LegacyDataSvcClient().SetReadsSeePending(true);
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT PatientID FROM Trans WHERE TransactionID = :TransactionID"));
        Query.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
        Query.Open();
        if (Query.Eof())
            throw Exception(Text("Could not find Visit!"));
        Patient = Query.Fields()[0]->AsInteger();
        if (ChargeConfigOn("LogDeletes", true))
            LogEntry(3, Patient);
        // What a payment had applied to the visit is unapplied again (its rows are negative).
        TZOLTAbstractQuery Applied;
        Applied.SQL()->SetText(QStringLiteral(
            "SELECT DetailID, TransactionAmount FROM Trans WHERE LinkedTransactionID = "
            ":TransactionID AND TransactionType = 'P'"));
        Applied.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
        Applied.Open();
        // The rows are read out first and the payments updated afterwards, so the reading query is
        // finished with before the first update.
        std::vector<std::pair<std::int32_t, Currency>> Payments;
        for (; !Applied.Eof(); Applied.Next())
            Payments.emplace_back(Applied.Fields()[0]->AsInteger(),
                                  Applied.Fields()[1]->AsCurrency());
        for (const auto &[PaymentID, Amount] : Payments) {
            // The applied amounts are negative, so subtracting them raises what is open: with -40
            // applied and 10 unapplied, the payment has 10 - (-40) = 50 unapplied.
            TZOLTAbstractQuery Unapply;
            Unapply.SQL()->SetText(QStringLiteral("UPDATE Payments SET UnappliedAmount = "
                                                  "UnappliedAmount - :Amount WHERE PaymentID = "
                                                  ":PaymentID"));
            Unapply.ParamByName(QStringLiteral("Amount"))->SetAsCurrency(Amount);
            Unapply.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(PaymentID);
            Unapply.ExecSQL();
        }
        // Must come after the loop, which finds the payments through the rows linked to this
        // transaction.
        TAccounting::RemoveTransactionSQL(TransactionID);
        LegacyDataSvcClient().CommitUpdatingAccounts({}, {Patient});
        Transaction.Commit();
    } catch (const EAbort &) {
        // An abort is passed on silently to the caller. Every other exception of the library is
        // shown here and turned into false.
        throw;
    } catch (const Exception &E) {
        AppMsgBox(Text("Error"), Text("Error"), E.Message(), QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
                  nullptr);
        return false;
    }
    // Reached only after the commit, so other windows drop the visit only once it has really been
    // deleted. DetailID and the date stay at their defaults, as the visit row is no longer there.
    TTransactionModified Modified;
    Modified.TransactionID = TransactionID;
    Modified.PatientID = Patient;
    Broadcast(nullptr, 48, Patient, Modified);
    return true;
}

// -- openers

void EditVisitMDI(std::int32_t TransactionID, QWidget *ParentForm) {
    // Looks for a window that already shows this transaction and brings it to the front, so the
    // same visit is not edited twice from two sets of copies.
    bool Found = false;
    GetExistingWindow(QStringLiteral("TfrmVisitEditor"),
                      [&](TForm *Form, bool &Cancel, bool &Result) {
                          // The search is limited to windows of this class name, and the cast
                          // relies on that.
                          auto *Editor = static_cast<TfrmVisitEditor *>(Form);
                          if (Editor->TransactionID() == TransactionID) {
                              BringToFrontExistingWindow(Form);
                              // Cancel ends the search and Found carries the result out of the
                              // callback.
                              Found = Result = Cancel = true;
                          }
                      });
    if (Found)
        return;
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmVisitEditor>(&Application());
    Editor->Edit(TransactionID, ParentForm);
}

TfrmVisitEditor *AddVisitMDI(std::int32_t PatientID, bool Estimate, QWidget *ParentForm,
                             TDateTime VisitDate) {
    // Add may give the visit up, for instance after the question about a second visit on the same
    // day. The guarded pointer is then null, so the result must be tested before use.
    QPointer<TfrmVisitEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmVisitEditor>(&Application());
    Editor->Add(PatientID, VisitDate, QString(), nullptr, Estimate, ParentForm);
    return Editor;
}

TfrmVisitEditor *AddVisitFromEncounterMDI(const QString &EncounterID, const TTaskNotifier *Task,
                                          QWidget *ParentForm) {
    QPointer<TfrmVisitEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmVisitEditor>(&Application());
    // Patient 0 and date 0 are placeholders, since FillFromEncounter sets both from the encounter.
    // The editor is held by a guarded pointer for the same reason as in AddVisitMDI.
    Editor->Add(0, TDateTime(0), EncounterID, Task, false, ParentForm);
    return Editor;
}

// -- the tasks' way in

namespace {

const struct TVisitWindowsRegistrar {
    // The object is created when the program starts and registers the opener, so the billing tasks
    // can open a visit by name without knowing this editor.
    TVisitWindowsRegistrar() {
        BillingNeighbourWindows().SetOpener(
            QLatin1String(BillingWindows::AddVisitFromEncounter),
            BillingArgsOpener([](const QHash<QString, QString> &Args) {
                // Built from the text arguments; a missing one gives an empty text or 0. The
                // object lives only during this call, which is enough because Add makes its own
                // copy.
                TTaskNotifier Task;
                Task.TaskID = Args.value(QStringLiteral("TaskID"));
                Task.TaskType = Args.value(QStringLiteral("TaskType"));
                Task.UserID = Args.value(QStringLiteral("UserID")).toInt();
                Task.PatientID = Args.value(QStringLiteral("PatientID")).toInt();
                Task.DoctorID = Args.value(QStringLiteral("DoctorID")).toInt();
                Task.DetailID = Args.value(QStringLiteral("EncounterID"));
                AddVisitFromEncounterMDI(Task.DetailID, &Task, nullptr);
            }));
    }
    ~TVisitWindowsRegistrar() {
        // Takes the opener out again at the end of the program, so that no function of this unit
        // stays registered after its objects are gone.
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::AddVisitFromEncounter),
                                            {});
    }
} VisitWindowsRegistrar;

} // namespace
