/*
 * Edits one allergy row of a patient as a drug, a free-text name or a category. The row's type
 * code decides which input row shows, which check applies at save and how the allergy is named in
 * the log. A new record gets its patient from Add, an existing one from its own row, and the
 * drug's trade name is held beside the dataset because the row is only given the drug's ID. Saving
 * applies the row in a transaction, then logs it and sends a message. Removal is a separate
 * routine that marks the row inactive and keeps it.
 */
#include "uAllergyEditor.h"
#include "uAllergyInclude.h"

#include "uDrugManager.h"
#include "uMedicationData.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmAllergyEditor, TfrmZOLTEditor)

namespace {

QString AleText(const char *Source) {
    return QCoreApplication::translate("uAllergyEditor", Source);
}

const QString AleKeyField = QStringLiteral("ALLERGYID");
const QString AleTypeField = QStringLiteral("ALLERGYTYPE");
const QString AleDrugField = QStringLiteral("DRUGID");
const QString AleCategoryField = QStringLiteral("EXT_ALR_CATEGORY_ID");
const QString AleNameField = QStringLiteral("ALLERGYNAME");

// Null when there are no globals yet or nobody is logged in, so callers must test it: SaveChanges
// then writes no log entry, and RemoveAllergy records user -1.
TZOLTLogin *AleLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

} // namespace

// BuildControls must run before the two list fills, which write into the combo boxes it creates.
// The data-change handler is set last, when the buttons and rows that ShowKind touches exist.
TfrmAllergyEditor::TfrmAllergyEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(AleText("Allergy"));
    TableName = QStringLiteral("CHALRG");
    SetKeyField(AleKeyField);
    cdsMain->FieldDefs().Add(AleKeyField, TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(430);
    SetClientHeight(230);
    // Handed to the drug manager in SelectDrugClick; the choice comes back through it to
    // ZOLTSearchSelectResult.
    FSearchReceiver = NewSearchSelectForwarder(this, this);
    BuildControls();
    uAllergyInclude::FillAllergySeverityList(*cbxSeverity->Items(), *cbxSeverity->ShowItems());
    LoadQuickNames();
    FDrugTradeName.clear();
    // The radio buttons follow the type however it changes.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field || Field->FieldName().compare(AleTypeField, Qt::CaseInsensitive) == 0)
            ShowKind();
    };
}

TfrmAllergyEditor::~TfrmAllergyEditor() = default;

void TfrmAllergyEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Kinds = new QHBoxLayout;
    Layout->addLayout(Kinds);
    const auto Kind = [&](const char *Name, const char *Caption, const char *Code) {
        auto *Button = new QRadioButton(AleText(Caption), Client);
        Button->setObjectName(QLatin1String(Name));
        const QString Type = QLatin1String(Code);
        // Bound to clicked, which Qt emits for a user's click but not for setChecked, so ShowKind
        // can set the buttons without running KindClick and clearing fields.
        QObject::connect(Button, &QRadioButton::clicked, this,
                         [this, Type] { Guarded([&] { KindClick(Type); }); });
        Kinds->addWidget(Button);
        return Button;
    };
    rbDrug = Kind("rbDrug", "Drug", "D");
    rbOther = Kind("rbOther", "Other", "O");
    rbCategory = Kind("rbCategory", "Category", "C");
    // Categories come from the drug database; the editor makes drug and other allergies only.
    rbCategory->hide();
    Kinds->addStretch(1);

    // One column of captions: the kinds' rows, of which one shows, then the details.
    FDetails = new QFormLayout;
    Layout->addLayout(FDetails);
    // Puts the control in a box of its own and returns the box, which is the handle ShowKind
    // passes to setRowVisible to show or hide the row together with its caption.
    const auto Panel = [&](const char *Name, const char *Caption, QWidget *Control) {
        auto *Box = new QWidget(Client);
        Box->setObjectName(QLatin1String(Name));
        auto *Row = new QHBoxLayout(Box);
        Row->setContentsMargins(0, 0, 0, 0);
        Control->setParent(Box);
        Row->addWidget(Control);
        FDetails->addRow(AleText(Caption), Box);
        return Box;
    };
    edtDrug = new TZOLTButtonEdit(this);
    edtDrug->setObjectName(QStringLiteral("edtDrug"));
    edtDrug->OnButtonClick = [this] { SelectDrugClick(); };
    pnlDrug = Panel("pnlDrug", "Drug", edtDrug);
    cbxCategory = new TKelDBIDComboBox(this);
    cbxCategory->setObjectName(QStringLiteral("cbxCategory"));
    cbxCategory->SetDataSource(dsrMain);
    cbxCategory->SetDataField(AleCategoryField);
    pnlCategory = Panel("pnlCategory", "Category", cbxCategory);
    cbxAllergyName = new TDBComboBox(this);
    cbxAllergyName->setObjectName(QStringLiteral("cbxAllergyName"));
    // This style lets the user type a name that is not in the quick list; the list only offers
    // suggestions.
    cbxAllergyName->SetStyle(TComboBoxStyle::csDropDown);
    cbxAllergyName->SetDataSource(dsrMain);
    cbxAllergyName->SetDataField(AleNameField);
    if (QLineEdit *Edit = cbxAllergyName->lineEdit())
        Edit->setMaxLength(30);
    pnlOther = Panel("pnlOther", "Allergy", cbxAllergyName);

    QFormLayout *Details = FDetails;
    fdpAllergyDate = new TKelDBDatePicker(this);
    fdpAllergyDate->setObjectName(QStringLiteral("fdpAllergyDate"));
    fdpAllergyDate->setParent(Client);
    fdpAllergyDate->SetDataSource(dsrMain);
    fdpAllergyDate->SetDataField(QStringLiteral("ALLERGYDATE"));
    Details->addRow(AleText("Onset Date"), fdpAllergyDate);
    cbxSeverity = new TKelDBIDComboBox(this);
    cbxSeverity->setObjectName(QStringLiteral("cbxSeverity"));
    cbxSeverity->setParent(Client);
    cbxSeverity->SetDataSource(dsrMain);
    cbxSeverity->SetDataField(QStringLiteral("ALLERGYSEVERITY"));
    Details->addRow(AleText("Severity"), cbxSeverity);
    edtReaction = NewDBEdit(QStringLiteral("edtReaction"), QStringLiteral("ALLERGYREACTION"));
    edtReaction->setObjectName(QStringLiteral("edtReaction"));
    edtReaction->setParent(Client);
    edtReaction->setMaxLength(100);
    Details->addRow(AleText("Reaction"), edtReaction);
    Layout->addStretch(1);
}

// Runs once, from the constructor, so names added to the table later appear only in editors
// created afterwards.
void TfrmAllergyEditor::LoadQuickNames() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT * FROM ChAlrgQk\nORDER BY AllergyTo"));
    Query.Open();
    TStringList Names;
    for (; !Query.Eof(); Query.Next())
        Names.Add(Query.FieldByName(QStringLiteral("ALLERGYTO"))->AsString());
    Query.Close();
    cbxAllergyName->SetItems(&Names);
}

// Fills two parallel lists: the ID at an index belongs to the description at the same index. Both
// must be filled in the same loop and order, or a category would show under another's name, and
// ShownAllergy would log the wrong one.
void TfrmAllergyEditor::LoadCategories() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT EXT_ALR_CATEGORY_ID, CATEGORYDESCRIPTIONPLURAL "
                                        "FROM CHALRCATEGORY\nORDER BY CATEGORYDESCRIPTIONPLURAL"));
    Query.Open();
    TStringList IDs;
    TStringList Names;
    for (; !Query.Eof(); Query.Next()) {
        IDs.Add(Query.FieldByName(AleCategoryField)->AsString());
        Names.Add(Query.FieldByName(QStringLiteral("CATEGORYDESCRIPTIONPLURAL"))->AsString());
    }
    Query.Close();
    cbxCategory->Items()->Assign(IDs);
    cbxCategory->ShowItems()->Assign(Names);
}

