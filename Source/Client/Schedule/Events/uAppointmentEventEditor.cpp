/*
 * Edits one calendar event, held as a single row of tblMain, with its times, recurrence, date
 * range, colours and comments. Controls bound to dsrMain write their own fields; the radio
 * buttons, check boxes and duration box are unbound, so their handlers write the fields and
 * DataChanged brings field changes back to them. FUpdating keeps these two directions from setting
 * each other off, and FOpen holds both back while a record is being opened. Add and Edit remember
 * a date, time and resource that later supply defaults. SaveChanges moves the comments into the
 * row before it posts and applies it.
 */
#include "uAppointmentEventEditor.h"

#include "Appointment.Svc.Client.h"
#include "uAppointmentResourceSelectDataFrame.h"
#include "uScheduleLibraryKinds.h"
#include "uScheduleEditorWindows.h"
#include "uScheduleNeighbourWindows.h"

#include "uCrossModuleIncludeScheduleShared.h"
#include "uFrameColorPicker.h"
#include "uRichViewEditSubform.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "AppointmentEventSchemaClient_Intf.h"
#include "KVSvrSchedule_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmAppointmentEventEditor, TfrmKelvaEditorDA)

namespace {

QString EvText(const char *Source) {
    return QCoreApplication::translate("uAppointmentEventEditor", Source);
}

// Index 0 is Sunday. The same index picks the check box in chkDays and the day in DaysOfWeek, so
// the three must keep the same order.
const char *const EvDayFields[7] = {"EVENTONSUNDAY",    "EVENTONMONDAY",   "EVENTONTUESDAY",
                                    "EVENTONWEDNESDAY", "EVENTONTHURSDAY", "EVENTONFRIDAY",
                                    "EVENTONSATURDAY"};

// Gives the part of the day from 0 up to but not including 1. Floor, unlike truncation, keeps this
// true below zero: 2.75 gives 0.75, and -0.25 gives 0.75 too.
double EvTimeOfDay(double Value) {
    return Value - std::floor(Value);
}

// Day 0 of a TDateTime is 30 December 1899, so 2.5 becomes 1 January 1900 and the half day is
// dropped.
QDate EvQDateOf(TDateTime Value) {
    return QDate(1899, 12, 30).addDays(qint64(std::floor(Value.Value())));
}

// The reverse of EvQDateOf: 1 January 1900 becomes 2.0, midnight at the start of that day.
TDateTime EvDateOfQDate(const QDate &Value) {
    return TDateTime(double(QDate(1899, 12, 30).daysTo(Value)));
}

// The buddy is what makes the shortcut marked by & in the text move the focus to the control;
// without one Qt would show the & as it is.
QLabel *EvBuddyLabel(const QString &Text, QWidget *Buddy, QWidget *Parent) {
    auto *Label = new QLabel(Text, Parent);
    Label->setBuddy(Buddy);
    return Label;
}

} // namespace

TfrmAppointmentEventEditor::TfrmAppointmentEventEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(EvText("Appointment Event Editor"));
    svcMain->SetServiceName(QStringLiteral("AppointmentSvc"));
    tblMain->SetLogicalName(QStringLiteral("AppointmentEventEditor"));
    // The table gets its fields from the schema before the bound controls are made. The key flag
    // marks the field by which an update finds its row.
    for (const TDASchemaField &Field : AppointmentEventSchemaClient::AppointmentEventEditorFields) {
        TFieldDef &Def = tblMain->FieldDefs().Add(
            QLatin1String(Field.Name), DADataTypeToFieldType(Field.DataType), Field.Size);
        if (Field.InPrimaryKey)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(QStringLiteral("APPOINTMENTEVENTID"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    // Has to come before the mappings below, which store the pointers of the controls made here.
    BuildControls();
    // Where the server's complaints show.
    FieldToControlMapList()->Add(tblMain, QStringLiteral("APPOINTMENTEVENTNAME"), edtDescription);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("EVENTTYPE"), rbnWeekly);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("STARTDATE"), fdpDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("ENDDATE"), fdpEndDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("MONTHNUMBER"), cbxMonth);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("DAYNUMBER"), edtMonthDay);
    // A null Field means that the whole record may have changed, not a single value.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) { DataChanged(Field); };
    // Kept as a replaceable function: Edit and RangeClicked ask it for the current day and do not
    // read the clock themselves.
    Today = [] { return Date(); };
    resize(560, 520);
}

TfrmAppointmentEventEditor::~TfrmAppointmentEventEditor() {
    // Goes before the base class is torn down, because the comments editor works on a field of the
    // base's tblMain.
    delete FComments;
    FComments = nullptr;
}

// -- building

void TfrmAppointmentEventEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);

    tabInformation = new QWidget(pgcMain);
    tabInformation->setObjectName(QStringLiteral("tabInformation"));
    pgcMain->addTab(tabInformation, EvText("Information"));
    auto *Info = new QVBoxLayout(tabInformation);
    auto *Top = new QGridLayout;
    edtDescription = new TDBEdit(this);
    edtDescription->SetName(QStringLiteral("edtDescription"));
    edtDescription->setParent(tabInformation);
    edtDescription->SetDataSource(dsrMain);
    edtDescription->SetDataField(QStringLiteral("APPOINTMENTEVENTNAME"));
    edtDescription->setMaxLength(30);
    Top->addWidget(EvBuddyLabel(EvText("Event &Description"), edtDescription, tabInformation), 0,
                   0);
    Top->addWidget(edtDescription, 0, 1);
    fraResource = TZOLTSelectDataImageEditFrame::CreateBound<TAppointmentResourceSelectDataFrame>(
        this, dsrMain, QStringLiteral("RESOURCEID"));
    fraResource->setObjectName(QStringLiteral("fraResource"));
    fraResource->setParent(tabInformation);
    Top->addWidget(EvBuddyLabel(EvText("&Resource"), fraResource, tabInformation), 1, 0);
    Top->addWidget(fraResource, 1, 1);
    Top->setColumnStretch(1, 1);
    Info->addLayout(Top);

    chkEntireDay = new QCheckBox(
        EvText("This event should not block time (such as denoting a holiday)."), tabInformation);
    chkEntireDay->setObjectName(QStringLiteral("chkEntireDay"));
    // The clicked signal comes from the user and not from setChecked, so DataChanged can set the
    // box without this handler writing the field again.
    connect(chkEntireDay, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            // A dataset refuses writes to its fields while it is just browsing, so edit state
            // comes first here and in the other handlers.
            ZOLTDBLib::EditMode(tblMain);
            // FUpdating is not set here on purpose of the flow: the write reaches DataChanged,
            // which then hides or shows the time controls.
            tblMain->FieldByName(QStringLiteral("ENTIREDAYEVENT"))
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
    Info->addWidget(chkEntireDay);
    Info->addWidget(BuildTimes(tabInformation));
    Info->addWidget(BuildOccurrence(tabInformation));
    Info->addWidget(BuildDateRange(tabInformation));

    auto *Colors = new QGroupBox(EvText("Colors"), tabInformation);
    Colors->setObjectName(QStringLiteral("grpColors"));
    auto *ColorsLayout = new QVBoxLayout(Colors);
    fraColors = new TfraColorPickerDA(this);
    fraColors->SetName(QStringLiteral("fraColors"));
    fraColors->setParent(Colors);
    ColorsLayout->addWidget(fraColors);
    Info->addWidget(Colors);
    Info->addStretch(1);

    tabComments = new QWidget(pgcMain);
    tabComments->setObjectName(QStringLiteral("tabComments"));
    pgcMain->addTab(tabComments, EvText("Comments"));
    // The comments editor is made the first time its tab is opened, so an event whose comments are
    // not looked at never loads one.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        if (pgcMain->widget(Index) == tabComments)
            Guarded([&] { EnsureComments(); });
    });
}

QWidget *TfrmAppointmentEventEditor::BuildTimes(QWidget *Parent) {
    pnlTimes = new QWidget(Parent);
    pnlTimes->setObjectName(QStringLiteral("pnlTimes"));
    auto *Grid = new QHBoxLayout(pnlTimes);
    Grid->setContentsMargins(0, 0, 0, 0);
    const auto TimeEdit = [&](const char *Name, const char *Field) {
        auto *Edit = new TZOLTDBTimeEdit(this);
        Edit->SetName(QLatin1String(Name));
        Edit->setParent(pnlTimes);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        return Edit;
    };
    edtStartTime = TimeEdit("edtStartTime", "STARTTIME");
    edtEndTime = TimeEdit("edtEndTime", "ENDTIME");
    edtDuration = new QSpinBox(pnlTimes);
    edtDuration->setObjectName(QStringLiteral("edtDuration"));
    // Counts minutes up to a full day, 24 times 60.
    edtDuration->setRange(0, 1440);
    edtDuration->setSingleStep(5);
    // Set before the signal is connected, so this first value reaches no handler.
    edtDuration->setValue(5);
    // Only the user's own changes move the end: the arrows, or typing while it has the focus.
    connect(edtDuration, &QSpinBox::valueChanged, this, [this] {
        // FOpen and FUpdating rule out values put in by ShowDuration, which would otherwise count
        // as typed whenever the box happens to have the focus.
        if (FOpen && !FUpdating && (edtDuration->hasFocus() || edtDuration->underMouse()))
            Guarded([&] { DurationTyped(); });
    });
    Grid->addWidget(EvBuddyLabel(EvText("&Start Time"), edtStartTime, pnlTimes));
    Grid->addWidget(edtStartTime);
    Grid->addWidget(EvBuddyLabel(EvText("E&nd Time"), edtEndTime, pnlTimes));
    Grid->addWidget(edtEndTime);
    Grid->addWidget(EvBuddyLabel(EvText("Duration (&minutes)"), edtDuration, pnlTimes));
    Grid->addWidget(edtDuration);
    Grid->addStretch(1);
    return pnlTimes;
}

