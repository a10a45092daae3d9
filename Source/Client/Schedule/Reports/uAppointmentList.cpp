/*
 * Prints bookings and calendar events of a date range as one landscape list, grouped by resource
 * and then by day. AppointmentList runs Fill, which gathers both kinds of rows in a memory
 * dataset, and then prints; as the report walks that dataset, the band handlers fill the labels,
 * looking up patient, insurance, referral and type row by row. Options steers loading and printing
 * alike, so it has to be set beforehand. The lookup modules leave the row they found in shared
 * queries, so values are read right after the lookup that placed them there.
 */
#include "uAppointmentList.h"

#include "uAppointmentDataSchedule.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uInsuranceData.h"
#include "uPatientData.h"
#include "uPatientProcedures.h"
#include "uReferData.h"
#include "uScheduledItemRows.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDate>

#include <map>
#include <vector>

KV_DEFINE_CLASS(TfrmAppointmentList, TfrmZOLTReportGeneric)

namespace {

// The context string is part of the lookup key: under another one the existing translations are
// not found and Qt returns the source text.
QString AlText(const char *Source) {
    return QCoreApplication::translate("uAppointmentList", Source);
}

// Eighteen columns: legal paper, landscape, half-inch margins.
constexpr double ListPageWidth = 13.0;
// The generic layout's right-hand items sit at this offset from its 7.5 in edge.
constexpr double ListGenericWidth = 7.5;
constexpr double ListLineFont = 7;

QString ListDate(TDateTime Value) {
    return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Value);
}

// The second section of the format is for negatives: 1234.5 gives $1,234.50 and -1234.5 gives
// ($1,234.50).
QString ListMoney(Currency Value) {
    return FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"), Value);
}

// Falls back to the digits as stored when the globals or their format settings are not there.
QString ListPhone(const QString &Digits) {
    const TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings
               ? Globals->FormatSettings->FormatPhoneNumber(Digits, QString())
               : Digits;
}

QString ListText(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

// Whole years from the birth date up to Day.
int ListAge(TDateTime BirthDate, TDateTime Day) {
    const QDate Born = DateTimeToQDate(BirthDate);
    const QDate On = DateTimeToQDate(Day);
    int Years = On.year() - Born.year();
    // The difference in years counts a birthday that may still lie ahead, so one is taken off
    // until it is reached: born 15 June 2000, the age is 24 - 1 = 23 on 14 June 2024 and 24 the
    // day after. Someone born on 29 February turns a year older on 1 March in common years.
    if (On.month() < Born.month() || (On.month() == Born.month() && On.day() < Born.day()))
        --Years;
    // A birth date later than Day would count below zero and is shown as 0.
    return std::max(Years, 0);
}

// Leaves both texts empty for a null or zero date, so that a missing birth date prints neither as
// a day nor as an age.
void ListAgeAndBirthDate(const TField *Birth, TDateTime Today, TAppointmentListLine &Line) {
    if (Birth->IsNull() || double(Birth->AsDateTime()) == 0)
        return;
    Line.Age = QString::number(ListAge(Birth->AsDateTime(), Today));
    Line.BirthDate = ListDate(Birth->AsDateTime());
}

// The columns left to right: caption, width (inches) and what the line shows.
struct TListColumn {
    // Ending of the object names: the header label is "lbl" plus this, the detail label "txt" plus
    // this. The constructor also recognises the custom field's header by it.
    const char *Name;
    // Source text; it is translated when the header label is made.
    const char *Caption;
    double Width;
};
// The widths add up to 12.95 of the 13 inches available, so a wider column has to take its space
// from another one.
const TListColumn ListColumns[] = {
    {"Date", "Date", 0.65},
    {"Start", "Start", 0.5},
    {"End", "End", 0.5},
    {"ID", "ID", 0.35},
    {"PatientName", "Patient Name or Event", 1.4},
    {"Phone", "Phone Number", 0.8},
    {"ChartNum", "Chart Num", 0.6},
    {"Reason", "Reason for Appointment", 1.2},
    {"ReferredBy", "Referred By", 0.9},
    {"AppointmentType", "Appointment Type", 0.8},
    {"PrimaryInsurance", "Primary Insurance", 1.0},
    {"Copay", "Co-pay", 0.5},
    {"PatBal", "Pat Bal", 0.6},
    {"InsBal", "Ins Bal", 0.6},
    {"Age", "Age", 0.3},
    {"BirthDate", "Birth Date", 0.65},
    {"CustomField", "Custom Field", 0.8},
    {"Contract", "Contract", 0.8},
};
// Positions in ListColumns and, through it, in FColumns. A column added, removed or moved there
// needs the same change here, or values land under the wrong caption without any error.
enum TListColumnIndex {
    ciDate,
    ciStart,
    ciEnd,
    ciID,
    ciName,
    ciPhone,
    ciChart,
    ciReason,
    ciReferredBy,
    ciType,
    ciInsurance,
    ciCopay,
    ciPatBal,
    ciInsBal,
    ciAge,
    ciBirthDate,
    ciCustomField,
    ciContract
};

// The generic layout is 7.5 in wide; this report is landscape.
void ListWiden(TQRCustomBand *Band) {
    // An item as wide as the old layout is stretched to the new width. One that starts in the
    // right half, at 3.75 in or beyond, moves by 13 - 7.5 = 5.5 in, so a Left of 5 becomes 10.5
    // and the distance to the right edge is kept. The rest stay where they are.
    Band->Width = ListPageWidth;
    for (TQRPrintable *Item : Band->Printables())
        if (Item->Width >= ListGenericWidth)
            Item->Width = ListPageWidth;
        else if (Item->Left >= ListGenericWidth / 2)
            Item->Left += ListPageWidth - ListGenericWidth;
}

} // namespace

