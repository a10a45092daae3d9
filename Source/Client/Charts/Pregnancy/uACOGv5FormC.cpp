/*
 * Fills a page with pregnancy details from its own query and a grid of visits from a query that
 * belongs to the job. FillForm sets the row's fields, then calls FillVisits, which writes the grid
 * and returns the comments of the visits it printed. Those comments go to the job's overflow
 * check, whose result switches the extra sheet on or off. The visit query's position is shared
 * state: each page reads on from where the one before stopped, so pages must be filled in printing
 * order. The static text functions turn nullable values into cell text and touch no state.
 */
#include "uACOGv5FormC.h"

#include "uACOGv5Data.h"
#include "uPregnancyInclude.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "RTL/FormatUtils.h"

KV_DEFINE_CLASS(TfrmACOGv5FormC, TfrmPregnancyRecordPage)

namespace {

// Must match the layout, since FillVisits builds cell names ending in _1 to _15 from it.
constexpr int FormCVisitRows = 15;

// The caller chooses what a null prints as: a dash in the cervix cell, nothing elsewhere. Zero is
// a value and prints as "0".
QString Optional(std::optional<int> Value, const QString &Null) {
    return Value ? QString::number(*Value) : Null;
}

} // namespace

// Null is tested before the conversion so that an unrecorded reading stays distinct from a
// recorded zero.
std::optional<int> ACOGv5Number(const TField &Field) {
    if (Field.IsNull())
        return std::nullopt;
    return Field.AsInteger();
}

TfrmACOGv5FormC::TfrmACOGv5FormC(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormC")) {
    SetCaption(QStringLiteral("frmACOGv5FormC"));
    boxProblems = Label(QStringLiteral("PREGPROBLEMS"));
    boxComments = Label(QStringLiteral("PREGCOMMENTS"));
    boxProgressComments = Label(QStringLiteral("PROGRESSCOMMENTS"));
    memoProgressOverflow = Label(QStringLiteral("PROGRESSOVERFLOW"));
    lblProgressContinued = Label(QStringLiteral("lblProgressContinued"));
    lblProgressContinued->Enabled = false;
    qryChPrgncy3 = NewPregnancyQuery(QStringLiteral("ChPrgncy3"));

    // The overflow sheet follows the page only when the comments carried on; it is switched
    // on as the page fills (a band that starts a sheet has started it before it is asked).
    FOverflowBand = dynamic_cast<TQRChildBand *>(memoProgressOverflow->Band());
    // The cast gives null when the label sits on any other kind of band, so a wrong layout is
    // reported here, before the pointer is used below and in ClearFields.
    if (!FOverflowBand)
        throw Exception(QStringLiteral("The page layout ACOGv5FormC has no overflow band"));
    FOverflowBand->ParentBand = Band();
    FOverflowBand->Enabled = false;
}

TfrmACOGv5FormC::~TfrmACOGv5FormC() = default;

TdatACOGv5 &TfrmACOGv5FormC::Job() const {
    // Made by the antepartum job only (its constructor takes no other).
    return static_cast<TdatACOGv5 &>(*FData);
}

// Switches the continuation label and the overflow sheet off again, so that neither carries over
// from an earlier fill.
void TfrmACOGv5FormC::ClearFields() {
    TfrmPregnancyRecordPage::ClearFields();
    lblProgressContinued->Enabled = false;
    FOverflowBand->Enabled = false;
}

void TfrmACOGv5FormC::PageBeforePrint() {
    PrintOwnRow(*qryChPrgncy3, [this] { FillForm(); });
}

// Dilation 3, no effacement and station 2 give "3/-/+2". Only a station above zero needs a sign
// added: a negative number brings its own, and 0 prints bare.
QString TfrmACOGv5FormC::CervixText(std::optional<int> Dilation, std::optional<int> Effacement,
                                    std::optional<int> Station) {
    if (!Dilation && !Effacement && !Station)
        return QString();
    const QString Dash = QStringLiteral("-");
    QString StationText = Optional(Station, Dash);
    if (Station && *Station > 0)
        StationText.prepend(QLatin1Char('+'));
    return Optional(Dilation, Dash) + QLatin1Char('/') + Optional(Effacement, Dash) +
           QLatin1Char('/') + StationText;
}

// The codes come from PregnancyConsts at run time, hence a chain of comparisons and not a switch.
QString TfrmACOGv5FormC::PresentationText(const QString &Code) {
    const TPregnancyPresentation &Presentation = *PregnancyConsts().Presentation;
    if (Code == Presentation.Breech->ID)
        return QStringLiteral("BR");
    if (Code == Presentation.Vertex->ID)
        return QStringLiteral("VTX");
    if (Code == Presentation.Tr->ID)
        return QStringLiteral("TR");
    return Code;
}

// Just the exact letters T and F count as answers, so any other text leaves the cell blank and is
// not taken for a no.
QString TfrmACOGv5FormC::FetalMovementText(const QString &Flag) {
    if (Flag == QLatin1String("T"))
        return QStringLiteral("Y");
    if (Flag == QLatin1String("F"))
        return QStringLiteral("N");
    return QString();
}

QString TfrmACOGv5FormC::PretermSignsText(const QString &Flag) {
    if (Flag == QLatin1String("T"))
        return QStringLiteral("+");
    if (Flag == QLatin1String("F"))
        return QStringLiteral("o");
    return QString();
}

// With one reading missing the slash remains, so a lone caption before it is albumin and one after
// it is glucose.
QString TfrmACOGv5FormC::UrineText(std::optional<int> Albumin, std::optional<int> Glucose) {
    if (!Albumin && !Glucose)
        return QString();
    const auto Caption = [](std::optional<int> Value) {
        return Value ? UrineDipstickCaption(*Value) : QString();
    };
    return Caption(Albumin) + QLatin1Char('/') + Caption(Glucose);
}

// The interval alone decides whether anything prints: a unit without a number gives an empty cell,
// and a number without a unit prints by itself.
QString TfrmACOGv5FormC::NextAppointmentText(std::optional<int> Interval, const QString &Unit) {
    if (!Interval)
        return QString();
    return QString::number(*Interval) + Unit.toLower();
}

// Names are trimmed first, so one made of blanks adds nothing and a leading space is not taken for
// an initial. Letter case is kept: "Ann", " " and "Lee" give "AL".
QString TfrmACOGv5FormC::ProviderInitials(const QString &First, const QString &Middle,
                                          const QString &Last) {
    QString Initials;
    for (const QString *Name : {&First, &Middle, &Last})
        if (!Name->trimmed().isEmpty())
            Initials += Name->trimmed().at(0);
    return Initials;
}

void TfrmACOGv5FormC::FillForm() {
    const TDataSet &Row = *qryChPrgncy3;
    FillFromRow(Row);
    FillPatientName();
    for (const char *Column : {"LATEXALLERGY", "BLOODTRANSFUSION", "ANESTHESIAPLANNED"}) {
        // Each question has two boxes, and both are set every time. An answer other than T or F
        // leaves the pair unticked.
        const QString Answer = Text(Row, Column);
        SetCheck(QLatin1String(Column) + QStringLiteral("_T"), Answer == "T");
        SetCheck(QLatin1String(Column) + QStringLiteral("_F"), Answer == "F");
    }
    // Has to run before the overflow check, which needs the comments of exactly the visits placed
    // on this page.
    const QString Comments = FillVisits();
    FOverflowBand->Enabled = Job().CheckCommentOverflowPartial(
        QStringLiteral("C"), Comments, lblProgressContinued, memoProgressOverflow,
        boxProgressComments, QStringLiteral("Progress Comments"));
}

