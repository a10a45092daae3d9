/*
 * Lists the current user's quick picks in a search grid and passes Add, Edit and Delete on to the
 * quick-pick editor's routines. The query comes in two steps, the statement with a :UserID
 * parameter and then its value. The commands do not reload the grid themselves; the saved and
 * deleted messages do, so a change made from another window shows up as well.
 */
#include "uOrdersQuickManager.h"
#include "uOrdersEditor.h"
#include "uOrdersQuickEditor.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmOrdersQuickManager, TfrmZOLTSearchExGrid)

namespace {
QString OqmText(const char *Source) {
    return QCoreApplication::translate("uOrdersQuickManager", Source);
}
} // namespace

TfrmOrdersQuickManager::TfrmOrdersQuickManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    SetCaption(OqmText("Orders Quick Manager"));
    KeyField = QStringLiteral("PROCEDUREQUICKID");
    // Each field name must match a column selected in FillSQLStringList; the captions are
    // translated as the columns are made.
    for (const auto &[Field, Caption] :
         {std::pair{"ProcedureCode", "Code"}, std::pair{"ProcedureCodeName", "Procedure"},
          std::pair{"GroupName", "Group"}})
        grdSearch->CreateColumn(QLatin1String(Field))->SetCaption(OqmText(Caption));
}

TfrmOrdersQuickManager::~TfrmOrdersQuickManager() = default;

void TfrmOrdersQuickManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
}

void TfrmOrdersQuickManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = OqmText("Orders Quick Manager");
    else if (Kind == 4)
        Text = OqmText("order quick select");
}

void TfrmOrdersQuickManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                         TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    // Both messages lead to a full reload, so the ID they carry is not needed here.
    if (Msg == OrderMessages::QuickSaved || Msg == OrderMessages::QuickDeleted)
        RefreshResults();
}

// The inner join leaves out a pick whose procedure has no row in ProcCode. The parameter name must
// stay the same as the one bound in FillSQLParams.
void TfrmOrdersQuickManager::FillSQLStringList(TStrings &SQL, bool) {
    SQL.Add(QStringLiteral(
        "SELECT ChProcQk.ProcedureQuickID, ChProcQk.ProcedureCodeID, ChProcQk.GroupName, "
        "ProcCode.ProcedureCode, ProcCode.ProcedureCodeName FROM ChProcQk"));
    SQL.Add(QStringLiteral(
        "INNER JOIN ProcCode ON ProcCode.ProcedureCodeID = ChProcQk.ProcedureCodeID"));
    SQL.Add(QStringLiteral("WHERE ChProcQk.UserID = :UserID"));
}

void TfrmOrdersQuickManager::FillSQLParams(bool) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Without a login -1 is bound, so the parameter has a value in that case too.
    qrySearch->ParamByName(QStringLiteral("UserID"))
        ->SetAsInteger(Globals && Globals->Login ? Globals->Login->UserID : -1);
}

// The key of the grid's current row, or an empty string when there is no dataset, it is closed or
// it has no rows. Edit and Delete take the empty string as nothing to do.
QString TfrmOrdersQuickManager::FocusedQuickID() const {
    TDataSet *Data = DataSet();
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    return Data->FieldByName(QStringLiteral("ProcedureQuickID"))->AsString();
}

void TfrmOrdersQuickManager::Add() {
    // The 0 opens the editor with no procedure chosen.
    uOrdersQuickEditor::AddOrderQuick(0, this);
}

void TfrmOrdersQuickManager::Edit() {
    if (const QString ID = FocusedQuickID(); !ID.isEmpty())
        uOrdersQuickEditor::EditOrderQuick(ID, this);
}

void TfrmOrdersQuickManager::Delete() {
    // Passing true for Verify makes the routine ask the user before it deletes.
    if (const QString ID = FocusedQuickID(); !ID.isEmpty())
        uOrdersQuickEditor::DeleteOrderQuick(ID, true, this);
}
