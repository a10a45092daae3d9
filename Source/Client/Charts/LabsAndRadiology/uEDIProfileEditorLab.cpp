/*
 * Builds the editor page set of a lab EDI profile and registers the profile type together with the
 * script declarations its lab connection offers. The window adds its own controls to the
 * outgoing-format editor it derives from; most of them work on the row of cdsType, through dsrType
 * or by direct field access. The constructor only creates and binds controls, and OpenDatasets
 * later fills those that are not data-bound. CheckValidity then refuses a row without a chart
 * folder before it asks the base class.
 */
#include "uEDIProfileEditorLab.h"

#include "uPlugInIntfCharts.h"

#include "uCommonSelectDataFrames.h"
#include "uEDIClientScriptPlugInWrapperListCompile.h"
#include "uFrameSelectObjectFolder.h"
#include "uZOLTSelectDataImageEditFrame.h"

#include "uEDIDataTypesIncludeChartsShared.h"

#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEDIProfileEditorLab, TfrmEDIProfileEditorOutgoing)

namespace {

QString LabProfileText(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorLab", Source);
}

// A free function, because its result is an argument of the base constructor and is needed before
// any member of the window exists.
TEDIProfileOutgoingFormat LabOutgoing() {
    TEDIProfileOutgoingFormat Format;
    Format.TypeTable = QStringLiteral("EDIProfilesLab");
    Format.DataTypeID = QStringLiteral("LABORDER");
    Format.FormatIDField = QStringLiteral("LABORDERFORMATID");
    Format.FormatOptionsField = QStringLiteral("LABORDERFORMATOPTIONS");
    Format.Caption = LabProfileText("Outgoing Format");
    return Format;
}

constexpr int ChartFolderType = 2;

// The lab connection a lab profile's script may use: compile side only; the EDI client agent
// binds the same names and talks to the lab. The login's password is a token of the profile's
// script (a secret one, masked in the token grid), never text of the script itself.
class TEDIClientScriptPlugInQuestCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    // Declare is static since it runs before the base class is constructed, when no member
    // function of this object may be relied on.
    TEDIClientScriptPlugInQuestCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("QuestCare360");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInQuestExecute");
        D.Methods = {
            QStringLiteral("procedure GetResults(const SaveToDirectory: string);"),
            QStringLiteral("procedure SetLogin(const UserName, Password: string);"),
            QStringLiteral("procedure SetTestMode(const TestMode: boolean);"),
        };
        return D;
    }
};

// An object at namespace scope: its constructor runs during static initialization, so no function
// here has to be called for it.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInQuestCompileWrapper>
    QuestCompileRegistrar;

} // namespace

TfrmEDIProfileEditorLab::TfrmEDIProfileEditorLab(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, LabOutgoing()) {
    SetCaption(LabProfileText("Lab EDI Profile Editor"));
    chkAutoBuild =
        new QCheckBox(LabProfileText("Auto-build tests and items from results"), tabFormats);
    chkAutoBuild->setObjectName(QStringLiteral("chkAutoBuild"));
    // The signal is clicked and not toggled: it reports the user's clicks, while setChecked, as
    // OpenDatasets uses it, does not emit it and so cannot mark the profile modified.
    connect(chkAutoBuild, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            if (!cdsType->Active())
                return;
            // A row already being inserted or edited keeps its state; only a browsing dataset has
            // to enter edit mode before a field may be set.
            if (cdsType->State() == TDataSetState::dsBrowse)
                cdsType->Edit();
            cdsType->FieldByName(QStringLiteral("AUTOBUILDFROMRESULTS"))
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
            // Posting ends the edit at once, so the row holds the choice without waiting for
            // another control to post it.
            cdsType->Post();
            SetModified(true);
        });
    });
    // Index 1 makes the box the second item of the page. With another kind of layout the cast
    // gives null and the box stays a child of the page outside its layout.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(tabFormats->layout()))
        Layout->insertWidget(1, chkAutoBuild);

    tabRouting = new QWidget;
    tabRouting->setObjectName(QStringLiteral("tabRouting"));
    auto *Routing = new QFormLayout(tabRouting);
    fraFolder = new TfraSelectObjectFolder(this);
    fraFolder->setParent(tabRouting);
    fraFolder->setObjectName(QStringLiteral("fraFolder"));
    Routing->addRow(LabProfileText("Chart Folder"), fraFolder);
    fraUser = TZOLTSelectDataImageEditFrame::CreateBound<TUserSelectDataFrame>(
        this, dsrType, QStringLiteral("DEFAULTINCOMING"));
    fraUser->setObjectName(QStringLiteral("fraUser"));
    fraUser->setParent(tabRouting);
    Routing->addRow(LabProfileText("User"), fraUser);
    cbxReadingDate = new TKelDBIDComboBox(this);
    cbxReadingDate->SetName(QStringLiteral("cbxReadingDate"));
    cbxReadingDate->setParent(tabRouting);
    cbxReadingDate->SetStyle(TComboBoxStyle::csDropDownList);
    {
        // The two lists are parallel: the code at a position is what the field stores and the
        // caption at the same position is what the user sees. Choosing "Collection Date" thus
        // stores "T". Add to both in the same order.
        TStringList Codes, Captions;
        Codes.Add(QStringLiteral("T"));
        Captions.Add(LabProfileText("Collection Date"));
        Codes.Add(QStringLiteral("F"));
        Captions.Add(LabProfileText("Result Date (Default)"));
        cbxReadingDate->SetItems(&Codes);
        cbxReadingDate->SetShowItems(&Captions);
    }
    cbxReadingDate->SetDataSource(dsrType);
    cbxReadingDate->SetDataField(QStringLiteral("COLLDATEONREADINGS"));
    TakeChoiceAtOnce(cbxReadingDate, cdsType);
    Routing->addRow(LabProfileText("Set Reading Date/Time based on"), cbxReadingDate);
    pgcMain->addTab(tabRouting, LabProfileText("Routing"));
}

