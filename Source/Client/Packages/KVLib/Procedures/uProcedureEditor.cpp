/*
 * Edits one procedure code together with its fees, its TOS and POS code per collection and its
 * allowable amount per insurance. The main row lives in the editor's dataset, while the lists are
 * kept in vectors that the grids merely show and whose Stored and Modified flags decide what a
 * save writes. Opening a record fills the vectors and then the controls; the allowables wait until
 * their tab is first shown. CheckValidity refuses incomplete data, and SaveChanges then writes the
 * row and its lists in one transaction. Deletion, duplicate warnings and registration of the
 * editor are here too.
 */
#include "uProcedureEditor.h"

#include "uProcedureData.h"
#include "uProcedureDataIncludeShared.h"
#include "uProcedureManager.h"
#include "uProcedureSvcClient.h"
#include "uProcedureTypeSelectDataFrame.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTRubiconAppend.h"

#include "KVSvrCore_Intf.h"

#include "UI/Controls.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QHash>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmProcedureEditor, TfrmZOLTEditor)

namespace {

// Editor plug-in pages of modules, after "Allowables".
constexpr char EditorPlugInItemType[] = "BC7F7B732C5A44588B13267D4E7ABF67";

QString ProcEdText(const char *Source) {
    return QCoreApplication::translate("uProcedureEditor", Source);
}

// Code 123 named Exam gives the text "Procedure Code: 123 - Exam". Whether it is logged depends on
// the login's flags for adds and edits.
void LogAction(bool Inserting, const QString &Code, const QString &Name) {
    LogReferenceChange(Inserting,
                       ProcEdText("Procedure Code: ") + Code + QStringLiteral(" - ") + Name);
}

// Runs the query with the parameters and hands each row to Row.
void ForEachRow(const QString &SQL, const std::vector<std::pair<const char *, Variant>> &Params,
                const std::function<void(TDataSet &)> &Row) {
    TZOLTAbstractQuery Query(nullptr);
    Query.SQL()->SetText(SQL);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.Open();
    // Row is called with the query on the current record and must not move it. An empty result
    // means no call at all, so callers set their defaults beforehand.
    for (; !Query.Eof(); Query.Next())
        Row(Query);
    Query.Close();
}

// For statements that return no rows. SaveChanges and DeleteProcedure reach it while their
// transaction is open, so several calls stand or fall together.
void Run(const QString &SQL, const std::vector<std::pair<const char *, Variant>> &Params) {
    TZOLTAbstractQuery Query(nullptr);
    Query.SQL()->SetText(SQL);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.ExecSQL();
}

// Every collection of the side with the collection's default code, then the procedure's stored
// choice over it. True when a collection has no stored row yet.
bool LoadCodes(const QString &Side, int ProcedureCodeID,
               std::vector<TfrmProcedureEditor::TCodeRow> &Rows) {
    // The three reads build on each other: first the collections, then the default codes, then the
    // procedure's own choices, which overwrite the defaults. Side is "TOS" or "POS" and becomes
    // part of table and column names, so it must not come from user input.
    Rows.clear();
    ForEachRow(
        QStringLiteral("SELECT %1CODECOLLECTIONID, %1CODECOLLECTIONNAME FROM %1Coll ORDER BY "
                       "%1CODECOLLECTIONID")
            .arg(Side),
        {}, [&](TDataSet &Q) {
            TfrmProcedureEditor::TCodeRow Row;
            Row.CollectionID = Q.Fields().Fields(0)->AsInteger();
            Row.CollectionName = Q.Fields().Fields(1)->AsString();
            // A row starts as modified so that a collection without a stored choice gets inserted
            // at the next save, even when the user leaves its default code alone.
            Row.Modified = true;
            Rows.push_back(Row);
        });
    // The returned pointer goes into Rows and holds only while the vector does not grow; the first
    // read has added its last row by now. Null means the collection is not in the list, and the
    // callers then ignore the record.
    const auto Find = [&](int Collection) -> TfrmProcedureEditor::TCodeRow * {
        for (auto &Row : Rows)
            if (Row.CollectionID == Collection)
                return &Row;
        return nullptr;
    };
    ForEachRow(QStringLiteral("SELECT %1CODECOLLECTIONID, %1CODEID, %1CODENAME FROM %1Codes WHERE "
                              "DEFAULTCODE = 'T'")
                   .arg(Side),
               {}, [&](TDataSet &Q) {
                   if (auto *Row = Find(Q.Fields().Fields(0)->AsInteger())) {
                       Row->CodeID = Q.Fields().Fields(1)->AsInteger();
                       Row->CodeName = Q.Fields().Fields(2)->AsString();
                   }
               });
    bool Missing = false;
    // The left join keeps a stored choice even when its code no longer exists; the ID is then
    // taken over with an empty name.
    ForEachRow(QStringLiteral("SELECT p.%1CodeCollectionID, p.%1CodeID, c.%1CODENAME FROM Proc%1 p "
                              "LEFT JOIN %1Codes c ON c.%1CODEID = p.%1CodeID WHERE "
                              "p.ProcedureCodeID = :ProcedureCodeID")
                   .arg(Side),
               {{"ProcedureCodeID", Variant(ProcedureCodeID)}}, [&](TDataSet &Q) {
                   if (auto *Row = Find(Q.Fields().Fields(0)->AsInteger())) {
                       Row->CodeID = Q.Fields().Fields(1)->AsInteger();
                       Row->CodeName = Q.Fields().Fields(2)->AsString();
                       // The stored choice matches the database, so it needs no write until the
                       // user picks another code.
                       Row->Modified = false;
                       Row->Stored = true;
                   }
               });
    // With three collections and two stored choices the result is true, and the caller marks the
    // editor as modified. With no collections it is false.
    for (const auto &Row : Rows)
        Missing = Missing || !Row.Stored;
    return Missing;
}

void WriteCodes(const QString &Side, int ProcedureCodeID,
                const std::vector<TfrmProcedureEditor::TCodeRow> &Rows) {
    for (const auto &Row : Rows) {
        if (!Row.Modified)
            continue;
        // Stored picks between update and insert, so it must mirror the table: a wrong true would
        // update nothing, a wrong false would insert a second row. Both statements use the same
        // three parameter names, which lets one list serve both.
        Run(Row.Stored
                ? QStringLiteral("UPDATE Proc%1 SET %1CodeID = :CodeID WHERE ProcedureCodeID = "
                                 ":ProcedureCodeID AND %1CodeCollectionID = :CollectionID")
                      .arg(Side)
                : QStringLiteral("INSERT INTO Proc%1 (ProcedureCodeID, %1CodeCollectionID, "
                                 "%1CodeID) VALUES (:ProcedureCodeID, :CollectionID, :CodeID)")
                      .arg(Side),
            {{"ProcedureCodeID", Variant(ProcedureCodeID)},
             {"CollectionID", Variant(Row.CollectionID)},
             {"CodeID", Variant(Row.CodeID)}});
    }
}

// The procedure's description words in ProcSrch.
std::unique_ptr<TdatZOLTRubiconAppend> NewWords() {
    // Each call makes a fresh object that the caller owns; in a call such as
    // NewWords()->BatchAdd(ID) it lives until the end of that statement.
    auto Words = std::make_unique<TdatZOLTRubiconAppend>(nullptr, 0);
    Words->SetTables(QStringLiteral("ProcSrch"), QStringLiteral("ProcCode"),
                     QStringLiteral("ProcedureCodeID"), {QStringLiteral("ProcedureCodeName")});
    return Words;
}

} // namespace

