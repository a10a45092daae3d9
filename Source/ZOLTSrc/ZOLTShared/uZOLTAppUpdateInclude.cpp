/*
 * Joins and splits the two-part file ID, cutting at the first separator.
 */
#include "uZOLTAppUpdateInclude.h"

QString JoinUpdateFileIDs(const QString &PackageID, const QString &SignatureID) {
    return PackageID + UpdateFileIDSeparator + SignatureID;
}

void SplitUpdateFileIDs(const QString &FileID, QString &PackageID, QString &SignatureID) {
    const qsizetype At = FileID.indexOf(UpdateFileIDSeparator);
    if (At < 0) {
        PackageID = FileID;
        SignatureID.clear();
        return;
    }
    PackageID = FileID.left(At);
    // "12;34" gives "12" and "34"; "12;" leaves the signature ID empty.
    SignatureID = FileID.mid(At + 1);
}
