#pragma once

#include "uZOLTInterfacedObjects.h"
#include "uZOLTLoginCallback.h"

#include <QList>
#include <QPointer>

class TForm;

// The open scheduler windows of the module. The list owns them: freeing it (the module's
// unload) or CloseAll (before a logout, as a login callback) frees every window still in it.
// Each window is captioned with the application's title, " - Scheduler" and, while more than
// one is open, ": " and its place in the list.
class TSchedulers : public TZOLTInterfacedObjectNoRef, public IZOLTLoginCallback {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTLoginCallback)

public:
    TSchedulers();
    ~TSchedulers();
    TSchedulers(const TSchedulers &) = delete;
    TSchedulers &operator=(const TSchedulers &) = delete;

    // A window once; a window freed elsewhere drops out of the list by itself.
    void Add(TForm *Window);
    void Remove(TForm *Window);
    int Count() const;
    TForm *Items(int Index) const;
    void CloseAll();

    void BeforeLogin() override {}
    void AfterLogin() override {}
    void BeforeLogout() override { CloseAll(); }
    void AfterLogout() override {}

private:
    void Prune() const;
    void Recaption() const;
    mutable QList<QPointer<TForm>> FItems;
};

// Only inside the client: nil in a process without the application's globals, and outside the
// module's life.
TSchedulers *Schedulers();
// Made at the module's load when the globals exist; freed, with its windows, at its unload.
void CreateSchedulers();
void FreeSchedulers();
