#pragma once

#include "uZOLTDataList.h"

// A data list kept in an XML file that may hold many lists:
// <Root><DataLists><ConfigName><ItemName>value</ItemName>...</ConfigName>...</DataLists></Root>,
// with the element names chosen by the creator. Values are in the text form; integer items
// are text nodes, text items CDATA sections.
class KVCORE_EXPORT TZOLTDataListXML : public TZOLTDataList {
public:
    TZOLTDataListXML(const QString &AFileName, const QString &ARootSettingsNodeName,
                     const QString &ADataListsNodeName, const QString &AConfigName);
    ~TZOLTDataListXML() override;

    // The values go to the file as they are. A descendant that protects values overrides
    // both; they are called only for items marked Encrypted.
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                   TZOLTDataListItemDataType DataType) override;
    // A missing file or a file without this list leaves the defaults; a file that cannot be
    // read or parsed raises and leaves the defaults too.
    void ReadConfigFromStorage() override;
    // Replaces this list's element and keeps the rest of the file. A file that does not parse,
    // or whose document element has another name, raises and is left as it was; the file is
    // replaced whole only once the new text is complete.
    void WriteConfigToStorage() override;

    const QString &FileName() const { return FFileName; }
    const QString &RootSettingsNodeName() const { return FRootSettingsNodeName; }
    const QString &DataListsNodeName() const { return FDataListsNodeName; }

private:
    QString FFileName;
    QString FRootSettingsNodeName;
    QString FDataListsNodeName;
};
