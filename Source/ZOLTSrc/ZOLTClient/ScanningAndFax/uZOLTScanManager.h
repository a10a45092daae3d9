#pragma once

#include "KVLibGlobal.h"

#include "uZOLTScannerSettings.h"

#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QString>

#include <memory>

class TStream;
class TStrings;

// No source, a source that fails, or a scan without an image.
KV_DECLARE_EXCEPTION(EZOLTScanError, Exception, KVLIB_EXPORT)

enum class TZOLTScanFormat { sfTIF, sfJPG, sfBitmap };

// Scanning through the system's scanner access library with the workstation's named settings.
// A source is named by its device name ("test:0"); a setting's page area is in inches from the
// top left, and an area of no width or height scans the source's whole area. Brightness,
// contrast, ADF, duplex and save-ahead are stored with a setting and not applied; the system's
// sources have no dialog of their own, so ShowUI is not applied either.
class KVLIB_EXPORT TZOLTScanManager : public TObject {
public:
    // ScannerSettings is not owned.
    explicit TZOLTScanManager(TZOLTScannerSettingList *ScannerSettings);
    ~TZOLTScanManager() override;

    // Clears Strings, then adds the name of every source the system reports, in its order.
    void FillDataSourceList(TStrings &Strings);

    TZOLTScannerSetting *FindScannerSettingByID(const QString &ScanSettingID) const;
    void FindScannerSettingsByScanType(TZOLTScanType ScanType,
                                       TZOLTScannerSettingMatches *MatchList) const;
    void SelectAllScannerSettings(TZOLTScannerSettingMatches *MatchList) const;

    // Scans one page with the setting (or its colour mode overridden) and writes it at the
    // stream's position (TIFF, JPEG or bitmap, at the setting's resolution), then sets the
    // stream to 0. No source, a source that fails, or a scan that returns no image raises with
    // the stream untouched; a scan cancelled at the source raises EAbort.
    void Scan(const TZOLTScannerSetting &Setting, TStream *Stream, TZOLTScanFormat ScanFormat);
    void Scan(const TZOLTScannerSetting &Setting, TStream *Stream, TZOLTScanFormat ScanFormat,
              TZOLTScanColorResolution OverrideScanColorRes);
    // "Could not find scanner setting for ID: " and the ID when no setting has it.
    void Scan(const QString &ScanSettingID, TStream *Stream, TZOLTScanFormat ScanFormat);
    void Scan(const QString &ScanSettingID, TStream *Stream, TZOLTScanFormat ScanFormat,
              TZOLTScanColorResolution OverrideScanColorRes);

    struct TImages;

private:
    const TZOLTScannerSetting &SettingByID(const QString &ScanSettingID) const;
    void DoScan(const TZOLTScannerSetting &Setting, TStream *Stream, TZOLTScanFormat ScanFormat,
                TZOLTScanColorResolution ColorRes);

    TZOLTScannerSettingList *FScannerSettings;
    // The pages of the scan in hand.
    std::unique_ptr<TImages> FImage;
};
