/*
 * Maintains payor ID groups through a group editor, a searchable list of groups and a bulk editor
 * that shows one group's payor ID for each insurance company. The group editor saves its own
 * changes and then opens the bulk editor by the group's key, which also becomes the parameter of
 * the bulk editor's detail table. A CSV file passes through ReadPayorIDFile, which returns checked
 * rows or raises, and then through ApplyPayorIDRows, which fills blank values in that detail
 * table. Loaded or typed values stay in the table until SaveChanges applies them through the
 * remote adapter. The registrars at the end run during static initialisation and connect the forms
 * to their data ID and navigator entry.
 */
#include "uPayorIDGroupEditors.h"

#include "uInsuranceEditor.h"
#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uLoadResultsToolWindow.h"
#include "uPracticeDirectorySvcClients.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "ZOLT.CSV.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmPayorIDGroupEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmPayorIDGroupManager, TfrmKelvaNameStatusManager)
KV_DEFINE_CLASS(TfrmPayorIDGroupBulkEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_EXCEPTION(EPayorIDFileInvalid)

namespace {

// Looks the text up under one fixed context, so the same lookup serves the forms and the free
// functions alike. Without a matching translation the source text itself comes back.
QString PayorText(const char *Source) {
    return QCoreApplication::translate("uPayorIDGroupEditors", Source);
}

// Serves as the key field of both record kinds, as a column of the bulk editor's detail table and
// as the name of that table's parameter, so the four uses have to change together.
const QString PayorGroupKey = QStringLiteral("INSURANCEPAYORID");
const QString PayorInactive = QStringLiteral("INSURANCEPAYORIDINACTIVE");

// Describes the header record of the bulk editor: just the key and name of the group. It has no
// DataID and is not registered below, so it names PAYORIDGROUP as its permission key explicitly.
// The payor IDs themselves are not among these fields; they live in the detail table the bulk
// editor creates.
const TKelvaRecordKind &PayorIDsByGroupKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DisplayName = PayorText("PayorIDs by Group");
        K.PermissionKey = QStringLiteral("PAYORIDGROUP");
        K.ServiceName = QStringLiteral("PayorIDGroupSvc");
        K.KeyField = PayorGroupKey;
        K.EditorTable = QStringLiteral("PayorIDsByGroupEditor");
        K.EditorFields = {{PayorGroupKey, TFieldType::ftString, 32, {}},
                          {QStringLiteral("INSURANCEPAYORIDNAME"), TFieldType::ftString, 30, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

} // namespace

const TKelvaRecordKind &PayorIDGroupRecordKind() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference. The registrars at the end of the file depend on this, since they ask for the kind
    // while static objects are still being initialised.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("PAYORIDGROUP");
        K.DisplayName = PayorText("Payor ID Group");
        K.ServiceName = QStringLiteral("PayorIDGroupSvc");
        K.KeyField = PayorGroupKey;
        K.EditorCaption = PayorText("Payor ID Group Editor");
        K.EditorTable = QStringLiteral("PayorIDGroupEditor");
        K.EditorFields = {{PayorGroupKey, F::ftString, 32, {}},
                          {QStringLiteral("INSURANCEPAYORIDNAME"), F::ftString, 30,
                           PayorText("Payor ID Group Name")},
                          {PayorInactive, F::ftString, 1, {}}};
        K.ManagerCaption = PayorText("Payor ID Group Manager");
        K.ManagerTable = QStringLiteral("PayorIDGroupManager");
        K.ManagerFields = {{PayorGroupKey, F::ftString, 32, {}},
                           {QStringLiteral("INSURANCEPAYORIDNAME"), F::ftString, 30,
                            PayorText("Payor ID Group Name")},
                           {PayorInactive, F::ftString, 1, PayorText("Inactive"), false, true}};
        // The field named here holds the inactive flag, so its sense is reversed: the "F" that
        // NewRecord stores means the group is in use.
        K.ActiveField = PayorInactive;
        return K;
    }();
    return Kind;
}

// -- the group editor

TfrmPayorIDGroupEditor::TfrmPayorIDGroupEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PayorIDGroupRecordKind()) {
    // The check box works on the field through dsrMain and reports a click through the callback,
    // which is what marks the editor as modified. ShowFlagChecks has to run after the record is
    // loaded or created for the box to show the field's value.
    chkInactive = KelvaAddressBook::NewFlagCheck(
        this, dsrMain, PayorInactive,
        PayorText("This Payor ID Group is inactive.  Do not show in selection lists."), 48,
        [this] { SetModified(true); });
    bbnEditAll = new QPushButton(PayorText("Edit all Payor IDs for this group"), this);
    bbnEditAll->setObjectName(QStringLiteral("bbnEditAll"));
    bbnEditAll->setGeometry(12, 80, 240, 25);
    connect(bbnEditAll, &QPushButton::clicked, this, [this] { Guarded([&] { EditAllPayorIDs(); }); });
}

