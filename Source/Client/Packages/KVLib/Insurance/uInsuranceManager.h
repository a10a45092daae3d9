#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordPopup.h"
#include "uKelvaSearchExGridDA.h"

#include "KVSvrCore_Intf.h"

#include "RTL/Interfaces.h"

#include <QObject>
#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QLabel;
class QMenu;
class QWidget;
class TDataSet;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;

// "Insurance Manager": the companies by the insurance service's InsuranceManager search
// (company and group name anywhere in the name, in any case; active status), with the mailing
// address of the highlighted company under the grid. Registered as the manager of "Insurance
// Companies" and on the main navigator.
class KVLIB_EXPORT TfrmInsuranceManager final : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmInsuranceManager(TComponent *AOwner);
    ~TfrmInsuranceManager() override;

    // The current result row's values.
    int InsuranceID() const;
    QString InsuranceName() const;
    QString InsuranceGroupName() const;

    QString PKValue() override;
    void FormNeedString(int Kind, QString &Text) override;
    // The search sent with the last request.
    const TInsuranceManagerSearch &Search() const { return *FSearch; }

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowCompanyName = nullptr;
    // "Any", "Active Only", "Inactive Only".
    TInspectorPickRow *rowActiveStatus = nullptr;
    TInspectorTextRow *rowGroupName = nullptr;
    // "Mailing Address of Highlighted Insurance Company".
    QWidget *pnlMailingAddress = nullptr;
    QLabel *lblStreet = nullptr;
    QLabel *lblStreet2 = nullptr;
    QLabel *lblCSZ = nullptr;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    // A new search structure for the request: ShowAll alone, or the criteria.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Empty names, "Active Only", the address panel hidden, "Company Name" focused.
    void ClearParams() override;

private:
    class TRowLink;
    void UpdateMailingAddress();

    std::unique_ptr<TInsuranceManagerSearch> FSearch;
    std::unique_ptr<TRowLink> FRowLink;
};

// An MDI "Insurance Manager".
KVLIB_EXPORT void ManageInsuranceMDI(QWidget *ParentForm);
// The manager in select mode, one company or several; the choice goes to ResultIntf.
KVLIB_EXPORT void SelectInsurance(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
KVLIB_EXPORT void MultiSelectInsurance(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);

// The pop-up menu of a field holding an InsuranceID: "&PowerSearch for Insurance Company" (the
// default: the manager in select mode; the chosen ID goes into the field, its dataset put into
// edit mode first), "&Add a new insurance company" and "&Edit currently selected insurance
// company" (only while the field holds a value).
class KVLIB_EXPORT TpopInsurance : public TpopKelvaRecord {
public:
    TpopInsurance(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);

    void SetInsurance(int InsuranceID) { SetKey(InsuranceID); }
};
