#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uKelvaRecordPopup.h"
#include "uPharmacyDataIncludeShared.h"
#include "uZOLTPlugInManager.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QWidget;
class TDataSet;
class TReferLocationManagerSearch;
class IZOLTSearchSelectResult;

// "Referring Location Manager": a row per referring location and provider (a location without
// providers gives one row of its own), found by the server's ReferLocationManager from a search
// structure; registered as the manager of "REFERRALLOCATION" with its navigator and
// fax-recipient items. It selects locations, or with SelectDoctors providers.
class KVLIB_EXPORT TfrmReferManager final : public TfrmKelvaRecordKindManager,
                                            public IFaxRecipientPlugInIntf,
                                            public IZOLTPlugInItemIntf {
    Q_OBJECT
    KV_CLASS(TfrmReferManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IFaxRecipientPlugInIntf, IZOLTPlugInItemIntf)

public:
    explicit TfrmReferManager(TComponent *AOwner);
    ~TfrmReferManager() override;

    // The empty entry and the specialties, for "Field".
    void FormCreate(TObject *Sender) override;
    // Providers are chosen (every row has one; the key is REFERDOCTORID), not locations.
    void SetSelectDoctors(bool Value);
    bool SelectDoctors() const { return FSelectDoctors; }

    // The current row as a fax recipient: the provider's full name, or the location's name on a
    // row without provider; the fax number as shown, empty when there is none. False without a
    // row.
    bool CurrentFaxRecipient(QString &Name, QString &FaxNumber) const;
    // Several locations, each chosen row to Callback.
    void GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) override;
    // The grid's key of the current row, made once per location and provider of a search.
    QString CurrentRowKey() const;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowLocationName = nullptr;
    TInspectorTextRow *rowLastName = nullptr;
    TInspectorTextRow *rowFirstName = nullptr;
    TInspectorTextRow *rowMiddleName = nullptr;
    TInspectorPickRow *rowField = nullptr;
    TInspectorPickRow *rowLocationActiveStatus = nullptr;
    TInspectorPickRow *rowDoctorActiveStatus = nullptr;
    QWidget *pnlAddress = nullptr;
    QLabel *lblStreet = nullptr;
    QLabel *lblStreet2 = nullptr;
    QLabel *lblCSZ = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The texts empty, "Field" empty, both statuses "Active Only", the focus on the location.
    void ClearParams() override;
    // Opens the location of the row.
    void Edit() override;

private:
    void CalcFields(TDataSet *Data);
    void ShowAddress();

    std::unique_ptr<TReferLocationManagerSearch> FSearch;
    QHash<QPair<int, int>, QString> FRowKeys;
    bool FSelectDoctors = false;
};

KVLIB_EXPORT void ManageReferLocationsMDI(QWidget *ParentForm);
// Managers in select mode (several rows when AllowMultiSelect) handing the chosen providers'
// or locations' keys to Result.
KVLIB_EXPORT void SelectReferDoctor(QWidget *ParentForm, IZOLTSearchSelectResult *Result,
                                    bool AllowMultiSelect);
KVLIB_EXPORT void SelectReferLocation(QWidget *ParentForm, IZOLTSearchSelectResult *Result,
                                      bool AllowMultiSelect);
// Chooses locations (several) as fax recipients: each chosen row's name and fax number go to
// Recipient.
KVLIB_EXPORT TfrmReferManager *
GetReferFaxRecipients(QWidget *ParentForm,
                      std::function<void(const QString &Name, const QString &FaxNumber)> Recipient);

// The pop-up menus of a referring provider's and a referring location's key field: search (the
// manager in select mode, the chosen key into the field), add a location, and edit the
// provider (in its location's editor) or the location.
class KVLIB_EXPORT TpopReferDoctor : public TpopKelvaRecord {
    Q_OBJECT

public:
    TpopReferDoctor(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);
    ~TpopReferDoctor() override;
};

class KVLIB_EXPORT TpopReferLocation : public TpopKelvaRecord {
    Q_OBJECT

public:
    TpopReferLocation(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);
    ~TpopReferLocation() override;
};
