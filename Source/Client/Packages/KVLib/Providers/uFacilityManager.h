#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uKelvaRecordPopup.h"
#include "uPharmacyDataIncludeShared.h"
#include "uZOLTPlugInManager.h"

#include <QString>

#include <memory>

class QWidget;
class IZOLTSearchSelectResult;
class TDataSet;
class TFacilityManagerSearch;

// "Facility Manager": the facilities by name, found by the server's FacilityManager from a
// search structure; registered as the manager of "Facilites" with its navigator item and as a
// recipient list of the fax window.
class KVLIB_EXPORT TfrmFacilityManager final : public TfrmKelvaNameStatusManager,
                                               public IFaxRecipientPlugInIntf,
                                               public IZOLTPlugInItemIntf {
    Q_OBJECT
    KV_CLASS(TfrmFacilityManager, TfrmKelvaNameStatusManager)
    KV_INTERFACES(TfrmKelvaNameStatusManager, IFaxRecipientPlugInIntf, IZOLTPlugInItemIntf)

public:
    explicit TfrmFacilityManager(TComponent *AOwner);
    ~TfrmFacilityManager() override;

    // The current row as a fax recipient: its name, and its fax number as shown, empty when it
    // has none; false without a row.
    bool CurrentFaxRecipient(QString &Name, QString &FaxNumber) const;
    // Several facilities, each chosen one to Callback.
    void GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) override;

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