QWidget *TfrmAppointmentEventEditor::BuildOccurrence(QWidget *Parent) {
    auto *Box = new QGroupBox(EvText("Occurs"), Parent);
    Box->setObjectName(QStringLiteral("grpOccurs"));
    auto *Row = new QHBoxLayout(Box);
    auto *Buttons = new QVBoxLayout;
    // Radio buttons with the same parent exclude one another in Qt. These five sit in Box and the
    // range buttons in grpDateRange, so the two choices stay independent.
    const auto Radio = [&](const char *Name, const char *Caption) {
        auto *Button = new QRadioButton(EvText(Caption), Box);
        Button->setObjectName(QLatin1String(Name));
        connect(Button, &QRadioButton::clicked, this,
                [this, Button] { Guarded([&] { TypeClicked(Button); }); });
        Buttons->addWidget(Button);
        return Button;
    };
    rbnSingleDate = Radio("rbnSingleDate", "Single Date");
    rbnDaily = Radio("rbnDaily", "Daily");
    rbnWeekly = Radio("rbnWeekly", "Weekly");
    rbnMonthly = Radio("rbnMonthly", "Monthly");
    rbnYearly = Radio("rbnYearly", "Yearly");
    Buttons->addStretch(1);
    Row->addLayout(Buttons);

    auto *Panels = new QVBoxLayout;
    pnlSingleDate = new QWidget(Box);
    pnlSingleDate->setObjectName(QStringLiteral("pnlSingleDate"));
    auto *Single = new QHBoxLayout(pnlSingleDate);
    fdpDate = new TKelDBDatePicker(this);
    fdpDate->SetName(QStringLiteral("fdpDate"));
    fdpDate->setParent(pnlSingleDate);
    fdpDate->SetDataSource(dsrMain);
    fdpDate->SetDataField(QStringLiteral("STARTDATE"));
    Single->addWidget(EvBuddyLabel(EvText("&Date"), fdpDate, pnlSingleDate));
    Single->addWidget(fdpDate);
    Single->addStretch(1);
    Panels->addWidget(pnlSingleDate);

    // A daily event needs nothing more.
    pnlDaily = new QWidget(Box);
    pnlDaily->setObjectName(QStringLiteral("pnlDaily"));
    Panels->addWidget(pnlDaily);

    pnlWeekly = new QWidget(Box);
    pnlWeekly->setObjectName(QStringLiteral("pnlWeekly"));
    auto *Weekly = new QVBoxLayout(pnlWeekly);
    Weekly->addWidget(new QLabel(EvText("Days of week that event occurs on"), pnlWeekly));
    auto *Days = new QGridLayout;
    const auto &W = AppointmentConsts().DaysOfWeek;
    // Day 4 goes to row 1, column 1, and Day 6 stands alone at the top of the third column.
    for (int Day = 0; Day < 7; ++Day) {
        auto *Check = new QCheckBox(W.GetItemByDayNumber(Day)->Name, pnlWeekly);
        Check->setObjectName(QStringLiteral("chk") + W.GetItemByDayNumber(Day)->Name);
        connect(Check, &QCheckBox::clicked, this, [this] { Guarded([&] { DaysClicked(); }); });
        chkDays[size_t(Day)] = Check;
        // Three columns, filled down.
        Days->addWidget(Check, Day % 3, Day / 3);
    }
    Weekly->addLayout(Days);
    Panels->addWidget(pnlWeekly);

    // Makes the day box for both the monthly and the yearly panel. Both are bound to DAYNUMBER, so
    // they show the same number and just one panel is visible at a time.
    const auto DayEdit = [&](QWidget *Panel, const char *Name) {
        auto *Edit = new TDBEdit(this);
        Edit->SetName(QLatin1String(Name));
        Edit->setParent(Panel);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QStringLiteral("DAYNUMBER"));
        Edit->setMaximumWidth(48);
        return Edit;
    };
    pnlMonthly = new QWidget(Box);
    pnlMonthly->setObjectName(QStringLiteral("pnlMonthly"));
    auto *Monthly = new QHBoxLayout(pnlMonthly);
    edtMonthDay = DayEdit(pnlMonthly, "edtMonthDay");
    Monthly->addWidget(EvBuddyLabel(EvText("Occurs every month on the "), edtMonthDay, pnlMonthly));
    Monthly->addWidget(edtMonthDay);
    Monthly->addWidget(new QLabel(EvText("day of the month."), pnlMonthly));
    Monthly->addStretch(1);
    Panels->addWidget(pnlMonthly);

    pnlYearly = new QWidget(Box);
    pnlYearly->setObjectName(QStringLiteral("pnlYearly"));
    auto *Yearly = new QHBoxLayout(pnlYearly);
    edtYearDay = DayEdit(pnlYearly, "edtYearDay");
    cbxMonth = new TKelDBIDComboBox(this);
    cbxMonth->SetName(QStringLiteral("cbxMonth"));
    cbxMonth->setParent(pnlYearly);
    // Two parallel lists: the month's ID as text, which is what goes to the field, and the name
    // shown for it. An entry added to one needs its partner at the same place in the other.
    TStringList Codes, Captions;
    const auto &M = AppointmentConsts().MonthsOfYear;
    for (int I = 0; I < M.Count(); ++I) {
        Codes.Add(QString::number(M.Item(I)->ID));
        Captions.Add(M.Item(I)->Name);
    }
    cbxMonth->setMinimumWidth(120);
    cbxMonth->SetItems(&Codes);
    cbxMonth->SetShowItems(&Captions);
    cbxMonth->SetDataSource(dsrMain);
    cbxMonth->SetDataField(QStringLiteral("MONTHNUMBER"));
    Yearly->addWidget(EvBuddyLabel(EvText("Occurs every year on"), cbxMonth, pnlYearly));
    Yearly->addWidget(cbxMonth);
    Yearly->addWidget(edtYearDay);
    Yearly->addStretch(1);
    Panels->addWidget(pnlYearly);
    Panels->addStretch(1);
    Row->addLayout(Panels, 1);
    return Box;
}

