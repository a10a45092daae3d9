/*
 * Shows the user one questionable word at a time and turns button clicks into calls on the
 * controller in DialogControl. Prompt fills in the word and remembers its kind; ApplyPromptState
 * works out from that which buttons are enabled, and does so again when the window is activated.
 * Deactivation disables them in between. The controller is attached after construction and may be
 * taken away, so it is tested for null before use.
 */
#include "uZOLTSpellForm.h"

#include "Spell/Spell.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTSpellForm, TfrmZOLTForm)

TfrmZOLTSpellForm::TfrmZOLTSpellForm(TComponent *AOwner, QWidget *AParentForm)
    : TfrmZOLTForm(AOwner)
    , ParentForm(AParentForm) {
    setObjectName(QStringLiteral("frmZOLTSpellForm"));
    SetCaption(tr("Spelling"));
    SetClientWidth(430);
    SetClientHeight(250);
    auto *Grid = new QGridLayout(this);
    lblNotFound = new QLabel(tr("Not Found:"), this);
    NotFoundEdit = new QLineEdit(this);
    NotFoundEdit->setObjectName(QStringLiteral("NotFoundEdit"));
    NotFoundEdit->setReadOnly(true);
    // The misspelled word in bold red.
    QFont Bold = NotFoundEdit->font();
    Bold.setBold(true);
    NotFoundEdit->setFont(Bold);
    NotFoundEdit->setStyleSheet(QStringLiteral("color: red"));
    lblReplaceWith = new QLabel(tr("Replace With:"), this);
    ReplaceWithEdit = new QLineEdit(this);
    ReplaceWithEdit->setObjectName(QStringLiteral("ReplaceWithEdit"));
    lblSuggestions = new QLabel(tr("Suggestions:"), this);
    SuggestionsListbox = new QListWidget(this);
    SuggestionsListbox->setObjectName(QStringLiteral("SuggestionsListbox"));
    Grid->addWidget(lblNotFound, 0, 0);
    Grid->addWidget(NotFoundEdit, 1, 0);
    Grid->addWidget(lblReplaceWith, 2, 0);
    Grid->addWidget(ReplaceWithEdit, 3, 0);
    Grid->addWidget(lblSuggestions, 4, 0);
    Grid->addWidget(SuggestionsListbox, 5, 0, 5, 1);

    auto Button = [this, Grid](const QString &Caption, const char *Name, int Row, int Column,
                               std::function<void()> Click) {
        auto *B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        // Enter can press an auto-default button in a Qt dialog, which could change or skip a word
        // while the user is still typing.
        B->setAutoDefault(false);
        Grid->addWidget(B, Row, Column);
        // Click is captured by value because the connection outlives this call and its parameters.
        QObject::connect(B, &QPushButton::clicked, this, [Click] { Guarded(Click); });
        return B;
    };
    // Reads the member at the moment of the click. A pointer copied here would miss the
    // controller, which is attached once the constructor has finished.
    auto Control = [this] { return DialogControl; };
    btnUndo = Button(tr("Undo"), "btnUndo", 0, 1, [Control] {
        if (Control())
            Control()->Undo();
    });
    btnOptions = Button(tr("Options"), "btnOptions", 0, 2, [this] { ShowOptions(); });
    btnIgnoreAll = Button(tr("Ignore All"), "btnIgnoreAll", 1, 1, [Control] {
        if (Control())
            Control()->IgnoreAll();
    });
    btnIgnore = Button(tr("Ignore"), "btnIgnore", 1, 2, [Control] {
        if (Control())
            Control()->Ignore();
    });
    btnChangeAll = Button(tr("Change All"), "btnChangeAll", 2, 1, [this, Control] {
        if (Control())
            Control()->ChangeAll(ReplaceWithEdit->text());
    });
    btnChange = Button(tr("Change"), "btnChange", 2, 2, [this, Control] {
        if (Control())
            Control()->Change(ReplaceWithEdit->text());
    });
    btnAdd = Button(tr("Add"), "btnAdd", 3, 1, [Control] {
        if (Control())
            Control()->Add();
    });
    btnAutoCorrect = Button(tr("Auto-Correct"), "btnAutoCorrect", 3, 2, [this, Control] {
        if (Control())
            Control()->AutoCorrect(ReplaceWithEdit->text());
    });
    btnCancel = Button(tr("Cancel"), "btnCancel", 4, 2, [Control] {
        if (Control())
            Control()->Cancel();
    });

    // textEdited reports the user's typing but not setText, so code that fills the box itself has
    // to call ReplaceTextChanged or ApplyPromptState afterwards.
    QObject::connect(ReplaceWithEdit, &QLineEdit::textEdited, this,
                     [this] { Guarded([this] { ReplaceTextChanged(); }); });
    QObject::connect(SuggestionsListbox, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem *Item) {
                         Guarded([&] {
                             if (SuggestionsListbox->isEnabled()) {
                                 ReplaceWithEdit->setText(Item->text());
                                 ReplaceTextChanged();
                             }
                         });
                     });
    QObject::connect(SuggestionsListbox, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem *Item) {
                         Guarded([&] {
                             // If Change leads straight to the next Prompt, the list is cleared
                             // and Item deleted with it, so nothing may use Item after this call.
                             if (SuggestionsListbox->isEnabled() && DialogControl)
                                 DialogControl->Change(Item->text());
                         });
                     });
    if (ParentForm)
        SetPopupParent(ParentForm->window());
    // No word has been prompted yet, so there is nothing for the buttons to act on.
    FullEnable(false);
}

