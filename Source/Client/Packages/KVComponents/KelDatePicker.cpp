#include "KelDatePicker.h"

#include "KelButton.h"
#include "KelCalendar.h"

#include "UI/Guard.h"
#include "UI/Resources.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const TClassRegistrar KelDatePickerClasses({&TKelDatePicker::StaticClassInfo()});

const QString &Pattern() {
    return KelDatePicker::EmptyDate;
}

// Every typed date is read month/day/year, whatever the machine's order.
const TFormatSettings &PickerFormatSettings() {
    static const TFormatSettings settings = [] {
        TFormatSettings s = FormatSettings();
        s.ShortDateFormat = QStringLiteral("mm/dd/yyyy");
        s.DateSeparator = QLatin1Char('/');
        return s;
    }();
    return settings;
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

void RefocusLater(QWidget *widget) {
    QPointer<QWidget> guard(widget);
    QTimer::singleShot(0, widget, [guard] {
        if (!guard)
            return;
        // A message box may have taken the window's activation with it.
        guard->window()->activateWindow();
        guard->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(guard.data()))
            edit->selectAll();
    });
}

const QString InvalidDateMessage = QStringLiteral(
    "Invalid date.  Please enter a valid date.  Use the escape key to abandon changes to this "
    "date.");

QToolButton *SpeedButton(QWidget *parent, const QString &caption, const QString &hint) {
    auto *b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

KV_BEGIN_CLASS(TKelDatePicker, TControl)
    .Property("AbleToClear", &TKelDatePicker::AbleToClear, &TKelDatePicker::SetAbleToClear)
    .Default(true)
    .Property("ButtonTabStop", &TKelDatePicker::ButtonTabStop, &TKelDatePicker::SetButtonTabStop)
    .Default(true)
    .Property("ShowButtonHints", &TKelDatePicker::ShowButtonHints,
              &TKelDatePicker::SetShowButtonHints)
    .Default(true)
    .Property("ClickClosesPickForm", &TKelDatePicker::ClickClosesPickForm,
              &TKelDatePicker::SetClickClosesPickForm)
    .Default(true)
    .Property("PickFormIsModal", &TKelDatePicker::PickFormIsModal,
              &TKelDatePicker::SetPickFormIsModal)
    .Default(false)
    .Property("FlatButtons", &TKelDatePicker::FlatButtons, &TKelDatePicker::SetFlatButtons)
    .Default(true)
    .Property("ExpandByDefault", &TKelDatePicker::ExpandByDefault,
              &TKelDatePicker::SetExpandByDefault)
    .Default(false)
    .Property("InterpretTwoDigitYears", &TKelDatePicker::InterpretTwoDigitYears,
              &TKelDatePicker::SetInterpretTwoDigitYears)
    .Default(true);
KV_END_CLASS

// -- picker ---------------------------------------------------------------------------------------

TKelDatePicker::TKelDatePicker(TComponent *owner)
    : QLineEdit(nullptr)
    , TControl(owner, this)
    // Qt's children only: as components they would be written into the form data.
    , bbnPickDate(new TKelButton(nullptr))
    , bbnClearDate(new TKelButton(nullptr)) {
    resize(101, 21);
    setText(Pattern());
    for (auto [button, name, hint] :
         {std::tuple{bbnClearDate, "KelDatePickerClear", "Clear this date and make field blank"},
          std::tuple{bbnPickDate, "KelDatePickerDropDown",
                     "Popup a calendar to select date from"}}) {
        button->SetParent(this);
        button->SetHint(QString::fromLatin1(hint));
        button->SetShowHint(true);
        button->SetTabStop(true);
        QImage glyph;
        if (LoadResourceImage(KVComponentsResourceHandle(), QString::fromLatin1(name),
                              QStringLiteral("BITMAP"), glyph))
            button->SetGlyph(glyph);
    }
    bbnClearDate->OnClick = [this](TObject *) { ClearDate(); };
    bbnPickDate->OnClick = [this](TObject *) { DropDown(); };
    connect(this, &QLineEdit::textChanged, this, [this] { Guarded([&] { Change(); }); });
    PlaceButtons();
}

TKelDatePicker::~TKelDatePicker() {
    delete frmDatePicker.data();
}

void TKelDatePicker::ApplySelectedDate(TDateTime value) {
    const double date = std::floor(double(value));
    // The time of day stays: only the date part is replaced.
    const double time = double(FSelectedDate) - std::floor(double(FSelectedDate));
    FSelectedDate = date == 0 ? TDateTime(0) : TDateTime(date + time);
    setText(date == 0 ? Pattern()
                      : FormatDateTime(QStringLiteral("mm/dd/yyyy"), FSelectedDate,
                                       PickerFormatSettings()));
    if (hasFocus())
        selectAll();
}

void TKelDatePicker::SetSelectedDate(TDateTime value) {
    ApplySelectedDate(value);
}

void TKelDatePicker::ClearDate() {
    SetSelectedDate(0);
    setFocus();
}

void TKelDatePicker::MoveDate(TDateTime SomeDate, int DeltaYear, int DeltaMonth, int DeltaDay) {
    SetSelectedDate(TKelCalendar::ChangeDate(SomeDate, DeltaYear, DeltaMonth, DeltaDay));
}

void TKelDatePicker::SetAbleToClear(bool value) {
    FAbleToClear = value;
    bbnClearDate->SetVisible(value);
    PlaceButtons();
}

void TKelDatePicker::SetButtonTabStop(bool value) {
    FButtonTabStop = value;
    bbnPickDate->SetTabStop(value);
    bbnClearDate->SetTabStop(value);
}

void TKelDatePicker::SetShowButtonHints(bool value) {
    FShowButtonHints = value;
    bbnPickDate->SetShowHint(value);
    bbnClearDate->SetShowHint(value);
}

void TKelDatePicker::PlaceButtons() {
    const int side = contentsRect().height();
    const int top = contentsRect().top();
    const int right = contentsRect().right() + 1;
    bbnPickDate->SetBounds(right - side, top, side, side);
    bbnClearDate->SetBounds(right - 2 * side, top, side, side);
    setTextMargins(0, 0, FAbleToClear ? 2 * side : side, 0);
}

void TKelDatePicker::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    Guarded([&] { PlaceButtons(); });
}

