#pragma once

#include "RTL/DateTime.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDADelta;
class TDADeltaChange;
struct TPregnancySection;

// The signatures of the pregnancy record, kept by the server: five sections (the labs, the
// genetic screening and infection history, the physical examination, postpartum parts 1 and 2),
// each a signer column (a user ID above 0 once signed) and a signing time in its table, and
// what the signature freezes (a table of columns per section: its own columns, for postpartum
// part 1 also the delivery summary of the pregnancy row and the interim contacts).
//
// A change that signs a section that is not signed yet is stamped with the session's user and
// the server's time, whatever the client sent. A signed section stays as signed: its signature
// is not changed, taken back or deleted, and what it freezes is not changed. Rows move to no
// other pregnancy. Every check is made against what is stored, and what a client changes is
// what it would write (its old and new values differ), so a client whose rows were read before
// another signed still saves what the signature does not freeze.
class TPregnancySignatures {
public:
    // `now` is read once for each section signed.
    TPregnancySignatures(QSqlDatabase db, int userID, std::function<TDateTime()> now);
    ~TPregnancySignatures();

    // The deltas of the pregnancy service's editor tables ("PEditor_" and the stored table;
    // others are left alone): every change checked, stamped where it signs. A change the rules
    // refuse is failed with the validation failure the data tables show at their controls
    // ("EZOLTDataValidationFailed" and a line FieldName=Message each). True when none is.
    // Runs where nothing else writes until the changes are written (the server's write lock).
    bool Check(std::vector<std::unique_ptr<TDADelta>> &deltas);

    // The stored table of an editor table's logical name; empty for another name.
    static QString StoredTable(const QString &logicalName);

private:
    struct TStored {
        qint64 User = 0;
        bool Signed() const { return User > 0; }
    };

    QString PregnancyOf(const QString &table, const TDADelta &delta, const TDADeltaChange &change);
    const TStored &Stored(const QString &pregnancyID, const TPregnancySection &section);
    void CheckSection(const TPregnancySection &section, const QString &table, const TDADelta &delta,
                      TDADeltaChange &change, const TStored &stored, QStringList &issues) const;

    QSqlDatabase FDb;
    int FUserID;
    std::function<TDateTime()> FNow;
    // By pregnancy and section.
    QHash<QString, TStored> FStored;
};
