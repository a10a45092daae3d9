/*
 * Finds procedure batches by a typed part of their name and lists them in a tree list. The
 * constructor builds the one criterion row and the one result column, both tied to the batch key.
 * For a search, FillSQLStringList writes the statement and FillSQLParams binds its parameter. Both
 * ask Filtered, so the WHERE clause and the :BatchName parameter come and go together.
 */
#include "uProcedureBatchManager.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmProcedureBatchManager, TfrmZOLTSearchExTreeList)

namespace {
QString BatchText(const char *Source) {
    return QCoreApplication::translate("uProcedureBatchManager", Source);
}
} // namespace

TfrmProcedureBatchManager::TfrmProcedureBatchManager(TComponent *AOwner)
    : TfrmZOLTSearchExTreeList(AOwner) {
    SetCaption(BatchText("Procedure Batch Manager"));
    KeyField = QStringLiteral("PROCEDUREBATCHID");
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(BatchText("Standard"));
    rowBatchName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowBatchName->SetCaption(BatchText("Batch Name"));
    tlsSearch->SetKeyField(QStringLiteral("PROCEDUREBATCHID"));
    TTreeListColumn *Name = tlsSearch->CreateColumn();
    Name->SetFieldName(QStringLiteral("PROCEDUREBATCHNAME"));
    Name->SetCaption(BatchText("Batch Name"));
    Name->SetSorted(TTreeListColumnSort::csUp);
}

TfrmProcedureBatchManager::~TfrmProcedureBatchManager() = default;

void TfrmProcedureBatchManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExTreeList::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
}

void TfrmProcedureBatchManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExTreeList::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = BatchText("Procedure Batch Manager;");
    else if (Kind == 4)
        Text = BatchText("procedure batch;");
}

// Text made of blanks alone counts as no criterion, so such a search lists each batch just as
// ShowAll does.
bool TfrmProcedureBatchManager::Filtered(bool ShowAll) const {
    return !ShowAll && !rowBatchName->Text().trimmed().isEmpty();
}

void TfrmProcedureBatchManager::FillSQLStringList(TStrings &SQL, bool ShowAll) {
    SQL.Add(QStringLiteral("SELECT * FROM ProcBtch"));
    // The column is upper-cased here and the typed text in FillSQLParams; both sides must change
    // together or the match becomes case-sensitive. ESCAPE names the backslash as the character
    // that makes a following % or _ literal.
    if (Filtered(ShowAll))
        SQL.Add(QStringLiteral("WHERE UPPER(PROCEDUREBATCHNAME) LIKE :BatchName ESCAPE '\\'"));
}

void TfrmProcedureBatchManager::FillSQLParams(bool ShowAll) {
    // ParamByName may be asked for BatchName only when the WHERE clause was written. Typed "ab" is
    // bound as "%AB%", which finds the text anywhere in the name.
    if (Filtered(ShowAll))
        qrySearch->ParamByName(QStringLiteral("BatchName"))
            ->SetAsString(QLatin1Char('%') + DAWhereLikeLiteral(rowBatchName->Text().toUpper()) +
                          QLatin1Char('%'));
}

void TfrmProcedureBatchManager::ClearParams() {
    rowBatchName->SetText(QString());
    insSearch->SetFocusedRow(rowBatchName);
}
