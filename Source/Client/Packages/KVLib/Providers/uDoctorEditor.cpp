/*
 * Edits one provider on three pages: name and personal data, the numbers per insurance type and
 * location, and the signature picture. The main record and the provider-number table are separate
 * datasets; OpenDatasets and NewRecord fill the second from the DOCTORID of the first and add the
 * missing rows, and SaveChanges sends both together. The two flag columns are not bound to their
 * buttons but pass through ShowFlags and WriteFlag, which share FShowingFlags to keep out of each
 * other's way. The signature is read only when its page is shown. The end of the code registers
 * the editor and lends its provider lookup to the user editor.
 */
#include "uDoctorEditor.h"

#include "uDBImageFrame.h"
#include "uDoctorDataIncludeShared.h"
#include "uDoctorSvcClient.h"
#include "uKelvaRecordKind.h"
#include "uPatientInclude.h"
#include "uPatientProcedures.h"
#include "uPracticeSelectDataFrames.h"
#include "uProviderNumberTypeWindows.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"
#include "uZOLTMessageInclude.h"
#include "uUserEditor.h"

#include "KVSvrCore_Intf.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QApplication>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmDoctorEditor, TfrmKelvaRecordKindEditor)

namespace {

QString DocEdText(const char *Source) {
    return QCoreApplication::translate("uDoctorEditor", Source);
}

// Column names used in several places below. DoctorID also names the parameter by which the
// provider numbers are selected.
const QString DoctorID = QStringLiteral("DOCTORID");
const QString TypeID = QStringLiteral("PROVIDERNUMBERTYPEID");
const QString TypeName = QStringLiteral("PROVIDERNUMBERTYPENAME");
const QString LocationID = QStringLiteral("LOCATIONID");
const QString LocationName = QStringLiteral("LOCATIONNAME");
const QString IsSocialSecurity = QStringLiteral("ISSOCIALSECURITY");
const QString DoctorInactive = QStringLiteral("DOCTORINACTIVE");

// A lookup table of the editor's service, read whole.
TDAMemDataTable *NewLookupTable(TComponent *Owner, TDARemoteDataAdapter *Adapter,
                                const QString &LogicalName, const QString &KeyField,
                                const QString &NameField) {
    // The table comes back closed, and the caller opens it. With a null Owner the caller must also
    // free it, which the users below do through unique_ptr.
    auto *Table = new TDAMemDataTable(Owner);
    Table->SetRemoteDataAdapter(Adapter);
    Table->SetLogicalName(LogicalName);
    Table->FieldDefs().Add(KeyField, TFieldType::ftInteger).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    Table->FieldDefs().Add(NameField, TFieldType::ftString, 50);
    return Table;
}

} // namespace

