/*
 * Edits one treatment line of a visit, working on the datasets that the visit editor holds rather
 * than on tables of its own. A line is a pair of rows, one in cdsTreatments and one in
 * cdsSubTrans, reached through dsrMain and dsrSubTrans. ShowLine and LoadLineDetails fill the
 * controls that are not bound to a field, with FLoading keeping handlers from writing back, and
 * notes are edited in a private copy, memNotes. CheckValidity must pass before SaveChanges, which
 * works out the ledger amount, hands notes and service codes to the visit's copies, posts both
 * rows and marks the visit modified. Closing cancels whatever is still pending.
 */
#include "uTreatmentEditor.h"
#include "uChargeControls.h"
#include "uTreatmentNoteEditor.h"
#include "uTreatmentRules.h"
#include "uTreatmentServiceCodes.h"
#include "uVisitEditor.h"

#include "uAccountingConsts.h"
#include "uKelvaCodeDropDown.h"
#include "uProcedureData.h"
#include "uProcedureDropDown.h"
#include "uProcedureSvcBillingClient.h"

#include "KVSvrBilling_Intf.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTEditorInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "ZOLT.DB.Lib.h"

#include "KelDBDatePicker.h"
#include "KelButton.h"
#include "ZOLTDBCurrencyEdit.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmTreatmentEditor, TfrmZOLTEditor)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uTreatmentEditor", Source);
}

// Slots count from 1, as the fields do: slot 3 is "Diagnosis3". The arrays that go with them count
// from 0, hence the Slot - 1 throughout.
QString PointerField(int Slot) {
    return QStringLiteral("Diagnosis%1").arg(Slot);
}

void FillCodes(QComboBox *Box, const TZOLTConstListStr &List) {
    // The blank first item stands for "no code". It also makes index 0 a harmless choice when a
    // stored code is not in the list.
    Box->addItem(QString(), QString());
    for (int I = 0; I < List.Count(); ++I) {
        const TZOLTConstItemStr *Item = List.Item(I);
        Box->addItem(Item->ID + QStringLiteral(" - ") + Item->Name, Item->ID);
    }
}

// A number for a box, without a thousands separator and without trailing zeros.
QString NumberText(double Value) {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, and 2.0 shows
    // as 2.
    return QLocale::c().toString(Value, 'g', 15);
}

} // namespace

// -- creation

TfrmTreatmentEditor::TfrmTreatmentEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , FProcedureData(std::make_unique<TdatProcedureData>()) {
    SetCaption(Text("Treatment Editor"));
    TableName = QStringLiteral("Treatmnt");
    SetKeyField(QStringLiteral("TreatmentID"));
    // Lines are entered one after another: save-and-add keeps the window.
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    // Serves the line's ledger row. It has to exist before BuildInformation, which binds the post
    // date to it; its dataset is attached later, in CheckDatasetDataSource.
    dsrSubTrans = new TDataSource(this);
    dsrSubTrans->SetName(QStringLiteral("dsrSubTrans"));
    resize(700, 640);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);
    tabInformation = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, Text("Information"));
    tabNDC = new QWidget(pgcMain);
    pgcMain->addTab(tabNDC, Text("NDC / Notes"));
    BuildInformation();
    BuildNDC();
    pgcMain->setCurrentWidget(tabInformation);
}

TfrmTreatmentEditor::~TfrmTreatmentEditor() = default;

