/*
 * Edits one insurance group together with the list of companies in it, keeping list changes in a
 * memory table until the save. The inherited table tblMain holds the group, and its key drives
 * everything else: OpenDatasets reads the member list for that key, and an added company gets it
 * as its group. Companies chosen in the insurance manager come back through a reference-counted
 * receiver, which passes them to AddInsuranceCompany. Adding and removing both mark the editor
 * modified and refresh the footer, and SaveChanges then posts both tables and sends them together.
 */
#include "uInsuranceGroupEditor.h"

#include "uInsuranceGroupInclude.h"
#include "uInsuranceInclude.h"
#include "uInsuranceSvcClient.h"
#include "uKelvaRecordKind.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"
#include "uZOLTInterfacedObjects.h"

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

KV_DEFINE_CLASS(TfrmInsuranceGroupEditor, TfrmKelvaRecordKindEditor)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uInsuranceGroupEditor", Source);
}

// Column names of the member table. INSURANCEGROUPID does triple duty: it is a column of
// tblInsComps, the name of that table's parameter, and the key column read from tblMain, so the
// spelling must match in all three.
const QString InsuranceID = QStringLiteral("INSURANCEID");
const QString InsuranceName = QStringLiteral("INSURANCENAME");
const QString InsuranceGroupID = QStringLiteral("INSURANCEGROUPID");
const QString PreviousGroupName = QStringLiteral("PREVIOUSINSURANCEGROUPNAME");

} // namespace

// The manager hands over each chosen company standing on its row, so its name and group are
// read from the manager's own data.
class TfrmInsuranceGroupEditor::TSelectReceiver : public TZOLTInterfacedObject,
                                                  public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TSelectReceiver(TfrmInsuranceGroupEditor *Editor)
        : FEditor(Editor) {}

    // Ends at AddInsuranceCompany, which drops companies already listed, so choosing the same one
    // twice does no harm here.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        // The pointer is null once the editor is destroyed; a choice made in a manager that is
        // still open is then ignored.
        if (!FEditor)
            return;
        QString Name, Group;
        auto *Search = dynamic_cast<TfrmZOLTSearchExBase *>(SearchForm);
        // Stays null when the form is not a search form of this kind or has no data source. The
        // company is still added in that case, by its ID, with an empty name and previous group.
        TDataSet *Data = Search && Search->DataSource ? Search->DataSource->DataSet() : nullptr;
        if (Data && Data->Active()) {
            if (TField *F = Data->FindField(InsuranceName))
                Name = F->AsString();
            if (TField *F = Data->FindField(QStringLiteral("INSURANCEGROUPNAME")))
                Group = F->AsString();
        }
        FEditor->AddInsuranceCompany(ID.AsInteger(), Name, Group);
    }

private:
    // Does not keep the editor alive; it clears itself when the editor goes.
    QPointer<TfrmInsuranceGroupEditor> FEditor;
};

TfrmInsuranceGroupEditor::TfrmInsuranceGroupEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, InsuranceGroupRecordKind()) {
    // This reference keeps the receiver alive between selections, since AddInsuranceCompanies
    // passes on only the raw pointer.
    FReceiver = TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TSelectReceiver>(this));
    tblInsComps = new TDAMemDataTable(this);
    tblInsComps->SetName(QStringLiteral("tblInsComps"));
    tblInsComps->SetRemoteDataAdapter(rdaMain);
    tblInsComps->SetLogicalName(QStringLiteral("InsCompsMatchingGroup"));
    // Marks the company's ID as the key of a member row; AddInsuranceCompany also looks for
    // duplicates by this column.
    tblInsComps->FieldDefs().Add(InsuranceID, TFieldType::ftInteger).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblInsComps->FieldDefs().Add(InsuranceName, TFieldType::ftString, 50);
    tblInsComps->FieldDefs().Add(InsuranceGroupID, TFieldType::ftInteger);
    tblInsComps->FieldDefs().Add(PreviousGroupName, TFieldType::ftString, 30);
    // OpenDatasets looks this parameter up by name and fills it in before it opens the table.
    tblInsComps->Params().Add(InsuranceGroupID);
    dsrInsComps = new TDataSource(this);
    dsrInsComps->SetName(QStringLiteral("dsrInsComps"));
    dsrInsComps->SetDataSet(tblInsComps);

    actAddInsuranceCompany = new QAction(Text("Add Insurance Company"), this);
    actRemove = new QAction(Text("Remove"), this);
    connect(actAddInsuranceCompany, &QAction::triggered, this,
            [this] { Guarded([&] { AddInsuranceCompanies(); }); });
    connect(actRemove, &QAction::triggered, this,
            [this] { Guarded([&] { RemoveInsuranceCompany(); }); });

    barInsComps = new QToolBar(this);
    barInsComps->setObjectName(QStringLiteral("barInsComps"));
    barInsComps->addAction(actAddInsuranceCompany);
    barInsComps->addAction(actRemove);
    // The three controls are stacked by fixed positions: the bar ends at 44 + 26 = 70, the grid
    // runs from 72 to 272 and the footer starts at 276. A change to one height means moving what
    // lies below it.
    barInsComps->setGeometry(12, 44, 358, 26);

    grdInsComps = new TdxDBGrid(this);
    grdInsComps->SetName(QStringLiteral("grdInsComps"));
    grdInsComps->SetParent(this);
    grdInsComps->SetBounds(12, 72, 358, 200);
    grdInsComps->SetDataSource(dsrInsComps);
    grdInsComps->CreateColumn(InsuranceName)->SetCaption(Text("Insurance Company"));
    grdInsComps->CreateColumn(PreviousGroupName)->SetCaption(Text("Previous Group"));
    popInsComps = new QMenu(this);
    popInsComps->addAction(actAddInsuranceCompany);
    popInsComps->addAction(actRemove);
    grdInsComps->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdInsComps, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { popInsComps->popup(grdInsComps->viewport()->mapToGlobal(At)); });
    });

    lblInsCompsFooter = new QLabel(this);
    lblInsCompsFooter->setObjectName(QStringLiteral("lblInsCompsFooter"));
    lblInsCompsFooter->setGeometry(12, 276, 358, 17);
    // The table is not open yet, so this disables Remove and shows the empty list's text until
    // OpenDatasets runs.
    UpdateMembersInfo();
}

TfrmInsuranceGroupEditor::~TfrmInsuranceGroupEditor() = default;

void TfrmInsuranceGroupEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                      bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, InsuranceGroupRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmInsuranceGroupEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
    // Text that is not a number, such as "" or "12a", and keys such as "0" or "-3" return here
    // without a call to the server and without a message.
    if (!IsNumber || ID <= 0)
        return;
    TInsuranceSvcClient Client;
    Client.InsuranceSvc()->DeleteInsuranceGroup(ID);
}

void TfrmInsuranceGroupEditor::OpenDatasets() {
    // Has to run first, because the group's key is read from tblMain below.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Closing first makes the Open below read the rows again for the new parameter value when the
    // table was already open.
    tblInsComps->Close();
    tblInsComps->Params()
        .FindParam(InsuranceGroupID)
        ->SetValue(tblMain->FieldByName(InsuranceGroupID)->Value());
    tblInsComps->Open();
    UpdateMembersInfo();
}

void TfrmInsuranceGroupEditor::SaveChanges() {
    // Not the record kind's save, which sends the group alone.
    TfrmKelvaEditorDA::SaveChanges();
    // A row still in edit mode has to be posted first, so that its values are among the changes
    // ApplyUpdates sends.
    if (tblMain->Editing())
        tblMain->Post();
    if (tblInsComps->Editing())
        tblInsComps->Post();
    rdaMain->ApplyUpdates({tblMain, tblInsComps});
}

void TfrmInsuranceGroupEditor::AddInsuranceCompanies() {
    // The result does not come back from this call but through FReceiver. The second true asks for
    // multiple selection; the group's pop-up menu passes false there to pick a single record.
    ZOLTManagers()->Select(InsuranceInclude::DataID(), this, true, true, nullptr, FReceiver.get(),
                           nullptr);
}

bool TfrmInsuranceGroupEditor::AddInsuranceCompany(int ID, const QString &Name,
                                                   const QString &PreviousGroup) {
    if (!tblInsComps->Active())
        tblInsComps->Open();
    // Both Locate and Append move the current row, so the place is noted first. The bookmark is
    // empty when there is no row to return to.
    const TBookmark Position = tblInsComps->GetBookmark();
    // Keeps a company from being listed twice. With company 7 in the list, adding 7 again returns
    // false, and neither the modified state nor the footer changes.
    if (tblInsComps->Locate(InsuranceID, Variant(ID))) {
        if (!Position.isEmpty())
            tblInsComps->GotoBookmark(Position);
        return false;
    }
    tblInsComps->Append();
    tblInsComps->FieldByName(InsuranceID)->SetAsInteger(ID);
    tblInsComps->FieldByName(InsuranceName)->SetAsString(Name);
    // Puts the company in this group; the name of its former group is kept beside it for display
    // in the grid.
    tblInsComps->FieldByName(InsuranceGroupID)
        ->SetValue(tblMain->FieldByName(InsuranceGroupID)->Value());
    tblInsComps->FieldByName(PreviousGroupName)->SetAsString(PreviousGroup);
    tblInsComps->Post();
    // Returns to the row the user was on. In a list that was empty, the new company stays current
    // instead.
    if (!Position.isEmpty())
        tblInsComps->GotoBookmark(Position);
    SetModified(true);
    UpdateMembersInfo();
    return true;
}

void TfrmInsuranceGroupEditor::RemoveInsuranceCompany() {
    if (!tblInsComps->Active() || tblInsComps->IsEmpty())
        return;
    // Takes the row out of the memory table; the server learns of it when SaveChanges applies the
    // updates.
    tblInsComps->Delete();
    SetModified(true);
    UpdateMembersInfo();
}

void TfrmInsuranceGroupEditor::UpdateMembersInfo() {
    // A closed table counts as empty, which lets the constructor call this before any data is
    // read. RecordCount is asked only when there are rows.
    const bool Empty = !tblInsComps->Active() || tblInsComps->IsEmpty();
    actRemove->setEnabled(!Empty);
    lblInsCompsFooter->setText(
        Empty ? Text("There are no insurance companies associated with this group.")
              : Text("Number of Insurance Companies: %1").arg(tblInsComps->RecordCount()));
}

bool AddInsuranceGroupMDI(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmInsuranceGroupEditor>(&Application());
    return Editor->Add(ParentForm);
}

void EditInsuranceGroupMDI(int InsuranceGroupID, QWidget *ParentForm) {
    // Editors are addressed by their key as text, so 42 becomes "42"; DoDelete turns such text
    // back into a number.
    EditorClassOf<TfrmInsuranceGroupEditor>().NewOrShowExisting(QString::number(InsuranceGroupID),
                                                                ParentForm);
}

namespace {
// Constructed while the library loads, which ties this editor to the same data ID the group
// manager registers under.
const TZOLTEditorRegistrar InsuranceGroupEditorRegistrar(InsuranceGroupInclude::DataID(),
                                                         EditorClassOf<TfrmInsuranceGroupEditor>());
} // namespace
