/*
 * Collects the choices for printing a superbill, either for one patient or as a sample of a
 * definition, and starts the job. Picking a patient sets the provider from the patient's record,
 * and the provider in turn sets the superbill. Print checks the active tab, then either asks the
 * server for a pre-printed report or fills the options of a TfrmSuperbill and runs it. The
 * functions for a single patient and for a sample raise an open options window before they create
 * one. The registrars at the end publish the report item, the permission and the opener behind the
 * definition editor's Preview.
 */
#include "uSuperbillOptions.h"

#include "uPatientManager.h"
#include "uPatientSvcClient.h"
#include "uPracticeSelectDataFrames.h"
#include "uReportFastReportServerSideHelper.h"
#include "uReportsCoreSvcClient.h"
#include "uSuperbill.h"
#include "uSuperbillDataIncludeShared.h"
#include "uSuperbillEditor.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "KVServerSharedLib_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/Strings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmSuperbillOptions, TfrmZOLTReportOptions)

namespace {

QString SbOptText(const char *Source) {
    return QCoreApplication::translate("uSuperbillOptions", Source);
}

// The window's permission and the registrar that adds and removes it at the end share this key, so
// they stay in step.
const char SuperbillsPermission[] = "Superbills";
// The audit log's code for a printed report.
constexpr int SuperbillLogAction = 4;

// Asks the server for the patient's pre-printed superbill.
class TPreprintedConsumer : public TZOLTInterfacedObject,
                            public IZOLTReportFastReportServerSideHelperConsumer {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTReportFastReportServerSideHelperConsumer)

public:
    // Takes a copy of the patient ID, so a later choice in the window does not change a request
    // already under way.
    TPreprintedConsumer(TfrmZOLTReportOptions *Window, int PatientID)
        : FWindow(Window)
        , FPatientID(PatientID) {}

    // The service client and the request live only for this one call; the server's answer goes
    // back to the helper through FileID.
    void GetReportFromServer(QString &FileID) override {
        TReportsCoreSvcClient Client;
        TSuperbillPreprintedOptions Request;
        Request.SetPatientID(FPatientID);
        FileID = Client.ReportsSvcCore->SuperbillPreprinted(&Request);
    }
    void ReportEmpty() override {
        if (FWindow)
            FWindow->ReportEmpty();
    }

private:
    // Becomes null when the window is destroyed, so an empty report that arrives after that is
    // dropped without a message.
    QPointer<TfrmZOLTReportOptions> FWindow;
    int FPatientID;
};

} // namespace

// Passes the row chosen in the patient search to SetPatientID. The window owns the receiver
// through an interface pointer and the receiver points back weakly, so the two do not keep each
// other alive, and an answer that comes after the window is gone does nothing.
class TfrmSuperbillOptions::TPatientReceiver : public TZOLTInterfacedObject,
                                               public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TPatientReceiver(TfrmSuperbillOptions *Window)
        : FWindow(Window) {}
    void ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) override {
        if (FWindow)
            FWindow->SetPatientID(ID.AsInteger());
    }

private:
    QPointer<TfrmSuperbillOptions> FWindow;
};