// Two kinds of control are laid out here. Those given a data source and a field name follow the
// dataset themselves; the plain boxes, lists and check boxes are filled by ShowLine and write
// through the handlers connected here.
void TfrmTreatmentEditor::BuildInformation() {
    QWidget *Page = tabInformation;
    QLabel *Caption0 = ChargeCaption(Page, Text("&Procedure"), 8, 10);
    edtProcedureCode = new QLineEdit(Page);
    edtProcedureCode->setObjectName(QStringLiteral("edtProcedureCode"));
    edtProcedureCode->setGeometry(100, 8, 80, 22);
    edtProcedureCodeName = new QLineEdit(Page);
    edtProcedureCodeName->setObjectName(QStringLiteral("edtProcedureCodeName"));
    edtProcedureCodeName->setGeometry(184, 8, 380, 22);
    for (QLineEdit *Box : {edtProcedureCode, edtProcedureCodeName}) {
        Box->installEventFilter(this);
        // textEdited fires for typing but not for setText, so ShowLine can fill the boxes without
        // marking them changed.
        connect(Box, &QLineEdit::textEdited, this,
                [this, Box] { (Box == edtProcedureCode ? FCodeChanged : FNameChanged) = true; });
    }
    QLabel *Caption1 = ChargeCaption(Page, Text("&Modifiers"), 8, 38);
    // M counts from 0 and the names from 1: M = 2 makes edtModifier3 on ProcedureCodeModifier3 at
    // x = 188. The field name is a temporary that lives just until the call returns.
    for (int M = 0; M < 4; ++M) {
        TDBEdit *Box = ChargeEdit(
            this, Page, dsrMain, QStringLiteral("edtModifier%1").arg(M + 1),
            QString(QStringLiteral("ProcedureCodeModifier%1").arg(M + 1)).toLatin1().constData(),
            QRect(100 + M * 44, 36, 40, 22), 2);
        edtModifier[size_t(M)] = Box;
        // textChanged rather than textEdited, so that values arriving from the dataset also update
        // which boxes are open.
        connect(Box, &QLineEdit::textChanged, this, [this] { EnableModifiers(); });
    }

    grpDiagnosis = new QGroupBox(Text("Diagnosis (select up to 4)"), Page);
    grpDiagnosis->setObjectName(QStringLiteral("grpDiagnosis"));
    grpDiagnosis->setGeometry(8, 66, 560, 170);
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot) {
        auto *Box = new QCheckBox(grpDiagnosis);
        Box->setObjectName(QStringLiteral("chkDiagnosis%1").arg(Slot));
        // Two columns of six: slot 6 sits at the foot of the left one (y = 140) and slot 7 at the
        // head of the right one (y = 20). A slot 13 would land on top of slot 7.
        Box->setGeometry(Slot <= 6 ? 10 : 284, 20 + ((Slot - 1) % 6) * 24, 270, 20);
        chkDiagnosis[size_t(Slot - 1)] = Box;
        // clicked is not sent for setChecked, so showing a line does not write to it. Pointers are
        // stored as 1 and 0, unlike the T and F of the other check boxes.
        connect(Box, &QCheckBox::clicked, this, [this, Slot](bool Checked) {
            Guarded([&] {
                if (FLoading)
                    return;
                ZOLTDBLib::EditMode(dsrMain->DataSet());
                dsrMain->DataSet()->FieldByName(PointerField(Slot))->SetAsInteger(Checked ? 1 : 0);
            });
        });
    }

    QLabel *Caption2 = ChargeCaption(Page, Text("&Quantity"), 8, 248);
    edtQuantity = ChargeEdit(this, Page, dsrMain, QStringLiteral("edtQuantity"), "Quantity",
                             QRect(100, 246, 70, 22));
    QLabel *Caption3 = ChargeCaption(Page, Text("P&rice"), 180, 248, 40);
    edtPrice = new TZOLTDBCurrencyEdit(this);
    edtPrice->SetName(QStringLiteral("edtPrice"));
    edtPrice->setParent(Page);
    edtPrice->setGeometry(222, 246, 90, 22);
    edtPrice->SetDataSource(dsrMain);
    edtPrice->SetDataField(QStringLiteral("Price"));
    lblTotal = new QLabel(Page);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setGeometry(320, 248, 160, 20);
    // The total follows either box as it changes and goes blank while one of them is not a number.
    // It is for display; the amount kept in the ledger is worked out in SaveChanges.
    for (QLineEdit *Box :
         {static_cast<QLineEdit *>(edtQuantity), static_cast<QLineEdit *>(edtPrice)})
        connect(Box, &QLineEdit::textChanged, this, [this] {
            Guarded([&] {
                double Quantity = 0;
                const bool Number = TreatmentNumber(edtQuantity->text(), &Quantity);
                bool PriceOk = false;
                // The currency sign and the commas have to go before the C locale parse:
                // "$1,250.00" becomes 1250, and with quantity 2 the label reads "Total:
                // $2,500.00".
                const double Price = QLocale::c().toDouble(
                    QString(edtPrice->text()).remove(u'$').remove(u','), &PriceOk);
                lblTotal->setText(Number && PriceOk
                                      ? Text("Total: ") +
                                            QStringLiteral("$%1").arg(
                                                QLocale(QLocale::English, QLocale::UnitedStates)
                                                    .toString(Quantity * Price, 'f', 2))
                                      : QString());
            });
        });

    QLabel *Caption4 = ChargeCaption(Page, Text("S&tart Date"), 8, 278);
    dtpStartDate = ChargeDatePicker(this, Page, dsrMain, "dtpStartDate", "StartDate",
                                    QRect(100, 276, 110, 22));
    QLabel *Caption5 = ChargeCaption(Page, Text("E&nd Date"), 220, 278, 60);
    dtpEndDate =
        ChargeDatePicker(this, Page, dsrMain, "dtpEndDate", "EndDate", QRect(284, 276, 110, 22));
    QLabel *Caption6 = ChargeCaption(Page, Text("P&ost Date"), 404, 278, 60);
    // Bound to the ledger row, not to the treatment row like the two dates before it.
    dtpPostDate = ChargeDatePicker(this, Page, dsrSubTrans, "dtpPostDate", "SubTransactionDate",
                                   QRect(468, 276, 110, 22));

    // A label's "&" shortcut moves the focus only through a buddy, and the captions were made
    // before their boxes, so they are paired here.
    Caption0->setBuddy(edtProcedureCode);
    Caption1->setBuddy(edtModifier[0]);
    Caption2->setBuddy(edtQuantity);
    Caption3->setBuddy(edtPrice);
    Caption4->setBuddy(dtpStartDate);
    Caption5->setBuddy(dtpEndDate);
    Caption6->setBuddy(dtpPostDate);
    // Field is captured as a bare pointer and used at later clicks, so callers must pass a string
    // literal or something else that outlives the window.
    const auto Flag = [this, Page](const char *Name, const QString &Title, int X,
                                   const char *Field) {
        auto *Box = new QCheckBox(Title, Page);
        Box->setObjectName(QLatin1String(Name));
        Box->setGeometry(X, 306, 120, 20);
        connect(Box, &QCheckBox::clicked, this,
                [this, Field](bool Checked) { Guarded([&] { WriteFlag(Field, Checked); }); });
        return Box;
    };
    chkClaim = Flag("chkClaim", Text("&Claim"), 8, "Claim");
    chkEMG = Flag("chkEMG", Text("&EMG"), 132, "EMG");
    chkEPSDT = Flag("chkEPSDT", Text("EPSD&T"), 256, "EPSDT");

    // Dental mode only.
    pnlDental = new QWidget(Page);
    pnlDental->setObjectName(QStringLiteral("pnlDental"));
    pnlDental->setGeometry(8, 334, 560, 26);
    ChargeCaption(pnlDental, Text("Tooth"), 0, 2, 40);
    edtTooth = ChargeEdit(this, pnlDental, dsrMain, QStringLiteral("edtTooth"), "Tooth",
                          QRect(44, 0, 50, 22), 5);
    ChargeCaption(pnlDental, Text("Surface"), 104, 2, 50);
    edtSurface = ChargeEdit(this, pnlDental, dsrMain, QStringLiteral("edtSurface"), "Surface",
                            QRect(156, 0, 60, 22), 5);
    // Lets eventFilter check each key typed into this box.
    edtSurface->installEventFilter(this);
    ChargeCaption(pnlDental, Text("Oral Cavity"), 228, 2, 70);
    cbxOralCavity = new QComboBox(pnlDental);
    cbxOralCavity->setObjectName(QStringLiteral("cbxOralCavity"));
    cbxOralCavity->setGeometry(300, 0, 90, 22);
    {
        TStringList Codes, Captions;
        FillOralCavityComboBox(Codes, Captions);
        for (int I = 0; I < Codes.Count(); ++I)
            cbxOralCavity->addItem(Captions[I], Codes[I]);
    }
    // activated is sent for a user's choice, not for setCurrentIndex, so ShowLine can select an
    // item without a write.
    connect(cbxOralCavity, &QComboBox::activated, this, [this] {
        Guarded([&] {
            ZOLTDBLib::EditMode(dsrMain->DataSet());
            dsrMain->DataSet()
                ->FieldByName(QStringLiteral("OralCavity"))
                ->SetAsString(cbxOralCavity->currentData().toString());
        });
    });
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    // Without the application globals the panel stays hidden.
    pnlDental->setVisible(Globals && Globals->Dental);

    auto *Test = new QGroupBox(Text("Test Result"), Page);
    Test->setObjectName(QStringLiteral("grpTestResult"));
    Test->setGeometry(8, 366, 560, 72);
    ChargeCaption(Test, Text("Reference"), 10, 18, 200);
    ChargeCaption(Test, Text("Qualifier"), 216, 18, 200);
    ChargeCaption(Test, Text("Value"), 442, 18, 80);
    cbxMeasurementReference = new QComboBox(Test);
    cbxMeasurementReference->setObjectName(QStringLiteral("cbxMeasurementReference"));
    cbxMeasurementReference->setGeometry(10, 40, 200, 22);
    FillCodes(cbxMeasurementReference, *AccountingConsts()->MEAReferenceIDCodes);
    cbxMeasurementQualifier = new QComboBox(Test);
    cbxMeasurementQualifier->setObjectName(QStringLiteral("cbxMeasurementQualifier"));
    cbxMeasurementQualifier->setGeometry(216, 40, 220, 22);
    FillCodes(cbxMeasurementQualifier, *AccountingConsts()->MEAMeasurementQualifiers);
    edtMeasurementValue = ChargeEdit(this, Test, dsrMain, QStringLiteral("edtMeasurementValue"),
                                     "MEAVALUE", QRect(442, 40, 80, 22));
    // Box and Field are structured bindings, so the lambda copies them into captures of its own.
    // By-reference captures would dangle once the loop step ends.
    for (const auto &[Box, Field] : {std::pair{cbxMeasurementReference, "MEAREFID"},
                                     std::pair{cbxMeasurementQualifier, "MEAQUAL"}})
        connect(Box, &QComboBox::activated, this, [this, Box = Box, Field = Field] {
            Guarded([&] {
                ZOLTDBLib::EditMode(dsrMain->DataSet());
                dsrMain->DataSet()
                    ->FieldByName(QLatin1String(Field))
                    ->SetAsString(Box->currentData().toString());
            });
        });

    fraTOS = new TfraTreatmentServiceCodes(QStringLiteral("TOS"), Text("Type of Service"), Page);
    fraTOS->setGeometry(8, 446, 276, 124);
    fraPOS = new TfraTreatmentServiceCodes(QStringLiteral("POS"), Text("Place of Service"), Page);
    fraPOS->setGeometry(292, 446, 276, 124);
    // Only the use-default flag reaches the line here. The chosen codes stay in the frame until
    // SaveChanges stores them, which is why the window is marked modified explicitly.
    for (const auto &[List, Field] :
         {std::pair{fraTOS, "UseDefaultTOS"}, std::pair{fraPOS, "UseDefaultPOS"}})
        List->OnChanged = [this, Field = Field](bool UseDefault) {
            if (FLoading)
                return;
            WriteFlag(Field, UseDefault);
            SetModified(true);
        };
}

