/*
 * Builds and runs the editor window for a single office row, from its widgets to the save, and
 * registers the permission and navigator entry that belong to it. Text edits, phones and the logo
 * are bound to the record by field name, while the check boxes, header memo and hours grid are
 * carried by hand. Opening the data fills those under FFilling, which keeps their change signals
 * from counting as edits. Flags and memo text reach the record as they change, but hours wait in
 * the combo boxes, FStarts and FEnds until SaveChanges writes them. The entry points at the end
 * reuse an open window or make a new one.
 */
#include "uOfficeEditor.h"

#include "uDBImageFrame.h"
#include "uKelvaAppGlobals.h"
#include "uReferenceNavigatorItems.h"
#include "uZipcodeEditor.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTScannerSettings.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"
#include "ZOLT.DB.Lib.h"
#include "ZOLTDBPhoneEdit.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>

KV_DEFINE_CLASS(TfrmOfficeEditor, TfrmZOLTEditor)

namespace {

QString OffText(const char *Source) {
    return QCoreApplication::translate("uOfficeEditor", Source);
}

// Left untranslated because it does more than caption the window: it is also the permission's name
// and the text of the log entry, so changing it changes those too.
const QString OfficeInformation = QStringLiteral("Office Information");
// The key that Edit opens and that SaveChanges gives to a newly inserted row; the two must agree
// or the saved row would not be found again.
constexpr int OfficeID = 1;

// The hours columns of each weekday, Sunday first.
const char *const DayColumns[7] = {"SUN", "MON", "TUE", "WED", "THUR", "FRI", "SAT"};

// Row is the grid row, 0 for Sunday to 6 for Saturday, in step with DayColumns. It indexes the
// array directly, so it must stay in that range.
QString DayName(int Row) {
    static const char *const Names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    return OffText(Names[Row]);
}

// The typing window of the hours: a bare 2 is the afternoon's.
const TDateTime OpeningTime = EncodeTime(8, 0, 0, 0);
// Both bounds are fractions of a day: 08:00 is 8/24, about 0.333, and 17:00 is 17/24, about 0.708.
// They also serve as the default hours of a new office row.
const TDateTime ClosingTime = EncodeTime(17, 0, 0, 0);

} // namespace

