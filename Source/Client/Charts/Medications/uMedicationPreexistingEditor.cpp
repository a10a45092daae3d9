/*
 * Edits one ChMed row and keeps the boxes in step with cdsMain. The drug decides the dosage list
 * and the dosage decides the instruction list, so a change higher up reloads and clears what
 * depends on it. Lists are filled with signals blocked or FShowing set, so that showing a record
 * does not write to it. FInserting marks a row not yet saved, for which inactive dosages and
 * instructions are left out; SaveChanges ends that state, then logs the save and sends
 * MedicationChanged. An incoming DrugChanged for the same drug reloads the lists.
 */
#include "uMedicationPreexistingEditor.h"
#include "uDrugDropDown.h"
#include "uDrugEditor.h"
#include "uDrugManager.h"
#include "uMedicationInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageInclude.h"

#include "KelDBDatePicker.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmMedicationPreexistingEditor, TfrmZOLTEditor)

namespace {

// The context string is part of the lookup: translations are found by it together with the exact
// source text, and a text without a translation comes back unchanged.
QString MpText(const char *Source) {
    return QCoreApplication::translate("uMedicationPreexistingEditor", Source);
}

// Null when there are no globals or no login yet, so callers test the result before using it.
TZOLTLogin *MpLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// The text itself is stored in QUANTITYUNITS, so it is not translated, and rewording an entry
// changes what gets saved. The blank must stay first: ShowRecord falls back to index 0 for "no
// unit".
const char *const MpUnits[] = {"",        "ml",       "gm",      "cc",   "day(s)",
                               "week(s)", "month(s)", "unit(s)", "stock"};

// A lookup list's rows: the text shown and the key as the item's data.
void MpFill(QComboBox *Box, TZOLTAbstractQuery &Query, const char *Key,
            const std::function<QString(TDataSet &)> &Text) {
    // With signals blocked, the handlers of the box do not run while it is refilled. A caller
    // whose other lists depend on this one must therefore reload them itself.
    const QSignalBlocker Quiet(Box);
    Box->clear();
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Box->addItem(Text(Query), Query.FieldByName(QLatin1String(Key))->AsString());
    Query.Close();
    // Qt makes the first item added to an empty box the current one. Going back to -1 leaves
    // nothing chosen, so the first row does not look like the record's value.
    Box->setCurrentIndex(-1);
}

// Selects by key, not by text. An empty ID and an ID that is not in the list both end at -1,
// nothing selected, so the list must be filled before this is called.
void MpSelect(QComboBox *Box, const QString &ID) {
    const QSignalBlocker Quiet(Box);
    Box->setCurrentIndex(ID.isEmpty() ? -1 : Box->findData(ID));
}

} // namespace

