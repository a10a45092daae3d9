/*
 * Lists appointments in a search grid, narrows them by criteria typed into an inspector, and hands
 * the row under the cursor to the appointment editor or the scheduler. The constructor prepares
 * the dataset, columns and criteria rows. Each search then runs BuildWhere, which packs the
 * criteria into a fresh search object for the server call. The commands read the current row
 * through small accessors that fall back to neutral values when there is none. Free functions at
 * the end open the window for managing or selecting, and register it under "Appointments".
 */
#include "Appointment.Manager.h"
#include "Appointment.Editor.h"
#include "uScheduleGlobals.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduler.h"

#include "uKelvaRecordKind.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataGenericConsumer.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

#include <cmath>

KV_DEFINE_CLASS(TfrmAppointmentManager, TfrmKelvaRecordKindManager)

namespace {

QString AmText(const char *Source) {
    return QCoreApplication::translate("Appointment.Manager", Source);
}

// Translated once, on first use, and kept. The same string fills the pick list, is the default set
// by ClearParams and is the counterpart of the text BuildWhere compares, so the wording must come
// from here and not be retyped elsewhere.
const QString &AmExistingPatients() {
    static const QString Text = AmText("Existing Patients");
    return Text;
}

const QString &AmNewPatients() {
    static const QString Text = AmText("New Patients");
    return Text;
}

// A patient on file by its ID; "N/A" for a new patient.
QString AmCleanPatientID(std::int32_t PatientID) {
    return PatientID == 0 ? AmText("N/A") : QString::number(PatientID);
}

// A number typed into a criterion; -1 for a blank or anything else.
std::int32_t AmNumberOrAny(const QString &Text) {
    // The whole trimmed text has to be a number that fits an int: " 42 " gives 42, while "42a", an
    // empty text or 99999999999 gives -1, which BuildWhere also uses as its "no restriction"
    // value.
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : -1;
}

} // namespace