TfrmOfficeEditor::TfrmOfficeEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(OfficeInformation);
    TableName = QStringLiteral("Office");
    SetKeyField(QStringLiteral("OfficeID"));
    cdsMain->FieldDefs().Add(QStringLiteral("OfficeID"), TFieldType::ftInteger);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));

    pgcOffice = new QTabWidget(this);
    pgcOffice->setObjectName(QStringLiteral("pgcOffice"));
    pgcOffice->setGeometry(8, 8, 560, 540);
    tabOfficeInformation = new QWidget(pgcOffice);
    tabPaymentsAccepted = new QWidget(pgcOffice);
    tabOfficeHours = new QWidget(pgcOffice);
    pgcOffice->addTab(tabOfficeInformation, OffText("Office Information"));
    pgcOffice->addTab(tabPaymentsAccepted, OffText("Payments Accepted / Other"));
    pgcOffice->addTab(tabOfficeHours, OffText("Office Hours"));

    // -- "Office Information"
    edtOfficeName = AddEdit(tabOfficeInformation, OffText("Office &Name"),
                            QStringLiteral("OfficeName"), 8, 300);
    edtOfficeName->setMaxLength(50);
    // Lays out one address block and returns its zipcode edit. The prefix goes before each field
    // name: an empty one gives "Street" and "Zipcode", "PHYSICAL" gives "PHYSICALStreet" and
    // "PHYSICALZipcode". AfterOpenDatasetsAndGetData and ZipcodeChanged build their names from the
    // same two prefixes.
    const auto AddressBox = [this](const QString &Title, const QString &Prefix, int Top) {
        auto *Box = new QGroupBox(Title, tabOfficeInformation);
        Box->setGeometry(4, Top, 544, 130);
        AddEdit(Box, OffText("Street Address (Line &1)"), Prefix + QStringLiteral("Street"), 20,
                260)
            ->setMaxLength(40);
        AddEdit(Box, OffText("Street Address (Line &2)"), Prefix + QStringLiteral("Street2"), 46,
                200)
            ->setMaxLength(25);
        TDBEdit *Zip = AddEdit(Box, OffText("&Zipcode"), Prefix + QStringLiteral("Zipcode"), 72, 90);
        Zip->setMaxLength(9);
        AddEdit(Box, OffText("Cit&y"), Prefix + QStringLiteral("City"), 98, 160)->setMaxLength(25);
        TDBEdit *State =
            AddEdit(Box, OffText("St&ate"), Prefix + QStringLiteral("State"), 98, 40, 440);
        State->setMaxLength(2);
        // textEdited fires for typing but not for setText, so putting the upper-case text back
        // does not call this handler again.
        connect(State, &QLineEdit::textEdited, State, [State](const QString &Text) {
            if (Text != Text.toUpper())
                State->setText(Text.toUpper());
        });
        return Zip;
    };
    edtZipcode = AddressBox(OffText("Billing Address"), QString(), 36);
    edtPhysicalZipcode = AddressBox(OffText("Physical Location (if different)"),
                                    QStringLiteral("PHYSICAL"), 250);
    auto *grpPhones = new QGroupBox(OffText("Phone Numbers"), tabOfficeInformation);
    grpPhones->setGeometry(4, 170, 544, 76);
    const auto AddPhone = [this, grpPhones](const QString &Caption, const char *Field, int Top) {
        auto *Edit = new TZOLTDBPhoneEdit(this);
        Edit->setObjectName(QStringLiteral("edt") + QLatin1String(Field));
        Edit->setParent(grpPhones);
        Edit->setGeometry(160, Top, 140, 21);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        // Without the globals the edit simply keeps whatever area code it starts with.
        if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
            Edit->SetDefaultAreaCode(Globals->DefaultAreaCode);
        auto *Label = new QLabel(Caption, grpPhones);
        Label->setGeometry(8, Top + 3, 150, 17);
        Label->setBuddy(Edit);
        return Edit;
    };
    edtPhoneNumber = AddPhone(OffText("&Phone Number"), "PhoneNumber", 20);
    edtFaxNumber = AddPhone(OffText("&Fax Number"), "FaxNumber", 46);
    auto *grpLogo = new QGroupBox(OffText("Office Logo"), tabOfficeInformation);
    grpLogo->setGeometry(4, 384, 544, 120);
    fraLogo = TZOLTFrame::Create<TfraDBImage>(this);
    fraLogo->SetName(QStringLiteral("fraLogo"));
    fraLogo->setParent(grpLogo);
    fraLogo->setGeometry(8, 18, 240, 96);
    // Scanned as a card of the logo's own proportions.
    fraLogo->Init(1.125f, 2.385f, TZOLTScanType::stIDCard);
    fraLogo->OnGetReportTitle([](QString &Title, TStrings *) { Title = OffText("Office Logo"); });
    fraLogo->SetDataSource(dsrMain);
    fraLogo->SetDataField(QStringLiteral("OfficeLogo"));

    // -- "Payments Accepted / Other"
    auto *grpPayments = new QGroupBox(OffText("Payment Types Accepted"), tabPaymentsAccepted);
    grpPayments->setGeometry(4, 4, 544, 170);
    chkCash = AddFlagBox(grpPayments, OffText("Cash"), "AcceptCash", 8, 20);
    chkChecks = AddFlagBox(grpPayments, OffText("Checks"), "AcceptChecks", 8, 44);
    chkDebitCards = AddFlagBox(grpPayments, OffText("Debit Cards"), "AcceptDebitCards", 8, 68);
    chkCreditCards = AddFlagBox(grpPayments, OffText("Credit Cards"), "AcceptCreditCards", 8, 92);
    pnlCreditCards = new QWidget(grpPayments);
    pnlCreditCards->setObjectName(QStringLiteral("pnlCreditCards"));
    pnlCreditCards->setGeometry(200, 16, 330, 150);
    chkVisa = AddFlagBox(pnlCreditCards, OffText("&Visa"), "AcceptVisa", 0, 4);
    chkMasterCard = AddFlagBox(pnlCreditCards, OffText("&MasterCard"), "AcceptMasterCard", 0, 28);
    chkAmericanExpress =
        AddFlagBox(pnlCreditCards, OffText("&American Express"), "AcceptAmericanExpress", 0, 52);
    chkDiscover = AddFlagBox(pnlCreditCards, OffText("&Discover / Novus"), "AcceptDiscover", 0, 76);
    chkCVVRequired = AddFlagBox(pnlCreditCards, OffText("Require CVV code"), "CVVREQUIRED", 0, 108);
    // A second handler on the same signal as the flag's own. It does not look at FFilling, since
    // the panel has to follow the box while a record is being loaded as well as when the user
    // clicks.
    connect(chkCreditCards, &QCheckBox::toggled, this,
            [this] { Guarded([this] { UpdateCreditCards(); }); });

    auto *grpHeader = new QGroupBox(OffText("Secondary Report Header"), tabPaymentsAccepted);
    grpHeader->setGeometry(4, 180, 544, 210);
    auto *lblHeader = new QLabel(
        OffText("Some reports (such as the work/school excuse) allow for a secondary header. The "
                "primary header is the Office Name.  Anything in this box will print below it."),
        grpHeader);
    lblHeader->setWordWrap(true);
    lblHeader->setGeometry(8, 18, 528, 40);
    memReportHeader = new QPlainTextEdit(grpHeader);
    memReportHeader->setObjectName(QStringLiteral("memReportHeader"));
    memReportHeader->setGeometry(8, 62, 528, 140);
    connect(memReportHeader, &QPlainTextEdit::textChanged, this, [this] {
        Guarded([this] {
            // Loading the memo raises textChanged too. Without this test, showing a record would
            // put it in edit mode and mark it modified.
            if (FFilling || !cdsMain->Active())
                return;
            EditRecord();
            cdsMain->FieldByName(QStringLiteral("ReportHeader"))
                ->SetAsString(memReportHeader->toPlainText());
        });
    });

    // -- "Office Hours"
    grdHours = new QTableWidget(7, 4, tabOfficeHours);
    grdHours->setObjectName(QStringLiteral("grdHours"));
    grdHours->setGeometry(4, 4, 544, 250);
    grdHours->setHorizontalHeaderLabels(
        {OffText("Day"), OffText("Presets"), OffText("Start Time"), OffText("End Time")});
    grdHours->verticalHeader()->hide();
    grdHours->setSelectionMode(QAbstractItemView::SingleSelection);
    grdHours->setEditTriggers(QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    for (int Row = 0; Row < 7; ++Row) {
        auto *Day = new QTableWidgetItem(DayName(Row));
        // Leaving out ItemIsEditable keeps the day name read-only while the row can still be
        // selected.
        Day->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdHours->setItem(Row, hcDay, Day);
        auto *Preset = new QComboBox(grdHours);
        // The order of the items is the THoursPreset values, Custom at 0 and no hours at 1,
        // because HoursPreset returns the combo's index as the preset.
        Preset->addItems({OffText("Custom"), OffText("No Hours On Day")});
        FPresets[size_t(Row)] = Preset;
        grdHours->setCellWidget(Row, hcPreset, Preset);
        // Connected after addItems, since filling an empty combo moves its index from -1 to 0 and
        // would otherwise call SetPreset during construction.
        connect(Preset, &QComboBox::currentIndexChanged, this, [this, Row](int Index) {
            Guarded([&] { SetPreset(Row, Index); });
        });
        for (const int Column : {int(hcStart), int(hcEnd)})
            grdHours->setItem(Row, Column, new QTableWidgetItem);
    }
    // Connected last, once each cell has its item: placing items raises cellChanged, and the
    // handler reads the cell's item.
    connect(grdHours, &QTableWidget::cellChanged, this,
            [this](int Row, int Column) { Guarded([&] { HoursCellChanged(Row, Column); }); });

    pgcOffice->setCurrentIndex(pgOfficeInformation);
    bbnHelp->OnClick = [this](TObject *) { ShowHelpContext(HelpContext()); };
}

TfrmOfficeEditor::~TfrmOfficeEditor() = default;

TDBEdit *TfrmOfficeEditor::AddEdit(QWidget *Parent, const QString &Caption, const QString &Field,
                                   int Top, int Width, int Left) {
    TDBEdit *Edit = NewDBEdit(QStringLiteral("edt") + Field, Field);
    Edit->setParent(Parent);
    Edit->setGeometry(Left, Top, Width, 21);
    auto *Label = new QLabel(Caption, Parent);
    Label->setGeometry(8, Top + 3, 150, 17);
    // The default 160 leaves room for the fixed caption column, 8 to 158. A box further right gets
    // a caption shrunk to its text and set 6 pixels before it: with Left 440 and a caption 30
    // wide, the label starts at 440 - 6 - 30 = 404.
    if (Left != 160) {
        Label->adjustSize();
        Label->move(Left - 6 - Label->width(), Top + 3);
    }
    Label->setBuddy(Edit);
    return Edit;
}

// Creates the box and enters it in FFlags, from which ShowFlags later loads it, so a flag added
// through here needs no other wiring. Field is kept as a bare pointer in the list and in the
// handler, so it must outlive the form; string literals do.
QCheckBox *TfrmOfficeEditor::AddFlagBox(QWidget *Parent, const QString &Caption,
                                        const char *Field, int Left, int Top) {
    auto *Box = new QCheckBox(Caption, Parent);
    Box->setObjectName(QStringLiteral("chk") + QLatin1String(Field));
    Box->setGeometry(Left, Top, 180, 20);
    FFlags.push_back({Box, Field});
    connect(Box, &QCheckBox::toggled, this, [this, Field](bool Checked) {
        Guarded([&] {
            // setChecked in ShowFlags raises toggled as a click does; only a change made outside
            // filling is written to the record.
            if (!FFilling)
                WriteFlag(Field, Checked);
        });
    });
    return Box;
}

// Goes before a field is set by hand, because a dataset takes values only in edit or insert state.
// The grid handlers call it as well, though they write no field yet: it marks the form modified,
// so there is something to save.
void TfrmOfficeEditor::EditRecord() {
    ZOLTDBLib::EditMode(cdsMain);
    SetModified(true);
}

void TfrmOfficeEditor::WriteFlag(const char *Field, bool Value) {
    // With no open dataset there is no record to write to, so the click changes the box alone.
    if (!cdsMain->Active())
        return;
    EditRecord();
    cdsMain->FieldByName(QLatin1String(Field))
        ->SetAsString(Value ? QStringLiteral("T") : QStringLiteral("F"));
}

// Copies the record into the check boxes and the memo. Only an exact "T" checks a box, so "F", an
// empty value or a null all show as unchecked.
void TfrmOfficeEditor::ShowFlags() {
    FFilling = true;
    for (const TFlagBox &Flag : FFlags)
        Flag.Box->setChecked(cdsMain->FieldByName(QLatin1String(Flag.Field))->AsString() ==
                             QLatin1String("T"));
    memReportHeader->setPlainText(cdsMain->FieldByName(QStringLiteral("ReportHeader"))->AsString());
    FFilling = false;
    // Needed even though the box has its own handler: toggled fires only on a change, so a record
    // with credit cards off, loaded into a box already unchecked, would leave the panel visible.
    UpdateCreditCards();
}

void TfrmOfficeEditor::UpdateCreditCards() {
    pnlCreditCards->setVisible(chkCreditCards->isChecked());
}

bool TfrmOfficeEditor::Edit(QWidget *AParentForm) {
    return TfrmZOLTEditor::Edit(OfficeID, AParentForm);
}

// Kinds 2 and 3 take the title as written and kind 4 takes "office information" in lower case; for
// other kinds the base class's answer stands.
void TfrmOfficeEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2 || Kind == 3)
        Text = OfficeInformation;
    else if (Kind == 4)
        Text = OfficeInformation.toLower();
}

void TfrmOfficeEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // An office without a row starts in insert state with defaults. These are set before the
    // zipcode handlers are attached and before the controls are filled, so the later steps treat
    // the new row like a loaded one.
    if (cdsMain->IsEmpty()) {
        cdsMain->Append();
        for (const char *Field : {"AcceptCash", "AcceptChecks"})
            cdsMain->FieldByName(QLatin1String(Field))->SetAsString(QStringLiteral("T"));
        for (const char *Field : {"AcceptDebitCards", "AcceptCreditCards", "AcceptVisa",
                                  "AcceptMasterCard", "AcceptAmericanExpress", "AcceptDiscover",
                                  "CVVREQUIRED"})
            cdsMain->FieldByName(QLatin1String(Field))->SetAsString(QStringLiteral("F"));
        for (int Row = 0; Row < 7; ++Row) {
            const QString Day = QLatin1String(DayColumns[Row]);
            const bool Weekend = Row == 0 || Row == 6;
            // The whole-day part of the start value carries the preset. Saturday and Sunday get
            // 1.0, meaning no hours, and weekdays get 08:00 with a day part of 0. The end is 17:00
            // in both cases, so an end time is ready if a weekend day is opened later.
            cdsMain->FieldByName(Day + QStringLiteral("START"))
                ->SetAsDateTime(Weekend ? TDateTime(hpNoHoursOnDay) : OpeningTime);
            cdsMain->FieldByName(Day + QStringLiteral("END"))->SetAsDateTime(ClosingTime);
        }
    }
    TZOLTGlobals *Globals = ZOLTGlobals();
    // The mask applies only when letters in zipcodes are not allowed and the format settings
    // exist. The null tests are part of the value, which is what permits the dereference inside
    // the loop.
    const bool ZipMask = !ZOLTConfigItemOn(AddressConfigItems().AllowNonNumericZipcode) &&
                         Globals && Globals->FormatSettings;
    for (const QString &Prefix : {QString(), QStringLiteral("PHYSICAL")}) {
        TField *Zipcode = cdsMain->FieldByName(Prefix + QStringLiteral("Zipcode"));
        if (ZipMask)
            Zipcode->SetEditMask(Globals->FormatSettings->ZipcodeEditMask);
        // Prefix is captured by value because the handler outlives the loop; each zipcode field
        // thereby updates the city and state of its own address.
        Zipcode->OnChange = [this, Prefix](TField *) { ZipcodeChanged(Prefix); };
    }
    fraLogo->Update();
    ShowFlags();
    FillHoursGrid();
    // Comes last so that it has the final word over anything the filling did to the modified mark.
    // An existing row opens unmodified, while a freshly appended one counts as modified and can be
    // saved without typing.
    SetModified(cdsMain->State() == TDataSetState::dsInsert);
}

// Runs when the zipcode field of one address changes and replaces that address's city and state. A
// failed lookup clears both, so the old town does not stay beside a new zipcode.
void TfrmOfficeEditor::ZipcodeChanged(const QString &Prefix) {
    if (FFilling)
        return;
    QString City, State;
    const QString Zipcode = cdsMain->FieldByName(Prefix + QStringLiteral("Zipcode"))->AsString();
    if (!LookUpZipcode(this, Zipcode, true, City, State)) {
        City.clear();
        State.clear();
    }
    cdsMain->FieldByName(Prefix + QStringLiteral("City"))->SetAsString(City);
    cdsMain->FieldByName(Prefix + QStringLiteral("State"))->SetAsString(State);
}

// -- hours

QString TfrmOfficeEditor::HoursText(TDateTime Time) {
    return FormatDateTime(QStringLiteral("hh:mm AM/PM"), Time);
}

TDateTime TfrmOfficeEditor::ParseHoursText(const QString &Text) {
    // Preset to the opening time because the conversion's own result is not looked at: text that
    // cannot be read leaves 08:00 AM in place.
    TDateTime Result = OpeningTime;
    ZOLTLib::ConvertStringToTime(Text, OpeningTime, ClosingTime, Result);
    return Result;
}

void TfrmOfficeEditor::FillHoursGrid() {
    FFilling = true;
    grdHours->setUpdatesEnabled(false);
    for (int Row = 0; Row < 7; ++Row) {
        const QString Day = QLatin1String(DayColumns[Row]);
        const TDateTime Start = cdsMain->FieldByName(Day + QStringLiteral("START"))->AsDateTime();
        const TDateTime End = cdsMain->FieldByName(Day + QStringLiteral("END"))->AsDateTime();
        const int Preset = int(std::floor(double(Start)));
        FStarts[size_t(Row)] = TDateTime(double(Start) - std::floor(double(Start)));
        FEnds[size_t(Row)] = TDateTime(double(End) - std::floor(double(End)));
        // Day parts above 1 also mean closed but the combo has only two entries, so 3.0 selects
        // entry 1 and would be saved as 1.0. The combo must be set before ShowHoursRow, which
        // reads the preset back from it.
        FPresets[size_t(Row)]->setCurrentIndex(Preset >= hpNoHoursOnDay ? hpNoHoursOnDay
                                                                        : hpCustom);
        ShowHoursRow(Row);
    }
    grdHours->setUpdatesEnabled(true);
    FFilling = false;
}

