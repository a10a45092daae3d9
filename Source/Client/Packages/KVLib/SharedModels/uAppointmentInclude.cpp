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

TScheduledItem::~TScheduledItem() = default;

TStrings *TScheduledItem::Insurance() const {
    return FInsurance.get();
}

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

TAppointmentGroup::~TAppointmentGroup() {
    EntireDayEvents.clear();
    List.clear();
}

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

KV_DEFINE_CLASS(TSchedulerApptItems, TOwnedCollection)

TSchedulerApptItems::TSchedulerApptItems(TPersistent *Owner)
    : TOwnedCollection(Owner, TApptCollItem::StaticClassInfo()) {}

TSchedulerApptItems::~TSchedulerApptItems() = default;

KV_DEFINE_CLASS(TSchedulerEventItems, TOwnedCollection)

TSchedulerEventItems::TSchedulerEventItems(TPersistent *Owner)
    : TOwnedCollection(Owner, TEventCollItem::StaticClassInfo()) {}

TSchedulerEventItems::~TSchedulerEventItems() = default;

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
        TWriter Writer(Stream);
        Writer.WriteSignature();
        Writer.WriteStr(ClassName());
        Writer.WriteStr(QString());
        Writer.WriteStr(QStringLiteral("Appts"));
        Writer.WriteCollection(FAppts.get());
        Writer.WriteStr(QStringLiteral("Events"));
        Writer.WriteCollection(FEvents.get());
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
    MoveCollectionItems(*Read.FAppts, *FAppts);
    MoveCollectionItems(*Read.FEvents, *FEvents);
}

void CopySchedulerItemsToClipboard(const TSchedulerItemsIO &Items) {
    auto *Data = new QMimeData;
    Data->setData(QLatin1String(SchedulerItemsMimeType), Items.SaveToBytes());
    QGuiApplication::clipboard()->setMimeData(Data);
}

bool PasteSchedulerItemsFromClipboard(TSchedulerItemsIO &Items) {
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || !Data->hasFormat(QLatin1String(SchedulerItemsMimeType)))
        return false;
    Items.LoadFromBytes(Data->data(QLatin1String(SchedulerItemsMimeType)));
    return true;
}

// -- helpers ----------------------------------------------------------------------------------

QString DayNumToStr(int DayNum) {
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByDayNumber(DayNum);
    return Day ? Day->ID : QString();
}

QString DayNumToName(int DayNum) {
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByDayNumber(DayNum);
    return Day ? Day->Name : QString();
}

int DayStrToNum(const QString &DayStr) {
    const auto *Day = AppointmentConsts().DaysOfWeek.GetItemByID(DayStr);
    if (!Day)
        throw Exception(QStringLiteral("Could not find DaysOfWeek for DayStr: ") + DayStr);
    return Day->DayNumber;
}