QWidget *TfrmAppointmentEventEditor::BuildDateRange(QWidget *Parent) {
    grpDateRange = new QGroupBox(EvText("Date Range"), Parent);
    grpDateRange->setObjectName(QStringLiteral("grpDateRange"));
    auto *Grid = new QGridLayout(grpDateRange);
    const auto Radio = [&](const char *Name, const char *Caption, int Row) {
        auto *Button = new QRadioButton(EvText(Caption), grpDateRange);
        Button->setObjectName(QLatin1String(Name));
        connect(Button, &QRadioButton::clicked, this,
                [this, Button] { Guarded([&] { RangeClicked(Button); }); });
        Grid->addWidget(Button, Row, 0);
        return Button;
    };
    rbnNoDates = Radio("rbnNoDates", "No Start or End Date", 0);
    rbnStartDateOnly = Radio("rbnStartDateOnly", "Start Date Only", 1);
    rbnStartAndEndDate = Radio("rbnStartAndEndDate", "Start and End Date", 2);
    const auto Picker = [&](const char *Name, const char *Field) {
        auto *Made = new TKelDBDatePicker(this);
        Made->SetName(QLatin1String(Name));
        Made->setParent(grpDateRange);
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        return Made;
    };
    // Bound to the same field as fdpDate. ShowPanels hides the range box for a single date and the
    // single-date panel otherwise, so the two pickers are not on show together.
    fdpStartDate = Picker("fdpStartDate", "STARTDATE");
    fdpEndDate = Picker("fdpEndDate", "ENDDATE");
    lblStartDate = EvBuddyLabel(EvText("Start Date"), fdpStartDate, grpDateRange);
    lblEndDate = EvBuddyLabel(EvText("End Date"), fdpEndDate, grpDateRange);
    Grid->addWidget(lblStartDate, 0, 1);
    Grid->addWidget(fdpStartDate, 0, 2);
    Grid->addWidget(lblEndDate, 1, 1);
    Grid->addWidget(fdpEndDate, 1, 2);
    Grid->setColumnStretch(3, 1);
    return grpDateRange;
}

// -- entry points

