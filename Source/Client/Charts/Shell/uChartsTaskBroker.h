#pragma once

#include "uTaskInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TfraZOLTObjectFrame;

// The EMR task types carried out from the task list. A wrapper completes its task (message 138)
// only after its action succeeded; a task no longer in Tasks, a No to a question or a failure
// leaves it open.
class TChartsTaskWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public ITaskPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ITaskPlugInItemIntf)
};

// "CPE": prints the encounter's ordered patient education.
class TPrintPatientEducationWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// "CRB": the encounter to billing.
class TRouteToBillingWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// "CMD": the patient's process-prescriptions window.
class TMedicationsWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// "CSN": the sign-off completes the task when it signs.
class TSignWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// "CGT": the mail merge of the task's patient and encounter.
class TGenerateReferralLetterWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// "IRF": the initiate-referral task editor, which completes the task when it saves.
class TInitiateReferralWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// "CPR": nothing to do.
class TPrintReturnReferralLetterWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *) override {}
};

// "LOR": finalizes the lab order; the server adds its release task.
class TLabOrderWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// "LRO": releases the lab order to the lab.
class TLabOrderReleaseWrapper final : public TChartsTaskWrapper {
public:
    void ExecuteTask(TTaskNotifier *Notifier) override;
};

// Asks first when the encounter has no diagnoses, no orders or was transferred already; true
// when a "BBE" task was added.
bool RouteEncounterToBilling(const QString &EncounterID, std::int32_t PatientID, int DoctorID);
// Through the sign-off, which stores the note itself; false when it was not signed. ShowNote
// for a signer who does not see the note (the task list): the sign-off shows it first.
bool SignEncounterAndStoreNote(const QString &EncounterID, std::int32_t PatientID,
                               QWidget *ParentForm, bool ShowNote = false);
// The result of the last print; false when nothing was ordered.
bool PrintPatientEducation(const QString &EncounterID);
bool PrintStoredObject(const QString &ObjManID);

// Prints one stored object through the viewer of its type.
class TfrmObjectPrint : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmObjectPrint, TfrmZOLTDBForm)

public:
    explicit TfrmObjectPrint(TComponent *AOwner);
    ~TfrmObjectPrint() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    // False when no viewer shows the object.
    bool Open(const QString &ObjManID);

    TfraZOLTObjectFrame *fraObject = nullptr;
};

// The windows of later subsystems the tasks open. The process-prescriptions opener answers
// whether the window opened; without one the task says which subsystem brings it and stays open.
using TProcessPrescriptionsOpener = std::function<bool(std::int32_t PatientID)>;
void SetProcessPrescriptionsOpener(TProcessPrescriptionsOpener Opener);
using TInitiateReferralTaskOpener =
    std::function<void(const QString &TaskID, const QString &ReferralID, QWidget *ParentForm)>;
void SetInitiateReferralTaskOpener(TInitiateReferralTaskOpener Opener);