void UpperCaseTyping(QLineEdit *Edit) {
    // textEdited reports changes by the user and not those made with setText, so the replacement
    // below does not call this handler again.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &Text) {
        if (Text == Text.toUpper())
            return;
        // setText moves the cursor to the end. Without restoring it, a letter typed in the middle
        // of a code would send the following letters to the end.
        const int Caret = Edit->cursorPosition();
        Edit->setText(Text.toUpper());
        Edit->setCursorPosition(Caret);
    });
}

// The checker is a child object of the editor, so it is destroyed with it and the references and
// edit pointers it keeps need no separate release. Count and Show are supplied by the editor,
// which keeps the check free of any particular record type.
TReferenceDuplicateChecks::TReferenceDuplicateChecks(TfrmZOLTEditor &Editor, QLineEdit *Code,
                                                     QLineEdit *Name, TCount Count, TShow Show)
    : QObject(&Editor)
    , FEditor(Editor)
    , FCode(Code)
    , FName(Name)
    , FCount(std::move(Count))
    , FShow(std::move(Show)) {
    tmrDuplicates = new QTimer(this);
    // Show runs from the event loop about 100 ms after the link was clicked, when the click
    // handler has already returned. A second click within that time restarts the timer, so the
    // duplicates are shown once.
    tmrDuplicates->setSingleShot(true);
    tmrDuplicates->setInterval(100);
    connect(tmrDuplicates, &QTimer::timeout, this,
            [this] { Guarded([this] { FShow(FDuplicateCode, FDuplicateName); }); });
    connect(Code, &QLineEdit::editingFinished, this, [this] { Guarded([this] { Check(false); }); });
    connect(Name, &QLineEdit::editingFinished, this, [this] { Guarded([this] { Check(true); }); });
}

void TReferenceDuplicateChecks::Check(bool ByName) {
    // Only a record being added is checked; an existing one would find itself among the matches.
    if (FEditor.dsrMain->DataSet()->State() != TDataSetState::dsInsert)
        return;
    QLineEdit *Edit = ByName ? FName : FCode;
    const QString Value = Edit->text().trimmed();
    if (Value.isEmpty())
        return;
    // Blank text never reaches the count, which for procedures is a call to the server. A result
    // of zero or less shows no notice.
    const int Count = FCount(ByName, Value);
    if (Count <= 0)
        return;
    // An earlier notice is removed first, so a warning for the code does not stay beside one for
    // the name. The link number passed below, 0 for the code and 1 for the name, is what
    // LinkClicked tells apart.
    FEditor.bhmZOLT->Clear();
    FEditor.BalloonAtControl(
        Edit, ByName ? ProcEdText("Duplicate Name") : ProcEdText("Duplicate Code"),
        ProcEdText("This name already exists at least %1 time(s) in the system.  "
                   "Duplicates are allowed and this notice is only a warning in case you "
                   "were unaware this code was already in the system.")
            .arg(Count),
        TZOLTFormUserNotificationType::untInformation, TZOLTBalloonHintPos::hpAuto, {}, {}, {}, {},
        0, ByName ? 1 : 0, ProcEdText("Click here to show duplicates"));
}

void TReferenceDuplicateChecks::LinkClicked(int LinkIndex) {
    // Just the field behind the clicked link is filled and the other is cleared, so the search
    // that follows is not narrowed by both. The texts are taken now, because the edits may change
    // before the timer fires.
    FDuplicateCode = LinkIndex == 0 ? FCode->text().trimmed() : QString();
    FDuplicateName = LinkIndex == 1 ? FName->text().trimmed() : QString();
    tmrDuplicates->start();
}