TfrmPayorIDGroupEditor::~TfrmPayorIDGroupEditor() = default;

void TfrmPayorIDGroupEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                    bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, PayorIDGroupRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmPayorIDGroupEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TPayorIDGroupSvcClient Client;
    Client.PayorIDGroupSvc()->DeletePayorIDGroup(PKValue);
}

void TfrmPayorIDGroupEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // A new group starts as active. The flag is set before ShowFlagChecks so that the check box is
    // drawn from "F" and not from an unset field.
    tblMain->FieldByName(PayorInactive)->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(this);
}

void TfrmPayorIDGroupEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    KelvaAddressBook::ShowFlagChecks(this);
}

void TfrmPayorIDGroupEditor::EditAllPayorIDs() {
    // The bulk editor loads the group by its key, so edits still pending here would not appear in
    // it, and a group that was never saved could not be found. An unmodified editor skips the save
    // and goes straight on.
    if (Modified() && !Save(false, false, true))
        return;
    // The key is read only after the save has succeeded. A bulk editor already open for this key
    // is shown again instead of a second one being created.
    EditorClassOf<TfrmPayorIDGroupBulkEditor>().NewOrShowExisting(PKValue(), this);
}

// -- the manager

TfrmPayorIDGroupManager::TfrmPayorIDGroupManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, PayorIDGroupRecordKind()) {}

// Defined here and not in the header because FSearch is a unique_ptr to a type the header only
// forward declares; destroying it needs the complete type.
TfrmPayorIDGroupManager::~TfrmPayorIDGroupManager() = default;

void TfrmPayorIDGroupManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                         TDAWhereBuilder &WhereBuilder) {
    // A fresh search object for every run, so that no criterion of the previous search carries
    // over; the assignment destroys the old one. It is held in a member because UseSearchCall
    // receives only a bare pointer and the object has to outlive this method.
    FSearch = std::make_unique<TPayorIDGroupManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the name and status criteria are left unset, whatever the filter rows contain.
    if (!ShowAll) {
        FSearch->SetPayorIDGroupName(rowName->Text());
        // The cast takes the position in the status row as the enum value, so the order of the
        // row's entries and the order of TZOLTManagerSearchActive have to agree.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void ManagePayorIDGroupsMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmPayorIDGroupManager>(ParentForm);
}

// -- loading a file

std::vector<TPayorIDFileRow> ReadPayorIDFile(const QString &FileName) {
    TZOLTCSVReader Reader;
    Reader.LoadFromFile(FileName);
    // The header counts as a record, so this catches only a file with nothing in it. A file with a
    // header and no data passes and gives an empty list, which then changes nothing.
    if (Reader.RecordCount() == 0)
        throw EPayorIDFileInvalid(PayorText("File does not contain any records"));
    Reader.First();
    // Both headings pass through translation, so a translated program looks for the translated
    // headings in the file.
    const QString InsuranceHeader = PayorText("Insurance ID");
    const QString PayorHeader = PayorText("Payor ID");
    int InsuranceColumn = -1;
    int PayorColumn = -1;
    for (int Col = 0; Col < Reader.ValueCount(); ++Col) {
        const QString Header = Reader.GetValue(Col).toLower();
        // The check for a negative index lets the first matching column win when a heading occurs
        // twice. Case is ignored but spaces are not: "INSURANCE ID" matches, " Insurance ID" does
        // not.
        if (InsuranceColumn < 0 && Header == InsuranceHeader.toLower())
            InsuranceColumn = Col;
        if (PayorColumn < 0 && Header == PayorHeader.toLower())
            PayorColumn = Col;
    }
    // The insurance column is checked first, so a file that lacks both headings is reported for
    // "Insurance ID" alone.
    for (const auto &[Column, Header] : {std::pair{InsuranceColumn, InsuranceHeader},
                                         std::pair{PayorColumn, PayorHeader}})
        if (Column < 0)
            throw EPayorIDFileInvalid(PayorText("Could not find \"%1\" column").arg(Header));
    std::vector<TPayorIDFileRow> Rows;
    for (Reader.Next(); !Reader.Eof(); Reader.Next()) {
        auto Value = [&Reader](int Col) {
            // A record may have fewer values than the header. A missing payor ID is read as blank,
            // while a missing insurance ID is read as blank and then fails the number check below.
            return Col < Reader.ValueCount() ? Reader.GetValue(Col) : QString();
        };
        bool IsNumber = false;
        const QString Insurance = Value(InsuranceColumn);
        // Spaces around the number are accepted, so " 42 " gives 42. Blank text, "42a", "4.2" and
        // a number too large for an int all clear IsNumber and reject the whole file.
        const int InsuranceID = Insurance.trimmed().toInt(&IsNumber);
        if (!IsNumber)
            throw EPayorIDFileInvalid(
                PayorText("Line %1: \"%2\" is not a valid insurance ID.  Nothing was loaded.")
                    .arg(Reader.RecNo())
                    .arg(Insurance));
        // The payor ID is kept exactly as read, spaces included, because it is an identifier and
        // not a number: "00123" keeps its zeros.
        Rows.push_back({Reader.RecNo(), InsuranceID, Value(PayorColumn)});
    }
    return Rows;
}

bool ApplyPayorIDRows(const std::vector<TPayorIDFileRow> &Rows, TDataSet &Details,
                      TfrmLoadResultsToolWindow &Results) {
    bool Changed = false;
    const QString PayorField = QStringLiteral("PAYORID");
    for (const TPayorIDFileRow &Row : Rows) {
        const QString Line = QStringLiteral("%1 - %2").arg(Row.InsuranceID).arg(Row.PayorID);
        // Locate also moves the table to the row it finds, and the reads and the edit below work
        // on that current row. The continue keeps an unmatched line from touching whichever row
        // happened to be current.
        if (!Details.Locate(QStringLiteral("INSURANCEID"), Variant(Row.InsuranceID))) {
            Results.AddNotMatched(Line);
            continue;
        }
        const QString Stored = Details.FieldByName(PayorField)->AsString();
        // Compared before the blank test, so a blank value in the file against an empty stored one
        // counts as already existing and causes no edit. If a company occurs twice in the file,
        // the second line meets the value the first one stored: "A1" then "A1" gives matched and
        // already exists, "A1" then "B2" gives matched and a warning.
        if (Stored == Row.PayorID) {
            Results.AddAlreadyExists(Line);
        } else if (Stored.trimmed().isEmpty()) {
            Details.Edit();
            Details.FieldByName(PayorField)->SetAsString(Row.PayorID);
            Details.Post();
            Results.AddMatched(Line);
            Changed = true;
        } else {
            // A value the group has already is never replaced.
            Results.AddWarning(
                PayorText("%1 already has a PayorID value.  Skipping.").arg(Row.InsuranceID));
        }
    }
    // The lookups leave the table on the last company found, so it is put back to the first row
    // for the grid.
    Details.First();
    return Changed;
}

// -- the bulk editor

TfrmPayorIDGroupBulkEditor::TfrmPayorIDGroupBulkEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PayorIDsByGroupKind(), false) {
    resize(560, 420);
    // The last argument names the parameter that limits the table to one group; OpenDatasets fills
    // it before opening. INSURANCEID identifies the rows within the group.
    tblPayorIDs = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("PayorIDsByGroup"), QStringLiteral("INSURANCEID"),
        {{QStringLiteral("INSURANCEID"), TFieldType::ftInteger, 0, {}},
         {PayorGroupKey, TFieldType::ftString, 32, {}},
         {QStringLiteral("PAYORID"), TFieldType::ftString, 20, {}},
         {QStringLiteral("INSURANCENAME"), TFieldType::ftString, 50, {}}},
        PayorGroupKey);
    dsrPayorIDs = new TDataSource(this);
    dsrPayorIDs->SetDataSet(tblPayorIDs);
    barMain = new QToolBar(PayorText("Main"), this);
    barMain->setGeometry(8, 8, 420, 28);
    itmEditInsurance = barMain->addAction(PayorText("Edit Insurance"));
    itmLoadValues = barMain->addAction(PayorText("Load Values From File"));
    connect(itmEditInsurance, &QAction::triggered, this,
            [this] { Guarded([&] { EditInsurance(); }); });
    connect(itmLoadValues, &QAction::triggered, this,
            [this] { Guarded([&] { LoadValuesFromFileClick(); }); });
    grdPayorIDs = new TdxDBGrid(this);
    grdPayorIDs->setParent(this);
    grdPayorIDs->setGeometry(8, 40, 440, 360);
    grdPayorIDs->SetDataSource(dsrPayorIDs);
    TDBGridColumn *Name = grdPayorIDs->CreateColumn(QStringLiteral("INSURANCENAME"));
    Name->SetCaption(PayorText("Insurance Name"));
    // The company name is there for orientation only; the payor ID is the one column the grid lets
    // the user change.
    Name->SetReadOnly(true);
    grdPayorIDs->CreateColumn(QStringLiteral("PAYORID"))->SetCaption(PayorText("Payor ID"));
    lblNoCompanies1 = new QLabel(PayorText("There are currently no active insurance companies."),
                                 this);
    lblNoCompanies1->setGeometry(16, 60, 420, 20);
    lblNoCompanies2 = new QLabel(
        PayorText("You must add insurance companies before batch editing Payor IDs."), this);
    lblNoCompanies2->setGeometry(16, 84, 420, 20);
    // Posting a row is what marks the editor as modified. LoadValuesFromFile takes this handler
    // away for the length of a load and must put an equal one back, or later edits in the grid
    // would go unnoticed.
    tblPayorIDs->AfterPost = [this](TDataSet *) { SetModified(true); };
}

