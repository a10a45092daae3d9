/*
 * Edits a patient's ordered list of favorite pharmacies, held as one main row and detail rows
 * numbered from 0 in ORDERID. Opening makes the main row if there is none, raises its revision
 * number and loads the details of the same patient. Pharmacies arrive one by one from the search
 * through TReceiver and AddFavorite; moving and removing renumber the rows, which AddFavorite
 * counts on when it takes the row count as the next number. Changes stay in the two tables until
 * SaveChanges posts them and applies both together.
 */
#include "uPatientPharmacyEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uPharmacyDataIncludeShared.h"
#include "uPharmacyManager.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QToolBar>

#include <algorithm>

KV_DEFINE_CLASS(TfrmPatientPharmacyEditor, TfrmKelvaRecordKindEditor)

namespace {

QString PatPhText(const char *Source) {
    return QCoreApplication::translate("uPatientPharmacyEditor", Source);
}

const QString PatPhPatientID = QStringLiteral("PATIENTID");
const QString PatPhOrderID = QStringLiteral("ORDERID");
const QString PatPhPharmacyID = QStringLiteral("PHARMACYID");
const QString PatPhDetailID = QStringLiteral("PATIENTPHARMACYDETAILID");

} // namespace

// Receives the pharmacies chosen in the search window, one call each. It is an object apart from
// the editor and watches it through a QPointer, so a result that comes after the editor is gone is
// dropped.
class TfrmPatientPharmacyEditor::TReceiver : public TZOLTInterfacedObject,
                                             public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TReceiver(TfrmPatientPharmacyEditor *Editor)
        : FEditor(Editor) {}

    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &) override {
        if (!FEditor)
            return;
        // The name can be had from the pharmacy manager only; with another search form the new row
        // shows an empty one.
        auto *Manager = dynamic_cast<TfrmPharmacyManager *>(SearchForm);
        // The editor stays disabled from the first result to the one with Done, so the user cannot
        // change the list in between.
        FEditor->setEnabled(false);
        // A pharmacy that is already listed adds nothing and does not mark the record modified.
        if (FEditor->AddFavorite(ID.AsString(), Manager ? Manager->PharmacyName() : QString()))
            FEditor->SetModified(true);
        if (Done) {
            FEditor->setEnabled(true);
            // AddFavorite moves the cursor while it looks for duplicates and leaves it on a match,
            // so the series ends by going to the last row.
            FEditor->tblDetails->Last();
            FEditor->UpdateActions();
        }
    }

private:
    QPointer<TfrmPatientPharmacyEditor> FEditor;
};

TfrmPatientPharmacyEditor::TfrmPatientPharmacyEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PatientPharmacyRecordKind(), false) {
    resize(520, 380);
    // The member reference keeps the receiver alive, since MultiSelectPharmacy below is handed the
    // bare pointer.
    FReceiver = TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TReceiver>(this));
    tblDetails = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("PatientPharmacyEditorDetails"), PatPhDetailID,
        {{PatPhDetailID, TFieldType::ftString, 32, {}},
         {PatPhPatientID, TFieldType::ftInteger, 0, {}},
         {PatPhPharmacyID, TFieldType::ftString, 32, {}},
         {PatPhOrderID, TFieldType::ftInteger, 0, {}},
         {QStringLiteral("FIRSTNAME"), TFieldType::ftString, 15, {}},
         {QStringLiteral("MIDDLENAME"), TFieldType::ftString, 15, {}},
         {QStringLiteral("LASTNAME"), TFieldType::ftString, 20, {}},
         {QStringLiteral("GOBYNAME"), TFieldType::ftString, 15, {}},
         {QStringLiteral("PHARMACYNAME"), TFieldType::ftString, 50, {}}},
        PatPhPatientID);
    // Sorting by ORDERID makes RecNo the place in the favorites' order, which MoveCurrent and
    // UpdateActions rely on. It also means that a row can change its place when a new ORDERID is
    // posted.
    tblDetails->SetIndexFieldNames(PatPhOrderID);
    dsrDetails = new TDataSource(this);
    dsrDetails->SetDataSet(tblDetails);

    barMain = new QToolBar(this);
    barMain->setGeometry(8, 8, 400, 28);
    itmAddPharmacies = barMain->addAction(PatPhText("Add Pharmacies"));
    itmRemove = barMain->addAction(PatPhText("Remove"));
    itmMoveUp = barMain->addAction(PatPhText("Move Up"));
    itmMoveDown = barMain->addAction(PatPhText("Move Down"));
    connect(itmAddPharmacies, &QAction::triggered, this,
            [this] { Guarded([&] { MultiSelectPharmacy(this, FReceiver.get()); }); });
    connect(itmRemove, &QAction::triggered, this, [this] { Guarded([&] { RemoveSelected(); }); });
    connect(itmMoveUp, &QAction::triggered, this, [this] { Guarded([&] { MoveCurrent(true); }); });
    connect(itmMoveDown, &QAction::triggered, this,
            [this] { Guarded([&] { MoveCurrent(false); }); });

    grdFavorites = new TdxDBGrid(this);
    grdFavorites->setParent(this);
    grdFavorites->setGeometry(8, 40, 400, 300);
    grdFavorites->SetDataSource(dsrDetails);
    grdFavorites->CreateColumn(QStringLiteral("PHARMACYNAME"))->SetCaption(PatPhText("Pharmacy Name"));
    lblNoFavorites = new QLabel(PatPhText("No favorites have been selected for this patient."),
                                this);
    lblNoFavorites->setGeometry(16, 60, 380, 20);
    dsrDetails->OnDataChange = [this](TObject *, TField *) { UpdateActions(); };
}

