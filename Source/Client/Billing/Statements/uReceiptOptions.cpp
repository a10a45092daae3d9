/*
 * Shows the window that asks for a patient, a day and a note, and turns them into a printed or
 * previewed receipt. Print has the statement builder prepare a set for that single day, then hands
 * the set's ID and the options to StatementPatients or to a replacement set beforehand. Two
 * openers, one fed with text lines and one with a hash, both end in OpenReceiptOptions. The family
 * or patient choice is kept in FSettings, which lives from FormCreate to FormDestroy.
 */
#include "uReceiptOptions.h"
#include "uStatement.h"
#include "uStatementInclude.h"
#include "uStatementOptionsData.h"

#include "uBillingNeighbourWindows.h"
#include "uBillingReports.h"

#include "uPatientProcedures.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTRichViewEditSubform.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmReceiptOptions, TfrmZOLTReportOptions)

namespace {

constexpr const char *RcItemID = "606F7DD1769A43219D942F893E5882F9";
const QString RcFamilyItem = QStringLiteral("TransactionForFamily");

QString RcText(const char *Source) {
    return QCoreApplication::translate("uReceiptOptions", Source);
}

// "No Account Selected", else the patient's number (the chart number where the practice uses
// them) and name.
QString RcPatientText(int PatientID) {
    if (PatientID <= 0)
        return RcText("No Account Selected");
    QString Name;
    QString Number;
    LookupPatientNameAndNumber(nullptr, PatientID, Name, Number);
    return Number + QStringLiteral(" - ") + Name;
}

// A function-local static exists from its first use, so the hook can be set or read without regard
// to static initialisation order.
uReceiptOptions::TReceiptStatementPrint &RcStatementPrint() {
    static uReceiptOptions::TReceiptStatementPrint Print;
    return Print;
}

QGroupBox *RcGroup(QWidget *Parent, const char *Name, const QString &Title, QLayout *Into) {
    auto *Group = new QGroupBox(Title, Parent);
    Group->setObjectName(QLatin1String(Name));
    // Constructing the layout with the group as parent installs it, which is why callers can reach
    // it through layout().
    new QVBoxLayout(Group);
    Into->addWidget(Group);
    return Group;
}

} // namespace

TfrmReceiptOptions::TfrmReceiptOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(RcText("Receipt Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 440, 430);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);

    QGroupBox *Person = RcGroup(Panel, "grpPatient", RcText("Person's Name"), Layout);
    bedPatientID = new TBillingReportPatientBox(this, Person, QStringLiteral("bedPatientID"));
    bedPatientID->OnDisplayText = &RcPatientText;
    // The one place that writes FPatientID: the form's SetPatientID goes through the box as well,
    // while CheckValidity and Print read the field.
    bedPatientID->OnChange = [this] { FPatientID = bedPatientID->PatientID(); };
    bedPatientID->SetPatientID(0);
    Person->layout()->addWidget(bedPatientID->Edit());

    QGroupBox *Show = RcGroup(Panel, "grpShowFor", RcText("Show Transactions For"), Layout);
    rdoFamily = new QRadioButton(RcText("Entire &family of selected patient"), Show);
    rdoFamily->setObjectName(QStringLiteral("rdoFamily"));
    rdoPatientOnly = new QRadioButton(RcText("Selected &patient only"), Show);
    rdoPatientOnly->setObjectName(QStringLiteral("rdoPatientOnly"));
    Show->layout()->addWidget(rdoFamily);
    Show->layout()->addWidget(rdoPatientOnly);
    // The two radio buttons share a parent, so Qt makes them exclusive and checking one clears the
    // other. This default holds until FormCreate applies the stored choice.
    rdoFamily->setChecked(true);

    QGroupBox *Day = RcGroup(Panel, "grpReceiptDate", RcText("Receipt Date"), Layout);
    fdpReceiptDate = new TKelDatePicker(this);
    fdpReceiptDate->setParent(Day);
    fdpReceiptDate->setObjectName(QStringLiteral("fdpReceiptDate"));
    // The date can't be cleared, because Print uses it for both ends of its range.
    fdpReceiptDate->SetAbleToClear(false);
    fdpReceiptDate->SetSelectedDate(Date());
    Day->layout()->addWidget(fdpReceiptDate);

    auto *NoteCaption = new QLabel(RcText("Note (prints at the bottom of receipt)"), Panel);
    NoteCaption->setObjectName(QStringLiteral("lblNote"));
    Layout->addWidget(NoteCaption);
    auto *NoteHost = new QWidget(Panel);
    NoteHost->setObjectName(QStringLiteral("pnlNote"));
    Layout->addWidget(NoteHost, 1);
    frmNote = TfrmZOLTRichViewEditSubform::CreateNonDB<TfrmZOLTRichViewEditSubform>(
        NoteHost, TZOLTRichViewEditSubformFormat::rvfRTF, this, nullptr, false, false);
    // Enlarges only: a width of 500 becomes 590, a width of 700 stays.
    resize(std::max(width(), 590), std::max(height(), 460));
}

TfrmReceiptOptions::~TfrmReceiptOptions() = default;

void TfrmReceiptOptions::FormCreate(TObject *Sender) {
    TfrmZOLTReportOptions::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, true);
    if (!FSettings)
        return;
    // The item is added before storage is read, since the LookUp result below is used without a
    // null check.
    FSettings->AddConfigItem(RcFamilyItem, true);
    FSettings->ReadConfigFromStorage();
    (FSettings->LookUp(RcFamilyItem)->AsBoolean() ? rdoFamily : rdoPatientOnly)->setChecked(true);
}

