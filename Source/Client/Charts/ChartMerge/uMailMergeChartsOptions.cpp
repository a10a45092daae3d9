/*
 * Edits the options stored with inserted chart merge items: lists, vitals and vaccinations. A
 * dialog is given the option lists of the chosen items, fills its controls from the first of them
 * and, on OK, turns the controls back into name and value pairs that one shared writer puts into
 * the lists that differ. Option names come from the chart constants, so dialog and merge use the
 * same spelling. Custom vitals and vaccines are queried on first need and kept in a cache until a
 * library change message clears it. Registration files one editor per option-bearing collection
 * under its editor ID.
 */
#include "uMailMergeChartsOptions.h"

#include "uMailMergeCharts.h"
#include "uPlugInIntfCharts.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

KV_DEFINE_CLASS(TfrmMailMergeChartsOptions, TfrmZOLTChoice)
KV_DEFINE_CLASS(TfrmMailMergeListOptions, TfrmMailMergeChartsOptions)
KV_DEFINE_CLASS(TfrmMailMergeAllergyOptions, TfrmMailMergeListOptions)
KV_DEFINE_CLASS(TfrmMailMergeActiveMedsOptions, TfrmMailMergeListOptions)
KV_DEFINE_CLASS(TfrmMailMergeActiveProblemsOptions, TfrmMailMergeListOptions)
KV_DEFINE_CLASS(TfrmMailMergeVitalOptions, TfrmMailMergeChartsOptions)
KV_DEFINE_CLASS(TfrmMailMergeVaccinationDateOptions, TfrmMailMergeChartsOptions)

namespace {

// Looks every text up under one fixed context. Qt returns the source text itself when no
// translation is found, so editing a source string quietly drops its translation.
QString MmoText(const char *Source) {
    return QCoreApplication::translate("uMailMergeChartsOptions", Source);
}

// The stored form of a flag. The dialogs compare with exactly "T" when reading, so a missing,
// blank or lower-case value counts as off.
QString MmoBool(bool Value) {
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

// The reading-definition and vaccine libraries announce their changes with these.
constexpr int ReadDefAdded = 173;
constexpr int ReadDefChanged = 174;
// The vaccination dialog reacts to this pair, the vital dialog to the pair above. The numbers must
// equal those the sender posts, or a dialog goes on offering its cached list.
constexpr int VaccineAdded = 185;
constexpr int VaccineChanged = 186;

// Reads a whole number from an option. A missing, blank, non-numeric or overflowing value gives 0,
// and surrounding spaces are ignored: " 2 " gives 2, "two" gives 0. Negative numbers pass through,
// so callers limit the range themselves.
int MmoNumber(const TStrings &Options, const QString &Name) {
    bool Ok = false;
    const int Value = Options.Values(Name).trimmed().toInt(&Ok);
    return Ok ? Value : 0;
}

// The IDs and names of a custom library: the rows without a standard code.
void MmoLoad(TMailMergeChartsIDNames &Cache, const QString &Sql, const QString &ReadDefType) {
    // Also resets Loaded, so a query that raises an exception leaves the cache marked as not
    // loaded and the next fill tries again.
    Cache.Clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    // An empty type means the SQL has no :type parameter to bind, as with the vaccine query.
    if (!ReadDefType.isEmpty())
        Query.ParamByName(QStringLiteral("type"))->SetAsString(ReadDefType);
    Query.Open();
    // Columns are read by position: the SELECT must name the ID first and the display name second.
    for (; !Query.Eof(); Query.Next())
        Cache.Add(Query.Fields().Fields(0)->AsString(), Query.Fields().Fields(1)->AsString());
    // Set after the last row, so a partly read library is not taken for complete. A library
    // without rows counts as loaded too and is not queried again.
    Cache.Loaded = true;
}

} // namespace

// Writes the same values into each list that differs from them and returns how many lists were
// changed. With two lists holding offsets "0" and "2" and a new value of "2", the first is
// written, the second is skipped and the result is 1. Values are compared as text, so "02" differs
// from "2".
int MailMergeChartsWriteOptions(const QList<TStrings *> &OptionList,
                                const TMailMergeChartsOptionValues &Values,
                                IZOLTMailMergeEditorIntf *Callback, TObject *Sender) {
    int Changed = 0;
    for (TStrings *Options : OptionList) {
        bool Same = true;
        // The name must be present as well as equal: a missing option reads as blank, and without
        // the index check a new blank value would not be written to a list that lacks the name.
        for (const auto &[Name, Value] : Values)
            Same = Same && Options->IndexOfName(Name) >= 0 && Options->Values(Name) == Value;
        if (Same)
            continue;
        // Called before the list is touched, once per changed list, so pressing OK without a real
        // change reports no modification. The callback may be null.
        if (Callback)
            Callback->OptionsModified(Sender);
        for (const auto &[Name, Value] : Values)
            Options->SetValues(Name, Value);
        ++Changed;
    }
    return Changed;
}

// -- the base

TfrmMailMergeChartsOptions::TfrmMailMergeChartsOptions(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
}

TfrmMailMergeChartsOptions::~TfrmMailMergeChartsOptions() = default;

// Takes the lists to edit and shows the first one's values. When several items are edited
// together, OK gives them all the values in the dialog, including options in which they differed
// before. The lists are held as plain pointers, not copies, so they must stay alive until OK has
// been handled.
void TfrmMailMergeChartsOptions::Prepare(const QList<TStrings *> &OptionList,
                                         IZOLTMailMergeEditorIntf *ModifiedCallback) {
    FOptionList = OptionList;
    FCallback = TInterfacePtr<IZOLTMailMergeEditorIntf>(ModifiedCallback);
    // With no lists the controls keep the state the constructor gave them, and OK has nothing to
    // write.
    if (!FOptionList.isEmpty())
        ReadOptions(*FOptionList.first());
}

// Fills the controls first, so the dialog appears with the stored options already in place.
void TfrmMailMergeChartsOptions::Open(const QList<TStrings *> &OptionList,
                                      IZOLTMailMergeEditorIntf *ModifiedCallback,
                                      QWidget *ParentForm) {
    Prepare(OptionList, ModifiedCallback);
    Center(ParentForm);
    ClassFormShow();
}

// The derived dialog supplies the pairs through NewOptions, and they are written before the base
// carries on with its own handling of OK.
void TfrmMailMergeChartsOptions::GoodClick() {
    MailMergeChartsWriteOptions(FOptionList, NewOptions(), FCallback.get(), this);
    TfrmZOLTChoice::GoodClick();
}

// Supplies the record name for kind 3 and its lower-case form for kind 4. For other kinds the text
// is emptied, so whatever the base call put there does not survive.
void TfrmMailMergeChartsOptions::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTChoice::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = FRecordName;
    else if (Kind == 4)
        Text = FRecordNameLower;
    else
        Text.clear();
}

// -- the list dialogs

TfrmMailMergeListOptions::TfrmMailMergeListOptions(
    TComponent *AOwner, const TMailMergeChartsItemOptionsListOptions &Names, const QString &Caption,
    const QString &CheckCaption)
    : TfrmMailMergeChartsOptions(AOwner)
    , FNames(Names) {
    SetCaption(Caption);
    SetClientWidth(300);
    SetClientHeight(150);
    lblDisplayFormat = new QLabel(MmoText("Display format"), this);
    lblDisplayFormat->setObjectName(QStringLiteral("lblDisplayFormat"));
    lblDisplayFormat->setGeometry(12, 12, 270, 17);
    cboDisplayFormat = new QComboBox(this);
    cboDisplayFormat->setObjectName(QStringLiteral("cboDisplayFormat"));
    cboDisplayFormat->setGeometry(12, 32, 270, 22);
    // The position of an entry is the stored value: 0 for comma-separated, 1 for one per line,
    // matching the "1" the merge looks for. Reordering the entries would change the meaning of
    // saved templates.
    cboDisplayFormat->addItems(
        {MmoText("single line, comma-separated"), MmoText("multiple lines, one per line")});
    lblDisplayFormat->setBuddy(cboDisplayFormat);
    grpDisplayOptions = new QGroupBox(MmoText("Display Options"), this);
    grpDisplayOptions->setObjectName(QStringLiteral("grpDisplayOptions"));
    grpDisplayOptions->setGeometry(12, 62, 270, 50);
    chkShow = new QCheckBox(CheckCaption, grpDisplayOptions);
    chkShow->setObjectName(QStringLiteral("chkShow"));
    // Placed relative to the group box, its parent, not to the dialog.
    chkShow->setGeometry(10, 22, 250, 20);
}

TfrmMailMergeListOptions::~TfrmMailMergeListOptions() = default;

// Shows the stored format and flag. The format is used as an index, so it is checked against the
// two entries: "1" selects the second, while "7", "-1" or a missing value falls back to the first.
void TfrmMailMergeListOptions::ReadOptions(const TStrings &Options) {
    const int Format = MmoNumber(Options, FNames.DisplayFormat);
    cboDisplayFormat->setCurrentIndex(Format >= 0 && Format < cboDisplayFormat->count() ? Format
                                                                                        : 0);
    chkShow->setChecked(Options.Values(FNames.ShowFlag) == QLatin1String("T"));
}

// The inverse of ReadOptions: the combo index goes back as text, so choosing one entry per line
// with the box ticked gives "1" and "T".
TMailMergeChartsOptionValues TfrmMailMergeListOptions::NewOptions() const {
    return {{FNames.DisplayFormat, QString::number(cboDisplayFormat->currentIndex())},
            {FNames.ShowFlag, MmoBool(chkShow->isChecked())}};
}

// The three list dialogs differ in their option names and texts alone; reading and writing are
// inherited. The names are taken from the chart constants, which are created here if nothing has
// used them yet.
TfrmMailMergeAllergyOptions::TfrmMailMergeAllergyOptions(TComponent *AOwner)
    : TfrmMailMergeListOptions(AOwner, MailMergeChartsConsts().ValColls->Allergies->Options,
                               MmoText("Allergy Item Options"), MmoText("Show allergy severity")) {
    FRecordName = MmoText("Allergy Item Options");
    FRecordNameLower = MmoText("allergy item options");
}

TfrmMailMergeActiveMedsOptions::TfrmMailMergeActiveMedsOptions(TComponent *AOwner)
    : TfrmMailMergeListOptions(AOwner, MailMergeChartsConsts().ValColls->ActiveMeds->Options,
                               MmoText("Medication List Options"),
                               MmoText("Show medication dosage")) {
    FRecordName = MmoText("Active Medications List Options");
    FRecordNameLower = MmoText("active medications list options");
}

TfrmMailMergeActiveProblemsOptions::TfrmMailMergeActiveProblemsOptions(TComponent *AOwner)
    : TfrmMailMergeListOptions(AOwner, MailMergeChartsConsts().ValColls->ActiveProblems->Options,
                               MmoText("Active Problems List Options"),
                               MmoText("Show diagnosis code")) {
    FRecordName = MmoText("Active Problems List Options");
    // Lowered after translation, so no second string has to be translated.
    FRecordNameLower = FRecordName.toLower();
}

// -- ID and name caches

void TMailMergeChartsIDNames::Add(const QString &ID, const QString &Name) {
    // The two lists run in parallel: the name at an index belongs to the ID at that index, so they
    // must grow and shrink together.
    FIDs << ID;
    FNames << Name;
}

// Dropping Loaded is what makes the next fill query the database again; emptying the lists alone
// would leave the user with an empty choice.
void TMailMergeChartsIDNames::Clear() {
    FIDs.clear();
    FNames.clear();
    Loaded = false;
}

// Replaces what the caller's lists held and keeps the order in which the query returned the rows.
void TMailMergeChartsIDNames::FillList(QStringList &Values, QStringList &Descriptions) const {
    Values = FIDs;
    Descriptions = FNames;
}

// -- the vital dialog

namespace {
// Stored code first, displayed name second. The code is what goes into the item's options:
// choosing BMI stores "BDYMAS". A changed code would no longer be found for items saved with the
// old one, whereas a display name can change freely.
const std::pair<const char *, const char *> StandardVitals[] = {
    {"HEIGHT", "Height"},       {"WEIGHT", "Weight"},
    {"BDYMAS", "BMI"},          {"HDCIRC", "Head Circumference"},
    {"BPDIAS", "BP Diastolic"}, {"BPSYST", "BP Systolic"}};

// Same layout as the vitals: choosing Influenza stores "FLU". The chosen codes are joined with
// commas into one option, so a code must not contain a comma.
const std::pair<const char *, const char *> StandardVaccines[] = {
    {"MMR", "MMR"},  {"DTP", "DTaP"},      {"IPV", "IPV"},      {"HIB", "Hib"},
    {"HPB", "HepB"}, {"HPA", "HepA"},      {"VZV", "VZV"},      {"PCV", "PCV"},
    {"RTV", "RV"},   {"FLU", "Influenza"}, {"PNU", "Pnuemonia"}};

// The array length is deduced from the table, so an entry can be added without updating a count.
// Both output lists are emptied first and stay parallel.
template <std::size_t N>
void MmoStandard(const std::pair<const char *, const char *> (&List)[N], QStringList &Values,
                 QStringList &Names) {
    Values.clear();
    Names.clear();
    for (const auto &[Code, Name] : List) {
        Values << QLatin1String(Code);
        Names << MmoText(Name);
    }
}

// Shows the names and keeps the stored values as item data, which is what findData and currentData
// work with later.
void MmoFillCombo(QComboBox &Combo, const QStringList &Values, const QStringList &Names) {
    Combo.clear();
    for (int I = 0; I < Values.size(); ++I)
        Combo.addItem(Names.value(I), Values.at(I));
    // Qt selects the first item added to an empty combo. Clearing that leaves the user to choose,
    // and lets the validity check notice when nothing was chosen.
    Combo.setCurrentIndex(-1);
}

QRadioButton *MmoRadio(QWidget *Parent, const char *Name, const QString &Caption, int X, int Y,
                       int W) {
    auto *Radio = new QRadioButton(Caption, Parent);
    Radio->setObjectName(QLatin1String(Name));
    // As wide as its caption: a click beside the text does not check it.
    Radio->move(X, Y);
    Radio->adjustSize();
    // Cuts a long translated caption back to the room available. In the vaccination dialog the
    // first button starts at 20 and may be 150 wide, ending at 170, short of the second one at
    // 180.
    Radio->setMaximumWidth(W);
    return Radio;
}
} // namespace

TfrmMailMergeVitalOptions::TfrmMailMergeVitalOptions(TComponent *AOwner)
    : TfrmMailMergeChartsOptions(AOwner) {
    FRecordName = MmoText("Vital Item Options");
    FRecordNameLower = MmoText("vital item options");
    SetCaption(MmoText("Vital Item Options"));
    SetClientWidth(330);
    SetClientHeight(170);
    lblSelectFrom = new QLabel(MmoText("Select vital readings from:"), this);
    lblSelectFrom->setGeometry(12, 10, 300, 17);
    rdoStandard = MmoRadio(this, "rdoStandard", MmoText("Standard vital readings"), 20, 30, 290);
    rdoCustom = MmoRadio(this, "rdoCustom", MmoText("Custom vital readings"), 20, 50, 290);
    rdoStandard->setChecked(true);
    lblReading = new QLabel(MmoText("Selected vital reading"), this);
    lblReading->setGeometry(12, 76, 300, 17);
    cboReading = new QComboBox(this);
    cboReading->setObjectName(QStringLiteral("cboReading"));
    cboReading->setGeometry(12, 94, 300, 22);
    lblReading->setBuddy(cboReading);
    lblOffset = new QLabel(MmoText("Reading offset (0 is the most recent)"), this);
    lblOffset->setGeometry(12, 124, 220, 17);
    speOffset = new QSpinBox(this);
    speOffset->setObjectName(QStringLiteral("speOffset"));
    speOffset->setGeometry(236, 122, 76, 22);
    // Counts back from the most recent reading with positive numbers: 0 is the latest, 1 the one
    // before. The vaccination dialog stores its offsets as zero or negative instead.
    speOffset->setRange(0, 65535);
    lblOffset->setBuddy(speOffset);
    FillReadings();
    // Switching kinds refills the pick list without asking.
    connect(rdoCustom, &QRadioButton::toggled, this, [this] { FillReadings(); });
}

TfrmMailMergeVitalOptions::~TfrmMailMergeVitalOptions() = default;

// Rebuilds the pick list for the checked kind and leaves nothing selected, so callers that want to
// keep a choice must select it again afterwards. Custom readings are queried the first time they
// are needed and then come from the cache.
void TfrmMailMergeVitalOptions::FillReadings() {
    QStringList Values;
    QStringList Names;
    if (rdoCustom->isChecked()) {
        if (!FCustomReadDefs.Loaded)
            MmoLoad(FCustomReadDefs,
                    QStringLiteral("SELECT ReadDefinitionID, ReadName FROM CHREADDF WHERE "
                                   "ReadDefinitionInactive = 'F' AND ReadDefinitionType = :type "
                                   "AND (MAPVALUE IS NULL OR MAPVALUE = '') ORDER BY ReadName"),
                    QStringLiteral("V"));
        FCustomReadDefs.FillList(Values, Names);
    } else {
        MmoStandard(StandardVitals, Values, Names);
    }
    MmoFillCombo(*cboReading, Values, Names);
}

void TfrmMailMergeVitalOptions::ReadOptions(const TStrings &Options) {
    const auto &Names = MailMergeChartsConsts().ValColls->Vitals->Options;
    // Changing the radio buttons would otherwise run FillReadings through the toggled signal. The
    // explicit call below does it once, and also covers the case where the kind has not changed.
    const QSignalBlocker Blocker(rdoCustom);
    (Options.Values(Names.IsCustomReadDef) == QLatin1String("T") ? rdoCustom : rdoStandard)
        ->setChecked(true);
    FillReadings();
    // Works only after the fill, as it searches the entries now in the combo. A stored reading
    // that is no longer offered gives -1, so nothing is selected and OK asks for a new choice.
    cboReading->setCurrentIndex(cboReading->findData(Options.Values(Names.ReadDefID)));
    speOffset->setValue(std::max(0, MmoNumber(Options, Names.VitalOrderID)));
}

