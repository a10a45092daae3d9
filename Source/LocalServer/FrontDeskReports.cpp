/*
 * Registers four printable reports, each as a pair of functions under an operation name: one turns
 * the request's options into an SQL statement with bound values, the other places the fields on a
 * page. The two halves meet only through column names: an alias such as CARELINE in the statement
 * must match the bracketed [CARELINE] in the layout, so a rename has to touch both. Each row of
 * the statement becomes one page, so the number of copies is simply the number of rows. The range
 * and date checks sit in the query half, and the layouts use the same options without checking
 * them again. Positions are in pixels from the top left of a single band.
 */
#include "ReportServices.h"

#include "KVSvrCore_Intf.h"

#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "RO/Types.h"
#include "Report/frxClass.h"
#include "RichText/RVRtf.h"
#include "RichText/RVStyle.h"
#include "RTL/DateTime.h"

#include <QDate>

#include <algorithm>
#include <QStringList>

// The front desk's blank forms and the excuse letter. Every text that comes from the request
// or the database reaches the page as a field of the rows (bound into the statement), never as
// part of a layout's text, so brackets typed by a user print as they are.

namespace {

// The printable area of a Letter page with half-inch margins, in pixels.
constexpr double FdWidth = 720;
// At 96 pixels to the inch, the 7.5 inches between the side margins give the 720 above. The 10
// inches between top and bottom would give 960, so a band of this height leaves 20 to spare.
constexpr double FdHeight = 940;
// More copies than a sign-in sheet allows are refused; the intake form shares the cap.
constexpr int FdMaxCopies = 200;
// Rich text beyond this is no comment a letter can hold.
constexpr qsizetype FdMaxComments = 1024 * 1024;

// Being noreturn, it may end a function that has to return a value, as the catch in FdCommentsText
// does.
[[noreturn]] void FdRefuse(const QString &Message) {
    throw EROException(Message);
}

// Both ends are allowed. A count of 4 against 1 to 3 reads "The insurance policy count must be
// from 1 to 3, not 4." What is filled in before the numbers, so it must not hold a % followed by a
// digit, or a later arg would replace that as well.
void FdCheckRange(int Value, int Min, int Max, const char *What) {
    if (Value < Min || Value > Max)
        FdRefuse(QStringLiteral("The %1 must be from %2 to %3, not %4.")
                     .arg(QLatin1String(What))
                     .arg(Min)
                     .arg(Max)
                     .arg(Value));
}

// The lower bound of 1 matters for the copies: the recursion in FdCopies starts from a row of its
// own, so a count of 0 would still give one page. The thickness goes unchanged into the frame
// width of the lines.
void FdCheckCopiesAndLine(int Copies, int LineThickness) {
    FdCheckRange(Copies, 1, FdMaxCopies, "number of copies");
    FdCheckRange(LineThickness, 1, 5, "line thickness");
}

// One row per copy, each with the values; the office's name as OFFICENAME.
TLocalReportQuery FdCopies(int Copies, const QStringList &Names, const QVariantList &Values) {
    // Names become part of the statement's text, so they must be fixed identifiers from this code
    // and never text of the request; that belongs in Values. Names and Values need the same length
    // and order, one placeholder for each.
    QString Columns;
    for (const QString &Name : Names)
        Columns += QStringLiteral(", ? AS %1").arg(Name);
    // The count comes first because its placeholder stands in the WITH clause, ahead of the added
    // columns.
    QVariantList Bound{Copies};
    Bound += Values;
    // The recursion adds a row while N is below the count: with 3 it gives 1, 2 and 3. COALESCE
    // turns a missing office into an empty text, so the sheet still has its OFFICENAME field.
    return {QStringLiteral("WITH RECURSIVE Copies(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM "
                           "Copies WHERE N < ?) SELECT N AS COPY, COALESCE((SELECT OfficeName "
                           "FROM Office LIMIT 1), '') AS OFFICENAME%1 FROM Copies ORDER BY N")
                .arg(Columns),
            Bound};
}

// Only the day is printed. Callers test for a date of 0 or less first, since that stands for "not
// given" here and would otherwise print as a day in 1899.
QString FdDate(TDateTime Value) {
    return DateTimeToQDate(Value).toString(QStringLiteral("MM/dd/yyyy"));
}

// A page of Report per row of Rows: the band of one whole page.
TfrxMasterData *FdPageBand(TfrxReport &Report, TDataSet &Rows, const QString &Title,
                           bool Stretched = false) {
    // The layouts that print [Report.Title] as a heading take it from here, so the caption and the
    // report's title cannot differ.
    Report.Title = Title;
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    // The page is made with the report as its owner, the band with the page, and the views of the
    // helpers below with the band; hence the bare new without a delete.
    auto *Band = new TfrxMasterData(Page);
    Band->DataSet = &Rows;
    Band->Height = FdHeight;
    Band->StartNewPage = true;
    Band->Stretched = Stretched;
    return Band;
}

// The returned view lets a caller set what the parameters do not cover, such as the alignment or
// AutoStretch. Text may hold bracketed field names, so only texts fixed in this code or numbers
// belong in it.
TfrxMemoView *FdText(TfrxBand *Band, const QString &Text, double Left, double Top, double Width,
                     double Height = 18, int Size = 10, bool Bold = false) {
    auto *View = new TfrxMemoView(Band);
    View->SetText(Text);
    View->Left = Left;
    View->Top = Top;
    View->Width = Width;
    View->Height = Height;
    View->Font()->SetSize(Size);
    if (Bold)
        View->Font()->SetStyle(1);
    return View;
}

// Centres across the full page width, so it does not suit half a page; the split header of the
// sign-in sheet sets the alignment itself. The height follows the font: size 14 gives a box 28
// high.
TfrxMemoView *FdCentred(TfrxBand *Band, const QString &Text, double Top, int Size, bool Bold) {
    TfrxMemoView *View = FdText(Band, Text, 0, Top, FdWidth, Size * 2, Size, Bold);
    View->HAlign = TfrxHAlign::haCenter;
    return View;
}

// With a height of 0 the line is horizontal, and its weight comes from the frame width alone.
void FdLine(TfrxBand *Band, double Left, double Top, double Width, int Thickness) {
    auto *Line = new TfrxLineView(Band);
    Line->Left = Left;
    Line->Top = Top;
    Line->Width = Width;
    Line->Height = 0;
    Line->FrameWidth = Thickness;
}

// A caption and the line to write on after it.
void FdBlank(TfrxBand *Band, const QString &Caption, double Left, double Top, double Width,
             int Thickness) {
    // The caption gets about 8 pixels a character plus 10, but at most half the width, so that
    // there is always room to write. In a width of 360, "Name" takes 42 and leaves a line of 310,
    // while "Relationship to Patient" would need 194, is held to 180 and leaves 172.
    const double Label = std::min(Width / 2, 8.0 * Caption.size() + 10);
    FdText(Band, Caption, Left, Top, Label);
    FdLine(Band, Left + Label, Top + 16, Width - Label - 8, Thickness);
}

// Rows of blanks, two to a row; the top of what follows.
double FdBlanks(TfrxBand *Band, const QStringList &Captions, double Top, int Thickness) {
    const double Half = FdWidth / 2;
    for (int I = 0; I < Captions.size(); I += 2) {
        FdBlank(Band, Captions[I], 0, Top, Half, Thickness);
        // An odd number of captions leaves the right half of the last row empty, as when only one
        // of the two referral lines is asked for.
        if (I + 1 < Captions.size())
            FdBlank(Band, Captions[I + 1], Half, Top, Half, Thickness);
        Top += 24;
    }
    return Top;
}

// Returns the top for the rows under the heading, so that calls can be chained through Top like
// those of FdBlanks.
double FdSection(TfrxBand *Band, const QString &Caption, double Top) {
    FdText(Band, Caption, 0, Top, FdWidth, 20, 11, true);
    return Top + 22;
}

// The page is filled from the top down, with Top carried from block to block, because the optional
// parts change where the next one starts. Copies of one request are alike, so the options shape
// the layout once and the rows only repeat it.
void LayOutNewPatientForm(TfrxReport &Report, TDataSet &Rows,
                          const TNewPatientFormReportOptions &Options) {
    const bool Pediatric = Options.FormType() == TNewPatientFormType::npftPediatric;
    const int Line = Options.LineThickness();
    TfrxMasterData *Band = FdPageBand(Report, Rows,
                                      Pediatric ? QStringLiteral("Pediatric New Patient Form")
                                                : QStringLiteral("New Patient Form"));
    FdCentred(Band, QStringLiteral("[OFFICENAME]"), 0, 14, true);
    FdCentred(Band, QStringLiteral("[Report.Title]"), 30, 12, true);
    double Top = 64;
    if (Pediatric) {
        Top = FdSection(Band, QStringLiteral("Child"), Top);
        Top = FdBlanks(Band,
                       {QStringLiteral("Last Name"), QStringLiteral("First Name"),
                        QStringLiteral("Date of Birth"), QStringLiteral("Sex"),
                        QStringLiteral("School"), QStringLiteral("Grade")},
                       Top, Line);
        Top = FdSection(Band, QStringLiteral("Parent or Guardian"), Top + 6);
        Top = FdBlanks(Band,
                       {QStringLiteral("Name"), QStringLiteral("Relationship"),
                        QStringLiteral("Street"), QStringLiteral("City, State, Zip"),
                        QStringLiteral("Home Phone"), QStringLiteral("Work Phone"),
                        QStringLiteral("Employer"), QStringLiteral("Email")},
                       Top, Line);
    } else {
        Top = FdSection(Band, QStringLiteral("Patient"), Top);
        Top = FdBlanks(Band,
                       {QStringLiteral("Last Name"), QStringLiteral("First Name"),
                        QStringLiteral("Date of Birth"), QStringLiteral("Sex"),
                        QStringLiteral("Social Security #"), QStringLiteral("Marital Status"),
                        QStringLiteral("Street"), QStringLiteral("City, State, Zip"),
                        QStringLiteral("Home Phone"), QStringLiteral("Work Phone"),
                        QStringLiteral("Employer"), QStringLiteral("Email")},
                       Top, Line);
    }
    // Both captions go into one list so that they share a row when both are shown; with neither,
    // no space is used.
    QStringList Referral;
    if (Options.ShowReferral())
        Referral << QStringLiteral("Referring Physician");
    if (Options.ShowReferredBy())
        Referral << QStringLiteral("Referred By");
    if (!Referral.isEmpty())
        Top = FdBlanks(Band, Referral, Top + 6, Line);
    const QString Blocks[] = {QStringLiteral("Primary Insurance"),
                              QStringLiteral("Secondary Insurance"),
                              QStringLiteral("Tertiary Insurance")};
    // Blocks has three names, so the count must not pass 3; the range check beside this report's
    // registration ensures that. Each block takes 100 pixels: 6 of gap, 22 of heading and three
    // rows of 24.
    for (int I = 0; I < Options.NumberOfInsurances(); ++I) {
        Top = FdSection(Band, Blocks[I], Top + 6);
        Top = FdBlanks(Band,
                       {QStringLiteral("Insurance Company"), QStringLiteral("Policy Holder"),
                        QStringLiteral("ID Number"), QStringLiteral("Group Number"),
                        QStringLiteral("Holder's Date of Birth"),
                        QStringLiteral("Relationship to Patient")},
                       Top, Line);
    }
    if (Options.ShowAuthorization()) {
        FdText(Band, QStringLiteral("[SIGNATURETITLE]"), 0, Top + 8, FdWidth, 20, 11, true);
        // The message takes what is left of the band. An adult form with referral lines and three
        // insurances gets here with Top at 560, so the message starts at 590, is 346 high and ends
        // at 936, just inside the 940. The floor of 40 applies only once Top passes 866.
        FdText(Band, QStringLiteral("[SIGNATUREMESSAGE]"), 0, Top + 30, FdWidth,
               std::max(40.0, FdHeight - Top - 34), 9);
    }
}

void LayOutSigninSheet(TfrxReport &Report, TDataSet &Rows, const TSigninSheetOptions &Options) {
    const int Line = Options.LineThickness();
    TfrxMasterData *Band = FdPageBand(Report, Rows, QStringLiteral("Sign-in Sheet"));
    FdCentred(Band, QStringLiteral("[OFFICENAME]"), 0, 14, true);
    FdCentred(Band, QStringLiteral("[SHEETDATE]"), 28, 11, false);
    FdCentred(Band, QStringLiteral("[PROVIDERLINE]"), 48, 11, false);
    const double Half = FdWidth / 2;
    // Only the split header prints the secondary text, though the query binds it either way. The 8
    // pixels taken off each half keep the two texts apart.
    if (Options.HeaderType() == TSigninSheetHeaderType::sshtSplit) {
        FdText(Band, QStringLiteral("[HEADERMAIN]"), 0, 72, Half - 8, 20, 11, true)->HAlign =
            TfrxHAlign::haCenter;
        FdText(Band, QStringLiteral("[HEADERSECONDARY]"), Half, 72, Half - 8, 20, 11, true)
            ->HAlign = TfrxHAlign::haCenter;
    } else {
        FdCentred(Band, QStringLiteral("[HEADERMAIN]"), 72, 11, true);
    }
    // The row count is tied to the 36 pixels of a row: the last one starts at 884 and its line
    // lies at 914, within the band's 940. More rows or a larger step would run past the end.
    constexpr int Lines = 22;
    const double Top = 104;
    for (int Column = 0; Column < 2; ++Column) {
        const double Left = Column * Half;
        FdText(Band, QStringLiteral("Name"), Left + 28, Top, 200, 18, 10, true);
        FdText(Band, QStringLiteral("Time"), Left + Half - 90, Top, 80, 18, 10, true);
        for (int Row = 0; Row < Lines; ++Row) {
            const double Y = Top + 24 + Row * 36;
            // Numbered through, the second column goes on from the first: its first row is 1 * 22
            // + 0 + 1 = 23 and its last 44. Numbered per column, both run from 1 to 22. Every copy
            // repeats the same numbers, as they are part of the layout.
            const int Number = Options.PerColumnNumbering() ? Row + 1 : Column * Lines + Row + 1;
            FdText(Band, QStringLiteral("%1.").arg(Number), Left, Y + 14, 28);
            FdLine(Band, Left + 28, Y + 30, Half - 130, Line);
            FdLine(Band, Left + Half - 90, Y + 30, 80, Line);
        }
    }
}

void LayOutSigninSheetCutStyle(TfrxReport &Report, TDataSet &Rows,
                               const TSigninSheetCutStyleOptions &Options) {
    const int Line = Options.LineThickness();
    TfrxMasterData *Band = FdPageBand(Report, Rows, QStringLiteral("Sign-in Sheet"));
    constexpr int Strips = 8;
    constexpr double Strip = FdHeight / Strips;
    for (int I = 0; I < Strips; ++I) {
        const double Top = I * Strip;
        FdText(Band, QStringLiteral("[OFFICENAME]"), 0, Top + 6, FdWidth, 18, 9, true);
        FdBlank(Band, QStringLiteral("Name"), 0, Top + 32, FdWidth * 0.65, Line);
        FdBlank(Band, QStringLiteral("Time"), FdWidth * 0.65, Top + 32, FdWidth * 0.35, Line);
        FdBlank(Band, QStringLiteral("Appointment With"), 0, Top + 64, FdWidth * 0.65, Line);
        // Where the strips are cut apart.
        if (I + 1 < Strips)
            FdLine(Band, 0, Top + Strip - 4, FdWidth, 1);
    }
}

// The comments as text: the checked reader, no pictures or links followed.
QString FdCommentsText(const TExcuseOptions &Options) {
    // Comments that are empty or only white space count as none and are not checked further. The
    // size is tested before the reader runs, so an oversized text is never parsed.
    const QByteArray Data = Options.GetComments()->Bytes();
    if (Data.trimmed().isEmpty())
        return QString();
    if (Data.size() > FdMaxComments)
        FdRefuse(QStringLiteral("The comments of the excuse are larger than %1 bytes.")
                     .arg(FdMaxComments));
    if (!IsRTF(Data))
        FdRefuse(QStringLiteral("The comments of the excuse are not rich text."));
    try {
        return RTFToPlainText(Data).trimmed();
    } catch (const ERichTextError &E) {
        // The reader's own error is turned into the same kind of refusal as the other checks, with
        // its reason kept in the message.
        FdRefuse(QStringLiteral("The comments of the excuse cannot be read: %1").arg(E.Message()));
    }
}

// A school excuse always has its two lines, whatever the values hold; a work excuse lists the
// flags that are set, or "None." when neither is. The result is bound as one value with a line
// break inside.
QString FdLimitations(const TExcuseOptions &Options) {
    QStringList Lines;
    if (Options.ExcuseType() == TExcuseType::etSchool) {
        Lines << QStringLiteral("Physical Education: %1").arg(Options.PhysEd())
              << QStringLiteral("Recess: %1").arg(Options.Recess());
    } else {
        if (Options.Restrictions())
            Lines << QStringLiteral("Restrictions apply.");
        if (Options.LightWork())
            Lines << QStringLiteral("Light work only.");
        if (Lines.isEmpty())
            Lines << QStringLiteral("None.");
    }
    return Lines.join(QLatin1Char('\n'));
}

// Checks the request and composes the letter's sentences here, so the layout needs only whole
// lines. The values are bound in the order of the placeholders: the five texts of the select list,
// then the patient's ID for the WHERE clause. An ID that matches no patient gives a statement
// without rows.
TLocalReportQuery ExcuseQuery(const TExcuseOptions &Options) {
    // The time of day is dropped first, so that only days are compared: care from 3 pm to 9 am of
    // the same date passes as a single day.
    const TDateTime Start = DateOf(Options.StartDate());
    const TDateTime End = DateOf(Options.EndDate());
    const TDateTime Return = DateOf(Options.ReturnDate());
    if (Start <= 0 || End <= 0)
        FdRefuse(QStringLiteral("The excuse needs the dates the patient was in care."));
    if (Start > End)
        FdRefuse(QStringLiteral("The \"from\" date is greater than the \"to\" date."));
    // The return date is optional, with 0 or less meaning none. Returning on the last day of care
    // is allowed.
    if (Return > 0 && Return < End)
        FdRefuse(QStringLiteral("The \"return\" date is less than the \"to\" date."));
    const bool School = Options.ExcuseType() == TExcuseType::etSchool;
    const QString Care = QStringLiteral("This patient was under our care from %1 to %2.")
                             .arg(FdDate(Start), FdDate(End));
    // An empty text rather than a missing column: the layout names the field in any case, and the
    // line then stays blank.
    const QString Nature =
        Options.Nature().trimmed().isEmpty()
            ? QString()
            : QStringLiteral("Nature of illness or injury: %1").arg(Options.Nature().trimmed());
    const QString ReturnLine =
        Return > 0
            ? QStringLiteral("The patient may return to %1 on %2.")
                  .arg(School ? QStringLiteral("school") : QStringLiteral("work"), FdDate(Return))
            : QString();
    const QString Comments = FdCommentsText(Options);
    // The patient's name as the practice keeps it, not as the caller spelt it.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT TRIM(p.FirstName || ' ' || CASE WHEN p.MiddleName <> '' THEN p.MiddleName || "
            "' ' ELSE '' END || p.LastName) AS PATIENTNAME, COALESCE((SELECT OfficeName FROM "
            "Office LIMIT 1), '') AS OFFICENAME, ? AS CARELINE, ? AS NATURELINE, ? AS RETURNLINE, "
            "? AS LIMITATIONS, ? AS COMMENTS FROM Patients p WHERE p.PatientID = ?"),
        {Care, Nature, ReturnLine, FdLimitations(Options),
         Comments.isEmpty() ? QStringLiteral("None.") : Comments, Options.PatientID()}};
}

void LayOutExcuse(TfrxReport &Report, TDataSet &Rows, const TExcuseOptions &Options) {
    const bool School = Options.ExcuseType() == TExcuseType::etSchool;
    TfrxMasterData *Band =
        FdPageBand(Report, Rows,
                   School ? QStringLiteral("School Excuse") : QStringLiteral("Work Excuse"), true);
    // Replaces the full page height set by FdPageBand: the letter's fixed parts end at 502, and
    // the band is stretched from there if need be.
    Band->Height = 520;
    FdCentred(Band, QStringLiteral("[OFFICENAME]"), 0, 14, true);
    FdCentred(Band, QStringLiteral("[Report.Title]"), 30, 12, true);
    // Date is not a column of the query, unlike the fields below it; it is the report engine's own
    // variable.
    FdText(Band, QStringLiteral("Date: [Date]"), 0, 70, FdWidth);
    FdText(Band, QStringLiteral("To Whom It May Concern:"), 0, 100, FdWidth);
    FdText(Band, QStringLiteral("Patient: [PATIENTNAME]"), 0, 130, FdWidth, 18, 10, true);
    FdText(Band, QStringLiteral("[CARELINE]"), 0, 154, FdWidth);
    FdText(Band, QStringLiteral("[NATURELINE]"), 0, 176, FdWidth);
    FdText(Band, QStringLiteral("[RETURNLINE]"), 0, 198, FdWidth);
    FdText(Band, School ? QStringLiteral("School Limitations") : QStringLiteral("Work Limitations"),
           0, 230, FdWidth, 18, 10, true);
    FdText(Band, QStringLiteral("[LIMITATIONS]"), 16, 250, FdWidth - 16, 40);
    FdText(Band, QStringLiteral("Comments"), 0, 300, FdWidth, 18, 10, true);
    TfrxMemoView *Comments = FdText(Band, QStringLiteral("[COMMENTS]"), 16, 320, FdWidth - 16, 120);
    // The comments are the one text here of open length. The view starts 120 high and may grow,
    // which also relies on the band being stretched, the true passed to FdPageBand above.
    Comments->AutoStretch = true;
    FdLine(Band, 0, 480, 320, 1);
    FdText(Band, QStringLiteral("[OFFICENAME]"), 0, 484, 320);
}

} // namespace

// The names are what a report is registered under, and the options type given to Register is the
// one both functions of the pair must take.
void RegisterFrontDeskReports(TLocalReportOperations &Operations) {
    Operations.Register<TNewPatientFormReportOptions>(
        QStringLiteral("NewPatientForm"),
        [](const TNewPatientFormReportOptions &Options) {
            FdCheckCopiesAndLine(Options.NumberOfCopies(), Options.LineThickness());
            FdCheckRange(Options.NumberOfInsurances(), 1, 3, "insurance policy count");
            return FdCopies(Options.NumberOfCopies(),
                            {QStringLiteral("SIGNATURETITLE"), QStringLiteral("SIGNATUREMESSAGE")},
                            {Options.SignatureTitle(), Options.SignatureMessage()});
        },
        &LayOutNewPatientForm);
    Operations.Register<TSigninSheetOptions>(
        QStringLiteral("SigninSheet"),
        [](const TSigninSheetOptions &Options) {
            FdCheckCopiesAndLine(Options.NumberOfCopies(), Options.LineThickness());
            // A sheet without a date or a provider is valid: the field is bound as an empty text
            // and its line stays blank for filling in by hand.
            const TDateTime Day = DateOf(Options.SelectedDate());
            return FdCopies(
                Options.NumberOfCopies(),
                {QStringLiteral("SHEETDATE"), QStringLiteral("PROVIDERLINE"),
                 QStringLiteral("HEADERMAIN"), QStringLiteral("HEADERSECONDARY")},
                {Day > 0 ? FdDate(Day) : QString(),
                 Options.DoctorName().trimmed().isEmpty()
                     ? QString()
                     : QStringLiteral("Provider: %1").arg(Options.DoctorName().trimmed()),
                 Options.HeaderMain(), Options.HeaderSecondary()});
        },
        &LayOutSigninSheet);
    Operations.Register<TSigninSheetCutStyleOptions>(
        QStringLiteral("SigninSheetCutStyle"),
        [](const TSigninSheetCutStyleOptions &Options) {
            FdCheckCopiesAndLine(Options.NumberOfCopies(), Options.LineThickness());
            // No columns of its own: the strips need only the office's name, which FdCopies adds
            // to every row.
            return FdCopies(Options.NumberOfCopies(), {}, {});
        },
        &LayOutSigninSheetCutStyle);
    Operations.Register<TExcuseOptions>(QStringLiteral("Excuse"), &ExcuseQuery, &LayOutExcuse);
}
