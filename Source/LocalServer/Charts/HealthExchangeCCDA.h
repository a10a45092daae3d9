#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSqlDatabase;
class THIE;

namespace uHealthInfoExchangePersistentObjects {
class THealthInfoExchange;
}

// Clinical documents of the practice: a C-CDA Release 2.1 continuity-of-care document of a
// patient's chart, built with libxml2; the reader of received ones into the client's exchange
// form; their human-readable HTML through a stylesheet of our own.
namespace HealthExchangeCCDA {

// Which sections a document carries.
struct TSections {
    bool Medications = true, Problems = true, Allergies = true, Vitals = true, LabResults = true,
         Procedures = true;
};

// The patient's chart as exchanged: demographics, active problems, allergies and medications,
// vitals and lab readings, procedures ordered; for an encounter only its own readings and
// procedures. An unknown patient raises.
std::unique_ptr<THIE> LoadHIE(const QSqlDatabase &db, int patientID,
                              const QString &encounterID = QString());

// The document, UTF-8. Author and source are the practice's own.
QByteArray BuildCCDA(const THIE &hie, const TSections &sections = {},
                     const QString &informationSource = QStringLiteral("Kelva"));

// A received document, or none when it is no clinical document. The parser reads no network,
// loads no DTD and expands no entity.
std::unique_ptr<uHealthInfoExchangePersistentObjects::THealthInfoExchange>
ReadCCDA(const QByteArray &xml);

// The HTML of a clinical document; empty when it is none.
QString HumanReadable(const QByteArray &xml);

} // namespace HealthExchangeCCDA