// Builds the header, the three pages and their grids, then connects the handlers. The order
// matters in places: the page control must exist before the plug-in pages are placed in it, and
// the code and name edits before the duplicate checker takes them.
TfrmProcedureEditor::TfrmProcedureEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(ProcEdText("Procedure Editor"));
    cdsMain->FieldDefs().Add(QStringLiteral("ProcedureCodeID"), TFieldType::ftInteger);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Header = new QFormLayout;
    edtCode = NewDBEdit(QStringLiteral("edtProcedureCode"), QStringLiteral("ProcedureCode"));
    edtCode->setMaxLength(10);
    UpperCaseTyping(edtCode);
    edtName =
        NewDBEdit(QStringLiteral("edtProcedureCodeName"), QStringLiteral("ProcedureCodeName"));
    edtName->setMaxLength(50);
    Header->addRow(ProcEdText("Procedure &Code"), edtCode);
    Header->addRow(ProcEdText("Procedure &Name"), edtName);
    Layout->addLayout(Header);
    pgcMain = new QTabWidget(Client);
    tabInformation = new QWidget(pgcMain);
    tabCodes = new QWidget(pgcMain);
    tabAllowables = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, ProcEdText("Information"));
    pgcMain->addTab(tabCodes, ProcEdText("TOS / POS Codes"));
    pgcMain->addTab(tabAllowables, ProcEdText("Allowables"));
    Layout->addWidget(pgcMain, 1);
    auto *Info = new QFormLayout(tabInformation);
    edtQuantity =
        NewDBEdit(QStringLiteral("edtDefaultQuantity"), QStringLiteral("DefaultQuantity"));
    edtCost = NewDBEdit(QStringLiteral("edtCost"), QStringLiteral("Cost"));
    Info->addRow(ProcEdText("&Quantity"), edtQuantity);
    Info->addRow(ProcEdText("&Cost per Unit"), edtCost);
    auto *Modifiers = new QHBoxLayout;
    // The dataset fields are numbered from 1 and the array from 0, so edtModifiers[0] shows
    // ProcedureCodeModifier1.
    for (int I = 0; I < 4; ++I) {
        edtModifiers[I] = NewDBEdit(QStringLiteral("edtModifier%1").arg(I + 1),
                                    QStringLiteral("ProcedureCodeModifier%1").arg(I + 1));
        edtModifiers[I]->setMaxLength(2);
        UpperCaseTyping(edtModifiers[I]);
        Modifiers->addWidget(edtModifiers[I]);
        // textChanged also fires when the text is set by code, unlike textEdited, so the enabled
        // state follows a newly shown record as well as typing.
        connect(edtModifiers[I], &QLineEdit::textChanged, this,
                [this] { Guarded([this] { ApplyModifierRule(); }); });
    }
    Info->addRow(ProcEdText("&Modifiers"), Modifiers);
    sdfProcType = new TProcedureTypeSelectDataFrame(this);
    sdfProcType->SetName(QStringLiteral("sdfPROCTYPEID"));
    sdfProcType->Bind(dsrMain, QStringLiteral("PROCTYPEID"));
    sdfProcType->setParent(tabInformation);
    sdfProcType->AfterConstruction();
    sdfProcType->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    Info->addRow(ProcEdText("Procedure Type"), sdfProcType);
    chkClaimByDefault =
        NewFlag(tabInformation, "Claim this procedure to &insurance by default", "ClaimByDefault");
    chkInactive =
        NewFlag(tabInformation, "T&his procedure is inactive.  Do not show it in selection lists.",
                "ProcedureCodeInactive");
    chkLabProcedure =
        NewFlag(tabInformation, "This procedure is a lab procedure that requires a CLI&A number",
                "LabProcedure");
    chkPrivate = NewFlag(tabInformation, "Visits that use this procedure should be pri&vate",
                         "ProcedureCodePrivate");
    chkRequiresReferralInfo =
        NewFlag(tabInformation, "This procedure requires provider's information in referral block",
                "RequiresReferralInfo");
    chkRequiresMammography =
        NewFlag(tabInformation, "This procedure requires a Mammography Certification Number",
                "REQUIRESMAMMOGRAPHYNUM");
    chkEMCode = NewFlag(tabInformation, "This procedure code is an E&&M code", "EMCODE");
    for (QCheckBox *Box : {chkClaimByDefault, chkInactive, chkLabProcedure, chkPrivate,
                           chkRequiresReferralInfo, chkRequiresMammography, chkEMCode})
        Info->addRow(Box);
    auto *PartA = new QGroupBox(ProcEdText("Part A"), tabInformation);
    auto *PartALayout = new QFormLayout(PartA);
    edtRevenueCode = NewDBEdit(QStringLiteral("edtRevenueCode"), QStringLiteral("REVENUECODE"));
    edtRevenueCode->setMaxLength(4);
    PartALayout->addRow(ProcEdText("Revenue Code"), edtRevenueCode);
    Info->addRow(PartA);
    const auto NewGrid = [](QWidget *Parent, const char *Name, const QStringList &Heads) {
        auto *Grid = new QTableWidget(0, int(Heads.size()), Parent);
        Grid->setObjectName(QLatin1String(Name));
        Grid->setHorizontalHeaderLabels(Heads);
        Grid->verticalHeader()->hide();
        Grid->horizontalHeader()->setStretchLastSection(true);
        KeepColumnsFitted(Grid);
        return Grid;
    };
    grdFees = NewGrid(tabInformation, "grdFees", {ProcEdText("Fee Schedule"), ProcEdText("Fee")});
    Info->addRow(grdFees);
    auto *Codes = new QVBoxLayout(tabCodes);
    grdTOS =
        NewGrid(tabCodes, "grdTOS", {ProcEdText("TOS Code Collection"), ProcEdText("TOS Code")});
    grdPOS =
        NewGrid(tabCodes, "grdPOS", {ProcEdText("POS Code Collection"), ProcEdText("POS Code")});
    Codes->addWidget(grdTOS);
    Codes->addWidget(grdPOS);
    auto *AllowablesLayout = new QVBoxLayout(tabAllowables);
    mdAllowables = new TMemDataSet(this);
    mdAllowables->FieldDefs().Add(QStringLiteral("InsuranceID"), TFieldType::ftInteger);
    mdAllowables->FieldDefs().Add(QStringLiteral("InsuranceName"), TFieldType::ftString, 50);
    mdAllowables->FieldDefs().Add(QStringLiteral("AllowableAmount"), TFieldType::ftCurrency);
    mdAllowables->FieldDefs().Add(QStringLiteral("LastUpdated"), TFieldType::ftDateTime);
    mdAllowables->FieldDefs().Add(QStringLiteral("InsuranceGroupName"), TFieldType::ftString, 30);
    mdAllowables->FieldDefs().Add(QStringLiteral("InsuranceGroupID"), TFieldType::ftInteger);
    // This dataset is just the grid's view of the Allowables vector. WriteRows saves from the
    // vector, so a change log here would serve nothing.
    mdAllowables->SetLogChanges(false);
    mdAllowables->CreateDataSet();
    static_cast<TNumericField *>(mdAllowables->FieldByName(QStringLiteral("AllowableAmount")))
        ->SetDisplayFormat(QStringLiteral("0.00"));
    static_cast<TDateTimeField *>(mdAllowables->FieldByName(QStringLiteral("LastUpdated")))
        ->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    dsrAllowables = new TDataSource(this);
    dsrAllowables->SetDataSet(mdAllowables);
    grdAllowables = new TdxDBGrid(this);
    grdAllowables->setParent(tabAllowables);
    grdAllowables->setObjectName(QStringLiteral("grdAllowables"));
    grdAllowables->SetKeyFieldName(QStringLiteral("InsuranceID"));
    grdAllowables->SetOption(TDBGridOption::gopEditing, true);
    grdAllowables->SetOption(TDBGridOption::gopImmediateEditor, true);
    // Columns are read-only unless asked otherwise, and only the amount is opened for editing;
    // AfterPost below takes over no other field.
    const auto AllowableColumn = [this](const char *Field, const char *Caption, bool Edits) {
        TDBGridColumn *Column = grdAllowables->CreateColumn(QLatin1String(Field));
        Column->SetName(QStringLiteral("col") + QLatin1String(Field));
        Column->SetCaption(ProcEdText(Caption));
        Column->SetReadOnly(!Edits);
        return Column;
    };
    AllowableColumn("InsuranceName", "Insurance", false)->SetWidth(240);
    AllowableColumn("LastUpdated", "Updated", false);
    TDBGridColumn *Amount = AllowableColumn("AllowableAmount", "Allowable", true);
    Amount->SetSummaryFooterType(TDBGridSummaryKind::gskAvg);
    Amount->SetSummaryFooterFormat(QStringLiteral("Avg: 0.00"));
    // The column stays hidden in the flat list and serves ShowByInsuranceGroup, which groups by
    // it.
    AllowableColumn("InsuranceGroupName", "Insurance Group", false)->SetVisible(false);
    grdAllowables->SetShowFooter(true);
    grdAllowables->SetDataSource(dsrAllowables);
    actShowByGroup = new QAction(ProcEdText("Show by Insurance Group"), this);
    actShowByGroup->setObjectName(QStringLiteral("actShowByGroup"));
    actShowByGroup->setCheckable(true);
    grdAllowables->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdAllowables->addAction(actShowByGroup);
    connect(actShowByGroup, &QAction::toggled, this,
            [this](bool On) { Guarded([this, On] { ShowByInsuranceGroup(On); }); });
    AllowablesLayout->addWidget(grdAllowables);
    // A typed amount goes to its row of the list the save writes.
    mdAllowables->AfterPost = [this](TDataSet *DataSet) {
        // ShowAllowables appends records to this dataset, and that posts them too. Without the
        // guard, merely filling the grid would mark the editor as modified.
        if (FShowing)
            return;
        // The row is found by insurance and not by position, because grouping can show the grid in
        // another order than the vector.
        const int InsuranceID = DataSet->FieldByName(QStringLiteral("InsuranceID"))->AsInteger();
        for (TAllowableRow &Row : Allowables)
            if (Row.InsuranceID == InsuranceID) {
                Row.Amount = DataSet->FieldByName(QStringLiteral("AllowableAmount"))->AsCurrency();
                SetModified(true);
            }
    };
    connect(grdFees, &QTableWidget::cellChanged, this, [this](int Row, int Column) {
        Guarded([this, Row, Column] {
            // ShowLists sets items too, which raises cellChanged, hence the FShowing test. Only
            // column 1 holds the fee, and the row bound protects the index into Fees, whose order
            // the grid shares.
            if (FShowing || Column != 1 || Row >= int(Fees.size()))
                return;
            const QString Typed = grdFees->item(Row, 1)->text().trimmed();
            // Clearing the cell means a fee of zero, not a missing fee.
            Fees[size_t(Row)].Fee = Typed.isEmpty() ? Currency() : Currency::FromString(Typed);
            SetModified(true);
        });
    });
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int) {
        Guarded([this] {
            // The allowables need three queries, so they are read when their page is first shown
            // and not again until another record is opened. The flag also tells WriteRows whether
            // there is anything to write.
            if (pgcMain->currentWidget() == tabAllowables && !AllowablesLoaded)
                LoadAllowables();
        });
    });
    bbnNextPage = new QPushButton(ProcEdText("Page >>"), Client);
    bbnNextPage->setObjectName(QStringLiteral("bbnNextPage"));
    Layout->addWidget(bbnNextPage, 0, Qt::AlignLeft);
    connect(bbnNextPage, &QPushButton::clicked, this, [this] { Guarded([this] { NextPage(); }); });
    // The plug-in pages are inserted right after Allowables, so the index is taken from that page
    // and not written as a fixed number.
    SetEditorPlugIns(std::make_unique<TZOLTEditorPlugInHelperDXPageControl>(
        pgcMain, pgcMain->indexOf(tabAllowables) + 1, QString::fromLatin1(EditorPlugInItemType)));
    Duplicates = new TReferenceDuplicateChecks(
        *this, edtCode, edtName,
        [](bool ByName, const QString &Value) {
            // The client lives for this one check and is released when the function returns.
            TProcedureSvcClient Client;
            return ByName ? Client.Svc()->DuplicateProcedureNameCheck(Value)
                          : Client.Svc()->DuplicateProcedureCodeCheck(Value);
        },
        [](const QString &Code, const QString &Name) {
            // The manager is opened first, then its search rows are set, and the search starts
            // last so that it uses both texts. One of them is empty, as LinkClicked leaves it.
            auto *Manager = TfrmZOLTForm::CreateMDI<TfrmProcedureManager>(&Application());
            Manager->Manage(nullptr);
            Manager->rowCode->SetText(Code);
            Manager->rowProcedure->SetText(Name);
            Manager->StartSearch();
        });
}