TfrmPayorIDGroupBulkEditor::~TfrmPayorIDGroupBulkEditor() = default;

void TfrmPayorIDGroupBulkEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &) {}

bool TfrmPayorIDGroupBulkEditor::Add(QWidget *) {
    // Groups are created in the group editor; this form works only on one that exists. NewRecord
    // refuses in the same way, so neither route can start an empty record.
    throw Exception(QStringLiteral("TfrmPayorIDGroupBulkEditor does not support the Add function"));
}

void TfrmPayorIDGroupBulkEditor::NewRecord() {
    throw Exception(QStringLiteral("TfrmPayorIDGroupBulkEditor does not support the Add function"));
}

void TfrmPayorIDGroupBulkEditor::OpenDatasets() {
    // The base call comes first because it loads the group's record, from which both the caption
    // and the detail parameter are read.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    SetCaption(PayorText("Edit Payor IDs for Group: %1")
                   .arg(tblMain->FieldByName(QStringLiteral("INSURANCEPAYORIDNAME"))->AsString()));
    // Closed first so that a repeated call fetches the rows for the current key instead of keeping
    // those of the earlier opening.
    tblPayorIDs->Close();
    tblPayorIDs->Params().FindParam(PayorGroupKey)->SetValue(tblMain->FieldByName(PayorGroupKey)->Value());
    tblPayorIDs->Open();
    // The two labels and the grid occupy the same area, so exactly one of them is visible: the
    // notice when no company came back, otherwise the grid.
    const bool Empty = tblPayorIDs->IsEmpty();
    lblNoCompanies1->setVisible(Empty);
    lblNoCompanies2->setVisible(Empty);
    grdPayorIDs->setVisible(!Empty);
    itmEditInsurance->setEnabled(!Empty);
}

void TfrmPayorIDGroupBulkEditor::EditInsurance() {
    // The action is not the only possible caller, so the state is tested again here; with an empty
    // table there is no current row to take an insurance ID from.
    if (!itmEditInsurance->isEnabled() || tblPayorIDs->IsEmpty())
        return;
    EditInsuranceMDI(tblPayorIDs->FieldByName(QStringLiteral("INSURANCEID"))->AsInteger(), this);
}

TfrmLoadResultsToolWindow *TfrmPayorIDGroupBulkEditor::LoadResults() {
    // Created at the first load and reused afterwards, with this form as owner. LoadValuesFromFile
    // clears it, so each load shows only its own results.
    if (!FLoadResults)
        FLoadResults = new TfrmLoadResultsToolWindow(this);
    return FLoadResults;
}