// The patient is stored before the base starts the add, because NewRecord copies it into the new
// row.
bool TfrmAllergyEditor::Add(std::int32_t PatientID, QWidget *AParentForm) {
    FPatientID = PatientID;
    return TfrmZOLTEditor::Add(AParentForm);
}

// Clears a flag that an unsaved add may have left set. With it still set,
// AfterOpenDatasetsAndGetData would keep the former patient and drug name, and the save would be
// logged as an addition.
bool TfrmAllergyEditor::Edit(const QString &ID, QWidget *AParentForm) {
    FInserting = false;
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

// The flag has to be set before the base call: AfterOpenDatasetsAndGetData, run during it, would
// otherwise replace FPatientID with the value of a row whose PATIENTID is filled only below. The
// defaults are severity "L", type "D" and not inactive, so a new allergy starts as a drug without
// a drug chosen and cannot pass CheckValidity until one is picked or the type is changed.
void TfrmAllergyEditor::NewRecord() {
    // The base opens the new row before it returns.
    FInserting = true;
    FDrugTradeName.clear();
    TfrmZOLTEditor::NewRecord();
    cdsMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    cdsMain->FieldByName(QStringLiteral("ALLERGYSEVERITY"))->SetAsString(QStringLiteral("L"));
    cdsMain->FieldByName(AleTypeField)->SetAsString(QStringLiteral("D"));
    cdsMain->FieldByName(QStringLiteral("ALLERGYINACTIVE"))->SetAsString(QStringLiteral("F"));
    ShowKind();
    ShowDrug();
}

// The categories are reloaded at each opening, before the record is shown. For an existing row the
// patient and the drug's trade name are derived here; for a new one they were set by Add and
// NewRecord and must be left alone.
void TfrmAllergyEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    LoadCategories();
    if (!FInserting) {
        FPatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
        FDrugTradeName.clear();
        const QString DrugID = cdsMain->FieldByName(AleDrugField)->AsString();
        // A drug the library no longer has leaves the box empty: no drug allergy without one.
        TdatMedicationData Drugs;
        if (!DrugID.isEmpty() && Drugs.LookupDrug(DrugID))
            FDrugTradeName = Drugs.TradeName();
    }
    ShowKind();
    ShowDrug();
}

QString TfrmAllergyEditor::TypeCode() const {
    return cdsMain->Active() ? cdsMain->FieldByName(AleTypeField)->AsString() : QString();
}

// Does nothing while it is already running or while KindClick holds FShowingKind, since field
// changes call it again through the data source. A type other than "D" or "C", an empty one
// included, shows as Other.
void TfrmAllergyEditor::ShowKind() {
    if (FShowingKind || !cdsMain->Active())
        return;
    const QScopedValueRollback<bool> Showing(FShowingKind, true);
    const QString Type = TypeCode();
    QRadioButton *Checked = Type == QLatin1String("D")   ? rbDrug
                            : Type == QLatin1String("C") ? rbCategory
                                                         : rbOther;
    for (QRadioButton *Button : {rbDrug, rbOther, rbCategory}) {
        const QSignalBlocker Quiet(Button);
        // Qt refuses to uncheck the checked button of an exclusive group, so going from Drug to
        // Category the first call has no effect, and checking rbCategory at the end is what
        // releases rbDrug.
        Button->setChecked(Button == Checked);
    }
    FDetails->setRowVisible(pnlDrug, Checked == rbDrug);
    FDetails->setRowVisible(pnlCategory, Checked == rbCategory);
    FDetails->setRowVisible(pnlOther, Checked == rbOther);
}

// The placeholder exists only in the box. Checks and log use FDrugTradeName, so it can't be taken
// for a drug.
void TfrmAllergyEditor::ShowDrug() {
    edtDrug->SetText(FDrugTradeName.isEmpty() ? AleText("< None Selected >") : FDrugTradeName);
}

void TfrmAllergyEditor::KindClick(const QString &AllergyType) {
    // The click has already moved the mark, so ShowKind puts it back to the record's type.
    if (ReadOnly() || !cdsMain->Active()) {
        ShowKind();
        return;
    }
    const QString Was = TypeCode();
    // Clicking the current type again must not clear what was entered for it.
    if (Was == AllergyType)
        return;
    {
        // Holds back the ShowKind calls that the field changes below trigger, so the window is
        // redrawn once, after the old kind's field is cleared. Going from "D" to "O", the type
        // changes, the drug ID and trade name are emptied, and then the name row replaces the drug
        // row.
        const QScopedValueRollback<bool> Quiet(FShowingKind, true);
        ZOLTDBLib::EditMode(cdsMain);
        cdsMain->FieldByName(AleTypeField)->SetAsString(AllergyType);
        // The fields of the kind left behind go with it.
        if (Was == QLatin1String("D")) {
            cdsMain->FieldByName(AleDrugField)->Clear();
            FDrugTradeName.clear();
        } else if (Was == QLatin1String("C")) {
            cdsMain->FieldByName(AleCategoryField)->Clear();
        } else {
            cdsMain->FieldByName(AleNameField)->Clear();
        }
    }
    ShowKind();
    ShowDrug();
}

void TfrmAllergyEditor::SelectDrugClick() {
    if (!ReadOnly())
        uDrugManager::SelectDrug(this, FSearchReceiver.get());
}

// Reads the drug from the manager window itself and ignores the ID passed in. A different window,
// an empty choice or a closed dataset changes nothing. The drug ID and FDrugTradeName are set
// together, as the row holds one and the checks and display use the other.
void TfrmAllergyEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &, bool,
                                               TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmDrugManager *>(SearchForm);
    if (!Manager || Manager->DrugID().isEmpty() || !cdsMain->Active())
        return;
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(AleDrugField)->SetAsString(Manager->DrugID());
    FDrugTradeName = Manager->TradeName();
    ShowDrug();
}

bool TfrmAllergyEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Brings text still sitting in the bound controls into the record, so the checks below read
    // what the user sees.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    const QString Type = TypeCode();
    const QString Problem = AleText("Problem");
    const auto Fail = [&](QWidget *Control, const char *Message) {
        IssueAtControl(Control, Problem, AleText(Message), TZOLTFormUserNotificationType::untError);
        return false;
    };
    // Tests the trade name and not the ID, so a row whose drug could not be looked up must get a
    // new drug or another type before it can be saved.
    if (Type == QLatin1String("D") && FDrugTradeName.isEmpty())
        return Fail(edtDrug, "Please select a drug, or select a different type of allergy.");
    TField *Category = cdsMain->FieldByName(AleCategoryField);
    if (Type == QLatin1String("C") && (Category->IsNull() || Category->AsInteger() <= 0))
        return Fail(cbxCategory,
                    "Please select a category, or select a different type of allergy.");
    if (Type == QLatin1String("O") &&
        cdsMain->FieldByName(AleNameField)->AsString().trimmed().isEmpty())
        return Fail(cbxAllergyName,
                    "Please specify an allergy, or select a different type of allergy.");
    TField *Onset = cdsMain->FieldByName(QStringLiteral("ALLERGYDATE"));
    // Compares whole days, since the fraction of a date value is its time: with today at 45000, an
    // onset of 45000.75 passes and 45001 is refused. An empty onset date is allowed.
    if (!Onset->IsNull() && std::floor(Onset->AsDateTime().Value()) > std::floor(Date().Value()))
        return Fail(fdpAllergyDate,
                    "You have specified a future date for the current allergy.  This is not "
                    "allowed.  Please select a date equal to today or older.");
    return true;
}

