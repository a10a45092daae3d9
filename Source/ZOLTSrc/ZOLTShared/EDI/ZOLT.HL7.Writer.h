#pragma once

#include "KVCoreGlobal.h"

#include "EDI/ZOLT.HL7.Reader.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

// A message the writer cannot make: bad separators, a segment ID that is not three capitals or
// digits, a batch or file closed that was never opened.
class KVCORE_EXPORT EZOLTHL7WriterError : public Exception {
public:
    using Exception::Exception;
    ~EZOLTHL7WriterError() override;
    KV_EXCEPTION_CLASS(EZOLTHL7WriterError)
};

// One field of a segment: its repetitions, each a list of components, each a list of
// subcomponents. A text is one component; a list of texts its components.
class KVCORE_EXPORT THL7Field {
public:
    using TComponent = QStringList; // its subcomponents
    using TRepetition = QList<TComponent>;

    THL7Field() = default;
    THL7Field(const QString &Value);
    THL7Field(const char *Value);
    THL7Field(std::initializer_list<QString> Components);
    THL7Field(const QStringList &Components);

    // Repetitions of fields, each field's first repetition taken.
    static THL7Field Repeated(const QList<THL7Field> &Repetitions);
    // Components given with their subcomponents.
    static THL7Field WithSubcomponents(const QList<QStringList> &Components);

    QList<TRepetition> Repetitions;
};

// Writes HL7 v2 text: segments from field lists, each ended by a carriage return; MSH, FHS and
// BHS carry MSH-1 and MSH-2 from the separators, the fields given start at field 3. Every value
// is escaped (\F\ \S\ \T\ \R\ \E\, a line break as \.br\) and written as UTF-8; empty fields,
// components and subcomponents at the end of their parent are left off. A batch (BHS ... BTS)
// counts its messages and a file (FHS ... FTS) its batches into the trailers.
class KVCORE_EXPORT TZOLTHL7Writer {
public:
    explicit TZOLTHL7Writer(const THL7Separators &Separators = {});

    const THL7Separators &Separators() const { return FSeparators; }

    void Add(QStringView ID, const QList<THL7Field> &Fields);
    void BeginFile(const QList<THL7Field> &Fields = {});
    void EndFile();
    void BeginBatch(const QList<THL7Field> &Fields = {});
    void EndBatch();

    const QByteArray &Text() const { return FText; }
    int SegmentCount() const { return FSegments; }

    // Value with the separators, the escape character and line breaks escaped.
    static QByteArray Escape(QStringView Value, const THL7Separators &Separators);

private:
    static void EscapeInto(QByteArray &Out, QStringView Value, const THL7Separators &Separators);
    void AppendField(QByteArray &Out, const THL7Field &Field) const;

    THL7Separators FSeparators;
    QByteArray FText;
    int FSegments = 0;
    bool FInFile = false, FInBatch = false;
    int FBatchMessages = 0, FFileBatches = 0;
};
