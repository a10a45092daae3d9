/*
 * Implements the scheduler's in-memory items and columns, the clipboard carrier for copied
 * appointments and events, and helpers that fill selection lists. The carrier holds two
 * collections whose items are described by the property tables below. SaveToBytes writes them as a
 * component stream, the clipboard functions move those bytes under the scheduler's own format, and
 * LoadFromBytes reads them back through the same tables. Writer and tables must therefore agree on
 * names. The helpers take codes and captions from the shared AppointmentConsts tables and keep no
 * state.
 */
#include "uAppointmentInclude.h"

#include "uCrossModuleIncludeScheduleShared.h"
#include "uZOLTFormatSettings.h"

#include "KelDBComboBox.h"
#include "KelDBIDComboBox.h"

#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>
#include <cstdlib>
#include <tuple>

// -- model ------------------------------------------------------------------------------------

TSlot::TSlot() = default;
TSlot::~TSlot() = default;

// Insurance and Owner are not registered, so code that goes through the property table does not
// see them.
KV_BEGIN_CLASS(TScheduledItem, TPersistent)
    .Property("ID", &TScheduledItem::ID)
    .Property("Event", &TScheduledItem::Event)
    .Property("Description", &TScheduledItem::Description)
    .Property("StartTime", &TScheduledItem::StartTime)
    .Property("EndTime", &TScheduledItem::EndTime)
    .Property("PatientID", &TScheduledItem::PatientID)
    .Property("PatientName", &TScheduledItem::PatientName)
    .Property("ChartNumber", &TScheduledItem::ChartNumber)
    .Property("PhoneNumberID", &TScheduledItem::PhoneNumberID)
    .Property("PatientSex", &TScheduledItem::PatientSex)
    .Property("BirthDate", &TScheduledItem::BirthDate)
    .Property("ReasonForAppointment", &TScheduledItem::ReasonForAppointment)
    .Property("Balance", &TScheduledItem::Balance)
    .Property("BackgroundColor", &TScheduledItem::BackgroundColor)
    .Property("TextColor", &TScheduledItem::TextColor)
    .Property("AppointmentStatus", &TScheduledItem::AppointmentStatus)
    .Property("AppointmentTypeID", &TScheduledItem::AppointmentTypeID)
    .Property("HasComments", &TScheduledItem::HasComments)
    .Property("ReferDoctorID", &TScheduledItem::ReferDoctorID);
KV_END_CLASS

TScheduledItem::TScheduledItem()
    : FInsurance(std::make_unique<TStringList>()) {}

// Defined here and not in the header because FInsurance holds a TStringList, which the header only
// declares; deleting it needs the complete type.
TScheduledItem::~TScheduledItem() = default;

// The item keeps ownership. Callers may edit the list in place but must not delete it or hold it
// longer than the item.
TStrings *TScheduledItem::Insurance() const {
    return FInsurance.get();
}

// Copies field by field, so a new field is carried over only once it has a line here. A null
// source fails the cast and is ignored like one of another class, without an exception. The target
// keeps its own ID and stays in its own column.
void TScheduledItem::Assign(const TPersistent *Source) {
    const auto *Other = dynamic_cast<const TScheduledItem *>(Source);
    if (!Other || Other == this)
        return;
    Event = Other->Event;
    Description = Other->Description;
    StartTime = Other->StartTime;
    EndTime = Other->EndTime;
    PatientID = Other->PatientID;
    PatientName = Other->PatientName;
    PhoneNumberID = Other->PhoneNumberID;
    PatientSex = Other->PatientSex;
    BirthDate = Other->BirthDate;
    ReasonForAppointment = Other->ReasonForAppointment;
    // Copies the strings into the target's own list, so later changes to one item's insurance do
    // not show in the other.
    FInsurance->Assign(*Other->FInsurance);
    Balance = Other->Balance;
    ReferDoctorID = Other->ReferDoctorID;
    BackgroundColor = Other->BackgroundColor;
    TextColor = Other->TextColor;
    AppointmentStatus = Other->AppointmentStatus;
    AppointmentTypeID = Other->AppointmentTypeID;
    HasComments = Other->HasComments;
}

TAppointmentGroup::TAppointmentGroup() = default;

// Frees the items, entire-day ones first, while the group that their Owner may point to still has
// its fields.
TAppointmentGroup::~TAppointmentGroup() {
    EntireDayEvents.clear();
    List.clear();
}

