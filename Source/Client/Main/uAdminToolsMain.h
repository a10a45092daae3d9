#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/Interfaces.h"

#include <memory>

class QFrame;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TZOLTDataList;
class TZOLTPlugInConsumerHelper;
class TZOLTPlugInItem;
class IZOLTPlugInItemPanelIntf;

// "Admin Tools": a navigator over the administration-tool items the user may view, by group and
// title; a tool with a panel shows it on the right (in place of the one before), any other one
// is executed.
class TfrmZOLTAdminToolsMain : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAdminToolsMain, TfrmZOLTDBForm)

public:
    explicit TfrmZOLTAdminToolsMain(TComponent *AOwner);
    ~TfrmZOLTAdminToolsMain() override;

    // Centred over the parent, with the navigator filled.
    void Open(QWidget *ParentForm);
    void FillNavigator();
    virtual void RunTool(TZOLTPlugInItem *Item);

    QTreeWidget *navMain = nullptr;
    QSplitter *splMain = nullptr;
    QFrame *pnlClient = nullptr;
    QToolBar *tbrMain = nullptr;

protected:
    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelper;
    TInterfacePtr<IZOLTPlugInItemPanelIntf> FCurr;

private:
    void FreeCurrent();
};

// The product's window: the action log hears of it and of every tool run; the navigator keeps
// its width per user.
class TfrmAdminToolsMain : public TfrmZOLTAdminToolsMain {
    Q_OBJECT
    KV_CLASS(TfrmAdminToolsMain, TfrmZOLTAdminToolsMain)

public:
    explicit TfrmAdminToolsMain(TComponent *AOwner);
    ~TfrmAdminToolsMain() override;

    void RunTool(TZOLTPlugInItem *Item) override;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
    int FNavWidth = 0;
    bool FShown = false;
};

// The navigator's "Admin Tools": opens a new window.
TZOLTPlugInFactoryProc AdminToolsWindowFactory();
