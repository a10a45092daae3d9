#include "uZOLTRichViewEditSubform.h"

#include "DB/DB.h"
#include "RTL/CodePage.h"

#include <QSet>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

KV_DEFINE_CLASS(TfrmZOLTRichViewEditSubform, TComponent)

QString RichTextToPlainText(const QString &Text) {
    if (!Text.startsWith(QStringLiteral("{\\rtf")))
        return Text;
    // Groups whose text is no part of the document.
    static const QSet<QString> Destinations = {
        QStringLiteral("fonttbl"),    QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"), QStringLiteral("info"),
        QStringLiteral("pict"),       QStringLiteral("object"),
        QStringLiteral("header"),     QStringLiteral("footer"),
        QStringLiteral("listtable"),  QStringLiteral("listoverridetable"),
        QStringLiteral("generator")};
    QString Result;
    std::vector<bool> Skip{false};
    bool GroupStart = false;
    int PendingSkip = 0; // characters standing in for a \u character
    const int N = int(Text.size());
    auto Emit = [&](QChar C) {
        if (PendingSkip > 0) {
            --PendingSkip;
            return;
        }
        if (!Skip.back())
            Result += C;
    };
    for (int I = 0; I < N; ++I) {
        const QChar C = Text[I];
        if (C == u'{') {
            Skip.push_back(Skip.back());
            GroupStart = true;
            continue;
        }
        if (C == u'}') {
            if (Skip.size() > 1)
                Skip.pop_back();
            GroupStart = false;
            continue;
        }
        if (C == u'\r' || C == u'\n') {
            continue;
        }
        if (C != u'\\') {
            GroupStart = false;
            Emit(C);
            continue;
        }
        if (I + 1 >= N)
            break;
        const QChar Next = Text[I + 1];
        if (Next == u'\\' || Next == u'{' || Next == u'}') {
            GroupStart = false;
            Emit(Next);
            ++I;
            continue;
        }
        if (Next == u'*') {
            Skip.back() = true;
            ++I;
            continue;
        }
        if (Next == u'\'') {
            bool Ok = false;
            const int Code = Text.mid(I + 2, 2).toInt(&Ok, 16);
            I += 3;
            GroupStart = false;
            if (Ok)
                Emit(Windows1252ToString(QByteArray(1, char(Code))).at(0));
            continue;
        }
        if (Next == u'~') {
            Emit(QChar(0xA0));
            ++I;
            continue;
        }
        if (!Next.isLetter()) {
            ++I; // \- \_ \| and the like
            continue;
        }
        int J = I + 1;
        while (J < N && Text[J].isLetter() && J - I < 32)
            ++J;
        const QString Word = Text.mid(I + 1, J - I - 1);
        int K = J;
        if (K < N && Text[K] == u'-')
            ++K;
        while (K < N && Text[K].isDigit() && K - J < 10)
            ++K;
        const QString Number = Text.mid(J, K - J);
        if (K < N && Text[K] == u' ')
            ++K;
        I = K - 1;
        if (GroupStart && Destinations.contains(Word))
            Skip.back() = true;
        GroupStart = false;
        if (Word == QLatin1String("par") || Word == QLatin1String("line")) {
            Emit(u'\n');
        } else if (Word == QLatin1String("tab")) {
            Emit(u'\t');
        } else if (Word == QLatin1String("u")) {
            const int Code = Number.toInt();
            Emit(QChar(char16_t(Code < 0 ? Code + 65536 : Code)));
            PendingSkip = 1;
        }
    }
    while (!Result.isEmpty() && Result.back().isSpace())
        Result.chop(1);
    return Result;
}

TfrmZOLTRichViewEditSubform::TfrmZOLTRichViewEditSubform(TComponent *AOwner, QWidget *Parent,
                                                         TDataSource *DataSource,
                                                         const QString &DataField)
    : TComponent(AOwner)
    , FDataSource(DataSource)
    , FDataField(DataField) {
    redMain = new QTextEdit(Parent);
    redMain->setObjectName(QStringLiteral("redMain"));
    redMain->setReadOnly(true);
    if (Parent) {
        auto *Layout = Parent->layout() ? Parent->layout() : new QVBoxLayout(Parent);
        Layout->addWidget(redMain);
    }
    LoadFromField();
}

TfrmZOLTRichViewEditSubform::~TfrmZOLTRichViewEditSubform() = default;

QString TfrmZOLTRichViewEditSubform::StoredText() const {
    TDataSet *Data = FDataSource ? FDataSource->DataSet() : nullptr;
    TField *Field = Data && Data->Active() ? Data->FindField(FDataField) : nullptr;
    return Field ? Field->AsString() : QString();
}

void TfrmZOLTRichViewEditSubform::LoadFromField() {
    FHasNewValue = false;
    FNewValue.clear();
    redMain->setPlainText(RichTextToPlainText(StoredText()));
}

void TfrmZOLTRichViewEditSubform::SaveToField() {
    if (!FHasNewValue || FNewValue == StoredText())
        return;
    TDataSet *Data = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!Data)
        return;
    if (Data->State() != TDataSetState::dsEdit && Data->State() != TDataSetState::dsInsert)
        Data->Edit();
    Data->FieldByName(FDataField)->SetAsString(FNewValue);
}

bool TfrmZOLTRichViewEditSubform::IsEmpty() const {
    return redMain->toPlainText().trimmed().isEmpty();
}

void TfrmZOLTRichViewEditSubform::SetRichText(const QString &Value) {
    FNewValue = Value;
    FHasNewValue = true;
    redMain->setPlainText(RichTextToPlainText(Value));
    if (OnModified)
        OnModified();
}

QString TfrmZOLTRichViewEditSubform::RichText() const {
    return FHasNewValue ? FNewValue : StoredText();
}
