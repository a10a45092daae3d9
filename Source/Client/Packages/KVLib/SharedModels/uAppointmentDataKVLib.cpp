#include "uAppointmentDataKVLib.h"

#include "uAppointmentInclude.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uKelvaLookupQuery.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"

#include <cmath>

KV_DEFINE_CLASS(TdatAppointmentData, TComponent)

namespace {

const QString AppointmentColumns = QStringLiteral(
    "SELECT AppointmentID, ResourceID, PatientID, NewPatientFirstName, NewPatientMiddleName, "
    "NewPatientLastName, NewPatientPhoneNumber, NewPatientSocialSecurity, NewPatientBirthDate, "
    "NewPatientSex, ReasonForAppointment, ReferringDoctorID, AppointmentStatus, "
    "AppointmentTypeID, AppointmentDate, StartTime, EndTime, HasComments FROM Appt");

TClientDataSet *NewApptClientData(TComponent *Owner, const char *Name, TZOLTAbstractQuery *Query) {
    auto *Provider = new TDataSetProvider(Owner);
    Provider->SetDataSet(Query);
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    auto *Data = new TClientDataSet(Owner);
    Data->SetName(QLatin1String(Name));
    Data->SetProvider(Provider);
    return Data;
}

bool ApptLookupCached(TZOLTAbstractQuery *Query, const QString &Param, int Key) {
    return KelvaLookup::Cached(Query, Param, Variant(Key));
}

bool ApptLookupAgain(TZOLTAbstractQuery *Query, const QString &Param, int Key) {
    return KelvaLookup::Again(Query, Param, Variant(Key));
}

bool ApptFlag(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString() == QLatin1String("T");
}

QString ApptText(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

TDateTime ApptTimeOfField(TDataSet *Data, const char *Field) {
    TField *F = Data->FieldByName(QLatin1String(Field));
    return F->IsNull() ? TDateTime() : TimeOf(F->AsDateTime());
}

// The coarse day test of the column: no interval and no week-of-month rule.
bool EventFallsOn(TDataSet *Data, TDateTime ADate) {
    const QString Type = ApptText(Data, "EventType");
    const auto &Types = AppointmentConsts().EventTypeIDs;
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(ADate, Year, Month, Day);
    if (Type == Types.AbsoluteDate || Type == Types.EveryXDays)
        return true;
    if (Type == Types.EveryXWeeks) {
        const QString Field = QStringLiteral("EventOn") + DayNumToName(DayOfWeek(ADate) - 1);
        return Data->FieldByName(Field)->AsString() == QLatin1String("T");
    }
    if (Type == Types.EveryXDayOfXMonth)
        return Data->FieldByName(QStringLiteral("DayNumber"))->AsInteger() == Day;
    if (Type == Types.EveryXMonthXDay)
        return Data->FieldByName(QStringLiteral("MonthNumber"))->AsInteger() == Month &&
               Data->FieldByName(QStringLiteral("DayNumber"))->AsInteger() == Day;
    return false;
}

} // namespace

TdatAppointmentData::TdatAppointmentData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryAppointment =
        KelvaLookup::NewQuery(this, "qryAppointment",
                              QStringLiteral("SELECT * FROM Appt WHERE AppointmentID = "
                                             ":AppointmentID"));
    qryResource = KelvaLookup::NewQuery(
        this, "qryResource",
        QStringLiteral("SELECT * FROM ApptRsrc WHERE ResourceID = :ResourceID"));
    qryAppointmentType =
        KelvaLookup::NewQuery(this, "qryAppointmentType",
                              QStringLiteral("SELECT * FROM ApptType WHERE AppointmentTypeID = "
                                             ":AppointmentTypeID"));
    qryExamRoom = KelvaLookup::NewQuery(
        this, "qryExamRoom",
        QStringLiteral("SELECT * FROM ExamRoom WHERE ExamRoomID = :ExamRoomID"));
    qryExamRoomByAppointment = KelvaLookup::NewQuery(
        this, "qryExamRoomByAppointment",
        QStringLiteral("SELECT * FROM ExamRoom WHERE AppointmentID = :AppointmentID"));
    qryAppointments = KelvaLookup::NewQuery(this, "qryAppointments", AppointmentColumns);
    qryEvent =
        KelvaLookup::NewQuery(this, "qryEvent",
                              QStringLiteral("SELECT * FROM APPTEVNT WHERE AppointmentEventID = "
                                             ":EventID"));
    qryEvents = KelvaLookup::NewQuery(this, "qryEvents", QStringLiteral("SELECT * FROM ApptEvnt"));
    qrySlots = KelvaLookup::NewQuery(
        this, "qrySlots",
        QStringLiteral("SELECT ApptS2R.SlotToResourceID, ApptS2R.EndTime, ApptS2R.StartTime, "
                       "ApptS2R.OnDay, ApptS2R.AppointmentSlotID, ApptS2R.WeekNumber, "
                       "ApptS2R.MonthNumber, ApptS2R.EventType, ApptS2R.StartDate, "
                       "ApptS2R.DayQualifier, ApptSlot.AppointmentSlotName, "
                       "ApptSlot.BackgroundColor, ApptSlot.TextColor FROM ApptS2R INNER JOIN "
                       "ApptSlot ON ApptSlot.AppointmentSlotID = ApptS2R.AppointmentSlotID "
                       "WHERE ApptS2R.ResourceID = :ResourceID"));
    qryPatientAppointments = KelvaLookup::NewQuery(
        this, "qryPatientAppointments",
        QStringLiteral("SELECT AppointmentID, ResourceID, PatientID, EncounterID, "
                       "ReasonForAppointment, ReferringDoctorID, AppointmentStatus, "
                       "AppointmentTypeID, AppointmentDate, StartTime, EndTime, BeenReminded, "
                       "WalkIn, UserID, CreatedDate, NeedSooner, LocationID, InWorkspace, "
                       "RemoveUserID, RemoveReason, RemoveDate, RemoveTime, AppointmentInactive "
                       "FROM APPT WHERE PatientID = :PatientID AND AppointmentInactive = 'F'"));
    for (TZOLTAbstractQuery *Q :
         {qryAppointment, qryResource, qryAppointmentType, qryExamRoom, qryExamRoomByAppointment,
          qryEvent, qrySlots, qryPatientAppointments})
        Q->ParamByIndex(0)->SetDataType(TFieldType::ftInteger);
    cdsAppointment = NewApptClientData(this, "cdsAppointment", qryAppointment);
    cdsEvent = NewApptClientData(this, "cdsEvent", qryEvent);
    // A conflict on an event leaves the row in the change log; the caller reads it again.
    cdsEvent->OnReconcileError = [](TClientDataSet *, const EUpdateError &, TUpdateKind,
                                    TReconcileAction &) {};
    cdsPatientAppointments =
        NewApptClientData(this, "cdsPatientAppointments", qryPatientAppointments);
}

