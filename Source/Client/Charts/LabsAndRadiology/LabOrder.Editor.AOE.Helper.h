#pragma once

#include "RTL/Interfaces.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ILabOrderSvc;
class TDAMemDataTable;
class TInspector;
class TInspectorRow;
class TLabOrderAOEQuestion;
class TLabOrderAOEQuestionList;

// The questions one test of an order asks; owns the list the server answered.
struct TAOE {
    TAOE();
    TAOE(const TAOE &) = delete;
    TAOE &operator=(const TAOE &) = delete;
    ~TAOE();

    QString LabTestID;
    QString LabTestName;
    std::unique_ptr<TLabOrderAOEQuestionList> QuestionList;
};

// The ask-at-order-entry questions of an order's tests as rows of an inspector, one category
// per test that asks any, a question's row after its data type; the stored answers go into the
// rows and back into the answers table ("LabOrderTestsAOE": LABTESTAOEID, LABTESTAOEVALUEID,
// LABTESTAOEVALUE, LABORDERID). A required question's caption is drawn red.
class TAOEHelper {
public:
    TAOEHelper(TInterfacePtr<ILabOrderSvc> LabOrderSvc, TDAMemDataTable *ValuesTable,
               TInspector *Inspector);
    TAOEHelper(const TAOEHelper &) = delete;
    TAOEHelper &operator=(const TAOEHelper &) = delete;
    ~TAOEHelper();

    void SetLabOrderID(const QString &LabOrderID) { FLabOrderID = LabOrderID; }
    // The questions of each test (parallel arrays) asked of the server in order, then the rows
    // rebuilt; a failure of the server is raised with the rows as they were.
    void LoadAOE(const QString &LabID, const QStringList &LabTestIDs,
                 const QStringList &LabTestNames);
    // The stored answers of the questions shown into their rows.
    void ReadValues();
    // The answers table becomes the rows' answers: one new row per answered question.
    void WriteValues();
    // No required question is unanswered.
    bool CheckValidity() const;

    // The question a row asks; nullptr for a category row or none.
    const TLabOrderAOEQuestion *QuestionOf(TInspectorRow *Row) const;
    // The row of a question; nullptr when it is not shown.
    TInspectorRow *RowOf(const QString &LabTestAOEID) const;

private:
    void RebuildGrid();
    bool IsRequiredRow(TInspectorRow *Row) const;

    TInterfacePtr<ILabOrderSvc> FLabOrderSvc;
    TInspector *FInspector;
    TDAMemDataTable *FValuesTable;
    std::vector<std::unique_ptr<TAOE>> FAOEList;
    // Rows in the inspector's order with their questions, owned by the inspector and the lists.
    std::vector<std::pair<TInspectorRow *, const TLabOrderAOEQuestion *>> FAOERowDict;
    QHash<QString, TInspectorRow *> FAOEQuestionIDDict;
    QString FLabOrderID;
};