void TKelDatePicker::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Guarded([&] {
            bbnPickDate->SetEnabled(isEnabled());
            bbnClearDate->SetEnabled(isEnabled());
        });
}

void TKelDatePicker::DoEnter() {
    if (text().isEmpty())
        setText(Pattern());
    FLastValue = text();
    selectAll();
    TControl::DoEnter();
}

bool TKelDatePicker::ValidateText() {
    QString s = text();
    bool cut = false;
    bool valid = true;
    if (s.isEmpty() || s == Pattern()) {
        ApplySelectedDate(0);
        valid = FAbleToClear;
    } else if (s.size() != Pattern().size()) {
        valid = false;
    } else {
        if (s.mid(6, 4) == QLatin1String("____"))
            s.replace(6, 4, QString::number(QDate::currentDate().year()).rightJustified(4, u'0'));
        if (s.at(8) == u'_' && s.at(9) == u'_' && IsDigit(s.at(6)) && IsDigit(s.at(7))) {
            if (FInterpretTwoDigitYears) {
                const int yy = s.mid(6, 2).toInt();
                s = s.left(6) + (yy >= 30 ? QLatin1String("19") : QLatin1String("20")) +
                    s.mid(6, 2);
            } else {
                s.truncate(8);
                cut = true;
            }
        }
        TDateTime parsed;
        valid = !s.contains(u'_') && TryStrToDate(s, parsed, PickerFormatSettings());
        if (valid)
            ApplySelectedDate(parsed);
        else
            setText(s);
    }
    if (valid)
        return true;
    if (OnInvalid)
        OnInvalid(this);
    else
        QMessageBox::critical(window(), QStringLiteral("Error"), InvalidDateMessage,
                              QMessageBox::Ok);
    if (cut)
        setText(text() + QStringLiteral("__"));
    return false;
}