TfrmProcedureEditor::~TfrmProcedureEditor() {
    // The tabs go after this editor's fields: a tab taking the current place then must not load.
    if (pgcMain)
        pgcMain->disconnect(this);
}

void TfrmProcedureEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("ProcCode");
    SetKeyField(QStringLiteral("ProcedureCodeID"));
}

int TfrmProcedureEditor::Key() const {
    return dsrMain->DataSet()->FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger();
}

QString TfrmProcedureEditor::Text(const char *Field) const {
    return dsrMain->DataSet()->FieldByName(QLatin1String(Field))->AsString();
}

void TfrmProcedureEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    pgcMain->setCurrentWidget(tabInformation);
    // The defaults are chosen to pass CheckValidity, which refuses a claim flag other than T or F
    // and a blank quantity. The remaining flags get an explicit F, since ShowFlags would show an
    // empty value as grayed.
    TDataSet *Data = dsrMain->DataSet();
    for (const char *Flag : {"ClaimByDefault"})
        Data->FieldByName(QLatin1String(Flag))->SetAsString(QStringLiteral("T"));
    for (const char *Flag : {"ProcedureCodeInactive", "ProcedureCodePrivate", "LabProcedure",
                             "RequiresReferralInfo", "REQUIRESMAMMOGRAPHYNUM", "EMCODE"})
        Data->FieldByName(QLatin1String(Flag))->SetAsString(QStringLiteral("F"));
    Data->FieldByName(QStringLiteral("DefaultQuantity"))->SetAsFloat(1);
    Data->FieldByName(QStringLiteral("Cost"))->SetAsCurrency(Currency());
    // The check boxes are not bound to the dataset, so they have to be refreshed by hand after the
    // fields are set.
    ShowFlags();
}

void TfrmProcedureEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    const int ID = Key();
    Fees.clear();
    // Only active schedules are listed. A fee stored for an inactive schedule finds no row below,
    // so it is neither shown nor touched by a save.
    ForEachRow(QStringLiteral("SELECT FeeScheduleID, FeeScheduleName FROM FeeSched WHERE "
                              "FeeScheduleInactive = 'F' ORDER BY FeeScheduleName"),
               {}, [&](TDataSet &Q) {
                   Fees.push_back({Q.Fields().Fields(0)->AsInteger(),
                                   Q.Fields().Fields(1)->AsString(), Currency(), false});
               });
    // Each stored fee is matched to its schedule and marks the row as stored. Schedules left over
    // keep a zero fee and are inserted at the next save.
    ForEachRow(QStringLiteral("SELECT FeeScheduleID, ProcedureFee FROM ProcFees WHERE "
                              "ProcedureCodeID = :ProcedureCodeID"),
               {{"ProcedureCodeID", Variant(ID)}}, [&](TDataSet &Q) {
                   for (TFeeRow &Row : Fees)
                       if (Row.FeeScheduleID == Q.Fields().Fields(0)->AsInteger()) {
                           Row.Fee = Q.Fields().Fields(1)->AsCurrency();
                           Row.Stored = true;
                       }
               });
    bool Added = false;
    for (const TFeeRow &Row : Fees)
        Added = Added || !Row.Stored;
    // The call must stand on the left of the ||. The other way round, an Added that is already
    // true would skip LoadCodes and leave the list with the previous record's codes.
    Added = LoadCodes(QStringLiteral("POS"), ID, POSCodes) || Added;
    Added = LoadCodes(QStringLiteral("TOS"), ID, TOSCodes) || Added;
    // The amounts of the previous record are dropped and the grid emptied, so they can neither be
    // seen nor saved under the new key.
    AllowablesLoaded = false;
    Allowables.clear();
    ShowAllowables();
    // A schedule or collection without a stored row counts as a change, so the editor offers to
    // save although the user has typed nothing.
    if (Added)
        SetModified(true);
    TField *ProcType = dsrMain->DataSet()->FieldByName(QStringLiteral("PROCTYPEID"));
    sdfProcType->AlwaysLoadID = ProcType->IsNull() ? QString() : ProcType->AsString();
    ShowFlags();
    ApplyModifierRule();
    ShowLists();
}

void TfrmProcedureEditor::ShowLists() {
    // Setting items raises cellChanged, whose handler would take the values for typing. The flag
    // is cleared before ShowCodes, whose combo boxes report user choices only.
    FShowing = true;
    grdFees->setRowCount(int(Fees.size()));
    for (int Row = 0; Row < int(Fees.size()); ++Row) {
        auto *Name = new QTableWidgetItem(Fees[size_t(Row)].FeeScheduleName);
        Name->setFlags(Name->flags() & ~Qt::ItemIsEditable);
        grdFees->setItem(Row, 0, Name);
        // The cell shows two decimals, while Fees keeps the value as read until the user edits the
        // cell.
        grdFees->setItem(Row, 1, new QTableWidgetItem(Fees[size_t(Row)].Fee.ToString(2)));
    }
    FShowing = false;
    ShowCodes(grdTOS, TOSCodes, QStringLiteral("TOS"));
    ShowCodes(grdPOS, POSCodes, QStringLiteral("POS"));
}

void TfrmProcedureEditor::ShowCodes(QTableWidget *Grid, std::vector<TCodeRow> &Rows,
                                    const QString &Side) {
    // Rows must be one of the editor's own vectors, TOSCodes or POSCodes: the handlers connected
    // below keep a reference to it long after this method has returned.
    Grid->setRowCount(int(Rows.size()));
    for (int Row = 0; Row < int(Rows.size()); ++Row) {
        auto *Name = new QTableWidgetItem(Rows[size_t(Row)].CollectionName);
        Name->setFlags(Name->flags() & ~Qt::ItemIsEditable);
        Grid->setItem(Row, 0, Name);
        auto *Box = new QComboBox(Grid);
        // The blank entry carries the ID 0, which CheckValidity refuses as no code chosen.
        Box->addItem(QString(), 0);
        ForEachRow(QStringLiteral("SELECT %1CODEID, %1CODENAME FROM %1Codes WHERE "
                                  "%1CODECOLLECTIONID = :CollectionID ORDER BY %1CODENAME")
                       .arg(Side),
                   {{"CollectionID", Variant(Rows[size_t(Row)].CollectionID)}}, [&](TDataSet &Q) {
                       Box->addItem(Q.Fields().Fields(1)->AsString(),
                                    Q.Fields().Fields(0)->AsInteger());
                   });
        // findData returns -1 for a code that is not in this collection's list, and max turns that
        // into index 0, the blank entry.
        Box->setCurrentIndex(std::max(0, Box->findData(Rows[size_t(Row)].CodeID)));
        // activated fires when the user picks an entry and not on setCurrentIndex, so the line
        // above marks nothing as modified. Row is captured as an index because pointers into the
        // vector would break when it is refilled.
        connect(Box, &QComboBox::activated, this, [this, &Rows, Row, Box](int Index) {
            Guarded([&] {
                TCodeRow &Code = Rows[size_t(Row)];
                Code.CodeID = Box->itemData(Index).toInt();
                Code.CodeName = Box->itemText(Index);
                Code.Modified = true;
                SetModified(true);
            });
        });
        Grid->setCellWidget(Row, 1, Box);
    }
}

void TfrmProcedureEditor::ShowAllowables() {
    // The flag keeps AfterPost from writing the appended records back to the vector. BeginUpdate
    // and EndUpdate enclose the refill, so both must stay paired around it.
    FShowing = true;
    grdAllowables->BeginUpdate();
    mdAllowables->EmptyDataSet();
    // A row without a stored date gets Null, which leaves the cell empty instead of showing the
    // zero date.
    for (const TAllowableRow &Row : Allowables)
        mdAllowables->AppendRecord(
            {Variant(Row.InsuranceID), Variant(Row.InsuranceName), Variant(Row.Amount),
             Row.LastUpdated != TDateTime() ? Variant(Row.LastUpdated) : Variant(Null),
             Variant(Row.InsuranceGroupName), Variant(Row.InsuranceGroupID)});
    mdAllowables->First();
    grdAllowables->EndUpdate();
    FShowing = false;
}

void TfrmProcedureEditor::ShowByInsuranceGroup(bool On) {
    TDBGridColumn *Group = grdAllowables->ColumnByFieldName(QStringLiteral("InsuranceGroupName"));
    if (On) {
        // Each group shows average, lowest and highest amount, all from the same field. The
        // trailing comma and blank in the first two formats separate the values when they are
        // joined.
        grdAllowables->SetSummaryGroups(
            {{QStringLiteral("AllowableAmount"), TDBGridSummaryKind::gskAvg,
              QStringLiteral("Avg: 0.00, ")},
             {QStringLiteral("AllowableAmount"), TDBGridSummaryKind::gskMin,
              QStringLiteral("Min: 0.00, ")},
             {QStringLiteral("AllowableAmount"), TDBGridSummaryKind::gskMax,
              QStringLiteral("Max: 0.00")}});
        Group->SetGroupIndex(0);
        grdAllowables->FullExpand();
    } else {
        // Undoes the three steps of the other branch. The column is hidden last, since it is not
        // part of the flat list.
        grdAllowables->ClearGrouping();
        grdAllowables->SetSummaryGroups({});
        Group->SetVisible(false);
    }
}

