/*
 * Builds a dialog with a checklist of clinical sections and two toolbar actions, and saves the
 * summary the server generates to a file the user picks. Open stores the encounter and patient
 * that a later click sends, so it has to run before either action. Both actions end in Generate,
 * which asks for the file name first, then turns the check rows into options, calls the encounter
 * service and writes the returned text as UTF-8.
 */
#include "ClinicalSummary.Main.h"

#include "uChartsSvcClients.h"

#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "KVSvrCharts_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmClinicalSummaryMain, TfrmZOLTChoice)

namespace {

QString CsText(const char *Source) {
    return QCoreApplication::translate("ClinicalSummary.Main", Source);
}

} // namespace

TfrmClinicalSummaryMain::TfrmClinicalSummaryMain(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(CsText("Generate Clinical Summary"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    SetClientWidth(420);
    SetClientHeight(300);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actGenerateCCDA = tbrMain->addAction(CsText("Generate CCDA"));
    actGenerateCCDA->setObjectName(QStringLiteral("actGenerateCCDA"));
    // Generate throws when saving fails, and Qt does not support exceptions leaving a slot, so the
    // click runs inside Guarded.
    QObject::connect(actGenerateCCDA, &QAction::triggered, this,
                     [this] { Guarded([&] { GenerateCCDAClick(); }); });
    actGenerateHumanReadable = tbrMain->addAction(CsText("Generate Human Readable"));
    actGenerateHumanReadable->setObjectName(QStringLiteral("actGenerateHumanReadable"));
    QObject::connect(actGenerateHumanReadable, &QAction::triggered, this,
                     [this] { Guarded([&] { GenerateHumanReadableClick(); }); });
    Layout->addWidget(tbrMain);
    grpItems = new QGroupBox(CsText("Items to Include"), Client);
    grpItems->setObjectName(QStringLiteral("grpItems"));
    auto *Items = new QVBoxLayout(grpItems);
    inspItems = new TInspector(this);
    inspItems->SetName(QStringLiteral("inspItems"));
    inspItems->setParent(grpItems);
    // Rows start checked, so an untouched dialog requests all six sections. A further section
    // needs a row here and a matching setter call in Generate.
    const auto Row = [this](const char *Name, const char *Caption) {
        auto *R = inspItems->AddRow<TInspectorCheckRow>();
        R->SetName(QLatin1String(Name));
        R->SetCaption(CsText(Caption));
        R->SetChecked(true);
        return R;
    };
    rowMedications = Row("rowMedications", "Medications");
    rowProblems = Row("rowProblems", "Problems");
    rowAllergies = Row("rowAllergies", "Allergies");
    rowVitals = Row("rowVitals", "Vitals");
    rowLabResults = Row("rowLabResults", "Lab Results");
    rowProcedures = Row("rowProcedures", "Procedures");
    Items->addWidget(inspItems);
    Layout->addWidget(grpItems, 1);
    // The chooser is a replaceable callback whose empty result means cancelled. The default suffix
    // completes a name typed without one: "visit" with "xml" gives "visit.xml".
    OnChooseFileName = [this](const QString &Title, const QString &Filter,
                              const QString &Extension) {
        QFileDialog Dialog(this, Title, QString(), Filter);
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setDefaultSuffix(Extension);
        return Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty()
                   ? Dialog.selectedFiles().first()
                   : QString();
    };
}

TfrmClinicalSummaryMain::~TfrmClinicalSummaryMain() = default;

void TfrmClinicalSummaryMain::Open(const QString &EncounterID, std::int32_t PatientID) {
    // Both IDs are stored before the form is shown, because the click handlers take no arguments
    // and read these fields.
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    ClassFormShow();
}

void TfrmClinicalSummaryMain::GenerateCCDAClick() {
    Generate(false);
}

void TfrmClinicalSummaryMain::GenerateHumanReadableClick() {
    Generate(true);
}

void TfrmClinicalSummaryMain::Generate(bool HumanReadable) {
    // An edit still open in the inspector is posted first, so that the Checked() calls below read
    // the final values.
    if (inspItems->Editing())
        inspItems->PostEditor();
    // An unset callback yields an empty name and so ends like a cancelled dialog, before the
    // server is called.
    const QString FileName =
        OnChooseFileName
            ? (HumanReadable
                   ? OnChooseFileName(CsText("Save Clinical Summary"),
                                      CsText("HTML Files (*.html)"), QStringLiteral("html"))
                   : OnChooseFileName(CsText("Save Clinical Summary"), CsText("XML Files (*.xml)"),
                                      QStringLiteral("xml")))
            : QString();
    if (FileName.isEmpty())
        return;
    // The options stay owned here; the service call gets only the raw pointer, and they are freed
    // on every exit, including a throw.
    auto Options = std::make_unique<TClinicalSummaryOptions>();
    Options->SetMedications(rowMedications->Checked());
    Options->SetProblems(rowProblems->Checked());
    Options->SetAllergies(rowAllergies->Checked());
    Options->SetVitals(rowVitals->Checked());
    Options->SetLabResults(rowLabResults->Checked());
    Options->SetProcedures(rowProcedures->Checked());
    QString Text;
    {
        // The inner scope destroys the client before the message box or the file write; Text is
        // declared outside to outlive it.
        TEncounterSvcClient Client;
        Text = Client.EncounterSvc()->GenerateClinicalSummary(FEncounterID, FPatientID,
                                                              Options.get(), HumanReadable);
    }
    // Nothing to write is said, not passed over in silence.
    if (Text.isEmpty()) {
        ZOLTShowMessage(CsText("The server made no clinical summary of this encounter: no file "
                               "was written."));
        // Returning before the file is opened leaves an existing file of the chosen name as it
        // was.
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write keeps the earlier file intact.
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text.toUtf8()) < 0 || !File.commit())
        throw Exception(CsText("The clinical summary could not be saved to %1: %2")
                            .arg(FileName, File.errorString()));
}
