#pragma once

#include "uPatientInclude.h"

#include "uKelvaSearchExGridDA.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class TDAMemDataTable;
class TVitalsManagerSearch;

// "Vital Reading Manager": the sets of vitals of one patient (of one day, or all), newest first,
// from the server's VitalsManager. Add enters a new set for an active vital group (a submenu
// when there are several; with none the user is offered the group editor), Edit and Delete go
// to the vitals editor's functions. Sets saved or deleted for the patient refresh it.
class TfrmVitalsManager final : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmVitalsManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmVitalsManager(TComponent *AOwner);
    ~TfrmVitalsManager() override;

    // The patient's sets of the day (0: all) without criteria, over the parent.
    bool MiniManage(const PatientPassRec &Patient, QWidget *ParentForm, TDateTime ReadDate);
    using TfrmKelvaSearchExGridDA::MiniManage;

    // The active groups once the service follows the session.
    void FormCreate(TObject *Sender) override;
    // Kind 2 "VITALREADING", 3 "Vital Reading Manager".
    void FormNeedString(int Kind, QString &Text) override;
    // 76 and 158 of the patient: the search again; vital groups saved or deleted: the Add
    // action again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // "Vital Groups" changes on the server: the Add action again.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The active groups read again and the Add action made for them.
    void LoadVitalGroups();
    // A new set of the group at that place of the active groups.
    void AddForGroup(int Index);

    const PatientPassRec &Patient() const { return FPatient; }
    TDateTime ReadDate() const { return FReadDate; }
    // The active groups' IDs, in the server's order.
    const QStringList &VitalGroups() const { return FVitalGroups; }
    // The search record of the last search.
    const TVitalsManagerSearch *LastSearch() const { return FSearch.get(); }

    // The "&Add" submenu of several groups.
    QMenu *mnuAdd = nullptr;
    TDAMemDataTable *tblVitalGroups = nullptr;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override {}
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    void CalcFields(TDataSet *DataSet);

    PatientPassRec FPatient;
    TDateTime FReadDate;
    QStringList FVitalGroups;
    std::unique_ptr<TVitalsManagerSearch> FSearch;
    bool FSubscribed = false;
};

namespace uVitalsManager {
// A new vitals manager (an MDI child) of the patient's sets of the day (0: all).
TfrmVitalsManager *MiniManageVitals(const PatientPassRec &Patient, QWidget *ParentForm,
                                    TDateTime ReadDate);
// The patient as the windows pass one on, read by its ID.
PatientPassRec PatientOf(std::int32_t PatientID);
} // namespace uVitalsManager

// The current encounter's "Manage Vitals": the manager of the patient whose ID is the item's
// custom data, all dates.
class TVitalsManagerWrapper : public TZOLTInterfacedObject,
                              public IZOLTPlugInItemIntf,
                              public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