void TfrmProcedureEditor::LoadAllowables() {
    Allowables.clear();
    QHash<int, QString> GroupNames;
    // The group names are read once into a hash, so the loop over the insurances needs no query
    // for each of them.
    ForEachRow(QStringLiteral("SELECT InsuranceGroupID, InsuranceGroupName FROM InsGroup"), {},
               [&](TDataSet &Q) {
                   GroupNames.insert(Q.Fields().Fields(0)->AsInteger(),
                                     Q.Fields().Fields(1)->AsString());
               });
    ForEachRow(QStringLiteral("SELECT InsuranceID, InsuranceName, InsuranceGroupID FROM InsComp "
                              "ORDER BY InsuranceName"),
               {}, [&](TDataSet &Q) {
                   TAllowableRow Row;
                   Row.InsuranceID = Q.Fields().Fields(0)->AsInteger();
                   Row.InsuranceName = Q.Fields().Fields(1)->AsString();
                   Row.InsuranceGroupID = Q.Fields().Fields(2)->AsInteger();
                   const auto Found = GroupNames.constFind(Row.InsuranceGroupID);
                   // An insurance without a group, or with one that is not in InsGroup, comes
                   // under "< None >" so that grouping still has a heading for it.
                   Row.InsuranceGroupName = Row.InsuranceGroupID > 0 && Found != GroupNames.cend()
                                                ? *Found
                                                : ProcEdText("< None >");
                   Allowables.push_back(Row);
               });
    ForEachRow(QStringLiteral("SELECT INSURANCEID, ALLOWABLEAMOUNT, LASTUPDATED FROM Allwabl "
                              "WHERE PROCEDURECODEID = :ProcedureCodeID"),
               {{"ProcedureCodeID", Variant(Key())}}, [&](TDataSet &Q) {
                   for (TAllowableRow &Row : Allowables)
                       if (Row.InsuranceID == Q.Fields().Fields(0)->AsInteger()) {
                           Row.StoredCents = Q.Fields().Fields(1)->AsLargeInt();
                           // Allwabl holds whole cents and Currency ten-thousandths, so a stored
                           // 1250 becomes raw 125000, which is 12.50. ProcedureAllowableCents
                           // turns it back into 1250, and an untouched amount therefore compares
                           // equal in WriteRows.
                           Row.Amount = Currency::FromRaw(Row.StoredCents * 100);
                           Row.LastUpdated = Q.Fields().Fields(2)->AsDateTime();
                           Row.Stored = true;
                       }
               });
    // Set only after all three reads have succeeded. If one throws, the flag stays false, a save
    // leaves Allwabl alone and the next visit to the page tries again.
    AllowablesLoaded = true;
    ShowAllowables();
}

void TfrmProcedureEditor::ApplyModifierRule() {
    const auto Filled = [this](int I) { return !edtModifiers[I]->text().trimmed().isEmpty(); };
    // The first modifier is left enabled and each later one needs the one before it. With "25" in
    // the first and the rest empty, the second can be typed and the third and fourth cannot. A
    // field that is itself filled stays enabled, so its value can still be cleared after the one
    // before it was emptied.
    for (int I = 1; I < 4; ++I)
        edtModifiers[I]->setEnabled(Filled(I - 1) || Filled(I));
}

void TfrmProcedureEditor::Problem(QWidget *Page, QWidget *Control, const QString &Message) {
    // The page is brought to the front first, because a notice at a control on a hidden page would
    // have nothing visible to point to. The code and name lie above the pages, so they pass null.
    if (Page)
        pgcMain->setCurrentWidget(Page);
    IssueAtControl(Control, ProcEdText("Problem"), Message,
                   TZOLTFormUserNotificationType::untError);
}

// Stops at the first problem, shows it and returns false. The base class checks first, then the
// pending edits are moved into the row so that the tests read what is on screen.
bool TfrmProcedureEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // After a save that failed at the commit the row is posted, its change still pending.
    if (Data->State() != TDataSetState::dsBrowse)
        Data->UpdateRecord();
    if (Text("ProcedureCode").trimmed().isEmpty()) {
        Problem(nullptr, edtCode,
                ProcEdText("The procedure code cannot be blank.  Please enter a value for it."));
        return false;
    }
    if (Text("ProcedureCodeName").trimmed().isEmpty()) {
        Problem(
            nullptr, edtName,
            ProcEdText("The procedure code name cannot be blank.  Please enter a value for it."));
        return false;
    }
    // A grayed box means the field holds neither T nor F, for example in a row stored without a
    // value. One click on the box settles it, as NewFlag then ends its third state.
    if (const QString Claim = Text("ClaimByDefault");
        Claim != QLatin1String("T") && Claim != QLatin1String("F")) {
        pgcMain->setCurrentWidget(tabInformation);
        const QString Caption = ProcEdText("Problem");
        AppMsgBox(Caption, Caption,
                  ProcEdText("The calim by default check is grayed.  This means it has not been "
                             "set to Yes or No.  Please click the check to set it to Yes or No."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, false, nullptr);
        chkClaimByDefault->setFocus();
        return false;
    }
    TField *Quantity = Data->FieldByName(QStringLiteral("DefaultQuantity"));
    // A quantity of 0 is accepted. Null is tested separately, so that a blank field is reported
    // and not read as a number.
    if (Quantity->IsNull() || Quantity->AsFloat() < 0) {
        Problem(tabInformation, edtQuantity,
                ProcEdText("The default quantity is either blank or less than 0.00.  Please enter "
                           "a value greater than or equal to 0.00."));
        return false;
    }
    for (const TFeeRow &Row : Fees)
        if (Row.Fee < Currency()) {
            Problem(tabInformation, pgcMain,
                    ProcEdText("One or more of this procedure's fees is set to a value less than "
                               "zero.  Fees less than zero are not allowed.  Please enter a valid "
                               "value."));
            return false;
        }
    // An empty modifier is allowed and the edits take at most two characters, so a single
    // character is the one wrong length left.
    for (TDBEdit *Modifier : edtModifiers)
        if (Modifier->text().size() == 1) {
            Problem(tabInformation, Modifier, ProcEdText("Modifier must be 2 characters long."));
            return false;
        }
    // Both code lists get the same test with their own message. An ID of 0 remains when a
    // collection has neither a stored choice nor a default code, or when the user picked the blank
    // entry.
    for (const auto &[Rows, Message] :
         {std::pair{&TOSCodes, "One or more of this procedure's TOS codes is blank.  Please select "
                               "a TOS code."},
          std::pair{&POSCodes, "One or more of this procedure's POS codes is blank.  Please select "
                               "a POS code."}})
        for (const TCodeRow &Row : *Rows)
            if (Row.CodeID == 0) {
                pgcMain->setCurrentWidget(tabCodes);
                const QString Caption = ProcEdText("Problem");
                AppMsgBox(Caption, Caption, ProcEdText(Message), QString(), QString(),
                          TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
                          false, nullptr);
                return false;
            }
    if (Data->FieldByName(QStringLiteral("Cost"))->AsCurrency() < Currency()) {
        Problem(tabInformation, edtCost,
                ProcEdText("The cost is less than 0.00.  Please enter a value greater than or "
                           "equal to 0.00."));
        return false;
    }
    return true;
}

