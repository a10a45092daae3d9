#pragma once

#include "uZOLTModuleList.h"

// The module list in the settings file: <Root><Modules><Module>name</Module>...</Modules>, each
// name a CDATA section, in list order.
class TZOLTModuleListXML : public TZOLTModuleList {
public:
    TZOLTModuleListXML(const QString &AFileName, const QString &AModuleNodeName,
                       const QString &ARootSettingsNodeName);
    ~TZOLTModuleListXML() override;

    // Children of other names are skipped; no file or no list leaves the list empty.
    void ReadModuleList() override;
    // Replaces the list's element and keeps the rest of the file.
    void WriteModuleList() override;

private:
    void CheckNames() const;

    QString FFileName;
    QString FModuleNodeName;
    QString FRootSettingsNodeName;
};
