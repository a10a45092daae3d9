/*
 * Builds an embeddable list of chosen records from a layout and keeps its rows in an in-memory
 * dataset. The constructor creates the dataset first, then the toolbar, grid and empty text over
 * it. Derived frames supply adding and editing, and write rows through AddOrUpdateRow or
 * EditOrAppend. The methods share the dataset's current row: KeyInList moves it, and the edit,
 * delete and current-key methods act on it. UpdateState must follow each change in the number of
 * rows, or the grid, the empty text and the buttons no longer fit the list.
 */
#include "uFrameRecordMultiSelect.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DBClient.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraRecordMultiSelect, TZOLTFrame)

TfraRecordMultiSelect::TfraRecordMultiSelect(TComponent *AOwner, const TLayout &Layout)
    : TZOLTFrame(AOwner)
    , FKeyField(Layout.KeyField) {
    memList = new TClientDataSet(this);
    memList->SetName(QStringLiteral("memList"));
    for (const TFieldSpec &F : Layout.Fields)
        memList->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // Comes after the loop because the dataset is created from the field definitions collected
    // there.
    memList->CreateDataSet();
    dsrList = new TDataSource(this);
    dsrList->SetDataSet(memList);

    auto *Outer = new QVBoxLayout(this);
    grpSelected = new QGroupBox(Layout.GroupCaption, this);
    Outer->addWidget(grpSelected);
    auto *Inner = new QVBoxLayout(grpSelected);
    barSelect = new QToolBar(Layout.ToolbarCaption, grpSelected);
    itmAdd = barSelect->addAction(Layout.AddCaption);
    itmRemove = barSelect->addAction(Layout.RemoveCaption);
    if (Layout.SeparatorBeforeEdit)
        barSelect->addSeparator();
    itmEdit = barSelect->addAction(Layout.EditCaption);
    Inner->addWidget(barSelect);
    grdList = new TdxDBGrid(this);
    grdList->setParent(grpSelected);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetKeyFieldName(FKeyField);
    for (const auto &[Field, Caption] : Layout.Columns)
        grdList->CreateColumn(QLatin1String(Field))->SetCaption(Caption);
    grdList->SetDataSource(dsrList);
    if (Layout.EditOnGridMenu) {
        grdList->addAction(itmEdit);
        grdList->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    Inner->addWidget(grdList, 1);
    lblEmpty = new QLabel(Layout.EmptyText, grpSelected);
    lblEmpty->setWordWrap(true);
    Inner->addWidget(lblEmpty, 1);
    // The handlers call AddToListClick and EditClick, pure virtual here, at the click and not now,
    // while the derived part of the frame does not exist yet.
    connect(itmAdd, &QAction::triggered, this, [this] { Guarded([this] { AddToListClick(); }); });
    connect(itmRemove, &QAction::triggered, this,
            [this] { Guarded([this] { RemoveFromListClick(); }); });
    connect(itmEdit, &QAction::triggered, this, [this] { Guarded([this] { EditClick(); }); });
    UpdateState();
}

TfraRecordMultiSelect::~TfraRecordMultiSelect() = default;

IZOLTSearchSelectResult *TfraRecordMultiSelect::SearchReceiver() {
    // Made at the first request and then reused, so several managers opened from one frame share
    // the same forwarder.
    if (!FSearchReceiver)
        FSearchReceiver = NewSearchSelectForwarder(this, this);
    return FSearchReceiver.get();
}

void TfraRecordMultiSelect::UpdateState() {
    // A closed dataset counts as empty; Active() is tested first so that IsEmpty() is asked of an
    // open one.
    const bool Empty = !memList->Active() || memList->IsEmpty();
    lblEmpty->setVisible(Empty);
    grdList->setVisible(!Empty);
    itmRemove->setEnabled(!Empty);
    itmEdit->setEnabled(!Empty);
}

bool TfraRecordMultiSelect::KeyInList(const Variant &ID) {
    // A hit leaves the dataset on the found row, which EditOrAppend and RemoveKey rely on.
    return memList->Active() && memList->Locate(FKeyField, ID);
}

// Leaves the row in edit or insert state: the caller fills the other fields and must call Post, as
// AddOrUpdateRow does.
void TfraRecordMultiSelect::EditOrAppend(const Variant &ID) {
    if (KeyInList(ID))
        memList->Edit();
    else
        memList->Append();
    memList->FieldByName(FKeyField)->SetValue(ID);
}

void TfraRecordMultiSelect::RemoveKey(const Variant &ID) {
    if (!KeyInList(ID))
        return;
    memList->Delete();
    UpdateState();
}

void TfraRecordMultiSelect::RemoveFromListClick() {
    // Removes the row the grid stands on, without a key; on an empty list nothing is deleted.
    if (memList->Active() && !memList->IsEmpty())
        memList->Delete();
    UpdateState();
}

int TfraRecordMultiSelect::CurrentKey() const {
    // Meant for integer keys. A result of 0 means "no row" only as long as no record has the key
    // 0; CurrentKeyText serves text keys.
    return memList->Active() && !memList->IsEmpty() ? memList->FieldByName(FKeyField)->AsInteger()
                                                    : 0;
}

QString TfraRecordMultiSelect::CurrentKeyText() const {
    return memList->Active() && !memList->IsEmpty() ? memList->FieldByName(FKeyField)->AsString()
                                                    : QString();
}

void TfraRecordMultiSelect::AddOrUpdateRow(const Variant &ID, TDataSet &Row) {
    EditOrAppend(ID);
    // The key is left out because EditOrAppend has already set it, so Row may name its key field
    // differently. Each other field of the list must exist in Row under the same name; values pass
    // as text, so the two field types may differ.
    for (TField *Field : memList->Fields())
        if (Field->FieldName().compare(FKeyField, Qt::CaseInsensitive) != 0)
            Field->SetAsString(Row.FieldByName(Field->FieldName())->AsString());
    memList->Post();
    UpdateState();
}