TfrmZOLTSpellForm::~TfrmZOLTSpellForm() = default;

bool TfrmZOLTSpellForm::CustomDictionaryActive() const {
    return DialogControl && DialogControl->Checker().HasCustomDictionary();
}

// btnCancel is deliberately absent from the list: the check can be cancelled in whatever state the
// other buttons are. Enable is just an upper limit for the last three, since Undo also needs
// something to undo, and Add and Auto-Correct need a custom dictionary.
void TfrmZOLTSpellForm::FullEnable(bool Enable) {
    for (QWidget *W : {static_cast<QWidget *>(btnOptions), static_cast<QWidget *>(ReplaceWithEdit),
                       static_cast<QWidget *>(SuggestionsListbox),
                       static_cast<QWidget *>(btnIgnoreAll), static_cast<QWidget *>(btnIgnore),
                       static_cast<QWidget *>(btnChangeAll), static_cast<QWidget *>(btnChange)})
        W->setEnabled(Enable);
    btnUndo->setEnabled(Enable && DialogControl && DialogControl->CanUndo());
    btnAdd->setEnabled(Enable && CustomDictionaryActive());
    btnAutoCorrect->setEnabled(Enable && CustomDictionaryActive());
}

void TfrmZOLTSpellForm::Prompt(const QString &Word, bool Repeated) {
    NotFoundEdit->setText(Word);
    SuggestionsListbox->clear();
    // Both flags are kept because ApplyPromptState runs again on later activations, when the
    // arguments of this call are gone.
    FRepeated = Repeated;
    FPrompted = true;
    lblNotFound->setText(Repeated ? tr("Repeated Word") : tr("Not Found"));
    if (Repeated) {
        // Word holds both occurrences here. For "the the", 7 / 2 gives 3, so the box receives a
        // single "the".
        ReplaceWithEdit->setText(Word.left(Word.size() / 2));
    } else {
        const QStringList Suggestions =
            DialogControl ? DialogControl->Suggestions() : QStringList();
        if (Suggestions.isEmpty()) {
            ReplaceWithEdit->clear();
            SuggestionsListbox->addItem(tr("(no suggestions)"));
        } else {
            SuggestionsListbox->addItems(Suggestions);
            ReplaceWithEdit->setText(Suggestions.front());
            SuggestionsListbox->setCurrentRow(0);
        }
    }
    ApplyPromptState();
}