// Builds and binds the controls while no record is open yet; values arrive later through NewRecord
// or OpenDatasets. The handlers connected here can therefore run before there is data, and the
// methods they call check for an active table first.
TfrmDoctorEditor::TfrmDoctorEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, DoctorRecordKind(), false) {
    SetCaption(DocEdText("Provider Editor"));
    pgcDoctor = new QTabWidget(this);
    pgcDoctor->setObjectName(QStringLiteral("pgcDoctor"));
    pgcDoctor->setGeometry(8, 8, 560, 420);
    tabInformation = new QWidget(pgcDoctor);
    tabProviderNumbers = new QWidget(pgcDoctor);
    tabSignature = new QWidget(pgcDoctor);
    pgcDoctor->addTab(tabInformation, DocEdText("Information"));
    pgcDoctor->addTab(tabProviderNumbers, DocEdText("Provider Numbers"));
    pgcDoctor->addTab(tabSignature, DocEdText("Provider Signature"));

    // -- "Information"
    auto *grpName = new QGroupBox(DocEdText("Provider's Name"), tabInformation);
    grpName->setGeometry(4, 4, 544, 170);
    const struct {
        const char *Field;
        int Left, Top, Width;
    } NameEdits[] = {{"LASTNAME", 90, 20, 160},   {"FIRSTNAME", 90, 46, 120},
                     {"MIDDLENAME", 90, 72, 120}, {"NAMEPREFIX", 350, 20, 80},
                     {"NAMESUFFIX", 350, 46, 80}, {"NAMEALIAS", 350, 72, 120}};
    for (const auto &E : NameEdits) {
        TDBEdit *Edit = PlaceEdit(grpName, QLatin1String(E.Field), E.Left, E.Top, E.Width);
        // The previews follow each keystroke, before the text has reached the record.
        connect(Edit, &QLineEdit::textChanged, this, [this] { Guarded([this] { UpdatePreviews(); }); });
    }
    auto *lblInstructions = new QLabel(
        DocEdText("Enter the provider's name here.  Add text in the Prefix field for adding "
             "credentials such as Dr. etc., and use the Suffix field for adding credentials such "
             "as M.D. or Jr.  The preview will show what the full name will look like on "
             "reports."),
        grpName);
    lblInstructions->setWordWrap(true);
    lblInstructions->setGeometry(8, 98, 528, 30);
    lblLongPreview = new QLabel(grpName);
    lblLongPreview->setObjectName(QStringLiteral("lblLongPreview"));
    lblLongPreview->setGeometry(8, 130, 528, 17);
    lblShortPreview = new QLabel(grpName);
    lblShortPreview->setObjectName(QStringLiteral("lblShortPreview"));
    lblShortPreview->setGeometry(8, 148, 528, 17);

    auto *grpPersonal = new QGroupBox(DocEdText("Personal Information"), tabInformation);
    grpPersonal->setGeometry(4, 178, 544, 52);
    // Owned by the form but placed in the group box by setParent; the other data controls here are
    // made the same way.
    cbxSex = new TKelDBIDComboBox(this);
    cbxSex->setObjectName(QStringLiteral("cbxSex"));
    cbxSex->setParent(grpPersonal);
    {
        // The two lists run in parallel: the code at an index is what SEX stores, the caption at
        // the same index is what the user reads. A code added to one needs its caption at the same
        // place in the other.
        TStringList Codes, Captions;
        Codes.AddStrings(QStringList{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("U")});
        for (int I = 0; I < Codes.Count(); ++I)
            Captions.Add(GetSexName(Codes[I]));
        cbxSex->SetItems(&Codes);
        cbxSex->SetShowItems(&Captions);
    }
    cbxSex->SetDataSource(dsrMain);
    cbxSex->SetDataField(QStringLiteral("SEX"));
    cbxSex->setGeometry(50, 20, 110, 22);
    (new QLabel(DocEdText("Sex"), grpPersonal))->setGeometry(8, 23, 40, 17);
    cbxDoctorField = new TDBComboBox(this);
    cbxDoctorField->setObjectName(QStringLiteral("cbxDoctorField"));
    cbxDoctorField->setParent(grpPersonal);
    cbxDoctorField->SetDataSource(dsrMain);
    cbxDoctorField->SetDataField(QStringLiteral("DOCTORFIELD"));
    cbxDoctorField->setGeometry(300, 20, 236, 22);
    auto *lblField = new QLabel(DocEdText("&Field or Specialty"), grpPersonal);
    lblField->setGeometry(180, 23, 118, 17);
    lblField->setBuddy(cbxDoctorField);

    auto *grpActive = new QGroupBox(DocEdText("Active Status"), tabInformation);
    grpActive->setGeometry(4, 234, 544, 44);
    chkInactive = new QCheckBox(
        DocEdText("This provider is inacti&ve.  Do not show it in selection lists."), grpActive);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    chkInactive->setGeometry(8, 18, 528, 20);
    // Qt emits clicked for the user's action but not for setChecked, so ShowFlags can set the box
    // without the value being written back and the record marked modified.
    connect(chkInactive, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] { WriteFlag(DoctorInactive, Checked); });
    });

    auto *grpOther = new QGroupBox(DocEdText("Other Providers"), tabInformation);
    grpOther->setGeometry(4, 282, 544, 80);
    fraSupervisingDoctor = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("SUPERVISINGDOCTORID"));
    fraSupervisingDoctor->setObjectName(QStringLiteral("fraSupervisingDoctor"));
    fraBillingDoctor = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("BILLINGDOCTORID"));
    fraBillingDoctor->setObjectName(QStringLiteral("fraBillingDoctor"));
    // The first lookup sits at 18 and the second 28 lower at 46; the labels are 3 lower than their
    // lookups to line up with the text.
    int Top = 18;
    for (auto [Frame, Caption] : {std::pair{fraSupervisingDoctor, DocEdText("Supervising Provider")},
                                  std::pair{fraBillingDoctor, DocEdText("Billing Provider")}}) {
        Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
        Frame->setParent(grpOther);
        Frame->setGeometry(140, Top, 396, 24);
        (new QLabel(Caption, grpOther))->setGeometry(8, Top + 3, 130, 17);
        Top += 28;
    }

    // The instructions take the lines they wrap to; what is below them moves down as far.
    const int Lines = lblInstructions->heightForWidth(lblInstructions->width());
    // If the wrapped text needs 45 where the label has 30, Shift is 15: the long preview moves
    // from 130 to 145, the name group grows from 170 to 185, and the personal group below moves
    // from 178 to 193. Text that fits leaves the layout alone.
    if (const int Shift = Lines - lblInstructions->height(); Shift > 0) {
        lblInstructions->resize(lblInstructions->width(), Lines);
        for (QWidget *Below : {static_cast<QWidget *>(lblLongPreview),
                               static_cast<QWidget *>(lblShortPreview)})
            Below->move(Below->x(), Below->y() + Shift);
        grpName->resize(grpName->width(), grpName->height() + Shift);
        for (QWidget *Below : {grpPersonal, grpActive, grpOther})
            Below->move(Below->x(), Below->y() + Shift);
    }

    // -- "Provider Numbers"
    auto *grpNumbers = new QGroupBox(DocEdText("Other Provider Numbers"), tabProviderNumbers);
    grpNumbers->setGeometry(4, 4, 544, 180);
    // Holds one row per number type and location for this provider. It shares the main record's
    // adapter, which lets SaveChanges send both tables in one call.
    tblProviderNumbers = new TDAMemDataTable(this);
    tblProviderNumbers->SetName(QStringLiteral("tblProviderNumbers"));
    tblProviderNumbers->SetRemoteDataAdapter(rdaMain);
    tblProviderNumbers->SetLogicalName(QStringLiteral("ProviderNumbersByDoctor"));
    tblProviderNumbers->FieldDefs()
        .Add(QStringLiteral("PROVIDERNUMBERID"), TFieldType::ftInteger)
        .ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblProviderNumbers->FieldDefs().Add(TypeID, TFieldType::ftInteger);
    tblProviderNumbers->FieldDefs().Add(TypeName, TFieldType::ftString, 50);
    tblProviderNumbers->FieldDefs().Add(DoctorID, TFieldType::ftInteger);
    tblProviderNumbers->FieldDefs().Add(LocationID, TFieldType::ftInteger);
    tblProviderNumbers->FieldDefs().Add(LocationName, TFieldType::ftString, 50);
    tblProviderNumbers->FieldDefs().Add(QStringLiteral("PROVIDERNUMBER"), TFieldType::ftString, 30);
    tblProviderNumbers->FieldDefs().Add(QStringLiteral("GROUPNUMBER"), TFieldType::ftString, 30);
    // The value is set in OpenProviderNumbers, before each opening.
    tblProviderNumbers->Params().Add(DoctorID);
    dsrProviderNumbers = new TDataSource(this);
    dsrProviderNumbers->SetDataSet(tblProviderNumbers);
    grdProviderNumbers = new TdxDBGrid(this);
    grdProviderNumbers->SetName(QStringLiteral("grdProviderNumbers"));
    grdProviderNumbers->SetParent(grpNumbers);
    grdProviderNumbers->SetBounds(8, 44, 528, 128);
    actEditProviderNumberTypes = new QAction(DocEdText("Edit Provider Number Types"), this);
    connect(actEditProviderNumberTypes, &QAction::triggered, this,
            [this] { Guarded([this] { ManageProviderNumberTypesMDI(this); }); });
    auto *barNumbers = new QToolBar(grpNumbers);
    barNumbers->addAction(actEditProviderNumberTypes);
    barNumbers->setGeometry(8, 16, 528, 26);
    grdProviderNumbers->SetDataSource(dsrProviderNumbers);
    TDBGridColumn *TypeColumn = grdProviderNumbers->CreateColumn(TypeName);
    TypeColumn->SetCaption(DocEdText("Insurance"));
    // Type and location identify a row and are filled in by ForceProviderNumberRecordsIfNeeded;
    // the user only types the two numbers beside them.
    TypeColumn->SetReadOnly(true);
    grdProviderNumbers->CreateColumn(QStringLiteral("PROVIDERNUMBER"))
        ->SetCaption(DocEdText("Provider Number"));
    grdProviderNumbers->CreateColumn(QStringLiteral("GROUPNUMBER"))->SetCaption(DocEdText("Group Number"));
    TDBGridColumn *LocationColumn = grdProviderNumbers->CreateColumn(LocationName);
    LocationColumn->SetCaption(DocEdText("Location"));
    LocationColumn->SetReadOnly(true);

    auto *grpIDs = new QGroupBox(DocEdText("Identification Numbers"), tabProviderNumbers);
    grpIDs->setGeometry(4, 188, 544, 196);
    // The order decides the place: the first five go down the left column, the next five down the
    // right. TAXNUMBER has to stay third, because the SSN and EIN buttons are placed by that row.
    const char *IDFields[] = {"PINNUMBER",          "CLIANUMBER",   "TAXNUMBER",
                              "SPECIALTYLICENSENUMBER", "STATELICENSENUMBER", "DEANUMBER",
                              "TAXONOMYCODE",       "NPINUMBER",    "NPIGROUPNUMBER",
                              "TAXONOMYCODEGROUP"};
    int Row = 0;
    for (const char *Field : IDFields) {
        // NPINUMBER, at index 7, goes to the right column at 392 and to row 7 % 5 = 2, which is 18
        // + 2 * 34 = 86 from the top.
        const int Left = Row < 5 ? 120 : 392;
        const int RowTop = 18 + (Row % 5) * 34;
        PlaceEdit(grpIDs, QLatin1String(Field), Left, RowTop, 130);
        ++Row;
    }
    rdoSSN = new QRadioButton(DocEdText("&SSN"), grpIDs);
    rdoSSN->setObjectName(QStringLiteral("rdoSSN"));
    // Puts the buttons at 108, just under the tax number's box, which begins at 86 and is 21 high.
    rdoSSN->setGeometry(120, 18 + 2 * 34 + 22, 60, 14);
    rdoEIN = new QRadioButton(DocEdText("&EIN"), grpIDs);
    rdoEIN->setObjectName(QStringLiteral("rdoEIN"));
    rdoEIN->setGeometry(182, 18 + 2 * 34 + 22, 60, 14);
    for (QRadioButton *Button : {rdoSSN, rdoEIN})
        connect(Button, &QRadioButton::clicked, this, [this] {
            // Both buttons write from the state of rdoSSN: "T" when the tax number is a social
            // security number, "F" when EIN was clicked.
            Guarded([this] { WriteFlag(IsSocialSecurity, rdoSSN->isChecked()); });
        });

    // A null Field stands for a change of the record as a whole, so flags and previews are both
    // redrawn. For a single field only the two flag columns matter here, since the name edits
    // report their own changes through textChanged.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field || Field->FieldName().compare(IsSocialSecurity, Qt::CaseInsensitive) == 0 ||
            Field->FieldName().compare(DoctorInactive, Qt::CaseInsensitive) == 0)
            ShowFlags();
        if (!Field)
            UpdatePreviews();
    };

    // -- "Provider Signature"
    fraSignature = TZOLTFrame::Create<TfraDBImage>(this);
    fraSignature->SetName(QStringLiteral("fraSignature"));
    fraSignature->setParent(tabSignature);
    (new QVBoxLayout(tabSignature))->addWidget(fraSignature);
    // Binding alone does not bring up the picture; ShowSignature does that on the first showing of
    // the page.
    fraSignature->SetDataSource(dsrMain);
    fraSignature->SetDataField(QStringLiteral("DOCTORSIGNATURE"));
    connect(pgcDoctor, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { ShowSignature(); }); });

    pgcDoctor->setCurrentIndex(0);
}

