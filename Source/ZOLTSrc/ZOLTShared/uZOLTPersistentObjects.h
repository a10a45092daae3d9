#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TReader;
class TStream;
class TStringList;
class TWriter;
class Variant;

// A published value property over its field: Name() / SetName(value), field FName.
#define ZOLT_PERSISTENT_VALUE(Type, Name)                                                          \
public:                                                                                            \
    Type Name() const {                                                                            \
        return F##Name;                                                                            \
    }                                                                                              \
    void Set##Name(Type value) {                                                                   \
        F##Name = std::move(value);                                                                \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type F##Name{};

// A published object property: the object is created with its owner and freed with it.
#define ZOLT_PERSISTENT_OBJECT(Type, Name)                                                         \
public:                                                                                            \
    Type *Name() const {                                                                           \
        return F##Name.get();                                                                      \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    std::unique_ptr<Type> F##Name = std::make_unique<Type>();

class TZOLTPersistent;

// How the writers and readers recognise a list of persistent objects.
class KVCORE_EXPORT IZOLTPersistentListEnumerator : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6F736692-9197-4164-BA30-039E9CD76253}")

    virtual int GetCount() const = 0;
    virtual TZOLTPersistent *GetItem(int Idx) const = 0;
    // Creates an element of the list's element class, appends and returns it.
    virtual TZOLTPersistent *AddNewItem() = 0;
};

class KVCORE_EXPORT IZOLTPersistentField : public virtual IInterface {
public:
    KV_INTERFACE_ID("{1E61E2DA-2C34-4DFB-9862-80496C619F2E}")

    virtual void SetIsNull(bool Value) = 0;
};

// A plain data class whose published properties are its stored form. Hands out interfaces
// without counting references: persistent objects are always freed by their owner.
class KVCORE_EXPORT TZOLTPersistent : public TPersistent, public virtual IInterface {
    KV_CLASS(TZOLTPersistent, TPersistent)

public:
    TZOLTPersistent();
    ~TZOLTPersistent() override;

    HRESULT QueryInterface(const TGUID &iid, void **obj) override;
    int _AddRef() override;
    int _Release() override;
};

// Fails the assertion "Value has not been defined".
[[noreturn]] KVCORE_EXPORT void ZOLTPersistentValueNotDefined();

// A nullable value: a defined flag and a null flag beside the raw value. Reading Value or
// IsNull before either was set fails the assertion "Value has not been defined".
template <class T>
class KVCORE_EXPORT TZOLTPersistentField : public TZOLTPersistent, public IZOLTPersistentField {
    KV_INTERFACES(TZOLTPersistent, IZOLTPersistentField)

public:
    // Written out per instantiation in the .cpp: the class macros take no templates.
    static const TClassInfo &StaticClassInfo();
    const TClassInfo &ClassInfo() const override { return StaticClassInfo(); }

    // Descendants set the raw value to their DefaultValue.
    TZOLTPersistentField() = default;

    bool IsDefined() const { return FIsDefined; }
    void SetIsDefined(bool value) { FIsDefined = value; }
    T RawValue() const { return FRawValue; }
    void SetRawValue(T value) { FRawValue = std::move(value); }
    bool RawIsNull() const { return FRawIsNull; }
    void SetRawIsNull(bool value) { FRawIsNull = value; }

    T Value() const {
        CheckDefined();
        return FRawValue;
    }
    void SetValue(T value) {
        FRawValue = std::move(value);
        FIsDefined = true;
        FRawIsNull = false;
    }
    bool IsNull() const {
        CheckDefined();
        return FRawIsNull;
    }
    // Keeps the raw value.
    void SetIsNull(bool Value) override {
        FIsDefined = true;
        FRawIsNull = Value;
    }

    virtual T DefaultValue() const = 0;

protected:
    void CheckDefined() const {
        if (!FIsDefined)
            ZOLTPersistentValueNotDefined();
    }

    bool FIsDefined = false;
    bool FRawIsNull = true;
    T FRawValue{};
};

template <> KVCORE_EXPORT const TClassInfo &TZOLTPersistentField<QString>::StaticClassInfo();
template <> KVCORE_EXPORT const TClassInfo &TZOLTPersistentField<int>::StaticClassInfo();
template <> KVCORE_EXPORT const TClassInfo &TZOLTPersistentField<TDateTime>::StaticClassInfo();
template <> KVCORE_EXPORT const TClassInfo &TZOLTPersistentField<Currency>::StaticClassInfo();
template <> KVCORE_EXPORT const TClassInfo &TZOLTPersistentField<bool>::StaticClassInfo();

class KVCORE_EXPORT TZOLTPersistentStringField : public TZOLTPersistentField<QString> {
    KV_CLASS(TZOLTPersistentStringField, TZOLTPersistentField<QString>)

public:
    TZOLTPersistentStringField();
    QString DefaultValue() const override;
};

class KVCORE_EXPORT TZOLTPersistentIntegerField : public TZOLTPersistentField<int> {
    KV_CLASS(TZOLTPersistentIntegerField, TZOLTPersistentField<int>)

public:
    TZOLTPersistentIntegerField();
    int DefaultValue() const override;
    // Empty when null, else the decimal value.
    QString AsString() const;
};

class KVCORE_EXPORT TZOLTPersistentDateTimeField : public TZOLTPersistentField<TDateTime> {
    KV_CLASS(TZOLTPersistentDateTimeField, TZOLTPersistentField<TDateTime>)

public:
    TZOLTPersistentDateTimeField();
    TDateTime DefaultValue() const override;
    // Empty when null, else the value in that date-time format.
    QString AsString(const QString &DateTimeFormat) const;
    // Null or empty makes the field null; anything else is converted to a date-time.
    void SetAsVariant(const Variant &Value);
};

class KVCORE_EXPORT TZOLTPersistentCurrencyField : public TZOLTPersistentField<Currency> {
    KV_CLASS(TZOLTPersistentCurrencyField, TZOLTPersistentField<Currency>)

public:
    TZOLTPersistentCurrencyField();
    Currency DefaultValue() const override;
    // Empty when null, else the amount as CurrToStr gives it.
    QString AsString() const;
};

class KVCORE_EXPORT TZOLTPersistentBooleanField : public TZOLTPersistentField<bool> {
    KV_CLASS(TZOLTPersistentBooleanField, TZOLTPersistentField<bool>)

public:
    TZOLTPersistentBooleanField();
    bool DefaultValue() const override;
};

// A text built line by line (CR LF between lines).
class KVCORE_EXPORT TZOLTPersistentStringEx : public TZOLTPersistent {
    KV_CLASS(TZOLTPersistentStringEx, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Value)

public:
    void AddLine(const QString &SomeVal);
    // Only a line that is not blank; it is added untrimmed.
    void AddLineIfNotBlank(const QString &SomeVal);
};

// For objects only a particular owner may free: freeing one before SafeToDestroy was called is
// a programming error, reported as the assertion "SafeToDestroy procedure has not been called
// yet - object should NOT be freed: <class>" (logged: a destructor cannot raise).
class KVCORE_EXPORT TZOLTPersistentSafeToDestroy : public TZOLTPersistent {
    KV_CLASS(TZOLTPersistentSafeToDestroy, TZOLTPersistent)

public:
    TZOLTPersistentSafeToDestroy();
    ~TZOLTPersistentSafeToDestroy() override;
    void SafeToDestroy();
    bool IsSafeToDestroy() const { return FSafeToDestroy; }

private:
    bool FSafeToDestroy = false;
};

[[noreturn]] KVCORE_EXPORT void ZOLTPersistentListIndexError(int Idx);

// An owning list of persistent objects of one class.
template <class T>
class TZOLTPersistentList : public TObject, public IZOLTPersistentListEnumerator {
public:
    TZOLTPersistentList() = default;
    TZOLTPersistentList(const TZOLTPersistentList &) = delete;
    TZOLTPersistentList &operator=(const TZOLTPersistentList &) = delete;
    ~TZOLTPersistentList() override = default;

    HRESULT QueryInterface(const TGUID &iid, void **obj) override {
        if (QueryInterfaceOf<IInterface, IZOLTPersistentListEnumerator>(this, iid, obj))
            return S_OK;
        *obj = nullptr;
        return E_NOINTERFACE;
    }
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // Takes the element over; returns its index.
    int Add(T *Value) {
        FItems.emplace_back(Value);
        return int(FItems.size()) - 1;
    }
    T *Add() {
        FItems.push_back(std::make_unique<T>());
        return FItems.back().get();
    }
    int Count() const { return int(FItems.size()); }
    T *Items(int Idx) const {
        CheckIndex(Idx);
        return FItems[std::size_t(Idx)].get();
    }
    T *operator[](int Idx) const { return Items(Idx); }
    void Delete(int Idx) {
        CheckIndex(Idx);
        FItems.erase(FItems.begin() + Idx);
    }
    void Clear() { FItems.clear(); }

    int GetCount() const override { return Count(); }
    TZOLTPersistent *GetItem(int Idx) const override { return Items(Idx); }
    TZOLTPersistent *AddNewItem() override { return Add(); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    void CheckIndex(int Idx) const {
        if (Idx < 0 || Idx >= Count())
            ZOLTPersistentListIndexError(Idx);
    }

    std::vector<std::unique_ptr<T>> FItems;
};

// Walks an object's published properties, its own class's first, then its parent's and so on,
// and writes their values without names. Unsupported property kinds raise "Unsupported
// property type: <kind>".
class KVCORE_EXPORT TZOLTPersistentWriter : public TObject {
public:
    TZOLTPersistentWriter();
    ~TZOLTPersistentWriter() override;