TdatAppointmentData::~TdatAppointmentData() = default;

bool TdatAppointmentData::LookupAppointment(int AppointmentID) {
    return ApptLookupCached(qryAppointment, QStringLiteral("AppointmentID"), AppointmentID);
}

bool TdatAppointmentData::LookupAppointmentResource(int ResourceID) {
    return ApptLookupCached(qryResource, QStringLiteral("ResourceID"), ResourceID);
}

bool TdatAppointmentData::LookupAppointmentType(int AppointmentTypeID) {
    return ApptLookupCached(qryAppointmentType, QStringLiteral("AppointmentTypeID"),
                            AppointmentTypeID);
}

bool TdatAppointmentData::LookupExamRoom(int ExamRoomID) {
    return ApptLookupCached(qryExamRoom, QStringLiteral("ExamRoomID"), ExamRoomID);
}

bool TdatAppointmentData::LookupExamRoomByAppointment(int AppointmentID) {
    return ApptLookupAgain(qryExamRoomByAppointment, QStringLiteral("AppointmentID"),
                           AppointmentID);
}

bool TdatAppointmentData::LookupSlotsByResource(int ResourceID) {
    return ApptLookupAgain(qrySlots, QStringLiteral("ResourceID"), ResourceID);
}

bool TdatAppointmentData::LookupEvent(int EventID) {
    return ApptLookupAgain(qryEvent, QStringLiteral("EventID"), EventID);
}

