/*
 * Builds the criteria windows of two scheduling reports, one drawn as a chart and one laid out in
 * pages, and turns their controls into the option objects sent to the server. In both windows
 * NewOptions reads the controls into a fresh object, and the override that fetches the report owns
 * it for one call that yields a file ID. ReportsScheduleSvc is joined by the schedule base classes
 * in FormCreate, which has to have run before that call. The hourly window also keeps a resource
 * list that a receiver object fills, one callback per resource, and the list rather than the text
 * field is what gets sent.
 */
#include "uNumberOfAppointmentsOptions.h"

#include "AppointmentResource.Manager.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrSchedule_Intf.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "RTL/DateTime.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

KV_DEFINE_CLASS(TfrmNumberOfAppointmentsOptions, TfrmReportOptionsTeeChartServerSideSchedule)
KV_DEFINE_CLASS(TfrmAppointmentsPerHourOptions, TfrmReportOptionsFastReportServerSideSchedule)

namespace {

// The context has to match the one the translations are filed under; a caption without a
// translation comes back unchanged.
QString NaText(const char *Source) {
    return QCoreApplication::translate("uNumberOfAppointmentsOptions", Source);
}

// These names go into SetPermission and are the answer of FormNeedString. Unlike the captions they
// stay untranslated, so neither changes with the language.
const QString NumberOfAppointmentsName = QStringLiteral("Number of Appointments");
const QString AppointmentsPerHourName = QStringLiteral("Appointments Per Hour");

// Box must already have a layout, because the button is added through it. Buttons that share a box
// exclude each other, so checking one unchecks the rest.
QRadioButton *Radio(QGroupBox *Box, const char *Caption, const char *Name) {
    auto *Button = new QRadioButton(NaText(Caption), Box);
    Button->setObjectName(QLatin1String(Name));
    Box->layout()->addWidget(Button);
    return Button;
}

} // namespace

// -- Number of Appointments --------------------------------------------------------------------

TfrmNumberOfAppointmentsOptions::TfrmNumberOfAppointmentsOptions(TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSideSchedule(AOwner) {
    SetCaption(NaText("Number of Appointments"));
    SetHelpContext(5287);
    ZOLTReportOptionsOptions->SetPermission(NumberOfAppointmentsName);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 420);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Panel);
    fraDates->AfterConstruction();
    Layout->addWidget(fraDates);
    // The window owns the frame as a component, while Panel is the widget it is shown in.
    fraResource = new TAppointmentResourceReportCriteriaFrame(this);
    fraResource->setParent(Panel);
    // Makes the frame's picker offer the entry for all and then starts the picker; the frame's
    // constructor does neither.
    fraResource->AfterConstruction();
    Layout->addWidget(fraResource);
    auto *GroupBy = new QGroupBox(NaText("Group By"), Panel);
    GroupBy->setObjectName(QStringLiteral("grpGroupBy"));
    // Installed before the first Radio call, which would otherwise reach through a null layout.
    new QHBoxLayout(GroupBy);
    rdoDay = Radio(GroupBy, "Day", "rdoDay");
    rdoMonth = Radio(GroupBy, "Month", "rdoMonth");
    rdoYear = Radio(GroupBy, "Year", "rdoYear");
    // With one button checked from the start the group never has none checked, and NewOptions
    // relies on that when it takes Year as the remaining case.
    rdoMonth->setChecked(true);
    Layout->addWidget(GroupBy);
    Layout->addStretch(1);
    SetButtons(ReportOptionsButtons({TZOLTReportOptionsButton::orbGraph,
                                     TZOLTReportOptionsButton::orbCancel,
                                     TZOLTReportOptionsButton::orbHelp}));
    // Only ever enlarges: a width of 400 becomes 540, a width of 600 stays.
    resize(std::max(width(), 540), std::max(height(), 460));
}

TfrmNumberOfAppointmentsOptions::~TfrmNumberOfAppointmentsOptions() = default;

void TfrmNumberOfAppointmentsOptions::FormNeedString(int Kind, QString &Value) {
    // Other kinds must go on to the base class, or its own answers would be lost.
    if (Kind == 2)
        Value = NumberOfAppointmentsName;
    else
        TfrmReportOptionsTeeChartServerSideSchedule::FormNeedString(Kind, Value);
}

