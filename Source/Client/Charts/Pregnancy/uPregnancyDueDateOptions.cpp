/*
 * Collects the criteria for the pregnancy due date report and asks the server to produce it. The
 * constructor builds the date, doctor and location frames and three exclusion check boxes.
 * FormCreate loads the boxes' stored states and FormDestroy writes them back, with FSettings alive
 * between the two. GetReportFromServer copies the current choices into an options object and
 * passes on the file ID the service answers.
 */
#include "uPregnancyDueDateOptions.h"

#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "UI/Forms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPregnancyDueDateOptions, TfrmReportOptionsFastReportServerSideCharts)

namespace {

QString DdText(const char *Source) {
    return QCoreApplication::translate("uPregnancyDueDateOptions", Source);
}

// These names are the keys the check box states are stored under, shared by FormCreate and
// FormDestroy; renaming one would leave its saved state unread.
const QString ExcludeActualItem = QStringLiteral("ExcludeActual");
const QString ExcludeInactiveItem = QStringLiteral("ExcludeInactive");
const QString ExcludeDischargedItem = QStringLiteral("ExcludeDischarged");

// Adds the box to the group's layout, so the group must already have one when this is called.
QCheckBox *OptionCheck(QGroupBox *Group, const char *Caption, const char *Name) {
    auto *Check = new QCheckBox(DdText(Caption), Group);
    Check->setObjectName(QLatin1String(Name));
    Group->layout()->addWidget(Check);
    return Check;
}

} // namespace

TfrmPregnancyDueDateOptions::TfrmPregnancyDueDateOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideCharts(AOwner) {
    SetCaption(DdText("Pregnancy Due Date List Options"));
    SetHelpContext(1354);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("PREGNANCYDUEDATE"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 400);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Panel);
    // C++ does not call AfterConstruction by itself, so it is called by hand for each frame, after
    // the name and parent are set.
    fraDates->AfterConstruction();
    Layout->addWidget(fraDates);
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(Panel);
    fraDoctor->AfterConstruction();
    Layout->addWidget(fraDoctor);
    fraLocation = new TReportCriteriaLocationFrame(this);
    fraLocation->SetName(QStringLiteral("fraLocation"));
    fraLocation->SetParent(Panel);
    fraLocation->AfterConstruction();
    Layout->addWidget(fraLocation);
    grpOptions = new QGroupBox(DdText("Options"), Panel);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    // Passing the group as parent installs the layout on it; without this line OptionCheck would
    // find a null layout.
    new QVBoxLayout(grpOptions);
    chkExcludeActual = OptionCheck(grpOptions, "Exclude pregnancies with actual delivery date set",
                                   "chkExcludeActual");
    chkExcludeInactive = OptionCheck(grpOptions, "Exclude inactive patients", "chkExcludeInactive");
    chkExcludeDischarged =
        OptionCheck(grpOptions, "Exclude discharged patients", "chkExcludeDischarged");
    Layout->addWidget(grpOptions);
    Layout->addStretch(1);
}

TfrmPregnancyDueDateOptions::~TfrmPregnancyDueDateOptions() = default;

// Without a login FSettings stays null: the boxes keep their unchecked start and FormDestroy has
// nothing to write.
void TfrmPregnancyDueDateOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideCharts::FormCreate(Sender);
    if (!ZOLTGlobals() || !ZOLTGlobals()->Login)
        return;
    FSettings = ZOLTGlobals()->Login->NewConfig(FormClassName(this));
    // The practice's states, not the user's.
    FSettings->ConfigLookupID = 0;
    // Each item is registered with true before the read, so an exclusion with no stored state
    // starts out checked.
    for (const QString &Item : {ExcludeActualItem, ExcludeInactiveItem, ExcludeDischargedItem})
        FSettings->AddConfigItem(Item, true);
    FSettings->ReadConfigFromStorage();
    chkExcludeActual->setChecked(FSettings->LookUp(ExcludeActualItem)->AsBoolean());
    chkExcludeInactive->setChecked(FSettings->LookUp(ExcludeInactiveItem)->AsBoolean());
    chkExcludeDischarged->setChecked(FSettings->LookUp(ExcludeDischargedItem)->AsBoolean());
}

// Stores the boxes as they stand when the form goes, whether or not a report was made. The states
// are taken before the base class's own clean-up, and releasing FSettings makes a second call skip
// the write.
void TfrmPregnancyDueDateOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        FSettings->LookUp(ExcludeActualItem)->SetAsBoolean(chkExcludeActual->isChecked());
        FSettings->LookUp(ExcludeInactiveItem)->SetAsBoolean(chkExcludeInactive->isChecked());
        FSettings->LookUp(ExcludeDischargedItem)->SetAsBoolean(chkExcludeDischarged->isChecked());
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmReportOptionsFastReportServerSideCharts::FormDestroy(Sender);
}

// The options object belongs to this method and is freed on return or on an exception; the service
// gets only a plain pointer for the call. FileID is assigned once the service has answered, so it
// keeps its old value if the call throws.
void TfrmPregnancyDueDateOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TPregnancyDueDateOptions>();
    fraDates->FillCriteria(Options->Dates());
    fraDoctor->FillCriteria(Options->Doctor());
    fraLocation->FillCriteria(Options->Location());
    Options->SetExcludeDeliveredPregnancies(chkExcludeActual->isChecked());
    Options->SetExcludeInactivePatients(chkExcludeInactive->isChecked());
    Options->SetExcludeDischargedPatients(chkExcludeDischarged->isChecked());
    FileID = ReportsChartsSvc->PregnancyDueDate(Options.get());
}

// Hands over the form's class, not a form, so constructing the wrapper creates no options window
// here.
TPregnancyDueDateWrapper::TPregnancyDueDateWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmPregnancyDueDateOptions>()) {}
