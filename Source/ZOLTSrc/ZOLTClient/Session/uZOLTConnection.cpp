/*
 * Holds the settings of server connections, converts the connection and bandwidth types between
 * enum, number and text, and keeps connections in a list that owns them. The converting setters do
 * not fail: an unknown number or text becomes SuperTCP or High. Constant tables pair the same
 * numbers and enum values with translated captions. They hang off one shared object, built on the
 * first call of ZOLTConnectionConsts, which also gives out the untranslated configuration names.
 */
#include "uZOLTConnection.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString Caption(const char *Text) {
    return QCoreApplication::translate("uZOLTConnection", Text);
}

// Initialised by position: the strings must keep the order of the struct's fields. As they all
// have one type, a swapped pair would compile unnoticed.
const TZOLTConnectionConfigConsts ConnectionConfigConsts{
    QLatin1StringView("ConnectionName"),
    QLatin1StringView("AutoDiscovery"),
    QLatin1StringView("DiscoveryPort"),
    QLatin1StringView("Server"),
    QLatin1StringView("Port"),
    QLatin1StringView("ConnectionType"),
    QLatin1StringView("BandwidthType"),
    QLatin1StringView("PollIntervalInMS"),
    QLatin1StringView("OrderID"),
    QLatin1StringView("EncryptionEnabled"),
    QLatin1StringView("EncryptionPassphrase"),
    QLatin1StringView("UniqueID"),
};

} // namespace

// -- TZOLTConnection

TZOLTConnection::TZOLTConnection() = default;
TZOLTConnection::~TZOLTConnection() = default;

// Copies UniqueID and OrderID too, so the copy carries the same identity as its source. A new
// setting must be added here, or CopyItemsFrom would lose it.
void TZOLTConnection::Assign(const TZOLTConnection &Source) {
    ConnectionName = Source.ConnectionName;
    AutoDiscovery = Source.AutoDiscovery;
    ConnectionType = Source.ConnectionType;
    BandwidthType = Source.BandwidthType;
    ServerAddr = Source.ServerAddr;
    Port = Source.Port;
    DiscoveryPort = Source.DiscoveryPort;
    PollIntervalInMS = Source.PollIntervalInMS;
    OrderID = Source.OrderID;
    EncryptionEnabled = Source.EncryptionEnabled;
    EncryptionPassphrase = Source.EncryptionPassphrase;
    UniqueID = Source.UniqueID;
}

// The plain cast requires the enum's values to match the numbers in SetConnectionTypeInt: 0
// SuperTCP, 1 TCP, 2 HTTPBIN.
int TZOLTConnection::GetConnectionTypeInt() const {
    return int(ConnectionType);
}

void TZOLTConnection::SetConnectionTypeInt(int Value) {
    switch (Value) {
    case 1:
        ConnectionType = TZOLTConnectionConnectionType::sctTCP;
        break;
    case 2:
        ConnectionType = TZOLTConnectionConnectionType::sctHTTPBIN;
        break;
    // Takes 0 as well as unknown numbers: 7 also gives SuperTCP.
    default:
        ConnectionType = TZOLTConnectionConnectionType::sctSuperTCP;
    }
}

int TZOLTConnection::GetBandwidthTypeInt() const {
    return int(BandwidthType);
}

void TZOLTConnection::SetBandwidthTypeInt(int Value) {
    switch (Value) {
    case 0:
        BandwidthType = TZOLTConnectionBandwidthType::cbtLow;
        break;
    case 1:
        BandwidthType = TZOLTConnectionBandwidthType::cbtMedium;
        break;
    // Takes 2 and everything out of range, so -1 gives High, not Low.
    default:
        BandwidthType = TZOLTConnectionBandwidthType::cbtHigh;
    }
}

// These texts are fixed, unlike the translated captions of the constant tables, so
// SetConnectionTypeStr can read them back under any interface language.
QString TZOLTConnection::GetConnectionTypeStr() const {
    switch (ConnectionType) {
    case TZOLTConnectionConnectionType::sctTCP:
        return QStringLiteral("TCP");
    case TZOLTConnectionConnectionType::sctHTTPBIN:
        return QStringLiteral("HTTPBIN");
    default:
        return QStringLiteral("SuperTCP");
    }
}

// The comparison is case-sensitive: "tcp" matches nothing and ends as SuperTCP.
void TZOLTConnection::SetConnectionTypeStr(const QString &Value) {
    if (Value == QLatin1String("TCP"))
        ConnectionType = TZOLTConnectionConnectionType::sctTCP;
    else if (Value == QLatin1String("HTTPBIN"))
        ConnectionType = TZOLTConnectionConnectionType::sctHTTPBIN;
    else
        ConnectionType = TZOLTConnectionConnectionType::sctSuperTCP;
}

QString TZOLTConnection::GetBandwidthTypeStr() const {
    switch (BandwidthType) {
    case TZOLTConnectionBandwidthType::cbtLow:
        return QStringLiteral("Low");
    case TZOLTConnectionBandwidthType::cbtMedium:
        return QStringLiteral("Medium");
    default:
        return QStringLiteral("High");
    }
}

// Case counts here too: "low" gives High. The texts must stay equal to those of
// GetBandwidthTypeStr.
void TZOLTConnection::SetBandwidthTypeStr(const QString &Value) {
    if (Value == QLatin1String("Low"))
        BandwidthType = TZOLTConnectionBandwidthType::cbtLow;
    else if (Value == QLatin1String("Medium"))
        BandwidthType = TZOLTConnectionBandwidthType::cbtMedium;
    else
        BandwidthType = TZOLTConnectionBandwidthType::cbtHigh;
}

// -- TZOLTConnectionList

