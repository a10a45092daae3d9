#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"

class QCheckBox;
class QWidget;
struct TKelvaRecordKind;

// The two groupings of patients kept on "PatientSvc", keyed by GUID: patient classes
// ("PATIENTCLASS") and how patients came to the practice ("PATIENTREFERRALSOURCE").
KVLIB_EXPORT const TKelvaRecordKind &PatientClassRecordKind();
KVLIB_EXPORT const TKelvaRecordKind &PatientReferralSourceRecordKind();

// "Patient Class Editor": a class's name.
class KVLIB_EXPORT TfrmPatientClassEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientClassEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmPatientClassEditor(TComponent *AOwner);
    ~TfrmPatientClassEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeletePatientClass.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
};

// "Patient Class Manager": every class, with no criteria of its own.
class KVLIB_EXPORT TfrmPatientClassManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmPatientClassManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmPatientClassManager(TComponent *AOwner);
    ~TfrmPatientClassManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
};

// "Referral Source Editor": a source's name and whether it is inactive. Closes without saving
// when another session deletes the source it shows.
class KVLIB_EXPORT TfrmPatientReferralSourceEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientReferralSourceEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmPatientReferralSourceEditor(TComponent *AOwner);
    ~TfrmPatientReferralSourceEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeletePatientReferralSource.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Active.
    void NewRecord() override;

    QCheckBox *chkInactive = nullptr;
};

// "Patient Referral Source Manager": the sources by a part of the name and the active status;
// any change of a source searches again.
class KVLIB_EXPORT TfrmPatientReferralSourceManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmPatientReferralSourceManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmPatientReferralSourceManager(TComponent *AOwner);
    ~TfrmPatientReferralSourceManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
};

// The open patient-class manager brought to front, else a new one in mini-manage mode.
KVLIB_EXPORT void ManagePatientClassesMDI(QWidget *ParentForm);
// The open referral-source manager brought to front, else a new MDI one in manage mode.
KVLIB_EXPORT void ManagePatientReferralSourcesMDI(QWidget *ParentForm);
