/*
 * Shows a patient's medications in one grid and, below it, the delivery history of the focused
 * row. Rows are read by SQL into two in-memory tables that feed the grids, since several columns
 * are composed from more than one database field. Init sets the patient and fills the upper table;
 * a change of focused row starts a timer whose call fills the lower one and decides whether the
 * removed-list button is enabled. Change messages for the "Medication" data type bring the upper
 * table up to date. The wrapper at the end creates the form and passes the chosen patient to it.
 */
#include "uExploreMedications.h"
#include "uMedicationInclude.h"
#include "uMedicationSvcClients.h"
#include "uProcessPrescriptionsEx.h"

#include "uChartsGlobals.h"
#include "uChartTabExplorer.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uPatientProcedures.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTimerPool.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <tuple>

KV_DEFINE_CLASS(TfrmExploreMedications, TfrmZOLTDBForm)

namespace {

QString XmText(const char *Source) {
    return QCoreApplication::translate("uExploreMedications", Source);
}

// One constant for subscribing, unsubscribing and recognising messages; the three must use the
// same text or changes would be missed.
const QString XmDataType = QStringLiteral("Medication");
constexpr int XmDeliveryDelay = 200;
// The picture columns have no title; an empty one would show the field's name.
constexpr char XmPictureCaption[] = " ";

// The drug join is an inner one, so a medication is listed only if its drug row exists. The others
// are left joins because their rows may be absent: a medication never removed, for instance, has
// no removing user and would vanish under an inner join. The doctor's names get aliases since
// USERS has columns of the same names. There is no ORDER BY; the grid sorts.
const char XmSql[] =
    "SELECT CHMED.MEDICATIONID, CHMED.ENCOUNTERID, CHMED.CREATEDDATE, CHMED.CREATEDTIME, "
    "CHMED.DOCTORID, CHMED.DRUGID, CHMED.DRUGFORMID, CHMED.DRUGINSTRUCTIONSID, "
    "CHMED.ALLOWSUBSTITUTES, CHMED.REFILLS, CHMED.QUANTITY, CHMED.QUANTITYUNITS, "
    "CHMED.REMOVEDATE, CHMED.REMOVEREASON, CHMED.REMOVEUSERID, CHMED.USERID, CHMED.STARTDATE, "
    "CHMED.MEDICATIONINACTIVE, CHDRINST.DRUGINSTRUCTIONS, CHDRFORM.DOSAGE, CHDRUGS.TRADENAME, "
    "USERS.FIRSTNAME, USERS.LASTNAME, USERS.MIDDLENAME, DOCTORS.FIRSTNAME AS DOCFIRSTNAME, "
    "DOCTORS.MIDDLENAME AS DOCMIDDLENAME, DOCTORS.LASTNAME AS DOCLASTNAME, CHMED.REMOVELIST, "
    "CHMED.BEENPROCESSED\n"
    "FROM CHMED\n"
    "LEFT JOIN CHDRFORM ON CHDRFORM.DRUGFORMID = CHMED.DRUGFORMID\n"
    "LEFT JOIN CHDRINST ON CHDRINST.DRUGINSTRUCTIONSID = CHMED.DRUGINSTRUCTIONSID\n"
    "INNER JOIN CHDRUGS ON CHDRUGS.DRUGID = CHMED.DRUGID\n"
    "LEFT JOIN CHENCNTR ON CHENCNTR.ENCOUNTERID = CHMED.ENCOUNTERID\n"
    "LEFT JOIN USERS ON USERS.USERID = CHMED.REMOVEUSERID\n"
    "LEFT JOIN DOCTORS ON DOCTORS.DOCTORID = CHMED.DOCTORID\n"
    "WHERE ChMed.PATIENTID = :PatientID";

// PHARMACY is a left join because a delivery may have no pharmacy, as with one that carries only a
// legacy description. The inner join on USERS limits the history to deliveries whose user exists.
const char XmDeliverySql[] =
    "SELECT\n"
    "  CHMEDTRACK.MEDICATIONTRACKID, CHMEDTRACK.MEDICATIONID, CHMEDTRACK.PHARMACYID,\n"
    "  CHMEDTRACK.DELIVERYTYPE, CHMEDTRACK.TRACKDATE, CHMEDTRACK.TRACKTIME, CHMEDTRACK.USERID,\n"
    "  CHMEDTRACK.UNIQUEGROUPID, CHMEDTRACK.LEGACYDESCRIPTION,\n"
    "  PHARMACY.PHARMACYNAME, USERS.FIRSTNAME, USERS.MIDDLENAME, USERS.LASTNAME, USERS.USERNAME\n"
    "FROM CHMEDTRACK\n"
    "INNER JOIN USERS ON (CHMEDTRACK.USERID = USERS.USERID)\n"
    "LEFT JOIN PHARMACY ON CHMEDTRACK.PHARMACYID = PHARMACY.PHARMACYID\n"
    "WHERE MEDICATIONID = :MEDICATIONID";

// The module's pictures of the two grids, in the order their indexes name them.
enum { xiTaskExecute, xiPhone, xiFax, xiPrint, xiEncounter, xiDrugs };

TCustomImageList *XmNewImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    // The names stand in the order of the xi enumeration, because an image's index is its place in
    // the list: "TaskExecuteSmall" gets 0 as xiTaskExecute, "DrugsSmall" gets 5 as xiDrugs. Add or
    // move an entry in both places together.
    for (const char *Name : {"TaskExecuteSmall", "MainPhoneNumberSmall", "FaxSmall",
                             "ZOLTPrintSmall", "EncounterSmall", "DrugsSmall"}) {
        QImage Image = ChartsGlobals() ? ChartsGlobals()->Image(QLatin1String(Name)) : QImage();
        // A missing picture is replaced by a transparent one instead of being skipped. Were
        // "FaxSmall" left out, each later picture would move down by one and xiPrint would show
        // the encounter picture.
        if (Image.isNull()) {
            Image = QImage(16, 16, QImage::Format_ARGB32);
            Image.fill(Qt::transparent);
        }
        Images->Add(Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return Images;
}

QString XmField(const TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// A null date and a date of zero both count as no date and leave the target null. Later code can
// therefore test the copied field with IsNull alone.
void XmCopyDate(const TDataSet &From, const char *Name, TDataSet &To, const char *ToName) {
    TField *Source = From.FieldByName(QLatin1String(Name));
    TField *Target = To.FieldByName(QLatin1String(ToName));
    if (Source->IsNull() || Source->AsDateTime().Value() == 0)
        Target->Clear();
    else
        Target->SetAsDateTime(Source->AsDateTime());
}

// A field that is absent or is not a date-time field is passed over, as the cast then gives null.
void XmDateFormat(TMemDataSet &Data, const char *Name, const char *Format) {
    if (auto *Field = dynamic_cast<TDateTimeField *>(Data.FindField(QLatin1String(Name))))
        Field->SetDisplayFormat(QLatin1String(Format));
}

// The column is named after its field. A width of 0 means that none is set and the grid's own
// default stays.
TDBGridColumn *XmColumn(TdxDBGrid *Grid, const char *Field, const char *Caption, int Width = 0) {
    TDBGridColumn *Column = Grid->CreateColumn(QLatin1String(Field));
    Column->SetCaption(XmText(Caption));
    Column->SetName(QLatin1String(Field));
    if (Width > 0)
        Column->SetWidth(Width);
    return Column;
}

// The database keeps its flags as the letters "T" and "F", so the check box has to be told which
// letter is which.
void XmCheckColumn(TDBGridColumn *Column) {
    Column->SetKind(TDBGridColumnKind::gckCheck);
    Column->SetValueChecked(QStringLiteral("T"));
    Column->SetValueUnchecked(QStringLiteral("F"));
}

// Both grids are for reading only: editing is off and a whole row is selected at a time. Key must
// name a field that is unique in the grid's table.
TdxDBGrid *XmNewGrid(TComponent *Owner, QWidget *Parent, const char *Name, const char *Key) {
    auto *Grid = new TdxDBGrid(Owner);
    Grid->setObjectName(QLatin1String(Name));
    Grid->setParent(Parent);
    Grid->SetKeyFieldName(QLatin1String(Key));
    Grid->SetOption(TDBGridOption::gopEditing, false);
    Grid->SetOption(TDBGridOption::gopRowSelect, true);
    Grid->SetOption(TDBGridOption::gopColumnSorting, true);
    // The colours come from the user's preferences, so they are asked for only when the
    // application's globals exist.
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(Grid);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    return Grid;
}

} // namespace

// Builds the tables first, then the toolbar and the grids bound to them. No medication is read
// here; that waits for Init, which supplies the patient.
TfrmExploreMedications::TfrmExploreMedications(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FTimer(std::make_unique<TZOLTPendingTimerCall>([this] { LoadDeliveries(); })) {
    SetCaption(XmText("Medications"));
    memMedications = new TMemDataSet(this);
    memMedications->SetName(QStringLiteral("memMedications"));
    // LoadMedications writes these fields by name, so a name changed here must change there too.
    // The sizes are limits the loader keeps to: DOCTORNAME holds 50 characters and the composed
    // name is cut to 50.
    for (const auto &[Name, Type, Size] : {
             std::tuple{"MEDICATIONID", TFieldType::ftString, 32},
             std::tuple{"DRUGID", TFieldType::ftString, 32},
             std::tuple{"DRUGFORMID", TFieldType::ftString, 32},
             std::tuple{"DRUGINSTRUCTIONSID", TFieldType::ftString, 32},
             std::tuple{"ENCOUNTERID", TFieldType::ftString, 32},
             std::tuple{"RECTYPE", TFieldType::ftString, 1},
             std::tuple{"CREATEDDATE", TFieldType::ftDateTime, 0},
             std::tuple{"DOCTORID", TFieldType::ftInteger, 0},
             std::tuple{"DOCTORNAME", TFieldType::ftString, 50},
             std::tuple{"QUANTITY", TFieldType::ftFloat, 0},
             std::tuple{"QUANTITYUNITS", TFieldType::ftString, 15},
             std::tuple{"QUANTITYDESC", TFieldType::ftString, 40},
             std::tuple{"REFILLS", TFieldType::ftInteger, 0},
             std::tuple{"ALLOWSUBSTITUTES", TFieldType::ftString, 1},
             std::tuple{"DESCRIPTION", TFieldType::ftString, 200},
             std::tuple{"DRUGINSTRUCTIONS", TFieldType::ftString, 150},
             std::tuple{"MEDICATIONINACTIVE", TFieldType::ftString, 10},
             std::tuple{"LOCATION", TFieldType::ftString, 50},
             std::tuple{"REMOVEDATE", TFieldType::ftDateTime, 0},
             std::tuple{"REMOVALINFO", TFieldType::ftMemo, 0},
             std::tuple{"REMOVELIST", TFieldType::ftString, 1},
             std::tuple{"BEENPROCESSED", TFieldType::ftString, 1},
         })
        memMedications->AddField(QLatin1String(Name), Type, Size);
    memMedications->CreateDataSet();
    XmDateFormat(*memMedications, "CREATEDDATE", "mm/dd/yyyy");
    dsrMedications = new TDataSource(this);
    dsrMedications->SetDataSet(memMedications);

    memDeliveries = new TMemDataSet(this);
    memDeliveries->SetName(QStringLiteral("memDeliveries"));
    // USERFULLNAME and PHARMACYORLEGACY are composed in LoadDeliveries and cut there to the same
    // 100 and 50 characters; change size and cut together.
    for (const auto &[Name, Type, Size] : {
             std::tuple{"MEDICATIONTRACKID", TFieldType::ftString, 32},
             std::tuple{"DELIVERYTYPE", TFieldType::ftString, 1},
             std::tuple{"TRACKDATE", TFieldType::ftDateTime, 0},
             std::tuple{"TRACKTIME", TFieldType::ftDateTime, 0},
             std::tuple{"USERFULLNAME", TFieldType::ftString, 100},
             std::tuple{"PHARMACYORLEGACY", TFieldType::ftString, 50},
         })
        memDeliveries->AddField(QLatin1String(Name), Type, Size);
    memDeliveries->CreateDataSet();
    XmDateFormat(*memDeliveries, "TRACKDATE", "mm/dd/yyyy");
    // In these format strings nn stands for minutes, while mm is the month in the date formats
    // above. A time of 14:05 shows as "02:05 PM".
    XmDateFormat(*memDeliveries, "TRACKTIME", "hh:nn AM/PM");
    dsrDeliveries = new TDataSource(this);
    dsrDeliveries->SetDataSet(memDeliveries);

    // Asks for messages about medication changes, which arrive in HandMessageEx. FormDestroy
    // withdraws the request, so the two calls must stay paired.
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->AddDataTypeID(XmDataType);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrMedications = new QToolBar(Client);
    tbrMedications->setObjectName(QStringLiteral("tbrMedications"));
    tbrMedications->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Every button is made here, so each click goes through Guarded. The form is the connection's
    // context object, which makes Qt drop the connection when the form is destroyed.
    const auto Add = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = tbrMedications->addAction(XmText(Caption));
        A->setObjectName(QLatin1String(Name));
        connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actGrouping = Add("actGrouping", "Grouping", [this] { GroupingClick(); });
    actGrouping->setCheckable(true);
    actToggleRemoveList = Add("actToggleRemoveList", "Toggle Show on Removed Medications list",
                              [this] { ToggleRemoveListClick(); });
    // Stays disabled until LoadDeliveries finds that the focused medication has a removal date.
    actToggleRemoveList->setEnabled(false);
    actReprocess = Add("actReprocess", "Reprocess Medication", [this] { ReprocessClick(); });
    actProcess =
        Add("actProcess", "Process Prescriptions", [this] { ProcessPrescriptionsClick(); });
    Layout->addWidget(tbrMedications);

    TCustomImageList *Images = XmNewImages(this);
    auto *Split = new QSplitter(Qt::Vertical, Client);
    Split->setObjectName(QStringLiteral("splMedications"));
    Layout->addWidget(Split, 1);

    grdMedications = XmNewGrid(this, Split, "grdMedications", "MEDICATIONID");
    // Several rows can be selected so that ReprocessClick can send them in one call. The other row
    // command, the removed-list toggle, works on the focused row alone.
    grdMedications->SetOption(TDBGridOption::gopMultiSelect, true);
    TDBGridColumn *Kind = XmColumn(grdMedications, "RECTYPE", XmPictureCaption, 24);
    Kind->SetKind(TDBGridColumnKind::gckImage);
    Kind->SetImages(Images);
    // The letters are those LoadMedications puts in RECTYPE: "E" for a medication with an
    // encounter, "P" for one without.
    Kind->SetImageItems({{Variant(QStringLiteral("E")), xiEncounter, QString()},
                         {Variant(QStringLiteral("P")), xiDrugs, QString()}});
    // This sort is what puts the newest medication on top, as the query returns its rows in no set
    // order.
    XmColumn(grdMedications, "CREATEDDATE", "Date", 80)
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    XmColumn(grdMedications, "DESCRIPTION", "Medication", 200);
    XmColumn(grdMedications, "DRUGINSTRUCTIONS", "Instructions", 200);
    XmColumn(grdMedications, "QUANTITYDESC", "Quantity", 70);
    XmColumn(grdMedications, "REFILLS", "Refills", 50);
    XmCheckColumn(XmColumn(grdMedications, "ALLOWSUBSTITUTES", "Subs", 40));
    XmColumn(grdMedications, "DOCTORNAME", "Provider", 140);
    XmColumn(grdMedications, "LOCATION", "Location")->SetVisible(false);
    TDBGridColumn *Active = XmColumn(grdMedications, "MEDICATIONINACTIVE", "Active");
    Active->SetValueCaptions(
        {{QStringLiteral("T"), XmText("Inactive")}, {QStringLiteral("F"), XmText("Active")}});
    Active->SetVisible(false);
    // ReprocessClick finds this column by its field name to pick out the processed rows, so it
    // must remain even if it is hidden.
    XmCheckColumn(XmColumn(grdMedications, "BEENPROCESSED", "Processed", 70));
    // Hidden, but needed: ReprocessClick reads the IDs of the selected rows through this column.
    XmColumn(grdMedications, "MEDICATIONID", "Medication ID")->SetVisible(false);
    grdMedications->SetPreviewFieldName(QStringLiteral("REMOVALINFO"));
    // The grid keeps one preview height for every row: two lines hold a removal line whole at
    // the tab's width without leaving empty bands under the rows never removed.
    grdMedications->SetPreviewLines(2);
    grdMedications->SetShowPreview(true);
    grdMedications->SetDataSource(dsrMedications);
    // The history is read after a delay and not within the row change itself, so moving the focus
    // does not wait for a query.
    grdMedications->OnChangeNode = [this](TObject *, int, int) { StartDeliveryTimer(); };

    auto *Details = new QWidget(Split);
    auto *DetailsLayout = new QVBoxLayout(Details);
    DetailsLayout->setContentsMargins(0, 0, 0, 0);
    auto *Caption = new QLabel(XmText("Details for Selected"), Details);
    Caption->setObjectName(QStringLiteral("lblDetails"));
    DetailsLayout->addWidget(Caption);
    grdDeliveries = XmNewGrid(this, Details, "grdDeliveries", "MEDICATIONTRACKID");
    TDBGridColumn *Type = XmColumn(grdDeliveries, "DELIVERYTYPE", XmPictureCaption, 24);
    Type->SetKind(TDBGridColumnKind::gckImage);
    Type->SetImages(Images);
    // Maps the delivery type letters to pictures, with a text for each. A new letter in
    // DELIVERYTYPE needs an entry here.
    Type->SetImageItems({{Variant(QStringLiteral("P")), xiPrint, XmText("Printed")},
                         {Variant(QStringLiteral("F")), xiFax, XmText("Faxed")},
                         {Variant(QStringLiteral("C")), xiPhone, XmText("Called in")},
                         {Variant(QStringLiteral("E")), xiTaskExecute, XmText("E-prescribed")}});
    // The delivery query has no ORDER BY either, so the order of the history rests on the
    // descending sorts of the date and time columns.
    XmColumn(grdDeliveries, "TRACKDATE", "Date", 80)->SetSortOrder(TDBGridSortOrder::gsoDescending);
    XmColumn(grdDeliveries, "TRACKTIME", "Time", 80)->SetSortOrder(TDBGridSortOrder::gsoDescending);
    XmColumn(grdDeliveries, "USERFULLNAME", "User", 180);
    XmColumn(grdDeliveries, "PHARMACYORLEGACY", "Pharmacy", 220);
    grdDeliveries->SetDataSource(dsrDeliveries);
    DetailsLayout->addWidget(grdDeliveries, 1);
    // When the window grows, the medications take the larger share of the added height.
    Split->setStretchFactor(0, 3);
    Split->setStretchFactor(1, 1);
}

TfrmExploreMedications::~TfrmExploreMedications() = default;

void TfrmExploreMedications::FormDestroy(TObject *Sender) {
    // A waiting load never runs on a window that is going.
    FTimer->Stop();
    // Looked up again and tested for null, since the director may not exist at this point.
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(XmDataType);
    TfrmZOLTDBForm::FormDestroy(Sender);
}

int TfrmExploreMedications::TimerHandle() const {
    return FTimer->Handle();
}

// The ID has to be stored before loading, because LoadMedications binds it to the query. The
// access is logged here and not in LoadMedications, so a reload caused by a change message adds no
// further entry.
void TfrmExploreMedications::Init(std::int32_t PatientID, const QString &PatientName) {
    FPatientID = PatientID;
    FPatientName = PatientName;
    LoadMedications();
    LogChartTabAccess(PatientID, XmText("Accessing patient chart (Medications)"));
}

// Replaces the whole upper list with the current patient's rows, then selects the first row and
// loads its deliveries. The old rows go before the query opens, so if reading fails the list is
// left empty or partly filled and the exception goes on to the caller.
void TfrmExploreMedications::LoadMedications() {
    TZOLTSearchWaitCursor Hourglass;
    ++FLoads;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(XmSql));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    // The handler is taken off while the table is emptied and refilled; otherwise focus changes
    // during the load would start the delivery timer for rows that are only passing through.
    const auto Changed = grdMedications->OnChangeNode;
    grdMedications->OnChangeNode = nullptr;
    grdMedications->BeginUpdate();
    memMedications->DisableControls();
    // Runs on success and on failure alike, since a grid left in its update state would stop
    // showing changes. The handler comes back last, after the controls and the grid have settled.
    const auto Done = [&] {
        memMedications->EnableControls();
        grdMedications->EndUpdate();
        grdMedications->OnChangeNode = Changed;
    };
    try {
        memMedications->EmptyDataSet();
        Query.Open();
        TMemDataSet &M = *memMedications;
        const auto Set = [&M](const char *Name, const QString &Value) {
            M.FieldByName(QLatin1String(Name))->SetAsString(Value);
        };
        for (; !Query.Eof(); Query.Next()) {
            M.Append();
            for (const char *Name :
                 {"MEDICATIONID", "DRUGID", "DRUGFORMID", "DRUGINSTRUCTIONSID", "ENCOUNTERID",
                  "QUANTITYUNITS", "ALLOWSUBSTITUTES", "DRUGINSTRUCTIONS", "MEDICATIONINACTIVE",
                  "REMOVELIST", "BEENPROCESSED"})
                Set(Name, XmField(Query, Name));
            // The kind is not stored but derived: an empty ENCOUNTERID gives "P", any other value
            // "E".
            Set("RECTYPE", XmField(Query, "ENCOUNTERID").isEmpty() ? QStringLiteral("P")
                                                                   : QStringLiteral("E"));
            XmCopyDate(Query, "CREATEDDATE", M, "CREATEDDATE");
            M.FieldByName(QStringLiteral("DOCTORID"))
                ->SetAsInteger(Query.FieldByName(QStringLiteral("DOCTORID"))->AsInteger());
            Set("DOCTORNAME",
                BuildPatientName(XmField(Query, "DOCFIRSTNAME"), XmField(Query, "DOCMIDDLENAME"),
                                 XmField(Query, "DOCLASTNAME"), QString())
                    .left(50));
            // A null quantity stays null in the table and goes into the description as empty text,
            // so a missing amount is not shown as 0.
            TField *Quantity = Query.FieldByName(QStringLiteral("QUANTITY"));
            if (!Quantity->IsNull())
                M.FieldByName(QStringLiteral("QUANTITY"))->SetAsFloat(Quantity->AsFloat());
            Set("QUANTITYDESC",
                QuantityWithUnits(Quantity->IsNull() ? QString() : Quantity->AsString(),
                                  XmField(Query, "QUANTITYUNITS")));
            // Null is kept apart from 0: no number of refills recorded is not the same as no
            // refills allowed.
            TField *Refills = Query.FieldByName(QStringLiteral("REFILLS"));
            if (!Refills->IsNull())
                M.FieldByName(QStringLiteral("REFILLS"))->SetAsInteger(Refills->AsInteger());
            // Trimming removes the joining space when one part is empty: a trade name of "Aspirin"
            // without a dosage gives "Aspirin", with "81 mg" it gives "Aspirin 81 mg".
            Set("DESCRIPTION",
                (XmField(Query, "TRADENAME") + QStringLiteral(" ") + XmField(Query, "DOSAGE"))
                    .trimmed());
            XmCopyDate(Query, "REMOVEDATE", M, "REMOVEDATE");
            TField *Removed = Query.FieldByName(QStringLiteral("REMOVEDATE"));
            // The same test for a missing date as in XmCopyDate, so REMOVALINFO is filled just
            // when REMOVEDATE is. Rows never removed keep a null REMOVALINFO and an empty preview.
            if (!Removed->IsNull() && Removed->AsDateTime().Value() != 0) {
                // Gives, for a reason of "Rash", a line such as "Removed by (name) on mm/dd/yyyy:
                // Rash", with the note about the removed list added when REMOVELIST is "T".
                QString Info = XmText("Removed by ") +
                               BuildPatientNameFirstNameFirst(XmField(Query, "FIRSTNAME"),
                                                              XmField(Query, "MIDDLENAME"),
                                                              XmField(Query, "LASTNAME")) +
                               XmText(" on ") +
                               FormatDateTime(QStringLiteral("mm/dd/yyyy"), Removed->AsDateTime()) +
                               QStringLiteral(": ") + XmField(Query, "REMOVEREASON");
                if (XmField(Query, "REMOVELIST") == QLatin1String("T"))
                    Info +=
                        QStringLiteral(" - ") + XmText("Showing on \"Removed Medications\" list");
                Set("REMOVALINFO", Info);
            }
            M.Post();
        }
        Query.Close();
        memMedications->First();
    } catch (...) {
        Done();
        throw;
    }
    Done();
    // Focus and selection are set separately: FocusedMedicationID looks at the focused row,
    // ReprocessClick at the selected ones. Without this step the first row could be focused yet
    // not count as selected.
    if (!memMedications->IsEmpty()) {
        grdMedications->GotoFirst();
        grdMedications->SetRowSelected(grdMedications->FocusedRow(), true);
    }
    // Called directly, without the delay, so both lists match when this method returns. It also
    // runs for an empty list, where it clears the previous history and disables the toggle.
    LoadDeliveries();
}

// Empty when the list has no rows or no row has the focus. Otherwise the ID comes from the table's
// current record, so it relies on that record following the grid's focus.
QString TfrmExploreMedications::FocusedMedicationID() const {
    return memMedications->IsEmpty() || grdMedications->FocusedRow() < 0
               ? QString()
               : XmField(*memMedications, "MEDICATIONID");
}

void TfrmExploreMedications::StartDeliveryTimer() {
    FTimer->Start(XmDeliveryDelay);
}

// Refills the history for the focused medication, from the timer or straight after
// LoadMedications. It also sets the state of the removed-list button, which depends on the same
// row.
void TfrmExploreMedications::LoadDeliveries() {
    ++FDeliveryLoads;
    const QString MedicationID = FocusedMedicationID();
    memDeliveries->DisableControls();
    grdDeliveries->BeginUpdate();
    const auto Done = [&] {
        memDeliveries->EnableControls();
        grdDeliveries->EndUpdate();
    };
    try {
        memDeliveries->EmptyDataSet();
        // With no medication focused the query is skipped, but the table has been emptied already,
        // so no history of an earlier row remains.
        if (!MedicationID.isEmpty()) {
            TZOLTAbstractQuery Query;
            Query.SQL()->SetText(QLatin1String(XmDeliverySql));
            Query.ParamByName(QStringLiteral("MEDICATIONID"))->SetAsString(MedicationID);
            Query.Open();
            TMemDataSet &D = *memDeliveries;
            for (; !Query.Eof(); Query.Next()) {
                D.Append();
                for (const char *Name : {"MEDICATIONTRACKID", "DELIVERYTYPE"})
                    D.FieldByName(QLatin1String(Name))->SetAsString(XmField(Query, Name));
                XmCopyDate(Query, "TRACKDATE", D, "TRACKDATE");
                TField *Time = Query.FieldByName(QStringLiteral("TRACKTIME"));
                // Only null is left out here, unlike with the dates: a time of zero is midnight
                // and is a real value.
                if (!Time->IsNull())
                    D.FieldByName(QStringLiteral("TRACKTIME"))->SetAsDateTime(Time->AsDateTime());
                D.FieldByName(QStringLiteral("USERFULLNAME"))
                    ->SetAsString(ZOLTLib::BuildName(
                                      XmField(Query, "FIRSTNAME"), XmField(Query, "MIDDLENAME"),
                                      XmField(Query, "LASTNAME"), XmField(Query, "USERNAME"))
                                      .left(100));
                // The legacy text wins over the pharmacy. With "Sent by mail" and a pharmacy named
                // "Main Street" the column shows "Sent by mail"; the pharmacy's name appears only
                // when the legacy text is empty.
                const QString Legacy = XmField(Query, "LEGACYDESCRIPTION");
                D.FieldByName(QStringLiteral("PHARMACYORLEGACY"))
                    ->SetAsString(
                        (Legacy.isEmpty() ? XmField(Query, "PHARMACYNAME") : Legacy).left(50));
                D.Post();
            }
            Query.Close();
        }
        memDeliveries->First();
    } catch (...) {
        Done();
        throw;
    }
    Done();
    // Testing for null is enough, because XmCopyDate has already turned a removal date of zero
    // into null. The ID is checked first so that no field is read when no row is focused.
    actToggleRemoveList->setEnabled(
        !MedicationID.isEmpty() &&
        !memMedications->FieldByName(QStringLiteral("REMOVEDATE"))->IsNull());
}

void TfrmExploreMedications::GroupingClick() {
    // Qt flips a checkable action before it emits triggered, so isChecked already gives the new
    // state here.
    grdMedications->SetShowGroupPanel(actGrouping->isChecked());
}

// The flag alone is written; the removal line under the row stays as it was read.
void TfrmExploreMedications::ToggleRemoveListClick() {
    const QString MedicationID = FocusedMedicationID();
    // The method is public and can be called without the button, so it checks the button's state
    // itself and leaves medications that were not removed alone.
    if (MedicationID.isEmpty() || !actToggleRemoveList->isEnabled())
        return;
    // Whatever is not "T" counts as off, an empty flag included: "T" becomes "F", while "F" and
    // empty both become "T".
    const QString Flag = XmField(*memMedications, "REMOVELIST") == QLatin1String("T")
                             ? QStringLiteral("F")
                             : QStringLiteral("T");
    TZOLTAbstractQuery Update;
    Update.SQL()->SetText(QStringLiteral(
        "UPDATE ChMed SET REMOVELIST = :RemoveList WHERE MedicationID = :MedicationID"));
    Update.ParamByName(QStringLiteral("RemoveList"))->SetAsString(Flag);
    Update.ParamByName(QStringLiteral("MedicationID"))->SetAsString(MedicationID);
    Update.ExecSQL();
    // The row is changed in place once the database update has succeeded, which saves a reload and
    // keeps the focus. If ExecSQL throws, the row keeps its old flag.
    memMedications->Edit();
    memMedications->FieldByName(QStringLiteral("REMOVELIST"))->SetAsString(Flag);
    memMedications->Post();
}

void TfrmExploreMedications::ReprocessClick() {
    QStringList IDs;
    const TDBGridColumn *ID = grdMedications->ColumnByFieldName(QStringLiteral("MEDICATIONID"));
    const TDBGridColumn *Processed =
        grdMedications->ColumnByFieldName(QStringLiteral("BEENPROCESSED"));
    // Goes by the selected rows and takes only those already processed. With three rows selected
    // and flags "T", "F" and "T", two IDs are sent; with no "T" among them the method ends without
    // calling the service.
    for (int Row : grdMedications->SelectedRows())
        if (VarToStr(grdMedications->RowValue(Row, Processed)) == QLatin1String("T"))
            IDs << VarToStr(grdMedications->RowValue(Row, ID));
    if (IDs.isEmpty())
        return;
    TZOLTStringArray Array;
    // The array is local and passed by address, so it has to live until the service call returns.
    for (const QString &Each : IDs)
        Array.Add(Each);
    // A client of the call's own, on the session as it is now.
    TPrescriptionSvcClient Client;
    Client.PrescriptionSvc->ReprocessMedications(&Array);
}

void TfrmExploreMedications::ProcessPrescriptionsClick() {
    // The ID is 0 until Init has run, and the wizard needs a patient to open for.
    if (FPatientID > 0)
        TfrmProcessPrescriptionsEx::CreateAndOpen(FPatientID);
}

// Reloads the list when a medication message concerns this patient. The base class sees every
// message first, including those ignored here.
void TfrmExploreMedications::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    // Other kinds of message give a null cast and end here, as do changes to other data types.
    // Letter case does not matter, so "MEDICATION" matches too.
    if (!Change || Change->MessageTypeID.compare(XmDataType, Qt::CaseInsensitive) != 0)
        return;
    const TZOLTDataChangeRelatedDataID *Patient =
        Change->RelatedDataIDList().GetItemWithDataID(QStringLiteral("PATIENT"));
    // A message that names no patient may concern this one, so it causes a reload as well. IDs are
    // compared as text: for patient 1042 the related ID must read "1042".
    if (!Patient || Patient->ID == QString::number(FPatientID))
        LoadMedications();
}

// -- the wrapper

// Without the application's globals there is no session to list medications from.
TChartMedicationsWrapper::TChartMedicationsWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreMedications>(nullptr)
                                      : nullptr) {}

// The static cast holds because the constructor puts nothing but a TfrmExploreMedications into the
// tab. The result is null when the form was not created, so callers must test it.
TfrmExploreMedications *TChartMedicationsWrapper::Form() const {
    return static_cast<TfrmExploreMedications *>(FTabForm.data());
}

// Can be called again for another patient: Init replaces the stored ID and reloads both lists in
// the same form.
void TChartMedicationsWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->Init(Patient.PatientID, Patient.PatientName);
}

// Returns only the factory. The wrapper, and with it the form, comes into being when the factory
// is called.
TZOLTPlugInFactoryProc uExploreMedications::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartMedicationsWrapper>());
    };
}