// Built on the first call and shared by reference afterwards, so the captions keep the language in
// force at that moment. The constructor passes it to the base class, and the calculated columns
// are added on top of the fields listed here.
const TKelvaRecordKind &AppointmentManagerKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Appointments");
        K.DisplayName = AmText("Appointment");
        K.ServiceName = QStringLiteral("AppointmentSvc");
        K.KeyField = QStringLiteral("APPOINTMENTID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.ManagerCaption = AmText("Appointment Manager");
        K.ManagerTable = QStringLiteral("AppointmentManagerExistingPatients");
        // The columns are the window's own, in its order.
        K.ManagerFields = {{QStringLiteral("APPOINTMENTID"), F::ftInteger, 0},
                           {QStringLiteral("RESOURCEID"), F::ftInteger, 0},
                           {QStringLiteral("LOCATIONID"), F::ftInteger, 0},
                           {QStringLiteral("PATIENTID"), F::ftInteger, 0},
                           {QStringLiteral("APPOINTMENTDATE"), F::ftDateTime, 0},
                           {QStringLiteral("STARTTIME"), F::ftDateTime, 0},
                           {QStringLiteral("REASONFORAPPOINTMENT"), F::ftString, 50},
                           {QStringLiteral("LASTNAME"), F::ftString, 20},
                           {QStringLiteral("FIRSTNAME"), F::ftString, 15},
                           {QStringLiteral("MIDDLENAME"), F::ftString, 15},
                           {QStringLiteral("PHONENUMBER"), F::ftString, 10},
                           {QStringLiteral("RESOURCENAME"), F::ftString, 75}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmAppointmentManager::TfrmAppointmentManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, AppointmentManagerKind()) {
    SetCaption(AmText("Appointment Manager"));
    dtSearch->AddField(QStringLiteral("CLEANPHONENUMBER"), TFieldType::ftString, 25,
                       TFieldKind::fkCalculated);
    // Ten characters are enough for the largest positive 32-bit ID, 2147483647.
    dtSearch->AddField(QStringLiteral("CLEANPATIENTID"), TFieldType::ftString, 10,
                       TFieldKind::fkCalculated);
    // Fills both calculated fields from the stored ones. A phone number of blanks only becomes an
    // empty text and never reaches the phone formatter.
    dtSearch->OnCalcFields = [](TDataSet *Row) {
        const auto Get = [Row](const char *Name) { return Row->FieldByName(QLatin1String(Name)); };
        Get("CLEANPATIENTID")->SetAsString(AmCleanPatientID(Get("PATIENTID")->AsInteger()));
        const QString Phone = Get("PHONENUMBER")->AsString();
        Get("CLEANPHONENUMBER")
            ->SetAsString(Phone.trimmed().isEmpty() ? QString() : ZOLTPhoneNumberText(Phone));
    };
    // The fields are made as the table opens: their formats are set then.
    dtSearch->AfterOpen = [](TDataSet *Data) {
        // Stands in when there are no globals or they carry no format settings. It is declared
        // outside the conditional because Format may refer to it until the handler ends.
        TZOLTFormatSettings Defaults;
        const TZOLTFormatSettings &Format = ZOLTGlobals() && ZOLTGlobals()->FormatSettings
                                                ? *ZOLTGlobals()->FormatSettings
                                                : Defaults;
        // The cast gives null both for a missing field and for one of another type, and the format
        // is then simply left alone.
        if (auto *Date =
                dynamic_cast<TDateTimeField *>(Data->FindField(QStringLiteral("APPOINTMENTDATE"))))
            Date->SetDisplayFormat(Format.DateFormat);
        if (auto *Time =
                dynamic_cast<TDateTimeField *>(Data->FindField(QStringLiteral("STARTTIME"))))
            Time->SetDisplayFormat(Format.TimeFormat);
        // The "ID" column sorts by the number and shows what CLEANPATIENTID holds.
        if (TField *Patient = Data->FindField(QStringLiteral("PATIENTID")))
            Patient->OnGetText = [](TField *Sender, QString &Text, bool) {
                // Only the displayed text changes; the field stays an integer. Sorting therefore
                // puts 9 before 10, where text would put 10 before 9, and a new patient's 0 is
                // shown as "N/A".
                Text = AmCleanPatientID(Sender->AsInteger());
            };
    };
    // The grid columns in display order. Those marked false are created too, but start hidden. The
    // phone column is bound to the calculated field, not to the raw PHONENUMBER.
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
        bool Visible;
    } Columns[] = {{"PATIENTID", "ID", 60, true},
                   {"LASTNAME", "Last Name", 120, true},
                   {"FIRSTNAME", "First Name", 110, true},
                   {"APPOINTMENTDATE", "Appt Date", 80, true},
                   {"STARTTIME", "Appt Time", 70, true},
                   {"MIDDLENAME", "Middle Name", 100, false},
                   {"REASONFORAPPOINTMENT", "Reason", 160, false},
                   {"CLEANPHONENUMBER", "Phone Number", 110, false},
                   {"RESOURCENAME", "Resource", 130, false}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QLatin1String(C.Field));
        Column->SetCaption(AmText(C.Caption));
        Column->SetWidth(C.Width);
        Column->SetVisible(C.Visible);
    }
    // Needs the loop above to have created the PATIENTID column, since the result is used without
    // a check.
    grdSearch->ColumnByFieldName(QStringLiteral("PATIENTID"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    // Read-only because it is just a parent for the From and To rows, which hold the actual dates.
    rowDateRange = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowDateRange->SetCaption(AmText("Date Range"));
    rowDateRange->SetReadOnly(true);
    rowDateFrom = insSearch->AddRow<TInspectorDateRow>(rowDateRange);
    rowDateFrom->SetCaption(AmText("From"));
    rowDateTo = insSearch->AddRow<TInspectorDateRow>(rowDateRange);
    rowDateTo->SetCaption(AmText("To"));
    // Makes a text row under the standard criteria that turns input to upper case. The patient ID
    // row uses it as well; its digits are enforced by the key handler below.
    const auto Name = [this](const char *Caption) {
        auto *Row = insSearch->AddRow<TInspectorTextRow>(catStandard);
        Row->SetCaption(AmText(Caption));
        Row->SetCharCase(TEditCharCase::ecUpperCase);
        return Row;
    };
    rowLastName = Name("Last Name");
    rowFirstName = Name("First Name");
    rowMiddleName = Name("Middle Name");
    rowSearchType = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowSearchType->SetCaption(AmText("Search Type"));
    rowSearchType->SetItems({AmExistingPatients(), AmNewPatients()});
    rowSearchType->SetDropDownListStyle(true);
    rowPatientID = Name("Patient ID");
    rowResource = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowResource->SetCaption(AmText("Resource"));
    rowResource->SetDropDownListStyle(true);
    // Created after rowResource, which it is given to fill, and with an entry for all resources.
    // BuildWhere asks this object, not the row's text, for the chosen ID.
    FResources = std::make_unique<TZOLTSelectDataPickRowList>(
        this, QStringLiteral("APPOINTMENTRESOURCE"), TZOLTSelectDataOptionalInclude::oiIncludeAll,
        rowResource);
    // Patient IDs are numbers: other characters typed there are dropped.
    insSearch->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers Modifiers) {
        // Applies to the patient ID row only. Combinations with Ctrl, Alt or Meta pass, so
        // shortcuts keep working; pasted text can therefore still hold letters, which
        // AmNumberOrAny turns into -1.
        if (insSearch->FocusedRow() != rowPatientID ||
            (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return;
        // A character without a key of its own comes as Key_unknown.
        const bool Printable = (Key >= Qt::Key_Space && Key < 0x01000000) || Key == Qt::Key_unknown;
        if (Printable && !(Key >= Qt::Key_0 && Key <= Qt::Key_9))
            Key = 0;
    };
    itmShowAll->setVisible(false);

    itmOpenInScheduler = new QAction(AmText("Open in Scheduler"), this);
    itmOpenInScheduler->setObjectName(QStringLiteral("itmOpenInScheduler"));
    itmOpenInScheduler->setIcon(
        QIcon(QPixmap::fromImage(ScheduleResourceImage(QStringLiteral("SchedulerSmall")))));
    connect(itmOpenInScheduler, &QAction::triggered, this,
            [this] { Guarded([this] { OpenInScheduler(); }); });
    // Has to come last: it writes to every criteria row and to FResources, which must all exist by
    // now. The class is final, so the virtual call from the constructor reaches the intended
    // version.
    ClearParams();
}

// Defined here, not in the header, because the unique_ptr members point to types the header only
// forward declares, and deleting them needs the full definitions.
TfrmAppointmentManager::~TfrmAppointmentManager() = default;

// The base class runs first; the scheduler command is then placed directly in front of
// itmLeaveOpen on the bar.
void TfrmAppointmentManager::FormCreate(TObject *Sender) {
    TfrmKelvaRecordKindManager::FormCreate(Sender);
    // Beside the record commands, where the bar keeps it in sight.
    barManage->insertAction(itmLeaveOpen, itmOpenInScheduler);
}

void TfrmAppointmentManager::ClearParams() {
    rowPatientID->SetText(QString());
    rowDateFrom->SetText(QString());
    rowDateTo->SetText(QString());
    rowLastName->SetText(QString());
    rowFirstName->SetText(QString());
    rowMiddleName->SetText(QString());
    // The search type goes back to existing patients, not to blank, so the row always shows which
    // kind will be searched.
    rowSearchType->SetText(AmExistingPatients());
    FResources->Reset();
    insSearch->SetFocusedRow(rowSearchType);
}

void TfrmAppointmentManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                        TDAWhereBuilder &WhereBuilder) {
    // Replacing the object frees the one from the previous run, so a pointer obtained from
    // LastSearch is valid only until the next search.
    FSearch = std::make_unique<TAppointmentManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // Anything but the exact "New Patients" text, a blank included, searches existing patients.
    // This choice is sent even when everything is shown.
    FSearch->SetSearchType(rowSearchType->Text() == AmNewPatients()
                               ? TAppointmentManagerSearchType::amst_NewPatients
                               : TAppointmentManagerSearchType::amst_ExistingPatients);
    // Start from no restriction: -1 for the IDs and null for both dates. With ShowAll these values
    // go out unchanged, and the names are not set at all.
    FSearch->SetPatientID(-1);
    FSearch->SetResourceID(-1);
    FSearch->DateFrom()->SetIsNull(true);
    FSearch->DateTo()->SetIsNull(true);
    if (!ShowAll) {
        FSearch->SetLastName(rowLastName->Text());
        FSearch->SetFirstName(rowFirstName->Text());
        FSearch->SetMiddleName(rowMiddleName->Text());
        FSearch->SetResourceID(AmNumberOrAny(FResources->ChosenID()));
        FSearch->SetPatientID(AmNumberOrAny(rowPatientID->Text()));
        const bool From = !rowDateFrom->IsNull(), To = !rowDateTo->IsNull();
        // Not const, because a reversed range replaces it below. From 10 March to 5 March becomes
        // 5 March to 5 March.
        TDateTime DateFrom = From ? rowDateFrom->Date() : TDateTime();
        const TDateTime DateTo = To ? rowDateTo->Date() : TDateTime();
        // A from date after the to date searches the to date's day.
        if (From && To && std::floor(DateFrom.Value()) > std::floor(DateTo.Value()))
            DateFrom = DateTo;
        if (From) {
            FSearch->DateFrom()->SetIsNull(false);
            // The whole part of a TDateTime is the day and the fraction the time, so 45000.75 is
            // sent as 45000. The comparison above uses whole days too, so two times on one day
            // never count as reversed. If just one date is given, the other stays null and that
            // end of the range is open.
            FSearch->DateFrom()->SetValue(TDateTime(std::floor(DateFrom.Value())));
        }
        if (To) {
            FSearch->DateTo()->SetIsNull(false);
            FSearch->DateTo()->SetValue(TDateTime(std::floor(DateTo.Value())));
        }
    }
    // Passes a raw pointer while FSearch keeps ownership, which is why the search is a member and
    // not a local.
    UseSearchCall(QStringLiteral("AppointmentManager"), FSearch.get());
    // The criteria above travel in FSearch; nothing in this method adds to ExpList, so only
    // expressions already in it end up here.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// -- the row under the cursor

bool TfrmAppointmentManager::HasRow() const {
    // The guard behind all the accessors and row commands. Active is tested first, so a closed
    // dataset is never asked whether it is empty.
    return dtSearch->Active() && !dtSearch->IsEmpty();
}

QString TfrmAppointmentManager::Field(const char *Name) const {
    return HasRow() ? dtSearch->FieldByName(QLatin1String(Name))->AsString() : QString();
}

std::int32_t TfrmAppointmentManager::AppointmentID() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("APPOINTMENTID"))->AsInteger() : 0;
}

