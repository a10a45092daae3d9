/*
 * Runs the window that prints superbills for a range of appointments or for a single one, the
 * current tab deciding which controls count. FormCreate restores the user's stored choices and
 * starts the pickers; the appointment types come separately through TypesArrived, so the stored
 * type IDs wait in FStoredTypes until then. CheckValidity refuses incomplete criteria, Print has
 * FillOptions copy the controls into a new superbill form and starts its job, and FormDestroy
 * stores the choices again. A single appointment enters through ShowAppointment, called by the
 * search result or by OpenForAppointment before the window is shown.
 */
#include "uSuperbillByAppointmentOptions.h"

#include "Appointment.Manager.h"
#include "uAppointmentTypeSelectDataFrame.h"
#include "uKelvaAppGlobals.h"
#include "uPracticeSelectDataFrames.h"
#include "uScheduleReports.h"
#include "uSuperbill.h"
#include "uSuperbillDataIncludeShared.h"
#include "uZOLTDataList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTSelectDataGenericConsumer.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"
#include "UI/Graphics.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmSuperbillByAppointmentOptions, TfrmZOLTReportOptions)

namespace {

QString SbText(const char *Source) {
    return QCoreApplication::translate("uSuperbillByAppointmentOptions", Source);
}

const QString SuperbillReportName = QStringLiteral("Superbill by Appointments");
// These names are the keys of the user's stored settings. Changing one would leave the value saved
// under the old key unread.
const QString NewItem = QStringLiteral("chkIncludeNewPatients");
const QString ExistingItem = QStringLiteral("chkIncludeExistingPatients");
const QString CancelledItem = QStringLiteral("chkIncludeCancelledAppointments");
const QString AllTypesItem = QStringLiteral("rdoAllApptTypes");
const QString TypesItem = QStringLiteral("SelectedApptTypes");
const QString DefaultSuperbillItem = QStringLiteral("cbxDefaultSuperbillID");
// The colour cell carries its two colours as item data: the fill under the first role and the
// border under the next. TypesArrived writes them and TSwatchDelegate reads them.
constexpr int ColorRole = Qt::UserRole;
constexpr int TextColorRole = Qt::UserRole + 1;
constexpr int SuperbillLogAction = 4;

// Reads a colour stored as a decimal number. A missing key or text that is not a number gives
// white, so a type without colours still gets a swatch.
TColor SbColorOf(const TStringList &Data, const char *Key) {
    bool Ok = false;
    const int Value = Data.Values(QLatin1String(Key)).trimmed().toInt(&Ok);
    return Ok ? TColor(Value) : clWhite;
}

// The type's colours as a 12 by 12 square in the middle of the cell.
class TSwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override {
        // The base class paints first, so the selection background lies behind the square.
        QStyledItemDelegate::paint(Painter, Option, Index);
        const QPoint Centre = Option.rect.center();
        // A centre at (50, 20) puts the top left corner at (44, 14), and the 12 by 12 square
        // spreads evenly around it.
        const QRect Square(Centre.x() - 6, Centre.y() - 6, 12, 12);
        // Saved and restored so the pen set here does not carry over to cells painted later.
        Painter->save();
        Painter->fillRect(Square, ColorToQColor(TColor(Index.data(ColorRole).toInt())));
        Painter->setPen(QPen(ColorToQColor(TColor(Index.data(TextColorRole).toInt())), 1));
        // An outline drawn with a one pixel pen comes out one pixel wider and higher than its
        // rectangle. Shrinking it by one keeps the border on the outermost pixels of the fill.
        Painter->drawRect(Square.adjusted(0, 0, -1, -1));
        Painter->restore();
    }
};

// Uses the format settings when there are any and otherwise a fixed pattern, so a date can be
// shown without the globals.
QString SbShownDate(TDateTime Day) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->FormatDate(Day)
                                              : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Day);
}

// Falls back in the same way as SbShownDate. In this pattern nn stands for the minutes.
QString SbShownTime(TDateTime Time) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->FormatTime(Time)
                                              : FormatDateTime(QStringLiteral("hh:nn AM/PM"), Time);
}

// Adds through the box's layout, so the box must have one before the first call.
QCheckBox *SbCheck(QGroupBox *Box, const char *Caption, const char *Name) {
    auto *C = new QCheckBox(SbText(Caption), Box);
    C->setObjectName(QLatin1String(Name));
    Box->layout()->addWidget(C);
    return C;
}

} // namespace

// Passes each list of appointment types on to the window. It holds the window by plain pointer and
// so must not outlive it; FormDestroy deletes it before anything else.
class TfrmSuperbillByAppointmentOptions::TTypesConsumer : public TZOLTSelectDataGenericConsumer {
public:
    TTypesConsumer(TfrmSuperbillByAppointmentOptions *Window)
        : TZOLTSelectDataGenericConsumer(Window, QStringLiteral("Appointment Types"),
                                         TZOLTSelectDataOptionalInclude::oiNoInclude)
        , FWindow(Window) {}
    QString ConsumerName() override { return QStringLiteral("TfrmSuperbillByAppointmentTypes"); }

protected:
    void DoProcessResult(TZOLTSelectDataResult *Result) override { FWindow->TypesArrived(Result); }

private:
    TfrmSuperbillByAppointmentOptions *FWindow;
};

TfrmSuperbillByAppointmentOptions::TfrmSuperbillByAppointmentOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner)
    , FReceiver(NewSearchSelectForwarder(this, this)) {
    SetCaption(SbText("Superbill By Appointments"));
    SetHelpContext(1370);
    ZOLTReportOptionsOptions->SetPermission(SuperbillReportName);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 520, 640);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    pgeMain = new QTabWidget(Panel);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    Layout->addWidget(pgeMain, 1);

    tabMultiple = new QWidget(pgeMain);
    tabMultiple->setObjectName(QStringLiteral("tabMultiple"));
    auto *Multiple = new QVBoxLayout(tabMultiple);
    auto *Criteria = new QGroupBox(SbText("Criteria"), tabMultiple);
    Criteria->setObjectName(QStringLiteral("grpCriteria"));
    auto *CriteriaLayout = new QGridLayout(Criteria);
    // Owned by the window as a component, but placed in the group box as a widget.
    fdpStartDate = new TKelDatePicker(this);
    fdpStartDate->setParent(Criteria);
    fdpStartDate->setObjectName(QStringLiteral("fdpStartDate"));
    fdpStartDate->SetSelectedDate(Date());
    fdpEndDate = new TKelDatePicker(this);
    fdpEndDate->setParent(Criteria);
    fdpEndDate->setObjectName(QStringLiteral("fdpEndDate"));
    fdpEndDate->SetSelectedDate(Date());
    CriteriaLayout->addWidget(new QLabel(SbText("Start Date"), Criteria), 0, 0);
    CriteriaLayout->addWidget(fdpStartDate, 0, 1);
    CriteriaLayout->addWidget(new QLabel(SbText("End Date"), Criteria), 1, 0);
    CriteriaLayout->addWidget(fdpEndDate, 1, 1);
    auto *Include = new QGroupBox(SbText("Include In Results"), Criteria);
    Include->setObjectName(QStringLiteral("grpInclude"));
    // Has to exist before the SbCheck calls below, which add their boxes to it.
    new QVBoxLayout(Include);
    chkIncludeNewPatients = SbCheck(Include, "New Patients", "chkIncludeNewPatients");
    chkIncludeExistingPatients =
        SbCheck(Include, "Existing Patients", "chkIncludeExistingPatients");
    chkIncludeCancelledAppointments =
        SbCheck(Include, "Cancelled Appointments", "chkIncludeCancelledAppointments");
    chkIncludeNewPatients->setChecked(true);
    chkIncludeExistingPatients->setChecked(true);
    // At least one kind of patient stays checked.
    connect(chkIncludeNewPatients, &QCheckBox::toggled, this, [this](bool On) {
        // Turning the other box on fires its handler with On true, which does nothing, so the two
        // handlers cannot call each other in a loop.
        if (!On)
            chkIncludeExistingPatients->setChecked(true);
    });
    connect(chkIncludeExistingPatients, &QCheckBox::toggled, this, [this](bool On) {
        if (!On)
            chkIncludeNewPatients->setChecked(true);
    });
    CriteriaLayout->addWidget(Include, 0, 2, 2, 1);
    Multiple->addWidget(Criteria);
    fraResource = new TAppointmentResourceReportCriteriaFrame(this);
    fraResource->setParent(tabMultiple);
    fraResource->AfterConstruction();
    auto *Pickers = new QHBoxLayout;
    Pickers->addWidget(fraResource, 1);
    auto *Other = new QGroupBox(SbText("Other Options"), tabMultiple);
    Other->setObjectName(QStringLiteral("grpOther"));
    auto *OtherLayout = new QVBoxLayout(Other);
    OtherLayout->addWidget(new QLabel(SbText("Default Superbill for New Patients"), Other));
    // Not started here: FormCreate calls its AfterConstruction once the stored default key has
    // been set.
    cbxDefaultSuperbill = new TSuperbillSelectDataFrame(this);
    cbxDefaultSuperbill->SetParent(Other);
    // A default superbill is optional, so the picker offers an entry for none and CheckValidity
    // does not ask for a choice.
    cbxDefaultSuperbill->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    OtherLayout->addWidget(cbxDefaultSuperbill);
    Pickers->addWidget(Other, 1);
    Multiple->addLayout(Pickers);
    auto *Types = new QGroupBox(SbText("Appointment Types"), tabMultiple);
    Types->setObjectName(QStringLiteral("grpApptTypes"));
    auto *TypesLayout = new QVBoxLayout(Types);
    auto *Radios = new QHBoxLayout;
    rdoAllApptTypes = new QRadioButton(SbText("All appointment types"), Types);
    rdoAllApptTypes->setObjectName(QStringLiteral("rdoAllApptTypes"));
    rdoSpecificApptTypes = new QRadioButton(SbText("Specific appointment types"), Types);
    rdoSpecificApptTypes->setObjectName(QStringLiteral("rdoSpecificApptTypes"));
    Radios->addWidget(rdoAllApptTypes);
    Radios->addWidget(rdoSpecificApptTypes);
    Radios->addStretch(1);
    TypesLayout->addLayout(Radios);
    pnlApptTypes = new QWidget(Types);
    pnlApptTypes->setObjectName(QStringLiteral("pnlApptTypes"));
    auto *PanelLayout = new QVBoxLayout(pnlApptTypes);
    PanelLayout->setContentsMargins(0, 0, 0, 0);
    auto *Bar = new QToolBar(pnlApptTypes);
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The argument is the mode of SetAllChecks: 1 checks every row, 0 clears every row and -1
    // inverts each one.
    actSelectAll = Bar->addAction(SbText("Select All"), this, [this] { SetAllChecks(1); });
    actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    actUnselectAll = Bar->addAction(SbText("Unselect All"), this, [this] { SetAllChecks(0); });
    actUnselectAll->setObjectName(QStringLiteral("actUnselectAll"));
    actInvert = Bar->addAction(SbText("Invert Selection"), this, [this] { SetAllChecks(-1); });
    actInvert->setObjectName(QStringLiteral("actInvert"));
    PanelLayout->addWidget(Bar);
    grdApptTypes = new QTableWidget(0, 3, pnlApptTypes);
    grdApptTypes->setObjectName(QStringLiteral("grdApptTypes"));
    grdApptTypes->setHorizontalHeaderLabels(
        {QString(), SbText("Appointment Type"), SbText("Color")});
    grdApptTypes->verticalHeader()->hide();
    grdApptTypes->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Keeps the cell texts from being edited; the check boxes can still be clicked.
    grdApptTypes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdApptTypes->setColumnWidth(0, 28);
    grdApptTypes->setColumnWidth(2, 60);
    grdApptTypes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The table does not take ownership of a delegate, so the delegate is made its child to be
    // freed with it.
    grdApptTypes->setItemDelegateForColumn(2, new TSwatchDelegate(grdApptTypes));
    // Lets eventFilter handle the space key for the whole row.
    grdApptTypes->installEventFilter(this);
    grdApptTypes->setMinimumHeight(150);
    PanelLayout->addWidget(grdApptTypes);
    TypesLayout->addWidget(pnlApptTypes, 1);
    // Listening to one button is enough, since the two exclude each other and a change of either
    // one toggles the other.
    const auto ShowTypes = [this] { pnlApptTypes->setVisible(rdoSpecificApptTypes->isChecked()); };
    connect(rdoSpecificApptTypes, &QRadioButton::toggled, this, ShowTypes);
    rdoAllApptTypes->setChecked(true);
    // The button for specific types has not been checked so far, so checking the other one sends
    // no signal from it. Without this direct call the panel would start out visible.
    ShowTypes();
    Multiple->addWidget(Types);
    Multiple->addStretch(1);
    pgeMain->addTab(tabMultiple, SbText("Multiple Appointments"));

    tabSingle = new QWidget(pgeMain);
    tabSingle->setObjectName(QStringLiteral("tabSingle"));
    auto *Single = new QGridLayout(tabSingle);
    Single->addWidget(new QLabel(SbText("Appointment"), tabSingle), 0, 0);
    edtAppointment = new TKelEditButton(this);
    edtAppointment->setParent(tabSingle);
    edtAppointment->setObjectName(QStringLiteral("edtAppointment"));
    // Read-only because the printed appointment is the one in FSingleAppointmentID; the text only
    // describes it.
    edtAppointment->SetReadOnly(true);
    edtAppointment->SetText(SbText("< None Selected >"));
    edtAppointment->SetOnButtonClick([this](TObject *) { ChooseAppointment(); });
    edtAppointment->OnClick = [this](TObject *) { ChooseAppointment(); };
    // Gives the space key the same effect as the button and a click.
    edtAppointment->installEventFilter(this);
    Single->addWidget(edtAppointment, 0, 1);
    Single->setColumnStretch(1, 1);
    Single->setRowStretch(1, 1);
    pgeMain->addTab(tabSingle, SbText("Single Appointment"));
    pgeMain->setCurrentWidget(tabMultiple);

    auto *Location = new QGroupBox(SbText("Location to Print at Top"), Panel);
    Location->setObjectName(QStringLiteral("grpLocation"));
    auto *LocationLayout = new QVBoxLayout(Location);
    fraLocation = new TLocationSelectDataFrame(this);
    fraLocation->SetParent(Location);
    // The default is set before FormCreate starts the picker with AfterConstruction. Without the
    // globals the picker starts with no default from here.
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
        fraLocation->DefaultKeyValue = Variant(Globals->LocationID);
    LocationLayout->addWidget(fraLocation);
    Layout->addWidget(Location);
    resize(std::max(width(), 700), std::max(height(), 670));
}

TfrmSuperbillByAppointmentOptions::~TfrmSuperbillByAppointmentOptions() = default;

void TfrmSuperbillByAppointmentOptions::FormCreate(TObject *Sender) {
    TfrmZOLTReportOptions::FormCreate(Sender);
    // Without a login there is no user to keep settings for. FUserSettings then stays empty, the
    // controls keep the values from the constructor, and FormDestroy stores nothing.
    if (ZOLTGlobals() && ZOLTGlobals()->Login) {
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        FUserSettings = Login.NewConfig(FormClassName(this));
        // Together with the class name in NewConfig this keeps a separate set of choices for each
        // user.
        FUserSettings->ConfigLookupID = Login.UserID;
        FUserSettings->SetStoreItemValsAsString(true);
        // Names and defaults are declared before the read, because the LookUp calls below use
        // their results without testing for null.
        FUserSettings->AddConfigItem(NewItem, true);
        FUserSettings->AddConfigItem(ExistingItem, true);
        FUserSettings->AddConfigItem(CancelledItem, false);
        FUserSettings->AddConfigItem(AllTypesItem, true);
        FUserSettings->AddConfigItem(TypesItem, QString());
        FUserSettings->AddConfigItem(DefaultSuperbillItem, std::int32_t(-1));
        FUserSettings->ReadConfigFromStorage();
        // The handlers from the constructor are active here, so the rule of at least one kind of
        // patient holds for stored values too. With both stored as off, New goes off, then
        // Existing goes off and its handler turns New on again.
        chkIncludeNewPatients->setChecked(FUserSettings->LookUp(NewItem)->AsBoolean());
        chkIncludeExistingPatients->setChecked(FUserSettings->LookUp(ExistingItem)->AsBoolean());
        chkIncludeCancelledAppointments->setChecked(
            FUserSettings->LookUp(CancelledItem)->AsBoolean());
        (FUserSettings->LookUp(AllTypesItem)->AsBoolean() ? rdoAllApptTypes : rdoSpecificApptTypes)
            ->setChecked(true);
        // The table has no rows yet, so the comma list is kept until TypesArrived can check the
        // matching ones.
        FStoredTypes = FUserSettings->LookUp(TypesItem)->AsString();
        cbxDefaultSuperbill->DefaultKeyValue =
            Variant(FUserSettings->LookUp(DefaultSuperbillItem)->AsInteger());
    }
    // Started only now, after the default key was taken from the settings; this call is also
    // needed without a login.
    cbxDefaultSuperbill->AfterConstruction();
    fraLocation->AfterConstruction();
    // Made last, so that FStoredTypes is filled by the time a type list comes in.
    FApptTypes = std::make_unique<TTypesConsumer>(this);
}

void TfrmSuperbillByAppointmentOptions::FormDestroy(TObject *Sender) {
    // Deleted first, so no type list can replace the rows while their checks are being saved
    // below.
    FApptTypes.reset();
    if (FUserSettings) {
        FUserSettings->LookUp(DefaultSuperbillItem)
            ->SetAsInteger(cbxDefaultSuperbill->DataIDInteger());
        // The controls are read here, before the base class closes the form. The date range, the
        // resource and the single appointment are not stored, so they start afresh in each window.
        FUserSettings->LookUp(NewItem)->SetAsBoolean(chkIncludeNewPatients->isChecked());
        FUserSettings->LookUp(ExistingItem)->SetAsBoolean(chkIncludeExistingPatients->isChecked());
        FUserSettings->LookUp(CancelledItem)
            ->SetAsBoolean(chkIncludeCancelledAppointments->isChecked());
        FUserSettings->LookUp(AllTypesItem)->SetAsBoolean(rdoAllApptTypes->isChecked());
        FUserSettings->LookUp(TypesItem)->SetAsString(CheckedTypeIDs());
        FUserSettings->WriteConfigToStorage();
        // Dropped after the write, so a second pass through this method would not store again.
        FUserSettings.reset();
    }
    TfrmZOLTReportOptions::FormDestroy(Sender);
}

void TfrmSuperbillByAppointmentOptions::FormNeedString(int Kind, QString &Value) {
    // Other kinds are left to the base class, which has its own answers.
    if (Kind == 2)
        Value = SuperbillReportName;
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Value);
}

void TfrmSuperbillByAppointmentOptions::TypesArrived(TZOLTSelectDataResult *Result) {
    // The first list is matched against the stored IDs, a later one against the rows the user has
    // checked by now. This must be read before setRowCount, which deletes the items. With "3,8"
    // the rows for 3 and 8 come back checked, and an ID no longer in the list drops out.
    const QStringList Keep = (grdApptTypes->rowCount() > 0 ? CheckedTypeIDs() : FStoredTypes)
                                 .split(u',', Qt::SkipEmptyParts);
    grdApptTypes->setRowCount(0);
    // A null list is treated like an empty one: the loop does not run and the table stays empty.
    TZOLTIDNamePairList *List = Result->DataList();
    TStringList Custom;
    for (int I = 0; List && I < List->Count(); ++I) {
        TZOLTIDNamePair *Pair = List->GetItems(I);
        // The list object is reused; SetText replaces the lines of the type before.
        Custom.SetText(Pair->CustomData());
        const int Row = grdApptTypes->rowCount();
        grdApptTypes->insertRow(Row);
        auto *CheckItem = new QTableWidgetItem;
        // The check flag gives the cell its box, and leaving out the editable flag keeps it from
        // being typed into.
        CheckItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        CheckItem->setCheckState(Keep.contains(Pair->ID().trimmed()) ? Qt::Checked : Qt::Unchecked);
        // Trimmed in the same way as for the comparison above, so what CheckedTypeIDs returns
        // matches again when the next list arrives.
        CheckItem->setData(Qt::UserRole, Pair->ID().trimmed());
        grdApptTypes->setItem(Row, 0, CheckItem);
        grdApptTypes->setItem(Row, 1, new QTableWidgetItem(Pair->Name()));
        auto *Swatch = new QTableWidgetItem;
        Swatch->setData(ColorRole,
                        int(SbColorOf(Custom, TApptTypeSelectDataCustomDataIDs::BackgroundColor)));
        Swatch->setData(TextColorRole,
                        int(SbColorOf(Custom, TApptTypeSelectDataCustomDataIDs::TextColor)));
        grdApptTypes->setItem(Row, 2, Swatch);
    }
    // Sorted by name only after all rows are filled; sorting during the loop could move the row
    // still being written. Whole rows move, so each check box and swatch stays with its type.
    grdApptTypes->sortItems(1);
}

// Gives the IDs in table order, joined by commas, as in "3,8". No checked row gives an empty
// string, which CheckValidity uses as its test. The same text is stored in the settings and sent
// with the options.
QString TfrmSuperbillByAppointmentOptions::CheckedTypeIDs() const {
    QStringList IDs;
    for (int Row = 0; Row < grdApptTypes->rowCount(); ++Row)
        if (grdApptTypes->item(Row, 0)->checkState() == Qt::Checked)
            IDs << grdApptTypes->item(Row, 0)->data(Qt::UserRole).toString();
    return IDs.join(u',');
}

// A negative mode inverts each row by its own state, zero clears and a positive mode checks. With
// -1, a checked and an unchecked row swap states.
void TfrmSuperbillByAppointmentOptions::SetAllChecks(int Mode) {
    for (int Row = 0; Row < grdApptTypes->rowCount(); ++Row) {
        QTableWidgetItem *Item = grdApptTypes->item(Row, 0);
        const bool On = Mode < 0 ? Item->checkState() != Qt::Checked : Mode > 0;
        Item->setCheckState(On ? Qt::Checked : Qt::Unchecked);
    }
    // Puts the cursor in the first row, so the space key has a row to act on. An empty table has
    // no such cell.
    if (grdApptTypes->rowCount() > 0)
        grdApptTypes->setCurrentCell(0, 0);
}