// Opens the job's query only when it is closed and never rewinds it, because its position is what
// carries the grid from page to page. With 20 visits the first page takes 1 to 15 and leaves the
// query on 16; the next puts 16 to 20 in its rows 1 to 5. At the end of the data it writes no rows
// and returns an empty text.
QString TfrmACOGv5FormC::FillVisits() {
    TZOLTAbstractQuery &Visits = *Job().qryChPrgncyDtail;
    if (!Visits.Active())
        Visits.Open();
    QString Comments;
    for (int Row = 1; Row <= FormCVisitRows && !Visits.Eof(); ++Row, Visits.Next()) {
        // Builds the cell name from the column and the current grid row, for example WEIGHT_3 for
        // the third visit on the page.
        const auto Set = [&](const char *Column, const QString &Value) {
            SetLabel(QStringLiteral("%1_%2").arg(QLatin1String(Column)).arg(Row), Value);
        };
        const auto Number = [&](const char *Column) {
            return ACOGv5Number(*Visits.FieldByName(QLatin1String(Column)));
        };
        const TField *Recorded = Visits.FieldByName(QStringLiteral("RECORDDATE"));
        // Kept in a variable because it also heads the visit's entry in the comments.
        const QString Date =
            Recorded->IsNull() ? QString()
                               : FormatDateTime(QStringLiteral("mm/dd/yy"), Recorded->AsDateTime());
        Set("RECORDDATE", Date);
        const auto Weeks = Number("GESTATIONWEEKS");
        const auto Days = Number("GESTATIONDAYS");
        // The hyphen stays if one part is null: 32 weeks with no days gives "32-".
        Set("GESTATION", Weeks || Days ? Optional(Weeks, QString()) + QLatin1Char('-') +
                                             Optional(Days, QString())
                                       : QString());
        Set("FUNDALHEIGHT", Optional(Number("FUNDALHEIGHT"), QString()));
        Set("PRESENTATION", PresentationText(Text(Visits, "PRESENTATION")));
        Set("FETALHEARTRATE", Optional(Number("FETALHEARTRATE"), QString()));
        Set("FETALMOVEMENT", FetalMovementText(Text(Visits, "FETALMOVEMENT")));
        Set("PRETERMLABORSIGNS", PretermSignsText(Text(Visits, "PRETERMLABORSIGNS")));
        Set("CERVIXEXAM",
            CervixText(Number("CERVIXEXAMDIL"), Number("CERVIXEXAMEFF"), Number("CERVIXEXAMSTA")));
        const auto Systolic = Number("BLOODPRESSURESYS");
        const auto Diastolic = Number("BLOODPRESSUREDIA");
        // Systolic goes above diastolic in the cell. The line break is kept when just one is
        // recorded, so a lone diastolic still stands on the second line.
        Set("BLOODPRESSURE", Systolic || Diastolic
                                 ? Optional(Systolic, QString()) + QStringLiteral("\r\n") +
                                       Optional(Diastolic, QString())
                                 : QString());
        Set("WEIGHT", Optional(Number("WEIGHT"), QString()));
        Set("URINE", UrineText(Number("URINEALBUMIN"), Number("URINEGLUCOSE")));
        Set("NEXTAPPOINTMENT",
            NextAppointmentText(Number("NEXTAPPOINTMENT"), Text(Visits, "NEXTAPPOINTMENTTYPE")));
        Set("PROVIDER", ProviderInitials(Text(Visits, "FIRSTNAME"), Text(Visits, "MIDDLENAME"),
                                         Text(Visits, "LASTNAME")));
        const QString Comment = Text(Visits, "PROGRESSCOMMENTS");
        // The loop header advances both the grid row and the query, so skipping here still moves
        // on to the next visit; the row's cells are already filled.
        if (Comment.isEmpty())
            continue;
        // LF then CR between entries: split into lines, an empty one stands between them.
        if (!Comments.isEmpty())
            Comments += QStringLiteral("\n\r");
        Comments += Date + QStringLiteral(": ") + Comment;
    }
    return Comments;
}
