/*
 * Gathers the options for printed appointment reminders and asks the schedule report service for
 * the finished report, which comes back as a file ID. One tab describes a group of reminders by
 * dates, resource and sort order, the other names a single appointment. The current tab decides
 * which checks CheckValidity makes and whether NewOptions sends the appointment ID. The message,
 * font size and print-all choice are kept per user between FormCreate and FormDestroy. An
 * appointment arrives through ShowAppointment or from the appointment manager, and both set the ID
 * first and its text after.
 */
#include "uAppointmentReminderOptions.h"

#include "Appointment.Manager.h"
#include "Appointment.Svc.Client.h"
#include "uAppointmentResourceSelectFrame.h"
#include "uFrameDateSelect.h"
#include "uZOLTDataList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTUIHelper.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrSchedule_Intf.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "RTL/FormatUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmAppointmentReminderOptions, TfrmReportOptionsFastReportServerSideSchedule)

namespace {

// Looks the source text up in this window's translation context and falls back to the text itself,
// so the English literals act as keys.
QString ArText(const char *Source) {
    return QCoreApplication::translate("uAppointmentReminderOptions", Source);
}

const QString ReminderReportName = QStringLiteral("Appointment Reminders");
// This and the next two names are keys of the stored settings. Values saved under an older key are
// not found after a rename.
const QString PrintAllItem = QStringLiteral("chkPrintAll");
const QString MessageItem = QStringLiteral("Message");
const QString FontSizeItem = QStringLiteral("spnFontSize");
// Kept as a plain character array because it is used both as a translation key and as the stored
// default. The stored default passes through ShownMessage when read, so a backslash or line break
// added here would have to be escaped as StoredMessage does it.
const char DefaultMessage[] =
    "Just a friendly reminder, that you have an office visit scheduled.  If you are unable to "
    "keep this appointment, please contact our office to reschedule it.  Please give at least 48 "
    "hours notice.";

// Uses the program's date format when the globals hold one, else month, day and four-digit year.
QString ShownDate(TDateTime Day) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->FormatDate(Day)
                                              : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Day);
}

// The settings store one line per item: the message's line breaks travel escaped.
QString StoredMessage(const QString &Text) {
    // Backslashes are doubled so that a typed backslash followed by n stays distinct from a line
    // break. The letter a, a line break and b become a, backslash, n, b. A typed backslash and n
    // become two backslashes and n. Carriage returns are dropped, as the line feed alone marks the
    // break.
    QString Stored;
    for (const QChar C : Text) {
        if (C == u'\\')
            Stored += QStringLiteral("\\\\");
        else if (C == u'\n')
            Stored += QStringLiteral("\\n");
        else if (C != u'\r')
            Stored += C;
    }
    return Stored;
}

// Reverses StoredMessage, reading a backslash and the character after it as one pair. For two
// backslashes and n, the first pair gives one backslash and the n is then read by itself, so no
// line break appears. A backslash at the very end has no partner and is kept as it is.
QString ShownMessage(const QString &Stored) {
    QString Text;
    for (qsizetype I = 0; I < Stored.size(); ++I) {
        if (Stored[I] == u'\\' && I + 1 < Stored.size()) {
            Text += Stored[I + 1] == u'n' ? QChar(u'\n') : Stored[I + 1];
            // Skips the second character of the pair. Otherwise the second of two backslashes
            // would start a pair of its own.
            ++I;
        } else
            Text += Stored[I];
    }
    return Text;
}

// The box must already have its layout, since the button is added through it. Sharing the box as
// parent is also what makes the sort buttons exclusive.
QRadioButton *SortRadio(QGroupBox *Box, const char *Caption, const char *Name) {
    auto *Button = new QRadioButton(ArText(Caption), Box);
    Button->setObjectName(QLatin1String(Name));
    Box->layout()->addWidget(Button);
    return Button;
}

} // namespace

