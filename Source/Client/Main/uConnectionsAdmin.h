#pragma once

#include "uConnectionEditor.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTConnection.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TDataSource;
class TMemDataSet;
class TdxDBGrid;

// A connection list kept nowhere: the panel's scratch list.
class TZOLTConnectionListUse : public TZOLTConnectionList {
public:
    TZOLTConnectionListUse();
    ~TZOLTConnectionListUse() override;
    void WriteToStorage() override;
    void ReadFromStorage() override;
};

// The administration panel "Server Connections": the workstation's connections in order, edited
// in a scratch list until the configure window's OK calls Save. Offered before login too, so
// that a workstation without a working connection can be set up.
class TfrmZOLTConnectionsAdmin : public TfrmZOLTConfigurePanel,
                                 public IZOLTConnectionModifiedCallback {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConnectionsAdmin, TfrmZOLTConfigurePanel)
    KV_INTERFACES(TfrmZOLTConfigurePanel, IZOLTConnectionModifiedCallback)

public:
    // AConnections is the stored list to show and write back; nil takes the globals'.
    explicit TfrmZOLTConnectionsAdmin(TComponent *AOwner,
                                      TZOLTConnectionList *AConnections = nullptr);
    ~TfrmZOLTConnectionsAdmin() override;

    // The shown list into the stored one, whole or not at all.
    void DoSave() override;

    void ConnectionModified() override;

    void LoadConnections();
    // Order IDs 0, 1, 2 ... in the shown order; the current record stays current.
    void RenumberOrder();
    // Exchanges the current row's order with the row Offset away in the shown order.
    void SwapOrder(int Offset);
    void UpdateButtons();

    void itmAddClick();
    void itmEditClick();
    void itmDeleteClick();
    void itmMoveUpClick();
    void itmMoveDownClick();

    TMemDataSet *cdsConnections = nullptr;
    TDataSource *dsrConnections = nullptr;
    TdxDBGrid *grdConnections = nullptr;
    QLabel *lblEmpty = nullptr;
    QToolBar *tbrMain = nullptr;
    QMenu *popMain = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmDelete = nullptr;
    QAction *itmMoveUp = nullptr;
    QAction *itmMoveDown = nullptr;

protected:
    // The editor for Add and Edit; the product's answers its own.
    virtual TfrmZOLTConnectionEditor *NeedConnectionEditor();
    // The delete question; true for Yes.
    virtual bool ConfirmDelete();
    TZOLTFormHandler *PanelFormHandler() const { return ConfigFormHandler; }

    void FormShow(TObject *Sender) override;
    void hideEvent(QHideEvent *Event) override;

private:
    TZOLTConnectionList *Connections() const;
    // The order IDs in the shown order.
    QList<int> ShownOrder() const;
    void LocateOrder(int OrderID);

    TZOLTConnectionList *FConnections = nullptr;
};

// The product's panel.
class TfrmConnectionsAdmin : public TfrmZOLTConnectionsAdmin {
    Q_OBJECT
    KV_CLASS(TfrmConnectionsAdmin, TfrmZOLTConnectionsAdmin)

public:
    explicit TfrmConnectionsAdmin(TComponent *AOwner, TZOLTConnectionList *AConnections = nullptr);
    ~TfrmConnectionsAdmin() override;

protected:
    TfrmZOLTConnectionEditor *NeedConnectionEditor() override;
};
