#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

class QWidget;

// "Provider Manager": the providers read from "DoctorManager" of "DoctorSvc" with a dynamic
// where; registered as the manager of "Providers" with its navigator item.
class KVLIB_EXPORT TfrmDoctorManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmDoctorManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmDoctorManager(TComponent *AOwner);
    ~TfrmDoctorManager() override;

    // "Any" and the specialties, for "Provider's Field".
    void FormCreate(TObject *Sender) override;
    // FULLNAME of the current row.
    QString FullName() const;

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowLastName = nullptr;
    TInspectorTextRow *rowFirstName = nullptr;
    TInspectorTextRow *rowMiddleName = nullptr;
    TInspectorPickRow *rowDoctorField = nullptr;
    TInspectorPickRow *rowSex = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    // Parts of the three names in any case, the field unless "Any", the sex and the active
    // status, joined with and. Nothing with ShowAll.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
};

KVLIB_EXPORT void ManageDoctorsMDI(QWidget *ParentForm);
