#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include <functional>

class TDataSource;
class TdxDBGrid;
class TMemDataSet;
class TZOLTConnection;
class TZOLTConnectionList;

// Picks one of the workstation's connections before the login: a grid of their names in
// OrderID order, whole rows selected. OK, a double click or Enter in the grid take the focused
// row. Closing hides the window rather than freeing it: its caller frees it.
class KVLIB_EXPORT TfrmZOLTConnectionSelector : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConnectionSelector, TfrmZOLTChoice)

public:
    explicit TfrmZOLTConnectionSelector(TComponent *AOwner);
    ~TfrmZOLTConnectionSelector() override;

    // Centred, one row per connection of the list, shown modally; the connection of the
    // focused row when confirmed, else nil.
    TZOLTConnection *Select(TZOLTConnectionList &ConnectionList);

    void FormCreate(TObject *Sender) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    // ConnectionName (text, 50), ConnectionType, ConnectionBandwithType and ORDERID; only
    // the name and the order are filled.
    TMemDataSet *mdsConnections = nullptr;
    TDataSource *dsConnections = nullptr;
    TdxDBGrid *grdConnections = nullptr;
};

// Makes the selector of a class; ZOLTConnectionSelectorClassOf<T>() gives the one of T.
using TZOLTConnectionSelectorClass = std::function<TfrmZOLTConnectionSelector *(TComponent *)>;

template <class T> TZOLTConnectionSelectorClass ZOLTConnectionSelectorClassOf() {
    return [](TComponent *AOwner) { return TfrmZOLTForm::CreateAppModal<T>(AOwner); };
}

// An application-modal selector of the class, owned by the application, asked to Select; it is
// freed afterwards. Nil when the user cancels.
KVLIB_EXPORT TZOLTConnection *ZOLTSelectConnection(const TZOLTConnectionSelectorClass &FormClass,
                                                   TZOLTConnectionList &ConnectionList);
