/*
 * Fills one page of the antepartum record from a single row of the page's own query. Control
 * enters at PageBeforePrint, which hands FillForm to PrintOwnRow as a callback. FillForm runs
 * FillFromRow first and then sets the labels and check boxes whose text or tick must be worked out
 * from the stored value. Three tables of column names drive most of that work, and the layout's
 * control names are built from the same column names, so table, query and layout have to agree.
 */
#include "uACOGv5FormB.h"

#include "uACOGv5Data.h"

#include "uUserData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"

KV_DEFINE_CLASS(TfrmACOGv5FormB, TfrmPregnancyRecordPage)

namespace {

// Genetic screening and infection history: an X under YES or NO each.
const char *const YesNoItems[] = {"GSPATIENTOVER35",
                                  "GSTHALASSEMIA",
                                  "GSNEURALTUBEDEFECT",
                                  "GSCONGENITALHEARTDEFECT",
                                  "GSDOWNSYNDROME",
                                  "GSTAYSACHS",
                                  "GSCANAVANDISEASE",
                                  "GSSICKLECELLDISEASE",
                                  "GSHEMOPHILIA",
                                  "GSMUSCULARDYSTROPHY",
                                  "GSCYSTICFIBROSIS",
                                  "GSHUNTINGTONSCHOREA",
                                  "GSMENTALRETARDATION",
                                  "GSTESTEDFRAGILEX",
                                  "GSOTHERINHERITED",
                                  "GSMATERNALMETABOLIC",
                                  "GSPATIENTCHILDDEFECT",
                                  "GSRECURRENTLOSS",
                                  "GSMEDICATIONS",
                                  "GSOTHER",
                                  "IHEXPOSEDTOTB",
                                  "IHGENITALHERPES",
                                  "IHRASH",
                                  "IHHISTORYOFSTD",
                                  "IHOTHER"};

// Examination items answered with a code: a box per answer, ticked for the code stored.
struct TCodedItem {
    // Both the column read from the row and the first part of the names of its check boxes.
    const char *Column;
    // One character for each possible answer, not one code of several letters: "GPB" for PESPINES
    // stands for the boxes PESPINES_G, PESPINES_P and PESPINES_B. The loop in FillForm stops at
    // the terminating zero, so the lists may differ in length.
    const char *Codes;
};
const TCodedItem CodedItems[] = {{"PEHEENT", "NA"},
                                 {"PEFUNDI", "NA"},
                                 {"PETEETH", "NA"},
                                 {"PETHYROID", "NA"},
                                 {"PEBREASTS", "NA"},
                                 {"PELUNGS", "NA"},
                                 {"PEHEART", "NA"},
                                 {"PEABDOMEN", "NA"},
                                 {"PEEXTREMITIES", "NA"},
                                 {"PESKIN", "NA"},
                                 {"PELYMPHNODES", "NA"},
                                 {"PEADNEXA", "NM"},
                                 {"PERECTUM", "NA"},
                                 {"PEDIAGCONJUGATE", "RX"},
                                 {"PESPINES", "GPB"},
                                 {"PESUBPUBICARCH", "NWO"},
                                 {"PEGYNECOIDPELVICTYPE", "YX"}};

// Findings that stand on their own: a box each, ticked when its flag reads yes.
const char *const FindingItems[] = {"PEVULVANORMAL",    "PEVULVACONDYLOMA",     "PEVULVALESIONS",
                                    "PEVAGINANORMAL",   "PEVAGINAINFLAMMATION", "PEVAGINADISCHARGE",
                                    "PECERVIXNORMAL",   "PECERVIXINFLAMMATION", "PECERVIXLESIONS",
                                    "PEUTERUSFIBROIDS", "PESACRUMCONCAVE",      "PESACRUMSTRAIGHT",
                                    "PESACRUMANTERIOR"};

} // namespace

