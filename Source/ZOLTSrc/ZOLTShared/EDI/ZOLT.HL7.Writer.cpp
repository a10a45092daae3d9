#include "EDI/ZOLT.HL7.Writer.h"

#include <algorithm>

namespace {

bool IsHeader(QStringView ID) {
    return ID == u"MSH" || ID == u"FHS" || ID == u"BHS";
}

[[noreturn]] void Refuse(const QString &Reason) {
    throw EZOLTHL7WriterError(QStringLiteral("TZOLTHL7Writer: ") + Reason);
}

template <class TList> void DropTrailingEmpty(TList &List) {
    while (!List.isEmpty() && List.last().isEmpty())
        List.removeLast();
}

} // namespace

EZOLTHL7WriterError::~EZOLTHL7WriterError() = default;

// -- THL7Field

THL7Field::THL7Field(const QString &Value)
    : Repetitions{{{Value}}} {}

THL7Field::THL7Field(const char *Value)
    : THL7Field(QString::fromUtf8(Value)) {}

THL7Field::THL7Field(std::initializer_list<QString> Components)
    : THL7Field(QStringList(Components)) {}

THL7Field::THL7Field(const QStringList &Components) {
    TRepetition Repetition;
    for (const QString &C : Components)
        Repetition.append(QStringList{C});
    Repetitions.append(Repetition);
}

THL7Field THL7Field::Repeated(const QList<THL7Field> &Fields) {
    THL7Field Result;
    for (const THL7Field &F : Fields)
        Result.Repetitions.append(F.Repetitions.value(0));
    return Result;
}

THL7Field THL7Field::WithSubcomponents(const QList<QStringList> &Components) {
    THL7Field Result;
    Result.Repetitions.append(TRepetition(Components.begin(), Components.end()));
    return Result;
}

// -- TZOLTHL7Writer

TZOLTHL7Writer::TZOLTHL7Writer(const THL7Separators &Separators)
    : FSeparators(Separators) {
    const char Encoding[] = {Separators.Component, Separators.Repetition, Separators.Escape,
                             Separators.Subcomponent};
    const char F = Separators.Field;
    if (!HL7EncodingCharsValid(QByteArrayView(Encoding, 4), F) || F == 0 || F == '\r' ||
        F == '\n' || (F >= '0' && F <= '9') || (F >= 'A' && F <= 'Z') || (F >= 'a' && F <= 'z'))
        Refuse(QStringLiteral("the separators are not five distinct characters"));
}

QByteArray TZOLTHL7Writer::Escape(QStringView Value, const THL7Separators &S) {
    const QByteArray Bytes = Value.toUtf8();
    QByteArray Out;
    Out.reserve(Bytes.size());
    auto Code = [&](const char *Name) {
        Out += S.Escape;
        Out += Name;
        Out += S.Escape;
    };
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const char C = Bytes[i];
        if (C == S.Escape)
            Code("E");
        else if (C == S.Field)
            Code("F");
        else if (C == S.Component)
            Code("S");
        else if (C == S.Subcomponent)
            Code("T");
        else if (C == S.Repetition)
            Code("R");
        else if (C == '\r' || C == '\n') {
            // A CR LF pair is one line break.
            if (C == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n')
                ++i;
            Code(".br");
        } else
            Out += C;
    }
    return Out;
}

QByteArray TZOLTHL7Writer::FieldText(const THL7Field &Field) const {
    // Most fields are one plain value: escaped, with nothing to join or drop.
    if (Field.Repetitions.size() == 1 && Field.Repetitions.first().size() == 1 &&
        Field.Repetitions.first().first().size() == 1)
        return Escape(Field.Repetitions.first().first().first(), FSeparators);
    QList<QByteArray> Repetitions;
    for (const THL7Field::TRepetition &Repetition : Field.Repetitions) {
        QList<QByteArray> Components;
        for (const THL7Field::TComponent &Component : Repetition) {
            QList<QByteArray> Subs;
            for (const QString &Sub : Component)
                Subs.append(Escape(Sub, FSeparators));
            DropTrailingEmpty(Subs);
            Components.append(Subs.join(FSeparators.Subcomponent));
        }
        DropTrailingEmpty(Components);
        Repetitions.append(Components.join(FSeparators.Component));
    }
    DropTrailingEmpty(Repetitions);
    return Repetitions.join(FSeparators.Repetition);
}

void TZOLTHL7Writer::Add(QStringView ID, const QList<THL7Field> &Fields) {
    if (ID.size() != 3 || !std::all_of(ID.begin(), ID.end(), [](QChar C) {
            return (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9');
        }))
        Refuse(QStringLiteral("\"%1\" is not a segment ID").arg(ID));
    QList<QByteArray> Pieces;
    for (const THL7Field &Field : Fields)
        Pieces.append(FieldText(Field));
    DropTrailingEmpty(Pieces);
    QByteArray Line = ID.toLatin1();
    if (IsHeader(ID)) {
        Line += FSeparators.Field;
        Line += FSeparators.Component;
        Line += FSeparators.Repetition;
        Line += FSeparators.Escape;
        Line += FSeparators.Subcomponent;
    }
    for (const QByteArray &Piece : Pieces) {
        Line += FSeparators.Field;
        Line += Piece;
    }
    FText += Line;
    FText += '\r';
    ++FSegments;
    if (ID == u"MSH")
        ++FBatchMessages;
}

void TZOLTHL7Writer::BeginFile(const QList<THL7Field> &Fields) {
    if (FInFile || FSegments > 0)
        Refuse(QStringLiteral("a file begins before everything else"));
    Add(u"FHS", Fields);
    FInFile = true;
    FFileBatches = 0;
}

void TZOLTHL7Writer::EndFile() {
    if (!FInFile || FInBatch)
        Refuse(QStringLiteral("no file is open, or a batch in it is"));
    Add(u"FTS", {QString::number(FFileBatches)});
    FInFile = false;
}

void TZOLTHL7Writer::BeginBatch(const QList<THL7Field> &Fields) {
    if (FInBatch)
        Refuse(QStringLiteral("a batch is open already"));
    Add(u"BHS", Fields);
    FInBatch = true;
    FBatchMessages = 0;
    ++FFileBatches;
}

void TZOLTHL7Writer::EndBatch() {
    if (!FInBatch)
        Refuse(QStringLiteral("no batch is open"));
    Add(u"BTS", {QString::number(FBatchMessages)});
    FInBatch = false;
}
