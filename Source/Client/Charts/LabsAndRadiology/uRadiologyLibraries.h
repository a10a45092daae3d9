#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QCheckBox;
class QTabWidget;
class TDBEdit;
class TKelvaCommentsPage;
class TRadiologyFacilityManagerSearch;
class TRadiologyTestManagerSearch;
class TZOLTDBPhoneEdit;
struct TKelvaRecordKind;

// The two radiology libraries of "RadiologySvc": the facilities that perform orders
// ("RADIOLOGYFACILITY") and the tests they perform ("RADIOLOGYTEST"), each searched by name and
// active status in its manager and kept in its editor.
const TKelvaRecordKind &RadiologyFacilityRecordKind();
const TKelvaRecordKind &RadiologyTestRecordKind();

// "Radiology Facility Manager".
class TfrmRadiologyFacilityManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmRadiologyFacilityManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmRadiologyFacilityManager(TComponent *AOwner);
    ~TfrmRadiologyFacilityManager() override;

    // The current row's; empty without a row.
    QString RadiologyFacilityID() const;
    QString RadiologyFacilityName() const;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TRadiologyFacilityManagerSearch> FSearch;
};

// "Radiology Test Manager".
class TfrmRadiologyTestManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmRadiologyTestManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmRadiologyTestManager(TComponent *AOwner);
    ~TfrmRadiologyTestManager() override;

    QString RadiologyTestID() const;
    QString RadiologyTestName() const;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TRadiologyTestManagerSearch> FSearch;
};

// A facility: name, address (the city and state follow the zip code), phones, active status
// and rich-text comments, made on the first visit of their page.
class TfrmRadiologyFacilityEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmRadiologyFacilityEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmRadiologyFacilityEditor(TComponent *AOwner);
    ~TfrmRadiologyFacilityEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // RadiologySvc.DeleteRadiologyFacility (refused while orders name it).
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // "Information" first, comments dropped, active.
    void NewRecord() override;
    void OpenDatasets() override;
    // The comments when their page was opened (none left: the field cleared), then the row.
    void SaveChanges() override;

    TDBEdit *edtName = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    TZOLTDBPhoneEdit *edtPhone = nullptr;
    TZOLTDBPhoneEdit *edtFax = nullptr;
    QCheckBox *chkInactive = nullptr;
    std::unique_ptr<TKelvaCommentsPage> Comments;

private:
    void ResetPages();
};

// A test: name, LOINC code and active status.
class TfrmRadiologyTestEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmRadiologyTestEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmRadiologyTestEditor(TComponent *AOwner);
    ~TfrmRadiologyTestEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // RadiologySvc.DeleteRadiologyTest (refused while orders name it).
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;

    QCheckBox *chkInactive = nullptr;
};

namespace uRadiologyLibraries {
// A manager of the application in select mode for Caller, one record at a time: the chosen key
// goes to Receiver, which reads the manager's accessors.
void SelectRadiologyFacility(QWidget *Caller, IZOLTSearchSelectResult *Receiver);
void SelectRadiologyTest(QWidget *Caller, IZOLTSearchSelectResult *Receiver);
} // namespace uRadiologyLibraries
