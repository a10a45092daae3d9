#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QString>

class TAppointmentGroup;
class TClientDataSet;
class TZOLTAbstractQuery;

// The scheduling rows the shared library reads with its own SQL, and the column model of one
// resource on one date. Each lookup answers true and leaves its query on the row it found;
// finding nothing closes the query.
class KVLIB_EXPORT TdatAppointmentData : public TComponent {
    KV_CLASS(TdatAppointmentData, TComponent)

public:
    explicit TdatAppointmentData(TComponent *AOwner = nullptr);
    ~TdatAppointmentData() override;

    // Re-run only when the key differs from the open query's.
    bool LookupAppointment(int AppointmentID);
    bool LookupAppointmentResource(int ResourceID);
    bool LookupAppointmentType(int AppointmentTypeID);
    bool LookupExamRoom(int ExamRoomID);
    // Always re-run.
    bool LookupExamRoomByAppointment(int AppointmentID);
    bool LookupSlotsByResource(int ResourceID);
    bool LookupEvent(int EventID);
    // The appointments of the date not in the workspace, of the resource or (0 or less) of
    // every resource.
    bool LookupAppointments(TDateTime ADate, int ResourceID);
    // The events of the date of the resource and those of every resource (0 or less); an event
    // without a start date always.
    bool LookupEvents(TDateTime ADate, int ResourceID);
    // A patient's appointments that are not inactive, in cdsPatientAppointments.
    bool LookupPatientAppointments(int PatientID);

    // False for canceled ("O", "C") and deleted ("D") ones and for one in the workspace.
    static bool IsAppointmentActive(const QString &Status, bool InWorkspace);

    // Fills the column's List and EntireDayEvents with the date's appointments (canceled ones
    // only with IncludeCanceled) and the events of the column's own resource that fall on its
    // date.
    void RetrieveAppointments(TAppointmentGroup &Column, TDateTime ADate, int ResourceID,
                              bool IncludeCanceled);

    TZOLTAbstractQuery *qryAppointment = nullptr;
    TZOLTAbstractQuery *qryResource = nullptr;
    TZOLTAbstractQuery *qryAppointmentType = nullptr;
    TZOLTAbstractQuery *qryExamRoom = nullptr;
    TZOLTAbstractQuery *qryExamRoomByAppointment = nullptr;
    TZOLTAbstractQuery *qryAppointments = nullptr;
    TZOLTAbstractQuery *qryEvent = nullptr;
    TZOLTAbstractQuery *qryEvents = nullptr;
    TZOLTAbstractQuery *qrySlots = nullptr;
    TZOLTAbstractQuery *qryPatientAppointments = nullptr;
    // Editable copies for callers: the appointment and the event by key, and a patient's
    // appointments.
    TClientDataSet *cdsAppointment = nullptr;
    TClientDataSet *cdsEvent = nullptr;
    TClientDataSet *cdsPatientAppointments = nullptr;
};
