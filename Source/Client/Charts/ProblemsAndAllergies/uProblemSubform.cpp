/*
 * Shows one patient's chronic problems in a grid and offers the actions on them. Init sets the
 * patient and the read-only flag, then LoadProblems copies the query's rows into memProblems,
 * which feeds the grid, and LoadProblemsReview fetches the review stamp for the header.
 * UpdateFormActions derives the state of the buttons from the rows, the focused row, the patient
 * and the read-only flag, and the click handlers test that state again before acting. Edits happen
 * in other forms, whose messages come back through HandMessage and cause a reload. The frame at
 * the end only hosts the form and forwards to it.
 */
#include "uProblemSubform.h"
#include "Problem.Editor.h"
#include "uProblemRemovalEditor.h"
#include "uProblemSvcClients.h"

#include "uDiagnosisConversionMain.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "qnPanelContainer.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmProblemSubform, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfraFrameProblems, TZOLTFrame)

namespace {

QString PsText(const char *Source) {
    return QCoreApplication::translate("uProblemSubform", Source);
}

// The inner join leaves out a problem whose diagnosis code has no DIAGCODE row. Newest onset comes
// first, and the name decides between equal dates.
const char PsSql[] = "SELECT\n"
                     "  ChProb.ProblemID,\n"
                     "  ChProb.PatientID,\n"
                     "  ChProb.EncounterID,\n"
                     "  ChProb.DiagnosisCodeID,\n"
                     "  ChProb.OnsetDate,\n"
                     "  ChProb.UpdateDate,\n"
                     "  DIAGCODE.DIAGNOSISCODE,\n"
                     "  DIAGCODE.DIAGNOSISCODENAME\n"
                     "FROM\n"
                     "  ChProb\n"
                     "  INNER JOIN DIAGCODE ON DIAGCODE.DIAGNOSISCODEID = ChProb.DIAGNOSISCODEID\n"
                     "WHERE\n"
                     "  ChProb.PatientID = :PatientID AND\n"
                     "  ChProb.ProblemCourse = :ProblemCourse AND\n"
                     "  ChProb.ProblemInactive = :ProblemInactive\n"
                     "ORDER BY\n"
                     "  ChProb.OnsetDate DESC, DIAGCODE.DIAGNOSISCODENAME";

// The assessment picture of the charts' image list.
constexpr int PsAssessmentImage = 3;

// Uses the application's format settings if they exist and default ones otherwise. Defaults is
// declared outside the conditional because Format may refer to it until the return.
QString PsFormatDate(TDateTime When) {
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    return Format.FormatDate(When);
}

} // namespace

