/*
 * Stands in for an object manager with a map in memory: a test fills or inspects the map directly,
 * while the code under test reads and stores through the interface. Reads and writes share that
 * map, so what an edit or add stored is what the next read returns.
 */
#pragma once

#include "uObjectManagerInclude.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"

#include "RTL/Streams.h"

#include <functional>
#include <map>
#include <utility>

// Objects by key, each with its data type.
class TNoteTestObjMan final : public TInterfacedObject, public IZOLTObjMan {
    KV_INTERFACES(TInterfacedObject, IZOLTObjMan)
public:
    std::map<QString, std::pair<int, QByteArray>> Objects;

    bool GetObject(const QString &ObjManID, TMemoryStream *SomeStream1, TMemoryStream *,
                   int &ObjManTypeID, int &) override {
        const auto It = Objects.find(ObjManID);
        // RaiseUnknown decides how a missing key ends: with an exception, or with false and both
        // the stream and the type left as they came.
        if (It == Objects.end() && RaiseUnknown)
            throw Exception(QStringLiteral("Object not found: ") + ObjManID);
        if (It == Objects.end())
            return false;
        ObjManTypeID = It->second.first;
        SomeStream1->Write(It->second.second.constData(), It->second.second.size());
        return true;
    }
    // An unknown ID raises, as the server answers one.
    bool RaiseUnknown = false;
    // Edits are noted; added and edited objects are kept.
    std::function<void(const QString &)> OnEdit;
    bool EditObject(const QString &ObjManID, TMemoryStream *SomeStream1, TMemoryStream *,
                    int ObjManTypeID, int) override {
        if (OnEdit)
            OnEdit(ObjManID);
        // Replaces the whole entry, or makes one for an ID not yet there. OnEdit has run by now,
        // so it still saw the old object.
        Objects[ObjManID] = {ObjManTypeID, SomeStream1->Bytes()};
        return true;
    }
    bool AddObject(const QString &ObjManID, TMemoryStream *SomeStream1, TMemoryStream *,
                   int ObjManTypeID, int) override {
        Objects[ObjManID] = {ObjManTypeID, SomeStream1->Bytes()};
        return true;
    }
    bool DeleteObject(const QString &) override { return false; }
    bool CopyObject(const QString &, const QString &) override { return false; }
};
