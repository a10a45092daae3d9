/*
 * Maps one-letter problem codes to captions for display and fills combo boxes from the same
 * tables, so editing a table entry changes both.
 */
#include "uprobleminclude.h"

#include "KelDBIDComboBox.h"

#include "RTL/Strings.h"

#include <initializer_list>
#include <utility>

namespace {

using TProblemCodes = std::initializer_list<std::pair<char16_t, const char *>>;

// The same letter can differ by table: S is Severe here and Stable among the conditions.
const TProblemCodes Severities{
    {u'U', "Not Specified"}, {u'L', "Mild"}, {u'M', "Moderate"}, {u'S', "Severe"}};
const TProblemCodes Conditions{
    {u'U', "Not Specified"}, {u'I', "Improving"}, {u'S', "Stable"}, {u'W', "Worsening"}};
const TProblemCodes Courses{{u'A', "Acute"}, {u'C', "Chronic"}};

// Only the first character counts, so "S" and "Severe" read alike. An empty code is first replaced
// by Empty; for courses that is a space, which no entry lists, so the result is "Unknown".
QString ProblemNameOf(const QString &Code, char16_t Empty, TProblemCodes Codes, const char *Other) {
    const char16_t First = Code.isEmpty() ? Empty : Code.at(0).unicode();
    for (const auto &[Listed, Caption] : Codes)
        if (Listed == First)
            return QString::fromLatin1(Caption);
    return QString::fromLatin1(Other);
}

// Items and ShowItems are filled in step, so that an entry's code and caption share an index.
void FillProblemCodes(TKelDBIDComboBox &ComboBox, TProblemCodes Codes) {
    ComboBox.Items()->Clear();
    ComboBox.ShowItems()->Clear();
    for (const auto &[Code, Caption] : Codes) {
        ComboBox.Items()->Add(QString(QChar(Code)));
        ComboBox.ShowItems()->Add(QString::fromLatin1(Caption));
    }
}

} // namespace

QString GetProblemSeverityName(const QString &Code) {
    return ProblemNameOf(Code, u'U', Severities, "Not Specified");
}

QString GetProblemConditionName(const QString &Code) {
    return ProblemNameOf(Code, u'U', Conditions, "Not Specified");
}

QString GetProblemCourseName(const QString &Code) {
    return ProblemNameOf(Code, u' ', Courses, "Unknown");
}

void FillProblemConditionComboBox(TKelDBIDComboBox &ComboBox) {
    FillProblemCodes(ComboBox, Conditions);
}

void FillProblemSeverityComboBox(TKelDBIDComboBox &ComboBox) {
    FillProblemCodes(ComboBox, Severities);
}

void FillProblemCourseComboBox(TKelDBIDComboBox &ComboBox) {
    FillProblemCodes(ComboBox, Courses);
}
