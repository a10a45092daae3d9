#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include <QString>

#include <functional>

class TCustomImageList;
class TDataSource;
class TdxDBGrid;
class TMemDataSet;

// Picks one of the server's databases before the login: a grid of their names and states
// (a green square for online, a red one for offline). An offline database cannot be chosen.
class KVLIB_EXPORT TfrmZOLTDatabaseSelector : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDatabaseSelector, TfrmZOLTChoice)

public:
    explicit TfrmZOLTDatabaseSelector(TComponent *AOwner);
    ~TfrmZOLTDatabaseSelector() override;

    // Centred, filled by FillDatabases, shown modally; the chosen database's name when
    // confirmed, else empty.
    QString Select();
    // Fills mdsDatabases; nothing here.
    virtual void FillDatabases();
    // Refuses an offline database with a message box.
    bool CheckValidity() override;
    void GoodClick() override;

    void FormCreate(TObject *Sender) override;

    // DatabaseName (text, 50) and Online (Boolean).
    TMemDataSet *mdsDatabases = nullptr;
    TDataSource *dsDatabases = nullptr;
    TdxDBGrid *grdDatabases = nullptr;
    // Picture 0 online, 1 offline.
    TCustomImageList *imgStatus = nullptr;

protected:
    QString FResult;
};

// Makes the selector of a class; ZOLTDatabaseSelectorClassOf<T>() gives the one of T.
using TZOLTDatabaseSelectorClass = std::function<TfrmZOLTDatabaseSelector *(TComponent *)>;

template <class T> TZOLTDatabaseSelectorClass ZOLTDatabaseSelectorClassOf() {
    return [](TComponent *AOwner) { return TfrmZOLTForm::CreateAppModal<T>(AOwner); };
}

// An application-modal selector of the class, owned by the application, asked to Select.
// Empty when the user cancels.
KVLIB_EXPORT QString ZOLTSelectDatabase(const TZOLTDatabaseSelectorClass &FormClass);
