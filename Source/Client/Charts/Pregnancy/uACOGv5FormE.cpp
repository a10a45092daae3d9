/*
 * Builds and fills one printed page from a single row of the ChPrgncy5 query. The constructor
 * fetches the page's check boxes and labels by name and makes the query; PageBeforePrint then
 * hands FillForm to PrintOwnRow as the step that writes the row onto the page. The stems from
 * Topics() drive both the constructor and FillForm, so one stem ties together a check box, two
 * labels and the date column.
 */
#include "uACOGv5FormE.h"

#include "uACOGv5Data.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"

KV_DEFINE_CLASS(TfrmACOGv5FormE, TfrmPregnancyRecordPage)

TfrmACOGv5FormE::TfrmACOGv5FormE(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormE")) {
    SetCaption(QStringLiteral("frmACOGv5FormE"));
    boxRequests = Label(QStringLiteral("PREGREQUESTS"));
    qryChPrgncy5 = NewPregnancyQuery(QStringLiteral("ChPrgncy5"));
    // Every topic has its box, date and text on the layout.
    for (const QString &Topic : Topics()) {
        CheckBox(Topic);
        Label(Topic + QStringLiteral("DATE"));
        Label(Topic + QStringLiteral("NFD"));
    }
}

TfrmACOGv5FormE::~TfrmACOGv5FormE() = default;

const QStringList &TfrmACOGv5FormE::Topics() {
    static const QStringList Stems = {
        // First trimester.
        "FTHIV", "FTRISKFACTORS", "FTCOURSEOFCARE", "FTNUTRITION", "FTTOXOPLASMOSIS",
        "FTSEXUALACTIVITY", "FTEXERCISE", "FTWORKHAZ", "FTTRAVEL", "FTTOBACCO", "FTALCOHOL",
        "FTILLICITDRUGS", "FTMEDICATIONS", "FTULTRASOUND", "FTDOMESTICVIOLENCE", "FTSEATBELTUSE",
        "FTCLASSES",
        // Second trimester.
        "STPRETERMLABOR", "STABNORMALLABS", "STFLUVACCINE", "STPEDIATRICIAN", "STPOSTPARTUM",
        // Third trimester.
        "TTANESTHESIA", "TTFETALMOVEMENT", "TTLABORSIGNS", "TTVBAC", "TTHYPERTENSION", "TTPOSTTERM",
        "TTCIRCUMCISION", "TTBREASTFEEDING", "TTPOSTDEPR", "TTNEWBORNCARSEAT", "TTFAMILYLEAVE"};
    return Stems;
}

void TfrmACOGv5FormE::PageBeforePrint() {
    PrintOwnRow(*qryChPrgncy5, [this] { FillForm(); });
}

void TfrmACOGv5FormE::FillForm() {
    const TDataSet &Row = *qryChPrgncy5;
    // The dates, the further-discussion texts and the two consent lines.
    FillFromRow(Row);
    FillPatientName();
    // The tick is derived from the date alone: FTHIV is ticked when FTHIVDATE holds a value and
    // cleared when it is null, even if FTHIVNFD has text.
    for (const QString &Topic : Topics())
        SetCheck(Topic, !Row.FieldByName(Topic + QStringLiteral("DATE"))->IsNull());
}
