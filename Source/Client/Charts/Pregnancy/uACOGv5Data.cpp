/*
 * Builds the antepartum record as a print job: it opens the shared queries, works out how many
 * pages the visits and earlier pregnancies need, creates the pages in print order and places the
 * long comments. Each comment is measured against its box as soon as the box's page exists, and
 * one that does not fit goes to a single overflow page that is appended last. The visit and
 * earlier-pregnancy queries stay open after Init, because the pages read them in turn while
 * printing. The measuring helpers are also used by pages that split a comment between two areas.
 */
#include "uACOGv5Data.h"

#include "uACOGv5FormA.h"
#include "uACOGv5FormB.h"
#include "uACOGv5FormC.h"
#include "uACOGv5FormD.h"
#include "uACOGv5FormE.h"
#include "uPregnancyCommentOverflow.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "RTL/Strings.h"

#include <QLoggingCategory>
#include <QRect>
#include <QRegularExpression>

KV_DEFINE_CLASS(TdatACOGv5, TdatPregnancyRecordJob)

namespace {

// The QtInfoMsg threshold keeps this category's debug output off unless a logging rule turns it
// on.
Q_LOGGING_CATEGORY(lcACOGv5, "kelva.charts.pregnancy.print", QtInfoMsg)

constexpr int PastPregnanciesPerPage = 7;
constexpr int VisitsPerPage = 15;

// What is left after a whole number of pages, as one more page; at least one.
int PagesFor(int Count, int PerPage) {
    // Rounds up in whole numbers. At seven a page, 7 items give 13 / 7 = 1 page and 8 give 14 / 7
    // = 2; 0 items give 0, which max raises to 1 so that the form still prints with empty rows.
    return std::max(1, (Count + PerPage - 1) / PerPage);
}

TZOLTAbstractQuery *ACOGv5Query(TComponent *Owner, const char *Name, const QString &Sql) {
    // The query belongs to Owner, which is why the job keeps plain pointers to its queries and has
    // no deletes of its own.
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    Query->SQL()->SetText(Sql);
    return Query;
}

TRptUnit ACOGv5BoxWidth(const TQRCustomLabel &Box) {
    // Box sizes are in inches while TextHeight works in report units, so both sides of a
    // comparison must go through this conversion.
    return RptFromInches(Box.Width);
}

TRptUnit ACOGv5BoxHeight(const TQRCustomLabel &Box) {
    return RptFromInches(Box.Height);
}

} // namespace

bool ACOGv5TextFits(const QString &Text, const TQRCustomLabel &Box) {
    // Text exactly as tall as the box still counts as fitting.
    return TRptTextMeasure::TextHeight(Box.Font()->PageFont(), Text, ACOGv5BoxWidth(Box)) <=
           ACOGv5BoxHeight(Box);
}

QStringList ACOGv5SplitLines(const QString &Text) {
    // The pair has to come first in the pattern. With a lone carriage return tried first, each CR
    // LF would split twice and put an empty line between every two lines.
    static const QRegularExpression LineEnd(QStringLiteral("\r\n|\r|\n"));
    // Splitting an empty string would give one empty line; callers get no lines instead. Blank
    // lines within a comment are kept as empty entries.
    if (Text.isEmpty())
        return {};
    return Text.split(LineEnd);
}

int ACOGv5LinesThatFit(const QStringList &Lines, const TQRCustomLabel &Box) {
    QString Built;
    for (int i = 0; i < Lines.size(); ++i) {
        if (!Built.isEmpty())
            Built += QStringLiteral("\r\n");
        Built += Lines[i];
        // Where the measuring stood: for whoever traces a layout, never in the log client.
        const QRect Before(0, 0, ACOGv5BoxWidth(Box), ACOGv5BoxHeight(Box));
        qCDebug(lcACOGv5) << "ARect before" << Before;
        // The whole text so far is measured again at each step, because a long line may wrap into
        // several and a count of lines would not tell the height.
        const TRptUnit Needed =
            TRptTextMeasure::TextHeight(Box.Font()->PageFont(), Built, ACOGv5BoxWidth(Box));
        qCDebug(lcACOGv5) << "ARect after" << QRect(0, 0, ACOGv5BoxWidth(Box), Needed);
        if (Needed > ACOGv5BoxHeight(Box))
            return i;
    }
    return int(Lines.size());
}

TdatACOGv5::TdatACOGv5(TComponent *AOwner)
    : TdatPregnancyRecordJob(AOwner)
    , FOptions(std::make_unique<TACOGv5Options>()) {
    SetFormName(QStringLiteral("datACOGv5"));
    // The left join keeps a visit whose doctor has no matching row; its name columns are then
    // null. Date order matters because the pages take the visits one after another.
    qryChPrgncyDtail = ACOGv5Query(
        this, "qryChPrgncyDtail",
        QStringLiteral("SELECT CHPRGNCYDTAIL.*, DOCTORS.FIRSTNAME, DOCTORS.MIDDLENAME, "
                       "DOCTORS.LASTNAME FROM CHPRGNCYDTAIL\n"
                       "LEFT JOIN DOCTORS ON DOCTORS.DOCTORID = CHPRGNCYDTAIL.DOCTORID\n"
                       "WHERE CHPRGNCYDTAIL.PREGNANCYID = :PregnancyID\n"
                       "ORDER BY CHPRGNCYDTAIL.RECORDDATE"));
    // Gathers the long comments of all the forms in one row, which comes back only when the
    // pregnancy has a row in each of the six tables.
    qryComments = ACOGv5Query(
        this, "qryComments",
        QStringLiteral(
            "SELECT CHPRGNCY1.GENCOMMENTS, CHPRGNCY1.DHCOMMENTS1, CHPRGNCY2.SYMPTOMSSINCELMP, "
            "CHPRGNCY2.IHCOMMENTS, CHPRGNCY2.GSCOMMENTS, CHPRGNCY2.PECOMMENTS, "
            "CHPRGNCY3.PREGPROBLEMS, CHPRGNCY3.PREGCOMMENTS, CHPRGNCY4.LABCOMMENTS, "
            "CHPRGNCY5.PREGREQUESTS, CHPRGNCYPOST2.ICGENERALHEALTH, "
            "CHPRGNCYPOST2.ICREPRODUCTIVEHEALTH, CHPRGNCYPOST2.MISCCOMMENTS FROM CHPRGNCY1\n"
            "INNER JOIN CHPRGNCY2 ON CHPRGNCY2.PREGNANCYID = CHPRGNCY1.PREGNANCYID\n"
            "INNER JOIN CHPRGNCY3 ON CHPRGNCY3.PREGNANCYID = CHPRGNCY1.PREGNANCYID\n"
            "INNER JOIN CHPRGNCY4 ON CHPRGNCY4.PREGNANCYID = CHPRGNCY1.PREGNANCYID\n"
            "INNER JOIN CHPRGNCY5 ON CHPRGNCY5.PREGNANCYID = CHPRGNCY1.PREGNANCYID\n"
            "INNER JOIN CHPRGNCYPOST2 ON CHPRGNCYPOST2.PREGNANCYID = CHPRGNCY1.PREGNANCYID\n"
            "WHERE CHPRGNCY1.PREGNANCYID = :PregnancyID"));
    // Newest delivery first, leaving out the pregnancy being printed and deleted ones. The test
    // for a delivery date also lets Form A format that date without a null check.
    qryChPrgncyPast =
        ACOGv5Query(this, "qryChPrgncyPast",
                    QStringLiteral("SELECT * FROM CHPRGNCY\n"
                                   "WHERE PATIENTID = :PatientID AND PREGNANCYID <> :PregnancyID "
                                   "AND ACTUALDELIVERYDATE IS NOT NULL AND RECORDDELETED = 'F'\n"
                                   "ORDER BY ACTUALDELIVERYDATE DESC"));
}

TdatACOGv5::~TdatACOGv5() = default;

QString TdatACOGv5::Comment(const char *Column) const {
    // Without a row every comment reads as empty, which fits any box, so the boxes print blank and
    // no overflow page is made.
    if (!qryComments->Active() || qryComments->Eof())
        return QString();
    return qryComments->FieldByName(QLatin1String(Column))->AsString();
}