TfrmDoctorEditor::~TfrmDoctorEditor() = default;

// Safe to call at any time: it does nothing while another page is in front or when the picture of
// this record is already loaded. NewRecord and OpenDatasets clear the mark for the next record.
void TfrmDoctorEditor::ShowSignature() {
    if (FSignatureLoaded || pgcDoctor->currentWidget() != tabSignature)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back on leaving, also when the update throws.
    const auto Restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    fraSignature->Update();
    // Comes after the update, so a failed load is repeated when the page is next shown.
    FSignatureLoaded = true;
}

void TfrmDoctorEditor::FormCreate(TObject *Sender) {
    TfrmKelvaRecordKindEditor::FormCreate(Sender);
    // The specialties are offered; the field stays free text.
    std::unique_ptr<TDAMemDataTable> Specialties(
        NewLookupTable(nullptr, rdaMain, QStringLiteral("DoctorSpecialties"),
                       QStringLiteral("DOCTORTYPEID"), QStringLiteral("DOCTORTYPENAME")));
    // Read once, when the window is created, so a specialty added later is not offered in a window
    // already open. The table is only a means to get the names and is freed at the end of the
    // method.
    Specialties->Open();
    TStringList Names;
    for (Specialties->First(); !Specialties->Eof(); Specialties->Next())
        Names.Add(Specialties->FieldByName(QStringLiteral("DOCTORTYPENAME"))->AsString());
    cbxDoctorField->SetItems(&Names);
}