bool TdatAppointmentData::LookupPatientAppointments(int PatientID) {
    cdsPatientAppointments->Close();
    qryPatientAppointments->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    cdsPatientAppointments->Open();
    return !cdsPatientAppointments->IsEmpty();
}

bool TdatAppointmentData::LookupAppointments(TDateTime ADate, int ResourceID) {
    qryAppointments->Close();
    TStrings *SQL = qryAppointments->SQL();
    SQL->Clear();
    SQL->Add(AppointmentColumns);
    SQL->Add(QStringLiteral("WHERE AppointmentDate >= :StartDate"));
    SQL->Add(QStringLiteral("AND AppointmentDate <= :EndDate"));
    // The resource is a parameter, never text in the statement.
    if (ResourceID > 0)
        SQL->Add(QStringLiteral("AND ResourceID = :ResourceID"));
    SQL->Add(QStringLiteral("AND InWorkspace = 'F'"));
    qryAppointments->ParamByName(QStringLiteral("StartDate"))->SetAsDateTime(ADate);
    qryAppointments->ParamByName(QStringLiteral("EndDate"))->SetAsDateTime(ADate);
    if (ResourceID > 0)
        qryAppointments->ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(ResourceID);
    qryAppointments->Open();
    return KelvaLookup::Found(qryAppointments);
}

bool TdatAppointmentData::LookupEvents(TDateTime ADate, int ResourceID) {
    qryEvents->Close();
    TStrings *SQL = qryEvents->SQL();
    SQL->Clear();
    SQL->Add(QStringLiteral("SELECT * FROM ApptEvnt"));
    if (ResourceID >= 1) {
        SQL->Add(QStringLiteral("WHERE ((ResourceID <= 0) OR (ResourceID = :ResourceID))"));
        SQL->Add(QStringLiteral("AND "));
    } else {
        SQL->Add(QStringLiteral("WHERE "));
    }
    SQL->Add(QStringLiteral("((StartDate <= :StartDate1 AND EndDate >= :EndDate) OR (StartDate <= "
                            ":StartDate2 AND EndDate IS NULL) OR (StartDate IS NULL))"));
    for (const char *Name : {"StartDate1", "EndDate", "StartDate2"})
        qryEvents->ParamByName(QLatin1String(Name))->SetAsDateTime(ADate);
    if (ResourceID >= 1)
        qryEvents->ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(ResourceID);
    qryEvents->Open();
    return KelvaLookup::Found(qryEvents);
}

bool TdatAppointmentData::IsAppointmentActive(const QString &Status, bool InWorkspace) {
    const auto &S = AppointmentConsts().AppointmentStatuses;
    if (Status == S.CanceledByOffice->ID || Status == S.CanceledByPatient->ID ||
        Status == S.Deleted->ID)
        return false;
    return !InWorkspace;
}

