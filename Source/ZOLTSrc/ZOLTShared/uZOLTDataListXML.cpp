#include "uZOLTDataListXML.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QDomDocument>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <utility>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcZOLTDataList)

namespace {

const QString SDataListNoRootNode = QStringLiteral("No root settings node name specified!");

void DataListCheckRootNodeName(const QString &Name) {
    if (Name.isEmpty())
        throw EAssertionFailed(SDataListNoRootNode);
}

// QDom writes whatever it is given, so a bad name or character would leave a file that no
// longer parses, and with it every other list in the file.
bool DataListIsXmlName(const QString &Name) {
    if (Name.isEmpty())
        return false;
    QXmlStreamReader reader(QLatin1Char('<') + Name + QLatin1String("/>"));
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (reader.hasError() || reader.qualifiedName() != Name)
        return false;
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Characters outside XML 1.0's set: C0 controls but tab and line breaks, U+FFFE, U+FFFF and
// surrogates without their partner.
bool DataListHasNonXmlChar(const QString &Text) {
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Text.at(i).unicode();
        if (c < 0x20) {
            if (c != 0x09 && c != 0x0A && c != 0x0D)
                return true;
        } else if (c == 0xFFFE || c == 0xFFFF) {
            return true;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= size || !Text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return true;
        }
    }
    return false;
}

QByteArray DataListLoadBytes(const QString &FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return stream.ReadBytes();
}

void DataListParse(QDomDocument &Doc, const QByteArray &Bytes, const QString &FileName) {
    QString message;
    int line = 0;
    int column = 0;
    if (!Doc.setContent(Bytes, &message, &line, &column))
        throw Exception(QStringLiteral("The data list file '%1' is not valid XML: %2 "
                                       "(line %3, column %4)")
                            .arg(FileName, message)
                            .arg(line)
                            .arg(column));
}

// "]]>" cannot stand inside one section, so the value is split after "]]" into adjacent
// sections; a reader joins them back.
void DataListAppendCDATA(QDomDocument &Doc, QDomElement &Element, const QString &Value) {
    static const QString end = QStringLiteral("]]>");
    qsizetype start = 0;
    for (qsizetype found = Value.indexOf(end); found >= 0; found = Value.indexOf(end, start)) {
        Element.appendChild(Doc.createCDATASection(Value.mid(start, found + 2 - start)));
        start = found + 2;
    }
    Element.appendChild(Doc.createCDATASection(Value.mid(start)));
}

} // namespace

TZOLTDataListXML::TZOLTDataListXML(const QString &AFileName, const QString &ARootSettingsNodeName,
                                   const QString &ADataListsNodeName, const QString &AConfigName)
    : TZOLTDataList(AConfigName)
    , FFileName(AFileName)
    , FRootSettingsNodeName(ARootSettingsNodeName)
    , FDataListsNodeName(ADataListsNodeName) {
    SetStoreItemValsAsString(true);
    SetForceUppercaseConfigName(false);
}

TZOLTDataListXML::~TZOLTDataListXML() = default;

QString TZOLTDataListXML::OnEncryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

QString TZOLTDataListXML::OnDecryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

std::unique_ptr<TZOLTDataListItem>
TZOLTDataListXML::NeedNewItem(const QString &ItemName, TZOLTDataListItemDataType DataType) {
    return NewStoredItem(ItemName, DataType, false);
}

void TZOLTDataListXML::ReadConfigFromStorage() {
    DataListCheckRootNodeName(FRootSettingsNodeName);
    if (FDataListsNodeName.isEmpty())
        throw EAssertionFailed(QStringLiteral("No datalists node name specified!"));
    qCDebug(lcZOLTDataList) << "Enter TZOLTDataListXML.ReadConfigFromStorage" << ConfigName()
                            << FFileName;
    ResetToDefaults();
    if (!QFile::exists(FFileName))
        return;

    QDomDocument doc;
    DataListParse(doc, DataListLoadBytes(FFileName), FFileName);
    const QDomElement root = doc.documentElement();
    if (root.tagName() != FRootSettingsNodeName)
        return;
    const QDomElement listElement =
        root.firstChildElement(FDataListsNodeName).firstChildElement(ConfigName());
    if (listElement.isNull())
        return;

    // Decrypted first, so that a value that fails leaves the list at its defaults.
    std::vector<std::pair<TZOLTDataListItem *, QString>> values;
    for (QDomElement element = listElement.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        const QString name = element.tagName();
        for (int i = 0; i < Count(); ++i) {
            TZOLTDataListItem *item = Items(i);
            if (item->ItemName != name)
                continue;
            const QString text = element.text();
            values.emplace_back(
                item, item->Encrypted && !text.isEmpty() ? OnDecryptString(text, *item) : text);
            qCDebug(lcZOLTDataList) << "  item" << name << "read";
        }
    }
    for (const auto &[item, value] : values)
        item->SetValue(value);
}

