/*
 * Lets a biller search insurance claims, see them coloured by status and change their status.
 * GetResults prepares cdsSearch and starts stsSearch, which calls back into ReadClaims. That reads
 * the claims with one statement and their patients' insurance periods with a second, matches the
 * two in memory and adds the rows to cdsSearch in one go. Painting, sorting and the pop-up menu
 * then work from cdsSearch alone. A status change goes to the claim service first and into the row
 * after it. A static object at the end registers how the window is opened.
 */
#include "uClaimManager.h"
#include "uClaimSvcClient.h"

#include "uBillingNeighbourWindows.h"

#include "KVSvrBilling_Intf.h"
#include "uAccountingConsts.h"
#include "uCentral.h"
#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uPatientEditor.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientProcedures.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "KelDatePicker.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

KV_DEFINE_CLASS(TfrmClaimManager, TfrmZOLTSearch)

namespace {

// The first argument is the translation context, so it has to match the one in the translation
// files. The tables below keep plain source text and pass through here at the point of use,
// because static tables are built before a translator can be installed.
QString CmText(const char *Source) {
    return QCoreApplication::translate("uClaimManager", Source);
}

// Used both to register and to clear the opener at the end of the file, so the two calls always
// mean the same entry.
constexpr char ClaimsManagerItemID[] = "167248D598164944809218D950E3CDBF";

// The grid's fields with their sizes (0: not a string), in the order of the table.
const struct {
    const char *Name;
    TFieldType Type;
    // ReadClaims repeats some of these sizes when it cuts text: 35 for PatientName, 30 for
    // InsuranceName and LocationName. Change a size in both places.
    int Size;
} ClaimFields[] = {
    {"TransactionID", TFieldType::ftInteger, 0},
    {"PatientID", TFieldType::ftInteger, 0},
    {"PatientName", TFieldType::ftString, 35},
    {"InsuranceID", TFieldType::ftInteger, 0},
    {"InsuranceName", TFieldType::ftString, 30},
    {"ClaimProfileID", TFieldType::ftInteger, 0},
    {"ClaimProfileName", TFieldType::ftString, 20},
    {"TransactionAmount", TFieldType::ftCurrency, 0},
    {"TransactionDate", TFieldType::ftDateTime, 0},
    {"ClaimStatus", TFieldType::ftString, 1},
    {"PatientClaimID", TFieldType::ftInteger, 0},
    {"InsuranceOrderID", TFieldType::ftInteger, 0},
    {"ClaimStatusName", TFieldType::ftString, 20},
    {"VisitDate", TFieldType::ftDateTime, 0},
    {"LinkedTransactionID", TFieldType::ftInteger, 0},
    {"LocationID", TFieldType::ftInteger, 0},
    {"LocationName", TFieldType::ftString, 30},
};

// The visible columns, left to right. Field has to be a name from ClaimFields; fields without a
// column, such as ClaimStatus and PatientClaimID, are still read by the painting and the status
// change.
const struct {
    const char *Field;
    const char *Caption;
    int Width;
} ClaimColumns[] = {
    {"TransactionDate", "Claim Date", 80},  {"PatientID", "ID", 50},
    {"PatientName", "Patient", 190},        {"InsuranceName", "Insurance", 170},
    {"LocationName", "Location Name", 130}, {"ClaimStatusName", "Status", 95},
    {"TransactionAmount", "Amount", 80},
};

// The inactive caption colour of the classic scheme: selected rows of a grid without the focus.
const TColor InactiveSelection = 0xDBCDBF;

// One claim as the first statement reads it.
struct TClaimRow {
    std::int32_t TransactionID = 0;
    std::int32_t PatientID = 0;
    QString PatientName;
    TDateTime TransactionDate;
    // Kept with the sign it has in the table; ReadClaims turns it round when it fills the grid
    // row.
    Currency Amount;
    std::int32_t LinkedTransactionID = 0;
    std::int32_t LocationID = 0;
    QString LocationName;
    // The letter the pop-up and the check boxes use: R ready, H hold, S sent, C complete.
    QString ClaimStatus;
    std::int32_t InsuranceOrderID = 0;
    std::int32_t PatientClaimID = 0;
    // A Variant rather than a date so that it can stay clear when the claim has no visit row; the
    // grid field is then left Null instead of showing day zero.
    Variant VisitDate;
};

// One billing order of one insurance period of a patient (no order: a period without links).
struct TCoverage {
    // Rows of one period share this number and must stand next to each other, since CoverageOn
    // stops at the first row with a different one.
    std::int32_t HistoryID = 0;
    TDateTime StartDate;
    TDateTime EndDate;
    std::int32_t OrderID = 0;
    std::int32_t InsuranceID = 0;
    QString InsuranceName;
};

// Turns a Null date into day zero, so the rows can hold plain dates and a missing one still has a
// defined value.
TDateTime DateOrZero(TField *Field) {
    return Field->IsNull() ? TDateTime(0.0) : Field->AsDateTime();
}

// The insurance of the order in the first period that covers the day, as the patient data's
// look-up finds it; nothing when there is none.
const TCoverage *CoverageOn(const std::vector<TCoverage> &Periods, TDateTime Day,
                            std::int32_t OrderID) {
    // Orders count from 1, so a claim without an order has no insurance to look for. The result
    // otherwise points into Periods and is good only while that vector is left unchanged.
    if (OrderID < 1)
        return nullptr;
    // -1 means that no covering period has been found yet. Rows before it match neither test
    // below, as their HistoryID is not -1.
    std::int32_t Period = -1;
    for (const TCoverage &Row : Periods) {
        // The first covering period is final, even if it lacks the order. Say periods 5 (order 1)
        // and 8 (orders 1 and 2) both cover the day and order 2 is wanted: the row of 5 sets
        // Period to 5 but has the wrong order, the row of 8 ends the loop, and the result is
        // nullptr.
        if (Period < 0 && IsInDatePeriod(Day, Row.StartDate, Row.EndDate))
            Period = Row.HistoryID;
        if (Period >= 0 && Row.HistoryID != Period)
            break;
        // A link without an insurance is passed over, so a later row of the same period and order
        // can still answer.
        if (Row.HistoryID == Period && Row.OrderID == OrderID && Row.InsuranceID > 0)
            return &Row;
    }
    return nullptr;
}

} // namespace