TfrmAppointmentReminderOptions::TfrmAppointmentReminderOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideSchedule(AOwner)
    , FReceiver(NewSearchSelectForwarder(this, this)) {
    SetCaption(ArText("Appointment Reminder Options"));
    SetHelpContext(5315);
    ZOLTReportOptionsOptions->SetPermission(ReminderReportName);
    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    pgeMain->setGeometry(8, 8, 440, 560);

    tabGroup = new QWidget(pgeMain);
    tabGroup->setObjectName(QStringLiteral("tabGroup"));
    auto *Group = new QVBoxLayout(tabGroup);
    fraDates = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDates->setParent(tabGroup);
    // Both dates start at today. They are not among the stored settings, so each new window begins
    // with this range.
    fraDates->fdpStartDate->SetSelectedDate(Date());
    fraDates->fdpEndDate->SetSelectedDate(Date());
    Group->addWidget(fraDates);
    auto *Middle = new QHBoxLayout;
    auto *Sort = new QGroupBox(ArText("Sort Reminders By"), tabGroup);
    Sort->setObjectName(QStringLiteral("grpSortBy"));
    // The layout installs itself on the box, which then owns it. SortRadio relies on this, so the
    // line must come before the first button.
    new QVBoxLayout(Sort);
    rdoAppointmentDate = SortRadio(Sort, "Appointment Date", "rdoAppointmentDate");
    rdoPatientID = SortRadio(Sort, "Patient ID", "rdoPatientID");
    rdoPatientName = SortRadio(Sort, "Patient Name", "rdoPatientName");
    rdoAppointmentResource = SortRadio(Sort, "Appointment Resource", "rdoAppointmentResource");
    rdoAppointmentDate->setChecked(true);
    Middle->addWidget(Sort);
    auto *Options = new QGroupBox(ArText("Options"), tabGroup);
    Options->setObjectName(QStringLiteral("grpOptions"));
    auto *OptionsLayout = new QVBoxLayout(Options);
    chkPrintAll =
        new QCheckBox(ArText("Print reminder even if \"Been Reminded\" field is checked"), Options);
    chkPrintAll->setObjectName(QStringLiteral("chkPrintAll"));
    OptionsLayout->addWidget(chkPrintAll);
    auto *Font = new QGroupBox(ArText("Font"), tabGroup);
    Font->setObjectName(QStringLiteral("grpFont"));
    auto *FontLayout = new QHBoxLayout(Font);
    FontLayout->addWidget(new QLabel(ArText("Size"), Font));
    spnFontSize = new QSpinBox(Font);
    spnFontSize->setObjectName(QStringLiteral("spnFontSize"));
    // The spin box forces values into this range, including a size read from the settings: a
    // stored 60 would show as 48.
    spnFontSize->setRange(6, 48);
    spnFontSize->setValue(10);
    FontLayout->addWidget(spnFontSize);
    FontLayout->addStretch(1);
    Font->setAlignment(Qt::AlignLeft);
    Middle->addWidget(Font, 1, Qt::AlignTop);
    Group->addLayout(Middle);
    Group->addWidget(Options);
    fraResource = TZOLTFrame::Create<TfraAppointmentResourceSelect>(this);
    fraResource->setParent(tabGroup);
    Group->addWidget(fraResource);
    auto *MessageBox = new QGroupBox(
        ArText("Message (it is highly recommended to preview after changing message)"), tabGroup);
    MessageBox->setObjectName(QStringLiteral("grpMessage"));
    auto *MessageLayout = new QVBoxLayout(MessageBox);
    memMessage = new QPlainTextEdit(MessageBox);
    memMessage->setObjectName(QStringLiteral("memMessage"));
    // Enter makes a new line here instead of moving on.
    memMessage->setTabChangesFocus(true);
    // The line above lets Tab leave the memo. The new line on Enter comes from eventFilter, which
    // needs this registration.
    memMessage->installEventFilter(this);
    MessageLayout->addWidget(memMessage);
    Group->addWidget(MessageBox, 1);
    pgeMain->addTab(tabGroup, ArText("Print Group of Reminders"));

    tabSingle = new QWidget(pgeMain);
    tabSingle->setObjectName(QStringLiteral("tabSingle"));
    auto *Single = new QGridLayout(tabSingle);
    Single->addWidget(new QLabel(ArText("Appointment"), tabSingle), 0, 0);
    edtAppointment = new TKelEditButton(this);
    edtAppointment->setParent(tabSingle);
    edtAppointment->setObjectName(QStringLiteral("edtAppointment"));
    // The text is display only. The appointment that prints is FAppointmentID.
    edtAppointment->SetReadOnly(true);
    edtAppointment->SetOnButtonClick([this](TObject *) { ChooseAppointment(); });
    edtAppointment->OnClick = [this](TObject *) { ChooseAppointment(); };
    edtAppointment->installEventFilter(this);
    Single->addWidget(edtAppointment, 0, 1);
    Single->setColumnStretch(1, 1);
    Single->setRowStretch(1, 1);
    pgeMain->addTab(tabSingle, ArText("Print Single Reminder"));
    pgeMain->setCurrentWidget(tabGroup);
    // Puts the ID and the "none selected" text in step from the start.
    SetAppointmentID(0);
    resize(std::max(width(), 620), std::max(height(), 600));
}