void TdatACOGv5::Init(int APatientID, int ADoctorID, const QString &APregnancyID) {
    if (!ReadHeader(APatientID, ADoctorID, APregnancyID))
        throw Exception(ClassName() +
                        QStringLiteral(".FindACOGEncounter: could not find patient."));

    // These stay open when Init ends: the record counts and comments are read below, and the
    // visits again at printing.
    for (TZOLTAbstractQuery *Query : {qryChPrgncyDtail, qryComments}) {
        Query->Close();
        Query->ParamByName(QStringLiteral("PregnancyID"))->SetAsString(PregnancyID);
        Query->Open();
    }
    qryChPrgncyPast->Close();
    qryChPrgncyPast->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    qryChPrgncyPast->ParamByName(QStringLiteral("PregnancyID"))->SetAsString(PregnancyID);
    qryChPrgncyPast->Open();

    // Eight earlier pregnancies give two Form A pages. The count must be known before the pages
    // are added, since pages print in the order they are added.
    FFormACount = PagesFor(qryChPrgncyPast->RecordCount(), PastPregnanciesPerPage);
    FFirstFormA = AddPage<TfrmACOGv5FormA>(this);
    for (int i = 1; i < FFormACount; ++i)
        AddPage<TfrmACOGv5FormA>(this);
    // Only the first Form A page receives the general comments; further ones exist for their rows
    // of earlier pregnancies.
    FitCommentOrOverflow(1, Comment("GENCOMMENTS"), QStringLiteral("General Comments"),
                         FFirstFormA->boxGeneralComments);

    FFormB = AddPage<TfrmACOGv5FormB>(this);
    FitCommentOrOverflow(2, Comment("SYMPTOMSSINCELMP"),
                         QStringLiteral("Symptoms since Last Menstrual Period"),
                         FFormB->boxSymptoms);
    FitCommentOrOverflow(2, Comment("IHCOMMENTS"), QStringLiteral("Infection History Comments"),
                         FFormB->boxInfectionComments);
    FitCommentOrOverflow(2, Comment("GSCOMMENTS"), QStringLiteral("Genetic Screening Comments"),
                         FFormB->boxGeneticComments);
    FitCommentOrOverflow(2, Comment("PECOMMENTS"), QStringLiteral("Physical Examination Comments"),
                         FFormB->boxExamComments);

    // Sixteen visits give two Form C pages, and none still gives one. The comments again go to the
    // first page only.
    FFormCCount = PagesFor(qryChPrgncyDtail->RecordCount(), VisitsPerPage);
    FFirstFormC = AddPage<TfrmACOGv5FormC>(this);
    for (int i = 1; i < FFormCCount; ++i)
        AddPage<TfrmACOGv5FormC>(this);
    FitCommentOrOverflow(3, Comment("PREGPROBLEMS"), QStringLiteral("Pregnancy Problems"),
                         FFirstFormC->boxProblems);
    FitCommentOrOverflow(3, Comment("PREGCOMMENTS"), QStringLiteral("Pregnancy Comments"),
                         FFirstFormC->boxComments);

    FFormD = AddPage<TfrmACOGv5FormD>(this);
    FitCommentOrOverflow(4, Comment("LABCOMMENTS"), QStringLiteral("Lab Comments"),
                         FFormD->boxLabComments);
    FFormE = AddPage<TfrmACOGv5FormE>(this);
    FitCommentOrOverflow(5, Comment("PREGREQUESTS"), QStringLiteral("Pregnancy Requests"),
                         FFormE->boxRequests);

    // The form pages are numbered 1 to A + C + 3; the comments page follows them.
    if (FCommentOverflow) {
        // With two Form A and three Form C pages the forms take 2 + 1 + 3 + 1 + 1 = 8 pages, and
        // this one becomes 2 + 3 + 4 = 9.
        FCommentOverflow->SetPageNum(FFormACount + FFormCCount + 4);
        AppendPage(FCommentOverflow);
    }
}

void TdatACOGv5::FitCommentOrOverflow(int FormNumber, const QString &Comment,
                                      const QString &Heading, TQRCustomLabel *Box) {
    if (ACOGv5TextFits(Comment, *Box)) {
        Box->Caption = Comment;
        return;
    }
    // Kept apart from the pages until Init has placed every comment, so that it prints last;
    // owned by the job all the same.
    if (!FCommentOverflow)
        FCommentOverflow = TfrmZOLTForm::Create<TfrmPregnancyCommentOverflow>(this, this);
    FCommentOverflow->AddEntry(QStringLiteral("From page %1: ").arg(FormNumber) + Heading, Comment);
    Box->Caption = QStringLiteral("(see attached \"additional comments\" page)");
}

bool TdatACOGv5::CheckCommentOverflowPartial(const QString &FormLetter, const QString &Comment,
                                             TQRCustomLabel *ContinuationLabel,
                                             TQRCustomLabel *OverflowArea,
                                             TQRCustomLabel *PrimaryBox, const QString &Heading) {
    const QStringList Lines = ACOGv5SplitLines(Comment);
    const int Fitting = ACOGv5LinesThatFit(Lines, *PrimaryBox);
    PrimaryBox->Caption = Lines.mid(0, Fitting).join(QStringLiteral("\r\n"));
    const bool Overflowed = Fitting < Lines.size();
    if (Overflowed)
        OverflowArea->Lines()->Add(
            QStringLiteral("Additional Information for Form %1: %2").arg(FormLetter, Heading) +
            QStringLiteral("\r\n") + Lines.mid(Fitting).join(QStringLiteral("\r\n")));
    // Set both ways, so a label enabled earlier is switched off when the comment fits. This is the
    // only pointer here that may be null.
    if (ContinuationLabel)
        ContinuationLabel->Enabled = Overflowed;
    return Overflowed;
}

void TdatACOGv5::ACOGv5() {
    PrintPages(FOptions->Preview);
}

void ACOGv5PrintRecord(int PatientID, int DoctorID, const QString &PregnancyID, bool Preview) {
    auto *Job = TForm::CreateForm<TdatACOGv5>(&Application());
    try {
        Job->Init(PatientID, DoctorID, PregnancyID);
        // Must be set before ACOGv5 runs, which reads it once to choose between preview and print.
        Job->FOptions->Preview = Preview;
        Job->ACOGv5();
    } catch (...) {
        // The check avoids destroying a job that has already begun to release itself.
        if (!Job->Releasing())
            Job->Free();
        throw;
    }
}