TfrmClaimManager::TfrmClaimManager(TComponent *AOwner)
    : TfrmZOLTSearch(AOwner)
    , FClaimSvcClient(std::make_unique<TClaimSvcClient>()) {
    SetName(QStringLiteral("frmClaimManager"));
    SetCaption(CmText("Claim Manager"));
    SetClientWidth(980);
    SetClientHeight(520);
    KeyField = QStringLiteral("TransactionID");
    // SetClaimStatus reaches the service through this function object, which takes the
    // PatientClaimID, not the TransactionID that is the grid's key.
    UpdateClaimStatus = [this](std::int32_t PatientClaimID, const QString &Status) {
        FClaimSvcClient->ClaimSvc()->UpdateClaimStatus(PatientClaimID, Status);
    };

    auto *Criteria = new QVBoxLayout(tabStandard);
    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(tabStandard);
    fraDateSelect->SetSQLParamPrefix(QStringLiteral("Claim"));
    // Read once, so both pickers start on the same day even when midnight falls between the two
    // calls.
    const TDateTime Today = Date();
    fraDateSelect->fdpStartDate->SetSelectedDate(Today);
    fraDateSelect->fdpEndDate->SetSelectedDate(Today);
    Criteria->addWidget(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->setParent(tabStandard);
    fraDoctorSelect->Prepare(true);
    Criteria->addWidget(fraDoctorSelect);
    boxStatus = new QGroupBox(CmText("Status"), tabStandard);
    boxStatus->setObjectName(QStringLiteral("boxStatus"));
    auto *Statuses = new QVBoxLayout(boxStatus);
    // Check is a reference to the member pointer, so the call both creates the box and stores it
    // in the form.
    const auto Box = [this, Statuses](QCheckBox *&Check, const char *Name, const char *Caption) {
        Check = new QCheckBox(CmText(Caption), boxStatus);
        Check->setObjectName(QLatin1String(Name));
        Statuses->addWidget(Check);
    };
    Box(chkReady, "chkReady", "Ready");
    Box(chkHold, "chkHold", "Hold");
    Box(chkSent, "chkSent", "Sent");
    Box(chkComplete, "chkComplete", "Complete");
    // Hidden, yet ReadClaims still reads its state. While it is unchecked, a search narrowed by
    // status leaves completed claims out; a show-all search brings them in.
    chkComplete->setVisible(false);
    Criteria->addWidget(boxStatus);
    Criteria->addStretch(1);

    // SetClaimStatus relies on this to change several claims in one go.
    grdSearch->SetOption(TDBGridOption::gopMultiSelect, true);
    for (const auto &Column : ClaimColumns) {
        TDBGridColumn *Made = grdSearch->CreateColumn(QLatin1String(Column.Field));
        Made->SetCaption(CmText(Column.Caption));
        Made->SetWidth(Column.Width);
    }
    grdSearch->ColumnByFieldName(QStringLiteral("TransactionAmount"))
        ->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdSearch->OnCustomDrawCell = [this](TdxDBGrid *, TDBGridCellDraw &Cell) { PaintCell(Cell); };

    popClaims = new QMenu(this);
    popClaims->setObjectName(QStringLiteral("popClaims"));
    // Run is copied into the connection, because the parameter itself is gone once Entry returns
    // and the menu entry is triggered much later.
    const auto Entry = [this](QAction *&Item, const char *Name, const char *Caption,
                              std::function<void()> Run) {
        Item = popClaims->addAction(CmText(Caption));
        Item->setObjectName(QLatin1String(Name));
        connect(Item, &QAction::triggered, this, [Run] { Guarded([&] { Run(); }); });
    };
    const std::pair<QAction **, const char *> StatusEntries[] = {
        {&itmReadyToSend, "R"}, {&itmHold, "H"}, {&itmSent, "S"}, {&itmComplete, "C"}};
    const char *const StatusNames[] = {"itmReadyToSend", "itmHold", "itmSent", "itmComplete"};
    const char *const StatusCaptions[] = {"&Ready To Send", "&Hold", "&Sent", "&Complete"};
    for (int I = 0; I < 4; ++I) {
        const QString Letter = QLatin1String(StatusEntries[I].second);
        Entry(*StatusEntries[I].first, StatusNames[I], StatusCaptions[I],
              [this, Letter] { SetClaimStatus(Letter); });
    }
    popClaims->addSeparator();
    Entry(itmEditPatient, "itmEditPatient", "Edit Patient", [this] { EditPatient(); });
    Entry(itmOpenInCentral, "itmOpenInCentral", "Open In Central", [this] { OpenInCentral(); });
    // The claims' own pop-up in place of the search's.
    disconnect(grdSearch, &QWidget::customContextMenuRequested, popManage, nullptr);
    // Qt emits customContextMenuRequested only under this policy.
    grdSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdSearch, &QWidget::customContextMenuRequested, popClaims, [this](const QPoint &At) {
        // Worked out each time the menu opens, since the data set may be closed or empty at one
        // moment and filled at the next.
        const bool HasRows = cdsSearch->Active() && !cdsSearch->IsEmpty();
        for (QAction *Item : popClaims->actions())
            Item->setEnabled(HasRows);
        // The position arrives in the viewport's coordinates, not the grid's, so it is the
        // viewport that maps it to the screen.
        popClaims->popup(grdSearch->viewport()->mapToGlobal(At));
    });

    stsSearch = new TKelStatus(this);
    stsSearch->SetName(QStringLiteral("stsSearch"));
    stsSearch->SetFormCaption(CmText("Processing"));
    stsSearch->SetStatusMessage(CmText("Please wait..."));
    stsSearch->SetWaitWhenFinished(false);
    stsSearch->SetAbortButton(false);
    // The callback takes no arguments, so the choice between a narrowed and a full search travels
    // in FShowAll, which GetResults sets beforehand.
    stsSearch->OnStartProcessing = [this] { ReadClaims(FShowAll); };
}

