#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uKelvaRecordPopup.h"

#include <QString>

#include <memory>

class QWidget;
class IZOLTSearchSelectResult;
class TDataSet;
class TFacilityManagerSearch;

// "Facility Manager": the facilities by name, found by the server's FacilityManager from a
// search structure; registered as the manager of "Facilites" with its navigator item.
class KVLIB_EXPORT TfrmFacilityManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmFacilityManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmFacilityManager(TComponent *AOwner);
    ~TfrmFacilityManager() override;

    // The current row as a fax recipient: its name, and its fax number as shown, empty when it
    // has none.
    void CurrentFaxRecipient(QString &Name, QString &FaxNumber) const;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TFacilityManagerSearch> FSearch;
};

KVLIB_EXPORT void ManageFacilitiesMDI(QWidget *ParentForm);
// A facility manager in select mode, several rows allowed; the chosen keys go to Result.
KVLIB_EXPORT void MultiSelectFacility(QWidget *ParentForm, IZOLTSearchSelectResult *Result);

// The pop-up menu of a facility key field: "&Search for facility" (the chosen key into the
// field), "&Add a new facility", "&Edit currently selected facility".
class KVLIB_EXPORT TpopFacility : public TpopKelvaRecord {
    Q_OBJECT

public:
    TpopFacility(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);
    ~TpopFacility() override;
};
