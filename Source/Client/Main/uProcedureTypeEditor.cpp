/*
 * Edits a procedure type together with the procedures linked to it. The type's record is in the
 * inherited tblMain and the links are in tblProcedures; both use the adapter rdaMain. Opening
 * reads the type first and then the links by its key. Adding and removing change only the link
 * table in memory and mark the editor modified, and SaveChanges sends both tables together. The
 * link table's own events keep the button, the empty note and the count in step.
 */
#include "uProcedureTypeEditor.h"

#include "uProcedureTypeManager.h"

#include "ProcedureTypeSchemaClient_Intf.h"

#include "uKelvaRecordKind.h"
#include "uProcedureManager.h"
#include "uProcedureSvcClient.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmProcedureTypeEditor, TfrmKelvaRecordKindEditor)

namespace {

QString ProcTypeEdText(const char *Source) {
    return QCoreApplication::translate("uProcedureTypeEditor", Source);
}

using namespace ProcedureTypeSchemaClient;

// Names the key field in both tables and also the link table's parameter.
const QString ProcTypeIDField = QStringLiteral("PROCTYPEID");

} // namespace

// The procedure manager hands over each chosen procedure standing on its row: its code, name
// and current type are read from the manager's own data.
class TfrmProcedureTypeEditor::TSelectReceiver : public TZOLTInterfacedObject,
                                                 public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TSelectReceiver(TfrmProcedureTypeEditor *Editor)
        : FEditor(Editor) {}

    // ID is the key of the chosen procedure. Nothing happens when the editor is gone or the sender
    // is not a procedure manager.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        auto *Manager = qobject_cast<TfrmProcedureManager *>(SearchForm);
        if (!FEditor || !Manager)
            return;
        QString Code, Name, PreviousType;
        // The texts are only for display in the link row. If the manager's data is closed or lacks
        // a field they stay empty, and the procedure is still added by its ID.
        if (TDataSet *Data = Manager->dtSearch; Data && Data->Active()) {
            const auto Value = [Data](const char *Field) {
                TField *F = Data->FindField(QLatin1String(Field));
                return F ? F->AsString() : QString();
            };
            Code = Value("PROCEDURECODE");
            Name = Value("PROCEDURECODENAME");
            PreviousType = Value("PROCTYPENAME");
        }
        FEditor->AddProcedure(ID.AsInteger(), Code, Name, PreviousType);
    }

private:
    // Becomes null when the editor is destroyed, so a manager that still holds this receiver
    // cannot reach a dead window.
    QPointer<TfrmProcedureTypeEditor> FEditor;
};

TfrmProcedureTypeEditor::TfrmProcedureTypeEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ProcedureTypesRecordKind()) {
    SetHelpContext(1301);
    tblMain->SetBusinessRulesID(QLatin1String(RID_ProcedureTypeEditor));
    // The editor holds a counted reference to the receiver, which points back only weakly, so the
    // two do not keep each other alive.
    FReceiver = TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TSelectReceiver>(this));

    tblProcedures = new TDAMemDataTable(this);
    tblProcedures->SetName(QStringLiteral("tblProcedures"));
    // Sharing the adapter with the type's table is what lets SaveChanges send both in one
    // ApplyUpdates call.
    tblProcedures->SetRemoteDataAdapter(rdaMain);
    tblProcedures->SetLogicalName(QStringLiteral("ProceduresMatchingType"));
    // The procedure's ID is flagged as the key of a link row; AddProcedure searches by the same
    // field to prevent duplicates.
    tblProcedures->FieldDefs()
        .Add(QStringLiteral("PROCEDURECODEID"), TFieldType::ftInteger)
        .ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblProcedures->FieldDefs().Add(QStringLiteral("PROCEDURECODE"), TFieldType::ftString, 10);
    tblProcedures->FieldDefs().Add(QStringLiteral("PROCEDURECODENAME"), TFieldType::ftString, 252);
    tblProcedures->FieldDefs().Add(ProcTypeIDField, TFieldType::ftString, 32);
    tblProcedures->FieldDefs().Add(QStringLiteral("PREVIOUSTYPENAME"), TFieldType::ftString, 50);
    // The parameter has to exist before OpenDatasets runs, which uses the result of FindParam
    // without a test.
    tblProcedures->Params().Add(ProcTypeIDField);
    tblProcedures->SetBusinessRulesID(QLatin1String(RID_ProceduresMatchingType));
    // Opening, posting and deleting each change what the window should show. The handler uses the
    // action and labels created further down, so the table must not be opened before the
    // constructor has made them.
    tblProcedures->AfterOpen = [this](TDataSet *) { UpdateProceduresInfo(); };
    tblProcedures->AfterPost = [this](TDataSet *) { UpdateProceduresInfo(); };
    tblProcedures->AfterDelete = [this](TDataSet *) { UpdateProceduresInfo(); };
    dsrProcedures = new TDataSource(this);
    dsrProcedures->SetName(QStringLiteral("dsrProcedures"));
    dsrProcedures->SetDataSet(tblProcedures);

    actAddProcedure = new QAction(ProcTypeEdText("Add Procedure"), this);
    actRemove = new QAction(ProcTypeEdText("Remove"), this);
    connect(actAddProcedure, &QAction::triggered, this,
            [this] { Guarded([&] { AddProcedures(); }); });
    connect(actRemove, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (actRemove->isEnabled())
                RemoveProcedure();
        });
    });

    barProcedures = new QToolBar(this);
    barProcedures->setObjectName(QStringLiteral("barProcedures"));
    barProcedures->addAction(actAddProcedure);
    barProcedures->addAction(actRemove);
    barProcedures->setGeometry(12, 44, 460, 26);

    grdProcedures = new TdxDBGrid(this);
    grdProcedures->SetName(QStringLiteral("grdProcedures"));
    grdProcedures->SetParent(this);
    grdProcedures->SetBounds(12, 72, 460, 220);
    grdProcedures->SetDataSource(dsrProcedures);
    TDBGridColumn *Code = grdProcedures->CreateColumn(QStringLiteral("PROCEDURECODE"));
    Code->SetCaption(ProcTypeEdText("Code"));
    Code->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdProcedures->CreateColumn(QStringLiteral("PROCEDURECODENAME"))
        ->SetCaption(ProcTypeEdText("Procedure"));
    grdProcedures->CreateColumn(QStringLiteral("PREVIOUSTYPENAME"))
        ->SetCaption(ProcTypeEdText("Previous Procedure Type"));
    popProcedures = new QMenu(this);
    popProcedures->addAction(actAddProcedure);
    popProcedures->addAction(actRemove);
    grdProcedures->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives this position in the viewport's coordinates for a scrolling widget, so it is mapped
    // through the viewport and not through the grid, whose header and frame would shift the menu.
    connect(grdProcedures, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { popProcedures->popup(grdProcedures->viewport()->mapToGlobal(At)); });
    });

    // The note lies over the grid: it covers 120 to 140 from the top, while the grid runs from 72
    // to 292. It is created after the grid so that it is stacked above it.
    lblNoProcedures = new QLabel(
        ProcTypeEdText("There are no procedures associated with this procedure type."), this);
    lblNoProcedures->setObjectName(QStringLiteral("lblNoProcedures"));
    lblNoProcedures->setGeometry(24, 120, 436, 20);
    lblProceduresFooter = new QLabel(this);
    lblProceduresFooter->setObjectName(QStringLiteral("lblProceduresFooter"));
    lblProceduresFooter->setGeometry(12, 296, 460, 17);
    // The link table is still closed here, so this sets the starting state: "Remove" disabled, the
    // note shown and a count of 0.
    UpdateProceduresInfo();
}

TfrmProcedureTypeEditor::~TfrmProcedureTypeEditor() = default;

void TfrmProcedureTypeEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                     bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ProcedureTypesRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmProcedureTypeEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // Returns before the service client is made, so an empty key causes no server call.
    if (PKValue.isEmpty())
        return;
    TProcedureSvcClient Client;
    Client.Svc()->DeleteProcedureType(PKValue);
}

void TfrmProcedureTypeEditor::OpenDatasets() {
    // The inherited call must come first, because the key for the links is read from the opened
    // type record.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Closing first makes Open fetch the rows for the key set below instead of keeping those of an
    // earlier one.
    tblProcedures->Close();
    tblProcedures->Params()
        .FindParam(ProcTypeIDField)
        ->SetValue(tblMain->FieldByName(ProcTypeIDField)->Value());
    tblProcedures->Open();
}

void TfrmProcedureTypeEditor::SaveChanges() {
    // Not the record kind's save, which sends the type alone.
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited is not yet among the table's changes; without the two posts its
    // last edits would be left out of the update.
    if (tblMain->Editing())
        tblMain->Post();
    if (tblProcedures->Editing())
        tblProcedures->Post();
    // The type goes before its links because each link row carries the type's key.
    rdaMain->ApplyUpdates({tblMain, tblProcedures});
}

void TfrmProcedureTypeEditor::AddProcedures() {
    // Returns no selection itself; each chosen procedure arrives through the receiver, which calls
    // AddProcedure.
    MultiSelectProcedure(this, FReceiver.get());
}

bool TfrmProcedureTypeEditor::AddProcedure(int ProcedureCodeID, const QString &Code,
                                           const QString &Name, const QString &PreviousTypeName) {
    if (!tblProcedures->Active())
        tblProcedures->Open();
    TInterfacePtr<IProceduresMatchingType> Links;
    Supports(tblProcedures, Links);
    // Locate and Append both move the current row, so the user's place in the grid is saved before
    // either.
    const TBookmark Position = tblProcedures->GetBookmark();
    const bool Linked =
        tblProcedures->Locate(QStringLiteral("PROCEDURECODEID"), Variant(ProcedureCodeID));
    // If procedure 17 is chosen twice, the first call finds no row, appends one and returns true;
    // the second finds it, appends nothing and returns false. The existing row keeps its texts.
    if (!Linked) {
        Links->Append();
        Links->SetPROCEDURECODEIDValue(ProcedureCodeID);
        Links->SetPROCEDURECODEValue(Code);
        Links->SetPROCEDURECODENAMEValue(Name);
        // The key is taken from the type being edited, so the new row belongs to the same type as
        // the rows loaded by OpenDatasets.
        Links->SetPROCTYPEIDValue(tblMain->FieldByName(ProcTypeIDField)->AsString());
        Links->SetPREVIOUSTYPENAMEValue(PreviousTypeName);
        Links->Post();
    }
    // With no earlier row to go back to, the cursor stays on the row just added or found.
    if (!Position.isEmpty())
        tblProcedures->GotoBookmark(Position);
    SetModified(true);
    return !Linked;
}

void TfrmProcedureTypeEditor::RemoveProcedure() {
    if (!tblProcedures->Active() || tblProcedures->IsEmpty())
        return;
    // Takes the row out of the table in memory; the server learns of it at SaveChanges. The
    // table's AfterDelete event refreshes the count and the button.
    tblProcedures->Delete();
    SetModified(true);
}

void TfrmProcedureTypeEditor::UpdateProceduresInfo() {
    // A closed table counts as empty, so its record count is never asked for. With three open rows
    // the footer reads "Number of Procedures: 3", "Remove" is enabled and the note is hidden.
    const bool Empty = !tblProcedures->Active() || tblProcedures->IsEmpty();
    actRemove->setEnabled(!Empty);
    lblNoProcedures->setVisible(Empty);
    lblProceduresFooter->setText(
        ProcTypeEdText("Number of Procedures: %1").arg(Empty ? 0 : tblProcedures->RecordCount()));
}

bool AddProcedureTypeMDI(QWidget *ParentForm) {
    // The application object is passed as owner, so the editor does not depend on ParentForm for
    // its lifetime.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmProcedureTypeEditor>(&Application());
    return Editor->Add(ParentForm);
}

void EditProcedureTypeMDI(const QString &ProcTypeID, QWidget *ParentForm) {
    EditorClassOf<TfrmProcedureTypeEditor>().NewOrShowExisting(ProcTypeID, ParentForm);
}

namespace {
// Needed for its constructor alone, which runs during static initialisation; no other code here
// refers to the object.
const TZOLTEditorRegistrar ProcedureTypeEditorRegistrar(QStringLiteral("Procedure Types"),
                                                        EditorClassOf<TfrmProcedureTypeEditor>());
} // namespace