// Compares the raw day values: 45000.0 is found by 45000.0, but not by 45000.375, which is 9:00 on
// the same day, so callers must pass a date without time. The group stays owned by Items, and the
// pointer is valid only while the group is in that list.
TAppointmentGroup *TAppointmentGroupList::FindGroup(TDateTime ColumnDate, int ResourceID) const {
    for (const auto &Group : Items)
        if (Group->ColumnDate.Value() == ColumnDate.Value() &&
            Group->Resource.ResourceID == ResourceID)
            return Group.get();
    return nullptr;
}

// -- the clipboard carrier --------------------------------------------------------------------

KV_BEGIN_CLASS(TApptCollItem, TCollectionItem)
    .Property("ID", &TApptCollItem::ID)
    .Property("StartTime", &TApptCollItem::StartTime)
    .Property("EndTime", &TApptCollItem::EndTime)
    .Property("PatientID", &TApptCollItem::PatientID)
    .Property("ReasonForAppointment", &TApptCollItem::ReasonForAppointment)
    .Property("AppointmentStatus", &TApptCollItem::AppointmentStatus)
    .Property("AppointmentTypeID", &TApptCollItem::AppointmentTypeID)
    .Property("AppointmentDate", &TApptCollItem::AppointmentDate)
    .Property("ResourceID", &TApptCollItem::ResourceID)
    .Property("NewPatientSex", &TApptCollItem::NewPatientSex)
    .Property("NewPatientFirstName", &TApptCollItem::NewPatientFirstName)
    .Property("NewPatientMiddleName", &TApptCollItem::NewPatientMiddleName)
    .Property("NewPatientLastName", &TApptCollItem::NewPatientLastName)
    .Property("NewPatientPhoneNumber", &TApptCollItem::NewPatientPhoneNumber)
    .Property("NewPatientSocialSecurity", &TApptCollItem::NewPatientSocialSecurity)
    .Property("NewPatientBirthDate", &TApptCollItem::NewPatientBirthDate)
    .Property("CreatedDate", &TApptCollItem::CreatedDate)
    .Property("ReferringDoctorID", &TApptCollItem::ReferringDoctorID)
    .Property("WalkIn", &TApptCollItem::WalkIn)
    .Property("BeenReminded", &TApptCollItem::BeenReminded)
    .Property("HasComments", &TApptCollItem::HasComments)
    .Property("AppointmentComments", &TApptCollItem::AppointmentComments)
    .Property("UserID", &TApptCollItem::UserID)
    .Property("CutAppointmentID", &TApptCollItem::CutAppointmentID);
KV_END_CLASS

TApptCollItem::TApptCollItem(TCollection *Collection)
    : TCollectionItem(Collection) {}

TApptCollItem::~TApptCollItem() = default;

// Dates, times and the month, day and week numbers are Variants, so that a Null from the event row
// travels as Null and is not turned into 0.
KV_BEGIN_CLASS(TEventCollItem, TCollectionItem)
    .Property("AppointmentEventName", &TEventCollItem::AppointmentEventName)
    .Property("StartDate", &TEventCollItem::StartDate)
    .Property("EndDate", &TEventCollItem::EndDate)
    .Property("StartTime", &TEventCollItem::StartTime)
    .Property("EndTime", &TEventCollItem::EndTime)
    .Property("EventOnSunday", &TEventCollItem::EventOnSunday)
    .Property("EventOnMonday", &TEventCollItem::EventOnMonday)
    .Property("EventOnTuesday", &TEventCollItem::EventOnTuesday)
    .Property("EventOnWednesday", &TEventCollItem::EventOnWednesday)
    .Property("EventOnThursday", &TEventCollItem::EventOnThursday)
    .Property("EventOnFriday", &TEventCollItem::EventOnFriday)
    .Property("EventOnSaturday", &TEventCollItem::EventOnSaturday)
    .Property("EventType", &TEventCollItem::EventType)
    .Property("MonthNumber", &TEventCollItem::MonthNumber)
    .Property("DayNumber", &TEventCollItem::DayNumber)
    .Property("ResourceID", &TEventCollItem::ResourceID)
    .Property("EntireDayEvent", &TEventCollItem::EntireDayEvent)
    .Property("BackgroundColor", &TEventCollItem::BackgroundColor)
    .Property("TextColor", &TEventCollItem::TextColor)
    .Property("HasComments", &TEventCollItem::HasComments)
    .Property("ApptEventComments", &TEventCollItem::ApptEventComments)
    .Property("WeekNumber", &TEventCollItem::WeekNumber)
    .Property("DayQualifier", &TEventCollItem::DayQualifier)
    .Property("CutEventID", &TEventCollItem::CutEventID);
KV_END_CLASS

TEventCollItem::TEventCollItem(TCollection *Collection)
    : TCollectionItem(Collection) {}

TEventCollItem::~TEventCollItem() = default;

// The class info given to the base constructor makes the collection create TApptCollItem objects.
// The unchecked casts in Add and Item depend on it.
KV_DEFINE_CLASS(TSchedulerApptItems, TOwnedCollection)

TSchedulerApptItems::TSchedulerApptItems(TPersistent *Owner)
    : TOwnedCollection(Owner, TApptCollItem::StaticClassInfo()) {}

TSchedulerApptItems::~TSchedulerApptItems() = default;

// Bound to TEventCollItem in the same way, and its casts depend on that too.
KV_DEFINE_CLASS(TSchedulerEventItems, TOwnedCollection)

TSchedulerEventItems::TSchedulerEventItems(TPersistent *Owner)
    : TOwnedCollection(Owner, TEventCollItem::StaticClassInfo()) {}

TSchedulerEventItems::~TSchedulerEventItems() = default;

// Both properties are registered with a getter alone: reading a stream fills the collections the
// carrier already owns and never swaps the pointers.
KV_BEGIN_CLASS(TSchedulerItemsIO, TComponent)
    .Property("Appts", &TSchedulerItemsIO::Appts)
    .Property("Events", &TSchedulerItemsIO::Events);
KV_END_CLASS

TSchedulerItemsIO::TSchedulerItemsIO(TComponent *AOwner)
    : TComponent(AOwner)
    , FEvents(std::make_unique<TSchedulerEventItems>(this))
    , FAppts(std::make_unique<TSchedulerApptItems>(this)) {}

TSchedulerItemsIO::~TSchedulerItemsIO() = default;

QByteArray TSchedulerItemsIO::SaveToBytes() const {
    // Written by hand around the collections: the general writer leaves an empty collection
    // out, and the scheduler's format has both, always.
    TMemoryStream Stream;
    {
        // The writer buffers its output and lives in its own block, so it is flushed and gone
        // before the bytes are taken from Stream.
        TWriter Writer(Stream);
        Writer.WriteSignature();
        Writer.WriteStr(ClassName());
        // The component's name, which follows the class name in a component stream. It has to be
        // written even though the carrier has none, or the reader would take the next string for
        // it.
        Writer.WriteStr(QString());
        // This name and "Events" below must equal the registered property names, since the reader
        // finds the collections by them.
        Writer.WriteStr(QStringLiteral("Appts"));
        Writer.WriteCollection(FAppts.get());
        Writer.WriteStr(QStringLiteral("Events"));
        Writer.WriteCollection(FEvents.get());
        // The first end mark closes the property list, the second the list of child components,
        // which is empty here. Both are needed for a complete component.
        Writer.WriteListEnd();
        Writer.WriteListEnd();
        Writer.FlushBuffer();
    }
    return Stream.Bytes();
}

void TSchedulerItemsIO::LoadFromBytes(const QByteArray &Bytes) {
    // Read into a fresh carrier, so a damaged stream leaves this one untouched.
    TSchedulerItemsIO Read;
    TBytesStream Stream(Bytes);
    ReadComponentOfClassFromStream(Stream, &Read);
    // Reached only after the whole stream has been read; an exception above leaves with just the
    // local carrier destroyed. The old contents are replaced, not extended: a carrier with 2
    // appointments that loads 3 ends with 3, not 5.
    MoveCollectionItems(*Read.FAppts, *FAppts);
    MoveCollectionItems(*Read.FEvents, *FEvents);
}

// The items are turned into bytes at once, so changes made to Items afterwards do not reach the
// clipboard. No text form is added, so a plain text field has nothing to paste.
void CopySchedulerItemsToClipboard(const TSchedulerItemsIO &Items) {
    auto *Data = new QMimeData;
    Data->setData(QLatin1String(SchedulerItemsMimeType), Items.SaveToBytes());
    // The clipboard takes ownership of Data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(Data);
}