bool TfrmAppointmentEventEditor::Add(TDateTime PassedDate, TDateTime PassedTime, int ResourceID,
                                     QWidget *AParentForm) {
    // Stored before the base class starts the new record, because NewRecord fills the row from
    // these three values. The date loses its time and the time loses its date: 45000.5 passed as
    // the time keeps 0.5, noon.
    FPassedDate = TDateTime(std::floor(PassedDate.Value()));
    FPassedTime = TDateTime(EvTimeOfDay(PassedTime.Value()));
    FResourceID = ResourceID;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

bool TfrmAppointmentEventEditor::Edit(int ID, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    // Stops the base class from showing the form while it loads, so that a missing event can be
    // noticed first. The guard puts the setting back on every way out, an exception included.
    AutoShowForm = false;
    const auto Restore = qScopeGuard([&] { AutoShowForm = Shown; });
    TfrmKelvaEditorDA::Edit(ID, AParentForm);
    // No row means that the event does not exist or could not be opened; the caller gets false and
    // no form appears.
    if (!tblMain->Active() || tblMain->IsEmpty())
        return false;
    TField *Start = tblMain->FieldByName(QStringLiteral("STARTDATE"));
    // An event without a start date takes today, so that TypeClicked still has a day to work from
    // when the recurrence is changed.
    FPassedDate = Start->IsNull() ? Today() : TDateTime(std::floor(Start->AsFloat()));
    FPassedTime =
        TDateTime(EvTimeOfDay(tblMain->FieldByName(QStringLiteral("STARTTIME"))->AsFloat()));
    FResourceID = tblMain->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger();
    // When the caller had automatic showing switched off, a loaded record is already a success.
    return Shown ? ClassFormShow() : true;
}

QString TfrmAppointmentEventEditor::NeedDataID() {
    // RegisterWindows files the editor class under this same text, so the two belong together.
    return QStringLiteral("Scheduler Events");
}

QString TfrmAppointmentEventEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? EvText("Appointment Event") : EvText("appointment event");
}

QString TfrmAppointmentEventEditor::NeedTableName() {
    return QStringLiteral("APPTEVNT");
}

// -- the record

QString TfrmAppointmentEventEditor::FieldText(const char *Name) const {
    // Gives an empty string when the table is closed or has no such field, so callers can compare
    // the result without checking first.
    TField *Field = tblMain->Active() ? tblMain->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

void TfrmAppointmentEventEditor::NewRecord() {
    // Leaves the comments tab before its editor is deleted. If that tab stayed current, no tab
    // change would follow and EnsureComments would not be called to build a new editor.
    pgcMain->setCurrentWidget(tabInformation);
    // The old editor belongs to the previous record's text; clearing the pointer as well lets
    // EnsureComments make another.
    delete FComments;
    FComments = nullptr;
    TfrmKelvaEditorDA::NewRecord();
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    // Keeps DataChanged quiet while the row is half filled; otherwise setting the start time would
    // already derive an end time from the previous duration.
    FUpdating = true;
    {
        // The block ends before the calls below so that FUpdating is off again: DataChanged
        // returns at once while it is set.
        const auto Done = qScopeGuard([this] { FUpdating = false; });
        for (const char *Day : EvDayFields)
            Field(Day)->SetAsString(QStringLiteral("F"));
        Field("ENTIREDAYEVENT")->SetAsString(QStringLiteral("F"));
        Field("RESOURCEID")->SetAsInteger(FResourceID);
        // A new event begins as a single date, which is stored with the same start and end date.
        Field("EVENTTYPE")->SetAsString(AppointmentConsts().EventTypeIDs.AbsoluteDate);
        Field("STARTDATE")->SetAsDateTime(FPassedDate);
        Field("ENDDATE")->SetAsDateTime(FPassedDate);
        Field("STARTTIME")->SetAsDateTime(FPassedTime);
        // Past midnight only the time of day stays.
        Field("ENDTIME")->SetAsDateTime(TDateTime(
            EvTimeOfDay(FPassedTime.Value() + ScheduleLibrary::AppointmentDuration() / 1440.0)));
        Field("BACKGROUNDCOLOR")->SetAsInteger(clWhite);
        Field("TEXTCOLOR")->SetAsInteger(clBlack);
        Field("HASCOMMENTS")->SetAsString(QStringLiteral("F"));
    }
    fraColors->MakeDataBound(tblMain, Field("TEXTCOLOR"), Field("BACKGROUNDCOLOR"));
    ShowDuration();
    DataChanged(nullptr);
}

void TfrmAppointmentEventEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    // From here until the controls match the record, DataChanged does nothing and the duration box
    // does not write.
    FOpen = false;
    // The record's own resource is listed even when it is no longer active; "all" stores -1.
    fraResource->AlwaysLoadID = FieldText("RESOURCEID");
    fraResource->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    fraResource->FormHandler = FormHandler;
    fraColors->MakeDataBound(tblMain, tblMain->FieldByName(QStringLiteral("TEXTCOLOR")),
                             tblMain->FieldByName(QStringLiteral("BACKGROUNDCOLOR")));
    ShowDuration();
    // The stored flag decides the tab's image on opening, so the comments text need not be
    // examined.
    ShowCommentsTabImage(*pgcMain, tabComments, FieldText("HASCOMMENTS") == QLatin1String("T"));
    // Must be set before the call below, which would otherwise return without updating a control.
    FOpen = true;
    DataChanged(nullptr);
}

