/*
 * Supplies the building blocks for the employer prints: small read queries, text formatting, and
 * bands, labels and boxes placed in inches. ReadStatementOffice runs a query through Open, takes
 * each column through FieldText and returns a plain struct, which AddOfficeBlock later lays out
 * without touching the database. The element helpers hang what they create on the report or band
 * passed in and hand back a pointer for further adjustment. No state is kept between calls.
 */
#include "uStatementPrintParts.h"

#include "uBillingReports.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "uZOLTReportGeneric.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "RTL/Variants.h"
#include "Report/QuickRpt.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QDate>

#include <utility>

namespace StatementPrint {

// The SQL text has to be set before the parameters, which are looked up by name, and both before
// Open. The caller owns the returned query and must keep it alive while reading rows from it.
std::unique_ptr<TZOLTAbstractQuery> Open(const QString &Sql, const TValues &Params) {
    auto Query = std::make_unique<TZOLTAbstractQuery>();
    Query->SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Query->ParamByName(Name)->SetValue(Value);
    Query->Open();
    return Query;
}

QString FieldText(TDataSet &Row, const char *Name) {
    TField *F = Row.FindField(QLatin1String(Name));
    return F ? F->AsString().trimmed() : QString();
}

QString Date(TDateTime Day) {
    // Day 0 stands for "no date", so it prints as blank instead of as the calendar's base day.
    if (Day.Value() == 0)
        return {};
    return DateTimeToQDate(Day).toString(QStringLiteral("MM/dd/yyyy"));
}

QString Phone(const QString &Digits) {
    if (Digits.size() != 10)
        return Digits;
    // The three-argument arg() fills all places in one pass, so a percent sign inside the input is
    // not taken for another placeholder.
    return QStringLiteral("(%1) %2-%3").arg(Digits.left(3), Digits.mid(3, 3), Digits.mid(6));
}

// The lines of a block whose second street line may be missing: the lines below it move up.
std::array<QString, 4> Block(const QStringList &Lines) {
    std::array<QString, 4> Result;
    int Next = 0;
    // Only an empty entry at index 1 is skipped; any other empty line keeps its row. With a
    // street, no second street, a city and a phone, the result is street, city, phone and one
    // empty string. Entries past the fourth kept line are dropped.
    for (int i = 0; i < Lines.size() && Next < 4; ++i)
        if (i != 1 || !Lines[i].isEmpty())
            Result[std::size_t(Next++)] = Lines[i];
    return Result;
}

TQRBand *NewBand(TComponent *Report, const QString &Name, TQRBandType Kind, double Height) {
    auto *Band = new TQRBand(Report);
    Band->SetName(Name);
    Band->BandType = Kind;
    Band->Height = Height;
    return Band;
}

TQRLabel *NewLabel(TQRCustomBand *Band, const QString &Name, const QString &Caption, double Left,
                   double Top, double Width, bool Bold) {
    auto *Label = new TQRLabel(Band);
    Label->SetName(Name);
    Label->Caption = Caption;
    Label->Left = Left;
    Label->Top = Top;
    Label->Width = Width;
    if (Bold)
        Label->Font()->SetStyle(fsBold);
    return Label;
}

// Value is stored and called later, so whatever it captures by reference must outlive the
// printing.
TQRCustomLabel *NewText(TQRCustomBand *Band, const QString &Name, double Left, double Top,
                        double Width, std::function<QString()> Value, bool Right) {
    TQRCustomLabel *Label = AddBillingReportText(Band, Name, Left, Top, Width, std::move(Value));
    if (Right)
        Label->Alignment = TAlignment::taRightJustify;
    return Label;
}

TQRShape *NewBox(TQRCustomBand *Band, const QString &Name, double Left, double Top, double Width,
                 double Height) {
    auto *Box = new TQRShape(Band);
    Box->SetName(Name);
    Box->Left = Left;
    Box->Top = Top;
    Box->Width = Width;
    Box->Height = Height;
    return Box;
}

// Every element tagged for it takes the application's band colour.
void BandColour(TQRCustomBand *Band) {
    TfrmZOLTReportGeneric::SetHeaderColor(Band);
}

// The office block at the top right of each page; Lines are Block(...) of the office.
void AddOfficeBlock(TQRCustomBand *Band, const TStatementOfficeBlock &Office) {
    const std::array<QString, 4> Lines =
        Block({Office.Street, Office.Street2, Office.CityStateZip, Office.Phone});
    NewLabel(Band, QStringLiteral("lblOfficeName"), Office.Name, 0.0, 0.0, 3.6, true);
    // Four labels are made even when a line is empty, at 0.2, 0.38, 0.56 and 0.74 inches.
    for (int i = 0; i < 4; ++i)
        NewLabel(Band, QStringLiteral("lblOfficeLine%1").arg(i + 1), Lines[std::size_t(i)], 0.0,
                 0.2 + i * 0.18, 3.6);
}

// The fold marks at one third and two thirds of the page.
void AddFoldMarks(TQRCustomBand *Band, TCustomQuickRep *Report) {
    const double Length = Report->Page()->Length();
    for (int i = 1; i <= 2; ++i) {
        // Positions count from the top margin, hence the subtraction: an 11 inch page with a 0.5
        // inch margin gets marks at about 3.17 and 6.83. The negative left puts them outside the
        // band's left edge.
        TQRShape *Mark = NewBox(Band, QStringLiteral("shpFold%1").arg(i), -0.4,
                                Length * i / 3 - Report->Page()->TopMargin, 0.15, 0);
        Mark->Shape = TQRShapeType::qrsHorLine;
    }
}

// A silent abort also answers false, so the caller cannot tell it from an error already shown.
bool ShowStartError(const std::function<void()> &Start) {
    try {
        Start();
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &E) {
        AppMsgBox(sZOLTError(), sZOLTError(), E.Message(), QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
                  nullptr);
    }
    return false;
}

} // namespace StatementPrint

