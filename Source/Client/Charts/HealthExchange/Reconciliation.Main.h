#pragma once

#include "uZOLTChoice.h"

#include "RTL/DateTime.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QTabWidget;
class TdxTreeList;
class THIE;
class THealthInfoExchangeSvcClient;

namespace uHealthInfoExchangePersistentObjects {
class THealthInfoExchange;
}

// The merge of a received document with the chart, by code only: what reconciliation shows
// and applies. Headless, so that its rules are tested without the window.
namespace Reconciliation {

enum class TKind { rkProblems, rkAllergies, rkMedications };

// "A" add, "U" update, "R" remove.
struct TMergedRow {
    QString Name, Code, Extra;
    QString Action;
    bool FromChart = false, FromIncoming = false;
    // The document's onset of an incoming allergy; 0 when it gives none.
    TDateTime Onset;
    // Done by an earlier OK whose pass stopped later on.
    bool Applied = false;
};

struct TListRow {
    QStringList Cells;
};

// One kind's three lists.
struct TPage {
    QList<TListRow> Incoming, Existing;
    QList<TMergedRow> Merged;
};

// The three pages of a document against the chart's record.
std::array<TPage, 3>
Merge(const uHealthInfoExchangePersistentObjects::THealthInfoExchange &Incoming, const THIE &Chart);

// What applying calls, one operation per row: the chart's services by code.
class IReconciliationTarget {
public:
    virtual ~IReconciliationTarget() = default;
    virtual void AddProblemByCode(std::int32_t PatientID, const QString &Code) = 0;
    virtual void UpdateProblemByCode(std::int32_t PatientID, const QString &Code) = 0;
    virtual void RemoveProblemByCode(std::int32_t PatientID, const QString &Code) = 0;
    virtual void AddDrugAllergyByRXCUI(std::int32_t PatientID, const QString &RXCUI,
                                       const QString &Reaction, TDateTime Onset) = 0;
    virtual void RemoveAllergyByRXCUI(std::int32_t PatientID, const QString &RXCUI) = 0;
    virtual void AddMedicationByRXCUI(std::int32_t PatientID, const QString &RXCUI,
                                      const QString &Instructions) = 0;
    virtual void RemoveMedicationByRXCUI(std::int32_t PatientID, const QString &RXCUI) = 0;
};

// The services of the session.
std::unique_ptr<IReconciliationTarget> NewServiceTarget();

// Applies problems, then allergies, then medications, each row once: rows applied before are
// skipped, so that OK after a failure completes the rest. An update is sent only for a code
// both the chart and the document hold; a row without a code is left alone. A failure raises
// an Exception that names the rows applied in this pass and the row that failed.
void Apply(std::array<TPage, 3> &Pages, std::int32_t PatientID, IReconciliationTarget &Target);

} // namespace Reconciliation

// "Reconcile Clinical Information": the incoming items beside the chart's active ones and the
// merged list per kind; "Remove" marks a merged row, OK applies them.
class TfrmReconciliationMain : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmReconciliationMain, TfrmZOLTChoice)

public:
    using THealthInfoExchange = uHealthInfoExchangePersistentObjects::THealthInfoExchange;

    explicit TfrmReconciliationMain(TComponent *AOwner);
    ~TfrmReconciliationMain() override;

    // Takes the document, fetches the chart's record, fills the pages and shows the window.
    void Open(std::int32_t PatientID, const QString &PatientName, QWidget *ParentForm,
              std::unique_ptr<THealthInfoExchange> IncomingHIE);
    void GoodClick() override;
    // The focused merged row of the page is marked "R".
    void RemoveClick(Reconciliation::TKind Kind);

    // What OK applies through; the session's services unless replaced (tests).
    void SetTarget(std::unique_ptr<Reconciliation::IReconciliationTarget> Target);
    const std::array<Reconciliation::TPage, 3> &Pages() const { return FPages; }

    QTabWidget *pgcMain = nullptr;
    struct TPageWidgets {
        TdxTreeList *Incoming = nullptr;
        TdxTreeList *Existing = nullptr;
        TdxTreeList *Merged = nullptr;
    };
    std::array<TPageWidgets, 3> Lists;

private:
    void FillLists();
    void FillMerged(Reconciliation::TKind Kind);

    std::int32_t FPatientID = 0;
    QString FPatientName;
    std::unique_ptr<THealthInfoExchange> FIncoming;
    std::unique_ptr<THIE> FChart;
    std::unique_ptr<THealthInfoExchangeSvcClient> FClient;
    std::unique_ptr<Reconciliation::IReconciliationTarget> FTarget;
    std::array<Reconciliation::TPage, 3> FPages;
};