// The buttons for the word shown. Activation comes back here too, so that a window brought
// to the front again offers no more than the word allows.
void TfrmZOLTSpellForm::ApplyPromptState() {
    if (!FPrompted) {
        FullEnable(false);
        return;
    }
    // For a repeated word everything is switched off first, and just the buttons that suit it come
    // back below. The replacement box stays disabled, so Change works with the single word Prompt
    // put there.
    FullEnable(!FRepeated);
    if (FRepeated) {
        btnOptions->setEnabled(true);
        btnIgnore->setEnabled(true);
        btnChange->setEnabled(true);
    } else {
        const bool Suggested =
            SuggestionsListbox->count() > 0 && !ReplaceWithEdit->text().isEmpty();
        SuggestionsListbox->setEnabled(Suggested);
        ReplaceTextChanged();
    }
    // Undo concerns earlier steps and not the word shown, so it is set again here after
    // FullEnable(false) has switched it off for a repeated word.
    btnUndo->setEnabled(DialogControl && DialogControl->CanUndo());
}

// Keeps the three replacing buttons in step with the box: an empty box disables them, and
// Auto-Correct needs a custom dictionary as well. For a repeated word it returns early, leaving
// the state chosen by ApplyPromptState.
void TfrmZOLTSpellForm::ReplaceTextChanged() {
    if (FRepeated)
        return;
    const bool Text = !ReplaceWithEdit->text().isEmpty();
    btnChange->setEnabled(Text);
    btnChangeAll->setEnabled(Text);
    btnAutoCorrect->setEnabled(Text && CustomDictionaryActive());
}

void TfrmZOLTSpellForm::ShowOptions() {
    // A handler set here takes the place of the built-in dialog entirely and is called even
    // without a controller.
    if (OnOptions) {
        OnOptions();
        return;
    }
    if (!DialogControl)
        return;
    TSpellChecker &Checker = DialogControl->Checker();
    // The dialog works on a copy that is written back after OK, so Cancel changes nothing. Options
    // without a check box here keep their values, because the whole structure is read first and
    // not built anew.
    TSpellOptions O = Checker.Options();
    QDialog Dlg(this);
    Dlg.setWindowTitle(tr("Options"));
    auto *V = new QVBoxLayout(&Dlg);
    auto Box = [&](const QString &Caption, bool Value) {
        auto *C = new QCheckBox(Caption, &Dlg);
        C->setChecked(Value);
        V->addWidget(C);
        return C;
    };
    QCheckBox *Primary = Box(tr("Primary dictionary only"), O.PrimaryOnly);
    QCheckBox *Repeated = Box(tr("Repeated words"), O.RepeatedWords);
    QCheckBox *Dual = Box(tr("DUal capitals"), O.DualCapitals);
    QCheckBox *Numbers = Box(tr("Ignore words with numbers"), O.IgnoreNumbers);
    QCheckBox *Upper = Box(tr("Ignore words in UPPERCASE"), O.IgnoreUpperCase);
    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dlg);
    V->addWidget(Buttons);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dlg, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dlg, &QDialog::reject);
    if (Dlg.exec() != QDialog::Accepted)
        return;
    // The check boxes are children of Dlg, which lives on the stack until this method returns, so
    // they can still be read after exec().
    O.PrimaryOnly = Primary->isChecked();
    O.RepeatedWords = Repeated->isChecked();
    O.DualCapitals = Dual->isChecked();
    O.IgnoreNumbers = Numbers->isChecked();
    O.IgnoreUpperCase = Upper->isChecked();
    Checker.SetOptions(O);
}

// The window is modeless, so the user can go to another window during a check. The buttons stay
// disabled meanwhile and are worked out afresh on return. The event goes on to the base class in
// either case.
bool TfrmZOLTSpellForm::event(QEvent *Event) {
    if (Event->type() == QEvent::WindowActivate)
        Guarded([this] { ApplyPromptState(); });
    else if (Event->type() == QEvent::WindowDeactivate)
        Guarded([this] { FullEnable(false); });
    return TfrmZOLTForm::event(Event);
}

void TfrmZOLTSpellForm::closeEvent(QCloseEvent *Event) {
    // Closing the window cancels the check.
    if (DialogControl && DialogControl->Active())
        Guarded([this] { DialogControl->Cancel(); });
    TfrmZOLTForm::closeEvent(Event);
}
