#pragma once

#include "KVLibGlobal.h"
#include "uAppointmentRecurrence.h"

#include "RTL/Collections.h"
#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Variants.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TKelDBComboBox;
class TKelDBIDComboBox;
class TStringList;
class TStrings;
class TZOLTFormatSettings;

// The scheduler's in-memory model, shared by the scheduling module and the shared reports.
// Colours are 0x00BBGGRR values. RecursOnDay and TOnDayArray come from KVCore's
// uAppointmentRecurrence, which the server's book shares.

struct TStartEndTime {
    bool OfficeHours = false;
    bool NotOnDay = false;
    TDateTime StartTime;
    TDateTime EndTime;
};

// Index 0 is Sunday.
using TSlotHours = std::array<TStartEndTime, 7>;

// One slot placement of a resource.
class KVLIB_EXPORT TSlotDef : public TObject {
public:
    TDateTime StartTime;
    TDateTime EndTime;
    QString AppointmentSlotID;
    QString AppointmentSlotName;
    std::int32_t TextColor = 0;
    std::int32_t BackgroundColor = 0;
    QString EventType;
    // The recurrence range; 0 is open.
    TDateTime StartDate;
    TDateTime EndDate;
    int MonthNum = 0;
    int WeekNum = 0;
    int DayQualifier = 0;
    TOnDayArray OnDayArray{};
    int DayNum = 0;
};

class KVLIB_EXPORT TSlot : public TObject {
public:
    TSlot();
    ~TSlot() override;

    int ResourceID = 0;
    TSlotHours Hours{};
    std::vector<std::unique_ptr<TSlotDef>> SlotDefs;
};

class KVLIB_EXPORT TAppointmentType : public TObject {
public:
    int AppointmentTypeID = 0;
    QString AppointmentTypeName;
    std::int32_t BackgroundColor = 0;
    std::int32_t TextColor = 0;
};

struct TAppointmentResource {
    int ResourceID = 0;
    int DetailID = 0;
};

class TAppointmentGroup;

// One appointment or event shown in a column.
class KVLIB_EXPORT TScheduledItem : public TPersistent {
    KV_CLASS(TScheduledItem, TPersistent)

public:
    TScheduledItem();
    ~TScheduledItem() override;
    // From another item everything but ID, ChartNumber and Owner; any other source is ignored.
    void Assign(const TPersistent *Source) override;

    int ID = 0;
    bool Event = false;
    QString Description;
    // Times of day only.
    TDateTime StartTime;
    TDateTime EndTime;
    // 0 for someone not yet a patient.
    int PatientID = 0;
    QString PatientName;
    QString ChartNumber;
    int PhoneNumberID = 0;
    QString PatientSex;
    TDateTime BirthDate;
    QString ReasonForAppointment;
    TStrings *Insurance() const;
    Currency Balance;
    TAppointmentGroup *Owner = nullptr;
    std::int32_t BackgroundColor = 0;
    std::int32_t TextColor = 0;
    QString AppointmentStatus;
    // -1 without a type.
    int AppointmentTypeID = -1;
    bool HasComments = false;
    int ReferDoctorID = 0;

private:
    std::unique_ptr<TStringList> FInsurance;
};

// One planner column: one resource on one date.
class KVLIB_EXPORT TAppointmentGroup : public TObject {
public:
    TAppointmentGroup();
    ~TAppointmentGroup() override;

    TDateTime ColumnDate;
    int DayNum = 0;
    TAppointmentResource Resource;
    QString Description;
    std::vector<std::unique_ptr<TScheduledItem>> List;
    std::vector<std::unique_ptr<TScheduledItem>> EntireDayEvents;
    // Not owned.
    TSlot *Slot = nullptr;
};

class KVLIB_EXPORT TAppointmentGroupList : public TObject {
public:
    // The first group whose date equals ColumnDate exactly (a time part never matches a bare
    // date) and whose resource is ResourceID; nullptr when none.
    TAppointmentGroup *FindGroup(TDateTime ColumnDate, int ResourceID) const;

    std::vector<std::unique_ptr<TAppointmentGroup>> Items;
};

class KVLIB_EXPORT TSchedulerHistoryItem : public TObject {
public:
    TDateTime ApptTime;
    TDateTime ApptDate;
    int ResourceID = 0;
};

class KVLIB_EXPORT TAppointmentModified : public TObject {
public:
    int AppointmentID = 0;
    int ResourceID = 0;
    TDateTime AppointmentDate;
    TDateTime StartTime;
    TDateTime EndTime;
    int PatientID = 0;
};

// -- the clipboard carrier ------------------------------------------------------------------
// Its stream is what the scheduler puts on the clipboard: the property names, their order and
// the tags are the format, so they never change.

class KVLIB_EXPORT TApptCollItem : public TCollectionItem {
    KV_CLASS(TApptCollItem, TCollectionItem)

public:
    explicit TApptCollItem(TCollection *Collection = nullptr);
    ~TApptCollItem() override;

    int ID = 0;
    TDateTime StartTime;
    TDateTime EndTime;
    int PatientID = 0;
    QString ReasonForAppointment;
    QString AppointmentStatus;
    int AppointmentTypeID = 0;
    TDateTime AppointmentDate;
    int ResourceID = 0;
    QString NewPatientSex;
    QString NewPatientFirstName;
    QString NewPatientMiddleName;
    QString NewPatientLastName;
    QString NewPatientPhoneNumber;
    QString NewPatientSocialSecurity;
    TDateTime NewPatientBirthDate;
    TDateTime CreatedDate;
    int ReferringDoctorID = 0;
    bool WalkIn = false;
    QString BeenReminded;
    bool HasComments = false;
    QString AppointmentComments;
    int UserID = 0;
    // The source appointment when the items were cut; 0 when copied.
    int CutAppointmentID = 0;
};