void TfrmProcedureEditor::WriteRows() {
    const int ID = Key();
    // Fees carry no Modified flag, so each listed schedule is written on every save: updated when
    // it has a row, inserted when not. This also stores the zero fee of a schedule the user never
    // touched.
    for (const TFeeRow &Row : Fees)
        Run(Row.Stored
                ? QStringLiteral("UPDATE ProcFees SET ProcedureFee = :Fee WHERE FeeScheduleID "
                                 "= :FeeScheduleID AND ProcedureCodeID = :ProcedureCodeID")
                : QStringLiteral("INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, "
                                 "ProcedureFee) VALUES (:FeeScheduleID, :ProcedureCodeID, "
                                 ":Fee)"),
            {{"FeeScheduleID", Variant(Row.FeeScheduleID)},
             {"ProcedureCodeID", Variant(ID)},
             {"Fee", Variant(Row.Fee)}});
    WriteCodes(QStringLiteral("TOS"), ID, TOSCodes);
    WriteCodes(QStringLiteral("POS"), ID, POSCodes);
    // If the page was never opened, the vector is empty and says nothing about the stored amounts,
    // so the table is left as it is.
    if (!AllowablesLoaded)
        return;
    for (const TAllowableRow &Row : Allowables) {
        // The comparison is made in cents. A stored 1250 with 12.50 on screen is skipped, while
        // 12.75 is written as 1275. A new amount of 0.004 rounds to 0 cents and makes no row.
        const qint64 Cents = ProcedureAllowableCents(Row.Amount);
        // A stored amount is kept (set back to 0 it is stored as 0); none is made for 0.
        if (Row.Stored ? Cents == Row.StoredCents : Cents <= 0)
            continue;
        // The time is written only for amounts that really changed, so the date shown in the grid
        // is that of the last change and not of the last save.
        Run(Row.Stored
                ? QStringLiteral("UPDATE Allwabl SET ALLOWABLEAMOUNT = :Cents, LASTUPDATED = "
                                 ":Now WHERE INSURANCEID = :InsuranceID AND "
                                 "PROCEDURECODEID = :ProcedureCodeID")
                : QStringLiteral("INSERT INTO Allwabl (INSURANCEID, PROCEDURECODEID, "
                                 "ALLOWABLEAMOUNT, LASTUPDATED) VALUES (:InsuranceID, "
                                 ":ProcedureCodeID, :Cents, :Now)"),
            {{"InsuranceID", Variant(Row.InsuranceID)},
             {"ProcedureCodeID", Variant(ID)},
             {"Cents", Variant(qlonglong(Cents))},
             {"Now", Variant(Now())}});
    }
}

void TfrmProcedureEditor::SaveChanges() {
    // An amount still being typed counts.
    if (mdAllowables->State() == TDataSetState::dsEdit)
        mdAllowables->Post();
    TfrmZOLTEditor::SaveChanges();
    // The insert state is read before the apply, because applying the changes can end it, and both
    // the log action and the deletion of old words depend on it.
    const bool Inserting = dsrMain->DataSet()->State() == TDataSetState::dsInsert;
    const int ID = Key();
    const QString Code = Text("ProcedureCode");
    const QString Name = Text("ProcedureCodeName");
    {
        // The old words go in the same transaction: a failed save leaves the code findable.
        TZOLTTransaction Transaction;
        LogAction(Inserting, Code, Name);
        // A record being added has no old words to remove.
        if (!Inserting)
            NewWords()->BatchDelete(ID);
        ZOLTAdminApplyInTransaction({cdsMain});
        // The ProcCode row is applied first, then the fees, codes and amounts that carry its key.
        // If any statement throws, Commit is not reached and the flags below keep their old
        // values, so a second attempt again chooses insert where no row exists.
        WriteRows();
        Transaction.Commit();
    }
    // From here on the database holds these rows, so a further save in the same editor must update
    // them and not insert them again.
    for (TFeeRow &Row : Fees)
        Row.Stored = true;
    for (auto *Rows : {&TOSCodes, &POSCodes})
        for (TCodeRow &Row : *Rows) {
            Row.Stored = true;
            Row.Modified = false;
        }
    // The condition mirrors WriteRows: an amount that was not stored and is still zero got no row
    // and must stay unstored. StoredCents is refreshed so that the next save compares with what is
    // now in the table.
    for (TAllowableRow &Row : Allowables)
        if (Row.Stored || ProcedureAllowableCents(Row.Amount) > 0) {
            Row.Stored = true;
            Row.StoredCents = ProcedureAllowableCents(Row.Amount);
        }
    // The new words are read from the stored row.
    NewWords()->BatchAdd(ID);
    AppMessage(this, QString(), 6, ID, 0);
}

void TfrmProcedureEditor::LinkClicked(int LinkIndex) {
    Duplicates->LinkClicked(LinkIndex);
}

void TfrmProcedureEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                      TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == 50)
        Cancel(true);
}

void TfrmProcedureEditor::NextPage() {
    // The remainder wraps from the last page to the first: with three pages, index 2 leads to 0.
    // Plug-in pages are counted as well.
    const int Next = (pgcMain->currentIndex() + 1) % pgcMain->count();
    pgcMain->setCurrentIndex(Next);
    // The next widget in the focus chain may belong to another page when this one has no children;
    // the ancestor test then leaves the focus alone.
    if (QWidget *Page = pgcMain->widget(Next))
        if (QWidget *First = Page->nextInFocusChain(); First && Page->isAncestorOf(First))
            First->setFocus();
}

