/*
 * Merges a received clinical document with a patient's chart, shows both sources beside the
 * result, and carries out the merged actions through a replaceable target. Open fetches the
 * chart's record and has Merge build FPages; the lists in the window are only views of those
 * pages. Remove changes a row's action in FPages and redraws the list, and OK runs Apply on the
 * same pages. Merge and Apply touch no widgets. The TKind value is the shared index of FPages,
 * Lists and the page table in the constructor, so the three must keep the same order.
 */
#include "Reconciliation.Main.h"
#include "HealthInfoExchange.Svc.Client.h"
#include "uHealthInfoExchangePersistentObjects.h"

#include "uAllergySvcClients.h"
#include "uMedicationSvcClients.h"
#include "uProblemSvcClients.h"

#include "uZOLTForm.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmReconciliationMain, TfrmZOLTChoice)

namespace {

QString RcText(const char *Source) {
    return QCoreApplication::translate("Reconciliation.Main", Source);
}

using namespace Reconciliation;
namespace HP = uProblemPersistentObjects;
namespace HA = uAllergyPersistentObjects;

// The first code stands for the whole item and any further ones are ignored. An item without codes
// gives an empty string; it can still be shown, but Apply skips it.
QString FirstCode(const uCommonPersistentObjects::THIECodes &Codes) {
    return Codes.Count() > 0 ? Codes.Items(0)->Value() : QString();
}

QString ExtendedDate(const TZOLTDateTimeExtended &Date) {
    return Date.DateTimeType() == TZOLTDateTimeExtendedType::dttUnknown ? QString()
                                                                        : Date.AsString();
}

// Only a single, exact date counts as a day; anything else gives an empty TDateTime, which stands
// for no onset. The type is checked first, so Single() is read only for a single date.
TDateTime ExactDay(const TZOLTDateTimeExtended &Date) {
    return Date.DateTimeType() == TZOLTDateTimeExtendedType::dttSingle &&
                   Date.Single()->ValType() == TZOLTDateTimeExtendedValueType::dvtExact
               ? Date.Single()->ExactDateTime()
               : TDateTime();
}

QString NullableDate(const TZOLTDateNullable *Date) {
    return Date && !Date->IsNull() && Date->Value().Value() >= 1
               ? DateTimeToQDate(Date->Value()).toString(QStringLiteral("MM/dd/yyyy"))
               : QString();
}

// The first merged row of the code exactly (letter case counts) becomes "U"; else a new row.
TMergedRow &MergeItem(TPage &Page, const QString &Name, const QString &Code, const QString &Extra,
                      bool FromChart) {
    // A match keeps the Name and Extra of the row that came first. With a chart row of code "I10",
    // an incoming "I10" adds no second row; it only sets FromIncoming on the chart's row, whose
    // wording stays.
    for (TMergedRow &Row : Page.Merged)
        if (Row.Code == Code) {
            Row.Action = QStringLiteral("U");
            (FromChart ? Row.FromChart : Row.FromIncoming) = true;
            return Row;
        }
    TMergedRow Row;
    Row.Name = Name;
    Row.Code = Code;
    Row.Extra = Extra;
    // A chart row starts as "U" even before a match is found. If none comes, FromIncoming stays
    // false and ApplyRow sends nothing for it.
    Row.Action = FromChart ? QStringLiteral("U") : QStringLiteral("A");
    (FromChart ? Row.FromChart : Row.FromIncoming) = true;
    Page.Merged.append(Row);
    // The reference points into the list and holds only until the next append, which may move the
    // rows. Callers must use it at once and not keep it.
    return Page.Merged.last();
}

// Decides which incoming problems reach the merged list. The others are still shown in the
// incoming list, so the user can see what was left out.
bool ProblemQualifies(HP::TProblemStatus Status) {
    switch (Status) {
    case HP::TProblemStatus::psUnknown:
    case HP::TProblemStatus::psActive:
    case HP::TProblemStatus::psChronic:
    case HP::TProblemStatus::psIntermittent:
    case HP::TProblemStatus::psRecurrent:
        return true;
    default:
        return false;
    }
}

// Translation happens only for display. Row.Action itself must stay the bare letter, because
// ApplyRow compares it with "A", "U" and "R". An unknown letter is shown as it is.
QString ActionCaption(const QString &Action) {
    if (Action == QLatin1String("A"))
        return RcText("Add");
    if (Action == QLatin1String("U"))
        return RcText("Update");
    if (Action == QLatin1String("R"))
        return RcText("Remove");
    return Action;
}

// Returns the untranslated word; Apply passes it through RcText when it builds the failure
// message.
const char *KindCaption(TKind Kind) {
    switch (Kind) {
    case TKind::rkProblems:
        return "Problem";
    case TKind::rkAllergies:
        return "Allergy";
    case TKind::rkMedications:
        return "Medication";
    }
    return "";
}

// Forwards each operation to the matching service. A client is created for the one call and
// released when the method returns, also when the call throws, so nothing is held between rows.
class TServiceTarget final : public IReconciliationTarget {
public:
    void AddProblemByCode(std::int32_t PatientID, const QString &Code) override {
        TProblemSvcClient Client;
        Client.Svc()->AddProblemByCode(PatientID, Code);
    }
    void UpdateProblemByCode(std::int32_t PatientID, const QString &Code) override {
        TProblemSvcClient Client;
        Client.Svc()->UpdateProblemByCode(PatientID, Code);
    }
    void RemoveProblemByCode(std::int32_t PatientID, const QString &Code) override {
        TProblemSvcClient Client;
        Client.Svc()->RemoveProblemByCode(PatientID, Code);
    }
    void AddDrugAllergyByRXCUI(std::int32_t PatientID, const QString &RXCUI,
                               const QString &Reaction, TDateTime Onset) override {
        TAllergySvcClient Client;
        Client.Svc()->AddDrugAllergyByRXCUI(PatientID, RXCUI, Reaction, Onset);
    }
    void RemoveAllergyByRXCUI(std::int32_t PatientID, const QString &RXCUI) override {
        TAllergySvcClient Client;
        Client.Svc()->RemoveAllergyByRXCUI(PatientID, RXCUI);
    }
    void AddMedicationByRXCUI(std::int32_t PatientID, const QString &RXCUI,
                              const QString &Instructions) override {
        TMedicationSvcClient Client;
        Client.AddMedicationByRXCUI(PatientID, RXCUI, Instructions);
    }
    void RemoveMedicationByRXCUI(std::int32_t PatientID, const QString &RXCUI) override {
        TMedicationSvcClient Client;
        Client.RemoveMedicationByRXCUI(PatientID, RXCUI);
    }
};

// Turns a row's action into at most one call on the target. An exception from the target passes
// through to Apply, which relies on that to leave the row unmarked.
void ApplyRow(TKind Kind, const TMergedRow &Row, std::int32_t PatientID,
              IReconciliationTarget &Target) {
    const bool Add = Row.Action == QLatin1String("A");
    const bool Remove = Row.Action == QLatin1String("R");
    // An update needs the code on both sides. A problem found only in the chart has "U" with
    // FromChart alone and causes no call; the same problem also found in the document has both
    // flags and calls UpdateProblemByCode.
    const bool Update = Row.Action == QLatin1String("U") && Row.FromChart && Row.FromIncoming;
    switch (Kind) {
    case TKind::rkProblems:
        if (Add)
            Target.AddProblemByCode(PatientID, Row.Code);
        else if (Update)
            Target.UpdateProblemByCode(PatientID, Row.Code);
        else if (Remove)
            Target.RemoveProblemByCode(PatientID, Row.Code);
        break;
    // There is no update branch here or for medications: an item held by both sides stays in the
    // chart as it is.
    case TKind::rkAllergies:
        if (Add)
            Target.AddDrugAllergyByRXCUI(PatientID, Row.Code, Row.Extra, Row.Onset);
        else if (Remove)
            Target.RemoveAllergyByRXCUI(PatientID, Row.Code);
        break;
    case TKind::rkMedications:
        if (Add)
            Target.AddMedicationByRXCUI(PatientID, Row.Code, Row.Extra);
        else if (Remove)
            Target.RemoveMedicationByRXCUI(PatientID, Row.Code);
        break;
    }
}

} // namespace

