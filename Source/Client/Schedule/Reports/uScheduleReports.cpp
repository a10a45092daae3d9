/*
 * Holds what the scheduling report windows share: the connection to the reports service, two
 * criteria frames, readers for name=value text and the registration of the report openers. Both
 * window base classes own a binding that joins in FormCreate and leaves in FormDestroy, and
 * between the two a derived window calls the server through ReportsScheduleSvc. A criteria frame
 * wraps a picker and writes either the flag for all or one chosen entry into a criteria object.
 * RegisterWindows ties item IDs to factories, so a wrapper is made only when its opener is called.
 */
#include "uScheduleReports.h"

#include "uAppointmentListOptions.h"
#include "uAppointmentReminderOptions.h"
#include "uAppointmentResourceSelectDataFrame.h"
#include "uAppointmentTimeBreakdown.h"
#include "uAppointmentTypeSelectDataFrame.h"
#include "uNumberOfAppointmentsOptions.h"
#include "uScheduleNeighbourWindows.h"
#include "uSuperbillByAppointmentOptions.h"
#include "uZOLTServiceList.h"

#include "KelDatePicker.h"

#include "KVSvrSchedule_Intf.h"

#include "RO/Proxy.h"
#include "RTL/FormatUtils.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmReportOptionsFastReportServerSideSchedule,
                TfrmReportOptionsFastReportServerSide)
KV_DEFINE_CLASS(TfrmReportOptionsTeeChartServerSideSchedule, TfrmReportOptionsTeeChartServerSide)
KV_DEFINE_CLASS(TAppointmentResourceReportCriteriaFrame, TZOLTFrame)
KV_DEFINE_CLASS(TAppointmentTypeReportCriteriaFrame, TZOLTFrame)

namespace {

QString SrText(const char *Source) {
    return QCoreApplication::translate("uScheduleReports", Source);
}

// The box, its label and the picker under it, filling the frame.
QGroupBox *CriteriaBox(TZOLTFrame *Frame, const char *Caption, const char *Label, QLabel *&Text,
                       QWidget *Picker) {
    // Frame must not have a layout yet, as a Qt widget accepts only one.
    auto *Outer = new QVBoxLayout(Frame);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto *Box = new QGroupBox(SrText(Caption), Frame);
    Box->setObjectName(QStringLiteral("grpMain"));
    auto *Layout = new QVBoxLayout(Box);
    // Text refers to the caller's own label field, which is set here.
    Text = new QLabel(SrText(Label), Box);
    Text->setObjectName(QStringLiteral("lblSelect"));
    Layout->addWidget(Text);
    // The picker was made before the box existed, so it moves in here, below the label.
    Picker->setParent(Box);
    Layout->addWidget(Picker);
    Outer->addWidget(Box);
    return Box;
}

} // namespace

// -- the service -------------------------------------------------------------------------------

TReportsScheduleBinding::TReportsScheduleBinding()
    : Comp(std::make_unique<TRORemoteService>()) {
    Comp->SetServiceName(QStringLiteral("ReportsScheduleSvc"));
}

// Covers a binding that is still joined when it goes. Comp can still be used, because members are
// destroyed after this body.
TReportsScheduleBinding::~TReportsScheduleBinding() {
    if (FJoined)
        ZOLTLeaveServiceList(*Comp, FJoined);
}

// Joins first, so the interface is taken from a component that already follows the connection.
void TReportsScheduleBinding::Join(TInterfacePtr<IReportsScheduleSvc> &Svc) {
    ZOLTJoinServiceList(*Comp, FJoined);
    Svc = Comp->GetService<IReportsScheduleSvc>();
}

// Lets go of the interface before the component it came from leaves the list.
void TReportsScheduleBinding::Leave(TInterfacePtr<IReportsScheduleSvc> &Svc) {
    Svc.reset();
    ZOLTLeaveServiceList(*Comp, FJoined);
}

TfrmReportOptionsFastReportServerSideSchedule::TfrmReportOptionsFastReportServerSideSchedule(
    TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSide(AOwner) {}

// Covers a window destroyed without FormDestroy. The binding and the interface are members and
// still exist in this body; after a normal close this is the second Leave.
TfrmReportOptionsFastReportServerSideSchedule::~TfrmReportOptionsFastReportServerSideSchedule() {
    FBinding.Leave(ReportsScheduleSvc);
}

// A derived window that overrides this can use the service only after calling it.
void TfrmReportOptionsFastReportServerSideSchedule::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormCreate(Sender);
    FBinding.Join(ReportsScheduleSvc);
}

