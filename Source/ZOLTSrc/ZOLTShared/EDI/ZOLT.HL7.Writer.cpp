#include "EDI/ZOLT.HL7.Writer.h"

#include <algorithm>

namespace {

bool IsHeader(QStringView ID) {
    return ID == u"MSH" || ID == u"FHS" || ID == u"BHS";
}

[[noreturn]] void Refuse(const QString &Reason) {
    throw EZOLTHL7WriterError(QStringLiteral("TZOLTHL7Writer: ") + Reason);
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
    QByteArray Out;
    EscapeInto(Out, Value, S);
    return Out;
}

void TZOLTHL7Writer::EscapeInto(QByteArray &Out, QStringView Value, const THL7Separators &S) {
    const QByteArray Bytes = Value.toUtf8();
    Out.reserve(Out.size() + Bytes.size());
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
}

// Written straight into Out, each level's parts joined by its separator; after each part that
// holds something the end is noted, and the level is cut back to the last such end, so that
// empty parts at the end of their parent and their separators are left off.
void TZOLTHL7Writer::AppendField(QByteArray &Out, const THL7Field &Field) const {
    const qsizetype FieldStart = Out.size();
    qsizetype FieldEnd = FieldStart;
    for (qsizetype r = 0; r < Field.Repetitions.size(); ++r) {
        if (r > 0)
            Out += FSeparators.Repetition;
        const qsizetype RepetitionStart = Out.size();
        qsizetype RepetitionEnd = RepetitionStart;
        const THL7Field::TRepetition &Repetition = Field.Repetitions[r];
        for (qsizetype c = 0; c < Repetition.size(); ++c) {
            if (c > 0)
                Out += FSeparators.Component;
            const qsizetype ComponentStart = Out.size();
            qsizetype ComponentEnd = ComponentStart;
            const THL7Field::TComponent &Component = Repetition[c];
            for (qsizetype s = 0; s < Component.size(); ++s) {
                if (s > 0)
                    Out += FSeparators.Subcomponent;
                const qsizetype Before = Out.size();
                EscapeInto(Out, Component[s], FSeparators);
                if (Out.size() > Before)
                    ComponentEnd = Out.size();
            }
            Out.truncate(ComponentEnd);
            if (ComponentEnd > ComponentStart)
                RepetitionEnd = Out.size();
        }
        Out.truncate(RepetitionEnd);
        if (RepetitionEnd > RepetitionStart)
            FieldEnd = Out.size();
    }
    Out.truncate(FieldEnd);
}

void TZOLTHL7Writer::Add(QStringView ID, const QList<THL7Field> &Fields) {
    if (ID.size() != 3 || !std::all_of(ID.begin(), ID.end(), [](QChar C) {
            return (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9');
        }))
        Refuse(QStringLiteral("\"%1\" is not a segment ID").arg(ID));
    FText += ID.toLatin1();
    if (IsHeader(ID)) {
        FText += FSeparators.Field;
        FText += FSeparators.Component;
        FText += FSeparators.Repetition;
        FText += FSeparators.Escape;
        FText += FSeparators.Subcomponent;
    }
    // Empty fields at the end are left off, as empty parts are within a field.
    qsizetype End = FText.size();
    for (const THL7Field &Field : Fields) {
        FText += FSeparators.Field;
        const qsizetype Start = FText.size();
        AppendField(FText, Field);
        if (FText.size() > Start)
            End = FText.size();
    }
    FText.truncate(End);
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