TfrmProblemSubform::TfrmProblemSubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    FProblemSvcClient = new TProblemSvcClient(this);
    // The grid works on this in-memory copy, so the query can be closed after each load. The field
    // definitions have to be complete before CreateDataSet, and the names must match the columns
    // that LoadProblems copies by name.
    memProblems = new TClientDataSet(this);
    memProblems->SetName(QStringLiteral("memProblems"));
    memProblems->FieldDefs().Add(QStringLiteral("ProblemID"), TFieldType::ftString, 32);
    memProblems->FieldDefs().Add(QStringLiteral("DiagnosisCodeID"), TFieldType::ftInteger);
    memProblems->FieldDefs().Add(QStringLiteral("DiagnosisCodeName"), TFieldType::ftString, 255);
    memProblems->FieldDefs().Add(QStringLiteral("DiagnosisCode"), TFieldType::ftString, 15);
    memProblems->FieldDefs().Add(QStringLiteral("OnsetDate"), TFieldType::ftDateTime);
    memProblems->FieldDefs().Add(QStringLiteral("UpdateDate"), TFieldType::ftDateTime);
    memProblems->FieldDefs().Add(QStringLiteral("EncounterID"), TFieldType::ftString, 32);
    memProblems->FieldDefs().Add(QStringLiteral("ImageIndex"), TFieldType::ftInteger);
    memProblems->CreateDataSet();
    // The fields are fetched only after CreateDataSet has built them from the definitions. These
    // two grid columns have a fixed format, whereas the header's date follows the application's
    // settings.
    for (const char *Name : {"OnsetDate", "UpdateDate"})
        if (auto *Date =
                dynamic_cast<TDateTimeField *>(memProblems->FindField(QLatin1String(Name))))
            Date->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    dsrProblems = new TDataSource(this);
    dsrProblems->SetDataSet(memProblems);
    // Moving to another row can change whether Edit is allowed, since that depends on the row's
    // encounter, so each data change recomputes the actions.
    dsrProblems->OnDataChange = [this](TObject *, TField *) { UpdateFormActions(); };

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    Layout->addWidget(lblHeader);
    tbrProblems = new QToolBar(this);
    tbrProblems->setObjectName(QStringLiteral("tbrProblems"));
    tbrProblems->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Builds a toolbar action whose handler runs inside Guarded. The callback is moved into the
    // connection's own lambda, so it outlives this local helper.
    const auto Add = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = tbrProblems->addAction(PsText(Caption));
        A->setObjectName(QLatin1String(Name));
        QObject::connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actAdd = Add("actAdd", "Add Problem", [this] { AddProblemClick(); });
    actEdit = Add("actEdit", "Edit", [this] { EditClick(); });
    actRemove = Add("actRemove", "Remove", [this] { RemoveClick(); });
    actReviewed = Add("actReviewed", "Reviewed", [this] { ReviewedClick(); });
    Layout->addWidget(tbrProblems);

    tlsProblems = new TdxDBGrid(this);
    tlsProblems->setParent(this);
    tlsProblems->setObjectName(QStringLiteral("tlsProblems"));
    tlsProblems->SetKeyFieldName(QStringLiteral("ProblemID"));
    tlsProblems->SetOption(TDBGridOption::gopEditing, false);
    tlsProblems->SetOption(TDBGridOption::gopRowSelect, true);
    tlsProblems->SetOption(TDBGridOption::gopColumnSorting, true);
    for (const auto &[Field, Caption, Width] :
         {std::tuple{"DiagnosisCodeName", "Description", 230},
          std::tuple{"DiagnosisCode", "Code", 70}, std::tuple{"OnsetDate", "Onset", 80},
          std::tuple{"UpdateDate", "Updated", 80}}) {
        TDBGridColumn *Column = tlsProblems->CreateColumn(QLatin1String(Field));
        Column->SetCaption(PsText(Caption));
        Column->SetName(QLatin1String(Field));
        Column->SetWidth(Width);
    }
    tlsProblems->SetDataSource(dsrProblems);
    tlsProblems->ColumnByFieldName(QStringLiteral("OnsetDate"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    // A double click does not pass through the action, so its enabled state is asked for here.
    tlsProblems->OnDblClick = [this](TObject *) {
        if (actEdit->isEnabled())
            EditClick();
    };
    // Convert is offered in the context menu only, and stays available in a read-only list.
    pmnProblems = new QMenu(this);
    pmnProblems->setObjectName(QStringLiteral("pmnProblems"));
    actConvert = pmnProblems->addAction(PsText("Convert"));
    actConvert->setObjectName(QStringLiteral("actConvert"));
    QObject::connect(actConvert, &QAction::triggered, this,
                     [this] { Guarded([&] { ConvertClick(); }); });
    tlsProblems->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the grid's coordinates and popup expects screen coordinates, hence
    // the mapping. An empty list gets no menu.
    QObject::connect(tlsProblems, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
        if (HasRows())
            pmnProblems->popup(tlsProblems->viewport()->mapToGlobal(At));
    });
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(tlsProblems);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    Layout->addWidget(tlsProblems, 1);
    lblNoProblems = new QLabel(PsText("There are no active problems"), this);
    lblNoProblems->setObjectName(QStringLiteral("lblNoProblems"));
    lblNoProblems->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblNoProblems);
    ShowHeader();
    UpdateFormActions();
}

TfrmProblemSubform::~TfrmProblemSubform() = default;

