#include "UI/DBCtrls.h"

#include "UI/Guard.h"

#include "RTL/Strings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace {

// Enter and leave give the focus back when a write fails: queued, as the focus is moving.
void RefocusLater(QWidget *widget) {
    QPointer<QWidget> guard(widget);
    QTimer::singleShot(0, widget, [guard] {
        if (guard)
            guard->setFocus(Qt::OtherFocusReason);
    });
}

bool IsPrintable(const QKeyEvent *event) {
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QChar c = text.at(0);
    return c.unicode() >= 32 && c.unicode() != 127;
}

bool IsCutOrPaste(const QKeyEvent *event) {
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
}

// Upper or lower case as typed.
class TCharCaseValidator : public QValidator {
public:
    TCharCaseValidator(TEditCharCase charCase, QObject *parent)
        : QValidator(parent)
        , FCharCase(charCase) {}
    State validate(QString &input, int &) const override {
        if (FCharCase == TEditCharCase::ecUpperCase)
            input = input.toUpper();
        else if (FCharCase == TEditCharCase::ecLowerCase)
            input = input.toLower();
        return Acceptable;
    }

private:
    TEditCharCase FCharCase;
};

// The items of a combo box as a string list.
class TComboBoxStrings : public TStrings {
public:
    TComboBoxStrings(QComboBox *combo, const bool *sorted)
        : FCombo(combo)
        , FSorted(sorted) {}
    QString Get(int index) const override {
        if (index < 0 || index >= FCombo->count())
            ListIndexError(index);
        return FCombo->itemText(index);
    }
    int GetCount() const override { return FCombo->count(); }
    void Put(int index, const QString &s) override {
        Get(index);
        FCombo->setItemText(index, s);
    }
    TObject *GetObject(int index) const override {
        Get(index);
        return reinterpret_cast<TObject *>(FCombo->itemData(index).value<quintptr>());
    }
    void PutObject(int index, TObject *object) override {
        Get(index);
        FCombo->setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    }
    void Insert(int index, const QString &s) override {
        if (index < 0 || index > FCombo->count())
            ListIndexError(index);
        FCombo->insertItem(index, s);
    }
    int Add(const QString &s) override {
        int index = FCombo->count();
        if (*FSorted) {
            index = 0;
            while (index < FCombo->count() && CompareStrings(FCombo->itemText(index), s) <= 0)
                ++index;
        }
        Insert(index, s);
        return index;
    }
    void Delete(int index) override {
        Get(index);
        FCombo->removeItem(index);
    }
    void Clear() override { FCombo->clear(); }

private:
    QComboBox *FCombo;
    const bool *FSorted;
};

// Hands the painting of each list item to the combo box's DrawItem.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit TOwnerDrawDelegate(TDBComboBox *combo)
        : QStyledItemDelegate(combo)
        , FCombo(combo) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        Guarded([&] {
            TOwnerDrawState state = 0;
            const bool selected = option.state & QStyle::State_Selected;
            if (selected)
                state |= OwnerDrawState(TOwnerDrawStateItem::odSelected);
            if (option.state & QStyle::State_HasFocus)
                state |= OwnerDrawState(TOwnerDrawStateItem::odFocused);
            if (!(option.state & QStyle::State_Enabled))
                state |= OwnerDrawState(TOwnerDrawStateItem::odDisabled);
            painter->save();
            painter->setFont(option.font);
            painter->setBrush(
                option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
            painter->setPen(
                option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->setClipRect(option.rect);
            FCombo->DrawItem(*painter, index.row(), option.rect, state);
            painter->restore();
        });
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        int height = FCombo->ItemHeight();
        if (FCombo->Style() == TComboBoxStyle::csOwnerDrawVariable && FCombo->OnMeasureItem)
            Guarded([&] { FCombo->OnMeasureItem(FCombo, index.row(), height); });
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height);
    }

private:
    TDBComboBox *FCombo;
};

// Form data names these classes.
const TClassRegistrar DBCtrlsClasses({&TDBEdit::StaticClassInfo(),
                                      &TDBComboBox::StaticClassInfo()});

} // namespace

// -- field data link -----------------------------------------------------------------------------

TFieldDataLink::TFieldDataLink() = default;
TFieldDataLink::~TFieldDataLink() = default;

void TFieldDataLink::SetFieldName(const QString &value) {
    if (value == FFieldName)
        return;
    FFieldName = value;
    UpdateField();
}