TfrmMedicationPreexistingEditor::TfrmMedicationPreexistingEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(MpText("Medication"));
    TableName = QStringLiteral("ChMed");
    SetKeyField(QStringLiteral("MEDICATIONID"));
    cdsMain->FieldDefs().Add(QStringLiteral("MEDICATIONID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(520);
    SetClientHeight(230);
    // Kept in a member for the life of the editor and handed to the drug manager by
    // SearchDrugClick; the choice comes back in ZOLTSearchSelectResult.
    FSearchReceiver = NewSearchSelectForwarder(this, this);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Outer = new QVBoxLayout(Client);
    auto *Box = new QGroupBox(MpText("  Prescription Information"), Client);
    Outer->addWidget(Box);
    auto *Grid = new QGridLayout(Box);
    // Label captures Row by reference and puts its caption in column 0 of the current row. The
    // last widget of a row does the increment, so a new field goes in before that one or starts
    // with its own Label.
    int Row = 0;
    const auto Label = [&](const char *Caption) {
        Grid->addWidget(new QLabel(MpText(Caption), Box), Row, 0);
    };

    Label("Medication");
    auto *MedRow = new QHBoxLayout;
    edtMedication = new QLineEdit(Box);
    edtMedication->setObjectName(QStringLiteral("edtMedication"));
    edtMedication->setMaxLength(150);
    // Lets eventFilter see Tab, Enter and Down before the line edit does; without it a changed
    // name would never open the drop-down.
    edtMedication->installEventFilter(this);
    MedRow->addWidget(edtMedication, 1);
    popMedication = new QMenu(this);
    popMedication->setObjectName(QStringLiteral("popMedication"));
    const auto Item = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = popMedication->addAction(MpText(Caption));
        A->setObjectName(QLatin1String(Name));
        // Run is moved into the connected lambda because the parameter is gone by the time the
        // action is triggered.
        connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    itmSearchDrug = Item("itmSearchDrug", "Search for drug", [this] { SearchDrugClick(); });
    itmAddDrug = Item("itmAddDrug", "Add new drug", [this] { uDrugEditor::AddDrug(this); });
    // The drug ID is read at the click, not when the menu is built, so the action follows the
    // record as it stands. The check for an empty ID covers a record with no drug.
    itmEditDrug = Item("itmEditDrug", "Edit currently selected drug", [this] {
        const QString DrugID = Field("DRUGID")->AsString();
        if (!DrugID.isEmpty())
            uDrugEditor::EditDrug(DrugID, this);
    });
    // Replaces the line edit's standard context menu with popMedication, the same menu the button
    // beside it opens.
    edtMedication->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtMedication, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { popMedication->popup(edtMedication->mapToGlobal(At)); });
    btnMoreOptions = new QToolButton(Box);
    btnMoreOptions->setObjectName(QStringLiteral("btnMoreOptions"));
    btnMoreOptions->setText(MpText("More Options"));
    btnMoreOptions->setToolTip(MpText("More Options"));
    btnMoreOptions->setMenu(popMedication);
    btnMoreOptions->setPopupMode(QToolButton::InstantPopup);
    MedRow->addWidget(btnMoreOptions);
    Grid->addLayout(MedRow, Row++, 1, 1, 3);

    Label("Dosage");
    cboDosage = new QComboBox(Box);
    cboDosage->setObjectName(QStringLiteral("cboDosage"));
    Grid->addWidget(cboDosage, Row++, 1, 1, 3);
    // Runs for the user's choice as well as for index changes made by code. Only the first may
    // write: it stores the dosage and clears the instruction, which belonged to the former dosage.
    // The instruction list is reloaded in either case, so that it matches the dosage on show.
    connect(cboDosage, &QComboBox::currentIndexChanged, this, [this](int) {
        Guarded([this] {
            const QString DrugFormID = cboDosage->currentData().toString();
            if (!FShowing && !ReadOnly()) {
                ZOLTDBLib::EditMode(cdsMain);
                if (DrugFormID.isEmpty())
                    Field("DRUGFORMID")->Clear();
                else
                    Field("DRUGFORMID")->SetAsString(DrugFormID);
                Field("DRUGINSTRUCTIONSID")->Clear();
            }
            LoadInstructions(DrugFormID);
        });
    });

    Label("Instructions");
    cboInstructions = new QComboBox(Box);
    cboInstructions->setObjectName(QStringLiteral("cboInstructions"));
    Grid->addWidget(cboInstructions, Row, 1, 1, 2);
    connect(cboInstructions, &QComboBox::currentIndexChanged, this, [this](int) {
        Guarded([this] {
            // An index change made while a record is being shown, or on a read-only one, must not
            // put the dataset into edit mode.
            if (FShowing || ReadOnly())
                return;
            ZOLTDBLib::EditMode(cdsMain);
            const QString ID = cboInstructions->currentData().toString();
            if (ID.isEmpty())
                Field("DRUGINSTRUCTIONSID")->Clear();
            else
                Field("DRUGINSTRUCTIONSID")->SetAsString(ID);
        });
    });
    btnAddInstruction = new QPushButton(MpText("Add"), Box);
    btnAddInstruction->setObjectName(QStringLiteral("btnAddInstruction"));
    connect(btnAddInstruction, &QPushButton::clicked, this,
            [this] { Guarded([this] { AddInstructionClick(); }); });
    Grid->addWidget(btnAddInstruction, Row++, 3);

    Label("Quantity");
    auto *QtyRow = new QHBoxLayout;
    // Bound to its field through dsrMain, as the two date pickers below are, so it needs no change
    // handler. The combo boxes are plain Qt widgets, which is why they copy their values into the
    // record by hand.
    edtQuantity = new TDBEdit(this);
    edtQuantity->SetName(QStringLiteral("edtQuantity"));
    edtQuantity->setParent(Box);
    edtQuantity->SetDataSource(dsrMain);
    edtQuantity->SetDataField(QStringLiteral("QUANTITY"));
    QtyRow->addWidget(edtQuantity);
    cboQuantityUnits = new QComboBox(Box);
    cboQuantityUnits->setObjectName(QStringLiteral("cboQuantityUnits"));
    for (const char *Unit : MpUnits)
        cboQuantityUnits->addItem(QLatin1String(Unit));
    connect(cboQuantityUnits, &QComboBox::currentIndexChanged, this, [this](int) {
        Guarded([this] {
            if (FShowing || ReadOnly())
                return;
            ZOLTDBLib::EditMode(cdsMain);
            Field("QUANTITYUNITS")->SetAsString(cboQuantityUnits->currentText());
        });
    });
    QtyRow->addWidget(cboQuantityUnits);
    QtyRow->addStretch();
    Grid->addLayout(QtyRow, Row++, 1, 1, 3);

    Label("Start Date");
    fdpStartDate = new TKelDBDatePicker(this);
    fdpStartDate->setObjectName(QStringLiteral("fdpStartDate"));
    fdpStartDate->setParent(Box);
    fdpStartDate->SetDataSource(dsrMain);
    fdpStartDate->SetDataField(QStringLiteral("STARTDATE"));
    Grid->addWidget(fdpStartDate, Row, 1);
    Grid->addWidget(new QLabel(MpText("End Date"), Box), Row, 2, Qt::AlignRight);
    fdpEndDate = new TKelDBDatePicker(this);
    fdpEndDate->setObjectName(QStringLiteral("fdpEndDate"));
    fdpEndDate->setParent(Box);
    fdpEndDate->SetDataSource(dsrMain);
    fdpEndDate->SetDataField(QStringLiteral("ENDDATE"));
    Grid->addWidget(fdpEndDate, Row++, 3);
    Grid->setColumnStretch(1, 1);
    Outer->addStretch();
    // Opened with no drug: an empty dosage list.
    LoadDosages(QString());
}

