#pragma once

#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Streams.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

class TStrings;

// The remote-object pack's counted wrappers of a string list and of a memory stream, as the
// strongly typed tables hand out memo and blob values.

class KVRTL_EXPORT IROStrings : public virtual IInterface {
public:
    KV_INTERFACE_ID("{53B1F806-D5C6-48AA-A74E-43A28F9F7CEC}")

    // The wrapped list; its OnChange reports every change made through the wrapper.
    virtual TStrings &Strings() = 0;
    virtual QString GetText() = 0;
    virtual void SetText(const QString &value) = 0;
    virtual int GetCount() = 0;
    // EStringListError outside the bounds.
    virtual QString GetStrings(int index) = 0;
    virtual void SetStrings(int index, const QString &value) = 0;
    virtual int Add(const QString &value) = 0;
    virtual void Clear() = 0;

protected:
    ~IROStrings() override;
};

// Wraps `strings`; the wrapper frees the list with its last reference when it owns it.
KVRTL_EXPORT TInterfacePtr<IROStrings> NewROStrings(TStrings *strings, bool ownsStrings);

class KVRTL_EXPORT IROStream : public virtual IInterface {
public:
    KV_INTERFACE_ID("{F86C4AFA-04E8-47EC-B2BE-B78A95B50F8E}")

    virtual TStream &Stream() = 0;
    virtual qint64 GetPosition() = 0;
    virtual void SetPosition(qint64 value) = 0;
    virtual qint64 GetSize() = 0;
    virtual void SetSize(qint64 value) = 0;
    virtual qint64 Read(void *buffer, qint64 count) = 0;
    virtual qint64 Write(const void *buffer, qint64 count) = 0;
    // The whole contents.
    virtual QByteArray Bytes() = 0;
    // Changes between BeginUpdate and the matching EndUpdate are reported once, at the end.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual bool InUpdateMode() = 0;

protected:
    ~IROStream() override;
};

// A counted memory stream that reports changes: OnChange after each write or size change, or
// once at the outermost EndUpdate when something changed in between. Create it with
// NewInterfaced and hold it by an interface.
class KVRTL_EXPORT TROStream : public TMemoryStream, public IROStream {
public:
    TROStream();
    ~TROStream() override;

    HRESULT QueryInterface(const TGUID &iid, void **obj) override;
    int _AddRef() override;
    int _Release() override;
    void AfterConstruction() {}

    qint64 Write(const void *buffer, qint64 count) override;
    void SetSize(qint64 newSize) override;

    TStream &Stream() override { return *this; }
    qint64 GetPosition() override { return Position(); }
    void SetPosition(qint64 value) override { TStream::SetPosition(value); }
    qint64 GetSize() override { return Size(); }
    qint64 Read(void *buffer, qint64 count) override { return TMemoryStream::Read(buffer, count); }
    QByteArray Bytes() override { return TMemoryStream::Bytes(); }
    void BeginUpdate() override;
    void EndUpdate() override;
    bool InUpdateMode() override { return FUpdateCount > 0; }

    std::function<void(TROStream *sender)> OnChange;

private:
    void Changed();

    std::atomic<int> FRefCount{0};
    int FUpdateCount = 0;
    bool FChanged = false;
};
