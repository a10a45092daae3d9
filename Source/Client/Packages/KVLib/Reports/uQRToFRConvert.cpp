/*
 * Turns QuickReport forms into one FastReport file. A temporary data component owns the target
 * report, the converter fills it from the listed forms, and the result is then saved under the
 * given name.
 */
#include "uQRToFRConvert.h"

#include "qnConverterQuickReportToFastReport.h"

#include "Report/frxClass.h"

#include <memory>

KV_DEFINE_CLASS(TQRToFRConvertData, TComponent)

TQRToFRConvertData::TQRToFRConvertData(TComponent *AOwner)
    : TComponent(AOwner) {
    // Owned by this component, so it is freed along with it.
    frxReport = new TfrxReport(this);
    frxReport->SetName(QStringLiteral("frxReport"));
}

TQRToFRConvertData::~TQRToFRConvertData() = default;

void QRToFRConvertData(const QList<TQuickRep *> &Reports, const QString &FileName) {
    auto Data = std::make_unique<TQRToFRConvertData>();
    // Declared after Data and therefore destroyed first, while the report it targets still exists.
    TConverterQuickReportToFastReport Converter;
    for (TQuickRep *Report : Reports)
        Converter.SourceList().append(Report);
    Converter.SetTarget(Data->frxReport);
    Converter.Convert();
    Data->frxReport->SaveToFile(FileName);
}

void QRToFRConvertData(TQuickRep *Report, const QString &FileName) {
    QRToFRConvertData(QList<TQuickRep *>{Report}, FileName);
}
