/*
 * Keeps an in-memory list of chosen procedures with a toolbar to add, remove and edit them. Search
 * results and change messages carry just an ID; AddOrUpdateProcedure reads the procedure through
 * FData and writes its code and name into the list row. ProcCodeIDInList is both the duplicate
 * test and the way to reach a row, because a hit leaves the cursor there for the Edit or Delete
 * that follows. UpdateState matches the grid, the hint and the actions to whether the list is
 * empty.
 */
#include "uFrameProcedureMultiSelect.h"

#include "uProcedureData.h"
#include "uProcedureManager.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraProcedureMultiSelect, TZOLTFrame)

namespace {

QString PmsText(const char *Source) {
    return QCoreApplication::translate("uFrameProcedureMultiSelect", Source);
}

// One name serves the field definition, the grid key and the lookups, which all have to agree.
const QString KeyField = QStringLiteral("ProcedureCodeID");

} // namespace

TfraProcedureMultiSelect::TfraProcedureMultiSelect(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FData(std::make_unique<TdatProcedureData>()) {
    memList = new TClientDataSet(this);
    memList->SetName(QStringLiteral("memList"));
    memList->FieldDefs().Add(KeyField, TFieldType::ftInteger, 0);
    memList->FieldDefs().Add(QStringLiteral("ProcedureCode"), TFieldType::ftString, 10);
    memList->FieldDefs().Add(QStringLiteral("ProcedureCodeName"), TFieldType::ftString, 50);
    // The three fields must be defined before this call builds the empty table from them.
    memList->CreateDataSet();
    dsrList = new TDataSource(this);
    dsrList->SetDataSet(memList);

    auto *Layout = new QVBoxLayout(this);
    grpSelected = new QGroupBox(PmsText("Procedures Selected"), this);
    Layout->addWidget(grpSelected);
    auto *Inner = new QVBoxLayout(grpSelected);
    barSelect = new QToolBar(PmsText("Select Procedure"), grpSelected);
    itmAdd = barSelect->addAction(PmsText("&Add To List"));
    itmRemove = barSelect->addAction(PmsText("&Remove From List"));
    barSelect->addSeparator();
    itmEdit = barSelect->addAction(PmsText("&Edit Procedure"));
    Inner->addWidget(barSelect);
    grdList = new TdxDBGrid(this);
    grdList->setParent(grpSelected);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetKeyFieldName(KeyField);
    grdList->CreateColumn(QStringLiteral("ProcedureCode"))->SetCaption(PmsText("Code"));
    grdList->CreateColumn(QStringLiteral("ProcedureCodeName"))->SetCaption(PmsText("Description"));
    grdList->SetDataSource(dsrList);
    // With the actions policy below, Qt builds the grid's context menu from the actions added to
    // the grid, so a right click offers Edit alone.
    grdList->addAction(itmEdit);
    grdList->setContextMenuPolicy(Qt::ActionsContextMenu);
    Inner->addWidget(grdList, 1);
    lblEmpty = new QLabel(PmsText("No procedures are currently selected.  Click the \"Add to "
                                  "List\" button to select at least one procedure."),
                          grpSelected);
    lblEmpty->setWordWrap(true);
    Inner->addWidget(lblEmpty, 1);
    connect(itmAdd, &QAction::triggered, this, [this] { Guarded([this] { AddToListClick(); }); });
    connect(itmRemove, &QAction::triggered, this,
            [this] { Guarded([this] { RemoveFromListClick(); }); });
    connect(itmEdit, &QAction::triggered, this,
            [this] { Guarded([this] { EditProcedureClick(); }); });
    // UpdateState needs the label, the grid and the actions, so it runs once they all exist.
    UpdateState();
}

TfraProcedureMultiSelect::~TfraProcedureMultiSelect() = default;

void TfraProcedureMultiSelect::UpdateState() {
    const bool Empty = !memList->Active() || memList->IsEmpty();
    lblEmpty->setVisible(Empty);
    grdList->setVisible(!Empty);
    itmRemove->setEnabled(!Empty);
    itmEdit->setEnabled(!Empty);
}

bool TfraProcedureMultiSelect::ProcCodeIDInList(int ProcedureCodeID) {
    // A closed dataset answers false without being searched. Callers rely on the cursor move, so
    // no other navigation may come between this test and the Edit or Delete after it.
    return memList->Active() && memList->Locate(KeyField, Variant(ProcedureCodeID));
}

void TfraProcedureMultiSelect::AddOrUpdateProcedure(int ProcedureCodeID) {
    // The lookup comes before any change to the list, so a procedure that is not found neither
    // adds a blank row nor disturbs a listed one.
    if (!FData->LookupProcedure(ProcedureCodeID))
        return;
    TDataSet *Row = FData->qryProcCode;
    if (ProcCodeIDInList(ProcedureCodeID))
        memList->Edit();
    else
        memList->Append();
    memList->FieldByName(KeyField)->SetAsInteger(ProcedureCodeID);
    for (const char *Field : {"ProcedureCode", "ProcedureCodeName"})
        memList->FieldByName(QLatin1String(Field))
            ->SetAsString(Row->FieldByName(QLatin1String(Field))->AsString());
    memList->Post();
    UpdateState();
}

void TfraProcedureMultiSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                           TZOLTMessageParam Param2) {
    TZOLTFrame::HandMessage(Sender, Msg, Param1, Param2);
    const int ID = int(Param1);
    // Unlisted procedures are skipped, so saving some other procedure does not add it to the
    // selection. Without the test AddOrUpdateProcedure would append it.
    if (Msg == 6 && ProcCodeIDInList(ID)) {
        AddOrUpdateProcedure(ID);
    } else if (Msg == 50 && ProcCodeIDInList(ID)) {
        memList->Delete();
        UpdateState();
    }
}

void TfraProcedureMultiSelect::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool Done,
                                                      TZOLTSearchCancel &) {
    // Controls stay still until the last row is in.
    if (!Done && !memList->ControlsDisabled())
        memList->DisableControls();
    // The ID is enough here, since the code and name are read again through FData; the search form
    // is not needed.
    AddOrUpdateProcedure(ID.AsInteger());
    // A single chosen row arrives with Done already set and never disables the controls, hence the
    // test before enabling them. With three rows the first call disables them, the second leaves
    // them so and the third enables them.
    if (Done) {
        if (memList->ControlsDisabled())
            memList->EnableControls();
        UpdateState();
    }
}

void TfraProcedureMultiSelect::AddToListClick() {
    // The chosen rows come back to this frame through ZOLTSearchSelectResult.
    MultiSelectProcedure(GetParentForm(), this);
}

void TfraProcedureMultiSelect::RemoveFromListClick() {
    if (memList->Active() && !memList->IsEmpty())
        memList->Delete();
    UpdateState();
}

void TfraProcedureMultiSelect::EditProcedureClick() {
    // The editor is reached through an opener that may be unset, in which case the click does
    // nothing.
    if (memList->Active() && !memList->IsEmpty() && ProcedureEditorOpeners().Edit)
        ProcedureEditorOpeners().Edit(memList->FieldByName(KeyField)->AsInteger(), GetParentForm());
}
