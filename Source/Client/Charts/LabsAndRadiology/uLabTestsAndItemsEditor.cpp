/*
 * Edits what one lab offers: its tests with their order and result identifiers, and per test the
 * items with reference values and units. OpenDatasets loads tblTests and tblItems for the lab,
 * then reconciles the items with each test's current definition through SynchronizeTestItems and
 * RemoveStaleItems. tblItems holds the items of all the lab's tests at once; a filter shows those
 * of the focused test, and RefreshItems reapplies it after a move or change. Tests are added by
 * picking them or from a compendium file. Posts made inside Quietly do not mark the window
 * modified.
 */
#include "uLabTestsAndItemsEditor.h"

#include "Lab.Include.Shared.h"
#include "uLabTestManager.h"
#include "uReadDefinitionIncludeShared.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uLoadResultsToolWindow.h"
#include "uZOLTMessageBox.h"

#include "ZOLT.DB.Lib.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmLabTestsAndItemsEditor, TfrmKelvaRecordKindEditor)

namespace {

QString LtiText(const char *Source) {
    return QCoreApplication::translate("uLabTestsAndItemsEditor", Source);
}

const QString LtiLabIDField = QStringLiteral("LABID");
const QString LtiLinkIDField = QStringLiteral("LABTOTESTID");
const QString LtiTestIDField = QStringLiteral("LABTESTID");
const QString LtiTestNameField = QStringLiteral("LABTESTNAME");
const QString LtiDefinitionIDField = QStringLiteral("READDEFINITIONID");
const QString LtiReadNameField = QStringLiteral("READNAME");
const QString LtiOrderField = QStringLiteral("ORDERID");
const QString LtiGridKeyField = QStringLiteral("GRIDKEYFIELD");

QString LtiAddSupportText() {
    return QStringLiteral("TfrmLabTestsAndItemsEditor does not support the Add function.");
}

TDBGridColumn *LtiColumn(TdxDBGrid *Grid, const QString &Field, const QString &Caption,
                         bool ReadOnly, int Width) {
    TDBGridColumn *Column = Grid->CreateColumn(Field);
    Column->SetCaption(Caption);
    Column->SetReadOnly(ReadOnly);
    Column->SetWidth(Width);
    return Column;
}

TDAMemDataTable *LtiLookupTable(TComponent *Owner, TDARemoteDataAdapter *Adapter,
                                const QString &LogicalName, const QString &KeyField,
                                const QString &NameField) {
    // The key field doubles as the query parameter, so LookUp can ask for one record by its ID.
    return KelvaAddressBook::NewDetailTable(
        Owner, Adapter, LogicalName, KeyField,
        {{KeyField, TFieldType::ftString, 32, {}}, {NameField, TFieldType::ftString, 100, {}}},
        KeyField);
}

// The results window's groups for a load.
class TLabTestCompendiumResultsWindow final : public TLabTestCompendiumLoadResults {
public:
    explicit TLabTestCompendiumResultsWindow(TfrmLoadResultsToolWindow &Window)
        : FWindow(Window) {}
    void AddAlreadyExists(const QString &Line) override { FWindow.AddAlreadyExists(Line); }
    void AddMatched(const QString &Line) override { FWindow.AddMatched(Line); }
    void AddAdded(const QString &Line) override { FWindow.AddAdded(Line); }
    void AddSkipped(const QString &Message) override { FWindow.AddError(Message, false); }

private:
    TfrmLoadResultsToolWindow &FWindow;
};

} // namespace