std::array<TPage, 3>
Reconciliation::Merge(const uHealthInfoExchangePersistentObjects::THealthInfoExchange &Incoming,
                      const THIE &Chart) {
    // For each kind the chart's items are merged before the incoming ones. That order makes the
    // chart's name and text win on a match, and leaves "A" for codes the chart lacks.
    std::array<TPage, 3> Pages;
    TPage &Problems = Pages[int(TKind::rkProblems)];
    const TProblemList &ChartProblems = *Chart.ProblemList();
    for (int i = 0; i < ChartProblems.Count(); ++i) {
        const TProblem &P = *ChartProblems[i];
        // The cells are placed by position, so their order must follow ExistingColumns for this
        // kind in the constructor: diagnosis, code, date. The same holds for the other Existing
        // and Incoming rows below.
        Problems.Existing.append(
            {{P.DiagnosisCodeName(), P.DiagnosisCode(), NullableDate(P.OnsetDate())}});
        MergeItem(Problems, P.DiagnosisCodeName(), P.DiagnosisCode(), QString(), true);
    }
    const auto &InProblems = *Incoming.ProblemList();
    for (int i = 0; i < InProblems.Count(); ++i) {
        const HP::THIEProblem &P = *InProblems.Items(i);
        const QString Code = FirstCode(*P.Codes());
        // Each incoming problem is listed whatever its status; the status test below only guards
        // the merged list.
        Problems.Incoming.append(
            {{P.Description(), Code, P.StatusAsString(), ExtendedDate(*P.DateUpdated())}});
        if (ProblemQualifies(P.Status()))
            MergeItem(Problems, P.Description(), Code, QString(), false);
    }

    TPage &Allergies = Pages[int(TKind::rkAllergies)];
    const TAllergyList &ChartAllergies = *Chart.AllergyList();
    for (int i = 0; i < ChartAllergies.Count(); ++i) {
        const TAllergy &A = *ChartAllergies[i];
        Allergies.Existing.append(
            {{A.AllergyName(), A.RXCUI(), NullableDate(A.AllergyDate()), A.AllergyReaction()}});
        MergeItem(Allergies, A.AllergyName(), A.RXCUI(), A.AllergyReaction(), true);
    }
    const auto &InAllergies = *Incoming.AllergyList();
    for (int i = 0; i < InAllergies.Count(); ++i) {
        const HA::THIEAllergy &A = *InAllergies.Items(i);
        const QString Code = FirstCode(*A.Codes());
        Allergies.Incoming.append(
            {{A.Allergen(), Code, RcText("Active"), ExtendedDate(*A.StartDate()), A.Reaction()}});
        if (A.Status() == HA::TAllergyStatus::asUnknown ||
            A.Status() == HA::TAllergyStatus::asCurrent) {
            TMergedRow &Row = MergeItem(Allergies, A.Allergen(), Code, A.Reaction(), false);
            // Only a row that will be added needs an onset, since ApplyRow hands it to
            // AddDrugAllergyByRXCUI. A row matched with the chart keeps its action "U" and gets
            // none.
            if (Row.Action == QLatin1String("A") && Row.Onset.Value() == 0)
                Row.Onset = ExactDay(*A.StartDate());
        }
    }

    TPage &Medications = Pages[int(TKind::rkMedications)];
    const TMedicationList &ChartMedications = *Chart.MedicationList();
    for (int i = 0; i < ChartMedications.Count(); ++i) {
        const TMedication &M = *ChartMedications[i];
        Medications.Existing.append(
            {{M.DrugName(), M.RXCUI(), NullableDate(M.StartDate()), M.Instructions()}});
        MergeItem(Medications, M.DrugName(), M.RXCUI(), M.Instructions(), true);
    }
    const auto &InMedications = *Incoming.MedicationList();
    for (int i = 0; i < InMedications.Count(); ++i) {
        const auto &M = *InMedications.Items(i);
        const QString Code = FirstCode(*M.Drug()->Codes());
        Medications.Incoming.append({{M.Drug()->ProductName(), Code, M.Status(),
                                      ExtendedDate(*M.StartDate()), M.Direction()->Description()}});
        // The status is compared as text, letter case included, so any value but "Removed" is
        // merged, an empty one too. The merged row takes the directions as a single line, and that
        // text is what AddMedicationByRXCUI receives; the incoming list shows the description
        // instead.
        if (M.Status() != QLatin1String("Removed"))
            MergeItem(Medications, M.Drug()->ProductName(), Code, M.Direction()->AsSingleLine(),
                      false);
    }
    return Pages;
}