// Makes a bound edit with its label from the record kind's description of the field, so length
// limit and caption are kept in one place, DoctorRecordKind. The edit is named after its column,
// LASTNAME giving edtLASTNAME.
TDBEdit *TfrmDoctorEditor::PlaceEdit(QWidget *Page, const QString &FieldName, int Left, int Top,
                                     int Width) {
    // Null for a column the record kind does not list; the edit then has no length limit and its
    // label shows the bare column name.
    const TKelvaRecordKindField *Field = Kind().FindEditorField(FieldName);
    auto *Edit = new TDBEdit(this);
    Edit->SetName(QStringLiteral("edt") + FieldName);
    Edit->SetParent(Page);
    Edit->SetBounds(Left, Top, Width, 21);
    Edit->SetDataSource(dsrMain);
    Edit->SetDataField(FieldName);
    if (Field && Field->Size > 0)
        Edit->setMaxLength(Field->Size);
    // The caption ends just before its box.
    auto *Label = new QLabel(Field ? Field->Caption : FieldName, Page);
    const int Room = Label->sizeHint().width();
    // For a box at 90 and a caption 60 wide the label starts at 90 - 6 - 60 = 24 and ends 6 before
    // the box. A caption too wide for that starts at 4 instead of beyond the page's left edge.
    Label->setGeometry(std::max(4, Left - 6 - Room), Top + 3, Room, 17);
    Label->setBuddy(Edit);
    FieldToControlMapList()->Add(tblMain, Edit);
    return Edit;
}

void TfrmDoctorEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                              bool Verify, QWidget *AParentForm) {
    // Only passes the provider's data name and the key to the shared deletion; the service call
    // for a provider is in DoDelete.
    DeleteRecord(Self, DoctorRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmDoctorEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    bool IsNumber = false;
    // The key arrives as text. Empty text, text such as "12a", zero and negative numbers end here
    // without a call to the server.
    const int ID = PKValue.toInt(&IsNumber);
    if (!IsNumber || ID <= 0)
        return;
    // A client made for this one call and gone when the method ends.
    TDoctorSvcClient Client;
    Client.DoctorSvc()->DeleteDoctor(ID);
}

void TfrmDoctorEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // Doctors keeps blank names as empty text, never as NULL.
    for (const char *Name : {"NAMEPREFIX", "FIRSTNAME", "MIDDLENAME", "LASTNAME", "NAMESUFFIX",
                             "NAMEALIAS"})
        tblMain->FieldByName(QLatin1String(Name))->SetAsString(QString());
    // A new provider starts as active, with the tax number taken as a social security number.
    tblMain->FieldByName(DoctorInactive)->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(IsSocialSecurity)->SetAsString(QStringLiteral("T"));
    // Must follow the base call, which starts the new record whose DOCTORID selects the numbers.
    // For a new provider the rows come from the next call, which adds one for each location and
    // type.
    OpenProviderNumbers();
    ForceProviderNumberRecordsIfNeeded();
    ShowFlags();
    // Cleared so that the signature page loads for this record when it is shown; the update below
    // already brings the frame in line with the new, empty record.
    FSignatureLoaded = false;
    pgcDoctor->setCurrentIndex(0);
    fraSignature->Update();
}

void TfrmDoctorEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // A provider stored with an inactive supervising or billing provider still shows it.
    fraSupervisingDoctor->AlwaysLoadID =
        tblMain->FieldByName(QStringLiteral("SUPERVISINGDOCTORID"))->AsString();
    fraBillingDoctor->AlwaysLoadID =
        tblMain->FieldByName(QStringLiteral("BILLINGDOCTORID"))->AsString();
    // The numbers are selected by the DOCTORID just read, and rows can only be found missing once
    // the existing ones are there.
    OpenProviderNumbers();
    ForceProviderNumberRecordsIfNeeded();
    ShowFlags();
    UpdatePreviews();
    FSignatureLoaded = false;
    // Loads at once if the signature page is in front, since no tab change would follow to trigger
    // it; otherwise it returns and the page loads when chosen.
    ShowSignature();
}

void TfrmDoctorEditor::OpenProviderNumbers() {
    // Closed first because the parameter takes effect on opening; this lets the method be called
    // again for another record.
    tblProviderNumbers->Close();
    tblProviderNumbers->Params().FindParam(DoctorID)->SetValue(
        tblMain->FieldByName(DoctorID)->Value());
    tblProviderNumbers->Open();
}

// The type and location names are the server's joined columns: shown, never sent.
void TfrmDoctorEditor::SetLookupName(const QString &FieldName, const QString &Name) {
    TField *Field = tblProviderNumbers->FieldByName(FieldName);
    // The field's own setting is remembered and put back, so the write stays an exception for this
    // one value.
    const bool ReadOnly = Field->ReadOnly();
    Field->SetReadOnly(false);
    Field->SetAsString(Name);
    Field->SetReadOnly(ReadOnly);
}

// Makes sure there is a row for each pair of active location and number type, as the grid offers
// no other way in this editor to add one. With 2 locations and 3 types there are 6 pairs; if 4
// have rows, 2 are appended, and a second run appends none. Existing rows are not touched,
// including those of a location no longer active.
void TfrmDoctorEditor::ForceProviderNumberRecordsIfNeeded() {
    std::unique_ptr<TDAMemDataTable> Locations(NewLookupTable(
        nullptr, rdaMain, QStringLiteral("ActiveLocations"), LocationID, LocationName));
    std::unique_ptr<TDAMemDataTable> Types(NewLookupTable(
        nullptr, rdaMain, QStringLiteral("ProviderNumberTypes"), TypeID, TypeName));
    Locations->Open();
    Types->Open();
    // Keeps the grid from following the cursor through the searches below. It has to be matched by
    // EnableControls on both ways out, which is why the exception is caught, answered and thrown
    // on.
    tblProviderNumbers->DisableControls();
    try {
        for (Locations->First(); !Locations->Eof(); Locations->Next()) {
            const int Location = Locations->FieldByName(LocationID)->AsInteger();
            // The types are walked again from the start for each location.
            for (Types->First(); !Types->Eof(); Types->Next()) {
                const int Type = Types->FieldByName(TypeID)->AsInteger();
                bool Found = false;
                // Found is tested after the cursor has moved on, so the current row may be the one
                // after the match; only the flag is used afterwards.
                for (tblProviderNumbers->First(); !Found && !tblProviderNumbers->Eof();
                     tblProviderNumbers->Next())
                    Found = tblProviderNumbers->FieldByName(TypeID)->AsInteger() == Type &&
                            tblProviderNumbers->FieldByName(LocationID)->AsInteger() == Location;
                if (Found)
                    continue;
                tblProviderNumbers->Append();
                // Each new row takes its own key from the shared numbering right away, so the rows
                // are distinct before anything is saved.
                tblProviderNumbers->FieldByName(QStringLiteral("PROVIDERNUMBERID"))
                    ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(
                        QStringLiteral("PROVIDERNUMBERID"), QStringLiteral("PROVNUM")));
                tblProviderNumbers->FieldByName(TypeID)->SetAsInteger(Type);
                SetLookupName(TypeName, Types->FieldByName(TypeName)->AsString());
                tblProviderNumbers->FieldByName(DoctorID)->SetValue(
                    tblMain->FieldByName(DoctorID)->Value());
                tblProviderNumbers->FieldByName(LocationID)->SetAsInteger(Location);
                SetLookupName(LocationName, Locations->FieldByName(LocationName)->AsString());
                // Posts into the local table only; the row goes to the server with ApplyUpdates in
                // SaveChanges.
                tblProviderNumbers->Post();
            }
        }
    } catch (...) {
        tblProviderNumbers->EnableControls();
        throw;
    }
    tblProviderNumbers->EnableControls();
    // The searches leave the cursor anywhere, so the grid is put back on its first row.
    tblProviderNumbers->First();
}