const TKelvaRecordKind &LabTestsAndItemsRecordKind() {
    // The record edited is a lab, so PKValue is the lab's ID throughout this editor, never a
    // test's. The structure is built on first use and needs this file's string constants, so
    // another file's static initialiser must not call it first.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        // The lab's rights guard what the window changes.
        K.DataID = QLatin1String(LabDataIDs::Labs);
        K.DisplayName = LtiText("Lab Tests and Items");
        K.ServiceName = QStringLiteral("LabSvc");
        K.KeyField = LtiLabIDField;
        K.EditorTable = QStringLiteral("LabTestsAndItemsEditor");
        K.DatabaseTable = QStringLiteral("CHLABS");
        K.EditorFields = {{LtiLabIDField, TFieldType::ftString, 32, {}},
                          {QStringLiteral("LABNAME"), TFieldType::ftString, 50, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmLabTestsAndItemsEditor::TfrmLabTestsAndItemsEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, LabTestsAndItemsRecordKind(), false)
    , FRefresh([this] { RefreshItems(); }) {
    using B = TZOLTEditorButton;
    SetButtons(
        EditorButtons({B::oebSaveAndClose, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(720, 560);
    FReceiver = NewSearchSelectForwarder(this, this);
    FLoadResults = new TfrmLoadResultsToolWindow(this);

    // -- the tables
    tblTests = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("LabTestsByLab"), LtiLinkIDField,
        {{LtiLinkIDField, TFieldType::ftString, 32, {}},
         {LtiLabIDField, TFieldType::ftString, 32, {}},
         {LtiTestIDField, TFieldType::ftString, 32, {}},
         {QStringLiteral("LABIDENTIFIER"), TFieldType::ftString, 30, {}},
         {QStringLiteral("LABORDERIDENTIFIER"), TFieldType::ftString, 30, {}},
         {LtiTestNameField, TFieldType::ftString, 100, {}}},
        LtiLabIDField);
    // The call names the lab ID as key, but one lab has many rows here, so the loop below adds the
    // test and the item to the key.
    tblItems = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("LabTestItemsByLab"), LtiLabIDField,
        {{LtiLabIDField, TFieldType::ftString, 32, {}},
         {LtiTestIDField, TFieldType::ftString, 32, {}},
         {LtiDefinitionIDField, TFieldType::ftString, 32, {}},
         {QStringLiteral("LABIDENTIFIER"), TFieldType::ftString, 30, {}},
         {QStringLiteral("REFVALUES"), TFieldType::ftString, 30, {}},
         {QStringLiteral("UNITTEXT"), TFieldType::ftString, 20, {}},
         {LtiTestNameField, TFieldType::ftString, 100, {}},
         {LtiReadNameField, TFieldType::ftString, 100, {}},
         {LtiOrderField, TFieldType::ftInteger, 0, {}}},
        LtiLabIDField);
    // Keyed by the lab, the test and the item together.
    for (const QString &Key : {LtiTestIDField, LtiDefinitionIDField})
        for (int I = 0; I < tblItems->FieldDefs().Count(); ++I)
            if (tblItems->FieldDefs().Items(I).Name == Key)
                tblItems->FieldDefs().Items(I).ProviderFlags |=
                    ProviderFlag(TProviderFlag::pfInKey);
    KelvaAddressBook::PersistFieldDefs(*tblItems);
    // The grid takes a single key field, so the three IDs are joined: 32 characters each give the
    // 96 declared here. The same item can belong to several tests, so lab and item alone would not
    // be unique.
    tblItems->AddField(LtiGridKeyField, TFieldType::ftString, 96, TFieldKind::fkCalculated);
    tblItems->OnCalcFields = [](TDataSet *Data) {
        Data->FieldByName(LtiGridKeyField)
            ->SetAsString(Data->FieldByName(LtiLabIDField)->AsString() +
                          Data->FieldByName(LtiTestIDField)->AsString() +
                          Data->FieldByName(LtiDefinitionIDField)->AsString());
    };
    tblItems->SetFilterOptions(FilterOption(TFilterOption::foNoPartialCompare));
    // Holds one test's definition at a time; SynchronizeTestItems opens it for the test in hand
    // and closes it again.
    tblDefinition = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("ReadDefinitionsByLabTest"), QStringLiteral("LABLINKID"),
        {{QStringLiteral("LABLINKID"), TFieldType::ftString, 32, {}},
         {LtiTestIDField, TFieldType::ftString, 32, {}},
         {LtiDefinitionIDField, TFieldType::ftString, 32, {}},
         {LtiOrderField, TFieldType::ftInteger, 0, {}},
         {LtiReadNameField, TFieldType::ftString, 100, {}}},
        LtiTestIDField);
    // Collects the tests a compendium load creates, as records of their own beside the lab's links
    // in tblTests. It stays closed until the first load, and SaveChanges includes it only when it
    // is open.
    tblAddTests = new TDAMemDataTable(this);
    tblAddTests->SetName(QStringLiteral("tblAddTests"));
    tblAddTests->SetRemoteDataAdapter(rdaMain);
    tblAddTests->SetLogicalName(QStringLiteral("AddLabTests"));
    tblAddTests->FieldDefs().Add(LtiTestIDField, TFieldType::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblAddTests->FieldDefs().Add(LtiTestNameField, TFieldType::ftString, 100);
    tblAddTests->FieldDefs().Add(QStringLiteral("LABTESTINACTIVE"), TFieldType::ftString, 1);
    tblTestName = LtiLookupTable(this, rdaMain, QStringLiteral("LabTestName"), LtiTestIDField,
                                 LtiTestNameField);
    tblReadDefinitionName = LtiLookupTable(this, rdaMain, QStringLiteral("ReadDefinitionName"),
                                           LtiDefinitionIDField, LtiReadNameField);
    // What the user changes marks the window modified; any deletion in either list too.
    for (TDAMemDataTable *Table : {tblTests, tblItems}) {
        // FQuiet is above 0 while the program itself brings rows up to date, so those posts do not
        // make the window look changed.
        Table->AfterPost = [this](TDataSet *) {
            if (FQuiet == 0)
                SetModified(true);
        };
        // Deletions ignore FQuiet, so removing stale rows on opening also marks the window
        // modified and the clean-up can be saved.
        Table->AfterDelete = [this](TDataSet *) { SetModified(true); };
    }
    dsrTests = new TDataSource(this);
    dsrTests->SetDataSet(tblTests);
    // A null Field means the row or the whole set changed; with a field, one value of the current
    // row was edited and the items shown stay the same.
    dsrTests->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field)
            FocusedTestChanged();
    };
    dsrItems = new TDataSource(this);
    dsrItems->SetDataSet(tblItems);

    // -- the window
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblTests = new QLabel(LtiText(" Lab Tests"), Client);
    lblTests->setObjectName(QStringLiteral("lblTests"));
    Layout->addWidget(lblTests);
    barTests = new QToolBar(Client);
    barTests->setObjectName(QStringLiteral("barTests"));
    barTests->setToolButtonStyle(Qt::ToolButtonTextOnly);
    itmAddTest = barTests->addAction(LtiText("Add Test"));
    itmAddTest->setObjectName(QStringLiteral("itmAddTest"));
    itmRemoveTest = barTests->addAction(LtiText("Remove Test"));
    itmRemoveTest->setObjectName(QStringLiteral("itmRemoveTest"));
    itmLoadCompendium = barTests->addAction(LtiText("Load Compendium"));
    itmLoadCompendium->setObjectName(QStringLiteral("itmLoadCompendium"));
    connect(itmAddTest, &QAction::triggered, this, [this] { Guarded([this] { AddTestClick(); }); });
    connect(itmRemoveTest, &QAction::triggered, this,
            [this] { Guarded([this] { RemoveTestClick(); }); });
    connect(itmLoadCompendium, &QAction::triggered, this,
            [this] { Guarded([this] { LoadCompendiumClick(); }); });
    Layout->addWidget(barTests);
    grdTests = new TdxDBGrid(this);
    grdTests->setObjectName(QStringLiteral("grdTests"));
    grdTests->setParent(Client);
    grdTests->SetDataSource(dsrTests);
    grdTests->SetKeyFieldName(LtiLinkIDField);
    grdTests->SetOption(TDBGridOption::gopEditing, true);
    LtiColumn(grdTests, LtiTestNameField, LtiText("Lab Test"), true, 260)
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    LtiColumn(grdTests, QStringLiteral("LABORDERIDENTIFIER"), LtiText("Orders Identifier"), false,
              140);
    LtiColumn(grdTests, QStringLiteral("LABIDENTIFIER"), LtiText("Results Identifier"), false, 140);
    // The pop-up menu holds the bar's commands.
    grdTests->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdTests->addActions({itmAddTest, itmRemoveTest, itmLoadCompendium});
    Layout->addWidget(grdTests, 1);
    lblNoTests = new QLabel(LtiText("There are no tests associated with this lab."), grdTests);
    lblNoTests->setObjectName(QStringLiteral("lblNoTests"));
    lblNoTests->setGeometry(12, 30, 400, 20);

    lblItems = new QLabel(LtiText(" Lab Item Results"), Client);
    lblItems->setObjectName(QStringLiteral("lblItems"));
    Layout->addWidget(lblItems);
    grdItems = new TdxDBGrid(this);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setParent(Client);
    grdItems->SetDataSource(dsrItems);
    grdItems->SetKeyFieldName(LtiGridKeyField);
    grdItems->SetOption(TDBGridOption::gopEditing, true);
    LtiColumn(grdItems, LtiReadNameField, LtiText("Item Name"), true, 200);
    LtiColumn(grdItems, QStringLiteral("REFVALUES"), LtiText("Reference Range"), false, 130);
    LtiColumn(grdItems, QStringLiteral("UNITTEXT"), LtiText("Units"), false, 90);
    LtiColumn(grdItems, QStringLiteral("LABIDENTIFIER"), LtiText("Results Identifier"), false, 130);
    // The items in their places in the test.
    TDBGridColumn *Place = LtiColumn(grdItems, LtiOrderField, QString(), true, 40);
    Place->SetVisible(false);
    Place->SetSortOrder(TDBGridSortOrder::gsoAscending);
    Layout->addWidget(grdItems, 1);
    lblNoItems =
        new QLabel(LtiText("There are no items associated with the selected lab test."), grdItems);
    lblNoItems->setObjectName(QStringLiteral("lblNoItems"));
    lblNoItems->setGeometry(12, 30, 400, 20);
    UpdateActions();
}

TfrmLabTestsAndItemsEditor::~TfrmLabTestsAndItemsEditor() {
    // The timer and the handlers lead back to this form. They are cut off before the base class
    // tears the tables down, or a late row change would reach a half-destroyed window.
    FRefresh.Stop();
    dsrTests->OnDataChange = nullptr;
    for (TDAMemDataTable *Table : {tblTests, tblItems}) {
        Table->AfterPost = nullptr;
        Table->AfterDelete = nullptr;
    }
}

// Does nothing when asked to delete, since the record behind this window is the lab itself.
void TfrmLabTestsAndItemsEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &) {}

