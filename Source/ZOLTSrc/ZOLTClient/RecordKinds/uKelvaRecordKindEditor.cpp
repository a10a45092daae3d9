/*
 * Builds an editor window from a record kind descriptor. The constructor declares the table's
 * fields, works out where the edits start and, unless told otherwise, stacks one labelled control
 * per field, with FNextTop as the running position. Bound edits and drop-downs are entered in the
 * control map, through which EditOf and the rule checks find them again. Flag boxes are kept in a
 * list of their own and are synchronised by hand: ShowFlagChecks reads the record, a click writes
 * it.
 */
#include "uKelvaRecordKindEditor.h"

#include "uKelvaRecordKind.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RO/Proxy.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

KV_DEFINE_CLASS(TfrmKelvaRecordKindEditor, TfrmKelvaEditorDA)

namespace {
constexpr int LabelLeft = 12;
constexpr int EditWidth = 260;
constexpr int RowHeight = 28;
} // namespace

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
        if (Field.FieldName.compare(Kind.KeyField, Qt::CaseInsensitive) == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(Kind.KeyField);
    // The fields start right of the widest of their captions.
    for (const TKelvaRecordKindField &Field : Kind.EditorFields)
        if (!Field.Caption.isEmpty())
            FEditLeft = std::max(FEditLeft, LabelLeft + 8 +
                                                fontMetrics().horizontalAdvance(
                                                    QString(Field.Caption).remove(u'&')));
    if (DefaultLayout)
        for (const TKelvaRecordKindField &Field : Kind.EditorFields) {
            // Choices are tested first, so a field with a list gets its drop-down even without a
            // caption.
            if (Field.Choices)
                AddLabelledChoice(Field);
            else if (!Field.Caption.isEmpty())
                AddLabelledEdit(Field);
        }
}

TfrmKelvaRecordKindEditor::~TfrmKelvaRecordKindEditor() = default;

void TfrmKelvaRecordKindEditor::PlaceLabelled(QWidget *Control, const TKelvaRecordKindField &Field,
                                              QWidget *Parent, int Top) {
    Control->setParent(Parent);
    Control->setGeometry(FEditLeft, Top, EditWidth, 21);
    auto *Label = new QLabel(Field.Caption, Parent);
    Label->setGeometry(LabelLeft, Top + 3, FEditLeft - LabelLeft - 6, 17);
    Label->setBuddy(Control);
    // Only a control on the form itself uses up a row, also when it was given an explicit Top; one
    // on another parent leaves the running position alone.
    if (Parent == this)
        FNextTop += RowHeight;
}

TDBEdit *TfrmKelvaRecordKindEditor::AddLabelledEdit(const TKelvaRecordKindField &Field) {
    // With the edit at 110 the label is 110 - 12 - 6 = 92 wide, which puts its left side at 110 -
    // 92 - 6 = 12, that is LabelLeft.
    TDBEdit *Edit = AddLabelledEdit(Field, this, FEditLeft, FNextTop, EditWidth,
                                    FEditLeft - LabelLeft - 6);
    FNextTop += RowHeight;
    return Edit;
}

TDBEdit *TfrmKelvaRecordKindEditor::AddLabelledEdit(const TKelvaRecordKindField &Field,
                                                    QWidget *Parent, int Left, int Top, int Width,
                                                    int LabelWidth) {
    // The form owns the edit, whatever parent shows it. This overload does not move FNextTop, even
    // when the parent is the form.
    auto *Edit = new TDBEdit(this);
    Edit->SetName(QStringLiteral("edt") + Field.FieldName);
    Edit->SetParent(Parent);
    Edit->SetBounds(Left, Top, Width, 21);
    Edit->SetDataSource(dsrMain);
    Edit->SetDataField(Field.FieldName);
    // Size 0, as for integer fields, sets no limit.
    if (Field.Size > 0)
        Edit->setMaxLength(Field.Size);
    auto *Label = new QLabel(Field.Caption, Parent);
    Label->setGeometry(Left - LabelWidth - 6, Top + 3, LabelWidth, 17);
    Label->setBuddy(Edit);
    // Without this entry EditOf would not find the edit, and a failed rule would show its message
    // at the form instead.
    FieldToControlMapList()->Add(tblMain, Edit);
    return Edit;
}

