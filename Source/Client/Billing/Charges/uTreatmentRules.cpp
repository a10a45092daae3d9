/*
 * Judges the typed text of a charge line without reading a dataset or changing a widget, so the
 * results depend on the arguments alone. For the drug details, TreatmentNDCProblem names the first
 * problem, and TreatmentNDCProblemText and TreatmentNDCProblemBox turn that same value into a
 * message and the widget to show it at. A new problem value needs a case in both.
 */
#include "uTreatmentRules.h"

#include <QCoreApplication>

#include <QRegularExpression>

bool TreatmentToothValid(const QString &Tooth) {
    const QString T = Tooth.trimmed();
    if (T.isEmpty())
        return true;
    bool Number = false;
    const int Value = T.toInt(&Number);
    // Text that parses as a number is settled here: "32" passes, "0" and "33" do not. Anything
    // else must be a single capital letter, so "a" and "AB" are refused.
    if (Number)
        return Value >= 1 && Value <= 32;
    return T.size() == 1 && T[0] >= u'A' && T[0] <= u'T';
}

QChar TreatmentSurfaceKey(QChar Typed) {
    const QChar Upper = Typed.toUpper();
    return QString::fromLatin1(TreatmentSurfaceCodes).contains(Upper) ? Upper : QChar();
}

bool TreatmentModifierEnabled(const std::array<QString, 4> &Modifiers, int Box) {
    if (Box <= 1)
        return true;
    // Box counts from 1 and the array from 0, so box 3 looks at elements 1 and 2. Its own text
    // counts too, so a filled box stays open for clearing after the one before it was emptied. Box
    // must not exceed 4.
    return !Modifiers[size_t(Box - 2)].trimmed().isEmpty() ||
           !Modifiers[size_t(Box - 1)].trimmed().isEmpty();
}

int TreatmentBadModifier(const std::array<QString, 4> &Modifiers) {
    for (int Box = 1; Box <= 4; ++Box) {
        const QString M = Modifiers[size_t(Box - 1)].trimmed();
        if (!M.isEmpty() && M.size() != 2)
            return Box;
    }
    return 0;
}

bool TreatmentNumber(const QString &Text, double *Value) {
    // Takes "3", "3." and ".5", but not ".", "-1", "1e3" or "1,000". On a refusal Value is left
    // untouched.
    static const QRegularExpression Pattern(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    const QString T = Text.trimmed();
    if (!Pattern.match(T).hasMatch())
        return false;
    if (Value)
        *Value = T.toDouble();
    return true;
}

TTreatmentNDCProblem TreatmentNDCProblem(const TTreatmentNDC &NDC) {
    const bool HasQuantity = !NDC.Quantity.trimmed().isEmpty();
    const bool HasPrice = !NDC.UnitPrice.trimmed().isEmpty();
    // Both number checks come before the test for a blank NDC number, so a quantity of "abc" is
    // reported even when no drug is given.
    if (HasQuantity && !TreatmentNumber(NDC.Quantity))
        return TTreatmentNDCProblem::QuantityNotNumber;
    if (HasPrice && !TreatmentNumber(NDC.UnitPrice))
        return TTreatmentNDCProblem::UnitPriceNotNumber;
    static const QRegularExpression Digits(QStringLiteral("^[0-9]{11}$"));
    if (NDC.Number.trimmed().isEmpty())
        return TTreatmentNDCProblem::None;
    // "12345678901" passes and "12345-6789-01" does not. From here on a drug is given, so the
    // three other details become compulsory, and a filled quantity or price is already known to be
    // a number.
    if (!Digits.match(NDC.Number.trimmed()).hasMatch())
        return TTreatmentNDCProblem::Number;
    if (NDC.Qualifier.trimmed().isEmpty())
        return TTreatmentNDCProblem::Qualifier;
    if (!HasQuantity)
        return TTreatmentNDCProblem::Quantity;
    if (!HasPrice)
        return TTreatmentNDCProblem::UnitPrice;
    return TTreatmentNDCProblem::None;
}

QString TreatmentNDCProblemText(TTreatmentNDCProblem Problem) {
    const auto Say = [](const char *Text) {
        return QCoreApplication::translate("uTreatmentEditor", Text);
    };
    switch (Problem) {
    case TTreatmentNDCProblem::None:
        break;
    case TTreatmentNDCProblem::Number:
        return Say("The NDC number must be 11 digits (5-4-2) without dashes.");
    case TTreatmentNDCProblem::Qualifier:
    case TTreatmentNDCProblem::Quantity:
    case TTreatmentNDCProblem::UnitPrice:
        return Say("If an NDC is specified, a quantity qualifier, quantity, and unit price is "
                   "required.");
    case TTreatmentNDCProblem::QuantityNotNumber:
        return Say("The NDC quantity must be a number.");
    case TTreatmentNDCProblem::UnitPriceNotNumber:
        return Say("The NDC unit price must be a number.");
    }
    return QString();
}

QWidget *TreatmentNDCProblemBox(TTreatmentNDCProblem Problem, const TTreatmentNDCBoxes &Boxes) {
    switch (Problem) {
    case TTreatmentNDCProblem::None:
        break;
    case TTreatmentNDCProblem::Number:
        return Boxes.Number;
    case TTreatmentNDCProblem::Qualifier:
        return Boxes.Qualifier;
    // A missing and a malformed value lead to the same box; only the message differs.
    case TTreatmentNDCProblem::Quantity:
    case TTreatmentNDCProblem::QuantityNotNumber:
        return Boxes.Quantity;
    case TTreatmentNDCProblem::UnitPrice:
    case TTreatmentNDCProblem::UnitPriceNotNumber:
        return Boxes.UnitPrice;
    }
    return nullptr;
}
