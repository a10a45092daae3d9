/*
 * Edits one user variable: the name is bound to the record, while the choices memo and the default
 * row are copied in by OpenDatasets and written back by SaveChanges. The kind of default row
 * depends on the memo, so a change of the memo rebuilds it and keeps its text. User edits pass
 * through PutInEdit, which opens the record and marks the form modified; FLoading holds this back
 * while stored values are filled in.
 */
#include "uMailMergeUserVarEditor.h"

#include "uZOLTEditor.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

KV_DEFINE_CLASS(TfrmMailMergeUserVarEditor, TfrmZOLTEditorSADataset)

namespace {

QString MMUVText(const char *Source) {
    return QCoreApplication::translate("uMailMergeUserVarEditor", Source);
}

const QString MMUVChoices = QStringLiteral("USERVARIABLECHOICES");
const QString MMUVDefault = QStringLiteral("USERVARIABLEDEFAULT");

} // namespace

TfrmMailMergeUserVarEditor::TfrmMailMergeUserVarEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetKeyField(QStringLiteral("USERVARIABLEID"));
    resize(430, 330);
    lblInstructions = new QLabel(
        MMUVText("Each value entered into the memo below will be presented as a drop-down list "
                 "value.  At the time the mail merge is run, the user will have the ability to "
                 "enter their own value, or choose from the list provided."),
        this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    lblInstructions->setGeometry(12, 8, 320, 60);

    auto *lblName = new QLabel(MMUVText("User Variable Name"), this);
    lblName->setGeometry(12, 76, 320, 17);
    edtName = new TDBEdit(this);
    edtName->SetName(QStringLiteral("edtName"));
    edtName->SetParent(this);
    edtName->SetBounds(12, 94, 320, 21);
    edtName->SetDataSource(dsrMain);
    edtName->SetDataField(QStringLiteral("USERVARIABLENAME"));
    lblName->setBuddy(edtName);

    memChoices = new QPlainTextEdit(this);
    memChoices->setObjectName(QStringLiteral("memChoices"));
    memChoices->setGeometry(12, 124, 320, 140);
    // Typing the first choice or deleting the last one changes the kind of default row, so the row
    // is rebuilt on each change. While loading, OpenDatasets does the rebuild itself.
    connect(memChoices, &QPlainTextEdit::textChanged, this, [this] {
        Guarded([this] {
            if (FLoading)
                return;
            PutInEdit();
            RebuildDefaultRow();
        });
    });

    insDefault = new TInspector(this);
    insDefault->SetName(QStringLiteral("insDefault"));
    insDefault->setParent(this);
    insDefault->setGeometry(12, 272, 320, 24);
    insDefault->OnEdited = [this](TObject *, TInspectorRow *) {
        if (!FLoading)
            PutInEdit();
    };
    // Reads the memo and fills the inspector, so both must exist by now. The memo is still empty,
    // which gives a plain text row.
    RebuildDefaultRow();
}

TfrmMailMergeUserVarEditor::~TfrmMailMergeUserVarEditor() = default;

bool TfrmMailMergeUserVarEditor::Add(const QString &MailMergeID, int NextUniqueID,
                                     TDataSet *DataSet, QWidget *ParentForm) {
    // Stored before the base Add is called, because NewRecord reads these three fields.
    FMailMergeID = MailMergeID;
    FNextUniqueID = NextUniqueID;
    // The row count is the next position counted from zero: with three rows the new one gets 3. A
    // null or closed dataset gives 0.
    FOrderID = DataSet && DataSet->Active() ? DataSet->RecordCount() : 0;
    return TfrmZOLTEditorSADataset::Add(DataSet, ParentForm);
}

void TfrmMailMergeUserVarEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    cdsMain->FieldByName(QStringLiteral("USERVARIABLEID"))->SetAsString(ZOLTEditorNewStringID());
    cdsMain->FieldByName(QStringLiteral("MAILMERGEID"))->SetAsString(FMailMergeID);
    cdsMain->FieldByName(QStringLiteral("UNIQUEITEMID"))->SetAsInteger(FNextUniqueID);
    // Last in the list until the template editor numbers the rows.
    cdsMain->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(FOrderID);
}

void TfrmMailMergeUserVarEditor::OpenDatasets() {
    TfrmZOLTEditorSADataset::OpenDatasets();
    // Filling the memo fires textChanged, which would otherwise put the record in edit and mark it
    // modified merely by opening it.
    FLoading = true;
    memChoices->setPlainText(cdsMain->FieldByName(MMUVChoices)->AsString());
    // The choices must be in the memo first, since they decide the kind of row; the stored default
    // then replaces whatever text the rebuild carried over.
    RebuildDefaultRow();
    rowDefault->SetText(cdsMain->FieldByName(MMUVDefault)->AsString());
    FLoading = false;
}

void TfrmMailMergeUserVarEditor::RebuildDefaultRow() {
    // Read before ClearRows, as the old row cannot be asked afterwards.
    const QString Value = rowDefault ? rowDefault->Text() : QString();
    insDefault->ClearRows();
    // Empty lines are no choices: "Red", an empty line and "Blue" give two items, and a memo of
    // line breaks alone gives a text row.
    const QStringList Choices =
        memChoices->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (Choices.isEmpty()) {
        auto *Row = insDefault->AddRow<TInspectorTextRow>();
        Row->SetMaxLength(100);
        rowDefault = Row;
    } else {
        auto *Row = insDefault->AddRow<TInspectorPickRow>();
        Row->SetItems(Choices);
        Row->SetMaxLength(100);
        rowDefault = Row;
    }
    rowDefault->SetCaption(MMUVText("Default Value"));
    rowDefault->SetText(Value);
}

QString TfrmMailMergeUserVarEditor::DefaultValue() const {
    return rowDefault ? rowDefault->Text() : QString();
}

void TfrmMailMergeUserVarEditor::PutInEdit() {
    // A record that is already being edited or inserted keeps its state; the form is marked
    // modified in either case.
    if (cdsMain->Active() && cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    SetModified(true);
}

bool TfrmMailMergeUserVarEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    // A name of spaces alone counts as blank.
    if (edtName->Text().trimmed().isEmpty()) {
        IssueAtControl(edtName, MMUVText("Problem"),
                       MMUVText("The user variable name cannot be blank.  Please enter a value "
                                "for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmMailMergeUserVarEditor::SaveChanges() {
    // A default still being typed in its row counts as entered.
    if (insDefault->Editing())
        insDefault->PostEditor();
    TfrmZOLTEditorSADataset::SaveChanges();
    // The base's save may leave the record in browse state, and the two fields below can be set
    // only in an edit state.
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    cdsMain->FieldByName(MMUVDefault)->SetAsString(DefaultValue());
    const QString Choices = memChoices->toPlainText();
    // An empty memo is stored as null, not as an empty string.
    if (Choices.isEmpty())
        cdsMain->FieldByName(MMUVChoices)->Clear();
    else
        cdsMain->FieldByName(MMUVChoices)->SetAsString(Choices);
    cdsMain->Post();
    // Zero means that no error is tolerated while the updates are applied.
    cdsMain->ApplyUpdates(0);
}

QString TfrmMailMergeUserVarEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? MMUVText("User Variable") : MMUVText("user variable");
}

void TfrmMailMergeUserVarEditor::FormNeedString(int Kind, QString &Text) {
    // The base answers first; for kinds 3 and 4 its text is then replaced by this form's data
    // name.
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = NeedDataName(true);
    else if (Kind == 4)
        Text = NeedDataName(false);
}