// Reverses FormCreate: the base class tears down while the service is still joined, and the
// binding leaves last.
void TfrmReportOptionsFastReportServerSideSchedule::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormDestroy(Sender);
    FBinding.Leave(ReportsScheduleSvc);
}

TfrmReportOptionsTeeChartServerSideSchedule::TfrmReportOptionsTeeChartServerSideSchedule(
    TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSide(AOwner) {}

// The same backstop as in the base for paged reports: it leaves the service even when FormDestroy
// did not run.
TfrmReportOptionsTeeChartServerSideSchedule::~TfrmReportOptionsTeeChartServerSideSchedule() {
    FBinding.Leave(ReportsScheduleSvc);
}

void TfrmReportOptionsTeeChartServerSideSchedule::FormCreate(TObject *Sender) {
    TfrmReportOptionsTeeChartServerSide::FormCreate(Sender);
    FBinding.Join(ReportsScheduleSvc);
}

// The service stays available while the base class closes down.
void TfrmReportOptionsTeeChartServerSideSchedule::FormDestroy(TObject *Sender) {
    TfrmReportOptionsTeeChartServerSide::FormDestroy(Sender);
    FBinding.Leave(ReportsScheduleSvc);
}

// -- the criteria frames -----------------------------------------------------------------------

TAppointmentResourceReportCriteriaFrame::TAppointmentResourceReportCriteriaFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    setObjectName(QStringLiteral("fraResourceCriteria"));
    // The picker belongs to AOwner as a component, not to this frame; CriteriaBox makes the group
    // box its widget parent.
    fraResource = new TAppointmentResourceSelectDataFrame(AOwner);
    fraResource->setObjectName(QStringLiteral("fraResource"));
    grpMain = CriteriaBox(this, "Appointment Resource", "Select an Appointment Resource", lblSelect,
                          fraResource);
}

TAppointmentResourceReportCriteriaFrame::~TAppointmentResourceReportCriteriaFrame() = default;

// Whoever creates the frame has to call this. The entry for all is requested before the picker's
// own AfterConstruction, so the setting is in place when the picker starts.
void TAppointmentResourceReportCriteriaFrame::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    fraResource->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    fraResource->AfterConstruction();
}

int TAppointmentResourceReportCriteriaFrame::ResourceID() const {
    // Two cases end as -1: a picker holding nothing, through the test, and the entry for all,
    // through its own key.
    return fraResource->CheckIsNull() ? -1 : fraResource->DataIDInteger();
}

// Key 7 clears the flag for all and writes 7 with its name; -1 only sets the flag. ID and name
// then keep what Criteria came with, so a reader has to look at the flag first.
void TAppointmentResourceReportCriteriaFrame::FillCriteria(
    TAppointmentResourceReportCriteria *Criteria) const {
    const int ID = ResourceID();
    if (ID != -1) {
        Criteria->SetAllResources(false);
        Criteria->SetResourceID(ID);
        Criteria->SetResourceName(fraResource->DataName());
    } else
        Criteria->SetAllResources(true);
}

bool TAppointmentResourceReportCriteriaFrame::CheckIsNull() const {
    return fraResource->CheckIsNull();
}

TAppointmentTypeReportCriteriaFrame::TAppointmentTypeReportCriteriaFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    setObjectName(QStringLiteral("fraTypeCriteria"));
    fraType = new TAppointmentTypeSelectDataFrame(AOwner);
    fraType->setObjectName(QStringLiteral("fraType"));
    grpMain =
        CriteriaBox(this, "Appointment Type", "Select an Appointment Type", lblSelect, fraType);
}

TAppointmentTypeReportCriteriaFrame::~TAppointmentTypeReportCriteriaFrame() = default;

// Works like the resource frame: the entry for all is set before the picker starts.
void TAppointmentTypeReportCriteriaFrame::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    fraType->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    fraType->AfterConstruction();
}

int TAppointmentTypeReportCriteriaFrame::AppointmentTypeID() const {
    return fraType->CheckIsNull() ? -1 : fraType->DataIDInteger();
}