void TKelDatePicker::DoExit() {
    if (text() != FLastValue && !ValidateText()) {
        selectAll();
        RefocusLater(this);
        // Stays entered; no OnExit.
        throw EAbort();
    }
    TControl::DoExit();
}

void TKelDatePicker::ClearSelection() {
    if (!hasSelectedText())
        return;
    const int start = selectionStart();
    const int length = selectedText().size();
    QString s = text();
    for (int i = start; i < start + length && i < s.size(); ++i)
        s[i] = Pattern().at(i);
    setText(s);
    setCursorPosition(start);
}

void TKelDatePicker::TypeKey(QChar key) {
    // Anything but the pattern (pasted text, say) starts again from the empty date.
    if (text().size() != Pattern().size()) {
        setText(Pattern());
        setCursorPosition(0);
    }
    const bool backspace = key == u'\b';
    if (hasSelectedText()) {
        ClearSelection();
        if (backspace)
            return;
    }
    QString s = text();
    int p = cursorPosition();
    const auto done = [&](int caret) {
        setText(s);
        setCursorPosition(caret);
    };
    const bool digit = IsDigit(key);
    switch (p) {
    case 0:
        if (key == u'0' || key == u'1') {
            s[0] = key;
            return done(1);
        }
        if (digit) {
            s[0] = u'0';
            s[1] = key;
            return done(3);
        }
        return;
    case 1:
        if (backspace) {
            s[0] = u'_';
            return done(0);
        }
        if (key == u'/') {
            s[1] = s[0];
            s[0] = u'0';
            return done(3);
        }
        if (key >= u'0' && key <= u'2') {
            s[1] = key;
            return done(3);
        }
        if (digit) {
            if (s[0] == u'0') {
                s[1] = key;
                return done(3);
            }
            s[1] = s[0];
            s[0] = u'0';
            done(3);
            return TypeKey(key);
        }
        return;
    case 2:
    case 3:
        if (backspace) {
            s[1] = u'_';
            return done(1);
        }
        if (key >= u'0' && key <= u'3') {
            s[3] = key;
            return done(4);
        }
        if (digit) {
            s[3] = u'0';
            s[4] = key;
            return done(6);
        }
        return;
    case 4:
        if (backspace) {
            s[3] = u'_';
            return done(3);
        }
        if (key == u'/') {
            s[4] = s[3];
            s[3] = u'0';
            return done(6);
        }
        if (key == u'0' || key == u'1') {
            s[4] = key;
            return done(6);
        }
        if (digit) {
            if (s[3] >= u'0' && s[3] <= u'3') {
                s[4] = key;
                return done(6);
            }
            s[4] = s[3];
            s[3] = u'0';
            done(6);
            return TypeKey(key);
        }
        return;
    case 5:
    case 6:
        if (backspace) {
            s[4] = u'_';
            return done(4);
        }
        if (digit) {
            s[6] = key;
            return done(7);
        }
        return;
    case 7:
    case 8:
    case 9:
        if (backspace) {
            s[p - 1] = u'_';
            return done(p - 1);
        }
        if (digit) {
            s[p] = key;
            return done(p + 1);
        }
        return;
    case 10:
        if (backspace) {
            s[9] = u'_';
            return done(9);
        }
        return;
    default:
        return;
    }
}