TfrmAppointmentReminderOptions::~TfrmAppointmentReminderOptions() = default;

// The default message is set before the login test, so a window without a login still has a text.
// In that case FSettings stays null and nothing is stored later.
void TfrmAppointmentReminderOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideSchedule::FormCreate(Sender);
    memMessage->setPlainText(ArText(DefaultMessage));
    if (!ZOLTGlobals() || !ZOLTGlobals()->Login)
        return;
    TZOLTLogin &Login = *ZOLTGlobals()->Login;
    FSettings = Login.NewConfig(FormClassName(this));
    // Keeps the settings apart by user.
    FSettings->ConfigLookupID = Login.UserID;
    // The binary form of a size of 10 is a line break, which the store refuses.
    FSettings->SetStoreItemValsAsString(true);
    // The items and their defaults are added before the read, and the lookups below use the same
    // keys.
    FSettings->AddConfigItem(PrintAllItem, false);
    FSettings->AddConfigItem(MessageItem, QString::fromLatin1(DefaultMessage));
    FSettings->AddConfigItem(FontSizeItem, std::int32_t(10));
    FSettings->ReadConfigFromStorage();
    chkPrintAll->setChecked(FSettings->LookUp(PrintAllItem)->AsBoolean());
    // Turns the stored single line back into a message with line breaks.
    memMessage->setPlainText(ShownMessage(FSettings->LookUp(MessageItem)->AsString()));
    spnFontSize->setValue(FSettings->LookUp(FontSizeItem)->AsInteger());
}

// Runs before the base class, while the controls can still be read. Dates, sort order, resource
// and appointment are not kept. The reset keeps a second call from writing again.
void TfrmAppointmentReminderOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        FSettings->LookUp(PrintAllItem)->SetAsBoolean(chkPrintAll->isChecked());
        FSettings->LookUp(MessageItem)->SetAsString(StoredMessage(memMessage->toPlainText()));
        FSettings->LookUp(FontSizeItem)->SetAsInteger(spnFontSize->value());
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmReportOptionsFastReportServerSideSchedule::FormDestroy(Sender);
}

// Answers kind 2 with the name that also serves as the permission, and leaves the other kinds to
// the base class.
void TfrmAppointmentReminderOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = ReminderReportName;
    else
        TfrmReportOptionsFastReportServerSideSchedule::FormNeedString(Kind, Value);
}

