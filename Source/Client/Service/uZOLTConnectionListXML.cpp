#include "uZOLTConnectionListXML.h"

#include "uClientSvcPassphrase.h"
#include "uClientSvcSettingsFile.h"

#include "uZOLTLib.h"

#include "RTL/SysUtils.h"

#include <QDomDocument>

namespace {

const QString SConnectionEntry = QStringLiteral("Connection");

int IntOrMinusOne(const QString &Text) {
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

// Anything that is not a Boolean is false.
bool ReadBoolean(const QString &Text) {
    bool value = false;
    return ClientSvcParseBoolean(Text, value) && value;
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
    ClientSvcCheckRootName(FRootSettingsNodeName);
    Clear();
    QDomDocument doc;
    ClientSvcLoadSettings(FFileName, doc);
    const QDomElement list = ClientSvcFindListElement(doc, FRootSettingsNodeName, FListNodeName);
    const TZOLTConnectionConfigConsts &keys = ZOLTConnectionConsts().Config();
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        auto connection = std::make_unique<TZOLTConnection>();
        const auto child = [&](QLatin1StringView Name) { return ClientSvcChildText(e, Name); };
        connection->ConnectionName = child(keys.ConnectionName);
        connection->AutoDiscovery = ReadBoolean(child(keys.AutoDiscovery));
        connection->DiscoveryPort = IntOrMinusOne(child(keys.DiscoveryPort));
        connection->ServerAddr = child(keys.ServerAddr);
        connection->Port = IntOrMinusOne(child(keys.Port));
        connection->SetConnectionTypeStr(child(keys.ConnectionType));
        connection->SetBandwidthTypeStr(child(keys.BandwidthType));
        connection->OrderID = IntOrMinusOne(child(keys.OrderID));
        connection->PollIntervalInMS = IntOrMinusOne(child(keys.PollIntervalInMS));
        connection->EncryptionEnabled = ReadBoolean(child(keys.EncryptionEnabled));
        // What does not open is a pass phrase stored in the clear; the next write protects it.
        const QString stored = child(keys.EncryptionPassphrase);
        if (!ClientSvcUnprotectPassphrase(stored, connection->EncryptionPassphrase))
            connection->EncryptionPassphrase = stored;
        // A record written before it had one gets its ID now; the next write keeps it.
        connection->UniqueID = child(keys.UniqueID);
        if (connection->UniqueID.isEmpty())
            connection->UniqueID = ZOLTLib::CreateGUIDAsString(true);
        Add(std::move(connection));
    }
}

void TZOLTConnectionListXML::WriteToStorage() {
    ClientSvcCheckRootName(FRootSettingsNodeName);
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
        text(keys.AutoDiscovery, ClientSvcBooleanText(c.AutoDiscovery));
        text(keys.DiscoveryPort, QString::number(c.DiscoveryPort));
        text(keys.ServerAddr, c.ServerAddr);
        text(keys.Port, QString::number(c.Port));
        text(keys.ConnectionType, c.GetConnectionTypeStr());
        text(keys.BandwidthType, c.GetBandwidthTypeStr());
        text(keys.OrderID, QString::number(c.OrderID));
        text(keys.PollIntervalInMS, QString::number(c.PollIntervalInMS));
        text(keys.EncryptionEnabled, ClientSvcBooleanText(c.EncryptionEnabled));
        ClientSvcAppendCDATA(doc, e, QString(keys.EncryptionPassphrase),
                             ClientSvcProtectPassphrase(c.EncryptionPassphrase));
        text(keys.UniqueID, c.UniqueID.isEmpty() ? ZOLTLib::CreateGUIDAsString(true) : c.UniqueID);
    }
    ClientSvcSaveSettings(FFileName, doc, false);
}
