#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class IZOLTObjManSvc;
class IZOLTServerToClientFileTransferQueueSvc;
class IZOLTTmpFileStorageSvc;
class TMemoryStream;
class TZOLTObjectManagerClient;

// The older interface to the object manager: an object of one or two streams, both stored with
// one compression ID. Errors are raised; the results are true but for GetObject of an object
// with no or more than two parts.
class KVLIB_EXPORT IZOLTObjMan : public virtual IInterface {
public:
    KV_INTERFACE_ID("{DA168157-FE50-4A52-AB9F-410FC079B9AF}")
    virtual bool GetObject(const QString &ObjManID, TMemoryStream *SomeStream1,
                           TMemoryStream *SomeStream2, int &ObjManTypeID,
                           int &ObjManCompressionTypeID) = 0;
    // SomeStream2 is stored only when given and not empty.
    virtual bool EditObject(const QString &ObjManID, TMemoryStream *SomeStream1,
                            TMemoryStream *SomeStream2, int ObjManTypeID,
                            int ObjManCompressionTypeID) = 0;
    virtual bool AddObject(const QString &ObjManID, TMemoryStream *SomeStream1,
                           TMemoryStream *SomeStream2, int ObjManTypeID,
                           int ObjManCompressionTypeID) = 0;
    virtual bool DeleteObject(const QString &ObjManID) = 0;
    virtual bool CopyObject(const QString &SrcObjManID, const QString &DestObjManID) = 0;
};

class KVLIB_EXPORT TZOLTObjectManagerClientLegacyWrapper : public TInterfacedObject,
                                                           public IZOLTObjMan {
    KV_INTERFACES(TInterfacedObject, IZOLTObjMan)
public:
    TZOLTObjectManagerClientLegacyWrapper(
        const TInterfacePtr<IZOLTObjManSvc> &ObjManSvc,
        const TInterfacePtr<IZOLTTmpFileStorageSvc> &TmpStorageSvc,
        const TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc> &SToCTransferSvc);
    ~TZOLTObjectManagerClientLegacyWrapper() override;

    bool GetObject(const QString &ObjManID, TMemoryStream *SomeStream1, TMemoryStream *SomeStream2,
                   int &ObjManTypeID, int &ObjManCompressionTypeID) override;
    bool EditObject(const QString &ObjManID, TMemoryStream *SomeStream1, TMemoryStream *SomeStream2,
                    int ObjManTypeID, int ObjManCompressionTypeID) override;
    bool AddObject(const QString &ObjManID, TMemoryStream *SomeStream1, TMemoryStream *SomeStream2,
                   int ObjManTypeID, int ObjManCompressionTypeID) override;
    bool DeleteObject(const QString &ObjManID) override;
    bool CopyObject(const QString &SrcObjManID, const QString &DestObjManID) override;

private:
    std::unique_ptr<TZOLTObjectManagerClient> FClient;
};
