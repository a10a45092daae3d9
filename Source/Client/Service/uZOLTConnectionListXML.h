#pragma once

#include "uZOLTConnection.h"

// The connection list in the settings file: <Root><Connections><Connection>...</Connection>,
// one element per connection in list order, its fields as child elements named as the
// connection's storage keys. The pass phrase is stored protected (uClientSvcPassphrase.h).
class TZOLTConnectionListXML : public TZOLTConnectionList {
public:
    TZOLTConnectionListXML(const QString &AFileName, const QString &AListNodeName,
                           const QString &ARootSettingsNodeName);
    ~TZOLTConnectionListXML() override;

    // Every child of the list element is a connection, whatever its name; no file or no list
    // leaves the list empty.
    void ReadFromStorage() override;
    // Replaces the list's element and keeps the rest of the file.
    void WriteToStorage() override;

private:
    QString FFileName;
    QString FListNodeName;
    QString FRootSettingsNodeName;
};
