#pragma once

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QString>

class TAppointmentGroup;
class TClientDataSet;
class TZOLTAbstractQuery;

// The scheduling module's own data module. It shares its name with the shared library's, which
// the module never uses: the unit's name tells the two apart.
namespace uAppointmentDataSchedule {

// The module's SQL lookups of appointments, events, resources, types, exam rooms and slot
// placements, and a day's column built from them. A lookup answers true and leaves its query
// on the row it found, for the caller to read until the next lookup of its kind; finding
// nothing closes the query. Database errors pass on as they are.
class TdatAppointmentData : public TComponent {
    KV_CLASS(TdatAppointmentData, TComponent)

public:
    explicit TdatAppointmentData(TComponent *AOwner = nullptr);
    ~TdatAppointmentData() override;

    // Re-run only when the query is closed or its key differs.
    bool LookupAppointment(int AppointmentID);
    bool LookupAppointmentResource(int RsrcID);
    bool LookupAppointmentType(int ApptTypeID);
    bool LookupExamRoom(int ExamRoomID);
    // Always re-run: true when a room holds the appointment.
    bool LookupExamRoomByAppointment(int AppointmentID);
    // The day's appointments not set aside in the workspace, of the resource or (0 or less) of
    // every resource.
    bool LookupAppointments(int ResourceID, TDateTime SomeDate);
    // The resource's events and those of every resource (0 or less) whose dates take in the
    // day, and those without a start date.
    bool LookupEvents(int ResourceID, TDateTime SomeDate);
    bool LookupEvent(int EventID);
    bool LookupSlotsByResource(int ResourceID);

    // False when canceled ("O", "C"), deleted ("D") or set aside in the workspace.
    static bool IsAppointmentActive(const QString &Status, bool InWorkspace);

    // Fills AOwner with the day's appointments of the resource (the canceled ones only with
    // IncludeCancelled; no-shows and deleted ones always) and with the events of AOwner's own
    // resource that recur on AOwner's date by the book's rule, intervals and date ranges
    // included, the entire-day ones in its list of those.
    void RetrieveAppointments(TAppointmentGroup &AOwner, int ResourceID, bool IncludeCancelled,
                              TDateTime SomeDate);

    TZOLTAbstractQuery *qryApptRsrc = nullptr;
    TZOLTAbstractQuery *qryApptType = nullptr;
    TZOLTAbstractQuery *qryExamRoom = nullptr;
    TZOLTAbstractQuery *qryExamRoomByAppt = nullptr;
    TZOLTAbstractQuery *qryAppt = nullptr;
    TZOLTAbstractQuery *qrySchAppt = nullptr;
    TZOLTAbstractQuery *qrySchApptEvnt = nullptr;
    TZOLTAbstractQuery *qrySlotsByResource = nullptr;
    TZOLTAbstractQuery *qryApptsByPatient = nullptr;
    TZOLTAbstractQuery *qryApptEvnt = nullptr;
    // Editable by key: the appointment and the event that a paste appends to (opened empty with
    // key -1), and a patient's active appointments (read only).
    TClientDataSet *cdsAppt = nullptr;
    TClientDataSet *cdsApptEvnt = nullptr;
    TClientDataSet *cdsApptsByPatient = nullptr;
};

} // namespace uAppointmentDataSchedule