// Defined here, where TClaimSvcClient is a complete type, as the smart pointer holding it needs to
// delete it.
TfrmClaimManager::~TfrmClaimManager() = default;

bool TfrmClaimManager::Manage(QWidget *ParentForm) {
    // The base form goes first; the actions are hidden and disabled afterwards, so its own set-up
    // cannot undo that.
    const bool Shown = TfrmZOLTSearch::Manage(ParentForm);
    // Nothing to add, edit or delete: claims come from their visits.
    for (QAction *Action : {actAdd, actEdit, actDelete})
        Action->setVisible(false);
    actAdd->setEnabled(false);
    actDelete->setEnabled(false);
    return Shown;
}

// Manage hides actEdit but does not disable it, so a trigger can still arrive; the empty override
// makes it do nothing.
void TfrmClaimManager::actEditExecute(QObject *) {}

void TfrmClaimManager::FormNeedString(int Kind, QString &Text) {
    // The base fills in Text first, so a Kind not handled below keeps the base's answer. Kind 2 is
    // left untranslated, unlike 3 and 4, which are wording for the user.
    TfrmZOLTSearch::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Transactions");
    else if (Kind == 3)
        Text = CmText("Claim Manager");
    else if (Kind == 4)
        Text = CmText("claim");
}

void TfrmClaimManager::actClearExecute(QObject *Sender) {
    fraDateSelect->rdoIncludeAllDates->setChecked(true);
    // setChecked does not emit clicked, so the frame's click handler is called by hand to bring
    // its other controls in line; the same goes for the doctor frame below.
    fraDateSelect->rdoIncludeAllDatesClick(fraDateSelect);
    fraDoctorSelect->rdoAllDoctors->setChecked(true);
    fraDoctorSelect->rdoAllClick(fraDoctorSelect);
    // The cleared state is not an empty one: Ready and Hold stay on, because CheckValidity refuses
    // a search without a status.
    chkReady->setChecked(true);
    chkHold->setChecked(true);
    chkSent->setChecked(false);
    chkComplete->setChecked(false);
    TfrmZOLTSearch::actClearExecute(Sender);
}

