/*
 * Lists one user's quick free texts in a grid and passes editing and deleting to the routines of
 * uQuickFreeTextEditor. MiniManage sets the user before the search can run, since the query is
 * bound to FUserID. The grid is not refreshed directly after an edit or a deletion: the messages
 * those routines send come back through HandMessage, which searches again.
 */
#include "uQuickFreeTextManager.h"
#include "uQuickFreeTextEditor.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmQuickFreeTextManager, TfrmZOLTSearchExGrid)

namespace {
QString QfmText(const char *Source) {
    return QCoreApplication::translate("uQuickFreeTextManager", Source);
}
} // namespace

TfrmQuickFreeTextManager::TfrmQuickFreeTextManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    SetCaption(QfmText("Quick Free Text Manager"));
    // Must name a column of the search result; FocusedQuickFreeTextID reads the same one.
    KeyField = QStringLiteral("QUICKFREETEXTID");
    SetHelpContext(1317);
    grdSearch->CreateColumn(QStringLiteral("QUICKFREETEXTNAME"))
        ->SetCaption(QfmText("Description"));
}

TfrmQuickFreeTextManager::~TfrmQuickFreeTextManager() = default;

bool TfrmQuickFreeTextManager::MiniManage(int UserID, QWidget *ParentForm) {
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmQuickFreeTextManager>(&Application());
    // Has to come before the base MiniManage. Until it is set, FUserID is -1 and FillSQLParams
    // would search for that.
    Manager->FUserID = UserID;
    return Manager->MiniManage(ParentForm);
}

void TfrmQuickFreeTextManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
    // Quick free texts are made in the free-text section editor only.
    itmAdd->setVisible(false);
}

void TfrmQuickFreeTextManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = QfmText("Quick Free Text Manager");
    else if (Kind == 4)
        Text = QfmText("quick free text");
}

void TfrmQuickFreeTextManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                           TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    // The ID in the message is not looked at, so a change to another user's text also causes a
    // search.
    if (Msg == QuickFreeTextMessages::Saved || Msg == QuickFreeTextMessages::Deleted)
        RefreshResults();
}

// The show-all flag is ignored here and in FillSQLParams, so the list stays limited to the one
// user either way. The :UserID named here must match the parameter set there.
void TfrmQuickFreeTextManager::FillSQLStringList(TStrings &SQL, bool) {
    SQL.Add(QStringLiteral("SELECT * FROM ChTxtQk"));
    SQL.Add(QStringLiteral("WHERE UserID = :UserID"));
    SQL.Add(QStringLiteral("ORDER BY QuickFreeTextName"));
}

void TfrmQuickFreeTextManager::FillSQLParams(bool) {
    qrySearch->ParamByName(QStringLiteral("UserID"))->SetAsInteger(FUserID);
}

QString TfrmQuickFreeTextManager::FocusedQuickFreeTextID() const {
    TDataSet *Data = DataSet();
    // Guards the field read below: no dataset, a closed one or one without rows gives an empty ID,
    // on which Edit and Delete do nothing.
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    return Data->FieldByName(QStringLiteral("QUICKFREETEXTID"))->AsString();
}

void TfrmQuickFreeTextManager::Edit() {
    if (const QString ID = FocusedQuickFreeTextID(); !ID.isEmpty())
        uQuickFreeTextEditor::EditQuickFreeText(ID);
}

void TfrmQuickFreeTextManager::Delete() {
    // Passing true has the user asked first. If the answer is no, no message is sent and the list
    // stays as it is.
    if (const QString ID = FocusedQuickFreeTextID(); !ID.isEmpty())
        uQuickFreeTextEditor::DeleteQuickFreeText(ID, true, this);
}
