/*
 * Builds and runs the window in which a prescription is written or changed, from finding the drug
 * to storing the record. Rows picked in in-memory lists are copied into the fields of cdsMain by
 * ApplyDrugSelection, and data-change events carry field values back to the boxes through
 * ShowDetails. The drug, dosage and instruction lists form a cascade: a loader fills its list
 * silently, then calls the next step itself. FFilling, FUpdatingDrug, FShowing and FEdit hold
 * handlers off while code, not the user, moves rows or sets values. SaveChanges stores the
 * prescription, quick entries, education orders and new tasks in one transaction and sends its
 * messages after the commit.
 */
#include "uMedicationEditorEx.h"
#include "uEncounterPlan.h"

#include "uAllergyInclude.h"
#include "uChartsGlobals.h"
#include "uChartsSvcClients.h"
#include "uDrugEditor.h"
#include "uMedicationData.h"
#include "uMedicationInclude.h"
#include "uMedicationSvcClients.h"
#include "uPotencyUnitCodeSelectDataFrame.h"
#include "uProcessPrescriptionsEx.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"
#include "uDiagnosisManager.h"
#include "uPatientProcedures.h"
#include "uTaskData.h"
#include "uTaskInclude.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDataList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"
#include "qnScreenKeys.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "DB/Provider.h"
#include "Log/CodeSite.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVItem.h"
#include "RichText/RVStyle.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableFormat>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

KV_DEFINE_CLASS(TfrmMedicationEditorEx, TfrmZOLTEditor)

namespace {

// Looks the text up under one fixed translation context. Qt returns the source text itself when
// there is no translation, so a missing entry shows up in English and not as a blank.
QString MeText(const char *Source) {
    return QCoreApplication::translate("uMedicationEditorEx", Source);
}

// The name under which this window's user settings are kept; the constructor loads them by it, and
// another name would leave the user's saved search mode behind.
const QString MeSettingsName = QStringLiteral("TfrmMedicationEditorEx");
const QString MeSearchItem = QStringLiteral("popSearch");
// A trade name no drug has: the search list left empty.
const QString MeNoDrugSearch = QStringLiteral("#X1#");

// Null both when the globals are gone and when nobody is logged in, so each caller tests the
// result before using it.
TZOLTLogin *MeLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// Without a login the result is -1. NewRecord writes it into USERID, and SaveChanges and
// SaveEducation put it into the tasks they create.
int MeUserID() {
    TZOLTLogin *Login = MeLogin();
    return Login ? Login->UserID : -1;
}

// How a new prescription starts on the active medication list: 0 puts it on, 1 leaves it off, and
// any other value leaves the question open, with 2 also giving the check box its third state. No
// login, no "Users" settings or no such item all count as 0, so the fallback is a prescription on
// the list.
int MeReadActiveMedDefault() {
    TZOLTLogin *Login = MeLogin();
    if (!Login)
        return 0;
    TZOLTDataList *Users = Login->ConfigList().FindByConfigName(QStringLiteral("Users"));
    TZOLTDataListItem *Item = Users ? Users->LookUp(QStringLiteral("ActiveMedDefault")) : nullptr;
    return Item ? Item->AsInteger() : 0;
}

// A negative refill count stands for PRN: PRNClick stores -1, which reads "PRN" here, while 3
// reads "3". A null field gives an empty text and not "0", so an unset count can be told from
// none.
QString MeRefillsText(const TField *Refills) {
    if (Refills->IsNull())
        return QString();
    return Refills->AsInteger() < 0 ? QStringLiteral("PRN") : Refills->AsString();
}

// A negative quantity stands for QS and is shown as such. Other values are written with up to 12
// significant digits and no trailing zeros, so 30.0 becomes "30" and 2.50 becomes "2.5"; null
// stays empty.
QString MeQuantityText(const TField *Quantity) {
    if (Quantity->IsNull())
        return QString();
    const double Value = Quantity->AsFloat();
    return Value < 0 ? QStringLiteral("QS") : QString::number(Value, 'g', 12);
}

// One column of an in-memory list. Size counts for text columns, and the number, date and boolean
// columns below pass 0.
struct TMeColumn {
    const char *Name;
    TFieldType Type;
    int Size;
};

// The columns have to be defined before CreateDataSet, which builds the empty list from them and
// opens it. Lists made here can therefore be asked IsEmpty before anything was loaded, which the
// handlers rely on. Owner owns the result.
TMemDataSet *MeNewList(TComponent *Owner, const char *Name, const std::vector<TMeColumn> &Columns) {
    auto *List = new TMemDataSet(Owner);
    List->SetName(QLatin1String(Name));
    for (const TMeColumn &C : Columns)
        List->FieldDefs().Add(QLatin1String(C.Name), C.Type, C.Size);
    List->CreateDataSet();
    return List;
}

// What a quick entry and an earlier prescription both give a new one, then a list's own.
std::vector<TMeColumn> MePrescriptionColumns(std::initializer_list<TMeColumn> Own) {
    // MeFill matches these by name with the columns of the query, so a renamed entry here would
    // silently stay empty. DISPLAY, QUANTITYDISPLAY and REFILLSDISPLAY are composed row by row in
    // the callbacks given to MeFill. CopyPrescription also reads several of the others by name,
    // which is why both kinds of list share this set.
    std::vector<TMeColumn> Columns{{"DRUGID", TFieldType::ftString, 32},
                                   {"TRADENAME", TFieldType::ftString, 150},
                                   {"DRUGFORMID", TFieldType::ftString, 32},
                                   {"DOSAGE", TFieldType::ftString, 50},
                                   {"DRUGINSTRUCTIONSID", TFieldType::ftString, 32},
                                   {"DRUGINSTRUCTIONS", TFieldType::ftString, 200},
                                   {"QUANTITY", TFieldType::ftFloat, 0},
                                   {"QUANTITYUNITS", TFieldType::ftString, 15},
                                   {"POTENCYUNITCODE", TFieldType::ftString, 15},
                                   {"REFILLS", TFieldType::ftInteger, 0},
                                   {"CHRONICMEDICATION", TFieldType::ftString, 1},
                                   {"ALLOWSUBSTITUTES", TFieldType::ftString, 1},
                                   {"DISPLAY", TFieldType::ftString, 400},
                                   {"QUANTITYDISPLAY", TFieldType::ftString, 40},
                                   {"REFILLSDISPLAY", TFieldType::ftString, 10}};
    Columns.insert(Columns.end(), Own);
    return Columns;
}

// Every row of the query into List, the fields both have; Extra fills the list's own.
void MeFill(TMemDataSet &List, TZOLTAbstractQuery &Query,
            const std::function<void(TMemDataSet &)> &Extra = {}) {
    // The query must come with its text and parameters set; it is opened and closed here. Grids
    // are kept from repainting for each row, but a caller whose list has a row handler also raises
    // FFilling, so that the half-filled list does not start the selection cascade. The list ends
    // on its first row.
    List.DisableControls();
    List.EmptyDataSet();
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        List.Append();
        for (int I = 0; I < List.FieldCount(); ++I) {
            // The list's fields lead, not the query's: a column the query does not return is left
            // unset, and extra columns of a "SELECT *" are ignored.
            TField *To = List.Fields().Fields(I);
            if (TField *From = Query.FindField(To->FieldName()))
                To->SetValue(From->Value());
        }
        // The callback runs while the new row is still being appended, after the query's values
        // are in. It can therefore build a display text from them and write it without an Edit of
        // its own.
        if (Extra)
            Extra(List);
        List.Post();
    }
    Query.Close();
    List.First();
    List.EnableControls();
}

// FieldByName is not callable on a const data set, hence the cast; the row is only read. The value
// comes from the list's current row, so callers check IsEmpty first where the list may have none.
QString MeStr(const TDataSet &List, const char *Name) {
    return const_cast<TDataSet &>(List).FieldByName(QLatin1String(Name))->AsString();
}

// Returns the column so that a caller can go on with it, such as grouping the assessment grid by
// diagnosis or turning "Selected" into a check column.
TDBGridColumn *MeColumn(TdxDBGrid *Grid, const char *Field, const QString &Caption, int Width) {
    TDBGridColumn *Column = Grid->CreateColumn(QLatin1String(Field));
    Column->SetCaption(Caption);
    Column->SetWidth(Width);
    Column->SetReadOnly(true);
    return Column;
}

// Editing in the cells is off and a click selects the entire row, since these grids are for
// choosing. The check columns of the lower tabs are toggled by their own press handler for the
// same reason.
TdxDBGrid *MeNewGrid(TComponent *Owner, QWidget *Parent, const char *Name, TDataSource *Source) {
    auto *Grid = new TdxDBGrid(Owner);
    Grid->setParent(Parent);
    Grid->setObjectName(QLatin1String(Name));
    Grid->SetOption(TDBGridOption::gopEditing, false);
    Grid->SetOption(TDBGridOption::gopRowSelect, true);
    Grid->SetDataSource(Source);
    return Grid;
}

// Gives the named picture as PNG bytes for the patient panel. Without the globals or the picture
// the result is empty, and the panel's tables then leave the picture cell blank instead of
// failing.
QByteArray MePng(const char *Name) {
    if (!ChartsGlobals())
        return {};
    const QImage Image = ChartsGlobals()->Image(QLatin1String(Name));
    if (Image.isNull())
        return {};
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

// The patient panel's sheet: its four text styles and two paragraph styles.
const TRVStyle &MePatientStyle() {
    // Built once, at the first call, and shared by the windows after that. Styles are addressed by
    // position: the order of the Text calls must follow stNormal, stHeader, stPatientName,
    // stWarning, and the two paragraph styles psNormal and psItemHeader.
    static const TRVStyle Style = [] {
        TRVStyle S;
        // Whatever styles a fresh sheet brings are dropped, so that the first one added gets
        // number 0 and the enums below fit.
        S.TextStyles.clear();
        const auto Text = [&S](const char *Name, bool Bold, QColor Color) {
            TFontInfo F;
            F.StyleName = QLatin1String(Name);
            F.FontName = QStringLiteral("Arial");
            F.Size = 8;
            F.Bold = Bold;
            F.Color = Color;
            S.TextStyles.push_back(F);
        };
        Text("Normal text", false, Qt::black);
        Text("Header text", true, Qt::black);
        Text("Patient Name", true, Qt::black);
        Text("Warning Text", false, Qt::red);
        S.ParaStyles.clear();
        TParaInfo Para;
        Para.StyleName = QStringLiteral("Paragraph Style");
        S.ParaStyles.push_back(Para);
        TParaInfo Header;
        Header.StyleName = QStringLiteral("Item Header");
        Header.BackColor = QColor(0xF0, 0xF0, 0xF0);
        S.ParaStyles.push_back(Header);
        return S;
    }();
    return Style;
}
// Positions in the TextStyles built above, not free numbers: a style inserted in the middle there
// shifts the ones after it and has to be inserted here at the same place.
enum { stNormal, stHeader, stPatientName, stWarning };
enum { psNormal, psItemHeader };

} // namespace

// -- the window

