#pragma once

#include "KVComponentsGlobal.h"

#include <QList>
#include <QString>

class TComponent;
class TfrxComponent;
class TfrxReport;
class TQRCustomBand;
class TQuickRep;

// Turns banded report layouts into one report file's layout: a page per report, a band per
// band of a kind the file has, an object per supported control at the same place and size.
// Layout only: data bindings, expressions and events stay behind, and the summary, sub-detail
// and overlay bands are dropped with their controls. Controls without a counterpart are logged
// ("Unknown object type") and skipped.
class KVCOMPONENTS_EXPORT TConverterQuickReportToFastReport {
public:
    TConverterQuickReportToFastReport();
    ~TConverterQuickReportToFastReport();
    TConverterQuickReportToFastReport(const TConverterQuickReportToFastReport &) = delete;
    TConverterQuickReportToFastReport &
    operator=(const TConverterQuickReportToFastReport &) = delete;

    // Not owned.
    TfrxReport *Target() const { return FTarget; }
    void SetTarget(TfrxReport *Value) { FTarget = Value; }
    // The reports to convert, in page order; not owned.
    QList<TQuickRep *> &SourceList() { return FSourceList; }

    // Raises "No quickreports have been added to SourceList!" or "Target not assigned" before
    // Target is touched; otherwise clears Target and fills it.
    void Convert();

private:
    void AddObjects(TQRCustomBand *Band, TfrxComponent *FrxBand, int ReportIndex);
    // The control's name, "_<report number>" appended while Target already has it.
    QString GuaranteeUniqueName(const QString &Name, int ReportIndex) const;
    // The report file's own naming: the class name without its prefix and the first free number.
    void SetFrxUniqueName(TComponent *Component) const;

    TfrxReport *FTarget = nullptr;
    QList<TQuickRep *> FSourceList;
};