void TFieldDataLink::SetReadOnly(bool value) {
    if (value == ReadOnly())
        return;
    TDataLink::SetReadOnly(value);
    // The editing state follows at once: connecting again makes the link look at it.
    if (TDataSource *source = DataSource()) {
        SetDataSource(nullptr);
        SetDataSource(source);
    }
}

bool TFieldDataLink::CanModify() const {
    return !ReadOnly() && FField && FField->CanModify();
}

bool TFieldDataLink::Edit() {
    if (CanModify())
        TDataLink::Edit();
    return Editing();
}

void TFieldDataLink::Reset() {
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateRecord() {
    UpdateData();
}

void TFieldDataLink::ActiveChanged() {
    UpdateField();
    if (OnActiveChange)
        OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
    if (OnEditingChange)
        OnEditingChange(this);
}

void TFieldDataLink::LayoutChanged() {
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField *field) {
    if (field && field != FField)
        return;
    FModified = false;
    if (OnDataChange)
        OnDataChange(this);
}

void TFieldDataLink::UpdateData() {
    if (!FModified)
        return;
    if (FField && OnUpdateData)
        OnUpdateData(this);
    FModified = false;
}

void TFieldDataLink::UpdateField() {
    if (Active() && !FFieldName.isEmpty()) {
        FField = nullptr;
        SetField(DataSet()->FieldByName(FFieldName));
    } else {
        SetField(nullptr);
    }
}

void TFieldDataLink::SetField(TField *value) {
    if (value == FField)
        return;
    FField = value;
    EditingChanged();
    RecordChanged(nullptr);
}

bool FieldIsValidChar(const TField *field, QChar c) {
    if (!field)
        return true;
    switch (field->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: {
        const QString point = QLocale().decimalPoint();
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
               c == QLatin1Char('e') || c == QLatin1Char('E') || point.contains(c) ||
               c == QLatin1Char('.');
    }
    default:
        return true;
    }
}

// -- edit -----------------------------------------------------------------------------------------

KV_BEGIN_CLASS(TDBEdit, TControl)
    .Property("DataSource", &TDBEdit::DataSource, &TDBEdit::SetDataSource)
    .Property("DataField", &TDBEdit::DataField, &TDBEdit::SetDataField)
    .Property("ReadOnly", &TDBEdit::ReadOnly, &TDBEdit::SetReadOnly)
    .Default(false);
KV_END_CLASS

TDBEdit::TDBEdit(TComponent *owner)
    : QLineEdit(nullptr)
    , TControl(owner, this)
    , FDataLink(std::make_unique<TFieldDataLink>()) {
    resize(121, 21);
    setReadOnly(true);
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject *) { DataChange(); };
    FDataLink->OnUpdateData = [this](TObject *) { UpdateData(); };
    FDataLink->OnEditingChange = [this](TObject *) { EditingChange(); };
    connect(this, &QLineEdit::textEdited, this, [this] { Guarded([&] { Change(); }); });
}

TDBEdit::~TDBEdit() = default;

TDataSource *TDBEdit::DataSource() const {
    return FDataLink->DataSource();
}
void TDBEdit::SetDataSource(TDataSource *value) {
    FDataLink->SetDataSource(value);
}
QString TDBEdit::DataField() const {
    return FDataLink->FieldName();
}
void TDBEdit::SetDataField(const QString &value) {
    FDataLink->SetFieldName(value);
}
bool TDBEdit::ReadOnly() const {
    return FDataLink->ReadOnly();
}
void TDBEdit::SetReadOnly(bool value) {
    FDataLink->SetReadOnly(value);
}
TField *TDBEdit::Field() const {
    return FDataLink->Field();
}

void TDBEdit::Change() {
    FDataLink->Modified();
    TControl::Change();
}

void TDBEdit::DoEnter() {
    FFocused = true;
    DataChange();
    selectAll();
    TControl::DoEnter();
}

void TDBEdit::DoExit() {
    try {
        FDataLink->UpdateRecord();
    } catch (...) {
        selectAll();
        RefocusLater(this);
        throw;
    }
    FFocused = false;
    DataChange();
    TControl::DoExit();
}