void TfrmAppointmentEventEditor::DataChanged(TField *Field) {
    if (!FOpen || FUpdating || !tblMain->Active())
        return;
    const QString Name = Field ? Field->FieldName().toUpper() : QString();
    const bool All = !Field;
    // True for every name when the whole record changed. Tests further down that compare Name
    // directly are meant for a change to one field and stay false on a full refresh.
    const auto Is = [&](const char *Which) { return All || Name == QLatin1String(Which); };
    const auto F = [this](const char *Which) { return tblMain->FieldByName(QLatin1String(Which)); };
    FUpdating = true;
    const auto Done = qScopeGuard([this] { FUpdating = false; });
    if (Is("ENTIREDAYEVENT")) {
        const bool Entire = FieldText("ENTIREDAYEVENT") == QLatin1String("T");
        // Does not emit clicked, so the field is not written a second time.
        chkEntireDay->setChecked(Entire);
        pnlTimes->setVisible(!Entire);
    }
    if (Is("STARTDATE") || Is("ENDDATE")) {
        const bool NoStart = F("STARTDATE")->IsNull(), NoEnd = F("ENDDATE")->IsNull();
        if (NoStart && NoEnd) {
            rbnNoDates->setChecked(true);
        } else if (NoEnd) {
            rbnStartDateOnly->setChecked(true);
        } else if (Name == QLatin1String("STARTDATE") &&
                   FieldText("EVENTTYPE") == AppointmentConsts().EventTypeIDs.AbsoluteDate) {
            // A single date is its own range.
            ZOLTDBLib::EditMode(tblMain);
            // This write calls DataChanged again for ENDDATE, and that nested call returns at once
            // because FUpdating is set. Moving a single date from 3 May to 5 May thus moves the
            // end to 5 May as well.
            F("ENDDATE")->SetAsDateTime(F("STARTDATE")->AsDateTime());
        } else {
            rbnStartAndEndDate->setChecked(true);
        }
    }
    if (Is("EVENTTYPE")) {
        const auto &T = AppointmentConsts().EventTypeIDs;
        const QString Type = FieldText("EVENTTYPE");
        // A type that matches none of the five leaves the checked button as it was.
        for (const auto &[ID, Button] :
             {std::pair{T.AbsoluteDate, rbnSingleDate}, std::pair{T.EveryXDays, rbnDaily},
              std::pair{T.EveryXWeeks, rbnWeekly}, std::pair{T.EveryXDayOfXMonth, rbnMonthly},
              std::pair{T.EveryXMonthXDay, rbnYearly}})
            if (Type == ID)
                Button->setChecked(true);
    }
    for (int Day = 0; Day < 7; ++Day)
        if (Is(EvDayFields[Day]))
            chkDays[size_t(Day)]->setChecked(FieldText(EvDayFields[Day]) == QLatin1String("T"));
    // Compares Name so that opening a record leaves its stored end time alone. A changed start
    // moves the end and keeps the duration: 10:00 with 30 minutes gives 0.41667 + 30 / 1440 =
    // 0.4375, which is 10:30.
    if (Name == QLatin1String("STARTTIME")) {
        ZOLTDBLib::EditMode(tblMain);
        F("ENDTIME")->SetAsDateTime(
            TDateTime(F("STARTTIME")->AsFloat() + edtDuration->value() / 1440.0));
    } else if (Name == QLatin1String("ENDTIME")) {
        FUpdating = false;
        ShowDuration();
    }
    // Left out on a full refresh, where OpenDatasets has already set the image from HASCOMMENTS.
    if (Is("APPTEVENTCOMMENTS") && !All)
        ShowCommentsTabImage(*pgcMain, tabComments, !FieldText("APPTEVENTCOMMENTS").isEmpty());
    // Comes last because it reads the radio buttons that the steps above have set.
    ShowPanels();
}

// Decides from the checked radio buttons and not from the fields, so whoever changes the type or
// the range must have the right button checked before calling it.
void TfrmAppointmentEventEditor::ShowPanels() {
    pnlSingleDate->setVisible(rbnSingleDate->isChecked());
    pnlDaily->setVisible(rbnDaily->isChecked());
    pnlWeekly->setVisible(rbnWeekly->isChecked());
    pnlMonthly->setVisible(rbnMonthly->isChecked());
    pnlYearly->setVisible(rbnYearly->isChecked());
    // A single date has its own picker, so the range box would just repeat it.
    grpDateRange->setVisible(!rbnSingleDate->isChecked());
    const bool Start = rbnStartDateOnly->isChecked() || rbnStartAndEndDate->isChecked();
    const bool End = rbnStartAndEndDate->isChecked();
    lblStartDate->setVisible(Start);
    fdpStartDate->setVisible(Start);
    lblEndDate->setVisible(End);
    fdpEndDate->setVisible(End);
}