TfrmSuperbillOptions::TfrmSuperbillOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner)
    , PatientSvc(std::make_unique<TPatientSvcClient>()) {
    SetCaption(SbOptText("Superbill Options"));
    ZOLTReportOptionsOptions->SetPermission(QLatin1String(SuperbillsPermission));
    // One receiver serves every click on the patient button for as long as the window exists.
    FPatientReceiver =
        TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TPatientReceiver>(this));

    pgcMain = new QTabWidget(this);
    pgcMain->setGeometry(8, 8, 440, 430);
    tabSingle = new QWidget(pgcMain);
    tabSample = new QWidget(pgcMain);
    pgcMain->addTab(tabSingle, SbOptText("Print Single Superbill"));
    pgcMain->addTab(tabSample, SbOptText("Print Sample Superbill"));
    auto *Single = new QVBoxLayout(tabSingle);

    auto *Patient = new QGroupBox(SbOptText("Patient"), tabSingle);
    auto *PatientLayout = new QFormLayout(Patient);
    dtpVisitDate = new QDateEdit(QDate::currentDate(), Patient);
    dtpVisitDate->setCalendarPopup(true);
    PatientLayout->addRow(SbOptText("Visit Date"), dtpVisitDate);
    auto *PatientRow = new QWidget(Patient);
    auto *PatientRowLayout = new QHBoxLayout(PatientRow);
    PatientRowLayout->setContentsMargins(0, 0, 0, 0);
    edtPatient = new QLineEdit(PatientRow);
    edtPatient->setReadOnly(true);
    btnPatient = new QToolButton(PatientRow);
    btnPatient->setText(QStringLiteral("..."));
    PatientRowLayout->addWidget(edtPatient);
    PatientRowLayout->addWidget(btnPatient);
    PatientLayout->addRow(SbOptText("Select Patient"), PatientRow);
    connect(btnPatient, &QToolButton::clicked, this,
            [this] { Guarded([this] { SelectPatient(this, FPatientReceiver.get()); }); });
    Single->addWidget(Patient);

    auto *Provider = new QGroupBox(SbOptText("Provider"), tabSingle);
    auto *ProviderLayout = new QFormLayout(Provider);
    fraDoctor = new TDoctorSelectDataFrame(this);
    fraDoctor->SetParent(Provider);
    fraDoctor->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    // The same "SB" is the name DoctorChange reads from the chosen provider's custom data to find
    // the superbill. Change both together, or the lookup yields no number and the superbill falls
    // back to none.
    fraDoctor->CustomRequestData = QStringLiteral("SB");
    // All four selection frames get their parent and settings first and AfterConstruction last;
    // keep new settings above this call.
    fraDoctor->AfterConstruction();
    ProviderLayout->addRow(SbOptText("Provider to print on superbill"), fraDoctor);
    lblDefaultDoctor = new QLabel(SbOptText("None"), Provider);
    ProviderLayout->addRow(SbOptText("Patient's Default Provider"), lblDefaultDoctor);
    Single->addWidget(Provider);

    auto *Superbill = new QGroupBox(SbOptText("Superbill"), tabSingle);
    auto *SuperbillLayout = new QFormLayout(Superbill);
    fraSuperbill = new TSuperbillSelectDataFrame(this);
    fraSuperbill->SetParent(Superbill);
    fraSuperbill->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    fraSuperbill->AfterConstruction();
    SuperbillLayout->addRow(SbOptText("Superbill to print"), fraSuperbill);
    lblDefaultSuperbill = new QLabel(SbOptText("None"), Superbill);
    SuperbillLayout->addRow(SbOptText("Default Superbill"), lblDefaultSuperbill);
    Single->addWidget(Superbill);
    chkPreprinted = new QCheckBox(SbOptText("Use Pre-Printed Superbill"), tabSingle);
    Single->addWidget(chkPreprinted);

    auto *Location = new QGroupBox(SbOptText("Location"), tabSingle);
    auto *LocationLayout = new QVBoxLayout(Location);
    auto *LocationText =
        new QLabel(SbOptText("Select the location that will be printed at the top of the "
                             "Superbill.   The location that was chosen at login has already "
                             "been selected as the default."),
                   Location);
    LocationText->setWordWrap(true);
    LocationLayout->addWidget(LocationText);
    fraLocation = new TLocationSelectDataFrame(this);
    fraLocation->SetParent(Location);
    // Preselects the login's location, as the text above tells the user. Without the globals the
    // frame keeps its own default.
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
        fraLocation->DefaultKeyValue = Variant(Globals->LocationID);
    fraLocation->AfterConstruction();
    LocationLayout->addWidget(fraLocation);
    Single->addWidget(Location);

    auto *Sample = new QGroupBox(SbOptText("Superbill"), tabSample);
    Sample->setGeometry(8, 8, 410, 70);
    auto *SampleLayout = new QFormLayout(Sample);
    fraSampleSuperbill = new TSuperbillSelectDataFrame(this);
    fraSampleSuperbill->SetParent(Sample);
    fraSampleSuperbill->AfterConstruction();
    SampleLayout->addRow(SbOptText("Select Superbill"), fraSampleSuperbill);

    resize(std::max(width(), 560), std::max(height(), 450));
    // Starts with no patient: the texts show none, and the provider, superbill and location frames
    // stay disabled until a patient is chosen.
    SetPatientID(-1);
    // Attached last, so nothing in the setup above can trigger it. From here on a change of
    // provider picks that provider's superbill.
    fraDoctor->OnChange = [this](TObject *) { DoctorChange(); };
}