TfrmPatientPharmacyEditor::~TfrmPatientPharmacyEditor() = default;

// This and the next three overrides refuse to add or delete a whole record: OpenDatasets makes the
// main row when it is needed, and favorites go singly through RemoveSelected.
void TfrmPatientPharmacyEditor::Delete(const TfrmZOLTEditorBaseClass &, const QString &, bool,
                                       QWidget *) {
    throw Exception(QStringLiteral("TfrmPatientPharmacyEditor does not support the DoDelete "
                                   "function"));
}

void TfrmPatientPharmacyEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &) {
    throw Exception(QStringLiteral("TfrmPatientPharmacyEditor does not support the DoDelete "
                                   "function"));
}

bool TfrmPatientPharmacyEditor::Add(QWidget *) {
    throw Exception(QStringLiteral("TfrmPatientPharmacyEditor does not support the Add function"));
}

void TfrmPatientPharmacyEditor::NewRecord() {
    throw Exception(QStringLiteral("TfrmPatientPharmacyEditor does not support the Add function"));
}

void TfrmPatientPharmacyEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    TParam *KeyParameter = tblMain->Params().FindParam(PatPhPatientID);
    // A missing parameter and a null key both become 0 and so fail the test for 1 or more.
    const Variant Key = KeyParameter ? KeyParameter->Value() : Variant();
    const int PatientID = Key.IsNull() ? 0 : Key.AsInteger();
    if (PatientID < 1)
        throw EAssertionFailed(QStringLiteral("A patient ID of 1 or more is needed"));
    // A patient without a list gets a main row with revision 0, posted so that the Edit below
    // starts from a stored row.
    if (tblMain->IsEmpty()) {
        tblMain->Append();
        tblMain->FieldByName(PatPhPatientID)->SetAsInteger(PatientID);
        tblMain->FieldByName(QStringLiteral("REVISIONNUMBER"))->SetAsInteger(0);
        tblMain->Post();
    }
    // The row is left in edit mode, and SaveChanges posts it. The revision rises by one on each
    // opening: a new list goes from 0 to 1, one at 4 goes to 5.
    tblMain->Edit();
    TField *Revision = tblMain->FieldByName(QStringLiteral("REVISIONNUMBER"));
    Revision->SetAsInteger(Revision->AsInteger() + 1);
    // The table may still be open for an earlier patient; the new parameter value takes effect
    // with the next Open.
    tblDetails->Close();
    tblDetails->Params().FindParam(PatPhPatientID)->SetValue(Variant(PatientID));
    tblDetails->Open();
    // The names come from the patient, also for a list that is new.
    TZOLTAbstractQuery Names;
    Names.SQL()->SetText(QStringLiteral("SELECT FirstName, MiddleName, LastName, GoByName FROM "
                                        "Patients WHERE PatientID = :PatientID"));
    Names.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    Names.Open();
    // Gives an empty text when no such patient was found, so the caption then ends after the
    // number and dash.
    auto Name = [&Names](const char *Field) {
        return Names.Eof() ? QString() : Names.FieldByName(QLatin1String(Field))->AsString();
    };
    // Missing parts leave out their punctuation too: all four give "Last, First Middle (GoBy)",
    // while a last name alone stays "Last".
    QString FullName = Name("LastName");
    if (!Name("FirstName").isEmpty())
        FullName += QStringLiteral(", ") + Name("FirstName");
    if (!Name("MiddleName").isEmpty())
        FullName += QLatin1Char(' ') + Name("MiddleName");
    if (!Name("GoByName").isEmpty())
        FullName += QStringLiteral(" (") + Name("GoByName") + QLatin1Char(')');
    // The number goes in first and the name last, so a percent sign in the name is not taken for a
    // place marker.
    SetCaption(PatPhText("Edit Pharmacy Favorites for Patient: %1 - %2")
                   .arg(PatientID)
                   .arg(FullName));
    UpdateActions();
}