TfrmMedicationEditorEx::TfrmMedicationEditorEx(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , FdatMed(std::make_unique<TdatMedicationData>())
    , FDrugSvc(std::make_unique<TDrugSvcClient>())
    , FMedFormHandler(std::make_unique<TZOLTFormHandler>()) {
    FMedFormHandler->SetMainForm(this);
    SetCaption(MeText("Medication"));
    TableName = QStringLiteral("ChMed");
    SetKeyField(QStringLiteral("MEDICATIONID"));
    cdsMain->FieldDefs().Add(QStringLiteral("MEDICATIONID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(1180);
    SetClientHeight(720);
    FSearchReceiver = NewSearchSelectForwarder(this, this);
    // Read before the controls exist because the next steps and each NewRecord depend on it.
    FActiveMedDefault = MeReadActiveMedDefault();
    BuildControls();
    // The third state is offered only when the user's setting leaves the question open. A new
    // prescription then starts with a null CHRONICMEDICATION, shown as partially checked, and
    // CheckValidity refuses it until the box is decided.
    chkIncludeActive->setTristate(FActiveMedDefault == 2);
    // A null field means that the whole record may have changed and refreshes all the boxes; a
    // named field refreshes only its own. BuildControls has to run first, as ShowDetails touches
    // the boxes without testing them.
    dsrMain->OnDataChange = [this](TObject *, TField *Changed) { ShowDetails(Changed); };
    // The callback declares the search mode item with 0, "Contains", as its value. The lookup just
    // below relies on that item being there whenever the settings are.
    FSettings = ZOLTUserFormSettings(MeSettingsName, [](TZOLTDataList &List) {
        List.AddConfigItem(MeSearchItem, std::int32_t(0));
    });
    SetSearchMode(FSettings ? FSettings->LookUp(MeSearchItem)->AsInteger() : 0);
    {
        // Signals are held back so that choosing the first page loads nothing: cdsMain has no open
        // record yet. AfterOpenDatasetsAndGetData loads the page once there is one.
        const QSignalBlocker Quiet(pgcChoose);
        pgcChoose->setCurrentIndex(cpSearch);
    }
    pgcLower->setCurrentIndex(ltPrescription);
}

// Defined here and not in the class because the unique pointers among the members need the
// complete types of what they delete, which the includes of this file provide.
TfrmMedicationEditorEx::~TfrmMedicationEditorEx() = default;

// Looks the field up by name in the edited record at each call, so the pointer is best used at
// once and not kept across a reopening of cdsMain.
TField *TfrmMedicationEditorEx::Field(const char *Name) const {
    return cdsMain->FieldByName(QLatin1String(Name));
}

// The order of building matters. The assessment page shows the quick list that the search page
// creates, so the search page comes first, and each lower list and its data source are made before
// the tab that displays them.
void TfrmMedicationEditorEx::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Split = new QSplitter(Qt::Vertical, Client);
    Split->setObjectName(QStringLiteral("splMain"));
    Layout->addWidget(Split);

    // -- the upper half: the choosing pages and the patient beside them
    auto *Upper = new QWidget(Split);
    auto *UpperLayout = new QHBoxLayout(Upper);
    UpperLayout->setContentsMargins(0, 0, 0, 0);
    auto *Choosing = new QWidget(Upper);
    auto *ChoosingLayout = new QVBoxLayout(Choosing);
    ChoosingLayout->setContentsMargins(0, 0, 0, 0);
    pgcChoose = new QTabWidget(Choosing);
    pgcChoose->setObjectName(QStringLiteral("pgcChoose"));
    pgcChoose->addTab(BuildSearchPage(), MeText("Search / Quick"));
    pgcChoose->addTab(BuildRefillPage(), MeText("Refill"));
    pgcChoose->addTab(BuildAssessmentPage(), MeText("By Assessment"));
    // The filter catches the resizing of the pages, on which the drug list's width depends in
    // quick mode.
    pgcChoose->installEventFilter(this);
    // Connected after the pages are added, because adding the first tab already changes the
    // current index, and the handler would then query for a record that is not open.
    QObject::connect(pgcChoose, &QTabWidget::currentChanged, this,
                     [this](int) { Guarded([&] { ChoosePageChanged(); }); });
    ChoosingLayout->addWidget(pgcChoose, 1);
    auto *Labels = new QGridLayout;
    const auto Label = [&](const char *Name, int Row, int Column) {
        auto *L = new QLabel(Choosing);
        L->setObjectName(QLatin1String(Name));
        L->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Labels->addWidget(L, Row, Column);
        return L;
    };
    // The choice on its own lines, what the server says of it below.
    lblSelectedDrug = Label("lblSelectedDrug", 0, 0);
    QFont Bold = lblSelectedDrug->font();
    Bold.setBold(true);
    lblSelectedDrug->setFont(Bold);
    lblInstructions = Label("lblInstructions", 1, 0);
    lblInstructions->setWordWrap(true);
    lblEPrescribe = Label("lblEPrescribe", 2, 0);
    lblEPrescribe->setWordWrap(true);
    lblFormularyStatus = Label("lblFormularyStatus", 2, 1);
    Labels->setColumnStretch(0, 1);
    ChoosingLayout->addLayout(Labels);
    UpperLayout->addWidget(Choosing, 3);
    rvwPatient = new TRichViewEdit(Upper);
    rvwPatient->setObjectName(QStringLiteral("rvwPatient"));
    rvwPatient->setReadOnly(true);
    rvwPatient->SetStyle(MePatientStyle());
    rvwPatient->setMinimumWidth(240);
    rvwPatient->setMaximumWidth(300);
    UpperLayout->addWidget(rvwPatient, 1);

    // -- the lower half
    pgcLower = new QTabWidget(Split);
    pgcLower->setObjectName(QStringLiteral("pgcLower"));
    pgcLower->addTab(BuildPrescriptionPage(), MeText("Prescription"));
    // The list comes before its page: BuildSelectionPage receives it by pointer and picks the data
    // source by comparing with it.
    memEducation = MeNewList(this, "memEducation",
                             {{"SELECTED", TFieldType::ftBoolean, 0},
                              {"PATIENTEDUCATIONID", TFieldType::ftString, 32},
                              {"PATIENTEDUCATIONNAME", TFieldType::ftString, 100},
                              {"PATIENTEDUCATIONLANG", TFieldType::ftString, 32},
                              {"LANGUAGENAME", TFieldType::ftString, 50}});
    dsrEducation = new TDataSource(this);
    dsrEducation->SetDataSet(memEducation);
    pgcLower->addTab(BuildSelectionPage("Education", tbrEducation, grdEducation, memEducation,
                                        MeText("Patient Education"), "PATIENTEDUCATIONNAME"),
                     MeText("Select Education"));
    MeColumn(grdEducation, "LANGUAGENAME", MeText("Language"), 120);
    memAssessments = MeNewList(this, "memAssessments",
                               {{"SELECTED", TFieldType::ftBoolean, 0},
                                {"DIAGNOSISCODENAME", TFieldType::ftString, 250},
                                {"DIAGNOSISCODE", TFieldType::ftString, 15}});
    // The list sorts itself by diagnosis name, as the query in LoadAssessmentList sets no order of
    // its own.
    memAssessments->SetIndexFieldNames(QStringLiteral("DIAGNOSISCODENAME"));
    dsrAssessments = new TDataSource(this);
    dsrAssessments->SetDataSet(memAssessments);
    pgcLower->addTab(BuildSelectionPage("Assessments", tbrAssessments, grdAssessments,
                                        memAssessments, MeText("Diagnosis"), "DIAGNOSISCODENAME"),
                     MeText("Relate to Assessment"));
    QObject::connect(pgcLower, &QTabWidget::currentChanged, this,
                     [this](int Index) { Guarded([&] { LowerTabChanged(Index); }); });
    Split->setStretchFactor(0, 3);
    Split->setStretchFactor(1, 2);
}

// Makes the three lists of the "All" view, drugs, dosages and instructions, and the quick list
// that takes the place of the last two. The lists are members, and the quick list is used again by
// the assessment page.
QWidget *TfrmMedicationEditorEx::BuildSearchPage() {
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("tshSearch"));
    auto *Layout = new QVBoxLayout(Page);
    auto *Bar = new QHBoxLayout;
    edtSearch = new QLineEdit(Page);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->installEventFilter(this);
    btnKeyPad = new QToolButton(Page);
    btnKeyPad->setObjectName(QStringLiteral("btnKeyPad"));
    btnKeyPad->setArrowType(Qt::DownArrow);
    btnKeyPad->setToolTip(MeText("Screen Keys"));
    QObject::connect(btnKeyPad, &QToolButton::clicked, this,
                     [this] { Guarded([&] { ShowKeyPad(); }); });
    btnGo = new QPushButton(MeText("Go"), Page);
    btnGo->setObjectName(QStringLiteral("btnGo"));
    QObject::connect(btnGo, &QPushButton::clicked, this,
                     [this] { Guarded([&] { SearchDrugs(); }); });
    btnSearchMode = new QToolButton(Page);
    btnSearchMode->setObjectName(QStringLiteral("btnSearchMode"));
    btnSearchMode->setPopupMode(QToolButton::InstantPopup);
    btnSearchMode->setToolButtonStyle(Qt::ToolButtonTextOnly);
    popSearch = new QMenu(btnSearchMode);
    popSearch->setObjectName(QStringLiteral("popSearch"));
    itmContains = popSearch->addAction(MeText("Contains"));
    itmContains->setObjectName(QStringLiteral("itmContains"));
    itmBeginsWith = popSearch->addAction(MeText("Begins With"));
    itmBeginsWith->setObjectName(QStringLiteral("itmBeginsWith"));
    for (QAction *Mode : {itmContains, itmBeginsWith})
        Mode->setCheckable(true);
    popSearch->addSeparator();
    itmMakeDefault = popSearch->addAction(MeText("Make current selection the default"));
    itmMakeDefault->setObjectName(QStringLiteral("itmMakeDefault"));
    // The two modes are separate checkable actions with no group to exclude each other, and a
    // click flips just the one clicked. SetSearchMode sets both marks again, so choosing the mode
    // that is already on does not leave both unchecked.
    QObject::connect(itmContains, &QAction::triggered, this,
                     [this] { Guarded([&] { SetSearchMode(0); }); });
    QObject::connect(itmBeginsWith, &QAction::triggered, this,
                     [this] { Guarded([&] { SetSearchMode(1); }); });
    QObject::connect(itmMakeDefault, &QAction::triggered, this,
                     [this] { Guarded([&] { MakeSearchModeDefault(); }); });
    btnSearchMode->setMenu(popSearch);
    // Room for the longer mode and the menu's arrow.
    btnSearchMode->setMinimumWidth(
        btnSearchMode->fontMetrics().horizontalAdvance(itmBeginsWith->text()) + 30);
    auto *lblSearch = new QLabel(MeText("&Drug"), Page);
    lblSearch->setBuddy(edtSearch);
    Bar->addWidget(lblSearch);
    Bar->addWidget(edtSearch, 1);
    Bar->addWidget(btnKeyPad);
    Bar->addWidget(btnGo);
    Bar->addWidget(btnSearchMode);
    rbAll = new QRadioButton(MeText("All"), Page);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbQuick = new QRadioButton(MeText("Quick"), Page);
    rbQuick->setObjectName(QStringLiteral("rbQuick"));
    rbAll->setChecked(true);
    // The clicked signal comes from the user alone and not from setChecked, so SetQuickMode can
    // move the buttons itself without being called back.
    QObject::connect(rbAll, &QRadioButton::clicked, this,
                     [this] { Guarded([&] { SetQuickMode(false); }); });
    QObject::connect(rbQuick, &QRadioButton::clicked, this,
                     [this] { Guarded([&] { SetQuickMode(true); }); });
    Bar->addSpacing(12);
    Bar->addWidget(rbAll);
    Bar->addWidget(rbQuick);
    Layout->addLayout(Bar);

    // The search list comes whole from its query through a provider: it may be long.
    qryChDrugs = new TZOLTAbstractQuery(this);
    qryChDrugs->SetName(QStringLiteral("qryChDrugs"));
    // The name is upper-cased on the database side, so the parameter has to arrive in upper case
    // as well, which SearchDrugs sees to. Inactive drugs are left out, even when an older
    // prescription is being edited.
    qryChDrugs->SQL()->SetText(QStringLiteral("SELECT DrugID, TradeName, EXT_DRUG_ID FROM ChDrugs\n"
                                              "WHERE UPPER(TradeName) LIKE :TradeName\n"
                                              "AND DrugInactive = 'F'\n"
                                              "ORDER BY TradeName"));
    qryChDrugs->ParamByName(QStringLiteral("TradeName"))->SetDataType(TFieldType::ftString);
    auto *dspChDrugs = new TDataSetProvider(this);
    dspChDrugs->SetDataSet(qryChDrugs);
    auto *Drugs = new TClientDataSet(this);
    Drugs->SetName(QStringLiteral("cdsChDrugs"));
    Drugs->SetProvider(dspChDrugs);
    cdsChDrugs = Drugs;
    cdsCHDRFORM = MeNewList(this, "cdsCHDRFORM",
                            {{"DRUGFORMID", TFieldType::ftString, 32},
                             {"DRUGID", TFieldType::ftString, 32},
                             {"DOSAGE", TFieldType::ftString, 50},
                             {"DOSAGEFORM", TFieldType::ftString, 30},
                             {"DISPLAY", TFieldType::ftString, 90}});
    cdsCHDRINS = MeNewList(this, "cdsCHDRINS",
                           {{"DRUGINSTRUCTIONSID", TFieldType::ftString, 32},
                            {"DRUGINSTRUCTIONS", TFieldType::ftString, 200}});
    // One list with two readers: the search page fills it with the quick entries of the current
    // drug, the assessment page with those matching diagnoses. Changing pages therefore has to
    // reload it, and the two must not be taken to be independent.
    cdsChDrQk =
        MeNewList(this, "cdsChDrQk",
                  MePrescriptionColumns({{"DRUGQUICKID", TFieldType::ftString, 32},
                                         {"DOSAGEFORM", TFieldType::ftString, 30},
                                         {"DIAGNOSISCODE", TFieldType::ftString, 15},
                                         {"DIAGNOSISCODENAME", TFieldType::ftString, 250},
                                         {"DIAGNOSISCODEANDNAME", TFieldType::ftString, 270},
                                         {"SECONDLINE", TFieldType::ftString, 260}}));
    // Joins a list to the cascade. A change without a field means another row or new contents and
    // goes to ListRowChanged; a change of a single field is ignored, since the selection has not
    // moved.
    const auto Source = [this](TMemDataSet *List) {
        auto *S = new TDataSource(this);
        S->SetDataSet(List);
        S->OnDataChange = [this, List](TObject *, TField *Changed) {
            if (!Changed)
                Guarded([&] { ListRowChanged(List); });
        };
        return S;
    };
    dsrChDrugs = Source(cdsChDrugs);
    dsrCHDRFORM = Source(cdsCHDRFORM);
    dsrCHDRINS = Source(cdsCHDRINS);
    dsrChDrQk = Source(cdsChDrQk);

    auto *Lists = new QHBoxLayout;
    grdDrugs = MeNewGrid(this, Page, "grdDrugs", dsrChDrugs);
    MeColumn(grdDrugs, "TRADENAME", MeText("Drug"), 200);
    grdDrugs->setFixedWidth(221);
    Lists->addWidget(grdDrugs);
    // The dosages and instructions sit together on one panel, so that ShowAllOrQuick can swap them
    // for the quick grid with a single call each way.
    pnlAll = new QWidget(Page);
    pnlAll->setObjectName(QStringLiteral("pnlAll"));
    auto *AllLayout = new QHBoxLayout(pnlAll);
    AllLayout->setContentsMargins(0, 0, 0, 0);
    grdDosages = MeNewGrid(this, pnlAll, "grdDosages", dsrCHDRFORM);
    MeColumn(grdDosages, "DISPLAY", MeText("Dosage"), 200);
    AllLayout->addWidget(grdDosages, 1);
    auto *InstructionBox = new QVBoxLayout;
    grdInstructions = MeNewGrid(this, pnlAll, "grdInstructions", dsrCHDRINS);
    MeColumn(grdInstructions, "DRUGINSTRUCTIONS", MeText("Instructions"), 300);
    InstructionBox->addWidget(grdInstructions, 1);
    btnAddInstruction = new QPushButton(MeText("Add"), pnlAll);
    btnAddInstruction->setObjectName(QStringLiteral("btnAddInstruction"));
    QObject::connect(btnAddInstruction, &QPushButton::clicked, this,
                     [this] { Guarded([&] { AddInstructionClick(); }); });
    InstructionBox->addWidget(btnAddInstruction, 0, Qt::AlignLeft);
    AllLayout->addLayout(InstructionBox, 1);
    Lists->addWidget(pnlAll, 1);
    grdQuick = MeNewGrid(this, Page, "grdQuick", dsrChDrQk);
    MeColumn(grdQuick, "QUANTITYDISPLAY", MeText("Quantity"), 80);
    MeColumn(grdQuick, "REFILLSDISPLAY", MeText("Refills"), 50);
    MeColumn(grdQuick, "DISPLAY", MeText("Dosage, Instructions"), 400);
    popQuick = new QMenu(this);
    popQuick->setObjectName(QStringLiteral("popQuick"));
    itmRemoveQuick = popQuick->addAction(MeText("Remove Quick"));
    itmRemoveQuick->setObjectName(QStringLiteral("itmRemoveQuick"));
    QObject::connect(itmRemoveQuick, &QAction::triggered, this,
                     [this] { Guarded([&] { RemoveQuickClick(); }); });
    QObject::connect(popQuick, &QMenu::aboutToShow, this,
                     [this] { itmRemoveQuick->setEnabled(!cdsChDrQk->IsEmpty()); });
    // The position delivered for a scrolling view refers to its viewport, so it is mapped from
    // there; mapping it from the grid would place the menu off by the height of the header.
    grdQuick->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdQuick, &QWidget::customContextMenuRequested, this,
                     [this](QPoint At) { popQuick->popup(grdQuick->viewport()->mapToGlobal(At)); });
    grdQuick->hide();
    Lists->addWidget(grdQuick, 1);
    Layout->addLayout(Lists, 1);
    return Page;
}

QWidget *TfrmMedicationEditorEx::BuildRefillPage() {
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("tshRefill"));
    auto *Layout = new QVBoxLayout(Page);
    auto *Bar = new QHBoxLayout;
    cbxRefillFilter = new QComboBox(Page);
    cbxRefillFilter->setObjectName(QStringLiteral("cbxRefillFilter"));
    // LoadRefills goes by the position of these entries: 0 takes chronic medications, 1 the
    // others, 2 both. They are added before the signal is connected, so the first entry becoming
    // current does not start a query.
    cbxRefillFilter->addItems({MeText("Active medications"), MeText("Inactive"), MeText("All")});
    QObject::connect(cbxRefillFilter, &QComboBox::currentIndexChanged, this,
                     [this](int) { Guarded([&] { RefillFilterChanged(); }); });
    auto *Show = new QLabel(MeText("&Show"), Page);
    Show->setBuddy(cbxRefillFilter);
    Bar->addWidget(Show);
    Bar->addWidget(cbxRefillFilter);
    Bar->addStretch(1);
    Layout->addLayout(Bar);
    cdsRefill = MeNewList(this, "cdsRefill",
                          MePrescriptionColumns({{"MEDICATIONID", TFieldType::ftString, 32},
                                                 {"GROUPNAME", TFieldType::ftString, 50},
                                                 {"REFILLDATE", TFieldType::ftDateTime, 0},
                                                 {"LASTREFILL", TFieldType::ftString, 10}}));
    dsrRefill = new TDataSource(this);
    dsrRefill->SetDataSet(cdsRefill);
    // The refill grid has no further lists behind it, so a new row goes straight to
    // ApplyDrugSelection by way of ListRowChanged.
    dsrRefill->OnDataChange = [this](TObject *, TField *Changed) {
        if (!Changed)
            Guarded([&] { ListRowChanged(cdsRefill); });
    };
    grdRefill = MeNewGrid(this, Page, "grdRefill", dsrRefill);
    MeColumn(grdRefill, "TRADENAME", MeText("Drug"), 150);
    MeColumn(grdRefill, "DISPLAY", MeText("Dosage, Instructions"), 330);
    MeColumn(grdRefill, "QUANTITYDISPLAY", MeText("Quantity"), 90);
    MeColumn(grdRefill, "REFILLSDISPLAY", MeText("Refill"), 50);
    MeColumn(grdRefill, "LASTREFILL", MeText("Last Refill"), 80);
    Layout->addWidget(grdRefill, 1);
    return Page;
}

QWidget *TfrmMedicationEditorEx::BuildAssessmentPage() {
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("tshAssessment"));
    auto *Layout = new QVBoxLayout(Page);
    auto *Bar = new QHBoxLayout;
    // All three views share one handler, which looks at the buttons to see which of them is on.
    // Since it listens to clicks, the buttons can be preset in code without loading anything.
    const auto Radio = [&](const char *Name, const char *Caption) {
        auto *R = new QRadioButton(MeText(Caption), Page);
        R->setObjectName(QLatin1String(Name));
        QObject::connect(R, &QRadioButton::clicked, this,
                         [this] { Guarded([&] { AssessmentViewChanged(); }); });
        Bar->addWidget(R);
        return R;
    };
    rbEncounterAssessments = Radio("rbEncounterAssessments", "Encounter Assessments");
    rbAllActive = Radio("rbAllActive", "All Active");
    rbAssessSearch = Radio("rbAssessSearch", "Search");
    rbEncounterAssessments->setChecked(true);
    Bar->addStretch(1);
    Layout->addLayout(Bar);
    pnlAssessSearch = new QWidget(Page);
    pnlAssessSearch->setObjectName(QStringLiteral("pnlAssessSearch"));
    auto *SearchLayout = new QHBoxLayout(pnlAssessSearch);
    SearchLayout->setContentsMargins(0, 0, 0, 0);
    lblAssessDiagnosis = new QLabel(MeText("No Diagnosis Selected"), pnlAssessSearch);
    lblAssessDiagnosis->setObjectName(QStringLiteral("lblAssessDiagnosis"));
    btnAssessSearch = new QPushButton(MeText("Select Diagnosis"), pnlAssessSearch);
    btnAssessSearch->setObjectName(QStringLiteral("btnAssessSearch"));
    QObject::connect(btnAssessSearch, &QPushButton::clicked, this,
                     [this] { Guarded([&] { SearchAssessmentClick(); }); });
    SearchLayout->addWidget(lblAssessDiagnosis, 1);
    SearchLayout->addWidget(btnAssessSearch);
    pnlAssessSearch->hide();
    Layout->addWidget(pnlAssessSearch);
    // Shows the search page's quick list through the same data source, so that source must exist
    // by now. Its rows are grouped under their diagnosis, with the SECONDLINE text of MeQuickRow
    // as a preview below each.
    grdAssessQuick = MeNewGrid(this, Page, "grdAssessQuick", dsrChDrQk);
    MeColumn(grdAssessQuick, "DIAGNOSISCODEANDNAME", MeText("Diagnosis"), 200)->SetGroupIndex(0);
    MeColumn(grdAssessQuick, "DISPLAY", MeText("Dosage"), 300);
    MeColumn(grdAssessQuick, "QUANTITYDISPLAY", MeText("Quantity"), 90);
    MeColumn(grdAssessQuick, "REFILLSDISPLAY", MeText("Refills"), 60);
    grdAssessQuick->SetPreviewFieldName(QStringLiteral("SECONDLINE"));
    grdAssessQuick->SetShowPreview(true);
    Layout->addWidget(grdAssessQuick, 1);
    return Page;
}

QWidget *TfrmMedicationEditorEx::BuildPrescriptionPage() {
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("tshPrescription"));
    auto *Grid = new QGridLayout(Page);
    const auto Caption = [&](const char *Text, QWidget *Buddy, int Row, int Column) {
        auto *L = new QLabel(MeText(Text), Page);
        L->setBuddy(Buddy);
        Grid->addWidget(L, Row, Column);
        return L;
    };
    edtQuantity = NewDBEdit(QStringLiteral("edtQuantity"), QStringLiteral("QUANTITY"));
    edtQuantity->setParent(Page);
    // Watched so that the letter E can be kept out of the quantity, which would otherwise read as
    // an exponent.
    edtQuantity->installEventFilter(this);
    Caption("&Quantity", edtQuantity, 0, 0);
    Grid->addWidget(edtQuantity, 0, 1);
    // Only reflects a negative quantity, as set in ShowDetails. It is disabled and hidden here, so
    // the user cannot set QS with it.
    chkQS = new QCheckBox(MeText("QS"), Page);
    chkQS->setObjectName(QStringLiteral("chkQS"));
    chkQS->setEnabled(false);
    chkQS->hide();
    Grid->addWidget(chkQS, 0, 2);
    fraUnits = TZOLTSelectDataFrame::CreateBound<TPotencyUnitCodeSelectDataFrame>(
        this, dsrMain, QStringLiteral("POTENCYUNITCODE"));
    fraUnits->setObjectName(QStringLiteral("fraUnits"));
    fraUnits->setParent(Page);
    Caption("&Units", fraUnits, 0, 3);
    Grid->addWidget(fraUnits, 0, 4);
    edtRefills = NewDBEdit(QStringLiteral("edtRefills"), QStringLiteral("REFILLS"));
    edtRefills->setParent(Page);
    Caption("&Refills", edtRefills, 1, 0);
    Grid->addWidget(edtRefills, 1, 1);
    chkPRN = new QCheckBox(MeText("PRN"), Page);
    chkPRN->setObjectName(QStringLiteral("chkPRN"));
    QObject::connect(chkPRN, &QCheckBox::clicked, this, [this] { Guarded([&] { PRNClick(); }); });
    Grid->addWidget(chkPRN, 1, 2);
    fdpThrough = new TKelDBDatePicker(this);
    fdpThrough->setObjectName(QStringLiteral("fdpThrough"));
    fdpThrough->setParent(Page);
    fdpThrough->SetDataSource(dsrMain);
    fdpThrough->SetDataField(QStringLiteral("REFILLWARNING"));
    Caption("&Through", fdpThrough, 1, 3);
    Grid->addWidget(fdpThrough, 1, 4);
    edtGroup = NewDBEdit(QStringLiteral("edtGroup"), QStringLiteral("GROUPNAME"));
    edtGroup->setParent(Page);
    edtGroup->setMaxLength(50);
    Caption("&Group", edtGroup, 2, 0);
    Grid->addWidget(edtGroup, 2, 1, 1, 2);
    const auto Check = [&](const char *Name, const char *Text) {
        auto *C = new QCheckBox(MeText(Text), Page);
        C->setObjectName(QLatin1String(Name));
        return C;
    };
    chkAllowSubstitutes = Check("chkAllowSubstitutes", "Allow Substitutes");
    chkSamplesGiven = Check("chkSamplesGiven", "Samples Given");
    chkIncludeActive = Check("chkIncludeActive", "Include in Active Medication List");
    chkSaveAsQuick = Check("chkSaveAsQuick", "Save as Quick");
    // Ties a check box to a "T"/"F" column. ShowDetails brings the value back the other way, and
    // FShowing stops a click handler from writing while it does so. EditMode comes first, as a
    // field can be set only while the record is being edited.
    const auto Flag = [this](QCheckBox *Box, const char *Column) {
        QObject::connect(Box, &QCheckBox::clicked, this, [this, Box, Column] {
            Guarded([&] {
                if (FShowing || !cdsMain->Active())
                    return;
                ZOLTDBLib::EditMode(cdsMain);
                Field(Column)->SetAsString(Box->isChecked() ? QStringLiteral("T")
                                                            : QStringLiteral("F"));
            });
        });
    };
    Flag(chkAllowSubstitutes, "ALLOWSUBSTITUTES");
    Flag(chkSamplesGiven, "SAMPLESGIVEN");
    // Not one of the plain flags above, because this box may have three states and the middle one
    // has to be stored as null.
    QObject::connect(chkIncludeActive, &QCheckBox::clicked, this, [this] {
        Guarded([&] {
            if (FShowing || !cdsMain->Active())
                return;
            ZOLTDBLib::EditMode(cdsMain);
            TField *Chronic = Field("CHRONICMEDICATION");
            switch (chkIncludeActive->checkState()) {
            case Qt::Checked:
                Chronic->SetAsString(QStringLiteral("T"));
                break;
            case Qt::Unchecked:
                Chronic->SetAsString(QStringLiteral("F"));
                break;
            // The undecided state clears the field. An "F" here would be taken as an answer, and
            // CheckValidity would no longer ask for one.
            default:
                Chronic->Clear();
            }
        });
    });
    Grid->addWidget(chkAllowSubstitutes, 2, 3);
    Grid->addWidget(chkSamplesGiven, 3, 0, 1, 2);
    edtSamplesQty = NewDBEdit(QStringLiteral("edtSamplesQty"), QStringLiteral("SAMPLESGIVENNUM"));
    edtSamplesQty->setParent(Page);
    // The label is kept in a member because ShowDetails hides it together with its edit while no
    // samples are given.
    lblSamplesQty = Caption("Q&ty", edtSamplesQty, 3, 2);
    Grid->addWidget(edtSamplesQty, 3, 3);
    Grid->addWidget(chkIncludeActive, 4, 0, 1, 3);
    Grid->addWidget(chkSaveAsQuick, 4, 3);
    memNotes = new QPlainTextEdit(Page);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setMaximumHeight(60);
    // The box is not bound to the field: WriteNotes carries the text there at each change and
    // ShowDetails carries it back.
    QObject::connect(memNotes, &QPlainTextEdit::textChanged, this,
                     [this] { Guarded([&] { WriteNotes(); }); });
    Caption("&Notes to Pharmacist", memNotes, 5, 0);
    Grid->addWidget(memNotes, 5, 1, 1, 4);
    Grid->setColumnStretch(1, 1);
    Grid->setColumnStretch(4, 1);
    Grid->setRowStretch(6, 1);
    return Page;
}

// Builds the page for ticking rows, used for both education and assessments. Bar and Grid are
// references to the window's members and are set here, so the caller can use them as soon as the
// call returns, as the education page does to add its language column.
QWidget *TfrmMedicationEditorEx::BuildSelectionPage(const char *Name, QToolBar *&Bar,
                                                    TdxDBGrid *&Grid, TMemDataSet *List,
                                                    const QString &Caption, const char *Field) {
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("tsh") + QLatin1String(Name));
    auto *Layout = new QVBoxLayout(Page);
    Bar = new QToolBar(Page);
    Bar->setObjectName(QStringLiteral("tbr") + QLatin1String(Name));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Numbers the buttons in the order of the texts: 0 selects all, 1 none, 2 inverts. SelectAll
    // goes by these numbers, so reordering the texts alone would swap what the buttons do.
    int How = 0;
    for (const char *Text : {"Select All", "Select None", "Invert"}) {
        QAction *A = Bar->addAction(MeText(Text));
        // The name is made from the text without its spaces and the page's name, so "Select All"
        // on the education page becomes "itmSelectAllEducation".
        A->setObjectName(QStringLiteral("itm") + QString::fromLatin1(Text).remove(u' ') +
                         QLatin1String(Name));
        QObject::connect(A, &QAction::triggered, this,
                         [this, List, How] { Guarded([&] { SelectAll(List, How); }); });
        ++How;
    }
    Layout->addWidget(Bar);
    TDataSource *Source = List == memEducation ? dsrEducation : dsrAssessments;
    Grid = MeNewGrid(this, Page, (QStringLiteral("grd") + QLatin1String(Name)).toLatin1(), Source);
    // This column has to be the first, because the press handler below recognises it by column 0.
    MeColumn(Grid, "SELECTED", MeText("Selected"), 70)->SetKind(TDBGridColumnKind::gckCheck);
    MeColumn(Grid, Field, Caption, 360);
    // A plain pointer for the handler to keep: Grid is a reference parameter, and the handler runs
    // long after this call has returned.
    TdxDBGrid *Shown = Grid;
    // A press in the "Selected" column toggles the row it is on.
    QObject::connect(Grid, &QAbstractItemView::pressed, this, [Shown, List](const QModelIndex &At) {
        Guarded([&] {
            // Presses in other columns just select the row, and an empty list has no row whose
            // field could be edited.
            if (At.column() != 0 || List->IsEmpty())
                return;
            TField *Selected = List->FieldByName(QStringLiteral("SELECTED"));
            // By the time of the press the grid has to have made the pressed row current, since
            // the toggle acts on the list's current row and not on the index delivered.
            List->Edit();
            Selected->SetAsBoolean(!Selected->AsBoolean());
            List->Post();
            Shown->viewport()->update();
        });
    });
    Layout->addWidget(Grid, 1);
    return Page;
}