void TKelDatePicker::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QChar c = u'\r';
            if (OnKeyPress)
                OnKeyPress(this, c);
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (key == Qt::Key_Delete) {
            if (!hasSelectedText() && cursorPosition() < text().size())
                setSelection(cursorPosition(), 1);
            const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
            ClearSelection();
            setCursorPosition(caret);
            event->accept();
            return;
        }
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && !hasSelectedText() &&
            event->modifiers() == Qt::NoModifier) {
            const int p = cursorPosition();
            if (key == Qt::Key_Left && (p == 3 || p == 6))
                setCursorPosition(p - 2);
            else if (key == Qt::Key_Right && (p == 1 || p == 4))
                setCursorPosition(p + 2);
            else
                QLineEdit::keyPressEvent(event);
            event->accept();
            return;
        }
        if (key == Qt::Key_Backspace) {
            QChar c = u'\b';
            if (OnKeyPress)
                OnKeyPress(this, c);
            TypeKey(u'\b');
            event->accept();
            return;
        }
        const QString t = event->text();
        const bool printable = !t.isEmpty() && t.at(0).unicode() >= 32 &&
                               t.at(0).unicode() != 127 &&
                               !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (printable) {
            QChar c = t.at(0);
            if (OnKeyPress)
                OnKeyPress(this, c);
            if (c != QChar())
                TypeKey(c);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void TKelDatePicker::DropDown() {
    if (double(FSelectedDate) == 0)
        SetSelectedDate(::Date());
    if (frmDatePicker)
        return;
    frmDatePicker = new TfrmDatePicker(this);
    if (text() != FLastValue)
        ValidateText();
    frmDatePicker->cldCalendar->SetDate(FSelectedDate);
    if (FPickFormIsModal) {
        QEventLoop loop;
        connect(frmDatePicker.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        frmDatePicker->setWindowModality(Qt::ApplicationModal);
        frmDatePicker->show();
        loop.exec();
    } else {
        frmDatePicker->show();
    }
}

// -- drop-down ------------------------------------------------------------------------------------

TfrmDatePicker::TfrmDatePicker(TKelDatePicker *picker)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , KelDatePicker(picker) {
    setAttribute(Qt::WA_DeleteOnClose);
    cldCalendar = new TKelCalendar;
    lblCalendarMonth = new QLabel(this);
    lblCalendarMonth->setAlignment(Qt::AlignCenter);
    QFont bold = lblCalendarMonth->font();
    bold.setBold(true);
    lblCalendarMonth->setFont(bold);
    cldCalendar->SetTitleLabel(lblCalendarMonth);
    cldCalendar->SetHighlightColor(clRed);
    cldCalendar->SetSelectedDateColor(clHighlight);
    spdPrevYear = SpeedButton(this, QStringLiteral("<<"), QStringLiteral("Previous Year"));
    spdPrevMonth = SpeedButton(this, QStringLiteral("<"), QStringLiteral("Previous Month"));
    spdNextMonth = SpeedButton(this, QStringLiteral(">"), QStringLiteral("Next Month"));
    spdNextYear = SpeedButton(this, QStringLiteral(">>"), QStringLiteral("Next Year"));
    spdToday = SpeedButton(this, QString(), QStringLiteral("Goto Today"));
    spdExpand =
        SpeedButton(this, QStringLiteral(">>"), QStringLiteral("Expand form for more options"));
    spdClose = SpeedButton(this, QStringLiteral("X"), QStringLiteral("Close Date Picker"));
    spdClose->setStyleSheet(QStringLiteral("color: red"));
    for (QToolButton *b :
         {spdPrevYear, spdPrevMonth, spdNextMonth, spdNextYear, spdToday, spdExpand, spdClose})
        b->setAutoRaise(picker->FlatButtons());

    auto *jumpTo = new QGroupBox(QStringLiteral("Jump to Date"), this);
    cbxMonth = new QComboBox(jumpTo);
    cbxMonth->addItems({QStringLiteral("January"), QStringLiteral("Februrary"),
                        QStringLiteral("March"), QStringLiteral("April"), QStringLiteral("May"),
                        QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"),
                        QStringLiteral("September"), QStringLiteral("October"),
                        QStringLiteral("November"), QStringLiteral("December")});
    updYear = new QSpinBox(jumpTo);
    updYear->setRange(0, 5000);
    auto *jumpToLayout = new QVBoxLayout(jumpTo);
    jumpToLayout->addWidget(cbxMonth);
    jumpToLayout->addWidget(updYear);
    grpJumpToDate = jumpTo;

    auto *jumpFrom = new QGroupBox(QStringLiteral("Jump from Today"), this);
    rdoBack = new QRadioButton(QStringLiteral("Back"), jumpFrom);
    rdoForward = new QRadioButton(QStringLiteral("Forward"), jumpFrom);
    auto *jumpFromLayout = new QGridLayout(jumpFrom);
    jumpFromLayout->addWidget(rdoBack, 0, 0);
    jumpFromLayout->addWidget(rdoForward, 0, 1);
    int row = 1;
    for (auto [spin, caption] :
         {std::pair{&updQuickDays, "Days"}, std::pair{&updQuickMonths, "Months"},
          std::pair{&updQuickYears, "Years"}}) {
        *spin = new QSpinBox(jumpFrom);
        (*spin)->setRange(0, 99);
        jumpFromLayout->addWidget(*spin, row, 0);
        jumpFromLayout->addWidget(new QLabel(QString::fromLatin1(caption), jumpFrom), row, 1);
        ++row;
    }
    grpJumpFromToday = jumpFrom;
    (picker->DefaultJumpDirection() == TKelDatePickerJumpDirection::jdBackward ? rdoBack
                                                                               : rdoForward)
        ->setChecked(true);

    auto *buttons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(spdPrevYear), static_cast<QWidget *>(spdPrevMonth),
                       static_cast<QWidget *>(lblCalendarMonth),
                       static_cast<QWidget *>(spdNextMonth), static_cast<QWidget *>(spdNextYear)})
        buttons->addWidget(w, w == lblCalendarMonth ? 1 : 0);
    auto *left = new QVBoxLayout;
    left->addLayout(buttons);
    left->addWidget(cldCalendar, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(spdToday, 1);
    bottom->addWidget(spdExpand);
    bottom->addWidget(spdClose);
    left->addLayout(bottom);
    auto *right = new QVBoxLayout;
    right->addWidget(grpJumpToDate);
    right->addWidget(grpJumpFromToday);
    right->addStretch();
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->addLayout(left);
    main->addLayout(right);
    cldCalendar->setMinimumSize(240, 150);

    const auto guard = [](auto f) { return [f] { Guarded(f); }; };
    connect(spdPrevYear, &QToolButton::clicked, this, guard([this] { cldCalendar->PrevYear(); }));
    connect(spdPrevMonth, &QToolButton::clicked, this, guard([this] { cldCalendar->PrevMonth(); }));
    connect(spdNextMonth, &QToolButton::clicked, this, guard([this] { cldCalendar->NextMonth(); }));
    connect(spdNextYear, &QToolButton::clicked, this, guard([this] { cldCalendar->NextYear(); }));
    connect(spdToday, &QToolButton::clicked, this, guard([this] { cldCalendar->GoToToday(); }));
    connect(spdClose, &QToolButton::clicked, this, &QWidget::close);
    connect(spdExpand, &QToolButton::clicked, this, guard([this] { SetExpanded(!FExpanded); }));
    connect(cbxMonth, &QComboBox::activated, this,
            [this](int index) { Guarded([&] { MonthChosen(index); }); });
    connect(updYear, &QSpinBox::valueChanged, this, guard([this] { YearChanged(); }));
    for (QSpinBox *s : {updQuickDays, updQuickMonths, updQuickYears})
        connect(s, &QSpinBox::valueChanged, this, guard([this] { QuickJump(); }));
    for (QRadioButton *r : {rdoBack, rdoForward})
        connect(r, &QRadioButton::clicked, this, guard([this] {
                    if (updQuickDays->value() || updQuickMonths->value() || updQuickYears->value())
                        QuickJump();
                }));
    cldCalendar->OnChange = [this](TObject *) { CalendarChanged(); };
    cldCalendar->OnClick = [this](TObject *) {
        if (KelDatePicker) {
            KelDatePicker->SetSelectedDate(cldCalendar->Date());
            if (KelDatePicker->ClickClosesPickForm())
                QTimer::singleShot(0, this, &QWidget::close);
        }
    };
    SetExpanded(false);
}

TfrmDatePicker::~TfrmDatePicker() {
    // The calendar's events call back into this window: drop them before the children go.
    cldCalendar->OnChange = nullptr;
    cldCalendar->OnClick = nullptr;
}

void TfrmDatePicker::SetExpanded(bool value) {
    FExpanded = value;
    grpJumpToDate->setVisible(value);
    grpJumpFromToday->setVisible(value);
    spdExpand->setText(value ? QStringLiteral("<<") : QStringLiteral(">>"));
    spdExpand->setToolTip(value ? QStringLiteral("Collapse form")
                                : QStringLiteral("Expand form for more options"));
    setFixedWidth(value ? 385 : 249);
    PlaceBelowPicker();
}

void TfrmDatePicker::PlaceBelowPicker() {
    if (!KelDatePicker)
        return;
    const QPoint origin = KelDatePicker->mapToGlobal(QPoint(0, 0));
    QPoint at(origin.x() - 2, origin.y() + KelDatePicker->height());
    const QSize size(width(), sizeHint().height());
    if (QScreen *screen = KelDatePicker->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + size.height() > area.bottom())
            at.setY(origin.y() - size.height());
        if (at.x() + size.width() > area.right())
            at.setX(origin.x() + KelDatePicker->width() - size.width());
    }
    move(at);
}