bool TfrmClaimManager::CheckValidity() {
    if (!TfrmZOLTSearch::CheckValidity())
        return false;
    // Only the days are compared. A start of 9 May 17:00 with an end of 9 May 08:00 passes, as
    // does any single-day range.
    if (!fraDateSelect->AllDates() && DateOf(fraDateSelect->fdpStartDate->SelectedDate()) >
                                          DateOf(fraDateSelect->fdpEndDate->SelectedDate())) {
        // The page comes to the front first, so that the control the message points at is visible.
        pgeSearch->setCurrentWidget(tabStandard);
        IssueAtControl(fraDateSelect->fdpStartDate, CmText("Problem"),
                       CmText("The start date cannot be greater that the end date.  Enter a "
                              "start date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // With no status at all, ReadClaims would put an empty pair of brackets into the WHERE clause.
    // The hidden Complete box does not count, since the user cannot tick it.
    if (!chkReady->isChecked() && !chkHold->isChecked() && !chkSent->isChecked()) {
        pgeSearch->setCurrentWidget(tabStandard);
        IssueAtControl(boxStatus, CmText("Problem"),
                       CmText("You must select at least one status to use in your search."),
                       TZOLTFormUserNotificationType::untError);
        chkReady->setFocus();
        return false;
    }
    return true;
}

void TfrmClaimManager::CreateDataSet() {
    // The structure is built once; later searches find the data set open and keep its fields and
    // their display formats.
    if (cdsSearch->Active())
        return;
    cdsSearch->FieldDefs().Clear();
    for (const auto &Field : ClaimFields)
        cdsSearch->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
    cdsSearch->CreateDataSet();
    // The formats can be set only now, because the field objects looked up here come with the
    // created data set. Without the global settings the fields keep their default display.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings) {
        for (const char *Name : {"TransactionDate", "VisitDate"})
            if (auto *Field =
                    dynamic_cast<TDateTimeField *>(cdsSearch->FindField(QLatin1String(Name))))
                Field->SetDisplayFormat(Globals->FormatSettings->DateFormat);
        if (auto *Field = dynamic_cast<TNumericField *>(
                cdsSearch->FindField(QStringLiteral("TransactionAmount"))))
            Field->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
    }
}

void TfrmClaimManager::GetResults(bool ShowAll) {
    // The data set has to be open and FShowAll set before Execute, because ReadClaims looks up its
    // fields and reads the flag.
    CreateDataSet();
    FShowAll = ShowAll;
    stsSearch->Execute();
}

void TfrmClaimManager::ReadClaims(bool ShowAll) {
    // The criteria are bound; only the status letters, which are the window's own, are text.
    QStringList Where{QStringLiteral("Trans.TransactionType = 'I'"),
                      QStringLiteral("Trans.PostStatus = 'P'")};
    // The doctor choice holds even when ShowAll is true; ShowAll lifts just the date range and the
    // statuses.
    const bool OneDoctor = fraDoctorSelect->rdoSpecificDoctor->isChecked();
    if (OneDoctor)
        Where << QStringLiteral("(Trans.DoctorID = :DoctorID)");
    // Kept in a variable because the same condition must guard both the text of the clause and the
    // binding of its two parameters further down.
    const bool Range = !ShowAll && !fraDateSelect->AllDates();
    if (Range)
        Where << fraDateSelect->GenerateSQL(QStringLiteral("Trans.TransactionDate"));
    if (!ShowAll) {
        QStringList Statuses;
        const std::pair<QCheckBox *, const char *> Boxes[] = {
            {chkReady, "R"}, {chkHold, "H"}, {chkSent, "S"}, {chkComplete, "C"}};
        for (const auto &[Check, Letter] : Boxes)
            if (Check->isChecked())
                Statuses
                    << QStringLiteral("PatClaim.ClaimStatus = '%1'").arg(QLatin1String(Letter));
        // Ready and Hold give (PatClaim.ClaimStatus = 'R' OR PatClaim.ClaimStatus = 'H'). The
        // brackets are needed because AND binds tighter than OR. With four boxes ticked the clause
        // is dropped, which also lets in claims with some other status.
        if (Statuses.size() < 4)
            Where << u'(' + Statuses.join(QStringLiteral(" OR ")) + u')';
    }
    TZOLTAbstractQuery Claims;
    // The inner join drops a claim without its PatClaim row, whose key is in DetailID. The left
    // joins keep a claim whose patient, location or visit is not found. Trans is joined to itself
    // through LinkedTransactionID to get the date of the visit.
    Claims.SQL()->SetText(
        QStringLiteral(
            "SELECT Trans.TransactionID, Trans.TransactionDate, Trans.PatientID, "
            "Trans.TransactionAmount, Trans.LinkedTransactionID, Trans.DoctorID, Trans.DetailID, "
            "Trans.LocationID, PatClaim.InsuranceOrderID, PatClaim.ClaimStatus, "
            "Patients.FirstName, Patients.MiddleName, Patients.LastName, Patients.GoByName, "
            "Locations.LocationName, Visit.TransactionDate AS VisitDate FROM Trans\n"
            "INNER JOIN PatClaim ON PatClaim.PatientClaimID = Trans.DetailID\n"
            "LEFT JOIN Patients ON Patients.PatientID = Trans.PatientID\n"
            "LEFT JOIN Locations ON Locations.LocationID = Trans.LocationID\n"
            "LEFT JOIN Trans Visit ON Visit.TransactionID = Trans.LinkedTransactionID\n"
            "WHERE ") +
        Where.join(QStringLiteral(" AND ")));
    if (OneDoctor)
        Claims.ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(fraDoctorSelect->DoctorID());
    if (Range) {
        Claims.ParamByName(fraDateSelect->StartParamName())
            ->SetAsDateTime(fraDateSelect->SQLStartDate());
        Claims.ParamByName(fraDateSelect->EndParamName())
            ->SetAsDateTime(fraDateSelect->SQLEndDate());
    }
    Claims.Open();
    std::vector<TClaimRow> Rows;
    QList<int> PatientIDs;
    QSet<int> Seen;
    // Each field found once: a search of tens of thousands of claims reads them row by row.
    const auto In = [&Claims](const char *Name) { return Claims.FieldByName(QLatin1String(Name)); };
    // These pointers belong to the open query and are not to be used after Claims.Close().
    TField *const InTransactionID = In("TransactionID"), *const InPatientID = In("PatientID"),
                  *const InFirstName = In("FirstName"), *const InMiddleName = In("MiddleName"),
                  *const InLastName = In("LastName"), *const InGoByName = In("GoByName"),
                  *const InDate = In("TransactionDate"), *const InAmount = In("TransactionAmount"),
                  *const InLinked = In("LinkedTransactionID"), *const InLocation = In("LocationID"),
                  *const InLocationName = In("LocationName"), *const InStatus = In("ClaimStatus"),
                  *const InOrder = In("InsuranceOrderID"), *const InClaim = In("DetailID"),
                  *const InVisitDate = In("VisitDate");
    for (; !Claims.Eof(); Claims.Next()) {
        TClaimRow Row;
        Row.TransactionID = InTransactionID->AsInteger();
        Row.PatientID = InPatientID->AsInteger();
        Row.PatientName = BuildPatientName(InFirstName->AsString(), InMiddleName->AsString(),
                                           InLastName->AsString(), InGoByName->AsString());
        Row.TransactionDate = DateOrZero(InDate);
        Row.Amount = InAmount->AsCurrency();
        Row.LinkedTransactionID = InLinked->AsInteger();
        Row.LocationID = InLocation->AsInteger();
        Row.LocationName = InLocationName->AsString();
        Row.ClaimStatus = InStatus->AsString();
        Row.InsuranceOrderID = InOrder->AsInteger();
        Row.PatientClaimID = InClaim->AsInteger();
        if (!InVisitDate->IsNull())
            Row.VisitDate = Variant(InVisitDate->AsDateTime());
        // A patient with several claims is listed once, so the second statement does not ask for
        // the same periods again.
        if (!Seen.contains(Row.PatientID)) {
            Seen.insert(Row.PatientID);
            PatientIDs << Row.PatientID;
        }
        // The row is moved from here, so anything that needs its values has to come before this
        // line.
        Rows.push_back(std::move(Row));
    }
    Claims.Close();

    // Every insurance period of those patients with its orders, in the look-up's order.
    QHash<std::int32_t, std::vector<TCoverage>> Coverage;
    if (!PatientIDs.isEmpty()) {
        TZOLTAbstractQuery Periods;
        // CoverageOn depends on this ORDER BY: it keeps the rows of a period together and decides
        // which period is first. The left joins also return a period without links; if that one is
        // the first to cover the day, the claim shows no insurance, even when a later period has
        // one.
        Periods.SQL()->SetText(QStringLiteral(
            "SELECT hi.PatientID, hi.PatientInsuranceHistoryID, hi.StartDate, hi.EndDate, "
            "li.OrderID, pi.InsuranceID, ic.INSURANCENAME FROM PatInsHi hi\n"
            "LEFT JOIN PatInsLi li ON li.PatientInsuranceHistoryID = hi.PatientInsuranceHistoryID\n"
            "LEFT JOIN PatIns pi ON pi.PatientInsuranceID = li.PatientInsuranceID\n"
            "LEFT JOIN InsComp ic ON ic.INSURANCEID = pi.InsuranceID\n"
            "WHERE hi.PatientID IN (SELECT value FROM json_each(:PatientIDs))\n"
            "ORDER BY hi.PatientID, hi.PatientInsuranceHistoryID, li.OrderID"));
        // The ids travel as one text parameter that json_each unfolds into rows, so the statement
        // stays the same however many patients there are.
        Periods.ParamByName(QStringLiteral("PatientIDs"))->SetAsString(ZOLTSqlList(PatientIDs));
        Periods.Open();
        for (; !Periods.Eof(); Periods.Next()) {
            TCoverage Row;
            Row.HistoryID =
                Periods.FieldByName(QStringLiteral("PatientInsuranceHistoryID"))->AsInteger();
            Row.StartDate = DateOrZero(Periods.FieldByName(QStringLiteral("StartDate")));
            Row.EndDate = DateOrZero(Periods.FieldByName(QStringLiteral("EndDate")));
            Row.OrderID = Periods.FieldByName(QStringLiteral("OrderID"))->AsInteger();
            Row.InsuranceID = Periods.FieldByName(QStringLiteral("InsuranceID"))->AsInteger();
            Row.InsuranceName = Periods.FieldByName(QStringLiteral("INSURANCENAME"))->AsString();
            // Appending keeps the order of the query within each patient, which is the order
            // CoverageOn needs.
            Coverage[Periods.FieldByName(QStringLiteral("PatientID"))->AsInteger()].push_back(
                std::move(Row));
        }
    }

    // The rows go in at once, in the fields' order: one placing and one sort of the view
    // instead of an edit cycle per row.
    const auto Slot = [this](const char *Name) {
        // FieldNo counts from 1 and the row vector from 0: ClaimStatus is the tenth field, so its
        // value goes to index 9. Looking the places up by name means ClaimFields can be reordered
        // without touching the code below.
        return size_t(cdsSearch->FieldByName(QLatin1String(Name))->FieldNo() - 1);
    };
    const size_t OutTransactionID = Slot("TransactionID"), OutDate = Slot("TransactionDate"),
                 OutPatientID = Slot("PatientID"), OutPatientName = Slot("PatientName"),
                 OutLinked = Slot("LinkedTransactionID"), OutLocation = Slot("LocationID"),
                 OutLocationName = Slot("LocationName"), OutStatus = Slot("ClaimStatus"),
                 OutStatusName = Slot("ClaimStatusName"), OutOrder = Slot("InsuranceOrderID"),
                 OutClaim = Slot("PatientClaimID"), OutAmount = Slot("TransactionAmount"),
                 OutVisitDate = Slot("VisitDate"), OutInsuranceID = Slot("InsuranceID"),
                 OutInsuranceName = Slot("InsuranceName");
    const size_t Width = size_t(cdsSearch->FieldDefs().Count());
    const QString Unknown = CmText("Unknown");
    // Remembers the name for each status letter, so GetClaimStatusName runs once per letter and
    // not once per claim.
    QHash<QString, QString> StatusNames;
    std::vector<std::vector<Variant>> Out;
    Out.reserve(Rows.size());
    for (const TClaimRow &Row : Rows) {
        const auto Periods = Coverage.constFind(Row.PatientID);
        // The insurance is the one in force on the date of the claim, not on the date of the visit
        // or today. Coverage is no longer changed at this point, so the pointer holds for the rest
        // of the pass.
        const TCoverage *Insurance =
            Periods == Coverage.cend()
                ? nullptr
                : CoverageOn(*Periods, Row.TransactionDate, Row.InsuranceOrderID);
        auto StatusName = StatusNames.find(Row.ClaimStatus);
        if (StatusName == StatusNames.end())
            StatusName = StatusNames.insert(Row.ClaimStatus, GetClaimStatusName(Row.ClaimStatus));
        // The row starts out Null in full width, so a field not set below, such as VisitDate for a
        // claim without a visit, stays Null.
        std::vector<Variant> &Values = Out.emplace_back(Width, Variant(Null));
        Values[OutTransactionID] = Variant(Row.TransactionID);
        Values[OutDate] = Variant(Row.TransactionDate);
        Values[OutPatientID] = Variant(Row.PatientID);
        // Cut to the size the field has in ClaimFields, as a built name can be longer.
        Values[OutPatientName] = Variant(Row.PatientName.left(35));
        Values[OutLinked] = Variant(Row.LinkedTransactionID);
        Values[OutLocation] = Variant(Row.LocationID);
        Values[OutLocationName] = Variant(Row.LocationName.left(30));
        Values[OutStatus] = Variant(Row.ClaimStatus);
        Values[OutStatusName] = Variant(*StatusName);
        Values[OutOrder] = Variant(Row.InsuranceOrderID);
        Values[OutClaim] = Variant(Row.PatientClaimID);
        // A claim is stored as a credit against its visit; the biller reads what is claimed.
        Values[OutAmount] = Variant(-Row.Amount);
        if (!VarIsClear(Row.VisitDate))
            Values[OutVisitDate] = Row.VisitDate;
        Values[OutInsuranceID] = Variant(Insurance ? Insurance->InsuranceID : 0);
        // Unknown stands both for a claim without a matching insurance and for an insurance with
        // an empty name; in the second case InsuranceID still holds its number.
        Values[OutInsuranceName] = Variant(Insurance && !Insurance->InsuranceName.isEmpty()
                                               ? Insurance->InsuranceName.left(30)
                                               : Unknown);
    }
    cdsSearch->AppendRows(std::move(Out));
}

// Overrides the base's sizing with nothing, so the widths from ClaimColumns stand.
void TfrmClaimManager::SizeGridCols() {}

void TfrmClaimManager::AddToSortOrder(TDBGridColumn *Column, TField *Field, bool ClearFirst,
                                      bool Descending) {
    // A sort on the status column goes by the letter in ClaimStatus instead of the displayed name,
    // so ascending order is C, H, R, S in any language. A Field passed in by the caller is left as
    // it is.
    if (!Field && Column && Column->FieldName() == QLatin1String("ClaimStatusName") &&
        cdsSearch->Active())
        Field = cdsSearch->FindField(QStringLiteral("ClaimStatus"));
    TfrmZOLTSearch::AddToSortOrder(Column, Field, ClearFirst, Descending);
}

void TfrmClaimManager::PaintCell(TDBGridCellDraw &Cell) {
    if (!cdsSearch->Active() || Cell.Row < 0)
        return;
    if (Cell.Selected) {
        // Focus on a child of the grid counts too, so the selection does not turn pale while such
        // a child has the keyboard.
        const bool GridFocused =
            grdSearch->hasFocus() || grdSearch->isAncestorOf(QApplication::focusWidget());
        TZOLTUIHelper *UI = ZOLTGlobals() ? ZOLTUIHelper() : nullptr;
        if (!GridFocused) {
            Cell.Color = InactiveSelection;
            Cell.FontColor = clWindowText;
        } else if (UI && UI->Highlight()) {
            Cell.Color = UI->HighlightBackground();
            Cell.FontColor = UI->HighlightFont();
        } else {
            Cell.Color = clHighlight;
            Cell.FontColor = clHighlightText;
        }
        // A selected row keeps the selection's font colour; the status colours below are for the
        // other rows.
        return;
    }
    TField *Status = cdsSearch->FindField(QStringLiteral("ClaimStatus"));
    // Reads the value of the row being painted, which need not be the current record, so painting
    // does not move the cursor. A letter not listed below keeps the default colour.
    const QString Letter = Status ? VarToStr(cdsSearch->RowValue(Cell.Row, Status)) : QString();
    if (Letter == QLatin1String("H"))
        Cell.FontColor = clRed;
    else if (Letter == QLatin1String("R"))
        Cell.FontColor = clGreen;
    else if (Letter == QLatin1String("S"))
        Cell.FontColor = clBlue;
    else if (Letter == QLatin1String("C"))
        Cell.FontColor = clBlack;
}

std::int32_t TfrmClaimManager::FocusedPatientID() const {
    // 0 stands for no patient, and the two callers below then do nothing.
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return 0;
    return cdsSearch->FieldByName(QStringLiteral("PatientID"))->AsInteger();
}

void TfrmClaimManager::SetClaimStatus(const QString &Status) {
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return;
    if (cdsSearch->FieldByName(QStringLiteral("ClaimStatus"))->AsString() == Status)
        return;
    TZOLTSearchWaitCursor Wait;
    // The selection is copied before the cursor starts to move. Without one, the focused row alone
    // is changed.
    std::vector<TBookmark> Marks = grdSearch->SelectedBookmarks();
    if (Marks.empty())
        Marks.push_back(cdsSearch->GetBookmark());
    const TBookmark Back = cdsSearch->GetBookmark();
    cdsSearch->DisableControls();
    // The destructor does the restoring, so the cursor returns and the controls are enabled again
    // even when a service call throws halfway. It goes back to the row before enabling them, so
    // the grid does not show the steps in between. Mark is a reference, so Back has to be declared
    // before Restore and outlive it.
    struct TRestore {
        TClientDataSet *Data;
        const TBookmark &Mark;
        ~TRestore() {
            Data->GotoBookmark(Mark);
            Data->EnableControls();
        }
    } Restore{cdsSearch, Back};
    for (const TBookmark &Mark : Marks) {
        cdsSearch->GotoBookmark(Mark);
        // The service comes before the local edit: if the call throws, this row keeps its old
        // status on screen, while the rows before it are already changed in both places.
        UpdateClaimStatus(cdsSearch->FieldByName(QStringLiteral("PatientClaimID"))->AsInteger(),
                          Status);
        cdsSearch->Edit();
        cdsSearch->FieldByName(QStringLiteral("ClaimStatus"))->SetAsString(Status);
        // Letter and name change together, because the grid shows the name but colours and sorts
        // by the letter.
        cdsSearch->FieldByName(QStringLiteral("ClaimStatusName"))
            ->SetAsString(GetClaimStatusName(Status));
        cdsSearch->Post();
    }
}

void TfrmClaimManager::EditPatient() {
    if (const std::int32_t PatientID = FocusedPatientID())
        EditPatientMDI(PatientID, this);
}

void TfrmClaimManager::OpenInCentral() {
    if (const std::int32_t PatientID = FocusedPatientID())
        OpenCentralToTab(PatientID, 0, this);
}

void TClaimsManagerWrapper::Execute(const QString &) {
    // A window of this class that is already open is shown again, and no second one is created.
    if (ShowExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmClaimManager))))
        return;
    TfrmZOLTForm::CreateMDI<TfrmClaimManager>(&Application())->Manage(nullptr);
}

namespace {

// Registration is a side effect of constructing this static object, so the opener is in place
// before main runs and no other code has to call for it.
const struct TClaimsManagerNavigatorRegistrar {
    TClaimsManagerNavigatorRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(ClaimsManagerItemID),
                                            BillingOpener<TClaimsManagerWrapper>());
    }
    ~TClaimsManagerNavigatorRegistrar() {
        // An empty opener replaces the registered one, so the list keeps no call to this code once
        // the object is gone.
        BillingNeighbourWindows().SetOpener(QLatin1String(ClaimsManagerItemID), {});
    }
} ClaimsManagerNavigatorRegistrar;

} // namespace