TZOLTConnectionList::TZOLTConnectionList() = default;
TZOLTConnectionList::~TZOLTConnectionList() = default;

// The list keeps ownership; the pointer is valid until the item is deleted or the list cleared.
// Adding items does not move the connection itself, only the smart pointer to it.
TZOLTConnection *TZOLTConnectionList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)].get();
}

// Takes ownership and returns the new item's index, for example 2 for the third one.
int TZOLTConnectionList::Add(std::unique_ptr<TZOLTConnection> Item) {
    FItems.push_back(std::move(Item));
    return Count() - 1;
}

TZOLTConnection *TZOLTConnectionList::Add() {
    return Items(Add(std::make_unique<TZOLTConnection>()));
}

void TZOLTConnectionList::Delete(int Index) {
    // Called only for its range check: a bad index raises EListError here, before erase, whose
    // behaviour would be undefined for it.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

// Passes ownership to the caller, unlike Delete, which destroys the item. An item not in the list
// gives null and changes nothing.
std::unique_ptr<TZOLTConnection> TZOLTConnectionList::Extract(const TZOLTConnection *Item) {
    const int Index = IndexOf(Item);
    if (Index < 0)
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the connection.
    std::unique_ptr<TZOLTConnection> Result = std::move(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    return Result;
}

// Compares addresses, not settings: an equal copy of a listed connection gives -1.
int TZOLTConnectionList::IndexOf(const TZOLTConnection *Item) const {
    const auto It = std::find_if(FItems.begin(), FItems.end(),
                                 [Item](const auto &Each) { return Each.get() == Item; });
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TZOLTConnectionList::Clear() {
    FItems.clear();
}

void TZOLTConnectionList::CopyItemsFrom(const TZOLTConnectionList &Source) {
    // Copying a list onto itself must stop here, since Clear would empty the source as well.
    if (&Source == this)
        return;
    Clear();
    // Makes new objects in the source's order, so later changes in one list do not show in the
    // other.
    for (const auto &Each : Source.FItems)
        Add()->Assign(*Each);
}

// The match is exact, including case; among duplicate names the first in list order wins.
TZOLTConnection *TZOLTConnectionList::FindByConnectionName(const QString &Name) const {
    for (const auto &Each : FItems)
        if (Each->ConnectionName == Name)
            return Each.get();
    return nullptr;
}

// -- constant tables

TZOLTConnectionBandwidthTypeConstItem::TZOLTConnectionBandwidthTypeConstItem(
    TZOLTConstList *List, int AID, const QString &AName, TZOLTConnectionBandwidthType AStrongType)
    : TZOLTConstItemInt(List, AID, AName)
    , StrongType(AStrongType) {}

TZOLTConnectionBandwidthTypeConstItem::~TZOLTConnectionBandwidthTypeConstItem() = default;

TZOLTConnectionConnectionTypeConstItem::TZOLTConnectionConnectionTypeConstItem(
    TZOLTConstList *List, int AID, const QString &AName, TZOLTConnectionConnectionType AStrongType)
    : TZOLTConstItemInt(List, AID, AName)
    , StrongType(AStrongType) {}

TZOLTConnectionConnectionTypeConstItem::~TZOLTConnectionConnectionTypeConstItem() = default;

// The IDs must agree with the cases of SetBandwidthTypeInt. Captions are translated once, as the
// table is built, so a translator has to be installed before that.
TZOLTConnectionBandwidthTypeConsts::TZOLTConnectionBandwidthTypeConsts()
    : Low(AddItem<TZOLTConnectionBandwidthTypeConstItem>(0, Caption("Low"),
                                                         TZOLTConnectionBandwidthType::cbtLow))
    , Medium(AddItem<TZOLTConnectionBandwidthTypeConstItem>(
          1, Caption("Medium"), TZOLTConnectionBandwidthType::cbtMedium))
    , High(AddItem<TZOLTConnectionBandwidthTypeConstItem>(2, Caption("High"),
                                                          TZOLTConnectionBandwidthType::cbtHigh)) {}

TZOLTConnectionBandwidthTypeConsts::~TZOLTConnectionBandwidthTypeConsts() = default;

// The IDs follow SetConnectionTypeInt in the same way, with the fallback SuperTCP as 0.
TZOLTConnectionConnectionTypeConsts::TZOLTConnectionConnectionTypeConsts()
    : SuperTCP(AddItem<TZOLTConnectionConnectionTypeConstItem>(
          0, Caption("SuperTCP"), TZOLTConnectionConnectionType::sctSuperTCP))
    , TCP(AddItem<TZOLTConnectionConnectionTypeConstItem>(1, Caption("TCP"),
                                                          TZOLTConnectionConnectionType::sctTCP))
    , HTTPBIN(AddItem<TZOLTConnectionConnectionTypeConstItem>(
          2, Caption("HTTPBIN"), TZOLTConnectionConnectionType::sctHTTPBIN)) {}

TZOLTConnectionConnectionTypeConsts::~TZOLTConnectionConnectionTypeConsts() = default;

TZOLTConnectionConsts::TZOLTConnectionConsts()
    : BandwidthTypes(std::make_unique<TZOLTConnectionBandwidthTypeConsts>())
    , ConnectionTypes(std::make_unique<TZOLTConnectionConnectionTypeConsts>()) {}

TZOLTConnectionConsts::~TZOLTConnectionConsts() = default;

const TZOLTConnectionConfigConsts &TZOLTConnectionConsts::Config() const {
    return ConnectionConfigConsts;
}

TZOLTConnectionConsts &ZOLTConnectionConsts() {
    // A local static is built on first use, and by the language's rules only once even when
    // threads call together.
    static TZOLTConnectionConsts Instance;
    return Instance;
}
