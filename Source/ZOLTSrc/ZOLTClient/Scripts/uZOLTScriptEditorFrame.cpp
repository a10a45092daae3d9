#include "uZOLTScriptEditorFrame.h"

#include "uZOLTGlobals.h"
#include "uZOLTTimerPool.h"

#include "qnTokenReplace.h"

#include "UI/Guard.h"
#include "UI/SynEdit.h"

#include "RTL/Strings.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
const TClassRegistrar ZOLTScriptEditorFrameClasses({&TfraZOLTScriptEditorFrame::StaticClassInfo()});

// Until the script engine is there, a compile can only say so.
class TZOLTNoScriptEngine : public IZOLTScriptEditorEngine {
public:
    bool CompileScript(const QString &, TStrings *Msgs, const TStrings *, bool) override {
        // Msgs may be null, in which case the false result is the only answer.
        if (Msgs)
            Msgs->Add(QStringLiteral("script engine not available"));
        return false;
    }
};

// The static inside the function is built on the first call, so a static object in another source
// file can install its factory before this file's own statics are initialised.
TZOLTScriptEditorEngineFactory &EngineFactory() {
    static TZOLTScriptEditorEngineFactory Factory;
    return Factory;
}

// Paints a secret's value as dots; its editor, once the user opens it, holds the real text.
class TValueListDelegate final : public QStyledItemDelegate {
public:
    explicit TValueListDelegate(TZOLTValueListEditor *Grid)
        : QStyledItemDelegate(Grid)
        , FGrid(Grid) {}

protected:
    // Only the painted text is replaced. The item keeps the real value, which GetStrings and the
    // cell editor read.
    void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        if (Index.column() == 1)
            Option->text = FGrid->ShownValue(Index.row());
    }

private:
    TZOLTValueListEditor *FGrid;
};

QLabel *CaptionLabel(const QString &Caption, QWidget *Parent) {
    auto *label = new QLabel(Caption, Parent);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Mid);
    return label;
}
} // namespace

IZOLTScriptEditorEngine::~IZOLTScriptEditorEngine() = default;

TZOLTScriptEditorEngineFactory
SetZOLTScriptEditorEngineFactory(TZOLTScriptEditorEngineFactory Factory) {
    return std::exchange(EngineFactory(), std::move(Factory));
}

// Falls back both when no factory is installed and when the factory returns null, so the result is
// never null. TfraZOLTScriptEditorFrame::Compile relies on that and calls the engine without a
// check.
std::unique_ptr<IZOLTScriptEditorEngine> NewZOLTScriptEditorEngine() {
    if (const TZOLTScriptEditorEngineFactory &Factory = EngineFactory())
        if (std::unique_ptr<IZOLTScriptEditorEngine> Engine = Factory())
            return Engine;
    return std::make_unique<TZOLTNoScriptEngine>();
}

// -- value list editor ----------------------------------------------------------------------

TZOLTValueListEditor::TZOLTValueListEditor(QWidget *Parent)
    : QTableWidget(0, 2, Parent) {
    setHorizontalHeaderLabels({QStringLiteral("Token"), QStringLiteral("Value")});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TValueListDelegate(this));
    // Column 1 holds the values; a change in the name column is not reported.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (Item->column() == 1 && OnStringsChange)
            Guarded([&] { OnStringsChange(); });
    });
}

TZOLTValueListEditor::~TZOLTValueListEditor() = default;

// Matches the mark anywhere in the name and in any case: "DbPassword" and "my_pwd_2" both count,
// "Host" does not.
bool TZOLTValueListEditor::IsSecretName(const QString &Name) {
    for (const char *Mark : {"PASS", "PWD", "SECRET"})
        if (Name.contains(QLatin1String(Mark), Qt::CaseInsensitive))
            return true;
    return false;
}

// A missing item counts as empty text. An empty secret stays empty instead of showing dots, so the
// user can see that its value has still to be typed.
QString TZOLTValueListEditor::ShownValue(int Row) const {
    const QTableWidgetItem *Name = item(Row, 0);
    const QTableWidgetItem *Value = item(Row, 1);
    const QString Text = Value ? Value->text() : QString();
    // A fixed number of dots: not even the length is shown.
    if (Name && IsSecretName(Name->text()) && !Text.isEmpty())
        return QString(8, QChar(0x2022));
    return Text;
}

// Replaces whatever Lines held. A missing cell gives an empty part, so there is one line for each
// row. The separator is the target list's own, so its Names and ValueFromIndex can split the lines
// again.
void TZOLTValueListEditor::GetStrings(TStrings &Lines) const {
    Lines.BeginUpdate();
    Lines.Clear();
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *name = item(row, 0);
        const QTableWidgetItem *value = item(row, 1);
        Lines.Add((name ? name->text() : QString()) + Lines.NameValueSeparator() +
                  (value ? value->text() : QString()));
    }
    Lines.EndUpdate();
}