    virtual void WriteInteger(int Value) = 0;
    virtual void WriteString(const QString &Value) = 0;
    virtual void WriteFloat(double Value) = 0;
    // Money travels as a float too, but made from its exact count: a double would round the
    // largest amounts.
    virtual void WriteCurrency(Currency Value) = 0;

protected:
    void DoObjectWrite(TZOLTPersistent *AObj);
    void DoListWrite(IZOLTPersistentListEnumerator *AObjList);
    void WriteClass(TZOLTPersistent *AObj, const TPropInfo &Prop);
};

// The binary value stream, exchanged with the server: component-stream values, no header, no
// names, no end marker.
class KVCORE_EXPORT TZOLTPersistentWriterBinary : public TZOLTPersistentWriter {
public:
    TZOLTPersistentWriterBinary();
    ~TZOLTPersistentWriterBinary() override;

    void WriteObjectToStream(TZOLTPersistent *AObj, TStream &Stream, bool ResetPositionOfStream);
    // The count, then each element.
    void WriteObjectToStream(IZOLTPersistentListEnumerator *AObjList, TStream &Stream,
                             bool ResetPositionOfStream);

    void WriteInteger(int Value) override;
    void WriteString(const QString &Value) override;
    void WriteFloat(double Value) override;
    void WriteCurrency(Currency Value) override;

private:
    template <class F> void Run(TStream &Stream, bool Reset, F write);

    TStream *FStream = nullptr;
    std::unique_ptr<TWriter> FWriter;
};

// The text form: one value a line, lines joined by CR LF. Floats have 15 significant digits
// and "." whatever the locale, money all the digits of its count (the same text wherever 15
// are enough); a CR LF inside a text becomes "<!CRLF!>".
class KVCORE_EXPORT TZOLTPersistentWriterString : public TZOLTPersistentWriter {
public:
    TZOLTPersistentWriterString();
    ~TZOLTPersistentWriterString() override;

    QString WriteObjectToString(TZOLTPersistent *AObj);
    QString WriteObjectToString(IZOLTPersistentListEnumerator *AObjList);

    void WriteInteger(int Value) override;
    void WriteString(const QString &Value) override;
    void WriteFloat(double Value) override;
    void WriteCurrency(Currency Value) override;

private:
    template <class F> QString Run(F write);

    std::unique_ptr<TStringList> FStrList;
};

// Fills an existing object (and the nested objects its constructor made) from values in the
// writer's order. The object is left partly filled when the values run out or do not fit.
class KVCORE_EXPORT TZOLTPersistentReader : public TObject {
public:
    TZOLTPersistentReader();
    ~TZOLTPersistentReader() override;

    virtual int ReadInteger() = 0;
    virtual QString ReadString() = 0;
    virtual double ReadFloat() = 0;
    virtual Currency ReadCurrency() = 0;

protected:
    void DoObjectRead(TZOLTPersistent *AObj);
    void DoListRead(IZOLTPersistentListEnumerator *AObjList);
    // A list count that the values left cannot hold raises the read error, so a corrupt count
    // never makes elements by the million.
    virtual void CheckCount(int Count) = 0;
};

// Truncated or mismatched input raises EReadError ("Stream read error", "Invalid property
// value").
class KVCORE_EXPORT TZOLTPersistentReaderBinary : public TZOLTPersistentReader {
public:
    TZOLTPersistentReaderBinary();
    ~TZOLTPersistentReaderBinary() override;

    void ReadObjectFromStream(TStream &Stream, TZOLTPersistent *AObj);
    // Appends the stream's elements; the list is not cleared first.
    void ReadObjectFromStream(TStream &Stream, IZOLTPersistentListEnumerator *AObjList);

    int ReadInteger() override;
    QString ReadString() override;
    double ReadFloat() override;
    Currency ReadCurrency() override;

protected:
    void CheckCount(int Count) override;

private:
    template <class F> void Run(TStream &Stream, F read);

    TStream *FStream = nullptr;
    std::unique_ptr<TReader> FReader;
};

// Numbers are read with "."; bad text raises EConvertError, running out of lines EReadError
// "Stream read error".
class KVCORE_EXPORT TZOLTPersistentReaderString : public TZOLTPersistentReader {
public:
    TZOLTPersistentReaderString();
    ~TZOLTPersistentReaderString() override;

    void ReadObjectFromString(const QString &Data, TZOLTPersistent *AObj);
    void ReadObjectFromString(const QString &Data, IZOLTPersistentListEnumerator *AObjList);

    int ReadInteger() override;
    QString ReadString() override;
    double ReadFloat() override;
    Currency ReadCurrency() override;

protected:
    void CheckCount(int Count) override;

private:
    template <class F> void Run(const QString &Data, F read);
    QString NextLine();

    std::unique_ptr<TStringList> FStrList;
    int FCurrIdx = 0;
};
