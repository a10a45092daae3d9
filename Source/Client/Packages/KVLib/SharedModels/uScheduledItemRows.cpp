/*
 * Turns appointment and event rows into the scheduled items of one day's column, and opens queries
 * those rows can come from. An open function writes the SQL, binds the day and reports whether
 * rows were found; FillColumn walks the datasets forward, builds an item for each accepted row and
 * gives it to the column. Fields are fetched by name, so a SELECT must carry the names asked for
 * here. The column is appended to, not emptied, and its items point back to it, so it must outlive
 * them.
 */
#include "uScheduledItemRows.h"

#include "uAppointmentInclude.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uKelvaLookupQuery.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"

namespace ScheduledItemRows {

namespace {

// Flags are stored as text: exactly "T" is true, while "F", an empty value or a lower-case "t"
// reads as false.
bool ItemRowFlag(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString() == QLatin1String("T");
}

QString ItemRowText(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

int ItemRowInt(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsInteger();
}

// Keeps the time and drops the date part, so 10 March 09:30 becomes 09:30; Null gives a default
// TDateTime.
TDateTime ItemRowTimeOfDay(TDataSet *Data, const char *Field) {
    TField *F = Data->FieldByName(QLatin1String(Field));
    return F->IsNull() ? TDateTime() : TimeOf(F->AsDateTime());
}

// Patient must arrive with its SQL and parameter ready, since the lookup here only supplies the
// key; after a hit the patient fields are read from its current row.
std::unique_ptr<TScheduledItem> ItemOfAppointmentRow(TDataSet *A, TZOLTAbstractQuery &Patient,
                                                     TAppointmentGroup &Column) {
    auto Item = std::make_unique<TScheduledItem>();
    Item->Owner = &Column;
    Item->ID = ItemRowInt(A, "AppointmentID");
    Item->Event = false;
    Item->AppointmentStatus = ItemRowText(A, "AppointmentStatus");
    TField *Type = A->FieldByName(QStringLiteral("AppointmentTypeID"));
    // -1 marks a Null type, which keeps it apart from a stored 0.
    Item->AppointmentTypeID = Type->IsNull() ? -1 : Type->AsInteger();
    Item->ReasonForAppointment = ItemRowText(A, "ReasonForAppointment");
    Item->ReferDoctorID = ItemRowInt(A, "ReferringDoctorID");
    Item->PatientID = ItemRowInt(A, "PatientID");
    // Null and 0 both mean no patient record, so the row's own NewPatient fields are used instead.
    if (Item->PatientID != 0) {
        if (!KelvaLookup::Cached(&Patient, QStringLiteral("PatientID"), Variant(Item->PatientID))) {
            Item->Description = QStringLiteral("Patient");
        } else {
            // The ID closes the caption, so the one for patient 42 ends in " - 42".
            Item->Description = ZOLTLib::BuildName(ItemRowText(&Patient, "FirstName"),
                                                   ItemRowText(&Patient, "MiddleName"),
                                                   ItemRowText(&Patient, "LastName"),
                                                   ItemRowText(&Patient, "GoByName")) +
                                QStringLiteral(" - ") + QString::number(Item->PatientID);
            Item->BirthDate = Patient.FieldByName(QStringLiteral("BirthDate"))->AsDateTime();
            Item->PatientSex = ItemRowText(&Patient, "Sex");
            Item->PhoneNumberID = ItemRowInt(&Patient, "MainPhoneID");
            Item->ChartNumber = ItemRowText(&Patient, "ChartNumber");
        }
    } else {
        Item->Description = ZOLTLib::BuildName(ItemRowText(A, "NewPatientFirstName"),
                                               ItemRowText(A, "NewPatientMiddleName"),
                                               ItemRowText(A, "NewPatientLastName"), QString());
        Item->BirthDate = A->FieldByName(QStringLiteral("NewPatientBirthDate"))->AsDateTime();
        Item->PatientSex = ItemRowText(A, "NewPatientSex");
    }
    Item->StartTime = ItemRowTimeOfDay(A, "StartTime");
    Item->EndTime = ItemRowTimeOfDay(A, "EndTime");
    Item->HasComments = ItemRowFlag(A, "HasComments");
    return Item;
}

std::unique_ptr<TScheduledItem> ItemOfEventRow(TDataSet *E, TAppointmentGroup &Column) {
    auto Item = std::make_unique<TScheduledItem>();
    Item->Event = true;
    Item->ID = ItemRowInt(E, "AppointmentEventID");
    Item->StartTime = ItemRowTimeOfDay(E, "StartTime");
    Item->EndTime = ItemRowTimeOfDay(E, "EndTime");
    Item->Description = ItemRowText(E, "AppointmentEventName");
    Item->TextColor = ItemRowInt(E, "TextColor");
    Item->BackgroundColor = ItemRowInt(E, "BackgroundColor");
    Item->Owner = &Column;
    return Item;
}

} // namespace

// Both loops start at the dataset's current row and stop at Eof without rewinding, so a second
// call on the same open datasets adds nothing until they are moved back. Appointments go in before
// events; the list is not sorted by time here.
void FillColumn(TAppointmentGroup &Column, TDataSet *Appointments, TDataSet *Events,
                bool IncludeCanceled, const TEventDayRule &EventOn) {
    const auto &Statuses = AppointmentConsts().AppointmentStatuses;
    if (Appointments && Appointments->Active()) {
        TZOLTAbstractQuery Patient;
        Patient.SQL()->SetText(
            QStringLiteral("SELECT PatientID, FirstName, MiddleName, LastName, GoByName, "
                           "BirthDate, ChartNumber, Sex, MainPhoneID FROM Patients\nWHERE "
                           "PatientID = :PatientID"));
        Patient.ParamByName(QStringLiteral("PatientID"))->SetDataType(TFieldType::ftInteger);
        for (TDataSet *A = Appointments; !A->Eof(); A->Next()) {
            // A skipped row still advances, because continue in a for loop runs Next before the
            // following test.
            const QString Status = ItemRowText(A, "AppointmentStatus");
            if (!IncludeCanceled && (Status == Statuses.CanceledByOffice->ID ||
                                     Status == Statuses.CanceledByPatient->ID))
                continue;
            Column.List.push_back(ItemOfAppointmentRow(A, Patient, Column));
        }
    }
    if (!Events || !Events->Active())
        return;
    for (TDataSet *E = Events; !E->Eof(); E->Next()) {
        // The rule sees the dataset on the row being tested and must leave it there, because the
        // item is then read from that same row. An empty std::function would throw at this call.
        if (!EventOn(*E, Column.ColumnDate))
            continue;
        (ItemRowFlag(E, "EntireDayEvent") ? Column.EntireDayEvents : Column.List)
            .push_back(ItemOfEventRow(E, Column));
    }
}

TEventRecurrence EventRecurrence(TDataSet &Event) {
    const auto Date = [&](const char *Field) {
        TField *F = Event.FieldByName(QLatin1String(Field));
        return F->IsNull() ? TDateTime() : DateOf(F->AsDateTime());
    };
    TEventRecurrence R;
    R.StartDate = Date("StartDate");
    R.EndDate = Date("EndDate");
    R.EventType = ItemRowText(&Event, "EventType");
    // Each weekday has its own column, named "EventOn" plus DayNumToName(Day). Indexes 0 to 6 of
    // OnDays follow that function's numbering, so readers of OnDays must use the same one.
    for (int Day = 0; Day < 7; ++Day)
        R.OnDays[size_t(Day)] =
            Event.FieldByName(QStringLiteral("EventOn") + DayNumToName(Day))->AsString() ==
            QLatin1String("T");
    R.DayNumber = ItemRowInt(&Event, "DayNumber");
    R.MonthNumber = ItemRowInt(&Event, "MonthNumber");
    R.WeekNumber = ItemRowInt(&Event, "WeekNumber");
    R.DayQualifier = ItemRowInt(&Event, "DayQualifier");
    return R;
}

// Provider and client dataset both belong to Owner, so the caller does not delete the result. It
// comes back unopened.
TClientDataSet *NewKeyOnlyClientData(TComponent *Owner, const char *Name, TDataSet *Query) {
    auto *Provider = new TDataSetProvider(Owner);
    Provider->SetDataSet(Query);
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    auto *Data = new TClientDataSet(Owner);
    Data->SetName(QLatin1String(Name));
    Data->SetProvider(Provider);
    return Data;
}

const QString &DayAppointmentsSelect() {
    static const QString Select = QStringLiteral(
        "SELECT AppointmentID, ResourceID, PatientID, NewPatientFirstName, NewPatientMiddleName, "
        "NewPatientLastName, NewPatientPhoneNumber, NewPatientSocialSecurity, "
        "NewPatientBirthDate, NewPatientSex, ReasonForAppointment, ReferringDoctorID, "
        "AppointmentStatus, AppointmentTypeID, AppointmentDate, StartTime, EndTime, HasComments "
        "FROM Appt");
    return Select;
}

// The text is completed before any parameter is touched, because ParamByName finds only names the
// statement contains. ResourceID is bound under the same test that adds its clause; for resource 0
// there is no such parameter.
bool OpenDayAppointments(TZOLTAbstractQuery *Query, int ResourceID, TDateTime Day) {
    Query->Close();
    TStrings *SQL = Query->SQL();
    SQL->Clear();
    SQL->Add(DayAppointmentsSelect());
    SQL->Add(QStringLiteral("WHERE AppointmentDate >= :StartDate"));
    SQL->Add(QStringLiteral("AND AppointmentDate <= :EndDate"));
    // The resource is a parameter, never text in the statement.
    if (ResourceID > 0)
        SQL->Add(QStringLiteral("AND ResourceID = :ResourceID"));
    SQL->Add(QStringLiteral("AND InWorkspace = 'F'"));
    Query->ParamByName(QStringLiteral("StartDate"))->SetAsDateTime(Day);
    Query->ParamByName(QStringLiteral("EndDate"))->SetAsDateTime(Day);
    if (ResourceID > 0)
        Query->ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(ResourceID);
    Query->Open();
    return KelvaLookup::Found(Query);
}

bool OpenDayEvents(TZOLTAbstractQuery *Query, int ResourceID, TDateTime Day) {
    Query->Close();
    TStrings *SQL = Query->SQL();
    SQL->Clear();
    SQL->Add(QStringLiteral("SELECT * FROM ApptEvnt"));
    if (ResourceID >= 1) {
        SQL->Add(QStringLiteral("WHERE ((ResourceID <= 0) OR (ResourceID = :ResourceID))"));
        SQL->Add(QStringLiteral("AND "));
    } else {
        SQL->Add(QStringLiteral("WHERE "));
    }
    // The outer parentheses hold the three alternatives together: AND binds tighter than OR, so
    // the resource condition would otherwise cover the first one alone. For 10 March, an event
    // from 8 to 12 March matches by the first, and one from 8 March without an end by the second.
    SQL->Add(QStringLiteral("((StartDate <= :StartDate1 AND EndDate >= :EndDate) OR (StartDate <= "
                            ":StartDate2 AND EndDate IS NULL) OR (StartDate IS NULL))"));
    if (ResourceID >= 1)
        Query->ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(ResourceID);
    for (const char *Name : {"StartDate1", "EndDate", "StartDate2"})
        Query->ParamByName(QLatin1String(Name))->SetAsDateTime(Day);
    Query->Open();
    return KelvaLookup::Found(Query);
}

} // namespace ScheduledItemRows
