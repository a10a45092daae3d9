#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include "RTL/Strings.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QTimer;
class TKelButton;
class TKelGauge;
class TKelLabelList;
class TKelStatus;

enum class TDialogBorder { dbDialog, dbNone };
KVCOMPONENTS_EXPORT const TEnumInfo &DialogBorderInfo();

using TStartProcessingProcedure = std::function<void()>;
using TAbortQueryProcedure = std::function<void(bool &abortProcess)>;

// The two boxes the progress dialog may show: an error with one Cancel button, or a question
// answered mrYes or mrNo. Tests and headless programs install their own.
using TKelStatusMessageBox = std::function<TModalResult(const QString &text, bool question)>;
KVCOMPONENTS_EXPORT TKelStatusMessageBox SetKelStatusMessageBox(TKelStatusMessageBox handler);

// The modal progress dialog of TKelStatus; it lives only inside Execute.
class KVCOMPONENTS_EXPORT TKelStatusForm : public QDialog {
    Q_OBJECT

public:
    explicit TKelStatusForm(QWidget *parent);
    ~TKelStatusForm() override;

    QTimer *tmrModal;
    QFrame *pnlLower;
    TKelGauge *Gauge1;
    TKelLabelList *KelLabelList;
    QLabel *lblCurrentProcess;
    QFrame *bvlEdge;
    TKelButton *bbnAbort;
    TKelButton *bbnOk;
    TKelStatus *KelStatus = nullptr;

    // Ends the modal loop; it returns once the job gives control back to it.
    void EndModal(TModalResult result);
    // The result the dialog ended with, mrNone while it runs.
    TModalResult Result() const { return FResult; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void AbortClick();
    void TimerFired();

    bool RunOnce = false;
    bool FJobRunning = false;
    TModalResult FResult = mrNone;
};

// Runs a job on the user-interface thread inside a modal progress dialog with a gauge, an
// optional step list, a status line and an Abort button. The job (OnStartProcessing) reports
// through Progress, StatusMessage and CurrentStage, pumps events between units of work and
// returns early once Canceled is true.
class KVCOMPONENTS_EXPORT TKelStatus : public TComponent {
    KV_CLASS(TKelStatus, TComponent)

public:
    explicit TKelStatus(TComponent *owner = nullptr);
    ~TKelStatus() override;

    // True when the dialog ended with OK. A second Execute while one runs answers false and
    // leaves the running one alone.
    bool Execute();
    // Canceled := true, then OnAbort. The Abort button calls it; so may the job.
    void Abort();

    const QString &FormCaption() const { return FFormCaption; }
    void SetFormCaption(const QString &value);
    const QString &StatusMessage() const { return FStatusMessage; }
    void SetStatusMessage(const QString &value);
    int Progress() const { return FProgress; }
    void SetProgress(int value);
    const TStrings &Stages() const { return *FStages; }
    void SetStages(const TStrings &value);
    int CurrentStage() const { return FCurrentStage; }
    void SetCurrentStage(int value);
    bool WaitWhenFinished() const { return FWaitWhenFinished; }
    void SetWaitWhenFinished(bool value) { FWaitWhenFinished = value; }
    bool GaugeVisible() const { return FGaugeVisible; }
    void SetGaugeVisible(bool value);
    TColor GaugeBoxColor() const { return FGaugeBoxColor; }
    void SetGaugeBoxColor(TColor value) { FGaugeBoxColor = value; }
    bool AbortButton() const { return FAbortButton; }
    void SetAbortButton(bool value);
    bool ConfirmAbort() const { return FConfirmAbort; }
    void SetConfirmAbort(bool value) { FConfirmAbort = value; }
    TDialogBorder DialogBorderStyle() const { return FDialogBorderStyle; }
    void SetDialogBorderStyle(TDialogBorder value) { FDialogBorderStyle = value; }
    int DialogXPos() const { return FDialogXPos; }
    void SetDialogXPos(int value);
    int DialogYPos() const { return FDialogYPos; }
    void SetDialogYPos(int value);

    // The open dialog, nullptr outside Execute.
    TKelStatusForm *KelStatusForm() const { return FKelStatusForm; }
    bool Running() const { return FKelStatusForm != nullptr; }

    TStartProcessingProcedure OnStartProcessing;
    TAbortQueryProcedure OnAbortQuery;
    TNotifyEvent OnAbort;

    // True once the user aborted, and after a run that did not end with OK.
    bool Canceled = false;

private:
    friend class TKelStatusForm;
    void PlaceDialog();
    // Asked by the Abort button; true when the abort goes ahead.
    bool AbortConfirmed();
    void WatchOwnerWindow(QWidget *window);

    bool FWaitWhenFinished = true;
    QString FFormCaption;
    bool FGaugeVisible = true;
    int FProgress = 0;
    QString FStatusMessage;
    std::unique_ptr<TStringList> FStages;
    int FCurrentStage = 0;
    bool FConfirmAbort = false;
    bool FAbortButton = false;
    TColor FGaugeBoxColor;
    TDialogBorder FDialogBorderStyle = TDialogBorder::dbDialog;
    int FDialogXPos = -1;
    int FDialogYPos = -1;
    QPointer<TKelStatusForm> FKelStatusForm;
    // Cleared when the component goes while its dialog's loop is still on the stack.
    std::shared_ptr<bool> FAlive;
    QObject *FOwnerWatch = nullptr;
};

namespace KelStatus {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelStatus
