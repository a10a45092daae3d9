#include "uChartsTaskBroker.h"

#include "uChartsNeighbourWindows.h"
#include "uChartsSvcClients.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uMailMergeCharts.h"
#include "uEncounterSignOff.h"

#include "uEncounterData.h"
#include "uMailMergeExecute.h"
#include "uMailMergeKVLib.h"
#include "uOrderData.h"
#include "uTaskData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCharts_Intf.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <optional>

KV_DEFINE_CLASS(TfrmObjectPrint, TfrmZOLTDBForm)

namespace {

QString TbText(const char *Source) {
    return QCoreApplication::translate("uChartsTaskBroker", Source);
}

const QString TbBillingTaskType = QStringLiteral("BBE");

TProcessPrescriptionsOpener &TbPrescriptionsOpener() {
    static TProcessPrescriptionsOpener Opener;
    return Opener;
}

TInitiateReferralTaskOpener &TbReferralOpener() {
    static TInitiateReferralTaskOpener Opener;
    return Opener;
}

int TbUserID() {
    return ZOLTGlobals() && ZOLTGlobals()->Login ? ZOLTGlobals()->Login->UserID : -1;
}

// The task broadcast as done: the main window completes it on the server.
void TbCompleteTask(TTaskNotifier *Notifier) {
    AppMessage(nullptr, QString(), TaskMessages::Complete,
               reinterpret_cast<TZOLTMessageParam>(Notifier), 0);
}

// The framework's confirmation with No as the default button.
bool TbConfirm(const QString &Message) {
    return AppMsgBox(sZOLTConfirm(), sZOLTWarning(), Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

// The task's row as Tasks holds it now; nothing when it is gone.
struct TTbTaskRow {
    QString DetailID;
    std::int32_t PatientID = 0;
    int DoctorID = 0;
};

std::optional<TTbTaskRow> TbLookupTask(const TTaskNotifier *Notifier) {
    if (!Notifier)
        return std::nullopt;
    TdatTaskData Data;
    if (!Data.LookupTask(Notifier->TaskID))
        return std::nullopt;
    TTbTaskRow Row;
    Row.DetailID = Data.qryTask->FieldByName(QStringLiteral("DETAILID"))->AsString();
    Row.PatientID = Data.qryTask->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    Row.DoctorID = Data.qryTask->FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
    return Row;
}

void TbAddTask(const QString &TaskType, const QString &DetailID, std::int32_t PatientID,
               int DoctorID) {
    TNewTask Task;
    Task.TaskID = ZOLTLib::CreateGUIDAsString(true);
    Task.TaskType = TaskType;
    Task.UserID = 0;
    Task.OrderID = 1;
    Task.PatientID = PatientID;
    Task.DoctorID = DoctorID;
    Task.TaskDate = Now();
    Task.TaskStatus = QStringLiteral("O");
    Task.DetailID = DetailID;
    Task.FromUserID = TbUserID();
    AddNewTask(Task);
    TaskModified(Task.TaskID, Task.TaskType, Task.DetailID, Task.UserID, Task.PatientID);
}

// A lab-order step of the service, asked first; a failure leaves the task open.
void TbLabOrderStep(TTaskNotifier *Notifier, const QString &Question,
                    void (ILabOrderSvc::*Step)(const QString &)) {
    if (!Notifier || !TbConfirm(Question))
        return;
    TLabOrderSvcClient Client;
    (Client.Svc().get()->*Step)(Notifier->DetailID);
    TbCompleteTask(Notifier);
}

} // namespace

// -- the operations

bool RouteEncounterToBilling(const QString &EncounterID, std::int32_t PatientID, int DoctorID) {
    QString Warnings = TbText("Warning(s): ") + QStringLiteral("\n\n");
    bool AllWell = true;
    const auto Warn = [&](const char *Text) {
        Warnings += TbText(Text) + QLatin1Char('\n');
        AllWell = false;
    };
    {
        TdatEncounterData Encounter;
        if (!Encounter.LookupProblemsByEncounter(EncounterID))
            Warn("  There are no diagnosis codes in the assessment.");
        if (!Encounter.LookupOrdersByEncounter(EncounterID))
            Warn("  There are no orders.");
    }
    {
        TdatTaskData Tasks;
        if (Tasks.LookupTasksByTypeAndDetailID(TbBillingTaskType, EncounterID))
            Warn("  This encounter has already been transferred to billing.");
    }
    if (!AllWell &&
        !TbConfirm(Warnings + QLatin1Char('\n') +
                   TbText("Are you sure you want to continue to transfer this encounter to "
                          "billing?")))
        return false;
    TbAddTask(TbBillingTaskType, EncounterID, PatientID, DoctorID);
    return true;
}

bool SignEncounterAndStoreNote(const QString &EncounterID, std::int32_t, QWidget *ParentForm,
                               bool ShowNote) {
    try {
        return (ShowNote ? SignOffEncounterShowingNote(EncounterID, ParentForm)
                         : SignOffEncounter(EncounterID, ParentForm)) == mrOk;
    } catch (const EAbort &) {
        // A refusal the user was told of.
        return false;
    }
}

bool PrintPatientEducation(const QString &EncounterID) {
    TdatOrderData Orders;
    if (!Orders.LookupEducationByEncounter(EncounterID))
        return false;
    bool Result = false;
    TZOLTAbstractQuery &Education = *Orders.qryEducationByEncounter;
    for (; !Education.Eof(); Education.Next())
        Result = PrintStoredObject(Education.FieldByName(QStringLiteral("OBJMANID"))->AsString());
    return Result;
}

bool PrintStoredObject(const QString &ObjManID) {
    auto *Form = TfrmZOLTForm::Create<TfrmObjectPrint>(&Application());
    const auto Free = qScopeGuard([Form] { Form->Free(); });
    return Form->Open(ObjManID);
}

void SetProcessPrescriptionsOpener(TProcessPrescriptionsOpener Opener) {
    TbPrescriptionsOpener() = std::move(Opener);
}

void SetInitiateReferralTaskOpener(TInitiateReferralTaskOpener Opener) {
    TbReferralOpener() = std::move(Opener);
}

// -- the print window

TfrmObjectPrint::TfrmObjectPrint(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(TbText("Print"));
}

TfrmObjectPrint::~TfrmObjectPrint() {
    delete fraObject;
}

void TfrmObjectPrint::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraObject = TZOLTFrame::Create<TfraZOLTObjectFrame>(nullptr, Client, nullptr);
    Layout->addWidget(fraObject);
}

void TfrmObjectPrint::FormDestroy(TObject *Sender) {
    delete fraObject;
    fraObject = nullptr;
    TfrmZOLTDBForm::FormDestroy(Sender);
}

bool TfrmObjectPrint::Open(const QString &ObjManID) {
    fraObject->LoadObject(QString::fromLatin1(ObjManID.toLatin1()));
    IZOLTObjectEditorPlugInIntf *Viewer = fraObject->CurrentEditor();
    return Viewer && Viewer->Print(false);
}

// -- the wrappers

void TPrintPatientEducationWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    const std::optional<TTbTaskRow> Task = TbLookupTask(Notifier);
    if (Task && PrintPatientEducation(Task->DetailID))
        TbCompleteTask(Notifier);
}

void TRouteToBillingWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    const std::optional<TTbTaskRow> Task = TbLookupTask(Notifier);
    if (Task && RouteEncounterToBilling(Task->DetailID, Task->PatientID, Task->DoctorID))
        TbCompleteTask(Notifier);
}

void TMedicationsWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    const std::optional<TTbTaskRow> Task = TbLookupTask(Notifier);
    if (!Task)
        return;
    // Only a window that opened completes the task.
    if (!TbPrescriptionsOpener()) {
        ZOLTShowMessage(ChartsNeighbourText(TChartsNeighbourKind::nkMedications, QString()));
        return;
    }
    if (TbPrescriptionsOpener()(Task->PatientID))
        TbCompleteTask(Notifier);
}

void TSignWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    if (const std::optional<TTbTaskRow> Task = TbLookupTask(Notifier))
        SignEncounterAndStoreNote(Task->DetailID, Task->PatientID, nullptr, true);
}

void TGenerateReferralLetterWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    // Looked up first: a failing look-up leaves no window behind.
    const std::optional<TTbTaskRow> Task = TbLookupTask(Notifier);
    bool Found = false;
    if (Task) {
        TdatEncounterData Encounter;
        Found = Encounter.LookupEncounter(Task->DetailID);
    }
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeExecuteForm>(&Application());
    if (Found) {
        auto *Patient = new TMailMergeParamSinglePatient;
        Patient->PatientID = Task->PatientID;
        Form->Params->Add(Patient);
        Form->Params->Add(NewMailMergeParamEncounter(Task->DetailID, Task->PatientID));
        // The task is done when the user has finished the merge, not when the window opens.
        TTaskNotifier Done;
        Done.Assign(Notifier);
        Form->OnMergeFinished = [Done]() mutable { TbCompleteTask(&Done); };
    }
    Form->NotifyPanelsOfParamsChanged();
    Form->ExecuteMailMerge(QString(), QString(), nullptr);
}

void TInitiateReferralWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    // The module registers the editor; it completes the task when it saves.
    if (Notifier && TbReferralOpener())
        TbReferralOpener()(Notifier->TaskID, Notifier->DetailID, nullptr);
}

void TLabOrderWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    // The server adds the release task in the same transaction, unless one exists.
    TbLabOrderStep(Notifier, TbText("Are you sure you want to finalize this lab order?"),
                   &ILabOrderSvc::Sign);
}

void TLabOrderReleaseWrapper::ExecuteTask(TTaskNotifier *Notifier) {
    TbLabOrderStep(Notifier, TbText("Are you sure you want to release this lab order?"),
                   &ILabOrderSvc::Release);
}