bool TfrmLabTestsAndItemsEditor::Add(QWidget *) {
    // The window works on a lab that already exists, so both Add and NewRecord refuse by throwing.
    throw Exception(LtiAddSupportText());
}

bool TfrmLabTestsAndItemsEditor::Edit(const QString &ID, QWidget *AParentForm) {
    // The flag carries the modified state across the base call: OpenDatasets stores it after its
    // clean-up, and the mark is set again here so that rows removed on opening still count as a
    // change. Clearing it first keeps an earlier opening's result out.
    FOpenedModified = false;
    const bool Shown = TfrmKelvaRecordKindEditor::Edit(ID, AParentForm);
    if (FOpenedModified)
        SetModified(true);
    return Shown;
}

void TfrmLabTestsAndItemsEditor::NewRecord() {
    throw Exception(LtiAddSupportText());
}

// A counter instead of a flag lets calls nest: it goes 0, 1, 2, 1, 0, and posts count as the
// user's again only at 0. The catch restores it on an exception, or later edits would no longer
// mark the window modified.
void TfrmLabTestsAndItemsEditor::Quietly(const std::function<void()> &Change) {
    ++FQuiet;
    try {
        Change();
    } catch (...) {
        --FQuiet;
        throw;
    }
    --FQuiet;
}

void TfrmLabTestsAndItemsEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    SetCaption(LtiText("Edit lab tests and items for lab: %1")
                   .arg(tblMain->FieldByName(QStringLiteral("LABNAME"))->AsString()));
    const Variant LabID(PKValue());
    for (TDAMemDataTable *Table : {tblTests, tblItems}) {
        Table->Close();
        Table->Params().FindParam(LtiLabIDField)->SetValue(LabID);
        Table->Open();
    }
    // FocusedTestChanged returns while the controls are disabled, so walking the tests starts no
    // refresh. Both ways out must enable them again, or the grid stays frozen.
    tblTests->DisableControls();
    try {
        // A test deleted elsewhere.
        tblTests->First();
        // Delete moves on to the following row by itself. With tests A, B and C where B has no
        // name, deleting B leaves the cursor on C; calling Next as well would skip C.
        while (!tblTests->Eof()) {
            if (tblTests->FieldByName(LtiTestNameField)->IsNull())
                tblTests->Delete();
            else
                tblTests->Next();
        }
        QStringList Tests;
        for (tblTests->First(); !tblTests->Eof(); tblTests->Next())
            Tests << tblTests->FieldByName(LtiTestIDField)->AsString();
        for (const QString &Test : Tests)
            SynchronizeTestItems(Test);
        // Must follow the synchronising of the tests above, because a missing place in the order
        // is what marks a stale item.
        RemoveStaleItems();
        tblTests->First();
    } catch (...) {
        tblTests->EnableControls();
        throw;
    }
    tblTests->EnableControls();
    FOpenedModified = Modified();
    tblItems->First();
    // The first test's items at once; the timer is for the user's moves.
    FRefresh.Stop();
    RefreshItems();
}

