/*
 * Shows the ask-at-order-entry questions of an order's tests in an inspector and carries the
 * answers between its rows and a table in memory. LoadAOE fetches a question list per test and
 * rebuilds the rows; ReadValues then copies stored answers into them, and WriteValues goes the
 * other way. Two look-ups lead from rows to questions and back: a vector in display order and a
 * hash by question ID, both refilled by RebuildGrid. They hold plain pointers into the inspector
 * and FAOEList, so they are good only while those stay unchanged.
 */
#include "LabOrder.Editor.AOE.Helper.h"

#include "uZOLTLib.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/Inspector.h"

#include <QScopeGuard>

// Defined here, where the question list's type is complete: the header only declares it, and the
// unique_ptr must be able to delete it.
TAOE::TAOE() = default;
TAOE::~TAOE() = default;

TAOEHelper::TAOEHelper(TInterfacePtr<ILabOrderSvc> LabOrderSvc, TDAMemDataTable *ValuesTable,
                       TInspector *Inspector)
    : FLabOrderSvc(std::move(LabOrderSvc))
    , FInspector(Inspector)
    , FValuesTable(ValuesTable) {
    // Only column 0, the caption, turns red; the answer keeps its colour. The handler captures
    // this, which is why the destructor has to take it off again.
    FInspector->OnDrawCell = [this](TInspectorRow *Row, int Column, TInspectorCellStyle &Style) {
        if (Column == 0 && IsRequiredRow(Row))
            Style.TextColor = clRed;
    };
}

TAOEHelper::~TAOEHelper() {
    // The inspector may outlive the helper: it must not call back into it.
    FInspector->OnDrawCell = nullptr;
}

bool TAOEHelper::IsRequiredRow(TInspectorRow *Row) const {
    const TLabOrderAOEQuestion *Question = QuestionOf(Row);
    return Question && Question->Required();
}

// A plain search through the vector. Category rows are never entered in it, so they give nullptr.
const TLabOrderAOEQuestion *TAOEHelper::QuestionOf(TInspectorRow *Row) const {
    for (const auto &[Shown, Question] : FAOERowDict)
        if (Shown == Row)
            return Question;
    return nullptr;
}

TInspectorRow *TAOEHelper::RowOf(const QString &LabTestAOEID) const {
    return FAOEQuestionIDDict.value(LabTestAOEID);
}

void TAOEHelper::LoadAOE(const QString &LabID, const QStringList &LabTestIDs,
                         const QStringList &LabTestNames) {
    Q_ASSERT(LabTestIDs.size() == LabTestNames.size());
    FAOEList.clear();
    for (int I = 0; I < LabTestIDs.size(); ++I) {
        std::unique_ptr<TLabOrderAOEQuestionList> Questions =
            FLabOrderSvc->GetLabTestAOEQuestionList(LabID, LabTestIDs[I]);
        // A test that asks nothing gets no entry, and so no empty category in the grid.
        if (!Questions || Questions->GetCount() == 0)
            continue;
        auto AOE = std::make_unique<TAOE>();
        AOE->LabTestID = LabTestIDs[I];
        AOE->LabTestName = LabTestNames.value(I);
        AOE->QuestionList = std::move(Questions);
        FAOEList.push_back(std::move(AOE));
    }
    RebuildGrid();
}

void TAOEHelper::RebuildGrid() {
    FAOERowDict.clear();
    FAOEQuestionIDDict.clear();
    FInspector->BeginUpdate();
    const auto Done = qScopeGuard([this] { FInspector->EndUpdate(); });
    FInspector->ClearRows();
    for (const auto &AOE : FAOEList) {
        auto *Category = FInspector->AddRow<TInspectorCategoryRow>();
        Category->SetCaption(AOE->LabTestName);
        for (int I = 0; I < AOE->QuestionList->GetCount(); ++I) {
            const TLabOrderAOEQuestion *Question = (*AOE->QuestionList)[I];
            TInspectorRow *Row = nullptr;
            switch (Question->DataType()) {
            case TLabOrderAOEQuestionDataType::dtPickList: {
                auto *Pick = FInspector->AddRow<TInspectorImageComboRow>(Category);
                QStringList Values, Names;
                // The entries' IDs become the row's values and their names the descriptions shown,
                // at matching positions. A question without a list still gets its row, with
                // nothing to choose from.
                if (const TZOLTIDNamePairList *Entries = Question->PickListValues())
                    for (int E = 0; E < Entries->GetCount(); ++E) {
                        Values << (*Entries)[E]->ID();
                        Names << (*Entries)[E]->Name();
                    }
                Pick->SetValues(Values);
                Pick->SetDescriptions(Names);
                Pick->SetShowDescription(true);
                Row = Pick;
                break;
            }
            case TLabOrderAOEQuestionDataType::dtDate:
                Row = FInspector->AddRow<TInspectorDateRow>(Category);
                break;
            case TLabOrderAOEQuestionDataType::dtNumber: {
                auto *Number = FInspector->AddRow<TInspectorCalcRow>(Category);
                Number->SetMaxLength(Question->MaxLength());
                Row = Number;
                break;
            }
            // Free text, and any value that matches none of the cases above, gets a plain text
            // row.
            default: {
                auto *Text = FInspector->AddRow<TInspectorTextRow>(Category);
                Text->SetMaxLength(Question->MaxLength());
                Row = Text;
                break;
            }
            }
            Row->SetCaption(Question->Question());
            FAOERowDict.emplace_back(Row, Question);
            FAOEQuestionIDDict.insert(Question->LabTestAOEID(), Row);
        }
        Category->SetExpanded(true);
    }
}

void TAOEHelper::ReadValues() {
    FInspector->BeginUpdate();
    const auto Done = qScopeGuard([this] { FInspector->EndUpdate(); });
    // An answer whose question is not shown is passed over; it stays in the table until
    // WriteValues empties it.
    for (FValuesTable->First(); !FValuesTable->Eof(); FValuesTable->Next())
        if (TInspectorRow *Row =
                RowOf(FValuesTable->FieldByName(QStringLiteral("LABTESTAOEID"))->AsString()))
            Row->SetText(FValuesTable->FieldByName(QStringLiteral("LABTESTAOEVALUE"))->AsString());
}

void TAOEHelper::WriteValues() {
    // SetLabOrderID must have been called before, because each new row carries that ID.
    Q_ASSERT(!FLabOrderID.isEmpty());
    // Text in an open cell editor may not have reached its row yet, so it is posted before the
    // rows are read.
    if (FInspector->Editing())
        FInspector->PostEditor();
    FValuesTable->DisableControls();
    const auto Enable = qScopeGuard([this] { FValuesTable->EnableControls(); });
    if (FValuesTable->Editing())
        FValuesTable->Post();
    // Deleted, not dropped: the stored answers go with the save.
    while (!FValuesTable->IsEmpty()) {
        FValuesTable->First();
        FValuesTable->Delete();
    }
    for (const auto &[Row, Question] : FAOERowDict) {
        // A blank answer leaves no record: three questions with one of them blank give two rows.
        if (Row->Text().isEmpty())
            continue;
        FValuesTable->Append();
        // Each write makes new IDs, so an answer that did not change is also stored as a new row.
        FValuesTable->FieldByName(QStringLiteral("LABTESTAOEVALUEID"))
            ->SetAsString(ZOLTLib::CreateGUIDAsString());
        FValuesTable->FieldByName(QStringLiteral("LABORDERID"))->SetAsString(FLabOrderID);
        FValuesTable->FieldByName(QStringLiteral("LABTESTAOEID"))
            ->SetAsString(Question->LabTestAOEID());
        FValuesTable->FieldByName(QStringLiteral("LABTESTAOEVALUE"))->SetAsString(Row->Text());
        FValuesTable->Post();
    }
}

// Judges by the rows' texts, so the caller has to post an open cell editor first, as the order
// editor does.
bool TAOEHelper::CheckValidity() const {
    for (const auto &[Row, Question] : FAOERowDict)
        if (Question->Required() && Row->Text().isEmpty())
            return false;
    return true;
}