// Serves the appointment edit and the memo, both of which register this window as their filter.
// Returning true ends the handling of the key, while everything else goes on to the base class.
bool TfrmAppointmentReminderOptions::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::KeyPress) {
        auto *Key = static_cast<QKeyEvent *>(Event);
        if (Watched == edtAppointment && Key->key() == Qt::Key_Space) {
            ChooseAppointment();
            return true;
        }
        // The window's Enter-moves-on handling never sees the memo's Enter.
        if (Watched == memMessage &&
            (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter)) {
            // Inserts the line break by hand, because the key press stops here and the memo will
            // not see it. Return and the keypad's Enter are separate key codes, and both lead
            // here.
            memMessage->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return TfrmReportOptionsFastReportServerSideSchedule::eventFilter(Watched, Event);
}

// Setting the cursor to the start shows the beginning of a text too long for the edit.
void TfrmAppointmentReminderOptions::ShowAppointmentText(const QString &Text) {
    edtAppointment->SetText(Text);
    edtAppointment->setCursorPosition(0);
}

// Writes a text just for 0. After any other value the edit still shows the previous appointment,
// so the caller has to follow with ShowAppointmentText.
void TfrmAppointmentReminderOptions::SetAppointmentID(int Value) {
    FAppointmentID = Value;
    if (Value == 0)
        ShowAppointmentText(ArText("< None Selected >"));
}

// Switching to the single tab matters beyond the display, since NewOptions sends the appointment
// ID just when that tab is current. The name and date come from the appointment service, as no
// manager is open to supply them.
void TfrmAppointmentReminderOptions::ShowAppointment(int Value) {
    SetAppointmentID(Value);
    pgeMain->setCurrentWidget(tabSingle);
    if (Value == 0)
        return;
    TAppointmentSvcClient Client;
    // The information object is owned here and freed on return.
    std::unique_ptr<TAppointmentInfo> Info(Client.AppointmentSvc->AppointmentInfo(Value));
    if (!Info)
        return;
    TPatientSubStructName *Name = Info->PatientName()->Name();
    ShowAppointmentText(ZOLTLib::BuildName(Name->First(), Name->Middle(), Name->Last(), QString()) +
                        QStringLiteral(" - ") + ShownDate(Info->AppointmentDate()));
}

// The choice comes back through FReceiver to ZOLTSearchSelectResult.
void TfrmAppointmentReminderOptions::ChooseAppointment() {
    AppointmentManager::SelectAppointment(this, FReceiver.get());
}

// Results from other search forms and null or empty IDs are ignored, and the former appointment
// stays.
void TfrmAppointmentReminderOptions::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                            bool, TZOLTSearchCancel &Cancel) {
    auto *Manager = dynamic_cast<TfrmAppointmentManager *>(SearchForm);
    if (!Manager || ID.IsNull() || ID.IsEmpty())
        return;
    // Returns before SetAppointmentID, so a refused booking leaves the earlier selection and its
    // text untouched.
    if (Manager->IsNewPatient()) {
        AppMsgBox(ArText("Problem"), ArText("Problem"),
                  ArText("Appointment reminders can only be printed for existing patients.  The "
                         "appointment you have selected is for a new patient."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        // Cancels the manager's closing: the user picks another booking.
        Cancel = TZOLTSearchCancel::scCancelClose;
        return;
    }
    // The ID goes first and the text second, since SetAppointmentID may write a text itself. The
    // manager already has the name and date, which saves the service call made in ShowAppointment.
    SetAppointmentID(ID.AsInteger());
    ShowAppointmentText(Manager->PatientName() + QStringLiteral(" - ") +
                        ShownDate(Manager->AppointmentDate()));
}

// Each check applies to its own tab, so a reversed date range on the group tab does not block a
// single reminder. The dates are compared just when "all dates" is off, and equal dates pass.
bool TfrmAppointmentReminderOptions::CheckValidity() {
    if (!TfrmReportOptionsFastReportServerSideSchedule::CheckValidity())
        return false;
    if (pgeMain->currentWidget() == tabGroup && !fraDates->AllDates() &&
        fraDates->fdpStartDate->SelectedDate() > fraDates->fdpEndDate->SelectedDate()) {
        IssueAtControl(fraDates->fdpStartDate, ArText("Problem"),
                       ArText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (pgeMain->currentWidget() == tabSingle && FAppointmentID == 0) {
        IssueAtControl(edtAppointment, ArText("Problem"),
                       ArText("You have not selected an appointment to print a single reminder "
                              "for.  Please select an appointment."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Gives the caller an object to free. Until the release at the end the smart pointer owns it, so
// an exception on the way does not leak it.
TAppointmentReminderOptions *TfrmAppointmentReminderOptions::NewOptions() const {
    auto Options = std::make_unique<TAppointmentReminderOptions>();
    Options->SetAllDates(fraDates->AllDates());
    // The dates are left unset when all dates are wanted. Otherwise they are cut to whole days.
    if (!Options->AllDates()) {
        Options->SetStartDate(DateOf(fraDates->fdpStartDate->SelectedDate()));
        Options->SetEndDate(DateOf(fraDates->fdpEndDate->SelectedDate()));
    }
    using S = TAppointmentReminderSortBy;
    // Patient name is the last branch and takes what the three tests before it leave over. A new
    // sort button needs its own test here, or it would sort by patient name.
    Options->SetSortBy(rdoAppointmentResource->isChecked() ? S::arsb_AppointmentResource
                       : rdoPatientID->isChecked()         ? S::arsb_PatientID
                       : rdoAppointmentDate->isChecked()   ? S::arsb_AppointmentDate
                                                           : S::arsb_PatientName);
    Options->SetPrintReminderForReminded(chkPrintAll->isChecked());
    Options->SetFontSize(spnFontSize->value());
    const int ResourceID = fraResource->GetResourceID();
    // The resource frame gives -1 for all resources. The flag is then set and the ID left out;
    // with resource 5 the flag is false and 5 is sent.
    Options->SetAllResources(ResourceID == -1);
    if (ResourceID != -1)
        Options->SetAppointmentResourceID(ResourceID);
    // The message goes out with its real line breaks. The escaped form is for the settings alone.
    Options->SetMessage(memMessage->toPlainText());
    // The group options above are filled in for either tab. An appointment chosen earlier stays
    // out of the request while the group tab is current.
    if (pgeMain->currentWidget() == tabSingle)
        Options->SetAppointmentID(FAppointmentID);
    return Options.release();
}

// Takes ownership of the options and keeps them alive for the length of the service call.
void TfrmAppointmentReminderOptions::GetReportFromServer(QString &FileID) {
    std::unique_ptr<TAppointmentReminderOptions> Options(NewOptions());
    FileID = ReportsScheduleSvc->AppointmentReminder(Options.get());
}

namespace uAppointmentReminderOptions {

// If the window is already open it comes to the front as it is and AppointmentID is dropped. In a
// new window, 0 leaves the group tab that the constructor selected, and another ID is shown on the
// single tab before Execute.
void Open(int AppointmentID, QWidget *ParentForm) {
    const auto Class = TfrmZOLTReportOptions::ClassOf<TfrmAppointmentReminderOptions>();
    if (Class.BringOpenToFront())
        return;
    auto *Window = static_cast<TfrmAppointmentReminderOptions *>(Class.Create());
    if (AppointmentID != 0)
        Window->ShowAppointment(AppointmentID);
    Window->Execute(ParentForm);
}

} // namespace uAppointmentReminderOptions

// An APPOINTMENTID of 0 opens the group tab, another value opens that appointment. The window gets
// no parent form.
void TAppointmentReminderWrapper::Execute(const QString &CustomStrData) {
    uAppointmentReminderOptions::Open(
        ScheduleReports::CustomInteger(CustomStrData, QStringLiteral("APPOINTMENTID")), nullptr);
}
