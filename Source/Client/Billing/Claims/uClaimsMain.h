#pragma once

#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Interfaces.h"

#include <QPointer>
#include <QString>

#include <memory>

class QTabWidget;
class TEDIRASManagement;
class TfrmSubmitClaims;

// The Claims Workshop: the pages a user may see ("Submission / Status", "Audit Trails",
// "Electronic Remits", "Sent Claims"), each built when its tab is chosen and freed when another
// is; the dial-up entries its runs asked to hang up are hung up when it closes.
class TfrmClaimsMain : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmClaimsMain, TfrmZOLTForm)

public:
    explicit TfrmClaimsMain(TComponent *AOwner);
    ~TfrmClaimsMain() override;

    // Shows the first page the user may see; without any, says so and closes.
    void Open(QWidget *AParentForm);
    void FormClose(TObject *Sender, TCloseAction &Action) override;
    // Not while a page is gathering or sending: its loop keeps painting and must not lose its form.
    bool CloseQuery() override;

    bool Busy() const;
    // The page shown: the submission list, or nullptr on another page.
    TfrmSubmitClaims *SubmitClaims() const { return FSubmit; }
    TEDIRASManagement &RASManagement() { return *FRASMgr; }
    // The tabs in order, by caption.
    QStringList TabCaptions() const;

    QTabWidget *pgeMain = nullptr;

private:
    void BuildPage(int Index);
    void FreePage();

    std::unique_ptr<TEDIRASManagement> FRASMgr;
    QPointer<TfrmSubmitClaims> FSubmit;
    TInterfacePtr<IZOLTPlugInItemPanelIntf> FPanel;
    int FShown = -1;
    bool FBusy = false;
};

// The navigator item's object: brings an open workshop to the front, else opens one.
class TClaimsMainWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
