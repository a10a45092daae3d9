/*
 * Runs the small form that edits one role's name. FormCreate ties the form to the ROLES table and
 * its ROLEID key, Add and Edit note the parent form, and CheckDatasetDataSource switches to the
 * panel's roles when that parent is the user management panel. CheckValidity refuses a blank name,
 * and SaveChanges posts the row, applying it to the database itself only when the parent is not
 * that panel.
 */
#include "uZOLTRoleEditor.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTConfigUserManagement.h"
#include "uZOLTGlobals.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QCoreApplication>
#include <QFormLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTRoleEditor", Text);
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTRoleEditor, TfrmZOLTEditor)

TfrmZOLTRoleEditor::TfrmZOLTRoleEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    edtRoleName = NewDBEdit(QStringLiteral("edtRoleName"), QStringLiteral("ROLENAME"));
    Layout->addRow(Tr("Role &Name"), edtRoleName);
    cdsMain->FieldDefs().Add(QStringLiteral("ROLEID"), TFieldType::ftInteger);
}

TfrmZOLTRoleEditor::~TfrmZOLTRoleEditor() = default;

void TfrmZOLTRoleEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("ROLES");
    SetKeyField(QStringLiteral("ROLEID"));
}

bool TfrmZOLTRoleEditor::Add(QWidget *AParentForm) {
    // Stored before the base class takes over, because CheckDatasetDataSource and SaveChanges read
    // it to choose between the panel's roles and the form's own.
    FParentPanel = AParentForm;
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmZOLTRoleEditor::Edit(const QString &ID, QWidget *AParentForm) {
    FParentPanel = AParentForm;
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

void TfrmZOLTRoleEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    if (auto *Panel = dynamic_cast<TfrmZOLTConfigUserManagement *>(FParentPanel.data()))
        UseDataSet(Panel->cdsRoles);
}

bool TfrmZOLTRoleEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Moves text still pending in the controls into the record, so the field read next holds what
    // was typed. A name of spaces alone trims to nothing and is refused.
    Data->UpdateRecord();
    if (Data->FieldByName(QStringLiteral("ROLENAME"))->AsString().trimmed().isEmpty()) {
        IssueAtControl(edtRoleName, Tr("Problem"),
                       Tr("Role name cannot be blank.  Please enter a value for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmZOLTRoleEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    ZOLTAdminPostWithKey(dsrMain->DataSet(), QStringLiteral("ROLEID"), QStringLiteral("Roles"));
    if (!dynamic_cast<TfrmZOLTConfigUserManagement *>(FParentPanel.data()))
        ZOLTAdminApplyInTransaction({cdsMain});
}

void TfrmZOLTRoleEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = Tr("Role");
    else if (Kind == 4)
        Text = Tr("role");
}