// Redraws the two time cells from the combo, FStarts and FEnds. A closed row shows "N/A" and
// cannot be edited, so that text never gets typed over and parsed as a time.
void TfrmOfficeEditor::ShowHoursRow(int Row) {
    const bool Closed = HoursPreset(Row) >= hpNoHoursOnDay;
    // The earlier value is put back instead of false because FillHoursGrid calls this in the
    // middle of its own filling; clearing the flag there would make the next row's combo change
    // count as an edit.
    const bool WasFilling = FFilling;
    FFilling = true;
    for (const int Column : {int(hcStart), int(hcEnd)}) {
        QTableWidgetItem *Item = grdHours->item(Row, Column);
        const TDateTime Time = Column == hcStart ? FStarts[size_t(Row)] : FEnds[size_t(Row)];
        Item->setText(Closed ? OffText("N/A") : HoursText(Time));
        Item->setFlags(Closed ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
    FFilling = WasFilling;
}

// The index argument is unused, since ShowHoursRow asks the combo. FStarts and FEnds are not
// touched, so going to "No Hours On Day" and back to "Custom" brings back the times the row had.
void TfrmOfficeEditor::SetPreset(int Row, int) {
    if (FFilling)
        return;
    ShowHoursRow(Row);
    EditRecord();
}

// Turns typed text into a time, keeps it and redraws the cell in the standard form: a typed 2 is
// held as 14:00 and shown as "02:00 PM". The redraw raises cellChanged again, which FFilling stops
// at the first line.
void TfrmOfficeEditor::HoursCellChanged(int Row, int Column) {
    if (FFilling || (Column != hcStart && Column != hcEnd))
        return;
    const TDateTime Time = ParseHoursText(grdHours->item(Row, Column)->text());
    (Column == hcStart ? FStarts : FEnds)[size_t(Row)] = Time;
    ShowHoursRow(Row);
    EditRecord();
}

int TfrmOfficeEditor::HoursPreset(int Row) const {
    return FPresets[size_t(Row)]->currentIndex();
}

// Still returns the kept time when the day is closed; the caller has to look at HoursPreset first,
// as SaveChanges does.
TDateTime TfrmOfficeEditor::HoursStart(int Row) const {
    return FStarts[size_t(Row)];
}

TDateTime TfrmOfficeEditor::HoursEnd(int Row) const {
    return FEnds[size_t(Row)];
}

// -- validation and saving

bool TfrmOfficeEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Reads the record and not the check boxes, so the rules below judge what will be stored.
    const auto Flag = [this](const char *Field) {
        return cdsMain->FieldByName(QLatin1String(Field))->AsString() == QLatin1String("T");
    };
    // Turns to the page first so the control the message points at is on view. It returns false so
    // that a failed rule can report and leave in one statement.
    const auto Problem = [this](int Page, QWidget *At, const QString &Message) {
        pgcOffice->setCurrentIndex(Page);
        IssueAtControl(At, OffText("Problem"), Message, TZOLTFormUserNotificationType::untError);
        return false;
    };
    // Moves text still pending in the bound controls into the record; without it the name test
    // could see the value from before the last typing.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    if (cdsMain->FieldByName(QStringLiteral("OfficeName"))->AsString().trimmed().isEmpty())
        return Problem(pgOfficeInformation, edtOfficeName,
                       OffText("Office name cannot be blank.  Please enter a value for it."));
    if (!Flag("AcceptCash") && !Flag("AcceptChecks") && !Flag("AcceptCreditCards") &&
        !Flag("AcceptDebitCards"))
        return Problem(pgPaymentsAccepted, chkCash,
                       OffText("There are no payment types specified for this office.  At least "
                               "one type of payment must be marked as accepted."));
    // The card types count only while credit cards are accepted, so old "T" values on the hidden
    // panel do no harm. The CVV flag is not a card type and does not satisfy the rule.
    if (Flag("AcceptCreditCards") && !Flag("AcceptVisa") && !Flag("AcceptMasterCard") &&
        !Flag("AcceptAmericanExpress") && !Flag("AcceptDiscover"))
        return Problem(pgPaymentsAccepted, chkVisa,
                       OffText("You have marked that credit cards are accepted, but have not "
                               "defined which types of credit cards are accepted.  At least one "
                               "type of credit card must be accepted while the credit card box "
                               "is checked."));
    return true;
}

// Expects CheckValidity to have judged the record already, as it tests nothing itself. The key and
// the hours are set while the dataset is in edit or insert state, then the row is posted, then
// sent on; Post ends that state, so a field set after it would fail.
void TfrmOfficeEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    ZOLTDBLib::EditMode(cdsMain);
    // A new row receives its key here. Log entries are written for changes to an existing row
    // only, and only when the option is on and a login with a log is there.
    if (cdsMain->State() == TDataSetState::dsInsert)
        cdsMain->FieldByName(QStringLiteral("OfficeID"))->SetAsInteger(OfficeID);
    else if (ZOLTConfigItemOn(QStringLiteral("LogEdits")))
        if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
            if (TZOLTLogging *Log = Globals->Login->Log())
                Log->AddLogEntry(2, Globals->Login->UserName, 0, OfficeInformation);
    for (int Row = 0; Row < 7; ++Row) {
        const QString Day = QLatin1String(DayColumns[Row]);
        const int Preset = HoursPreset(Row);
        // A closed day stores the preset itself as the start, 1.0, and its time of day is not
        // kept. An open day stores the plain time, such as 0.333 for 08:00, whose day part of 0
        // reads back as Custom.
        cdsMain->FieldByName(Day + QStringLiteral("START"))
            ->SetAsDateTime(Preset < hpNoHoursOnDay ? HoursStart(Row) : TDateTime(Preset));
        cdsMain->FieldByName(Day + QStringLiteral("END"))->SetAsDateTime(HoursEnd(Row));
    }
    cdsMain->Post();
    ZOLTDBLib::ApplyUpdates(cdsMain);
    // Sent after the updates are applied, so a window that reloads on the message can find the new
    // values.
    AppMessage(this, QString(), 4, 0, 0);
}

// -- entry points

TfrmOfficeEditor *EditOfficeMDIReturnForm(QWidget *ParentForm) {
    TForm *Open = nullptr;
    if (ShowExistingWindow(QStringLiteral("TfrmOfficeEditor"), Open))
        if (auto *Editor = dynamic_cast<TfrmOfficeEditor *>(Open))
            return Editor;
    QPointer<TfrmOfficeEditor> Editor = TfrmZOLTForm::CreateMDI<TfrmOfficeEditor>(&Application());
    Editor->Edit(ParentForm);
    return Editor.data();
}

void EditOfficeMDI(QWidget *ParentForm) {
    EditOfficeMDIReturnForm(ParentForm);
}

TfrmOfficeEditor *EditOfficeMDIOpenToPage(QWidget *ParentForm, int PageIndex) {
    TfrmOfficeEditor *Editor = EditOfficeMDIReturnForm(ParentForm);
    // Covers a null editor and page numbers outside 0 to 2; in the latter case the window stays on
    // its current page.
    if (Editor && PageIndex >= 0 && PageIndex < Editor->pgcOffice->count())
        Editor->pgcOffice->setCurrentIndex(PageIndex);
    return Editor;
}

// The form is deleted on both ways out, and an exception from Edit goes on to the caller after
// that. If the form has already gone, the QPointer is null and the delete does nothing.
bool EditOffice(QWidget *ParentForm) {
    QPointer<TfrmOfficeEditor> Editor =
        TfrmZOLTForm::CreateAppModal<TfrmOfficeEditor>(&Application());
    bool Saved = false;
    try {
        Saved = Editor->Edit(ParentForm);
    } catch (...) {
        delete Editor.data();
        throw;
    }
    delete Editor.data();
    return Saved;
}

namespace {

// Registered with view, add, edit and delete.
struct TOfficePermissionRegistrar {
    TOfficePermissionRegistrar() {
        ZOLTPermissionsMasterList()->AddPermissionModify(OfficeInformation, OfficeInformation);
    }
    ~TOfficePermissionRegistrar() { ZOLTPermissionsMasterList()->RemovePermission(OfficeInformation); }
};
// Built when the library loads and undone when it unloads. OfficeInformation is defined earlier in
// the same source, so it exists before this object and is destroyed after it, and the name is
// still valid in the destructor.
const TOfficePermissionRegistrar OfficePermission;

// The navigator entry carries the same name as the permission and opens the MDI editor with no
// parent form.
const TZOLTPlugInRegistrar OfficeItems([] {
    AddReferenceNavigatorItem({"3F584AB1EC96440795A40869E1DE379E",
                               ZOLTPlugInGroups::LibrariesCommon, "Office Information", 0,
                               OfficeInformation, "OfficeLarge"},
                              ReferenceNavigatorOpener([] { EditOfficeMDI(nullptr); }));
});

} // namespace