// Returns false, changing no row, when the pharmacy is listed already; otherwise the new favorite
// goes to the end of the list.
bool TfrmPatientPharmacyEditor::AddFavorite(const QString &PharmacyID,
                                            const QString &PharmacyName) {
    const int PatientID = tblMain->FieldByName(PatPhPatientID)->AsInteger();
    for (tblDetails->First(); !tblDetails->Eof(); tblDetails->Next())
        if (tblDetails->FieldByName(PatPhPharmacyID)->AsString() == PharmacyID)
            return false;
    // Counted before Append and used as the new ORDERID: rows 0, 1 and 2 give the new row 3. This
    // holds as long as the numbers have no gaps.
    const int Count = tblDetails->RecordCount();
    tblDetails->Append();
    // The key is made here and not left for the save, because moving and removing find rows by it,
    // also those not yet saved.
    tblDetails->FieldByName(PatPhDetailID)->SetAsString(NeedNewStringID());
    tblDetails->FieldByName(PatPhPatientID)->SetAsInteger(PatientID);
    tblDetails->FieldByName(PatPhPharmacyID)->SetAsString(PharmacyID);
    // The name is the server's to read, never to write; the new row shows it meanwhile.
    TField *Name = tblDetails->FieldByName(QStringLiteral("PHARMACYNAME"));
    const bool NameReadOnly = Name->ReadOnly();
    Name->SetReadOnly(false);
    Name->SetAsString(PharmacyName);
    Name->SetReadOnly(NameReadOnly);
    tblDetails->FieldByName(PatPhOrderID)->SetAsInteger(Count);
    tblDetails->Post();
    return true;
}

void TfrmPatientPharmacyEditor::MoveCurrent(bool Up) {
    const int Count = tblDetails->RecordCount();
    // RecNo counts from 1 and the key list below from 0.
    const int From = tblDetails->RecNo() - 1;
    const int To = Up ? From - 1 : From + 1;
    // The first row moved up gives To -1, and the last of three moved down gives To 3; both end
    // here without a change.
    if (Count < 2 || From < 0 || To < 0 || To >= Count)
        return;
    // The keys in their order, the moved one at its new place, then each row numbered so.
    QStringList Keys;
    // Collected before any row is changed, since posting a new ORDERID sorts the table again and
    // would upset a walk with Next.
    for (tblDetails->First(); !tblDetails->Eof(); tblDetails->Next())
        Keys << tblDetails->FieldByName(PatPhDetailID)->AsString();
    // Keys a, b, c with c moved up, From 2 and To 1, become a, c, b. Then a keeps 0, c gets 1 and
    // b gets 2.
    Keys.move(From, To);
    for (int Order = 0; Order < Keys.size(); ++Order) {
        tblDetails->Locate(PatPhDetailID, Variant(Keys[Order]));
        // Rows whose number is already right are not posted again.
        if (tblDetails->FieldByName(PatPhOrderID)->AsInteger() == Order)
            continue;
        tblDetails->Edit();
        tblDetails->FieldByName(PatPhOrderID)->SetAsInteger(Order);
        tblDetails->Post();
    }
    // Goes back to the moved row, so that another click moves the same pharmacy on.
    tblDetails->Locate(PatPhDetailID, Variant(Keys[To]));
    SetModified(true);
    UpdateActions();
}