TDateTime TfrmAppointmentManager::AppointmentDate() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("APPOINTMENTDATE"))->AsDateTime()
                    : TDateTime();
}

TDateTime TfrmAppointmentManager::AppointmentTime() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("STARTTIME"))->AsDateTime()
                    : TDateTime();
}

// Returns 0 without a row, but a new patient's row can give 0 too. Callers that need to tell the
// two apart use IsNewPatient, which checks for a row first.
std::int32_t TfrmAppointmentManager::PatientID() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("PATIENTID"))->AsInteger() : 0;
}

QString TfrmAppointmentManager::PatientName() const {
    if (!HasRow())
        return QString();
    return ZOLTLib::BuildName(Field("FIRSTNAME"), Field("MIDDLENAME"), Field("LASTNAME"),
                              QString());
}

bool TfrmAppointmentManager::IsNewPatient() const {
    return HasRow() && PatientID() < 1;
}

// -- commands

void TfrmAppointmentManager::Add() {
    // Patient 0 means none chosen yet and resource -1 means none. The editor starts with today's
    // date and the current time, whatever row is selected.
    AppointmentEditor::AddAppointment(0, ::Date(), TimeOf(Now()), -1, this);
}

void TfrmAppointmentManager::Edit() {
    if (HasRow())
        AppointmentEditor::EditAppointment(AppointmentID(), this);
}