// The number is bound to its field, while the quantity and unit price are plain boxes whose text
// is checked in CheckValidity and converted in SaveChanges.
void TfrmTreatmentEditor::BuildNDC() {
    QWidget *Page = tabNDC;
    auto *Group = new QGroupBox(Text("National Drug Code"), Page);
    Group->setObjectName(QStringLiteral("grpNDC"));
    Group->setGeometry(8, 8, 560, 150);
    ChargeCaption(Group, Text("Preset"), 10, 24);
    cbxNDCPresets = new QComboBox(Group);
    cbxNDCPresets->setObjectName(QStringLiteral("cbxNDCPresets"));
    cbxNDCPresets->setGeometry(110, 22, 300, 22);
    connect(cbxNDCPresets, &QComboBox::activated, this,
            [this](int Index) { Guarded([&] { ChoosePreset(Index); }); });
    ChargeCaption(Group, Text("NDC Number"), 10, 52);
    edtNDCNumber = ChargeEdit(this, Group, dsrMain, QStringLiteral("edtNDCNumber"), "NDCNumber",
                              QRect(110, 50, 120, 22), 11);
    ChargeCaption(Group, Text("Qualifier"), 10, 80);
    cbxNDCQualifier = new QComboBox(Group);
    cbxNDCQualifier->setObjectName(QStringLiteral("cbxNDCQualifier"));
    cbxNDCQualifier->setGeometry(110, 78, 180, 22);
    FillCodes(cbxNDCQualifier, BillableNDCConsts().DefaultUnits);
    connect(cbxNDCQualifier, &QComboBox::activated, this, [this] {
        Guarded([&] {
            ZOLTDBLib::EditMode(dsrMain->DataSet());
            dsrMain->DataSet()
                ->FieldByName(QStringLiteral("NDCQuantityQual"))
                ->SetAsString(cbxNDCQualifier->currentData().toString());
        });
    });
    ChargeCaption(Group, Text("Quantity"), 10, 108);
    edtNDCQuantity = new QLineEdit(Group);
    edtNDCQuantity->setObjectName(QStringLiteral("edtNDCQuantity"));
    edtNDCQuantity->setGeometry(110, 106, 90, 22);
    ChargeCaption(Group, Text("Unit Price"), 214, 108, 70);
    edtNDCUnitPrice = new QLineEdit(Group);
    edtNDCUnitPrice->setObjectName(QStringLiteral("edtNDCUnitPrice"));
    edtNDCUnitPrice->setGeometry(286, 106, 90, 22);
    // Typing puts the line into edit state but stores no value yet, so half-typed text such as
    // "1." causes no conversion error.
    for (QLineEdit *Box : {edtNDCQuantity, edtNDCUnitPrice})
        connect(Box, &QLineEdit::textEdited, this, [this] {
            Guarded([&] {
                if (!FLoading)
                    ZOLTDBLib::EditMode(dsrMain->DataSet());
            });
        });
    BuildNotes(Page);
}