bool TfrmSuperbillByAppointmentOptions::eventFilter(QObject *Watched, QEvent *Event) {
    // The type is tested before the cast, which is valid only for key events.
    if (Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
        if (Watched == edtAppointment) {
            ChooseAppointment();
            return true;
        }
        // Space toggles the current type wherever the cursor is in its row.
        if (Watched == grdApptTypes && grdApptTypes->currentRow() >= 0) {
            // The check box is always in column 0, whichever column the cursor is in. The event is
            // then reported as handled, since the table would toggle the box a second time when
            // the cursor is on it.
            QTableWidgetItem *Item = grdApptTypes->item(grdApptTypes->currentRow(), 0);
            Item->setCheckState(Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    }
    return TfrmZOLTReportOptions::eventFilter(Watched, Event);
}

// Selects the single tab as well as the appointment, and so also decides that CheckValidity and
// FillOptions follow that branch. Only the ID reaches the report; the three texts are for display.
void TfrmSuperbillByAppointmentOptions::ShowAppointment(int AppointmentID,
                                                        const QString &Description,
                                                        const QString &Date, const QString &Time) {
    FSingleAppointmentID = AppointmentID;
    pgeMain->setCurrentWidget(tabSingle);
    // All three texts are filled in by one arg call, so a description that contains a percent sign
    // and a digit is not taken for a placeholder.
    edtAppointment->SetText(QStringLiteral("%1; Appt: %2 %3").arg(Description, Date, Time));
    edtAppointment->setCursorPosition(0);
}

// Returns no choice itself; the result comes back through FReceiver.
void TfrmSuperbillByAppointmentOptions::ChooseAppointment() {
    AppointmentManager::SelectAppointment(this, FReceiver.get());
}

void TfrmSuperbillByAppointmentOptions::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                               bool, TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmAppointmentManager *>(SearchForm);
    // Patient, date and time are read from the manager window, so a result from another kind of
    // form is ignored. The appointment chosen earlier then stays.
    if (!Manager || ID.IsNull() || ID.IsEmpty())
        return;
    // For patient 42 the description reads as the name followed by " - 42", and ShowAppointment
    // adds the date and time.
    ShowAppointment(
        ID.AsInteger(),
        Manager->PatientName() + QStringLiteral(" - ") + QString::number(Manager->PatientID()),
        SbShownDate(Manager->AppointmentDate()), SbShownTime(Manager->AppointmentTime()));
}

bool TfrmSuperbillByAppointmentOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // Shows the message at the given control and returns false, so a check can report and end the
    // method in one statement.
    const auto Refuse = [this](QWidget *At, const QString &Message) {
        IssueAtControl(At, SbText("Problem"), Message, TZOLTFormUserNotificationType::untError);
        return false;
    };
    // Only the current tab is checked, so a reversed date range on the hidden one does not stop a
    // single superbill. On the single tab an ID of 0 means that no appointment has been chosen.
    if (pgeMain->currentWidget() == tabMultiple) {
        // Equal dates pass, which makes a single day a valid range.
        if (fdpStartDate->SelectedDate() > fdpEndDate->SelectedDate())
            return Refuse(fdpStartDate,
                          SbText("The start date cannot be greater that the end date.  Enter a "
                                 "start date that is less than the end date."));
        // An empty list matters only with the button for specific types; with all types the checks
        // in the table are ignored.
        if (rdoSpecificApptTypes->isChecked() && CheckedTypeIDs().isEmpty())
            return Refuse(grdApptTypes,
                          SbText("There is no appointment type selected.  If you want to filter by "
                                 "appointment type, please choose at least one appointment type to "
                                 "continue.  Otherwise select the 'All appointment types' radio "
                                 "button."));
    } else if (FSingleAppointmentID == 0)
        return Refuse(edtAppointment, SbText("Please select an appointment."));
    // Asked on both tabs, since FillOptions sends a location in either case. Zero and negative
    // keys do not count as one.
    if (fraLocation->DataIDInteger() <= 0)
        return Refuse(fraLocation,
                      SbText("Please select a location to print at the top of the superbill."));
    return true;
}

// Expects a fresh option set, because neither branch writes every field. Print passes the one of a
// form it has just created.
void TfrmSuperbillByAppointmentOptions::FillOptions(TSuperbillOptionSet &O, bool Preview) const {
    if (pgeMain->currentWidget() == tabMultiple) {
        // An ID of 0 marks a report over a range; the other branch puts in the chosen appointment.
        O.AppointmentID = 0;
        O.StartDate = DateOf(fdpStartDate->SelectedDate());
        O.EndDate = DateOf(fdpEndDate->SelectedDate());
        O.DefaultSuperbillID = cbxDefaultSuperbill->DataIDInteger();
        // This is -1 when all resources are wanted.
        O.ResourceID = fraResource->ResourceID();
        O.IncludeNewPatients = chkIncludeNewPatients->isChecked();
        O.IncludeExistingPatients = chkIncludeExistingPatients->isChecked();
        O.IncludeCancelledAppointments = chkIncludeCancelledAppointments->isChecked();
        // With all types the field is left as it came, so the checks still in the hidden table do
        // not narrow the report.
        if (rdoSpecificApptTypes->isChecked())
            O.ApptTypeIDs = CheckedTypeIDs();
    } else {
        // The flags are fixed here and not read from the check boxes, so choices on the other tab
        // have no influence. Dates, resource, default superbill and types are not written at all.
        O.AppointmentID = FSingleAppointmentID;
        O.IncludeExistingPatients = true;
        O.IncludeNewPatients = false;
        O.IncludeCancelledAppointments = true;
    }
    O.LocationID = fraLocation->DataIDInteger();
    O.SuperbillType = TSuperbillType::stAppointment;
    O.Preview = Preview;
}

void TfrmSuperbillByAppointmentOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // The log entry needs the globals, a logged in user and a log. If one is missing the entry is
    // skipped and printing goes on.
    if (TZOLTGlobals *Globals = ZOLTGlobals();
        Globals && Globals->Login && Globals->Login->LoggedIn())
        if (TZOLTLogging *Log = Globals->Login->Log())
            Log->AddLogEntry(SuperbillLogAction, Globals->Login->UserName, 0,
                             SbText("Superbill by Appointments"));
    // Owned by the application and not by this window, so closing the window does not delete the
    // form with it.
    auto *Report = TfrmZOLTForm::Create<TfrmSuperbill>(&Application());
    try {
        FillOptions(*Report->FOptions, Preview);
        // The form releases itself after its job.
        Report->Superbill();
    } catch (...) {
        delete Report;
        throw;
    }
}

namespace uSuperbillByAppointmentOptions {

namespace {
TfrmSuperbillByAppointmentOptions *
OpenNew(QWidget *ParentForm,
        const std::function<void(TfrmSuperbillByAppointmentOptions &)> &Prepare) {
    // At most one window of this class is opened from here. If one is already open it comes to the
    // front, and null tells the caller that no new window was made.
    const auto Class = TfrmZOLTReportOptions::ClassOf<TfrmSuperbillByAppointmentOptions>();
    if (Class.BringOpenToFront())
        return nullptr;
    auto *Window = static_cast<TfrmSuperbillByAppointmentOptions *>(Class.Create());
    // Runs before Execute, so the window appears with the appointment already filled in. Open
    // passes an empty function, and calling that would throw.
    if (Prepare)
        Prepare(*Window);
    Window->Execute(ParentForm);
    return Window;
}
} // namespace

void Open(QWidget *ParentForm) {
    OpenNew(ParentForm, {});
}

void OpenForAppointment(int AppointmentID, const QString &ApptDescription, const QString &ApptDate,
                        QWidget *ParentForm, const QString &ApptTime) {
    // Capturing by reference works because OpenNew calls the function before it returns and does
    // not keep it.
    OpenNew(ParentForm, [&](TfrmSuperbillByAppointmentOptions &Window) {
        Window.ShowAppointment(AppointmentID, ApptDescription, ApptDate, ApptTime);
    });
}

} // namespace uSuperbillByAppointmentOptions

// Decides by the appointment ID in the name=value lines. "APPOINTMENTID=15" opens the window on
// that appointment with the description, date and time shown just as they were given. A missing,
// unreadable, zero or negative ID opens it on the range tab instead.
void TSuperbillByAppointmentWrapper::Execute(const QString &CustomStrData) {
    using namespace ScheduleReports;
    const int ID = CustomInteger(CustomStrData, QStringLiteral("APPOINTMENTID"));
    if (ID >= 1)
        uSuperbillByAppointmentOptions::OpenForAppointment(
            ID, CustomValue(CustomStrData, QStringLiteral("APPOINTMENTDESCRIPTION")),
            CustomValue(CustomStrData, QStringLiteral("STARTDATE")), nullptr,
            CustomValue(CustomStrData, QStringLiteral("STARTTIME")));
    else
        uSuperbillByAppointmentOptions::Open(nullptr);
}