TfrmMedicationPreexistingEditor::~TfrmMedicationPreexistingEditor() = default;

TField *TfrmMedicationPreexistingEditor::Field(const char *Name) const {
    return cdsMain->FieldByName(QLatin1String(Name));
}

// True from Add or NewRecord until the first save. LoadDosages and LoadInstructions use it to
// leave out inactive rows.
bool TfrmMedicationPreexistingEditor::Adding() const {
    return FInserting;
}

// NewRecord copies these members into the row, so they are filled before control passes to the
// base class. They stay set afterwards, and a further new record in the same window gets the same
// patient, doctor, encounter and group.
bool TfrmMedicationPreexistingEditor::Add(const QString &EncounterID, const QString &,
                                          QWidget *AParentForm, int DoctorID,
                                          std::int32_t PatientID, const QString &GroupID) {
    FEncounterID = EncounterID;
    FDoctorID = DoctorID;
    FPatientID = PatientID;
    FGroupID = GroupID;
    FInserting = true;
    return TfrmZOLTEditor::Add(AParentForm);
}

// Clearing the flag first makes the lists include inactive rows, and lets
// AfterOpenDatasetsAndGetData take the patient, doctor, encounter and group from the row.
bool TfrmMedicationPreexistingEditor::Edit(const QString &ID, QWidget *AParentForm) {
    FInserting = false;
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

void TfrmMedicationPreexistingEditor::NewRecord() {
    // Set here as well as in Add because SaveChanges clears it, and a new record can follow a save
    // in the same window.
    FInserting = true;
    TfrmZOLTEditor::NewRecord();
    Field("PATIENTID")->SetAsInteger(FPatientID);
    // A missing encounter or group is stored as null, not as an empty string.
    for (const auto &[Name, Value] :
         {std::pair{"ENCOUNTERID", FEncounterID}, std::pair{"GROUPID", FGroupID}})
        if (Value.isEmpty())
            Field(Name)->Clear();
        else
            Field(Name)->SetAsString(Value);
    for (const char *Flag : {"SAMPLESGIVEN", "MEDICATIONINACTIVE", "REMOVEDFROMENCOUNTER"})
        Field(Flag)->SetAsString(QStringLiteral("F"));
    TZOLTLogin *Login = MpLogin();
    // With nobody logged in the row gets user -1.
    Field("USERID")->SetAsInteger(Login ? Login->UserID : -1);
    Field("DOCTORID")->SetAsInteger(FDoctorID);
    // Outside an encounter the medication joins the active list, without a start date unless
    // the user gives one.
    if (!FEncounterID.isEmpty())
        Field("STARTDATE")->SetAsDateTime(TDateTime(std::floor(Date().Value())));
    else
        Field("CHRONICMEDICATION")->SetAsString(QStringLiteral("T"));
    Field("ALLOWSUBSTITUTES")->SetAsString(QStringLiteral("T"));
    // Nothing to route: a medication taken already is no prescription.
    Field("BEENPROCESSED")->SetAsString(QStringLiteral("T"));
    // The whole part of a TDateTime counts days and the fraction is the time, so floor keeps the
    // date alone: 45000.75 would become 45000.
    Field("CREATEDDATE")->SetAsDateTime(TDateTime(std::floor(Date().Value())));
    ShowRecord();
}

void TfrmMedicationPreexistingEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // For an existing row the members follow the record; for a new one they hold what Add was
    // given and must not be overwritten.
    if (!FInserting && !cdsMain->IsEmpty()) {
        FPatientID = Field("PATIENTID")->AsInteger();
        FDoctorID = Field("DOCTORID")->AsInteger();
        FEncounterID = Field("ENCOUNTERID")->AsString();
        FGroupID = Field("GROUPID")->AsString();
    }
    ShowRecord();
}