void TfrmDoctorEditor::UpdatePreviews() {
    const auto Value = [this](const char *Name) {
        // Yields empty text while no record is open or when the column is missing, so the previews
        // can be built at any time.
        TField *F = tblMain->Active() ? tblMain->FindField(QLatin1String(Name)) : nullptr;
        return F ? F->AsString() : QString();
    };
    // The edits hold what is typed before it reaches the record.
    const auto Typed = [this, &Value](const char *Name) {
        TDBEdit *Edit = EditOf(QLatin1String(Name));
        return Edit ? Edit->text() : Value(Name);
    };
    // The long form uses prefix and suffix and leaves out the alias; the short form uses the alias
    // and leaves out prefix and suffix. Both are built by the shared name functions, not put
    // together here.
    lblLongPreview->setText(DocEdText("Long Preview: ") +
                            ZOLTLib::BuildPrettyName(Typed("NAMEPREFIX"), Typed("FIRSTNAME"),
                                                     Typed("MIDDLENAME"), Typed("LASTNAME"),
                                                     Typed("NAMESUFFIX")));
    lblShortPreview->setText(DocEdText("Short Preview: ") +
                             BuildPatientName(Typed("FIRSTNAME"), Typed("MIDDLENAME"),
                                              Typed("LASTNAME"), Typed("NAMEALIAS")));
}

void TfrmDoctorEditor::ShowFlags() {
    // Returns while WriteFlag is storing a value, as the column may still hold the old one.
    if (FShowingFlags || !tblMain->Active())
        return;
    FShowingFlags = true;
    // Only "T" counts as set. A blank or other value shows as EIN here and as an active provider
    // below.
    const bool SSN = tblMain->FieldByName(IsSocialSecurity)->AsString() == QLatin1String("T");
    rdoSSN->setChecked(SSN);
    // Both buttons are set because Qt does not let the checked button of an exclusive group be
    // unchecked by itself; checking the other one clears it.
    rdoEIN->setChecked(!SSN);
    chkInactive->setChecked(tblMain->FieldByName(DoctorInactive)->AsString() ==
                            QLatin1String("T"));
    FShowingFlags = false;
}

void TfrmDoctorEditor::WriteFlag(const QString &FieldName, bool Value) {
    if (FShowingFlags || !tblMain->Active())
        return;
    // Held across Edit and the assignment, since either can raise a data change that leads to
    // ShowFlags, which would put the stored value back over the user's click.
    FShowingFlags = true;
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(FieldName)->SetAsString(Value ? QStringLiteral("T") : QStringLiteral("F"));
    FShowingFlags = false;
    // Called explicitly because these buttons are not data-bound controls.
    SetModified(true);
}