// The comment labels are looked up by their layout names here, once, and kept in public pointers
// so that the job can reach them without knowing those names. Renaming one in the layout means
// changing it here too.
TfrmACOGv5FormB::TfrmACOGv5FormB(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormB")) {
    SetCaption(QStringLiteral("frmACOGv5FormB"));
    boxSymptoms = Label(QStringLiteral("SYMPTOMSSINCELMP"));
    boxInfectionComments = Label(QStringLiteral("IHCOMMENTS"));
    boxGeneticComments = Label(QStringLiteral("GSCOMMENTS"));
    boxExamComments = Label(QStringLiteral("PECOMMENTS"));
    qryChPrgncy2 = NewPregnancyQuery(QStringLiteral("ChPrgncy2"));
}

TfrmACOGv5FormB::~TfrmACOGv5FormB() = default;

void TfrmACOGv5FormB::PageBeforePrint() {
    // The fill is passed as a callback, so PrintOwnRow decides when it runs; FillForm itself
    // neither opens nor positions the query.
    PrintOwnRow(*qryChPrgncy2, [this] { FillForm(); });
}

QString TfrmACOGv5FormB::YesMark(const QString &Flag) {
    return FlagIsTrue(Flag) ? QStringLiteral("X") : QString();
}

QString TfrmACOGv5FormB::NoMark(const QString &Flag) {
    // The empty test keeps an unanswered item from being printed as a NO. Any other text that
    // FlagIsTrue does not accept counts as a NO.
    return !Flag.isEmpty() && !FlagIsTrue(Flag) ? QStringLiteral("X") : QString();
}

void TfrmACOGv5FormB::FillForm() {
    const TDataSet &Row = *qryChPrgncy2;
    // Goes first so that the steps below have the last word on any label that both set.
    FillFromRow(Row);

    for (const char *Column : YesNoItems) {
        const QString Flag = Text(Row, Column);
        // Both marks are written for each item, blank ones included, so a column such as IHRASH
        // always sets IHRASH_YES and IHRASH_NO together.
        SetLabel(QLatin1String(Column) + QStringLiteral("_YES"), YesMark(Flag));
        SetLabel(QLatin1String(Column) + QStringLiteral("_NO"), NoMark(Flag));
    }

    const QString Height = NumberText(Row, "PEHEIGHT");
    // The unit is added only to a recorded height: "64" prints as "64 in", while an empty one
    // leaves no stray unit on the page.
    SetLabel(QStringLiteral("PEHEIGHT"), Height.isEmpty() ? QString() : Height + " in");
    const QString Systolic = NumberText(Row, "PEBPSYS");
    const QString Diastolic = NumberText(Row, "PEBPDIA");
    // The slash stays when just one reading is present, which shows which one is missing: 120
    // alone gives "120/" and 80 alone gives "/80". With neither, the label is blank.
    SetLabel(QStringLiteral("PEBP"), Systolic.isEmpty() && Diastolic.isEmpty()
                                         ? QString()
                                         : Systolic + QLatin1Char('/') + Diastolic);

    for (const TCodedItem &Item : CodedItems) {
        // The whole stored text is compared with each single character, case included. A stored
        // "P" in PESPINES ticks PESPINES_P and unticks the other two; an empty value or a code not
        // in the list leaves all the item's boxes unticked.
        const QString Stored = Text(Row, Item.Column);
        for (const char *Code = Item.Codes; *Code; ++Code)
            SetCheck(QLatin1String(Item.Column) + QLatin1Char('_') + QLatin1Char(*Code),
                     Stored == QLatin1Char(*Code));
    }
    for (const char *Column : FindingItems)
        SetCheck(QLatin1String(Column), FlagIsTrue(Text(Row, Column)));

    // One user lookup object serves both signatures and lasts until the end of the fill.
    TdatUserData Users;
    SetLabel(QStringLiteral("GSIHSIGNEDUSERID"),
             SignatureText(Users, Row, "GSIHSIGNEDUSERID", "GSIHSIGNEDDATETIME"));
    SetLabel(QStringLiteral("PESIGNEDUSERID"),
             SignatureText(Users, Row, "PESIGNEDUSERID", "PESIGNEDDATETIME"));
}