TKelDBIDComboBox *TfrmKelvaRecordKindEditor::AddLabelledChoice(const TKelvaRecordKindField &Field,
                                                               QWidget *Parent, int Top) {
    auto *Box = new TKelDBIDComboBox(this);
    Box->SetName(QStringLiteral("cbx") + Field.FieldName);
    TStringList Codes, Captions;
    if (Field.Choices)
        Field.Choices(Codes, Captions);
    Box->SetItems(&Codes);
    Box->SetShowItems(&Captions);
    Box->SetDataSource(dsrMain);
    Box->SetDataField(Field.FieldName);
    // A negative Top means the next free row.
    PlaceLabelled(Box, Field, Parent ? Parent : this, Top < 0 ? FNextTop : Top);
    FieldToControlMapList()->Add(tblMain, Box);
    return Box;
}

QCheckBox *TfrmKelvaRecordKindEditor::AddFlagCheck(const QString &FieldName,
                                                   const QString &Caption) {
    auto *Box = new QCheckBox(Caption, this);
    Box->setObjectName(QStringLiteral("chk") + FieldName);
    Box->setGeometry(LabelLeft, FNextTop, FEditLeft + EditWidth - LabelLeft, 20);
    // A caption longer than the row's width widens the box instead of being cut off.
    Box->setMinimumWidth(Box->sizeHint().width());
    FFlagChecks.emplace_back(Box, FieldName);
    // The clicked signal comes from the user, not from setChecked, so ShowFlagChecks can set the
    // boxes without writing to the record or marking it modified.
    connect(Box, &QCheckBox::clicked, this, [this, FieldName](bool Checked) {
        Guarded([&] {
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(FieldName)->SetAsString(Checked ? QStringLiteral("T")
                                                                 : QStringLiteral("F"));
            SetModified(true);
        });
    });
    FNextTop += RowHeight;
    return Box;
}

void TfrmKelvaRecordKindEditor::ShowFlagChecks() {
    for (const auto &[Box, FieldName] : FFlagChecks) {
        // A closed table, a missing field, a null or anything other than a capital "T" shows as
        // unchecked.
        TField *Field = tblMain->Active() ? tblMain->FindField(FieldName) : nullptr;
        Box->setChecked(Field && Field->AsString() == QLatin1String("T"));
    }
}

void TfrmKelvaRecordKindEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    // Needs the record, so it follows the base's opening of the tables.
    ShowFlagChecks();
}

TDBEdit *TfrmKelvaRecordKindEditor::EditOf(const QString &FieldName) const {
    TZOLTEditorFieldControlMap *Map = FieldToControlMapList()->Find(FKind.EditorTable, FieldName);
    // A control mapped for the field that is not a TDBEdit also gives nullptr.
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
    // The rules judge what the edits show, also text not yet handed to its field.
    if (tblMain->Active() && (tblMain->State() == TDataSetState::dsEdit ||
                              tblMain->State() == TDataSetState::dsInsert))
        tblMain->UpdateRecord();
    for (const TKelvaRecordKindRule &Rule : FKind.Rules) {
        // A rule without a check function passes, and so does one that returns an empty message.
        const QString Message = Rule.Check ? Rule.Check(*tblMain) : QString();
        if (Message.isEmpty())
            continue;
        TZOLTEditorFieldControlMap *Map =
            FieldToControlMapList()->Find(FKind.EditorTable, Rule.FieldName);
        // A field without a mapped control, such as a flag box, has its message shown at the form.
        IssueAtControl(Map ? Map->Control : static_cast<QWidget *>(this), QStringLiteral("Problem"),
                       Message, TZOLTFormUserNotificationType::untError);
        // Later rules are not run, so the user sees one problem at a time.
        return false;
    }
    return true;
}

void TfrmKelvaRecordKindEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Comes after the base's save; if that throws, no updates are applied.
    ApplyTableUpdates();
}