QString TZOLTValueListEditor::Text() const {
    TStringList Lines;
    GetStrings(Lines);
    return Lines.Text();
}

void TZOLTValueListEditor::SetStrings(const TStrings &Lines) {
    {
        // Keeps itemChanged quiet during the refill. Listeners get one OnStringsChange at the end,
        // when all rows are complete, instead of calls that see a half-filled grid.
        const QSignalBlocker blocker(this);
        setRowCount(Lines.Count());
        for (int row = 0; row < Lines.Count(); ++row) {
            auto *name = new QTableWidgetItem(Lines.Names(row));
            // Names come from the lines given, not from the user, so only the value cell can be
            // edited.
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            setItem(row, 0, name);
            setItem(row, 1, new QTableWidgetItem(Lines.ValueFromIndex(row)));
        }
    }
    viewport()->update();
    if (OnStringsChange)
        OnStringsChange();
}

// -- script editor frame --------------------------------------------------------------------

KV_DEFINE_CLASS(TfraZOLTScriptEditorFrame, TZOLTFrame)

TfraZOLTScriptEditorFrame::TfraZOLTScriptEditorFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FTokenCache(std::make_unique<TStringList>()) {
    SetName(QStringLiteral("fraZOLTScriptEditorFrame"));
    resize(480, 420);
    TokenReplace = new TqnTokenReplace(this);
    TokenReplace->SetName(QStringLiteral("TokenReplace"));
    // The braces must match the ones TdatZOLTScriptEngine sets on its own replacer; otherwise the
    // grid would list other tokens than the compile replaces.
    TokenReplace->SetTokenStart(QStringLiteral("{"));
    TokenReplace->SetTokenEnd(QStringLiteral("}"));

    auto *pnlTokens = new QWidget;
    lblTokens = CaptionLabel(QStringLiteral("  Tokens"), pnlTokens);
    valTokens = new TZOLTValueListEditor(pnlTokens);
    valTokens->setObjectName(QStringLiteral("valTokens"));
    valTokens->setColumnWidth(0, 150);
    valTokens->setColumnWidth(1, 322);
    auto *tokensLayout = new QVBoxLayout(pnlTokens);
    tokensLayout->setContentsMargins(0, 0, 0, 0);
    tokensLayout->setSpacing(0);
    tokensLayout->addWidget(lblTokens);
    tokensLayout->addWidget(valTokens);

    auto *pnlScript = new QWidget;
    lblScript = CaptionLabel(QStringLiteral("  Script"), pnlScript);
    mmoMain = new TSynEdit(pnlScript);
    mmoMain->setObjectName(QStringLiteral("mmoMain"));
    mmoMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *scriptLayout = new QVBoxLayout(pnlScript);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->setSpacing(0);
    scriptLayout->addWidget(lblScript);
    scriptLayout->addWidget(mmoMain);

    pnlBottom = new QWidget;
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    lblMessages = CaptionLabel(QStringLiteral("  Messages"), pnlBottom);
    lbxMessages = new QListWidget(pnlBottom);
    lbxMessages->setObjectName(QStringLiteral("lbxMessages"));
    auto *bottomLayout = new QVBoxLayout(pnlBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addWidget(lblMessages);
    bottomLayout->addWidget(lbxMessages);

    splMain = new QSplitter(Qt::Vertical, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->addWidget(pnlTokens);
    splMain->addWidget(pnlScript);
    splMain->addWidget(pnlBottom);
    // Index 1 is the script pane. It alone has a stretch factor, so it takes the extra height when
    // the frame grows.
    splMain->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splMain);

    // textChanged comes for typing and for setPlainText alike; mmoMainChange tells them apart by
    // FSettingScript.
    connect(mmoMain, &QPlainTextEdit::textChanged, this,
            [this] { Guarded([&] { mmoMainChange(); }); });
    valTokens->OnStringsChange = [this] { valTokensStringsChange(); };
}

// The timer's callback captures this, so a pending one has to go first. The child widgets are
// destroyed later, by the base class, when this class's members are already gone; cutting both
// hooks keeps them from calling back into the frame by then.
TfraZOLTScriptEditorFrame::~TfraZOLTScriptEditorFrame() {
    RemoveTokenTimer();
    valTokens->OnStringsChange = nullptr;
    disconnect(mmoMain, nullptr, this, nullptr);
}

std::unique_ptr<IZOLTScriptEditorEngine> TfraZOLTScriptEditorFrame::NeedScriptEngine() {
    return nullptr;
}

IZOLTScriptEditorEngine *TfraZOLTScriptEditorFrame::Engine() {
    // Made on first use, not in the constructor, where NeedScriptEngine is not yet the
    // descendant's.
    if (!FEngine) {
        FEngine = NeedScriptEngine();
        if (!FEngine)
            FEngine = NewZOLTScriptEditorEngine();
    }
    return FEngine.get();
}

QString TfraZOLTScriptEditorFrame::GetScript() const {
    return mmoMain->toPlainText();
}

// setPlainText emits textChanged before it returns, so mmoMainChange runs while the flag is set:
// it skips OnModified but still restarts the token timer.
void TfraZOLTScriptEditorFrame::SetScript(const QString &Value) {
    FSettingScript = true;
    try {
        mmoMain->setPlainText(Value);
    } catch (...) {
        // Without this reset, typing after a failed load would no longer be reported as a
        // modification.
        FSettingScript = false;
        throw;
    }
    FSettingScript = false;
}

QString TfraZOLTScriptEditorFrame::GetTokenValues() const {
    return valTokens->Text();
}

void TfraZOLTScriptEditorFrame::SetTokenValues(const QString &Value) {
    // Has to run before SetStrings, which discards the rows that hold the old values.
    CacheTokenValues();
    TStringList Lines;
    Lines.SetText(Value);
    // Loading values is no modification.
    FUpdating = true;
    try {
        valTokens->SetStrings(Lines);
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

// The result of CompileScript is not used: success or failure shows in the listed messages, and
// the closing line follows in both cases.
void TfraZOLTScriptEditorFrame::Compile() {
    lbxMessages->clear();
    TStringList Msgs, TokenValues;
    valTokens->GetStrings(TokenValues);
    Engine()->CompileScript(GetScript(), &Msgs, &TokenValues, true);
    for (const QString &Msg : Msgs)
        lbxMessages->addItem(Msg);
    lbxMessages->addItem(QStringLiteral("Compile complete..."));
}

void TfraZOLTScriptEditorFrame::mmoMainChange() {
    if (!FSettingScript && OnModified)
        OnModified(this);
    RestartTokenTimer();
}

void TfraZOLTScriptEditorFrame::valTokensStringsChange() {
    if (!FUpdating && OnModified)
        OnModified(this);
}

// Each change drops the pending timer and starts a new one, so a burst of typing gives one
// refresh. With the default 500 ms, changes at 0, 200 and 400 ms lead to a single refresh at about
// 900 ms.
void TfraZOLTScriptEditorFrame::RestartTokenTimer() {
    RemoveTokenTimer();
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->TimerPool) {
        // No pool to wait on (a frame outside the running program): follow at once.
        RefreshTokens();
        return;
    }
    FTimerUpdateTokens =
        Globals->TimerPool->AddOneTime(FTokenRefreshInterval, [this](int) { RefreshTokens(); });
}

// An ID of -1 means that no timer is pending, so repeated calls do nothing. If the pool is already
// gone, the ID is simply forgotten.
void TfraZOLTScriptEditorFrame::RemoveTokenTimer() {
    if (FTimerUpdateTokens == -1)
        return;
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->TimerPool)
        Globals->TimerPool->Remove(FTimerUpdateTokens);
    FTimerUpdateTokens = -1;
}

void TfraZOLTScriptEditorFrame::RefreshTokens() {
    // The pool has dropped a one-shot timer by the time it fires.
    FTimerUpdateTokens = -1;
    // UpdateTokens ends in SetStrings, which fires OnStringsChange; the flag keeps that refill
    // from being reported as a user's edit.
    FUpdating = true;
    try {
        UpdateTokens();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

// Empty values are skipped, so a row that has no value yet does not wipe out what was remembered
// for its name earlier.
void TfraZOLTScriptEditorFrame::CacheTokenValues() {
    TStringList Current;
    valTokens->GetStrings(Current);
    for (int i = 0; i < Current.Count(); ++i) {
        const QString Value = Current.ValueFromIndex(i);
        if (!Value.isEmpty())
            FTokenCache->SetValues(Current.Names(i), Value);
    }
}

// The grid's values are cached before the grid is replaced. With {Host} and {Port} in the script
// and Host=db1 in the cache, the grid gets db1 for Host and an empty Port. If {Host} is deleted
// and typed again later, db1 comes back.
void TfraZOLTScriptEditorFrame::UpdateTokens() {
    TStringList Tokens;
    TokenReplace->ExtractTokens(GetScript(), &Tokens);
    CacheTokenValues();
    for (int i = 0; i < FTokenCache->Count(); ++i) {
        const int Index = Tokens.IndexOfName(FTokenCache->Names(i));
        // Only an empty value is filled from the cache; a value that already came with the
        // extracted token stays.
        if (Index >= 0 && Tokens.ValueFromIndex(Index).isEmpty())
            Tokens.SetValueFromIndex(Index, FTokenCache->ValueFromIndex(i));
    }
    // Rows of tokens no longer in the script disappear here; their values live on only in
    // FTokenCache.
    valTokens->SetStrings(Tokens);
}
