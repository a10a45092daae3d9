#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QList>
#include <QString>

class TfrxReport;
class TQuickRep;

// Holds the report a conversion fills.
class KVLIB_EXPORT TQRToFRConvertData : public TComponent {
    KV_CLASS(TQRToFRConvertData, TComponent)

public:
    explicit TQRToFRConvertData(TComponent *AOwner = nullptr);
    ~TQRToFRConvertData() override;

    TfrxReport *frxReport = nullptr;
};

// Converts the report forms, one page each in order, into one report file.
KVLIB_EXPORT void QRToFRConvertData(const QList<TQuickRep *> &Reports, const QString &FileName);
KVLIB_EXPORT void QRToFRConvertData(TQuickRep *Report, const QString &FileName);