std::unique_ptr<IReconciliationTarget> Reconciliation::NewServiceTarget() {
    return std::make_unique<TServiceTarget>();
}

void Reconciliation::Apply(std::array<TPage, 3> &Pages, std::int32_t PatientID,
                           IReconciliationTarget &Target) {
    // Collects only what this pass applied, so after a second OK the message doesn't repeat rows
    // from the first.
    QStringList Done;
    for (TKind Kind : {TKind::rkProblems, TKind::rkAllergies, TKind::rkMedications})
        for (TMergedRow &Row : Pages[int(Kind)].Merged) {
            // Without a code there is nothing to find the chart's item by.
            if (Row.Applied || Row.Code.isEmpty())
                continue;
            try {
                ApplyRow(Kind, Row, PatientID, Target);
            } catch (const EAbort &) {
                // EAbort is the silent exception of the RTL. It must be caught before Exception,
                // its base class, or it would be wrapped into a visible error message.
                throw;
            } catch (const Exception &E) {
                // Reads like "Problem Asthma (J45)": the kind, then the row's name, then its code.
                const QString What = RcText(KindCaption(Kind)) + QStringLiteral(" ") + Row.Name +
                                     QStringLiteral(" (") + Row.Code + QStringLiteral(")");
                QString Message = RcText("%1 could not be applied: %2").arg(What, E.Message());
                Message +=
                    QStringLiteral("\n\n") +
                    (Done.isEmpty() ? RcText("Nothing else was applied.")
                                    : RcText("Applied: %1.").arg(Done.join(QStringLiteral("; "))));
                Message += QStringLiteral("\n\n") + RcText("OK applies the rows that are left.");
                // Leaves both loops, so later rows and kinds aren't tried in this pass. The failed
                // row keeps Applied false and is the first one tried at the next OK.
                throw Exception(Message);
            }
            // Set only once ApplyRow has returned without an exception. Rows that needed no call
            // are marked too. The mark keeps a later pass from sending the same change twice.
            Row.Applied = true;
            Done.append(Row.Name + QStringLiteral(" (") + ActionCaption(Row.Action) +
                        QStringLiteral(")"));
        }
}