bool PasteSchedulerItemsFromClipboard(TSchedulerItemsIO &Items) {
    // The clipboard owns this object and it can be null. It is used at once and not kept, because
    // the next clipboard change may invalidate it.
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || !Data->hasFormat(QLatin1String(SchedulerItemsMimeType)))
        return false;
    // If the bytes are damaged, the exception passes through to the caller and Items still holds
    // what it had before.
    Items.LoadFromBytes(Data->data(QLatin1String(SchedulerItemsMimeType)));
    return true;
}

// -- helpers ----------------------------------------------------------------------------------

QString DayNumToStr(int DayNum) {
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByDayNumber(DayNum);
    return Day ? Day->ID : QString();
}

// Also used to build the EventOn column names for weekly events, so these names are more than
// captions for display.
QString DayNumToName(int DayNum) {
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByDayNumber(DayNum);
    return Day ? Day->Name : QString();
}

// Raises for an unknown code instead of returning a default, because 0 is already a valid answer,
// Sunday.
int DayStrToNum(const QString &DayStr) {
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByID(DayStr);
    if (!Day)
        throw Exception(QStringLiteral("Could not find DaysOfWeek for DayStr: ") + DayStr);
    return Day->DayNumber;
}

namespace {

// Codes go to Items and captions to ShowItems; the two lists are matched by position, so they must
// be filled together.
void FillApptIDComboBox(TKelDBIDComboBox &ComboBox, const TZOLTConstListStr &List) {
    List.FillList(*ComboBox.Items(), *ComboBox.ShowItems());
}

} // namespace

void FillAppointmentResourceTypeComboBox(TKelDBIDComboBox &ComboBox) {
    FillApptIDComboBox(ComboBox, AppointmentConsts().AppointmentResourceTypes);
}

void FillRecallUnitsComboBox(TKelDBIDComboBox &ComboBox) {
    FillApptIDComboBox(ComboBox, AppointmentConsts().RecallUnits);
}

void FillRecallStatusComboBox(TKelDBIDComboBox &ComboBox) {
    FillApptIDComboBox(ComboBox, AppointmentConsts().RecallStatuses);
}

// The month's ID is stored as plain decimal text: an ID of 3 becomes "3", not "03", and a field
// bound to the box has to hold the same form.
void FillMonthKelDBComboBox(TKelDBComboBox &ComboBox) {
    ComboBox.Clear();
    const auto &Months = AppointmentConsts().MonthsOfYear;
    for (int I = 0; I < Months.Count(); ++I)
        ComboBox.AddValue(QString::number(Months.Item(I)->ID), Months.Item(I)->Name);
}

// Fills two parallel lists: the caption at an index belongs to the code at the same index.
void FillDayOfMonth(TStrings &Codes, TStrings &Captions) {
    AppointmentConsts().DayOfMonth.FillList(Codes, Captions);
}

// Only the captions follow FormatSettings. The codes do not depend on it, so a stored value means
// the same time under a 12-hour or a 24-hour format.
void FillHoursSelectionComboBox(TKelDBComboBox &ComboBox, bool OfficeHours,
                                const TZOLTFormatSettings &FormatSettings) {
    ComboBox.Clear();
    ComboBox.AddValue(QStringLiteral("!"), QStringLiteral("None"));
    if (OfficeHours)
        ComboBox.AddValue(QStringLiteral("*"), QStringLiteral("Office Hours"));
    // The letter is the hour counted from A and its case gives the half. Hour 13 yields "N" for
    // 13:00 and "n" for 13:30, and hour 23 ends the list with "X" and "x". Code that compares
    // these values must respect case, or the two halves of an hour become one.
    for (int Hour = 0; Hour < 24; ++Hour) {
        ComboBox.AddValue(QString(QChar(u'A' + Hour)),
                          FormatSettings.FormatTime(EncodeTime(Hour, 0, 0, 0)));
        ComboBox.AddValue(QString(QChar(u'a' + Hour)),
                          FormatSettings.FormatTime(EncodeTime(Hour, 30, 0, 0)));
    }
}

// Unlike DayStrToNum, an unknown code does not raise here, so the result is meant for display and
// not for checking a code.
QString GetAppointmentResourceTypeName(const QString &Code) {
    return AppointmentConsts().AppointmentResourceTypes.GetItemName(Code);
}

QString GetBeenRemindedName(const QString &Code) {
    return AppointmentConsts().AppointmentReminderStatuses.GetItemName(Code);
}