void TZOLTDataListXML::WriteConfigToStorage() {
    DataListCheckRootNodeName(FRootSettingsNodeName);
    if (FDataListsNodeName.isEmpty())
        throw EAssertionFailed(QStringLiteral("No datalist node name specified!"));
    qCDebug(lcZOLTDataList) << "Enter TZOLTDataListXML.WriteConfigToStorage" << ConfigName()
                            << FFileName;

    const auto refuse = [this](const QString &Reason) {
        throw Exception(
            QStringLiteral("Cannot write the data list '%1': %2").arg(ConfigName(), Reason));
    };
    for (const QString &name : {FRootSettingsNodeName, FDataListsNodeName, ConfigName()})
        if (!DataListIsXmlName(name))
            refuse(QStringLiteral("'%1' is not a valid XML element name").arg(name));

    // Every value is ready and checked before the file is touched.
    std::vector<std::pair<const TZOLTDataListItem *, QString>> values;
    for (int i = 0; i < Count(); ++i) {
        const TZOLTDataListItem *item = Items(i);
        if (!DataListIsXmlName(item->ItemName))
            refuse(QStringLiteral("the item name '%1' is not a valid XML element name")
                       .arg(item->ItemName));
        if (item->DataType != TZOLTDataListItemDataType::idtInteger &&
            item->DataType != TZOLTDataListItemDataType::idtString)
            throw Exception(QStringLiteral("Unhandled DataType on WriteConfigToStorage"));
        const QString value =
            item->Encrypted ? OnEncryptString(item->Value(), *item) : item->Value();
        if (DataListHasNonXmlChar(value))
            refuse(QStringLiteral("the value of item '%1' holds a character that XML cannot "
                                  "carry")
                       .arg(item->ItemName));
        values.emplace_back(item, value);
    }

    QDomDocument doc;
    if (QFile::exists(FFileName)) {
        const QByteArray bytes = DataListLoadBytes(FFileName);
        // An empty file holds nothing to keep.
        if (!bytes.isEmpty())
            DataListParse(doc, bytes, FFileName);
    }
    if (!doc.hasChildNodes()) {
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\"")));
        doc.appendChild(doc.createElement(FRootSettingsNodeName));
    }
    QDomElement root = doc.documentElement();
    if (root.tagName() != FRootSettingsNodeName)
        refuse(QStringLiteral("the document element of '%1' is '%2', not '%3'")
                   .arg(FFileName, root.tagName(), FRootSettingsNodeName));

    QDomElement lists = root.firstChildElement(FDataListsNodeName);
    if (lists.isNull())
        lists = root.appendChild(doc.createElement(FDataListsNodeName)).toElement();
    QDomElement listElement = lists.firstChildElement(ConfigName());
    if (listElement.isNull()) {
        listElement = lists.appendChild(doc.createElement(ConfigName())).toElement();
    } else {
        while (listElement.hasChildNodes())
            listElement.removeChild(listElement.firstChild());
    }

    for (const auto &[item, value] : values) {
        QDomElement element = doc.createElement(item->ItemName);
        if (item->DataType == TZOLTDataListItemDataType::idtInteger)
            element.appendChild(doc.createTextNode(value));
        else
            DataListAppendCDATA(doc, element, value);
        listElement.appendChild(element);
        qCDebug(lcZOLTDataList) << "  item" << item->ItemName;
    }

    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, file.errorString()));
    const QByteArray bytes = doc.toByteArray(2);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EWriteError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, file.errorString()));
}
