#pragma once

#include "uZOLTScannerSettings.h"

// The scanner settings in the settings file: <Root><ScannerSettings><ScannerSetting>...,
// one element per setting in list order, its fields as child elements. Type and colour mode
// are their stored codes; frame values decimal text in the process's format settings.
class TZOLTScannerSettingListXML : public TZOLTScannerSettingList {
public:
    TZOLTScannerSettingListXML(const QString &AFileName, const QString &AListNodeName,
                               const QString &ARootSettingsNodeName);
    ~TZOLTScannerSettingListXML() override;

    // Every child of the list element is a setting. An unknown type or colour code, or a
    // Boolean that is neither "True"/"False" nor a number, fails the whole read and leaves the
    // list empty; numbers that do not parse read as 0.
    void ReadFromStorage() override;

protected:
    // Replaces the list's element and keeps the rest of the file.
    void DoWriteToStorage() override;

private:
    QString FFileName;
    QString FListNodeName;
    QString FRootSettingsNodeName;
};