TfrmSuperbillOptions::~TfrmSuperbillOptions() = default;

void TfrmSuperbillOptions::Open(QWidget *ParentForm) {
    Execute(ParentForm);
}

// Works without a patient, because SetPatientID does not disable the sample tab's frame. Tab and
// key are set before the window is opened.
void TfrmSuperbillOptions::OpenSampleSuperbill(int SuperbillID, QWidget *ParentForm) {
    pgcMain->setCurrentWidget(tabSample);
    fraSampleSuperbill->SetKeyValue(Variant(SuperbillID));
    Open(ParentForm);
}

void TfrmSuperbillOptions::OpenSinglePatient(int PatientID, QWidget *ParentForm) {
    pgcMain->setCurrentWidget(tabSingle);
    SetPatientID(PatientID);
    Open(ParentForm);
}

// The one place where the patient changes, used by the constructor, the patient search and
// OpenSinglePatient. An ID of 0 or less means no patient and makes no server call.
void TfrmSuperbillOptions::SetPatientID(int PatientID) {
    FPatientID = PatientID;
    if (PatientID <= 0) {
        edtPatient->setText(SbOptText("< None Selected >"));
        lblDefaultDoctor->setText(SbOptText("None"));
        lblDefaultSuperbill->setText(SbOptText("None"));
    } else {
        // N below points into this object, so it may be used only while Name is in scope.
        const std::unique_ptr<TPatientNameMinDemo> Name =
            PatientSvc->PatientSvc->GetPatientNameMinDemo(PatientID);
        const TPatientSubStructName *N = Name->Name();
        edtPatient->setText(QString::number(PatientID) + QStringLiteral(" - ") +
                            ZOLTLib::BuildName(N->First(), N->Middle(), N->Last(), N->GoBy()));
        // A provider ID of 0 or less means the patient has none, and the frame gets -1. For
        // provider 7 the frame is set to 7 and the label shows the name the frame finds for "7".
        const int Doctor = Name->MinDemo()->DoctorID();
        if (Doctor <= 0) {
            fraDoctor->SetKeyValue(Variant(-1));
            lblDefaultDoctor->setText(SbOptText("None"));
        } else {
            fraDoctor->SetKeyValue(Variant(Doctor));
            lblDefaultDoctor->setText(fraDoctor->GetNameByID(QString::number(Doctor)));
        }
        // Called directly, so the superbill follows the patient's provider whether or not
        // SetKeyValue raises OnChange.
        DoctorChange();
    }
    // These choices belong to a patient's superbill, so they open and close with the patient.
    for (TZOLTSelectDataFrame *Frame :
         std::initializer_list<TZOLTSelectDataFrame *>{fraDoctor, fraSuperbill, fraLocation})
        Frame->SetEnabled(PatientID > 0);
}

// Sets the superbill from the provider's custom data, replacing one picked by hand. A value of
// "12" selects superbill 12 and shows its name; an empty or non-numeric value becomes -1, and "0"
// takes the same branch, which selects -1 and shows "None".
void TfrmSuperbillOptions::DoctorChange() {
    bool Ok = false;
    int Superbill = fraDoctor->CustomDataValue(QStringLiteral("SB")).toInt(&Ok);
    if (!Ok)
        Superbill = -1;
    if (Superbill <= 0) {
        fraSuperbill->SetKeyValue(Variant(-1));
        lblDefaultSuperbill->setText(SbOptText("None"));
    } else {
        fraSuperbill->SetKeyValue(Variant(Superbill));
        lblDefaultSuperbill->setText(fraSuperbill->GetNameByID(QString::number(Superbill)));
    }
}

