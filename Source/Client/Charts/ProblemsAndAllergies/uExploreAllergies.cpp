/*
 * Lists one patient's allergies, removed ones included, in a sortable grid without editing, backed
 * by an in-memory table. Init stores the patient and loads; LoadAllergies copies the query's rows
 * into the table and adds readable text for the type and severity codes. HandMessage reloads when
 * an allergy message names the same patient. The constructor restores the grid's layout from the
 * user's settings and FormDestroy writes it back under the same key. The wrapper at the end
 * creates the form and passes it the patient.
 */
#include "uExploreAllergies.h"
#include "uChartTabExplorer.h"
#include "uAllergyInclude.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmExploreAllergies, TfrmZOLTDBForm)

namespace {

QString XalText(const char *Source) {
    return QCoreApplication::translate("uExploreAllergies", Source);
}

// Both the grid's object name and the settings key of its layout, so a new value here would leave
// the layouts already stored unread.
const QString XalGridItem = QStringLiteral("grdAllergies");

// The left joins keep an allergy whose drug or category has no match; inner joins would drop it
// from the list. There is no condition on REMOVEDATE, so removed rows come too.
const char XalSql[] = "SELECT CHALRG.ALLERGYID, CHALRG.ALLERGYDATE, CHALRG.ALLERGYNAME, "
                      "CHALRG.ALLERGYSEVERITY, CHALRG.ALLERGYTYPE, CHALRG.ALLERGYREACTION, "
                      "CHALRG.REMOVEDATE, CHALRG.ALLERGYINACTIVE, CHDRUGS.TRADENAME, "
                      "CHALRCATEGORY.CATEGORYDESCRIPTIONPLURAL\n"
                      "FROM CHALRG\n"
                      "LEFT JOIN CHDRUGS ON CHDRUGS.DRUGID = CHALRG.DRUGID\n"
                      "LEFT JOIN CHALRCATEGORY ON CHALRCATEGORY.EXT_ALR_CATEGORY_ID = "
                      "CHALRG.EXT_ALR_CATEGORY_ID\n"
                      "WHERE CHALRG.PATIENTID = :PatientID";

// The columns are created in this order. ALLERGYTYPENAME and ALLERGYSEVERITYNAME are not in the
// query: LoadAllergies fills them.
const struct {
    const char *Field;
    const char *Caption;
} XalColumns[] = {
    {"ALLERGYDESC", "Allergy"},          {"ALLERGYTYPENAME", "Type"},
    {"ALLERGYSEVERITYNAME", "Severity"}, {"ALLERGYDATE", "Date"},
    {"ALLERGYREACTION", "Reaction"},     {"REMOVEDATE", "Remove Date"},
    {"ALLERGYINACTIVE", "Inactive"},
};

QString XalField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

TfrmExploreAllergies::TfrmExploreAllergies(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(XalText("Allergies"));
    memAllergies = new TMemDataSet(this);
    memAllergies->SetName(QStringLiteral("memAllergies"));
    uAllergyInclude::AddAllergyListFields(*memAllergies, true, 200);
    memAllergies->AddField(QStringLiteral("ALLERGYTYPENAME"), TFieldType::ftString, 50,
                           TFieldKind::fkData);
    memAllergies->AddField(QStringLiteral("ALLERGYSEVERITYNAME"), TFieldType::ftString, 50,
                           TFieldKind::fkData);
    memAllergies->CreateDataSet();
    // A field that is absent or not a date-time gives null from the cast and is simply skipped.
    for (const char *Name : {"ALLERGYDATE", "REMOVEDATE"})
        if (auto *Date =
                dynamic_cast<TDateTimeField *>(memAllergies->FindField(QLatin1String(Name))))
            Date->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    dsrAllergies = new TDataSource(this);
    dsrAllergies->SetDataSet(memAllergies);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    grdAllergies = new TdxDBGrid(this);
    grdAllergies->setObjectName(XalGridItem);
    grdAllergies->setParent(Client);
    grdAllergies->SetKeyFieldName(QStringLiteral("ALLERGYID"));
    grdAllergies->SetOption(TDBGridOption::gopEditing, false);
    grdAllergies->SetOption(TDBGridOption::gopRowSelect, true);
    grdAllergies->SetOption(TDBGridOption::gopColumnSorting, true);
    for (const auto &C : XalColumns) {
        TDBGridColumn *Column = grdAllergies->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(XalText(C.Caption));
        Column->SetName(QLatin1String(C.Field));
    }
    TDBGridColumn *Inactive = grdAllergies->ColumnByFieldName(QStringLiteral("ALLERGYINACTIVE"));
    // The field holds text, so the check box has to be told which strings count: "T" ticks it and
    // "F" clears it.
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    Inactive->SetValueChecked(QStringLiteral("T"));
    Inactive->SetValueUnchecked(QStringLiteral("F"));
    grdAllergies->ColumnByFieldName(QStringLiteral("ALLERGYDESC"))->SetWidth(200);
    grdAllergies->ColumnByFieldName(QStringLiteral("ALLERGYREACTION"))->SetWidth(200);
    grdAllergies->SetDataSource(dsrAllergies);
    grdAllergies->ColumnByFieldName(QStringLiteral("ALLERGYDESC"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdAllergies);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    Layout->addWidget(grdAllergies, 1);

    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(XalGridItem, QString()); });
    // FSettings can be null, so this block and FormDestroy both test it. The layout is restored
    // last, after the columns, widths and default sort are set, so that the user's choices win
    // over the designed ones.
    if (FSettings) {
        const QString Saved =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(XalGridItem)->AsString());
        if (!Saved.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdAllergies->RestoreLayoutFromString(Saved);
            } catch (const Exception &) {
            }
        }
    }
}

TfrmExploreAllergies::~TfrmExploreAllergies() = default;

void TfrmExploreAllergies::Init(std::int32_t PatientID) {
    FPatientID = PatientID;
    LoadAllergies();
    LogChartTabAccess(PatientID, XalText("Accessing patient chart (Allergies)"));
}

// Rebuilds the whole table rather than patching single rows. FLoads goes up before the query runs,
// so a failed load counts as well.
void TfrmExploreAllergies::LoadAllergies() {
    TZOLTSearchWaitCursor Hourglass;
    ++FLoads;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(XalSql));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    // The handler is taken off while the rows are copied and put back as it was, so one set from
    // outside survives the reload.
    const auto Changed = grdAllergies->OnChangeNode;
    grdAllergies->OnChangeNode = nullptr;
    grdAllergies->BeginUpdate();
    memAllergies->DisableControls();
    // Undoes the three steps above in reverse order. Both the normal and the failing path must run
    // it, or the grid would stay frozen and without its handler.
    const auto Done = [&] {
        memAllergies->EnableControls();
        grdAllergies->EndUpdate();
        grdAllergies->OnChangeNode = Changed;
    };
    try {
        memAllergies->EmptyDataSet();
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            // The row must still be open for editing here: the two name fields are derived from
            // the codes just copied into it, and only then does Post store it.
            uAllergyInclude::AppendAllergyListRow(Query, *memAllergies, true);
            TDataSet &D = *memAllergies;
            D.FieldByName(QStringLiteral("ALLERGYTYPENAME"))
                ->SetAsString(uAllergyInclude::AllergyTypeText(XalField(D, "ALLERGYTYPE")));
            D.FieldByName(QStringLiteral("ALLERGYSEVERITYNAME"))
                ->SetAsString(uAllergyInclude::AllergySeverityText(XalField(D, "ALLERGYSEVERITY")));
            memAllergies->Post();
        }
        Query.Close();
        memAllergies->First();
    } catch (...) {
        Done();
        throw;
    }
    Done();
    // Comes after Done, so that the change of focus reaches the restored handler.
    if (!memAllergies->IsEmpty())
        grdAllergies->GotoFirst();
}

// The layout is read and the settings are written and released before the base class's handler
// runs.
void TfrmExploreAllergies::FormDestroy(TObject *Sender) {
    if (FSettings) {
        FSettings->LookUp(XalGridItem)
            ->SetAsString(ZOLTLib::EscapeLineBreaks(grdAllergies->SaveLayoutToString()));
        FSettings->WriteConfigToStorage();
    }
    FSettings.reset();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

void TfrmExploreAllergies::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Param2 carries the patient's id. With patient 42 shown, a Saved message with 42 reloads and
    // one with 43 is ignored; before Init the id is 0 and no message gets through. The comparison
    // is made in 64 bits, so a larger parameter is not cut down to a matching id.
    if ((Msg == AllergyMessages::Saved || Msg == AllergyMessages::Removed) && FPatientID > 0 &&
        qint64(Param2) == FPatientID)
        LoadAllergies();
}

// -- the wrapper

// Without the application's globals there is no session to list allergies from.
TChartAllergiesWrapper::TChartAllergiesWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreAllergies>(nullptr)
                                      : nullptr) {}

// The static cast holds because the constructor creates no other form type. Without a form it
// yields null, which SetPatient tests for.
TfrmExploreAllergies *TChartAllergiesWrapper::Form() const {
    return static_cast<TfrmExploreAllergies *>(FTabForm.data());
}

void TChartAllergiesWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->Init(Patient.PatientID);
}

// Nothing is created here: the wrapper and its window come into being when the returned factory is
// run.
TZOLTPlugInFactoryProc uExploreAllergies::CreatePlugInItem() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartAllergiesWrapper>()); };
}