// Brings one test's items in line with its definition: the places are cleared, each defined item
// gets its place and name again, and the others keep an empty place for RemoveStaleItems to
// delete. With items A and B and a definition of B at 0 and C at 1, B gets 0, C is appended with 1
// and A stays empty. Identifiers, units and reference values of existing rows are not touched.
void TfrmLabTestsAndItemsEditor::SynchronizeTestItems(const QString &LabTestID) {
    Quietly([&] {
        tblItems->DisableControls();
        try {
            // The filter confines the loop and the Locate below to this test; without it, a row of
            // another test with the same item could be taken.
            FilterItems(LabTestID);
            tblDefinition->Close();
            tblDefinition->Params().FindParam(LtiTestIDField)->SetValue(Variant(LabTestID));
            tblDefinition->Open();
            for (tblItems->First(); !tblItems->Eof(); tblItems->Next()) {
                tblItems->Edit();
                KelvaAddressBook::SetShownField(*tblItems, LtiOrderField, Variant());
                tblItems->Post();
            }
            for (tblDefinition->First(); !tblDefinition->Eof(); tblDefinition->Next()) {
                const Variant Order = tblDefinition->FieldByName(LtiOrderField)->Value();
                const Variant Name = tblDefinition->FieldByName(LtiReadNameField)->Value();
                const QString Definition =
                    tblDefinition->FieldByName(LtiDefinitionIDField)->AsString();
                if (tblItems->Locate(LtiDefinitionIDField, Variant(Definition))) {
                    tblItems->Edit();
                } else {
                    tblItems->Append();
                    tblItems->FieldByName(LtiLabIDField)->SetAsString(PKValue());
                    tblItems->FieldByName(LtiTestIDField)->SetAsString(LabTestID);
                    tblItems->FieldByName(LtiDefinitionIDField)->SetAsString(Definition);
                }
                KelvaAddressBook::SetShownField(*tblItems, LtiOrderField, Order);
                KelvaAddressBook::SetShownField(*tblItems, LtiReadNameField, Name);
                tblItems->Post();
            }
            tblDefinition->Close();
            // The filter is switched off at the end, which leaves the items of all tests showing,
            // so callers must apply the focused test's filter again through RefreshItems or
            // FilterItems.
            tblItems->SetFiltered(false);
        } catch (...) {
            tblItems->SetFiltered(false);
            tblItems->EnableControls();
            throw;
        }
        tblItems->EnableControls();
    });
}

void TfrmLabTestsAndItemsEditor::RemoveStaleItems() {
    tblItems->DisableControls();
    // Items of all the lab's tests are checked, so the filter is lifted meanwhile and its earlier
    // state put back on both ways out.
    const bool Filtered = tblItems->Filtered();
    tblItems->SetFiltered(false);
    try {
        tblItems->First();
        while (!tblItems->Eof()) {
            // Either an empty name or no place in the test's order removes the item. Place 0 is a
            // real place, the first one, and is kept because only null counts as none.
            if (tblItems->FieldByName(LtiReadNameField)->AsString().isEmpty() ||
                tblItems->FieldByName(LtiOrderField)->IsNull())
                tblItems->Delete();
            else
                tblItems->Next();
        }
    } catch (...) {
        tblItems->SetFiltered(Filtered);
        tblItems->EnableControls();
        throw;
    }
    tblItems->SetFiltered(Filtered);
    tblItems->EnableControls();
}