void TdatAppointmentData::RetrieveAppointments(TAppointmentGroup &Column, TDateTime ADate,
                                               int ResourceID, bool IncludeCanceled) {
    TZOLTAbstractQuery Patient;
    Patient.SQL()->SetText(
        QStringLiteral("SELECT PatientID, FirstName, MiddleName, LastName, GoByName, BirthDate, "
                       "ChartNumber, Sex, MainPhoneID FROM Patients\nWHERE PatientID = "
                       ":PatientID"));
    Patient.ParamByName(QStringLiteral("PatientID"))->SetDataType(TFieldType::ftInteger);
    const auto &Statuses = AppointmentConsts().AppointmentStatuses;

    if (LookupAppointments(ADate, ResourceID)) {
        for (TZOLTAbstractQuery *A = qryAppointments; !A->Eof(); A->Next()) {
            const QString Status = ApptText(A, "AppointmentStatus");
            if (!IncludeCanceled && (Status == Statuses.CanceledByOffice->ID ||
                                     Status == Statuses.CanceledByPatient->ID))
                continue;
            auto Item = std::make_unique<TScheduledItem>();
            Item->Owner = &Column;
            Item->ID = A->FieldByName(QStringLiteral("AppointmentID"))->AsInteger();
            Item->Event = false;
            Item->AppointmentStatus = Status;
            TField *Type = A->FieldByName(QStringLiteral("AppointmentTypeID"));
            Item->AppointmentTypeID = Type->IsNull() ? -1 : Type->AsInteger();
            Item->ReasonForAppointment = ApptText(A, "ReasonForAppointment");
            Item->ReferDoctorID = A->FieldByName(QStringLiteral("ReferringDoctorID"))->AsInteger();
            Item->PatientID = A->FieldByName(QStringLiteral("PatientID"))->AsInteger();
            if (Item->PatientID != 0) {
                if (!ApptLookupCached(&Patient, QStringLiteral("PatientID"), Item->PatientID)) {
                    Item->Description = QStringLiteral("Patient");
                } else {
                    Item->Description = ZOLTLib::BuildName(ApptText(&Patient, "FirstName"),
                                                           ApptText(&Patient, "MiddleName"),
                                                           ApptText(&Patient, "LastName"),
                                                           ApptText(&Patient, "GoByName")) +
                                        QStringLiteral(" - ") + QString::number(Item->PatientID);
                    Item->BirthDate =
                        Patient.FieldByName(QStringLiteral("BirthDate"))->AsDateTime();
                    Item->PatientSex = ApptText(&Patient, "Sex");
                    Item->PhoneNumberID =
                        Patient.FieldByName(QStringLiteral("MainPhoneID"))->AsInteger();
                    Item->ChartNumber = ApptText(&Patient, "ChartNumber");
                }
            } else {
                Item->Description = ZOLTLib::BuildName(
                    ApptText(A, "NewPatientFirstName"), ApptText(A, "NewPatientMiddleName"),
                    ApptText(A, "NewPatientLastName"), QString());
                Item->BirthDate =
                    A->FieldByName(QStringLiteral("NewPatientBirthDate"))->AsDateTime();
                Item->PatientSex = ApptText(A, "NewPatientSex");
            }
            Item->StartTime = ApptTimeOfField(A, "StartTime");
            Item->EndTime = ApptTimeOfField(A, "EndTime");
            Item->HasComments = ApptFlag(A, "HasComments");
            Column.List.push_back(std::move(Item));
        }
    }

    if (!LookupEvents(Column.ColumnDate, Column.Resource.ResourceID))
        return;
    for (TZOLTAbstractQuery *E = qryEvents; !E->Eof(); E->Next()) {
        if (!EventFallsOn(E, Column.ColumnDate))
            continue;
        auto Item = std::make_unique<TScheduledItem>();
        Item->Event = true;
        Item->ID = E->FieldByName(QStringLiteral("AppointmentEventID"))->AsInteger();
        Item->StartTime = ApptTimeOfField(E, "StartTime");
        Item->EndTime = ApptTimeOfField(E, "EndTime");
        Item->Description = ApptText(E, "AppointmentEventName");
        Item->TextColor = E->FieldByName(QStringLiteral("TextColor"))->AsInteger();
        Item->BackgroundColor = E->FieldByName(QStringLiteral("BackgroundColor"))->AsInteger();
        Item->Owner = &Column;
        (ApptFlag(E, "EntireDayEvent") ? Column.EntireDayEvents : Column.List)
            .push_back(std::move(Item));
    }
}