bool TfrmMedicationEditorEx::eventFilter(QObject *Watched, QEvent *Event) {
    // Only the width of the drug list is worked out again; the event itself goes on to the tab
    // widget.
    if (Watched == pgcChoose && Event->type() == QEvent::Resize)
        ShowAllOrQuick();
    if (Event->type() == QEvent::KeyPress) {
        auto *Key = static_cast<QKeyEvent *>(Event);
        // Swallowing the key keeps a text such as "1E5" from being typed as a quantity.
        if (Watched == edtQuantity && (Key->key() == Qt::Key_E))
            return true;
        if (Watched == edtSearch) {
            // Tab and Enter stay in the search box whether or not they start a search. Enter would
            // otherwise reach the window beyond it, and Tab would leave the box before the drug
            // list has its answer.
            const bool Stays = Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Return ||
                               Key->key() == Qt::Key_Enter;
            // A search needs a text that was changed since the last one and is not blank. Typing
            // "asp" and pressing Enter searches and clears the modified mark; a second Enter is
            // then swallowed without another query. Down also starts a search for changed text,
            // but otherwise keeps its normal meaning.
            const bool Searches = edtSearch->isModified() &&
                                  !edtSearch->text().trimmed().isEmpty() &&
                                  (Stays || Key->key() == Qt::Key_Down);
            if (Searches)
                Guarded([&] { SearchDrugs(); });
            // Tab and Enter are the box's own: they never move the focus on.
            if (Searches || Stays)
                return true;
        }
    }
    // Tab stays in the search box for its own handler above.
    if (Event->type() == QEvent::ShortcutOverride && Watched == edtSearch) {
        // Accepting the override makes Qt deliver the key to the box as an ordinary key press
        // instead of trying it as a shortcut. The press then arrives in the branch above.
        auto *Key = static_cast<QKeyEvent *>(Event);
        if (Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Return ||
            Key->key() == Qt::Key_Enter)
            Event->accept();
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// Opens a keypad below the search box for use without a keyboard. As a popup it closes on a click
// outside, and closing deletes it together with its keys, so each click on the button builds a new
// one.
void TfrmMedicationEditorEx::ShowKeyPad() {
    auto *Pad = new QFrame(this, Qt::Popup);
    Pad->setObjectName(QStringLiteral("pnlKeyPad"));
    Pad->setAttribute(Qt::WA_DeleteOnClose);
    auto *Layout = new QVBoxLayout(Pad);
    Layout->setContentsMargins(2, 2, 2, 2);
    auto *Keys = new TqnScreenKeys(nullptr);
    Keys->setParent(Pad);
    Keys->setObjectName(QStringLiteral("keyPad"));
    // The keys send no key strokes of their own: the popup holds the focus, so strokes would not
    // reach the search box. OnClickKey changes its text instead.
    Keys->SetSimulateKeyStroke(false);
    Keys->SetButtonsPerRow(10);
    Keys->OnClickKey = [this](TObject *, QChar Key) {
        Guarded([&] {
            QString Text = edtSearch->text();
            // Character 8 is the backspace and takes the last character off; on an empty text this
            // does nothing.
            if (Key == QChar(8))
                Text.chop(1);
            else
                Text += Key;
            edtSearch->setText(Text);
            // Setting the text in code clears the box's modified mark. It is set again here, as
            // Enter in the box starts no search without it.
            edtSearch->setModified(true);
        });
    };
    Keys->setMinimumSize(edtSearch->width() + btnKeyPad->width(), 150);
    Layout->addWidget(Keys);
    Pad->move(edtSearch->mapToGlobal(QPoint(0, edtSearch->height())));
    Pad->show();
}

// -- opening

bool TfrmMedicationEditorEx::Add(const QString &EncounterID, const QString &RefillID,
                                 const QString &LimitToPharmacyName,
                                 const QString &LimitToPharmacyID, const QString &RxReferenceNumber,
                                 const QString &RefillResponseID, QWidget *AParentForm,
                                 int LocationID, int DoctorID, std::int32_t PatientID,
                                 const QString &GroupID) {
    // The members are filled before the base class takes over, because NewRecord and the loaders
    // read them while the new record is being set up.
    FEncounterID = EncounterID;
    FRefillID = RefillID;
    FLimitToPharmacyName = LimitToPharmacyName;
    FLimitToPharmacyID = LimitToPharmacyID;
    FRxReferenceNumber = RxReferenceNumber;
    FRefillResponseID = RefillResponseID;
    FLocationID = LocationID;
    FDoctorID = DoctorID;
    FPatientID = PatientID;
    FGroupID = GroupID;
    // In this mode the buttons for saving and staying, or saving and adding another, are left out:
    // SaveChanges moves on to the prescription processing window once the answer is stored.
    if (RefillAnswerMode())
        SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                                  TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmMedicationEditorEx::Edit(const QString &ID, QWidget *AParentForm) {
    // Editing shows inactive dosages and instructions as well, since the stored prescription may
    // use one; the loaders leave them out only while FInserting is set.
    FInserting = false;
    // Holds for the length of the base call. While the record and lists load, ApplyDrugSelection
    // then only shows the stored drug and does not replace it with whatever row the lists happen
    // to stand on. Afterwards a row chosen by the user changes the record.
    const QScopedValueRollback<bool> Loading(FEdit, true);
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

void TfrmMedicationEditorEx::NewRecord() {
    FInserting = true;
    TfrmZOLTEditor::NewRecord();
    Field("PATIENTID")->SetAsInteger(FPatientID);
    // An empty key is stored as null and not as an empty text. A missing encounter can then be
    // found with IS NULL, as the refill query does.
    const auto TextOrNull = [this](const char *Name, const QString &Value) {
        if (Value.isEmpty())
            Field(Name)->Clear();
        else
            Field(Name)->SetAsString(Value);
    };
    TextOrNull("ENCOUNTERID", FEncounterID);
    TextOrNull("GROUPID", FGroupID);
    TextOrNull("REFILLRESPONSEID", FRefillResponseID);
    TextOrNull("RXREFERENCENUMBER", FRxReferenceNumber);
    // Save and Add: what the last prescription searched for goes.
    if (!cdsChDrugs->IsEmpty()) {
        // Also takes the dosages, instructions and quick entries along, since LoadDrugs runs the
        // whole cascade and finds them empty. The search text has no wildcard, so it can match
        // nothing but a drug of exactly that name.
        LoadDrugs(MeNoDrugSearch);
        edtSearch->clear();
    }
    for (const char *Flag : {"SAMPLESGIVEN", "MEDICATIONINACTIVE", "REMOVEDFROMENCOUNTER"})
        Field(Flag)->SetAsString(QStringLiteral("F"));
    // Follows the user's setting: 0 gives "T", 1 gives "F", and anything else leaves null for the
    // user to decide.
    if (FActiveMedDefault == 0)
        Field("CHRONICMEDICATION")->SetAsString(QStringLiteral("T"));
    else if (FActiveMedDefault == 1)
        Field("CHRONICMEDICATION")->SetAsString(QStringLiteral("F"));
    else
        Field("CHRONICMEDICATION")->Clear();
    Field("ALLOWSUBSTITUTES")->SetAsString(QStringLiteral("T"));
    Field("DOCTORID")->SetAsInteger(FDoctorID);
    Field("LOCATIONID")->SetAsInteger(FLocationID);
    Field("USERID")->SetAsInteger(MeUserID());
    Field("CREATEDDATE")->SetAsDateTime(Date());
    // Keeps just the fraction of the day, so that the field holds a time without a date: 18:00 is
    // stored as 0.75.
    Field("CREATEDTIME")->SetAsDateTime(TDateTime(Time().Value() - std::floor(Time().Value())));
    Field("STARTDATE")->SetAsDateTime(Date());
    Field("REFILLS")->SetAsInteger(0);
    Field("BEENPROCESSED")->SetAsString(QStringLiteral("F"));
    Field("CANEPRESCRIBE")->SetAsString(QStringLiteral("F"));
    // Not a field of the record, so it would otherwise stay ticked from the previous prescription
    // and save the next one as a quick entry too.
    chkSaveAsQuick->setChecked(false);
    FRefillID.clear();
}

void TfrmMedicationEditorEx::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // For a stored record the patient, doctor, encounter and location come from its fields,
    // whereas for a new one Add has set them. The loaders below use the members in both cases, so
    // this has to come before them.
    if (!FInserting) {
        FPatientID = Field("PATIENTID")->AsInteger();
        FDoctorID = Field("DOCTORID")->AsInteger();
        FEncounterID = Field("ENCOUNTERID")->AsString();
        FGroupID = Field("GROUPID")->AsString();
        FLocationID = Field("LOCATIONID")->AsInteger();
    }
    LoadPatientInfo();
    // A refill creates a new prescription from an earlier one, so the page makes no sense for a
    // record that already exists.
    pgcChoose->setTabVisible(cpRefill, FInserting);
    // Without an encounter there are no encounter assessments to choose from, so the view is
    // disabled and the next lines move the mark to all active problems instead.
    rbEncounterAssessments->setEnabled(!FEncounterID.isEmpty());
    if (FEncounterID.isEmpty())
        rbAllActive->setChecked(true);
    // The boxes are set from the record first; then the current page loads its lists, which may in
    // turn choose a drug in a new record.
    ShowDetails(nullptr);
    ChoosePageChanged();
}

void TfrmMedicationEditorEx::FormDestroy(TObject *Sender) {
    // The only place where the settings reach storage: MakeSearchModeDefault changes them just in
    // memory. They are released before the base class tears the window down.
    if (FSettings)
        FSettings->WriteConfigToStorage();
    FSettings.reset();
    TfrmZOLTEditor::FormDestroy(Sender);
}

void TfrmMedicationEditorEx::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Medications");
    else if (Kind == 3)
        Text = MeText("Medication");
    else if (Kind == 4)
        Text = MeText("medication");
}

// -- the choosing pages

TfrmMedicationEditorEx::TChoosePage TfrmMedicationEditorEx::CurrentPage() const {
    // The tab's position is taken as the enum value, so the pages must be added in BuildControls
    // in the enum's order. A hidden refill tab keeps its position.
    return TChoosePage(pgcChoose->currentIndex());
}

bool TfrmMedicationEditorEx::QuickMode() const {
    return rbQuick->isChecked();
}

// Any value but 1 counts as "Contains", so an odd stored setting still gives a usable mode. The
// marks and the button's text are set from the result, never the other way round. No search is
// started.
void TfrmMedicationEditorEx::SetSearchMode(int Mode) {
    FSearchMode = Mode == 1 ? 1 : 0;
    itmContains->setChecked(FSearchMode == 0);
    itmBeginsWith->setChecked(FSearchMode == 1);
    btnSearchMode->setText(FSearchMode == 0 ? itmContains->text() : itmBeginsWith->text());
}

void TfrmMedicationEditorEx::MakeSearchModeDefault() {
    if (FSettings)
        FSettings->LookUp(MeSearchItem)->SetAsInteger(FSearchMode);
}

// Blank input keeps the present list. For "asp" the pattern is "ASP%" when searching by beginning
// and "%ASP%" otherwise; upper case matches the upper-cased name in the query.
void TfrmMedicationEditorEx::SearchDrugs() {
    const QString Text = edtSearch->text().trimmed().toUpper();
    if (Text.isEmpty())
        return;
    // Marks the text as searched, so that Enter does not run the same query again until something
    // is typed.
    edtSearch->setModified(false);
    LoadDrugs(FSearchMode == 1 ? Text + u'%' : u'%' + Text + u'%');
}

void TfrmMedicationEditorEx::LoadDrugs(const QString &TradeNameParam) {
    {
        // While the list is reopened its rows come and go, and each would start the cascade.
        // FFilling keeps ListRowChanged silent; it is a counter so that a fill inside another one
        // does not end the silence too early.
        const QScopedValueRollback<int> Filling(FFilling, FFilling + 1);
        // Both the list and the query behind it are closed before the parameter changes, so that
        // opening the list runs the query anew and does not keep the rows of the last search.
        cdsChDrugs->Close();
        qryChDrugs->Close();
        qryChDrugs->ParamByName(QStringLiteral("TradeName"))->SetAsString(TradeNameParam);
        cdsChDrugs->Open();
    }
    // Called by hand, after the silence has ended, and once for the whole load: it brings dosages,
    // instructions and quick entries in line with the new first row, or empties them when nothing
    // was found.
    DrugChanged();
}

// Sends a user's move in a list on to the step after it: a drug reloads the dosages, a dosage the
// instructions. An instruction, a quick entry or a refill is the end of the choice and goes to the
// record directly.
void TfrmMedicationEditorEx::ListRowChanged(TMemDataSet *List) {
    if (FFilling > 0)
        return;
    if (List == cdsChDrugs)
        DrugChanged();
    else if (List == cdsCHDRFORM)
        DosageChanged();
    else
        ApplyDrugSelection();
}

void TfrmMedicationEditorEx::DrugChanged() {
    // Without a drug the key is empty, and the loaders run with it all the same, so that rows of
    // the previous drug do not stay on screen.
    const QString DrugID = cdsChDrugs->IsEmpty() ? QString() : MeStr(*cdsChDrugs, "DRUGID");
    // The quick entries are loaded before they are counted, for the caption, such as "Quick (2)",
    // and for the choice of view below. Other pages use the same list for their own rows, so it is
    // left alone there.
    if (CurrentPage() == cpSearch) {
        LoadGeneralQuick();
        rbQuick->setText(MeText("Quick") + QStringLiteral(" (") +
                         QString::number(cdsChDrQk->RecordCount()) + u')');
    }
    const bool HasQuick = CurrentPage() == cpSearch && !cdsChDrQk->IsEmpty();
    {
        // LoadDosages ends in ApplyDrugSelection. If quick entries exist, SetQuickMode will apply
        // one of them in a moment, so the first dosage must not be written to the record before
        // that. An outer suppression, as in HandMessage, stays in force through the "or".
        const QScopedValueRollback<bool> Quiet(FUpdatingDrug, FUpdatingDrug || HasQuick);
        LoadDosages(DrugID);
    }
    if (CurrentPage() != cpSearch)
        return;
    // A drug with quick entries switches to the quick view, one without them back to the full
    // lists. When neither call is needed the full lists are already shown, and LoadDosages has
    // applied the choice.
    if (HasQuick)
        SetQuickMode(true);
    else if (QuickMode())
        SetQuickMode(false);
}

void TfrmMedicationEditorEx::LoadDosages(const QString &DrugID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->Add(QStringLiteral("SELECT * FROM CHDRFORM WHERE DrugID = :DrugID"));
    if (FInserting)
        Query.SQL()->Add(QStringLiteral("AND DOSAGEINACTIVE = 'F'"));
    Query.SQL()->Add(QStringLiteral("ORDER BY DOSAGE"));
    Query.ParamByName(QStringLiteral("DrugID"))->SetAsString(DrugID);
    {
        const QScopedValueRollback<int> Filling(FFilling, FFilling + 1);
        // The display text puts the form behind the dosage, as in "10 mg (Tablet)". Dosages with
        // the same strength but another form can then be told apart in the single column of the
        // grid.
        MeFill(*cdsCHDRFORM, Query, [](TMemDataSet &List) {
            List.FieldByName(QStringLiteral("DISPLAY"))
                ->SetAsString(MeStr(List, "DOSAGE") + QStringLiteral(" (") +
                              MeStr(List, "DOSAGEFORM") + u')');
        });
    }
    // The fill was silent, so the instructions of the first dosage are loaded by this call;
    // without it the grid would show those of the previous drug.
    DosageChanged();
}

void TfrmMedicationEditorEx::DosageChanged() {
    // An empty dosage list passes an empty key, so the instructions are reloaded here too and not
    // left over.
    LoadInstructions(cdsCHDRFORM->IsEmpty() ? QString() : MeStr(*cdsCHDRFORM, "DRUGFORMID"));
}

void TfrmMedicationEditorEx::LoadInstructions(const QString &DrugFormID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->Add(QStringLiteral("SELECT * FROM CHDRINST WHERE DrugFormID = :DrugFormID"));
    if (FInserting)
        Query.SQL()->Add(QStringLiteral("AND DrugInstructionsInactive = 'F'"));
    Query.SQL()->Add(QStringLiteral("ORDER BY DrugInstructions"));
    Query.ParamByName(QStringLiteral("DrugFormID"))->SetAsString(DrugFormID);
    {
        const QScopedValueRollback<int> Filling(FFilling, FFilling + 1);
        MeFill(*cdsCHDRINS, Query);
    }
    // An instruction belongs to a drug and a dosage, so one can be added only with a row in both
    // lists. The state is set here because each change of either list ends up in this method.
    btnAddInstruction->setEnabled(!cdsChDrugs->IsEmpty() && !cdsCHDRFORM->IsEmpty());
    // The end of the cascade: drug, dosage and instruction now stand on matching rows and can be
    // written to the record together.
    ApplyDrugSelection();
}

namespace {

// The inner joins drop a quick entry whose drug, dosage or instruction no longer exists, as it
// could not be prescribed. The diagnosis is joined loosely, because the general entries have none.
// Callers add their own WHERE, so nothing may follow the last join.
const char MeQuickSelect[] =
    "SELECT CHDRQK.*, CHDRUGS.TRADENAME, CHDRFORM.DOSAGE, CHDRFORM.DOSAGEFORM, "
    "CHDRINST.DRUGINSTRUCTIONS, DIAGCODE.DIAGNOSISCODENAME FROM CHDRQK\n"
    "INNER JOIN CHDRFORM ON CHDRFORM.DRUGFORMID = CHDRQK.DRUGFORMID\n"
    "INNER JOIN CHDRUGS ON CHDRUGS.DRUGID = CHDRQK.DRUGID\n"
    "INNER JOIN CHDRINST ON CHDRINST.DRUGINSTRUCTIONSID = CHDRQK.DRUGINSTRUCTIONSID\n"
    "LEFT JOIN DIAGCODE ON DIAGCODE.DIAGNOSISCODE = CHDRQK.DIAGNOSISCODE";

void MeQuickRow(TMemDataSet &List, bool ByAssessment) {
    const auto Set = [&List](const char *Name, const QString &Value) {
        List.FieldByName(QLatin1String(Name))->SetAsString(Value);
    };
    // The assessment page has no drug list beside it, so the name leads there: "Name (10 mg
    // Tablet)". On the search page the drug is already chosen and the text reads "10 mg (Tablet),
    // " followed by the instructions.
    Set("DISPLAY", ByAssessment
                       ? MeStr(List, "TRADENAME") + QStringLiteral(" (") + MeStr(List, "DOSAGE") +
                             u' ' + MeStr(List, "DOSAGEFORM") + u')'
                       : MeStr(List, "DOSAGE") + QStringLiteral(" (") + MeStr(List, "DOSAGEFORM") +
                             QStringLiteral("), ") + MeStr(List, "DRUGINSTRUCTIONS"));
    QString Quantity = MeQuantityText(List.FieldByName(QStringLiteral("QUANTITY")));
    if (!MeStr(List, "QUANTITYUNITS").isEmpty())
        Quantity += u' ' + MeStr(List, "QUANTITYUNITS");
    Set("QUANTITYDISPLAY", Quantity);
    Set("REFILLSDISPLAY", MeRefillsText(List.FieldByName(QStringLiteral("REFILLS"))));
    Set("DIAGNOSISCODEANDNAME",
        MeStr(List, "DIAGNOSISCODENAME") + QStringLiteral(" - ") + MeStr(List, "DIAGNOSISCODE"));
    // The assessment view's second line: the instructions and whether substitutes are allowed.
    Set("SECONDLINE", MeText("Instructions: ") + MeStr(List, "DRUGINSTRUCTIONS") +
                          QStringLiteral("    ") + MeText("Subs: ") +
                          (MeStr(List, "ALLOWSUBSTITUTES") == u"T" ? MeText("Yes") : MeText("No")));
}

} // namespace

void TfrmMedicationEditorEx::LoadGeneralQuick() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(MeQuickSelect));
    Query.SQL()->Add(QStringLiteral("WHERE CHDRQK.DrugID = :DrugID"));
    Query.SQL()->Add(QStringLiteral("AND CHDRQK.DoctorID = :DoctorID"));
    // Entries saved for a diagnosis are kept to the assessment page; here only the doctor's
    // general ones count, which SaveQuickEntries stores with a null code.
    Query.SQL()->Add(QStringLiteral("AND CHDRQK.DiagnosisCode IS NULL"));
    Query.SQL()->Add(QStringLiteral("ORDER BY CHDRFORM.DOSAGE"));
    Query.ParamByName(QStringLiteral("DrugID"))
        ->SetAsString(cdsChDrugs->IsEmpty() ? QString() : MeStr(*cdsChDrugs, "DRUGID"));
    Query.ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(FDoctorID);
    const QScopedValueRollback<int> Filling(FFilling, FFilling + 1);
    // A query for one drug and doctor; it must run under FFilling, as the quick list's row handler
    // would otherwise write each appended row to the record.
    MeFill(*cdsChDrQk, Query, [](TMemDataSet &List) { MeQuickRow(List, false); });
}

void TfrmMedicationEditorEx::LoadAssessmentQuick() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(MeQuickSelect));
    // The entries of the prescribing doctor are the starting point for all three views, which then
    // narrow them by diagnosis.
    Query.SQL()->Add(QStringLiteral("WHERE CHDRQK.DoctorID = :DoctorID"));
    bool Listed = true;
    if (rbAssessSearch->isChecked()) {
        Query.SQL()->Add(QStringLiteral("AND DIAGCODE.DiagnosisCodeID = :DiagnosisCodeID"));
    } else {
        // The diagnoses of the encounter's assessments, or of the patient's active problems:
        // none of them narrows nothing.
        const bool OfEncounter = rbEncounterAssessments->isChecked();
        const QString Problems =
            OfEncounter ? QStringLiteral("SELECT DiagnosisCodeID FROM ChProb WHERE "
                                         "EncounterID = :ProblemEncounterID")
                        : QStringLiteral("SELECT DiagnosisCodeID FROM ChProb WHERE PatientID = "
                                         ":ProblemPatientID AND ProblemInactive <> 'T'");
        // The problems are counted first, since an IN over an empty set would hide everything.
        // With a count of 0 the condition is left out, and all of the doctor's quick entries are
        // listed.
        TZOLTAbstractQuery Count;
        Count.SQL()->SetText(QStringLiteral("SELECT COUNT(*) AS N FROM (") + Problems +
                             QStringLiteral(") P"));
        if (OfEncounter)
            Count.ParamByName(QStringLiteral("ProblemEncounterID"))->SetAsString(FEncounterID);
        else
            Count.ParamByName(QStringLiteral("ProblemPatientID"))->SetAsInteger(FPatientID);
        Count.Open();
        Listed = Count.FieldByName(QStringLiteral("N"))->AsInteger() > 0;
        Count.Close();
        if (Listed) {
            Query.SQL()->Add(QStringLiteral("AND DIAGCODE.DiagnosisCodeID IN (") + Problems + u')');
            // The parameters belong to the text just added, so they are set only in the branch
            // that added it, and only the one that the chosen subquery contains.
            if (OfEncounter)
                Query.ParamByName(QStringLiteral("ProblemEncounterID"))->SetAsString(FEncounterID);
            else
                Query.ParamByName(QStringLiteral("ProblemPatientID"))->SetAsInteger(FPatientID);
        }
    }
    Query.SQL()->Add(QStringLiteral("ORDER BY CHDRFORM.DOSAGE"));
    Query.ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(FDoctorID);
    if (rbAssessSearch->isChecked())
        Query.ParamByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(FAssessSearchID);
    const QScopedValueRollback<int> Filling(FFilling, FFilling + 1);
    MeFill(*cdsChDrQk, Query, [](TMemDataSet &List) { MeQuickRow(List, true); });
    // Filling the list leaves its diagnosis groups closed; they are opened so that the entries can
    // be seen without a click on each.
    grdAssessQuick->FullExpand();
}

void TfrmMedicationEditorEx::LoadRefills() {
    TZOLTAbstractQuery Query;
    // What can be refilled: the patient's prescriptions not yet marked inactive, which includes
    // those that a refill has not replaced. Dosage and instruction are joined loosely so that an
    // older prescription lacking one is still listed.
    Query.SQL()->Add(
        QStringLiteral("SELECT M.*, D.TRADENAME, F.DOSAGE, I.DRUGINSTRUCTIONS FROM ChMed M\n"
                       "INNER JOIN ChDrugs D ON D.DrugID = M.DrugID\n"
                       "LEFT JOIN ChDrForm F ON F.DrugFormID = M.DrugFormID\n"
                       "LEFT JOIN ChDrInst I ON I.DrugInstructionsID = M.DrugInstructionsID\n"
                       "WHERE M.PatientID = :PatientID AND M.MedicationInactive = 'F'"));
    // A prescription written outside an encounter is one to refill too.
    if (!FEncounterID.isEmpty())
        Query.SQL()->Add(
            QStringLiteral("AND (M.EncounterID IS NULL OR M.EncounterID <> :EncounterID)"));
    const int Filter = cbxRefillFilter->currentIndex();
    // "Active" and "Inactive" in the box refer to the ChronicMedication flag, not to
    // MedicationInactive, which is 'F' for all rows here. The last entry adds no condition, and
    // its parameter is then not set either.
    if (Filter == 0 || Filter == 1)
        Query.SQL()->Add(QStringLiteral("AND M.ChronicMedication = :ChronicMedication"));
    Query.SQL()->Add(QStringLiteral("ORDER BY D.TradeName"));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    if (!FEncounterID.isEmpty())
        Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
    if (Filter == 0 || Filter == 1)
        Query.ParamByName(QStringLiteral("ChronicMedication"))
            ->SetAsString(Filter == 0 ? QStringLiteral("T") : QStringLiteral("F"));
    const QScopedValueRollback<int> Filling(FFilling, FFilling + 1);
    MeFill(*cdsRefill, Query, [](TMemDataSet &List) {
        const auto Set = [&List](const char *Name, const QString &Value) {
            List.FieldByName(QLatin1String(Name))->SetAsString(Value);
        };
        Set("QUANTITYDISPLAY",
            QuantityWithUnits(MeQuantityText(List.FieldByName(QStringLiteral("QUANTITY"))),
                              MeStr(List, "QUANTITYUNITS")));
        Set("DISPLAY",
            MeStr(List, "DOSAGE") + QStringLiteral(", ") + MeStr(List, "DRUGINSTRUCTIONS"));
        Set("REFILLSDISPLAY", MeRefillsText(List.FieldByName(QStringLiteral("REFILLS"))));
        TField *Last = List.FieldByName(QStringLiteral("REFILLDATE"));
        // Shown as text in a fixed form, such as 03/09/2024, and left blank for a prescription
        // that was never refilled.
        Set("LASTREFILL", Last->IsNull()
                              ? QString()
                              : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Last->AsDateTime()));
    });
}

void TfrmMedicationEditorEx::ChoosePageChanged() {
    switch (CurrentPage()) {
    case cpSearch:
        // The assessment page may have left its own rows in the shared quick list, so it is filled
        // again for the current drug before anything is shown. DrugChanged then settles the view
        // and the record.
        LoadGeneralQuick();
        ShowAllOrQuick();
        DrugChanged();
        break;
    case cpRefill:
        // The refills are read each time the page is entered, so a prescription stored meanwhile
        // appears. The load is silent, and the first row is therefore applied by the next call.
        LoadRefills();
        ApplyDrugSelection();
        break;
    case cpAssessment:
        // Replaces the search page's rows in the shared list; the first entry found, if any,
        // becomes the prescription at once.
        LoadAssessmentQuick();
        ApplyDrugSelection();
        break;
    }
}

void TfrmMedicationEditorEx::RefillFilterChanged() {
    // The filter belongs to a page that may not be in front. Applying then would overwrite the
    // record from another page's choice, so the load waits for ChoosePageChanged.
    if (CurrentPage() != cpRefill)
        return;
    LoadRefills();
    ApplyDrugSelection();
}

void TfrmMedicationEditorEx::AssessmentViewChanged() {
    // The search panel follows the button even when another page is in front, so that it is right
    // when the user comes back; just the loading is left for later.
    pnlAssessSearch->setVisible(rbAssessSearch->isChecked());
    if (CurrentPage() != cpAssessment)
        return;
    LoadAssessmentQuick();
    ApplyDrugSelection();
}

void TfrmMedicationEditorEx::SearchAssessmentClick() {
    // Only opens the selection. The answer comes later to ZOLTSearchSelectResult through the
    // forwarder made in the constructor, so nothing can be read back here.
    SelectDiagnosis(this, FSearchReceiver.get());
}

void TfrmMedicationEditorEx::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                    TZOLTSearchCancel &) {
    // An empty or non-positive answer counts as no choice. If the answering window is the
    // diagnosis manager, it is then asked for its current diagnosis, and 0 remains if there is
    // none.
    int Chosen = !VarIsClear(ID) && ID.AsInteger() > 0 ? ID.AsInteger() : 0;
    if (Chosen == 0)
        if (auto *Manager = dynamic_cast<TfrmDiagnosisManager *>(SearchForm))
            Chosen = Manager->DiagnosisCodeID();
    FAssessSearchID = Chosen;
    // The label starts from the "none" text, which also stands when the chosen key finds no row. A
    // found one reads as name, dash and code.
    QString Shown = MeText("No Diagnosis Selected");
    if (Chosen > 0) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("SELECT DiagnosisCode, DiagnosisCodeName FROM "
                                            "DiagCode WHERE DiagnosisCodeID = :ID"));
        Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(Chosen);
        Query.Open();
        if (!Query.Eof())
            Shown = Query.FieldByName(QStringLiteral("DIAGNOSISCODENAME"))->AsString() +
                    QStringLiteral(" - ") +
                    Query.FieldByName(QStringLiteral("DIAGNOSISCODE"))->AsString();
        Query.Close();
    }
    lblAssessDiagnosis->setText(Shown);
    // The new key takes effect here, through the same path as a click on the view buttons.
    AssessmentViewChanged();
}

void TfrmMedicationEditorEx::ShowAllOrQuick() {
    const bool Quick = QuickMode();
    pnlAll->setVisible(!Quick);
    grdQuick->setVisible(Quick);
    // The wide drug list leaves the quick list room for its columns on a smaller screen.
    const int Room = pgcChoose->width() - 360;
    // The drug list takes what is left of the pages after 360 for the quick grid, kept between 221
    // and 482. At a width of 700 it gets 340, at 500 it stays at 221, and at 1000 it stops at 482.
    // Beside the full lists it has its fixed 221.
    grdDrugs->setFixedWidth(Quick ? std::clamp(Room, 221, 482) : 221);
}

void TfrmMedicationEditorEx::SetQuickMode(bool Quick) {
    {
        // Both buttons are silenced, as checking one unchecks the other. The switch ends with a
        // single ApplyDrugSelection, because the two views can stand for different prescriptions
        // of the same drug.
        const QSignalBlocker A(rbAll), Q(rbQuick);
        (Quick ? rbQuick : rbAll)->setChecked(true);
    }
    ShowAllOrQuick();
    ApplyDrugSelection();
}

void TfrmMedicationEditorEx::CopyPrescription(TMemDataSet &List) {
    // Each of these columns must exist under the same name in the list and in cdsMain; both kinds
    // of list have them through MePrescriptionColumns. Values are taken over unformatted, so a
    // negative quantity or refill count keeps its meaning of QS or PRN.
    for (const char *Name : {"DRUGID", "DRUGFORMID", "DRUGINSTRUCTIONSID", "QUANTITY",
                             "POTENCYUNITCODE", "REFILLS", "CHRONICMEDICATION", "ALLOWSUBSTITUTES"})
        Field(Name)->SetValue(List.FieldByName(QLatin1String(Name))->Value());
    Field("MEDICATIONNAME")->SetAsString(MeStr(List, "TRADENAME"));
}

void TfrmMedicationEditorEx::ApplyDrugSelection() {
    // With FUpdatingDrug set a caller is still bringing the lists together and will apply, or
    // deliberately leave alone, the result itself.
    if (FUpdatingDrug || !cdsMain->Active())
        return;
    if (!FEdit && !ReadOnly()) {
        ZOLTDBLib::EditMode(cdsMain);
        // The old choice is removed before the new one is looked at. An incomplete one, such as a
        // dosage without instructions, therefore leaves the record with no drug at all, which
        // CheckValidity rejects, instead of a mix of two prescriptions.
        for (const char *Name :
             {"DRUGID", "MEDICATIONNAME", "DRUGFORMID", "DRUGINSTRUCTIONSID", "CANEPRESCRIBE"})
            Field(Name)->Clear();
        // The link to an earlier prescription holds only while a row of the refill page is the
        // choice. Left standing, it would make SaveChanges retire a prescription the user has
        // moved away from.
        FRefillID.clear();
        switch (CurrentPage()) {
        case cpSearch:
            if (!QuickMode()) {
                // All three lists need a row, since the record takes one key from each. Quantity,
                // units and refills are not touched here: the library lists do not give them, and
                // what the user typed stays.
                if (!cdsChDrugs->IsEmpty() && !cdsCHDRFORM->IsEmpty() && !cdsCHDRINS->IsEmpty()) {
                    Field("DRUGID")->SetAsString(MeStr(*cdsChDrugs, "DRUGID"));
                    Field("MEDICATIONNAME")->SetAsString(MeStr(*cdsChDrugs, "TRADENAME"));
                    Field("DRUGFORMID")->SetAsString(MeStr(*cdsCHDRFORM, "DRUGFORMID"));
                    Field("DRUGINSTRUCTIONSID")
                        ->SetAsString(MeStr(*cdsCHDRINS, "DRUGINSTRUCTIONSID"));
                }
            } else if (!cdsChDrugs->IsEmpty() && !cdsChDrQk->IsEmpty()) {
                CopyPrescription(*cdsChDrQk);
            }
            break;
        case cpAssessment:
            if (!cdsChDrQk->IsEmpty())
                CopyPrescription(*cdsChDrQk);
            break;
        case cpRefill:
            if (!cdsRefill->IsEmpty()) {
                CopyPrescription(*cdsRefill);
                Field("GROUPNAME")->SetAsString(MeStr(*cdsRefill, "GROUPNAME"));
                // Remembered for SaveChanges, which takes the start date from this prescription,
                // marks it inactive and stores it as the parent of the new one.
                FRefillID = MeStr(*cdsRefill, "MEDICATIONID");
            }
            break;
        }
    }
    // Reached also while a stored record is loading or is read-only: the texts are shown then,
    // though the fields were left alone.
    ShowDrugTexts();
}

void TfrmMedicationEditorEx::ShowDrugTexts() {
    const QString DrugID = Field("DRUGID")->AsString();
    bool EPrescribable = false;
    QString Reason;
    if (!DrugID.isEmpty()) {
        // The library's present name is preferred; the name stored with the prescription stands in
        // when the drug can no longer be found. With a dosage the line reads "Name, 10 mg
        // (Tablet)".
        QString Selected = FdatMed->LookupDrug(DrugID) ? FdatMed->TradeName()
                                                       : Field("MEDICATIONNAME")->AsString();
        const QString DrugFormID = Field("DRUGFORMID")->AsString();
        if (!DrugFormID.isEmpty() && FdatMed->LookupDrugForm(DrugFormID))
            Selected += QStringLiteral(", ") + FdatMed->Dosage() + QStringLiteral(" (") +
                        FdatMed->DosageForm() + u')';
        lblSelectedDrug->setText(Selected);
        const QString InstructionsID = Field("DRUGINSTRUCTIONSID")->AsString();
        lblInstructions->setText(!InstructionsID.isEmpty() &&
                                         FdatMed->LookupDrugInstruction(InstructionsID)
                                     ? FdatMed->DrugInstructions()
                                     : QString());
        // The service answers for the dosage form, not just the drug, and fills Reason, which the
        // label shows when the answer is no.
        EPrescribable = FDrugSvc->Svc->IsDrugEPrescribable(DrugFormID, Reason);
        UpdateFormularyStatus();
        // The answer is stored with the record only when the user is choosing. Loading a stored
        // prescription shows the present answer without marking the record as changed.
        if (!FEdit && !ReadOnly())
            Field("CANEPRESCRIBE")
                ->SetAsString(EPrescribable ? QStringLiteral("T") : QStringLiteral("F"));
        // The education list is rebuilt only for another drug. A change of dosage or instruction
        // comes through here as well, and rebuilding then would throw away the rows the user has
        // ticked.
        if (DrugID != FLastDrugID) {
            BuildEducationList(DrugID);
            FLastDrugID = DrugID;
        }
    } else {
        lblSelectedDrug->setText(MeText("No Drug Selected"));
        lblInstructions->clear();
        lblFormularyStatus->clear();
        // Forgetting the drug makes the same one load its education again when it is next chosen,
        // as the list has been emptied here.
        FLastDrugID.clear();
        memEducation->EmptyDataSet();
        FEducationLoaded = false;
        pgcLower->setTabText(ltEducation, MeText("Select Education"));
    }
    lblEPrescribe->setText(EPrescribable ? MeText("Can be ePrescribed")
                                         : MeText("Cannot be ePrescribed: ") + Reason);
    // With no drug there is nothing to judge, so the "cannot" text just set, which has no reason
    // behind it, is taken away again.
    if (DrugID.isEmpty())
        lblEPrescribe->clear();
}

void TfrmMedicationEditorEx::UpdateFormularyStatus() {
    const QString DrugID = Field("DRUGID")->AsString();
    // A hidden label has nothing to show, so the service is not asked for nothing.
    if (DrugID.isEmpty() || lblFormularyStatus->isHidden())
        return;
    TDrugCheckSvcClient Client;
    const TFormularyCheckResult Result = Client.Svc()->FormularyCheckLocal(FPatientID, DrugID);
    // Any answer other than the two definite ones is shown as unknown, so a new result value
    // cannot pass for on or off the formulary.
    lblFormularyStatus->setText(
        MeText("Formulary Status: ") +
        (Result == TFormularyCheckResult::fcrInFormulary      ? MeText("On Formulary")
         : Result == TFormularyCheckResult::fcrNotInFormulary ? MeText("Non-Formulary")
                                                              : MeText("Unknown")));
}

void TfrmMedicationEditorEx::RemoveQuickClick() {
    if (cdsChDrQk->IsEmpty())
        return;
    // The deletion is for good and affects the doctor's later prescriptions too, so only a clear
    // yes goes on; closing the question counts as no.
    if (AppMsgBox(MeText("Confirm"), MeText("Confirm"),
                  MeText("Are you sure you want to permanently remove this quick selection?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    const QString QuickID = MeStr(*cdsChDrQk, "DRUGQUICKID");
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Remove;
        Remove.SQL()->SetText(QStringLiteral("DELETE FROM ChDrQk WHERE DrugQuickID = :ID"));
        Remove.ParamByName(QStringLiteral("ID"))->SetAsString(QuickID);
        Remove.ExecSQL();
    });
    // Loads the page again through the normal path, so the entry leaves the list, the count in the
    // caption follows, and another row or none becomes the prescription.
    ChoosePageChanged();
}

void TfrmMedicationEditorEx::AddInstructionClick() {
    if (cdsChDrugs->IsEmpty() || cdsCHDRFORM->IsEmpty())
        return;
    // Over this window: it is disabled, choosing pages and all, until the instruction is in.
    auto *Editor = SubWindow() ? TfrmZOLTForm::CreateMDIModal<TfrmDrugInstructionsEditor>(
                                     &Application(), FMedFormHandler.get())
                               : TfrmZOLTForm::CreateSimModal<TfrmDrugInstructionsEditor>(
                                     &Application(), FMedFormHandler.get());
    // The choosing pages are locked while the instruction editor is open, because the drug and
    // dosage handed to it must still be the current ones when it is done.
    pgcChoose->setEnabled(false);
    const QPointer<QTabWidget> Pages = pgcChoose;
    // Tied to the editor's destruction, so the pages open again however it is closed. The tab
    // widget is the context of the connection and is watched by a guarded pointer, which covers
    // this window going away first.
    QObject::connect(Editor, &QObject::destroyed, pgcChoose, [Pages] {
        if (Pages)
            Pages->setEnabled(true);
    });
    Editor->Add(MeStr(*cdsChDrugs, "DRUGID"), MeStr(*cdsCHDRFORM, "DRUGFORMID"), this);
}

// -- the patient panel

void TfrmMedicationEditorEx::LoadPatientInfo() {
    // Rebuilt from the start each time, and cleared before the patient is checked, so that with no
    // valid patient the panel is empty and does not show the previous one.
    QTextDocument &Doc = *rvwPatient->document();
    Doc.clear();
    if (FPatientID <= 0)
        return;
    const TRVStyle &Style = MePatientStyle();
    TRVDocumentBuilder Builder(Doc, Style);
    {
        TZOLTAbstractQuery Patient;
        Patient.SQL()->SetText(QStringLiteral("SELECT FirstName, MiddleName, LastName, GoByName, "
                                              "Sex, BirthDate FROM Patients WHERE PatientID = "
                                              ":PatientID"));
        Patient.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        Patient.Open();
        // A patient that is not found leaves out the name, but the sections below are still
        // written, each with its heading.
        if (!Patient.Eof()) {
            const auto Text = [&Patient](const char *Name) {
                return Patient.FieldByName(QLatin1String(Name))->AsString();
            };
            Builder.AddNL(ZOLTLib::BuildName(Text("FIRSTNAME"), Text("MIDDLENAME"),
                                             Text("LASTNAME"), Text("GOBYNAME")),
                          stPatientName, psNormal);
            TField *Birth = Patient.FieldByName(QStringLiteral("BIRTHDATE"));
            Builder.AddNL(LookupPatientAgeAndSex(
                              Birth->IsNull() ? TDateTime() : Birth->AsDateTime(), Text("SEX")),
                          stNormal, psNormal);
        }
        Patient.Close();
    }
    const auto Heading = [&](const char *Text) {
        Builder.AddEmptyPara(stNormal, psNormal);
        Builder.AddNL(MeText(Text), stHeader, psItemHeader);
    };
    // Rows of a borderless table: a picture, then lines in their styles.
    const auto Table = [&](const QByteArray &Picture,
                           const std::vector<std::vector<std::pair<QString, int>>> &Rows) {
        // No rows, no table. The picture and the text each have a column, and the picture is
        // repeated in each row.
        if (Rows.empty())
            return;
        QTextTableFormat Format;
        Format.setBorder(0);
        Format.setCellPadding(1);
        Format.setCellSpacing(0);
        QTextTable *T = Builder.AddTable(int(Rows.size()), 2, Format);
        for (int R = 0; R < int(Rows.size()); ++R) {
            QTextCursor Pic = T->cellAt(R, 0).firstCursorPosition();
            if (!Picture.isEmpty())
                InsertPicture(Pic, Picture);
            QTextCursor Cell = T->cellAt(R, 1).firstCursorPosition();
            // A new table cell already contains an empty paragraph, which the first line uses.
            // Starting a block for it as well would leave a blank line at the top of each cell.
            bool First = true;
            for (const auto &[Line, StyleNo] : Rows[size_t(R)]) {
                if (!First)
                    Cell.insertBlock(Style.BlockFormat(psNormal));
                Cell.insertText(Line, Style.CharFormat(StyleNo));
                First = false;
            }
        }
    };
    // Runs the query and collects one entry per row before any table is made, since the table
    // needs its number of rows at the start. Row reads the current record of the same query, which
    // the caller's lambda holds by reference.
    const auto Rows = [](TZOLTAbstractQuery &Query,
                         const std::function<std::vector<std::pair<QString, int>>()> &Row) {
        std::vector<std::vector<std::pair<QString, int>>> Out;
        for (Query.Open(); !Query.Eof(); Query.Next())
            Out.push_back(Row());
        Query.Close();
        return Out;
    };
    {
        TZOLTAbstractQuery Insurances;
        // Takes the insurance periods that include today: begun by now and either open-ended or
        // not yet over. The order is the one stored with the patient's list.
        Insurances.SQL()->SetText(QStringLiteral(
            "SELECT I.InsuranceName FROM PatInsHi H\n"
            "INNER JOIN PatInsLi L ON L.PatientInsuranceHistoryID = H.PatientInsuranceHistoryID\n"
            "INNER JOIN PatIns P ON P.PatientInsuranceID = L.PatientInsuranceID\n"
            "INNER JOIN InsComp I ON I.InsuranceID = P.InsuranceID\n"
            "WHERE H.PatientID = :PatientID AND H.StartDate <= :Today\n"
            "AND (H.EndDate IS NULL OR H.EndDate >= :Today)\n"
            "ORDER BY L.OrderID"));
        Insurances.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        Insurances.ParamByName(QStringLiteral("Today"))->SetAsDateTime(Date());
        Table(MePng("InsuranceSmall"), Rows(Insurances, [&] {
                  return std::vector<std::pair<QString, int>>{
                      {Insurances.FieldByName(QStringLiteral("INSURANCENAME"))->AsString(),
                       stNormal}};
              }));
    }
    Heading("Allergies");
    {
        TZOLTAbstractQuery NKDA;
        NKDA.SQL()->SetText(
            QStringLiteral("SELECT NKDA FROM ChAlrgUp WHERE PatientID = :PatientID"));
        NKDA.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        NKDA.Open();
        if (!NKDA.Eof() && NKDA.FieldByName(QStringLiteral("NKDA"))->AsString() == u"T")
            Builder.AddNL(MeText("NKDA"), stNormal, psNormal);
        NKDA.Close();
        TZOLTAbstractQuery Allergies;
        Allergies.SQL()->SetText(QStringLiteral(
            "SELECT A.AllergyName, A.AllergyReaction, D.TradeName, C.CategoryDescriptionPlural "
            "FROM ChAlrg A\nLEFT JOIN ChDrugs D ON D.DrugID = A.DrugID\n"
            "LEFT JOIN ChAlrCategory C ON C.Ext_Alr_Category_ID = A.Ext_Alr_Category_ID\n"
            "WHERE A.PatientID = :PatientID AND A.AllergyInactive <> 'T'\n"
            "ORDER BY A.AllergyName"));
        Allergies.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        for (Allergies.Open(); !Allergies.Eof(); Allergies.Next()) {
            const auto Text = [&Allergies](const char *Name) {
                return Allergies.FieldByName(QLatin1String(Name))->AsString();
            };
            // The most specific name available is shown: the drug, else the allergy category, else
            // the text that was entered. A reaction follows in brackets, as in "Name (rash)".
            QString Line = !Text("TRADENAME").isEmpty() ? Text("TRADENAME")
                           : !Text("CATEGORYDESCRIPTIONPLURAL").isEmpty()
                               ? Text("CATEGORYDESCRIPTIONPLURAL")
                               : Text("ALLERGYNAME");
            if (!Text("ALLERGYREACTION").isEmpty())
                Line += QStringLiteral(" (") + Text("ALLERGYREACTION") + u')';
            Builder.AddNL(Line, stNormal, psNormal);
        }
        Allergies.Close();
    }
    // Ends in "AND", so each use has to add a condition. The joins are loose, so that a medication
    // whose drug, dosage or instruction has left the library still appears; MedName falls back to
    // the name stored with it.
    const char *const MedSelect =
        "SELECT M.MedicationName, D.TradeName, F.Dosage, I.DrugInstructions, M.RemoveReason "
        "FROM ChMed M\nLEFT JOIN ChDrugs D ON D.DrugID = M.DrugID\n"
        "LEFT JOIN ChDrForm F ON F.DrugFormID = M.DrugFormID\n"
        "LEFT JOIN ChDrInst I ON I.DrugInstructionsID = M.DrugInstructionsID\n"
        "WHERE M.PatientID = :PatientID AND ";
    const auto MedName = [](TZOLTAbstractQuery &Query) {
        QString Name = Query.FieldByName(QStringLiteral("TRADENAME"))->AsString();
        if (Name.isEmpty())
            Name = Query.FieldByName(QStringLiteral("MEDICATIONNAME"))->AsString();
        const QString Dosage = Query.FieldByName(QStringLiteral("DOSAGE"))->AsString();
        return Dosage.isEmpty() ? Name : Name + QStringLiteral(" (") + Dosage + u')';
    };
    // The two sections differ only in their heading, condition, picture and second line:
    // instructions for active medications, and the reason in the red warning style for removed
    // ones.
    for (const auto &[Title, Where, Picture, Second, SecondStyle] :
         {std::tuple{"Active Medications",
                     "M.ChronicMedication = 'T' AND M.MedicationInactive = 'F'", "DrugsSmall",
                     "DRUGINSTRUCTIONS", int(stNormal)},
          std::tuple{"Removed Medications", "M.RemoveList = 'T'", "DrugsRemovedSmall",
                     "REMOVEREASON", int(stWarning)}}) {
        Heading(Title);
        TZOLTAbstractQuery Meds;
        Meds.SQL()->SetText(QLatin1String(MedSelect) + QLatin1String(Where) +
                            QStringLiteral("\nORDER BY D.TradeName"));
        Meds.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        const QString SecondField = QLatin1String(Second);
        const int SecondStyleNo = SecondStyle;
        Table(MePng(Picture), Rows(Meds, [&] {
                  return std::vector<std::pair<QString, int>>{
                      {MedName(Meds), stHeader},
                      {Meds.FieldByName(SecondField)->AsString(), SecondStyleNo}};
              }));
    }
}

// -- the lower half

void TfrmMedicationEditorEx::ShowDetails(TField *Changed) {
    // Setting the boxes can raise further change events; while one pass is running the others are
    // ignored.
    if (!cdsMain->Active() || FShowing)
        return;
    const QScopedValueRollback<bool> Showing(FShowing, true);
    // True for all names when no field is given. A single field thus refreshes its own box alone,
    // which keeps the notes from being rewritten while another field is typed.
    const auto Is = [Changed](const char *Name) {
        return !Changed ||
               Changed->FieldName().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
    };
    const QScopedValueRollback<bool> Upd(FUpd, true);
    if (Is("QUANTITY")) {
        TField *Quantity = Field("QUANTITY");
        // A negative quantity means QS. There is no number to type then, so the edit is locked;
        // null and zero leave it open for input, though CheckValidity will not accept them.
        const bool Enabled = Quantity->IsNull() || Quantity->AsFloat() >= 0;
        edtQuantity->setEnabled(Enabled && !ReadOnly());
        chkQS->setChecked(!Enabled);
    }
    if (Is("REFILLS")) {
        TField *Refills = Field("REFILLS");
        // Same rule for PRN, stored as -1: the number is locked and the box ticked until PRNClick
        // puts the count back to 0.
        const bool Enabled = Refills->IsNull() || Refills->AsInteger() >= 0;
        edtRefills->setEnabled(Enabled && !ReadOnly());
        chkPRN->setChecked(!Enabled);
    }
    const auto Flag = [this](const char *Name) { return Field(Name)->AsString() == u"T"; };
    if (Is("ALLOWSUBSTITUTES"))
        chkAllowSubstitutes->setChecked(Flag("ALLOWSUBSTITUTES"));
    if (Is("SAMPLESGIVEN")) {
        chkSamplesGiven->setChecked(Flag("SAMPLESGIVEN"));
        edtSamplesQty->setVisible(Flag("SAMPLESGIVEN"));
        lblSamplesQty->setVisible(Flag("SAMPLESGIVEN"));
    }
    if (Is("CHRONICMEDICATION")) {
        // "T" and "F" map directly. Null is shown as undecided only where the box has a third
        // state, and otherwise as unchecked, although the field is still null and CheckValidity
        // will ask about it.
        const QString Chronic = Field("CHRONICMEDICATION")->AsString();
        chkIncludeActive->setCheckState(Chronic == u"T" ? Qt::Checked
                                        : Chronic == u"F" || !chkIncludeActive->isTristate()
                                            ? Qt::Unchecked
                                            : Qt::PartiallyChecked);
    }
    if (Is("NOTESTOPHARMACY")) {
        const QString Notes = Field("NOTESTOPHARMACY")->AsString();
        // The texts are compared without outer blanks, as WriteNotes stores them. Typing a blank
        // at the end therefore does not replace the text, which would take the blank away and put
        // the cursor at the start.
        if (memNotes->toPlainText().trimmed() != Notes) {
            const QSignalBlocker Quiet(memNotes);
            memNotes->setPlainText(Notes);
        }
    }
}

void TfrmMedicationEditorEx::WriteNotes() {
    if (FShowing || !cdsMain->Active() || ReadOnly())
        return;
    const QString Notes = memNotes->toPlainText().trimmed();
    // A change that only adds blanks at the ends leaves the record untouched and unmarked.
    if (Field("NOTESTOPHARMACY")->AsString() == Notes)
        return;
    // Setting the field raises a data change that would come back through ShowDetails and could
    // reset the box during typing, for instance once the text is longer than what is stored.
    const QScopedValueRollback<bool> Showing(FShowing, true);
    ZOLTDBLib::EditMode(cdsMain);
    // Empty notes are stored as null. Longer ones are cut to their first 210 characters in the
    // field, while the box goes on showing the full text.
    if (Notes.isEmpty())
        Field("NOTESTOPHARMACY")->Clear();
    else
        Field("NOTESTOPHARMACY")->SetAsString(Notes.left(210));
}

void TfrmMedicationEditorEx::PRNClick() {
    // FUpd is set while ShowDetails ticks the box from the field, so that only a real click
    // writes.
    if (FUpd || !cdsMain->Active() || ReadOnly())
        return;
    ZOLTDBLib::EditMode(cdsMain);
    // Unticking gives 0 refills and not the number from before, which the -1 has overwritten. The
    // change of the field then locks or opens the refill edit through ShowDetails.
    Field("REFILLS")->SetAsInteger(chkPRN->isChecked() ? -1 : 0);
}

void TfrmMedicationEditorEx::LowerTabChanged(int Index) {
    if (Index == FLowerTab)
        return;
    // Education orders and assessments belong to an encounter. Without one the tab goes back to
    // the last allowed one, with signals blocked so that this move does not come here again, and
    // the message follows after that.
    if (Index != ltPrescription && FEncounterID.isEmpty()) {
        {
            const QSignalBlocker Quiet(pgcLower);
            pgcLower->setCurrentIndex(FLowerTab);
        }
        AppMsgBox(MeText("Problem"), MeText("Problem"),
                  MeText("This tab is only available when creating a prescription from an "
                         "encounter."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  0, 0, ZOLTSoundOn(), nullptr);
        return;
    }
    FLowerTab = Index;
    // Read at the first visit only, so ticks survive moving between the tabs. The flag also tells
    // SaveQuickEntries whether there are ticks to look at.
    if (Index == ltAssessments && !FAssessmentsLoaded)
        LoadAssessmentList();
}

void TfrmMedicationEditorEx::LoadAssessmentList() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT DiagCode.DiagnosisCodeID, DiagCode.DiagnosisCode, DiagCode.DiagnosisCodeName FROM "
        "ChProb\nINNER JOIN DiagCode ON DiagCode.DiagnosisCodeID = ChProb.DiagnosisCodeID\n"
        "WHERE ChProb.EncounterID = :EncounterID"));
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
    // The ticks are not part of the query, so each row is given a definite "not selected" instead
    // of a null.
    MeFill(*memAssessments, Query, [](TMemDataSet &List) {
        List.FieldByName(QStringLiteral("SELECTED"))->SetAsBoolean(false);
    });
    FAssessmentsLoaded = true;
}

void TfrmMedicationEditorEx::BuildEducationList(const QString &DrugID) {
    TZOLTAbstractQuery Query;
    // The cross reference joins an education text, its LinkID1, to the drug, its LinkID2. The
    // language is joined loosely, so a text without a known language is still offered.
    Query.SQL()->SetText(
        QStringLiteral("SELECT PatientEducationID, PatientEducationName, PatientEducationLang, "
                       "AppLang.LanguageName FROM ChPatEdu\n"
                       "LEFT JOIN AppLang ON ChPatEdu.PatientEducationLang = AppLang.LanguageID\n"
                       "INNER JOIN CrossRef ON CrossRef.LINKID1 = ChPatEdu.PatientEducationID\n"
                       "WHERE CrossRef.CROSSREFERENCETYPE = :CrossReferenceType \n"
                       "AND CrossRef.LINKTYPE = :LinkType\n"
                       "AND CrossRef.LinkID2 = :RefCode"));
    Query.ParamByName(QStringLiteral("CrossReferenceType"))->SetAsString(QStringLiteral("P"));
    Query.ParamByName(QStringLiteral("LinkType"))->SetAsString(QStringLiteral("M"));
    Query.ParamByName(QStringLiteral("RefCode"))->SetAsString(DrugID);
    MeFill(*memEducation, Query, [](TMemDataSet &List) {
        List.FieldByName(QStringLiteral("SELECTED"))->SetAsBoolean(false);
    });
    FEducationLoaded = true;
    // The count tells the user without opening the tab whether there is anything for this drug.
    // ShowDrugTexts takes it off again when no drug is chosen.
    pgcLower->setTabText(ltEducation, MeText("Select Education") + QStringLiteral(" (") +
                                          QString::number(memEducation->RecordCount()) + u')');
}

void TfrmMedicationEditorEx::SelectAll(TMemDataSet *List, int How) {
    if (List->IsEmpty())
        return;
    // Going through the list moves its current row, so the place is kept and restored, and the
    // user's grid does not jump to the end.
    const TBookmark At = List->GetBookmark();
    for (List->First(); !List->Eof(); List->Next()) {
        TField *Selected = List->FieldByName(QStringLiteral("SELECTED"));
        List->Edit();
        // With rows ticked, unticked, ticked: 0 ticks all three, 1 unticks all three, and 2 gives
        // unticked, ticked, unticked.
        Selected->SetAsBoolean(How == 0 ? true : How == 1 ? false : !Selected->AsBoolean());
        List->Post();
    }
    List->GotoBookmark(At);
}

// -- checks and saving