void TfrmLabTestsAndItemsEditor::FilterItems(const QString &LabTestID) {
    // A quote in an ID is doubled so that it stays inside the literal: A'B gives LabTestID='A''B'.
    // With no focused test the comparison is with an empty text, so no item that names a test is
    // shown.
    tblItems->SetFilter(
        QStringLiteral("LabTestID='%1'")
            .arg(QString(LabTestID).replace(QLatin1Char('\''), QStringLiteral("''"))));
    tblItems->SetFiltered(true);
}

QString TfrmLabTestsAndItemsEditor::FocusedTestID() const {
    return tblTests->Active() && !tblTests->IsEmpty()
               ? tblTests->FieldByName(LtiTestIDField)->AsString()
               : QString();
}

QString TfrmLabTestsAndItemsEditor::FocusedTestName() const {
    return tblTests->Active() && !tblTests->IsEmpty()
               ? tblTests->FieldByName(LtiTestNameField)->AsString()
               : QString();
}

void TfrmLabTestsAndItemsEditor::FocusedTestChanged() {
    if (!tblTests->Active() || tblTests->ControlsDisabled())
        return;
    // The refresh is put off, so stepping quickly through the tests need not refilter the items at
    // each row.
    FRefresh.Start(300);
    // Without the application's timer pool the list follows at once.
    if (FRefresh.Handle() < 0)
        RefreshItems();
}

void TfrmLabTestsAndItemsEditor::RefreshItems() {
    // While FBusy is set, FormCloseQuery turns a close request down and notes it; the close then
    // takes place at the end, after the lists are refreshed. The catch clears FBusy, or the window
    // would go on refusing to close.
    FBusy = true;
    try {
        // The filter comes first, since UpdateActions decides from the filtered items whether to
        // show the no-items label.
        FilterItems(FocusedTestID());
        UpdateHeader();
        UpdateActions();
    } catch (...) {
        FBusy = false;
        throw;
    }
    FBusy = false;
    // The request is taken back before Close runs, so a close that the user then cancels is not
    // repeated by the next refresh.
    if (std::exchange(FCloseRequested, false))
        Close();
}

void TfrmLabTestsAndItemsEditor::UpdateHeader() {
    const QString Name = FocusedTestName();
    lblItems->setText(tblTests->Active() && !tblTests->IsEmpty()
                          ? LtiText(" Lab Test Items: %1").arg(Name)
                          : LtiText(" Lab Test Items"));
}

void TfrmLabTestsAndItemsEditor::UpdateActions() {
    const bool Tests = tblTests->Active() && !tblTests->IsEmpty();
    itmRemoveTest->setEnabled(Tests && !ReadOnly());
    itmAddTest->setEnabled(!ReadOnly());
    itmLoadCompendium->setEnabled(!ReadOnly());
    lblNoTests->setVisible(!Tests);
    lblNoItems->setVisible(!tblItems->Active() || tblItems->IsEmpty());
}

void TfrmLabTestsAndItemsEditor::FormCloseQuery(TObject *Sender, bool &CanClose) {
    if (FBusy) {
        FCloseRequested = true;
        CanClose = false;
        return;
    }
    TfrmKelvaRecordKindEditor::FormCloseQuery(Sender, CanClose);
}

void TfrmLabTestsAndItemsEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    std::vector<TDADataTable *> Tables;
    // The tests a load created before the rows that name them.
    if (tblAddTests->Active())
        Tables.push_back(tblAddTests);
    // The lab goes first, then its tests, then their items, so a row follows what it refers to. A
    // row still being edited is posted, because it is not part of the changes ApplyUpdates sends
    // until then.
    for (TDAMemDataTable *Table : {tblMain, tblTests, tblItems}) {
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
        Tables.push_back(Table);
    }
    rdaMain->ApplyUpdates(Tables);
    for (TDADataTable *Table : Tables)
        if (Table->GetDelta()->Count() != 0)
            return;
}