// The record's drug, dosage, instructions and unit into the boxes, changing nothing.
void TfrmMedicationPreexistingEditor::ShowRecord() {
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    // Restores the former value on every way out, including an exception, so the handlers cannot
    // be left switched off.
    const QScopedValueRollback<bool> Quiet(FShowing, true);
    const QString DrugID = Field("DRUGID")->AsString();
    QString Name = Field("MEDICATIONNAME")->AsString();
    // The library's current trade name takes precedence over the name stored in the row, which
    // remains the fallback when the drug is not found. Only the box changes; MEDICATIONNAME keeps
    // its stored text.
    if (!DrugID.isEmpty()) {
        TZOLTAbstractQuery Drug;
        Drug.SQL()->SetText(QStringLiteral("SELECT TRADENAME FROM ChDrugs WHERE DrugID = :DrugID"));
        Drug.ParamByName(QStringLiteral("DrugID"))->SetAsString(DrugID);
        Drug.Open();
        if (!Drug.Eof())
            Name = Drug.FieldByName(QStringLiteral("TRADENAME"))->AsString();
        Drug.Close();
    }
    // MedicationKey compares the box with this text to tell whether the name was really changed,
    // so the two are set together.
    FShownName = Name;
    edtMedication->setText(Name);
    edtMedication->setModified(false);
    // The order matters: LoadDosages empties the instruction list, so the instructions are loaded
    // after it, and each selection follows the filling of its own list.
    LoadDosages(DrugID);
    MpSelect(cboDosage, Field("DRUGFORMID")->AsString());
    LoadInstructions(Field("DRUGFORMID")->AsString());
    MpSelect(cboInstructions, Field("DRUGINSTRUCTIONSID")->AsString());
    {
        const QSignalBlocker Units(cboQuantityUnits);
        const QString Unit = Field("QUANTITYUNITS")->AsString();
        int Index = cboQuantityUnits->findText(Unit);
        // A stored unit outside the fixed list is appended so that it can be shown. The list has
        // nine entries, 0 to 8, so a first such unit, say "box", lands at index 9. The match is
        // case-sensitive: "ML" gets an entry of its own beside "ml".
        if (Index < 0 && !Unit.isEmpty()) {
            cboQuantityUnits->addItem(Unit);
            Index = cboQuantityUnits->count() - 1;
        }
        cboQuantityUnits->setCurrentIndex(std::max(Index, 0));
    }
    itmEditDrug->setEnabled(!DrugID.isEmpty());
}