bool TfrmDoctorEditor::CheckValidity() {
    // The general checks come first; the question about the tax number is asked only when they
    // have passed.
    if (!TfrmKelvaRecordKindEditor::CheckValidity())
        return false;
    TDBEdit *Tax = EditOf(QStringLiteral("TAXNUMBER"));
    // Takes the text in the box, which may not have reached the record yet, and falls back to the
    // record if there is no such edit.
    const QString TaxNumber =
        Tax ? Tax->text() : tblMain->FieldByName(QStringLiteral("TAXNUMBER"))->AsString();
    // A number of spaces only counts as blank.
    if (!TaxNumber.trimmed().isEmpty())
        return true;
    // Brings the page with the tax number to the front before asking, so the user sees the field
    // in question and it can take the focus below.
    pgcDoctor->setCurrentWidget(tabProviderNumbers);
    const QString Problem = DocEdText("Problem");
    // Blank is allowed after a Yes. Any other answer leads to the box and returns false, which
    // reports the record as not valid.
    if (AppMsgBox(Problem, Problem,
                  DocEdText("The provider's tax number is blank.  This is used on all insurance "
                       "related material.  Claims will be REJECTED without this information.  "
                       "Are you sure that you want to leave this field blank?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  GetFormHandler()) == TZOLTMessageBoxResult::frYes)
        return true;
    if (Tax)
        Tax->setFocus();
    return false;
}

void TfrmDoctorEditor::SaveChanges() {
    // Not the record kind's save, which sends the provider alone.
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited is posted first in either table, so that the last thing typed is
    // among the changes sent.
    if (tblMain->Editing())
        tblMain->Post();
    if (tblProviderNumbers->Editing())
        tblProviderNumbers->Post();
    // One call for both tables: the number rows carry the DOCTORID of the provider, which may
    // itself be new.
    rdaMain->ApplyUpdates({tblMain, tblProviderNumbers});
}

void TfrmDoctorEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    // The base class sees each message, also the one handled below.
    TfrmKelvaRecordKindEditor::HandMessageEx(Sender, Msg);
    if (!Msg || !Msg->IsType(DoctorDataIncludeShared::ProviderNumberTypesEventType()))
        return;
    const QString Information = DocEdText("Information");
    // Only tells the user. The rows for number types are made when a record is opened or added, so
    // an open window keeps the set it was filled with.
    AppMsgBox(Information, Information,
              DocEdText("A change was made to the Provider Number Types list by you or another user.  "
                   "Any Provider Editor windows will need to be closed and re-opened to in order "
                   "for provider number type changes to go into effect."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), GetFormHandler());
}

bool AddDoctorMDI(QWidget *ParentForm) {
    // Each call opens a further window for a new provider, unlike EditDoctorMDI, which goes
    // through NewOrShowExisting.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDoctorEditor>(&Application());
    return Editor->Add(ParentForm);
}

void EditDoctorMDI(int DoctorID, QWidget *ParentForm) {
    // The key is passed as text, the form in which editors identify records. DoctorID is the
    // parameter here and hides the column-name constant above.
    EditorClassOf<TfrmDoctorEditor>().NewOrShowExisting(QString::number(DoctorID), ParentForm);
}

namespace {
// Ties the data ID "Providers" to this editor class, so that code knowing only the ID can reach
// the editor.
const TZOLTEditorRegistrar DoctorEditorRegistrar(DoctorDataIncludeShared::DataID(),
                                                 EditorClassOf<TfrmDoctorEditor>());

// The user editor links a provider user to the provider through this lookup.
struct TUserEditorDoctorLookup {
    TUserEditorDoctorLookup() {
        // Installed from here so that the user editor gets a provider lookup through a function,
        // without having to name this unit's types. The frame is bound to the source and field the
        // caller passes in.
        UserEditorDoctorFrameFactory() = [](TComponent *Owner, TDataSource *Source,
                                            const QString &Field) -> TZOLTSelectDataFrame * {
            auto *Frame = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(Owner, Source,
                                                                                    Field);
            Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
            return Frame;
        };
    }
    // Takes the function away again when this object is destroyed, so the user editor is not left
    // with a pointer into code that may be unloaded.
    ~TUserEditorDoctorLookup() { UserEditorDoctorFrameFactory() = nullptr; }
} UserEditorDoctorLookup;
} // namespace
