#pragma once

class QWidget;

#include <QChar>
#include <QString>

#include <array>

// The rules of one charge line that need no window: the tooth and surface codes a dental line
// takes, which modifier boxes take input, and the drug (NDC) details a claim needs.

// A tooth is a whole number from 1 to 32 (permanent teeth) or a letter A to T (primary teeth);
// blank is no tooth. The text is trimmed first.
bool TreatmentToothValid(const QString &Tooth);

// The surface codes: buccal, distal, facial, incisal, lingual, mesial, occlusal.
inline constexpr char TreatmentSurfaceCodes[] = "BDFILMO";
// The key as the surface box takes it (upper-cased), or a null character when refused.
QChar TreatmentSurfaceKey(QChar Typed);

// Whether modifier box 1 to 4 takes input: box 1 always, a later one when the box before it or
// the box itself is not blank.
bool TreatmentModifierEnabled(const std::array<QString, 4> &Modifiers, int Box);
// The first modifier (1 to 4) that is filled but not 2 characters long; 0 when none is.
int TreatmentBadModifier(const std::array<QString, 4> &Modifiers);

// The NDC details of a line as typed.
struct TTreatmentNDC {
    QString Number;
    QString Qualifier;
    QString Quantity;
    QString UnitPrice;
};
// Which box is wrong: none; a quantity or price that is not a number (never stored as 0); a
// number that is not the 11 digits a claim carries (5-4-2, no dashes); or the first missing of
// qualifier, quantity and unit price when a number is given.
enum class TTreatmentNDCProblem {
    None,
    QuantityNotNumber,
    UnitPriceNotNumber,
    Number,
    Qualifier,
    Quantity,
    UnitPrice
};
TTreatmentNDCProblem TreatmentNDCProblem(const TTreatmentNDC &NDC);
// What the box of the problem says (empty for none).
QString TreatmentNDCProblemText(TTreatmentNDCProblem Problem);
// The box a problem is shown at (none for none).
struct TTreatmentNDCBoxes {
    QWidget *Number, *Qualifier, *Quantity, *UnitPrice;
};
QWidget *TreatmentNDCProblemBox(TTreatmentNDCProblem Problem, const TTreatmentNDCBoxes &Boxes);
// A number as the NDC boxes take it ("3", "2.5"; the locale's digits are not used): false for
// anything else.
bool TreatmentNumber(const QString &Text, double *Value = nullptr);