void TDBEdit::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        const bool printable = IsPrintable(event);
        if (printable || IsCutOrPaste(event) || event->key() == Qt::Key_Backspace ||
            event->key() == Qt::Key_Delete) {
            if (printable && !FieldIsValidChar(Field(), event->text().at(0))) {
                QApplication::beep();
                event->accept();
                return;
            }
            FDataLink->Edit();
        } else if (event->key() == Qt::Key_Escape && FDataLink->IsModified()) {
            FDataLink->Reset();
            selectAll();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void TDBEdit::mouseReleaseEvent(QMouseEvent *event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Guarded([&] { Click(); });
}

void TDBEdit::DataChange() {
    TField *field = Field();
    if (!field) {
        const QString shown = InState(TComponentStateItem::csDesigning) ? Name() : QString();
        if (shown != text())
            setText(shown);
        return;
    }
    const bool isText =
        field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftWideString;
    // Like setText, a new maximum drops the selection.
    const int maxLength = isText && field->Size() > 0 ? field->Size() : 32767;
    if (maxLength != this->maxLength())
        setMaxLength(maxLength);
    // Setting the same text again would drop the selection the user is typing over.
    const QString shown = FFocused && FDataLink->CanModify() ? field->Text() : field->DisplayText();
    if (shown != text())
        setText(shown);
}

void TDBEdit::UpdateData() {
    Field()->SetText(text());
}

void TDBEdit::EditingChange() {
    setReadOnly(!FDataLink->Editing());
}

// -- combo box ------------------------------------------------------------------------------------

const TEnumInfo &ComboBoxStyleEnumInfo() {
    static const TEnumInfo info(
        QStringLiteral("TComboBoxStyle"),
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return info;
}

const TEnumInfo &EditCharCaseEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TEditCharCase"),
                                {"ecNormal", "ecUpperCase", "ecLowerCase"});
    return info;
}

KV_BEGIN_CLASS(TDBComboBox, TControl)
    .Enum("Style", ComboBoxStyleEnumInfo(), &TDBComboBox::Style, &TDBComboBox::SetStyle)
    .Property("DataSource", &TDBComboBox::DataSource, &TDBComboBox::SetDataSource)
    .Property("DataField", &TDBComboBox::DataField, &TDBComboBox::SetDataField)
    .Property("ReadOnly", &TDBComboBox::ReadOnly, &TDBComboBox::SetReadOnly)
    .Default(false)
    .Add([] {
        TPropInfo p;
        p.Name = QStringLiteral("Items");
        p.Kind = TTypeKind::tkClass;
        p.TypeName = QStringLiteral("TStrings");
        p.GetObject = [](TPersistent *o) -> TObject * {
            return static_cast<TDBComboBox *>(o)->Items();
        };
        p.SetObject = [](TPersistent *o, TObject *v) {
            static_cast<TDBComboBox *>(o)->SetItems(dynamic_cast<TStrings *>(v));
        };
        return p;
    }())
    .Property("AutoComplete", &TDBComboBox::AutoComplete, &TDBComboBox::SetAutoComplete)
    .Default(true)
    .Property("AutoDropDown", &TDBComboBox::AutoDropDown, &TDBComboBox::SetAutoDropDown)
    .Default(false)
    .Property("DropDownCount", &TDBComboBox::DropDownCount, &TDBComboBox::SetDropDownCount)
    .Default(8)
    .Property("Sorted", &TDBComboBox::Sorted, &TDBComboBox::SetSorted)
    .Default(false)
    .Enum("CharCase", EditCharCaseEnumInfo(), &TDBComboBox::CharCase, &TDBComboBox::SetCharCase)
    .Default(int(TEditCharCase::ecNormal))
    .Property("ItemHeight", &TDBComboBox::ItemHeight, &TDBComboBox::SetItemHeight);
KV_END_CLASS

TDBComboBox::TDBComboBox(TComponent *owner)
    : QComboBox(nullptr)
    , TControl(owner, this)
    , FDataLink(std::make_unique<TFieldDataLink>())
    , FItems(std::make_unique<TComboBoxStrings>(this, &FSorted)) {
    resize(145, 21);
    setMaxVisibleItems(8);
    setInsertPolicy(QComboBox::NoInsert);
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject *) { DataChange(); };
    FDataLink->OnUpdateData = [this](TObject *) { UpdateData(); };
    FDataLink->OnEditingChange = [this](TObject *) { EditingChange(); };
    // Only the user's choices: programmatic selections fire no events, as in the forms.
    connect(this, &QComboBox::activated, this,
            [this](int index) { Guarded([&] { Chosen(index); }); });
    setEditable(true);
    ConnectEdit();
}

TDBComboBox::~TDBComboBox() = default;