// -- the window

TfrmReconciliationMain::TfrmReconciliationMain(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FClient(std::make_unique<THealthInfoExchangeSvcClient>())
    , FTarget(NewServiceTarget()) {
    SetCaption(RcText("Reconcile Clinical Information"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    SetClientWidth(1000);
    SetClientHeight(600);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain, 1);
    // One entry per page, in the order of TKind, because the loop below uses the index for Lists
    // and casts it to TKind. Name becomes part of the object names, for example "tabProblems",
    // "tlsMergedProblems" and "btnRemoveProblems".
    const struct {
        const char *Page, *Existing, *Item;
        std::initializer_list<const char *> IncomingColumns, ExistingColumns, MergedColumns;
        const char *Name;
    } Pages[] = {
        {"Problems",
         "Existing Active Problems",
         "Diagnosis",
         {"Diagnosis", "Code", "Status", "Date"},
         {"Diagnosis", "Code", "Date"},
         {"Diagnosis", "Code", "Action"},
         "Problems"},
        {"Allergies",
         "Existing Active Allergies",
         "Allergy",
         {"Allergy", "Code", "Status", "Date", "Reaction"},
         {"Allergy", "Code", "Date", "Reaction"},
         {"Allergy", "Code", "Action", "Reaction"},
         "Allergies"},
        {"Medications",
         "Existing Active Medications",
         "Medication",
         {"Medication", "Code", "Status", "Date", "Instructions"},
         {"Medication", "Code", "Date", "Instructions"},
         {"Medication", "Code", "Action", "Instructions"},
         "Medications"},
    };
    const auto NewList = [this](QWidget *Parent, const QString &Name,
                                std::initializer_list<const char *> Columns) {
        // The form owns the list, while the box given as Parent is where it is shown.
        auto *List = new TdxTreeList(this);
        List->SetName(Name);
        List->setParent(Parent);
        List->SetOption(TTreeListOption::aoRowSelect, true);
        List->SetShowRoot(false);
        for (const char *Caption : Columns) {
            TTreeListColumn *Column = List->CreateColumn();
            Column->SetCaption(RcText(Caption));
            Column->SetReadOnly(true);
            const QLatin1String Name(Caption);
            // The width is chosen by the untranslated caption, so a translation can't change it.
            Column->SetWidth(Name == QLatin1String("Code") || Name == QLatin1String("Action") ||
                                     Name == QLatin1String("Status")
                                 ? 70
                             : Name == QLatin1String("Date") ? 80
                                                             : 140);
        }
        return List;
    };
    for (int i = 0; i < 3; ++i) {
        const auto &P = Pages[i];
        auto *Page = new QWidget(pgcMain);
        Page->setObjectName(QStringLiteral("tab") + QLatin1String(P.Name));
        // The two sources side by side, what comes of them below.
        auto *Rows = new QVBoxLayout(Page);
        auto *Sources = new QHBoxLayout;
        Rows->addLayout(Sources, 1);
        // Captures by reference the Page of the current turn, so it may be called only inside the
        // loop body. Each box gets stretch 1, which shares the room evenly among its neighbours.
        const auto Group = [&](const char *Caption, QBoxLayout *Into) {
            auto *Box = new QGroupBox(RcText(Caption), Page);
            auto *BoxLayout = new QVBoxLayout(Box);
            BoxLayout->setContentsMargins(4, 4, 4, 4);
            Into->addWidget(Box, 1);
            return Box;
        };
        QGroupBox *IncomingBox = Group("Incoming Transition of Care", Sources);
        Lists[i].Incoming = NewList(
            IncomingBox, QStringLiteral("tlsIncoming") + QLatin1String(P.Name), P.IncomingColumns);
        IncomingBox->layout()->addWidget(Lists[i].Incoming);
        QGroupBox *ExistingBox = Group(P.Existing, Sources);
        Lists[i].Existing = NewList(
            ExistingBox, QStringLiteral("tlsExisting") + QLatin1String(P.Name), P.ExistingColumns);
        ExistingBox->layout()->addWidget(Lists[i].Existing);
        QGroupBox *MergedBox = Group("Merged Results", Rows);
        Lists[i].Merged = NewList(MergedBox, QStringLiteral("tlsMerged") + QLatin1String(P.Name),
                                  P.MergedColumns);
        MergedBox->layout()->addWidget(Lists[i].Merged);
        // The merged medications' instructions are applied, not shown.
        if (i == int(TKind::rkMedications))
            Lists[i].Merged->Columns(3)->SetVisible(false);
        auto *Remove = new QPushButton(RcText("Remove"), MergedBox);
        Remove->setObjectName(QStringLiteral("btnRemove") + QLatin1String(P.Name));
        // The click handler runs long after the loop has ended, so it captures its own copy of the
        // kind and not the loop variable.
        const TKind Kind = TKind(i);
        QObject::connect(Remove, &QPushButton::clicked, this,
                         [this, Kind] { Guarded([&] { RemoveClick(Kind); }); });
        MergedBox->layout()->addWidget(Remove);
    }
    // Problems first, as the pages were filled.
    pgcMain->addTab(pgcMain->findChild<QWidget *>(QStringLiteral("tabProblems")),
                    RcText("Problems"));
    // The tabs don't follow TKind from here on: Medications is tab 1 but index 2 in FPages and
    // Lists. The current tab's index must therefore not be used as a kind. The pages are found by
    // the object names set above, so a renamed table entry must be changed here too.
    pgcMain->addTab(pgcMain->findChild<QWidget *>(QStringLiteral("tabMedications")),
                    RcText("Medications"));
    pgcMain->addTab(pgcMain->findChild<QWidget *>(QStringLiteral("tabAllergies")),
                    RcText("Allergies"));
    pgcMain->setCurrentIndex(0);
}

// Defined here and not in the header, because the unique_ptr members point to types the header
// only declares, and deleting them needs the full types.
TfrmReconciliationMain::~TfrmReconciliationMain() = default;

// The former target is destroyed. The new one must not be null, since GoodClick dereferences it
// without a test.
void TfrmReconciliationMain::SetTarget(std::unique_ptr<IReconciliationTarget> Target) {
    FTarget = std::move(Target);
}

void TfrmReconciliationMain::Open(std::int32_t PatientID, const QString &PatientName, QWidget *,
                                  std::unique_ptr<THealthInfoExchange> IncomingHIE) {
    FPatientID = PatientID;
    FPatientName = PatientName;
    SetCaption(Caption() + QStringLiteral(" - ") + PatientName);
    // The window takes ownership of the document. It must not be null, because Merge gets it by
    // reference.
    FIncoming = std::move(IncomingHIE);
    FChart = FClient->Svc()->GetHIE(PatientID);
    // Replaces all three pages, so actions and Applied marks start afresh with each document.
    FPages = Merge(*FIncoming, *FChart);
    // The lists are filled before the window is shown, so it opens complete.
    FillLists();
    ClassFormShow();
}

void TfrmReconciliationMain::FillLists() {
    for (int i = 0; i < 3; ++i) {
        // Cell c goes into column c, so a row needs no knowledge of captions. Clearing first lets
        // the lists be filled again.
        const auto Fill = [](TdxTreeList *List, const QList<TListRow> &Rows) {
            List->BeginUpdate();
            List->ClearNodes();
            for (const TListRow &Row : Rows) {
                TTreeListNode *Node = List->Add();
                for (int c = 0; c < Row.Cells.size(); ++c)
                    Node->SetStrings(c, Row.Cells[c]);
            }
            List->EndUpdate();
        };
        Fill(Lists[i].Incoming, FPages[i].Incoming);
        Fill(Lists[i].Existing, FPages[i].Existing);
        FillMerged(TKind(i));
    }
}

void TfrmReconciliationMain::FillMerged(TKind Kind) {
    TdxTreeList *List = Lists[int(Kind)].Merged;
    // ClearNodes destroys the focused node, so its position is remembered as a number. Rows are
    // never taken out of Merged while the window works on it, so the same index finds the same row
    // again after a redraw.
    const int Focused = List->FocusedNode() ? List->FocusedNode()->Index() : -1;
    List->BeginUpdate();
    List->ClearNodes();
    for (const TMergedRow &Row : FPages[int(Kind)].Merged) {
        TTreeListNode *Node = List->Add();
        Node->SetStrings(0, Row.Name);
        Node->SetStrings(1, Row.Code);
        Node->SetStrings(2, ActionCaption(Row.Action));
        Node->SetStrings(3, Row.Extra);
    }
    List->EndUpdate();
    if (Focused >= 0 && Focused < List->Count())
        List->SetFocusedNode(List->Items(Focused));
}

void TfrmReconciliationMain::RemoveClick(TKind Kind) {
    TTreeListNode *Node = Lists[int(Kind)].Merged->FocusedNode();
    if (!Node)
        return;
    // The node's index is also the row's index, because FillMerged adds one node per row in list
    // order. Skipping or reordering rows there would make this mark the wrong one.
    TMergedRow &Row = FPages[int(Kind)].Merged[Node->Index()];
    // An applied row has been dealt with and Apply won't visit it again, so a new mark on it would
    // have no effect.
    if (Row.Applied)
        return;
    // The row stays in the list and shows "Remove"; the chart is changed only when OK runs Apply.
    Row.Action = QStringLiteral("R");
    FillMerged(Kind);
}

void TfrmReconciliationMain::GoodClick() {
    // Must come before the inherited handling. If Apply throws, the base GoodClick isn't reached,
    // and a further OK continues with the rows not yet marked as applied.
    Apply(FPages, FPatientID, *FTarget);
    TfrmZOLTChoice::GoodClick();
}