// Rewrites the fields that belong to the chosen recurrence. DataChanged is held off meanwhile, so
// the panels are updated by a direct call at the end.
void TfrmAppointmentEventEditor::TypeClicked(QRadioButton *Button) {
    const auto &T = AppointmentConsts().EventTypeIDs;
    const auto F = [this](const char *Which) { return tblMain->FieldByName(QLatin1String(Which)); };
    {
        FUpdating = true;
        const auto Done = qScopeGuard([this] { FUpdating = false; });
        ZOLTDBLib::EditMode(tblMain);
        if (Button == rbnSingleDate) {
            F("EVENTTYPE")->SetAsString(T.AbsoluteDate);
            // A start date already present is kept; the day remembered by Add or Edit fills in
            // when there is none. The end then follows the start, as a single date requires.
            if (F("STARTDATE")->IsNull())
                F("STARTDATE")->SetAsDateTime(FPassedDate);
            F("ENDDATE")->SetAsDateTime(F("STARTDATE")->AsDateTime());
        } else {
            // A recurring event starts without limits. The button is checked by hand because
            // DataChanged, which would do it after the dates are cleared, is held off.
            rbnNoDates->setChecked(true);
            F("STARTDATE")->Clear();
            F("ENDDATE")->Clear();
            // Supplies the first guess for the day: with 15 March remembered, Monthly gets day 15
            // and Yearly gets month 3 and day 15. Daily and Weekly need no number, and the weekday
            // boxes stay as they are.
            const QDate Passed = EvQDateOf(FPassedDate);
            if (Button == rbnDaily) {
                F("EVENTTYPE")->SetAsString(T.EveryXDays);
            } else if (Button == rbnWeekly) {
                F("EVENTTYPE")->SetAsString(T.EveryXWeeks);
            } else if (Button == rbnMonthly) {
                F("EVENTTYPE")->SetAsString(T.EveryXDayOfXMonth);
                F("DAYNUMBER")->SetAsInteger(Passed.day());
            } else if (Button == rbnYearly) {
                F("EVENTTYPE")->SetAsString(T.EveryXMonthXDay);
                F("MONTHNUMBER")->SetAsInteger(Passed.month());
                F("DAYNUMBER")->SetAsInteger(Passed.day());
            }
        }
    }
    ShowPanels();
}

// Writes default dates for the chosen kind of range. The click has already checked the button, so
// ShowPanels can follow it directly.
void TfrmAppointmentEventEditor::RangeClicked(QRadioButton *Button) {
    const auto F = [this](const char *Which) { return tblMain->FieldByName(QLatin1String(Which)); };
    {
        FUpdating = true;
        const auto Done = qScopeGuard([this] { FUpdating = false; });
        ZOLTDBLib::EditMode(tblMain);
        // Cut to midnight so that a time of day does not end up in the date fields.
        const TDateTime Now = TDateTime(std::floor(Today().Value()));
        if (Button == rbnNoDates) {
            F("STARTDATE")->Clear();
            F("ENDDATE")->Clear();
        } else if (Button == rbnStartDateOnly) {
            F("STARTDATE")->SetAsDateTime(Now);
            F("ENDDATE")->Clear();
        } else {
            // From 31 January the end becomes 28 February, or 29 February in a leap year.
            F("STARTDATE")->SetAsDateTime(Now);
            // One calendar month on, kept within the month it lands in.
            F("ENDDATE")->SetAsDateTime(EvDateOfQDate(EvQDateOf(Now).addMonths(1)));
        }
    }
    ShowPanels();
}

// Writes all seven fields from the boxes, whichever one was clicked: with Monday and Wednesday
// ticked, those two get T and the other five F. FUpdating stops each write from coming back to set
// its box.
void TfrmAppointmentEventEditor::DaysClicked() {
    FUpdating = true;
    const auto Done = qScopeGuard([this] { FUpdating = false; });
    ZOLTDBLib::EditMode(tblMain);
    for (int Day = 0; Day < 7; ++Day)
        tblMain->FieldByName(QLatin1String(EvDayFields[Day]))
            ->SetAsString(chkDays[size_t(Day)]->isChecked() ? QStringLiteral("T")
                                                            : QStringLiteral("F"));
}

// The counterpart of a changed start time: the start stays and the end moves to it plus the typed
// minutes. FUpdating keeps the new end from being turned back into a duration while the user is
// still typing.
void TfrmAppointmentEventEditor::DurationTyped() {
    FUpdating = true;
    const auto Done = qScopeGuard([this] { FUpdating = false; });
    ZOLTDBLib::EditMode(tblMain);
    tblMain->FieldByName(QStringLiteral("ENDTIME"))
        ->SetAsDateTime(TDateTime(tblMain->FieldByName(QStringLiteral("STARTTIME"))->AsFloat() +
                                  edtDuration->value() / 1440.0));
}