// Builds the data modules, the memory dataset and the bands once. Options is read only inside the
// handlers set here, at print time, so the same form can print again with other choices.
TfrmAppointmentList::TfrmAppointmentList(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , Today([] { return Date(); }) {
    SetCaption(AlText("Appointment List"));
    LoggingName = QStringLiteral("Appointment List");
    qrpReport->ReportTitle = AlText("Appointment List");
    qrpReport->Page()->SetPaperSize(TQRPaperSize::Legal);
    qrpReport->Page()->SetOrientation(TPrinterOrientation::poLandscape);
    // The bands are widened before the columns are added: ListWiden moves whatever it finds in the
    // right half, so detail labels already placed for 13 inches would be pushed off the page.
    ListWiden(TitleBand1);
    ListWiden(PageHeaderBand1);
    ListWiden(DetailBand1);

    datPatientData = new TdatPatientData(this);
    datAppointmentData = new uAppointmentDataSchedule::TdatAppointmentData(this);
    datInsuranceData = new TdatInsuranceData(this);
    datReferData = new TdatReferData(this);
    // Kept for the life of the form; CurrentLine reopens it with new parameters for each row when
    // a custom field is chosen.
    qryCustomField = new TZOLTAbstractQuery(this);
    qryCustomField->SetName(QStringLiteral("qryCustomField"));
    qryCustomField->SQL()->SetText(
        QStringLiteral("SELECT CustomFieldDefID, CustomFieldValue, ParentID FROM CUSTFLDV\n"
                       "WHERE ParentID = :parentid AND CustomFieldDefID = :fielddefid"));

    // Holds bookings and events in one shape. The three name parts of a new patient have no fields
    // here, since Fill joins them into Description.
    cdsAppointments = new TMemDataSet(this);
    cdsAppointments->SetName(QStringLiteral("cdsAppointments"));
    TFieldDefs &Defs = cdsAppointments->FieldDefs();
    for (const char *Name : {"AppointmentID", "ResourceID", "PatientID"})
        Defs.Add(QLatin1String(Name), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("AppointmentStatus"), TFieldType::ftString, 1);
    for (const char *Name : {"AppointmentDate", "StartTime", "EndTime"})
        Defs.Add(QLatin1String(Name), TFieldType::ftDateTime);
    Defs.Add(QStringLiteral("AppointmentTypeID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("NewPatientPhoneNumber"), TFieldType::ftString, 20);
    Defs.Add(QStringLiteral("ReasonForAppointment"), TFieldType::ftString, 100);
    Defs.Add(QStringLiteral("ReferringDoctorID"), TFieldType::ftInteger);
    // Fill and AddEventRow cut their texts to this size before storing them; a change here has to
    // be made there too.
    Defs.Add(QStringLiteral("Description"), TFieldType::ftString, 50);
    Defs.Add(QStringLiteral("NewPatientBirthDate"), TFieldType::ftDateTime);
    cdsAppointments->CreateDataSet();
    // The groups start anew whenever their expression changes, so rows must come sorted by
    // resource and day. The index also merges the events, which are appended after all bookings,
    // into their place in the day.
    cdsAppointments->SetIndexFieldNames(QStringLiteral("ResourceID;AppointmentDate;StartTime"));
    qrpReport->DataSet = cdsAppointments;

    bndColumnHeader = new TQRBand(qrpReport);
    bndColumnHeader->SetName(QStringLiteral("bndColumnHeader"));
    bndColumnHeader->BandType = TQRBandType::rbColumnHeader;
    bndColumnHeader->Width = ListPageWidth;
    bndColumnHeader->Height = 0.3;
    DetailBand1->Height = 0.17;
    double Left = 0;
    for (const TListColumn &C : ListColumns) {
        // The 0.03 in taken off the width keeps a gap between neighbouring columns.
        TQRLabel *Header = AddLabel(bndColumnHeader, QStringLiteral("lbl%1").arg(C.Name),
                                    AlText(C.Caption), Left, 0.02, C.Width - 0.03, ListLineFont);
        Header->Font()->SetStyle(1);
        Header->WordWrap = true;
        Header->Height = 0.26;
        // AppointmentList uses this pointer without a test, so the name compared here must stay
        // the same as the one in ListColumns.
        if (QLatin1String(C.Name) == QLatin1String("CustomField"))
            lblCustomFieldHeader = Header;
        FColumns << AddLabel(DetailBand1, QStringLiteral("txt%1").arg(C.Name), QString(), Left,
                             0.01, C.Width - 0.03, ListLineFont);
        Left += C.Width;
    }
    for (TListColumnIndex Right : {ciCopay, ciPatBal, ciInsBal})
        FColumns[Right]->Alignment = TAlignment::taRightJustify;
    FColumns[ciAge]->Alignment = TAlignment::taCenter;
    // Called with the dataset standing on the row about to print, which is where FillLabels reads
    // from.
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { FillLabels(); };

    grpResource = new TQRGroup(qrpReport);
    grpResource->SetName(QStringLiteral("grpResource"));
    grpResource->Expression = QStringLiteral("ResourceID");
    grpResource->Width = ListPageWidth;
    grpResource->Height = 0.24;
    SetHeaderColor(grpResource);
    lblResource =
        AddLabel(grpResource, QStringLiteral("lblResource"), QString(), 0.05, 0.03, 6, 10);
    lblResource->Font()->SetStyle(1);
    grpResource->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblResource->Caption =
            ResourceName(cdsAppointments->FieldByName(QStringLiteral("ResourceID"))->AsInteger());
    };
    // Carries no labels: it leaves a narrow space after each resource, and its AfterPrint marks
    // the moment a group has ended.
    bndResourceFooter = new TQRBand(qrpReport);
    bndResourceFooter->SetName(QStringLiteral("bndResourceFooter"));
    bndResourceFooter->BandType = TQRBandType::rbGroupFooter;
    bndResourceFooter->Width = ListPageWidth;
    bndResourceFooter->Height = 0.12;
    grpResource->FooterBand = bndResourceFooter;
    // A break before every group but the first: the first page starts with the title.
    bndResourceFooter->AfterPrint = [this](TQRCustomBand *, bool) {
        grpResource->ForceNewPage = Options.PageBreak;
    };

    grpDate = new TQRGroup(qrpReport);
    grpDate->SetName(QStringLiteral("grpDate"));
    grpDate->Expression = QStringLiteral("AppointmentDate");
    grpDate->Width = ListPageWidth;
    grpDate->Height = 0.2;
    SetHeaderColor(grpDate);
    lblDate = AddLabel(grpDate, QStringLiteral("lblDate"), QString(), 0.25, 0.02, 4, 9);
    grpDate->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblDate->Caption = FormatDateTime(
            QStringLiteral("dddd, mmmm d, yyyy"),
            cdsAppointments->FieldByName(QStringLiteral("AppointmentDate"))->AsDateTime());
    };
}

TfrmAppointmentList::~TfrmAppointmentList() = default;

// Gives an empty name when the resource is not found. The lookup moves qryApptRsrc, so a row read
// from it earlier is no longer current afterwards.
QString TfrmAppointmentList::ResourceName(int ResourceID) {
    return datAppointmentData->LookupAppointmentResource(ResourceID)
               ? ListText(datAppointmentData->qryApptRsrc, "ResourceName")
               : QString();
}

// Loads the rows and writes the description lines that state the filters. Works on whole days,
// both ends included, and ends by an exception when nothing is found, so code after a call runs
// only with at least one row.
void TfrmAppointmentList::Fill() {
    cdsAppointments->EmptyDataSet();
    TStrings *Description = qrpReport->Description();
    Description->Clear();
    const TDateTime Start = DateOf(Options.StartDate);
    const TDateTime End = DateOf(Options.EndDate);

    // Dates, codes and keys are bound, never pasted into the text.
    TZOLTAbstractQuery Query;
    TStrings *SQL = Query.SQL();
    SQL->Add(QStringLiteral(
        "SELECT AppointmentID, ResourceID, PatientID, AppointmentStatus, AppointmentDate, "
        "StartTime, EndTime, AppointmentTypeID, NewPatientFirstName, NewPatientMiddleName, "
        "NewPatientLastName, NewPatientPhoneNumber, NewPatientBirthDate, ReasonForAppointment, "
        "ReferringDoctorID FROM Appt"));
    SQL->Add(QStringLiteral("WHERE AppointmentDate >= :StartDate"));
    SQL->Add(QStringLiteral("AND AppointmentDate <= :EndDate"));
    // Deleted bookings stay in the table with their status; they were never meant to print.
    SQL->Add(QStringLiteral("AND AppointmentStatus <> :CanceledByOffice"));
    SQL->Add(QStringLiteral("AND AppointmentStatus <> :CanceledByPatient"));
    SQL->Add(QStringLiteral("AND AppointmentStatus <> :Deleted"));
    // In SQL a comparison with null is not true, so a booking whose InWorkspace or status is null
    // is left out by these conditions as well.
    SQL->Add(QStringLiteral("AND InWorkspace <> 'T'"));
    // An id below 1 means no restriction, here and for the patient.
    if (Options.ResourceID >= 1)
        SQL->Add(QStringLiteral("AND ResourceID = :ResourceID"));
    if (Options.PatientID >= 1)
        SQL->Add(QStringLiteral("AND PatientID = :PatientID"));
    SQL->Add(QStringLiteral("ORDER BY ResourceID, AppointmentDate, StartTime"));
    const auto &Statuses = AppointmentConsts().AppointmentStatuses;
    Query.ParamByName(QStringLiteral("StartDate"))->SetAsDateTime(Start);
    Query.ParamByName(QStringLiteral("EndDate"))->SetAsDateTime(End);
    Query.ParamByName(QStringLiteral("CanceledByOffice"))
        ->SetAsString(Statuses.CanceledByOffice->ID);
    Query.ParamByName(QStringLiteral("CanceledByPatient"))
        ->SetAsString(Statuses.CanceledByPatient->ID);
    Query.ParamByName(QStringLiteral("Deleted"))->SetAsString(Statuses.Deleted->ID);
    // Bound under the same condition that added the clause; without the clause the text has no
    // such parameter.
    if (Options.ResourceID >= 1)
        Query.ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(Options.ResourceID);
    if (Options.PatientID >= 1)
        Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(Options.PatientID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        cdsAppointments->Append();
        for (const char *Name :
             {"AppointmentID", "ResourceID", "PatientID", "AppointmentStatus", "AppointmentDate",
              "AppointmentTypeID", "NewPatientPhoneNumber", "NewPatientBirthDate",
              "ReasonForAppointment", "ReferringDoctorID"}) {
            const TField *From = Query.FieldByName(QLatin1String(Name));
            // A null is not copied, so the new row's field stays null and the later IsNull tests
            // still tell a missing value from a zero.
            if (!From->IsNull())
                cdsAppointments->FieldByName(QLatin1String(Name))->SetValue(From->Value());
        }
        CopyTimes(Query);
        // Shown only for a booking without a patient record; for a registered patient CurrentLine
        // takes the name from the patient's own row.
        cdsAppointments->FieldByName(QStringLiteral("Description"))
            ->SetAsString(BuildPatientName(ListText(&Query, "NewPatientFirstName"),
                                           ListText(&Query, "NewPatientMiddleName"),
                                           ListText(&Query, "NewPatientLastName"), QString())
                              .left(50));
        cdsAppointments->Post();
    }
    Query.Close();

    Description->Add(AlText("Specific Date Range: ") + ListDate(Start) + QStringLiteral(" - ") +
                     ListDate(End));
    // A chosen resource that cannot be found adds no line at all, and the same goes for the
    // patient below.
    if (Options.ResourceID < 1)
        Description->Add(AlText("All Resources"));
    else if (datAppointmentData->LookupAppointmentResource(Options.ResourceID))
        Description->Add(AlText("Specific Resource: ") + ResourceName(Options.ResourceID));
    if (Options.PatientID < 1)
        Description->Add(AlText("All Patients"));
    else if (datPatientData->LookupPatient(Options.PatientID))
        Description->Add(AlText("Specific Patient: ") + QString::number(Options.PatientID) +
                         QStringLiteral(" - ") + datPatientData->qryPatientsFullName());
    if (Options.CustomFieldDefID >= 1)
        Description->Add(AlText("Custom field data for field '") + Options.CustomFieldName +
                         QStringLiteral("'"));

    // Events belong to no patient, so a list for one patient leaves them out.
    if (Options.PatientID < 1)
        AddEvents();

    // Tested after AddEvents, because a range without bookings may still hold events.
    if (cdsAppointments->IsEmpty()) {
        AppMsgBox(AlText("Information"), AlText("Information"),
                  AlText("There are no appointments to print with the criteria you entered."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
        // Raises the silent exception, which leaves AppointmentList before PrintReport is reached;
        // the user has already seen the message.
        Abort();
    }
    cdsAppointments->First();
}

// Turns each event into one row per day it occurs on and per resource it applies to. Relies on
// Fill having emptied the dataset, since it only appends.
void TfrmAppointmentList::AddEvents() {
    const TDateTime Start = DateOf(Options.StartDate);
    const TDateTime End = DateOf(Options.EndDate);
    // Every event that may fall in the range; its own rule then picks the days.
    TZOLTAbstractQuery Events;
    TStrings *SQL = Events.SQL();
    // Keeps events whose span overlaps the range. A null EndDate means no end, and an event
    // without a StartDate is always fetched, leaving the decision to its recurrence.
    SQL->Add(QStringLiteral("SELECT * FROM ApptEvnt"));
    SQL->Add(QStringLiteral("WHERE ((StartDate <= :EndDate AND (EndDate >= :StartDate OR EndDate "
                            "IS NULL)) OR StartDate IS NULL)"));
    // Events with a resource id of 0 or less are not tied to one resource, so they are fetched
    // along with the chosen resource's own.
    if (Options.ResourceID > 0)
        SQL->Add(QStringLiteral("AND (ResourceID = :ResourceID OR ResourceID <= 0)"));
    Events.ParamByName(QStringLiteral("StartDate"))->SetAsDateTime(Start);
    Events.ParamByName(QStringLiteral("EndDate"))->SetAsDateTime(End);
    if (Options.ResourceID > 0)
        Events.ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(Options.ResourceID);
    Events.Open();
    if (Events.Eof())
        return;

    // Filled only when no resource is chosen; an untied event is then repeated under each of
    // these. An inactive resource gets no such copies, though an event of its own is still listed.
    std::vector<int> Active;
    if (Options.ResourceID < 1) {
        TZOLTAbstractQuery Resources;
        Resources.SQL()->SetText(
            QStringLiteral("SELECT ResourceID, ResourceName FROM ApptRsrc WHERE ResourceInactive "
                           "= 'F'"));
        Resources.Open();
        for (; !Resources.Eof(); Resources.Next())
            Active.push_back(Resources.FieldByName(QStringLiteral("ResourceID"))->AsInteger());
    }
    for (; !Events.Eof(); Events.Next()) {
        const TEventRecurrence Recurrence = ScheduledItemRows::EventRecurrence(Events);
        const int Own = Events.FieldByName(QStringLiteral("ResourceID"))->AsInteger();
        // Start and End carry no time of day, so stepping by 1 lands exactly on End: 1 to 3 March
        // gives three passes. With End before Start there is none.
        for (TDateTime Day = Start; Day <= End; Day = Day + 1) {
            if (!EventRecursOnDay(Recurrence, Day))
                continue;
            // The event's own resource comes first, then the chosen one, then all active ones.
            // With three active resources, an untied event on two days gives 3 x 2 = 6 rows.
            if (Own >= 1)
                AddEventRow(Events, Own, Day);
            else if (Options.ResourceID >= 1)
                AddEventRow(Events, Options.ResourceID, Day);
            else
                for (const int ResourceID : Active)
                    AddEventRow(Events, ResourceID, Day);
        }
    }
}

void TfrmAppointmentList::CopyTimes(TDataSet &From) {
    // Bookings store the day with the time, events the time alone: the day's order is by the
    // time of day.
    for (const char *Name : {"StartTime", "EndTime"}) {
        // A booking at 14:30 on 5 March and an event at 14:30 both become the bare 14:30. With the
        // day left in, every booking would sort after every event of its day. A null time stays
        // null and prints blank.
        const TField *Time = From.FieldByName(QLatin1String(Name));
        if (!Time->IsNull())
            cdsAppointments->FieldByName(QLatin1String(Name))
                ->SetAsDateTime(TimeOf(Time->AsDateTime()));
    }
}

// Adds one event on one day under the given resource, which may differ from the one stored with
// the event.
void TfrmAppointmentList::AddEventRow(TDataSet &Event, int ResourceID, TDateTime Day) {
    cdsAppointments->Append();
    // The event's key goes into the booking's field, so AppointmentID alone does not identify a
    // row: a booking and an event may share a number.
    cdsAppointments->FieldByName(QStringLiteral("AppointmentID"))
        ->SetAsInteger(Event.FieldByName(QStringLiteral("AppointmentEventID"))->AsInteger());
    cdsAppointments->FieldByName(QStringLiteral("ResourceID"))->SetAsInteger(ResourceID);
    // Marks the row as an event; CurrentLine tests for exactly this value.
    cdsAppointments->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(-1);
    cdsAppointments->FieldByName(QStringLiteral("AppointmentDate"))->SetAsDateTime(Day);
    CopyTimes(Event);
    cdsAppointments->FieldByName(QStringLiteral("Description"))
        ->SetAsString(ListText(&Event, "AppointmentEventName").left(50));
    cdsAppointments->Post();
}

// Gathers the texts of the current row that need a lookup or a choice; whatever does not apply
// stays empty. It changes the rows the lookup modules stand on but not the position in
// cdsAppointments.
TAppointmentListLine TfrmAppointmentList::CurrentLine() {
    TAppointmentListLine Line;
    TDataSet *Row = cdsAppointments;
    const int PatientID = Row->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    // Ages and insurance go by today's date, not by the day of the appointment. Today is a
    // replaceable function, so the date can be fixed from outside.
    const TDateTime Now = DateOf(Today());
    // PatientID selects the kind of row: -1 is an event, 0 a new patient known only from the
    // booking, anything else a key to look up. A key that is not found ends in the last branch and
    // prints as unknown.
    if (PatientID == -1) {
        Line.Name = ListText(Row, "Description");
    } else if (PatientID == 0) {
        Line.ID = AlText("NEW");
        Line.Name = ListText(Row, "Description");
        Line.Phone = ListPhone(ListText(Row, "NewPatientPhoneNumber"));
        ListAgeAndBirthDate(Row->FieldByName(QStringLiteral("NewPatientBirthDate")), Now, Line);
    } else if (datPatientData->LookupPatient(PatientID)) {
        TDataSet *Patient = datPatientData->qryPatients;
        Line.ID = QString::number(PatientID);
        Line.Name = datPatientData->qryPatientsFullName();
        Line.ChartNumber = ListText(Patient, "ChartNumber");
        ListAgeAndBirthDate(Patient->FieldByName(QStringLiteral("BirthDate")), Now, Line);
        if (datPatientData->LookupPatientPhoneNumber(
                Patient->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger()))
            Line.Phone = ListPhone(ListText(datPatientData->qryPatFone, "PhoneNumber"));
        // Success of the lookup alone is not enough: the query must also be open and hold a row
        // before the policy is read. Without one, co-pay, contract and insurance stay blank.
        if (datPatientData->LookupPatientInsurance(PatientID, Now, 1) &&
            datPatientData->qryPatIns->Active() && !datPatientData->qryPatIns->Eof()) {
            TDataSet *Policy = datPatientData->qryPatIns;
            Line.Copay =
                BuildPatientCopay(Policy->FieldByName(QStringLiteral("Copay"))->AsCurrency(),
                                  ListText(Policy, "IsPercent") == QLatin1String("T"));
            Line.Contract = ListText(Policy, "ClaimIDNumber");
            if (datInsuranceData->LookupInsurance(
                    Policy->FieldByName(QStringLiteral("InsuranceID"))->AsInteger()))
                Line.PrimaryInsurance = ListText(datInsuranceData->qryInsComp, "InsuranceName");
        }
        if (datPatientData->LookupPatientBalance(PatientID)) {
            TDataSet *Balance = datPatientData->qryBalance;
            const Currency Total = Balance->FieldByName(QStringLiteral("Balance"))->AsCurrency();
            const Currency Ins = Balance->FieldByName(QStringLiteral("BalanceIns"))->AsCurrency();
            Line.PatientBalance = ListMoney(Ins);
            Line.InsuranceBalance = ListMoney(Total - Ins);
        }
    } else {
        Line.ID = AlText("N/A");
        Line.Name = AlText("Unknown");
        Line.Phone = AlText("Unknown");
    }
    // Done for all kinds of rows, so an event, which has neither a referring doctor nor a type,
    // prints N/A in both columns.
    const int ReferID = Row->FieldByName(QStringLiteral("ReferringDoctorID"))->AsInteger();
    Line.ReferredBy = ReferID > 0 && datReferData->LookupReferDoctor(ReferID)
                          ? datReferData->qryReferDocShortName()
                          : AlText("N/A");
    const int TypeID = Row->FieldByName(QStringLiteral("AppointmentTypeID"))->AsInteger();
    Line.AppointmentType = TypeID > 0 && datAppointmentData->LookupAppointmentType(TypeID)
                               ? ListText(datAppointmentData->qryApptType, "AppointmentTypeName")
                               : AlText("N/A");
    if (Options.CustomFieldDefID >= 1) {
        // Closed first so that the new parameters take effect when it opens; an open query would
        // still show the previous patient's value.
        qryCustomField->Close();
        qryCustomField->ParamByName(QStringLiteral("parentid"))->SetAsInteger(PatientID);
        qryCustomField->ParamByName(QStringLiteral("fielddefid"))
            ->SetAsInteger(Options.CustomFieldDefID);
        qryCustomField->Open();
        // No stored value leaves the column blank.
        if (!qryCustomField->Eof())
            Line.CustomField = ListText(qryCustomField, "CustomFieldValue");
        qryCustomField->Close();
    }
    return Line;
}

// Writes the current row into the detail labels. Date, times and reason come straight from the
// dataset, the other fourteen columns from CurrentLine.
void TfrmAppointmentList::FillLabels() {
    // The same labels serve every row, so a text not set below, such as a null time, would
    // otherwise repeat the row before.
    for (TQRLabel *Label : FColumns)
        Label->Caption.clear();
    TDataSet *Row = cdsAppointments;
    FColumns[ciDate]->Caption =
        ListDate(Row->FieldByName(QStringLiteral("AppointmentDate"))->AsDateTime());
    // In this format nn stands for minutes, as mm would mean the month: 14:30 prints as 02:30 PM.
    for (const auto &[Index, Field] : {std::pair{ciStart, "StartTime"}, {ciEnd, "EndTime"}}) {
        const TField *Time = Row->FieldByName(QLatin1String(Field));
        if (!Time->IsNull())
            FColumns[Index]->Caption =
                FormatDateTime(QStringLiteral("hh:nn AM/PM"), Time->AsDateTime());
    }
    FColumns[ciReason]->Caption = ListText(Row, "ReasonForAppointment");
    const TAppointmentListLine Line = CurrentLine();
    // Holds pointers into Line, so Line has to stay alive until the loop below is done.
    const std::pair<TListColumnIndex, const QString *> Values[] = {
        {ciID, &Line.ID},
        {ciName, &Line.Name},
        {ciPhone, &Line.Phone},
        {ciChart, &Line.ChartNumber},
        {ciReferredBy, &Line.ReferredBy},
        {ciType, &Line.AppointmentType},
        {ciInsurance, &Line.PrimaryInsurance},
        {ciCopay, &Line.Copay},
        {ciPatBal, &Line.PatientBalance},
        {ciInsBal, &Line.InsuranceBalance},
        {ciAge, &Line.Age},
        {ciBirthDate, &Line.BirthDate},
        {ciCustomField, &Line.CustomField},
        {ciContract, &Line.Contract}};
    for (const auto &[Index, Value] : Values)
        FColumns[Index]->Caption = *Value;
}

void TfrmAppointmentList::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReportGeneric::qrpReportBeforePrint(Sender, PrintReport);
    // The footer's handler leaves this switched on after a run with page breaks. Without the
    // reset, printing the same form again would break the page before the first resource.
    grpResource->ForceNewPage = false;
}

void TfrmAppointmentList::AppointmentList() {
    Fill();
    const bool Custom = Options.CustomFieldDefID >= 1;
    // Set both ways on each run, since an earlier run may have had the other choice. Switching the
    // column off does not move Contract to its right, so the gap stays.
    lblCustomFieldHeader->Enabled = Custom;
    FColumns[ciCustomField]->Enabled = Custom;
    PrintReport(Options.Preview);
}