QCheckBox *TfrmProcedureEditor::NewFlag(QWidget *Parent, const char *Caption,
                                        const char *FieldName) {
    auto *Box = new QCheckBox(ProcEdText(Caption), Parent);
    // The object name is more than a label: ShowFlags cuts off "chk" and uses the rest as the
    // field name. Renaming a box would make it read the wrong field.
    Box->setObjectName(QStringLiteral("chk") + QLatin1String(FieldName));
    // The handler keeps the FieldName pointer and not a copy of the text, so callers must pass a
    // string literal or something else that outlives the box. clicked reports the user's clicks
    // and not setCheckState.
    connect(Box, &QCheckBox::clicked, this, [this, Box, FieldName](bool On) {
        Guarded([&] {
            // Once clicked, a grayed box is Yes or No.
            Box->setTristate(false);
            TDataSet *Data = dsrMain->DataSet();
            if (FShowing || !Data->Active() || ReadOnly())
                return;
            // A row that is just being viewed must be put into edit mode before a field can be
            // set; a row in insert or edit state already accepts it.
            if (Data->State() == TDataSetState::dsBrowse)
                Data->Edit();
            Data->FieldByName(QLatin1String(FieldName))
                ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
            SetModified(true);
        });
    });
    return Box;
}

void TfrmProcedureEditor::ShowFlags() {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data->Active())
        return;
    FShowing = true;
    for (QCheckBox *Box : {chkClaimByDefault, chkInactive, chkLabProcedure, chkPrivate,
                           chkRequiresReferralInfo, chkRequiresMammography, chkEMCode}) {
        // Removing the first three letters of the object name gives the field, so chkLabProcedure
        // reads LabProcedure.
        const QString Value = Data->FieldByName(Box->objectName().mid(3))->AsString();
        // The third state is switched on only for a value that is neither T nor F, such as an
        // empty one, and set before the check state. A box with a proper value thus offers just
        // Yes and No.
        Box->setTristate(Value != QLatin1String("T") && Value != QLatin1String("F"));
        Box->setCheckState(Value == QLatin1String("T")   ? Qt::Checked
                           : Value == QLatin1String("F") ? Qt::Unchecked
                                                         : Qt::PartiallyChecked);
    }
    FShowing = false;
}

void TfrmProcedureEditor::FormNeedString(int Kind, QString &Text) {
    // The base class fills in its text first, and the kinds handled below replace it.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = ProcedureDataIncludeShared().DataID();
    else if (Kind == 3)
        Text = ProcEdText("Procedure Code");
    else if (Kind == 4)
        Text = ProcEdText("procedure code");
}

void TfrmProcedureEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    // The question and checks come first; when they refuse, nothing is sent to the server.
    if (!PrepareToDelete(Verify, ProcEdText("Are you sure you want to delete this procedure code?"),
                         AParentForm, ProcedureDataIncludeShared().DataID(), 8))
        return;
    DoDelete(Self, PKValue);
}

void TfrmProcedureEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
    // A key that is not a number, or is below 1, ends the call without an error and without a
    // request: "12" is sent as 12, while an empty key is ignored.
    if (!IsNumber || ID < 1)
        return;
    TProcedureSvcClient Client;
    Client.Svc()->DeleteProcedureCode(ID);
}

bool EditProcedureMDI(int ProcedureCodeID, QWidget *ParentForm) {
    return EditorClassOf<TfrmProcedureEditor>().NewOrShowExisting(QString::number(ProcedureCodeID),
                                                                  ParentForm) != nullptr;
}

// Keeps the ProcCode row and marks it inactive, unlike DoDelete, which calls the server's delete
// operation. OpenProcedureDropDownQuery then no longer lists the procedure. False means that the
// preparation refused, and a missing row throws.
bool DeleteProcedure(int ProcedureCodeID, bool Verify, QWidget *ParentForm) {
    if (!PrepareToDelete(Verify, ProcEdText("Are you sure you want to delete this procedure code?"),
                         ParentForm, ProcedureDataIncludeShared().DataID(), 8))
        return false;
    TZOLTTransaction Transaction;
    QString Code, Name;
    bool Found = false;
    // The code and name are read for the log entry, and Found separates a missing row from one
    // whose texts are empty.
    ForEachRow(QStringLiteral("SELECT ProcedureCode, ProcedureCodeName FROM ProcCode WHERE "
                              "ProcedureCodeID = :ProcedureCodeID"),
               {{"ProcedureCodeID", Variant(ProcedureCodeID)}}, [&](TDataSet &Q) {
                   Code = Q.Fields().Fields(0)->AsString();
                   Name = Q.Fields().Fields(1)->AsString();
                   Found = true;
               });
    if (!Found)
        throw Exception(ProcEdText("Cannot find procedure code to delete!"));
    Run(QStringLiteral("UPDATE ProcCode SET ProcedureCodeInactive = 'T' WHERE ProcedureCodeID = "
                       ":ProcedureCodeID"),
        {{"ProcedureCodeID", Variant(ProcedureCodeID)}});
    // Logged as an edit, since the row is changed and not removed, so it depends on the LogEdits
    // flag.
    LogAction(false, Code, Name);
    Transaction.Commit();
    // Sent after the commit, so a listener that reads the row again finds it inactive. SaveChanges
    // sends the same message number with its key.
    AppMessage(nullptr, QString(), 6, ProcedureCodeID, 0);
    return true;
}

namespace {
// Ties the editor to the same data ID that FormNeedString returns for kind 2, so both must keep
// using the shared name.
const TZOLTEditorRegistrar ProcedureEditorRegistrar(ProcedureDataIncludeShared().DataID(),
                                                    EditorClassOf<TfrmProcedureEditor>());
// The pop-up menu and the multi-select list open this editor.
const struct TProcedureOpenersRegistrar {
    TProcedureOpenersRegistrar() {
        ProcedureEditorOpeners().Add = [](QWidget *ParentForm) {
            TfrmZOLTForm::CreateMDI<TfrmProcedureEditor>(&Application())->Add(ParentForm);
        };
        ProcedureEditorOpeners().Edit = [](int ID, QWidget *ParentForm) {
            return EditProcedureMDI(ID, ParentForm);
        };
    }
    // The openers hold functions from this library, so they are cleared when it unloads; otherwise
    // a later call would jump into code that is gone.
    ~TProcedureOpenersRegistrar() { ProcedureEditorOpeners() = {}; }
} ProcedureOpenersRegistrar;
} // namespace