void TfrmDatePicker::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Guarded([&] {
        SetExpanded(KelDatePicker && KelDatePicker->ExpandByDefault());
        spdToday->setText(QStringLiteral("Today is ") +
                          FormatDateTime(QStringLiteral("dddd, mmmm d, yyyy"), ::Date()));
        activateWindow();
    });
}

bool TfrmDatePicker::event(QEvent *event) {
    if (event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, &QWidget::close);
    return QWidget::event(event);
}

void TfrmDatePicker::CalendarChanged() {
    if (FSyncing)
        return;
    FSyncing = true;
    int y, m, d;
    DecodeDate(cldCalendar->Date(), y, m, d);
    if (KelDatePicker)
        KelDatePicker->SetSelectedDate(cldCalendar->Date());
    cbxMonth->setCurrentIndex(m - 1);
    updYear->setValue(y);
    FSyncing = false;
}

void TfrmDatePicker::MonthChosen(int index) {
    int y, m, d;
    DecodeDate(cldCalendar->Date(), y, m, d);
    TDateTime moved;
    // A month without that day leaves the date where it is.
    if (index + 1 != m && TryEncodeDate(y, index + 1, d, moved))
        cldCalendar->SetDate(moved);
    else
        cbxMonth->setCurrentIndex(m - 1);
}

void TfrmDatePicker::YearChanged() {
    if (FSyncing || updYear->text().size() != 4)
        return;
    int y, m, d;
    DecodeDate(cldCalendar->Date(), y, m, d);
    TDateTime moved;
    if (TryEncodeDate(updYear->value(), m, d, moved))
        cldCalendar->SetDate(moved);
}

void TfrmDatePicker::QuickJump() {
    if (FSyncing)
        return;
    const int sign = rdoBack->isChecked() ? -1 : 1;
    cldCalendar->SetDate(TKelCalendar::ChangeDate(::Date(), sign * updQuickYears->value(),
                                                  sign * updQuickMonths->value(),
                                                  sign * updQuickDays->value()));
}

void KelDatePicker::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelDatePicker::StaticClassInfo()});
}
