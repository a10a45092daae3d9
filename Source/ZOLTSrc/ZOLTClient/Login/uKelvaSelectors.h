#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConnectionSelector.h"
#include "uZOLTDatabaseSelector.h"

#include "RTL/Interfaces.h"

class ILoginSvc;
class QFrame;
class QLabel;

// The product's selectors: an information header on a rounded panel above the grid and a
// picture panel beside it.
class KVLIB_EXPORT TfrmConnectionSelector : public TfrmZOLTConnectionSelector {
    Q_OBJECT
    KV_CLASS(TfrmConnectionSelector, TfrmZOLTConnectionSelector)

public:
    explicit TfrmConnectionSelector(TComponent *AOwner);
    ~TfrmConnectionSelector() override;

    QFrame *pnlHeader = nullptr;
    QLabel *lblHeader = nullptr;
    QLabel *imgPicture = nullptr;
};

// Lists the databases the server of the current connection offers.
class KVLIB_EXPORT TfrmDatabaseSelector : public TfrmZOLTDatabaseSelector {
    Q_OBJECT
    KV_CLASS(TfrmDatabaseSelector, TfrmZOLTDatabaseSelector)

public:
    explicit TfrmDatabaseSelector(TComponent *AOwner);
    ~TfrmDatabaseSelector() override;

    // One row per database ILoginSvc.AvailableDatabases names, in its order; the first row
    // focused.
    void FillDatabases() override;

    QFrame *pnlHeader = nullptr;
    QLabel *lblHeader = nullptr;
    QLabel *imgPicture = nullptr;

protected:
    // The login service of the session's current connection.
    virtual TInterfacePtr<ILoginSvc> LoginSvc();
};

// ZOLTSelectConnection with TfrmConnectionSelector.
KVLIB_EXPORT TZOLTConnection *SelectConnection(TZOLTConnectionList &ConnectionList);
// ZOLTSelectDatabase with TfrmDatabaseSelector.
KVLIB_EXPORT QString SelectDatabase();
