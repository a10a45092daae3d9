/*
 * Runs one of two fixed queries over the active patients and writes each row as a line of text.
 * Fields follow the order of the SELECT list, so changing a query's columns changes the file's
 * layout. Each value passes through one of two helpers, which turn dates and other values into
 * field text.
 */
#include "QuestExports.h"

#include "LocalSql.h"

#include "RTL/DateTime.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace {

// Trimming comes last, so a character replaced at either end leaves no space: "A|B|" becomes "A
// B".
QString QuestField(const QVariant &value) {
    QString text = value.toString();
    for (QChar &c : text)
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text.trimmed();
}

// The value is a TDateTime number counting days from 30 December 1899, so 2.0 gives 19000101.
QString QuestDate(const QVariant &value) {
    if (value.isNull() || value.toString().isEmpty())
        return QString();
    const QDate date = DateTimeToQDate(TDateTime(value.toDouble()));
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

} // namespace

QByteArray QuestExportFlatFile(const QSqlDatabase &db, TQuestExport kind) {
    const bool patients = kind == TQuestExport::Patients;
    // The LEFT JOINs keep a patient without address or phone; the insurance query gives a line per
    // policy, none without one.
    QSqlQuery q = LocalSqlRun(
        db,
        patients
            ? QStringLiteral(
                  "SELECT p.PatientID, p.ChartNumber, p.LastName, p.FirstName, p.MiddleName, "
                  "p.Sex, p.BirthDate, a.Street, a.Street2, a.City, a.State, a.Zipcode, "
                  "f.PhoneNumber FROM Patients p LEFT JOIN PatAddr a ON a.PatientAddressID "
                  "= p.MailingAddressID LEFT JOIN PatFone f ON f.PatientPhoneNumberID = "
                  "p.MainPhoneID WHERE p.PatientInactive = 'F' ORDER BY p.PatientID")
            : QStringLiteral("SELECT p.PatientID, p.ChartNumber, p.LastName, p.FirstName, "
                             "i.PatientInsuranceID, c.INSURANCENAME, c.PAYORID, i.GroupNumber, "
                             "i.ClaimIDNumber FROM Patients p JOIN PatIns i ON i.PatientID = "
                             "p.PatientID JOIN InsComp c ON c.INSURANCEID = i.InsuranceID WHERE "
                             "p.PatientInactive = 'F' ORDER BY p.PatientID, i.PatientInsuranceID"));
    // Counted from 0 in the patients SELECT; the insurance query has PAYORID there.
    constexpr int BirthDateColumn = 6;
    QByteArray out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << (patients && i == BirthDateColumn ? QuestDate(q.value(i))
                                                        : QuestField(q.value(i)));
        out += fields.join(QLatin1Char('|')).toUtf8();
        out += "\r\n";
    }
    return out;
}
