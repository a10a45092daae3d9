/*
 * Builds a data-entry window from a record-kind description. The constructor turns the described
 * fields into field definitions of tblMain and, in the default layout, into label and edit pairs
 * stacked downwards. Each edit is entered in the field-to-control map, through which EditOf and
 * the rule check get from a field name back to its control. Saving runs the base's save first and
 * then applies the table's updates.
 */
#include "uKelvaRecordKindEditor.h"

#include "uKelvaRecordKind.h"

#include "UI/DBCtrls.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <QLabel>

KV_DEFINE_CLASS(TfrmKelvaRecordKindEditor, TfrmKelvaEditorDA)

namespace {
constexpr int LabelLeft = 12;
constexpr int EditLeft = 110;
constexpr int EditWidth = 260;
constexpr int RowHeight = 28;
} // namespace

// Only a reference to Kind is kept, so the description must outlive the window.
TfrmKelvaRecordKindEditor::TfrmKelvaRecordKindEditor(TComponent *AOwner,
                                                     const TKelvaRecordKind &Kind,
                                                     bool DefaultLayout)
    : TfrmKelvaEditorDA(AOwner)
    , FKind(Kind) {
    SetCaption(Kind.EditorCaption);
    svcMain->SetServiceName(Kind.ServiceName);
    tblMain->SetLogicalName(Kind.EditorTable);
    for (const TKelvaRecordKindField &Field : Kind.EditorFields) {
        TFieldDef &Def = tblMain->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
        // The key is matched without regard to case, and the flag is added to those the definition
        // already has.
        if (Field.FieldName.compare(Kind.KeyField, Qt::CaseInsensitive) == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(Kind.KeyField);
    // A field without a caption has its definition by now but gets no edit here.
    if (DefaultLayout)
        for (const TKelvaRecordKindField &Field : Kind.EditorFields)
            if (!Field.Caption.isEmpty())
                AddLabelledEdit(Field);
}

TfrmKelvaRecordKindEditor::~TfrmKelvaRecordKindEditor() = default;

TDBEdit *TfrmKelvaRecordKindEditor::AddLabelledEdit(const TKelvaRecordKindField &Field) {
    auto *Edit = new TDBEdit(this);
    Edit->SetName(QStringLiteral("edt") + Field.FieldName);
    Edit->SetParent(this);
    // FNextTop starts at 12 and grows by 28, so the edits sit at 12, 40, 68 and so on.
    Edit->SetBounds(EditLeft, FNextTop, EditWidth, 21);
    Edit->SetDataSource(dsrMain);
    Edit->SetDataField(Field.FieldName);
    if (Field.Size > 0)
        Edit->setMaxLength(Field.Size);
    auto *Label = new QLabel(Field.Caption, this);
    // The width is 110 - 12 - 6 = 92, which leaves a gap of 6 before the edit.
    Label->setGeometry(LabelLeft, FNextTop + 3, EditLeft - LabelLeft - 6, 17);
    Label->setBuddy(Edit);
    FieldToControlMapList()->Add(tblMain, Edit);
    FNextTop += RowHeight;
    return Edit;
}

TDBEdit *TfrmKelvaRecordKindEditor::EditOf(const QString &FieldName) const {
    TZOLTEditorFieldControlMap *Map = FieldToControlMapList()->Find(FKind.EditorTable, FieldName);
    // The cast also gives nullptr when the mapped control is not a TDBEdit.
    return Map ? dynamic_cast<TDBEdit *>(Map->Control) : nullptr;
}

QString TfrmKelvaRecordKindEditor::NeedTableName() {
    return FKind.DatabaseTable;
}

QString TfrmKelvaRecordKindEditor::NeedDataID() {
    return FKind.DataID;
}

QString TfrmKelvaRecordKindEditor::NeedDataName(bool Capitalised) {
    return FKind.DataName(Capitalised);
}

bool TfrmKelvaRecordKindEditor::CheckValidity() {
    if (!TfrmKelvaEditorDA::CheckValidity())
        return false;
    // The rules judge what the edits show, also the one that still has the focus.
    if (tblMain->State() == TDataSetState::dsEdit || tblMain->State() == TDataSetState::dsInsert)
        tblMain->UpdateRecord();
    for (const TKelvaRecordKindRule &Rule : FKind.Rules) {
        // An empty message means the rule is met; a rule without a Check function counts as met.
        const QString Message = Rule.Check ? Rule.Check(*tblMain) : QString();
        if (Message.isEmpty())
            continue;
        TZOLTEditorFieldControlMap *Map =
            FieldToControlMapList()->Find(FKind.EditorTable, Rule.FieldName);
        // A rule whose field has no mapped control reports at the window itself, so its message is
        // not lost.
        IssueAtControl(Map ? Map->Control : static_cast<QWidget *>(this), QStringLiteral("Problem"),
                       Message, TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmKelvaRecordKindEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    ApplyTableUpdates();
}
