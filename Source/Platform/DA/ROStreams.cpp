/*
 * Wraps a string list and a memory stream as reference-counted interface objects. TROStrings
 * passes each call on to the list it was given, while TROStream reports changes to its content
 * through OnChange. BeginUpdate and EndUpdate nest, and changes made between them are merged into
 * one notification at the outermost end.
 */
#include "DA/ROStreams.h"

#include "RTL/Strings.h"

#include <memory>

IROStrings::~IROStrings() = default;
IROStream::~IROStream() = default;

namespace {

class TROStrings final : public TInterfacedObject, public IROStrings {
    KV_INTERFACES(TInterfacedObject, IROStrings)

public:
    TROStrings(TStrings *strings, bool owns)
        : FStrings(strings)
        , FOwns(owns) {}
    // With ownsStrings false the caller keeps the list and must keep it alive as long as this
    // object.
    ~TROStrings() override {
        if (FOwns)
            delete FStrings;
    }

    int _AddRef() override { return TInterfacedObject::_AddRef(); }
    int _Release() override { return TInterfacedObject::_Release(); }

    TStrings &Strings() override { return *FStrings; }
    QString GetText() override { return FStrings->Text(); }
    void SetText(const QString &value) override { FStrings->SetText(value); }
    int GetCount() override { return FStrings->GetCount(); }
    QString GetStrings(int index) override { return FStrings->Strings(index); }
    void SetStrings(int index, const QString &value) override { FStrings->Put(index, value); }
    int Add(const QString &value) override { return FStrings->Add(value); }
    void Clear() override { FStrings->Clear(); }

private:
    TStrings *FStrings;
    bool FOwns;
};

} // namespace

TInterfacePtr<IROStrings> NewROStrings(TStrings *strings, bool ownsStrings) {
    // Checked here because the methods use the pointer without a test.
    if (!strings)
        throw EArgumentException(QStringLiteral("NewROStrings: no string list"));
    return TInterfacePtr<IROStrings>(NewInterfaced<TROStrings>(strings, ownsStrings));
}

TROStream::TROStream() = default;
TROStream::~TROStream() = default;

HRESULT TROStream::QueryInterface(const TGUID &iid, void **obj) {
    if (QueryInterfaceOf<IROStream, IInterface>(this, iid, obj))
        return S_OK;
    *obj = nullptr;
    return E_NOINTERFACE;
}

int TROStream::_AddRef() {
    return ++FRefCount;
}

int TROStream::_Release() {
    // The count is kept in a local since the object may be gone by the return.
    const int count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

qint64 TROStream::Write(const void *buffer, qint64 count) {
    const qint64 written = TMemoryStream::Write(buffer, count);
    if (written > 0)
        Changed();
    return written;
}

void TROStream::SetSize(qint64 newSize) {
    // Setting the size it already has notifies nobody.
    const qint64 before = Size();
    TMemoryStream::SetSize(newSize);
    if (Size() != before)
        Changed();
}

void TROStream::BeginUpdate() {
    ++FUpdateCount;
}

void TROStream::EndUpdate() {
    // An unmatched call is ignored, so the counter never goes below zero.
    if (FUpdateCount == 0)
        return;
    // FChanged is cleared before the handler runs, so an update block inside the handler starts
    // afresh.
    if (--FUpdateCount == 0 && std::exchange(FChanged, false) && OnChange)
        OnChange(this);
}

void TROStream::Changed() {
    if (FUpdateCount > 0)
        FChanged = true;
    else if (OnChange)
        OnChange(this);
}
