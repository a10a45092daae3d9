#pragma once

#include "uZOLTConfigureInclude.h"
#include "uZOLTDBForm.h"

#include <memory>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class TZOLTPlugInConsumerHelper;

// The configuration panel "Task Setup": which task types (the task-action items of the loaded
// modules) the logged-in user sees in the Tasks window, kept as his rows of TASKSUSR. A stored
// type that no module registers is not shown, and goes with the next save.
class TfrmTaskSetup : public TfrmZOLTDBForm, public IZOLTConfigurePlugInWrapperIntf {
    Q_OBJECT
    KV_CLASS(TfrmTaskSetup, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTConfigurePlugInWrapperIntf, IZOLTConfigurePlugInIntf,
                  IZOLTPlugInItemPanelIntf)

public:
    explicit TfrmTaskSetup(TComponent *AOwner);
    ~TfrmTaskSetup() override;

    // Embeds the panel in the parent and fills both lists.
    void Prepare(QWidget *AParent) override;
    QWidget *GetWinControl() override { return this; }
    void FreePanel() override;
    bool CheckValidity() override { return true; }
    // Replaces the user's rows with the selected types, all in one call.
    void Save() override;
    void SetFormHandler(TZOLTFormHandler *AFormHandler) override { FFormHandler = AFormHandler; }
    void SetMasterForm(QWidget *AMasterForm) { FMasterForm = AMasterForm; }
    void Show() override;

    // The highlighted type of one list to the other; nothing when it has none.
    void SelectType();
    void UnselectType();

    QGroupBox *grpTasks = nullptr;
    QTreeWidget *lstAvailable = nullptr;
    QTreeWidget *lstSelected = nullptr;
    QPushButton *btnSelect = nullptr;
    QPushButton *btnUnselect = nullptr;

private:
    void Load();

    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelper;
    TZOLTFormHandler *FFormHandler = nullptr;
    QWidget *FMasterForm = nullptr;
};

// The item's object: the panel, made when the configuration window first shows it.
class TConfigTaskSetupWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TConfigTaskSetupWrapper();
};