// As for resources, ID and name are written only for a single type, and the flag for all decides
// whether they count.
void TAppointmentTypeReportCriteriaFrame::FillCriteria(
    TAppointmentTypeReportCriteria *Criteria) const {
    const int ID = AppointmentTypeID();
    if (ID != -1) {
        Criteria->SetAllAppointmentTypes(false);
        Criteria->SetAppointmentTypeID(ID);
        Criteria->SetAppointmentTypeName(fraType->DataName());
    } else
        Criteria->SetAllAppointmentTypes(true);
}

// -- the items ---------------------------------------------------------------------------------

namespace ScheduleReports {

// For the name STARTDATE the line "StartDate=2024-05-01" gives "2024-05-01", as case is ignored.
// The equals sign is part of the key, so START does not match that line. Trimming also removes a
// carriage return left by the split, and the first matching line wins.
QString CustomValue(const QString &CustomStrData, const QString &Name) {
    const QString Key = Name + QLatin1Char('=');
    for (const QString &Line : CustomStrData.split(QLatin1Char('\n'))) {
        const QString Trimmed = Line.trimmed();
        if (Trimmed.startsWith(Key, Qt::CaseInsensitive))
            return Trimmed.mid(Key.size());
    }
    return {};
}

// A missing name, an empty value, text such as "abc" and a number too large for int all give 0, so
// callers cannot tell these from a stored 0.
int CustomInteger(const QString &CustomStrData, const QString &Name) {
    bool Ok = false;
    const int Value = CustomValue(CustomStrData, Name).toInt(&Ok);
    return Ok ? Value : 0;
}

TDateTime CustomDate(const QString &CustomStrData, const QString &Name, TDateTime Fallback) {
    const QString Text = CustomValue(CustomStrData, Name);
    if (Text.isEmpty())
        return Fallback;
    // ISO is tried first, so 2024-03-05 is 5 March under any regional setting. Other texts go to
    // TryStrToDate, and DateOf then cuts off a time of day.
    const QDate Iso = QDate::fromString(Text, Qt::ISODate);
    if (Iso.isValid())
        return QDateToDateTime(Iso);
    TDateTime Value;
    return TryStrToDate(Text, Value) ? DateOf(Value) : Fallback;
}

QGroupBox *DatesBox(TComponent *Owner, QWidget *Parent, TKelDatePicker *&Start,
                    TKelDatePicker *&End) {
    auto *Dates = new QGroupBox(SrText("Dates"), Parent);
    Dates->setObjectName(QStringLiteral("grpDates"));
    auto *Layout = new QGridLayout(Dates);
    // Each call fills two neighbouring grid columns, the label in Column and the picker next to
    // it. The calls with 0 and 2 therefore use columns 0 to 3.
    const auto Picker = [&](const char *Name, const char *Caption, int Column) {
        auto *Date = new TKelDatePicker(Owner);
        Date->setParent(Dates);
        Date->setObjectName(QLatin1String(Name));
        // The scope operator is needed because the local variable Date hides the function of that
        // name.
        Date->SetSelectedDate(::Date());
        auto *Label = new QLabel(SrText(Caption), Dates);
        // The buddy lets the shortcut letter in the label move the focus to the picker.
        Label->setBuddy(Date);
        Layout->addWidget(Label, 0, Column);
        Layout->addWidget(Date, 0, Column + 1);
        return Date;
    };
    Start = Picker("fdpStartDate", "&Start Date", 0);
    End = Picker("fdpEndDate", "&End Date", 2);
    return Dates;
}

namespace {

// The opener captures nothing and makes a new wrapper on every call, so wrappers share no state.
template <class TWrapper> void SetReportOpener(const char *ItemID) {
    ScheduleNeighbourWindows().SetOpener(QLatin1String(ItemID), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>());
    });
}

} // namespace

// An ID decides which report its menu item opens, so ID and wrapper type have to stay paired.
void RegisterWindows() {
    SetReportOpener<TAppointmentListWrapper>("77E873D14945469DB73C97D156B4CE92");
    SetReportOpener<TAppointmentsPerHourWrapper>("1D20FF437C5F40D49E4D00C74CA06E27");
    SetReportOpener<TNumberOfAppointmentsWrapper>("283C87B807CC4B6985B5217355E8043F");
    SetReportOpener<TAppointmentReminderWrapper>("A875D1BB71884339B30713AC75EDC5EB");
    SetReportOpener<TAppointmentTimeBreakdownWrapper>("ECF28B84C87C41DF873FB00D79A1DCF8");
    SetReportOpener<TSuperbillByAppointmentWrapper>("135BDDB712854D0FBE0474B8ADD94792");
}

} // namespace ScheduleReports