// Checks only the tab in front: a patient on the single tab, a superbill on the sample tab. A
// single superbill with no provider or definition chosen passes, and Print then sends -1 for each.
bool TfrmSuperbillOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    const QString Problem = SbOptText("Problem");
    if (pgcMain->currentWidget() == tabSingle && FPatientID <= 0) {
        IssueAtControl(edtPatient, Problem,
                       SbOptText("You have not selected a patient to print a superbill for.  "
                                 "Please select a patient first."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (pgcMain->currentWidget() == tabSample && fraSampleSuperbill->DataIDInteger() <= 0) {
        IssueAtControl(fraSampleSuperbill, Problem,
                       SbOptText("The superbill to print a sample for cannot be blank.  Please "
                                 "select a value for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// The order matters: nothing is logged or created until the active tab is valid and the base class
// has done its part.
void TfrmSuperbillOptions::Print(bool Preview) {
    if (!CheckValidity())
        return;
    TfrmZOLTReportOptions::Print(Preview);
    // The entry is written before the kinds of report part ways, so it covers single, sample and
    // pre-printed jobs, previews included. Without globals or a logged-in user it is skipped and
    // printing goes on.
    if (TZOLTGlobals *Globals = ZOLTGlobals();
        Globals && Globals->Login && Globals->Login->LoggedIn())
        if (TZOLTLogging *Log = Globals->Login->Log())
            Log->AddLogEntry(SuperbillLogAction, Globals->Login->UserName, 0,
                             SbOptText("Superbill"));
    const bool Single = pgcMain->currentWidget() == tabSingle;
    // The check box counts only on the single tab; a tick left there has no effect on a sample.
    if (Single && chkPreprinted->isChecked()) {
        PrintPreprinted(Preview);
        return;
    }
    FReport = TfrmZOLTForm::Create<TfrmSuperbill>(&Application());
    TSuperbillOptionSet &O = *FReport->FOptions;
    O.PatientID = FPatientID;
    O.LocationID = fraLocation->DataIDInteger();
    O.SuperbillID = Single ? fraSuperbill->DataIDInteger() : fraSampleSuperbill->DataIDInteger();
    // Every key that is not positive is sent as -1, so 0 and -1 reach the report as the same
    // "none". The provider below follows the same rule.
    if (O.SuperbillID <= 0)
        O.SuperbillID = -1;
    O.VisitDate = QDateToDateTime(dtpVisitDate->date());
    O.AppointmentID = 0;
    O.DoctorID = fraDoctor->DataIDInteger() > 0 ? fraDoctor->DataIDInteger() : -1;
    O.Preview = Preview;
    O.SuperbillType = Single ? TSuperbillType::stSingle : TSuperbillType::stSample;
    // A local pointer carries the form through the last call, so the member is already empty by
    // the time the form releases itself and cannot be left pointing at it.
    TfrmSuperbill *Report = FReport;
    // The form releases itself after its job.
    FReport = nullptr;
    Report->Superbill();
}

// Only the patient ID goes into this request; the date, provider, superbill and location chosen in
// the window are not used. The local interface pointer keeps the consumer alive until the helper
// returns.
void TfrmSuperbillOptions::PrintPreprinted(bool Preview) {
    TReportFastReportServerSideHelper Helper;
    const TInterfacePtr<IZOLTReportFastReportServerSideHelperConsumer> Consumer(
        NewInterfaced<TPreprintedConsumer>(this, FPatientID));
    Helper.GeneratePullAndPrint(Consumer.get(), Preview);
}

namespace {
// Brings the open options window to the front; false when there is none.
bool ShowOpenSuperbillOptions() {
    // Windows are matched by registered class name, so the main form's child list can be searched
    // without a cast to this type.
    const QString ClassName = TfrmZOLTReportOptions::ClassOf<TfrmSuperbillOptions>().ClassName;
    // A form already being released is passed over, since it is about to vanish. If no other one
    // matches, or the main form is not a TForm, the caller creates a new window.
    if (auto *Main = qobject_cast<TForm *>(Application().MainForm()))
        for (int I = Main->MDIChildCount() - 1; I >= 0; --I)
            if (TForm *Form = Main->MDIChildren(I);
                Form && !Form->Releasing() && FormClassName(Form) == ClassName) {
                BringToFrontExistingWindow(Form);
                return true;
            }
    return false;
}
} // namespace

// PatientID is used only for a newly created window; one that is already open is raised with its
// own patient and tab.
void SingleSuperbill(int PatientID, QWidget *ParentForm) {
    if (!ShowOpenSuperbillOptions())
        TfrmZOLTForm::CreateMDI<TfrmSuperbillOptions>(&Application())
            ->OpenSinglePatient(PatientID, ParentForm);
}

void SampleSuperbill(int SuperbillID, QWidget *ParentForm) {
    if (!ShowOpenSuperbillOptions())
        TfrmZOLTForm::CreateMDI<TfrmSuperbillOptions>(&Application())
            ->OpenSampleSuperbill(SuperbillID, ParentForm);
}

void GenericOpenSuperbillOptions(QWidget *ParentForm) {
    TfrmZOLTReportOptions::GenericOpen<TfrmSuperbillOptions>(ParentForm);
}

namespace {

// The report item's object: a patient's window when the custom data names one.
class TSuperbillWrapper : public TZOLTInterfacedObject,
                          public IZOLTPlugInItemExecuteIntf,
                          public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    // The custom data is read as lines of name=value. "PATIENTID=42" opens the window for patient
    // 42; a missing, non-numeric, zero or negative value opens it with no patient given.
    void Execute(const QString &CustomStrData) override {
        TStringList Values;
        Values.SetText(CustomStrData);
        bool Ok = false;
        const int PatientID = Values.Values(QStringLiteral("PATIENTID")).toInt(&Ok);
        if (Ok && PatientID > 0)
            SingleSuperbill(PatientID, nullptr);
        else
            GenericOpenSuperbillOptions(nullptr);
    }
};

const TZOLTPlugInRegistrar SuperbillReportItem([] {
    auto Item = std::make_unique<TZOLTPlugInItemReport>();
    Item->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::Reports);
    Item->Index = QStringLiteral("AD588AC9779F4AE9A5DE979710834DF7");
    Item->Title = SbOptText("Superbill");
    Item->OrderID = 0;
    // Names the value that TSuperbillWrapper::Execute reads from the custom data; the two
    // spellings must agree.
    Item->Supports = QStringLiteral("PATIENTID");
    Item->Report = true;
    Item->Graph = false;
    Item->Permission = SbOptText("Superbills");
    // The factory makes a new wrapper on each call, so no state passes from one run of the item to
    // the next.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TSuperbillWrapper>());
    });
    // Gives the definition editor its way to open a sample. The editor knows only the function
    // pointer and needs nothing from this options window.
    SuperbillSampleOpener() = &SampleSuperbill;
});

// The second function undoes the registration: it removes the permission and also clears the
// opener set by SuperbillReportItem, after which the editor's Preview has nothing to call.
const TZOLTPlugInRegistrar SuperbillsPermissionRegistrar(
    [] {
        ZOLTPermissionsMasterList()->AddPermissionExecute(QLatin1String(SuperbillsPermission),
                                                          SbOptText("Superbills"));
    },
    [] {
        ZOLTPermissionsMasterList()->RemovePermission(QLatin1String(SuperbillsPermission));
        SuperbillSampleOpener() = nullptr;
    });

} // namespace