// Without a selection NewOptions would store an empty reading ID, so OK is refused here before the
// base checks run.
bool TfrmMailMergeVitalOptions::CheckValidity() {
    if (cboReading->currentIndex() < 0) {
        IssueAtControl(cboReading, MmoText("Problem"),
                       MmoText("You have not selected a vital reading to use when attempting to "
                               "display the value of this item.  Please select a vital reading."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmMailMergeChartsOptions::CheckValidity();
}

// The ID is a standard code or a ReadDefinitionID depending on the kind, so the custom flag has to
// be written along with it to tell the two apart. Height at offset 1 gives "HEIGHT", "1" and "F".
TMailMergeChartsOptionValues TfrmMailMergeVitalOptions::NewOptions() const {
    const auto &Names = MailMergeChartsConsts().ValColls->Vitals->Options;
    return {{Names.ReadDefID, cboReading->currentData().toString()},
            {Names.VitalOrderID, QString::number(speOffset->value())},
            {Names.IsCustomReadDef, MmoBool(rdoCustom->isChecked())}};
}

void TfrmMailMergeVitalOptions::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                            TZOLTMessageParam Param2) {
    TfrmMailMergeChartsOptions::HandMessage(Sender, Msg, Param1, Param2);
    if ((Msg == ReadDefAdded || Msg == ReadDefChanged) && rdoCustom->isChecked()) {
        // Remembered by value, not by index, because the refill empties the combo and a new or
        // renamed reading can shift the order. If the reading is no longer in the list, the
        // selection ends up empty.
        const QVariant Chosen = cboReading->currentData();
        // Needed before the refill, which would otherwise reuse the cached rows.
        FCustomReadDefs.Clear();
        FillReadings();
        cboReading->setCurrentIndex(cboReading->findData(Chosen));
    }
}

// -- the vaccination dialog

TfrmMailMergeVaccinationDateOptions::TfrmMailMergeVaccinationDateOptions(TComponent *AOwner)
    : TfrmMailMergeChartsOptions(AOwner) {
    SetCaption(MmoText("Vaccination Options"));
    SetClientWidth(360);
    SetClientHeight(300);
    lblSelectFrom = new QLabel(MmoText("Select Vaccinations from:"), this);
    lblSelectFrom->setGeometry(12, 10, 330, 17);
    rdoStandard = MmoRadio(this, "rdoStandard", MmoText("Standard vaccinations"), 20, 30, 150);
    rdoCustom = MmoRadio(this, "rdoCustom", MmoText("Custom vaccinations"), 180, 30, 160);
    rdoStandard->setChecked(true);
    lblAvailable = new QLabel(MmoText("Available Vaccinations"), this);
    lblAvailable->setGeometry(12, 56, 330, 17);
    cboAvailable = new QComboBox(this);
    cboAvailable->setObjectName(QStringLiteral("cboAvailable"));
    cboAvailable->setGeometry(12, 74, 250, 22);
    lblAvailable->setBuddy(cboAvailable);
    btnAdd = new QPushButton(MmoText("Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setGeometry(270, 73, 78, 24);
    grdSelected = new QTableWidget(0, 1, this);
    grdSelected->setObjectName(QStringLiteral("grdSelected"));
    grdSelected->setGeometry(12, 104, 250, 150);
    grdSelected->setHorizontalHeaderLabels({MmoText("Selected Vaccinations")});
    grdSelected->horizontalHeader()->setStretchLastSection(true);
    grdSelected->verticalHeader()->hide();
    grdSelected->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSelected->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSelected->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes Qt build the grid's context menu from its actions, so the Remove action added below
    // appears on a right click without further code.
    grdSelected->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *RemoveAction = new QAction(MmoText("Remove"), grdSelected);
    grdSelected->addAction(RemoveAction);
    btnRemove = new QPushButton(MmoText("Remove"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setGeometry(270, 104, 78, 24);
    lblOffset = new QLabel(MmoText("Offset (0 is the most recent, -1 the one before)"), this);
    lblOffset->setGeometry(12, 264, 260, 17);
    speOffset = new QSpinBox(this);
    speOffset->setObjectName(QStringLiteral("speOffset"));
    speOffset->setGeometry(278, 262, 70, 22);
    // Offsets run backwards here, and the merge takes the absolute value: -2 is read as 2, two
    // before the most recent.
    speOffset->setRange(-20, 0);
    lblOffset->setBuddy(speOffset);
    // Must run before the radio button is connected: it sets FStandardChecked, which TypeClicked
    // compares with the new state.
    FillOffered();
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(RemoveAction, &QAction::triggered, this, [this] { RemoveClick(); });
    connect(cboAvailable, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    // Watching one button is enough. The two share a parent and exclude each other, so every
    // change of kind toggles this one as well.
    connect(rdoCustom, &QRadioButton::toggled, this,
            [this](bool Checked) { TypeClicked(Checked); });
    UpdateControls();
}

TfrmMailMergeVaccinationDateOptions::~TfrmMailMergeVaccinationDateOptions() = default;

// Offers the vaccines of the checked kind minus those already in the grid. With MMR and FLU
// selected, 9 of the 11 standard vaccines remain. It reads the grid, so a caller that wants the
// full list must empty the grid first.
void TfrmMailMergeVaccinationDateOptions::FillOffered() {
    QStringList Values;
    QStringList Names;
    if (rdoCustom->isChecked()) {
        if (!FCustomVaccines.Loaded)
            MmoLoad(FCustomVaccines,
                    QStringLiteral("SELECT VaccineID, VaccineName FROM CHVACCINES WHERE MAPVALUE "
                                   "IS NULL OR MAPVALUE = ''"),
                    QString());
        FCustomVaccines.FillList(Values, Names);
    } else {
        MmoStandard(StandardVaccines, Values, Names);
    }
    // Records which kind the combo now holds, so TypeClicked can recognise a real change and knows
    // which button to restore if the user declines.
    FStandardChecked = !rdoCustom->isChecked();
    // The ones already selected are not offered again.
    const QStringList Selected = SelectedValues();
    QStringList OfferedValues;
    QStringList OfferedNames;
    for (int I = 0; I < Values.size(); ++I)
        if (!Selected.contains(Values.at(I))) {
            OfferedValues << Values.at(I);
            OfferedNames << Names.value(I);
        }
    MmoFillCombo(*cboAvailable, OfferedValues, OfferedNames);
    UpdateControls();
}

// Returns the stored values in row order, which is also the order they are saved in. Relies on
// each row having an item, which AppendSelected sees to.
QStringList TfrmMailMergeVaccinationDateOptions::SelectedValues() const {
    QStringList Values;
    for (int Row = 0; Row < grdSelected->rowCount(); ++Row)
        Values << grdSelected->item(Row, 0)->data(Qt::UserRole).toString();
    return Values;
}

// Adds a row at the end and makes it current, so Remove acts on the latest addition unless another
// row is picked. The name is shown and the value kept as item data; the grid takes ownership of
// the item.
void TfrmMailMergeVaccinationDateOptions::AppendSelected(const QString &Value,
                                                         const QString &Name) {
    const int Row = grdSelected->rowCount();
    grdSelected->insertRow(Row);
    auto *Item = new QTableWidgetItem(Name);
    Item->setData(Qt::UserRole, Value);
    grdSelected->setItem(Row, 0, Item);
    grdSelected->setCurrentCell(Row, 0);
}

void TfrmMailMergeVaccinationDateOptions::AddClick() {
    const int Index = cboAvailable->currentIndex();
    if (Index < 0)
        return;
    // Copied to the grid before the entry is removed, since afterwards the index would point at a
    // different vaccine or at none.
    AppendSelected(cboAvailable->itemData(Index).toString(), cboAvailable->itemText(Index));
    cboAvailable->removeItem(Index);
    // Removing the current entry makes Qt select a neighbour. Without this reset, a second click
    // on Add would take a vaccine the user did not choose.
    cboAvailable->setCurrentIndex(-1);
    UpdateControls();
}

void TfrmMailMergeVaccinationDateOptions::RemoveClick() {
    const int Row = grdSelected->currentRow();
    if (Row < 0)
        return;
    QTableWidgetItem *Item = grdSelected->item(Row, 0);
    // Has to come before removeRow, which deletes the item. The vaccine goes to the end of the
    // combo; its usual place returns with the next full refill.
    cboAvailable->addItem(Item->text(), Item->data(Qt::UserRole));
    // If the combo was empty, adding the entry selected it, so the selection is cleared again.
    cboAvailable->setCurrentIndex(-1);
    grdSelected->removeRow(Row);
    UpdateControls();
}

// Handles a change between standard and custom vaccines. Returns at once while the code itself is
// setting the buttons, or when the combo already holds the requested kind: with standard shown,
// Custom = false equals !true and nothing happens, while Custom = true goes on.
void TfrmMailMergeVaccinationDateOptions::TypeClicked(bool Custom) {
    if (FSelectingVaccType || Custom == !FStandardChecked)
        return;
    // Asks only if there is a selection to lose; with an empty grid the kind changes straight
    // away.
    if (grdSelected->rowCount() > 0 &&
        KelMsgBox(MmoText("Confirm Vaccination Type Change"), MmoText("Confirm"),
                  MmoText("Only vaccines of the same type may be selected together.  When "
                          "changing vaccine types, any previously select vaccines will be "
                          "removed from the list.  Are you sure you wish to change the type of "
                          "vaccines to select from?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes) {
        // Putting the button back raises toggled and calls this method again; the flag makes that
        // nested call return without another question.
        FSelectingVaccType = true;
        (FStandardChecked ? rdoStandard : rdoCustom)->setChecked(true);
        FSelectingVaccType = false;
        return;
    }
    // One custom flag covers the whole stored list, so the two kinds must not be mixed. Emptying
    // the grid first also keeps the old selection out of the filtering in FillOffered.
    grdSelected->setRowCount(0);
    FillOffered();
}

// Must be called after changes to the grid, which has no signal connected for it; changes of the
// combo's selection arrive through its own signal.
void TfrmMailMergeVaccinationDateOptions::UpdateControls() {
    btnAdd->setEnabled(cboAvailable->currentIndex() >= 0);
    btnRemove->setEnabled(grdSelected->rowCount() > 0);
}

void TfrmMailMergeVaccinationDateOptions::ReadOptions(const TStrings &Options) {
    const auto &Names = MailMergeChartsConsts().ValColls->Vaccinations->Options;
    {
        // Loading options is not a choice by the user, so TypeClicked is held off. Otherwise a
        // grid still filled from an earlier item could bring up the confirmation question.
        FSelectingVaccType = true;
        (Options.Values(Names.CustomVaccineList) == QLatin1String("T") ? rdoCustom : rdoStandard)
            ->setChecked(true);
        FSelectingVaccType = false;
    }
    // Emptied before the fill so that the full list is offered and the stored IDs below can find
    // their names in it.
    grdSelected->setRowCount(0);
    FillOffered();
    // Moves the stored vaccines from the combo to the grid in their saved order. "MMR,FLU" gives
    // two rows and takes both entries out of the combo; empty parts, as in "MMR,,FLU", are
    // skipped.
    for (const QString &Value :
         Options.Values(Names.VaccineIDList).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int Index = cboAvailable->findData(Value);
        // A stored vaccine no longer offered stays selected until the user removes it.
        AppendSelected(Value, Index >= 0 ? cboAvailable->itemText(Index) : MmoText("(removed)"));
        if (Index >= 0)
            cboAvailable->removeItem(Index);
    }
    cboAvailable->setCurrentIndex(-1);
    // Keeps the value within the spin box's range: "-25" is shown as -20, and a missing or
    // unreadable offset as 0.
    speOffset->setValue(std::clamp(MmoNumber(Options, Names.Offset), -20, 0));
    UpdateControls();
}

// An empty grid would store an empty ID list, so at least one vaccine is required before the base
// checks run.
bool TfrmMailMergeVaccinationDateOptions::CheckValidity() {
    if (grdSelected->rowCount() == 0) {
        IssueAtControl(grdSelected, MmoText("Problem"), MmoText("A vaccine has not been selected."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmMailMergeChartsOptions::CheckValidity();
}

// MMR and Influenza at offset -1 give "MMR,FLU", "-1" and "F". ReadOptions splits the list at the
// same comma.
TMailMergeChartsOptionValues TfrmMailMergeVaccinationDateOptions::NewOptions() const {
    const auto &Names = MailMergeChartsConsts().ValColls->Vaccinations->Options;
    return {{Names.VaccineIDList, SelectedValues().join(QLatin1Char(','))},
            {Names.Offset, QString::number(speOffset->value())},
            {Names.CustomVaccineList, MmoBool(rdoCustom->isChecked())}};
}

void TfrmMailMergeVaccinationDateOptions::HandMessage(TObject *Sender, int Msg,
                                                      TZOLTMessageParam Param1,
                                                      TZOLTMessageParam Param2) {
    TfrmMailMergeChartsOptions::HandMessage(Sender, Msg, Param1, Param2);
    if ((Msg == VaccineAdded || Msg == VaccineChanged) && rdoCustom->isChecked()) {
        // Cleared so that FillOffered queries again. The grid is left alone: vaccines already
        // selected stay, under the name they were added with, while a pending choice in the combo
        // is lost.
        FCustomVaccines.Clear();
        FillOffered();
    }
}

// -- registration

namespace {
// Files an editor under its ID together with a function that makes the dialog's wrapper when
// called, so registering creates no dialog. The name is captured by value because the function can
// be called after this one has returned.
template <class TDialog> void MmoAddEditor(const QString &EditorUIID, const char *WrapperName) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = ZOLTMailMergeConsts().PlugInTypeIDs().ItemOptionsUI;
    Item->Index = EditorUIID;
    const QString Name = QLatin1String(WrapperName);
    ChartsPlugIn()->AddPlugInItem(std::move(Item), [Name] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TMailMergeChartsOptionsWrapper<TDialog>>(Name));
    });
}
} // namespace

// Registers the five collections that carry options; encounter and histories have none and so need
// no editor. The IDs are read from the chart constants, which this call creates if they do not
// exist yet.
void MailMergeChartsOptionsRegistrations::Register() {
    const TMailMergeChartsValColls &V = *MailMergeChartsConsts().ValColls;
    MmoAddEditor<TfrmMailMergeVaccinationDateOptions>(V.Vaccinations->Options.EditorUIID,
                                                      "MailMergeVaccinationOptionsWrapper");
    MmoAddEditor<TfrmMailMergeVitalOptions>(V.Vitals->Options.EditorUIID,
                                            "MailMergeVitalOptionsWrapper");
    MmoAddEditor<TfrmMailMergeAllergyOptions>(V.Allergies->Options.EditorUIID,
                                              "MailMergeAllergyOptionsWrapper");
    MmoAddEditor<TfrmMailMergeActiveMedsOptions>(V.ActiveMeds->Options.EditorUIID,
                                                 "TMailMergeActiveMedsOptionsWrapper");
    MmoAddEditor<TfrmMailMergeActiveProblemsOptions>(V.ActiveProblems->Options.EditorUIID,
                                                     "MailMergeActiveProblemsOptionsWrapper");
}
