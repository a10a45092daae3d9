#pragma once

#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"

#include "UI/Forms.h"

#include <QString>
#include <QWidget>

#include <typeinfo>

// How the module's record editors (appointments, events) come up: over the window that opens
// them, which stacks its editors over itself, else as MDI children; an editor already open on
// the record comes to the front instead of a second one.
namespace ScheduleEditorWindows {

template <class T> T *NewEditor(QWidget *ParentForm) {
    if (ParentForm)
        return static_cast<T *>(EditorClassOf<T>().Create(&Application()));
    return TfrmZOLTForm::CreateMDI<T>(&Application());
}

// The open editor of the record brought to the front; false when none is open.
template <class T> bool ShowOpen(int ID) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(T)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          if (static_cast<T *>(AForm)->PKValue() == QString::number(ID)) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing)
        BringToFrontExistingWindow(Existing);
    return Existing != nullptr;
}

// The open editor of the record, or a new one editing it.
template <class T> bool Edit(int ID, QWidget *ParentForm) {
    return ShowOpen<T>(ID) || NewEditor<T>(ParentForm)->Edit(ID, ParentForm);
}

} // namespace ScheduleEditorWindows