TfrmEDIProfileEditorLab::~TfrmEDIProfileEditorLab() = default;

// Sets fields without posting, so the row must already be in insert or edit state. The chart
// folder gets no default here, which leaves it to the user to pass CheckValidity.
void TfrmEDIProfileEditorLab::InitTypeRow() {
    cdsType->FieldByName(QStringLiteral("DEFAULTINCOMINGQUAL"))->SetAsString(QStringLiteral("U"));
    cdsType->FieldByName(QStringLiteral("AUTOBUILDFROMRESULTS"))->SetAsString(QStringLiteral("F"));
    cdsType->FieldByName(QStringLiteral("COLLDATEONREADINGS"))->SetAsString(QStringLiteral("F"));
}

void TfrmEDIProfileEditorLab::OpenDatasets() {
    // The base class goes first: the lines below read fields of cdsType, which has to be open by
    // then.
    TfrmEDIProfileEditorOutgoing::OpenDatasets();
    TField *Folder = cdsType->FieldByName(QStringLiteral("INCOMINGOBJECTFOLDERID"));
    fraFolder->Init(ChartFolderType, Folder);
    fraFolder->SelectObjFldID(Folder->AsString());
    // The box is not bound to the field and is loaded by hand. While it is, its signals are held
    // back, so that loading a profile does not look like a change by the user; the blocker lifts
    // this at the end of the method.
    const QSignalBlocker Quiet(chkAutoBuild);
    // Only "T" checks the box; any other content, an empty one included, shows it unchecked.
    chkAutoBuild->setChecked(
        cdsType->FieldByName(QStringLiteral("AUTOBUILDFROMRESULTS"))->AsString() ==
        QLatin1String("T"));
}

bool TfrmEDIProfileEditorLab::CheckValidity() {
    // Input still pending in the bound controls is written to the row first, so that the check
    // sees what the user sees.
    if (cdsType->Active() && cdsType->State() != TDataSetState::dsBrowse)
        cdsType->UpdateRecord();
    // A closed dataset counts as a missing folder, and the order of the tests keeps the field from
    // being read then. A value of blanks is trimmed to nothing and is refused as well.
    if (!cdsType->Active() || cdsType->FieldByName(QStringLiteral("INCOMINGOBJECTFOLDERID"))
                                  ->AsString()
                                  .trimmed()
                                  .isEmpty()) {
        // The page is brought to the front before the message, since the control it points at lies
        // on that page.
        pgcMain->setCurrentWidget(tabRouting);
        IssueAtControl(fraFolder->edtObjectFolderID, LabProfileText("Problem"),
                       LabProfileText("Please select a chart folder where incoming lab results "
                                      "should be stored."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmEDIProfileEditorOutgoing::CheckValidity();
}

TEDIProfileLabWrapper::TEDIProfileLabWrapper()
    : TEDIProfileTypeEditorWrapper(EDIDataTypesConstsCharts().Lab->ID) {}

// Both the constants' Lab entry and the charts plug-in are dereferenced, so they must exist before
// this is called. The ID given here is the one the wrapper's constructor passes on, which ties the
// item to its editor.
void RegisterEDIProfileTypeLab() {
    const TZOLTConstItemStr &Type = *EDIDataTypesConstsCharts().Lab;
    AddEDIProfileType<TEDIProfileLabWrapper>(*ChartsPlugIn(), Type.ID, Type.Name, 1);
}
