/*
 * Holds the one table of user type codes and names, and serves it in two ways: as parallel lists
 * for a combo box and as a lookup from code to name.
 */
#include "uuserinclude.h"

#include "KelDBIDComboBox.h"

#include "RTL/Strings.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<char, const char *>, 8> &UserTypes() {
    static const std::array<std::pair<char, const char *>, 8> Types{{
        {'P', "Provider"},
        {'N', "Nurse"},
        {'Q', "Nurse Practitioner"},
        {'R', "Receptionist"},
        {'B', "Billing Staff"},
        {'S', "Scheduling"},
        {'T', "Transcriptionist"},
        {'O', "Other Staff"},
    }};
    return Types;
}

} // namespace

void FillUserTypeComboBox(TKelDBIDComboBox *Box) {
    if (!Box)
        return;
    TStringList Codes;
    TStringList Names;
    // Codes and names are added in step, since the box pairs them by index: "N" goes with "Nurse".
    for (const auto &[Code, Name] : UserTypes()) {
        Codes.Add(QString(QLatin1Char(Code)));
        Names.Add(QString::fromLatin1(Name));
    }
    Box->SetItems(&Codes);
    Box->SetShowItems(&Names);
}

QString GetUserTypeName(const QString &Code) {
    if (!Code.isEmpty()) {
        // Only the first character counts: "nx" is read as 'N' and gives "Nurse".
        const QChar First = Code.at(0).toUpper();
        for (const auto &[Type, Name] : UserTypes())
            if (First == QLatin1Char(Type))
                return QString::fromLatin1(Name);
    }
    return QStringLiteral("Unknown");
}