// Works out the duration box from the two times, and leaves it alone if either is missing or null.
// From 9:50 to 10:05 it is (10 - 9) * 60 + (5 - 50) = 15 minutes.
void TfrmAppointmentEventEditor::ShowDuration() {
    TField *Start = tblMain->FindField(QStringLiteral("STARTTIME"));
    TField *End = tblMain->FindField(QStringLiteral("ENDTIME"));
    if (!Start || !End || Start->IsNull() || End->IsNull())
        return;
    // Rounds to whole seconds first, because a time stored as a fraction can fall just short of
    // its minute. The remainder turns a value rounded up to 86400 into 0, as QTime accepts nothing
    // beyond the day. For 9:00, 0.375 gives 32400 seconds.
    const QTime From = QTime::fromMSecsSinceStartOfDay(
        int(std::lround(EvTimeOfDay(Start->AsFloat()) * 86400.0)) % 86400 * 1000);
    const QTime To = QTime::fromMSecsSinceStartOfDay(
        int(std::lround(EvTimeOfDay(End->AsFloat()) * 86400.0)) % 86400 * 1000);
    // Hours and minutes between the two, as the clock shows them.
    const int Minutes = (To.hour() - From.hour()) * 60 + (To.minute() - From.minute());
    // Without this, setValue would signal a change that could be taken for typing and write the
    // end time again.
    FUpdating = true;
    const auto Done = qScopeGuard([this] { FUpdating = false; });
    edtDuration->setValue(Minutes);
}

void TfrmAppointmentEventEditor::EnsureComments() {
    // One editor serves the record until NewRecord drops it, so going back to the tab keeps the
    // text typed so far.
    if (FComments)
        return;
    // The tab keeps its layout after an earlier editor was deleted, and a widget can have just
    // one, so it is used again. The cast relies on this being the only place that gives the tab a
    // layout.
    auto *Layout = tabComments->layout() ? static_cast<QVBoxLayout *>(tabComments->layout())
                                         : new QVBoxLayout(tabComments);
    auto *Host = new QWidget(tabComments);
    Layout->addWidget(Host);
    FComments = EmbedCommentsEditor(
        Host, *tblMain, QStringLiteral("APPTEVENTCOMMENTS"), this,
        [] { return EvText("Appointment Event Comments"); },
        [this] {
            // Typing does not reach the row until SaveChanges, so the form has to be marked as
            // modified by hand.
            SetModified(true);
            // FComments is assigned only when EmbedCommentsEditor returns, so a callback during
            // that call would still find it null.
            ShowCommentsTabImage(*pgcMain, tabComments, FComments && !FComments->IsEmpty());
        });
}

void TfrmAppointmentEventEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // If the comments tab was not opened there is no editor, and both the stored text and its flag
    // stay untouched.
    if (FComments) {
        ZOLTDBLib::EditMode(tblMain);
        FComments->SaveToField();
        // Reads the text just written by SaveToField, so the flag has to be set after it; the
        // other way round it would describe the previous text.
        tblMain->FieldByName(QStringLiteral("HASCOMMENTS"))
            ->SetAsString(FieldText("APPTEVENTCOMMENTS").isEmpty() ? QStringLiteral("F")
                                                                   : QStringLiteral("T"));
    }
    // The row is posted before the updates are applied, so that the edits made above are part of
    // what is sent.
    if (ZOLTDBLib::IsInEditMode(tblMain))
        tblMain->Post();
    ApplyTableUpdates();
}

void TfrmAppointmentEventEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                        bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, EvText("appointment event"), PKValue, Verify, AParentForm);
}

void TfrmAppointmentEventEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // A key that is not a number becomes -1, and whatever is below 1 ends here, so "", "abc" and
    // "0" do not reach the server.
    const int EventID = StrToIntDef(PKValue, -1);
    if (EventID < 1)
        return;
    // Made for this one call and released on return.
    TAppointmentSvcClient Client;
    Client.AppointmentSvc->DeleteAppointmentEvent(EventID);
}

// -- the unit's routines

namespace AppointmentEventEditor {

// Makes a new editor for each call and passes the clicked date, time and resource as the new
// event's defaults.
bool AddEvent(TDateTime Date, TDateTime Time, int ResourceID, QWidget *ParentForm) {
    return ScheduleEditorWindows::NewEditor<TfrmAppointmentEventEditor>(ParentForm)
        ->Add(Date, Time, ResourceID, ParentForm);
}

bool EditEvent(int EventID, QWidget *ParentForm) {
    return ScheduleEditorWindows::Edit<TfrmAppointmentEventEditor>(EventID, ParentForm);
}

void RegisterWindows() {
    ScheduleNeighbourWindows().SetEditorClass(QStringLiteral("Scheduler Events"),
                                              &EditorClassOf<TfrmAppointmentEventEditor>());
}

} // namespace AppointmentEventEditor