bool TfrmMedicationEditorEx::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Makes the bound edits hand over what has been typed but not yet left, as the checks read the
    // fields. Without it a quantity just typed would still count as blank.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    const QString Error = MeText("Error");
    if (Field("DRUGID")->AsString().isEmpty()) {
        BalloonAtControl(lblSelectedDrug, Error,
                         MeText("A drug has not been selected.  The record can not be saved until "
                                "a valid drug is selected."),
                         TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Reports a problem at its control and gives back false, so that a check can return it
    // directly. The prescription tab is brought forward first, because a control on a hidden tab
    // could not show the message.
    const auto Fail = [&](QWidget *Control, const char *Message, bool ToPrescription = true) {
        if (ToPrescription)
            pgcLower->setCurrentIndex(ltPrescription);
        IssueAtControl(Control, Error, MeText(Message), TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (Field("CHRONICMEDICATION")->AsString().isEmpty())
        return Fail(chkIncludeActive,
                    "You have not selected an option regarding whether to put this medication on "
                    "the active medication list.  Please check or uncheck this box.",
                    false);
    // Null and zero are refused, but a negative quantity passes, as it stands for QS.
    TField *Quantity = Field("QUANTITY");
    if (Quantity->IsNull() || Quantity->AsFloat() == 0)
        return Fail(edtQuantity, "Quantity cannot be blank or zero.  Please enter a value for it.");
    // Measures the text as shown, not the number: "12345678.25" has 11 characters and passes, one
    // digit more does not.
    if (edtQuantity->text().trimmed().length() > 11)
        return Fail(edtQuantity, "Quantity can only have a maximum of 11 characters, including a "
                                 "decimal point if used.");
    if (Field("POTENCYUNITCODE")->AsString().trimmed().isEmpty())
        return Fail(fraUnits, "The unit cannot be blank.  Please select a value for it.");
    TField *Refills = Field("REFILLS");
    if (Refills->IsNull())
        return Fail(edtRefills, "Refills have not been specified.  The refill field must have a "
                                "value.  If there are no refills, enter zero.");
    // 99 is the highest count accepted. The -1 of PRN passes this test and the one for null.
    if (Refills->AsInteger() >= 100)
        return Fail(edtRefills, "Refills cannot be greater than 99.");
    return true;
}

void TfrmMedicationEditorEx::SaveQuickEntries() {
    const bool AsQuick = chkSaveAsQuick->isChecked();
    // Nothing to store when the box is off and the assessment tab was never opened, as its rows
    // cannot have been ticked.
    if (!AsQuick && !FAssessmentsLoaded)
        return;
    // The part of a quick entry that tells it from others with the same drug, dosage, instruction
    // and doctor. Null quantity is kept apart from zero, so that the two do not pass for the same
    // entry.
    struct TQuick {
        double Quantity;
        bool QuantityNull;
        QString Unit;
        Variant Refills;
        QString Chronic, Subs, Code;
    };
    std::vector<TQuick> Known;
    TZOLTAbstractQuery Read;
    Read.SQL()->SetText(QStringLiteral("SELECT * FROM CHDRQK\n"
                                       "WHERE CHDRQK.DrugID = :DrugID\n"
                                       "AND CHDRQK.DrugFormID = :DrugFormID\n"
                                       "AND CHDRQK.DrugInstructionsID = :DrugInstructionsID\n"
                                       "AND CHDRQK.DoctorID = :DoctorID"));
    // The parameter names are the field names in mixed case, so turning them to upper case gives
    // the field to read from the record.
    for (const char *Name : {"DrugID", "DrugFormID", "DrugInstructionsID"})
        Read.ParamByName(QLatin1String(Name))
            ->SetAsString(Field(QByteArray(Name).toUpper())->AsString());
    Read.ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(FDoctorID);
    const auto Str = [](TDataSet &Set, const char *Name) {
        return Set.FieldByName(QLatin1String(Name))->AsString();
    };
    for (Read.Open(); !Read.Eof(); Read.Next()) {
        TField *Q = Read.FieldByName(QStringLiteral("QUANTITY"));
        Known.push_back({Q->IsNull() ? 0 : Q->AsFloat(), Q->IsNull(), Str(Read, "POTENCYUNITCODE"),
                         Read.FieldByName(QStringLiteral("REFILLS"))->Value(),
                         Str(Read, "CHRONICMEDICATION"), Str(Read, "ALLOWSUBSTITUTES"),
                         Str(Read, "DIAGNOSISCODE")});
    }
    Read.Close();
    TField *Quantity = Field("QUANTITY");
    const TQuick Mine{Quantity->IsNull() ? 0 : Quantity->AsFloat(),
                      Quantity->IsNull(),
                      Field("POTENCYUNITCODE")->AsString(),
                      Field("REFILLS")->Value(),
                      Field("CHRONICMEDICATION")->AsString(),
                      Field("ALLOWSUBSTITUTES")->AsString(),
                      QString()};
    // Inserts the current prescription for one diagnosis code, or without a code, unless the same
    // entry is already there. An entry that differs only in refills, for example, is a new one.
    const auto SaveAsQuick = [&](const QString &Code) {
        for (const TQuick &K : Known)
            if (K.QuantityNull == Mine.QuantityNull && K.Quantity == Mine.Quantity &&
                K.Unit == Mine.Unit && K.Refills.AsString() == Mine.Refills.AsString() &&
                K.Chronic == Mine.Chronic && K.Subs == Mine.Subs && K.Code == Code)
                return;
        TZOLTAbstractQuery Insert;
        Insert.SQL()->SetText(QStringLiteral(
            "INSERT INTO ChDrQk (DRUGQUICKID, DRUGID, DRUGFORMID, DRUGINSTRUCTIONSID, QUANTITY, "
            "POTENCYUNITCODE, REFILLS, CHRONICMEDICATION, ALLOWSUBSTITUTES, DOCTORID, "
            "DIAGNOSISCODE)\nVALUES (:DRUGQUICKID, :DRUGID, :DRUGFORMID, :DRUGINSTRUCTIONSID, "
            ":QUANTITY, :POTENCYUNITCODE, :REFILLS, :CHRONICMEDICATION, :ALLOWSUBSTITUTES, "
            ":DOCTORID, :DIAGNOSISCODE)"));
        const auto P = [&Insert](const char *Name) {
            return Insert.ParamByName(QLatin1String(Name));
        };
        P("DRUGQUICKID")->SetAsString(ZOLTEditorNewStringID());
        for (const char *Name : {"DRUGID", "DRUGFORMID", "DRUGINSTRUCTIONSID", "POTENCYUNITCODE",
                                 "CHRONICMEDICATION", "ALLOWSUBSTITUTES"})
            P(Name)->SetAsString(Field(Name)->AsString());
        P("QUANTITY")->SetAsFloat(Mine.Quantity);
        P("REFILLS")->SetAsInteger(Field("REFILLS")->AsInteger());
        P("DOCTORID")->SetAsInteger(FDoctorID);
        if (Code.isEmpty()) {
            // A null has no type to infer, so the parameter is declared as text before it is
            // cleared. The null marks a general entry, and LoadGeneralQuick looks for exactly
            // that.
            P("DIAGNOSISCODE")->SetDataType(TFieldType::ftString);
            P("DIAGNOSISCODE")->Clear();
        } else {
            P("DIAGNOSISCODE")->SetAsString(Code);
        }
        Insert.ExecSQL();
        // The new entry joins the known ones, so two ticked assessments with the same diagnosis
        // code give one quick entry and not two.
        TQuick Added = Mine;
        Added.Code = Code;
        Known.push_back(Added);
    };
    if (AsQuick)
        SaveAsQuick(QString());
    // Each ticked diagnosis gets its own entry, in addition to the general one, and this happens
    // even when "Save as Quick" is off: the tick alone is enough.
    if (FAssessmentsLoaded && !memAssessments->IsEmpty()) {
        const TBookmark At = memAssessments->GetBookmark();
        for (memAssessments->First(); !memAssessments->Eof(); memAssessments->Next())
            if (memAssessments->FieldByName(QStringLiteral("SELECTED"))->AsBoolean())
                SaveAsQuick(MeStr(*memAssessments, "DIAGNOSISCODE"));
        memAssessments->GotoBookmark(At);
    }
}

bool TfrmMedicationEditorEx::SaveEducation(QString &AddedTaskID, QString &TaskToDelete) {
    // Returns false, with both task keys left empty, if there is no education list or no encounter
    // to order for. The caller then has no education task to announce or delete.
    if (!FEducationLoaded || memEducation->IsEmpty() || FEncounterID.isEmpty())
        return false;
    // The encounter's orders are read whether or not anything is chosen: orders made
    // elsewhere keep the encounter's task.
    QStringList Ordered;
    {
        TZOLTAbstractQuery Orders;
        Orders.SQL()->SetText(
            QStringLiteral("SELECT * FROM ChOrdEdu\nWHERE EncounterID = :EncounterID"));
        Orders.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
        for (Orders.Open(); !Orders.Eof(); Orders.Next())
            Ordered << Orders.FieldByName(QStringLiteral("PATIENTEDUCATIONID"))->AsString();
        Orders.Close();
    }
    const TBookmark At = memEducation->GetBookmark();
    for (memEducation->First(); !memEducation->Eof(); memEducation->Next()) {
        if (!memEducation->FieldByName(QStringLiteral("SELECTED"))->AsBoolean())
            continue;
        const QString Item = MeStr(*memEducation, "PATIENTEDUCATIONID");
        // A text already ordered for the encounter is not ordered again. Each new one is added to
        // the same list, which afterwards tells whether the encounter has any orders at all.
        if (Ordered.contains(Item))
            continue;
        TZOLTAbstractQuery Insert;
        Insert.SQL()->SetText(QStringLiteral(
            "INSERT INTO ChOrdEdu (ORDEREDUCATIONID, PATIENTEDUCATIONID, ENCOUNTERID, PATIENTID)\n"
            "VALUES (:ORDEREDUCATIONID, :PATIENTEDUCATIONID, :ENCOUNTERID, :PATIENTID)"));
        Insert.ParamByName(QStringLiteral("ORDEREDUCATIONID"))
            ->SetAsString(ZOLTEditorNewStringID());
        Insert.ParamByName(QStringLiteral("PATIENTEDUCATIONID"))->SetAsString(Item);
        Insert.ParamByName(QStringLiteral("ENCOUNTERID"))->SetAsString(FEncounterID);
        Insert.ParamByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
        Insert.ExecSQL();
        Ordered << Item;
    }
    memEducation->GotoBookmark(At);
    // The encounter has one education task, kept while there are orders. Orders without a task
    // create it; a task without orders is handed back for deletion; in the other cases nothing
    // changes.
    TdatTaskData Tasks;
    const bool HasTask = Tasks.LookupTasksByTypeAndDetailID(QStringLiteral("CPE"), FEncounterID);
    const QString TaskID =
        HasTask ? Tasks.qryTasksByTypeAndDetail->FieldByName(QStringLiteral("TASKID"))->AsString()
                : QString();
    if (!Ordered.isEmpty() && !HasTask) {
        TNewTask Task;
        Task.TaskID = ZOLTEditorNewStringID();
        Task.TaskType = QStringLiteral("CPE");
        Task.DetailID = FEncounterID;
        Task.UserID = MeUserID();
        Task.OrderID = 1;
        Task.PatientID = FPatientID;
        Task.DoctorID = 0;
        Task.TaskDate = Now();
        Task.TaskStatus = QStringLiteral("O");
        Task.FromUserID = -1;
        AddNewTask(Task);
        // Only the key goes back: the caller announces the task after its commit, when others can
        // read it.
        AddedTaskID = Task.TaskID;
    } else if (Ordered.isEmpty() && HasTask) {
        TaskToDelete = TaskID;
    }
    return true;
}

void TfrmMedicationEditorEx::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // The apply and the field changes below can move or refresh data; until the method ends none
    // of this may choose a drug anew and alter the record being stored.
    const QScopedValueRollback<bool> Updating(FUpdatingDrug, true);
    // Worked out before the changes are applied, because afterwards the record no longer counts as
    // inserted and the log entry would call each save a change.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert ||
                        cdsMain->UpdateStatus() == TUpdateStatus::usInserted;
    QString CmdTaskID, CpeTaskID, CpeToDelete;
    bool EducationSaved = false;
    {
        // The retired prescription, the new record, its task, the quick entries and the education
        // orders stand or fall together; an exception before Commit leaves this block with none of
        // the later steps run.
        TZOLTTransaction Transaction;
        if (!FRefillID.isEmpty()) {
            ZOLTDBLib::EditMode(cdsMain);
            TZOLTAbstractQuery Start;
            Start.SQL()->SetText(
                QStringLiteral("SELECT STARTDATE FROM ChMed WHERE MedicationID = :MedicationID"));
            Start.ParamByName(QStringLiteral("MedicationID"))->SetAsString(FRefillID);
            Start.Open();
            // The refill continues the treatment, so it takes the start date of the prescription
            // it replaces. If that has none, the date set by NewRecord stays.
            if (!Start.Eof() && !Start.FieldByName(QStringLiteral("STARTDATE"))->IsNull())
                Field("STARTDATE")
                    ->SetAsDateTime(Start.FieldByName(QStringLiteral("STARTDATE"))->AsDateTime());
            Start.Close();
            TZOLTAbstractQuery Inactive;
            Inactive.SQL()->SetText(QStringLiteral(
                "UPDATE ChMed SET MedicationInactive = 'T' WHERE MedicationID = :MedicationID"));
            Inactive.ParamByName(QStringLiteral("MedicationID"))->SetAsString(FRefillID);
            Inactive.ExecSQL();
            // These fields go into the record before it is posted and applied below; set any
            // later, they would miss this save.
            Field("REFILLDATE")->SetAsDateTime(Date());
            Field("PARENTID")->SetAsString(FRefillID);
        }
        // Posts an edit still in progress, so that the apply finds the complete record.
        cdsMain->CheckBrowseMode();
        ZOLTAdminApplyInTransaction({cdsMain});
        const QString EncounterID = Field("ENCOUNTERID")->AsString();
        TdatTaskData Tasks;
        // One such task per encounter: a second prescription finds the first one's task and
        // creates none, and CmdTaskID then stays empty, so no message is sent for it.
        if (!Tasks.LookupTasksByTypeAndDetailID(QStringLiteral("CMD"), EncounterID)) {
            TNewTask Task;
            Task.TaskID = ZOLTEditorNewStringID();
            Task.TaskType = QStringLiteral("CMD");
            Task.DetailID = EncounterID;
            Task.UserID = MeUserID();
            Task.OrderID = 1;
            Task.PatientID = Field("PATIENTID")->AsInteger();
            Task.DoctorID = Field("DOCTORID")->AsInteger();
            Task.TaskDate = Now();
            // The work list holds open ("O") and completed tasks only: a new one is open.
            Task.TaskStatus = QStringLiteral("O");
            Task.FromUserID = 0;
            AddNewTask(Task);
            CmdTaskID = Task.TaskID;
        }
        SaveQuickEntries();
        EducationSaved = SaveEducation(CpeTaskID, CpeToDelete);
        Transaction.Commit();
    }
    // Only a stored refill lets its link go; a failed save keeps it for the next try.
    FRefillID.clear();
    // From here on the record is a stored one, and the dosage and instruction loaders no longer
    // leave out inactive entries.
    FInserting = false;
    const QString EncounterID = Field("ENCOUNTERID")->AsString();
    const std::int32_t PatientID = Field("PATIENTID")->AsInteger();
    if (TZOLTLogin *Login = MeLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(Adding ? 1 : 2, Login->UserName, PatientID, MeText("Medication"));
    // The task service's deletion is no part of the local transaction: it follows the commit.
    bool CpeDeleted = false;
    // A failure here must not look like a failed save: the prescription is already committed. It
    // is logged and shown, and the method goes on to its messages with CpeDeleted still false, so
    // no deletion is announced.
    if (!CpeToDelete.isEmpty()) {
        try {
            DeleteTask(CpeToDelete);
            CpeDeleted = true;
        } catch (const Exception &E) {
            CodeSite().SendError(QStringLiteral("The education task could not be removed: ") +
                                 E.Message());
            AppMsgBox(MeText("Problem"), MeText("Problem"),
                      MeText("The prescription was saved, but the encounter's patient education "
                             "task could not be removed: ") +
                          E.Message(),
                      QString(), QString(), TZOLTMessageBoxKind::fkError,
                      TZOLTMessageBoxButtons::fbOk, 0, 0, ZOLTSoundOn(), nullptr);
        }
    }
    // Sent after the commit, so that a window which reads the data on the message finds the new
    // state. MedicationChanged also comes to this window and refreshes its patient panel through
    // HandMessage.
    MedicationMessages::Send(MedicationMessages::EncounterEducationChanged, FEncounterID, 0);
    if (!CpeTaskID.isEmpty())
        TaskModified(CpeTaskID, QStringLiteral("CPE"), FEncounterID, MeUserID(), FPatientID);
    else if (CpeDeleted)
        TaskDeleted(CpeToDelete);
    MedicationMessages::Send(MedicationMessages::MedicationChanged, EncounterID, PatientID);
    if (!CmdTaskID.isEmpty())
        TaskModified(CmdTaskID, QStringLiteral("CMD"), EncounterID, MeUserID(), PatientID);
    Q_UNUSED(EducationSaved);
    if (RefillAnswerMode())
        TfrmProcessPrescriptionsEx::CreateAndOpen(FPatientID, FLimitToPharmacyID,
                                                  FLimitToPharmacyName);
}

void TfrmMedicationEditorEx::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                         TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    // The first group concerns what the patient panel shows and needs nothing but a reload. Only
    // DrugChanged goes on below the switch.
    switch (Msg) {
    case 3:
    case AllergyMessages::Saved:
    case AllergyMessages::Removed:
    case MedicationMessages::MedicationChanged:
        LoadPatientInfo();
        return;
    case MedicationMessages::DrugChanged:
        break;
    default:
        return;
    }
    // For DrugChanged the parameter is the address of a notifier with the drug's key. The cast
    // stands after the switch because other messages may carry something else in its place.
    const auto *Notifier = reinterpret_cast<const TGUIDNotifier *>(Param1);
    if (!Notifier || !cdsMain->Active())
        return;
    // A drug of the search list: its dosages and instructions as the library has them now.
    if (!cdsChDrugs->IsEmpty() && MeStr(*cdsChDrugs, "DRUGID") == Notifier->ID) {
        // Reloading the lists must not change the prescription, which is dealt with separately
        // below, so ApplyDrugSelection is held off.
        const QScopedValueRollback<bool> Quiet(FUpdatingDrug, true);
        // The dosage is remembered, as LoadDosages ends on the first row. If it is still there it
        // is found again, and its instructions are loaded instead of those of the first.
        const QString Dosage =
            cdsCHDRFORM->IsEmpty() ? QString() : MeStr(*cdsCHDRFORM, "DRUGFORMID");
        LoadDosages(Notifier->ID);
        if (!Dosage.isEmpty() && cdsCHDRFORM->Locate(QStringLiteral("DRUGFORMID"), Variant(Dosage)))
            DosageChanged();
    }
    if (Field("DRUGID")->AsString() != Notifier->ID || ReadOnly())
        return;
    // The prescription itself uses the changed drug. Its dosage may have been taken out of the
    // library or moved to another drug, so it is looked up again and cleared if it no longer
    // belongs to this one.
    ZOLTDBLib::EditMode(cdsMain);
    const QString Dosage = Field("DRUGFORMID")->AsString();
    Field("DRUGID")->SetAsString(Notifier->ID);
    TZOLTAbstractQuery Still;
    Still.SQL()->SetText(QStringLiteral("SELECT DrugFormID FROM CHDRFORM WHERE DrugID = :DrugID "
                                        "AND DrugFormID = :DrugFormID"));
    Still.ParamByName(QStringLiteral("DrugID"))->SetAsString(Notifier->ID);
    Still.ParamByName(QStringLiteral("DrugFormID"))->SetAsString(Dosage);
    Still.Open();
    const bool Kept = !Still.Eof();
    Still.Close();
    if (Kept)
        Field("DRUGFORMID")->SetAsString(Dosage);
    else
        Field("DRUGFORMID")->Clear();
    // The library's texts are read again, not the copies of the last lookup.
    FdatMed = std::make_unique<TdatMedicationData>();
    ShowDrugTexts();
}

// -- the unit's routines

TfrmMedicationEditorEx *uMedicationEditorEx::AddMedication(const QString &EncounterID,
                                                           const QString &RefillID,
                                                           const QString &GroupID,
                                                           QWidget *ParentForm, int LocationID,
                                                           int DoctorID, std::int32_t PatientID) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmMedicationEditorEx>(&Application());
    // The four empty texts are the pharmacy limits, the reference number and the refill response,
    // which matter only when a refill request is being answered.
    Editor->Add(EncounterID, RefillID, QString(), QString(), QString(), QString(), ParentForm,
                LocationID, DoctorID, PatientID, GroupID);
    return Editor;
}

// A prescription is edited in one window at a time: one already open for this key is brought to
// the front with whatever was changed in it, and ParentForm is not used then.
TfrmMedicationEditorEx *uMedicationEditorEx::EditMedication(const QString &MedicationID,
                                                            QWidget *ParentForm) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmMedicationEditorEx)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          // The cast relies on the search being limited to windows of this class
                          // by the name passed in. The first match ends the search.
                          if (static_cast<TfrmMedicationEditorEx *>(AForm)->PKValue() ==
                              MedicationID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return static_cast<TfrmMedicationEditorEx *>(Existing);
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmMedicationEditorEx>(&Application());
    Editor->Edit(MedicationID, ParentForm);
    return Editor;
}

// Lets the encounter plan open these windows by routine, without calling this unit directly. Off
// puts empty functions in their place.
void uMedicationEditorEx::RegisterPlanOpeners(bool On) {
    using R = TEncounterPlanRoutine;
    if (!On) {
        for (R Routine : {R::prAddMedication, R::prEditMedication})
            SetEncounterPlanOpener(Routine, {});
        return;
    }
    SetEncounterPlanOpener(R::prAddMedication, [](const TEncounterPlanCall &Call) {
        TfrmEncounterPlan *Plan = Call.Plan;
        // Encounter, location, doctor and patient are taken from the plan at the moment of the
        // call; refill and group stay empty, so the result is a plain new prescription.
        AddMedication(Plan->EncounterID(), QString(), QString(), Plan, Plan->LocationID(),
                      Plan->DoctorID(), Plan->PatientID());
    });
    SetEncounterPlanOpener(R::prEditMedication, [](const TEncounterPlanCall &Call) {
        EditMedication(Call.ID, Call.Plan);
    });
}

namespace {

// Ties the openers to the lifetime of one static object: they are in place from the start of the
// program and taken out when it ends, so that none is left pointing to code that is being torn
// down.
class TMedicationEditorRegistrar {
public:
    TMedicationEditorRegistrar() { uMedicationEditorEx::RegisterPlanOpeners(true); }
    ~TMedicationEditorRegistrar() { uMedicationEditorEx::RegisterPlanOpeners(false); }
};

const TZOLTEditorRegistrar MedicationEditorRegistrar(QStringLiteral("Medication"),
                                                     EditorClassOf<TfrmMedicationEditorEx>());
const TMedicationEditorRegistrar MedicationPlanOpeners;

} // namespace