void TfrmAppointmentManager::Delete() {
    // Goes through the editor's static Delete, with the integer key passed as text and
    // verification switched on.
    if (HasRow())
        TfrmAppointmentEditor::Delete(EditorClassOf<TfrmAppointmentEditor>(),
                                      QString::number(AppointmentID()), true, this);
}

void TfrmAppointmentManager::OpenInScheduler() {
    if (!HasRow())
        return;
    // Date, start time and resource come from the same current row, so the scheduler is asked for
    // exactly that booking's place.
    OpenScheduler(AppointmentDate(), AppointmentTime(),
                  dtSearch->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger(), this);
}

// -- the unit's routines

namespace AppointmentManager {

void ManageAppointments(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmAppointmentManager>(ParentForm);
}

bool SelectAppointmentFormHandler(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                                  TZOLTFormHandler *FormHandler) {
    // Created under the application object and not under ParentForm, which is only handed to
    // Select. The return value is whatever Select reports.
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmAppointmentManager>(&Application(), FormHandler);
    return Form->Select(ParentForm, ResultIntf, false, false, nullptr);
}

bool SelectAppointment(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectAppointmentFormHandler(ParentForm, ResultIntf, nullptr);
}

void RegisterWindows() {
    // The key must match the DataID in AppointmentManagerKind, "Appointments", for lookups by that
    // name to reach this window.
    ScheduleNeighbourWindows().SetManagerClass(QStringLiteral("Appointments"),
                                               &SearchExClassOf<TfrmAppointmentManager>());
}

} // namespace AppointmentManager
