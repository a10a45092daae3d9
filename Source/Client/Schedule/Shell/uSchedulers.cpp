/*
 * Keeps the open scheduler windows in one module-wide list, made at load and freed at unload. The
 * entries are guarded pointers, so a window deleted elsewhere turns null and is pruned before the
 * list is counted, indexed or captioned. While it lives the list is also a login callback, which
 * closes the windows before a logout.
 */
#include "uSchedulers.h"
#include "uScheduleGlobals.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "UI/Forms.h"

#include <QApplication>

#include <memory>

namespace {

std::unique_ptr<TSchedulers> &SchedulersSlot() {
    static std::unique_ptr<TSchedulers> Instance;
    return Instance;
}

} // namespace

TSchedulers::TSchedulers() {
    ScheduleNoteLife("TSchedulers", true);
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
        Globals->Login->AddCallback(this);
}

TSchedulers::~TSchedulers() {
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
        Globals->Login->RemoveCallback(this);
    CloseAll();
    ScheduleNoteLife("TSchedulers", false);
}

void TSchedulers::Add(TForm *Window) {
    Prune();
    if (Window && !FItems.contains(Window))
        FItems.append(Window);
    Recaption();
}

void TSchedulers::Remove(TForm *Window) {
    FItems.removeAll(Window);
    // Pruned before the captions are set, because Recaption uses each pointer without testing it.
    Prune();
    Recaption();
}

void TSchedulers::Recaption() const {
    const QString Title = QApplication::applicationDisplayName() + QStringLiteral(" - Scheduler");
    // With three windows the captions end in ": 1" to ": 3"; a lone window gets no number.
    for (int I = 0; I < FItems.size(); ++I)
        FItems[I]->SetCaption(FItems.size() > 1 ? Title + QStringLiteral(": %1").arg(I + 1)
                                                : Title);
}

int TSchedulers::Count() const {
    Prune();
    return int(FItems.size());
}

TForm *TSchedulers::Items(int Index) const {
    Prune();
    return FItems.at(Index);
}

void TSchedulers::CloseAll() {
    // Taken out first: a window that removes itself while it goes finds nothing to change.
    const QList<QPointer<TForm>> Windows = std::exchange(FItems, {});
    // An entry whose window is already gone is null, and deleting null does nothing.
    for (const QPointer<TForm> &Window : Windows)
        delete Window.data();
}

void TSchedulers::Prune() const {
    FItems.removeAll(QPointer<TForm>());
}

TSchedulers *Schedulers() {
    return SchedulersSlot().get();
}

void CreateSchedulers() {
    if (!SchedulersSlot() && ZOLTGlobals())
        SchedulersSlot() = std::make_unique<TSchedulers>();
}

void FreeSchedulers() {
    SchedulersSlot().reset();
}