void TfrmReceiptOptions::FormDestroy(TObject *Sender) {
    // FSettings is empty when FormCreate got no settings. The choice is saved before the base runs
    // its own destroy step, while the radio button can still be read.
    if (FSettings) {
        FSettings->LookUp(RcFamilyItem)->SetAsBoolean(rdoFamily->isChecked());
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmZOLTReportOptions::FormDestroy(Sender);
}

void TfrmReceiptOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = RcText("Receipt");
    else if (Kind == 3001)
        Value = RcText("Receipt");
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Value);
}

void TfrmReceiptOptions::SetPatientID(std::int32_t Value) {
    bedPatientID->SetPatientID(Value);
}

TDateTime TfrmReceiptOptions::ReceiptDate() const {
    // DateOf drops the time of day, so the range built in Print starts and ends on the same whole
    // day.
    return DateOf(fdpReceiptDate->SelectedDate());
}

void TfrmReceiptOptions::SetReceiptDate(TDateTime Value) {
    fdpReceiptDate->SetSelectedDate(DateOf(Value));
}

bool TfrmReceiptOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // The base check runs first, and its failure skips this one. Zero and negative numbers both
    // mean that no patient is chosen.
    if (FPatientID <= 0) {
        IssueAtControl(bedPatientID->Edit(), RcText("Problem"),
                       RcText("You must select a patient in order to print a receipt.  Please "
                              "select a patient."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmReceiptOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    int StatementID = -1;
    {
        // The inner block ends the builder's life before the statement window starts its own work.
        TStatementSelectParamsPatient Params;
        Params.StatementType = TStatementType::stReceipt;
        Params.StatementPrintType = rdoFamily->isChecked() ? TStatementPrintType::sptFamily
                                                           : TStatementPrintType::sptPatient;
        // Start and end are the same day, so the set is asked for exactly one day.
        Params.StartDate = ReceiptDate();
        Params.EndDate = ReceiptDate();
        Params.TempSearchID = QString::number(FPatientID);
        TdatStatementOptionsData Builder;
        StatementID = Builder.PreparePatientStatements(Params);
    }
    // A negative ID, including the preset -1, means there is no set to print.
    if (StatementID < 0)
        return;
    TStatementPatientOptionSet Options;
    Options.Preview = Preview;
    Options.StatementID = StatementID;
    Options.BatchID = 0;
    Options.StatementType = TStatementType::stReceipt;
    Options.StatementDate = Date();
    // The statement prints lines of this day in bold, so it has to be the same day the set was
    // prepared for.
    Options.ReceiptDate = ReceiptDate();
    // An empty note leaves Options.Notes empty, and the statement then switches its message band
    // off.
    if (!frmNote->IsEmpty()) {
        TMemoryStream Note;
        frmNote->SaveToStreams(&Note, nullptr, false);
        // QByteArray copies the bytes, so the options stay valid after the stream is gone.
        Options.Notes = QByteArray(Note.Memory(), int(Note.Size()));
    }
    // The printed statement owns the set from here and deletes the receipt's rows as it closes.
    if (RcStatementPrint())
        RcStatementPrint()(Options, this);
    else
        StatementPatients(Options, this);
}

namespace uReceiptOptions {

void SetReceiptStatementPrint(TReceiptStatementPrint Print) {
    RcStatementPrint() = std::move(Print);
}

bool OpenReceiptOptions(std::int32_t PatientID, QWidget *ParentForm, TDateTime ReceiptDate) {
    const TfrmZOLTReportOptionsClass Class = TfrmZOLTReportOptions::ClassOf<TfrmReceiptOptions>();
    // A window that is already open keeps its own patient and date; the arguments reach a newly
    // created form only.
    if (Class.BringOpenToFront())
        return true;
    auto *Form = static_cast<TfrmReceiptOptions *>(Class.Create());
    Form->SetPatientID(PatientID);
    Form->SetReceiptDate(ReceiptDate);
    // Execute comes last so that the window opens with the patient and day filled in. The result
    // is true for mrOk alone.
    return Form->Execute(ParentForm) == mrOk;
}

void OpenReceiptOptions() {
    TfrmZOLTReportOptions::ClassOf<TfrmReceiptOptions>().GenericOpen(nullptr);
}

} // namespace uReceiptOptions

void TReceiptWrapper::Execute(const QString &CustomStrData) {
    TStringList Lines;
    Lines.SetText(CustomStrData);
    bool Number = false;
    // Missing or non-numeric text ends up as -1, and the window then opens without a patient.
    int PatientID = Lines.Values(QStringLiteral("PATIENTID")).trimmed().toInt(&Number);
    if (!Number)
        PatientID = -1;
    if (PatientID <= 0) {
        uReceiptOptions::OpenReceiptOptions();
        return;
    }
    TDateTime Day;
    if (!TryStrToDate(Lines.Values(QStringLiteral("STARTDATE")).trimmed(), Day))
        Day = Date();
    uReceiptOptions::OpenReceiptOptions(PatientID, nullptr, Day);
}

namespace {

// The account tab and the simple payment editor hand the patient and the day as MM/dd/yyyy.
void RcOpenFromArgs(const QHash<QString, QString> &Args) {
    // toInt gives 0 for a missing or unreadable value, which takes the branch without a patient.
    const int PatientID = Args.value(QStringLiteral("PatientID")).toInt();
    // A missing, badly formed or impossible day gives an invalid QDate, and today is used in its
    // place.
    const QDate Day = QDate::fromString(Args.value(QStringLiteral("Date")), u"MM/dd/yyyy"_qs);
    if (PatientID <= 0) {
        uReceiptOptions::OpenReceiptOptions();
        return;
    }
    uReceiptOptions::OpenReceiptOptions(PatientID, nullptr,
                                        Day.isValid() ? QDateToDateTime(Day) : Date());
}

// The constructor registers both openers during static initialisation and the destructor replaces
// them with empty ones, so the table keeps no callback into this unit after its statics are
// destroyed.
const struct TReceiptOptionsRegistrar {
    TReceiptOptionsRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(RcItemID),
                                            BillingOpener<TReceiptWrapper>());
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::Receipt),
                                            BillingArgsOpener(&RcOpenFromArgs));
    }
    ~TReceiptOptionsRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(RcItemID), {});
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::Receipt), {});
    }
} ReceiptOptionsRegistrar;

} // namespace
