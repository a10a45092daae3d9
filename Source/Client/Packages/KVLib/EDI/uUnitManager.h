#pragma once

#include "KVLibGlobal.h"
#include "uPOSTOSManagers.h"

#include <memory>

class QWidget;
class TUnitManagerSearch;

// "Unit Manager": the units by name (anywhere in it, any case) and active status, found by the
// server's "UnitManager" from a search structure. Registered as the manager of
// "Units of Measure"; the main navigator's "Units of Measure" opens it.
class KVLIB_EXPORT TfrmUnitManager final : public TfrmCodeCollectionManager {
    Q_OBJECT
    KV_CLASS(TfrmUnitManager, TfrmCodeCollectionManager)

public:
    explicit TfrmUnitManager(TComponent *AOwner);
    ~TfrmUnitManager() override;

    const TUnitManagerSearch *Search() const { return FSearch.get(); }

protected:
    TROComplexType *NewSearch(bool ShowAll, const QString &Name, int ActiveStatus) override;

private:
    std::unique_ptr<TUnitManagerSearch> FSearch;
};

KVLIB_EXPORT void ManageUnitsMDI(QWidget *ParentForm);