// memNotes is this window's working copy of the line's notes. Additions, edits and deletions stay
// in it until ApplyNotes, so closing without saving leaves the visit's notes alone.
void TfrmTreatmentEditor::BuildNotes(QWidget *Page) {
    memNotes = new TMemDataSet(this);
    memNotes->SetName(QStringLiteral("memNotes"));
    // LoadLineDetails copies these fields by name from cdsNotes, and ApplyNotes lists the same
    // five names to copy them back. A field added here must exist in cdsNotes and be added to that
    // list.
    TFieldDefs &Defs = memNotes->FieldDefs();
    Defs.Add(QStringLiteral("TreatmentNoteID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("TreatmentID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("VisitID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("TreatmentNote"), TFieldType::ftString, 80);
    Defs.Add(QStringLiteral("TreatmentNoteQual"), TFieldType::ftString, 3);
    memNotes->CreateDataSet();
    // A posted or deleted note changes the line.
    memNotes->AfterPost = [this](TDataSet *) {
        SetModified(true);
        ShowNotes();
    };
    memNotes->AfterDelete = [this](TDataSet *) {
        SetModified(true);
        ShowNotes();
    };

    auto *Group = new QGroupBox(Text("Notes"), Page);
    Group->setObjectName(QStringLiteral("grpNotes"));
    Group->setGeometry(8, 168, 560, 220);
    grdNotes = new QTableWidget(0, 2, Group);
    grdNotes->setObjectName(QStringLiteral("grdNotes"));
    grdNotes->setGeometry(10, 22, 450, 186);
    grdNotes->setHorizontalHeaderLabels({Text("Type"), Text("Note")});
    grdNotes->verticalHeader()->hide();
    grdNotes->horizontalHeader()->setStretchLastSection(true);
    grdNotes->setColumnWidth(0, 160);
    grdNotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdNotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click obeys the Edit button's state, so it does nothing in a read-only window.
    connect(grdNotes, &QTableWidget::cellDoubleClicked, this, [this] {
        Guarded([&] {
            if (bbnEditNote->isEnabled())
                EditNoteClick();
        });
    });
    // Each button is tied to a member function by pointer, and Guarded wraps the call as it does
    // for the other handlers.
    const auto NoteButton = [&](const char *Name, const char *Title, int Y,
                                void (TfrmTreatmentEditor::*Click)()) {
        auto *Button = new TKelButton(this);
        Button->SetName(QLatin1String(Name));
        Button->setParent(Group);
        Button->setText(Text(Title));
        Button->setGeometry(468, Y, 82, 24);
        connect(Button, &QPushButton::clicked, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
        return Button;
    };
    bbnAddNote = NoteButton("bbnAddNote", "Add", 22, &TfrmTreatmentEditor::AddNoteClick);
    bbnEditNote = NoteButton("bbnEditNote", "Edit", 52, &TfrmTreatmentEditor::EditNoteClick);
    bbnDeleteNote =
        NoteButton("bbnDeleteNote", "Delete", 82, &TfrmTreatmentEditor::DeleteNoteClick);
}

// The line's type and place of service and its notes, from the visit's copies.
void TfrmTreatmentEditor::LoadLineDetails() {
    TfrmVisitEditor *Visit = VisitEditor();
    TDataSet *Line = dsrMain->DataSet();
    const std::int32_t TreatmentID = Line->FieldByName(QStringLiteral("TreatmentID"))->AsInteger();
    const auto IsSet = [Line](const char *Field) {
        return Line->FieldByName(QLatin1String(Field))->AsString() == QLatin1String("T");
    };
    fraTOS->Load(Visit->cdsTOS, TreatmentID, IsSet("UseDefaultTOS"));
    fraPOS->Load(Visit->cdsPOS, TreatmentID, IsSet("UseDefaultPOS"));
    // Restored automatically when the method ends, even by an exception.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    // The handler is taken off during the copy. Otherwise each Post would mark an untouched line
    // as modified, and ShowNotes would walk memNotes in the middle of the loop.
    const auto Kept = memNotes->AfterPost;
    memNotes->AfterPost = nullptr;
    memNotes->EmptyDataSet();
    TDataSet *Notes = Visit->cdsNotes;
    // cdsNotes holds the notes of the visit's other lines too, so rows are picked by TreatmentID.
    for (Notes->First(); !Notes->Eof(); Notes->Next()) {
        if (Notes->FieldByName(QStringLiteral("TreatmentID"))->AsInteger() != TreatmentID)
            continue;
        memNotes->Append();
        for (TField *Field : memNotes->Fields())
            Field->SetValue(Notes->FieldByName(Field->FieldName())->Value());
        memNotes->Post();
    }
    // From here on a posted note counts as a change again.
    memNotes->AfterPost = Kept;
    ShowNotes();
}

void TfrmTreatmentEditor::ShowNotes() {
    // The selected note's key has to be read before the rows are cleared; 0 means that nothing was
    // selected.
    const int Current = grdNotes->currentRow() >= 0 && grdNotes->item(grdNotes->currentRow(), 0)
                            ? grdNotes->item(grdNotes->currentRow(), 0)->data(Qt::UserRole).toInt()
                            : 0;
    grdNotes->setRowCount(0);
    int Row = 0;
    // The walk leaves memNotes past its last row, so code that wants the selected note must call
    // LocateNote first.
    for (memNotes->First(); !memNotes->Eof(); memNotes->Next(), ++Row) {
        grdNotes->insertRow(Row);
        auto *Type = new QTableWidgetItem(TreatmentNoteTypeText(
            memNotes->FieldByName(QStringLiteral("TreatmentNoteQual"))->AsString()));
        const int Key = memNotes->FieldByName(QStringLiteral("TreatmentNoteID"))->AsInteger();
        // The key rides along on the first column's item, where LocateNote and the next ShowNotes
        // find it.
        Type->setData(Qt::UserRole, Key);
        grdNotes->setItem(Row, 0, Type);
        grdNotes->setItem(Row, 1,
                          new QTableWidgetItem(
                              memNotes->FieldByName(QStringLiteral("TreatmentNote"))->AsString()));
        // With notes 11, 12 and 13 listed and 12 selected before, row 1 is selected again. With no
        // earlier selection the first row is taken.
        if (Key == Current || (Current == 0 && Row == 0))
            grdNotes->setCurrentCell(Row, 0);
    }
    // Row has counted the notes by now. Edit and Delete need at least one, while Add needs just a
    // writable window.
    bbnEditNote->setEnabled(Row > 0 && !ReadOnly());
    bbnDeleteNote->setEnabled(Row > 0 && !ReadOnly());
    bbnAddNote->setEnabled(!ReadOnly());
}

// Moves memNotes to the note selected in the grid; editing and deleting then work on that current
// record. Gives false, leaving them nothing to do, when no row is selected or its key is gone.
bool TfrmTreatmentEditor::LocateNote() {
    const int Row = grdNotes->currentRow();
    return Row >= 0 && grdNotes->item(Row, 0) &&
           memNotes->Locate(QStringLiteral("TreatmentNoteID"),
                            Variant(grdNotes->item(Row, 0)->data(Qt::UserRole).toInt()));
}

void TfrmTreatmentEditor::AddNoteClick() {
    // Add and Edit share FNoteEditor, so one note window is open at a time and a second click on
    // either button brings it forward.
    if (FNoteEditor) {
        BringToFrontExistingWindow(FNoteEditor);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTreatmentNoteEditor>(&Application());
    FNoteEditor = Editor;
    WaitForCopyEditor(this, {pgcMain, pnlZOLTEditorSideBar}, Editor);
    // The note window is given memNotes to work on, not the visit's dataset.
    Editor->Add(FVisitID,
                dsrMain->DataSet()->FieldByName(QStringLiteral("TreatmentID"))->AsInteger(), this,
                memNotes);
}

void TfrmTreatmentEditor::EditNoteClick() {
    if (FNoteEditor) {
        BringToFrontExistingWindow(FNoteEditor);
        return;
    }
    // The note editor opens the current record of memNotes, so the cursor has to be on the
    // selected note first.
    if (!LocateNote())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTreatmentNoteEditor>(&Application());
    FNoteEditor = Editor;
    WaitForCopyEditor(this, {pgcMain, pnlZOLTEditorSideBar}, Editor);
    Editor->EditCurrent(memNotes, this);
}

void TfrmTreatmentEditor::DeleteNoteClick() {
    if (!LocateNote())
        return;
    // Any answer but Yes keeps the note. The delete fires AfterDelete, which marks the line
    // modified and redraws the grid.
    if (AppMsgBox(Text("Confirm"), Text("Confirm"),
                  Text("Are you sure you wish to delete this treatment note?"), QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  1, 0, ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes)
        memNotes->Delete();
}

// The visit's copy takes the line's notes as they are now. A failure leaves it as it was, and the
// line unsaved.
void TfrmTreatmentEditor::ApplyNotes() {
    TDataSet *Notes = VisitEditor()->cdsNotes;
    const std::int32_t TreatmentID =
        dsrMain->DataSet()->FieldByName(QStringLiteral("TreatmentID"))->AsInteger();
    // The line's rows as they stood before, used to put them back if the copy fails.
    std::vector<std::vector<Variant>> Before;
    // Calls Each on the rows of this line and steps over those of others. Each must itself move
    // off the row, by Next or by Delete, which brings the following row under the cursor;
    // otherwise the loop does not end.
    const auto LineRows = [&](const std::function<void()> &Each) {
        Notes->First();
        while (!Notes->Eof()) {
            if (Notes->FieldByName(QStringLiteral("TreatmentID"))->AsInteger() == TreatmentID)
                Each();
            else
                Notes->Next();
        }
    };
    const QStringList Names{QStringLiteral("TreatmentNoteID"), QStringLiteral("TreatmentID"),
                            QStringLiteral("VisitID"), QStringLiteral("TreatmentNote"),
                            QStringLiteral("TreatmentNoteQual")};
    // Appends one row, asking Value for each field by name, so the same code serves both the new
    // notes and the restored ones.
    const auto Write = [&](const std::function<Variant(const QString &)> &Value) {
        Notes->Append();
        for (const QString &Name : Names)
            Notes->FieldByName(Name)->SetValue(Value(Name));
        Notes->Post();
    };
    // Pass one only reads, so the callback has to step on by itself.
    LineRows([&] {
        std::vector<Variant> Row;
        for (const QString &Name : Names)
            Row.push_back(Notes->FieldByName(Name)->Value());
        Before.push_back(std::move(Row));
        Notes->Next();
    });
    try {
        // The line's notes are replaced as a whole: old rows out, then the present content of
        // memNotes in. Edited, added and deleted notes need no separate handling.
        LineRows([&] { Notes->Delete(); });
        for (memNotes->First(); !memNotes->Eof(); memNotes->Next())
            Write([this](const QString &Name) { return memNotes->FieldByName(Name)->Value(); });
    } catch (...) {
        // A failed Append or Post can leave a half-written row. It must be dropped before the
        // cursor is moved again.
        if (Notes->State() == TDataSetState::dsInsert || Notes->State() == TDataSetState::dsEdit)
            Notes->Cancel();
        // Clears whatever mix of old and new rows is left, so that the saved rows do not end up in
        // the dataset twice.
        LineRows([&] { Notes->Delete(); });
        for (const std::vector<Variant> &Row : Before)
            Write([&](const QString &Name) { return Row[size_t(Names.indexOf(Name))]; });
        // Passed on so that SaveChanges stops before it posts the line.
        throw;
    }
}

// -- entry points

TfrmVisitEditor *TfrmTreatmentEditor::VisitEditor() const {
    // FVisitEditor is null when the parent given to Add or Edit was not a visit editor, since
    // qobject_cast then yields null. Throwing here spares each caller its own null test.
    if (!FVisitEditor)
        throw Exception(Text("frmVisitEditor not assigned"));
    return FVisitEditor;
}

bool TfrmTreatmentEditor::Add(std::int32_t VisitID, QWidget *AParentForm) {
    // The visit has to be known before the base class runs, because the overrides in this class
    // reach the datasets through VisitEditor(), which throws without one.
    FVisitEditor = qobject_cast<TfrmVisitEditor *>(AParentForm);
    FVisitID = VisitID;
    TfrmZOLTEditor::Add(AParentForm);
    return true;
}

bool TfrmTreatmentEditor::Edit(int ID, QWidget *AParentForm) {
    // As in Add, the visit is set first. Here its id comes from the visit editor itself, or is 0
    // without one.
    FVisitEditor = qobject_cast<TfrmVisitEditor *>(AParentForm);
    FVisitID = FVisitEditor ? FVisitEditor->VisitID() : 0;
    TfrmZOLTEditor::Edit(ID, AParentForm);
    return true;
}

void TfrmTreatmentEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    TfrmVisitEditor *Visit = VisitEditor();
    // The line is edited in the visit's own dataset, so the visit editor sees the posted row
    // without rereading it.
    UseDataSet(Visit->cdsTreatments);
    dsrSubTrans->SetDataSet(Visit->cdsSubTrans);
    // Ledger state changes go to the same handler as the line's, so a change of post date alone is
    // noticed too.
    dsrSubTrans->OnStateChange = [this](TObject *Sender) { dsrMainStateChange(Sender); };
    // The time of day is cut off. New lines start and end on the visit's start date.
    FVisitStartDate =
        DateOf(Visit->cdsVisits->FieldByName(QStringLiteral("VisitStartDate"))->AsDateTime());
    FVisitEndDate = FVisitStartDate;
    FPatientID = Visit->PatientID();
    // Must follow the patient id, which the query takes as its parameter.
    ReadFeeSchedule();
}

void TfrmTreatmentEditor::ReadFeeSchedule() {
    TZOLTAbstractQuery Patient;
    Patient.SQL()->SetText(
        QStringLiteral("SELECT FeeScheduleID FROM Patients WHERE PatientID = :PatientID"));
    Patient.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Patient.Open();
    // Without a patient row the schedule is 0, and SetProcedure then prices the line at zero.
    FFeeScheduleID = Patient.Eof() ? 0 : Patient.Fields()[0]->AsInteger();
}

// Appends the treatment row and its ledger row together. Both stay in insert state until
// SaveChanges posts them or FormClose cancels them.
void TfrmTreatmentEditor::NewRecord() {
    TfrmVisitEditor *Visit = VisitEditor();
    TDataSet *Line = Visit->cdsTreatments;
    // The key is drawn now rather than at save time, because the ledger row and any notes refer to
    // it while the line is still unsaved.
    const std::int32_t TreatmentID =
        ZOLTGlobals()->NextAutonumberID(QStringLiteral("TreatmentID"), QStringLiteral("Treatmnt"));
    Line->Append();
    const auto Field = [Line](const QString &Name) { return Line->FieldByName(Name); };
    Field(QStringLiteral("TreatmentID"))->SetAsInteger(TreatmentID);
    Field(QStringLiteral("VisitID"))->SetAsInteger(FVisitID);
    // FLastDiagPointers holds the pointers of the line last saved in this window. With the option
    // on, a line saved with slots 1 and 3 ticked gives the next one 1 in those slots and 0 in the
    // rest.
    const bool CopyPointers = ChargeConfigOn("COPYTREATMENTDIAGPOINTERS", false);
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
        Field(PointerField(Slot))
            ->SetAsInteger(CopyPointers && FLastDiagPointers[size_t(Slot - 1)] ? 1 : 0);
    for (const char *Flag : {"Claim", "UseDefaultTOS", "UseDefaultPOS"})
        Field(QLatin1String(Flag))->SetAsString(QStringLiteral("T"));
    for (const char *Flag : {"EPSDT", "EMG"})
        Field(QLatin1String(Flag))->SetAsString(QStringLiteral("F"));
    Field(QStringLiteral("StartDate"))->SetAsDateTime(FVisitStartDate);
    Field(QStringLiteral("EndDate"))->SetAsDateTime(FVisitEndDate);
    Field(QStringLiteral("OralCavity"))->SetAsString(QStringLiteral("0"));
    TDataSet *Ledger = Visit->cdsSubTrans;
    Ledger->Append();
    Ledger->FieldByName(QStringLiteral("SubTransactionID"))
        ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(QStringLiteral("SubTransactionID"),
                                                       QStringLiteral("SubTrans")));
    // This pair ties the ledger row to its owners: TransactionID to the visit's transaction and
    // DetailID to the treatment.
    Ledger->FieldByName(QStringLiteral("TransactionID"))->SetAsInteger(Visit->TransactionID());
    Ledger->FieldByName(QStringLiteral("DetailID"))->SetAsInteger(TreatmentID);
    Ledger->FieldByName(QStringLiteral("LinkedSubTransactionID"))->SetAsInteger(0);
    Ledger->FieldByName(QStringLiteral("TransactionType"))->SetAsString(QStringLiteral("V"));
    // The post date defaults to today, not to the visit's date. The amount is left null here and
    // is filled in by SaveChanges.
    Ledger->FieldByName(QStringLiteral("SubTransactionDate"))->SetAsDateTime(Date());
    // Run once the defaults are in both rows, so that the unbound controls show them.
    OpenDatasets();
}

void TfrmTreatmentEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    ShowLine();
    LoadLineDetails();
}

// Refreshes the controls that do not follow the dataset by themselves. SetProcedure and
// ChoosePreset call it again after changing fields, so it must be fit to run on a line that is
// being edited.
void TfrmTreatmentEditor::ShowLine() {
    TDataSet *Line = dsrMain->DataSet();
    // Keeps WriteFlag and the other guarded handlers from writing displayed values back to the
    // line.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    const std::int32_t Procedure =
        Line->FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger();
    QString Code, Name;
    // A missing or unknown procedure leaves both boxes blank; the stored key is not touched.
    if (Procedure > 0 && FProcedureData->LookupProcedure(Procedure)) {
        Code =
            FProcedureData->qryProcCode->FieldByName(QStringLiteral("ProcedureCode"))->AsString();
        Name = FProcedureData->qryProcCode->FieldByName(QStringLiteral("ProcedureCodeName"))
                   ->AsString();
    }
    edtProcedureCode->setText(Code);
    edtProcedureCodeName->setText(Name);
    // The boxes now match the line, so leaving them must not start a search.
    FCodeChanged = FNameChanged = false;
    ShowDiagnoses();
    const auto IsSet = [Line](const char *Field) {
        return Line->FieldByName(QLatin1String(Field))->AsString() == QLatin1String("T");
    };
    chkClaim->setChecked(IsSet("Claim"));
    chkEMG->setChecked(IsSet("EMG"));
    chkEPSDT->setChecked(IsSet("EPSDT"));
    // findData gives -1 for a code that is not in the list; max turns that into the first item.
    // The field keeps its stored code.
    const auto Choose = [Line](QComboBox *Box, const char *Field) {
        Box->setCurrentIndex(
            std::max(0, Box->findData(Line->FieldByName(QLatin1String(Field))->AsString())));
    };
    Choose(cbxOralCavity, "OralCavity");
    Choose(cbxMeasurementReference, "MEAREFID");
    Choose(cbxMeasurementQualifier, "MEAQUAL");
    Choose(cbxNDCQualifier, "NDCQuantityQual");
    const auto Number = [Line](const char *Field) {
        TField *F = Line->FieldByName(QLatin1String(Field));
        // Null shows as an empty box, so "no value" stays distinct from a stored 0.
        return F->IsNull() ? QString() : NumberText(F->AsFloat());
    };
    edtNDCQuantity->setText(Number("NDCQuantity"));
    edtNDCUnitPrice->setText(Number("NDCUnitPrice"));
    EnableModifiers();
    // The presets depend on the procedure, so they are reloaded whenever the line is shown. This
    // also sets the list back to its first item.
    LoadPresets();
}

void TfrmTreatmentEditor::ShowDiagnoses() {
    TfrmVisitEditor *Visit = VisitEditor();
    const TVisitDiagnosisKeys Keys = Visit->DiagnosisKeys();
    const TVisitLinePointers Set = Pointers();
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot) {
        QCheckBox *Box = chkDiagnosis[size_t(Slot - 1)];
        QString Title;
        // Key 0 is an empty slot: its box gets no text and is disabled below. Each filled slot
        // costs one query.
        if (const std::int32_t Key = Keys[size_t(Slot - 1)]) {
            TZOLTAbstractQuery Diagnosis;
            Diagnosis.SQL()->SetText(QStringLiteral(
                "SELECT DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName FROM DiagCode WHERE "
                "DiagnosisCodeID = :DiagnosisCodeID"));
            Diagnosis.ParamByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(Key);
            Diagnosis.Open();
            // A slot pointing at a code that no longer exists stops the display with an error
            // instead of showing a blank box.
            if (Diagnosis.Eof())
                throw Exception(Text("Cannot find diagnosis code"));
            Title = VisitDiagnosisLetter(Slot) + QStringLiteral(": ") +
                    Diagnosis.Fields()[1]->AsString() + QStringLiteral(" - ") +
                    Diagnosis.Fields()[2]->AsString();
        }
        Box->setText(Title);
        // CheckValidity reads this enabled state to tell whether the visit has a diagnosis to
        // choose from at all.
        Box->setEnabled(!Title.isEmpty());
        Box->setChecked(Set[size_t(Slot - 1)]);
    }
}

// Reads the ticks from the fields rather than from the check boxes. With no open dataset every
// slot is false.
TVisitLinePointers TfrmTreatmentEditor::Pointers() const {
    TVisitLinePointers Result{};
    TDataSet *Line = dsrMain->DataSet();
    if (!Line || !Line->Active())
        return Result;
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
        Result[size_t(Slot - 1)] = Line->FieldByName(PointerField(Slot))->AsInteger() != 0;
    return Result;
}

void TfrmTreatmentEditor::EnableModifiers() {
    // All four texts are gathered first, because the rule for one box is given the whole set. The
    // rule numbers the boxes from 1, hence M + 1.
    std::array<QString, 4> Texts;
    for (int M = 0; M < 4; ++M)
        Texts[size_t(M)] = edtModifier[size_t(M)]->text();
    for (int M = 0; M < 4; ++M)
        edtModifier[size_t(M)]->setEnabled(!ReadOnly() && TreatmentModifierEnabled(Texts, M + 1));
}

void TfrmTreatmentEditor::WriteFlag(const char *Field, bool Value) {
    // Setting a box while a line is being shown is not a change. For a real one the dataset must
    // be in edit state before a field is set.
    if (FLoading)
        return;
    ZOLTDBLib::EditMode(dsrMain->DataSet());
    dsrMain->DataSet()
        ->FieldByName(QLatin1String(Field))
        ->SetAsString(Value ? QStringLiteral("T") : QStringLiteral("F"));
}

// -- the procedure

void TfrmTreatmentEditor::SetProcedure(std::int32_t ProcedureCodeID) {
    TDataSet *Line = dsrMain->DataSet();
    ZOLTDBLib::EditMode(Line);
    const auto Field = [Line](const QString &Name) { return Line->FieldByName(Name); };
    // Clearing the procedure empties just its key. Modifiers, quantity, claim flag and price keep
    // their values.
    if (ProcedureCodeID <= 0) {
        Field(QStringLiteral("ProcedureCodeID"))->Clear();
        ShowLine();
        return;
    }
    if (!FProcedureData->LookupProcedure(ProcedureCodeID))
        return;
    TDataSet *Proc = FProcedureData->qryProcCode;
    // A newly chosen procedure overwrites the line's modifiers, quantity, claim flag and price
    // with its own defaults, including values typed before.
    Field(QStringLiteral("ProcedureCodeID"))->SetAsInteger(ProcedureCodeID);
    for (int M = 1; M <= 4; ++M) {
        const QString Name = QStringLiteral("ProcedureCodeModifier%1").arg(M);
        Field(Name)->SetAsString(Proc->FieldByName(Name)->AsString());
    }
    Field(QStringLiteral("Quantity"))
        ->SetAsFloat(Proc->FieldByName(QStringLiteral("DefaultQuantity"))->AsFloat());
    // Anything but "T", an empty value included, is stored as "F", so the line holds one of the
    // two.
    Field(QStringLiteral("Claim"))
        ->SetAsString(Proc->FieldByName(QStringLiteral("ClaimByDefault"))->AsString() ==
                              QLatin1String("T")
                          ? QStringLiteral("T")
                          : QStringLiteral("F"));
    // Starts at zero and stays there when the patient has no fee schedule or the schedule has no
    // fee for this procedure. CheckValidity later asks the user to confirm a zero price.
    Currency Price;
    if (FFeeScheduleID > 0 && FProcedureData->LookupProcedureFee(ProcedureCodeID, FFeeScheduleID))
        Price =
            FProcedureData->qryProcFees->FieldByName(QStringLiteral("ProcedureFee"))->AsCurrency();
    Field(QStringLiteral("Price"))->SetAsCurrency(Price);
    ShowLine();
}

// Turns what was typed in the code or name box into a search. The result is true when the
// drop-down was opened, and eventFilter uses it to decide whether the event has been dealt with.
bool TfrmTreatmentEditor::LeaveProcedureBox(bool ByName, bool Open) {
    // A reference, so the assignments below reset the flag of the box in question and leave the
    // other one alone.
    bool &Changed = ByName ? FNameChanged : FCodeChanged;
    if (!Changed)
        return false;
    QLineEdit *Box = ByName ? edtProcedureCodeName : edtProcedureCode;
    // An emptied box means "no procedure", but only with Open false. With Open true nothing
    // happens and the box still counts as changed.
    if (Box->text().trimmed().isEmpty()) {
        if (Open)
            return false;
        Changed = false;
        SetProcedure(0);
        return false;
    }
    // Reset before the drop-down appears, so that the focus moving there does not start a second
    // search for the same text.
    Changed = false;
    // The choice may arrive after this window is gone. The guarded pointer is null by then and the
    // callback does nothing.
    QPointer<TfrmTreatmentEditor> Self(this);
    auto *Drop = TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    const auto Chosen = [Self](int ID, const QString &, const QString &, QWidget *) {
        if (Self && ID > 0)
            Guarded([&] { Self->SetProcedure(ID); });
    };
    if (ByName)
        Drop->OpenByCodeName(Box->text().trimmed(), Box, Chosen);
    else
        Drop->OpenByCode(Box->text().trimmed(), Box, Chosen);
    return true;
}

void TfrmTreatmentEditor::LoadPresets() {
    cbxNDCPresets->clear();
    cbxNDCPresets->addItem(Text("<Manually Enter>"));
    // The old list is dropped first, so without a procedure ChoosePreset finds no presets and
    // returns.
    FProcNDCPresets.reset();
    TDataSet *Line = dsrMain->DataSet();
    const std::int32_t Procedure =
        Line && Line->Active() ? Line->FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger()
                               : 0;
    if (Procedure > 0) {
        TProcedureSvcBillingClient Client;
        // A call to the billing service, made each time a line with a procedure is shown. The loop
        // tests the result, so no list at all just leaves the manual entry.
        FProcNDCPresets = Client.ProcedureSvcBilling()->NDCPresetsForProcedureCode(Procedure);
        for (int I = 0; FProcNDCPresets && I < FProcNDCPresets->Count(); ++I)
            cbxNDCPresets->addItem((*FProcNDCPresets)[I]->NDCName());
    }
    cbxNDCPresets->setCurrentIndex(0);
}

void TfrmTreatmentEditor::ChoosePreset(int Index) {
    // Item 0 is manual entry and changes nothing. Item 1 is preset 0, which is why Index may equal
    // Count.
    if (Index <= 0 || !FProcNDCPresets || Index > FProcNDCPresets->Count())
        return;
    const TProcNDCItem *Preset = (*FProcNDCPresets)[Index - 1];
    TDataSet *Line = dsrMain->DataSet();
    ZOLTDBLib::EditMode(Line);
    Line->FieldByName(QStringLiteral("NDCNumber"))->SetAsString(Preset->NDCNumber());
    Line->FieldByName(QStringLiteral("NDCQuantityQual"))
        ->SetAsString(Preset->NDCQuantityQualifier());
    // Four decimals, as the line's figures are kept.
    const auto Four = [](double Value) { return std::round(Value * 10000.0) / 10000.0; };
    // 0.123456 becomes 1234.56, rounds to 1235 and is stored as 0.1235.
    Line->FieldByName(QStringLiteral("NDCQuantity"))->SetAsFloat(Four(Preset->NDCQuantity()));
    Line->FieldByName(QStringLiteral("NDCUnitPrice"))
        ->SetAsCurrency(Currency::FromDouble(Four(Preset->NDCUnitPrice())));
    // ShowLine reloads the presets and goes back to the first item, so the user's choice is kept
    // here and set again afterwards.
    const int Chosen = cbxNDCPresets->currentIndex();
    ShowLine();
    cbxNDCPresets->setCurrentIndex(Chosen);
}

bool TfrmTreatmentEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == edtProcedureCode || Watched == edtProcedureCodeName) {
        const bool ByName = Watched == edtProcedureCodeName;
        // Stays false if the guarded call does not run to its end, and the event then takes its
        // normal course.
        bool Taken = false;
        Guarded([&] {
            Taken = KelvaCodeBoxEvent(static_cast<QLineEdit *>(Watched), Event,
                                      [&](bool Open) { return LeaveProcedureBox(ByName, Open); });
        });
        if (Taken)
            return true;
    }
    if (Watched == edtSurface && Event->type() == QEvent::KeyPress) {
        auto *Key = static_cast<QKeyEvent *>(Event);
        bhmZOLT->Clear();
        const QString Typed = Key->text();
        // Editing and movement keys pass through, as do keys that produce no text, such as Shift
        // on its own.
        if (Key->key() != Qt::Key_Backspace && Key->key() != Qt::Key_Return &&
            Key->key() != Qt::Key_Enter && Key->key() != Qt::Key_Tab &&
            Key->key() != Qt::Key_Backtab && Key->key() != Qt::Key_Left &&
            Key->key() != Qt::Key_Right && Key->key() != Qt::Key_Delete && !Typed.isEmpty()) {
            // A null result means the character is not a surface code. Returning true then
            // swallows the key, so the character does not reach the box.
            const QChar Surface = TreatmentSurfaceKey(Typed[0]);
            if (Surface.isNull()) {
                Balloon(edtSurface, tabInformation,
                        Text("You are trying to enter an invalid surface code.  Valid codes are "
                             "B, D, F, I, L, M, and O."));
                return true;
            }
            // The rule may answer with a different character from the one typed. That one is
            // inserted, and the original key is swallowed so that it does not appear as well.
            if (Surface != Typed[0]) {
                edtSurface->insert(QString(Surface));
                return true;
            }
        }
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// -- validation and saving

void TfrmTreatmentEditor::Problem(QWidget *At, const QString &Message) {
    // The page has to be in front before the focus is set, since a box on a hidden page cannot
    // take it.
    pgcMain->setCurrentWidget(tabInformation);
    AppMsgBox(Text("Problem"), Text("Problem"), Message, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
    if (At)
        At->setFocus();
}

void TfrmTreatmentEditor::Balloon(QWidget *At, QWidget *Page, const QString &Message) {
    // Takes the page as an argument because it serves boxes on both tabs, while Problem covers the
    // first.
    pgcMain->setCurrentWidget(Page);
    IssueAtControl(At, Text("Problem"), Message, TZOLTFormUserNotificationType::untError);
}

// Checks run in a fixed order and stop at the first failure, which takes the user to the box
// concerned. SaveChanges relies on the results, for instance on the NDC texts being either empty
// or numbers.
bool TfrmTreatmentEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Line = dsrMain->DataSet();
    // Moves text still sitting in a bound box into the record. Without it the field tests below
    // could see the value from before the last edit.
    Line->UpdateRecord();
    const auto Field = [Line](const char *Name) { return Line->FieldByName(QLatin1String(Name)); };
    if (Field("ProcedureCodeID")->AsInteger() <= 0) {
        Problem(edtProcedureCode,
                Text("There is no procedure selected.  You must select a procedure."));
        return false;
    }
    const TVisitLinePointers Set = Pointers();
    const int Count = int(std::count(Set.begin(), Set.end(), true));
    if (Count > 4) {
        Problem(chkDiagnosis[0], Text("You have selected too many diagnosis codes.  Only 4 "
                                      "diagnosis codes can be selected per treatment.  Please "
                                      "select fewer diagnosis codes."));
        return false;
    }
    // A diagnosis is demanded only if the visit has one to offer: with all boxes disabled a line
    // may be saved without any.
    const bool AnyDiagnosis = std::any_of(chkDiagnosis.begin(), chkDiagnosis.end(),
                                          [](QCheckBox *Box) { return Box->isEnabled(); });
    if (AnyDiagnosis && Count == 0) {
        Problem(chkDiagnosis[0], Text("There are no diagnosis selected for this treatment.  You "
                                      "must select at least one diagnosis."));
        return false;
    }
    // Both the box and the field are tested, so either one being empty is enough to refuse.
    if (edtQuantity->text().trimmed().isEmpty() || Field("Quantity")->IsNull()) {
        Problem(edtQuantity, Text("The treatment quantity cannot be empty.  Please enter a value "
                                  "for it."));
        return false;
    }
    if (edtPrice->text().trimmed().isEmpty() || Field("Price")->IsNull()) {
        Problem(edtPrice,
                Text("The treatment price cannot be empty.  Please enter a value for it."));
        return false;
    }
    if (Field("Quantity")->AsFloat() <= 0) {
        Problem(edtQuantity, Text("The treatment quantity cannot be less than or equal to zero.  "
                                  "Please enter a value above zero."));
        return false;
    }
    const Currency Price = Field("Price")->AsCurrency();
    if (Price < Currency()) {
        Problem(edtPrice, Text("The treatment price cannot be less than zero.  Please enter a "
                               "value of zero or above."));
        return false;
    }
    // Zero is allowed, but only after a Yes. Any other answer goes back to the price box and stops
    // the save.
    if (Price == Currency() &&
        AppMsgBox(Text("Problem"), Text("Problem"),
                  Text("The treatment price is currently set to zero.  Are you sure you want to "
                       "continue saving?"),
                  Text("Explanation"),
                  Text("Click Yes to continue with this treatment's price being zero.\r\rClick "
                       "No to change the value to a number above zero."),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 1, 0,
                  ZOLTSoundOn(), nullptr) != TZOLTMessageBoxResult::frYes) {
        pgcMain->setCurrentWidget(tabInformation);
        edtPrice->setFocus();
        return false;
    }
    if (Field("StartDate")->IsNull()) {
        Problem(dtpStartDate, Text("You must specify a start date for this treatment."));
        return false;
    }
    if (Field("EndDate")->IsNull()) {
        Problem(dtpEndDate, Text("You must specify an end date for this treatment."));
        return false;
    }
    // Only the days are compared, so a line that starts and ends on the same day passes whatever
    // the times are.
    if (DateOf(Field("StartDate")->AsDateTime()) > DateOf(Field("EndDate")->AsDateTime())) {
        Problem(dtpStartDate, Text("The start date cannot be greater that the end date.  Enter a "
                                   "start date that is less than the end date."));
        return false;
    }
    if (!TreatmentToothValid(Field("Tooth")->AsString())) {
        Balloon(edtTooth, tabInformation,
                Text("An invalid tooth designation has been entered.  Valid values are 1 "
                     "through 32, or A through T."));
        return false;
    }
    std::array<QString, 4> Modifiers;
    for (int M = 0; M < 4; ++M)
        Modifiers[size_t(M)] = edtModifier[size_t(M)]->text();
    // The result counts from 1, with 0 for no problem: 2 points at edtModifier[1].
    if (const int Bad = TreatmentBadModifier(Modifiers)) {
        Balloon(edtModifier[size_t(Bad - 1)], tabInformation,
                Text("Modifier must be 2 characters long."));
        return false;
    }
    const TTreatmentNDC NDC{edtNDCNumber->text(), cbxNDCQualifier->currentData().toString(),
                            edtNDCQuantity->text(), edtNDCUnitPrice->text()};
    // From here on this local hides the Problem method, so messages after it have to go through
    // Balloon.
    const TTreatmentNDCProblem Problem = TreatmentNDCProblem(NDC);
    // The boxes are handed over in a fixed order, and a null result means there is nothing to
    // report.
    if (QWidget *At = TreatmentNDCProblemBox(
            Problem, {edtNDCNumber, cbxNDCQualifier, edtNDCQuantity, edtNDCUnitPrice})) {
        Balloon(At, tabNDC, TreatmentNDCProblemText(Problem));
        return false;
    }
    return true;
}

// Moves the values that are not bound to fields into the rows, then updates the visit's copies and
// posts both rows last. The visit editor's datasets are what change here, which is why the visit
// is marked modified as well.
void TfrmTreatmentEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TfrmVisitEditor *Visit = VisitEditor();
    TDataSet *Line = dsrMain->DataSet();
    TDataSet *Ledger = dsrSubTrans->DataSet();
    ZOLTDBLib::EditMode(Line);
    // The NDC boxes hold their text until now: a number that is not one was refused above.
    const auto Number = [Line](QLineEdit *Box, const char *Field, bool Money) {
        TField *F = Line->FieldByName(QLatin1String(Field));
        double Value = 0;
        // Text that is not a number, which after CheckValidity means an empty box, is stored as
        // null rather than as 0.
        if (!TreatmentNumber(Box->text(), &Value))
            F->Clear();
        else if (Money)
            F->SetAsCurrency(Currency::FromDouble(Value));
        else
            F->SetAsFloat(Value);
    };
    Number(edtNDCQuantity, "NDCQuantity", false);
    Number(edtNDCUnitPrice, "NDCUnitPrice", true);
    const Currency Total = VisitLineTotal(Line->FieldByName(QStringLiteral("Quantity"))->AsFloat(),
                                          Line->FieldByName(QStringLiteral("Price"))->AsCurrency());
    // An unchanged amount leaves the ledger row out of edit state. The null test matters for a new
    // row with a total of zero, where a null amount could pass for an equal one.
    if (Ledger->FieldByName(QStringLiteral("SubTransactionAmount"))->AsCurrency() != Total ||
        Ledger->FieldByName(QStringLiteral("SubTransactionAmount"))->IsNull()) {
        ZOLTDBLib::EditMode(Ledger);
        Ledger->FieldByName(QStringLiteral("SubTransactionAmount"))->SetAsCurrency(Total);
    }
    const std::int32_t TreatmentID = Line->FieldByName(QStringLiteral("TreatmentID"))->AsInteger();
    // Done before either row is posted: if it throws, the line stays unsaved and the visit's notes
    // are back as they were.
    ApplyNotes();
    fraTOS->Save(Visit->cdsTOS, TreatmentID);
    fraPOS->Save(Visit->cdsPOS, TreatmentID);
    // Remembered for NewRecord, which may copy them to the next line when lines are entered one
    // after another.
    FLastDiagPointers = Pointers();
    ZOLTDBLib::PostIfNeeded(Line);
    ZOLTDBLib::PostIfNeeded(Ledger);
    // Without this the visit editor would not know that its copies hold changes still to be saved.
    Visit->SetModified(true);
    AppMessage(this, QString(), 32, FVisitID, TreatmentID);
}

void TfrmTreatmentEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    // The note window works on memNotes, which belongs to this form, so it has to be gone before
    // this window closes.
    if (FNoteEditor) {
        FNoteEditor->Cancel(true);
        delete FNoteEditor.data();
    }
    // What was not saved goes from the visit's copies.
    for (TDataSource *Source : {dsrMain, dsrSubTrans})
        if (TDataSet *Data = Source->DataSet(); Data && (Data->State() == TDataSetState::dsEdit ||
                                                         Data->State() == TDataSetState::dsInsert))
            Data->Cancel();
    TfrmZOLTEditor::FormClose(Sender, Action);
}

void TfrmTreatmentEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 3:
        // The parameter Text hides the translation helper of the same name, hence the "::".
        Text = ::Text("Treatment");
        break;
    case 4:
        Text = ::Text("treatment");
        break;
    default:
        break;
    }
}

void TfrmTreatmentEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                      TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    // The message names this line's patient, so the fee schedule is read again. Procedures chosen
    // afterwards use it, while a price already on the line stays as it is.
    if (Msg == 3 && std::int32_t(Param1) == FPatientID)
        ReadFeeSchedule();
}
