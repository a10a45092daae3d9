#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <memory>

class QAction;
class QLabel;
class QTabBar;
class QToolBar;
class TDataSource;
class TKelDatePicker;
class TMemDataSet;
class TTaskNotifier;
class TZOLTAbstractQuery;
class TZOLTDataList;
class TZOLTPlugInConsumerHelper;
class TdatDoctorsData;
class TdatUserData;
class TdxDBGrid;

// "Tasks": the logged-in user's open ("Pending") and completed tasks of the task types he
// chose (TASKSUSR), his own and those for every user, between two dates. Each task is carried
// out through the task-action item of its type; marking one complete or open tells every
// window (message 135).
class TfrmTasks : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmTasks, TfrmZOLTDBForm)

public:
    explicit TfrmTasks(TComponent *AOwner);
    ~TfrmTasks() override;

    // Shows the window and loads it.
    void Open();
    // Without an ID the whole window again; with one that task's row alone, dropped when it
    // no longer matches.
    void Load(const QString &TaskID = QString());
    void UpdateButtons();

    void Execute();
    // Asks first; Complete true marks the current task completed, false open.
    void MarkTask(bool Complete);

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    TMemDataSet *memTasks = nullptr;
    TDataSource *dsrTasks = nullptr;
    TdxDBGrid *grdTasks = nullptr;
    QTabBar *tabTasks = nullptr;
    QLabel *lblNoTasks = nullptr;
    QToolBar *tbrMain = nullptr;
    QToolBar *tbrFilter = nullptr;
    QAction *actExecute = nullptr;
    QAction *actEditPatient = nullptr;
    QAction *actOpenInCentral = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actMarkComplete = nullptr;
    QAction *actMarkOpen = nullptr;
    QAction *actGrouping = nullptr;
    QAction *actConfigure = nullptr;
    QAction *actHelp = nullptr;
    QAction *actClose = nullptr;
    QAction *actFilter = nullptr;
    TKelDatePicker *dtpBegin = nullptr;
    TKelDatePicker *dtpEnd = nullptr;

private:
    bool CompletedTab() const;
    // The current row's task; the user's ID when asked.
    void FillNotifier(TTaskNotifier &Notifier, bool WithUser) const;
    QString TaskTypeName(const QString &TaskType) const;
    QString CreatorName(int FromUserID);
    void SetGrouping(bool Show);
    void PlaceNoTasksText();

    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelper;
    std::unique_ptr<TZOLTDataList> FSettings;
    TdatUserData *FUsers = nullptr;
    TdatDoctorsData *FDoctors = nullptr;
    TZOLTAbstractQuery *qryTasks = nullptr;
    TZOLTAbstractQuery *qryPatient = nullptr;
};

// The toolbar's and QuickNav's "Tasks": brings the open window forward, else opens one.
TZOLTPlugInFactoryProc TasksWindowFactory();