// The patient and the flag are set before anything is loaded, because the query, the review lookup
// and UpdateFormActions all read them. A second call simply rebinds the form to another patient.
void TfrmProblemSubform::Init(std::int32_t PatientID, bool ReadOnly) {
    FPatientID = PatientID;
    FReadOnlyList = ReadOnly;
    // A panel container's item shows its own header.
    for (QWidget *Up = parentWidget(); Up; Up = Up->parentWidget())
        if (dynamic_cast<TqnPanelContainerItem *>(Up)) {
            lblHeader->hide();
            break;
        }
    show();
    LoadProblems();
    LoadProblemsReview();
}

bool TfrmProblemSubform::HasRows() const {
    return memProblems->Active() && !memProblems->IsEmpty();
}

// Replaces all rows of memProblems with the patient's active problems of course "C" and puts the
// focus on the first. It leaves the review stamp alone; that has its own loader.
void TfrmProblemSubform::LoadProblems() {
    const TZOLTSearchWaitCursor Wait;
    // Counted before the query runs, so a load that fails is counted too.
    ++FLoads;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(PsSql));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Query.ParamByName(QStringLiteral("ProblemCourse"))->SetAsString(QStringLiteral("C"));
    Query.ParamByName(QStringLiteral("ProblemInactive"))->SetAsString(QStringLiteral("F"));
    // Both the grid and the data set are held still while rows are replaced, so nothing is redrawn
    // for each Append. Done must undo both exactly once, on success as well as on failure.
    tlsProblems->BeginUpdate();
    memProblems->DisableControls();
    const auto Done = [this] {
        memProblems->EnableControls();
        tlsProblems->EndUpdate();
    };
    try {
        memProblems->EmptyDataSet();
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            memProblems->Append();
            for (const char *Name : {"ProblemID", "DiagnosisCodeID", "DiagnosisCodeName",
                                     "DiagnosisCode", "EncounterID"})
                memProblems->FieldByName(QLatin1String(Name))
                    ->SetValue(Query.FieldByName(QLatin1String(Name))->Value());
            // A null date or one with the value 0 counts as no date: the field is left null, so
            // the cell stays blank instead of showing the day that zero stands for.
            for (const char *Name : {"OnsetDate", "UpdateDate"}) {
                TField *Date = Query.FieldByName(QLatin1String(Name));
                if (!Date->IsNull() && Date->AsDateTime().Value() != 0)
                    memProblems->FieldByName(QLatin1String(Name))->SetValue(Date->Value());
            }
            memProblems->FieldByName(QStringLiteral("ImageIndex"))->SetAsInteger(PsAssessmentImage);
            memProblems->Post();
        }
        Query.Close();
        memProblems->First();
    } catch (...) {
        // The holds are released before the exception goes on, or the grid would stay frozen. The
        // actions are then refreshed to fit whatever rows the failed load left.
        Done();
        UpdateFormActions();
        throw;
    }
    Done();
    // The grid is moved only after EndUpdate, when it can see the new rows.
    if (HasRows())
        tlsProblems->GotoFirst();
    UpdateFormActions();
}

// Clears the old stamp first, so that a patient without a review, or a failing call, does not keep
// the previous patient's date. Without a positive patient ID the service is not asked and the
// header reads as never reviewed.
void TfrmProblemSubform::LoadProblemsReview() {
    FReviewed = false;
    if (FPatientID > 0) {
        const std::unique_ptr<TZOLTDateNullable> Reviewed =
            FProblemSvcClient->Svc()->GetProblemsReviewedDate(FPatientID);
        if (Reviewed && !Reviewed->IsNull()) {
            FReviewed = true;
            FLastReviewedDate = Reviewed->Value();
        }
    }
    ShowHeader();
}

QString TfrmProblemSubform::HeaderText() const {
    QString Stamp = PsText("(Never Reviewed)");
    // Whole days are compared, so the time of the review does not matter: a stamp of 45000.6
    // floors to 45000 and shows as "Today" while the current date is 45000. On the next day,
    // 45001, the formatted date appears instead.
    if (FReviewed)
        Stamp = PsText("(Last Reviewed %1)")
                    .arg(std::floor(FLastReviewedDate.Value()) == std::floor(Date().Value())
                             ? PsText("Today")
                             : PsFormatDate(FLastReviewedDate));
    return PsText("  Chronic Problems ") + Stamp;
}