TNumberOfAppointmentsOptions *TfrmNumberOfAppointmentsOptions::NewOptions() const {
    // Held by a unique_ptr while it is filled, so an exception on the way frees it; release then
    // passes ownership to the caller.
    auto Options = std::make_unique<TNumberOfAppointmentsOptions>();
    fraDates->FillCriteria(Options->Dates());
    fraResource->FillCriteria(Options->AppointmentResource());
    // Day is tested first, then Month, and Year is what remains. An untouched window therefore
    // sends agbMonth.
    Options->SetGroupBy(rdoDay->isChecked()     ? TNumberOfAppointmentsGroupBy::agbDay
                        : rdoMonth->isChecked() ? TNumberOfAppointmentsGroupBy::agbMonth
                                                : TNumberOfAppointmentsGroupBy::agbYear);
    return Options.release();
}

void TfrmNumberOfAppointmentsOptions::GetGraphFromServer(QString &FileID) {
    // Takes over what NewOptions released, so the object is freed after the call, also when the
    // call throws.
    std::unique_ptr<TNumberOfAppointmentsOptions> Options(NewOptions());
    FileID = ReportsScheduleSvc->NumberOfAppointments(Options.get());
}

// Passes on the window's class, not a window; nothing is created here.
TNumberOfAppointmentsWrapper::TNumberOfAppointmentsWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmNumberOfAppointmentsOptions>()) {}

// -- Appointments Per Hour ---------------------------------------------------------------------

namespace {

// Hands each chosen resource to the window while it lives.
class TResourceReceiver : public TZOLTInterfacedObject, public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    // The window is held through a QPointer, which turns null when the window is destroyed. A
    // result that comes in after that is dropped instead of reaching a dead object.
    explicit TResourceReceiver(TfrmAppointmentsPerHourOptions *Window)
        : FWindow(Window) {}
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        // The name can only be read from the resource manager's own window. For another kind of
        // search form the cast gives null and the resource is added with an empty name.
        auto *Manager = dynamic_cast<TfrmAppointmentResourceManager *>(SearchForm);
        // Tested before AsInteger, since a null or empty ID names no resource.
        if (!FWindow || ID.IsNull() || ID.IsEmpty())
            return;
        FWindow->AddResource(ID.AsInteger(), Manager ? Manager->ResourceName() : QString());
    }

private:
    QPointer<TfrmAppointmentsPerHourOptions> FWindow;
};

} // namespace

TfrmAppointmentsPerHourOptions::TfrmAppointmentsPerHourOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideSchedule(AOwner)
    , FReceiver(NewInterfaced<TResourceReceiver>(this)) {
    SetCaption(NaText("Appointments Per Hour Options"));
    SetHelpContext(1365);
    ZOLTReportOptionsOptions->SetPermission(AppointmentsPerHourName);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 400, 140);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Box = new QGroupBox(NaText("Report Options"), Panel);
    Box->setObjectName(QStringLiteral("grpReportOptions"));
    auto *Grid = new QGridLayout(Box);
    Grid->addWidget(new QLabel(NaText("Date Range:"), Box), 0, 0);
    fdpStartDate = new TKelDatePicker(this);
    fdpStartDate->setParent(Box);
    fdpStartDate->setObjectName(QStringLiteral("fdpStartDate"));
    // Both pickers start at today, so an untouched window asks for a single day, which
    // CheckValidity accepts.
    fdpStartDate->SetSelectedDate(Date());
    Grid->addWidget(fdpStartDate, 0, 1);
    Grid->addWidget(new QLabel(NaText("to"), Box), 0, 2);
    fdpEndDate = new TKelDatePicker(this);
    fdpEndDate->setParent(Box);
    fdpEndDate->setObjectName(QStringLiteral("fdpEndDate"));
    fdpEndDate->SetSelectedDate(Date());
    Grid->addWidget(fdpEndDate, 0, 3);
    Grid->addWidget(new QLabel(NaText("Resources:"), Box), 1, 0);
    auto *Row = new QHBoxLayout;
    edtResources = new TKelEditButton(this);
    edtResources->setParent(Box);
    edtResources->setObjectName(QStringLiteral("edtResources"));
    // Read-only because the text is just a summary of FResourceList written by ShowResources;
    // typed text would have no effect on the report.
    edtResources->SetReadOnly(true);
    edtResources->SetButtonHint(NaText("Choose resources"));
    edtResources->SetOnButtonClick([this](TObject *) { ChooseResources(); });
    edtResources->OnClick = [this](TObject *) { ChooseResources(); };
    // Lets eventFilter see the space key, the third way to the search besides the button and a
    // click in the field.
    edtResources->installEventFilter(this);
    Row->addWidget(edtResources, 1);
    btnClearResources = new QToolButton(Box);
    btnClearResources->setObjectName(QStringLiteral("btnClearResources"));
    btnClearResources->setText(QStringLiteral("X"));
    btnClearResources->setToolTip(NaText("All resources"));
    connect(btnClearResources, &QToolButton::clicked, this, [this] { ClearResources(); });
    Row->addWidget(btnClearResources);
    // Spans columns 1 to 3, so the field reaches under both pickers and the label between them.
    Grid->addLayout(Row, 1, 1, 1, 3);
    Grid->setColumnStretch(1, 1);
    Grid->setColumnStretch(3, 1);
    Layout->addWidget(Box);
    Layout->addStretch(1);
    // The list is still empty here, so this puts the text for all resources in the field.
    ShowResources();
    resize(std::max(width(), 560), std::max(height(), 220));
}

TfrmAppointmentsPerHourOptions::~TfrmAppointmentsPerHourOptions() = default;

void TfrmAppointmentsPerHourOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2 || Kind == 3001)
        Value = AppointmentsPerHourName;
    else
        TfrmReportOptionsFastReportServerSideSchedule::FormNeedString(Kind, Value);
}

bool TfrmAppointmentsPerHourOptions::CheckValidity() {
    // The base check comes first and its refusal ends the method, so the user gets one problem at
    // a time.
    if (!TfrmReportOptionsFastReportServerSideSchedule::CheckValidity())
        return false;
    // Equal dates pass: 5 March to 5 March is a valid range, 6 March to 5 March is refused.
    if (fdpStartDate->SelectedDate() > fdpEndDate->SelectedDate()) {
        IssueAtControl(fdpStartDate, NaText("Problem"),
                       NaText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

bool TfrmAppointmentsPerHourOptions::eventFilter(QObject *Watched, QEvent *Event) {
    // The event type is tested before the cast, which is valid only for key events. Returning true
    // then keeps the key from the field itself.
    if (Watched == edtResources && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
        ChooseResources();
        return true;
    }
    return TfrmReportOptionsFastReportServerSideSchedule::eventFilter(Watched, Event);
}

// The choices do not come back from the search call but through FReceiver, one AddResource for
// each. If none arrives, the list stays empty and the report covers all resources.
void TfrmAppointmentsPerHourOptions::ChooseResources() {
    // A new choice replaces the one before.
    FResourceList.clear();
    ShowResources();
    SelectAppointmentResources(this, FReceiver.get());
}

// An empty list is how all resources are expressed, so clearing it is all the button has to do.
void TfrmAppointmentsPerHourOptions::ClearResources() {
    FResourceList.clear();
    ShowResources();
}

void TfrmAppointmentsPerHourOptions::AddResource(int ResourceID, const QString &ResourceName) {
    FResourceList.push_back({ResourceID, ResourceName});
    ShowResources();
}

// Has to run after every change to the list. With none the field shows the text for all, with one
// its name, with two or more the text for multiple; the tooltip lists the names one per line and
// is empty for all.
void TfrmAppointmentsPerHourOptions::ShowResources() {
    QStringList Names;
    for (const TResourceInfo &Info : FResourceList)
        Names << Info.ResourceName;
    if (FResourceList.empty())
        edtResources->SetText(NaText("< All >"));
    else if (FResourceList.size() == 1)
        edtResources->SetText(Names.front());
    else
        edtResources->SetText(NaText("< Multiple >"));
    edtResources->setToolTip(Names.join(QLatin1Char('\n')));
    // Brings the start of a long name into view.
    edtResources->setCursorPosition(0);
}

TAppointmentsPerHourOptions *TfrmAppointmentsPerHourOptions::NewOptions() const {
    auto Options = std::make_unique<TAppointmentsPerHourOptions>();
    // DateOf drops a time of day, so the range goes out as whole days.
    Options->SetStartDate(DateOf(fdpStartDate->SelectedDate()));
    Options->SetEndDate(DateOf(fdpEndDate->SelectedDate()));
    // An empty list adds no ID, which stands for all resources.
    for (const TResourceInfo &Info : FResourceList)
        Options->ResourceIDs()->Add(Info.ResourceID);
    return Options.release();
}

void TfrmAppointmentsPerHourOptions::GetReportFromServer(QString &FileID) {
    std::unique_ptr<TAppointmentsPerHourOptions> Options(NewOptions());
    FileID = ReportsScheduleSvc->AppointmentsPerHour(Options.get());
}

namespace uAppointmentsPerHourOptions {
void Open(QWidget *ParentForm) {
    TfrmZOLTReportOptions::GenericOpen<TfrmAppointmentsPerHourOptions>(ParentForm);
}
} // namespace uAppointmentsPerHourOptions

TAppointmentsPerHourWrapper::TAppointmentsPerHourWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmAppointmentsPerHourOptions>()) {}
