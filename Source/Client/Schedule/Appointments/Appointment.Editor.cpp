/*
 * Edits one appointment in a window: the patient or a new patient's details, times, resource,
 * status, comments and a tab of the person's other appointments. Add, AddByTask and Edit lead in;
 * NewRecord or the loaded row supplies tblMain, OpenDatasets brings the controls into line with
 * it, and field changes come back through DataChanged. FOpen, FSettingTimes and FSettingRadios
 * keep the code's own writes from being taken for the user's. SaveChanges posts the row, applies
 * the updates and then broadcasts the change, while HandMessage reacts to broadcasts from
 * elsewhere.
 */
#include "Appointment.Editor.h"
#include "Appointment.Svc.Client.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduleEditorWindows.h"

#include "uAppointmentResourceSelectDataFrame.h"
#include "uAppointmentTypeSelectDataFrame.h"
#include "uScheduleGlobals.h"
#include "uScheduleLibraryKinds.h"

#include "Common.Consts.Shared.h"
#include "uAppointmentInclude.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uDropDownData.h"
#include "uDropDownEditor.h"
#include "uDropDownManager.h"
#include "uEncounterData.h"
#include "uKelvaAddressBook.h"
#include "uPatientAccountInformationFrame.h"
#include "uPatientAlertInclude.h"
#include "uPatientData.h"
#include "uPatientLib.h"
#include "uPatientManager.h"
#include "uPracticeSelectDataFrames.h"
#include "uRichViewEditSubform.h"
#include "uTaskData.h"
#include "uTaskInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uKelvaAppGlobals.h"
#include "uUserData.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"
#include "ZOLTDBPhoneEdit.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"
#include "qnAlertPanel.h"

#include "KVSvrCore_Intf.h"
#include "KVSvrSchedule_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

KV_DEFINE_CLASS(TfrmAppointmentEditor, TfrmKelvaEditorDA)

namespace {

QString AeText(const char *Source) {
    return QCoreApplication::translate("Appointment.Editor", Source);
}

// Where the editor's patient alerts show (the module's alert place of the editor).
const QString AlertPlaceID = QStringLiteral("83BBB348CC5D4FCF9F9CFF0DEFE1F4B7");

// The record's fields as the server's "AppointmentEditor" has them.
const struct {
    // Size is the length in characters of a string field and 0 for the other types. The edit boxes
    // of the new patient and the reason box limit their input to the same lengths, for example 20
    // for the last name, so a length changed here has to be changed there too.
    const char *Name;
    TFieldType Type;
    int Size;
} AppointmentFields[] = {
    {"APPOINTMENTID", TFieldType::ftInteger, 0},
    {"RESOURCEID", TFieldType::ftInteger, 0},
    {"LOCATIONID", TFieldType::ftInteger, 0},
    {"PATIENTID", TFieldType::ftInteger, 0},
    {"ENCOUNTERID", TFieldType::ftString, 32},
    {"NEWPATIENTFIRSTNAME", TFieldType::ftString, 15},
    {"NEWPATIENTMIDDLENAME", TFieldType::ftString, 15},
    {"NEWPATIENTLASTNAME", TFieldType::ftString, 20},
    {"NEWPATIENTPHONENUMBER", TFieldType::ftString, 10},
    {"NEWPATIENTBIRTHDATE", TFieldType::ftDateTime, 0},
    {"NEWPATIENTSOCIALSECURITY", TFieldType::ftString, 9},
    {"NEWPATIENTSTREET", TFieldType::ftString, 40},
    {"NEWPATIENTSEX", TFieldType::ftString, 1},
    {"NEWPATIENTSTREET2", TFieldType::ftString, 25},
    {"NEWPATIENTCITY", TFieldType::ftString, 25},
    {"NEWPATIENTSTATE", TFieldType::ftString, 2},
    {"REASONFORAPPOINTMENT", TFieldType::ftString, 50},
    {"NEWPATIENTZIPCODE", TFieldType::ftString, 9},
    {"REFERRINGDOCTORID", TFieldType::ftInteger, 0},
    {"APPOINTMENTSTATUS", TFieldType::ftString, 1},
    {"APPOINTMENTTYPEID", TFieldType::ftInteger, 0},
    {"STARTTIME", TFieldType::ftDateTime, 0},
    {"APPOINTMENTDATE", TFieldType::ftDateTime, 0},
    {"ARRIVEDTIME", TFieldType::ftDateTime, 0},
    {"ENDTIME", TFieldType::ftDateTime, 0},
    {"WITHNURSETIME", TFieldType::ftDateTime, 0},
    {"BEINGSEENTIME", TFieldType::ftDateTime, 0},
    {"INROOMTIME", TFieldType::ftDateTime, 0},
    {"CHECKOUTTIME", TFieldType::ftDateTime, 0},
    {"COMPLETETIME", TFieldType::ftDateTime, 0},
    {"BEENREMINDED", TFieldType::ftString, 1},
    {"WALKIN", TFieldType::ftString, 1},
    {"USERID", TFieldType::ftInteger, 0},
    {"CREATEDDATE", TFieldType::ftDateTime, 0},
    {"NEEDSOONER", TFieldType::ftString, 1},
    {"HASCOMMENTS", TFieldType::ftString, 1},
    {"INWORKSPACE", TFieldType::ftString, 1},
    {"APPOINTMENTCOMMENTS", TFieldType::ftMemo, 0},
    {"REMOVEUSERID", TFieldType::ftInteger, 0},
    {"REMOVEREASON", TFieldType::ftString, 50},
    {"REMOVEDATE", TFieldType::ftDateTime, 0},
    {"REMOVETIME", TFieldType::ftDateTime, 0},
    {"APPOINTMENTINACTIVE", TFieldType::ftString, 1},
};

// Both other-appointment tables have these fields.
const struct {
    // One list serves both tables, so RefreshOtherAppointments can fill its tree from either of
    // them through the same field names. A field added for one table is therefore declared for the
    // other as well.
    const char *Name;
    TFieldType Type;
    int Size;
} OtherFields[] = {
    {"GROUPBYSTATUS", TFieldType::ftString, 30},
    {"WEEKDAY", TFieldType::ftString, 10},
    {"DURATION", TFieldType::ftInteger, 0},
    {"PAST", TFieldType::ftBoolean, 0},
    {"APPOINTMENTID", TFieldType::ftInteger, 0},
    {"APPOINTMENTDATE", TFieldType::ftDateTime, 0},
    {"PATIENTID", TFieldType::ftInteger, 0},
    {"STARTTIME", TFieldType::ftDateTime, 0},
    {"ENDTIME", TFieldType::ftDateTime, 0},
    {"RESOURCEID", TFieldType::ftInteger, 0},
    {"LOCATIONID", TFieldType::ftInteger, 0},
    {"BEENREMINDED", TFieldType::ftString, 1},
    {"REASONFORAPPOINTMENT", TFieldType::ftString, 50},
    {"APPOINTMENTSTATUS", TFieldType::ftString, 1},
    {"RESOURCENAME", TFieldType::ftString, 75},
    {"APPOINTMENTTYPEID", TFieldType::ftInteger, 0},
    {"APPOINTMENTTYPENAME", TFieldType::ftString, 20},
    {"TEXTCOLOR", TFieldType::ftInteger, 0},
    {"BACKGROUNDCOLOR", TFieldType::ftInteger, 0},
};

// Builds one of the two lookup tables. The editor owns it, and its component name is the logical
// name with "tbl" in front. The parameters are only declared here, without values;
// RefreshOtherAppointments has to set them before each Open, and it finds them by these names.
TDAMemDataTable *NewOtherTable(TfrmKelvaEditorDA *Editor, TDARemoteDataAdapter *Adapter,
                               const char *Name, std::initializer_list<const char *> Params) {
    auto *Table = new TDAMemDataTable(Editor);
    Table->SetName(QStringLiteral("tbl") + QLatin1String(Name));
    Table->SetLogicalName(QLatin1String(Name));
    Table->SetRemoteDataAdapter(Adapter);
    for (const auto &Field : OtherFields) {
        TFieldDef &Def = Table->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
        if (qstrcmp(Field.Name, "APPOINTMENTID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    for (const char *Param : Params)
        Table->Params().Add(QLatin1String(Param));
    return Table;
}

// Gives nullptr both before the globals exist and while they hold no login, so callers have one
// case to test.
TZOLTLogin *AeLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// -1 stands for nobody logged in. NewRecord stores this number as the maker of the appointment,
// and LoadReasons uses it to choose the reason list.
int AeUserID() {
    TZOLTLogin *Login = AeLogin();
    return Login ? Login->UserID : -1;
}

// The whole part of a date-time is its day and the fraction its time. Subtracting the floor keeps
// the result from 0 up to but not including 1, also for a negative value: 45292.375 gives 0.375,
// which is 09:00, and -0.25 gives 0.75.
double TimeOfDay(double Value) {
    return Value - std::floor(Value);
}

// The minutes between two times of day, seconds left out.
int MinutesBetween(TDateTime Start, TDateTime End) {
    // Half a second is added before rounding down, because a fraction of a day is seldom exact and
    // 09:15 could come out as 554.9999 instead of 555. With it 09:00 is 540 and 09:15 is 555, so
    // the difference is 15.
    const auto Minute = [](TDateTime T) {
        return int(std::floor(TimeOfDay(T.Value()) * 1440.0 + 0.5 / 60.0));
    };
    // The sign is dropped, so this cannot tell a reversed pair: 10:00 to 09:30 gives 30 just as
    // 09:30 to 10:00 does. CheckValidity has a separate test for the order.
    return std::abs(Minute(End) - Minute(Start));
}

// A time of day plus minutes; past midnight only the time stays.
TDateTime AddMinutes(TDateTime Time, int Minutes) {
    // The inner call drops the day of the start, the outer one drops the day gained by passing
    // midnight. 23:50 plus 20 minutes is 0.99306 + 0.01389 = 1.00694, which becomes 0.00694, that
    // is 00:10.
    return TDateTime(TimeOfDay(TimeOfDay(Time.Value()) + Minutes / 1440.0));
}

// The record travels as an address inside the second message parameter, and the receiver has to
// cast it back. SaveChanges passes a local variable, so a receiver must copy what it wants to keep
// and not hold on to the pointer.
void SendModified(int Msg, int Param1, TAppointmentModified *Modified) {
    AppMessage(nullptr, QString(), Msg, Param1, reinterpret_cast<TZOLTMessageParam>(Modified));
}

// A caption whose marked letter takes the user to its box.
QLabel *BuddyLabel(const QString &Text, QWidget *Buddy) {
    auto *Label = new QLabel(Text, Buddy->parentWidget());
    Label->setBuddy(Buddy);
    return Label;
}

// The appointment type's swatch in the other appointments' list: its background inside its text
// colour.
QIcon TypeSwatch(int TextColor, int BackgroundColor) {
    // With a pen one pixel wide, an 11 by 11 rectangle drawn at 2,2 covers pixels 2 to 13, which
    // leaves a transparent margin of two pixels on each side of the 16 by 16 picture.
    QPixmap Picture(16, 16);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setPen(ColorToQColor(TColor(TextColor), QPalette()));
    Painter.setBrush(ColorToQColor(TColor(BackgroundColor), QPalette()));
    Painter.drawRect(2, 2, 11, 11);
    return QIcon(Picture);
}

} // namespace

TfrmAppointmentEditor::TfrmAppointmentEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(AeText("Appointment Editor"));
    svcMain->SetServiceName(QStringLiteral("AppointmentSvc"));
    tblMain->SetLogicalName(QStringLiteral("AppointmentEditor"));
    // The row's fields are declared by hand from the list above, and APPOINTMENTID is marked as
    // the key. NewRecord, CheckValidity and the data-bound controls look the fields up by these
    // names.
    for (const auto &Field : AppointmentFields) {
        TFieldDef &Def =
            tblMain->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
        if (qstrcmp(Field.Name, "APPOINTMENTID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(QStringLiteral("APPOINTMENTID"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    tblOtherAppts = NewOtherTable(this, rdaMain, "AppointmentEditorOtherAppts",
                                  {"PATIENTID", "STARTDATE", "APPOINTMENTID"});
    tblOtherApptsNew = NewOtherTable(this, rdaMain, "AppointmentEditorOtherApptsNew",
                                     {"FIRSTNAME", "LASTNAME", "STARTDATE", "APPOINTMENTID"});
    // The statuses in the book's order; a deleted appointment is the removal's, never chosen.
    const auto &S = AppointmentConsts().AppointmentStatuses;
    // The picture number follows the position in the list, from 0 for Scheduled to 10 for NoShow.
    // Inserting a status in the middle shifts the numbers of those after it, so the pictures have
    // to move along.
    int Picture = 0;
    for (const TZOLTConstItemStr *Item :
         {S.Scheduled, S.Arrived, S.WithNurse, S.InRoom, S.BeingSeen, S.Checkout, S.VisitComplete,
          S.Rescheduled, S.CanceledByOffice, S.CanceledByPatient, S.NoShow})
        FStatuses.push_back({Item->ID, Item->Name, Picture++});
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    // FStatuses has to be filled by now, since BuildAppointmentBox copies it into the status box.
    // The field-to-control map comes afterwards because it needs the finished controls.
    BuildControls();
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTID"), bedPatient);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("RESOURCEID"), fraResource);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("APPOINTMENTDATE"), fdpAppointmentDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("STARTTIME"), edtStartTime);
    // ENDTIME is tied to the duration box and not to the end time box, in line with CheckValidity,
    // which shows a zero length at the duration as well.
    FieldToControlMapList()->Add(tblMain, QStringLiteral("ENDTIME"), spnDuration);
    // The handler runs for changes made by code as well as by the user. DataChanged sorts them out
    // through FOpen and FSettingTimes, and ignores notices that carry no field.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) { DataChanged(Field); };
    resize(620, 640);
}

TfrmAppointmentEditor::~TfrmAppointmentEditor() = default;

// -- building

void TfrmAppointmentEditor::BuildControls() {
    // The order matters in several places: the panels have to exist before ShowPanels switches
    // them, and tabComments before the page handler compares with it. The first radio button is
    // checked last of all, when everything it affects has been built.
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);

    tabInformation = new QWidget(pgcMain);
    tabInformation->setObjectName(QStringLiteral("tabInformation"));
    auto *Info = new QVBoxLayout(tabInformation);
    pnlAlerts = new TqnAlertPanel(this);
    pnlAlerts->setObjectName(QStringLiteral("pnlAlerts"));
    pnlAlerts->setParent(tabInformation);
    TPatientAlertHandlerInit::InitAlertPanel(pnlAlerts);
    Info->addWidget(pnlAlerts);

    auto *Who = new QHBoxLayout;
    rbnExisting = new QRadioButton(AeText("E&xisting Patient"), tabInformation);
    rbnExisting->setObjectName(QStringLiteral("rbnExisting"));
    rbnNew = new QRadioButton(AeText("New &Patient"), tabInformation);
    rbnNew->setObjectName(QStringLiteral("rbnNew"));
    Who->addWidget(rbnExisting);
    Who->addWidget(rbnNew);
    Who->addStretch(1);
    Info->addLayout(Who);
    for (QRadioButton *Button : {rbnExisting, rbnNew})
        connect(Button, &QRadioButton::toggled, this, [this, Button](bool On) {
            // Switching from one radio button to the other fires toggled twice, once for the
            // button going off and once for the one coming on. Only the second is followed, so
            // ChooseExisting runs once per switch. FSettingRadios blocks it altogether while code
            // sets the buttons.
            if (On && !FSettingRadios)
                Guarded([&] { ChooseExisting(Button == rbnExisting); });
        });
    pnlPatient = BuildPatientPanel(tabInformation);
    Info->addWidget(pnlPatient);
    pnlNewPatient = BuildNewPatientPanel(tabInformation);
    Info->addWidget(pnlNewPatient);
    grpAppointment = static_cast<QGroupBox *>(BuildAppointmentBox(tabInformation));
    Info->addWidget(grpAppointment, 1);
    pgcMain->addTab(tabInformation, AeText("Information"));

    BuildOtherAppointments();

    tabComments = new QWidget(pgcMain);
    tabComments->setObjectName(QStringLiteral("tabComments"));
    pgcMain->addTab(tabComments, AeText("Comments"));
    // Connected after the pages are added, so that the first page becoming current while the
    // window is built does not call it.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        // The page is compared by its widget and not by its number, because the other-appointments
        // tab is put in at position 1 and moves the comments from 1 to 2 whenever it is shown. The
        // comments editor is made on the first visit.
        if (pgcMain->widget(Index) == tabComments)
            Guarded([&] { EnsureComments(); });
    });
    {
        // Checking the button by code must not run ChooseExisting, which would write to the table.
        // The scope guard lowers the flag again even when an exception leaves the block.
        FSettingRadios = true;
        const auto Quiet = qScopeGuard([this] { FSettingRadios = false; });
        rbnExisting->setChecked(true);
    }
    ShowPanels();
}

QWidget *TfrmAppointmentEditor::BuildPatientPanel(QWidget *Parent) {
    auto *Panel = new QWidget(Parent);
    Panel->setObjectName(QStringLiteral("pnlPatient"));
    auto *Grid = new QGridLayout(Panel);
    Grid->setContentsMargins(0, 0, 0, 0);
    bedPatient = new TZOLTButtonEdit(this);
    bedPatient->SetName(QStringLiteral("bedPatient"));
    bedPatient->setParent(Panel);
    // The patient cannot be typed. Both the button and a click into the box open the search, and
    // the text is written by RefreshPatientPanel alone, so it agrees with FPatientID.
    bedPatient->setReadOnly(true);
    bedPatient->OnButtonClick = [this] { SelectPatient(); };
    bedPatient->OnClick = [this](TObject *) { SelectPatient(); };
    Grid->addWidget(new QLabel(AeText("Patient"), Panel), 0, 0);
    Grid->addWidget(bedPatient, 0, 1, 1, 3);
    lblAge = new QLabel(AeText("Age"), Panel);
    lblAge->setObjectName(QStringLiteral("lblAge"));
    lblAgeValue = new QLabel(Panel);
    lblAgeValue->setObjectName(QStringLiteral("lblAgeValue"));
    lblPhone = new QLabel(AeText("Phone Number"), Panel);
    lblPhone->setObjectName(QStringLiteral("lblPhone"));
    lblPhoneValue = new QLabel(Panel);
    lblPhoneValue->setObjectName(QStringLiteral("lblPhoneValue"));
    Grid->addWidget(lblAge, 1, 0);
    Grid->addWidget(lblAgeValue, 1, 1);
    Grid->addWidget(lblPhone, 1, 2);
    Grid->addWidget(lblPhoneValue, 1, 3);
    lblAccount = new QLabel(AeText("Patient Account Information"), Panel);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    Grid->addWidget(lblAccount, 2, 0, 1, 4);
    auto *Bevel = new QFrame(Panel);
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Grid->addWidget(Bevel, 3, 0, 1, 4);
    // The account pane gets its patient later, from RefreshPatientPanel, which also clears it by
    // passing 0 when nobody is selected.
    fraAccount = TZOLTFrame::Create<TfraPatientAccountInformation>(this);
    fraAccount->setObjectName(QStringLiteral("fraAccount"));
    fraAccount->setParent(Panel);
    Grid->addWidget(fraAccount, 4, 0, 1, 4);
    Grid->setColumnStretch(1, 1);
    Grid->setColumnStretch(3, 1);
    return Panel;
}

QWidget *TfrmAppointmentEditor::BuildNewPatientPanel(QWidget *Parent) {
    auto *Panel = new QWidget(Parent);
    Panel->setObjectName(QStringLiteral("pnlNewPatient"));
    auto *Grid = new QGridLayout(Panel);
    Grid->setContentsMargins(0, 0, 0, 0);
    // Makes a box bound to a field of the record. The length passed has to match the field's size
    // in AppointmentFields, so that the user cannot type more than the column takes.
    const auto Edit = [&](const char *Name, const char *Field, int Length) {
        auto *Box = new TDBEdit(this);
        Box->SetName(QLatin1String(Name));
        Box->setParent(Panel);
        Box->SetDataSource(dsrMain);
        Box->SetDataField(QLatin1String(Field));
        Box->setMaxLength(Length);
        return Box;
    };
    edtLastName = Edit("edtLastName", "NEWPATIENTLASTNAME", 20);
    edtFirstName = Edit("edtFirstName", "NEWPATIENTFIRSTNAME", 15);
    edtMiddleName = Edit("edtMiddleName", "NEWPATIENTMIDDLENAME", 15);
    Grid->addWidget(new QLabel(AeText("Last Name"), Panel), 0, 0);
    Grid->addWidget(edtLastName, 1, 0);
    Grid->addWidget(new QLabel(AeText("First"), Panel), 0, 1);
    Grid->addWidget(edtFirstName, 1, 1);
    Grid->addWidget(new QLabel(AeText("Middle"), Panel), 0, 2);
    Grid->addWidget(edtMiddleName, 1, 2);
    lblBirthDate = new QLabel(AeText("Birth Date"), Panel);
    lblBirthDate->setObjectName(QStringLiteral("lblBirthDate"));
    fdpBirthDate = new TKelDBDatePicker(this);
    fdpBirthDate->SetName(QStringLiteral("fdpBirthDate"));
    fdpBirthDate->setParent(Panel);
    fdpBirthDate->SetDataSource(dsrMain);
    fdpBirthDate->SetDataField(QStringLiteral("NEWPATIENTBIRTHDATE"));
    edtSocialSecurity = Edit("edtSocialSecurity", "NEWPATIENTSOCIALSECURITY", 9);
    // Nine digits, stored without the dashes, as the patient editor takes them.
    edtSocialSecurity->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,9}")), edtSocialSecurity));
    cbxSex = new TKelDBIDComboBox(this);
    cbxSex->SetName(QStringLiteral("cbxSex"));
    cbxSex->setParent(Panel);
    {
        // Two parallel lists: the codes go into NEWPATIENTSEX and the captions are what the user
        // sees. An entry's position joins them, so neither list may be reordered alone.
        TStringList Codes, Captions;
        CommonConsts::Instance()->Sex->FillList(Codes, Captions);
        cbxSex->SetItems(&Codes);
        cbxSex->SetShowItems(&Captions);
    }
    cbxSex->SetDataSource(dsrMain);
    cbxSex->SetDataField(QStringLiteral("NEWPATIENTSEX"));
    edtNewPhone = KelvaAddressBook::NewPhoneEdit(
        Panel, dsrMain, QStringLiteral("NEWPATIENTPHONENUMBER"), AeText("Phone N&umber"), 0);
    edtNewPhone->SetName(QStringLiteral("edtNewPhone"));
    Grid->addWidget(lblBirthDate, 2, 0);
    Grid->addWidget(fdpBirthDate, 3, 0);
    Grid->addWidget(new QLabel(AeText("Social Sec. Num."), Panel), 2, 1);
    Grid->addWidget(edtSocialSecurity, 3, 1);
    Grid->addWidget(BuddyLabel(AeText("Se&x"), cbxSex), 2, 2);
    Grid->addWidget(cbxSex, 3, 2);
    // The phone edit comes with its caption; it joins the grid like the others.
    for (auto *Label : Panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (Label->buddy() == edtNewPhone)
            Grid->addWidget(Label, 4, 0);
    Grid->addWidget(edtNewPhone, 5, 0);
    // The other appointments of a new patient are found by the names as they are typed.
    for (TDBEdit *Name : {edtLastName, edtFirstName})
        connect(Name, &QLineEdit::textEdited, this,
                [this] { Guarded([&] { RefreshOtherAppointments(); }); });
    return Panel;
}

QWidget *TfrmAppointmentEditor::BuildAppointmentBox(QWidget *Parent) {
    auto *Box = new QGroupBox(AeText("Type of Appointment"), Parent);
    Box->setObjectName(QStringLiteral("grpAppointment"));
    auto *Form = new QGridLayout(Box);
    fdpAppointmentDate = new TKelDBDatePicker(this);
    fdpAppointmentDate->SetName(QStringLiteral("fdpAppointmentDate"));
    fdpAppointmentDate->setParent(Box);
    fdpAppointmentDate->SetDataSource(dsrMain);
    fdpAppointmentDate->SetDataField(QStringLiteral("APPOINTMENTDATE"));
    // CheckValidity has no test of its own for a missing date, so the box must not let the date be
    // emptied.
    fdpAppointmentDate->SetAbleToClear(false);
    const auto TimeEdit = [&](const char *Name, const char *Field) {
        auto *Edit = new TZOLTDBTimeEdit(this);
        Edit->SetName(QLatin1String(Name));
        Edit->setParent(Box);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        return Edit;
    };
    edtStartTime = TimeEdit("edtStartTime", "STARTTIME");
    edtEndTime = TimeEdit("edtEndTime", "ENDTIME");
    spnDuration = new QSpinBox(Box);
    spnDuration->setObjectName(QStringLiteral("spnDuration"));
    // Zero can be entered here; it is CheckValidity that refuses it on saving. The arrows move in
    // steps of 5 minutes, while a typed value may be any whole minute up to 180.
    spnDuration->setRange(0, 180);
    spnDuration->setSingleStep(5);
    spnDuration->setValue(5);
    spnDuration->setSuffix(AeText(" min"));
    // Only the user's changes move the end; loading sets the box quietly.
    connect(spnDuration, &QSpinBox::valueChanged, this, [this] {
        // Before OpenDatasets has finished there is no loaded start time to count from, and while
        // FSettingTimes is up the value comes from the record itself. Writing the end in either
        // case would change a record the user has not touched.
        if (FOpen && !FSettingTimes)
            Guarded([&] { DurationChanged(); });
    });
    Form->addWidget(BuddyLabel(AeText("Appointment Da&te"), fdpAppointmentDate), 0, 0);
    Form->addWidget(fdpAppointmentDate, 0, 1);
    Form->addWidget(BuddyLabel(AeText("&Start Time"), edtStartTime), 1, 0);
    Form->addWidget(edtStartTime, 1, 1);
    Form->addWidget(BuddyLabel(AeText("&End Time"), edtEndTime), 1, 2);
    Form->addWidget(edtEndTime, 1, 3);
    Form->addWidget(BuddyLabel(AeText("Dur&ation"), spnDuration), 0, 2);
    Form->addWidget(spnDuration, 0, 3);

    fraResource = TZOLTSelectDataImageEditFrame::CreateBound<TAppointmentResourceSelectDataFrame>(
        this, dsrMain, QStringLiteral("RESOURCEID"));
    fraResource->setObjectName(QStringLiteral("fraResource"));
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LOCATIONID"));
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    fraType = TZOLTSelectDataImageEditFrame::CreateBound<TAppointmentTypeSelectDataFrame>(
        this, dsrMain, QStringLiteral("APPOINTMENTTYPEID"));
    fraType->setObjectName(QStringLiteral("fraType"));
    fraReferredBy = TZOLTSelectDataFrame::CreateBound<TReferDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("REFERRINGDOCTORID"));
    fraReferredBy->setObjectName(QStringLiteral("fraReferredBy"));
    Form->addWidget(new QLabel(AeText("Resource"), Box), 2, 0);
    Form->addWidget(fraResource, 2, 1);
    Form->addWidget(new QLabel(AeText("Location"), Box), 2, 2);
    Form->addWidget(fraLocation, 2, 3);
    Form->addWidget(new QLabel(AeText("Type"), Box), 3, 0);
    Form->addWidget(fraType, 3, 1);

    cbxStatus = new TKelDBIDComboBox(this);
    cbxStatus->SetName(QStringLiteral("cbxStatus"));
    cbxStatus->setParent(Box);
    {
        // The letters are what APPOINTMENTSTATUS stores and the names are what is shown, in the
        // order of FStatuses. Both lists are filled in the same loop to keep their positions
        // together.
        TStringList Letters, Names;
        for (const TAppointmentStatus &Status : FStatuses) {
            Letters.Add(Status.AppointmentStatusLetter);
            Names.Add(Status.AppointmentStatusName);
        }
        cbxStatus->SetItems(&Letters);
        cbxStatus->SetShowItems(&Names);
    }
    // At most ten rows drop down at once. With the eleven statuses the constructor collects, this
    // gives 10 and the list scrolls for the last one; a shorter list would be shown whole.
    cbxStatus->setMaxVisibleItems(std::min<int>(10, int(FStatuses.size())));
    cbxStatus->SetDataSource(dsrMain);
    cbxStatus->SetDataField(QStringLiteral("APPOINTMENTSTATUS"));
    Form->addWidget(new QLabel(AeText("Status"), Box), 3, 2);
    Form->addWidget(cbxStatus, 3, 3);

    auto *ReasonLine = new QHBoxLayout;
    cbxReason = new TDBComboBox(this);
    cbxReason->setObjectName(QStringLiteral("cbxReason"));
    cbxReason->setParent(Box);
    // The style allows free text, so a reason need not be in the list that LoadReasons supplies.
    // The limit of 50 characters below is the size of REASONFORAPPOINTMENT.
    cbxReason->SetStyle(TComboBoxStyle::csDropDown);
    cbxReason->SetDataSource(dsrMain);
    cbxReason->SetDataField(QStringLiteral("REASONFORAPPOINTMENT"));
    if (QLineEdit *Line = cbxReason->lineEdit())
        Line->setMaxLength(50);
    ReasonLine->addWidget(cbxReason, 1);
    btnReason = new QToolButton(Box);
    btnReason->setObjectName(QStringLiteral("btnReason"));
    btnReason->setText(QStringLiteral("..."));
    btnReason->setPopupMode(QToolButton::InstantPopup);
    auto *mnuReason = new QMenu(btnReason);
    QAction *itmAddNewValue = mnuReason->addAction(AeText("Add New Value"));
    itmAddNewValue->setObjectName(QStringLiteral("itmAddNewValue"));
    QAction *itmManageValues = mnuReason->addAction(AeText("Manage Values"));
    itmManageValues->setObjectName(QStringLiteral("itmManageValues"));
    btnReason->setMenu(mnuReason);
    // Captured by value in both handlers, because they run long after this function has returned.
    // The same type code is used by LoadReasons and HandMessageEx, so a reason added through this
    // menu belongs to the list they read.
    const QString ReasonType = QLatin1String(AppointmentEditor::ReasonDropDownType);
    connect(itmAddNewValue, &QAction::triggered, this, [this, ReasonType] {
        Guarded([&] { AddDropDownMDI(ReasonType, cbxReason->currentText(), 50, this); });
    });
    connect(itmManageValues, &QAction::triggered, this,
            [this, ReasonType] { Guarded([&] { ManageDropdownDataMDI(ReasonType, 50, this); }); });
    ReasonLine->addWidget(btnReason);
    Form->addWidget(new QLabel(AeText("Reason for Appointment"), Box), 4, 0);
    Form->addLayout(ReasonLine, 4, 1, 1, 3);
    Form->addWidget(new QLabel(AeText("Referred By"), Box), 5, 0);
    Form->addWidget(fraReferredBy, 5, 1, 1, 3);

    // Each flag check reports a click through the function passed in, which marks the editor as
    // modified. OpenDatasets brings the checks in line with the record by calling ShowFlagChecks
    // on the box that holds them.
    chkReminded = KelvaAddressBook::NewFlagCheck(Box, dsrMain, QStringLiteral("BEENREMINDED"),
                                                 AeText("Patient has been reminded of appointment"),
                                                 0, [this] { SetModified(true); });
    chkReminded->setObjectName(QStringLiteral("chkReminded"));
    chkWalkIn =
        KelvaAddressBook::NewFlagCheck(Box, dsrMain, QStringLiteral("WALKIN"), AeText("&Walk-In"),
                                       0, [this] { SetModified(true); });
    chkWalkIn->setObjectName(QStringLiteral("chkWalkIn"));
    Form->addWidget(chkReminded, 6, 0, 1, 3);
    Form->addWidget(chkWalkIn, 7, 0, 1, 2);
    btnWhoMade = new TKelButton(this);
    btnWhoMade->SetName(QStringLiteral("btnWhoMade"));
    btnWhoMade->setParent(Box);
    btnWhoMade->SetCaption(AeText("Who Made?"));
    btnWhoMade->OnClick = [this](TObject *) { ShowWhoMade(); };
    Form->addWidget(btnWhoMade, 7, 3);
    Form->setColumnStretch(1, 1);
    Form->setColumnStretch(3, 1);
    Form->setRowStretch(8, 1);
    return Box;
}

void TfrmAppointmentEditor::BuildOtherAppointments() {
    tabOtherAppts = new QWidget(pgcMain);
    tabOtherAppts->setObjectName(QStringLiteral("tabOtherAppts"));
    // Shown only while it is a page: a widget of the page control out of its pages stays hidden.
    tabOtherAppts->hide();
    // The page is built once and kept for the life of the editor. RefreshOtherAppointments only
    // puts it among the tabs or takes it out, and refills the tree each time.
    auto *Layout = new QVBoxLayout(tabOtherAppts);
    tvwOtherAppts = new QTreeWidget(tabOtherAppts);
    tvwOtherAppts->setObjectName(QStringLiteral("tvwOtherAppts"));
    tvwOtherAppts->setHeaderLabels({AeText("Date"), AeText("Start Time"), AeText("End Time"),
                                    AeText("Duration"), AeText("Resource"), AeText("Reason"),
                                    AeText("Type")});
    tvwOtherAppts->setRootIsDecorated(true);
    tvwOtherAppts->setAlternatingRowColors(true);
    tvwOtherAppts->header()->setStretchLastSection(true);
    Layout->addWidget(tvwOtherAppts);
    // Hidden until the person has other appointments.
}

// -- entry points

bool TfrmAppointmentEditor::Add(std::int32_t APatientID, TDateTime ADate, TDateTime ATime,
                                int ResourceID, QWidget *AParentForm) {
    // The arguments are only kept in members here. NewRecord reads them and writes them into the
    // new row, so they have to be set before the base class goes to work.
    FPatientID = APatientID;
    FDate = ADate;
    FTime = ATime;
    FResourceID = ResourceID;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

bool TfrmAppointmentEditor::AddByTask(const QString &TaskID, TDateTime ADate, TDateTime ATime,
                                      int ResourceID, QWidget *AParentForm) {
    // The patient is passed as 0 because he comes from the task: NewRecord looks the task up and
    // takes over its patient. If the task is not found, the editor starts without a patient.
    FTaskID = TaskID;
    return Add(0, ADate, ATime, ResourceID, AParentForm);
}

bool TfrmAppointmentEditor::Edit(int ID, QWidget *AParentForm) {
    // The window is held back until the patient panel and the radio buttons fit the loaded record,
    // and is then shown by ClassFormShow at the end. The guard puts the caller's setting back on
    // every way out, the early return and exceptions included.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    const auto Restore = qScopeGuard([&] { AutoShowForm = Shown; });
    TfrmKelvaEditorDA::Edit(ID, AParentForm);
    // No row means the appointment could not be loaded, for instance because it is gone; nothing
    // is shown and the caller gets false.
    if (!tblMain->Active() || tblMain->IsEmpty())
        return false;
    // The loaded patient also becomes the remembered one, so that a user who switches to New
    // Patient and back gets him again. A stored patient of 0 means the appointment is for a new
    // patient and selects the other button.
    FPatientID = tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    FRememberedPatientID = FPatientID;
    RefreshPatientPanel();
    {
        FSettingRadios = true;
        const auto Quiet = qScopeGuard([this] { FSettingRadios = false; });
        (FPatientID != 0 ? rbnExisting : rbnNew)->setChecked(true);
    }
    ShowPanels();
    return Shown ? ClassFormShow() : true;
}

void TfrmAppointmentEditor::SetPatientID(std::int32_t Value) {
    // The way by which the search result and the switch back to an existing patient set the
    // patient. The member, the field and the panel have to change together; writing the field
    // alone would leave the old name, alerts and other appointments on show.
    FPatientID = Value;
    // Only a real patient is remembered. A 0 leaves the earlier one in place for ChooseExisting to
    // restore.
    if (Value > 0)
        FRememberedPatientID = Value;
    ZOLTDBLib::EditMode(tblMain);
    tblMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(Value);
    RefreshPatientPanel();
}

QString TfrmAppointmentEditor::NeedDataID() {
    return QStringLiteral("Appointments");
}

QString TfrmAppointmentEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? AeText("Appointment") : AeText("appointment");
}

QString TfrmAppointmentEditor::NeedTableName() {
    return QStringLiteral("APPT");
}

// -- the record

void TfrmAppointmentEditor::NewRecord() {
    // The comments editor belongs to the previous row, so it is thrown away before the new one is
    // made. EnsureComments builds another when the comments page is next opened.
    if (FComments) {
        delete FComments;
        FComments = nullptr;
    }
    // The base call makes the new row, so every field write has to come after it.
    TfrmKelvaEditorDA::NewRecord();
    if (!FTaskID.isEmpty()) {
        TdatTaskData Tasks;
        if (Tasks.LookupTask(FTaskID)) {
            // The patient of the task replaces the one passed in. A task of type SFU whose
            // follow-up is found also supplies the reason for the appointment; other types leave
            // the reason empty.
            FPatientID = Tasks.qryTask->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
            const QString Type = Tasks.qryTask->FieldByName(QStringLiteral("TASKTYPE"))->AsString();
            const QString Detail =
                Tasks.qryTask->FieldByName(QStringLiteral("DETAILID"))->AsString();
            TdatEncounterData Encounters;
            if (Type == QLatin1String("SFU") && Encounters.LookupFollowUp(Detail))
                tblMain->FieldByName(QStringLiteral("REASONFORAPPOINTMENT"))
                    ->SetAsString(
                        Encounters.qryFollowUp->FieldByName(QStringLiteral("FOLLOWUPREASON"))
                            ->AsString());
        }
    }
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    Field("PATIENTID")->SetAsInteger(FPatientID);
    FRememberedPatientID = FPatientID;
    {
        // The button is set quietly, since ChooseExisting would write the patient a second time
        // and refresh the panel before the rest of the row is filled.
        FSettingRadios = true;
        const auto Quiet = qScopeGuard([this] { FSettingRadios = false; });
        rbnExisting->setChecked(true);
    }
    // Only the day goes into the date field and only the time of day into the start and end. For
    // 45292.375 that means 45292 in the date.
    Field("APPOINTMENTDATE")->SetAsDateTime(TDateTime(std::floor(FDate.Value())));
    // Without a resource the field stays empty. RefreshPatientPanel, called at the end, takes that
    // as permission to fill in the patient's default resource.
    if (FResourceID > 0)
        Field("RESOURCEID")->SetAsInteger(FResourceID);
    const TDateTime Start(TimeOfDay(FTime.Value()));
    Field("STARTTIME")->SetAsDateTime(Start);
    // Written after the start on purpose. If FOpen is up, the start makes DataChanged move the end
    // by the length still in the duration box; this write then sets the default length and the box
    // follows. With a default of 15 minutes, 09:00 gives 09:15.
    Field("ENDTIME")->SetAsDateTime(AddMinutes(Start, ScheduleLibrary::AppointmentDuration()));
    Field("BEENREMINDED")->SetAsString(QStringLiteral("F"));
    Field("APPOINTMENTSTATUS")->SetAsString(QStringLiteral("S"));
    Field("WALKIN")->SetAsString(QStringLiteral("F"));
    Field("USERID")->SetAsInteger(AeUserID());
    Field("CREATEDDATE")->SetAsDateTime(Now());
    Field("INWORKSPACE")->SetAsString(QStringLiteral("F"));
    Field("NEEDSOONER")->SetAsString(QStringLiteral("F"));
    Field("HASCOMMENTS")->SetAsString(QStringLiteral("F"));
    Field("APPOINTMENTINACTIVE")->SetAsString(QStringLiteral("F"));
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals(); Globals && Globals->LocationID > 0)
        Field("LOCATIONID")->SetAsInteger(Globals->LocationID);
    // These come last because the panel refresh reads the row: it checks RESOURCEID before
    // offering the default resource and uses APPOINTMENTID when it asks for other appointments.
    ShowPanels();
    RefreshPatientPanel();
}

void TfrmAppointmentEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    // Lowered while the controls are brought into line, so that setting them does not come back
    // through DataChanged as a user's change. It is raised again only at the very end.
    FOpen = false;
    // The pickers list the record's own values even when they are no longer active.
    fraResource->AlwaysLoadID = FieldText("RESOURCEID");
    fraLocation->AlwaysLoadID = FieldText("LOCATIONID");
    // A row for no choice is offered for the type and the referring doctor, which may stay empty.
    // The resource gets none here, and CheckValidity insists on one.
    fraType->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    fraType->FormHandler = FormHandler;
    fraReferredBy->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    fraReferredBy->FormHandler = FormHandler;
    fraType->AlwaysLoadID = FieldText("APPOINTMENTTYPEID");
    fraReferredBy->AlwaysLoadID = FieldText("REFERRINGDOCTORID");
    LoadReasons();
    // The duration is no field of its own: it is worked out from the start and end each time a
    // record is opened.
    ShowDuration();
    ShowBirthDate();
    KelvaAddressBook::ShowFlagChecks(grpAppointment);
    ShowCommentsTabImage(*pgcMain, tabComments, FieldText("HASCOMMENTS") == QLatin1String("T"));
    FOpen = true;
}

QString TfrmAppointmentEditor::FieldText(const char *Name) const {
    // A closed table or an unknown field gives an empty text instead of an exception, so the
    // callers can use the result directly.
    TField *Field = tblMain->Active() ? tblMain->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

void TfrmAppointmentEditor::DataChanged(TField *Field) {
    // Changes during loading and notices without a field are left alone.
    if (!FOpen || !Field)
        return;
    const QString Name = Field->FieldName().toUpper();
    // FSettingTimes is raised while the end is written, because that write calls this method again
    // for ENDTIME, and the duration would be worked out anew. With a duration of 30, moving the
    // start from 09:00 to 10:00 sets the end to 10:30.
    if (Name == QLatin1String("STARTTIME") && !FSettingTimes) {
        // The length stays: the end moves with the start.
        FSettingTimes = true;
        const auto Done = qScopeGuard([this] { FSettingTimes = false; });
        tblMain->FieldByName(QStringLiteral("ENDTIME"))
            ->SetAsDateTime(AddMinutes(Field->AsDateTime(), spnDuration->value()));
    } else if (Name == QLatin1String("ENDTIME") && !FSettingTimes) {
        // The user has changed the end itself, so here the duration follows: a start of 09:00 and
        // a new end of 09:45 show 45.
        ShowDuration();
    } else if (Name == QLatin1String("APPOINTMENTTYPEID")) {
        // Ok stays false when the type has no default duration that reads as a number, and the
        // present length is then kept.
        bool Ok = false;
        const int Minutes =
            fraType->CustomDataValue(TApptTypeSelectDataCustomDataIDs::DefaultDuration).toInt(&Ok);
        if (Ok) {
            {
                // The box is set quietly and DurationChanged is called once afterwards. Left to
                // the box's own signal, the end would not be written when the number happens to
                // stay the same. A type with 30 minutes turns 09:00 into an end of 09:30.
                FSettingTimes = true;
                const auto Done = qScopeGuard([this] { FSettingTimes = false; });
                spnDuration->setValue(Minutes);
            }
            DurationChanged();
        }
    } else if (Name == QLatin1String("NEWPATIENTBIRTHDATE")) {
        ShowBirthDate();
    } else if (Name == QLatin1String("NEWPATIENTFIRSTNAME") ||
               Name == QLatin1String("NEWPATIENTLASTNAME")) {
        // Fires when a name box writes its field. While the user is still typing, the textEdited
        // connections made in BuildNewPatientPanel do the same job.
        RefreshOtherAppointments();
    }
}

void TfrmAppointmentEditor::DurationChanged() {
    // The table has to be in edit mode before the field is written. FSettingTimes keeps the
    // resulting ENDTIME notice from setting the duration box again while the user is working in
    // it.
    ZOLTDBLib::EditMode(tblMain);
    FSettingTimes = true;
    const auto Done = qScopeGuard([this] { FSettingTimes = false; });
    const TDateTime Start = tblMain->FieldByName(QStringLiteral("STARTTIME"))->AsDateTime();
    tblMain->FieldByName(QStringLiteral("ENDTIME"))
        ->SetAsDateTime(AddMinutes(Start, spnDuration->value()));
}

void TfrmAppointmentEditor::ShowDuration() {
    TField *Start = tblMain->FindField(QStringLiteral("STARTTIME"));
    TField *End = tblMain->FindField(QStringLiteral("ENDTIME"));
    // With either time missing there is nothing to measure, and the box keeps its last value.
    if (!Start || !End || Start->IsNull() || End->IsNull())
        return;
    // Without the flag, setting the box would call DurationChanged and write to a record that has
    // only been opened.
    FSettingTimes = true;
    const auto Done = qScopeGuard([this] { FSettingTimes = false; });
    spnDuration->setValue(MinutesBetween(Start->AsDateTime(), End->AsDateTime()));
}

void TfrmAppointmentEditor::ShowBirthDate() {
    TField *Born = tblMain->FindField(QStringLiteral("NEWPATIENTBIRTHDATE"));
    QString Text = AeText("Birthdate");
    // The age is added in brackets after the caption when a birth date is present; without one the
    // caption stands alone.
    if (Born && !Born->IsNull())
        Text += QStringLiteral(" (") + ZOLTLib::CalcAgeString(Born->AsDateTime(), true) + u')';
    lblBirthDate->setText(Text);
}

// -- the patient

void TfrmAppointmentEditor::ShowPanels() {
    // The radio buttons alone decide which panel shows, so this has to be called after each quiet
    // change of them as well.
    const bool Existing = rbnExisting->isChecked();
    pnlPatient->setVisible(Existing);
    pnlNewPatient->setVisible(!Existing);
}

void TfrmAppointmentEditor::ChooseExisting(bool Existing) {
    // There is no row to write to before a record is open.
    if (!tblMain->Active())
        return;
    ZOLTDBLib::EditMode(tblMain);
    ShowPanels();
    if (Existing) {
        // With nobody remembered, only the panels change; the patient stays unset until one is
        // picked, and CheckValidity refuses to save before that.
        if (FRememberedPatientID > 0)
            SetPatientID(FRememberedPatientID);
        return;
    }
    // The patient is remembered, so that going back restores him.
    FPatientID = 0;
    // A patient of 0 in the row is what marks an appointment for a new patient, and Edit reads it
    // that way on loading. The other appointments are now looked up by the typed names.
    tblMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(0);
    RefreshOtherAppointments();
}

void TfrmAppointmentEditor::SelectPatient() {
    // A read-only record must not open the search, since its result would be written to the row.
    // The choice itself arrives later in ZOLTSearchSelectResult, through the receiver made in the
    // constructor.
    if (ReadOnly())
        return;
    SelectPatientFormHandler(this, FPatientReceiver.get(), nullptr);
}

void TfrmAppointmentEditor::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                   TZOLTSearchCancel &) {
    // A search closed without a choice leaves the present patient as he is.
    if (ID.IsNull() || ID.IsEmpty())
        return;
    SetPatientID(ID.AsInteger());
}

