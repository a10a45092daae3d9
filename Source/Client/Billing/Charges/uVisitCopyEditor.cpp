/*
 * Lets an editor window work directly on one row of a dataset that another editor holds. AddTo and
 * EditCurrent store the copy and the holder before they enter the base editor, since the overrides
 * below need both. Saving posts the row into the copy and marks the holder as modified, and
 * closing cancels a row still being edited.
 */
#include "uVisitCopyEditor.h"

#include "uZOLTEditorBase.h"
#include "uZOLTUIHelper.h"

#include "ZOLT.DB.Lib.h"

#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmVisitCopyEditor, TfrmZOLTEditor)

TfrmVisitCopyEditor::TfrmVisitCopyEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {}

TfrmVisitCopyEditor::~TfrmVisitCopyEditor() = default;

bool TfrmVisitCopyEditor::AddTo(TDataSet *Copy, QWidget *AParentForm) {
    FCopy = Copy;
    // The cast gives null for a parent that is no such editor; the row is then still saved, but no
    // holder is marked as modified.
    FHolder = qobject_cast<TfrmZOLTEditorBase *>(AParentForm);
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmVisitCopyEditor::EditCurrent(TDataSet *Copy, QWidget *AParentForm) {
    FCopy = Copy;
    FHolder = qobject_cast<TfrmZOLTEditorBase *>(AParentForm);
    // The key is read from the copy's current row, so the caller has to position the copy first.
    const QString Key = Copy->FieldByName(GetKeyField())->AsString();
    return TfrmZOLTEditor::Edit(Key, AParentForm);
}

void TfrmVisitCopyEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    if (!FCopy)
        throw Exception(FormClassName(this) + QStringLiteral(": no dataset to edit"));
    UseDataSet(FCopy);
}

void TfrmVisitCopyEditor::NewRecord() {
    FCopy->Append();
    // InitRow must run between Append and OpenDatasets, because OpenDatasets hands the row to
    // RowOpened, which may read the key fields just written.
    InitRow(FCopy);
    OpenDatasets();
}

void TfrmVisitCopyEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    RowOpened(FCopy);
}

void TfrmVisitCopyEditor::RowOpened(TDataSet *) {}

TDataSet *TfrmVisitCopyEditor::Row() const {
    return FCopy;
}

void TfrmVisitCopyEditor::Refuse(QWidget *At, const QString &Message) {
    IssueAtControl(At, QCoreApplication::translate("uVisitCopyEditor", "Problem"), Message,
                   TZOLTFormUserNotificationType::untError);
}

void TfrmVisitCopyEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // The post goes into the holder's copy in memory, so the holder must be marked as modified for
    // its own save to follow.
    ZOLTDBLib::PostIfNeeded(FCopy);
    if (FHolder)
        FHolder->SetModified(true);
}

void TfrmVisitCopyEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    // What was not saved goes from the holder's copy.
    if (FCopy &&
        (FCopy->State() == TDataSetState::dsEdit || FCopy->State() == TDataSetState::dsInsert))
        FCopy->Cancel();
    TfrmZOLTEditor::FormClose(Sender, Action);
}

void WaitForCopyEditor(QWidget *Holder, std::initializer_list<QWidget *> Parts,
                       TfrmZOLTEditorBase *Editor) {
    // The pointers are guarded because the holder's parts may be destroyed before the editor is.
    // With Holder as context, the connection itself ends when the holder goes.
    QList<QPointer<QWidget>> Waiting;
    for (QWidget *Part : Parts) {
        Part->setEnabled(false);
        Waiting << Part;
    }
    QObject::connect(Editor, &QObject::destroyed, Holder, [Waiting] {
        for (const QPointer<QWidget> &Part : Waiting)
            if (Part)
                Part->setEnabled(true);
    });
}
