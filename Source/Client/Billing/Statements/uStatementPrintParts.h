#pragma once

#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TComponent;
class TCustomQuickRep;
class TDataSet;
class TQRBand;
class TQRCustomBand;
class TQRCustomLabel;
class TQRLabel;
class TQRShape;
class TZOLTAbstractQuery;
class Variant;
enum class TQRBandType;

// The office block both employer prints carry, read once.
struct TStatementOfficeBlock {
    QString Name;
    QString Street;
    QString Street2;
    QString CityStateZip;
    QString Phone;
};
TStatementOfficeBlock ReadStatementOffice();
// 'City, State Zip', the zip shown as 5 or 5-4 digits; empty parts left out.
QString StatementCityStateZip(const QString &City, const QString &State, const QString &Zipcode);
// "XXX-XX-" and the last four digits the statement tables keep; empty for none.
QString MaskedSocialSecurity(const QString &LastFour);

// The pieces the employer prints are laid out with (inches).
namespace StatementPrint {

using TValues = std::vector<std::pair<QString, Variant>>;
// The query opened with its parameters bound.
std::unique_ptr<TZOLTAbstractQuery> Open(const QString &Sql, const TValues &Params);
// A field's text, trimmed; empty for a field the row lacks.
QString FieldText(TDataSet &Row, const char *Name);
// "mm/dd/yyyy"; empty for day 0.
QString Date(TDateTime Day);
// Ten digits as "(555) 555-0100"; anything else as it is.
QString Phone(const QString &Digits);
// The lines of an address block: a missing second street line lets the lines below move up.
std::array<QString, 4> Block(const QStringList &Lines);
TQRBand *NewBand(TComponent *Report, const QString &Name, TQRBandType Kind, double Height);
TQRLabel *NewLabel(TQRCustomBand *Band, const QString &Name, const QString &Caption, double Left,
                   double Top, double Width, bool Bold = false);
// A text worked out as it prints.
TQRCustomLabel *NewText(TQRCustomBand *Band, const QString &Name, double Left, double Top,
                        double Width, std::function<QString()> Value, bool Right = false);
TQRShape *NewBox(TQRCustomBand *Band, const QString &Name, double Left, double Top, double Width,
                 double Height);
// The application's band colour.
void BandColour(TQRCustomBand *Band);
// The office's name and the lines of its block at the band's top left.
void AddOfficeBlock(TQRCustomBand *Band, const TStatementOfficeBlock &Office);
// The fold marks at one third and two thirds of the page.
void AddFoldMarks(TQRCustomBand *Band, TCustomQuickRep *Report);
// Runs Start; an error other than a silent abort is shown. False when it failed.
bool ShowStartError(const std::function<void()> &Start);

} // namespace StatementPrint
