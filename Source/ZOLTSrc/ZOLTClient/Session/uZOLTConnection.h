#pragma once

#include "KVLibGlobal.h"

#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTConstHelper.h"

#include "RTL/Objects.h"

#include <QLatin1StringView>
#include <QString>

#include <memory>
#include <vector>

// One way to reach an application server: fixed address or UDP discovery, the channel, the
// line's speed class and the envelope. A new record has every field zero, false or empty.
class KVLIB_EXPORT TZOLTConnection : public TObject {
public:
    TZOLTConnection();
    ~TZOLTConnection() override;

    // Copies all twelve fields.
    void Assign(const TZOLTConnection &Source);

    // 1 TCP, 2 HTTP binary, every other value SuperTCP.
    int GetConnectionTypeInt() const;
    void SetConnectionTypeInt(int Value);
    // 0 Low, 1 Medium, every other value High.
    int GetBandwidthTypeInt() const;
    void SetBandwidthTypeInt(int Value);
    // "SuperTCP", "TCP", "HTTPBIN"; setting compares with letter case, anything else is SuperTCP.
    QString GetConnectionTypeStr() const;
    void SetConnectionTypeStr(const QString &Value);
    // "Low", "Medium", "High"; setting compares with letter case, anything else is High.
    QString GetBandwidthTypeStr() const;
    void SetBandwidthTypeStr(const QString &Value);

    QString ConnectionName; // unique; the list finds records by it
    bool AutoDiscovery = false;
    TZOLTConnectionConnectionType ConnectionType = TZOLTConnectionConnectionType::sctSuperTCP;
    TZOLTConnectionBandwidthType BandwidthType = TZOLTConnectionBandwidthType::cbtLow;
    QString ServerAddr; // host name or address; for HTTP binary the whole target URL
    int Port = 0;
    int DiscoveryPort = 0;
    int PollIntervalInMS = 0;
    int OrderID = 0;
    bool EncryptionEnabled = false;
    QString EncryptionPassphrase; // empty: the session's default pass phrase
    // Stays with the record while it is kept, so lists and grids find it again by it; empty
    // only for a record never stored.
    QString UniqueID;
};

// The workstation's connections, owned, in order. Where they are kept is the descendant's.
class KVLIB_EXPORT TZOLTConnectionList : public TObject {
public:
    TZOLTConnectionList();
    TZOLTConnectionList(const TZOLTConnectionList &) = delete;
    TZOLTConnectionList &operator=(const TZOLTConnectionList &) = delete;
    ~TZOLTConnectionList() override;

    int Count() const { return int(FItems.size()); }
    // Raises EListError for an index out of range.
    TZOLTConnection *Items(int Index) const;
    // Appends and owns; returns the new index.
    int Add(std::unique_ptr<TZOLTConnection> Item);
    // Appends a new empty record and returns it.
    TZOLTConnection *Add();
    // Frees the record at Index.
    void Delete(int Index);
    // Gives the record up without freeing it; nothing when it is not in the list.
    std::unique_ptr<TZOLTConnection> Extract(const TZOLTConnection *Item);
    int IndexOf(const TZOLTConnection *Item) const;
    void Clear();

    virtual void WriteToStorage() = 0;
    virtual void ReadFromStorage() = 0;

    // Empties the list, then appends a copy of every record of Source, in order.
    void CopyItemsFrom(const TZOLTConnectionList &Source);
    // The first record whose name equals Name exactly (with letter case), else nullptr.
    TZOLTConnection *FindByConnectionName(const QString &Name) const;

private:
    std::vector<std::unique_ptr<TZOLTConnection>> FItems;
};

class KVLIB_EXPORT TZOLTConnectionBandwidthTypeConstItem : public TZOLTConstItemInt {
public:
    TZOLTConnectionBandwidthTypeConstItem(TZOLTConstList *List, int AID, const QString &AName,
                                          TZOLTConnectionBandwidthType AStrongType);
    ~TZOLTConnectionBandwidthTypeConstItem() override;

    TZOLTConnectionBandwidthType StrongType;
};

class KVLIB_EXPORT TZOLTConnectionConnectionTypeConstItem : public TZOLTConstItemInt {
public:
    TZOLTConnectionConnectionTypeConstItem(TZOLTConstList *List, int AID, const QString &AName,
                                           TZOLTConnectionConnectionType AStrongType);
    ~TZOLTConnectionConnectionTypeConstItem() override;

    TZOLTConnectionConnectionType StrongType;
};

class KVLIB_EXPORT TZOLTConnectionBandwidthTypeConsts : public TZOLTConstListInt {
public:
    TZOLTConnectionBandwidthTypeConsts();
    ~TZOLTConnectionBandwidthTypeConsts() override;

    TZOLTConnectionBandwidthTypeConstItem *const Low;
    TZOLTConnectionBandwidthTypeConstItem *const Medium;
    TZOLTConnectionBandwidthTypeConstItem *const High;
};

class KVLIB_EXPORT TZOLTConnectionConnectionTypeConsts : public TZOLTConstListInt {
public:
    TZOLTConnectionConnectionTypeConsts();
    ~TZOLTConnectionConnectionTypeConsts() override;

    TZOLTConnectionConnectionTypeConstItem *const SuperTCP;
    TZOLTConnectionConnectionTypeConstItem *const TCP;
    TZOLTConnectionConnectionTypeConstItem *const HTTPBIN;
};

// The names under which a connection's fields are stored. The server address is "Server".
struct TZOLTConnectionConfigConsts {
    QLatin1StringView ConnectionName;
    QLatin1StringView AutoDiscovery;
    QLatin1StringView DiscoveryPort;
    QLatin1StringView ServerAddr;
    QLatin1StringView Port;
    QLatin1StringView ConnectionType;
    QLatin1StringView BandwidthType;
    QLatin1StringView PollIntervalInMS;
    QLatin1StringView OrderID;
    QLatin1StringView EncryptionEnabled;
    QLatin1StringView EncryptionPassphrase;
    QLatin1StringView UniqueID;
};

class KVLIB_EXPORT TZOLTConnectionConsts : public TZOLTConst {
public:
    TZOLTConnectionConsts();
    ~TZOLTConnectionConsts() override;

    const TZOLTConnectionConfigConsts &Config() const;

    std::unique_ptr<TZOLTConnectionBandwidthTypeConsts> BandwidthTypes;
    std::unique_ptr<TZOLTConnectionConnectionTypeConsts> ConnectionTypes;
};

// The process's instance, made on first use.
KVLIB_EXPORT TZOLTConnectionConsts &ZOLTConnectionConsts();