TDataSource *TDBComboBox::DataSource() const {
    return FDataLink->DataSource();
}
void TDBComboBox::SetDataSource(TDataSource *value) {
    FDataLink->SetDataSource(value);
}
QString TDBComboBox::DataField() const {
    return FDataLink->FieldName();
}
void TDBComboBox::SetDataField(const QString &value) {
    FDataLink->SetFieldName(value);
}
bool TDBComboBox::ReadOnly() const {
    return FDataLink->ReadOnly();
}
void TDBComboBox::SetReadOnly(bool value) {
    FDataLink->SetReadOnly(value);
}
TField *TDBComboBox::Field() const {
    return FDataLink->Field();
}

bool TDBComboBox::IsListStyle() const {
    return FStyle == TComboBoxStyle::csDropDownList || IsOwnerDrawStyle();
}

bool TDBComboBox::IsOwnerDrawStyle() const {
    return FStyle == TComboBoxStyle::csOwnerDrawFixed ||
           FStyle == TComboBoxStyle::csOwnerDrawVariable;
}

void TDBComboBox::SetStyle(TComboBoxStyle value) {
    if (value == FStyle)
        return;
    FStyle = value;
    const bool editable = !IsListStyle();
    if (editable != isEditable()) {
        setEditable(editable);
        ConnectEdit();
    }
    if (IsOwnerDrawStyle()) {
        if (!dynamic_cast<TOwnerDrawDelegate *>(itemDelegate()))
            setItemDelegate(new TOwnerDrawDelegate(this));
    } else if (dynamic_cast<TOwnerDrawDelegate *>(itemDelegate())) {
        setItemDelegate(new QStyledItemDelegate(this));
    }
    EditingChange();
    DataChange();
}

void TDBComboBox::ConnectEdit() {
    QLineEdit *edit = lineEdit();
    if (!edit)
        return;
    edit->setValidator(new TCharCaseValidator(FCharCase, edit));
    if (!FAutoComplete)
        setCompleter(nullptr);
    connect(edit, &QLineEdit::textEdited, this, [this] { Guarded([&] { Change(); }); });
    edit->setReadOnly(!FDataLink->Editing());
}

void TDBComboBox::SetItems(const TStrings *value) {
    if (value)
        FItems->Assign(*value);
    else
        FItems->Clear();
    DataChange();
}

void TDBComboBox::SetText(const QString &value) {
    if (QLineEdit *edit = lineEdit())
        edit->setText(value);
    else
        setCurrentIndex(findText(value, Qt::MatchFixedString));
}

void TDBComboBox::SetAutoComplete(bool value) {
    FAutoComplete = value;
    if (isEditable() && !value)
        setCompleter(nullptr);
    else if (isEditable() && !completer())
        setCompleter(new QCompleter(model(), this));
}

void TDBComboBox::SetSorted(bool value) {
    if (value == FSorted)
        return;
    FSorted = value;
    if (value) {
        QStringList texts = FItems->ToStringList();
        std::stable_sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        FItems->BeginUpdate();
        FItems->Clear();
        for (const QString &t : texts)
            FItems->Insert(FItems->Count(), t);
        FItems->EndUpdate();
        DataChange();
    }
}

void TDBComboBox::SetCharCase(TEditCharCase value) {
    FCharCase = value;
    if (QLineEdit *edit = lineEdit()) {
        edit->setValidator(new TCharCaseValidator(value, edit));
        QString text = edit->text();
        int pos = 0;
        edit->validator()->validate(text, pos);
        edit->setText(text);
    }
}

int TDBComboBox::ItemHeight() const {
    return FItemHeight > 0 ? FItemHeight : std::max(16, fontMetrics().height() + 2);
}

void TDBComboBox::DrawItem(QPainter &canvas, int index, const QRect &rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, canvas, index, rect, state);
        return;
    }
    canvas.fillRect(rect, canvas.brush());
    if (index >= 0 && index < count())
        canvas.drawText(rect.left() + 2, rect.top() + canvas.fontMetrics().ascent(),
                        itemText(index));
}

void TDBComboBox::showPopup() {
    Guarded([&] {
        FDataLink->Edit();
        if (OnDropDown)
            OnDropDown(this);
        FDroppedDown = true;
        QComboBox::showPopup();
    });
}

void TDBComboBox::hidePopup() {
    Guarded([&] {
        QComboBox::hidePopup();
        FDroppedDown = false;
        // Closed without going into edit: whatever the list showed, the field's value stays.
        if (!FDataLink->Editing())
            DataChange();
    });
}

QString TDBComboBox::GetComboText() const {
    if (!IsListStyle())
        return lineEdit() ? lineEdit()->text() : QString();
    const int i = currentIndex();
    return i < 0 ? QString() : ValueOfIndex(i);
}