// The allergy as the user sees it, for the log entry; the category comes from the combo box
// because the row holds only its ID.
QString TfrmAllergyEditor::ShownAllergy() const {
    const QString Type = TypeCode();
    if (Type == QLatin1String("D"))
        return FDrugTradeName;
    if (Type == QLatin1String("C"))
        return cbxCategory->ShowText(cbxCategory->ItemIndex());
    return cdsMain->FieldByName(AleNameField)->AsString();
}

void TfrmAllergyEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Posts a pending edit, so the row is complete in the dataset before it is applied.
    cdsMain->CheckBrowseMode();
    {
        // The patient's flag and the allergy row are written in one transaction. Commit comes
        // last, so an exception in either step skips it along with the log entry, the message and
        // the reset of FInserting; a retry of a failed add still counts as an add.
        TZOLTTransaction Transaction;
        // A drug allergy on the list means the patient has known drug allergies.
        if (TypeCode() == QLatin1String("D")) {
            TZOLTAbstractQuery Clear;
            Clear.SQL()->SetText(
                QStringLiteral("UPDATE ChAlrgUp SET NKDA = 'F' WHERE PatientID = :PatientID"));
            Clear.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
            Clear.ExecSQL();
        }
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    // Written once the row is stored, so the log never names a change that did not happen.
    if (TZOLTLogin *Login = AleLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(FInserting ? 1 : 2, Login->UserName, FPatientID,
                             AleText("Allergy: ") + ShownAllergy());
    // Only after the log entry, which reads it to choose 1 for an added or 2 for a changed
    // allergy. A second save in the same window is then logged as a change.
    FInserting = false;
    AllergyMessages::Send(AllergyMessages::Saved, PKValue(), FPatientID);
}

// The base answers first; kinds 2, 3 and 4 are then overridden and others keep the base's text.
// The string for 2 is the same one RemoveAllergy passes to PrepareToDelete.
void TfrmAllergyEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("PATIENTALLERGY");
    else if (Kind == 3)
        Text = AleText("Allergy");
    else if (Kind == 4)
        Text = AleText("allergy");
}

// -- the unit's routines

void uAllergyEditor::EditAllergy(const QString &AllergyID) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmAllergyEditor)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          if (static_cast<TfrmAllergyEditor *>(AForm)->PKValue() == AllergyID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmAllergyEditor>(&Application());
    Editor->Edit(AllergyID, nullptr);
}

// Returns false with nothing written when PrepareToDelete declines. Otherwise the row stays in the
// table with ALLERGYINACTIVE 'T', today's date without a time and the user's ID. The message
// follows the transaction, so listeners that reload find the change already stored.
bool uAllergyEditor::RemoveAllergy(const QString &AllergyID, std::int32_t PatientID, bool Verify,
                                   QWidget *ParentForm) {
    if (!PrepareToDelete(Verify,
                         QCoreApplication::translate("uAllergyEditor",
                                                     "Are you sure you want to delete this "
                                                     "allergy?"),
                         ParentForm, QStringLiteral("PATIENTALLERGY"), 8))
        return false;
    TZOLTLogin *Login = AleLogin();
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Remove;
        Remove.SQL()->SetText(QStringLiteral(
            "UPDATE ChAlrg SET ALLERGYINACTIVE = 'T', REMOVEDATE = :REMOVEDATE, REMOVEUSERID = "
            ":REMOVEUSERID WHERE AllergyID = :AllergyID"));
        Remove.ParamByName(QStringLiteral("REMOVEDATE"))
            ->SetAsDateTime(TDateTime(std::floor(Date().Value())));
        Remove.ParamByName(QStringLiteral("REMOVEUSERID"))
            ->SetAsInteger(Login ? Login->UserID : -1);
        Remove.ParamByName(QStringLiteral("AllergyID"))->SetAsString(AllergyID);
        Remove.ExecSQL();
    });
    AllergyMessages::Send(AllergyMessages::Removed, AllergyID, PatientID);
    return true;
}