class KVLIB_EXPORT TEventCollItem : public TCollectionItem {
    KV_CLASS(TEventCollItem, TCollectionItem)

public:
    explicit TEventCollItem(TCollection *Collection = nullptr);
    ~TEventCollItem() override;

    QString AppointmentEventName;
    // A date-time or Null.
    Variant StartDate;
    Variant EndDate;
    Variant StartTime;
    Variant EndTime;
    bool EventOnSunday = false;
    bool EventOnMonday = false;
    bool EventOnTuesday = false;
    bool EventOnWednesday = false;
    bool EventOnThursday = false;
    bool EventOnFriday = false;
    bool EventOnSaturday = false;
    QString EventType;
    // An integer or Null.
    Variant MonthNumber;
    Variant DayNumber;
    int ResourceID = 0;
    bool EntireDayEvent = false;
    std::int32_t BackgroundColor = 0;
    std::int32_t TextColor = 0;
    bool HasComments = false;
    QString ApptEventComments;
    Variant WeekNumber;
    Variant DayQualifier;
    // The source event when the items were cut; 0 when copied.
    int CutEventID = 0;
};

class KVLIB_EXPORT TSchedulerApptItems : public TOwnedCollection {
    KV_CLASS(TSchedulerApptItems, TOwnedCollection)

public:
    explicit TSchedulerApptItems(TPersistent *Owner = nullptr);
    ~TSchedulerApptItems() override;
    TApptCollItem *Add() { return static_cast<TApptCollItem *>(TCollection::Add()); }
    TApptCollItem *Item(int Index) const { return ItemsAs<TApptCollItem>(Index); }
};

class KVLIB_EXPORT TSchedulerEventItems : public TOwnedCollection {
    KV_CLASS(TSchedulerEventItems, TOwnedCollection)

public:
    explicit TSchedulerEventItems(TPersistent *Owner = nullptr);
    ~TSchedulerEventItems() override;
    TEventCollItem *Add() { return static_cast<TEventCollItem *>(TCollection::Add()); }
    TEventCollItem *Item(int Index) const { return ItemsAs<TEventCollItem>(Index); }
};

class KVLIB_EXPORT TSchedulerItemsIO : public TComponent {
    KV_CLASS(TSchedulerItemsIO, TComponent)

public:
    explicit TSchedulerItemsIO(TComponent *AOwner = nullptr);
    ~TSchedulerItemsIO() override;

    TSchedulerApptItems *Appts() const { return FAppts.get(); }
    TSchedulerEventItems *Events() const { return FEvents.get(); }

    // The component stream of the carrier; both collections are written even when empty.
    QByteArray SaveToBytes() const;
    // Replaces both collections with the stream's; a stream that is not a carrier or ends
    // early raises EReadError and leaves this carrier as it was.
    void LoadFromBytes(const QByteArray &Bytes);

private:
    // In this order so that Appts is freed first.
    std::unique_ptr<TSchedulerEventItems> FEvents;
    std::unique_ptr<TSchedulerApptItems> FAppts;
};

// The clipboard format of the scheduler's copied appointments and events.
inline constexpr char SchedulerItemsMimeType[] = "application/x-kelva-scheduler-items";
KVLIB_EXPORT void CopySchedulerItemsToClipboard(const TSchedulerItemsIO &Items);
// False when the clipboard holds no scheduler items; a damaged stream raises EReadError.
KVLIB_EXPORT bool PasteSchedulerItemsFromClipboard(TSchedulerItemsIO &Items);

// -- helpers --------------------------------------------------------------------------------

// The weekday code ("U", "M", ...) or caption of 0 (Sunday) to 6; empty when unknown.
KVLIB_EXPORT QString DayNumToStr(int DayNum);
KVLIB_EXPORT QString DayNumToName(int DayNum);
// Raises Exception "Could not find DaysOfWeek for DayStr: " + the code.
KVLIB_EXPORT int DayStrToNum(const QString &DayStr);

KVLIB_EXPORT void FillAppointmentResourceTypeComboBox(TKelDBIDComboBox &ComboBox);
KVLIB_EXPORT void FillRecallUnitsComboBox(TKelDBIDComboBox &ComboBox);
KVLIB_EXPORT void FillRecallStatusComboBox(TKelDBIDComboBox &ComboBox);
KVLIB_EXPORT void FillMonthKelDBComboBox(TKelDBComboBox &ComboBox);
KVLIB_EXPORT void FillDayOfMonth(TStrings &Codes, TStrings &Captions);
// "!" None, ["*" Office Hours,] then "A".."X" on the hour and "a".."x" at half past.
KVLIB_EXPORT void FillHoursSelectionComboBox(TKelDBComboBox &ComboBox, bool OfficeHours,
                                             const TZOLTFormatSettings &FormatSettings);

// "Unknown" for a code not in the table.
KVLIB_EXPORT QString GetAppointmentResourceTypeName(const QString &Code);
KVLIB_EXPORT QString GetBeenRemindedName(const QString &Code);