void TfrmProblemSubform::ShowHeader() {
    lblHeader->setText(HeaderText());
}

QString TfrmProblemSubform::FocusedProblemID() const {
    return HasRows() ? memProblems->FieldByName(QStringLiteral("ProblemID"))->AsString()
                     : QString();
}

void TfrmProblemSubform::UpdateFormActions() {
    const bool Rows = HasRows();
    // Everything that changes data needs a bound patient and a list that is not read only. With
    // the initial patient ID of 0 only Convert could be enabled, and that needs rows.
    const bool Editable = !FReadOnlyList && FPatientID > 0;
    // Assessments of encounters are edited from their encounter.
    actEdit->setEnabled(
        Editable && Rows && tlsProblems->FocusedRow() >= 0 &&
        memProblems->FieldByName(QStringLiteral("EncounterID"))->AsString().isEmpty());
    // Unlike Edit, Remove does not look at the encounter, so a problem that belongs to an
    // encounter can still be removed from here.
    actRemove->setEnabled(Editable && Rows);
    actAdd->setEnabled(Editable);
    actReviewed->setEnabled(Editable);
    actConvert->setEnabled(Rows);
    // The label and the grid take turns: exactly one of them is meant to show, depending on
    // whether there are rows.
    lblNoProblems->setVisible(!Rows);
    tlsProblems->setVisible(Rows);
    ShowHeader();
}

void TfrmProblemSubform::AddProblemClick() {
    if (!actAdd->isEnabled())
        return;
    // The application owns the editor, so it is not tied to the lifetime of this list. A saved
    // problem comes back as a message, not as a return value.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmProblemEditor>(&Application());
    Editor->Add(FPatientID, QString(), 0, Date(), this, true);
}

void TfrmProblemSubform::EditClick() {
    if (actEdit->isEnabled())
        Problem::Editor::EditProblem(FocusedProblemID(), this);
}

void TfrmProblemSubform::RemoveClick() {
    if (actRemove->isEnabled())
        uProblemRemovalEditor::RemoveProblem(FocusedProblemID(), this);
}

void TfrmProblemSubform::ReviewedClick() {
    if (!actReviewed->isEnabled())
        return;
    // The service is called first. If it throws, the stamp below is not touched and the header
    // keeps the earlier review.
    FProblemSvcClient->Svc()->SetProblemsReviewed(FPatientID);
    FReviewed = true;
    // The local time is taken instead of asking the service again, so the header turns to "Today"
    // at once.
    FLastReviewedDate = Now();
    ShowHeader();
}

// Hands the focused row's diagnosis code, not its problem ID, to the conversion form.
void TfrmProblemSubform::ConvertClick() {
    if (HasRows())
        TfrmDiagnosisConversionMain::CreateAndOpen(
            memProblems->FieldByName(QStringLiteral("DiagnosisCode"))->AsString(), nullptr,
            nullptr);
}

void TfrmProblemSubform::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Messages arrive for any patient, so the second parameter must match this one. An unbound
    // form, whose patient ID is 0, ignores them all. Only the rows are read again, as saving or
    // deleting a problem does not alter the review stamp held here.
    if ((Msg == ProblemMessages::Saved || Msg == ProblemMessages::Deleted) && FPatientID > 0 &&
        qint64(Param2) == FPatientID)
        LoadProblems();
}

// -- the frame

TfraFrameProblems::TfraFrameProblems(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    // The form exists from the constructor on, so Init and PatientID can use FProblems without a
    // null check.
    FProblems = TfrmZOLTForm::CreateEmbedded<TfrmProblemSubform>(this);
    Layout->addWidget(FProblems);
}

TfraFrameProblems::~TfraFrameProblems() {
    // Deleting the form here takes it out of its Qt parent's list of children, so the parent's own
    // cleanup does not delete it a second time.
    delete FProblems;
}

void TfraFrameProblems::Init(std::int32_t PatientID, bool ReadOnly) {
    FProblems->Init(PatientID, ReadOnly);
}

std::int32_t TfraFrameProblems::PatientID() const {
    return FProblems->PatientID();
}
