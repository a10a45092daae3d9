#pragma once

#include "ZOLT.InitialSetup.Include.Client.h"
#include "uZOLTChoice.h"
#include "uZOLTROSvcClientDataModule.h"

#include "UI/Forms.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>
#include <vector>

class IInitialSetupSvc;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;

// The window of the set-up steps a new practice still has to do: each entry runs its step on
// the server and then the step's own client work.
class TfrmZOLTInitialSetupMain : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTInitialSetupMain, TfrmZOLTChoice)

public:
    explicit TfrmZOLTInitialSetupMain(TComponent *AOwner);
    ~TfrmZOLTInitialSetupMain() override;

    // Opens a window of T, an MDI child centred over ParentForm, when T says set-up is needed.
    template <class T> static T *OpenIfNeeded(QWidget *ParentForm) {
        if (!T::NeedsInitialSetup())
            return nullptr;
        T *Form = TfrmZOLTForm::CreateMDI<T>(&Application());
        Form->Open(ParentForm);
        return Form;
    }

    // Centres over ParentForm (none: where it is), shows and loads.
    void Open(QWidget *ParentForm);
    // The open steps again; on a failure the list keeps what it showed.
    void Load();
    // The focused step: on the server, then its client class when there is one; then Load.
    void Execute();
    // The step ID of each entry, in the order shown.
    QStringList StepIDs() const;

    QToolBar *tbrMain = nullptr;
    QMenu *popMain = nullptr;
    QAction *itmExecute = nullptr;
    QAction *itmRefresh = nullptr;
    QListWidget *lstSteps = nullptr;
    QLabel *lblAllDone = nullptr;

protected:
    // Adds the open steps with AddStep.
    virtual void LoadSteps() = 0;
    virtual void ExecuteOnServer(const QString &StepID) = 0;
    void AddStep(const QString &Name, const QString &Description, const QString &StepID);

private:
    struct TStep {
        QString Name;
        QString Description;
        QString ID;
    };
    void UpdateStepButtons();

    std::vector<TStep> FLoading;
};

// The service-client module of the server's set-up steps.
class TInitialSetupSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TInitialSetupSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TInitialSetupSvcClient(TComponent *AOwner = nullptr);
    ~TInitialSetupSvcClient() override;

    TInterfacePtr<IInitialSetupSvc> InitialSetupSvc() const;
};

// The product's window, on the server's "InitialSetupSvc".
class TfrmInitialSetup : public TfrmZOLTInitialSetupMain {
    Q_OBJECT
    KV_CLASS(TfrmInitialSetup, TfrmZOLTInitialSetupMain)

public:
    explicit TfrmInitialSetup(TComponent *AOwner);
    ~TfrmInitialSetup() override;

    // A short-lived client asks the server.
    static bool NeedsInitialSetup();

protected:
    void LoadSteps() override;
    void ExecuteOnServer(const QString &StepID) override;

private:
    std::unique_ptr<TInitialSetupSvcClient> FSvcClient;
};

// The client work of the product's three steps.
class TCloudAdminInitialSetupPlugIn : public TZOLTInitialSetupPlugIn {
public:
    static QString PlugInID() { return QStringLiteral("CLOUDNOTCONFIGURED"); }

protected:
    void DoExecute() override;
};

class TDoctorInitialSetupPlugIn : public TZOLTInitialSetupPlugIn {
public:
    static QString PlugInID() { return QStringLiteral("NODOCTORS"); }

protected:
    void DoExecute() override;
};

class TOfficeInitialSetupPlugIn : public TZOLTInitialSetupPlugIn {
public:
    static QString PlugInID() { return QStringLiteral("VERIFYOFFICEINFO"); }

protected:
    void DoExecute() override;
};