// -- the commands

void TfrmLabTestsAndItemsEditor::AddTestClick() {
    if (!itmAddTest->isEnabled())
        return;
    uLabTestManager::SelectLabTests(this, FReceiver.get(), true);
}

void TfrmLabTestsAndItemsEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                        bool Done, TZOLTSearchCancel &) {
    const QString TestID = VarToStr(ID);
    auto *Manager = dynamic_cast<TfrmLabTestManager *>(SearchForm);
    // A test the lab already has is skipped, so choosing it twice leaves one row. The form must be
    // the lab test manager, because the name is read from its current row.
    if (!TestID.isEmpty() && Manager && !tblTests->Locate(LtiTestIDField, ID)) {
        tblTests->DisableControls();
        try {
            tblTests->Append();
            tblTests->FieldByName(LtiLinkIDField)->SetAsString(NeedNewStringID());
            tblTests->FieldByName(LtiLabIDField)->SetAsString(PKValue());
            tblTests->FieldByName(LtiTestIDField)->SetAsString(TestID);
            KelvaAddressBook::SetShownField(*tblTests, LtiTestNameField,
                                            Variant(Manager->LabTestName()));
            tblTests->Post();
        } catch (...) {
            tblTests->EnableControls();
            throw;
        }
        tblTests->EnableControls();
        // Fills in the new test's items from its definition. That leaves the items unfiltered, so
        // the filter of the focused test follows at once.
        SynchronizeTestItems(TestID);
        FilterItems(FocusedTestID());
    }
    if (Done) {
        UpdateHeader();
        UpdateActions();
    }
}