void TfrmPayorIDGroupBulkEditor::LoadValuesFromFileClick() {
    if (KelMsgBox(PayorText("Confirm"), PayorText("Confirm Overwrite of PayorID Values"),
                  PayorText("This operation can potentially overwrite all existing Payor ID "
                            "values in this group.  Are you sure you want to continue?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes)
        return;
    const QString FileName =
        QFileDialog::getOpenFileName(this, PayorText("Select a CSV file..."), QString(),
                                     PayorText("CSV files (*.csv);;All files (*.*)"));
    // An empty name means the dialog was cancelled; the group and any earlier results stay as they
    // are.
    if (!FileName.isEmpty())
        LoadValuesFromFile(FileName);
}

void TfrmPayorIDGroupBulkEditor::LoadValuesFromFile(const QString &FileName) {
    TfrmLoadResultsToolWindow *Results = LoadResults();
    Results->Clear();
    Results->show();
    // Every path out of this method has to reach EndUpdate, which is why it is called both after
    // the try block and in the handler that throws again.
    Results->BeginUpdate();
    bool Changed = false;
    try {
        Results->AddMessage(PayorText("Loading compendium from: ") + FileName);
        // Checked whole before a row changes: a bad line leaves the group as it was.
        const std::vector<TPayorIDFileRow> Rows = ReadPayorIDFile(FileName);
        // Remembered so that a load that changes nothing leaves the state as it was: an editor
        // with unsaved edits stays modified, an untouched one stays unmodified.
        const bool WasModified = Modified();
        // Without its handler the table can post many rows without marking the form each time; the
        // single SetModified below covers the whole load.
        tblPayorIDs->AfterPost = nullptr;
        Changed = ApplyPayorIDRows(Rows, *tblPayorIDs, *Results);
        tblPayorIDs->AfterPost = [this](TDataSet *) { SetModified(true); };
        SetModified(WasModified || Changed);
    } catch (const EPayorIDFileInvalid &E) {
        // This exception comes from ReadPayorIDFile, before the handler was removed, so nothing
        // has to be restored here. It ends as a line in the results window and does not reach the
        // caller.
        Results->AddError(E.Message(), false);
    } catch (...) {
        // Any other failure may have struck while the handler was off, so it is put back before
        // the exception goes on to the caller.
        tblPayorIDs->AfterPost = [this](TDataSet *) { SetModified(true); };
        Results->EndUpdate();
        throw;
    }
    Results->EndUpdate();
}

void TfrmPayorIDGroupBulkEditor::SaveChanges() {
    // Calls TfrmKelvaEditorDA directly, passing over the immediate base, and then applies only the
    // detail table; the group's name is not edited in this form.
    TfrmKelvaEditorDA::SaveChanges();
    // A cell still being edited when the user saves is posted first, so that its value is among
    // the changes applied.
    if (tblPayorIDs->State() != TDataSetState::dsBrowse)
        tblPayorIDs->Post();
    rdaMain->ApplyUpdates({tblPayorIDs});
}

namespace {
// Objects in one source file are initialised in the order they are defined, so these have to stay
// below the field name constants that the record kind is built from.
const TKelvaRecordKindRegistrar PayorIDGroupKindRegistrar(PayorIDGroupRecordKind());
const TZOLTEditorRegistrar PayorIDGroupEditorRegistrar(QStringLiteral("PAYORIDGROUP"),
                                                       EditorClassOf<TfrmPayorIDGroupEditor>());
const TZOLTManagerRegistrar PayorIDGroupManagerRegistrar(
    QStringLiteral("PAYORIDGROUP"), SearchExClassOf<TfrmPayorIDGroupManager>());

const TZOLTPlugInRegistrar PayorIDGroupItems([] {
    // The entry carries the same PAYORIDGROUP key as the registrations above, and its opener
    // passes no parent form.
    AddReferenceNavigatorItem({"98E7B5642C18498A9159F9025975F342",
                               ZOLTPlugInGroups::LibrariesBilling, "Payor ID Groups", 0,
                               QStringLiteral("PAYORIDGROUP"), "PayorIDGroupsLarge"},
                              ReferenceNavigatorOpener([] { ManagePayorIDGroupsMDI(nullptr); }));
});
} // namespace