namespace {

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

void FillMonthKelDBComboBox(TKelDBComboBox &ComboBox) {
    ComboBox.Clear();
    const auto &Months = AppointmentConsts().MonthsOfYear;
    for (int I = 0; I < Months.Count(); ++I)
        ComboBox.AddValue(QString::number(Months.Item(I)->ID), Months.Item(I)->Name);
}

void FillDayOfMonth(TStrings &Codes, TStrings &Captions) {
    AppointmentConsts().DayOfMonth.FillList(Codes, Captions);
}

void FillHoursSelectionComboBox(TKelDBComboBox &ComboBox, bool OfficeHours,
                                const TZOLTFormatSettings &FormatSettings) {
    ComboBox.Clear();
    ComboBox.AddValue(QStringLiteral("!"), QStringLiteral("None"));
    if (OfficeHours)
        ComboBox.AddValue(QStringLiteral("*"), QStringLiteral("Office Hours"));
    for (int Hour = 0; Hour < 24; ++Hour) {
        ComboBox.AddValue(QString(QChar(u'A' + Hour)),
                          FormatSettings.FormatTime(EncodeTime(Hour, 0, 0, 0)));
        ComboBox.AddValue(QString(QChar(u'a' + Hour)),
                          FormatSettings.FormatTime(EncodeTime(Hour, 30, 0, 0)));
    }
}

QString GetAppointmentResourceTypeName(const QString &Code) {
    return AppointmentConsts().AppointmentResourceTypes.GetItemName(Code);
}

QString GetBeenRemindedName(const QString &Code) {
    return AppointmentConsts().AppointmentReminderStatuses.GetItemName(Code);
}

// -- recurrence -------------------------------------------------------------------------------

namespace {

constexpr std::int64_t ApptMSecsPerDay = 86400000;

// Whole days between two date-times, from their distance in milliseconds.
std::int64_t ApptDaysBetween(TDateTime A, TDateTime B) {
    return std::llabs(std::llround((A.Value() - B.Value()) * double(ApptMSecsPerDay))) /
           ApptMSecsPerDay;
}

// 1 (Sunday) to 7 (Saturday).
int ApptWeekDay(TDateTime D) {
    return DayOfWeek(D);
}

struct TApptYMD {
    int Year = 0, Month = 0, Day = 0;
};

TApptYMD ApptDecoded(TDateTime D) {
    TApptYMD R;
    DecodeDate(D, R.Year, R.Month, R.Day);
    return R;
}

// Calendar months between the months of two dates.
int MonthsBetweenMonths(const TApptYMD &A, const TApptYMD &B) {
    return std::abs((B.Year - A.Year) * 12 + (B.Month - A.Month));
}

// Whole years elapsed between two dates on the calendar: an anniversary not yet reached in
// the later year does not count.
int YearsElapsed(const TApptYMD &A, const TApptYMD &B) {
    const bool Ordered = std::tie(A.Year, A.Month, A.Day) <= std::tie(B.Year, B.Month, B.Day);
    const TApptYMD &Early = Ordered ? A : B;
    const TApptYMD &Late = Ordered ? B : A;
    int Years = Late.Year - Early.Year;
    if (std::tie(Late.Month, Late.Day) < std::tie(Early.Month, Early.Day))
        --Years;
    return Years;
}

bool ApptInRange(TDateTime Start, TDateTime End, TDateTime D) {
    const double S = Start.Value(), E = End.Value(), V = D.Value();
    if (S == 0 && E == 0)
        return true;
    if (S == 0 && E > 0)
        return V >= EncodeDate(1850, 1, 1).Value() && V <= E;
    if (S > 0 && E == 0)
        return V >= S && V <= EncodeDate(3000, 1, 1).Value();
    return V >= S && V <= E;
}

bool ApptDivides(std::int64_t Count, int Interval) {
    return Interval >= 1 && Count % Interval == 0;
}

} // namespace

bool RecursOnDay(TDateTime StartDate, TDateTime EndDate, const QString &EventType,
                 const TOnDayArray &OnDays, int DayNum, int DayQualifier, int WeekInterval,
                 int MonthNum, int YearInterval, TDateTime ADate) {
    if (!ApptInRange(StartDate, EndDate, ADate))
        return false;
    const QChar Type = EventType.isEmpty() ? QChar(u' ') : EventType.at(0);
    if (EventType.size() > 1)
        return false;
    switch (Type.unicode()) {
    case u'A':
        return ADate.Value() == StartDate.Value();
    case u'B':
        return ApptDivides(ApptDaysBetween(ADate, StartDate), DayNum);
    case u'C': {
        // Sunday belongs to the week of the Monday after it.
        const TDateTime StartMonday(std::floor(StartDate.Value()) + 2 - ApptWeekDay(StartDate));
        const TDateTime DateMonday(std::floor(ADate.Value()) + 2 - ApptWeekDay(ADate));
        if (!ApptDivides(ApptDaysBetween(DateMonday, StartMonday) / 7, WeekInterval))
            return false;
        return OnDays[ApptWeekDay(ADate) - 1];
    }
    case u'D': {
        const TApptYMD S = ApptDecoded(StartDate), D = ApptDecoded(ADate);
        if (!ApptDivides(MonthsBetweenMonths(S, D), MonthNum))
            return false;
        return D.Day == DayNum;
    }
    case u'F': {
        const TApptYMD S = ApptDecoded(StartDate), D = ApptDecoded(ADate);
        // A count of 0 is the start's own month.
        if (!ApptDivides(MonthsBetweenMonths(S, D), MonthNum))
            return false;
        if (ApptWeekDay(ADate) - 1 != DayNum)
            return false;
        const int Nth = (D.Day - 1) / 7 + 1;
        switch (DayQualifier) {
        case 1:
        case 2:
        case 3:
        case 4:
            return Nth == DayQualifier;
        case 7:
            return Nth == 5;
        case 5:
            return ApptDecoded(TDateTime(ADate.Value() + 7)).Month != D.Month;
        case 6:
            return true;
        default:
            return false;
        }
    }
    case u'E': {
        const TApptYMD S = ApptDecoded(StartDate), D = ApptDecoded(ADate);
        return ApptDivides(YearsElapsed(S, D), YearInterval) && D.Day == DayNum &&
               D.Month == MonthNum;
    }
    default:
        return false;
    }
}
