#pragma once

#include "uKelvaRecordKindManager.h"

#include <QString>

#include <memory>

class IZOLTSearchCheckValidity;
class IZOLTSearchSelectResult;
class TInspectorTextRow;
class TLabTestManagerSearch;
struct TKelvaRecordKind;

// "Lab Tests" (table "LabTestEditor" of "LabSvc" with its items "ReadDefinitionsByLabTest";
// manager table "LabTestManagerByLab", filled by LabTestManager).
const TKelvaRecordKind &LabTestRecordKind();

// "Lab Test Manager": the lab tests the server's LabTestManager finds by name, active status
// and, for a lab, the lab's order identifier. Opened for a lab it lists the tests that lab
// offers with their "Order Identifier"; without one, every test. The picker of tests for lab
// orders and for the tests a lab offers.
class TfrmLabTestManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmLabTestManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmLabTestManager(TComponent *AOwner);
    ~TfrmLabTestManager() override;

    // The lab the search is for (none: every test); the order identifier criterion and column
    // show only with one. A lab name that is not blank goes into the caption.
    void SetLab(const QString &LabID, const QString &LabName);
    const QString &LabID() const { return FLabID; }

    // The current row, as the callers read it (empty without one).
    QString LabIdentifier() const;
    QString LabOrderIdentifier() const;
    QString LabTestName() const;

    // Lab tests saved or deleted: the search runs again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    TInspectorTextRow *rowOrderIdentifier = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Name and order identifier blank, "Active Only", the focus on the name.
    void ClearParams() override;

private:
    QString Value(const char *FieldName) const;

    QString FLabID;
    std::unique_ptr<TLabTestManagerSearch> FSearch;
};

namespace uLabTestManager {
// The manager opened for the lab, choosing one test or several for Result (which reads the
// manager's row); its caption "Lab Test Manager - <lab name>". The answer of its Select.
int SelectLabTestsForLab(const QString &LabName, const QString &LabID, QWidget *ParentForm,
                         bool MultiSelect, IZOLTSearchCheckValidity *CheckIntf,
                         IZOLTSearchSelectResult *Result);
// Over every test.
int SelectLabTests(QWidget *ParentForm, IZOLTSearchSelectResult *Result, bool MultiSelect);
// An open manager to front, else a new MDI one managing.
void ManageLabTests(QWidget *ParentForm);
} // namespace uLabTestManager