void TfrmMedicationPreexistingEditor::LoadDosages(const QString &DrugID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->Add(QStringLiteral("SELECT * FROM CHDRFORM WHERE DrugID = :DrugID"));
    // Inactive dosages are withheld from a new medication only. An existing record may already use
    // one, and without it in the list the box would appear blank.
    if (Adding())
        Query.SQL()->Add(QStringLiteral("AND DOSAGEINACTIVE = 'F'"));
    Query.SQL()->Add(QStringLiteral("ORDER BY DOSAGE"));
    Query.ParamByName(QStringLiteral("DrugID"))->SetAsString(DrugID);
    MpFill(cboDosage, Query, "DRUGFORMID", [](TDataSet &Row) {
        QStringList Parts;
        for (const char *Name : {"DOSAGE", "DOSAGEROUTE", "DOSAGEFORM"})
            Parts << Row.FieldByName(QLatin1String(Name))->AsString();
        // simplified closes the gap an empty part leaves: "10 mg", "" and "tablet" join with two
        // blanks between them and come out as "10 mg tablet".
        return Parts.join(u' ').simplified();
    });
    // MpFill blocks the dosage box's signals, so the instructions of the former dosage would stay
    // listed without this call.
    LoadInstructions(QString());
}

void TfrmMedicationPreexistingEditor::LoadInstructions(const QString &DrugFormID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->Add(QStringLiteral("SELECT * FROM CHDRINST WHERE DrugFormID = :DrugFormID"));
    // The same rule as for dosages: inactive instructions are left out only while adding.
    if (Adding())
        Query.SQL()->Add(QStringLiteral("AND DrugInstructionsInactive = 'F'"));
    Query.SQL()->Add(QStringLiteral("ORDER BY DrugInstructions"));
    Query.ParamByName(QStringLiteral("DrugFormID"))->SetAsString(DrugFormID);
    MpFill(cboInstructions, Query, "DRUGINSTRUCTIONSID", [](TDataSet &Row) {
        return Row.FieldByName(QStringLiteral("DRUGINSTRUCTIONS"))->AsString();
    });
}

// A new drug clears the dosage (and with it the instructions).
void TfrmMedicationPreexistingEditor::DrugIDChanged() {
    // Reads the new ID from the record, so callers set or clear DRUGID before calling.
    const QString DrugID = Field("DRUGID")->AsString();
    {
        const QScopedValueRollback<bool> Quiet(FShowing, true);
        LoadDosages(DrugID);
    }
    if (!ReadOnly()) {
        ZOLTDBLib::EditMode(cdsMain);
        Field("DRUGFORMID")->Clear();
        Field("DRUGINSTRUCTIONSID")->Clear();
    }
    itmEditDrug->setEnabled(!DrugID.isEmpty());
}

void TfrmMedicationPreexistingEditor::DrugChosen(const QString &DrugID, const QString &DrugName) {
    if (DrugID.isEmpty() || ReadOnly())
        return;
    ZOLTDBLib::EditMode(cdsMain);
    // Compared before the field is overwritten. Choosing the drug already in the record only
    // refreshes the name and keeps dosage and instructions; a different drug goes through
    // DrugIDChanged, which clears both.
    const bool Changed = Field("DRUGID")->AsString() != DrugID;
    Field("DRUGID")->SetAsString(DrugID);
    Field("MEDICATIONNAME")->SetAsString(DrugName);
    FShownName = DrugName;
    edtMedication->setText(DrugName);
    edtMedication->setModified(false);
    if (Changed)
        DrugIDChanged();
}

void TfrmMedicationPreexistingEditor::MedicationKey(bool Backwards) {
    // An untouched name, or one typed back to what was shown, just moves the focus on. Otherwise
    // an emptied box removes the drug from the record, and any other text opens the drop-down,
    // where the focus is not moved from here.
    if (!edtMedication->isModified() || edtMedication->text() == FShownName) {
        focusNextPrevChild(!Backwards);
        return;
    }
    const QString Typed = edtMedication->text().trimmed();
    if (Typed.isEmpty()) {
        if (ReadOnly())
            return;
        ZOLTDBLib::EditMode(cdsMain);
        Field("DRUGID")->Clear();
        Field("MEDICATIONNAME")->Clear();
        DrugIDChanged();
        cdsMain->Post();
        FShownName.clear();
        edtMedication->setModified(false);
        focusNextPrevChild(!Backwards);
        return;
    }
    auto *DropDown = new TfrmDrugDropDown(&Application());
    // The drop-down has the application as its owner, so its answer can arrive after this editor
    // is gone. The QPointer is null by then and the answer is dropped.
    QPointer<TfrmMedicationPreexistingEditor> Self(this);
    DropDown->OpenByDrugName(Typed, edtMedication,
                             [Self](const QString &DrugID, const QString &DrugName, QWidget *) {
                                 if (Self)
                                     Self->DrugChosen(DrugID, DrugName);
                             });
}

bool TfrmMedicationPreexistingEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == edtMedication) {
        const auto Ours = [](const QKeyEvent *Key) {
            return Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab ||
                   Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter ||
                   Key->key() == Qt::Key_Down;
        };
        // Accepting the override tells Qt to deliver the key to the box as a normal KeyPress
        // instead of using it for a shortcut. The KeyPress branch below then handles it.
        if (Event->type() == QEvent::ShortcutOverride && Ours(static_cast<QKeyEvent *>(Event)))
            Event->accept();
        if (Event->type() == QEvent::KeyPress) {
            auto *Key = static_cast<QKeyEvent *>(Event);
            if (Ours(Key)) {
                // Qt reports Shift+Tab as Key_Backtab; the modifier test adds Shift with Enter or
                // Down.
                const bool Backwards =
                    Key->key() == Qt::Key_Backtab || (Key->modifiers() & Qt::ShiftModifier);
                Guarded([&] { MedicationKey(Backwards); });
                // The key is used up here. Passed on, Tab would move the focus a second time.
                return true;
            }
        }
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

void TfrmMedicationPreexistingEditor::SearchDrugClick() {
    uDrugManager::SelectDrug(this, FSearchReceiver.get());
}

void TfrmMedicationPreexistingEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                             bool, TZOLTSearchCancel &) {
    QString DrugID = VarIsClear(ID) ? QString() : ID.AsString();
    // When the search hands over no ID, the drug manager's own current drug is taken. If that is
    // empty as well, nothing changes.
    if (auto *Manager = dynamic_cast<TfrmDrugManager *>(SearchForm); Manager && DrugID.isEmpty())
        DrugID = Manager->DrugID();
    if (DrugID.isEmpty())
        return;
    TZOLTAbstractQuery Drug;
    Drug.SQL()->Add(QStringLiteral("SELECT * FROM ChDrugs"));
    Drug.SQL()->Add(QStringLiteral("WHERE DrugID = :DrugID"));
    Drug.ParamByName(QStringLiteral("DrugID"))->SetAsString(DrugID);
    Drug.Open();
    // The result carries only an ID, so the name is read from the library. An ID with no row there
    // leaves the record as it was.
    if (!Drug.Eof())
        DrugChosen(DrugID, Drug.FieldByName(QStringLiteral("TRADENAME"))->AsString());
    Drug.Close();
}

