#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "uZOLTMessageInclude.h"

#include "UI/Forms.h"
#include "UI/Graphics.h"

#include <QChar>

class QWidget;

// The base of every reusable panel of controls that windows embed. Like the base form it is on
// the message bus from the end of its construction to the start of its destruction, takes the
// numbered messages its window hands on, moves on with Enter and highlights the focused
// control; its validation balloons are shown by the window that contains it. Made like a form:
// TZOLTFrame::Create<TfraFoo>(Owner, args...), or new and AfterConstruction.
class KVLIB_EXPORT TZOLTFrame : public TFrame, public IZOLTMessageReceiver {
    Q_OBJECT
    KV_CLASS(TZOLTFrame, TFrame)
    KV_INTERFACES(TFrame, IZOLTMessageReceiver)

public:
    explicit TZOLTFrame(TComponent *AOwner);
    ~TZOLTFrame() override;

    template <class T, class... A> static T *Create(TComponent *AOwner, A &&...args) {
        static_assert(std::is_base_of_v<TZOLTFrame, T>, "a frame base descendant");
        std::unique_ptr<T> Frame(new T(AOwner, std::forward<A>(args)...));
        Frame->AfterConstruction();
        return Frame.release();
    }

    // Joins the message bus; without the application globals fails the assertion
    // "ZOLTGlobals has not been initialized yet - if this frame is on the main form, consider
    // creating in code instead of designer.". Runs once.
    virtual void AfterConstruction();
    // Leaves the bus; the destructor does it when nobody called it.
    virtual void BeforeDestruction();

    // Enter with UseEnter on: swallowed, and the containing base form moves to its next
    // control.
    virtual void ParentKeyPress(TObject *Sender, QChar &Key);
    // A numbered message handed on by the containing base form; nothing in the base.
    virtual void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                             TZOLTMessageParam Param2);
    // A message of the message bus; nothing in the base.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void ParentEnter(TObject *Sender);
    void ParentExit(TObject *Sender);
    // The base form's balloons of the same names, shown by the containing base form.
    void ParentInvalidCurrency(TObject *Sender);
    void ParentInvalidDate(TObject *Sender);
    void ParentInvalidPhoneNum(TObject *Sender);
    void ParentInvalidTime(TObject *Sender);
    // OnEnter, OnExit and the Enter key of a control go to the three shared handlers.
    void WireParentHandlers(TControl *Control);

    // The top-level form that contains the frame; nullptr when none.
    TForm *GetParentForm() const;
    // That form when it is a base form, else nullptr.
    TfrmZOLTForm *GetParentZOLTForm() const;
    // The same; fails the assertion "Parent form is nil or not TfrmZOLTForm" when there is none.
    TfrmZOLTForm *GetParentZOLTFormOrRaise() const;

    TColor OldHighlightBackground = clWindow;
    TColor OldHighlightFont = clWindowText;

private:
    void LeaveMessageBus();

    bool FConstructed = false;
    bool FOnBus = false;
};
