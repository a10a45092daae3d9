#pragma once

#include "uZOLTDBForm.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QToolBar;
class TDataSource;
class TImageList;
class TMemDataSet;
class TZOLTPlugInConsumerHelper;
class TdxDBGrid;

// The logged-in user's tasks of one encounter inside the current encounter's window, each
// carried out by the task-action item that the owning module registered for its type.
class TfrmEncounterActions : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmEncounterActions, TfrmZOLTDBForm)

public:
    explicit TfrmEncounterActions(TComponent *AOwner);
    ~TfrmEncounterActions() override;

    void Init(const QString &AEncounterID, std::int32_t PatientID, int DoctorID);
    // 114 for this encounter, 135 for one of its tasks, 136 for a task shown: reload.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    void Reload();
    // The focused task through its type's task-action item; nothing for a type none registers.
    void ExecuteTask();
    int Loads() const { return FLoads; }

    QToolBar *tbrMain = nullptr;
    QAction *actExecute = nullptr;
    QAction *actRefresh = nullptr;
    TMemDataSet *memTasks = nullptr;
    TDataSource *dsrTasks = nullptr;
    TdxDBGrid *grdTasks = nullptr;
    TImageList *imgTasks = nullptr;

private:
    bool Shows(const QString &TaskID) const;
    void UpdateButtons();

    QString FEncID;
    std::int32_t FPatID = 0;
    int FDocID = 0;
    int FLoads = 0;
    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelper;
};