void TfrmPatientPharmacyEditor::RemoveSelected() {
    if (tblDetails->IsEmpty())
        return;
    if (KelMsgBox(PatPhText("Confirm"), PatPhText("Confirm Delete"),
                  PatPhText("Are you sure you want to remove the selected pharmacy favorites?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes)
        return;
    std::vector<TBookmark> Marks = grdFavorites->SelectedBookmarks();
    // With nothing marked in the grid the current row is the one removed, and the loop below has
    // nothing to do.
    if (Marks.empty())
        tblDetails->Delete();
    // From the last mark back to the first, so that with marks in row order a deletion leaves the
    // rows still to be removed at their places.
    for (auto It = Marks.rbegin(); It != Marks.rend(); ++It) {
        tblDetails->GotoBookmark(*It);
        tblDetails->Delete();
    }
    // Closes the gaps: removing 1 from 0, 1, 2, 3 leaves 0, 2, 3, renumbered 0, 1, 2. Without this
    // the next AddFavorite would count three rows and give out 3 a second time.
    QStringList Keys;
    for (tblDetails->First(); !tblDetails->Eof(); tblDetails->Next())
        Keys << tblDetails->FieldByName(PatPhDetailID)->AsString();
    for (int Order = 0; Order < Keys.size(); ++Order) {
        tblDetails->Locate(PatPhDetailID, Variant(Keys[Order]));
        if (tblDetails->FieldByName(PatPhOrderID)->AsInteger() != Order) {
            tblDetails->Edit();
            tblDetails->FieldByName(PatPhOrderID)->SetAsInteger(Order);
            tblDetails->Post();
        }
    }
    SetModified(true);
    UpdateActions();
}

// Called after each change made here and from the data source's OnDataChange, which can come while
// the details are closed; then nothing is touched.
void TfrmPatientPharmacyEditor::UpdateActions() {
    if (!tblDetails->Active())
        return;
    const int Count = tblDetails->RecordCount();
    const int Row = tblDetails->RecNo();
    itmRemove->setEnabled(Count > 0);
    // Row counts from 1: of three rows, the first can only move down, the third only up and the
    // second both ways. A single row can do neither.
    itmMoveUp->setEnabled(Count >= 2 && Row > 1);
    itmMoveDown->setEnabled(Count >= 2 && Row < Count);
    // The label and the grid take turns, so an empty list shows the text instead of an empty grid.
    lblNoFavorites->setVisible(Count == 0);
    grdFavorites->setVisible(Count > 0);
}

void TfrmPatientPharmacyEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // OpenDatasets left the main row in edit mode, and a detail row may be too; what is pending
    // has to be posted before the updates are applied.
    for (TDataSet *Table : {static_cast<TDataSet *>(tblMain), static_cast<TDataSet *>(tblDetails)})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    // One call for both tables, so the raised revision goes out together with the favorites it
    // belongs to.
    rdaMain->ApplyUpdates({tblMain, tblDetails});
}

// The patient number as text is the record key the editor opens with. True comes back once the
// window call returns and does not tell whether anything was saved.
bool EditPatientPharmaciesMDI(int PatientID, QWidget *ParentForm) {
    EditorClassOf<TfrmPatientPharmacyEditor>().NewOrShowExisting(QString::number(PatientID),
                                                                 ParentForm);
    return true;
}

namespace {
// A namespace-level object, so its constructor runs while the program or library loads, with no
// call needed to link the patient data ID to this editor class.
const TZOLTEditorRegistrar PatientPharmacyEditorRegistrar(
    PharmacyDataIncludeShared::PatientDataID(), EditorClassOf<TfrmPatientPharmacyEditor>());
} // namespace
