/*
 * Turns one-letter codes for sex, marital status, relationship and employment into captions, and
 * fills the lists they are picked from. Relationship and employment each have one table that
 * serves both directions, so a combo box and the matching name function cannot disagree. Sex
 * captions go through translation, while table captions are used as written. Nothing here keeps
 * state between calls.
 */
#include "uPatientInclude.h"

#include "KelDBIDComboBox.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

#include <initializer_list>
#include <utility>

namespace {

using TCodeList = std::initializer_list<std::pair<QChar, const char *>>;

QString TrSex(const char *Text) {
    return QCoreApplication::translate("uPatientInclude", Text);
}

// Code and caption are added in the same pass, so one index fits both lists: for relationships,
// index 1 is L and "Self".
void FillIDComboBox(TKelDBIDComboBox &ComboBox, TCodeList Codes) {
    ComboBox.Items()->Clear();
    ComboBox.ShowItems()->Clear();
    for (const auto &[Code, Caption] : Codes) {
        ComboBox.Items()->Add(QString(Code));
        ComboBox.ShowItems()->Add(QString::fromLatin1(Caption));
    }
}

QString NameOf(const QString &Code, TCodeList Codes) {
    if (Code.isEmpty())
        return QStringLiteral("Unknown");
    // Only the incoming code is raised to upper case, so a table must list its codes in upper case
    // to be found; "spouse" becomes S and gives "Spouse".
    const QChar First = Code.at(0).toUpper();
    for (const auto &[Listed, Caption] : Codes)
        if (Listed == First)
            return QString::fromLatin1(Caption);
    return QStringLiteral("Unknown");
}

// Passing a TCodeList by value copies no entries, only a view of them, so these tables must
// outlive the calls that use them.
const TCodeList RelationshipCodes{
    {u'C', "Child"}, {u'L', "Self"}, {u'O', "Other"}, {u'S', "Spouse"}};
const TCodeList EmploymentStatusCodes{{u'E', "Employed"},
                                      {u'F', "Full-Time Student"},
                                      {u'P', "Part-Time Student"},
                                      {u'R', "Retired"},
                                      {u'U', "Unemployed"}};

} // namespace

void FillSexValues(TStrings &Codes, TStrings &Captions, bool IncludeAny) {
    Codes.Clear();
    Captions.Clear();
    Codes.Add(QStringLiteral("M"));
    Captions.Add(TrSex("Male"));
    Codes.Add(QStringLiteral("F"));
    Captions.Add(TrSex("Female"));
    if (IncludeAny) {
        Codes.Add(QStringLiteral("A"));
        Captions.Add(TrSex("Any"));
    }
}

void FillRelationshipComboBox(TKelDBIDComboBox &ComboBox) {
    FillIDComboBox(ComboBox, RelationshipCodes);
}

void FillEmploymentStatusComboBox(TKelDBIDComboBox &ComboBox) {
    FillIDComboBox(ComboBox, EmploymentStatusCodes);
}

QString GetSexName(const QString &Code) {
    if (Code.isEmpty())
        return QStringLiteral("Unknown");
    switch (Code.at(0).toUpper().unicode()) {
    case u'A':
        return QStringLiteral("A");
    case u'F':
        return TrSex("Female");
    case u'M':
        return TrSex("Male");
    default:
        return QStringLiteral("Unknown");
    }
}

QString GetMaritalStatusName(const QString &Code) {
    return NameOf(Code, {{u'D', "Divorced"},
                         {u'M', "Married"},
                         {u'S', "Single"},
                         {u'U', "Unknown"},
                         {u'W', "Widowed"}});
}

QString GetRelationshipName(const QString &Code) {
    return NameOf(Code, RelationshipCodes);
}

QString GetEmploymentStatusName(const QString &Code) {
    return NameOf(Code, EmploymentStatusCodes);
}
