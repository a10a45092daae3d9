#pragma once

#include "RTL/Components.h"

#include <QHash>
#include <QString>

#include <functional>

class TClientDataSet;
class TZOLTAbstractQuery;

// What the 835 reader writes, on the main database connection: an empty client dataset per
// remittance table to append the new rows to, and the look-ups of the rendering provider. Each
// look-up gives the DoctorID of the first row, -1 when there is none, and keeps its answers for
// the run.
class TdatParseRemits : public TComponent {
    KV_CLASS(TdatParseRemits, TComponent)

public:
    explicit TdatParseRemits(TComponent *AOwner = nullptr);
    ~TdatParseRemits() override;

    // Opens every dataset, empty.
    void OpenAll();
    // Writes the appended rows of every table, in the order the rows refer to each other, in
    // one transaction of the database layer (started here unless one is open); raises with the
    // first row's error.
    void ApplyAll();

    int LookupProviderByNPI(const QString &NPINumber);
    int LookupProviderByUPIN(const QString &PINNumber);
    // The provider number exactly as given: file text is never a pattern.
    int LookupProviderByProvNum(const QString &ProviderNumber);

    TClientDataSet *cdsRemits = nullptr;
    TClientDataSet *cdsRemitsCL = nullptr;
    TClientDataSet *cdsRemitsLI = nullptr;
    TClientDataSet *cdsRemitsLR = nullptr;
    TClientDataSet *cdsRemitsAdj = nullptr;
    TClientDataSet *cdsREMITCR = nullptr;

private:
    int Lookup(TZOLTAbstractQuery *Query, const QString &Param, const QString &Value,
               QHash<QString, int> &Known);

    TZOLTAbstractQuery *FByNPI = nullptr;
    TZOLTAbstractQuery *FByUPIN = nullptr;
    TZOLTAbstractQuery *FByProvNum = nullptr;
    QHash<QString, int> FNPIs;
    QHash<QString, int> FUPINs;
    QHash<QString, int> FProvNums;
};

// A received file's rows and the file itself (under FileID in the object manager, plain text,
// PKZIP): Rows runs in one transaction of the database layer, the file is stored before its
// commit and deleted again when the commit fails, so either both are kept or neither.
void StoreResponseFile(const QString &FileName, const QString &FileID,
                       const std::function<void()> &Rows);