void TfrmLabTestsAndItemsEditor::RemoveTestClick() {
    if (!itmRemoveTest->isEnabled() || tblTests->IsEmpty())
        return;
    if (KelMsgBox(LtiText("Confirm Delete"), LtiText("Question"),
                  LtiText("Upon deletion of the selected lab test, all lab identifier entered for "
                          "the test, as well as all lab identifiers for it's items, will be lost. "
                          " Are you sure you wish to remove the selected lab test?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes)
        return;
    // Taken before any deletion, since the items are found by the ID in the test row, which is
    // deleted last.
    const QString TestID = FocusedTestID();
    tblItems->DisableControls();
    try {
        FilterItems(TestID);
        tblItems->First();
        // Under the filter the table counts as empty once this test's items are gone, so the loop
        // ends there and other tests' items stay.
        while (!tblItems->IsEmpty())
            tblItems->Delete();
    } catch (...) {
        tblItems->EnableControls();
        throw;
    }
    tblItems->EnableControls();
    tblTests->Delete();
    RefreshItems();
}

void TfrmLabTestsAndItemsEditor::LoadCompendiumClick() {
    if (!itmLoadCompendium->isEnabled())
        return;
    const QString FileName = QFileDialog::getOpenFileName(this, LtiText("Load Compendium"),
                                                          QString(), LtiText("All files (*.*)"));
    if (!FileName.isEmpty())
        LoadCompendium(FileName);
}

void TfrmLabTestsAndItemsEditor::LoadCompendium(const QString &FileName) {
    // Set before reading starts, so the window counts as modified even when the load fails part of
    // the way or adds nothing.
    SetModified(true);
    FLoadResults->show();
    FLoadResults->Clear();
    FLoadResults->BeginUpdate();
    TLabTestCompendiumResultsWindow Results(*FLoadResults);
    try {
        TLabTestCompendiumOrderCSV Reader(this);
        FLoadResults->AddMessage(LtiText("Loading compendium from: ") + FileName);
        try {
            Reader.LoadFromFile(FileName);
            // Opened at the first load and left open, so a second load before saving adds to the
            // tests the first one created.
            if (!tblAddTests->Active())
                tblAddTests->Open();
            LoadLabTestCompendium(
                Reader, {*tblTests, *tblAddTests, PKValue(), [this] { return NeedNewStringID(); }},
                Results);
        } catch (const ELabTestCompendiumOrderCSVException &) {
            // Not a compendium: the results window says why.
        }
    } catch (const Exception &E) {
        // The error is written to the results window, the display is released and the lists are
        // refreshed before the exception goes on, because tests added up to that point remain in
        // the tables.
        FLoadResults->AddError(E.ClassName() + QStringLiteral(": ") + E.Message(), false);
        FLoadResults->EndUpdate();
        RefreshItems();
        throw;
    }
    FLoadResults->EndUpdate();
    RefreshItems();
}

void TfrmLabTestsAndItemsEditor::LoadError(const QString &Message) {
    FLoadResults->AddError(Message, false);
}

void TfrmLabTestsAndItemsEditor::LoadMessage(const QString &Message) {
    FLoadResults->AddMessage(Message);
}

// -- changes made elsewhere

void TfrmLabTestsAndItemsEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                             TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (!Param1 || !tblTests->Active())
        return;
    const QString ID = reinterpret_cast<TGUIDNotifier *>(Param1)->ID;
    using namespace ReadDefMessages;
    if (Msg == LabMessages::LabTestSaved || Msg == LabMessages::LabTestDeleted)
        LabTestChanged(ID);
    else if (Msg == DefinitionSaved || Msg == DefinitionDeleted || Msg == GroupSaved ||
             Msg == GroupDeleted)
        ReadDefinitionChanged(ID);
}

// Serves both lookup tables. An empty result stands for a record that was not found, and the
// callers then delete their row; a blank name counts the same. The table is closed before the
// parameter is set, so each call fetches afresh.
QString TfrmLabTestsAndItemsEditor::LookUp(TDAMemDataTable *Table, const QString &Param,
                                           const QString &ID, const char *NameField) {
    Table->Close();
    Table->Params().FindParam(Param)->SetValue(Variant(ID));
    Table->Open();
    const QString Name =
        Table->IsEmpty() ? QString() : Table->FieldByName(QLatin1String(NameField))->AsString();
    Table->Close();
    return Name;
}

void TfrmLabTestsAndItemsEditor::LabTestChanged(const QString &LabTestID) {
    // Remembered because the Locate below moves the focus; it is put back before the lists are
    // refreshed.
    const QString Focused = FocusedTestID();
    if (!tblTests->Locate(LtiTestIDField, Variant(LabTestID)))
        return;
    const QString Name = LookUp(tblTestName, LtiTestIDField, LabTestID, "LABTESTNAME");
    // A test that has vanished loses its row, which marks the window modified; a rename is posted
    // quietly, because the user changed nothing.
    if (Name.isEmpty()) {
        tblTests->Delete();
    } else if (Name != tblTests->FieldByName(LtiTestNameField)->AsString()) {
        Quietly([&] {
            tblTests->Edit();
            KelvaAddressBook::SetShownField(*tblTests, LtiTestNameField, Variant(Name));
            tblTests->Post();
        });
    }
    // Runs for a deleted test too: when its definition has no rows left, its items all lose their
    // place and RemoveStaleItems deletes them.
    SynchronizeTestItems(LabTestID);
    RemoveStaleItems();
    if (!Focused.isEmpty())
        tblTests->Locate(LtiTestIDField, Variant(Focused));
    RefreshItems();
}

void TfrmLabTestsAndItemsEditor::ReadDefinitionChanged(const QString &ReadDefinitionID) {
    if (!tblItems->Locate(LtiDefinitionIDField, Variant(ReadDefinitionID)))
        return;
    const QString Name =
        LookUp(tblReadDefinitionName, LtiDefinitionIDField, ReadDefinitionID, "READNAME");
    if (Name.isEmpty()) {
        tblItems->Delete();
    } else if (Name != tblItems->FieldByName(LtiReadNameField)->AsString()) {
        // Quiet for the same reason as a renamed test: the name is shown here but belongs to the
        // reading's own record.
        Quietly([&] {
            tblItems->Edit();
            KelvaAddressBook::SetShownField(*tblItems, LtiReadNameField, Variant(Name));
            tblItems->Post();
        });
    }
    RefreshItems();
}