void TDBComboBox::SetComboText(const QString &value) {
    if (value == GetComboText())
        return;
    if (FStyle != TComboBoxStyle::csDropDown) {
        const bool list = IsListStyle();
        if (list)
            setUpdatesEnabled(false);
        const int i = value.isEmpty() ? -1 : IndexOfValue(value);
        setCurrentIndex(i);
        if (list) {
            setUpdatesEnabled(true);
            update();
        }
        if (i >= 0 || list)
            return;
    }
    if (QLineEdit *edit = lineEdit())
        edit->setText(value);
}

int TDBComboBox::IndexOfValue(const QString &value) const {
    return FItems->IndexOf(value);
}

QString TDBComboBox::ValueOfIndex(int index) const {
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void TDBComboBox::DataChange() {
    if (FDroppedDown && FStyle != TComboBoxStyle::csSimple)
        return;
    if (TField *field = Field())
        SetComboText(field->Text());
    else
        SetComboText(InState(TComponentStateItem::csDesigning) ? Name() : QString());
}

void TDBComboBox::UpdateData() {
    Field()->SetText(GetComboText());
}

void TDBComboBox::EditingChange() {
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(!FDataLink->Editing());
}

void TDBComboBox::Chosen(int index) {
    const QString choice = GetComboText();
    const bool wasEditing = FDataLink->Editing();
    if (!FDataLink->Edit()) {
        // The dataset cannot take the choice: back to the field's value, and the list opens
        // again so the user sees it was not taken.
        DataChange();
        if (FStyle != TComboBoxStyle::csSimple) {
            QPointer<TDBComboBox> guard(this);
            QTimer::singleShot(0, this, [guard] {
                if (guard)
                    guard->showPopup();
            });
        }
        return;
    }
    // Starting the edit showed the record again, which put the field's old value back.
    if (!wasEditing) {
        if (IsListStyle()) {
            if (index >= 0 && index < count() && currentIndex() != index)
                setCurrentIndex(index);
        } else if (GetComboText() != choice) {
            SetComboText(choice);
        }
    }
    Click();
    Change();
}

void TDBComboBox::Click() {
    FDataLink->Edit();
    TControl::Click();
    FDataLink->Modified();
}

void TDBComboBox::Change() {
    FDataLink->Edit();
    TControl::Change();
    FDataLink->Modified();
}

void TDBComboBox::DoExit() {
    try {
        FDataLink->UpdateRecord();
    } catch (...) {
        if (QLineEdit *edit = lineEdit())
            edit->selectAll();
        RefocusLater(this);
        throw;
    }
    TControl::DoExit();
}

void TDBComboBox::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        const int key = event->key();
        const bool printable = IsPrintable(event);
        if (printable || IsCutOrPaste(event) || key == Qt::Key_Backspace || key == Qt::Key_Delete ||
            key == Qt::Key_Up || key == Qt::Key_Down) {
            // Without edit mode the selection must not move.
            if (!FDataLink->Edit() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                event->accept();
                return;
            }
        }
        if (printable && !FieldIsValidChar(Field(), event->text().at(0))) {
            QApplication::beep();
            event->accept();
            return;
        }
        if (key == Qt::Key_Escape) {
            FDataLink->Reset();
            if (QLineEdit *edit = lineEdit())
                edit->selectAll();
        }
        if (printable && FAutoDropDown && !FDroppedDown)
            showPopup();
        QComboBox::keyPressEvent(event);
    });
}

void TDBComboBox::paintEvent(QPaintEvent *event) {
    if (!IsOwnerDrawStyle()) {
        QComboBox::paintEvent(event);
        return;
    }
    Guarded([&] {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, this);
        TOwnerDrawState state = OwnerDrawState(TOwnerDrawStateItem::odComboBoxEdit);
        const bool focused = hasFocus() && !FDroppedDown;
        if (focused)
            state |= OwnerDrawState(TOwnerDrawStateItem::odSelected) |
                     OwnerDrawState(TOwnerDrawStateItem::odFocused);
        if (!isEnabled())
            state |= OwnerDrawState(TOwnerDrawStateItem::odDisabled);
        painter.setClipRect(edit);
        painter.setFont(font());
        painter.setBrush(palette().brush(focused ? QPalette::Highlight : QPalette::Base));
        painter.setPen(palette().color(focused ? QPalette::HighlightedText : QPalette::Text));
        DrawItem(painter, currentIndex(), edit, state);
    });
}
