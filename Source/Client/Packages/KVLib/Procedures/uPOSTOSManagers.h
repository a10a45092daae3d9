#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

#include <memory>

class TPOSCodeCollectionManagerSearch;
class TROComplexType;
class TTOSCodeCollectionManagerSearch;

// A manager of code collections: the collections by name, found by the server's manager
// operation of the kind (its manager table's name) from a search structure.
class KVLIB_EXPORT TfrmCodeCollectionManager : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmCodeCollectionManager, TfrmKelvaNameStatusManager)

public:
    using TfrmKelvaNameStatusManager::TfrmKelvaNameStatusManager;
    ~TfrmCodeCollectionManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // A new search structure of the kind, kept until the next.
    virtual TROComplexType *NewSearch(bool ShowAll, const QString &Name, int ActiveStatus) = 0;
};

// "POS Manager", registered as the manager of "POS Codes".
class KVLIB_EXPORT TfrmPOSManager final : public TfrmCodeCollectionManager {
    Q_OBJECT
    KV_CLASS(TfrmPOSManager, TfrmCodeCollectionManager)

public:
    explicit TfrmPOSManager(TComponent *AOwner);
    ~TfrmPOSManager() override;

protected:
    TROComplexType *NewSearch(bool ShowAll, const QString &Name, int ActiveStatus) override;

private:
    std::unique_ptr<TPOSCodeCollectionManagerSearch> FSearch;
};

// "TOS Manager", registered as the manager of "TOS Codes".
class KVLIB_EXPORT TfrmTOSManager final : public TfrmCodeCollectionManager {
    Q_OBJECT
    KV_CLASS(TfrmTOSManager, TfrmCodeCollectionManager)

public:
    explicit TfrmTOSManager(TComponent *AOwner);
    ~TfrmTOSManager() override;

protected:
    TROComplexType *NewSearch(bool ShowAll, const QString &Name, int ActiveStatus) override;

private:
    std::unique_ptr<TTOSCodeCollectionManagerSearch> FSearch;
};
