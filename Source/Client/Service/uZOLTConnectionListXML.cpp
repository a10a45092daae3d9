#include "uZOLTConnectionListXML.h"

#include "uClientSvcPassphrase.h"
#include "uClientSvcSettingsFile.h"

#include "RTL/SysUtils.h"

#include <QDomDocument>

namespace {

const QString SConnectionEntry = QStringLiteral("Connection");

QString ChildText(const QDomElement &Parent, QLatin1StringView Name) {
    return Parent.firstChildElement(QString(Name)).text();
}

int IntOrMinusOne(const QString &Text) {
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

// "True"/"False" in any case, or a number that is not zero; anything else is false.
bool ReadBoolean(const QString &Text) {
    const QString text = Text.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok && number != 0;
}

QString BooleanText(bool Value) {
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

void CheckRootName(const QString &Name) {
    if (Name.isEmpty())
        throw Exception(QStringLiteral("No RootNode specified!"));
}

} // namespace

TZOLTConnectionListXML::TZOLTConnectionListXML(const QString &AFileName,
                                               const QString &AListNodeName,
                                               const QString &ARootSettingsNodeName)
    : FFileName(AFileName)
    , FListNodeName(AListNodeName)
    , FRootSettingsNodeName(ARootSettingsNodeName) {}

TZOLTConnectionListXML::~TZOLTConnectionListXML() = default;

void TZOLTConnectionListXML::ReadFromStorage() {
    CheckRootName(FRootSettingsNodeName);
    Clear();
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    const QDomElement list = ClientSvcFindListElement(doc, FRootSettingsNodeName, FListNodeName);
    const TZOLTConnectionConfigConsts &keys = ZOLTConnectionConsts().Config();
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        auto connection = std::make_unique<TZOLTConnection>();
        connection->ConnectionName = ChildText(e, keys.ConnectionName);
        connection->AutoDiscovery = ReadBoolean(ChildText(e, keys.AutoDiscovery));
        connection->DiscoveryPort = IntOrMinusOne(ChildText(e, keys.DiscoveryPort));
        connection->ServerAddr = ChildText(e, keys.ServerAddr);
        connection->Port = IntOrMinusOne(ChildText(e, keys.Port));
        connection->SetConnectionTypeStr(ChildText(e, keys.ConnectionType));
        connection->SetBandwidthTypeStr(ChildText(e, keys.BandwidthType));
        connection->OrderID = IntOrMinusOne(ChildText(e, keys.OrderID));
        connection->PollIntervalInMS = IntOrMinusOne(ChildText(e, keys.PollIntervalInMS));
        connection->EncryptionEnabled = ReadBoolean(ChildText(e, keys.EncryptionEnabled));
        // What does not open is a pass phrase stored in the clear; the next write protects it.
        const QString stored = ChildText(e, keys.EncryptionPassphrase);
        if (!ClientSvcUnprotectPassphrase(stored, connection->EncryptionPassphrase))
            connection->EncryptionPassphrase = stored;
        Add(std::move(connection));
    }
}

void TZOLTConnectionListXML::WriteToStorage() {
    CheckRootName(FRootSettingsNodeName);
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    QDomElement list = ClientSvcClearedListElement(doc, FRootSettingsNodeName, FListNodeName);
    const TZOLTConnectionConfigConsts &keys = ZOLTConnectionConsts().Config();
    for (int i = 0; i < Count(); ++i) {
        const TZOLTConnection &c = *Items(i);
        QDomElement e = doc.createElement(SConnectionEntry);
        list.appendChild(e);
        const auto text = [&](QLatin1StringView Name, const QString &Value) {
            ClientSvcAppendText(doc, e, QString(Name), Value);
        };
        text(keys.ConnectionName, c.ConnectionName);
        text(keys.AutoDiscovery, BooleanText(c.AutoDiscovery));
        text(keys.DiscoveryPort, QString::number(c.DiscoveryPort));
        text(keys.ServerAddr, c.ServerAddr);
        text(keys.Port, QString::number(c.Port));
        text(keys.ConnectionType, c.GetConnectionTypeStr());
        text(keys.BandwidthType, c.GetBandwidthTypeStr());
        text(keys.OrderID, QString::number(c.OrderID));
        text(keys.PollIntervalInMS, QString::number(c.PollIntervalInMS));
        text(keys.EncryptionEnabled, BooleanText(c.EncryptionEnabled));
        ClientSvcAppendCDATA(doc, e, QString(keys.EncryptionPassphrase),
                             ClientSvcProtectPassphrase(c.EncryptionPassphrase));
    }
    ClientSvcSaveSettings(FFileName, doc, false);
}
