/*
 * Lists one user's quick picks of one broker in a search grid and hands editing and deleting to
 * the uQuickPickEditor routines. MiniManage stores the user and broker in the form first, because
 * the search binds both as parameters when its SQL runs. Edit and Delete change nothing in the
 * grid themselves; the editor unit's saved and deleted messages come back through HandMessage,
 * which runs the search again.
 */
#include "uQuickPickManager.h"
#include "uQuickPickEditor.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmQuickPickManager, TfrmZOLTSearchExGrid)

namespace {
QString QpmText(const char *Source) {
    return QCoreApplication::translate("uQuickPickManager", Source);
}
} // namespace

TfrmQuickPickManager::TfrmQuickPickManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    SetCaption(QpmText("Quick Pick Manager"));
    KeyField = QStringLiteral("QUICKPICKID");
    grdSearch->CreateColumn(QStringLiteral("QUICKPICKNAME"))->SetCaption(QpmText("Description"));
}

TfrmQuickPickManager::~TfrmQuickPickManager() = default;

bool TfrmQuickPickManager::MiniManage(int UserID, const QString &TemplateBrokerID,
                                      QWidget *ParentForm) {
    // FUserID starts as -1 and the broker ID empty, so both are filled in before the instance's
    // own MiniManage shows the form and searches.
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmQuickPickManager>(&Application());
    Manager->FUserID = UserID;
    Manager->FTemplateBrokerID = TemplateBrokerID;
    return Manager->MiniManage(ParentForm);
}

void TfrmQuickPickManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
    // Quick picks are made in the template selection form only.
    itmAdd->setVisible(false);
}

void TfrmQuickPickManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = QpmText("Quick Pick Manager");
    else if (Kind == 4)
        Text = QpmText("quick pick");
}

void TfrmQuickPickManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    // The message's IDs are not compared with this manager's user or broker, so a quick pick of
    // another broker refreshes the grid as well.
    if (Msg == QuickPickMessages::Saved || Msg == QuickPickMessages::Deleted)
        RefreshResults();
}

void TfrmQuickPickManager::FillSQLStringList(TStrings &SQL, bool) {
    SQL.Add(QStringLiteral("SELECT * FROM ChTmpQpk"));
    SQL.Add(QStringLiteral("WHERE UserID = :UserID AND TemplateBrokerID = :TemplateBrokerID"));
}

void TfrmQuickPickManager::FillSQLParams(bool) {
    // The parameter names have to match those in FillSQLStringList.
    qrySearch->ParamByName(QStringLiteral("UserID"))->SetAsInteger(FUserID);
    qrySearch->ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(FTemplateBrokerID);
}

QString TfrmQuickPickManager::FocusedQuickPickID() const {
    TDataSet *Data = DataSet();
    // Edit and Delete treat the empty result as nothing chosen and return quietly, as with a
    // search that found no rows.
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    return Data->FieldByName(QStringLiteral("QUICKPICKID"))->AsString();
}

void TfrmQuickPickManager::Edit() {
    if (const QString ID = FocusedQuickPickID(); !ID.isEmpty())
        uQuickPickEditor::EditQuickPick(ID);
}

void TfrmQuickPickManager::Delete() {
    // True makes DeleteQuickPick ask for confirmation first.
    if (const QString ID = FocusedQuickPickID(); !ID.isEmpty())
        uQuickPickEditor::DeleteQuickPick(ID, true, this);
}