void TfrmAppointmentEditor::RefreshPatientPanel() {
    // Notices about the previous patient must not stay on screen. After that the panel is filled
    // from FPatientID alone: above 0 the details come from the server, otherwise the controls are
    // emptied.
    ClearBalloons();
    const bool Known = FPatientID > 0;
    pnlAlerts->Clear();
    if (Known) {
        TPatientAlertSvcClient AlertClient;
        FAlertHandler =
            std::make_unique<TPatientAlertHandler>(AlertClient.PatientAlertSvc(), AlertPlaceID);
        // The alerts are fetched before they are drawn into the panel. They pop up only when the
        // window is already visible, so filling the panel before the window is shown opens nothing
        // in front of it.
        FAlertHandler->GetPatientAlerts(FPatientID);
        FAlertHandler->RenderToAlertPanel(pnlAlerts);
        if (isVisible())
            FAlertHandler->ShowPopup(FormHandler, true);
        TAppointmentSvcClient Client;
        const auto Info = Client.AppointmentSvc->AppointmentEditorPatientInfo(FPatientID);
        TPatientSubStructName &Name = *Info->PatientName();
        bedPatient->SetText(
            QStringLiteral("%1 - %2")
                .arg(FPatientID)
                .arg(ZOLTLib::BuildName(Name.First(), Name.Middle(), Name.Last(), Name.GoBy())));
        TPatientSubStructMinDemo &Demo = *Info->Demographics();
        // Kept for the account pane below, which needs the responsible patient together with the
        // patient.
        FResponsiblePatientID = Demo.ResponsiblePatientID();
        lblAgeValue->setText(Demo.BirthDate()->IsNull()
                                 ? QString()
                                 : ZOLTLib::CalcAgeString(Demo.BirthDate()->Value(), true));
        const TPatientSubStructPhone &Phone = *Info->Phone();
        // A phone without a positive ID means the patient has none on record, and the word for
        // none is shown. Otherwise the number is formatted if the format settings exist and shown
        // as stored if they do not.
        if (Phone.PatientPhoneID() <= 0) {
            lblPhoneValue->setText(sZOLTNone());
        } else {
            TZOLTGlobals *Globals = ZOLTGlobals();
            const QString Number =
                Globals && Globals->FormatSettings
                    ? Globals->FormatSettings->FormatPhoneNumber(Phone.PhoneNumber(), QString())
                    : Phone.PhoneNumber();
            lblPhoneValue->setText(Number + QStringLiteral(" - ") + Phone.PhoneType());
        }
        // A resource the user or the caller has chosen is left alone. The default goes in only
        // when the row has none, and the balloon tells the user, because this changes the record
        // without his doing.
        if (Info->DefaultResourceID() > 0 &&
            tblMain->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger() <= 0) {
            ZOLTDBLib::EditMode(tblMain);
            tblMain->FieldByName(QStringLiteral("RESOURCEID"))
                ->SetAsInteger(Info->DefaultResourceID());
            BalloonAtControl(fraResource, AeText("Set to Default Resource"),
                             AeText("Since no resource was selected, the default resource based "
                                    "on this patient's default provider has been selected."),
                             TZOLTFormUserNotificationType::untInformation);
        }
        // At most one of the two warnings appears. The check for a non-patient sits in the else
        // branch, so that lookup is not made for a patient already marked inactive.
        if (Demo.Inactive())
            BalloonAtControl(bedPatient, sZOLTWarning(),
                             AeText("Patient is marked as inactive.  Please double-check to make "
                                    "sure this patient should be scheduled."),
                             TZOLTFormUserNotificationType::untWarning);
        else if (TdatPatientData Patients; !Patients.IsPatientOrNon(FPatientID))
            BalloonAtControl(
                bedPatient, sZOLTWarning(),
                AeText("This is a non-patient and has no transactions or encounters.  This "
                       "person may have been entered into the system as a responsible party or "
                       "insured party for another patient.  Be aware that this person may "
                       "actually be a new patient to your office."),
                TZOLTFormUserNotificationType::untWarning);
    } else {
        // With no patient the old alerts, account and details are all dropped, so nothing of the
        // previous person can be taken for the present one.
        FAlertHandler.reset();
        bedPatient->SetText(AeText("No Patient Selected"));
        FResponsiblePatientID = 0;
        lblAgeValue->clear();
        lblPhoneValue->clear();
    }
    for (QWidget *Label : {static_cast<QWidget *>(lblAge), static_cast<QWidget *>(lblAgeValue),
                           static_cast<QWidget *>(lblPhone), static_cast<QWidget *>(lblPhoneValue)})
        Label->setVisible(Known);
    // Called in both cases, with 0 and 0 when nobody is selected, so the account pane follows the
    // patient.
    fraAccount->SetPatientID(FPatientID, FResponsiblePatientID, [] {});
    RefreshOtherAppointments();
}

void TfrmAppointmentEditor::RefreshOtherAppointments() {
    // Both tables are closed, although only one is used below, because the last call may have
    // opened the other.
    tblOtherAppts->Close();
    tblOtherApptsNew->Close();
    tvwOtherAppts->clear();
    const auto HideTab = [this] {
        // Taking a tab out does not delete its widget, so the page can be put back later. It is
        // also safe to call when the tab is not there: the index is then -1 and only the hiding
        // remains.
        if (const int Index = pgcMain->indexOf(tabOtherAppts); Index >= 0)
            pgcMain->removeTab(Index);
        tabOtherAppts->hide();
    };
    // The names as typed: the boxes write their fields only as they are left.
    const QString First = edtFirstName->text().trimmed().toUpper();
    const QString Last = edtLastName->text().trimmed().toUpper();
    // A new patient is looked up only when both names hold something other than blanks, as one
    // name alone would match too many people. Since this method runs at each keystroke in the name
    // boxes, it also spares the server the early ones.
    if (FPatientID < 1 && (First.isEmpty() || Last.isEmpty())) {
        HideTab();
        return;
    }
    // An existing patient is found by his number, a new one by his name. Each table knows only its
    // own parameters, so the branches below have to make the same choice as this line.
    TDAMemDataTable *Table = FPatientID < 1 ? tblOtherApptsNew : tblOtherAppts;
    const auto Param = [Table](const char *Name, const Variant &Value) {
        Table->Params().FindParam(QLatin1String(Name))->SetValue(Value);
    };
    if (FPatientID < 1) {
        Param("FIRSTNAME", Variant(First));
        Param("LASTNAME", Variant(Last));
    } else {
        Param("PATIENTID", Variant(FPatientID));
    }
    // Today without the time, so the value stays the same throughout the day.
    Param("STARTDATE", Variant(TDateTime(std::floor(Date().Value()))));
    Param("APPOINTMENTID",
          Variant(tblMain->FieldByName(QStringLiteral("APPOINTMENTID"))->AsInteger()));
    Table->Open();
    int NoShows = 0, Cancels = 0, Future = 0;
    std::map<QString, QTreeWidgetItem *> Groups;
    TZOLTGlobals *Globals = ZOLTGlobals();
    const auto Time = [Globals](TDateTime T) {
        return Globals && Globals->FormatSettings ? Globals->FormatSettings->FormatTime(T)
                                                  : QString();
    };
    for (Table->First(); !Table->Eof(); Table->Next()) {
        const auto Get = [Table](const char *Name) {
            return Table->FieldByName(QLatin1String(Name));
        };
        const QString Status = Get("APPOINTMENTSTATUS")->AsString();
        // A past row counts as a no-show for status N and as a cancellation for O or C; past rows
        // with another status are listed but not counted. A row that is not past counts as future
        // whatever its status.
        if (Get("PAST")->AsBoolean()) {
            if (Status == QLatin1String("N"))
                ++NoShows;
            else if (Status == QLatin1String("O") || Status == QLatin1String("C"))
                ++Cancels;
        } else {
            ++Future;
        }
        const QString Group = Get("GROUPBYSTATUS")->AsString();
        // A reference into the map: a group met for the first time has a null pointer, and
        // assigning through Parent stores the new heading for the rows that follow.
        QTreeWidgetItem *&Parent = Groups[Group];
        if (!Parent) {
            Parent = new QTreeWidgetItem(tvwOtherAppts, {Group});
            Parent->setFirstColumnSpanned(true);
        }
        auto *Row = new QTreeWidgetItem(
            Parent,
            {Globals && Globals->FormatSettings
                 ? Globals->FormatSettings->FormatDate(Get("APPOINTMENTDATE")->AsDateTime())
                 : Get("APPOINTMENTDATE")->AsString(),
             Time(Get("STARTTIME")->AsDateTime()), Time(Get("ENDTIME")->AsDateTime()),
             QString::number(Get("DURATION")->AsInteger()), Get("RESOURCENAME")->AsString(),
             Get("REASONFORAPPOINTMENT")->AsString(), Get("APPOINTMENTTYPENAME")->AsString()});
        // A row without an appointment type gets no swatch, as it has no colours to show. Column 6
        // is the type, the last of the seven.
        if (!Get("APPOINTMENTTYPEID")->IsNull() && Get("APPOINTMENTTYPEID")->AsInteger() > 0)
            Row->setIcon(
                6, TypeSwatch(Get("TEXTCOLOR")->AsInteger(), Get("BACKGROUNDCOLOR")->AsInteger()));
    }
    if (tvwOtherAppts->topLevelItemCount() == 0) {
        HideTab();
        return;
    }
    // The groups in their names' order, each group's rows by date.
    QList<QTreeWidgetItem *> Sorted;
    // The headings are taken out, sorted by their text and put back. The rows under them move
    // along and keep the order in which the table delivered them.
    while (tvwOtherAppts->topLevelItemCount() > 0)
        Sorted << tvwOtherAppts->takeTopLevelItem(0);
    std::sort(Sorted.begin(), Sorted.end(),
              [](QTreeWidgetItem *A, QTreeWidgetItem *B) { return A->text(0) < B->text(0); });
    tvwOtherAppts->addTopLevelItems(Sorted);
    // Spanning is kept by the view for a row's place and not by the item, so it has to be set
    // again after the headings were taken out.
    for (QTreeWidgetItem *Group : Sorted)
        Group->setFirstColumnSpanned(true);
    tvwOtherAppts->expandAll();
    for (int Column = 0; Column < tvwOtherAppts->columnCount(); ++Column)
        tvwOtherAppts->resizeColumnToContents(Column);
    tvwOtherAppts->setCurrentItem(tvwOtherAppts->topLevelItem(0));
    // Two past rows with status N, one past row with O and three that are not past give "No Show:
    // 2, Cancel: 1, Future: 3".
    const QString Caption = AeText("Other Appointments (No Show: %1, Cancel: %2, Future: %3)")
                                .arg(NoShows)
                                .arg(Cancels)
                                .arg(Future);
    // A tab already there keeps its place and only gets the new caption. Otherwise it goes in at
    // position 1, between the information and the comments.
    int Index = pgcMain->indexOf(tabOtherAppts);
    if (Index < 0)
        Index = pgcMain->insertTab(1, tabOtherAppts, Caption);
    pgcMain->setTabText(Index, Caption);
    pgcMain->tabBar()->setTabTextColor(Index, Qt::red);
    pgcMain->setTabIcon(Index, style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void TfrmAppointmentEditor::LoadReasons() {
    TStringList Values;
    Values.SetSorted(true);
    TdatDropDownData Data;
    // The list depends on the user logged in. If the lookup finds nothing, the box gets an empty
    // list, and a reason can still be typed.
    if (Data.LookupDropDownByTypeID(QLatin1String(AppointmentEditor::ReasonDropDownType),
                                    AeUserID()))
        for (; !Data.qryDropDown->Eof(); Data.qryDropDown->Next())
            Values.Add(Data.qryDropDown->FieldByName(QStringLiteral("DROPDOWNVALUE"))->AsString());
    cbxReason->SetItems(&Values);
}

void TfrmAppointmentEditor::EnsureComments() {
    // Safe to call on every visit to the page: the editor is made once and kept until NewRecord
    // discards it.
    if (FComments)
        return;
    // The layout is there already when an earlier editor was discarded, and a widget can have only
    // one layout, so it is used again.
    auto *Layout = tabComments->layout() ? static_cast<QVBoxLayout *>(tabComments->layout())
                                         : new QVBoxLayout(tabComments);
    auto *Host = new QWidget(tabComments);
    Layout->addWidget(Host);
    // The heading is a function and not a text, so it names the patient selected at the time it is
    // asked for.
    FComments = EmbedCommentsEditor(
        Host, *tblMain, QStringLiteral("APPOINTMENTCOMMENTS"), this,
        [this] { return AeText("Appointment Comments: ") + bedPatient->Text(); },
        [this] { SetModified(true); });
}

void TfrmAppointmentEditor::ShowWhoMade() {
    // Stays in place when the stored user number is not found, so the message still tells the
    // date.
    QString Who = AeText("Unknown");
    TdatUserData Users;
    if (Users.LookupUser(tblMain->FieldByName(QStringLiteral("USERID"))->AsInteger()))
        Who = Users.qryUser->FieldByName(QStringLiteral("UserName"))->AsString();
    TZOLTGlobals *Globals = ZOLTGlobals();
    const TDateTime Made = tblMain->FieldByName(QStringLiteral("CREATEDDATE"))->AsDateTime();
    const QString When = Globals && Globals->FormatSettings
                             ? Globals->FormatSettings->FormatDate(Made)
                             : tblMain->FieldByName(QStringLiteral("CREATEDDATE"))->AsString();
    AppMsgBox(AeText("Who Made?"), AeText("Who Made?"),
              AeText("Appointment made on ") + When + AeText(" by: ") + Who, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              FormHandler);
}

// -- checking and saving

bool TfrmAppointmentEditor::Problem(QWidget *Control, const QString &Message) {
    // The controls reported on are all on the information page, and a notice at a control on a
    // hidden page would not be seen. The result is always false, so that CheckValidity can report
    // and refuse in one return statement.
    pgcMain->setCurrentWidget(tabInformation);
    IssueAtControl(Control, sZOLTProblem(), Message, TZOLTFormUserNotificationType::untError);
    return false;
}

bool TfrmAppointmentEditor::CheckValidity() {
    // The tests run from top to bottom and stop at the first failure, so the user sees one problem
    // at a time.
    if (!TfrmKelvaEditorDA::CheckValidity())
        return false;
    // Makes the controls hand over what is still being typed, because the tests below read the
    // fields and not the boxes.
    if (ZOLTDBLib::IsInEditMode(tblMain))
        tblMain->UpdateRecord();
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    const bool Existing = rbnExisting->isChecked();
    if (Existing && Field("PATIENTID")->AsInteger() <= 0)
        return Problem(bedPatient,
                       AeText("You have not selected a patient for this appointment.  You must "
                              "select a patient in order to save this appointment."));
    if (!Existing) {
        const QString Name =
            AeText("You have not entered the new patient's name.  Please enter it.");
        if (Field("NEWPATIENTLASTNAME")->AsString().trimmed().isEmpty())
            return Problem(edtLastName, Name);
        if (Field("NEWPATIENTFIRSTNAME")->AsString().trimmed().isEmpty())
            return Problem(edtFirstName, Name);
        // The birth date and the social security number are required only when the settings say
        // so; without a setting they are optional. The field is tested first, so the setting is
        // read only when the value is missing.
        if (Field("NEWPATIENTBIRTHDATE")->IsNull() &&
            ScheduleConfigBoolean("Application", "ScheduleReqBirthDateNewPat", false))
            return Problem(fdpBirthDate,
                           AeText("You have not entered the new patient's birth date, and the "
                                  "system is set to require it.  Please enter a value."));
        if (Field("NEWPATIENTSOCIALSECURITY")->AsString().trimmed().isEmpty() &&
            ScheduleConfigBoolean("Application", "ScheduleReqSSNNewPat", false))
            return Problem(edtSocialSecurity,
                           AeText("You have not entered the new patient's social security "
                                  "number, and the system is set to require it.  Please enter a "
                                  "value."));
    }
    // An empty field and a 0 both count as no resource.
    if (Field("RESOURCEID")->IsNull() || Field("RESOURCEID")->AsInteger() == 0)
        return Problem(fraResource,
                       AeText("You have not selected a resource to assign this appointment to.  "
                              "You must select a resource from the list."));
    const TDateTime Start = Field("STARTTIME")->AsDateTime();
    const TDateTime End = Field("ENDTIME")->AsDateTime();
    // Equal times would pass the order test below, since neither is later than the other, so a
    // length of zero needs its own test.
    if (MinutesBetween(Start, End) == 0)
        return Problem(spnDuration,
                       AeText("Appointment duration must be greater than zero.  Please increase "
                              "the duration of this appointment."));
    // Only times of day are compared, so an appointment must end on the day it starts. 10:00 to
    // 09:30 passes the length test with 30 minutes and is caught here, and so is 23:50 to 00:10.
    if (TimeOfDay(Start.Value()) > TimeOfDay(End.Value()))
        return Problem(edtStartTime,
                       AeText("The appointment start time is later than the end time.  Please "
                              "select a start time earlier than the end time."));
    return true;
}

void TfrmAppointmentEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    // The editor exists only if the comments page was opened; otherwise the stored comments stay
    // untouched. Its text has to be in the field before HASCOMMENTS is worked out from that field.
    if (FComments) {
        ZOLTDBLib::EditMode(tblMain);
        FComments->SaveToField();
    }
    ZOLTDBLib::EditMode(tblMain);
    // The flag is derived from the comments at every save, so the two cannot drift apart as long
    // as saving goes through here.
    Field("HASCOMMENTS")
        ->SetAsString(Field("APPOINTMENTCOMMENTS")->AsString().isEmpty() ? QStringLiteral("F")
                                                                         : QStringLiteral("T"));
    if (ZOLTDBLib::IsInEditMode(tblMain))
        tblMain->Post();
    // Post only completes the row locally; this call sends it to the server. The messages below
    // must wait for it, as other windows would otherwise react to a change that may be refused.
    ApplyTableUpdates();
    // A refusal (the booking guard's among them) stays at its field with everything typed.
    if (tblMain->ChangeCount() > 0)
        return;
    // Modified is a local variable whose address goes out with the message. The patient's number
    // travels beside it as the first parameter.
    TAppointmentModified Modified;
    AppointmentEditor::FillModified(*tblMain, Modified);
    SendModified(AppointmentEditor::Modified, Modified.PatientID, &Modified);
    ShowCommentsTabImage(*pgcMain, tabComments,
                         Field("HASCOMMENTS")->AsString() == QLatin1String("T"));
    // The rest is only for an appointment made from a task: the saved appointment completes that
    // task.
    if (FTaskID.isEmpty())
        return;
    TdatTaskData Tasks;
    if (!Tasks.LookupTask(FTaskID))
        return;
    TTaskNotifier Notifier;
    Notifier.TaskID = FTaskID;
    Notifier.TaskType = Tasks.qryTask->FieldByName(QStringLiteral("TASKTYPE"))->AsString();
    Notifier.UserID = Tasks.qryTask->FieldByName(QStringLiteral("USERID"))->AsInteger();
    Notifier.PatientID = Tasks.qryTask->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    Notifier.DetailID = Tasks.qryTask->FieldByName(QStringLiteral("DETAILID"))->AsString();
    AppMessage(nullptr, QString(), TaskMessages::Complete,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    // Cleared after the message, so that saving the same appointment a second time does not
    // complete the task again.
    FTaskID.clear();
}

void TfrmAppointmentEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                        TZOLTMessageParam Param2) {
    TfrmKelvaEditorDA::HandMessage(Sender, Msg, Param1, Param2);
    // The patient on show was named in the message, so his details are read again. Messages about
    // other patients are ignored, as are all of them while no patient is selected.
    if (Msg == 3 && FPatientID > 0 && int(Param1) == FPatientID) {
        RefreshPatientPanel();
    } else if (Msg == AppointmentEditor::Removed && tblMain->Active() &&
               int(Param1) == tblMain->FieldByName(QStringLiteral("APPOINTMENTID"))->AsInteger()) {
        // Removed elsewhere: what was typed here goes with it.
        SetModified(false);
        // The flag is lowered and the pending edit dropped before the window closes, so close()
        // finds nothing left to save.
        tblMain->Cancel();
        close();
    }
}

void TfrmAppointmentEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaEditorDA::HandMessageEx(Sender, Msg);
    // The reasons are read again only when the change concerns drop-down data of this editor's own
    // type. That covers a value added through the menu beside the reason box or in another window.
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (Change && Change->IsType(QStringLiteral("DROPDOWN")) &&
        Change->RelatedDataIDList().Contains(QStringLiteral("DROPDOWNTYPE"),
                                             QLatin1String(AppointmentEditor::ReasonDropDownType)))
        LoadReasons();
}

void TfrmAppointmentEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                   bool Verify, QWidget *AParentForm) {
    // Supplies only the word used for the record; the deletion on the server is in DoDelete.
    DeleteRecord(Self, AeText("appointment"), PKValue, Verify, AParentForm);
}

void TfrmAppointmentEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    const int AppointmentID = StrToIntDef(PKValue, -1);
    // A key that is not a number becomes -1 and is ignored together with 0, so neither the server
    // call nor the broadcast happens. If the server call throws, the broadcast is skipped too, and
    // open editors stay as they are.
    if (AppointmentID <= 0)
        return;
    {
        TAppointmentSvcClient Client;
        Client.AppointmentSvc->DeleteAppointment(AppointmentID);
    }
    // An editor of it, here or in another window, closes; the book reads itself again.
    AppMessage(nullptr, QString(), AppointmentEditor::Removed, AppointmentID, 0);
}

// -- the unit's routines

namespace AppointmentEditor {

// Reads the current record of Row, which must have all six fields under these names. It copies
// values, so the result does not depend on the dataset afterwards.
void FillModified(TDataSet &Row, TAppointmentModified &Modified) {
    const auto Field = [&Row](const char *Name) { return Row.FieldByName(QLatin1String(Name)); };
    Modified.AppointmentID = Field("APPOINTMENTID")->AsInteger();
    Modified.ResourceID = Field("RESOURCEID")->AsInteger();
    Modified.AppointmentDate = Field("APPOINTMENTDATE")->AsDateTime();
    Modified.StartTime = Field("STARTTIME")->AsDateTime();
    Modified.EndTime = Field("ENDTIME")->AsDateTime();
    Modified.PatientID = Field("PATIENTID")->AsInteger();
}

bool EditAppointment(int AppointmentID, QWidget *ParentForm) {
    return ScheduleEditorWindows::Edit<TfrmAppointmentEditor>(AppointmentID, ParentForm);
}

bool AddAppointment(std::int32_t PatientID, TDateTime Date, TDateTime Time, int ResourceID,
                    QWidget *ParentForm) {
    return ScheduleEditorWindows::NewEditor<TfrmAppointmentEditor>(ParentForm)
        ->Add(PatientID, Date, Time, ResourceID, ParentForm);
}

bool AddAppointmentByTask(const QString &TaskID, TDateTime Date, TDateTime Time, int ResourceID,
                          QWidget *ParentForm) {
    return ScheduleEditorWindows::NewEditor<TfrmAppointmentEditor>(ParentForm)
        ->AddByTask(TaskID, Date, Time, ResourceID, ParentForm);
}

namespace {

// What other windows execute to open the editor (their CustomStrData as name=value lines).
class TAppointmentEditorWrapper final : public TZOLTInterfacedObject,
                                        public IZOLTPlugInItemExecuteIntf,
                                        public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    void Execute(const QString &CustomStrData) override {
        // The first match decides: a positive APPOINTMENTID opens that appointment and the rest is
        // ignored, then a TASKID starts a new one from the task, and otherwise one is started for
        // PATIENTID. Missing or unreadable numbers count as 0.
        TStringList Values;
        Values.SetText(CustomStrData);
        const auto Number = [&](const char *Name) {
            return Values.Values(QLatin1String(Name)).toInt();
        };
        if (Number("APPOINTMENTID") > 0) {
            EditAppointment(Number("APPOINTMENTID"), nullptr);
            return;
        }
        const QDate Day =
            QDate::fromString(Values.Values(QStringLiteral("APPOINTMENTDATE")), Qt::ISODate);
        const QTime At =
            QTime::fromString(Values.Values(QStringLiteral("STARTTIME")), QStringLiteral("hh:mm"));
        // Day 0 of a TDateTime is 30 December 1899, so 2024-01-01 becomes 45292. A missing or
        // unreadable date gives today. The function needs its :: because the variable being
        // declared already hides the name Date.
        const TDateTime Date = Day.isValid() ? TDateTime(QDate(1899, 12, 30).daysTo(Day))
                                             : TDateTime(std::floor(::Date().Value()));
        // The time is a fraction of the 86400000 milliseconds of a day: 09:30 is 34200000 of them,
        // or 0.39583. Without a readable time the appointment starts at midnight.
        const TDateTime Time(At.isValid() ? At.msecsSinceStartOfDay() / 86400000.0 : 0.0);
        const QString TaskID = Values.Values(QStringLiteral("TASKID"));
        if (!TaskID.isEmpty())
            AddAppointmentByTask(TaskID, Date, Time, Number("RESOURCEID"), nullptr);
        else
            AddAppointment(Number("PATIENTID"), Date, Time, Number("RESOURCEID"), nullptr);
    }
};

} // namespace

void RegisterWindows() {
    TModuleNeighbourWindows &Windows = ScheduleNeighbourWindows();
    // The name is the one NeedDataID returns, so the two have to be changed together. The opener
    // registered next makes a new wrapper for each request, and since the wrapper keeps no state,
    // requests cannot affect one another.
    Windows.SetEditorClass(QStringLiteral("Appointments"), &EditorClassOf<TfrmAppointmentEditor>());
    Windows.SetOpener(QLatin1String(ScheduleWindows::AppointmentEditor), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TAppointmentEditorWrapper>());
    });
}

} // namespace AppointmentEditor