void TfrmMedicationPreexistingEditor::AddInstructionClick() {
    if (Field("DRUGID")->AsString().isEmpty()) {
        IssueAtControl(cboDosage, MpText("Problem"),
                       MpText("A drug and drug form must be selected before adding "
                              "instructions."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    if (Field("DRUGFORMID")->AsString().isEmpty()) {
        IssueAtControl(cboDosage, MpText("Problem"),
                       MpText("A drug form must be selected before adding instructions."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    // Both IDs are known to be set at this point. The list here is not touched; HandMessage
    // reloads it when DrugChanged arrives for this drug.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDrugInstructionsEditor>(this);
    Editor->Add(Field("DRUGID")->AsString(), Field("DRUGFORMID")->AsString(), this);
}

bool TfrmMedicationPreexistingEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Tests DRUGID and not the box's text, so a typed name with no drug behind it is refused.
    // Dosage, instructions and quantity are not checked here and may stay empty.
    if (Field("DRUGID")->AsString().isEmpty()) {
        IssueAtControl(edtMedication, MpText("Problem"),
                       MpText("Medication is required.  Please select a medication."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmMedicationPreexistingEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Worked out before anything is posted or applied, since both change the answer. The second
    // test catches a new row that is already posted but not applied, as after MedicationKey has
    // emptied the drug: the state is no longer dsInsert, yet the row is still usInserted.
    const bool New = cdsMain->State() == TDataSetState::dsInsert ||
                     cdsMain->UpdateStatus() == TUpdateStatus::usInserted;
    {
        TZOLTTransaction Transaction;
        // Posts an edit still in progress, so that the apply includes the latest input.
        cdsMain->CheckBrowseMode();
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    // Reached only after the commit. If applying throws, the row still counts as new, and no log
    // entry or message goes out.
    FInserting = false;
    const std::int32_t PatientID = Field("PATIENTID")->AsInteger();
    if (TZOLTLogin *Login = MpLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(New ? 1 : 2, Login->UserName, PatientID, MpText("Medication"));
    // Sent after the commit, so a window that reads the database again in response finds the saved
    // row. Outside an encounter the encounter ID is empty and the patient ID identifies the chart.
    MedicationMessages::Send(MedicationMessages::MedicationChanged,
                             Field("ENCOUNTERID")->AsString(), PatientID);
}

void TfrmMedicationPreexistingEditor::FormNeedString(int Kind, QString &Text) {
    // The base class fills the text first; kinds other than 2, 3 and 4 keep what it gave.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text.clear();
    else if (Kind == 3)
        Text = MpText("Medication");
    else if (Kind == 4)
        Text = MpText("medication");
}

// A drug saved in the library: its dosages again, keeping the chosen one while it is there.
void TfrmMedicationPreexistingEditor::HandMessage(TObject *Sender, int Msg,
                                                  TZOLTMessageParam Param1,
                                                  TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg != MedicationMessages::DrugChanged || !cdsMain->Active() || cdsMain->IsEmpty() ||
        ReadOnly())
        return;
    // Param1 is cast only once Msg is known to be DrugChanged, because its meaning depends on the
    // message.
    auto *Notifier = reinterpret_cast<TGUIDNotifier *>(Param1);
    const QString DrugID = Field("DRUGID")->AsString();
    if (!Notifier || DrugID.isEmpty() || Notifier->ID != DrugID)
        return;
    // Remembered first, because DrugIDChanged clears both fields.
    const QString Dosage = Field("DRUGFORMID")->AsString();
    const QString Instructions = Field("DRUGINSTRUCTIONSID")->AsString();
    ZOLTDBLib::EditMode(cdsMain);
    DrugIDChanged();
    // If the dosage is no longer listed, it and the instructions stay cleared. That includes a
    // dosage made inactive while this medication is still being added. If the dosage is there but
    // the instruction is not, only the instruction is lost.
    if (!Dosage.isEmpty() && cboDosage->findData(Dosage) >= 0) {
        Field("DRUGFORMID")->SetAsString(Dosage);
        const QScopedValueRollback<bool> Quiet(FShowing, true);
        MpSelect(cboDosage, Dosage);
        LoadInstructions(Dosage);
        if (cboInstructions->findData(Instructions) >= 0) {
            Field("DRUGINSTRUCTIONSID")->SetAsString(Instructions);
            MpSelect(cboInstructions, Instructions);
        }
    }
}

// -- the unit's routines

TfrmMedicationPreexistingEditor *uMedicationPreexistingEditor::AddPreexistingMedication(
    const QString &EncounterID, const QString &RefillID, const QString &GroupID,
    QWidget *ParentForm, int DoctorID, std::int32_t PatientID) {
    // Opens a new window on each call, unlike EditPreexistingMedication, since an unsaved
    // medication has no ID by which an open editor could be found.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmMedicationPreexistingEditor>(&Application());
    Editor->Add(EncounterID, RefillID, ParentForm, DoctorID, PatientID, GroupID);
    return Editor;
}

TfrmMedicationPreexistingEditor *
uMedicationPreexistingEditor::EditPreexistingMedication(const QString &MedicationID,
                                                        QWidget *ParentForm) {
    return static_cast<TfrmMedicationPreexistingEditor *>(
        EditorClassOf<TfrmMedicationPreexistingEditor>().NewOrShowExisting(MedicationID,
                                                                           ParentForm));
}