TStatementOfficeBlock ReadStatementOffice() {
    TStatementOfficeBlock Office;
    auto Q = StatementPrint::Open(
        QStringLiteral("SELECT OfficeName, Street, Street2, City, State, Zipcode, "
                       "PhoneNumber FROM Office WHERE OfficeID = :OfficeID"),
        {{QStringLiteral("OfficeID"), 1}});
    // Without a row for office 1 the block stays empty and the print still goes ahead.
    if (Q->Eof())
        return Office;
    Office.Name = StatementPrint::FieldText(*Q, "OfficeName");
    Office.Street = StatementPrint::FieldText(*Q, "Street");
    Office.Street2 = StatementPrint::FieldText(*Q, "Street2");
    Office.CityStateZip = StatementCityStateZip(StatementPrint::FieldText(*Q, "City"),
                                                StatementPrint::FieldText(*Q, "State"),
                                                StatementPrint::FieldText(*Q, "Zipcode"));
    Office.Phone = StatementPrint::Phone(StatementPrint::FieldText(*Q, "PhoneNumber"));
    return Office;
}

QString StatementCityStateZip(const QString &City, const QString &State, const QString &Zipcode) {
    QString Zip = Zipcode.trimmed();
    // Only nine characters are split: "787011234" becomes "78701-1234"; other lengths pass
    // unchanged.
    if (Zip.size() == 9)
        Zip = Zip.left(5) + u'-' + Zip.mid(5);
    QString Result = City.trimmed();
    // The outer trim removes the joining space when state or zip is empty, so the comma appears
    // only between two non-empty parts.
    const QString StateZip = (State.trimmed() + u' ' + Zip).trimmed();
    if (!StateZip.isEmpty())
        Result = Result.isEmpty() ? StateZip : Result + QStringLiteral(", ") + StateZip;
    return Result;
}

QString MaskedSocialSecurity(const QString &LastFour) {
    // Cutting to four here keeps a longer number from being printed in full.
    const QString Digits = LastFour.trimmed().right(4);
    return Digits.isEmpty() ? QString() : QStringLiteral("XXX-XX-") + Digits;
}
